#pragma once
#include <sys/resource.h>
#include <sys/types.h>

#include <csignal>
#include <cstdint>

// A disk that fills and frees, for the files this process writes: while it
// is full no file may grow past room bytes, so a write beyond that is cut
// short and fails (EFBIG) as on a full disk (ENOSPC). The stream calls under
// test run unchanged, buffering and all. Full from construction; freed by
// free() or at the end.
class FullDisk {
public:
    explicit FullDisk(off_t room = 0);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    void fill(off_t room = 0);
    void free();

    // For model tests, which draw rooms: NoLimit frees the disk.
    static constexpr off_t NoLimit = -1;
    void setRoom(off_t room) { room == NoLimit ? free() : fill(room); }
    // Whether a file may grow to size bytes on the disk as it is now.
    bool fits(std::uint64_t size) const { return room_ == NoLimit || off_t(size) <= room_; }

private:
    off_t room_ = NoLimit;
    rlimit saved_{};
    struct sigaction savedSignal_ {};
};
