#include "station/core/SetValueExchange.h"

#include "comm/CommSrvTh.h"
#include "platform/Sleep.h"

namespace {

// Long enough for any transaction of a serial thread to end.
constexpr unsigned FreeWaitMs = 10000;
constexpr unsigned RecheckMs = 5;
// Beyond the transaction's own time-outs: the serving thread's wake-ups on
// a busy machine.
constexpr unsigned ServiceLeewayMs = 200;

bool eventuallyFree(const SetValueRequest& sv)
{
    for (unsigned waited = 0; sv.pending() != SetValueRequest::None; waited += RecheckMs) {
        if (waited >= FreeWaitMs)
            return false;
        Sleep(RecheckMs);
    }
    return true;
}

// Once the screen's wait is over. A request no thread has taken is
// withdrawn: sent later, it would change a device the operator was told
// nothing happened to. One that a thread serves is awaited to its end, so
// that the screen reports what the device answered. True when it was served.
bool servedWithin(SetValueRequest& sv, unsigned limitMs)
{
    for (unsigned waited = 0;; waited += RecheckMs) {
        if (sv.withdrawUntaken())
            return false;
        if (sv.pending() == SetValueRequest::None)
            return true;
        // A thread that never ends its service: left to it, abandoned.
        if (waited >= limitMs)
            return sv.withdraw();
        Sleep(RecheckMs);
    }
}

}  // namespace

PortHandle setValuePort(const DeviceTable& table, int slot)
{
    if (slot < 0 || slot >= table.MeterCount)
        return PortHandle();
    const MeterRecord& meter = table.MeterRecords[slot];
    // A thread with a port never opened ends at once, so none holds this.
    if (meter.CommMod != 0 || meter.CommSerial >= MaxComPorts)
        return PortHandle();
    return table.PortHandles[meter.CommSerial];
}

bool exchangeSetValue(SetValueRequest& sv, std::uint8_t kind, PortHandle port, std::int16_t value)
{
    // A request given up earlier may still be on the line; its thread would
    // overwrite this one's value and clear it unserved.
    if (!eventuallyFree(sv))
        return false;
    if (kind == SetValueRequest::Write)
        sv.SvValue = value;
    sv.SvPortHandle = port;
    // An earlier success must not count for this request.
    sv.SvSuccess = 0;
    sv.post(kind);
    Sleep(SetValueWaitMs);
    // Only a request seen served makes the thread's results visible here.
    return servedWithin(sv, SetValueServiceLongestMs(port) + ServiceLeewayMs) && sv.SvSuccess == 1;
}
