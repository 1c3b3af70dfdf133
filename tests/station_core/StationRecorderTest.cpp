// A recording period's files fed by the cycle's ticks, and the status panel's
// text while the disk takes no writes.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "station/core/MonitoringCycle.h"
#include "station/core/StationRecorder.h"
#include "support/AlarmRecordBytes.h"
#include "support/DeviceSlots.h"
#include "support/FileBytes.h"
#include "support/FullDisk.h"
#include "support/GbkBytes.h"

namespace {

// One device of one channel, logged and recorded every second, on a clock
// the test sets.
class StationRecorderTest : public testing::Test {
protected:
    void SetUp() override
    {
        meter = &appendDevice(*devices, namedDevice("D1", {"CH1"}));
        meter->PreRecordTime = 1;
        meter->Online = 1;
        SetClock([this] { return now; });
    }

    void TearDown() override { SetClock({}); }

    // What the station's entry into run mode does.
    void startPeriod()
    {
        cycle.buildPanels();
        cycle.startRecordPeriod();
        recorder.startPeriod(base, devices->MeterRecords, devices->MeterCount, cycle.alarmRows());
    }

    // A tick's writes in the cycle's order, with the value n.
    void tick(float n)
    {
        meter->ChannelValues[0] = n;
        now += 1 / SecondsPerDay;
        const MonitoringTick& decided = cycle.tick(now, 0, base);
        recorder.writeAlarmRows(cycle.alarmRows());
        recorder.writeMeterLogLines(decided.meterLogLines);
        recorder.recordHistory(now, cycle.historyRow(), decided.channelCount);
    }

    std::string file(const char* name) const { return base + "/18年10月/" + name; }

    const std::string Headings[5] = {gbk("设备名"), gbk("通道名"), gbk("报警类型"), gbk("开始时间"), gbk("结束时间")};

    QTemporaryDir dir;
    const std::string base = dir.path().toStdString();
    TDateTime now = EncodeDateTime(2018, 10, 18, 9, 5, 3);
    std::unique_ptr<DeviceTable> devices = std::make_unique<DeviceTable>();
    MeterRecord* meter = nullptr;
    MonitoringCycle cycle{*devices};
    StationRecorder recorder;
};

TEST_F(StationRecorderTest, PeriodFilesTakeEachTicksRowsLinesAndRecords)
{
    startPeriod();
    EXPECT_EQ(readFileBytes(file("18日09时05分03秒.xls")), alarmRecordBytes(Headings));
    EXPECT_EQ(readFileBytes(file("18日09时05分03秒.nx")).size(), HistoryHeaderSize);

    meter->AlarmLA[0] = 1;
    tick(1);
    meter->AlarmLA[0] = 0;
    tick(2);

    const std::string closed[5] = {"D1", "CH1", "LA", "18-10-18 09:05:04", "18-10-18 09:05:05"};
    EXPECT_EQ(readFileBytes(file("18日09时05分03秒.xls")), alarmRecordBytes(Headings) + alarmRecordBytes(closed));
    EXPECT_EQ(readFileBytes(file("18日AM/D1_0.xls")), gbk("时间") + "\tCH1\t\n  09:05:04\t1\t\n  09:05:05\t2\t\n");
    const std::string history = readFileBytes(file("18日09时05分03秒.nx"));
    ASSERT_EQ(history.size(), HistoryHeaderSize + 2 * sizeof(float));
    EXPECT_EQ(storedAt<float>(history, HistoryHeaderSize), 1);
    EXPECT_EQ(storedAt<float>(history, HistoryHeaderSize + sizeof(float)), 2);
    EXPECT_EQ(recorder.statusText(), "");
}

// Nothing is lost while the disk is full: the panel says so, and the files
// are whole once it takes writes again.
TEST_F(StationRecorderTest, StatusTellsWhileTheFilesWait)
{
    startPeriod();
    {
        FullDisk disk;
        meter->AlarmHA[0] = 1;
        tick(1);
        EXPECT_EQ(recorder.statusText(), "记录无法写入磁盘, 暂存于内存");
        tick(2);
        EXPECT_EQ(recorder.statusText(), "记录无法写入磁盘, 暂存于内存");
    }
    tick(3);
    EXPECT_EQ(recorder.statusText(), "");

    const std::string open[5] = {"D1", "CH1", "HA", "18-10-18 09:05:04", ""};
    EXPECT_EQ(readFileBytes(file("18日09时05分03秒.xls")), alarmRecordBytes(Headings) + alarmRecordBytes(open));
    EXPECT_EQ(readFileBytes(file("18日AM/D1_0.xls")),
              gbk("时间") + "\tCH1\t\n  09:05:04\t1\t\n  09:05:05\t2\t\n  09:05:06\t3\t\n");
    EXPECT_EQ(readFileBytes(file("18日09时05分03秒.nx")).size(), HistoryHeaderSize + 3 * sizeof(float));
}

// A period begun while the disk is still full: the last period's files get
// what they lack once the disk takes writes again, the new one's only their
// own, and the panel tells of the wait meanwhile, not of a loss.
TEST_F(StationRecorderTest, NewPeriodOnAFullDiskLeavesTheLastOnesFilesTheirOwn)
{
    startPeriod();
    {
        FullDisk disk;
        meter->AlarmHA[0] = 1;
        tick(1);
        tick(2);
        now += 10 / SecondsPerDay;  // configuration mode and back
        startPeriod();
        meter->AlarmHA[0] = 1;  // polled again after the period cleared it
        tick(3);
        EXPECT_EQ(recorder.statusText(), "记录无法写入磁盘, 暂存于内存");
    }
    tick(4);
    EXPECT_EQ(recorder.statusText(), "");

    const std::string open[5] = {"D1", "CH1", "HA", "18-10-18 09:05:04", ""};
    const std::string openAgain[5] = {"D1", "CH1", "HA", "18-10-18 09:05:16", ""};
    EXPECT_EQ(readFileBytes(file("18日09时05分03秒.xls")), alarmRecordBytes(Headings) + alarmRecordBytes(open));
    EXPECT_EQ(readFileBytes(file("18日09时05分15秒.xls")), alarmRecordBytes(Headings) + alarmRecordBytes(openAgain));
    const std::string last = readFileBytes(file("18日09时05分03秒.nx"));
    ASSERT_EQ(last.size(), HistoryHeaderSize + 2 * sizeof(float));
    EXPECT_EQ(storedAt<float>(last, HistoryHeaderSize + sizeof(float)), 2);
    const std::string next = readFileBytes(file("18日09时05分15秒.nx"));
    ASSERT_EQ(next.size(), HistoryHeaderSize + 2 * sizeof(float));
    EXPECT_EQ(storedAt<float>(next, HistoryHeaderSize), 3);
}

}  // namespace
