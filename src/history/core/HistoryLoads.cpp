/*
 * Turns record counts into times and back again, and reads records from a history file into
 * columns under a stop rule. HistoryLoads keeps the file's range and the page markers: the start
 * and end offsets and times of the page on show. beginOpen, beginNextPage or beginPreviousPage set
 * the file position before a load, and endPage moves the markers on after it. loadRecords gives
 * each record a running time and hands back the time after the last one, which becomes the next
 * page's start.
 */
#include "history/core/HistoryLoads.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

TDateTime timeAfterIntervals(TDateTime start, std::int64_t count, std::int32_t intervalSeconds)
{
    // The product is formed in long double before it is narrowed. For example, 1000 records at 2 s
    // add 2000/86400 of a day.
    return start + double(static_cast<long double>(count) * intervalSeconds / static_cast<long double>(SecondsPerDay));
}

bool laterByAMillisecond(TDateTime a, TDateTime b)
{
    // Both times are rounded to whole milliseconds, so times closer than about half a millisecond
    // count as equal.
    return std::llround(a * SecondsPerDay * 1000) > std::llround(b * SecondsPerDay * 1000);
}

namespace {

// The seconds from one time to another, to the millisecond.
double secondsBetween(TDateTime from, TDateTime to)
{
    // Seconds are subtracted before rounding to the millisecond, so a whole number of seconds
    // comes out exact.
    return std::round((to * SecondsPerDay - from * SecondsPerDay) * 1000) / 1000;
}

// A count of intervals as a record index. Beyond 64 bits it names no record
// of any file and is held at the end of the range it passes.
std::int64_t recordIndex(double intervals)
{
    constexpr double Beyond = 0x1p63;
    if (std::isnan(intervals))
        return 0;
    if (intervals >= Beyond)
        return std::numeric_limits<std::int64_t>::max();
    if (intervals <= -Beyond)
        return std::numeric_limits<std::int64_t>::min();
    // Conversion truncates toward zero, and the caller has already rounded.
    return std::int64_t(intervals);
}

// Whether a load stops once it has taken that many records, the running time
// t after the last one's step.
bool stopsAfter(const LoadStop& stop, std::int64_t taken, TDateTime t)
{
    // A load always takes its first record, so a stop on time or count can only come later.
    if (taken == 1)
        return false;
    return (stop.after && laterByAMillisecond(t, *stop.after)) || (stop.maxRecords > 0 && taken >= stop.maxRecords);
}

}  // namespace

std::int64_t wholeIntervals(TDateTime from, TDateTime to, std::int32_t intervalSeconds)
{
    // trunc rounds down and intervalsUpward uses ceil. For example, 5 s at a 2 s interval gives 2
    // here and 3 there.
    return recordIndex(std::trunc(secondsBetween(from, to) / intervalSeconds));
}

std::int64_t intervalsUpward(TDateTime from, TDateTime to, std::int32_t intervalSeconds)
{
    return recordIndex(std::ceil(secondsBetween(from, to) / intervalSeconds));
}

int gaugeCount(std::int64_t records)
{
    return int(std::clamp<std::int64_t>(records, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

LoadOutcome loadRecords(HistoryFileReader& file, LoadColumns& columns, TDateTime start, const LoadStop& stop,
                        const std::function<void()>& onRecord)
{
    const double step = file.step();
    std::vector<TDateTime> times;
    TDateTime t = start;
    for (;;) {
        // No further than the count rule takes, but one record at least: the
        // rules never stop a load at its first.
        const int wanted =
            stop.maxRecords > 0 ? std::max(stop.maxRecords - columns.count(), 1) : std::numeric_limits<int>::max();
        // A read of 0 means no whole record is left, so the load met the file's end.
        const int read = file.readRecords(wanted);
        if (read == 0)
            return {t, true};
        times.clear();
        bool stopped = false;
        while (!stopped && int(times.size()) < read) {
            times.push_back(t);
            onRecord();
            t += step;
            // The running time has already stepped past this record, so the time rule tests the
            // next record's time.
            stopped = stopsAfter(stop, columns.count() + std::int64_t(times.size()), t);
        }
        columns.append(file.records(), int(times.size()), file.channelCount(), times.data());
        if (stopped) {
            // The records read past the stop stay for the next load.
            const int unread = read - int(times.size());
            // The file is moved back over the records read past the stop, so that position() ends
            // just after the last one taken.
            file.seek(file.position() - unread * std::int64_t(historyRecordSize(file.channelCount())));
            return {t, false};
        }
    }
}

int pageLength(const HistoryFileReader& file)
{
    // The page is the records left from the current position, capped at PageRecords.
    return int(std::min<std::uint64_t>(file.recordsFrom(file.position()), PageRecords));
}

QString HistoryLoads::rangeText(const QString& caption) const
{
    const QString format = QStringLiteral("YY-MM-DD HH:NN:SS");
    return caption + FormatDateTime(format, HistStartTime) + QStringLiteral(" 至 ")
        + FormatDateTime(format, HistEndTime) + QString(9, u' ');
}

int HistoryLoads::beginOpen(const std::string& path, const HistoryFileReader& file)
{
    const std::uint64_t records = file.recordCount();
    const std::int32_t interval = file.header().RecordInterval;
    HistFilePath = path;
    PageEndPos = file.position();
    // With PageRecords of 1000, 2500 records give 3 pages and 2000 records also give 3.
    PageTotal = std::int32_t(records / PageRecords + 1);
    PageCurrent = 1;
    HistStartTime = file.header().StartTime;
    PageNextTime = HistStartTime;
    // The end is the start plus one interval per record, which is one interval after the last
    // record's time.
    HistEndTime = timeAfterIntervals(HistStartTime, std::int64_t(records), interval);
    return int(std::min<std::uint64_t>(records, PageRecords));
}

bool HistoryLoads::beginNextPage(HistoryFileReader& file)
{
    if (!file.seek(PageEndPos))
        return false;
    ++PageCurrent;
    return true;
}

bool HistoryLoads::beginPreviousPage(HistoryFileReader& file)
{
    const auto recordSize = std::int64_t(historyRecordSize(file.channelCount()));
    // The previous page begins PageRecords records before the page on show. It is refused if that
    // falls before the first record.
    const std::int64_t start = PageStartPos - PageRecords * recordSize;
    if (start < std::int64_t(HistoryHeaderSize) || !file.seek(start))
        return false;
    PageNextTime = timeAfterIntervals(PageStartTime, -PageRecords, file.header().RecordInterval);
    PageEndPos = start;
    --PageCurrent;
    return true;
}

void HistoryLoads::endPage(const HistoryFileReader& file, const LoadOutcome& outcome)
{
    // The old end becomes the new start, and the file's position after the read becomes the new
    // end.
    PageStartPos = PageEndPos;
    PageEndPos = file.position();
    PageStartTime = PageNextTime;
    PageNextTime = outcome.nextTime;
}

HistoryLoads::FindRange HistoryLoads::checkFindRange(TDateTime start, TDateTime end) const
{
    // Either time later than the file's end is checked before either time earlier than its start.
    if (laterByAMillisecond(start, HistEndTime) || laterByAMillisecond(end, HistEndTime))
        return FindRange::AboveEnd;
    if (laterByAMillisecond(HistStartTime, start) || laterByAMillisecond(HistStartTime, end))
        return FindRange::BelowStart;
    if (laterByAMillisecond(start, end))
        return FindRange::StartAfterEnd;
    return FindRange::Inside;
}

bool HistoryLoads::beginFind(HistoryFileReader& file, TDateTime start) const
{
    // Truncating means a start between two records seeks the earlier one.
    return file.seekRecord(wholeIntervals(HistStartTime, start, file.header().RecordInterval));
}
