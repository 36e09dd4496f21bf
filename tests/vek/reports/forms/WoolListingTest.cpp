// The wool reports laid out on the listing base, read back from their prepared pages: the bands in print order with
// their texts, a summary only printing no lines, the footers' captions clear of their figures, and a page of the
// mob cuts, wool type ratios and wool summary reports against control images.

#include "platform/report/QRPrepared.h"
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/vek/livestock/LivestockTestBase.h"
#include "tests/vek/reports/forms/NamedRecorder.h"
#include "vek/advices/WoolMobGroups.h"
#include "vek/advices/WoolReports.h"
#include "vek/db/Units.h"
#include "vek/reports/forms/ReportsForms.h"
#include "vek/reports/forms/WoolListing.h"

using namespace WoolReports;

namespace {

// Prints each wool report over one small shearing and reads it back from a recorder instead of a
// preview window. SetUp writes the rows, Preview builds and prints a report, and TPages keeps its
// pages for the checks. Only the latest preview's pages are held, so one report is checked before
// the next is printed.
class WoolListingTest : public TLivestockTest {
protected:
    void SetUp() override
    {
        TLivestockTest::SetUp();
        QRPreview::RegisterPreviewHandler(Recorder);
        ReportsForms::RegisterLivestockReports();
        // The kilogram the headings' terminology names.
        for (const char *unit :
             {"(2, 'kg', 'Kilogram', 'W', 1, True, False)", "(19, 'lb', 'Pound', 'W', 0.4536, False, True)"})
            Exec(QStringLiteral(
                     "INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric, IsImperial) VALUES ") +
                 QLatin1String(unit));
        Units::CreateUnitsList();
        Units::RefreshUnitsList();
        Exec(QStringLiteral("INSERT INTO LS_Shearings (ShearingID, ClientID, [Name], StartDate) VALUES (301, 1, "
                            "'Spring', 45000)"));
        int id = 1;
        // Brands 41, 42, 43 and 45 return in the lots below, so each lot has one wool type: F for
        // lot 71, P for 72, B for 73 and L for 74.
        for (const auto &[brand, descr, type] : {std::tuple{41, "AAA", "F"}, std::tuple{42, "BBB", "P"},
                                                 std::tuple{43, "CCC", "B"}, std::tuple{45, "LLL", "L"}})
            Exec(QStringLiteral("INSERT INTO LS_WoolList (WoolListID, ClientID, WoolBrandID, Descr, WoolType) VALUES "
                                "(%1, 0, %2, '%3', '%4')")
                     .arg(id++)
                     .arg(brand)
                     .arg(QLatin1String(descr), QLatin1String(type)));
        // The GWeight values 800, 200, 60 and 40 add up to 1100, the SumTotGfw of the stored
        // summary. The replace swaps the closing bracket for the client and shearing ids, so a row
        // may hold no other closing bracket.
        for (const char *row : {"(71, 41, '1', 'AFY', 800, 10, 20)", "(72, 42, '2', 'PCS', 200, 5, 0)",
                                "(73, 43, '3', 'BLS', 60, 3, 0)", "(74, 45, '4', 'LMB', 40, 4, 18)"})
            Exec(QStringLiteral("INSERT INTO LS_WoolLots (WoolLotID, WoolBrandID, LotNumber, Buyerstype, GWeight, "
                                "GPrice, Micron, ClientID, ShearingID) VALUES ") +
                 QString::fromLatin1(row).replace(QStringLiteral(")"), QStringLiteral(", 1, 301)")));
        for (const char *row : {"(11, 1, 'E1')", "(12, 1, 'W1')"})
            Exec(QStringLiteral("INSERT INTO LS_MobsList (MobID, ClientID, MobCode) VALUES ") + QLatin1String(row));
        // Tallies of 100 and 50 make the 150 of SumTally. The bales and mob lots below reach the
        // mobs through WoolKey, 5001 for the ewes and 5002 for the wethers. PdkID -1 prints as
        // *Yards*.
        for (const char *row :
             {"(1, 301, 5001, 11, 100, -1, 45000, 'Ewes')", "(1, 301, 5002, 12, 50, -1, 45000, 'Wethers')"})
            Exec(QStringLiteral("INSERT INTO LS_WoolRecs (ClientID, ShearingID, WoolKey, MobID, Tally, PdkID, TheDate, "
                                "[Group]) VALUES ") +
                 QLatin1String(row));
        for (const char *row :
             {"(1, 301, 1, 41, 71, 5001, 400)", "(1, 301, 2, 41, 71, 5002, 400)", "(1, 301, 3, 42, 72, 5002, 200)"})
            Exec(QStringLiteral("INSERT INTO LS_WoolBales (ClientID, ShearingID, BaleNumber, WoolBrandID, WoolLotID, "
                                "WoolKey, Weight) VALUES ") +
                 QLatin1String(row));
        // These weights agree with the bales above: the ewes have 400 in lot 71, the wethers 400
        // in lot 71 and 200 in lot 72. Lots 73 and 74 belong to no mob, so the mob cuts total 1000
        // and not 1100.
        for (const char *row : {"(1, 5001, 71, 400)", "(1, 5002, 71, 400)", "(1, 5002, 72, 200)"})
            Exec(QStringLiteral("INSERT INTO LS_MobWoolLots (ClientID, WoolKey, WoolLotID, GWeight) VALUES ") +
                 QLatin1String(row));
        // The summary's figures are stored, not added up from the rows above: SumBales is 5
        // although three bales were inserted, which lets the summary test tell the two apart.
        Exec(
            QStringLiteral("INSERT INTO LS_WoolSummaries (SummaryID, ClientID, ShearingID, IsSuperSummary, SumBales, "
                           "SumTotGfw, SumTotCfw, SumTally, SumNet, SumGross, SumShearing, AveMicron, Aveyield) VALUES "
                           "(601, 1, 301, 0, 5, 1100, 700, 150, 9000, 9300, 300, 20, 64)"));
    }
    // A sale of the fleece lot and a super summary of the shearing, for their reports.
    void AddSaleAndSuperSummary()
    {
        // The sale repeats lot 71: 800 greasy in 2 bales of 400, 8000 gross at the lot's price of
        // 10, and 560 clean for a yield of 70 percent.
        Exec(QStringLiteral(
            "INSERT INTO LS_WoolSales (SaleID, ClientID, ShearingID, SaleNumber, TheDate, TotalGreasyKg, "
            "TotalCleanKg, Bales, Gross, AvgYield, AvgMicron, AvWgt) VALUES (801, 1, 301, 'A1', 45010, "
            "800, 560, 2, 8000, 70, 20, 400)"));
        // The lot's SummaryID takes the SaleID, which ties it to the sale. The other three lots
        // were inserted without one.
        Exec(QStringLiteral("UPDATE LS_WoolLots SET SummaryID = 801 WHERE WoolLotID = 71"));
        // Stored under 311, an id that SetUp gives no shearing, and marked with -1 where the
        // ordinary summary has 0.
        Exec(QStringLiteral(
            "INSERT INTO LS_WoolSummaries (SummaryID, ClientID, ShearingID, SummaryName, IsSuperSummary, "
            "SumBales, SumTotGfw, SumTotCfw, SumTally, SumNet, SumGross) VALUES (602, 1, 311, 'Season', "
            "-1, 5, 1100, 700, 150, 9000, 9300)"));
    }
    void TearDown() override
    {
        // The hook and the preview handler outlive the test object, so they are cleared here and
        // have to be registered again for the next test.
        Registry::Entry<WoolReports::THooks>().PreviewListing = nullptr;
        Units::DestroyUnitsList();
        QRPreview::RegisterPreviewHandler(nullptr);
        TLivestockTest::TearDown();
    }
    void Preview(int Report, bool SummaryOnly = false)
    {
        // Options other than SummaryOnly keep their defaults. Both ids go to every report built
        // here: 301 is the shearing, 311 the super summary once AddSaleAndSuperSummary has run.
        TOptions options;
        options.SummaryOnly = SummaryOnly;
        Registry::Entry<WoolReports::THooks>().PreviewListing(Build(Report, {301, 311}, options, false));
    }
    // The bands printed, in order, each run of one band once.
    QStringList Bands() const
    {
        // Items without a band name are passed over and don't end a run. The list carries on from
        // page to page, so a band that ends one page and opens the next is listed once.
        QStringList bands;
        for (const TQRPage &p : Recorder->Pages.Pages)
            for (const TQRPageItem &item : p.Items)
                if (!item.Band().isEmpty() && (bands.isEmpty() || bands.last() != item.Band()))
                    bands << item.Band();
        return bands;
    }
    class TPages : public TNamedRecorder {
    public:
        void Preview(TQRBaseReport &Report) override
        {
            // The base does its recording first; the prepared pages are then taken from the same
            // report, since the tests look at them after the preview has returned.
            TNamedRecorder::Preview(Report);
            Pages = Report.PreparedPages();
        }
        TPreparedReport Pages;
    };
    std::shared_ptr<TPages> Recorder = std::make_shared<TPages>();
};

TEST_F(WoolListingTest, TheMobCutsPrintTheirGroupsFootersAndSummary)
{
    Preview(wrMobCuts);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Mob Wool Cuts and Prices Report"));
    // The second mob has two lines, one per lot, but they show as a single Details because Bands
    // merges a run.
    EXPECT_EQ(Bands(),
              (QStringList{"PageHeaderBand", "Title", "ColHead", "QRGroup2", "PdkGroup", "Details", "PdkFooter",
                           "PdkGroup", "Details", "PdkFooter", "Footer", "Summary", "PageFooter"}));
    EXPECT_EQ(Recorder->ByName.value(QStringLiteral("lblOuter")), QStringList{"Shearing : Spring"});
    EXPECT_EQ(Recorder->ByName.value(QStringLiteral("lblInner")),
              (QStringList{"Mob : E1  Ewes     Paddock : *Yards*", "Mob : W1  Wethers     Paddock : *Yards*"}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtCell3")), (QStringList{"400.0", "400.0", "200.0"}));
    EXPECT_EQ(Recorder->ByName.value(QStringLiteral("txtSummary3")), QStringList{"1000.0"});
    EXPECT_EQ(Recorder->ByName.value(QStringLiteral("lblSummaryCaption")), QStringList{"Report Totals and Averages :"});
    // Calling front() on an empty page list is undefined, so the test stops here if nothing was
    // printed.
    ASSERT_FALSE(Recorder->Pages.Pages.empty());
    EXPECT_TRUE(ReportTest::MatchesControl(QRPaint::RenderPage(Recorder->Pages.Pages.front(), 72),
                                           QStringLiteral("wool-mob-cuts.png"), 0.01));
    // Summary only: the groups and footers without a line.
    Preview(wrMobCuts, true);
    EXPECT_FALSE(Bands().contains(QStringLiteral("Details")));
    EXPECT_TRUE(Bands().contains(QStringLiteral("PdkFooter")));
}

TEST_F(WoolListingTest, TheTypeRatiosAndTheSummaryAgainstTheirControls)
{
    Preview(wrTypeRatios);
    EXPECT_EQ(Bands(), (QStringList{"PageHeaderBand", "Title", "ColHead", "Details", "PageFooter"}));
    EXPECT_EQ(Recorder->Rows.size(), 1u);
    // Lot 71 is the only fleece lot, and 800 of 1100 is 72.7%.
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtCell2")), QStringList{"72.7%"});
    EXPECT_TRUE(ReportTest::MatchesControl(QRPaint::RenderPage(Recorder->Pages.Pages.front(), 72),
                                           QStringLiteral("wool-type-ratios.png"), 0.01));
    Preview(wrSummary);
    EXPECT_EQ(Recorder->ByName.value(QStringLiteral("lblOuterCaption")), QStringList{"Totals & Averages :"});
    EXPECT_EQ(Recorder->ByName.value(QStringLiteral("txtOuter1")), QStringList{"5"});
    EXPECT_TRUE(ReportTest::MatchesControl(QRPaint::RenderPage(Recorder->Pages.Pages.front(), 72),
                                           QStringLiteral("wool-summary.png"), 0.01));
}

// The first page of each of the other listings against its control.
TEST_F(WoolListingTest, EveryOtherListingsFirstPageAgainstItsControl)
{
    // Each report in the loop must print a Details band, and SetUp alone leaves no sale and no
    // super summary to list.
    AddSaleAndSuperSummary();
    for (const int report : {wrMobTests, wrLotTests, wrSales, wrUnsold, wrSuperSummary, wrBales}) {
        SCOPED_TRACE(ReportTitle(report).toStdString());
        Preview(report);
        ASSERT_FALSE(Recorder->Pages.Pages.empty());
        EXPECT_TRUE(Bands().contains(QStringLiteral("Details")));
        // The control's name carries the report's number, so changing the value of one of these
        // constants calls for renaming its image.
        EXPECT_TRUE(ReportTest::MatchesControl(QRPaint::RenderPage(Recorder->Pages.Pages.front(), 72),
                                               QStringLiteral("wool-report-%1.png").arg(report), 0.01));
    }
    // This report comes from WoolMobGroups and not from Build, but goes through the same hook and
    // recorder.
    Registry::Entry<WoolReports::THooks>().PreviewListing(WoolMobGroups::MobGroupsReport(false, 100));
    EXPECT_EQ(Recorder->Title, QStringLiteral("Mob Wool Groups Report"));
}

} // namespace
