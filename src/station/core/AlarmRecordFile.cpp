#include "station/core/AlarmRecordFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <utility>

#include "station/core/BlockFile.h"
#include "station/core/RecordFolders.h"

namespace {

void putField(char* field, std::size_t size, const std::string& text, char separator)
{
    const std::size_t length = std::min(text.size(), size - 1);
    std::memcpy(field, text.data(), length);
    field[length] = separator;
}

}  // namespace

AlarmRecordRow makeAlarmRecordRow(const AlarmRecordCells& cells)
{
    AlarmRecordRow row{};
    putField(row.DeviceName, sizeof row.DeviceName, cells[0], '\t');
    putField(row.ChannelName, sizeof row.ChannelName, cells[1], '\t');
    putField(row.AlarmType, sizeof row.AlarmType, cells[2], '\t');
    putField(row.StartTime, sizeof row.StartTime, cells[3], '\t');
    putField(row.EndTime, sizeof row.EndTime, cells[4], '\n');
    return row;
}

void AlarmRecordFile::create(const std::string& path)
{
    writeMissedRows();
    if (!period_.unwritten.empty())
        earlier_.push_back(std::move(period_));
    // A file begun under a name replaces any earlier file of that name (a
    // period begun in the same second, or the clock set back): what that one
    // still lacked can no longer go to it.
    std::erase_if(earlier_, [&](const PeriodFile& file) { return file.path == path; });
    period_ = PeriodFile();
    period_.path = path;
}

void AlarmRecordFile::writeRow(int r, const AlarmRecordCells& cells)
{
    if (r < 0)
        return;
    std::vector<AlarmRecordRow>& rows = period_.rows;
    if (static_cast<std::size_t>(r) >= rows.size())
        rows.resize(r + 1, makeAlarmRecordRow({}));
    rows[r] = makeAlarmRecordRow(cells);
    period_.markUnwritten(r);
    writeMissedRows();
}

// The earlier periods' files first, oldest first: each takes what it can,
// whatever the others take.
void AlarmRecordFile::writeMissedRows()
{
    for (PeriodFile& file : earlier_)
        file.writeMissedRows();
    std::erase_if(earlier_, [](const PeriodFile& file) { return file.unwritten.empty(); });
    period_.writeMissedRows();
}

std::size_t AlarmRecordFile::waitingRows() const
{
    std::size_t rows = period_.unwritten.size();
    for (const PeriodFile& file : earlier_)
        rows += file.unwritten.size();
    return rows;
}

void AlarmRecordFile::PeriodFile::markUnwritten(int r)
{
    auto at = std::lower_bound(unwritten.begin(), unwritten.end(), r);
    if (at == unwritten.end() || *at != r)
        unwritten.insert(at, r);
}

// Not made yet, or gone: the file appears with every row, in its folder made
// when missing, in place of any file of its name.
void AlarmRecordFile::PeriodFile::makeWithEveryRow()
{
    ensureFolderOf(path);
    if (!createWithHead(path, rows.data(), rows.size() * sizeof(AlarmRecordRow)))
        return;
    made = true;
    unwritten.clear();
}

void AlarmRecordFile::PeriodFile::writeMissedRows()
{
    if (unwritten.empty())
        return;
    std::FILE* file = made ? openBlockFile(path, FileAccess::ReadWrite) : nullptr;
    if (!file) {
        makeWithEveryRow();
        return;
    }
    std::size_t written = 0;
    for (int r : unwritten) {
        if (!writeBlock(file, off_t(r) * off_t(sizeof(AlarmRecordRow)), &rows[r], sizeof(AlarmRecordRow)))
            break;
        ++written;
    }
    if (std::fclose(file) != 0)
        written = 0;
    unwritten.erase(unwritten.begin(), unwritten.begin() + std::ptrdiff_t(written));
}
