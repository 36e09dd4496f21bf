#include "lib/ovinet/Mime64.h"

#include "platform/rtl/SysUtils.h"

#include <QBuffer>
#include <QIODevice>

#include <array>

namespace Mime64 {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Input chunk of the encoder: a multiple of 3, so chunking never changes the text.
constexpr qint64 kEncodeChunk = 510;
constexpr int kLineLength = 76;

// Value of an alphabet character, 64 for "=", -1 for any other byte.
constexpr std::array<signed char, 256> MakeInverse()
{
    std::array<signed char, 256> inverse{};
    for (auto &v : inverse)
        v = -1;
    for (int i = 0; i < 64; ++i)
        inverse[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
    inverse[static_cast<unsigned char>('=')] = 64;
    return inverse;
}
constexpr std::array<signed char, 256> kInverse = MakeInverse();

bool InAlphabet(char c) { return kInverse[static_cast<unsigned char>(c)] >= 0; }

void WriteAll(QIODevice &Destination, const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    if (Destination.write(bytes) != bytes.size())
        throw EInOutError(QStringLiteral("Stream write error"));
}

// Decodes whole groups of collected characters; a shorter last group gives the bytes its characters hold.
QByteArray DecodeGroups(const QByteArray &chars)
{
    QByteArray out;
    out.reserve(chars.size() / 4 * 3 + 2);
    for (qsizetype i = 0; i < chars.size(); i += 4) {
        const qsizetype n = std::min<qsizetype>(4, chars.size() - i);
        int v[4] = {0, 0, 0, 0};
        bool pad[4] = {true, true, true, true};
        for (qsizetype k = 0; k < n; ++k) {
            const int value = kInverse[static_cast<unsigned char>(chars[i + k])];
            pad[k] = value == 64;
            v[k] = pad[k] ? 0 : value;
        }
        // A group of one character, or one starting with "=", holds no whole byte.
        if (n < 2 || pad[0] || pad[1])
            continue;
        out.append(static_cast<char>((v[0] << 2) | (v[1] >> 4)));
        if (pad[2])
            continue;
        out.append(static_cast<char>(((v[1] & 0x0F) << 4) | (v[2] >> 2)));
        if (pad[3])
            continue;
        out.append(static_cast<char>(((v[2] & 0x03) << 6) | v[3]));
    }
    return out;
}

} // namespace

void EncodeStream(QIODevice &Source, QIODevice &Destination)
{
    int line = 0;
    QByteArray chunk;
    QByteArray text;
    for (;;) {
        chunk = Source.read(kEncodeChunk);
        if (chunk.isEmpty())
            break;
        // At most 4 characters per group and a line break per 19 groups.
        text.resize((chunk.size() + 2) / 3 * 4 + ((chunk.size() + 2) / 3 / 19 + 1) * 2);
        char *out = text.data();
        const auto *p = reinterpret_cast<const unsigned char *>(chunk.constData());
        for (qsizetype i = 0; i < chunk.size(); i += 3) {
            const qsizetype n = std::min<qsizetype>(3, chunk.size() - i);
            const unsigned b0 = p[i], b1 = n > 1 ? p[i + 1] : 0, b2 = n > 2 ? p[i + 2] : 0;
            *out++ = kAlphabet[b0 >> 2];
            *out++ = kAlphabet[((b0 & 0x03) << 4) | (b1 >> 4)];
            *out++ = n > 1 ? kAlphabet[((b1 & 0x0F) << 2) | (b2 >> 6)] : '=';
            *out++ = n > 2 ? kAlphabet[b2 & 0x3F] : '=';
            line += 4;
            if (line > kLineLength - 1) {
                *out++ = '\r';
                *out++ = '\n';
                line = 0;
            }
        }
        text.truncate(out - text.constData());
        WriteAll(Destination, text);
    }
}

void DecodeStream(QIODevice &Source, QIODevice &Destination)
{
    QByteArray collected;
    collected.reserve(kLineLength);
    QByteArray pending; // alphabet characters carried over to the next pass (a group split across reads)
    for (;;) {
        collected = pending;
        pending.clear();
        // Collect up to 76 alphabet characters, dropping everything else.
        while (collected.size() < kLineLength) {
            const QByteArray got = Source.read(kLineLength - collected.size());
            if (got.isEmpty())
                break;
            for (char c : got)
                if (InAlphabet(c))
                    collected.append(c);
        }
        if (collected.isEmpty())
            break;
        const bool atEnd = collected.size() < kLineLength;
        // Only the last pass may end on an incomplete group.
        if (!atEnd) {
            const qsizetype whole = collected.size() / 4 * 4;
            pending = collected.mid(whole);
            collected.truncate(whole);
        }
        WriteAll(Destination, DecodeGroups(collected));
        if (atEnd)
            break;
    }
}

QByteArray EncodeString(const QByteArray &Text)
{
    QByteArray source = Text;
    QBuffer in(&source);
    in.open(QIODevice::ReadOnly);
    return EncodeStreamToString(in);
}

QByteArray DecodeString(const QByteArray &Text)
{
    QByteArray result;
    QBuffer out(&result);
    out.open(QIODevice::WriteOnly);
    DecodeStringToStream(Text, out);
    return result;
}

QByteArray EncodeStreamToString(QIODevice &Source)
{
    QByteArray result;
    QBuffer out(&result);
    out.open(QIODevice::WriteOnly);
    EncodeStream(Source, out);
    return result;
}

void DecodeStringToStream(const QByteArray &Text, QIODevice &Destination)
{
    QByteArray source = Text;
    QBuffer in(&source);
    in.open(QIODevice::ReadOnly);
    DecodeStream(in, Destination);
}

} // namespace Mime64
