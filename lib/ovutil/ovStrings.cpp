/*
 * Searches, cuts, pads and converts QString values, mostly by building a new string and leaving
 * the argument alone. Positions that go to and come from FastPos are 1-based while QString's own
 * calls count from 0, hence the recurring minus one. WordReplace takes its matches from
 * GetWordMatchPos, whereas SearchAndReplace runs its own loop with a different idea of a word
 * boundary. MakeValidDate stands apart: it edits the shared format settings.
 */
#include "lib/ovutil/ovStrings.h"

#include "platform/rtl/SysUtils.h"

namespace {

bool IsAsciiLetterOrDigit(QChar c)
{
    return ovStrings::isDigit(c) || ovStrings::isUpper(c) || ovStrings::isLower(c);
}

bool IsWordChar(QChar c)
{
    return IsAsciiLetterOrDigit(c) || c == QLatin1Char('_');
}

// Whether text[pos - 1] (1-based) exists and passes the test.
template <typename Test> bool CharAt(const QString &text, int pos, Test test)
{
    // The range test comes first, so callers may pass 0 or size + 1 for a neighbour beyond either
    // end.
    return pos >= 1 && pos <= text.size() && test(text[pos - 1]);
}

// Replaces the first run of letter in format by replacement when the run's length passes the test.
void ReplaceRun(QString &format, QChar letter, bool (*shouldReplace)(int), const QString &replacement)
{
    // Only the first run counts: in D/MMM/YY the M run starts at index 2 and end stops at 5, so
    // the test receives 3.
    const int start = int(format.indexOf(letter));
    if (start < 0)
        return;
    int end = start;
    while (end < format.size() && format[end] == letter)
        ++end;
    if (shouldReplace(end - start))
        format.replace(start, end - start, replacement);
}

} // namespace

namespace ovStrings {

QString IntToHexStr(int value)
{
    return QString::number(quint32(value), 16).toUpper();
}

int HexStrToInt(const QString &text)
{
    return SysUtils::StrToInt(QLatin1Char('$') + text);
}

QString IntToBinaryStr(int value)
{
    return QString::number(quint32(value), 2);
}

QString StripChars(const QString &text, const QString &chars)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text)
        if (!chars.contains(c))
            result += c;
    return result;
}

QString ValidateFileName(const QString &text)
{
    return StripChars(text, QStringLiteral(".*?\\|<>/\""));
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isUpper(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

bool isLower(QChar c)
{
    return c >= QLatin1Char('a') && c <= QLatin1Char('z');
}

QChar toUpper(QChar c)
{
    // Meaningful for letters only: a (0x61) becomes A (0x41), but the digit 1 (0x31) becomes the
    // control character 0x11.
    return QChar(char16_t(c.unicode() & ~0x20));
}

QChar toLower(QChar c)
{
    return QChar(char16_t(c.unicode() | 0x20));
}

QString PadStr(const QString &text, int length, QChar fill, int mode)
{
    const int missing = length - int(text.size());
    // A text that is already long enough, a control character as fill or an unknown mode gives the
    // text back unchanged; it is never shortened.
    if (length <= 0 || fill < QLatin1Char(' ') || missing <= 0 || mode < 0 || mode > 2)
        return text;
    switch (mode) {
    case 0:
        return FillString(missing, fill) + text;
    case 1:
        return text + FillString(missing, fill);
    default:
        return FillString(missing / 2, fill) + text + FillString(missing - missing / 2, fill);
    }
}

QString ReverseString(const QString &text)
{
    QString result = text;
    std::reverse(result.begin(), result.end());
    return result;
}

int GetWordMatchPos(const QString &word, const QString &text, int start, bool caseSensitive)
{
    if (word.isEmpty())
        return -1;
    int from = std::max(start, 1);
    for (;;) {
        const int hit = caseSensitive ? FastPos(text, word, from) : FastPosNoCase(text, word, from);
        if (hit <= 0)
            return -1;
        if (!CharAt(text, hit - 1, IsWordChar) && !CharAt(text, hit + int(word.size()), IsWordChar))
            return hit;
        // A rejected hit is skipped whole. For "ab" in "abc ab" the hit at 1 fails because c
        // follows, the search resumes at 3, and the hit at 5 is returned.
        from = hit + int(word.size());
    }
}

QString FillString(int count, QChar c)
{
    return count > 0 ? QString(count, c) : QString();
}

QString SearchAndReplace(const QString &text, const QString &find, const QString &replace, bool wholeWord)
{
    if (find.isEmpty())
        return text;
    QString result = text;
    int from = 1;
    for (;;) {
        const int hit = FastPos(result, find, from);
        if (hit <= 0)
            return result;
        // Unlike in GetWordMatchPos, an underscore is a boundary here, so "a" is replaced in
        // "a_b".
        if (wholeWord && (CharAt(result, hit - 1, IsAsciiLetterOrDigit) ||
                          CharAt(result, hit + int(find.size()), IsAsciiLetterOrDigit))) {
            from = hit + 1;
            continue;
        }
        result.replace(hit - 1, find.size(), replace);
        // Resuming behind the inserted text keeps the loop finite when the replacement itself
        // contains the searched text.
        from = hit + int(replace.size());
    }
}

QString WordReplace(const QString &text, const QString &word, const QString &replace, bool caseSensitive)
{
    QString result;
    QString rest = text;
    for (;;) {
        // An empty word gives -1 at once, so the text comes back unchanged.
        const int hit = GetWordMatchPos(word, rest, 1, caseSensitive);
        if (hit < 1)
            break;
        result += rest.left(hit - 1) + replace;
        // The cut drops the left neighbour of what remains. That is harmless for a word starting
        // with a word character, since the match was accepted only because no word character
        // follows it.
        rest = rest.mid(hit - 1 + word.size());
    }
    return result + rest;
}

QString Mid(const QString &text, int start)
{
    return SysUtils::Copy(text, start, int(text.size()));
}

QString Left(const QString &text, int count)
{
    // QString::left returns the whole string for a negative count, so that case is caught first.
    return count < 0 ? QString() : text.left(count);
}

QString Right(const QString &text, int count)
{
    return count < 0 ? QString() : text.right(count);
}

QString WordAt(const QString &text, int pos, bool brackets)
{
    QString result;
    // The character at pos belongs to this forward loop, the ones before it to the backward loop.
    // In "foo bar" position 4 is the blank, so only the backward loop collects and the result is
    // "foo".
    for (int i = pos; i >= 1 && i <= text.size(); ++i) {
        const QChar c = text[i - 1];
        if (!IsWordChar(c) && !(brackets && c == QLatin1Char(']')))
            break;
        result += c;
    }
    for (int i = pos - 1; i >= 1 && i <= text.size(); --i) {
        const QChar c = text[i - 1];
        if (!IsWordChar(c) && !(brackets && c == QLatin1Char('[')))
            break;
        result.prepend(c);
    }
    return result;
}

void ParseStringAttributes(const QString &text, TStringList &list)
{
    list.Clear();
    QString name;
    QString value;
    bool quoted = false;
    for (const QChar c : text) {
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // A pair is stored only at its closing quote, so an unfinished value is dropped.
                // The input id="7" size=" 5 " gives id=7 and size=5.
                list.Add(SysUtils::Trim(name) + QLatin1Char('=') + SysUtils::Trim(value));
                name.clear();
                value.clear();
                quoted = false;
            } else {
                value += c;
            }
        } else if (c == QLatin1Char(' ')) {
            name.clear();
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char('=')) {
            if (name.isEmpty())
                throw Exception(QStringLiteral("No attribute name"));
        } else {
            name += c;
        }
    }
}

void MakeValidDate()
{
    TFormatSettings &settings = SysUtils::FormatSettings();
    // Capitals come first because ReplaceRun looks for capital Y and M.
    QString format = settings.ShortDateFormat.toUpper();
    settings.DateSeparator = QLatin1Char('/');
    format.replace(QLatin1Char('-'), QLatin1Char('/'));
    settings.CurrencyString = SysUtils::Trim(settings.CurrencyString);
    ReplaceRun(
        format, QLatin1Char('Y'), [](int run) { return run < 4; }, QStringLiteral("YYYY"));
    ReplaceRun(
        format, QLatin1Char('M'), [](int run) { return run > 2; }, QStringLiteral("M"));
    settings.ShortDateFormat = format;
}

} // namespace ovStrings
