/*
 * The screen withdraws requests and the serving thread gives them back through compare-and-swap
 * loops on SvRequest, so a claim by take and a withdrawal can never both succeed on the same
 * state.
 */
#include "shared/SetValueRequest.h"

SetValueRequest& setValueRequest()
{
    static SetValueRequest block;
    return block;
}

bool SetValueRequest::withdraw()
{
    std::uint8_t state = pending();
    for (;;) {
        if (state == None)
            return true;
        // A request in service is only marked abandoned, since its thread alone clears it:
        // Write|InService, 0x42, becomes 0xC2; one nobody took goes straight to None.
        const std::uint8_t next = (state & InService) ? std::uint8_t(state | Abandoned) : std::uint8_t(None);
        if (SvRequest.compare_exchange_weak(state, next, std::memory_order_acq_rel))
            return false;
    }
}

bool SetValueRequest::withdrawUntaken()
{
    std::uint8_t state = pending();
    while (state != None && !(state & InService))
        if (SvRequest.compare_exchange_weak(state, None, std::memory_order_acq_rel))
            return true;
    return false;
}

void SetValueRequest::giveBack(std::uint8_t state)
{
    std::uint8_t taken = std::uint8_t(state | InService);
    // Abandoned meanwhile: nobody waits for it any more, so it is done with.
    if (!SvRequest.compare_exchange_strong(taken, state, std::memory_order_release))
        finish();
}
