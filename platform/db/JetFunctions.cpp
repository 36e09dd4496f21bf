/*
 * Registers scalar and aggregate functions for text, numbers, dates and formatting with an SQLite
 * connection, along with functions the program adds at run time. The wrappers settle Null and
 * convert the arguments, then call plain helpers, whose exceptions they turn into SQL errors.
 * Dates travel as doubles: the whole part counts days and the fraction is the time of day. Truth
 * is returned as -1 and 0, except by like, which returns 1 and 0. Register puts a connection on a
 * shared list that AddProgramFunction walks later, so Forget has to run before that connection is
 * closed.
 */
#include "platform/db/JetFunctions.h"
#include "platform/rtl/TextCodec.h"

#include <sqlite3.h>

#include <QByteArray>
#include <algorithm>
#include <cmath>
#include <memory>
#include <limits>
#include <vector>

#include "platform/rtl/SysUtils.h"

namespace JetFunctions {

namespace {

// ---- value conversions -------------------------------------------------------------------------------------

bool IsNull(sqlite3_value *v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}
// Looks at the storage class alone: the text '12' is not a number here, although ToNumber converts
// it. FnAdd and FnString depend on that difference.
bool IsNumber(sqlite3_value *v)
{
    const int t = sqlite3_value_type(v);
    return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

QString Text(sqlite3_value *v)
{
    return TextCodec::FromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

// Whole values below 1e15 are exact in a double and are written as plain integers, so 5.0 gives
// "5". The limit also keeps the cast to qint64 in range.
QString NumberToText(double d)
{
    if (d == std::floor(d) && std::fabs(d) < 1e15)
        return QString::number(qint64(d));
    return SysUtils::FloatToStr(d);
}

// Text of a value as the engine writes it: numbers without a trailing ".0".
QString ToText(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return NumberToText(sqlite3_value_double(v));
    default:
        return Text(v);
    }
}

// Tries the point as decimal separator first, then the one in the format settings. With a comma
// set there, "2.5" and "2,5" both give 2.5. The whole trimmed text has to be a number, so "12abc"
// fails here while Val reads 12 from it.
bool TextToNumber(const QString &text, double &out)
{
    bool ok = false;
    const QString t = text.trimmed();
    out = t.toDouble(&ok);
    if (!ok) {
        const QChar sep = SysUtils::FormatSettings().DecimalSeparator;
        if (sep != u'.')
            out = QString(t).replace(sep, u'.').toDouble(&ok);
    }
    return ok && !t.isEmpty();
}

// Returns false for Null and blobs as well as for text that is no number. Callers that treat Null
// in its own way must test for it first.
bool ToNumber(sqlite3_value *v, double &out)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        out = double(sqlite3_value_int64(v));
        return true;
    case SQLITE_FLOAT:
        out = sqlite3_value_double(v);
        return true;
    case SQLITE_TEXT:
        return TextToNumber(Text(v), out);
    default:
        return false;
    }
}

// A day number from a number or from a date text in the process's date format.
bool ToDate(sqlite3_value *v, double &out)
{
    // Numbers come first, so the text '45000' is taken as a day number and never reaches the date
    // parser.
    if (ToNumber(v, out))
        return true;
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return false;
    try {
        out = SysUtils::StrToDateTime(Text(v).trimmed());
        return true;
    } catch (const Exception &) {
        // An unreadable date is an ordinary outcome here; the callers choose between a type
        // mismatch and another reading of the text.
        return false;
    }
}

void ResultText(sqlite3_context *ctx, const QString &s)
{
    const QByteArray b = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because the byte array is
    // gone when this function returns.
    sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

// Chooses the SQL type by value: 3.0 is returned as the integer 3, 3.5 as a real, and NaN or
// infinity as Null. The limit of 9e15 lies below 2^53, where a double still holds each whole
// number exactly. Functions whose result must stay real call sqlite3_result_double themselves.
void ResultNumber(sqlite3_context *ctx, double d)
{
    if (std::isnan(d) || std::isinf(d)) {
        sqlite3_result_null(ctx);
    } else if (d == std::floor(d) && std::fabs(d) < 9e15) {
        sqlite3_result_int64(ctx, sqlite3_int64(d));
    } else {
        sqlite3_result_double(ctx, d);
    }
}

// SQLite copies the message, so the local buffer may go. The -1 says that the text ends at its
// zero byte.
void TypeMismatch(sqlite3_context *ctx, const char *fn)
{
    const QByteArray msg = QByteArray("Data type mismatch in ") + fn;
    sqlite3_result_error(ctx, msg.constData(), -1);
}

// Wraps the common shape "NULL in, NULL out; otherwise a number".
template <typename F> void NumericFn(sqlite3_context *ctx, sqlite3_value *v, const char *name, F f)
{
    if (IsNull(v))
        return sqlite3_result_null(ctx);
    double d = 0;
    if (!ToNumber(v, d))
        return TypeMismatch(ctx, name);
    f(d);
}

// Letters follow the date formats: 'n' is the minute, because 'm' is the month. A letter that is
// none of the others yields the second.
int DecodePart(double day, char part)
{
    if (part == 'y' || part == 'm' || part == 'd') {
        // The small addition absorbs rounding noise just below midnight: 44999.9999999999 counts
        // as day 45000, not 44999. The other date helpers use the same 1e-9, so they agree on the
        // day.
        TDateTime whole = std::floor(day + 1e-9);
        unsigned short y = 0, m = 0, d = 0;
        SysUtils::DecodeDate(whole, y, m, d);
        return part == 'y' ? y : part == 'm' ? m : d;
    }
    unsigned short h = 0, n = 0, s = 0, ms = 0;
    SysUtils::DecodeTime(day, h, n, s, ms);
    return part == 'h' ? h : part == 'n' ? n : s;
}

// Numbers the weekday from 1, starting at firstDay, where 1 is Sunday and 2 is Monday.
int Weekday(double day, int firstDay = 1)
{
    const int sundayBased = SysUtils::DayOfWeek(std::floor(day + 1e-9)); // 1 = Sunday
    // With firstDay 2, a Sunday gives (1 - 2 + 7) % 7 + 1 = 7 and a Monday gives 1. The added 7
    // keeps the remainder from going negative.
    return (sundayBased - firstDay + 7) % 7 + 1;
}

// The difference from 1 January is 0 on that day itself, so one is added: 1 February gives 32.
int DayOfYear(double day)
{
    const int y = DecodePart(day, 'y');
    return int(std::floor(day + 1e-9) - SysUtils::EncodeDate(y, 1, 1)) + 1;
}

// Week of the year: the week holding 1 January is week 1, weeks starting on firstDay.
int WeekOfYear(double day, int firstDay = 1)
{
    const double jan1 = SysUtils::EncodeDate(DecodePart(day, 'y'), 1, 1);
    // The offset is the number of days of the first week that fall in the old year. If 1 January
    // is a Wednesday and weeks start on Sunday it is 3: 4 January gives (3 + 3) / 7 + 1 = 1, and 5
    // January gives (4 + 3) / 7 + 1 = 2.
    const int offset = Weekday(jan1, firstDay) - 1;
    return (int(std::floor(day + 1e-9) - jan1) + offset) / 7 + 1;
}

// A date with a month count added, the day clamped to the month's length.
// The engine's dates run from 1/1/100 to 31/12/9999; a result outside is an error, never a wrapped date.
void CheckDateRange(double day, const char *fn)
{
    // Written as a negated "inside" test so that NaN, for which each comparison is false, is
    // refused as well. The upper bound is exclusive, which lets through the last day with any time
    // of day.
    if (!(day >= -657434.0 && day < 2958466.0))
        throw EDatabaseError(QStringLiteral("Invalid procedure call or argument: %1").arg(QLatin1String(fn)));
}

// Counts months from year 0 so that year changes fall out of one division, and keeps the time of
// day by adding the fraction back at the end.
double AddMonths(double day, int months)
{
    const double whole = std::floor(day + 1e-9);
    int y = DecodePart(day, 'y'), m = DecodePart(day, 'm'), d = DecodePart(day, 'd');
    const qint64 total = qint64(y) * 12 + (m - 1) + months;
    // The value passed lies far below the range, so this call always throws. It must come before
    // EncodeDate, which would otherwise be given a year outside 100 to 9999.
    if (total < 100 * 12 || total >= 10000 * 12)
        CheckDateRange(-1e9, "DateAdd");
    y = int(total / 12);
    m = int(total % 12) + 1;
    // 31 January 2023 plus one month: total is 2023 * 12 + 0 + 1 = 24277, giving year 2023 and
    // month 2, and the day drops from 31 to 28.
    d = std::min(d, int(SysUtils::DaysInMonth(y, m)));
    return SysUtils::EncodeDate(y, m, d) + (day - whole);
}

// Months and days may lie outside their usual ranges and carry over into the neighbouring year or
// month. Years from 0 to 99 are widened before that, so the carry works on the full year.
double DateSerial(int y, int m, int d)
{
    // Two-digit years: 0-29 are 2000-2029, 30-99 are 1930-1999.
    if (y >= 0 && y <= 99)
        y += y < 30 ? 2000 : 1900;
    const qint64 total = qint64(y) * 12 + (m - 1);
    // Rounds down rather than towards zero, which keeps mm within 1 to 12 for negative totals too.
    // For year 2024 and month 0, total is 24287, yy is 2023 and mm is 12.
    const qint64 yy = qint64(std::floor(double(total) / 12.0));
    const int mm = int(total - yy * 12 + 1);
    if (yy < 100 || yy > 9999)
        CheckDateRange(-1e9, "DateSerial");
    // The day is added to the first of the month instead of being encoded, so day 0 is the last
    // day of the month before: 2024, 3, 0 gives 29 February 2024.
    const double day = SysUtils::EncodeDate(int(yy), mm, 1) + (double(d) - 1);
    CheckDateRange(day, "DateSerial");
    return day;
}

// The interval is matched without regard to case, while the error message quotes it as given.
// firstDay matters to "w" and "ww" alone.
int DatePart(const QString &interval, double day, int firstDay)
{
    const QString i = interval.toLower();
    if (i == u"yyyy")
        return DecodePart(day, 'y');
    // Whole-number division groups the months by three: May gives (5 - 1) / 3 + 1 = 2.
    if (i == u"q")
        return (DecodePart(day, 'm') - 1) / 3 + 1;
    if (i == u"m")
        return DecodePart(day, 'm');
    if (i == u"y")
        return DayOfYear(day);
    if (i == u"d")
        return DecodePart(day, 'd');
    if (i == u"w")
        return Weekday(day, firstDay);
    // WeekOfYear starts week 1 on the first weekday that begins the week holding 1 January, so the
    // last days of December can be in week 53 or 54.
    if (i == u"ww")
        return WeekOfYear(day, firstDay);
    if (i == u"h")
        return DecodePart(day, 'h');
    if (i == u"n")
        return DecodePart(day, 'n');
    if (i == u"s")
        return DecodePart(day, 's');
    throw EDatabaseError(QStringLiteral("Invalid date interval '%1'").arg(interval));
}

// Years, quarters and months go through AddMonths, which respects month lengths; the other
// intervals are plain arithmetic on the day number. "y", "d" and "w" each add single days.
double DateAdd(const QString &interval, double n, double day)
{
    const QString i = interval.toLower();
    // A fractional number of intervals is rounded to the nearest whole number.
    const double k = RoundHalfEven(n);
    // More years or months than the date range holds (and than an int counts) are out of range at once.
    if ((i == u"yyyy" || i == u"q" || i == u"m") && std::fabs(k) > 1e6)
        CheckDateRange(-1e12, "DateAdd");
    double result = 0;
    if (i == u"yyyy")
        result = AddMonths(day, int(k) * 12);
    else if (i == u"q")
        result = AddMonths(day, int(k) * 3);
    else if (i == u"m")
        result = AddMonths(day, int(k));
    else if (i == u"y" || i == u"d" || i == u"w")
        result = day + k;
    else if (i == u"ww")
        result = day + 7.0 * k;
    else if (i == u"h")
        result = day + k / 24.0;
    else if (i == u"n")
        result = day + k / 1440.0;
    else if (i == u"s")
        result = day + k / 86400.0;
    else
        throw EDatabaseError(QStringLiteral("Invalid date interval '%1'").arg(interval));
    // Adding days, weeks or parts of a day has had no range check so far, so the result is tested
    // once here for all branches.
    CheckDateRange(result, "DateAdd");
    return result;
}

// The result is negative when b lies before a. Most intervals count the calendar boundaries
// crossed, not the time elapsed: from 31 December to 1 January is 1 year for "yyyy".
double DateDiff(const QString &interval, double a, double b, int firstDay)
{
    const QString i = interval.toLower();
    // Days without their time, so that 23:00 to 01:00 on the next day counts as one day.
    const double da = std::floor(a + 1e-9), db = std::floor(b + 1e-9);
    if (i == u"yyyy")
        return DecodePart(b, 'y') - DecodePart(a, 'y');
    // Quarters are numbered through the years, four to each, so the difference holds across a
    // year's end. The month branch below does the same with twelve.
    if (i == u"q")
        return (DecodePart(b, 'y') * 4 + (DecodePart(b, 'm') - 1) / 3) -
               (DecodePart(a, 'y') * 4 + (DecodePart(a, 'm') - 1) / 3);
    if (i == u"m")
        return (DecodePart(b, 'y') * 12 + DecodePart(b, 'm')) - (DecodePart(a, 'y') * 12 + DecodePart(a, 'm'));
    if (i == u"y" || i == u"d")
        return db - da;
    // "w" counts full spans of seven days, dropping the remainder towards zero, and does not
    // depend on firstDay.
    if (i == u"w")
        return std::trunc((db - da) / 7);
    // "ww" moves both dates back to the start of their week and counts the weeks between. From a
    // Saturday to the next day, with weeks starting on Sunday, the starts are 7 days apart and the
    // result is 1, where "w" gives 0. The 0.5 guards the quotient against rounding.
    if (i == u"ww")
        return std::floor((db - Weekday(db, firstDay) + 1 - (da - Weekday(da, firstDay) + 1)) / 7 + 0.5);
    // Boundaries crossed, counted on whole seconds so that stored fractions do not drift.
    const double sa = std::round(a * 86400), sb = std::round(b * 86400);
    if (i == u"h")
        return std::floor(sb / 3600) - std::floor(sa / 3600);
    if (i == u"n")
        return std::floor(sb / 60) - std::floor(sa / 60);
    if (i == u"s")
        return sb - sa;
    throw EDatabaseError(QStringLiteral("Invalid date interval '%1'").arg(interval));
}

// ---- Format --------------------------------------------------------------------------------------------------

// Text that IsNumeric accepts: a number with optional sign, grouping separators, currency sign, exponent, or an
// &H / &O literal.
bool IsNumericText(const QString &text)
{
    const TFormatSettings &fs = SysUtils::FormatSettings();
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive) || t.startsWith(QLatin1String("&O"), Qt::CaseInsensitive)) {
        bool ok = false;
        // The digits after the prefix are read in base 16 or 8, and a closing "&" is dropped
        // first. A prefix without digits fails the conversion and is not numeric.
        t.mid(2).remove(u'&').toLongLong(&ok, t[1].toUpper() == u'H' ? 16 : 8);
        return ok;
    }
    // Currency sign and grouping are removed before the conversion, which knows neither. With a
    // comma as grouping separator, "1,234.5" is tested as 1234.5.
    if (!fs.CurrencyString.isEmpty())
        t.remove(fs.CurrencyString);
    t.remove(fs.ThousandSeparator);
    double d = 0;
    return TextToNumber(t, d);
}

// Formats the absolute value and adds the sign last, because currency placement and parentheses
// depend on the finished digits. kind is 0 for a number, 1 for currency and 2 for percent. A
// negative digits takes the default, and group switches grouping off only at 0.
QString FormatNumberLike(int kind, double value, int digits, int leading, int parens, int group)
{
    const TFormatSettings &fs = SysUtils::FormatSettings();
    if (kind == 2)
        value *= 100;
    if (digits < 0)
        digits = kind == 1 ? fs.CurrencyDecimals : 2;
    QString fmt = group == 0 ? QStringLiteral("0") : QStringLiteral("#,##0");
    if (digits > 0)
        fmt += u'.' + QString(digits, u'0');
    QString text = SysUtils::FormatFloat(fmt, std::fabs(value));
    // Drops the zero before the separator when asked to, so "0.50" becomes ".50". The test on the
    // next character leaves a bare "0" alone.
    if (leading == 0 && text.startsWith(u'0') && text.size() > 1 && text[1] == fs.DecimalSeparator)
        text = text.mid(1);
    // The sign is decided on the rounded digits: -0.001 with two decimals shows "0.00", which must
    // not carry a minus or parentheses.
    bool zero = true;
    for (QChar c : text)
        if (c.isDigit() && c != u'0')
            zero = false;
    const bool negative = value < 0 && !zero;
    if (kind == 1) {
        switch (fs.CurrencyFormat) {
        case 1: text += fs.CurrencyString; break;
        case 2: text = fs.CurrencyString + u' ' + text; break;
        case 3: text += u' ' + fs.CurrencyString; break;
        default: text = fs.CurrencyString + text; break;
        }
        // -2 leaves the negative form of a currency to the settings, where NegCurrFormat 0 means
        // parentheses. Other kinds with -2 fall through to the minus sign at the end.
        if (negative && parens == -2)
            return fs.NegCurrFormat == 0 ? QString(u'(' + text + u')') : QString(u'-' + text);
    }
    if (kind == 2)
        text += u'%';
    if (!negative)
        return text;
    return parens == -1 ? QString(u'(' + text + u')') : QString(u'-' + text);
}

bool IsNamedFormat(const QString &f, const char *name)
{
    return f.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// Wraps text in double quotes so that the runtime's formatter writes it as it stands instead of
// reading format characters in it.
QString Quoted(const QString &literal)
{
    QString out = QStringLiteral("\"");
    out += literal;
    out += u'"';
    return out;
}

enum class TFormatKind { Date, Number, Text };

// Scans the format for placeholders outside quotes and escapes. A digit placeholder outweighs date
// letters, so "0 d" is a number format, and a format with neither is treated as text.
TFormatKind KindOf(const QString &fmt)
{
    bool date = false, number = false;
    for (int i = 0; i < fmt.size(); ++i) {
        const QChar c = fmt[i];
        if (c == u'"') {
            const int close = fmt.indexOf(u'"', i + 1);
            // An unclosed quote takes in the rest of the format, so the index is moved to the end
            // and the loop stops.
            i = close < 0 ? fmt.size() : close;
            continue;
        }
        if (c == u'\\') {
            ++i;
            continue;
        }
        const QChar l = c.toLower();
        if (c == u'0' || c == u'#')
            number = true;
        if (QStringLiteral("dmyhnsqwc").contains(l))
            date = true;
    }
    if (number)
        return TFormatKind::Number;
    return date ? TFormatKind::Date : TFormatKind::Text;
}

// Turns the engine's date format into the runtime's one; the tokens the runtime lacks (q, y, w, ww) are
// computed here and passed on as quoted literals.
QString DateFormatForRtl(const QString &fmt, double day)
{
    QString out;
    for (int i = 0; i < fmt.size();) {
        const QChar c = fmt[i];
        const QChar l = c.toLower();
        int run = 1;
        // Runs are compared in lower case, so "MMm" counts as one token of length three. The
        // branches for quotes, escapes and slashes ignore the run and advance by their own length.
        while (i + run < fmt.size() && fmt[i + run].toLower() == l)
            ++run;
        if (c == u'"') {
            const int close = fmt.indexOf(u'"', i + 1);
            const int end = close < 0 ? fmt.size() : close + 1;
            // Quoted text is copied with its quotes, since the runtime reads them the same way; a
            // missing closing quote takes the rest.
            out += fmt.mid(i, end - i);
            i = end;
            continue;
        }
        if (c == u'\\' && i + 1 < fmt.size()) {
            out += Quoted(fmt.mid(i + 1, 1));
            i += 2;
            continue;
        }
        if (c == u'/') {
            // Quoted so that the result shows a slash as such instead of leaving the character to
            // the runtime's reading.
            out += Quoted(QStringLiteral("/"));
            ++i;
            continue;
        }
        if (l == u'q') {
            out += Quoted(QString::number(DatePart(QStringLiteral("q"), day, 1)));
            i += run;
            continue;
        }
        if (l == u'w') {
            // Two or more "w" give the week of the year and a single one the weekday number, both
            // with weeks starting on Sunday.
            out += Quoted(QString::number(run >= 2 ? WeekOfYear(day) : Weekday(day)));
            i += run;
            continue;
        }
        if (l == u'y' && run != 2 && run != 4) {
            // A single y is the day of the year; three are "yy" followed by it.
            if (run == 3)
                out += QStringLiteral("yy");
            out += Quoted(QString::number(DayOfYear(day)));
            i += run;
            continue;
        }
        // The three spellings of the half-day marker are matched whole before the general rule
        // below, which would take their letters apart and quote the "a".
        if (l == u'a' && fmt.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            out += fmt.mid(i, 5);
            i += 5;
            continue;
        }
        if (l == u'a' && fmt.mid(i, 4).compare(QLatin1String("ampm"), Qt::CaseInsensitive) == 0) {
            out += fmt.mid(i, 4); // the runtime writes its own AM and PM texts for it
            i += 4;
            continue;
        }
        if (l == u'a' && fmt.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
            out += fmt.mid(i, 3);
            i += 3;
            continue;
        }
        if (QStringLiteral("dmyhnsct:").contains(l)) {
            out += fmt.mid(i, run);
        } else {
            // Whatever is not a token is passed as a literal, so stray letters and punctuation
            // cannot be taken for a token of the runtime.
            out += Quoted(fmt.mid(i, run));
        }
        i += run;
    }
    return out;
}

// Rewrites a number format for the runtime and scales the value along with it, so the caller must
// format the changed value. It should be handed a copy if the original is still needed.
QString NumberFormatForRtl(const QString &fmt, double &value)
{
    QString out;
    for (int i = 0; i < fmt.size(); ++i) {
        const QChar c = fmt[i];
        if (c == u'"') {
            const int close = fmt.indexOf(u'"', i + 1);
            const int end = close < 0 ? fmt.size() : close + 1;
            out += fmt.mid(i, end - i);
            // One less than the end, because the loop adds one before the next character.
            i = end - 1;
        } else if (c == u'\\' && i + 1 < fmt.size()) {
            out += Quoted(fmt.mid(++i, 1));
        } else if (c == u'%') {
            // Each "%" outside quotes and escapes multiplies by 100 and is then written as a
            // literal: 0.125 with "0.0%" becomes 12.5 and shows as "12.5%".
            value *= 100;
            out += Quoted(QStringLiteral("%"));
        } else {
            out += c;
        }
    }
    return out;
}

// A ">" anywhere in the format turns the text to upper case and wins over "<", which turns it to
// lower case. Other formats leave the text unchanged.
QString FormatText(const QString &text, const QString &fmt)
{
    if (fmt.contains(u'>'))
        return text.toUpper();
    if (fmt.contains(u'<'))
        return text.toLower();
    return text;
}

// ---- LIKE ----------------------------------------------------------------------------------------------------

struct TLikeItem {
    enum Kind { AnyRun, One, Digit, Class, Literal } K;
    QChar Ch;
    QString Set; // class members, ranges expanded as pairs "a-z" kept in Ranges
    // Both ends are inclusive and stored case-folded, to be compared with a folded character.
    QList<QPair<QChar, QChar>> Ranges;
    bool Negated = false;
};

// Compiles a pattern into steps so that matching need not deal with brackets and escapes. Both "*"
// and "%" stand for any run of characters, "?" for one character and "#" for a digit; "_" has no
// special meaning and matches itself.
std::vector<TLikeItem> CompileLike(const QString &p, QChar escape)
{
    std::vector<TLikeItem> items;
    for (int i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        TLikeItem it{TLikeItem::Literal, c, {}, {}, false};
        // Tested before the wildcards, so an escaped "*" is a literal. An escape character that
        // ends the pattern has nothing to protect and is read like any other character.
        if (!escape.isNull() && c == escape && i + 1 < p.size()) {
            it.Ch = p[++i];
        } else if (c == u'*' || c == u'%') {
            it.K = TLikeItem::AnyRun;
        } else if (c == u'?') {
            it.K = TLikeItem::One;
        } else if (c == u'#') {
            it.K = TLikeItem::Digit;
        } else if (c == u'[') {
            const int close = p.indexOf(u']', i + 1);
            if (close < 0)
                throw EDatabaseError(QStringLiteral("Invalid pattern string: %1").arg(p));
            QString body = p.mid(i + 1, close - i - 1);
            i = close;
            it.K = TLikeItem::Class;
            // A "!" negates when something follows it; "[!]" is a class holding the exclamation
            // mark itself.
            if (body.startsWith(u'!') && body.size() > 1) {
                it.Negated = true;
                body.remove(0, 1);
            }
            for (int k = 0; k < body.size(); ++k) {
                // A hyphen makes a range if it has a character on both sides. In "[a-cx-]" the
                // range is a to c, and x and the last hyphen are single members.
                if (k + 2 < body.size() && body[k + 1] == u'-') {
                    it.Ranges.append({body[k].toCaseFolded(), body[k + 2].toCaseFolded()});
                    k += 2;
                } else {
                    it.Set += body[k].toCaseFolded();
                }
            }
        }
        items.push_back(it);
    }
    return items;
}

// Literals and classes compare case-folded characters, so matching ignores case. AnyRun never
// matches here, because MatchItems handles it before asking.
bool ItemMatches(const TLikeItem &it, QChar c)
{
    const QChar f = c.toCaseFolded();
    switch (it.K) {
    case TLikeItem::One:
        return true;
    case TLikeItem::Digit:
        return c.isDigit();
    case TLikeItem::Literal:
        return f == it.Ch.toCaseFolded();
    case TLikeItem::Class: {
        bool in = it.Set.contains(f);
        for (const auto &r : it.Ranges)
            in = in || (f >= r.first && f <= r.second);
        // Membership and negation are combined by inequality: a negated class matches when the
        // character is not a member.
        return in != it.Negated;
    }
    case TLikeItem::AnyRun:
        break;
    }
    return false;
}

// Matches without recursion by remembering the latest run wildcard and where its text began. On a
// mismatch it lets that wildcard take one more character and tries again from there. Going back to
// an earlier wildcard is not needed, as the latest one can absorb whatever the earlier would have.
bool MatchItems(const std::vector<TLikeItem> &items, const QString &text)
{
    size_t pi = 0;
    int ti = 0;
    // npos marks that no run wildcard has been met, in which case a mismatch is final.
    size_t starItem = std::string::npos;
    int starText = 0;
    while (ti < text.size()) {
        if (pi < items.size() && items[pi].K == TLikeItem::AnyRun) {
            starItem = pi++;
            starText = ti;
        } else if (pi < items.size() && ItemMatches(items[pi], text[ti])) {
            ++pi;
            ++ti;
        } else if (starItem != std::string::npos) {
            // With "a*b" against "acb", "b" fails on "c", so the run grows by one character,
            // matching resumes at index 2, and "b" fits.
            pi = starItem + 1;
            ti = ++starText;
        } else {
            return false;
        }
    }
    // Run wildcards left over at the end of the text match nothing and are skipped; another
    // leftover step means no match. An empty pattern thus matches empty text alone.
    while (pi < items.size() && items[pi].K == TLikeItem::AnyRun)
        ++pi;
    return pi == items.size();
}

// ---- registered functions -----------------------------------------------------------------------------------

void FnLike(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (IsNull(argv[0]) || IsNull(argv[1]) || (argc > 2 && IsNull(argv[2])))
        return sqlite3_result_null(ctx);
    const QString escape = argc > 2 ? ToText(argv[2]) : QString();
    try {
        // like(pattern, text): SQLite passes the pattern first.
        const auto items = CompileLike(ToText(argv[0]), escape.isEmpty() ? QChar() : escape[0]);
        sqlite3_result_int(ctx, MatchItems(items, ToText(argv[1])) ? 1 : 0);
    } catch (const Exception &e) {
        sqlite3_result_error(ctx, e.Message().toUtf8().constData(), -1);
    }
}

// A Null beside a value counts as empty text; two Nulls give Null. FnAdd differs here, as one Null
// is enough to make its result Null.
void FnConcat(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (IsNull(argv[0]) && IsNull(argv[1]))
        return sqlite3_result_null(ctx);
    ResultText(ctx, (IsNull(argv[0]) ? QString() : ToText(argv[0])) + (IsNull(argv[1]) ? QString() : ToText(argv[1])));
}

void FnAdd(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (IsNull(argv[0]) || IsNull(argv[1]))
        return sqlite3_result_null(ctx);
    // Two non-numbers are joined, so '1' + '2' gives '12', whereas 1 + '2' goes on to the
    // arithmetic below and gives 3.
    if (!IsNumber(argv[0]) && !IsNumber(argv[1]))
        return ResultText(ctx, ToText(argv[0]) + ToText(argv[1]));
    // Integers are added as integers, which avoids the loss a double has above 2^53.
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && sqlite3_value_type(argv[1]) == SQLITE_INTEGER)
        return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]) + sqlite3_value_int64(argv[1]));
    double a = 0, b = 0;
    if (!ToNumber(argv[0], a) || !ToNumber(argv[1], b))
        return TypeMismatch(ctx, "expression");
    const double sum = a + b;
    // A real operand keeps the result real even when the sum is whole. What remains is an integer
    // with numeric text, and there ResultNumber chooses the type.
    if (sqlite3_value_type(argv[0]) == SQLITE_FLOAT || sqlite3_value_type(argv[1]) == SQLITE_FLOAT)
        return sqlite3_result_double(ctx, sum);
    ResultNumber(ctx, sum);
}

void FnVal(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    // A number is passed on with its type unchanged; other values are read by Val, which gives 0
    // where no number leads the text.
    if (IsNumber(argv[0]))
        return sqlite3_result_value(ctx, argv[0]);
    ResultNumber(ctx, Val(ToText(argv[0])));
}

void FnStr(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    NumericFn(ctx, argv[0], "Str", [&](double d) {
        // A stored integer is printed from its 64-bit value, because the double in d may have lost
        // digits of a large one.
        const QString text = sqlite3_value_type(argv[0]) == SQLITE_INTEGER
                                 ? QString::number(sqlite3_value_int64(argv[0]))
                                 : NumberToText(d);
        // Numbers from zero up carry a leading space in the place of the sign: 12 gives " 12" and
        // -12 gives "-12".
        ResultText(ctx, d >= 0 ? QStringLiteral(" ") + text : text);
    });
}

void FnCStr(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    ResultText(ctx, ToText(argv[0]));
}

// Shared by the 16-bit and the 32-bit conversion, with the bounds as template arguments.
template <qint64 Lo, qint64 Hi> void FnCInteger(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    NumericFn(ctx, argv[0], "CInt", [&](double d) {
        const double r = RoundHalfEven(d);
        // The bounds apply after rounding: 32767.4 becomes 32767 and fits the 16-bit range, while
        // 32767.5 goes to the even neighbour 32768 and is an overflow.
        if (r < double(Lo) || r > double(Hi))
            return sqlite3_result_error(ctx, "Overflow", -1);
        sqlite3_result_int64(ctx, sqlite3_int64(r));
    });
}

void FnCDbl(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // Set as a real on purpose; ResultNumber would turn 3.0 into an integer, and later operations
    // may depend on the type.
    NumericFn(ctx, argv[0], "CDbl", [&](double d) { sqlite3_result_double(ctx, d); });
}

void FnCSng(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // The detour through float drops the digits single precision cannot hold; SQLite stores the
    // result as a double again.
    NumericFn(ctx, argv[0], "CSng", [&](double d) { sqlite3_result_double(ctx, double(float(d))); });
}

void FnCBool(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    double d = 0;
    // Numeric text is judged by its value, so '0' is false and '2' true. The words true and false
    // are tried after that, and other text is an error.
    if (!ToNumber(argv[0], d)) {
        const QString t = ToText(argv[0]).trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return sqlite3_result_int(ctx, -1);
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return sqlite3_result_int(ctx, 0);
        return TypeMismatch(ctx, "CBool");
    }
    sqlite3_result_int(ctx, d != 0 ? -1 : 0);
}

void FnCDate(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    double d = 0;
    if (!ToDate(argv[0], d))
        return TypeMismatch(ctx, "CDate");
    // The result is the day number. A date without a time comes out as an integer and one with a
    // time as a real.
    ResultNumber(ctx, d);
}

void FnInt(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // Rounds down, so -2.5 gives -3; FnFix cuts towards zero and gives -2.
    NumericFn(ctx, argv[0], "Int", [&](double d) { ResultNumber(ctx, std::floor(d)); });
}

void FnFix(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    NumericFn(ctx, argv[0], "Fix", [&](double d) { ResultNumber(ctx, std::trunc(d)); });
}

void FnRound(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const int decimals = argc > 1 ? sqlite3_value_int(argv[1]) : 0;
    NumericFn(ctx, argv[0], "Round", [&](double d) {
        const double r = RoundHalfEven(d, decimals);
        // With decimals asked for the result stays real even if whole, while rounding to whole
        // numbers may return an integer. Halves go to the even neighbour: 2.345 to two places
        // gives 2.34.
        if (decimals > 0)
            return sqlite3_result_double(ctx, r);
        ResultNumber(ctx, r);
    });
}

void FnSgn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    NumericFn(ctx, argv[0], "Sgn", [&](double d) { sqlite3_result_int(ctx, d > 0 ? 1 : d < 0 ? -1 : 0); });
}

void FnSqr(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    NumericFn(ctx, argv[0], "Sqr", [&](double d) {
        if (d < 0)
            return sqlite3_result_error(ctx, "Invalid procedure call: Sqr of a negative number", -1);
        sqlite3_result_double(ctx, std::sqrt(d));
    });
}

void FnExp(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    NumericFn(ctx, argv[0], "Exp", [&](double d) { sqlite3_result_double(ctx, std::exp(d)); });
}

void FnLog(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    NumericFn(ctx, argv[0], "Log", [&](double d) {
        if (d <= 0)
            return sqlite3_result_error(ctx, "Invalid procedure call: Log of a number not above 0", -1);
        sqlite3_result_double(ctx, std::log(d));
    });
}

void FnPow(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    double a = 0, b = 0;
    if (IsNull(argv[0]) || IsNull(argv[1]))
        return sqlite3_result_null(ctx);
    if (!ToNumber(argv[0], a) || !ToNumber(argv[1], b))
        return TypeMismatch(ctx, "^");
    sqlite3_result_double(ctx, std::pow(a, b));
}

// Integer division and Mod round their operands to whole numbers first, as the engine does.
template <bool Modulo> void FnIntegerDivision(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    double a = 0, b = 0;
    if (IsNull(argv[0]) || IsNull(argv[1]))
        return sqlite3_result_null(ctx);
    if (!ToNumber(argv[0], a) || !ToNumber(argv[1], b))
        return TypeMismatch(ctx, Modulo ? "Mod" : "\\");
    const qint64 x = qint64(RoundHalfEven(a)), y = qint64(RoundHalfEven(b));
    // Tested after rounding, because a divisor such as 0.4 becomes zero only then. The result is
    // Null, not an error.
    if (y == 0)
        return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, Modulo ? x % y : x / y);
}

// Truth of an operand for Xor, Eqv and Imp: any non-zero is true, NULL unknown.
int Truth(sqlite3_value *v)
{
    if (IsNull(v))
        return -1;
    double d = 0;
    // Text that is no number counts as false, not as an error.
    return ToNumber(v, d) && d != 0 ? 1 : 0;
}

// Op is 0 for Xor, 1 for Eqv and 2 for Imp.
template <int Op> void FnLogic(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const int a = Truth(argv[0]), b = Truth(argv[1]);
    // Must come before the Null test, since a false left side or a true right side settles Imp
    // even if the other operand is Null.
    if (Op == 2 && (a == 0 || b == 1))
        return sqlite3_result_int(ctx, -1); // Imp is true whenever a is false or b true
    if (a < 0 || b < 0)
        return sqlite3_result_null(ctx);
    bool r = false;
    switch (Op) {
    case 0:
        r = a != b;
        break;
    case 1:
        r = a == b;
        break;
    default:
        // Imp gets here just with a true left side and a false right side, the one case in which
        // it is false.
        r = false;
        break;
    }
    sqlite3_result_int(ctx, r ? -1 : 0);
}

template <int Which> // 0 trim, 1 left, 2 right
void FnTrim(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    QString s = ToText(argv[0]);
    int start = 0, end = s.size();
    // Spaces alone are removed; tabs and line breaks stay. Both loops stop where start meets end,
    // so a text of nothing but spaces becomes empty.
    if (Which != 2)
        while (start < end && s[start] == u' ')
            ++start;
    if (Which != 1)
        while (end > start && s[end - 1] == u' ')
            --end;
    ResultText(ctx, s.mid(start, end - start));
}

template <bool Upper> void FnCase(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    const QString s = ToText(argv[0]);
    ResultText(ctx, Upper ? s.toUpper() : s.toLower());
}

template <bool FromLeft> void FnSide(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    // A Null length reads as 0 and gives empty text, and a length beyond the text gives the whole
    // text.
    const qint64 n = sqlite3_value_int64(argv[1]);
    if (n < 0)
        return sqlite3_result_error(ctx, "Invalid procedure call: negative length", -1);
    const QString s = ToText(argv[0]);
    ResultText(ctx, FromLeft ? s.left(int(n)) : s.right(int(n)));
}

void FnMid(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    const qint64 start = sqlite3_value_int64(argv[1]);
    // -1 stands for "to the end", which is how QString::mid reads a negative length. A negative
    // length given by the caller must therefore be refused below and not passed on.
    const qint64 len = argc > 2 ? sqlite3_value_int64(argv[2]) : -1;
    if (start < 1 || (argc > 2 && len < 0))
        return sqlite3_result_error(ctx, "Invalid procedure call: Mid", -1);
    // Positions count from 1 in SQL and from 0 in QString: start 2 with length 3 on "abcdef" gives
    // "bcd".
    ResultText(ctx, ToText(argv[0]).mid(int(start - 1), int(len)));
}

void FnLen(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    // Counts UTF-16 units of the text form, so the number 12.5 has length 4 and a character
    // outside the basic plane counts as two.
    sqlite3_result_int(ctx, int(ToText(argv[0]).size()));
}

// InStr([start,] text, sought[, compare]): 1-based position, 0 when absent. Case is ignored (the database's
// text compare) unless compare is 0, the binary compare.
void FnInStr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    Qt::CaseSensitivity cs = Qt::CaseInsensitive;
    if (argc == 4) {
        if (IsNull(argv[3]))
            return sqlite3_result_error(ctx, "Invalid use of Null: InStr compare", -1);
        cs = sqlite3_value_int(argv[3]) == 0 ? Qt::CaseSensitive : Qt::CaseInsensitive;
    }
    int first = 0;
    qint64 start = 1;
    // With three or more arguments the first is the start position and the texts move up by one,
    // which first keeps track of.
    if (argc >= 3) {
        if (IsNull(argv[0]))
            return sqlite3_result_null(ctx);
        start = sqlite3_value_int64(argv[0]);
        first = 1;
    }
    if (start < 1)
        return sqlite3_result_error(ctx, "Invalid procedure call: InStr", -1);
    if (IsNull(argv[first]) || IsNull(argv[first + 1]))
        return sqlite3_result_null(ctx);
    const QString text = ToText(argv[first]), sought = ToText(argv[first + 1]);
    // An empty sought text may still be found just past the last character, hence the extra 1:
    // with "abc", start 4 gives 4 and start 5 gives 0.
    if (start > text.size() + (sought.isEmpty() ? 1 : 0))
        return sqlite3_result_int(ctx, 0);
    // indexOf returns -1 when nothing is found, which the added 1 turns into 0. Starting at 3,
    // "an" in "banana" is found at index 3 and reported as 4.
    sqlite3_result_int(ctx, int(text.indexOf(sought, int(start - 1), cs)) + 1);
}

// StrComp(a, b[, compare]): -1, 0 or 1; Null when either text is. Without compare the database's text compare.
void FnStrComp(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    Qt::CaseSensitivity cs = Qt::CaseInsensitive;
    if (argc == 3) {
        if (IsNull(argv[2]))
            return sqlite3_result_error(ctx, "Invalid use of Null: StrComp compare", -1);
        cs = sqlite3_value_int(argv[2]) == 0 ? Qt::CaseSensitive : Qt::CaseInsensitive;
    }
    if (IsNull(argv[0]) || IsNull(argv[1]))
        return sqlite3_result_null(ctx);
    const int c = ToText(argv[0]).compare(ToText(argv[1]), cs);
    // compare promises no more than the sign of its result, so it is reduced to -1, 0 or 1.
    sqlite3_result_int(ctx, c < 0 ? -1 : c > 0 ? 1 : 0);
}

// IsNumeric: True (-1) for numbers and for text that reads as one; False (0) for Null and other text.
void FnIsNumeric(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_int(ctx, 0);
    if (IsNumber(argv[0]))
        return sqlite3_result_int(ctx, -1);
    sqlite3_result_int(ctx, IsNumericText(ToText(argv[0])) ? -1 : 0);
}

// CCur: the engine's Currency, a number kept to four decimals (rounded half to even).
void FnCCur(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    NumericFn(ctx, argv[0], "CCur", [&](double d) { sqlite3_result_double(ctx, RoundHalfEven(d, 4)); });
}

// FormatNumber, FormatCurrency and FormatPercent: value, digits after the decimal point (-1: the settings'),
// then the tristates leading zero, parentheses for negatives and digit grouping (-1 true, 0 false, -2 default).
template <int Kind> // 0 number, 1 currency, 2 percent
void FnFormatNumberLike(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    double value = 0;
    if (!ToNumber(argv[0], value))
        return TypeMismatch(ctx, Kind == 0 ? "FormatNumber" : Kind == 1 ? "FormatCurrency" : "FormatPercent");
    // An argument that is absent or Null takes the default, so a caller can skip one in the middle
    // by passing Null.
    auto arg = [&](int i, int fallback) {
        return argc > i && !IsNull(argv[i]) ? sqlite3_value_int(argv[i]) : fallback;
    };
    ResultText(ctx, FormatNumberLike(Kind, value, arg(1, -1), arg(2, -2), arg(3, -2), arg(4, -2)));
}

void FnSpace(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    // A negative count is raised to 0 and gives empty text.
    ResultText(ctx, QString(int(std::max<qint64>(0, sqlite3_value_int64(argv[0]))), u' '));
}

void FnString(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (IsNull(argv[0]) || IsNull(argv[1]))
        return sqlite3_result_null(ctx);
    const QString given = ToText(argv[1]);
    if (!IsNumber(argv[1]) && given.isEmpty())
        return sqlite3_result_error(ctx, "Invalid procedure call: String of nothing", -1);
    // A number is taken as a character code and text supplies its first character: 3 with 'ab'
    // gives "aaa". The check above ensures that given has a first character.
    const QChar c = IsNumber(argv[1]) ? QChar(char16_t(sqlite3_value_int(argv[1]))) : given[0];
    ResultText(ctx, QString(int(std::max<qint64>(0, sqlite3_value_int64(argv[0]))), c));
}

void FnChr(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    // The code becomes a single UTF-16 unit, the counterpart of what FnAsc returns.
    ResultText(ctx, QString(QChar(char16_t(sqlite3_value_int(argv[0])))));
}

void FnAsc(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    const QString s = ToText(argv[0]);
    if (s.isEmpty())
        return sqlite3_result_error(ctx, "Invalid procedure call: Asc of an empty text", -1);
    sqlite3_result_int(ctx, s[0].unicode());
}

// Numbers and numeric text are formatted by value. Other text is tried as a date if the format has
// date letters, which includes named formats such as "Short Date"; text that is no date then goes
// through FormatText.
void FnFormat(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    const QString fmt = argc > 1 && !IsNull(argv[1]) ? ToText(argv[1]) : QString();
    double d = 0;
    const bool numeric = ToNumber(argv[0], d);
    try {
        if (numeric)
            return ResultText(ctx, FormatValue(d, fmt));
        if (KindOf(fmt) == TFormatKind::Date && ToDate(argv[0], d))
            return ResultText(ctx, FormatValue(d, fmt));
        ResultText(ctx, FormatText(ToText(argv[0]), fmt));
    } catch (const Exception &e) {
        sqlite3_result_error(ctx, e.Message().toUtf8().constData(), -1);
    }
}

// One wrapper for the six date and time parts; the letter is handed to DecodePart.
template <char Part> void FnDatePiece(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    double d = 0;
    if (!ToDate(argv[0], d))
        return TypeMismatch(ctx, "a date function");
    sqlite3_result_int(ctx, DecodePart(d, Part));
}

void FnWeekday(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    double d = 0;
    if (!ToDate(argv[0], d))
        return TypeMismatch(ctx, "Weekday");
    sqlite3_result_int(ctx, Weekday(d, argc > 1 ? sqlite3_value_int(argv[1]) : 1));
}

void FnDatePart(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (IsNull(argv[0]) || IsNull(argv[1]))
        return sqlite3_result_null(ctx);
    double d = 0;
    if (!ToDate(argv[1], d))
        return TypeMismatch(ctx, "DatePart");
    // Covers an unknown interval, which DatePart reports by throwing. The argument checks come
    // earlier because they report through the context.
    try {
        sqlite3_result_int(ctx, DatePart(ToText(argv[0]), d, argc > 2 ? sqlite3_value_int(argv[2]) : 1));
    } catch (const Exception &e) {
        sqlite3_result_error(ctx, e.Message().toUtf8().constData(), -1);
    }
}

void FnDateAdd(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (IsNull(argv[0]) || IsNull(argv[1]) || IsNull(argv[2]))
        return sqlite3_result_null(ctx);
    double n = 0, d = 0;
    if (!ToNumber(argv[1], n) || !ToDate(argv[2], d))
        return TypeMismatch(ctx, "DateAdd");
    try {
        // The arguments arrive as interval, count and date. A result that falls on midnight is
        // returned as an integer.
        ResultNumber(ctx, DateAdd(ToText(argv[0]), n, d));
    } catch (const Exception &e) {
        sqlite3_result_error(ctx, e.Message().toUtf8().constData(), -1);
    }
}

void FnDateDiff(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (IsNull(argv[0]) || IsNull(argv[1]) || IsNull(argv[2]))
        return sqlite3_result_null(ctx);
    double a = 0, b = 0;
    if (!ToDate(argv[1], a) || !ToDate(argv[2], b))
        return TypeMismatch(ctx, "DateDiff");
    try {
        ResultNumber(ctx, DateDiff(ToText(argv[0]), a, b, argc > 3 ? sqlite3_value_int(argv[3]) : 1));
    } catch (const Exception &e) {
        sqlite3_result_error(ctx, e.Message().toUtf8().constData(), -1);
    }
}

void FnDateSerial(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // A Null in any of the three places makes the result Null; without this test sqlite3_value_int
    // would read it as 0.
    for (int i = 0; i < 3; ++i)
        if (IsNull(argv[i]))
            return sqlite3_result_null(ctx);
    try {
        ResultNumber(ctx,
                     DateSerial(sqlite3_value_int(argv[0]), sqlite3_value_int(argv[1]), sqlite3_value_int(argv[2])));
    } catch (const Exception &e) {
        sqlite3_result_error(ctx, e.Message().toUtf8().constData(), -1);
    }
}

void FnTimeSerial(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    for (int i = 0; i < 3; ++i)
        if (IsNull(argv[i]))
            return sqlite3_result_null(ctx);
    // The parts are summed in doubles and are not limited to a clock's ranges: 0, 90, 0 gives 5400
    // seconds, or 0.0625 of a day. The result may be negative or above 1.
    const double secs =
        sqlite3_value_int(argv[0]) * 3600.0 + sqlite3_value_int(argv[1]) * 60.0 + sqlite3_value_int(argv[2]);
    sqlite3_result_double(ctx, secs / 86400.0);
}

template <bool DatePortion> void FnDateOrTimeValue(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    double d = 0;
    if (!ToDate(argv[0], d))
        return TypeMismatch(ctx, DatePortion ? "DateValue" : "TimeValue");
    // Splits at the same tolerance as the date helpers: 45000.75 gives the date 45000 and the time
    // 0.75.
    const double whole = std::floor(d + 1e-9);
    if (DatePortion)
        return ResultNumber(ctx, whole);
    sqlite3_result_double(ctx, d - whole);
}

void FnToday(sqlite3_context *ctx, int, sqlite3_value **)
{
    ResultNumber(ctx, std::floor(SysUtils::ProgramNow()));
}
void FnNow(sqlite3_context *ctx, int, sqlite3_value **)
{
    sqlite3_result_double(ctx, SysUtils::ProgramNow());
}
void FnTime(sqlite3_context *ctx, int, sqlite3_value **)
{
    const double now = SysUtils::ProgramNow();
    sqlite3_result_double(ctx, now - std::floor(now));
}

// ---- aggregates -----------------------------------------------------------------------------------------------

struct TPickState {
    sqlite3_value *Value;
    bool Set;
};

template <bool Last> void PickStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    auto *st = static_cast<TPickState *>(sqlite3_aggregate_context(ctx, sizeof(TPickState)));
    if (!st)
        return sqlite3_result_error_nomem(ctx);
    // Set is kept apart from Value so that the first row is settled once, even if it holds Null: a
    // Null is picked like any other value.
    if (st->Set && !Last)
        return;
    if (st->Value)
        sqlite3_value_free(st->Value);
    // The argument is valid during this call only, so a copy is kept. The copy belongs to the
    // state and is freed above when replaced, or in PickFinal.
    st->Value = sqlite3_value_dup(argv[0]);
    st->Set = true;
}

void PickFinal(sqlite3_context *ctx)
{
    // Size 0 asks for existing memory without allocating any. A group without rows has none, and
    // the result is Null.
    auto *st = static_cast<TPickState *>(sqlite3_aggregate_context(ctx, 0));
    if (!st || !st->Value)
        return sqlite3_result_null(ctx);
    // sqlite3_result_value copies the value, so freeing the stored one must follow it and not come
    // before.
    sqlite3_result_value(ctx, st->Value);
    sqlite3_value_free(st->Value);
    st->Value = nullptr;
}

// Running state for deviation and variance: the number of values, their mean, and the sum of
// squared distances from the mean.
struct TSpreadState {
    qint64 N;
    double Mean;
    double M2;
};

void SpreadStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    double x = 0;
    // Nulls are left out of the count as well as the sums.
    if (IsNull(argv[0]))
        return;
    if (!ToNumber(argv[0], x))
        return TypeMismatch(ctx, "StDev");
    auto *st = static_cast<TSpreadState *>(sqlite3_aggregate_context(ctx, sizeof(TSpreadState)));
    if (!st)
        return sqlite3_result_error_nomem(ctx);
    ++st->N;
    const double delta = x - st->Mean;
    st->Mean += delta / double(st->N);
    // Uses the old distance and the new mean, so Mean has to be updated first. For 2, 4 and 6 the
    // mean goes 2, 3, 4 and M2 goes 0, 2, 8. This needs a single pass and avoids subtracting two
    // large sums.
    st->M2 += delta * (x - st->Mean);
}

template <bool Root, bool Population> void SpreadFinal(sqlite3_context *ctx)
{
    auto *st = static_cast<TSpreadState *>(sqlite3_aggregate_context(ctx, 0));
    // The sample forms divide by N - 1 and so need two values; the population forms need one.
    // Below that the result is Null.
    const qint64 minimum = Population ? 1 : 2;
    if (!st || st->N < minimum)
        return sqlite3_result_null(ctx);
    // For 2, 4 and 6, M2 is 8: the sample variance is 8 / 2 = 4 with deviation 2, and the
    // population variance is 8 / 3.
    const double var = st->M2 / double(Population ? st->N : st->N - 1);
    sqlite3_result_double(ctx, Root ? std::sqrt(var) : var);
}

// Sum of Currency values, counted in whole ten-thousandths so that the total is exact.
struct TCurrencySum {
    qint64 Units;
    // Tells a sum of zero from a group without values, which gives Null.
    bool Any;
};

void CurSumStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (IsNull(argv[0]))
        return;
    double x = 0;
    if (!ToNumber(argv[0], x))
        return TypeMismatch(ctx, "Sum");
    auto *st = static_cast<TCurrencySum *>(sqlite3_aggregate_context(ctx, sizeof(TCurrencySum)));
    if (!st)
        return sqlite3_result_error_nomem(ctx);
    // Each value is rounded to four decimals before it is counted: 0.1 and 0.2 add 1000 and 2000
    // units, and CurSumFinal returns 3000 / 10000 = 0.3.
    st->Units += qint64(std::llround(RoundHalfEven(x, 4) * 10000.0));
    st->Any = true;
}

void CurSumFinal(sqlite3_context *ctx)
{
    auto *st = static_cast<TCurrencySum *>(sqlite3_aggregate_context(ctx, 0));
    if (!st || !st->Any)
        return sqlite3_result_null(ctx);
    sqlite3_result_double(ctx, double(st->Units) / 10000.0);
}

using TScalar = void (*)(sqlite3_context *, int, sqlite3_value **);

// One row of the table below. SQLite tells functions apart by argument count too, so Register adds
// the function once for each count from MinArgs to MaxArgs.
struct TScalarDef {
    const char *Name;
    int MinArgs;
    int MaxArgs;
    TScalar Fn;
    // Lets SQLite evaluate a call with constant arguments once and reuse the result. It has to be
    // false for a function that reads the clock.
    bool Deterministic;
};

const TScalarDef kScalars[] = {
    {"like", 2, 3, FnLike, true},
    {"jet_concat", 2, 2, FnConcat, true},
    {"jet_add", 2, 2, FnAdd, true},
    {"jet_val", 1, 1, FnVal, true},
    {"jet_str", 1, 1, FnStr, true},
    {"jet_cstr", 1, 1, FnCStr, true},
    {"jet_cint", 1, 1, FnCInteger<-32768, 32767>, true},
    {"jet_clng", 1, 1, FnCInteger<-2147483648LL, 2147483647LL>, true},
    {"jet_cdbl", 1, 1, FnCDbl, true},
    {"jet_csng", 1, 1, FnCSng, true},
    {"jet_cbool", 1, 1, FnCBool, true},
    {"jet_cdate", 1, 1, FnCDate, true},
    {"jet_int", 1, 1, FnInt, true},
    {"jet_fix", 1, 1, FnFix, true},
    {"jet_round", 1, 2, FnRound, true},
    {"jet_sgn", 1, 1, FnSgn, true},
    {"jet_sqr", 1, 1, FnSqr, true},
    {"jet_exp", 1, 1, FnExp, true},
    {"jet_log", 1, 1, FnLog, true},
    {"jet_pow", 2, 2, FnPow, true},
    {"jet_idiv", 2, 2, FnIntegerDivision<false>, true},
    {"jet_mod", 2, 2, FnIntegerDivision<true>, true},
    {"jet_xor", 2, 2, FnLogic<0>, true},
    {"jet_eqv", 2, 2, FnLogic<1>, true},
    {"jet_imp", 2, 2, FnLogic<2>, true},
    {"jet_trim", 1, 1, FnTrim<0>, true},
    {"jet_ltrim", 1, 1, FnTrim<1>, true},
    {"jet_rtrim", 1, 1, FnTrim<2>, true},
    {"jet_ucase", 1, 1, FnCase<true>, true},
    {"jet_lcase", 1, 1, FnCase<false>, true},
    {"jet_left", 2, 2, FnSide<true>, true},
    {"jet_right", 2, 2, FnSide<false>, true},
    {"jet_mid", 2, 3, FnMid, true},
    {"jet_len", 1, 1, FnLen, true},
    {"jet_instr", 2, 4, FnInStr, true},
    {"jet_strcomp", 2, 3, FnStrComp, true},
    {"jet_isnumeric", 1, 1, FnIsNumeric, true},
    {"jet_ccur", 1, 1, FnCCur, true},
    {"jet_formatnumber", 1, 5, FnFormatNumberLike<0>, true},
    {"jet_formatcurrency", 1, 5, FnFormatNumberLike<1>, true},
    {"jet_formatpercent", 1, 5, FnFormatNumberLike<2>, true},
    {"jet_space", 1, 1, FnSpace, true},
    {"jet_string", 2, 2, FnString, true},
    {"jet_chr", 1, 1, FnChr, true},
    {"jet_asc", 1, 1, FnAsc, true},
    {"jet_format", 1, 2, FnFormat, true},
    {"jet_year", 1, 1, FnDatePiece<'y'>, true},
    {"jet_month", 1, 1, FnDatePiece<'m'>, true},
    {"jet_day", 1, 1, FnDatePiece<'d'>, true},
    {"jet_hour", 1, 1, FnDatePiece<'h'>, true},
    {"jet_minute", 1, 1, FnDatePiece<'n'>, true},
    {"jet_second", 1, 1, FnDatePiece<'s'>, true},
    {"jet_weekday", 1, 2, FnWeekday, true},
    {"jet_datepart", 2, 3, FnDatePart, true},
    {"jet_dateadd", 3, 3, FnDateAdd, true},
    {"jet_datediff", 3, 4, FnDateDiff, true},
    {"jet_dateserial", 3, 3, FnDateSerial, true},
    {"jet_timeserial", 3, 3, FnTimeSerial, true},
    {"jet_datevalue", 1, 1, FnDateOrTimeValue<true>, true},
    {"jet_timevalue", 1, 1, FnDateOrTimeValue<false>, true},
    {"jet_date", 0, 0, FnToday, false},
    {"jet_now", 0, 0, FnNow, false},
    {"jet_time", 0, 0, FnTime, false},
};

void Check(sqlite3 *db, int rc, const char *name)
{
    // The message is read right after the failed call, since a later call on the connection may
    // replace it.
    if (rc != SQLITE_OK)
        throw EDatabaseError(QStringLiteral("Cannot register SQL function %1: %2")
                                 .arg(QLatin1String(name), QString::fromUtf8(sqlite3_errmsg(db))));
}

} // namespace

// Rounds to the nearest value and sends exact halves to the even neighbour. Halves are judged by
// the decimal form of the number, not by its binary value. Negative decimals round to the left of
// the point.
double RoundHalfEven(double value, int decimals)
{
    static constexpr double powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    // The common powers come from a table, so they are exact and cost no call to pow.
    const double scale = decimals >= 0 && decimals <= 8 ? powers[decimals] : std::pow(10.0, decimals);
    const double scaled = value * scale;
    // Writing a number to 15 significant digits moves it by at most half a unit of the 15th digit (below
    // 1e-14 of it): a number farther than that from a half rounds the same either way, and the text round trip
    // below is needed only near halves. Most values (whole cents, whole numbers) end here.
    const double magnitude = std::fabs(scaled);
    const double fraction = std::fabs(scaled - std::trunc(scaled));
    // Example: 1.237 to two places scales to 123.7, whose fraction is 0.2 away from a half, so
    // plain rounding gives 1.24.
    if (magnitude < 1e15 && std::fabs(fraction - 0.5) > magnitude * 1e-13 + 1e-9)
        return std::round(scaled) / scale;
    // Scaled through 15 significant digits, so 2.345 is seen as the half it is written as.
    const double x = QString::number(scaled, 'g', 15).toDouble();
    double r = std::round(x);
    // std::round goes away from zero on exact halves; the engine goes to the even neighbour.
    if (std::fabs(x - std::trunc(x)) == 0.5)
        r = 2.0 * std::round(x / 2.0);
    return r / scale;
}

// Reads the number a text begins with and ignores the rest, giving 0 if there is none. The decimal
// point is a point whatever the format settings say.
double Val(const QString &text)
{
    QString s;
    // White space goes from the whole text, not just its ends, so "1 234" reads as 1234.
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            s += c;
    if (s.startsWith(QLatin1String("&H"), Qt::CaseInsensitive) ||
        s.startsWith(QLatin1String("&O"), Qt::CaseInsensitive)) {
        const int base = s[1].toUpper() == u'H' ? 16 : 8;
        auto isDigit = [base](QChar c) {
            bool ok = false;
            QString(c).toInt(&ok, base);
            return ok;
        };
        int end = 2;
        while (end < s.size() && isDigit(s[end]))
            ++end;
        // Just the leading digits valid in the base are converted; with none the result is 0.
        const qint64 v = s.mid(2, end - 2).toLongLong(nullptr, base);
        // The literal is the engine's 16-bit Integer when it fits in one, else its 32-bit Long ("&HFFFF" is -1);
        // a trailing "&" makes it a Long.
        const bool longSuffix = end < s.size() && s[end] == u'&';
        // "&HFFFF" becomes the 16-bit -1, while "&HFFFF&" skips this step and gives 65535 below.
        // "&HFFFFFFFF" fits 32 bits and is -1 again.
        if (!longSuffix && v <= 0xFFFF)
            return double(qint16(quint16(v)));
        if (v <= 0xFFFFFFFFLL)
            return double(qint32(quint32(v)));
        return double(v);
    }
    int i = 0;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    const int digitsStart = i;
    while (i < s.size() && s[i].isDigit())
        ++i;
    if (i < s.size() && s[i] == u'.') {
        ++i;
        while (i < s.size() && s[i].isDigit())
            ++i;
    }
    // Without a digit before or after the point there is no number: an empty text, a lone sign and
    // a lone "." give 0, while ".5" and "5." pass.
    if (i == digitsStart || (i == digitsStart + 1 && s[digitsStart] == u'.'))
        return 0;
    int end = i;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E' || s[i] == u'd' || s[i] == u'D')) {
        int j = i + 1;
        if (j < s.size() && (s[j] == u'+' || s[j] == u'-'))
            ++j;
        // The exponent counts only if a digit follows: "1e3" gives 1000, but "12e" stays 12, as
        // end has not moved.
        if (j < s.size() && s[j].isDigit()) {
            while (j < s.size() && s[j].isDigit())
                ++j;
            end = j;
        }
    }
    QString number = s.left(end);
    number.replace(u'd', u'e').replace(u'D', u'e');
    return number.toDouble();
}

// Named formats are compared first, because KindOf would otherwise read their letters as date
// tokens. Custom formats then go to the date or number formatter according to their placeholders.
QString FormatValue(double value, const QString &format)
{
    const QString f = format.trimmed();
    if (f.isEmpty() || IsNamedFormat(f, "General Number"))
        return NumberToText(value);
    if (IsNamedFormat(f, "General Date")) {
        // A whole value shows the date alone, a value between -1 and 1 the time alone, and the
        // rest both. Zero is whole and so shows as a date.
        if (value == std::floor(value))
            return SysUtils::DateToStr(value);
        if (std::fabs(value) < 1)
            return SysUtils::TimeToStr(value);
        return SysUtils::DateTimeToStr(value);
    }
    if (IsNamedFormat(f, "Short Date"))
        return SysUtils::FormatDateTime(QStringLiteral("ddddd"), value);
    if (IsNamedFormat(f, "Long Date"))
        return SysUtils::FormatDateTime(QStringLiteral("dddddd"), value);
    if (IsNamedFormat(f, "Short Time"))
        return SysUtils::FormatDateTime(QStringLiteral("hh:nn"), value);
    if (IsNamedFormat(f, "Long Time"))
        return SysUtils::FormatDateTime(QStringLiteral("tt"), value);
    if (IsNamedFormat(f, "Medium Date"))
        return SysUtils::FormatDateTime(QStringLiteral("dd-mmm-yy"), value);
    if (IsNamedFormat(f, "Medium Time"))
        return SysUtils::FormatDateTime(QStringLiteral("hh:nn am/pm"), value);
    if (IsNamedFormat(f, "Currency"))
        return SysUtils::FloatToStrF(value, ffCurrency, 15, SysUtils::FormatSettings().CurrencyDecimals);
    if (IsNamedFormat(f, "Fixed"))
        return SysUtils::FormatFloat(QStringLiteral("0.00"), value);
    if (IsNamedFormat(f, "Standard"))
        return SysUtils::FormatFloat(QStringLiteral("#,##0.00"), value);
    if (IsNamedFormat(f, "Percent"))
        return SysUtils::FormatFloat(QStringLiteral("0.00"), value * 100) + u'%';
    if (IsNamedFormat(f, "Yes/No"))
        return value != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
    if (IsNamedFormat(f, "True/False"))
        return value != 0 ? QStringLiteral("True") : QStringLiteral("False");
    if (IsNamedFormat(f, "On/Off"))
        return value != 0 ? QStringLiteral("On") : QStringLiteral("Off");
    switch (KindOf(format)) {
    case TFormatKind::Date:
        return SysUtils::FormatDateTime(DateFormatForRtl(format, value), value);
    case TFormatKind::Number: {
        // A copy, because NumberFormatForRtl multiplies it for percent signs.
        double v = value;
        const QString rtlFormat = NumberFormatForRtl(format, v);
        return SysUtils::FormatFloat(rtlFormat, v);
    }
    case TFormatKind::Text:
        break;
    }
    // Without placeholders the format can still ask for upper or lower case, applied to the plain
    // text of the number.
    return FormatText(NumberToText(value), format);
}

// The same matcher as the SQL operator, without an escape character and with the text first. A
// bracket left open throws here, where no wrapper turns it into an SQL error.
bool Like(const QString &text, const QString &pattern)
{
    return MatchItems(CompileLike(pattern, QChar()), text);
}

namespace {

// A function the program supplies. Its address is given to SQLite as user data, so an entry must
// neither move nor be deleted while a connection may call it.
struct TProgramFunctionDef {
    QByteArray Name;
    // CacheArg is the index of the argument to which SQLite ties the cache handed to the function.
    int Args = 0, CacheArg = 0;
    TProgramFunction Fn;
};

// Both live as long as the process: an engine held in a static closes its connection after statics of this file
// would have gone.
std::vector<std::unique_ptr<TProgramFunctionDef>> &ProgramFunctions()
{
    // The entries are held by pointer, so they stay where they are when the vector grows.
    static auto *defs = new std::vector<std::unique_ptr<TProgramFunctionDef>>;
    return *defs;
}

// The connections that Register has seen and Forget has not yet removed.
std::vector<sqlite3 *> &Connections()
{
    static auto *dbs = new std::vector<sqlite3 *>;
    return *dbs;
}

QVariant ToVariant(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(v));
    case SQLITE_NULL:
        // Null becomes an invalid QVariant, which the function can tell apart from 0 and from
        // empty text.
        return QVariant();
    default:
        return QVariant(Text(v));
    }
}

// Called by SQLite when it drops the cache; the map belongs to SQLite once it has been handed
// over.
void DeleteCache(void *p)
{
    delete static_cast<QVariantMap *>(p);
}

// Bridges SQLite to a program function. Arguments and result pass as QVariant, and the map lets
// the function keep work between calls, such as something prepared from a constant argument.
void CallProgramFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const auto *def = static_cast<const TProgramFunctionDef *>(sqlite3_user_data(ctx));
    try {
        QVariantList args;
        for (int i = 0; i < argc; ++i)
            args << ToVariant(argv[i]);
        // SQLite keeps this data between rows while the argument is a constant of the statement,
        // and may drop it at any time. A missing map is therefore normal and means starting with
        // an empty one.
        auto *kept = static_cast<QVariantMap *>(sqlite3_get_auxdata(ctx, def->CacheArg));
        auto cache = kept ? std::unique_ptr<QVariantMap>() : std::make_unique<QVariantMap>();
        // The call must come before the map is handed over, because SQLite may delete it at once.
        // If the function throws, the unique_ptr still owns a new map and frees it.
        const QVariant r = def->Fn(args, kept ? *kept : *cache);
        if (!kept)
            sqlite3_set_auxdata(ctx, def->CacheArg, cache.release(), DeleteCache);
        switch (r.typeId()) {
        case QMetaType::UnknownType:
            // An invalid QVariant stands for Null on the way out as well.
            return sqlite3_result_null(ctx);
        case QMetaType::Bool:
            return sqlite3_result_int(ctx, r.toBool() ? -1 : 0);
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return sqlite3_result_int64(ctx, r.toLongLong());
        case QMetaType::Double:
        case QMetaType::Float:
            return sqlite3_result_double(ctx, r.toDouble());
        default: {
            const QByteArray b = r.toString().toUtf8();
            return sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        }
        }
    } catch (const std::exception &e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

// No destructor is passed, since the entry stays with ProgramFunctions and can serve several
// connections. The function is not marked deterministic, so SQLite does not assume that equal
// arguments give equal results.
void RegisterProgramFunction(sqlite3 *db, TProgramFunctionDef *def)
{
    Check(db,
          sqlite3_create_function_v2(db, def->Name.constData(), def->Args, SQLITE_UTF8, def, CallProgramFunction,
                                     nullptr, nullptr, nullptr),
          def->Name.constData());
}

} // namespace

// Adds a function or replaces the one with the same name, ignoring case, and the same argument
// count. Another count makes a separate entry, so a name can have several forms.
void AddProgramFunction(const QString &Name, int Args, int CacheArg, TProgramFunction Fn)
{
    auto &defs = ProgramFunctions();
    const QByteArray name = Name.toUtf8();
    TProgramFunctionDef *def = nullptr;
    for (auto &d : defs)
        if (qstricmp(d->Name.constData(), name.constData()) == 0 && d->Args == Args)
            def = d.get();
    if (!def) {
        defs.push_back(std::make_unique<TProgramFunctionDef>());
        def = defs.back().get();
    }
    // An existing entry is changed in place, so connections that hold its address use the new
    // function as well.
    def->Name = name;
    def->Args = Args;
    def->CacheArg = CacheArg;
    def->Fn = std::move(Fn);
    // Brings connections that are already open up to date; ones opened later get the function from
    // Register.
    for (sqlite3 *db : Connections())
        RegisterProgramFunction(db, def);
}

// Gives the argument count of the form that was added first under this name, or -1 when the name
// is unknown.
int ProgramFunctionArgs(const QString &Name)
{
    const QByteArray name = Name.toUtf8();
    for (const auto &d : ProgramFunctions())
        if (qstricmp(d->Name.constData(), name.constData()) == 0)
            return d->Args;
    return -1;
}

// Call it before closing the connection: a closed handle left in the list would be used by the
// next AddProgramFunction. A handle that is not listed changes nothing.
void Forget(sqlite3 *db)
{
    auto &dbs = Connections();
    dbs.erase(std::remove(dbs.begin(), dbs.end(), db), dbs.end());
}

// Sets up one connection with the program's functions, the scalar table and the aggregates. A
// failing registration throws through Check and leaves the rest undone.
void Register(sqlite3 *db)
{
    for (auto &def : ProgramFunctions())
        RegisterProgramFunction(db, def.get());
    // Registering a connection again must not list it twice, or later additions would be
    // registered on it twice.
    if (std::find(Connections().begin(), Connections().end(), db) == Connections().end())
        Connections().push_back(db);
    for (const TScalarDef &def : kScalars) {
        for (int n = def.MinArgs; n <= def.MaxArgs; ++n) {
            const int flags = SQLITE_UTF8 | (def.Deterministic ? SQLITE_DETERMINISTIC : 0);
            Check(db, sqlite3_create_function_v2(db, def.Name, n, flags, nullptr, def.Fn, nullptr, nullptr, nullptr),
                  def.Name);
        }
    }
    struct TAggDef {
        const char *Name;
        void (*Step)(sqlite3_context *, int, sqlite3_value **);
        void (*Final)(sqlite3_context *);
    };
    // The four spread functions share SpreadStep and differ in the final step: the first flag
    // takes the square root, the second divides by N instead of N - 1.
    const TAggDef aggs[] = {
        {"jet_first", PickStep<false>, PickFinal},           {"jet_last", PickStep<true>, PickFinal},
        {"jet_stdev", SpreadStep, SpreadFinal<true, false>}, {"jet_stdevp", SpreadStep, SpreadFinal<true, true>},
        {"jet_var", SpreadStep, SpreadFinal<false, false>},  {"jet_varp", SpreadStep, SpreadFinal<false, true>},
        {"jet_cursum", CurSumStep, CurSumFinal},
    };
    // Aggregates take one argument and pass a null scalar function, since SQLite wants either that
    // or the step and final pair.
    for (const TAggDef &a : aggs)
        Check(db, sqlite3_create_function_v2(db, a.Name, 1, SQLITE_UTF8, nullptr, nullptr, a.Step, a.Final, nullptr),
              a.Name);
}

} // namespace JetFunctions
