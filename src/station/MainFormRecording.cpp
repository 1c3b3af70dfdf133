// A recording period: new history and alarm-record files, alarm side reset.
#include "shared/ChannelOrder.h"
#include "station/core/AlarmLevels.h"
#include "station/MainFormWidgets.h"
#include "station/core/RecordFolders.h"

void Tfm_MainForm::StartRecordPeriod()
{
    AlarmRows.startPeriod();
    showAlarmRecordRows();

    const TDateTime startTime = Now();
    MeterRecord* meters = Devices.MeterRecords;
    forEachChannel(meters, Devices.MeterCount, [&](int k, int j, int) {
        for (int level = 0; level < AlarmLevelCount; ++level)
            (meters[k].*AlarmLevels[level].flags)[j] = 0;
    });
    auto header = makeHistoryHeader(startTime, meters[0].PreRecordTime, meters, Devices.MeterCount);

    // The names come from a second reading, which may lie a second later.
    const RecordPeriodPaths paths = recordPeriodPaths(BaseDir.toStdString(), Now());
    ensureFolder(paths.monthFolder);
    History.start(BaseDir.toStdString(), paths.historyPath, std::move(header));
    AlarmRecords.create(paths.alarmPath);
    WriteAlarmRecordRow(0);
    // Lost lines are told until a new period begins, as lost records are.
    MeterLogs.forgetLostLines();
}
