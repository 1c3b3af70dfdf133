/*
 * Drives a started station through run mode and configuration mode and checks what each mode
 * enables: the configuration buttons, the GSM alarm frame, the one-second timer and the login
 * button. The Modes fixture starts a station in SetUp, and every test works through its
 * StationDriver. Subclasses add their devices or password before calling Modes::SetUp, because the
 * station reads them when it starts. Login and password-change dialogs are answered by handlers
 * registered before the click that opens them. RunModePolling checks that polling stops while
 * configuring and resumes on sign-out.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "chart/Chart.h"
#include "platform/DateTime.h"
#include "platform/Gbk.h"
#include "station/ModifyPwForm.h"
#include "support/DeviceSlots.h"
#include "support/Devsim.h"
#include "support/Eventually.h"
#include "support/GuiApp.h"
#include "support/ModalDialog.h"
#include "support/StationDriver.h"
#include "support/StationLogin.h"
#include "support/WorkDir.h"

namespace {

using namespace std::chrono_literals;

// A station in run mode in a fresh base directory.
class Modes : public testing::Test {
protected:
    void SetUp() override
    {
        // The GUI application has to exist before the station creates any widgets.
        ensureGuiApp();
        station.start();
    }

    std::vector<QPushButton*> configButtons() const
    {
        std::vector<QPushButton*> buttons;
        // These eleven buttons must all change together with the mode; a button missing from this
        // list would not be checked by either expectation.
        for (const char* name : {"btn_ModifyPassword", "btn_SignOut", "btn_MeterBatchAdd", "btn_MeterAdd",
                                 "btn_MeterDel", "btn_MeterModify", "btn_MeterSave", "btn_ChannelAdd", "btn_ChannelDel",
                                 "btn_ChannelModify", "btn_ChannelSave"})
            buttons.push_back(&station.widget<QPushButton>(name));
        return buttons;
    }

    void expectRunMode() const
    {
        // The object name is streamed so a failure says which button was in the wrong state.
        for (QPushButton* button : configButtons())
            EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
        EXPECT_FALSE(station.widget<QFrame>("plGSM_Alarm").isEnabled());
        EXPECT_TRUE(station.timer().isActive());
        // The login button stays enabled in both modes, so a logged-in user can log in again.
        EXPECT_TRUE(station.widget<QPushButton>("btn_Login").isEnabled());
    }

    void expectConfigMode() const
    {
        for (QPushButton* button : configButtons())
            EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        EXPECT_TRUE(station.widget<QFrame>("plGSM_Alarm").isEnabled());
        // The timer is stopped while configuring, so no tick runs during configuration.
        EXPECT_FALSE(station.timer().isActive());
        EXPECT_TRUE(station.widget<QPushButton>("btn_Login").isEnabled());
    }

    void showTab(const char* page) const
    {
        // Switches the main tab widget to the page with the given object name, so a test can see
        // whether a login moves it.
        station.widget<QTabWidget>("pgContr_MainForm").setCurrentWidget(&station.widget<QWidget>(page));
    }
    QString currentTab() const { return station.widget<QTabWidget>("pgContr_MainForm").currentWidget()->objectName(); }

    StationDriver station;
};

TEST_F(Modes, EachModeSwitchesExactlyTheConfigurationControls)
{
    expectRunMode();
    // The timer interval is in milliseconds, so this is a one-second tick.
    EXPECT_EQ(station.timer().interval(), 1000);
    EXPECT_EQ(station.timer().timerType(), Qt::PreciseTimer) << "a coarse timer may tick early";
    station.window().EnterConfigMode();
    expectConfigMode();
    station.click("btn_SignOut");
    expectRunMode();
}

TEST_F(Modes, RightPasswordOpensConfigurationOnTheSettingsTab)
{
    showTab("tabSheet_GenervalView");
    // A wrong entry first, which the dialog refuses and asks again, then the default password,
    // which is taken.
    answerLogin({"418262", "418263"});
    station.click("btn_Login");
    expectConfigMode();
    EXPECT_EQ(currentTab(), "tabSheet_MeterInfo");

    // Logging in again only brings the settings tab to the front.
    showTab("tabSheet_AlamRecord");
    // Only one answer is queued, since the right password is taken at once.
    answerLogin({"418263"});
    station.click("btn_Login");
    expectConfigMode();
    EXPECT_EQ(currentTab(), "tabSheet_MeterInfo");
}

// The history files below the base directory.
std::set<std::string> historyFiles(const WorkDir& dir)
{
    std::set<std::string> files;
    // Walks every subdirectory of the base directory and keeps only the files with the .nx
    // extension.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
        if (entry.path().extension() == ".nx")
            files.insert(entry.path().string());
    return files;
}

// One device and a password of its own, given before the fixture's start.
class ModesWithADevice : public Modes {
protected:
    void SetUp() override
    {
        // The device and password have to be set before Modes::SetUp, because that is where the
        // station starts and reads them.
        station.addDevice(namedDevice("D1", {"CH1"})).PreRecordTime = 3600;
        station.setPassword("Secret");
        Modes::SetUp();
    }
};

// Nothing restarts: the recording period and the curves stay as they were.
TEST_F(ModesWithADevice, CancelledLoginLeavesRunModeAsItWas)
{
    station.polled(0).ChannelValues[0] = 42;
    // One tick records the value 42 into the history period and the curve.
    station.tick();
    ChartSeries& curve = station.widget<Chart>("chart_RealTimeCurves").series(0);
    const std::set<std::string> period = historyFiles(station.dir());
    // A single period file exists before the login, so any new period would show up as a second
    // name.
    ASSERT_EQ(period.size(), 1u);
    SetClock([] { return EncodeDateTime(2030, 1, 1, 0, 0, 0); });  // a new period would be named so

    showTab("tabSheet_GenervalView");
    // The first entry differs from the password Secret only in case, so it is refused.
    answerLogin({"secret", ""});
    station.click("btn_Login");
    // An empty clock function is set again right after the click, so only the login attempt ran at
    // the fixed date.
    SetClock({});
    expectRunMode();
    EXPECT_EQ(currentTab(), "tabSheet_GenervalView");
    // The set of history files is unchanged, so no new recording period was opened.
    EXPECT_EQ(historyFiles(station.dir()), period);
    ASSERT_EQ(station.widget<Chart>("chart_RealTimeCurves").seriesCount(), 1);
    // The same series object, compared by address, shows the curve was not recreated.
    EXPECT_EQ(&station.widget<Chart>("chart_RealTimeCurves").series(0), &curve);
    EXPECT_EQ(curve.yValue(curve.count() - 1), 42);
}

TEST_F(Modes, EmptyPasswordIsAcceptedWhenItIsThePassword)
{
    station.setPassword("");
    // SetUp already started the station with the old password, so the station is started again
    // after the empty password is set.
    station.start();
    answerLogin({""});
    station.click("btn_Login");
    expectConfigMode();
}

TEST_F(Modes, NewPasswordIsStoredWholeAtOnce)
{
    station.window().EnterConfigMode();
    // The handler must be registered before the click that opens the dialog. It enters mismatched
    // entries first, then matching ones.
    whenShown<Tfm_ModifyPwForm>([](Tfm_ModifyPwForm& dialog) {
        type(dialog, "ed_NewPw", "Ab345678");
        type(dialog, "ed_NewPwAgain", "Ab345679");
        press(dialog, "btn_Ok");
        // The mismatch is shown in the tip label and the dialog stays open for a second try.
        EXPECT_EQ(dialog.findChild<QLabel*>("lab_ModifyTip")->text(), "错误");
        type(dialog, "ed_NewPw", "Ab345678");
        type(dialog, "ed_NewPwAgain", "Ab345678");
        press(dialog, "btn_Ok");
    });
    station.click("btn_ModifyPassword");
    // The stored password takes the eight bytes from offset 4 of the config file, and Ab345678
    // fills all eight.
    EXPECT_EQ(station.configFile().substr(4, 8), "Ab345678");

    station.click("btn_SignOut");
    answerLogin({"Ab345678"});
    station.click("btn_Login");
    expectConfigMode();
}

TEST_F(Modes, CancelledPasswordChangeKeepsThePassword)
{
    station.window().EnterConfigMode();
    const std::string before = station.configFile();
    whenShown<Tfm_ModifyPwForm>([](Tfm_ModifyPwForm& dialog) {
        type(dialog, "ed_NewPw", "x");
        type(dialog, "ed_NewPwAgain", "x");
        press(dialog, "btn_Cancel");
    });
    station.click("btn_ModifyPassword");
    EXPECT_EQ(station.configFile(), before);

    station.click("btn_SignOut");
    // The old default password still logs in, so a cancelled change stored nothing.
    EXPECT_TRUE(logIn(station, "418263"));
}

// Devices on COM2 and COM5 and one on Ethernet, all simulated, two channels
// each, the second with one decimal place.
class RunModePolling : public Modes {
protected:
    void SetUp() override
    {
        ensureGuiApp();
        // The simulators are created before the devices are added, because addPolledDevice reads
        // the Ethernet simulator's port.
        com2 = Devsim::onPty(comLink(2));
        com5 = Devsim::onPty(comLink(5), {"--address", "3"});
        ethernet = Devsim::onTcp({"--address", "2"});
        // Arguments are address, COM index and mode: index 1 is COM2, index 4 is COM5, and mode 1
        // is the Ethernet device.
        addPolledDevice(1, 1, 0);
        addPolledDevice(3, 4, 0);
        addPolledDevice(2, 0, 1);
        station.start();
    }

    void TearDown() override { station.close(); }

    void addPolledDevice(int address, int comPort, int mode)
    {
        MeterConfig& m = station.addDevice(namedDevice(QStringLiteral("D%1").arg(address), {"A", "B"}));
        m.MeterAddr = std::uint8_t(address);
        m.CommSerial = std::uint8_t(comPort);
        m.CommMod = std::uint8_t(mode);
        copyToField(m.IPAddr, QStringLiteral("127.0.0.1"));
        // Every record gets the Ethernet simulator's address and port, whatever its mode.
        m.IPPort = ethernet->port();
        // The second channel has one decimal place.
        m.Channels[1].ChannelPoin = 1;
    }

    // Processes events meanwhile, so that the timer ticks and status texts
    // reach their panel.
    bool waitUntil(const std::function<bool()>& done)
    {
        QElapsedTimer waited;
        waited.start();
        while (!done()) {
            // After 20 seconds without success the wait gives up and returns false.
            if (waited.elapsed() > 20000)
                return false;
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }

    // Register r of slave a holds 100 a + r, so each panel shows its own.
    bool panelsShowThePolledValues() const
    {
        // Panel 0 is D1's channel A (100·1+0 = 100). Panel 3 is D3's channel B (301 with one
        // decimal, 30.1). Panel 4 is D2's channel A (200).
        return station.panel(0).valueText() == "100" && station.panel(3).valueText() == "30.1"
            && station.panel(4).valueText() == "200";
    }

    std::vector<std::size_t> requestCounts() const
    {
        return {com2->requests().size(), com5->requests().size(), ethernet->requests().size()};
    }

    std::unique_ptr<Devsim> com2, com5, ethernet;
};

TEST_F(RunModePolling, ThreadsRunInRunModeOnly)
{
    EXPECT_TRUE(waitUntil([this] { return panelsShowThePolledValues(); }));
    EXPECT_TRUE(waitUntil([this] { return station.statusPanel(4).text() == "127.0.0.1 Connect Success"; }));

    station.window().EnterConfigMode();
    // A simulator answers a command after every request it logged before it.
    for (Devsim* simulator : {com2.get(), com5.get(), ethernet.get()})
        simulator->setFault("none");
    const std::vector<std::size_t> stopped = requestCounts();
    // The request counts must stay at the snapshot for 300 ms while in configuration mode.
    EXPECT_TRUE(holdsFor([&] { return requestCounts() == stopped; }, 300ms)) << "nothing polls";

    // Leaving configuration mode again polls the same ports anew.
    station.click("btn_SignOut");
    EXPECT_TRUE(eventually([&] {
        const std::vector<std::size_t> counts = requestCounts();
        // Every one of the three simulators must see new requests, not just any one of them.
        return counts[0] > stopped[0] && counts[1] > stopped[1] && counts[2] > stopped[2];
    }));
}

}  // namespace
