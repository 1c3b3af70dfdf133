// Alarm records: the alarm grid shows the cycle's alarm rows.
#include "station/MainFormWidgets.h"

// Only the rows that changed are set.
void Tfm_MainForm::showAlarmRecordRows()
{
    const AlarmRecordRows& rows = Cycle.alarmRows();
    StringGrid& grid = *ui->strgGrid_AlarmRecList;
    grid.setRowCount(rows.rowCount());
    for (int r : rows.changedRows()) {
        const AlarmRecordRows::Row& row = rows.row(r);
        for (int c = 0; c < AlarmRecordColumns; ++c)
            grid.setCell(c, r, row[c]);
    }
}
