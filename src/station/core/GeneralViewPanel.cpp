/*
 * Holds what one overview panel shows. show takes each tick's reading and reports whether anything
 * changed, and the label methods derive their texts from the kind of reading.
 */
#include "station/core/GeneralViewPanel.h"

#include "platform/Conversions.h"
#include "station/core/GeneralViewRules.h"

bool GeneralViewPanel::show(TColor newColor, Reading newReading, float newValue, std::uint8_t newAlarmBits)
{
    // A tick that changes nothing returns false, so the caller can leave the labels as they are.
    if (color == newColor && reading == newReading && value == newValue && alarmBits == newAlarmBits)
        return false;
    color = newColor;
    reading = newReading;
    value = newValue;
    alarmBits = newAlarmBits;
    return true;
}

QString GeneralViewPanel::valueText() const
{
    switch (reading) {
    case Reading::Value: return FloatToStrF(value, 5, 3);
    case Reading::Offline: return QStringLiteral("ERR");
    case Reading::None: break;
    }
    return {};
}

QString GeneralViewPanel::unitText() const
{
    return reading == Reading::None ? QString() : unit;
}

QString GeneralViewPanel::alarmText() const
{
    switch (reading) {
    case Reading::Value: return panelAlarmText(alarmBits);
    // An offline panel shows a blank alarm field instead of the levels.
    case Reading::Offline: return QStringLiteral(" ");
    case Reading::None: break;
    }
    return {};
}
