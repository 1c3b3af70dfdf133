// A recording period: new history and alarm-record files, alarm side reset.
#include "station/MainFormWidgets.h"

void Tfm_MainForm::StartRecordPeriod()
{
    Cycle.startRecordPeriod();
    showAlarmRecordRows();
    Recorder.startPeriod(BaseDir.toStdString(), Devices.MeterRecords, Devices.MeterCount, Cycle.alarmRows());
}
