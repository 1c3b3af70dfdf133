#pragma once
#include <QString>
#include <cstdint>

#include "platform/ColorValues.h"

// What one overview panel shows: a title bar, the value, the unit and the
// alarm levels on a coloured ground.
struct GeneralViewPanel {
    enum class Reading : std::uint8_t { None, Value, Offline };

    QString title;  // MeterName + "--" + ChannelName
    QString unit;   // shown from the first reading on
    TColor color = clLime;
    Reading reading = Reading::None;
    float value = 0;
    std::uint8_t alarmBits = 0;

    // Takes a tick's reading; false when the panel shows what it showed.
    bool show(TColor newColor, Reading newReading, float newValue, std::uint8_t newAlarmBits);

    // The label texts: all but the title empty until the first reading.
    QString valueText() const;
    QString unitText() const;
    QString alarmText() const;
};
