/*
 * Analyses and rewrites SQL as plain text, without a parser. SQLTextSpans divides a statement into
 * code, literals, names and comments, and SQLCodeMask turns that into a copy of the same length
 * with the non-code parts blotted out. The other functions search the mask and cut the original at
 * the positions found, so both must describe the same text: after a rewrite the mask has to be
 * built again. Spans count from 0, while the search functions count from 1, which is why many cuts
 * subtract one.
 */
#include "lib/ovdata/SQLMassage.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/FastStrings.h"

#include <QStringList>

using FastStrings::FastPos;
using FastStrings::FastPosNoCase;
using FastStrings::FastReplace;

namespace {

// The blanks belong to the search text, so a keyword next to a line break is not matched by these.
// NormaliseSQL turns line breaks in code into blanks.
const QString kUnion = QStringLiteral(" UNION ");
const QString kAs = QStringLiteral(" AS ");
const QString kFrom = QStringLiteral(" FROM ");

bool IsWordChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_';
}

// 1-based character access; a null character outside the text.
QChar At(const QString &text, int pos)
{
    // The null character is not a word character, so both ends of the text act as word boundaries
    // and the scanning loops stop there without checks of their own.
    return pos >= 1 && pos <= text.size() ? text.at(pos - 1) : QChar();
}

// These words end an expression in FindSQLExpression. DISTINCT is not among them, so it gets
// picked up with the expression and CleanExpression has to take it off.
bool IsExpressionKeyword(const QString &word)
{
    static const QStringList keywords = {
        QStringLiteral("SELECT"),     QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE"),
        QStringLiteral("ALTER"),      QStringLiteral("FROM"),   QStringLiteral("WHERE"),  QStringLiteral("GROUP"),
        QStringLiteral("ORDER"),      QStringLiteral("BY"),     QStringLiteral("AS"),     QStringLiteral("HAVING"),
        QStringLiteral("PARAMETERS"),
    };
    return keywords.contains(word, Qt::CaseInsensitive);
}

QString RemoveLeading(const QString &text, const QString &prefix)
{
    return text.startsWith(prefix, Qt::CaseInsensitive) ? text.mid(prefix.size()) : text;
}

QString CleanExpression(const QString &found)
{
    QString text = SysUtils::Trim(found);
    // The order matters, as each prefix is tried once: "SELECT DISTINCT a" loses SELECT, then
    // DISTINCT, and leaves "a".
    for (const char *lead : {"SELECT ", "UPDATE ", "DISTINCT "})
        text = RemoveLeading(text, QString::fromLatin1(lead));
    return text;
}

// The expression that ends (backwards) or starts (forwards) at Start: it runs to a comma outside literals,
// parentheses and brackets, or to a blank next to an SQL keyword.
QString FindSQLExpression(const QString &sql, int start, TSQLExpressionSearchDir dir)
{
    const bool back = dir == TSQLExpressionSearchDir::seBackward;
    const int step = back ? -1 : 1;
    const QString code = SQLMassage::SQLCodeMask(sql);
    int parens = 0;
    int brackets = 0;
    for (int i = start; i >= 1 && i <= code.size(); i += step) {
        const QChar c = At(code, i);
        if (c == QLatin1Char('(') || c == QLatin1Char(')')) {
            // Nesting is counted in the direction of travel. Going backwards over "f(a, b)", the
            // ")" raises the count to 1, so the comma inside is passed over, and the "(" brings it
            // back to 0.
            parens += (c == QLatin1Char(back ? ')' : '(')) ? 1 : -1;
        } else if (c == QLatin1Char('[') || c == QLatin1Char(']')) {
            brackets += (c == QLatin1Char(back ? ']' : '[')) ? 1 : -1;
        } else if (c == QLatin1Char(',') && parens == 0 && brackets == 0) {
            // Both cuts leave out the stopping character at i and include the one at start when
            // going backwards. In "SELECT a, b AS c" with start 11, the comma at 9 gives positions
            // 10 to 11, trimmed to "b".
            return CleanExpression(back ? sql.mid(i, start - i) : sql.mid(start - 1, i - start));
        } else if (c == QLatin1Char(' ')) {
            int j = i + step;
            QString word;
            // Reads the word beyond the blank. Going backwards its letters arrive in reverse, so
            // they are prepended to keep the word readable for the keyword test.
            while (IsWordChar(At(code, j))) {
                if (back)
                    word.prepend(At(code, j));
                else
                    word.append(At(code, j));
                j += step;
            }
            if (IsExpressionKeyword(word))
                return CleanExpression(back ? sql.mid(i, start - i) : sql.mid(start - 1, i - start));
        }
    }
    // Running off either end of the text without meeting a comma or keyword counts as failure,
    // also when the expression is the last thing in the text.
    throw Exception(QStringLiteral("Unable to find expression in SQL!?"));
}

// Replaces Find (ending in ".") where it starts a word of the SQL (not inside a literal or comment); case is
// ignored.
QString ReplaceQualifier(const QString &text, const QString &find, const QString &replacement)
{
    // Names stay readable in this mask, while literals and comments are hidden. The search uses
    // the mask and the pieces come from the text itself.
    const QString code = SQLMassage::SQLCodeMask(text, false);
    QString result;
    int from = 1;
    for (;;) {
        const int p = FastPosNoCase(code, find, from);
        if (p == 0)
            break;
        // A hit in the middle of a longer word is copied unchanged: removing "a." from "a.x, ba.y"
        // gives "x, ba.y".
        if (IsWordChar(At(text, p - 1))) {
            result += text.mid(from - 1, p + find.size() - from);
        } else {
            result += text.mid(from - 1, p - from) + replacement;
        }
        from = p + static_cast<int>(find.size());
    }
    return result + text.mid(from - 1);
}

// Every whole-word use of the alias becomes the expression; "[alias]" is replaced with its brackets and a
// qualified "x.alias" is left alone.
QString ReplaceAliasUses(const QString &text, const QString &alias, const QString &expression)
{
    if (alias.isEmpty())
        return text;
    const QString code = SQLMassage::SQLCodeMask(text, false);
    QString result;
    int from = 1;
    for (;;) {
        const int p = SQLMassage::GetWordMatchPos(alias, code, from, false);
        if (p < 0)
            break;
        const int end = p + static_cast<int>(alias.size());
        if (At(text, p - 1) == QLatin1Char('.')) {
            result += text.mid(from - 1, end - from);
        } else if (At(text, p - 1) == QLatin1Char('[') && At(text, end) == QLatin1Char(']')) {
            // Copying stops before the "[" and the scan resumes after the "]", so neither bracket
            // survives around the inserted expression.
            result += text.mid(from - 1, p - 1 - from) + expression;
            from = end + 1;
            continue;
        } else {
            result += text.mid(from - 1, p - from) + expression;
        }
        from = end;
    }
    return result + text.mid(from - 1);
}

// The position just after the parenthesis that closes the one opened at or after Pos; 0 when unbalanced.
int AfterClosingParenthesis(const QString &sql, int pos)
{
    // The mask keeps parentheses inside literals, names and comments from upsetting the depth
    // count. For "CAST(a AS int) AS b" and position 1 the result is 15, the blank that begins the
    // second " AS ".
    const QString code = SQLMassage::SQLCodeMask(sql);
    const int open = FastPos(code, QStringLiteral("("), pos);
    if (open == 0)
        return 0;
    int depth = 0;
    for (int i = open; i <= code.size(); ++i) {
        const QChar c = At(code, i);
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')') && --depth == 0)
            return i + 1;
    }
    return 0;
}

} // namespace

namespace SQLMassage {

QList<TSQLTextSpan> SQLTextSpans(const QString &SQL)
{
    QList<TSQLTextSpan> spans;
    const int n = static_cast<int>(SQL.size());
    const auto add = [&spans](TSQLTextKind kind, int start, int end) {
        if (end <= start)
            return;
        if (kind == TSQLTextKind::Code && !spans.isEmpty() && spans.last().Kind == TSQLTextKind::Code)
            spans.last().Length += end - start;
        else
            spans.append({kind, start, end - start});
    };
    const char16_t *const text = reinterpret_cast<const char16_t *>(SQL.constData());
    // Where a quoted text, a bracketed name or a comment begins.
    const auto opens = [text, n](int i) {
        // A single "-" or "/" stays code, as in "a-b". The test of i + 1 against n comes first, so
        // the look ahead does not pass the end of the text.
        const char16_t c = text[i];
        return c == u'\'' || c == u'"' || c == u'[' || c == u'`' ||
               (i + 1 < n && ((c == u'-' && text[i + 1] == u'-') || (c == u'/' && text[i + 1] == u'*')));
    };
    int i = 0;
    // Each branch moves i forward by at least one character, which ends the loop and makes the
    // spans cover the text in order without gaps.
    while (i < n) {
        const char16_t c = text[i];
        const int start = i;
        if (!opens(i)) {
            // A run of code, up to the next opening.
            while (++i < n && !opens(i)) {
            }
            add(TSQLTextKind::Code, start, i);
        } else if (c == u'\'' || c == u'"') {
            // A doubled quote stands for itself; the text goes on.
            for (++i; i < n; ++i) {
                if (text[i] != c)
                    continue;
                // In 'it''s' the inner pair is stepped over, so all seven characters form one
                // span. A single quote ends the literal and is taken into it by the increment
                // below.
                if (i + 1 < n && text[i + 1] == c) {
                    ++i;
                    continue;
                }
                ++i;
                break;
            }
            add(TSQLTextKind::Literal, start, i);
        } else if (c == u'[' || c == u'`') {
            const int close = static_cast<int>(SQL.indexOf(QChar(c == u'[' ? u']' : u'`'), i + 1));
            i = close < 0 ? n : close + 1;
            add(TSQLTextKind::Name, start, i);
        } else if (c == u'-') {
            // The line break is left out of the comment and becomes code, so it still separates
            // the words on either side.
            while (i < n && text[i] != u'\n' && text[i] != u'\r')
                ++i;
            add(TSQLTextKind::Comment, start, i);
        } else {
            const int close = static_cast<int>(SQL.indexOf(QLatin1String("*/"), i + 2));
            i = close < 0 ? n : close + 2;
            add(TSQLTextKind::Comment, start, i);
        }
    }
    return spans;
}

QString SQLCodeMask(const QString &SQL, bool MaskNames)
{
    QString mask = SQL;
    // Each replacement has the length of what it replaces. The spans therefore stay valid while
    // the mask is edited, and a position in the mask is the same position in SQL.
    for (const TSQLTextSpan &span : SQLTextSpans(SQL)) {
        switch (span.Kind) {
        case TSQLTextKind::Code:
            break;
        case TSQLTextKind::Comment:
            // A comment is hidden together with its marks, unlike literals and names, whose
            // delimiters remain.
            mask.replace(span.Start, span.Length, QString(span.Length, QChar(MaskChar)));
            break;
        case TSQLTextKind::Name:
            // Searches for a field, alias or qualifier pass false, because the name they look for
            // may stand in brackets.
            if (!MaskNames)
                break;
            [[fallthrough]];
        case TSQLTextKind::Literal: {
            // The delimiters stay; an unclosed one has no closing character to keep.
            const bool closed = span.Length > 1 && SQL.at(span.Start + span.Length - 1) ==
                                                       (SQL.at(span.Start) == u'[' ? QChar(u']') : SQL.at(span.Start));
            // For 'ab' the length is 4 and the quote is closed, so 2 characters are masked. A lone
            // quote at the end of the text has nothing inside and gives 0.
            const int inner = span.Length - 1 - (closed ? 1 : 0);
            if (inner > 0)
                mask.replace(span.Start + 1, inner, QString(inner, QChar(MaskChar)));
            break;
        }
        }
    }
    return mask;
}

int GetWordMatchPos(const QString &Word, const QString &Text, int Start, bool CaseSensitive)
{
    if (Word.isEmpty())
        return -1;
    int from = Start < 1 ? 1 : Start;
    for (;;) {
        const int p = CaseSensitive ? FastPos(Text, Word, from) : FastPosNoCase(Text, Word, from);
        if (p == 0)
            return -1;
        // Only the outer ends are tested, so a Word with a blank in it, such as "ORDER BY", works
        // too. Looking for "id" in "grid, id", the hit at 3 is refused because of the "r" before
        // it and the one at 7 is returned.
        if (!IsWordChar(At(Text, p - 1)) && !IsWordChar(At(Text, p + static_cast<int>(Word.size()))))
            return p;
        from = p + static_cast<int>(Word.size());
    }
}

QString GetSQLWordAt(const QString &Text, int Pos, bool)
{
    QString result;
    bool bracketed = false;
    // Collects leftwards from the character before Pos; the character at Pos belongs to the second
    // half. When Pos is on a dot, as in "t.x" with 2, the right half is empty and the word before
    // the dot is the result.
    for (int i = Pos - 1; i >= 1; --i) {
        const QChar c = At(Text, i);
        if (c == QLatin1Char('[')) {
            result.prepend(c);
            bracketed = true;
            break;
        }
        if (!IsWordChar(c))
            break;
        result.prepend(c);
    }
    if (bracketed) {
        const int close = FastPosNoCase(Text, QStringLiteral("]"), Pos);
        if (close == 0)
            throw Exception(QStringLiteral("Closing bracket \"]\" not found in GetSQLWordAt()"));
        // The left half already holds the "[", so the rest is taken from Pos through the "]". For
        // "[Rate]" and position 3 that joins "[R" and "ate]".
        return result + Text.mid(Pos - 1, close - Pos + 1);
    }
    for (int i = Pos; i <= Text.size() && IsWordChar(At(Text, i)); ++i)
        result += At(Text, i);
    return result;
}

QString RemoveSQLAliases(const QString &SQL, bool AlsoDbo)
{
    // A statement with a CASE expression is returned unchanged, qualifiers included.
    if (FastPosNoCase(SQLCodeMask(SQL), QStringLiteral("CASE ")) > 0)
        return SQL;
    const QString dbo = QStringLiteral("dbo.");
    const QString dboMark = QStringLiteral("<DBO>");
    QString result = SQL;
    // Each step removes the dot it looked at or moves past it: a dot after a number ("1.5") or after no word
    // qualifies nothing and stays.
    for (int from = 1;;) {
        // The mask is built anew in each round because the previous one may have shortened the
        // text. Dots inside literals, comments and bracketed names stay hidden from this search.
        const int dot = FastPos(SQLCodeMask(result), QStringLiteral("."), from);
        if (dot == 0)
            break;
        const QString word = GetSQLWordAt(result, dot);
        const QString before = result;
        // The mark contains no dot, so the loop does not meet the same prefix again and can go on
        // to what follows. "dbo.t.x" becomes "<DBO>t.x", then "<DBO>x", and ends as "dbo.x".
        if (!AlsoDbo && word.compare(QStringLiteral("dbo"), Qt::CaseInsensitive) == 0)
            result = ReplaceQualifier(result, dbo, dboMark);
        else if (!word.isEmpty() && !word.at(0).isDigit())
            result = ReplaceQualifier(result, word + QLatin1Char('.'), QString());
        if (result == before)
            from = dot + 1;
    }
    // The marks are turned back only after the last qualifier is gone. The prefix comes back in
    // lower case, however it was written.
    if (!AlsoDbo)
        result = ReplaceQualifier(result, dboMark, dbo);
    return result;
}

QString GetSQLQualifiedFieldName(const QString &SQL, const QString &Field)
{
    QString result = Field;
    const QString code = SQLCodeMask(SQL, false);
    int from = 1;
    // Takes the occurrences in turn until one is qualified or is an alias. A bare occurrence is
    // passed over, so a field that appears only bare raises, as does an empty Field.
    for (;;) {
        const int p = GetWordMatchPos(Field, code, from, false);
        if (p < 0)
            throw ESQLFieldNotFound(QStringLiteral("Field \"") + Field +
                                    QStringLiteral("\" not found in SQL Statement"));
        from = p + static_cast<int>(Field.size());
        int start = p;
        if (At(SQL, p - 1) == QLatin1Char('[')) {
            result = QLatin1Char('[') + Field + QLatin1Char(']');
            start = p - 1;
        }
        if (At(SQL, start - 1) == QLatin1Char('.')) {
            // Walks back over the qualifier to the separator before it. In "SELECT t.Rate FROM t"
            // the field is at 10 and the blank at 7, so "t." is cut out and "t.Rate" returned.
            for (int i = start - 2; i >= 1; --i) {
                const QChar c = At(SQL, i);
                if (c == QLatin1Char('('))
                    break;
                if (c == QLatin1Char('\t') || c == QLatin1Char(' ') || c == QLatin1Char(','))
                    return SQL.mid(i, start - 1 - i) + result;
            }
            // A "(" or the start of the text came before a separator, so this occurrence gives no
            // answer and the next one is tried.
            continue;
        }
        // " AS " takes the four characters before start, so start - 5 is the last character of the
        // expression. In "SELECT a+b AS s" start is 15 and the backward search from 10 returns
        // "a+b".
        if (start > 4 && SQL.mid(start - 5, 4).compare(kAs, Qt::CaseInsensitive) == 0)
            return FindSQLExpression(SQL, start - 5, TSQLExpressionSearchDir::seBackward);
    }
}

QString AliasesReplace(const QString &SQL, bool StopAtFrom)
{
    const QString unionCode = SQLCodeMask(SQL);
    // UNION parts are handled on their own, so an alias of one select does not reach into another,
    // and replacement then stops at FROM whatever the caller asked. With UNION ALL, the word ALL
    // stays at the front of the following part and survives the join.
    if (FastPosNoCase(unionCode, kUnion) > 0) {
        QStringList parts;
        int from = 1;
        for (int p = FastPosNoCase(unionCode, kUnion); p > 0; p = FastPosNoCase(unionCode, kUnion, from)) {
            parts << SQL.mid(from - 1, p - from);
            from = p + static_cast<int>(kUnion.size());
        }
        parts << SQL.mid(from - 1);
        for (QString &part : parts)
            part = AliasesReplace(part, true);
        return parts.join(kUnion);
    }

    QString sql = SQL;
    int searchFrom = 1;
    int castStart = 0;
    for (;;) {
        const QString code = SQLCodeMask(sql);
        const int as = FastPosNoCase(code, kAs, searchFrom);
        // Without a FROM the limit lies one past the end, so an " AS " anywhere in the text counts
        // as part of the select list. With one, the loop ends at the first " AS " behind it, which
        // leaves table aliases alone.
        int from = FastPosNoCase(code, kFrom);
        if (from == 0)
            from = static_cast<int>(sql.size()) + 1;
        if (as == 0 || as > from)
            break;

        const int cast = FastStrings::FastPosBack(code, QStringLiteral("CAST"), as);
        if (cast > 0) {
            const int afterCast = AfterClosingParenthesis(sql, cast);
            // In "SELECT CAST(a AS int) AS b FROM t" the first " AS " is at 14 and the CAST ends
            // before 22, so the search resumes at 22. The start of the first CAST is kept when
            // several are joined in one expression.
            if (afterCast > as) {
                // This " AS " belongs to the CAST; the CAST as a whole is the next expression.
                if (castStart == 0)
                    castStart = cast;
                searchFrom = afterCast;
                continue;
            }
        }

        int exprStart;
        QString expression;
        if (castStart > 0) {
            exprStart = castStart;
            expression = SysUtils::Trim(sql.mid(castStart - 1, as - castStart));
            castStart = 0;
        } else {
            expression = FindSQLExpression(sql, as - 1, TSQLExpressionSearchDir::seBackward);
            // The expression comes back trimmed and perhaps without DISTINCT, so its start is
            // looked up rather than computed. In "SELECT DISTINCT a AS b" the " AS " is at 18 and
            // the search back from 17 finds "a".
            exprStart = FastStrings::FastPosBack(sql, expression, as - static_cast<int>(expression.size()));
        }
        const int aliasStart = as + static_cast<int>(kAs.size());
        const QString alias = FindSQLExpression(sql, aliasStart, TSQLExpressionSearchDir::seForward);
        const int aliasEnd = aliasStart + static_cast<int>(alias.size()); // first position after the alias

        QString name = alias;
        // Uses may be written with or without brackets, so the bare name is what gets searched
        // for; the definition keeps the alias as written.
        if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
            name = name.mid(1, name.size() - 2);

        // The definition itself is left out of the replacement, or its own alias would be
        // overwritten. "SELECT f(x) AS s, s FROM t" becomes "SELECT (f(x)) AS s, f(x) FROM t".
        const QString before = ReplaceAliasUses(sql.left(exprStart - 1), name, expression);
        const QString definition = QLatin1Char('(') + expression + QStringLiteral(") AS ") + alias;
        QString after = sql.mid(aliasEnd - 1);
        QString rest;
        if (StopAtFrom) {
            // The text from FROM on is set aside and joined again untouched. Without StopAtFrom,
            // uses in later clauses such as WHERE are replaced as well.
            const int stop = FastPosNoCase(SQLCodeMask(after), kFrom);
            if (stop > 0) {
                rest = after.mid(stop - 1);
                after = after.left(stop - 1);
            }
        }
        after = ReplaceAliasUses(after, name, expression);
        sql = before + definition + after + rest;
        // Continues behind the definition, whose own " AS " would otherwise be found again without
        // end. The position comes from the new lengths, because replacements may have changed the
        // text before it.
        searchFrom = static_cast<int>(before.size() + definition.size()) + 1;
    }
    return sql;
}

void ExtractSQLClauses(const QString &SQL, TStringList &List)
{
    // Earlier contents of the list are lost. The list ends up with at least one entry, the whole
    // text when there is no UNION.
    List.Clear();
    const QString code = SQLCodeMask(SQL);
    int p = FastPosNoCase(code, kUnion, 8);
    if (p == 0) {
        List.Add(SQL);
        return;
    }
    List.Add(SQL.left(p - 1));
    for (;;) {
        // 7 is the length of " UNION ", so the search begins after the one at p. "SELECT a UNION
        // SELECT b" gives "SELECT a" and " UNION SELECT b".
        const int next = FastPosNoCase(code, kUnion, p + 7);
        if (next == 0) {
            List.Add(SQL.mid(p - 1));
            return;
        }
        List.Add(SQL.mid(p - 1, next - p));
        p = next;
    }
}

QString RemoveOrderByFromQry(const QString &SQL, QString &OrderBy)
{
    const QString orderBy = QStringLiteral("ORDER BY");
    OrderBy.clear();
    const QString code = SQLCodeMask(SQL);
    // Without an ORDER BY the statement comes back exactly as given, and OrderBy is empty.
    if (GetWordMatchPos(orderBy, code, 1, false) < 0)
        return SQL;

    auto cut = [&](const QString &part) {
        const int p = GetWordMatchPos(orderBy, SQLCodeMask(part), 1, false);
        if (p < 0)
            return part;
        // Everything from ORDER BY to the end of the part moves out. With several parts a later
        // clause overwrites an earlier one, so the caller receives the last.
        OrderBy = part.mid(p - 1);
        return SysUtils::TrimRight(part.left(p - 1));
    };

    if (GetWordMatchPos(QStringLiteral("UNION"), code, 1, false) < 0)
        return cut(SQL);

    const bool unionAll = FastPosNoCase(code, QStringLiteral("UNION ALL")) > 0;
    const QString leading = unionAll ? QStringLiteral("UNION ALL") : QStringLiteral("UNION");
    TStringList parts;
    ExtractSQLClauses(SQL, parts);
    QStringList cleaned;
    for (int i = 0; i < parts.Count(); ++i) {
        QString part = parts[i];
        if (i > 0) {
            part = SysUtils::Trim(part);
            // ExtractSQLClauses leaves the joining word on later parts; it comes off here because
            // the join below puts it back. "SELECT a FROM t ORDER BY a UNION SELECT b FROM u ORDER
            // BY b" gives "SELECT a FROM t UNION SELECT b FROM u" and "ORDER BY b".
            if (part.startsWith(leading, Qt::CaseInsensitive))
                part = SysUtils::Trim(part.mid(leading.size()));
        }
        cleaned << cut(part);
    }
    return cleaned.join(unionAll ? QStringLiteral(" UNION ALL ") : QStringLiteral(" UNION "));
}

QString NormaliseSQL(const QString &SQL)
{
    QString result;
    result.reserve(SQL.size());
    // Adds a blank only when the result does not already end in one, so a run such as ";", line
    // break and blank collapses to one. The final Trim removes those at the ends.
    const auto blank = [&result] {
        if (!result.endsWith(QLatin1Char(' ')))
            result += QLatin1Char(' ');
    };
    for (const TSQLTextSpan &span : SQLTextSpans(SQL)) {
        const QStringView text = QStringView(SQL).mid(span.Start, span.Length);
        if (span.Kind == TSQLTextKind::Comment && text.startsWith(u"--")) {
            // On one line a line comment would swallow the rest of the statement; it carries nothing.
            blank();
        } else if (span.Kind != TSQLTextKind::Code) {
            // Literals, names and block comments are copied as they are, so line breaks and
            // semicolons inside them stay.
            result += text;
        } else {
            for (const QChar c : text) {
                if (c == QLatin1Char(' ') || c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char(';'))
                    blank();
                else
                    result += c;
            }
        }
    }
    return SysUtils::Trim(result);
}

} // namespace SQLMassage
