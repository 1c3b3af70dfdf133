/*
 * Tests the batch-add dialog of the station's device list. They cover its initial layout, batches
 * that append numbered devices and load the last one, refused batches that keep the dialog open
 * with one error box, cancelling, names cut to their GBK fields, and the exact bytes written to
 * Config.dat. The BatchAdd fixture starts a StationDriver in configuration mode with some existing
 * devices. batchAdd registers a whenShown handler that fills in and confirms the dialog, then
 * clicks the add button, which opens the dialog and runs that handler. MessageBoxCapture collects
 * every message box shown along the way.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "station/MeterBatchAddForm.h"
#include "station/StringGrid.h"
#include "station/core/ConfigFile.h"
#include "support/DeviceSlots.h"
#include "support/FileBytes.h"
#include "support/GuiApp.h"
#include "support/ModalDialog.h"
#include "support/StationDriver.h"

namespace {

using Edits = std::vector<std::pair<const char*, QString>>;
using Choices = std::vector<std::pair<const char*, int>>;

// A fresh base directory.
class BatchAdd : public testing::Test {
protected:
    // The GUI application has to exist before the station starts or any dialog is built; SetUp
    // runs before every test body.
    void SetUp() override { ensureGuiApp(); }

    // Devices "old1".."oldN" of one channel in Config.dat, and the station
    // started in configuration mode, the first one loaded.
    void haveDevices(int count)
    {
        // Each device has a single channel with an empty name. Numbering starts at 1, so k = 0
        // gives "old1".
        for (int k = 0; k < count; ++k)
            station.addDevice(namedDevice(QStringLiteral("old%1").arg(k + 1), {QString()}));
        // The devices are added before the start so that the station loads them. After the start,
        // the first of them is the loaded row.
        startInConfigMode();
    }

    void startInConfigMode()
    {
        station.start();
        // Every test here begins in configuration mode.
        station.window().EnterConfigMode();
    }

    // Fills in the dialog and presses "确认". When a message keeps the dialog
    // open, checks that it still holds what was typed and cancels it.
    void batchAdd(const Edits& edits, const Choices& choices = {})
    {
        // Reset on each call, because one test may run several batches through the same fixture.
        stayedOpen = false;
        // The handler only runs once the dialog is shown, inside the click at the end of this
        // method, so it must be registered first. It captures edits and choices by value.
        whenShown<Tfm_MeterBatchAddForm>([this, edits, choices](Tfm_MeterBatchAddForm& dialog) {
            for (const auto& [name, text] : edits)
                type(dialog, name, text);
            for (const auto& [name, item] : choices)
                choose(dialog, name, item);
            press(dialog, "bt_Ok");
            // A dialog that has closed accepted the batch. The checks below only apply when a
            // refusal left it open.
            if (!dialog.isVisible())
                return;
            stayedOpen = true;
            // A refusal must leave every typed text exactly as it was.
            for (const auto& [name, text] : edits)
                EXPECT_EQ(dialog.findChild<QLineEdit*>(name)->text(), text) << name;
            // Cancelling ends the dialog, so the click below can return.
            press(dialog, "bt_Cancel");
        });
        station.click("btn_MeterBatchAdd");
    }

    // In every case here the grid has two more rows than there are devices, for example 4 rows for
    // 2 devices. Devices start at row 1.
    int meterRows() const { return station.widget<StringGrid>("strgGrid_MeterList").RowCount(); }
    // Column 0 holds the mode text, column 1 the name and column 2 the address.
    QString meterCell(int col, int row) const { return station.cell("strgGrid_MeterList", col, row); }
    // Slot k as "保存" writes it.
    MeterConfig saved(int slot)
    {
        // Saving writes every slot to the file first. The slot is zero-based, so saved(9) is the
        // tenth device.
        station.click("btn_MeterSave");
        return station.savedDevice(slot);
    }

    // boxes is declared before station, so it is built first and destroyed last. It therefore
    // captures anything the station shows while it closes.
    MessageBoxCapture boxes;
    StationDriver station;
    bool stayedOpen = false;
};

TEST_F(BatchAdd, DialogStartsWithItsInitialEntries)
{
    // The dialog is built on its own, without a station.
    Tfm_MeterBatchAddForm dialog;
    EXPECT_EQ(dialog.windowTitle(), "设备批量添加");
    EXPECT_EQ(dialog.size(), QSize(387, 294));

    struct Edit {
        const char* label;
        const char* edit;
        const char* initial;
        int maxLength;
    };
    // The default maxLength of a fresh QLineEdit, which stands for "no limit set".
    const int none = QLineEdit().maxLength();
    const Edit edits[] = {
        {"设备数", "ed_MeterAddCount", "1", none},     {"设备共用名称", "ed_MeterName", "设备", 39},
        {"设备起始地址", "ed_MeterAddr", "1", none},   {"记录间隔", "ed_MeterPreRecordTime", "1", none},
        {"起始寄存器地址", "ed_CommStartReg", "0", 5}, {"每台通道数", "ed_MeterChCount", "1", none},
        {"通道共用名称", "ed_ChName", "通道", 39},     {"设备IP地址", "ed_MeterIPAddr", "192.168.0.101", 15},
        {"通讯端口", "ed_Port", "1000", 39},           {"下下限报警", "ed_ChannelLLA", "-50", 10},
        {"下限报警", "ed_ChannelLA", "0", 10},         {"上限报警", "ed_ChannelHA", "500", 10},
        {"上上限报警", "ed_ChannelHHA", "10000", 10},  {"通道单位", "ed_ChannelUnit", "℃", 19},
    };
    // The first label carrying the caption decides the result. It must end above the control and
    // share its left edge. If no label carries the caption, the result is false.
    auto labelAbove = [&dialog](const QString& caption, const QWidget* control) {
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            if (label->text() == caption)
                return label->geometry().bottom() < control->geometry().top()
                    && label->geometry().left() == control->geometry().left();
        return false;
    };
    for (const Edit& e : edits) {
        const auto* edit = dialog.findChild<QLineEdit*>(e.edit);
        ASSERT_NE(edit, nullptr) << e.edit;
        EXPECT_EQ(edit->text(), e.initial) << e.edit;
        EXPECT_EQ(edit->maxLength(), e.maxLength) << e.edit;
        EXPECT_TRUE(labelAbove(e.label, edit)) << e.label;
    }

    struct Box {
        const char* label;
        const char* box;
        QStringList items;
    };
    QStringList ports;
    // The serial ports expected are COM1 to COM40, in that order.
    for (int n = 1; n <= 40; ++n)
        ports << QStringLiteral("COM%1").arg(n);
    const Box boxes[] = {
        {"通讯代码", "cbo_MeterCommStyle", {"3X", "4X"}},
        {"通讯模式", "cbo_CommMod", {"串口", "因特网"}},
        {"通信串口", "cboBox_MeterCommSerial", ports},
        {"小数点位数", "cboBox_ChannelPoin", {"0", "1", "2", "3", "4"}},
    };
    for (const Box& b : boxes) {
        const auto* box = dialog.findChild<QComboBox*>(b.box);
        ASSERT_NE(box, nullptr) << b.box;
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        EXPECT_EQ(items, b.items) << b.box;
        EXPECT_EQ(box->currentIndex(), 0) << b.box;
        EXPECT_TRUE(labelAbove(b.label, box)) << b.label;
    }

    const auto* ok = dialog.findChild<QPushButton*>("bt_Ok");
    EXPECT_EQ(ok->text(), "确认");
    // Being the default button, "确认" is the one that Enter presses.
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(dialog.findChild<QPushButton*>("bt_Cancel")->text(), "取消");
}

// existing is the number of devices before the batch. count, channels, address and startRegister
// are the texts typed into the dialog. storedRegister is the register value expected after
// storing.
struct AcceptedCase {
    const char* what;
    int existing;
    const char* count;
    const char* channels;
    const char* address;
    const char* startRegister;
    std::vector<int> addresses;  // of the new devices, in order
    int storedRegister;
    std::vector<std::pair<int, std::int32_t>> colours;  // channel index, colour
};

// Tells gtest to print a case by its description alone.
void PrintTo(const AcceptedCase& c, std::ostream* os)
{
    *os << c.what;
}

class AcceptedBatch : public BatchAdd, public testing::WithParamInterface<AcceptedCase> {};

TEST_P(AcceptedBatch, AppendsNumberedDevicesAndLoadsTheLast)
{
    const AcceptedCase c = GetParam();
    SCOPED_TRACE(c.what);
    haveDevices(c.existing);
    batchAdd({{"ed_MeterAddCount", c.count},
              {"ed_MeterChCount", c.channels},
              {"ed_MeterAddr", c.address},
              {"ed_CommStartReg", c.startRegister}});

    // An accepted batch shows no message and closes the dialog.
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_FALSE(stayedOpen);
    const int added = int(c.addresses.size());
    const int meterCount = c.existing + added;
    // The grid holds the old devices, the new ones and its two extra rows.
    ASSERT_EQ(meterRows(), meterCount + 2);
    // The slots are read from what saving writes, so the save has to come first.
    station.click("btn_MeterSave");
    EXPECT_EQ(station.savedMeterCount(), meterCount);
    const int channels = QString(c.channels).toInt();
    for (int i = 0; i < added; ++i) {
        const int k = c.existing + i;
        const MeterConfig m = station.savedDevice(k);
        const QString name = QStringLiteral("设备%1").arg(k + 1);
        EXPECT_EQ(fromGbkField(m.MeterName), name);
        // Unary plus promotes small integer fields to int, so a failure prints numbers rather than
        // characters.
        EXPECT_EQ(+m.MeterAddr, c.addresses[std::size_t(i)]) << k;
        EXPECT_EQ(+m.CommStartReg, c.storedRegister);
        EXPECT_EQ(+m.ChannelNum, channels);
        EXPECT_EQ(fromGbkField(m.Channels[0].ChannelName), "通道1");
        // Channels are numbered from 1, so the last one, at index channels - 1, is named after the
        // channel count.
        EXPECT_EQ(fromGbkField(m.Channels[channels - 1].ChannelName), QStringLiteral("通道%1").arg(channels));
        for (const auto& [channel, colour] : c.colours)
            EXPECT_EQ(+m.Channels[channel].ChannelColor, colour) << "channel " << channel;
        // Slot k is shown on grid row k + 1.
        EXPECT_EQ(meterCell(1, k + 1), name);
        EXPECT_EQ(meterCell(2, k + 1), QString::number(c.addresses[std::size_t(i)]));
    }
    if (c.existing > 0) {
        // The old devices stay in front of the new ones.
        EXPECT_EQ(fromGbkField(station.savedDevice(c.existing - 1).MeterName), QStringLiteral("old%1").arg(c.existing));
    }
    // The grid's selection moves to the last device's row, and that device's fields are loaded
    // into the edits and the group box title.
    EXPECT_EQ(station.widget<StringGrid>("strgGrid_MeterList").Row(), meterCount);
    const QString last = QStringLiteral("设备%1").arg(meterCount);
    EXPECT_EQ(station.text("ed_MeterName"), last);
    EXPECT_EQ(station.widget<QGroupBox>("grupBox_MeterChannelInfo").title(), last + ":通道信息");
}

// "numbered after three": the new devices are named 设备4 and 设备5 after their slot numbers, while
// their addresses count from the typed 1. "colours wrap": channel 16 takes channel 0's colour.
// "addresses wrap": 255 + 1 is stored as 0. "register cut": 70000 - 65536 = 4464. "full table":
// 117 + 3 = 120 devices of 48 channels are still accepted, and channel 47 takes channel 15's
// colour, because 47 mod 16 = 15.
INSTANTIATE_TEST_SUITE_P(
    Cases, AcceptedBatch,
    testing::Values(AcceptedCase{"numbered after three",
                                 3,
                                 "2",
                                 "4",
                                 "1",
                                 "0",
                                 {1, 2},
                                 0,
                                 {{0, 0xFF0000}, {1, 0x0000FF}, {2, 0x00FF00}, {3, 0x008000}}},
                    AcceptedCase{"colours wrap after sixteen",
                                 0,
                                 "1",
                                 "17",
                                 "1",
                                 "0",
                                 {1},
                                 0,
                                 {{4, 0xFFFFFF}, {7, 0xF0CAA6}, {14, 0x00A5FF}, {15, 0xC1B6FF}, {16, 0xFF0000}}},
                    AcceptedCase{"addresses wrap", 0, "3", "1", "255", "0", {255, 0, 1}, 0, {}},
                    AcceptedCase{"register cut to 16 bits", 0, "1", "1", "1", "70000", {1}, 4464, {}},
                    AcceptedCase{
                        "a full table of full devices", 117, "3", "48", "1", "0", {1, 2, 3}, 0, {{47, 0xC1B6FF}}}),
    [](const testing::TestParamInfo<AcceptedCase>& info) { return "case" + std::to_string(info.index); });

// The edits override the dialog's initial texts. message is the text of the single error box
// expected.
struct RefusedCase {
    const char* what;
    int existing;
    Edits edits;
    const char* message;
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.what;
}

class RefusedBatch : public BatchAdd, public testing::WithParamInterface<RefusedCase> {};

// A refused batch keeps the dialog open, shows exactly one "错误" box and leaves the device rows as
// they were.
TEST_P(RefusedBatch, TellsWhyAndAddsNothing)
{
    const RefusedCase c = GetParam();
    SCOPED_TRACE(c.what);
    haveDevices(c.existing);
    batchAdd(c.edits);
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0], (ShownMessage{"错误", c.message}));
    EXPECT_EQ(meterRows(), c.existing + 2);
}

const char* const TooManyDevices = "添加后设备个数大于120台, 请减少要添加的设备数!";
const char* const TooManyChannels = "设备通道数不得大于48个, 请减少要添加的通道数!";
const char* const NoChannel = "每台设备至少要有1个通道!";
const char* const NotANumber = "请正确输入数值!";

// 3 + 118 = 121 is over the limit of 120. 3 + 2147483647 would overflow an int, yet it is still
// refused as too many. The last three cases show the order of the checks: numbers first, then the
// device count, then the channel count. "5OO" uses letter O.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedBatch,
    testing::Values(RefusedCase{"121 devices", 3, {{"ed_MeterAddCount", "118"}}, TooManyDevices},
                    RefusedCase{"a count that would wrap", 3, {{"ed_MeterAddCount", "2147483647"}}, TooManyDevices},
                    RefusedCase{"49 channels", 0, {{"ed_MeterChCount", "49"}}, TooManyChannels},
                    RefusedCase{"no channel", 0, {{"ed_MeterChCount", "0"}}, NoChannel},
                    RefusedCase{"fewer than none", 0, {{"ed_MeterChCount", "-3"}}, NoChannel},
                    RefusedCase{"a port that is no integer", 0, {{"ed_Port", "60x"}}, NotANumber},
                    RefusedCase{"a limit that is no number", 0, {{"ed_ChannelHA", "5OO"}}, NotANumber},
                    RefusedCase{"a bad number before too many devices",
                                0,
                                {{"ed_MeterAddCount", "500"}, {"ed_CommStartReg", ""}},
                                NotANumber},
                    RefusedCase{"too many devices before too many channels",
                                0,
                                {{"ed_MeterAddCount", "121"}, {"ed_MeterChCount", "49"}},
                                TooManyDevices},
                    RefusedCase{"too many devices before no channel",
                                0,
                                {{"ed_MeterAddCount", "121"}, {"ed_MeterChCount", "0"}},
                                TooManyDevices}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return "case" + std::to_string(info.index); });

// A count of 0 adds nothing and shows no message, yet the last row (old2, row 2) is still loaded.
TEST_F(BatchAdd, NoDeviceToAddStillLoadsTheLastRow)
{
    haveDevices(2);
    batchAdd({{"ed_MeterAddCount", "0"}});
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(meterRows(), 4);
    EXPECT_EQ(station.widget<StringGrid>("strgGrid_MeterList").Row(), 2);
    EXPECT_EQ(station.text("ed_MeterName"), "old2");

    // Row 2 is deleted before row 1, so the remaining row keeps its number.
    for (int row : {2, 1}) {
        station.clickRow("strgGrid_MeterList", row);
        station.click("btn_MeterDel");
    }
    ASSERT_EQ(meterRows(), 2);
    // With no device left, a negative count still adds nothing and shows no box.
    batchAdd({{"ed_MeterAddCount", "-5"}});
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(meterRows(), 2);
}

// After cancelling, the first device stays loaded and no row is added.
TEST_F(BatchAdd, CancelAddsNothing)
{
    haveDevices(2);
    whenShown<Tfm_MeterBatchAddForm>([](Tfm_MeterBatchAddForm& dialog) {
        type(dialog, "ed_MeterAddCount", "3");
        press(dialog, "bt_Cancel");
    });
    station.click("btn_MeterBatchAdd");
    EXPECT_EQ(meterRows(), 4);
    EXPECT_EQ(station.widget<StringGrid>("strgGrid_MeterList").Row(), 1);
    EXPECT_EQ(station.text("ed_MeterName"), "old1");
}

TEST_F(BatchAdd, NamesAreCutToTheirFieldsOnCharacterBoundaries)
{
    // With nine devices already present, the new device is the tenth, slot 9, and its name ends in
    // "10". 19 × 设 plus "10" makes 40 bytes, one more than the field holds.
    haveDevices(9);
    const QString name(19, QChar(0x8BBE));     // 设: 38 bytes of GBK
    const QString channel(20, QChar(0x901A));  // 通: 40 bytes
    const QString unit(10, QChar(0x2103));     // ℃: 20 bytes
    batchAdd({{"ed_MeterName", name}, {"ed_ChName", channel}, {"ed_ChannelUnit", unit}});
    ASSERT_EQ(meterRows(), 12);
    const MeterConfig m = saved(9);
    // Device number 10 loses its last digit to the 39 bytes.
    EXPECT_EQ(fromGbkField(m.MeterName), name + "1");
    EXPECT_EQ(std::strlen(m.MeterName), 39u);
    // No half character: 39 bytes of two-byte characters keep 38.
    EXPECT_EQ(fromGbkField(m.Channels[0].ChannelName), QString(19, QChar(0x901A)));
    // The unit keeps 9 of its 10 two-byte characters, that is 18 bytes.
    EXPECT_EQ(fromGbkField(m.Channels[0].ChannelUnit), QString(9, QChar(0x2103)));
    EXPECT_EQ(std::strlen(m.Channels[0].ChannelUnit), 18u);
}

// Writes bytes into a slot image at the offset of a field.
void putBytes(std::string& slot, std::size_t offset, const std::string& bytes)
{
    // Overwrites in place, so the slot image keeps its size.
    slot.replace(offset, bytes.size(), bytes);
}

std::string le32(std::int32_t v)
{
    // Four bytes of v in the same byte form that put writes into the file images.
    std::string b(4, '\0');
    put(b, 0, v);
    return b;
}

std::string f32(float v)
{
    std::string b(4, '\0');
    put(b, 0, v);
    return b;
}

// A device of 0x5A bytes, but for the fields that loading would mend: one
// channel, COM6 and register type "4X", texts that end.
MeterConfig olderDevice()
{
    // Filling every byte, padding included, with 0x5A makes any byte that the batch leaves alone
    // easy to see.
    MeterConfig m;
    std::memset(static_cast<void*>(&m), 0x5A, sizeof m);
    m.ChannelNum = 1;
    m.CommSerial = 5;
    m.CommStyle = 1;
    m.CommMod = 0;
    // Each text gets a terminating zero in its last byte.
    m.IPAddr[sizeof m.IPAddr - 1] = '\0';
    m.MeterName[sizeof m.MeterName - 1] = '\0';
    ChannelRecord& c = m.Channels[0];
    c.ChannelPoin = 4;
    c.ChannelUnit[sizeof c.ChannelUnit - 1] = '\0';
    c.ChannelName[sizeof c.ChannelName - 1] = '\0';
    return m;
}

std::string bytesOf(const MeterConfig& m)
{
    // The object's raw bytes, padding included, for comparison with a slot of the file.
    return std::string(reinterpret_cast<const char*>(&m), sizeof m);
}

TEST_F(BatchAdd, SavedDevicesAreWhatTheDialogAskedByteForByte)
{
    // Slot 1 held an older device, deleted since: all that the batch does not set stays.
    station.addDevice(namedDevice("old1", {QString()}));
    // The older device goes into slot 1. Deleting row 2 below removes it from the list, but its
    // bytes are what the first new device is expected to start from.
    station.addDevice(olderDevice());
    startInConfigMode();
    station.clickRow("strgGrid_MeterList", 2);
    station.click("btn_MeterDel");
    // This value in slot 1's polled record must survive the batch unchanged, as checked after it.
    station.polled(1).ChannelValues[0] = 5.5f;

    batchAdd({{"ed_MeterAddCount", "2"},
              {"ed_MeterName", "Pump"},
              {"ed_MeterAddr", "7"},
              {"ed_MeterPreRecordTime", "5"},
              {"ed_CommStartReg", "40"},
              {"ed_MeterChCount", "2"},
              {"ed_ChName", "ch"},
              {"ed_MeterIPAddr", "10.0.0.7"},
              {"ed_Port", "502"},
              {"ed_ChannelLLA", "-1.5"},
              {"ed_ChannelLA", "0"},
              {"ed_ChannelHA", "2.25"},
              {"ed_ChannelHHA", "1e3"},
              {"ed_ChannelUnit", "kPa"}},
             {{"cbo_MeterCommStyle", 1}, {"cbo_CommMod", 1}, {"cboBox_MeterCommSerial", 4}, {"cboBox_ChannelPoin", 3}});
    // One old device, two new ones and the grid's two extra rows.
    ASSERT_EQ(meterRows(), 5);
    EXPECT_EQ(+station.polled(1).ChannelValues[0], 5.5f);
    station.click("btn_MeterSave");

    // The first new device lands in slot 1, over the older device's bytes. The second lands in
    // slot 2, which starts as zeros. Only the fields set below differ from those starting images.
    std::string expected[2] = {bytesOf(olderDevice()), std::string(sizeof(MeterConfig), '\0')};
    for (int i = 0; i < 2; ++i) {
        std::string& s = expected[i];
        // The address 7 or 8, then bytes for 2 channels, serial index 4 and the two choices of
        // index 1.
        putBytes(s, 0, std::string{char(7 + i), char(2), char(4), char(1), char(1)});  // address .. mode
        // Register 40, written in two bytes.
        putBytes(s, 5, std::string{char(40), char(0)});
        putBytes(s, 7, le32(5));
        putBytes(s, 15, le32(502));
        // The IP address together with its terminating zero, 9 bytes in all.
        putBytes(s, 19, std::string("10.0.0.7", 9));
        // The names are numbered after the slots: slots 1 and 2 give Pump2 and Pump3.
        putBytes(s, 35, std::string(i == 0 ? "Pump2" : "Pump3", 6));
        for (int j = 0; j < 2; ++j) {
            // Channel j's record starts at 75 and each record is 81 bytes long.
            const std::size_t c = 75 + 81 * std::size_t(j);
            putBytes(s, c, std::string(1, char(3)));
            putBytes(s, c + 1, le32(j == 0 ? 0xFF0000 : 0x0000FF));
            // The four limits as floats. The typed "1e3" is stored as 1000.
            putBytes(s, c + 5, f32(-1.5f) + f32(0.0f) + f32(2.25f) + f32(1000.0f));
            putBytes(s, c + 21, std::string("kPa", 4));
            putBytes(s, c + 41, std::string(j == 0 ? "ch1" : "ch2", 4));
        }
    }
    const std::string file = station.configFile();
    ASSERT_EQ(file.size(), std::size_t(ConfigFile::FileSize));
    // The file begins with the device count, 3.
    EXPECT_EQ(file.substr(0, 4), le32(3));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(file.substr(std::size_t(ConfigFile::slotOffset(1 + i)), sizeof(MeterConfig)), expected[i]) << i;

    // And so they come back at the next start, to be saved as they came.
    startInConfigMode();
    EXPECT_EQ(meterRows(), 5);
    // A device in mode 1 shows "以太网" in column 0.
    EXPECT_EQ(meterCell(0, 3), "以太网");
    EXPECT_EQ(meterCell(1, 3), "Pump3");
    station.click("btn_MeterSave");
    EXPECT_EQ(station.configFile(), file);
}

}  // namespace
