#pragma once
// Whole-file reads and writes for checking files byte for byte, the files
// a folder holds, and values put into a file image at the offsets of their
// fields.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>

// The bytes from offset to the end; none when the file is missing. Read a
// block at a time, which the sanitizers' build needs for files of megabytes.
inline std::string readFileBytesFrom(const std::string& path, std::size_t offset)
{
    std::ifstream in(path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(offset));
    std::string bytes;
    for (char block[65536]; in.read(block, sizeof block) || in.gcount() > 0;)
        bytes.append(block, static_cast<std::size_t>(in.gcount()));
    return bytes;
}

inline std::string readFileBytes(const std::string& path)
{
    return readFileBytesFrom(path, 0);
}

inline void writeFileBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The paths of the regular files below folder, at any depth.
inline std::set<std::string> regularFilesUnder(const std::string& folder)
{
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files.insert(entry.path().string());
    return files;
}

// Writes value's bytes over bytes at offset, as the programs store it on disk.
template <typename T>
void put(std::string& bytes, std::size_t offset, const T& value)
{
    static_assert(std::is_trivially_copyable_v<T>, "only a value's own bytes can go into a file");
    if (offset > bytes.size() || bytes.size() - offset < sizeof value)
        throw std::out_of_range("put beyond the end of the bytes");
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// The value of type T that bytes hold at offset, as put() wrote it.
template <typename T>
T storedAt(const std::string& bytes, std::size_t offset)
{
    static_assert(std::is_trivially_copyable_v<T>, "only a value's own bytes come from a file");
    if (offset > bytes.size() || bytes.size() - offset < sizeof(T))
        throw std::out_of_range("storedAt beyond the end of the bytes");
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}
