// The machinery operations and manual task reports on the cropping client with a season 2030 of their own: each
// entry's query by paddocks and by crops (opened on the schema-made database), a budget read from its own crops,
// two dates; the job areas of the operation reports (two machines on one job counted once), the listings by crops
// within paddocks ("Unassigned to Crop", costs per cropped area), the manual listings' divisors (a farm's printed
// paddocks' arable area, the report's all of them, the crops' cropped area) and the selectors' menus. No report
// writes client data.

#include "lib/ovcont/DatePanel.h"
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/vek/shell/ReportRecorder.h"
#include "tests/vek/support/CroppingClientTest.h"
#include "tests/vek/support/QueryRows.h"
#include "vek/base/Scafold.h"
#include "vek/cropreports/MachineryReports.h"
#include "vek/cropreports/ManualTasksReports.h"
#include "vek/cropreports/forms/MachineryReportForms.h"
#include "vek/cropreports/forms/ManualTasksReportForms.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/ReportSelections.h"
#include "vek/reports/forms/StdReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>

using namespace CroppingFixture;

namespace {

// Ids of rows that SetUp adds: the operations go to MachOps and the methods to WorkList, where the
// tractor belongs to spraying and the seeder to seeding. Id 52 is also taken, by the Weeding
// category, so a new operation needs another number.
constexpr int OpSpraying = 50, OpSeeding = 51, MethodTractor = 60, MethodSeeder = 61;

// Pages dated alike in every run, so that they can be compared with a control.
// With PrepareFirst the report is prepared once more before it is recorded, as printing from the preview does.
struct TFixedDateRecorder : TReportRecorder {
    // The date is set before any preparation so that each text that prints it already has the
    // fixed value. Adding 0.5 to a date makes it noon, as a whole day counts as 1. A report that
    // is not a TQuickRep goes on undated to the base class, which does the recording.
    void Preview(TQRBaseReport &Report) override
    {
        if (auto *quick = dynamic_cast<TQuickRep *>(&Report))
            quick->SetReportDateTime(SysUtils::EncodeDate(2030, 6, 30) + 0.5);
        if (PrepareFirst)
            Report.Prepare();
        TReportRecorder::Preview(Report);
    }
    // Off by default, and switched on by the job area test alone. Each test has its own fixture
    // object and so its own recorder, which keeps the setting from reaching the next test.
    bool PrepareFirst = false;
};

class MachineryAndManualReportsTest : public TCroppingClientTest {
protected:
    // The order matters: the base class makes the client, the next two steps add the data that the
    // rows below refer to, and the copy of the tables is taken last, so that these inserts do not
    // count as changes made by a report.
    void SetUp() override
    {
        TCroppingClientTest::SetUp();
        AddReportData();
        LoadSeed(QStringLiteral("StandardReportsMachineryAndManual.xml"));
        // Only the first element spells out std::pair: it gives the list its element type, and the
        // second braces are converted to it. Without it the loop would not compile. The tuple and
        // pair loops below do the same.
        for (const auto &[op, name] : {std::pair{OpSpraying, "Spraying"}, {OpSeeding, "Seeding"}})
            Exec(QStringLiteral("INSERT INTO MachOps (MachOpID, Description, IsManual) VALUES (%1, '%2', 0)")
                     .arg(op).arg(QLatin1String(name)));
        // The method's MachOpID is what gives an operation to the machinery records stored with
        // operation 0, so these links decide whether such a record counts as spraying or as
        // seeding.
        for (const auto &[method, name, op] : {std::tuple{MethodTractor, "Tractor A", OpSpraying}, {MethodSeeder, "Seeder", OpSeeding}})
            Exec(QStringLiteral("INSERT INTO WorkList (ClientID, MethodID, Method, MachOpID, Manual) VALUES (1, %1, "
                                "'%2', %3, 0)").arg(method).arg(QLatin1String(name)).arg(op));
        // The cropped areas that the listings by crops divide by: 60 on Top and 40 on Creek, 100
        // together. PABRID 0 marks them as real crops and not a budget's. Vines gets no row on
        // purpose, which makes its records the case without a crop.
        for (const auto &[pdk, area] : {std::pair{PdkTop, 60}, {PdkCreek, 40}})
            Exec(QStringLiteral("INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropID, VarietyID, Area, "
                                "PABRID) VALUES (1, %1, '2030', 'A', %2, %3, %4, 0)")
                     .arg(pdk).arg(CropWheat).arg(VarietyMace).arg(area));
        // Spraying: job 9001 on Top by two machines (the boom's own operation, the tractor's by its method), job
        // 9002 on Creek; seeding on Top and on Vines, which has no crop in 2030.
        Mach(9001, PdkTop, QStringLiteral("A"), 2, OpSpraying, 20, 2, 40, 3);
        // Same job, paddock and area as the boom's record above. Adding up record by record would
        // give spraying 20 + 20 + 15 = 55; counting job 9001 once gives the 35 that the job area
        // test expects.
        Mach(9001, PdkTop, QStringLiteral("A"), MethodTractor, 0, 20, 3, 30, 3);
        // The only record dated 4 May, which the test with two dates relies on. A further record
        // on that day would change its result.
        Mach(9002, PdkCreek, QStringLiteral("A"), MethodTractor, 0, 15, 1, 15, 4);
        Mach(9003, PdkTop, QStringLiteral("A"), MethodSeeder, 0, 10, 1, 25, 5);
        // The crop code # matches no CropStats row, so this record shows in the queries by
        // paddocks and drops out of those by crops.
        Mach(9004, PdkVines, QStringLiteral("#"), MethodSeeder, 0, 5, 1, 10, 5);
        // The budget's, on Top's wheat of the budget.
        Mach(9010, PdkTop, QStringLiteral("A"), MethodTractor, 0, 12, 1, 24, 7, BudgetID, SeasonNew);
        // Hand weeding is of the manual task category Weeding.
        Exec(QStringLiteral("INSERT INTO MachOps (MachOpID, Description, IsManual) VALUES (52, 'Weeding', -1)"));
        // Moves the fixture's hand weeding method into the new category, so that the reports by
        // category have a group with a known name, Weeding.
        Exec(QStringLiteral("UPDATE WorkList SET MachOpID = 52 WHERE MethodID = %1").arg(MethodHandWeed));
        // Hand weeding: Top 120, Creek 80, Vines (no crop) 36, and a record of area 0 on Top.
        Manual(9101, PdkTop, 60, 6, 120);
        // Two tests later tie this job to a project, which moves Creek's 80 out of the work
        // without one.
        Manual(9102, PdkCreek, 40, 4, 80);
        Manual(9103, PdkVines, 18, 2, 36);
        // Its 3 hours and cost of 50 are there to be ignored: the queries give 0 for both when the
        // area is 0. The report total therefore stays 120 + 80 + 36 = 236 and does not become 286.
        Manual(9104, PdkTop, 0, 3, 50);
        // Belongs to the budget and must stay out of the season's reports. Its number also begins
        // with 91, so the row counts in the tests would notice it if it slipped in.
        Manual(9105, PdkTop, 12, 1, 24, BudgetID, SeasonNew);
        // From here on a preview goes to the recorder, which keeps the texts, title and rows for
        // the checks. The registration is global, so TearDown has to take it back.
        QRPreview::RegisterPreviewHandler(Recorder);
        // The chosen years are shared state that the query builders read, which is why most tests
        // pass no season to them. Creating a selector form clears the choice, and a test that
        // needs 2030 after that must choose it again.
        ReportSelections::SelectedYears().Add(QStringLiteral("2030"));
        for (const QString &t : ReadTables)
            Before[t] = QueryRows(QStringLiteral("SELECT * FROM ") + t);
    }
    void TearDown() override
    {
        // Compared before the base class takes the client down. A difference means that showing a
        // report changed one of these tables, and the table's name is printed with the failure.
        for (const QString &t : ReadTables)
            EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM ") + t), Before.value(t)) << t.toStdString();
        QRPreview::RegisterPreviewHandler(nullptr);
        ReportSelections::ResetSelections();
        // Goes back to no budget, together with the selections and the preview handler above. All
        // three outlive the fixture object and would otherwise carry over into the next test.
        Scafold::ReportBudgetID = 0;
        TCroppingClientTest::TearDown();
    }
    // Adds one machinery record. Op 0 leaves the operation to the method's own one in WorkList.
    // Day is a day of May 2030 whatever Year says, so the budget's record is dated 7 May 2030 too.
    // Cost is stored as given and is not worked out from the hours, fuel and labour, which are the
    // same small figures in each record apart from the hours.
    void Mach(int Job, int Pdk, const QString &Code, int Method, int Op, double Area, double Hours, double Cost, int Day,
              int PABRID = 0, const QString &Year = QStringLiteral("2030"))
    {
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO MachRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, TheDate, "
                                            "PABRID, MethodID, MachOpID, Hours, OHeads, Fuel, Labour, Contract, TotCst, "
                                            "YRPercent) VALUES (1, :J, :P, :Y, :C, :A, :D, :B, :M, :O, :H, 1, 0.5, 0.25, 0, "
                                            ":T, 100)"),
                             {{QStringLiteral("J"), Job}, {QStringLiteral("P"), Pdk}, {QStringLiteral("Y"), Year},
                              {QStringLiteral("C"), Code}, {QStringLiteral("A"), Area},
                              {QStringLiteral("D"), SysUtils::EncodeDate(2030, 5, Day)}, {QStringLiteral("B"), PABRID},
                              {QStringLiteral("M"), Method}, {QStringLiteral("O"), Op}, {QStringLiteral("H"), Hours},
                              {QStringLiteral("T"), Cost}});
    }
    // Adds one hand weeding record dated 1 June 2030. The crop code follows from the paddock: #
    // for Vines, which has no crop in 2030, and A for the others. A record on another paddock
    // would thus claim crop A, whether or not that paddock has one.
    void Manual(int Job, int Pdk, double Area, double Hours, double Cost, int PABRID = 0,
                const QString &Year = QStringLiteral("2030"))
    {
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO ManuRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, TheDate, "
                                            "PABRID, MethodID, Hours, Labour, Contract, TotCst, YRPercent) VALUES (1, :J, "
                                            ":P, :Y, :C, :A, :D, :B, :M, :H, 2, 1, :T, 100)"),
                             {{QStringLiteral("J"), Job}, {QStringLiteral("P"), Pdk}, {QStringLiteral("Y"), Year},
                              {QStringLiteral("B"), PABRID},
                              {QStringLiteral("C"), Pdk == PdkVines ? QStringLiteral("#") : QStringLiteral("A")},
                              {QStringLiteral("A"), Area}, {QStringLiteral("D"), SysUtils::EncodeDate(2030, 6, 1)},
                              {QStringLiteral("M"), MethodHandWeed}, {QStringLiteral("H"), Hours}, {QStringLiteral("T"), Cost}});
    }
    // One text per row of the query: the named fields joined by "|".
    static QStringList Rows(const QString &SQL, const QStringList &Fields)
    {
        QStringList rows;
        // Opened without parameters, so the SQL must be complete as built. Opening it is a check
        // in itself, since a query the database cannot read fails here. An empty result gives an
        // empty list.
        auto q = dbUtil::OpenBoundQuery(SQL, {});
        for (q->First(); !q->Eof(); q->Next()) {
            QStringList v;
            // The fields keep the order they were asked for: JobNo, CropName and AreaTreated of
            // the budget's record give 9010|Wheat|12. The tests pick out their own rows by the job
            // number, so JobNo has to come first there.
            for (const QString &f : Fields)
                v << q->FieldByName(f)->AsString();
            rows << v.join('|');
        }
        return rows;
    }
    // All recorded texts in one line, used to explain a failure and not for the checks themselves.
    QString Text() const { return Recorder->Texts.join('|'); }
    // Compares whole texts, not parts of them: Vines is not found when only South : Vines was
    // printed. The tests rely on Texts holding the latest preview alone, as some check that a text
    // of an earlier report is gone.
    bool Printed(const QString &T) const { return Recorder->Texts.contains(T); }
    // A cost per area as the manual listings print it: the currency format followed by the star
    // that points to their footnote about the area used.
    static QString Money(double V) { return SysUtils::Format(QStringLiteral("%m"), {V}) + QStringLiteral(" *"); }

    // The tables compared before and after each test. WorkList is not among them, so a test may
    // rename a method there without failing in TearDown.
    const QStringList ReadTables = {QStringLiteral("MachRecs"), QStringLiteral("ManuRecs"), QStringLiteral("CropStats")};
    std::shared_ptr<TFixedDateRecorder> Recorder = std::make_shared<TFixedDateRecorder>();
    // The rows of each table as SetUp left them, by table name.
    QMap<QString, QStringList> Before;
};

} // namespace

// Goes through the four entries that build a query, from both menus, then the usage entry, a
// budget and a range of dates. Each query is opened and not only compared as text, so a column or
// join that the database does not know shows up here.
TEST_F(MachineryAndManualReportsTest, EachMachineryEntryRunsItsReportOnAQueryThatOpensSortedByTheOperationExpression)
{
    struct TCase {
        int Entry;
        bool ByCrops;
        const char *Report;
        bool Listing, JobAreas;
    } cases[] = {{0, false, "qrep_OpsByPdk", false, false},   {0, true, "qrep_OpsByCrop", false, false},
                 {1, false, "qrep_OpsByOps", false, true},    {1, true, "qrep_COpsByOps", false, true},
                 {2, false, "qrep_OpsByMachine", false, false}, {2, true, "qrep_CopsByMachine", false, false},
                 {3, false, "", true, false},                 {3, true, "", true, false}};
    for (const TCase &c : cases) {
        MachineryReports::TGenerateInput in;
        in.Entry = c.Entry;
        in.ByCrops = c.ByCrops;
        in.SeasonText = QStringLiteral("2030");
        const MachineryReports::TGenerated run = MachineryReports::BuildRun(in);
        // The entry and menu in one number for the failure message: 21 is entry 2 from the crop
        // menu.
        SCOPED_TRACE(c.Entry * 10 + c.ByCrops);
        EXPECT_EQ(run.ReportName, QLatin1String(c.Report));
        EXPECT_EQ(run.Listing, c.Listing);
        EXPECT_EQ(run.JobAreas, c.JobAreas);
        EXPECT_EQ(run.Suffix, QStringLiteral("2030"));
        // The query may not refer to the operation column by its bracketed name, so the sort has
        // to repeat the expression that yields the operation.
        EXPECT_FALSE(run.SQL.contains(QStringLiteral("[Operation]")));
        const QStringList rows = Rows(run.SQL + QString(), {QStringLiteral("JobNo"), QStringLiteral("Operation")});
        // The 2030 rows: by crops Vines' record (no crop) is left out; the plan's and the budget's never come.
        QStringList mine;
        // Keeps this fixture's jobs and drops any that the base data brings. The budget's job 9010
        // begins with 90 as well, so if it came through, the count below would be one too high.
        for (const QString &r : rows)
            if (r.startsWith(QLatin1String("90")))
                mine << r;
        // Seeding sorts before Spraying, and within seeding Top's job 9003 comes before 9004 on
        // Vines. The first row is therefore the same in both menus, although the crop menu has no
        // row for Vines.
        if (c.Entry == 1) {
            EXPECT_EQ(mine.first(), QStringLiteral("9003|Seeding")) << rows.join(',').toStdString();
        }
        // Five rows for four jobs, since job 9001 has a record for each of its two machines. Job
        // areas are counted once in the printed report, not in the query.
        EXPECT_EQ(mine.size(), c.ByCrops ? 4 : 5) << rows.join(',').toStdString();
    }
    // Entry 4 generates nothing.
    MachineryReports::TGenerateInput usage;
    usage.Entry = MachineryReports::eUsageByMachine;
    EXPECT_TRUE(MachineryReports::BuildRun(usage).Nothing);

    // A budget reads its own crops, named in the title; two dates keep the records between them.
    MachineryReports::TGenerateInput budget;
    budget.ByCrops = true;
    // The year 2030 is still chosen at this point, yet of all the records only the budget's 9010
    // may come back. The budget takes the place of the season in the title as well.
    budget.BudgetID = BudgetID;
    budget.BudgetName = QStringLiteral("Budget 2024");
    const MachineryReports::TGenerated b = MachineryReports::BuildRun(budget);
    EXPECT_EQ(b.Suffix, QStringLiteral(" - Budget: Budget 2024"));
    // The join must pair a record with the crops of its own budget. Matching by paddock and crop
    // code alone could bring in the crops of another budget.
    EXPECT_TRUE(b.SQL.contains(QStringLiteral("(MachRecs.PABRID = CropStats_Budget.BudgetID)")));
    EXPECT_EQ(Rows(b.SQL, {QStringLiteral("JobNo"), QStringLiteral("CropName"), QStringLiteral("AreaTreated")}),
              QStringList{QStringLiteral("9010|Wheat|12")});
    MachineryReports::TGenerateInput dates;
    dates.TwoDates = true;
    dates.FromDate = SysUtils::EncodeDate(2030, 5, 4);
    // Both ends are the same day, which shows that the range includes its ends: 9002 on 4 May
    // comes back, while 9001 on the 3rd and 9003 and 9004 on the 5th do not.
    dates.ToDate = SysUtils::EncodeDate(2030, 5, 4);
    const MachineryReports::TGenerated d = MachineryReports::BuildRun(dates);
    EXPECT_EQ(Rows(d.SQL, {QStringLiteral("JobNo")}), QStringList{QStringLiteral("9002")});
    EXPECT_EQ(d.Suffix, QStringLiteral(" Between ") + SysUtils::DateToStr(dates.FromDate) + QStringLiteral(" and ") +
                            SysUtils::DateToStr(dates.ToDate));
}

// Runs the report by operation with the selector's own hooks and checks the job area lines twice,
// in the recorded texts and in the PDF. Once is not enough, because the total is filled in while
// printing and could be right in one and wrong in the other.
TEST_F(MachineryAndManualReportsTest, TheOperationReportsCountEachJobsAreaOnceFromBothMenus)
{
    for (bool byCrops : {false, true}) {
        SCOPED_TRACE(byCrops);
        auto form = T_ReportSelector::Create<TWorkMethReps>(byCrops);
        // A selector starts with no selections.
        ReportSelections::SelectedYears().Add(QStringLiteral("2030"));
        MachineryReports::TGenerateInput in;
        in.Entry = MachineryReports::eByOperation;
        in.ByCrops = byCrops;
        const MachineryReports::TGenerated run = MachineryReports::BuildRun(in);
        // With a file name set, the recorder also writes the report as a PDF, which the checks
        // below read back.
        Recorder->PdfFile = QDir(Dir()).filePath(QStringLiteral("ops.pdf"));
        // Prepared twice: the totals start again and each footer keeps one label.
        Recorder->PrepareFirst = true;
        // The two hooks come from the form and are called while the report is shown. The lambdas
        // hold the form by reference, so it has to live until this call returns.
        StdReport::ShowStandardReport(
            run.ReportName, run.FilterFields, run.SQL, QStringLiteral("2030"), true, StandardReports::sroNone, QString(),
            QString(), QString(), [&](TQuickRep *R, bool &P) { form->InitJobAreaLabels(R, P); },
            [&](TQRPrintable *S, QString &V) { form->JobAreaPrintHook(S, V); });
        // Spraying: job 9001 (two machines, 20 each) once and 9002's 15; seeding 10 and, by paddocks, Vines' 5.
        const double seeding = byCrops ? 10 : 15;
        // Three lines are expected: spraying 35, seeding, and the report's total. By paddocks
        // these are 35, 15 and 50, by crops 35, 10 and 45. A count of exactly 1 catches both a
        // wrong sum and a label added again by the second preparation.
        for (const QString &t : {QStringLiteral("(Job Area : 35)"), QStringLiteral("(Job Area : %1)").arg(seeding),
                                 QStringLiteral("(Job Area : %1)").arg(35 + seeding)})
            EXPECT_EQ(Recorder->Texts.count(t), 1) << t.toStdString() << "\n" << Text().toStdString();
        // The fixture's own machinery (other seasons) is not chosen: three job-area lines in all.
        EXPECT_EQ(Recorder->Texts.filter(QStringLiteral("Job Area")).size(), 3) << Text().toStdString();
        // The footer names the operation that ends, each once.
        EXPECT_EQ(Recorder->Texts.count(QStringLiteral("Spraying")), 2) << Text().toStdString();
        const std::vector<QStringList> pages = ReportTest::PdfPageTexts(Recorder->PdfFile);
        ASSERT_FALSE(pages.empty());
        EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(Recorder->PdfFile, 1, 72),
                                               byCrops ? QStringLiteral("machinery-operations-by-crops.png")
                                                       : QStringLiteral("machinery-operations-job-areas.png"),
                                               0.01));
        // The report's total stands at the end, so it is looked for on the last page. Joining the
        // pieces and reducing the white space finds the text even if the PDF holds it in several
        // parts.
        EXPECT_TRUE(pages.back().join(' ').simplified().contains(QStringLiteral("(Job Area : %1)").arg(35 + seeding)))
            << pages.back().join('\n').toStdString();
        Recorder->Calls = 0;
        EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    }
}

// Shows the listing in detail from the paddock menu, then as a summary from the crop menu. Both
// must reach the same cost per area for Top, although they read differently built queries.
TEST_F(MachineryAndManualReportsTest, OperationsByCropsWithinPaddocksShareCostsByCroppedAreaAndNameUnassignedCrops)
{
    MachineryReports::TGenerateInput in;
    in.Entry = MachineryReports::eByPdkCropOps;
    // With VEK_SHOT_DIR set, the PDF is kept in that folder for looking at. No check here depends
    // on it, and without the variable no file name is given.
    if (const QString shots = qEnvironmentVariable("VEK_SHOT_DIR"); !shots.isEmpty())
        Recorder->PdfFile = QDir(shots).filePath(QStringLiteral("machinery-by-crops-in-paddocks.pdf"));
    MachineryReportForms::ShowOpsByPdkCropReport(QStringLiteral("2030"), MachineryReports::BuildRun(in).SQL, true);
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Machinery Operations Listed By Crops within Paddocks 2030"));
    const QString unit = Global::GetAreaUnitShortName();
    // The job on Vines has no crop to stand under, so the listing makes a group for it with a
    // cropped area of 0.
    EXPECT_TRUE(Printed(QStringLiteral("Unassigned to Crop (0 ") + unit + QStringLiteral(")"))) << Text().toStdString();
    EXPECT_TRUE(Printed(QStringLiteral("Wheat : Mace (60 ") + unit + QStringLiteral(")"))) << Text().toStdString();
    // Top's wheat: 40 + 30 + 25 over its 60 cropped; Creek's 15 over 40.
    for (double v : {95.0 / 60, 15.0 / 40})
        EXPECT_TRUE(Printed(SysUtils::FormatFloat(QStringLiteral("#,##0.00"), v))) << v << "\n" << Text().toStdString();
    // One detail line for each 2030 record: two for job 9001 and one each for 9002, 9003 and 9004.
    EXPECT_EQ(Recorder->Rows.size(), 5u);

    // From the crop menu, in summary: the crop data carries the paddock and total costs it needs; no detail lines.
    in.ByCrops = true;
    MachineryReportForms::ShowOpsByPdkCropReport(QStringLiteral("2030"), MachineryReports::BuildRun(in).SQL, false);
    ASSERT_EQ(Recorder->Calls, 2);
    EXPECT_TRUE(Recorder->Title.endsWith(QStringLiteral("(Summary)")));
    // A summary prints the group lines alone. The cost per area above must therefore come from
    // totals gathered over records that have no line of their own.
    EXPECT_TRUE(Recorder->Rows.empty());
    EXPECT_TRUE(Printed(SysUtils::FormatFloat(QStringLiteral("#,##0.00"), 95.0 / 60))) << Text().toStdString();
    EXPECT_FALSE(Printed(QStringLiteral("Season"))) << Text().toStdString();
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

// Walks through both menus as a user would. The paddock menu has five entries and the crop menu
// four, as the usage entry is offered only for paddocks.
TEST_F(MachineryAndManualReportsTest, TheMachinerySelectorsMenusListTheirStepsAndTheUsageEntrySaysItIsNotAvailable)
{
    auto paddocks = T_ReportSelector::Create<TWorkMethReps>(false);
    paddocks->show();
    ASSERT_EQ(paddocks->cbReportList->count(), 5);
    EXPECT_EQ(paddocks->windowTitle(), QStringLiteral("Working Methods Reports"));
    // Tells whether the list of items holds operations or machines. It must change together with
    // the list, so each check of it here goes with an entry that was just chosen.
    EXPECT_TRUE(paddocks->ListHoldsOperations);
    EXPECT_FALSE(paddocks->AvailableItems->findItems(QStringLiteral("Spraying"), Qt::MatchExactly).isEmpty());
    // "Group by Business Unit" only for the usage entry, and only in enterprise mode.
    Version::Flags().UseEnterprise = true;
    paddocks->cbReportList->setCurrentIndex(4);
    // The handler is called directly after the index is set, so the test does not depend on the
    // combo box to run it.
    paddocks->cbReportListChange();
    EXPECT_TRUE(paddocks->chkClientGrouping->isVisible());
    EXPECT_FALSE(paddocks->ListHoldsOperations);
    EXPECT_FALSE(paddocks->AvailableItems->findItems(QStringLiteral("Seeder"), Qt::MatchExactly).isEmpty());
    paddocks->btDoItClick();
    // The usage entry builds nothing, so the button must end in a message and no report may open.
    EXPECT_EQ(Recorder->Calls, 0);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("This report is not available."));
    EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Please Note"));
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Working Methods Reports"));
    paddocks->cbReportList->setCurrentIndex(0);
    paddocks->cbReportListChange();
    // Enterprise mode is still on here. The box goes away because of the entry, which shows that
    // both conditions are needed.
    EXPECT_FALSE(paddocks->chkClientGrouping->isVisible());
    EXPECT_TRUE(paddocks->ListHoldsOperations);

    auto crops = T_ReportSelector::Create<TWorkMethReps>(true);
    crops->show();
    EXPECT_EQ(crops->cbReportList->count(), 4);
    EXPECT_TRUE(crops->CurrentPdk->isHidden());
    EXPECT_FALSE(crops->AvailableAreas->findItems(QStringLiteral("Wheat: Mace"), Qt::MatchExactly).isEmpty());
    crops->cbReportList->setCurrentIndex(3);
    crops->cbReportListChange();
    // Entry 3 of the crop menu swaps the list of crops for one of paddocks, and the step's title
    // has to follow.
    EXPECT_EQ(crops->grpSelect_2->title(), QStringLiteral("Step &3 : Paddock Selection "));
    EXPECT_FALSE(crops->AvailableAreas->findItems(QStringLiteral("Top: North"), Qt::MatchExactly).isEmpty());
    // Still the value for crops, even though paddocks are listed: the entry changes what can be
    // chosen, not which data is read. The category entry of the manual tasks does change it to 1.
    EXPECT_EQ(crops->SelectorKind, 0);
    crops->cbReportList->setCurrentIndex(0);
    crops->cbReportListChange();
    EXPECT_FALSE(crops->AvailableAreas->findItems(QStringLiteral("Wheat: Mace"), Qt::MatchExactly).isEmpty());
    EXPECT_TRUE(crops->TheStory->text().contains(QStringLiteral("on selected crop for selected seasons")));
    if (const QString shots = qEnvironmentVariable("VEK_SHOT_DIR"); !shots.isEmpty()) {
        paddocks->grab().save(QDir(shots).filePath(QStringLiteral("machinery-selector-paddocks.png")));
        crops->grab().save(QDir(shots).filePath(QStringLiteral("machinery-selector-crops.png")));
    }
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

// Checks which entries have a standard report and which a listing, then the figures that the query
// itself works out. A row in the table has either a report name or a listing, and the other one
// stays empty.
TEST_F(MachineryAndManualReportsTest, ManualEntriesShareHoursAndCostsByTheAreaTreatedAndGroupByProjectsWhenAsked)
{
    struct TCase {
        int Entry;
        bool ByCrops, Projects;
        const char *Report;
        ManualTasksReports::TListing Listing;
    } cases[] = {{0, false, false, "", ManualTasksReports::lsByPaddocks},
                 {0, false, true, "", ManualTasksReports::lsByPaddocksInProjects},
                 {0, true, false, "qrep_ManByCrop", ManualTasksReports::lsNone},
                 {1, false, false, "qrep_ManworkbyManwork", ManualTasksReports::lsNone},
                 {1, false, true, "qrep_ManworkbyManworkProjects", ManualTasksReports::lsNone},
                 {1, true, false, "qrep_CopsByMan", ManualTasksReports::lsNone},
                 {2, false, false, "qrep_ManWorkByManWorkCat", ManualTasksReports::lsNone},
                 {2, false, true, "qrep_ManWorkByManWorkCatProjects", ManualTasksReports::lsNone},
                 {3, false, false, "", ManualTasksReports::lsByCropsInPaddocks},
                 {3, true, false, "", ManualTasksReports::lsByCropsInPaddocks}};
    for (const TCase &c : cases) {
        // Entry, menu and projects in one number: 110 is entry 1 from the crop menu without
        // projects.
        SCOPED_TRACE(c.Entry * 100 + c.ByCrops * 10 + c.Projects);
        ManualTasksReports::TGenerateInput in;
        in.Entry = c.Entry;
        in.ByCrops = c.ByCrops;
        in.Projects = c.Projects;
        const ManualTasksReports::TGenerated run = ManualTasksReports::BuildRun(in);
        EXPECT_EQ(run.ReportName, QLatin1String(c.Report));
        EXPECT_EQ(run.Listing, c.Listing);
        QStringList mine;
        for (const QString &r : Rows(run.SQL, {QStringLiteral("JobNo"), QStringLiteral("Hours"), QStringLiteral("TotalCosts"),
                                               QStringLiteral("CostPerHa")}))
            if (r.startsWith(QLatin1String("91")))
                mine << r;
        // The record of area 0 has no hours and no costs; by crops Vines (no crop) is left out.
        EXPECT_TRUE(mine.contains(QStringLiteral("9104|0|0|0"))) << mine.join(',').toStdString();
        // The cost is shared over the area treated: 120 over 60 gives 2. The listings tested
        // further down divide the same costs by other areas.
        EXPECT_TRUE(mine.contains(QStringLiteral("9101|6|120|2")));
        // By paddocks these are 9101 to 9104. The crop menu loses 9103 on Vines but keeps 9104, as
        // Top has a crop even where the record's area is 0.
        EXPECT_EQ(mine.size(), c.ByCrops ? 3 : 4);
    }
    // A budget's by paddocks: its own record with the budget's wheat, under its name (by crops the budget's wheat,
    // which has no variety, is not named).
    ManualTasksReports::TGenerateInput budget;
    budget.BudgetID = BudgetID;
    budget.BudgetName = QStringLiteral("Budget 2024");
    const ManualTasksReports::TGenerated b = ManualTasksReports::BuildRun(budget);
    EXPECT_EQ(b.Suffix, QStringLiteral(" - Budget: Budget 2024"));
    EXPECT_EQ(Rows(b.SQL, {QStringLiteral("JobNo"), QStringLiteral("CropName"), QStringLiteral("TotalCosts")}),
              QStringList{QStringLiteral("9105|Wheat|24")});

    // A project's job after "  Non-Project Work".
    AddProjectData();
    // Puts Creek's job into the project and leaves the other three without one, so that a single
    // query holds both kinds.
    Exec(QStringLiteral("INSERT INTO ProjectJobs (ClientID, ProjectJobID, ProjectID, JobNo) VALUES (1, 9900, %1, 9102)")
             .arg(ProjectTrial));
    ManualTasksReports::TGenerateInput projects;
    projects.Projects = true;
    QStringList order;
    for (const QString &r : Rows(ManualTasksReports::BuildRun(projects).SQL, {QStringLiteral("JobNo"), QStringLiteral("Project")}))
        if (r.startsWith(QLatin1String("91")))
            order << r.section('|', 1);
    // All four jobs must still be there. If the query kept only jobs with a project, 9102 alone
    // would be left.
    ASSERT_EQ(order.size(), 4);
    // The two leading spaces are part of the name: a space sorts before letters, which puts the
    // work without a project ahead of the named ones.
    EXPECT_EQ(order.first(), QStringLiteral("  Non-Project Work"));
    EXPECT_TRUE(order.last().startsWith(QStringLiteral("Trial ["))) << order.join(',').toStdString();
}

// The same costs go through two listings with different divisors, arable area in the first and
// cropped area in the second. A mix-up of the two would still print believable figures, so the
// second part also checks that the first one's total is absent.
TEST_F(MachineryAndManualReportsTest, TheManualListingsDivideByTheAreasOfTheGroupsTheyTotal)
{
    // By paddocks: North's paddocks Top (arable 90) and Creek (50), South's Vines (18); twice, as printing prepares
    // the report again.
    auto byPaddocks = T_StdListingForm::Create<TManWorkByPdksForm>();
    // The form is prepared once and then previewed twice, so sums and areas kept in it from the
    // first run would show in the second.
    byPaddocks->Prepare(QStringLiteral("2030"), ManualTasksReports::BuildRun({}).SQL, true);
    Recorder->PdfFile = QDir(Dir()).filePath(QStringLiteral("manual-paddocks.pdf"));
    for (int run = 1; run <= 2; ++run) {
        byPaddocks->QR.Preview();
        EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(Recorder->PdfFile, 1, 72),
                                               QStringLiteral("manual-tasks-by-paddocks.png"), 0.01));
        ASSERT_EQ(Recorder->Calls, run);
        // Top, Creek, their farm North, the farm South with Vines alone, and the report: about
        // 1.33, 1.60, 1.43, 2.00 and 1.49. A farm's figure is its costs over its paddocks' area,
        // 200 over 140, and not the average of its paddocks' figures.
        for (double v : {120.0 / 90, 80.0 / 50, 200.0 / 140, 36.0 / 18, 236.0 / 158})
            EXPECT_TRUE(Printed(Money(v))) << v << "\n" << Text().toStdString();
        EXPECT_TRUE(Printed(QStringLiteral("* Total Costs / Ha are based on Total Arable Area")));
    }
    EXPECT_TRUE(Printed(QStringLiteral("Manual Task Operations Listed By Paddocks 2030")));

    // By crops within paddocks: Top's wheat 60, Creek's 40, Vines unassigned (0): the report by all 100.
    ManualTasksReports::TGenerateInput in;
    in.Entry = ManualTasksReports::eByPdkCrop;
    Recorder->PdfFile = QDir(Dir()).filePath(QStringLiteral("manual.pdf"));
    if (const QString shots = qEnvironmentVariable("VEK_SHOT_DIR"); !shots.isEmpty())
        Recorder->PdfFile = QDir(shots).filePath(QStringLiteral("manual-by-crops.pdf"));
    ManualTasksReportForms::ShowManByPdkCropReport(QStringLiteral("2030"), ManualTasksReports::BuildRun(in).SQL, true);
    ASSERT_EQ(Recorder->Calls, 3);
    // Top and Creek both come to 2. Vines has no cropped area and prints 0, but its 36 still
    // counts in the report's costs: 236 over 100 gives 2.36, where leaving it out would give 2.00.
    for (const QString &t : {Money(120.0 / 60), Money(80.0 / 40), Money(0), Money(236.0 / 100)})
        EXPECT_TRUE(Printed(t)) << t.toStdString() << "\n" << Text().toStdString();
    // The total over the arable area, about 1.49, belongs to the other listing. Finding it here
    // would mean that the wrong divisor was used.
    EXPECT_FALSE(Printed(Money(236.0 / 158)));
    const std::vector<QStringList> pages = ReportTest::PdfPageTexts(Recorder->PdfFile);
    ASSERT_FALSE(pages.empty());
    EXPECT_TRUE(pages.back().join('\n').contains(SysUtils::Format(QStringLiteral("%m"), {236.0 / 100})));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

// Starts from the crop menu, where choosing categories changes both lists and the kind of data
// read. Going back must undo all of it, which the last part proves by running a crop report.
TEST_F(MachineryAndManualReportsTest, TheManualSelectorSwitchesToPaddocksForCategoriesAndAsksForOne)
{
    auto form = T_ReportSelector::Create<TREP_Manuals>(true);
    form->show();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Manual Tasks "));
    ASSERT_EQ(form->cbReportList->count(), 4);
    EXPECT_EQ(form->grpSelect_1->title(), QStringLiteral("Step &2 : Select Manual Tasks"));
    EXPECT_FALSE(form->AvailableItems->findItems(QStringLiteral("Hand weeding"), Qt::MatchExactly).isEmpty());
    form->cbReportList->setCurrentIndex(ManualTasksReports::eByCategory);
    form->cbReportListChange();
    EXPECT_EQ(form->SelectorKind, 1);
    EXPECT_EQ(form->grpSelect_1->title(), QStringLiteral("Step &2 : Select Manual Task Categories"));
    EXPECT_EQ(form->grpSelect_2->title(), QStringLiteral("Step &3 : Paddock Selection "));
    EXPECT_FALSE(form->AvailableAreas->findItems(QStringLiteral("Top: North"), Qt::MatchExactly).isEmpty());
    // The items are now categories, so the tasks themselves must be gone from the list and not
    // merely joined by the categories.
    EXPECT_TRUE(form->AvailableItems->findItems(QStringLiteral("Hand weeding"), Qt::MatchExactly).isEmpty());
    // No category is selected yet, so the button asks for one and stops before any report is
    // opened.
    form->btDoItClick();
    EXPECT_EQ(Recorder->Calls, 0);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Please select at least one Manual Task Category before proceeding."));
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Manual Tasks "));
    if (const QString shots = qEnvironmentVariable("VEK_SHOT_DIR"); !shots.isEmpty())
        form->grab().save(QDir(shots).filePath(QStringLiteral("manual-selector.png")));

    // Back to a crop report: crops again, and the crop report runs.
    form->cbReportList->setCurrentIndex(ManualTasksReports::eByArea);
    form->cbReportListChange();
    EXPECT_EQ(form->SelectorKind, 0);
    EXPECT_FALSE(form->AvailableAreas->findItems(QStringLiteral("Wheat: Mace"), Qt::MatchExactly).isEmpty());
    // Again without a selected item, but this entry runs all the same: only the categories insist
    // on a choice.
    form->btDoItClick();
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Manual Tasks : Grouped by Crop"));
    EXPECT_TRUE(Printed(QStringLiteral("Wheat")));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

// Gathers the runs of both families first and then shows each of them. This covers the reports
// that other tests only know by name, as a report that cannot be built from its stored definition
// fails here.
TEST_F(MachineryAndManualReportsTest, EveryStandardReportOfBothFamiliesPrintsItsRecordsFromItsRow)
{
    struct TCase {
        QString Report, Filter, SQL, Expected;
    };
    QList<TCase> cases;
    for (int entry : {0, 1, 2})
        for (bool byCrops : {false, true}) {
            MachineryReports::TGenerateInput in;
            in.Entry = entry;
            in.ByCrops = byCrops;
            const MachineryReports::TGenerated run = MachineryReports::BuildRun(in);
            // The report by machine groups by machine names and is looked for by Seeder, the other
            // two by an operation.
            cases.append({run.ReportName, run.FilterFields, run.SQL, entry == 2 ? QStringLiteral("Seeder") : QStringLiteral("Spraying")});
        }
    for (int entry : {0, 1, 2})
        for (bool byCrops : {false, true})
            for (bool projects : {false, true}) {
                ManualTasksReports::TGenerateInput in;
                in.Entry = entry;
                in.ByCrops = byCrops;
                in.Projects = projects;
                const ManualTasksReports::TGenerated run = ManualTasksReports::BuildRun(in);
                // Listings have no report name and are shown by their own forms, so they are left
                // out here.
                if (run.Listing == ManualTasksReports::lsNone)
                    cases.append({run.ReportName, run.FilterFields, run.SQL, QStringLiteral("Hand weeding")});
            }
    QStringList names;
    for (const TCase &c : cases)
        names << c.Report;
    names.removeDuplicates();
    // Six of machinery, three entries from two menus, and six of manual tasks: one for entry 0,
    // three for entry 1 and two for entry 2. Some settings may lead to the same report, so names
    // are counted once while the loop below still shows every case.
    EXPECT_EQ(names.size(), 12) << names.join(',').toStdString();
    int calls = 0;
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Report.toStdString());
        StdReport::ShowStandardReport(c.Report, c.Filter, c.SQL, QStringLiteral("2030"), true, StandardReports::sroNone);
        // Stops at the first report that was not shown. The recorder would otherwise still hold
        // the texts of the one before, and the checks below would read those.
        ASSERT_EQ(Recorder->Calls, ++calls);
        EXPECT_TRUE(Printed(c.Expected)) << Text().toStdString();
        // Only the chosen season's records: the fixture's 2024 records of the same tasks are left out.
        EXPECT_FALSE(Printed(QStringLiteral("6/05/2024"))) << Text().toStdString();
        EXPECT_FALSE(Recorder->Rows.empty());
    }
    EXPECT_TRUE(Shell.Messages.isEmpty());
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

// Splits one farm over two groups, since Creek is in the project and Top is not. A divisor kept
// per farm for the whole report would be wrong in both.
TEST_F(MachineryAndManualReportsTest, TheProjectListingDividesEachProjectsCostsByItsOwnPaddocksArableArea)
{
    AddProjectData();
    Exec(QStringLiteral("INSERT INTO ProjectJobs (ClientID, ProjectJobID, ProjectID, JobNo) VALUES (1, 9900, %1, 9102)")
             .arg(ProjectTrial));
    ManualTasksReports::TGenerateInput in;
    in.Projects = true;
    const ManualTasksReports::TGenerated run = ManualTasksReports::BuildRun(in);
    // The form called next expects the project column and order of this query, so there is no
    // point in going on with another listing.
    ASSERT_EQ(run.Listing, ManualTasksReports::lsByPaddocksInProjects);
    ManualTasksReportForms::ShowManualTasksByPdkProjectsReport(QStringLiteral("2030"), run.SQL, true);
    // Outside the project the costs are 120 + 36 over 90 + 18, so 156 over 108. North appears in
    // both groups and is divided by 90 in one and by 50 in the other, not by its whole 140.
    ASSERT_EQ(Recorder->Calls, 1);
    // Without a project: Top (90) and Vines (18); in Trial: Creek (50). Farms within each project on their own.
    for (double v : {156.0 / 108, 80.0 / 50, 120.0 / 90, 36.0 / 18, 236.0 / 158})
        EXPECT_TRUE(Printed(Money(v))) << v << "\n" << Text().toStdString();
    // Three spaces after the colon: one from the heading and two that belong to the name.
    EXPECT_TRUE(Printed(QStringLiteral("Project :   Non-Project Work"))) << Text().toStdString();
    // A text that is not found has index -1. The check above makes sure of the first one, and if
    // the project's heading were absent the comparison would fail, as no index is below -1.
    EXPECT_LT(Recorder->Texts.indexOf(QStringLiteral("Project :   Non-Project Work")),
              Recorder->Texts.indexOf(QRegularExpression(QStringLiteral("^Project : Trial \\[.*\\]$"))))
        << Text().toStdString();

    // Summary: the group lines only, without the paddock's name and arable area.
    ManualTasksReportForms::ShowManualTasksByPdkProjectsReport(QStringLiteral("2030"), run.SQL, false);
    ASSERT_EQ(Recorder->Calls, 2);
    EXPECT_TRUE(Recorder->Rows.empty());
    EXPECT_FALSE(Printed(QStringLiteral("Arable Area :")));
    EXPECT_TRUE(Printed(Money(236.0 / 158)));
    EXPECT_TRUE(Recorder->Title.endsWith(QStringLiteral(" (Summary)")));
}

// Unlike the other selector tests, this one chooses an item and a season in the form and follows
// them into the printed report. Two entries of the crop menu list paddocks, but only the category
// entry also reads them.
TEST_F(MachineryAndManualReportsTest, TheManualCropMenusCategoriesAndPaddocksEntriesReadPaddocksAndComeBackToCrops)
{
    auto form = T_ReportSelector::Create<TREP_Manuals>(true);
    form->show();
    // A chosen category: the paddocks' category report.
    form->cbReportList->setCurrentIndex(ManualTasksReports::eByCategory);
    form->cbReportListChange();
    const QList<QListWidgetItem *> weeding = form->AvailableItems->findItems(QStringLiteral("Weeding"), Qt::MatchExactly);
    ASSERT_EQ(weeding.size(), 1);
    weeding[0]->setSelected(true);
    // The form started without the 2030 that SetUp chose, so the year is picked in its list. The
    // others are switched off in the same pass, leaving exactly one season.
    for (int i = 0; i < form->YearList->count(); ++i)
        form->YearList->item(i)->setSelected(form->YearList->item(i)->text() == QLatin1String("2030"));
    form->btDoItClick();
    ASSERT_EQ(Recorder->Calls, 1);
    // The title band names the season.
    EXPECT_TRUE(Printed(QStringLiteral("Manual Tasks: Grouped by Task Category 2030"))) << Text().toStdString();
    EXPECT_TRUE(Printed(QStringLiteral("Weeding")));
    // A paddock without a crop in a report opened from the crop menu: proof that the category
    // entry reads paddocks and not crops.
    EXPECT_TRUE(Printed(QStringLiteral("Vines"))) << Text().toStdString();

    // Entry 3 lists paddocks while chosen, reads the crop data and names the paddock in its story.
    form->cbReportList->setCurrentIndex(ManualTasksReports::eByPdkCrop);
    form->cbReportListChange();
    EXPECT_EQ(form->grpSelect_2->title(), QStringLiteral("Step &3 : Paddock Selection "));
    EXPECT_FALSE(form->AvailableAreas->findItems(QStringLiteral("Top: North"), Qt::MatchExactly).isEmpty());
    // Back to 0 after the category entry had made it 1. If it stayed at 1, the query would read
    // paddocks and list Vines, which the last checks rule out.
    EXPECT_EQ(form->SelectorKind, 0);
    EXPECT_TRUE(form->TheStory->text().contains(QStringLiteral("groups records by ") +
                                                Global::FarmPaddockTermsLower().Paddock))
        << form->TheStory->text().toStdString();
    form->btDoItClick();
    ASSERT_EQ(Recorder->Calls, 2);
    EXPECT_TRUE(Recorder->Title.startsWith(QStringLiteral("Manual Tasks : Listed By Crops within Paddocks 2030")));
    // The crop data: Vines' record without a crop is not listed.
    EXPECT_TRUE(Printed(QStringLiteral("North : Top"))) << Text().toStdString();
    EXPECT_FALSE(Printed(QStringLiteral("South : Vines"))) << Text().toStdString();
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

namespace {

// A machine's name longer than its column is cut at the column's edge, in the reports whose machine column stands
// left of the area, hours and cost per area: the figures beside it read whole, in the PDF as on the page.
TEST_F(MachineryAndManualReportsTest, ALongMachineNameStaysInItsColumn)
{
    // Renames the method in this test's data before any query is built. SetUp adds the short name
    // again for the next test.
    Exec(QStringLiteral("UPDATE WorkList SET Method = 'Tractor A and its wide boom spray rig of the north' "
                        "WHERE MethodID = %1").arg(MethodTractor));
    const struct {
        int Entry;
        bool ByCrops;
    } cases[] = {{MachineryReports::eByArea, false}, {MachineryReports::eByArea, true},
                 {MachineryReports::eByOperation, false}, {MachineryReports::eByOperation, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Entry * 10 + c.ByCrops);
        MachineryReports::TGenerateInput in;
        in.Entry = c.Entry;
        in.ByCrops = c.ByCrops;
        const MachineryReports::TGenerated run = MachineryReports::BuildRun(in);
        Recorder->PdfFile = QDir(Dir()).filePath(QStringLiteral("long-machine.pdf"));
        // No hooks are passed, so the reports by operation come without job area lines; only the
        // columns matter here.
        StdReport::ShowStandardReport(run.ReportName, run.FilterFields, run.SQL, QStringLiteral("2030"), true,
                                      StandardReports::sroNone, QString(), QString(), QString(), {}, {});
        // The report still holds the whole name. It is the drawing that cuts it, so the same name
        // is looked for in the PDF with the opposite expectation about its end.
        ASSERT_TRUE(Printed(QStringLiteral("Tractor A and its wide boom spray rig of the north")));
        const std::vector<QStringList> pages = ReportTest::PdfPageTexts(Recorder->PdfFile);
        ASSERT_FALSE(pages.empty());
        const QString text = pages[0].join(u' ');
        // The start must be there as well as the end be gone, or a name that was not drawn at all
        // would pass.
        EXPECT_TRUE(text.contains(QStringLiteral("Tractor A"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("rig of the north"))) << text.toStdString();
    }
}

} // namespace
