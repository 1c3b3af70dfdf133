// The one-second cycle: every tick, in this order, the clock, each channel's
// curve, history value, panel and alarm records, each device's log line when
// due, the alarm window and sound, the SMS step, the history record, and last
// whether the recording files take their writes. The cycle decides; the
// window shows and writes what it decided.
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "chart/Chart.h"
#include "platform/Conversions.h"
#include "platform/GuardedHandler.h"
#include "platform/Sound.h"
#include "station/AlarmForm.h"
#include "station/GeneralView.h"
#include "station/MainFormWidgets.h"

namespace {

constexpr int SilenceRequested = 1;

}  // namespace

void Tfm_MainForm::connectCycleHandlers()
{
    connect(timer_PerSecond, &QTimer::timeout, this, guarded(this, &Tfm_MainForm::timer_PerSecondTimer));
    // A delay that is no whole number counts as none.
    connect(ui->GSMedAlarmDelayT, &QLineEdit::textChanged, this,
            guarded([this](const QString& text) { Alarm.setDelay(StrToIntDef(text, 0)); }));
}

void Tfm_MainForm::timer_PerSecondTimer()
{
    const TDateTime T = Now();
    const MonitoringTick& tick = Cycle.tick(T, Alarm.AlarmDelayCountdown, BaseDir.toStdString());
    ui->lab_SysTime->setText("时间: " + tick.timeText + "    ");
    for (int g = 0; g < tick.channelCount; ++g)
        Animate(ui->chart_RealTimeCurves->series(g), tick.timeText, Cycle.historyRow()[g]);
    GeneralViewControls->repaintPanels(tick.changedPanels);
    showAlarmRecordRows();
    Recorder.writeAlarmRows(Cycle.alarmRows());
    Recorder.writeMeterLogLines(tick.meterLogLines);

    if (tick.AnyAlarm)
        alarmTick();
    else
        quietTick();

    Recorder.recordHistory(T, Cycle.historyRow(), tick.channelCount);
    showRecordingStatus();
}

void Tfm_MainForm::showRecordingStatus()
{
    StatusPanels[0]->setText(Recorder.statusText());
}

// FormAlarm exists from start-up on; only a main window made on its own has none.
void Tfm_MainForm::alarmTick()
{
    const AlarmSchedule::Step step = Alarm.alarmTick(FormAlarm && FormAlarm->result() == SilenceRequested);
    if (FormAlarm) {
        if (step.blink)
            FormAlarm->blink();
        if (step.sound) {
            PlaySoundFile(AlarmSoundPath);
            FormAlarm->bringToFront();
        }
        if (step.silence)
            FormAlarm->close();
    }
    if (!ui->plGSM_Alarm->isEnabled() && ui->GSMcbAlarmEn->isChecked())
        SmsAlarmStep();
}

void Tfm_MainForm::quietTick()
{
    Sms.reset();
    Alarm.startOver();
    if (FormAlarm)
        FormAlarm->close();
}
