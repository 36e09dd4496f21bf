/*
 * Decides which commands of the season view can be seen and used, builds its menus, and runs the
 * chosen command. ReadState gathers selection, record, rights and counts, CommandStates turns them
 * into one state per command without touching a widget, and Apply puts the states on actions and
 * buttons. UpdateCommandStates runs that chain when a menu is about to show and after a rebuild,
 * so BuildMenus has to come first. Commands that open a screen set the shared budget mode with
 * EnterMode and reset it with LeaveMode. Screens that are not registered are answered with a "not
 * available" message.
 */
#include "vek/paddocks/forms/PdkYearCommands.h"

#include "lib/ovglob/AppHooks.h"
#include "lib/ovglob/MultiOutline.h"
#include "platform/dbcontrols/DBGrid.h"
#include "platform/dbcontrols/Grids.h"
#include "vek/base/widgets/ActiveForm.h"
#include "vek/base/widgets/BrowseView.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/widgets/Browse.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/dbUtil.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/Terminology.h"
#include "vek/db/Version.h"
#include "vek/farmmap/JobMapAreas.h"
#include "vek/paddocks/forms/PdkYearApportionMenu.h"
#include "vek/paddocks/PdkYearRecs.h"
#include "vek/paddocks/forms/PdkYearSetupNew.h"
#include "vek/paddocks/forms/PdkYearView.h"
#include "vek/paddocks/forms/ProjectAssign.h"
#include "vek/records/DiaryLines.h"
#include "vek/records/forms/DiaryGrid.h"
#include "vek/records/FPYStatsCosts.h"
#include "vek/records/PABR.h"
#include "vek/records/PADiary.h"
#include "vek/records/PadGlobals.h"
#include "vek/records/forms/PadView.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/records/forms/PadWizard.h"
#include "vek/db/RecsIDs.h"
#include "vek/records/dbRecs.h"
#include "vek/base/Errors.h"
#include "vek/db/Settings.h"
#include "vek/base/Scafold.h"
#include "vek/base/Screens.h"
#include "vek/base/VekMessage.h"
#include "vek/base/Registry.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>

namespace PdkYearCommands {

// In budget mode a paddock alone is enough. PdkID 12 with an empty Season counts as selected
// there, but not in the season view, where the season is part of the key.
bool Selected(const TViewState &S)
{
    return S.PdkID > 0 && (S.BudgetMode || !S.Season.isEmpty());
}

// Budget IDs start at 1. Zero and negative IDs stand for other record kinds, so they do not count
// as a budget even while BudgetMode is on.
bool BudgetSelected(const TViewState &S)
{
    return S.BudgetMode && S.BudgetID >= 1;
}

// Works from S alone, so the same state gives the same result and no database or widget is
// touched. Facts that need a query, such as the record counts, must already be in S when this is
// called.
TCommandStates CommandStates(const TViewState &S)
{
    TCommandStates st;
    const bool sel = Selected(S), bud = BudgetSelected(S), rec = S.HasRecord, ro = S.ReadOnly;
    // In the season view 0 is an actual record, -1 a plan, -2 a verifiable one, and other values
    // are taken as recommendations. For the convert command this means that -1 passes, -2 passes
    // only with Right1, and 0 is refused. In budget mode the value is not looked at for
    // converting.
    const int p = S.PABRID;
    // The first flag is visibility, the second is whether the command can be used. A rule that
    // depends on mode, edition or read-only rights mostly hides a command, while one that depends
    // on the selection greys it.
    auto set = [&st](TCommand c, bool visible, bool enabled) { st[c] = {visible, enabled}; };

    set(cmAdd, !ro, !S.Bureau && !(S.BudgetMode && !bud));
    set(cmEdit, !ro, sel && rec);
    set(cmView, !S.BudgetMode, sel && rec);
    // Area selections and the harvest kinds without a plan form are never converted.
    const bool convertible = S.Kind != 1 && S.Kind != 8 && S.Kind != 11 && S.Kind != 12 && S.Kind != 13;
    set(cmConvert, !ro,
        sel && rec && convertible && !S.CropOnlyEdition && (S.BudgetMode || (p != 0 && (p != -2 || S.Right1))));
    set(cmFilter, true, true);
    set(cmReports, true, !S.Bureau);
    set(cmBudgets, S.BudgetMode && !ro, true);
    set(cmBudgetSelected, true, bud);
    set(cmDeleteRecord, !ro, sel && rec && (p != 0 || S.Right3) && S.ValveID <= 0);
    set(cmDeleteFPY, !ro, sel);
    // Both copy commands share this rule. Budget mode also asks for a chosen budget that holds
    // records for the paddock, and the season view is content with a selected paddock-season whose
    // panels are shown.
    const bool copy = !S.Bureau && sel && S.Shown && (!S.BudgetMode || (bud && S.BudgetHasRecords));
    set(cmCopyActivities, !ro, copy);
    set(cmCopyToBudget, !ro, copy);
    set(cmChangeDate, !S.BudgetMode && !ro, sel && S.Shown);
    set(cmSetupNew, !S.BudgetMode && !ro, true);
    set(cmAdjustDisplayOrder, !S.BudgetMode, true);
    set(cmAssignProject, S.Projects && !ro, sel && rec);
    set(cmShowCosts, true, !(S.BudgetMode ? S.BudgetSeason : S.Season).isEmpty());
    // The apportion rules live with the apportion code. Their result is split into three entries
    // here so that the submenu and its two fixed items travel in the same table as the other
    // commands, and Apply puts them together again.
    const PdkYearApportion::TApportionMenuState a =
        PdkYearApportion::ApportionMenuState(!S.BudgetMode, sel, rec, S.Kind, p, S.CropCode, ro);
    set(cmApportion, a.Visible, a.Enabled);
    set(cmApportionCrops, a.CropsOfPaddockVisible, a.CropsOfPaddockEnabled);
    set(cmApportionPaddock, a.PaddockOnlyVisible, a.PaddockOnlyEnabled);
    set(cmPaddockNotes, true, sel);
    set(cmJobNotes, true, sel && rec);
    set(cmPaddockReports, true, sel);
    set(cmMapReportJob, true, sel && rec && p == 0);
    // The three levels below narrow step by step: kinds hides the plan and recommendation parts in
    // budget mode and in the crop-only edition, plans also needs Show Plans to be checked, and
    // mapPlan finally needs a plan record to be current.
    const bool kinds = !S.BudgetMode && !S.CropOnlyEdition;
    set(cmShowKinds, kinds, true);
    const bool plans = kinds && S.ShowPlans;
    // PlanRecords is counted by ReadState only while Show Plans is checked. With it unchecked the
    // plan reports are hidden, so the uncounted value does no harm.
    const bool planReports = !S.BudgetMode && sel && S.PlanRecords;
    // Only a current record with PABRID -1 opens the reports for a single plan. The worksheet and
    // the spray order add a test on the job's records, which ReadState makes under a matching
    // condition.
    const bool mapPlan = planReports && rec && p == -1;
    set(cmPlanReports, plans, planReports);
    set(cmMapReportPlan, plans, mapPlan);
    set(cmWorksheet, plans, mapPlan && S.JobHasReportActivity);
    set(cmSprayOrder, plans, mapPlan && S.JobHasChemRecs);
    set(cmIrrigationWorksheet, plans && S.Irrigation, sel && rec && S.Kind == 4 && p == -1);
    set(cmRecReports, kinds && S.ShowRecommendations, sel && rec && S.RecGridActive && p != 0 && p != -1);
    set(cmExportBudget, S.BudgetMode && !ro, bud && !S.PaddockListEmpty);
    set(cmBudgetReports, true, bud);
    set(cmBudgetPaddockReports, true, bud && sel);
    set(cmIrrigationComparison, S.CropsOrPerennials && S.Irrigation, bud && sel);
    set(cmCropRotation, S.CropsOrPerennials && !S.VitOnly, true);
    set(cmAlways, true, true);
    return st;
}

// Conversions that the button can start without asking. A plan (-1) or a verifiable record (-2)
// has one obvious target, the actual record. Anything else gives cvNone, which makes
// btnConvertClick stop, because those records choose their target from the convert menu.
int ButtonConversion(int PABRID)
{
    if (PABRID == -2)
        return cvVerifiableToActual;
    if (PABRID == -1)
        return cvPlanToActual;
    return cvNone;
}

// Tag is the data of the convert menu's items: 0 to plan, 1 to actual, 2 to verifiable. Budget
// mode wins over the record's kind. Tag 1 gives cvBudgetToActual in budget mode, cvPlanToActual
// for PABRID -1 and cvRecommendationToActual for PABRID 7.
int MenuConversion(int Tag, bool BudgetMode, int PABRID)
{
    switch (Tag) {
    case 0:
        // Outside budget mode the source kind plays no part here, unlike in the two cases below.
        return BudgetMode ? cvBudgetToPlan : cvToPlan;
    case 1:
        return BudgetMode ? cvBudgetToActual : (PABRID == -1 ? cvPlanToActual : cvRecommendationToActual);
    case 2:
        return BudgetMode ? cvBudgetToVerifiable : (PABRID == -1 ? cvPlanToVerifiable : cvRecommendationToVerifiable);
    default:
        return cvNone;
    }
}

// Starts from the default options and only adds exclusions. In the season view budgets are kept
// out of the deletion, and a user without the full data right cannot take actual records along. A
// season view without the right gets both exclusions, and budget mode with the right gets the
// plain defaults.
RecDelete::TRecDeleteOptions RecordDeleteOptions(bool BudgetMode, bool FullDataRight)
{
    RecDelete::TRecDeleteOptions options = RecDelete::DefaultRecDeleteOptions;
    if (!BudgetMode)
        options |= RecDelete::Opt(RecDelete::rdoExcludeBudgets);
    if (!FullDataRight)
        options |= RecDelete::Opt(RecDelete::rdoExcludeActuals);
    return options;
}

// One row per paddock and one column per year, in the TRANSFORM and PIVOT syntax of Access SQL. A
// cell holds the first three letters of the alphabetically first crop name, with a star when more
// than one crop is counted. Wheat alone gives "Whe", and Wheat with Barley in the same year gives
// "Bar *". The LEFT JOIN keeps crops whose CropID has no name.
QString CropRotationsCrosstabSQL()
{
    return QStringLiteral(
        "TRANSFORM Left(Min(CropNames.CropName), 3) & IIf(Count(CropStats.CropCode) > 1, ' *', '') AS Crops "
        "SELECT PaddockList.Farm, PaddockList.Pdk AS Paddock, PaddockList.AArea "
        "FROM (CropStats INNER JOIN PaddockList ON CropStats.PdkID = PaddockList.PdkID) "
        "LEFT JOIN CropNames ON CropStats.CropID = CropNames.CropID "
        "GROUP BY PaddockList.Farm, PaddockList.Pdk, PaddockList.AArea "
        "ORDER BY PaddockList.Farm, PaddockList.Pdk "
        "PIVOT CropStats.[Year]");
}

bool DefaultShowPadWizard(TDateTime &Date, const QString &Season, int BudgetID)
{
    return PadWizard::ShowPadWizard(Date, Season, BudgetID);
}

void DefaultShowNotesEditor(const QString &PdkID, const QString &Season, const QString &JobNo)
{
    PadGlobals::ShowNotesEditorDlgForKey(PdkID, Season, JobNo, 0);
}

// The argument order is the contract with the registered screen: table, subtitle, job, paddock. A
// result that holds no value reads as false.
bool DefaultShowJobMapReport(const QString &Table, const QString &Subtitle, int JobNo, int PdkID)
{
    return ScafoldCommands::OpenScreenFor(QStringLiteral("Map Report"), ScafoldCommands::Screen<"ShowJobMapReport">(),
                                          {Table, Subtitle, JobNo, PdkID},
                                          ScafoldCommands::Screen<"ShowJobMapReport">())
        .toBool();
}

} // namespace PdkYearCommands

using namespace PdkYearCommands;

namespace {

const char *const kRule = "CommandRule";

void NotAvailable(const QString &What)
{
    ScafoldCommands::ShowScreenNotAvailable(What);
}

// The current record's RecsID: its panel's kind, else the kind its dataset is named after.
int DataSetKind(TDataSet *DataSet)
{
    // The panel table is asked first because a panel's dataset need not carry the name of a record
    // table. Only a name unknown there is looked up as a table name.
    if (const PdkYearRecs::TDefaultInfo *info = PdkYearRecs::FindInfo(DataSet->Name()))
        return info->RecsID;
    return dbRecs::GetRecsIDForTableName(DataSet->Name());
}

QString FieldText(TDataSet *DataSet, const char *Name)
{
    TField *f = DataSet->FindField(QLatin1String(Name));
    return f ? f->AsString() : QString();
}

// A field that does not exist and a field that is null both give Default. Callers rely on that: a
// dataset without a ValveID column reads as 0, which lets the delete rule treat the record as one
// without a valve.
int FieldInt(TDataSet *DataSet, const char *Name, int Default = 0)
{
    TField *f = DataSet->FindField(QLatin1String(Name));
    return f && !f->IsNull() ? f->AsInteger() : Default;
}

} // namespace

// The form is the Qt parent and so deletes this object. F is only borrowed. No menu exists yet
// after construction, so BuildMenus has to run before any state update.
TPdkYearCommands::TPdkYearCommands(TPdkYearForm *Form) : QObject(Form), F(Form) {}

// An unknown name gives a null pointer. Callers in this class use the result directly, so a name
// asked for here must be spelled exactly as it was when the item was added.
QAction *TPdkYearCommands::Item(const QString &Name) const
{
    return FItems.value(Name);
}

// Registers the action twice: by name for Item, and with its rule for Apply. The rule is the index
// of the command whose state the action follows, and several actions may share one. A negative
// rule means that Apply leaves the action alone. The object name has to be set before the insert,
// because it is read back as the key.
QAction *TPdkYearCommands::AddItem(QMenu *Menu, const char *Name, const QString &Caption, int Rule, int Tag)
{
    QAction *a = Menu->addAction(Caption);
    a->setObjectName(QLatin1String(Name));
    a->setData(Tag);
    FItems.insert(a->objectName(), a);
    FRules.insert(a, Rule);
    return a;
}

// A submenu is hidden or greyed through the action that represents it in its parent menu, so that
// action carries the rule and not the menu itself. Both get the same object name.
QMenu *TPdkYearCommands::AddSubMenu(QMenu *Menu, const char *Name, const QString &Caption, int Rule)
{
    QMenu *sub = Menu->addMenu(Caption);
    sub->setObjectName(QLatin1String(Name));
    sub->menuAction()->setObjectName(QLatin1String(Name));
    FItems.insert(sub->objectName(), sub->menuAction());
    FRules.insert(sub->menuAction(), Rule);
    return sub;
}

// The buttons come last because ConnectButtons hands the finished tools menu to its button.
void TPdkYearCommands::BuildMenus()
{
    BuildToolsMenu();
    BuildReportsMenu();
    BuildBudgetMenus();
    ConnectButtons();
}

void TPdkYearCommands::BuildToolsMenu()
{
    FTools = new QMenu(F);
    FTools->setObjectName(QStringLiteral("Menu"));
    // The form gets the same menu object, not a copy, so changes made on either side show in both.
    F->Menu = FTools;
    QMenu *m = FTools;
    // The tag is index plus one and later selects the case in PaddockSeasonNotesClick. Tag 3 asks
    // for the job's notes and therefore follows cmJobNotes, which needs a current record. Tags 1
    // and 2 need only a paddock.
    for (int tag = 1; tag <= 3; ++tag) {
        static const char *names[] = {"PaddockSeasonNotes1", "GeneralPaddockNotes1", "Jobnotesforselectedrecord1"};
        static const char *captions[] = {"Paddock Season Notes", "General Paddock Notes",
                                         "Job Notes for Selected Record"};
        QAction *a =
            AddItem(m, names[tag - 1], QLatin1String(captions[tag - 1]), tag == 3 ? cmJobNotes : cmPaddockNotes, tag);
        connect(a, &QAction::triggered, this,
                [this, tag] { AppHooks::Guarded([&] { PaddockSeasonNotesClick(tag); }); });
    }
    m->addSeparator();
    FApportion = PdkYearApportion::CreateApportionMenu(F);
    FApportion->setTitle(QStringLiteral("Manually Aportion Job Costs..."));
    // The menu keeps the object name it was created with, and the action that opens it gets this
    // one. Lookups by this name find the action.
    FApportion->menuAction()->setObjectName(QStringLiteral("AssociateCropCosts1"));
    m->addMenu(FApportion);
    // The submenu and its fixed items are registered by name but get no rule. Apply sets their
    // state through ApplyApportionMenuState, and a rule here would be a second place deciding the
    // same thing.
    FItems.insert(QStringLiteral("AssociateCropCosts1"), FApportion->menuAction());
    // Positions 0 and 1 depend on CreateApportionMenu adding the two fixed items first. Crop items
    // are added only later, by UpdateCommandStates.
    const QList<QAction *> fixed = FApportion->actions();
    FItems.insert(fixed.at(0)->objectName(), fixed.at(0));
    FItems.insert(fixed.at(1)->objectName(), fixed.at(1));
    m->addSeparator();
    connect(AddItem(m, "CopyActivities", QStringLiteral("Copy Activities..."), cmCopyActivities), &QAction::triggered,
            this, [this] { AppHooks::Guarded([&] { CopyActivitiesClick(0); }); });
    connect(AddItem(m, "CopyActivitiesToBudget1",
                    QStringLiteral("Copy Actuals activities to Budget for the selected Paddock..."), cmCopyToBudget),
            &QAction::triggered, this, [this] { AppHooks::Guarded([&] { CopyActivitiesToBudgetClick(); }); });
    // Shares its handler with Copy Activities. The argument 1 switches the handler to date mode.
    connect(AddItem(m, "ChangeActivityDateSeason", QStringLiteral("Change Activities Date/Season..."), cmChangeDate, 1),
            &QAction::triggered, this, [this] { AppHooks::Guarded([&] { CopyActivitiesClick(1); }); });
    m->addSeparator();
    connect(AddItem(m, "SetupNew", QStringLiteral("Create New Paddock/Season..."), cmSetupNew), &QAction::triggered,
            this, [this] { SetupNewClick(); });
    F->AssignProjectForJob =
        AddItem(m, "AssignProjectforJob1", QStringLiteral("Assign Project for Job..."), cmAssignProject);
    connect(F->AssignProjectForJob, &QAction::triggered, this,
            [this] { AppHooks::Guarded([&] { AssignProjectClick(); }); });
    F->AssignProjectSeparator = m->addSeparator();
    // The separator follows the rule of the project item above it, so it goes away with the item
    // when projects are off or the user may only read.
    FRules.insert(F->AssignProjectSeparator, cmAssignProject);
    F->SeasonCostsAndIncome = AddItem(m, "ShowCosts", QStringLiteral("Season Costs and Income..."), cmShowCosts);
    connect(F->SeasonCostsAndIncome, &QAction::triggered, this,
            [this] { AppHooks::Guarded([&] { ShowCostsClick(); }); });
    m->addSeparator();
    F->ShowActuals1 = AddItem(m, "ShowActuals1", QStringLiteral("Show Actuals"), cmShowKinds, 1);
    F->ShowPlans1 = AddItem(m, "ShowPlans1", QStringLiteral("Show Plans"), cmShowKinds, 2);
    F->ShowRecommendations1 =
        AddItem(m, "ShowRecommendations1", QStringLiteral("Show Recommendations"), cmShowKinds, 3);
    // Never shown; kept unchecked.
    F->ShowVerifiable1 = m->addAction(QStringLiteral("Show Verifiable"));
    F->ShowVerifiable1->setObjectName(QStringLiteral("ShowVerifiable1"));
    F->ShowVerifiable1->setVisible(false);
    for (QAction *a : {F->ShowActuals1, F->ShowPlans1, F->ShowRecommendations1, F->ShowVerifiable1}) {
        a->setCheckable(true);
        connect(a, &QAction::triggered, F, [this, a] { F->ShowActuals1Click(a); });
    }
    m->addSeparator();
    // Rule -1 keeps Apply from touching this item, so its visibility is not overwritten at each
    // update.
    F->ShowPlanNumbers = AddItem(m, "ShowPlanNumbers", QStringLiteral("Show Plan Number Column"), -1);
    F->ShowFinancialDataColumns =
        AddItem(m, "ShowFinancialDataColumns", QStringLiteral("Show Financial Data Columns"), cmAlways);
    for (QAction *a : {F->ShowFinancialDataColumns, F->ShowPlanNumbers}) {
        a->setCheckable(true);
        connect(a, &QAction::triggered, F, [this, a] { F->ShowPlanNumbersClick(a); });
    }
    QMenu *size = m->addMenu(QStringLiteral("Adjust Display &Size"));
    F->AdjustDisplaySize = size->menuAction();
    F->AdjustDisplaySize->setObjectName(QStringLiteral("AdjustDisplaySize"));
    F->SizeSmall = size->addAction(QStringLiteral("Small"));
    F->SizeMedium = size->addAction(QStringLiteral("Medium"));
    F->SizeLarge = size->addAction(QStringLiteral("Large"));
    for (QAction *a : {F->SizeSmall, F->SizeMedium, F->SizeLarge}) {
        a->setCheckable(true);
        connect(a, &QAction::triggered, F, [this] { F->ApplyDisplaySize(); });
    }
    // Clicks the filter button instead of having code of its own, so menu and button do the same
    // thing. A disabled button ignores click(), and then the menu item has no effect either.
    connect(AddItem(m, "AdjustDisplayOrder", QStringLiteral("Filter/Adjust Display Order..."), cmAdjustDisplayOrder),
            &QAction::triggered, F->btnFilter, &QPushButton::click);
    m->addSeparator();
    QAction *del = AddItem(m, "DeleteRecord", QStringLiteral("Delete Selected Record..."), cmDeleteRecord);
    // The Delete key works while the focus is in the form or one of its children. For that the
    // action must also belong to the form itself, hence the addAction below, since being in a
    // popup menu is not enough. A disabled action does not answer its shortcut, so the state last
    // applied decides whether the key deletes.
    del->setShortcut(QKeySequence(Qt::Key_Delete));
    del->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    F->addAction(del);
    connect(del, &QAction::triggered, this, [this] { AppHooks::Guarded([&] { DeleteRecordClick(); }); });
    F->DeleteFarmPaddockSeason =
        AddItem(m, "DelFPY", QStringLiteral("Delete Farm/Paddock/Season record..."), cmDeleteFPY);
    connect(F->DeleteFarmPaddockSeason, &QAction::triggered, this,
            [this] { AppHooks::Guarded([&] { DelFPYClick(); }); });
    m->addSeparator();
    connect(AddItem(m, "ExportBudgettoAccountingSoftware1", QStringLiteral("Export Budget to Accounting Software..."),
                    cmExportBudget),
            &QAction::triggered, this, [this] { AppHooks::Guarded([&] { ExportBudgetClick(); }); });

    // States are worked out at the moment the menu opens, so a change of selection needs no update
    // of its own to keep this menu right.
    connect(FTools, &QMenu::aboutToShow, this, [this] { UpdateCommandStates(); });
    // The record area and the recommendations grid offer the same menu on a right click.
    for (QWidget *w : {F->pnlRecordDisplay, static_cast<QWidget *>(F->RecommendationsGrid)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this, [this, w](const QPoint &At) {
            UpdateCommandStates();
            FTools->popup(w->mapToGlobal(At));
        });
    }

    // The data values 0, 1 and 2 of the three items are the tags that MenuConversion expects. The
    // menu opens from the convert button, and only for records that leave a choice of target.
    FConvert = new QMenu(F);
    FConvert->setObjectName(QStringLiteral("PABRConvertMenu"));
    QAction *toPlan =
        AddItem(FConvert, "ConvertXXPlan1", QStringLiteral("Convert Recommendation to Plan"), cmAlways, 0);
    F->ConvertToActual =
        AddItem(FConvert, "ConvertXXToActual1", QStringLiteral("Convert Recommendation to Actual"), cmAlways, 1);
    F->ConvertToVerifiable =
        AddItem(FConvert, "ConvertxxtoVerifiable1", QStringLiteral("Convert Recommendation to Verifiable"), -1, 2);
    for (QAction *a : {toPlan, F->ConvertToActual, F->ConvertToVerifiable})
        connect(a, &QAction::triggered, this,
                [this, a] { AppHooks::Guarded([&] { ConvertMenuClick(a->data().toInt()); }); });
}

void TPdkYearCommands::BuildReportsMenu()
{
    FReports = new QMenu(F);
    FReports->setObjectName(QStringLiteral("Reports"));
    QMenu *m = FReports;
    // Action is taken by value and copied into the connection, because the click comes long after
    // this method has returned. A reference to a local would dangle by then.
    auto report = [this](QMenu *Menu, const char *Name, const QString &Caption, int Rule,
                         std::function<void()> Action) {
        connect(AddItem(Menu, Name, Caption, Rule), &QAction::triggered, this,
                [Action] { AppHooks::Guarded([&] { Action(); }); });
    };
    // For items that share the checks and the job lookup in PaddockSeasonNotesClick. Tag picks the
    // case there, so a new item needs both a free tag and a matching case.
    auto tagged = [this](QMenu *Menu, const char *Name, const QString &Caption, int Rule, int Tag) {
        connect(AddItem(Menu, Name, Caption, Rule, Tag), &QAction::triggered, this,
                [this, Tag] { AppHooks::Guarded([&] { PaddockSeasonNotesClick(Tag); }); });
    };
    report(m, "ShowGraphofPaddockSeason1", QStringLiteral("Show Graph of Paddock/Season..."), cmPaddockReports, [this] {
        // The selection is read again at the click, and only then is the paddock tested, so the
        // report gets what the form shows now.
        F->ReadSelection();
        if (F->PdkID > 0)
            OpenReport(QStringLiteral("Show Graph of Paddock/Season"), ScafoldCommands::Screen<"ShowPdkYearGraph">(),
                       {F->SelFarmName, F->SelPdkName, F->Season});
    });
    // Kind 0 is the paddock report and kind 1 the crop report. The same value goes to the shared
    // summary screen as its last argument.
    for (int kind = 0; kind <= 1; ++kind) {
        report(m, kind ? "AnnualCropSummaryReport1" : "AnnualPaddockSummaryReport1",
               kind ? QStringLiteral("Annual Crop Summary Report") : QStringLiteral("Annual Paddock Summary Report"),
               cmPaddockReports, [this, kind] {
                   F->ReadSelection();
                   if (F->PdkID > 0)
                       OpenReport(QStringLiteral("Annual Summary Report"),
                                  ScafoldCommands::Screen<"ShowAnnualPaddockSummaryReports">(),
                                  {PABR::NoPABRID, F->PdkID, F->Season.toInt(), kind});
               });
        // The report helper takes no tag, so the data is set afterwards: 1 for the paddock report,
        // 2 for the crop report. The budget summaries further down use the same pair.
        FItems.value(QLatin1String(kind ? "AnnualCropSummaryReport1" : "AnnualPaddockSummaryReport1"))
            ->setData(kind + 1);
    }
    tagged(m, "MapReport1", QStringLiteral("Map Report for Selected Job (Actuals Only)... "), cmMapReportJob, 10);
    m->addSeparator();
    F->ActivityPlanningReports =
        AddSubMenu(m, "PlanReps", QStringLiteral("Activity Planning Reports"), cmPlanReports)->menuAction();
    QMenu *plans = F->ActivityPlanningReports->menu();
    tagged(plans, "ChemicalSprayWorksheet1", QStringLiteral("Planned Event Worksheet..."), cmWorksheet, 4);
    tagged(plans, "MapReport", QStringLiteral("Map Report for Selected Plan..."), cmMapReportPlan, 8);
    report(
        plans, "PaddockDiaryReportbyDatePlan1", QStringLiteral("All Plans for Selected Paddock/Season..."),
        cmPlanReports, [this] {
            F->ReadSelection();
            if (F->PdkID <= 0)
                return;
            // arg() fills in only %1 and %2. The %s marks stay in the text for
            // BuildPADiaryReportTable, which gets the whole condition as a template. Paddock 12
            // gives "(%s.PdkID = 12) AND (%s.Year = ...)" with the season as a quoted literal.
            // This runs ahead of OpenReport, so the table is built when the preview starts.
            PadGlobals::BuildPADiaryReportTable(QStringLiteral("(%s.PdkID = %1) AND (%s.Year = %2)")
                                                    .arg(F->PdkID)
                                                    .arg(dbUtil::QuoteSQLString(F->Season)),
                                                ListRefresh::HiddenRecordTables(), true, false, PABR::koPlans, false);
            OpenReport(QStringLiteral("All Plans for Selected Paddock/Season"),
                       ScafoldCommands::Screen<"PreviewPaddockPlans">(),
                       QVariantList{QString(F->Season + QLatin1Char(' ') +
                                            QStringLiteral("%1 : %2").arg(F->SelFarmName, F->SelPdkName)),
                                    F->SelPdkName, F->Season});
        });
    tagged(plans, "SprayOrder", QStringLiteral("Spray Order Form ..."), cmSprayOrder, 6);
    tagged(plans, "SprayOrderBMP", QStringLiteral("Spray Order Form with \"BMP\" Declaration..."), cmSprayOrder, 7);
    // Tied to the irrigation rule, so the line disappears together with the irrigation worksheet
    // below it.
    FRules.insert(plans->addSeparator(), cmIrrigationWorksheet);
    tagged(plans, "IrrigationPlansWorksheet1", QStringLiteral("Irrigation Plans Worksheet..."), cmIrrigationWorksheet,
           11);
    plans->addSeparator();
    // Six items use one screen. Report runs from 0 to 2 in the order required, quantities per
    // month, costs per month. Kind is 1 for plans and 0 for recommendations.
    auto consumables = [this, report](QMenu *Menu, const char *Name, const QString &Caption, int Report, int Kind) {
        report(Menu, Name, Caption, cmAlways, [this, Caption, Report, Kind] {
            OpenReport(Caption, ScafoldCommands::Screen<"ShowPlannedConsumablesReports">(), {Report, Kind});
        });
    };
    consumables(plans, "ConsumablesRequiredforCurrentBudget3", QStringLiteral("Consumables Required"), 0, 1);
    consumables(plans, "ConsumableQuantitiesRequiredPerMonth1",
                QStringLiteral("Consumable Quantities Required Per Month"), 1, 1);
    consumables(plans, "ConsumablesCostsPerMonth2", QStringLiteral("Consumables Costs Per Month"), 2, 1);

    F->RecommendationReports =
        AddSubMenu(m, "RexReps", QStringLiteral("Recommendation Reports"), cmRecReports)->menuAction();
    QMenu *rex = F->RecommendationReports->menu();
    tagged(rex, "MapReport2", QStringLiteral("Map Report for Selected Recommendation..."), cmRecReports, 9);
    tagged(rex, "PdkRexRep", QStringLiteral("Recommendation Report for Selected Recommendation"), cmRecReports, 5);
    report(rex, "AllRecoomendationsBeetweenTwoDates1", QStringLiteral("All Recommendations Between Two Dates..."),
           cmAlways, [this] {
               OpenReport(QStringLiteral("All Recommendations Between Two Dates"),
                          ScafoldCommands::Screen<"ShowRecommendationsBetweenDates">(), {});
           });
    rex->addSeparator();
    consumables(rex, "ConsumablesRequired1", QStringLiteral("Consumables Required"), 0, 0);
    consumables(rex, "ConsumableQuantitiesRequiredPerMonth2",
                QStringLiteral("Consumable Quantities Required Per Month"), 1, 0);
    consumables(rex, "ConsumablesCostsPerMonth3", QStringLiteral("Consumables Costs Per Month"), 2, 0);
    m->addSeparator();
    report(m, "PaddocksunderQuarantineforChemicalApplications1",
           QStringLiteral("Paddocks under Quarantine for Chemical Applications..."), cmAlways,
           [this] { QuarantineBrowseClick(); });
    connect(FReports, &QMenu::aboutToShow, this, [this] { UpdateCommandStates(); });
}

void TPdkYearCommands::BuildBudgetMenus()
{
    FBudgets = new QMenu(F);
    FBudgets->setObjectName(QStringLiteral("BudgetsMenu"));
    // The tags are what BudgetsMenuClick switches on, and they do not follow the menu order: Save
    // As is 3 and stands before Delete, which is 2. Adding a budget is always possible, while the
    // other three need a selected one.
    const struct {
        const char *name, *caption;
        int tag;
    } budgets[] = {{"AddANewBudget1", "Add a new Paddock Budget...", 0},
                   {"EditExistingBudget1", "Edit selected Paddock Budget...", 1},
                   {"CopySelectedPaddockBudget1", "Save Paddock Budget As...", 3},
                   {"DeleteSelectedBudget1", "Delete selected Paddock Budget...", 2}};
    for (const auto &b : budgets) {
        const int tag = b.tag;
        connect(AddItem(FBudgets, b.name, QLatin1String(b.caption), tag == 0 ? cmAlways : cmBudgetSelected, tag),
                &QAction::triggered, this, [this, tag] { AppHooks::Guarded([&] { BudgetsMenuClick(tag); }); });
    }
    connect(FBudgets, &QMenu::aboutToShow, this, [this] { UpdateCommandStates(); });

    FBudgetReports = new QMenu(F);
    FBudgetReports->setObjectName(QStringLiteral("BudgetReports"));
    QMenu *m = FBudgetReports;
    // Reports of the selected budget: the creator gets the budget first.
    auto budgetReport = [this](QMenu *Menu, const char *Name, const QString &Caption, int Rule, const QString &Creator,
                               std::function<QVariantList()> Args, bool SetsReportBudget = false) {
        connect(AddItem(Menu, Name, Caption, Rule), &QAction::triggered, this,
                [this, Caption, Creator, Args, SetsReportBudget] {
                    F->ReadSelection();
                    // Shared state outside this class, set just for the reports that ask for it
                    // with SetsReportBudget. The others get the budget only as their first
                    // argument.
                    if (SetsReportBudget)
                        Scafold::ReportBudgetID = F->BudgetID;
                    // Args is a function and not a list so that paddock and season are read at the
                    // click, after ReadSelection. For budget 7 and season 2024 the summary by
                    // cropped area receives 7, -1, 2024, 1.
                    OpenReport(Caption, Creator, QVariantList{F->BudgetID} + Args());
                });
    };
    connect(AddItem(m, "Favourites1", QStringLiteral("Favourites..."), cmAlways), &QAction::triggered, this, [this] {
        // The favourites run the budget reports that can run now.
        UpdateCommandStates();
        OpenReport(QStringLiteral("Favourites"), ScafoldCommands::Screen<"ShowFavouriteReports">(), {2});
    });
    const QString summary = ScafoldCommands::Screen<"ShowAnnualPaddockSummaryReports">();
    // A budget season that is not a number, such as an empty one, becomes 1 instead of the 0 that
    // toInt would give.
    auto budgetSeason = [this] {
        bool ok = false;
        const int season = F->BudgetSeason.toInt(&ok);
        return ok ? season : 1;
    };
    QMenu *cropped =
        AddSubMenu(m, "CroppedAreasBudgetReportsMenu", QStringLiteral("&Cropped Areas Budget Reports"), cmAlways);
    budgetReport(
        cropped, "FullBudgetSummaryReportbyCroppedArea1", QStringLiteral("Full Budget Summary Report..."),
        cmBudgetReports, summary,
        [budgetSeason] {
            return QVariantList{-1, budgetSeason(), 1};
        },
        true);
    // Matches the last argument above plus one: 1 by cropped area gives 2, and 0 by paddock gives
    // 1 for the twin item in the paddock submenu.
    Item(QStringLiteral("FullBudgetSummaryReportbyCroppedArea1"))->setData(2);
    budgetReport(cropped, "BudgetSummaryReportShowingTimings1", QStringLiteral("Budget Summary Report Showing Timings"),
                 cmBudgetReports, ScafoldCommands::Screen<"ShowBudgetSummaryTimingsReport">(),
                 [] { return QVariantList(); });
    budgetReport(cropped, "CroppedAreasSummaryReport1", QStringLiteral("Cropped Areas Summary Reports && Graphs..."),
                 cmBudgetReports, ScafoldCommands::Screen<"ShowCroppedAreasSummaries">(),
                 [this] { return QVariantList{F->BudgetSeason}; });
    connect(AddItem(cropped, "CropRotationReports1", QStringLiteral("Crop Rotation Reports..."), cmCropRotation),
            &QAction::triggered, this, [this] {
                // Asks for the options first, offering a start year five years back, so 2019 in
                // 2024. The answer holds the user's consent at index 0 and the three report
                // arguments behind it. A refusal or a list of fewer than four entries ends the
                // command without a message, and only an unregistered options screen is reported
                // as not available.
                const QVariantList options =
                    ScafoldCommands::ScreenAvailable(ScafoldCommands::Screen<"AskCropRotationOptions">())
                        ? ScafoldCommands::FindScreen(ScafoldCommands::Screen<"AskCropRotationOptions">())(
                              {SysUtils::YearOf(SysUtils::Date()) - 5, true})
                              .toList()
                        : QVariantList();
                if (!ScafoldCommands::ScreenAvailable(ScafoldCommands::Screen<"AskCropRotationOptions">()))
                    NotAvailable(QStringLiteral("Crop Rotation Reports"));
                else if (options.size() >= 4 && options.at(0).toBool())
                    OpenReport(QStringLiteral("Crop Rotation Reports"),
                               ScafoldCommands::Screen<"PreviewCropRotationReport">(),
                               {options.at(1), options.at(2), options.at(3)});
            });
    CopyMainWindowItems(cropped, QStringLiteral("CropYearreports1"));
    QMenu *paddock = AddSubMenu(m, "PaddockReportsAndGraphsMenu", QStringLiteral("&Paddock Budget Reports"), cmAlways);
    budgetReport(
        paddock, "FullBudgetSummaryReport1", QStringLiteral("Full Budget Summary Report..."), cmBudgetReports, summary,
        [budgetSeason] {
            return QVariantList{-1, budgetSeason(), 0};
        },
        true);
    Item(QStringLiteral("FullBudgetSummaryReport1"))->setData(1);
    CopyMainWindowItems(paddock, QStringLiteral("PaddockYearreports1"));
    QMenu *monthly = AddSubMenu(m, "BudgetedMonthlyIncomeandExpensesSpreadsheet1",
                                QStringLiteral("Budgeted Monthly Income and Expenses Reports"), cmBudgetReports);
    budgetReport(monthly, "BudgetedMonthlyIncomeandExpensesSpreadsheet2",
                 QStringLiteral("Budgeted Monthly Income and Expenses Spreadsheet"), cmBudgetReports,
                 ScafoldCommands::Screen<"ShowBudgetMonthlySpreadsheet">(), [] { return QVariantList{false}; });
    // Uses the same screen as the item above. The true argument asks for the comparison with
    // actuals.
    budgetReport(monthly, "BudgetvsActualMonthlyFinancialsSpreadsheet1",
                 QStringLiteral("Budget vs Actual Monthly Financials  Spreadsheet"), cmBudgetReports,
                 ScafoldCommands::Screen<"ShowBudgetMonthlySpreadsheet">(), [] { return QVariantList{true}; });
    budgetReport(m, "BudgetedOperationsandCostsReport1", QStringLiteral("Budgeted Operations and Costs Report"),
                 cmBudgetPaddockReports, ScafoldCommands::Screen<"ShowBudgetedOperationsReport">(),
                 [this] { return QVariantList{F->PdkID}; });
    QMenu *consumed =
        AddSubMenu(m, "ConsumablesRequiredforCurrentBudget2", QStringLiteral("Budgeted Consumables Reports"), cmAlways);
    budgetReport(consumed, "ConsumablesRequiredForCurrentBudget1",
                 QStringLiteral("Consumables Required for Current Budget"), cmBudgetReports,
                 ScafoldCommands::Screen<"ShowProductsConsumedReport">(), [this] {
                     return QVariantList{3, PABR::GetPABRValue(QStringLiteral("PABRName"),
                                                               PABR::BuildPABRIDWhere(F->BudgetID), QString(), true)};
                 });
    budgetReport(
        consumed, "ConsumablesCostsPerMonth1", QStringLiteral("Consumables Costs Per Month"), cmBudgetReports,
        ScafoldCommands::Screen<"ShowBudgetConsumablesPerMonth">(), [] { return QVariantList(); }, true);
    budgetReport(m, "BudgetExpensesandIncomeGraph1", QStringLiteral("Budget Expenses and Income Graph"),
                 cmBudgetPaddockReports, ScafoldCommands::Screen<"ShowBudgetExpensesGraph">(), [this] {
                     return QVariantList{F->SelFarmName, F->SelPdkName};
                 });
    budgetReport(m, "BudgetIrrigationRecordsComparisonGraph1",
                 QStringLiteral("Budget Irrigation Records Comparison Graph"), cmIrrigationComparison,
                 ScafoldCommands::Screen<"ShowBudgetIrrigationGraph">(), [this] { return QVariantList{F->PdkID}; });
    connect(AddItem(m, "CropRotationsBrowse1", QStringLiteral("Crop Rotations Browse"), cmCropRotation),
            &QAction::triggered, this, [this] { AppHooks::Guarded([&] { CropRotationsBrowseClick(); }); });
    connect(FBudgetReports, &QMenu::aboutToShow, this, [this] { UpdateCommandStates(); });
}

// Offers reports of the main window in this menu too. Just plain items whose Tag property is 1 are
// taken, so submenus, separators and other items are left out. The copy is made once, while the
// menus are built. If there is no main window or no menu of that name, nothing is added.
void TPdkYearCommands::CopyMainWindowItems(QMenu *Menu, const QString &MainMenuName)
{
    QWidget *main = Global::MainForm();
    QMenu *source = main ? main->findChild<QMenu *>(MainMenuName) : nullptr;
    if (!source)
        return;
    for (QAction *original : source->actions()) {
        if (original->menu() || original->isSeparator() || original->property("Tag").toInt() != 1)
            continue;
        const QString name = original->objectName();
        // The copy is registered under the name of its source, so Item returns the copy. The
        // Latin-1 bytes live until the end of this statement, which is enough because AddItem
        // turns them into a QString.
        QAction *copy = AddItem(Menu, name.toLatin1().constData(), original->text(), cmBudgetReports, 9000);
        copy->setProperty("Tag", 9000);
        copy->setProperty("HelpContext", original->property("HelpContext"));
        // The pointer clears itself when the main window's item is destroyed. Apply then hides the
        // copy instead of following a dead pointer.
        FMainWindowCopies.insert(copy, QPointer<QAction>(original));
        connect(copy, &QAction::triggered, this, [this, copy, name] {
            AppHooks::Guarded([&] {
                F->ReadSelection();
                // The registered command gets the copy and the name, and the name is what
                // identifies the report. Without such a command the message shows the caption with
                // its mnemonic marks removed.
                if (const auto &run = Registry::Entry<Scafold::TCopiedMenuCommand>().Run)
                    run(copy, name);
                else
                    NotAvailable(QString(copy->text()).remove(QLatin1Char('&')));
            });
        });
    }
}

void TPdkYearCommands::ConnectButtons()
{
    auto popup = [this](QPushButton *Button, QMenu *Menu) {
        Menu->popup(Button->mapToGlobal(QPoint(0, Button->height())));
    };
    // The Tools button pops its menu itself (the menu's own update runs first).
    F->btnTools->setMenu(FTools);
    connect(F->btnAdd, &QPushButton::clicked, this, [this] { AppHooks::Guarded([&] { AddClick(); }); });
    connect(F->btnEdit, &QPushButton::clicked, this, [this] { AppHooks::Guarded([&] { EditRecsClick(F->btnEdit); }); });
    connect(F->btnView, &QPushButton::clicked, this, [this] { AppHooks::Guarded([&] { btViewClick(); }); });
    connect(F->btnConvert, &QPushButton::clicked, this, [this] { AppHooks::Guarded([&] { btnConvertClick(); }); });
    // One button serves two menus, and the mode at the moment of the click decides which one
    // opens. While the form is busy neither does.
    connect(F->btnReports, &QPushButton::clicked, this, [this, popup] {
        if (!F->Busy)
            popup(F->btnReports, F->BudgetMode ? FBudgetReports : FReports);
    });
    connect(F->btnBudgets, &QPushButton::clicked, this, [this, popup] {
        if (!F->Busy && F->BudgetMode)
            popup(F->btnBudgets, FBudgets);
    });
    // Mouse events of a scroll area arrive at its viewport, so a filter on the grid itself would
    // miss the double click.
    F->RecommendationsGrid->viewport()->installEventFilter(this);
}

// A double click on a recommendation acts like the Edit button, including its fallback to viewing.
// The event is then passed on, so the grid still does its own handling of it.
bool TPdkYearCommands::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() == QEvent::MouseButtonDblClick && Watched == F->RecommendationsGrid->viewport())
        AppHooks::Guarded([this] { EditRecsClick(); });
    return QObject::eventFilter(Watched, Event);
}

// ---------------------------------------------------------------------------------------------------------------
// States

TViewState TPdkYearCommands::ReadState()
{
    // Two sources can describe the current record: an open dataset of an info panel, or a row of
    // the recommendations grid. The dataset wins if it has records. If neither applies, the record
    // fields keep their defaults and HasRecord tells the rules to ignore them.
    TViewState s;
    s.BudgetMode = F->BudgetMode;
    s.BudgetID = F->BudgetID;
    s.PdkID = F->PdkID;
    s.Season = F->Season;
    s.BudgetSeason = F->BudgetSeason;
    // Refreshes CurrentDataSet and CurrentRowInfo, so it has to come before both are read below.
    F->GetCurrentRecord();
    TDataSet *ds = F->CurrentDataSet;
    if (ds && ds->Active() && !ds->IsEmpty()) {
        s.HasRecord = true;
        s.Kind = DataSetKind(ds);
        s.PABRID = PABR::GetRecordPABRID(ds);
        s.CropCode = FieldText(ds, "CropCode");
        s.ValveID = FieldInt(ds, "ValveID");
    } else if (TDiaryGridRowInfo *row = F->CurrentRowInfo) {
        s.HasRecord = true;
        s.Kind = row->RecsID;
        s.PABRID = row->PABRID;
        s.CropCode = row->CropCode;
        s.ValveID = row->ValveID;
        // Set only on this path. It is what tells the recommendation reports that the record comes
        // from the grid and not from a panel.
        s.RecGridActive = true;
    }
    s.Shown = F->PanelMode != 0;
    s.PaddockListEmpty = F->moPdkYearList->ItemCount() == 0;
    s.ShowPlans = F->ShowPlans1->isChecked();
    s.ShowRecommendations = F->ShowRecommendations1->isChecked();
    const ProgramOptions::TProgramFlags &flags = ProgramOptions::Flags();
    s.Bureau = Version::Flags().BureauClient;
    const PadView::TCropRights rights = PadView::CropRights();
    s.ReadOnly = rights.ReadOnly;
    s.Right1 = rights.UserRight1;
    // DeleteRecordClick asks for the same ability when it picks the delete options. The two have
    // to agree, or the menu would offer a deletion that then leaves the record out.
    s.Right3 = UserCaps::UserAbilities().contains(3);
    s.Projects = F->Features.Projects;
    s.Irrigation = F->Features.Irrigation;
    s.CropsOrPerennials = flags.Crops || flags.Perennial;
    s.VitOnly = F->Features.VitOnly;
    s.CropOnlyEdition = F->Features.CropOnlyEdition;
    // Selected and BudgetSelected read fields filled in above, so these lines must stay behind
    // them. The counts are made only where a rule uses the answer: budget records for the copy
    // commands in budget mode, plan records while plans are shown.
    const bool sel = Selected(s);
    if (sel && s.BudgetMode && BudgetSelected(s))
        s.BudgetHasRecords = PadGlobals::CountCroppingRecsForPaddockYear(s.PdkID, s.BudgetSeason,
                                                                         PABR::BuildPABRIDWhere(s.BudgetID), 0) > 0;
    if (sel && !s.BudgetMode && s.ShowPlans)
        s.PlanRecords =
            PadGlobals::CountCroppingRecsForPaddockYear(s.PdkID, s.Season, PABR::BuildPABRIDWhere(-1), 0) > 0;
    // Relies on PlanRecords from the step before. The checks on the job's records are skipped for
    // anything but a plan, because just the worksheet and the spray order use them.
    if (s.HasRecord && s.PABRID == -1 && s.PlanRecords) {
        s.JobHasReportActivity = F->SelectedRecHasAssociatedReportActivity();
        s.JobHasChemRecs = F->SelectedRecHasAssociatedReportActivity({QStringLiteral("ChemRecs")});
    }
    return s;
}

// Expects the menus to be built. Items with a rule come first, then the copies of main window
// items, then buttons and the apportion submenu. The copies also have the rule cmBudgetReports, so
// their loop must follow the general one to have the last word on visibility.
void TPdkYearCommands::Apply(const TCommandStates &States)
{
    for (auto it = FRules.cbegin(); it != FRules.cend(); ++it) {
        // A negative rule would be an index outside the table. It marks items whose state is
        // decided elsewhere.
        if (it.value() < 0)
            continue;
        const TCommandState &s = States[size_t(it.value())];
        it.key()->setVisible(s.Visible);
        it.key()->setEnabled(s.Enabled);
    }
    // A copy shows while its main window item does (the edition's and the user's rules hold there).
    for (auto it = FMainWindowCopies.cbegin(); it != FMainWindowCopies.cend(); ++it)
        it.key()->setVisible(States[cmBudgetReports].Visible && it.value() && it.value()->isVisible());
    // ModeVisible can only hide a button further. It cannot show one whose command is hidden.
    auto button = [&States](QPushButton *Button, TCommand Command, bool ModeVisible) {
        Button->setVisible(ModeVisible && States[Command].Visible);
        Button->setEnabled(States[Command].Enabled);
    };
    button(F->btnAdd, cmAdd, true);
    button(F->btnEdit, cmEdit, true);
    button(F->btnView, cmView, !F->BudgetMode);
    button(F->btnConvert, cmConvert, true);
    button(F->btnReports, cmReports, true);
    button(F->btnBudgets, cmBudgets, F->BudgetMode);
    // Puts the three table entries back into the form that the apportion code takes. These actions
    // have no rule, so this is where they are set.
    PdkYearApportion::TApportionMenuState a;
    a.Visible = States[cmApportion].Visible;
    a.Enabled = States[cmApportion].Enabled;
    a.CropsOfPaddockVisible = States[cmApportionCrops].Visible;
    a.CropsOfPaddockEnabled = States[cmApportionCrops].Enabled;
    a.PaddockOnlyVisible = States[cmApportionPaddock].Visible;
    a.PaddockOnlyEnabled = States[cmApportionPaddock].Enabled;
    PdkYearApportion::ApplyApportionMenuState(FApportion, a);
}

// Runs before each of the menus opens and at the end of Rebuild. If reading the state fails, the
// error is shown and everything keeps the state it had, so no half-read state reaches the widgets.
void TPdkYearCommands::UpdateCommandStates()
{
    TViewState s;
    try {
        s = ReadState();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TPdkYearForm.UpdateCommandStates()"));
        return;
    }
    const TCommandStates states = CommandStates(s);
    Apply(states);
    ApplyModeCaptions();
    // The convert button's look and menu follow the current record.
    PadGlobals::SetupConvertButton(F, F->btnConvert, s.BudgetMode || (s.PABRID != -1 && s.PABRID != -2), s.PABRID);
    // The crop items depend on the paddock and season, so they are built anew at each update. With
    // the submenu disabled the query is saved, and old crop items may stay in it because they
    // cannot be clicked.
    if (states[cmApportion].Enabled) {
        try {
            PdkYearApportion::BuildApportionMenu(
                FApportion, PdkYearApportion::FirstCropItem,
                [this](QAction *Sender) {
                    // The view is put together at the click and asks the form through callbacks,
                    // so the handler works on the selection of that moment and not on the state
                    // read for the menu.
                    PdkYearApportion::TApportionView view;
                    view.BudgetMode = F->BudgetMode;
                    view.BudgetID = F->BudgetID;
                    view.ReadSelection = [this](PdkYearApportion::TApportionView &V) {
                        F->ReadSelection();
                        V.FarmID = F->FarmID;
                        V.PdkID = F->PdkID;
                        V.Season = F->Season;
                    };
                    view.GetCurrentRecord = [this](PdkYearApportion::TApportionView &V) {
                        F->GetCurrentRecord();
                        V.CurrentDataSet = F->CurrentDataSet;
                        // The row fields below are filled only if there is a row. HasRowInfo lets
                        // the receiver tell the two cases apart.
                        V.HasRowInfo = F->CurrentRowInfo != nullptr;
                        if (TDiaryGridRowInfo *row = F->CurrentRowInfo) {
                            V.RowRecsID = row->RecsID;
                            V.RowJobNo = row->JobNo;
                            V.RowAutoRecID = row->AutoRecID;
                        }
                    };
                    view.RefreshAndSelect = [this](int FarmID, int PdkID, const QString &Season) {
                        Rebuild(FarmID, PdkID, Season);
                    };
                    PdkYearApportion::AssignFinancialsToACropClick(Sender, view);
                },
                PdkYearApportion::CropListSQL(s.PdkID, s.Season));
        } catch (...) {
            // Caught separately, so that a failing crop list does not undo the states already
            // applied.
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TPdkYearForm.BuildApportionMenu()"));
        }
    }
}

// Some captions depend on the mode or the edition and are set at each update, because the same
// action serves both modes. All names used here must have been registered by the build methods.
void TPdkYearCommands::ApplyModeCaptions()
{
    const bool budget = F->BudgetMode;
    QAction *notes = Item(QStringLiteral("PaddockSeasonNotes1"));
    notes->setText(Global::ApplyTerminologyToText(budget ? QStringLiteral("Budget Paddock Notes")
                                                         : QStringLiteral("Paddock Season Notes")));
    Item(QStringLiteral("CopyActivitiesToBudget1"))
        ->setText(budget ? QStringLiteral("Copy Activities to Budget...")
                         : QStringLiteral("Copy Actuals activities to Budget for the selected Paddock..."));
    Item(QStringLiteral("AnnualCropSummaryReport1"))
        ->setText(F->Features.VitOnly ? QStringLiteral("Variety Vintage Summary Report")
                                      : QStringLiteral("Annual Crop Summary Report"));
}

// ---------------------------------------------------------------------------------------------------------------
// Helpers

void TPdkYearCommands::EnterMode()
{
    PadGlobals::SetBudgetMode(F->BudgetMode, F->BudgetID);
}

// Goes back to the season mode without a budget, not to whatever was set before. There is no
// nesting count, so an inner LeaveMode also ends the mode of its caller, and calling it twice
// changes nothing more.
void TPdkYearCommands::LeaveMode()
{
    PadGlobals::SetBudgetMode(false, PABR::NoPABRID);
}

// Blocks input to the view while a screen is open on top of it. Whoever disables it must enable it
// again on every path, or the form stays dead.
void TPdkYearCommands::SetViewEnabled(bool Enabled)
{
    F->ParentPanel->setEnabled(Enabled);
}

// The refresh comes first because the states are computed from the new selection.
void TPdkYearCommands::Rebuild(int FarmID, int PdkID, const QString &Season)
{
    F->RefreshAndSelect(FarmID, PdkID, Season);
    UpdateCommandStates();
}

QString TPdkYearCommands::ViewSeason() const
{
    return F->BudgetMode ? F->BudgetSeason : F->Season;
}

// Looks at the dataset first and at the grid row second, as ReadState does. It does not fetch the
// current record, so GetCurrentRecord must have run. On false the outputs are 0, 0 and empty. A
// dataset without a TheDate field still returns true, with a date of 0.
bool TPdkYearCommands::ReadJob(int &JobNo, TDateTime &Date, QString &Table)
{
    JobNo = 0;
    Date = 0;
    Table.clear();
    TDataSet *ds = F->CurrentDataSet;
    if (ds && ds->Active() && !ds->IsEmpty()) {
        JobNo = FieldInt(ds, "JobNo");
        if (TField *f = ds->FindField(QStringLiteral("TheDate")))
            Date = f->AsDateTime();
        Table = dbRecs::GetTableNameForRecsID(DataSetKind(ds));
        return true;
    }
    if (TDiaryGridRowInfo *row = F->CurrentRowInfo) {
        JobNo = row->JobNo;
        Date = row->TheDate;
        Table = row->TableName;
        return true;
    }
    return false;
}

void TPdkYearCommands::OpenReport(const QString &Caption, const QString &Creator, const QVariantList &Args)
{
    // Tested before the mode is changed, so a screen that is not there leaves no trace but the
    // message.
    if (!ScafoldCommands::ScreenAvailable(Creator)) {
        NotAvailable(Caption);
        return;
    }
    EnterMode();
    // Resets the mode even if the screen throws.
    auto back = qScopeGuard([this] { LeaveMode(); });
    ScafoldCommands::OpenScreenFor(Caption, Creator, Args,
                                   QStringLiteral("TPdkYearForm.") + Creator + QStringLiteral("()"));
}

void TPdkYearCommands::NoActivitiesMessage()
{
    VekMessage::ShowMessageBox(QApplication::applicationName(), QStringLiteral("Please Note"),
                               QStringLiteral("No Activities were found for copying.\n\nCopyable Activities "
                                              "include...\n\nPlanting, Chemical Spraying Applications, Fertilising, "
                                              "Irrigation, Machinery and Manual Tasks, and Sundry Items."),
                               VekMessage::mkNote, VekMessage::taCenter);
}

// Kinds: PABR kind flags (1 actuals, 2 recommendations, 4 plans, 8 budgets, 16 verifiable).
bool TPdkYearCommands::CollectRecords(TCopyInfoList &Items, bool DateMode, int Kinds)
{
    // Turns the bit flags into the set of record types that the collecting code takes. The panels'
    // call in CopyActivitiesClick passes 1 + 4 + 16 = 21, which gives actuals, plans and
    // verifiable records.
    QSet<int> types;
    const std::pair<int, int> kinds[] = {{PABR::koActuals, PABR::ptActual},
                                         {PABR::koRecommendations, PABR::ptRecommendation},
                                         {PABR::koPlans, PABR::ptPlan},
                                         {PABR::koBudgets, PABR::ptBudget},
                                         {PABR::koVerifiable, PABR::ptVerifiable}};
    for (const auto &[flag, type] : kinds)
        if (Kinds & flag)
            types.insert(type);
    // In budget mode the records are in the recommendations grid, whichever grid has the focus.
    // Otherwise the visible panels are gone through one after the other with the same list. Panels
    // that are hidden or have no grid are passed over.
    if (F->ActiveGrid == F->RecommendationsGrid || F->BudgetMode) {
        PadGlobals::BuildCopyInfoList(F->RecommendationsGrid, Items, types, true, DateMode);
    } else {
        for (TInfoPanel *panel : F->InfoPanels)
            if (panel->ShowPanel && panel->PanelGrid)
                PadGlobals::BuildCopyInfoList(panel->PanelGrid, Items, types, true, DateMode);
    }
    return !Items.isEmpty();
}

// ---------------------------------------------------------------------------------------------------------------
// Add, edit, view, convert

void TPdkYearCommands::AddClick()
{
    if (F->Busy)
        return;
    EnterMode();
    // Set up before the view is disabled, so that a cancelled wizard and an error both leave the
    // form usable.
    auto back = qScopeGuard([this] {
        SetViewEnabled(true);
        LeaveMode();
    });
    TDateTime date = SysUtils::Date();
    // Shared with the wizard and cleared first. A value above 0 afterwards can then only come from
    // this run and not from an earlier one.
    WizardData().LastPdkID = 0;
    // Without a paddock there may be no season to start from, so it is worked out from today's
    // date.
    if (F->PdkID <= 0)
        F->Season = QString::number(PadGlobals::CalculateSeason(date));
    SetViewEnabled(false);
    if (!Registry::Entry<PdkYearCommands::TServices>().ShowPadWizard(date, F->BudgetMode ? F->BudgetSeason : F->Season,
                                                                     F->BudgetMode ? F->BudgetID : PABR::NoPABRID))
        return;
    // Paints at once, so that the area the wizard covered is not left blank while the rebuild
    // runs.
    F->repaint();
    int pdk = F->PdkID;
    QString season = F->Season;
    // The view follows the wizard to the paddock it last worked on. The season follows only
    // outside budget mode, where the selected season stays as it was.
    if (WizardData().LastPdkID > 0) {
        pdk = WizardData().LastPdkID;
        if (!F->BudgetMode && !WizardData().Year.isEmpty())
            season = WizardData().Year;
    }
    Rebuild(F->FarmID, pdk, season);
}

// Serves the Edit button, the double click in the grid and both ways of converting. For a
// conversion the caller has already put the kind of conversion into the shared context and clears
// it after this returns.
void TPdkYearCommands::EditRecsClick(QObject *Caller)
{
    if (F->Busy)
        return;
    const bool fromConvert = Caller == F->btnConvert;
    // Without a usable Edit button the record is shown instead of edited. A conversion does not
    // take this way out, and depends on the convert button alone.
    if (!fromConvert && (!F->btnEdit->isEnabled() || F->btnEdit->isHidden())) {
        btViewClick();
        return;
    }
    if (fromConvert && !F->btnConvert->isEnabled())
        return;
    F->GetCurrentRecord();
    // An open dataset without records counts as none, so the editor gets either a dataset that has
    // a record or null. The row may be null too, but not both.
    TDataSet *ds =
        F->CurrentDataSet && F->CurrentDataSet->Active() && !F->CurrentDataSet->IsEmpty() ? F->CurrentDataSet : nullptr;
    TDiaryGridRowInfo *row = F->CurrentRowInfo;
    if (!ds && !row)
        return;
    if (!Registry::Entry<PdkYearCommands::TServices>().ShowPadEdit) {
        NotAvailable(QStringLiteral("Editing Existing Activity"));
        return;
    }
    EnterMode();
    F->ReadSelection();
    SetViewEnabled(false);
    // Has to be in place before the editor opens, since the editor can throw while the view is
    // disabled.
    auto back = qScopeGuard([this] {
        SetViewEnabled(true);
        LeaveMode();
    });
    // The lists are read again only when the editor reports a change, so closing it without one
    // keeps the view's position.
    if (Registry::Entry<PdkYearCommands::TServices>().ShowPadEdit(row, ds))
        Rebuild(F->FarmID, F->PdkID, F->Season);
}

void TPdkYearCommands::btViewClick()
{
    // Also covers calls that do not come from the button, such as the fallback in EditRecsClick.
    // In budget mode the button is hidden, so nothing opens there.
    if (F->btnView->isHidden() || !F->btnView->isEnabled())
        return;
    F->GetCurrentRecord();
    int job = 0;
    if (F->CurrentDataSet && F->CurrentDataSet->Active() && !F->CurrentDataSet->IsEmpty())
        job = FieldInt(F->CurrentDataSet, "JobNo");
    else if (F->CurrentRowInfo)
        job = F->CurrentRowInfo->JobNo;
    // Zero means that no job number was found, either because the field is null or because there
    // is no record.
    if (job > 0)
        OpenReport(QStringLiteral("Job Details"), ScafoldCommands::Screen<"ShowDiaryJobDetails">(), {job});
}

void TPdkYearCommands::btnConvertClick()
{
    if (F->Busy)
        return;
    // The tag property of the button decides between opening the menu and converting directly. It
    // is read at the click, after the last state update has set up the button.
    if (F->btnConvert->property("tag").toInt() == 1) {
        FConvert->popup(F->btnConvert->mapToGlobal(QPoint(0, F->btnConvert->height())));
        return;
    }
    const TViewState s = ReadState();
    if (!s.HasRecord)
        return;
    PABR::TPABRContext &context = PABR::Context();
    // The conversion kind lives in a shared context. If it were left set, the next ordinary edit
    // would run as a conversion. The reset therefore also runs on the early returns and on an
    // error.
    auto reset = qScopeGuard([&context, this] {
        context.PABRConversion = cvNone;
        LeaveMode();
    });
    const int mode = ButtonConversion(s.PABRID);
    // A recommendation or a budget record has no direct target, so the editor must not open
    // without a conversion kind.
    if (mode == cvNone)
        return;
    context.PABRConversion = mode;
    EditRecsClick(F->btnConvert);
}

void TPdkYearCommands::ConvertMenuClick(int Tag)
{
    // The items of this menu are not hidden for users who may only read, so the right is checked
    // here.
    if (!PadView::CropRights().Write)
        return;
    const TViewState s = ReadState();
    PABR::TPABRContext &context = PABR::Context();
    auto reset = qScopeGuard([&context, this] {
        context.PABRConversion = cvNone;
        LeaveMode();
    });
    if (!s.HasRecord)
        return;
    // Must be set before EditRecsClick, because the editor takes the kind from the context and not
    // from an argument.
    context.PABRConversion = MenuConversion(Tag, s.BudgetMode, s.PABRID);
    EditRecsClick(F->btnConvert);
}

// ---------------------------------------------------------------------------------------------------------------
// Copy, date change, new paddock-season, project, costs

void TPdkYearCommands::CopyActivitiesClick(int Tag)
{
    if (F->Busy)
        return;
    // Tag 1 changes date or season, and anything else copies. Both share the collecting of records
    // and differ in the screen and in the message for an empty list.
    const bool dateMode = Tag == 1;
    // CollectRecords chooses between grid and panels by the active grid, so one is given the focus
    // if none has it.
    if (!F->ActiveGrid) {
        if (F->BudgetMode)
            F->FocusGridByName(QStringLiteral("RecommendationsGrid"));
        else
            F->FocusFirstGridWithData();
    }
    F->GetCurrentRecord();
    TDataSet *current = F->CurrentDataSet;
    // Collecting moves through the records, so the position is remembered. The value -1 stands for
    // no position and is what the restore below tests for.
    const TBookmark mark = current && current->Active() && !current->IsEmpty() ? current->GetBookmark() : -1;
    EnterMode();
    TCopyInfoList items;
    bool changed = false;
    {
        // The inner block ends before the rebuild, so the position and the mode are put back
        // first. The bookmark is checked again, because the screen may have removed the record it
        // points to.
        auto back = qScopeGuard([&] {
            items.clear();
            if (current && current->Active() && mark >= 0 && current->BookmarkValid(mark))
                current->GotoBookmark(mark);
            LeaveMode();
        });
        // From the grid come budgets or recommendations, depending on the mode. From the panels
        // come the other three kinds together.
        const bool grid = F->ActiveGrid == F->RecommendationsGrid || F->BudgetMode;
        const int kinds = grid ? (F->BudgetMode ? PABR::koBudgets : PABR::koRecommendations)
                               : PABR::koActuals | PABR::koPlans | PABR::koVerifiable;
        if (!CollectRecords(items, dateMode, kinds)) {
            if (dateMode)
                VekMessage::ShowMessageBox(QApplication::applicationName(), QStringLiteral("Please Note"),
                                           QStringLiteral("No valid Activities were found for date edit."),
                                           VekMessage::mkNote, VekMessage::taCenter);
            else
                NoActivitiesMessage();
            return;
        }
        const QString season = F->BudgetMode ? F->BudgetSeason : F->YearList->currentText();
        // Only this command's copies may move the view: an earlier copy's target is forgotten.
        PadGlobals::LastCopyTarget() = {};
        if (dateMode) {
            if (!Registry::Entry<PdkYearCommands::TServices>().ShowPadDateChange)
                NotAvailable(QStringLiteral("Change Activities Date/Season"));
            else
                changed = Registry::Entry<PdkYearCommands::TServices>().ShowPadDateChange(items, season, current);
        } else {
            if (!Registry::Entry<PdkYearCommands::TServices>().ShowCopyActivities)
                NotAvailable(QStringLiteral("Copy Activities"));
            else
                changed =
                    Registry::Entry<PdkYearCommands::TServices>().ShowCopyActivities(items, season, 1, PABR::NoPABRID);
        }
    }
    if (changed) {
        // A copy into another paddock moves the view there. The target was emptied before the
        // screen opened, so a PdkID of 0 or less means that none was recorded and the view stays
        // where it is.
        const PadGlobals::TCopyTarget target = PadGlobals::LastCopyTarget();
        if (target.PdkID > 0)
            Rebuild(target.FarmID, target.PdkID, target.Season);
        else
            Rebuild(F->FarmID, F->PdkID, F->Season);
    }
}

void TPdkYearCommands::CopyActivitiesToBudgetClick()
{
    if (F->Busy || (F->BudgetMode && F->BudgetID < 1))
        return;
    F->GetCurrentRecord();
    TDataSet *current = F->CurrentDataSet;
    const TBookmark mark = current && current->Active() && !current->IsEmpty() ? current->GetBookmark() : -1;
    PABR::TPABRContext &context = PABR::Context();
    EnterMode();
    // Tells the copy screen, through the shared context, that the result goes into a budget. The
    // guard below clears it again, also when there is nothing to copy.
    context.PABRConversion = cvCopyToBudget;
    TCopyInfoList items;
    bool changed = false;
    const QString season = F->BudgetMode ? F->BudgetSeason : F->YearList->currentText();
    {
        auto back = qScopeGuard([&] {
            items.clear();
            if (current && current->Active() && mark >= 0 && current->BookmarkValid(mark))
                current->GotoBookmark(mark);
            context.PABRConversion = cvNone;
            LeaveMode();
        });
        // The source depends on the mode: budget records from the grid, or actual records alone
        // from the visible panels. Plans and verifiable records are not taken, unlike in
        // CopyActivitiesClick.
        if (F->BudgetMode) {
            PadGlobals::BuildCopyInfoList(F->RecommendationsGrid, items, {PABR::ptBudget}, true, false);
        } else {
            for (TInfoPanel *panel : F->InfoPanels)
                if (panel->ShowPanel && panel->PanelGrid)
                    PadGlobals::BuildCopyInfoList(panel->PanelGrid, items, {PABR::ptActual}, true, false);
        }
        if (items.isEmpty()) {
            NoActivitiesMessage();
            return;
        }
        // The target starts as the current paddock, so the rebuild below can use it without a
        // test. A target that the copy screen writes replaces it.
        PadGlobals::LastCopyTarget() = {F->FarmID, F->PdkID, season};
        if (!Registry::Entry<PdkYearCommands::TServices>().ShowCopyActivities)
            NotAvailable(QStringLiteral("Copy Activities to Budget"));
        else
            changed = Registry::Entry<PdkYearCommands::TServices>().ShowCopyActivities(items, season, 1, F->PdkID);
    }
    if (changed) {
        const PadGlobals::TCopyTarget target = PadGlobals::LastCopyTarget();
        Rebuild(target.FarmID, target.PdkID, target.Season);
    }
}

void TPdkYearCommands::SetupNewClick()
{
    if (F->Busy)
        return;
    F->ReadSelection();
    // Local copies, so that a cancelled dialog leaves the form's own selection unchanged.
    int farm = F->FarmID, pdk = F->PdkID;
    QString season = F->Season;
    if (!PdkYearSetupNew::ShowNewPaddockSeason(farm, pdk, season))
        return;
    // The new paddock-season exists by now. If the cost update fails, the error is shown and the
    // view still moves on to the new entry.
    try {
        FPYStatsCosts::UpdateFPYCosts(pdk, season, FPYStatsCosts::KindRange(3, 22), true);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TPdkYearForm.SetupNewClick()"));
    }
    Rebuild(farm, pdk, season);
}

// Reads the selection and then the record, in that order, and takes the job number from the
// dataset if it has records and from the grid row otherwise.
void TPdkYearCommands::AssignProjectClick()
{
    F->ReadSelection();
    if (F->PdkID <= 0)
        return;
    F->GetCurrentRecord();
    int job = 0;
    if (F->CurrentDataSet && F->CurrentDataSet->Active() && !F->CurrentDataSet->IsEmpty())
        job = FieldInt(F->CurrentDataSet, "Jobno");
    else if (F->CurrentRowInfo)
        job = F->CurrentRowInfo->JobNo;
    ProjectAssign::ShowAssignProject(job);
}

void TPdkYearCommands::ShowCostsClick()
{
    // The action's own state is tested as well, because this method can be reached without the
    // menu having been updated just before.
    if (F->Busy || !F->SeasonCostsAndIncome->isEnabled())
        return;
    F->repaint();
    EnterMode();
    auto back = qScopeGuard([this] {
        SetViewEnabled(true);
        LeaveMode();
    });
    F->ReadSelection();
    if (!Registry::Entry<PdkYearCommands::TServices>().ShowPdkYearCosts) {
        NotAvailable(F->SeasonCostsAndIncome->text());
        return;
    }
    // Written by the costs screen. It starts as false, so a screen that leaves it alone causes no
    // rebuild.
    bool changed = false;
    SetViewEnabled(false);
    Registry::Entry<PdkYearCommands::TServices>().ShowPdkYearCosts(F->PdkID, PABR::NoPABRID, ViewSeason(), changed);
    if (changed)
        Rebuild(F->FarmID, F->PdkID, F->Season);
}

// ---------------------------------------------------------------------------------------------------------------
// Deletions

void TPdkYearCommands::DeleteRecordClick()
{
    if (F->Busy)
        return;
    EnterMode();
    auto back = qScopeGuard([this] {
        SetViewEnabled(true);
        LeaveMode();
    });
    F->ReadSelection();
    const Global::TFarmPaddockTerms &terms = Global::FarmPaddockTermsCapitalised();
    // Two separate checks with their own messages: first the farm and paddock, then the item. Both
    // run before the view is disabled, so the user can act on the message at once.
    if (!VekMessage::RequireSelection(!F->SelFarmName.isEmpty() && F->PdkID > 0, TPdkYearForm::MessageCaption(),
                                      QStringLiteral("Please select a %1 before proceeding.")
                                          .arg(terms.Farm + QStringLiteral(" / ") + terms.Paddock)))
        return;
    F->GetCurrentRecord();
    TDataSet *ds =
        F->CurrentDataSet && F->CurrentDataSet->Active() && !F->CurrentDataSet->IsEmpty() ? F->CurrentDataSet : nullptr;
    if (!VekMessage::RequireSelection(ds || F->CurrentRowInfo, TPdkYearForm::MessageCaption(),
                                      QStringLiteral("Please select an item before proceeding.")))
        return;
    SetViewEnabled(false);
    F->repaint();
    bool deleted = false;
    try {
        // The deletion works on a query of its own for this one record, not on the dataset behind
        // the panel. The pointer is local to the try block, so the query is gone before the
        // rebuild starts.
        std::unique_ptr<TovQuery> record = ds ? PadGlobals::OpenRecordForDataset(ds, true)
                                              : PadGlobals::OpenRecordForDiaryRow(F->CurrentRowInfo, true);
        // Thrown only to reach the handler below, which shows it like any other error. The flag
        // deleted stays false, so there is no rebuild.
        if (!record || record->IsEmpty())
            throw Exception(QStringLiteral("Unable to extract record information."));
        // The mode and the data right limit what may be deleted along with the record, see
        // RecordDeleteOptions.
        deleted = RecDelete::DeleteJobOrRecord(
            record.get(), RecordDeleteOptions(F->BudgetMode, UserCaps::UserAbilities().contains(3)));
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TPdkYearForm.DeleteRecordClick()"));
    }
    // Enabled here so that the rebuild works on a live view. The guard does it once more at the
    // end, which changes nothing.
    SetViewEnabled(true);
    if (deleted)
        Rebuild(F->FarmID, F->PdkID, F->Season);
}

void TPdkYearCommands::DelFPYClick()
{
    if (F->Busy)
        return;
    EnterMode();
    auto back = qScopeGuard([this] { LeaveMode(); });
    F->ReadSelection();
    if (F->SelFarmName.isEmpty() || F->PdkID <= 0)
        return;
    const Global::TFarmPaddockTerms &terms = Global::FarmPaddockTermsCapitalised();
    const QString quote = QStringLiteral("\"");
    const QString note = QStringLiteral("\n\nPlease Note: This procedure cannot be undone!");
    QString question;
    // The question names what the deletion will be limited to: budget and paddock in one case,
    // farm, paddock and season in the other. Farm Hill, paddock North and season 2024 read as
    // "Hill" / "North" - 2024.
    if (F->BudgetMode) {
        const QString budget =
            PABR::GetPABRValue(QStringLiteral("PABRName"), PABR::BuildPABRIDWhere(F->BudgetID), QString(), true)
                .toString();
        question = QStringLiteral("Are you sure you want to delete every item associated with the %1")
                       .arg(QStringLiteral("Paddock Budget / ") + terms.Paddock) +
                   QStringLiteral("\n\n") + quote + budget + quote + QStringLiteral(" / ") + quote + F->SelPdkName +
                   quote + note;
    } else {
        question = QStringLiteral("Are you sure you want to delete every item associated with the %1")
                       .arg(terms.Farm + QStringLiteral(" / ") + terms.Paddock + QStringLiteral(" / Season")) +
                   QStringLiteral("\n\n") + quote + F->SelFarmName + quote + QStringLiteral(" / ") + quote +
                   F->SelPdkName + quote + QStringLiteral(" - ") + F->Season + note;
    }
    // Only an explicit Yes goes on. No is the default button, because the step cannot be undone.
    if (VekMessage::AskYesNoCancelNoDefault(TPdkYearForm::MessageCaption(), QStringLiteral("Confirmation"), question,
                                            VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return;
    // Kept for the rebuild, which selects the same place again once the records are gone.
    const int farm = F->FarmID, pdk = F->PdkID;
    const QString season = F->Season;
    {
        Global::BeginBusyCursor();
        auto idle = qScopeGuard([] { Global::EndBusyCursor(); });
        try {
            // In budget mode the budget ID limits the deletion and the season is left empty. In
            // the season view it is the other way round: the season is given and NoPABRID stands
            // for no budget.
            if (F->BudgetMode)
                RecDelete::DeleteFromConfig(RecDelete::ckPaddockSeason, pdk, QString(), QString(), F->BudgetID,
                                            QString(), QString());
            else
                RecDelete::DeleteFromConfig(RecDelete::ckPaddockSeason, pdk, season, QString(), PABR::NoPABRID,
                                            QString(), QString());
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TPdkYearForm.DelFPYClick()"));
        }
    }
    // Deleting in the season view is followed by a check of the remaining records and an update of
    // the formula years. Both also run after a deletion that stopped with an error, since part of
    // it may have been done.
    if (!F->BudgetMode) {
        PadGlobals::ValidatePAD(-1, PadGlobals::vpReportErrors, 0);
        Formulae::UpdateFormulaeYears(-1);
    }
    // The rebuild is to run in the normal mode. The guard's second call at the end finds nothing
    // left to change.
    LeaveMode();
    Rebuild(farm, pdk, season);
}

void TPdkYearCommands::ExportBudgetClick()
{
    // Checked before the mode is entered, so the message appears without any change to the shared
    // state.
    if (!Registry::Entry<PdkYearCommands::TServices>().ExportBudgetToAccounting) {
        NotAvailable(QStringLiteral("Export Budget to Accounting Software"));
        return;
    }
    EnterMode();
    auto back = qScopeGuard([this] { LeaveMode(); });
    Registry::Entry<PdkYearCommands::TServices>().ExportBudgetToAccounting();
}

// ---------------------------------------------------------------------------------------------------------------
// Notes, worksheets, map reports

void TPdkYearCommands::PaddockSeasonNotesClick(int Tag)
{
    // Common entry for notes, worksheets and map reports. The checks grow with the tag: 1 and 2
    // need a paddock, 3 and above also a record with a job number, and 8 to 10 a date as well.
    F->ReadSelection();
    if (F->PdkID <= 0)
        return;
    F->GetCurrentRecord();
    // Remembered now, because the focus moves when a screen opens and has to go back to the right
    // place at the end.
    const bool fromGrid = F->CurrentRowInfo != nullptr && F->ActiveGrid == F->RecommendationsGrid;
    int job = 0;
    TDateTime date = 0;
    QString table;
    if (Tag > 2 && !ReadJob(job, date, table)) {
        Errors::ShowErrorTrap(
            std::make_exception_ptr(Exception(QStringLiteral("Unable to extract record information."))),
            QStringLiteral("TPdkYearForm.PaddockSeasonNotes1Click()"));
        return;
    }
    if (Tag > 2 && job <= 0)
        return;
    // The subtitle of a map report is built from the date. A record without one has 0 here and
    // gets no report.
    if (Tag >= 8 && Tag <= 10 && date <= 0)
        return;
    EnterMode();
    auto back = qScopeGuard([this] { LeaveMode(); });
    // Only the map report for a recommendation, tag 9, uses this, to look up the name for its
    // subtitle.
    const int pabrid = F->CurrentRowInfo   ? F->CurrentRowInfo->PABRID
                       : F->CurrentDataSet ? PABR::GetRecordPABRID(F->CurrentDataSet)
                                           : PABR::NoPABRID;
    // The first three cases open the same editor with different keys: paddock and season, paddock
    // alone, or job alone. The empty strings mark the parts that do not apply.
    switch (Tag) {
    case 1:
        Registry::Entry<PdkYearCommands::TServices>().ShowNotesEditor(QString::number(F->PdkID), ViewSeason(),
                                                                      QString());
        break;
    case 2:
        Registry::Entry<PdkYearCommands::TServices>().ShowNotesEditor(QString::number(F->PdkID), QString(), QString());
        break;
    case 3:
        Registry::Entry<PdkYearCommands::TServices>().ShowNotesEditor(QString(), QString(), QString::number(job));
        break;
    case 4:
        OpenReport(QStringLiteral("Planned Event Worksheet"), ScafoldCommands::Screen<"ShowPlansWorkSheetOptions">(),
                   {job, double(date)});
        break;
    case 5:
        OpenReport(QStringLiteral("Recommendation Report for Selected Recommendation"),
                   ScafoldCommands::Screen<"ShowRecommendationReportOptions">(), {job});
        break;
    case 6:
    case 7:
        // The defaults have to be confirmed before the preview opens. Tags 6 and 7 differ only in
        // the last argument, which asks for the form with the declaration.
        if (!ScafoldCommands::ScreenAvailable(ScafoldCommands::Screen<"ShowSprayOrderDefaults">()))
            NotAvailable(QStringLiteral("Spray Order Form"));
        else if (ScafoldCommands::FindScreen(ScafoldCommands::Screen<"ShowSprayOrderDefaults">())({}).toBool())
            OpenReport(QStringLiteral("Spray Order Form"), ScafoldCommands::Screen<"PreviewSprayOrder">(),
                       {job, F->PdkID, Tag == 7});
        break;
    case 8:
    case 9:
    case 10: {
        const QString name =
            Tag == 9 ? PABR::GetPABRValue(QStringLiteral("PABRName"), PABR::BuildPABRIDWhere(pabrid), QString(), true)
                           .toString()
                     : QString();
        Registry::Entry<PdkYearCommands::TServices>().ShowJobMapReport(
            table, FarmMap::JobMapReportSubtitle(Tag, date, name, SysUtils::Date()), job, -1);
        break;
    }
    case 11:
        OpenReport(QStringLiteral("Irrigation Plans Worksheet"),
                   ScafoldCommands::Screen<"PreviewIrrigationWorkSheet">(), {job});
        break;
    default:
        break;
    }
    // The screens are done, so the mode ends here, before the grid is brought up to date.
    LeaveMode();
    // The notes mark of every row of the job.
    if (job > 0) {
        const bool notes = PadGlobals::JobNotesExist(job);
        // Starts at row 1 and passes over rows that have no record behind them. A job can fill
        // several rows, so the loop does not stop at the first match.
        for (int r = 1; r < F->RecommendationsGrid->RowCount(); ++r)
            if (TDiaryGridRowInfo *row = F->GridRowInfo(r); row && row->JobNo == job)
                row->HasNotes = notes;
        F->RecommendationsGrid->InvalidateGrid();
    }
    F->update();
    if (F->BudgetMode || fromGrid)
        F->RecommendationsGrid->setFocus();
    else
        F->RestoreGridFocus();
}

// ---------------------------------------------------------------------------------------------------------------
// Budgets menu and browses

void TPdkYearCommands::BudgetsMenuClick(int Tag)
{
    if (F->Busy || !PadView::CropRights().Write)
        return;
    const int index = F->YearList->currentIndex();
    // The budget is taken from the entry selected in the year list. With nothing selected it is
    // NoPABRID.
    int budget = index >= 0 ? Global::SlotID(Global::ItemObject(F->YearList, index)) : PABR::NoPABRID;
    bool ok = false;
    try {
        switch (Tag) {
        case 0:
            // A new budget must not start from the selected one, so the ID is cleared before the
            // dialog opens.
            budget = PABR::NoPABRID;
            if (!Registry::Entry<PdkYearCommands::TServices>().ShowPdkBudgetDialog)
                NotAvailable(QStringLiteral("Add a new Paddock Budget"));
            else
                ok = Registry::Entry<PdkYearCommands::TServices>().ShowPdkBudgetDialog(budget);
            break;
        case 1:
            if (!Registry::Entry<PdkYearCommands::TServices>().ShowPdkBudgetDialog)
                NotAvailable(QStringLiteral("Edit selected Paddock Budget"));
            else
                ok = Registry::Entry<PdkYearCommands::TServices>().ShowPdkBudgetDialog(budget);
            break;
        case 2:
            if (!Registry::Entry<PdkYearCommands::TServices>().DeletePdkBudget)
                NotAvailable(QStringLiteral("Delete selected Paddock Budget"));
            else if ((ok = Registry::Entry<PdkYearCommands::TServices>().DeletePdkBudget(budget)))
                budget = PABR::NoPABRID;
            break;
        case 3:
            if (!Registry::Entry<PdkYearCommands::TServices>().SavePdkBudgetAs)
                NotAvailable(QStringLiteral("Save Paddock Budget As"));
            else
                ok = Registry::Entry<PdkYearCommands::TServices>().SavePdkBudgetAs(budget);
            break;
        default:
            break;
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TPdkYearForm.AddANewBudget1Click()"));
        return;
    }
    // Covers a cancelled dialog, a screen that is not available and an unknown tag alike: the view
    // is not touched.
    if (!ok)
        return;
    // Has to be set before the rebuild, which reads the form's budget.
    F->BudgetID = budget;
    Rebuild(F->FarmID, F->PdkID, F->Season);
}

void TPdkYearCommands::CropRotationsBrowseClick()
{
    // Borrows a query that belongs to the shared Browse module. If the module or the query is not
    // there, nothing happens.
    TovQuery *q = Browse ? Browse->Query(QStringLiteral("CropRotationsCondensed")) : nullptr;
    if (!q)
        return;
    const QString saved = q->SQLText();
    // Puts the query's own SQL back, since others use it too. The guard stands outside the try
    // block, so this also happens after an error. The browse must be finished with the query when
    // BrowseDataset returns.
    auto restore = qScopeGuard([q, saved] {
        q->Close();
        q->SetSQL(saved);
    });
    try {
        // The query is closed before its text is replaced, and the guard keeps to the same order.
        q->Close();
        q->SetSQL(CropRotationsCrosstabSQL());
        BrowseView::BrowseDataset(Item(QStringLiteral("CropRotationsBrowse1"))->text(), q, {0, 4, 5});
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TPdkYearForm.CropRotationsBrowse1Click()"));
    }
}

void TPdkYearCommands::QuarantineBrowseClick()
{
    // The title is the caption of the menu item, so renaming the item renames the browse.
    dbBrowse::BrowseChemicalWithholding(
        Item(QStringLiteral("PaddocksunderQuarantineforChemicalApplications1"))->text(),
        QStringLiteral("TPdkYearForm.PaddocksunderQuarantineforChemicalApplications1Click()"));
}
