#pragma once

// SQL as text: whole-word search, the SQL word at a position, table qualifiers, select-list aliases, UNION parts,
// ORDER BY clauses and white space. Positions are 1-based; word characters are ASCII letters, digits and "_".

#include "platform/rtl/SysUtils.h"

#include <QFlags>
#include <QString>

class TStringList;

enum class TSQLExpressionSearchDir { seForward, seBackward };

enum class TSQLReplaceOption { wrNoReplaceIfQualified = 0x1 };
Q_DECLARE_FLAGS(TSQLReplaceOptions, TSQLReplaceOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TSQLReplaceOptions)

class ESQLFieldNotFound : public Exception
{
public:
    using Exception::Exception;
};

namespace SQLMassage {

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

}  // namespace SQLMassage
