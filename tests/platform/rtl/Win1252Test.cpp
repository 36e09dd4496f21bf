/*
 * Checks the code page conversion in both directions: all 256 bytes there and back, chosen code
 * points by value, and the replacement of characters that have no byte.
 */
#include "platform/rtl/Win1252.h"
#include "tests/platform/rtl/RtlTestPrint.h"

#include <gtest/gtest.h>

TEST(Win1252, EveryByteRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const QString text = Win1252::Decode(all);
    // One UTF-16 unit per byte, without which the comparison below would mean little.
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(Win1252::Encode(text), all);
    EXPECT_FALSE(text.contains(QChar::ReplacementCharacter));
}

TEST(Win1252, CodePoints)
{
    // Bytes 81, 8D, 8F, 90 and 9D have no printable character and map to the control code of the
    // same number, which keeps the round trip lossless.
    struct Case {
        unsigned char byte;
        char16_t unicode;
    } cases[] = {
        {0x41, u'A'},   {0x80, 0x20AC}, {0x81, 0x0081}, {0x82, 0x201A}, {0x8D, 0x008D}, {0x8E, 0x017D},
        {0x8F, 0x008F}, {0x90, 0x0090}, {0x91, 0x2018}, {0x96, 0x2013}, {0x99, 0x2122}, {0x9D, 0x009D},
        {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Win1252::Decode(QByteArray(1, char(c.byte))), QString(QChar(c.unicode))) << int(c.byte);
        EXPECT_EQ(Win1252::Encode(QString(QChar(c.unicode))), QByteArray(1, char(c.byte))) << int(c.byte);
    }
}

TEST(Win1252, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    // U+0080 and U+009F are C1 codes that the code page puts elsewhere (the euro, Y diaeresis).
    const QString text = QString::fromUtf8("a中b") + QChar(0x0080) + QChar(0x009F) + QString::fromUtf8("😀c");
    // The emoji is two UTF-16 units but gives one question mark.
    EXPECT_EQ(Win1252::Encode(text), QByteArray("a?b???c"));
    EXPECT_FALSE(Win1252::IsEncodable(QChar(0x4E2D)));
    EXPECT_TRUE(Win1252::IsEncodable(QChar(0x20AC)));
}
