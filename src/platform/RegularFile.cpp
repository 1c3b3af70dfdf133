/*
 * Opens a path without blocking, uses fstat on the descriptor to check for a regular file, then
 * clears O_NONBLOCK and wraps the descriptor in a stdio stream. Both the QString overload and the
 * QFile overload go through the std::string overload.
 */
#include "platform/RegularFile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Mode {
    int flags;
    const char* stream;
};

Mode modeOf(FileAccess access)
{
    switch (access) {
    case FileAccess::Read: return {O_RDONLY, "rb"};
    case FileAccess::ReadWrite: return {O_RDWR, "r+b"};
    case FileAccess::Write: return {O_WRONLY | O_CREAT, "wb"};
    case FileAccess::CreateNew: return {O_WRONLY | O_CREAT | O_EXCL, "wb"};
    }
    // Reached only for a value outside the enum.
    return {O_RDONLY, "rb"};
}

// Asked of what was opened, not of the name, which may name something else
// by then.
bool isRegularFile(int fd, bool& notRegular)
{
    struct stat info;
    // When fstat fails, notRegular stays false, so the caller sees the same result as for a
    // missing file.
    if (::fstat(fd, &info) != 0)
        return false;
    notRegular = !S_ISREG(info.st_mode);
    return !notRegular;
}

// Blocking again once the file is known to be regular, where it costs nothing.
bool blocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

}  // namespace

std::FILE* openRegularFile(const std::string& path, FileAccess access, bool* notRegular)
{
    bool other = false;
    const Mode mode = modeOf(access);
    // O_NONBLOCK keeps the open of a FIFO from waiting, and O_NOCTTY keeps a terminal from
    // becoming the controlling one. The mode 0666 applies only with O_CREAT, less the umask.
    const int fd = ::open(path.c_str(), mode.flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    std::FILE* file = nullptr;
    if (fd >= 0) {
        file = isRegularFile(fd, other) && blocking(fd) ? ::fdopen(fd, mode.stream) : nullptr;
        // Closes the descriptor only when no stream took it; after fdopen succeeds, the stream
        // owns it.
        if (!file)
            ::close(fd);
    }
    if (notRegular)
        *notRegular = other;
    return file;
}

std::FILE* openRegularFile(const QString& path, FileAccess access, bool* notRegular)
{
    return openRegularFile(QFile::encodeName(path).toStdString(), access, notRegular);
}

bool openRegularFile(QFile& file, const QString& path)
{
    std::FILE* stream = openRegularFile(path, FileAccess::Read);
    if (stream && file.open(stream, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return true;
    // Closes the stream when QFile did not take it.
    if (stream)
        std::fclose(stream);
    return false;
}
