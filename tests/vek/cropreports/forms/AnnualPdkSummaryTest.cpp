// The annual paddock summary on the cropping client: the blocks season by season with farm headers on change, the
// paddock footer against the paddock-year statistics (and the paddock standing in for a missing season), the
// figures without money, summary only, page breaks and heading copies, the overhead share, the discrepancy mode
// with its file, note and log viewer, and the note when nothing is selected. No report writes client data and the
// overhead work table is empty afterwards.

#include "platform/report/QRExport.h"
#include "platform/report/QRPreview.h"
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/vek/cropreports/forms/SelectPaddocks.h"
#include "tests/vek/support/CroppingClientTest.h"
#include "tests/vek/support/QueryRows.h"
#include "vek/StartupServices.h"
#include "vek/base/LogViewer.h"
#include "vek/base/Registry.h"
#include "vek/cropreports/AnnualSections.h"
#include "vek/cropreports/AnnualSummary.h"
#include "vek/cropreports/OverheadAllocation.h"
#include "vek/cropreports/forms/AnnualPdkSummary.h"
#include "vek/cropreports/forms/OpsFinancialSummary.h"
#include "lib/ovdata/ConfigFiler.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/Settings.h"
#include "vek/db/Units.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PadOperations.h"
#include "vek/reports/ReportSelections.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QWidget>
#include <QTest>
#include <QPushButton>
#include <QTemporaryDir>

#include <cmath>

using namespace CroppingFixture;
using namespace AnnualSections;

namespace {

// The prepared pages of every preview.
class TPagesRecorder : public TQRPreviewHandler {
public:
    void Preview(TQRBaseReport &Report) override
    {
        ++Calls;
        Report.Prepare();
        Pages = Report.PreparedPages().Pages;
        Title = Report.ReportTitle();
        if (!PdfFile.isEmpty())
            QRExport::ExportPDF(Report.PreparedPages(), PdfFile, {Title, {}, {}, {}});
    }
    int Calls = 0;
    QString Title, PdfFile;
    std::vector<TQRPage> Pages;
};

// One paddock block as printed: its farm and season header, the detail rows' total costs and the footer's figures.
struct TBlock {
    QString Farm, Season, Pdk;
    int Page = 0;
    QStringList Sections, Costs, Units;
    QMap<QString, QString> Footer;
    bool NotesShown = false;
};

const QStringList ReadTables = {QStringLiteral("PdkStats"), QStringLiteral("fpystats"), QStringLiteral("CropStats"),
                                QStringLiteral("ChemRecs"), QStringLiteral("MachRecs"), QStringLiteral("FertRecs"),
                                QStringLiteral("CropRecs"), QStringLiteral("SundRecs"), QStringLiteral("HarvRecs")};

class AnnualPdkSummaryTest : public TCroppingClientTest {
protected:
    void SetUp() override
    {
        TCroppingClientTest::SetUp();
        AddReportData();
        AddGraphData();
        QRPreview::RegisterPreviewHandler(Recorder);
        // With VEK_SHOT_DIR set, each test's last report is kept there as a PDF to look at.
        if (const QString shots = qEnvironmentVariable("VEK_SHOT_DIR"); !shots.isEmpty())
            Recorder->PdfFile = QDir(shots).filePath(
                QLatin1String(::testing::UnitTest::GetInstance()->current_test_info()->name()) + QStringLiteral(".pdf"));
        for (const QString &t : ReadTables)
            Before[t] = QueryRows(QStringLiteral("SELECT * FROM ") + t);
        Select({PdkTop, PdkCreek, PdkVines}, {SeasonOld, SeasonNew}, AllOperations());
    }
    void TearDown() override
    {
        for (const QString &t : ReadTables)
            EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM ") + t), Before.value(t)) << t.toStdString();
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM AnnualReportWork"), true), QStringList());
        QRPreview::RegisterPreviewHandler(nullptr);
        Registry::Entry<LogViewer::TLogViewer>() = {};
        ReportSelections::SelectedAreas().Clear();
        ReportSelections::SelectedItems().Clear();
        ReportSelections::SelectedYears().Clear();
        ReportSelections::AllItemsSelected = false;
        TCroppingClientTest::TearDown();
    }
    static QStringList AllOperations()
    {
        QStringList names;
        for (int op : {opSowing, opChemicals, opFertiliser, opSundries, opIrrigation, opMachinery, opManualTasks,
                       opHarvest, opHay, opFodder, opStraw})
            names << PadOperations::GetOperationName(op);
        return names;
    }
    // The paddocks (names and farms read from PdkStats) of the selector, its seasons and operations.
    static void Select(std::initializer_list<int> Pdks, const QStringList &Seasons, const QStringList &Items,
                       bool All = true)
    {
        using namespace ReportSelections;
        SelectPaddocks(Pdks);
        SelectedYears().Clear();
        SelectedYears().AddStrings(Seasons);
        SelectedItems().Clear();
        SelectedItems().AddStrings(Items);
        AllItemsSelected = All;
    }
    void Run(bool ShowFinancials = true, bool SummaryOnly = false, bool ShowNotes = false, bool Discrepancy = false,
             bool Split = true, bool Allocate = false, bool PageBreaks = false)
    {
        ShowAnnualPaddockSummaryReport(0, ShowFinancials, SummaryOnly, ShowNotes, Discrepancy, Split, false, Allocate,
                                       PageBreaks);
    }
    // The blocks in print order.
    std::vector<TBlock> Blocks() const
    {
        std::vector<TBlock> blocks;
        QString farm, season;
        for (size_t p = 0; p < Recorder->Pages.size(); ++p)
            for (const TQRPageItem &item : Recorder->Pages[p].Items) {
                if (item.Kind != ikText)
                    continue;
                const QString band = item.Band(), name = item.Printable();
                if (band == QLatin1String("grpFarm") && name == QLatin1String("lblfarm"))
                    farm = item.Text;
                else if (band == QLatin1String("grpFarm") && name == QLatin1String("lblyear"))
                    season = item.Text;
                else if (band == QLatin1String("grpPdk") && name == QLatin1String("lblpdkhdr"))
                    blocks.push_back({farm, season, item.Text, int(p) + 1, {}, {}, {}, {}, false});
                else if (blocks.empty())
                    continue;
                else if (band == QLatin1String("grpOp") && name == QLatin1String("lblop"))
                    blocks.back().Sections << item.Text;
                else if (band == QLatin1String("info") && name == QLatin1String("lbltotcost"))
                    blocks.back().Costs << item.Text;
                else if (band == QLatin1String("grpPdkFooter"))
                    blocks.back().Footer[name] = item.Text;
                else if (band == QLatin1String("grpPdkFooterNotes") && name == QLatin1String("lblNotesHead"))
                    blocks.back().NotesShown = true;
            }
        return blocks;
    }
    static const TBlock *Find(const std::vector<TBlock> &Blocks, const QString &Season, const QString &Pdk)
    {
        for (const TBlock &b : Blocks)
            if (b.Season == Season && b.Pdk == Pdk)
                return &b;
        return nullptr;
    }
    static double Sum(const QStringList &Figures)
    {
        double sum = 0;
        for (const QString &f : Figures)
            sum += f.trimmed().isEmpty() ? 0 : SysUtils::StrToFloat(f.trimmed());
        return sum;
    }
    static QString F2(double V) { return SysUtils::Format(QStringLiteral("%.2f"), {V}); }
    QStringList Notes() const
    {
        QStringList texts;
        for (const auto &m : Shell.Messages)
            texts << m.Text;
        return texts;
    }

    std::shared_ptr<TPagesRecorder> Recorder = std::make_shared<TPagesRecorder>();
    QMap<QString, QStringList> Before;
};

} // namespace

TEST(AnnualSummaryRules, BudgetDatesRainAndOtherCostsCaption)
{
    using namespace AnnualSummary;
    const std::tuple<int, int, QString> dates[] = {{1, 7, QStringLiteral("Jul Week 1")},
                                                   {8, 7, QStringLiteral("Jul Week 2")},
                                                   {28, 2, QStringLiteral("Feb Week 4")},
                                                   {29, 2, QStringLiteral("Feb Week 5")},
                                                   {31, 12, QStringLiteral("Dec Week 5")}};
    for (const auto &[day, month, text] : dates) {
        EXPECT_EQ(BudgetDateText(SysUtils::EncodeDate(2024, month, day), false), text);
        EXPECT_EQ(BudgetDateText(SysUtils::EncodeDate(2024, month, day), true), text.left(3));
    }
    EXPECT_EQ(OtherCostsCaption(QString(), QString()), QStringLiteral("Other Costs and Income:"));
    EXPECT_EQ(OtherCostsCaption(QStringLiteral("Levies"), QString()), QStringLiteral("Levies / Other Income:"));
    EXPECT_EQ(OtherCostsCaption(QString(), QStringLiteral("Rebates")), QStringLiteral("Other Costs / Rebates:"));
    EXPECT_EQ(OtherCostsCaption(QStringLiteral("Levies"), QStringLiteral("Rebates")), QStringLiteral("Levies / Rebates:"));
    EXPECT_EQ(OtherCostsCaption(QStringLiteral("Levies"), QStringLiteral("Levies")), QStringLiteral("Levies:"));
}

// Two seasons of three paddocks on two farms: six blocks, season by season, a farm header whenever the farm or the
// season changes; the report's own costs and the statistics meet in the footer; the column headings are copied
// into the page header from page 2 on.
TEST_F(AnnualPdkSummaryTest, BlocksSeasonBySeasonAndTheFooterAgainstTheStatistics)
{
    Run();
    ASSERT_EQ(Recorder->Calls, 1);
    const std::vector<TBlock> blocks = Blocks();
    QStringList order;
    for (const TBlock &b : blocks)
        order << b.Season + QLatin1Char(' ') + b.Farm + QLatin1Char(' ') + b.Pdk;
    EXPECT_EQ(order, QStringList({QStringLiteral("2023 North Top"), QStringLiteral("2023 North Creek"),
                                  QStringLiteral("2023 South Vines"), QStringLiteral("2024 North Top"),
                                  QStringLiteral("2024 North Creek"), QStringLiteral("2024 South Vines")}));
    // Farm headers: one per farm and season.
    int farmHeaders = 0;
    for (const TQRPage &p : Recorder->Pages)
        for (const TQRPageItem &item : p.Items)
            if (item.Band() == QLatin1String("grpFarm") && item.Printable() == QLatin1String("lblfarm"))
                ++farmHeaders;
    EXPECT_EQ(farmHeaders, 4);

    // Top in the new season: C is the sum of its rows; T = C + other costs 50 + insurance 90 + carried 20; the
    // statistics total 2300 and income 5000 with 300 other income counted once on each side.
    const TBlock *top = Find(blocks, SeasonNew, QStringLiteral("Top"));
    ASSERT_TRUE(top);
    EXPECT_TRUE(top->Sections.contains(PadOperations::GetOperationName(opChemicals)));
    const double c = Sum(top->Costs);
    EXPECT_GT(c, 0);
    EXPECT_EQ(top->Footer.value(QStringLiteral("lblfootpdktotcost")), F2(c));
    const double t = c + 50 + 90 + 20;
    EXPECT_EQ(top->Footer.value(QStringLiteral("lblfootpdktotcosts2")), F2(t));
    EXPECT_EQ(top->Footer.value(QStringLiteral("lblOtherCosts")), QStringLiteral("50.00"));
    EXPECT_EQ(top->Footer.value(QStringLiteral("lblInsCst")), QStringLiteral("90.00"));
    EXPECT_EQ(top->Footer.value(QStringLiteral("lblDiscCost")), F2(t - 2300));
    const double income = SysUtils::StrToFloat(top->Footer.value(QStringLiteral("lblfootpdktotinc")));
    EXPECT_EQ(top->Footer.value(QStringLiteral("lblfootpdktotinc2")), F2(income + 300));
    EXPECT_EQ(top->Footer.value(QStringLiteral("lblDiscInc")), F2(income + 300 - (5000 + 300)));
    EXPECT_EQ(top->Footer.value(QStringLiteral("lblArableCost")), F2(t / 90));
    EXPECT_EQ(top->Footer.value(QStringLiteral("lblTotalNet")), F2((income + 300 - t) / 100));
    EXPECT_TRUE(top->Footer.contains(QStringLiteral("lblDiscrepancies")));

    // Page 1 has the headings under the title, later pages in the page header.
    ASSERT_GE(Recorder->Pages.size(), 2u);
    auto headings = [&](size_t page, const QString &band) {
        int n = 0;
        for (const TQRPageItem &item : Recorder->Pages[page].Items)
            if (item.Band() == band && item.Text == QLatin1String("Total Costs"))
                ++n;
        return n;
    };
    EXPECT_EQ(headings(0, QStringLiteral("ColHead")), 1);
    EXPECT_EQ(headings(0, QStringLiteral("PageHeaderBand")), 0);
    EXPECT_EQ(headings(1, QStringLiteral("ColHead")), 0);
    EXPECT_EQ(headings(1, QStringLiteral("PageHeaderBand")), 1);
}

// A season without statistics: the paddock's own areas with no money, so the cost discrepancy is the report's
// total cost; a paddock unknown to the client prints "$0.00" for the statistics' figures. With only some operations
// selected the discrepancies never show.
TEST_F(AnnualPdkSummaryTest, MissingStatisticsAndPartialSelection)
{
    Exec(QStringLiteral("DELETE FROM fpystats WHERE PdkID = %1 AND [Year] = '%2'").arg(PdkCreek).arg(SeasonNew));
    Before[QStringLiteral("fpystats")] = QueryRows(QStringLiteral("SELECT * FROM fpystats"));
    Select({PdkCreek, 999}, {SeasonNew}, AllOperations());
    Run();
    std::vector<TBlock> blocks = Blocks();
    const TBlock *creek = Find(blocks, SeasonNew, QStringLiteral("Creek"));
    ASSERT_TRUE(creek);
    const double c = Sum(creek->Costs);
    EXPECT_GT(c, 0.1);
    EXPECT_EQ(creek->Footer.value(QStringLiteral("lblDiscCost")), F2(c));
    EXPECT_EQ(creek->Footer.value(QStringLiteral("lblOtherCosts")), QStringLiteral("0.00"));
    EXPECT_EQ(creek->Footer.value(QStringLiteral("lblArableCost")), F2(c / 50));
    EXPECT_TRUE(creek->Footer.contains(QStringLiteral("lblDiscrepancies")));
    const TBlock *gone = Find(blocks, SeasonNew, QStringLiteral("Gone"));
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->Footer.value(QStringLiteral("lblOtherCosts")), QStringLiteral("$0.00"));
    EXPECT_EQ(gone->Footer.value(QStringLiteral("lblArableCost")), QStringLiteral("0.00"));

    Select({PdkCreek}, {SeasonNew}, {PadOperations::GetOperationName(opChemicals)}, false);
    Run();
    blocks = Blocks();
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_NE(blocks[0].Footer.value(QStringLiteral("lblDiscCost")), QStringLiteral("0.00"));
    EXPECT_FALSE(blocks[0].Footer.contains(QStringLiteral("lblDiscrepancies")));
}

// Without money the total column is headed "Total Units" and shows cost over unit cost, "0.00" where the unit
// cost is blank; the paddock footer keeps only its name. Summary only prints no detail rows.
TEST_F(AnnualPdkSummaryTest, UnitsWithoutFinancialsAndSummaryOnly)
{
    Select({PdkTop}, {SeasonNew}, AllOperations());
    Run(false);
    std::vector<TBlock> blocks = Blocks();
    ASSERT_EQ(blocks.size(), 1u);
    const QStringList expected = QueryRows(QStringLiteral(
        "SELECT IIf(Nz(Cost, 0) = 0, 0, TotCst / Cost) FROM (%1) AS S")
                                               .arg(BuildSectionSQL(
                                                   *[] {
                                                       TARDIList l;
                                                       BuildARDIList(l, true, {PadOperations::GetOperationName(opFertiliser)}, 0);
                                                       return std::move(l.front());
                                                   }(),
                                                   ClientID, SeasonNew, PdkTop, 0)));
    ASSERT_FALSE(expected.isEmpty());
    for (const QString &u : expected)
        EXPECT_TRUE(blocks[0].Costs.contains(F2(u.toDouble()))) << u.toStdString();
    bool totalUnits = false, money = false;
    for (const TQRPageItem &item : Recorder->Pages[0].Items) {
        totalUnits |= item.Text == QLatin1String("Total Units");
        money |= item.Text == QLatin1String("Total Income") || item.Printable() == QLatin1String("lblDiscCost");
    }
    EXPECT_TRUE(totalUnits);
    EXPECT_FALSE(money);
    EXPECT_EQ(blocks[0].Footer.value(QStringLiteral("lblfootpdk")), QStringLiteral("Top"));
    EXPECT_FALSE(blocks[0].Footer.contains(QStringLiteral("lblfootpdktotcosts2")));

    Run(true, true);
    blocks = Blocks();
    ASSERT_EQ(blocks.size(), 1u);
    for (const TQRPage &p : Recorder->Pages)
        for (const TQRPageItem &item : p.Items)
            EXPECT_NE(item.Band(), QStringLiteral("info")) << item.Text.toStdString();
    EXPECT_FALSE(blocks[0].Footer.value(QStringLiteral("lblfootpdktotcost")).isEmpty());
}

// Page breaks put every block on a page of its own and leave no empty page; the season notes print under their
// paddock.
TEST_F(AnnualPdkSummaryTest, PageBreaksAndSeasonNotes)
{
    Exec(QStringLiteral("UPDATE fpystats SET Notes = 'Dry finish' WHERE PdkID = %1 AND [Year] = '%2'").arg(PdkTop).arg(SeasonNew));
    Before[QStringLiteral("fpystats")] = QueryRows(QStringLiteral("SELECT * FROM fpystats"));
    Select({PdkTop, PdkCreek, PdkVines}, {SeasonNew}, AllOperations());
    Run(true, false, true, false, true, false, true);
    const std::vector<TBlock> blocks = Blocks();
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_LT(blocks[0].Page, blocks[1].Page);
    EXPECT_LT(blocks[1].Page, blocks[2].Page);
    EXPECT_EQ(int(Recorder->Pages.size()), blocks[2].Page);
    EXPECT_TRUE(blocks[0].NotesShown);
    EXPECT_FALSE(blocks[1].NotesShown);
    bool dry = false;
    for (const TQRPage &p : Recorder->Pages)
        for (const TQRPageItem &item : p.Items)
            dry |= item.Band() == QLatin1String("grpPdkFooterNotes") && item.Text == QLatin1String("Dry finish");
    EXPECT_TRUE(dry);
}

// Allocated overheads: the uncoded Office's machinery shared by Top's arable area over the client's, never the coded
// Workshop's; the share is not a discrepancy.
TEST_F(AnnualPdkSummaryTest, OverheadsSharedByArableArea)
{
    Select({PdkTop}, {SeasonNew}, AllOperations());
    const double before = [&] {
        Run();
        return SysUtils::StrToFloat(Blocks().at(0).Footer.value(QStringLiteral("lblDiscCost")));
    }();
    Run(true, false, false, false, true, true);
    const std::vector<TBlock> blocks = Blocks();
    ASSERT_EQ(blocks.size(), 1u);
    const double clientArable = QueryRows(QStringLiteral(
        "SELECT Sum(AArea) FROM PdkStats WHERE FarmID <> -20 AND IsCurrent <> 0 AND ClientID = 1")).value(0).toDouble();
    const double share = std::round(1000 * 90 / clientArable * 10000) / 10000;
    EXPECT_TRUE(blocks[0].Costs.contains(F2(share))) << blocks[0].Costs.join(u',').toStdString();
    EXPECT_FALSE(blocks[0].Costs.contains(QStringLiteral("500.00")));
    EXPECT_EQ(SysUtils::StrToFloat(blocks[0].Footer.value(QStringLiteral("lblDiscCost"))), before);
}

// The hidden discrepancy mode: no preview; the file in the user's folder, four lines per paddock, CR LF; the note
// and the log viewer; "No Discrepancies found." when all agree.
TEST_F(AnnualPdkSummaryTest, DiscrepancyModeWritesTheFile)
{
    QStringList shown;
    Registry::Entry<LogViewer::TLogViewer>().Show = [&](const QString &File, const QString &, int, int, bool, int) {
        shown << File;
        return true;
    };
    const QString file = AnnualPdkSummary::DiscrepancyFile();
    QFile::remove(file);
    Select({PdkTop, PdkVines}, {SeasonNew}, AllOperations());
    Run(true, false, false, true);
    EXPECT_EQ(Recorder->Calls, 0);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    const QList<QByteArray> lines = text.split('\n');
    EXPECT_TRUE(text.contains("\r\n"));
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0].trimmed(), QByteArray("Farm : North"));
    EXPECT_EQ(lines[1].trimmed(), QByteArray("Pdk  : Top (PdkID : 10)"));
    EXPECT_EQ(lines[2].trimmed(), QByteArray("Year : 2024"));
    EXPECT_TRUE(lines[3].startsWith("Discrepancy (Expense/Income) : "));
    ASSERT_FALSE(Notes().isEmpty());
    EXPECT_TRUE(Notes().last().contains(QStringLiteral(" Discrepancies found.\n\nDiscrepancies written to... ")));
    EXPECT_EQ(shown, QStringList({file}));

    // Vines' statistics total 0 against its own credit and debit of 0: no discrepancy, and the file goes.
    Select({PdkVines}, {SeasonNew}, {PadOperations::GetOperationName(opHay)});
    Run(true, false, false, true);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(Notes().last(), QStringLiteral("No Discrepancies found."));
}

// Nothing selected: the note and no preview.
TEST_F(AnnualPdkSummaryTest, NothingSelectedGivesTheNote)
{
    Select({PdkTop}, {SeasonNew}, {});
    Run();
    EXPECT_EQ(Recorder->Calls, 0);
    ASSERT_FALSE(Notes().isEmpty());
    EXPECT_EQ(Notes().last(), QStringLiteral("There were no records found using your Report Options.\n\nPlease adjust "
                                             "your Report Options and try again."));
}

// A weekly budget: its caption, the month and week of the month as dates, no carried costs, the budget's statistics.
TEST_F(AnnualPdkSummaryTest, ABudgetListsItsOwnRecords)
{
    Select({PdkTop}, {SeasonNew}, AllOperations());
    ShowAnnualPaddockSummaryReport(BudgetID, true, false, false, false, true, false, false, false);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Paddock Budget Summary Report - Budget 2024"));
    const std::vector<TBlock> blocks = Blocks();
    ASSERT_EQ(blocks.size(), 1u);
    QStringList dates;
    for (const TQRPage &p : Recorder->Pages)
        for (const TQRPageItem &item : p.Items) {
            if (item.Band() == QLatin1String("info") && item.Printable() == QLatin1String("lbldate"))
                dates << item.Text;
            EXPECT_NE(item.Text, QStringLiteral("Carried Costs from Prior Seasons:"));
        }
    ASSERT_FALSE(dates.isEmpty());
    for (const QString &d : dates)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z][a-z]{2} Week [1-5]$")).match(d).hasMatch()) << d.toStdString();
    const double c = Sum(blocks[0].Costs);
    EXPECT_GT(c, 0);
    EXPECT_EQ(blocks[0].Footer.value(QStringLiteral("lblDiscCost")), F2(c - 700));
}

// The third overhead section query fails: reported under its routine, the report goes on; afterwards the work
// table is empty (checked on tear-down). The same when the preview itself fails.
TEST_F(AnnualPdkSummaryTest, AFailureHalfWayLeavesNoWorkRows)
{
    Select({PdkTop}, {SeasonNew}, AllOperations());
    OverheadAllocation::SetSectionQueryHook([](int Number) {
        if (Number == 3)
            throw Exception(QStringLiteral("injected"));
    });
    const auto unhook = qScopeGuard([] { OverheadAllocation::SetSectionQueryHook(nullptr); });
    Run(true, false, false, false, true, true);
    EXPECT_EQ(Recorder->Calls, 1);
    ASSERT_FALSE(Shell.Traps.isEmpty());
    EXPECT_EQ(Shell.Traps.last().Routine, OverheadAllocation::PopulateRoutine);
    EXPECT_FALSE(Blocks().empty());

    struct TFailing : TQRPreviewHandler {
        void Preview(TQRBaseReport &Report) override
        {
            Report.Prepare();
            Rows = QueryRows(QStringLiteral("SELECT * FROM AnnualReportWork"), true).size();
            throw Exception(QStringLiteral("printer gone"));
        }
        int Rows = 0;
    };
    OverheadAllocation::SetSectionQueryHook(nullptr);
    auto failing = std::make_shared<TFailing>();
    QRPreview::RegisterPreviewHandler(failing);
    EXPECT_THROW(Run(true, false, false, false, true, true), Exception);
    EXPECT_GT(failing->Rows, 0);
}

// From a small driver with the program's services connected: the annual summary and the operations and financial
// summary exported to PDF; the footers' T, DC and DI of Top and the operations report's $/ha read back from the
// page they are on, against the printed pages.
TEST_F(AnnualPdkSummaryTest, ThroughTheProgramIntoPdf)
{
    StartupServices::Connect();
    QRPreview::RegisterPreviewHandler(Recorder);
    QTemporaryDir dir;
    Recorder->PdfFile = dir.filePath(QStringLiteral("annual.pdf"));
    Select({PdkTop}, {SeasonNew}, AllOperations());
    Run();
    const std::vector<TBlock> blocks = Blocks();
    ASSERT_EQ(blocks.size(), 1u);
    const std::vector<QStringList> pages = ReportTest::PdfPageTexts(Recorder->PdfFile);
    ASSERT_EQ(pages.size(), Recorder->Pages.size());
    // The headings print whole.
    EXPECT_TRUE(pages.at(0).join(u'\n').contains(QLatin1String("Rate or Yield"))) << pages.at(0).join(u'\n').toStdString();
    // The footer's page: the one whose prepared items hold the paddock footer.
    size_t footerPage = 0;
    for (size_t p = 0; p < Recorder->Pages.size(); ++p)
        for (const TQRPageItem &item : Recorder->Pages[p].Items)
            if (item.Band() == QLatin1String("grpPdkFooter"))
                footerPage = p;
    const QString text = pages[footerPage].join(u'\n');
    const double t = Sum(blocks[0].Costs) + 50 + 90 + 20;
    for (const QString &figure : {F2(t), F2(t - 2300), blocks[0].Footer.value(QStringLiteral("lblDiscInc"))})
        EXPECT_TRUE(text.contains(figure)) << figure.toStdString();
    EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(Recorder->PdfFile, 1, 72),
                                           QStringLiteral("annual-summary.png"), 0.01));
    Recorder->PdfFile = dir.filePath(QStringLiteral("annual-units.pdf"));
    Run(false);
    EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(Recorder->PdfFile, 1, 72),
                                           QStringLiteral("annual-summary-units.png"), 0.01));

    Recorder->PdfFile = dir.filePath(QStringLiteral("ops.pdf"));
    ShowOpsAndFinancialSummaryReport(0, true, false, SysUtils::EncodeDate(2024, 1, 1), SysUtils::EncodeDate(2024, 12, 31));
    QString ha;
    for (const TQRPageItem &item : Recorder->Pages.at(0).Items)
        if (item.Band() == QLatin1String("grpPdkFooter") && item.Printable() == QLatin1String("lblPdkHa"))
            ha = item.Text;
    ASSERT_FALSE(ha.isEmpty());
    QString total;
    for (const TQRPageItem &item : Recorder->Pages.at(0).Items)
        if (item.Band() == QLatin1String("grpPdkFooter") && item.Printable() == QLatin1String("lblPdkTotal"))
            total = item.Text;
    EXPECT_EQ(ha, F2(total.toDouble() / 90));
    EXPECT_TRUE(ReportTest::PdfPageTexts(Recorder->PdfFile).at(0).join(u'\n').contains(ha));
    EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(Recorder->PdfFile, 1, 72),
                                           QStringLiteral("operations-financial.png"), 0.01));
}

// Discrepancy mode disables the active window's controls while it prepares and enables them afterwards, also when
// the preparation fails half-way.
TEST_F(AnnualPdkSummaryTest, DiscrepancyModeDisablesTheActiveFormWhilePreparing)
{
    Registry::Entry<LogViewer::TLogViewer>().Show = [](const QString &, const QString &, int, int, bool, int) { return true; };
    QWidget window;
    auto *button = new QPushButton(QStringLiteral("Generate"), &window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QList<bool> enabledWhilePreparing;
    OverheadAllocation::SetSectionQueryHook([&](int Number) {
        enabledWhilePreparing << button->isEnabled();
        if (Number == 2)
            throw Exception(QStringLiteral("injected"));
    });
    const auto unhook = qScopeGuard([] { OverheadAllocation::SetSectionQueryHook(nullptr); });
    Select({PdkTop}, {SeasonNew}, AllOperations());
    Run(true, false, false, true, true, true);
    EXPECT_FALSE(enabledWhilePreparing.isEmpty());
    EXPECT_FALSE(enabledWhilePreparing.contains(true));
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(Recorder->Calls, 0);
    QFile::remove(AnnualPdkSummary::DiscrepancyFile());
}

// With the Marrick client flag forced on the paddock header carries the season's grades instead of the areas.
TEST_F(AnnualPdkSummaryTest, MarrickGradesInThePaddockHeader)
{
    Exec(QStringLiteral("UPDATE CropStats SET ForecastGrade = 'APW1' WHERE PdkID = %1 AND [Year] = '%2'").arg(PdkTop).arg(SeasonNew));
    Exec(QStringLiteral("UPDATE HarvRecs SET Class = 'H2' WHERE PdkID = %1 AND [Year] = '%2'").arg(PdkTop).arg(SeasonNew));
    for (const char *t : {"CropStats", "HarvRecs"})
        Before[QLatin1String(t)] = QueryRows(QStringLiteral("SELECT * FROM ") + QLatin1String(t));
    Version::SetCompanyFlag("marrick", true);
    const auto off = qScopeGuard([] { Version::CompanyFlags() = {}; });
    Select({PdkTop}, {SeasonNew}, {PadOperations::GetOperationName(opSowing)});
    Run();
    QStringList header;
    for (const TQRPageItem &item : Recorder->Pages.at(0).Items)
        if (item.Band() == QLatin1String("grpPdk"))
            header << item.Printable() + u'=' + item.Text;
    EXPECT_TRUE(header.contains(QStringLiteral("lblArable=Forecast Grade:APW1"))) << header.join(u',').toStdString();
    EXPECT_TRUE(header.contains(QStringLiteral("lblRain1=Actual Grade:H2"))) << header.join(u',').toStdString();
    for (const QString &h : header)
        EXPECT_FALSE(h.startsWith(QLatin1String("dbtArable="))) << h.toStdString();
}

// The rain figures show in metric units with the crop cycle starting by May, not otherwise; shaded rows change
// colour with the job.
TEST_F(AnnualPdkSummaryTest, RainLabelsAndBandingByJob)
{
    Select({PdkTop}, {SeasonNew}, {PadOperations::GetOperationName(opChemicals)});
    auto rainShown = [&] {
        for (const TQRPageItem &item : Recorder->Pages.at(0).Items)
            if (item.Printable() == QLatin1String("lblRain1"))
                return true;
        return false;
    };
    const bool metric = Units::UseMetricUnits;
    const auto restore = qScopeGuard([metric] { Units::UseMetricUnits = metric; });
    Units::UseMetricUnits = true;
    Run();
    EXPECT_TRUE(rainShown());
    ConfigFiler::SetConfigInteger(3, QStringLiteral("CropCycleMonth"), 7);
    Run();
    EXPECT_FALSE(rainShown());
    ConfigFiler::SetConfigInteger(3, QStringLiteral("CropCycleMonth"), 5);
    Units::UseMetricUnits = false;
    Run();
    EXPECT_FALSE(rainShown());

    // Shaded: the detail rows' fills follow the jobs (three rows of three jobs: green, white, green).
    ShowAnnualPaddockSummaryReport(0, true, false, false, false, true, true, false, false);
    QStringList fills;
    for (const TQRPage &p : Recorder->Pages)
        for (const TQRPageItem &item : p.Items)
            if (item.Kind == ikRect && item.Band() == QLatin1String("info"))
                fills << item.Fill().name();
    const QString green = QColor(0xC0, 0xDC, 0xC0).name(), white = QColor(Qt::white).name();
    EXPECT_EQ(fills, QStringList({green, white, green}));
}

// With band and configuration percentages switched on, a chemical row whose spray is not at 100 % shows both.
TEST_F(AnnualPdkSummaryTest, BandAndConfigurationPercentages)
{
    Exec(QStringLiteral("UPDATE ChemRecs SET SprayID = 77 WHERE JobNo = %1").arg(JobSprayBarley));
    Exec(QStringLiteral("INSERT INTO ChemRecsSpray (ClientID, SprayID, BandPc, ConfigPc) VALUES (1, 77, 50, 100)"));
    Before[QStringLiteral("ChemRecs")] = QueryRows(QStringLiteral("SELECT * FROM ChemRecs"));
    ProgramOptions::Flags().ChemicalsBAndC = true;
    const auto off = qScopeGuard([] { ProgramOptions::Flags().ChemicalsBAndC = false; });
    Select({PdkTop}, {SeasonNew}, {PadOperations::GetOperationName(opChemicals)});
    Run();
    QStringList shown;
    for (const TQRPage &p : Recorder->Pages)
        for (const TQRPageItem &item : p.Items)
            if (item.Band() == QLatin1String("info") &&
                (item.Printable() == QLatin1String("lblBand") || item.Printable() == QLatin1String("lblconfig")))
                shown << item.Text;
    EXPECT_EQ(shown, QStringList({QStringLiteral("B%: 50"), QStringLiteral("C%: 100")}));
}
