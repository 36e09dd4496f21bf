#include "lib/ovutil/BlowUnit.h"

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Win1252.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// The published chaining-mode vectors: a 16-byte key, an 8-byte IV and 29 bytes of text ending in a zero.
const QByteArray kKey = QByteArray::fromHex("0123456789ABCDEFF0E1D2C3B4A59687");
const QByteArray kIV = QByteArray::fromHex("FEDCBA9876543210");
const QByteArray kPlain = QByteArray("7654321 Now is the time for ", 29);
const QByteArray kCbcCipher = QByteArray::fromHex("6B77B4D63006DEE605B156E27403979358DEB9E7154616D959F1652BD5FF92CC");
const QByteArray kCfbCipher = QByteArray::fromHex("E73214A2822139CAF26ECF6D2EB9E76E3DA3DE04D1517200519D57A6C3");

QByteArray RunBytes(TBlowFish &bf, const QByteArray &input, bool encipher, bool cont = false)
{
    bf.InputType = TSourceType::SourceByteArray;
    bf.InputData = input;
    bf.InputLength = static_cast<std::uint16_t>(input.size());
    if (encipher)
        bf.EncipherData(cont);
    else
        bf.DecipherData(cont);
    return bf.OutputData;
}

std::unique_ptr<TBlowFish> MakeCipher(TCipherMode mode)
{
    auto bf = std::make_unique<TBlowFish>();
    bf->SetKey(kKey);
    bf->IVector = kIV;
    bf->CipherMode = mode;
    return bf;
}

QByteArray ReadAll(const QString &name)
{
    QFile f(name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

void WriteAll(const QString &name, const QByteArray &data)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(data), data.size());
}

QByteArray Pattern(int size)
{
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i)
        data[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    return data;
}

}  // namespace

TEST(CryptoTest, ChainingModesMatchPublishedVectorsAndRoundTrip)
{
    struct Case {
        TCipherMode mode;
        QByteArray cipher;
        int outputLength;
    };
    const Case cases[] = {
        {TCipherMode::CBCMode, kCbcCipher, 32},
        {TCipherMode::CFBMode, kCfbCipher, 29},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        auto bf = MakeCipher(c.mode);
        EXPECT_EQ(RunBytes(*bf, kPlain, true).toHex(), c.cipher.toHex());
        EXPECT_EQ(bf->InputLength, c.outputLength);

        auto back = MakeCipher(c.mode);
        const QByteArray plain = RunBytes(*back, c.cipher, false);
        EXPECT_EQ(plain.left(29), kPlain);
        EXPECT_EQ(plain.size(), c.outputLength);
        // Padding is not removed on the way back.
        EXPECT_EQ(plain.mid(29), QByteArray(c.outputLength - 29, '\0'));
    }
}

TEST(CryptoTest, PaddingAndOutputLengthPerMode)
{
    struct Case {
        TCipherMode mode;
        int inputLength;
        int outputLength;
    };
    const Case cases[] = {
        {TCipherMode::ECBMode, 13, 16}, {TCipherMode::CBCMode, 13, 16}, {TCipherMode::CFBMode, 13, 13},
        {TCipherMode::ECBMode, 16, 16}, {TCipherMode::ECBMode, 0, 0},   {TCipherMode::CFBMode, 0, 0},
        {TCipherMode::CBCMode, 4096, 4096},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << " / " << c.inputLength);
        auto bf = MakeCipher(c.mode);
        const QByteArray out = RunBytes(*bf, Pattern(c.inputLength), true);
        EXPECT_EQ(out.size(), c.outputLength);
        EXPECT_EQ(bf->InputLength, c.outputLength);
    }
}

// ECB and CBC differ exactly by the chaining: the first CBC block is ECB of (plain XOR IV).
TEST(CryptoTest, EcbAndCbcAgreeOnFirstBlock)
{
    auto cbc = MakeCipher(TCipherMode::CBCMode);
    const QByteArray cbcOut = RunBytes(*cbc, kPlain, true);
    QByteArray x = kPlain.left(8);
    for (int i = 0; i < 8; ++i)
        x[i] = static_cast<char>(x[i] ^ kIV[i]);
    auto ecb = MakeCipher(TCipherMode::ECBMode);
    EXPECT_EQ(RunBytes(*ecb, x, true), cbcOut.left(8));
}

TEST(CryptoTest, ContinueCarriesChainingValue)
{
    for (TCipherMode mode : {TCipherMode::CBCMode, TCipherMode::CFBMode}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // Two continued calls equal one call over the whole text (block-aligned split).
        auto whole = MakeCipher(mode);
        const QByteArray all = RunBytes(*whole, kPlain.left(24), true);
        auto split = MakeCipher(mode);
        const QByteArray first = RunBytes(*split, kPlain.left(16), true);
        const QByteArray second = RunBytes(*split, kPlain.mid(16, 8), true, true);
        EXPECT_EQ(first + second, all);

        // Deciphering with Continue after enciphering starts from the chaining value the enciphering left,
        // not from the IV; without Continue it starts from the IV again.
        const QByteArray tail = kPlain.mid(16, 8);
        auto enc = MakeCipher(mode);
        RunBytes(*enc, kPlain.left(16), true);
        const QByteArray nextCipher = RunBytes(*enc, tail, true, true);
        auto dec = MakeCipher(mode);
        RunBytes(*dec, kPlain.left(16), true);
        EXPECT_EQ(RunBytes(*dec, nextCipher, false, true), tail);
        EXPECT_NE(RunBytes(*dec, nextCipher, false, false), tail);
    }
}

TEST(CryptoTest, CfbPartialSegmentShiftsChainingValue)
{
    // After a 3-byte segment the chaining value is the IV moved left by 3 with the cipher bytes at its end.
    auto bf = MakeCipher(TCipherMode::CFBMode);
    const QByteArray c1 = RunBytes(*bf, kPlain.left(3), true);
    const QByteArray c2 = RunBytes(*bf, kPlain.mid(3, 8), true, true);

    auto check = MakeCipher(TCipherMode::CFBMode);
    check->IVector = kIV.mid(3) + c1;
    EXPECT_EQ(RunBytes(*check, kPlain.mid(3, 8), true), c2);
}

TEST(CryptoTest, IVectorKeptOrGenerated)
{
    auto given = MakeCipher(TCipherMode::CBCMode);
    given->IVector = "abcdefgh";
    RunBytes(*given, kPlain, true);
    EXPECT_EQ(given->IVector, QByteArray("abcdefgh"));

    auto generated = MakeCipher(TCipherMode::CBCMode);
    generated->IVector.clear();
    const QByteArray out = RunBytes(*generated, kPlain, true);
    ASSERT_EQ(generated->IVector.size(), 8);
    for (char c : generated->IVector) {
        EXPECT_GE(static_cast<unsigned char>(c), 33);
        EXPECT_LE(static_cast<unsigned char>(c), 125);
    }
    // The generated vector is the one used: deciphering with it restores the text.
    auto back = MakeCipher(TCipherMode::CBCMode);
    back->IVector = generated->IVector;
    EXPECT_EQ(RunBytes(*back, out, false).left(29), kPlain);
}

TEST(CryptoTest, StringInputIsWindows1252BytesAndMatchesByteInput)
{
    const QString text = QStringLiteral("Caf\u00e9 \u20ac 12");
    auto s = MakeCipher(TCipherMode::CBCMode);
    s->InputType = TSourceType::SourceString;
    s->InputString = text;
    s->EncipherData(false);
    auto b = MakeCipher(TCipherMode::CBCMode);
    EXPECT_EQ(s->OutputData, RunBytes(*b, Win1252::Encode(text), true));
    EXPECT_EQ(s->InputLength, 16);

    // Deciphering string input does nothing.
    s->OutputData = "untouched";
    s->DecipherData(false);
    EXPECT_EQ(s->OutputData, QByteArray("untouched"));
}

TEST(CryptoTest, OverLongOrShortInputRaises)
{
    auto bf = MakeCipher(TCipherMode::ECBMode);
    bf->InputType = TSourceType::SourceByteArray;
    bf->InputData = Pattern(4097);
    bf->InputLength = 4097;
    EXPECT_THROW(bf->EncipherData(false), Exception);

    bf->InputData = Pattern(10);
    bf->InputLength = 11;
    EXPECT_THROW(bf->EncipherData(false), Exception);

    bf->InputType = TSourceType::SourceString;
    bf->InputString = QString(4097, QLatin1Char('x'));
    EXPECT_THROW(bf->EncipherData(false), Exception);
}

// File output equals byte output for the same text; files of whole 4096-byte pieces keep their size.
TEST(CryptoTest, FileFormAgreesWithByteForm)
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.bin"));
    const QString out = dir.filePath(QStringLiteral("out.bin"));
    const QString back = dir.filePath(QStringLiteral("back.bin"));
    struct Case {
        TCipherMode mode;
        int size;
        int expectedSize;
    };
    const Case cases[] = {
        {TCipherMode::ECBMode, 8192, 8192}, {TCipherMode::CBCMode, 8192, 8192}, {TCipherMode::CFBMode, 8192, 8192},
        {TCipherMode::CBCMode, 5003, 5008}, {TCipherMode::CFBMode, 4101, 4101}, {TCipherMode::ECBMode, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << " / " << c.size);
        const QByteArray data = Pattern(c.size);
        WriteAll(in, data);
        auto f = MakeCipher(c.mode);
        f->InputType = TSourceType::SourceFile;
        f->InputFilePath = in;
        f->OutputFilePath = out;
        f->EncipherData(false);
        const QByteArray cipher = ReadAll(out);

        // The same text through the byte form in pieces of 4096 bytes, continued.
        auto b = MakeCipher(c.mode);
        QByteArray expected;
        for (int pos = 0; pos < data.size(); pos += 4096)
            expected += RunBytes(*b, data.mid(pos, 4096), true, pos > 0);
        EXPECT_EQ(cipher, expected);
        EXPECT_EQ(cipher.size(), c.expectedSize);

        auto d = MakeCipher(c.mode);
        d->InputType = TSourceType::SourceFile;
        d->InputFilePath = out;
        d->OutputFilePath = back;
        d->DecipherData(false);
        EXPECT_EQ(ReadAll(back).left(c.size), data);
    }
}

TEST(CryptoTest, MissingInputFileRaisesInOutError)
{
    QTemporaryDir dir;
    auto bf = MakeCipher(TCipherMode::ECBMode);
    bf->InputType = TSourceType::SourceFile;
    bf->InputFilePath = dir.filePath(QStringLiteral("missing.bin"));
    bf->OutputFilePath = dir.filePath(QStringLiteral("out.bin"));
    EXPECT_THROW(bf->EncipherData(false), EInOutError);
}
