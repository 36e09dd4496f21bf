// The plan store: the fixed-point amount, the period calendar, the plan record, creating, copying and deleting
// plans, the stock-class helpers, the name check and the tallies pulled from the mob records.

#include "tests/vek/pasture/PastureFixture.h"

#include "platform/rtl/Currency.h"

using namespace PB_Globals;

namespace {

// Operands come in as decimal text, so a case starts from the exact amount written in it and not
// from the nearest double. A text that fails to parse is reported with its wording, but the amount
// is still returned and the test carries on.
TCurrency C(const char *Text)
{
    TCurrency c;
    EXPECT_TRUE(TCurrency::TryFromString(QString::fromLatin1(Text), c)) << Text;
    return c;
}

} // namespace

TEST(Currency, RoundsEveryProductAndQuotientToFourDecimalsTiesToEven)
{
    // A tie lies exactly half-way between two units of 0.0001, and the even last digit wins:
    // 0.00005 goes to 0, 0.00015 to 0.0002. The rule works on the magnitude, so the negative case
    // mirrors the positive one. In the last case the rounding already happens while the text is
    // parsed; multiplying by 1 changes nothing.
    struct {
        const char *A, *B;
        char Op;
        const char *Want;
    } cases[] = {
        {"1.5", "1.2", '*', "1.8000"},       {"0.0001", "0.5", '*', "0.0000"}, // 0.00005: tie to even (0)
        {"0.0003", "0.5", '*', "0.0002"},     // 0.00015: tie to even (2)
        {"-0.0003", "0.5", '*', "-0.0002"},   {"1500", "30", '/', "50.0000"},
        {"1", "3", '/', "0.3333"},            {"2", "3", '/', "0.6667"},
        {"0.0001", "2", '/', "0.0000"},       // tie down to even
        {"0.0003", "2", '/', "0.0002"},       // tie up to even
        {"5", "0", '/', "0.0000"},            // a zero divisor gives 0
        {"100", "46", '*', "4600.0000"},      {"12.34565", "1", '*', "12.3456"}, // text tie to even
    };
    for (const auto &c : cases) {
        const TCurrency a = C(c.A), b = C(c.B);
        // Anything but '*' divides, so a new operator in the table needs its own branch here.
        const TCurrency r = c.Op == '*' ? a * b : a / b;
        // ToSQL pads to four decimals, so the wanted texts must carry them all; ToString, used for
        // -2.5 below, drops the trailing zeros.
        EXPECT_EQ(r.ToSQL(), QString::fromLatin1(c.Want)) << c.A << c.Op << c.B;
    }
    // Amounts made from doubles follow the same tie rule: half a unit gives 0, one and a half
    // units give 2.
    EXPECT_EQ(TCurrency::FromDouble(0.00005).ToSQL(), QStringLiteral("0.0000"));
    EXPECT_EQ(TCurrency::FromDouble(0.00015).ToSQL(), QStringLiteral("0.0002"));
    EXPECT_EQ(TCurrency::FromDouble(-2.5).ToString(), QStringLiteral("-2.5"));
    TCurrency bad;
    // Parsing is all or nothing: a number with trailing characters is refused instead of being
    // read as 12, and an empty text is refused instead of becoming 0.
    EXPECT_FALSE(TCurrency::TryFromString(QStringLiteral("12a"), bad));
    EXPECT_FALSE(TCurrency::TryFromString(QStringLiteral(""), bad));
}

TEST(Currency, ALongAccumulationStaysExactWhereDoublesDrift)
{
    // 100 000 times 0.1 x 1.1: each product is exactly 0.11, so the exact decimal total is 11 000.
    TCurrency total;
    double drifting = 0;
    for (int i = 0; i < 100000; ++i) {
        total += C("0.1") * C("1.1");
        // Neither 0.1 nor 1.1 has an exact binary form, so every addition here can carry a small
        // error that the fixed-point total does not have.
        drifting += 0.1 * 1.1;
    }
    EXPECT_EQ(total, TCurrency::FromInt(11000));
    // An exact comparison on purpose of the test's claim: a tolerance would hide the very drift
    // that is being shown.
    EXPECT_NE(drifting, 11000.0);
    // A running balance of thirds: each step rounds, as the planner's formulas do.
    TCurrency balance;
    for (int i = 0; i < 3000; ++i)
        balance += TCurrency::FromInt(1) / TCurrency::FromInt(3);
    // The quotient is rounded before it is added: 1 / 3 becomes 0.3333, and 3000 x 0.3333 is
    // 999.9, not 1000. Summing first and dividing once would give another result.
    EXPECT_EQ(balance.ToSQL(), QStringLiteral("999.9000"));
}

TEST_F(TPastureTest, LoadBudgetInfoFixesEachPlanCalendar)
{
    // Each row gives the stored mode, period count and start, then the calendar expected after
    // loading. The end is the last day of the last period: 52 weeks from 7 July 2024 are 364 days,
    // ending on 5 July 2025, and two monthly periods from 31 January end with February.
    struct {
        int Mode, Periods;
        QDate Start, WantStart, WantEnd;
        int WantPeriods;
    } cases[] = {
        {0, 12, QDate(2024, 3, 1), QDate(2024, 3, 1), QDate(2025, 2, 28), 12},
        {0, 12, QDate(2023, 3, 1), QDate(2023, 3, 1), QDate(2024, 2, 29), 12}, // leap year
        {0, 0, QDate(2024, 7, 1), QDate(2024, 7, 1), QDate(2025, 6, 30), 12},  // Periods 0: 12 months
        {1, 0, QDate(2024, 7, 7), QDate(2024, 7, 7), QDate(2025, 7, 5), 52},   // Periods 0: 52 weeks
        // A Wednesday start: the Sunday before, to the Saturday of the last week.
        {1, 4, QDate(2024, 7, 3), QDate(2024, 6, 30), QDate(2024, 7, 27), 4},
        {5, 2, QDate(2024, 1, 31), QDate(2024, 1, 31), QDate(2024, 2, 29), 2}, // mode 5 is monthly
    };
    int id = 100;
    for (const auto &c : cases) {
        ++id;
        MakePlan(id, QStringLiteral("Plan %1").arg(id), Day(c.Start.day(), c.Start.month(), c.Start.year()),
                 c.Mode, c.Periods, 0, {}, {});
        // Loading fills the one shared record that BudgetInfo() returns, and PlanPeriods() is
        // checked straight after it, so each plan must be loaded before its checks.
        LoadBudgetInfo(id);
        const TPBBudgetInfo &info = BudgetInfo();
        EXPECT_EQ(info.BudgetID, id);
        // A weekly start moves back to its Sunday, here from 3 July to 30 June, whereas a monthly
        // start stays on the stored day, even on 31 January.
        EXPECT_EQ(info.StartDate, Day(c.WantStart.day(), c.WantStart.month(), c.WantStart.year())) << id;
        EXPECT_EQ(info.EndDate, Day(c.WantEnd.day(), c.WantEnd.month(), c.WantEnd.year())) << id;
        EXPECT_EQ(info.Periods, c.WantPeriods);
        EXPECT_EQ(PlanPeriods().size(), c.WantPeriods) << id;
        // Only mode 1 is weekly. Any other stored mode is expected as 0 after loading, so later
        // code need not deal with a value such as 5.
        EXPECT_EQ(info.BudgetMode, c.Mode == 1 ? 1 : 0);
        // FarmID 0 with an empty name is a loaded plan that belongs to no single farm; the cleared
        // record further down has -1 instead, so the two can be told apart.
        EXPECT_EQ(info.FarmID, 0);
        EXPECT_TRUE(info.FarmName.isEmpty());
    }
    // A plan of a farm names it; an unknown ID leaves the cleared record.
    MakePlan(200, QStringLiteral("Hill plan"), Day(1, 7), 0, 12, LivestockFixture::FarmHill, {}, {});
    LoadBudgetInfo(200);
    EXPECT_EQ(BudgetInfo().FarmName, LivestockFixture::FarmHillName);
    // Plan 200 is still in the shared record at this point, so the checks below show that a failed
    // load clears the old plan and does not leave it standing.
    LoadBudgetInfo(999);
    EXPECT_EQ(BudgetInfo().BudgetID, 0);
    EXPECT_EQ(BudgetInfo().FarmID, -1);
    // CopyBudget takes its source from the loaded plan and not from an argument. With the record
    // cleared there is nothing to copy, so it returns false and adds no plan row.
    EXPECT_FALSE(CopyBudget(998, QStringLiteral("Copy")));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PB_Budgets WHERE BudgetID = 998")), QStringLiteral("0"));
}

TEST_F(TPastureTest, CalendarStepsBoundsAndCaptionsFollowThePlanMode)
{
    // The calendar functions depend on the mode in the shared record, so setting that field is
    // enough and no plan has to be loaded.
    BudgetInfo().BudgetMode = 0;
    EXPECT_EQ(NextPeriod(Day(31, 1)), Day(29, 2)); // clamped to the month's end
    EXPECT_EQ(PrevPeriod(Day(31, 3)), Day(29, 2));
    EXPECT_EQ(DaysInPeriod(Day(10, 2)), 29);
    EXPECT_EQ(DaysInPeriod(Day(10, 2, 2023)), 28);
    TDateTime s = 0, e = 0;
    // The start snaps to the first of the month, but the end is one period after the given date,
    // less a day. Only a date on the first gives exactly one month.
    GetPeriodBounds(Day(15, 1), s, e);
    EXPECT_EQ(s, Day(1, 1));
    EXPECT_EQ(e, Day(14, 2)); // counted from the date given
    EXPECT_EQ(GetPeriodCaption(Day(1, 7)), QStringLiteral("July 2024"));
    EXPECT_EQ(GetPeriodShortCaption(Day(1, 7)), QStringLiteral("Jul"));

    BudgetInfo().BudgetMode = 1;
    EXPECT_EQ(NextPeriod(Day(7, 7)), Day(14, 7));
    EXPECT_EQ(PrevPeriod(Day(7, 7)), Day(30, 6));
    EXPECT_EQ(DaysInPeriod(Day(10, 2)), 7);
    // The weekly bounds work the same way: the start goes back to Sunday 7 July, the end is 10 + 7
    // - 1 = 16 July. Callers that want exactly one week must pass the Sunday.
    GetPeriodBounds(Day(10, 7), s, e); // a Wednesday
    EXPECT_EQ(s, Day(7, 7));
    EXPECT_EQ(e, Day(16, 7));
    EXPECT_EQ(GetPeriodCaption(Day(7, 7)), QStringLiteral("7 July 2024"));
    EXPECT_EQ(GetPeriodShortCaption(Day(7, 7)), QStringLiteral("7 Jul"));
    // The fraction of a TDateTime is the time of day, 0.75 being 18:00. The week and month helpers
    // must drop it, or their results would not equal the whole dates they are compared with.
    EXPECT_EQ(WeekStart(Day(7, 7) + 0.75), Day(7, 7));
    EXPECT_EQ(WeekEnd(Day(7, 7) + 0.75), Day(13, 7));
    EXPECT_EQ(MonthEnd(Day(7, 2) + 0.5), Day(29, 2));

    // The residual per day divides by the calendar month in weekly plans too.
    BudgetInfo().ResidualCover = TCurrency::FromInt(620);
    // The mode is still weekly here, yet 620 is divided by January's 31 days to give 20, and below
    // by February's 29 to give 21.3793. Dividing by 7 would give far larger values.
    EXPECT_EQ(GetResidualPerDay(Day(7, 1)), TCurrency::FromInt(20));
    EXPECT_EQ(GetResidualPerDay(Day(7, 2)).ToSQL(), QStringLiteral("21.3793"));
}

TEST_F(TPastureTest, IntakeAndNitrogenSettingsLoadWithTheirFallbacks)
{
    // There is no thirteenth month, so this row checks that the load gets past a month out of
    // range and still reads the real ones.
    Exec(QStringLiteral("INSERT INTO IntakeDefaults (TheMonth, Intake) VALUES (13, 5)"));
    LoadIntakeDefaults();
    EXPECT_EQ(GetMonthIntake(Day(1, 1)).ToSQL(), QStringLiteral("1.2000"));
    EXPECT_EQ(GetMonthIntake(Day(1, 6)), TCurrency()); // a zero intake is not read, the month stays 0
    UseConfigTables();
    LoadNResponseSettings();
    EXPECT_EQ(State().NResponse, TCurrency::FromInt(19));
    EXPECT_EQ(State().NResponsePeriod, 2);
    // An unreadable response becomes 2, not the 19 read above before the test stored a value. A
    // decimal comma counts as unreadable, so "19,5" is neither 19.5 nor 19.
    struct {
        const char *Text;
        const char *Want;
    } texts[] = {{"22.5", "22.5000"}, {"many", "2.0000"}, {"19,5", "2.0000"}};
    for (const auto &t : texts) {
        ConfigFiler::SetConfigString(3, QStringLiteral("NResponse"), QString::fromLatin1(t.Text));
        // The period is stored as 3 because 2 was already in force; a load that skipped the
        // setting would then show up.
        ConfigFiler::SetConfigInteger(3, QStringLiteral("NResponsePeriod"), 3);
        LoadNResponseSettings();
        EXPECT_EQ(State().NResponse.ToSQL(), QString::fromLatin1(t.Want)) << t.Text;
        EXPECT_EQ(State().NResponsePeriod, 3);
    }
    ConfigFiler::FinaliseConfigFiler();
}

TEST_F(TPastureTest, CopyThenDeleteTouchesOnlyThatPlan)
{
    MakePlan(10, QStringLiteral("Base"), Day(1, 7), 0, 12, 1, {10, 11}, {ClassEwes, ClassLambs}, 1500, 600);
    MakePlan(20, QStringLiteral("Other"), Day(1, 7), 0, 12, 1, {10}, {ClassEwes});
    // Both plans get the same kinds of rows, with the same paddock, class and dates, so only
    // BudgetID tells them apart. A deletion keyed on anything else would damage plan 20.
    for (int b : {10, 20}) {
        Write(QStringLiteral("INSERT INTO PB_Slider (BudgetID, PdkID, TheDate, Position) VALUES (%1, 10, %2, 30)")
                  .arg(b)
                  .arg(dbUtil::DateToSQL(Day(1, 8))));
        Write(QStringLiteral("INSERT INTO PB_MobSCLinks (BudgetID, MobID, StockClassID) VALUES (%1, 101, 1)").arg(b));
        SavePBStats(b, ClassEwes, 1, TCurrency::FromInt(50), Day(1, 7));
        SavePBPdkStats(b, 10, 3, TCurrency::FromInt(5), ClassEwes, 1, Day(1, 7));
        Write(QStringLiteral("INSERT INTO PB_PdkPGR (BudgetID, PdkID, TheDate, PGR) VALUES (%1, 10, %2, 12)")
                  .arg(b)
                  .arg(dbUtil::DateToSQL(Day(1, 7))));
        Write(QStringLiteral("INSERT INTO PB_Supplements (BudgetID, TheDate, PdkId, ConID, ApplyPcnt, Rate) VALUES "
                             "(%1, %2, 10, 501, 50, 100)")
                  .arg(b)
                  .arg(dbUtil::DateToSQL(Day(1, 7))));
    }
    SavePBStats(10, ClassEwes, 2, TCurrency(), Day(1, 7)); // zero: no row
    // The copy below reads the loaded plan, so this call is what makes plan 10 its source.
    LoadBudgetInfo(10);
    ASSERT_TRUE(CopyBudget(30, QStringLiteral("Copy of Base")));
    // Comparing the date inside the query keeps its text format out of the result; the database
    // returns -1 for true and 0 for false.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT BudgetName, StartDate = %1, (LinkedMobs <> 0), ExistingCover, ResidualCover, "
                                       "BudgetMode, Periods, BudgetType, FarmID FROM PB_Budgets WHERE BudgetID = 30")
                            .arg(dbUtil::DateToSQL(Day(1, 7)))),
              QStringList{QStringLiteral("Copy of Base|-1|0|1500|600|0|12|0|1")});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ClientID, StockClassID FROM PB_UsedStockClasses WHERE BudgetID = 30 "
                                       "ORDER BY 2")),
              (QStringList{QStringLiteral("1|1"), QStringLiteral("1|2")}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID FROM PB_Paddocks WHERE BudgetID = 30 ORDER BY 1")),
              (QStringList{QStringLiteral("10"), QStringLiteral("11")}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, Position FROM PB_Slider WHERE BudgetID = 30")),
              QStringList{QStringLiteral("10|30")});
    // The copy carries the set-up but not the tallies. Those reach the new plan when a TMasterObj
    // is saved under the new ID.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PB_Stats WHERE BudgetID = 30")), QStringLiteral("0"));

    // Taken after the copy and before the deletion, so the rows of both plan 20 and plan 30 must
    // survive unchanged.
    QMap<QString, QStringList> others;
    for (const QString &t : PlanTables())
        others[t] = SortedRows(QStringLiteral("SELECT * FROM %1 WHERE BudgetID <> 10").arg(t));
    DeleteBudget(10);
    for (const QString &t : PlanTables()) {
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM %1 WHERE BudgetID = 10").arg(t)), QStringLiteral("0"))
            << t.toStdString();
        EXPECT_EQ(SortedRows(QStringLiteral("SELECT * FROM %1 WHERE BudgetID <> 10").arg(t)), others[t])
            << t.toStdString();
        // Guards against an empty comparison: a table without other plans' rows would pass the
        // check above without proving anything. A table added to PlanTables() therefore needs a
        // row for plan 20 in the set-up of this test.
        EXPECT_FALSE(others[t].isEmpty()) << t.toStdString();
    }
}

TEST_F(TPastureTest, PaddockAndClassDeletionsRemoveOnlyTheirRows)
{
    MakePlan(10, QStringLiteral("Base"), Day(1, 7), 0, 12, 1, {10, 11}, {ClassEwes, ClassLambs});
    MakePlan(20, QStringLiteral("Other"), Day(1, 7), 0, 12, 1, {10}, {ClassLambs});
    for (int b : {10, 20})
        for (int pdk : {10, 11}) {
            // Plan 20 gets rows for paddock 11 although its set-up does not include it, so
            // deleting by paddock without the plan would be noticed.
            SavePBPdkStats(b, pdk, 3, TCurrency::FromInt(5), ClassLambs, 0, Day(1, 7));
            SavePBPdkStats(b, pdk, 3, TCurrency::FromInt(7), ClassEwes, 1, Day(1, 7));
            Write(QStringLiteral("INSERT INTO PB_PdkPGR (BudgetID, PdkID, TheDate, PGR) VALUES (%1, %2, %3, 12)")
                      .arg(b)
                      .arg(pdk)
                      .arg(dbUtil::DateToSQL(Day(1, 7))));
        }
    for (int b : {10, 20})
        for (int sc : {ClassEwes, ClassLambs})
            SavePBStats(b, sc, 1, TCurrency::FromInt(40), Day(1, 7));
    DeleteBudgetPaddock(10, 11);
    // Every remaining pair keeps two rows, one for each class; only paddock 11 of plan 10 is gone.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT BudgetID, PdkID, Count(*) FROM PB_PdkStats GROUP BY BudgetID, PdkID")),
              (QStringList{QStringLiteral("10|10|2"), QStringLiteral("20|10|2"), QStringLiteral("20|11|2")}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PB_PdkPGR WHERE BudgetID = 10 AND PdkID = 11")),
              QStringLiteral("0"));
    DeleteBudgetStockClass(10, ClassLambs);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT BudgetID, StockClassID FROM PB_Stats ORDER BY 1, 2")),
              (QStringList{QStringLiteral("10|1"), QStringLiteral("20|1"), QStringLiteral("20|2")}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT StockClassID FROM PB_UsedStockClasses WHERE BudgetID = 10")),
              QStringList{QStringLiteral("1")});

    // A program class is never deleted; a user class leaves every plan.
    EXPECT_FALSE(IsUserDefinedStockClass(ClassEwes));
    EXPECT_TRUE(IsUserDefinedStockClass(ClassLambs));
    // An unknown class counts as not user-defined, the answer that also protects a program class.
    EXPECT_FALSE(IsUserDefinedStockClass(77));
    const QMap<QString, QStringList> before = Snapshot();
    DeleteStockClass(ClassEwes);
    DeleteStockClass(0);
    EXPECT_EQ(Snapshot(), before);
    // Unlike DeleteBudgetStockClass, this has no plan argument. The queries below therefore leave
    // out BudgetID and expect the class to be gone from plan 20 as well.
    DeleteStockClass(ClassLambs);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PB_StockClasses WHERE StockClassID = 2")), QStringLiteral("0"));
    for (const char *t : {"PB_Stats", "PB_PdkStats", "PB_UsedStockClasses"})
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM %1 WHERE StockClassID = 2").arg(QLatin1String(t))),
                  QStringLiteral("0"))
            << t;
}

TEST_F(TPastureTest, ADeletionFailingPartWayLeavesEveryTableAsItWas)
{
    MakePlan(10, QStringLiteral("Base"), Day(1, 7), 0, 12, 1, {10, 11}, {ClassEwes, ClassLambs});
    SavePBStats(10, ClassLambs, 1, TCurrency::FromInt(40), Day(1, 7));
    SavePBPdkStats(10, 10, 3, TCurrency::FromInt(5), ClassLambs, 0, Day(1, 7));
    // One snapshot serves all the cases, since each failed deletion must bring the tables back to
    // this state before the next one starts.
    const QMap<QString, QStringList> before = Snapshot();
    struct {
        std::function<void()> Run;
        // Which DELETE statement fails. Each number is above 1, so earlier statements have already
        // removed their rows and only a rollback can restore them. If a deletion is changed to run
        // fewer statements than its number, nothing is thrown and the case fails.
        int FailAt;
    } cases[] = {
        {[] { DeleteBudget(10); }, 5},
        {[] { DeleteBudgetPaddock(10, 10); }, 2},
        {[] { DeleteBudgetStockClass(10, ClassLambs); }, 3},
        {[] { DeleteStockClass(ClassLambs); }, 4},
    };
    for (const auto &c : cases) {
        FailAt(QStringLiteral("DELETE"), c.FailAt);
        EXPECT_THROW(c.Run(), EDatabaseError);
        EXPECT_EQ(Snapshot(), before);
    }
    // The hook would otherwise stay in place for the last deletion, which must run through to show
    // that the failed attempts left nothing blocking it.
    Registry::Entry<TWriteHook>() = nullptr;
    DeleteBudget(10);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PB_Budgets")), QStringLiteral("0"));
}

TEST_F(TPastureTest, HostileNamesAreStoredAndFoundWithoutCase)
{
    const QString names[] = {QStringLiteral("Ewe's \"best\" plan"), QStringLiteral("100% _growth_ *plan*"),
                             QStringLiteral("Winter; DROP TABLE PB_Stats"), QStringLiteral("Äpfel über Weide")};
    int id = 0;
    for (const QString &name : names) {
        ++id;
        MakePlan(id, name, Day(1, 7), 0, 12, 0, {}, {});
        EXPECT_EQ(Scalar(QStringLiteral("SELECT BudgetName FROM PB_Budgets WHERE BudgetID = %1").arg(id)), name);
        EXPECT_TRUE(BudgetNameExists(name, -1));
        EXPECT_TRUE(BudgetNameExists(name.toUpper(), -1)) << name.toStdString();
        // The second argument is the plan to leave out of the search. Here it is an ID that no
        // plan has, so the name must still be found, as it is with -1.
        EXPECT_TRUE(BudgetNameExists(name.toLower(), id + 100));
        EXPECT_FALSE(BudgetNameExists(name, id)); // a plan keeps its own name
    }
    EXPECT_FALSE(BudgetNameExists(QStringLiteral("100% growth plan"), -1)); // "%" and "_" match only themselves
    // The whole name has to match; the beginning of a stored name does not count.
    EXPECT_FALSE(BudgetNameExists(QStringLiteral("Ewe"), -1));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PB_Budgets")), QStringLiteral("4"));
}

TEST_F(TPastureTest, RetrievedTalliesSumTheLinkedMobsStockedOnTheDay)
{
    using namespace LivestockFixture;
    // Into the top paddock on 5 July: rams and ewes (both linked to the ewes class), wethers (not linked);
    // the steers to the ridge (linked to steers); the mixed mob moves in and out again before the day.
    Move(MobRams, Yards, {{PdkTop, 50}}, Day(5), QString());
    // Only 30 ewes move and 20 stay behind, which splits the mob over two stays. With the 50 rams
    // this gives the 100 head expected for the ewes class: 50 + 30 + 20.
    Move(MobEwes, Yards, {{PdkTop, 30}}, Day(5), QString());
    // These share the paddock with linked mobs but have no entry in the links, so a tally taken by
    // paddock instead of by mob would come out 50 too high.
    Move(MobWethers, Yards, {{PdkTop, 50}}, Day(5), QString());
    Move(MobSteers, Yards, {{PdkRidge, 20}}, Day(5), QString());
    MakePlan(10, QStringLiteral("Actual"), Day(1, 7), 0, 12, 0, {10, 12}, {ClassEwes, ClassSteers});
    const QString rams = Scalar(QStringLiteral("SELECT MobCode FROM LS_MobsList WHERE MobID = 101"));
    const QString ewes = Scalar(QStringLiteral("SELECT MobCode FROM LS_MobsList WHERE MobID = 102"));
    const QString steers = Scalar(QStringLiteral("SELECT MobCode FROM LS_MobsList WHERE MobID = 105"));
    // The links are keyed by the mob code in lower case, and two mobs may point to the same class,
    // whose heads are then added together.
    const TMobLinks links = {{rams.toLower(), ClassEwes}, {ewes.toLower(), ClassEwes}, {steers.toLower(), ClassSteers}};
    RetrieveMobTallies(10, links, Day(10));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT StockClassID, TallyType, Tally FROM PB_Stats WHERE BudgetID = 10 AND "
                                       "TheDate = %1 ORDER BY 1, 2")
                            .arg(dbUtil::DateToSQL(Day(10)))),
              // The ewes left 20 head in the yards: the mob's stays on the day are all counted.
              (QStringList{QStringLiteral("1|1|100"), QStringLiteral("1|2|1"), QStringLiteral("3|1|20"),
                           QStringLiteral("3|2|1")}));
    // Before the moves the linked mobs stood in the yards, where the fixture put them: those stays, no longer
    // current, count for that day.
    RetrieveMobTallies(10, links, Day(2));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT StockClassID, TallyType, Tally FROM PB_Stats WHERE BudgetID = 10 AND "
                                       "TheDate = %1 ORDER BY 1, 2")
                            .arg(dbUtil::DateToSQL(Day(2)))),
              (QStringList{QStringLiteral("1|1|100"), QStringLiteral("1|2|1"), QStringLiteral("3|1|20"),
                           QStringLiteral("3|2|1")}));
    // A class already tallied that day is added to (the caller deletes old rows first).
    RetrieveMobTallies(10, {{steers.toLower(), ClassSteers}}, Day(10));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Tally FROM PB_Stats WHERE StockClassID = 3 AND TallyType = 1")),
              QStringLiteral("40"));
    // Each class is listed once, as text, although it has rows of both tally types on that day.
    EXPECT_EQ(GetTalliedStockClasses(10, Day(10)), (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
}
