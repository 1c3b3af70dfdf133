/*
 * Checks GBK conversion: a round trip of a mixed Chinese and ASCII name, '?' or U+FFFD where a
 * character cannot be converted, reading fixed-size char fields up to their NUL, and copyToField
 * cutting text on character boundaries in a 40-byte field.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/Gbk.h"

namespace {

const QString DeviceName = QString::fromUtf8("设备1锅炉温度");
// The GBK byte form of DeviceName; each half of the round trip is checked against the other.
const QByteArray DeviceNameGbk("\xC9\xE8\xB1\xB8\x31\xB9\xF8\xC2\xAF\xCE\xC2\xB6\xC8");

TEST(Gbk, ConvertsBothWays)
{
    EXPECT_EQ(toGbk(DeviceName), DeviceNameGbk);
    EXPECT_EQ(fromGbk(DeviceNameGbk), DeviceName);
    EXPECT_EQ(toGbk(QString()), QByteArray());
}

TEST(Gbk, ReplacesWhatCannotBeConvertedAndGoesOn)
{
    // The emoji has no GBK code and becomes a single '?'. A byte that is not valid GBK becomes
    // U+FFFD, and decoding goes on past it.
    EXPECT_EQ(toGbk(QString::fromUtf8("a😀b")), QByteArray("a?b"));
    EXPECT_EQ(fromGbk(QByteArray("a\xFF"
                                 "b")),
              QString::fromUtf8("a\uFFFDb"));
    // A lead byte cut off at the end of a text.
    EXPECT_EQ(fromGbk(QByteArray("\xC9\xE8\xB1")), QString::fromUtf8("设\uFFFD"));
}

TEST(Gbk, FieldIsReadUpToItsNulAndNeverPastItsSize)
{
    // The bytes after the NUL are never read.
    const char withNul[8] = {'\xC9', '\xE8', 0, 'x', 'x', 'x', 'x', 'x'};
    EXPECT_EQ(fromGbkField(withNul), QString::fromUtf8("设"));
    const char full[4] = {'a', 'b', 'c', 'd'};
    // Without a NUL, the whole four-byte array is read, and nothing past it.
    EXPECT_EQ(fromGbkField(full), QStringLiteral("abcd"));
}

TEST(Gbk, CopyIntoFieldCutsOnCharacterBoundariesAndKeepsTheRest)
{
    struct Case {
        QString text;
        std::size_t bytesKept;
    };
    // 20 two-byte characters are 40 bytes; with room for only 39 plus the NUL, keeping 39 would
    // split the last character, so 38 are kept.
    const QString twentyChinese = QString::fromUtf8("设").repeated(20);  // 40 bytes
    const Case cases[] = {
        {twentyChinese, 38},  // a 39th byte would split a character
        {QStringLiteral("a") + twentyChinese, 39},
        {QString(45, u'x'), 39},
        {QStringLiteral("CH_1"), 4},
        {QString(), 0},
    };
    for (const Case& c : cases) {
        char field[40];
        // The field is filled with 0x55 first, so any byte written past the terminator shows up.
        std::memset(field, 0x55, sizeof field);
        copyToField(field, c.text);
        const QByteArray gbk = toGbk(c.text);
        EXPECT_EQ(std::memcmp(field, gbk.constData(), c.bytesKept), 0) << c.text.toStdString();
        EXPECT_EQ(field[c.bytesKept], '\0');
        // Bytes after the terminator must keep their 0x55, so copyToField writes nothing beyond
        // the NUL.
        for (std::size_t i = c.bytesKept + 1; i < sizeof field; ++i)
            ASSERT_EQ(field[i], 0x55) << "byte " << i << " of " << c.text.toStdString();
    }
}

}  // namespace
