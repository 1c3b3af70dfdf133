/*
 * Keeps device log lines in memory per file under a byte bound and passes them to
 * appendMeterLogLines. add measures the room once, then either adds the line to its file's waiting
 * lines or opens a new entry that also pays for its path and heading. writeWaiting walks the
 * entries in order, removes what each file took and drops emptied entries, so no entry is ever
 * left without lines.
 */
#include "station/core/MeterLogKeeper.h"

#include <algorithm>

#include "station/core/MeterLog.h"
#include "station/core/RecordFolders.h"

void MeterLogKeeper::add(std::string path, std::string heading, std::string_view line)
{
    // Taken before anything changes, so the new entry's cost and the line are both charged against
    // the same figure.
    const std::size_t left = room();
    if (WaitingFile* file = waitingFileOf(path)) {
        if (!keepLine(file->lines, line, left))
            linesLost_ = true;
        return;
    }
    // With a bound of 100 and 60 waiting, left is 40; a 20-byte path and a 15-byte heading leave 5
    // for the line.
    const std::size_t newFile = path.size() + heading.size();
    if (newFile > left) {
        linesLost_ = true;
        return;
    }
    WaitingFile& file = files_.emplace_back(WaitingFile{std::move(path), std::move(heading), {}});
    if (!keepLine(file.lines, line, left - newFile)) {
        // An entry without a line would keep upToDate() false, so it is removed.
        files_.pop_back();
        linesLost_ = true;
    }
}

void MeterLogKeeper::writeWaiting()
{
    for (auto file = files_.begin(); file != files_.end();) {
        // The result is not needed: without the folder, the append takes nothing and the lines go
        // on waiting.
        ensureFolderOf(file->path);
        const std::size_t written = appendMeterLogLines(file->path, file->heading, file->lines);
        // written counts whole lines only, so the lines that stay still begin on a line of their
        // own.
        file->lines.erase(0, written);
        file = file->lines.empty() ? files_.erase(file) : file + 1;
    }
}

std::size_t MeterLogKeeper::waitingBytes() const
{
    std::size_t bytes = 0;
    for (const WaitingFile& file : files_)
        bytes += file.path.size() + file.heading.size() + file.lines.size();
    return bytes;
}

MeterLogKeeper::WaitingFile* MeterLogKeeper::waitingFileOf(const std::string& path)
{
    const auto file = std::find_if(files_.begin(), files_.end(), [&](const WaitingFile& f) { return f.path == path; });
    return file == files_.end() ? nullptr : &*file;
}

// Grown by hand, so that doubling never takes the memory the lines hold past
// what the bound leaves.
bool MeterLogKeeper::keepLine(std::string& lines, std::string_view line, std::size_t room)
{
    if (line.size() > room)
        return false;
    const std::size_t needed = lines.size() + line.size();
    if (needed > lines.capacity())
        lines.reserve(std::min(std::max(needed, 2 * lines.capacity()), lines.size() + room));
    lines.append(line);
    return true;
}

std::size_t MeterLogKeeper::room() const
{
    const std::size_t waiting = waitingBytes();
    // Guards against waiting already above the bound, which would wrap the subtraction.
    return waiting < MaxWaitingBytes ? MaxWaitingBytes - waiting : 0;
}
