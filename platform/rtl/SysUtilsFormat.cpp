// Format, FormatFloat, FloatToStr and StrToFloat.
//
// Every floating-point conversion starts from the shortest decimal text that reads back as the same double,
// cut to 15 significant digits: what FloatToStr shows is what every other format rounds from, so 1.005
// formats as "1.01" with two decimals, as a user reading "1.005" expects. Rounding is half away from zero.
#include "platform/rtl/SysUtils.h"

#include <QHash>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace SysUtils {

namespace {

// This is also the default precision of FloatToStr, whose ffGeneral rounding then changes nothing
// further. The sum 0.1 + 0.2 has the shortest text 0.30000000000000004, 17 digits; cut to 15 and
// stripped of zeros it becomes the single digit 3, shown as 0.3.
constexpr int kMaxSignificant = 15;

// value = 0.digits x 10^exponent; digits hold no leading or trailing zeros ("" is zero).
struct TDecimal {
    // The sign is kept apart from the digits, so rounding works on the magnitude alone and half
    // away from zero needs no case for negative values.
    bool negative = false;
    QByteArray digits;
    // 1234.5 is digits "12345" with exponent 4, 1500 is "15" with exponent 4, and 0.05 is "5" with
    // exponent -1. A positive exponent is the number of digits before the point.
    int exponent = 0;
    bool special = false; // infinity or NaN, text in `digits`

    // Rounding can empty the digits and still leave `negative` and `exponent` as they were, so
    // callers test this before they print a sign or an exponent.
    bool IsZero() const { return !special && digits.isEmpty(); }
};

// Restores the rule that digits never end in zero. The value does not change, because the digits
// are a fraction and the exponent counts from their left end.
void StripTrailingZeros(QByteArray &digits)
{
    while (!digits.isEmpty() && digits.endsWith('0'))
        digits.chop(1);
}

// Keeps `count` significant digits, rounding half away from zero.
void RoundToDigits(TDecimal &d, int count)
{
    // With too few digits there is nothing to cut. The digits are not padded here; DigitAt
    // supplies the missing zeros when the text is built.
    if (d.special || d.digits.size() <= count)
        return;
    // A negative count means the first kept position lies at least one place left of the first
    // digit, so the value is below a tenth of the last kept unit and can only round to zero.
    if (count < 0) {
        d.digits.clear();
        return;
    }
    // The first dropped digit alone decides, as half always goes up in magnitude. A count of 0 is
    // valid: 0.6 to no decimals looks at the 6 and rounds up.
    const bool up = d.digits[count] >= '5';
    d.digits.truncate(count);
    if (up) {
        int i = count - 1;
        // Nines turn to zero while the carry moves left. For 9.99 to two digits, "99" becomes "00"
        // and the carry runs off the front.
        while (i >= 0 && d.digits[i] == '9') {
            d.digits[i] = '0';
            --i;
        }
        if (i < 0) {
            // The carry made the number one digit longer, so the exponent grows with it: "00" with
            // exponent 1 becomes "100" with exponent 2, which is 10. With a count of 0 the digits
            // are empty and become just "1".
            d.digits.prepend('1');
            ++d.exponent;
        } else {
            d.digits[i] = char(d.digits[i] + 1);
        }
    }
    // Both a carry and a plain cut can leave zeros at the end; ffGeneral derives its number of
    // decimals from the digit count and would print them.
    StripTrailingZeros(d.digits);
}

// Keeps `decimals` digits after the decimal point.
void RoundToDecimals(TDecimal &d, int decimals)
{
    // The exponent is the number of digits before the point, so adding the decimals gives the
    // digits to keep. 0.005 has exponent -2; at two decimals the count is 0, the 5 rounds up and
    // the result is "1" with exponent -1, or 0.01.
    RoundToDigits(d, d.exponent + decimals);
}

// Every formatting routine here gets its digits through this one conversion, so a change to it
// shows in all of them.
TDecimal ToDecimal(double value)
{
    TDecimal d;
    if (std::isnan(value)) {
        d.special = true;
        d.digits = "NAN";
        return d;
    }
    d.negative = std::signbit(value);
    if (std::isinf(value)) {
        d.special = true;
        d.digits = "INF";
        return d;
    }
    if (value == 0) {
        // Negative zero has its sign bit set; clearing the flag makes it print as plain zero.
        d.negative = false;
        return d;
    }
    char buf[64];
    // Without a precision argument to_chars writes the shortest text that reads back as the same
    // double. That is at most 17 digits, a point and a three-digit exponent, so the buffer is
    // large enough and the error code needs no test.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    // "d.ddde[+-]xx": the digits without the point, then the exponent, read in place.
    const char *end = res.ptr;
    const char *e = std::find(static_cast<const char *>(buf), end, 'e');
    d.digits.reserve(e - buf);
    for (const char *c = buf; c < e; ++c)
        if (*c != '.')
            d.digits += *c;
    int exponent = 0;
    // from_chars accepts a minus sign but not a plus, so the plus has to be stepped over.
    if (e < end)
        std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), end, exponent);
    // Scientific text has one digit before the point and TDecimal has none, so the exponent is one
    // higher: 1.2345e+03 becomes 0.12345 x 10^4.
    d.exponent = exponent + 1;
    while (d.digits.startsWith('0')) {
        d.digits.remove(0, 1);
        --d.exponent;
    }
    StripTrailingZeros(d.digits);
    RoundToDigits(d, kMaxSignificant);
    return d;
}

// Positions outside the stored digits read as zero. This fills in both the end of 1500, stored as
// "15", and the zeros after the point in 0.05, where the index starts at -1.
QChar DigitAt(const TDecimal &d, int i)
{
    return i >= 0 && i < d.digits.size() ? QChar::fromLatin1(d.digits[i]) : QLatin1Char('0');
}

// The integer part's digits ("" when below one).
QString IntegerDigits(const TDecimal &d)
{
    QString s;
    s.reserve(std::max(d.exponent, 0));
    for (int i = 0; i < d.exponent; ++i)
        s += DigitAt(d, i);
    return s;
}

// `count` digits after the point (zero padded).
QString FractionDigits(const TDecimal &d, int count)
{
    QString s;
    s.reserve(std::max(count, 0));
    for (int i = 0; i < count; ++i)
        s += DigitAt(d, d.exponent + i);
    return s;
}

// Expects bare digits without a sign, as a sign would be counted as a digit. A separator goes in
// wherever the number of digits left is a multiple of three: 1234567 gets one before the 2 and one
// before the 5.
QString GroupThousands(const QString &intDigits, QChar separator)
{
    if (separator.isNull())
        return intDigits;
    QString r;
    const qsizetype n = intDigits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            r += separator;
        r += intDigits[i];
    }
    return r;
}

// `minDigits` pads with zeros but never cuts: 5 with three digits and a forced sign gives +005,
// while 120 with two digits stays 120.
QString ExponentText(int exp, bool alwaysSign, int minDigits)
{
    QString s = QString::number(std::abs(exp)).rightJustified(minDigits, QLatin1Char('0'));
    if (exp < 0)
        return QLatin1Char('-') + s;
    return alwaysSign ? QLatin1Char('+') + s : s;
}

QString SpecialText(const TDecimal &d)
{
    return d.negative && d.digits == "INF" ? QStringLiteral("-INF") : QString::fromLatin1(d.digits);
}

// Fixed text without sign: int digits (at least "0"), optional thousands, `decimals` digits.
QString FixedText(const TDecimal &d, int decimals, bool thousands, const TFormatSettings &fs)
{
    // The caller must have rounded `d` already. The digits are only read off here, and any beyond
    // `decimals` would be dropped without rounding.
    QString intPart = IntegerDigits(d);
    if (intPart.isEmpty())
        intPart = QStringLiteral("0");
    if (thousands)
        intPart = GroupThousands(intPart, fs.ThousandSeparator);
    if (decimals <= 0)
        return intPart;
    return intPart + fs.DecimalSeparator + FractionDigits(d, decimals);
}

// `amount` comes without a sign; the sign or the parentheses are added here. With "$" and 1.50,
// negative format 14 gives ($ 1.50) and format 8 gives -1.50 $. Values without a case of their own
// fall to the default, symbol first, with a leading minus when negative.
QString CurrencyText(const QString &amount, bool negative, const TFormatSettings &fs)
{
    const QString &c = fs.CurrencyString;
    const QString a = amount;
    if (!negative) {
        switch (fs.CurrencyFormat) {
        case 1:
            return a + c;
        case 2:
            return c + QLatin1Char(' ') + a;
        case 3:
            return a + QLatin1Char(' ') + c;
        default:
            return c + a;
        }
    }
    switch (fs.NegCurrFormat) {
    case 0:
        return QLatin1Char('(') + c + a + QLatin1Char(')');
    case 2:
        return c + QLatin1Char('-') + a;
    case 3:
        return c + a + QLatin1Char('-');
    case 4:
        return QLatin1Char('(') + a + c + QLatin1Char(')');
    case 5:
        return QLatin1Char('-') + a + c;
    case 6:
        return a + QLatin1Char('-') + c;
    case 7:
        return a + c + QLatin1Char('-');
    case 8:
        return QLatin1Char('-') + a + QLatin1Char(' ') + c;
    case 9:
        return QLatin1Char('-') + c + QLatin1Char(' ') + a;
    case 10:
        return a + QLatin1Char(' ') + c + QLatin1Char('-');
    case 11:
        return c + QLatin1Char(' ') + a + QLatin1Char('-');
    case 12:
        return c + QLatin1Char(' ') + QLatin1Char('-') + a;
    case 13:
        return a + QLatin1Char('-') + QLatin1Char(' ') + c;
    case 14:
        return QLatin1Char('(') + c + QLatin1Char(' ') + a + QLatin1Char(')');
    case 15:
        return QLatin1Char('(') + a + QLatin1Char(' ') + c + QLatin1Char(')');
    default:
        return QLatin1Char('-') + c + a;
    }
}

// The meaning of `digits` depends on the format: the number of decimals for ffFixed, ffNumber and
// ffCurrency, but the least number of exponent digits, at most 4, for ffExponent and ffGeneral.
// Infinity and NaN return early and ignore format, precision and currency settings.
QString FloatText(double value, TFloatFormat format, int precision, int digits, const TFormatSettings &fs)
{
    TDecimal d = ToDecimal(value);
    if (d.special)
        return SpecialText(d);
    precision = std::clamp(precision, 1, 18);
    digits = std::max(digits, 0);

    // Rounds the captured `d` itself, so the exponent is read only afterwards: 9.99 with precision
    // 2 carries to 10 and has to print as 1.0 with exponent 1.
    const auto exponentForm = [&](bool trimZeros, bool alwaysSign, int minExpDigits) -> QString {
        RoundToDigits(d, precision);
        QString mantissa = QString(DigitAt(d, 0));
        QString frac = d.IsZero() ? QString() : QString::fromLatin1(d.digits.mid(1));
        if (!trimZeros)
            frac = frac.leftJustified(precision - 1, QLatin1Char('0'));
        if (!frac.isEmpty())
            mantissa += fs.DecimalSeparator + frac;
        // The mantissa shows one digit before the point, while TDecimal has all of them after it,
        // hence the minus one. Zero has no meaningful exponent and prints 0.
        const int exp = d.IsZero() ? 0 : d.exponent - 1;
        return (d.negative && !d.IsZero() ? QStringLiteral("-") : QString()) + mantissa + QLatin1Char('E') +
               ExponentText(exp, alwaysSign, minExpDigits);
    };

    switch (format) {
    case ffExponent:
        return exponentForm(false, true, std::min(digits, 4));
    case ffGeneral: {
        // Rounding comes before the choice of notation because it can raise the exponent: 999.9
        // with precision 3 becomes 1000, which no longer fits in three digits and prints as 1E3
        // when `digits` is 0.
        RoundToDigits(d, precision);
        if (d.IsZero())
            return QStringLiteral("0");
        // Small values stay in plain notation down to exponent -4: 0.00001 is 0.1 x 10^-4 and
        // prints in full, while 0.000001 has exponent -5 and prints as 1E-6 when `digits` is 0.
        if (d.exponent > precision || d.exponent < -4)
            return exponentForm(true, false, std::min(digits, 4));
        // Just enough decimals to show every stored digit: 1234.5 has five digits and exponent 4,
        // so one decimal. 1500 has two digits and exponent 4; the negative result is raised to 0.
        const int decimals = std::max(0, int(d.digits.size()) - d.exponent);
        return (d.negative ? QStringLiteral("-") : QString()) + FixedText(d, decimals, false, fs);
    }
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
        // More integer digits than `precision` cannot be shown in plain notation, so these formats
        // switch to an exponent, and ffCurrency then carries no currency symbol.
        if (d.exponent > precision)
            return exponentForm(true, false, 0);
        // Precision limits the significant digits even when more decimals are asked for: 1234.567
        // with precision 5 and two decimals becomes 1234.6 and prints as 1234.60.
        RoundToDigits(d, precision);
        RoundToDecimals(d, digits);
        const QString amount = FixedText(d, digits, format != ffFixed, fs);
        // Tested after rounding, so -0.001 with two decimals prints as 0.00 without a minus.
        const bool negative = d.negative && !d.IsZero();
        if (format == ffCurrency)
            return CurrencyText(amount, negative, fs);
        return negative ? QLatin1Char('-') + amount : amount;
    }
    }
    return QString();
}

// ---------------------------------------------------------------------------------------------------------
// FormatFloat pictures

struct TPicture {
    QString text;      // the section
    int intPlaces = 0; // 0/# before the point
    int minInt = 0;    // from the first 0 before the point
    int maxDec = 0;    // 0/# after the point
    int minDec = 0;    // up to the last 0 after the point
    bool thousands = false;
    bool scientific = false;
    bool expAlwaysSign = false;
    int expDigits = 0;
};

// Cuts the picture at semicolons outside quotes. The quotes stay in the sections because
// ParsePicture and ApplyPicture need them to recognise literal text. An unclosed quote runs to the
// end of the format, and the result has at least one section, empty for an empty format.
QStringList SplitSections(const QString &format)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    return sections;
}

// Only measures the section; ApplyPicture walks the same text again to write the output. The two
// walks must agree on what counts as a placeholder, a quote or an exponent.
TPicture ParsePicture(const QString &section)
{
    TPicture p;
    p.text = section;
    bool afterPoint = false;
    bool inExponent = false;
    int firstZero = -1;
    QChar quote;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (inExponent) {
            if (c == QLatin1Char('0'))
                ++p.expDigits;
            else
                inExponent = false;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (afterPoint) {
                ++p.maxDec;
                // Each 0 moves the minimum up to its own position, so a # before it counts as
                // required too: ".0#" gives minDec 1 and maxDec 2, while ".#0" gives 2 and 2.
                if (c == QLatin1Char('0'))
                    p.minDec = p.maxDec;
            } else {
                if (c == QLatin1Char('0') && firstZero < 0)
                    firstZero = p.intPlaces;
                ++p.intPlaces;
            }
        } else if (c == QLatin1Char('.')) {
            afterPoint = true;
        } else if (c == QLatin1Char(',')) {
            // The position of the comma does not matter; one before or after the digits also turns
            // grouping on.
            p.thousands = true;
        } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && i + 1 < section.size() &&
                   (section[i + 1] == QLatin1Char('+') || section[i + 1] == QLatin1Char('-')) && !p.scientific) {
            p.scientific = true;
            p.expAlwaysSign = section[i + 1] == QLatin1Char('+');
            inExponent = true;
            ++i;
        }
    }
    // All places from the first 0 to the point are required: "#,##0" has four places with the 0 at
    // index 3, so one digit at least, while "0##" asks for three.
    p.minInt = firstZero < 0 ? 0 : p.intPlaces - firstZero;
    p.expDigits = std::min(p.expDigits, 4);
    return p;
}

// Rounds `d` as the picture asks; the decimal exponent of a scientific picture goes to `exp10`.
void RoundForPicture(TDecimal &d, const TPicture &p, int &exp10)
{
    exp10 = 0;
    if (p.scientific) {
        // A scientific picture shows as many digits before the point as it has integer places, so
        // its significant digits are those places plus the decimals. At least one integer place is
        // assumed.
        RoundToDigits(d, std::max(1, p.intPlaces) + p.maxDec);
        if (!d.IsZero()) {
            // Taken after rounding, so a carry is included. For "0.00E+00" and 12345 the digits
            // are "123" with exponent 5; exp10 becomes 4 and the exponent 1, which prints as
            // 1.23E+04.
            exp10 = d.exponent - std::max(1, p.intPlaces);
            d.exponent -= exp10;
        }
    } else {
        RoundToDecimals(d, p.maxDec);
    }
}

// Expects `d` as RoundForPicture left it for the same picture. It writes no minus for a negative
// value; FormatFloat adds that.
QString ApplyPicture(const TPicture &p, TDecimal d, int exp10, const TFormatSettings &fs)
{
    QString intDigits = IntegerDigits(d);
    if (intDigits.size() < p.minInt)
        intDigits = intDigits.rightJustified(p.minInt, QLatin1Char('0'));
    QString decDigits = FractionDigits(d, p.maxDec);
    // Drops zeros that only # places would show, down to minDec. For "0.0#" the value 1.5 keeps
    // "5" and 2 keeps "0".
    while (decDigits.size() > p.minDec && decDigits.endsWith(QLatin1Char('0')))
        decDigits.chop(1);

    QString out;
    out.reserve(p.text.size() + intDigits.size() + intDigits.size() / 3 + decDigits.size() + 8);
    // Writes a range of integer digits. Grouping looks at how many digits follow in the whole
    // number, so separators fall correctly even when the digits are written in several pieces.
    const auto emitInt = [&](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to; ++k) {
            out += intDigits[k];
            const qsizetype remaining = intDigits.size() - k - 1;
            if (p.thousands && !fs.ThousandSeparator.isNull() && remaining > 0 && remaining % 3 == 0)
                out += fs.ThousandSeparator;
        }
    };

    // Integer placeholders take digits right-aligned; surplus digits go at the first one.
    const qsizetype surplus = std::max<qsizetype>(0, intDigits.size() - p.intPlaces);
    qsizetype nextInt = 0;
    int intSeen = 0;
    int decSeen = 0;
    bool afterPoint = false;
    bool inExponent = false;
    QChar quote;
    for (qsizetype i = 0; i < p.text.size(); ++i) {
        const QChar c = p.text[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out += c;
            continue;
        }
        if (inExponent) {
            if (c == QLatin1Char('0'))
                continue;
            inExponent = false;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (afterPoint) {
                if (decSeen < decDigits.size())
                    out += decDigits[decSeen];
                ++decSeen;
            } else {
                // This placeholder stands for digit index (intDigits.size() - (intPlaces - intSeen)).
                const qsizetype target = intDigits.size() - (p.intPlaces - intSeen);
                if (intSeen == 0) {
                    // Digits that have no place of their own must come out before the first
                    // placeholder. "0.00" with 1234.5 has one place for four digits, so 123 is
                    // written here and the 4 by the placeholder itself.
                    emitInt(0, surplus);
                    nextInt = surplus;
                }
                if (target >= nextInt && target >= 0) {
                    emitInt(nextInt, target + 1);
                    nextInt = target + 1;
                }
                ++intSeen;
            }
        } else if (c == QLatin1Char('.')) {
            if (!afterPoint) {
                // A picture such as ".00" has no integer placeholder to carry the digits, so they
                // are written before the point: 12.5 gives 12.50.
                if (p.intPlaces == 0)
                    emitInt(0, intDigits.size());
                // The separator is left out when no decimals remain, so "0.##" shows 5 as 5 and
                // not with a bare point.
                if (!decDigits.isEmpty())
                    out += fs.DecimalSeparator;
            }
            afterPoint = true;
        } else if (c == QLatin1Char(',')) {
            // Only switches thousand separators on.
        } else if (p.scientific && (c == QLatin1Char('E') || c == QLatin1Char('e')) && i + 1 < p.text.size() &&
                   (p.text[i + 1] == QLatin1Char('+') || p.text[i + 1] == QLatin1Char('-'))) {
            out += c;
            out += ExponentText(exp10, p.expAlwaysSign, p.expDigits);
            inExponent = true;
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------

QString FloatToStrF(double value, TFloatFormat format, int precision, int digits, const TFormatSettings &fs)
{
    return FloatText(value, format, precision, digits, fs);
}

QString FloatToStrF(double value, TFloatFormat format, int precision, int digits)
{
    return FloatText(value, format, precision, digits, FormatSettings());
}

QString FloatToStr(double value, const TFormatSettings &fs)
{
    return FloatText(value, ffGeneral, kMaxSignificant, 0, fs);
}

QString FloatToStr(double value)
{
    return FloatToStr(value, FormatSettings());
}

namespace {
// Rounds in decimal and reads the text back, which gives the double nearest to the four-decimal
// value. 1.00005 is digits "100005" with exponent 1; five digits are kept, the 5 carries, and
// "0.10001e1" is read as 1.0001.
double RoundToCurrency(double value)
{
    // Currency keeps four decimals.
    TDecimal d = ToDecimal(value);
    if (d.special)
        return value;
    RoundToDecimals(d, 4);
    QByteArray text = (d.negative ? "-0." : "0.") + (d.digits.isEmpty() ? QByteArray("0") : d.digits) + 'e' +
                      QByteArray::number(d.exponent);
    return text.toDouble();
}
} // namespace

QString CurrToStr(double value)
{
    return FloatToStr(RoundToCurrency(value));
}

namespace {
// A format's sections read into pictures. Reports format every value of a column with the same few formats, so
// the last ones read are kept (per thread) rather than read again for every value.
struct TFormatPictures {
    QStringList sections;
    std::vector<TPicture> pictures; // one per section
};

// The reference points into this thread's hash and holds only until the next call, which may clear
// the hash or move its entries. Being per thread, the hash needs no lock.
const TFormatPictures &PicturesOf(const QString &format)
{
    thread_local QHash<QString, TFormatPictures> kept;
    auto it = kept.constFind(format);
    if (it != kept.constEnd())
        return *it;
    // Bounds the memory used by programs that build formats on the fly. Everything is dropped at
    // 64 formats, and those still in use are simply parsed again.
    if (kept.size() >= 64)
        kept.clear();
    TFormatPictures made;
    made.sections = SplitSections(format);
    for (const QString &section : std::as_const(made.sections))
        made.pictures.push_back(ParsePicture(section));
    return *kept.insert(format, std::move(made));
}
} // namespace

QString FormatFloat(const QString &format, double value, const TFormatSettings &fs)
{
    if (format.isEmpty())
        return FloatToStr(value, fs);
    const TDecimal original = ToDecimal(value);
    if (original.special)
        return SpecialText(original);
    const TFormatPictures &read = PicturesOf(format);
    const QStringList &sections = read.sections;
    // A missing section and an empty one count the same, so "0.00;;zero" uses its first section
    // for negative values.
    const auto sectionEmpty = [&](int i) { return i >= sections.size() || sections[i].isEmpty(); };

    int index = 0;
    if (original.negative && !sectionEmpty(1))
        index = 1;
    const TPicture *pic = &read.pictures[size_t(index)];
    TDecimal d = original;
    int exp10 = 0;
    // Rounding depends on the section chosen, so the test for zero can only come after it.
    RoundForPicture(d, *pic, exp10);
    // A value that rounds to zero is zero: the zero section, else the positive one, never a negative sign.
    if (d.IsZero() && (index == 1 || !sectionEmpty(2))) {
        pic = &read.pictures[sectionEmpty(2) ? 0 : 2];
        // A fresh zero drops the sign and exponent left over from the rounded value; the call
        // below also resets exp10 for the new picture.
        d = TDecimal();
        RoundForPicture(d, *pic, exp10);
        return ApplyPicture(*pic, d, exp10, fs);
    }
    QString text = ApplyPicture(*pic, d, exp10, fs);
    // The negative section carries its own sign; the positive one used for a negative value gets a minus.
    if (index == 0 && original.negative && !d.IsZero())
        text.prepend(QLatin1Char('-'));
    return text;
}

QString FormatFloat(const QString &format, double value)
{
    return FormatFloat(format, value, FormatSettings());
}

QString FormatCurr(const QString &format, double value)
{
    return FormatFloat(format, RoundToCurrency(value), FormatSettings());
}

// ---------------------------------------------------------------------------------------------------------
// StrToFloat

bool TryStrToFloat(const QString &s, double &value, const TFormatSettings &fs)
{
    const QString t = Trim(s);
    QByteArray c;
    c.reserve(t.size());
    qsizetype i = 0;
    const qsizetype n = t.size();
    // A leading plus is dropped because from_chars does not take one.
    if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
        if (t[i] == QLatin1Char('-'))
            c += '-';
        ++i;
    }
    int mantissaDigits = 0;
    // Compares against ASCII digits rather than using isDigit, which also accepts digits of other
    // scripts that from_chars cannot read; it also means the narrowing to char loses nothing.
    while (i < n && t[i].unicode() >= '0' && t[i].unicode() <= '9') {
        c += char(t[i].unicode());
        ++i;
        ++mantissaDigits;
    }
    if (i < n && t[i] == fs.DecimalSeparator) {
        c += '.';
        ++i;
        while (i < n && t[i].unicode() >= '0' && t[i].unicode() <= '9') {
            c += char(t[i].unicode());
            ++i;
            ++mantissaDigits;
        }
    }
    // Digits on either side of the point are enough, so "5." and ".5" pass, but a lone sign or
    // separator does not.
    if (mantissaDigits == 0)
        return false;
    if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        c += 'e';
        ++i;
        if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
            c += char(t[i].unicode());
            ++i;
        }
        int expDigits = 0;
        while (i < n && t[i].unicode() >= '0' && t[i].unicode() <= '9') {
            c += char(t[i].unicode());
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    // The whole trimmed text must be used up; "12abc" stops at the a and is refused.
    if (i != n)
        return false;
    if (c.startsWith('.') || c.startsWith("-."))
        c.insert(c.indexOf('.'), '0');
    double v = 0;
    const auto res = std::from_chars(c.constData(), c.constData() + c.size(), v);
    // Also refuses numbers too large for a double, such as 1E400.
    if (res.ec != std::errc() || res.ptr != c.constData() + c.size() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool TryStrToFloat(const QString &s, double &value)
{
    return TryStrToFloat(s, value, FormatSettings());
}

double StrToFloat(const QString &s, const TFormatSettings &fs)
{
    double v = 0;
    if (!TryStrToFloat(s, v, fs))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(s));
    return v;
}

double StrToFloat(const QString &s)
{
    return StrToFloat(s, FormatSettings());
}

double StrToFloatDef(const QString &s, double def)
{
    // Needs no exception handling, as it calls the Try form directly; the default is returned
    // unrounded and unchecked.
    double v = 0;
    return TryStrToFloat(s, v) ? v : def;
}

double StrToCurr(const QString &s)
{
    return RoundToCurrency(StrToFloat(s));
}

// ---------------------------------------------------------------------------------------------------------
// Format

namespace {

[[noreturn]] void InvalidFormat(const QString &fmt)
{
    throw EConvertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(fmt));
}

[[noreturn]] void NoArgument(const QString &fmt)
{
    throw EConvertError(QStringLiteral("No argument for format '%1'").arg(fmt));
}

QString PadTo(const QString &text, int width, bool left)
{
    // A width is a minimum: longer text is returned whole, never cut.
    if (width <= text.size())
        return text;
    return left ? text.leftJustified(width, QLatin1Char(' ')) : text.rightJustified(width, QLatin1Char(' '));
}

// Zero padding goes after a leading sign.
QString ZeroPad(const QString &text, int width)
{
    if (width <= text.size())
        return text;
    // Padding -42 to width 5 pads the body to 4 and gives -0042; padding the whole text would put
    // the zeros before the minus.
    const bool signed_ = text.startsWith(QLatin1Char('-'));
    const QString body = signed_ ? text.mid(1) : text;
    return (signed_ ? QStringLiteral("-") : QString()) +
           body.rightJustified(width - (signed_ ? 1 : 0), QLatin1Char('0'));
}

bool IsIntegerArg(const TVarRec &a)
{
    return a.kind() == TVarRec::vtInteger || a.kind() == TVarRec::vtUInteger;
}

double FloatArg(const TVarRec &a, const QString &fmt)
{
    switch (a.kind()) {
    case TVarRec::vtFloat:
        return a.asFloat();
    case TVarRec::vtInteger:
        // Integers beyond 2^53 may lose their last digits in this conversion.
        return double(a.asInt64());
    case TVarRec::vtUInteger:
        return double(a.asUInt64());
    default:
        InvalidFormat(fmt);
    }
}

} // namespace

// Copies plain text and handles one % specifier at a time. The lambdas share `i` and `argIndex`,
// so the order in which they are called decides which argument each part takes: a * for width or
// precision uses up its argument before the value does.
QString FormatArgs(const QString &fmt, const TVarRec *args, int count, const TFormatSettings &fs)
{
    QString out;
    out.reserve(fmt.size() + 16);
    int argIndex = 0;
    const qsizetype n = fmt.size();
    qsizetype i = 0;

    const auto nextArg = [&]() -> const TVarRec & {
        if (argIndex >= count)
            NoArgument(fmt);
        return args[argIndex++];
    };
    // A number, or "*" taking an integer argument; -1 when absent.
    const auto readNumber = [&]() -> int {
        if (i < n && fmt[i] == QLatin1Char('*')) {
            ++i;
            const TVarRec &a = nextArg();
            if (a.kind() != TVarRec::vtInteger)
                InvalidFormat(fmt);
            return int(a.asInt64());
        }
        if (i >= n || !fmt[i].isDigit())
            return -1;
        int v = 0;
        while (i < n && fmt[i].unicode() >= '0' && fmt[i].unicode() <= '9') {
            // The cap keeps a long run of digits from overflowing the int; the remaining digits
            // are still consumed.
            v = std::min(v * 10 + (fmt[i].unicode() - '0'), 1000000);
            ++i;
        }
        return v;
    };

    while (i < n) {
        const QChar c = fmt[i++];
        if (c != QLatin1Char('%')) {
            out += c;
            continue;
        }
        if (i < n && fmt[i] == QLatin1Char('%')) {
            out += QLatin1Char('%');
            ++i;
            continue;
        }
        // %[index:][-][width][.prec]type
        bool leftAlign = false;
        bool zeroPad = false;
        // A leading 0 may be a padding flag or the start of an index, which only the character
        // after the number tells. It is noted here without being consumed.
        int width = -1;
        if (i < n && fmt[i] == QLatin1Char('0'))
            zeroPad = true;
        int number = readNumber();
        if (i < n && fmt[i] == QLatin1Char(':')) {
            ++i;
            if (number < 0 || number >= count)
                NoArgument(fmt);
            // Later specifiers go on from this argument: "%1:s %s" prints the second argument and
            // then the third.
            argIndex = number;
            number = -1;
            // In "%0:5d" the 0 was the index, not a flag. The check below looks again, so "%0:05d"
            // still pads with zeros.
            zeroPad = false;
        }
        if (number < 0) {
            if (i < n && fmt[i] == QLatin1Char('-')) {
                leftAlign = true;
                ++i;
            }
            if (i < n && fmt[i] == QLatin1Char('0'))
                zeroPad = true;
            width = readNumber();
        } else {
            width = number;
        }
        int precision = -1;
        if (i < n && fmt[i] == QLatin1Char('.')) {
            ++i;
            precision = readNumber();
            // A point without a number means precision 0, unlike no point at all, which leaves -1
            // and selects the default of the type.
            if (precision < 0)
                precision = 0;
        }
        if (i >= n)
            InvalidFormat(fmt);
        const QChar type = fmt[i++].toLower();
        if (width < 0)
            width = 0;
        // Zeros added on the right would change the number, so left alignment wins and pads with
        // blanks.
        if (leftAlign)
            zeroPad = false;

        QString text;
        bool numeric = true;
        switch (type.unicode()) {
        case 'd':
        case 'u': {
            const TVarRec &a = nextArg();
            if (!IsIntegerArg(a))
                InvalidFormat(fmt);
            bool negative = false;
            quint64 magnitude = 0;
            if (a.kind() == TVarRec::vtUInteger) {
                magnitude = a.asUInt64();
            } else if (type == QLatin1Char('u') && a.asInt64() < 0) {
                const qint64 v = a.asInt64();
                // Negative values that fit in 32 bits show as 32-bit unsigned, so -1 gives
                // 4294967295; lower ones show their full 64-bit pattern.
                magnitude = v >= std::numeric_limits<qint32>::min() ? quint64(quint32(qint32(v))) : quint64(v);
            } else {
                const qint64 v = a.asInt64();
                negative = v < 0;
                // Subtracting in unsigned arithmetic also works for the smallest 64-bit value,
                // whose negation would overflow a signed one.
                magnitude = negative ? quint64(0) - quint64(v) : quint64(v);
            }
            text = QString::number(magnitude);
            // Precision pads the digits before the sign is added, so "%.5d" with -42 gives -00042.
            if (precision > text.size())
                text = text.rightJustified(precision, QLatin1Char('0'));
            if (negative)
                text.prepend(QLatin1Char('-'));
            break;
        }
        case 'x': {
            const TVarRec &a = nextArg();
            if (!IsIntegerArg(a))
                InvalidFormat(fmt);
            quint64 bits = 0;
            if (a.kind() == TVarRec::vtUInteger) {
                bits = a.asUInt64();
            } else {
                const qint64 v = a.asInt64();
                // The same 32-bit rule as for u: -1 prints as FFFFFFFF rather than sixteen digits.
                bits = (v < 0 && v >= std::numeric_limits<qint32>::min()) ? quint64(quint32(qint32(v))) : quint64(v);
            }
            text = QString::number(bits, 16).toUpper();
            if (precision > text.size())
                text = text.rightJustified(precision, QLatin1Char('0'));
            break;
        }
        case 'e':
        case 'g': {
            // Precision counts significant digits; the exponent has at least three.
            const double v = FloatArg(nextArg(), fmt);
            text =
                FloatText(v, type == QLatin1Char('e') ? ffExponent : ffGeneral, precision < 0 ? 15 : precision, 3, fs);
            break;
        }
        case 'f':
        case 'n':
        case 'm': {
            // Precision counts decimals.
            const double v = FloatArg(nextArg(), fmt);
            const TFloatFormat ff = type == QLatin1Char('f')   ? ffFixed
                                    : type == QLatin1Char('n') ? ffNumber
                                                               : ffCurrency;
            const int defaultDecimals = ff == ffCurrency ? fs.CurrencyDecimals : 2;
            numeric = ff != ffCurrency;
            // With 18 as precision, magnitudes from 1E18 upwards come out in exponent form.
            // ToDecimal keeps at most 15 digits, so below that limit only the decimals round the
            // value.
            text = FloatText(v, ff, 18, precision < 0 ? defaultDecimals : precision, fs);
            break;
        }
        case 's': {
            numeric = false;
            const TVarRec &a = nextArg();
            if (a.kind() != TVarRec::vtString)
                InvalidFormat(fmt);
            text = a.asString();
            // For strings the precision is a maximum length: "%.3s" with "abcdef" gives abc.
            if (precision >= 0 && precision < text.size())
                text.truncate(precision);
            break;
        }
        case 'p': {
            const TVarRec &a = nextArg();
            if (a.kind() != TVarRec::vtPointer)
                InvalidFormat(fmt);
            // Pads to the full pointer size, two hex digits per byte, so 16 digits on a 64-bit
            // platform.
            text = QString::number(quintptr(a.asPointer()), 16)
                       .toUpper()
                       .rightJustified(int(sizeof(void *) * 2), QLatin1Char('0'));
            break;
        }
        default:
            InvalidFormat(fmt);
        }
        // Infinity and NaN are words, so they are padded with blanks even when zeros were asked
        // for. Strings and currency have cleared `numeric` and do the same.
        if (zeroPad && numeric && !text.startsWith(QLatin1String("INF")) && !text.startsWith(QLatin1String("-INF")) &&
            text != QLatin1String("NAN"))
            out += ZeroPad(text, width);
        else
            out += PadTo(text, width, leftAlign);
    }
    return out;
}

} // namespace SysUtils
