#include "station/core/BlockFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace {

// One per folder, hidden, so that no listing of history or alarm-record
// files shows it.
std::string unfinishedPathFor(const std::string& path)
{
    return (std::filesystem::path(path).parent_path() / ".unfinished.part").string();
}

bool writeUnfinished(const std::string& unfinished, const void* head, std::size_t size)
{
    // Whatever a killed try left, a FIFO included, goes first; "x" then
    // makes a file of our own.
    std::remove(unfinished.c_str());
    std::FILE* file = openBlockFile(unfinished, FileAccess::CreateNew);
    if (!file)
        return false;
    // On the disk before it has the name: after a crash the name then holds
    // the whole head or what it held before, and needs no flush of its own.
    const bool written = writeBlock(file, 0, head, size) && ::fsync(fileno(file)) == 0;
    return std::fclose(file) == 0 && written;
}

// A FIFO, a device or a folder under the name, which the rename would put
// aside for good.
bool standsOtherThanAFile(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

}  // namespace

std::FILE* openBlockFile(const std::string& path, FileAccess access)
{
    std::FILE* file = openRegularFile(path, access);
    if (file && std::setvbuf(file, nullptr, _IONBF, 0) != 0) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

bool writeBlock(std::FILE* file, off_t offset, const void* bytes, std::size_t size)
{
    if (fseeko(file, offset, SEEK_SET) != 0)
        return false;
    const bool written = (size == 0 || std::fwrite(bytes, size, 1, file) == 1) && std::fflush(file) == 0;
    const off_t end = offset + static_cast<off_t>(size);
    struct stat info;
    if (::fstat(fileno(file), &info) != 0)
        return false;
    // Shrinking takes no room, so even a full disk lets the cut part go;
    // should it fail all the same, the next write of the block goes over it.
    if (info.st_size > offset && info.st_size < end) {
        [[maybe_unused]] const int ignored = ::ftruncate(fileno(file), offset);
    }
    return written && info.st_size >= end;
}

bool createWithHead(const std::string& path, const void* head, std::size_t size)
{
    if (standsOtherThanAFile(path))
        return false;
    const std::string unfinished = unfinishedPathFor(path);
    const bool made = writeUnfinished(unfinished, head, size) && std::rename(unfinished.c_str(), path.c_str()) == 0;
    if (!made)
        std::remove(unfinished.c_str());
    return made;
}
