/*
 * Reads and writes the station's name as one key of an INI file in the Res folder, opening the
 * file anew on each call.
 */
#include "station/core/StationNameFile.h"

#include "platform/IniFile.h"
#include "station/core/StationFiles.h"

namespace {

const QString Section = QStringLiteral("MFPARA");
const QString NameKey = QStringLiteral("MFNAME");

}  // namespace

namespace StationNameFile {

QString pathIn(const QString& baseDir)
{
    return StationFiles::resFileIn(baseDir, QStringLiteral("MFPara.ini"));
}

QString load(const QString& path)
{
    return IniFile(path).ReadString(Section, NameKey, QStringLiteral("Dcs"));
}

void save(const QString& path, const QString& name)
{
    IniFile(path).WriteString(Section, NameKey, name);
}

}  // namespace StationNameFile
