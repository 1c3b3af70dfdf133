/*
 * Runs the devsim simulator as a child process and answers a test's questions by scanning the
 * lines that child has printed so far. The constructor blocks until the child's "ready <port>"
 * line appears and keeps that number. Requests, connections and GSM messages are parsed from lines
 * beginning "request ", "connect" and "message ". The waits poll those lines until enough of them
 * carry a prefix. A marker request written on a serial line or on a fresh TCP connection lets a
 * test wait until the simulator has caught up with everything it sent before.
 */
#include "support/Devsim.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include <stdexcept>

#include "platform/SerialPort.h"

namespace {

// Slave 247 reading input register 0, its CRC included; the simulator logs
// it as MarkerLine and, with no slave of that address, answers nothing.
constexpr unsigned char MarkerRequest[8] = {247, 4, 0, 0, 0, 1, 0x25, 0x5C};
const std::string MarkerLine = "request 247 4 0 1";

// rfind(prefix, 0) == 0 is a starts-with test that only tries position 0, so "request 247 4 0 1"
// counts for the prefix "request " and for MarkerLine.
std::size_t countStarting(const std::vector<ChildProcess::Line>& lines, const std::string& prefix)
{
    std::size_t count = 0;
    for (const auto& line : lines)
        count += line.text.rfind(prefix, 0) == 0;
    return count;
}

// The child's argv is DEVSIM_PATH, then the mode options, then the caller's options in their
// order: onTcp({"--address", "1,2"}) gives {DEVSIM_PATH, "--tcp", "0", "--address", "1,2"}.
std::vector<std::string> devsimArgs(std::vector<std::string> first, const std::vector<std::string>& extra)
{
    first.insert(first.begin(), DEVSIM_PATH);
    first.insert(first.end(), extra.begin(), extra.end());
    return first;
}

// The module's text with its escapes undone.
std::string unescaped(const std::string& line)
{
    std::string text;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // A backslash that ends the line has nothing to escape and is kept as it is.
        if (line[i] != '\\' || i + 1 == line.size()) {
            text += line[i];
            continue;
        }
        switch (line[++i]) {
        case 'r': text += '\r'; break;
        case 'n': text += '\n'; break;
        case 't': text += '\t'; break;
        case 'x':
            // The two characters after x are read as hex, so "\xB0" becomes the single byte 0xB0,
            // and i skips past them.
            text += char(std::stoi(line.substr(i + 1, 2), nullptr, 16));
            i += 2;
            break;
        // Any other escaped character stands for itself, so two backslashes give one.
        default: text += line[i];
        }
    }
    return text;
}

}  // namespace

Devsim::Devsim(const std::vector<std::string>& argv) : process_(argv)
{
    // An empty result means no ready line arrived, which is taken to mean the child failed to
    // start.
    const std::string ready = process_.waitForLineStarting("ready ");
    if (ready.empty())
        throw std::runtime_error("devsim did not start");
    // The number follows the 6 characters of "ready ", so "ready 40123" gives port_ 40123.
    port_ = std::atoi(ready.c_str() + 6);
}

std::unique_ptr<Devsim> Devsim::onPty(const std::string& link, const std::vector<std::string>& extraArgs)
{
    return std::unique_ptr<Devsim>(new Devsim(devsimArgs({"--pty", link}, extraArgs)));
}

std::unique_ptr<Devsim> Devsim::onTcp(const std::vector<std::string>& extraArgs)
{
    // Port "0" is passed to the simulator; the port it actually serves is read from its ready line
    // by the constructor.
    return std::unique_ptr<Devsim>(new Devsim(devsimArgs({"--tcp", "0"}, extraArgs)));
}

std::unique_ptr<Devsim> Devsim::gsmOnPty(const std::string& link, const std::vector<std::string>& extraArgs)
{
    return std::unique_ptr<Devsim>(new Devsim(devsimArgs({"--gsm", "--pty", link}, extraArgs)));
}

void Devsim::setFault(const std::string& mode)
{
    // The child answers with a line that starts with the same words. Waiting for that line means
    // requests the test sends afterwards already meet the new mode.
    process_.writeLine("fault " + mode);
    if (process_.waitForLineStarting("fault " + mode).empty())
        throw std::runtime_error("devsim did not take fault " + mode);
}

std::vector<DevsimRequest> Devsim::requests() const
{
    std::vector<DevsimRequest> result;
    for (const auto& line : process_.lines()) {
        if (line.text.rfind("request ", 0) != 0)
            continue;
        // The words after "request " are, in order, address, function, register and value:
        // "request 247 4 0 1" gives 247, 4, 0, 1. Words that are missing leave zeros, because r is
        // zero-initialised.
        std::istringstream words(line.text.substr(8));
        DevsimRequest r{};
        words >> r.address >> r.function >> r.reg >> r.value;
        r.at = line.at;
        result.push_back(r);
    }
    return result;
}

int Devsim::connections() const
{
    int count = 0;
    // Only lines that are exactly "connect" count, so longer lines that start with it do not.
    for (const auto& line : process_.lines())
        count += line.text == "connect";
    return count;
}

bool Devsim::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const
{
    return waitForLines("request ", count, timeout);
}

std::vector<GsmMessage> Devsim::messages() const
{
    const std::string prefix = "message ";
    constexpr std::size_t ArrivalLength = 23;  // "YYYY-MM-DD HH:MM:SS.mmm"
    std::vector<GsmMessage> result;
    // Each line is laid out as "message ", a 23-character arrival stamp, one separator character,
    // and then the escaped text.
    for (const auto& line : process_.lines())
        if (line.text.rfind(prefix, 0) == 0)
            result.push_back({line.text.substr(prefix.size(), ArrivalLength),
                              unescaped(line.text.substr(prefix.size() + ArrivalLength + 1))});
    return result;
}

bool Devsim::waitForMessages(std::size_t count, std::chrono::milliseconds timeout) const
{
    return waitForLines("message ", count, timeout);
}

bool Devsim::markLine(PortHandle port) const
{
    // Marker lines logged by earlier calls are counted first, so only a new marker line (before +
    // 1) ends the wait.
    const std::size_t before = countStarting(process_.lines(), MarkerLine);
    // If the write is short, the call returns false without waiting.
    return SerialWrite(port, MarkerRequest, sizeof MarkerRequest) == int(sizeof MarkerRequest)
        && waitForLines(MarkerLine, before + 1, std::chrono::seconds(10));
}

bool Devsim::markTcp() const
{
    const std::size_t before = countStarting(process_.lines(), MarkerLine);
    // The marker goes over a connection of its own, which is closed whether or not the marker was
    // logged.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(std::uint16_t(port_));
    const bool sent = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && ::write(fd, MarkerRequest, sizeof MarkerRequest) == ssize_t(sizeof MarkerRequest);
    // The wait happens only when the whole request was written.
    const bool logged = sent && waitForLines(MarkerLine, before + 1, std::chrono::seconds(10));
    ::close(fd);
    return logged;
}

bool Devsim::waitForLines(const std::string& prefix, std::size_t count, std::chrono::milliseconds timeout) const
{
    // The predicate is evaluated against the child's lines and holds once at least count lines
    // start with prefix.
    return process_.waitFor(
        [&](const std::vector<ChildProcess::Line>& lines) { return countStarting(lines, prefix) >= count; }, timeout);
}

// The result of mkdir is ignored, so an existing folder is fine. The path is absolute: with /work
// as the working directory, 3 gives "/work/Res/COM3".
std::string comLink(int comNumber)
{
    ::mkdir("Res", 0755);
    char cwd[4096];
    return std::string(::getcwd(cwd, sizeof cwd)) + "/Res/COM" + std::to_string(comNumber);
}
