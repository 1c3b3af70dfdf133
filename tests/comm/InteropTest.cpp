#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "comm/ComPort.h"
#include "comm/CommControl.h"
#include "comm/MeterPoll.h"
#include "comm/ModbusRequests.h"
#include "platform/ClientSocket.h"
#include "support/ChildProcess.h"
#include "support/Devsim.h"
#include "support/Eventually.h"
#include "support/WorkDir.h"

// Against a Modbus slave written elsewhere (pymodbus, RTU framing), serving
// slave 5 with holding register r = 1000 + r and input register r = 2000 + r.

namespace {

using namespace std::chrono_literals;

const std::string slaveScript = TEST_SOURCE_DIR "/comm/pymodbus_slave.py";

// pymodbus takes its time to come up; each try of a poll takes a while too.
constexpr auto SlaveWait = 15s;
constexpr auto SlavePause = 50ms;

// Slave 5 with three channels from register 4; style 1 reads holding registers and 0 input
// registers, as the 1000 and 2000 bases in the checks show.
MeterRecord pymodbusDevice(std::uint8_t style)
{
    MeterRecord meter;
    meter.MeterAddr = 5;
    meter.ChannelNum = 3;
    meter.CommStyle = style;
    meter.CommStartReg = 4;
    return meter;
}

// Channels 0 and 2 come from registers 4 and 6, so holding registers give 1004 and 1006.
void expectRegisters(const MeterRecord& meter, float base)
{
    EXPECT_EQ(meter.ChannelValues[0], base + 4);
    EXPECT_EQ(meter.ChannelValues[2], base + 6);
}

}  // namespace

TEST(Interop, PymodbusOverASerialLine)
{
    WorkDir dir;
    ChildProcess socat(
        {"/usr/bin/socat", "pty,raw,echo=0,link=" + dir.file("station"), "pty,raw,echo=0,link=" + dir.file("slave")});
    struct stat info;
    // Waits until socat has made both links before anything opens them.
    ASSERT_TRUE(eventually([&] { return ::stat("station", &info) == 0 && ::stat("slave", &info) == 0; }, SlaveWait,
                           SlavePause));
    // The station opens its line through this link, so it must exist before OpenComPort.
    ASSERT_EQ(::symlink(dir.file("station").c_str(), comLink(1).c_str()), 0);
    ChildProcess slave({"/usr/bin/python3", slaveScript, "serial", dir.file("slave")});
    PortHandle port;
    ASSERT_TRUE(OpenComPort(port, 0, 2));

    // The slave may still be opening its end: poll until it answers.
    MeterRecord holding = pymodbusDevice(1);
    ASSERT_TRUE(eventually(
        [&] {
            PollMeterSerial(port, holding);
            return holding.Online == 1;
        },
        SlaveWait, SlavePause));
    expectRegisters(holding, 1000);
    MeterRecord input = pymodbusDevice(0);
    PollMeterSerial(port, input);
    EXPECT_EQ(input.Online, 1);
    expectRegisters(input, 2000);

    std::uint8_t reply[20];
    // Writes -7 to register 31, then reads it back; the register starts at reply + 3, after
    // address, function and byte count.
    ASSERT_TRUE(WriteSingleRegisterSerial(port, 5, reply, 31, -7));
    ASSERT_TRUE(ReadHoldingRegistersSerial(port, 5, reply, 31, 1));
    EXPECT_EQ(RegisterAt(reply + 3), -7);
    CloseComPort(port);
}

TEST(Interop, PymodbusOverTcp)
{
    ChildProcess slave({"/usr/bin/python3", slaveScript, "tcp"});
    const std::string ready = slave.waitForLineStarting("ready ", SlaveWait);
    ASSERT_FALSE(ready.empty()) << "the slave listens";
    ClientSocket socket;
    CommControl control(socket, nullptr);
    socket.setAddress("127.0.0.1");
    // The port number follows the six characters of "ready ".
    socket.setPort(std::stoi(ready.substr(6)));
    ASSERT_NO_THROW(socket.open());

    MeterRecord holding = pymodbusDevice(1);
    PollMeterTcp(socket, holding);
    EXPECT_EQ(holding.Online, 1);
    expectRegisters(holding, 1000);
    MeterRecord input = pymodbusDevice(0);
    PollMeterTcp(socket, input);
    EXPECT_EQ(input.Online, 1);
    expectRegisters(input, 2000);
}
