/*
 * Tests TDateTime values, which count days from 30/12/1899 and hold the time of day as a fraction,
 * through encoding, month steps, Qt conversion, formatting and parsing. The tables pair literal
 * input with its result, and outputs of the Try functions start from a marker value that must
 * survive a refusal. The last test pins the program clock, which the date functions and the
 * parsing of dates without a year both read, and then puts the default back.
 */
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/ProgramClock.h"
#include "tests/platform/rtl/RtlTestPrint.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace SysUtils;

namespace {

// Adding the time is right from 30/12/1899 on. Before that day the fraction would have to be
// subtracted, so the tests write such values as numbers, for example -1.25.
TDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return EncodeDate(y, mo, d) + EncodeTime(h, mi, s, ms);
}

// A call that throws nothing yields "no error", so the comparison fails with a readable text.
// Exceptions of other types pass through to the test framework.
QString Message(const std::function<void()> &call)
{
    try {
        call();
    } catch (const EConvertError &e) {
        return e.Message();
    }
    return QStringLiteral("no error");
}

} // namespace

TEST(DateEncoding, DayNumbersAndCalendarRules)
{
    // The row for 1 March 1900 shows that 1900 has no leap day: 1 January is 2, and 31 + 28 days
    // later is 61.
    struct Case {
        int y, m, d;
        double serial;
    } cases[] = {
        {1899, 12, 30, 0},   {1899, 12, 31, 1},    {1900, 1, 1, 2},    {1900, 3, 1, 61},
        {2000, 1, 1, 36526}, {2024, 2, 29, 45351}, {1, 1, 1, -693593}, {9999, 12, 31, 2958465},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.serial) << c.y << "-" << c.m << "-" << c.d;
        // The sign covers the whole number, so the time is added away from zero: 45351 becomes
        // 45351.75, but -693593 becomes -693593.75. Adding 0.75 to the negative serial would give
        // -693592.25, which belongs to the next day.
        int y = 0, m = 0, d = 0;
        // The time of day never changes the day, on either side of 1899.
        DecodeDate(c.serial < 0 ? c.serial - 0.75 : c.serial + 0.75, y, m, d);
        EXPECT_EQ(QString("%1-%2-%3").arg(y).arg(m).arg(d), QString("%1-%2-%3").arg(c.y).arg(c.m).arg(c.d));
    }
    // A refused date must leave the output alone, so the 123 has to outlast all three calls.
    TDateTime out = 123;
    EXPECT_FALSE(TryEncodeDate(2023, 2, 29, out));
    EXPECT_FALSE(TryEncodeDate(2024, 13, 1, out));
    EXPECT_FALSE(TryEncodeDate(0, 1, 1, out));
    EXPECT_EQ(out, 123);
    EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);

    // A century year is a leap year only when 400 divides it, which parts 1900 from 2000.
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_EQ(DaysInMonth(2023, 2), 28);
    EXPECT_EQ(DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DaysInMonth(At(2024, 4, 10)), 30);
    // Weekdays run from 1 for Sunday to 7 for Saturday, and a late hour such as 23:00 does not
    // move the value to the next day.
    EXPECT_EQ(DayOfWeek(At(2024, 1, 1)), 2);     // a Monday
    EXPECT_EQ(DayOfWeek(At(2024, 1, 7, 23)), 1); // a Sunday
    EXPECT_EQ(DayOfWeek(0), 7);                  // 30/12/1899 was a Saturday
}

TEST(DateEncoding, TimeOfDayAndDatesBefore1899)
{
    int h = 0, mi = 0, s = 0, ms = 0;
    DecodeTime(At(2024, 3, 5, 14, 7, 9, 45), h, mi, s, ms);
    EXPECT_EQ(QString("%1:%2:%3.%4").arg(h).arg(mi).arg(s).arg(ms), "14:7:9.45");

    // Before 1899 the fraction still counts forward from midnight.
    int y = 0, m = 0, d = 0;
    // The whole part -1 is 29/12/1899 and the .25 is six hours after its midnight. Read as a plain
    // number line, -1.25 would be 18:00 on the 28th.
    DecodeDate(-1.25, y, m, d);
    DecodeTime(-1.25, h, mi, s, ms);
    EXPECT_EQ(QString("%1/%2/%3 %4:%5").arg(d).arg(m).arg(y).arg(h).arg(mi), "29/12/1899 6:0");

    // A time that rounds up to midnight belongs to the next day.
    const TDateTime almost = At(2024, 12, 31) + (86400000.0 - 0.4) / 86400000.0;
    // The time lies 0.4 ms before midnight and rounds to the full 86400000 ms. The carry must then
    // reach day, month and year, or the text would show 31/12/2024 with a time of zero.
    EXPECT_EQ(FormatDateTime("d/mm/yyyy hh:nn:ss.zzz", almost), "1/01/2025 00:00:00.000");

    EXPECT_EQ(DateOf(At(2024, 3, 5, 12)), At(2024, 3, 5));
    EXPECT_DOUBLE_EQ(TimeOf(At(2024, 3, 5, 12)), 0.5);
}

TEST(DateEncoding, IncMonthClipsTheDay)
{
    // The day is cut to the last one of the target month: 31/1/2024 plus one month is 29/2. The
    // time of day is kept, and 13 months back from January 2024 crosses two year ends to December
    // 2022.
    struct Case {
        TDateTime from;
        int months;
        TDateTime expected;
    } cases[] = {
        {At(2024, 1, 31), 1, At(2024, 2, 29)},    {At(2023, 1, 31), 1, At(2023, 2, 28)},
        {At(2024, 3, 31), -1, At(2024, 2, 29)},   {At(2023, 12, 15, 6), 1, At(2024, 1, 15, 6)},
        {At(2024, 1, 15), -13, At(2022, 12, 15)}, {At(2024, 5, 31), 12, At(2025, 5, 31)},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(IncMonth(c.from, c.months), c.expected) << DateToStr(c.from) << " " << c.months;
}

TEST(DateEncoding, QtConversions)
{
    const TDateTime dt = At(2024, 3, 5, 14, 7, 9, 45);
    const QDateTime q = DateTimeToQDateTime(dt);
    EXPECT_EQ(q.date(), QDate(2024, 3, 5));
    EXPECT_EQ(q.time(), QTime(14, 7, 9, 45));
    // A billionth of a day is about 0.09 ms, so the loss of a single millisecond would fail here.
    EXPECT_NEAR(QDateTimeToDateTime(q), dt, 1e-9);
    EXPECT_EQ(DateTimeToQDate(dt), QDate(2024, 3, 5));
    EXPECT_EQ(QDateToDateTime(QDate(1899, 12, 30)), 0);
    // An invalid Qt date gives 0, the same value as 30/12/1899, so the two cannot be told apart
    // after the conversion.
    EXPECT_EQ(QDateToDateTime(QDate()), 0);
    EXPECT_EQ(QDateTimeToDateTime(QDateTime()), 0);
    EXPECT_EQ(DateTimeToQDate(-1.25), QDate(1899, 12, 29));
}

// The checked form refuses a quoted text left open, which the plain form prints literally; a closed one formats
// as the plain form does.
TEST(FormatDateTime, TheCheckedFormRefusesAnOpenQuote)
{
    const TDateTime dt = At(2024, 3, 5, 14, 7, 9, 45);
    // A quote is closed by its own kind alone: in the last text the double quote is plain content
    // and the single one stays open. In the closed texts below, the apostrophe inside "it's" is
    // content in the same way.
    for (const char *open : {"dd/mm/yyyy 'at", "\"day d", "d 'x\""}) {
        EXPECT_THROW(FormatDateTimeChecked(open, dt), EConvertError) << open;
        EXPECT_NO_THROW(FormatDateTime(open, dt)) << open;
    }
    for (const char *closed : {"dd/mm/yyyy", "'Date: 'd", "d \"it's\" mmm", ""})
        EXPECT_EQ(FormatDateTimeChecked(closed, dt), FormatDateTime(closed, dt)) << closed;
}

TEST(FormatDateTime, Letters)
{
    const TDateTime dt = At(2024, 3, 5, 14, 7, 9, 45); // a Tuesday
    // The letters ignore case, and "mm" depends on its place: after an hour it is minutes, so
    // "h:mm" gives 14:07, while alone it is the month, 03. An AM/PM mark behind the hour already
    // changes how the hour prints, so 14 becomes 2. An empty format prints the same as "c".
    struct Case {
        const char *format;
        QString expected;
    } cases[] = {
        {"d/m/yy", "5/3/24"},
        {"dd/mm/yyyy", "05/03/2024"},
        {"ddd d mmm yyyy", "Tue 5 Mar 2024"},
        {"dddd, d mmmm yyyy", "Tuesday, 5 March 2024"},
        {"DD-MMM-YYYY", "05-Mar-2024"},
        {"hh:nn:ss.zzz", "14:07:09.045"},
        {"z", "45"},
        {"h:mm", "14:07"},
        {"hh'h' mm", "14h 07"},
        {"mm", "03"},
        {"h:nn am/pm", "2:07 pm"},
        {"h:nn AM/PM", "2:07 PM"},
        {"h:nn a/p", "2:07 p"},
        {"h:nn ampm", "2:07 PM"},
        // The spraying conditions' reading times: "MM" after an hour is minutes, the AM/PM case as written.
        {"d/m/yyyy h:nn am/pm", "5/3/2024 2:07 pm"},
        {"D/MM/YYYY HH:MM AM/PM", "5/03/2024 02:07 PM"},
        {"ddddd", "5/03/2024"},
        {"dddddd", "Tuesday, 5 March 2024"},
        {"c", "5/03/2024 2:07:09 PM"},
        {"", "5/03/2024 2:07:09 PM"},
        {"t", "2:07 PM"},
        {"tt", "2:07:09 PM"},
        {"yyyy-mm-dd\"T\"hh:nn:ss", "2024-03-05T14:07:09"},
        {"'Date: 'd", "Date: 5"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatDateTime(c.format, dt), c.expected) << c.format;

    // Hours 0 and 12 both print as 12 on the twelve-hour clock, and only the mark tells them
    // apart.
    EXPECT_EQ(FormatDateTime("h am/pm", At(2024, 3, 5, 0)), "12 am");
    EXPECT_EQ(FormatDateTime("h am/pm", At(2024, 3, 5, 12)), "12 pm");
    // At midnight the time is left out and the text is the date alone.
    EXPECT_EQ(DateTimeToStr(At(2024, 3, 5)), "5/03/2024");
    EXPECT_EQ(DateToStr(dt), "5/03/2024");
    EXPECT_EQ(TimeToStr(dt), "2:07:09 PM");

    // The "/" and ":" of a format are placeholders for the separators in the settings. The changes
    // are made to a local value that is passed in, so the other calls keep the usual separators.
    TFormatSettings fs = TFormatSettings::Australian();
    fs.DateSeparator = QLatin1Char('-');
    fs.TimeSeparator = QLatin1Char('.');
    EXPECT_EQ(FormatDateTime("d/m/yyyy h:nn", dt, fs), "5-3-2024 14.07");
}

TEST(StrToDate, FollowsTheShortDateFormat)
{
    // Blanks around the parts are accepted, but other text after the date is not, and the
    // separator must be the one in the settings. Two digits are given a century, so 24 is 2024 and
    // 99 is 1999, while "0099" has four digits and means the year 99.
    struct Case {
        const char *text;
        bool ok;
        TDateTime expected;
    } cases[] = {
        {"5/3/2024", true, At(2024, 3, 5)},
        {"05/03/2024", true, At(2024, 3, 5)},
        {" 5 / 3 / 2024 ", true, At(2024, 3, 5)},
        {"29/2/2024", true, At(2024, 2, 29)},
        {"5/3/24", true, At(2024, 3, 5)},
        {"1/1/99", true, At(1999, 1, 1)},
        {"1/1/0099", true, At(99, 1, 1)},
        {"29/2/2023", false, 0},
        {"31/4/2024", false, 0},
        {"0/1/2024", false, 0},
        {"5-3-2024", false, 0},
        {"5/3/2024 x", false, 0},
        {"5/3/", false, 0},
        {"", false, 0},
        {"abc", false, 0},
    };
    for (const Case &c : cases) {
        // No row expects -1, so it shows whether a refused text has changed the output.
        TDateTime d = -1;
        EXPECT_EQ(TryStrToDate(c.text, d), c.ok) << c.text;
        EXPECT_EQ(d, c.ok ? c.expected : -1) << c.text;
    }
    // Without a year: the current one.
    EXPECT_EQ(StrToDate("5/3"), At(QDate::currentDate().year(), 3, 5));
    EXPECT_EQ(Message([] { StrToDate("31/2/2024"); }), "'31/2/2024' is not a valid date");
    EXPECT_EQ(StrToDateDef("x", 7), 7);
}

TEST(StrToDate, OtherOrdersAndSeparators)
{
    TFormatSettings us = TFormatSettings::Australian();
    us.ShortDateFormat = QStringLiteral("M/d/yyyy");
    EXPECT_EQ(StrToDate("3/5/2024", us), At(2024, 3, 5));

    TFormatSettings iso = TFormatSettings::Australian();
    iso.ShortDateFormat = QStringLiteral("yyyy-MM-dd");
    iso.DateSeparator = QLatin1Char('-');
    EXPECT_EQ(StrToDate("2024-03-05", iso), At(2024, 3, 5));
    // With two numbers the order still comes from the format, here month before day, and the year
    // is filled in from today.
    EXPECT_EQ(StrToDate("3-5", iso), At(QDate::currentDate().year(), 3, 5));
    EXPECT_THROW(StrToDate("5/3/2024", iso), EConvertError);

    // Window 0: two-digit years fall in the current century.
    TFormatSettings window = TFormatSettings::Australian();
    window.TwoDigitYearCenturyWindow = 0;
    // The integer division drops the last two digits: in 2024 the sum is 2000 + 99 = 2099, where
    // the default settings give 1999.
    EXPECT_EQ(YearOf(StrToDate("1/1/99", window)), QDate::currentDate().year() / 100 * 100 + 99);
}

TEST(StrToTime, TwelveAndTwentyFourHourClocks)
{
    // A lone number is a time only with AM or PM, so "5 PM" is 17:00 and "5" is refused. With a
    // mark, 12 AM is hour 0, 12 PM stays 12, and 13 is out of range.
    struct Case {
        const char *text;
        bool ok;
        TDateTime expected;
    } cases[] = {
        {"14:07", true, EncodeTime(14, 7, 0, 0)},
        {"14:07:09", true, EncodeTime(14, 7, 9, 0)},
        {"14:07:09.045", true, EncodeTime(14, 7, 9, 45)},
        {"2:07 PM", true, EncodeTime(14, 7, 0, 0)},
        {"2:07 pm", true, EncodeTime(14, 7, 0, 0)},
        {"12:00 AM", true, 0},
        {"12:30 PM", true, EncodeTime(12, 30, 0, 0)},
        {"5 PM", true, EncodeTime(17, 0, 0, 0)},
        {"5", false, 0},
        {"25:00", false, 0},
        {"13:00 PM", false, 0},
        {"10:60", false, 0},
        {"abc", false, 0},
    };
    for (const Case &c : cases) {
        TDateTime t = -1;
        EXPECT_EQ(TryStrToTime(c.text, t), c.ok) << c.text;
        EXPECT_EQ(t, c.ok ? c.expected : -1) << c.text;
    }
    EXPECT_EQ(Message([] { StrToTime("abc"); }), "'abc' is not a valid time");
}

TEST(StrToDateTime, ReadsWhatDateTimeToStrWrites)
{
    // The value has no milliseconds, because the default text stops at seconds and could not bring
    // them back.
    const TDateTime dt = At(2024, 3, 5, 14, 7, 9);
    EXPECT_NEAR(StrToDateTime(DateTimeToStr(dt)), dt, 1e-9);
    EXPECT_EQ(StrToDateTime("5/3/2024"), At(2024, 3, 5));
    EXPECT_NEAR(StrToDateTime("14:07"), EncodeTime(14, 7, 0, 0), 1e-12);
    // The message quotes the whole input, though only its time part is out of range.
    EXPECT_EQ(Message([] { StrToDateTime("5/3/2024 99:00"); }), "'5/3/2024 99:00' is not a valid date and time");
    // Before 1899 the time is subtracted, so the fraction still reads forward.
    EXPECT_EQ(FormatDateTime("d/mm/yyyy hh:nn", StrToDateTime("29/12/1899 06:00")), "29/12/1899 06:00");
}

// The program's today and now are the program clock's, whatever reads them; only SystemNow is the machine's.
TEST(ProgramClock, TodayAndNowFollowTheProgramClock)
{
    const TDateTime pinned = EncodeDate(2001, 2, 3) + EncodeTime(13, 30, 0, 0);
    // The clock is a function that is asked at each reading; this one holds its own copy of the
    // pinned value.
    SetProgramClock([pinned] { return pinned; });
    EXPECT_EQ(Now(), pinned);
    EXPECT_EQ(Date(), EncodeDate(2001, 2, 3));
    EXPECT_DOUBLE_EQ(Time(), EncodeTime(13, 30, 0, 0));
    EXPECT_EQ(TodayDate(), QDate(2001, 2, 3));
    EXPECT_EQ(NowDateTime(), QDateTime(QDate(2001, 2, 3), QTime(13, 30)));
    // A date typed without its year is in the program's year.
    EXPECT_EQ(YearOf(StrToDate("5/3")), 2001);
    EXPECT_NE(YearOf(SystemNow()), 2001);
    // A null function brings back the machine's time. Without this step, later tests in the same
    // process would still read 2001. The comparison below allows 1/24 of a day, one hour, between
    // the two readings.
    SetProgramClock(nullptr);
    EXPECT_LT(std::abs(double(Now()) - double(SystemNow())), 1.0 / 24);
}
