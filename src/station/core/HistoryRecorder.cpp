#include "station/core/HistoryRecorder.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/Gbk.h"
#include "shared/ChannelOrder.h"
#include "station/core/BlockFile.h"
#include "station/core/RecordFolders.h"

namespace {

void putChannelName(char* entry, const MeterConfig& meter, int channel)
{
    const std::string_view meterName = fieldBytes(meter.MeterName);
    const std::string_view channelName = fieldBytes(meter.Channels[channel].ChannelName);
    const std::size_t room = HistoryNameSize - 1;
    const std::size_t first = std::min(meterName.size(), room);
    const std::size_t second = std::min(channelName.size(), room - first);
    std::memcpy(entry, meterName.data(), first);
    std::memcpy(entry + first, channelName.data(), second);
}

}  // namespace

RecordPeriodPaths recordPeriodPaths(const std::string& baseDir, TDateTime t)
{
    RecordPeriodPaths paths;
    paths.monthFolder = monthFolderPath(baseDir, t);
    const std::string name = paths.monthFolder + "/" + FormatDateTime("DD'日'HH'时'NN'分'SS'秒'", t).toStdString();
    paths.historyPath = name + HistoryFileExtension;
    paths.alarmPath = name + ".xls";
    return paths;
}

std::unique_ptr<HistoryFileHeader> makeHistoryHeader(TDateTime startTime, std::int32_t interval,
                                                     const MeterRecord* meters, int meterCount)
{
    auto header = std::make_unique<HistoryFileHeader>();
    header->StartTime = startTime;
    header->RecordInterval = interval;
    header->ChannelCount = forEachChannel(meters, meterCount, [&](int slot, int channel, int global) {
        putChannelName(header->ChannelNames[global], meters[slot], channel);
    });
    return header;
}

bool writeHistoryHeader(const std::string& path, const HistoryFileHeader& header)
{
    ensureFolderOf(path);
    return createWithHead(path, &header, sizeof header);
}

std::size_t appendHistoryRecords(const std::string& path, const float* values, int count, std::size_t records)
{
    std::FILE* file = openBlockFile(path, FileAccess::ReadWrite);
    if (!file)
        return 0;
    std::size_t written = 0;
    if (fseeko(file, 0, SEEK_END) == 0) {
        const off_t size = ftello(file);
        if (size >= off_t(HistoryHeaderSize)) {
            const std::size_t recordSize = historyRecordSize(count);
            off_t end = off_t(HistoryHeaderSize + historyRecordCount(size, count) * recordSize);
            while (written < records && writeBlock(file, end, values + written * std::size_t(count), recordSize)) {
                end += off_t(recordSize);
                ++written;
            }
        }
    }
    // Counted records are on the file: writing them again would shift the rest.
    std::fclose(file);
    return written;
}

HistoryRecorder::PeriodFile::PeriodFile(std::string path, std::unique_ptr<HistoryFileHeader> header)
    : path(std::move(path)), header(std::move(header))
{
}

// Nothing before the first period begins.
std::size_t HistoryRecorder::PeriodFile::waitingBytes() const
{
    const bool headerWaits = header && !headerWritten;
    return (headerWaits ? HistoryHeaderSize : 0) + waiting.size() * sizeof(float);
}

void HistoryRecorder::PeriodFile::write()
{
    if (!headerWritten)
        headerWritten = writeHistoryHeader(path, *header);
    if (!headerWritten || waiting.empty())
        return;
    const std::size_t records = waiting.size() / std::size_t(valuesPerRecord);
    const std::size_t written = appendHistoryRecords(path, waiting.data(), valuesPerRecord, records);
    waiting.erase(waiting.begin(), waiting.begin() + std::ptrdiff_t(written * std::size_t(valuesPerRecord)));
}

void HistoryRecorder::start(const std::string& baseDir, const std::string& path,
                            std::unique_ptr<HistoryFileHeader> header)
{
    writeWaiting();
    if (!fileGivenUp_ && period_.waitingBytes() > 0) {
        if (period_.headerWritten)
            period_.header.reset();
        period_.waiting.shrink_to_fit();
        earlier_.push_back(std::move(period_));
    }
    baseDir_ = baseDir;
    HistoryInterval = header->RecordInterval;
    NextHistoryTime = header->StartTime;
    fileGivenUp_ = false;
    recordsLost_ = false;
    takeName(path);
    period_ = PeriodFile(path, std::move(header));
    writePeriodFile();
    if (waitingBytes() > MaxWaitingBytes)
        giveUp();
}

void HistoryRecorder::recordIfDue(TDateTime now, const float* row, int count)
{
    // What waits goes first, so that a disk that takes writes again makes
    // room for the record before it is counted against the bound.
    writeWaiting();
    if (!period_.header || (fileGivenUp_ && !beginNewFile(now)))
        return;
    if (HistoryInterval > 0 && NextHistoryTime < now) {
        NextHistoryTime += HistoryInterval / SecondsPerDay;
        keep(row, count);
        writePeriodFile();
    }
}

std::size_t HistoryRecorder::waitingBytes() const
{
    std::size_t bytes = fileGivenUp_ ? 0 : period_.waitingBytes();
    for (const PeriodFile& file : earlier_)
        bytes += file.waitingBytes();
    return bytes;
}

void HistoryRecorder::keep(const float* row, int count)
{
    // Records without channels have no bytes, hence no place to keep.
    if (count <= 0)
        return;
    const std::size_t waiting = waitingBytes();
    if (waiting + historyRecordSize(count) > MaxWaitingBytes) {
        giveUp();
        return;
    }
    period_.valuesPerRecord = count;
    // Grown by hand, so that doubling never takes what waits past the bound.
    std::vector<float>& records = period_.waiting;
    const std::size_t needed = records.size() + std::size_t(count);
    if (needed > records.capacity()) {
        const std::size_t most = records.size() + (MaxWaitingBytes - waiting) / sizeof(float);
        records.reserve(std::min(std::max(needed, 2 * records.capacity()), most));
    }
    records.insert(records.end(), row, row + count);
}

void HistoryRecorder::giveUp()
{
    period_.waiting.clear();
    period_.waiting.shrink_to_fit();
    fileGivenUp_ = true;
    recordsLost_ = true;
}

// The earlier periods' files first, oldest first: each takes what it can,
// whatever the others take.
void HistoryRecorder::writeWaiting()
{
    for (PeriodFile& file : earlier_) {
        file.write();
        if (file.headerWritten)
            file.header.reset();
    }
    std::erase_if(earlier_, [](const PeriodFile& file) { return file.waitingBytes() == 0; });
    writePeriodFile();
}

void HistoryRecorder::writePeriodFile()
{
    if (period_.header && !fileGivenUp_)
        period_.write();
}

// A file of its own, named after now and starting at now, so that its
// records stand for their times again.
bool HistoryRecorder::beginNewFile(TDateTime now)
{
    const RecordPeriodPaths paths = recordPeriodPaths(baseDir_, now);
    period_.header->StartTime = now;
    if (!writeHistoryHeader(paths.historyPath, *period_.header))
        return false;
    takeName(paths.historyPath);
    period_.path = paths.historyPath;
    period_.headerWritten = true;
    NextHistoryTime = now;
    fileGivenUp_ = false;
    return true;
}

// A file begun under a name replaces any earlier file of that name (a
// period begun in the same second, or the clock set back): what that one
// still lacked can no longer go to it.
void HistoryRecorder::takeName(const std::string& path)
{
    std::erase_if(earlier_, [&](const PeriodFile& file) { return file.path == path; });
}
