// The diary's printed listings, read back from their prepared pages: the recommendation reports (job headings once
// per job, paddock names once per run of lines, timing, rate per 100 L) and the activities grouped by date (running
// totals per date, project and report; a job's notes once).
#include "tests/support/TestSupport.h"
#include "tests/vek/shell/ReportRecorder.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/db/Version.h"
#include "vek/reports/forms/DiaryReports.h"
#include "vek/shell/CompanySettings.h"

#include <QDir>

namespace CF = CroppingFixture;

namespace {

class DiaryReportsTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        QRPreview::RegisterPreviewHandler(Recorder);
        CF::Build();
    }
    void TearDown() override
    {
        QRPreview::RegisterPreviewHandler(nullptr);
        CompanySettings::SetUseProjects(false);
        Version::Flags().Horticulture = false;
        TVekDataFixture::TearDown();
    }
    // A chemical line of a recommendation job on the fixture's day (6 May 2024), with its spray row.
    void ChemLine(int Job, int PABRID, int PdkID, int ConID, double Rate, int SprayID, double Water, double Speed = 0,
                  double Band = 0, double Config = 0)
    {
        Exec(QStringLiteral("INSERT INTO ChemRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, URI, PABRID, "
                            "Applied, Area, ConID, Rate, SprayID) VALUES (1, %1, %2, '2024', 'A', #5/6/2024#, "
                            "'REP%1-%2-%3-%6', %4, 0, 10, %3, %5, %6)")
                 .arg(Job)
                 .arg(PdkID)
                 .arg(ConID)
                 .arg(PABRID)
                 .arg(Rate)
                 .arg(SprayID));
        Exec(QStringLiteral("INSERT INTO ChemRecsSpray (ClientID, SprayID, WaterRate, GroundSpd, BandPc, ConfigPc) "
                            "VALUES (1, %1, %2, %3, %4, %5)")
                 .arg(SprayID)
                 .arg(Water)
                 .arg(Speed)
                 .arg(Band)
                 .arg(Config));
    }
    // The fixture's recommendation 500 (job 21, valid to 30 June) gets chemical lines on Creek and twice on Top;
    // recommendation 501 (job 25, valid to its own day) one on Creek.
    void Recommendations()
    {
        ChemLine(CF::JobRecommendation, CF::RecommendationID, CF::PdkCreek, CF::ConChem, 2, 1, 0, 8, 50, 80);
        ChemLine(CF::JobRecommendation, CF::RecommendationID, CF::PdkTop, CF::ConChem, 2, 2, 100);
        ChemLine(CF::JobRecommendation, CF::RecommendationID, CF::PdkTop, CF::ConSundry, 1.5, 3, 100);
        Exec(QStringLiteral("INSERT INTO JobNotes (ClientID, JobNo, Notes) VALUES (1, %1, 'Check the wind')")
                 .arg(int(CF::JobRecommendation)));
        Exec(QStringLiteral("INSERT INTO PABR (ClientID, PABRID, PABRName, PABRType, StartOrRecheckedDate, EndDate, "
                            "RecNum, HasRecheckDate, BudgetType, Season, URI) VALUES (1, 501, '00002 - 00001', 1, "
                            "#5/6/2024#, #5/6/2024#, 2, 0, 0, 2024, 'PABR501')"));
        ChemLine(25, 501, CF::PdkCreek, CF::ConChem, 3, 4, 150);
        Exec(QStringLiteral("INSERT INTO JobNotes (ClientID, JobNo, Notes) VALUES (1, 25, 'Recheck')"));
    }
    // Where a report's pages go: the folder VEK_SHOT_DIR names (to look at them), else the test's own.
    QString PdfPath(const QString &Name) const
    {
        const QString dir = qEnvironmentVariable("VEK_SHOT_DIR");
        return QDir(dir.isEmpty() ? Dir() : dir).filePath(Name);
    }
    int Count(const QString &Text) const { return int(Recorder->Texts.count(Text)); }
    // How often an amount prints outside the detail lines: in the date, project and report totals.
    int Totals(double Amount) const
    {
        const QString text = SysUtils::Format(QStringLiteral("%m"), {Amount});
        return Count(text) - int(Recorder->Column(QStringLiteral("txtTotal")).count(text));
    }

    std::shared_ptr<TReportRecorder> Recorder = std::make_shared<TReportRecorder>();
};

} // namespace

TEST_F(DiaryReportsTest, ConciseRecommendationsHeadEachJobOncePrintEachPaddockOnceAndTimeTheValidity)
{
    Recommendations();
    Recorder->PdfFile = PdfPath(QStringLiteral("concise.pdf"));
    DiaryReports::ShowConciseRecommendationsReport(SysUtils::EncodeDate(2024, 5, 6));
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_GT(QFileInfo(Recorder->PdfFile).size(), 0);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Recommendation Report for ") + SysUtils::DateToStr(SysUtils::EncodeDate(2024, 5, 6)));
    // Job 21: Creek, then Top's chemical lines and its fertiliser line; job 25: Creek again.
    ASSERT_EQ(Recorder->Rows.size(), 5u);
    EXPECT_EQ(Recorder->Column(QStringLiteral("lblPdk")),
              (QStringList{QStringLiteral("Creek"), QStringLiteral("Top"), QString(), QString(), QStringLiteral("Creek")}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("Timing")),
              (QStringList{QStringLiteral("1 - 55"), QStringLiteral("1 - 55"), QStringLiteral("1 - 55"),
                           QStringLiteral("1 - 55"), QStringLiteral("Now")}));
    // Rate per 100 L only on chemical lines: 0 for a water rate of 0, else rate x 100 / water rate.
    QStringList per100 = Recorder->Column(QStringLiteral("PCWater"));
    EXPECT_EQ(per100.first(), QStringLiteral("0"));
    EXPECT_EQ(per100.last(), QStringLiteral("2"));
    per100 = per100.mid(1, 3);
    per100.sort();
    EXPECT_EQ(per100, (QStringList{QString(), QStringLiteral("1.5"), QStringLiteral("2")}));
    // One heading per job although the group changes with each paddock; notes from the job.
    EXPECT_EQ(Count(QStringLiteral("Recommendation #: 00001 - 00001")), 1);
    EXPECT_EQ(Count(QStringLiteral("Recommendation #: 00002 - 00001")), 1);
    EXPECT_EQ(Recorder->Texts.filter(QStringLiteral("Ground Speed: 8")),
              QStringList{QStringLiteral("Chemical Application Recommendations:  Ground Speed: 8     Band %: 50    "
                                         "Config %:80")});
    EXPECT_EQ(Count(QStringLiteral("Check the wind")), 1);
    // A later job's heading shows its comments label again after the hidden headings of the job before.
    EXPECT_EQ(Count(QStringLiteral("Recheck")), 1);
    EXPECT_EQ(Count(QStringLiteral("Comments")), 2);
}

TEST_F(DiaryReportsTest, ChemicalRecommendationsTakeTheRowsNotesAndTheHorticulturePercentage)
{
    Recommendations();
    Exec(QStringLiteral("UPDATE ChemRecs SET PcWater = 0.25 WHERE JobNo = 25"));
    Version::Flags().Horticulture = true;
    Recorder->PdfFile = PdfPath(QStringLiteral("chemical.pdf"));
    DiaryReports::ShowChemicalRecommendationsReport(SysUtils::EncodeDate(2024, 5, 6));
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Chemical Recommendations"));
    ASSERT_EQ(Recorder->Rows.size(), 4u);
    EXPECT_EQ(Count(QStringLiteral("Chemical Recommendation #: 00001 - 00001")), 1);
    EXPECT_EQ(Count(QStringLiteral("Chemical Recommendation #: 00002 - 00001")), 1);
    EXPECT_EQ(Count(QStringLiteral("Check the wind")), 1);
    EXPECT_TRUE(Recorder->Texts.filter(QStringLiteral("Recommendations:")).isEmpty());
    EXPECT_EQ(Recorder->Column(QStringLiteral("PCWater")).last(), QStringLiteral("0.25"));
    EXPECT_EQ(Count(QStringLiteral("North")), 1); // one farm section
}

TEST_F(DiaryReportsTest, RecommendationsOfAnotherDayListNothing)
{
    Recommendations();
    DiaryReports::ShowConciseRecommendationsReport(SysUtils::EncodeDate(2024, 5, 7));
    EXPECT_TRUE(Recorder->Rows.empty());
}

class ActivitiesByDate : public DiaryReportsTest {
protected:
    void Line(int Day, int Job, const QString &Pdk, const QString &Area, const QString &CostHa, const QString &Notes,
              const QString &Project, int ProjectID)
    {
        Exec(QStringLiteral("INSERT INTO PaDiaryReport (Farm, Pdk, TheDate, JobNo, Activity, Item, Area, CostHa, "
                            "Season, Notes, ProjectName, ProjectID, Code) VALUES ('North', '%1', #5/%2/2024#, %3, "
                            "'Spraying', 'Glyphosate', '%4', '%5', '2024', %6, %7, %8, NULL)")
                 .arg(Pdk)
                 .arg(Day)
                 .arg(Job)
                 .arg(Area)
                 .arg(CostHa)
                 .arg(Notes.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + Notes + QLatin1Char('\''))
                 .arg(Project.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + Project + QLatin1Char('\''))
                 .arg(ProjectID),
             QStringLiteral("VekWorkLocal"));
    }
    void Lines()
    {
        Line(6, 1, QStringLiteral("Top"), QStringLiteral("10"), QStringLiteral("12.5000"), QStringLiteral("Windy"),
             QStringLiteral("Trial"), 3);
        Line(6, 1, QStringLiteral("Creek"), QStringLiteral("4"), QStringLiteral("12.5"), QStringLiteral("Windy"),
             QStringLiteral("Trial"), 3);
        Line(6, 2, QStringLiteral("Top"), QStringLiteral("10"), QStringLiteral("n/a"), QString(), QString(), 0);
        Line(7, 3, QStringLiteral("Creek"), QStringLiteral("0"), QStringLiteral("20"), QString(), QStringLiteral("Trial"), 3);
        Line(7, 4, QStringLiteral("Creek"), QStringLiteral("5"), QStringLiteral("20"), QString(), QString(), 0);
    }
};

TEST_F(ActivitiesByDate, TotalsRunPerDateAndReportAndAJobsNotesPrintOnce)
{
    Lines();
    Recorder->PdfFile = PdfPath(QStringLiteral("bydate.pdf"));
    DiaryReports::ShowActivitiesByDateReport(QStringLiteral("06/05/2024"), true, true, -999);
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title,
              QStringLiteral("Paddock Activities Diary Report : Activities Grouped by Dates : 06/05/2024"));
    ASSERT_EQ(Recorder->Rows.size(), 5u);
    // 10 x 12.5 and 4 x 12.5 on the 6th (a cost that is no number adds nothing); 5 x 20 on the 7th (area 0: none).
    QStringList lineTotals = Recorder->Column(QStringLiteral("txtTotal"));
    lineTotals.sort();
    QStringList expected;
    for (double v : {0.0, 0.0, 50.0, 100.0, 125.0})
        expected << SysUtils::Format(QStringLiteral("%m"), {v});
    expected.sort();
    EXPECT_EQ(lineTotals, expected);
    // The cost per area reads as money beside them, not as the stored "12.5000"; a text that is no number as it is.
    QStringList perArea = Recorder->Column(QStringLiteral("txtCostHa"));
    perArea.sort();
    EXPECT_EQ(perArea, (QStringList{"$12.50", "$12.50", "$20.00", "$20.00", "n/a"}));
    EXPECT_EQ(Totals(175.0), 1);
    EXPECT_EQ(Totals(100.0), 1);
    EXPECT_EQ(Totals(275.0), 1);
    EXPECT_EQ(Count(QStringLiteral("Report Totals :")), 1);
    EXPECT_EQ(Count(QStringLiteral("Windy")), 1);
    EXPECT_EQ(Count(QStringLiteral("Project Totals :")), 0); // no project groups without the projects option
    EXPECT_GT(QFileInfo(Recorder->PdfFile).size(), 0);

    // Without notes, and prepared again: the totals start from zero each time.
    Recorder->PdfFile.clear();
    DiaryReports::ShowActivitiesByDateReport(QStringLiteral("06/05/2024"), true, false, -999);
    EXPECT_EQ(Count(QStringLiteral("Windy")), 0);
    EXPECT_EQ(Totals(275.0), 1);
}

TEST_F(ActivitiesByDate, WithProjectsTheLinesGroupByProjectAndOneProjectCanBeChosen)
{
    Lines();
    CompanySettings::SetUseProjects(true);
    DiaryReports::ShowActivitiesByDateReport(QStringLiteral("06/05/2024"), true, true, -999);
    ASSERT_EQ(Recorder->Rows.size(), 5u);
    EXPECT_EQ(Count(QStringLiteral("Project Totals :")), 2);
    EXPECT_EQ(Count(QStringLiteral("Project :")), 1); // the unnamed project has no caption
    EXPECT_GE(Count(QStringLiteral("None")), 2);      // its name and code
    EXPECT_EQ(Totals(100.0), 2); // no-project total and its 7 May date
    EXPECT_EQ(Totals(175.0), 2); // Trial's total and its 6 May date

    DiaryReports::ShowActivitiesByDateReport(QStringLiteral("06/05/2024"), true, true, 3);
    EXPECT_EQ(Recorder->Rows.size(), 3u);
    EXPECT_EQ(Totals(175.0), 3); // date, project and report
}
