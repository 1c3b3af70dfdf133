#pragma once
// Sleep as a test plays it: while the object lives, Sleep in threads without
// a stop flag calls the test's function instead of pausing.
#include <functional>
#include <utility>

#include "platform/Sleep.h"

class PlayedSleep {
public:
    explicit PlayedSleep(std::function<void(unsigned milliseconds)> sleep) { SetSleep(std::move(sleep)); }
    ~PlayedSleep() { SetSleep({}); }
    PlayedSleep(const PlayedSleep&) = delete;
    PlayedSleep& operator=(const PlayedSleep&) = delete;
};
