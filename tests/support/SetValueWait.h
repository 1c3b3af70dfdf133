#pragma once
// The screen's wait for a set value as the tests have it: what the screen
// reports must not hang on how soon, on a loaded machine, a polling thread
// gets round to the request.
#include <chrono>
#include <cstdint>
#include <thread>

#include "shared/SetValueRequest.h"
#include "station/core/SetValueExchange.h"
#include "support/Eventually.h"
#include "support/PlayedSleep.h"

// While it lives, the screen's wait of a second goes on until a thread has
// taken the request, when the request's port is one a thread can hold; a
// request under way is then awaited as the screen always awaits it. Other
// pauses are as they are.
class SetValueWaitUntilTaken {
    PlayedSleep played_{&wait};

    static void wait(unsigned milliseconds)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        const SetValueRequest& sv = setValueRequest();
        if (milliseconds == SetValueWaitMs && sv.SvPortHandle.load().isOpen())
            eventually([&sv] {
                const std::uint8_t state = sv.pending();
                return state == SetValueRequest::None || (state & SetValueRequest::InService);
            });
    }
};
