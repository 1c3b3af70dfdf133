// The one-second cycle's decisions, tick by tick, over a device table that
// the test writes as the polling threads would; no window and no file.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "station/core/AlarmLevels.h"
#include "station/core/MonitoringCycle.h"
#include "support/DeviceSlots.h"
#include "support/GbkBytes.h"

namespace {

// Bits of the four levels, as the flags are set: LL 1, L 2, H 4, HH 8.
constexpr std::uint8_t LL = 1, L = 2, H = 4, HH = 8;

class MonitoringCycleTest : public testing::Test {
protected:
    // A device of these channels in kPa, online, in the next slot.
    MeterRecord& addDevice(const char* name, const QStringList& channels, int interval = 3600)
    {
        MeterRecord& m = appendDevice(*devices, namedDevice(QString::fromUtf8(name), channels));
        for (int j = 0; j < channels.size(); ++j)
            copyToField(m.Channels[j].ChannelUnit, "kPa");
        m.PreRecordTime = interval;
        m.Online = 1;
        return m;
    }

    static void setFlags(MeterRecord& m, int channel, std::uint8_t bits)
    {
        for (int level = 0; level < AlarmLevelCount; ++level)
            (m.*AlarmLevels[level].flags)[channel] = (bits >> level) & 1;
    }

    // What EnterRunMode does before the first tick.
    void enterRunMode()
    {
        cycle.buildPanels();
        cycle.startRecordPeriod();
    }

    // One tick, a second after the last, from 09:05:04 on.
    const MonitoringTick& tick(std::int32_t delayCountdown = 0)
    {
        now += 1 / SecondsPerDay;
        return cycle.tick(now, delayCountdown, base);
    }

    std::unique_ptr<DeviceTable> devices = std::make_unique<DeviceTable>();
    MonitoringCycle cycle{*devices};
    const std::string base = "/base";  // the log paths only: nothing is written
    TDateTime now = EncodeDateTime(2018, 10, 18, 9, 5, 3);
};

// One channel through the alarm states: green while quiet, blinking blue
// while the delay counts, then yellow for a low alarm and red for a high
// one; an offline device shows ERR and raises no alarm.
TEST_F(MonitoringCycleTest, PanelBlinksByTheDelayAndTheLevel)
{
    MeterRecord& meter = addDevice("D1", {"CH1"});
    meter.ChannelValues[0] = 1.5f;
    enterRunMode();
    const QString quiet(17, ' ');
    const struct {
        bool online;
        std::uint8_t flags;
        std::int32_t delayCountdown;
        TColor color;
        const char* value;
        QString alarm;
        bool anyAlarm;
        bool changed;  // the panel is to be drawn anew
    } ticks[] = {
        {true, 0, 3, clLime, "1.5", quiet, false, true},
        {true, 0, 3, clLime, "1.5", quiet, false, false},
        {true, L, 3, clBlue, "1.5", "       LA        ", true, true},
        {true, L, 2, clLime, "1.5", "       LA        ", true, true},
        {true, L, 1, clBlue, "1.5", "       LA        ", true, true},
        {true, L, 0, clLime, "1.5", "       LA        ", true, true},
        {true, L, 0, clYellow, "1.5", "       LA        ", true, true},
        {true, H, 0, clLime, "1.5", "           HA    ", true, true},
        {true, H, 0, clRed, "1.5", "           HA    ", true, true},
        {true, LL | HH, 0, clLime, "1.5", "  LLA         HHA", true, true},
        {true, LL | HH, 0, clRed, "1.5", "  LLA         HHA", true, true},
        {false, H, 0, clLime, "ERR", " ", false, true},
        {false, H, 0, clLime, "ERR", " ", false, false},
        {true, 0, 5, clLime, "1.5", quiet, false, true},
    };
    int n = 0;
    for (const auto& t : ticks) {
        SCOPED_TRACE("tick " + std::to_string(++n));
        meter.Online = t.online ? 1 : 0;
        setFlags(meter, 0, t.flags);
        const MonitoringTick& result = tick(t.delayCountdown);
        const GeneralViewPanel& panel = cycle.panels().at(0);
        EXPECT_EQ(panel.color, t.color);
        EXPECT_EQ(panel.valueText(), t.value);
        EXPECT_EQ(panel.alarmText(), t.alarm);
        EXPECT_EQ(panel.unitText(), "kPa");
        EXPECT_EQ(panel.title, "D1--CH1");
        EXPECT_EQ(result.AnyAlarm, t.anyAlarm);
        EXPECT_EQ(result.changedPanels, t.changed ? std::vector<int>{0} : std::vector<int>{});
    }
}

// As a resize rebuilds the overview: green and blank, and the next alarm
// tick shows the alarm colour again rather than the green phase.
TEST_F(MonitoringCycleTest, RebuiltPanelsStartGreenAndBlank)
{
    MeterRecord& meter = addDevice("D1", {"CH1"});
    enterRunMode();
    setFlags(meter, 0, H);
    tick();
    ASSERT_EQ(cycle.panels().at(0).color, clRed);

    cycle.buildPanels();
    const GeneralViewPanel& rebuilt = cycle.panels().at(0);
    EXPECT_EQ(rebuilt.color, clLime);
    EXPECT_EQ(rebuilt.valueText(), "");
    EXPECT_EQ(rebuilt.unitText(), "");
    EXPECT_EQ(rebuilt.alarmText(), "");

    EXPECT_EQ(tick().changedPanels, std::vector<int>{0});
    EXPECT_EQ(cycle.panels().at(0).color, clRed);
}

// Any channel of an online device in alarm raises it; flags of an offline
// device count for nothing.
TEST_F(MonitoringCycleTest, AnyAlarmCountsOnlineDevicesOnly)
{
    MeterRecord& first = addDevice("D1", {"A", "B"});
    MeterRecord& second = addDevice("D2", {"X"});
    enterRunMode();
    const struct {
        bool firstOnline;
        std::uint8_t firstB, secondX;
        bool anyAlarm;
    } ticks[] = {
        {true, 0, 0, false},    // quiet
        {true, 0, LL, true},    // the other device
        {false, HH, 0, false},  // an offline device's flag
        {false, HH, L, true},   // beside an online device's
        {true, H, 0, true},     // back online
    };
    for (const auto& t : ticks) {
        first.Online = t.firstOnline ? 1 : 0;
        setFlags(first, 1, t.firstB);
        setFlags(second, 0, t.secondX);
        EXPECT_EQ(tick().AnyAlarm, t.anyAlarm) << int(t.firstB) << " " << int(t.secondX);
    }
}

// Every channel in global order, an offline device's last values too, goes
// to the history row; the SMS lines read what the panels show.
TEST_F(MonitoringCycleTest, HistoryRowAndSmsTextsInGlobalChannelOrder)
{
    MeterRecord& first = addDevice("锅炉1", {"A", "B", "C"});
    MeterRecord& second = addDevice("D2", {"X", "Y"});
    const float values[] = {1.5f, 2.0f, -0.3f, 123456.7f, 7.0f};
    for (int j = 0; j < 3; ++j)
        first.ChannelValues[j] = values[j];
    second.ChannelValues[0] = values[3];
    second.ChannelValues[1] = values[4];
    second.Online = 0;
    enterRunMode();

    const MonitoringTick& result = tick();
    ASSERT_EQ(result.channelCount, 5);
    EXPECT_EQ(std::vector<float>(cycle.historyRow(), cycle.historyRow() + 5),
              std::vector<float>(std::begin(values), std::end(values)));
    EXPECT_EQ(result.timeText, "18-10-18 09:05:04");

    const SmsChannels sms = cycle.smsChannels();
    EXPECT_EQ(sms.meters, devices->MeterRecords);
    EXPECT_EQ(sms.meterCount, 2);
    const struct {
        int g;
        const char* title;
        const char* value;
    } lines[] = {
        {0, "锅炉1--A", "1.5"},
        {2, "锅炉1--C", "-0.3"},
        {3, "D2--X", "ERR"},
        {4, "D2--Y", "ERR"},
    };
    for (const auto& line : lines) {
        const SmsChannelTexts texts = sms.texts(line.g);
        EXPECT_EQ(texts.title, QString::fromUtf8(line.title));
        EXPECT_EQ(texts.value, line.value);
        EXPECT_EQ(texts.unit, "kPa");
    }
}

// Records open in the first tick their flag is set and close in the first
// tick it is clear, both only while the device is online; the rows of a
// tick come in ascending order, the order of the file.
TEST_F(MonitoringCycleTest, AlarmRowsOpenAndCloseWhileOnline)
{
    MeterRecord& meter = addDevice("锅炉1", {"CH1", "CH2"});
    enterRunMode();
    using Row = AlarmRecordRows::Row;
    const auto row = [](const char* channel, const char* type, const char* start, const char* end) {
        return Row{QStringLiteral("锅炉1"), channel, type, start, end};
    };
    const struct {
        bool online;
        std::uint8_t ch1, ch2;
        std::vector<int> changed;
    } ticks[] = {
        {true, 0, L, {1}},          // 09:05:04
        {true, LL | L, L, {2, 3}},  // 09:05:05: LLA before LA
        {true, L, 0, {1, 2}},       // 09:05:06: CH1's LLA ends, then CH2's LA
        {false, HH, H, {}},         // 09:05:07: neither opens nor closes
        {true, 0, H, {3, 4}},       // 09:05:08
        {true, 0, H, {}},
    };
    int n = 0;
    for (const auto& t : ticks) {
        meter.Online = t.online ? 1 : 0;
        setFlags(meter, 0, t.ch1);
        setFlags(meter, 1, t.ch2);
        tick();
        EXPECT_EQ(cycle.alarmRows().changedRows(), t.changed) << "tick " << ++n;
    }

    const AlarmRecordRows& rows = cycle.alarmRows();
    ASSERT_EQ(rows.rowCount(), 5);
    EXPECT_EQ(rows.row(0), (Row{"设备名", "通道名", "报警类型", "开始时间", "结束时间"}));
    EXPECT_EQ(rows.row(1), row("CH2", "LA", "18-10-18 09:05:04", "18-10-18 09:05:06"));
    EXPECT_EQ(rows.row(2), row("CH1", "LLA", "18-10-18 09:05:05", "18-10-18 09:05:06"));
    EXPECT_EQ(rows.row(3), row("CH1", "LA", "18-10-18 09:05:05", "18-10-18 09:05:08"));
    EXPECT_EQ(rows.row(4), row("CH2", "HA", "18-10-18 09:05:08", ""));
    EXPECT_EQ(rows.cells(0),
              (AlarmRecordCells{gbk("设备名"), gbk("通道名"), gbk("报警类型"), gbk("开始时间"), gbk("结束时间")}));
    EXPECT_EQ(rows.cells(4), (AlarmRecordCells{gbk("锅炉1"), "CH2", "HA", "18-10-18 09:05:08", ""}));
}

// A new period keeps only the heading row and clears the flags, so an
// alarm still open opens no row until its flag is set again.
TEST_F(MonitoringCycleTest, NewPeriodClearsTheAlarmSide)
{
    MeterRecord& meter = addDevice("D1", {"CH1"});
    enterRunMode();
    setFlags(meter, 0, L);
    tick();
    ASSERT_EQ(cycle.alarmRows().rowCount(), 2);

    enterRunMode();
    EXPECT_EQ(cycle.alarmRows().rowCount(), 1);
    EXPECT_EQ(cycle.alarmRows().changedRows(), std::vector<int>{0});
    EXPECT_EQ(meter.AlarmLA[0], 0);
    tick();
    EXPECT_EQ(cycle.alarmRows().rowCount(), 1);

    setFlags(meter, 0, L);
    tick();
    ASSERT_EQ(cycle.alarmRows().rowCount(), 2);
    EXPECT_EQ(cycle.alarmRows().row(1)[3], "18-10-18 09:05:06");
}

// Each slot's line falls due by its own interval, counted across recording
// periods; an offline device's line says ERR for every channel.
TEST_F(MonitoringCycleTest, LogLinesDueByEachSlotsInterval)
{
    MeterRecord& boiler = addDevice("锅炉1", {"A", "B", "C"}, 0);
    addDevice("D2", {"X", "Y"}, 1).Online = 0;
    addDevice("D3", {"Z"}, 5);
    boiler.ChannelValues[0] = 1.5f;
    boiler.ChannelValues[1] = 2.0f;
    boiler.ChannelValues[2] = -0.3f;
    enterRunMode();

    const std::vector<DueMeterLogLine>& first = tick().meterLogLines;
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].path, base + "/18年10月/18日AM/锅炉1_0.xls");
    EXPECT_EQ(first[0].heading, gbk("时间") + "\tA\tB\tC\t\n");
    EXPECT_EQ(first[0].line, "  09:05:04\t1.5\t2\t-0.3\t\n");
    EXPECT_EQ(first[1].path, base + "/18年10月/18日AM/D2_1.xls");
    EXPECT_EQ(first[1].heading, gbk("时间") + "\tX\tY\t\n");
    EXPECT_EQ(first[1].line, "  09:05:04\tERR\tERR\t\n");

    std::vector<int> d3Ticks;
    for (int n = 2; n <= 12; ++n) {
        if (n == 4)
            enterRunMode();
        const std::vector<DueMeterLogLine>& lines = tick().meterLogLines;
        if (lines.size() == 3) {
            d3Ticks.push_back(n);
            EXPECT_EQ(lines[2].path, base + "/18年10月/18日AM/D3_2.xls");
        } else {
            EXPECT_EQ(lines.size(), 2u) << "tick " << n;
        }
    }
    EXPECT_EQ(d3Ticks, (std::vector<int>{5, 10}));
}

TEST_F(MonitoringCycleTest, NoDevicesOnlyTheClockMoves)
{
    enterRunMode();
    const MonitoringTick& result = tick();
    EXPECT_EQ(result.timeText, "18-10-18 09:05:04");
    EXPECT_EQ(result.channelCount, 0);
    EXPECT_FALSE(result.AnyAlarm);
    EXPECT_TRUE(result.changedPanels.empty());
    EXPECT_TRUE(result.meterLogLines.empty());
    EXPECT_TRUE(cycle.panels().empty());
}

}  // namespace
