#include "station/core/StationRecorder.h"

#include <utility>

#include "station/core/RecordingStatus.h"

void StationRecorder::startPeriod(const std::string& baseDir, const MeterRecord* meters, int meterCount,
                                  const AlarmRecordRows& rows)
{
    auto header = makeHistoryHeader(Now(), meters[0].PreRecordTime, meters, meterCount);
    const RecordPeriodPaths paths = recordPeriodPaths(baseDir, Now());
    History.start(baseDir, paths.historyPath, std::move(header));
    AlarmRecords.create(paths.alarmPath);
    writeAlarmRows(rows);
    // Lost lines are told until a new period begins, as lost records are.
    MeterLogs.forgetLostLines();
}

void StationRecorder::writeAlarmRows(const AlarmRecordRows& rows)
{
    for (int r : rows.changedRows())
        WriteAlarmRecordRow(rows, r);
    // Rows the file missed are tried again every tick, changed rows or none.
    AlarmRecords.writeMissedRows();
}

void StationRecorder::WriteAlarmRecordRow(const AlarmRecordRows& rows, int r)
{
    AlarmRecords.writeRow(r, rows.cells(r));
}

void StationRecorder::writeMeterLogLines(const std::vector<DueMeterLogLine>& lines)
{
    MeterLogs.writeWaiting();
    for (const DueMeterLogLine& due : lines)
        MeterLogs.add(due.path, due.heading, due.line);
    MeterLogs.writeWaiting();
}

void StationRecorder::recordHistory(TDateTime T, const float* row, int count)
{
    History.recordIfDue(T, row, count);
}

// The alarm rows are never lost: they stay in memory, whatever the file takes.
QString StationRecorder::statusText() const
{
    return recordingStatusText({{History.upToDate(), History.recordsLost()},
                                {AlarmRecords.upToDate(), false},
                                {MeterLogs.upToDate(), MeterLogs.linesLost()}});
}
