// The string cipher: fixed output length, the size limit, a published Blowfish vector as the first cipher block,
// another key giving another text, and blocks that cannot be one refused.
#include "lib/ovinet/ovCypher.h"

#include "lib/ovinet/Mime64.h"
#include "lib/ovutil/BlowUnit.h"
#include "platform/rtl/Random.h"
#include "platform/rtl/Win1252.h"
#include "tests/support/TestSupport.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace ovCypher;

namespace {

const QString kKey = QStringLiteral("{0123ABCD-1A2B-3C4D-5E6F-A0B1C2D3E4F5}");

QString Text(int length)
{
    QString s;
    for (int i = 0; i < length; ++i)
        s += QChar(u"abcdefgh ijklmnop\"<&>'=éü"[i % 25]);
    return s;
}

} // namespace

TEST(ovCypher, EveryTextUpToTheLimitEncryptsToTheFixedLengthAndBack)
{
    Random::TSeedKeeper seed(42);
    for (int length : {0, 1, 7, 8, 100, 4095, 4096}) {
        const QString plain = Text(length);
        const QString block = EncryptString(plain, kKey);
        EXPECT_EQ(block.size(), 5606) << length;
        EXPECT_TRUE(block.endsWith(QStringLiteral("=="))) << length;
        EXPECT_EQ(DecryptString(block, kKey), plain) << length;
        if (length >= 8) {
            EXPECT_FALSE(block.contains(plain.left(8))) << length;
        }
    }
    EXPECT_EQ(TestSupport::MessageOf([] { EncryptString(Text(4097), kKey); }), QStringLiteral("Data to large to encrypt"));
}

TEST(ovCypher, TheFillChangesWithTheGeneratorButNotTheText)
{
    QString first, second;
    {
        Random::TSeedKeeper seed(1);
        first = EncryptString(QStringLiteral("Name=Value"), kKey);
    }
    {
        Random::TSeedKeeper seed(2);
        second = EncryptString(QStringLiteral("Name=Value"), kKey);
    }
    EXPECT_NE(first, second);
    EXPECT_EQ(DecryptString(first, kKey), DecryptString(second, kKey));
    // The fill bytes range over 0 to 254: among 4095 of them none is 255 (were 255 possible, one would be there
    // but for a chance of about one in ten million), and many differ.
    Random::TSeedKeeper seed(3);
    const QByteArray cipherBytes = Mime64::DecodeString(EncryptString(QString(), kKey).toLatin1());
    ASSERT_EQ(cipherBytes.size(), BlockSize);
    TBlowFish cipher;
    cipher.SetKeyText(kKey);
    cipher.InputType = TSourceType::SourceByteArray;
    cipher.CipherMode = TCipherMode::ECBMode;
    cipher.InputData = cipherBytes;
    cipher.InputLength = BlockSize;
    cipher.DecipherData(false);
    const QByteArray plain = cipher.OutputData;
    ASSERT_EQ(plain.size(), BlockSize);
    EXPECT_EQ(plain.at(0), '\0');
    EXPECT_EQ(plain.count('\xff'), 0);
    QSet<char> seen;
    for (char b : plain.mid(1))
        seen.insert(b);
    EXPECT_GT(seen.size(), 200);
}

TEST(ovCypher, TheFirstCipherBlockIsThePublishedBlowfishVector)
{
    // Eric Young's Blowfish test vectors as published by Bruce Schneier (schneier.com, "vectors.txt"):
    // key 1111111111111111, plaintext 1111111111111111, ciphertext 2466DD878B963C9D; and key 0123456789ABCDEF
    // with the same plaintext, ciphertext 61F9C3802281B096. The text fills the first block, so the fill bytes
    // never reach it.
    const struct {
        const char *Key;
        const char *Cipher;
    } vectors[] = {{"1111111111111111", "2466DD878B963C9D"}, {"0123456789ABCDEF", "61F9C3802281B096"}};
    const QString plain = Win1252::Decode(QByteArray::fromHex("1111111111111111")) + QStringLiteral("rest of text");
    for (const auto &v : vectors) {
        for (quint32 s : {7u, 99u}) {
            Random::TSeedKeeper seed(s);
            const QString key = Win1252::Decode(QByteArray::fromHex(v.Key));
            const QByteArray cipherBytes = Mime64::DecodeString(EncryptString(plain, key).toLatin1());
            EXPECT_EQ(cipherBytes.left(8).toHex().toUpper(), QByteArray(v.Cipher)) << v.Key;
        }
    }
}

TEST(ovCypher, AnotherKeyGivesAnotherTextWithoutAnError)
{
    Random::TSeedKeeper seed(5);
    const QString plain = QStringLiteral("Password=secret\r\nUser=farmer\r\n");
    const QString block = EncryptString(plain, kKey);
    QString wrong;
    EXPECT_NO_THROW(wrong = DecryptString(block, QStringLiteral("{FFFFFFFF-1A2B-3C4D-5E6F-A0B1C2D3E4F5}")));
    EXPECT_NE(wrong, plain);
    EXPECT_FALSE(wrong.contains(QStringLiteral("secret")));
}

TEST(ovCypher, BlocksTooLongOrNotWholeCipherBlocksAreInvalid)
{
    const QString invalid = QStringLiteral("Invalid Encryption Contents");
    const struct {
        int Bytes;
        bool Valid;
    } cases[] = {{4096, true}, {4104, false}, {8192, false}, {4095, false}, {7, false}, {9, false}, {8, true}, {0, true}};
    for (const auto &c : cases) {
        const QString text = QString::fromLatin1(Mime64::EncodeString(QByteArray(c.Bytes, '\x5a')));
        const QString message = TestSupport::MessageOf([&] { DecryptString(text, kKey); });
        if (c.Valid)
            EXPECT_EQ(message, QStringLiteral("<no exception>")) << c.Bytes;
        else
            EXPECT_EQ(message, invalid) << c.Bytes;
    }
}
