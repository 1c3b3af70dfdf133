/*
 * Keeps the alarm grid's rows as text, plus the sorted rows changed since forgetChanges.
 * UpdateAlarmRecords adds rows and fills end times, cells gives one row in GBK for the file, and
 * forgetChanges clears the set once it has been written.
 */
#include "station/core/AlarmRecordRows.h"

#include <algorithm>
#include <cstring>

#include "platform/Gbk.h"

void AlarmRecordRows::startPeriod()
{
    rows_.assign(1,
                 {QStringLiteral("设备名"), QStringLiteral("通道名"), QStringLiteral("报警类型"),
                  QStringLiteral("开始时间"), QStringLiteral("结束时间")});
    std::memset(OpenAlarmRows, 0, sizeof OpenAlarmRows);
    // Row 0 counts as changed, so the heading goes to a new period's file first.
    changed_.assign(1, 0);
}

void AlarmRecordRows::UpdateAlarmRecords(const MeterRecord& meter, int k, int j, const QString& timeText)
{
    if (meter.Online != 1)
        return;
    for (int level = 0; level < AlarmLevelCount; ++level) {
        const bool flag = alarmFlag(meter, level, j);
        std::int32_t& openRow = OpenAlarmRows[k][level][j];
        // A nonzero openRow means open, so a flag that matches that state needs nothing.
        if (flag == (openRow != 0))
            continue;
        if (flag) {
            // The size before push_back is the new row's index: with rows 0..2 present it is 3.
            openRow = rowCount();
            rows_.push_back({fromGbkField(meter.MeterName), fromGbkField(meter.Channels[j].ChannelName),
                             QString::fromLatin1(AlarmLevels[level].typeText), timeText, QString()});
            markChanged(openRow);
        } else {
            rows_[openRow][4] = timeText;
            markChanged(openRow);
            openRow = 0;
        }
    }
}

AlarmRecordCells AlarmRecordRows::cells(int r) const
{
    AlarmRecordCells cells;
    for (int c = 0; c < AlarmRecordColumns; ++c)
        cells[c] = toGbk(rows_[r][c]).toStdString();
    return cells;
}

void AlarmRecordRows::markChanged(int r)
{
    // Binary insertion keeps changed_ ascending and without duplicates.
    const auto at = std::lower_bound(changed_.begin(), changed_.end(), r);
    if (at == changed_.end() || *at != r)
        changed_.insert(at, r);
}
