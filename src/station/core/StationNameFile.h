#pragma once
#include <QString>

// "Res/MFPara.ini": the station's name, the main window's title, as key
// MFNAME of section [MFPARA].
namespace StationNameFile {

// BaseDir/Res/MFPara.ini.
QString pathIn(const QString& baseDir);
// "Dcs" when the file or the key is missing.
QString load(const QString& path);
// Throws IniFileError when the file cannot be written.
void save(const QString& path, const QString& name);

}  // namespace StationNameFile
