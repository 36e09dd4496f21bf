// Year allocation: the allocation shares of a record's full cost, the area list of a job's seasons, and the
// summaries of every season touched rebuilt (also a paddock-season without allocations).
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovdata/ConfigFiler.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PABR.h"
#include "vek/records/YearAlloc.h"

#include <set>

namespace CF = CroppingFixture;

namespace {

// Checks how a job's cost is spread over seasons and how the season summaries in fpystats follow.
// Fert and Alloc write a record and its allocation, tied together by YearPCID; a recalculation by
// job or by area list then runs, and AllocCost or a query on fpystats reads the result. The
// expected figures follow one rule: the record's cost is raised to the full cost by its YrPercent,
// and an allocation takes its Percent of that.
class YearAllocation : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        CF::BuildWithSettingsIn({3});
    }
    void TearDown() override
    {
        ConfigFiler::FinaliseConfigFiler();
        TVekDataFixture::TearDown();
    }
    // YrPercent is passed as text and put into the statement without quotes, so a caller can hand
    // over NULL as well as a number.
    void Fert(int JobNo, int PdkID, const QString &Year, double TotCst, const QString &YrPercent, int YearPCID)
    {
        Exec(QStringLiteral("INSERT INTO FertRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, PABRID, TotCst, "
                            "YrPercent, YearPCID) VALUES (1, %1, %2, '%3', 'A', 10, 0, %4, %5, %6)")
                 .arg(JobNo)
                 .arg(PdkID)
                 .arg(Year)
                 .arg(TotCst)
                 .arg(YrPercent)
                 .arg(YearPCID));
    }
    // TotCst starts at 0, so a cost found later must come from the recalculation.
    void Alloc(int YearPCID, const QString &Year, double Percent)
    {
        Exec(QStringLiteral("INSERT INTO YearAlloc (ClientID, YearPCID, [Year], [Percent], TotCst) VALUES "
                            "(1, %1, '%2', %3, 0)")
                 .arg(YearPCID)
                 .arg(Year)
                 .arg(Percent));
    }
    QString AllocCost(int YearPCID, const QString &Year)
    {
        return Scalar(QStringLiteral("SELECT TotCst FROM YearAlloc WHERE YearPCID = %1 AND [Year] = '%2'")
                          .arg(YearPCID)
                          .arg(Year));
    }
};

// A cost of 200 that is 50 % of the whole gives a full cost of 400, of which the 25 % allocation
// gets 100. Without a usable YrPercent, 0 or NULL, the cost is not raised: 10 % of 90 is 9.
TEST_F(YearAllocation, SharesOfTheFullCost)
{
    const struct {
        int job, pcid;
        double totCst;
        const char *yrPercent;
        double percent, expected;
    } cases[] = {
        {801, 8001, 200, "50", 50, 200}, // full cost 400
        {802, 8002, 200, "50", 25, 100},
        {803, 8003, 80, "0", 25, 20},     // 0: the record is taken as the full cost
        {804, 8004, 90, "NULL", 10, 9},
        {805, 8005, 33.333, "100", 50, 16.665}, // the full cost goes in with two decimals
    };
    // Job and allocation numbers differ from case to case, so the lines of earlier passes stay in
    // the tables without affecting later ones.
    for (const auto &c : cases) {
        Fert(c.job, CF::PdkCreek, QStringLiteral("2030"), c.totCst, QLatin1String(c.yrPercent), c.pcid);
        Alloc(c.pcid, QStringLiteral("2031"), c.percent);
        PadGlobals::RecalcYearAllocForJob(QString::number(c.job));
        // Narrow enough to prove the rounding: 33.333 is taken as 33.33 and half of it is 16.665,
        // while the unrounded cost would give 16.6665.
        EXPECT_NEAR(AllocCost(c.pcid, QStringLiteral("2031")).toDouble(), c.expected, 1e-9) << c.job;
    }
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(YearAllocation, JobRecalculationRebuildsEverySeasonTouched)
{
    // The fixture's fertiliser job of Top in 2024 keeps 60 % and puts 40 % into 2025; its cost is raised to 120.
    Exec(QStringLiteral("UPDATE FertRecs SET TotCst = 120 WHERE JobNo = %1").arg(CF::JobFert));
    // Joins the fixture's allocation group 7000, so the job now has two allocations besides its
    // own season.
    Alloc(7000, QStringLiteral("2026"), 20);
    TAreaList list;
    // Both the allocation's year and JobYear are read, so the list receives 2025 and 2026 and also
    // the job's own 2024.
    PadGlobals::FillAreaListFromSQL(
        QStringLiteral("SELECT ClientID, PdkID, [year], JobYear FROM YearAllocByRec WHERE JobNo = %1").arg(CF::JobFert),
        &list, true, true);
    std::set<QString> seasons;
    for (int i = 0; i < list.Count(); ++i) {
        EXPECT_EQ(list.Items(i)->PdkID, CF::PdkTop);
        seasons.insert(list.Items(i)->Year);
    }
    // The list count and the set are checked together: three entries and three different seasons
    // mean that 2024 was not entered twice.
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(seasons, (std::set<QString>{"2024", "2025", "2026"}));
    list.ClearAndFree();

    // The kept 60 % cost 120, so the full cost is 200; 40 % of it is 80 and 20 % is 40.
    PadGlobals::RecalcYearAllocForJob(QString::number(CF::JobFert));
    EXPECT_EQ(AllocCost(7000, QStringLiteral("2025")), "80");
    EXPECT_EQ(AllocCost(7000, QStringLiteral("2026")), "40");
    const QString fpy = QStringLiteral("SELECT %1 FROM fpystats WHERE PdkID = %2 AND [Year] = '%3'");
    EXPECT_EQ(Scalar(fpy.arg("CarriedCosts").arg(CF::PdkTop).arg("2025")), "80");
    EXPECT_EQ(Scalar(fpy.arg("CarriedCosts").arg(CF::PdkTop).arg("2026")), "40"); // made by the rebuild
    // The job's own season shows the record's cost of 120, not the full cost of 200.
    EXPECT_EQ(Scalar(fpy.arg("Fert").arg(CF::PdkTop).arg("2024")), "120");     // the job's own season
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

// No YearAlloc line exists for this record, so the season reaches the rebuild through the area
// list alone.
TEST_F(YearAllocation, AreaWithoutAllocationsStillRebuilt)
{
    Exec(QStringLiteral("INSERT INTO ChemRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, PABRID, TotCst) VALUES "
                        "(1, 900, %1, '2030', 'A', 1, 0, 55)")
             .arg(CF::PdkCreek));
    TAreaList list;
    auto area = std::make_unique<TAreaInfo>();
    area->PdkID = CF::PdkCreek;
    area->Year = QStringLiteral("2030");
    // The list takes over the area here; the local pointer is empty afterwards.
    list.Add(std::move(area));
    PadGlobals::RecalcYearAllocForAreaList(&list, false);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Chem FROM fpystats WHERE PdkID = %1 AND [Year] = '2030'").arg(CF::PdkCreek)),
              "55");
    list.ClearAndFree();
}

} // namespace
