/*
 * Paints every overview panel in one widget. rebuild takes the panels and a column layout for the
 * width and sizes the widget to the whole grid. repaintPanels invalidates only the changed panels
 * that are in sight, and paintEvent walks only the rows the damaged area covers. Panel places come
 * from panelColumns and panelPosition, and the span of panels must stay valid until the next
 * rebuild.
 */
#include "station/GeneralView.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <qdrawutil.h>

#include "platform/Colors.h"

namespace {

constexpr int BevelWidth = 2;
constexpr int TitleHeight = 25;
const QPoint ValueLabelAt(8, 40);
const QPoint UnitLabelAt(170, 30);
const QPoint AlarmLabelAt(18, 88);

QFont boldFont(const QFont& base, int points)
{
    QFont font = base;
    font.setPointSize(points);
    font.setBold(true);
    return font;
}

// A label sized to its text, on the panel's ground.
void paintLabel(QPainter& painter, QPoint at, const QFont& font, const QString& text, const QColor& ground)
{
    // An empty text paints nothing, not even its ground box.
    if (text.isEmpty())
        return;
    painter.setFont(font);
    const QRect box(at, painter.fontMetrics().size(Qt::TextSingleLine, text));
    painter.fillRect(box, ground);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

}  // namespace

GeneralView::GeneralView(QWidget* parent)
    : QWidget(parent),
      titleFont_(boldFont(font(), 12)),
      valueFont_(boldFont(font(), 28)),
      labelFont_(boldFont(font(), 10))
{
    // The ground between the panels is the button face colour, filled in automatically before each
    // paint.
    QPalette ground = palette();
    ground.setColor(QPalette::Window, toQColor(clBtnFace));
    setPalette(ground);
    setAutoFillBackground(true);
}

void GeneralView::rebuild(std::span<const GeneralViewPanel> panels, int layoutWidth)
{
    columns_ = panelColumns(layoutWidth);
    panels_ = panels;

    // The scroll range reaches the right and bottom edges of the last panels.
    const int count = panelCount();
    // The widest row holds cols panels. For example, 7 panels in 3 columns give cols 3 and rows 3,
    // so the minimum size reaches the right edge of column 2 and the bottom of row 2, whose first
    // panel is index 6.
    const int cols = std::min(count, columns_.cols);
    const int rows = (count + columns_.cols - 1) / columns_.cols;
    setMinimumSize(count == 0 ? QSize(0, 0)
                              : QSize(panelPosition(cols - 1, columns_).x() + PanelWidth,
                                      panelPosition((rows - 1) * columns_.cols, columns_).y() + PanelHeight));
    update();
}

QRect GeneralView::panelRect(int g) const
{
    return QRect(panelPosition(g, columns_), QSize(PanelWidth, PanelHeight));
}

void GeneralView::repaintPanels(const std::vector<int>& changed)
{
    // Panels outside the part of the widget now visible are not invalidated at all; they are
    // painted when they are scrolled into sight.
    const QRect inSight = visibleRegion().boundingRect();
    for (int g : changed) {
        const QRect rect = panelRect(g);
        if (rect.intersects(inSight))
            update(rect);
    }
}

void GeneralView::paintEvent(QPaintEvent* event)
{
    if (panels_.empty())
        return;
    QPainter painter(this);
    const QRect area = event->rect();
    // The rows are found from the damaged area's top and bottom by the row pitch, clamped at 0 for
    // the margin above row 0.
    const int firstRow = std::max(0, (area.top() - PanelMargin) / PanelRowPitch);
    const int lastRow = std::max(0, (area.bottom() - PanelMargin) / PanelRowPitch);
    for (int row = firstRow; row <= lastRow; ++row)
        for (int col = 0; col < columns_.cols; ++col) {
            const int g = row * columns_.cols + col;
            // Panels run row by row, so the first index past the end ends the whole paint.
            if (g >= panelCount())
                return;
            const QRect rect = panelRect(g);
            if (rect.intersects(area))
                paintPanel(painter, panel(g), rect);
        }
}

void GeneralView::paintPanel(QPainter& painter, const GeneralViewPanel& panel, const QRect& rect) const
{
    const QColor ground = toQColor(panel.color);
    // Clipped to the panel so nothing drawn spills onto its neighbours, then to the inside of the
    // bevel so the title and labels keep off the bevel.
    painter.setClipRect(rect);
    painter.fillRect(rect, ground);
    qDrawShadePanel(&painter, rect, palette(), true, BevelWidth);

    const QRect inside = rect.adjusted(BevelWidth, BevelWidth, -BevelWidth, -BevelWidth);
    painter.setClipRect(inside);
    const QRect title(inside.topLeft(), QSize(inside.width(), TitleHeight));
    painter.fillRect(title, toQColor(clHighlight));
    painter.setPen(toQColor(clWhite));
    painter.setFont(titleFont_);
    painter.drawText(title, Qt::AlignCenter | Qt::TextSingleLine, panel.title);

    painter.setPen(toQColor(clWindowText));
    paintLabel(painter, rect.topLeft() + ValueLabelAt, valueFont_, panel.valueText(), ground);
    paintLabel(painter, rect.topLeft() + UnitLabelAt, labelFont_, panel.unitText(), ground);
    paintLabel(painter, rect.topLeft() + AlarmLabelAt, labelFont_, panel.alarmText(), ground);
}
