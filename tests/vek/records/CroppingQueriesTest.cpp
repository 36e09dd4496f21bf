// Questions asked of all cropping record tables: the union text and its exclusions, the counts, the folded
// aggregates and one statement per table with its error options.
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/records/PadGlobals.h"

using namespace PadGlobals;
namespace CF = CroppingFixture;

namespace {

TEST(CroppingUnion, TablesLeftAfterExclusions)
{
    const QString format = QStringLiteral("SELECT JobNo FROM %s");
    // Takes the table names back out of the union text. The format has 20 characters, 2 of them
    // the "%s", so the name starts at position 18 of every part.
    auto tables = [&](const QString &sql) {
        QStringList names;
        for (const QString &part : sql.split(QStringLiteral(" UNION ALL "), Qt::SkipEmptyParts))
            names << part.mid(format.size() - 2);
        return names;
    };
    const QStringList all = CroppingRecordTables();
    ASSERT_EQ(all.size(), 12);
    // A null variant and, in the next check, a null string both mean that nothing is excluded; a
    // string with a name in it is refused further down.
    EXPECT_EQ(tables(BuildSQLFromAllCroppingRecs(format, QStringLiteral("UNION ALL"), QVariant(), 0)), all);
    EXPECT_EQ(tables(BuildSQLFromAllCroppingRecs(format, QStringLiteral("UNION ALL"), QString(), 0)), all);
    // ChemRecs is the first table of the list, so removing the first entry gives what an exclusion
    // of "chemrecs" must leave. The lower case shows that names are matched without regard to
    // case.
    QStringList rest = all;
    rest.removeFirst();
    EXPECT_EQ(tables(BuildSQLFromAllCroppingRecs(format, QStringLiteral("UNION ALL"), QStringList{"chemrecs"}, 0)),
              rest);
    QStringList upper;
    for (const QString &t : all)
        upper << t.toUpper();
    // With every table excluded the result is an empty string, with no stray separator. A caller
    // that puts the text inside brackets has to allow for that.
    EXPECT_EQ(BuildSQLFromAllCroppingRecs(format, QStringLiteral("UNION ALL"), upper, 0), QString());
    // With the test tables, which an exclusion also reaches.
    QStringList withTests = all + QStringList{"SoilRecs", "SapRecs", "LeafRecs", "NutrientRecs"};
    EXPECT_EQ(tables(BuildSQLFromAllCroppingRecs(format, QStringLiteral("UNION ALL"), QVariant(), cqTestTables)),
              withTests);
    // Exclusions are taken before the test tables are appended: an excluded test table still comes with option 1.
    EXPECT_EQ(tables(BuildSQLFromAllCroppingRecs(format, QStringLiteral("UNION ALL"),
                                                 QVariantList{QStringLiteral("saprecs"), QStringLiteral("chemrecs")},
                                                 cqTestTables)),
              withTests.mid(1));
    // The separator goes between parts, with a blank either side; every %s is the table.
    EXPECT_EQ(BuildSQLFromAllCroppingRecs(QStringLiteral("%s.%s"), QStringLiteral(";"), all.mid(2), 0),
              QStringLiteral("ChemRecs.ChemRecs ; IrriRecs.IrriRecs"));
    // A single name is not a list.
    try {
        BuildSQLFromAllCroppingRecs(format, QStringLiteral("UNION ALL"), QStringLiteral("ChemRecs"), 0);
        // Without this line a call that does not throw would let the test pass unnoticed.
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("BuildSQLFromAllCroppingRecs() - Exclude list not a variant array"));
    }
}

// The tests below count and change the base data. They rely on its exact numbers, so a record
// added to the fixture shifts several expected values here.
class CroppingQueries : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        CF::Build();
    }
};

TEST_F(CroppingQueries, CountsOverTheTables)
{
    // Every base job lies on Top in 2024 but the whole-paddock one on Creek in 2023; job 1 has two tables.
    const int top = Scalar(QStringLiteral("SELECT Count(*) FROM (%1)")
                               .arg(BuildSQLFromAllCroppingRecs(QStringLiteral("SELECT PdkID FROM %s WHERE PdkID = 10"),
                                                                QStringLiteral("UNION ALL"), QVariant(), 0)))
                        .toInt();
    // Pins the number before it is used as the expected value of several cases. Otherwise a union
    // that lost a table could agree with counts that lost the same one.
    ASSERT_EQ(top, 22);
    // All counts are taken while the array is being filled, before the loop starts, so they see
    // the same data; checks that need changed rows come after it. For the actuals, 22 - 4 = 18
    // records have PABRID 0. The extra condition JobNo < 3 gives 3 because job 1 counts twice,
    // once for each of its tables.
    const struct {
        const char *name;
        int count, expected;
    } cases[] = {
        {"job of two tables", GetCroppingRecsCountForJob(CF::JobChemAndMach, 0), 2},
        {"job", GetCroppingRecsCountForJob(CF::JobHay, 0), 1},
        {"no job", GetCroppingRecsCountForJob(4711, 0), 0},
        {"paddock", CountCroppingRecsForPaddock(CF::PdkTop, QString(), 0), top},
        {"paddock actuals", CountCroppingRecsForPaddock(CF::PdkTop, QStringLiteral("(PABRID = 0)"), 0), top - 4},
        {"paddock year", CountCroppingRecsForPaddockYear(CF::PdkTop, QStringLiteral("2024"), QString(), 0), top},
        {"paddock old year", CountCroppingRecsForPaddockYear(CF::PdkCreek, QStringLiteral("2023"), QString(), 0), 1},
        {"paddock year extra",
         CountCroppingRecsForPaddockYear(CF::PdkTop, QStringLiteral("2024"), QStringLiteral("(JobNo < 3)"), 0), 3},
        {"date", CountCroppingRecsForDate(QString(), 0, SysUtils::EncodeDate(2024, 5, 6)), top},
        {"date extra", CountCroppingRecsForDate(QStringLiteral("(PABRID = -1)"), 0, SysUtils::EncodeDate(2024, 5, 6)),
         1},
        {"other date", CountCroppingRecsForDate(QString(), 0, SysUtils::EncodeDate(2024, 5, 7)), 0},
        {"plans", CountCroppingRecsForPABR(-1, 0), 1},
        {"budget", CountCroppingRecsForPABR(CF::BudgetID, 0), 1},
        {"crop", CountCroppingRecsForPaddockYearCrop(CF::PdkTop, QStringLiteral("2024"), QStringLiteral("a"),
                                                     QString(), 0),
         top},
        {"whole paddock",
         CountCroppingRecsForPaddockYearCrop(CF::PdkCreek, QStringLiteral("2023"), QStringLiteral("#"), QString(), 0),
         1},
        {"table", CountCroppingRecs(QStringLiteral("CMonRecs"), QStringLiteral("WHERE PABR.PABRType = 0"), 0), 5},
        {"union", CountCroppingRecs(QString(), QStringLiteral("WHERE JobNo >= 20"), 0), 5},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.count, c.expected) << c.name;
    // A record with a time still belongs to its day.
    Exec(QStringLiteral("UPDATE ChemRecs SET TheDate = TheDate + 0.5 WHERE PABRID = -1"));
    // Half a day added to a date moves it to noon. A plain comparison with 6 May would miss the
    // record, so the 1 shows that the whole day is covered.
    EXPECT_EQ(CountCroppingRecsForDate(QStringLiteral("(PABRID = -1)"), 0, SysUtils::EncodeDate(2024, 5, 6)), 1);
    // A second chemical row of job 1 makes three.
    Exec(QStringLiteral("INSERT INTO ChemRecs (ClientID, JobNo, PdkID, [Year], CropCode, PABRID) VALUES (1, 1, 10, "
                        "'2024', 'B', 0)"));
    // Rows are counted and not tables: two chemical rows and one machinery row.
    EXPECT_EQ(GetCroppingRecsCountForJob(CF::JobChemAndMach, 0), 3);
    // A count that failed and was reported would leave a trap, so the numbers above are real
    // results.
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

TEST_F(CroppingQueries, CountsPerPerennialBlock)
{
    // The block starts without records, which makes the 3 further down the rows inserted here and
    // nothing else.
    EXPECT_EQ(CountCroppingRecsForPerennial(CF::PdkVines, CF::PerennialBlock, 0), 0);
    // One row for 2023 and two for 2024, so the two seasons can be told apart by their counts: 1 +
    // 2 = 3 in total.
    for (const char *year : {"2023", "2024", "2024"})
        Exec(QStringLiteral("INSERT INTO IrriRecs (ClientID, JobNo, PdkID, [Year], CropCode, PABRID) VALUES (1, 93, "
                            "13, '%1', 'A', 0)")
                 .arg(QLatin1String(year)));
    EXPECT_EQ(CountCroppingRecsForPerennial(CF::PdkVines, CF::PerennialBlock, 0), 3);
    // Stopping at the first paddock-season with records.
    const int first = CountCroppingRecsForPerennial(CF::PdkVines, CF::PerennialBlock, cqFirstOnly);
    // Which season is visited first is left open. Either answer is below 3, and that is enough to
    // show the count stopped early.
    EXPECT_TRUE(first == 1 || first == 2) << first;
    // Top has plenty of records, but the block lies in another paddock, so asking for the pair
    // finds nothing.
    EXPECT_EQ(CountCroppingRecsForPerennial(CF::PdkTop, CF::PerennialBlock, 0), 0);
}

TEST_F(CroppingQueries, SmallestSeasonSkipsTablesWithoutRows)
{
    // The same variable receives every result below, so each check also depends on the call
    // overwriting what the one before left in it.
    QVariant value;
    // The second argument has to match the aggregate in the text: 1 goes with Min, 2 with Max.
    // Each table gives its own minimum and these are folded into one. A table without rows for
    // paddock 11 gives NULL, which cqSkipNulls passes over.
    GetValueFromCroppingRecs(QString(), 1, QStringLiteral("Min([Year])"), QStringLiteral("WHERE PdkID = 11"),
                             cqSkipNulls, QStringLiteral("none"), value);
    EXPECT_EQ(value.toString(), QStringLiteral("2023"));
    // Every row skipped: the value stays at its starting 0; without the option the NULL rows give the default.
    GetValueFromCroppingRecs(QString(), 2, QStringLiteral("Max([Year])"), QStringLiteral("WHERE PdkID = 99"),
                             cqSkipNulls, QStringLiteral("none"), value);
    // The variable still held 2023 from the call before, so the 0 also shows that a call starts
    // afresh.
    EXPECT_EQ(value.toString(), QStringLiteral("0"));
    GetValueFromCroppingRecs(QString(), 2, QStringLiteral("Max([Year])"), QStringLiteral("WHERE PdkID = 99"), 0,
                             QStringLiteral("none"), value);
    EXPECT_EQ(value.toString(), QStringLiteral("none"));
    GetValueFromCroppingRecs(QString(), 9, QStringLiteral("Count(*)"), QString(), 0, -1, value);
    EXPECT_EQ(value.toInt(), 0); // an unknown aggregate leaves 0
}

TEST_F(CroppingQueries, OneStatementPerKindOfTheSet)
{
    // The bits are numbers of record kinds, not of tables, and several kinds may share a table.
    dbRecs::TRecsIDSet set;
    set.set(8);
    set.set(11);
    // HarvRecsOther serves 8 and 11: it runs twice.
    SQLExecuteOnAllCroppingRecs(set, QStringLiteral("UPDATE"),
                                QStringLiteral("SET TotUnits = Nz(TotUnits, 0) + 1 WHERE (JobNo = 7) AND ('%s' <> '')"),
                                QString(), 0);
    // The units go up by one in each run, which makes the runs countable: 20 + 1 + 1 = 22, whereas
    // a single run would give 21.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT TotUnits FROM HarvRecsOther WHERE JobNo = 7")), QStringLiteral("22"));
    set.reset();
    for (int id : {15, 16, 17, 19, 22})
        set.set(size_t(id));
    // Deleting the same jobs again changes nothing, so unlike the update above this result does
    // not depend on how often a table is visited.
    SQLExecuteOnAllCroppingRecs(set, QStringLiteral("DELETE FROM"), QStringLiteral("WHERE JobNo >= 11 AND JobNo <= 13"),
                                QStringLiteral("Clearing"), 4);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM CMonRecs")), QStringLiteral("2"));

    // A kind without a table stops the loop: dropped, raised, or reported under the description.
    set.reset();
    set.set(46);
    // The options decide what becomes of the error: 0 drops it, 8 without a description drops it
    // as well, 4 raises it, and 12 with a description reports it as a trap and does not raise it.
    EXPECT_NO_THROW(SQLExecuteOnAllCroppingRecs(set, QStringLiteral("DELETE FROM"), QString(), QString(), 0));
    EXPECT_NO_THROW(SQLExecuteOnAllCroppingRecs(set, QStringLiteral("DELETE FROM"), QString(), QString(), 8));
    EXPECT_THROW(SQLExecuteOnAllCroppingRecs(set, QStringLiteral("DELETE FROM"), QString(), QString(), 4), Exception);
    EXPECT_TRUE(Shell.Traps.isEmpty());
    // The blanks around the description are there on purpose: the expected routine text has them
    // trimmed and joins the description to the routine name with " - ".
    SQLExecuteOnAllCroppingRecs(set, QStringLiteral("DELETE FROM"), QString(), QStringLiteral("  Moving jobs "), 12);
    // Traps[0] is read next, so the test must end here if nothing was reported.
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("Moving jobs - PadGlobals.SQLExecuteOnAllCroppingRecs()"));
    // A failing statement ends the loop before the next table.
    set.reset();
    set.set(3);
    set.set(4);
    // Any std::exception will do here, since the error comes from running the statement; the kind
    // without a table above has to raise Exception itself.
    EXPECT_THROW(SQLExecuteOnAllCroppingRecs(set, QStringLiteral("UPDATE"), QStringLiteral("SET NoSuchColumn = 1"),
                                             QString(), 4),
                 std::exception);
}

} // namespace
