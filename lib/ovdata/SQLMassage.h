#pragma once

// SQL as text: whole-word search, the SQL word at a position, table qualifiers, select-list aliases, UNION parts,
// ORDER BY clauses and white space. Positions are 1-based; word characters are ASCII letters, digits and "_".
// Every search for keywords, punctuation and names looks at the statement itself only: quoted texts, bracketed
// names and comments are found once, by SQLTextSpans, and never taken for SQL.

#include "platform/rtl/SysUtils.h"

#include <QFlags>
#include <QList>
#include <QString>

class TStringList;

enum class TSQLExpressionSearchDir { seForward, seBackward };

enum class TSQLReplaceOption { wrNoReplaceIfQualified = 0x1 };
Q_DECLARE_FLAGS(TSQLReplaceOptions, TSQLReplaceOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TSQLReplaceOptions)

class ESQLFieldNotFound : public Exception {
public:
    using Exception::Exception;
};

// What a stretch of SQL text is: the statement itself, a quoted text ('...' or "...", the quote doubled inside),
// a bracketed or back-quoted name, or a comment ("--" to the line's end, or "/* ... */").
enum class TSQLTextKind { Code, Literal, Name, Comment };

struct TSQLTextSpan {
    TSQLTextKind Kind = TSQLTextKind::Code;
    int Start = 0; // 0-based
    int Length = 0;
};

namespace SQLMassage {

// Fills the inside of literals, names and comments in a code mask.
inline constexpr char16_t MaskChar = u'\x01';

// The statement as consecutive stretches; a literal, name or comment left open runs to the end.
QList<TSQLTextSpan> SQLTextSpans(const QString &SQL);
// The statement with the inside of every literal and comment, and with MaskNames of every name, replaced by
// MaskChar position for position (quote characters and brackets stay). Searches run on the mask and cut the
// original at the positions found.
QString SQLCodeMask(const QString &SQL, bool MaskNames = true);

// Position of the first whole-word occurrence at or after Start, or -1.
int GetWordMatchPos(const QString &Word, const QString &Text, int Start, bool CaseSensitive);
// The SQL word around Pos; a bracketed name comes with its brackets.
QString GetSQLWordAt(const QString &Text, int Pos, bool Unused = false);
// Removes "qualifier." prefixes; "dbo." stays unless AlsoDbo.
QString RemoveSQLAliases(const QString &SQL, bool AlsoDbo);
// The field as the statement qualifies it ("t.Field"), or the expression that it aliases.
QString GetSQLQualifiedFieldName(const QString &SQL, const QString &Field);
// Select-list aliases replaced by their expressions; StopAtFrom leaves the text from " FROM " alone.
QString AliasesReplace(const QString &SQL, bool StopAtFrom);
// The statement's UNION parts: the first as it stands, each later one starting with its " UNION ".
void ExtractSQLClauses(const QString &SQL, TStringList &List);
QString RemoveOrderByFromQry(const QString &SQL, QString &OrderBy);
// One line, single blanks outside literals, no ";".
QString NormaliseSQL(const QString &SQL);

} // namespace SQLMassage
