// SQL text building: literals, WHERE insertion and removal, sort orders, table names.
#include "tests/support/HostileNames.h"
#include "tests/support/TestSupport.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/db/Global.h"
#include "vek/db/dbUtil.h"

#include "lib/ovdata/SQLMassage.h"

using namespace dbUtil;
using TestSupport::MessageOf;

namespace {

// Holds the seed data for the tests below: farms 1 and 2 belong to client 1, farm 3 to client 2.
// This makes the row counts tell conditions apart. ClientID = 1 alone finds two farms and FarmID >
// 1 alone finds two, but both together find only farm 2, so a condition that was dropped or
// replaced shows up as a wrong count.
class SqlText : public TVekDataFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since nothing in this class creates the Farms table
        // that the inserts fill.
        TVekDataFixture::SetUp();
        Exec(QStringLiteral("INSERT INTO Farms (FarmID, Farm, ClientID) VALUES (1, 'North', 1)"));
        Exec(QStringLiteral("INSERT INTO Farms (FarmID, Farm, ClientID) VALUES (2, 'South', 1)"));
        Exec(QStringLiteral("INSERT INTO Farms (FarmID, Farm, ClientID) VALUES (3, 'East', 2)"));
    }

    // Runs the rewritten text through the engine, so that a statement which only looks right as a
    // string is caught too. The count is read while the query object still exists; the unique_ptr
    // releases it on return.
    int Rows(const QString &sql)
    {
        std::unique_ptr<TovQuery> q = OpenQuery(sql, ooReRaise);
        return q->RecordCount();
    }
};

// Brings a statement to one comparable form, so that expected texts need not copy the line breaks
// and blanks a rewrite happens to put in. A line break between words becomes one blank and a
// closing semicolon goes, while blanks and semicolons inside a quoted value stay as they are.
QString N(const QString &sql)
{
    return SQLMassage::NormaliseSQL(sql);
}

} // namespace

TEST(SqlLiterals, QuotingAndNulls)
{
    // The format settings are shared by the whole process and decide how a typed date is read. The
    // case "9/07/2012" depends on day-first reading: it must come out as #7/9/2012#, which is 9
    // July written month first for SQL.
    TestSupport::PinFormatSettings();
    struct Case {
        QString got, expected;
    };
    // Quote picks whichever quote mark the text does not contain, while QuoteSQLString keeps
    // single quotes and doubles the apostrophe. The integer helpers take zero and negative numbers
    // as "no value", so 0 and -5 both give NULL. For dates the second argument decides what zero
    // means: NULL when it is true, otherwise day 0 of TDateTime, 30 December 1899. The 0.75 added
    // to the first date is 18:00, which DateToSQL drops. The last case checks that half past
    // midnight is written as 12.30 am and not 0.30.
    const Case cases[] = {
        {Quote(QStringLiteral("O'Brien")), QStringLiteral("\"O'Brien\"")},
        {Quote(QStringLiteral("say \"hi\"")), QStringLiteral("'say \"hi\"'")},
        {StrToSQL(QStringLiteral("plain")), QStringLiteral("'plain'")},
        {QuoteSQLString(QStringLiteral("O'Brien")), QStringLiteral("'O''Brien'")},
        {QuoteOrNull(QString()), QStringLiteral("NULL")},
        {QuoteOrNull(QStringLiteral("x")), QStringLiteral("'x'")},
        {IntOrNull(0), QStringLiteral("NULL")},
        {IntOrNull(-5), QStringLiteral("NULL")},
        {IntOrNull(12), QStringLiteral("12")},
        {EqualsQuotedOrIsNull(QString()), QStringLiteral(" IS NULL ")},
        {EqualsQuotedOrIsNull(QStringLiteral("a")), QStringLiteral(" = 'a'")},
        {EqualsIntOrIsNull(0), QStringLiteral(" IS NULL ")},
        {EqualsIntOrIsNull(7), QStringLiteral(" = 7")},
        {DateToSQL(SysUtils::EncodeDate(2012, 7, 9) + 0.75), QStringLiteral("#7/9/2012#")},
        {DateToSQL(0, true), QStringLiteral("NULL")},
        {DateToSQL(-3, true), QStringLiteral("NULL")},
        {DateToSQL(0, false), QStringLiteral("#12/30/1899#")},
        {StrDateToSQL(QStringLiteral("9/07/2012"), false), QStringLiteral("#7/9/2012#")},
        {StrDateToSQL(QStringLiteral("   "), true), QStringLiteral("NULL")},
        {DateTimeToSQL(SysUtils::EncodeDate(2012, 7, 9) + SysUtils::EncodeTime(15, 5, 9, 0)),
         QStringLiteral("#7/9/2012 03.05.09 pm#")},
        {DateTimeToSQL(SysUtils::EncodeDate(2001, 12, 25) + SysUtils::EncodeTime(0, 30, 0, 0)),
         QStringLiteral("#12/25/2001 12.30.00 am#")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.got, c.expected);
    // With both kinds of quote mark in the text no delimiter is left for Quote to use, so it
    // raises instead of returning a broken literal.
    EXPECT_EQ(MessageOf([] { Quote(QStringLiteral("O'Brien \"Jr\"")); }),
              QStringLiteral("dbUtil.Quote() - Sorry, but you can't have a ' and \" in your name"));
    // The true flag turns only blank text into NULL. Text that is not a date must still raise, or
    // a typing mistake would be stored silently as an empty date.
    EXPECT_THROW(StrDateToSQL(QStringLiteral("not a date"), true), EConvertError);
}

TEST(SqlLiterals, NumbersUseAPointAndLeaveTheLocaleAsItWas)
{
    TestSupport::PinFormatSettings();
    // A reference to the shared settings, not a copy: the two assignments below change what the
    // helpers see, and the checks at the end read what the helpers left behind.
    TFormatSettings &fs = SysUtils::FormatSettings();
    // A comma as decimal mark is the telling case. If it got into the SQL, 1234.5 would be written
    // as 1234,5, which a statement reads as two values.
    fs.DecimalSeparator = QLatin1Char(',');
    fs.ThousandSeparator = QLatin1Char('.');
    EXPECT_EQ(FloatToSQL(1234.5), QStringLiteral("1234.5"));
    EXPECT_EQ(FloatToSQL(-0.0000012), QStringLiteral("-1.2E-6"));
    // One third shows the precision kept, 15 significant digits; the line above shows that very
    // small numbers go over to exponent form.
    EXPECT_EQ(FloatToSQL(1.0 / 3), QStringLiteral("0.333333333333333"));
    EXPECT_EQ(FormatFloatSQL(QStringLiteral("#,##0.00"), 1234567.891), QStringLiteral("1,234,567.89"));
    EXPECT_DOUBLE_EQ(StrToFloatSQL(QStringLiteral("2.5")), 2.5);
    // Raised on purpose before the separators are checked, so that the checks also cover the way
    // out through an exception.
    EXPECT_THROW(StrToFloatSQL(QStringLiteral("abc")), EConvertError);
    EXPECT_EQ(fs.DecimalSeparator, QLatin1Char(','));
    EXPECT_EQ(fs.ThousandSeparator, QLatin1Char('.'));
    // Puts the pinned settings back for the tests that run later in the same process. The checks
    // above are EXPECTs, which do not end the test when they fail, so this line is still reached.
    TestSupport::PinFormatSettings();
}

TEST_F(SqlText, LiteralsAreReadBackByTheEngine)
{
    const TDateTime when = SysUtils::EncodeDate(2012, 7, 9) + SysUtils::EncodeTime(15, 5, 9, 0);
    // The literal is selected as a constant, so each of the three farms gives the same value and
    // it does not matter which row is read. The time of day in "when" must be gone, which leaves a
    // whole number of days that a double holds exactly.
    EXPECT_DOUBLE_EQ(
        GetSQLDateTime(QStringLiteral("SELECT ") + DateToSQL(when) + QStringLiteral(" FROM Farms"), QString(), 0),
        SysUtils::EncodeDate(2012, 7, 9));
    // A time of day is a fraction of a day and may be rounded on its way through text and engine.
    // The tolerance of 1e-9 days is a little under a tenth of a millisecond.
    EXPECT_NEAR(
        GetSQLDateTime(QStringLiteral("SELECT ") + DateTimeToSQL(when) + QStringLiteral(" FROM Farms"), QString(), 0),
        when, 1e-9);
    EXPECT_EQ(GetSQLString(QStringLiteral("SELECT Farm FROM Farms WHERE Farm = ") + Quote(QStringLiteral("North")),
                           QString(), QString()),
              QStringLiteral("North"));
    // Written with a doubled apostrophe in single quotes and looked up below in double quotes:
    // both spellings must mean the same stored value, O'Brien.
    Exec(QStringLiteral("UPDATE Farms SET Farm = ") + QuoteSQLString(QStringLiteral("O'Brien")) +
         QStringLiteral(" WHERE FarmID = 3"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Farm FROM Farms WHERE Farm = ") + Quote(QStringLiteral("O'Brien"))),
              QStringLiteral("O'Brien"));
}

TEST_F(SqlText, ConditionsGoIntoEveryPartBeforeGroupByAndPivot)
{
    struct Case {
        QString sql, condition, expected;
        // The number of rows the rewritten statement must return, or -1 to compare the text only,
        // as for the TRANSFORM case.
        int rows;
    };
    // An existing condition and the new one each get their own brackets, so that an OR inside
    // either could not change the meaning of the AND. In a UNION each part gets the condition.
    // Traced for FarmID <> 2: the first part gives North, the second North and East, and UNION
    // drops the duplicate, which leaves 2 rows. In the first grouped case FarmID > 1 leaves farms
    // 2 and 3, one for each client, hence 2 groups.
    const Case cases[] = {
        {QStringLiteral("SELECT * FROM Farms"), QStringLiteral("FarmID = 1"),
         QStringLiteral("SELECT * FROM Farms WHERE (FarmID = 1)"), 1},
        {QStringLiteral("SELECT * FROM Farms WHERE ClientID = 1"), QStringLiteral("FarmID > 1"),
         QStringLiteral("SELECT * FROM Farms WHERE (ClientID = 1) AND (FarmID > 1)"), 1},
        {QStringLiteral("SELECT ClientID, Count(*) AS N FROM Farms GROUP BY ClientID"), QStringLiteral("FarmID > 1"),
         QStringLiteral("SELECT ClientID, Count(*) AS N FROM Farms WHERE (FarmID > 1) GROUP BY ClientID"), 2},
        {QStringLiteral("SELECT ClientID FROM Farms WHERE Farm <> 'x' GROUP BY ClientID ORDER BY ClientID"),
         QStringLiteral("FarmID = 3"),
         QStringLiteral("SELECT ClientID FROM Farms WHERE (Farm <> 'x') AND (FarmID = 3) GROUP BY ClientID ORDER BY "
                        "ClientID"),
         1},
        {QStringLiteral("SELECT Farm FROM Farms WHERE ClientID = 1 UNION SELECT Farm FROM Farms ORDER BY Farm"),
         QStringLiteral("FarmID <> 2"),
         QStringLiteral("SELECT Farm FROM Farms WHERE (ClientID = 1) AND (FarmID <> 2) UNION SELECT Farm FROM Farms "
                        "WHERE (FarmID <> 2) ORDER BY Farm"),
         2},
        {QStringLiteral("TRANSFORM Count(FarmID) AS C SELECT ClientID FROM Farms GROUP BY ClientID PIVOT Farm"),
         QStringLiteral("FarmID < 3"),
         QStringLiteral("TRANSFORM Count(FarmID) AS C SELECT ClientID FROM Farms WHERE (FarmID < 3) GROUP BY ClientID "
                        "PIVOT Farm"),
         -1},
        // Subqueries and quoted texts keep their own WHERE and GROUP BY; the condition goes to the statement.
        {QStringLiteral("SELECT Farm, (SELECT Count(*) FROM Farms AS F WHERE F.ClientID = Farms.ClientID GROUP BY "
                        "F.ClientID) AS N FROM Farms"),
         QStringLiteral("FarmID = 1"),
         QStringLiteral("SELECT Farm, (SELECT Count(*) FROM Farms AS F WHERE F.ClientID = Farms.ClientID GROUP BY "
                        "F.ClientID) AS N FROM Farms WHERE (FarmID = 1)"),
         1},
        {QStringLiteral("SELECT Farm, (SELECT Count(*) FROM Farms AS F WHERE F.ClientID = Farms.ClientID) AS N FROM "
                        "Farms WHERE ClientID = 1"),
         QStringLiteral("FarmID > 1"),
         QStringLiteral("SELECT Farm, (SELECT Count(*) FROM Farms AS F WHERE F.ClientID = Farms.ClientID) AS N FROM "
                        "Farms WHERE (ClientID = 1) AND (FarmID > 1)"),
         1},
        {QStringLiteral("SELECT ' WHERE x GROUP BY y' AS T, [ WHERE ] AS W FROM (SELECT Farm AS [ WHERE ], FarmID FROM Farms)"),
         QStringLiteral("FarmID = 1"),
         QStringLiteral("SELECT ' WHERE x GROUP BY y' AS T, [ WHERE ] AS W FROM (SELECT Farm AS [ WHERE ], FarmID FROM "
                        "Farms) WHERE (FarmID = 1)"),
         1},
    };
    for (const Case &c : cases) {
        // A copy, because InsertSQLWhere edits its argument in place and the original is needed
        // again below.
        QString sql = c.sql;
        InsertSQLWhere(sql, c.condition);
        EXPECT_EQ(N(sql), c.expected) << c.sql.toStdString();
        // The variant that returns its result must give exactly the same text as the one that
        // edits in place, so this compares without normalising.
        EXPECT_EQ(InsertSQLWhereText(c.sql, c.condition), sql);
        if (c.rows >= 0) {
            EXPECT_EQ(Rows(sql), c.rows) << sql.toStdString();
        }
    }
    // A blank condition leaves the text exactly as it was, unnormalised.
    QString untouched = QStringLiteral("SELECT  *\r\nFROM Farms");
    InsertSQLWhere(untouched, QStringLiteral("   "));
    // Compared without N on purpose: the double blank and the line break are the evidence that the
    // text was not touched.
    EXPECT_EQ(untouched, QStringLiteral("SELECT  *\r\nFROM Farms"));
    // A fragment that starts with WHERE is found too.
    QString fragment = QStringLiteral("WHERE ClientID = 1");
    InsertSQLWhere(fragment, QStringLiteral("FarmID = 2"));
    EXPECT_EQ(fragment, QStringLiteral("WHERE (ClientID = 1) AND (FarmID = 2)"));
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

TEST_F(SqlText, DeletingConditionsKeepsGroupByPivotAndOrderBy)
{
    struct Case {
        QString sql, expected;
    };
    // A removed condition runs from its WHERE up to the next GROUP BY, ORDER BY, UNION or PIVOT,
    // or to the end of the text. Both parts of a UNION lose theirs. In the last case the WHERE
    // inside the bracketed subquery ties it to the outer row and must survive; only the outer
    // FarmID = 3 goes.
    const Case cases[] = {
        {QStringLiteral("SELECT * FROM Farms WHERE ClientID = 1"), QStringLiteral("SELECT * FROM Farms")},
        {QStringLiteral("SELECT ClientID, Count(*) FROM Farms WHERE FarmID > 1 GROUP BY ClientID ORDER BY ClientID"),
         QStringLiteral("SELECT ClientID, Count(*) FROM Farms GROUP BY ClientID ORDER BY ClientID")},
        {QStringLiteral("SELECT Farm FROM Farms WHERE ClientID = 1 UNION SELECT Farm FROM Farms WHERE FarmID = 3"),
         QStringLiteral("SELECT Farm FROM Farms UNION SELECT Farm FROM Farms")},
        {QStringLiteral("TRANSFORM Count(FarmID) SELECT ClientID FROM Farms WHERE FarmID > 1 GROUP BY ClientID PIVOT "
                        "Farm"),
         QStringLiteral("TRANSFORM Count(FarmID) SELECT ClientID FROM Farms GROUP BY ClientID PIVOT Farm")},
        {QStringLiteral("SELECT (SELECT Max(FarmID) FROM Farms AS F WHERE F.ClientID = Farms.ClientID) AS M FROM Farms "
                        "WHERE FarmID = 3"),
         QStringLiteral("SELECT (SELECT Max(FarmID) FROM Farms AS F WHERE F.ClientID = Farms.ClientID) AS M FROM Farms")},
    };
    for (const Case &c : cases) {
        QString sql = c.sql;
        DeleteSQLWhere(sql);
        EXPECT_EQ(N(sql), c.expected) << c.sql.toStdString();
    }
    // Runs a grouped statement of the shape left after a deletion: three farms fall into two
    // clients, so two rows.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ClientID, Count(*) FROM Farms GROUP BY ClientID ORDER BY ClientID")), 2);
}

TEST(SqlSortField, TermsFromAliasesQualifiersAndBareNames)
{
    struct Case {
        QString sql, field, direction, expected;
    };
    // A select-list alias is replaced by the expression it stands for, brackets and commas
    // included, as with iif(a, (b), c). Without an alias the result is the field name in lower
    // case and square brackets, with its qualifier in front when the list has it unbracketed:
    // F.Farm gives [F].[farm]. For a UNION the plain name is returned, because an ORDER BY there
    // sorts the combined result, where the expression of a single part is not available. Only a
    // capital D adds DESC; the small d in the NearestTown case does not.
    const Case cases[] = {
        {QStringLiteral("SELECT Farm AS Name, FarmID FROM Farms"), QStringLiteral("Name"), QString(),
         QStringLiteral("Farm")},
        {QStringLiteral("SELECT FarmID, Count(*) AS N FROM Farms GROUP BY FarmID"), QStringLiteral("N"),
         QStringLiteral("D"), QStringLiteral("Count(*) DESC")},
        {QStringLiteral("SELECT FarmID, iif(a, (b), c) AS [Flag] FROM T"), QStringLiteral("Flag"), QString(),
         QStringLiteral("iif(a, (b), c)")},
        {QStringLiteral("SELECT F.Farm, F.FarmID FROM Farms AS F"), QStringLiteral("Farm"), QStringLiteral("D"),
         QStringLiteral("[F].[farm] DESC")},
        {QStringLiteral("SELECT F.Farm FROM Farms AS F ORDER BY F.Farm"), QStringLiteral("Farm"), QString(),
         QStringLiteral("[F].[farm]")},
        {QStringLiteral("SELECT [F].[Farm], FarmID FROM Farms AS F"), QStringLiteral("Farm"), QString(),
         QStringLiteral("[farm]")},
        {QStringLiteral("SELECT * FROM Farms"), QStringLiteral("NearestTown"), QStringLiteral("d"),
         QStringLiteral("[nearesttown]")},
        {QStringLiteral("SELECT a AS Name FROM T UNION SELECT b FROM U"), QStringLiteral("Name"), QString(),
         QStringLiteral("name")},
        // An alias longer than the field is another field.
        {QStringLiteral("SELECT Farm AS FarmName, FarmID FROM Farms"), QStringLiteral("Farm"), QString(),
         QStringLiteral("[farm]")},
        // A table alias of a join is not a select-list alias.
        {QStringLiteral("SELECT P.PdkID, X.Y FROM A INNER JOIN Farms AS Farm ON A.F = Farm.FarmID"),
         QStringLiteral("Farm"), QString(), QStringLiteral("[farm]")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetSQLField(c.sql, c.field, c.direction), c.expected) << c.sql.toStdString();
    // An empty field name raises before any decoding is tried, so a caller cannot end up with an
    // ORDER BY that has no term.
    EXPECT_EQ(MessageOf([] { GetSQLField(QStringLiteral("SELECT 1"), QString(), QString()); }),
              QStringLiteral("dbUtil.GetSQLField - No sort field specified"));
    // The field is there with a qualifier, but the text has no SELECT in front of it. The message
    // quotes both the field and the text, so that the statement can be traced.
    EXPECT_EQ(MessageOf([] { GetSQLField(QStringLiteral("x.Farm FROM T"), QStringLiteral("Farm"), QString()); }),
              QStringLiteral("Unable to decode field Farm from x.Farm FROM T."));
}

TEST_F(SqlText, SortOrderIsRewrittenAndTheQueryReopened)
{
    std::unique_ptr<TovQuery> q = OpenQuery(QStringLiteral("SELECT Farm AS Name, FarmID FROM Farms ORDER BY FarmID"));
    // Name is an alias, so the sort must be written on Farm. Descending order of North, South and
    // East puts South first; the old order by FarmID would have given North.
    SetSQLSortOrder(q.get(), QStringLiteral("Name"), QStringLiteral("D"));
    EXPECT_EQ(N(q->SQLText()), QStringLiteral("SELECT Farm AS Name, FarmID FROM Farms ORDER BY Farm DESC"));
    // An ASSERT, because the next line reads a field and would make no sense on a closed query.
    ASSERT_TRUE(q->Active());
    EXPECT_EQ(q->Field(0)->AsString(), QStringLiteral("South"));

    // Two fields, the second ascending for want of a letter; an alias referred to in brackets becomes its expression.
    QString text = QStringLiteral("SELECT FarmID AS Id, ClientID AS C, [Id] + 1 AS Next FROM Farms WHERE [Id] > 0;");
    // Direction letters go with the fields by position. C takes the D and becomes ClientID DESC;
    // Id has no letter left and becomes plain FarmID. The closing semicolon has to make way, since
    // the ORDER BY is added at the end.
    SetSQLTextSortOrder(text, QStringLiteral("C;Id"), QStringLiteral("D"));
    EXPECT_EQ(N(text), QStringLiteral("SELECT FarmID AS Id, ClientID AS C, (FarmID) + 1 AS Next FROM Farms WHERE "
                                      "(FarmID) > 0 ORDER BY ClientID DESC,FarmID"));
    std::unique_ptr<TovQuery> check = OpenQuery(text, ooReRaise);
    // Farm 3 is the only one of client 2, so descending ClientID puts it first. In the order the
    // rows were inserted, farm 1 would be first.
    EXPECT_EQ(check->FieldByName(QStringLiteral("Id"))->AsInteger(), 3);

    // A sort the engine refuses: the message, then the original text, open again.
    std::unique_ptr<TovQuery> farms = OpenQuery(QStringLiteral("SELECT * FROM Farms ORDER BY FarmID"));
    // Raises the busy count beforehand. Without this the check for zero further down would prove
    // nothing; with it, zero shows that the failed sort also took the busy cursor down before the
    // user was left with a message.
    Global::BeginBusyCursor();
    SetSQLSortOrder(farms.get(), QStringLiteral("NoSuchField"), QString());
    // An ASSERT, since the following lines index the first message and need it to exist.
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Setting SQL Sort Order..."));
    EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Problem"));
    // Only the beginning and the end of the message are compared. What stands between them is the
    // engine's own error text, which this test does not fix.
    EXPECT_TRUE(Shell.Messages[0].Text.startsWith(QLatin1String("Error : Cannot Set data sort order\n\n")));
    EXPECT_TRUE(Shell.Messages[0].Text.endsWith(
        QLatin1String(" \n\n(Sorting Field \"NoSuchField\" got \"ORDER BY [nosuchfield]\")\n\nRestoring original "
                      "order...")));
    EXPECT_EQ(Global::BusyCount(), 0);
    EXPECT_EQ(farms->SQLText().trimmed(), QStringLiteral("SELECT * FROM Farms ORDER BY FarmID"));
    EXPECT_TRUE(farms->Active());
}

TEST_F(SqlText, CrosstabSortGoesBeforePivotAndKeepsTheWholePivotList)
{
    // A PIVOT ... IN list far longer than 999 characters must come through whole.
    QStringList values;
    // These names are fillers for length: with the two real farms added the clause comes to about
    // 2,600 characters.
    for (int i = 0; i < 150; ++i)
        values << QStringLiteral("'Farm number %1'").arg(i);
    values << QStringLiteral("'North'") << QStringLiteral("'East'");
    const QString pivot = QStringLiteral("PIVOT Farm IN (") + values.join(QLatin1Char(',')) + QLatin1Char(')');
    QString sql = QStringLiteral("TRANSFORM Count(FarmID) AS C SELECT ClientID FROM Farms GROUP BY ClientID ORDER BY "
                                 "ClientID ") +
                  pivot;
    // Guards the test's own premise. If someone shortened the list below the limit, the checks
    // after it would pass without testing anything.
    ASSERT_GT(pivot.size(), 999);
    // The statement already has an ORDER BY between GROUP BY and PIVOT. It must be replaced in
    // that place, not joined by a second one or moved behind the PIVOT clause, which has to stay
    // last.
    SetSQLTextSortOrder(sql, QStringLiteral("ClientID"), QStringLiteral("D"));
    EXPECT_EQ(N(sql), QStringLiteral("TRANSFORM Count(FarmID) AS C SELECT ClientID FROM Farms GROUP BY ClientID "
                                     "ORDER BY [clientid] DESC ") +
                          pivot);
    // A plain pointer that this test does not delete, so it is read before ClearSQL is called and
    // not used afterwards.
    TovQuery *q = FetchSQL(sql);
    EXPECT_TRUE(q->SQLText().contains(pivot));
    ClearSQL();
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

TEST_F(SqlText, TableNamesAreReplacedAsWholeWordsOnly)
{
    struct Case {
        QString sql, expected;
    };
    // Names match without regard to case and come out in the spelling of the replacement, whether
    // they stand as a table, a qualifier, in square brackets or in a subquery.
    const Case cases[] = {
        {QStringLiteral("SELECT * FROM CropStats"), QStringLiteral("SELECT * FROM CropStats_Budget")},
        {QStringLiteral("SELECT cropstats.Year FROM [CROPSTATS] WHERE x IN (SELECT 1 FROM CropStats)"),
         QStringLiteral("SELECT CropStats_Budget.Year FROM [CropStats_Budget] WHERE x IN (SELECT 1 FROM "
                        "CropStats_Budget)")},
        // The browse view keeps its name, and a second replacement finds nothing more to do.
        {QStringLiteral("SELECT * FROM CropStatsBrowse"), QStringLiteral("SELECT * FROM CropStatsBrowse")},
        {QStringLiteral("SELECT * FROM CropStats_Budget"), QStringLiteral("SELECT * FROM CropStats_Budget")},
    };
    for (const Case &c : cases) {
        QString sql = c.sql;
        ReplaceTableNameInSQL(sql, QStringLiteral("CropStats"), QStringLiteral("CropStats_Budget"));
        EXPECT_EQ(sql, c.expected);
        // The new name begins with the old one, so the underscore must count as part of the word.
        // Otherwise a second run would turn CropStats_Budget into CropStats_Budget_Budget.
        ReplaceTableNameInSQL(sql, QStringLiteral("CropStats"), QStringLiteral("CropStats_Budget"));
        EXPECT_EQ(sql, c.expected);
    }

    std::unique_ptr<TovQuery> q = OpenQuery(QStringLiteral("SELECT Year FROM fpystats WHERE PdkID = 1"));
    ASSERT_TRUE(q->Active());
    ReplaceTableNameInDataset(q.get(), QStringLiteral("fpystats"), QStringLiteral("fpystats_Budget"));
    // Changing the name leaves the query closed, so a caller has to open it again itself before
    // reading from it.
    EXPECT_FALSE(q->Active());
    EXPECT_EQ(q->SQLText().trimmed(), QStringLiteral("SELECT Year FROM fpystats_Budget WHERE PdkID = 1"));
    // Opening again shows that the engine accepts the new text and that the budget table exists.
    SafeOpenDataset(q.get(), ooReRaise);
    TovTable table;
    table.SetDatabaseName(QStringLiteral("VekLocal"));
    // Written in capitals to check that a table component's name is matched without regard to
    // case, as in SQL text. The table is opened first, so that the check below can see it being
    // closed.
    table.SetTableName(QStringLiteral("FPYSTATS"));
    table.Open();
    ReplaceTableNameInDataset(&table, QStringLiteral("fpystats"), QStringLiteral("fpystats_Budget"));
    EXPECT_FALSE(table.Active());
    EXPECT_EQ(table.TableName(), QStringLiteral("fpystats_Budget"));
    // The table is no longer called Farms or anything like it, so a replacement that does not
    // match must leave its name alone.
    ReplaceTableNameInDataset(&table, QStringLiteral("Farms"), QStringLiteral("Other"));
    EXPECT_EQ(table.TableName(), QStringLiteral("fpystats_Budget"));
}

TEST_F(SqlText, PatternPerTableWithSeparatorsOnlyBetweenPieces)
{
    const QString pattern = QStringLiteral("SELECT Count(*) AS N FROM %s");
    struct Case {
        QVariantList tables;
        QString expected;
    };
    // Empty entries count as absent wherever they stand, so neither a leading nor a trailing one
    // leaves a separator hanging. With no tables at all the result is an empty string.
    const Case cases[] = {
        {{QStringLiteral("Farms"), QStringLiteral("fpystats")},
         QStringLiteral("SELECT Count(*) AS N FROM Farms UNION ALL SELECT Count(*) AS N FROM fpystats")},
        {{QStringLiteral("Farms"), QStringLiteral("fpystats"), QString()},
         QStringLiteral("SELECT Count(*) AS N FROM Farms UNION ALL SELECT Count(*) AS N FROM fpystats")},
        {{QString(), QStringLiteral("Farms"), QString()}, QStringLiteral("SELECT Count(*) AS N FROM Farms")},
        {{}, QString()},
    };
    for (const Case &c : cases) {
        const QString sql = BuildSQLFromFormatStr(c.tables, pattern, QStringLiteral("UNION ALL"));
        EXPECT_EQ(sql, c.expected);
        // The empty result of the last case is no statement and cannot be run. For the others at
        // least one row is certain, since Count(*) without GROUP BY returns a row even for an
        // empty table.
        if (!sql.isEmpty()) {
            EXPECT_GE(Rows(sql), 1);
        }
    }
    // A single string is accepted by the compiler but is not a list of tables, so it is refused
    // with a message and not treated as a list of one.
    EXPECT_EQ(MessageOf([&] { BuildSQLFromFormatStr(QStringLiteral("Farms"), pattern, QStringLiteral("UNION")); }),
              QStringLiteral("dbUtil.BuildSQLFromFormatStr() - ATableList not a variant array"));
}

// A value in a quoted text is data, never SQL: no keyword, ";", comment mark or bracket inside it is searched for,
// cut at, sorted into or squeezed, whichever quote kind holds it.
TEST_F(SqlText, HostileNamesThroughEveryTextHelperFindTheirOwnRows)
{
    const QStringList names = TestSupport::HostileNames();
    // Kept in ascending order of FarmID, the three seeded farms first. Later checks rely on the
    // last entry being the last hostile name.
    QStringList allIds{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    for (int i = 0; i < names.size(); ++i) {
        // Both values go into one arg call, which fills the placeholders in a single pass. With
        // two chained calls a "%2" inside a name could be taken for a placeholder. Ids start at 10
        // to keep clear of the seeded farms, and each new farm belongs to client 1.
        Exec(QStringLiteral("INSERT INTO Farms (FarmID, Farm, ClientID) VALUES (%1, %2, 1)")
                 .arg(QString::number(10 + i), QuoteSQLString(names[i])));
        allIds << QString::number(10 + i);
    }
    // Sorts by number, because as text "2" would come after "10" and the expected order would not
    // match the engine's.
    const auto descending = [](QStringList ids) {
        std::sort(ids.begin(), ids.end(), [](const QString &a, const QString &b) { return a.toInt() > b.toInt(); });
        return ids;
    };
    for (int i = 0; i < names.size(); ++i) {
        const QString name = names[i];
        const QString id = QString::number(10 + i);
        QStringList literals{QuoteSQLString(name)};
        // Quote raises for a name with both kinds of quote mark, so such a name is tried only in
        // its single-quoted form. Other names run through everything below in both spellings.
        if (!(name.contains(u'\'') && name.contains(u'"')))
            literals << Quote(name);
        for (const QString &lit : literals) {
            SCOPED_TRACE(lit.toStdString());
            QString sql = QStringLiteral("SELECT FarmID FROM Farms\r\nWHERE Farm = ") + lit;
            // The added condition is true for each hostile farm, so the only row must be the farm
            // with this name. A literal cut or changed on the way would find nothing, or make the
            // engine refuse the text.
            InsertSQLWhere(sql, QStringLiteral("ClientID = 1"));
            EXPECT_EQ(QueryRows(sql), QStringList{id}) << sql.toStdString();

            sql = QStringLiteral("SELECT FarmID FROM Farms WHERE Farm = ") + lit +
                  QStringLiteral(" UNION SELECT FarmID FROM Farms WHERE FarmID = 2 ORDER BY FarmID");
            InsertSQLWhere(sql, QStringLiteral("ClientID = 1"));
            // Farm 2 is also of client 1 and passes the condition added to the second part. It
            // sorts before the hostile ids, which begin at 10.
            EXPECT_EQ(QueryRows(sql), (QStringList{QStringLiteral("2"), id})) << sql.toStdString();

            // Here the literal stands in the select list, ahead of the WHERE to be deleted.
            // Without FarmID = 1 all farms come back, each tagged with the name, so a WHERE
            // searched for inside the literal would show in the count or in the tag.
            sql = QStringLiteral("SELECT FarmID, ") + lit +
                  QStringLiteral(" AS Tag FROM Farms WHERE FarmID = 1 ORDER BY FarmID");
            DeleteSQLWhere(sql);
            const QStringList tagged = QueryRows(sql);
            // An ASSERT, because last() on the next line must not be called on an empty list.
            ASSERT_EQ(tagged.size(), allIds.size()) << sql.toStdString();
            EXPECT_EQ(tagged.last(), allIds.last() + u'|' + name);

            QStringList others = allIds;
            others.removeOne(id);
            // The semicolon after the literal ends the statement and has to go before the ORDER BY
            // is added; one inside the name has to stay.
            sql = QStringLiteral("SELECT FarmID FROM Farms WHERE Farm <> ") + lit + QLatin1Char(';');
            SetSQLTextSortOrder(sql, QStringLiteral("FarmID"), QStringLiteral("D"));
            EXPECT_EQ(QueryRows(sql), descending(others)) << sql.toStdString();

            std::unique_ptr<TovQuery> open = OpenQuery(QStringLiteral("SELECT Farm AS Name, FarmID, ") + lit +
                                                       QStringLiteral(" AS Tag FROM Farms WHERE Farm = ") + lit);
            // Tag is an alias for the literal itself, so the hostile text is also written into the
            // ORDER BY as a sort expression. The query must open again and still find its one row.
            SetSQLSortOrder(open.get(), QStringLiteral("Name;Tag"), QStringLiteral("DA"));
            ASSERT_TRUE(open->Active()) << open->SQLText().toStdString();
            EXPECT_EQ(open->RecordCount(), 1);
            // Reads the text that the sort has just rewritten: the alias must still lead to its
            // field, past the literal that now stands in several places.
            EXPECT_EQ(GetSQLField(open->SQLText(), QStringLiteral("Name"), QString()), QStringLiteral("Farm"));

            sql = SQLMassage::AliasesReplace(QStringLiteral("SELECT Farm AS N, ") + lit +
                                                 QStringLiteral(" AS T FROM Farms WHERE Farm = ") + lit,
                                             false);
            // Both columns must hold the name unchanged: N from the table and T from the literal.
            // QueryRows joins the columns of a row with a bar.
            EXPECT_EQ(QueryRows(sql), QStringList{name + u'|' + name}) << sql.toStdString();
            // Only the qualifiers in front of field names may go; a full stop inside the literal
            // does not make the word before it a qualifier.
            sql = SQLMassage::RemoveSQLAliases(
                QStringLiteral("SELECT Farms.FarmID FROM Farms WHERE Farms.Farm = ") + lit, true);
            EXPECT_EQ(QueryRows(sql), QStringList{id}) << sql.toStdString();
            EXPECT_EQ(SQLMassage::GetSQLQualifiedFieldName(
                          QStringLiteral("SELECT ") + lit + QStringLiteral(" AS X, F.Farm FROM Farms AS F"),
                          QStringLiteral("Farm")),
                      QStringLiteral("F.Farm"));
            sql = QStringLiteral("SELECT FarmID FROM Farms WHERE Farm = ") + lit;
            // Replaces the name by itself, so the statement must go on meaning the same and find
            // the same row.
            ReplaceTableNameInSQL(sql, QStringLiteral("Farms"), QStringLiteral("Farms"));
            EXPECT_EQ(QueryRows(sql), QStringList{id});
        }
    }
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_TRUE(Shell.Messages.isEmpty());
}

TEST_F(SqlText, KeywordsAndMarksInsideLiteralsAndNamesAreLeftAlone)
{
    struct Case {
        QString sql, expected;
    };
    // The faults as they were met: a literal split at its "Union", an ORDER BY written into a literal, a statement
    // cut at a ";" inside a literal, blanks squeezed inside a double-quoted value.
    QString sql = QStringLiteral("SELECT * FROM Farms WHERE Farm = 'Lower Union Flat'");
    // Compared without N. Had the text been split at the "Union" in the value, the condition would
    // have been put in twice, once inside the literal.
    InsertSQLWhere(sql, QStringLiteral("ClientID = 1"));
    EXPECT_EQ(sql, QStringLiteral("SELECT * FROM Farms WHERE (Farm = 'Lower Union Flat') AND (ClientID = 1)"));
    sql = QStringLiteral("SELECT Pdk FROM PdkStats WHERE Pdk <> 'Centre Pivot 1'");
    SetSQLTextSortOrder(sql, QStringLiteral("Pdk"), QStringLiteral("D"));
    EXPECT_EQ(N(sql), QStringLiteral("SELECT Pdk FROM PdkStats WHERE Pdk <> 'Centre Pivot 1' ORDER BY [pdk] DESC"));
    sql = QStringLiteral("SELECT Pdk FROM PdkStats WHERE Pdk <> 'Top;Bottom' ORDER BY Pdk;");
    // The old ORDER BY after the literal is replaced, and the semicolon at the very end goes,
    // while the one in 'Top;Bottom' stays.
    SetSQLTextSortOrder(sql, QStringLiteral("Pdk"), QString());
    EXPECT_EQ(N(sql), QStringLiteral("SELECT Pdk FROM PdkStats WHERE Pdk <> 'Top;Bottom' ORDER BY [pdk]"));
    EXPECT_EQ(N(QStringLiteral("SELECT *\r\nFROM Farms WHERE Farm = \"Jo;  O'Neil\";")),
              QStringLiteral("SELECT * FROM Farms WHERE Farm = \"Jo;  O'Neil\""));

    // Clause keywords in bracketed names and comments are no clauses either; a line comment, which would swallow
    // the rest of a statement put on one line, goes.
    sql = QStringLiteral("SELECT [Order By], [x UNION y] FROM T -- all rows\r\nWHERE /* keep */ a = 1 ORDER BY b");
    QString orderBy;
    // Returns the text without the clause and hands the clause over through orderBy. The input
    // itself stays as it was: the insertion below starts from it and still finds its ORDER BY.
    // Comments and the line break are kept here.
    EXPECT_EQ(SQLMassage::RemoveOrderByFromQry(sql, orderBy),
              QStringLiteral("SELECT [Order By], [x UNION y] FROM T -- all rows\r\nWHERE /* keep */ a = 1"));
    EXPECT_EQ(orderBy, QStringLiteral("ORDER BY b"));
    // The block comment ends by itself and can stay, so it moves into the brackets together with
    // the old condition.
    InsertSQLWhere(sql, QStringLiteral("c = 2"));
    EXPECT_EQ(sql, QStringLiteral("SELECT [Order By], [x UNION y] FROM T WHERE (/* keep */ a = 1) AND (c = 2) ORDER "
                                  "BY b"));
    sql = QStringLiteral("SELECT Year, 'CropStats' AS Src FROM CropStats");
    // The same word stands once as a value and once as a table; only the table may change.
    ReplaceTableNameInSQL(sql, QStringLiteral("CropStats"), QStringLiteral("CropStats_Budget"));
    EXPECT_EQ(sql, QStringLiteral("SELECT Year, 'CropStats' AS Src FROM CropStats_Budget"));
    // A number is no table qualifier.
    EXPECT_EQ(SQLMassage::RemoveSQLAliases(QStringLiteral("SELECT t.a * 1.5 FROM t WHERE t.b = 'St. Kilda'"), true),
              QStringLiteral("SELECT a * 1.5 FROM t WHERE b = 'St. Kilda'"));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}
