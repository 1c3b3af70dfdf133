/*
 * Opens a pseudo-terminal pair in raw mode. It can link the slave under a chosen name, so the code
 * under test opens it like a serial port, while the test reads and writes the master. holdOutput
 * and releaseOutput pause and resume the slave's output with tcflow. The destructor closes both
 * ends.
 */
#include "support/PtyPair.h"

#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

PtyPair::PtyPair()
{
    // The raw settings give no echo, no line editing and no translation, so bytes cross the pair
    // unchanged.
    termios raw{};
    ::cfmakeraw(&raw);
    char name[256];
    if (::openpty(&master_, &slave_, name, &raw, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    slavePath_ = name;
}

PtyPair::PtyPair(const std::string& link) : PtyPair()
{
    if (::symlink(slavePath_.c_str(), link.c_str()) != 0)
        throw std::runtime_error("cannot link " + link + " to " + slavePath_);
}

PtyPair::~PtyPair()
{
    ::close(master_);
    ::close(slave_);
}

std::string PtyPair::readMaster(std::size_t max, int timeoutMs) const
{
    using Clock = std::chrono::steady_clock;
    // One deadline covers the whole loop, so the total wait stays within timeoutMs. The loop stops
    // at max bytes, when the deadline passes, or when nothing arrives or a read fails. With max 8,
    // reads of 5 and then 3 bytes return all 8.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string bytes;
    while (bytes.size() < max) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd p{master_, POLLIN, 0};
        if (left <= 0 || ::poll(&p, 1, int(left)) <= 0)
            break;
        char chunk[256];
        // Each read asks for no more than is still needed to reach max.
        const ssize_t n = ::read(master_, chunk, std::min(sizeof chunk, max - bytes.size()));
        if (n <= 0)
            break;
        bytes.append(chunk, std::size_t(n));
    }
    return bytes;
}

void PtyPair::writeMaster(const std::string& bytes) const
{
    [[maybe_unused]] ssize_t n = ::write(master_, bytes.data(), bytes.size());
}

void PtyPair::holdOutput() const
{
    // TCOOFF suspends output on the slave until releaseOutput turns it back on.
    if (::tcflow(slave_, TCOOFF) != 0)
        throw std::runtime_error("cannot hold the flow of " + slavePath_);
}

void PtyPair::releaseOutput() const
{
    ::tcflow(slave_, TCOON);
}
