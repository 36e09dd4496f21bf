// The operations and financial summary on the cropping client for the new season: the paddock blocks with their
// section, operation and paddock totals and dollars per area against the record tables' own sums, the overheads
// farm's own records with allocation on, the overhead share, the farm summary with its area text, a zero area,
// dollars per vine, projects as areas, and the note when nothing is found. No report writes client data.

#include "platform/report/QRExport.h"
#include "platform/report/QRPreview.h"
#include "tests/vek/cropreports/forms/SelectPaddocks.h"
#include "tests/vek/support/CroppingClientTest.h"
#include "tests/vek/support/QueryRows.h"
#include "vek/StartupServices.h"
#include "vek/clients/MultiClient.h"
#include "vek/cropreports/forms/OpsFinancialSummary.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PadOperations.h"
#include "vek/reports/ReportSelections.h"

#include <cmath>

using namespace CroppingFixture;
using PadOperations::GetOperationName;

namespace {

// Takes the place of a preview window: once registered, it receives the report, prepares it and
// keeps the printed texts in print order, so the tests can look a figure up by its band and
// control name instead of by page position.
class TPages : public TQRPreviewHandler {
public:
    // Title and Items are replaced on each call, so they describe the latest report, while Calls
    // goes on counting. A test that runs two reports must finish its checks on the first before it
    // starts the second.
    void Preview(TQRBaseReport &Report) override
    {
        ++Calls;
        // The pages are read from PreparedPages further down, so the report has to be prepared
        // first.
        Report.Prepare();
        Title = Report.ReportTitle();
        Items.clear();
        for (const TQRPage &p : Report.PreparedPages().Pages)
            for (const TQRPageItem &i : p.Items)
                if (i.Kind == ikText)
                    Items.push_back({i.Band(), i.Printable(), i.Text});
        // With VEK_SHOT_DIR set, the last report of each test is kept there as a PDF to look at.
        if (const QString shots = qEnvironmentVariable("VEK_SHOT_DIR"); !shots.isEmpty())
            QRExport::ExportPDF(Report.PreparedPages(),
                                shots + QLatin1Char('/') +
                                    QLatin1String(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                                    QStringLiteral(".pdf"),
                                {Title, {}, {}, {}});
    }
    // Band and Name together are not unique: the same pair comes back for each print of the band.
    // Texts and Sections depend on the items staying in print order to tell which block a print
    // belongs to.
    struct TItem {
        QString Band, Name, Text;
    };
    int Calls = 0;
    QString Title;
    std::vector<TItem> Items;
};

// These tables are copied in SetUp and compared in TearDown. A test that writes to one of them
// itself must refresh its entry in Before.
const QStringList ReadTables = {QStringLiteral("PdkStats"), QStringLiteral("FertRecs"), QStringLiteral("ProjectPdks"), QStringLiteral("MachRecs"),
                                QStringLiteral("CropRecs"), QStringLiteral("ChemRecs"), QStringLiteral("Projects")};

// Works on the client's data plus several process-wide settings (preview handler, selected areas
// and items, business unit grouping, viticulture-only flag), which TearDown puts back.
class OpsFinancialTest : public TCroppingClientTest {
protected:
    void SetUp() override
    {
        TCroppingClientTest::SetUp();
        AddReportData();
        // Gives the vine paddock the divisor for its dollars per vine. It runs before the snapshot
        // below, so TearDown does not take it for a change made by a report.
        Exec(QStringLiteral("UPDATE PdkStats SET TotalPlants = 3000 WHERE PdkID = %1").arg(PdkVines));
        QRPreview::RegisterPreviewHandler(Recorder);
        // The snapshot comes last among the data steps; rows added by the fixture after this point
        // would count as report writes.
        for (const QString &t : ReadTables)
            Before[t] = QueryRows(QStringLiteral("SELECT * FROM ") + t);
    }
    void TearDown() override
    {
        for (const QString &t : ReadTables)
            EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM ") + t), Before.value(t)) << t.toStdString();
        // The work table has to be empty again by the end of the test, whatever reports ran in it.
        EXPECT_TRUE(QueryRows(QStringLiteral("SELECT * FROM AnnualReportWork"), true).isEmpty());
        // The handler and the settings below are global and outlive the fixture, so anything left
        // set here would alter the reports of the next test in the same process.
        QRPreview::RegisterPreviewHandler(nullptr);
        ReportSelections::SelectedAreas().Clear();
        ReportSelections::SelectedItems().Clear();
        ReportSelections::GroupByBusinessUnit = false;
        Global::SetVitOnly(false);
        TCroppingClientTest::TearDown();
    }
    // The item list is cleared before the new names go in; otherwise a second Select in the same
    // test would add to the first one's operations.
    static void Select(std::initializer_list<int> Pdks, const QStringList &Items)
    {
        using namespace ReportSelections;
        SelectPaddocks(Pdks);
        SelectedItems().Clear();
        SelectedItems().AddStrings(Items);
    }
    // The defaults give the paddock report without allocation. ByPaddock false gives the farm
    // summary, whose blocks are headed by the farm caption.
    void Run(bool ByPaddock = true, bool Allocate = false)
    {
        ShowOpsAndFinancialSummaryReport(0, ByPaddock, Allocate, From, To);
    }
    // Band texts "printable=text" of each print of a band, keyed by the block (paddock or farm caption) they follow.
    QStringList Texts(const QString &Block, const QString &Band, const QString &Name) const
    {
        QStringList out;
        QString block;
        // The caption printed last names the current block, and later texts are collected while
        // that caption ends with Block. Matching the end lets "Trial" find "Project : Trial", but
        // it also means a block name must not be the ending of another caption in the same report.
        for (const auto &i : Recorder->Items) {
            if ((i.Band == QLatin1String("grpPdk") && i.Name == QLatin1String("lblpdk")) ||
                (i.Band == QLatin1String("grpFarm") && i.Name == QLatin1String("lblfarm")))
                block = i.Text;
            else if (block.endsWith(Block) && i.Band == Band && i.Name == Name)
                out << i.Text;
        }
        return out;
    }
    // A section footer's figures: "caption|$/ha|total".
    QStringList Sections(const QString &Block) const
    {
        // One line is built from three printed texts. Caption and rate are held until the total
        // arrives, and the total completes the line, so the result depends on the footer printing
        // them in that order. Office's machinery, for example, becomes "Other Machinery
        // Operations|0.00|-1000.00".
        QStringList out;
        QString block, caption, ha;
        for (const auto &i : Recorder->Items) {
            if (i.Band == QLatin1String("grpPdk") && i.Name == QLatin1String("lblpdk"))
                block = i.Text;
            else if (!block.endsWith(Block) || i.Band != QLatin1String("SubItemFooter"))
                continue;
            else if (i.Name == QLatin1String("lblSection"))
                caption = i.Text.trimmed();
            else if (i.Name == QLatin1String("lblSectionHa"))
                ha = i.Text;
            else if (i.Name == QLatin1String("lblSectionTotal"))
                out << caption + u'|' + ha + u'|' + i.Text;
        }
        return out;
    }
    // Reads the first row's value. A sum over no records comes back without a number and turns
    // into 0, so a test that expects a real cost should not rely on this alone.
    static double Sum(const QString &SQL)
    {
        return QueryRows(SQL).value(0).toDouble();
    }
    // Printed figures are compared as text, so expected values must be brought to two decimals in
    // the same form.
    static QString F2(double V) { return SysUtils::Format(QStringLiteral("%.2f"), {V}); }
    QStringList Notes() const
    {
        QStringList texts;
        for (const auto &m : Shell.Messages)
            texts << m.Text;
        return texts;
    }

    // Both ends count: the test queries use >= From and <= To, covering the whole of 2024.
    TDateTime From = SysUtils::EncodeDate(2024, 1, 1), To = SysUtils::EncodeDate(2024, 12, 31);
    // The registration and the fixture share this object, which is how a test can read the items
    // after the report has run.
    std::shared_ptr<TPages> Recorder = std::make_shared<TPages>();
    QMap<QString, QStringList> Before;
};

} // namespace

// By paddock: Top's fertiliser section and its machinery, the paddock total as the sum of its sections; the
// overheads farm's Office shows its own machinery and no $/ha; with allocation its share goes to Top only.
TEST_F(OpsFinancialTest, PaddockBlocksAndTheOverheadsFarm)
{
    Select({PdkTop, PdkOffice}, {GetOperationName(1145), GetOperationName(1152)});
    Run();
    // Stops the test when no report arrived, since the checks that follow read its items.
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Operations and Financial Report : %1 to %2")
                                   .arg(SysUtils::DateToStr(From), SysUtils::DateToStr(To)));
    // Expected cost straight from the records, leaving out those with a PABRID other than zero; Nz
    // lets a null count as zero.
    const double fert = Sum(QStringLiteral("SELECT Sum(TotCst) FROM FertRecs WHERE PdkID = %1 AND Nz(PABRID, 0) = 0 AND "
                                           "TheDate >= %2 AND TheDate <= %3")
                                .arg(PdkTop)
                                .arg(dbUtil::DateToSQL(From), dbUtil::DateToSQL(To)));
    const QStringList top = Sections(QStringLiteral("Top"));
    ASSERT_FALSE(top.isEmpty());
    // Costs print as negatives, and 90 is Top's area. A fertiliser cost of 900 would be expected
    // as "Fertilisers|-10.00|-900.00".
    EXPECT_EQ(top.first(), QStringLiteral("Fertilisers|%1|%2").arg(F2(-fert / 90), F2(-fert)));
    // Adds the third field of the section lines, the totals as printed, so the footer must agree
    // with what stands above it on the page.
    double sum = 0;
    for (const QString &s : top)
        sum += s.section(u'|', 2, 2).toDouble();
    const QStringList topTotal = Texts(QStringLiteral("Top"), QStringLiteral("grpPdkFooter"), QStringLiteral("lblPdkTotal"));
    ASSERT_EQ(topTotal.size(), 1);
    EXPECT_EQ(topTotal.first(), F2(sum));
    EXPECT_EQ(Texts(QStringLiteral("Top"), QStringLiteral("grpPdkFooter"), QStringLiteral("lblPdkHa")),
              QStringList({F2(sum / 90)}));
    // Machinery: the operation heading, its sections indented and the operation footer.
    EXPECT_EQ(Texts(QStringLiteral("Top"), QStringLiteral("grpOp"), QStringLiteral("lblop")),
              QStringList({GetOperationName(1152)}));
    EXPECT_EQ(Texts(QStringLiteral("Top"), QStringLiteral("OpFooter"), QStringLiteral("lblOpFoot")),
              QStringList({GetOperationName(1152)}));

    EXPECT_EQ(Sections(QStringLiteral("Office")), QStringList({QStringLiteral("Other Machinery Operations|0.00|-1000.00")}));
    // The paddock footer prints no rate at all for Office, which gives an empty list here, whereas
    // its section line does print 0.00.
    EXPECT_TRUE(Texts(QStringLiteral("Office"), QStringLiteral("grpPdkFooter"), QStringLiteral("lblPdkHa")).isEmpty());
    EXPECT_EQ(Texts(QStringLiteral("Office"), QStringLiteral("grpPdkFooter"), QStringLiteral("lblPdkTotal")),
              QStringList({QStringLiteral("-1000.00")}));

    // Allocation: Top takes its share by arable area; Office still shows only its own records.
    Run(true, true);
    // The area that shares the overheads leaves out farm -20 and paddocks that are not current.
    const double arable = Sum(QStringLiteral("SELECT Sum(AArea) FROM PdkStats WHERE FarmID <> -20 AND IsCurrent <> 0"));
    // Top's part of the 1000 is its 90 over the whole arable area, rounded to four decimals. With
    // 300 in all it would be 1000 * 90 / 300 = 300, printed as -300.00 and -3.33 per area.
    const double share = std::round(1000 * 90 / arable * 10000) / 10000;
    const QStringList allocated = Sections(QStringLiteral("Top"));
    ASSERT_FALSE(allocated.isEmpty());
    // The share prints as Top's last section, under the name of operation 1000, although Select
    // did not ask for that operation.
    EXPECT_EQ(allocated.last(), QStringLiteral("%1|%2|%3").arg(GetOperationName(1000), F2(-share / 90), F2(-share)));
    EXPECT_EQ(Sections(QStringLiteral("Office")), QStringList({QStringLiteral("Other Machinery Operations|0.00|-1000.00")}));
}

// The farm summary: one farm for two paddocks, its area text and the farm's arable area as divisor; a paddock of
// zero area gives $/ha 0.00; dollars per vine in a viticulture-only dataset.
TEST_F(OpsFinancialTest, FarmSummaryZeroAreaAndVines)
{
    // Both paddocks belong to the farm North, so their costs must meet in a single block.
    Select({PdkTop, PdkCreek}, {GetOperationName(1145)});
    Run(false);
    // The divisor is the arable area of all the farm's current paddocks, not just of the two
    // selected.
    const double arable = Sum(QStringLiteral("SELECT Sum(AArea) FROM PdkStats WHERE FarmID = %1 AND IsCurrent <> 0").arg(FarmNorth));
    const QStringList feet = Texts(QStringLiteral("North"), QStringLiteral("Footer"), QStringLiteral("lblFarmFoot"));
    ASSERT_EQ(feet.size(), 1);
    // The area pattern shows up to three decimals and drops trailing zeros, so 120.5 stays "120.5"
    // and 120 prints without a point.
    EXPECT_EQ(feet.first(), QStringLiteral("North (%1 Arable %2*) Total :")
                                .arg(SysUtils::FormatFloat(QStringLiteral("#########0.###"), arable), Global::GetAreaUnitShortName()));
    const double fert = Sum(QStringLiteral("SELECT Sum(TotCst) FROM FertRecs WHERE PdkID IN (%1, %2) AND Nz(PABRID, 0) = 0 "
                                           "AND TheDate >= %3 AND TheDate <= %4")
                                .arg(PdkTop)
                                .arg(PdkCreek)
                                .arg(dbUtil::DateToSQL(From), dbUtil::DateToSQL(To)));
    EXPECT_EQ(Texts(QStringLiteral("North"), QStringLiteral("Footer"), QStringLiteral("lblFarmTotal")), QStringList({F2(-fert)}));
    EXPECT_EQ(Texts(QStringLiteral("North"), QStringLiteral("Footer"), QStringLiteral("lblFarmHa")),
              QStringList({F2(-fert / arable)}));

    Exec(QStringLiteral("UPDATE PdkStats SET AArea = 0 WHERE PdkID = %1").arg(PdkTop));
    // The test itself has just changed PdkStats, so the snapshot is taken again; without this
    // TearDown would report the zeroed area as a write by the report.
    Before[QStringLiteral("PdkStats")] = QueryRows(QStringLiteral("SELECT * FROM PdkStats"));
    Select({PdkTop}, {GetOperationName(1145)});
    Run();
    const QStringList top = Sections(QStringLiteral("Top"));
    ASSERT_EQ(top.size(), 1);
    const double topFert = Sum(QStringLiteral("SELECT Sum(TotCst) FROM FertRecs WHERE PdkID = %1 AND Nz(PABRID, 0) = 0 "
                                              "AND TheDate >= %2 AND TheDate <= %3")
                                   .arg(PdkTop)
                                   .arg(dbUtil::DateToSQL(From), dbUtil::DateToSQL(To)));
    // With no area to divide by, the rate prints as 0.00 while the full cost still appears as the
    // total.
    EXPECT_EQ(top.first(), QStringLiteral("Fertilisers|0.00|%1").arg(F2(-topFert)));

    // The flag is global and is cleared in TearDown, so it also holds for the rest of this test.
    Global::SetVitOnly(true);
    Select({PdkVines}, {GetOperationName(1143)});
    Run();
    const QStringList total = Texts(QStringLiteral("Vines"), QStringLiteral("grpPdkFooter"), QStringLiteral("lblPdkTotal"));
    ASSERT_EQ(total.size(), 1);
    // Starts from the printed total and keeps its sign: a total of -600.00 over 3000 vines would
    // print as -0.20.
    EXPECT_EQ(Texts(QStringLiteral("Vines"), QStringLiteral("grpPdkFooter"), QStringLiteral("lblPdkVine")),
              QStringList({F2(total.first().toDouble() / 3000)}));
}

// Projects as areas: the listed project of the client of the farm filter becomes the block, with its own records.
TEST_F(OpsFinancialTest, ProjectsAsAreas)
{
    AddProjectData();
    Exec(QStringLiteral("INSERT INTO rptFarmFilter (UserID, ClientID, Filter) VALUES (%1, 1, 0)").arg(MultiClient::GetUserID()));
    // Adds the client's row only when the data has none, so ID 1 is not inserted twice. The name
    // is read back further down because an existing row may be called something other than Home.
    if (QueryRows(QStringLiteral("SELECT ID FROM ClientBudget WHERE ID = 1")).isEmpty())
        Exec(QStringLiteral("INSERT INTO ClientBudget (ID, ChildName) VALUES (1, 'Home')"));
    // The project rows were added after SetUp took its copies. Just these two tables are copied
    // again, so the others must still match their first state.
    for (const char *t : {"Projects", "ProjectPdks"})
        Before[QLatin1String(t)] = QueryRows(QStringLiteral("SELECT * FROM ") + QLatin1String(t));
    Select({}, {GetOperationName(1144)});
    TStringList projects;
    // The list owns the TIntegerObj objects added below and frees them when it goes out of scope.
    projects.SetOwnsObjects(true);
    projects.AddObject(QStringLiteral("Trial"), new TIntegerObj(ProjectTrial));
    // A second entry that must not become an area: two projects go in, and one selected area is
    // expected after the report.
    projects.AddObject(QStringLiteral("Elsewhere"), new TIntegerObj(ProjectTrial + 1));
    ShowOpsAndFinancialProjectsReport(0, true, true, From, To, false, false, projects);
    ASSERT_EQ(ReportSelections::SelectedAreas().Count(), 1);
    const double sowing = Sum(QStringLiteral("SELECT Sum(TotCst) FROM CropRecs WHERE JobNo = %1").arg(JobSowing));
    // The rate divides by the area recorded on the sowing job's crop records, not by a paddock's
    // arable area.
    EXPECT_EQ(Sections(QStringLiteral("Trial")),
              QStringList({QStringLiteral("%1|%2|%3")
                               .arg(GetOperationName(1144), F2(-sowing / Sum(QStringLiteral("SELECT Sum(Area) FROM CropRecs WHERE JobNo = %1").arg(JobSowing))), F2(-sowing))}));
    bool projectCaption = false;
    for (const auto &i : Recorder->Items)
        projectCaption |= i.Band == QLatin1String("grpPdk") && i.Text == QLatin1String("Project : Trial");
    EXPECT_TRUE(projectCaption);
    // Without grouping the project is its own farm; grouped by business unit the farm is the client's unit.
    const QString farmTerm = Global::FarmPaddockTerms().Farm;
    // Reads Recorder at the moment it is called, so the same lambda serves both reports. It takes
    // all texts of the farm band, so the comparisons also prove that nothing else prints there.
    auto farms = [&] {
        QStringList out;
        for (const auto &i : Recorder->Items)
            if (i.Band == QLatin1String("grpFarm"))
                out << i.Text;
        return out;
    };
    EXPECT_EQ(farms(), QStringList({farmTerm + QStringLiteral(" : Trial")}));
    // From here the area's farm comes from the client's unit instead of the project name.
    ReportSelections::GroupByBusinessUnit = true;
    const QString unit = QueryRows(QStringLiteral("SELECT ChildName FROM ClientBudget WHERE ID = 1")).value(0);
    ShowOpsAndFinancialProjectsReport(0, true, true, From, To, false, false, projects);
    // Still one area after a second run: the selection is rebuilt, not added to.
    ASSERT_EQ(ReportSelections::SelectedAreas().Count(), 1);
    EXPECT_EQ(ReportSelections::AsAreaObject(ReportSelections::SelectedAreas().Objects(0))->Farm, unit);
    EXPECT_EQ(farms(), QStringList({farmTerm + QStringLiteral(" : ") + unit}));
    EXPECT_EQ(Sections(QStringLiteral("Trial")).size(), 1);
}

// With no areas selected the report stops before any preview and tells the user through a shell
// message instead.
TEST_F(OpsFinancialTest, NothingFoundGivesTheNote)
{
    Select({}, {GetOperationName(1145)});
    Run(false);
    EXPECT_EQ(Recorder->Calls, 0);
    // The message list must hold something before its last entry is read.
    ASSERT_FALSE(Notes().isEmpty());
    EXPECT_EQ(Shell.Messages.last().Caption, QStringLiteral("Operations and Financial Summary Report"));
}
