/*
 * Tests the serial layer on pseudo-terminals reached through Res/COMn links in a working directory
 * of its own. ComPortPath takes a zero-based port index and picks the Res link of COM index + 1
 * when the link exists, even dangling, or /dev/ttyS with the index otherwise. OpenComPort sets a
 * rate from an eight-entry baud table and a raw line with eight data bits, no parity and two stop
 * bits, holds the port exclusively, releases the slot's old handle before reopening, and leaves
 * the slot invalid on any failure. The tests also cover CloseComPort on slots never opened, the
 * time-outs TransactionTimeouts derives, reads ended by total and interval time-outs, and a
 * StopFlag ending a blocked write.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>

#include "comm/ComPort.h"
#include "platform/SerialCustomBaud.h"
#include "platform/SerialPort.h"
#include "platform/Sleep.h"
#include "support/Devsim.h"
#include "support/Eventually.h"
#include "support/PtyPair.h"
#include "support/WatchedThread.h"
#include "support/WorkDir.h"

namespace {

using Clock = std::chrono::steady_clock;

// The system call of a thread that waits for a line to become ready.
bool waitsForTheLine(long call)
{
#ifdef SYS_poll
    // SYS_poll is not defined on every architecture, so it is compared only where present;
    // SYS_ppoll is the other call such a wait can be in.
    if (call == SYS_poll)
        return true;
#endif
    return call == SYS_ppoll;
}

}  // namespace

TEST(ComPortPath, ResLinkWhenPresentElseTtyS)
{
    WorkDir dir;
    // Index 0 maps to the COM1 link and index 39 to COM40.
    PtyPair com1(comLink(1));
    PtyPair com40(comLink(40));
    // A dangling link for COM3, as left by a removed adapter.
    ASSERT_EQ(::symlink("/nonexistent/ttyUSB7", comLink(3).c_str()), 0);

    EXPECT_EQ(ComPortPath(0), dir.file("Res/COM1"));
    EXPECT_EQ(ComPortPath(39), dir.file("Res/COM40"));
    EXPECT_EQ(ComPortPath(2), dir.file("Res/COM3")) << "an unplugged adapter is not replaced by another line";
    // Index 1 has no Res/COM2 link, so the device path keeps the index itself.
    EXPECT_EQ(ComPortPath(1), "/dev/ttyS1");
}

TEST(OpenComPort, EveryRateOfTheTable)
{
    WorkDir dir;
    PtyPair com1(comLink(1));
    // Baud indexes 0 to 7 in order; the same slot is reopened each time, which works only because
    // reopening releases the old handle.
    const unsigned expected[8] = {2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200};
    PortHandle slot;
    for (int index = 0; index < 8; ++index) {
        ASSERT_TRUE(OpenComPort(slot, 0, index)) << "baud index " << index;
        // CurrentBaud reads the rate back from the descriptor, so each rate was really applied.
        EXPECT_EQ(CurrentBaud(slot.fd()), expected[index]) << "baud index " << index;
    }
    CloseComPort(slot);
}

TEST(OpenComPort, RawEightDataBitsNoParityTwoStopBits)
{
    WorkDir dir;
    PtyPair com40(comLink(40));
    PortHandle slot;
    ASSERT_TRUE(OpenComPort(slot, 39, 2));
    termios line{};
    ASSERT_EQ(::tcgetattr(slot.fd(), &line), 0);
    EXPECT_EQ(line.c_cflag & CSIZE, tcflag_t(CS8));
    // CSTOPB set means two stop bits.
    EXPECT_TRUE(line.c_cflag & CSTOPB);
    EXPECT_FALSE(line.c_cflag & PARENB);
    // No line editing, echo or signal characters, no flow control, CR translation or eighth-bit
    // stripping, and no output processing.
    EXPECT_FALSE(line.c_lflag & (ICANON | ECHO | ISIG));
    EXPECT_FALSE(line.c_iflag & (IXON | IXOFF | ICRNL | ISTRIP));
    EXPECT_FALSE(line.c_oflag & OPOST);

    // Every byte value crosses unchanged both ways, XON/XOFF and CR/LF included.
    std::string all;
    // All 256 byte values, among them the XON/XOFF characters and CR and LF.
    for (int b = 0; b < 256; ++b)
        all.push_back(char(b));
    EXPECT_EQ(SerialWrite(slot, all.data(), 256), 256);
    EXPECT_EQ(com40.readMaster(256, 2000), all);
    com40.writeMaster(all);
    std::string back(256, '\0');
    // All 256 bytes were written before the read, so it returns them in one call.
    EXPECT_EQ(SerialRead(slot, back.data(), 256), 256);
    EXPECT_EQ(back, all);
    CloseComPort(slot);
}

TEST(OpenComPort, HeldPortIsRefusedToASecondSlot)
{
    WorkDir dir;
    PtyPair com2(comLink(2));
    PortHandle first, second;
    ASSERT_TRUE(OpenComPort(first, 1, 2));
    // The first slot's exclusive hold refuses the second, and the failed slot is marked invalid
    // rather than left never opened.
    EXPECT_FALSE(OpenComPort(second, 1, 2));
    EXPECT_TRUE(second.isInvalid());

    CloseComPort(first);
    // Closing marks the slot invalid.
    EXPECT_TRUE(first.isInvalid());
    EXPECT_TRUE(OpenComPort(second, 1, 2)) << "closing frees the port";
    CloseComPort(second);
}

TEST(OpenComPort, ReopeningASlotClosesItsOldHandleFirst)
{
    WorkDir dir;
    PtyPair com1(comLink(1));
    PortHandle slot;
    ASSERT_TRUE(OpenComPort(slot, 0, 2));
    const int oldFd = slot.fd();
    ASSERT_TRUE(OpenComPort(slot, 0, 4)) << "the slot's own old handle must not hold the port";

    // The new open may reuse the old descriptor number; otherwise F_GETFD must fail, as it does on
    // a closed descriptor.
    const bool oldClosed = oldFd == slot.fd() || ::fcntl(oldFd, F_GETFD) == -1;
    EXPECT_TRUE(oldClosed) << "old descriptor still open";
    PortHandle other;
    // A third open is refused, so the new handle holds the port exclusively.
    EXPECT_FALSE(OpenComPort(other, 0, 2)) << "the new handle holds the port";
    CloseComPort(slot);
}

TEST(OpenComPort, FailuresLeaveTheSlotInvalid)
{
    WorkDir dir;
    PtyPair com1(comLink(1));
    ASSERT_EQ(::symlink("/nonexistent/ttyUSB0", comLink(2).c_str()), 0);
    struct Case {
        int port, baud;
        const char* what;
    };
    // Index 1 points at COM2's dangling link; the table has indexes 0 to 7, so 8 and −1 are
    // outside it.
    const Case cases[] = {
        {1, 2, "link to a missing device"},
        {0, 8, "baud index past the table"},
        {0, -1, "negative baud index"},
    };
    for (const Case& c : cases) {
        PortHandle slot;
        EXPECT_FALSE(OpenComPort(slot, c.port, c.baud)) << c.what;
        EXPECT_TRUE(slot.isInvalid()) << c.what;
    }

    PortHandle held;
    ASSERT_TRUE(OpenComPort(held, 0, 2));
    // A reopen with baud index 9 fails, and the slot ends invalid; the open below shows the old
    // handle was released anyway.
    EXPECT_FALSE(OpenComPort(held, 0, 9));
    EXPECT_TRUE(held.isInvalid());
    PortHandle again;
    EXPECT_TRUE(OpenComPort(again, 0, 2)) << "a failed reopen still released the old handle";
    CloseComPort(again);
}

TEST(CloseComPort, LeavesNeverOpenedAndInvalidSlotsAlone)
{
    PortHandle never;
    CloseComPort(never);
    EXPECT_TRUE(never.neverOpened());
    // PortHandle::invalid() is a state apart from a default, never-opened handle.
    PortHandle invalid = PortHandle::invalid();
    CloseComPort(invalid);
    EXPECT_TRUE(invalid.isInvalid());
    // Descriptor 0 must still be open after closing both handles.
    EXPECT_NE(::fcntl(0, F_GETFD), -1) << "descriptor 0 was closed";
}

TEST(TransactionTimeouts, ReadLastsAtLeastTheFramesTimeOnTheWire)
{
    struct Case {
        unsigned baud;
        int channels;
        unsigned readMs;  // for the whole reply
    };
    // A request of 8 bytes, a reply of 5 + 2 per channel, 11 bits a byte:
    // from 80 + 3n ms, the wire time + 80 ms where that is longer.
    const Case cases[] = {
        {2400, 8, 213}, {2400, 48, 580}, {4800, 8, 147}, {4800, 48, 383}, {9600, 8, 143}, {9600, 48, 383},
    };
    for (const Case& c : cases) {
        // With 8 channels the reply is 5 + 16 = 21 bytes; at 2400 baud the 8-byte request and the
        // reply take 29 × 11 = 319 bits, about 132.9 ms, + 80 gives 213, more than 80 + 3 × 21 =
        // 143; at 9600 the wire time is about 33.2 ms, so 143 wins.
        const int reply = 5 + 2 * c.channels;
        const SerialTimeouts t = TransactionTimeouts(c.baud, 8, reply);
        EXPECT_EQ(t.ReadTotalTimeoutConstant + t.ReadTotalTimeoutMultiplier * unsigned(reply), c.readMs)
            << c.baud << " baud, " << c.channels << " channels";
        // The gap allowed between bytes is 100 whatever the rate.
        EXPECT_EQ(t.ReadIntervalTimeout, 100u);
        // Writes get 80 plus 20 per byte, 240 for 8 bytes.
        EXPECT_EQ(t.WriteTotalTimeoutConstant + t.WriteTotalTimeoutMultiplier * 8, 80u + 20 * 8);
    }
}

TEST(SerialRead, TotalTimeOutEndsAReadWithWhatArrived)
{
    WorkDir dir;
    PtyPair com1(comLink(1));
    PortHandle slot;
    ASSERT_TRUE(OpenComPort(slot, 0, 2));
    std::uint8_t reply[7];

    const auto start = Clock::now();
    // With nothing on the line the read returns 0 bytes once the total time-out for 7 bytes runs
    // out; at baud index 2 that is 80 + 3 × 7 = 101, checked with 5 ms of slack.
    EXPECT_EQ(SerialRead(slot, reply, 7), 0);
    const auto elapsed = Clock::now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(80 + 3 * 7 - 5));
    EXPECT_LT(elapsed, std::chrono::seconds(3));

    com1.writeMaster("abc");
    // A total time-out ends the read with the 3 bytes that did arrive, not the 7 asked for.
    EXPECT_EQ(SerialRead(slot, reply, 7), 3);
    CloseComPort(slot);
}

TEST(SerialRead, IntervalTimeOutEndsAReadAfterAGap)
{
    WorkDir dir;
    PtyPair com1(comLink(1));
    PortHandle slot;
    ASSERT_TRUE(OpenComPort(slot, 0, 2));
    // A total time-out far beyond the gap, so that only the gap ends a read early.
    SerialSetTimeouts(slot, {.ReadIntervalTimeout = 100, .ReadTotalTimeoutConstant = 20000});
    std::uint8_t reply[100];

    com1.writeMaster("abc");
    const auto start = Clock::now();
    EXPECT_EQ(SerialRead(slot, reply, 100), 3);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
    com1.writeMaster("def");
    // The first read ended at the gap after "abc", so "def" is left for the next.
    EXPECT_EQ(SerialRead(slot, reply, 100), 3) << "bytes after the gap are the next read's";
    CloseComPort(slot);
}

// A thread's stop ends its write on a line that takes nothing, long before
// the write's time-out, whichever write it is: raised once the writer waits
// for the line, not only before.
TEST(SerialWrite, StopOfTheThreadEndsAWriteTheLineDoesNotTake)
{
    using Write = int (*)(PortHandle, const void*, int);
    // Both write functions must give way to the stop.
    for (const Write write : {&SerialWrite, &SerialWriteOut}) {
        WorkDir dir;
        PtyPair com1(comLink(1));
        // The held output lets the line take no bytes, so the write blocks.
        com1.holdOutput();
        PortHandle slot;
        ASSERT_TRUE(OpenComPort(slot, 0, 2));
        // A write time-out far beyond the waits below, so only the stop can end the write in time.
        SerialSetTimeouts(slot, {.WriteTotalTimeoutConstant = 600000});
        StopFlag stop;
        std::atomic<int> written = -1;
        {
            const WatchedThread writer([&] {
                // The flag is bound to the writer's own thread, so raising it reaches this write.
                stop.makeCurrent();
                written = write(slot, "text", 4);
            });
            // The stop is raised only once the writer sits in a poll call, checked every 1 ms for
            // up to 10 s, so the test covers a write already waiting.
            EXPECT_TRUE(eventually([&] { return waitsForTheLine(writer.waitingIn()); }, std::chrono::seconds(10),
                                   std::chrono::milliseconds(1)));
            stop.raise();
            EXPECT_TRUE(eventually([&] { return writer.done(); }));
            // A writer deaf to the stop ends once the line takes its bytes.
            com1.releaseOutput();
        }
        // A write ended by the stop reports 0 bytes written.
        EXPECT_EQ(written, 0);
        CloseComPort(slot);
    }
}
