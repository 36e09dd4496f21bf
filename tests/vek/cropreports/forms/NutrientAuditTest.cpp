// The nutrient audit on the cropping client: the option form's nutrients and story, the crosstab by seasons and
// by dates, the balance lines per season and paddock against the test's own arithmetic, the single-season header,
// nutrients without amounts getting no column, the crop label and a page per farm under Pemberlo. No report
// writes client data.

#include "platform/report/QRExport.h"
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/vek/shell/ReportRecorder.h"
#include "tests/vek/support/CroppingClientTest.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/SaveShot.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/cropreports/NutrientAudit.h"
#include "vek/cropreports/forms/NutrientAuditForms.h"
#include "vek/db/Settings.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/ReportSelections.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QScopeGuard>

using namespace CroppingFixture;

namespace {

// The nutrient ids also serve as column names in the audit's query:
// ApplicationsOfOneSeasonShareOneRow reads nitrogen from the field named "901".
constexpr int NutN = 901, NutP = 902, NutS = 903, ConUrea = 190, CropCanola = 8;
// A paddock name with both quote kinds, ";" and "%2".
const QString CreekName = QStringLiteral("O'Neil \"Creek\"; %2");

// SetUp seeds a small set of applications and one harvest, then snapshots the tables in
// ReadTables; TearDown compares them again after each test. A test that adds rows to one of these
// tables must therefore delete them before it ends, or the comparison fails although the report
// wrote nothing.
class NutrientAuditTest : public TCroppingClientTest {
protected:
    // The order matters: the base class prepares the client first, the seed rows follow, and the
    // snapshot comes last so that the seeds count as the starting state.
    void SetUp() override
    {
        TCroppingClientTest::SetUp();
        // A size of 100 ha lets treated hectares read directly as a percentage of the paddock: 50
        // ha treated gives a factor of 0.5.
        Exec(QStringLiteral("UPDATE PdkStats SET [Size] = 100 WHERE PdkID = %1").arg(PdkTop));
        // The name is bound, not pasted in: its apostrophe would end an SQL literal, and a later
        // chained .arg would take its "%2" for a marker.
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE PdkStats SET [Size] = 50, Pdk = :N WHERE PdkID = :P"),
                             {{QStringLiteral("N"), CreekName}, {QStringLiteral("P"), PdkCreek}});
        // Sulphur gets a master row here but no share in the fertiliser below, which makes it the
        // nutrient known to the client yet without any amount.
        for (const auto &[id, name, shortName] : {std::tuple{NutN, "Nitrogen", "N"}, {NutP, "Phosphorus", "P"},
                                                  {NutS, "Sulphur", "S"}})
            Exec(QStringLiteral("INSERT INTO MasterNutrients (NutrientID, Nutrient, ShortName) VALUES (%1, '%2', '%3')")
                     .arg(id).arg(QLatin1String(name), QLatin1String(shortName)));
        Exec(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type) VALUES (1, %1, 'Urea test', 1)").arg(ConUrea));
        // With 46 percent, a rate of 100 supplies 46 of nitrogen per treated hectare; over half a
        // paddock that averages 23.
        Exec(QStringLiteral("INSERT INTO FertNutrList (ConID, NutrientID, [Percent]) VALUES (%1, %2, 46)").arg(ConUrea).arg(NutN));
        Exec(QStringLiteral("INSERT INTO FertNutrList (ConID, NutrientID, [Percent]) VALUES (%1, %2, 10)").arg(ConUrea).arg(NutP));
        // Top: 50 of 100 ha at 100 in 2024, 100 ha at 200 in 2023, and a plan's 1000 that never counts; Creek: 25
        // of 50 ha at 100 in 2024.
        Fert(70, PdkTop, 2024, 5, 1, 50, 100, 0);
        Fert(71, PdkTop, 2023, 5, 1, 100, 200, 0);
        // The nonzero PABRID is what sets this row apart as a plan's. Counted by mistake, it would
        // add 46 * 1000 * 0.01 * 0.5 = 230 of nitrogen to Top's 2024.
        Fert(72, PdkTop, 2024, 5, 2, 50, 1000, BudgetID);
        Fert(73, PdkCreek, 2024, 6, 1, 25, 100, 0);
        // Top's canola: 40 units harvested, removing 2 kg of nitrogen a unit.
        Exec(QStringLiteral("INSERT INTO CropNutrRemoved (ClientID, CropID, NutrientId, Amount) VALUES (1, %1, %2, 2)")
                 .arg(CropCanola).arg(NutN));
        // The harvested area of 50 differs from the paddock's 100 ha on purpose of the arithmetic:
        // 2 * 40 / 100 gives the expected 0.8, while dividing by the harvested area would give
        // 1.6.
        Exec(QStringLiteral("INSERT INTO HarvRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, TheDate, PABRID, "
                            "CropID, TotUnits) VALUES (1, 74, %1, '2024', 'C', 50, %2, 0, %3, 40)")
                 .arg(PdkTop).arg(dbUtil::DateToSQL(SysUtils::EncodeDate(2024, 11, 1))).arg(CropCanola));
        // Previews go to the recorder from here on, so Run leaves its pages in Pages for the test
        // to read.
        QRPreview::RegisterPreviewHandler(Pages);
        for (const QString &t : ReadTables)
            Before[t] = QueryRows(QStringLiteral("SELECT * FROM ") + t);
    }
    // The tables are compared while the client's database is still there, before the base class
    // tears down. EXPECT rather than ASSERT lets the resets below run even when a table differs.
    void TearDown() override
    {
        for (const QString &t : ReadTables)
            EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM ") + t), Before.value(t)) << t.toStdString();
        QRPreview::RegisterPreviewHandler(nullptr);
        KeyForms::SetModalRunner(nullptr);
        ReportSelections::ResetSelections();
        // The Pemberlo test finishes with the switch on, so it has to be put back for the tests
        // that follow.
        CompanySettings::SetCompanySwitch(CompanySettings::csPemberlo, false);
        TCroppingClientTest::TearDown();
    }
    // Inserts one application of the test fertiliser. Year is used twice, as the season text and
    // as the year of the date, so the two cannot disagree. PABRID 0 marks an actual application.
    // Each .arg fills the lowest marker left, so the calls must keep the order of the columns.
    void Fert(int Job, int Pdk, int Year, int Month, int Day, double Area, double Rate, int PABRID)
    {
        Exec(QStringLiteral("INSERT INTO FertRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, TheDate, PABRID, "
                            "ConID, Rate) VALUES (1, %1, %2, '%3', 'A', %4, %5, %6, %7, %8)")
                 .arg(Job).arg(Pdk).arg(Year).arg(Area).arg(dbUtil::DateToSQL(SysUtils::EncodeDate(Year, Month, Day)))
                 .arg(PABRID).arg(ConUrea).arg(Rate));
    }
    // Builds the audit and previews it, always offering all three nutrients, so dropping an empty
    // column is left to the report. The dates matter only with TwoDates and may stay 0 otherwise.
    void Run(bool TwoDates, const QString &Season, TDateTime From = 0, TDateTime To = 0)
    {
        const NutrientAudit::TAuditRun run = NutrientAudit::BuildAuditRun(TwoDates, From, To, Season);
        NutrientAuditForms::PreviewNutrientAudit(run.Suffix, run.SQL, run.SortFields,
                                                 {QStringLiteral("Nitrogen"), QStringLiteral("Phosphorus"),
                                                  QStringLiteral("Sulphur")});
    }
    const QStringList ReadTables = {QStringLiteral("FertRecs"), QStringLiteral("HarvRecs"),
                                    QStringLiteral("CropStats"), QStringLiteral("PdkStats")};
    // Shared ownership lets the preview handler and the tests hold the same recorder.
    std::shared_ptr<TRecordingPreview> Pages = std::make_shared<TRecordingPreview>();
    QMap<QString, QStringList> Before;
};

// Formats an expected figure for comparison with the printed text. The three sections cover
// positive, negative and zero: 1234.5 gives "1,234.5", -0.8 gives "-0.8", and 0 gives a single
// space instead of "0.0".
QString K(double V)
{
    return SysUtils::FormatFloat(QStringLiteral("#,##0.0;-#,##0.0; "), V);
}

} // namespace

TEST_F(NutrientAuditTest, SeasonsGiveABalancePerSeasonAndPerPaddock)
{
    // With "9999" and no season selected, both 2023 and 2024 are reported.
    Run(false, QStringLiteral("9999"));
    ASSERT_EQ(Pages->Calls, 1);
    // Sulphur has no amounts: no column.
    const QStringList heads = Pages->BandTexts(QStringLiteral("ColHead"));
    EXPECT_TRUE(heads.contains(QStringLiteral("N"))) << heads.join('|').toStdString();
    EXPECT_TRUE(heads.contains(QStringLiteral("P")));
    EXPECT_FALSE(heads.contains(QStringLiteral("S")));
    EXPECT_TRUE(heads.contains(QStringLiteral("Applied/Removed")));
    // Top 2024: 46 % of 100 over half the paddock, 10 % likewise; 2 x 40 units over 100 ha removed.
    const double n24 = 46 * 100 * 0.01 * 50 / 100, p24 = 10 * 100 * 0.01 * 50 / 100, removed = -2.0 * 40 / 100;
    // The 2023 application covered all 100 ha, so no area factor is needed: 92 of nitrogen and 20
    // of phosphorus.
    const double n23 = 46 * 200 * 0.01, p23 = 10 * 200 * 0.01;
    const QStringList details = Pages->BandTexts(QStringLiteral("Details"));
    for (const QString &v : {K(n24), K(p24), K(removed), K(n23), K(p23), QStringLiteral("Applied"), QStringLiteral("Removed")})
        EXPECT_TRUE(details.contains(v)) << v.toStdString() << "\n" << details.join('|').toStdString();
    // The plan's rate never counts.
    EXPECT_FALSE(details.contains(K(46 * 1000 * 0.01 * 0.5)));
    const QStringList years = Pages->BandTexts(QStringLiteral("YearFooter"));
    // The removal is already negative, so the balance is a plain sum: 23 - 0.8 = 22.2.
    EXPECT_TRUE(years.contains(K(n24 + removed))) << years.join('|').toStdString();
    EXPECT_TRUE(years.contains(K(n23)));
    EXPECT_EQ(years.filter(QStringLiteral("Year Balance :")).size(), 3); // Top 2023, Top 2024, Creek 2024
    const QStringList pdks = Pages->BandTexts(QStringLiteral("PdkFooter"));
    // The paddock balance runs across seasons: 23 - 0.8 + 92 = 114.2 for nitrogen, and 5 + 20 = 25
    // for phosphorus below.
    EXPECT_TRUE(pdks.contains(K(n24 + removed + n23))) << pdks.join('|').toStdString();
    EXPECT_TRUE(pdks.contains(K(p24 + p23)));
    EXPECT_TRUE(pdks.contains(K(46 * 100 * 0.01 * 25 / 50))); // Creek
    EXPECT_EQ(pdks.filter(QStringLiteral("Paddock Balance :")).size(), 2);
    // Season headings for several seasons; the quoted paddock name as stored, its one crop as its label.
    const QStringList seasons = Pages->BandTexts(QStringLiteral("QRGroup1"));
    EXPECT_TRUE(seasons.contains(QStringLiteral("2023")) && seasons.contains(QStringLiteral("2024")));
    const QStringList paddocks = Pages->BandTexts(QStringLiteral("PdkGroup"));
    EXPECT_TRUE(paddocks.contains(CreekName)) << paddocks.join('|').toStdString();
    EXPECT_TRUE(paddocks.contains(QStringLiteral("Wheat / Mace"))) << paddocks.join('|').toStdString();
    EXPECT_TRUE(Pages->BandTexts(QStringLiteral("PageFooter")).join(' ').contains(QLatin1String("Rate X (Treated Area/Total Paddock Area)")));
}

TEST_F(NutrientAuditTest, OneSeasonHidesItsHeadingButKeepsItsBalance)
{
    // The season is set both in the shared selection and in the argument to Run; TearDown clears
    // the selection again.
    ReportSelections::SelectedYears().Add(QStringLiteral("2024"));
    Run(false, QStringLiteral("2024"));
    ASSERT_EQ(Pages->Calls, 1);
    const QStringList years = Pages->BandTexts(QStringLiteral("YearFooter"));
    // 46 * 0.5 - 0.8 = 22.2, the same balance Top's 2024 has when several seasons are listed.
    EXPECT_TRUE(years.contains(K(46 * 0.5 - 0.8))) << years.join('|').toStdString();
    EXPECT_FALSE(years.contains(K(92))); // 2023 filtered out
    // The heading band shrinks to a line and shows nothing; the season's balance stays.
    EXPECT_EQ(Pages->BandTexts(QStringLiteral("QRGroup1")), QStringList());
    EXPECT_EQ(years.filter(QStringLiteral("Year Balance :")).size(), 2); // Top and Creek
    EXPECT_TRUE(Pages->BandTexts(QStringLiteral("Title")).join(' ').contains(QLatin1String("Nutrient Audit Report 2024")));
}

TEST_F(NutrientAuditTest, TwoDatesIgnoreTheSeasonListAndKeepDatesInOrder)
{
    // A season chosen before the switch to dates does not filter.
    ReportSelections::SelectedYears().Add(QStringLiteral("2023"));
    const TDateTime from = SysUtils::EncodeDate(2024, 1, 1), to = SysUtils::EncodeDate(2024, 12, 31);
    const NutrientAudit::TAuditRun run = NutrientAudit::BuildAuditRun(true, from, to, QStringLiteral("2023"));
    EXPECT_TRUE(run.Suffix.startsWith(QLatin1String(" Between "))) << run.Suffix.toStdString();
    EXPECT_EQ(run.SortFields, QStringLiteral("Farm;Pdk;Year;TheDate"));
    // ReadSuffix recovers the mode from the suffix text alone, so the wording BuildAuditRun
    // produces and the reading of it must change together.
    EXPECT_TRUE(NutrientAudit::ReadSuffix(run.Suffix).DatesMode);
    EXPECT_FALSE(NutrientAudit::ReadSuffix(run.Suffix).SingleSeason);
    Run(true, QStringLiteral("2023"), from, to);
    ASSERT_EQ(Pages->Calls, 1);
    const QStringList details = Pages->BandTexts(QStringLiteral("Details"));
    EXPECT_TRUE(details.contains(K(23))) << details.join('|').toStdString();
    EXPECT_FALSE(details.contains(K(92))); // the 2023 record lies outside the dates
    // Each row is one date's, which it shows.
    EXPECT_TRUE(details.contains(SysUtils::DateToStr(SysUtils::EncodeDate(2024, 5, 1)))) << details.join('|').toStdString();
    EXPECT_TRUE(Pages->BandTexts(QStringLiteral("ColHead")).contains(QStringLiteral("Date")));
    const QStringList pdks = Pages->BandTexts(QStringLiteral("PdkFooter"));
    EXPECT_TRUE(pdks.contains(K(23 - 0.8))) << pdks.join('|').toStdString();
    // The sorted query reads back by date within the season.
    auto q = dbUtil::OpenBoundQuery(NutrientAudit::SortedSQL(run.SQL, run.SortFields), {});
    QStringList dates;
    // Only Top has two dated rows in the range, the application of 1 May and the harvest of 1
    // November. The plan's row of 2 May would make a third.
    for (q->First(); !q->Eof(); q->Next())
        if (q->FieldByName(QStringLiteral("PdkID"))->AsInteger() == PdkTop)
            dates << q->FieldByName(QStringLiteral("THEDATE"))->AsString();
    ASSERT_EQ(dates.size(), 2) << QueryRows(NutrientAudit::SortedSQL(run.SQL, run.SortFields)).join('\n').toStdString()
                               << NutrientAudit::SortedSQL(run.SQL, run.SortFields).toStdString();
    // Converted to dates first, because the order of date texts need not be the order of the days.
    EXPECT_LT(SysUtils::StrToDate(dates[0]), SysUtils::StrToDate(dates[1])) << dates.join('|').toStdString();
}

TEST_F(NutrientAuditTest, PemberloStartsEachFarmOnANewPage)
{
    // The switch is off in the first pass and on in the second, with the same data, so the page
    // count can differ only through it.
    for (const bool pemberlo : {false, true}) {
        CompanySettings::SetCompanySwitch(CompanySettings::csPemberlo, pemberlo);
        // Vines on farm South gets an application of its own.
        Exec(QStringLiteral("DELETE FROM FertRecs WHERE JobNo = 75"));
        Fert(75, PdkVines, 2024, 7, 1, 1, 100, 0);
        Run(false, QStringLiteral("9999"));
        ASSERT_FALSE(Pages->Pages.Pages.empty());
        // The count is that of the latest run alone: two farms share one page without the switch
        // and take one page each with it.
        EXPECT_EQ(Pages->Pages.Pages.size(), pemberlo ? 2u : 1u);
    }
    // Job 75 is not in the snapshot, so it must go before TearDown compares FertRecs.
    Exec(QStringLiteral("DELETE FROM FertRecs WHERE JobNo = 75"));
}

TEST_F(NutrientAuditTest, TheOptionFormListsNutrientsAndHidesTheReportList)
{
    auto form = T_ReportSelector::Create<TNutrientAuditRepForm>();
    form->FormShow();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Nutrient Audit Report "));
    EXPECT_EQ(form->TheStory->text(), NutrientAuditForms::Story());
    // isHidden asks whether the control itself was hidden; isVisible would also be false merely
    // because its window is not on screen.
    EXPECT_TRUE(form->cbReportList->isHidden());
    EXPECT_EQ(form->lblReportName->text(), QStringLiteral("Nutrient Audit Report"));
    EXPECT_TRUE(form->FullorSummary->isHidden());
    QStringList items;
    // The names are looked up one by one, so further nutrients in the list do no harm.
    for (int i = 0; i < form->AvailableItems->count(); ++i)
        items << form->AvailableItems->item(i)->text();
    for (const char *n : {"Nitrogen", "Phosphorus", "Sulphur"})
        EXPECT_TRUE(items.contains(QLatin1String(n))) << items.join('|').toStdString();
    SaveShot(form.get(), QStringLiteral("nutrient-audit-options.png"));
}

TEST_F(NutrientAuditTest, TheListingReadsBackFromThePDF)
{
    auto recorder = std::make_shared<TReportRecorder>();
    recorder->PdfFile = QDir(Dir()).filePath(QStringLiteral("audit.pdf"));
    // This recorder takes the place of Pages, so the results of this test are read from the PDF
    // file and not from the recorded bands.
    QRPreview::RegisterPreviewHandler(recorder);
    Run(false, QStringLiteral("9999"));
    const std::vector<QStringList> pages = ReportTest::PdfPageTexts(recorder->PdfFile);
    ASSERT_EQ(pages.size(), 1u);
    const QString page = pages.front().join(u'\n');
    // The figures are 22.2 for Top's 2024, 114.2 for Top as a whole and -0.8 for the harvest. The
    // Creek name shows that quotes and "%2" reach the page unchanged.
    for (const QString &figure : {QStringLiteral("Nutrient Audit Report"), QStringLiteral("Year Balance :"),
                                  QStringLiteral("Paddock Balance :"), K(23 - 0.8), K(23 - 0.8 + 92), K(-0.8), CreekName})
        EXPECT_TRUE(page.contains(figure)) << figure.toStdString() << "\n" << page.toStdString();
    // The text checks say nothing about layout, so the rendered first page is also compared with a
    // control picture.
    EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(recorder->PdfFile, 1, 50),
                                           QStringLiteral("nutrient-audit-by-seasons.png"), 0.01));
}

TEST_F(NutrientAuditTest, ApplicationsOfOneSeasonShareOneRow)
{
    // A second application on Top in 2024, over the whole paddock at 50: another 23 kg of nitrogen.
    Fert(76, PdkTop, 2024, 8, 1, 100, 50, 0);
    const NutrientAudit::TAuditRun run = NutrientAudit::BuildAuditRun(false, 0, 0, QStringLiteral("9999"));
    const QString sql = NutrientAudit::SortedSQL(run.SQL, run.SortFields);
    auto q = dbUtil::OpenBoundQuery(sql, {});
    QStringList rows;
    // Without the test on Type, the harvest's row for the same paddock and season would be
    // collected too.
    for (q->First(); !q->Eof(); q->Next())
        if (q->FieldByName(QStringLiteral("PdkID"))->AsInteger() == PdkTop &&
            q->FieldByName(QStringLiteral("Year"))->AsString() == QLatin1String("2024") &&
            q->FieldByName(QStringLiteral("Type"))->AsString() == QLatin1String("Applied"))
            rows << q->FieldByName(QString::number(NutN))->AsString();
    ASSERT_EQ(rows.size(), 1) << rows.join('|').toStdString() << "\n" << sql.toStdString();
    // The two applications add up in the one row: 23 from half the paddock at 100 plus 23 from all
    // of it at 50.
    EXPECT_DOUBLE_EQ(rows.front().toDouble(), 46.0);
    Exec(QStringLiteral("DELETE FROM FertRecs WHERE JobNo = 76"));
}
