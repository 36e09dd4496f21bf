// The fertiliser reports on the cropping client: the selector by paddocks and by crops (entries, step captions,
// item lists, stories), the query each entry builds (plan, budget, dates, sorts) and where it goes, the nutrient
// listings' figures against the test's own arithmetic (per arable area and per cropped area), "Various Crops",
// special blends by fertiliser type and the standard application reports. No report writes client data.

#include "lib/ovcont/DatePanel.h"
#include "platform/report/QRExport.h"
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/vek/shell/ReportRecorder.h"
#include "tests/vek/support/CroppingClientTest.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/SaveShot.h"
#include "vek/base/Scafold.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/cropreports/FertiliserReports.h"
#include "vek/cropreports/forms/FertiliserReportForms.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/ReportSelections.h"
#include "vek/reports/forms/StdReport.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>

using namespace CroppingFixture;
using namespace FertiliserReports;

namespace {

// Checks the fertiliser reports from the selector's entries through the queries to the printed
// amounts. BuildRun turns an entry and its options into a query, a title suffix and, for the
// standard reports, a report name with its filter fields; the tests run the query directly or
// print it through the report into the recorder. SetUp adds three applications with round areas,
// rates and percentages, so the expected amounts are worked out in the tests themselves. The
// selected areas and years, the modal runner and the report budget are shared by the whole program
// and are cleared in TearDown.
constexpr int NutN = 901, NutP = 902, ConMix = 191, ConBlend = 192, UnitGram = 881, UnitBag = 882;

// Holds a snapshot of the four tables the reports read and compares it after the test. A test that
// adds an application must take it out again before it ends.
class FertiliserReportsTest : public TCroppingClientTest {
protected:
    void SetUp() override
    {
        TCroppingClientTest::SetUp();
        // The seed brings in the standard fertiliser reports that StdReport prints by name. It
        // follows the base SetUp, which provides the client to load it into.
        LoadSeed(QStringLiteral("StandardReportsFertilisers.xml"));
        // Top: 40 ha arable, wheat 60 ha and barley 30 ha in 2024.
        Exec(QStringLiteral("UPDATE PdkStats SET AArea = 40 WHERE PdkID = %1").arg(PdkTop));
        // Creek's arable area is twice its 40 ha of wheat, so an amount spread over the wrong one
        // of the two shows up as half or double.
        Exec(QStringLiteral("UPDATE PdkStats SET AArea = 80 WHERE PdkID = %1").arg(PdkCreek));
        // The nutrient ids matter beyond this table: the nutrient queries name their columns after
        // them, so nitrogen is read from the field "901".
        for (const auto &[id, name, shortName] : {std::tuple{NutN, "Nitrogen", "N"}, {NutP, "Phosphorus", "P"}})
            Exec(QStringLiteral("INSERT INTO MasterNutrients (NutrientID, Nutrient, ShortName) VALUES (%1, '%2', '%3')")
                     .arg(id).arg(QLatin1String(name), QLatin1String(shortName)));
        // Grams applied, bags of 40 kg bought.
        Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, Type, Scale) VALUES (%1, 'gx', 'W', 0.001)").arg(UnitGram));
        // Scale turns a unit into kilograms: 2000 g x 0.001 is 2 kg, and 2 kg / 40 is 0.05 of a
        // bag.
        Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, Type, Scale) VALUES (%1, 'bagx', 'W', 40)").arg(UnitBag));
        // The mix: 10 % nitrogen, applied in grams, bought in bags; the blend: a special blend of 20 % P.
        Exec(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, FertType, ApplUnits, "
                            "PurchUnits) VALUES (1, %1, 'Mix 10', 1, 0, %2, %3)")
                 .arg(ConMix).arg(UnitGram).arg(UnitBag));
        // FertType 2 makes this a special blend, while the mix has type 0. The blend is given no
        // units of its own.
        Exec(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, FertType) VALUES (1, %1, "
                            "'Blend 20', 1, 2)").arg(ConBlend));
        Exec(QStringLiteral("INSERT INTO FertNutrList (ConID, NutrientID, [Percent]) VALUES (%1, %2, 10)").arg(ConMix).arg(NutN));
        Exec(QStringLiteral("INSERT INTO FertNutrList (ConID, NutrientID, [Percent]) VALUES (%1, %2, 20)").arg(ConBlend).arg(NutP));
        // 100 kg/ha on 20 ha of Top's barley; 50 of the blend on 10 ha of Creek as a whole; a plan's that never counts.
        Fert(80, PdkTop, QStringLiteral("B"), 20, 100, ConMix, 0, 5);
        // The crop code "#" stands for the paddock as a whole. The report by crops has to find
        // Creek's wheat for this record through the paddock.
        Fert(81, PdkCreek, QStringLiteral("#"), 10, 50, ConBlend, 0, 6);
        // A PABRID other than 0 makes this a budget's record. Its rate of 777 occurs nowhere else
        // in the seed, so any place it turns up can be told at once.
        Fert(82, PdkTop, QStringLiteral("A"), 20, 777, ConMix, BudgetID, 7);
        QRPreview::RegisterPreviewHandler(Recorder);
        // With VEK_SHOT_DIR set, each test's last recorded report is kept there as a PDF to look at.
        if (const QString shots = qEnvironmentVariable("VEK_SHOT_DIR"); !shots.isEmpty())
            Recorder->PdfFile = QDir(shots).filePath(
                QLatin1String(::testing::UnitTest::GetInstance()->current_test_info()->name()) + QStringLiteral(".pdf"));
        // Taken after the last insert, so the records added above count as the starting state.
        for (const QString &t : ReadTables)
            Before[t] = QueryRows(QStringLiteral("SELECT * FROM ") + t);
    }
    void TearDown() override
    {
        // Read before the base TearDown, while the tables can still be queried.
        for (const QString &t : ReadTables)
            EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM ") + t), Before.value(t)) << t.toStdString();
        QRPreview::RegisterPreviewHandler(nullptr);
        KeyForms::SetModalRunner(nullptr);
        ReportSelections::ResetSelections();
        // The budget chosen for reports lives outside the form and would otherwise carry over into
        // the next test.
        Scafold::ReportBudgetID = 0;
        TCroppingClientTest::TearDown();
    }
    // Adds one application on the first day of Month in 2024. PABRID 0 is an actual record, and a
    // budget's id puts it in that plan. The total cost is Area x 30, so Top's 20 ha give 600. The
    // values are bound, so the date needs no text form in the statement.
    void Fert(int Job, int Pdk, const QString &Code, double Area, double Rate, int Con, int PABRID, int Month)
    {
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO FertRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, "
                                            "TheDate, PABRID, ConID, Rate, Cost, TotCst, YrPercent) VALUES (1, :J, :P, "
                                            "'2024', :C, :A, :D, :B, :Con, :R, 300, :T, 100)"),
                             {{QStringLiteral("J"), Job}, {QStringLiteral("P"), Pdk}, {QStringLiteral("C"), Code},
                              {QStringLiteral("A"), Area},
                              {QStringLiteral("D"), SysUtils::EncodeDate(2024, Month, 1)},
                              {QStringLiteral("B"), PABRID}, {QStringLiteral("Con"), Con}, {QStringLiteral("R"), Rate},
                              {QStringLiteral("T"), Area * 30}});
    }
    // The query of an entry as it stands with no budget and no dates set.
    QString SQL(int Entry, bool ByCrops)
    {
        TGenerateInput in;
        in.Entry = Entry;
        in.ByCrops = ByCrops;
        return BuildRun(in).SQL;
    }
    // Clears the lists first so that a second call in the same test does not select things twice.
    // The farm must be spelled as in the data, since an area is matched by its paddock and farm
    // text.
    void SelectAll()
    {
        ReportSelections::SelectedAreas().Clear();
        ReportSelections::SelectedYears().Clear();
        for (const char *a : {"Top: North", "Creek: North"})
            ReportSelections::SelectedAreas().Add(QLatin1String(a));
        ReportSelections::SelectedYears().Add(QStringLiteral("2024"));
    }
    const QStringList ReadTables = {QStringLiteral("FertRecs"), QStringLiteral("CropStats"),
                                    QStringLiteral("PdkStats"), QStringLiteral("Consumables")};
    std::shared_ptr<TReportRecorder> Recorder = std::make_shared<TReportRecorder>();
    QMap<QString, QStringList> Before;
};

// The rows of any query (crosstabs included), fields joined by "|".
QStringList Rows(const QString &SQL)
{
    // The field count is asked of the open query, as a crosstab's columns depend on its data. An
    // empty result gives an empty list. With the bars between fields, "|777|" matches a whole
    // field, provided it is neither the first nor the last in the row.
    auto q = dbUtil::OpenBoundQuery(SQL, {});
    QStringList rows;
    for (q->First(); !q->Eof(); q->Next()) {
        QStringList fields;
        for (int i = 0; i < q->FieldCount(); ++i)
            fields << q->Field(i)->AsString();
        rows << fields.join('|');
    }
    return rows;
}

// Formats an amount to one decimal as the listings do: 1.25 becomes "1.3". The second and third
// parts of the format are blank, so negative and zero amounts show no figure.
QString N1(double V)
{
    return SysUtils::FormatFloat(QStringLiteral("#,##0.0; ; "), V);
}

} // namespace

TEST_F(FertiliserReportsTest, NutrientsPerArableAreaAndPerCroppedArea)
{
    const QString farm = QueryRows(QStringLiteral("SELECT Farm FROM Farms WHERE FarmID = 1")).value(0);
    ReportSelections::SelectedAreas().Add(QStringLiteral("Top: ") + farm);
    ReportSelections::SelectedAreas().Add(QStringLiteral("Creek: ") + farm);
    ReportSelections::SelectedYears().Add(QStringLiteral("2024"));
    // Per paddock: 100 x 10 % over 20 of Top's 40 arable ha; the plan's 999 never counts.
    FertiliserReportForms::PreviewPaddockNutrientsReport(QStringLiteral("2024"), SQL(eNutrients, false), true, false,
                                                         {QStringLiteral("Nitrogen"), QStringLiteral("Phosphorus")});
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Paddock Fertiliser Applications : Listed by Nutrients 2024"));
    // The joined text serves to find parts of longer texts, such as the formula in the footnote.
    // The figures are looked up in Texts itself, where a match must be a whole text.
    const QString text = Recorder->Texts.join('|');
    // Rate x percent x treated area / arable area, with 0.01 for the percent: 100 x 10 x 20 / 40 x
    // 0.01 = 5.0 kg/ha.
    EXPECT_TRUE(Recorder->Texts.contains(N1(100 * 10 * 20.0 / 40 * 0.01))) << text.toStdString(); // 5.0
    // 50 x 20 x 10 / 80 x 0.01 = 1.25, shown as 1.3.
    EXPECT_TRUE(Recorder->Texts.contains(N1(50 * 20 * 10.0 / 80 * 0.01)));                        // Creek's P: 1.3
    // The plan's rate would come to 38.85 by the same sum, so a figure close to 39 would mean that
    // budget records were let in.
    EXPECT_FALSE(Recorder->Texts.contains(N1(777 * 10 * 20.0 / 40 * 0.01)));
    // Top has two crops in the season; its arable area beside it; one season: no season heading.
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Various Crops")));
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Wheat / Mace"))) << text.toStdString(); // Creek
    // The unit is taken from the settings rather than written out, as its short name depends on
    // them.
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("40 ") + Global::GetAreaUnitShortNameDot())) << text.toStdString();
    EXPECT_FALSE(Recorder->Texts.contains(QStringLiteral("Season")));
    // The fixture's own fertiliser has no percentages: its row lists without amounts.
    EXPECT_TRUE(Recorder->Column(QStringLiteral("txtFertiliser")).contains(
        QueryRows(QStringLiteral("SELECT Consumable FROM Consumables WHERE ConID = %1").arg(ConFert)).value(0)))
        << Recorder->Column(QStringLiteral("txtFertiliser")).join('|').toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("Area Treated / Paddock Arable area)")));

    // Per crop: the same 20 ha over the barley's 30 ha; Creek's whole-paddock record counts for its wheat.
    ReportSelections::ResetSelections();
    // The reset also dropped the two areas, so the report by crops runs on the season alone and
    // still has to find both paddocks.
    ReportSelections::SelectedYears().Add(QStringLiteral("2024"));
    FertiliserReportForms::PreviewCropNutrientsReport(QStringLiteral("2024"), SQL(eNutrients, true), true, false,
                                                      {QStringLiteral("Nitrogen"), QStringLiteral("Phosphorus")});
    ASSERT_EQ(Recorder->Calls, 2);
    const QString crops = Recorder->Texts.join('|');
    // The divisor is now the crop's own area: 100 x 10 x 20 / 30 x 0.01 = 6.67, shown as 6.7.
    EXPECT_TRUE(Recorder->Texts.contains(N1(100 * 10 * 20.0 / 30 * 0.01))) << crops.toStdString(); // 6.7
    // Creek's 40 ha of wheat replace its 80 arable ha, so the same application doubles from 1.25
    // to 2.5.
    EXPECT_TRUE(Recorder->Texts.contains(N1(50 * 20 * 10.0 / 40 * 0.01)));                         // 2.5
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Barley")));
    EXPECT_TRUE(crops.contains(QLatin1String("Area Treated / Cropped area)")));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(FertiliserReportsTest, SpecialBlendsAreTheFertiliserTypesAboveNothing)
{
    for (const bool byCrops : {false, true}) {
        // Every row must name the blend, the one fertiliser in the seed with a type above 0. The
        // mix has type 0 and has to appear in the ordinary nutrient query, checked after it.
        const QStringList rows = Rows(SQL(eSpecialBlends, byCrops));
        ASSERT_FALSE(rows.isEmpty()) << byCrops;
        for (const QString &r : rows)
            EXPECT_TRUE(r.contains(QStringLiteral("Blend 20"))) << r.toStdString();
        EXPECT_FALSE(Rows(SQL(eNutrients, byCrops)).filter(QStringLiteral("Mix 10")).isEmpty());
    }
    ReportSelections::SelectedYears().Add(QStringLiteral("2024"));
    // Here the two flags are the other way round: no detail rows, and the special blend title.
    FertiliserReportForms::PreviewCropNutrientsReport(QStringLiteral("9999"), SQL(eSpecialBlends, true), false, true,
                                                      {QStringLiteral("Phosphorus")});
    EXPECT_EQ(Recorder->Title, QStringLiteral("Crop Special Blend Fertiliser Applications : Listed by Nutrients (Summary)")
                                   .left(Recorder->Title.size()));
    EXPECT_TRUE(Recorder->Rows.empty()); // the summary style prints no detail rows
}

TEST_F(FertiliserReportsTest, BudgetAndDatesNarrowTheQuery)
{
    TGenerateInput in;
    in.Entry = eByArea;
    in.BudgetID = BudgetID;
    in.BudgetName = QStringLiteral("Plan A");
    const TGenerated budget = BuildRun(in);
    EXPECT_EQ(budget.Suffix, QStringLiteral(" - Budget: Plan A"));
    // A budget's crop areas come from CropStats_Budget. The join has to match the budget's id as
    // well as the crop code, or the rows of another budget with the same code would come in.
    EXPECT_TRUE(budget.SQL.contains(QLatin1String("(FertRecs.CropCode = CropStats_Budget.CropCode) AND "
                                                  "(FertRecs.PABRID = CropStats_Budget.BudgetID)")))
        << budget.SQL.toStdString();
    const QStringList rows = QueryRows(budget.SQL);
    // The three seeded applications shrink to the one that belongs to the budget, known by its
    // rate.
    ASSERT_EQ(rows.filter(QStringLiteral("|777|")).size(), 1) << rows.join('\n').toStdString();
    // Two dates: only the May record of the actual ones.
    in = {};
    // The input was emptied first, so the budget of the run above does not narrow this one too.
    in.Entry = eByProduct;
    in.TwoDates = true;
    // The mix was applied on 1 May, the first day of the range, so this also shows that the start
    // date is included.
    in.FromDate = SysUtils::EncodeDate(2024, 5, 1);
    in.ToDate = SysUtils::EncodeDate(2024, 5, 31);
    const TGenerated dated = BuildRun(in);
    // The no-season marker is no part of the title: the dates are.
    EXPECT_EQ(dated.Suffix, QStringLiteral("Between 1/05/2024 and 31/05/2024"));
    const QStringList may = QueryRows(dated.SQL);
    // The plan used the same mix in July, and the blend went out on 1 June, a day after the range
    // ends. One row is left.
    EXPECT_EQ(may.filter(QStringLiteral("Mix 10")).size(), 1) << may.join('\n').toStdString();
    EXPECT_TRUE(may.filter(QStringLiteral("Blend 20")).isEmpty());
    // Sorts and reports of the table of entries.
    const struct {
        int Entry;
        bool ByCrops;
        const char *Report, *Filter, *Order;
    } cases[] = {
        {eByArea, false, "qrep_FertsByPdks", "Farm;Pdk;Year;Consumable", "[paddocklist].[farm],[paddocklist].[pdk],fertrecs.[year],[fertrecs].[thedate]"},
        {eByArea, true, "qrep_FertonCrops", "Variety;CropName;Year;Consumable", "[cropnames].[cropname],[paddocklist].[farm],[paddocklist].[pdk],fertrecs.[year]"},
        {eByProduct, false, "qrep_FertsByFerts", "Farm;Pdk;Year;Consumable", "[consumables].[consumable],[paddocklist].[farm],[paddocklist].[pdk]"},
        {eByProduct, true, "qrep_cFertByFert", "Variety;CropName;Year;Consumable", "[consumables].[consumable],[cropnames].[cropname],[cropvarieties].[variety]"},
        {eNutrients, true, "", "", "order by [cropnames].[cropname],[cropvarieties].[variety],fertrecs.[year],[fertrecs].[thedate] pivot"},
    };
    // The nutrient entry has neither a report name nor filter fields, because it is printed by a
    // listing of its own and not by a standard report.
    for (const auto &c : cases) {
        TGenerateInput i;
        i.Entry = c.Entry;
        i.ByCrops = c.ByCrops;
        const TGenerated g = BuildRun(i);
        EXPECT_EQ(g.ReportName, QLatin1String(c.Report));
        EXPECT_EQ(g.FilterFields, QLatin1String(c.Filter));
        // The query is put in lower case because the expected sort is written that way. A part of
        // the query is enough to settle the order of the fields.
        EXPECT_TRUE(g.SQL.toLower().contains(QLatin1String(c.Order))) << g.SQL.toStdString();
        // Running the query shows that the fields and tables it names exist, which the text
        // comparison cannot.
        EXPECT_NO_THROW(Rows(g.SQL)) << c.Report;
    }
}

TEST_F(FertiliserReportsTest, TheSelectorInBothModesRunsItsEntries)
{
    for (const bool byCrops : {false, true}) {
        // One form serves both modes; the argument decides whether it speaks of paddocks or of
        // crops.
        auto form = T_ReportSelector::Create<TREP_Fertilisers>(byCrops);
        form->FormShow();
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Fertiliser Reports"));
        ASSERT_EQ(form->cbReportList->count(), 4);
        EXPECT_EQ(form->cbReportList->itemText(0), byCrops ? QStringLiteral("Fertiliser Applications : Grouped by Crops")
                                                            : QStringLiteral("Fertiliser Applications : Grouped by Paddocks"));
        EXPECT_EQ(form->cbReportList->itemText(2), byCrops ? QStringLiteral("Nutrient Applications : Grouped by Crops")
                                                            : QStringLiteral("Nutrient Applications : Grouped by Paddocks"));
        EXPECT_EQ(form->grpSelect_1->title(), QStringLiteral("Step &2: Fertiliser Selection"));
        EXPECT_FALSE(form->AvailableItems->findItems(QStringLiteral("Mix 10"), Qt::MatchExactly).isEmpty());
        EXPECT_TRUE(form->TheStory->text().contains(byCrops ? QLatin1String("selected crop for") : QLatin1String("Paddock")))
            << form->TheStory->text().toStdString();
        SaveShot(form.get(), byCrops ? QStringLiteral("fert-selector-crops.png") : QStringLiteral("fert-selector-paddocks.png"));
        // In the order of the combo, so that entry can index the titles. The comparison is by
        // their beginning, as a season may follow.
        const QStringList titles = {byCrops ? "Crop Fertiliser Application Histories : Grouped by Crops"
                                            : "Fertiliser Application Histories : Grouped by Paddocks",
                                    byCrops ? "Crop Fertiliser Application Histories : Grouped by Fertilisers"
                                            : "Applied Fertilisers Report : Grouped by Fertilisers",
                                    byCrops ? "Crop Fertiliser Applications : Listed by Nutrients"
                                            : "Paddock Fertiliser Applications : Listed by Nutrients",
                                    byCrops ? "Crop Special Blend Fertiliser Applications : Listed by Nutrients"
                                            : "Paddock Special Blend Fertiliser Applications : Listed by Nutrients"};
        for (int entry = 0; entry < 4; ++entry) {
            form->cbReportList->setCurrentIndex(entry);
            // Called by hand so that the captions and the item list belong to the new entry before
            // they are checked.
            form->cbReportListChange();
            // From eNutrients on, the items to choose are nutrients, so the fertiliser names
            // offered for the first two entries must have been replaced.
            if (entry >= eNutrients) {
                EXPECT_EQ(form->grpSelect_1->title(), QStringLiteral("Step &2: Nutrient Selection"));
                EXPECT_FALSE(form->AvailableItems->findItems(QStringLiteral("Nitrogen"), Qt::MatchExactly).isEmpty());
            }
            if (byCrops) {
                EXPECT_EQ(form->grpSelect_2->title(), QStringLiteral("Step &3 : Crop Selection "));
            }
            const int before = Recorder->Calls;
            form->btDoItClick();
            // One click makes one report; the test stops here if it did not, as the title and rows
            // read next would be those of the entry before.
            ASSERT_EQ(Recorder->Calls, before + 1) << entry << byCrops;
            EXPECT_TRUE(Recorder->Title.startsWith(titles[entry])) << Recorder->Title.toStdString();
            EXPECT_FALSE(Recorder->Rows.empty()) << Recorder->Title.toStdString();
        }
    }
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    EXPECT_TRUE(Shell.Messages.isEmpty());
}

TEST_F(FertiliserReportsTest, TheApplicationsByPaddockPrintQuantitiesInPurchaseUnits)
{
    // Named before the report runs, so that its pages can be read back afterwards.
    Recorder->PdfFile = QDir(Dir()).filePath(QStringLiteral("ferts.pdf"));
    TGenerateInput in;
    const TGenerated run = BuildRun(in);
    StdReport::ShowStandardReport(run.ReportName, run.FilterFields, run.SQL, run.Suffix, true, 0);
    ASSERT_EQ(Recorder->Calls, 1);
    // 100 g/ha on 20 ha is 2000 g. Times 0.001 that is 2 kg, and over the 40 kg bag it is 0.05.
    // The format keeps at least one decimal and at most three.
    const QString qty = SysUtils::FormatFloat(QStringLiteral("#,##0.0##"), 100 * 20 * 0.001 / 40);
    EXPECT_TRUE(Recorder->Column(QStringLiteral("Qty")).contains(qty) ||
                Recorder->Texts.contains(qty))
        << qty.toStdString() << " " << Recorder->Texts.join('|').toStdString();
    const std::vector<QStringList> pages = ReportTest::PdfPageTexts(Recorder->PdfFile);
    ASSERT_FALSE(pages.empty());
    EXPECT_TRUE(pages[0].join(' ').contains(QStringLiteral("Mix 10"))) << pages[0].join('\n').toStdString();
    EXPECT_TRUE(pages[0].join(' ').contains(qty));
}

TEST_F(FertiliserReportsTest, ThePaddockFilterTestsTheSeasonOnlyForSeasonRuns)
{
    const QString farm = QueryRows(QStringLiteral("SELECT Farm FROM Farms WHERE FarmID = 1")).value(0);
    ReportSelections::SelectedAreas().Add(QStringLiteral("Top: ") + farm);
    // All of Top's records are of 2024, so choosing 2023 makes the season test fail wherever it is
    // applied.
    ReportSelections::SelectedYears().Add(QStringLiteral("2023"));
    const struct {
        const char *Suffix;
        // A suffix that is just a year, or 9999 for several seasons, marks a season run, where the
        // chosen year counts and Top drops out. With a suffix for dates or a budget the year is
        // not tested and Top passes.
        bool TopPasses;
    } cases[] = {{"9999", false}, {"2023", false}, {" Between 1/01/2024 and 31/12/2024", true}, {" - Budget: A", true}};
    for (const auto &c : cases) {
        T_StdXTListingForm1 form;
        form.Suffix = QLatin1String(c.Suffix);
        form.Qry->SetSQL(SQL(eNutrients, false));
        form.Qry->Open();
        int top = 0, creek = 0;
        for (form.Qry->First(); !form.Qry->Eof(); form.Qry->Next()) {
            // The filter is asked about each row directly, without printing, so the rows it turns
            // down can be checked too.
            const bool passes = form.QryFilterRecord(form.Qry);
            const int pdk = form.Qry->FieldByName(QStringLiteral("PdkID"))->AsInteger();
            // A row that passes must be Top's. Rows of other paddocks are let through by this
            // check only when the filter has refused them.
            EXPECT_TRUE(pdk == PdkTop || !passes) << c.Suffix; // Creek is not chosen
            (pdk == PdkTop ? top : creek) += passes ? 1 : 0;
        }
        EXPECT_EQ(top > 0, c.TopPasses) << c.Suffix; // Top's records are all of 2024
        EXPECT_EQ(creek, 0);
        form.Qry->Close();
    }
}

TEST_F(FertiliserReportsTest, ThePaddockNutrientListingReadsBackFromThePDF)
{
    const QString farm = QueryRows(QStringLiteral("SELECT Farm FROM Farms WHERE FarmID = 1")).value(0);
    ReportSelections::SelectedAreas().Add(QStringLiteral("Top: ") + farm);
    ReportSelections::SelectedAreas().Add(QStringLiteral("Creek: ") + farm);
    ReportSelections::SelectedYears().Add(QStringLiteral("2024"));
    Recorder->PdfFile = QDir(Dir()).filePath(QStringLiteral("nutrients.pdf"));
    // With 9999 for the season the listing keeps its season column, which the run for 2024 leaves
    // out.
    FertiliserReportForms::PreviewPaddockNutrientsReport(QStringLiteral("9999"), SQL(eNutrients, false), true, false,
                                                         {QStringLiteral("Nitrogen"), QStringLiteral("Phosphorus")});
    const std::vector<QStringList> pages = ReportTest::PdfPageTexts(Recorder->PdfFile);
    // A single page is expected, so the figures below can all be looked for in the first.
    ASSERT_EQ(pages.size(), 1u);
    const QString page = pages.front().join(u'\n');
    // Several seasons: the season column stays; Top's nitrogen per arable area and Creek's phosphorus.
    for (const QString &figure : {QStringLiteral("Paddock Fertiliser Applications : Listed by Nutrients"),
                                  QStringLiteral("Season"), QStringLiteral("Various Crops"), QStringLiteral("Mix 10"),
                                  N1(5), N1(50 * 20 * 10.0 / 80 * 0.01), QStringLiteral("Arable Area :")})
        EXPECT_TRUE(page.contains(figure)) << figure.toStdString() << "\n" << page.toStdString();
    // Compares the drawn page with the stored picture, which covers lines and positions that the
    // texts leave out.
    EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(Recorder->PdfFile, 1, 50),
                                           QStringLiteral("fertiliser-nutrients-by-paddock.png"), 0.01));
}

TEST_F(FertiliserReportsTest, ABudgetsNutrientsByCropsReadItsOwnCropRows)
{
    TGenerateInput in;
    in.Entry = eNutrients;
    in.ByCrops = true;
    in.BudgetID = BudgetID;
    const TGenerated run = BuildRun(in);
    // An underscore counts as part of a word, so this pattern does not match CropStats_Budget. It
    // finds only the table of the actual crops, which a budget's query must not read.
    EXPECT_FALSE(run.SQL.contains(QRegularExpression(QStringLiteral("\\bCropStats\\b"))));
    // The plan's 777 kg/ha only, under the budget's 60 ha of wheat: 20 ha treated.
    const QStringList rows = Rows(run.SQL);
    // The actual applications have PABRID 0 and stay out, which leaves the plan's one record.
    ASSERT_EQ(rows.size(), 1) << rows.join('\n').toStdString();
    EXPECT_TRUE(rows.first().contains(QStringLiteral("|777|"))) << rows.first().toStdString();
    EXPECT_TRUE(rows.first().contains(QStringLiteral("|60|")));
    auto q = dbUtil::OpenBoundQuery(run.SQL, {});
    // 777 x 10 x 20 / 60 x 0.01 = 25.9. The 60 is the budget's wheat area, and the field is named
    // after the nutrient's id.
    EXPECT_NEAR(q->FieldByName(QString::number(NutN))->AsFloat(), 777 * 10 * 20.0 / 60 * 0.01, 1e-9);
}

namespace {

// A paddock's total area of the applications by paddock is the ground its applications covered, never more than the
// paddock's arable area: a second application on ground already treated does not count it again. Between two dates
// as in a season.
TEST_F(FertiliserReportsTest, APaddocksTotalAreaIsNoMoreThanItsArableArea)
{
    // Top (40 ha arable) treated whole in August after 20 and 10 ha in May: 40, not 70; Creek's one application its 10.
    Fert(83, PdkTop, QStringLiteral("B"), 40, 50, ConMix, 0, 8);
    for (bool twoDates : {false, true}) {
        SCOPED_TRACE(twoDates);
        // Each pass starts with the same areas and season selected, whatever the report before it
        // did.
        SelectAll();
        TGenerateInput in;
        // The dates are filled in on both passes, but TwoDates decides whether they are used. They
        // span the whole of 2024, so both passes cover the same applications and must give the
        // same totals.
        in.TwoDates = twoDates;
        in.FromDate = SysUtils::EncodeDate(2024, 1, 1);
        in.ToDate = SysUtils::EncodeDate(2024, 12, 31);
        const TGenerated run = BuildRun(in);
        // Set back so that the check for a single report holds on the second pass too.
        Recorder->Calls = 0;
        StdReport::ShowStandardReport(run.ReportName, run.FilterFields, run.SQL, run.Suffix, true, 0);
        ASSERT_EQ(Recorder->Calls, 1);
        QStringList totals;
        // Walks through the printed texts from one "Totals :" to the next and takes the text right
        // after it, the area. The loop ends when indexOf() finds no more and gives -1.
        for (qsizetype i = Recorder->Texts.indexOf(QStringLiteral("Totals :")); i >= 0;
             i = Recorder->Texts.indexOf(QStringLiteral("Totals :"), i + 1))
            totals << Recorder->Texts.value(i + 1);
        // Creek sorts before Top, so its 10 comes first. Top's applications add up to 20 + 10 + 40
        // = 70 ha but are held to its 40 arable ha.
        EXPECT_EQ(totals, (QStringList{"10", "40"})) << Recorder->Texts.join('|').toStdString();
    }
    // TearDown compares FertRecs with the snapshot taken before this record was added, so it has
    // to go again.
    Exec(QStringLiteral("DELETE FROM FertRecs WHERE JobNo = 83"));
}

} // namespace
