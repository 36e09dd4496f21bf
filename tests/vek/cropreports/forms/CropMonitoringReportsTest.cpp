// The crop monitoring reports: the selector's entries by the dataset's settings and what each entry does (items,
// steps, stories, where Generate sends it), the incidence by zone (observations counted once per inspection, item
// percentages from the printed totals), the pests and diseases list and the disease assessment's figures, with the
// incidence of the category 0 line as the share of observations outside it. No report writes client data.

#include "tests/platform/report/ReportTestSupport.h"
#include "tests/vek/shell/ReportRecorder.h"
#include "tests/vek/support/CroppingClientTest.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/SaveShot.h"
#include "vek/base/Screens.h"
#include "vek/base/widgets/BrowseView.h"
#include "vek/cropreports/CropMonitoringReports.h"
#include "vek/cropreports/forms/CropMonitoringForms.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/labtests/forms/LabTestsForms.h"
#include "vek/reports/ReportSelections.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QScopeGuard>

using namespace CroppingFixture;
using namespace CropMonitoringReports;

namespace {

// Checks the crop monitoring selector and the listings behind it, from the entries through the
// query to the printed figures. BuildRun turns an entry into a query, a title and a target; a test
// hands these to the report, or lets the selector form do so, and reads the result from the
// recorder. The selected years and areas, the company switches and the registered screens are
// shared by the whole program, so SetUp and TearDown set and clear them around each test. The
// inspections and assessment counts are small enough to work out the expected percentages by hand.
constexpr int ItemAphids = 81, ItemBeetles = 82, Zone = 9001, Rust = 91;

// Before holds CMonRecs as the test is meant to leave it. A test that changes the table itself
// must take the snapshot again, or the comparison in TearDown fails.
class CropMonitoringReportsTest : public TCroppingClientTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, as the seed and the statements below write to the client
        // it sets up.
        TCroppingClientTest::SetUp();
        LoadSeed(QStringLiteral("StandardReportsCropMonitoring.xml"));
        QRPreview::RegisterPreviewHandler(Recorder);
        Exec(QStringLiteral("INSERT INTO CMonItemsMaster (ItemID, Item, ShortName) VALUES (%1, 'Aphids', 'Aph')").arg(ItemAphids));
        Exec(QStringLiteral("INSERT INTO CMonItemsMaster (ItemID, Item, ShortName) VALUES (%1, 'Beetles', 'Btl')").arg(ItemBeetles));
        // Only the aphids are listed for wheat; the beetles stand in the master list alone.
        Exec(QStringLiteral("INSERT INTO CMonItems (ClientID, CropID, ItemID) VALUES (1, %1, %2)").arg(CropWheat).arg(ItemAphids));
        // The zone is tied to its observations by MapID 9001, which Obs writes as ZoneMapID, not
        // by its PdkZoneID of 1.
        Exec(QStringLiteral("INSERT INTO PdkZones (PdkZoneID, ClientID, PdkID, PdkZoneName, MapID) VALUES (1, 1, %1, "
                            "'North End', %2)").arg(PdkTop).arg(Zone));
        // The base data's observation has neither zone nor inspection.
        Exec(QStringLiteral("DELETE FROM CMonRecs WHERE CmonType = 0"));
        // One inspection of 20 observations: aphids 5, beetles 0; a second of 10 with aphids 2.
        Obs(80, ItemAphids, 5, 1, 20);
        // A reading of nothing still makes a record, so inspection 1 has two records that both
        // carry its 20 observations. Adding up the records would give 20 + 20 + 10 = 50
        // observations instead of 30.
        Obs(80, ItemBeetles, 0, 1, 20);
        Obs(81, ItemAphids, 2, 2, 10);
        Exec(QStringLiteral("INSERT INTO TargetsList (ClientID, ItemID, ItemName, ShortName, ItemType) VALUES (1, %1, "
                            "'Stripe rust', 'Rust', 1)").arg(Rust));
        // Earlier assessments would add to the 200 observations that the shares and the report
        // title are worked out from.
        Exec(QStringLiteral("DELETE FROM DiseaseAssessmentRecs"));
        // A disease assessment of 200 observations: 150 in category 0, 40 in 1, 10 in 2.
        for (const auto &[category, count] : {std::pair{0, 150}, {1, 40}, {2, 10}})
            Exec(QStringLiteral("INSERT INTO DiseaseAssessmentRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, "
                                "PABRID, ProblemID, Inspection, ObservationCount) VALUES (1, 85, %1, '2024', 'A', 45460, "
                                "0, %2, %3, %4)").arg(PdkTop).arg(Rust).arg(category).arg(count));
        // Taken after the last change to CMonRecs in SetUp, so that a later difference comes from
        // the test or the report.
        Before = QueryRows(QStringLiteral("SELECT * FROM CMonRecs"));
        // The selected years are set as well as the season handed to the reports; a test that
        // moves to another season changes both.
        ReportSelections::SelectedYears().Add(QStringLiteral("2024"));
    }
    void TearDown() override
    {
        // Compared first, while the base fixture's data is still there to be read.
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM CMonRecs")), Before);
        QRPreview::RegisterPreviewHandler(nullptr);
        ReportSelections::ResetSelections();
        // The selector test turns on three settings that outlast the form, and each of them adds
        // entries. Left on, they would change the entries a later test gets.
        Version::CompanyFlags() = {};
        CompanySettings::SetCompanySwitch(CompanySettings::csWendmoor, false);
        Global::SetVitOnly(false);
        // The selector test registers a screen that writes to one of its own local variables, so
        // that screen must not stay registered after the test.
        ScafoldCommands::ResetScreens();
        TCroppingClientTest::TearDown();
    }
    // Adds one item's reading within an inspection. Count is the observations of the whole
    // inspection and is repeated on each of its items, while Reading is the item's own figure:
    // Obs(80, ItemAphids, 5, 1, 20) stands for 5 in 20. Paddock, crop and date are the same for
    // all, so the inspection number is what keeps the groups apart.
    void Obs(int Job, int Item, double Reading, int Inspection, int Count)
    {
        Exec(QStringLiteral("INSERT INTO CMonRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID, CmonType, "
                            "ProblemID, Reading, ZoneMapID, Inspection, ObservationCount) VALUES (1, %1, %2, '2024', 'A', "
                            "45440, 0, 0, %3, %4, %5, %6, %7)")
                 .arg(Job).arg(PdkTop).arg(Item).arg(Reading).arg(Zone).arg(Inspection).arg(Count));
    }
    std::shared_ptr<TReportRecorder> Recorder = std::make_shared<TReportRecorder>();
    QStringList Before;
};

} // namespace

TEST(CropMonitoringEntries, TheSettingsDecideTheEntries)
{
    // Nine entries are common to all datasets. The first setting adds 6 (15) and the second 2
    // (11), which leaves 1 for the third in the full 18.
    EXPECT_EQ(Entries(false, false, false).size(), 9);
    EXPECT_EQ(Entries(true, false, false).size(), 15);
    const QList<TEntry> vit = Entries(false, true, false);
    ASSERT_EQ(vit.size(), 11);
    // The nine common entries take places 0 to 8, so place 9 is the first that the second setting
    // adds.
    EXPECT_EQ(vit[9].Text, QStringLiteral("Pruning Assessment Table : Listed by Paddocks"));
    const QList<TEntry> all = Entries(true, true, true);
    ASSERT_EQ(all.size(), 18);
    EXPECT_EQ(all.last().Text, QStringLiteral("Disease Assessment : Listed By Date"));
    EXPECT_EQ(ItemKind(ePestsByDate), 9);
    EXPECT_EQ(ItemKind(eWeedsByDate), 10);
    EXPECT_EQ(Story(eWeedsByDate), QStringLiteral("This report lists in a table, the weed counts by Date. "));
    EXPECT_EQ(CategoryMean(3), 37.5);
    // A category past the known ones has a mean of 0 rather than failing.
    EXPECT_EQ(CategoryMean(5), 0.0);
    // With no observations there is nothing to divide by, and the incidence is blank rather than
    // 0.
    EXPECT_EQ(Incidence(0, 0), QString());
}

TEST_F(CropMonitoringReportsTest, ZoneIncidenceCountsEachInspectionOnceAndWeighsItemsByObservations)
{
    TGenerateInput in;
    in.Kind = eObsByZone;
    const TGenerated run = BuildRun(in);
    EXPECT_EQ(run.Title, QStringLiteral("Crop Observations Table : Listed by Farm, Paddock & Zone"));
    Recorder->PdfFile = QDir(Dir()).filePath(QStringLiteral("zones.pdf"));
    // The item names choose the columns, and the flag after them asks for the detail rows. The 8
    // is also the first argument the selector passes on for an observations table.
    CropMonitoringForms::ShowCropMonitoringByZoneReport(8, run.SQL, QStringLiteral("2024"), false, 0, 0, false,
                                                        {QStringLiteral("Aphids"), QStringLiteral("Beetles")}, true, run.Title);
    ASSERT_EQ(Recorder->Calls, 1);
    const std::vector<QStringList> pages = ReportTest::PdfPageTexts(Recorder->PdfFile);
    ASSERT_EQ(pages.size(), 1u);
    for (const char *figure : {"North End", "23%", "100%", "7.00"})
        EXPECT_TRUE(pages.front().join(u'\n').contains(QLatin1String(figure))) << figure;
    // The picture covers the layout, which the texts read from the PDF say nothing about.
    EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(Recorder->PdfFile, 1, 50),
                                           QStringLiteral("crop-monitoring-zone-incidence.png"), 0.01));
    // Without a file name the later reports of this test leave the PDF alone.
    Recorder->PdfFile.clear();
    // BuildRun's title carries no season; the report adds it.
    EXPECT_EQ(Recorder->Title, run.Title + QStringLiteral(" 2024"));
    // The two item rows of inspection 1 show its observations once.
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtInspection")), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    // Counting the 20 once for each item would make the total 50 and the aphids 7 of 50, or 14%,
    // instead of 23%.
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtObservationCount")), (QStringList{QStringLiteral("20"), QStringLiteral("10")}));
    const QString texts = Recorder->Texts.join(u'|');
    // Aphids 7 of 30 observations: 23 %; beetles none: blank; the observations 30 over "100%".
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Aph"))) << texts.toStdString();
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("23%"))) << texts.toStdString();
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("30"))) << texts.toStdString();
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("100%"))) << texts.toStdString();
    // Two percentages are right: 23% for the aphids and 100% for the observations. A third would
    // mean the beetles printed a 0% where a blank belongs.
    int percentages = 0;
    for (const QString &t : Recorder->Texts)
        percentages += t.endsWith(u'%') ? 1 : 0;
    EXPECT_EQ(percentages, 2) << texts.toStdString();

    // One inspection alone: 5 of 20 is 25 %.
    Exec(QStringLiteral("DELETE FROM CMonRecs WHERE JobNo = 81"));
    // The test itself has just deleted job 81, so the snapshot is renewed for TearDown to compare
    // with.
    Before = QueryRows(QStringLiteral("SELECT * FROM CMonRecs"));
    // The flag after the items is now false: totals are printed but no detail rows, which is why
    // Rows is empty below.
    CropMonitoringForms::ShowCropMonitoringByZoneReport(8, run.SQL, QStringLiteral("2024"), false, 0, 0, false,
                                                        {QStringLiteral("Aphids"), QStringLiteral("Beetles")}, false, run.Title);
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("25%"))) << Recorder->Texts.join('|').toStdString();
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("20")));
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Paddock Zone Total:")));
    EXPECT_TRUE(Recorder->Rows.empty());

    // Nothing found: the title and no item columns.
    ReportSelections::SelectedYears().Clear();
    // There are no observations in 2019. The title still comes out, but the aphids get no heading
    // even though they were asked for.
    ReportSelections::SelectedYears().Add(QStringLiteral("2019"));
    CropMonitoringForms::ShowCropMonitoringByZoneReport(8, run.SQL, QStringLiteral("2019"), false, 0, 0, false,
                                                        {QStringLiteral("Aphids")}, true, run.Title);
    EXPECT_EQ(Recorder->Title, run.Title + QStringLiteral(" 2019"));
    EXPECT_FALSE(Recorder->Texts.contains(QStringLiteral("Aph")));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(CropMonitoringReportsTest, TheDiseaseAssessmentsMeanSeveritySharesAndIncidence)
{
    TGenerateInput in;
    in.Kind = eDiseaseAssessment;
    const TGenerated run = BuildRun(in);
    // The query is only of use to the disease assessment report if the entry is aimed at it, so
    // the test stops here otherwise.
    ASSERT_EQ(run.Target, tDiseaseAssessment);
    CropMonitoringForms::ShowDiseaseAssessmentReport(QStringLiteral("2024"), run.SQL, true);
    ASSERT_EQ(Recorder->Calls, 1);
    // The 200 in the title is the sum of the three category counts, 150 + 40 + 10.
    EXPECT_EQ(Recorder->Title, QStringLiteral("200 Observations Disease Assessment Report 2024"));
    // Each category's count over all 200: 150 / 200 is 75.0, 40 / 200 is 20.0 and 10 / 200 is 5.0.
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtShare")),
              (QStringList{QStringLiteral("75.0"), QStringLiteral("20.0"), QStringLiteral("5.0")}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtCategoryMean")),
              (QStringList{QStringLiteral("0"), QStringLiteral("1.5"), QStringLiteral("14")}));
    // Count times the category's mean: 150 x 0, 40 x 1.5 = 60 and 10 x 14 = 140. Their sum of 200
    // over the 200 observations gives the severity of 1.0 checked next.
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtFieldTotal")),
              (QStringList{QStringLiteral("0.0"), QStringLiteral("60.0"), QStringLiteral("140.0")}));
    // (40 x 1.5 + 10 x 14) / 200 on the category 0 line, with the 50 of 200 outside it; blank on the others.
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtMeanSeverity")),
              (QStringList{QStringLiteral("1.0"), QString(), QString()}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtIncidence")),
              (QStringList{QStringLiteral("25.0"), QString(), QString()}));
    // The farm and paddock are not repeated on the second category's line.
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtFarmPdk")).value(1), QString());
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("200")));
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Stripe rust")));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(CropMonitoringReportsTest, TheSelectorSendsEachEntryWhereItBelongs)
{
    // These three settings together give the full list of 18, as Entries(true, true, true) does.
    Version::SetCompanyFlag("marrick", true);
    CompanySettings::SetCompanySwitch(CompanySettings::csWendmoor, true);
    Global::SetVitOnly(true);
    QVariantList tables;
    // Stands in for the test results table and keeps the arguments it is called with, so the
    // selector's call can be checked without printing anything.
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowSoilTestsReport"), [&](const QVariantList &Args) {
        tables = Args;
        return QVariant();
    });
    auto form = T_ReportSelector::Create<TREP_CMON>();
    form->FormShow();
    ASSERT_EQ(form->cbReportList->count(), 18);
    SaveShot(form.get(), QStringLiteral("crop-monitoring-selector.png"));
    // Runs the change handler by hand after moving the combo, so the steps and item lists are
    // those of the new entry before anything is checked. A text that is not in the list gives
    // index -1, which leaves no entry chosen.
    auto choose = [&](const QString &Text) {
        form->cbReportList->setCurrentIndex(form->cbReportList->findText(Text));
        form->cbReportListChange();
    };
    // A table by paddocks: paddocks, observation items, the test results table with its arguments.
    choose(QStringLiteral("Crop Observations Table : Listed by Paddocks"));
    // Kind 1 offers paddocks for the area step; the entry by crops further down has kind 0.
    EXPECT_EQ(form->SelectorKind, 1);
    EXPECT_EQ(form->grpSelect_2->title(), QStringLiteral("Step &3 : Paddock Selection "));
    EXPECT_FALSE(form->AvailableItems->findItems(QStringLiteral("Aphids"), Qt::MatchExactly).isEmpty());
    form->btDoItClick();
    // The nine arguments follow the order used when the table is called directly in the next test:
    // item kind, query, season, two numbers, a flag, the item names, another flag and the title.
    ASSERT_EQ(tables.size(), 9);
    EXPECT_EQ(tables[0].toInt(), 8);
    EXPECT_EQ(tables[8].toString(), QStringLiteral("Crop Observations Table : Listed by Paddocks"));
    // Pruning: no items or areas, one season, the browser with it.
    choose(QStringLiteral("Pruning Assessment Table : Listed by Paddocks"));
    // isVisibleTo() asks whether the group would show if the form did. isVisible() would also be
    // false merely because the form is not on the screen.
    EXPECT_FALSE(form->grpSelect_1->isVisibleTo(form.get()));
    EXPECT_FALSE(form->grpSelect_2->isVisibleTo(form.get()));
    EXPECT_EQ(form->YearList->selectionMode(), QAbstractItemView::SingleSelection);
    QString browsed;
    // The browser would open as a modal window and wait for a user; the runner takes its title
    // instead.
    BrowseView::SetModalRunner([&](TBrowseViewForm &F) { browsed = F.windowTitle(); });
    // The runner refers to the local browsed, so it must be removed before that goes. The guard is
    // declared later and is therefore destroyed first, also when an assertion leaves the test
    // early.
    const auto noRunner = qScopeGuard([] { BrowseView::SetModalRunner({}); });
    form->YearList->item(0)->setSelected(true);
    form->btDoItClick();
    EXPECT_TRUE(browsed.contains(QLatin1String("Pruning Assessment Report"))) << browsed.toStdString();
    // The Marrick pests list and the disease assessment use their listings.
    choose(QStringLiteral("Pests / Diseases List : Listed by Pest / Disease"));
    form->btDoItClick();
    EXPECT_TRUE(Recorder->Title.startsWith(QStringLiteral("Crop Pests and Diseases Report"))) << Recorder->Title.toStdString();
    choose(QStringLiteral("Disease Assessment : Listed By Date"));
    EXPECT_FALSE(form->AvailableItems->findItems(QStringLiteral("Stripe rust"), Qt::MatchExactly).isEmpty());
    form->btDoItClick();
    EXPECT_TRUE(Recorder->Title.startsWith(QStringLiteral("200 Observations Disease Assessment Report")));
    // A list goes to the standard report, a table by crops to the test results table by crop.
    choose(QStringLiteral("Weed Counts List : Listed by Weed"));
    form->btDoItClick();
    // Only the first 33 characters, the length of the entry's own text, are compared, as the
    // report may add to its title.
    EXPECT_EQ(Recorder->Title.left(33), QStringLiteral("Weed Counts List : Listed by Weed"));
    // From here the real test results reports replace the screen that kept the arguments, so the
    // next entries print to the recorder.
    LabTestsForms::RegisterTestResultsReports(ScafoldCommands::RegisterScreen);
    form->cbReportList->setCurrentIndex(form->IndexOf(eWeedsByCrop));
    form->cbReportListChange();
    EXPECT_EQ(form->SelectorKind, 0);
    // Several reports have been recorded by now, so the check is for one more rather than for a
    // fixed number.
    const int calls = Recorder->Calls;
    form->btDoItClick();
    EXPECT_EQ(Recorder->Calls, calls + 1) << Shell.TrapTexts().join('\n').toStdString();
    EXPECT_TRUE(Recorder->Title.startsWith(QStringLiteral("Weed Counts Table : Listed by Crops"))) << Recorder->Title.toStdString();
    choose(QStringLiteral("Yield Management Table : Listed by Paddocks"));
    form->btDoItClick();
    // browsed still held the pruning title until this entry ran, so finding the yield title shows
    // that the browser was opened again.
    EXPECT_TRUE(browsed.contains(QLatin1String("Yield Management Report"))) << browsed.toStdString();
    // By date: pest columns of the zone listing.
    choose(QStringLiteral("Pests / Diseases Table : Listed by Date"));
    EXPECT_EQ(form->SelectorKind, 1);
    form->btDoItClick();
    EXPECT_TRUE(Recorder->Title.startsWith(QStringLiteral("Pests and Diseases Table : Listed by Date")))
        << Recorder->Title.toStdString();
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(CropMonitoringReportsTest, TheTestResultsTableListsTheChosenItemsByPaddock)
{
    // The table is looked up by name in the next step, so its screen has to be registered first.
    LabTestsForms::RegisterTestResultsReports(ScafoldCommands::RegisterScreen);
    TGenerateInput in;
    in.Kind = eObsByPaddock;
    const TGenerated run = BuildRun(in);
    const QString farm = QueryRows(QStringLiteral("SELECT Farm FROM Farms WHERE FarmID = 1")).value(0);
    // A selected area is written as the paddock, a colon and the farm; the farm's name is read
    // from the data so that the text fits it.
    ReportSelections::SelectedAreas().Add(QStringLiteral("Top: ") + farm);
    ScafoldCommands::FindScreen(QStringLiteral("ShowSoilTestsReport"))(
        {8, run.SQL, QStringLiteral("2024"), 0.0, 0.0, false, QStringList{QStringLiteral("Aphids")}, true, run.Title});
    ASSERT_EQ(Recorder->Calls, 1);
    // The season comes from the report again, as with the zone listing.
    EXPECT_EQ(Recorder->Title, run.Title + QStringLiteral(" 2024"));
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Aph"))) << Recorder->Texts.join('|').toStdString();
    // Inspection 1's aphids and inspection 2's on the one date: 7, shown to two places.
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("7.00"))) << Recorder->Texts.join('|').toStdString();
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}
