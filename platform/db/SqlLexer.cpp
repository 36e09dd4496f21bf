/*
 * Cuts SQL text into tokens in one left-to-right pass, and reads the date literals and writes the
 * numbers of the same dialect. Tokenize tries one token form after another at the current
 * position, so the order of its tests decides how shared characters such as '#', '.' and '-' are
 * read. A '#...#' literal goes through ParseDateLiteral and NumberText, so later stages see a day
 * number as text. Malformed input leaves through Fail as EDatabaseError; otherwise the list ends
 * with an End token.
 */
#include "platform/db/SqlLexer.h"

#include <QHash>
#include <QRegularExpression>
#include <cmath>

#include "platform/rtl/SysUtils.h"

bool TSqlToken::IsWord(const char *word) const
{
    // The parser asks each name about many keywords: most differ in length or first letter, told without folding.
    if (Kind != TSqlTokenKind::Name)
        return false;
    const qsizetype n = qsizetype(qstrlen(word));
    // Different lengths settle the answer at once; an empty word matches just an empty name.
    if (Text.size() != n || n == 0)
        return Kind == TSqlTokenKind::Name && n == 0 && Text.isEmpty();
    const char16_t first = Text.front().unicode();
    const char16_t w = char16_t(uchar(word[0]));
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; };
    // The quick rejection applies to two ASCII characters alone. A first letter beyond ASCII may
    // still fold to an ASCII one, so it goes on to the full comparison.
    if (first < 0x80 && w < 0x80 && lower(first) != lower(w))
        return false;
    return Text.compare(QLatin1String(word, n), Qt::CaseInsensitive) == 0;
}

namespace SqlLexer {

namespace {

bool IsNameStart(QChar c)
{
    // '#' and '@' count as name characters so that a server temporary table or variable becomes
    // one Name token, which the parser can then refuse by its first character.
    return c.isLetter() || c == u'_' || c == u'$' || c == u'#' || c == u'@';
}
bool IsNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#' || c == u'@';
}

[[noreturn]] void Fail(const QString &what, int pos, const QString &sql)
{
    // Positions are counted from 0 in the tokens and shown from 1 in messages.
    throw EDatabaseError(QStringLiteral("%1 at position %2 in SQL statement: %3").arg(what).arg(pos + 1).arg(sql));
}

bool ParseTime(const QString &text, double &fraction)
{
    static const QRegularExpression re(
        QStringLiteral("^(\\d{1,2})(?:[:.](\\d{1,2}))?(?:[:.](\\d{1,2}))?\\s*(am|pm|a|p)?$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    int h = m.captured(1).toInt();
    const int n = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    const int s = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    const QString ampm = m.captured(4).toLower();
    // A bare number with neither minutes nor am/pm is not a time.
    if (m.captured(2).isEmpty() && ampm.isEmpty())
        return false;
    // 12 am becomes hour 0, 12 pm stays 12 and 3 pm becomes 15. With am or pm an hour outside 1 to
    // 12 is refused, so 13 pm is no time.
    if (!ampm.isEmpty()) {
        if (h < 1 || h > 12)
            return false;
        if (ampm.startsWith(u'a')) {
            if (h == 12)
                h = 0;
        } else if (h != 12) {
            h += 12;
        }
    }
    if (h > 23 || n > 59 || s > 59)
        return false;
    fraction = SysUtils::EncodeTime(h, n, s, 0);
    return true;
}

} // namespace

bool ParseDateLiteral(const QString &inside, double &dayNumber)
{
    const QString text = inside.trimmed();
    static const QRegularExpression dateRe(QStringLiteral("^(\\d{1,2})[/-](\\d{1,2})[/-](\\d{2,4})(?:\\s+(.*))?$"));
    static const QRegularExpression isoRe(QStringLiteral("^(\\d{4})[/-](\\d{1,2})[/-](\\d{1,2})(?:\\s+(.*))?$"));
    auto m = dateRe.match(text);
    int month = 0, day = 0, year = 0;
    if (m.hasMatch()) {
        month = m.captured(1).toInt();
        day = m.captured(2).toInt();
        year = m.captured(3).toInt();
        // Two-digit years split at 30: 29 gives 2029 and 30 gives 1930. The test is on the digits
        // written, so 0029 stays the year 29.
        if (m.captured(3).size() == 2)
            year += year < 30 ? 2000 : 1900;
    } else {
        m = isoRe.match(text);
        // Text in neither date form may still be a time alone, such as 10:30; the result is then
        // just the fraction of a day.
        if (!m.hasMatch())
            return ParseTime(text, dayNumber);
        year = m.captured(1).toInt();
        month = m.captured(2).toInt();
        day = m.captured(3).toInt();
    }
    // The month is tested first, so DaysInMonth is asked about months 1 to 12 alone. On failure
    // dayNumber keeps the caller's value.
    if (month < 1 || month > 12 || day < 1 || day > SysUtils::DaysInMonth(year, month))
        return false;
    double time = 0;
    if (!m.captured(4).isEmpty() && !ParseTime(m.captured(4), time))
        return false;
    dayNumber = SysUtils::EncodeDate(year, month, day) + time;
    return true;
}

QString NumberText(double value)
{
    // A whole value keeps a decimal point, 45000 gives 45000.0, so SQLite reads a real and not an
    // integer. The bound keeps the cast to qint64 in range. Other values get 17 significant
    // digits, enough to restore the same double.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value)) + QStringLiteral(".0");
    return QString::number(value, 'g', 17);
}

TSqlLexResult Tokenize(const QString &sql)
{
    TSqlLexResult result;
    const int n = sql.size();
    int i = 0;
    auto add = [&](TSqlTokenKind kind, int start, int end, const QString &value) {
        TSqlToken t;
        t.Kind = kind;
        t.Text = sql.mid(start, end - start);
        t.Value = value;
        t.Pos = start;
        result.Tokens.append(std::move(t));
    };
    // A name or number is its own value: the two share one text.
    auto addWord = [&](TSqlTokenKind kind, int start, int end) {
        TSqlToken t;
        t.Kind = kind;
        t.Text = sql.mid(start, end - start);
        t.Value = t.Text;
        t.Pos = start;
        result.Tokens.append(std::move(t));
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        const int start = i;
        if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n' && sql[i] != u'\r')
                ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const int close = sql.indexOf(QLatin1String("*/"), i + 2);
            if (close < 0)
                Fail(QStringLiteral("Unterminated comment"), start, sql);
            if (sql.mid(i + 2, close - i - 2).trimmed().compare(QLatin1String("OV"), Qt::CaseInsensitive) == 0)
                result.ServerMarker = true;
            i = close + 2;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            QString value;
            ++i;
            for (;;) {
                if (i >= n)
                    Fail(QStringLiteral("Unterminated string"), start, sql);
                // A doubled quote stands for one, so 'it''s' gives it's. The other kind of quote
                // is ordinary text inside.
                if (sql[i] == c) {
                    if (i + 1 < n && sql[i + 1] == c) {
                        value += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += sql[i++];
            }
            add(TSqlTokenKind::String, start, i, value);
            continue;
        }
        if (c == u'[' || c == u'`') {
            const QChar close = c == u'[' ? u']' : u'`';
            const int end = sql.indexOf(close, i + 1);
            if (end < 0)
                Fail(QStringLiteral("Unterminated name"), start, sql);
            i = end + 1;
            add(TSqlTokenKind::QuotedName, start, i, sql.mid(start + 1, end - start - 1));
            continue;
        }
        if (c == u'#') {
            // Dates are tried before names because '#' may begin either: #1/31/2020# is a date,
            // #tmp a name. The test end > i + 1 covers a missing second '#', where end is -1, as
            // well as an empty pair.
            const int end = sql.indexOf(u'#', i + 1);
            double day = 0;
            if (end > i + 1 && ParseDateLiteral(sql.mid(i + 1, end - i - 1), day)) {
                i = end + 1;
                add(TSqlTokenKind::Date, start, i, NumberText(day));
                continue;
            }
            static const QRegularExpression dateLike(QStringLiteral("^[0-9/:. -]+(am|pm|a|p)?\\s*$"),
                                                     QRegularExpression::CaseInsensitiveOption);
            if (end > i + 1 && dateLike.match(sql.mid(i + 1, end - i - 1)).hasMatch())
                Fail(QStringLiteral("Invalid date or time literal %1").arg(sql.mid(i, end - i + 1)), start, sql);
            // Otherwise '#' begins a name (a server temporary table); the translator decides about it.
        }
        if (IsNameStart(c)) {
            ++i;
            while (i < n && IsNameChar(sql[i]))
                ++i;
            addWord(TSqlTokenKind::Name, start, i);
            continue;
        }
        if (c.isDigit() || (c == u'.' && i + 1 < n && sql[i + 1].isDigit())) {
            while (i < n && sql[i].isDigit())
                ++i;
            if (i < n && sql[i] == u'.') {
                ++i;
                while (i < n && sql[i].isDigit())
                    ++i;
            }
            if (i < n && (sql[i] == u'e' || sql[i] == u'E')) {
                // The exponent is taken only when a digit follows it, looked for through j first:
                // 1e5 is one number, while 1e gives the number 1 and the name e.
                int j = i + 1;
                if (j < n && (sql[j] == u'+' || sql[j] == u'-'))
                    ++j;
                if (j < n && sql[j].isDigit()) {
                    i = j;
                    while (i < n && sql[i].isDigit())
                        ++i;
                }
            }
            addWord(TSqlTokenKind::Number, start, i);
            continue;
        }
        // :name, or :1 as the engine's numbered parameters are written.
        if (c == u':' && i + 1 < n && (IsNameStart(sql[i + 1]) || sql[i + 1].isDigit())) {
            ++i;
            while (i < n && IsNameChar(sql[i]))
                ++i;
            add(TSqlTokenKind::Param, start, i, sql.mid(start + 1, i - start - 1));
            continue;
        }
        if (c == u'?') {
            ++i;
            add(TSqlTokenKind::Param, start, i, QString());
            continue;
        }
        static const QHash<QChar, TSqlTokenKind> punctuation = {{u'(', TSqlTokenKind::LParen},
                                                                {u')', TSqlTokenKind::RParen},
                                                                {u',', TSqlTokenKind::Comma},
                                                                {u'.', TSqlTokenKind::Dot},
                                                                {u';', TSqlTokenKind::Semicolon}};
        if (const auto it = punctuation.constFind(c); it != punctuation.constEnd()) {
            add(it.value(), start, ++i, QString());
            continue;
        }
        static const char *const twoChar[] = {"<>", "<=", ">=", "!=", "==", "||"};
        bool two = false;
        // Two-character operators come first; otherwise '<=' would be split into '<' and '='.
        for (const char *op : twoChar) {
            if (QStringView(sql).mid(i, 2) == QLatin1String(op)) {
                i += 2;
                two = true;
                break;
            }
        }
        if (!two) {
            if (!QStringLiteral("&+-*/\\^=<>%!|~").contains(c))
                Fail(QStringLiteral("Unexpected character '%1'").arg(c), start, sql);
            ++i;
        }
        add(TSqlTokenKind::Op, start, i, QString());
    }
    // The End token's position is the length of the text, so an error at the end points just
    // behind the last character.
    TSqlToken end;
    end.Pos = n;
    result.Tokens.append(end);
    return result;
}

} // namespace SqlLexer
