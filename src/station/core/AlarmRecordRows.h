#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "shared/MeterRecord.h"
#include "station/core/AlarmLevels.h"
#include "station/core/AlarmRecordFile.h"

// The alarm records of a recording period, as the alarm grid shows them and
// the alarm-record file holds them: row 0 the headings, then one row per
// record in the order the records opened. A row changes once more, when
// its record closes.
class AlarmRecordRows {
public:
    // Device name, channel name, type, start time, end time (empty while open).
    using Row = std::array<QString, AlarmRecordColumns>;

    AlarmRecordRows() { startPeriod(); }

    // The heading row alone, every record closed.
    void startPeriod();

    // Opens a record for each of the channel's levels whose flag is newly
    // set, LL to HH, and closes the open ones whose flag has cleared, at the
    // time text; nothing while the device is offline.
    void UpdateAlarmRecords(const MeterRecord& meter, int k, int j, const QString& timeText);

    int rowCount() const { return static_cast<int>(rows_.size()); }
    const Row& row(int r) const { return rows_[r]; }
    // Row r as the file takes it, in GBK.
    AlarmRecordCells cells(int r) const;

    // The rows that opened or changed since forgetChanges(), ascending: the
    // order they take in the file.
    const std::vector<int>& changedRows() const { return changed_; }
    void forgetChanges() { changed_.clear(); }

    // Where each open record sits, so that its end goes to the same row:
    // [slot][LL, L, H, HH][channel], 0 while closed (row 0 names none).
    std::int32_t OpenAlarmRows[MaxMeters][AlarmLevelCount][MaxChannels] = {};

private:
    void markChanged(int r);

    std::vector<Row> rows_;
    std::vector<int> changed_;
};
