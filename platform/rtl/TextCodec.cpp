/*
 * Guesses the encoding of raw bytes, turns them into text and chooses the bytes for text going
 * out. Reading runs from Detect, which trusts a byte-order mark before it looks at content, into
 * the Decode overload that takes an encoding and drops the matching mark. Encode applies the same
 * UTF-8 test as Detect to its own output, so the two have to change together.
 */
#include "platform/rtl/TextCodec.h"

#include "platform/rtl/Win1252.h"

#include <algorithm>

namespace TextCodec {

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF", 3);

bool AllAscii(const char *bytes, qsizetype length)
{
    return std::all_of(bytes, bytes + length, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Surrogate pairs pass through as two units, since QString holds UTF-16 too. A lone last byte is
// dropped.
QString DecodeUtf16(const QByteArray &bytes, bool littleEndian)
{
    QString out;
    out.reserve(bytes.size() / 2);
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const auto lo = static_cast<unsigned char>(bytes[i]), hi = static_cast<unsigned char>(bytes[i + 1]);
        out += QChar(littleEndian ? char16_t(lo | hi << 8) : char16_t(hi | lo << 8));
    }
    return out;
}

} // namespace

bool IsUtf8(const char *bytes, qsizetype length)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes);
    qsizetype i = 0;
    while (i < length) {
        const unsigned c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int more = 0;
        unsigned min = 0, code = 0;
        // 0xC0 and 0xC1 are refused because they could only start overlong forms, and 0xF5 upwards
        // would exceed U+10FFFF.
        if (c >= 0xC2 && c <= 0xDF)
            more = 1, min = 0x80, code = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF)
            more = 2, min = 0x800, code = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4)
            more = 3, min = 0x10000, code = c & 0x07;
        else
            return false;
        // A sequence cut off by the end of the data fails here, before the loop below could read
        // past it.
        if (length - i <= more)
            return false;
        for (int k = 1; k <= more; ++k) {
            const unsigned t = p[i + k];
            if ((t & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
            code = code << 6 | (t & 0x3F);
        }
        // The minimum catches overlong forms the lead byte lets through: E0 80 80 yields 0, below
        // 0x800.
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += more + 1;
    }
    return true;
}

TEncoding Detect(const QByteArray &bytes, int *bomLength)
{
    int bom = 0;
    // Pure ASCII and empty input keep this value; ASCII decodes the same either way.
    TEncoding found = TEncoding::Win1252;
    if (bytes.startsWith(kUtf8Bom))
        bom = 3, found = TEncoding::Utf8;
    else if (bytes.startsWith("\xFF\xFE"))
        bom = 2, found = TEncoding::Utf16LE;
    else if (bytes.startsWith("\xFE\xFF"))
        bom = 2, found = TEncoding::Utf16BE;
    else if (!AllAscii(bytes.constData(), bytes.size()) && IsUtf8(bytes))
        found = TEncoding::Utf8;
    if (bomLength)
        *bomLength = bom;
    return found;
}

TEncoding FromName(const QString &name, bool *found)
{
    // Case, hyphens and underscores don't count, so "ISO-8859-1" is compared as "iso88591".
    const QString n = name.trimmed().toLower().remove(QLatin1Char('-')).remove(QLatin1Char('_'));
    TEncoding e = TEncoding::Win1252;
    bool known = true;
    if (n == QLatin1String("utf8"))
        e = TEncoding::Utf8;
    else if (n == QLatin1String("utf16le"))
        e = TEncoding::Utf16LE;
    else if (n == QLatin1String("utf16be") || n == QLatin1String("utf16"))
        e = TEncoding::Utf16BE;
    // Latin-1 and ASCII are subsets of the code page as far as a file can show.
    else if (n != QLatin1String("windows1252") && n != QLatin1String("cp1252") && n != QLatin1String("iso88591") &&
             n != QLatin1String("latin1") && n != QLatin1String("usascii") && n != QLatin1String("ascii"))
        known = false;
    if (found)
        *found = known;
    return e;
}

QString Decode(const QByteArray &bytes, TEncoding encoding)
{
    switch (encoding) {
    case TEncoding::Utf8:
        return QString::fromUtf8(bytes.startsWith(kUtf8Bom) ? bytes.mid(3) : bytes);
    case TEncoding::Utf16LE:
        return DecodeUtf16(bytes.startsWith("\xFF\xFE") ? bytes.mid(2) : bytes, true);
    case TEncoding::Utf16BE:
        return DecodeUtf16(bytes.startsWith("\xFE\xFF") ? bytes.mid(2) : bytes, false);
    case TEncoding::Win1252:
        break;
    }
    return Win1252::Decode(bytes);
}

QString Decode(const QByteArray &bytes)
{
    return Decode(bytes, Detect(bytes));
}

QByteArray Encode(const QString &text)
{
    // Each UTF-16 unit is tested alone, so a character stored as a surrogate pair never fits and
    // leads to UTF-8.
    const bool fits = std::all_of(text.begin(), text.end(), [](QChar c) { return Win1252::IsEncodable(c); });
    if (fits) {
        QByteArray bytes = Win1252::Encode(text);
        // The text "Ã©" becomes C3 A9, which is also UTF-8 for "é"; Detect would take it for that,
        // so such text goes out as marked UTF-8.
        if (AllAscii(bytes.constData(), bytes.size()) || !IsUtf8(bytes))
            return bytes;
    }
    return kUtf8Bom + text.toUtf8();
}

} // namespace TextCodec
