/*
 * Sleep waits on the calling thread's stop flag when it has made one current, otherwise through
 * the function SetSleep installed, otherwise for the plain time. StopFlag wakes every such wait at
 * once when another thread raises it.
 */
#include "platform/Sleep.h"

#include <chrono>
#include <thread>

namespace {

thread_local StopFlag* currentStopFlag = nullptr;

std::function<void(unsigned)>& sleepOverride()
{
    static std::function<void(unsigned)> sleep;
    return sleep;
}

}  // namespace

void Sleep(unsigned milliseconds)
{
    if (currentStopFlag)
        currentStopFlag->wait(milliseconds);
    else if (sleepOverride())
        sleepOverride()(milliseconds);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void SetSleep(std::function<void(unsigned milliseconds)> sleep)
{
    sleepOverride() = std::move(sleep);
}

void StopFlag::raise()
{
    {
        std::lock_guard lock(mutex_);
        // Stored under the lock so that a waiter between its predicate check and its wait cannot
        // miss the notify that follows.
        raised_.store(true);
    }
    raisedEvent_.notify_all();
}

bool StopFlag::wait(unsigned milliseconds)
{
    std::unique_lock lock(mutex_);
    return raisedEvent_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return raised(); });
}

void StopFlag::makeCurrent()
{
    currentStopFlag = this;
}

bool StopRequested()
{
    return currentStopFlag && currentStopFlag->raised();
}
