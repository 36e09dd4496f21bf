// The aggregate over the cropping record tables.
#include "tests/vek/support/VekDataFixture.h"
#include "vek/records/PadGlobals.h"

using namespace PadGlobals;

using CroppingRecs = TVekDataFixture;

// Seeds three record tables with one row each and a single plan, then runs a table of calls to
// GetValueFromCroppingRecs and ends with one that fails. An empty table name spans the record
// tables, while a named one is joined to PABR, so its expression and condition may use plan
// columns. The fallback is -7 in each call, which keeps "nothing found" apart from a real 0.
TEST_F(CroppingRecs, AggregatesOverAllTablesOrOneJoinedToItsPlans)
{
    Exec(QStringLiteral("INSERT INTO ChemRecs (PdkID, [Year], PABRID, Area) VALUES (1, '2011', 0, 2)"));
    Exec(QStringLiteral("INSERT INTO HarvRecsOther (PdkID, [Year], PABRID, Area) VALUES (1, '2007', 5, 3)"));
    Exec(QStringLiteral("INSERT INTO DiseaseAssessmentRecs (PdkID, [Year], PABRID) VALUES (2, '2019', 0)"));
    Exec(QStringLiteral("INSERT INTO PABR (PABRID, PABRType, BudgetID) VALUES (5, 3, 9)"));
    const QString minYear = QStringLiteral("Min(iif([Year] is Null,0,Val([Year])))");
    const QString maxYear = QStringLiteral("Max(iif([Year] is Null,0,Val([Year])))");
    struct Case {
        QString table;
        int aggregate;
        QString expression, where;
        int options;
        QVariant expected;
    };
    // Aggregates 0 to 3 act as count, minimum, maximum and sum: PdkIDs 1, 1 and 2 give a count of
    // 3 and a sum of 4. A condition that matches no row yields the fallback -7, but aggregate 9
    // yields 0.
    const Case cases[] = {
        {QString(), 1, minYear, QString(), 0, 2007},
        {QString(), 2, maxYear, QString(), 0, 2019},
        {QString(), 1, minYear, QStringLiteral("WHERE PdkID = 1"), 2, 2007},
        {QString(), 0, QStringLiteral("Count(*)"), QString(), 0, 3.0},
        {QString(), 3, QStringLiteral("Sum(PdkID)"), QString(), 2, 4.0},
        {QString(), 1, minYear, QStringLiteral("WHERE PdkID = 99"), 0, -7},
        {QStringLiteral("HarvRecsOther"), 2, QStringLiteral("Max(PABR.BudgetID)"), QString(), 0, 9},
        {QStringLiteral("ChemRecs"), 1, QStringLiteral("Min(Area)"), QStringLiteral("WHERE PABR.PABRType = 3"), 0, -7},
        {QString(), 9, QStringLiteral("Count(*)"), QString(), 0, 0},
    };
    for (const Case &c : cases) {
        QVariant value;
        GetValueFromCroppingRecs(c.table, c.aggregate, c.expression, c.where, c.options, -7, value);
        EXPECT_DOUBLE_EQ(value.toDouble(), c.expected.toDouble())
            << c.table.toStdString() << " " << c.aggregate << " " << c.where.toStdString();
    }
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();

    // Starting from 5 shows that the failing call overwrites the value, and with 0 instead of the
    // fallback. The error is trapped, not thrown.
    QVariant value = 5;
    GetValueFromCroppingRecs(QStringLiteral("NoSuchRecs"), 1, minYear, QString(), 0, -7, value);
    EXPECT_EQ(value.toInt(), 0);
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("PadGlobals.GetValueFromCroppingRecs()"));
    EXPECT_EQ(CroppingRecordTables().size(), 12);
}
