#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "comm/ComPort.h"
#include "comm/CommControl.h"
#include "comm/CommSrvTh.h"
#include "comm/ModbusCrc.h"
#include "platform/ClientSocket.h"
#include "shared/SetValueRequest.h"
#include "station/core/SetValueExchange.h"
#include "support/Devsim.h"
#include "support/Eventually.h"
#include "support/PlayedSleep.h"
#include "support/PtyPair.h"
#include "support/SetValueWait.h"
#include "support/WorkDir.h"

namespace {

// A one-channel device at address 1 behind Res/COM1, played by the test: it
// answers every poll at once but lets the first two tries of a write of
// LateValue go unanswered, so that the write is still on the line when the
// screen's wait ends.
class LateWriteDevice {
public:
    static constexpr int LateValue = 111;

    LateWriteDevice() : responder_([this] { serve(); }) {}
    ~LateWriteDevice()
    {
        stop_ = true;
        responder_.join();
    }

    std::vector<int> writes() const
    {
        std::lock_guard lock(mutex_);
        return writes_;
    }
    bool polled() const { return polled_; }

private:
    void serve()
    {
        std::string pending;
        int lateTriesLeft = 2;
        while (!stop_) {
            pending += pty_.readMaster(64, 50);
            for (; pending.size() >= 8; pending.erase(0, 8)) {
                const auto* frame = reinterpret_cast<const std::uint8_t*>(pending.data());
                if (frame[1] == 4) {
                    polled_ = true;
                    answer({frame[0], 4, 2, 0, 7});
                } else if (frame[1] == 6) {
                    const int value = frame[4] << 8 | frame[5];
                    {
                        std::lock_guard lock(mutex_);
                        writes_.push_back(value);
                    }
                    if (value == LateValue && lateTriesLeft-- > 0)
                        continue;
                    answer(std::vector<std::uint8_t>(frame, frame + 6));
                }
            }
        }
    }

    void answer(std::vector<std::uint8_t> reply)
    {
        reply.resize(reply.size() + 2);
        AppendModbusCrc(reply.data(), std::uint16_t(reply.size() - 2));
        pty_.writeMaster(std::string(reply.begin(), reply.end()));
    }

    PtyPair pty_{comLink(1)};
    std::atomic<bool> stop_{false};
    std::atomic<bool> polled_{false};
    mutable std::mutex mutex_;
    std::vector<int> writes_;
    std::thread responder_;
};

// A write still on the line when the wait ends is reported as the device
// answered it, and leaves the block free for the next one.
TEST(SetValueExchange, WriteStillOnTheLineIsReportedAsTheDeviceAnsweredIt)
{
    const SetValueWaitUntilTaken screenWait;
    WorkDir dir;
    LateWriteDevice device;
    auto table = std::make_unique<DeviceTable>();
    MeterRecord& meter = table->MeterRecords[table->MeterCount++];
    meter.MeterAddr = 1;
    meter.ChannelNum = 1;
    ClientSocket socket;
    CommControl control(socket, {});
    control.BuildPollLists(*table);
    control.StartCommThreads(*table);
    ASSERT_TRUE(eventually([&] { return device.polled(); }));

    SetValueRequest& sv = setValueRequest();
    sv.SvMeterAddr = 1;
    const PortHandle port = table->PortHandles[0];
    const bool lateWritten = exchangeSetValue(sv, SetValueRequest::Write, port, LateWriteDevice::LateValue);
    EXPECT_EQ(sv.pending(), SetValueRequest::None) << "awaited to its end";
    const bool nextWritten = exchangeSetValue(sv, SetValueRequest::Write, port, 222);
    control.StopCommThreads();
    CloseComPort(table->PortHandles[0]);

    const int late = LateWriteDevice::LateValue;
    EXPECT_EQ(device.writes(), (std::vector<int>{late, late, late, 222})) << "answered at the third try";
    EXPECT_TRUE(lateWritten);
    EXPECT_TRUE(nextWritten);
}

// The port's thread comes only once the screen's wait is over: a request
// that no thread took by then is withdrawn and failed at that moment, and is
// never sent. Should the exchange wait on past its second, the thread starts
// right then and is let serve what it finds.
TEST(SetValueExchange, RequestNoThreadTookIsNeverSentLater)
{
    WorkDir dir;
    auto sim = Devsim::onPty(comLink(1));
    PortHandle port;
    ASSERT_TRUE(OpenComPort(port, 0, 7));
    MeterRecord meter;
    meter.MeterAddr = 1;
    meter.ChannelNum = 1;
    MeterRecord* const list[] = {&meter};
    {
        TCommSrvTh thread;
        thread.PollCount = 1;
        thread.PollMeters = list;
        thread.hComm = port;
        SetValueRequest& sv = setValueRequest();
        bool waitOver = false;
        bool threadStarted = false;
        const auto startThread = [&] {
            if (!threadStarted)
                thread.resume();
            threadStarted = true;
        };
        {
            const PlayedSleep screen([&](unsigned milliseconds) {
                if (milliseconds == SetValueWaitMs) {
                    waitOver = true;
                } else if (waitOver) {
                    startThread();
                    EXPECT_TRUE(eventually([&] { return sv.pending() == SetValueRequest::None; }));
                }
            });
            sv.SvMeterAddr = 1;
            EXPECT_FALSE(exchangeSetValue(sv, SetValueRequest::Write, port, 5)) << "failed at the wait's end";
        }
        EXPECT_TRUE(waitOver);
        EXPECT_EQ(sv.pending(), SetValueRequest::None);
        startThread();
        EXPECT_TRUE(sim->waitForRequests(2));
    }
    CloseComPort(port);

    for (const DevsimRequest& r : sim->requests())
        EXPECT_EQ(r.function, 4) << "only polls";
}

}  // namespace
