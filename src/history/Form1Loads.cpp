// The four loads: open a history file and show its first page, find a time
// range, and the next and previous page. Each reads the file inside its click
// handler, behind the progress panel, and undoes the chart's zoom at its end.
#include <QElapsedTimer>
#include <QFile>
#include <new>

#include "history/Form1.h"
#include "history/HistoryFileOpen.h"
#include "history/PanelColor.h"
#include "history/core/MemoryBudget.h"
#include "platform/DateTime.h"
#include "platform/MessageBox.h"
#include "ui_Form1.h"

namespace {

// Records begin right after the header, so a page starting at this offset is the file's first and
// has no page before it.
constexpr std::int64_t FirstRecordOffset = std::int64_t(HistoryHeaderSize);
// The elapsed-time check runs only on every 1024th record, and the gauge repaints only when at
// least 40 ms have passed since it was last shown.
constexpr int GaugeCheckRecords = 1024;
constexpr int GaugeRepaintMs = 40;

std::string localPath(const QString& path)
{
    // QFile::encodeName gives the path in the local 8-bit file-name encoding, which the
    // std::string-based reader and the stored HistFilePath use.
    return QFile::encodeName(path).toStdString();
}

void showOutOfMemory()
{
    ShowMessage(QStringLiteral("时间范围太长, 内存不足!"));
}

}  // namespace

void TForm1::but_open_histr_dataClick()
{
    if (open_histr_data.Execute(this))
        openHistoryFile(open_histr_data.FileName);
    // This runs whether or not the dialog was accepted or the file opened, so Button1 becomes
    // usable once any open has been tried.
    ui->Button1->setEnabled(true);
    // Hides the progress panel even when nothing was loaded, because the dialog may have been
    // cancelled.
    endLoad();
}

// "查找"
void TForm1::Button1Click()
{
    // The date picker takes the time of day from the time picker before its value is read, so
    // start holds both the date and the time.
    ui->DateTimer_give_date->setTimeOfDay(ui->DateTimer_give_time->value());
    const TDateTime start = ui->DateTimer_give_date->value();
    ui->DateTimePickerEndDate->setTimeOfDay(ui->DateTimePickerEndTime->value());
    const TDateTime end = ui->DateTimePickerEndDate->value();
    // The checks run in order: above the end, then below the start, then start after end. A range
    // past both ends shows only the first message.
    switch (Loads.checkFindRange(start, end)) {
    case HistoryLoads::FindRange::AboveEnd: ShowMessage(QStringLiteral("超出时间范围上限！")); return;
    case HistoryLoads::FindRange::BelowStart: ShowMessage(QStringLiteral("超出时间范围下限！")); return;
    case HistoryLoads::FindRange::StartAfterEnd: ShowMessage(QStringLiteral("开始时间大于结束时间!")); return;
    case HistoryLoads::FindRange::Inside: break;
    }
    findRange(start, end);
    endLoad();
}

void TForm1::Button_histr_nextClick()
{
    loadPage(true);
    endLoad();
}

void TForm1::Button_histr_backClick()
{
    loadPage(false);
    endLoad();
}

// Registered by replaceSeries on every series or only on the first one, so both values go back to
// -1 after each such draw.
void TForm1::Series65AfterDrawValues()
{
    CrossX = -1;
    CrossY = -1;
}

void TForm1::openHistoryFile(const QString& path)
{
    HistoryFileReader file;
    if (!openForReading(file, localPath(path)))
        return;
    StatusPanels[0]->setText(path);
    showWideFileNote(file);
    // beginOpen stores the path and page state and returns the first page's length, which is at
    // most PageRecords records.
    const int length = Loads.beginOpen(localPath(path), file);
    ui->Label_histr_pagecount->setText(QStringLiteral("共%1页 第1页").arg(Loads.PageTotal));
    replaceSeries(file.shownChannelCount(), true, AfterDraw::EverySeries);
    BuildChannelRows(file.header());
    progressSetUp(length);
    // The end pickers show the time length intervals after the start. For example, 1000 records at
    // a 2 s interval give a time 2000 s later.
    const TDateTime pageEnd = timeAfterIntervals(Loads.HistStartTime, length, file.header().RecordInterval);
    ui->DateTimePickerEndDate->setValue(pageEnd);
    ui->DateTimePickerEndTime->setValue(pageEnd);
    const QString caption = Loads.rangeText(QStringLiteral("时间范围: "));
    const LoadOutcome outcome =
        readInto(file, length, Loads.HistStartTime, {ui->DateTimePickerEndDate->value(), PageRecords});
    // endPage moves the page markers on, so that next and back work from this page.
    Loads.endPage(file, outcome);
    ui->Button_histr_next->setEnabled(false);
    ui->Button_histr_back->setEnabled(false);
    // Page 1 has nothing before it, so back stays disabled; next is enabled only if the read
    // stopped before the file's end.
    ui->Button_histr_next->setEnabled(!outcome.metEnd);
    ui->DateTimer_give_date->setValue(Loads.HistStartTime);
    ui->DateTimer_give_time->setValue(Loads.HistStartTime);
    ui->lb_histr_time->setText(caption);
    ui->lb_histr_time->adjustSize();
    ui->CheckBox_allhisrt_curve->setEnabled(true);
    Busy = 0;
    ui->Button_expro_histr->setEnabled(true);
}

void TForm1::findRange(TDateTime start, TDateTime end)
{
    HistoryFileReader file;
    if (!openForReading(file, Loads.HistFilePath))
        return;
    Busy = 1;
    // For example, a start of 10:00:00 and an end of 10:00:05 at a 2 s interval give 2 whole
    // intervals and a capacity of 4. Records are then taken at 0, 2 and 4 s, and the running time
    // of 6 s stops the load.
    const std::int64_t intervals = wholeIntervals(start, end, file.header().RecordInterval);
    // Seeks to the record whole intervals after the file's start. The seek fails if the index is
    // negative or past what an offset can hold.
    if (Loads.beginFind(file, start)) {
        // The range holds one or two records more than whole intervals.
        const std::int64_t capacity = std::min<std::uint64_t>(file.recordsFrom(file.position()),
                                                              std::uint64_t(std::max<std::int64_t>(intervals, 0)) + 2);
        // The points now on show, which replaceSeries gives up before the read, are passed along
        // with the new need.
        const std::uint64_t held = loaded_ ? loaded_->bytesHeld() : 0;
        if (fitsInMemory(LoadColumns::bytesFor(file.shownChannelCount(), std::uint64_t(capacity)), held)) {
            replaceSeries(file.shownChannelCount(), true, AfterDraw::EverySeries);
            // The loop is bounded by both counts, so series without a row, or rows without a
            // series, are skipped.
            for (int j = 0; j < ui->Chart2->seriesCount() && j < rowCount(); ++j)
                ui->Chart2->series(j).setColor(panelColor(rowSwatch(j)));
            // The interval count is 64-bit, so gaugeCount holds it within int for the gauge's
            // maximum.
            progressSetUp(gaugeCount(intervals));
            // Only the end time stops this read. The outcome is dropped, so the page markers still
            // name the last page shown.
            readInto(file, capacity, start, {end, 0});
        } else {
            showOutOfMemory();
        }
    }
    Busy = 0;
}

void TForm1::loadPage(bool next)
{
    HistoryFileReader file;
    if (!openForReading(file, Loads.HistFilePath))
        return;
    Busy = 1;
    if (next ? Loads.beginNextPage(file) : Loads.beginPreviousPage(file)) {
        const int length = pageLength(file);
        ui->Label_histr_pagecount->setText(QStringLiteral("共%1页 第%2页").arg(Loads.PageTotal).arg(Loads.PageCurrent));
        // Paging leaves the series untitled, and only series 0 gets the after-draw handler.
        replaceSeries(file.shownChannelCount(), false, AfterDraw::FirstSeries);
        progressSetUp(length);
        // A page starts at the time its first record was given when the markers were last moved,
        // and has no time limit.
        const LoadOutcome outcome = readInto(file, length, Loads.PageNextTime, {std::nullopt, PageRecords});
        Loads.endPage(file, outcome);
        if (next) {
            ui->Button_histr_back->setEnabled(true);
            ui->Button_histr_next->setEnabled(!outcome.metEnd);
        } else {
            ui->Button_histr_next->setEnabled(true);
            // Back stays enabled only while the page just shown starts after the first record.
            ui->Button_histr_back->setEnabled(Loads.PageStartPos > FirstRecordOffset);
        }
    }
    Busy = 0;
}

void TForm1::replaceSeries(int count, bool titled, AfterDraw afterDraw)
{
    // The old points go before the new ones are read, so that two loads
    // never take memory at once; the next load may take their block again.
    ui->Chart2->removeAllSeries();
    spareColumns_ = LoadColumns::reclaim(std::move(loaded_));
    for (int j = 0; j < count; ++j) {
        ChartSeries& series = ui->Chart2->addSeries();
        if (titled)
            series.setTitle(ChannelAliases.text(j));
        // The handler goes on every series, or only on series 0 when afterDraw asks for the first.
        if (afterDraw == AfterDraw::EverySeries || j == 0)
            series.setAfterDrawValues([this] { Series65AfterDrawValues(); });
    }
}

void TForm1::progressSetUp(int maximum)
{
    ui->Panel_histread_progress->setVisible(true);
    // raise keeps the panel above the chart. The repaint at the end paints it at once, since the
    // read runs inside the click handler without returning to the event loop.
    ui->Panel_histread_progress->raise();
    ui->CGauge1->setToolTip(QStringLiteral("正在读取历史数据请稍后！"));
    ui->CGauge1->setMaximum(maximum);
    ui->CGauge1->setValue(0);
    // LoadedPoints reads 0 until readInto fills it, which also covers a read that fails on memory.
    Loads.LoadedPoints = 0;
    ui->Panel_histread_progress->repaint();
}

void TForm1::endLoad()
{
    ui->Panel_histread_progress->hide();
    // Every load ends here, so the new points are shown unzoomed.
    ui->Chart2->undoZoom();
}

LoadOutcome TForm1::readInto(HistoryFileReader& file, std::int64_t capacity, TDateTime start, const LoadStop& stop)
{
    std::shared_ptr<LoadColumns> columns;
    // On bad_alloc this outcome is returned as it stands: the next time is the start and metEnd is
    // true, so a caller disables next.
    LoadOutcome outcome{start, true};
    // The gauge counts every record, but shows the count only every few
    // hundredths of a second: a repaint per record would cost more than the
    // reading itself.
    int progress = 0;
    QElapsedTimer sinceShown;
    sinceShown.start();
    const auto showProgress = [&] { ui->CGauge1->setValue(std::min(progress, ui->CGauge1->maximum())); };
    try {
        // The spare block is given to the new columns, which may reuse it instead of taking fresh
        // memory.
        columns = std::make_shared<LoadColumns>(file.shownChannelCount(), capacity, std::move(spareColumns_));
        outcome = loadRecords(file, *columns, start, stop, [&] {
            ++progress;
            if (progress % GaugeCheckRecords == 0 && sinceShown.elapsed() >= GaugeRepaintMs) {
                showProgress();
                sinceShown.restart();
            }
        });
        // Shows the final count, which the throttled updates may have left behind.
        showProgress();
    } catch (const std::bad_alloc&) {
        showOutOfMemory();
        return outcome;
    }
    Loads.LoadedPoints = columns->count();
    // loaded_ keeps the columns so that the next replaceSeries can reclaim them and findRange can
    // count their bytes.
    loaded_ = columns;
    // Series 0 is labelled with the records' times, written only when shown.
    const ColumnPoints::Labels times = [columns](int index) {
        return FormatDateTime(QStringLiteral("MM-DD HH:NN:SS"), columns->time(index));
    };
    for (int j = 0; j < ui->Chart2->seriesCount() && j < columns->channels(); ++j) {
        // This aliasing pointer shares ownership of the columns but points at column j. The block
        // is freed only when every series and loaded_ have let go of it.
        const std::shared_ptr<const float> values(columns, columns->column(j));
        ui->Chart2->series(j).showColumn(ColumnPoints(values, columns->count(), j == 0 ? times : nullptr));
    }
    return outcome;
}

void TForm1::showWideFileNote(const HistoryFileReader& file)
{
    const int count = file.channelCount();
    // The second status panel is cleared when every channel fits on the chart.
    StatusPanels[1]->setText(count > MaxShownChannels
                                 ? QStringLiteral("共%1个通道, 只显示前%2个").arg(count).arg(MaxShownChannels)
                                 : QString());
}
