/*
 * Turns one statement of the desktop engine's SQL into SQLite statements. TTranslator::Run takes
 * the tokens, numbers the parameters and lets TParser build a tree, which the Translate method for
 * the leading word completes from the catalog and prints. Tables must be resolved and their scope
 * pushed before expressions are printed, because the type tests look columns up in the open scopes
 * and choose the output form by them. Results gather in FOut, and DDL adds statements that keep
 * the catalog tables in step. What has no translation is thrown as EDatabaseError.
 */
#include "platform/db/SqlTranslator.h"
#include "platform/db/JetFunctions.h"

#include <sqlite3.h>

#include <QSet>

#include "platform/db/SqlLexer.h"
#include "platform/rtl/SysUtils.h"

namespace {

using K = TSqlTokenKind;

// ---- syntax tree ---------------------------------------------------------------------------------------------

struct TExpr;
struct TSelect;
struct TFrom;
using PExpr = std::shared_ptr<TExpr>;
using PSelect = std::shared_ptr<TSelect>;
using PFrom = std::shared_ptr<TFrom>;

// One node type serves all expressions, and its kind decides which fields count. In Args, Between
// holds value, low and high; InList holds the value and then the list items, or the value alone
// when Sub is set; Case alternates WHEN and THEN. Printing relies on these positions without
// checking them again, so a new way of building nodes must keep them.
struct TExpr {
    enum Kind {
        Literal,
        Number,
        String,
        Column,
        Param,
        Func,
        Unary,
        Binary,
        Group,
        SubSelect,
        Case,
        // A bare * has empty Parts; t.* keeps the qualifier there.
        Star,
        Between,
        InList,
        IsNull,
        Exists
    };
    Kind K = Literal;
    QString Text;      // literal text, operator, function name
    QStringList Parts; // qualified name parts (Column, Star qualifier)
    QList<PExpr> Args; // operands, arguments, list items, WHEN/THEN pairs
    PExpr Base, Else;  // CASE
    // Set for SubSelect, Exists and IN (SELECT ...). SubstituteAliases leaves a node that has it
    // untouched.
    PSelect Sub;
    bool Not = false;
    bool Distinct = false;
    // Marks a Number that was written as #...#. Its text is a plain day number, so without the
    // flag IsDate could not tell it from an ordinary number, and ORDER BY could take it for a
    // column position.
    bool DateLiteral = false;
};

// A node of a FROM tree: Join uses Left, Right and On, Group uses Inner, SubSelect uses Sub, and
// Table uses the names. The parser fills the first part; ResolveItem later sets either
// ResolvedSchema alone or Expanded as well.
struct TFrom {
    enum Kind { Table, Join, Group, SubSelect };
    Kind K = Table;
    QString Schema, Name, Alias;
    QString JoinType; // INNER JOIN, LEFT JOIN, ...
    PFrom Left, Right, Inner;
    PExpr On;
    PSelect Sub;
    // resolved
    QString ResolvedSchema;
    PSelect Expanded; // a saved query used as a table
};

struct TSelectItem {
    PExpr E;
    QString Alias;
};

struct TOrderItem {
    PExpr E;
    QString Dir;
};

// One SELECT. The parts of a UNION form a chain through Next, with the joining operator kept on
// the left part. Copies of this struct are shallow: they share the FROM and expression nodes with
// the original, so a change to a node shows in both.
struct TSelect {
    bool Distinct = false, DistinctRow = false;
    // The digits as written after TOP; empty means there is no TOP.
    QString Top;
    bool TopPercent = false;
    QList<TSelectItem> Items;
    // The parts of the dotted name after INTO. Empty marks an ordinary query, which is how
    // TranslateSelect tells the two apart.
    QStringList IntoName;
    QString IntoFile;
    bool HasIntoFile = false;
    QList<PFrom> From;
    QString InFile;
    bool HasInFile = false;
    PExpr Where, Having;
    QList<PExpr> GroupBy;
    QList<TOrderItem> OrderBy;
    QString UnionOp; // joins this part to Next
    PSelect Next;
};

// ---- errors --------------------------------------------------------------------------------------------------

[[noreturn]] void Refuse(const QString &construct, const QString &sql)
{
    // Both texts are filled in by one arg call, so a percent sign inside the SQL is not taken for
    // another placeholder.
    throw EDatabaseError(QStringLiteral("Unsupported SQL: %1. Statement: %2").arg(construct, sql.trimmed()));
}

// Words that cannot be an alias written without AS, nor a column on their own. In "FROM t WHERE"
// the list keeps WHERE from becoming the alias of t. Some of them, such as LEFT and ASC, are
// function names too, so Primary looks for a following "(" before it asks here.
bool IsClauseWord(const TSqlToken &t)
{
    static const char *const words[] = {"FROM", "WHERE",  "GROUP",  "HAVING", "ORDER",     "UNION", "INTO",  "PIVOT",
                                        "IN",   "ON",     "INNER",  "LEFT",   "RIGHT",     "FULL",  "CROSS", "JOIN",
                                        "SET",  "VALUES", "SELECT", "AND",    "OR",        "NOT",   "AS",    "ASC",
                                        "DESC", "WITH",   "LIMIT",  "OUTER",  "TRANSFORM", "THEN",  "WHEN",  "ELSE",
                                        "END",  "XOR",    "EQV",    "IMP",    "MOD",       "LIKE",  "IS",    "BETWEEN"};
    for (const char *w : words)
        if (t.IsWord(w))
            return true;
    return false;
}

// ---- parser --------------------------------------------------------------------------------------------------

class TParser {
public:
    TParser(QList<TSqlToken> tokens, const QString &sql, const QSet<QString> &declared)
        : FToks(std::move(tokens)), FSql(sql), FDeclared(declared)
    {
    }

    // Looking past the end gives the last token, the End token, so lookahead needs no range check
    // of its own. This needs a list that is not empty, which StatementTokens guarantees by keeping
    // the End token.
    const TSqlToken &Peek(int k = 0) const { return FToks[std::min(FPos + k, int(FToks.size()) - 1)]; }
    // The position may run past the end; Peek and Next then keep returning the End token.
    TSqlToken Next() { return FToks[std::min(FPos++, int(FToks.size()) - 1)]; }
    bool AtEnd() const { return Peek().Is(K::End); }
    bool AcceptWord(const char *w)
    {
        if (!Peek().IsWord(w))
            return false;
        ++FPos;
        return true;
    }
    void ExpectWord(const char *w)
    {
        if (!AcceptWord(w))
            Unexpected(QLatin1String(w));
    }
    bool Accept(K kind)
    {
        if (!Peek().Is(kind))
            return false;
        ++FPos;
        return true;
    }
    void Expect(K kind, const char *what)
    {
        if (!Accept(kind))
            Unexpected(QLatin1String(what));
    }
    [[noreturn]] void Unexpected(const QString &expected = QString()) const
    {
        const TSqlToken &t = Peek();
        QString found = t.Is(K::End) ? QStringLiteral("end of statement") : QStringLiteral("'%1'").arg(t.Text);
        if (!expected.isEmpty())
            found += QStringLiteral(" where %1 was expected").arg(expected);
        Refuse(QStringLiteral("%1 at position %2").arg(found).arg(t.Pos + 1), FSql);
    }
    const QString &Sql() const { return FSql; }
    // An optional WHERE clause that must close the statement; null when there is none.
    PExpr WhereAtEnd()
    {
        // Used by UPDATE and DELETE, where nothing may follow the condition. The null result is
        // passed on, and the printing code tests it before adding a WHERE.
        PExpr where;
        if (AcceptWord("WHERE"))
            where = Expr();
        if (!AtEnd())
            Unexpected(QStringLiteral("end of statement"));
        return where;
    }

    // A name: bare or bracketed, refusing the server dialect's temporary tables and variables.
    QString Name()
    {
        // A bracketed name returns before the tests for '#' and '@', so [#x] is an ordinary name
        // while a bare #x is refused. Bare keywords are accepted here, so callers for which the
        // name is optional ask AtName first.
        const TSqlToken t = Peek();
        if (t.Is(K::QuotedName)) {
            ++FPos;
            return t.Value;
        }
        if (!t.Is(K::Name))
            Unexpected(QStringLiteral("a name"));
        if (t.Text.startsWith(u'#'))
            Refuse(QStringLiteral("server temporary table %1").arg(t.Text), FSql);
        if (t.Text.startsWith(u'@'))
            Refuse(QStringLiteral("server variable %1").arg(t.Text), FSql);
        ++FPos;
        return t.Value;
    }
    // Brackets make a name out of a keyword: [Order] can be an alias without AS, a bare Order
    // cannot.
    bool AtName() const { return Peek().Is(K::QuotedName) || (Peek().Is(K::Name) && !IsClauseWord(Peek())); }

    // a.b.c with a check against the server's "db..table".
    QStringList DottedName()
    {
        // Reads a, a.b, a.b.c and so on into a list and leaves the limit on the number of parts to
        // the caller.
        QStringList parts{Name()};
        while (Peek().Is(K::Dot)) {
            if (Peek(1).Is(K::Dot))
                Refuse(QStringLiteral("three-part name %1..").arg(parts.join(u'.')), FSql);
            // The dot and star of "t.*" are left unread, so that the star is not asked for as a
            // name.
            if (Peek(1).IsOp("*"))
                break;
            ++FPos;
            parts << Name();
        }
        return parts;
    }

    // ---- queries ----

    PSelect Query()
    {
        // Parts are chained in the order written, and "cur" walks to the newest one. For "A UNION
        // B UNION ALL C", A carries UNION and B carries UNION ALL, while the last part carries no
        // operator. The first part is returned and stands for the whole chain.
        PSelect first = SelectPart();
        PSelect cur = first;
        while (Peek().IsWord("UNION")) {
            Next();
            cur->UnionOp = AcceptWord("ALL") ? QStringLiteral("UNION ALL") : QStringLiteral("UNION");
            cur->Next = SelectPart();
            cur = cur->Next;
        }
        return first;
    }

    PSelect SelectPart()
    {
        // A parenthesised SELECT is read as a whole query, so it may hold a UNION of its own.
        if (Peek().Is(K::LParen) && Peek(1).IsWord("SELECT")) {
            Next();
            PSelect s = Query();
            Expect(K::RParen, "')'");
            return s;
        }
        ExpectWord("SELECT");
        auto s = std::make_shared<TSelect>();
        // The words before the select list may come in any order; the loop ends at the first token
        // that is none of them. ALL is read and changes nothing, as it is the default.
        for (;;) {
            if (AcceptWord("DISTINCT"))
                s->Distinct = true;
            else if (AcceptWord("DISTINCTROW"))
                s->DistinctRow = true;
            else if (AcceptWord("ALL")) {
            } else if (AcceptWord("TOP")) {
                const TSqlToken n = Next();
                if (!n.Is(K::Number))
                    Unexpected(QStringLiteral("a number after TOP"));
                s->Top = n.Text;
                s->TopPercent = AcceptWord("PERCENT");
            } else {
                break;
            }
        }
        // An alias may follow without AS. AtName keeps the next clause word out of it: in "SELECT
        // a b FROM t" b is the alias, in "SELECT a FROM t" there is none.
        do {
            TSelectItem item;
            item.E = Expr();
            if (AcceptWord("AS"))
                item.Alias = Name();
            else if (AtName())
                item.Alias = Name();
            s->Items << item;
        } while (Accept(K::Comma));
        if (AcceptWord("INTO")) {
            s->IntoName = DottedName();
            // IN with a path after INTO names the database that receives the new table; IN after
            // FROM names the one that is read. The two are kept apart because one statement may
            // have both.
            if (Peek().IsWord("IN")) {
                Next();
                s->IntoFile = InFilePath();
                s->HasIntoFile = true;
            }
        }
        if (AcceptWord("FROM")) {
            s->From = FromList();
            // FromList stops before this IN, even behind an ON condition, because Comparison takes
            // IN for a list test only when "(" follows it.
            if (Peek().IsWord("IN")) {
                Next();
                s->InFile = InFilePath();
                s->HasInFile = true;
            }
        }
        if (AcceptWord("WHERE"))
            s->Where = Expr();
        if (AcceptWord("GROUP")) {
            ExpectWord("BY");
            do
                s->GroupBy << Expr();
            while (Accept(K::Comma));
        }
        if (AcceptWord("HAVING"))
            s->Having = Expr();
        if (AcceptWord("ORDER")) {
            ExpectWord("BY");
            // A direction that was not written stays empty and is left out of the printed order.
            do {
                TOrderItem o;
                o.E = Expr();
                if (AcceptWord("DESC"))
                    o.Dir = QStringLiteral("DESC");
                else if (AcceptWord("ASC"))
                    o.Dir = QStringLiteral("ASC");
                s->OrderBy << o;
            } while (Accept(K::Comma));
        }
        return s;
    }

    QString InFilePath()
    {
        // Only a plain file path is accepted. Connect strings are told by three signs: a bracketed
        // text, a second text behind the first, or a semicolon inside. The second text is looked
        // for before the test for an empty path, so an empty path followed by [...] is reported as
        // a connect string.
        const TSqlToken t = Peek();
        if (t.Is(K::QuotedName))
            Refuse(QStringLiteral("IN with a connect string [%1]").arg(t.Value), FSql);
        if (!t.Is(K::String))
            Unexpected(QStringLiteral("a quoted database path after IN"));
        ++FPos;
        if (Peek().Is(K::QuotedName) || Peek().Is(K::String))
            Refuse(QStringLiteral("IN with a connect string %1").arg(Peek().Text), FSql);
        if (t.Value.trimmed().isEmpty())
            Refuse(QStringLiteral("IN with an empty database path"), FSql);
        if (t.Value.contains(u';'))
            Refuse(QStringLiteral("IN with a connect string '%1'").arg(t.Value), FSql);
        return t.Value;
    }

    QList<PFrom> FromList()
    {
        // Items separated by commas stay separate list entries; each may be a whole join tree.
        QList<PFrom> list;
        do
            list << JoinExpr();
        while (Accept(K::Comma));
        return list;
    }

    PFrom JoinExpr()
    {
        // Joins group to the left: "a JOIN b ON x JOIN c ON y" gives Join(Join(a, b), c). The
        // right side is one primary, so a join on the right has to be written in parentheses. JOIN
        // without a leading word is an inner join.
        PFrom left = FromPrimary();
        for (;;) {
            QString type;
            if (AcceptWord("INNER"))
                type = QStringLiteral("INNER JOIN");
            else if (AcceptWord("LEFT"))
                type = QStringLiteral("LEFT JOIN");
            else if (AcceptWord("RIGHT"))
                type = QStringLiteral("RIGHT JOIN");
            else if (AcceptWord("FULL"))
                type = QStringLiteral("FULL JOIN");
            else if (Peek().IsWord("JOIN"))
                type = QStringLiteral("INNER JOIN");
            else
                break;
            // OUTER adds nothing to LEFT, RIGHT or FULL and is dropped.
            AcceptWord("OUTER");
            ExpectWord("JOIN");
            auto j = std::make_shared<TFrom>();
            j->K = TFrom::Join;
            j->JoinType = type;
            j->Left = left;
            j->Right = FromPrimary();
            ExpectWord("ON");
            j->On = Expr();
            left = j;
        }
        return left;
    }

    PFrom FromPrimary()
    {
        // After "(" the next word decides: SELECT begins a subquery, anything else a parenthesised
        // join. The alias is read after both forms as well as after a table name.
        auto f = std::make_shared<TFrom>();
        if (Accept(K::LParen)) {
            if (Peek().IsWord("SELECT")) {
                f->K = TFrom::SubSelect;
                f->Sub = Query();
            } else {
                f->K = TFrom::Group;
                f->Inner = JoinExpr();
            }
            Expect(K::RParen, "')'");
        } else {
            // Tested before the name is read, because a bracketed connect string would otherwise
            // pass as a table name.
            if (Peek().Is(K::QuotedName) && Peek().Value.contains(u';'))
                Refuse(QStringLiteral("connect string [%1]").arg(Peek().Value), FSql);
            const QStringList parts = DottedName();
            // At most schema and table are allowed, so the last part is the table and a first of
            // two is its schema.
            if (parts.size() > 2)
                Refuse(QStringLiteral("table name %1").arg(parts.join(u'.')), FSql);
            f->Name = parts.last();
            if (parts.size() == 2)
                f->Schema = parts.first();
        }
        if (AcceptWord("AS"))
            f->Alias = Name();
        else if (AtName())
            f->Alias = Name();
        return f;
    }

    // ---- expressions, lowest precedence first ----

    PExpr Expr() { return BinaryLevel(0); }

    static PExpr MakeBinary(const QString &op, PExpr l, PExpr r)
    {
        // The operator text is what the type tests and PrintRaw compare, so it has to be in the
        // one spelling they know: upper-case words, and <> for inequality.
        auto e = std::make_shared<TExpr>();
        e->K = TExpr::Binary;
        e->Text = op;
        e->Args = {std::move(l), std::move(r)};
        return e;
    }

    PExpr BinaryLevel(int level)
    {
        // The words stand loosest first, and the index is the level. For "a OR b AND c" the OR
        // level asks the AND level for each side, so the right side comes back as "b AND c".
        // Repeats of one word group to the left.
        static const char *const words[] = {"IMP", "EQV", "XOR", "OR", "AND"};
        if (level < 5) {
            PExpr l = BinaryLevel(level + 1);
            while (Peek().IsWord(words[level])) {
                Next();
                l = MakeBinary(QLatin1String(words[level]), l, BinaryLevel(level + 1));
            }
            return l;
        }
        return NotLevel();
    }

    PExpr NotLevel()
    {
        // NOT stands between AND and the comparisons: "NOT a = b" means NOT (a = b), while "NOT a
        // AND b" means (NOT a) AND b. The recursion accepts several NOTs in a row.
        if (AcceptWord("NOT")) {
            auto e = std::make_shared<TExpr>();
            e->K = TExpr::Unary;
            e->Text = QStringLiteral("NOT");
            e->Args = {NotLevel()};
            return e;
        }
        return Comparison();
    }

    PExpr Comparison()
    {
        // Each round wraps what was read so far as the left operand of the next test, so "a = b IS
        // NULL" tests the result of the comparison. The loop ends when no comparison follows.
        PExpr l = Arithmetic();
        for (;;) {
            const TSqlToken t = Peek();
            if (t.Is(K::Op) && (t.Text == u"=" || t.Text == u"<>" || t.Text == u"<" || t.Text == u">" ||
                                t.Text == u"<=" || t.Text == u">=" || t.Text == u"!=")) {
                Next();
                // Both spellings of inequality become <>, the only one that IsPredicate lists.
                l = MakeBinary(t.Text == u"!=" ? QStringLiteral("<>") : t.Text, l, Arithmetic());
                continue;
            }
            bool negated = false;
            // NOT is consumed only together with LIKE, BETWEEN or IN, which are looked at one
            // token ahead. Any other NOT stays unread for the caller, such as the one of "DEFAULT
            // 0 NOT NULL".
            if (t.IsWord("NOT") && (Peek(1).IsWord("LIKE") || Peek(1).IsWord("BETWEEN") || Peek(1).IsWord("IN"))) {
                Next();
                negated = true;
            }
            if (AcceptWord("LIKE")) {
                l = MakeBinary(negated ? QStringLiteral("NOT LIKE") : QStringLiteral("LIKE"), l, Arithmetic());
                continue;
            }
            if (AcceptWord("BETWEEN")) {
                auto e = std::make_shared<TExpr>();
                e->K = TExpr::Between;
                e->Not = negated;
                // The bounds are read below the logical operators, so the AND between them is not
                // taken for a logical AND. In "x BETWEEN 1 AND 2 AND y" the second AND goes back
                // to BinaryLevel.
                PExpr lo = Arithmetic();
                ExpectWord("AND");
                e->Args = {l, lo, Arithmetic()};
                l = e;
                continue;
            }
            // Without "(" the IN is left alone: it may be the IN 'path' that follows a FROM clause
            // ending in an ON condition.
            if (Peek().IsWord("IN") && Peek(1).Is(K::LParen)) {
                Next();
                Next();
                auto e = std::make_shared<TExpr>();
                e->K = TExpr::InList;
                e->Not = negated;
                e->Args = {l};
                if (Peek().IsWord("SELECT")) {
                    e->Sub = Query();
                } else {
                    do
                        e->Args << Expr();
                    while (Accept(K::Comma));
                }
                Expect(K::RParen, "')'");
                l = e;
                continue;
            }
            // Reached when NOT IN is not followed by "(", since NOT has been consumed by then.
            if (negated)
                Unexpected();
            if (Peek().IsWord("IS")) {
                Next();
                auto e = std::make_shared<TExpr>();
                e->K = TExpr::IsNull;
                e->Not = AcceptWord("NOT");
                ExpectWord("NULL");
                e->Args = {l};
                l = e;
                continue;
            }
            return l;
        }
    }

    // & + - Mod \ * and /, loosest first.
    PExpr Arithmetic(int level = 0)
    {
        static const std::vector<std::vector<const char *>> levels = {{"&"}, {"+", "-"}, {"MOD"}, {"\\"}, {"*", "/"}};
        if (level == int(levels.size()))
            return UnaryLevel();
        PExpr l = Arithmetic(level + 1);
        for (;;) {
            const char *found = nullptr;
            for (const char *op : levels[size_t(level)])
                if (Peek().IsOp(op) || Peek().IsWord(op))
                    found = op;
            if (!found)
                return l;
            Next();
            l = MakeBinary(QLatin1String(found), l, Arithmetic(level + 1));
        }
    }

    PExpr UnaryLevel()
    {
        // Signs bind looser than the power operator, so "-2 ^ 2" is -(2 ^ 2). ColumnDefinition
        // calls this method directly to read a DEFAULT value.
        if (Peek().IsOp("-") || Peek().IsOp("+")) {
            const QString op = Next().Text;
            auto e = std::make_shared<TExpr>();
            e->K = TExpr::Unary;
            e->Text = op;
            e->Args = {UnaryLevel()};
            return e;
        }
        return Power();
    }

    PExpr Power()
    {
        // Powers group to the left: "2 ^ 3 ^ 2" is (2 ^ 3) ^ 2, that is 64.
        PExpr l = Primary();
        while (Peek().IsOp("^")) {
            Next();
            l = MakeBinary(QStringLiteral("^"), l, Primary());
        }
        return l;
    }

    PExpr Primary()
    {
        // Reads one operand. The token kind settles most cases; for names the order of the tests
        // matters: constants, EXISTS and CASE, then functions, then the refusal of clause words,
        // and last columns and declared parameters.
        const TSqlToken t = Peek();
        auto e = std::make_shared<TExpr>();
        switch (t.Kind) {
        case K::Number:
            Next();
            e->K = TExpr::Number;
            e->Text = t.Text;
            return e;
        case K::Date:
            Next();
            e->K = TExpr::Number;
            // A date goes on as the number of its day, taken from Value, because Text still has
            // the '#' signs.
            e->Text = t.Value;
            e->DateLiteral = true;
            return e;
        case K::String:
            Next();
            e->K = TExpr::String;
            e->Text = t.Value;
            return e;
        case K::Param:
            Next();
            e->K = TExpr::Param;
            // Each bare ? gets a name of its own, ?1, ?2 and so on. Run counts them the same way
            // over the tokens before parsing, so both sides must number them from 1 in the order
            // written, or values would go to the wrong places.
            e->Text = t.Value.isEmpty() ? QStringLiteral("?%1").arg(++FAnonymous) : t.Value;
            return e;
        case K::LParen:
            Next();
            if (Peek().IsWord("SELECT")) {
                e->K = TExpr::SubSelect;
                e->Sub = Query();
            } else {
                e->K = TExpr::Group;
                e->Args = {Expr()};
            }
            Expect(K::RParen, "')'");
            return e;
        case K::Op:
            // A star is accepted as an operand here, which is how "SELECT *" and "Count(*)" are
            // read.
            if (t.Text == u"*") {
                Next();
                e->K = TExpr::Star;
                return e;
            }
            Unexpected();
        case K::Name:
        case K::QuotedName:
            break;
        default:
            Unexpected();
        }
        if (t.Is(K::Name)) {
            if (t.IsWord("NULL")) {
                Next();
                e->K = TExpr::Literal;
                e->Text = QStringLiteral("NULL");
                return e;
            }
            // The engine's constants become -1 and 0. Only bare words are meant; [Yes] in brackets
            // is a column. The test comes before the one for clause words because ON is among
            // those too.
            if (t.IsWord("TRUE") || t.IsWord("YES") || t.IsWord("ON") || t.IsWord("FALSE") || t.IsWord("NO") ||
                t.IsWord("OFF")) {
                Next();
                e->K = TExpr::Number;
                e->Text =
                    t.IsWord("TRUE") || t.IsWord("YES") || t.IsWord("ON") ? QStringLiteral("-1") : QStringLiteral("0");
                return e;
            }
            if (t.IsWord("EXISTS") && Peek(1).Is(K::LParen)) {
                Next();
                Next();
                e->K = TExpr::Exists;
                e->Sub = Query();
                Expect(K::RParen, "')'");
                return e;
            }
            if (t.IsWord("CASE"))
                return CaseExpr();
            // A name before "(" is a function, even if it is also a clause word: Left(x, 2) is a
            // call, while a lone LEFT is refused just below.
            if (Peek(1).Is(K::LParen))
                return Function();
            if (IsClauseWord(t))
                Unexpected();
        }
        QStringList parts{Name()};
        while (Peek().Is(K::Dot)) {
            if (Peek(1).Is(K::Dot))
                Refuse(QStringLiteral("three-part name %1..").arg(parts.join(u'.')), FSql);
            Next();
            if (Peek().IsOp("*")) {
                Next();
                e->K = TExpr::Star;
                e->Parts = parts;
                return e;
            }
            parts << Name();
        }
        // A name from the PARAMETERS clause is a parameter when it stands alone, in brackets or
        // not; behind a qualifier it stays a column. The set holds lower-case names, hence the
        // folding. Run repeats this rule on the tokens, so the two must be changed together.
        if (parts.size() == 1 && FDeclared.contains(parts.first().toLower())) {
            e->K = TExpr::Param;
            e->Text = parts.first();
            return e;
        }
        e->K = TExpr::Column;
        e->Parts = parts;
        return e;
    }

    PExpr Function()
    {
        auto e = std::make_shared<TExpr>();
        e->K = TExpr::Func;
        // The name is kept as written; FindFunction compares it without regard to case, and a
        // function registered by the program is printed with this spelling.
        e->Text = Next().Text;
        Expect(K::LParen, "'('");
        if (!Accept(K::RParen)) {
            if (AcceptWord("DISTINCT"))
                e->Distinct = true;
            do
                e->Args << Expr();
            while (Accept(K::Comma));
            Expect(K::RParen, "')'");
        }
        return e;
    }

    PExpr CaseExpr()
    {
        ExpectWord("CASE");
        auto e = std::make_shared<TExpr>();
        e->K = TExpr::Case;
        // "CASE x WHEN 1" has a base whose value is compared, "CASE WHEN a = 1" has none. Base
        // stays null in the second form, and PrintRaw then prints the WHEN parts as conditions.
        if (!Peek().IsWord("WHEN"))
            e->Base = Expr();
        while (AcceptWord("WHEN")) {
            e->Args << Expr();
            ExpectWord("THEN");
            e->Args << Expr();
        }
        if (AcceptWord("ELSE"))
            e->Else = Expr();
        ExpectWord("END");
        return e;
    }

private:
    // The list ends with an End token and does not change after construction, so references
    // returned by Peek stay valid while the parser lives.
    QList<TSqlToken> FToks;
    int FPos = 0;
    int FAnonymous = 0;
    QString FSql;
    QSet<QString> FDeclared;
};

// ---- printing ------------------------------------------------------------------------------------------------

QString SqlString(const QString &s)
{
    // Quotes inside are doubled, so O'Neil becomes 'O''Neil'. Table and column names that are
    // stored as values in the catalog tables pass through here as well.
    QString out = QStringLiteral("'");
    out += QString(s).replace(u'\'', QStringLiteral("''"));
    out += u'\'';
    return out;
}

QString Ident(const QString &name)
{
    return SqlTranslator::QuoteName(name);
}

QString Qualified(const QString &schema, const QString &name)
{
    return schema.isEmpty() ? Ident(name) : Ident(schema) + u'.' + Ident(name);
}

// Printed text together with the strength of its outermost operator, which Wrap needs to decide on
// parentheses.
struct TPrinted {
    QString Text;
    // The values in use are 1 for OR, 2 for AND, 3 for NOT, 4 for comparisons, 6 for + and -, 7
    // for * and /, and 10 for a sign. Wrap is also called with 5, which no text carries: it puts
    // comparisons in parentheses and leaves arithmetic bare.
    int Prec; // 100 atomic; SQLite precedences otherwise
};

struct TScopeTable {
    QString Qualifier; // alias, or the table name
    QString Schema;
    QString Table; // empty for a subquery
};

// Rename is a plain call under another name. The other kinds have their own case in PrintFunction,
// and the type tests look at the kind to find which arguments decide the type of the result.
enum class TFnKind { Rename, IsNull, Nz, Switch, Choose, Aggregate, NumericAggregate };

// One row per engine function. Jet is the upper-case name looked for; Emit is what is printed,
// empty where PrintFunction builds the whole text itself. The argument limits include both ends.
struct TFnMap {
    const char *Jet;
    const char *Emit;
    TFnKind Kind;
    // True when the result is a number whatever the arguments are. IsNumeric depends on it, and
    // through it the choice between SQLite's + and jet_add.
    bool Numeric;
    int MinArgs;
    int MaxArgs;
};

// FindFunction takes the first match, so a name belongs here once. Min and Max take a single
// argument because SQLite's min and max with two or more are not aggregates but pick among their
// arguments.
const TFnMap kFunctions[] = {
    {"IIF", "iif", TFnKind::Rename, false, 3, 3},
    {"ISNULL", "", TFnKind::IsNull, true, 1, 1},
    {"NZ", "ifnull", TFnKind::Nz, false, 1, 2},
    {"SWITCH", "", TFnKind::Switch, false, 2, 64},
    {"CHOOSE", "", TFnKind::Choose, false, 2, 64},
    {"VAL", "jet_val", TFnKind::Rename, true, 1, 1},
    {"STR", "jet_str", TFnKind::Rename, false, 1, 1},
    {"CSTR", "jet_cstr", TFnKind::Rename, false, 1, 1},
    {"CINT", "jet_cint", TFnKind::Rename, true, 1, 1},
    {"CLNG", "jet_clng", TFnKind::Rename, true, 1, 1},
    {"CDBL", "jet_cdbl", TFnKind::Rename, true, 1, 1},
    {"CSNG", "jet_csng", TFnKind::Rename, true, 1, 1},
    {"CCUR", "jet_ccur", TFnKind::Rename, true, 1, 1},
    {"CBOOL", "jet_cbool", TFnKind::Rename, true, 1, 1},
    {"CDATE", "jet_cdate", TFnKind::Rename, true, 1, 1},
    {"CVDATE", "jet_cdate", TFnKind::Rename, true, 1, 1},
    {"INT", "jet_int", TFnKind::Rename, true, 1, 1},
    {"FIX", "jet_fix", TFnKind::Rename, true, 1, 1},
    {"ABS", "abs", TFnKind::Rename, true, 1, 1},
    {"SGN", "jet_sgn", TFnKind::Rename, true, 1, 1},
    {"SQR", "jet_sqr", TFnKind::Rename, true, 1, 1},
    {"EXP", "jet_exp", TFnKind::Rename, true, 1, 1},
    {"LOG", "jet_log", TFnKind::Rename, true, 1, 1},
    {"ROUND", "jet_round", TFnKind::Rename, true, 1, 2},
    {"UCASE", "jet_ucase", TFnKind::Rename, false, 1, 1}, // every letter, not ASCII alone
    {"LCASE", "jet_lcase", TFnKind::Rename, false, 1, 1},
    {"UPPER", "upper", TFnKind::Rename, false, 1, 1},
    {"LOWER", "lower", TFnKind::Rename, false, 1, 1},
    {"LEN", "jet_len", TFnKind::Rename, true, 1, 1},
    {"TRIM", "jet_trim", TFnKind::Rename, false, 1, 1},
    {"LTRIM", "jet_ltrim", TFnKind::Rename, false, 1, 1},
    {"RTRIM", "jet_rtrim", TFnKind::Rename, false, 1, 1},
    {"LEFT", "jet_left", TFnKind::Rename, false, 2, 2},
    {"RIGHT", "jet_right", TFnKind::Rename, false, 2, 2},
    {"MID", "jet_mid", TFnKind::Rename, false, 2, 3},
    {"INSTR", "jet_instr", TFnKind::Rename, true, 2, 4},
    {"STRCOMP", "jet_strcomp", TFnKind::Rename, true, 2, 3},
    {"ISNUMERIC", "jet_isnumeric", TFnKind::Rename, true, 1, 1},
    {"FORMATNUMBER", "jet_formatnumber", TFnKind::Rename, false, 1, 5},
    {"FORMATCURRENCY", "jet_formatcurrency", TFnKind::Rename, false, 1, 5},
    {"FORMATPERCENT", "jet_formatpercent", TFnKind::Rename, false, 1, 5},
    {"SPACE", "jet_space", TFnKind::Rename, false, 1, 1},
    {"STRING", "jet_string", TFnKind::Rename, false, 2, 2},
    {"CHR", "jet_chr", TFnKind::Rename, false, 1, 1},
    {"ASC", "jet_asc", TFnKind::Rename, true, 1, 1},
    {"FORMAT", "jet_format", TFnKind::Rename, false, 1, 2},
    {"YEAR", "jet_year", TFnKind::Rename, true, 1, 1},
    {"MONTH", "jet_month", TFnKind::Rename, true, 1, 1},
    {"DAY", "jet_day", TFnKind::Rename, true, 1, 1},
    {"HOUR", "jet_hour", TFnKind::Rename, true, 1, 1},
    {"MINUTE", "jet_minute", TFnKind::Rename, true, 1, 1},
    {"SECOND", "jet_second", TFnKind::Rename, true, 1, 1},
    {"WEEKDAY", "jet_weekday", TFnKind::Rename, true, 1, 2},
    {"DATEPART", "jet_datepart", TFnKind::Rename, true, 2, 3},
    {"DATEADD", "jet_dateadd", TFnKind::Rename, true, 3, 3},
    {"DATEDIFF", "jet_datediff", TFnKind::Rename, true, 3, 4},
    {"DATESERIAL", "jet_dateserial", TFnKind::Rename, true, 3, 3},
    {"TIMESERIAL", "jet_timeserial", TFnKind::Rename, true, 3, 3},
    {"DATEVALUE", "jet_datevalue", TFnKind::Rename, true, 1, 1},
    {"TIMEVALUE", "jet_timevalue", TFnKind::Rename, true, 1, 1},
    {"DATE", "jet_date", TFnKind::Rename, true, 0, 0},
    {"NOW", "jet_now", TFnKind::Rename, true, 0, 0},
    {"TIME", "jet_time", TFnKind::Rename, true, 0, 0},
    {"COALESCE", "coalesce", TFnKind::Rename, false, 1, 64},
    {"IFNULL", "ifnull", TFnKind::Rename, false, 2, 2},
    {"SUM", "sum", TFnKind::NumericAggregate, true, 1, 1},
    {"AVG", "avg", TFnKind::NumericAggregate, true, 1, 1},
    {"COUNT", "count", TFnKind::NumericAggregate, true, 1, 1},
    {"MIN", "min", TFnKind::Aggregate, false, 1, 1},
    {"MAX", "max", TFnKind::Aggregate, false, 1, 1},
    {"FIRST", "jet_first", TFnKind::Aggregate, false, 1, 1},
    {"LAST", "jet_last", TFnKind::Aggregate, false, 1, 1},
    {"STDEV", "jet_stdev", TFnKind::NumericAggregate, true, 1, 1},
    {"STDEVP", "jet_stdevp", TFnKind::NumericAggregate, true, 1, 1},
    {"VAR", "jet_var", TFnKind::NumericAggregate, true, 1, 1},
    {"VARP", "jet_varp", TFnKind::NumericAggregate, true, 1, 1},
};

const TFnMap *FindFunction(const QString &name)
{
    // A null result means that the table has no such name. PrintFunction then asks for functions
    // of the program, while the type tests treat the result as being of no known type.
    for (const TFnMap &f : kFunctions)
        if (name.compare(QLatin1String(f.Jet), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

// Engine DDL words and what they become.
struct TTypeMap {
    const char *Word;
    const char *EngineType; // as recorded in MSysColumns
};

// Several words lead to one engine type. Each type named on the right needs a declaration in
// DeclaredFor, or columns of it would be created without a type.
const TTypeMap kTypes[] = {
    {"TEXT", "text"},
    {"VARCHAR", "text"},
    {"CHAR", "text"},
    {"STRING", "text"},
    {"ALPHANUMERIC", "text"},
    {"NVARCHAR", "text"},
    {"NCHAR", "text"},
    {"MEMO", "memo"},
    {"LONGTEXT", "memo"},
    {"NOTE", "memo"},
    {"LONGCHAR", "memo"},
    {"NTEXT", "memo"},
    {"LONG", "long"},
    {"INT", "long"},
    {"INTEGER", "long"},
    {"INTEGER4", "long"},
    {"SHORT", "short"},
    {"SMALLINT", "short"},
    {"INTEGER2", "short"},
    {"BYTE", "byte"},
    {"TINYINT", "byte"},
    {"INTEGER1", "byte"},
    {"COUNTER", "counter"},
    {"AUTOINCREMENT", "counter"},
    {"IDENTITY", "counter"},
    {"YESNO", "yesno"},
    {"BIT", "yesno"},
    {"LOGICAL", "yesno"},
    {"LOGICAL1", "yesno"},
    {"BOOLEAN", "yesno"},
    {"DOUBLE", "double"},
    {"FLOAT", "double"},
    {"FLOAT8", "double"},
    {"NUMBER", "double"},
    {"NUMERIC", "double"},
    {"DECIMAL", "double"},
    {"IEEEDOUBLE", "double"},
    {"SINGLE", "single"},
    {"REAL", "single"},
    {"FLOAT4", "single"},
    {"IEEESINGLE", "single"},
    {"CURRENCY", "currency"},
    {"MONEY", "currency"},
    {"DATETIME", "datetime"},
    {"DATE", "datetime"},
    {"TIME", "datetime"},
    {"TIMESTAMP", "datetime"},
    {"LONGBINARY", "longbinary"},
    {"OLEOBJECT", "longbinary"},
    {"GENERAL", "longbinary"},
    {"IMAGE", "longbinary"},
    {"BINARY", "longbinary"},
    {"VARBINARY", "longbinary"},
    {"GUID", "guid"},
    {"UNIQUEIDENTIFIER", "guid"},
};

QString EngineTypeOf(const QString &word)
{
    // The empty result for an unknown word is tested by the callers: ColumnDefinition refuses it
    // and DeclaredType raises, while a PARAMETERS clause passes it on as "no type known".
    for (const TTypeMap &t : kTypes)
        if (word.compare(QLatin1String(t.Word), Qt::CaseInsensitive) == 0)
            return QLatin1String(t.EngineType);
    return QString();
}

QString DeclaredFor(const QString &engineType, int size)
{
    // Text without a size gets 255. NOCASE in the declaration gives text columns their case rule,
    // which is why IsText need not count columns.
    if (engineType == u"text")
        return QStringLiteral("TEXT(%1) COLLATE NOCASE").arg(size > 0 ? size : 255);
    // SQLite derives a column's affinity from the words of its type. SINGLE alone would give a
    // numeric column that turns whole values into integers; the added REAL keeps them real. The
    // counter entry is used for counters that are not the table's sole key, as those get another
    // definition in EmitCreateTable.
    static const QHash<QString, QString> declared = {{"memo", "LONGTEXT COLLATE NOCASE"},
                                                     {"long", "LONG"},
                                                     {"short", "SHORT"},
                                                     {"byte", "BYTE"},
                                                     {"counter", "COUNTER"},
                                                     {"yesno", "YESNO"},
                                                     {"double", "DOUBLE"},
                                                     {"single", "SINGLE REAL"},
                                                     {"currency", "CURRENCY"},
                                                     {"datetime", "DATETIME"},
                                                     {"longbinary", "LONGBINARY"},
                                                     {"guid", "TEXT(40) COLLATE NOCASE"}};
    return declared.value(engineType);
}

// The engine type of a catalogued column, for copies made by SELECT ... INTO (counters become plain longs).
QString EngineTypeOfClass(TColumnClass c)
{
    // A class missing here gives an empty type, and the copied column is then created without one.
    // Large integers come out as long.
    static const QHash<TColumnClass, QString> types = {
        {TColumnClass::Text, "text"},     {TColumnClass::Memo, "memo"},         {TColumnClass::Integer, "long"},
        {TColumnClass::Counter, "long"},  {TColumnClass::LargeInt, "long"},     {TColumnClass::SmallInt, "short"},
        {TColumnClass::Byte, "byte"},     {TColumnClass::Boolean, "yesno"},     {TColumnClass::Float, "double"},
        {TColumnClass::Single, "single"}, {TColumnClass::Currency, "currency"}, {TColumnClass::DateTime, "datetime"},
        {TColumnClass::Time, "datetime"}, {TColumnClass::Binary, "longbinary"}, {TColumnClass::Guid, "guid"}};
    return types.value(c);
}

// A column as DDL or SELECT ... INTO describes it. EmitCreateTable turns it into a definition,
// EmitColumnRecord into a catalog row and EmitColumnTriggers into triggers.
struct TColumnDef {
    QString Name;
    QString EngineType; // empty: no declared type (an expression copied by SELECT ... INTO)
    int Size = 0;
    bool Required = false;
    // Changes its meaning in EmitCreateTable: afterwards it is true only for a counter that became
    // SQLite's own key, and EmitColumnTriggers reads it in that sense.
    bool PrimaryKey = false;
    bool TimeOnly = false;
    bool UniqueIndex = false;
    QString IndexName; // of a column-level key
    QString DefaultSql;
};

struct TIndexDef {
    QString Name;
    // The suffix is part of the string. EmitIndex cuts it off again, so code that adds fields must
    // write exactly " DESC".
    QStringList Fields; // "Name" or "Name DESC"
    bool Primary = false, Unique = false, IgnoreNulls = false, Descending = false;
    // Fields given as Nz(Name, 0): a null is kept as 0, so rows differing only by null and 0 clash in a unique key.
    QSet<QString> NullAsZero = {};
};

// Visits the tables and subqueries of a FROM tree, left to right.
void ForEachLeaf(const PFrom &f, const std::function<void(const PFrom &)> &visit)
{
    // Join and Group nodes are passed through and not visited. The order left to right is also the
    // order in which * lists the tables, and SELECT ... INTO relies on that for its columns.
    switch (f->K) {
    case TFrom::Join:
        ForEachLeaf(f->Left, visit);
        ForEachLeaf(f->Right, visit);
        break;
    case TFrom::Group:
        ForEachLeaf(f->Inner, visit);
        break;
    default:
        visit(f);
    }
}

// The tokens of one statement: a leading PARAMETERS clause adds its names to `declared` and is dropped, so are
// trailing ";"; the server dialect and several statements are refused.
QList<TSqlToken> StatementTokens(const QString &sql, QSet<QString> &declared,
                                 QList<QPair<QString, QString>> *declaredTypes = nullptr)
{
    // The whole text is cut before anything is checked, so an unterminated string or comment is
    // reported first.
    const TSqlLexResult lex = SqlLexer::Tokenize(sql);
    if (lex.ServerMarker)
        Refuse(QStringLiteral("statement marked /*OV*/ is written in the server dialect"), sql);
    QList<TSqlToken> toks = lex.Tokens;
    // A list with one token holds just the End token: the text was empty, or had nothing but
    // spaces and comments.
    if (toks.size() <= 1)
        Refuse(QStringLiteral("empty statement"), sql);
    int start = 0;
    if (toks.first().IsWord("PARAMETERS")) {
        int i = 1;
        while (i < toks.size() && !toks[i].Is(K::Semicolon) && !toks[i].Is(K::End)) {
            // A parameter name stands directly behind PARAMETERS or behind a comma; what follows
            // it is its type. A comma inside a size, as in Decimal(10, 2), is followed by a number
            // and so adds no name. Reading the next token is within range because the End token
            // comes last.
            if ((toks[i].Is(K::Name) || toks[i].Is(K::QuotedName)) && (i == 1 || toks[i - 1].Is(K::Comma))) {
                declared.insert(toks[i].Value.toLower());
                if (declaredTypes)
                    declaredTypes->append({toks[i].Value, toks[i + 1].Is(K::Name) ? EngineTypeOf(toks[i + 1].Text)
                                                                                   : QString()});
            }
            ++i;
        }
        if (i >= toks.size() || !toks[i].Is(K::Semicolon))
            Refuse(QStringLiteral("PARAMETERS clause without ';'"), sql);
        start = i + 1;
    }
    // The semicolon sought is the last but one token, because the End token has to stay. The bound
    // keeps that token even when nothing else is left.
    while (toks.size() > start + 1 && toks[toks.size() - 2].Is(K::Semicolon))
        toks.removeAt(toks.size() - 2);
    // A semicolon that is still there separates two statements. One inside a string is part of a
    // String token and is not seen here.
    for (int i = start; i < toks.size(); ++i)
        if (toks[i].Is(K::Semicolon))
            Refuse(QStringLiteral("several statements in one text"), sql);
    return toks.mid(start);
}

// Translates a single statement. The parameter numbers, scopes and output build up in the fields,
// so a second statement needs a new object, as Translate makes.
class TTranslator {
public:
    TTranslator(const QString &sql, ICatalogInfo &catalog) : FSql(sql), FCat(catalog) {}

    TTranslation Run();

private:
    // statements
    void TranslateSelect(TParser &p);
    void TranslateTransform(TParser &p);
    void TranslateInsert(TParser &p);
    void TranslateUpdate(TParser &p);
    void TranslateDelete(TParser &p);
    void TranslateCreate(TParser &p);
    void TranslateDrop(TParser &p);
    void TranslateAlter(TParser &p);

    // queries
    QString QueryText(const PSelect &s);
    QString SelectText(const PSelect &s, bool inCompound);
    QString SelectCore(const PSelect &s, const QString &distinct);
    QString FromText(const QList<PFrom> &from);
    QString FromItemText(const PFrom &f);
    QString LimitText(const PSelect &s);
    bool OrderedByRowKey(const PSelect &s);
    QString RowIdIn(const QString &qualifier, const QList<PFrom> &from, const PExpr &where);
    void ResolveFrom(const PSelect &s);
    void ResolveItem(const PFrom &f, const QString &inSchema);
    void PushScope(const QList<PFrom> &from);
    void PopScope() { FScopes.removeLast(); }
    void CollectScope(const PFrom &f, QList<TScopeTable> &out);
    const TScopeTable *FindQualifier(const QString &q) const;
    QList<TScopeTable> TablesOf(const QList<PFrom> &from);
    std::optional<TColumnInfo> ColumnOf(const QStringList &parts);
    QString TableOwning(const QStringList &parts, const QList<TScopeTable> &tables);

    // expressions
    TPrinted Print(const PExpr &e);
    TPrinted PrintRaw(const PExpr &e);
    QString Text(const PExpr &e) { return Print(e).Text; }
    TPrinted Cond(const PExpr &e);
    QString CondText(const PExpr &e) { return Cond(e).Text; }
    bool IsPredicate(const PExpr &e);
    bool IsText(const PExpr &e);
    bool IsTextColumn(const PExpr &e);
    bool IsCurrency(const PExpr &e);
    QString NocaseText(const PExpr &e);
    TColumnClass ClassOfItem(const PExpr &e);
    QString TopTiesCount(const PSelect &s, const QString &limit);
    QString Wrap(const TPrinted &p, int prec, bool strict);
    TPrinted PrintFunction(const PExpr &e);
    QString ParamText(const QString &name);
    bool IsNumeric(const PExpr &e);
    bool IsDate(const PExpr &e);
    QString AsText(const PExpr &e);

    // ddl
    TColumnDef ColumnDefinition(TParser &p);
    TIndexDef ConstraintDefinition(TParser &p, const QString &name);
    void EmitCreateTable(const QString &schema, const QString &table, QList<TColumnDef> cols,
                         const QList<TIndexDef> &idx);
    void EmitColumnRecord(const QString &schema, const QString &table, const TColumnDef &c);
    void EmitColumnTriggers(const QString &schema, const QString &table, const TColumnDef &c);
    void EmitIndex(const QString &schema, const QString &table, const TIndexDef &i);
    void DropColumnTriggers(const QString &schema, const QString &table, const QString &column);
    QString TableSchema(const QString &explicitSchema, const QString &name);
    QString TriggerName(const QString &table, const QString &column, const char *what) const
    {
        return table + u'$' + column + u'$' + QLatin1String(what);
    }

    QString FSql;
    // Held by reference: the catalog must outlive the translator. AttachFile on it may also change
    // which schemas exist.
    ICatalogInfo &FCat;
    TTranslation FOut;
    QSet<QString> FDeclared;
    // Lower-case parameter name to its number, counted from 1 as SQLite counts ?1, ?2.
    QHash<QString, int> FParamIndex;
    // One list of tables per query being printed, innermost last. A name not found inside is
    // looked up further out, which is how correlated subqueries find their columns.
    QList<QList<TScopeTable>> FScopes;
    QString FAggFilter; // added to aggregates while printing a crosstab column
    // While printing a view: its own schema, which the stored text must not name, so that the file opens under
    // any schema name.
    QString FViewSchema;
    // Select items printed so far in the current select list, by lower-case alias: a later item may use them.
    QHash<QString, PExpr> FItemAliases;
    // The select whose computed columns' classes go into the translation (the statement's own result).
    const TSelect *FClassesFor = nullptr;
    // Returns a changed copy and leaves the tree it is given alone.
    PExpr SubstituteAliases(const PExpr &e);
    QString SourceTail(const PSelect &s);
    // Used for ORDER BY and GROUP BY: a text expression gets the case rule added, a column brings
    // it from its declaration.
    QString OrderTerm(const PExpr &e) { return IsText(e) ? NocaseText(e) : Text(e); }
};

// ---- parameters and names ----

// Anonymous parameters carry the names "?1", "?2", ... in the order written; their ParamNames entries are empty.
QString TTranslator::ParamText(const QString &name)
{
    // The same name, in whatever case, gets the same number: [Low], [High], [low] give ?1, ?2, ?1.
    // The spelling met first is the one reported in ParamNames. An expression may therefore be
    // printed more than once without adding parameters.
    const QString key = name.toLower();
    auto it = FParamIndex.find(key);
    if (it == FParamIndex.end()) {
        FOut.ParamNames << (name.startsWith(u'?') ? QString() : name);
        it = FParamIndex.insert(key, int(FOut.ParamNames.size()));
    }
    return QStringLiteral("?%1").arg(it.value());
}

QString TTranslator::TableSchema(const QString &explicitSchema, const QString &name)
{
    // A schema written in the statement wins, then the one where the catalog finds the table, then
    // the default. Statements that create a table do not come here: a table of the same name
    // elsewhere must not decide where the new one goes.
    if (!explicitSchema.isEmpty())
        return explicitSchema;
    if (const auto s = FCat.SchemaOfTable(name))
        return *s;
    return FCat.DefaultSchema();
}

void TTranslator::ResolveItem(const PFrom &f, const QString &inSchema)
{
    // Anything but a table still to be resolved is skipped, so a second call on the same node
    // changes nothing.
    if (f->K != TFrom::Table || !f->ResolvedSchema.isEmpty() || f->Expanded)
        return;
    // A schema written before the name wins over the file given by IN, and that file over the
    // catalog's search.
    f->ResolvedSchema = !f->Schema.isEmpty()  ? f->Schema
                        : !inSchema.isEmpty() ? inSchema
                                              : TableSchema(QString(), f->Name);
    // Saved queries come in kinds. A view is read by its name like a table, a parameter query is
    // replaced by its text, and the other kinds cannot be read from and are refused.
    const auto q = FCat.SavedQuery(f->ResolvedSchema, f->Name);
    if (!q || q->Kind.compare(u"view", Qt::CaseInsensitive) == 0)
        return;
    if (q->Kind.compare(u"parameter", Qt::CaseInsensitive) != 0)
        Refuse(QStringLiteral("saved %1 query %2 used as a table").arg(q->Kind, f->Name), FSql);
    // A parameter query is expanded in place; its parameters join this statement's.
    QSet<QString> declared = FDeclared;
    // StatementTokens adds the saved query's own parameter names to the local copy of the set,
    // along with those of the statement.
    const QList<TSqlToken> toks = StatementTokens(q->SqlText, declared);
    TParser sub(toks, q->SqlText, declared);
    const QSet<QString> saved = FDeclared;
    // The wider set is in force only while the saved query is parsed. The parser has by then
    // turned the names into Param nodes, so the statement's own set can come back, and its columns
    // are not mistaken for the saved query's parameters.
    FDeclared = declared;
    f->Expanded = sub.Query();
    FDeclared = saved;
    // The query is printed as a subquery in parentheses. Without an alias, columns qualified by
    // the query's name would no longer be found.
    if (f->Alias.isEmpty())
        f->Alias = f->Name;
}

void TTranslator::ResolveFrom(const PSelect &s)
{
    // A linked dBase table is a copy in the database it was linked into (read there, or through IN from that
    // file); a link no database holds is refused rather than read as something else.
    for (const PFrom &f : s->From)
        ForEachLeaf(f, [&](const PFrom &leaf) {
            if (leaf->K == TFrom::Table && leaf->Name.startsWith(QLatin1String("ZLNK_"), Qt::CaseInsensitive) &&
                !s->HasInFile && !FCat.SchemaOfTable(leaf->Name))
                Refuse(QStringLiteral("linked dBase table %1").arg(leaf->Name), FSql);
        });
    QString inSchema;
    if (s->HasInFile) {
        // The file is attached once for the select, and its schema serves the tables that name
        // none themselves.
        inSchema = FCat.AttachFile(s->InFile);
        FOut.Cacheable = false; // the attachment may be dropped later
    }
    for (const PFrom &f : s->From)
        ForEachLeaf(f, [&](const PFrom &leaf) { ResolveItem(leaf, inSchema); });
}

void TTranslator::CollectScope(const PFrom &f, QList<TScopeTable> &out)
{
    // A table enters under its alias, or else its name. Subqueries and expanded queries enter with
    // an empty Table: their qualifier is known but their columns are not, and lookups by column
    // pass them over.
    ForEachLeaf(f, [&](const PFrom &leaf) {
        if (leaf->K == TFrom::Table && !leaf->Expanded)
            out << TScopeTable{leaf->Alias.isEmpty() ? leaf->Name : leaf->Alias, leaf->ResolvedSchema, leaf->Name};
        else
            out << TScopeTable{leaf->Alias, QString(), QString()};
    });
}

QList<TScopeTable> TTranslator::TablesOf(const QList<PFrom> &from)
{
    QList<TScopeTable> tables;
    for (const PFrom &f : from)
        CollectScope(f, tables);
    return tables;
}

void TTranslator::PushScope(const QList<PFrom> &from)
{
    // Must come after ResolveFrom, because the resolved schema is copied into the scope here.
    // PopScope takes the list away again.
    FScopes << TablesOf(from);
}

const TScopeTable *TTranslator::FindQualifier(const QString &q) const
{
    // Searching from the innermost scope outward lets an inner alias hide the same alias further
    // out. The pointer returned refers into FScopes and holds until that list changes.
    for (int i = int(FScopes.size()) - 1; i >= 0; --i)
        for (const TScopeTable &t : FScopes[i])
            if (t.Qualifier.compare(q, Qt::CaseInsensitive) == 0)
                return &t;
    return nullptr;
}

std::optional<TColumnInfo> TTranslator::ColumnOf(const QStringList &parts)
{
    // The part before the column name is the table's qualifier; anything in front of that is
    // ignored. No result means that the type is unknown, and the type tests then answer false,
    // which leads to the more general output form.
    if (parts.size() >= 2) {
        const TScopeTable *t = FindQualifier(parts[parts.size() - 2]);
        if (!t || t->Table.isEmpty())
            return std::nullopt;
        return FCat.Column(t->Schema, t->Table, parts.last());
    }
    // For a bare name the first table that has the column answers, from the innermost scope
    // outward.
    for (int i = int(FScopes.size()) - 1; i >= 0; --i)
        for (const TScopeTable &t : FScopes[i])
            if (!t.Table.isEmpty())
                if (auto c = FCat.Column(t.Schema, t.Table, parts.last()))
                    return c;
    return std::nullopt;
}

// Qualifier of the table a column reference belongs to, empty when it cannot be told.
QString TTranslator::TableOwning(const QStringList &parts, const QList<TScopeTable> &tables)
{
    // Unlike ColumnOf this looks only at the tables passed in, and a bare name found in two of
    // them has no owner. UPDATE and DISTINCTROW must know the one table, so they refuse the empty
    // result.
    if (parts.size() >= 2) {
        for (const TScopeTable &t : tables)
            if (t.Qualifier.compare(parts[parts.size() - 2], Qt::CaseInsensitive) == 0)
                return t.Qualifier;
        return QString();
    }
    QString owner;
    for (const TScopeTable &t : tables) {
        if (!t.Table.isEmpty() && FCat.Column(t.Schema, t.Table, parts.last())) {
            if (!owner.isEmpty())
                return QString(); // ambiguous
            owner = t.Qualifier;
        }
    }
    return owner;
}

// ---- expressions ----

QString TTranslator::Wrap(const TPrinted &p, int prec, bool strict)
{
    // Equal strength needs parentheses only when strict, which is for the right side of operators
    // that group to the left and for signs. A text of strength 6 asked for at 6 stays bare on the
    // left of a minus and is put in parentheses on its right.
    if (p.Prec > prec || (!strict && p.Prec == prec))
        return p.Text;
    return u'(' + p.Text + u')';
}

bool TTranslator::IsNumeric(const PExpr &e)
{
    // True means proven; false means text or unknown. A parameter or a column of a subquery is not
    // proven, so a "+" with one of them goes through jet_add.
    if (IsPredicate(e))
        return true;
    switch (e->K) {
    case TExpr::Number:
        return true;
    case TExpr::Column: {
        const auto c = ColumnOf(e->Parts);
        return c && c->IsNumeric();
    }
    case TExpr::Unary:
        return true;
    case TExpr::Binary:
        if (e->Text == u"&")
            return false;
        // One side that is not proven is enough to leave the sum open. The other operators give
        // numbers whatever their operands are.
        if (e->Text == u"+")
            return IsNumeric(e->Args[0]) && IsNumeric(e->Args[1]);
        return true;
    case TExpr::Group:
        return IsNumeric(e->Args[0]);
    case TExpr::Func: {
        const TFnMap *f = FindFunction(e->Text);
        if (!f)
            return false;
        if (f->Numeric)
            return true;
        // Min, Max, First and Last have the type of what they are taken over.
        if (f->Kind == TFnKind::Aggregate)
            return !e->Args.isEmpty() && IsNumeric(e->Args[0]);
        if (QString::fromLatin1(f->Jet) == u"IIF")
            return IsNumeric(e->Args[1]) && IsNumeric(e->Args[2]);
        // Nz with one argument falls back to an empty text, so just the form with a numeric
        // fallback counts as a number.
        if (f->Kind == TFnKind::Nz)
            return e->Args.size() == 2 && IsNumeric(e->Args[0]) && IsNumeric(e->Args[1]);
        return false;
    }
    default:
        return false;
    }
}

bool TTranslator::IsDate(const PExpr &e)
{
    // Dates are stored as day numbers, so the printed text does not show which numbers are dates.
    // This test finds them, for places that need them as text and for the classes reported for
    // result columns.
    switch (e->K) {
    case TExpr::Number:
        return e->DateLiteral;
    case TExpr::Column: {
        const auto c = ColumnOf(e->Parts);
        return c && (c->Class == TColumnClass::DateTime || c->Class == TColumnClass::Time);
    }
    case TExpr::Group:
        return IsDate(e->Args[0]);
    case TExpr::Binary: {
        // A date plus or minus a number of days is a date; the difference of two dates is a number.
        const PExpr &l = e->Args[0], &r = e->Args[1];
        // Date + 1 and 1 + date are dates, while the sum of two dates is not. For minus only the
        // left side may be the date.
        if (e->Text == u"+")
            return (IsDate(l) && !IsDate(r) && IsNumeric(r)) || (IsDate(r) && !IsDate(l) && IsNumeric(l));
        if (e->Text == u"-")
            return IsDate(l) && !IsDate(r) && IsNumeric(r);
        return false;
    }
    case TExpr::Func: {
        static const QStringList dateFunctions = {"DATE",      "NOW",       "TIME",  "DATESERIAL", "TIMESERIAL",
                                                  "DATEVALUE", "TIMEVALUE", "CDATE", "CVDATE",     "DATEADD"};
        if (dateFunctions.contains(e->Text.toUpper()))
            return true;
        const TFnMap *f = FindFunction(e->Text);
        if (!f || e->Args.isEmpty())
            return false;
        const QString jet = QString::fromLatin1(f->Jet);
        if (f->Kind == TFnKind::Aggregate)
            return IsDate(e->Args[0]);
        // Nz keeps its first argument's type only where the fallback fits it; Nz(x) falls back to a text.
        if (f->Kind == TFnKind::Nz)
            return IsDate(e->Args[0]) && e->Args.size() == 2 &&
                   (IsNumeric(e->Args[1]) || (e->Args[1]->K == TExpr::Literal && e->Args[1]->Text == u"NULL"));
        // One branch may be NULL as long as the other is a date; with a number or a text in either
        // branch the result is not taken for a date.
        if (jet == u"IIF") {
            auto dateOrNull = [&](const PExpr &a) { return IsDate(a) || (a->K == TExpr::Literal && a->Text == u"NULL"); };
            return dateOrNull(e->Args[1]) && dateOrNull(e->Args[2]) && (IsDate(e->Args[1]) || IsDate(e->Args[2]));
        }
        return false;
    }
    default:
        return false;
    }
}

// Comparisons and logic: SQLite gives them 1 and 0, the engine -1 and 0.
bool TTranslator::IsPredicate(const PExpr &e)
{
    // XOR, EQV and IMP are not listed: they are printed as calls of jet_ functions and get no sign
    // change. A Group does not count either, because its inside is printed through Print and has
    // the sign already; counting it would change the sign twice.
    switch (e->K) {
    case TExpr::Binary: {
        static const QStringList ops = {"=", "<>", "<", ">", "<=", ">=", "LIKE", "NOT LIKE", "AND", "OR"};
        return ops.contains(e->Text);
    }
    case TExpr::Unary:
        return e->Text == u"NOT";
    case TExpr::Between:
    case TExpr::InList:
    case TExpr::IsNull:
    case TExpr::Exists:
        return true;
    case TExpr::Func: {
        const TFnMap *f = FindFunction(e->Text);
        return f && f->Kind == TFnKind::IsNull;
    }
    default:
        return false;
    }
}

// A text value that carries no collation of its own (a text column carries NOCASE from its declaration).
bool TTranslator::IsText(const PExpr &e)
{
    // Decides where COLLATE NOCASE has to be added. Columns are answered with false, whatever
    // their type, and IsTextColumn asks about those.
    switch (e->K) {
    case TExpr::String:
        return true;
    case TExpr::Group:
        return IsText(e->Args[0]);
    case TExpr::Binary:
        // A "+" that is not proven numeric counts as text, since it may join two texts.
        return e->Text == u"&" || (e->Text == u"+" && !IsNumeric(e));
    case TExpr::Case: {
        // THEN values stand at the odd places of Args, so the loop starts at 1 and steps by 2; one
        // text among them makes the whole CASE text.
        for (int i = 1; i < e->Args.size(); i += 2)
            if (IsText(e->Args[i]))
                return true;
        return e->Else && IsText(e->Else);
    }
    case TExpr::Func: {
        // Results known to be numbers or dates are sorted out before the function's own kind is
        // looked at.
        if (IsNumeric(e) || IsDate(e))
            return false;
        const TFnMap *f = FindFunction(e->Text);
        if (!f)
            return false;
        const QString jet = QString::fromLatin1(f->Jet);
        if (f->Kind == TFnKind::Aggregate)
            return !e->Args.isEmpty() && IsText(e->Args[0]);
        if (jet == u"IIF" || f->Kind == TFnKind::Switch || f->Kind == TFnKind::Choose || f->Kind == TFnKind::Nz ||
            jet == u"COALESCE" || jet == u"IFNULL") {
            const int first = jet == u"IIF" || f->Kind == TFnKind::Choose ? 1 : 0;
            for (int i = first; i < e->Args.size(); i += f->Kind == TFnKind::Switch ? 2 : 1)
                if (IsText(e->Args[f->Kind == TFnKind::Switch ? i + 1 : i]))
                    return true;
            return false;
        }
        return true;
    }
    default:
        return false;
    }
}

bool TTranslator::IsTextColumn(const PExpr &e)
{
    // These are the classes that DeclaredFor declares with NOCASE, the GUID column being one of
    // them.
    if (e->K == TExpr::Group)
        return IsTextColumn(e->Args[0]);
    if (e->K != TExpr::Column)
        return false;
    const auto c = ColumnOf(e->Parts);
    return c && (c->Class == TColumnClass::Text || c->Class == TColumnClass::Memo || c->Class == TColumnClass::Guid);
}

// Currency values: the engine's fixed-point type, kept here as numbers rounded to four decimals.
bool TTranslator::IsCurrency(const PExpr &e)
{
    // Products and quotients are not counted as currency: only sums and differences of two
    // currency values keep the type. PrintRaw rounds exactly those, so the two belong together.
    switch (e->K) {
    case TExpr::Column: {
        const auto c = ColumnOf(e->Parts);
        return c && c->Class == TColumnClass::Currency;
    }
    case TExpr::Group:
        return IsCurrency(e->Args[0]);
    case TExpr::Unary:
        return e->Text != u"NOT" && IsCurrency(e->Args[0]);
    case TExpr::Binary:
        return (e->Text == u"+" || e->Text == u"-") && IsCurrency(e->Args[0]) && IsCurrency(e->Args[1]);
    case TExpr::Func: {
        const TFnMap *f = FindFunction(e->Text);
        if (!f || e->Args.isEmpty())
            return false;
        const QString jet = QString::fromLatin1(f->Jet);
        if (jet == u"CCUR")
            return true;
        if (f->Kind == TFnKind::Aggregate || jet == u"SUM" || jet == u"AVG")
            return IsCurrency(e->Args[0]);
        // The fallback must be a number or NULL for the result to stay currency, as for dates in
        // IsDate.
        if (f->Kind == TFnKind::Nz)
            return IsCurrency(e->Args[0]) && e->Args.size() == 2 &&
                   (IsNumeric(e->Args[1]) || (e->Args[1]->K == TExpr::Literal && e->Args[1]->Text == u"NULL"));
        if (jet == u"IIF")
            return IsCurrency(e->Args[1]) && IsCurrency(e->Args[2]);
        return false;
    }
    default:
        return false;
    }
}

QString TTranslator::NocaseText(const PExpr &e)
{
    const TPrinted p = Print(e);
    // COLLATE binds tighter than the binary operators, so without parentheses it would apply to
    // the last operand alone.
    return (p.Prec >= 100 ? p.Text : u'(' + p.Text + u')') + QStringLiteral(" COLLATE NOCASE");
}

// The field class of a computed result column, Unknown when the values read decide it.
TColumnClass TTranslator::ClassOfItem(const PExpr &e)
{
    if (e->K == TExpr::Star)
        return TColumnClass::Unknown;
    if (e->K == TExpr::Column) {
        // A column SQLite reports no type for (a view's computed column) takes the catalog's.
        const auto c = ColumnOf(e->Parts);
        // When SQLite has a declared type for the column, that type speaks for itself and nothing
        // is reported.
        return c && c->DeclaredType.isEmpty() ? c->Class : TColumnClass::Unknown;
    }
    if (IsDate(e)) {
        static const QStringList timeFunctions = {"TIME", "TIMESERIAL", "TIMEVALUE"};
        // A time of day is recognised only when the item is directly one of these functions.
        // Arithmetic on a time, or an aggregate of one, is reported as a date with time.
        return e->K == TExpr::Func && timeFunctions.contains(e->Text.toUpper()) ? TColumnClass::Time
                                                                                 : TColumnClass::DateTime;
    }
    if (IsCurrency(e))
        return TColumnClass::Currency;
    return TColumnClass::Unknown;
}

// A later select item may name an earlier one's alias (the engine allows it, SQLite does not): the alias is
// replaced by the expression it names, unless a column of the sources has that name.
PExpr TTranslator::SubstituteAliases(const PExpr &e)
{
    // Base and Else are often null and are passed in without a test, so null has to come back as
    // null.
    if (!e)
        return e;
    if (e->K == TExpr::Column && e->Parts.size() == 1) {
        const auto it = FItemAliases.constFind(e->Parts.first().toLower());
        // A column of the sources wins over an alias of the same name; the alias is used only when
        // ColumnOf finds nothing.
        if (it != FItemAliases.constEnd() && !ColumnOf(e->Parts)) {
            // The group keeps the replaced expression together: after "a + b AS s", the item "s *
            // 2" becomes (a + b) * 2.
            auto g = std::make_shared<TExpr>();
            g->K = TExpr::Group;
            g->Args = {it.value()};
            return g;
        }
        return e;
    }
    if (e->Sub)
        return e; // a subquery has its own names
    // The node is copied before its operands are replaced, because the parsed tree may be printed
    // again, for instance when TOP counts its ties.
    auto c = std::make_shared<TExpr>(*e);
    for (PExpr &a : c->Args)
        a = SubstituteAliases(a);
    c->Base = SubstituteAliases(e->Base);
    c->Else = SubstituteAliases(e->Else);
    return c;
}

// A value in a text context: dates are written as the engine writes them, not as day numbers.
QString TTranslator::AsText(const PExpr &e)
{
    // Where the result joins a text, a bare day number would show, for instance 45000 in place of
    // a date.
    return IsDate(e) ? QStringLiteral("jet_format(%1, 'General Date')").arg(Text(e)) : Text(e);
}

TPrinted TTranslator::PrintFunction(const PExpr &e)
{
    const TFnMap *f = FindFunction(e->Text);
    if (!f) {
        // A function the program registered on the connection passes under its own name.
        const int programArgs = JetFunctions::ProgramFunctionArgs(e->Text);
        if (programArgs < 0)
            Refuse(QStringLiteral("function %1").arg(e->Text), FSql);
        if (int(e->Args.size()) != programArgs)
            Refuse(QStringLiteral("function %1 with %2 argument(s)").arg(e->Text).arg(e->Args.size()), FSql);
        QStringList args;
        for (const PExpr &a : e->Args)
            args << Text(a);
        return {e->Text + u'(' + args.join(QStringLiteral(", ")) + u')', 100};
    }
    const int n = int(e->Args.size());
    // Count(*) is the one call that may have a bare star. For the other functions the star is
    // refused a few steps below.
    const bool star = n == 1 && e->Args[0]->K == TExpr::Star && e->Args[0]->Parts.isEmpty();
    if (n < f->MinArgs || n > f->MaxArgs)
        Refuse(QStringLiteral("function %1 with %2 argument(s)").arg(e->Text).arg(n), FSql);
    if (star && QString::fromLatin1(f->Jet) != u"COUNT")
        Refuse(QStringLiteral("%1(*)").arg(e->Text), FSql);
    QStringList args;
    // The arguments are first printed as values; the lines below replace those that need another
    // form, such as a condition or a date shown as text. Printing one twice does no harm, because
    // a parameter keeps the number it got the first time.
    for (const PExpr &a : e->Args)
        args << (a->K == TExpr::Star && a->Parts.isEmpty() ? QStringLiteral("*") : Text(a));
    const QString jet = QString::fromLatin1(f->Jet);
    if ((jet == u"CSTR" || (jet == u"FORMAT" && n == 1)) && IsDate(e->Args[0]))
        args[0] = AsText(e->Args[0]);
    // As a condition, "a = 1" is printed without the sign change that a value needs.
    if (jet == u"IIF")
        args[0] = CondText(e->Args[0]);
    if (f->Kind == TFnKind::Switch)
        for (int i = 0; i < n; i += 2)
            args[i] = CondText(e->Args[i]);
    // Min and Max of a text expression follow the engine's case rule, as they do over a text column.
    if ((jet == u"MIN" || jet == u"MAX") && IsText(e->Args[0]))
        args[0] = NocaseText(e->Args[0]);
    switch (f->Kind) {
    case TFnKind::IsNull:
        // IsNull(x) becomes "(x IS NULL)". It counts as a predicate, so Print puts the minus in
        // front when the result is used as a value.
        return {u'(' + Wrap(Print(e->Args[0]), 5, false) + QStringLiteral(" IS NULL)"), 100};
    case TFnKind::Nz:
        // A result that is no date shows a date of the first argument as text, beside the text it falls back to.
        if (IsDate(e->Args[0]) && !IsDate(e))
            args[0] = AsText(e->Args[0]);
        // Nz(x) without a fallback gives an empty text for null, as ifnull(x, '').
        return {QStringLiteral("ifnull(%1, %2)").arg(args[0], n > 1 ? args[1] : QStringLiteral("''")), 100};
    case TFnKind::Switch: {
        // Tests and values come in pairs: Switch(a, b, c, d) becomes CASE WHEN a THEN b WHEN c
        // THEN d END. There is no ELSE, so the result is null when no test holds.
        if (n % 2)
            Refuse(QStringLiteral("Switch with an odd number of arguments"), FSql);
        QString out = QStringLiteral("CASE");
        for (int i = 0; i < n; i += 2)
            out += QStringLiteral(" WHEN %1 THEN %2").arg(args[i], args[i + 1]);
        return {out + QStringLiteral(" END"), 100};
    }
    case TFnKind::Choose: {
        // Choose(2, a, b) becomes CASE jet_fix(2) WHEN 1 THEN a WHEN 2 THEN b END, which gives b.
        // An index outside the list matches no WHEN and gives null.
        QString out = QStringLiteral("CASE jet_fix(%1)").arg(args[0]);
        for (int i = 1; i < n; ++i)
            out += QStringLiteral(" WHEN %1 THEN %2").arg(i).arg(args[i]);
        return {out + QStringLiteral(" END"), 100};
    }
    case TFnKind::Aggregate:
    case TFnKind::NumericAggregate: {
        // Currency sums are exact (counted in ten-thousandths); averages are rounded to the type's four places.
        const bool currency = (jet == u"SUM" || jet == u"AVG") && !star && IsCurrency(e->Args[0]);
        const QString emit = currency && jet == u"SUM" ? QStringLiteral("jet_cursum") : QString::fromLatin1(f->Emit);
        QString out = emit + u'(' + (e->Distinct ? QStringLiteral("DISTINCT ") : QString()) +
                      args.join(QStringLiteral(", ")) + u')';
        // Set only while TranslateTransform prints the crosstab aggregate. With the filter F,
        // Sum(q) becomes CASE WHEN count(*) FILTER (WHERE F) > 0 THEN sum(q) FILTER (WHERE F) END.
        if (!FAggFilter.isEmpty()) {
            // A crosstab cell that no row falls in is Null, whatever the aggregate (Count included).
            const QString filter = QStringLiteral(" FILTER (WHERE ") + FAggFilter + u')';
            out = QStringLiteral("CASE WHEN count(*)") + filter + QStringLiteral(" > 0 THEN ") + out + filter +
                  QStringLiteral(" END");
        }
        // Comes after the filter has been added, because FILTER must stand directly behind the
        // aggregate call and not behind jet_ccur.
        if (currency && jet == u"AVG")
            out = QStringLiteral("jet_ccur(") + out + u')';
        return {out, 100};
    }
    case TFnKind::Rename:
        break;
    }
    // Aggregates have returned by now, so a DISTINCT seen here belongs to a function that cannot
    // have one.
    if (e->Distinct)
        Refuse(QStringLiteral("DISTINCT inside %1").arg(e->Text), FSql);
    return {QLatin1String(f->Emit) + u'(' + args.join(QStringLiteral(", ")) + u')', 100};
}

TPrinted TTranslator::Print(const PExpr &e)
{
    // A comparison used as a value is the engine's True (-1) or False (0).
    if (IsPredicate(e))
        return {QStringLiteral("-(") + PrintRaw(e).Text + u')', 10};
    return PrintRaw(e);
}

// A condition (WHERE, ON, HAVING, WHEN, operands of AND, OR, NOT): any non-zero is true, so no sign change.
TPrinted TTranslator::Cond(const PExpr &e)
{
    // The group is opened here so that "(a = 1)" stays a condition inside as well; PrintRaw would
    // print its inside as a value, with the sign change.
    if (e->K == TExpr::Group)
        return {u'(' + Cond(e->Args[0]).Text + u')', 100};
    return PrintRaw(e);
}

TPrinted TTranslator::PrintRaw(const PExpr &e)
{
    // Prints a node without the sign change for truth values; Print adds that and Cond leaves it
    // out. Operands go back through one of those two, depending on whether a value or a condition
    // is wanted.
    switch (e->K) {
    case TExpr::Literal:
    case TExpr::Number:
        return {e->Text, 100};
    case TExpr::String:
        return {SqlString(e->Text), 100};
    case TExpr::Param:
        return {ParamText(e->Text), 100};
    case TExpr::Star:
        // A schema before the table is dropped from "s.t.*", because the source is known by its
        // alias or table name alone.
        return {e->Parts.isEmpty() ? QStringLiteral("*") : Ident(e->Parts.last()) + QStringLiteral(".*"), 100};
    case TExpr::Column: {
        QStringList parts;
        for (const QString &p : e->Parts)
            parts << Ident(p);
        return {parts.join(u'.'), 100};
    }
    case TExpr::Group:
        return {u'(' + Text(e->Args[0]) + u')', 100};
    case TExpr::SubSelect:
        return {u'(' + QueryText(e->Sub) + u')', 100};
    case TExpr::Exists:
        return {QStringLiteral("EXISTS (") + QueryText(e->Sub) + u')', 100};
    case TExpr::Func:
        return PrintFunction(e);
    case TExpr::Case: {
        QString out = QStringLiteral("CASE");
        // With a base, the WHEN parts are values compared with it and so need the engine's -1 and
        // 0; without one they are conditions.
        if (e->Base)
            out += u' ' + Text(e->Base);
        for (int i = 0; i + 1 < e->Args.size(); i += 2)
            out += QStringLiteral(" WHEN %1 THEN %2")
                       .arg(e->Base ? Text(e->Args[i]) : CondText(e->Args[i]), Text(e->Args[i + 1]));
        if (e->Else)
            out += QStringLiteral(" ELSE ") + Text(e->Else);
        return {out + QStringLiteral(" END"), 100};
    }
    case TExpr::Unary: {
        if (e->Text == u"NOT")
            return {QStringLiteral("NOT ") + Wrap(Cond(e->Args[0]), 3, true), 3};
        // Strict, so that a sign before a sign gets parentheses: "- -5" becomes -(-5). Written
        // together, "--5" would begin an SQL comment and swallow the rest of the line.
        return {e->Text + Wrap(Print(e->Args[0]), 10, true), 10};
    }
    case TExpr::IsNull:
        return {Wrap(Print(e->Args[0]), 5, false) +
                    (e->Not ? QStringLiteral(" IS NOT NULL") : QStringLiteral(" IS NULL")),
                4};
    // The case rule goes on the tested value, because its collation governs both bounds. A text
    // column has the rule already and is printed as it is.
    case TExpr::Between:
        return {(IsText(e->Args[0]) ? NocaseText(e->Args[0]) : Wrap(Print(e->Args[0]), 5, false)) +
                    (e->Not ? QStringLiteral(" NOT BETWEEN ") : QStringLiteral(" BETWEEN ")) +
                    Wrap(Print(e->Args[1]), 5, false) + QStringLiteral(" AND ") + Wrap(Print(e->Args[2]), 5, false),
                4};
    case TExpr::InList: {
        QString inside;
        if (e->Sub) {
            inside = QueryText(e->Sub);
        } else {
            QStringList items;
            for (int i = 1; i < e->Args.size(); ++i)
                items << Text(e->Args[i]);
            inside = items.join(QStringLiteral(", "));
        }
        // SQLite takes the collation of an IN test from the left side, so the rule is added there
        // and not to the list items.
        return {(IsText(e->Args[0]) ? NocaseText(e->Args[0]) : Wrap(Print(e->Args[0]), 5, false)) +
                    (e->Not ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN (")) +
                    inside + u')',
                4};
    }
    case TExpr::Binary:
        break;
    }
    const QString op = e->Text;
    const PExpr &l = e->Args[0];
    const PExpr &r = e->Args[1];
    // For operators printed as functions. The result is a call and needs no parentheses around it,
    // and its operands need none either because commas separate them.
    auto call = [&](const char *fn) {
        return TPrinted{QLatin1String(fn) + u'(' + Text(l) + QStringLiteral(", ") + Text(r) + u')', 100};
    };
    // Dates joined to text read as dates, not as their day numbers.
    auto textCall = [&](const char *fn) {
        return TPrinted{QLatin1String(fn) + u'(' + AsText(l) + QStringLiteral(", ") + AsText(r) + u')', 100};
    };
    if (op == u"&")
        return textCall("jet_concat");
    if (op == u"\\")
        return call("jet_idiv");
    if (op == u"MOD")
        return call("jet_mod");
    if (op == u"^")
        return call("jet_pow");
    if (op == u"XOR")
        return call("jet_xor");
    if (op == u"EQV")
        return call("jet_eqv");
    if (op == u"IMP")
        return call("jet_imp");
    if (op == u"+") {
        if ((IsDate(l) && r->K == TExpr::String) || (IsDate(r) && l->K == TExpr::String))
            return textCall("jet_add");
        // SQLite's + turns text into numbers, so it is used only when both sides are proven
        // numeric. Everything else goes to jet_add.
        if (!IsNumeric(l) || !IsNumeric(r))
            return call("jet_add");
        const QString sum = Wrap(Print(l), 6, false) + QStringLiteral(" + ") + Wrap(Print(r), 6, true);
        // A sum or difference of two currency values is rounded again, so that binary fractions do
        // not build up in the stored amounts.
        if (IsCurrency(e))
            return {QStringLiteral("jet_ccur(") + sum + u')', 100};
        return {sum, 6};
    }
    if (op == u"-") {
        const QString difference = Wrap(Print(l), 6, false) + QStringLiteral(" - ") + Wrap(Print(r), 6, true);
        if (IsCurrency(e))
            return {QStringLiteral("jet_ccur(") + difference + u')', 100};
        return {difference, 6};
    }
    if (op == u"*")
        return {Wrap(Print(l), 7, false) + QStringLiteral(" * ") + Wrap(Print(r), 7, true), 7};
    // The factor stands before the division: 7 * 1.0 / 2 gives 3.5, while 7 / 2 would already have
    // dropped the half.
    if (op == u"/") // SQLite divides integers as integers; the engine never does
        return {Wrap(Print(l), 7, false) + QStringLiteral(" * 1.0 / ") + Wrap(Print(r), 7, true), 7};
    // Operands of AND and OR are conditions, so comparisons inside keep SQLite's 1 and 0. An OR
    // below an AND has strength 1 and gets its parentheses back from Wrap.
    if (op == u"AND")
        return {Wrap(Cond(l), 2, false) + QStringLiteral(" AND ") + Wrap(Cond(r), 2, true), 2};
    if (op == u"OR")
        return {Wrap(Cond(l), 1, false) + QStringLiteral(" OR ") + Wrap(Cond(r), 1, true), 1};
    // Text compares without regard to case, also where neither side is a column declared so.
    if (!op.contains(QLatin1String("LIKE")) && (IsText(l) || IsText(r)) && !IsTextColumn(l) && !IsTextColumn(r))
        return {NocaseText(l) + u' ' + op + u' ' + Wrap(Print(r), 4, true), 4};
    // comparisons and LIKE
    return {Wrap(Print(l), 4, true) + u' ' + op + u' ' + Wrap(Print(r), 4, true), 4};
}

// ---- queries ----

QString TTranslator::FromItemText(const PFrom &f)
{
    QString out;
    switch (f->K) {
    case TFrom::Table:
        // The saved query is printed through QueryText, which resolves its own tables on the way.
        // Its alias was filled in by ResolveItem.
        if (f->Expanded)
            return u'(' + QueryText(f->Expanded) + QStringLiteral(") AS ") + Ident(f->Alias);
        // Tables of other schemas keep their schema even in a view; just the view's own is left
        // out.
        out = !FViewSchema.isEmpty() && f->ResolvedSchema.compare(FViewSchema, Qt::CaseInsensitive) == 0
                  ? Ident(f->Name)
                  : Qualified(f->ResolvedSchema, f->Name);
        break;
    case TFrom::Join: {
        const QString left = FromItemText(f->Left);
        const QString right = FromItemText(f->Right);
        // A join on the left needs no parentheses, since SQLite groups joins to the left as
        // JoinExpr does. Parentheses written in the statement are kept by the Group case.
        return left + u' ' + f->JoinType + u' ' + right + QStringLiteral(" ON ") + CondText(f->On);
    }
    case TFrom::Group:
        return u'(' + FromItemText(f->Inner) + u')' +
               (f->Alias.isEmpty() ? QString() : QStringLiteral(" AS ") + Ident(f->Alias));
    case TFrom::SubSelect:
        out = u'(' + QueryText(f->Sub) + u')';
        break;
    }
    if (!f->Alias.isEmpty())
        out += QStringLiteral(" AS ") + Ident(f->Alias);
    return out;
}

QString TTranslator::FromText(const QList<PFrom> &from)
{
    QStringList items;
    for (const PFrom &f : from)
        items << FromItemText(f);
    return items.join(QStringLiteral(", "));
}

// " WHERE rowid IN (...)": the rows of one table of a join, for statements SQLite allows on one table only.
QString TTranslator::RowIdIn(const QString &qualifier, const QList<PFrom> &from, const PExpr &where)
{
    // Each statement using this form names the target table outside and the whole join inside,
    // with a row appearing there several times counted once by IN. The scope of the join must
    // still be open, because the condition is printed here.
    QString out =
        QStringLiteral(" WHERE _rowid_ IN (SELECT ") + Ident(qualifier) + QStringLiteral("._rowid_ FROM ") + FromText(from);
    if (where)
        out += QStringLiteral(" WHERE ") + CondText(where);
    return out + u')';
}

QString TTranslator::LimitText(const PSelect &s)
{
    if (s->Top.isEmpty())
        return QString();
    // The count is either the number as written or a subquery, and both can stand behind LIMIT.
    QString count = s->Top;
    if (s->TopPercent) {
        // The division is between integers, and adding 99 rounds it up: 10 percent of 25 rows is
        // (250 + 99) / 100, that is 3 rows.
        count = QStringLiteral("(SELECT (COUNT(*)*%1+99)/100").arg(s->Top);
        if (!s->From.isEmpty())
            count += QStringLiteral(" FROM ") + FromText(s->From);
        if (s->Where)
            count += QStringLiteral(" WHERE ") + CondText(s->Where);
        count += u')';
    }
    // Without an order there are no ties to add, and without a table there is one row. In the
    // remaining case a unique key in the order rules ties out.
    if (s->OrderBy.isEmpty() || s->From.isEmpty() || OrderedByRowKey(s))
        return QStringLiteral(" LIMIT ") + count;
    return QStringLiteral(" LIMIT ") + TopTiesCount(s, count);
}

// True when the order names the integer key of the statement's one table: no two rows tie, so TOP n is a plain
// limit and the ranking of every matching row is not needed.
bool TTranslator::OrderedByRowKey(const PSelect &s)
{
    // A table that appears alone and ungrouped gives each of its rows once; in the other cases the
    // key could repeat or be lost in the result.
    if (s->Distinct || s->DistinctRow || !s->GroupBy.isEmpty() || s->From.size() != 1)
        return false;
    const PFrom &f = s->From.first();
    if (f->K != TFrom::Table || f->Expanded)
        return false;
    const QList<TScopeTable> tables = TablesOf(s->From);
    if (tables.size() != 1 || tables.first().Table.isEmpty())
        return false;
    const TScopeTable &t = tables.first();
    QString key;
    for (const TColumnInfo &c : FCat.Columns(t.Schema, t.Table)) {
        if (!c.PrimaryKey)
            continue;
        // An SQLite key is the row number only when its declared type is exactly INTEGER.
        if (!key.isEmpty() || c.DeclaredType.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) != 0)
            return false; // a key of several columns, or one that is not the row number
        key = c.Name;
    }
    if (key.isEmpty())
        return false;
    // The key may stand anywhere in the order: "ORDER BY name, id" has no ties either, because id
    // settles the equal names.
    for (const TOrderItem &o : s->OrderBy) {
        const PExpr &e = o.E;
        if (e->K != TExpr::Column || e->Parts.isEmpty() || e->Parts.last().compare(key, Qt::CaseInsensitive) != 0)
            continue;
        if (e->Parts.size() >= 2) {
            if (e->Parts[e->Parts.size() - 2].compare(t.Qualifier, Qt::CaseInsensitive) == 0)
                return true;
            continue;
        }
        // A bare name is the result column of that name first.
        bool renamed = false;
        // In "SELECT name AS id ... ORDER BY id" the order is by name, so the key is not what is
        // sorted by. A qualified name does not have this double meaning and was accepted above.
        for (const TSelectItem &it : s->Items)
            renamed = renamed || it.Alias.compare(key, Qt::CaseInsensitive) == 0;
        if (!renamed)
            return true;
    }
    return false;
}

// TOP n returns the rows tied with the n-th as well: the limit is the number of rows that rank n or better in
// the statement's own order.
QString TTranslator::TopTiesCount(const PSelect &s, const QString &limit)
{
    // Finds the select item an order term stands for: by position, counted from 1, or by an alias
    // that no column hides. It gives -1 when the term is an expression of its own. This is needed
    // because inside OVER (ORDER BY ...) neither positions nor aliases of the list are understood.
    auto itemAt = [&](const PExpr &term) -> int {
        if (term->K == TExpr::Number && !term->DateLiteral) {
            const int k = term->Text.toInt();
            if (k < 1 || k > s->Items.size())
                Refuse(QStringLiteral("ORDER BY %1 beyond the select list").arg(term->Text), FSql);
            return k - 1;
        }
        if (term->K == TExpr::Column && term->Parts.size() == 1 && !ColumnOf(term->Parts))
            for (int i = 0; i < s->Items.size(); ++i)
                if (s->Items[i].Alias.compare(term->Parts.first(), Qt::CaseInsensitive) == 0)
                    return i;
        return -1;
    };
    QStringList terms;
    QString source;
    // Without DISTINCT the rows of the source are ranked directly, with each term replaced by the
    // expression it stands for.
    if (!s->Distinct) {
        for (const TOrderItem &o : s->OrderBy) {
            PExpr e = o.E;
            if (const int i = itemAt(e); i >= 0) {
                e = s->Items[i].E;
                if (e->K == TExpr::Star)
                    Refuse(QStringLiteral("TOP ordered by the position of *"), FSql);
            }
            terms << OrderTerm(e) + (o.Dir.isEmpty() ? QString() : u' ' + o.Dir);
        }
        source = SourceTail(s);
    } else {
        // DISTINCT ranks the distinct rows: the order must name result columns.
        for (const TOrderItem &o : s->OrderBy) {
            QString name;
            if (const int i = itemAt(o.E); i >= 0) {
                const TSelectItem &it = s->Items[i];
                if (!it.Alias.isEmpty())
                    name = it.Alias;
                else if (it.E->K == TExpr::Column)
                    name = it.E->Parts.last();
            } else if (o.E->K == TExpr::Column) {
                name = o.E->Parts.last();
            }
            if (name.isEmpty())
                Refuse(QStringLiteral("TOP with DISTINCT ordered by something other than a result column"), FSql);
            terms << Ident(name) + (o.Dir.isEmpty() ? QString() : u' ' + o.Dir);
        }
        // The distinct rows become a subquery of their own, and the terms above name its columns.
        // Ranking the source instead would count rows that DISTINCT drops.
        source = QStringLiteral(" FROM (") + SelectCore(s, QStringLiteral("DISTINCT ")) + u')';
    }
    // rank() gives tied rows the same number and then skips: for the values 9, 8, 8, 7 in
    // descending order the ranks are 1, 2, 2, 4. TOP 2 counts the ranks up to 2, which makes LIMIT
    // 3 and returns 9, 8, 8.
    return QStringLiteral("(SELECT count(*) FROM (SELECT rank() OVER (ORDER BY %1) AS r%2) WHERE r <= %3)")
        .arg(terms.join(QStringLiteral(", ")), source, limit);
}

// FROM, WHERE, GROUP BY and HAVING of a select.
QString TTranslator::SourceTail(const PSelect &s)
{
    QString out;
    if (!s->From.isEmpty())
        out += QStringLiteral(" FROM ") + FromText(s->From);
    if (s->Where)
        out += QStringLiteral(" WHERE ") + CondText(s->Where);
    if (!s->GroupBy.isEmpty()) {
        QStringList g;
        // Grouping by a text expression follows the case rule too, so "ab" and "AB" fall into one
        // group.
        for (const PExpr &e : s->GroupBy)
            g << OrderTerm(e);
        out += QStringLiteral(" GROUP BY ") + g.join(QStringLiteral(", "));
    }
    if (s->Having)
        out += QStringLiteral(" HAVING ") + CondText(s->Having);
    return out;
}

QString TTranslator::SelectCore(const PSelect &s, const QString &distinct)
{
    // Result classes are collected for one select, the one FClassesFor points to. The pointer is
    // cleared at once, so that subqueries, and a second printing of the same select, add nothing.
    QHash<QString, TColumnClass> *classes = FClassesFor == s.get() ? &FOut.ExprClasses : nullptr;
    if (classes)
        FClassesFor = nullptr;
    // An item may hold a subquery whose own list comes through here, so the aliases of the outer
    // list are put aside and restored at the end.
    const QHash<QString, PExpr> outerAliases = FItemAliases;
    FItemAliases.clear();
    // Unnamed computed columns are called Expr1000, Expr1001, ... per query, as the engine names them.
    QStringList items;
    int exprNo = 1000;
    for (const TSelectItem &it : s->Items) {
        const PExpr e = FItemAliases.isEmpty() ? it.E : SubstituteAliases(it.E);
        // Text results carry the case rule with them, so DISTINCT, UNION and outer queries keep it.
        QString text = IsText(e) ? NocaseText(e) : Text(e);
        QString name = it.Alias;
        if (!it.Alias.isEmpty())
            text += QStringLiteral(" AS ") + Ident(it.Alias);
        else if (e->K != TExpr::Column && e->K != TExpr::Star) {
            // The number rises only for items that are computed and unnamed, so the first of them
            // is Expr1000 wherever it stands in the list.
            name = QStringLiteral("Expr%1").arg(exprNo++);
            text += QStringLiteral(" AS ") + name;
        } else if (e->K == TExpr::Column) {
            name = e->Parts.last();
        } else if (classes) {
            // A star brings the columns of its tables with it. Those for which SQLite has no
            // declared type, but the catalog knows a class, are reported one by one.
            for (const TScopeTable &t : FScopes.last())
                if (!t.Table.isEmpty() && (e->Parts.isEmpty() || t.Qualifier.compare(e->Parts.last(), Qt::CaseInsensitive) == 0))
                    for (const TColumnInfo &c : FCat.Columns(t.Schema, t.Table))
                        if (c.DeclaredType.isEmpty() && c.Class != TColumnClass::Unknown)
                            classes->insert(c.Name.toLower(), c.Class);
        }
        if (classes && !name.isEmpty())
            if (const TColumnClass c = ClassOfItem(e); c != TColumnClass::Unknown)
                classes->insert(name.toLower(), c);
        // Entered after the item is printed, so an item does not see its own alias. The expression
        // stored has its aliases replaced already, so chains work: with "a AS x, x + 1 AS y, y *
        // 2" the last item is built from a.
        if (!it.Alias.isEmpty())
            FItemAliases.insert(it.Alias.toLower(), e);
        items << text;
    }
    FItemAliases = outerAliases;
    return QStringLiteral("SELECT ") + distinct + items.join(QStringLiteral(", ")) + SourceTail(s);
}

QString TTranslator::SelectText(const PSelect &s, bool inCompound)
{
    // The order is fixed: resolve the tables, open their scope, print, close the scope. Printing
    // before the scope is open would leave the columns without types and change the text produced.
    ResolveFrom(s);
    PushScope(s->From);
    QString out;
    // A copy, because FScopes.last() is replaced further down while the pointer t still refers to
    // this list.
    const QList<TScopeTable> tables = FScopes.last();
    bool rowidForm = false;
    QString rowidTable;
    // With a single table DISTINCTROW has nothing to remove and is ignored.
    if (s->DistinctRow && tables.size() > 1) {
        // Duplicates of one table's rows through a join are what DISTINCTROW removes.
        QSet<QString> used;
        bool all = false;
        for (const TSelectItem &it : s->Items) {
            if (it.E->K == TExpr::Star && it.E->Parts.isEmpty()) {
                all = true;
            } else if (it.E->K == TExpr::Star) {
                used.insert(it.E->Parts.last().toLower());
            } else if (it.E->K == TExpr::Column) {
                // An item has to belong to one known table, or it cannot be decided whose rows are
                // to be kept apart.
                const QString owner = TableOwning(it.E->Parts, tables);
                if (owner.isEmpty())
                    Refuse(QStringLiteral("DISTINCTROW with column %1 of an unknown table").arg(it.E->Parts.join(u'.')),
                           FSql);
                used.insert(owner.toLower());
            } else {
                Refuse(QStringLiteral("DISTINCTROW over a join with a computed column"), FSql);
            }
        }
        // Three cases: columns of one table lead to the row number form, columns of all the tables
        // mean there are no duplicates to remove and the plain form does, and anything between is
        // refused.
        if (!all && used.size() == 1) {
            rowidForm = true;
            rowidTable = *used.begin();
        } else if (!all && used.size() < tables.size()) {
            Refuse(QStringLiteral("DISTINCTROW over a join selecting columns of several but not all tables"), FSql);
        }
    }
    const QString distinct = s->Distinct ? QStringLiteral("DISTINCT ") : QString();
    if (rowidForm) {
        // The row number form adds its WHERE behind the text of SelectCore, which would be the
        // wrong place after a GROUP BY or HAVING.
        if (!s->GroupBy.isEmpty() || s->Having)
            Refuse(QStringLiteral("DISTINCTROW with GROUP BY"), FSql);
        const TScopeTable *t = nullptr;
        for (const TScopeTable &st : tables)
            if (st.Qualifier.compare(rowidTable, Qt::CaseInsensitive) == 0)
                t = &st;
        if (!t || t->Table.isEmpty())
            Refuse(QStringLiteral("DISTINCTROW over a subquery"), FSql);
        // The join and its condition are printed while the scope still has all the tables. For
        // "SELECT DISTINCTROW c.* FROM c INNER JOIN o ..." the outer query reads c alone, and this
        // inner one lists the row numbers of c that the join finds.
        QString inner =
            QStringLiteral("SELECT ") + Ident(t->Qualifier) + QStringLiteral("._rowid_ FROM ") + FromText(s->From);
        if (s->Where)
            inner += QStringLiteral(" WHERE ") + CondText(s->Where);
        // The copy reads the one table and has no condition, as that has moved into the inner
        // query. The original select keeps its join.
        auto outer = std::make_shared<TSelect>(*s);
        auto table = std::make_shared<TFrom>();
        table->Name = t->Table;
        // The schema is known from the scope and set directly, so the new node counts as resolved.
        table->ResolvedSchema = t->Schema;
        if (t->Qualifier.compare(t->Table, Qt::CaseInsensitive) != 0)
            table->Alias = t->Qualifier;
        outer->From = {table};
        outer->Where.reset();
        // SelectCore recognises the select by its address, so the request for classes has to move
        // to the copy.
        if (FClassesFor == s.get())
            FClassesFor = outer.get();
        FScopes.last() = TablesOf(outer->From);
        out = SelectCore(outer, distinct) + QStringLiteral(" WHERE ") + Ident(t->Qualifier) +
              QStringLiteral("._rowid_ IN (") + inner + u')';
    } else {
        out = SelectCore(s, distinct);
    }
    if (!inCompound) {
        if (!s->OrderBy.isEmpty()) {
            QStringList o;
            for (const TOrderItem &it : s->OrderBy)
                o << OrderTerm(it.E) + (it.Dir.isEmpty() ? QString() : u' ' + it.Dir);
            out += QStringLiteral(" ORDER BY ") + o.join(QStringLiteral(", "));
        }
        // The limit is printed while the scope is open, because counting ties prints the condition
        // and the order again.
        out += LimitText(s);
    } else if (!s->Top.isEmpty()) {
        // A compound's parts cannot carry LIMIT themselves.
        QString inner = out;
        if (!s->OrderBy.isEmpty()) {
            QStringList o;
            for (const TOrderItem &it : s->OrderBy)
                o << OrderTerm(it.E) + (it.Dir.isEmpty() ? QString() : u' ' + it.Dir);
            inner += QStringLiteral(" ORDER BY ") + o.join(QStringLiteral(", "));
        }
        // The part becomes a subquery with its order and limit inside, which a compound accepts.
        // In a part without TOP the order is not printed, since it would not show in the combined
        // result.
        out = QStringLiteral("SELECT * FROM (") + inner + LimitText(s) + u')';
    }
    PopScope();
    return out;
}

QString TTranslator::QueryText(const PSelect &s)
{
    // Entry point for printing any query, including subqueries, expanded saved queries and the
    // source of INSERT; it calls itself through PrintRaw and FromItemText.
    if (!s->Next)
        return SelectText(s, false);
    QString out;
    PSelect last;
    for (PSelect part = s; part; part = part->Next) {
        if (part->Next) {
            out += SelectText(part, true) + u' ' + part->UnionOp + u' ';
        } else {
            last = part;
            // The order of the last part is taken off a copy, so that SelectText does not use it
            // for that part; it is added for the whole union below.
            auto copy = std::make_shared<TSelect>(*part);
            copy->OrderBy.clear();
            out += SelectText(copy, true);
        }
    }
    if (!last->OrderBy.isEmpty()) {
        // The last part's ORDER BY sorts the whole union; it names result columns.
        PushScope({});
        QStringList o;
        for (const TOrderItem &it : last->OrderBy) {
            // A qualifier is dropped because the tables are no longer visible outside the parts:
            // "ORDER BY t.name" sorts by the result column name.
            QString term = it.E->K == TExpr::Column ? Ident(it.E->Parts.last()) : Text(it.E);
            o << term + (it.Dir.isEmpty() ? QString() : u' ' + it.Dir);
        }
        PopScope();
        out += QStringLiteral(" ORDER BY ") + o.join(QStringLiteral(", "));
    }
    return out;
}

// ---- statements ----

void TTranslator::TranslateSelect(TParser &p)
{
    PSelect s = p.Query();
    if (!p.AtEnd())
        p.Unexpected(QStringLiteral("end of statement"));
    if (s->IntoName.isEmpty()) {
        FOut.Kind = TStatementKind::Select;
        // In a union this is the first part, whose items name the result columns. The pointer is
        // cleared again after printing.
        FClassesFor = s.get();
        FOut.Statements << QueryText(s);
        FClassesFor = nullptr;
        return;
    }
    if (s->Next)
        Refuse(QStringLiteral("SELECT ... INTO with UNION"), FSql);
    // SELECT ... INTO: the new table takes the catalog's types of the columns it copies.
    ResolveFrom(s);
    const QList<TScopeTable> tables = TablesOf(s->From);
    QList<TColumnDef> cols;
    QSet<QString> names;
    // Two columns of one name, compared without regard to case, cannot be in one table. This
    // happens easily with * over a join of tables that share a key name.
    auto addColumn = [&](TColumnDef c) {
        if (names.contains(c.Name.toLower()))
            Refuse(QStringLiteral("SELECT ... INTO with two columns named %1").arg(c.Name), FSql);
        names.insert(c.Name.toLower());
        cols << c;
    };
    auto addTable = [&](const TScopeTable &t) {
        if (t.Table.isEmpty())
            Refuse(QStringLiteral("SELECT * INTO from a subquery"), FSql);
        for (const TColumnInfo &c : FCat.Columns(t.Schema, t.Table)) {
            TColumnDef d;
            d.Name = c.Name;
            d.EngineType = EngineTypeOfClass(c.Class);
            d.Size = c.Size;
            d.TimeOnly = c.Class == TColumnClass::Time;
            addColumn(d);
        }
    };
    // Open while the items are examined, because ColumnOf, ClassOfItem and IsText look into the
    // scopes.
    FScopes << tables;
    // The items are walked in the same order as SelectCore prints them. The INSERT below matches
    // columns by position, so the table must get exactly one column per printed one, with a star
    // spread out in table order.
    int exprNo = 1000;
    for (const TSelectItem &it : s->Items) {
        if (it.E->K == TExpr::Star) {
            if (it.E->Parts.isEmpty()) {
                for (const TScopeTable &t : tables)
                    addTable(t);
            } else {
                const TScopeTable *t = FindQualifier(it.E->Parts.last());
                if (!t)
                    Refuse(QStringLiteral("%1.* of an unknown table").arg(it.E->Parts.last()), FSql);
                addTable(*t);
            }
            continue;
        }
        TColumnDef d;
        if (it.E->K == TExpr::Column) {
            d.Name = it.Alias.isEmpty() ? it.E->Parts.last() : it.Alias;
            // A column the catalog does not know, such as one from a subquery, gets no type and is
            // created without one.
            if (const auto c = ColumnOf(it.E->Parts)) {
                d.EngineType = EngineTypeOfClass(c->Class);
                d.Size = c->Size;
                d.TimeOnly = c->Class == TColumnClass::Time;
            }
        } else {
            d.Name = it.Alias.isEmpty() ? QStringLiteral("Expr%1").arg(exprNo++) : it.Alias;
            // Computed columns keep the engine's types: dates, currency, and text that compares without case.
            const TColumnClass c = ClassOfItem(it.E);
            if (c != TColumnClass::Unknown) {
                d.EngineType = EngineTypeOfClass(c);
                d.TimeOnly = c == TColumnClass::Time;
            } else if (IsText(it.E)) {
                d.EngineType = QStringLiteral("text");
                d.Size = 255;
            }
        }
        addColumn(d);
    }
    FScopes.removeLast();
    if (cols.isEmpty())
        Refuse(QStringLiteral("SELECT ... INTO without columns"), FSql);
    QString schema;
    if (s->HasIntoFile) {
        schema = FCat.AttachFile(s->IntoFile);
        FOut.Cacheable = false;
    } else {
        // The new table goes into the schema written or the default one; where a table of that
        // name exists elsewhere does not matter.
        schema = s->IntoName.size() > 1 ? s->IntoName.first() : FCat.DefaultSchema();
    }
    const QString table = s->IntoName.last();
    // The CREATE statements come first in the list and the INSERT last, which is the order they
    // have to run in.
    EmitCreateTable(schema, table, cols, {});
    auto source = std::make_shared<TSelect>(*s);
    // The copy is an ordinary query. Its FROM nodes are shared and have their schemas, and
    // clearing HasInFile keeps the file from being attached a second time.
    source->IntoName.clear();
    source->HasInFile = false; // already resolved
    QString insert = QStringLiteral("INSERT INTO ") + Qualified(schema, table) + QStringLiteral(" SELECT ");
    const QString select = QueryText(source);
    // The printed query begins with SELECT, which the text before it has already.
    insert += select.mid(QStringLiteral("SELECT ").size());
    FOut.Statements << insert;
    FOut.Kind = TStatementKind::SelectInto;
}

void TTranslator::TranslateTransform(TParser &p)
{
    p.ExpectWord("TRANSFORM");
    // The aggregate is written before the query whose rows it works on, so it can only be printed
    // later, when the tables of the select are known. An alias for it is read and dropped, since
    // the columns are named by the pivot values.
    PExpr agg = p.Expr();
    if (p.AcceptWord("AS"))
        p.Name();
    PSelect s = p.SelectPart();
    p.ExpectWord("PIVOT");
    PExpr pivot = p.Expr();
    QStringList fixed;
    bool hasFixed = false;
    if (p.AcceptWord("IN")) {
        hasFixed = true;
        p.Expect(K::LParen, "'('");
        do {
            const TSqlToken t = p.Next();
            if (t.Is(K::String) || t.Is(K::Date))
                fixed << t.Value;
            else if (t.Is(K::Number) || t.Is(K::Name))
                fixed << t.Text;
            else
                p.Unexpected(QStringLiteral("a pivot value"));
        } while (p.Accept(K::Comma));
        p.Expect(K::RParen, "')'");
    }
    if (!p.AtEnd())
        p.Unexpected(QStringLiteral("end of statement"));
    // "PIVOT p IN (list)" reads as an IN predicate; the list fixes the columns.
    if (!hasFixed && pivot->K == TExpr::InList && !pivot->Not && !pivot->Sub) {
        hasFixed = true;
        // Args[0] is the tested expression and the values start at 1. A date constant is a Number
        // here and gives its day number as the heading.
        for (int i = 1; i < pivot->Args.size(); ++i) {
            const PExpr &v = pivot->Args[i];
            if (v->K != TExpr::String && v->K != TExpr::Number)
                Refuse(QStringLiteral("PIVOT ... IN with a value that is not a constant"), FSql);
            fixed << v->Text;
        }
        pivot = pivot->Args[0];
    }
    // None of these has a place in the statement built below, which consists of the row items, one
    // aggregate per key, and the group.
    if (s->DistinctRow || s->Distinct || !s->Top.isEmpty() || !s->IntoName.isEmpty() || s->Next)
        Refuse(QStringLiteral("TRANSFORM with DISTINCT, TOP, INTO or UNION"), FSql);

    ResolveFrom(s);
    s->HasInFile = false;
    FScopes << TablesOf(s->From);
    // The key is the pivot value as text, which serves both as the heading and for comparison with
    // the keys passed to BuildSql. The plain value is kept beside it for sorting.
    const QString key = QStringLiteral("jet_cstr(") + AsText(pivot) + u')';
    const QString value = Text(pivot);
    QString tail;
    if (!s->From.isEmpty())
        tail += QStringLiteral(" FROM ") + FromText(s->From);
    const QString where = s->Where ? QStringLiteral(" WHERE ") + CondText(s->Where) : QString();
    tail += where;
    // Headings come in the order of the pivot values' own type (numbers by value, dates by date, text without
    // regard to case, Null first); values that differ only in case share a heading, as they group together.
    QString keysSql = QStringLiteral("SELECT min(") + key + QStringLiteral(") AS k") + tail +
                      QStringLiteral(" GROUP BY ") + key + QStringLiteral(" COLLATE NOCASE ORDER BY min(") + value +
                      QStringLiteral(") COLLATE NOCASE, k");
    QStringList rowItems;
    for (const TSelectItem &it : s->Items) {
        // The row items are printed once, here, and reused by each call of BuildSql.
        QString text = Text(it.E);
        if (!it.Alias.isEmpty())
            text += QStringLiteral(" AS ") + Ident(it.Alias);
        rowItems << text;
    }
    QString groupTail;
    if (!s->GroupBy.isEmpty()) {
        QStringList g;
        for (const PExpr &e : s->GroupBy)
            g << OrderTerm(e);
        groupTail += QStringLiteral(" GROUP BY ") + g.join(QStringLiteral(", "));
    }
    if (s->Having)
        groupTail += QStringLiteral(" HAVING ") + CondText(s->Having);
    if (!s->OrderBy.isEmpty()) {
        QStringList o;
        for (const TOrderItem &it : s->OrderBy)
            o << OrderTerm(it.E) + (it.Dir.isEmpty() ? QString() : u' ' + it.Dir);
        groupTail += QStringLiteral(" ORDER BY ") + o.join(QStringLiteral(", "));
    }
    // The aggregate is printed twice, as a template: once per key with the filter in place.
    FAggFilter = QStringLiteral("\x01");
    const QString aggTemplate = Text(agg);
    FAggFilter.clear();
    FScopes.removeLast();
    // If the mark is missing, no aggregate was printed, and there would be nothing to replace.
    if (!aggTemplate.contains(QChar(1)))
        Refuse(QStringLiteral("TRANSFORM without an aggregate function"), FSql);

    TPivotPlan plan;
    plan.KeysSql = keysSql;
    plan.FixedKeys = fixed;
    const QString fromTail = tail;
    // The values are captured as copies, so the function can be called after this translator is
    // gone, once the keys have been read.
    plan.BuildSql = [rowItems, aggTemplate, key, fromTail, groupTail](const QStringList &keys) -> QString {
        QStringList cols = rowItems;
        for (const QString &k : keys) {
            // The NULL key (given as a null text or as its column name "<>") is the column the engine calls "<>".
            const bool nullKey = k.isNull() || k == u"<>";
            const QString cond = nullKey ? QString(key + QStringLiteral(" IS NULL"))
                                         : QString(key + QStringLiteral(" = ") + SqlString(k) +
                                                   QStringLiteral(" COLLATE NOCASE"));
            QString name = nullKey ? QStringLiteral("<>") : k;
            // For the key Q1 each mark becomes a test of the pivot text against 'Q1', and the
            // column is named "Q1". Quotes in the heading are doubled because the name stands in
            // double quotes.
            cols << QString(aggTemplate).replace(QChar(1), cond) + QStringLiteral(" AS \"") +
                        name.replace(u'"', QStringLiteral("\"\"")) + u'"';
        }
        return QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + fromTail + groupTail;
    };
    // With a fixed list the headings are known, and no query for them is needed.
    if (!hasFixed)
        FOut.Statements << keysSql;
    FOut.Pivot = plan;
    FOut.Kind = TStatementKind::CrossTab;
}

void TTranslator::TranslateInsert(TParser &p)
{
    p.ExpectWord("INSERT");
    p.ExpectWord("INTO");
    const QStringList name = p.DottedName();
    if (name.size() > 2)
        Refuse(QStringLiteral("table name %1").arg(name.join(u'.')), FSql);
    QString schema;
    if (p.AcceptWord("IN")) {
        schema = FCat.AttachFile(p.InFilePath());
        FOut.Cacheable = false;
    } else {
        schema = TableSchema(name.size() > 1 ? name.first() : QString(), name.last());
    }
    QString out = QStringLiteral("INSERT INTO ") + Qualified(schema, name.last());
    QStringList targets; // column names in the order of the values
    // "(" may open the column list or a parenthesised SELECT; the next word tells which.
    if (p.Peek().Is(K::LParen) && !p.Peek(1).IsWord("SELECT")) {
        p.Next();
        QStringList cols;
        do {
            QStringList parts = p.DottedName();
            // A qualifier before the column is dropped, as SQLite takes bare names in this list.
            cols << Ident(parts.last());
            targets << parts.last();
        } while (p.Accept(K::Comma));
        p.Expect(K::RParen, "')'");
        out += QStringLiteral(" (") + cols.join(QStringLiteral(", ")) + u')';
    }
    if (p.AcceptWord("VALUES")) {
        p.Expect(K::LParen, "'('");
        // Without a column list the values follow the table's own columns, so their names are
        // taken from the catalog. They serve to find currency columns and are not printed.
        if (targets.isEmpty())
            for (const TColumnInfo &c : FCat.Columns(schema, name.last()))
                targets << c.Name;
        QStringList values;
        do {
            // The number of values read so far is the index of the one coming next. The value is
            // looked up by position in targets, where a place beyond the list gives an empty name.
            const auto column = FCat.Column(schema, name.last(), targets.value(int(values.size())));
            const QString value = Text(p.Expr());
            values << (column && column->Class == TColumnClass::Currency ? QStringLiteral("jet_ccur(") + value + u')'
                                                                          : value);
        } while (p.Accept(K::Comma));
        p.Expect(K::RParen, "')'");
        out += QStringLiteral(" VALUES (") + values.join(QStringLiteral(", ")) + u')';
    } else {
        PSelect s = p.Query();
        if (!s->IntoName.isEmpty())
            Refuse(QStringLiteral("INSERT ... SELECT ... INTO"), FSql);
        if (targets.isEmpty())
            for (const TColumnInfo &c : FCat.Columns(schema, name.last()))
                targets << c.Name;
        // Values going into currency columns are rounded to the type's four decimals, as in VALUES.
        for (PSelect part = s; part; part = part->Next)
            for (int i = 0; i < part->Items.size() && i < targets.size(); ++i) {
                // A star stands for an unknown number of columns at this point, so the items
                // behind it can no longer be matched to targets.
                if (part->Items[i].E->K == TExpr::Star)
                    break;
                const auto column = FCat.Column(schema, name.last(), targets[i]);
                if (!column || column->Class != TColumnClass::Currency)
                    continue;
                auto rounded = std::make_shared<TExpr>();
                rounded->K = TExpr::Func;
                rounded->Text = QStringLiteral("CCur");
                rounded->Args = {part->Items[i].E};
                // Wrapped in a function, the column would lose its name and come out as Expr1000;
                // the alias keeps the name for the result and for an ORDER BY that uses it.
                if (part->Items[i].Alias.isEmpty() && part->Items[i].E->K == TExpr::Column)
                    part->Items[i].Alias = part->Items[i].E->Parts.last();
                part->Items[i].E = rounded;
            }
        out += u' ' + QueryText(s);
    }
    if (!p.AtEnd())
        p.Unexpected(QStringLiteral("end of statement"));
    FOut.Statements << out;
    FOut.Kind = TStatementKind::Exec;
}

void TTranslator::TranslateUpdate(TParser &p)
{
    p.ExpectWord("UPDATE");
    p.AcceptWord("DISTINCTROW");
    // The tables are put into an otherwise empty select so that ResolveFrom can be used for them,
    // IN file included.
    auto holder = std::make_shared<TSelect>();
    holder->From = p.FromList();
    if (p.AcceptWord("IN")) {
        holder->InFile = p.InFilePath();
        holder->HasInFile = true;
    }
    p.ExpectWord("SET");
    struct TAssign {
        QStringList Target;
        PExpr Value;
    };
    QList<TAssign> sets;
    do {
        TAssign a;
        // The target is read as a name and not as an expression, because Expr would take "a = 1"
        // as one comparison.
        a.Target = p.DottedName();
        if (!p.Peek().IsOp("="))
            p.Unexpected(QStringLiteral("'='"));
        p.Next();
        a.Value = p.Expr();
        sets << a;
    } while (p.Accept(K::Comma));
    const PExpr where = p.WhereAtEnd();

    ResolveFrom(holder);
    const QList<TScopeTable> tables = TablesOf(holder->From);
    FScopes << tables;
    // With one table the columns need no owner search, so columns unknown to the catalog are
    // accepted too. In a join the owner has to be found for each.
    const bool single = holder->From.size() == 1 && holder->From.first()->K == TFrom::Table;
    QString target;
    for (const TAssign &a : sets) {
        const QString owner = single ? tables.first().Qualifier : TableOwning(a.Target, tables);
        if (owner.isEmpty())
            Refuse(QStringLiteral("UPDATE of column %1 whose table cannot be told").arg(a.Target.join(u'.')), FSql);
        // SQLite changes one table per UPDATE, so the assignments must all lead to the same one.
        if (!target.isEmpty() && owner.compare(target, Qt::CaseInsensitive) != 0)
            Refuse(QStringLiteral("UPDATE over a join setting columns of two tables"), FSql);
        target = owner;
    }
    const TScopeTable *t = nullptr;
    for (const TScopeTable &st : tables)
        if (st.Qualifier.compare(target, Qt::CaseInsensitive) == 0)
            t = &st;
    if (!t || t->Table.isEmpty())
        Refuse(QStringLiteral("UPDATE of a subquery"), FSql);
    // The alias is printed with the table, since the values and the condition may use it as a
    // qualifier.
    const QString targetRef = Qualified(t->Schema, t->Table) + (t->Qualifier.compare(t->Table, Qt::CaseInsensitive) != 0
                                                                    ? QStringLiteral(" AS ") + Ident(t->Qualifier)
                                                                    : QString());
    QStringList setTexts;
    for (const TAssign &a : sets) {
        // Currency columns hold values rounded to the type's four decimals.
        const auto column = FCat.Column(t->Schema, t->Table, a.Target.last());
        const QString value = column && column->Class == TColumnClass::Currency
                                  ? QStringLiteral("jet_ccur(") + Text(a.Value) + u')'
                                  : Text(a.Value);
        // SQLite takes a bare column name on the left side of an assignment, so the qualifier is
        // dropped there.
        setTexts << Ident(a.Target.last()) + QStringLiteral(" = ") + value;
    }
    QString out = QStringLiteral("UPDATE ") + targetRef + QStringLiteral(" SET ") + setTexts.join(QStringLiteral(", "));

    if (single) {
        if (where)
            out += QStringLiteral(" WHERE ") + CondText(where);
    } else {
        // Flatten the join tree: inner joins become FROM ... WHERE, anything else the rowid form.
        bool innerOnly = true;
        QList<PFrom> others;
        QList<PExpr> conditions;
        // Takes the join apart into its tables and conditions. A single join that is not an inner
        // one clears innerOnly, because its condition cannot be moved into WHERE without changing
        // which rows are found.
        std::function<void(const PFrom &)> walk = [&](const PFrom &f) {
            switch (f->K) {
            case TFrom::Join:
                if (f->JoinType != u"INNER JOIN")
                    innerOnly = false;
                walk(f->Left);
                walk(f->Right);
                conditions << f->On;
                break;
            case TFrom::Group:
                walk(f->Inner);
                break;
            default:
                // The target is left out of the list: SQLite's UPDATE ... FROM already has it, and
                // naming it again would read the table a second time without a link to the row
                // being changed.
                if (f->K == TFrom::Table &&
                    (f->Alias.isEmpty() ? f->Name : f->Alias).compare(target, Qt::CaseInsensitive) == 0 && !f->Expanded)
                    return;
                others << f;
            }
        };
        for (const PFrom &f : holder->From)
            walk(f);
        if (innerOnly) {
            QStringList conds;
            // "UPDATE a INNER JOIN b ON a.id = b.id SET a.x = b.x" becomes an UPDATE of a with
            // FROM b and WHERE a.id = b.id. Conditions weaker than AND, such as an OR, get
            // parentheses before they are joined.
            for (const PExpr &c : conditions)
                conds << Wrap(Cond(c), 2, false);
            if (where)
                conds << Wrap(Cond(where), 2, false);
            out += QStringLiteral(" FROM ") + FromText(others);
            if (!conds.isEmpty())
                out += QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
        } else {
            // Outer joins: only values of the target itself can be set through the rowid form.
            for (const TAssign &a : sets) {
                // In the row number form the join is inside the subquery and SET stands outside,
                // where the other tables cannot be seen. So each column in a value is checked to
                // belong to the target, through all operands.
                std::function<void(const PExpr &)> check = [&](const PExpr &e) {
                    if (!e)
                        return;
                    if (e->K == TExpr::Column) {
                        const QString owner = TableOwning(e->Parts, tables);
                        if (owner.compare(target, Qt::CaseInsensitive) != 0)
                            Refuse(QStringLiteral("UPDATE over an outer join setting %1 from another table")
                                       .arg(a.Target.join(u'.')),
                                   FSql);
                    }
                    if (e->Sub)
                        Refuse(QStringLiteral("UPDATE over an outer join with a subquery in SET"), FSql);
                    for (const PExpr &c : e->Args)
                        check(c);
                    check(e->Base);
                    check(e->Else);
                };
                check(a.Value);
            }
            // The whole join is kept in the subquery, so outer joins decide on the rows as
            // written.
            out += RowIdIn(t->Qualifier, holder->From, where);
        }
    }
    FScopes.removeLast();
    FOut.Statements << out;
    FOut.Kind = TStatementKind::Exec;
}

void TTranslator::TranslateDelete(TParser &p)
{
    p.ExpectWord("DELETE");
    p.AcceptWord("DISTINCTROW");
    QStringList targets;
    // "DELETE t WHERE ..." names the table without FROM, as the engine allows.
    const bool bareTable =
        !p.Peek().IsWord("FROM") && p.AtName() && !p.Peek(1).Is(K::Dot) && (p.Peek(1).IsWord("WHERE") || p.Peek(1).Is(K::End));
    // Between DELETE and FROM there may be *, or one or more names with ".*". With a bare table
    // name there is no such list and no FROM, and the name is read by FromList.
    if (!p.Peek().IsWord("FROM") && !bareTable) {
        do {
            if (p.Peek().IsOp("*")) {
                p.Next();
                // Goes on to the loop's condition, so a comma after the star is still read.
                continue;
            }
            QStringList parts{p.Name()};
            p.Expect(K::Dot, "'.'");
            if (!p.Peek().IsOp("*"))
                p.Unexpected(QStringLiteral("'*'"));
            p.Next();
            targets << parts.last();
        } while (p.Accept(K::Comma));
    }
    if (!bareTable)
        p.ExpectWord("FROM");
    auto holder = std::make_shared<TSelect>();
    holder->From = p.FromList();
    if (p.AcceptWord("IN")) {
        holder->InFile = p.InFilePath();
        holder->HasInFile = true;
    }
    const PExpr where = p.WhereAtEnd();
    ResolveFrom(holder);
    const QList<TScopeTable> tables = TablesOf(holder->From);
    FScopes << tables;
    QString out;
    // A saved query expanded in place is not a table whose rows can be deleted, so it takes the
    // other branch and is refused there.
    const bool single =
        holder->From.size() == 1 && holder->From.first()->K == TFrom::Table && !holder->From.first()->Expanded;
    if (single) {
        const TScopeTable &t = tables.first();
        // A name before FROM is optional for a single table, but if given it must be that table or
        // its alias.
        if (targets.size() > 1 ||
            (targets.size() == 1 && targets.first().compare(t.Qualifier, Qt::CaseInsensitive) != 0))
            Refuse(QStringLiteral("DELETE of %1.* from another table").arg(targets.value(0)), FSql);
        out = QStringLiteral("DELETE FROM ") + Qualified(t.Schema, t.Table);
        if (t.Qualifier.compare(t.Table, Qt::CaseInsensitive) != 0) {
            // SQLite's DELETE takes no alias: name the table in the condition instead.
            out += RowIdIn(t.Qualifier, holder->From, where);
        } else if (where) {
            out += QStringLiteral(" WHERE ") + CondText(where);
        }
    } else {
        // With several tables the statement has to say whose rows go; exactly one is accepted.
        if (targets.size() != 1)
            Refuse(QStringLiteral("DELETE over a join without exactly one table.*"), FSql);
        const TScopeTable *t = nullptr;
        for (const TScopeTable &st : tables)
            if (st.Qualifier.compare(targets.first(), Qt::CaseInsensitive) == 0)
                t = &st;
        if (!t || t->Table.isEmpty())
            Refuse(QStringLiteral("DELETE of %1.*, which is not a table of the join").arg(targets.first()), FSql);
        // "DELETE a.* FROM a INNER JOIN b ON ..." becomes a DELETE from a whose row numbers are in
        // the join's result.
        out = QStringLiteral("DELETE FROM ") + Qualified(t->Schema, t->Table) +
              RowIdIn(t->Qualifier, holder->From, where);
    }
    FScopes.removeLast();
    FOut.Statements << out;
    FOut.Kind = TStatementKind::Exec;
}

// ---- DDL ----

TColumnDef TTranslator::ColumnDefinition(TParser &p)
{
    TColumnDef c;
    c.Name = p.Name();
    const TSqlToken typeTok = p.Next();
    if (!typeTok.Is(K::Name))
        p.Unexpected(QStringLiteral("a column type"));
    c.EngineType = EngineTypeOf(typeTok.Text);
    if (c.EngineType.isEmpty())
        Refuse(QStringLiteral("column type %1").arg(typeTok.Text), FSql);
    // TIME is stored like a date; the flag in the catalog record is what still tells the two
    // apart.
    if (typeTok.IsWord("TIME"))
        c.TimeOnly = true;
    if (p.Accept(K::LParen)) {
        const TSqlToken n = p.Next();
        if (!n.Is(K::Number))
            p.Unexpected(QStringLiteral("a size"));
        // The size is recorded for whatever type it is given with, but only text uses it in the
        // declaration.
        c.Size = n.Text.toInt();
        if (p.Accept(K::Comma))
            p.Next(); // scale of a decimal; stored as a double
        p.Expect(K::RParen, "')'");
    }
    if (c.EngineType == u"text" && c.Size == 0)
        c.Size = 255;
    // The attributes may come in any order. The loop ends at the first token that is none of them,
    // normally the comma or the closing parenthesis.
    for (;;) {
        if (p.AcceptWord("NOT")) {
            p.ExpectWord("NULL");
            c.Required = true;
        } else if (p.AcceptWord("NULL")) {
        } else if (p.AcceptWord("PRIMARY")) {
            p.ExpectWord("KEY");
            c.PrimaryKey = true;
        } else if (p.AcceptWord("DEFAULT")) {
            // Read at the level of signs, so that -1 works and a NOT NULL behind the value is left
            // for the next round. The value is kept as translated SQL, both for the declaration
            // and for the catalog.
            c.DefaultSql = Text(p.UnaryLevel());
        } else if (p.AcceptWord("UNIQUE")) {
            c.UniqueIndex = true;
        } else if (p.AcceptWord("CONSTRAINT")) {
            // A named key on the one column: the engine keeps it as an index of that name.
            c.IndexName = p.Name();
            // The name stays in IndexName and is used by EmitCreateTable for the index that
            // carries the key.
            if (p.AcceptWord("PRIMARY")) {
                p.ExpectWord("KEY");
                c.PrimaryKey = true;
            } else if (p.AcceptWord("UNIQUE")) {
                c.UniqueIndex = true;
            } else {
                Refuse(QStringLiteral("column constraint %1 %2").arg(c.IndexName, p.Peek().Text), FSql);
            }
        } else if (p.Peek().IsWord("REFERENCES")) {
            Refuse(QStringLiteral("column constraint %1").arg(p.Peek().Text), FSql);
        } else {
            break;
        }
    }
    return c;
}

TIndexDef TTranslator::ConstraintDefinition(TParser &p, const QString &name)
{
    TIndexDef i;
    i.Name = name;
    if (p.AcceptWord("PRIMARY")) {
        p.ExpectWord("KEY");
        // A primary key is unique as well. EmitIndex would also make it so, but the flags are then
        // right for whoever reads the definition.
        i.Primary = i.Unique = true;
    } else if (p.AcceptWord("UNIQUE")) {
        i.Unique = true;
    } else {
        Refuse(QStringLiteral("constraint %1").arg(p.Peek().Text), FSql);
    }
    p.Expect(K::LParen, "'('");
    do
        i.Fields << p.Name();
    while (p.Accept(K::Comma));
    p.Expect(K::RParen, "')'");
    return i;
}

void TTranslator::EmitColumnRecord(const QString &schema, const QString &table, const TColumnDef &c)
{
    // A column without a type has nothing to record.
    if (c.EngineType.isEmpty())
        return;
    const QString cols = Qualified(schema, CatalogNames::Columns);
    // An older record of the same column is removed first, so that running the pair leaves one.
    // Flags are written as -1 and 0, the engine's own truth values.
    FOut.Statements << QStringLiteral("DELETE FROM %1 WHERE TableName = %2 AND ColumnName = %3")
                           .arg(cols, SqlString(table), SqlString(c.Name));
    FOut.Statements << QStringLiteral(
                           "INSERT INTO %1 (TableName, ColumnName, EngineType, Size, Required, DefaultValue, TimeOnly) "
                           "VALUES (%2, %3, %4, %5, %6, %7, %8)")
                           .arg(cols, SqlString(table), SqlString(c.Name), SqlString(c.EngineType))
                           .arg(c.Size)
                           .arg(c.Required ? -1 : 0)
                           .arg(c.DefaultSql.isEmpty() ? QStringLiteral("NULL") : SqlString(c.DefaultSql))
                           .arg(c.TimeOnly ? -1 : 0);
}

// Trigger names are shared with the tables the dataset layer creates from field definitions, so that either
// kind of table can later lose a column: <table>$yni$<column>, $ynu$ (Yes/No), $cn$ and $cx$ (counters).
void TTranslator::EmitColumnTriggers(const QString &schema, const QString &table, const TColumnDef &c)
{
    const QString col = Ident(c.Name);
    const QString tab = Ident(table);
    // Writing 5 stores the row and then changes the value to -1. The WHEN clause leaves null, 0
    // and -1 alone, which also stops the trigger's own UPDATE from setting off another one. The
    // body names the table without a schema, as SQLite requires in triggers.
    if (c.EngineType == u"yesno") {
        // Any non-zero written to a Yes/No column is stored as the engine's True.
        const QString body =
            QStringLiteral("WHEN NEW.%1 IS NOT NULL AND NEW.%1 NOT IN (0, -1) BEGIN UPDATE %2 SET %1 = -1 "
                           "WHERE _rowid_ = NEW._rowid_; END")
                .arg(col, tab);
        FOut.Statements << QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 %3")
                               .arg(Qualified(schema, TriggerName(table, c.Name, "yni")), tab, body);
        FOut.Statements << QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 %4")
                               .arg(Qualified(schema, TriggerName(table, c.Name, "ynu")), col, tab, body);
    }
    // A counter that became SQLite's own key numbers itself. For the others the next number is
    // kept in the catalog's counter table, and triggers hand it out.
    if (c.EngineType == u"counter" && !c.PrimaryKey) {
        const QString where =
            QStringLiteral("TableName = %1 AND ColumnName = %2").arg(SqlString(table), SqlString(c.Name));
        // The record is made anew, starting at 1, so numbers left over from an earlier table of
        // this name are not continued.
        FOut.Statements
            << QStringLiteral("DELETE FROM %1 WHERE %2").arg(Qualified(schema, CatalogNames::Counters), where);
        FOut.Statements << QStringLiteral("INSERT INTO %1 (TableName, ColumnName, NextValue) VALUES (%2, %3, 1)")
                               .arg(Qualified(schema, CatalogNames::Counters), SqlString(table), SqlString(c.Name));
        // Numbers are never reused; an explicit value moves the next one past it.
        FOut.Statements << QStringLiteral(
                               "CREATE TRIGGER %1 AFTER INSERT ON %2 WHEN NEW.%3 IS NULL BEGIN "
                               "UPDATE %2 SET %3 = (SELECT NextValue FROM %4 WHERE %5) WHERE rowid = NEW.rowid; "
                               "UPDATE %4 SET NextValue = NextValue + 1 WHERE %5; END")
                               .arg(Qualified(schema, TriggerName(table, c.Name, "cn")), tab, col,
                                    Ident(CatalogNames::Counters), where);
        FOut.Statements << QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 WHEN NEW.%3 IS NOT NULL BEGIN "
                                          "UPDATE %4 SET NextValue = max(NextValue, NEW.%3 + 1) WHERE %5; END")
                               .arg(Qualified(schema, TriggerName(table, c.Name, "cx")), tab, col,
                                    Ident(CatalogNames::Counters), where);
    }
}

void TTranslator::DropColumnTriggers(const QString &schema, const QString &table, const QString &column)
{
    // The four suffixes must match those in EmitColumnTriggers. The type of the column is not
    // looked up, so IF EXISTS passes over the triggers it does not have.
    for (const char *what : {"yni", "ynu", "cn", "cx"})
        FOut.Statements << QStringLiteral("DROP TRIGGER IF EXISTS ") +
                               Qualified(schema, TriggerName(table, column, what));
}

void TTranslator::EmitIndex(const QString &schema, const QString &table, const TIndexDef &i)
{
    // SQLite keeps index names unique within a schema, not within a table, so the physical name is
    // formed from both names. The catalog record links the two.
    const QString physical = CatalogNames::PhysicalIndexName(table, i.Name);
    QStringList fields, plain;
    for (const QString &f : i.Fields) {
        // The suffix is five characters long, the space included. NullAsZero holds names without
        // it, so it is cut off before the lookup.
        const bool desc = f.endsWith(QLatin1String(" DESC"));
        const QString name = desc ? f.left(f.size() - 5) : f;
        const QString column =
            i.NullAsZero.contains(name) ? QStringLiteral("ifnull(%1, 0)").arg(Ident(name)) : Ident(name);
        fields << column + (desc ? QStringLiteral(" DESC") : QString());
        // The catalog gets the bare names, joined by semicolons, without direction or the ifnull
        // around them.
        plain << name;
    }
    // A primary key is made as a unique index. The schema goes before the index name; SQLite does
    // not accept one before the table here.
    FOut.Statements << QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                           .arg(i.Unique || i.Primary ? QStringLiteral("UNIQUE ") : QString(),
                                Qualified(schema, physical), Ident(table), fields.join(QStringLiteral(", ")));
    const QString idx = Qualified(schema, CatalogNames::Indexes);
    FOut.Statements << QStringLiteral("DELETE FROM %1 WHERE TableName = %2 AND IndexName = %3")
                           .arg(idx, SqlString(table), SqlString(i.Name));
    FOut.Statements << QStringLiteral("INSERT INTO %1 (TableName, IndexName, PhysicalName, Fields, IsPrimary, "
                                      "IsUnique, IsDescending, IgnoreNulls) "
                                      "VALUES (%2, %3, %4, %5, %6, %7, %8, %9)")
                           .arg(idx, SqlString(table), SqlString(i.Name), SqlString(physical),
                                SqlString(plain.join(u';')))
                           .arg(i.Primary ? -1 : 0)
                           .arg(i.Unique || i.Primary ? -1 : 0)
                           .arg(i.Descending ? -1 : 0)
                           .arg(i.IgnoreNulls ? -1 : 0);
}

void TTranslator::EmitCreateTable(const QString &schema, const QString &table, QList<TColumnDef> cols,
                                  const QList<TIndexDef> &idx)
{
    // A counter that is the table's only key column becomes SQLite's own auto-numbered key.
    QList<TIndexDef> indexes = idx;
    // Keys on columns and keys in table constraints are counted together. Only a total of one lets
    // a counter become SQLite's own key.
    int keyColumns = 0;
    for (const TColumnDef &c : cols)
        keyColumns += c.PrimaryKey ? 1 : 0;
    for (const TIndexDef &i : indexes)
        if (i.Primary)
            keyColumns += int(i.Fields.size());
    QStringList defs;
    for (TColumnDef &c : cols) {
        bool soleKey = false;
        // The key may come from a constraint or from the column itself. A constraint that is met
        // this way is removed from the list, because the table definition takes its place and no
        // index of its own is needed.
        if (c.EngineType == u"counter" && keyColumns == 1) {
            for (int k = 0; k < indexes.size(); ++k)
                if (indexes[k].Primary && indexes[k].Fields.first().compare(c.Name, Qt::CaseInsensitive) == 0) {
                    soleKey = true;
                    indexes.removeAt(k);
                    break;
                }
            soleKey = soleKey || c.PrimaryKey;
        }
        QString def = Ident(c.Name);
        if (soleKey) {
            def += QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
            // Set even when the key came from a constraint: EmitColumnTriggers then leaves out the
            // counter triggers, which would compete with AUTOINCREMENT.
            c.PrimaryKey = true;
        } else {
            if (!c.EngineType.isEmpty())
                def += u' ' + DeclaredFor(c.EngineType, c.Size);
            if (c.PrimaryKey) {
                // A key that is not SQLite's own becomes a unique index, called PrimaryKey unless
                // the constraint gave it a name.
                indexes << TIndexDef{c.IndexName.isEmpty() ? QStringLiteral("PrimaryKey") : c.IndexName,
                                     {c.Name},
                                     true,
                                     true,
                                     false,
                                     false};
                // Cleared so that a counter which is just part of the key still gets its triggers.
                c.PrimaryKey = false;
            }
            if (c.UniqueIndex)
                indexes << TIndexDef{c.IndexName.isEmpty() ? c.Name : c.IndexName, {c.Name}, false, true, false, false};
            if (c.Required)
                def += QStringLiteral(" NOT NULL");
        }
        if (!c.DefaultSql.isEmpty())
            def += QStringLiteral(" DEFAULT ") + c.DefaultSql;
        defs << def;
    }
    // Records left by an earlier table of this name would describe the wrong columns, so they go
    // before the new ones are written.
    for (const QString &t : {CatalogNames::Columns, CatalogNames::Indexes, CatalogNames::Counters})
        FOut.Statements
            << QStringLiteral("DELETE FROM %1 WHERE TableName = %2").arg(Qualified(schema, t), SqlString(table));
    FOut.Statements
        << QStringLiteral("CREATE TABLE %1 (%2)").arg(Qualified(schema, table), defs.join(QStringLiteral(", ")));
    // Comes after CREATE TABLE, since the triggers need the table. The loop reads the changed
    // cols, with PrimaryKey in its new meaning.
    for (const TColumnDef &c : cols) {
        EmitColumnRecord(schema, table, c);
        EmitColumnTriggers(schema, table, c);
    }
    for (const TIndexDef &i : indexes)
        EmitIndex(schema, table, i);
}

void TTranslator::TranslateCreate(TParser &p)
{
    p.ExpectWord("CREATE");
    FOut.Kind = TStatementKind::DDL;
    // What DDL produces depends on the catalog at this moment and changes it, so it is not to be
    // reused.
    FOut.Cacheable = false;
    if (p.AcceptWord("VIEW")) {
        // A saved query kept by SQLite; its tables are named in the view's own schema.
        const QStringList name = p.DottedName();
        // A new view goes to the schema written or the default one, without a search for an
        // existing name.
        const QString schema = name.size() > 1 ? name.first() : FCat.DefaultSchema();
        p.ExpectWord("AS");
        PSelect s = p.Query();
        if (!p.AtEnd())
            p.Unexpected(QStringLiteral("end of statement"));
        if (!s->IntoName.isEmpty())
            Refuse(QStringLiteral("CREATE VIEW ... SELECT ... INTO"), FSql);
        // Both settings last only while the query is printed: the schema to leave out of table
        // names, and the select whose classes are wanted.
        FViewSchema = schema;
        FClassesFor = s.get();
        const QString select = QueryText(s);
        FClassesFor = nullptr;
        FViewSchema.clear();
        // Checked after printing, when parameters from expanded saved queries have been added too.
        // SQLite does not allow parameters in a view.
        if (!FOut.ParamNames.isEmpty())
            Refuse(QStringLiteral("CREATE VIEW with parameters"), FSql);
        FOut.Statements << QStringLiteral("CREATE VIEW %1 AS %2").arg(Qualified(schema, name.last()), select);
        // SQLite keeps no type for a view's computed columns: the catalog records the engine's (dates, currency).
        for (auto it = FOut.ExprClasses.constBegin(); it != FOut.ExprClasses.constEnd(); ++it) {
            TColumnDef c;
            c.Name = it.key();
            c.EngineType = EngineTypeOfClass(it.value());
            c.TimeOnly = it.value() == TColumnClass::Time;
            EmitColumnRecord(schema, name.last(), c);
        }
        // The classes describe result columns, and a CREATE has none.
        FOut.ExprClasses.clear();
        return;
    }
    if (p.AcceptWord("TABLE")) {
        const QStringList name = p.DottedName();
        const QString schema = name.size() > 1 ? name.first() : FCat.DefaultSchema();
        p.Expect(K::LParen, "'('");
        QList<TColumnDef> cols;
        QList<TIndexDef> indexes;
        do {
            // Entries that begin with CONSTRAINT become indexes, the others columns; they may be
            // mixed, since the table is put together after the whole list is read.
            if (p.AcceptWord("CONSTRAINT")) {
                const QString cname = p.Name();
                indexes << ConstraintDefinition(p, cname);
            } else {
                cols << ColumnDefinition(p);
            }
        } while (p.Accept(K::Comma));
        p.Expect(K::RParen, "')'");
        if (!p.AtEnd())
            p.Unexpected(QStringLiteral("end of statement"));
        EmitCreateTable(schema, name.last(), cols, indexes);
        return;
    }
    const bool unique = p.AcceptWord("UNIQUE");
    if (!p.AcceptWord("INDEX"))
        Refuse(QStringLiteral("CREATE %1").arg(p.Peek().Text), FSql);
    TIndexDef i;
    i.Name = p.Name();
    i.Unique = unique;
    p.ExpectWord("ON");
    const QStringList table = p.DottedName();
    p.Expect(K::LParen, "'('");
    do {
        QString f;
        // Nz(Name, 0) is the one expression accepted as an index field, and only with the constant
        // 0. EmitIndex prints it as ifnull(Name, 0).
        if (p.Peek().IsWord("NZ") && p.Peek(1).Is(K::LParen)) {
            p.Next();
            p.Next();
            f = p.Name();
            p.Expect(K::Comma, "','");
            if (!p.Peek().Is(K::Number) || p.Peek().Text != u"0")
                p.Unexpected(QStringLiteral("0"));
            p.Next();
            p.Expect(K::RParen, "')'");
            // Entered before " DESC" is added to the name, because EmitIndex looks it up without
            // the suffix.
            i.NullAsZero.insert(f);
        } else {
            f = p.Name();
        }
        if (p.AcceptWord("DESC")) {
            f += QStringLiteral(" DESC");
            // The flag tells the direction of the first field alone; the other directions are in
            // the field strings.
            if (i.Fields.isEmpty())
                i.Descending = true;
        } else {
            p.AcceptWord("ASC");
        }
        i.Fields << f;
    } while (p.Accept(K::Comma));
    p.Expect(K::RParen, "')'");
    if (p.AcceptWord("WITH")) {
        do {
            if (p.AcceptWord("PRIMARY"))
                i.Primary = true;
            else if (p.AcceptWord("DISALLOW"))
                p.ExpectWord("NULL");
            else if (p.AcceptWord("IGNORE")) {
                p.ExpectWord("NULL");
                i.IgnoreNulls = true;
            } else {
                p.Unexpected(QStringLiteral("PRIMARY, DISALLOW NULL or IGNORE NULL"));
            }
        } while (!p.AtEnd());
    }
    if (!p.AtEnd())
        p.Unexpected(QStringLiteral("end of statement"));
    // The table exists already, so its schema is searched for, unlike that of a new table.
    EmitIndex(TableSchema(table.size() > 1 ? table.first() : QString(), table.last()), table.last(), i);
}

void TTranslator::TranslateDrop(TParser &p)
{
    p.ExpectWord("DROP");
    FOut.Kind = TStatementKind::DDL;
    FOut.Cacheable = false;
    if (p.AcceptWord("TABLE")) {
        const QStringList name = p.DottedName();
        if (!p.AtEnd())
            p.Unexpected(QStringLiteral("end of statement"));
        const QString schema = TableSchema(name.size() > 1 ? name.first() : QString(), name.last());
        // SQLite removes the indexes and triggers together with the table. The catalog records are
        // ordinary rows that it does not know to belong to it, so they are deleted here.
        FOut.Statements << QStringLiteral("DROP TABLE ") + Qualified(schema, name.last());
        for (const QString &t : {CatalogNames::Columns, CatalogNames::Indexes, CatalogNames::Counters})
            FOut.Statements << QStringLiteral("DELETE FROM %1 WHERE TableName = %2")
                                   .arg(Qualified(schema, t), SqlString(name.last()));
        return;
    }
    if (p.AcceptWord("VIEW")) {
        const QStringList name = p.DottedName();
        if (!p.AtEnd())
            p.Unexpected(QStringLiteral("end of statement"));
        const QString schema = TableSchema(name.size() > 1 ? name.first() : QString(), name.last());
        FOut.Statements << QStringLiteral("DROP VIEW ") + Qualified(schema, name.last());
        // Just the column records are removed: CREATE VIEW writes none for indexes or counters.
        FOut.Statements << QStringLiteral("DELETE FROM %1 WHERE TableName = %2")
                               .arg(Qualified(schema, CatalogNames::Columns), SqlString(name.last()));
        return;
    }
    if (!p.AcceptWord("INDEX"))
        Refuse(QStringLiteral("DROP %1").arg(p.Peek().Text), FSql);
    const QString index = p.Name();
    // The physical index name is built from the table name, so the statement must give it.
    if (!p.AcceptWord("ON"))
        Refuse(QStringLiteral("DROP INDEX without ON table"), FSql);
    const QStringList table = p.DottedName();
    if (!p.AtEnd())
        p.Unexpected(QStringLiteral("end of statement"));
    const QString schema = TableSchema(table.size() > 1 ? table.first() : QString(), table.last());
    FOut.Statements << QStringLiteral("DROP INDEX ") +
                           Qualified(schema, CatalogNames::PhysicalIndexName(table.last(), index));
    FOut.Statements << QStringLiteral("DELETE FROM %1 WHERE TableName = %2 AND IndexName = %3")
                           .arg(Qualified(schema, CatalogNames::Indexes), SqlString(table.last()), SqlString(index));
}

void TTranslator::TranslateAlter(TParser &p)
{
    p.ExpectWord("ALTER");
    p.ExpectWord("TABLE");
    FOut.Kind = TStatementKind::DDL;
    FOut.Cacheable = false;
    const QStringList name = p.DottedName();
    const QString table = name.last();
    // The table is looked up as an existing one, and the schema found is used for its catalog
    // records too.
    const QString schema = TableSchema(name.size() > 1 ? name.first() : QString(), table);
    const QString qualified = Qualified(schema, table);
    if (p.AcceptWord("ADD")) {
        if (p.AcceptWord("CONSTRAINT")) {
            const QString cname = p.Name();
            const TIndexDef i = ConstraintDefinition(p, cname);
            if (!p.AtEnd())
                p.Unexpected(QStringLiteral("end of statement"));
            EmitIndex(schema, table, i);
            return;
        }
        p.AcceptWord("COLUMN");
        TColumnDef c = ColumnDefinition(p);
        if (!p.AtEnd())
            p.Unexpected(QStringLiteral("end of statement"));
        // SQLite cannot add a key column to an existing table.
        if (c.PrimaryKey)
            Refuse(QStringLiteral("ALTER TABLE ADD COLUMN ... PRIMARY KEY"), FSql);
        // SQLite cannot add a NOT NULL column without a default: the requirement is kept in the catalog instead.
        QString def = QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                          .arg(qualified, Ident(c.Name), DeclaredFor(c.EngineType, c.Size));
        if (!c.DefaultSql.isEmpty())
            def += QStringLiteral(" DEFAULT ") + c.DefaultSql;
        FOut.Statements << def;
        EmitColumnRecord(schema, table, c);
        EmitColumnTriggers(schema, table, c);
        if (c.EngineType == u"counter") {
            // Existing rows are numbered, as the engine does when a counter is added.
            FOut.Statements << QStringLiteral("UPDATE %1 SET %2 = rowid").arg(qualified, Ident(c.Name));
            // Moves the next number past the highest given: with rows 1, 2 and 5 it becomes 6, and
            // in an empty table ifnull makes it 1.
            FOut.Statements << QStringLiteral("UPDATE %1 SET NextValue = (SELECT ifnull(max(%2), 0) + 1 FROM %3) WHERE "
                                              "TableName = %4 AND ColumnName = %5")
                                   .arg(Qualified(schema, CatalogNames::Counters), Ident(c.Name), qualified,
                                        SqlString(table), SqlString(c.Name));
        }
        return;
    }
    if (p.AcceptWord("DROP")) {
        if (p.AcceptWord("CONSTRAINT")) {
            const QString cname = p.Name();
            if (!p.AtEnd())
                p.Unexpected(QStringLiteral("end of statement"));
            // An index the catalog does not list (made outside this layer) is dropped by its physical name; SQLite
            // raises when there is no such index either.
            const auto index = FCat.Index(schema, table, cname);
            const QString physical = !index || index->PhysicalName.isEmpty()
                                         ? CatalogNames::PhysicalIndexName(table, cname)
                                         : index->PhysicalName;
            FOut.Statements << QStringLiteral("DROP INDEX ") + Qualified(schema, physical);
            FOut.Statements << QStringLiteral("DELETE FROM %1 WHERE TableName = %2 AND IndexName = %3")
                                   .arg(Qualified(schema, CatalogNames::Indexes), SqlString(table), SqlString(cname));
            return;
        }
        p.AcceptWord("COLUMN");
        const QString column = p.Name();
        if (!p.AtEnd())
            p.Unexpected(QStringLiteral("end of statement"));
        // The triggers go first, because SQLite refuses to drop a column that a trigger still
        // mentions.
        DropColumnTriggers(schema, table, column);
        FOut.Statements << QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(qualified, Ident(column));
        // No index records are touched: SQLite refuses to drop a column that is still indexed, so
        // its indexes must have been dropped before.
        for (const QString &t : {CatalogNames::Columns, CatalogNames::Counters})
            FOut.Statements << QStringLiteral("DELETE FROM %1 WHERE TableName = %2 AND ColumnName = %3")
                                   .arg(Qualified(schema, t), SqlString(table), SqlString(column));
        return;
    }
    Refuse(QStringLiteral("ALTER TABLE ... %1").arg(p.Peek().Text), FSql);
}

TTranslation TTranslator::Run()
{
    // Also fills FDeclared from the PARAMETERS clause, which the loop below and the parser both
    // need.
    const QList<TSqlToken> toks = StatementTokens(FSql, FDeclared);
    // Parameters are numbered in the order they are written, whatever order the printer visits them in.
    int anonymous = 0;
    // Needed because printing may not follow the text: a crosstab prints its aggregate last and
    // TOP prints the condition again. Parameters of expanded saved queries are not among these
    // tokens and get the numbers after them.
    for (int i = 0; i < toks.size(); ++i) {
        const TSqlToken &t = toks[i];
        if (t.Is(K::Param)) {
            ParamText(t.Value.isEmpty() ? QStringLiteral("?%1").arg(++anonymous) : t.Value);
        } else if ((t.Is(K::Name) || t.Is(K::QuotedName)) && FDeclared.contains(t.Value.toLower()) &&
                   (i == 0 || !toks[i - 1].Is(K::Dot)) && !toks[i + 1].Is(K::Dot) && !toks[i + 1].Is(K::LParen)) {
            ParamText(t.Value);
        }
    }
    TParser p(toks, FSql, FDeclared);
    // Stays valid during the dispatch, as the parser does not change its list. A leading "(" can
    // only begin a parenthesised SELECT.
    const TSqlToken &first = p.Peek();
    if (first.IsWord("SELECT") || first.Is(K::LParen))
        TranslateSelect(p);
    else if (first.IsWord("TRANSFORM"))
        TranslateTransform(p);
    else if (first.IsWord("INSERT"))
        TranslateInsert(p);
    else if (first.IsWord("UPDATE"))
        TranslateUpdate(p);
    else if (first.IsWord("DELETE"))
        TranslateDelete(p);
    else if (first.IsWord("CREATE"))
        TranslateCreate(p);
    else if (first.IsWord("DROP"))
        TranslateDrop(p);
    else if (first.IsWord("ALTER"))
        TranslateAlter(p);
    else
        Refuse(QStringLiteral("statement %1").arg(first.Text), FSql);
    return FOut;
}

} // namespace

namespace SqlTranslator {

TTranslation Translate(const QString &sql, ICatalogInfo &catalog)
{
    // A new translator for each call, so nothing carries over from one statement to the next.
    return TTranslator(sql, catalog).Run();
}

QString QuoteName(const QString &name)
{
    // A letter or underscore, then letters, digits and underscores (a final line end is allowed, as the end of a
    // pattern allows it), and no SQLite keyword: written bare.
    const char16_t *const c = reinterpret_cast<const char16_t *>(name.constData());
    // The length is tested before the first character is read, so an empty name is handled and
    // ends up in brackets.
    qsizetype n = name.size();
    if (n > 0 && c[n - 1] == u'\n')
        --n;
    const auto letter = [](char16_t u) { return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || u == u'_'; };
    bool plain = n > 0 && letter(c[0]);
    for (qsizetype i = 1; plain && i < n; ++i)
        plain = letter(c[i]) || (c[i] >= u'0' && c[i] <= u'9');
    if (plain) {
        // The conversion loses nothing, because the name has been found to be plain ASCII.
        // Customer_1 stays bare, while Order is a keyword and becomes [Order], as a name with a
        // space or an accented letter gets its brackets without this test.
        const QByteArray latin1 = name.toLatin1();
        if (!sqlite3_keyword_check(latin1.constData(), int(latin1.size())))
            return name;
    }
    return u'[' + name + u']';
}

QList<QPair<QString, QString>> DeclaredParameters(const QString &sql)
{
    // The pairs are the name as written and its engine type, empty when the type word is unknown.
    QList<QPair<QString, QString>> out;
    // Most statements have no such clause: they are not tokenised for it.
    if (!sql.trimmed().startsWith(QLatin1String("PARAMETERS"), Qt::CaseInsensitive))
        return out;
    QSet<QString> declared;
    try {
        const TSqlLexResult lex = SqlLexer::Tokenize(sql);
        // The test above looked at the letters alone and would also accept a longer word beginning
        // with them; the token settles it. Pairs collected before StatementTokens refuses the text
        // are still returned.
        if (!lex.Tokens.isEmpty() && lex.Tokens.first().IsWord("PARAMETERS"))
            StatementTokens(sql, declared, &out);
    } catch (const EDatabaseError &) {
        // A statement the translator refuses says so when it is run.
    }
    return out;
}

QString DeclaredType(const QString &engineType, int size)
{
    // Takes the same type words as CREATE TABLE does and gives the same declaration for them, so
    // tables made either way agree.
    const QString t = EngineTypeOf(engineType);
    if (t.isEmpty())
        throw EDatabaseError(QStringLiteral("Unknown column type %1").arg(engineType));
    return DeclaredFor(t, size);
}

} // namespace SqlTranslator
