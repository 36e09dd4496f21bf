// SQL text building: literals of the desktop dialect, WHERE insertion and removal, sort orders, table names.
#include "vek/db/dbUtil.h"
#include "vek/db/dbUtilLike.h"

#include "lib/ovdata/SQLMassage.h"
#include "vek/db/Global.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"

namespace dbUtil {
namespace {

// "." and "," whatever the process's settings are; those are never switched, so nothing can leave them changed.
TFormatSettings DotSettings()
{
    TFormatSettings fs = SysUtils::FormatSettings();
    fs.DecimalSeparator = QLatin1Char('.');
    fs.ThousandSeparator = QLatin1Char(',');
    return fs;
}

int FindNoCase(const QString &text, const QString &what, int from = 0)
{
    return int(text.indexOf(what, from, Qt::CaseInsensitive));
}

bool IsWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The statement normalised, a fragment starting with WHERE, UNION or PIVOT given a blank in front, its ORDER BY
// taken off and the rest split into UNION parts (each later part starting with its own " UNION ").
QStringList SplitForWhere(const QString &SQL, QString &OrderBy)
{
    QString text = SQLMassage::NormaliseSQL(SQL);
    const QString head = SysUtils::Trim(text.left(6)).toUpper();
    if (head == QLatin1String("WHERE") || head == QLatin1String("UNION") || head == QLatin1String("PIVOT"))
        text.prepend(QLatin1Char(' '));
    text = SQLMassage::RemoveOrderByFromQry(text, OrderBy);
    TStringList parts;
    SQLMassage::ExtractSQLClauses(text, parts);
    QStringList result;
    for (int i = 0; i < parts.Count(); ++i)
        result << parts[i];
    return result;
}

// The first `what` (any case) outside parentheses, quoted texts, bracketed names and comments: a subquery in the
// select list or in a join has clauses of its own that must not be taken for the statement's. -1 when none.
int FindTopLevel(const QString &text, const QString &what)
{
    const QString code = SQLMassage::SQLCodeMask(text);
    int depth = 0;
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        else if (depth == 0 && QStringView(code).mid(i, what.size()).compare(what, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The position of " GROUP BY ", or else of " PIVOT ", in a part; -1 when neither.
int TailPosition(const QString &part)
{
    const int g = FindTopLevel(part, QStringLiteral(" GROUP BY "));
    return g >= 0 ? g : FindTopLevel(part, QStringLiteral(" PIVOT "));
}

// Brackets the existing condition after the first " WHERE " and ANDs the new one, or starts a WHERE.
QString AddCondition(QString text, const QString &Condition, const QString &trailer)
{
    const int w = FindTopLevel(text, QStringLiteral(" WHERE "));
    if (w >= 0) {
        text.insert(w + 7, QStringLiteral(" ("));
        text += QStringLiteral(") AND ");
    } else {
        text += QStringLiteral(" WHERE ");
    }
    return text + QStringLiteral(" (") + Condition + QLatin1Char(')') + trailer;
}

// Position of the nearest comma before `end` at parenthesis depth 0, -1 when none.
int ExpressionStart(const QString &text, int end, bool &found)
{
    int depth = 0;
    found = false;
    for (int i = end - 1; i >= 0; --i) {
        const QChar c = text[i];
        if (c == QLatin1Char(')')) {
            ++depth;
        } else if (c == QLatin1Char('(')) {
            --depth;
        } else if (depth == 0 && c == QLatin1Char(',')) {
            found = true;
            return i + 1;
        } else if (depth == 0 && i == 6) {
            // The first item of the select list starts after "select " (or "select" and a line break).
            const QString low = text.left(7).toLower();
            if (low == QLatin1String("select ") || low == QLatin1String("select\r") ||
                low == QLatin1String("select\n")) {
                found = true;
                return 7;
            }
        }
    }
    return -1;
}

// " as " + name at a word boundary, whose select item is not a table alias of a join; -1 when none.
int FindSelectAlias(const QString &low, const QString &marker)
{
    for (int from = 0;;) {
        const int a = int(low.indexOf(marker, from));
        if (a < 0)
            return -1;
        from = a + 1;
        const int after = a + int(marker.size());
        if (!marker.endsWith(QLatin1Char('[')) && after < low.size() && IsWordChar(low[after]))
            continue;
        const int comma = int(low.lastIndexOf(QLatin1Char(','), a));
        if (low.mid(comma + 1, a - comma - 1).contains(QLatin1String("join")))
            continue;
        return a;
    }
}

// Rewrites each UNION part of the statement (its ORDER BY kept aside and put back last) and normalises the result.
// On failure the caller's text is exactly as before and the error goes to the error trap.
void RewriteParts(QString &SQL, const QString &Routine, const QString &Joiner,
                  const std::function<QString(const QString &)> &Rewrite)
{
    const QString saved = SQL;
    try {
        QString orderBy;
        QStringList parts = SplitForWhere(SQL, orderBy);
        for (QString &part : parts)
            part = Rewrite(part);
        SQL = SQLMassage::NormaliseSQL(parts.join(Joiner) + QLatin1Char(' ') + orderBy);
    } catch (...) {
        SQL = saved;
        Errors::ShowErrorTrap(std::current_exception(), Routine);
    }
}

// Every `what` (any case) in the statement's code and names, never inside a quoted text or a comment.
QString ReplaceAllNoCase(const QString &text, const QString &what, const QString &with)
{
    const QString code = SQLMassage::SQLCodeMask(text, false);
    QString result;
    int from = 0;
    for (int at; (at = int(code.indexOf(what, from, Qt::CaseInsensitive))) >= 0; from = at + int(what.size()))
        result += text.mid(from, at - from) + with;
    return result + text.mid(from);
}

// The text lower-cased character by character, so positions in it are positions in the text.
QString LowerInPlace(QString text)
{
    for (QChar &c : text)
        c = c.toLower();
    return text;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------

QString Quote(const QString &Text)
{
    const bool single = Text.contains(QLatin1Char('\''));
    if (single && Text.contains(QLatin1Char('"')))
        throw Exception(QStringLiteral("dbUtil.Quote() - Sorry, but you can't have a ' and \" in your name"));
    return single ? QLatin1Char('"') + Text + QLatin1Char('"') : QLatin1Char('\'') + Text + QLatin1Char('\'');
}

QString StrToSQL(const QString &Text)
{
    return Quote(Text);
}

QString QuoteSQLString(const QString &Text)
{
    QString inner = Text;
    inner.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

QString LikeLiteral(const QString &Text)
{
    QString out;
    out.reserve(Text.size());
    for (QChar c : Text) {
        if (c == u'*' || c == u'%' || c == u'?' || c == u'#' || c == u'[')
            out += QLatin1Char('[') + c + QLatin1Char(']');
        else
            out += c;
    }
    return out;
}

QString QuoteOrNull(const QString &Text)
{
    return Text.isEmpty() ? QStringLiteral("NULL") : Quote(Text);
}

QString IntOrNull(int Value)
{
    return Value > 0 ? QString::number(Value) : QStringLiteral("NULL");
}

QString EqualsQuotedOrIsNull(const QString &Text)
{
    return Text.isEmpty() ? QStringLiteral(" IS NULL ") : QString(QStringLiteral(" = ") + Quote(Text));
}

QString EqualsIntOrIsNull(int Value)
{
    return Value > 0 ? QString(QStringLiteral(" = ") + QString::number(Value)) : QStringLiteral(" IS NULL ");
}

QString DateToSQL(TDateTime Date, bool NullForNoDate)
{
    if (NullForNoDate && Date <= 0)
        return QStringLiteral("NULL");
    int year = 0, month = 0, day = 0;
    SysUtils::DecodeDate(Date, year, month, day);
    return SysUtils::Format(QStringLiteral("#%d/%d/%d#"), {month, day, year});
}

QString StrDateToSQL(const QString &Text, bool NullIfBlank)
{
    if (NullIfBlank && SysUtils::Trim(Text).isEmpty())
        return QStringLiteral("NULL");
    return DateToSQL(SysUtils::StrToDateTime(Text), false);
}

QString DateTimeToSQL(TDateTime DateTime)
{
    const QString date = DateToSQL(DateTime, false);
    return date.left(date.size() - 1) + QLatin1Char(' ') +
           SysUtils::FormatDateTime(QStringLiteral("hh.nn.ss am/pm"), DateTime) + QLatin1Char('#');
}

QString FloatToSQL(double Value)
{
    return SysUtils::FloatToStr(Value, DotSettings());
}

QString FormatFloatSQL(const QString &Format, double Value)
{
    return SysUtils::FormatFloat(Format, Value, DotSettings());
}

double StrToFloatSQL(const QString &Text)
{
    return SysUtils::StrToFloat(Text, DotSettings());
}

// ---------------------------------------------------------------------------------------------------------------

void InsertSQLWhere(QString &SQL, const QString &Condition)
{
    if (SysUtils::Trim(Condition).isEmpty())
        return;
    RewriteParts(SQL, QStringLiteral("dbUtil.InsertSQLWhere()"), QStringLiteral("\r\n"),
                 [&](const QString &part) -> QString {
                     const int t = TailPosition(part);
                     if (t >= 0)
                         return AddCondition(part.left(t), Condition, QString()) + QLatin1Char(' ') + part.mid(t) +
                                QLatin1Char(' ');
                     return AddCondition(part, Condition, QStringLiteral(" "));
                 });
}

QString InsertSQLWhereText(const QString &SQL, const QString &Condition)
{
    QString copy = SQL;
    InsertSQLWhere(copy, Condition);
    return copy;
}

void DeleteSQLWhere(QString &SQL)
{
    RewriteParts(SQL, QStringLiteral("dbUtil.DeleteSQLWhere()"), QString(), [](const QString &part) -> QString {
        const int t = TailPosition(part);
        QString head = t >= 0 ? part.left(t) : part;
        const int w = FindTopLevel(head, QStringLiteral(" WHERE "));
        if (w >= 0)
            head = head.left(w + 1);
        if (t < 0)
            return head;
        return head + QLatin1Char(' ') + part.mid(t) + QLatin1Char(' ');
    });
}

// ---------------------------------------------------------------------------------------------------------------

QString GetSQLField(const QString &SQL, const QString &FieldName, const QString &Direction)
{
    if (FieldName.isEmpty())
        throw Exception(QStringLiteral("dbUtil.GetSQLField - No sort field specified"));
    const QString field = FieldName.toLower();
    // Searched: the statement's code and names, never a quoted text.
    const QString low = LowerInPlace(SQLMassage::SQLCodeMask(SQL, false));
    const QString code = SQLMassage::SQLCodeMask(SQL);
    QString term;

    int a = FindSelectAlias(low, QStringLiteral(" as ") + field);
    if (a < 0)
        a = FindSelectAlias(low, QStringLiteral(" as [") + field);
    if (a >= 0) {
        if (code.contains(QLatin1String("union"), Qt::CaseInsensitive)) {
            term = field;
        } else {
            bool found = false;
            const int start = ExpressionStart(code, a, found);
            if (!found)
                throw Exception(SysUtils::Format(QStringLiteral("Unable to decode field \"%s\" from sql:\n\n%s."),
                                                 {FieldName, SQL}));
            term = SysUtils::Trim(SQL.mid(start, a - start));
        }
    } else {
        // A qualified reference "t.field" ends at one of these characters.
        static const QString enders = QStringLiteral(" ,)]+-*/");
        const QString dotted = QLatin1Char('.') + field;
        int m = int(low.indexOf(dotted));
        const int after = m + int(dotted.size());
        const bool counts = m >= 0 && after < low.size() && QStringLiteral(" )*+,-/]").contains(low[after]);
        if (!counts) {
            m = -1;
            for (const QChar end : enders) {
                m = int(low.indexOf(dotted + end));
                if (m >= 0)
                    break;
            }
        }
        if (m < 0) {
            term = field;
        } else {
            int q = m - 1;
            while (q >= 0 && !QStringLiteral("\t\n\r ,").contains(SQL[q]))
                --q;
            if (q < 0)
                throw Exception(
                    SysUtils::Format(QStringLiteral("Unable to decode field %s from %s."), {FieldName, SQL}));
            term = SQL.mid(q + 1, m - q) + field;
        }
        if (!term.contains(QLatin1Char('['))) {
            const int dot = int(term.indexOf(QLatin1Char('.')));
            if (dot >= 0)
                term = QLatin1Char('[') + term.left(dot) + QStringLiteral("].[") + term.mid(dot + 1) + QLatin1Char(']');
            else
                term = QLatin1Char('[') + term + QLatin1Char(']');
        }
    }
    if (Direction == QLatin1String("D"))
        term += QStringLiteral(" DESC");
    return term;
}

void SetSQLSortOrder(TovQuery *Query, const QString &FieldList, const QString &Directions)
{
    QStringList fields;
    for (const QString &f : FieldList.split(QLatin1Char(';')))
        if (!SysUtils::Trim(f).isEmpty())
            fields << SysUtils::Trim(f);
    const QString kept = Query->SQLText();
    QString text = kept;

    // References to select-list aliases ("[Alias]") become the aliased expressions, so that the engine can sort
    // on them; the declarations and qualified references are kept out of the way by a private marker.
    const QChar P(0x2030);
    for (int done = 0, guard = 0; guard < 1000; ++guard) {
        const QString code = SQLMassage::SQLCodeMask(text);
        int a = -1;
        for (int i = 0, from = 0; i <= done; ++i) {
            a = FindNoCase(code, QStringLiteral(" as "), from);
            if (a < 0)
                break;
            from = a + 1;
        }
        if (a < 0)
            break;
        ++done;
        const int comma = int(code.lastIndexOf(QLatin1Char(','), a));
        if (FindNoCase(code.mid(comma + 1, a - comma - 1), QStringLiteral(" join")) >= 0)
            continue;
        int aliasEnd = int(code.indexOf(QLatin1Char(','), a + 4));
        if (aliasEnd < 0)
            aliasEnd = int(text.size());
        const QString alias = SysUtils::Trim(text.mid(a + 4, aliasEnd - a - 4));
        bool found = false;
        const int start = ExpressionStart(code, a, found);
        const QString expression = found ? SysUtils::Trim(text.mid(start, a - start)) : QString();
        if (alias.isEmpty() || expression.isEmpty())
            break;
        const QString marked = P + alias + P;
        for (const QString &form :
             {QStringLiteral("[%1]"), QStringLiteral("[ %1 ]"), QStringLiteral("[ %1]"), QStringLiteral("[%1 ]")}) {
            const QString name = QString(form).replace(QStringLiteral("%1"), alias);
            text = ReplaceAllNoCase(text, QString(QStringLiteral(" as ") + name),
                                    QString(QStringLiteral(" as ") + marked));
            text = ReplaceAllNoCase(text, QString(QLatin1Char('.') + name), QString(QLatin1Char('.') + marked));
        }
        for (const QString &form :
             {QStringLiteral("[%1]"), QStringLiteral("[ %1 ]"), QStringLiteral("[ %1]"), QStringLiteral("[%1 ]")})
            text = ReplaceAllNoCase(text, QString(form).replace(QStringLiteral("%1"), alias),
                                    QString(QLatin1Char('(') + expression + QLatin1Char(')')));
        text = ReplaceAllNoCase(text, QString(QStringLiteral(" as ") + marked),
                                QString(QStringLiteral(" as [") + alias + QLatin1Char(']')));
        text = ReplaceAllNoCase(text, QString(QLatin1Char('.') + marked),
                                QString(QStringLiteral(".[") + alias + QLatin1Char(']')));
    }

    QStringList terms;
    for (int i = 0; i < fields.size(); ++i) {
        const QString term = GetSQLField(text, fields[i], Directions.mid(i, 1));
        if (!term.isEmpty())
            terms << term;
    }
    const QString orderBy =
        terms.isEmpty() ? QString() : QString(QStringLiteral("ORDER BY ") + terms.join(QLatin1Char(',')));

    // The old ORDER BY goes; in a crosstab it sits before PIVOT, and the whole PIVOT tail is kept. Keywords and
    // ";" count only in the statement's code, never in a quoted text or a name.
    QString code = SQLMassage::SQLCodeMask(text);
    const int o = FindNoCase(code, QStringLiteral("ORDER BY"));
    if (FindNoCase(code, QStringLiteral("TRANSFORM ")) >= 0 && FindNoCase(code, QStringLiteral("PIVOT ")) >= 0) {
        if (o >= 0) {
            const int p = FindNoCase(code, QStringLiteral("PIVOT"), o);
            text = text.left(o) + (p >= 0 ? QString(QLatin1Char(' ') + text.mid(p)) : QString());
        }
    } else if (o >= 0) {
        text = text.left(o);
    }
    code = SQLMassage::SQLCodeMask(text);
    const int semicolon = int(code.indexOf(QLatin1Char(';')));
    if (semicolon >= 0)
        text = text.left(semicolon);

    const int p = FindNoCase(code.left(text.size()), QStringLiteral("PIVOT "));
    if (p >= 0)
        text = text.left(p) + QLatin1Char(' ') + orderBy + QLatin1Char(' ') + text.mid(p);
    else
        text += QLatin1Char(' ') + orderBy;

    const bool wasOpen = Query->Active();
    Query->SetSQL(text);
    if (!wasOpen)
        return;
    try {
        // Raising, so that a sort the engine refuses can be undone below.
        SafeOpenDataset(Query, ooReRaise);
    } catch (const Exception &e) {
        Global::ResetBusyCursor();
        VekMessage::ShowMessageBox(
            QStringLiteral("Setting SQL Sort Order..."), QStringLiteral("Problem"),
            SysUtils::Format(QStringLiteral("Error : Cannot Set data sort order\n\n%s \n\n(Sorting Field \"%s\" got "
                                            "\"%s\")\n\nRestoring original order..."),
                             {e.Message(), FieldList, orderBy}),
            2, 1);
        Query->SetSQL(kept);
        SafeOpenDataset(Query);
    }
}

void SetSQLTextSortOrder(QString &SQL, const QString &FieldList, const QString &Directions)
{
    TovQuery query;
    query.SetSQL(SQL);
    SetSQLSortOrder(&query, FieldList, Directions);
    QString text = query.SQLText();
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    SQL = text;
}

// ---------------------------------------------------------------------------------------------------------------

void ReplaceTableNameInSQL(QString &SQL, const QString &OldName, const QString &NewName)
{
    // Whole words only: the budget twin "X_Budget" of a table must not be made again from "X_BudgetBrowse" or
    // from a name already replaced.
    // A quoted text that holds the name is a value, not the table.
    for (int from = 1;;) {
        const int p = SQLMassage::GetWordMatchPos(OldName, SQLMassage::SQLCodeMask(SQL, false), from, false);
        if (p < 0)
            return;
        SQL.replace(p - 1, OldName.size(), NewName);
        from = p + int(NewName.size());
    }
}

void ReplaceTableNameInDataset(TDataSet *DataSet, const QString &OldName, const QString &NewName)
{
    SafeCloseDataset(DataSet);
    if (auto *query = dynamic_cast<TovQuery *>(DataSet)) {
        QString text = query->SQLText();
        ReplaceTableNameInSQL(text, OldName, NewName);
        query->SetSQL(text);
    } else if (auto *table = dynamic_cast<TovTable *>(DataSet)) {
        if (table->TableName().compare(OldName, Qt::CaseInsensitive) == 0)
            table->SetTableName(NewName);
    }
}

QString BuildSQLFromFormatStr(const QVariant &TableList, const QString &Pattern, const QString &Separator)
{
    if (TableList.typeId() != QMetaType::QVariantList && TableList.typeId() != QMetaType::QStringList)
        throw Exception(QStringLiteral("dbUtil.BuildSQLFromFormatStr() - ATableList not a variant array"));
    QStringList pieces;
    for (const QVariant &item : TableList.toList()) {
        const QString name = item.toString();
        if (!name.isEmpty())
            pieces << QString(Pattern).replace(QStringLiteral("%s"), name);
    }
    // Separators only between the pieces written, so an empty last element leaves no dangling separator.
    return pieces.join(QLatin1Char(' ') + Separator + QLatin1Char(' '));
}

} // namespace dbUtil
