// The SMS alarm: the cycle's SMS step over the page "短信报警设置", and the
// page's "保存设置".
#include "platform/GuardedHandler.h"
#include "station/MainFormWidgets.h"
#include "station/core/SmsSettingsFile.h"

void Tfm_MainForm::connectSmsHandlers()
{
    connect(ui->btnGSM_SetSave, &QPushButton::clicked, this, guarded(this, &Tfm_MainForm::btnGSM_SetSaveClick));
}

// Reads the SMS part of the page: phone numbers come from grid column 2, body row r going to entry
// r-1. The alarm step and the save handler both use it.
SmsSettings Tfm_MainForm::smsSettings() const
{
    SmsSettings page;
    page.portIndex = ui->GSMcbbCOM->currentIndex();
    page.powerAlarm = ui->GSMcbPWR_AlarmEn->isChecked();
    page.powerChannel = ui->GSMedAlarmPWR_CH->text();
    page.delay = ui->GSMedAlarmDelayT->text();
    page.reload = ui->GSMedAlarmReload->text();
    page.alarmText = ui->GSMmeAlarmText->toPlainText();
    for (int row = 1; row <= SmsPhoneRows; ++row)
        page.phoneNumbers[row - 1] = ui->GSM_SG_PhoneNum->Cells(2, row);
    return page;
}

void Tfm_MainForm::SmsAlarmStep()
{
    // Sms decides when to send; sending goes through GsmWriter on the port index it is handed.
    const SmsDeliver deliver = [this](int portIndex, const QByteArray& text) {
        return GsmWriter.send(portIndex, text);
    };
    // Each call reads the page afresh, so edits take effect on the next step, and shows the text
    // alarmSecond returns.
    ui->lbYSJS->setText(Sms.alarmSecond(smsSettings(), Cycle.smsChannels(), deliver));
}

void Tfm_MainForm::btnGSM_SetSaveClick()
{
    // The save also stores the enable box and the contact names from grid column 1, which the
    // alarm step does not read.
    SmsPageSettings settings;
    settings.enabled = ui->GSMcbAlarmEn->isChecked();
    settings.sms = smsSettings();
    for (int row = 1; row <= SmsPhoneRows; ++row)
        settings.phoneNames[row - 1] = ui->GSM_SG_PhoneNum->Cells(1, row);
    SmsSettingsFile::save(SmsSettingsFile::pathIn(BaseDir), settings);
}
