#pragma once
#include <QString>

#include <cstdio>
#include <string>

class QFile;

// How a file is opened, after the C library's modes, all binary.
enum class FileAccess {
    Read,       // "rb": the file must exist
    ReadWrite,  // "r+b": the file must exist; it is neither made nor emptied
    Write,      // "wb" but not emptied: made when missing, kept as it is when it exists
    CreateNew,  // "wbx": made anew; nothing that stands under the name is opened
};

// Opens path only when it names a regular file, and never waits for that:
// a FIFO without a writer or a reader would hold the opening, or the first
// transfer, for good, and so would some devices. Anything but a regular
// file gives nullptr, as a missing file does; notRegular, when given, is
// set when path opened but names something other than a regular file. The
// stream is positioned at the start of the file.
// The path is in the file system's own bytes.
std::FILE* openRegularFile(const std::string& path, FileAccess access, bool* notRegular = nullptr);
// The path as Qt names files.
std::FILE* openRegularFile(const QString& path, FileAccess access, bool* notRegular = nullptr);
// The same for reading through Qt: file, not open yet, takes the stream and
// closes it. False when path names no regular file or it cannot be read.
bool openRegularFile(QFile& file, const QString& path);
