/*
 * Shows the machinery, manual task, staff, project, other cost and payment type lists in one
 * tabbed dialog, with a list at the left and the chosen record's fields at the right.
 * ShowWorkLists collects rights and settings, Visibility turns them into what the window offers,
 * and the form builds every page but fills only the asked-for family. Choosing an item moves the
 * page's live query to its row and copies the row into the controls; an edited control writes back
 * to the query, which is posted later. FLoading, shared by the pages, silences the selection and
 * edit handlers during filling. After FillPage a selection call must follow, or the panel keeps
 * showing the earlier record.
 */
#include "vek/machinery/forms/ListsSetup2.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/MultiOutline.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/widgets/BrowseView.h"
#include "vek/clients/ClientDataServices.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/NameLookups.h"
#include "vek/db/RecordDeletion.h"
#include "vek/db/Terminology.h"
#include "vek/db/URI.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/machinery/forms/MachineryScreens.h"
#include "vek/machinery/Project.h"
#include "vek/machinery/WorkListRecords.h"
#include "vek/machinery/forms/ProjectForms.h"
#include "vek/machinery/forms/WorkListForms.h"
#include "vek/records/FPYStatsCosts.h"
#include "vek/records/PABR.h"
#include "vek/records/PadGlobals.h"
#include "vek/db/Settings.h"
#include "vek/base/Errors.h"
#include "vek/base/widgets/Inputs.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/base/VekMessage.h"
#include "vek/db/widgets/JobNotesEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <exception>
#include <functional>
#include <vector>

namespace ListsSetup2 {

namespace {

// The settings table keeps 50 characters of a domain; the longer key is read and written as it is kept.
QString SettingKey(const char *Key)
{
    // Keys of up to 50 characters pass unchanged. A key of 60 loses its last 10, so two keys that
    // agree in their first 50 characters would share one setting.
    return QString::fromLatin1(Key).left(50);
}

// Heads the message boxes of pages whose caption is empty, and the Lite Edition note; the fixed
// word steps in when the application has no name set.
QString AppTitle()
{
    return QCoreApplication::applicationName().isEmpty() ? QStringLiteral("VEK") : QCoreApplication::applicationName();
}

// Money columns are read a second time under ClientPrice aliases beside WorkList.*. The closing
// space matters: PageSQL appends its WHERE directly to this text.
const QString WorkSelect = QStringLiteral(
    "SELECT WorkList.*, WorkList.WorkCost AS WorkCost_ClientPrice, WorkList.Labour AS Labour_ClientPrice, "
    "WorkList.Fuel AS Fuel_ClientPrice, WorkList.Contract AS Contract_ClientPrice FROM WorkList ");

// The fixed words and column names of one page. Code shared between pages reads its names from
// here instead of branching on the page number.
struct TPageInfo {
    const char *Tab;
    const char *Kind;    // the kind word of the page's notes
    const char *Caption; // the page's name in the "Please select" note
    // The column that fills the list and the record title. Outside the two work pages it is also
    // how a chosen item is matched to its row, so it must exist in the page's SELECT.
    const char *NameField;
    // Used where payment types are added and deleted; the other pages name their key column in
    // their own methods.
    const char *KeyField;
    const char *BrowseTitle;
};

// Indexed directly by page number, so the rows must stay in the order of the pg constants. The two
// payment pages leave Caption empty, which makes PageCaption fall back to the application title.
const TPageInfo Pages[PageCount] = {
    {"Machinery / Operations", "Machine", "Machinery", "Method", "MethodID", "Machinery List"},
    {"Manual Tasks", "Manual Task", "Manual Tasks", "Method", "MethodID", "Manual Tasks List"},
    {"Staff / Contractors", "Staff/Contractor", "Staff/Contractors", "LabrName", "LabrID", "Staff/Contractors List"},
    {"Projects", "Project", "Projects", "ProjectName", "ProjectID", "Projects List"},
    {"Other Cost and Income Items", "Other Cost and Income Item", "Other Cost and Income Items", "OtherCostName",
     "OtherCostID", "Other Cost and Income Items List"},
    {"Payment Types", "Payment Type", "", "PaymentType", "PaymentTypeID", "Payment Types List"},
    {"Base Payments", "Payment Type", "", "BasePaymentType", "BasePaymentTypeID", "Base Payments List"},
};

// Gives the SELECT that FillPage opens for a page. Any number without a case of its own gets the
// base payments statement. Projects and other cost items ask for no order, so their rows come as
// the database returns them.
QString PageSQL(int Page)
{
    switch (Page) {
    case pgMachinery:
        // A null Manual counts as a machine. In SQL neither = False nor = TRUE holds for null, so
        // without the IS NULL test such a row would appear in neither list.
        return WorkSelect +
               QStringLiteral("WHERE ((WorkList.Manual = False) OR (WorkList.Manual IS NULL)) ORDER BY Method");
    case pgManualTasks:
        return WorkSelect + QStringLiteral("WHERE (WorkList.Manual = TRUE) ORDER BY Method");
    case pgStaff:
        return QStringLiteral("SELECT * FROM LabrList ORDER BY LabrName");
    case pgProjects:
        return QStringLiteral("SELECT * FROM Projects");
    case pgOtherCosts:
        return QStringLiteral("SELECT * FROM OtherCostItems");
    case pgPaymentTypes:
        return QStringLiteral("SELECT * FROM PaymentTypes ORDER BY PaymentType");
    default:
        return QStringLiteral("SELECT * FROM CropBasePaymentTypes ORDER BY BasePaymentType");
    }
}

// True for the two pages that read WorkList. They find rows by MethodID, requery on every FillPage
// and mark the other lists as changed; the remaining pages find rows by name and keep their query
// open.
bool WorkPage(int Page)
{
    return Page == pgMachinery || Page == pgManualTasks;
}

// Decides which widget bind creates and which cast ShowRecord uses on it. The casts are unchecked,
// so a new kind needs a case in both places unless a line edit suits it. ckDateText is a read-only
// label and also serves plain text such as the project code.
enum TControlKind { ckText, ckMoney, ckFloat, ckInteger, ckBool, ckDateText, ckSprayerType, ckRateCaption };

} // namespace

// ---- Rules

namespace {

// Holds the one handler for the whole program. Being a local static it is built on first use, so
// SetBackDater works even when called while other statics are still being set up.
TBackDater &BackDater()
{
    static TBackDater backDater;
    return backDater;
}

// The work lists' "&Backdate Costs..." opens the dialog for the page's kind.
void ShowBackDater(int Kind)
{
    try {
        // With no handler set the command does nothing. The try around it keeps an exception from
        // leaving a Qt slot, which Qt does not support.
        if (BackDater())
            BackDater()(Kind);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TLists2Form.BackdateCosts()"));
    }
}

} // namespace

// Call this before the window opens: CurrentInputs notes whether a handler exists, and a form
// built earlier keeps its backdate commands hidden. An empty handler hides them in the next form.
void SetBackDater(TBackDater Handler)
{
    BackDater() = std::move(Handler);
}

// Takes one snapshot of rights, feature flags and company settings. The form works from this copy,
// so a change made while the window is open shows up the next time it is opened.
TWorkListsInputs CurrentInputs()
{
    TWorkListsInputs in;
    in.BackDaterAvailable = bool(BackDater());
    in.IsAdmin = UserCaps::UserIsAdmin();
    TVekPermission *p = UserCaps::Permissions();
    // There may be no permissions object; then the right to write configuration counts as absent
    // and only an administrator can edit.
    in.ConfigAdminWrite = p && p->GlobalRoles->ConfigAdmin->Write();
    in.Reporter = UserCaps::HasSwitch(QStringLiteral("reporter"));
    const ProgramOptions::TProgramFlags &f = ProgramOptions::Flags();
    const ProgramOptions::TOptionInputs &o = ProgramOptions::LastInputs();
    in.MachineryFeature = f.Machinery;
    in.ManualFeature = f.Manual;
    in.StaffFeature = f.Staff;
    // Either source is enough: the company setting or the program flag turns projects on.
    in.ProjectsFeature = CompanySettings::UseProjects() || f.UseProjects;
    in.CapitalProjects = f.UseCapitalProjects;
    in.MachMaintenance = f.MachMaintenaceAndScheduling;
    in.Pemberlo = CompanySettings::IsPemberlo();
    in.Wendmoor = CompanySettings::IsWendmoor();
    in.Sedrowick = o.CropDiary();
    in.Horticulture = o.UseHorticulture;
    in.NewZealand = o.IsCountry(1);
    return in;
}

// Works from its arguments alone, without touching global state, so the same inputs give the same
// window. For an administrator with Sedrowick set, CanEdit is true while the move and maintain
// commands and the costs calculator stay hidden.
TWorkListsVisibility Visibility(const TWorkListsInputs &In, int Page, unsigned char Options)
{
    TWorkListsVisibility v;
    v.CanEdit = In.IsAdmin || In.ConfigAdminWrite;
    // A reporter deletes nothing, other cost items included: their deletion takes every record using them.
    v.DeleteMachine = v.DeleteManualTask = v.DeleteStaff = v.DeleteProject = v.DeletePaymentType = v.DeleteOtherCost =
        !In.Reporter;
    // Moving rows and maintaining operations or categories need the right to edit and an edition
    // other than Sedrowick. Machinery types follow a stricter rule on the next line:
    // administrators only, and only with the maintenance feature.
    v.MoveToManual = v.MoveToMachinery = v.MaintainOperations = v.MaintainCategories = v.CanEdit && !In.Sedrowick;
    v.MaintainTypes = In.IsAdmin && In.MachMaintenance;
    v.HideBoxesShown = v.CanEdit;
    v.CapexPanel = In.CapitalProjects;
    v.ChargeOutPanel = In.Pemberlo;
    v.TareWeightPanel = In.Wendmoor;
    v.MaintenancePanel = In.MachMaintenance;
    v.SprayerIDRow = !In.MachMaintenance;
    v.CostsCalculator = !In.Sedrowick;
    // Both halves are needed: the caller must ask for backdating with the option bit, and a
    // handler must have been registered.
    v.Backdate = (Options & woBackdate) && In.BackDaterAvailable;
    v.QAEnabled = (Options & woQARecords) != 0;
    v.QACaption = In.Horticulture ? QStringLiteral("Spray Unit Calibration Records...")
                                  : QStringLiteral("Machinery QA Records...");
    v.CertifiedCaption = In.StaffFeature && In.NewZealand ? QStringLiteral("Grow Safe Accredited")
                                                          : QStringLiteral("Certified to &Use Chemicals");
    v.Caption = QStringLiteral("Machinery and Manual Tasks");
    // This comparison, like others on pgStaff, pgProjects and pgOtherCosts, relies on the page
    // numbers running in the order of the Pages table.
    v.HelpShown = Page <= pgStaff;
    // Only the tabs of the opened family are switched on. The three work pages share one case, but
    // the staff tab is not switched on there; the constructor selects that page by itself. A
    // projects window without the projects feature keeps the general caption and gets no tab.
    switch (Page) {
    case pgMachinery:
    case pgManualTasks:
    case pgStaff:
        v.Tabs[pgMachinery] = In.MachineryFeature;
        v.Tabs[pgManualTasks] = In.ManualFeature;
        break;
    case pgProjects:
        v.Tabs[pgProjects] = In.ProjectsFeature;
        if (In.ProjectsFeature)
            v.Caption = QStringLiteral("Projects List");
        break;
    case pgOtherCosts:
        v.Tabs[pgOtherCosts] = true;
        v.Caption = QStringLiteral("Other Cost and Income Items List");
        break;
    case pgPaymentTypes:
        v.Tabs[pgPaymentTypes] = true;
        v.Caption = QStringLiteral("Payment Types List");
        break;
    case pgBasePayments:
        v.Tabs[pgBasePayments] = true;
        v.Caption = QStringLiteral("Base Payments List");
        break;
    default:
        break;
    }
    return v;
}

// An operation is a sprayer when its own number or its internal number is 8, so a user-made
// operation 20 with internal number 8 counts too. Type 4, the spot sprayer of the combo box, keeps
// its details but has no calibration: operation 8 with type 4 gives DetailsEnabled true and
// CalibrationEnabled false.
TSprayerState SprayerState(int MachOpID, int InternalMachOpID, int SprayerTypeID, bool Horticulture)
{
    TSprayerState s;
    s.IsSprayer = MachOpID == 8 || InternalMachOpID == 8;
    s.DetailsEnabled = s.IsSprayer;
    s.CalibrationEnabled = s.IsSprayer && SprayerTypeID != 4;
    s.SprayerTypeShown = Horticulture;
    return s;
}

// ---- The form

struct TLists2Form::TPageParts {
    // Ties one control to one field of the page's query. ShowRecord walks these to fill the panel,
    // and FieldControl searches them to find the control for a field.
    struct TBinding {
        QString Field;
        QWidget *Control;
        TControlKind Kind;
        QString LetterField; // for a rate caption: the letter it shows
    };
    // The widgets below are plain pointers because their Qt parents delete them. The query has no
    // such parent, so the page owns it through the unique_ptr.
    QWidget *Page = nullptr;
    TMultiOutline *Outline = nullptr;
    std::unique_ptr<TovQuery> Query;
    QGroupBox *Panel = nullptr;
    QLabel *Title = nullptr;
    // Stays null on pages without multiplied costs, that is, all but machinery and manual tasks.
    QLabel *CostNote = nullptr;
    QFormLayout *Form = nullptr;
    // Notes and Browse stay null on the pages that do not offer them, so test them before use.
    QPushButton *Add = nullptr, *Tools = nullptr, *Notes = nullptr, *Browse = nullptr, *Post = nullptr,
                *Cancel = nullptr;
    QMenu *Menu = nullptr;
    // Keyed by the caption given at creation. A later change of an action's text does not change
    // its key.
    QMap<QString, QAction *> Commands;
    std::vector<TBinding> Bindings;
};

// The order of the steps counts. Inputs and visibility are ready before the pages are built,
// because the record panels depend on them. The hide boxes get their state before filling, because
// FillPage reads them. Tab changes are connected last, so that setting up the tabs does not
// trigger a selection.
TLists2Form::TLists2Form(int Page, unsigned char Options, const TWorkListsInputs &Inputs, QWidget *Parent)
    : QDialog(Parent), FPage(Page), FOptions(Options), FInputs(Inputs), FShown(Visibility(Inputs, Page, Options))
{
    setObjectName(QStringLiteral("Lists2Form"));
    setWindowTitle(QStringLiteral("Machinery and Manual Tasks"));
    resize(760, 560);
    auto *main = new QVBoxLayout(this);
    FPages = new QTabWidget(this);
    FPages->setObjectName(QStringLiteral("PageControl"));
    main->addWidget(FPages, 1);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    FClose = new QPushButton(QStringLiteral("&Close"), this);
    FClose->setObjectName(QStringLiteral("btClose"));
    FHelp = new QPushButton(QStringLiteral("&Help"), this);
    FHelp->setObjectName(QStringLiteral("btHelp"));
    bar->addWidget(FClose);
    bar->addWidget(FHelp);
    main->addLayout(bar);
    connect(FClose, &QPushButton::clicked, this, [this] { CloseWithOK(); });
    connect(FHelp, &QPushButton::clicked, this, [] { Global::ShowHelpContext(15400); });

    // Every page is built, even those that stay hidden: the rights loop below, the double-click
    // filter and the destructor go over all of them, and accessors such as Outline expect the
    // page's parts to exist.
    for (int p = 0; p < PageCount; ++p)
        BuildPage(p, QLatin1String(Pages[p].Tab));

    // Kept for the life of the form and reopened with a new parameter for each manual task shown.
    FMachOps = std::make_unique<TovQuery>();
    FMachOps->SetDatabaseName(dbUtil::CurrentDataAlias);
    FMachOps->SetSQL(QStringLiteral("SELECT Description FROM MachOps WHERE MachOpID = :MachOpId"));
    FMachineryQA = std::make_unique<TovQuery>();
    FMachineryQA->SetDatabaseName(dbUtil::CurrentDataAlias);
    // MAX without GROUP BY returns one row even when no record matches; its value is then null,
    // and the last calibration label stays blank.
    FMachineryQA->SetSQL(QStringLiteral(
        "SELECT MAX(TheDate) AS [MaxDate] FROM MachineryQARecs WHERE (MethodID = :MethodID) AND (Action = 1)"));

    // Rights and modes.
    for (const auto &[page, caption, shown] :
         {std::tuple{pgMachinery, "&Delete Machine", FShown.DeleteMachine},
          std::tuple{pgManualTasks, "&Delete Manual Task", FShown.DeleteManualTask},
          std::tuple{pgStaff, "&Delete Staff/Contractor", FShown.DeleteStaff},
          std::tuple{pgProjects, "&Delete Project", FShown.DeleteProject},
          std::tuple{pgOtherCosts, "&Delete Cost/Income Item", FShown.DeleteOtherCost},
          std::tuple{pgPaymentTypes, "&Delete Payment Type", FShown.DeletePaymentType},
          std::tuple{pgBasePayments, "&Delete Payment Type", FShown.DeletePaymentType},
          std::tuple{pgMachinery, "Move Item to Manual Tasks List", FShown.MoveToManual},
          std::tuple{pgManualTasks, "Move Item to Machinery Operations List", FShown.MoveToMachinery},
          std::tuple{pgMachinery, "Maintain Machinery Operations...", FShown.MaintainOperations},
          std::tuple{pgManualTasks, "Maintain Manual Task Categories...", FShown.MaintainCategories},
          std::tuple{pgMachinery, "Maintain Machinery Types...", FShown.MaintainTypes},
          std::tuple{pgMachinery, "Machinery Costs Calculator...", FShown.CostsCalculator},
          std::tuple{pgMachinery, "&Backdate Costs...", FShown.Backdate},
          std::tuple{pgManualTasks, "&Backdate Costs...", FShown.Backdate},
          std::tuple{pgStaff, "&Backdate Costs...", FShown.Backdate}})
        if (QAction *a = Command(page, QLatin1String(caption)))
            a->setVisible(shown);
    // Renames the command on screen while its key in Commands remains "Machinery QA Records...".
    // Lookups by that first caption therefore keep working under either name.
    if (QAction *qa = Command(pgMachinery, QStringLiteral("Machinery QA Records..."))) {
        qa->setText(FShown.QACaption);
        qa->setEnabled(FShown.QAEnabled);
    }

    // A user who cannot see the boxes has no way to change them, so the saved setting is ignored
    // and non-current rows are hidden. setChecked does not raise clicked, so nothing is loaded
    // here.
    FHideMachines->setChecked(
        FShown.HideBoxesShown ? ConfigFiler::GetConfigBoolean(2, SettingKey(HideMachinesSetting), true) : true);
    FHideTasks->setChecked(
        FShown.HideBoxesShown ? ConfigFiler::GetConfigBoolean(2, SettingKey(HideManualTasksSetting), true) : true);
    FHideMachines->setVisible(FShown.HideBoxesShown);
    FHideTasks->setVisible(FShown.HideBoxesShown);

    // Fill the page family and show its tabs.
    if (Page <= pgStaff) {
        // The three work pages are filled together, since tabs can be switched and rows moved
        // between two of them. Pages outside the opened family keep an inactive query, which is
        // why the handlers test Active first.
        for (int p : {pgMachinery, pgManualTasks, pgStaff})
            FillPage(p);
    } else if (Page == pgProjects || Page == pgOtherCosts || Page == pgPaymentTypes || Page == pgBasePayments) {
        FillPage(Page);
    }
    for (int p = 0; p < PageCount; ++p)
        FPages->setTabVisible(p, FShown.Tabs[size_t(p)]);
    FPages->setCurrentIndex(Page);
    setWindowTitle(FShown.Caption);
    FHelp->setVisible(FShown.HelpShown);
    if (Page == pgStaff) {
        // The staff page is seen only when asked for; its tab stays hidden, so the bar goes too.
        FPages->tabBar()->setVisible(false);
        FPages->setCurrentIndex(pgStaff);
    }
    if (Page == pgProjects && !FInputs.ProjectsFeature)
        FPages->tabBar()->setVisible(false);
    if (Page != pgProjects || FInputs.ProjectsFeature) {
        TMultiOutline *outline = Outline(Page);
        // Outline items count from 1, so zero or less means that nothing is selected.
        if (outline->ItemCount() > 0 && outline->SelectedItem() <= 0)
            outline->SetSelectedItem(1);
    }
    // FLoading must be false before the call to PageChanged below, which would otherwise return at
    // once and leave the panel without its first record.
    FLoading = false;
    connect(FPages, &QTabWidget::currentChanged, this, [this] { PageChanged(); });
    PageChanged();
}

// The objects behind the items are released before Clear, because afterwards the items that point
// to them are gone. The parts themselves go later, with the form's members.
TLists2Form::~TLists2Form()
{
    for (int p = 0; p < PageCount; ++p)
        if (FParts[size_t(p)] && FParts[size_t(p)]->Outline) {
            Global::ClearObjects(FParts[size_t(p)]->Outline);
            FParts[size_t(p)]->Outline->Clear();
        }
}

// Neither the range nor the pointer is checked: Page must lie from 0 to PageCount - 1 and have
// been through BuildPage. The same holds for the accessors that follow.
TMultiOutline *TLists2Form::Outline(int Page) const
{
    return FParts[size_t(Page)]->Outline;
}

// The page keeps ownership, so a caller may close or reopen the query but must not delete it.
TovQuery *TLists2Form::Query(int Page) const
{
    return FParts[size_t(Page)]->Query.get();
}

QMenu *TLists2Form::ToolsMenu(int Page) const
{
    return FParts[size_t(Page)]->Menu;
}

// Looks for the caption given at creation first, then for the text now shown. After the rename for
// horticulture, both "Machinery QA Records..." and "Spray Unit Calibration Records..." lead to the
// same action. Null means that the page has no such command.
QAction *TLists2Form::Command(int Page, const QString &Caption) const
{
    const TPageParts &p = *FParts[size_t(Page)];
    if (QAction *a = p.Commands.value(Caption))
        return a;
    for (QAction *a : p.Commands)
        if (a->text() == Caption)
            return a;
    return nullptr;
}

QPushButton *TLists2Form::AddButton(int Page) const
{
    return FParts[size_t(Page)]->Add;
}

QGroupBox *TLists2Form::RecordPanel(int Page) const
{
    return FParts[size_t(Page)]->Panel;
}

QLabel *TLists2Form::RecordTitle(int Page) const
{
    return FParts[size_t(Page)]->Title;
}

// Letter case is ignored. Rate captions are passed over because they are labels that only display
// a letter field, not a place to edit it. Returns null when the page has no control for the field,
// which happens for panels that were not built.
QWidget *TLists2Form::FieldControl(int Page, const QString &FieldName) const
{
    for (const auto &b : FParts[size_t(Page)]->Bindings)
        if (b.Kind != ckRateCaption && b.Field.compare(FieldName, Qt::CaseInsensitive) == 0)
            return b.Control;
    return nullptr;
}

int TLists2Form::CurrentPageIndex() const
{
    return FPages->currentIndex();
}

QString TLists2Form::PageCaption(int Page) const
{
    const QString caption = QLatin1String(Pages[Page].Caption);
    return caption.isEmpty() ? AppTitle() : caption;
}

// Adds the menu item and registers it under Caption for Command. The try block catches here what a
// handler throws, so that it reaches the error trap instead of Qt's event loop. Handlers take no
// arguments; commands that need a page number are connected by hand in BuildPage.
void TLists2Form::AddCommand(int Page, const QString &Caption, void (TLists2Form::*Handler)(), const QString &Name)
{
    TPageParts &parts = *FParts[size_t(Page)];
    QAction *a = parts.Menu->addAction(Caption);
    a->setObjectName(Name);
    connect(a, &QAction::triggered, this, [this, Handler] {
        try {
            (this->*Handler)();
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TLists2Form"));
        }
    });
    parts.Commands.insert(Caption, a);
}

// Creates a page's widgets, query and connections. The parts are stored in FParts halfway through,
// because AddCommand, BuildRecordControls and the accessors all find them there.
void TLists2Form::BuildPage(int Page, const QString &Caption)
{
    auto parts = std::make_unique<TPageParts>();
    parts->Page = new QWidget;
    parts->Page->setObjectName(QStringLiteral("ts%1").arg(Page));
    FPages->addTab(parts->Page, Caption);
    auto *layout = new QHBoxLayout(parts->Page);
    auto *left = new QVBoxLayout;
    parts->Outline = new TMultiOutline(parts->Page);
    parts->Outline->MultiSelect = false;
    parts->Outline->setMinimumWidth(230);
    left->addWidget(parts->Outline, 1);
    if (Page == pgMachinery || Page == pgManualTasks) {
        auto *box = new QCheckBox(Page == pgMachinery ? QStringLiteral("Hide Non Current Machines")
                                                      : QStringLiteral("Hide Non Current Manual Tasks"),
                                  parts->Page);
        box->setObjectName(Page == pgMachinery ? QStringLiteral("cbHideNonCurrent")
                                               : QStringLiteral("cbHideNonCurrentManualTasks"));
        left->addWidget(box);
        (Page == pgMachinery ? FHideMachines : FHideTasks) = box;
        // clicked comes from the user and not from setChecked, so restoring the saved state in the
        // constructor does not reload the list. After the reload SelectItem brings panel and query
        // back into step with the list.
        connect(box, &QCheckBox::clicked, this, [this, Page] {
            if (!FLoading) {
                dbUtil::SafeCloseDataset(Query(Page));
                FillPage(Page);
                SelectItem(Page);
            }
        });
    }
    auto *buttons = new QHBoxLayout;
    auto button = [&](const QString &Text, const QString &Name) {
        auto *b = new QPushButton(Text, parts->Page);
        b->setObjectName(Name);
        buttons->addWidget(b);
        return b;
    };
    // Each page's Add by a name of its own (btAdd0 ... btAdd6), as scripted runs name it.
    parts->Add = button(QStringLiteral("&Add..."), QStringLiteral("btAdd%1").arg(Page));
    parts->Tools = button(QStringLiteral("&Tools"), QStringLiteral("btTools"));
    // Four pages have notes and five can be browsed; elsewhere the pointer stays null, and the
    // connections further down are skipped.
    if (Page <= pgProjects)
        parts->Notes = button(QStringLiteral("&Notes"), QStringLiteral("btNotes"));
    if (Page <= pgOtherCosts)
        parts->Browse = button(QStringLiteral("&Browse"), QStringLiteral("btBrowse"));
    left->addLayout(buttons);
    layout->addLayout(left);

    auto *right = new QVBoxLayout;
    parts->Panel = new QGroupBox(parts->Page);
    parts->Panel->setObjectName(QStringLiteral("paRecord"));
    auto *panelLayout = new QVBoxLayout(parts->Panel);
    parts->Title = new QLabel(parts->Panel);
    parts->Title->setObjectName(QStringLiteral("laTitle"));
    QFont bold = parts->Title->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    parts->Title->setFont(bold);
    panelLayout->addWidget(parts->Title);
    parts->Form = new QFormLayout;
    panelLayout->addLayout(parts->Form);
    panelLayout->addStretch();
    right->addWidget(parts->Panel, 1);
    auto *nav = new QHBoxLayout;
    parts->Post = new QPushButton(QStringLiteral("Post"), parts->Page);
    parts->Post->setObjectName(QStringLiteral("btPost"));
    parts->Cancel = new QPushButton(QStringLiteral("Cancel Edit"), parts->Page);
    parts->Cancel->setObjectName(QStringLiteral("btCancelEdit"));
    nav->addStretch();
    nav->addWidget(parts->Post);
    nav->addWidget(parts->Cancel);
    right->addLayout(nav);
    layout->addLayout(right, 1);

    parts->Menu = new QMenu(parts->Page);
    parts->Query = std::make_unique<TovQuery>();
    parts->Query->SetDatabaseName(dbUtil::CurrentDataAlias);
    parts->Query->SetName(QLatin1String(Pages[Page].Tab));
    // Asks for an updatable result, since the panel edits and posts rows through this same query.
    parts->Query->SetRequestLive(true);
    TovQuery *query = parts->Query.get();
    // New rows and posts: a key when missing, and the date of the last change.
    parts->Query->BeforePost = [query](TDataSet *) {
        // Zero and negative numbers count as missing keys, like null. Pages whose table has no
        // MethodID pass this by, so their Add methods must set the key themselves.
        if (TField *id = query->FindField(QStringLiteral("MethodID")); id && (id->IsNull() || id->AsInteger() <= 0))
            id->SetAsInteger(Formulae::GetNextPrimaryID());
        dbUtil::SetFieldIfExists(query, QStringLiteral("TheDate"), SysUtils::Date());
        // Only an empty ClientID is filled in; a row that already belongs to a client keeps it.
        if (TField *client = query->FindField(QStringLiteral("ClientID")); client && client->IsNull())
            client->SetAsInteger(MultiClient::CurrentClientID);
    };
    // The local pointer is empty after this move, so the rest of the method works through the
    // reference taken on the next line.
    FParts[size_t(Page)] = std::move(parts);
    TPageParts &p = *FParts[size_t(Page)];

    switch (Page) {
    case pgMachinery:
        AddCommand(Page, QStringLiteral("&Delete Machine"), &TLists2Form::DeleteMachine,
                   QStringLiteral("mniDeleteMachine"));
        AddCommand(Page, QStringLiteral("&Edit Machine..."), &TLists2Form::EditMachine,
                   QStringLiteral("mniEditMachine"));
        AddCommand(Page, QStringLiteral("&Backdate Costs..."), &TLists2Form::MachineryQARecords,
                   QStringLiteral("mniBackdateMachinery"));
        AddCommand(Page, QStringLiteral("Move Item to Manual Tasks List"), &TLists2Form::MoveMachineToManualTasks,
                   QStringLiteral("mniMoveToManual"));
        AddCommand(Page, QStringLiteral("Machinery Costs Calculator..."), &TLists2Form::EditMachine,
                   QStringLiteral("mniCostsCalculator"));
        AddCommand(Page, QStringLiteral("Maintain Machinery Operations..."), &TLists2Form::EditMachine,
                   QStringLiteral("mniMachineryOperations"));
        AddCommand(Page, QStringLiteral("Maintain Machinery Types..."), &TLists2Form::EditMachine,
                   QStringLiteral("mniMachineryTypes"));
        AddCommand(Page, QStringLiteral("Machinery QA Records..."), &TLists2Form::MachineryQARecords,
                   QStringLiteral("mniMachineryQA"));
        // The commands that open other screens have handlers of their own.
        for (QAction *a : {p.Commands.value(QStringLiteral("&Backdate Costs...")),
                           p.Commands.value(QStringLiteral("Machinery Costs Calculator...")),
                           p.Commands.value(QStringLiteral("Maintain Machinery Operations...")),
                           p.Commands.value(QStringLiteral("Maintain Machinery Types..."))})
            disconnect(a, &QAction::triggered, this, nullptr);
        // These connections must come after the disconnect above, which removes every triggered
        // connection from the action to this form, the new ones included if they were made
        // earlier.
        connect(p.Commands.value(QStringLiteral("Machinery Costs Calculator...")), &QAction::triggered, this, [this] {
            TovQuery *q = Query(pgMachinery);
            if (q->Active() && q->RecordCount() > 0) {
                // The key is noted first because FillPage reopens the query and loses its place;
                // SelectByID then returns to the same machine with any costs the calculator has
                // changed.
                const int id = q->FieldByName(QStringLiteral("MethodID"))->AsInteger();
                MachineryScreens::ShowMachineryCostsCalculator(id);
                dbUtil::SafeCloseDataset(q);
                FillPage(pgMachinery);
                SelectByID(pgMachinery, id);
            }
        });
        connect(p.Commands.value(QStringLiteral("Maintain Machinery Operations...")), &QAction::triggered, this,
                [this] {
                    MachineryScreens::ShowMachineryOperations();
                    ReloadOperations();
                });
        connect(p.Commands.value(QStringLiteral("Maintain Machinery Types...")), &QAction::triggered, this, [this] {
            MachineryScreens::ShowMachineryTypes();
            ReloadOperations();
        });
        connect(p.Add, &QPushButton::clicked, this, [this] { AddMachine(); });
        connect(p.Commands.value(QStringLiteral("&Backdate Costs...")), &QAction::triggered, this,
                [] { ShowBackDater(5); });
        break;
    case pgManualTasks:
        AddCommand(Page, QStringLiteral("&Delete Manual Task"), &TLists2Form::DeleteManualTask,
                   QStringLiteral("mniDeleteManualTask"));
        AddCommand(Page, QStringLiteral("&Edit Manual Task..."), &TLists2Form::EditManualTask,
                   QStringLiteral("mniEditManualTask"));
        AddCommand(Page, QStringLiteral("&Backdate Costs..."), &TLists2Form::EditManualTask,
                   QStringLiteral("mniBackdateManualTasks"));
        AddCommand(Page, QStringLiteral("Move Item to Machinery Operations List"),
                   &TLists2Form::MoveManualTaskToMachinery, QStringLiteral("mniMoveToMachinery"));
        AddCommand(Page, QStringLiteral("Maintain Manual Task Categories..."), &TLists2Form::EditManualTask,
                   QStringLiteral("mniManualTaskCategories"));
        for (QAction *a : {p.Commands.value(QStringLiteral("&Backdate Costs...")),
                           p.Commands.value(QStringLiteral("Maintain Manual Task Categories..."))})
            disconnect(a, &QAction::triggered, this, nullptr);
        connect(p.Commands.value(QStringLiteral("Maintain Manual Task Categories...")), &QAction::triggered, this,
                [this] {
                    MachineryScreens::ShowManualTaskCategories();
                    ReloadOperations();
                });
        connect(p.Add, &QPushButton::clicked, this, [this] { AddManualTask(); });
        connect(p.Commands.value(QStringLiteral("&Backdate Costs...")), &QAction::triggered, this,
                [] { ShowBackDater(7); });
        break;
    case pgStaff:
        AddCommand(Page, QStringLiteral("&Delete Staff/Contractor"), &TLists2Form::DeleteStaff,
                   QStringLiteral("mniDeleteStaff"));
        AddCommand(Page, QStringLiteral("&Edit Staff/Contractor..."), &TLists2Form::EditStaff,
                   QStringLiteral("mniEditStaff"));
        AddCommand(Page, QStringLiteral("&Backdate Costs..."), &TLists2Form::EditStaff,
                   QStringLiteral("mniBackdateStaff"));
        disconnect(p.Commands.value(QStringLiteral("&Backdate Costs...")), &QAction::triggered, this, nullptr);
        connect(p.Add, &QPushButton::clicked, this, [this] { AddStaff(); });
        connect(p.Commands.value(QStringLiteral("&Backdate Costs...")), &QAction::triggered, this,
                [] { ShowBackDater(6); });
        break;
    case pgProjects:
        AddCommand(Page, QStringLiteral("&Delete Project"), &TLists2Form::DeleteProject,
                   QStringLiteral("mniDeleteProject"));
        AddCommand(Page, QStringLiteral("&Edit Project"), &TLists2Form::EditProject, QStringLiteral("mniEditProject"));
        connect(p.Add, &QPushButton::clicked, this, [this] { AddProject(); });
        break;
    case pgOtherCosts:
        AddCommand(Page, QStringLiteral("&Delete Cost/Income Item"), &TLists2Form::DeleteOtherCost,
                   QStringLiteral("mniDeleteOtherCost"));
        AddCommand(Page, QStringLiteral("&Edit Cost/Income Item"), &TLists2Form::EditOtherCost,
                   QStringLiteral("mniEditOtherCost"));
        connect(p.Add, &QPushButton::clicked, this, [this] { AddOtherCost(); });
        break;
    // Both payment pages share these handlers, which need the page number. AddCommand takes
    // handlers without arguments, so the actions are connected through lambdas and entered in
    // Commands by hand, where the double-click filter and the rights loop look for them.
    default: {
        QAction *del = p.Menu->addAction(QStringLiteral("&Delete Payment Type"));
        del->setObjectName(QStringLiteral("mniDeletePaymentType"));
        connect(del, &QAction::triggered, this, [this, Page] { DeletePaymentType(Page); });
        p.Commands.insert(del->text(), del);
        QAction *edit = p.Menu->addAction(QStringLiteral("&Edit Payment Type"));
        edit->setObjectName(QStringLiteral("mniEditPaymentType"));
        connect(edit, &QAction::triggered, this, [this, Page] { EditPaymentType(Page); });
        p.Commands.insert(edit->text(), edit);
        connect(p.Add, &QPushButton::clicked, this, [this, Page] { AddPaymentType(Page); });
        break;
    }
    }
    connect(p.Tools, &QPushButton::clicked, this, [this, Page] {
        TPageParts &parts = *FParts[size_t(Page)];
        parts.Menu->popup(parts.Tools->mapToGlobal(QPoint(0, parts.Tools->height())));
    });
    if (p.Notes)
        connect(p.Notes, &QPushButton::clicked, this, [this, Page] { ShowNotes(Page); });
    if (p.Browse)
        connect(p.Browse, &QPushButton::clicked, this, [this, Page] { Browse(Page); });
    connect(p.Post, &QPushButton::clicked, this, [this, Page] { PostPage(Page); });
    // Drops the changes that are not yet posted, then shows the row again so that the controls
    // return to the stored values. With nothing being edited it merely redisplays the row.
    connect(p.Cancel, &QPushButton::clicked, this, [this, Page] {
        TovQuery *q = Query(Page);
        if (q->State() == dsEdit || q->State() == dsInsert)
            q->Cancel();
        ShowRecord(Page);
    });
    // Both events lead to SelectItem. Should one click raise both, the second run finds and shows
    // the same record again. FillPage takes the two handlers off while it rebuilds the list.
    p.Outline->OnSelect = [this, Page] { SelectItem(Page); };
    p.Outline->OnChange = [this, Page](TOutlineNode *) { SelectItem(Page); };
    // Double-clicks arrive at the list's viewport.
    p.Outline->viewport()->installEventFilter(this);
    BuildRecordControls(Page);
}

// Rows appear in the order of the bind calls. Panels that depend on inputs or visibility are
// decided here once, so a control for a hidden feature may not exist at all and FieldControl then
// returns null.
void TLists2Form::BuildRecordControls(int Page)
{
    TPageParts &p = *FParts[size_t(Page)];
    QWidget *panel = p.Panel;
    // Row captions keep their accelerators: each label is the buddy of its control.
    auto addLabel = [&](const QString &Text) { return Text; };
    // Creates the control for one field, adds its row, names it "ed" plus the field name and
    // records the binding. Page and Field are captured by value in the connections, because they
    // are used long after this call has returned. The control is returned for further adjustment.
    auto bind = [&](const QString &Field, const QString &Label, TControlKind Kind, int MaxLength = 0) -> QWidget * {
        QWidget *w = nullptr;
        switch (Kind) {
        // The caption belongs to the box itself, so the label side of the row stays empty. clicked
        // reacts to the user alone, which keeps ShowRecord's setChecked from counting as an edit.
        case ckBool: {
            auto *box = new QCheckBox(Label, panel);
            connect(box, &QCheckBox::clicked, this, [this, Page, Field] { ControlEdited(Page, Field); });
            w = box;
            p.Form->addRow(QString(), box);
            break;
        }
        case ckDateText: {
            auto *l = new QLabel(panel);
            w = l;
            p.Form->addRow(addLabel(Label), l);
            break;
        }
        case ckSprayerType: {
            auto *combo = new QComboBox(panel);
            // The entry's data is the stored number: 0 for the blank entry, then 1 to 4 for the
            // named types. SprayerState tests for 4, so changing the order of the names would
            // change which type goes without calibration.
            combo->addItem(QString(), 0);
            const char *types[] = {"Canopy Sprayer", "Ground Sprayer", "CDA Sprayer", "Spot Sprayer"};
            for (int i = 0; i < 4; ++i)
                combo->addItem(QLatin1String(types[i]), i + 1);
            connect(combo, &QComboBox::activated, this, [this, Page, Field] { ControlEdited(Page, Field); });
            w = combo;
            p.Form->addRow(addLabel(Label), combo);
            break;
        }
        default: {
            auto *edit = new QLineEdit(panel);
            if (MaxLength > 0)
                edit->setMaxLength(MaxLength);
            // editingFinished also comes when the user just tabs through the box. isModified
            // filters that out, so a visit without typing does not put the query into edit state;
            // setText in ShowRecord resets the flag.
            connect(edit, &QLineEdit::editingFinished, this, [this, Page, Field, edit] {
                if (edit->isModified())
                    ControlEdited(Page, Field);
            });
            w = edit;
            p.Form->addRow(addLabel(Label), edit);
            break;
        }
        }
        w->setObjectName(QStringLiteral("ed") + Field);
        p.Bindings.push_back({Field, w, Kind, QString()});
        return w;
    };
    // Shows in words what a one-letter cost type means, on a row below the amount. Its binding
    // carries the letter's field, so the caption changes with the record.
    auto rateCaption = [&](const QString &LetterField) {
        auto *l = new QLabel(panel);
        l->setObjectName(QStringLiteral("laUnit") + LetterField);
        p.Form->addRow(QString(), l);
        p.Bindings.push_back({LetterField, l, ckRateCaption, LetterField});
    };
    const QString perHour = QStringLiteral("&Default ") + Global::GetAreaUnitShortName() + QStringLiteral("/Hour");
    const QString zero = SysUtils::FloatToStrF(0, ffCurrency, 15, 2);
    // Index 1 puts the note directly below the title and above the form rows. The cast holds
    // because BuildPage gave the panel a QVBoxLayout. The minimum height keeps room for three
    // lines of wrapped text.
    auto costNote = [&](const QString &What) {
        p.CostNote =
            new QLabel(QStringLiteral("Avoid duplicating costs! The system will multiply ALL costs by the area "
                                      "or time to calculate %1. Leave any unwanted fields as %2.")
                           .arg(What, zero),
                       panel);
        p.CostNote->setWordWrap(true);
        p.CostNote->setObjectName(QStringLiteral("laCostNote"));
        p.CostNote->setMinimumHeight(p.CostNote->fontMetrics().lineSpacing() * 3);
        static_cast<QVBoxLayout *>(p.Panel->layout())->insertWidget(1, p.CostNote);
    };
    // The rows machines and manual tasks share after their costs.
    auto workRows = [&] {
        bind(QStringLiteral("DefaultHaHr"), perHour, ckFloat);
        bind(QStringLiteral("CACode"), QStringLiteral("C.A. C&ode"), ckText, 20)->setProperty("CACode", true);
        bind(QStringLiteral("TheDate"), QStringLiteral("Last Updated"), ckDateText);
        bind(QStringLiteral("IsCurrent"), QStringLiteral("&Include in current data entry picklist?"), ckBool);
    };
    switch (Page) {
    case pgMachinery: {
        // Not bound to a field: the row stores only the operation's number, and ShowRecord looks
        // up the text for it.
        FOperation = new QLabel(panel);
        FOperation->setObjectName(QStringLiteral("laOperation"));
        p.Form->addRow(addLabel(QStringLiteral("Operation")), FOperation);
        costNote(QStringLiteral("total operation costs"));
        bind(QStringLiteral("WorkCost"), QStringLiteral("&Machine Cost"), ckMoney);
        rateCaption(QStringLiteral("WorkCostType"));
        bind(QStringLiteral("Labour"), QStringLiteral("&Labour Cost"), ckMoney);
        rateCaption(QStringLiteral("LabourCostType"));
        bind(QStringLiteral("Fuel"), QStringLiteral("&Fuel Cost"), ckMoney);
        rateCaption(QStringLiteral("FuelCostType"));
        bind(QStringLiteral("Contract"), QStringLiteral("Cont&ract"), ckMoney);
        rateCaption(QStringLiteral("ContractCostType"));
        workRows();
        if (FShown.SprayerIDRow)
            bind(QStringLiteral("SprayerID"), QStringLiteral("Sprayer ID"), ckText, 30);
        QWidget *type = bind(QStringLiteral("SprayerTypeID"), QStringLiteral("Sprayer Type"), ckSprayerType);
        // The type control is hidden together with its label, not left out, so its binding still
        // exists and the other methods can treat the field alike in both cases.
        if (!FInputs.Horticulture) {
            type->setVisible(false);
            p.Form->labelForField(type)->setVisible(false);
        }
        bind(QStringLiteral("TankVolume"), QStringLiteral("Tank Volume"), ckInteger);
        FLastCalibration = new QLabel(panel);
        FLastCalibration->setObjectName(QStringLiteral("laLastCalibration"));
        p.Form->addRow(addLabel(QStringLiteral("Last Calibration")), FLastCalibration);
        if (FShown.ChargeOutPanel) {
            bind(QStringLiteral("ChargeOutRate"), QStringLiteral("Charge Out"), ckMoney);
            rateCaption(QStringLiteral("ChargeOutRateType"));
        }
        if (FShown.TareWeightPanel) {
            bind(QStringLiteral("IsDeliveryVehicle"),
                 QStringLiteral("Is this Item a Local Business Unit Harvest Delivery Vehicle?"), ckBool);
            bind(QStringLiteral("DeliveryVehicleTareWeight"), QStringLiteral("Delivery Vehicle Tare Weight"), ckFloat);
        }
        // SprayerIDRow and MaintenancePanel are opposites in Visibility, so SprayerID gets exactly
        // one control: here as the registration number, or above as the sprayer ID.
        if (FShown.MaintenancePanel) {
            // No machinery-type names are kept yet, so the type stays blank.
            auto *type2 = new QLabel(panel);
            type2->setObjectName(QStringLiteral("laMachineType"));
            p.Form->addRow(addLabel(QStringLiteral("Machine Type")), type2);
            bind(QStringLiteral("SprayerID"), QStringLiteral("Registration ID / No."), ckText, 30);
        }
        break;
    }
    case pgManualTasks:
        FCategory = new QLabel(panel);
        FCategory->setObjectName(QStringLiteral("laCategory"));
        p.Form->addRow(addLabel(QStringLiteral("Category")), FCategory);
        costNote(QStringLiteral("total labour costs"));
        bind(QStringLiteral("Labour"), QStringLiteral("&Labour Cost"), ckMoney);
        rateCaption(QStringLiteral("LabourCostType"));
        bind(QStringLiteral("Contract"), QStringLiteral("Cont&ract"), ckMoney);
        rateCaption(QStringLiteral("ContractCostType"));
        workRows();
        break;
    case pgStaff:
        bind(QStringLiteral("HourlyRate"), QStringLiteral("Hourly &Rate"), ckMoney);
        bind(QStringLiteral("Staff"), QStringLiteral("&Staff"), ckBool);
        bind(QStringLiteral("IsCurrent"), QStringLiteral("&Include in current data entry picklist?"), ckBool);
        bind(QStringLiteral("ChemicalUseCertified"), FShown.CertifiedCaption, ckBool);
        bind(QStringLiteral("CertificationExpiryDate"), QStringLiteral("Certification &Expiry Date"), ckDateText);
        bind(QStringLiteral("EmployeeID"), QStringLiteral("Employee ID"), ckText, 50);
        bind(QStringLiteral("TheDate"), QStringLiteral("Last Updated"), ckDateText);
        break;
    case pgProjects:
        bind(QStringLiteral("IsCurrent"), QStringLiteral("&Include in current data entry picklist?"), ckBool);
        // These project fields are shown as text and cannot be changed on the page; the project
        // dialog is where they are edited. Without capital projects the date of the last change
        // takes their place.
        if (FShown.CapexPanel) {
            bind(QStringLiteral("IsCapex"), QStringLiteral("Is Capex Project? "), ckDateText);
            bind(QStringLiteral("Code"), QStringLiteral("Project Code"), ckDateText);
            bind(QStringLiteral("StartDate"), QStringLiteral("Project Start Date"), ckDateText);
            bind(QStringLiteral("EndDate"), QStringLiteral("Project End Date"), ckDateText);
            auto *unit = new QLabel(panel);
            unit->setObjectName(QStringLiteral("laBusinessUnit"));
            p.Form->addRow(addLabel(QStringLiteral("Business Unit")), unit);
        } else {
            bind(QStringLiteral("TheDate"), QStringLiteral("Last Updated"), ckDateText);
        }
        break;
    case pgOtherCosts:
        bind(QStringLiteral("OtherCostType"), QStringLiteral("Is this Item an &Income Type?"), ckBool);
        bind(QStringLiteral("DefaultAmount"), QStringLiteral("&Default Amount"), ckMoney);
        break;
    default:
        bind(QStringLiteral("IsCurrent"), QStringLiteral("&Include in current data entry picklist?"), ckBool);
        bind(QStringLiteral("TheDate"), QStringLiteral("Last Updated"), ckDateText);
        break;
    }
}

// Turns a double click on a list into that page's Edit command. It goes through the menu action,
// so an action that is hidden or disabled blocks the double click as well. The captions must match
// those used in BuildPage exactly, or the lookup finds nothing. The event is still passed on to
// the base class.
bool TLists2Form::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() == QEvent::MouseButtonDblClick) {
        for (int p = 0; p < PageCount; ++p)
            if (Watched == Outline(p)->viewport() && !FLoading) {
                const QString edit = p == pgMachinery     ? QStringLiteral("&Edit Machine...")
                                     : p == pgManualTasks ? QStringLiteral("&Edit Manual Task...")
                                     : p == pgStaff       ? QStringLiteral("&Edit Staff/Contractor...")
                                     : p == pgProjects    ? QStringLiteral("&Edit Project")
                                     : p == pgOtherCosts  ? QStringLiteral("&Edit Cost/Income Item")
                                                          : QStringLiteral("&Edit Payment Type");
                if (QAction *a = Command(p, edit); a && a->isVisible() && a->isEnabled())
                    a->trigger();
            }
    }
    return QDialog::eventFilter(Watched, Event);
}

// Rebuilds a page's list and its enabled state, but leaves the record panel to the caller, who
// follows with SelectItem, SelectByID or SelectByName. Errors are reported and not passed on, so
// the handlers and FLoading are put back in that case too.
void TLists2Form::FillPage(int Page)
{
    TPageParts &p = *FParts[size_t(Page)];
    // The earlier value is restored at the end instead of plain false, because the constructor
    // fills pages while it still needs the handlers silent.
    const bool loading = FLoading;
    FLoading = true;
    // The handlers are taken off so that building the list does not select item after item. They
    // go back on after the try block, whether or not the filling succeeded.
    const auto onSelect = std::move(p.Outline->OnSelect);
    const auto onChange = std::move(p.Outline->OnChange);
    p.Outline->OnSelect = nullptr;
    p.Outline->OnChange = nullptr;
    try {
        TovQuery *q = p.Query.get();
        // Work pages run their SELECT again each time. The other pages keep an open query and only
        // rebuild the outline from it, so a caller whose rows were changed outside the query must
        // close it first, as AddProject does.
        if (WorkPage(Page)) {
            dbUtil::SafeCloseDataset(q);
            p.Title->clear();
            // This must come before Clear, while the items still hold the pointers to be released.
            Global::ClearObjects(p.Outline); // the machine items' objects belong to the list
            p.Outline->Clear();
            q->SetSQL(PageSQL(Page));
            dbUtil::SafeOpenDataset(q);
            const bool hide = (Page == pgMachinery ? FHideMachines : FHideTasks)->isChecked();
            if (Page == pgMachinery)
                dBLists::FillWorkListMethods(p.Outline, hide ? 1 : 0, -1, QString());
            else
                dBLists::FillManualTasks(p.Outline, hide ? 1 : 0, -1, QString());
        } else {
            if (!q->Active()) {
                q->SetSQL(PageSQL(Page));
                dbUtil::SafeOpenDataset(q);
            }
            dBLists::RefreshOutlineFromTable(p.Outline, q, QLatin1String(Pages[Page].NameField));
            q->First();
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TLists2Form.FillPage()"));
    }
    p.Outline->OnSelect = onSelect;
    p.Outline->OnChange = onChange;
    UpdatePageEnabled(Page);
    FLoading = loading;
}

// With an empty list everything that acts on a record is switched off, while Add stays on so that
// a first row can be entered. The QA command needs the caller's option as well; for sprayers
// UpdateSprayerDetails narrows it further once a record is shown.
void TLists2Form::UpdatePageEnabled(int Page)
{
    TPageParts &p = *FParts[size_t(Page)];
    const bool items = p.Outline->ItemCount() > 0;
    for (QWidget *w : {static_cast<QWidget *>(p.Panel), static_cast<QWidget *>(p.Tools), static_cast<QWidget *>(p.Post),
                       static_cast<QWidget *>(p.Cancel)})
        w->setEnabled(items);
    for (QWidget *w : {static_cast<QWidget *>(p.Notes), static_cast<QWidget *>(p.Browse)})
        if (w)
            w->setEnabled(items);
    for (QAction *a : p.Commands)
        a->setEnabled(items &&
                      (a != Command(pgMachinery, QStringLiteral("Machinery QA Records...")) || FShown.QAEnabled));
    p.Add->setEnabled(true);
}

// Brings the query to the row of the selected item and shows it. It does nothing while a list is
// being filled. With no item selected the query stays where it is, and that row is shown.
void TLists2Form::SelectItem(int Page)
{
    if (FLoading)
        return;
    TPageParts &p = *FParts[size_t(Page)];
    TovQuery *q = p.Query.get();
    // The pending edit belongs to the row being left, so it is posted before the cursor moves. On
    // a work page the post may reload the list and call this method again; by then the query is no
    // longer editing, so the nested call does not post twice.
    if (q->State() == dsEdit || q->State() == dsInsert)
        PostPage(Page);
    // Read after the post, because AfterWorkPost may have rebuilt the list and selected another
    // item.
    const int index = p.Outline->SelectedItem();
    if (index > 0 && q->Active()) {
        if (WorkPage(Page)) {
            // The two work lists store different things behind an item: a machine points to a
            // TWorkListItem object, while a manual task carries its ID in the slot itself. Using
            // the wrong reading would treat a number as an address.
            void *data = p.Outline->Items(index)->Data;
            const int id = Page == pgMachinery ? static_cast<TWorkListItem *>(data)->MethodID : Global::SlotID(data);
            q->Locate(QStringLiteral("MethodID"), id);
        } else {
            // The other pages find the row by the name shown in the list, whatever its letter
            // case. Their names therefore act as the link between list and table.
            q->Locate(QLatin1String(Pages[Page].NameField), Global::GetSelectedOutlinePathItem(p.Outline, 1),
                      {loCaseInsensitive});
        }
    }
    ShowRecord(Page);
}

// Copies the query's current row into the panel. FLoading is raised meanwhile so that setting a
// control is not taken for an edit, and its former value comes back at the end. Without a row, the
// bound controls are emptied.
void TLists2Form::ShowRecord(int Page)
{
    TPageParts &p = *FParts[size_t(Page)];
    TovQuery *q = p.Query.get();
    // The list can be empty while the query has rows: the SELECT returns non-current work rows
    // too, and the list leaves them out when the hide box is ticked. The panel must then stay
    // blank as well.
    const bool row = q->Active() && q->RecordCount() > 0 && p.Outline->ItemCount() > 0;
    const bool loading = FLoading;
    FLoading = true;
    // The title shows the name as typed: an ampersand is no accelerator.
    const QString name = row ? q->FieldByName(QLatin1String(Pages[Page].NameField))->AsString() : QString();
    p.Title->setText(QString(name).replace(QLatin1Char('&'), QStringLiteral("&&")));
    p.Title->setTextFormat(Qt::PlainText);
    p.Title->setText(name);
    for (const auto &b : p.Bindings) {
        // A missing row and a field that the SELECT does not contain are treated alike: the
        // pointer is null and the control shows its blank state.
        TField *f = row ? q->FindField(b.Field) : nullptr;
        switch (b.Kind) {
        case ckBool:
            static_cast<QCheckBox *>(b.Control)->setChecked(f && f->AsBoolean());
            break;
        case ckDateText:
            static_cast<QLabel *>(b.Control)->setText(f && !f->IsNull() ? f->DisplayText() : QString());
            break;
        case ckSprayerType: {
            auto *combo = static_cast<QComboBox *>(b.Control);
            // A type number without an entry, say 7, makes findData return -1, which max raises to
            // 0, the blank entry.
            combo->setCurrentIndex(std::max(0, combo->findData(f ? f->AsInteger() : 0)));
            break;
        }
        case ckRateCaption:
            // Only the first letter counts, in upper case, so a stored "h" is looked up as "H".
            static_cast<QLabel *>(b.Control)->setText(f ? dBLists::GetCostTypeCaption(f->AsString().left(1).toUpper())
                                                        : QString());
            break;
        case ckMoney:
            // An amount of 12.5 shows with two decimals as 12.50. A null amount stays blank, which
            // keeps "not entered" apart from a stored zero.
            static_cast<QLineEdit *>(b.Control)->setText(
                f && !f->IsNull() ? SysUtils::FloatToStrF(f->AsFloat(), ffFixed, 15, 2) : QString());
            break;
        case ckFloat:
            static_cast<QLineEdit *>(b.Control)->setText(f && !f->IsNull() ? SysUtils::FloatToStr(f->AsFloat())
                                                                           : QString());
            break;
        default:
            static_cast<QLineEdit *>(b.Control)->setText(f ? f->AsString() : QString());
            break;
        }
    }
    if (Page == pgMachinery) {
        // -999 stands for "no row" here and in the lookups below, so that a query with that number
        // finds no record.
        const int op = row ? q->FieldByName(QStringLiteral("MachOpID"))->AsInteger() : -999;
        QString opText;
        if (row) {
            const QString own =
                dbUtil::GetSQLString(QStringLiteral("SELECT Description FROM MachOps WHERE MachOpID = %1").arg(op),
                                     QString(), dbUtil::CurrentDataAlias);
            opText = QLatin1Char(' ') + dBLists::GetMachOpDescription(op, own);
        }
        FOperation->setText(opText);
        // Closed first so that it runs again with the new MethodID; left open, it would still hold
        // the previous machine's date.
        FMachineryQA->Close();
        FMachineryQA->ParamByName(QStringLiteral("MethodID"))
            .SetAsInteger(row ? q->FieldByName(QStringLiteral("MethodID"))->AsInteger() : -999);
        FMachineryQA->Open();
        TField *last = FMachineryQA->Field(0);
        FLastCalibration->setText(
            last->IsNull() ? QString() : SysUtils::FormatDateTime(QStringLiteral("dd/mm/yyyy"), last->AsDateTime()));
        UpdateSprayerDetails();
    } else if (Page == pgManualTasks) {
        FMachOps->Close();
        TField *op = row ? q->FieldByName(QStringLiteral("MachOpID")) : nullptr;
        // A manual task without a category gets -999 too, so MachOps returns nothing and the
        // category label is blank.
        const int id = op && !op->IsNull() ? op->AsInteger() : -999;
        FMachOps->ParamByName(QStringLiteral("MachOpId")).SetAsInteger(id);
        FMachOps->Open();
        FCategory->setText(FMachOps->RecordCount() > 0
                               ? QLatin1Char(' ') + dBLists::GetMachOpDescription(id, FMachOps->Field(0)->AsString())
                               : QString());
    }
    if (p.Notes) {
        TField *notes = row ? q->FindField(QStringLiteral("Notes")) : nullptr;
        TField *docs = row ? q->FindField(QStringLiteral("LinkedDocuments")) : nullptr;
        // The star on the button tells that the record has notes or linked documents without
        // opening the editor. Pages whose table lacks one of the two fields are judged by the
        // other.
        const bool has = (notes && !notes->AsString().isEmpty()) || (docs && !docs->AsString().isEmpty());
        p.Notes->setText(has ? QStringLiteral("&Notes *") : QStringLiteral("&Notes"));
    }
    FLoading = loading;
}

// Switches the sprayer fields, the calibration date and the QA command to suit the current
// machine. It reads the query, not the stored table, so a sprayer type just picked counts before
// it is posted. Without a row the type and both operation numbers match no sprayer, and everything
// is disabled.
void TLists2Form::UpdateSprayerDetails()
{
    TovQuery *q = Query(pgMachinery);
    const bool row = q->Active() && q->RecordCount() > 0 && Outline(pgMachinery)->ItemCount() > 0;
    const int op = row ? q->FieldByName(QStringLiteral("MachOpID"))->AsInteger() : -999;
    // The operation's internal number lets user-made operations count as sprayers; 0 is used when
    // no operation is found.
    const int internal =
        row ? dbUtil::GetSQLIntegerDef(
                  QStringLiteral("SELECT InternalMachOpID FROM MachOps WHERE MachOpID = %1").arg(op), 0)
            : 0;
    const int type = row ? q->FieldByName(QStringLiteral("SprayerTypeID"))->AsInteger() : 0;
    const TSprayerState s = SprayerState(op, internal, type, FInputs.Horticulture);
    for (const char *field : {"SprayerTypeID", "TankVolume"})
        if (QWidget *w = FieldControl(pgMachinery, QLatin1String(field)))
            w->setEnabled(s.DetailsEnabled);
    // Checked because in the maintenance layout the same field is the registration number, which
    // applies to any machine and so is not tied to sprayers.
    if (FShown.SprayerIDRow)
        if (QWidget *w = FieldControl(pgMachinery, QStringLiteral("SprayerID")))
            w->setEnabled(s.DetailsEnabled);
    FLastCalibration->setEnabled(s.CalibrationEnabled);
    if (QAction *qa = Command(pgMachinery, QStringLiteral("Machinery QA Records...")))
        qa->setEnabled(FShown.QAEnabled && s.CalibrationEnabled);
}

// The slot behind the edit controls. Changes made by ShowRecord are ignored through FLoading, and
// without a row there is nothing to write to. The value's type follows from the widget: a truth
// value, the combo entry's number or text, and SetFieldValue chooses its conversion by that type.
void TLists2Form::ControlEdited(int Page, const QString &FieldName)
{
    if (FLoading)
        return;
    TPageParts &p = *FParts[size_t(Page)];
    TovQuery *q = p.Query.get();
    if (!q->Active() || q->RecordCount() == 0)
        return;
    QWidget *w = FieldControl(Page, FieldName);
    QVariant value;
    if (auto *box = qobject_cast<QCheckBox *>(w))
        value = box->isChecked();
    else if (auto *combo = qobject_cast<QComboBox *>(w))
        value = combo->currentData();
    else if (auto *edit = qobject_cast<QLineEdit *>(w))
        value = edit->text();
    SetFieldValue(Page, FieldName, value);
}

void TLists2Form::SetFieldValue(int Page, const QString &FieldName, const QVariant &Value)
{
    TovQuery *q = Query(Page);
    // The first change to a row starts the edit; further ones join it until it is posted or
    // cancelled. For work pages the other lists are marked as changed already at this point.
    if (q->State() != dsEdit && q->State() != dsInsert) {
        q->Edit();
        if (WorkPage(Page))
            ListRefresh::MarkAllListsChanged();
    }
    TField *f = q->FieldByName(FieldName);
    // Text for a float or currency field becomes a number, and anything unreadable becomes 0:
    // "12.5" is stored as 12.5, while an emptied cost box gives 0 and not null. Empty text in a
    // field of another type clears it to null. The order matters, since the emptiness test would
    // otherwise catch the numeric fields first.
    if (Value.typeId() == QMetaType::Bool)
        f->SetAsBoolean(Value.toBool());
    else if (Value.typeId() == QMetaType::QString && (f->DataType() == ftFloat || f->DataType() == ftCurrency))
        f->SetAsFloat(SysUtils::StrToFloatDef(Value.toString(), 0));
    else if (Value.typeId() == QMetaType::QString && Value.toString().isEmpty())
        f->Clear();
    else
        f->SetValue(Value);
    // Picking or leaving type 4 changes whether calibration applies, so the controls are adjusted
    // at once and not first after the post.
    if (Page == pgMachinery && FieldName.compare(QLatin1String("SprayerTypeID"), Qt::CaseInsensitive) == 0)
        UpdateSprayerDetails();
}

// True means that nothing is left pending: either no edit was open or the post succeeded. On false
// the row is still unposted, and a caller about to reload the list should stop, as
// MachineryQARecords does.
bool TLists2Form::PostPage(int Page)
{
    TovQuery *q = Query(Page);
    if (q->State() != dsEdit && q->State() != dsInsert)
        return true;
    if (!Global::PostIfEditing(q))
        return false;
    if (WorkPage(Page))
        AfterWorkPost(Page);
    return true;
}

// Runs after a work row has been posted. If IsCurrent was just unticked while the hide box is
// ticked, the row must leave the list, so the list is reloaded and its first item selected.
void TLists2Form::AfterWorkPost(int Page)
{
    ListRefresh::MarkAllListsChanged();
    TovQuery *q = Query(Page);
    // Both values are read before any reload, since FillPage reopens the query and puts it on
    // another row.
    const bool current = q->FieldByName(QStringLiteral("IsCurrent"))->AsBoolean();
    const bool hide = (Page == pgMachinery ? FHideMachines : FHideTasks)->isChecked();
    if (!current && hide) {
        // The row no longer belongs in the list: reload and stand on what is listed.
        FillPage(Page);
        if (Outline(Page)->ItemCount() > 0)
            Outline(Page)->SetSelectedItem(1);
        SelectItem(Page);
    }
    if (Page == pgMachinery)
        UpdateSprayerDetails();
}

// Shows the selected record of the tab just opened. An edit on the tab being left is not posted
// here; it stays open in that page's own query until a later selection there, Post or closing.
void TLists2Form::PageChanged()
{
    if (FLoading)
        return;
    SelectItem(CurrentPageIndex());
}

QStringList TLists2Form::ItemTexts(int Page) const
{
    QStringList texts;
    TMultiOutline *o = Outline(Page);
    for (int i = 1; i <= o->ItemCount(); ++i)
        texts << o->Items(i)->Text;
    return texts;
}

// Takes the first item with this text, whatever its letter case. When none matches, the selection
// stays as it was and false is returned.
bool TLists2Form::SelectByName(int Page, const QString &Name)
{
    TMultiOutline *o = Outline(Page);
    for (int i = 1; i <= o->ItemCount(); ++i)
        if (o->Items(i)->Text.compare(Name, Qt::CaseInsensitive) == 0) {
            o->SetSelectedItem(i);
            SelectItem(Page);
            return true;
        }
    return false;
}

// Selects the item with this key, or the first one when the key is not listed, for example because
// an edited machine is no longer current and is hidden. Machines are compared through their item
// objects, other rows through the ID in the slot. SelectItem is called even for an empty list, so
// that the panel is cleared.
void TLists2Form::SelectByID(int Page, int ID)
{
    TMultiOutline *o = Outline(Page);
    int index = -1;
    if (Page == pgMachinery) {
        for (int i = 1; i <= o->ItemCount(); ++i)
            if (static_cast<TWorkListItem *>(o->Items(i)->Data)->MethodID == ID)
                index = i;
    } else {
        index = Global::FindID(o, ID);
    }
    if (o->ItemCount() > 0)
        o->SetSelectedItem(index > 0 ? index : 1);
    SelectItem(Page);
}

void TLists2Form::ReloadOperations()
{
    // The operation and category texts are read per row; showing the row again reads them afresh.
    ShowRecord(pgMachinery);
    ShowRecord(pgManualTasks);
}

bool TLists2Form::NamedRow(int Page, const QString &Word)
{
    TovQuery *q = Query(Page);
    // The tests run from left to right, so the name is read only once the query is known to have a
    // row. A row with an empty name counts as no selection.
    const bool named = q->Active() && q->RecordCount() > 0 && Outline(Page)->ItemCount() > 0 &&
                       !q->FieldByName(QLatin1String(Pages[Page].NameField))->AsString().isEmpty();
    return VekMessage::RequireSelection(named, PageCaption(Page),
                                        QStringLiteral("Please select a %1 before proceeding.").arg(Word));
}

// ---- Machinery and manual tasks

// Machines and manual tasks share their handling; only the dialogs and the kind word differ.
void TLists2Form::AddWork(int Page)
{
    // The dialog adds the row through the page's own query, which still stands on it afterwards.
    // The key must therefore be read before FillPage reopens the query. If nothing was added, the
    // selected item is shown again.
    TovQuery *q = Query(Page);
    const bool added =
        Page == pgMachinery ? WorkListForms::AddWorkListMachine(q, true) : WorkListForms::AddManualTaskRecord(q, true);
    if (added) {
        const int id = q->FieldByName(QStringLiteral("MethodID"))->AsInteger();
        ListRefresh::MarkAllListsChanged();
        FillPage(Page);
        SelectByID(Page, id);
    } else {
        SelectItem(Page);
    }
}

void TLists2Form::EditWork(int Page)
{
    if (!NamedRow(Page, QLatin1String(Pages[Page].Kind)))
        return;
    TovQuery *q = Query(Page);
    // Taken before the dialog and the reload, so that the same record is selected again even when
    // its new name has moved it to another place in the list.
    const int id = q->FieldByName(QStringLiteral("MethodID"))->AsInteger();
    const bool edited =
        Page == pgMachinery ? WorkListForms::EditMachineRecord(q, true) : WorkListForms::EditManualTaskRecord(q, true);
    if (edited) {
        ListRefresh::MarkAllListsChanged();
        FillPage(Page);
        SelectByID(Page, id);
    }
}

void TLists2Form::DeleteWork(int Page)
{
    if (!NamedRow(Page, QLatin1String(Pages[Page].Kind)))
        return;
    const bool deleted = Page == pgMachinery ? WorkListRecords::DeleteMachineRecord(Query(Page))
                                             : WorkListRecords::DeleteManualTaskRecord(Query(Page));
    // Remembered until the window closes, when ShowWorkLists checks the diary once for all
    // deletions. The list is refilled and its first item selected whether or not the row was
    // deleted.
    if (deleted)
        FJobsChanged = true;
    FillPage(Page);
    if (Outline(Page)->ItemCount() > 0)
        Outline(Page)->SetSelectedItem(1);
    SelectItem(Page);
}

void TLists2Form::AddMachine()
{
    AddWork(pgMachinery);
}

// EditMachine and the small methods like it exist because AddCommand takes handlers without
// arguments; the shared work is in the Work methods, which take the page.
void TLists2Form::EditMachine()
{
    EditWork(pgMachinery);
}

void TLists2Form::DeleteMachine()
{
    DeleteWork(pgMachinery);
}

void TLists2Form::AddManualTask()
{
    AddWork(pgManualTasks);
}

void TLists2Form::EditManualTask()
{
    EditWork(pgManualTasks);
}

void TLists2Form::DeleteManualTask()
{
    DeleteWork(pgManualTasks);
}

// Moves the row to the other list: Manual true for the manual tasks.
void TLists2Form::MoveWork(int Page)
{
    if (!NamedRow(Page, QLatin1String(Pages[Page].Kind)))
        return;
    TovQuery *q = Query(Page);
    try {
        q->Edit();
        // From the machinery page Manual becomes true, from the manual tasks page false, and the
        // page SELECTs sort the row into the other list accordingly.
        q->FieldByName(QStringLiteral("Manual"))->SetAsBoolean(Page == pgMachinery);
        q->Post();
        ListRefresh::MarkAllListsChanged();
    } catch (...) {
        // A failed post leaves the query in edit state. Cancelling restores the stored value, so
        // that the refills below do not start with a pending edit.
        if (q->State() == dsEdit)
            q->Cancel();
        Errors::ShowErrorTrapDataSet(std::current_exception(), q,
                                     Page == pgMachinery
                                         ? QStringLiteral("Move Item to Manual Tasks list Click")
                                         : QStringLiteral("Move Item to Machinery Operations list Click"));
    }
    // The row leaves one list and joins the other, so both are rebuilt, even though just one tab
    // is in view.
    FillPage(pgMachinery);
    FillPage(pgManualTasks);
    SelectItem(CurrentPageIndex());
}

void TLists2Form::MoveMachineToManualTasks()
{
    MoveWork(pgMachinery);
}

void TLists2Form::MoveManualTaskToMachinery()
{
    MoveWork(pgManualTasks);
}

void TLists2Form::MachineryQARecords()
{
    if (FInputs.Sedrowick) {
        VekMessage::ShowMessageBox(AppTitle(), QStringLiteral("VEK Lite Edition"),
                                   QStringLiteral("Machinery QA records are not part of the Lite Edition"),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return;
    }
    // A pending edit is saved before the list is reloaded further down; if it cannot be posted,
    // the command stops here and the edit stays open.
    if (!PostPage(pgMachinery))
        return;
    TovQuery *q = Query(pgMachinery);
    if (!q->Active() || q->RecordCount() == 0 || Outline(pgMachinery)->ItemCount() == 0)
        return;
    const int position = Outline(pgMachinery)->SelectedItem();
    // Horticulture sites get the calibration records of the current machine, except for Wendmoor,
    // which like the rest gets the general quality records.
    if (FInputs.Horticulture && !FInputs.Wendmoor)
        MachineryScreens::ShowSprayerCalibrationRecords(q->FieldByName(QStringLiteral("MethodID"))->AsInteger());
    else
        MachineryScreens::ShowQualityAssuranceRecords(7, 14);
    repaint();
    FillPage(pgMachinery);
    // The place in the list is kept, not the key, so the test guards against a list that has
    // become shorter.
    if (position > 0 && position <= Outline(pgMachinery)->ItemCount())
        Outline(pgMachinery)->SetSelectedItem(position);
    SelectItem(pgMachinery);
}

// ---- Staff

void TLists2Form::AddStaff()
{
    TovQuery *q = Query(pgStaff);
    if (WorkListForms::AddStaffRecord(q, true)) {
        // The name is copied before FillPage, which moves the query back to its first row.
        const QString name = q->FieldByName(QStringLiteral("LabrName"))->AsString();
        FillPage(pgStaff);
        SelectByName(pgStaff, name);
    } else {
        SelectItem(pgStaff);
    }
}

void TLists2Form::EditStaff()
{
    TovQuery *q = Query(pgStaff);
    if (Outline(pgStaff)->ItemCount() == 0 || !q->Active())
        return;
    // Reached when items are listed but the query has no usable row. NamedRow is called for its
    // message; the method returns whatever it answers.
    if (q->RecordCount() == 0 || q->FieldByName(QStringLiteral("LabrID"))->IsNull()) {
        NamedRow(pgStaff, QStringLiteral("Staff/Contractor"));
        return;
    }
    const QString before = q->FieldByName(QStringLiteral("LabrName"))->AsString();
    if (WorkListForms::EditStaffRecord(q, true)) {
        const QString after = q->FieldByName(QStringLiteral("LabrName"))->AsString();
        // The list shows names alone, so it is rebuilt only after a rename. For other changes it
        // is enough to show the record again.
        if (after != before) {
            FillPage(pgStaff);
            SelectByName(pgStaff, after);
        } else {
            ShowRecord(pgStaff);
        }
    }
}

void TLists2Form::DeleteStaff()
{
    if (!NamedRow(pgStaff, QStringLiteral("Staff/Contractor")))
        return;
    if (WorkListRecords::DeleteStaffRecord(Query(pgStaff))) {
        FillPage(pgStaff);
        SelectItem(pgStaff);
    }
}

// ---- Projects

void TLists2Form::AddProject()
{
    TProject project = TProject::NewProject();
    if (ProjectForms::AddProjectRecord(project)) {
        // The project is saved through its own object and not through the page's query. FillPage
        // would keep an open query as it is, so it is closed here to make the new row appear.
        dbUtil::SafeCloseDataset(Query(pgProjects));
        FillPage(pgProjects);
        SelectByName(pgProjects, project.ProjectName);
    }
}

void TLists2Form::EditProject()
{
    TovQuery *q = Query(pgProjects);
    if (Outline(pgProjects)->ItemCount() == 0 || !q->Active())
        return;
    if (q->RecordCount() == 0 || q->FieldByName(QStringLiteral("ProjectID"))->IsNull()) {
        NamedRow(pgProjects, QStringLiteral("Project"));
        return;
    }
    // The project is loaded afresh by its ID, so a change pending on the page, such as the current
    // flag, is posted first and can then be seen by the dialog.
    PostPage(pgProjects);
    TProject project;
    project.Load(q->FieldByName(QStringLiteral("ProjectID"))->AsInteger());
    if (ProjectForms::EditProjectRecord(project)) {
        dbUtil::SafeCloseDataset(q);
        FillPage(pgProjects);
        SelectByName(pgProjects, project.ProjectName);
    }
}

void TLists2Form::DeleteProject()
{
    if (!NamedRow(pgProjects, QStringLiteral("Project")))
        return;
    TovQuery *q = Query(pgProjects);
    // The key is read before anything is deleted, because the two statements below need it when
    // the query's row may be gone.
    const QString id = q->FieldByName(QStringLiteral("ProjectID"))->AsString();
    if (unDBDelete::DeleteRecordWithAssociatedData(q, windowTitle(), QStringLiteral("Project"),
                                                   q->FieldByName(QStringLiteral("ProjectName"))->AsString(),
                                                   QStringLiteral("ProjectID"), id, false, false)) {
        dbUtil::ExecSQL(QStringLiteral("DELETE FROM Projects WHERE ProjectID = ") + id);
        dbUtil::ExecSQL(QStringLiteral("DELETE FROM ClientProjects WHERE ProjectID = ") + id);
    }
    // The statements bypass the query, so it must be closed to be read again. This happens after a
    // refusal too, and the list then simply shows the same projects.
    dbUtil::SafeCloseDataset(q);
    FillPage(pgProjects);
    SelectItem(pgProjects);
}

// ---- Other cost and income items

void TLists2Form::NoteExists(const QString &Kind, const QString &Name)
{
    VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"),
                               QStringLiteral("%1 \"%2\" already exists").arg(Kind, Name) +
                                   QStringLiteral("\n\nPlease specify another %1 before proceeding.").arg(Kind),
                               VekMessage::mkNote, VekMessage::taCenter);
}

void TLists2Form::AddOtherCost()
{
    const QString kind = QStringLiteral("Other Cost and Income Item");
    QString name;
    bool income = false;
    if (!Inputs::AskForItemNameEx(false, kind, name, 50, QStringLiteral("Is this Item an &Income Type?"), true, true,
                                  false, income)) {
        SelectItem(pgOtherCosts);
        return;
    }
    // Trimmed before the tests, so that " Rent " is compared and stored as "Rent" and a name of
    // nothing but spaces is ignored.
    name = name.trimmed();
    if (name.isEmpty())
        return;
    TovQuery *q = Query(pgOtherCosts);
    if (!dbUtil::Unique(q, QStringLiteral("OtherCostName"), name)) {
        NoteExists(kind, name);
        return;
    }
    q->Append();
    // This table has no MethodID for the BeforePost handler to fill, so the key is set here.
    q->FieldByName(QStringLiteral("OtherCostID"))->SetAsInteger(Formulae::GetNextPrimaryID());
    q->FieldByName(QStringLiteral("OtherCostName"))->SetAsString(name);
    q->FieldByName(QStringLiteral("OtherCostType"))->SetAsBoolean(income);
    q->FieldByName(QStringLiteral("URI"))->SetAsString(URI::GenerateURI());
    q->Post();
    FillPage(pgOtherCosts);
    SelectByName(pgOtherCosts, name);
    Outline(pgOtherCosts)->setFocus();
}

void TLists2Form::EditOtherCost()
{
    TovQuery *q = Query(pgOtherCosts);
    if (Outline(pgOtherCosts)->ItemCount() == 0 || !q->Active())
        return;
    const QString kind = QStringLiteral("Other Cost and Income Item");
    if (q->RecordCount() == 0 || q->FieldByName(QStringLiteral("OtherCostID"))->IsNull()) {
        NamedRow(pgOtherCosts, kind);
        return;
    }
    const QString stored = q->FieldByName(QStringLiteral("OtherCostName"))->AsString();
    QString name = stored;
    bool income = q->FieldByName(QStringLiteral("OtherCostType"))->AsBoolean();
    // The flag is passed both as the box's starting state and as the variable that takes the
    // answer.
    if (!Inputs::AskForItemNameEx(true, kind, name, 50, QStringLiteral("Is this Item an &Income Type?"), true, true,
                                  income, income))
        return;
    name = name.trimmed();
    // Only a real rename is written; the income flag alone is changed on the page.
    if (name.isEmpty() || name.compare(stored, Qt::CaseInsensitive) == 0)
        return;
    if (!dbUtil::Unique(q, QStringLiteral("OtherCostName"), name)) {
        NoteExists(kind, name);
        return;
    }
    q->Edit();
    q->FieldByName(QStringLiteral("OtherCostName"))->SetAsString(name);
    q->FieldByName(QStringLiteral("OtherCostType"))->SetAsBoolean(income);
    q->Post();
    FillPage(pgOtherCosts);
    SelectByName(pgOtherCosts, name);
}

// Works in four steps: note everything that uses the item, delete it, recalculate the costs of
// what was noted, and restore the budget mode. The noting must come first, because deletion also
// takes the records that show where the item was used.
void TLists2Form::DeleteOtherCost()
{
    const QString kind = QStringLiteral("Other Cost and Income Item");
    if (!NamedRow(pgOtherCosts, kind))
        return;
    TovQuery *q = Query(pgOtherCosts);
    Global::BeginBusyCursor();
    const int id = q->FieldByName(QStringLiteral("OtherCostID"))->AsInteger();
    // The paddock-years, plans and budgets that used the item, each once.
    QMap<QString, int> used;
    {
        // The braces end the query's life before the deletion starts. Each combination is kept as
        // a text key such as 12!!2024@@7, with the third part as the value as well, so a repeated
        // combination overwrites itself.
        std::unique_ptr<TovQuery> years = dbUtil::OpenQuery(
            QStringLiteral("Select PdkID,Year,PABRID from OtherCostRecsBrowse where OtherCostID = %1 Group By "
                           "PdkID,Year,PABRID")
                .arg(id));
        for (years->First(); years->Active() && !years->Eof(); years->Next())
            used.insert(years->Field(0)->AsString() + QStringLiteral("!!") + years->Field(1)->AsString() +
                            QStringLiteral("@@") + years->Field(2)->AsString(),
                        years->Field(2)->AsInteger());
    }
    // The recalculation below switches this global state back and forth, so the current mode and
    // ID are kept for the end.
    const bool wasBudget = PABR::Context().CurrentPABRMode == PABR::ptBudget;
    const int budgetID = PABR::Context().CurrentPABRID;
    try {
        if (unDBDelete::DeleteRecordWithAssociatedData(
                q, windowTitle(), kind, q->FieldByName(QStringLiteral("OtherCostName"))->AsString(),
                QStringLiteral("OtherCostID"), QString::number(id), false, true)) {
            dbUtil::SafeCloseDataset(q);
            FillPage(pgOtherCosts);
            SelectItem(pgOtherCosts);
        }
        // Whether or not it went ahead: the totals of everything that used the item are brought up to date.
        PadGlobals::SetBudgetMode(false, PABR::NoPABRID);
        for (auto it = used.cbegin(); it != used.cend(); ++it) {
            const QString &key = it.key();
            bool number = false;
            // For the key 12!!2024@@7 the part before "!!" gives paddock 12, and the year starts
            // at position 4 and runs for 4 characters up to "@@". A row without a paddock number
            // or a year is skipped, as there is nothing to recalculate for it.
            const int pdk = key.left(key.indexOf(QStringLiteral("!!"))).toInt(&number);
            if (!number)
                continue;
            const int from = key.indexOf(QStringLiteral("!!")) + 2;
            const QString year = key.mid(from, key.indexOf(QStringLiteral("@@")) - from);
            if (year.isEmpty())
                continue;
            // The mode must be set before each recalculation, which runs in the mode then in
            // force. A nonzero PABRID selects that plan or budget; 0, which a null field may give,
            // means the ordinary records.
            PadGlobals::SetBudgetMode(it.value() != 0, it.value() != 0 ? it.value() : PABR::NoPABRID);
            FPYStatsCosts::UpdateFPYCosts(pdk, year, FPYStatsCosts::KindRange(3, 22), false);
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TLists2Form.DeleteOtherCost()"));
    }
    // Placed after the catch so that the user's own mode returns, and the busy cursor ends, even
    // when deletion or recalculation has failed.
    PadGlobals::SetBudgetMode(wasBudget, wasBudget ? budgetID : PABR::NoPABRID);
    Global::EndBusyCursor();
}

// ---- Payment types and base payments: names and the current flag

void TLists2Form::AddPaymentType(int Page)
{
    // Serves both payment pages; the kind word, name column and key column all come from the Pages
    // row.
    const QString kind = QLatin1String(Pages[Page].Kind);
    QString name;
    bool current = true;
    if (!Inputs::AskForItemNameEx(false, kind, name, 50, QStringLiteral("&Include in current data entry picklist?"),
                                  true, true, true, current))
        return;
    name = name.trimmed();
    TovQuery *q = Query(Page);
    if (name.isEmpty())
        return;
    if (!dbUtil::Unique(q, QLatin1String(Pages[Page].NameField), name)) {
        NoteExists(kind, name);
        return;
    }
    q->Append();
    q->FieldByName(QLatin1String(Pages[Page].KeyField))->SetAsInteger(Formulae::GetNextPrimaryID());
    q->FieldByName(QLatin1String(Pages[Page].NameField))->SetAsString(name);
    q->FieldByName(QStringLiteral("IsCurrent"))->SetAsBoolean(current);
    q->FieldByName(QStringLiteral("URI"))->SetAsString(URI::GenerateURI());
    q->Post();
    FillPage(Page);
    SelectByName(Page, name);
}

void TLists2Form::EditPaymentType(int Page)
{
    const QString kind = QLatin1String(Pages[Page].Kind);
    if (!NamedRow(Page, kind))
        return;
    TovQuery *q = Query(Page);
    const QString stored = q->FieldByName(QLatin1String(Pages[Page].NameField))->AsString();
    QString name = stored;
    bool current = q->FieldByName(QStringLiteral("IsCurrent"))->AsBoolean();
    if (!Inputs::AskForItemNameEx(true, kind, name, 50, QStringLiteral("&Include in current data entry picklist?"),
                                  true, true, current, current))
        return;
    name = name.trimmed();
    if (name.isEmpty())
        return;
    // A name that differs from the stored one only in letter case skips the duplicate test, where
    // the row's own name could count as the duplicate. Unlike for other cost items, such a change
    // is still written, and so is a changed current flag.
    if (name.compare(stored, Qt::CaseInsensitive) != 0 &&
        !dbUtil::Unique(q, QLatin1String(Pages[Page].NameField), name)) {
        NoteExists(kind, name);
        return;
    }
    q->Edit();
    q->FieldByName(QLatin1String(Pages[Page].NameField))->SetAsString(name);
    q->FieldByName(QStringLiteral("IsCurrent"))->SetAsBoolean(current);
    q->Post();
    FillPage(Page);
    SelectByName(Page, name);
}

void TLists2Form::DeletePaymentType(int Page)
{
    const QString kind = QLatin1String(Pages[Page].Kind);
    if (!NamedRow(Page, kind))
        return;
    TovQuery *q = Query(Page);
    if (unDBDelete::DeleteRecordWithAssociatedData(
            q, windowTitle(), kind, q->FieldByName(QLatin1String(Pages[Page].NameField))->AsString(),
            QLatin1String(Pages[Page].KeyField), q->FieldByName(QLatin1String(Pages[Page].KeyField))->AsString(), false,
            true)) {
        // Closed so that FillPage runs the SELECT again and does not rebuild the list from rows
        // read before the deletion.
        dbUtil::SafeCloseDataset(q);
        FillPage(Page);
        SelectItem(Page);
    }
}

// ---- Notes and browsing

void TLists2Form::ShowNotes(int Page)
{
    TovQuery *q = Query(Page);
    if (!q->Active() || q->RecordCount() == 0 || Outline(Page)->ItemCount() == 0)
        return;
    TPageParts &p = *FParts[size_t(Page)];
    // Post and Cancel are blocked while the notes editor is open, so that the row cannot be posted
    // or dropped underneath it; both come back at the end.
    p.Post->setEnabled(false);
    p.Cancel->setEnabled(false);
    const bool canEdit = FShown.CanEdit;
    TStringList lines;
    lines.SetText(q->FieldByName(QStringLiteral("Notes"))->AsString());
    QTextEdit rich;
    // Staff never get linked documents here; on other pages they depend on whether the table has
    // the field. A null pointer later means that documents are neither shown nor stored.
    TField *docs = Page == pgStaff ? nullptr : q->FindField(QStringLiteral("LinkedDocuments"));
    if (docs)
        PadGlobals::ShowLinkedDocuments(&rich, docs->AsString());
    const int options = Page == pgStaff ? 44 : (canEdit ? 44 : 52);
    // Text is stored only if the editor was accepted and the user may edit, with the staff page
    // open to everyone. The editor's options above follow the same rule.
    if (NotesEditor::ShowNotesEditor(lines, options, docs ? &rich : nullptr, QString()) &&
        (canEdit || Page == pgStaff)) {
        q->Edit();
        const QString text = lines.Text();
        // Notes of nothing but blanks are stored as null, so ShowRecord drops the star from the
        // button. Linked documents are treated the same way below.
        if (text.trimmed().isEmpty())
            q->FieldByName(QStringLiteral("Notes"))->Clear();
        else
            q->FieldByName(QStringLiteral("Notes"))->SetAsString(text);
        if (docs) {
            const QString stored = PadGlobals::LinkedDocumentsToStore(&rich);
            if (rich.toPlainText().trimmed().isEmpty())
                docs->Clear();
            else
                docs->SetAsString(stored);
        }
        PostPage(Page);
    }
    p.Post->setEnabled(true);
    p.Cancel->setEnabled(true);
    ShowRecord(Page);
}

void TLists2Form::Browse(int Page)
{
    BrowseView::BrowseDataset(QLatin1String(Pages[Page].BrowseTitle), Query(Page), {});
    // FillPage requeries work pages by itself. The other queries must be closed first, or changes
    // from browsing might not reach the list.
    if (!WorkPage(Page))
        dbUtil::SafeCloseDataset(Query(Page));
    FillPage(Page);
    SelectItem(Page);
}

// ---- Closing

void TLists2Form::CloseWithOK()
{
    // An edit can still be pending on a tab that is not in view, so all pages of the work family
    // are posted. Elsewhere only the opened page was filled, so there is just that one to post.
    if (FPage <= pgStaff) {
        for (int p : {pgMachinery, pgManualTasks, pgStaff})
            PostPage(p);
    } else {
        PostPage(FPage);
    }
    // Users without the right to edit never see the boxes, which are then forced on; saving them
    // would overwrite the setting with a value that nobody chose.
    if (FShown.CanEdit) {
        ConfigFiler::SetConfigBoolean(2, SettingKey(HideMachinesSetting), FHideMachines->isChecked());
        ConfigFiler::SetConfigBoolean(2, SettingKey(HideManualTasksSetting), FHideTasks->isChecked());
    }
    done(QDialog::Accepted);
}

void TLists2Form::showEvent(QShowEvent *Event)
{
    Global::ShowCACodeControls(this);
    QDialog::showEvent(Event);
}

// Escape closes like the Close button, because QDialog's own handling would reject the dialog and
// leave pending edits unposted. Enter moves to the next control instead of pressing a button;
// leaving a line edit this way also hands its text to ControlEdited. Multi-line editors keep Enter
// for new lines.
void TLists2Form::keyPressEvent(QKeyEvent *Event)
{
    if (Event->key() == Qt::Key_Escape) {
        CloseWithOK();
        return;
    }
    if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
        QWidget *focus = focusWidget();
        if (!qobject_cast<QPlainTextEdit *>(focus) && !qobject_cast<QTextEdit *>(focus)) {
            focusNextChild();
            return;
        }
    }
    QDialog::keyPressEvent(Event);
}

// ---- Opening

void ShowWorkLists(int Page, unsigned char Options)
{
    // Opens the window on one page and returns once it is closed. The busy cursor covers the
    // building and filling of the form, and is taken off before the modal loop so that the user
    // works with a normal one.
    Global::BeginBusyCursor();
    bool jobsChanged = false;
    {
        // The braces destroy the form, and with it the page queries, before the diary check runs.
        // The flag is copied out while the form still exists.
        TWorkListsInputs in = CurrentInputs();
        TLists2Form form(Page, Options, in);
        Global::EndBusyCursor();
        KeyForms::ShowModal(&form);
        jobsChanged = form.JobsChanged();
    }
    // Whatever closed the window: deleted machines or tasks leave diary rows without their records.
    if (jobsChanged)
        ClientDataServices::ValidatePAD(-1, 3, 0);
    // Items may have been added, renamed or deleted in the window, so the captions held elsewhere
    // are loaded again.
    if (Page == pgOtherCosts)
        Global::LoadOtherCostItemCaptions();
    Global::ResetBusyCursor();
}

} // namespace ListsSetup2
