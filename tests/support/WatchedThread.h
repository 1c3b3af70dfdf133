#pragma once
#include <sys/types.h>

#include <atomic>
#include <functional>
#include <thread>

// A function run on a thread of its own, which the test watches as the
// kernel shows it: the system call the thread waits in says where it is,
// without a clock. Destroying it waits until the function has returned.
class WatchedThread {
public:
    explicit WatchedThread(std::function<void()> work);
    ~WatchedThread();
    WatchedThread(const WatchedThread&) = delete;
    WatchedThread& operator=(const WatchedThread&) = delete;

    bool done() const { return done_; }
    // The system call the thread waits in (a SYS_ number of
    // <sys/syscall.h>), or -1 while it runs or once it has ended.
    long waitingIn() const;

private:
    std::atomic<pid_t> id_{0};
    std::atomic<bool> done_{false};
    std::thread thread_;
};
