// Alarm records: the period's rows, shown by the alarm grid and mirrored
// into the period's alarm-record file.
#include "station/MainFormWidgets.h"

void Tfm_MainForm::UpdateAlarmRecords(int k, int j, const QString& timeText)
{
    AlarmRows.UpdateAlarmRecords(Devices.MeterRecords[k], k, j, timeText);
}

// The grid shows the rows as they stand: only those that changed are set.
void Tfm_MainForm::showAlarmRecordRows()
{
    StringGrid& grid = *ui->strgGrid_AlarmRecList;
    grid.setRowCount(AlarmRows.rowCount());
    for (int r : AlarmRows.changedRows()) {
        const AlarmRecordRows::Row& row = AlarmRows.row(r);
        for (int c = 0; c < AlarmRecordColumns; ++c)
            grid.setCell(c, r, row[c]);
    }
}

void Tfm_MainForm::WriteAlarmRecordRow(int r)
{
    AlarmRecords.writeRow(r, AlarmRows.cells(r));
}
