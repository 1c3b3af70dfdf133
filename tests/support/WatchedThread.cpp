/*
 * Runs work on a thread that stores its kernel thread id first and sets done last; waitingIn reads
 * that id's /proc syscall entry.
 */
#include "support/WatchedThread.h"

#include <unistd.h>

#include <fstream>
#include <string>

WatchedThread::WatchedThread(std::function<void()> work)
    : thread_([this, work = std::move(work)] {
          id_ = ::gettid();
          work();
          done_ = true;
      })
{
}

WatchedThread::~WatchedThread()
{
    thread_.join();
}

long WatchedThread::waitingIn() const
{
    const pid_t id = id_;
    if (!id)
        return -1;
    // "running" while the thread runs, which reads as no number.
    std::ifstream state("/proc/self/task/" + std::to_string(id) + "/syscall");
    long call = -1;
    // Once the thread has ended its task file is gone, so the read fails and -1 is returned.
    return state >> call ? call : -1;
}
