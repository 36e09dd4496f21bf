// Paddock-year and crop summaries: which columns each record kind rebuilds, the year-share rules, the sharing of
// whole-paddock records over crops by area, other costs, budgets, the duplicate-key race on creation, the
// unassigned lookup and the paddock costs over dates; crop codes and the summary row routines.
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/records/CropStatsCosts.h"
#include "vek/records/FPYStatsCosts.h"
#include "vek/records/PABR.h"
#include "vek/records/PadGlobals.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/records/dbRecs.h"
#include "vek/base/Registry.h"

#include <QMap>

using namespace FPYStatsCosts;
namespace CF = CroppingFixture;

namespace {

// A paddock-season of the fixture that has no records and no summaries: the tests write what they need.
constexpr int Pdk = CF::PdkCreek;
// Kept as text because the Year columns are text: Rec quotes it through dbUtil::Quote and the
// other statements set it between quotes. Some statements below repeat '2025' literally, so a
// change here has to be made there too.
const QString Year = QStringLiteral("2025");

// The tests write records and summary rows directly by SQL, call one routine, then read the stored
// columns back by SQL. GoogleTest makes a new object for each test, so m_job starts at 0 again
// every time. The helpers work on paddock Pdk and season Year unless Rec is given others.
class SummaryCosts : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        CF::BuildWithSettingsIn({3});
        // With 1, whole-paddock amounts are shared over the crops by area; with 0 they are not.
        // Tests that switch to 0 halfway depend on starting from 1 here.
        Version::PaddockCostsAllocationMode = 1;
    }
    void TearDown() override
    {
        // The hook is a lambda that captures the test object by reference. Left in the registry it
        // would outlive that object, and the next append would call into a destroyed test.
        Registry::Entry<FPYStatsCosts::TAppendRaceHook>() = nullptr;
        Version::PaddockCostsAllocationMode = 0;
        // Budget mode is global state. A test switches it back itself, but an exception between
        // its two SetBudgetMode calls would skip that, and later tests would then work on the
        // budget tables.
        if (PABR::InBudgetMode())
            PadGlobals::SetBudgetMode(false, PABR::NoPABRID);
        PABR::ResetPABRContext();
        ConfigFiler::FinaliseConfigFiler();
        TVekDataFixture::TearDown();
    }
    // One record row: the common columns, then the table's own as "Column=value" pairs (texts quoted).
    void Rec(const QString &Table, const QString &CropCode, double Area, const QMap<QString, QString> &Own,
             int PABRID = 0, const QString &Season = Year, int PdkID = Pdk)
    {
        // Columns and values are two parallel lists matched by position, so an addition to one
        // needs its counterpart at the same place in the other.
        QStringList cols = {QStringLiteral("ClientID"), QStringLiteral("JobNo"), QStringLiteral("PdkID"),
                            QStringLiteral("[Year]"),   QStringLiteral("CropCode"), QStringLiteral("Area"),
                            QStringLiteral("PABRID"),   QStringLiteral("TheDate")};
        // The job number goes up before use, giving 9001, 9002 and so on, so no two records of a
        // test share one. PABRID is 0 for an actual record, -1 for a plan and the budget's ID for
        // a budget record. The date is the same for each record, even one written for another
        // season.
        QStringList vals = {QStringLiteral("1"), QString::number(++m_job + 9000), QString::number(PdkID),
                            dbUtil::Quote(Season), dbUtil::Quote(CropCode), dbUtil::FloatToSQL(Area),
                            QString::number(PABRID), QStringLiteral("#3/15/2025#")};
        // The values go into the statement as they are. That lets a caller pass NULL or a number
        // as plain text, but means a text value must bring its own quotes, as HarvType does with
        // 'S'.
        for (auto it = Own.begin(); it != Own.end(); ++it) {
            cols << it.key();
            vals << it.value();
        }
        // The three texts are passed to one arg call, which replaces the markers in a single pass,
        // so a percent sign inside a value is not taken for a marker.
        Exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Table, cols.join(','), vals.join(',')));
    }
    // The cost columns are not named, so they start as NULL; the budget test uses this to show
    // that a row was left alone. CropID is wheat whatever the code, since these tests tell crops
    // apart by CropCode.
    void Crop(const QString &Code, double Area, const QString &Table = QStringLiteral("CropStats"), int BudgetID = 0)
    {
        Exec(QStringLiteral("INSERT INTO %1 (ClientID, PdkID, [Year], CropCode, CropID, Area, BudgetID, IsActive) "
                            "VALUES (1, %2, '%3', '%4', %5, %6, %7, -1)")
                 .arg(Table, QString::number(Pdk), Year, Code, QString::number(CF::CropWheat),
                      dbUtil::FloatToSQL(Area), QString::number(BudgetID)));
    }
    double Value(const QString &Column, const QString &Table = QStringLiteral("fpystats"),
                 const QString &Extra = QString())
    {
        return Scalar(QStringLiteral("SELECT %1 FROM %2 WHERE PdkID = %3 AND [Year] = '%4' %5")
                          .arg(Column, Table, QString::number(Pdk), Year, Extra))
            .toDouble();
    }
    // Narrows Value to one crop through its Extra argument. For a budget table this does not pick
    // the budget, so there the tests call Value with a BudgetID condition.
    double CropValue(const QString &Code, const QString &Column, const QString &Table = QStringLiteral("CropStats"))
    {
        return Value(Column, Table, QStringLiteral("AND CropCode = '%1'").arg(Code));
    }
    // The amount is booked on the paddock and year without a crop code, so a crop can only receive
    // it as a share.
    void OtherCost(int ItemID, bool Income, double Amount, int PABRID = 0)
    {
        // The item is made once and reused by later calls with the same ID. Income therefore only
        // has effect on the first call for an item; it is stored as type -1 for income and 0 for a
        // cost.
        if (Scalar(QStringLiteral("SELECT COUNT(*) FROM OtherCostItems WHERE OtherCostID = %1").arg(ItemID)) == "0")
            Exec(QStringLiteral("INSERT INTO OtherCostItems (OtherCostID, OtherCostName, OtherCostType) VALUES "
                                "(%1, 'Item %1', %2)")
                     .arg(ItemID)
                     .arg(Income ? -1 : 0));
        Exec(QStringLiteral("INSERT INTO OtherCostRecs (ClientID, OtherCostID, TotalAmount, FarmID, PdkID, [Year], "
                            "PABRID) VALUES (1, %1, %2, 1, %3, '%4', %5)")
                 .arg(QString::number(ItemID), dbUtil::FloatToSQL(Amount), QString::number(Pdk), Year,
                      QString::number(PABRID)));
    }
    // For the kinds that store a finished total. Machinery, manual and harvest records are given
    // their rates, or units and price, and the amount is worked out from those.
    static QMap<QString, QString> Cost(double TotCst) { return {{QStringLiteral("TotCst"), dbUtil::FloatToSQL(TotCst)}}; }
    int m_job = 0;
};

// No fpystats row exists at the start, so the first call has to make it. Fertiliser and seed
// records are present but not asked for, which shows that the set of kinds decides what is read,
// while other costs and income are filled in regardless.
TEST_F(SummaryCosts, PaddockYearRowMadeOnFirstRebuildWithOnlyTheKindsAsked)
{
    Rec(QStringLiteral("ChemRecs"), QStringLiteral("A"), 10, Cost(100));
    Rec(QStringLiteral("ChemRecs"), QStringLiteral("#"), 10, Cost(20));
    Rec(QStringLiteral("ChemRecs"), QStringLiteral("A"), 10, Cost(999), -1); // a plan never counts
    Rec(QStringLiteral("FertRecs"), QStringLiteral("A"), 10, Cost(50));
    Rec(QStringLiteral("CropRecs"), QStringLiteral("A"), 10, Cost(45));
    OtherCost(1, false, 30);
    OtherCost(2, true, 70);
    // Chem is 100 + 20 = 120: the "#" record counts next to that of crop A. With the other cost of
    // 30 the total is 150, and the net is 70 - 150 = -80.
    UpdateFPYCosts(Pdk, Year, dbRecs::TRecsIDSet().set(rkChem), false);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    EXPECT_DOUBLE_EQ(Value("Chem"), 120);
    EXPECT_DOUBLE_EQ(Value("Fert"), 0);
    EXPECT_DOUBLE_EQ(Value("Seed"), 0);
    EXPECT_DOUBLE_EQ(Value("Other1"), 30);
    EXPECT_DOUBLE_EQ(Value("OtherIncome"), 70);
    EXPECT_DOUBLE_EQ(Value("Total"), 150);
    EXPECT_DOUBLE_EQ(Value("Net"), 70 - 150);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM fpystats WHERE PdkID = %1 AND [Year] = '2025'").arg(Pdk)),
              "1");

    // A stored value of a kind not asked for stays; NULL money becomes 0.
    Exec(QStringLiteral("UPDATE fpystats SET Seed = 11, Fert = NULL, Machinery = NULL WHERE PdkID = %1").arg(Pdk));
    // The total is summed from the columns of the row, not only from what this call rebuilt: the
    // planted seed value 11 + 120 + 30 = 161, with the NULL fertiliser counting as 0.
    UpdateFPYCosts(Pdk, Year, dbRecs::TRecsIDSet().set(rkChem), false);
    EXPECT_DOUBLE_EQ(Value("Seed"), 11);
    // Compared as text, since Value would also give 0 for a column that is still NULL.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Machinery FROM fpystats WHERE PdkID = %1 AND [Year] = '2025'").arg(Pdk)),
              "0");
    EXPECT_DOUBLE_EQ(Value("Total"), 11 + 120 + 30);
    // This range includes seed and fertiliser, so the planted 11 gives way to the record's 45 and
    // the total becomes 45 + 50 + 120 + 30 = 245.
    UpdateFPYCosts(Pdk, Year, KindRange(3, 22), false);
    EXPECT_DOUBLE_EQ(Value("Seed"), 45);
    EXPECT_DOUBLE_EQ(Value("Fert"), 50);
    EXPECT_DOUBLE_EQ(Value("Total"), 45 + 50 + 120 + 30);
}

// Checks the kinds whose amount is calculated rather than stored. In the paddock-year summary a
// year share of 0 or NULL makes a machinery record count for nothing; the crop summary treats the
// same values as the whole job, as a later test shows, so the two rules must not be merged.
TEST_F(SummaryCosts, MachineryAndManualYearShareInsuranceAndHarvestIncome)
{
    // The four amounts are rates for one unit of area. At 50 percent over an area of 10 they give
    // 15 overheads, 10 fuel, 20 labour and 25 contract.
    auto mach = [&](double Percent, const QString &PercentText) {
        Rec(QStringLiteral("MachRecs"), QStringLiteral("A"), 10,
            {{QStringLiteral("OHeads"), "3"}, {QStringLiteral("Fuel"), "2"}, {QStringLiteral("Labour"), "4"},
             {QStringLiteral("Contract"), "5"}, {QStringLiteral("YRPercent"), PercentText}});
        Q_UNUSED(Percent);
    };
    mach(50, QStringLiteral("50"));
    mach(0, QStringLiteral("0"));      // nothing in the paddock-year summary
    mach(0, QStringLiteral("NULL"));   // nor here
    // Manual work uses rates in the same way: 1 * 20 = 20 goes to labour and 2 * 20 = 40 to
    // contract, on top of the machinery's 20 and 25.
    Rec(QStringLiteral("ManuRecs"), QStringLiteral("#"), 20,
        {{QStringLiteral("Labour"), "1"}, {QStringLiteral("Contract"), "2"}, {QStringLiteral("YRPercent"), "100"}});
    // Harvest income is units times price, 100 * 200 = 20000. The area of 10 takes no part in it.
    Rec(QStringLiteral("HarvRecs"), QStringLiteral("A"), 10,
        {{QStringLiteral("TotUnits"), "100"}, {QStringLiteral("UnitPrice"), "200"}});
    // Each of the three harvest types adds 10 * 5 = 50, so the income ends at 20150.
    for (const char *type : {"S", "H", "F"})
        Rec(QStringLiteral("HarvRecsOther"), QStringLiteral("A"), 10,
            {{QStringLiteral("TotUnits"), "10"}, {QStringLiteral("UnitPrice"), "5"},
             {QStringLiteral("HarvType"), QStringLiteral("'%1'").arg(QLatin1String(type))}});
    // Insurance has no record here; the paddock-year takes it from InsCost of the crop rows. The
    // crop row must therefore exist, with its cost, before the update runs.
    Crop(QStringLiteral("A"), 60);
    Exec(QStringLiteral("UPDATE CropStats SET InsCost = 7 WHERE PdkID = %1 AND [Year] = '2025'").arg(Pdk));
    UpdateFPYCosts(Pdk, Year, KindRange(3, 22), false);
    EXPECT_DOUBLE_EQ(Value("Fuel"), 2 * 10 * 0.5);
    EXPECT_DOUBLE_EQ(Value("Machinery"), 3 * 10 * 0.5);
    EXPECT_DOUBLE_EQ(Value("Labour"), 4 * 10 * 0.5 + 1 * 20);
    EXPECT_DOUBLE_EQ(Value("Contract"), 5 * 10 * 0.5 + 2 * 20);
    EXPECT_DOUBLE_EQ(Value("InsCst"), 7);
    EXPECT_DOUBLE_EQ(Value("Income"), 100 * 200 + 3 * 50);
    EXPECT_DOUBLE_EQ(Value("Total"), 10 + 15 + 40 + 65 + 7);
}

// One call updates both levels: the paddock-year row receives the full amounts, and the crop rows
// receive their part by area, here 60 and 40 out of 100.
TEST_F(SummaryCosts, OtherCostsSharedOverCropsByArea)
{
    Crop(QStringLiteral("A"), 60);
    Crop(QStringLiteral("B"), 40);
    OtherCost(1, false, 100);
    OtherCost(2, true, 50);
    OtherCost(1, false, 1000, -1); // a plan's other cost never counts
    // Carried in from a fertiliser job of 2024 allocated 25 percent into 2025.
    Rec(QStringLiteral("FertRecs"), QStringLiteral("A"), 10,
        {{QStringLiteral("TotCst"), "75"}, {QStringLiteral("YrPercent"), "75"}, {QStringLiteral("YearPCID"), "7100"}},
        0, QStringLiteral("2024"));
    // The allocation is tied to the 2024 job by YearPCID 7100. Only its 25 reaches 2025, as
    // CarriedCosts; the 75 kept in 2024 stays out, so the total is 100 + 25 = 125.
    Exec(QStringLiteral("INSERT INTO YearAlloc (ClientID, YearPCID, [Year], [Percent], TotCst) VALUES "
                        "(1, 7100, '2025', 25, 25)"));
    UpdateFPYCosts(Pdk, Year, KindRange(3, 22), false);
    EXPECT_DOUBLE_EQ(Value("CarriedCosts"), 25);
    EXPECT_DOUBLE_EQ(Value("Total"), 125);
    const struct {
        const char *code;
        double share;
    } crops[] = {{"A", 0.6}, {"B", 0.4}};
    // Crop A has 60 / (60 + 40) = 0.6 of the area, so it gets 60 of the other cost, 30 of the
    // income and 15 of the carried costs. B gets 40, 20 and 10.
    for (const auto &c : crops) {
        SCOPED_TRACE(c.code);
        EXPECT_DOUBLE_EQ(CropValue(QLatin1String(c.code), "Other1"), 100 * c.share);
        EXPECT_DOUBLE_EQ(CropValue(QLatin1String(c.code), "OtherIncome"), 50 * c.share);
        EXPECT_DOUBLE_EQ(CropValue(QLatin1String(c.code), "CarriedCosts"), 25 * c.share);
    }
    // Crops without area get no share; the paddock-year keeps the full amounts.
    Exec(QStringLiteral("UPDATE CropStats SET Area = 0 WHERE PdkID = %1 AND [Year] = '2025'").arg(Pdk));
    // Recalculates the crop shares without a full rebuild. With no area to divide by, the 60
    // stored for A is replaced by 0 rather than left standing.
    UpdateOtherProRateCosts(Pdk, Year);
    EXPECT_DOUBLE_EQ(CropValue(QStringLiteral("A"), "Other1"), 0);
    EXPECT_DOUBLE_EQ(Value("Other1"), 100);
    // Costs not allocated by area leave the crops alone.
    Version::PaddockCostsAllocationMode = 0;
    Exec(QStringLiteral("UPDATE CropStats SET Area = 50 WHERE PdkID = %1 AND [Year] = '2025'").arg(Pdk));
    // Both crops now have area 50, so sharing by area would give A 50. The 0 left by the step
    // before shows that the call wrote nothing.
    UpdateOtherProRateCosts(Pdk, Year);
    EXPECT_DOUBLE_EQ(CropValue(QStringLiteral("A"), "Other1"), 0);
}

// The update has no budget argument: budget mode decides which table is written and which PABRID
// is read. The actual record of 100 is there to show that it does not leak into the budget, and
// the missing fpystats row that the budget does not leak into the actuals.
TEST_F(SummaryCosts, BudgetRowsCarryTheBudgetAndCountOnlyItsRecords)
{
    Rec(QStringLiteral("ChemRecs"), QStringLiteral("A"), 10, Cost(100));
    Rec(QStringLiteral("ChemRecs"), QStringLiteral("A"), 10, Cost(300), CF::BudgetID);
    OtherCost(1, false, 40, CF::BudgetID);
    Exec(QStringLiteral("INSERT INTO YearAlloc (ClientID, YearPCID, [Year], [Percent], TotCst) VALUES "
                        "(1, 7100, '2025', 25, 25)"));
    // The 9 differs from the 25 in YearAlloc, so the check below can tell a stored value that was
    // kept from one that was calculated anew. It still counts in the total: 300 + 40 + 9 = 349.
    Exec(QStringLiteral("INSERT INTO fpystats_Budget (ClientID, PdkID, [Year], BudgetID, CarriedCosts) VALUES "
                        "(1, %1, '2025', %2, 9)")
             .arg(Pdk)
             .arg(CF::BudgetID));
    // Budget mode is on only around the call, so that the checks afterwards run in the normal
    // state.
    PadGlobals::SetBudgetMode(true, CF::BudgetID);
    UpdateFPYCosts(Pdk, Year, KindRange(3, 22), false);
    PadGlobals::SetBudgetMode(false, PABR::NoPABRID);
    const QString budget = QStringLiteral("AND BudgetID = %1").arg(CF::BudgetID);
    EXPECT_DOUBLE_EQ(Value("Chem", QStringLiteral("fpystats_Budget"), budget), 300);
    EXPECT_DOUBLE_EQ(Value("Other1", QStringLiteral("fpystats_Budget"), budget), 40);
    EXPECT_DOUBLE_EQ(Value("CarriedCosts", QStringLiteral("fpystats_Budget"), budget), 9); // not recomputed
    EXPECT_DOUBLE_EQ(Value("Total", QStringLiteral("fpystats_Budget"), budget), 349);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM fpystats WHERE PdkID = %1 AND [Year] = '2025'").arg(Pdk)),
              "0");
    // A budget without its row gets one stamped with the budget.
    Exec(QStringLiteral("DELETE FROM fpystats_Budget WHERE PdkID = %1").arg(Pdk));
    // With the row deleted the update has to append one. Reading it back by BudgetID proves the
    // stamp, since a row without it would not be found.
    PadGlobals::SetBudgetMode(true, CF::BudgetID);
    UpdateFPYCosts(Pdk, Year, KindRange(3, 22), false);
    PadGlobals::SetBudgetMode(false, PABR::NoPABRID);
    EXPECT_DOUBLE_EQ(Value("Chem", QStringLiteral("fpystats_Budget"), budget), 300);
}

// Follows the path on which the look-up finds no row, the append then fails on the key, and the
// row is looked up a second time. The hook lets the test act between these steps without a second
// connection or thread.
TEST_F(SummaryCosts, DuplicateKeyRaceRecoversOrReportsTheFailedRelocate)
{
    Rec(QStringLiteral("ChemRecs"), QStringLiteral("A"), 10, Cost(100));
    // A second writer makes the row between our look-up and our append: ours fails, theirs is updated.
    Registry::Entry<FPYStatsCosts::TAppendRaceHook>() = [&](int Stage) {
        // Seed = 5 marks the other writer's row. The total of 100 + 5 = 105 later shows that this
        // row was taken over and updated, not replaced.
        if (Stage == 1)
            Exec(QStringLiteral("INSERT INTO fpystats (ClientID, PdkID, [Year], Seed) VALUES (1, %1, '2025', 5)")
                     .arg(Pdk));
    };
    UpdateFPYCosts(Pdk, Year, dbRecs::TRecsIDSet().set(rkChem), false);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM fpystats WHERE PdkID = %1 AND [Year] = '2025'").arg(Pdk)),
              "1");
    EXPECT_DOUBLE_EQ(Value("Chem"), 100);
    EXPECT_DOUBLE_EQ(Value("Total"), 105);

    // The other writer's row is gone again before we look: the failure is reported unless quiet.
    Exec(QStringLiteral("DELETE FROM fpystats WHERE PdkID = %1").arg(Pdk));
    // Stage 1 comes before the append and makes it fail; the later call comes before the second
    // look-up and removes the row, so that look-up finds nothing.
    Registry::Entry<FPYStatsCosts::TAppendRaceHook>() = [&](int Stage) {
        Exec(Stage == 1
                 ? QStringLiteral("INSERT INTO fpystats (ClientID, PdkID, [Year]) VALUES (1, %1, '2025')").arg(Pdk)
                 : QStringLiteral("DELETE FROM fpystats WHERE PdkID = %1").arg(Pdk));
    };
    // The last argument is the quiet flag. The hook has deleted the row again by the end of this
    // call, so the next call starts without a row and takes the same path, this time with a
    // report.
    UpdateFPYCosts(Pdk, Year, dbRecs::TRecsIDSet().set(rkChem), true);
    EXPECT_TRUE(Shell.Traps.isEmpty());
    UpdateFPYCosts(Pdk, Year, dbRecs::TRecsIDSet().set(rkChem), false);
    // Must be an ASSERT: the lines below take the first trap, which does not exist in an empty
    // list.
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_TRUE(Shell.TrapTexts().first().contains(QLatin1String("Append caused duplicate and relocate failed!?")))
        << Shell.TrapTexts().first().toStdString();
    EXPECT_TRUE(Shell.TrapTexts().first().contains(QLatin1String("UpdateFPYCosts()")));
}

// Both "#" and "@" records count as unassigned; a record with a real crop code does not. The
// routine only builds the SQL, so the test runs it and adds up the rows.
TEST_F(SummaryCosts, UnassignedLookupCountsHayStrawAndFodderOnce)
{
    for (const char *type : {"S", "H", "F"})
        Rec(QStringLiteral("HarvRecsOther"), QStringLiteral("@"), 10,
            {{QStringLiteral("TotUnits"), "10"}, {QStringLiteral("UnitPrice"), "5"},
             {QStringLiteral("HarvType"), QStringLiteral("'%1'").arg(QLatin1String(type))}});
    Rec(QStringLiteral("ChemRecs"), QStringLiteral("#"), 10, Cost(40));
    Rec(QStringLiteral("ChemRecs"), QStringLiteral("A"), 10, Cost(1000)); // assigned: not in the lookup
    Rec(QStringLiteral("FertRecs"), QStringLiteral("@"), 10, Cost(15), -1); // a plan: another PABRID
    QString sql;
    // The 0 asks for actual records, which leaves out the plan's 15.
    BuildFPYCostsAndIncome_LookupSQL_UnAssignedRecs(CF::ClientID, Year, 0, sql);
    ASSERT_FALSE(sql.isEmpty());
    // Hay, straw and fodder share one table. Reading it once per type without a type filter would
    // count the income of 150 three times over.
    EXPECT_EQ(sql.count(QLatin1String("FROM HarvRecsOther")), 1);
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
    double expense = 0, income = 0;
    int rows = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        EXPECT_EQ(q->FieldByName(QStringLiteral("PdkID"))->AsInteger(), Pdk);
        expense += q->FieldByName(QStringLiteral("TotExp"))->AsFloat();
        income += q->FieldByName(QStringLiteral("TotInc"))->AsFloat();
        ++rows;
    }
    // Four records qualify, three harvests and one chemical, but they come back as two rows, so
    // the query itself sums. The totals are 3 * 10 * 5 = 150 income and 40 expense.
    EXPECT_EQ(rows, 2);
    EXPECT_DOUBLE_EQ(expense, 40);
    EXPECT_DOUBLE_EQ(income, 150);
}

TEST_F(SummaryCosts, PaddockCostsAndIncomeOverDatesCountActualsOnly)
{
    // Starts at -1 so that the 0 expected for a paddock without records proves that the routine
    // sets both output values.
    double costs = -1, income = -1;
    EXPECT_DOUBLE_EQ(GetPdkCostsAndIncomeForDates(CF::PdkHill, costs, income, SysUtils::EncodeDate(2020, 1, 1),
                                                  SysUtils::EncodeDate(2030, 1, 1)),
                     0);
    EXPECT_DOUBLE_EQ(costs, 0);
    EXPECT_DOUBLE_EQ(income, 0);
    Rec(QStringLiteral("ChemRecs"), QStringLiteral("A"), 10, Cost(100));                         // 15/3/2025
    Rec(QStringLiteral("SundRecs"), QStringLiteral("A"), 10, Cost(30));
    Rec(QStringLiteral("FertRecs"), QStringLiteral("A"), 10, Cost(500), -1);                    // plan
    Rec(QStringLiteral("FertRecs"), QStringLiteral("A"), 10, Cost(700), CF::BudgetID);          // budget
    Rec(QStringLiteral("HarvRecs"), QStringLiteral("A"), 10,
        {{QStringLiteral("TotUnits"), "10"}, {QStringLiteral("UnitPrice"), "20"}});
    // Rec dates its records 15 March 2025. The first range is that single day; the other two stop
    // a day short of it on either side. Expected costs are 100 + 30 = 130 and income 10 * 20 =
    // 200, without the plan's 500 and the budget's 700.
    const struct {
        TDateTime from, to;
        double costs, income;
    } cases[] = {
        {SysUtils::EncodeDate(2025, 3, 15), SysUtils::EncodeDate(2025, 3, 15), 130, 200}, // both ends included
        {SysUtils::EncodeDate(2025, 3, 16), SysUtils::EncodeDate(2025, 12, 31), 0, 0},
        {SysUtils::EncodeDate(2025, 1, 1), SysUtils::EncodeDate(2025, 3, 14), 0, 0},
    };
    // The outputs keep the values of the previous round, so the empty ranges also show that they
    // are reset to 0. The return value is income less costs, 70 for the first range.
    for (const auto &c : cases) {
        const double net = GetPdkCostsAndIncomeForDates(Pdk, costs, income, c.from, c.to);
        EXPECT_DOUBLE_EQ(costs, c.costs);
        EXPECT_DOUBLE_EQ(income, c.income);
        EXPECT_DOUBLE_EQ(net, c.income - c.costs);
    }
}

// ---- Crop summaries

TEST_F(SummaryCosts, WholePaddockRecordsSharedOverCropsByArea)
{
    // The areas decide the outcome. A "#" record on 100 is larger than either crop and is divided,
    // A getting 60 / 100 and B 40 / 100. One on 30 is larger than neither and goes to both in
    // full, so the crops together can show more than the record cost.
    Crop(QStringLiteral("A"), 60);
    Crop(QStringLiteral("B"), 40);
    Rec(QStringLiteral("FertRecs"), QStringLiteral("#"), 100, Cost(1000));
    Rec(QStringLiteral("ChemRecs"), QStringLiteral("#"), 30, Cost(1000)); // not larger than a crop: in full
    Rec(QStringLiteral("ChemRecs"), QStringLiteral("A"), 10, Cost(5));
    Rec(QStringLiteral("IrriRecs"), QStringLiteral("B"), 10, Cost(8));
    Rec(QStringLiteral("SundRecs"), QStringLiteral("@"), 10, Cost(9)); // not allocated: no crop's
    // Rates are shared like totals: overheads of 10 * 100 = 1000 give A 600 and B 400, and fuel of
    // 1 * 100 gives 60 and 40.
    Rec(QStringLiteral("MachRecs"), QStringLiteral("#"), 100,
        {{QStringLiteral("OHeads"), "10"}, {QStringLiteral("Fuel"), "1"}, {QStringLiteral("YRPercent"), "100"}});
    Rec(QStringLiteral("MachRecs"), QStringLiteral("A"), 10,
        {{QStringLiteral("OHeads"), "2"}, {QStringLiteral("YRPercent"), "0"}}); // 0: the whole job here
    Rec(QStringLiteral("MachRecs"), QStringLiteral("A"), 10,
        {{QStringLiteral("OHeads"), "2"}, {QStringLiteral("YRPercent"), "25"}});
    // NULL counts as the whole job here, like 0 above: 3 * 4 = 12 labour and 6 * 4 = 24 contract.
    Rec(QStringLiteral("ManuRecs"), QStringLiteral("B"), 4,
        {{QStringLiteral("Labour"), "3"}, {QStringLiteral("Contract"), "6"}, {QStringLiteral("YRPercent"), "NULL"}});
    // Code "#" rebuilds the rows of the paddock's crops in one call, here A and B; a letter
    // rebuilds just that crop.
    CropStatsCosts::RecalcCropStatsCosts(Pdk, Year, QStringLiteral("#"), -1, KindRange(3, 22), false);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    // WorkCosts of A is made up of 600 from the shared job, 2 * 10 = 20 from the job with share 0
    // and 20 * 0.25 = 5 from the one with 25 percent.
    const struct {
        const char *code, *column;
        double value;
    } cases[] = {
        {"A", "FertCost", 600},   {"B", "FertCost", 400},   {"A", "ChemCost", 1005},  {"B", "ChemCost", 1000},
        {"A", "IrriCost", 0},     {"B", "IrriCost", 8},     {"A", "SundCost", 0},     {"B", "SundCost", 0},
        {"A", "WorkCosts", 600 + 20 + 5}, {"B", "WorkCosts", 400}, {"A", "FuelCosts", 60}, {"B", "FuelCosts", 40},
        {"A", "LabrCosts", 0},    {"B", "LabrCosts", 12},   {"B", "ContractCosts", 24},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(CropValue(QLatin1String(c.code), QLatin1String(c.column)), c.value)
            << c.code << " " << c.column;

    // Without allocation by area only the crop's own rows count; "@" changes nothing.
    Version::PaddockCostsAllocationMode = 0;
    // The mode has changed, so a rebuild of A would drop the shared 600. That it is still there
    // shows "@" left the row untouched.
    CropStatsCosts::RecalcCropStatsCosts(Pdk, Year, QStringLiteral("@"), -1, KindRange(3, 22), false);
    EXPECT_DOUBLE_EQ(CropValue(QStringLiteral("A"), "FertCost"), 600);
    // Now the "#" records are ignored: fertiliser falls to 0 and chemicals to the crop's own 5. B
    // keeps 400 because it was not named.
    CropStatsCosts::RecalcCropStatsCosts(Pdk, Year, QStringLiteral("A"), 60, KindRange(3, 22), false);
    EXPECT_DOUBLE_EQ(CropValue(QStringLiteral("A"), "FertCost"), 0);
    EXPECT_DOUBLE_EQ(CropValue(QStringLiteral("A"), "ChemCost"), 5);
    EXPECT_DOUBLE_EQ(CropValue(QStringLiteral("B"), "FertCost"), 400); // another crop untouched
}

// MainCrop separates main from secondary sowings, and the main one also sets the crop's area. The
// row starts with area 60 and ends with that of the sowing.
TEST_F(SummaryCosts, SeedAndHarvestOfTheCrop)
{
    Crop(QStringLiteral("A"), 60);
    Rec(QStringLiteral("CropRecs"), QStringLiteral("A"), 55, {{"TotCst", "300"}, {"MainCrop", "-1"}});
    Rec(QStringLiteral("CropRecs"), QStringLiteral("A"), 50, {{"TotCst", "200"}, {"MainCrop", "-1"}});
    Rec(QStringLiteral("CropRecs"), QStringLiteral("A"), 5, {{"TotCst", "40"}, {"MainCrop", "0"}});
    Rec(QStringLiteral("CropRecs"), QStringLiteral("#"), 5, {{"TotCst", "1000"}, {"MainCrop", "0"}}); // never seed
    Rec(QStringLiteral("HarvRecs"), QStringLiteral("A"), 10, {{"TotUnits", "100"}, {"UnitPrice", "200"}});
    // The type is in lower case on purpose and must still be taken as straw. It adds 10 * 50 = 500
    // to the grain's 20000.
    Rec(QStringLiteral("HarvRecsOther"), QStringLiteral("A"), 10,
        {{"TotUnits", "10"}, {"UnitPrice", "50"}, {"HarvType", "'s'"}});
    CropStatsCosts::RecalcCropStatsCosts(Pdk, Year, QStringLiteral("A"), 60, KindRange(3, 22), false);
    // Of two main sowings the last read stands; the other is not secondary.
    const double main = CropValue(QStringLiteral("A"), "SeedCostsMain");
    EXPECT_TRUE(main == 300 || main == 200) << main;
    EXPECT_DOUBLE_EQ(CropValue(QStringLiteral("A"), "SeedCostsSecondary"), 40);
    EXPECT_DOUBLE_EQ(CropValue(QStringLiteral("A"), "SeedCost"), main + 40);
    EXPECT_DOUBLE_EQ(CropValue(QStringLiteral("A"), "Area"), main == 300 ? 55 : 50);
    EXPECT_DOUBLE_EQ(CropValue(QStringLiteral("A"), "TotYield"), 100);
    EXPECT_DOUBLE_EQ(CropValue(QStringLiteral("A"), "AvgHarvPrice"), 200);
    EXPECT_DOUBLE_EQ(CropValue(QStringLiteral("A"), "StrawTotYield"), 10);
    EXPECT_DOUBLE_EQ(CropValue(QStringLiteral("A"), "StrawAvgPrice"), 50);
    EXPECT_DOUBLE_EQ(CropValue(QStringLiteral("A"), "TotInc"), 20500);
    // A crop without a summary row gets none.
    Rec(QStringLiteral("ChemRecs"), QStringLiteral("C"), 5, Cost(1));
    // Unlike UpdateFPYCosts, this routine does not make a missing row. Crop rows come from the
    // Make routines, tested further down.
    CropStatsCosts::RecalcCropStatsCosts(Pdk, Year, QStringLiteral("C"), 5, KindRange(3, 22), false);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM CropStats WHERE PdkID = %1 AND CropCode = 'C'").arg(Pdk)),
              "0");
}

// CropStats_Budget holds one row per budget for the same crop. The second row has another budget's
// ID, so an update filtered by paddock, year and crop alone would show up there.
TEST_F(SummaryCosts, BudgetCropSummariesOfTheCurrentBudgetOnly)
{
    Crop(QStringLiteral("A"), 60);
    Crop(QStringLiteral("A"), 60, QStringLiteral("CropStats_Budget"), CF::BudgetID);
    Crop(QStringLiteral("A"), 60, QStringLiteral("CropStats_Budget"), CF::BudgetID + 1);
    Rec(QStringLiteral("ChemRecs"), QStringLiteral("A"), 10, Cost(100));
    Rec(QStringLiteral("ChemRecs"), QStringLiteral("A"), 10, Cost(300), CF::BudgetID);
    PadGlobals::SetBudgetMode(true, CF::BudgetID);
    CropStatsCosts::RecalcCropStatsCosts(Pdk, Year, QStringLiteral("#"), -1, KindRange(3, 22), false);
    PadGlobals::SetBudgetMode(false, PABR::NoPABRID);
    EXPECT_DOUBLE_EQ(Value("ChemCost", QStringLiteral("CropStats_Budget"),
                           QStringLiteral("AND BudgetID = %1").arg(CF::BudgetID)),
                     300);
    // The text "<null>" proves that the column was never written; read through Value, a stored 0
    // would look the same.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ChemCost FROM CropStats_Budget WHERE PdkID = %1 AND BudgetID = %2")
                         .arg(Pdk)
                         .arg(CF::BudgetID + 1)),
              "<null>");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ChemCost FROM CropStats WHERE PdkID = %1 AND [Year] = '2025'").arg(Pdk)),
              "<null>");
}

// These routines work through one shared CropStats query by changing its SQL. With RestoreSQL true
// they close it and put the earlier text back; with false they leave it open on the result for the
// caller to read.
TEST_F(SummaryCosts, MakeOpenAndDeleteSummaryRows)
{
    TovQuery *shared = dbRecs::GetRecs()->Query(QStringLiteral("CropStats"));
    // Taken before the first call, as this is the text the restoring call must bring back.
    const QString design = shared->SQLText();
    // Entered before the row for B is made, because making a row shares out the other costs at
    // once: B has 10 of 30 + 10, so it gets 100 * 10 / 40 = 25.
    OtherCost(1, false, 100);
    Crop(QStringLiteral("A"), 30);
    EXPECT_TRUE(CropStatsCosts::MakeCropStatsRec(Pdk, Year, QStringLiteral("B"), CF::CropBarley, 0, 10, 4321, true));
    EXPECT_EQ(shared->SQLText(), design);
    EXPECT_FALSE(shared->Active());
    EXPECT_DOUBLE_EQ(CropValue(QStringLiteral("B"), "Area"), 10);
    EXPECT_DOUBLE_EQ(CropValue(QStringLiteral("B"), "MapID"), 4321);
    EXPECT_DOUBLE_EQ(CropValue(QStringLiteral("B"), "FertCost"), 0);
    EXPECT_DOUBLE_EQ(CropValue(QStringLiteral("B"), "Other1"), 25); // its share of the other costs at once
    // Made twice: still one row.
    EXPECT_TRUE(CropStatsCosts::MakeCropStatsRec(Pdk, Year, QStringLiteral("B"), CF::CropBarley, 0, 10, 0, false));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM CropStats WHERE PdkID = %1 AND CropCode = 'B'").arg(Pdk)),
              "1");
    // Without RestoreSQL the shared dataset stays on the row.
    ASSERT_TRUE(CropStatsCosts::OpenCropStatsRec(Pdk, Year, QStringLiteral("A"), false));
    EXPECT_TRUE(shared->Active());
    EXPECT_EQ(shared->FieldByName(QStringLiteral("CropCode"))->AsString(), "A");
    EXPECT_TRUE(CropStatsCosts::OpenCropStatsForPdkYear(Pdk, Year, false));
    EXPECT_EQ(shared->RecordCount(), 2);
    // No row has code Z, so the result is false, and the query is closed even though nothing was
    // found.
    EXPECT_FALSE(CropStatsCosts::OpenCropStatsRec(Pdk, Year, QStringLiteral("Z"), true));
    EXPECT_FALSE(shared->Active());

    // A planting's row: made with the next free code, found again by its planting.
    QString code;
    // A and B are taken, so the new row gets C, handed back through the last argument.
    CropStatsCosts::MakePerennialCropStatsRec(Pdk, 77, Year, CF::CropShiraz, 0, 0, 5, true, true, code);
    EXPECT_EQ(code, "C");
    QString again;
    // The existing row is recognised by planting 77, not by crop code. Otherwise this call would
    // take D and leave two rows for one planting.
    CropStatsCosts::MakePerennialCropStatsRec(Pdk, 77, Year, CF::CropShiraz, 0, 0, 5, true, true, again);
    EXPECT_EQ(again, "C");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM CropStats WHERE PdkID = %1 AND PerennialID = 77").arg(Pdk)),
              "1");

    // Each routine puts back the text it found (here the last look-up's, left by an open without RestoreSQL).
    const QString before = shared->SQLText();
    // Of A, B and the planting's C, two rows remain. Deleting a code that does not exist must
    // neither raise a trap nor remove anything.
    CropStatsCosts::DeleteCropStatsRec(Pdk, Year, QStringLiteral("B"));
    CropStatsCosts::DeleteCropStatsRec(Pdk, Year, QStringLiteral("Q")); // none: nothing
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM CropStats WHERE PdkID = %1 AND [Year] = '2025'").arg(Pdk)),
              "2");
    EXPECT_EQ(shared->SQLText(), before);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

// The rows share year and crop code and differ in link and paddock, so each condition of the
// update is tested by a row that must stay behind.
TEST_F(SummaryCosts, MapLinksMoveOnlyForARecordWithALink)
{
    const QString insert = QStringLiteral("INSERT INTO MapLinks (ClientID, DataLinkID, PdkID, CropCode, ObjectID, "
                                          "[Year]) VALUES (1, %1, %2, 'A', 1, '2025')");
    Exec(insert.arg(-1).arg(Pdk));
    Exec(insert.arg(0).arg(Pdk));
    Exec(insert.arg(55).arg(Pdk));
    Exec(insert.arg(55).arg(CF::PdkTop));
    // Rows with links -1 and 0 do exist, so the zero count shows that these values are refused as
    // "no link" and not merely unmatched.
    for (int link : {-1, 0})
        CropStatsCosts::UpdateMapLinksCropCode(Pdk, Year, QStringLiteral("A"), link, QStringLiteral("D"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM MapLinks WHERE CropCode = 'D'")), "0");
    // Link 55 exists on two paddocks. Only the row of Pdk may move to D, hence the check on PdkID
    // as well as on the count.
    CropStatsCosts::UpdateMapLinksCropCode(Pdk, Year, QStringLiteral("A"), 55, QStringLiteral("D"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PdkID FROM MapLinks WHERE CropCode = 'D'")), QString::number(Pdk));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM MapLinks WHERE CropCode = 'D'")), "1");
}

// The wanted code is returned in upper case if it is free, otherwise the next free one is given.
// The stored "b" is in lower case to show that it blocks B as well.
TEST_F(SummaryCosts, NextFreeCropCode)
{
    for (const char *code : {"A", "b", "C", "#", "@"})
        Crop(QLatin1String(code), 1);
    // A, B and C are taken, so "b", "A" and an empty wish lead to D. "z" is free and comes back as
    // Z, and "%" is returned unchanged.
    const struct {
        const char *wanted, *expected;
    } cases[] = {{"b", "D"}, {"z", "Z"}, {"A", "D"}, {"", "D"}, {"%", "%"}};
    for (const auto &c : cases)
        EXPECT_EQ(PadWizGlobals::GetNextFreeCropCode(Pdk, Year, QLatin1String(c.wanted)), QLatin1String(c.expected))
            << c.wanted;
    // The letters go first because the loop below adds each code of the alphabet itself, and A, B
    // and C would otherwise be there twice.
    Exec(QStringLiteral("DELETE FROM CropStats WHERE PdkID = %1 AND [Year] = '2025' AND CropCode NOT IN ('#', '@')")
             .arg(Pdk));
    for (QChar code : PadWizGlobals::CropCodeAlphabet)
        Crop(QString(code), 1);
    // EXPECT_THROW checks only the type, so the inner catch compares the message and throws again.
    // Without the rethrow the outer check would see no exception and fail.
    EXPECT_THROW(
        {
            try {
                PadWizGlobals::GetNextFreeCropCode(Pdk, Year, QStringLiteral("A"));
            } catch (const Exception &e) {
                EXPECT_EQ(e.Message(), "You have reached the maximum number of allowed Crop Codes! (42)");
                throw;
            }
        },
        Exception);
}

} // namespace
