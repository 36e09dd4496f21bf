/*
 * Formats numbers as fixed-width scientific text and opens and writes the files that carry it,
 * turning a failed open or a short write into EInOutError.
 */
#include "lib/ovmapbase/GridText.h"

#include <cmath>
#include <cstdio>

namespace GridText {

QString FloatText(double Value)
{
    if (!std::isfinite(Value))
        return QString::number(Value).rightJustified(23);
    char digits[40];
    std::snprintf(digits, sizeof digits, "%.14E", Value);
    QString text = QString::fromLatin1(digits);
    // The exponent always carries its sign and four digits.
    const int e = int(text.indexOf(QLatin1Char('E')));
    const QString mantissa = text.left(e);
    const int exponent = text.mid(e + 1).toInt();
    // A negative mantissa already starts with its minus sign, so only the other values get the
    // blank and the width stays at 23: -250 becomes "-2.50000000000000E+0002". The signbit test
    // covers negative zero, which is not below 0.
    return (Value < 0 || std::signbit(Value) ? QString() : QStringLiteral(" ")) + mantissa + QLatin1Char('E') +
           (exponent < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
           QStringLiteral("%1").arg(std::abs(exponent), 4, 10, QLatin1Char('0'));
}

} // namespace GridText

TGridTextFile::TGridTextFile(const QString &FileName, QIODevice::OpenMode Mode) : FFile(FileName)
{
    if (!FFile.open(Mode))
        throw EInOutError(QStringLiteral("File access error: ") + FileName, 2);
}

void TGridTextFile::Write(const QString &Text)
{
    const QByteArray bytes = Text.toLatin1();
    if (FFile.write(bytes) != bytes.size())
        throw EInOutError(QStringLiteral("Disk write error: ") + FFile.fileName(), 101);
}
