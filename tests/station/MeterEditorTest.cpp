/*
 * Exercises the station's meter editor in configuration mode by typing into its widgets, clicking
 * its buttons and then reading back the two grids, the edits, the captured message boxes and the
 * records written to the config file. The fixture starts a `StationDriver`, switches its window
 * into configuration mode and keeps a `MessageBoxCapture` and a `HeldPort` alive alongside it.
 * Tests that need many devices or channels put them in with `addDevice` and call `start()` again
 * so that the station loads them. Checks on stored values go through `saved()`, which clicks the
 * device save button first, so they reflect the file rather than memory.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <limits>
#include <utility>
#include <vector>

#include "platform/Conversions.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "station/ColorBox.h"
#include "station/StringGrid.h"
#include "station/core/ConfigFile.h"
#include "support/DeviceSlots.h"
#include "support/GridClicks.h"
#include "support/GuiApp.h"
#include "support/HeldPort.h"
#include "support/StationDriver.h"

namespace {

// A station in configuration mode in a fresh base directory, with no device
// unless a test gives it some and starts it again.
class MeterEditor : public testing::Test {
protected:
    void SetUp() override
    {
        // The GUI application has to exist before the station builds its window, so it comes
        // before `start()`.
        ensureGuiApp();
        start();
    }

    // Tests call this again after `station.addDevice` so that the restarted station loads the
    // devices put in behind its back.
    void start()
    {
        station.start();
        station.window().EnterConfigMode();
    }

    // Grid rows count from the heading row 0, so the first device or channel is row 1 and a
    // trailing empty row follows the last one.
    QString meterCell(int col, int row) const { return station.cell("strgGrid_MeterList", col, row); }
    QString channelCell(int col, int row) const { return station.cell("strgGrid_MeterChannelList", col, row); }
    int meterRows() const { return station.widget<StringGrid>("strgGrid_MeterList").RowCount(); }
    int channelRows() const { return station.widget<StringGrid>("strgGrid_MeterChannelList").RowCount(); }

    // An Ethernet device at a loopback port nobody listens on, so that run
    // mode polls nothing real.
    void addUnreachableDevice(const QString& name)
    {
        station.type("ed_MeterName", name);
        // Index 1 of the mode box is the mode that the grid shows as "以太网" (Ethernet) instead of a
        // serial port, and it is the one that takes an IP address and port.
        station.choose("cbo_CommMod", 1);
        station.type("ed_MeterIPAddr", "127.0.0.1");
        // The held port is bound but never answered, so any connection attempt made in run mode
        // fails locally.
        station.type("ed_Port", QString::number(unreachable.port()));
        station.click("btn_MeterAdd");
    }
    // Clicking a row makes that device the selected one and loads it into the edits and the
    // channel grid.
    void clickDevice(int row) { station.clickRow("strgGrid_MeterList", row); }
    void clickChannel(int row) { station.clickRow("strgGrid_MeterChannelList", row); }
    void addChannel(const QString& name)
    {
        station.type("ed_ChannelName", name);
        station.click("btn_ChannelAdd");
    }
    // Slot k as "保存" writes it.
    MeterConfig saved(int slot)
    {
        // Saving before reading means the returned slot is what the device save writes to the
        // file, not what the window holds in memory.
        station.click("btn_MeterSave");
        return station.savedDevice(slot);
    }

    // Members are destroyed in reverse order, so the station goes first and the box capture and
    // held port outlive it.
    MessageBoxCapture boxes;
    HeldPort unreachable;  // held until the station has closed
    StationDriver station;
};

TEST_F(MeterEditor, AddedDeviceHasOneChannelAndIsLoaded)
{
    const std::pair<const char*, const char*> typed[] = {{"ed_MeterAddr", "7"},          {"ed_MeterPreRecordTime", "5"},
                                                         {"ed_CommStartReg", "100"},     {"ed_Port", "502"},
                                                         {"ed_MeterIPAddr", "10.0.0.9"}, {"ed_MeterName", "锅炉"}};
    for (const auto& [edit, text] : typed)
        station.type(edit, QString::fromUtf8(text));
    // Combo choices are stored as their indexes: style index 1 is stored as 1, and serial index 2
    // is stored as 2 but shown as COM3.
    station.choose("cbo_MeterCommStyle", 1);
    station.choose("cboBox_MeterCommSerial", 2);
    station.click("btn_MeterAdd");

    const MeterConfig m = saved(0);
    EXPECT_EQ(station.savedMeterCount(), 1);
    EXPECT_EQ(+m.MeterAddr, 7);
    EXPECT_EQ(+m.PreRecordTime, 5);
    EXPECT_EQ(+m.CommStartReg, 100);
    EXPECT_EQ(+m.IPPort, 502);
    EXPECT_STREQ(m.IPAddr, "10.0.0.9");
    EXPECT_EQ(+m.CommStyle, 1);
    // The mode box was left at index 0, so the grid shows the serial port name rather than "以太网".
    EXPECT_EQ(+m.CommMod, 0);
    EXPECT_EQ(+m.CommSerial, 2);
    EXPECT_EQ(fromGbkField(m.MeterName), "锅炉");
    EXPECT_EQ(+m.ChannelNum, 1);
    // A slot never used since start-up gives zeros where the add writes nothing.
    EXPECT_STREQ(m.Channels[0].ChannelName, "CH1");
    EXPECT_EQ(+m.Channels[0].ChannelPoin, 0);
    EXPECT_EQ(+m.Channels[0].ChannelColor, 0);
    EXPECT_STREQ(m.Channels[0].ChannelUnit, "");
    EXPECT_EQ(+m.Channels[0].ChannelLLA, 0.0f);
    EXPECT_EQ(+m.Channels[0].ChannelHHA, 0.0f);

    // Three rows: the heading, the new device and the trailing empty row.
    EXPECT_EQ(meterRows(), 3);
    EXPECT_EQ(meterCell(0, 0), "串口");
    EXPECT_EQ(meterCell(3, 0), "给定值");
    EXPECT_EQ(meterCell(0, 1), "COM3");
    EXPECT_EQ(meterCell(1, 1), "锅炉");
    EXPECT_EQ(meterCell(2, 1), "7");
    EXPECT_EQ(meterCell(1, 2), "");
    // After the add, the new device is selected and loaded, which is why the channel group title
    // carries its name.
    EXPECT_EQ(station.widget<StringGrid>("strgGrid_MeterList").Row(), 1);
    EXPECT_EQ(station.widget<QGroupBox>("grupBox_MeterChannelInfo").title(), "锅炉:通道信息");

    EXPECT_EQ(channelRows(), 3);
    // Columns are number, name, decimal-point choice, unit, colour marker, then the four limits
    // LLA, LA, HA and HHA.
    const char* const row1[] = {"1", "CH1", "0", "", "C", "0", "0", "0", "0"};
    for (int col = 0; col < 9; ++col)
        EXPECT_EQ(channelCell(col, 1), row1[col]) << col;
    EXPECT_EQ(channelCell(4, 0), "通道颜色");
    EXPECT_EQ(channelCell(1, 2), "");
    EXPECT_EQ(station.text("ed_ChannelName"), "CH1");
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(MeterEditor, EthernetDeviceShowsTheModeInsteadOfItsPort)
{
    // In Ethernet mode the serial index is still stored as chosen even though the grid does not
    // show it.
    station.choose("cbo_CommMod", 1);
    station.choose("cboBox_MeterCommSerial", 5);
    station.click("btn_MeterAdd");
    EXPECT_EQ(meterCell(0, 1), "以太网");
    EXPECT_EQ(+saved(0).CommSerial, 5);
}

struct CutCase {
    const char* address;
    const char* startRegister;
    int storedAddress;
    int storedRegister;
};

// Each case types an address and a start register into a modified device and expects the stored
// and redisplayed values.
class IntegerCut : public MeterEditor, public testing::WithParamInterface<CutCase> {};

TEST_P(IntegerCut, IsStoredCutToItsFieldAndShownSo)
{
    const CutCase c = GetParam();
    station.addInEditor("D");
    station.type("ed_MeterAddr", c.address);
    station.type("ed_CommStartReg", c.startRegister);
    // Modify rather than add, so the device already exists in slot 0 and only the two numbers
    // change.
    station.click("btn_MeterModify");
    const MeterConfig m = saved(0);
    EXPECT_EQ(+m.MeterAddr, c.storedAddress);
    EXPECT_EQ(+m.CommStartReg, c.storedRegister);
    EXPECT_EQ(meterCell(2, 1), QString::number(c.storedAddress));
    EXPECT_EQ(station.text("ed_MeterAddr"), QString::number(c.storedAddress));
    EXPECT_EQ(station.text("ed_CommStartReg"), QString::number(c.storedRegister));
}

// The address keeps its low 8 bits and the register its low 16 bits, for example 300 - 256 = 44
// and 70000 - 65536 = 4464. -1 wraps to 255 and 65535, and "$10" and "0x20" are read as hex,
// giving 16 and 32.
INSTANTIATE_TEST_SUITE_P(Values, IntegerCut,
                         testing::Values(CutCase{"300", "70000", 44, 4464}, CutCase{"-1", "-1", 255, 65535},
                                         CutCase{"255", "65535", 255, 65535}, CutCase{"$10", "0x20", 16, 32}));

// Each number edit in storing order, with its message.
struct RefusedField {
    const char* edit;
    const char* message;
};

// The order matters: a refused field stops the store at that point, so fields listed before it
// have already been written on modify.
const RefusedField NumberFields[] = {
    {"ed_MeterAddr", "请正确输入设备地址!"},
    {"ed_MeterPreRecordTime", "请正确输入记录间隔!"},
    {"ed_CommStartReg", "请正确输入通讯起始地址!"},
    {"ed_Port", "请正确输入通讯端口"},
};

class RefusedNumber : public MeterEditor, public testing::WithParamInterface<int> {
protected:
    // Every field is given a new value first, so a test can tell which of them were stored before
    // the refusal stopped the rest.
    void typeNewValues(int refused)
    {
        station.type("ed_MeterAddr", "9");
        station.type("ed_MeterPreRecordTime", "9");
        station.type("ed_CommStartReg", "9");
        station.type("ed_Port", "9");
        station.choose("cboBox_MeterCommSerial", 3);
        station.choose("cboBox_MeterCommBaundrate", 7);
        station.type("ed_MeterName", "new");
        // This overwrites the new value of just one field with text that does not parse as a
        // number.
        station.type(NumberFields[refused].edit, "abc");
    }
};

TEST_P(RefusedNumber, AddAddsNothing)
{
    const int refused = GetParam();
    station.addInEditor("D");
    typeNewValues(refused);
    station.click("btn_MeterAdd");
    // Exactly one box appears, with the message of the refused field.
    EXPECT_EQ(boxes.texts(), std::vector<QString>{NumberFields[refused].message});
    EXPECT_EQ(boxes.shown()[0].caption, "错误");
    EXPECT_EQ(meterRows(), 3);
    station.click("btn_MeterSave");
    EXPECT_EQ(station.savedMeterCount(), 1);
    // A refused add stores nothing, not even the baud rate for the newly chosen port 3.
    EXPECT_EQ(station.savedPortBaud(3), 0);
}

TEST_P(RefusedNumber, ModifyKeepsTheFieldsStoredBeforeIt)
{
    const int refused = GetParam();
    // The device sits on serial index 1. Its stored values before the change are {1, 1, 0, 6000}
    // for address, record time, start register and port.
    station.addInEditor("D", 1);
    typeNewValues(refused);
    station.click("btn_MeterModify");

    EXPECT_EQ(boxes.texts(), std::vector<QString>{NumberFields[refused].message});
    const MeterConfig m = saved(0);
    const int stored[] = {m.MeterAddr, m.PreRecordTime, m.CommStartReg, m.IPPort};
    const int before[] = {1, 1, 0, 6000};
    for (int field = 0; field < 4; ++field)
        EXPECT_EQ(stored[field], field < refused ? 9 : before[field]) << field;
    // The serial index is not reached when a number field is refused, so the device stays on index
    // 1.
    EXPECT_EQ(+m.CommSerial, 1);
    EXPECT_STREQ(m.MeterName, "D");
    // The baud box still goes to the device's former port.
    EXPECT_EQ(station.savedPortBaud(1), 7);
    EXPECT_EQ(station.savedPortBaud(3), 0);
}

INSTANTIATE_TEST_SUITE_P(Fields, RefusedNumber, testing::Range(0, 4));

TEST_F(MeterEditor, TheHundredTwentiethDeviceIsTheLast)
{
    // 119 devices are preloaded and the restart loads them, so the device added in the editor is
    // the 120th and lands in grid row 120.
    for (int k = 1; k <= 119; ++k)
        station.addDevice(namedDevice(QStringLiteral("D%1").arg(k), {"CH1"}));
    start();
    station.addInEditor("last");
    // 122 rows: the heading, 120 devices and the trailing row.
    EXPECT_EQ(meterRows(), 122);
    EXPECT_EQ(meterCell(1, 120), "last");
    EXPECT_TRUE(boxes.shown().empty());

    station.addInEditor("one too many");
    EXPECT_EQ(boxes.texts(), std::vector<QString>{"最多只能添加120台设备!"});
    // The refused add leaves the row count as it was.
    EXPECT_EQ(meterRows(), 122);
}

TEST_F(MeterEditor, DevicesOnOnePortShareItsBaudRate)
{
    // A and B share serial index 1 while C is on index 4; the baud rate is kept per port, not per
    // device.
    station.addInEditor("A", 1);
    station.addInEditor("B", 1);
    station.addInEditor("C", 4);
    clickDevice(1);
    station.choose("cboBox_MeterCommBaundrate", 4);
    station.click("btn_MeterModify");

    clickDevice(2);
    // B was never modified itself, yet it shows A's new rate because both devices use the same
    // port.
    EXPECT_EQ(station.widget<QComboBox>("cboBox_MeterCommBaundrate").currentText(), "19200");
    clickDevice(3);
    EXPECT_EQ(station.widget<QComboBox>("cboBox_MeterCommBaundrate").currentText(), "9600");
}

TEST_F(MeterEditor, DeletingMovesTheLaterDevicesUpAndLoadsTheNext)
{
    station.addInEditor("A");
    // The third argument appears to set B's address; "2" is what the edit shows once B is loaded
    // after the delete.
    station.addInEditor("B", 0, "2");
    station.addInEditor("C", 0, "3");
    station.type("ed_ChannelUnit", "℃");
    station.click("btn_ChannelModify");
    // Slot 2 is C's run-time record; setting it shows whether whole records move up when A is
    // removed.
    station.polled(2).ChannelValues[0] = 42.5f;
    station.polled(2).Online = 1;
    clickDevice(1);
    station.click("btn_MeterDel");

    EXPECT_EQ(meterRows(), 4);
    EXPECT_EQ(meterCell(1, 1), "B");
    EXPECT_EQ(meterCell(1, 2), "C");
    EXPECT_EQ(meterCell(1, 3), "");
    // The selection stays on row 1, which now holds the device that followed the deleted one, and
    // that device is loaded.
    EXPECT_EQ(station.widget<StringGrid>("strgGrid_MeterList").Row(), 1);
    EXPECT_EQ(station.text("ed_MeterName"), "B");
    EXPECT_EQ(station.text("ed_MeterAddr"), "2");
    EXPECT_EQ(station.widget<QGroupBox>("grupBox_MeterChannelInfo").title(), "B:通道信息");
    // Whole records move, run-time part included; the freed slot keeps a
    // copy, of which the next device takes what its add does not set.
    EXPECT_EQ(+station.polled(1).ChannelValues[0], 42.5f);
    EXPECT_EQ(+station.polled(1).Online, 1);
    // D goes into the freed slot 2, which still holds C's copy, so D inherits C's unit.
    station.addInEditor("D");
    EXPECT_EQ(channelCell(3, 1), "℃");
}

TEST_F(MeterEditor, NoClickTakesTheHighlightOffTheSelectedRow)
{
    station.addInEditor("A");
    station.addInEditor("B");
    station.addInEditor("C");
    StringGrid& grid = station.widget<StringGrid>("strgGrid_MeterList");
    clickDevice(2);
    ASSERT_EQ(grid.Row(), 2);

    // None of these clicks hits a data row normally: one lands below the rows, one on the heading,
    // and one is a control-click on another row.
    mouseClick(grid.viewport(), belowTheRows(grid));
    mouseClick(grid.horizontalHeader()->viewport(), inTheHeadingRow());
    mouseClick(grid.viewport(), cellCentre(grid, 1, 2), Qt::ControlModifier);
    EXPECT_EQ(grid.Row(), 2);
    // Grid row 2 is selection-model row 1 here, because the heading row is drawn by the horizontal
    // header.
    EXPECT_TRUE(grid.selectionModel()->isRowSelected(1)) << "the row that \"删除\" takes is the one shown";

    station.click("btn_MeterDel");
    // Deleting removes B, the row that stayed selected, and leaves A and C.
    EXPECT_EQ(meterCell(1, 1), "A");
    EXPECT_EQ(meterCell(1, 2), "C");
}

TEST_F(MeterEditor, DeletingTheLastRowOrTheOnlyDeviceLoadsNothing)
{
    station.addInEditor("A");
    station.addInEditor("B");
    // No row was clicked, so the delete takes the selected last device B. Nothing else is loaded,
    // and the edits still show B.
    station.click("btn_MeterDel");
    EXPECT_EQ(meterRows(), 3);
    EXPECT_EQ(station.text("ed_MeterName"), "B");
    EXPECT_EQ(station.widget<QGroupBox>("grupBox_MeterChannelInfo").title(), "B:通道信息");

    clickDevice(1);
    station.click("btn_MeterDel");
    EXPECT_EQ(meterRows(), 2);
    EXPECT_EQ(meterCell(1, 0), "设备名称");
    EXPECT_EQ(meterCell(1, 1), "");
    // After the only device is deleted, the grid has the heading and the trailing row only, while
    // the edits and channel grid keep showing A.
    EXPECT_EQ(station.text("ed_MeterName"), "A");
    EXPECT_EQ(channelCell(1, 1), "CH1");

    // With no device the channel buttons do nothing.
    station.click("btn_ChannelAdd");
    station.click("btn_ChannelDel");
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(channelRows(), 3);
}

TEST_F(MeterEditor, NextAddTakesOverWhatTheFreedSlotHeld)
{
    station.addInEditor("A");
    station.addInEditor("B");
    station.choose("cboBox_ChannelPoin", 2);
    station.type("ed_ChannelUnit", "℃");
    station.widget<ColorBox>("colorBox_ChannelColor").setSelected(clRed);
    station.type("ed_ChannelHA", "50");
    station.click("btn_ChannelModify");
    addChannel("second");
    clickDevice(2);
    // B's slot is freed but keeps B's data, including the second channel.
    station.click("btn_MeterDel");

    station.addInEditor("C");
    const MeterConfig m = saved(1);
    // The add writes the count, the first channel's name and its HA limit; the decimal point,
    // unit, colour and the second channel's name come from what B left behind.
    EXPECT_EQ(+m.ChannelNum, 1);
    EXPECT_STREQ(m.Channels[0].ChannelName, "CH1");
    EXPECT_EQ(+m.Channels[0].ChannelHA, 0.0f);
    EXPECT_EQ(+m.Channels[0].ChannelPoin, 2);
    EXPECT_EQ(fromGbkField(m.Channels[0].ChannelUnit), "℃");
    EXPECT_EQ(+m.Channels[0].ChannelColor, clRed);
    EXPECT_STREQ(m.Channels[1].ChannelName, "second");
    EXPECT_EQ(channelCell(2, 1), "2");
    EXPECT_EQ(channelCell(3, 1), "℃");
}

TEST_F(MeterEditor, TrailingRowsChangeNothingAndShowNothing)
{
    station.addInEditor("A");
    addChannel("ch2");
    station.click("btn_MeterSave");
    const std::string before = station.configFile();

    // Row 2 is the trailing empty row, so nothing is selected for the buttons to act on.
    clickDevice(2);
    station.type("ed_MeterAddr", "99");
    station.type("ed_ChannelName", "x");
    for (const char* button :
         {"btn_MeterDel", "btn_MeterModify", "btn_ChannelAdd", "btn_ChannelDel", "btn_ChannelModify"})
        station.click(button);
    EXPECT_EQ(meterRows(), 3);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(station.widget<StringGrid>("strgGrid_MeterList").Row(), 2);
    station.click("btn_MeterSave");
    // The file is byte for byte the same as before, so none of the clicks changed stored data.
    EXPECT_EQ(station.configFile(), before);
}

TEST_F(MeterEditor, TheFortyEighthChannelIsTheLast)
{
    // 47 channels plus the one added here make 48; the grid then has 50 rows counting the heading
    // and the trailing row.
    station.addDevice(namedDevice("A", numberedNames("CH", 47)));
    start();
    clickDevice(1);
    addChannel("ch48");
    EXPECT_EQ(channelRows(), 50);
    EXPECT_EQ(channelCell(1, 48), "ch48");
    // The new channel is selected after the add.
    EXPECT_EQ(station.widget<StringGrid>("strgGrid_MeterChannelList").Row(), 48);
    EXPECT_TRUE(boxes.shown().empty());

    addChannel("ch49");
    EXPECT_EQ(boxes.texts(), std::vector<QString>{"每台设备最多48通道!"});
    EXPECT_EQ(channelRows(), 50);
    // The refused 49th channel is not stored.
    EXPECT_EQ(+saved(0).ChannelNum, 48);
}

TEST_F(MeterEditor, DeletingAChannelMovesTheLaterOnesUp)
{
    station.addInEditor("A");
    addChannel("two");
    addChannel("three");
    // Channel row 2 is "two". After the delete, "three" moves up to row 2, is renumbered 2 and
    // gets loaded.
    clickChannel(2);
    station.click("btn_ChannelDel");
    EXPECT_EQ(channelRows(), 4);
    EXPECT_EQ(channelCell(1, 2), "three");
    EXPECT_EQ(channelCell(0, 2), "2");
    EXPECT_EQ(station.text("ed_ChannelName"), "three");
    EXPECT_EQ(+saved(0).ChannelNum, 2);
}

TEST_F(MeterEditor, TheOnlyChannelOrTheTrailingRowCannotBeDeleted)
{
    const std::vector<QString> refusal{"通道不可删除, 每台设备至少要有一个通道!"};
    station.addInEditor("A");
    // The device's only channel is refused with the same message as the trailing row.
    station.click("btn_ChannelDel");
    EXPECT_EQ(boxes.texts(), refusal);
    EXPECT_EQ(channelRows(), 3);

    boxes.clear();
    addChannel("two");
    // Row 3 is the trailing row after the two channels in rows 1 and 2.
    clickChannel(3);
    station.click("btn_ChannelDel");
    EXPECT_EQ(boxes.texts(), refusal);
    EXPECT_EQ(channelRows(), 4);
}

TEST_F(MeterEditor, LimitsComeBackInFiveDigitsAndAreStoredSo)
{
    station.addInEditor("A");
    station.type("ed_ChannelLLA", "1234.5678");
    station.type("ed_ChannelLA", "-0.5");
    station.type("ed_ChannelHA", "1e3");
    station.type("ed_ChannelHHA", "123456.7");
    station.click("btn_ChannelModify");
    // The full float typed is stored, while the grid and edits show five significant digits:
    // 1234.5678 becomes 1234.6 and 123456.7 becomes 1.2346E005.
    EXPECT_EQ(+saved(0).Channels[0].ChannelLLA, 1234.5678f);
    EXPECT_EQ(channelCell(5, 1), "1234.6");
    EXPECT_EQ(channelCell(6, 1), "-0.5");
    EXPECT_EQ(channelCell(7, 1), "1000");
    EXPECT_EQ(channelCell(8, 1), "1.2346E005");
    EXPECT_EQ(station.text("ed_ChannelLLA"), "1234.6");

    // Modifying again reads the rounded text back from the edit, so the stored value becomes
    // 1234.6.
    station.click("btn_ChannelModify");
    EXPECT_EQ(+saved(0).Channels[0].ChannelLLA, 1234.6f);
}

TEST_F(MeterEditor, LimitThatIsNotANumberEndsTheChannelChange)
{
    station.addInEditor("A");
    station.type("ed_ChannelName", "renamed");
    station.choose("cboBox_ChannelPoin", 3);
    station.type("ed_ChannelLLA", "1");
    station.type("ed_ChannelLA", "abc");
    station.type("ed_ChannelUnit", "kPa");
    try {
        // Called directly so that the conversion exception reaches the test instead of stopping
        // inside the click.
        station.window().btn_ChannelModifyClick();
        FAIL() << "no conversion error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), "'abc' is not a valid floating point value");
    }
    // Fields handled before LA (name, decimal point, LLA) are stored; the unit, handled after it,
    // is not, and the grid row is not refreshed.
    const ChannelRecord ch = saved(0).Channels[0];
    EXPECT_STREQ(ch.ChannelName, "renamed");
    EXPECT_EQ(+ch.ChannelPoin, 3);
    EXPECT_EQ(+ch.ChannelLLA, 1.0f);
    EXPECT_STREQ(ch.ChannelUnit, "");
    EXPECT_EQ(channelCell(1, 1), "CH1");

    // Adding a channel parses the same limits and fails the same way, before any channel is added.
    EXPECT_THROW(station.window().btn_ChannelAddClick(), EConvertError);
    EXPECT_EQ(channelRows(), 3);
    EXPECT_EQ(+saved(0).ChannelNum, 1);
}

TEST_F(MeterEditor, LimitBeyondFloatRangeBecomesInfinite)
{
    station.addInEditor("A");
    // Values beyond float range are not refused; they are stored as plus or minus infinity.
    station.type("ed_ChannelHHA", "1e300");
    station.type("ed_ChannelLLA", "-1e300");
    station.click("btn_ChannelModify");
    const ChannelRecord ch = saved(0).Channels[0];
    EXPECT_EQ(+ch.ChannelHHA, std::numeric_limits<float>::infinity());
    EXPECT_EQ(+ch.ChannelLLA, -std::numeric_limits<float>::infinity());
}

TEST_F(MeterEditor, ChannelGridPaintsOnlyTheColourColumnInTheChannelColour)
{
    station.addInEditor("A");
    station.widget<ColorBox>("colorBox_ChannelColor").setSelected(clLime);
    station.click("btn_ChannelModify");
    addChannel("two");

    const StringGrid& grid = station.widget<StringGrid>("strgGrid_MeterChannelList");
    // The heading cell is painted in the button face colour, not in the channel colour.
    EXPECT_EQ(grid.cellPaint(4, 0, false).brush, toQColor(clBtnFace));
    for (bool selected : {false, true}) {
        // The colour column shows the channel colour with black text whether or not the row is
        // selected, while other columns stay white even when selected.
        const GridCellPaint colour = grid.cellPaint(4, 1, selected);
        EXPECT_EQ(colour.brush, QColor(0, 255, 0));
        EXPECT_EQ(colour.font, QColor(0, 0, 0));
        EXPECT_EQ(grid.cellPaint(1, 1, selected).brush, QColor(255, 255, 255));
    }
    EXPECT_EQ(channelCell(4, 1), "C");
    // Row 3 is the trailing row, so it gets no channel colour.
    EXPECT_EQ(grid.cellPaint(4, 3, false).brush, QColor(255, 255, 255));

    // No selected device: no channel colour anywhere.
    station.widget<StringGrid>("strgGrid_MeterList").setRow(2);
    EXPECT_EQ(grid.cellPaint(4, 1, false).brush, QColor(255, 255, 255));
}

TEST_F(MeterEditor, SetValueColumnStaysWithItsRow)
{
    station.addInEditor("A");
    station.addInEditor("B");
    // Column 3 is the set-value column; it is written straight into the grid, not into any record.
    station.widget<StringGrid>("strgGrid_MeterList").setCell(3, 1, "12.5");
    clickDevice(1);
    station.click("btn_MeterDel");
    EXPECT_EQ(meterCell(1, 1), "B");
    // The delete moves the set-value cell up together with B's row.
    EXPECT_EQ(meterCell(3, 1), "12.5");
}

TEST_F(MeterEditor, TextEditsHoldAtMostTheirFieldsBytes)
{
    struct Case {
        const char* edit;
        int bytes;
    };
    for (const Case& c : {Case{"ed_MeterName", 39}, Case{"ed_ChannelName", 39}, Case{"ed_ChannelUnit", 19},
                          Case{"ed_MeterIPAddr", 15}}) {
        QLineEdit& edit = station.widget<QLineEdit>(c.edit);
        edit.clear();
        // Fills the edit with bytes/2 two-byte characters, which is 38 bytes for a 39-byte limit.
        edit.insert(QString(c.bytes / 2, QChar(0x8BBE)));  // 设, two bytes in GBK
        // One more two-byte character would pass the limit, so it is refused and the length stays
        // at bytes/2*2.
        edit.insert("设");
        EXPECT_EQ(toGbk(edit.text()).size(), c.bytes / 2 * 2) << c.bytes;
        // Every limit here is odd, so one single-byte character still fits and brings the text to
        // exactly the limit.
        edit.insert("x");
        EXPECT_EQ(toGbk(edit.text()).size(), c.bytes) << c.bytes;
    }
    QLineEdit& name = station.widget<QLineEdit>("ed_MeterName");
    name.clear();
    // A character with no GBK encoding is refused entirely rather than stored in some substitute
    // form.
    name.insert(QString::fromUtf8("\xF0\x9F\x98\x80"));  // no GBK for it
    EXPECT_EQ(name.text(), "");
}

// Config.dat after a save: what changed lies only in the ranges given, each
// (offset, length); the rest is as before.
void expectOnlyChanged(const std::string& before, const std::string& after,
                       std::initializer_list<std::pair<std::size_t, std::size_t>> ranges)
{
    // The before image with each allowed range overwritten from the after image; any difference
    // outside those ranges makes the comparison fail.
    std::string expected = before;
    for (const auto& [offset, length] : ranges)
        expected.replace(offset, length, after.substr(offset, length));
    EXPECT_EQ(after, expected);
}

TEST_F(MeterEditor, EachSaveWritesItsFieldsAndNothingMore)
{
    // The count takes the first 4 bytes and the baud table has 4 bytes per COM port.
    constexpr std::size_t CountBytes = 4, BaudTableBytes = 4 * MaxComPorts;
    const std::size_t slotsOffset = std::size_t(ConfigFile::slotOffset(0)), twoSlots = 2 * sizeof(MeterConfig);
    station.addInEditor("A", 1);
    station.addInEditor("B", 2);
    addChannel("two");
    station.choose("cboBox_MeterCommBaundrate", 6);
    station.click("btn_MeterModify");
    const std::string before = station.configFile();
    ASSERT_EQ(before.size(), 477608u);

    // The channel save writes the device count and the device slots but leaves the baud table
    // alone.
    station.click("btn_ChannelSave");
    const std::string channelsSaved = station.configFile();
    expectOnlyChanged(before, channelsSaved, {{0, CountBytes}, {slotsOffset, twoSlots}});
    EXPECT_EQ(station.savedMeterCount(), 2);
    EXPECT_STREQ(station.savedDevice(0).MeterName, "A");
    EXPECT_EQ(+station.savedDevice(1).ChannelNum, 2);
    EXPECT_EQ(station.savedPortBaud(2), 0) << "the baud table is not saved";

    station.click("btn_MeterSave");
    // The device save afterwards changes only the baud table, since the count and slots were
    // already up to date.
    expectOnlyChanged(channelsSaved, station.configFile(), {{ConfigFile::PortBaudTableOffset, BaudTableBytes}});
    EXPECT_EQ(station.savedPortBaud(2), 6);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(MeterEditor, SavedTableComesBackAtTheNextStart)
{
    addUnreachableDevice("锅炉");
    addChannel("温度");
    // Saving happens before the "unsaved" add, so only the Ethernet device and its two channels
    // survive the restart.
    station.click("btn_MeterSave");
    station.addInEditor("unsaved");

    station.start();
    EXPECT_EQ(meterRows(), 3);
    EXPECT_EQ(meterCell(0, 1), "以太网");
    EXPECT_EQ(meterCell(1, 1), "锅炉");
    EXPECT_EQ(station.text("ed_MeterIPAddr"), "127.0.0.1");
    // Channel row 2 holds the added channel, after the default first one.
    EXPECT_EQ(channelCell(1, 2), "温度");
}

TEST_F(MeterEditor, RunModeLoadsTheFirstDevice)
{
    addUnreachableDevice("first");
    addUnreachableDevice("second");
    ASSERT_EQ(station.text("ed_MeterName"), "second");
    // Leaving configuration mode selects device row 1 and its first channel, even though the
    // second device was the one loaded.
    station.click("btn_SignOut");
    EXPECT_EQ(station.widget<StringGrid>("strgGrid_MeterList").Row(), 1);
    EXPECT_EQ(station.text("ed_MeterName"), "first");
    EXPECT_EQ(station.widget<QGroupBox>("grupBox_MeterChannelInfo").title(), "first:通道信息");
    EXPECT_EQ(station.widget<StringGrid>("strgGrid_MeterChannelList").Row(), 1);
}

}  // namespace
