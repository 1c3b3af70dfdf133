/*
 * Drives CommControl against simulated instruments, Devsim processes on pseudo-terminal links or
 * TCP ports. PollingThreads stands in for the main window: it fills a DeviceTable with
 * MeterRecords, builds the poll lists, then starts one thread per serial port that has devices and
 * one thread for all Ethernet devices. Status texts arrive from the polling threads through a
 * callback that stores them under a mutex. The process-wide setValueRequest is reset before and
 * after each test, since every thread sees it. Tests cover list building, port order, failures
 * taking devices offline, set values served only by their port's thread, and stopping, restarting
 * and recovering polling.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>

#include "comm/ComPort.h"
#include "comm/CommControl.h"
#include "platform/ClientSocket.h"
#include "platform/SerialCustomBaud.h"
#include "platform/SerialPort.h"
#include "shared/SetValueRequest.h"
#include "support/Devsim.h"
#include "support/Eventually.h"
#include "support/HeldPort.h"
#include "support/WorkDir.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The slave address of each logged request, in order.
std::vector<int> addresses(const std::vector<DevsimRequest>& requests)
{
    std::vector<int> result;
    for (const auto& r : requests)
        result.push_back(r.address);
    return result;
}

// The polls among the requests, without set-value reads and writes.
std::vector<DevsimRequest> polls(const std::vector<DevsimRequest>& requests)
{
    std::vector<DevsimRequest> result;
    for (const auto& r : requests)
        if (r.function == 4)
            result.push_back(r);
    return result;
}

// True when the addresses run through cycle again and again from its start.
bool inTurn(const std::vector<int>& seen, const std::vector<int>& cycle)
{
    // An empty sequence passes; cycle must not be empty, since i is taken modulo its size.
    for (std::size_t i = 0; i < seen.size(); ++i)
        if (seen[i] != cycle[i % cycle.size()])
            return false;
    return true;
}

// What the main window holds for the device communication, in a working
// directory of its own where Res/COMn leads to the simulated instruments.
class PollingThreads : public testing::Test {
protected:
    // The set-value request is global, so a previous test's leftovers are cleared first.
    PollingThreads() { resetSetValue(); }
    ~PollingThreads() override
    {
        // Threads stop before the handles close, so no thread is still using a port as it is
        // closed.
        control.StopCommThreads();
        for (PortHandle& handle : table.PortHandles)
            CloseComPort(handle);
        resetSetValue();
    }

    static void resetSetValue()
    {
        SetValueRequest& sv = setValueRequest();
        sv.finish();
        sv.SvPortHandle = PortHandle();
        sv.SvMeterAddr = 0;
        sv.SvValue = 0;
        sv.SvSuccess = 0;
    }

    MeterRecord& addDevice(std::uint8_t address, int comNumber, std::uint16_t startReg = 0)
    {
        // Each call takes the next slot, so slot order is call order; every device has 2 channels.
        MeterRecord& meter = table.MeterRecords[table.MeterCount++];
        meter.MeterAddr = address;
        meter.ChannelNum = 2;
        // CommSerial is zero-based: COM3 is stored as 2.
        meter.CommSerial = std::uint8_t(comNumber - 1);
        meter.CommStartReg = startReg;
        return meter;
    }

    MeterRecord& addEthernetDevice(std::uint8_t address, int port)
    {
        // An Ethernet device still carries a serial index, 0 here, which must not make COM1 a list
        // of its own.
        MeterRecord& meter = addDevice(address, 1);
        meter.CommMod = 1;
        std::strcpy(meter.IPAddr, "127.0.0.1");
        meter.IPPort = port;
        return meter;
    }

    void start()
    {
        // The lists must be built before the threads that walk them are started.
        control.BuildPollLists(table);
        control.StartCommThreads(table);
    }

    std::vector<QString> statusTexts()
    {
        std::lock_guard lock(statusMutex);
        return status;
    }

    void postSetValue(std::uint8_t kind, PortHandle port, std::uint8_t address, std::int16_t value = 0)
    {
        SetValueRequest& sv = setValueRequest();
        sv.SvPortHandle = port;
        sv.SvMeterAddr = address;
        sv.SvValue = value;
        sv.SvSuccess = 0;
        sv.post(kind);
    }

    bool served()
    {
        // The request is back to None within 5 s once a thread has served it.
        return eventually([] { return setValueRequest().pending() == SetValueRequest::None; }, 5s);
    }

    WorkDir dir;
    // Closed only after the destructor body has stopped the threads.
    HeldPort unreachable;  // nobody listens there; held until the threads have stopped
    DeviceTable table;
    ClientSocket socket;
    std::mutex statusMutex;
    std::vector<QString> status;
    // Called from polling threads, hence the lock; statusTexts copies under the same lock.
    CommControl control{socket, [this](const QString& text) {
                            std::lock_guard lock(statusMutex);
                            status.push_back(text);
                        }};
};

}  // namespace

TEST_F(PollingThreads, PollListsInSlotOrderEthernetByModeAlone)
{
    // COM3 devices land in list 2 and COM7's in list 6, in slot order.
    addDevice(1, 3);
    addEthernetDevice(2, 6000);  // CommSerial 0: COM1 stays out of it
    addDevice(3, 7);
    addDevice(4, 3);
    // Mode 2, like 1, puts the device in the Ethernet list.
    addEthernetDevice(5, 6001).CommMod = 2;  // any mode but 0 is Ethernet
    addDevice(6, 41);                        // a damaged port index is no list of its own
    control.BuildPollLists(table);

    EXPECT_EQ(table.PortPollLists[0].PollCount, 0);
    ASSERT_EQ(table.PortPollLists[2].PollCount, 2);
    EXPECT_EQ(table.PortPollLists[2].PollMeters[0], &table.MeterRecords[0]);
    EXPECT_EQ(table.PortPollLists[2].PollMeters[1], &table.MeterRecords[3]);
    ASSERT_EQ(table.PortPollLists[6].PollCount, 1);
    EXPECT_EQ(table.PortPollLists[6].PollMeters[0], &table.MeterRecords[2]);
    ASSERT_EQ(table.EthPollList.PollCount, 2);
    EXPECT_EQ(table.EthPollList.PollMeters[0], &table.MeterRecords[1]);
    EXPECT_EQ(table.EthPollList.PollMeters[1], &table.MeterRecords[4]);

    // Rebuilding with no devices empties every list a previous build filled.
    table.MeterCount = 0;
    control.BuildPollLists(table);
    for (const PortPollList& list : table.PortPollLists)
        EXPECT_EQ(list.PollCount, 0);
    EXPECT_EQ(table.EthPollList.PollCount, 0);
}

TEST_F(PollingThreads, NothingStartsWithoutDevicesAndOnlyEthernetOpensNoPort)
{
    // With no devices nothing starts.
    start();
    EXPECT_TRUE(control.CommThreads.empty());
    EXPECT_FALSE(control.IPCommThread);

    // Only an Ethernet device: the Ethernet thread starts and no serial port is opened.
    addEthernetDevice(1, unreachable.port());
    start();
    EXPECT_TRUE(control.CommThreads.empty());
    EXPECT_TRUE(control.IPCommThread);
    for (const PortHandle& handle : table.PortHandles)
        EXPECT_TRUE(handle.neverOpened());
}

TEST_F(PollingThreads, TwoPortsPolledSideBySideEachInSlotOrder)
{
    // COM1's simulator answers addresses 1 to 3 and COM3's 5 and 6; the slots below interleave the
    // two ports.
    auto com1 = Devsim::onPty(comLink(1), {"--address", "1,2,3"});
    auto com3 = Devsim::onPty(comLink(3), {"--address", "5,6"});
    addDevice(1, 1);
    addDevice(5, 3, 20);
    addDevice(2, 1);
    addDevice(6, 3, 20);
    addDevice(3, 1);
    start();
    ASSERT_EQ(control.CommThreads.size(), 2u);

    ASSERT_TRUE(com1->waitForRequests(6));
    ASSERT_TRUE(com3->waitForRequests(4));
    control.StopCommThreads();

    EXPECT_TRUE(inTurn(addresses(com1->requests()), {1, 2, 3}));
    EXPECT_TRUE(inTurn(addresses(com3->requests()), {5, 6}));
    // COM3's first poll comes before COM1's third, which one thread walking both ports in turn
    // could not give.
    EXPECT_LT(com3->requests()[0].at, com1->requests()[2].at) << "the ports are polled at the same time";
    // The simulator's registers hold 100 × address + register: slot 1 is address 5 from register
    // 20, giving 520.
    const float expected[] = {100, 520, 200, 620, 300};
    for (int slot = 0; slot < 5; ++slot) {
        EXPECT_EQ(table.MeterRecords[slot].Online, 1) << "slot " << slot;
        EXPECT_EQ(table.MeterRecords[slot].ChannelValues[0], expected[slot]) << "slot " << slot;
    }
}

// Slot order puts COM7 first; the ports open in port order all the same,
// COM3's before COM7's (so COM3 has the lower descriptor). COM3's one device
// is polled again and again.
TEST_F(PollingThreads, PortsOpenInPortOrderAndALoneDeviceIsPolledBackToBack)
{
    auto com3 = Devsim::onPty(comLink(3), {"--address", "5"});
    auto com7 = Devsim::onPty(comLink(7), {"--address", "1,2"});
    addDevice(1, 7);
    addDevice(5, 3);
    addDevice(2, 7);
    start();

    ASSERT_EQ(control.CommThreads.size(), 2u);
    // Threads are ordered by port, COM3 first, though COM7's device comes first in the slots.
    EXPECT_EQ(control.CommThreads[0]->hComm, table.PortHandles[2]);
    EXPECT_EQ(control.CommThreads[1]->hComm, table.PortHandles[6]);
    ASSERT_TRUE(table.PortHandles[2].isOpen());
    ASSERT_TRUE(table.PortHandles[6].isOpen());
    // The lowest free descriptor is taken, so COM3 opening first gives it the lower one.
    EXPECT_LT(table.PortHandles[2].fd(), table.PortHandles[6].fd());

    ASSERT_TRUE(com3->waitForRequests(3));
    control.StopCommThreads();
    // COM3's only device is polled request after request.
    for (const DevsimRequest& request : com3->requests())
        EXPECT_EQ(request.address, 5);
    EXPECT_TRUE(inTurn(addresses(com7->requests()), {1, 2}));
}

TEST_F(PollingThreads, PortThatDoesNotOpenTakesOnlyItsOwnDevicesOffline)
{
    auto com1 = Devsim::onPty(comLink(1));
    // COM2 leads to a missing device; its two devices are marked online so that going offline
    // shows.
    ASSERT_EQ(::symlink("/nonexistent/ttyUSB1", comLink(2).c_str()), 0);
    MeterRecord& lost = addDevice(7, 2);
    MeterRecord& lostToo = addDevice(8, 2);
    MeterRecord& polled = addDevice(1, 1);
    lost.Online = 1;
    lostToo.Online = 1;
    start();

    // COM2's thread is started all the same and ends once the open fails.
    ASSERT_EQ(control.CommThreads.size(), 2u);
    EXPECT_TRUE(table.PortHandles[1].isInvalid());
    EXPECT_TRUE(eventually([&] { return control.CommThreads[1]->finished(); }));
    EXPECT_EQ(lost.Online, 0);
    EXPECT_EQ(lostToo.Online, 0);
    EXPECT_TRUE(com1->waitForRequests(2));
    EXPECT_TRUE(eventually([&] { return polled.Online == 1; }));
    // COM1's thread keeps polling.
    EXPECT_FALSE(control.CommThreads[0]->finished());
}

TEST_F(PollingThreads, SetValueServedByItsPortWhileTheOtherPortWaits)
{
    auto com1 = Devsim::onPty(comLink(1), {"--address", "1,2"});
    auto com3 = Devsim::onPty(comLink(3), {"--address", "5,6"});
    addDevice(1, 1);
    addDevice(2, 1);
    addDevice(5, 3);
    addDevice(6, 3);
    start();
    ASSERT_TRUE(com1->waitForRequests(2));
    ASSERT_TRUE(com3->waitForRequests(1));
    SetValueRequest& sv = setValueRequest();

    // A read of slave 6 on COM3's handle, which only COM3's thread holds.
    postSetValue(SetValueRequest::Read, table.PortHandles[2], 6);
    // The fault change serves as a marker: the request count taken after it covers every request
    // sent before.
    com1->setFault("none");  // answered after every request it logged before
    const std::size_t com1AtPost = com1->requests().size();
    ASSERT_TRUE(served());
    // COM1's thread may finish the one poll it was in, then waits until the request is served.
    EXPECT_LE(com1->requests().size(), com1AtPost + 1) << "COM1 finished the poll it was in, then waited";
    EXPECT_EQ(sv.SvSuccess, 1);
    // Register 31 of slave 6 holds 631.
    EXPECT_EQ(sv.SvValue, 631);  // register 31 of slave 6

    // −42 goes on the wire as 65536 − 42 = 65494.
    postSetValue(SetValueRequest::Write, table.PortHandles[2], 6, -42);
    ASSERT_TRUE(served());
    EXPECT_EQ(sv.SvSuccess, 1);
    postSetValue(SetValueRequest::Read, table.PortHandles[2], 6);
    ASSERT_TRUE(served());
    EXPECT_EQ(sv.SvValue, -42);

    const std::size_t com3Seen = com3->requests().size();
    ASSERT_TRUE(com1->waitForRequests(com1->requests().size() + 3));
    ASSERT_TRUE(com3->waitForRequests(com3Seen + 3));
    control.StopCommThreads();

    const auto com3Requests = com3->requests();
    std::vector<std::string> served;
    for (const auto& r : com3Requests)
        if (r.function != 4)
            served.push_back(std::to_string(r.address) + " " + std::to_string(r.function) + " " + std::to_string(r.reg)
                             + " " + std::to_string(r.value));
    // On COM3: a read, the write, and the read back, each of register 31 of slave 6.
    EXPECT_EQ(served, (std::vector<std::string>{"6 3 31 1", "6 6 31 65494", "6 3 31 1"}));
    for (const auto& r : com1->requests())
        EXPECT_EQ(r.function, 4) << "COM1's thread served nothing";
    // Polling went on with the device that was next, on both ports.
    EXPECT_TRUE(inTurn(addresses(com1->requests()), {1, 2}));
    EXPECT_TRUE(inTurn(addresses(polls(com3Requests)), {5, 6}));
}

TEST_F(PollingThreads, RequestThatNoThreadHoldsPausesEveryPortUntilWithdrawn)
{
    auto com1 = Devsim::onPty(comLink(1), {"--address", "1,2"});
    auto com2 = Devsim::onPty(comLink(2), {"--address", "3"});
    addDevice(1, 1);
    addDevice(3, 2);
    addDevice(2, 1);
    start();
    ASSERT_TRUE(com1->waitForRequests(2));
    ASSERT_TRUE(com2->waitForRequests(1));

    // No thread holds an invalid handle, so no one serves the request and every port pauses.
    postSetValue(SetValueRequest::Read, PortHandle::invalid(), 9);
    for (Devsim* simulator : {com1.get(), com2.get()})
        simulator->setFault("none");  // answered after every request it logged before
    const std::size_t seen1 = com1->requests().size(), seen2 = com2->requests().size();
    // Each thread may end the poll it is in; the window has room for three
    // polls per port.
    EXPECT_TRUE(
        holdsFor([&] { return com1->requests().size() <= seen1 + 1 && com2->requests().size() <= seen2 + 1; }, 1000ms));
    EXPECT_EQ(setValueRequest().pending(), SetValueRequest::Read) << "nobody served it";

    const std::size_t paused1 = com1->requests().size(), paused2 = com2->requests().size();
    // Withdrawing the request lets both ports poll again.
    setValueRequest().withdraw();  // the GUI gives up after its wait
    EXPECT_TRUE(com1->waitForRequests(paused1 + 2));
    EXPECT_TRUE(com2->waitForRequests(paused2 + 1));
    control.StopCommThreads();
    EXPECT_TRUE(inTurn(addresses(com1->requests()), {1, 2}));
    // An unserved request reports no success.
    EXPECT_EQ(setValueRequest().SvSuccess, 0);
}

// Replies of the right length and with a good CRC whose byte count is not
// twice the registers asked for: never values, failed polls all the same.
TEST_F(PollingThreads, RepliesWithAWrongByteCountTakeTheDeviceOffline)
{
    // Both simulators answer with a byte count that does not match the registers asked for.
    auto com1 = Devsim::onPty(comLink(1), {"--fault", "bad-count"});
    auto eth = Devsim::onTcp({"--fault", "bad-count"});
    MeterRecord& serial = addDevice(1, 1);
    MeterRecord& ethernet = addEthernetDevice(1, eth->port());
    serial.Online = 1;
    ethernet.Online = 1;
    start();

    // Up to 60 s for both devices to fail often enough to go offline.
    EXPECT_TRUE(eventually([&] { return serial.Online == 0 && ethernet.Online == 0; }, 60s));
    control.StopCommThreads();
    for (const MeterRecord* meter : {&serial, &ethernet}) {
        // Five failed polls take a device offline, and the count stops there.
        EXPECT_EQ(meter->ErrCount, 5);
        // No value from a bad reply is stored, though the register holds 100.
        EXPECT_EQ(meter->ChannelValues[0], 0.0f) << "register 0 of slave 1 holds 100";
        EXPECT_EQ(meter->ChannelValues[1], 0.0f);
    }
}

TEST_F(PollingThreads, UnreachableEthernetDeviceFailsOncePerPollAndGoesOffline)
{
    // Nothing listens on the held port, so each connect fails.
    MeterRecord& meter = addEthernetDevice(1, unreachable.port());
    meter.Online = 1;
    start();
    // Counted with the threads stopped, which may come between an attempt
    // and its failure.
    ASSERT_TRUE(eventually([&] { return meter.ErrCount >= 2; }));
    control.StopCommThreads();
    // Read after the stop, so the count and the status texts do not move any more.
    const std::size_t failed = meter.ErrCount;
    EXPECT_GE(statusTexts().size(), failed) << "each failed poll with its connection attempt";
    // One text per failed poll, plus at most one for an attempt whose failure was not yet counted.
    EXPECT_LE(statusTexts().size(), failed + 1);
    // Below five failures the device stays online.
    EXPECT_EQ(meter.Online, failed < 5 ? 1 : 0);

    // Starting again keeps the error count and goes on to the fifth failure.
    start();
    ASSERT_TRUE(eventually([&] { return meter.Online == 0; }));
    EXPECT_EQ(meter.ErrCount, 5);
    // Every status text is the failed connect to the loopback address.
    for (const QString& text : statusTexts())
        EXPECT_EQ(text, "127.0.0.1 Connect Fail!");
}

TEST_F(PollingThreads, EthernetDevicesPolledOverANewConnectionEachTime)
{
    auto first = Devsim::onTcp({"--address", "1"});
    auto second = Devsim::onTcp({"--address", "2"});
    MeterRecord& a = addEthernetDevice(1, first->port());
    MeterRecord& b = addEthernetDevice(2, second->port());
    start();
    ASSERT_TRUE(first->waitForRequests(3));
    ASSERT_TRUE(second->waitForRequests(3));
    control.StopCommThreads();

    for (Devsim* sim : {first.get(), second.get()}) {
        std::vector<std::string> events;
        // The simulator logs a connect line and a request line; only these two kinds are kept, in
        // order.
        for (const auto& line : sim->process().lines())
            if (line.text == "connect" || line.text.rfind("request", 0) == 0)
                events.push_back(line.text == "connect" ? "connect" : "request");
        // Events must alternate connect, request, so each poll opened a new connection; an
        // unpaired last event is not checked.
        for (std::size_t i = 0; i + 1 < events.size(); i += 2) {
            EXPECT_EQ(events[i], "connect") << "event " << i;
            EXPECT_EQ(events[i + 1], "request") << "event " << i + 1;
        }
    }
    EXPECT_EQ(a.Online, 1);
    // Register 1 of slave 1 holds 101, and of slave 2, 201.
    EXPECT_EQ(a.ChannelValues[1], 101.0f);
    EXPECT_EQ(b.Online, 1);
    EXPECT_EQ(b.ChannelValues[1], 201.0f);
    const auto texts = statusTexts();
    ASSERT_FALSE(texts.empty());
    // The first status text reports the connect that succeeded.
    EXPECT_EQ(texts.front(), "127.0.0.1 Connect Success");
}

// Stopping does not wait out the pauses and attempts of the polls under way
// (about 1.2 s with a silent device): closing the station ends it at once.
TEST_F(PollingThreads, StopGivesUpThePollsUnderWay)
{
    // Silent devices keep every poll waiting for a reply when the stop comes.
    auto com1 = Devsim::onPty(comLink(1), {"--fault", "silent"});
    auto eth = Devsim::onTcp({"--fault", "silent"});
    MeterRecord& serial = addDevice(1, 1);
    MeterRecord& ethernet = addEthernetDevice(1, eth->port());
    start();
    ASSERT_TRUE(com1->waitForRequests(1));
    ASSERT_TRUE(eth->waitForRequests(1));

    control.StopCommThreads();
    EXPECT_TRUE(control.CommThreads.empty());
    EXPECT_FALSE(control.IPCommThread);
    // Stopping leaves the serial ports open.
    EXPECT_TRUE(table.PortHandles[0].isOpen()) << "ports stay open through configuration mode";
    // Fewer than 3 requests shows the poll was given up before it made all its attempts.
    EXPECT_LT(com1->requests().size(), 3u) << "the serial poll made all its attempts";
    EXPECT_EQ(serial.ErrCount, 0) << "a poll given up for the stop is no failure of the device";
    EXPECT_EQ(ethernet.ErrCount, 0);

    // What the threads sent before they stopped is logged ahead of the markers.
    ASSERT_TRUE(com1->markLine(table.PortHandles[0]));
    // Markers on both lines put all earlier traffic in the logs before the counts are taken.
    ASSERT_TRUE(eth->markTcp());
    const std::size_t com1Seen = com1->requests().size();
    const int connects = eth->connections();
    // For 500 ms no new request or connection arrives.
    EXPECT_TRUE(holdsFor([&] { return com1->requests().size() == com1Seen && eth->connections() == connects; }, 500ms))
        << "no thread polls any more";
}

// A loopback listener that never accepts and whose queue is full: the
// kernel drops further connection requests, so connects go unanswered.
class UnansweringListener {
public:
    UnansweringListener()
    {
        // Bound to port 0 on loopback, so the kernel picks a free port and getsockname reads it
        // back.
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof at;
        // A backlog of 0 keeps the queue as short as the kernel allows.
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&at), size) != 0 || ::listen(listener_, 0) != 0
            || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&at), &size) != 0)
            throw std::runtime_error("no listener");
        port_ = ntohs(at.sin_port);
        // Fill the queue: the first connects, the others stay pending.
        for (int& filler : fillers_) {
            // Non-blocking, so connects that the kernel leaves unanswered do not stall the
            // constructor.
            filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(filler, reinterpret_cast<sockaddr*>(&at), sizeof at);
        }
        // Up to 10 s for the first filler to become writable, which means its connect completed
        // and the queue is full.
        pollfd first{fillers_[0], POLLOUT, 0};
        if (::poll(&first, 1, 10000) != 1)
            throw std::runtime_error("the listener's queue does not fill");
    }
    ~UnansweringListener()
    {
        // The fillers close before the listener they wait on.
        for (int filler : fillers_)
            ::close(filler);
        ::close(listener_);
    }
    int port() const { return port_; }

    // Connects to the listener that wait for its answer (SYN_SENT), as the kernel lists them.
    int unansweredConnects() const
    {
        // Each row of /proc/net/tcp gives the slot, local and remote addresses as hexadecimal
        // ip:port, then the state.
        std::ifstream table("/proc/net/tcp");
        std::string line;
        std::getline(table, line);  // headings
        int count = 0;
        while (std::getline(table, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state;
            fields >> slot >> local >> remote >> state;
            // The remote port is hexadecimal after the colon; state 02 counts connects still
            // waiting, the fillers' included.
            count += state == "02" && std::stoi(remote.substr(remote.find(':') + 1), nullptr, 16) == port_;
        }
        return count;
    }

private:
    int listener_ = -1;
    int fillers_[3] = {-1, -1, -1};
    int port_ = 0;
};

TEST_F(PollingThreads, StopDoesNotWaitForAnUnansweredConnect)
{
    UnansweringListener listener;
    MeterRecord& meter = addEthernetDevice(1, listener.port());
    // The fillers already waiting are the baseline, so any rise is the station's own connect.
    const int fillersWaiting = listener.unansweredConnects();
    start();
    ASSERT_TRUE(eventually([&] { return listener.unansweredConnects() > fillersWaiting; }))
        << "the station's connect is under way and unanswered";
    // No status text yet means the connect neither succeeded nor failed.
    ASSERT_TRUE(statusTexts().empty()) << "the connect was answered; the kernel did not drop it";

    const auto begin = Clock::now();
    control.StopCommThreads();
    // Stopping must not wait for the connect to time out.
    EXPECT_LT(Clock::now() - begin, 5s) << "an unanswered connect is given up when polling stops";
    EXPECT_EQ(meter.ErrCount, 0) << "an abandoned connect counts as no failed poll";
    EXPECT_TRUE(statusTexts().empty());
}

TEST_F(PollingThreads, StartingAgainReopensTheSamePorts)
{
    auto com1 = Devsim::onPty(comLink(1));
    auto com5 = Devsim::onPty(comLink(5), {"--address", "2"});
    MeterRecord& one = addDevice(1, 1);
    MeterRecord& two = addDevice(2, 5);
    // Rounds 0 and 2 start over running threads; round 1 stops them first, so both ways of
    // starting again are covered.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::size_t seen1 = com1->requests().size();
        const std::size_t seen5 = com5->requests().size();
        // Start stops any threads still running before it starts new ones.
        start();  // stops what runs first
        ASSERT_TRUE(table.PortHandles[0].isOpen());
        ASSERT_TRUE(table.PortHandles[4].isOpen());
        // Each round must send new requests on both ports.
        EXPECT_TRUE(com1->waitForRequests(seen1 + 1));
        EXPECT_TRUE(com5->waitForRequests(seen5 + 1));
        if (round == 1)
            control.StopCommThreads();
    }
    EXPECT_TRUE(eventually([&] { return one.Online == 1 && two.Online == 1; }));
}

TEST_F(PollingThreads, PortThatHangsUpIsOpenedAgainAndItsDevicesComeBack)
{
    auto com1 = Devsim::onPty(comLink(1));
    MeterRecord& meter = addDevice(1, 1);
    start();
    ASSERT_TRUE(eventually([&] { return meter.Online == 1; }));
    const PortHandle handle = table.PortHandles[0];

    // Destroying the simulator removes its pseudo-terminal and its link.
    com1.reset();  // the adapter is pulled: its line hangs up, its link goes
    // Up to 30 s for the failures to take the device offline.
    EXPECT_TRUE(eventually([&] { return meter.Online == 0; }, 30s)) << "failures are counted as for a silent line";

    // A new pseudo-terminal behind the same link.
    com1 = Devsim::onPty(comLink(1));  // and plugged in again
    EXPECT_TRUE(eventually([&] { return meter.Online == 1; }, 10s)) << "no mode change needed";
    // Coming back online resets the error count.
    EXPECT_EQ(meter.ErrCount, 0);

    // Opening the link from outside fails because the port thread reopened it and holds it.
    PortHandle intruder = SerialOpen(comLink(1));
    EXPECT_TRUE(intruder.isInvalid()) << "the port is held exclusively again";
    SerialClose(intruder);
    // 2400 is the first rate of the table.
    EXPECT_EQ(CurrentBaud(table.PortHandles[0].fd()), 2400u) << "the rate of its baud index, as before";
    // The slot's handle still names the port, so set values reach it.
    EXPECT_EQ(table.PortHandles[0], handle);
    // The unchanged handle still reaches the port thread, which serves the read of register 31 of
    // slave 1, holding 131.
    postSetValue(SetValueRequest::Read, table.PortHandles[0], 1);
    ASSERT_TRUE(served());
    EXPECT_EQ(setValueRequest().SvSuccess, 1);
    EXPECT_EQ(setValueRequest().SvValue, 131);
}
