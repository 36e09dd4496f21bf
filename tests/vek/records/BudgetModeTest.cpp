// Budget mode and budget periods: re-pointing the records module's summaries (not during other conversions), the
// budget join of the record queries added and removed once, the period starts and the widening
// of the budget's dates.
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovdata/ovData.h"
#include "vek/records/PABR.h"
#include "vek/records/PadGlobals.h"
#include "vek/records/dbRecs.h"

using namespace PadGlobals;
namespace CF = CroppingFixture;

namespace {

// The weekday is part of the text so that a weekly start off its Monday shows at once. The time of
// day is left out and so is not compared.
QString Day(TDateTime Date)
{
    return SysUtils::FormatDateTime(QStringLiteral("ddd d/m/yyyy"), Date);
}

TEST(BudgetPeriods, PeriodStarts)
{
    // A weekly start can lie after the date itself: 2/3/2011 gives 7/3. Being past a Monday is not
    // enough either, as 3/8/2011 gives 8/8 although 1/8 is a Monday and is its own start. Monthly
    // starts are the first of the month.
    const struct {
        bool monthly;
        int y, m, d;
        const char *start;
    } cases[] = {
        {false, 2011, 3, 2, "Mon 7/3/2011"},  {false, 2011, 3, 10, "Mon 7/3/2011"}, {false, 2011, 3, 1, "Mon 7/3/2011"},
        {false, 2011, 8, 3, "Mon 8/8/2011"},  {false, 2011, 8, 1, "Mon 1/8/2011"},  {false, 2011, 8, 31, "Mon 29/8/2011"},
        {false, 2011, 8, 8, "Mon 8/8/2011"},  {true, 2011, 1, 31, "Sat 1/1/2011"},  {true, 2012, 2, 29, "Wed 1/2/2012"},
    };
    // The added 0.75 is 18:00, which must not move the result to another day.
    for (const auto &c : cases)
        EXPECT_EQ(Day(GetBudgetPeriodStart(c.monthly, SysUtils::EncodeDate(c.y, c.m, c.d) + 0.75)),
                  QLatin1String(c.start))
            << c.y << "-" << c.m << "-" << c.d;
    // Moved by whole periods back past the reference's period start, then forward onto or just after it.
    EXPECT_EQ(Day(AlignDateToBudgetPeriod(false, 2011, 3, 7, SysUtils::EncodeDate(2011, 3, 30))), "Wed 9/3/2011");
    // It is the last argument that moves, and it keeps its own weekday. Tuesday 1/2 goes forward
    // in steps of seven days through 1/3 to 8/3, the first that is not before Monday 7/3.
    EXPECT_EQ(Day(AlignDateToBudgetPeriod(false, 2011, 3, 7, SysUtils::EncodeDate(2011, 2, 1))), "Tue 8/3/2011");
    // The reference 15/3 belongs to the period starting 1/3, so 20/5 goes back by months to 20/3;
    // 20/2 would be too early.
    EXPECT_EQ(Day(AlignDateToBudgetPeriod(true, 2011, 3, 15, SysUtils::EncodeDate(2011, 5, 20))), "Sun 20/3/2011");
    EXPECT_EQ(Day(AlignDateToBudgetPeriod(true, 2011, 3, 15, SysUtils::EncodeDate(2011, 3, 1) + 0.5)), "Tue 1/3/2011");
}

class BudgetMode : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        CF::Build();
    }
    void TearDown() override
    {
        // The tests rewrite the SQL of this module's queries, so it is not kept for the next test,
        // and it goes before the base fixture is taken down.
        delete Recs;
        TVekDataFixture::TearDown();
    }
    // Fetches the text afresh on each call, so it shows the SQL as the latest switch left it.
    static QString SQLOf(const char *Name) { return dbRecs::GetRecs()->Query(QLatin1String(Name))->SQLText(); }
};

TEST_F(BudgetMode, SwitchingRepointsTheSummariesExceptDuringOtherConversions)
{
    SetBudgetMode(true, CF::BudgetID);
    EXPECT_TRUE(PABR::InBudgetMode());
    EXPECT_EQ(PABR::Context().CurrentPABRID, int(CF::BudgetID));
    EXPECT_TRUE(SQLOf("CropStats").contains(QStringLiteral("CropStats_Budget")));
    EXPECT_TRUE(SQLOf("FPYStats").contains(QStringLiteral("FPYStats_Budget")));
    // Switched on twice, each table is named once.
    SetBudgetMode(true, CF::BudgetID);
    // "CropStats" is itself the beginning of "CropStats_Budget", so a plain replacement on the
    // second switch would add the suffix again.
    EXPECT_FALSE(SQLOf("CropStats").contains(QStringLiteral("_Budget_Budget")));
    // Opening the query shows that the rewritten SQL really runs, and not just that its text looks
    // right.
    dbRecs::GetRecs()->Query(QStringLiteral("CropStats"))->Open();
    EXPECT_EQ(dbRecs::GetRecs()->Query(QStringLiteral("CropStats"))->RecordCount(), 1);
    SetBudgetMode(false, PABR::NoPABRID);
    EXPECT_EQ(PABR::Context().CurrentPABRMode, 0);
    EXPECT_EQ(PABR::Context().CurrentPABRID, PABR::NoPABRID);
    EXPECT_FALSE(SQLOf("CropStats").contains(QStringLiteral("_Budget")));
    EXPECT_FALSE(SQLOf("FPYStats").contains(QStringLiteral("_Budget")));

    // With conversion 4 the mode still becomes 3 but the summaries keep their plain tables; with 6
    // they are re-pointed as usual.
    for (const int conversion : {4, 6}) {
        PABR::Context().PABRConversion = conversion;
        SetBudgetMode(true, CF::BudgetID);
        EXPECT_EQ(PABR::Context().CurrentPABRMode, 3);
        EXPECT_EQ(SQLOf("CropStats").contains(QStringLiteral("CropStats_Budget")), conversion == 6) << conversion;
        // Switched back so that the next pass starts from the plain table names.
        SetBudgetMode(false, PABR::NoPABRID);
    }
}

TEST_F(BudgetMode, BudgetJoinOfTheRecordQueriesOnceAndBack)
{
    TRecs *recs = dbRecs::GetRecs();
    const QString join = QStringLiteral("(ChemRecs.PABRID = CropStats_Budget.BudgetID) AND");
    // The second round shows that switching off restores SQL to which the join can be added again.
    for (int round = 0; round < 2; ++round) {
        SetPABRTableNamesForObject(recs, true);
        SetPABRTableNamesForObject(recs, true); // on twice: the join and the tables once
        const QString sql = SQLOf("ChemRecs");
        EXPECT_EQ(sql.count(join), 1) << sql.toStdString();
        EXPECT_FALSE(sql.contains(QStringLiteral("_Budget_Budget")));
        // The join condition goes in ahead of the sort order, which must survive the rewriting.
        EXPECT_TRUE(sql.contains(QStringLiteral("ORDER BY")));
        // The budget's own records find their crop in the budget summary; the actuals do not.
        TovQuery *chem = recs->Query(QStringLiteral("ChemRecs"));
        chem->Open();
        // A record without a matching crop still comes back, with a null CropName, so counting the
        // non-null names counts the matches.
        int withCrop = 0;
        for (chem->First(); !chem->Eof(); chem->Next())
            if (!chem->FieldByName(QStringLiteral("CropName"))->IsNull())
                ++withCrop;
        EXPECT_EQ(withCrop, 1);
        EXPECT_TRUE(SQLOf("FPYStats").contains(QStringLiteral("FPYStats_Budget")));
        SetPABRTableNamesForObject(recs, false);
        const QString back = SQLOf("ChemRecs");
        EXPECT_FALSE(back.contains(QStringLiteral("BudgetID")));
        EXPECT_FALSE(back.contains(QStringLiteral("_Budget")));
        // The query is opened again on the restored SQL and must return its three records.
        chem->Open();
        EXPECT_EQ(chem->RecordCount(), 3);
    }
    QObject other;
    // Any object other than the records module is refused with an exception.
    EXPECT_THROW(SetPABRTableNamesForObject(&other, true), Exception);
}

TEST_F(BudgetMode, SnappingWidensTheBudget)
{
    PABR::Context() = {3, CF::BudgetID, 0, false};
    TDateTime start = 0, end = 0;
    // Without the update flag nothing is read or written.
    EXPECT_EQ(Day(SnapDateToBudgetPeriod(false, true, start, end, SysUtils::EncodeDate(2025, 2, 14))),
              "Sat 1/2/2025");
    // Both dates still hold the 0 they were given, although the snapped date was returned.
    EXPECT_EQ(start + end, 0.0);
    // With the flag set, the budget's stored dates are read into start and end, so the zeros
    // passed in do not count. The snapped 1/2/2025 is past the stored end and becomes the new end,
    // here and in the table.
    const TDateTime snapped = SnapDateToBudgetPeriod(true, true, start, end, SysUtils::EncodeDate(2025, 2, 14));
    EXPECT_EQ(Day(snapped), "Sat 1/2/2025");
    EXPECT_EQ(Day(start), "Mon 1/1/2024");
    EXPECT_EQ(end, snapped);
    EXPECT_EQ(PABR::GetPABRValue(QStringLiteral("EndDate"), PABR::BuildPABRIDWhere(CF::BudgetID), 0, true).toDouble(),
              snapped);
    // The start moves to the snapped Monday 6/11/2023, not to the 1/11 that was asked for.
    SnapDateToBudgetPeriod(true, false, start, end, SysUtils::EncodeDate(2023, 11, 1));
    EXPECT_EQ(Day(start), "Mon 6/11/2023");
    EXPECT_EQ(Day(PABR::GetPABRValue(QStringLiteral("StartOrRecheckedDate"), PABR::BuildPABRIDWhere(CF::BudgetID), 0,
                                     true)
                      .toDouble()),
              "Mon 6/11/2023");
    // A date inside leaves the budget as it is.
    SnapDateToBudgetPeriod(true, true, start, end, SysUtils::EncodeDate(2024, 6, 9));
    // 9/6/2024 snaps to 1/6/2024, which lies between the two limits.
    EXPECT_EQ(Day(start), "Mon 6/11/2023");
    EXPECT_EQ(end, snapped);
}

} // namespace
