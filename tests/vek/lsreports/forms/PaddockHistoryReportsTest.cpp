// The paddock livestock histories on the month of livestock data (every row 1.5 livestock units a head; today 1
// August 2024): the movements in and out of paddocks in July, the stocking rate status today and at 5 July with
// its work table (full precision, a paddock named with both quotes), the grazing days of July with a category
// chosen, ungrazed paddocks removed and a one-day period, the annual grazing-days and kilograms tables to July 2024,
// and the selector's entries through StartupServices::Connect().

#include "tests/vek/lsreports/forms/PdfLines.h"
#include "tests/vek/lsreports/StockReturnFixture.h"
#include "tests/vek/reports/forms/NamedRecorder.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/support/TestSupport.h"
#include "lib/ovcont/DatePanel.h"
#include "lib/ovcont/Wwdate.h"
#include "vek/StartupServices.h"
#include "vek/base/Screens.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/Settings.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSBoundSQL.h"
#include "vek/livestock/LSData.h"
#include "vek/lsreports/PaddockHistories.h"
#include "vek/lsreports/forms/PaddockHistoryReports.h"
#include "vek/reports/ReportSelections.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace {

using namespace LivestockFixture;
using namespace PaddockHistoryReports;

QStringList Rows(const QString &SQL, const QString &Database = QString())
{
    QStringList rows;
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(SQL, {}, Database);
    for (q->First(); !q->Eof(); q->Next()) {
        QStringList row;
        for (int i = 0; i < q->FieldCount(); ++i)
            row << q->Field(i)->AsString();
        rows << row.join(u'|');
    }
    return rows;
}

class PaddockHistoryReportsTest : public TStockReturnTest {
protected:
    void SetUp() override
    {
        TStockReturnTest::SetUp();
        TestSupport::PinFormatSettings();
        ReportSelections::ResetSelections();
        QRPreview::RegisterPreviewHandler(Recorder);
    }
    void TearDown() override
    {
        ProgramOptions::Flags().ShowinHaPerDSE = false;
        ProgramOptions::Flags().ShowinLUPerKm = false;
        QRPreview::RegisterPreviewHandler(nullptr);
        ReportSelections::ResetSelections();
        TStockReturnTest::TearDown();
    }
    QStringList Named(const QString &Name) const { return Recorder->ByName.value(Name); }
    static QString RatesSQL(const char *Name)
    {
        return LSDataModule::GetLSData()->DesignSQL(QString::fromLatin1(Name)) + QStringLiteral(" order by farm,pdk");
    }
    std::shared_ptr<TNamedRecorder> Recorder = std::make_shared<TNamedRecorder>();
    QTemporaryDir Pdf;
};

} // namespace

TEST_F(PaddockHistoryReportsTest, TheMovementsInAndOutOfPaddocksOfAPeriod)
{
    // The rams left Top at 6:00 AM on 15 July.
    LSBoundSQL::Exec(QStringLiteral("UPDATE LS_StkdPdks SET OutTime = 0.25 WHERE MobID = :m AND PdkID = :p"),
                     {{QStringLiteral("m"), MobRams}, {QStringLiteral("p"), PdkTop}});
    RunPaddockMobMovesReport(PaddockHistories::Between(Day(1), Day(31)), PaddockHistories::MovesSQL(Day(1), Day(31)));
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title,
              QStringLiteral("Mob Movements In and Out of Paddocks Report  Between 1/07/2024 and 31/07/2024"));
    // The stays that began or ended in July: the rams into Ridge, the rams and the mixed mob out of Top. The
    // wethers, the steers and the ewes stayed all month and are not listed.
    EXPECT_EQ(Named(QStringLiteral("txtPdkHead")), (QStringList{QStringLiteral("Ridge"), QStringLiteral("Top")}));
    EXPECT_EQ(Named(QStringLiteral("txtPdkFooter")), (QStringList{QStringLiteral("Ridge"), QStringLiteral("Top")}));
    EXPECT_EQ(Named(QStringLiteral("txtTally")),
              (QStringList{QStringLiteral("40"), QStringLiteral("40"), QStringLiteral("12")}));
    // (Blank texts are not printed: the rams still on Ridge have no date out.)
    QStringList out = Named(QStringLiteral("txtDateOut"));
    out.sort();
    EXPECT_EQ(out, (QStringList{QStringLiteral("10/07/2024"), QStringLiteral("15/07/2024 06:00 AM")}));
    EXPECT_EQ(Named(QStringLiteral("lblNote")).value(0),
              QStringLiteral("* Please Note : Stock that was in the Paddock for the entire reporting period will not "
                             "listed."));

    // The chosen categories: the cattle moved nowhere in July.
    ReportSelections::SelectedItems().Add(Cattle);
    RunPaddockMobMovesReport(QString(), PaddockHistories::MovesSQL(Day(1), Day(31)));
    EXPECT_TRUE(Named(QStringLiteral("txtTally")).isEmpty());
}

TEST_F(PaddockHistoryReportsTest, TheStockingRateStatusTodayAndAtADateWithItsWorkTable)
{
    // A paddock named with both quotes and an area of many digits reach the work table whole.
    const QString gully = QStringLiteral("Gully O'Neil \"Big\";%2");
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE PdkStats SET Pdk = :n, DseArea = 10.123456789 WHERE PdkID = :p"),
                         {{QStringLiteral("n"), gully}, {QStringLiteral("p"), PdkGully}});
    Recorder->Shot = QStringLiteral("paddock-stocking-rates.png");
    Recorder->PdfFile = Pdf.filePath(QStringLiteral("rates.pdf"));
    RunStockingRateReportAtDate(QStringLiteral(" as at 5/07/2024"), RatesSQL("StockRatesAnyDate"), Day(5));
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Paddock Stocking Rates as at 5/07/2024"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Farm, Pdk, PdkID, DSE, Tally, DSEArea, BusinessUnit IS NULL FROM "
                                  "LSPaddockStockingRate WHERE PdkID = 13"),
                   QStringLiteral("VekWorkLocal")),
              QStringList{QStringLiteral("Hillside|") + gully + QStringLiteral("|13|37.5|25|10.123456789|-1")});
    // On 5 July: Gully's wethers, Ridge's steers, Flat's ewes (no area), Top's rams and mixed mob.
    EXPECT_EQ(Named(QStringLiteral("txtPdk")),
              (QStringList{gully, QStringLiteral("Ridge"), QStringLiteral("Flat"), QStringLiteral("Top")}));
    EXPECT_EQ(Named(QStringLiteral("txtUnits")),
              (QStringList{QStringLiteral("38"), QStringLiteral("30"), QStringLiteral("45"), QStringLiteral("78")}));
    EXPECT_EQ(Named(QStringLiteral("txtTally")),
              (QStringList{QStringLiteral("25"), QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("52")}));
    // 37.5 / 10.12, 30 / 50, no area, 78 / 20.
    EXPECT_EQ(Named(QStringLiteral("txtRate")),
              (QStringList{QStringLiteral("3.7"), QStringLiteral(".6"), QStringLiteral(".0"), QStringLiteral("3.9")}));
    // Hillside 67.5 on 60.12; Riverbend 123 on 20; the report 190.5 on 80.12.
    EXPECT_EQ(Named(QStringLiteral("txtFarmHead")), (QStringList{FarmHillName, FarmRiverName}));
    EXPECT_EQ(Named(QStringLiteral("txtFarmRate")), (QStringList{QStringLiteral("1.1"), QStringLiteral("6.2")}));
    EXPECT_EQ(Named(QStringLiteral("txtRepUnits")), QStringList{QStringLiteral("191")});
    EXPECT_EQ(Named(QStringLiteral("txtRepTally")), QStringList{QStringLiteral("127")});
    EXPECT_EQ(Named(QStringLiteral("txtRepRate")), QStringList{QStringLiteral("2.4")});
    // The printed page says the same.
    const std::vector<QStringList> pages = PdfLinePages(Recorder->PdfFile);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(LineStarting(pages[0], QStringLiteral("Top")), QStringLiteral("Top 78 52 3.9"));
    EXPECT_EQ(LineStarting(pages[0], QStringLiteral("Report Totals")), QStringLiteral("Report Totals : 191 127 2.4"));
    EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(Recorder->PdfFile, 1, 50),
                                           QStringLiteral("lsreports-paddock-stocking-rates.png"), 0.01));
    Recorder->PdfFile.clear();
    Recorder->Shot.clear();

    // Today only current rows count: the rams now on Ridge beside the steers, Top empty. Area per unit by the
    // setting, under its heading, with the per-km² column.
    ProgramOptions::Flags().ShowinHaPerDSE = true;
    ProgramOptions::Flags().ShowinLUPerKm = true;
    RunCurrentStockingRateReport(RatesSQL("StkRateReports"));
    EXPECT_EQ(Recorder->Title, QStringLiteral("Paddock Stocking Rates as at 1/08/2024"));
    EXPECT_EQ(Named(QStringLiteral("txtPdk")), (QStringList{gully, QStringLiteral("Ridge"), QStringLiteral("Flat")}));
    EXPECT_EQ(Named(QStringLiteral("txtTally")),
              (QStringList{QStringLiteral("25"), QStringLiteral("60"), QStringLiteral("30")}));
    EXPECT_EQ(Named(QStringLiteral("lblRateHead")), QStringList{QStringLiteral("Ha/LU")});
    // 50 ha / 90 units; 0 for the paddock without area.
    EXPECT_EQ(Named(QStringLiteral("txtRate")).mid(1), (QStringList{QStringLiteral(".6"), QStringLiteral(".0")}));
    EXPECT_EQ(Named(QStringLiteral("txtKm")).value(1), QStringLiteral("180.00"));
}

TEST_F(PaddockHistoryReportsTest, TheGrazingDaysOfJulyWithTheirRatesAndTheDaysGrazedAndRested)
{
    Recorder->Shot = QStringLiteral("paddock-grazing-days.png");
    RunPaddockGrazingDaysReport(false, false, Day(1), Day(31));
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Paddock Grazing Days Report Between 1/07/2024 and 31/07/2024"));
    EXPECT_EQ(Named(QStringLiteral("txtPdk")),
              (QStringList{QStringLiteral("Gully"), QStringLiteral("Ridge"), QStringLiteral("Flat"), QStringLiteral("Top")}));
    // A row in before the period counts from the day before its start to the end of its last day: 32 days less a
    // second. Gully: 25 x 1.5 x 32; Ridge: the steers' 30 x 32 and the rams' 60 x 17 from 15 July; Flat (no area,
    // taken as 1 ha): 45 x 32; Top: the rams' 60 x 15 to 15 July and the mixed mob's 18 x 10 to 10 July.
    EXPECT_EQ(Named(QStringLiteral("txtDays")), (QStringList{QStringLiteral("1200.0"), QStringLiteral("1980.0"),
                                                             QStringLiteral("1440.0"), QStringLiteral("1080.0")}));
    EXPECT_EQ(Named(QStringLiteral("txtArea")),
              (QStringList{QStringLiteral("10.0"), QStringLiteral("50.0"), QStringLiteral("1.0"), QStringLiteral("20.0")}));
    EXPECT_EQ(Named(QStringLiteral("txtPerHa")),
              (QStringList{QStringLiteral("120"), QStringLiteral("40"), QStringLiteral("1440"), QStringLiteral("54")}));
    // Over the 30 days of the period.
    EXPECT_EQ(Named(QStringLiteral("txtRate")),
              (QStringList{QStringLiteral("4.0"), QStringLiteral("1.3"), QStringLiteral("48.0"), QStringLiteral("1.8")}));
    // Days grazed at most the period's 30; Top had stock to 15 July.
    EXPECT_EQ(Named(QStringLiteral("txtGrazed")),
              (QStringList{QStringLiteral("30.0"), QStringLiteral("30.0"), QStringLiteral("30.0"), QStringLiteral("15.0")}));
    EXPECT_EQ(Named(QStringLiteral("txtRested")),
              (QStringList{QStringLiteral("0.0"), QStringLiteral("0.0"), QStringLiteral("0.0"), QStringLiteral("15.0")}));
    // Hillside 3180 days on 60 ha; Riverbend 2520 on 21; the report 5700 on 81.
    EXPECT_EQ(Named(QStringLiteral("txtFarmArea")), (QStringList{QStringLiteral("60.0"), QStringLiteral("21.0")}));
    EXPECT_EQ(Named(QStringLiteral("txtFarmDays")), (QStringList{QStringLiteral("3180"), QStringLiteral("2520")}));
    EXPECT_EQ(Named(QStringLiteral("txtFarmPerHa")), (QStringList{QStringLiteral("53"), QStringLiteral("120")}));
    EXPECT_EQ(Named(QStringLiteral("txtFarmRate")), (QStringList{QStringLiteral("1.8"), QStringLiteral("4.0")}));
    EXPECT_EQ(Named(QStringLiteral("txtRepArea")), QStringList{QStringLiteral("81.0")});
    EXPECT_EQ(Named(QStringLiteral("txtRepPerHa")), QStringList{QStringLiteral("70")});
    EXPECT_EQ(Named(QStringLiteral("txtRepRate")), QStringList{QStringLiteral("2.3")});
    EXPECT_TRUE(Named(QStringLiteral("lblRemovedNote")).isEmpty());
    EXPECT_TRUE(Named(QStringLiteral("lblAdjusted")).isEmpty());
    Recorder->Shot.clear();

    // Only the cattle, ungrazed paddocks removed: Ridge's steers alone; Riverbend keeps its footer with no area.
    ReportSelections::SelectedItems().Add(Cattle);
    RunPaddockGrazingDaysReport(false, true, Day(1), Day(31));
    EXPECT_EQ(Named(QStringLiteral("txtPdk")), QStringList{QStringLiteral("Ridge")});
    EXPECT_EQ(Named(QStringLiteral("txtDays")), QStringList{QStringLiteral("960.0")});
    EXPECT_EQ(Named(QStringLiteral("txtFarmArea")), (QStringList{QStringLiteral("50.0"), QStringLiteral("0.0")}));
    EXPECT_EQ(Named(QStringLiteral("txtFarmDays")), QStringList{QStringLiteral("960")});
    EXPECT_EQ(Named(QStringLiteral("txtRepArea")), QStringList{QStringLiteral("50.0")});
    EXPECT_EQ(Named(QStringLiteral("lblRemovedNote")),
              QStringList{QStringLiteral("Ungrazed areas removed from report and calculations")});
    // Not removed, the ungrazed paddocks print with blank figures.
    RunPaddockGrazingDaysReport(false, false, Day(1), Day(31));
    EXPECT_EQ(Named(QStringLiteral("txtPdk")).size(), 4);
    EXPECT_EQ(Named(QStringLiteral("txtDays")), QStringList{QStringLiteral("960.0")});
    ReportSelections::ResetSelections();

    // One day, 15 July, given either way round: a period of one day; the days grazed at most 1.
    RunPaddockGrazingDaysReport(false, false, Day(15), Day(15));
    EXPECT_EQ(Recorder->Title, QStringLiteral("Paddock Grazing Days Report Between 15/07/2024 and 15/07/2024"));
    EXPECT_EQ(Named(QStringLiteral("txtGrazed")).value(0), QStringLiteral("1.0"));
    EXPECT_EQ(Named(QStringLiteral("txtRested")).value(0), QStringLiteral("0.0"));
    // Adjusted for feeding: the title's line and the page note. Top's July feeding (20 head at 3 a head of a feed of
    // 1.5 kg a day: 40 days) comes off, its lock-up to 10 July (3 a day: 27 days) is added, each marked.
    dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, FeedKgPerDay) "
                                        "VALUES (1, 801, 'Hay', 32, 1.5)"),
                         {});
    LSBoundSQL::Insert(QStringLiteral("LS_MobRecs"), {{QStringLiteral("ClientID"), 1},
                                                      {QStringLiteral("JobNo"), 0},
                                                      {QStringLiteral("MobID"), MobRams},
                                                      {QStringLiteral("PdkID"), PdkTop},
                                                      {QStringLiteral("TheDate"), double(Day(12))},
                                                      {QStringLiteral("ConID"), 801},
                                                      {QStringLiteral("RateHd"), 3},
                                                      {QStringLiteral("UnitID"), 0},
                                                      {QStringLiteral("ActivityID"), 1},
                                                      {QStringLiteral("Tally"), 20}});
    dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO HarvRecsOther (ClientID, JobNo, PdkID, TheDate, LockedUp, DSEHa, "
                                        "HarvType) VALUES (1, 0, :p, :d, :l, 3, 'F')"),
                         {{QStringLiteral("p"), PdkTop},
                          {QStringLiteral("d"), double(Day(10))},
                          {QStringLiteral("l"), double(Day(20, 6))}});
    RunPaddockGrazingDaysReport(true, false, Day(31), Day(1));
    EXPECT_EQ(Named(QStringLiteral("txtDays")).value(3), QStringLiteral("1067.0 * *"));
    EXPECT_EQ(Recorder->Title, QStringLiteral("Paddock Grazing Days Report Between 31/07/2024 and 1/07/2024"));
    EXPECT_EQ(Named(QStringLiteral("lblAdjusted")), QStringList{QStringLiteral("Adjusted for Supplementary Feeding")});
    EXPECT_EQ(Named(QStringLiteral("lblAdjustNote")).value(0),
              QStringLiteral("* = Adjusted for supplementary feeding and fodder production"));
    EXPECT_EQ(Named(QStringLiteral("txtDays")).value(0), QStringLiteral("1200.0"));
}

TEST_F(PaddockHistoryReportsTest, TheGrazingMarksForFeedingAndFodder)
{
    PaddockHistories::TPaddockGrazing g;
    EXPECT_EQ(g.Marks(), QString());
    g.Feeding = 5;
    EXPECT_EQ(g.Marks(), QStringLiteral(" *"));
    g.Fodder = 2;
    EXPECT_EQ(g.Marks(), QStringLiteral(" * *"));
    g.Feeding = 0;
    EXPECT_EQ(g.Marks(), QStringLiteral(" *"));
    const PaddockHistories::TGrazingPeriod p = PaddockHistories::GrazingPeriod(Day(20), Day(5));
    EXPECT_EQ(p.Start, Day(5));
    EXPECT_EQ(p.End, Day(20));
    EXPECT_EQ(p.Length, 15);
}

TEST_F(PaddockHistoryReportsTest, TheAnnualGrazingDaysAndKilogramsTables)
{
    // Flat is current and grazed, but has no area to divide by.
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE PdkStats SET IsCurrent = -1"), {});
    Recorder->Shot = QStringLiteral("annual-grazing-days.png");
    Recorder->PdfFile = Pdf.filePath(QStringLiteral("annual.pdf"));
    RunAnnualGrazingDaysTable(7, 2024, false, false, false);
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title,
              QStringLiteral("Annual Paddock Stocking Rates Report  for the 12 month period to July 2024"));
    // August 2023 to July 2024.
    EXPECT_EQ(Named(QStringLiteral("lblMonthHead0")), QStringList{QStringLiteral("Aug")});
    EXPECT_EQ(Named(QStringLiteral("lblMonthHead11")), QStringList{QStringLiteral("Jul")});
    EXPECT_EQ(Named(QStringLiteral("txtPdk")),
              (QStringList{QStringLiteral("Gully"), QStringLiteral("Ridge"), QStringLiteral("Flat"), QStringLiteral("Top")}));
    // Gully: June 37.5 x 30 / 10, July 37.5 x 32 / 10. Ridge: May 30 x 31 / 50, June 30 x 31 / 50, July
    // (30 x 32 + 60 x 17) / 50. Top: June (60 + 18) x 30 / 20, July (60 x 15 + 18 x 10) / 20. Flat's cells are
    // blank (blank texts are not printed).
    EXPECT_EQ(Named(QStringLiteral("txtMonth10")),
              (QStringList{QStringLiteral("   112"), QStringLiteral("    19"), QStringLiteral("   117")}));
    EXPECT_EQ(Named(QStringLiteral("txtMonth11")),
              (QStringList{QStringLiteral("   120"), QStringLiteral("    40"), QStringLiteral("    54")}));
    EXPECT_EQ(Named(QStringLiteral("txtMonth9")), QStringList{QStringLiteral("    19")});
    EXPECT_EQ(Named(QStringLiteral("txtTotal")),
              (QStringList{QStringLiteral(" 232.5"), QStringLiteral("  76.8"), QStringLiteral(" 171.0")}));
    EXPECT_EQ(Named(QStringLiteral("txtRate")).value(0), QStringLiteral("   0.6"));
    // The farm figure weighs each paddock's total by its area: (10 x 232.5 + 50 x 76.8) / 60 for Hillside; Flat
    // adds no area to Riverbend's 171 on 20. The area runs on over the farms.
    const QStringList farm = Named(QStringLiteral("txtFarmTotal"));
    ASSERT_EQ(farm.size(), 2);
    EXPECT_NEAR(farm[0].toDouble(), (10 * 232.5 + 50 * 76.8) / 60, 0.06);
    EXPECT_EQ(farm[1], QStringLiteral(" 171.0"));
    EXPECT_EQ(Named(QStringLiteral("txtFarmArea")), (QStringList{QStringLiteral("60"), QStringLiteral("80")}));
    EXPECT_EQ(Named(QStringLiteral("lblNote")).value(0),
              QStringLiteral("Values Expressed in LU Grazing Days Per Hectare Per Month"));
    const std::vector<QStringList> pages = PdfLinePages(Recorder->PdfFile);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(LineStarting(pages[0], QStringLiteral("Gully")), QStringLiteral("Gully 112 120 232.5 0.6"));
    EXPECT_EQ(LineStarting(pages[0], QStringLiteral("Top")), QStringLiteral("Top 117 54 171.0 0.5"));
    EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(Recorder->PdfFile, 1, 50),
                                           QStringLiteral("lsreports-annual-grazing-days.png"), 0.01));
    Recorder->PdfFile.clear();
    Recorder->Shot.clear();

    // Per km² and ungrazed areas removed: Flat, with no grazing days per area, is left out.
    RunAnnualGrazingDaysTable(7, 2024, false, true, true);
    EXPECT_EQ(Named(QStringLiteral("txtPdk")),
              (QStringList{QStringLiteral("Gully"), QStringLiteral("Ridge"), QStringLiteral("Top")}));
    EXPECT_EQ(Named(QStringLiteral("txtMonth11")).value(0), QStringLiteral(" 12000"));
    EXPECT_EQ(Named(QStringLiteral("lblNote")).value(0),
              QStringLiteral("Values Expressed in LU Grazing Days Per Sq. Km. Per Month"));
    // Months not yet begun are blank: the year to December 2024 has nothing after July.
    RunAnnualGrazingDaysTable(12, 2024, false, false, false);
    EXPECT_EQ(Named(QStringLiteral("txtMonth6")).value(0), QStringLiteral("   120"));
    EXPECT_EQ(Named(QStringLiteral("txtMonth7")).value(0), QString());

    // Kilograms: the wethers weigh 50 kg; whole days of each month, per hectare, over the month's days.
    LSBoundSQL::Exec(QStringLiteral("UPDATE LS_StkdPdks SET BodyWgt = 50 WHERE MobID = :m"),
                     {{QStringLiteral("m"), MobWethers}});
    RunAnnualKilogramsTable(7, 2024);
    EXPECT_EQ(Recorder->Title,
              QStringLiteral("Annual Paddock Average Kilograms Report  for the 12 month period to July 2024"));
    // June 29 x 25 x 50 / 10 / 30, July 31 x 25 x 50 / 10 / 31.
    EXPECT_EQ(Named(QStringLiteral("txtMonth10")), QStringList{QStringLiteral("121")});
    EXPECT_EQ(Named(QStringLiteral("txtMonth11")), QStringList{QStringLiteral("125")});
    EXPECT_TRUE(Named(QStringLiteral("txtTotal")).isEmpty());
    EXPECT_EQ(Named(QStringLiteral("txtFarmArea")), (QStringList{QStringLiteral("60.0"), QStringLiteral("80.0")}));
    EXPECT_EQ(Named(QStringLiteral("lblNote")).value(0), QStringLiteral("Values Expressed in Kilograms Per Hectare Per Month"));
}

TEST_F(PaddockHistoryReportsTest, TheSelectorsEntriesThroughTheProgramsWiring)
{
    StartupServices::Connect();
    QRPreview::RegisterPreviewHandler(Recorder);
    ProgramOptions::Flags().ShowinLUPerKm = true;
    int shown = 0;
    QStringList titles;
    KeyForms::SetModalRunner([&](QDialog *Dialog) {
        auto *form = qobject_cast<TPdkLSHistoriesForm *>(Dialog);
        EXPECT_TRUE(form);
        if (!form)
            return 2;
        ++shown;
        form->show();
        QApplication::processEvents();
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Paddock Livestock Histories"));
        EXPECT_EQ(form->cbReportList->count(), PaddockHistories::kEntryCount);
        EXPECT_EQ(form->cbMonth->currentText(), QStringLiteral("December"));
        EXPECT_EQ(form->DatePanel1->FromDate(), Day(1, 8));
        // Which controls each entry shows: categories, options, the range, the date, the months, km².
        const struct {
            bool Categories, Options, Range, Months, Km;
            const char *PaddockStep, *Shot;
        } expected[] = {{true, false, true, false, false, "Step &3 : Select Paddock(s) ", "paddock-histories-moves.png"},
                        {true, false, false, false, false, "Step &3 : Select Paddock(s) ", "paddock-histories-rates.png"},
                        {true, true, true, false, false, "Step &3 : Select Paddock(s) ", "paddock-histories-grazing.png"},
                        {false, true, false, true, true, "Step &2 : Select Paddock(s) ", "paddock-histories-annual.png"},
                        {false, false, false, true, false, "Step &2 : Select Paddock(s) ", "paddock-histories-kg.png"}};
        for (int e = 0; e < PaddockHistories::kEntryCount; ++e) {
            form->cbReportList->setCurrentIndex(e);
            QApplication::processEvents();
            const auto &x = expected[e];
            EXPECT_EQ(!form->grpSelect_1->isHidden(), x.Categories) << e;
            EXPECT_EQ(!form->cbSupplementary->isHidden(), x.Options) << e;
            EXPECT_EQ(!form->DatePanel1->edToDate->isHidden(), x.Range) << e;
            EXPECT_EQ(!form->cbMonth->isHidden(), x.Months) << e;
            EXPECT_EQ(!form->cbKm->isHidden(), x.Km) << e;
            EXPECT_EQ(form->grpSelect_2->title(), QString::fromLatin1(x.PaddockStep)) << e;
            EXPECT_EQ(form->TheStory->text(), PaddockHistories::Story(e)) << e;
            SaveShot(form, QString::fromLatin1(x.Shot));
        }
        // Each entry generated: the moves of July, the rates today, the grazing days, the two tables to July.
        form->DatePanel1->SetFromDate(Day(1));
        form->DatePanel1->SetToDate(Day(31));
        form->cbMonth->setCurrentIndex(6);
        form->cbYear->setCurrentIndex(form->cbYear->findText(QStringLiteral("2024")));
        for (int e = 0; e < PaddockHistories::kEntryCount; ++e) {
            form->cbReportList->setCurrentIndex(e);
            if (e == PaddockHistories::phStockingRate)
                form->DatePanel1->SetFromDate(Day(1, 8));
            form->btDoItClick();
            titles << Recorder->Title;
            if (e == PaddockHistories::phMoves) {
                EXPECT_EQ(Named(QStringLiteral("txtTally")).size(), 3);
            }
            if (e == PaddockHistories::phStockingRate)
                form->DatePanel1->SetFromDate(Day(1));
        }
        form->hide();
        return 2;
    });
    const auto restore = qScopeGuard([] { KeyForms::SetModalRunner(nullptr); });
    ScafoldCommands::OpenScreenFor(QStringLiteral("&Paddock Status && Grazing Histories Reports..."),
                                   QStringLiteral("ShowPaddockLSHistories"), {}, QStringLiteral("test"));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Recorder->Calls, 5);
    EXPECT_EQ(titles, (QStringList{
                          QStringLiteral("Mob Movements In and Out of Paddocks Report  Between 1/07/2024 and 31/07/2024"),
                          QStringLiteral("Paddock Stocking Rates as at 1/08/2024"),
                          QStringLiteral("Paddock Grazing Days Report Between 1/07/2024 and 31/07/2024"),
                          QStringLiteral("Annual Paddock Stocking Rates Report  for the 12 month period to July 2024"),
                          QStringLiteral("Annual Paddock Average Kilograms Report  for the 12 month period to July 2024")}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(PaddockHistoryReportsTest, TheViewsAndWorkTableHoldTheColumnsTheirReadersUse)
{
    const struct {
        const char *Source, *Database, *Columns;
    } contracts[] = {
        {"LS_AllMobMoves", "",
         "ClientID Category MobCode Group TheFarm Paddock PdkID TheDate TheTime Tally FromFarm FromPdk DaysIn Dse "
         "DseArea OutDate OutTime Current Display QMZDescription"},
        {"ls_IncExp1", "", "TheDate Income Expense MobID MobCode Category Group Activity Tally netperhead Farm Pdk"},
        {"ls_IncExp2", "", "TheDate Income Expense MobID MobCode Category Group Activity Tally netperhead Farm Pdk"},
        {"LSPdks_Reports", "", "PdkID Farm Pdk DseArea IsCurrent"},
        {"LSPaddockStockingRate", "VekWorkLocal", "ClientID BusinessUnit Farm Pdk PdkID DSE Tally DSEArea"},
    };
    for (const auto &c : contracts) {
        const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT * FROM ") + QLatin1String(c.Source), {}, QString::fromLatin1(c.Database));
        for (const QString &column : QString::fromLatin1(c.Columns).split(u' '))
            EXPECT_TRUE(q->FindField(column)) << c.Source << "." << column.toStdString();
    }
    // The yards are in the paddock list as -1, never current.
    const std::unique_ptr<TovQuery> yards =
        dbUtil::OpenBoundQuery(QStringLiteral("SELECT IsCurrent FROM LSPdks_Reports WHERE PdkID = -1"), {});
    ASSERT_FALSE(yards->Eof());
    EXPECT_FALSE(yards->Field(0)->AsBoolean());
}
