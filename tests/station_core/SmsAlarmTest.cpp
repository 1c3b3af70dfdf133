// The SMS schedule and its messages, driven one second of alarm per call,
// the module's port replaced by a recorder.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "platform/Gbk.h"
#include "station/core/SmsAlarm.h"
#include "support/DeviceSlots.h"

namespace {

// Encodes UTF-8 text as GBK, the encoding the messages carry, so expected bytes can be written
// from readable text.
QByteArray gbk(const char* utf8)
{
    return toGbk(QString::fromUtf8(utf8));
}

// One call of the deliver hook: the alarm second it came in, the port index and the message bytes.
struct Sent {
    int second;
    int port;
    QByteArray text;
};

// Drives SmsAlarm one alarm second per alarmSecond call against up to four device slots, recording
// each delivered message and each second's label.
class SmsSchedule : public testing::Test {
protected:
    void SetUp() override
    {
        // Defaults: port index 2, a delay of 1 so the very first alarm second sends, a 60-minute
        // reload, and alarm text A.
        page.portIndex = 2;
        page.delay = "1";
        page.reload = "60";
        page.alarmText = "A";
    }

    // The next device slot with its channels, online, none in alarm.
    MeterRecord& addOnlineDevice(int channels)
    {
        MeterRecord& m = appendDevice(meters.get(), meterCount, namedDevice("D", numberedNames("CH", channels)));
        m.Online = 1;
        return m;
    }

    // Seconds of alarm, one call each, counted on from the last.
    void alarmFor(int seconds)
    {
        // Built anew on each call, so changes to texts or to device alarms between calls apply
        // from the next second.
        const SmsChannels channels{
            meters.get(), meterCount, [this](int g) {
                const auto it = texts.find(g);
                return it != texts.end() ? it->second : SmsChannelTexts{QStringLiteral("C%1").arg(g), "1", ""};
            }};
        // Records a message only while portOpens is set, and returns that flag as the delivery's
        // outcome.
        const SmsDeliver deliver = [this](int port, const QByteArray& text) {
            if (portOpens)
                sent.push_back({second, port, text});
            return portOpens;
        };
        for (int i = 0; i < seconds; ++i) {
            ++second;
            // second runs on across calls, so a test that wants sends counted from 1 sets it back
            // to 0 first.
            labels[second] = sms.alarmSecond(page, channels, deliver);
        }
    }

    std::vector<int> sentSeconds() const
    {
        std::vector<int> seconds;
        for (const Sent& s : sent)
            seconds.push_back(s.second);
        return seconds;
    }

    std::unique_ptr<MeterRecord[]> meters = std::make_unique<MeterRecord[]>(4);
    std::int32_t meterCount = 0;
    std::map<int, SmsChannelTexts> texts;  // by global index; others "C<g>", "1", no unit
    SmsSettings page;
    SmsAlarm sms;
    bool portOpens = true;
    int second = 0;
    std::map<int, QString> labels;  // by second of alarm, from 1
    std::vector<Sent> sent;
};

// With three filled rows and seven empty ones, a pass sends to each filled row 20 s apart, then
// the reload puts the next pass a minute away.
TEST_F(SmsSchedule, OneMessageEveryTwentySecondsPerRowThenReloadMinutes)
{
    page.delay = "3";
    page.reload = "1";
    page.phoneNumbers[0] = "13800000001";
    page.phoneNumbers[1] = "13800000002";
    page.phoneNumbers[2] = "13800000003";
    addOnlineDevice(1).AlarmHA[0] = 1;

    alarmFor(111);

    // 3 is the delay; 23 and 43 add 20 s per row; the counter, at -57 when the pass ends, is back
    // at 3 in second 110, where row 0 is sent again.
    EXPECT_EQ(sentSeconds(), (std::vector<int>{3, 23, 43, 110}));
    const char* numbers[] = {"13800000001", "13800000002", "13800000003", "13800000001"};
    for (std::size_t i = 0; i < sent.size(); ++i) {
        // Each message is 86, the number, a colon, the alarm text and LF, then title TAB value LF
        // per channel in alarm, closed by CR LF.
        EXPECT_EQ(sent[i].text, QByteArray("86") + numbers[i] + ":A\nC0\t1\n\r\n") << i;
        EXPECT_EQ(sent[i].port, 2);
    }
    EXPECT_EQ(labels[1], "延时计时：  1");
    EXPECT_EQ(labels[3], "发出短息。      ");
    EXPECT_EQ(labels[4], "延时计时：  4");
    // Rows 4 to 10 are empty, one skipped a second: the pass ends in second
    // 50 with the counter set back to 3 - 60.
    EXPECT_EQ(labels[50], "延时计时：  50");
    EXPECT_EQ(labels[51], "延时计时：  -56");
    EXPECT_EQ(labels[107], "延时计时：  0");
    EXPECT_EQ(labels[109], "延时计时：  2");
    EXPECT_EQ(sms.SmsPhoneIndex, 1);
    EXPECT_EQ(sms.SmsSentCount, 1);
}

TEST_F(SmsSchedule, NothingIsSentWhenNoRowMeetsItsSecond)
{
    struct Case {
        const char* name;
        const char* delay;
        int firstValidRow;
        const char* rowsBefore;  // in the rows before firstValidRow: no number of 11 bytes
    };
    // Delays that are not a positive whole number never send; with delay 2, rows 0 to 2 that are
    // empty or not 11 GBK bytes leave row 3 unsent for 300 seconds.
    const Case cases[] = {
        {"DelayZero", "0", 0, ""},
        {"DelayNegative", "-5", 0, ""},
        {"DelayNoWholeNumber", "3s", 0, ""},
        {"FirstValidRowAfterItsSecond", "2", 3, ""},
        {"RowsOneByteShortAreSkipped", "2", 3, "1380000000"},
        {"RowsOneByteTooLongAreSkipped", "2", 3, "138000000012"},
        {"RowsOfElevenCharactersButTwelveBytesAreSkipped", "2", 3, "1380000000一"},
    };
    addOnlineDevice(1).AlarmLA[0] = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sms.reset();
        sent.clear();
        page.delay = c.delay;
        // "1380000000一" has 11 characters but 12 GBK bytes, since the CJK character takes two.
        for (int row = 0; row < SmsPhoneRows; ++row)
            page.phoneNumbers[row] = QString::fromUtf8(row < c.firstValidRow ? c.rowsBefore : "13800000001");
        alarmFor(300);
        EXPECT_TRUE(sent.empty());
    }
}

TEST_F(SmsSchedule, ReloadThatIsNoWholeNumberEndsTheAlarmsTextsAfterOnePass)
{
    page.delay = "3";
    page.reload = "abc";
    page.phoneNumbers[0] = "13800000001";
    addOnlineDevice(1).AlarmLA[0] = 1;
    // Only row 0 sends, at the delay; an unparsable reload starts no further pass within 300 s.
    alarmFor(300);
    EXPECT_EQ(sentSeconds(), std::vector<int>{3});
}

TEST_F(SmsSchedule, ResetStartsTheDelayAgain)
{
    page.delay = "3";
    page.phoneNumbers[0] = "13800000001";
    page.phoneNumbers[1] = "13800000002";
    addOnlineDevice(1).AlarmLA[0] = 1;
    alarmFor(10);
    // reset puts the schedule back at row 0 and restarts the delay, so three more seconds send at
    // second 13 to row 0 instead of at 23 to row 1.
    sms.reset();  // a second without alarm
    alarmFor(3);
    EXPECT_EQ(sentSeconds(), (std::vector<int>{3, 13}));
    EXPECT_TRUE(sent[1].text.startsWith("8613800000001:")) << "from the first row again";
}

TEST_F(SmsSchedule, MessageBytes)
{
    page.alarmText = QString::fromUtf8("温度超限\n请处理");
    page.phoneNumbers[0] = "13800000001";
    page.powerChannel = "1";
    addOnlineDevice(2).AlarmHHA[0] = 1;
    addOnlineDevice(1).AlarmLA[0] = 1;
    texts[0] = {QString::fromUtf8("锅炉1--温度"), "95.5", QString::fromUtf8("℃")};
    texts[2] = {"D2--X", "ERR", "kPa"};

    // 温度超限 CR LF 请处理, 锅炉1--温度 and ℃ in GBK.
    const QByteArray header("8613800000001:\xCE\xC2\xB6\xC8\xB3\xAC\xCF\xDE\r\n\xC7\xEB\xB4\xA6\xC0\xED\n");
    // Only the channels in alarm, global 0 and 2, get a line; the unit follows the value with no
    // separator, as in ERRkPa, and the alarm text's LF is sent as CR LF.
    const QByteArray lines("\xB9\xF8\xC2\xAF"
                           "1--\xCE\xC2\xB6\xC8\t95.5\xA1\xE6\nD2--X\tERRkPa\n");
    const QByteArray powerLine("\xCF\xB5\xCD\xB3\xB6\xCF\xB5\xE7!!\n");

    // The first send has no power line; once powerAlarm is set, reset lets delay 1 send again on
    // the next call, now with the power line after the header.
    alarmFor(1);
    page.powerAlarm = true;
    sms.reset();
    alarmFor(1);

    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].text, header + lines + "\r\n");
    EXPECT_EQ(sent[1].text, header + powerLine + lines + "\r\n");
}

TEST_F(SmsSchedule, PowerLineWatchesTheNthChannelInGlobalOrder)
{
    struct Case {
        const char* powerChannel;
        bool powerAlarm;
        bool line;
    };
    const Case cases[] = {
        {"1", true, true},  {"3", true, true},   // channel 0 of the second device
        {"2", true, false}, {"4", true, false},  // not in alarm; past the last channel
        {"0", true, false}, {"x", true, false}, {"1", false, false},
    };
    page.phoneNumbers[0] = "13800000001";
    // Global channels 0 and 1 are on the first device and 2 on the second; powerChannel counts
    // from 1, so 1 and 3 name the two in alarm, while 0 and x name none.
    addOnlineDevice(2).AlarmLLA[0] = 1;
    addOnlineDevice(1).AlarmHA[0] = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.powerChannel) + (c.powerAlarm ? " on" : " off"));
        page.powerChannel = c.powerChannel;
        page.powerAlarm = c.powerAlarm;
        sms.reset();
        sent.clear();
        alarmFor(1);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].text.contains(gbk("系统断电!!\n")), c.line);
    }
}

// Header "8613800000001:A\n" (16 bytes) and "C0\t1\n" (5) leave 119 bytes for
// the second channel's line, its title plus 3.
TEST_F(SmsSchedule, LinesUpTo140BytesShareAMessage)
{
    struct Case {
        const char* name;
        QString title;
        bool powerAlarm;
        bool fits;
    };
    // 58 CJK characters are 116 GBK bytes, the same as 116 ASCII; the power line's 11 bytes leave
    // 105 for the title.
    const Case cases[] = {
        {"Exactly140", QString(116, 'b'), false, true},
        {"OneByteOver", QString(117, 'b'), false, false},
        {"ChineseCountsTwoBytes", QString::fromUtf8("温").repeated(58), false, true},
        {"ChineseOneByteOver", QString::fromUtf8("温").repeated(58) + "b", false, false},
        {"PowerLineCounts", QString(105, 'b'), true, true},
        {"PowerLineCountsOneOver", QString(106, 'b'), true, false},
    };
    page.phoneNumbers[0] = "13800000001";
    page.phoneNumbers[1] = "13800000002";
    page.powerChannel = "1";
    MeterRecord& meter = addOnlineDevice(2);
    meter.AlarmHA[0] = 1;
    meter.AlarmHA[1] = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        texts[1] = {c.title, "1", ""};
        page.powerAlarm = c.powerAlarm;
        sms.reset();
        sent.clear();
        second = 0;
        alarmFor(41);

        const QByteArray header = QByteArray("8613800000001:A\n") + (c.powerAlarm ? gbk("系统断电!!\n") : "");
        const QByteArray firstLine("C0\t1\n");
        const QByteArray secondLine = toGbk(c.title) + "\t1\n";
        // The 140 counts header and lines but not the closing CR LF.
        ASSERT_EQ(header.size() + firstLine.size() + secondLine.size(), c.fits ? 140 : 141);
        ASSERT_GE(sent.size(), 2u);
        if (c.fits) {
            EXPECT_EQ(sent[0].text, header + firstLine + secondLine + "\r\n");
            EXPECT_TRUE(sent[1].text.startsWith("8613800000002:")) << "the next row, 20 s on";
        } else {
            EXPECT_EQ(sent[0].text, header + firstLine + "\r\n");
            // An overflowing line moves whole into a new message to the same row with the header
            // repeated; in both cases the second message comes at second 21.
            EXPECT_EQ(sent[1].text, header + secondLine + "\r\n") << "the same row, 20 s on";
        }
        EXPECT_EQ(sent[1].second, 21);
    }
}

TEST_F(SmsSchedule, LineTooLongForAnyMessageIsCutAndTheRowsGoOn)
{
    struct Case {
        const char* name;
        QString alarmText;
        QString title;
        QByteArray channelPart;  // what the message carries of the line
    };
    const QString longTitle = "a" + QString::fromUtf8("温").repeated(100);
    // Header 14 + 130 M + LF is 145 bytes, so no channel part fits; the long title is cut to a
    // plus 61 characters, 123 bytes, which with the 16-byte header makes 139, and its tab and
    // value are dropped.
    const Case cases[] = {
        {"LongAlarmText", QString(130, 'M'), "T", ""},
        {"LongTitleCutAtACharacter", "A", longTitle, "a" + gbk("温").repeated(61)},
    };
    page.phoneNumbers[0] = "13800000001";
    page.phoneNumbers[1] = "13800000002";
    addOnlineDevice(1).AlarmHA[0] = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page.alarmText = c.alarmText;
        texts[0] = {c.title, "1", ""};
        sms.reset();
        sent.clear();
        second = 0;
        alarmFor(60);
        // Each row gets one message, 20 s apart; the 60-minute reload puts the next pass beyond
        // second 60.
        ASSERT_EQ(sentSeconds(), (std::vector<int>{1, 21})) << "each row once, then the pass ends";
        for (int row = 0; row < 2; ++row)
            EXPECT_EQ(sent[row].text,
                      "86" + toGbk(page.phoneNumbers[row]) + ":" + toGbk(c.alarmText) + "\n" + c.channelPart + "\r\n");
    }
}

}  // namespace
