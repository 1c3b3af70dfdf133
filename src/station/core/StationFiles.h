#pragma once
#include <QString>

// Where the station's files lie under its base directory, the working
// directory at start. Config.dat, the SMS page's settings and the station's
// name each have a module of their own (ConfigFile, SmsSettingsFile,
// StationNameFile); these are the rest.
namespace StationFiles {

// BaseDir/Res, made at start when missing.
QString resFolderIn(const QString& baseDir);
// BaseDir/Res/<name>.
QString resFileIn(const QString& baseDir, const QString& name);

// BaseDir/Alarm.wav, played while an alarm lasts.
QString alarmSoundIn(const QString& baseDir);
// BaseDir/DCS_LOGO.BMP, the logo on the main window.
QString logoIn(const QString& baseDir);
// BaseDir/Res/FlowChart1.ini, which names the flow chart picture in Res.
QString flowChartSettingsIn(const QString& baseDir);

}  // namespace StationFiles
