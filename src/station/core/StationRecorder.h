#pragma once
#include <QString>
#include <string>
#include <vector>

#include "platform/DateTime.h"
#include "shared/MeterRecord.h"
#include "station/core/AlarmRecordFile.h"
#include "station/core/AlarmRecordRows.h"
#include "station/core/HistoryRecorder.h"
#include "station/core/MeterLogKeeper.h"
#include "station/core/MonitoringCycle.h"

// What the station records on disk from the ticks of the one-second cycle:
// the recording period's history and alarm-record files, and the device
// logs. What a file does not take waits in its writer, and statusText()
// tells how the writers stand.
class StationRecorder {
public:
    // Begins a recording period for the configured devices, with the alarm
    // rows of the period just begun: the history file's header takes a first
    // clock reading as its start time, and both files are named after a
    // second one, which may lie a second later.
    void startPeriod(const std::string& baseDir, const MeterRecord* meters, int meterCount,
                     const AlarmRecordRows& rows);

    // The rows that opened or changed go to the alarm-record file.
    void writeAlarmRows(const AlarmRecordRows& rows);
    // The lines kept from earlier ticks first, so that what the disk takes
    // again makes room for these.
    void writeMeterLogLines(const std::vector<DueMeterLogLine>& lines);
    // The tick's last step: the row becomes a record when one is due.
    void recordHistory(TDateTime T, const float* row, int count);

    // The status panel's text over the three writers.
    QString statusText() const;

    // The period's history file (PeriodHistoryPath, HistoryInterval and
    // NextHistoryTime), and what it and earlier periods' files still lack.
    HistoryRecorder History;
    // The period's alarm-record file.
    AlarmRecordFile AlarmRecords;
    // The device log lines, until their files take them.
    MeterLogKeeper MeterLogs;

private:
    void WriteAlarmRecordRow(const AlarmRecordRows& rows, int r);
};
