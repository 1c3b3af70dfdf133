#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/Gbk.h"
#include "station/core/StationFiles.h"
#include "station/core/StationNameFile.h"
#include "support/FileBytes.h"

namespace {

// What democonfig saves is what the station reads as its title: the file
// in Res under the name the station looks for, the name in GBK.
TEST(StationNameFile, SavesTheNameWhereTheStationReadsIt)
{
    QTemporaryDir dir;
    const QString path = StationNameFile::pathIn(dir.path());
    EXPECT_EQ(path, dir.path() + QStringLiteral("/Res/MFPara.ini"));
    EXPECT_EQ(StationNameFile::load(path), QStringLiteral("Dcs")) << "no file";

    ASSERT_TRUE(QDir().mkdir(StationFiles::resFolderIn(dir.path())));
    StationNameFile::save(path, QStringLiteral("一号站"));
    EXPECT_EQ(readFileBytes(QFile::encodeName(path).toStdString()),
              "[MFPARA]\r\nMFNAME=" + toGbk(QStringLiteral("一号站")).toStdString() + "\r\n");
    EXPECT_EQ(StationNameFile::load(path), QStringLiteral("一号站"));
}

}  // namespace
