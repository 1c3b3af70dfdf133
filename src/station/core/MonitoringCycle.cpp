/*
 * Runs the one-second decisions over the device table. forEachChannel visits every configured
 * channel as device k, channel j and global index g, and returns how many there are. buildPanels
 * must run before ticks for panels to show, since panels are matched to channels by g. Each tick
 * resets the reused tick_, copies values into the history row, updates the panel and alarm records
 * per channel and then collects the due device log lines.
 */
#include "station/core/MonitoringCycle.h"

#include "platform/Gbk.h"
#include "shared/ChannelOrder.h"
#include "station/core/AlarmLevels.h"
#include "station/core/GeneralViewRules.h"
#include "station/core/MeterLog.h"

void MonitoringCycle::buildPanels()
{
    const MeterRecord* meters = devices_.MeterRecords;
    // Panels are made in forEachChannel order, so panel index equals the g the ticks use.
    panels_.clear();
    forEachChannel(meters, devices_.MeterCount, [&](int k, int j, int) {
        const ChannelRecord& channel = meters[k].Channels[j];
        GeneralViewPanel& panel = panels_.emplace_back();
        panel.title = fromGbkField(meters[k].MeterName) + "--" + fromGbkField(channel.ChannelName);
        panel.unit = fromGbkField(channel.ChannelUnit);
    });
    // Each panel is pushed at most once per tick, so the ticks never grow this vector.
    tick_.changedPanels.reserve(panels_.size());
}

void MonitoringCycle::startRecordPeriod()
{
    MeterRecord* meters = devices_.MeterRecords;
    forEachChannel(meters, devices_.MeterCount, [&](int k, int j, int) {
        // Each alarm level's flag array is reached through its member pointer in AlarmLevels.
        for (int level = 0; level < AlarmLevelCount; ++level)
            (meters[k].*AlarmLevels[level].flags)[j] = 0;
    });
    alarmRows_.startPeriod();
}

const MonitoringTick& MonitoringCycle::tick(TDateTime T, std::int32_t alarmDelayCountdown, const std::string& baseDir)
{
    tick_.timeText = FormatDateTime("YY-MM-DD HH:NN:SS", T);
    tick_.AnyAlarm = 0;
    tick_.changedPanels.clear();
    alarmRows_.forgetChanges();
    // Kept for UpdateGeneralViewItem, which the channel callback calls without it.
    alarmDelayCountdown_ = alarmDelayCountdown;
    tick_.channelCount = forEachChannel(devices_.MeterRecords, devices_.MeterCount, [&](int k, int j, int g) {
        HistoryRow.Values[g] = devices_.MeterRecords[k].ChannelValues[j];
        UpdateGeneralViewItem(k, j, g);
        alarmRows_.UpdateAlarmRecords(devices_.MeterRecords[k], k, j, tick_.timeText);
    });
    takeMeterLogLines(T, baseDir);
    return tick_;
}

void MonitoringCycle::UpdateGeneralViewItem(int k, int j, int g)
{
    // The panels follow the table buildPanels() last found.
    if (std::size_t(g) >= panels_.size())
        return;
    const MeterRecord& meter = devices_.MeterRecords[k];
    GeneralViewPanel& panel = panels_[std::size_t(g)];
    bool changed = false;
    // Any Online value other than 1 shows offline and leaves AnyAlarm alone.
    if (meter.Online != 1) {
        changed = panel.show(clLime, GeneralViewPanel::Reading::Offline, 0, 0);
    } else {
        const std::uint8_t bits = channelAlarmBits(meter, j);
        TColor color = clLime;
        if (bits) {
            // The new colour depends on the panel's current colour, so it steps from tick to tick.
            color = nextAlarmPanelColor(panel.color, alarmDelayCountdown_, bits);
            tick_.AnyAlarm = 1;
        }
        changed = panel.show(color, GeneralViewPanel::Reading::Value, meter.ChannelValues[j], bits);
    }
    if (changed)
        tick_.changedPanels.push_back(g);
}

void MonitoringCycle::takeMeterLogLines(TDateTime T, const std::string& baseDir)
{
    tick_.meterLogLines.clear();
    for (int k = 0; k < devices_.MeterCount; ++k) {
        const MeterRecord& meter = devices_.MeterRecords[k];
        // PreRecordTime is the slot's interval. The path comes from T, so a line lands in the
        // half-day file of its own tick.
        if (takeMeterLogTick(MeterLogTicks[k], meter.PreRecordTime))
            tick_.meterLogLines.push_back(
                {meterLogPath(baseDir, T, meter, k), meterLogHeading(meter), meterLogLine(meter, T)});
    }
}

SmsChannels MonitoringCycle::smsChannels() const
{
    // The texts are read from the panels when the SMS step asks, not copied now.
    return {devices_.MeterRecords, devices_.MeterCount, [this](int g) {
                if (std::size_t(g) >= panels_.size())
                    return SmsChannelTexts{};
                const GeneralViewPanel& panel = panels_[std::size_t(g)];
                return SmsChannelTexts{panel.title, panel.valueText(), panel.unitText()};
            }};
}
