/*
 * Runs one serial port's polling loop until the thread is told to stop. Each pass either polls the
 * next meter of its list in turn or serves a pending set-value request posted for this port; while
 * a request for another port is pending it only sleeps and looks again. A request is claimed with
 * take, served, then finished, and given back if its port changed in between.
 * SetValueServiceLongestMs bounds a request's service by one write transaction.
 */
#include "comm/CommSrvTh.h"

#include "comm/MeterPoll.h"
#include "comm/ModbusRequests.h"
#include "comm/ModbusTransport.h"
#include "platform/SerialPort.h"
#include "platform/Sleep.h"
#include "shared/SetValueRequest.h"

namespace {

constexpr std::uint16_t SetValueRegister = 31;
constexpr int SetValueReplyBufferSize = 20;

}  // namespace

unsigned SetValueServiceLongestMs(PortHandle port)
{
    // The bound uses the write's reply length, so it also covers a one-register read: 8 bytes
    // against 5 + 2 * 1 = 7.
    static_assert(WriteReplyLength > ReadReplyLength(1), "a write takes longer than a read");
    return SerialTransactLongestMs(port, ModbusRequestLength, WriteReplyLength);
}

void TCommSrvTh::execute()
{
    // With the port not open, every meter of the list is shown offline and the thread ends without
    // polling.
    if (!hComm.isOpen()) {
        markListOffline();
        return;
    }
    SetValueRequest& sv = setValueRequest();
    int next = 0;
    while (!terminated()) {
        const std::uint8_t state = sv.pending();
        if (state == SetValueRequest::None) {
            poll(*PollMeters[next]);
            // Round robin: with PollCount 3 the meters go 0, 1, 2, 0, …
            next = (next + 1) % PollCount;
        } else if (!(state & SetValueRequest::InService) && sv.SvPortHandle.load() == hComm && sv.take(state)) {
            // What was taken may be a newer request, posted for another port
            // since the port was read.
            if (sv.SvPortHandle.load() == hComm) {
                serveSetValue(state);
                sv.finish();
            } else {
                sv.giveBack(state);
            }
        } else {
            Sleep(RequestRecheckMs);
        }
    }
}

void TCommSrvTh::poll(MeterRecord& meter)
{
    // The meter is polled when the line is not lost or was reopened; otherwise its poll counts as
    // failed and the loop waits before the next reopen attempt.
    if (!SerialLineLost(hComm) || SerialReopen(hComm)) {
        PollMeterSerial(hComm, meter);
        return;
    }
    RecordPollFailure(meter);
    pause(ReopenPauseMs);
}

void TCommSrvTh::markListOffline()
{
    for (int i = 0; i < PollCount; ++i)
        PollMeters[i]->Online = 0;
}

void TCommSrvTh::serveSetValue(std::uint8_t kind)
{
    SetValueRequest& sv = setValueRequest();
    // 20 bytes hold either reply used here: 7 for the one-register read, 8 for the write's echo.
    std::uint8_t reply[SetValueReplyBufferSize];
    if (kind == SetValueRequest::Read) {
        const bool ok = ReadHoldingRegistersSerial(hComm, sv.SvMeterAddr, reply, SetValueRegister, 1);
        if (ok)
            sv.SvValue = RegisterAt(reply + 3);
        sv.SvSuccess = ok;
    } else if (kind == SetValueRequest::Write) {
        // A write leaves SvValue as posted and only reports whether the device echoed it.
        sv.SvSuccess = WriteSingleRegisterSerial(hComm, sv.SvMeterAddr, reply, SetValueRegister, sv.SvValue);
    }
}
