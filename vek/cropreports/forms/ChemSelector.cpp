/*
 * Runs the selection form for the chemical application reports and starts the listing the user
 * picks. The constructor builds the controls, then FormCreate fits the report list to paddocks or
 * crops, to a budget and to a single-entry mode. Each change of entry goes through
 * cbReportListChange, which resets the shared controls, refills the chemical list and sets the
 * story text. btDoItClick gathers the choices, has the SQL built and finished, and hands both to a
 * function looked up by name in the runner table. List positions serve as entry numbers
 * throughout, so the order of the entries carries meaning.
 */
#include "vek/cropreports/forms/ChemSelector.h"

#include "lib/ovcont/DatePanel.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovglob/GlobalTools.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Scafold.h"
#include "vek/base/Screens.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/cropreports/forms/ChemListings.h"
#include "vek/cropreports/forms/SprayRecordForms.h"
#include "vek/db/BrowseSupport.h"
#include "vek/db/Country.h"
#include "vek/db/Global.h"
#include "vek/db/Terminology.h"
#include "vek/db/Version.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/records/PABR.h"
#include "vek/reports/forms/StdReport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QScopeGuard>

using namespace ChemApplications;

namespace {

// The form's text table: the by-crops captions, the stories and the single-entry captions.
const char *const TextTable[] = {
    "<< >>",
    "Chemical Applications : Grouped by Crops",
    "Chemical Types : Grouped by Crops",
    "Application Conditions : Grouped by Crops",
    "Chemical Targets Sprayed : Grouped by Crops",
    "Step &3 : Crop Selection",
    "This report lists chemicals applied to %s showing rates and costs. The report groups records by %s. That is "
    "sub-totals are calculated for each %s.",
    "This report lists chemicals applied to %s showing rates and costs. The report groups records by chemicals. That "
    "is sub-totals are calculated for each chemical.",
    "This report lists chemicals applied to %s. The report groups records by chemical type. Eg. Herbicides, "
    "insecticides etc. ",
    "This report lists chemical types (Eg. Herbicides, insecticides etc.) applied to %s. The report groups records by "
    "%s.",
    "This report lists chemicals applied and the conditions (wind, temperature etc) at spraying time. The report "
    "groups records by %s. ",
    "This report lists chemicals applied to %s and the conditions (wind, temperature etc) at spraying time. The "
    "report groups records by chemicals. ",
    "This report lists chemicals applied to %s and to specific targets. The report groups records by targets. Eg. "
    "Web Worm, Rye Grass, Heliothis",
    "This report lists chemicals applied to each selected %s and to specific targets. The report groups records by %s",
    "This report lists chemicals applied to each %s within the selected Paddock and shows product totals.",
    "Chemical Spray Diary QA Report",
    "This report lists chemicals applied to selected %s. The report lists growth stages and targets.",
    "Chemical Application Record Sheet : Grouped by Job Date",
    "This report lists chemicals applied to selected %s. The report lists Chemicals, Targets, Equipment used and "
    "Weather details.",
    "This report lists Active ingredients applied to selected %s. The report lists Active Ingredients, Chemicals, "
    "Rates and Total Quantities of Actives used.",
    "Chemical Softness Scorecard",
    "This report lists Active ingredients and Chemicals applied to selected areas. The report lists Active "
    "Ingredients, Chemicals, Softness Rating, Softness Score and Total Quantities.",
};

// The position of a text here is its entry number. The stories array in cbReportListChange and the
// rename pairs in FormCreate both count on it, so an entry put in the middle shifts all that
// follow.
const char *const ReportListEntries[] = {
    "Chemical Applications : Grouped by Paddocks",
    "Chemical Applications : Grouped by Chemicals",
    "Chemical Types : Grouped by Types",
    "Chemical Types : Grouped by Paddocks",
    "Application Conditions : Grouped by Paddocks",
    "Application Conditions : Grouped by Chemicals",
    "Chemical Targets Sprayed : Grouped by Targets",
    "Chemical Targets Sprayed : Grouped by Paddocks",
    "Active Ingredients Applied : Grouped by Active Ingredients",
};

// FormCreate reads these two keys and the destructor writes them, both under the same section
// number, so a choice made in one session of the form is found again in the next.
const QString SprayInfoSetting = QStringLiteral("Rep_Chem_SprayInfo"), NotesSetting = QStringLiteral("Rep_Chem_Notes");

// The parent group box owns the new check box. Callers pass tops of 18, 38 and 58, which sets the
// 18 high boxes in rows 20 apart.
QCheckBox *Box(QWidget *Parent, const char *Name, const QString &Caption, int Top)
{
    auto *b = new QCheckBox(Caption, Parent);
    b->setObjectName(QLatin1String(Name));
    b->setGeometry(10, Top, 300, 18);
    return b;
}

// "%s" of a story replaced, each in turn, by the area term.
QString Story(int Index, const QString &Term)
{
    // A story may hold the marker more than once and each one gets the same term. Text 9 with
    // "crop" reads "applied to crop" and later "groups records by crop". An index outside the
    // table gives an empty story.
    QString text = TREP_Chemicals::TextOf(Index);
    return text.replace(QStringLiteral("%s"), Term);
}

} // namespace

namespace ChemSelector {

// Filled on first use and then shared by the whole program. The reference is writable, so a
// replaced runner stays in force until ResetRunners is called.
std::map<QString, TRunner> &Runners()
{
    static std::map<QString, TRunner> runners;
    static bool set = false;
    if (!set) {
        // Must be set before the call below: ResetRunners fetches the map through this same
        // function, and with the flag still false the two would call each other without end.
        set = true;
        ResetRunners();
    }
    return runners;
}

// Empties the map before filling it, so names added or replaced by a caller are gone afterwards.
// Each key has to match the Runner text of a dispatch exactly, since btDoItClick finds the
// function by that text alone.
void ResetRunners()
{
    std::map<QString, TRunner> &r = Runners();
    r.clear();
    r[QStringLiteral("PreviewChemicalsByPaddocks")] = [](const TRunArgs &A) {
        ChemListings::PreviewChemicalsByPaddocks(A.Suffix, A.SQL, A.Full);
    };
    r[QStringLiteral("PreviewChemicalTypesByType")] = [](const TRunArgs &A) {
        ChemListings::PreviewChemicalTypesByType(A.Suffix, A.SQL, A.Full);
    };
    r[QStringLiteral("PreviewChemicalTypesByPaddock")] = [](const TRunArgs &A) {
        ChemListings::PreviewChemicalTypesByPaddock(A.Suffix, A.SQL, A.Full);
    };
    r[QStringLiteral("PreviewCropChemicalTypesByType")] = [](const TRunArgs &A) {
        ChemListings::PreviewCropChemicalTypesByType(A.Suffix, A.SQL, A.Full);
    };
    r[QStringLiteral("PreviewCropChemicalTypesByCrop")] = [](const TRunArgs &A) {
        ChemListings::PreviewCropChemicalTypesByCrop(A.Suffix, A.SQL, A.Full);
    };
    // The entries whose layout is a row of the standard report table.
    r[QStringLiteral("ShowStandardReport")] = [](const TRunArgs &A) {
        // The one runner that takes its report name and filter fields from the dispatch, so a
        // single function can serve several entries that differ only in those two.
        StdReport::ShowStandardReport(A.Dispatch.ReportName, A.Dispatch.FilterFields, A.SQL, A.Suffix, A.Full, 0);
    };
    // The spray conditions runners take no full or summary choice, which is why cbReportListChange
    // disables FullorSummary for the two conditions entries.
    r[QStringLiteral("PreviewSprayConditionsByPaddock")] = [](const TRunArgs &A) {
        ChemListings::PreviewSprayConditionsByPaddock(A.Suffix, A.SQL);
    };
    r[QStringLiteral("PreviewSprayConditionsByChemical")] = [](const TRunArgs &A) {
        ChemListings::PreviewSprayConditionsByChemical(A.Suffix, A.SQL);
    };
    r[QStringLiteral("PreviewCropSprayConditionsByCrop")] = [](const TRunArgs &A) {
        ChemListings::PreviewCropSprayConditionsByCrop(A.Suffix, A.SQL);
    };
    r[QStringLiteral("PreviewCropSprayConditionsByChemical")] = [](const TRunArgs &A) {
        ChemListings::PreviewCropSprayConditionsByChemical(A.Suffix, A.SQL);
    };
    // The weather, header and notes flags come from the check boxes in grpSpray. Those are read
    // for every report, but only the spray record runners pass them on.
    r[QStringLiteral("PreviewViticultureSprayRecord")] = [](const TRunArgs &A) {
        SprayRecordForms::PreviewViticultureSprayRecord(A.Suffix, A.SQL, A.ShowWeather, A.ShowHeader, A.TwoDates,
                                                        A.ShowNotes);
    };
    r[QStringLiteral("PreviewPesticideApplicationRecord")] = [](const TRunArgs &A) {
        SprayRecordForms::PreviewPesticideApplicationRecord(A.Suffix, A.SQL, A.ShowWeather, A.ShowHeader, A.TwoDates,
                                                            A.ShowNotes);
    };
    r[QStringLiteral("PreviewChemicalApplicationRecordSheet")] = [](const TRunArgs &A) {
        SprayRecordForms::PreviewChemicalApplicationRecordSheet(A.Suffix, A.SQL, A.TwoDates);
    };
    // Grouping is the item index of rgGroupBy: 0 for Paddocks, 1 for Farms, 2 for Regions.
    r[QStringLiteral("PreviewSustainableChoiceReport")] = [](const TRunArgs &A) {
        SprayRecordForms::PreviewSustainableChoiceReport(A.Suffix, A.SQL, A.Grouping);
    };
}

void ShowChemicalApplicationsReports(bool ByCrops, int ReportIndex)
{
    // The form is freed when this function ends, and its destructor then stores the two spray
    // options, whichever way the dialog was closed.
    auto form = T_ReportSelector::Create<TREP_Chemicals>(ByCrops, ReportIndex, QApplication::activeWindow());
    KeyForms::ShowModal(form.get());
}

} // namespace ChemSelector

QString TREP_Chemicals::TextOf(int Index)
{
    // An index below zero or past the end gives an empty string instead of reading outside the
    // table.
    return Index >= 0 && Index < int(std::size(TextTable)) ? QLatin1String(TextTable[Index]) : QString();
}

TREP_Chemicals::TREP_Chemicals(bool ByCrops, int ReportIndex, QWidget *Parent)
    : T_ReportSelector(Parent), ByCrops(ByCrops), ReportIndex(ReportIndex)
{
    setObjectName(QStringLiteral("REP_Chemicals"));
    setWindowTitle(QStringLiteral("Chemical Applications Reports"));
    grpSelect_1->setTitle(QStringLiteral("Step &2 : Chemical Selection"));
    grpSelect_2->setTitle(QStringLiteral("Step &3 : Paddock Selection"));

    // Starts hidden and disabled. cbReportListChange shows it for the spray record alone and hides
    // it again at the start of every change.
    grpSpray = new QGroupBox(QStringLiteral("Step &5 Select Report Style"), pnlBack);
    grpSpray->setObjectName(QStringLiteral("grpSpray"));
    grpSpray->setGeometry(344, 432, 368, 80);
    cbxShowWeather = Box(grpSpray, "cbxShowWeather", QStringLiteral("Show Spray  Weather Conditions"), 18);
    cbxShowNotes = Box(grpSpray, "cbxShowNotes", QStringLiteral("Show Job Notes per Application"), 38);
    ShowReportHeader = Box(grpSpray, "ShowReportHeader", QStringLiteral("Show Report Header"), 58);
    ShowReportHeader->setChecked(true);
    grpSpray->hide();
    grpSpray->setEnabled(false);

    rgGroupBy = new TSelectorRadioGroup(QStringLiteral("Step &5 Select Report Grouping "),
                                        {QStringLiteral("Paddocks"), QStringLiteral("Farms"), QStringLiteral("Regions")},
                                        pnlBack);
    rgGroupBy->setObjectName(QStringLiteral("rgGroupBy"));
    rgGroupBy->setGeometry(344, 520, 368, 50);
    // Farms is the preset grouping, the same value as the default of TRunArgs::Grouping.
    rgGroupBy->SetItemIndex(1);
    rgGroupBy->hide();
    rgGroupBy->setEnabled(false);
    // The list last: a change of entry reads the controls above.
    for (const char *entry : ReportListEntries)
        cbReportList->addItem(QLatin1String(entry));
    // Matches the nine entries just added, so the list drops down without scrolling. FormCreate
    // raises it by one when it adds a tenth.
    cbReportList->setMaxVisibleItems(9);
}

TREP_Chemicals::~TREP_Chemicals()
{
    // The check boxes still exist here, because child widgets are deleted by the base class
    // destructors, which run after this body.
    ConfigFiler::SetConfigBoolean(5, SprayInfoSetting, cbxShowWeather->isChecked());
    ConfigFiler::SetConfigBoolean(5, NotesSetting, cbxShowNotes->isChecked());
}

void TREP_Chemicals::FormCreate()
{
    T_ReportSelector::FormCreate();
    cbxShowWeather->setChecked(ConfigFiler::GetConfigBoolean(5, SprayInfoSetting, false));
    cbxShowNotes->setChecked(ConfigFiler::GetConfigBoolean(5, NotesSetting, false));

    // Stays true while the entries below are renamed, added or cleared. The guard resets it on
    // every way out, an exception included.
    SelectReport::SelectorFilling = true;
    const auto filled = qScopeGuard([] { SelectReport::SelectorFilling = false; });
    // 0 stands for a selection by crops, 1 for one by paddocks.
    SelectorKind = ByCrops ? 0 : 1;
    // 2. A budget reports its seasons only, under the plan's name.
    if (Scafold::ReportBudgetID > 0) {
        GrpReportDateType->setEnabled(false);
        // The label is also the source of the budget name: btDoItClick reads its text back into
        // the SQL input, so a change to this text reaches the report.
        lblBudgetReport2->setText(
            PABR::GetPABRValue(QStringLiteral("PABRName"), QStringLiteral(" (PABRID = %1) ").arg(Scafold::ReportBudgetID),
                               QStringLiteral("Unknown"), true)
                .toString());
    }
    ChemTypesLoaded = false;
    // 4.
    if (ByCrops) {
        // Each pair is a list position and a text index. {3, 2} turns position 3, "Chemical Types
        // : Grouped by Paddocks", into "Chemical Types : Grouped by Crops". The positions hold
        // only while the list is complete, so this has to come before step 7 clears it.
        const int renamed[][2] = {{0, 1}, {3, 2}, {4, 3}, {7, 4}};
        for (const auto &r : renamed)
            cbReportList->setItemText(r[0], TextOf(r[1]));
        grpSelect_2->setTitle(QStringLiteral("Step &3 : Crop Selection "));
    }
    // 5.
    CheckVisible(ByCrops);
    // 6.
    if (BrowseSupport::IsMarrick() && !ByCrops && ReportIndex >= 0) {
        // Lands at position 9, after the nine fixed entries. When ReportIndex is above 0 the next
        // step clears the list, so the scorecard stays only in the full list.
        cbReportList->addItem(TextOf(20));
        cbReportList->setMaxVisibleItems(cbReportList->maxVisibleItems() + 1);
    }
    // 7.
    if (ReportIndex > 0) {
        // In a single-entry mode ReportIndex is also an index into the text table, and that text
        // becomes both the window title and the sole entry.
        cbReportList->clear();
        setWindowTitle(TextOf(ReportIndex));
        cbReportList->addItem(TextOf(ReportIndex));
    }
    // 8.
    if (cbReportList->count() > 0) {
        cbReportList->setCurrentIndex(0);
        SelectReport::SelectorFilling = false;
        // Called by hand because the first item added to an empty combo box is already current.
        // Setting index 0 again changes nothing, so no change signal would bring the form into its
        // first state. The filling flag is lowered first so that this call runs as a normal
        // change.
        cbReportListChange();
    }
}

int TREP_Chemicals::Entry() const
{
    // With one entry in the list the position says nothing about the report, so callers look at
    // ReportIndex as well. In the full list an empty combo box gives -1.
    return ReportIndex > 0 ? 0 : cbReportList->currentIndex();
}

void TREP_Chemicals::cbReportListChange()
{
    // The base handler runs last, when this function is left, so it sees the controls in their
    // final state. It also runs if something below throws.
    const auto base = qScopeGuard([this] { T_ReportSelector::cbReportListChange(); });
    const int entry = Entry();
    // 1.
    const QString term = ByCrops ? QStringLiteral("Crop").toLower() : Global::FarmPaddockTerms().PaddockPlural;
    // 2.
    FullorSummary->setEnabled(true);
    // Back to the common state first. The cases below only hide or disable, so without this reset
    // a control hidden for one entry would stay hidden for the next.
    FullorSummary->show();
    grpSpray->setEnabled(false);
    grpSpray->hide();
    chkClientGrouping->setVisible(Version::Flags().UseEnterprise && ReportIndex == RecordSheetIndex);
    // 3.
    PrepareSelections(false, true);
    // 4.
    const bool marrick = BrowseSupport::IsMarrick() && !ByCrops && ReportIndex < 1;
    // True only when the full list is shown by paddocks, the one mode in which FormCreate leaves
    // the scorecard in the list.
    if (marrick) {
        // The budget is tested again here because this line would otherwise enable the date group
        // that FormCreate disabled for a budget.
        GrpReportDateType->setEnabled(entry != eSoftness && Scafold::ReportBudgetID <= 0);
        rgGroupBy->setVisible(entry == eSoftness);
        rgGroupBy->setEnabled(entry == eSoftness);
    }
    // 5.
    static const int stories[] = {6, 7, 8, 9, 10, 11, 12, 13, 19};
    // The array turns an entry into a text index: entry 3 takes text 9 and entry 8 takes text 19.
    // Entries past its end, and -1, keep the story as it is; the scorecard gets its own below.
    if (entry >= 0 && entry < int(std::size(stories)))
        TheStory->setText(Story(stories[entry], term));
    if (entry == eConditionsByArea || entry == eConditionsByChemical)
        FullorSummary->setEnabled(false);
    if (entry == eSoftness && marrick) {
        TheStory->setText(TextOf(21));
        // The scorecard runs on the first date type only. The click handler is called directly so
        // that whatever depends on the date type follows the forced choice.
        GrpReportDateType->SetItemIndex(0);
        GrpReportDateTypeClick();
        FullorSummary->hide();
        FullorSummary->setEnabled(false);
    }
    // Both single-entry modes report entry 0 and have just been given the general story 6, so
    // these two cases must come after the lookup to replace it.
    if (entry == 0 && Version::Flags().Horticulture && ReportIndex == SprayRecordIndex) {
        TheStory->setText(Story(16, term));
        grpSpray->setEnabled(true);
        grpSpray->show();
        FullorSummary->setEnabled(false);
        FullorSummary->hide();
    } else if (entry == 0 && !Version::Flags().Horticulture && ReportIndex == RecordSheetIndex) {
        TheStory->setText(Story(18, term));
        FullorSummary->setEnabled(false);
        FullorSummary->hide();
    }
}

void TREP_Chemicals::PrepareSelections(bool Reload, bool Refill)
{
    // The two flags are independent. Reload goes to the base class, while Refill alone decides
    // whether the chemical list below is rebuilt. A change of entry passes false and true, so it
    // touches only that list.
    if (Reload)
        T_ReportSelector::PrepareSelections(Reload, Refill);
    if (!Refill)
        return;
    const int entry = Entry();
    // The two chemical type entries choose from type names, all others from the chemicals
    // themselves. The record sheet is tested first, so it gets chemicals whatever its entry number
    // is.
    if (ReportIndex == RecordSheetIndex || (entry != eTypesByType && entry != eTypesByArea)) {
        AvailableItems->clear();
        dBLists::FillChemicalsByChemType(AvailableItems, QString(), 0);
        // Marks that the list no longer holds types, so the next switch to a types entry fills it
        // again. Moving between the two types entries leaves the list alone, and with it what the
        // user has selected.
        ChemTypesLoaded = false;
    } else if (!ChemTypesLoaded) {
        // A failure while filling keeps what was added.
        try {
            AvailableItems->clear();
            AvailableItems->addItems(ChemTypeNames());
            AvailableItems->sortItems();
        } catch (...) {
        }
        // Set after a failure too: the types are not tried again until another entry has put
        // chemicals into the list.
        ChemTypesLoaded = true;
    }
}

void TREP_Chemicals::btDoItClick()
{
    T_ReportSelector::btDoItClick();
    Global::BeginBusyCursor();
    const auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
    const int entry = Entry();
    TGenerateInput in;
    in.Entry = entry;
    in.ByCrops = ByCrops;
    in.ReportIndex = ReportIndex;
    // Any value that is not above zero is passed on as 0, meaning no budget.
    in.BudgetID = Scafold::ReportBudgetID > 0 ? Scafold::ReportBudgetID : 0;
    in.BudgetName = lblBudgetReport2->text();
    in.TwoDates = UsesTwoDates();
    in.FromDate = DatePanel1->FromDate();
    in.ToDate = DatePanel1->ToDate();
    // Has to come before BuildSQL, which receives the season text filled in here as part of the
    // input.
    GetSelections(in.SeasonText);
    const TGenerated generated = BuildSQL(in);
    const bool viticulture = Global::VitOnly() && Country::CountryObject() && Country::CountryObject()->IsCountry(0);
    ChemSelector::TRunArgs args;
    // Picks the runner name, and for standard reports the report name and filter fields. FinishSQL
    // needs this result, so the dispatch is settled before the SQL is completed.
    args.Dispatch = DispatchOf(entry, ByCrops, ReportIndex, rgGroupBy->ItemIndex(), viticulture);
    args.SQL = FinishSQL(generated.SQL, args.Dispatch, entry, in.TwoDates, in.FromDate, in.ToDate);
    // The actives entry of the full list replaces the built suffix with a fixed one when the
    // report runs between two dates. With seasons it keeps the suffix from BuildSQL.
    args.Suffix = entry == eActives && in.TwoDates && ReportIndex == 0 ? QStringLiteral("9999") : generated.Suffix;
    args.Full = FullorSummary->ItemIndex() == 0;
    args.ShowWeather = cbxShowWeather->isChecked();
    args.ShowHeader = ShowReportHeader->isChecked();
    args.TwoDates = in.TwoDates;
    args.ShowNotes = cbxShowNotes->isChecked();
    args.Grouping = rgGroupBy->ItemIndex();
    const auto &runners = ChemSelector::Runners();
    const auto runner = runners.find(args.Dispatch.Runner);
    // An entry holding an empty function counts as missing too, since calling it would throw. The
    // cursor is restored before the message so the user does not answer it under a busy cursor;
    // the guard resets it once more on return.
    if (runner == runners.end() || !runner->second) {
        Global::ResetBusyCursor();
        ScafoldCommands::ShowScreenNotAvailable(cbReportList->currentText());
        return;
    }
    runner->second(args);
}
