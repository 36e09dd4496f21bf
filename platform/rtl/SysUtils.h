// Runtime basics the program's code leans on: the exception tree, TDateTime, the process-wide format
// settings, Format/FormatFloat and the number, date, string and file-name helpers.
//
// Conventions:
// - Text positions given to or returned by these routines are 1-based where noted, as the program expects.
// - Every routine that depends on number or date formats has an overload taking explicit settings; the one
//   without uses SysUtils::FormatSettings(), the single changeable set for the whole process.
// - Conversion failures raise EConvertError with the message texts the program shows to users.
#pragma once

#include <QByteArray>
#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringBuilder>

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <variant>
#include <vector>

// ---------------------------------------------------------------------------------------------------------
// Exceptions

class Exception : public std::exception {
public:
    explicit Exception(const QString &message);
    ~Exception() override;

    const QString &Message() const noexcept { return m_message; }
    void SetMessage(const QString &message);
    // UTF-8 copy of Message().
    const char *what() const noexcept override;

private:
    QString m_message;
    QByteArray m_utf8;
};

// Raised to unwind quietly: error traps must not report it.
class EAbort : public Exception {
public:
    EAbort() : Exception(QStringLiteral("Operation aborted")) {}
    explicit EAbort(const QString &message) : Exception(message) {}
};

class EConvertError : public Exception {
public:
    using Exception::Exception;
};

class EInOutError : public Exception {
public:
    explicit EInOutError(const QString &message, int errorCode = 0, const QString &file = QString())
        : Exception(message), ErrorCode(errorCode), File(file)
    {
    }
    int ErrorCode;
    // The file the failed write was for, where the writer knows it (empty otherwise).
    QString File;
};

// A file could not be opened for reading.
class EFOpenError : public EInOutError {
public:
    using EInOutError::EInOutError;
};

// A file could not be created or written.
class EFCreateError : public EInOutError {
public:
    using EInOutError::EInOutError;
};

class EDatabaseError : public Exception {
public:
    using Exception::Exception;
};

class EOutOfMemory : public Exception {
public:
    EOutOfMemory() : Exception(QStringLiteral("Out of memory")) {}
    explicit EOutOfMemory(const QString &message) : Exception(message) {}
};

// Bad argument to a runtime routine (list index out of range and the like).
class EListError : public Exception {
public:
    using Exception::Exception;
};

// A floating-point division by zero. C++ does not trap it: code whose callers rely on the error raises it itself.
class EZeroDivide : public Exception {
public:
    EZeroDivide() : Exception(QStringLiteral("Floating point division by zero")) {}
    explicit EZeroDivide(const QString &message) : Exception(message) {}
};

// Raised by Abort(): convenience for code that cancels an operation silently.
[[noreturn]] void Abort();

// ---------------------------------------------------------------------------------------------------------
// Dates: whole days since 30/12/1899; the fraction is the time of day. For dates before 1899 the value is
// negative but the fraction still counts forwards from midnight (-1.25 is 29/12/1899 06:00).

using TDateTime = double;

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

enum TReplaceFlag { rfReplaceAll = 1, rfIgnoreCase = 2 };
using TReplaceFlags = int;

struct TFormatSettings {
    // Date and time pictures use the FormatDateTime letters (d, m, y, h, n, s, z, am/pm ...).
    QString ShortDateFormat;
    QString LongDateFormat;
    QChar DateSeparator;
    QChar TimeSeparator;
    QString ShortTimeFormat;
    QString LongTimeFormat;
    QString TimeAMString;
    QString TimePMString;
    QChar DecimalSeparator;
    QChar ThousandSeparator;
    // Separates the items of a list in text meant for the user or for spreadsheets.
    QChar ListSeparator;
    QString CurrencyString;
    // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $".
    int CurrencyFormat = 0;
    // 0 "($1)", 1 "-$1", 2 "$-1", 3 "$1-", 4 "(1$)", 5 "-1$", 6 "1-$", 7 "1$-", 8 "-1 $", 9 "-$ 1",
    // 10 "1 $-", 11 "$ 1-", 12 "$ -1", 13 "1- $", 14 "($ 1)", 15 "(1 $)".
    int NegCurrFormat = 1;
    int CurrencyDecimals = 2;
    // Index 0 is January / Sunday.
    std::array<QString, 12> ShortMonthNames;
    std::array<QString, 12> LongMonthNames;
    std::array<QString, 7> ShortDayNames;
    std::array<QString, 7> LongDayNames;
    // Two-digit years fall within this many years before the current year, or later; 0 means the current century.
    int TwoDigitYearCenturyWindow = 50;

    // d/MM/yyyy, "/", ":", ".", ",", list ",", "$", English names, 12-hour times.
    static TFormatSettings Australian();
};

// TVarRec: one argument of Format. Built implicitly from integers, floating-point numbers, strings, characters
// and pointers; a bool is carried but rejected by every conversion, as the program's runtime did.
class TVarRec {
public:
    enum Kind { vtInteger, vtUInteger, vtFloat, vtString, vtPointer, vtBoolean };

    TVarRec(int v) : m_value(static_cast<qint64>(v)) {}
    TVarRec(long v) : m_value(static_cast<qint64>(v)) {}
    TVarRec(long long v) : m_value(static_cast<qint64>(v)) {}
    TVarRec(unsigned v) : m_value(static_cast<quint64>(v)) {}
    TVarRec(unsigned long v) : m_value(static_cast<quint64>(v)) {}
    TVarRec(unsigned long long v) : m_value(static_cast<quint64>(v)) {}
    TVarRec(double v) : m_value(v) {}
    TVarRec(long double v) : m_value(static_cast<double>(v)) {}
    TVarRec(bool v) : m_value(Bool{v}) {}
    TVarRec(const QString &v) : m_value(v) {}
    TVarRec(const char *v) : m_value(QString::fromUtf8(v)) {}
    TVarRec(QChar v) : m_value(QString(v)) {}
    TVarRec(char v) : m_value(QString(QChar::fromLatin1(v))) {}
    TVarRec(QLatin1String v) : m_value(QString(v)) {}
    TVarRec(QStringView v) : m_value(v.toString()) {}
    template <typename A, typename B> TVarRec(const QStringBuilder<A, B> &v) : m_value(QString(v)) {}
    TVarRec(const void *v) : m_value(v) {}
    TVarRec(std::nullptr_t) : m_value(static_cast<const void *>(nullptr)) {}

    Kind kind() const { return static_cast<Kind>(m_value.index()); }
    qint64 asInt64() const { return std::get<qint64>(m_value); }
    quint64 asUInt64() const { return std::get<quint64>(m_value); }
    double asFloat() const { return std::get<double>(m_value); }
    const QString &asString() const { return std::get<QString>(m_value); }
    const void *asPointer() const { return std::get<const void *>(m_value); }
    bool asBool() const { return std::get<Bool>(m_value).value; }

private:
    struct Bool {
        bool value;
    };
    std::variant<qint64, quint64, double, QString, const void *, Bool> m_value;
};

namespace SysUtils {

// The one process-wide, changeable set of format settings.
TFormatSettings &FormatSettings();

// ---- Format
// Delphi-style Format: %[index:][-][width][.precision]type with types d u x X e f g n m s p and %%;
// "*" takes width or precision from the arguments; "%0:s" picks an argument by index; "%03d" pads with zeros.
// %x and %X both give upper-case digits. Float types also take integers; %d, %u, %x take integers only.
// A missing or mismatched argument raises EConvertError ("Format '%d' invalid or incompatible with argument").
// Call as Format("%d of %s", 5, QString("x")) or Format("%d of %s", {5, QString("x")}).
QString FormatArgs(const QString &fmt, const TVarRec *args, int count, const TFormatSettings &fs);

inline QString Format(const QString &fmt, std::initializer_list<TVarRec> args)
{
    return FormatArgs(fmt, args.begin(), static_cast<int>(args.size()), FormatSettings());
}
inline QString Format(const TFormatSettings &fs, const QString &fmt, std::initializer_list<TVarRec> args)
{
    return FormatArgs(fmt, args.begin(), static_cast<int>(args.size()), fs);
}
inline QString Format(const QString &fmt, const std::vector<TVarRec> &args)
{
    return FormatArgs(fmt, args.data(), static_cast<int>(args.size()), FormatSettings());
}
template <typename... Args> QString Format(const QString &fmt, const Args &...args)
{
    if constexpr (sizeof...(Args) == 0) {
        return FormatArgs(fmt, nullptr, 0, FormatSettings());
    } else {
        const TVarRec recs[] = {TVarRec(args)...};
        return FormatArgs(fmt, recs, static_cast<int>(sizeof...(Args)), FormatSettings());
    }
}
template <typename... Args> QString Format(const TFormatSettings &fs, const QString &fmt, const Args &...args)
{
    if constexpr (sizeof...(Args) == 0) {
        return FormatArgs(fmt, nullptr, 0, fs);
    } else {
        const TVarRec recs[] = {TVarRec(args)...};
        return FormatArgs(fmt, recs, static_cast<int>(sizeof...(Args)), fs);
    }
}

// ---- Numbers
// Picture formats: 0 # . , E+ E- e+ e-, "quoted" or 'quoted' text, up to three sections (positive;negative;zero).
// Rounds half away from zero.
QString FormatFloat(const QString &format, double value);
QString FormatFloat(const QString &format, double value, const TFormatSettings &fs);
QString FormatCurr(const QString &format, double value);
// General format, 15 significant digits; exponent form below 1E-5 or from 1E15 ("1E15", "1.5E-6").
QString FloatToStr(double value);
QString FloatToStr(double value, const TFormatSettings &fs);
QString FloatToStrF(double value, TFloatFormat format, int precision, int digits);
QString FloatToStrF(double value, TFloatFormat format, int precision, int digits, const TFormatSettings &fs);
QString CurrToStr(double value);
// Blanks around the number are allowed; the decimal separator is the settings'.
double StrToFloat(const QString &s);
double StrToFloat(const QString &s, const TFormatSettings &fs);
double StrToFloatDef(const QString &s, double def);
bool TryStrToFloat(const QString &s, double &value);
bool TryStrToFloat(const QString &s, double &value, const TFormatSettings &fs);
double StrToCurr(const QString &s);

// Decimal or "$"/"0x" hexadecimal, optional sign, blanks around allowed.
int StrToInt(const QString &s);
int StrToIntDef(const QString &s, int def);
bool TryStrToInt(const QString &s, int &value);
qint64 StrToInt64(const QString &s);
qint64 StrToInt64Def(const QString &s, qint64 def);
bool TryStrToInt64(const QString &s, qint64 &value);
QString IntToStr(qint64 value);
QString IntToHex(qint64 value, int digits);
// "True"/"False" with useBoolStrs, else "-1"/"0".
QString BoolToStr(bool value, bool useBoolStrs = false);
// Accepts "True"/"False" (any case) and numbers (non-zero is True).
bool StrToBool(const QString &s);
bool StrToBoolDef(const QString &s, bool def);
bool TryStrToBool(const QString &s, bool &value);

// ---- Dates and times
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
int DaysInMonth(TDateTime date);
TDateTime EncodeDate(int year, int month, int day); // EConvertError on an invalid date
bool TryEncodeDate(int year, int month, int day, TDateTime &date);
void DecodeDate(TDateTime date, int &year, int &month, int &day);
void DecodeDate(TDateTime date, quint16 &year, quint16 &month, quint16 &day);
TDateTime EncodeTime(int hour, int min, int sec, int msec); // EConvertError on an invalid time
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime &time);
void DecodeTime(TDateTime time, int &hour, int &min, int &sec, int &msec);
void DecodeTime(TDateTime time, quint16 &hour, quint16 &min, quint16 &sec, quint16 &msec);
TDateTime Now();
TDateTime Date();
TDateTime Time();
// The program's clock: what the program takes for "now" (the SQL functions Date(), Now() and Time() among its
// readers). The system clock unless a source is set; the data services set theirs, which a test may pin. A null
// source puts the system clock back.
void SetProgramClock(std::function<TDateTime()> Source);
TDateTime ProgramNow();
// 1 = Sunday ... 7 = Saturday.
int DayOfWeek(TDateTime date);
// Day of month is clipped to the target month's length; the time of day is kept.
TDateTime IncMonth(TDateTime date, int months = 1);
int YearOf(TDateTime date);
int MonthOf(TDateTime date);
int DayOf(TDateTime date);
TDateTime DateOf(TDateTime dateTime);
TDateTime TimeOf(TDateTime dateTime);

// Letters: c d dd ddd dddd ddddd dddddd m mm mmm mmmm (minutes when right after h/hh) yy yyyy h hh
// n nn s ss z zzz t tt am/pm a/p ampm, "/" date separator, ":" time separator, "text" 'text'.
QString FormatDateTime(const QString &format, TDateTime dateTime);
QString FormatDateTime(const QString &format, TDateTime dateTime, const TFormatSettings &fs);
// FormatDateTime for a format a user typed: a quoted text left open raises EConvertError instead of printing the
// rest of the format literally.
QString FormatDateTimeChecked(const QString &format, TDateTime dateTime);
QString DateToStr(TDateTime date);
QString DateToStr(TDateTime date, const TFormatSettings &fs);
QString TimeToStr(TDateTime time);
QString TimeToStr(TDateTime time, const TFormatSettings &fs);
QString DateTimeToStr(TDateTime dateTime);
QString DateTimeToStr(TDateTime dateTime, const TFormatSettings &fs);
// Parts in the order of ShortDateFormat, separated by DateSeparator; a missing year is the current one;
// two-digit years follow TwoDigitYearCenturyWindow. "'x' is not a valid date".
TDateTime StrToDate(const QString &s);
TDateTime StrToDate(const QString &s, const TFormatSettings &fs);
TDateTime StrToDateDef(const QString &s, TDateTime def);
bool TryStrToDate(const QString &s, TDateTime &date);
bool TryStrToDate(const QString &s, TDateTime &date, const TFormatSettings &fs);
// h[:n[:s[.z]]] with optional AM/PM. "'x' is not a valid time".
TDateTime StrToTime(const QString &s);
TDateTime StrToTime(const QString &s, const TFormatSettings &fs);
bool TryStrToTime(const QString &s, TDateTime &time);
bool TryStrToTime(const QString &s, TDateTime &time, const TFormatSettings &fs);
// A date, a time, or a date followed by a time. "'x' is not a valid date and time".
TDateTime StrToDateTime(const QString &s);
TDateTime StrToDateTime(const QString &s, const TFormatSettings &fs);
TDateTime StrToDateTimeDef(const QString &s, TDateTime def);
bool TryStrToDateTime(const QString &s, TDateTime &dateTime);
bool TryStrToDateTime(const QString &s, TDateTime &dateTime, const TFormatSettings &fs);

// Conversions at the edges of the GUI; an invalid QDate/QDateTime gives 0.
QDateTime DateTimeToQDateTime(TDateTime dateTime);
TDateTime QDateTimeToDateTime(const QDateTime &dateTime);
QDate DateTimeToQDate(TDateTime date);
TDateTime QDateToDateTime(const QDate &date);

// ---- Strings
// Trims characters <= ' '.
QString Trim(const QString &s);
QString TrimLeft(const QString &s);
QString TrimRight(const QString &s);
// ASCII letters only.
QString UpperCase(const QString &s);
QString LowerCase(const QString &s);
// All letters.
QString AnsiUpperCase(const QString &s);
QString AnsiLowerCase(const QString &s);
// <0, 0, >0. CompareText/SameText fold ASCII case only; the Ansi forms fold every letter.
int CompareStr(const QString &a, const QString &b);
int CompareText(const QString &a, const QString &b);
int AnsiCompareStr(const QString &a, const QString &b);
int AnsiCompareText(const QString &a, const QString &b);
bool SameText(const QString &a, const QString &b);
bool AnsiSameText(const QString &a, const QString &b);
// 'it''s'
QString QuotedStr(const QString &s);
QString AnsiQuotedStr(const QString &s, QChar quote);
// Removes the quotes and undoubles inner ones; text not starting with the quote is returned unchanged.
QString AnsiDequotedStr(const QString &s, QChar quote);
QString StringReplace(const QString &s, const QString &oldPattern, const QString &newPattern, TReplaceFlags flags);
// 1-based position of sub in s, 0 when absent.
int Pos(const QString &sub, const QString &s);
// 1-based substring, clipped to the string.
QString Copy(const QString &s, int index, int count);
// The first count characters of s, counted as a text column counts them: whole characters (code points), so a
// character outside the basic plane is never split. Every cut of a text to a column's size is this one.
QString LeftChars(const QString &s, int count);

// ---- File names and files (paths use '/')
QString IncludeTrailingPathDelimiter(const QString &path);
QString ExcludeTrailingPathDelimiter(const QString &path);
// Up to and including the last '/'.
QString ExtractFilePath(const QString &fileName);
// Up to the last '/', without it (except for the root).
QString ExtractFileDir(const QString &fileName);
QString ExtractFileName(const QString &fileName);
// From the last '.' of the name, dot included; "" when none.
QString ExtractFileExt(const QString &fileName);
// ext includes its dot; "" removes the extension.
QString ChangeFileExt(const QString &fileName, const QString &ext);
QString ExpandFileName(const QString &fileName);
bool FileExists(const QString &fileName);
bool DirectoryExists(const QString &dir);
bool ForceDirectories(const QString &dir);
bool CreateDir(const QString &dir);
bool RemoveDir(const QString &dir);
bool DeleteFile(const QString &fileName);
bool RenameFile(const QString &oldName, const QString &newName);
QString GetCurrentDir();
// Last modification time, or -1 when the file does not exist.
TDateTime FileDateTime(const QString &fileName);
qint64 FileSize(const QString &fileName);

} // namespace SysUtils
