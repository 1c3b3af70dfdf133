/*
 * Prepares the station at startup from files under BaseDir. LoadStartupSettings makes the resource
 * folder, titles the window from the station name file, and passes the config path, device count
 * and password to ConfigFile::createWithDefaults. It then clears each device's error count and
 * online flag and fills the SMS page and the flow chart. SetPhoneGridHeadings only writes the
 * phone grid's heading row and row numbers.
 */
#include <QDir>
#include <QPixmap>

#include "platform/IniFile.h"
#include "station/MainFormWidgets.h"
#include "station/PictureFile.h"
#include "station/core/ConfigFile.h"
#include "station/core/SmsSettingsFile.h"
#include "station/core/StationFiles.h"
#include "station/core/StationNameFile.h"

void Tfm_MainForm::LoadStartupSettings()
{
    QDir().mkdir(StationFiles::resFolderIn(BaseDir));

    setWindowTitle(StationNameFile::load(StationNameFile::pathIn(BaseDir)));

    ConfigFile::createWithDefaults(ConfigPath(), Devices.MeterCount, ConfigPassword);

    // Every device starts with no counted errors and not online, whatever the records held before.
    for (MeterRecord& meter : Devices.MeterRecords) {
        meter.ErrCount = 0;
        meter.Online = 0;
    }

    LoadSmsSettings();
    LoadFlowChart();
}

void Tfm_MainForm::LoadSmsSettings()
{
    const SmsPageSettings settings = SmsSettingsFile::load(SmsSettingsFile::pathIn(BaseDir));
    const SmsSettings& sms = settings.sms;
    ui->GSMcbAlarmEn->setChecked(settings.enabled);
    ui->GSMcbbCOM->setCurrentIndex(sms.portIndex);
    ui->GSMcbPWR_AlarmEn->setChecked(sms.powerAlarm);
    ui->GSMedAlarmPWR_CH->setText(sms.powerChannel);
    ui->GSMedAlarmDelayT->setText(sms.delay);
    ui->GSMedAlarmReload->setText(sms.reload);
    ui->GSMmeAlarmText->setPlainText(sms.alarmText);

    // This runs after the page is filled, so it follows the settings just loaded.
    Alarm.startOver();

    // Grid row r holds entry r-1: column 1 the name, column 2 the number, which is the column
    // smsSettings reads back.
    for (int row = 1; row <= SmsPhoneRows; ++row) {
        ui->GSM_SG_PhoneNum->setCell(1, row, settings.phoneNames[row - 1]);
        ui->GSM_SG_PhoneNum->setCell(2, row, sms.phoneNumbers[row - 1]);
    }
}

void Tfm_MainForm::LoadFlowChart()
{
    const IniFile flowChart(StationFiles::flowChartSettingsIn(BaseDir));
    const QString picture = QStringLiteral("PICTURE");
    // A missing or non-positive PointNum leaves the flow chart picture as it is.
    const std::int32_t FlowChartPointNum = flowChart.ReadInteger(picture, QStringLiteral("PointNum"), 0);
    if (FlowChartPointNum <= 0)
        return;
    const QString fileName =
        flowChart.ReadString(picture, QStringLiteral("FileName"), QStringLiteral("FlowChart1.jpg"));
    // A picture that fails to load gives a null image, so the label shows an empty pixmap.
    ui->ImFlowChart1->setPixmap(QPixmap::fromImage(loadPictureFile(StationFiles::resFileIn(BaseDir, fileName))));
}

void Tfm_MainForm::SetPhoneGridHeadings()
{
    ui->GSM_SG_PhoneNum->setCell(0, 0, QStringLiteral("编号"));
    ui->GSM_SG_PhoneNum->setCell(1, 0, QStringLiteral("联系人"));
    ui->GSM_SG_PhoneNum->setCell(2, 0, QStringLiteral("手机号"));
    // Column 0 numbers the body rows from 1, matching the entry indexes used on load and save.
    for (int row = 1; row <= SmsPhoneRows; ++row)
        ui->GSM_SG_PhoneNum->setCell(0, row, QString::number(row));
}
