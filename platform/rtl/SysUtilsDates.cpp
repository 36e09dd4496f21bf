// TDateTime arithmetic, FormatDateTime and the date and time parsers.
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/ProgramClock.h"

#include <QTime>

#include <cmath>

namespace SysUtils {

namespace {

// Turns TDateTime values into calendar parts and text and back, working in whole milliseconds so
// that an inexact binary fraction does not show as 10:14:59.999. Decoding starts in ToStamp; a day
// and a time are joined again in FromStamp or Combine, and both sides keep the special count of
// times before 1899. FormatDateTime walks a picture over parts split once, while the parsers run a
// scanner over the text and leave the range checks to TryEncodeDate and TryEncodeTime. Today and
// now come from one process-wide clock source.
constexpr qint64 kMSecsPerDay = 86400000;
// Julian day number of 30/12/1899, day 0 of TDateTime.
constexpr qint64 kJulianDayOfZero = 2415019;

// The calendar day and the milliseconds into it. Before 1899 the whole part counts back while the
// fraction still counts forward from midnight; a time that rounds to 24:00 moves to the next day.
struct TStamp {
    qint64 day = 0;
    qint64 msec = 0;
};

// Truncation, not floor, finds the day: -1.25 gives day -1 and leaves 0.25 of a day, 21600000 ms,
// which is 06:00. Floor would land on day -2.
TStamp ToStamp(TDateTime dt)
{
    TStamp st;
    const double whole = std::trunc(dt);
    st.day = qint64(whole);
    st.msec = std::llround(std::fabs(dt - whole) * double(kMSecsPerDay));
    // Rounding can reach a full day: 1.9999999999 gives 86400000 ms after day 1 and becomes day 2
    // at 00:00. Without the carry the hour would come out as 24. Adding one is right for negative
    // days too, since day numbers themselves run forwards.
    if (st.msec >= kMSecsPerDay) {
        st.msec -= kMSecsPerDay;
        ++st.day;
    }
    return st;
}

TDateTime FromStamp(qint64 day, qint64 msec)
{
    const double time = double(msec) / double(kMSecsPerDay);
    // Day -1 with 21600000 ms must give -1.25; a plain sum would give -0.75, which reads back as
    // 30/12/1899 18:00.
    return day >= 0 ? double(day) + time : double(day) - time;
}

// Combines a date and a time of day the way TDateTime counts before 1899.
TDateTime Combine(TDateTime date, TDateTime time)
{
    // The date has to be a whole number of days. The sign of the time is dropped, so its fraction
    // moves the result away from zero on either side.
    return date >= 0 ? date + std::fabs(time) : date - std::fabs(time);
}

QDate ToQDate(qint64 day)
{
    return QDate::fromJulianDay(kJulianDayOfZero + day);
}

struct TParts {
    int year, month, day, hour, minute, second, msec, dayOfWeek;
};

TParts Split(TDateTime dt)
{
    const TStamp st = ToStamp(dt);
    const QDate d = ToQDate(st.day);
    TParts p{};
    p.year = d.year();
    p.month = d.month();
    p.day = d.day();
    // QDate numbers Monday 1 to Sunday 7; the remainder moves Sunday to 0, where the day-name
    // arrays begin.
    p.dayOfWeek = d.dayOfWeek() % 7; // 0 = Sunday
    // For 36930250 ms these four lines give 10 hours, 615 % 60 = 15 minutes, 36930 % 60 = 30
    // seconds and 250 ms.
    p.hour = int(st.msec / 3600000);
    p.minute = int(st.msec / 60000 % 60);
    p.second = int(st.msec / 1000 % 60);
    p.msec = int(st.msec % 1000);
    return p;
}

} // namespace

bool IsLeapYear(int year)
{
    // Century years need the 400 test: 1900 is not a leap year, 2000 is.
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A result of 0 for an impossible month leaves no valid day in it, so a later encode of that
    // month fails.
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

int DaysInMonth(TDateTime date)
{
    const TParts p = Split(date);
    return DaysInMonth(p.year, p.month);
}

bool TryEncodeDate(int year, int month, int day, TDateTime &date)
{
    // Checked before the QDate is built, so 29/02/2023 is refused because that month has 28 days.
    // On refusal the caller's date keeps its old value.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    date = double(QDate(year, month, day).toJulianDay() - kJulianDayOfZero);
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime d = 0;
    if (!TryEncodeDate(year, month, day, d))
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return d;
}

void DecodeDate(TDateTime date, int &year, int &month, int &day)
{
    const TParts p = Split(date);
    year = p.year;
    month = p.month;
    day = p.day;
}

void DecodeDate(TDateTime date, quint16 &year, quint16 &month, quint16 &day)
{
    const TParts p = Split(date);
    year = quint16(p.year);
    month = quint16(p.month);
    day = quint16(p.day);
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime &time)
{
    // 24:00 and a 60th second are refused, so the result stays below 1: the largest is 86399999 /
    // 86400000. On refusal the caller's time is unchanged.
    if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999)
        return false;
    time = double(qint64(hour) * 3600000 + min * 60000 + sec * 1000 + msec) / double(kMSecsPerDay);
    return true;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec)
{
    TDateTime t = 0;
    if (!TryEncodeTime(hour, min, sec, msec, t))
        throw EConvertError(QStringLiteral("Invalid argument to time encode"));
    return t;
}

// The value is rounded to milliseconds first, so a time a hair before midnight decodes as
// 0:00:00.000. DecodeDate rounds the same way and then reports the following day, which keeps the
// two in step.
void DecodeTime(TDateTime time, int &hour, int &min, int &sec, int &msec)
{
    const TParts p = Split(time);
    hour = p.hour;
    min = p.minute;
    sec = p.second;
    msec = p.msec;
}

void DecodeTime(TDateTime time, quint16 &hour, quint16 &min, quint16 &sec, quint16 &msec)
{
    const TParts p = Split(time);
    hour = quint16(p.hour);
    min = quint16(p.minute);
    sec = quint16(p.second);
    msec = quint16(p.msec);
}

// Reads the system clock whatever source SetProgramClock was given.
TDateTime SystemNow()
{
    // The local time asks the time-zone rules on every reading, which bulk work that stamps each row feels: the
    // offset from UTC is asked again after a second, and a change of offset within that second is never cached.
    constexpr qint64 kCachedMSecs = 1000;
    constexpr qint64 kDayOfUnixEpoch = 25569;
    // One cache for each thread, so no lock is needed. The range from 0 to 0 is empty, which
    // forces the first call to ask for the offset.
    thread_local qint64 cachedFrom = 0, cachedTo = 0, offsetMSecs = 0;
    const qint64 utc = QDateTime::currentMSecsSinceEpoch();
    // The lower bound matters when the system clock is set back: a reading before the cached
    // second asks again.
    if (utc < cachedFrom || utc >= cachedTo) {
        auto offsetAt = [](qint64 at) {
            return qint64(QDateTime::fromMSecsSinceEpoch(at, Qt::LocalTime).offsetFromUtc()) * 1000;
        };
        offsetMSecs = offsetAt(utc);
        cachedFrom = utc;
        // The offset is compared at both ends of the coming second. If they differ, as around a
        // daylight-saving switch, the cache covers only the current millisecond and the next one
        // asks again.
        cachedTo = offsetAt(utc + kCachedMSecs) == offsetMSecs ? utc + kCachedMSecs : utc + 1;
    }
    const qint64 local = utc + offsetMSecs;
    // Division in C++ rounds towards zero, so moments before 1970 need this shift to round down:
    // local = -1 gives day -1 and leaves 86399999 ms, not day 0 with a negative time.
    const qint64 day = local >= 0 ? local / kMSecsPerDay : (local - kMSecsPerDay + 1) / kMSecsPerDay;
    return FromStamp(day + kDayOfUnixEpoch, local - day * kMSecsPerDay);
}


namespace {

// A function-local static is built on first use, so the clock can be set or read even while other
// files' globals are still being initialised.
std::function<TDateTime()> &ProgramClock()
{
    static std::function<TDateTime()> source;
    return source;
}

} // namespace

// The source must not call Now(), Date(), Time() or ProgramNow(), since these come back to the
// source and would recurse without end. SystemNow() can be called from it.
void SetProgramClock(std::function<TDateTime()> Source)
{
    ProgramClock() = std::move(Source);
}

// Each call takes a fresh reading. Code that needs a date and a time of the same moment should
// take one value and split it with DateOf and TimeOf, or midnight may fall between two readings.
TDateTime ProgramNow()
{
    const std::function<TDateTime()> &source = ProgramClock();
    return source ? source() : SystemNow();
}

TDateTime Now()
{
    return ProgramNow();
}

TDateTime Date()
{
    return std::floor(double(ProgramNow()));
}

TDateTime Time()
{
    const double now = ProgramNow();
    return now - std::floor(now);
}

// Goes through the program clock, so a pinned source decides this day as well.
QDate TodayDate()
{
    return DateTimeToQDate(Date());
}

QDateTime NowDateTime()
{
    return DateTimeToQDateTime(Now());
}

int DayOfWeek(TDateTime date)
{
    return Split(date).dayOfWeek + 1;
}

// Raises EConvertError when the target year falls outside 1 to 9999. The time of day is carried
// over rounded to the millisecond.
TDateTime IncMonth(TDateTime date, int months)
{
    const TStamp st = ToStamp(date);
    const QDate d = ToQDate(st.day);
    // Months are counted from year 0 with January as 0, so year changes need no special case:
    // 01/2024 minus one month is 24288 - 1 = 24287, which is year 2023, remainder 11, December.
    const int total = d.year() * 12 + (d.month() - 1) + months;
    const int year = total / 12;
    const int month = total % 12 + 1;
    // 31/01/2024 plus one month becomes 29/02/2024. The clipped day is not remembered, so adding a
    // month again gives 29/03, not 31/03.
    const int day = std::min(d.day(), DaysInMonth(year, month));
    return Combine(EncodeDate(year, month, day), double(st.msec) / double(kMSecsPerDay));
}

int YearOf(TDateTime date)
{
    return Split(date).year;
}

int MonthOf(TDateTime date)
{
    return Split(date).month;
}

int DayOf(TDateTime date)
{
    return Split(date).day;
}

// Not a plain truncation: a value that rounds to 24:00 yields the next day, in agreement with
// TimeOf, which then returns 0.
TDateTime DateOf(TDateTime dateTime)
{
    return double(ToStamp(dateTime).day);
}

// Never negative, also for dates before 1899: -1.25 gives 0.25.
TDateTime TimeOf(TDateTime dateTime)
{
    return double(ToStamp(dateTime).msec) / double(kMSecsPerDay);
}

QDateTime DateTimeToQDateTime(TDateTime dateTime)
{
    const TStamp st = ToStamp(dateTime);
    return QDateTime(ToQDate(st.day), QTime::fromMSecsSinceStartOfDay(int(st.msec)));
}

// Takes the date and clock time as the QDateTime shows them in its own time zone; nothing is
// converted to local time. An invalid value and 30/12/1899 00:00 both give 0, so callers that must
// tell them apart have to test validity first.
TDateTime QDateTimeToDateTime(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return 0;
    const qint64 day = dateTime.date().toJulianDay() - kJulianDayOfZero;
    return FromStamp(day, dateTime.time().msecsSinceStartOfDay());
}

QDate DateTimeToQDate(TDateTime date)
{
    return ToQDate(ToStamp(date).day);
}

TDateTime QDateToDateTime(const QDate &date)
{
    if (!date.isValid())
        return 0;
    return double(date.toJulianDay() - kJulianDayOfZero);
}

// ---------------------------------------------------------------------------------------------------------
// FormatDateTime

namespace {

QString Two(int v)
{
    return QString::number(v).rightJustified(2, QLatin1Char('0'));
}

// mid() clips at the end of the string, so a specifier cut short there simply compares unequal.
bool MatchesAt(const QString &s, qsizetype i, QLatin1String what)
{
    return s.mid(i, what.size()).compare(what, Qt::CaseInsensitive) == 0;
}

// True when an am/pm, a/p or ampm specifier follows position `from` (outside quoted text).
bool UsesTwelveHourClock(const QString &fmt, qsizetype from)
{
    // Starting outside quotes is right because AppendFormatted consumes a quoted text whole and so
    // never calls this from inside one.
    QChar quote;
    for (qsizetype i = from; i < fmt.size(); ++i) {
        const QChar c = fmt[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (MatchesAt(fmt, i, QLatin1String("am/pm")) || MatchesAt(fmt, i, QLatin1String("a/p")) ||
                   MatchesAt(fmt, i, QLatin1String("ampm"))) {
            return true;
        }
    }
    return false;
}

// Case is ignored, so "Mm" counts as a run of two. The index must lie inside the string.
qsizetype RunLength(const QString &fmt, qsizetype i)
{
    const QChar c = fmt[i].toLower();
    qsizetype j = i;
    while (j < fmt.size() && fmt[j].toLower() == c)
        ++j;
    return j - i;
}

// Appends to out and calls itself for the specifiers that stand for a whole format from the
// settings. The parts are split once by the caller, so all nested formats print the same moment.
void AppendFormatted(QString &out, const QString &fmt, const TParts &p, const TFormatSettings &fs, int depth)
{
    // The settings' formats may refer to themselves, for example "ddddd" inside ShortDateFormat.
    // The limit ends such a loop; anything nested deeper prints nothing.
    if (depth > 2)
        return;
    // Separators, quoted text and am/pm leave this untouched, so the minutes are still recognised
    // after "h:". Each nested call starts with its own empty value.
    QChar lastLetter; // minutes follow an hour: "h:mm"
    qsizetype i = 0;
    const qsizetype n = fmt.size();
    while (i < n) {
        const QChar c = fmt[i];
        const QChar lc = c.toLower();
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            qsizetype j = i + 1;
            while (j < n && fmt[j] != c)
                out += fmt[j++];
            // An unclosed quote runs to the end of the format, and the clip keeps the index from
            // passing it.
            i = std::min(j + 1, n);
            continue;
        }
        if (c == QLatin1Char('/')) {
            out += fs.DateSeparator;
            ++i;
            continue;
        }
        if (c == QLatin1Char(':')) {
            out += fs.TimeSeparator;
            ++i;
            continue;
        }
        if (lc == QLatin1Char('a')) {
            const bool pm = p.hour >= 12;
            if (MatchesAt(fmt, i, QLatin1String("am/pm"))) {
                // The text is copied from the format itself, which keeps its case: "AM/PM" prints
                // "PM" and "am/pm" prints "pm". Only "ampm" takes the strings from the settings.
                out += pm ? fmt.mid(i + 3, 2) : fmt.mid(i, 2);
                i += 5;
            } else if (MatchesAt(fmt, i, QLatin1String("a/p"))) {
                out += pm ? fmt[i + 2] : fmt[i];
                i += 3;
            } else if (MatchesAt(fmt, i, QLatin1String("ampm"))) {
                out += pm ? fs.TimePMString : fs.TimeAMString;
                i += 4;
            } else {
                out += c;
                ++i;
            }
            continue;
        }
        if (!(lc.unicode() >= 'a' && lc.unicode() <= 'z')) {
            out += c;
            ++i;
            continue;
        }
        const qsizetype count = RunLength(fmt, i);
        QChar token = lc;
        // In "hh:mm" the mm means minutes. lastLetter later stores the letter as written, m and
        // not n, so a further mm in "hh:mm mm" is the month again.
        if (token == QLatin1Char('m') && lastLetter == QLatin1Char('h'))
            token = QLatin1Char('n');
        switch (token.unicode()) {
        case 'c':
            AppendFormatted(out, fs.ShortDateFormat, p, fs, depth + 1);
            // A date at midnight prints without a time. Milliseconds are not looked at, so
            // 00:00:00.500 also prints the date alone.
            if (p.hour != 0 || p.minute != 0 || p.second != 0) {
                out += QLatin1Char(' ');
                AppendFormatted(out, fs.LongTimeFormat, p, fs, depth + 1);
            }
            i += 1;
            break;
        case 'd':
            switch (count) {
            case 1:
                out += QString::number(p.day);
                break;
            case 2:
                out += Two(p.day);
                break;
            case 3:
                out += fs.ShortDayNames[p.dayOfWeek];
                break;
            case 4:
                out += fs.LongDayNames[p.dayOfWeek];
                break;
            case 5:
                AppendFormatted(out, fs.ShortDateFormat, p, fs, depth + 1);
                break;
            default:
                AppendFormatted(out, fs.LongDateFormat, p, fs, depth + 1);
                break;
            }
            // Letters past the longest specifier start a new one: seven d's print the long date
            // followed by the day number.
            i += std::min<qsizetype>(count, 6);
            break;
        case 'm':
            switch (count) {
            case 1:
                out += QString::number(p.month);
                break;
            case 2:
                out += Two(p.month);
                break;
            case 3:
                out += fs.ShortMonthNames[p.month - 1];
                break;
            default:
                out += fs.LongMonthNames[p.month - 1];
                break;
            }
            i += std::min<qsizetype>(count, 4);
            break;
        case 'y':
            // One y prints two digits like yy, and three print four like yyyy: 2024 gives "24" or
            // "2024".
            out += count <= 2 ? Two(p.year % 100) : QString::number(p.year).rightJustified(4, QLatin1Char('0'));
            i += std::min<qsizetype>(count, 4);
            break;
        case 'h': {
            int h = p.hour;
            // Only a designator after the hour counts, and only in the same format string. Then 0
            // prints as 12 and 13 as 1.
            if (UsesTwelveHourClock(fmt, i)) {
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += count == 1 ? QString::number(h) : Two(h);
            i += std::min<qsizetype>(count, 2);
            break;
        }
        case 'n':
            out += count == 1 ? QString::number(p.minute) : Two(p.minute);
            i += std::min<qsizetype>(count, 2);
            break;
        case 's':
            out += count == 1 ? QString::number(p.second) : Two(p.second);
            i += std::min<qsizetype>(count, 2);
            break;
        case 'z':
            // A short z is the bare count and zzz is padded: 7 ms prints "7" or "007".
            out += count < 3 ? QString::number(p.msec) : QString::number(p.msec).rightJustified(3, QLatin1Char('0'));
            i += std::min<qsizetype>(count, 3);
            break;
        case 't':
            AppendFormatted(out, count == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, p, fs, depth + 1);
            i += std::min<qsizetype>(count, 2);
            break;
        default:
            out += c;
            ++i;
            break;
        }
        lastLetter = lc;
    }
}

} // namespace

QString FormatDateTime(const QString &format, TDateTime dateTime, const TFormatSettings &fs)
{
    QString out;
    // An empty format means "c", the short date with the long time.
    AppendFormatted(out, format.isEmpty() ? QStringLiteral("c") : format, Split(dateTime), fs, 0);
    return out;
}

QString FormatDateTime(const QString &format, TDateTime dateTime)
{
    return FormatDateTime(format, dateTime, FormatSettings());
}

// A quote of the other kind inside a quoted text is ordinary text, so "o'clock" in double quotes
// passes. Only the given format is checked, not the ones it draws from the settings.
QString FormatDateTimeChecked(const QString &format, TDateTime dateTime)
{
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        }
    }
    if (!quote.isNull())
        throw EConvertError(QStringLiteral("Invalid date format: a quoted text is not closed in \"%1\"").arg(format));
    return FormatDateTime(format, dateTime);
}

QString DateToStr(TDateTime date, const TFormatSettings &fs)
{
    // Five d's stand for ShortDateFormat, so the settings alone decide the look.
    return FormatDateTime(QStringLiteral("ddddd"), date, fs);
}

QString DateToStr(TDateTime date)
{
    return DateToStr(date, FormatSettings());
}

QString TimeToStr(TDateTime time, const TFormatSettings &fs)
{
    // The double t stands for LongTimeFormat; a single one would give the short form.
    return FormatDateTime(QStringLiteral("tt"), time, fs);
}

QString TimeToStr(TDateTime time)
{
    return TimeToStr(time, FormatSettings());
}

QString DateTimeToStr(TDateTime dateTime, const TFormatSettings &fs)
{
    return FormatDateTime(QStringLiteral("c"), dateTime, fs);
}

QString DateTimeToStr(TDateTime dateTime)
{
    return DateTimeToStr(dateTime, FormatSettings());
}

// ---------------------------------------------------------------------------------------------------------
// Parsing

namespace {

enum TDateOrder { doDMY, doMDY, doYMD };

// The first d, m or y decides the whole order: "d/MM/yyyy" is day, month, year and "yyyy-MM-dd" is
// year, month, day. A format with none of them counts as day first.
TDateOrder DateOrder(const QString &shortDateFormat)
{
    for (QChar c : shortDateFormat) {
        switch (c.toLower().unicode()) {
        case 'd':
            return doDMY;
        case 'm':
            return doMDY;
        case 'y':
            return doYMD;
        default:
            break;
        }
    }
    return doDMY;
}

class TScanner {
public:
    // Keeps a reference to the text, not a copy, so the string must outlive the scanner.
    explicit TScanner(const QString &s) : m_s(s) {}

    void SkipBlanks()
    {
        while (m_i < m_s.size() && m_s[m_i].unicode() <= ' ')
            ++m_i;
    }
    bool AtEnd() const { return m_i >= m_s.size(); }
    qsizetype Position() const { return m_i; }
    void SetPosition(qsizetype i) { m_i = i; }

    // Up to `maxDigits` decimal digits; `digits` tells how many were read.
    bool Number(int &value, int &digits, int maxDigits = 9)
    {
        SkipBlanks();
        value = 0;
        digits = 0;
        // Nine digits at most always fit an int. Digits beyond the limit stay unread: with a limit
        // of 4, "12345" yields 1234 and the 5 makes the next step of the scan fail.
        while (m_i < m_s.size() && digits < maxDigits && m_s[m_i].unicode() >= '0' && m_s[m_i].unicode() <= '9') {
            value = value * 10 + (m_s[m_i].unicode() - '0');
            ++m_i;
            ++digits;
        }
        return digits > 0;
    }
    // Blanks are skipped before each token, so "1 / 2 / 2024" scans like "1/2/2024". On a mismatch
    // only the blanks have been consumed, which lets the caller try another token.
    bool Char(QChar c)
    {
        SkipBlanks();
        if (m_i < m_s.size() && m_s[m_i] == c) {
            ++m_i;
            return true;
        }
        return false;
    }
    bool Text(const QString &t)
    {
        SkipBlanks();
        // An empty text must not match: comparing zero characters succeeds, so with no AM text set
        // every time would be taken as morning.
        if (!t.isEmpty() && m_s.mid(m_i, t.size()).compare(t, Qt::CaseInsensitive) == 0) {
            m_i += t.size();
            return true;
        }
        return false;
    }

private:
    const QString &m_s;
    qsizetype m_i = 0;
};

// Puts the year in the hundred years that begin at currentYear - window. With 2024 and 50 the
// pivot is 1974: 74 becomes 1974, while 73 first gives 1973, lies below the pivot and becomes
// 2073.
int ExpandTwoDigitYear(int year, int window, int currentYear)
{
    if (window <= 0)
        return currentYear / 100 * 100 + year;
    const int pivot = currentYear - window;
    int full = pivot / 100 * 100 + year;
    if (full < pivot)
        full += 100;
    return full;
}

bool ScanDate(TScanner &sc, const TFormatSettings &fs, TDateTime &date)
{
    int n1 = 0, n2 = 0, n3 = 0, l1 = 0, l2 = 0, l3 = 0;
    if (!sc.Number(n1, l1, 4) || !sc.Char(fs.DateSeparator) || !sc.Number(n2, l2, 4))
        return false;
    bool haveThird = false;
    // A second separator commits the text to a third number, so "1/2/" is refused while "1/2" is
    // accepted.
    if (sc.Char(fs.DateSeparator)) {
        if (!sc.Number(n3, l3, 4))
            return false;
        haveThird = true;
    }
    const TDateOrder order = DateOrder(fs.ShortDateFormat);
    int y = 0, m = 0, d = 0, yearDigits = 0;
    if (!haveThird) {
        y = YearOf(Date());
        // Marks the year as complete, so the current year does not go through the two-digit
        // expansion below.
        yearDigits = 4;
        if (order == doMDY) {
            m = n1;
            d = n2;
        } else if (order == doYMD) {
            // With the year left out, year-first order reads the two numbers as month and day.
            m = n1;
            d = n2;
        } else {
            d = n1;
            m = n2;
        }
    } else {
        switch (order) {
        case doMDY:
            m = n1;
            d = n2;
            y = n3;
            yearDigits = l3;
            break;
        case doYMD:
            y = n1;
            yearDigits = l1;
            m = n2;
            d = n3;
            break;
        default:
            d = n1;
            m = n2;
            y = n3;
            yearDigits = l3;
            break;
        }
    }
    // The digits typed decide, not the value: "24" is expanded, while "0024" stays the year 24.
    if (yearDigits <= 2)
        y = ExpandTwoDigitYear(y, fs.TwoDigitYearCenturyWindow, YearOf(Date()));
    // Impossible combinations such as 31/02 are caught here, as the scan itself only limits the
    // number of digits.
    return TryEncodeDate(y, m, d, date);
}

bool ScanTime(TScanner &sc, const TFormatSettings &fs, TDateTime &time)
{
    // The settings' texts are tried before the plain AM and PM, which are accepted under any
    // settings. The designator stays as it was when none matches.
    const auto ampm = [&](int &designator) {
        if (sc.Text(fs.TimeAMString) || sc.Text(QStringLiteral("AM")))
            designator = 0;
        else if (sc.Text(fs.TimePMString) || sc.Text(QStringLiteral("PM")))
            designator = 1;
    };
    int designator = -1;
    // The designator may stand before the hour or, tried below, after the time; once found in
    // front it is not looked for again.
    ampm(designator);
    int h = 0, mi = 0, s = 0, ms = 0, len = 0;
    if (!sc.Number(h, len, 2))
        return false;
    bool haveMinutes = false;
    if (sc.Char(fs.TimeSeparator)) {
        if (!sc.Number(mi, len, 2))
            return false;
        haveMinutes = true;
        if (sc.Char(fs.TimeSeparator)) {
            if (!sc.Number(s, len, 2))
                return false;
            if (sc.Char(fs.DecimalSeparator)) {
                // This is a count of milliseconds, not a decimal fraction: ".5" means 5 ms, the
                // same value that a single z prints as "5".
                if (!sc.Number(ms, len, 3))
                    return false;
            }
        }
    }
    if (designator < 0)
        ampm(designator);
    // A bare number is not a time. "5" is refused, while "5 PM" and "5:00" are accepted.
    if (!haveMinutes && designator < 0)
        return false;
    if (designator >= 0) {
        // A designator demands a 12-hour value, so "0 AM" and "13 PM" are refused. Setting 12 to 0
        // before adding 12 makes 12 AM hour 0 and 12 PM hour 12.
        if (h < 1 || h > 12)
            return false;
        if (h == 12)
            h = 0;
        if (designator == 1)
            h += 12;
    }
    return TryEncodeTime(h, mi, s, ms, time);
}

// A date, then blanks and a time or nothing.
bool ScanDateTime(TScanner &sc, const TFormatSettings &fs, TDateTime &dateTime)
{
    TDateTime d = 0;
    if (!ScanDate(sc, fs, d))
        return false;
    sc.SkipBlanks();
    if (sc.AtEnd()) {
        dateTime = d;
        return true;
    }
    TDateTime t = 0;
    if (!ScanTime(sc, fs, t))
        return false;
    // Combine, not a sum, because the scanned date may lie before 1899 and its time must then be
    // subtracted.
    dateTime = Combine(d, t);
    return true;
}

using TScan = bool (*)(TScanner &, const TFormatSettings &, TDateTime &);

// The scan must take the whole text, trailing blanks aside; `out` changes only on success.
bool ScanWhole(const QString &s, const TFormatSettings &fs, TScan scan, TDateTime &out)
{
    TScanner sc(s);
    TDateTime v = 0;
    if (!scan(sc, fs, v))
        return false;
    // Anything left over makes the whole text invalid: "1/2/2024 x" is refused even though a date
    // was read.
    sc.SkipBlanks();
    if (!sc.AtEnd())
        return false;
    out = v;
    return true;
}

using TTryParse = bool (*)(const QString &, TDateTime &, const TFormatSettings &);

// Raises EConvertError quoting the text as it was typed. The last argument completes the sentence,
// so it has to read well after "is not a valid".
TDateTime ValidOrThrow(TTryParse tryParse, const QString &s, const TFormatSettings &fs, const char *what)
{
    TDateTime value = 0;
    if (!tryParse(s, value, fs))
        throw EConvertError(QStringLiteral("'%1' is not a valid %2").arg(s, QLatin1String(what)));
    return value;
}

} // namespace

bool TryStrToDate(const QString &s, TDateTime &date, const TFormatSettings &fs)
{
    return ScanWhole(s, fs, ScanDate, date);
}

bool TryStrToDate(const QString &s, TDateTime &date)
{
    return TryStrToDate(s, date, FormatSettings());
}

TDateTime StrToDate(const QString &s, const TFormatSettings &fs)
{
    return ValidOrThrow(TryStrToDate, s, fs, "date");
}

TDateTime StrToDate(const QString &s)
{
    return StrToDate(s, FormatSettings());
}

// The default is returned as given, without any check, so it can be a marker value outside the
// expected dates.
TDateTime StrToDateDef(const QString &s, TDateTime def)
{
    TDateTime d = 0;
    return TryStrToDate(s, d) ? d : def;
}

bool TryStrToTime(const QString &s, TDateTime &time, const TFormatSettings &fs)
{
    return ScanWhole(s, fs, ScanTime, time);
}

bool TryStrToTime(const QString &s, TDateTime &time)
{
    return TryStrToTime(s, time, FormatSettings());
}

TDateTime StrToTime(const QString &s, const TFormatSettings &fs)
{
    return ValidOrThrow(TryStrToTime, s, fs, "time");
}

TDateTime StrToTime(const QString &s)
{
    return StrToTime(s, FormatSettings());
}

bool TryStrToDateTime(const QString &s, TDateTime &dateTime, const TFormatSettings &fs)
{
    // The order matters when both separators are the same: with "." for both, "10.12" is taken as
    // a date. The second scan starts afresh from the beginning of the text, and a time alone lands
    // on day 0, so "6:00" gives 0.25.
    return ScanWhole(s, fs, ScanDateTime, dateTime) || ScanWhole(s, fs, ScanTime, dateTime);
}

bool TryStrToDateTime(const QString &s, TDateTime &dateTime)
{
    return TryStrToDateTime(s, dateTime, FormatSettings());
}

TDateTime StrToDateTime(const QString &s, const TFormatSettings &fs)
{
    return ValidOrThrow(TryStrToDateTime, s, fs, "date and time");
}

TDateTime StrToDateTime(const QString &s)
{
    return StrToDateTime(s, FormatSettings());
}

// Uses the process-wide settings and swallows the failure; use StrToDateTime where the user has to
// see the message.
TDateTime StrToDateTimeDef(const QString &s, TDateTime def)
{
    TDateTime dt = 0;
    return TryStrToDateTime(s, dt) ? dt : def;
}

} // namespace SysUtils
