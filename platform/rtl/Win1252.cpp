#include "platform/rtl/Win1252.h"

#include <QHash>

namespace Win1252 {

namespace {

// 0x80..0x9F; the unassigned bytes keep their C1 control code points so they survive a round trip.
// clang-format off
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
// clang-format on

const QHash<char16_t, char> &ReverseHigh()
{
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> t;
        for (int i = 0; i < 32; ++i)
            t.insert(kHigh[i], char(0x80 + i));
        return t;
    }();
    return table;
}

bool EncodeChar(char16_t u, char &byte)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
        byte = char(u);
        return true;
    }
    const auto &rev = ReverseHigh();
    const auto it = rev.constFind(u);
    if (it == rev.constEnd())
        return false;
    byte = it.value();
    return true;
}

} // namespace

QChar ToUnicode(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? QChar(kHigh[byte - 0x80]) : QChar(byte);
}

bool IsEncodable(QChar c)
{
    char b = 0;
    return EncodeChar(c.unicode(), b);
}

QByteArray Encode(const QString &text)
{
    // One byte per character at most: written in place, not appended (long texts pass through here whole).
    QByteArray out(text.size(), Qt::Uninitialized);
    char *p = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A surrogate pair is one character outside the code page: one '?'.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        char b = 0;
        *p++ = EncodeChar(c.unicode(), b) ? b : '?';
    }
    out.truncate(p - out.constData());
    return out;
}

QString Decode(const char *bytes, qsizetype length)
{
    // Outside 0x80..0x9F the code page is Latin-1, which Qt converts in bulk.
    unsigned high = 0;
    for (qsizetype i = 0; i < length; ++i)
        high |= unsigned(static_cast<unsigned char>(bytes[i]) - 0x80u < 0x20u);
    if (!high && length > 0)
        return QString::fromLatin1(bytes, length);
    QString out(length, Qt::Uninitialized);
    QChar *p = out.data();
    for (qsizetype i = 0; i < length; ++i)
        p[i] = ToUnicode(static_cast<unsigned char>(bytes[i]));
    return out;
}

QString Decode(const QByteArray &bytes)
{
    return Decode(bytes.constData(), bytes.size());
}

} // namespace Win1252
