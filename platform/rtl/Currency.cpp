/*
 * Turns doubles and decimal text into whole ten-thousandths and back, and multiplies and divides
 * such amounts. Doubles go through the text parser first, and the parser, the product and the
 * quotient leave their rounding to DivRoundEven. ToString trims what ToSQL forms. The parser and
 * ToString read the decimal separator from the format settings at each call.
 */
#include "platform/rtl/Currency.h"

#include "platform/rtl/SysUtils.h"

#include <cmath>

namespace {

// n / d rounded to the nearest integer, ties to even (d > 0).
std::int64_t DivRoundEven(__int128 n, __int128 d)
{
    // A negative divisor comes from operator/; moving its sign to n keeps the remainder test below
    // valid.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    __int128 q = n / d;
    __int128 r = n % d;
    // C++ division truncates toward zero, so this makes q the floor and r non-negative. For -5 /
    // 2, q goes from -2 to -3 and r becomes 1; the tie then lifts the odd q to -2.
    if (r < 0) {
        r += d;
        --q;
    }
    const __int128 twice = 2 * r;
    if (twice > d || (twice == d && (q & 1) != 0))
        ++q;
    return static_cast<std::int64_t>(q);
}

} // namespace

TCurrency TCurrency::FromDouble(double Value)
{
    if (!std::isfinite(Value))
        return TCurrency();
    // Through the shortest decimal text of the double, so 0.00005 is the tie it was written as.
    TCurrency c;
    if (TryFromString(QString::number(Value, 'g', 15), c))
        return c;
    return FromUnits(static_cast<std::int64_t>(std::nearbyint(Value * Scale)));
}

bool TCurrency::TryFromString(const QString &Text, TCurrency &Value)
{
    QString t = Text.trimmed();
    const QChar sep = SysUtils::FormatSettings().DecimalSeparator;
    if (sep != u'.')
        t.replace(sep, u'.');
    if (t.isEmpty())
        return false;
    bool negative = false;
    int i = 0;
    if (t[0] == u'-' || t[0] == u'+') {
        negative = t[0] == u'-';
        ++i;
    }
    // Mantissa digits and a power of ten, kept exact.
    __int128 digits = 0;
    int exponent = 0;
    bool any = false, point = false;
    for (; i < t.size(); ++i) {
        const QChar ch = t[i];
        if (ch.isDigit()) {
            any = true;
            // Past 2^100 further digits are dropped so that the 128-bit value cannot overflow;
            // dropped integer digits still raise the exponent.
            if (digits < (__int128(1) << 100)) {
                digits = digits * 10 + ch.digitValue();
                if (point)
                    --exponent;
            } else if (!point) {
                ++exponent;
            }
        } else if (ch == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!any)
        return false;
    if (i < t.size()) {
        if (t[i] != u'e' && t[i] != u'E')
            return false;
        bool ok = false;
        const int e = t.mid(i + 1).toInt(&ok);
        if (!ok || e > 30 || e < -60)
            return false;
        exponent += e;
    }
    // Units = digits * 10^(exponent + 4).
    int shift = exponent + 4;
    __int128 units = digits;
    if (shift >= 0) {
        for (; shift > 0; --shift) {
            units *= 10;
            if (units > (__int128(1) << 100))
                return false;
        }
    } else {
        __int128 d = 1;
        for (; shift < 0 && d < (__int128(1) << 100); ++shift)
            d *= 10;
        // If shift is still negative, d has reached 10^31 and the true divisor is at least 10^32,
        // while digits stays below 1.3 * 10^31, so the result rounds to 0.
        units = shift < 0 ? 0 : DivRoundEven(units, d);
    }
    Value = FromUnits(static_cast<std::int64_t>(negative ? -units : units));
    return true;
}

QString TCurrency::ToSQL() const
{
    // The sign is written separately because the whole part of -0.5 is 0 and would lose it.
    const std::int64_t a = FUnits < 0 ? -FUnits : FUnits;
    return QStringLiteral("%1%2.%3")
        .arg(FUnits < 0 ? QStringLiteral("-") : QString())
        .arg(a / Scale)
        .arg(a % Scale, 4, 10, QLatin1Char('0'));
}

QString TCurrency::ToString() const
{
    QString s = ToSQL();
    // The point is still there, so the zeros of 100.0000 are cut only as far as "100.".
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    const QChar sep = SysUtils::FormatSettings().DecimalSeparator;
    if (sep != u'.')
        s.replace(u'.', sep);
    return s;
}

TCurrency operator*(TCurrency a, TCurrency b)
{
    // The product of two unit counts carries Scale twice, so one is divided out: 15000 * 25000 /
    // 10000 = 37500, which is 3.75.
    return TCurrency::FromUnits(DivRoundEven(__int128(a.FUnits) * b.FUnits, TCurrency::Scale));
}

TCurrency operator/(TCurrency a, TCurrency b)
{
    if (b.FUnits == 0)
        return TCurrency();
    // Scaling the dividend first keeps four decimals: 1 / 3 is 10000 * 10000 / 30000 = 3333 units.
    return TCurrency::FromUnits(DivRoundEven(__int128(a.FUnits) * TCurrency::Scale, b.FUnits));
}
