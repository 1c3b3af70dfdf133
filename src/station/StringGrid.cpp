/*
 * Wraps a QTableWidget so cells are addressed as (column, row): row 0 is the horizontal header
 * item and body row r is table row r-1, so RowCount and setRowCount add or take away one. Heading
 * and body cells are both painted through cellPaint, which uses onDrawCell when it is set and
 * defaultCellPaint otherwise. cellClicked is forwarded as clicked, and keyPressEvent emits clicked
 * when a key changes the current row. Double clicks on the heading or the body emit dblClicked,
 * and selectionCommand keeps exactly one whole row selected.
 */
#include "station/StringGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "platform/Colors.h"

namespace {

void paintCell(QPainter* painter, const QRect& rect, const GridCellPaint& paint, const QString& text)
{
    painter->fillRect(rect, paint.brush);
    painter->setPen(paint.font);
    painter->drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
}

// Paints every body cell through the grid's draw-cell handler.
class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(StringGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Model rows start at 0 under the heading, so grid row = model row + 1.
        const int row = index.row() + 1;
        const bool selected = option.state & QStyle::State_Selected;
        // Saving and restoring the painter keeps this cell's pen from reaching the next one the
        // view paints.
        painter->save();
        paintCell(painter, option.rect, grid_->cellPaint(index.column(), row, selected),
                  grid_->Cells(index.column(), row));
        painter->restore();
    }

private:
    StringGrid* grid_;
};

// Paints the heading row through the same handler as the body.
class HeadingRow : public QHeaderView {
public:
    explicit HeadingRow(StringGrid* grid) : QHeaderView(Qt::Horizontal, grid), grid_(grid) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int col) const override
    {
        painter->save();
        paintCell(painter, rect, grid_->cellPaint(col, 0, false), grid_->Cells(col, 0));
        // The fill covers the whole section, so these grey right and bottom edges are the only
        // lines between heading cells.
        painter->setPen(QColor(0xA0, 0xA0, 0xA0));
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        painter->restore();
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        // The header takes double clicks itself, so this forwarding lets a heading double click
        // reach the grid's dblClicked.
        if (event->button() == Qt::LeftButton)
            emit grid_->dblClicked();
    }

private:
    StringGrid* grid_;
};

}  // namespace

StringGrid::StringGrid(QWidget* parent) : QTableWidget(parent)
{
    // The header is replaced before it is set up, because the calls below configure whatever
    // horizontalHeader() returns.
    setHorizontalHeader(new HeadingRow(this));
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setFixedHeight(20);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(20);
    setItemDelegate(new CellDelegate(this));
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setWordWrap(false);
    // cellClicked comes only from the mouse; keyboard moves are reported in keyPressEvent.
    connect(this, &QTableWidget::cellClicked, this, &StringGrid::clicked);
}

void StringGrid::setRowCount(int rows)
{
    // The count includes the heading: setRowCount(5) gives 4 body rows, and 1 or less gives none.
    QTableWidget::setRowCount(rows > 1 ? rows - 1 : 0);
}

void StringGrid::setColWidths(std::initializer_list<int> widths)
{
    // The column count follows the list: {40, 100} gives two columns, 40 and 100 wide.
    setColumnCount(int(widths.size()));
    int col = 0;
    for (int width : widths)
        setColumnWidth(col++, width);
}

void StringGrid::setDefaultRowHeight(int height)
{
    verticalHeader()->setDefaultSectionSize(height);
    horizontalHeader()->setFixedHeight(height);
}

void StringGrid::setFixedCells(int fixedCols, [[maybe_unused]] int fixedRows)
{
    // Only an assertion checks fixedRows, so release builds ignore it.
    Q_ASSERT(fixedRows == 1);
    fixedCols_ = fixedCols;
}

QString StringGrid::Cells(int col, int row) const
{
    const QTableWidgetItem* cell = row == 0 ? horizontalHeaderItem(col) : item(row - 1, col);
    // A cell never set reads as an empty string.
    return cell ? cell->text() : QString();
}

void StringGrid::setCell(int col, int row, const QString& text)
{
    // Writes outside the grid are dropped silently; row must be below RowCount.
    if (col < 0 || col >= columnCount() || row < 0 || row >= RowCount())
        return;
    if (row == 0) {
        setHorizontalHeaderItem(col, new QTableWidgetItem(text));
        return;
    }
    if (QTableWidgetItem* cell = item(row - 1, col)) {
        cell->setText(text);
        return;
    }
    auto* cell = new QTableWidgetItem(text);
    // Only cells created here lose the editable flag, and edit triggers are off anyway.
    if (col < fixedCols_)
        cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
    setItem(row - 1, col, cell);
}

int StringGrid::Row() const
{
    // currentRow is -1 with no selection, so this gives 0.
    return currentRow() + 1;
}

void StringGrid::setRow(int row)
{
    // Only body rows 1..RowCount()-1 are taken. The current column is kept, or column 0 when there
    // is none, and no clicked is emitted.
    if (row >= 1 && row < RowCount())
        setCurrentCell(row - 1, currentColumn() < 0 ? 0 : currentColumn());
}

GridCellPaint StringGrid::cellPaint(int col, int row, bool selected) const
{
    return onDrawCell ? onDrawCell(col, row, selected) : defaultCellPaint(col, row, selected);
}

GridCellPaint StringGrid::defaultCellPaint(int col, int row, bool selected) const
{
    // Headings and fixed columns keep the button face even on the selected row.
    if (row == 0 || col < fixedCols_)
        return {toQColor(clBtnFace), toQColor(clBtnText)};
    if (selected)
        return {toQColor(clHighlight), toQColor(clHighlightText)};
    return {toQColor(clWindow), toQColor(clWindowText)};
}

void StringGrid::keyPressEvent(QKeyEvent* event)
{
    // The row is compared before and after, so keys that do not move it emit nothing.
    const int before = currentRow();
    QTableWidget::keyPressEvent(event);
    if (currentRow() != before)
        emit clicked();
}

// A press beside the cells, or one held with Ctrl on the selected row, would
// leave the current row without its highlight: only a row replaces a row.
QItemSelectionModel::SelectionFlags StringGrid::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    const QItemSelectionModel::SelectionFlags command = QTableWidget::selectionCommand(index, event);
    // An invalid index is a press beside the cells; Deselect comes from Ctrl on the selected row.
    // Both leave the selection alone.
    if (!index.isValid() || command.testFlag(QItemSelectionModel::Deselect))
        return QItemSelectionModel::NoUpdate;
    return command;
}

void StringGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The base handler runs first; only the left button emits.
    QTableWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit dblClicked();
}
