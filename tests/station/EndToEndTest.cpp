// Norvik itself, started in a fresh base directory with a made Config.dat,
// polling a simulated device on a pseudo-terminal (COM1) and one on loopback
// TCP, and texting its alarms to a simulated GSM module (COM3); stopped after
// a few seconds and its files read back. Bytes that are fixed are compared
// whole; times are checked against the run's clock.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string_view>

#include "platform/DateTime.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"
#include "platform/SerialPort.h"
#include "shared/HistoryFile.h"
#include "support/AlarmRecordBytes.h"
#include "support/ChildProcess.h"
#include "support/DeviceSlots.h"
#include "support/Devsim.h"
#include "support/Eventually.h"
#include "support/FileBytes.h"
#include "support/FullDisk.h"
#include "support/GbkBytes.h"
#include "support/PtyPair.h"
#include "support/StationConfig.h"
#include "support/WorkDir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::size_t AlarmRowSize = 150;

std::string utf8(const QString& text)
{
    return text.toStdString();
}

// Two channels whose limits are far from the simulator's values
// (register r of slave a holds 100 * a + r) unless a test moves them.
MeterConfig simulatedDevice(const char* name, const char* (&channels)[2], int address, int decimals, int interval)
{
    MeterConfig m =
        namedDevice(QString::fromUtf8(name), {QString::fromUtf8(channels[0]), QString::fromUtf8(channels[1])});
    m.MeterAddr = std::uint8_t(address);
    m.PreRecordTime = interval;
    copyToField(m.IPAddr, QStringLiteral("127.0.0.1"));
    for (int j = 0; j < 2; ++j) {
        ChannelRecord& c = m.Channels[j];
        c.ChannelPoin = std::uint8_t(decimals);
        c.ChannelLLA = -1000;
        c.ChannelLA = -500;
        c.ChannelHA = 1000;
        c.ChannelHHA = 2000;
    }
    return m;
}

// Paths of the regular files under root, relative to it, in UTF-8. The
// station may rename a file it has just made meanwhile: an entry that is
// gone is left out, and none is looked up again.
std::vector<std::string> filesUnder(const std::string& root)
{
    std::vector<std::string> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        std::error_code gone;
        if (it->is_regular_file(gone))
            files.push_back(it->path().lexically_relative(root).string());
    }
    return files;
}

std::string findFile(const std::vector<std::string>& files, const std::string& suffix)
{
    for (const std::string& f : files)
        if (f.size() >= suffix.size() && f.compare(f.size() - suffix.size(), suffix.size(), suffix) == 0)
            return f;
    return {};
}

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> result;
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        result.push_back(text.substr(start, end - start + 1));
    return result;
}

// The period's files are named after a clock reading a moment after its start.
bool namedAfter(const std::string& path, TDateTime start, const char* extension)
{
    for (int s = 0; s <= 2; ++s) {
        const TDateTime t = start + s / SecondsPerDay;
        if (path
            == utf8(FormatDateTime("YY'年'MM'月'", t) + "/" + FormatDateTime("DD'日'HH'时'NN'分'SS'秒'", t))
                + extension)
            return true;
    }
    return false;
}

// The folder of the logs written at t.
std::string halfDayFolder(TDateTime t)
{
    return utf8(FormatDateTime("YY'年'MM'月'", t) + "/" + FormatDateTime("DD'日'AM/PM", t));
}

// The files of a device's log, oldest first: a half-day (or month) that
// begins while the station runs has a file of its own, and the folders'
// names sort as their times do.
std::vector<std::string> logFiles(const std::vector<std::string>& files, const std::string& name)
{
    std::vector<std::string> logs;
    for (const std::string& f : files)
        if (fs::path(f).filename() == name)
            logs.push_back(f);
    std::sort(logs.begin(), logs.end());
    return logs;
}

class EndToEnd : public testing::Test {
protected:
    // Runs Norvik until its files are as done() wants them, 30 s at most.
    void runStation(const std::function<bool()>& done)
    {
        startedAt = Now();
        {
            setenv("QT_QPA_PLATFORM", "offscreen", 0);
            ChildProcess norvik({NORVIK_PATH});
            EXPECT_TRUE(eventually(done, 30s, 200ms));
        }
        stoppedAt = Now();
        files = filesUnder(dir.path());
    }

    // The bytes of the file whose name ends so, or none while there is none.
    std::string contentOf(const std::string& suffix) const
    {
        const std::string path = findFile(filesUnder(dir.path()), suffix);
        return path.empty() ? std::string() : read(path);
    }

    // The newest file of a device's log, or none while there is none.
    std::string newestLog(const std::string& name) const
    {
        const std::vector<std::string> logs = logFiles(filesUnder(dir.path()), name);
        return logs.empty() ? std::string() : read(logs.back());
    }

    std::string read(const std::string& relative) const { return readFileBytes(dir.file(relative)); }

    WorkDir dir;
    StationConfig config;
    TDateTime startedAt = 0, stoppedAt = 0;
    std::vector<std::string> files;
};

TEST_F(EndToEnd, StationWritesHistoryAlarmRecordsAndLogs)
{
    auto serial = Devsim::onPty(comLink(1), {"--address", "1"});
    auto tcp = Devsim::onTcp({"--address", "2"});

    const char* boilerChannels[2] = {"温度", "压力"};
    const char* tcpChannels[2] = {"A", "B"};
    MeterConfig& boiler = config.addDevice(simulatedDevice("锅炉1", boilerChannels, 1, 1, 1));  // 10.0, 10.1
    boiler.Channels[1].ChannelHA = 10.05f;
    MeterConfig& d2 = config.addDevice(simulatedDevice("D2", tcpChannels, 2, 0, 2));  // 200, 201
    d2.CommMod = 1;
    d2.IPPort = tcp->port();
    d2.Channels[0].ChannelLLA = 250;  // 200 is below both: two records in one tick
    d2.Channels[0].ChannelLA = 300;
    config.write(dir.path());
    const float polled[4] = {10.0f, 10.1f, 200.0f, 201.0f};
    const std::string polledRecord(reinterpret_cast<const char*>(polled), sizeof polled);

    // Until both logs hold a line of values, the alarm file its four rows and
    // the history file a second record, the last with every value.
    runStation([&] {
        const std::string history = contentOf(".nx");
        return newestLog("锅炉1_0.xls").find("\t10\t10.1\t\n") != std::string::npos
            && newestLog("D2_1.xls").find("\t200\t201\t\n") != std::string::npos
            && contentOf("秒.xls").size() >= 4 * AlarmRowSize && history.size() >= HistoryHeaderSize + 2 * sizeof polled
            && history.compare(history.size() - sizeof polled, sizeof polled, polledRecord) == 0;
    });

    // History: the header byte for byte but for its start time; whole
    // records, each value either not yet polled (0) or the device's.
    const std::string historyPath = findFile(files, ".nx");
    const std::string history = read(historyPath);
    ASSERT_GE(history.size(), HistoryHeaderSize);
    TDateTime historyStart = 0;
    std::memcpy(&historyStart, history.data(), sizeof historyStart);
    EXPECT_GE(historyStart, startedAt - 1 / SecondsPerDay);
    EXPECT_LE(historyStart, stoppedAt);
    EXPECT_TRUE(namedAfter(historyPath, historyStart, ".nx")) << historyPath;

    std::string header(HistoryHeaderSize, '\0');
    const std::int32_t interval = 1, channels = 4;
    std::memcpy(&header[8], &interval, 4);
    std::memcpy(&header[12], &channels, 4);
    const std::string names[4] = {gbk("锅炉1温度"), gbk("锅炉1压力"), "D2A", "D2B"};
    for (int i = 0; i < 4; ++i)
        header.replace(20 + 80 * i, names[i].size(), names[i]);
    EXPECT_TRUE(history.compare(8, HistoryHeaderSize - 8, header, 8, HistoryHeaderSize - 8) == 0);

    const std::uint64_t records = historyRecordCount(history.size(), 4);
    ASSERT_GE(records, 2u);
    EXPECT_EQ(history.size(), HistoryHeaderSize + records * 16) << "no partial record";
    EXPECT_LE(records, std::uint64_t((stoppedAt - historyStart) * SecondsPerDay) + 2) << "at most one per second";
    for (std::uint64_t r = 0; r < records; ++r) {
        float v[4];
        std::memcpy(v, history.data() + HistoryHeaderSize + r * 16, sizeof v);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(v[i] == 0 || v[i] == polled[i]) << "record " << r << ", channel " << i << ": " << v[i];
    }
    EXPECT_EQ(std::memcmp(history.data() + history.size() - sizeof polled, polled, sizeof polled), 0)
        << "the last record has every value";

    // Alarm records beside it: the heading row, then the three records, the
    // boiler's before or after D2's pair, which opens LLA first.
    const std::string alarmPath = findFile(files, "秒.xls");
    EXPECT_EQ(alarmPath, historyPath.substr(0, historyPath.size() - 3) + ".xls");
    const std::string alarms = read(alarmPath);
    ASSERT_EQ(alarms.size(), 4 * AlarmRowSize);
    const std::string headings[5] = {gbk("设备名"), gbk("通道名"), gbk("报警类型"), gbk("开始时间"), gbk("结束时间")};
    EXPECT_EQ(alarms.substr(0, AlarmRowSize), alarmRecordBytes(headings));

    const std::regex timeText(R"(\d\d-\d\d-\d\d \d\d:\d\d:\d\d)");
    const std::string firstTime = utf8(FormatDateTime("YY-MM-DD HH:NN:SS", historyStart));
    const std::string lastTime = utf8(FormatDateTime("YY-MM-DD HH:NN:SS", stoppedAt));
    std::string rows[3], starts[3];
    for (int r = 0; r < 3; ++r) {
        rows[r] = alarms.substr((r + 1) * AlarmRowSize, AlarmRowSize);
        starts[r] = rows[r].substr(90, 17);
        EXPECT_TRUE(std::regex_match(starts[r], timeText)) << starts[r];
        EXPECT_GE(starts[r], firstTime);
        EXPECT_LE(starts[r], lastTime);
    }
    // Row r as it must be, open, with its own start time.
    auto rowIs = [&](int r, const char* device, const char* channel, const char* type) {
        const std::string cells[5] = {gbk(device), gbk(channel), type, starts[r], ""};
        return rows[r] == alarmRecordBytes(cells);
    };
    const bool boilerFirst = rowIs(0, "锅炉1", "压力", "HA") && rowIs(1, "D2", "A", "LLA") && rowIs(2, "D2", "A", "LA");
    const bool boilerLast = rowIs(0, "D2", "A", "LLA") && rowIs(1, "D2", "A", "LA") && rowIs(2, "锅炉1", "压力", "HA");
    EXPECT_TRUE(boilerFirst || boilerLast);
    EXPECT_EQ(starts[boilerFirst ? 1 : 0], starts[boilerFirst ? 2 : 1]) << "LLA and LA open in one tick";

    // Logs in the half-day folder of their time, which the run spans: each
    // file a heading, then a line per due tick, "ERR" until the device's
    // first good poll.
    struct LogCase {
        const char* file;
        std::string heading;
        const char* values;
    };
    const LogCase logs[] = {
        {"锅炉1_0.xls", gbk("时间\t温度\t压力\t\n"), "10\t10.1\t"},
        {"D2_1.xls", gbk("时间\tA\tB\t\n"), "200\t201\t"},
    };
    const std::regex clock(R"(\d\d:\d\d:\d\d)");
    for (const LogCase& c : logs) {
        SCOPED_TRACE(c.file);
        const std::vector<std::string> paths = logFiles(files, c.file);
        ASSERT_FALSE(paths.empty());
        const std::string valueLine = std::string(c.values) + "\n";
        for (const std::string& path : paths) {
            const std::string folders = fs::path(path).parent_path().string();
            EXPECT_TRUE(folders == halfDayFolder(startedAt) || folders == halfDayFolder(stoppedAt)) << path;

            const std::vector<std::string> lines = splitLines(read(path));
            ASSERT_GE(lines.size(), 2u);
            EXPECT_EQ(lines[0], c.heading);
            for (std::size_t i = 1; i < lines.size(); ++i) {
                const std::string& line = lines[i];
                ASSERT_GT(line.size(), 11u) << line;
                EXPECT_EQ(line.substr(0, 2), "  ");
                EXPECT_TRUE(std::regex_match(line.substr(2, 8), clock)) << line;
                EXPECT_EQ(line[10], '\t');
                EXPECT_TRUE(line.substr(11) == valueLine || line.substr(11) == "ERR\tERR\t\n") << line;
            }
        }
        EXPECT_EQ(splitLines(read(paths.back())).back().substr(11), valueLine);
    }
}

// The local time of a text, "YYYY-MM-DD HH:MM:SS.mmm" or "YY-MM-DD HH:NN:SS".
TDateTime parseTime(const std::string& text)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, ms = 0;
    std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d.%d", &y, &mo, &d, &h, &mi, &sec, &ms);
    return EncodeDateTime(y < 100 ? 2000 + y : y, mo, d, h, mi, sec, ms);
}

// One line of a device's log: its tick's time, and whether the device had
// answered by then.
struct LoggedTick {
    TDateTime at;
    bool answered;
};

// The lines of a device's log files in the order they were written, each
// file's date taken from its folders.
std::vector<LoggedTick> loggedTicks(const WorkDir& dir, const std::vector<std::string>& logs)
{
    const std::regex folders(R"((\d\d)年(\d\d)月/(\d\d)日)");
    std::vector<LoggedTick> ticks;
    for (const std::string& path : logs) {
        std::smatch date;
        if (!std::regex_search(path, date, folders))
            continue;
        const std::vector<std::string> lines = splitLines(readFileBytes(dir.file(path)));
        for (std::size_t i = 1; i < lines.size(); ++i)
            ticks.push_back(
                {parseTime(date.str(1) + "-" + date.str(2) + "-" + date.str(3) + " " + lines[i].substr(2, 8)),
                 lines[i].substr(11, 3) != "ERR"});
    }
    return ticks;
}

TEST_F(EndToEnd, StationTextsAnAlarmToTheGsmModule)
{
    auto serial = Devsim::onPty(comLink(1), {"--address", "1"});
    auto gsm = Devsim::gsmOnPty(comLink(3));
    const char* channels[2] = {"温度", "压力"};
    // 10.1 is over its limit; a log line every tick.
    config.addDevice(simulatedDevice("锅炉1", channels, 1, 1, 1)).Channels[1].ChannelHA = 10.05f;
    config.write(dir.path());
    constexpr int Delay = 3;
    writeFileBytes(dir.file("Res/GSM_Alarm.ini"),
                   "[GSM]\r\nEnable=1\r\nCOM=2\r\nDelay=" + std::to_string(Delay) + "\r\nText=" + gbk("温度超限")
                       + "\r\n[PhoneList]\r\nNum1=13800000001\r\nNum2=139\r\n");
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        ChildProcess norvik({NORVIK_PATH});
        ASSERT_TRUE(gsm->waitForMessages(1, 30s));
    }

    const GsmMessage message = gsm->messages()[0];
    EXPECT_EQ(message.text, "8613800000001:温度超限\n锅炉1--压力\t10.1\n\r\n");

    EXPECT_EQ(read(findFile(filesUnder(dir.path()), "秒.xls")).size(), 2 * AlarmRowSize) << "the alarm's record";

    // Sent in the Delay-th tick of the alarm, which begins with the device's
    // first answer: counted in the log's lines, whatever the time between
    // ticks. A tick that began in the second the text arrived counts too.
    const std::vector<LoggedTick> ticks = loggedTicks(dir, logFiles(filesUnder(dir.path()), "锅炉1_0.xls"));
    const auto alarmStart = std::find_if(ticks.begin(), ticks.end(), [](const LoggedTick& t) { return t.answered; });
    const TDateTime arrival = parseTime(message.arrival);
    const auto ticksBefore =
        std::count_if(alarmStart, ticks.end(), [&](const LoggedTick& t) { return t.at <= arrival; });
    EXPECT_GE(ticksBefore, Delay);
    EXPECT_LE(ticksBefore, Delay + 1);
}

// A plant of log headings of 7, 15, 16 and over 200 bytes, each pair of
// lengths in both slot orders, with intervals of 1 to 3 seconds, on a line
// nobody answers: every device logs in each tick of its interval.
TEST_F(EndToEnd, EveryDeviceLogsAtEachIntervalWhateverItsHeadingsLength)
{
    const std::vector<QStringList> headings = {
        {""}, {"压力", "XYZ"}, {"压力", "WXYZ"}, numberedNames("CH", MaxChannels)};
    std::vector<QStringList> plant(headings.begin(), headings.end());
    plant.insert(plant.end(), headings.rbegin(), headings.rend());
    const auto interval = [](std::size_t k) { return int(k % 3) + 1; };
    const auto logName = [](std::size_t k) { return QStringLiteral("D%1_%1.xls").arg(k).toStdString(); };
    for (std::size_t k = 0; k < plant.size(); ++k) {
        MeterConfig device = namedDevice("D" + QString::number(k), plant[k]);
        device.CommSerial = 1;  // COM2, which has no line
        device.PreRecordTime = interval(k);
        config.addDevice(device);
    }
    config.write(dir.path());

    // Until a device of the longest interval has logged twice.
    runStation([&] { return loggedTicks(dir, logFiles(filesUnder(dir.path()), logName(2))).size() >= 2; });

    const std::vector<LoggedTick> everyTick = loggedTicks(dir, logFiles(files, logName(0)));
    for (std::size_t k = 0; k < plant.size(); ++k) {
        SCOPED_TRACE(logName(k));
        std::vector<TDateTime> due, logged;
        for (std::size_t n = 0; n < everyTick.size(); ++n)
            if ((n + 1) % std::size_t(interval(k)) == 0)
                due.push_back(everyTick[n].at);
        for (const LoggedTick& tick : loggedTicks(dir, logFiles(files, logName(k))))
            logged.push_back(tick.at);
        EXPECT_EQ(logged, due);
    }
}

// The station ends on SIGTERM (logout) and SIGINT (Ctrl-C) as it does when
// its main window closes: polling stopped, status 0, the history file whole.
class StopSignal : public EndToEnd, public testing::WithParamInterface<int> {};

TEST_P(StopSignal, EndsTheStationWithStatusZero)
{
    auto serial = Devsim::onPty(comLink(1));
    const char* channels[2] = {"A", "B"};
    config.addDevice(simulatedDevice("D1", channels, 1, 0, 1));
    config.write(dir.path());

    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ChildProcess norvik({NORVIK_PATH});
    ASSERT_TRUE(eventually([&] { return historyRecordCount(contentOf(".nx").size(), 2) >= 2; }, 30s));
    norvik.signal(GetParam());
    std::optional<int> status;
    ASSERT_TRUE(eventually([&] { return (status = norvik.waitStatus()).has_value(); }));
    EXPECT_TRUE(WIFEXITED(*status)) << "ended by the signal itself";
    EXPECT_EQ(WEXITSTATUS(*status), 0);

    const std::size_t size = contentOf(".nx").size();
    EXPECT_EQ((size - HistoryHeaderSize) % historyRecordSize(2), 0u) << "the last record is whole";
    // The line is the test's now; what the station sent is logged ahead of the marker.
    const PortHandle line = SerialOpen(comLink(1));
    ASSERT_TRUE(line.isOpen());
    ASSERT_TRUE(serial->markLine(line));
    const std::size_t serialRequests = serial->requests().size();
    EXPECT_TRUE(holdsFor([&] { return serial->requests().size() == serialRequests; }, 500ms))
        << "nothing polls any more";
    SerialClose(line);
}

// A device of 48 channels on loopback TCP whose every channel is past all
// four limits: 192 alarm records open as it first answers.
MeterConfig alarmingDevice(int address, int port)
{
    QStringList channels;
    for (int j = 0; j < MaxChannels; ++j)
        channels << QStringLiteral("C%1").arg(j);
    MeterConfig m = namedDevice(QStringLiteral("D%1").arg(address), channels);
    m.MeterAddr = std::uint8_t(address);
    m.PreRecordTime = 1;
    m.CommMod = 1;
    copyToField(m.IPAddr, QStringLiteral("127.0.0.1"));
    m.IPPort = port;
    for (int j = 0; j < MaxChannels; ++j) {
        ChannelRecord& c = m.Channels[j];
        c.ChannelLLA = c.ChannelLA = 30000;
        c.ChannelHA = c.ChannelHHA = -30000;
    }
    return m;
}

// Stopped while the disk is full, the station leaves each of its files
// whole: the history file ends on a whole record, the alarm-record file on a
// whole row, each log on a whole line. The disk has room for three records
// and part of a fourth, and for fewer rows than the alarms open, so both
// files are cut inside a record and a row at every tick and at the last try.
class StopOnFullDisk : public EndToEnd, public testing::WithParamInterface<int> {};

TEST_P(StopOnFullDisk, LeavesEveryFileWhole)
{
    constexpr int Devices = 20;
    constexpr int Channels = Devices * MaxChannels;
    std::string addresses = "1";
    for (int a = 2; a <= Devices; ++a)
        addresses.append(",").append(std::to_string(a));
    auto tcp = Devsim::onTcp({"--address", addresses});
    for (int a = 1; a <= Devices; ++a)
        config.addDevice(alarmingDevice(a, tcp->port()));
    config.write(dir.path());
    const std::size_t recordSize = historyRecordSize(Channels);
    const off_t room = off_t(HistoryHeaderSize + 3 * recordSize + 1000);
    const std::size_t wholeRows = std::size_t(room) / AlarmRowSize;
    ASSERT_NE(room % off_t(AlarmRowSize), 0);
    ASSERT_GT(std::size_t(1 + 4 * Channels), wholeRows + 1) << "rows beyond the room";

    // Inherited by the station, and freed only after it has ended.
    FullDisk disk(room);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ChildProcess norvik({NORVIK_PATH});
    // Both files as full as the disk lets them be; then two more ticks, each
    // trying to write past the room.
    ASSERT_TRUE(eventually(
        [&] {
            return historyRecordCount(contentOf(".nx").size(), Channels) >= 3
                && contentOf("秒.xls").size() >= wholeRows * AlarmRowSize;
        },
        60s, 100ms));
    const auto logLines = [&] { return splitLines(newestLog("D1_0.xls")).size(); };
    const std::size_t lines = logLines();
    ASSERT_TRUE(eventually([&] { return logLines() >= lines + 2; }, 30s, 100ms));
    norvik.signal(GetParam());
    std::optional<int> status;
    ASSERT_TRUE(eventually([&] { return (status = norvik.waitStatus()).has_value(); }, 30s));
    EXPECT_TRUE(WIFEXITED(*status));
    files = filesUnder(dir.path());

    const std::string history = read(findFile(files, ".nx"));
    EXPECT_EQ(history.size(), HistoryHeaderSize + 3 * recordSize) << "three whole records, no part of a fourth";
    const std::string alarmPath = findFile(files, "秒.xls");
    const std::string alarms = read(alarmPath);
    EXPECT_EQ(alarms.size(), wholeRows * AlarmRowSize) << "the rows the room holds whole, no part of the next";
    for (std::size_t r = 0; r * AlarmRowSize < alarms.size(); ++r)
        ASSERT_TRUE(isAlarmRecordRow(std::string_view(alarms).substr(r * AlarmRowSize, AlarmRowSize))) << "row " << r;
    std::size_t logs = 0;
    for (const std::string& f : files) {
        if (fs::path(f).extension() == ".xls" && f != alarmPath) {
            ++logs;
            const std::string log = read(f);
            EXPECT_TRUE(!log.empty() && log.back() == '\n') << f;
        }
    }
    EXPECT_GE(logs, std::size_t(Devices));
}

INSTANTIATE_TEST_SUITE_P(Signals, StopOnFullDisk, testing::Values(SIGTERM, SIGINT),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGTERM ? "SIGTERM" : "SIGINT");
                         });

// A GSM module that takes nothing, and the longest text, whose write would be
// given up only 40 s later: the station ticks on while the text waits, and a
// stop signal ends it at once all the same.
TEST_P(StopSignal, EndsTheStationWhoseGsmModuleTakesNothing)
{
    auto serial = Devsim::onPty(comLink(1));
    PtyPair gsm(comLink(3));
    gsm.holdOutput();
    const char* channels[2] = {"A", "B"};
    config.addDevice(simulatedDevice("D1", channels, 1, 0, 1)).Channels[0].ChannelHA = 50;  // 101 is over it
    config.write(dir.path());
    constexpr int TextBytes = IniFile::MaxValueBytes;
    writeFileBytes(dir.file("Res/GSM_Alarm.ini"),
                   "[GSM]\r\nEnable=1\r\nCOM=2\r\nDelay=1\r\nText=" + std::string(TextBytes, 'x')
                       + "\r\n[PhoneList]\r\nNum1=13800000001\r\n");

    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ChildProcess norvik({NORVIK_PATH});
    ASSERT_TRUE(eventually(
        [&] {
            const PortHandle probe = SerialOpen(comLink(3));
            SerialClose(probe);
            return !probe.isOpen();
        },
        30s))
        << "the station holds the module's port for its text";
    const std::uint64_t records = historyRecordCount(contentOf(".nx").size(), 2);
    EXPECT_TRUE(eventually([&] { return historyRecordCount(contentOf(".nx").size(), 2) >= records + 2; }, 30s))
        << "the cycle runs on while the text waits";

    norvik.signal(GetParam());
    std::optional<int> status;
    static_assert(std::chrono::milliseconds(80 + 20 * TextBytes) > 4 * 10s);
    ASSERT_TRUE(eventually([&] { return (status = norvik.waitStatus()).has_value(); }, 10s))
        << "the text is given up at once, not at the write's time-out";
    EXPECT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignal, testing::Values(SIGTERM, SIGINT),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGTERM ? "SIGTERM" : "SIGINT");
                         });

}  // namespace
