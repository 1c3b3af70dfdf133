/*
 * Builds the station's file paths by joining the base directory to fixed names, either directly or
 * inside the Res folder.
 */
#include "station/core/StationFiles.h"

#include "shared/ResFolder.h"

namespace StationFiles {

QString resFolderIn(const QString& baseDir)
{
    return baseDir + QLatin1Char('/') + QLatin1String(ResFolderName);
}

QString resFileIn(const QString& baseDir, const QString& name)
{
    return resFolderIn(baseDir) + QLatin1Char('/') + name;
}

QString alarmSoundIn(const QString& baseDir)
{
    // Alarm.wav and DCS_LOGO.BMP lie in the base directory itself, not in Res.
    return baseDir + QStringLiteral("/Alarm.wav");
}

QString logoIn(const QString& baseDir)
{
    return baseDir + QStringLiteral("/DCS_LOGO.BMP");
}

QString flowChartSettingsIn(const QString& baseDir)
{
    return resFileIn(baseDir, QStringLiteral("FlowChart1.ini"));
}

}  // namespace StationFiles
