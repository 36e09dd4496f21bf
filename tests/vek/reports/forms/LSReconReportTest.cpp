// The livestock reconciliation report read back from its prepared pages: numbers by farm, category, sex and mob as
// at a date, the rows not in force on the day left out, and the summary form without the mobs' lines.

#include "tests/vek/livestock/LivestockTestBase.h"
#include "tests/vek/reports/forms/NamedRecorder.h"
#include "vek/livestock/LSReportHooks.h"
#include "vek/reports/forms/LSReconReport.h"
#include "vek/reports/forms/ReportsForms.h"

using namespace LivestockFixture;

namespace {

// Replaces the stocked paddocks with seven known rows, runs the reconciliation report over them
// for a given day, and checks the numbers and totals read back from the recorded pages. The query
// has no date condition; the day is handed to the report separately, and the same query gives 98
// head on the 25th and 91 on the 29th. SetUp must register the recorder before a test shows a
// report, and TearDown takes it out again. The expected totals all follow from the row table in
// SetUp, so changing a tally, rating or date there means working them out again.
class ReconReport : public TLivestockTest {
protected:
    void SetUp() override
    {
        TLivestockTest::SetUp();
        QRPreview::RegisterPreviewHandler(Recorder);
        // The totals are exact, so any stocking already in the table has to go before the known
        // rows are added.
        Exec(QStringLiteral("DELETE FROM LS_StkdPdks"));
        // As at 25 July: the ewes left Flat on the 20th (not counted), the mixed mob leaves Top on the 28th
        // (counted).
        const struct {
            int ID, Mob, Pdk, Tally;
            double DSE;
            // An Out of 0 means the mob is still in the paddock and is stored as NULL.
            TDateTime In, Out;
            bool Current;
        } rows[] = {
            {9001, MobRams, PdkTop, 20, 1.5, Day(5), 0, true},
            {9002, MobEwes, PdkTop, 30, 1.5, Day(5), 0, true},
            {9003, MobEwes, PdkFlat, 10, 1.5, Day(5), Day(20), false},
            {9004, MobMixed, PdkTop, 12, 1.5, Day(1), Day(28), false},
            {9005, MobWethers, PdkRidge, 16, 1.5, Day(1), 0, true},
            {9006, MobSteers, PdkGully, 20, 0, Day(2), 0, true},
            {9007, MobRams, PdkRidge, 5, 1.5, Day(26), 0, true}, // arrives after the day
        };
        // The Current flag is written as -1 for true and 0 for false. It does not decide the count
        // by itself: the mixed mob's row has it off and still counts on the 25th, because the mob
        // leaves on the 28th.
        for (const auto &r : rows)
            Exec(QStringLiteral("INSERT INTO LS_StkdPdks (StkdID, ClientID, MobID, PdkID, TheDate, TheTime, OutDate, "
                                "OutTime, [Current], Tally, DSE, JobNo, Sequence) VALUES (%1, 1, %2, %3, %4, 0, %5, "
                                "0, %6, %7, %8, 0, 0)")
                     .arg(r.ID)
                     .arg(r.Mob)
                     .arg(r.Pdk)
                     .arg(dbUtil::DateToSQL(r.In), r.Out > 0 ? dbUtil::DateToSQL(r.Out) : QStringLiteral("NULL"),
                          r.Current ? QStringLiteral("-1") : QStringLiteral("0"))
                     .arg(r.Tally)
                     .arg(r.DSE));
        // Builds each nickname from the mob's code, so the expected nickname can be told from the
        // code.
        Exec(QStringLiteral("UPDATE LS_MobsList SET Nickname = 'Mob ' & MobCode"));
    }
    void TearDown() override
    {
        QRPreview::RegisterPreviewHandler(nullptr);
        TLivestockTest::TearDown();
    }
    QStringList Named(const QString &Name) const { return Recorder->ByName.value(Name); }

    // DSETally multiplies the head by the row's own rating, else by the default rating, else by 1:
    // 16 wethers at 1.5 give 24, while 20 steers with neither rating give 20. The sort by farm,
    // category, sex and mob is the order in which the tests expect the groups and their totals.
    const QString SQL = QStringLiteral(
        "SELECT S.Farm, S.Pdk, S.Category, S.Sex, IIf(S.Sex = 'M', 'Males', IIf(S.Sex = 'F', 'Females', 'Others')) "
        "AS SexName, S.MobCode, S.Nickname, S.Tally AS SumOfTally, S.Tally * IIf(S.DSE > 0, S.DSE, "
        "IIf(S.DefaultLSUnitRating > 0, S.DefaultLSUnitRating, 1)) AS DSETally, S.TheDate, S.OutDate, S.[Current] "
        "FROM ls_StockedPaddocks AS S WHERE S.PdkID > 0 ORDER BY S.Farm, S.Category, S.Sex, S.MobCode");
    std::shared_ptr<TNamedRecorder> Recorder = std::make_shared<TNamedRecorder>();
};

} // namespace

TEST_F(ReconReport, NumbersByFarmCategorySexAndMobAsAtTheDay)
{
    ReportsForms::RegisterLivestockReports();
    ASSERT_TRUE(Registry::Entry<LSReportHooks::THooks>().ShowReconciliationReport);
    Recorder->Shot = QStringLiteral("reconciliation-report.png");
    // The flag asks for the mobs' lines, and the last argument is the day the numbers are taken
    // at.
    Registry::Entry<LSReportHooks::THooks>().ShowReconciliationReport(SQL, true, Day(25));
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Livestock Reconciliation Report as at ") + SysUtils::DateToStr(Day(25)));
    // Hillside: cattle (the steers, no rating: 1 each), sheep wethers; Riverbend: sheep ewes, rams, mixed.
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtSumOfTally")),
              (QStringList{QStringLiteral("20"), QStringLiteral("16"), QStringLiteral("30"), QStringLiteral("20"),
                           QStringLiteral("12")}));
    // Head times rating: 20 x 1, 16 x 1.5, 30 x 1.5, 20 x 1.5 and 12 x 1.5.
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtDSETally")),
              (QStringList{QStringLiteral("20"), QStringLiteral("24"), QStringLiteral("45"), QStringLiteral("30"),
                           QStringLiteral("18")}));
    EXPECT_EQ(
        Named(QStringLiteral("txtMobCode")),
        (QStringList{QStringLiteral("U-22-005-02A"), QStringLiteral("N-22-003-01B"), QStringLiteral("F-22-002-01A"),
                     QStringLiteral("M-22-001-01A"), QStringLiteral("X-MX-004-01B")}));
    EXPECT_EQ(Named(QStringLiteral("txtNickname")).first(), QStringLiteral("Mob U-22-005-02A"));
    // Each detail line names the mob and the paddock whose head it counts.
    EXPECT_EQ(Named(QStringLiteral("txtDetailMobCode")), Named(QStringLiteral("txtMobCode")));
    const QStringList paddocks = Named(QStringLiteral("txtDetailPdk"));
    // Stops here on a wrong count, as the loop below would pass on an empty list.
    ASSERT_EQ(paddocks.size(), 5);
    // The prefix is ten characters long, so a longer text proves that a paddock name follows it.
    for (const QString &p : paddocks)
        EXPECT_TRUE(p.startsWith(QLatin1String("Paddock : ")) && p.size() > 10) << p.toStdString();
    // Others stands for any sex code but M and F. Hillside prints it twice running, once for the
    // cattle and once for the sheep, as a new category starts its own sex group.
    EXPECT_EQ(Named(QStringLiteral("txtSexName")),
              (QStringList{QStringLiteral("Others"), QStringLiteral("Others"), QStringLiteral("Females"),
                           QStringLiteral("Males"), QStringLiteral("Others")}));
    // Three and not two, because sheep are totalled separately on each farm.
    EXPECT_EQ(Named(QStringLiteral("txtCategoryTotal")).size(), 3);
    EXPECT_EQ(Named(QStringLiteral("txtFarmTotal")), (QStringList{FarmHillName, FarmRiverName}));
    // Tally sums: per category 20, 16, 62; per farm 36 and 62; the report 98.
    EXPECT_EQ(Named(QStringLiteral("sumSumOfTallyCategory")),
              (QStringList{QStringLiteral("20"), QStringLiteral("16"), QStringLiteral("62")}));
    EXPECT_EQ(Named(QStringLiteral("sumSumOfTallyFarm")), (QStringList{QStringLiteral("36"), QStringLiteral("62")}));
    // Hillside is 20 + 24 and Riverbend 45 + 30 + 18; together they make the report's 137.
    EXPECT_EQ(Named(QStringLiteral("sumDSETallyFarm")), (QStringList{QStringLiteral("44"), QStringLiteral("93")}));
    EXPECT_EQ(Named(QStringLiteral("sumSumOfTallyReport")), QStringList{QStringLiteral("98")});
    EXPECT_EQ(Named(QStringLiteral("sumDSETallyReport")), QStringList{QStringLiteral("137")});
    // Each mob has just one row in force on the day, so its sum equals its line. If the ewes'
    // ended row in Flat were counted, their sum would be 40 instead of 30.
    EXPECT_EQ(Named(QStringLiteral("sumSumOfTallyMob")), Recorder->Column(QStringLiteral("txtSumOfTally")));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(ReconReport, WithoutDetailOnlyTheTotalsPrint)
{
    Recorder->Shot = QStringLiteral("reconciliation-summary.png");
    LSReconReport::ShowReconciliationReport(SQL, false, Day(25));
    ASSERT_EQ(Recorder->Calls, 1);
    // No detail line is recorded at all, and the checks below make sure that the mob headings and
    // labels go with them.
    EXPECT_TRUE(Recorder->Rows.empty());
    EXPECT_TRUE(Named(QStringLiteral("lblMobCode")).isEmpty());
    EXPECT_TRUE(Named(QStringLiteral("lblCommonName")).isEmpty());
    EXPECT_TRUE(Named(QStringLiteral("txtMobCode")).isEmpty());
    // Riverbend's sheep: females 30, males 20, others 12, each under its own totals line.
    EXPECT_EQ(Named(QStringLiteral("sumSumOfTallySex")),
              (QStringList{QStringLiteral("20"), QStringLiteral("16"), QStringLiteral("30"), QStringLiteral("20"),
                           QStringLiteral("12")}));
    EXPECT_EQ(Named(QStringLiteral("sumSumOfTallyReport")), QStringList{QStringLiteral("98")});

    // A day after the rams reached Ridge and the mixed mob left Top.
    LSReconReport::ShowReconciliationReport(SQL, false, Day(29));
    // From 98, the 12 mixed leave and the 5 rams in Ridge come in: 98 - 12 + 5 = 91.
    EXPECT_EQ(Named(QStringLiteral("sumSumOfTallyReport")), QStringList{QStringLiteral("91")});
}
