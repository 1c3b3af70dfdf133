/*
 * Layout and colour rules for the overview panels: the column count and gap from the width, a
 * panel's corner from its index, the blinking alarm colour and the alarm text.
 */
#include "station/core/GeneralViewRules.h"

PanelColumns panelColumns(int width)
{
    if (width < 460)
        return {};
    // For a width of 700, cols = 680 / 220 = 3 and gap = (700 - 660) / 3 = 13.
    const int cols = (width - 20) / PanelWidth;
    return {cols, (width - PanelWidth * cols) / cols};
}

QPoint panelPosition(int i, PanelColumns columns)
{
    const int col = i % columns.cols;
    const int row = i / columns.cols;
    return {PanelMargin + col * (PanelWidth + columns.gap), PanelMargin + row * PanelRowPitch};
}

TColor nextAlarmPanelColor(TColor before, std::int32_t alarmDelayCountdown, std::uint8_t alarmBits)
{
    // Any colour other than green goes back to green, so an alarm alternates between green and its
    // colour tick by tick.
    if (before != clLime)
        return clLime;
    if (alarmDelayCountdown > 0)
        return clBlue;
    return alarmBits & (AlarmBitH | AlarmBitHH) ? clRed : clYellow;
}

QString panelAlarmText(std::uint8_t alarmBits)
{
    QString text = " ";
    text += alarmBits & AlarmBitLL ? " LLA" : "    ";
    text += alarmBits & AlarmBitL ? "  LA" : "    ";
    text += alarmBits & AlarmBitH ? "  HA" : "    ";
    text += alarmBits & AlarmBitHH ? " HHA" : "    ";
    return text;
}
