#include "lib/ovinet/ovCypher.h"

#include "lib/ovinet/Mime64.h"
#include "lib/ovutil/BlowUnit.h"
#include "platform/rtl/Random.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Win1252.h"

static_assert(ovCypher::BlockSize == TCrypto::WorkBufferSize, "the block is the cipher's whole work buffer");

namespace ovCypher {
namespace {

constexpr int kCipherBlock = 8;

QByteArray RunCipher(const QByteArray &input, const QString &Key, bool encipher)
{
    TBlowFish cipher;
    cipher.SetKeyText(Key);
    cipher.InputType = TSourceType::SourceByteArray;
    cipher.CipherMode = TCipherMode::ECBMode;
    cipher.InputData = input;
    cipher.InputLength = static_cast<std::uint16_t>(input.size());
    if (encipher)
        cipher.EncipherData(false);
    else
        cipher.DecipherData(false);
    return cipher.OutputData;
}

} // namespace

QString EncryptString(const QString &Text, const QString &Key)
{
    if (Text.size() > BlockSize)
        throw Exception(QStringLiteral("Data to large to encrypt"));
    QByteArray block(BlockSize, '\0');
    for (char &b : block)
        b = static_cast<char>(Random::Random(255));
    const QByteArray bytes = Win1252::Encode(Text);
    std::copy(bytes.begin(), bytes.end(), block.begin());
    if (bytes.size() < BlockSize)
        block[bytes.size()] = '\0';
    return QString::fromLatin1(Mime64::EncodeString(RunCipher(block, Key, true)));
}

QString DecryptString(const QString &Text, const QString &Key)
{
    const QByteArray cipherBytes = Mime64::DecodeString(Text.toLatin1());
    if (cipherBytes.size() > BlockSize || cipherBytes.size() % kCipherBlock != 0)
        throw Exception(QStringLiteral("Invalid Encryption Contents"));
    if (cipherBytes.isEmpty())
        return QString();
    QByteArray plain = RunCipher(cipherBytes, Key, false);
    const qsizetype zero = plain.indexOf('\0');
    if (zero >= 0)
        plain.truncate(zero);
    return Win1252::Decode(plain);
}

} // namespace ovCypher
