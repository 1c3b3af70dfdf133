/*
 * Checks IniFile on a file in a fresh temporary folder: defaults when the file is absent, names
 * matched in any case, blanks and quotes trimmed from values, GBK text, the integer and boolean
 * rules, a length limit on values read, and writes that leave every other line alone. It also
 * checks that a failed write and a file that cannot be read are both reported. The fixture writes
 * and reads raw bytes, so line endings and GBK bytes are compared exactly.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Gbk.h"
#include "platform/IniFile.h"
#include "support/FileBytes.h"

namespace {

// Each case gets its own QTemporaryDir, removed with the fixture, so cases never see each other's
// files.
class IniFileTest : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("GSM_Alarm.ini")); }
    void write(const QByteArray& bytes) { writeFileBytes(path().toStdString(), bytes.toStdString()); }
    QByteArray bytes() const { return QByteArray::fromStdString(readFileBytes(path().toStdString())); }

    QTemporaryDir dir;
};

TEST_F(IniFileTest, MissingFileGivesTheDefaults)
{
    IniFile ini(path());
    EXPECT_EQ(ini.ReadString("MFPARA", "MFNAME", "Dcs"), QStringLiteral("Dcs"));
    EXPECT_EQ(ini.ReadInteger("PICTURE", "PointNum", 0), 0);
    EXPECT_TRUE(ini.ReadBool("GSM", "Enable", true));
}

TEST_F(IniFileTest, NamesMatchInAnyCaseAndValuesLoseBlanksAndQuotes)
{
    // Mixes a comment, CRLF and LF endings, blanks around names and values, a quoted value, an
    // empty value, a repeated key and a GBK value.
    write("; written by hand\n"
          "[gsm]\r\n"
          "  enable = 1 \r\n"
          "Text=\"ALARM!\"\r\n"
          "Delay= 15 \n"
          "PWR_CH=\n"
          "COM=2\n"
          "COM=5\n"
          "[PhoneList]\n"
          "Name1="
          + toGbk(QString::fromUtf8("张三")) + "\n");
    IniFile ini(path());
    EXPECT_TRUE(ini.ReadBool("GSM", "ENABLE", false));
    EXPECT_EQ(ini.ReadString("Gsm", "text", ""), QStringLiteral("ALARM!"));
    EXPECT_EQ(ini.ReadString("GSM", "Delay", "10"), QStringLiteral("15"));
    // A key that is present but empty gives an empty string, not the default.
    EXPECT_EQ(ini.ReadString("GSM", "PWR_CH", "1"), QString());  // present but empty
    // Of two keys with the same name, the first one wins.
    EXPECT_EQ(ini.ReadInteger("GSM", "COM", 0), 2);              // the first of two
    EXPECT_EQ(ini.ReadString("phonelist", "NAME1", ""), QString::fromUtf8("张三"));
    EXPECT_EQ(ini.ReadString("GSM", "Name1", "none"), QStringLiteral("none"));  // other section
}

TEST_F(IniFileTest, SectionNameMayHoldACharacterWhoseTrailByteIsABracket)
{
    const QString name = QString::fromUtf8("乚站");  // GBK 81 5D ...
    // The name's second byte is ']', so a byte-wise search for the closing bracket would cut the
    // name short; the parser has to step over GBK characters whole.
    ASSERT_EQ(toGbk(name).at(1), ']');
    write("[" + toGbk(name) + "]\nName=1\n");
    EXPECT_EQ(IniFile(path()).ReadString(name, "Name", "none"), QStringLiteral("1"));
}

TEST_F(IniFileTest, IntegersAndBooleansFollowTheirRules)
{
    write("[S]\nhex1=0x1F\nhex2=$10\nneg=-3\nword=abc\nfrac=1.5\nempty=\nfalse=0\n");
    IniFile ini(path());
    // ReadInteger follows StrToInt, so $ and 0x hex are read. Any text it refuses, including a
    // fraction or an empty value, gives the default.
    const std::pair<const char*, int> integers[] = {
        {"hex1", 31}, {"hex2", 16}, {"neg", -3}, {"word", 7}, {"frac", 7}, {"empty", 7}, {"missing", 7},
    };
    for (const auto& [key, value] : integers)
        EXPECT_EQ(ini.ReadInteger("S", key, 7), value) << key;
    // A nonzero integer is true (-3 included) and 0 is false; text that is not a number gives the
    // fallback.
    const std::tuple<const char*, bool, bool> booleans[] = {
        {"neg", false, true},   {"false", true, false},  {"word", true, true},
        {"word", false, false}, {"missing", true, true},
    };
    for (const auto& [key, fallback, value] : booleans)
        EXPECT_EQ(ini.ReadBool("S", key, fallback), value) << key;
}

TEST_F(IniFileTest, ValuesAreReadBackUpTo2047BytesOnACharacterBoundary)
{
    const QByteArray ascii(3000, 'a');
    // 1100 characters are 2200 bytes; a 2047-byte cut would split the 1024th character, so 2046
    // are kept.
    const QByteArray chinese = toGbk(QString::fromUtf8("报").repeated(1100));  // two bytes each
    write("[S]\nascii=" + ascii + "\nchinese=" + chinese + "\n");
    IniFile ini(path());
    EXPECT_EQ(toGbk(ini.ReadString("S", "ascii", "")), ascii.left(2047));
    EXPECT_EQ(toGbk(ini.ReadString("S", "chinese", "")), chinese.left(2046));
}

TEST_F(IniFileTest, WritingCreatesTheFileAndChangesOnlyTheKeyWritten)
{
    IniFile ini(path());
    ini.WriteBool("GSM", "Enable", true);
    // A new file gets its section and key with CRLF endings.
    EXPECT_EQ(bytes(), QByteArray("[GSM]\r\nEnable=1\r\n"));

    // Hand-written lines, LF endings, GBK text and comments survive.
    const QByteArray name = toGbk(QString::fromUtf8("李四"));
    write("[GSM]\nEnable=1\n;note\nCOM=3\n\n[PhoneList]\nName1=" + name + "\nNum1=138");
    // The existing line is rewritten in place under the caller's spelling, enable, and keeps its
    // LF ending.
    ini.WriteBool("gsm", "enable", false);
    ini.WriteInteger("GSM", "Delay", 20);
    ini.WriteString("PhoneList", "Num2", "139");
    ini.WriteString("MFPARA", "MFNAME", QString::fromUtf8("一号站"));
    // A new key goes after the last key of its section, before the blank line. The unterminated
    // last line gets a CRLF before a key is appended, and an absent section is added at the end.
    EXPECT_EQ(bytes(),
              "[GSM]\nenable=0\n;note\nCOM=3\nDelay=20\r\n\n[PhoneList]\nName1=" + name
                  + "\nNum1=138\r\nNum2=139\r\n[MFPARA]\r\nMFNAME=" + toGbk(QString::fromUtf8("一号站")) + "\r\n");

    EXPECT_FALSE(ini.ReadBool("GSM", "Enable", true));
    EXPECT_EQ(ini.ReadInteger("GSM", "Delay", 0), 20);
    EXPECT_EQ(ini.ReadString("MFPARA", "MFNAME", "Dcs"), QString::fromUtf8("一号站"));
}

TEST_F(IniFileTest, ALineBreakInAValueCannotStartANewKey)
{
    IniFile ini(path());
    // The line break is stored as a blank, so no Enable key appears in the file.
    ini.WriteString("GSM", "Text", "ALARM!\nEnable=1");
    EXPECT_EQ(ini.ReadString("GSM", "Text", ""), QStringLiteral("ALARM! Enable=1"));
    EXPECT_FALSE(ini.ReadBool("GSM", "Enable", false));
}

TEST_F(IniFileTest, FailedWriteIsReported)
{
    // The folder does not exist, so the write cannot succeed, and IniFileError must name the path.
    IniFile ini(dir.filePath(QStringLiteral("no-such-folder/GSM_Alarm.ini")));
    try {
        ini.WriteInteger("GSM", "COM", 1);
        FAIL() << "no error";
    } catch (const IniFileError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Unable to write to ") + ini.path());
    }
}

TEST_F(IniFileTest, AFileThatCannotBeReadIsNotRewritten)
{
    const QByteArray before("[GSM]\nEnable=1\nCOM=3\n");
    write(before);
    const std::string file = path().toStdString();
    const std::string folder = QFile::encodeName(dir.path()).toStdString();
    // With mode 0 the file cannot be read, so a write must refuse rather than replace the file
    // with only the new key.
    ASSERT_EQ(::chmod(file.c_str(), 0), 0);

    // Root reads any file: the write runs as nobody, who then owns the folder and the file.
    constexpr uid_t nobody = 65534;
    // Root can read any file, so under root the folder and file are handed to nobody and the
    // effective user switches to nobody for the write; it switches back before any skip or later
    // check.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(folder.c_str(), nobody, nobody), 0);
        ASSERT_EQ(::chown(file.c_str(), nobody, nobody), 0);
        ASSERT_EQ(::seteuid(nobody), 0);
    }
    // AT_EACCESS checks with the effective user. If the folder is not writable, the write would
    // fail for another reason, so the case is skipped.
    const bool folderWritable = ::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) == 0;
    bool refused = false;
    if (folderWritable) {
        try {
            IniFile(path()).WriteInteger("GSM", "COM", 5);
        } catch (const IniFileError&) {
            refused = true;
        }
    }
    if (root) {
        ASSERT_EQ(::seteuid(0), 0);
    }
    if (!folderWritable)
        GTEST_SKIP() << "the temporary folder is out of reach without root";

    // Permissions are restored first, so bytes() can read the file and the temporary folder can be
    // removed.
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    EXPECT_TRUE(refused);
    EXPECT_EQ(bytes(), before);
}

}  // namespace
