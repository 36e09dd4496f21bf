// The laboratory test listings and graphs on a client with soil, leaf, sap, water, virus, salt and bud records over
// two seasons, two farms, a zone, a management group and hostile sites, zones and item names: each listing's
// groups, columns, blanks for zero and negative results, averages over the non-zero ones, the record filter by
// areas, seasons, items and dates, and the graph's three kinds.
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/vek/shell/ReportRecorder.h"
#include "tests/vek/support/CroppingClientTest.h"
#include "tests/vek/support/ExecValues.h"

#include "vek/base/Screens.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/FarmFilterServices.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/db/widgets/FormLayout.h"
#include "vek/labtests/forms/LabTestsForms.h"
#include "vek/labtests/forms/SoilLeafReports.h"
#include "vek/labtests/forms/SoilTestGraphs.h"
#include "vek/labtests/forms/TestResultsReports.h"
#include "vek/base/Registry.h"
#include "vek/reports/ReportSelections.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QScopeGuard>
#include <QDir>
#include <QLineEdit>
#include <QPdfWriter>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace TestResultsReports;
using namespace CroppingFixture;

// Runs the laboratory listings and graphs over a seeded client and checks the text, columns,
// titles and chart points they produce. For a listing, Run builds the report run, Input copies it
// into a table input, a Show function prints it, and the recorder registered as preview handler
// keeps what was printed. The graph tests fill a TSoilTestGraphs, start it and read its chart.
// Report selections, program flags, the farm filter and the preview handler are shared state,
// which SetUp prepares and TearDown puts back. The last test compares rendered pages with stored
// images.
const QString kSite = QStringLiteral("S1 O'B \"x\" %_*;");
// Apostrophes, double quotes and percent signs would break a statement or a pattern that takes the
// name unquoted.
const QString kZone = QStringLiteral("Red O'Neil \"Loam\" 5%");
const QString kItem = QStringLiteral("Nitrate 'N' \"5%\"_*;");

// The pages of each preview with the report date fixed, so that they compare with their control images.
class TFixedDateRecorder : public TReportRecorder {
public:
    // The date has to be set before the base class records the report. 46022.5 is noon on 31
    // December 2025; a report that is not a TQuickRep passes through unchanged.
    void Preview(TQRBaseReport &Report) override
    {
        if (auto *report = dynamic_cast<TQuickRep *>(&Report))
            report->SetReportDateTime(46022.5);
        TReportRecorder::Preview(Report);
    }
};

// Job numbers run in tens by kind: 901 soil, 911 leaf, 921 water, 931 virus, 941 salt, 951 bud and
// 961 sap. Records lie on paddocks 10 (Top), 11 (Creek) and the vineyard paddock 13; water records
// belong to a pump instead.
class TestListingsTest : public TCroppingClientTest {
protected:
    void SetUp() override
    {
        TCroppingClientTest::SetUp();
        FSavedFilter = Registry::Entry<FarmFilterServices::TFarmFilter>();
        Registry::Entry<FarmFilterServices::TFarmFilter>() = {};
        // The whole set of flags is copied, so a test may change any of them.
        FSavedOptions = ProgramOptions::Flags();
        // Selections left by an earlier test would narrow the listings, so each test starts with
        // nothing chosen.
        ReportSelections::ResetSelections();
        // From here on previews go to the recorder, which the checks read.
        QRPreview::RegisterPreviewHandler(Recorder);
        ExecValues(QStringLiteral("INSERT INTO SoilList (SoilID, Soil, ClientID) VALUES (1, %1, 1)").arg(Quoted(kZone)));
        // Only pH has guides, which the details listing prints as "5.5-7". Long and short names
        // differ, so a check can tell which of them a heading uses.
        ExecValues(QStringLiteral("INSERT INTO SoilTest (Id, LongName, ShortName, UserPick, GuideLow, GuideHigh) VALUES "
                                  "(1, 'pH (CaCl2)', 'pH', 1, 5.5, 7), (2, %1, 'NO3', 2, NULL, NULL), "
                                  "(3, 'Potassium', 'K', 3, NULL, NULL)").arg(Quoted(kItem)));
        // Top's wheat (A) of 2024: two samples of the zone in March, one on each end of the month; Top's barley
        // (B), outside the management group; Creek in 2023 without a zone.
        ExecValues(QStringLiteral(
            "INSERT INTO SoilRecs (JobNo, ClientID, PdkID, [Year], TheDate, CropCode, Site, TestDepth, SoilTypeID, Notes) "
            "VALUES (901, 1, 10, '2024', 45352, 'A', %1, 10, 1, 'Limed; 2 t/ha'), "
            "(902, 1, 10, '2024', 45382, 'A', 'S2', 20, 1, NULL), (903, 1, 11, '2023', 45000, 'A', 'C1', 10, NULL, NULL), "
            "(904, 1, 10, '2024', 45390, 'B', 'B1', 10, 1, NULL)").arg(Quoted(kSite)));
        // Sample 901 holds a positive, a zero and a negative result, 902 only positive ones, and
        // 903 and 904 have no row at all for nitrate and potassium. The listings treat zero,
        // negative and missing results differently.
        ExecValues(QStringLiteral("INSERT INTO SoilRecsDet (JobNo, ID, Result, Comment) VALUES (901, 1, 6.5, NULL), "
                                  "(901, 2, 0, 'below detection'), (901, 3, -1, NULL), (902, 1, 7.5, NULL), "
                                  "(902, 2, 20, NULL), (902, 3, 3, NULL), (903, 1, 5, NULL), (904, 1, 8, NULL)"));
        ExecValues(QStringLiteral("INSERT INTO LeafTest (Id, LongName, ShortName, UserPick) VALUES (1, 'Nitrogen', 'N', 1)"));
        // Leaf 911 shares paddock, season, crop and date with soil 901, and 912 with 903; the
        // combined listing puts these pairs side by side.
        ExecValues(QStringLiteral("INSERT INTO LeafRecs (JobNo, ClientID, PdkID, [Year], TheDate, CropCode, Site, SoilTypeID) "
                                  "VALUES (911, 1, 10, '2024', 45352, 'A', 'L1', 1), (912, 1, 11, '2023', 45000, 'A', 'C1', NULL)"));
        ExecValues(QStringLiteral("INSERT INTO LeafRecsDet (JobNo, ID, Result) VALUES (911, 1, 2.4), (912, 1, 3.1)"));
        ExecValues(QStringLiteral("INSERT INTO PumpList (PumpID, Pump, ClientID) VALUES (1, 'Bore \"No.1\"', 1), (2, 'Dam', 1)"));
        // Water's pH has the short name "pHw" and soil's has "pH", so a heading taken from the
        // wrong test table shows up.
        ExecValues(QStringLiteral("INSERT INTO WaterTest (ID, LongName, ShortName, UserPick) VALUES (1, 'EC', 'EC', 1), "
                                  "(2, 'pH', 'pHw', 2)"));
        ExecValues(QStringLiteral("INSERT INTO WaterRecs (JobNo, ClientID, PumpID, TheDate, Notes) VALUES "
                                  "(921, 1, 1, 45352, 'flushed'), (922, 1, 2, 45352, NULL)"));
        ExecValues(QStringLiteral("INSERT INTO WaterRecsDet (JobNo, ID, Result) VALUES (921, 1, 1.2), (921, 2, 7.1), (922, 1, 0.4)"));
        ExecValues(QStringLiteral("INSERT INTO VirusTestTypes (VirusTestTypeID, VirusTestType) VALUES (3, 'Leafroll')"));
        ExecValues(QStringLiteral("INSERT INTO VirusTest (ID, LongName, ShortName, UserPick) VALUES (1, 'GLRaV-3', 'GLR3', 1)"));
        ExecValues(QStringLiteral("INSERT INTO VirusRecs (JobNo, ClientID, PdkID, [Year], TheDate, CropCode, Site, "
                                  "VirusTestTypeID, TestID, Comment) VALUES (931, 1, 13, '2024', 45352, 'A', 'V-7', 3, "
                                  "'T-1', 'clean')"));
        ExecValues(QStringLiteral("INSERT INTO VirusRecsDet (JobNo, ID, Result) VALUES (931, 1, 1)"));
        ExecValues(QStringLiteral("INSERT INTO SaltTest (ID, LongName, ShortName, UserPick) VALUES (1, 'Chloride', 'Cl', 1)"));
        ExecValues(QStringLiteral("INSERT INTO SaltRecs (JobNo, ClientID, PdkID, [Year], TheDate, CropCode, Site) VALUES "
                                  "(941, 1, 10, '2024', 45352, 'A', 'SA1')"));
        ExecValues(QStringLiteral("INSERT INTO SaltRecsDet (JobNo, ID, Result, Comment) VALUES (941, 1, 12.5, 'high')"));
        ExecValues(QStringLiteral("INSERT INTO BudTest (ID, LongName, ShortName, UserPick) VALUES (1, 'Fruitful buds', 'FB', 1)"));
        // The header's site is "BUDRECS" while the detail row below has "Node 3"; the bud listing
        // must print the detail's.
        ExecValues(QStringLiteral("INSERT INTO BudRecs (JobNo, ClientID, PdkID, [Year], TheDate, CropCode, Site) VALUES "
                                  "(951, 1, 13, '2024', 45352, 'A', 'BUDRECS')"));
        ExecValues(QStringLiteral("INSERT INTO BudRecsDet (JobNo, ID, Site, Result) VALUES (951, 1, 'Node 3', 1.75)"));
        ExecValues(QStringLiteral("INSERT INTO SapTest (ID, LongName, ShortName, UserPick, GuideLow, GuideHigh) VALUES "
                                  "(1, 'Sap nitrate', 'SNO3', 1, 300, 600)"));
        ExecValues(QStringLiteral("INSERT INTO SapRecs (JobNo, ClientID, PdkID, [Year], TheDate, CropCode, Site, Notes) "
                                  "VALUES (961, 1, 13, '2024', 45352, 'A', 'SP1', 'Before veraison')"));
        ExecValues(QStringLiteral("INSERT INTO SapRecsDet (JobNo, ID, Result) VALUES (961, 1, 450)"));
    }
    void TearDown() override
    {
        // The handler is taken out before the fixture goes, so no later preview reaches this
        // test's recorder.
        QRPreview::RegisterPreviewHandler(nullptr);
        ReportSelections::ResetSelections();
        ProgramOptions::Flags() = FSavedOptions;
        Registry::Entry<FarmFilterServices::TFarmFilter>() = FSavedFilter;
        TCroppingClientTest::TearDown();
    }
    // Doubles each apostrophe and adds the outer ones, so O'Neil becomes 'O''Neil' in the
    // statement.
    static QString Quoted(const QString &Text) { return QLatin1Char('\'') + QString(Text).replace(u'\'', QStringLiteral("''")) + u'\''; }
    // Callers that name no season and select no year get the rows of both 2023 and 2024.
    // ByManagementGroup, ByZone and the dates are not copied from the run; a test that needs them
    // sets them on the result.
    static TTableInput Input(const SoilLeafReports::TReportRun &Run, QStringList Items, const QString &Season = QStringLiteral("9999"))
    {
        TTableInput in;
        // The report type decides which test table a listing reads; two tests below set it to 0 to
        // see what happens without one.
        in.Kind = Run.ReportType;
        in.SQL = Run.SQL;
        in.DataSQL = Run.DataSQL;
        in.RecordTable = Run.RecordTable;
        in.Season = Season;
        in.Items = Items;
        in.Title = Run.Title;
        return in;
    }
    // Position picks the listing within a mode and depends on ByCrops too: soil has its results at
    // 0 and its details at 2, while by crop the leaf details are at 3 and the sap listings at 4
    // and 5.
    static SoilLeafReports::TReportRun Run(int Mode, bool ByCrops, int Position, bool ByGroup = false)
    {
        SoilLeafReports::TRunInput in;
        in.Mode = Mode;
        in.ByCrops = ByCrops;
        in.Position = Position;
        in.ByManagementGroup = ByGroup;
        return SoilLeafReports::BuildRun(in);
    }
    QString AllTexts() const { return Recorder->Texts.join(u'|'); }

    // GoogleTest builds a new fixture for each test, so Calls starts at zero every time.
    std::shared_ptr<TReportRecorder> Recorder = std::make_shared<TFixedDateRecorder>();
    FarmFilterServices::TFarmFilter FSavedFilter;
    ProgramOptions::TProgramFlags FSavedOptions;
};

} // namespace

TEST_F(TestListingsTest, TheResultsListingBlanksZeroAndNegativeResultsAndAveragesTheRest)
{
    // The year is both selected here and passed as the input's season; the title is expected to
    // end with it.
    ReportSelections::SelectedYears().Add(QStringLiteral("2024"));
    // The order of the items is the order of the columns: pH is txtCol0, nitrate txtCol1 and
    // potassium txtCol2.
    const QStringList items{QStringLiteral("pH (CaCl2)"), kItem, QStringLiteral("Potassium")};
    TTableInput in = Input(Run(SoilLeafReports::rmSoil, false, 0), items, QStringLiteral("2024"));
    ShowSoilTestsReport(in);
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, in.Title + QStringLiteral(" 2024"));
    // Three samples of 2024 in date order; Creek's 2023 sample is filtered out.
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtSite")), (QStringList{kSite, QStringLiteral("S2"), QStringLiteral("B1")}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtCol0")), (QStringList{"6.50", "7.50", "8.00"}));
    // A zero result prints as a single space, while B1, which has no nitrate row, prints an empty
    // string; the two are not interchangeable here.
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtCol1")), (QStringList{" ", "20.00", ""}));
    // The -1 of the first sample is blanked in its column just as the zero is, although it still
    // counts in the average below.
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtCol2")), (QStringList{" ", "3.00", ""}));
    // Column headings are the short names, and a paddock heading has two spaces before its season.
    for (const char *text : {"pH", "NO3", "K", "Farm :", "North", "Top  2024", "Zone / Region :"})
        EXPECT_TRUE(Recorder->Texts.contains(QLatin1String(text))) << text << " in " << AllTexts().toStdString();
    EXPECT_TRUE(Recorder->Texts.contains(kZone)) << AllTexts().toStdString();
    // The zone's averages: pH (6.5 + 7.5 + 8) / 3, nitrate 20 alone (its zero left out), potassium (-1 + 3) / 2.
    for (const char *average : {"7.33", "20.00", "1.00"})
        EXPECT_TRUE(Recorder->Texts.contains(QLatin1String(average))) << average << " in " << AllTexts().toStdString();
    EXPECT_FALSE(Recorder->Texts.contains(QStringLiteral("Group Totals :")));

    // By management group: only Top's wheat is in "Home block"; its averages under "Group Totals :", none per paddock.
    in = Input(Run(SoilLeafReports::rmSoil, false, 0, true), items, QStringLiteral("2024"));
    // Input does not carry the grouping over from the run, so it is set again here; with ByZone
    // off the zone's name must vanish from the page.
    in.ByManagementGroup = true;
    in.ByZone = false;
    ShowSoilTestsReport(in);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Soil Test Results Listed by Management Groups 2024"));
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Group Totals :")));
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Home block")));
    EXPECT_FALSE(Recorder->Texts.contains(kZone));
    // Top's barley is of no group (the group is of Top's wheat).
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtSite")), (QStringList{QStringLiteral("B1"), kSite, QStringLiteral("S2")}));
    // The group's pH average is (6.5 + 7.5) / 2 = 7.00. No sample has that value, so it can only
    // come from the totals.
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("7.00"))) << AllTexts().toStdString();
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("8.00"))) << AllTexts().toStdString();

    // Between 1 and 31 March: both ends are in, the April barley sample is not; one area chosen.
    ReportSelections::ResetSelections();
    // An area is written as paddock, colon, farm.
    ReportSelections::SelectedAreas().Add(QStringLiteral("Top: North"));
    in = Input(Run(SoilLeafReports::rmSoil, false, 0), items);
    // 45352 and 45382 are exactly the dates of samples 901 and 902, so an exclusive comparison at
    // either end would lose a row. B1 lies on 45390, eight days past the end.
    in.DatesMode = true;
    in.FromDate = 45352;
    in.ToDate = 45382;
    ShowSoilTestsReport(in);
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtSite")), (QStringList{kSite, QStringLiteral("S2")}));
    EXPECT_TRUE(Recorder->Title.endsWith(QStringLiteral(" Between %1 and %2")
                                             .arg(SysUtils::DateToStr(45352), SysUtils::DateToStr(45382))))
        << Recorder->Title.toStdString();
    // The summary has the averages and no sample lines; a type without a test table stops the listing.
    in.Full = false;
    // With Full off no row is recorded, yet the averages are still worked out from the same two
    // samples.
    ShowSoilTestsReport(in);
    EXPECT_TRUE(Recorder->Rows.empty());
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("7.00")));
    // This listing does not fall back on the title when the type is 0; it throws, unlike
    // ShowSoilTestDetails in a later test.
    in.Kind = 0;
    EXPECT_THROW(ShowSoilTestsReport(in), Exception);
}

// One table drives all the listings. Each case names a report run, the function that prints it and
// one column to compare in full, followed by texts that must and must not be on the page.
TEST_F(TestListingsTest, EveryListingListsItsOwnRowsAndColumns)
{
    struct TCase {
        const char *Name;
        SoilLeafReports::TReportRun Run;
        QStringList Items;
        void (*Show)(const TTableInput &);
        // The name of the printed field whose values, from top to bottom, are compared with
        // Column.
        const char *Printable;
        QStringList Column;
        QStringList Texts;
        // Texts that would come from another kind of listing or from an item that was not chosen.
        QStringList Absent;
    };
    // The soil details run Creek's one pH, then pH and nitrate for each of 901 and 902, then B1's
    // pH, which makes six rows; the zero nitrate is listed there with its comment. By crop,
    // Barley's 8.00 comes before Wheat's 5.00, 6.50 and 7.50. The water details list pH although
    // only EC is selected. Texts are matched whole, so the absent ".4" does not clash with "0.4".
    const TCase cases[] = {
        {"soil details", Run(SoilLeafReports::rmSoil, false, 2), {"pH (CaCl2)", kItem}, ShowSoilTestDetails,
         "txtLongName", {"pH (CaCl2)", "pH (CaCl2)", kItem, "pH (CaCl2)", kItem, "pH (CaCl2)"},
         {"Test Item", "Guides", "5.5-7", "below detection", "Limed; 2 t/ha", "Date :", "Creek"}, {"Potassium"}},
        {"soil results by crop", Run(SoilLeafReports::rmSoil, true, 0), {"pH (CaCl2)"}, ShowCropSoilTestsReport,
         "txtCol0", {"8.00", "5.00", "6.50", "7.50"}, {"Crop :", "Barley", "Wheat", "Variety : ", "Mace", "Season :", "Test Depth", "7.00"}, {"Potassium"}},
        {"leaf details by crop", Run(0, true, 3), {"Nitrogen"}, ShowCropSoilDetails, "txtPdk", {"Creek", "Top"},
         {"Crop : ", "Date : ", "2.4", "3.1"}, {}},
        {"leaf results", Run(0, false, 1), {"Nitrogen"}, ShowSoilTestsReport, "txtCol0", {"3.10", "2.40"},
         {"N", "Creek  2023", "Top  2024", "Zone / Region :"}, {"Test Depth"}},
        {"sap results by crop", Run(0, true, 4), {"Sap nitrate"}, ShowCropSoilTestsReport, "txtCol0", {"450.00"},
         {"SNO3", "Shiraz", "Clone 1654", "Vines", "SP1"}, {}},
        {"sap details by crop", Run(0, true, 5), {"Sap nitrate"}, ShowCropSoilDetails, "txtLongName", {"Sap nitrate"},
         {"Shiraz", "450", "Before veraison"}, {}},
        {"water results", Run(SoilLeafReports::rmWater, false, 0), {"EC", "pH"}, ShowSoilTestsReport, "txtCol0",
         {"1.20", "0.40"}, {"Water Source :", "Bore \"No.1\"", "Dam", "EC", "pHw", "7.10"}, {"Site #", "Farm :"}},
        {"water details", Run(SoilLeafReports::rmWater, false, 1), {"EC"}, ShowSoilTestDetails, "txtLongName",
         {"EC", "pH", "EC"}, {"Water Source :", "flushed", "7.1", "0.4"}, {"Site", "Farm :", ".4"}},
        {"virus results", SoilLeafReports::BuildRun({SoilLeafReports::rmVirus, false, 0, false, false, {}}), {"GLRaV-3"},
         ShowSoilTestsReport, "txtVirusTestType", {"Leafroll"}, {"Sample ID", "V-7", "Test ID", "T-1", "clean", "Shiraz", "Test Type"},
         {"Site #"}},
        {"salt results", Run(SoilLeafReports::rmSalt, false, 0), {"Chloride"}, ShowSoilTestsReport, "txtCol0", {"12.50"},
         {"Chloride", "SA1", "Top  2024"}, {"Test Depth"}},
        {"salt details", Run(SoilLeafReports::rmSalt, false, 1), {"Chloride"}, ShowSoilTestDetails, "txtComment", {"high"},
         {"12.5", "Site", "SA1"}, {kZone}},
        {"bud results", Run(SoilLeafReports::rmBud, false, 0), {"Fruitful buds"}, ShowSoilTestsReport, "txtSite", {"Node 3"},
         {"Node", "Fruitful buds", "1.75", "Paddock Code", "Vines", "Date:"}, {"Test Depth", "Site #"}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // Cleared for each case, or the items of the one before would stay selected.
        ReportSelections::SelectedItems().Clear();
        for (const QString &item : c.Items)
            ReportSelections::SelectedItems().Add(item);
        c.Show(Input(c.Run, c.Items));
        // Every case must cause exactly one preview, so the count equals its place in the table:
        // the third case expects 3. The subtraction works because c refers into the array itself.
        ASSERT_EQ(Recorder->Calls, &c - cases + 1);
        EXPECT_EQ(Recorder->Column(QLatin1String(c.Printable)), c.Column) << AllTexts().toStdString();
        for (const QString &text : c.Texts)
            EXPECT_TRUE(Recorder->Texts.contains(text)) << text.toStdString() << " in " << AllTexts().toStdString();
        // The recorder keeps the texts of the latest preview only; otherwise words from earlier
        // cases would be found here.
        for (const QString &text : c.Absent)
            EXPECT_FALSE(Recorder->Texts.contains(text)) << text.toStdString();
        // An error caught inside a listing would show up as a trap, not as an exception in the
        // test.
        EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    }
    // Listing the paddocks an indicator paddock stands for: none for either paddock group.
    TTableInput in = Input(Run(SoilLeafReports::rmSoil, false, 0), {QStringLiteral("pH (CaCl2)")});
    // Set on the input after Input has built it, as the run does not carry it.
    in.ListIndicators = true;
    ShowSoilTestsReport(in);
    EXPECT_EQ(Recorder->Texts.count(QStringLiteral("Represented Paddocks : None")), 2) << AllTexts().toStdString();
}

TEST_F(TestListingsTest, TheDetailsTakeTheirTableFromTheReportTypeNotFromThePaddockWord)
{
    // A paddock word holding "ater" named the water table in the title; the selector's report type decides.
    Global::SetFarmPaddockTerms({QStringLiteral("Farm"), QStringLiteral("Waterfront"), QStringLiteral("Farms"), QStringLiteral("Waterfronts")});
    // The terms are shared by the whole process and later titles are built from them, so the guard
    // puts the usual words back even after a failed ASSERT.
    const auto restore = qScopeGuard([] {
        Global::SetFarmPaddockTerms({QStringLiteral("Farm"), QStringLiteral("Paddock"), QStringLiteral("Farms"), QStringLiteral("Paddocks")});
    });
    const SoilLeafReports::TReportRun run = Run(SoilLeafReports::rmSoil, false, 2);
    // Confirms the premise: the title really contains "Water", so the title lookup on the next
    // line gives the water table for a soil report.
    ASSERT_EQ(run.Title, QStringLiteral("Soil Test Results Listed by Waterfronts"));
    EXPECT_EQ(TestTableFromTitle(run.Title), QStringLiteral("WaterTest"));
    TTableInput in = Input(run, {});
    // The run's type is soil, so farm, site and zone are printed in spite of the title.
    ShowSoilTestDetails(in);
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Farm :")));
    EXPECT_TRUE(Recorder->Texts.contains(kSite)) << AllTexts().toStdString();
    EXPECT_TRUE(Recorder->Texts.contains(kZone));
    // A caller without a report type still gets the title's table: no zone groups, as for water.
    in.Kind = 0;
    // With the type at 0 the table comes from the title, which gives water: the sites are still
    // listed, but the zone is not.
    ShowSoilTestDetails(in);
    EXPECT_TRUE(Recorder->Texts.contains(kSite));
    EXPECT_FALSE(Recorder->Texts.contains(kZone));
    struct TTitle {
        const char *Title, *Table;
    };
    // "Sap" and "Salt" must not be taken for one another, and a title without a known word gives
    // an empty name.
    for (const TTitle &t : {TTitle{"Sap Test Results", "SapTest"}, {"Soil Test Results", "SoilTest"},
                            {"Salt Test Results", "SaltTest"}, {"Leaf Test Results", "LeafTest"},
                            {"Nutrient Results", "MasterNutrients"}, {"Other", ""}})
        EXPECT_EQ(TestTableFromTitle(QLatin1String(t.Title)), QLatin1String(t.Table)) << t.Title;
}

TEST_F(TestListingsTest, TheCombinedListingPutsEachSamplesSoilAndLeafResultsSideBySide)
{
    // Makes Top the indicator paddock of Creek, so one paddock has something to list and the other
    // has not.
    ExecValues(QStringLiteral("UPDATE PdkStats SET IndicatorPdkID = 10 WHERE PdkID = 11"));
    // The two modes are combined as bit flags to ask for soil and leaf together.
    const SoilLeafReports::TReportRun run = Run(SoilLeafReports::rmSoil | SoilLeafReports::rmCombined, false, 4);
    TTableInput in = Input(run, {});
    in.ListIndicators = true;
    ShowSoilLeafCombinedReport(in);
    ASSERT_EQ(Recorder->Calls, 1);
    // Samples: Creek 2023 (no zone: soil C1 and leaf C1), Top 2024-03-01 (soil and leaf), Top 2024-03-31, Top's barley.
    const QStringList soil = Recorder->Column(QStringLiteral("memCombined1"));
    const QStringList leaf = Recorder->Column(QStringLiteral("memCombined4"));
    // The checks below index up to the third sample, so a shorter list must end the test here.
    ASSERT_EQ(soil.size(), 4) << AllTexts().toStdString();
    // Creek's soil 903 and leaf 912 have the same paddock, season and date, so they fall in one
    // row.
    EXPECT_EQ(soil[0], QStringLiteral("pH (CaCl2)"));
    EXPECT_EQ(leaf[0], QStringLiteral("Nitrogen"));
    EXPECT_EQ(Recorder->Column(QStringLiteral("memCombined5"))[0], QStringLiteral("3.10"));
    // Every result the sample holds, as held: a 0 (with its comment) and a negative one too.
    EXPECT_EQ(soil[1], QStringLiteral("pH (CaCl2)\n") + kItem + QStringLiteral("\nPotassium"));
    // The lines follow the item order of memCombined1: pH 6.50, nitrate 0.00, potassium -1.00.
    // Nothing is blanked, unlike in the results listing.
    EXPECT_EQ(Recorder->Column(QStringLiteral("memCombined2"))[1], QStringLiteral("6.50\n0.00\n-1.00"));
    // The site once, then an empty line for each next item.
    EXPECT_EQ(Recorder->Column(QStringLiteral("memCombined0"))[1], kSite + QStringLiteral("\n\n"));
    EXPECT_EQ(leaf[1], QStringLiteral("Nitrogen"));
    // No leaf record exists for the sample of 31 March, so its leaf side stays empty instead of
    // repeating the earlier one.
    EXPECT_EQ(leaf[2], QString());
    // Creek stands for no paddock, Top for Creek.
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Represented Paddocks :None"))) << AllTexts().toStdString();
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Represented Paddocks : Creek"))) << AllTexts().toStdString();
}

// Each kind is started through one helper and read back as label=value strings. Kind 0 plots
// samples between two dates, 1 yearly averages, and 2 the paddocks of one season.
TEST_F(TestListingsTest, TheGraphDrawsDatesYearlyAveragesAndPaddockComparisons)
{
    // Gives Top a 2023 sample, so the yearly graph has a second point.
    Exec(QStringLiteral("INSERT INTO SoilRecs (JobNo, ClientID, PdkID, [Year], TheDate, CropCode, Site) VALUES "
                        "(905, 1, 10, '2023', 44990, 'A', 'S9')"));
    // Only nitrate is recorded for it; the missing pH is what makes Top's 2023 bar 0 further down.
    Exec(QStringLiteral("INSERT INTO SoilRecsDet (JobNo, ID, Result) VALUES (905, 2, 4)"));
    // QString::number keeps six significant digits, so an average of 22 / 3 reads 7.33333.
    const auto series = [](TSoilTestGraphs &Graph, int Index) {
        QStringList points;
        TChartSeries *s = Graph.Chart().Series(Index);
        for (int i = 0; i < s->Count(); ++i)
            points << s->Point(i).Label + QLatin1Char('=') + QString::number(s->Point(i).Y);
        return points;
    };
    // Everything is set before Start, which fills the chart. The yearly graph takes one query,
    // while the other two kinds share another.
    auto graph = [this](int Kind, QStringList Items, QStringList Seasons, bool Zones = false) {
        auto g = std::make_unique<TSoilTestGraphs>();
        g->UseZones = Zones;
        const SoilLeafReports::TReportRun run = SoilLeafReports::BuildGraphRun(Kind == 1 ? 0 : 1, false);
        g->GraphKind = Kind;
        g->Soil = true;
        g->Title = run.Title;
        g->Qry->SetSQL(run.SQL);
        g->Items = Items;
        g->Seasons = Seasons;
        // The order matters: the key box starts on the first area, Top, and index 1 is Creek.
        g->Areas = {QStringLiteral("Top: North"), QStringLiteral("Creek: North")};
        // Given to every kind, but only the graph between dates obeys them: the yearly graph still
        // shows 2023, which lies before FromDate.
        g->FromDate = 45352;
        g->ToDate = 45382;
        g->Start();
        return g;
    };
    // Between dates: Top's two March samples.
    auto dates = graph(0, {QStringLiteral("pH (CaCl2)"), kItem}, {});
    // One series for each chosen item, in the order the items were given.
    ASSERT_EQ(dates->Chart().SeriesCount(), 2);
    EXPECT_EQ(series(*dates, 0), (QStringList{SysUtils::DateToStr(45352) + "=6.5", SysUtils::DateToStr(45382) + "=7.5"}));
    // The graph draws a zero result as a point at 0, where the results listing leaves a blank.
    EXPECT_EQ(series(*dates, 1), (QStringList{SysUtils::DateToStr(45352) + "=0", SysUtils::DateToStr(45382) + "=20"}));
    EXPECT_EQ(dates->Chart().Title.value(0), dates->Title + QStringLiteral(" : Top: North"));
    // Two series need a legend; the yearly graph below, with one series, hides it and names the
    // item in its title.
    EXPECT_TRUE(dates->Chart().LegendVisible);
    // Yearly averages: a sample without the item counts as 0 (2023: 4 alone; 2024: (0 + 20 + 0) / 3).
    auto years = graph(1, {kItem}, {QStringLiteral("2023"), QStringLiteral("2024")});
    ASSERT_EQ(years->Chart().SeriesCount(), 1);
    // 2024 has three samples: 0, 20 and B1 without nitrate, so the point is 20 / 3 and not 20 / 2.
    EXPECT_EQ(series(*years, 0), (QStringList{"2023=4", "2024=" + QString::number(20.0 / 3)}));
    EXPECT_FALSE(years->Chart().LegendVisible);
    EXPECT_EQ(years->Chart().Title.value(0), years->Title + QStringLiteral(" : Top: North : ") + kItem);
    EXPECT_EQ(years->Chart().BottomAxis().Title, QStringLiteral("Years"));
    // One season's paddocks as bars; the key box lists the seasons.
    auto bars = graph(2, {QStringLiteral("pH (CaCl2)")}, {QStringLiteral("2024"), QStringLiteral("2023")});
    EXPECT_EQ(bars->KeyLabel->text(), QStringLiteral("Year :"));
    ASSERT_EQ(bars->Chart().SeriesCount(), 1);
    EXPECT_EQ(bars->Chart().Series(0)->Kind(), skBar);
    // Top's bar is (6.5 + 7.5 + 8) / 3. Creek has no sample in 2024 and gets no bar.
    EXPECT_EQ(series(*bars, 0), (QStringList{"Top=7.33333"}));
    // Index 1 is 2023. Changing the key redraws the chart without another Start.
    bars->KeyCombo->setCurrentIndex(1);
    // Top does have a 2023 sample but no pH in it, so it gets a bar at 0 instead of none.
    EXPECT_EQ(series(*bars, 0), (QStringList{"Creek=5", "Top=0"}));
    // With paddock zones the "Zone :" box shows, and its text after " / " joins the title.
    auto zoned = graph(0, {QStringLiteral("pH (CaCl2)"), kItem}, {}, true);
    // isHidden tells only whether the widget itself was hidden, so it works although the window is
    // never shown.
    EXPECT_FALSE(zoned->Zones->isHidden());
    EXPECT_TRUE(dates->Zones->isHidden());
    // Setting the text is enough to renew the title. The part before " / " is dropped, and so are
    // the trailing spaces.
    zoned->Zones->setText(QStringLiteral("Top / ") + kZone + QStringLiteral("  "));
    EXPECT_EQ(zoned->Chart().Title.value(0), zoned->Title + QStringLiteral(" : Top: North / ") + kZone);
    // No rows: the sorry line.
    auto none = graph(0, {QStringLiteral("pH (CaCl2)")}, {});
    // Creek's only soil sample is of day 45000, before the range, so choosing it leaves nothing to
    // draw.
    none->KeyCombo->setCurrentIndex(1);
    EXPECT_EQ(none->Chart().Title.value(1), QStringLiteral("*** SORRY... NO DATA IN SELECTED RANGE ***"));
    // The message takes the second title line, and no series of the previous key may remain.
    EXPECT_EQ(none->Chart().SeriesCount(), 0);
}

// Prints each listing to a PDF and compares a rendered page with its control image, then does the
// same for the graph through a substituted print device.
TEST_F(TestListingsTest, TheListingsAndTheGraphLookAsTheirControlImages)
{
    ReportSelections::SelectedYears().Add(QStringLiteral("2024"));
    struct TCase {
        const char *Control;
        SoilLeafReports::TReportRun Run;
        QStringList Items;
        void (*Show)(const TTableInput &);
    };
    const TCase cases[] = {
        {"labtests-soil-results.png", Run(SoilLeafReports::rmSoil, false, 0), {"pH (CaCl2)", kItem, "Potassium"},
         ShowSoilTestsReport},
        {"labtests-soil-results-by-crop.png", Run(SoilLeafReports::rmSoil, true, 0), {"pH (CaCl2)", kItem},
         ShowCropSoilTestsReport},
        {"labtests-soil-details.png", Run(SoilLeafReports::rmSoil, false, 2), {}, ShowSoilTestDetails},
        {"labtests-leaf-details-by-crop.png", Run(0, true, 3), {}, ShowCropSoilDetails},
        {"labtests-soil-leaf-combined.png", Run(SoilLeafReports::rmSoil | SoilLeafReports::rmCombined, false, 4), {},
         ShowSoilLeafCombinedReport},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Control);
        // Makes the recorder write the preview to this file; each case uses the same name and is
        // compared before the next one writes.
        Recorder->PdfFile = QDir(Dir()).filePath(QStringLiteral("listing.pdf"));
        c.Show(Input(c.Run, c.Items, QStringLiteral("2024")));
        EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(Recorder->PdfFile, 1, 50),
                                               QLatin1String(c.Control), 0.01));
    }
    // Emptied so that the recorder writes no more listings while the graph is printed by its own
    // way.
    Recorder->PdfFile.clear();
    // The graph printed: Top's pH and nitrate over March.
    const QString pdf = QDir(Dir()).filePath(QStringLiteral("graph.pdf"));
    std::unique_ptr<QPdfWriter> writer;
    // The entry is a function that supplies the paint device; the old one is copied so that the
    // guard can put it back.
    const auto device = Registry::Entry<Global::TPrintDevice>();
    Registry::Entry<Global::TPrintDevice>() = [&]() -> QPagedPaintDevice * {
        // Created only when the graph asks for a device. The test keeps ownership, and the graph
        // gets just a plain pointer.
        writer = std::make_unique<QPdfWriter>(pdf);
        // A fixed resolution keeps the printed layout comparable with the stored image.
        writer->setResolution(96);
        return writer.get();
    };
    // The guard refers to device, which is declared before it and is therefore still alive when
    // the guard runs.
    const auto restore = qScopeGuard([&device] { Registry::Entry<Global::TPrintDevice>() = device; });
    TSoilTestGraphs graph;
    graph.Soil = true;
    graph.Title = QStringLiteral("Soil pH and Nitrate");
    graph.Qry->SetSQL(SoilLeafReports::BuildGraphRun(1, false).SQL);
    graph.Items = {QStringLiteral("pH (CaCl2)"), kItem};
    graph.Areas = {QStringLiteral("Top: North")};
    graph.FromDate = 45352;
    graph.ToDate = 45382;
    graph.Start();
    graph.btPrint->click();
    // QPdfWriter completes its file when it is destroyed, so this has to come before the page is
    // rendered.
    writer.reset();
    EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(pdf, 1, 40), QStringLiteral("labtests-soil-graph.png"),
                                           0.01));
}
