#pragma once
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/DateTime.h"
#include "shared/DeviceTable.h"
#include "shared/HistoryFile.h"
#include "station/core/AlarmRecordRows.h"
#include "station/core/GeneralViewPanel.h"
#include "station/core/SmsAlarm.h"

// A device log line that fell due in a tick, with the file it goes to and
// the heading that file begins with.
struct DueMeterLogLine {
    std::string path;
    std::string heading;
    std::string line;
};

// What one tick decided; the next tick's decisions replace it.
struct MonitoringTick {
    QString timeText;  // T as "YY-MM-DD HH:NN:SS"
    // 1 drives the alarm window, the sound and the SMS step; an offline
    // device's flags do not count.
    std::uint8_t AnyAlarm = 0;
    // N: the channels of the history row, in global channel order.
    int channelCount = 0;
    // The panels whose state changed, ascending global indices.
    std::vector<int> changedPanels;
    // In slot order.
    std::vector<DueMeterLogLine> meterLogLines;
};

// The decisions of the one-second cycle, over the device table that the
// polling threads keep current: for every configured channel its history
// value, its overview panel and its alarm records, then each device's log
// line when due. The window shows and writes what a tick decided; the alarm
// window, the sound and the SMS step follow from AnyAlarm.
class MonitoringCycle {
public:
    explicit MonitoringCycle(DeviceTable& devices) : devices_(devices) {}
    MonitoringCycle(const MonitoringCycle&) = delete;
    MonitoringCycle& operator=(const MonitoringCycle&) = delete;

    // New green, blank panels for the configured channels, as the overview
    // is rebuilt; the ticks then follow this device table.
    void buildPanels();
    // The alarm side of a new recording period: the heading row alone, and
    // every alarm flag and open record of the configured channels cleared.
    void startRecordPeriod();

    // One tick at T; alarmDelayCountdown is the alarm delay as the tick
    // finds it, before the alarm window's step counts it down. The log files
    // lie below baseDir.
    const MonitoringTick& tick(TDateTime T, std::int32_t alarmDelayCountdown, const std::string& baseDir);

    const std::vector<GeneralViewPanel>& panels() const { return panels_; }
    const AlarmRecordRows& alarmRows() const { return alarmRows_; }
    // The tick's value of every channel, channelCount of them.
    const float* historyRow() const { return HistoryRow.Values; }
    // The channels as the SMS step reads them: their lines repeat what the
    // panels show in this tick.
    SmsChannels smsChannels() const;

    // Per device slot, ticks counted towards its next log line. They stay
    // with the slots, across recording periods.
    std::int32_t MeterLogTicks[MaxMeters] = {};

private:
    // Sets channel g's panel from its device's reading and alarm flags, and
    // AnyAlarm while the device is online and the channel in alarm.
    void UpdateGeneralViewItem(int k, int j, int g);
    void takeMeterLogLines(TDateTime T, const std::string& baseDir);

    DeviceTable& devices_;
    std::vector<GeneralViewPanel> panels_;
    AlarmRecordRows alarmRows_;
    HistoryRecord HistoryRow = {};
    std::int32_t alarmDelayCountdown_ = 0;
    MonitoringTick tick_;
};
