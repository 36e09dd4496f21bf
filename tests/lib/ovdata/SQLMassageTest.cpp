/*
 * Runs the SQL text helpers over tables of small statements and compares each result with the
 * exact text or position expected. The helpers work on plain strings, so no database is opened.
 * Most tests loop over a local Case array and name the running case with SCOPED_TRACE, so that a
 * failure shows its statement. Error paths are checked apart from the tables, by exception type or
 * by message text.
 */
#include "lib/ovdata/SQLMassage.h"

#include "platform/rtl/Classes.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace SQLMassage;

namespace {

// A std::string compares by content with the const char* texts in the tables and prints readably
// when a check fails.
std::string S(const QString &s)
{
    return s.toStdString();
}

using TestSupport::MessageOf;

}  // namespace

TEST(SQLMassageTest, GetWordMatchPosFindsWholeWords)
{
    struct Case {
        const char *word;
        const char *text;
        int start;
        bool caseSensitive;
        int expected;
    };
    // Positions count from 1: in "SELECT ClientID, ID FROM t" the ID inside ClientID fails as part
    // of a longer word, and the match is at 18. A search from 19 begins on the D and gives -1.
    // Underscores and digits belong to a word, so x_ID and ID2 do not match either.
    const Case cases[] = {
        {"ID", "SELECT ClientID, ID FROM t", 1, false, 18},
        {"id", "SELECT ClientID, ID FROM t", 1, false, 18},
        {"id", "SELECT ClientID, ID FROM t", 1, true, -1},
        {"ID", "SELECT ClientID, ID FROM t", 19, false, -1},
        {"ID", "x_ID ID", 1, true, 6},
        {"a", "a", 1, true, 1},
        {"ID", "ID2 ID", 1, true, 5},
        {"ORDER BY", "SELECT a FROM t ORDER BY a", 1, false, 17},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.word) + " in " + c.text);
        EXPECT_EQ(GetWordMatchPos(QString::fromLatin1(c.word), QString::fromLatin1(c.text), c.start, c.caseSensitive),
                  c.expected);
    }
}

TEST(SQLMassageTest, GetSQLWordAt)
{
    struct Case {
        const char *text;
        int pos;
        const char *expected;
    };
    // In the first case position 9 is the dot after t, and the word ending there is returned. A
    // position inside brackets gives the whole name, brackets and space included. Position 12 of
    // the last text is the blank after the comma, which touches no word.
    const Case cases[] = {
        {"SELECT t.Name FROM t", 9, "t"},
        {"SELECT abc FROM t", 9, "abc"},
        {"SELECT [My Field] FROM t", 10, "[My Field]"},
        {"SELECT a_1, b", 12, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(S(GetSQLWordAt(QString::fromLatin1(c.text), c.pos)), c.expected);
    }
    // An unclosed bracket raises instead of returning the rest of the text.
    EXPECT_EQ(MessageOf([] { GetSQLWordAt(QStringLiteral("SELECT [abc FROM t"), 10); }),
              QStringLiteral("Closing bracket \"]\" not found in GetSQLWordAt()"));
}

TEST(SQLMassageTest, RemoveSQLAliasesStripsWholeQualifiersOnly)
{
    struct Case {
        const char *sql;
        bool alsoDbo;
        const char *expected;
    };
    // Stripping t. must not bite into cat.b, which would leave "cab". The dbo prefix stays unless
    // alsoDbo is set, while x.a inside the call loses its qualifier either way. A statement with
    // CASE comes back unchanged, t.a included.
    const Case cases[] = {
        {"SELECT t.a, t.b FROM tbl t", false, "SELECT a, b FROM tbl t"},
        {"SELECT t.a, cat.b FROM t, cat", false, "SELECT a, b FROM t, cat"},
        {"SELECT T.a, cat.t FROM t", false, "SELECT a, t FROM t"},
        {"SELECT dbo.f(x.a) FROM t", false, "SELECT dbo.f(a) FROM t"},
        {"SELECT dbo.f(x.a) FROM t", true, "SELECT f(a) FROM t"},
        {"SELECT CASE WHEN t.a = 1 THEN 1 END FROM t", false, "SELECT CASE WHEN t.a = 1 THEN 1 END FROM t"},
        {"SELECT a FROM t", false, "SELECT a FROM t"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(S(RemoveSQLAliases(QString::fromLatin1(c.sql), c.alsoDbo)), c.expected);
    }
}

TEST(SQLMassageTest, GetSQLQualifiedFieldName)
{
    struct Case {
        const char *sql;
        const char *field;
        const char *expected;
    };
    // The result is either the qualified name as written, brackets kept, or the expression before
    // AS. DISTINCT is not part of that expression, and the commas inside IIf(...) and its quoted
    // 'y, z' do not end it.
    const Case cases[] = {
        {"SELECT t.Name, Amount FROM t", "Name", "t.Name"},
        {"SELECT x,t.[Name] FROM t", "Name", "t.[Name]"},
        {"SELECT a+b AS Total FROM t", "Total", "a+b"},
        {"SELECT DISTINCT a AS Total FROM t", "Total", "a"},
        {"SELECT x, SUM(t.Qty) AS Qty FROM t", "Qty", "SUM(t.Qty)"},
        {"SELECT x, IIf(a > 1, 'y, z', b) AS Flag FROM t", "Flag", "IIf(a > 1, 'y, z', b)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(S(GetSQLQualifiedFieldName(QString::fromLatin1(c.sql), QString::fromLatin1(c.field))), c.expected);
    }
    // A bare Name has neither qualifier nor alias, so it counts as not found, just like a field
    // that is absent.
    for (const char *sql : {"SELECT Name FROM t", "SELECT Other FROM t"}) {
        SCOPED_TRACE(sql);
        EXPECT_THROW(GetSQLQualifiedFieldName(QString::fromLatin1(sql), QStringLiteral("Name")), ESQLFieldNotFound);
    }
    EXPECT_EQ(MessageOf([] { GetSQLQualifiedFieldName(QStringLiteral("SELECT Name FROM t"), QStringLiteral("Name")); }),
              QStringLiteral("Field \"Name\" not found in SQL Statement"));
    // Text without a SELECT gets a different message, even though the alias b is there.
    EXPECT_EQ(MessageOf([] { GetSQLQualifiedFieldName(QStringLiteral("a AS b"), QStringLiteral("b")); }),
              QStringLiteral("Unable to find expression in SQL!?"));
}

TEST(SQLMassageTest, AliasesReplace)
{
    struct Case {
        const char *sql;
        bool stopAtFrom;
        const char *expected;
    };
    // The definition gets parentheses but later uses get the bare expression: Total becomes a+b in
    // ORDER BY, unless stopAtFrom leaves everything after FROM alone. The AS inside CAST names a
    // type, not an alias, and the x of t.x is not a use of alias x. In the UNION case only the
    // select lists change, so WHERE x=1 stays.
    const Case cases[] = {
        {"SELECT a+b AS Total FROM t ORDER BY Total", false, "SELECT (a+b) AS Total FROM t ORDER BY a+b"},
        {"SELECT a+b AS Total FROM t ORDER BY Total", true, "SELECT (a+b) AS Total FROM t ORDER BY Total"},
        {"SELECT CAST(x AS int) AS n FROM t WHERE n > 1", false,
         "SELECT (CAST(x AS int)) AS n FROM t WHERE CAST(x AS int) > 1"},
        {"SELECT a AS x, t.x AS y FROM t", false, "SELECT (a) AS x, (t.x) AS y FROM t"},
        {"SELECT a*2 AS [Double It] FROM t ORDER BY [Double It]", false,
         "SELECT (a*2) AS [Double It] FROM t ORDER BY a*2"},
        {"SELECT a AS x FROM t WHERE x=1 UNION SELECT b AS x FROM u", false,
         "SELECT (a) AS x FROM t WHERE x=1 UNION SELECT (b) AS x FROM u"},
        {"SELECT a FROM (SELECT b AS a FROM t) q", false, "SELECT a FROM (SELECT b AS a FROM t) q"},
        {"SELECT a FROM t", false, "SELECT a FROM t"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(S(AliasesReplace(QString::fromLatin1(c.sql), c.stopAtFrom)), c.expected);
    }
}

TEST(SQLMassageTest, ExtractSQLClausesSplitsAtUnion)
{
    struct Case {
        const char *sql;
        QStringList parts;
    };
    // Each later part keeps its leading blank and its UNION words in their original case, so
    // joining the parts gives the statement back.
    const Case cases[] = {
        {"SELECT a FROM t UNION SELECT b FROM u union all SELECT c FROM v",
         {"SELECT a FROM t", " UNION SELECT b FROM u", " union all SELECT c FROM v"}},
        {"SELECT a FROM t", {"SELECT a FROM t"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        TStringList list;
        // The old entry must vanish, since the list is refilled and not appended to.
        list.Add(QStringLiteral("stale"));
        ExtractSQLClauses(QString::fromLatin1(c.sql), list);
        EXPECT_EQ(list.ToStringList(), c.parts);
    }
}

TEST(SQLMassageTest, RemoveOrderByFromQry)
{
    struct Case {
        const char *sql;
        const char *expected;
        const char *orderBy;
    };
    // BORDER BYE contains the letters "ORDER BY" but no such words. When both sides of a UNION are
    // ordered, both clauses are removed and only the last one is reported.
    const Case cases[] = {
        {"SELECT a FROM t ORDER BY a", "SELECT a FROM t", "ORDER BY a"},
        {"SELECT a FROM t", "SELECT a FROM t", ""},
        {"SELECT BORDER BYE FROM t", "SELECT BORDER BYE FROM t", ""},
        {"SELECT a FROM t UNION SELECT b FROM u ORDER BY b", "SELECT a FROM t UNION SELECT b FROM u", "ORDER BY b"},
        {"SELECT a FROM t UNION ALL SELECT b FROM u UNION ALL SELECT c FROM v ORDER BY 1",
         "SELECT a FROM t UNION ALL SELECT b FROM u UNION ALL SELECT c FROM v", "ORDER BY 1"},
        {"SELECT a FROM t order by a UNION SELECT b FROM u ORDER BY b", "SELECT a FROM t UNION SELECT b FROM u",
         "ORDER BY b"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        // Without an ORDER BY the output must be emptied, not left at its previous value.
        QString orderBy = QStringLiteral("stale");
        EXPECT_EQ(S(RemoveOrderByFromQry(QString::fromLatin1(c.sql), orderBy)), c.expected);
        EXPECT_EQ(S(orderBy), c.orderBy);
    }
}

TEST(SQLMassageTest, NormaliseSQLKeepsLiterals)
{
    struct Case {
        const char *sql;
        const char *expected;
    };
    // Blanks and line breaks shrink to one space outside quotes only; the closing semicolon goes,
    // but the one in 'x  y;z' stays.
    const Case cases[] = {
        {"SELECT  a,\r\n  b FROM t;", "SELECT a, b FROM t"},
        {"SELECT 'x  y;z' FROM t", "SELECT 'x  y;z' FROM t"},
        {"  a\n\n'b\r\nc'  ; ", "a 'b\r\nc'"},
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(S(NormaliseSQL(QString::fromLatin1(c.sql))), c.expected);
    }
}

TEST(SQLMassageTest, CodeMaskHidesLiteralsNamesAndComments)
{
    // "." stands for the mask character in the expected texts.
    struct Case {
        const char *sql;
        bool maskNames;
        const char *expected;
    };
    // The mask keeps the length, so positions found in it fit the original: O''Neil gives seven
    // mask characters, the doubled quote counting as two. Quotes and brackets stay visible, but
    // comment markers are hidden too. A quote inside a comment opens no literal, and an unclosed
    // literal, name or comment runs to the end.
    const Case cases[] = {
        {"a = 'x;y' AND b", true, "a = '...' AND b"},
        {"a = 'O''Neil' OR \"Jo \"\"x\"\"\"", true, "a = '.......' OR \"........\""},
        {"[Order By], `x y`, [n]", true, "[........], `...`, [.]"},
        {"[Order By], 'Union'", false, "[Order By], '.....'"},
        {"a -- b 'c\r\nd /* e */ f", true, "a .......\r\nd ....... f"},
        {"a = 'open", true, "a = '...."},
        {"a = [open", true, "a = [...."},
        {"x /* open", true, "x ......."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        QString mask = SQLCodeMask(QString::fromLatin1(c.sql), c.maskNames);
        // No input holds a dot, so each dot in the result comes from the mask.
        mask.replace(QChar(MaskChar), QLatin1Char('.'));
        EXPECT_EQ(S(mask), c.expected);
    }
    const QList<TSQLTextSpan> spans = SQLTextSpans(QStringLiteral("a='b'[c]--d\n"));
    // Asserted, because the lines below index the list.
    ASSERT_EQ(spans.size(), 5);
    const TSQLTextKind kinds[] = {TSQLTextKind::Code, TSQLTextKind::Literal, TSQLTextKind::Name,
                                  TSQLTextKind::Comment, TSQLTextKind::Code};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(spans[i].Kind, kinds[i]) << i;
    // Span starts count from 0, and the three characters of 'b' include its quotes. The line break
    // after --d is the final Code span.
    EXPECT_EQ(spans[1].Start, 2);
    EXPECT_EQ(spans[1].Length, 3);
}
