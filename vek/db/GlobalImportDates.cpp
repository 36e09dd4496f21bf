// Imported date and time texts: a cascade of layouts per field type, the first that reads gives the result.

#include "vek/db/GlobalText.h"

namespace Global {
namespace {

// The integer at 1-based Pos, Len characters; Default when it is not a number.
int NumberAt(const QString &Text, int Pos, int Len, int Default)
{
    return SysUtils::StrToIntDef(Text.mid(Pos - 1, Len), Default);
}

bool FixedDate(const QString &Text, int DayPos, int DayLen, int MonthPos, int YearPos, TDateTime &Value)
{
    return SysUtils::TryEncodeDate(NumberAt(Text, YearPos, 4, 0), NumberAt(Text, MonthPos, 2, 0),
                                   NumberAt(Text, DayPos, DayLen, 0), Value);
}

bool FixedTime(const QString &Text, int HourPos, int MinutePos, int SecondPos, TDateTime &Value)
{
    return SysUtils::TryEncodeTime(NumberAt(Text, HourPos, 2, 0), NumberAt(Text, MinutePos, 2, 0),
                                   NumberAt(Text, SecondPos, 2, 0), 0, Value);
}

bool ReadDate(const QString &Text, TDateTime &Value)
{
    return SysUtils::TryStrToDate(Text, Value, SysUtils::FormatSettings());
}

bool ReadDateTime(const QString &Text, TDateTime &Value)
{
    return SysUtils::TryStrToDateTime(Text, Value, SysUtils::FormatSettings());
}

bool ReadNormalised(const QString &Text, bool WithTime, TDateTime &Value)
{
    QString text = Text;
    NormaliseDateSeparators(text);
    return WithTime ? ReadDateTime(text, Value) : ReadDate(text, Value);
}

QString DateTimeCascade(const QString &Text)
{
    TDateTime value = 0;
    if (TryParseIsoDateTime(Text, value) || ReadDateTime(Text, value) || ReadNormalised(Text, true, value))
        return SysUtils::DateTimeToStr(value);
    TDateTime time = 0;
    if (FixedDate(Text, 1, 2, 4, 7, value) && FixedTime(Text, 12, 15, 18, time))
        return SysUtils::DateTimeToStr(value + time);
    if (FixedDate(Text, 1, 1, 2, 4, value))
        return SysUtils::DateToStr(value);
    return SysUtils::DateToStr(SysUtils::DateOf(SysUtils::ProgramNow()));
}

QString DateCascade(const QString &Text, bool FallbackToday)
{
    TDateTime value = 0;
    if (ReadDate(Text, value) || ReadNormalised(Text, false, value) || FixedDate(Text, 1, 2, 3, 5, value) ||
        FixedDate(Text, 1, 2, 4, 7, value) || FixedDate(Text, 1, 1, 2, 4, value))
        return SysUtils::DateToStr(value);
    return FallbackToday ? SysUtils::DateToStr(SysUtils::DateOf(SysUtils::ProgramNow())) : QString();
}

QString CompactDateCascade(const QString &Text)
{
    TDateTime value = 0;
    if (FixedDate(Text, 1, 2, 3, 5, value) || ReadNormalised(Text, false, value) ||
        FixedDate(Text, 1, 2, 4, 7, value) || FixedDate(Text, 1, 1, 2, 4, value))
        return SysUtils::DateToStr(value);
    return SysUtils::DateToStr(SysUtils::DateOf(SysUtils::ProgramNow()));
}

// Unlike the other fixed-position steps, a part that is no number fails here: read as 0 it would turn any text
// into midnight, where a text that is no time must give the current time.
bool StrictFixedTime(const QString &Text, TDateTime &Value)
{
    int parts[3];
    const int positions[3] = {1, 4, 7};
    for (int i = 0; i < 3; ++i)
        if (!SysUtils::TryStrToInt(Text.mid(positions[i] - 1, 2), parts[i]))
            return false;
    return SysUtils::TryEncodeTime(parts[0], parts[1], parts[2], 0, Value);
}

QString TimeCascade(const QString &Text)
{
    TDateTime value = 0;
    if (SysUtils::TryStrToTime(Text, value, SysUtils::FormatSettings()) || StrictFixedTime(Text, value))
        return SysUtils::TimeToStr(value);
    return SysUtils::TimeToStr(SysUtils::TimeOf(SysUtils::ProgramNow()));
}

void ReplaceNames(QString &Text, const QString &Name, const QString &Number)
{
    if (!Name.isEmpty())
        Text.replace(Name, Number, Qt::CaseInsensitive);
}

} // namespace

QString NormaliseDateTimeText(const QString &Text, int FieldType, bool FallbackToday)
{
    if (Text.isEmpty())
        return QString();
    switch (FieldType) {
    case idkDateTime:
        return DateTimeCascade(Text);
    case idkDate:
        return DateCascade(Text, FallbackToday);
    case idkCompactDate:
        return CompactDateCascade(Text);
    case idkTime:
        return TimeCascade(Text);
    default:
        return Text;
    }
}

bool TryParseIsoDateTime(const QString &Text, TDateTime &Value)
{
    if (Text.mid(10, 1).toLower() != QLatin1String("t"))
        return false;
    const int year = NumberAt(Text, 1, 4, -1);
    const int month = NumberAt(Text, 6, 2, -1);
    const int day = NumberAt(Text, 9, 2, -1);
    const int hour = NumberAt(Text, 12, 2, -1);
    const int minute = NumberAt(Text, 15, 2, -1);
    const int second = NumberAt(Text, 18, 2, -1);
    if (year < 1899 || year > 2100 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 24 ||
        minute < 0 || minute > 60 || second < 0 || second > 60)
        return false;
    // ".5" is not an integer and so reads as no milliseconds.
    const int msec = SysUtils::StrToIntDef(Text.mid(19), 0);
    TDateTime date = 0;
    TDateTime time = 0;
    // A checked value that still makes no date or time (31 April, 24:00, minute 60) fails this step only, so
    // the cascade goes on instead of aborting the whole import.
    if (!SysUtils::TryEncodeDate(year, month, day, date) || !SysUtils::TryEncodeTime(hour, minute, second, msec, time))
        return false;
    Value = date + time;
    return true;
}

void NormaliseDateSeparators(QString &Text)
{
    const auto &fs = SysUtils::FormatSettings();
    for (QChar &c : Text)
        if (c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('/'))
            c = fs.DateSeparator;
    for (int i = 0; i < 7; ++i)
        ReplaceNames(Text, fs.ShortDayNames[i], QString::number(i + 1));
    for (int i = 0; i < 7; ++i)
        ReplaceNames(Text, fs.LongDayNames[i], QString::number(i + 1));
    for (int i = 0; i < 12; ++i)
        ReplaceNames(Text, fs.ShortMonthNames[i], QString::number(i + 1));
    for (int i = 0; i < 12; ++i)
        ReplaceNames(Text, fs.LongMonthNames[i], QString::number(i + 1));
}

} // namespace Global
