/*
 * Tests what each run-mode tick of the station does. This covers the alarm window, its sound and
 * the panel colours across alarm delays and silencing, where the alarm window sits among open
 * dialogs, and the overview panels, curves, history file and alarm-record file each tick writes.
 * It also covers what a full disk holds back and later writes, per-device log lines at each
 * device's interval, and the new file set every return to run mode starts. Most tests use the
 * Station fixture: addDevice and start build and launch the station, polled(k) sets what device k
 * reports, and tick runs one cycle. The expected times show each tick reading a clock one second
 * later, counted from 09:05:03.
 */
#include "StationFixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>

#include "chart/Chart.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "platform/Sound.h"
#include "station/AlarmForm.h"
#include "station/GeneralView.h"
#include "station/LoginForm.h"
#include "station/MainForm.h"
#include "station/StringGrid.h"
#include "support/AlarmRecordBytes.h"
#include "support/FileBytes.h"
#include "support/FullDisk.h"
#include "support/GbkBytes.h"
#include "support/GuiApp.h"
#include "support/WindowDriver.h"

namespace {

// The alarm grid as the alarm-record file must hold it.
std::string alarmGridBytes(const Tfm_MainForm& form)
{
    // The heading row is included, and each of a row's five cells is converted to GBK, so the
    // result can be compared with the whole alarm-record file.
    const StringGrid& grid = *widget<StringGrid>(form, "strgGrid_AlarmRecList");
    std::string bytes;
    for (int r = 0; r < grid.RowCount(); ++r) {
        std::string cells[5];
        for (int c = 0; c < 5; ++c)
            cells[c] = toGbk(grid.Cells(c, r)).toStdString();
        bytes += alarmRecordBytes(cells);
    }
    return bytes;
}

// The alarm states, driven through ticks of one channel with an LA limit.
enum class In { Quiet, Alarm, Offline, Silence, SilenceThenCloseBox };

// The state is held for repeat ticks. The panel colour is checked only when panel is set.
struct Ticks {
    In in;
    int repeat;
    std::optional<TColor> panel;  // after the last tick
    bool windowShown;             // after the last tick
    int sounds;                   // played during these ticks
};

struct CycleCase {
    const char* name;
    const char* delay;  // in Res/GSM_Alarm.ini; nullptr for no file
    // Each step's expectations are checked after its last tick.
    std::vector<Ticks> ticks;
};

class AlarmCycle : public Station, public testing::WithParamInterface<CycleCase> {};

TEST_P(AlarmCycle, WindowSoundAndPanelPerTick)
{
    // The sound file that every played sound must name.
    station.writeBaseFile("Alarm.wav", "RIFF");
    if (GetParam().delay)
        writeAlarmDelay(GetParam().delay);
    addDevice("D1", {"CH1"});
    start();
    MeterRecord& meter = polled(0);

    int step = 0;
    for (const Ticks& t : GetParam().ticks) {
        const std::size_t soundsBefore = sounds.played().size();
        for (int i = 0; i < t.repeat; ++i) {
            // The state's flags are written again before every tick of a step, not once per step.
            meter.Online = t.in == In::Offline ? 0 : 1;
            meter.AlarmLA[0] = t.in == In::Quiet ? 0 : 1;
            if (t.in == In::Silence || t.in == In::SilenceThenCloseBox)
                widget<QPushButton>(*FormAlarm, "btnAlarmClearOk")->click();
            if (t.in == In::SilenceThenCloseBox)
                FormAlarm->close();
            tick();
        }
        SCOPED_TRACE("step " + std::to_string(step++));
        if (t.panel) {
            EXPECT_EQ(panel(0).color, *t.panel);
        }
        EXPECT_EQ(FormAlarm->isVisible(), t.windowShown);
        EXPECT_EQ(int(sounds.played().size() - soundsBefore), t.sounds);
    }
    for (const QString& played : sounds.played())
        EXPECT_EQ(played, QString::fromStdString(station.dir().file("Alarm.wav")));
}

// An empty optional, so the panel colour of that step goes unchecked.
const std::optional<TColor> Any;

// With delay 3, the panel blinks blue and lime for three alarm ticks, then the fourth shows the
// window and sounds. After that a sound comes every fourth tick, at alarm ticks 4 and 8. With
// delay 0 the window and sound come on the first alarm tick, then again on the fifth. With no
// file, the delay is ten: the window appears on the eleventh alarm tick. "3s" counts as no delay.
// Silencing hides the window for its own tick plus 900 more. A quiet tick ends the silence.
// Closing the window drops the silence, so the window is back on the fourth tick.
INSTANTIATE_TEST_SUITE_P(
    States, AlarmCycle,
    testing::Values(
        CycleCase{"DelayOfThree",
                  "3",
                  {{In::Quiet, 1, clLime, false, 0},
                   {In::Alarm, 1, clBlue, false, 0},
                   {In::Alarm, 1, clLime, false, 0},
                   {In::Alarm, 1, clBlue, false, 0},
                   {In::Alarm, 1, clLime, true, 1},
                   {In::Alarm, 1, clYellow, true, 0},
                   {In::Alarm, 2, clYellow, true, 0},
                   {In::Alarm, 1, clLime, true, 1},
                   {In::Quiet, 1, clLime, false, 0}}},
        CycleCase{"DelayOfZero",
                  "0",
                  {{In::Quiet, 1, clLime, false, 0},
                   {In::Alarm, 1, clYellow, true, 1},
                   {In::Alarm, 3, clLime, true, 0},
                   {In::Alarm, 1, clYellow, true, 1}}},
        CycleCase{"DefaultDelayOfTen",
                  nullptr,
                  {{In::Quiet, 1, clLime, false, 0}, {In::Alarm, 10, Any, false, 0}, {In::Alarm, 1, Any, true, 1}}},
        CycleCase{"DelayThatIsNoNumberCountsAsNone",
                  "3s",
                  {{In::Quiet, 1, clLime, false, 0}, {In::Alarm, 1, clYellow, true, 1}}},
        CycleCase{
            "AlarmOnAnOfflineDeviceIsQuiet",
            "0",
            {{In::Quiet, 1, clLime, false, 0}, {In::Alarm, 1, clYellow, true, 1}, {In::Offline, 4, clLime, false, 0}}},
        CycleCase{"SilenceWhileTheAlarmStays",
                  "0",
                  {{In::Quiet, 1, clLime, false, 0},
                   {In::Alarm, 1, clYellow, true, 1},
                   {In::Silence, 1, Any, false, 0},
                   {In::Alarm, 900, Any, false, 0},
                   {In::Alarm, 1, Any, true, 1}}},
        CycleCase{"SilenceEndsWithAnAlarmFreeTick",
                  "0",
                  {{In::Quiet, 1, clLime, false, 0},
                   {In::Alarm, 1, clYellow, true, 1},
                   {In::Silence, 1, Any, false, 0},
                   {In::Quiet, 1, clLime, false, 0},
                   {In::Alarm, 1, clYellow, true, 1}}},
        CycleCase{"CloseBoxLosesTheSilenceRequest",
                  "0",
                  {{In::Quiet, 1, clLime, false, 0},
                   {In::Alarm, 1, clYellow, true, 1},
                   {In::SilenceThenCloseBox, 1, Any, false, 0},
                   {In::Alarm, 2, Any, false, 0},
                   {In::Alarm, 1, Any, true, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Station, WindowBlinksBetweenButtonFaceAndRed)
{
    writeAlarmDelay("0");
    addDevice("D1", {"CH1"});
    start();
    tick();  // a quiet tick loads the delay
    polled(0).AlarmHHA[0] = 1;
    std::vector<QColor> colours;
    for (int i = 0; i < 3; ++i) {
        tick();
        colours.push_back(FormAlarm->palette().color(QPalette::Window));
    }
    // The window alternates between red and button face on each tick while HHA lasts, and the
    // panel stays red.
    EXPECT_EQ(colours, (std::vector<QColor>{toQColor(clRed), toQColor(clBtnFace), toQColor(clRed)}));
    EXPECT_EQ(panel(0).color, clRed);
}

// The windows in the order they were last brought to the front.
class RaiseOrder : public QObject {
public:
    explicit RaiseOrder(std::initializer_list<QWidget*> windows)
    {
        for (QWidget* w : windows)
            w->installEventFilter(this);
    }
    std::vector<QObject*> raised;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ZOrderChange) {
            // Removing the window first keeps a single entry for it, placed at the end.
            std::erase(raised, watched);
            raised.push_back(watched);
        }
        // Returning false lets the event carry on to the window.
        return false;
    }
};

TEST_F(Station, AlarmWindowComesToTheFrontButBelowAnOpenModalDialog)
{
    writeAlarmDelay("0");
    addDevice("D1", {"CH1"});
    start();
    station.window().show();
    tick();
    polled(0).AlarmHA[0] = 1;
    Tfm_LoginForm login(&station.window());
    QMessageBox box(QMessageBox::NoIcon, QString(), QString(), QMessageBox::Ok, &login);
    RaiseOrder order{&station.window(), FormAlarm, &login, &box};

    tick();  // no dialog open
    ASSERT_TRUE(FormAlarm->isVisible());
    // With no dialog open, the alarm window is the last window raised.
    EXPECT_EQ(order.raised.back(), FormAlarm);

    login.show();
    for (int i = 0; i < 4; ++i)
        tick();  // the window is brought to the front again in the last of them
    EXPECT_TRUE(FormAlarm->isVisible());
    // The alarm window is raised again, but the open login dialog is raised after it and so stays
    // above it.
    EXPECT_EQ(order.raised, (std::vector<QObject*>{FormAlarm, &login}));

    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    for (int i = 0; i < 4; ++i)
        tick();
    // The same holds for an application-modal box: it ends up raised last.
    EXPECT_EQ(order.raised, (std::vector<QObject*>{FormAlarm, &login, &box}));
}

TEST_F(Station, TickShowsEveryChannelInGlobalOrderAndRecordsIt)
{
    writeAlarmDelay("0");  // an alarm would show at once
    addDevice("锅炉1", {"A", "B", "C"}, 1);
    // Intervals of 1 and 60 ticks.
    addDevice("D2", {"X", "Y"}, 60);
    start();
    MeterRecord& first = polled(0);
    MeterRecord& second = polled(1);
    const float values[] = {1.5f, 2.0f, -0.3f, 123456.7f, 7.0f};
    for (int j = 0; j < 3; ++j)
        first.ChannelValues[j] = values[j];
    second.ChannelValues[0] = values[3];
    second.ChannelValues[1] = values[4];
    // The second device goes offline with an HA flag set.
    second.Online = 0;
    second.AlarmHA[1] = 1;

    tick();

    EXPECT_EQ(station.widget<QLabel>("lab_SysTime").text(), "时间: 18-10-18 09:05:04    ");
    ASSERT_EQ(station.overview().panelCount(), 5);
    EXPECT_EQ(panel(0).title, "锅炉1--A");
    EXPECT_EQ(panel(2).valueText(), "-0.3");
    EXPECT_EQ(panel(2).unitText(), "kPa");
    // An online channel with no alarm shows 17 spaces in its alarm text, while an offline one
    // shows a single space.
    EXPECT_EQ(panel(2).alarmText(), QString(17, ' '));
    EXPECT_EQ(panel(4).title, "D2--Y");
    // An offline channel shows "ERR" and stays lime.
    EXPECT_EQ(panel(4).valueText(), "ERR");
    EXPECT_EQ(panel(4).alarmText(), " ");
    EXPECT_EQ(panel(4).unitText(), "kPa");
    EXPECT_EQ(panel(4).color, clLime);
    EXPECT_FALSE(FormAlarm->isVisible()) << "an offline device's flags raise no alarm";
    EXPECT_TRUE(sounds.played().empty());

    // Every curve, the offline device's too, slid by one point.
    const ChartSeries& curve = station.widget<Chart>("chart_RealTimeCurves").series(3);
    ASSERT_EQ(curve.count(), 1000);
    EXPECT_EQ(curve.yValue(999), double(values[3]));
    EXPECT_EQ(curve.label(999), "18-10-18 09:05:04");
    EXPECT_EQ(curve.label(998), " ");

    // The offline device's last values go to the history file all the same.
    const std::string history = readFileBytes(periodFile("18日09时05分03秒.nx"));
    // One record of five floats after the header, one float per channel in global order.
    ASSERT_EQ(history.size(), HistoryHeaderSize + sizeof values);
    EXPECT_EQ(std::memcmp(history.data() + HistoryHeaderSize, values, sizeof values), 0);
}

TEST_F(Station, AlarmRecordsOpenAndCloseByLevelWhileOnline)
{
    addDevice("D1", {"CH1"});
    start();
    MeterRecord& meter = polled(0);
    StringGrid& grid = station.widget<StringGrid>("strgGrid_AlarmRecList");
    auto row = [&](int r) {
        QStringList cells;
        for (int c = 0; c < 5; ++c)
            cells << grid.Cells(c, r);
        return cells;
    };

    // Both low limits crossed at once open two rows with the same start time.
    meter.AlarmLLA[0] = 1;  // the value fell below both low limits
    meter.AlarmLA[0] = 1;
    tick();
    ASSERT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(row(1), (QStringList{"D1", "CH1", "LLA", "18-10-18 09:05:04", ""}));
    EXPECT_EQ(row(2), (QStringList{"D1", "CH1", "LA", "18-10-18 09:05:04", ""}));

    meter.AlarmLLA[0] = 0;
    tick();
    // Clearing LLA ends only its own row, at this tick's time.
    EXPECT_EQ(row(1)[4], "18-10-18 09:05:05");
    EXPECT_EQ(row(2)[4], "");

    meter.Online = 0;  // neither opens nor closes while offline
    meter.AlarmLA[0] = 0;
    meter.AlarmHHA[0] = 1;
    tick();
    // While the device is offline, flags neither open rows nor end them.
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(row(2)[4], "");

    meter.Online = 1;
    meter.AlarmHHA[0] = 0;
    tick();
    EXPECT_EQ(grid.RowCount(), 3);
    // Once the device is back online with no flags, the LA row ends at this tick's time.
    EXPECT_EQ(row(2)[4], "18-10-18 09:05:07");

    const std::string rows[3][5] = {
        {gbk("设备名"), gbk("通道名"), gbk("报警类型"), gbk("开始时间"), gbk("结束时间")},
        {"D1", "CH1", "LLA", "18-10-18 09:05:04", "18-10-18 09:05:05"},
        {"D1", "CH1", "LA", "18-10-18 09:05:04", "18-10-18 09:05:07"},
    };
    // The file holds the heading row and both rows, each 150 bytes in the form alarmRecordBytes
    // gives.
    EXPECT_EQ(readFileBytes(periodFile("18日09时05分03秒.xls")),
              alarmRecordBytes(rows[0]) + alarmRecordBytes(rows[1]) + alarmRecordBytes(rows[2]));
}

TEST_F(Station, FullDiskHoldsBackAlarmRowsAndRecordsOnlyUntilItTakesWritesAgain)
{
    addDevice("D1", {"CH1"}, 1);
    station.writeConfiguration();
    // The configuration is written before the disk fills, so the start can read it.
    FullDisk disk;  // full from the start of the period
    start();
    MeterRecord& meter = polled(0);
    meter.AlarmLA[0] = 1;
    // The first three ticks cannot write. The disk is freed before the fourth tick.
    for (int n = 1; n <= 4; ++n) {
        if (n == 4)
            disk.free();
        meter.ChannelValues[0] = float(n);
        tick();
    }

    ASSERT_EQ(station.widget<StringGrid>("strgGrid_AlarmRecList").RowCount(), 2)
        << "the alarm opened during the outage";
    // Once the disk takes writes again, the alarm file matches the grid as it stands.
    EXPECT_EQ(readFileBytes(periodFile("18日09时05分03秒.xls")), alarmGridBytes(station.window()));
    const std::string history = readFileBytes(periodFile("18日09时05分03秒.nx"));
    ASSERT_EQ(history.size(), HistoryHeaderSize + 4 * sizeof(float));
    const float records[] = {1, 2, 3, 4};  // one per second from the start
    // None of the four records is lost: those of the outage are written after them.
    EXPECT_EQ(std::memcmp(history.data() + HistoryHeaderSize, records, sizeof records), 0);
}

// The window closed while the disk is full, the station ends as a stop
// signal ends it (see EndToEnd's StopOnFullDisk): each file whole. The disk
// has room for three records and part of a fourth, and for fewer alarm rows
// than open, so both files are cut inside a record and a row.
TEST_F(Station, ClosingTheWindowOnAFullDiskLeavesEveryFileWhole)
{
    constexpr int Devices = 20;
    std::vector<std::string> names;
    for (int j = 0; j < MaxChannels; ++j)
        names.push_back(QStringLiteral("C%1").arg(j).toStdString());
    std::vector<const char*> channels;
    for (const std::string& name : names)
        channels.push_back(name.c_str());
    for (int k = 0; k < Devices; ++k)
        addDevice(QStringLiteral("D%1").arg(k).toUtf8().constData(), channels, 1);
    start();
    for (int k = 0; k < Devices; ++k) {
        for (int j = 0; j < MaxChannels; ++j) {
            MeterRecord& m = polled(k);
            m.AlarmLLA[j] = m.AlarmLA[j] = m.AlarmHA[j] = m.AlarmHHA[j] = 1;
        }
    }
    // Each record covers all 20 × MaxChannels channels.
    const std::size_t recordSize = historyRecordSize(Devices * MaxChannels);
    // Room for the header, three records and 1000 bytes of a fourth.
    const off_t room = off_t(HistoryHeaderSize + 3 * recordSize + 1000);
    // The most whole 150-byte alarm rows that fit in that room.
    const std::size_t wholeRows = std::size_t(room) / 150;
    FullDisk disk(room);
    for (int n = 0; n < 5; ++n)
        tick();

    // Closing the window ends the run with exit code 0.
    ASSERT_EQ(closeAndRunToTheEnd(station.window()), 0);
    station.close();  // as the program ends: the window goes, with its writers' last tries

    // The partial fourth record is not kept.
    EXPECT_EQ(std::filesystem::file_size(periodFile("18日09时05分03秒.nx")), HistoryHeaderSize + 3 * recordSize);
    const std::string alarms = readFileBytes(periodFile("18日09时05分03秒.xls"));
    ASSERT_EQ(alarms.size(), wholeRows * 150);
    for (std::size_t r = 0; r < wholeRows; ++r)
        ASSERT_TRUE(isAlarmRecordRow(std::string_view(alarms).substr(r * 150, 150))) << "row " << r;
    for (int k = 0; k < Devices; ++k) {
        const std::string log =
            readFileBytes(periodFile(QStringLiteral("18日AM/D%1_%1.xls").arg(k).toUtf8().constData()));
        // Each device log ends in a newline, so no line in it is cut.
        EXPECT_TRUE(!log.empty() && log.back() == '\n') << k;
    }
}

// The disk full for 20 s of recording: the status bar says so while it
// lasts, and every log line of the span reaches its file afterwards.
TEST_F(Station, FullDiskLosesNoLogLineAndThePanelSaysSoMeanwhile)
{
    addDevice("D1", {"CH1"}, 1);
    start();
    MeterRecord& meter = polled(0);
    const QLabel& status = station.statusPanel(0);
    // The heading line, then one line per second of the form "  hh:mm:ss\tvalue\t\n".
    std::string expected = toGbk("时间\tCH1\t\n").toStdString();
    auto second = [&](int n) {  // 09:05:03 + n, the value n
        meter.ChannelValues[0] = float(n);
        tick();
        char line[32];
        std::snprintf(line, sizeof line, "  09:05:%02d\t%d\t\n", 3 + n, n);
        expected += line;
    };
    second(1);
    EXPECT_EQ(status.text(), "");
    {
        // The disk is full from ticks 2 to 21 and is freed when disk goes out of scope.
        FullDisk disk;
        for (int n = 2; n <= 21; ++n) {
            second(n);
            EXPECT_EQ(status.text(), "记录无法写入磁盘, 暂存于内存") << n;
        }
    }
    second(22);
    EXPECT_EQ(status.text(), "");
    // Every line of the outage reaches the file once the disk is freed, in order.
    EXPECT_EQ(readFileBytes(station.dir().file("18年10月/18日AM/D1_0.xls")), expected);
}

// Log headings of 7, 15, 16 and over 200 bytes, each pair of lengths in
// both slot orders, with intervals of 1 to 3 ticks so that lines of several
// devices fall due together: every device logs at each of its intervals, and
// the status panel stays empty since the disk takes every write.
TEST_F(Station, EveryDeviceLogsAtEachIntervalWhateverItsHeadingsLength)
{
    std::vector<std::string> longest;
    for (const QString& name : numberedNames("CH", MaxChannels))
        longest.push_back(name.toStdString());
    // {""} gives 4 + 1 bytes for "时间\t", plus one tab and the newline: 7. {"压力", "XYZ"} gives 5 +
    // 5 + 4 + 1 = 15, and WXYZ makes it 16.
    const std::vector<std::vector<std::string>> headings = {{""}, {"压力", "XYZ"}, {"压力", "WXYZ"}, longest};
    std::vector<std::vector<std::string>> plant(headings.begin(), headings.end());
    // The headings go in once forwards and once backwards, so each pair of lengths appears in both
    // slot orders: 8 devices.
    plant.insert(plant.end(), headings.rbegin(), headings.rend());
    // Devices 0, 1 and 2 get intervals of 1, 2 and 3, and the pattern repeats.
    const auto interval = [](std::size_t k) { return int(k % 3) + 1; };
    std::vector<std::string> expected;
    for (std::size_t k = 0; k < plant.size(); ++k) {
        std::vector<const char*> channels;
        expected.push_back(gbk("时间\t"));
        for (const std::string& name : plant[k]) {
            channels.push_back(name.c_str());
            expected[k] += gbk(name.c_str());
            expected[k] += '\t';
        }
        expected[k] += "\n";
        addDevice(QByteArray("D").append(QByteArray::number(qulonglong(k))), channels, interval(k));
    }
    ASSERT_EQ(expected[0].size(), 7u);
    ASSERT_EQ(expected[1].size(), 15u);
    ASSERT_EQ(expected[2].size(), 16u);
    start();

    for (int n = 1; n <= 12; ++n) {
        tick();
        EXPECT_EQ(station.statusPanel(0).text(), "") << "tick " << n;
        for (std::size_t k = 0; k < plant.size(); ++k) {
            // A device logs only on ticks that are a multiple of its interval. Its values were
            // never set, so each one is 0.
            if (n % interval(k) != 0)
                continue;
            char time[32];
            std::snprintf(time, sizeof time, "  09:05:%02d\t", 3 + n);
            expected[k] += time;
            for (std::size_t j = 0; j < plant[k].size(); ++j)
                expected[k] += "0\t";
            expected[k] += "\n";
        }
    }
    for (std::size_t k = 0; k < plant.size(); ++k) {
        const std::string log = "18年10月/18日AM/D" + std::to_string(k) + "_" + std::to_string(k) + ".xls";
        EXPECT_EQ(readFileBytes(station.dir().file(log)), expected[k]) << log;
    }
}

// A period's files are named after a second reading of the clock, which may
// lie a second after its start time; its alarms start afresh.
TEST_F(Station, NewPeriodStartsTheFilesAndClearsTheAlarmSide)
{
    addDevice("锅炉1", {"温度", "B", "C"}, 10);
    addDevice("D2", {"X", "Y"}, 1);
    start();
    polled(0).AlarmLLA[2] = 1;
    tick();
    StringGrid& grid = station.widget<StringGrid>("strgGrid_AlarmRecList");
    ASSERT_EQ(grid.RowCount(), 2);

    int readings = 0;
    SetClock([&] {
        // The first reading gives 09:05:04.900, and every later reading gives 09:05:05.100.
        return readings++ ? EncodeDateTime(2018, 10, 18, 9, 5, 5, 100) : EncodeDateTime(2018, 10, 18, 9, 5, 4, 900);
    });
    changeModes();
    // From here the fixture's own clock is used again.
    SetClock([this] { return now; });

    // Only the heading row remains in the alarm grid.
    EXPECT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(grid.Cells(2, 0), "报警类型");
    const std::string history = readFileBytes(periodFile("18日09时05分05秒.nx"));
    ASSERT_EQ(history.size(), HistoryHeaderSize);
    HistoryFileHeader header;
    std::memcpy(&header, history.data(), sizeof header);
    // The header keeps the first reading as the start time, while the file name uses the second.
    EXPECT_EQ(header.StartTime, EncodeDateTime(2018, 10, 18, 9, 5, 4, 900));
    // The interval is 10 and there are 5 channels. Each channel name joins the device name and the
    // channel name.
    EXPECT_EQ(header.RecordInterval, 10);
    EXPECT_EQ(header.ChannelCount, 5);
    EXPECT_EQ(fromGbkField(header.ChannelNames[0]), "锅炉1温度");
    EXPECT_EQ(fromGbkField(header.ChannelNames[4]), "D2Y");

    // The flag and the open alarm went with the old period: no row opens or ends.
    tick();
    // Even with LLA still set on device 0, no row opens.
    EXPECT_EQ(grid.RowCount(), 1);
    const std::string alarms = readFileBytes(periodFile("18日09时05分05秒.xls"));
    ASSERT_EQ(alarms.size(), 150u);
    EXPECT_EQ(alarms.substr(0, 7), toGbk("设备名\t").toStdString());
}

// A log interval of 5 gives lines in ticks 5, 10, ... counted from the
// start, whether or not the station went through configuration mode.
class LogInterval : public Station, public testing::WithParamInterface<int> {};

// The value 0 never matches i, so that case changes no mode. With 3, modes change after tick 3.
// Either way the lines fall on ticks 5 and 10, at 09:05:08 and 09:05:13.
TEST_P(LogInterval, LineEveryFifthTick)
{
    addDevice("D1", {"CH1"}, 5);
    start();
    for (int i = 1; i <= 12; ++i) {
        tick();
        if (i == GetParam())
            changeModes();
    }
    EXPECT_EQ(readFileBytes(station.dir().file("18年10月/18日AM/D1_0.xls")),
              toGbk("时间\tCH1\t\n").toStdString() + "  09:05:08\t0\t\n  09:05:13\t0\t\n");
}

INSTANTIATE_TEST_SUITE_P(ModesChangedAfterTick, LogInterval, testing::Values(0, 3));

// Each return to run mode begins a recording period: a history file and an
// alarm-record file named after that moment, while the files of the period
// before keep what they hold; with a device or none.
class NewPeriod : public Station, public testing::WithParamInterface<int> {};

TEST_P(NewPeriod, LeavingConfigurationStartsNewFilesAndKeepsTheOld)
{
    // No device gives 0 channels, and one device gives 2.
    const int channels = 2 * GetParam();
    if (GetParam())
        addDevice("D1", {"CH1", "CH2"}, 1);
    start();
    if (GetParam())
        polled(0).AlarmLA[0] = 1;
    for (int i = 0; i < 3; ++i)
        tick();
    const std::string oldHistory = readFileBytes(periodFile("18日09时05分03秒.nx"));
    const std::string oldAlarms = readFileBytes(periodFile("18日09时05分03秒.xls"));
    // The header, then three records of 4 bytes per channel.
    ASSERT_EQ(oldHistory.size(), HistoryHeaderSize + 3 * 4 * std::size_t(channels));
    // The heading row, plus one alarm row when there is a device.
    ASSERT_EQ(oldAlarms.size(), 150u * (1 + GetParam()));

    now = EncodeDateTime(2018, 10, 18, 9, 5, 16);
    changeModes();
    tick();

    EXPECT_EQ(readFileBytes(periodFile("18日09时05分03秒.nx")), oldHistory);
    EXPECT_EQ(readFileBytes(periodFile("18日09时05分03秒.xls")), oldAlarms);
    const std::string history = readFileBytes(periodFile("18日09时05分16秒.nx"));
    ASSERT_EQ(history.size(), HistoryHeaderSize + 4 * std::size_t(channels)) << "the header and this tick's record";
    TDateTime start = 0;
    std::memcpy(&start, history.data(), sizeof start);
    // The new file's start time lies one second before now.
    EXPECT_EQ(start, now - 1 / SecondsPerDay);
    EXPECT_EQ(readFileBytes(periodFile("18日09时05分16秒.xls")).size(), 150u) << "the heading row alone";
    // The grid keeps its heading row only.
    EXPECT_EQ(station.widget<StringGrid>("strgGrid_AlarmRecList").RowCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Devices, NewPeriod, testing::Values(0, 1));

// Without a window manager that maximises it, the window keeps its own size:
// the panels follow the scroll box from the first show on.
TEST_F(Station, OverviewFollowsTheScrollBoxFromTheFirstShow)
{
    addDevice("D1", {"1", "2", "3", "4", "5", "6", "7", "8"});
    start();
    const GeneralView& overview = station.overview();
    // Counts the panels that share the first panel's top edge, which is the number of columns.
    const auto columns = [&overview] {
        int n = 0;
        while (n < overview.panelCount() && overview.panelRect(n).top() == overview.panelRect(0).top())
            ++n;
        return n;
    };
    Tfm_MainForm& window = station.window();
    window.setWindowState(Qt::WindowNoState);
    window.resize(1034, 679);
    window.show();
    EXPECT_EQ(columns(), 4);
    for (const QSize size : {QSize(1500, 800), QSize(700, 600), QSize(400, 600)}) {
        window.resize(size);
        const int width = station.widget<QScrollArea>("scrBox_GeneralView").width();
        // For example, a width of 900 gives (900 - 20) / 220 = 4 columns. Any width under 460
        // gives a single column.
        EXPECT_EQ(columns(), width < 460 ? 1 : (width - 20) / 220) << width;
    }
}

TEST_F(Station, ResizeRebuildsThePanelsGreenAndBlank)
{
    writeAlarmDelay("0");
    addDevice("D1", {"CH1"});
    start();
    tick();
    polled(0).AlarmHA[0] = 1;
    tick();
    ASSERT_EQ(panel(0).color, clRed);

    station.window().showNormal();
    station.window().resize(900, 700);
    QCoreApplication::processEvents();
    // A resize rebuilds the panels lime with empty texts, and the next tick brings back the alarm
    // colour.
    EXPECT_EQ(panel(0).color, clLime);
    EXPECT_EQ(panel(0).valueText(), "");
    EXPECT_EQ(panel(0).alarmText(), "");

    tick();
    EXPECT_EQ(panel(0).color, clRed);
}

}  // namespace
