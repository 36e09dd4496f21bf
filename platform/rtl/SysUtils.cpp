/*
 * Converts between text, integers and booleans, edits and compares strings, and handles file names
 * and files, with 1-based string positions and "/" in paths. The conversions are layered: a Try
 * function reports failure by its result, and the forms that throw EConvertError or return a
 * default are wrappers around it. Two kinds of case handling run side by side, one limited to the
 * letters A to Z and one using Qt's Unicode rules, and they differ for accented letters. The
 * format settings are one shared, changeable object.
 */
#include "platform/rtl/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>

// The UTF-8 copy is kept because what() hands out a pointer into it. SetMessage must renew both
// members, and a pointer taken before that call must not be used after it.
Exception::Exception(const QString &message) : m_message(message), m_utf8(message.toUtf8()) {}

Exception::~Exception() = default;

void Exception::SetMessage(const QString &message)
{
    m_message = message;
    m_utf8 = message.toUtf8();
}

const char *Exception::what() const noexcept
{
    return m_utf8.constData();
}

void Abort()
{
    throw EAbort();
}

TFormatSettings TFormatSettings::Australian()
{
    TFormatSettings fs;
    fs.ShortDateFormat = QStringLiteral("d/MM/yyyy");
    fs.LongDateFormat = QStringLiteral("dddd, d MMMM yyyy");
    fs.DateSeparator = QLatin1Char('/');
    fs.TimeSeparator = QLatin1Char(':');
    fs.ShortTimeFormat = QStringLiteral("h:nn AMPM");
    fs.LongTimeFormat = QStringLiteral("h:nn:ss AMPM");
    fs.TimeAMString = QStringLiteral("AM");
    fs.TimePMString = QStringLiteral("PM");
    fs.DecimalSeparator = QLatin1Char('.');
    fs.ThousandSeparator = QLatin1Char(',');
    fs.ListSeparator = QLatin1Char(',');
    fs.CurrencyString = QStringLiteral("$");
    fs.CurrencyFormat = 0;
    fs.NegCurrFormat = 1;
    fs.CurrencyDecimals = 2;
    fs.ShortMonthNames = {QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"), QStringLiteral("Apr"),
                          QStringLiteral("May"), QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Aug"),
                          QStringLiteral("Sep"), QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};
    fs.LongMonthNames = {QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
                         QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
                         QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
                         QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
    fs.ShortDayNames = {QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"),
                        QStringLiteral("Thu"), QStringLiteral("Fri"), QStringLiteral("Sat")};
    fs.LongDayNames = {QStringLiteral("Sunday"),    QStringLiteral("Monday"),   QStringLiteral("Tuesday"),
                       QStringLiteral("Wednesday"), QStringLiteral("Thursday"), QStringLiteral("Friday"),
                       QStringLiteral("Saturday")};
    fs.TwoDigitYearCenturyWindow = 50;
    return fs;
}

namespace SysUtils {

// Callers get a reference to the one object, so a change made through it shows everywhere until it
// is put back.
TFormatSettings &FormatSettings()
{
    // The program is Australian: its own settings, not the machine's locale, are the starting point.
    static TFormatSettings settings = TFormatSettings::Australian();
    return settings;
}

// ---------------------------------------------------------------------------------------------------------
// Integers

namespace {

// Takes an optional sign, then decimal digits, or hexadecimal ones after "$" or "0x". Blanks
// around the text are dropped, blanks inside it fail, and value is set only on success.
bool ParseInt64(const QString &text, qint64 &value)
{
    const QString s = Trim(text);
    int i = 0;
    const int n = s.size();
    bool negative = false;
    if (i < n && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) {
        negative = s[i] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < n && s[i] == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && s[i] == QLatin1Char('0') &&
               (s[i + 1] == QLatin1Char('x') || s[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    // Catches empty text, a lone sign and a bare prefix such as "$".
    if (i >= n)
        return false;
    quint64 acc = 0;
    // The negative limit is one larger so that -9223372036854775808 parses; hexadecimal without a
    // minus sign may fill all 64 bits.
    const quint64 limit =
        negative ? quint64(std::numeric_limits<qint64>::max()) + 1
                 : (base == 16 ? std::numeric_limits<quint64>::max() : quint64(std::numeric_limits<qint64>::max()));
    for (; i < n; ++i) {
        // The test for < 128 keeps out the digits of other scripts, which isDigit accepts.
        const int d = s[i].isDigit() && s[i].unicode() < 128 ? s[i].unicode() - '0'
                      : base == 16 && s[i].toLower().unicode() >= 'a' && s[i].toLower().unicode() <= 'f'
                          ? s[i].toLower().unicode() - 'a' + 10
                          : -1;
        if (d < 0 || d >= base)
            return false;
        // Tested before multiplying, since the product could wrap. With the limit
        // 9223372036854775807 and d = 8, (limit - 8) / 10 is 922337203685477579, so an acc of
        // 922337203685477580 is refused.
        if (acc > (limit - quint64(d)) / quint64(base))
            return false;
        acc = acc * quint64(base) + quint64(d);
    }
    // Hexadecimal wraps into the sign bit, as a 64-bit pattern.
    value = negative ? qint64(0 - acc) : qint64(acc);
    return true;
}

} // namespace

bool TryStrToInt64(const QString &s, qint64 &value)
{
    return ParseInt64(s, value);
}

bool TryStrToInt(const QString &s, int &value)
{
    qint64 v = 0;
    if (!ParseInt64(s, v))
        return false;
    const QString t = Trim(s);
    // Parsing has succeeded, so a "$" or "x" can only be the prefix.
    const bool hex = t.contains(QLatin1Char('$')) || t.contains(QLatin1Char('x')) || t.contains(QLatin1Char('X'));
    if (hex && v >= 0 && v <= qint64(std::numeric_limits<quint32>::max()))
        v = qint32(quint32(v)); // $FFFFFFFF is -1, as a 32-bit pattern
    // "$80000000" has become -2147483648 by now and passes, while the decimal 2147483648 is
    // refused.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    value = int(v);
    return true;
}

namespace {
template <typename T> T IntegerOrThrow(const QString &s, bool (*tryParse)(const QString &, T &))
{
    T v = 0;
    if (!tryParse(s, v))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(s));
    return v;
}
} // namespace

int StrToInt(const QString &s)
{
    return IntegerOrThrow<int>(s, TryStrToInt);
}

int StrToIntDef(const QString &s, int def)
{
    int v = 0;
    return TryStrToInt(s, v) ? v : def;
}

qint64 StrToInt64(const QString &s)
{
    return IntegerOrThrow<qint64>(s, TryStrToInt64);
}

qint64 StrToInt64Def(const QString &s, qint64 def)
{
    qint64 v = 0;
    return TryStrToInt64(s, v) ? v : def;
}

QString IntToStr(qint64 value)
{
    return QString::number(value);
}

QString IntToHex(qint64 value, int digits)
{
    // A negative value comes out as 16 two's complement digits; with digits up to 8 the leading
    // "FFFFFFFF" is dropped, so -1 gives "FFFFFFFF". digits is a minimum width and does not cut:
    // 255 with digits 1 is "FF".
    QString s = QString::number(quint64(value), 16).toUpper();
    if (value < 0 && digits <= 8 && s.size() == 16 && s.startsWith(QLatin1String("FFFFFFFF")))
        s = s.mid(8);
    return s.rightJustified(digits, QLatin1Char('0'));
}

QString BoolToStr(bool value, bool useBoolStrs)
{
    if (useBoolStrs)
        return value ? QStringLiteral("True") : QStringLiteral("False");
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

bool TryStrToBool(const QString &s, bool &value)
{
    const QString t = Trim(s);
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        value = true;
        return true;
    }
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        value = false;
        return true;
    }
    // Neither word matched, so a number decides: 0 is false and other values are true.
    double d = 0;
    if (TryStrToFloat(t, d)) {
        value = d != 0;
        return true;
    }
    return false;
}

bool StrToBool(const QString &s)
{
    bool v = false;
    if (!TryStrToBool(s, v))
        throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(s));
    return v;
}

bool StrToBoolDef(const QString &s, bool def)
{
    bool v = false;
    return TryStrToBool(s, v) ? v : def;
}

// ---------------------------------------------------------------------------------------------------------
// Strings

QString Trim(const QString &s)
{
    // Everything up to the space character goes, tabs and line ends included, but not a no-break
    // space, which QString::trimmed would also take. In a text of blanks alone b meets e and the
    // result is empty.
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s[b].unicode() <= ' ')
        ++b;
    while (e > b && s[e - 1].unicode() <= ' ')
        --e;
    return s.mid(b, e - b);
}

QString TrimLeft(const QString &s)
{
    qsizetype b = 0;
    while (b < s.size() && s[b].unicode() <= ' ')
        ++b;
    return s.mid(b);
}

QString TrimRight(const QString &s)
{
    qsizetype e = s.size();
    while (e > 0 && s[e - 1].unicode() <= ' ')
        --e;
    return s.left(e);
}

// Only a to z change, so "é" stays as it is and the length is kept.
QString UpperCase(const QString &s)
{
    QString r = s;
    for (QChar &c : r)
        if (c.unicode() >= 'a' && c.unicode() <= 'z')
            c = QChar(c.unicode() - 32);
    return r;
}

QString LowerCase(const QString &s)
{
    QString r = s;
    for (QChar &c : r)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() + 32);
    return r;
}

QString AnsiUpperCase(const QString &s)
{
    // The Unicode mapping can change the length: "ß" becomes "SS".
    return s.toUpper();
}

QString AnsiLowerCase(const QString &s)
{
    return s.toLower();
}

int CompareStr(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseSensitive);
}

int CompareText(const QString &a, const QString &b)
{
    // Folding to upper case decides where the signs between "Z" and "a" sort: "_" (95) comes after
    // "A" (65), though it would come before "a" (97).
    return UpperCase(a).compare(UpperCase(b), Qt::CaseSensitive);
}

int AnsiCompareText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive);
}

int AnsiCompareStr(const QString &a, const QString &b)
{
    // Dictionary order: letters compare without case first; among equal spellings lower case comes first.
    const int ci = a.compare(b, Qt::CaseInsensitive);
    if (ci != 0)
        return ci;
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return a[i].isLower() ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

bool SameText(const QString &a, const QString &b)
{
    return CompareText(a, b) == 0;
}

bool AnsiSameText(const QString &a, const QString &b)
{
    return AnsiCompareText(a, b) == 0;
}

QString QuotedStr(const QString &s)
{
    return AnsiQuotedStr(s, QLatin1Char('\''));
}

QString AnsiQuotedStr(const QString &s, QChar quote)
{
    QString r;
    r.reserve(s.size() + 2);
    r += quote;
    // Quotes inside the text are doubled, so "it's" in single quotes becomes 'it''s' and
    // AnsiDequotedStr can find the real end.
    for (QChar c : s) {
        r += c;
        if (c == quote)
            r += quote;
    }
    r += quote;
    return r;
}

QString AnsiDequotedStr(const QString &s, QChar quote)
{
    if (s.isEmpty() || s[0] != quote)
        return s;
    QString r;
    qsizetype i = 1;
    for (; i < s.size(); ++i) {
        if (s[i] == quote) {
            // A doubled quote stands for one; a single one ends the text, and what follows is
            // dropped: 'ab'cd gives ab.
            if (i + 1 < s.size() && s[i + 1] == quote) {
                r += quote;
                ++i;
            } else {
                return r;
            }
        } else {
            r += s[i];
        }
    }
    // No closing quote: nothing to take off.
    return s;
}

QString StringReplace(const QString &s, const QString &oldPattern, const QString &newPattern, TReplaceFlags flags)
{
    // An empty pattern is found at index 0, so without this return a single replacement would put
    // newPattern in front of s.
    if (oldPattern.isEmpty())
        return s;
    const Qt::CaseSensitivity cs = (flags & rfIgnoreCase) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (flags & rfReplaceAll) {
        QString r = s;
        return r.replace(oldPattern, newPattern, cs);
    }
    const qsizetype p = s.indexOf(oldPattern, 0, cs);
    if (p < 0)
        return s;
    return s.left(p) + newPattern + s.mid(p + oldPattern.size());
}

int Pos(const QString &sub, const QString &s)
{
    // indexOf finds an empty text at index 0, which would come out as position 1.
    if (sub.isEmpty())
        return 0;
    return int(s.indexOf(sub)) + 1;
}

QString Copy(const QString &s, int index, int count)
{
    // Raising index leaves count alone: Copy("abc", 0, 2) gives "ab".
    if (index < 1)
        index = 1;
    if (count <= 0 || index > s.size())
        return QString();
    return s.mid(index - 1, count);
}

QString LeftChars(const QString &s, int count)
{
    if (count <= 0)
        return QString();
    // Every character takes at least one code unit: a text no longer than that many units fits whole.
    if (s.size() <= count)
        return s;
    // Counts characters, not code units: a surrogate pair moves i by 2 and a lone surrogate by 1,
    // so the cut does not split a pair. An emoji of two units followed by "ab", with count 2, is
    // cut after unit 3.
    qsizetype i = 0;
    for (int n = 0; n < count && i < s.size(); ++n)
        i += s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate() ? 2 : 1;
    return i >= s.size() ? s : s.left(i);
}

// ---------------------------------------------------------------------------------------------------------
// File names and files

QString IncludeTrailingPathDelimiter(const QString &path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

QString ExcludeTrailingPathDelimiter(const QString &path)
{
    QString r = path;
    // The size test keeps the root "/" as it is.
    if (r.size() > 1 && r.endsWith(QLatin1Char('/')))
        r.chop(1);
    return r;
}

QString ExtractFilePath(const QString &fileName)
{
    // Without a slash lastIndexOf gives -1 and left(0) is empty; otherwise the slash stays, so
    // "/a/b.txt" gives "/a/".
    return fileName.left(fileName.lastIndexOf(QLatin1Char('/')) + 1);
}

QString ExtractFileDir(const QString &fileName)
{
    const qsizetype p = fileName.lastIndexOf(QLatin1Char('/'));
    if (p < 0)
        return QString();
    // For "/b.txt" left(0) would lose the root, so "/" is returned instead.
    return p == 0 ? QStringLiteral("/") : fileName.left(p);
}

QString ExtractFileName(const QString &fileName)
{
    return fileName.mid(fileName.lastIndexOf(QLatin1Char('/')) + 1);
}

QString ExtractFileExt(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // A dot before the last slash belongs to a directory: "/a.d/b" has no extension.
    if (dot < 0 || dot < fileName.lastIndexOf(QLatin1Char('/')))
        return QString();
    return fileName.mid(dot);
}

QString ChangeFileExt(const QString &fileName, const QString &ext)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot < fileName.lastIndexOf(QLatin1Char('/')))
        return fileName + ext;
    // ext has to bring its own dot: "a.txt" with ".bak" gives "a.bak".
    return fileName.left(dot) + ext;
}

QString ExpandFileName(const QString &fileName)
{
    // cleanPath resolves "." and ".." in the text alone, so the file need not exist and symbolic
    // links are not followed.
    return QDir::cleanPath(QDir::current().absoluteFilePath(fileName));
}

bool FileExists(const QString &fileName)
{
    const QFileInfo fi(fileName);
    // QFileInfo follows symbolic links, so a link whose target is gone counts as missing.
    return fi.exists() && !fi.isDir();
}

bool DirectoryExists(const QString &dir)
{
    return !dir.isEmpty() && QFileInfo(dir).isDir();
}

bool ForceDirectories(const QString &dir)
{
    if (dir.isEmpty())
        return false;
    // mkpath also makes missing parents and succeeds when the directory is already there; the
    // mkdir in CreateDir does neither.
    return QDir().mkpath(dir);
}

bool CreateDir(const QString &dir)
{
    return !dir.isEmpty() && QDir().mkdir(dir);
}

bool RemoveDir(const QString &dir)
{
    return !dir.isEmpty() && QDir().rmdir(dir);
}

bool DeleteFile(const QString &fileName)
{
    // The check makes the result false for a directory as well as for a missing file.
    return FileExists(fileName) && QFile::remove(fileName);
}

bool RenameFile(const QString &oldName, const QString &newName)
{
    // Like the platform call: never replaces an existing file.
    return QFile::rename(oldName, newName);
}

QString GetCurrentDir()
{
    return QDir::currentPath();
}

TDateTime FileDateTime(const QString &fileName)
{
    const QFileInfo fi(fileName);
    // A missing file gives -1, which a caller must test for before using the result as a date.
    if (!fi.exists())
        return -1;
    return QDateTimeToDateTime(fi.lastModified());
}

qint64 FileSize(const QString &fileName)
{
    const QFileInfo fi(fileName);
    // -1 sets a missing file apart from an empty one, which gives 0.
    return fi.exists() ? fi.size() : -1;
}

} // namespace SysUtils
