// The chemical applications selector and its listings on the cropping client: the report list by paddocks and
// by crops and in its single-entry modes, the chemicals and chemical types swapping in the item list, the query
// each entry builds (plan, budget, dates, sorts) and where it goes, and the applications and chemical types
// listings' figures against the fixture's own arithmetic. No report writes client data.

#include "lib/ovcont/DatePanel.h"
#include "lib/ovdata/ConfigFiler.h"
#include "platform/report/QRExport.h"
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/vek/shell/ReportRecorder.h"
#include "tests/vek/support/CroppingClientTest.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/SaveShot.h"
#include "vek/base/Scafold.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/cropreports/ChemApplications.h"
#include "vek/cropreports/forms/ChemListings.h"
#include "vek/cropreports/forms/ChemSelector.h"
#include "vek/db/BrowseQueries.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/ReportSelections.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QScopeGuard>
#include <QListWidget>

using namespace CroppingFixture;
using namespace ChemApplications;

namespace {

// SetUp brings the client to known applications, hooks a recorder into the preview and copies the
// tables the reports read. The tests then follow a request from the selector's entry through
// BuildSQL and FinishSQL to a listing, and check the recorded texts against sums worked out by
// hand. Selections, runners, version flags and the preview handler are shared by the whole
// process, so whatever a test changes there has to be put back.
class ChemApplicationsTest : public TCroppingClientTest {
protected:
    void SetUp() override
    {
        // The base client, the report data and the chemicals seed are loaded in this order before
        // anything is added, since the statements below refer to their paddocks, chemicals and
        // sprays.
        TCroppingClientTest::SetUp();
        AddReportData();
        LoadSeed(QStringLiteral("StandardReportsChemicals.xml"));
        // The spray of 1 June on Top is banded (50 %) on a 80 % configuration; the overheads' Office (no arable
        // area) has an application of its own.
        Exec(QStringLiteral("INSERT INTO ChemRecsSpray (ClientID, SprayID, BandPc, ConfigPc) VALUES (1, %1, 50, 80)")
                 .arg(400 + JobSprayTop));
        // Area 5 at a cost of 5 gives the total of 25. The crop code "#" matches no crop row, so
        // this application appears in paddock listings but drops out of crop listings.
        Exec(QStringLiteral("INSERT INTO ChemRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, TheDate, PABRID, "
                            "ConID, Rate, Cost, TotCst, YrPercent, SprayID) VALUES (1, 60, %1, '2024', '#', 5, "
                            "%3, 0, %2, 1, 5, 25, 100, 0)")
                 .arg(PdkOffice)
                 .arg(ConChem)
                 .arg(dbUtil::DateToSQL(SysUtils::EncodeDate(2024, 6, 10))));
        // The chemicals as the item list offers them (consumables of type 2).
        Exec(QStringLiteral("UPDATE Consumables SET Type = 2 WHERE ChemType IS NOT NULL AND ChemType <> ''"));
        QRPreview::RegisterPreviewHandler(Recorder);
        // With VEK_SHOT_DIR set, each test's last recorded report is kept there as a PDF to look at.
        if (const QString shots = qEnvironmentVariable("VEK_SHOT_DIR"); !shots.isEmpty())
            Recorder->PdfFile = QDir(shots).filePath(
                QLatin1String(::testing::UnitTest::GetInstance()->current_test_info()->name()) + QStringLiteral(".pdf"));
        // The copies come after the last change made by SetUp. A test that adds applications of
        // its own must copy ChemRecs again.
        for (const QString &t : ReadTables)
            Before[t] = QueryRows(QStringLiteral("SELECT * FROM ") + t);
    }
    void TearDown() override
    {
        // The comparison runs before the base closes the client. It covers whatever the test ran,
        // including several reports one after another.
        for (const QString &t : ReadTables)
            EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM ") + t), Before.value(t)) << t.toStdString();
        QRPreview::RegisterPreviewHandler(nullptr);
        KeyForms::SetModalRunner(nullptr);
        // The chosen seasons and items live outside the forms. Left in place, they would narrow
        // the reports of the next test.
        ReportSelections::ResetSelections();
        // The runners set by a test hold references to its local variables, which are gone by now.
        // Putting the standard ones back also restores an entry that a test erased.
        ChemSelector::ResetRunners();
        Scafold::ReportBudgetID = 0;
        TCroppingClientTest::TearDown();
    }
    const QStringList ReadTables = {QStringLiteral("ChemRecs"), QStringLiteral("ChemRecsSpray"),
                                    QStringLiteral("CropStats"), QStringLiteral("PdkStats"),
                                    QStringLiteral("Consumables")};
    std::shared_ptr<TReportRecorder> Recorder = std::make_shared<TReportRecorder>();
    QMap<QString, QStringList> Before;
};

} // namespace


namespace {

// The finished query of an entry for actual records, as Generate hands it to the listing.
QString ListingSQL(int Entry, const QString &Season = QStringLiteral("9999"))
{
    // Season "9999" stands for no single season, which IsSingleSeason confirms. Crops, dates and
    // budget keep their defaults, so the result covers actual records by paddock.
    TGenerateInput in;
    in.Entry = Entry;
    in.SeasonText = Season;
    const TGenerated g = BuildSQL(in);
    // BuildSQL takes the sort off and FinishSQL puts on the one that belongs to the dispatch. The
    // entry passed to the three calls must be the same, or the sort would belong to another
    // report.
    return FinishSQL(g.SQL, DispatchOf(Entry, false, 0), Entry, false, 0, 0);
}

// Money as the listings print it, with two decimals and no thousands separator: 200 becomes
// "200.00". A change to that pattern in the listings has to be made here too.
QString M(double V)
{
    return SysUtils::FormatFloat(QStringLiteral("#########0.00"), V);
}

} // namespace

TEST_F(ChemApplicationsTest, ApplicationsByPaddockFiguresAndCostPerArableArea)
{
    // This recorder keeps the texts by band, so a figure can be looked for in the paddock, farm or
    // report footer. It replaces the fixture's recorder until TearDown.
    auto pages = std::make_shared<TRecordingPreview>();
    QRPreview::RegisterPreviewHandler(pages);
    // One season chosen: the season column is left out.
    ReportSelections::SelectedYears().Add(QStringLiteral("2024"));
    // The last argument asks for the full form; false gives the summary. The season is passed
    // apart from the SQL because it is used for the heading.
    ChemListings::PreviewChemicalsByPaddocks(QStringLiteral("2024"), ListingSQL(eApplicationsByArea), true);
    ASSERT_EQ(pages->Calls, 1);
    // Title with the suffix; the season heading gone.
    EXPECT_EQ(pages->Pages.Pages.size(), 1u);
    // Contains on a list compares whole texts, so "Season" here means a box with exactly that text
    // and not a longer one that includes it.
    const QStringList groups = pages->BandTexts(QStringLiteral("PdkGroup"));
    EXPECT_FALSE(groups.contains(QStringLiteral("Season")));
    // Top carries wheat and barley in 2024, Creek wheat only, the Office no crop.
    EXPECT_TRUE(groups.contains(QStringLiteral("Various Crops")));
    // A paddock with one crop in the season shows the crop with its variety, where one with
    // several shows the general wording.
    EXPECT_TRUE(groups.contains(QStringLiteral("Wheat / Mace")));
    const QStringList details = pages->BandTexts(QStringLiteral("Details"));
    // Top's banded spray: 1.5 x 20 x 0.5 x 0.8 = 12 purchase units; the unbanded ones rate x area.
    EXPECT_TRUE(details.contains(QStringLiteral("12")));
    EXPECT_TRUE(details.contains(QStringLiteral("15")));
    // Paddock totals: Top 120 + 40 + 40 over 90 arable, Creek 40 over 50, the Office 25 without arable area (blank).
    const QStringList pdk = pages->BandTexts(QStringLiteral("PdkFooter"));
    // 120 + 40 + 40 = 200, the three applications on Top.
    EXPECT_TRUE(pdk.contains(M(200))) << pdk.join('|').toStdString();
    // 200 / 90 is about 2.22 for each arable hectare. The divisor is the paddock's arable area,
    // not the area sprayed.
    EXPECT_TRUE(pdk.contains(SysUtils::Format(QStringLiteral("%m"), {200.0 / 90}) + QStringLiteral("/Arable Ha.")));
    EXPECT_TRUE(pdk.contains(SysUtils::Format(QStringLiteral("%m"), {40.0 / 50}) + QStringLiteral("/Arable Ha.")));
    EXPECT_TRUE(pdk.contains(M(25)));
    // Filter matches part of a text, so this counts the footers that print a cost per hectare.
    // With no arable area the Office prints its total alone, and nothing is divided by zero.
    EXPECT_EQ(pdk.filter(QStringLiteral("/Arable Ha.")).size(), 3); // Top, Creek, Vines; not the Office
    // Farms: North 240 over 140, South (Vines) 40 over 18, the overheads 25 over nothing (0).
    const QStringList farm = pages->BandTexts(QStringLiteral("Footer"));
    // The farm divides its summed cost by its summed area: 200 + 40 = 240 over 90 + 50 = 140,
    // about 1.71. Averaging the paddocks' own figures would give another result.
    EXPECT_TRUE(farm.contains(SysUtils::Format(QStringLiteral("%m"), {240.0 / 140}) + QStringLiteral("/Arable Ha.")))
        << farm.join('|').toStdString();
    // The farm footer prints zero where the paddock footer stays blank, so the two levels treat an
    // empty area differently.
    EXPECT_TRUE(farm.contains(SysUtils::Format(QStringLiteral("%m"), {0.0}) + QStringLiteral("/Arable Ha.")));
    const QStringList total = pages->BandTexts(QStringLiteral("Summary"));
    // 240 + 40 + 25 = 305. The Office's cost counts in the report's total although it adds nothing
    // to the area.
    EXPECT_TRUE(total.contains(M(305)));
    // The area is 140 + 18 = 158, so the overheads are spread over the farms' arable land: 305 /
    // 158 is about 1.93.
    EXPECT_TRUE(total.contains(SysUtils::Format(QStringLiteral("%m"), {305.0 / 158}) + QStringLiteral("/Arable Ha.")));
}

TEST_F(ChemApplicationsTest, SummaryFormTwoSeasonsAndTheRecordFilter)
{
    // Two seasons: the season column shows; the summary keeps only the subtotal lines.
    ChemListings::PreviewChemicalsByPaddocks(QStringLiteral("9999"), ListingSQL(eApplicationsByArea), false);
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_TRUE(Recorder->Title.endsWith(QStringLiteral(" (Summary)"))) << Recorder->Title.toStdString();
    // No detail row is printed in the summary, yet the total below is still right, so the adding
    // up can't depend on details being shown.
    EXPECT_TRUE(Recorder->Rows.empty());
    EXPECT_FALSE(Recorder->Texts.contains(QStringLiteral("Paddock :")));
    EXPECT_TRUE(Recorder->Texts.contains(M(305)));
    // Full, only the insecticide chosen: Vines and Creek.
    ReportSelections::SelectedItems().Add(InsectName);
    // The query is the same as before. The chosen item narrows the rows as the listing runs, which
    // is why setting the selection is enough.
    ChemListings::PreviewChemicalsByPaddocks(QStringLiteral("9999"), ListingSQL(eApplicationsByArea), true);
    QStringList chems;
    for (const auto &r : Recorder->Rows)
        chems << r.value(QStringLiteral("txtChemical"));
    // The whole list is compared, so a row of another chemical or a third insecticide row would
    // fail.
    EXPECT_EQ(chems, (QStringList{InsectName, InsectName}));
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Season")));
    // The full form has no "(Summary)" at the end, and without a single season nothing else is
    // added to the title.
    EXPECT_EQ(Recorder->Title, QStringLiteral("Applied Chemicals Report : Grouped by Selected Paddocks"));
}

TEST_F(ChemApplicationsTest, ChemicalTypeListingsFilterByTypeName)
{
    auto pages = std::make_shared<TRecordingPreview>();
    QRPreview::RegisterPreviewHandler(pages);
    // Insecticides only: the two applications of the insecticide, under its type name.
    ReportSelections::SelectedItems().Add(QStringLiteral("Insecticide"));
    // The type listings compare the chosen items with type names, where the application listings
    // compare them with chemical names. Both use the same shared list.
    ChemListings::PreviewChemicalTypesByType(QStringLiteral("9999"), ListingSQL(eTypesByType), true);
    EXPECT_EQ(pages->BandTexts(QStringLiteral("Details")).filter(InsectName).size(), 2);
    EXPECT_TRUE(pages->BandTexts(QStringLiteral("Details")).filter(QStringLiteral("Glyphosate")).isEmpty());
    EXPECT_TRUE(pages->BandTexts(QStringLiteral("QRGroup2")).contains(QStringLiteral("Insecticide")));
    // Creek's 40 and the Vines' 40 add up to 80 under the one type.
    EXPECT_TRUE(pages->BandTexts(QStringLiteral("CTFoot")).contains(QStringLiteral("$") + M(80)));
    // Every type name chosen: herbicides too; by paddock the type footer sums each paddock's types.
    ReportSelections::SelectedItems().Clear();
    // The listing is called directly here, without the selector, so the test fills in all the
    // names that the selector would pass when none is chosen.
    for (const QString &t : ChemTypeNames())
        ReportSelections::SelectedItems().Add(t);
    ChemListings::PreviewChemicalTypesByPaddock(QStringLiteral("9999"), ListingSQL(eTypesByArea), true);
    const QStringList types = pages->BandTexts(QStringLiteral("CTFoot"));
    EXPECT_TRUE(types.contains(QStringLiteral("Herbicide")));
    EXPECT_TRUE(types.contains(QStringLiteral("$") + M(200))) << types.join('|').toStdString(); // Top, 2024
    // The total is the same 305 as in the applications report, since grouping by type must not
    // lose or repeat an application.
    EXPECT_TRUE(pages->BandTexts(QStringLiteral("Summary")).contains(QStringLiteral("$") + M(305)));
    // The summary form: only the subtotal lines.
    ChemListings::PreviewChemicalTypesByPaddock(QStringLiteral("9999"), ListingSQL(eTypesByArea), false);
    EXPECT_TRUE(pages->BandTexts(QStringLiteral("Details")).isEmpty());
    // The type headings go along with the details, which leaves just the subtotals and the total.
    EXPECT_TRUE(pages->BandTexts(QStringLiteral("CTHead")).isEmpty());
}

namespace {

// The entries in display order, so that a position in the result is the entry number used
// elsewhere in these tests.
QStringList Entries(const QComboBox *List)
{
    QStringList entries;
    for (int i = 0; i < List->count(); ++i)
        entries << List->itemText(i);
    return entries;
}

// The shown names in order, chosen or not. Two results can be compared to tell whether the list
// was loaded again.
QStringList Items(const QListWidget *List)
{
    QStringList items;
    for (int i = 0; i < List->count(); ++i)
        items << List->item(i)->text();
    return items;
}

} // namespace

TEST_F(ChemApplicationsTest, ReportListByPaddocksByCropsAndTheSingleEntryModes)
{
    {
        // The first argument chooses crops in place of paddocks, and the second picks a
        // single-entry mode, with 0 for the full list. Each form lives in its own block, so it is
        // gone before the next is made.
        auto form = T_ReportSelector::Create<TREP_Chemicals>(false, 0);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Chemical Applications Reports"));
        const QStringList entries = Entries(form->cbReportList);
        // Asserted because fixed positions are read below. Nine is the count without the Marrick
        // flag.
        ASSERT_EQ(entries.size(), 9);
        EXPECT_EQ(entries.first(), QStringLiteral("Chemical Applications : Grouped by Paddocks"));
        EXPECT_EQ(entries.last(), QStringLiteral("Active Ingredients Applied : Grouped by Active Ingredients"));
        EXPECT_FALSE(form->CurrentPdk->isHidden());
        EXPECT_EQ(form->SelectorKind, 1);
    }
    {
        auto form = T_ReportSelector::Create<TREP_Chemicals>(true, 0);
        // Both lists are nine long and share positions, so an entry number means the same kind of
        // report either way; the grouping in its text changes.
        const QStringList entries = Entries(form->cbReportList);
        ASSERT_EQ(entries.size(), 9);
        EXPECT_EQ(entries.at(0), QStringLiteral("Chemical Applications : Grouped by Crops"));
        EXPECT_EQ(entries.at(1), QStringLiteral("Chemical Applications : Grouped by Chemicals"));
        EXPECT_EQ(entries.at(3), QStringLiteral("Chemical Types : Grouped by Crops"));
        EXPECT_EQ(entries.at(4), QStringLiteral("Application Conditions : Grouped by Crops"));
        EXPECT_EQ(entries.at(7), QStringLiteral("Chemical Targets Sprayed : Grouped by Crops"));
        EXPECT_EQ(entries.at(8), QStringLiteral("Active Ingredients Applied : Grouped by Active Ingredients"));
        // Without paddocks to choose from, the paddock choice is hidden, and the step's caption
        // names the crops instead.
        EXPECT_TRUE(form->CurrentPdk->isHidden());
        EXPECT_EQ(form->SelectorKind, 0);
        EXPECT_EQ(form->grpSelect_2->title(), QStringLiteral("Step &3 : Crop Selection "));
        SaveShot(form.get(), QStringLiteral("chemicals-by-crops.png"));
    }
    // The spray record and the record sheet: one entry, the caption its text, no scorecard even for Marrick.
    Version::SetCompanyFlag("marrick", true);
    // The flag belongs to the whole process. The guard takes it back however the test ends,
    // including when an assertion returns early, so later tests still see nine entries.
    const auto marrickOff = qScopeGuard([] { Version::SetCompanyFlag("marrick", false); });
    for (const int index : {SprayRecordIndex, RecordSheetIndex}) {
        auto form = T_ReportSelector::Create<TREP_Chemicals>(false, index);
        // The whole list is compared, so the scorecard would be noticed here even though the flag
        // is on.
        EXPECT_EQ(Entries(form->cbReportList), QStringList{TREP_Chemicals::TextOf(index)});
        EXPECT_EQ(form->windowTitle(), TREP_Chemicals::TextOf(index));
        SaveShot(form.get(), QStringLiteral("chemicals-%1.png").arg(index));
    }
    // The horticulture edition's spray record: its report style in place of full or summary.
    Version::Flags().Horticulture = true;
    {
        // The edition is read while the form is being made, so the flag is set before this line
        // and taken back once the form's block has closed.
        auto form = T_ReportSelector::Create<TREP_Chemicals>(false, SprayRecordIndex);
        EXPECT_FALSE(form->grpSpray->isHidden());
        EXPECT_TRUE(form->FullorSummary->isHidden());
        EXPECT_TRUE(form->TheStory->text().endsWith(QStringLiteral("The report lists growth stages and targets.")));
        SaveShot(form.get(), QStringLiteral("chemicals-spray-style.png"));
    }
    Version::Flags().Horticulture = false;
    // The tenth entry only with the Marrick flag, and only by paddocks.
    EXPECT_EQ(Entries(T_ReportSelector::Create<TREP_Chemicals>(false, 0)->cbReportList).value(9),
              QStringLiteral("Chemical Softness Scorecard"));
    // The Marrick flag is still on, as the guard runs at the end of the test. The crops list keeps
    // nine entries all the same.
    EXPECT_EQ(T_ReportSelector::Create<TREP_Chemicals>(true, 0)->cbReportList->count(), 9);
}

TEST_F(ChemApplicationsTest, TheItemListSwapsBetweenChemicalsAndTypeNames)
{
    // The form starts on the first entry with chemicals in the item list. They are kept in a
    // variable to compare with after the swap back.
    auto form = T_ReportSelector::Create<TREP_Chemicals>(false, 0);
    const QStringList chemicals = Items(form->AvailableItems);
    EXPECT_TRUE(chemicals.contains(QStringLiteral("Glyphosate")));
    EXPECT_TRUE(chemicals.contains(InsectName));
    form->cbReportList->setCurrentIndex(eTypesByType);
    // The change handler is called by name once the index is set, so the item list is brought up
    // to date before it is read.
    form->cbReportListChange();
    const QStringList types = Items(form->AvailableItems);
    EXPECT_EQ(types.size(), 12);
    EXPECT_EQ(types.first(), QStringLiteral("Adjuvant"));
    EXPECT_EQ(types.last(), QStringLiteral("Wetting Agent"));
    // This flag records which kind of names the list holds. It lets a move between the two type
    // entries leave the list alone.
    EXPECT_TRUE(form->ChemTypesLoaded);
    // The other type entry keeps the names (and a choice made among them).
    form->AvailableItems->item(3)->setSelected(true);
    form->cbReportList->setCurrentIndex(eTypesByArea);
    form->cbReportListChange();
    EXPECT_EQ(Items(form->AvailableItems), types);
    // Loading the list again would have dropped the choice, so this shows that the items
    // themselves were kept and not just the same names put back.
    EXPECT_TRUE(form->AvailableItems->item(3)->isSelected());
    form->cbReportList->setCurrentIndex(eConditionsByArea);
    form->cbReportListChange();
    // An entry outside the two type reports brings the chemicals back in the same order as at the
    // start.
    EXPECT_EQ(Items(form->AvailableItems), chemicals);
    EXPECT_FALSE(form->ChemTypesLoaded);
    // The conditions report has no summary form, so the choice between full and summary is
    // switched off.
    EXPECT_FALSE(form->FullorSummary->isEnabled());
    EXPECT_TRUE(form->TheStory->text().startsWith(QStringLiteral("This report lists chemicals applied and the conditions")));
}

TEST_F(ChemApplicationsTest, SprayStyleSettingsRoundTrip)
{
    {
        // The first form starts from the defaults. It is closed at the end of the block, and the
        // stored settings are read after that.
        auto form = T_ReportSelector::Create<TREP_Chemicals>(false, SprayRecordIndex);
        EXPECT_FALSE(form->cbxShowWeather->isChecked());
        EXPECT_FALSE(form->cbxShowNotes->isChecked());
        EXPECT_TRUE(form->ShowReportHeader->isChecked());
        form->cbxShowWeather->setChecked(true);
        form->ShowReportHeader->setChecked(false);
    }
    // Each default is the opposite of the expected value. A setting that was never stored would
    // return its default and fail, so both lines prove that something was written.
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(5, QStringLiteral("Rep_Chem_SprayInfo"), false));
    EXPECT_FALSE(ConfigFiler::GetConfigBoolean(5, QStringLiteral("Rep_Chem_Notes"), true));
    // A second form reads what the first one stored. The header box was cleared too, but it comes
    // back ticked.
    auto form = T_ReportSelector::Create<TREP_Chemicals>(false, SprayRecordIndex);
    EXPECT_TRUE(form->cbxShowWeather->isChecked());
    EXPECT_FALSE(form->cbxShowNotes->isChecked());
    EXPECT_TRUE(form->ShowReportHeader->isChecked()); // not kept
}

TEST(ChemApplicationsSQL, PlanBudgetDatesAndSorts)
{
    // Actual records: the plan condition on the applications, the sort removed, the season as the suffix.
    TGenerateInput in;
    // These tests build text and run no query, so they need neither the client nor its fixture.
    in.SeasonText = QStringLiteral("2024");
    TGenerated g = BuildSQL(in);
    // Plan 0 marks actual records. With a budget, the same column is matched to the budget's
    // number instead, as checked below.
    EXPECT_TRUE(g.SQL.contains(QStringLiteral("([ChemRecs].PABRID = 0)"))) << g.SQL.toStdString();
    // The sort is left out at this stage because FinishSQL adds the one from the dispatch, and a
    // query can't carry two.
    EXPECT_FALSE(g.SQL.contains(QStringLiteral("ORDER BY")));
    EXPECT_EQ(g.Suffix, QStringLiteral("2024"));
    // A budget: the crop rows of the budget only, the budget's name as the suffix.
    in.BudgetID = BudgetID;
    in.BudgetName = QStringLiteral("Plan A");
    g = BuildSQL(in);
    // The season is still "2024" in the same input, so the budget's name takes its place in the
    // suffix.
    EXPECT_EQ(g.Suffix, QStringLiteral(" - Budget: Plan A"));
    EXPECT_TRUE(g.SQL.contains(QStringLiteral("(ChemRecs.CropCode = CropStats_Budget.CropCode) AND "
                                              "(ChemRecs.PABRID = CropStats_Budget.BudgetID)")));
    // The dot matters: "CropStats_Budget." doesn't contain "CropStats.", so this finds any column
    // still read from the ordinary crop rows.
    EXPECT_FALSE(g.SQL.contains(QStringLiteral("CropStats.")));
    // Two dates: the condition on the entry's view and the wording of the suffix.
    const TDateTime from = SysUtils::EncodeDate(2024, 5, 1), to = SysUtils::EncodeDate(2024, 6, 30);
    // The date column belongs to a different view in each case, and a condition on the wrong view
    // would fail when run. The spray record also words its suffix differently and keeps the sort
    // of its own query.
    const struct {
        int Entry, ReportIndex;
        const char *Field, *Pattern;
        bool KeepsOrder;
    } cases[] = {{eApplicationsByArea, 0, "ChemRecs.TheDate", "Between %s and %s", false},
                 {0, SprayRecordIndex, "ChemRecsSprayBrowse.TheDate", "From %s to %s", true},
                 {0, RecordSheetIndex, "ChemRecsBrowse.TheDate", "Between %s and %s", false}};
    for (const auto &c : cases) {
        // A new input for each case keeps the dates and report index of one case out of the next.
        TGenerateInput d;
        d.Entry = c.Entry;
        d.ReportIndex = c.ReportIndex;
        d.TwoDates = true;
        d.FromDate = from;
        d.ToDate = to;
        const TGenerated r = BuildSQL(d);
        // The suffix starts with a space so that it can be put straight after the title.
        EXPECT_EQ(r.Suffix, QStringLiteral(" ") + SysUtils::Format(QLatin1String(c.Pattern),
                                                                   {SysUtils::DateToStr(from), SysUtils::DateToStr(to)}));
        // The dates go into the SQL in the database's own form, while the suffix above shows them
        // as the user reads them.
        EXPECT_TRUE(r.SQL.contains(QStringLiteral("(%1 >= %2)").arg(QLatin1String(c.Field), dbUtil::DateToSQL(from))))
            << r.SQL.toStdString();
        EXPECT_EQ(r.SQL.contains(QStringLiteral("ORDER BY")), c.KeepsOrder) << c.ReportIndex;
    }
    // The record sheet groups by job, with the season in seasons mode.
    TGenerateInput sheet;
    sheet.ReportIndex = RecordSheetIndex;
    // Grouping makes one row of a job with several chemicals. The season is part of the grouping
    // here because no dates were given.
    EXPECT_TRUE(BuildSQL(sheet).SQL.contains(QStringLiteral("GROUP BY ChemRecsBrowse.ClientID, ChemRecsBrowse.BusinessUnit, "
                                                            "ChemRecsBrowse.JobNo, ChemRecsBrowse.TheDate, ChemRecsBrowse.[Year]")));
    // The active ingredients keep their own BETWEEN, added with the dispatch's sort.
    TGenerateInput actives;
    actives.Entry = eActives;
    actives.TwoDates = true;
    const TGenerated a = BuildSQL(actives);
    // Although two dates are set, the suffix stays on the season and the range isn't in the query
    // yet; this entry takes its dates in FinishSQL.
    EXPECT_EQ(a.Suffix, QStringLiteral("9999"));
    // The fourth argument says that there are two dates. The calls that pass false with 0 and 0
    // get no range at all.
    const QString finished = FinishSQL(a.SQL, DispatchOf(eActives, false, 0), eActives, true, from, to);
    EXPECT_TRUE(finished.contains(QStringLiteral("(TheDate BETWEEN %1 AND %2)").arg(dbUtil::DateToSQL(from), dbUtil::DateToSQL(to))));
    EXPECT_TRUE(finished.contains(QStringLiteral("ORDER BY")));
}

TEST(ChemApplicationsSQL, DispatchTable)
{
    // One row for each choice the selector can make. A report name goes with ShowStandardReport
    // alone, while the other runners leave it empty. In the last two rows the report index
    // decides, and entry 0 has no say.
    const struct {
        int Entry;
        bool ByCrops;
        int ReportIndex;
        const char *Runner, *Report;
    } cases[] = {
        {0, false, 0, "PreviewChemicalsByPaddocks", ""},
        {0, true, 0, "ShowStandardReport", "qrep_cropchemhist"},
        {1, false, 0, "ShowStandardReport", "qrep_chembychem"},
        {1, true, 0, "ShowStandardReport", "qrep_cchermbychem"},
        {2, false, 0, "PreviewChemicalTypesByType", ""},
        {2, true, 0, "PreviewCropChemicalTypesByType", ""},
        {3, false, 0, "PreviewChemicalTypesByPaddock", ""},
        {3, true, 0, "PreviewCropChemicalTypesByCrop", ""},
        {4, false, 0, "PreviewSprayConditionsByPaddock", ""},
        {4, true, 0, "PreviewCropSprayConditionsByCrop", ""},
        {5, false, 0, "PreviewSprayConditionsByChemical", ""},
        {5, true, 0, "PreviewCropSprayConditionsByChemical", ""},
        {6, false, 0, "ShowStandardReport", "qrep_ChemTargets"},
        {6, true, 0, "ShowStandardReport", "qrep_CropChemTargets"},
        {7, false, 0, "ShowStandardReport", "qrep_ChemTargets2"},
        {7, true, 0, "ShowStandardReport", "qrep_CropChemTargets2"},
        {8, false, 0, "ShowStandardReport", "qrep_ActiveByActive"},
        {8, true, 0, "ShowStandardReport", "qrep_ActivesonCrops"},
        {9, false, 0, "PreviewSustainableChoiceReport", ""},
        {0, false, SprayRecordIndex, "PreviewPesticideApplicationRecord", ""},
        {0, false, RecordSheetIndex, "PreviewChemicalApplicationRecordSheet", ""},
    };
    for (const auto &c : cases) {
        const TDispatch d = DispatchOf(c.Entry, c.ByCrops, c.ReportIndex);
        EXPECT_EQ(d.Runner, QLatin1String(c.Runner)) << c.Entry << c.ByCrops << c.ReportIndex;
        EXPECT_EQ(d.ReportName, QLatin1String(c.Report)) << c.Entry << c.ByCrops;
    }
    // The last argument switches the spray record to the viticulture layout; the other arguments
    // are those of an ordinary spray record.
    EXPECT_EQ(DispatchOf(0, false, SprayRecordIndex, 1, true).Runner, QStringLiteral("PreviewViticultureSprayRecord"));
    // The fourth argument picks among an entry's sort orders, and 2 puts the region first for the
    // scorecard.
    EXPECT_EQ(DispatchOf(9, false, 0, 2).SortFields, QStringLiteral("Region;Year;ChemType;Active;Chemical"));
    // Blanks around the year are accepted. A suffix that isn't a plain year must be refused, since
    // a listing leaves its season column out for a single season.
    EXPECT_TRUE(IsSingleSeason(QStringLiteral(" 2024 ")));
    EXPECT_FALSE(IsSingleSeason(QStringLiteral("9999")));
    EXPECT_FALSE(IsSingleSeason(QStringLiteral(" - Budget: Plan A")));
}

TEST_F(ChemApplicationsTest, GenerateHandsTheFinishedQueryToTheEntrysRunner)
{
    std::vector<ChemSelector::TRunArgs> calls;
    // The runners are found by the name in the dispatch, so replacing an entry of the table is
    // enough and the form needs no change.
    for (const char *name : {"PreviewChemicalsByPaddocks", "PreviewChemicalTypesByType"})
        ChemSelector::Runners()[QLatin1String(name)] = [&](const ChemSelector::TRunArgs &A) { calls.push_back(A); };
    auto form = T_ReportSelector::Create<TREP_Chemicals>(false, 0);
    // Index 1 is the summary, which reaches the runner as Full being false.
    form->FullorSummary->SetItemIndex(1);
    form->btDoItClick();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Dispatch.Runner, QStringLiteral("PreviewChemicalsByPaddocks"));
    EXPECT_FALSE(calls[0].Full);
    // The finished query has the farm, the paddock and then the season as its sort. The listing's
    // group footers rely on rows arriving in that order.
    EXPECT_TRUE(calls[0].SQL.contains(QStringLiteral("ORDER BY [PaddockList].[farm],[PaddockList].[pdk],[chemrecs].[year]"))) << calls[0].SQL.toStdString();
    EXPECT_EQ(calls[0].Suffix, QStringLiteral("9999"));
    form->cbReportList->setCurrentIndex(eTypesByType);
    form->cbReportListChange();
    form->btDoItClick();
    // One more click gives one more call. The count is asserted before calls[1] is read.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].Dispatch.Runner, QStringLiteral("PreviewChemicalTypesByType"));
    // Every chosen type name reaches the record filter (none chosen is all of them).
    EXPECT_EQ(ReportSelections::SelectedItems().Count(), 12);
    // The active ingredients go to their standard report over their own view.
    ChemSelector::Runners()[QStringLiteral("ShowStandardReport")] = [&](const ChemSelector::TRunArgs &A) {
        calls.push_back(A);
    };
    form->cbReportList->setCurrentIndex(eActives);
    form->cbReportListChange();
    form->btDoItClick();
    // The third call shows that an entry whose runner was added after the form was made is still
    // found, so the table is read at the click.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2].Dispatch.ReportName, QStringLiteral("qrep_ActiveByActive"));
    EXPECT_TRUE(calls[2].SQL.contains(QStringLiteral("FROM rptChemRecsActives"))) << calls[2].SQL.toStdString();
    // A runner this version lacks says so and runs nothing.
    ChemSelector::Runners().erase(QStringLiteral("ShowStandardReport"));
    form->btDoItClick();
    // The selection is unchanged from the last run, so the erased runner alone accounts for the
    // count staying at three.
    EXPECT_EQ(calls.size(), 3u);
    ASSERT_FALSE(Shell.Messages.isEmpty());
    // The lack of a runner is told to the user as a message and doesn't end up as a trapped error.
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(ChemApplicationsTest, CropListingsCapTheTreatedAreaAndScaleTheCost)
{
    // 40 units of area on Top's 30 of barley, half of its cost shared with another season.
    Exec(QStringLiteral("INSERT INTO ChemRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, TheDate, PABRID, ConID, "
                        "Rate, Cost, TotCst, YrPercent, SprayID) VALUES (1, 61, %1, '2024', 'B', 40, %2, 0, %3, 1, 2, 80, "
                        "50, 0)")
             .arg(PdkTop)
             .arg(dbUtil::DateToSQL(SysUtils::EncodeDate(2024, 6, 12)))
             .arg(ConChem));
    // The application above was added by the test itself, so the copy is taken again before the
    // reports run.
    Before[QStringLiteral("ChemRecs")] = QueryRows(QStringLiteral("SELECT * FROM ChemRecs"));
    // As the listing is called without the selector, no type name would be chosen unless the test
    // adds them.
    for (const QString &t : ChemTypeNames())
        ReportSelections::SelectedItems().Add(t);
    TGenerateInput in;
    in.Entry = eTypesByArea;
    in.ByCrops = true;
    // ByCrops must be the same in the input and in the dispatch, because the query and its sort
    // have to name the same views.
    const QString sql = FinishSQL(BuildSQL(in).SQL, DispatchOf(eTypesByArea, true, 0), eTypesByArea, false, 0, 0);
    auto pages = std::make_shared<TRecordingPreview>();
    QRPreview::RegisterPreviewHandler(pages);
    ChemListings::PreviewCropChemicalTypesByCrop(QStringLiteral("9999"), sql, true);
    ASSERT_EQ(pages->Calls, 1);
    const QStringList details = pages->BandTexts(QStringLiteral("Details"));
    // The capped row: 30 treated, 80 x 30 / 40 = 60, 2.00 a unit of area, marked shared.
    const qsizetype capped = details.indexOf(QStringLiteral("12/06/2024"));
    // Asserted because a position of -1 would make the next line cut out the wrong texts.
    ASSERT_GE(capped, 0) << details.join('|').toStdString();
    // The row is found by its date and then cut out. Looking through the whole band would let a 30
    // or a 60.00 from another row pass.
    const QStringList row = details.mid(capped, 12);
    EXPECT_TRUE(row.contains(QStringLiteral("30"))) << row.join('|').toStdString();
    // The cost shrinks with the area: 80 for 40 becomes 60 for 30. The share of 50 percent doesn't
    // halve it again; it shows as the star.
    EXPECT_TRUE(row.contains(M(60)));
    // 60 / 30 = 2.00, the same as 80 / 40 before the cap, so capping leaves the cost for a unit of
    // area as it was.
    EXPECT_TRUE(row.contains(M(2)));
    EXPECT_TRUE(row.contains(QStringLiteral("*")));
    // The Office's whole-paddock application has no crop row: not listed.
    EXPECT_FALSE(details.contains(QStringLiteral("Office")));
    // Crop totals: barley 20 + 30 treated for 40 + 60; wheat 10 + 20 + 20 for 120 + 40 + 40; the shiraz's 20 on
    // its 15 capped too, 40 x 15 / 20 = 30; the report 330.
    const QStringList crops = pages->BandTexts(QStringLiteral("Footer"));
    EXPECT_TRUE(crops.contains(QStringLiteral("Barley"))) << crops.join('|').toStdString();
    // 40 for the earlier barley application and 60 for the capped one.
    EXPECT_TRUE(crops.contains(M(100)));
    EXPECT_TRUE(crops.contains(M(200)));
    // Barley's 20 + 30 and wheat's 10 + 20 + 20 both come to 50 treated. Without the cap, barley
    // would show 60.
    EXPECT_TRUE(crops.contains(QStringLiteral("50")));
    EXPECT_TRUE(crops.contains(M(30)));
    // 100 + 200 + 30 = 330. The paddock report's 305 can't be compared with it: here the Office's
    // 25 is out, the Vines count 30 instead of 40, and the new application adds 60.
    EXPECT_TRUE(pages->BandTexts(QStringLiteral("Summary")).contains(M(330)));
    EXPECT_TRUE(pages->BandTexts(QStringLiteral("QRGroup2")).contains(QStringLiteral("Shiraz")));
    // Grouped by type: the same rows under "Herbicide" and "Insecticide", the crop column shown.
    in.Entry = eTypesByType;
    // The query is built again for the other grouping, since its sort differs. The last argument
    // asks for the summary.
    ChemListings::PreviewCropChemicalTypesByType(
        QStringLiteral("9999"), FinishSQL(BuildSQL(in).SQL, DispatchOf(eTypesByType, true, 0), eTypesByType, false, 0, 0),
        false);
    EXPECT_TRUE(pages->BandTexts(QStringLiteral("Details")).isEmpty());
    const QStringList types = pages->BandTexts(QStringLiteral("Footer"));
    EXPECT_TRUE(types.contains(QStringLiteral("Herbicide"))) << types.join('|').toStdString();
    // The herbicides are 260: the 120, 40 and 40 of the earlier applications and the capped 60.
    EXPECT_TRUE(types.contains(M(120 + 40 + 40 + 60))) << types.join('|').toStdString();
    // The insecticide is 70: Creek's 40 and the Vines' capped 30. With the herbicides' 260 this
    // makes the 330 of the total.
    EXPECT_TRUE(types.contains(M(40 + 30)));
    EXPECT_TRUE(pages->BandTexts(QStringLiteral("Summary")).contains(M(330))) << pages->BandTexts(QStringLiteral("Summary")).join('|').toStdString();
}

TEST_F(ChemApplicationsTest, SprayingConditionsPrintEveryReadingOfTheSpray)
{
    // Two more readings of Top's spray of 1 June: 9:05 without a stop time and 11:00 to 12:00; the fixture's is
    // 13:00 to 15:30.
    const TDateTime day = SysUtils::EncodeDate(2024, 6, 1);
    // The time is a fraction of a day: 9 hours and 5 minutes are 9.083 / 24, about 0.378. StopTime
    // is left out of the insert, so it is null.
    Exec(QStringLiteral("INSERT INTO ChemRecsWeather (ClientID, SprayID, StartTime, Temp, WindDir, WindStr, Humidity, "
                        "DeltaT) VALUES (1, %1, %2, 14, 'NW', 8, 70, 3)")
             .arg(400 + JobSprayTop)
             .arg(dbUtil::DateTimeToSQL(day + (9 + 5.0 / 60) / 24)));
    Exec(QStringLiteral("INSERT INTO ChemRecsWeather (ClientID, SprayID, StartTime, StopTime, Temp, WindDir) VALUES "
                        "(1, %1, %2, %3, 18, 'W')")
             .arg(400 + JobSprayTop)
             .arg(dbUtil::DateTimeToSQL(day + 11.0 / 24), dbUtil::DateTimeToSQL(day + 12.0 / 24)));
    // Both time patterns.
    EXPECT_EQ(ChemListings::ReadingTime(day + 13.0 / 24, false), QStringLiteral("1/6/2024 1:00 pm"));
    // The second pattern pads the month and hour and writes AM in capitals. The two kinds of
    // conditions report each use one of them.
    EXPECT_EQ(ChemListings::ReadingTime(day + (9 + 5.0 / 60) / 24, true), QStringLiteral("1/06/2024 09:05 AM"));
    TGenerateInput in;
    in.Entry = eConditionsByArea;
    // The lambda changes the shared input and returns the finished query, so both fields are set
    // on each call and nothing is left from the call before.
    auto sqlOf = [&](int Entry, bool Crops) {
        in.Entry = Entry;
        in.ByCrops = Crops;
        return FinishSQL(BuildSQL(in).SQL, DispatchOf(Entry, Crops, 0), Entry, false, 0, 0);
    };
    ChemListings::PreviewSprayConditionsByPaddock(QStringLiteral("9999"), sqlOf(eConditionsByArea, false));
    ASSERT_EQ(Recorder->Calls, 1);
    // The title keeps a space at its end because no single season follows it.
    EXPECT_EQ(Recorder->Title, QStringLiteral("Spraying Conditions Report "));
    const auto row = std::find_if(Recorder->Rows.begin(), Recorder->Rows.end(),
                                  [](const auto &r) { return r.value(QStringLiteral("txtBatchNo")) == QLatin1String("GLY-01"); });
    // The row is used through the iterator next, so the test must stop if the batch wasn't found.
    ASSERT_NE(row, Recorder->Rows.end());
    // The readings come out by start time. The fixture's 13:00 reading was stored before the other
    // two, yet it prints last.
    EXPECT_EQ(row->value(QStringLiteral("memStartTime")).split(u'\n'),
              (QStringList{QStringLiteral("1/6/2024 9:05 am"), QStringLiteral("1/6/2024 11:00 am"),
                           QStringLiteral("1/6/2024 1:00 pm")}));
    // The reading without a stop time adds no line, so there are two stops for three starts. A
    // line of this memo therefore doesn't have to belong to the same line of the start memo.
    EXPECT_EQ(row->value(QStringLiteral("memStopTime")).split(u'\n'),
              (QStringList{QStringLiteral("1/6/2024 12:00 pm"), QStringLiteral("1/6/2024 3:30 pm")}));
    EXPECT_EQ(row->value(QStringLiteral("memWindDir")).split(u'\n').first(), QStringLiteral("NW"));
    EXPECT_EQ(row->value(QStringLiteral("memTemp")).split(u'\n').mid(0, 2), (QStringList{QStringLiteral("14"), QStringLiteral("18")}));
    // The applications without readings print with empty memos; every actual application is listed once.
    EXPECT_EQ(Recorder->Rows.size(), 6u);
    // One application of the six has readings. The others must still be listed, so the readings
    // can't be a condition for a row.
    EXPECT_EQ(std::count_if(Recorder->Rows.begin(), Recorder->Rows.end(),
                            [](const auto &r) { return r.value(QStringLiteral("memStartTime")).isEmpty(); }),
              5);
    // By chemical: the other pattern.
    ChemListings::PreviewSprayConditionsByChemical(QStringLiteral("9999"), sqlOf(eConditionsByChemical, false));
    QStringList starts;
    for (const auto &r : Recorder->Rows)
        starts << r.value(QStringLiteral("memStartTime"));
    // The memos are joined and split again, which lets the time be found on any line of any row.
    EXPECT_TRUE(starts.join(u'\n').split(u'\n').contains(QStringLiteral("1/06/2024 09:05 AM"))) << starts.join('|').toStdString();
    // By crop: the Vines' 20 on its 15 of shiraz capped, the Office (no crop row) left out.
    ChemListings::PreviewCropSprayConditionsByCrop(QStringLiteral("2024"), sqlOf(eConditionsByArea, true));
    // A single season is added to the title, after a space of its own. That makes two spaces
    // before 2024.
    EXPECT_EQ(Recorder->Title, QStringLiteral("Crop Spraying Conditions Report  2024"));
    QStringList areas;
    // The area is tied to its paddock in one text, so a 15 belonging to another paddock can't pass
    // for the Vines.
    for (const auto &r : Recorder->Rows)
        areas << r.value(QStringLiteral("txtPdk")) + u'=' + r.value(QStringLiteral("txtAreaTreated"));
    EXPECT_TRUE(areas.contains(QStringLiteral("Vines=15"))) << areas.join('|').toStdString();
    EXPECT_FALSE(areas.join('|').contains(QStringLiteral("Office")));
    ChemListings::PreviewCropSprayConditionsByChemical(QStringLiteral("9999"), sqlOf(eConditionsByChemical, true));
    // Six applications without the Office's make five. The crop reports drop it because it has no
    // crop row.
    EXPECT_EQ(Recorder->Rows.size(), 5u);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(ChemApplicationsTest, TheStandardReportEntriesRunTheirRows)
{
    // The row counts follow the grouping: six actual applications by chemical, five once a crop
    // row is needed, and two where spray targets are listed.
    const struct {
        int Entry;
        bool ByCrops;
        const char *Title;
        size_t Rows;
    } cases[] = {
        {eApplicationsByChemical, false, "Applied Chemicals Report : Grouped by Chemicals", 6},
        {eApplicationsByArea, true, "Crop Chemical Application Histories : Grouped by Crops", 5},
        {eApplicationsByChemical, true, "Crop Chemical Application Histories : Grouped by Chemicals", 5},
        {eTargetsByTarget, false, "Chemical Targets Sprayed : Grouped by Targets", 2},
        {eTargetsByArea, false, "Chemical Targets Sprayed : Grouped by Paddocks", 2},
        {eTargetsByTarget, true, "Crop Chemical Targets Sprayed : Grouped by Targets", 2},
        {eTargetsByArea, true, "Crop Chemical Targets Sprayed : Grouped by Crops", 2},
    };
    for (const auto &c : cases) {
        // Each case gets a new form, since paddocks or crops is settled when the form is made.
        auto form = T_ReportSelector::Create<TREP_Chemicals>(c.ByCrops, 0);
        form->cbReportList->setCurrentIndex(c.Entry);
        form->cbReportListChange();
        // The recorder's count goes on from case to case, so the test compares it with the value
        // before the click.
        const int before = Recorder->Calls;
        form->btDoItClick();
        EXPECT_EQ(Recorder->Calls, before + 1) << c.Title;
        EXPECT_EQ(Recorder->Title, QLatin1String(c.Title));
        EXPECT_EQ(Recorder->Rows.size(), c.Rows) << c.Title;
    }
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    // A report that found no rows or lacked its runner would have left a message, so none may be
    // waiting at the end.
    EXPECT_TRUE(Shell.Messages.isEmpty());
}

TEST_F(ChemApplicationsTest, TheBudgetsApplicationsUnderItsOwnCropRows)
{
    // The budget's one application (job 22, 200 on Top's wheat), its crop read from the budget's crop rows.
    for (const int entry : {eApplicationsByArea, eTypesByArea}) {
        TGenerateInput in;
        in.Entry = entry;
        // The first entry is built by paddocks and the second by crops, so both ways of joining
        // the budget's crop rows are run.
        in.ByCrops = entry == eTypesByArea;
        in.BudgetID = BudgetID;
        // The query is run as BuildSQL leaves it, without a sort, which makes no difference to a
        // single row.
        const QStringList rows = QueryRows(BuildSQL(in).SQL);
        ASSERT_EQ(rows.size(), 1) << rows.join('\n').toStdString();
        // The bars around the figure make it a whole field, so 1200 or 200.5 would not match.
        EXPECT_TRUE(rows.first().contains(QStringLiteral("|200|"))) << rows.first().toStdString();
    }
}

TEST_F(ChemApplicationsTest, TheApplicationsByPaddockReadBackFromThePDF)
{
    // The file goes to the test's own folder in place of the one SetUp may have chosen, because it
    // is read back below.
    Recorder->PdfFile = QDir(Dir()).filePath(QStringLiteral("applications.pdf"));
    ChemListings::PreviewChemicalsByPaddocks(QStringLiteral("9999"), ListingSQL(eApplicationsByArea), true);
    const std::vector<QStringList> pages = ReportTest::PdfPageTexts(Recorder->PdfFile);
    ASSERT_EQ(pages.size(), 1u);
    // The texts are joined because a figure is looked for as part of the page. This is how
    // "2.22/Arable Ha." is found even when the printed amount has a currency sign in front.
    const QString page = pages.front().join(u'\n');
    // Top's banded spray (12 units of 30 at 2.00 a unit of area), its total of 200 over 90 arable, the farm's 240
    // over 140 and the report's 305 over 158.
    for (const QString &figure : QStringList{QStringLiteral("Various Crops"), QStringLiteral("GLY-01"), M(200),
                                  M(200.0 / 90) + QStringLiteral("/Arable Ha."),
                                  SysUtils::Format(QStringLiteral("%m"), {240.0 / 140}) + QStringLiteral("/Arable Ha."),
                                  M(305), SysUtils::Format(QStringLiteral("%m"), {305.0 / 158}) + QStringLiteral("/Arable Ha.")})
        EXPECT_TRUE(page.contains(figure)) << figure.toStdString() << "\n" << page.toStdString();
    // The banded row, from its date to its batch: 12 units for 40.00.
    const qsizetype from = pages.front().indexOf(QStringLiteral("1/06/2024"));
    const qsizetype to = pages.front().indexOf(QStringLiteral("GLY-01"));
    // Both ends must be found and in this order, or the cut below would take other texts.
    ASSERT_TRUE(from >= 0 && to > from) << page.toStdString();
    // The + 1 keeps the batch number in the row. Searching the row alone ties the 12 and the 40.00
    // to the banded spray.
    const QStringList row = pages.front().mid(from, to - from + 1);
    // 1.5 x 20 = 30 units before banding; 50 % and 80 % bring them to 12.
    EXPECT_TRUE(row.contains(QStringLiteral("12"))) << row.join('|').toStdString();
    EXPECT_TRUE(row.contains(M(40))) << row.join('|').toStdString();
    // The picture catches what the texts can't show, such as boxes that moved or overlap. It has
    // to be made again when the layout is changed on purpose.
    EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(Recorder->PdfFile, 1, 50),
                                           QStringLiteral("chem-applications-by-paddock.png"), 0.01));
}
