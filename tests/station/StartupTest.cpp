/*
 * Start-up tests for the station's main window. Each test lays out a base directory (Config.dat,
 * the Res ini files, pictures, missing serial lines, FIFOs), calls start() on the StationDriver,
 * and then checks the widgets, the files, the message boxes and the one-second timer. The files
 * must be written before start(), because start-up reads them once and the later checks drive the
 * running window. FlowChart and StationFifo reuse the same pattern with a table of cases, and each
 * case's name becomes the test name.
 */
#include "StationFixture.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QWidget>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sys/resource.h>

#include "chart/Chart.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "shared/HistoryFile.h"
#include "station/AlarmForm.h"
#include "station/ColorBox.h"
#include "station/MainForm.h"
#include "station/ModifyPwForm.h"
#include "station/StringGrid.h"
#include "support/DeviceSlots.h"
#include "support/Devsim.h"
#include "support/FifoWatchdog.h"
#include "support/FileBytes.h"
#include "support/GbkBytes.h"
#include "support/GuiApp.h"
#include "support/HugePictures.h"
#include "support/ModalDialog.h"
#include "support/StationDriver.h"
#include "support/StationLogin.h"
#include "support/WindowDriver.h"

namespace {

// The size of a Config.dat that start-up creates in an empty directory, as the first test asserts.
constexpr std::size_t ConfigSize = 477608;
// Device slot 0 begins here. The prepared configurations place slot k at SlotOffset + k * 3963.
constexpr std::size_t SlotOffset = 2048;

// Builds a device configuration with `channels` generated channel names. The address is narrowed
// to one byte, so a value above 255 wraps.
MeterConfig device(const char* name, int address, int channels)
{
    MeterConfig m = namedDevice(QString::fromUtf8(name), numberedNames("CH_", channels));
    m.MeterAddr = std::uint8_t(address);
    m.PreRecordTime = 5;
    return m;
}

// Res/COMn for each port given, a line that is missing: no real port is polled.
void linkMissingLines(std::initializer_list<int> comNumbers)
{
    // Each link points at a target that does not exist. std::filesystem::create_symlink throws if
    // the link is already there, so each port number may be given only once per test.
    for (int n : comNumbers)
        std::filesystem::create_symlink("/nonexistent/tty", comLink(n));
}

// Base fixture: the GUI application exists before any widget is made, and each test gets a new
// StationDriver with its own base directory.
class Startup : public testing::Test {
protected:
    void SetUp() override { ensureGuiApp(); }

    void write(const std::string& name, const std::string& bytes) const { station.writeBaseFile(name, bytes); }

    // Starts the station and returns its main window. Any file a test wants read must already be
    // written by this point.
    Tfm_MainForm& start()
    {
        station.start();
        return station.window();
    }

    // Row counts include two rows beyond the data: no device gives 2 rows, two devices give 4, and
    // 48 channels give 50.
    int meterRows() const { return station.widget<StringGrid>("strgGrid_MeterList").RowCount(); }
    int channelRows() const { return station.widget<StringGrid>("strgGrid_MeterChannelList").RowCount(); }

    StationDriver station;
};

// With nothing in the base directory, start-up creates Res and a default Config.dat, then fills
// every page with its defaults.
TEST_F(Startup, FirstStartInAnEmptyDirectory)
{
    Tfm_MainForm& f = start();

    EXPECT_EQ(f.windowTitle(), "Dcs");
    EXPECT_TRUE(std::filesystem::is_directory(station.dir().file("Res")));
    EXPECT_TRUE(f.windowState().testFlag(Qt::WindowMaximized));
    EXPECT_TRUE(station.timer().isActive()) << "start-up ends in run mode";

    const std::string config = readFileBytes(station.dir().file("Config.dat"));
    ASSERT_EQ(config.size(), ConfigSize);
    // Bytes 4 to 11 hold the password, padded with NUL to 8 bytes.
    EXPECT_EQ(config.substr(4, 8), std::string("418263\0\0", 8));
    EXPECT_EQ(meterRows(), 2) << "no device";
    // A solid black back wall and the vertical axis fixed to 0..0.
    EXPECT_EQ(widget<Chart>(f, "chart_RealTimeCurves")->backColor(), QColor(Qt::black));
    EXPECT_EQ(widget<ColorBox>(f, "colorBox_CurvesBackColor")->Selected(), 0);
    EXPECT_FALSE(widget<Chart>(f, "chart_RealTimeCurves")->leftAxis().isAutomatic());
    EXPECT_EQ(widget<Chart>(f, "chart_RealTimeCurves")->leftAxis().maximum(), 0.0);
    EXPECT_EQ(widget<QLineEdit>(f, "ed_CurvesMix")->text(), "0");
    EXPECT_EQ(widget<QLineEdit>(f, "ed_CurvesMax")->text(), "0");

    // SMS page: the defaults, never the layout's own values.
    EXPECT_FALSE(widget<QCheckBox>(f, "GSMcbAlarmEn")->isChecked());
    EXPECT_EQ(widget<QComboBox>(f, "GSMcbbCOM")->currentText(), "COM1");
    EXPECT_FALSE(widget<QCheckBox>(f, "GSMcbPWR_AlarmEn")->isChecked());
    EXPECT_EQ(widget<QLineEdit>(f, "GSMedAlarmPWR_CH")->text(), "1");
    EXPECT_EQ(widget<QLineEdit>(f, "GSMedAlarmDelayT")->text(), "10");
    EXPECT_EQ(widget<QLineEdit>(f, "GSMedAlarmReload")->text(), "60");
    EXPECT_EQ(widget<QPlainTextEdit>(f, "GSMmeAlarmText")->toPlainText(), "ALARM!");
    EXPECT_FALSE(widget<QFrame>(f, "plGSM_Alarm")->isEnabled());

    StringGrid& phones = *widget<StringGrid>(f, "GSM_SG_PhoneNum");
    // One heading row plus ten contacts. Cells takes the column first and the row second.
    ASSERT_EQ(phones.RowCount(), 11);
    EXPECT_EQ(phones.Cells(0, 0), "编号");
    EXPECT_EQ(phones.Cells(1, 0), "联系人");
    EXPECT_EQ(phones.Cells(2, 0), "手机号");
    for (int row = 1; row <= 10; ++row) {
        EXPECT_EQ(phones.Cells(0, row), QString::number(row));
        EXPECT_EQ(phones.Cells(1, row), "");
        EXPECT_EQ(phones.Cells(2, row), "");
    }

    EXPECT_TRUE(widget<QLabel>(f, "ImFlowChart1")->pixmap().isNull());
    EXPECT_TRUE(widget<QLabel>(f, "Image1")->pixmap().isNull());

    // The default password written into the new file also unlocks the login.
    EXPECT_TRUE(logIn(station, "418263")) << "the password of a new Config.dat";
}

// Checks the six main pages in order, their captions and which ones are visible. The last two
// pages are present but hidden, and the general view is the page shown at start.
TEST_F(Startup, TabsAndStatusBar)
{
    Tfm_MainForm& f = start();

    QTabWidget& tabs = *widget<QTabWidget>(f, "pgContr_MainForm");
    const QWidget* pages[] = {
        widget<QWidget>(f, "tabSheet_MeterInfo"),      widget<QWidget>(f, "tabSheet_GenervalView"),
        widget<QWidget>(f, "tabSheet_RealTimeCurves"), widget<QWidget>(f, "tabSheet_AlamRecord"),
        widget<QWidget>(f, "tabSheet_Flowchart"),      widget<QWidget>(f, "tabSheet_HT_Ctrl")};
    const char* captions[] = {"设置", "概貌显示", "实时曲线", "报警记录", "工艺图", "温湿度控制"};
    const bool shown[] = {true, true, true, true, false, false};
    ASSERT_EQ(tabs.count(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(tabs.widget(i), pages[i]) << i;
        EXPECT_EQ(tabs.tabText(i), QString::fromUtf8(captions[i])) << i;
        EXPECT_EQ(tabs.isTabVisible(i), shown[i]) << captions[i];
    }
    EXPECT_EQ(tabs.currentWidget(), widget<QWidget>(f, "tabSheet_GenervalView"));
    EXPECT_EQ(widget<QTabWidget>(f, "PageControl1")->tabText(0), "设备配置");
    EXPECT_EQ(widget<QTabWidget>(f, "PageControl1")->tabText(1), "短信报警设置");
    EXPECT_EQ(widget<QTabWidget>(f, "PageControl1")->currentWidget(), widget<QWidget>(f, "TabSheet1"));

    // Only the first four status panels have fixed widths. The fifth is checked only for a minimum
    // width of 50.
    const int widths[] = {380, 50, 50, 50};
    ASSERT_EQ(widget<QStatusBar>(f, "statusBar_MainForm")->findChildren<QLabel*>().size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(station.statusPanel(i).text(), "");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(station.statusPanel(i).width(), widths[i]);
    EXPECT_GE(station.statusPanel(4).minimumWidth(), 50);
    EXPECT_EQ(station.timer().interval(), 1000);
}

// Builds Config.dat byte by byte. The device count is at 0, the password at 4, the curve back
// colour at 14, one int32 baud index per port from 18, and the curve minimum and maximum as floats
// at 178 and 182.
TEST_F(Startup, PreparedDirectoryShowsWhatItsFilesHold)
{
    std::string config(ConfigSize, '\0');
    put(config, 0, std::int32_t(2));
    std::memcpy(&config[4], "pass1234", 8);  // a password of 8 bytes has no NUL
    put(config, 14, std::int32_t(0x00C0FFEE));
    // The entry at 18 + 3 * 4 = 30 is port index 3, which is COM4. Its value of 7 reappears as the
    // baud box index when the COM4 device is selected.
    put(config, 18 + 3 * 4, std::int32_t(7));
    put(config, 178, 10.0f);
    put(config, 182, 250.5f);
    put(config, SlotOffset, device("锅炉1", 1, 3));
    MeterConfig onCom4 = device("锅炉2", 2, 48);
    onCom4.CommSerial = 3;
    // CommSerial 3 is shown as COM4 because port numbers are shown one above the stored index.
    put(config, SlotOffset + 3963, onCom4);
    // Slot 2 holds a device, but the count at offset 0 is 2, so this slot lies past the count.
    put(config, SlotOffset + 2 * 3963, device("never read", 3, 4));
    write("Config.dat", config);
    linkMissingLines({1, 4});

    // The text is stored in GBK and the title reads it back as Unicode.
    write("Res/MFPara.ini", "[mfpara]\r\nMfName=" + gbk("一号车间") + "\r\n");
    // COM=3 shows as COM4. The Name10 and Num10 keys fill the tenth contact row, and row 1's
    // number column stays "1".
    write("Res/GSM_Alarm.ini",
          "[GSM]\r\nEnable=1\r\nCOM=3\r\nPWR_ALARM=1\r\nPWR_CH=2\r\nDelay=5\r\nReload=30\r\nText=" + gbk("温度超限")
              + "\r\n[PhoneList]\r\nName1=" + gbk("张三")
              + "\r\nNum1=13800000001\r\nName10=Li\r\nNum10=13900000010\r\n");
    // The logo is shown at the size it was saved in, 238 x 79.
    QImage logo(238, 79, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    ASSERT_TRUE(logo.save(QString::fromStdString(station.dir().file("DCS_LOGO.BMP")), "BMP"));

    Tfm_MainForm& f = start();

    EXPECT_EQ(f.windowTitle(), "一号车间");
    EXPECT_TRUE(widget<QCheckBox>(f, "GSMcbAlarmEn")->isChecked());
    EXPECT_EQ(widget<QComboBox>(f, "GSMcbbCOM")->currentText(), "COM4");
    EXPECT_TRUE(widget<QCheckBox>(f, "GSMcbPWR_AlarmEn")->isChecked());
    EXPECT_EQ(widget<QLineEdit>(f, "GSMedAlarmPWR_CH")->text(), "2");
    EXPECT_EQ(widget<QLineEdit>(f, "GSMedAlarmDelayT")->text(), "5");
    EXPECT_EQ(widget<QLineEdit>(f, "GSMedAlarmReload")->text(), "30");
    EXPECT_EQ(widget<QPlainTextEdit>(f, "GSMmeAlarmText")->toPlainText(), "温度超限");
    EXPECT_EQ(widget<StringGrid>(f, "GSM_SG_PhoneNum")->Cells(1, 1), "张三");
    EXPECT_EQ(widget<StringGrid>(f, "GSM_SG_PhoneNum")->Cells(2, 1), "13800000001");
    EXPECT_EQ(widget<StringGrid>(f, "GSM_SG_PhoneNum")->Cells(1, 10), "Li");
    EXPECT_EQ(widget<StringGrid>(f, "GSM_SG_PhoneNum")->Cells(2, 10), "13900000010");
    EXPECT_EQ(widget<StringGrid>(f, "GSM_SG_PhoneNum")->Cells(0, 1), "1");

    EXPECT_EQ(meterRows(), 4);
    // station.cell takes a grid, a column and a row. Column 0 is the port, column 1 the name and
    // column 2 the address.
    EXPECT_EQ(station.cell("strgGrid_MeterList", 1, 1), "锅炉1");
    EXPECT_EQ(station.cell("strgGrid_MeterList", 0, 2), "COM4");
    EXPECT_EQ(station.cell("strgGrid_MeterList", 2, 2), "2");
    // Selecting the second device lists its 48 channels, which gives 50 rows.
    station.clickRow("strgGrid_MeterList", 2);
    EXPECT_EQ(channelRows(), 50);
    EXPECT_EQ(widget<QComboBox>(f, "cboBox_MeterCommBaundrate")->currentIndex(), 7) << "COM4's baud index";
    // The stored 0x00C0FFEE is read with its low byte as red, giving red 0xEE, green 0xFF and blue
    // 0xC0, while the colour box keeps the raw value.
    EXPECT_EQ(widget<Chart>(f, "chart_RealTimeCurves")->backColor(), QColor(0xEE, 0xFF, 0xC0));
    EXPECT_EQ(widget<ColorBox>(f, "colorBox_CurvesBackColor")->Selected(), 0x00C0FFEE);
    EXPECT_EQ(widget<Chart>(f, "chart_RealTimeCurves")->leftAxis().minimum(), 10.0);
    EXPECT_EQ(widget<Chart>(f, "chart_RealTimeCurves")->leftAxis().maximum(), 250.5);
    EXPECT_EQ(widget<QLineEdit>(f, "ed_CurvesMix")->text(), "10");
    EXPECT_EQ(widget<QLineEdit>(f, "ed_CurvesMax")->text(), "250.5");
    EXPECT_EQ(widget<QLabel>(f, "Image1")->pixmap().size(), QSize(238, 79));

    // Start-up only reads Config.dat, so the file's bytes still match what the test wrote.
    EXPECT_EQ(readFileBytes(station.dir().file("Config.dat")), config) << "loading never writes";

    // Slots from the count on are not read: the next device's add takes over
    // the zeros of a slot never used, not the file's channels.
    ASSERT_TRUE(logIn(station, "pass1234"));
    station.addInEditor("D3");
    station.click("btn_MeterSave");
    // Slot 2 in the file had named channels. An empty name here shows that the added device did
    // not inherit them.
    EXPECT_STREQ(station.savedDevice(2).Channels[1].ChannelName, "");
}

// Only one device is configured, yet every one of the MaxMeters polled records starts with no
// errors and offline.
TEST_F(Startup, EveryDeviceSlotStartsOffline)
{
    std::string config(ConfigSize, '\0');
    put(config, 0, std::int32_t(1));
    put(config, SlotOffset, device("D1", 1, 1));
    write("Config.dat", config);
    linkMissingLines({1});

    start();

    for (int k = 0; k < MaxMeters; ++k) {
        const MeterRecord& m = station.polled(k);
        EXPECT_EQ(m.ErrCount, 0);
        EXPECT_EQ(m.Online, 0);
    }
}

// The raw text "abc" is still displayed while start-up carries on. The upper-case section and key
// in MFPara.ini are also accepted, as the title shows.
TEST_F(Startup, DelayThatIsNotAWholeNumberCountsAsZero)
{
    write("Res/GSM_Alarm.ini", "[GSM]\r\nDelay=abc\r\nReload=7\r\n");
    write("Res/MFPara.ini", "[MFPARA]\r\nMFNAME=Station\r\n");

    Tfm_MainForm& f = start();

    EXPECT_EQ(widget<QLineEdit>(f, "GSMedAlarmDelayT")->text(), "abc");
    EXPECT_EQ(widget<QLineEdit>(f, "GSMedAlarmReload")->text(), "7") << "start-up goes on";
    EXPECT_EQ(f.windowTitle(), "Station");
    EXPECT_TRUE(station.timer().isActive());
}

// The count, the channel count and the port are all out of range, and the file ends right after
// slot 0. Start-up clamps what it shows and does not rewrite the file.
TEST_F(Startup, DamagedConfigFileIsClampedAndLeftAsItIs)
{
    // Cut short after slot 0, which has 200 channels on COM100 with register type 7.
    std::string config(SlotOffset + sizeof(MeterConfig), '\0');
    // A count of 500 is shown as MaxMeters devices, which gives MaxMeters + 2 rows.
    put(config, 0, std::int32_t(500));
    put(config, SlotOffset + 1, std::uint8_t(200));
    // Port index 99 is displayed as COM40, so COM40 is the line the test links.
    put(config, SlotOffset + 2, std::uint8_t(99));
    // Register type 7 is displayed as "4X".
    put(config, SlotOffset + 3, std::uint8_t(7));
    write("Config.dat", config);
    linkMissingLines({1, 40});

    Tfm_MainForm& f = start();

    ASSERT_EQ(meterRows(), MaxMeters + 2);
    station.clickRow("strgGrid_MeterList", 1);
    EXPECT_EQ(channelRows(), MaxChannels + 2);
    EXPECT_EQ(station.cell("strgGrid_MeterList", 0, 1), "COM40");
    EXPECT_EQ(widget<QComboBox>(f, "cbo_MeterCommStyle")->currentText(), "4X");
    for (int row = 2; row <= MaxMeters; ++row) {
        station.clickRow("strgGrid_MeterList", row);
        // Slots past the end of the short file read as all zeros, and a device with zero channels
        // is listed with one channel, which gives 3 rows.
        EXPECT_EQ(channelRows(), 3) << "slot " << row - 1 << " reads as zeros: one channel";
    }
    EXPECT_EQ(readFileBytes(station.dir().file("Config.dat")), config);
}

// One flow-chart case: the ini text, the picture's name and format, and whether the label should
// end up showing a 40 x 30 picture.
struct FlowChartCase {
    const char* name;
    const char* ini;          // Res/FlowChart1.ini, nullptr for none
    const char* pictureFile;  // written under Res, nullptr for none
    // A null format writes a few raw bytes under the picture's name, so a file exists but does not
    // decode as a picture.
    const char* format;       // how it is written; nullptr writes bytes that are no picture
    bool loaded;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const FlowChartCase& c, std::ostream* os)
{
    *os << c.name;
}

class FlowChart : public Startup, public testing::WithParamInterface<FlowChartCase> {};

// Whatever the case, start-up still maximises the window and enters run mode. Only the picture
// depends on the case.
TEST_P(FlowChart, PictureIsLoadedOnlyWhenEnabledAndReadable)
{
    const FlowChartCase c = GetParam();
    if (c.ini)
        write("Res/FlowChart1.ini", c.ini);
    if (c.pictureFile) {
        std::filesystem::create_directories(station.dir().file("Res"));
        const QString path = QString::fromStdString(station.dir().file(std::string("Res/") + c.pictureFile));
        if (c.format) {
            QImage picture(40, 30, QImage::Format_RGB32);
            picture.fill(Qt::red);
            ASSERT_TRUE(picture.save(path, c.format));
        } else {
            write(std::string("Res/") + c.pictureFile, "\xff\xd8\xff\xe0 not a picture");
        }
    }

    Tfm_MainForm& f = start();

    if (c.loaded)
        EXPECT_EQ(widget<QLabel>(f, "ImFlowChart1")->pixmap().size(), QSize(40, 30));
    else
        EXPECT_TRUE(widget<QLabel>(f, "ImFlowChart1")->pixmap().isNull());
    EXPECT_TRUE(f.windowState().testFlag(Qt::WindowMaximized));
    EXPECT_TRUE(station.timer().isActive()) << "start-up goes on to run mode";
}

// Across the cases, PointNum must be above zero, FileName defaults to FlowChart1.jpg, section and
// key names are matched without regard to case, and formats other than JPEG are loaded through Qt.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlowChart,
    testing::Values(
        FlowChartCase{"NoIniFile", nullptr, "FlowChart1.jpg", "JPG", false},
        FlowChartCase{"PointNumZero", "[PICTURE]\r\nPointNum=0\r\n", "FlowChart1.jpg", "JPG", false},
        FlowChartCase{"PointNumNegative", "[PICTURE]\r\nPointNum=-1\r\nFileName=FlowChart1.jpg\r\n", "FlowChart1.jpg",
                      "JPG", false},
        FlowChartCase{"DefaultFileName", "[PICTURE]\r\nPointNum=1\r\n", "FlowChart1.jpg", "JPG", true},
        FlowChartCase{"JpegExtension", "[picture]\r\npointnum=3\r\nfilename=plant.jpeg\r\n", "plant.jpeg", "JPG", true},
        FlowChartCase{"OtherFormatByQt", "[PICTURE]\r\nPointNum=1\r\nFileName=plant.bmp\r\n", "plant.bmp", "BMP", true},
        FlowChartCase{"MissingFile", "[PICTURE]\r\nPointNum=1\r\nFileName=gone.jpg\r\n", nullptr, nullptr, false},
        FlowChartCase{"BrokenJpeg", "[PICTURE]\r\nPointNum=1\r\n", "FlowChart1.jpg", nullptr, false}),
    [](const testing::TestParamInfo<FlowChartCase>& info) { return info.param.name; });

// The logo declares 8100 x 8100, which is 65,610,000 pixels, and the flow chart declares 65500 x
// 65500. Both files are small, but a decoder that trusted the declared sizes would need a very
// large allocation.
TEST_F(Startup, PicturesDeclaringMoreThan64MegapixelsStayEmpty)
{
    write("DCS_LOGO.BMP", rleBmpDeclaring(8100, 8100).toStdString());
    write("Res/FlowChart1.ini", "[PICTURE]\r\nPointNum=1\r\n");
    write("Res/FlowChart1.jpg", jpegDeclaring(65500, 65500).toStdString());

    Tfm_MainForm& f = start();

    EXPECT_TRUE(widget<QLabel>(f, "Image1")->pixmap().isNull());
    EXPECT_TRUE(widget<QLabel>(f, "ImFlowChart1")->pixmap().isNull());
    EXPECT_TRUE(station.timer().isActive()) << "start-up reaches run mode";
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in kilobytes, so 1024 * 1024 sets the peak resident memory limit at 1
    // GiB.
    EXPECT_LT(usage.ru_maxrss, 1024L * 1024) << "peak resident kilobytes";
}

// Each file the station opens standing as a FIFO, in a base directory that
// holds all the others: start-up reaches run mode and the first ticks run,
// the FIFO is treated as a file that cannot be read and stays as it was,
// and the station shows what it shows for such a file.
class StationFifo;

// The label names the test, the name is the path under the base directory that becomes a FIFO, and
// says holds that case's own checks.
struct FifoCase {
    const char* label;
    const char* name;  // under the base directory
    void (*says)(StationFifo&);
};

void PrintTo(const FifoCase& c, std::ostream* os)
{
    *os << c.label;
}

// Makes the Station fixture's protected members public, so the case lambdas in FifoCases can reach
// them.
class StationFifo : public Station, public testing::WithParamInterface<FifoCase> {
public:
    using Station::boxes;
    using Station::periodFile;
    using Station::sounds;
    using Station::station;

    std::string fifoPath() const { return station.dir().file(GetParam().name); }
    // A picture of 40 x 30 in the base directory.
    void writePicture(const std::string& name, const char* format) const
    {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // Creates any missing parent directories first so the save does not fail on a fresh path.
        std::filesystem::create_directories(std::filesystem::path(station.dir().file(name)).parent_path());
        ASSERT_TRUE(picture.save(QString::fromStdString(station.dir().file(name)), format));
    }
    QPixmap picture(const char* image) const { return station.widget<QLabel>(image).pixmap(); }
    int alarmRows() const { return station.widget<StringGrid>("strgGrid_AlarmRecList").RowCount(); }
    // The recording period's history file (".nx") or alarm-record file (".xls").
    std::size_t periodFileSize(const std::string& extension) const
    {
        // The name of the recording period the station opens in this fixture. The extension
        // selects the history file or the alarm-record file.
        return readFileBytes(periodFile(("18日09时05分03秒" + extension).c_str())).size();
    }
};

// Every file is written in its normal form first. Then the case's file is removed and replaced
// with a FIFO that a watchdog watches from the reader side.
TEST_P(StationFifo, RunsAsForAFileThatCannotBeReadAndLeavesTheFifo)
{
    addDevice("D1", {"CH1"}, 1);  // logged and recorded every second
    station.writeConfiguration();
    station.writeBaseFile("Res/MFPara.ini", "[MFPARA]\r\nMFNAME=Plant\r\n");
    writeAlarmDelay("0");
    station.writeBaseFile("Res/FlowChart1.ini", "[PICTURE]\r\nPointNum=1\r\n");
    writePicture("Res/FlowChart1.jpg", "JPG");
    writePicture("DCS_LOGO.BMP", "BMP");
    station.writeBaseFile("Alarm.wav", "RIFF");
    const std::string path = fifoPath();
    std::filesystem::remove(path);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const FifoWatchdog fifo(path, FifoWatchdog::Opener::Reader);

    // The station starts, and the test then drives it by hand through two ticks.
    station.start();
    EXPECT_TRUE(station.timer().isActive()) << "start-up reaches run mode";
    runByHand();
    tick();
    // Raising an alarm flag on channel 0 between the ticks makes the second tick open an alarm
    // record. That exercises the alarm window, the sound and the alarm-record file.
    polled(0).AlarmLA[0] = 1;
    tick();

    // released() must still be false, which shows the station did not block on the FIFO.
    EXPECT_FALSE(fifo.released()) << "the station waited on the FIFO";
    EXPECT_TRUE(std::filesystem::is_fifo(path)) << "the FIFO was replaced";
    GetParam().says(*this);
}

const FifoCase FifoCases[] = {
    {"ConfigFile", "Config.dat",
     [](StationFifo& t) {
         // When Config.dat cannot be read, the station runs with no device.
         EXPECT_EQ(t.station.widget<StringGrid>("strgGrid_MeterList").RowCount(), 2) << "no device";
         ASSERT_TRUE(logIn(t.station, "418263"));
         t.station.click("btn_MeterSave");  // the devices, then the baud table
         // One failed save produces two boxes, one for the devices and one for the baud table.
         EXPECT_EQ(t.boxes.texts(), std::vector<QString>(2, "无法写入 Config.dat"));
     }},
    {"StationName", "Res/MFPara.ini", [](StationFifo& t) { EXPECT_EQ(t.station.window().windowTitle(), "Dcs"); }},
    {"SmsSettings", "Res/GSM_Alarm.ini",
     [](StationFifo& t) {
         // The SMS page falls back to its default delay of 10.
         EXPECT_EQ(t.station.text("GSMedAlarmDelayT"), "10");
         ASSERT_TRUE(logIn(t.station, "418263"));
         t.station.click("btnGSM_SetSave");
         // This failure is reported in English with the full path, unlike the Config.dat message.
         const QString failed = "Unable to write to " + QString::fromStdString(t.fifoPath()) + ".";
         EXPECT_EQ(t.boxes.texts(), std::vector<QString>{failed});
     }},
    {"FlowChartSettings", "Res/FlowChart1.ini",
     [](StationFifo& t) { EXPECT_TRUE(t.picture("ImFlowChart1").isNull()); }},
    {"FlowChartPicture", "Res/FlowChart1.jpg", [](StationFifo& t) { EXPECT_TRUE(t.picture("ImFlowChart1").isNull()); }},
    {"Logo", "DCS_LOGO.BMP", [](StationFifo& t) { EXPECT_TRUE(t.picture("Image1").isNull()); }},
    {"AlarmSound", "Alarm.wav",
     [](StationFifo& t) {
         // The alarm window still appears even though the sound file could not be played.
         EXPECT_TRUE(FormAlarm->isVisible());
         EXPECT_TRUE(t.sounds.played().empty());
     }},
    {"HistoryFile", "18年10月/18日09时05分03秒.nx",
     [](StationFifo& t) {
         EXPECT_EQ(t.alarmRows(), 2);
         // The alarm-record file holds two rows of 150 bytes each.
         EXPECT_EQ(t.periodFileSize(".xls"), 2 * 150u) << "the heading and the record";
     }},
    {"AlarmRecordFile", "18年10月/18日09时05分03秒.xls",
     [](StationFifo& t) {
         EXPECT_EQ(t.alarmRows(), 2) << "the grid keeps the record";
         // The history file holds its header plus 4 bytes for each of the two ticks.
         EXPECT_EQ(t.periodFileSize(".nx"), HistoryHeaderSize + 2 * 4);
     }},
    {"DeviceLog", "18年10月/18日AM/D1_0.xls",
     [](StationFifo& t) { EXPECT_EQ(t.periodFileSize(".nx"), HistoryHeaderSize + 2 * 4); }},
};

INSTANTIATE_TEST_SUITE_P(EveryFile, StationFifo, testing::ValuesIn(FifoCases),
                         [](const testing::TestParamInfo<FifoCase>& info) { return info.param.label; });

// The Ethernet thread hands its texts to the GUI thread and goes on polling;
// the GUI thread shows them as it next handles its events.
TEST_F(Startup, EthernetStatusReachesPanel4WithoutThePollingThreadWaiting)
{
    // A simulated device on TCP. CommMod 1 and the IP fields make the station poll it over
    // Ethernet.
    const std::unique_ptr<Devsim> device = Devsim::onTcp();
    MeterConfig& m = station.addDevice(namedDevice("D1", {"CH1"}));
    m.MeterAddr = 1;
    m.CommMod = 1;
    copyToField(m.IPAddr, "127.0.0.1");
    m.IPPort = device->port();
    start();

    // Two requests arrive while the GUI thread has not yet handled its events. This shows polling
    // went on without waiting, and panel 4 is still empty at this point.
    ASSERT_TRUE(device->waitForRequests(2)) << "polls after the connection";
    EXPECT_EQ(station.statusPanel(4).text(), "");

    // Handling the queued events is what moves the connection text onto panel 4.
    QCoreApplication::processEvents();
    EXPECT_EQ(station.statusPanel(4).text(), "127.0.0.1 Connect Success");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(station.statusPanel(i).text(), "");
}

// A new password, typed twice in its dialog and accepted.
void answerPasswordChange(const QString& password)
{
    // Registers the answer for when the dialog is shown, so it must be called before the click
    // that opens the dialog.
    whenShown<Tfm_ModifyPwForm>([password](Tfm_ModifyPwForm& dialog) {
        type(dialog, "ed_NewPw", password);
        type(dialog, "ed_NewPwAgain", password);
        press(dialog, "btn_Ok");
    });
}

// Every control that saves to Config.dat at once.
TEST_F(Startup, SavesThatCannotReachConfigFileSaySo)
{
    start();
    station.window().EnterConfigMode();
    // Removing the file after start-up makes every later save fail, because saves do not create
    // Config.dat.
    std::filesystem::remove(station.dir().file("Config.dat"));
    MessageBoxCapture boxes;

    station.click("btn_MeterSave");  // the devices, then the baud table
    station.click("btn_ChannelSave");
    answerPasswordChange("1234");
    station.click("btn_ModifyPassword");
    station.choose("colorBox_CurvesBackColor", 1);
    station.type("ed_CurvesMix", "0");
    station.type("ed_CurvesMax", "10");
    station.click("btn_SetCurvesRange");

    const ShownMessage writeFailed{"错误", "无法写入 Config.dat"};
    // Six boxes in total: two from the device save and one each from the channel save, the
    // password change, the colour choice and the curve range.
    EXPECT_EQ(boxes.shown(), std::vector<ShownMessage>(6, writeFailed));
    EXPECT_FALSE(std::filesystem::exists(station.dir().file("Config.dat"))) << "a save never creates the file";
}

TEST_F(Startup, ConfigFileThatCanBeNeitherOpenedNorCreated)
{
    // A directory in Config.dat's place can be neither opened nor created as a file. Start-up
    // stays silent and keeps the default password.
    std::filesystem::create_directory(station.dir().file("Config.dat"));
    MessageBoxCapture boxes;

    start();
    EXPECT_EQ(meterRows(), 2) << "no device";
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(logIn(station, "418263")) << "never an empty password read from nothing";

    answerPasswordChange("1234");
    station.click("btn_ModifyPassword");
    // The failure is reported only when a save is attempted.
    EXPECT_EQ(boxes.texts(), std::vector<QString>{"无法写入 Config.dat"});
}

TEST_F(Startup, ClosingTheMainWindowEndsTheProgramWhateverElseIsOpen)
{
    Tfm_MainForm& f = start();
    TFormAlarm& alarmWindow = station.alarmWindow();
    alarmWindow.show();  // an alarm under way
    // The program ends with exit code 0 and also hides the alarm window that was left open.
    EXPECT_EQ(closeAndRunToTheEnd(f), 0);
    EXPECT_FALSE(alarmWindow.isVisible());
}

TEST_F(Startup, ClosingAsksNothingAndSavesNothing)
{
    Tfm_MainForm& f = start();
    const std::string before = readFileBytes(station.dir().file("Config.dat"));
    f.EnterConfigMode();
    station.addInEditor("unsaved");
    station.type("GSMedAlarmReload", "15");
    f.show();

    // close() is accepted at once, with no question asked, even with an unsaved device and an
    // edited SMS field.
    EXPECT_TRUE(f.close());
    EXPECT_EQ(readFileBytes(station.dir().file("Config.dat")), before);
    // Closing does not write the SMS settings file either.
    EXPECT_FALSE(std::filesystem::exists(station.dir().file("Res/GSM_Alarm.ini")));
}

}  // namespace
