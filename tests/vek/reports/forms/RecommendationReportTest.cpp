// The recommendation report read back from its prepared pages and its PDF, on three recommendation jobs of the
// cropping fixture (a spraying job on Top and Creek with band and configuration percentages, a rate per 100 of
// water, targets, actives and an applied product; a machinery-only job; a fertilising job); the date-span dialog's
// settings; and the spray order defaults written for a client without and with a row, also when the update fails.
#include "vek/reports/forms/RecommendationReport.h"
#include "vek/reports/forms/ReportsForms.h"

#include "lib/ovcont/DatePanel.h"
#include "lib/ovcont/ovTimePicker.h"
#include "lib/ovdata/ConfigFiler.h"
#include "platform/report/QRExport.h"
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/vek/reports/forms/NamedRecorder.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/KilledChild.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/base/Errors.h"
#include "vek/base/Screens.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/Settings.h"
#include "vek/db/AreaUnit.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PABR.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace CroppingFixture;

namespace {

// Each job is paired with its own recommendation record, and the job numbers also build other
// keys: the machinery rows take 'm80' and 'm81' as URI and 8200 + job (8280, 8281) as WorkRecsKey.
// Changing a number here therefore moves those keys too.
constexpr int JobSpray = 80, JobMachine = 81, JobFertilise = 82;
constexpr int RecSpray = 510, RecMachine = 511, RecFertilise = 512;

// SetUp seeds the client's database and puts a recorder in place of the preview, so a test calls a
// report entry point and then reads what was prepared from Recorder: texts by item name, detail
// rows, pages. The dialog tests use the modal runner in the same way, driving the form from a
// lambda. Both hooks, the area unit object and the metric flag are global, so TearDown has to give
// them back.
class RecommendationReportTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // Expected texts such as 1/07/2024 and 3.8 depend on the date and number formats, so these
        // are fixed before anything is formatted.
        TestSupport::PinFormatSettings();
        BuildWithSettingsIn({2, 3, 4});
        AddReportData();
        // The metric flag is a global shared with other tests; its old value is kept here and put
        // back in TearDown.
        FMetric = Units::UseMetricUnits;
        Units::UseMetricUnits = true;
        for (const char *row : {"(11, 'ha', 'Hectares', 'A', 1, True)", "(6, 'L', 'Litres', 'V', 1, True)",
                                "(993, 'mL', 'Millilitres', 'V', 0.001, True)"})
            Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric) VALUES ") +
                 QLatin1String(row));
        // The lists are built after the three unit rows are in the table. The area unit object
        // follows, once the hectare row and the lists exist.
        Units::CreateUnitsList();
        Units::RefreshUnitsList();
        dbRecs::CreateGlobalAreaUnitObject();
        // These two units show up in the expected cells: 6 gives glyphosate its "L / ha", 993
        // gives the insecticide its "mL/100L".
        Exec(QStringLiteral("UPDATE Consumables SET ApplUnits = 6 WHERE ConID = %1").arg(ConChem));
        Exec(QStringLiteral("UPDATE Consumables SET ApplUnits = 993 WHERE ConID = %1").arg(ConInsect));
        const auto day = [](int M, int D) { return SysUtils::EncodeDate(2024, M, D); };
        // The first date, 28/06/2024, is expected as lblRecheck and the second, 15/07/2024, as
        // lblEndDate, while lblTheDate shows 1/07/2024, the date of the job's own rows. This is
        // the one record written with true as its last argument; the machinery job, written with
        // false, is expected to print no lblRecheck.
        PABR::InsertPABRRecord(ClientID, RecSpray, QStringLiteral("R-0001"), 1, day(6, 28), day(7, 15), 1, 0, 2024, true);
        PABR::InsertPABRRecord(ClientID, RecMachine, QStringLiteral("R-0002"), 1, day(7, 5), day(7, 20), 2, 0, 2024,
                               false);
        PABR::InsertPABRRecord(ClientID, RecFertilise, QStringLiteral("R-0003"), 1, day(7, 10), day(7, 30), 3, 0, 2024,
                               false);
        // The spraying job: glyphosate 2 on Top (10) and Creek (5), the insecticide 0.5 by the 100 of water, applied.
        int key = 8100;
        // Two areas by two products give four rows with keys 8101 to 8104: Top glyphosate, Top
        // insecticide, Creek glyphosate, Creek insecticide. The key goes in twice through %5, as
        // ChemRecsKey and within the URI. All four share SprayID 910, which joins them to the one
        // ChemRecsSpray row below. Applied is -1 for yes and 0 for no.
        for (const auto &[pdk, area] : {std::pair{PdkTop, 10.0}, std::pair{PdkCreek, 5.0}})
            for (const auto &[con, rate, applied] : {std::tuple{ConChem, 2.0, 0}, std::tuple{ConInsect, 0.5, -1}})
                Exec(QStringLiteral("INSERT INTO ChemRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, TheDate, URI, "
                                    "PABRID, Applied, ConID, Rate, ChemRecsKey, SprayID, PcWater, ConcentrationFactor) "
                                    "VALUES (1, %1, %2, '2024', 'A', %3, %4, 'c%5', %6, %7, %8, %9, %5, 910, 0.3, 2)")
                         .arg(JobSpray)
                         .arg(pdk)
                         .arg(area)
                         .arg(dbUtil::DateToSQL(day(7, 1)))
                         .arg(++key)
                         .arg(RecSpray)
                         .arg(applied)
                         .arg(con)
                         .arg(rate));
        Exec(QStringLiteral("INSERT INTO SprayNozzles (NozzleID, ClientID, Nozzle) VALUES (4, 1, 'AIXR 110-02')"));
        // The percentages drive the totals. BandPc 50 halves the product, whereas ConfigPc 0 must
        // count as no reduction: 2 x 15 ha x 50 % is expected as 15, where a literal 0 % would
        // give 0.
        Exec(QStringLiteral("INSERT INTO ChemRecsSpray (ClientID, SprayID, WaterRate, GroundSpd, BandPc, ConfigPc, "
                            "NozzleID, Pressure) VALUES (1, 910, 100, 16, 50, 0, 4, '3')"));
        // This makes the insecticide's rate one per 100 of water, so it prints in cellPer100
        // instead of cellRate. At a water rate of 100 per hectare, 0.5 per 100 L comes to 0.5 per
        // hectare, which is why its total follows the same sum as glyphosate's.
        Exec(QStringLiteral("UPDATE Consumables SET DefaultRateType = 1 WHERE ConID = %1").arg(ConInsect));
        // The target hangs on key 8101 alone, glyphosate on Top. The report's glyphosate row,
        // which covers both areas, is still expected to show it.
        Exec(QStringLiteral("INSERT INTO ChemRecsTgt (ClientID, ChemRecsKey, TargetID, Result) VALUES (1, 8101, %1, 80)")
                 .arg(TargetRyegrass));
        Exec(QStringLiteral("INSERT INTO Actives (ActiveID, Active) VALUES (1, 'glyphosate acid')"));
        // Units 991 and 992 are the numerator and denominator of the active's strength: 450 over
        // these two prints as "450g/L". They are inserted after the unit lists were refreshed
        // above.
        Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit) VALUES (991, 'g')"));
        Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit) VALUES (992, 'L')"));
        Exec(QStringLiteral("INSERT INTO ConsumablesActiveIngredients (ConID, ActiveID, Quantity, NumeratorUnitID, "
                            "DenominatorUnitID) VALUES (%1, 1, 450, 991, 992)")
                 .arg(ConChem));
        Exec(QStringLiteral("INSERT INTO JobNotes (ClientID, JobNo, Notes) VALUES (1, %1, 'Before the rain')").arg(JobSpray));
        // The machines: the boom spray of the spraying job, and the machinery-only job.
        for (const auto &[job, rec, hours, date] :
             {std::tuple{JobSpray, RecSpray, 1.5, day(7, 1)}, std::tuple{JobMachine, RecMachine, 3.0, day(7, 5)}})
            Exec(QStringLiteral("INSERT INTO MachRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, TheDate, URI, "
                                "PABRID, MethodID, Hours, WorkRecsKey) VALUES (1, %1, %2, '2024', 'A', 10, %3, 'm%1', %4, "
                                "2, %5, %6)")
                     .arg(job)
                     .arg(PdkTop)
                     .arg(dbUtil::DateToSQL(date))
                     .arg(rec)
                     .arg(hours)
                     .arg(8200 + job));
        // The job has a single area, Creek with 5 ha, and the latest date of the three, so its row
        // comes last in a report over the whole span.
        Exec(QStringLiteral("INSERT INTO FertRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, TheDate, URI, PABRID, "
                            "ConID, Rate, Applied) VALUES (1, %1, %2, '2024', 'A', 5, %3, 'f1', %4, %5, 80, 0)")
                 .arg(JobFertilise)
                 .arg(PdkCreek)
                 .arg(dbUtil::DateToSQL(day(7, 10)))
                 .arg(RecFertilise)
                 .arg(ConFert));
        // The contact details live in another database, hence the alias. The doubled quote stores
        // O'Hara, and the blank before "1 Creek Rd" is there to show that the printed address
        // starts without it. There is no WHERE, so the update reaches each row of the table.
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE ClientBudget SET ContactFirstName = 'Pat', ContactLastName = "
                                            "'O''Hara', Address1 = ' 1 Creek Rd ', Address2 = 'Box 2', State = 'NSW', "
                                            "Postcode = '2800', Phone = '02 6300 0000', FAX = '02 6300 0001', Mobile = "
                                            "'0400 000 000', Email = 'pat@example.com'"),
                             {}, dbUtil::ClientsAndBudgetsAlias);
        // Registered last, when the data is complete; from here on a preview ends up in the
        // recorder.
        QRPreview::RegisterPreviewHandler(Recorder);
    }
    void TearDown() override
    {
        QRPreview::RegisterPreviewHandler(nullptr);
        // The runners set by the tests capture local variables by reference. One left registered
        // would refer to variables that no longer exist once the test has returned.
        KeyForms::SetModalRunner(nullptr);
        // Released before the base class tears down its own part, in the reverse order of SetUp.
        dbRecs::FreeGlobalAreaUnitObject();
        Units::UseMetricUnits = FMetric;
        TVekDataFixture::TearDown();
    }
    // A name that was not printed gives an empty list, so isEmpty() on the result means that the
    // item is absent from the report.
    QStringList Named(const QString &Name) const { return Recorder->ByName.value(Name); }
    bool FMetric = true;
    // Shared, because the same object is handed to the preview handler and read by the test
    // afterwards.
    std::shared_ptr<TPageRecorder> Recorder = std::make_shared<TPageRecorder>();
};

// The widest case: the spraying job over both areas with most options on, checked from the title
// down to the text of the PDF. The four chemical rows must fold into one row per product, with the
// areas added up to 15 ha.
TEST_F(RecommendationReportTest, OneSprayingJobWithItsAreasInstructionsAndRows)
{
    // The picture and PDF names are set before the preview, since the recorder does its work
    // during that call.
    Recorder->Shot = QStringLiteral("RecommendationReport.png");
    const QString pdf = Dir() + QStringLiteral("/job.pdf");
    Recorder->PdfFile = pdf;
    RecommendationReport::PreviewRecommendationReport(JobSpray, QString(), true, true, false, true, true, true);
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Named(QStringLiteral("lblTitle")), QStringList{"Paddock Recommendations - Season: 2024"});
    EXPECT_EQ(Named(QStringLiteral("lblRecNo")), QStringList{"Recommendation #: R-0001"});
    EXPECT_EQ(Named(QStringLiteral("lblClient")), QStringList{"Client: Red & Gum Creek"});
    EXPECT_EQ(Named(QStringLiteral("lblContact")), QStringList{"Contact: Pat O'Hara"});
    // State and postcode are parted by four blanks and the address lines by two; the comparison is
    // exact, so a change of spacing fails here.
    EXPECT_EQ(Named(QStringLiteral("lblAddress")), QStringList{"1 Creek Rd  Box 2 NSW    2800"});
    EXPECT_EQ(Named(QStringLiteral("lblPhone")), QStringList{"T:02 6300 0000 |  F:02 6300 0001 |  M:0400 000 000"});
    // The areas' lines (the memos' first lines by name, every line among the texts).
    EXPECT_EQ(Named(QStringLiteral("memFarmPdk")), QStringList{"North / Creek  [5ha]"});
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("North / Top  [10ha]")));
    // Both areas carry the same crop and variety, so the line has to appear once for each.
    EXPECT_EQ(Recorder->Texts.count(QStringLiteral("Wheat / Mace")), 2);
    // The same areas as the view of one row per area of a recommendation job holds them.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) & '/' & Sum(JobArea) FROM AllRecommendationsWithCrops WHERE JobNo = %1")
                         .arg(JobSpray)),
              QStringLiteral("2/15"));
    // The machine, the water with its total (15 ha x 100), nozzle, pressure and speed; the band line (50 %); no
    // configuration line for 0.
    const QString machine = Scalar(QStringLiteral("SELECT Method FROM WorkList WHERE MethodID = 2"));
    // The band percentage does not touch the water: the total is 1500 L, not 750. The machine's
    // name is read from WorkList rather than typed in, so the check follows the fixture's data.
    // The two blanks at the end belong to the expected text.
    EXPECT_EQ(Named(QStringLiteral("memInstructions")),
              QStringList{machine + "  |  Water Rate : 100L / ha  Total =1500L  |  Nozzle/ASAE Droplet Size : AIXR "
                                    "110-02  |  Pressure : 3  |  Ground Speed : 16  "});
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Band % : 50")));
    // The texts are joined so that the search also finds the words inside a longer text;
    // contains() on the list itself would match whole entries only.
    EXPECT_FALSE(Recorder->Texts.join(u'|').contains(QStringLiteral("Config %")));
    EXPECT_EQ(Named(QStringLiteral("lblRecheck")), QStringList{"28/06/2024"});
    EXPECT_EQ(Named(QStringLiteral("lblTheDate")), QStringList{"1/07/2024"});
    EXPECT_EQ(Named(QStringLiteral("lblEndDate")), QStringList{"15/07/2024"});
    EXPECT_EQ(Named(QStringLiteral("headPer100")), QStringList{"Per 100L"});
    // The rows: the machine is not one; rate x 15 ha x 50 % x 100 %: glyphosate 15, the insecticide 3.75 -> 3.8.
    ASSERT_EQ(Recorder->Rows.size(), 2u);
    EXPECT_EQ(Recorder->Column(QStringLiteral("txtItem")), (QStringList{"Glyphosate", InsectName}));
    EXPECT_EQ(Recorder->Column(QStringLiteral("cellTotal")), (QStringList{"15", "3.8"}));
    // The mark follows the Applied column: 0 prints a blank, -1 the star that the legend below
    // explains.
    EXPECT_EQ(Recorder->Column(QStringLiteral("cellApplied")), (QStringList{" ", "*"}));
    // Glyphosate by the area, the insecticide by the 100 L of water (0.5 x 100 / 100).
    EXPECT_EQ(Recorder->Rows[0].value(QStringLiteral("cellRate")), QStringLiteral("2"));
    EXPECT_EQ(Recorder->Rows[0].value(QStringLiteral("cellUnit")), QStringLiteral("L / ha"));
    // The item must be missing from the row altogether, not merely printed empty; each product
    // uses exactly one of the two rate cells.
    EXPECT_FALSE(Recorder->Rows[0].contains(QStringLiteral("cellPer100")));
    EXPECT_EQ(Recorder->Rows[1].value(QStringLiteral("cellPer100")),
              QStringLiteral("0.5 mL/100L"));
    EXPECT_FALSE(Recorder->Rows[1].contains(QStringLiteral("cellRate")));
    EXPECT_EQ(Recorder->Rows[0].value(QStringLiteral("memTargets")), QStringLiteral("Ryegrass : 80"));
    EXPECT_EQ(Recorder->Rows[0].value(QStringLiteral("memActives")), QStringLiteral("450g/L glyphosate acid"));
    EXPECT_EQ(Named(QStringLiteral("memComments")), QStringList{"Before the rain"});
    EXPECT_TRUE(Named(QStringLiteral("lblLegend")).contains(
        QStringLiteral("* Indicates that this recommendation has already been applied.")));
    // The same on a second preparation, and the figures on the PDF's page.
    EXPECT_EQ(Recorder->Pages, Recorder->Again);
    const std::vector<QStringList> pages = ReportTest::PdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), 1u);
    // The text taken from the PDF has single blanks, so the areas are looked for as "North / Top
    // [10ha]" here, although the recorded text above has two blanks before the bracket.
    const QString page = pages[0].join(u' ');
    for (const char *text : {"Paddock Recommendations - Season: 2024", "Recommendation #: R-0001", "Glyphosate", "15",
                             "3.8", "Band % : 50", "North / Top [10ha]", "North / Creek [5ha]",
                             "0.5 mL/100L", "Ryegrass : 80"})
        EXPECT_TRUE(page.contains(QLatin1String(text))) << text << " in " << page.toStdString();
}

// Narrowing the job to one paddock must reduce the totals as well as the area lines, and options
// that are off must leave their items out.
TEST_F(RecommendationReportTest, OnePaddockWithoutContactsOrTiming)
{
    // Top only, by its name bound (a name with both quote kinds reaches it unchanged); contacts and timing off.
    const QString name = QStringLiteral("O'Neil \"Top\"; 10%2");
    // The name holds "%2" on purpose: put into a statement through a chain of arg() calls it could
    // be taken for a placeholder, and its quotes could end a literal. Binding avoids both.
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE PdkStats SET Pdk = :N WHERE PdkID = :P"),
                         {{QStringLiteral("N"), name}, {QStringLiteral("P"), PdkTop}});
    // The name given here is what picks the area; an empty string, as in the test before, takes
    // all areas of the job.
    RecommendationReport::PreviewRecommendationReport(JobSpray, name, false, false, false, false, false, false);
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Named(QStringLiteral("memFarmPdk")), QStringList{"North / " + name + "  [10ha]"});
    EXPECT_TRUE(Named(QStringLiteral("lblClient")).isEmpty());
    EXPECT_TRUE(Named(QStringLiteral("lblTheDate")).isEmpty());
    // Glyphosate on Top does have a target, so its absence comes from the option and not from
    // missing data.
    EXPECT_TRUE(Named(QStringLiteral("memTargets")).isEmpty());
    // 2 x 10 ha x 50 %; no total water without its option.
    EXPECT_EQ(Recorder->Column(QStringLiteral("cellTotal")), (QStringList{"10", "2.5"}));
    EXPECT_FALSE(Named(QStringLiteral("memInstructions")).join(u' ').contains(QStringLiteral("Total =")));
}

// The options are the same as for the full spraying job, which shows that they add nothing where
// the job has no chemical rows to feed them.
TEST_F(RecommendationReportTest, AMachineryJobShowsItsActionsWithoutRatesOrInstructions)
{
    RecommendationReport::PreviewRecommendationReport(JobMachine, QString(), true, true, false, true, true, true);
    ASSERT_EQ(Recorder->Rows.size(), 1u);
    const QString machine = Scalar(QStringLiteral("SELECT Method FROM WorkList WHERE MethodID = 2"));
    EXPECT_EQ(Recorder->Rows[0].value(QStringLiteral("txtItem")), machine);
    // The label's wording is left open; the check is that the row carries one.
    EXPECT_FALSE(Recorder->Rows[0].value(QStringLiteral("txtLabel1")).isEmpty());
    EXPECT_FALSE(Recorder->Rows[0].contains(QStringLiteral("cellRate")));
    EXPECT_FALSE(Recorder->Rows[0].contains(QStringLiteral("cellTotal")));
    EXPECT_TRUE(Named(QStringLiteral("memInstructions")).isEmpty());
    EXPECT_TRUE(Named(QStringLiteral("lblRecheck")).isEmpty()); // no re-check date
}

TEST_F(RecommendationReportTest, BetweenDatesTheFirstJobCarriesTheTitleAndTheOthersCompactHeaders)
{
    // Both layouts must give the same headers and differ only in the number of pages: three jobs
    // on one page, or one page each.
    for (const bool pageBreak : {false, true}) {
        SCOPED_TRACE(pageBreak);
        // June and July 2024 take in all three jobs, dated 1, 5 and 10 July, which fixes the order
        // of the numbers expected below.
        RecommendationReport::PreviewRecommendationsBetweenDates(pageBreak, false, true, SysUtils::EncodeDate(2024, 6, 1),
                                                                 SysUtils::EncodeDate(2024, 7, 31), false, true, false,
                                                                 false);
        EXPECT_EQ(Named(QStringLiteral("lblTitle")), QStringList{"Paddock Recommendations - Season: 2024"});
        EXPECT_EQ(Named(QStringLiteral("lblRecNo")),
                  (QStringList{"Recommendation #: R-0001", "Recommendation #: R-0002", "Recommendation #: R-0003"}));
        // The client is printed with the first job and not repeated in the compact headers.
        EXPECT_EQ(Named(QStringLiteral("lblClient")).size(), 1);
        EXPECT_EQ(Recorder->Pages.size(), pageBreak ? 3 : 1);
        EXPECT_EQ(Recorder->Pages, Recorder->Again);
    }
    // The fertiliser: 80 by the area on Creek's 5 ha; no total outside a spraying job.
    const auto &rows = Recorder->Rows;
    // An assertion rather than an expectation, because back() on an empty vector is undefined
    // behaviour.
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back().value(QStringLiteral("cellRate")), QStringLiteral("80"));
    EXPECT_FALSE(rows.back().contains(QStringLiteral("cellTotal")));
    // A span without recommendations prints nothing.
    const int calls = Recorder->Calls;
    RecommendationReport::PreviewRecommendationsBetweenDates(false, false, true, SysUtils::EncodeDate(2023, 1, 1),
                                                             SysUtils::EncodeDate(2023, 2, 1), false, true, false, false);
    // The preview is still called for an empty span, so the count goes up by one, but it brings no
    // rows. Rows describes the latest preview, while Calls keeps counting.
    EXPECT_EQ(Recorder->Calls, calls + 1);
    EXPECT_TRUE(Recorder->Rows.empty());
}

TEST_F(RecommendationReportTest, TheDateSpanDialogKeepsItsOptionsAndPrintsTheSpan)
{
    // Stored before the dialog opens, so that the unticked contact box below can be traced to a
    // saved setting. The key must match the dialog's own letter for letter.
    ConfigFiler::SetConfigBoolean(2, QStringLiteral("RepPdkRexConatctInfo"), false);
    ProgramOptions::Flags().ReportLogo = false;
    QStringList seen;
    // The runner takes the place of the modal loop: it gets the dialog, works its controls and
    // returns the result that the caller will see. A dialog of another type is turned away at
    // once.
    KeyForms::SetModalRunner([&](QDialog *d) {
        auto *form = qobject_cast<TRep_Pick2Dates *>(d);
        if (!form)
            return int(QDialog::Rejected);
        seen << form->windowTitle();
        // The dates and the options only, also once shown (the base refills its lists then).
        form->FormShow();
        // isHidden() reports a widget that was hidden explicitly, whether or not the dialog itself
        // is on the screen; isVisible() would also depend on the parent.
        EXPECT_TRUE(form->grpSelect_2->isHidden());
        EXPECT_TRUE(form->grpYearSelection->isHidden());
        EXPECT_FALSE(form->grpDateSelection->isHidden());
        // The stored and default settings; the logo box follows the program's logo setting.
        EXPECT_FALSE(form->cbContactInfo->isChecked());
        EXPECT_TRUE(form->cbTimingInfo->isChecked());
        // With the program's logo setting off, the box is ticked and locked. The last check on
        // ReportLogo makes sure that printing in this state leaves the setting itself unchanged.
        EXPECT_TRUE(form->cbReportLogo->isChecked());
        EXPECT_FALSE(form->cbReportLogo->isEnabled());
        EXPECT_FALSE(form->cbPageBreak->isChecked());
        SaveShot(form, QStringLiteral("rep-pick2dates.png"));
        // Today: both dates; nothing is dated today.
        form->btnToday->click();
        // The current time is a day number with a fraction; floor() drops the time of day, as the
        // panel holds whole dates.
        EXPECT_EQ(form->DatePanel1->FromDate(), std::floor(dbUtil::GetCurrentDateTime()));
        EXPECT_EQ(form->DatePanel1->ToDate(), std::floor(dbUtil::GetCurrentDateTime()));
        // 1 to 6 July covers the spraying job (1 July) and the machinery job (5 July) and leaves
        // out the fertilising job (10 July), hence two pages with the page break on.
        form->DatePanel1->SetFromDate(SysUtils::EncodeDate(2024, 7, 1));
        form->DatePanel1->SetToDate(SysUtils::EncodeDate(2024, 7, 6));
        form->cbTargets->setChecked(true);
        form->cbPageBreak->setChecked(true);
        // The runner answers Rejected whatever happens, and one preview is still expected, so
        // printing does not hang on the dialog being accepted.
        form->btDoIt->click();
        return int(QDialog::Rejected);
    });
    // The screen registry is global: it is emptied before the report forms are registered and
    // again at the end. The dialog is then opened by its screen name, the way the program reaches
    // it.
    ScafoldCommands::ResetScreens();
    ReportsForms::Register(ScafoldCommands::RegisterScreen);
    ScafoldCommands::FindScreen(QStringLiteral("ShowRecommendationsBetweenDates"))({});
    EXPECT_EQ(seen, QStringList{"Choose the Report Date Span"});
    ASSERT_EQ(Recorder->Calls, 1);
    // The two jobs of the span, each on its page, without contacts; the targets option stored.
    EXPECT_EQ(Recorder->Pages.size(), 2);
    EXPECT_TRUE(Named(QStringLiteral("lblClient")).isEmpty());
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(2, QStringLiteral("RepPdkRexChemTargets"), false));
    EXPECT_FALSE(ProgramOptions::Flags().ReportLogo);
    ScafoldCommands::ResetScreens();
}

// Every field of the client's row as "name=value".
QStringList DefaultsRow()
{
    // The query has no filter by client, so the number of strings returned also shows whether a
    // save added a second row.
    auto q = dbUtil::OpenQuery(QStringLiteral("SELECT * FROM ChemSprayOrderDefaults"), dbUtil::ooReRaise);
    QStringList rows;
    for (q->First(); !q->Eof(); q->Next()) {
        QStringList row;
        // A null is written as "<null>" to keep it apart from an empty text. The tests split the
        // joined row at '|' again, so a test value must not contain that sign.
        for (TField *f : q->Fields())
            row << f->FieldName() + QLatin1Char('=') + (f->IsNull() ? QStringLiteral("<null>") : f->AsString());
        rows << row.join(u'|');
    }
    return rows;
}

// Three rounds on the same table: insert, update, cancel. The list designs collects what the
// dialog showed on opening, before the test edits anything, and so proves what was loaded.
TEST_F(RecommendationReportTest, SprayOrderDefaultsAreInsertedThenUpdatedWithEveryField)
{
    QStringList designs;
    KeyForms::SetModalRunner([&](QDialog *d) {
        auto &form = *qobject_cast<TSprayOrderDefaults *>(d);
        // A client without a row: the design values.
        designs << QString::number(form.SprayTime->Time()) + QLatin1Char('|') + form.FaxTo->text() +
                       QLatin1Char('|') + QString::number(form.PrintCosts->isChecked());
        SaveShot(&form, QStringLiteral("spray-order-defaults.png"));
        // The fraction 0.25 is six in the morning. The date is added so that the later check can
        // show it being dropped on saving.
        form.SprayTime->SetTime(SysUtils::EncodeDate(2024, 7, 1) + 0.25);
        // The text mixes quotes, a semicolon and "%2" to show that it is stored unaltered, and it
        // is longer than the field: the first 20 characters, up to "and", are what remains.
        form.FaxTo->setText(QStringLiteral("\"Jo's\" Air; 10%2 and more"));
        // The controls count from 0 and the columns from 1, so NotifyContact[0] is stored in
        // NotifyContact1. In the same way the test ties Issues[13] to the column PPENeeded.
        form.NotifyContact[0]->setPlainText(QStringLiteral("Neighbour North"));
        form.ConfirmByFax->setChecked(true);
        form.Issues[13]->setChecked(true);
        form.PrintCosts->setChecked(true);
        form.btnPreview->click();
        return form.result();
    });
    // True means that the dialog was accepted; the saving itself happened within the click on
    // btnPreview.
    EXPECT_TRUE(RecommendationReport::ShowSprayOrderDefaults());
    EXPECT_EQ(designs, QStringList{"0||0"});
    QStringList row = DefaultsRow();
    ASSERT_EQ(row.size(), 1);
    // Untouched text fields are expected as null, not as empty strings, and unticked boxes as
    // False.
    for (const char *field : {"ClientID=1", "FaxTo=\"Jo's\" Air; 10%2 and", "NotifyContact1=Neighbour North",
                              "NotifyContact2=<null>", "ConfirmByFax=True", "ConfirmByPhone=False", "PPENeeded=True",
                              "HousesNearBy=False", "PrintCosts=True", "OtherInstructions=<null>"})
        EXPECT_TRUE(row[0].split(u'|').contains(QLatin1String(field))) << field << " in " << row[0].toStdString();
    // Yes as -1, no as 0; the time without its date.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CStr(ConfirmByFax) & '/' & CStr(ConfirmByPhone) FROM ChemSprayOrderDefaults")),
              QStringLiteral("-1/0"));
    EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("SELECT CDbl(SprayTime) FROM ChemSprayOrderDefaults")).toDouble(), 0.25);

    // A row: the dialog shows it; every field is updated; Cancel writes nothing.
    KeyForms::SetModalRunner([&](QDialog *d) {
        auto &form = *qobject_cast<TSprayOrderDefaults *>(d);
        designs << QString::number(form.SprayTime->Time()) + QLatin1Char('|') + form.FaxTo->text() +
                       QLatin1Char('|') + QString::number(form.PrintCosts->isChecked());
        // Clearing a field that had a value must write null over it, otherwise the old number
        // would stay in the row.
        form.FaxTo->clear();
        form.ConfirmByFax->setChecked(false);
        form.OtherInstructions->setPlainText(QStringLiteral("Call first"));
        form.btnPreview->click();
        return form.result();
    });
    EXPECT_TRUE(RecommendationReport::ShowSprayOrderDefaults());
    // Time, cut text and tick come back exactly as the first round stored them.
    EXPECT_EQ(designs.last(), QStringLiteral("0.25|\"Jo's\" Air; 10%2 and|1"));
    row = DefaultsRow();
    ASSERT_EQ(row.size(), 1);
    // PrintCosts was not touched in this round, so its True shows that the update writes back the
    // loaded values and does not fall back to the design values.
    for (const char *field : {"FaxTo=<null>", "ConfirmByFax=False", "OtherInstructions=Call first", "PrintCosts=True"})
        EXPECT_TRUE(row[0].split(u'|').contains(QLatin1String(field))) << field << " in " << row[0].toStdString();
    KeyForms::SetModalRunner([](QDialog *d) {
        qobject_cast<TSprayOrderDefaults *>(d)->btnCancel->click();
        return d->result();
    });
    EXPECT_FALSE(RecommendationReport::ShowSprayOrderDefaults());
    // Compared with the row read after the second round, so a write to any column would be
    // noticed.
    EXPECT_EQ(DefaultsRow(), row);
}

TEST_F(RecommendationReportTest, ASprayOrderDefaultsUpdateThatFailsLeavesTheTableAndTheDialogOpen)
{
    QStringList traps;
    // Collects the names of the routines that report an error instead of showing a message. It
    // captures a local list, so it is removed at the end of the test.
    Errors::SetPresenter([&traps](const Errors::TErrorTrapRequest &r) {
        traps << r.Routine;
        return 0;
    });
    // The trigger fires on updates alone, so the insert of the new row still succeeds and the save
    // breaks between its two steps. In SQLite, ABORT undoes just the failing statement; the
    // inserted row disappears only if the save rolls back its transaction.
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER InjectedFault BEFORE UPDATE ON ChemSprayOrderDefaults BEGIN SELECT "
                        "RAISE(ABORT, 'injected fault'); END"));
    bool open = false;
    KeyForms::SetModalRunner([&](QDialog *d) {
        auto &form = *qobject_cast<TSprayOrderDefaults *>(d);
        form.FaxTo->setText(QStringLiteral("Air"));
        form.btnPreview->click();
        // A dialog that was closed by the button would hold Accepted here; anything else means
        // that the user can correct the entry and try again.
        open = form.result() != QDialog::Accepted;
        return form.result();
    });
    // No row yet: the insert is undone with the update.
    EXPECT_FALSE(RecommendationReport::ShowSprayOrderDefaults());
    EXPECT_TRUE(open);
    // Exactly one report is expected, from the button's own handler.
    EXPECT_EQ(traps, QStringList{"TSprayOrderDefaults.btnPreviewClick()"});
    EXPECT_TRUE(DefaultsRow().isEmpty());
    Errors::SetPresenter(nullptr);
}

// Where the test before makes the update fail, here the whole process dies in the middle of the
// save, so no error handling can tidy up; the database alone has to keep the row from surviving.
TEST_F(RecommendationReportTest, ASprayOrderDefaultsSaveKilledAfterTheInsertLeavesNoHalfRow)
{
    // The update made slow, so that the kill lands after the insert, while the update runs.
    RawSQL(ClientFile(), QStringLiteral("CREATE TABLE SlowRows (N INTEGER)"));
    // The recursive query fills 3000 rows. The trigger counts the table crossed with itself twice,
    // 3000 x 3000 x 3000 or 27 thousand million combinations, which keeps the update busy far
    // beyond the kill.
    RawSQL(ClientFile(), QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 3000) "
                                        "INSERT INTO SlowRows SELECT x FROM c"));
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER SlowUpdate BEFORE UPDATE ON ChemSprayOrderDefaults BEGIN SELECT "
                                        "count(*) FROM SlowRows a, SlowRows b, SlowRows c; END"));
    // The save is called directly, without a dialog, for a client that has no row yet.
    Recommendations::TSprayOrderDefaults values;
    values.FaxTo = QStringLiteral("Air");
    const int status = KilledChild::RunKilledAfterStatus(
        400000, [&] { Recommendations::SaveSprayOrderDefaults(ClientID, values, true); });
    // Checked first because the count below means nothing otherwise: a save that had finished or
    // failed by itself would not end with SIGKILL.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    // An insert that was never committed must not be seen by the next reader of the file, so the
    // expected count is 0 and not a row with its fields unset.
    EXPECT_EQ(KilledChild::Read(ClientFile(), "SELECT count(*) FROM ChemSprayOrderDefaults"), 0);
}

} // namespace
