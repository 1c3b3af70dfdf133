#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "station/core/MeterLog.h"
#include "station/core/MeterLogKeeper.h"
#include "support/DeviceSlots.h"
#include "support/FileBytes.h"
#include "support/FullDisk.h"

namespace {

namespace fs = std::filesystem;

const char Boiler1[] = "\xb9\xf8\xc2\xaf"
                       "1";                     // 锅炉1 in GBK
const char TimeHeading[] = "\xca\xb1\xbc\xe4";  // 时间

MeterRecord boiler(std::vector<float> values, bool online = true)
{
    MeterRecord m;
    std::strcpy(m.MeterName, Boiler1);
    m.ChannelNum = static_cast<std::uint8_t>(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        m.Channels[i].ChannelName[0] = static_cast<char>('A' + i);
        m.ChannelValues[i] = values[i];
    }
    m.Online = online ? 1 : 0;
    return m;
}

// A line of the log with one value, as a spreadsheet reads it back.
std::string logLine(const char* time, const char* value)
{
    return std::string("  ") + time + "\t" + value + "\t\n";
}

class MeterLogTest : public ::testing::Test {
protected:
    // The line due at t, handed over as the cycle does.
    void log(const MeterRecord& m, TDateTime t, int slot = 0)
    {
        logs.writeWaiting();
        logs.add(meterLogPath(base, t, m, slot), meterLogHeading(m), meterLogLine(m, t));
        logs.writeWaiting();
    }

    QTemporaryDir dir;
    std::string base = dir.path().toStdString();
    MeterLogKeeper logs;
};

TEST_F(MeterLogTest, FirstLineOfTheHalfDayCreatesTheFileWithItsHeading)
{
    const MeterRecord online = boiler({1.5f, 2.0f, -0.3f});
    const TDateTime t = EncodeDateTime(2018, 10, 18, 9, 5, 4);
    const std::string path = meterLogPath(base, t, online, 0);
    EXPECT_EQ(path, base + "/18年10月/18日AM/锅炉1_0.xls");

    log(online, t);
    log(boiler({1.5f, 2.0f, -0.3f}, false), t + 1 / SecondsPerDay);
    EXPECT_TRUE(logs.upToDate());
    EXPECT_EQ(readFileBytes(path),
              std::string(TimeHeading)
                  + "\tA\tB\tC\t\n"
                    "  09:05:04\t1.5\t2\t-0.3\t\n"
                    "  09:05:05\tERR\tERR\tERR\t\n");
}

TEST_F(MeterLogTest, NoonAndMidnightStartNewHalfDayFiles)
{
    const MeterRecord m = boiler({1});
    struct {
        TDateTime t;
        const char* halfDay;
    } cases[] = {
        {EncodeDateTime(2018, 10, 18, 11, 59, 59), "18年10月/18日AM"},
        {EncodeDateTime(2018, 10, 18, 12, 0, 0), "18年10月/18日PM"},
        {EncodeDateTime(2018, 10, 31, 23, 59, 59), "18年10月/31日PM"},
        {EncodeDateTime(2018, 11, 1, 0, 0, 0), "18年11月/01日AM"},
    };
    for (const auto& c : cases) {
        const std::string path = meterLogPath(base, c.t, m, 7);
        EXPECT_EQ(path, base + "/" + c.halfDay + "/锅炉1_7.xls");
        log(m, c.t, 7);
        EXPECT_EQ(readFileBytes(path).substr(0, 4), TimeHeading) << c.halfDay;
    }
    EXPECT_EQ(readFileBytes(base + "/18年10月/18日PM/锅炉1_7.xls"),
              std::string(TimeHeading) + "\tA\t\n" + logLine("12:00:00", "1"));
}

TEST(MeterLogLine, ValuesInTheOverviewsGeneralFormat)
{
    const MeterRecord m = boiler({123456.7f, 12345.0f, 0.000001f, 3.14159f});
    EXPECT_EQ(meterLogLine(m, EncodeDateTime(2018, 10, 18, 21, 0, 0)),
              "  21:00:00\t1.2346E005\t12345\t1E-006\t3.1416\t\n");
}

TEST(MeterLogPath, DeviceNamesStayInsideTheHalfDayFolder)
{
    const struct {
        QString name;
        std::string filePart;
    } cases[] = {
        {"锅炉1", "锅炉1"}, {"../../etc/x", "______etc_x"}, {"a\\b", "a_b"}, {"tab\there\n", "tab_here_"}, {"..", "__"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(meterLogFileNamePart(c.name), c.filePart) << c.name.toStdString();

    MeterRecord m = boiler({1});
    std::strcpy(m.MeterName, "../../x");
    const fs::path path = meterLogPath("/base", EncodeDateTime(2018, 10, 18, 9, 0, 0), m, 3);
    EXPECT_EQ(path.parent_path(), fs::path("/base/18年10月/18日AM"));
    EXPECT_EQ(path.filename(), "______x_3.xls");
}

TEST_F(MeterLogTest, LineAFolderRefusedWaitsForIt)
{
    const MeterRecord m = boiler({1});
    const TDateTime t = EncodeDateTime(2018, 10, 18, 9, 0, 0);
    base += "/blocked";
    writeFileBytes(base, "a file where the base folder should be");
    log(m, t);
    EXPECT_FALSE(logs.upToDate());
    EXPECT_EQ(appendMeterLogLines("/dev/full", meterLogHeading(m), meterLogLine(m, t)), 0u);

    fs::remove(base);
    logs.writeWaiting();  // the next tick, no line being due
    EXPECT_TRUE(logs.upToDate());
    EXPECT_EQ(readFileBytes(meterLogPath(base, t, m, 0)),
              std::string(TimeHeading) + "\tA\t\n" + logLine("09:00:00", "1"));
}

// Lines due while the disk is full reach the files of their own half days,
// in order, once it takes writes again; a line the disk cut short is taken
// back and written again whole.
TEST_F(MeterLogTest, FullDiskLosesNoLine)
{
    MeterRecord m = boiler({0});
    const std::string heading = std::string(TimeHeading) + "\tA\t\n";
    std::string morning = heading;
    std::string afternoon = heading;
    auto tick = [&](int n) {  // second n after 11:59:50, with value n
        m.ChannelValues[0] = float(n);
        const TDateTime t = EncodeDateTime(2018, 10, 18, 11, 59, 50) + n / SecondsPerDay;
        log(m, t);
        char time[9];
        std::snprintf(time, sizeof time, n < 10 ? "11:59:%02d" : "12:00:%02d", n < 10 ? 50 + n : n - 10);
        (n < 10 ? morning : afternoon) += logLine(time, std::to_string(n).c_str());
    };
    const std::string am = base + "/18年10月/18日AM/锅炉1_0.xls";
    const std::string pm = base + "/18年10月/18日PM/锅炉1_0.xls";
    tick(0);
    {
        // Room for five more bytes: every line is cut short, and the new
        // afternoon file takes its heading, a line and part of the next.
        FullDisk disk(off_t(morning.size() + 5));
        for (int n = 1; n <= 19; ++n)
            tick(n);
        EXPECT_FALSE(logs.upToDate());
        EXPECT_EQ(readFileBytes(am), heading + logLine("11:59:50", "0")) << "no line cut short";
    }
    tick(20);
    EXPECT_TRUE(logs.upToDate());
    EXPECT_FALSE(logs.linesLost());
    EXPECT_EQ(readFileBytes(am), morning);
    EXPECT_EQ(readFileBytes(pm), afternoon);
}

// Past the bound a line is lost rather than kept, and that is told; the
// lines kept are the oldest, so the file has one gap, not many.
TEST_F(MeterLogTest, LinesPastTheBoundAreLostAndTold)
{
    const std::size_t bound = 4096;
    logs.MaxWaitingBytes = bound;
    MeterRecord m = boiler({0});
    const TDateTime start = EncodeDateTime(2018, 10, 18, 1, 0, 0);
    std::vector<std::string> lines;
    auto tick = [&](int n) {
        m.ChannelValues[0] = float(n);
        const TDateTime t = start + n / SecondsPerDay;
        log(m, t);
        lines.push_back(meterLogLine(m, t));
    };
    {
        FullDisk disk;
        for (int n = 0; n < 1000; ++n)
            tick(n);
        EXPECT_TRUE(logs.linesLost());
        log(boiler({1}), start, 1);  // another device's line finds no room either
    }
    tick(1000);
    EXPECT_TRUE(logs.upToDate());
    EXPECT_EQ(logs.waitingBytes(), 0u);
    EXPECT_TRUE(logs.linesLost()) << "told until forgotten";
    logs.forgetLostLines();
    EXPECT_FALSE(logs.linesLost());

    // As many of the oldest lines as the file's length leaves room for.
    const std::string text = readFileBytes(meterLogPath(base, start, m, 0));
    const std::string heading = std::string(TimeHeading) + "\tA\t\n";
    std::string kept;
    for (std::size_t n = 0; n + 1 < lines.size(); ++n) {
        if (heading.size() + kept.size() + lines[n].size() + lines.back().size() > text.size())
            break;
        kept += lines[n];
    }
    EXPECT_EQ(text, heading + kept + lines.back()) << "the oldest lines, then the one after the outage";
    EXPECT_LE(kept.size(), bound);
    EXPECT_GT(kept.size(), bound - 512) << "the bound is used, not wasted";
    EXPECT_FALSE(fs::exists(meterLogPath(base, start, m, 1)));
}

// Devices whose lines fall due in the same tick, with headings short and
// long in either slot order: a heading short enough to sit inside its string
// object once made the count of what waits run below zero for good.
TEST_F(MeterLogTest, DevicesDueInOneTickEachGetEveryLine)
{
    const MeterConfig longHeading = namedDevice("D1", numberedNames("CH", 48));
    const MeterConfig shortHeading = namedDevice("D2", {"压力"});
    const struct {
        const char* name;
        std::vector<MeterConfig> devices;
    } orders[] = {{"long first", {longHeading, shortHeading}}, {"short first", {shortHeading, longHeading}}};
    for (const auto& order : orders) {
        SCOPED_TRACE(order.name);
        MeterLogKeeper keeper;
        std::vector<MeterRecord> meters(order.devices.size());
        std::vector<std::string> expected(meters.size());
        const std::string folder = base + "/" + order.name;
        for (int n = 0; n < 3; ++n) {
            const TDateTime t = EncodeDateTime(2018, 10, 18, 9, 0, n);
            keeper.writeWaiting();
            for (std::size_t k = 0; k < meters.size(); ++k) {
                meters[k].config() = order.devices[k];
                meters[k].Online = 1;
                if (n == 0)
                    expected[k] = meterLogHeading(meters[k]);
                expected[k] += meterLogLine(meters[k], t);
                keeper.add(meterLogPath(folder, t, meters[k], int(k)), meterLogHeading(meters[k]),
                           meterLogLine(meters[k], t));
            }
            keeper.writeWaiting();
            EXPECT_TRUE(keeper.upToDate());
            EXPECT_EQ(keeper.waitingBytes(), 0u);
            EXPECT_FALSE(keeper.linesLost()) << "tick " << n;
        }
        for (std::size_t k = 0; k < meters.size(); ++k)
            EXPECT_EQ(readFileBytes(meterLogPath(folder, EncodeDateTime(2018, 10, 18, 9, 0, 0), meters[k], int(k))),
                      expected[k])
                << "slot " << k;
    }
}

// The bound counts each waiting file's path, heading and lines: a line that
// fills it to the byte is kept, one byte more is lost.
TEST_F(MeterLogTest, LineIsLostOnlyPastTheBound)
{
    const MeterRecord m = boiler({1});
    const TDateTime t = EncodeDateTime(2018, 10, 18, 9, 0, 0);
    const std::string path = meterLogPath(base, t, m, 0);
    const std::string heading = meterLogHeading(m);
    const std::string first = meterLogLine(m, t);
    const std::string second = meterLogLine(m, t + 1 / SecondsPerDay);
    const std::size_t file = path.size() + heading.size();
    const struct {
        std::size_t bound;
        std::size_t waiting;  // after both lines were handed over
    } cases[] = {
        {file + first.size() + second.size(), file + first.size() + second.size()},
        {file + first.size() + second.size() - 1, file + first.size()},
        {file + first.size(), file + first.size()},
        {file + first.size() - 1, 0},
        {file - 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bound);
        MeterLogKeeper keeper;
        keeper.MaxWaitingBytes = c.bound;
        FullDisk disk;
        keeper.add(path, heading, first);
        keeper.add(path, heading, second);
        EXPECT_EQ(keeper.waitingBytes(), c.waiting);
        EXPECT_EQ(keeper.linesLost(), c.waiting < file + first.size() + second.size());
        EXPECT_EQ(keeper.upToDate(), c.waiting == 0);
    }
}

TEST(MeterLogTicks, LineDueEveryIntervalTicks)
{
    const struct {
        std::int32_t interval;
        std::vector<int> dueTicks;  // of ticks 1..12
    } cases[] = {
        {0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {-3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {5, {5, 10}},
    };
    for (const auto& c : cases) {
        std::int32_t ticks = 0;
        std::vector<int> due;
        for (int tick = 1; tick <= 12; ++tick)
            if (takeMeterLogTick(ticks, c.interval))
                due.push_back(tick);
        EXPECT_EQ(due, c.dueTicks) << "interval " << c.interval;
    }
}

}  // namespace
