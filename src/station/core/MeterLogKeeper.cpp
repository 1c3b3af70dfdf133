#include "station/core/MeterLogKeeper.h"

#include <algorithm>

#include "station/core/MeterLog.h"
#include "station/core/RecordFolders.h"

void MeterLogKeeper::add(std::string path, std::string heading, std::string_view line)
{
    WaitingFile* file = waitingFileOf(path);
    if (!file) {
        if (sizeof(WaitingFile) + path.capacity() + heading.capacity() + line.size() > room()) {
            linesLost_ = true;
            return;
        }
        file = &files_.emplace_back(WaitingFile{std::move(path), std::move(heading), {}});
        waitingBytes_ += bytesOf(*file);
    }
    if (!keepLine(file->lines, line))
        linesLost_ = true;
}

void MeterLogKeeper::writeWaiting()
{
    for (auto file = files_.begin(); file != files_.end();) {
        ensureFolderOf(file->path);
        const std::size_t written =
            appendMeterLogLines(file->path, file->heading, std::string_view(file->lines.data(), file->lines.size()));
        file->lines.erase(file->lines.begin(), file->lines.begin() + std::ptrdiff_t(written));
        if (file->lines.empty()) {
            waitingBytes_ -= bytesOf(*file);
            file = files_.erase(file);
        } else {
            ++file;
        }
    }
}

MeterLogKeeper::WaitingFile* MeterLogKeeper::waitingFileOf(const std::string& path)
{
    const auto file = std::find_if(files_.begin(), files_.end(), [&](const WaitingFile& f) { return f.path == path; });
    return file == files_.end() ? nullptr : &*file;
}

// Grown by hand, so that doubling never takes the waiting lines past the bound.
bool MeterLogKeeper::keepLine(std::vector<char>& lines, std::string_view line)
{
    const std::size_t needed = lines.size() + line.size();
    const std::size_t before = lines.capacity();
    if (needed > before) {
        const std::size_t most = before + room();
        if (needed > most)
            return false;
        lines.reserve(std::min(std::max(needed, 2 * before), most));
        waitingBytes_ += lines.capacity() - before;
    }
    lines.insert(lines.end(), line.begin(), line.end());
    return true;
}

std::size_t MeterLogKeeper::room() const
{
    return waitingBytes_ < MaxWaitingBytes ? MaxWaitingBytes - waitingBytes_ : 0;
}

std::size_t MeterLogKeeper::bytesOf(const WaitingFile& file)
{
    return sizeof(WaitingFile) + file.path.capacity() + file.heading.capacity() + file.lines.capacity();
}
