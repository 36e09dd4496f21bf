/*
 * Collects independent helpers: angle and rounding arithmetic, number labels, line-break escaping,
 * an index sort, file-dialog filters, line-end conversion of text files, and result checks that
 * raise. The functions keep no state between calls. The arithmetic returns a value even for
 * awkward input, while the sort and the file conversion show a message on failure, the sort then
 * returning false and the conversion raising EAbort.
 */
#include "lib/ovmapbase/MapUtil.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovutil/AppRequests.h"
#include "lib/ovmapbase/Integer1d.h"
#include "lib/ovmapbase/MapStore.h"
#include "lib/ovutil/ovFileUtils.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>

#include <cfenv>
#include <cmath>
#include <numbers>

namespace MapUtil {
namespace {

constexpr double Pi = std::numbers::pi;

// Splits file text into lines at CR LF, a lone CR or a lone LF.
QList<QByteArray> SplitLines(const QByteArray &Text)
{
    // The piece after the last line end is always added, even when empty: "a\r\nb" gives "a" and
    // "b", "a\n" gives "a" and "", and an empty text gives one empty line.
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        if (Text[i] != '\r' && Text[i] != '\n')
            continue;
        lines << Text.mid(start, i - start);
        // Steps over the LF of a CR LF pair, which would otherwise count as a second line end and
        // add an empty line.
        if (Text[i] == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    lines << Text.mid(start);
    return lines;
}

} // namespace

double fmod(double X, double Y)
{
    // For X = -7 and Y = 3 the quotient -2.33 truncates to -2, so the result is -7 + 6 = -1. A Y
    // of 0 gives NaN.
    return X - Y * std::trunc(X / Y);
}

int Sign(double X)
{
    return X >= 0 ? 1 : -1;
}

double atang(const double &DX, const double &DY)
{
    // Handles the vertical directions before the division, which needs a non-zero DX. The zero
    // vector gives 0.
    if (DX == 0)
        return DY > 0 ? Pi / 2 : (DY < 0 ? -Pi / 2 : 0);
    const double angle = std::atan(DY / DX);
    if (DX > 0)
        return angle;
    // atan only covers the right half-plane, so a negative DX needs a half turn: (-1, -1) has
    // atan(1) = π/4 and becomes -3π/4, while (-1, 0) becomes π.
    return DY >= 0 ? angle + Pi : angle - Pi;
}

double RoundTo(double Value, double Step)
{
    // With a Step of 5, 17 becomes 15 and -17 becomes -15. Step must not be 0, or the result is
    // NaN.
    return Step * std::trunc(Value / Step);
}

double MapTrimFloat(double Value, int Digits)
{
    const double scale = std::pow(10.0, Digits);
    const double scaled = Value * scale;
    // Scaling can overflow for a large Digits, and the scale can underflow to 0 for a very
    // negative one; either would make the division below meaningless.
    if (!std::isfinite(scaled) || scale == 0)
        return Value;
    // Banker's rounding, whatever the floating-point environment.
    const int mode = std::fegetround();
    // nearbyint follows the thread's current rounding mode, so the mode is set for this one call
    // and then put back for other code. With two digits, 0.125 scales to 12.5, a tie that goes to
    // 12 and gives 0.12.
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(scaled);
    std::fesetround(mode);
    const double result = rounded / scale;
    return std::isfinite(result) ? result : Value;
}

int GetRandomColor()
{
    QRandomGenerator *random = QRandomGenerator::global();
    const int red = int(random->bounded(255));
    const int green = int(random->bounded(255));
    const int blue = int(random->bounded(255));
    return red | (green << 8) | (blue << 16);
}

QString AutoFormat(double Value, double Low, double High)
{
    const double range = std::trunc(High - Low);
    // Capped at 1000 before the conversion, so a huge range can't overflow an int. The range was
    // truncated first: 10.9 counts as 10 and still gets one decimal, and a High below Low counts
    // as 0 and gets two.
    const int r = range <= 0 ? 0 : (range >= 1000 ? 1000 : int(range));
    if (r == 0)
        return SysUtils::Format(QStringLiteral("%0.2f"), Value);
    if (r <= 10)
        return SysUtils::Format(QStringLiteral("%0.1f"), Value);
    if (r <= 100) {
        // Snaps to the nearest half for ranges of 11 to 100: 12.2 gives 12.0, 12.3 gives 12.5 and
        // 12.8 gives 13.0. The fraction is cut to hundredths before the comparison, so 12.259
        // counts as 0.25 and gives 12.0.
        const double whole = std::trunc(Value);
        const double hundredths = std::trunc(Value * 100) / 100;
        const double fraction = hundredths - std::trunc(hundredths);
        double snapped = whole + 0.5;
        if (fraction <= 0.25)
            snapped = whole;
        else if (fraction >= 0.75)
            snapped = whole + 1;
        return SysUtils::Format(QStringLiteral("%0.1f"), snapped);
    }
    if (r < 1000)
        return SysUtils::Format(QStringLiteral("%0.0f"), std::round(Value));
    // For ranges of 1000 and more the label is cut, not rounded, to a multiple of ten: 1239 shows
    // as 1230.
    return SysUtils::Format(QStringLiteral("%0.0f"), std::trunc(Value / 10) * 10);
}

QString EncodeString(const QString &Text)
{
    QString text = Text;
    text.replace(QLatin1Char('\r'), QStringLiteral("\\x0d"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\\x0a"));
    return text;
}

QString DecodeString(const QString &Text)
{
    QString text = Text;
    text.replace(QStringLiteral("\\x0d"), QStringLiteral("\r"));
    text.replace(QStringLiteral("\\x0a"), QStringLiteral("\n"));
    return text;
}

bool ShellSort(const std::vector<std::vector<QVariant>> &Data, int Col, int First, int Last, bool,
               std::unique_ptr<TInteger1DArray> &Order)
{
    // Only the row numbers in Order are moved; Data stays as it is and is indexed by column first,
    // then row. With First 0, keys 30, 10, 20 give the order 1, 2, 0. The unnamed flag has no
    // effect. A column or row outside Data throws from at() and ends in the catch, by which time
    // Order has already been replaced.
    try {
        const int n = Last - First + 1;
        Order = std::make_unique<TInteger1DArray>(n);
        for (int i = 0; i < n; ++i)
            Order->SetItem(i, i);
        const std::vector<QVariant> &keys = Data.at(size_t(Col));
        for (int gap = n / 2; gap >= 1; gap /= 2) {
            for (int i = First + gap; i <= Last; ++i) {
                const int item = Order->GetItem(i);
                int j = i - gap;
                while (j >= First) {
                    // Equal keys don't stop the scan, so the sort isn't stable: two equal keys in
                    // rows 0 and 1 come out as 1, 0.
                    const QPartialOrdering order =
                        QVariant::compare(keys.at(size_t(item)), keys.at(size_t(Order->GetItem(j))));
                    // Keys that cannot be compared end this scan.
                    if (order == QPartialOrdering::Unordered || order == QPartialOrdering::Greater)
                        break;
                    Order->SetItem(j + gap, Order->GetItem(j));
                    j -= gap;
                }
                Order->SetItem(j + gap, item);
            }
        }
        return true;
    } catch (...) {
        AppHooks::ShowMessage(QStringLiteral("Unexpected error sorting data - ") +
                              AppHooks::ExceptionMessage(std::current_exception()));
        return false;
    }
}

QStringList QtNameFilters(const QString &Filter)
{
    QStringList filters;
    const QStringList parts = Filter.split(QLatin1Char('|'));
    // Parts are taken in pairs of name and patterns, and a last name without patterns is dropped.
    // "Text|*.txt;*.csv" becomes "Text (*.txt *.csv)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString name = parts[i].trimmed();
        const QString patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
        // Qt reads the patterns from the name's last brackets, so a name that shows them already stays as it is.
        if (name.endsWith(QLatin1Char(')')) && name.contains(QLatin1Char('(') + patterns + QLatin1Char(')')))
            filters << name;
        else
            filters << name + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters;
}

void ConvertUnixFile(const QString &FileName)
{
    QFile source(FileName);
    if (!source.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("File not found: ") + FileName, 2);
    const QByteArray text = source.readAll();
    source.close();
    // Only a CR counts as the end of the first line here, so a file with LF ends alone is measured
    // by its whole size. At 500 bytes or fewer it is left untouched.
    const qsizetype firstEnd = text.indexOf('\r');
    if ((firstEnd < 0 ? text.size() : firstEnd) <= 500)
        return;
    try {
        const QString temporary = SysUtils::ChangeFileExt(FileName, QStringLiteral(".$$$"));
        TTextFile check;
        ovFileUtils::OpenTextFile(check, temporary, TFileMode::fmWrite);
        ovFileUtils::CloseTextFile(check);
        QFile target(temporary);
        if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw EInOutError(target.errorString());
        // Every line end, also a file's own CR or CR LF, becomes CR LF, so nothing of a long first line is lost.
        for (const QByteArray &line : SplitLines(text))
            if (target.write(line + "\r\n") != line.size() + 2)
                throw EInOutError(target.errorString());
        if (!target.flush())
            throw EInOutError(target.errorString());
        target.close();
        // The original is removed only after the new text has been written, flushed and closed.
        // The removal has to come first because QFile::rename doesn't overwrite an existing file.
        if (!QFile::remove(FileName))
            throw Exception(QStringLiteral("unable to replace (1)"));
        if (!QFile::rename(temporary, FileName))
            throw Exception(QStringLiteral("unable to replace (2)"));
    } catch (...) {
        AppHooks::ShowMessage(QStringLiteral("Unable to convert file ") + FileName +
                              QStringLiteral(" from Unix format to Windows format - perhaps file is read-only on "
                                             "in-use by another application?\r\rError is ") +
                              AppHooks::ExceptionMessage(std::current_exception()));
        // The user has already seen the reason, so the caller only gets the abort. A source that
        // can't be opened is raised before the try block and reaches the caller as EInOutError
        // without a message here.
        throw EAbort();
    }
}

qintptr GDICheck(qintptr Value)
{
    if (Value == 0)
        GDIError();
    return Value;
}

void GDIError()
{
    throw EOutOfResources(QCoreApplication::translate("MapUtil", "Out of resources"));
}

} // namespace MapUtil
