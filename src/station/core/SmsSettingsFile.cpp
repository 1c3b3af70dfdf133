/*
 * Moves the SMS page's settings between the page and its INI file: section GSM holds the switch,
 * port, power alarm, delay, reload and text, and PhoneList holds one name and one number per phone
 * row. load and save each open the file on their own and walk the same keys in the same order. A
 * saved page therefore loads back as it was, except for the three numeric fields, which are stored
 * as integers.
 */
#include "station/core/SmsSettingsFile.h"

#include "platform/Conversions.h"
#include "platform/IniFile.h"
#include "station/core/StationFiles.h"

namespace {

const QString Gsm = QStringLiteral("GSM");
const QString EnableKey = QStringLiteral("Enable");
const QString PortKey = QStringLiteral("COM");
const QString PowerAlarmKey = QStringLiteral("PWR_ALARM");
const QString PowerChannelKey = QStringLiteral("PWR_CH");
const QString DelayKey = QStringLiteral("Delay");
const QString ReloadKey = QStringLiteral("Reload");
const QString TextKey = QStringLiteral("Text");

const QString PhoneList = QStringLiteral("PhoneList");

// Keys run Name1 to Name10 and Num1 to Num10 because rows count from 1 while the arrays count from
// 0, hence the row - 1 below.
QString nameKey(int row)
{
    return QStringLiteral("Name%1").arg(row);
}
QString numberKey(int row)
{
    return QStringLiteral("Num%1").arg(row);
}

}  // namespace

namespace SmsSettingsFile {

QString pathIn(const QString& baseDir)
{
    return StationFiles::resFileIn(baseDir, QStringLiteral("GSM_Alarm.ini"));
}

SmsPageSettings load(const QString& path)
{
    const IniFile ini(path);
    SmsPageSettings settings;
    settings.enabled = ini.ReadBool(Gsm, EnableKey, false);
    SmsSettings& sms = settings.sms;
    sms.portIndex = ini.ReadInteger(Gsm, PortKey, 0);
    sms.powerAlarm = ini.ReadBool(Gsm, PowerAlarmKey, false);
    // The numeric fields come back as text, the form the page keeps them in, even though save
    // writes them as integers.
    sms.powerChannel = ini.ReadString(Gsm, PowerChannelKey, QStringLiteral("1"));
    sms.delay = ini.ReadString(Gsm, DelayKey, QStringLiteral("10"));
    sms.reload = ini.ReadString(Gsm, ReloadKey, QStringLiteral("60"));
    sms.alarmText = ini.ReadString(Gsm, TextKey, QStringLiteral("ALARM!"));
    for (int row = 1; row <= SmsPhoneRows; ++row) {
        settings.phoneNames[row - 1] = ini.ReadString(PhoneList, nameKey(row), QString());
        sms.phoneNumbers[row - 1] = ini.ReadString(PhoneList, numberKey(row), QString());
    }
    return settings;
}

void save(const QString& path, const SmsPageSettings& settings)
{
    const IniFile ini(path);
    const SmsSettings& sms = settings.sms;
    ini.WriteBool(Gsm, EnableKey, settings.enabled);
    ini.WriteInteger(Gsm, PortKey, sms.portIndex);
    ini.WriteBool(Gsm, PowerAlarmKey, sms.powerAlarm);
    // Each text field is turned into an integer as it is written, so the file holds the number and
    // not the text as typed.
    ini.WriteInteger(Gsm, PowerChannelKey, StrToInt(sms.powerChannel));
    ini.WriteInteger(Gsm, DelayKey, StrToInt(sms.delay));
    ini.WriteInteger(Gsm, ReloadKey, StrToInt(sms.reload));
    ini.WriteString(Gsm, TextKey, sms.alarmText);
    // This uses the same row-to-key mapping as load, so each contact returns to the row it was
    // saved from.
    for (int row = 1; row <= SmsPhoneRows; ++row) {
        ini.WriteString(PhoneList, nameKey(row), settings.phoneNames[row - 1]);
        ini.WriteString(PhoneList, numberKey(row), sms.phoneNumbers[row - 1]);
    }
}

}  // namespace SmsSettingsFile
