// The cotton ginning report on the cropping client: the selector's own lists (the destinations cotton harvests use,
// the cotton crops and varieties), and the listing of modules and bales: later harvests first, "<none>" for a module
// without destination, plans left out, discounts and premiums as rate times lint weight summed per module, crop and
// report. No report writes client data.

#include "lib/ovcont/DatePanel.h"
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/vek/shell/ReportRecorder.h"
#include "tests/vek/support/CroppingClientTest.h"
#include "tests/vek/support/QueryRows.h"
#include "vek/cropreports/CottonReports.h"
#include "vek/cropreports/forms/CottonReportForms.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/ReportSelections.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>

using namespace CroppingFixture;

namespace {

// The numbers tie the seeded rows together: SetUp creates the names under them, and Module and the
// wheat row refer to them. The silo lies between the two gins, so a destination list that ignored
// the crop would show it among them.
constexpr int CropCotton = 70, VarietySicot = 701, GinA = 71, SiloW = 72, GinB = 73;

// SetUp seeds one crop of cotton with its modules and bales, routes previews to Recorder and
// copies the tables; a test runs the report and reads what Recorder kept; TearDown compares the
// tables with the copy. GoogleTest builds a new fixture object for each test, so Recorder and
// Before start fresh each time.
class CottonReportsTest : public TCroppingClientTest {
protected:
    void SetUp() override
    {
        TCroppingClientTest::SetUp();
        Exec(QStringLiteral("INSERT INTO CropNames (ClientID, CropID, CropName, CropType) VALUES (1, %1, 'Cotton', "
                            "'Cotton')").arg(CropCotton));
        Exec(QStringLiteral("INSERT INTO CropVarieties (ClientID, VarietyID, CropID, Variety) VALUES (1, %1, %2, "
                            "'Sicot')").arg(VarietySicot).arg(CropCotton));
        // Paddock, season and crop code are the same as those Module writes, so this is the
        // planted crop that the modules belong to. PABRID 0 marks real records, while a plan's
        // carry the budget's number.
        Exec(QStringLiteral("INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropID, VarietyID, Area, PABRID) "
                            "VALUES (1, %1, '2024', 'C', %2, %3, 30, 0)").arg(PdkCreek).arg(CropCotton).arg(VarietySicot));
        // The first element spells out std::pair so that the list's type can be deduced; the
        // braced ones after it are converted to that type.
        for (const auto &[id, name] : {std::pair{GinA, "Gin A"}, {SiloW, "Silo W"}, {GinB, "Gin B"}})
            Exec(QStringLiteral("INSERT INTO HarDsLst (ClientID, HarvDestID, Destination) VALUES (1, %1, '%2')")
                     .arg(id).arg(QLatin1String(name)));
        // Module M1 at gin A on 1 April, M2 without destination on 20 April, a plan's module at gin B; wheat into
        // the silo.
        Module(9001, QStringLiteral("M1"), 4, 1, GinA, 0);
        Module(9002, QStringLiteral("M2"), 4, 20, 0, 0);
        // The plan's module has the latest date of all, so it would head the listing if plans were
        // let in. It is also the one harvest that uses Gin B, which the selector is still expected
        // to offer.
        Module(9003, QStringLiteral("MP"), 4, 25, GinB, BudgetID);
        Exec(QStringLiteral("INSERT INTO HarvRecs (ClientID, JobNo, PdkID, [Year], CropCode, CropID, VarietyID, "
                            "HarvDestID, PABRID, HarvRecsKey) VALUES (1, 9104, %1, '2024', 'A', %2, %3, %4, 0, 9004)")
                 .arg(PdkTop).arg(CropWheat).arg(VarietyMace).arg(SiloW));
        // B2 has no lint weight: its rates count for nothing.
        Bale(9001, QStringLiteral("B1"), 200, 0.1, 0, 0.05, 400, 370);
        // The rates are high on purpose: if they were added up without the weight, the discounts
        // of M1 would no longer come to 20.
        Bale(9001, QStringLiteral("B2"), 0, 0.5, 0.5, 0.7, 0, 0);
        Bale(9002, QStringLiteral("B3"), 100, 0.2, 0.13, 0.04, 150, 113);
        // The amounts are far from those of the other bales, so a leak of the plan shows up at
        // once as 999.00 or in the sums.
        Bale(9003, QStringLiteral("BP"), 500, 1, 1, 1, 999, 999);
        QRPreview::RegisterPreviewHandler(Recorder);
        // The copy is taken after the last insert; taken earlier, the seeded rows themselves would
        // count as changes in TearDown.
        for (const QString &t : ReadTables)
            Before[t] = QueryRows(QStringLiteral("SELECT * FROM ") + t);
    }
    void TearDown() override
    {
        for (const QString &t : ReadTables)
            EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM ") + t), Before.value(t)) << t.toStdString();
        // The handler and the selections are not members of the fixture, so they are put back
        // here; otherwise the next test would start with this one's recorder and choices.
        QRPreview::RegisterPreviewHandler(nullptr);
        ReportSelections::ResetSelections();
        TCroppingClientTest::TearDown();
    }
    // Key serves both as job number and as HarvRecsKey, the value that Bale uses to attach its
    // rows. Dest 0 stands for no destination, and PABRID is 0 for a real harvest or a budget's
    // number for a plan.
    void Module(int Key, const QString &Receipt, int Month, int Day, int Dest, int PABRID)
    {
        // The date goes into the text as an SQL literal through arg, while the other values are
        // bound; :K is named twice and bound once.
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO HarvRecs (ClientID, JobNo, PdkID, [Year], CropCode, CropID, "
                                            "VarietyID, HarvDestID, PABRID, HarvRecsKey, Receipt, TheDate) VALUES (1, :K, "
                                            ":P, '2024', 'C', :C, :V, :D, :B, :K, :R, %1)")
                                 .arg(dbUtil::DateToSQL(SysUtils::EncodeDate(2024, Month, Day))),
                             {{QStringLiteral("K"), Key}, {QStringLiteral("P"), PdkCreek}, {QStringLiteral("C"), CropCotton},
                              {QStringLiteral("V"), VarietySicot}, {QStringLiteral("D"), Dest},
                              {QStringLiteral("B"), PABRID}, {QStringLiteral("R"), Receipt}});
    }
    // Grade, Colour and Premium are rates per unit of lint weight, whereas Gross and Net are whole
    // amounts. B1 with 200 of lint and a grade rate of 0.1 thus has a discount of 20.
    void Bale(int Key, const QString &Number, double Lint, double Grade, double Colour, double Premium, double Gross,
              double Net)
    {
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO CottRecs (ClientID, HarvRecsKey, BaleNumbers, LintKg, "
                                            "GradeDiscounts, ColourDiscounts, OtherPremiums, GrossIncome, NetIncome) "
                                            "VALUES (1, :K, :N, :L, :G, :C, :P, :I, :T)"),
                             {{QStringLiteral("K"), Key}, {QStringLiteral("N"), Number}, {QStringLiteral("L"), Lint},
                              {QStringLiteral("G"), Grade}, {QStringLiteral("C"), Colour},
                              {QStringLiteral("P"), Premium}, {QStringLiteral("I"), Gross}, {QStringLiteral("T"), Net}});
    }
    // Keeps the order on screen, so comparing the result checks the sorting as well as the
    // contents.
    static QStringList Entries(const QListWidget *List)
    {
        QStringList entries;
        for (int i = 0; i < List->count(); ++i)
            entries << List->item(i)->text();
        return entries;
    }
    const QStringList ReadTables = {QStringLiteral("HarvRecs"), QStringLiteral("CottRecs"), QStringLiteral("CropStats")};
    std::shared_ptr<TReportRecorder> Recorder = std::make_shared<TReportRecorder>();
    QMap<QString, QStringList> Before;
};

// Two decimals are forced, so 20 gives "20.00". The texts must be spelled this way because the
// list lookups in the tests compare whole strings.
QString Money(double V)
{
    return SysUtils::FormatFloat(QStringLiteral("#########0.00"), V);
}

} // namespace

TEST_F(CottonReportsTest, TheListingSortsModulesAndSumsDiscountsAndPremiumsOverTheLintWeight)
{
    Recorder->PdfFile = QDir(Dir()).filePath(QStringLiteral("cotton.pdf"));
    // With VEK_SHOT_DIR set the PDF goes to that folder instead of the test's own. The path has to
    // be in place before the report runs, and the page check below reads it back from Recorder
    // either way.
    if (const QString shots = qEnvironmentVariable("VEK_SHOT_DIR"); !shots.isEmpty())
        Recorder->PdfFile = QDir(shots).filePath(QStringLiteral("cotton-ginning.pdf"));
    CottonReportForms::ShowCottonModulesReport(QStringLiteral("2024"), CottonReports::ReportSQL(false, 0, 0), true);
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Cotton Ginning Modules Report : Listed By Crops 2024"));
    // The later module first, its bales ascending; the plan's bale never.
    EXPECT_EQ(Recorder->Column(QStringLiteral("DetailsBaleNumbers")),
              (QStringList{QStringLiteral("B3"), QStringLiteral("B1"), QStringLiteral("B2")}));
    // Joined for the failure messages alone. The checks ask the list itself, where "33.00" is not
    // found inside a longer figure such as "133.00".
    const QString text = Recorder->Texts.join('|');
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Cotton/Sicot"))) << text.toStdString();
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("<none>"))) << text.toStdString();
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Gin A")));
    // Discounts: M2 100 x (0.2 + 0.13), M1 200 x 0.1 and nothing of B2's; premiums 100 x 0.04 and 200 x 0.05.
    const double m2 = 100 * (0.2 + 0.13), m1 = 200 * 0.1, p2 = 100 * 0.04, p1 = 200 * 0.05;
    // Discounts are 33 for M2 and 20 for M1, 53 together; premiums are 4 and 10, 14 together.
    // Gross income is 400 + 150 = 550 and net income 370 + 113 = 483.
    for (const double v : {m2, m1, m1 + m2, p2, p1, p1 + p2, 550.0, 483.0})
        EXPECT_TRUE(Recorder->Texts.contains(Money(v))) << Money(v).toStdString() << "\n" << text.toStdString();
    // 999.00 is the plan bale's income, and 500.00 would be its premium, 500 x 1.
    for (const double v : {999.0, 500.0})
        EXPECT_FALSE(Recorder->Texts.contains(Money(v))) << v;
    // The report's totals on the PDF's last page.
    const std::vector<QStringList> pages = ReportTest::PdfPageTexts(Recorder->PdfFile);
    // An assertion that stops the test, since back() on an empty vector is undefined.
    ASSERT_FALSE(pages.empty());
    const QString last = pages.back().join('\n');
    for (const QString &t : {QStringLiteral("Totals:"), QStringLiteral("Discounts :"), Money(m1 + m2), Money(p1 + p2)})
        EXPECT_TRUE(last.contains(t)) << t.toStdString() << "\n" << last.toStdString();
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(CottonReportsTest, TheSelectorOffersCottonDestinationsAndCropsAndNarrowsTheListing)
{
    auto form = T_ReportSelector::Create<TCottonReports>();
    form->show();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Cotton Reports"));
    EXPECT_EQ(form->cbReportList->currentText(), QStringLiteral("Cotton Ginning Modules : Grouped By Crops"));
    EXPECT_EQ(form->TheStory->text(), QStringLiteral("This report lists Cotton Ginning Modules and their respective "
                                                     "details.The report groups records by crops. "));
    EXPECT_EQ(form->grpSelect_1->title(), QStringLiteral("Step &2 Select Delivery Destinations"));
    EXPECT_EQ(form->grpSelect_2->title(), QStringLiteral("Step &3 Select Crops "));
    EXPECT_TRUE(form->CurrentPdk->isHidden());
    // The silo of the wheat harvest is not offered; the wheat crop neither.
    EXPECT_EQ(Entries(form->AvailableItems), (QStringList{QStringLiteral("Gin A"), QStringLiteral("Gin B")}));
    // The selector writes crop and variety with a colon, the report with a slash, so the two texts
    // are not interchangeable.
    EXPECT_EQ(Entries(form->AvailableAreas), QStringList{QStringLiteral("Cotton: Sicot")});
    if (const QString shots = qEnvironmentVariable("VEK_SHOT_DIR"); !shots.isEmpty())
        form->grab().save(QDir(shots).filePath(QStringLiteral("cotton-selector.png")));

    // Gin A chosen: the module without destination goes.
    form->AvailableItems->item(0)->setSelected(true);
    form->AvailableAreas->item(0)->setSelected(true);
    // Sets every entry one way or the other, so a season that the form had selected beforehand is
    // cleared too.
    for (int i = 0; i < form->YearList->count(); ++i)
        form->YearList->item(i)->setSelected(form->YearList->item(i)->text() == QLatin1String("2024"));
    form->btDoItClick();
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Column(QStringLiteral("DetailsBaleNumbers")), (QStringList{QStringLiteral("B1"), QStringLiteral("B2")}));
    EXPECT_EQ(Recorder->Title, QStringLiteral("Cotton Ginning Modules Report : Listed By Crops 2024"));

    // Between two dates that hold only M2's harvest, no destination chosen (so every one): the module without one.
    form->AvailableItems->item(0)->setSelected(false);
    // The index is set before the click handler is called, because the handler has to act on the
    // new choice. The dates follow once the form is in that mode.
    form->GrpReportDateType->SetItemIndex(1);
    form->GrpReportDateTypeClick();
    // M1 of 1 April falls before the range. The plan's module of 25 April falls inside it, so its
    // absence below shows that plans stay out under a date filter too.
    form->DatePanel1->SetFromDate(SysUtils::EncodeDate(2024, 4, 10));
    form->DatePanel1->SetToDate(SysUtils::EncodeDate(2024, 4, 30));
    form->btDoItClick();
    // Calls counts on over the whole test, while the columns, rows and texts are those of the
    // latest run.
    ASSERT_EQ(Recorder->Calls, 2);
    EXPECT_EQ(Recorder->Column(QStringLiteral("DetailsBaleNumbers")), QStringList{QStringLiteral("B3")})
        << Recorder->Title.toStdString() << Recorder->Texts.join('|').toStdString();
    // The expected dates go through DateToStr as well, so the check does not depend on the date
    // format in force.
    EXPECT_TRUE(Recorder->Title.endsWith(QStringLiteral("Between ") + SysUtils::DateToStr(SysUtils::EncodeDate(2024, 4, 10)) +
                                         QStringLiteral(" and ") + SysUtils::DateToStr(SysUtils::EncodeDate(2024, 4, 30))))
        << Recorder->Title.toStdString();

    // The summary style: no bale lines, the module's totals still.
    form->FullorSummary->SetItemIndex(1);
    form->btDoItClick();
    ASSERT_EQ(Recorder->Calls, 3);
    EXPECT_TRUE(Recorder->Rows.empty());
    EXPECT_TRUE(Recorder->Texts.contains(Money(100 * (0.2 + 0.13)))) << Recorder->Texts.join('|').toStdString();
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("M2")));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}
