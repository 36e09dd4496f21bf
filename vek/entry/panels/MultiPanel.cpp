/*
 * Builds the base page of the entry wizard: a grid over a work table with a navigator, a tools
 * menu and a total cost line. Dataset events for typing, posting, cancelling and deleting keep the
 * job's entry row count, the total and the wizard's finish button in step. The wizard panel's
 * events drive the page through new, entry, exit and post, and leaving it settles the row being
 * typed first. Derived pages place the grid, choose its fields and add column rules, and use the
 * guarded helpers for recalculations that write to other fields. Mixes are copied into the rows,
 * or made from them, by the table's key field.
 */
#include "vek/entry/panels/MultiPanel.h"

#include "lib/ovcont/ovWizard.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovglob/GlobalTools.h"
#include "lib/ovutil/ovColors.h"
#include "platform/dbcontrols/DBGrid.h"
#include "platform/dbcontrols/DBSpinEdit.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/db/RecsIDs.h"
#include "vek/db/Version.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/records/PABR.h"
#include "platform/rtl/SysUtils.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/ListGridFields.h"
#include "vek/db/widgets/PickForms.h"
#include "vek/entry/panels/AllocCosts.h"
#include "vek/entry/panels/Mixes.h"
#include "vek/db/widgets/ListFillMixes.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PadOperations.h"
#include "vek/inventory/InvStock.h"
#include "vek/records/WorkTables.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/db/widgets/DropDownDialogEditor.h"

#include <QAction>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Whether the pages show their tips: the setting, read as each page is made and shared by all of them.
bool &TipsShown()
{
    static bool shown = true;
    return shown;
}

// While the job editor loads a job into its pages, rows are neither counted as typed nor coloured.
bool Loading()
{
    const TWizardData &d = WizardData();
    return d.EditMode && !d.EditPanelsReady;
}

// The job's entry rows, counted for the paddock job and, outside the crop-only edition, for the livestock job too.
void AddEntryRows(int Count)
{
    // Count may be negative: a cancelled or deleted row passes -1, and clearing the page passes
    // its number of rows negated.
    WizardData().EntryRowCount += Count;
    const Version::TVersionFlags &f = Version::Flags();
    if (!(f.UseCropOnly || f.UseViticulture))
        LSJobServices::LSWizardData().EntryRowCount += Count;
}

} // namespace

// KeepRows decides whether the page owns the content of the work table. When it is false the table
// is emptied as the page is made and again when the panel is destroyed; when it is true both
// deletes are skipped and the rows already there are shown.
TMultiPanelForm::TMultiPanelForm(int ActivityID_, const QString &WorkTable, QWidget *Parent, bool KeepRows)
    : QWidget(Parent), ActivityID(ActivityID_), m_WorkTable(WorkTable), m_KeepRows(KeepRows)
{
    ovWizardPanel1 = new TovWizardPanel(this);
    ovWizardPanel1->setObjectName(QStringLiteral("ovWizardPanel1"));
    m_Panel = ovWizardPanel1;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(ovWizardPanel1);
    Body = new QVBoxLayout(ovWizardPanel1);
    DialogTitle = new QLabel(ovWizardPanel1);
    DialogTitle->setObjectName(QStringLiteral("DialogTitle"));
    QFont title = DialogTitle->font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.4);
    DialogTitle->setFont(title);
    Body->addWidget(DialogTitle);
    ChemSprayTitle = new QLabel(ovWizardPanel1);
    ChemSprayTitle->setObjectName(QStringLiteral("ChemSprayTitle"));
    ChemSprayTitle->setVisible(false);
    SeedDetailsTitle = new QLabel(ovWizardPanel1);
    SeedDetailsTitle->setObjectName(QStringLiteral("SeedDetailsTitle"));
    SeedDetailsTitle->setVisible(false);

    ToolsMenu = new QMenu(this);
    ToolsMenu->setObjectName(QStringLiteral("ToolsMenu"));
    ChooseMix = ToolsMenu->addMenu(QStringLiteral("Pre-saved Mixes"));
    ChooseMix->setObjectName(QStringLiteral("ChooseMix"));
    SaveAsMix1 = ToolsMenu->addAction(QStringLiteral("Save as new Mix..."));
    SaveAsMix1->setObjectName(QStringLiteral("SaveAsMix1"));
    BrowseRenameDeleteMixes1 = ToolsMenu->addAction(QStringLiteral("Browse/Rename/Delete Mixes..."));
    BrowseRenameDeleteMixes1->setObjectName(QStringLiteral("BrowseRenameDeleteMixes1"));
    ToolsMenu->addSeparator();
    AllocateCosts1 = ToolsMenu->addAction(QStringLiteral("Allocate costs to future..."));
    AllocateCosts1->setObjectName(QStringLiteral("AllocateCosts1"));
    ClearAll = ToolsMenu->addAction(QStringLiteral("Clear All"));
    ClearAll->setObjectName(QStringLiteral("ClearAll"));
    ShowTips = ToolsMenu->addAction(QStringLiteral("Show Tips"));
    ShowTips->setObjectName(QStringLiteral("ShowTips"));
    ShowTips->setCheckable(true);
    TipsShown() = ConfigFiler::GetConfigBoolean(5, QStringLiteral("PadShowTips"), true);
    ShowTips->setChecked(TipsShown());
    connect(ShowTips, &QAction::triggered, this, [this] { AppHooks::Guarded([this] { ShowTipsClick(); }); });
    addAction(AllocateCosts1);
    Panel4 = new QWidget(ovWizardPanel1);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setVisible(false);
    auto *bottom = new QHBoxLayout(Panel4);
    bottom->setContentsMargins(0, 0, 0, 0);
    Tools = new QToolButton(Panel4);
    Tools->setObjectName(QStringLiteral("Tools"));
    Tools->setText(QStringLiteral("Tools"));
    Tools->setMenu(ToolsMenu);
    Tools->setPopupMode(QToolButton::InstantPopup);
    // Shown by the pages that place it.
    Tools->setVisible(false);
    TotCostHa = new QLabel(Panel4);
    TotCostHa->setObjectName(QStringLiteral("TotCostHa"));
    TotCostHa->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DBNavigator1 = new TPickNavigator(Panel4);
    // The navigator's present size becomes its minimum, so the layout cannot squeeze its buttons.
    DBNavigator1->setMinimumSize(DBNavigator1->size());
    // The texts are picked by the button's own number, so the array must follow the order of
    // TNavigateBtn from nbInsert, which has to be 0, to nbCancel. A button added or moved in that
    // range needs its text moved with it.
    const QString hints[] = {QStringLiteral("Adds a new row to enter new data"),
                             QStringLiteral("Removes the highlighted row"),
                             QStringLiteral("Saves the data for the current row"),
                             QStringLiteral("Cancels editing/inserting of the current row")};
    for (int b = TPickNavigator::nbInsert; b <= TPickNavigator::nbCancel; ++b)
        DBNavigator1->Button(TPickNavigator::TNavigateBtn(b))->setToolTip(hints[b]);
    bottom->addWidget(DBNavigator1);
    bottom->addWidget(Tools);
    bottom->addStretch(1);
    bottom->addWidget(TotCostHa);
    // The mix submenu is filled again each time the menu opens, so mixes saved, renamed or deleted
    // in the meantime show up without any other refresh.
    connect(ToolsMenu, &QMenu::aboutToShow, this, [this] {
        ClearAll->setEnabled(NewRecs && !NewRecs->IsEmpty());
        FillMixMenu();
    });
    connect(SaveAsMix1, &QAction::triggered, this, [this] { AppHooks::Guarded([this] { SaveAsMix1Click(); }); });
    connect(BrowseRenameDeleteMixes1, &QAction::triggered, this,
            [this] { AppHooks::Guarded([this] { BrowseRenameDeleteMixes1Click(); }); });
    connect(AllocateCosts1, &QAction::triggered, this, [this] { AppHooks::Guarded([this] { AllocateCostsClick(); }); });
    connect(ClearAll, &QAction::triggered, this, [this] { AppHooks::Guarded([this] { ClearAllRows(); }); });

    // A new page starts from no rows: what an earlier wizard left behind is not this job's.
    if (!KeepRows)
        dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM ") + m_WorkTable);
    NewRecs = dbUtil::OpenWorkQuery(QStringLiteral("SELECT * FROM ") + m_WorkTable, true);
    NewRecsDataSouce = std::make_unique<TDataSource>(NewRecs.get());
    // A new row is an entry row (and lets the job finish) once something is typed into it or it is posted: an empty
    // row is not a line.
    enum TNewRow { nrNone, nrEmpty, nrCounted };
    // Shared by the handlers below, which outlive the constructor. nrNone means no new row,
    // nrEmpty an inserted row with nothing typed, nrCounted one already in the job's count. Typing
    // into a new row adds 1 in OnDataChange and posting it then adds nothing; posting an untouched
    // new row adds the 1 in AfterPost instead. Either way a row counts once, and posting an edited
    // stored row leaves the count alone.
    auto newRow = std::make_shared<TNewRow>(nrNone);
    // By the time AfterCancel runs the dataset has left its insert state, so BeforeCancel notes
    // here whether a counted new row is being dropped.
    auto cancellingInsert = std::make_shared<bool>(false);
    NewRecs->OnNewRecord = [this](TDataSet *) { UpdateFinishState(); };
    NewRecs->AfterInsert = [newRow](TDataSet *) { *newRow = nrEmpty; };
    NewRecsDataSouce->OnDataChange = [this, newRow](TDataSource *, TField *Field) {
        // The total follows the row as it is typed.
        if (Field && Global::IsEditOrInsert(NewRecs.get())) {
            // Consent given in the batch check covers the rows as they were then; a changed value
            // makes the check run again on leaving the page.
            BatchRulesAccepted = false;
            UpdateTotalCost();
        }
        // A null Field means the record as a whole changed, which is not typing. The nrEmpty test
        // lets just the first typed value of a new row through, so further values in it do not
        // raise the count again.
        if (!Field || *newRow != nrEmpty || NewRecs->State() != dsInsert || !NewRecs->Modified())
            return;
        *newRow = nrCounted;
        AddEntryRows(1);
        UpdateFinishState();
    };
    NewRecs->BeforeCancel = [cancellingInsert, newRow](TDataSet *DataSet) {
        *cancellingInsert = DataSet->State() == dsInsert && *newRow == nrCounted;
        if (DataSet->State() == dsInsert)
            *newRow = nrNone;
    };
    NewRecs->AfterCancel = [this, cancellingInsert](TDataSet *) {
        // Dropping a stored row's edit leaves the count.
        if (*cancellingInsert)
            AddEntryRows(-1);
        *cancellingInsert = false;
        UpdateTotalCost();
        UpdateFinishState();
    };
    NewRecs->AfterDelete = [this](TDataSet *) {
        BatchRulesAccepted = false;
        AddEntryRows(-1);
        UpdateTotalCost();
        RowsChanged();
        UpdateFinishState();
    };
    NewRecs->AfterPost = [this, newRow](TDataSet *) {
        if (*newRow == nrEmpty)
            AddEntryRows(1);
        *newRow = nrNone;
        UpdateTotalCost();
        RowsChanged();
        UpdateFinishState();
    };
    // A second row of an item the page has: the user is told and the row stays being typed. While the job editor
    // loads, the loader drops such rows itself. Other errors are reported once, under the page's routine name.
    const auto duplicate = [](EDatabaseError &E, TDataAction &Action) {
        if (!Errors::IsDuplicateKeyError(E))
            return false;
        VekMessage::ShowMessageBox(
            QStringLiteral("Data Entry Item"), QStringLiteral("Please Note"),
            QStringLiteral("You have already entered this item. Please select another before continuing."),
            VekMessage::mkNote, VekMessage::taCenter);
        Action = daAbort;
        return true;
    };
    const auto report = [](TDataSet *DataSet, EDatabaseError &E, TDataAction &Action, const char *Routine) {
        Errors::ShowErrorTrapDataSet(std::make_exception_ptr(E), DataSet, QLatin1String(Routine));
        Action = daAbort;
    };
    NewRecs->OnPostError = [duplicate, report](TDataSet *DataSet, EDatabaseError &E, TDataAction &Action) {
        // Action is left as it came, so the dataset's usual error handling goes on and the loader
        // gets the error without a message to the user.
        if (Errors::IsDuplicateKeyError(E) && Loading())
            return;
        if (!duplicate(E, Action))
            report(DataSet, E, Action, "New Records Post");
    };
    NewRecs->OnEditError = [duplicate, report](TDataSet *DataSet, EDatabaseError &E, TDataAction &Action) {
        if (!duplicate(E, Action))
            report(DataSet, E, Action, "New Records Post");
    };
    NewRecs->OnDeleteError = [report](TDataSet *DataSet, EDatabaseError &E, TDataAction &Action) {
        report(DataSet, E, Action, "New Records Delete");
    };

    Selections = new TDBGrid(ovWizardPanel1);
    Selections->setObjectName(QStringLiteral("Selections"));
    Selections->SetOptions(dgEditing | dgTitles | dgColLines | dgRowLines | dgEnterToTab | dgAllowInsert | dgAllowDelete);
    Selections->SetDataSource(NewRecsDataSouce.get());
    Selections->setVisible(false);
    Selections->installEventFilter(this);
    DBNavigator1->SetDataSource(NewRecsDataSouce.get());
    DBNavigator1->BeforeAction = [this](TPickNavigator::TNavigateBtn Button) {
        DBNavigator1BeforeAction(NewRecs.get(), Button);
    };
    // Entering a read-only column moves on to the next editable one, or back to the previous one.
    connect(Selections->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &Current, const QModelIndex &Previous) {
                // BackwardNav was set by eventFilter from the key pressed before the move and
                // gives the direction in which read-only columns are skipped. Moves that stay in
                // the same column are ignored, so going up or down does not shift the cell
                // sideways.
                if (Current.isValid() && Current.column() != Previous.column())
                    Global::SelectNextEditableGridField(Selections, nullptr, BackwardNav, false);
            });
    Selections->OnCalcCellColors = [this](TDBGrid *, TField *Field, int, bool, TCellAttributes &Attributes) {
        // The required colours come from ovGlobal, so without it, or while a job loads, the cells
        // keep their usual look.
        if (Loading() || !ovGlobal || !CellFailsRules(Field))
            return;
        Attributes.Brush = ovColors::ToQColor(ovGlobal->DBGridStyle.Required.Color);
        Attributes.FontColor = ovColors::ToQColor(ovGlobal->DBGridStyle.Required.FontColor);
    };

    ovWizardPanel1->OnPost = [this](QObject *) { SaveRecords(); };
    ovWizardPanel1->OnNew = [this](QObject *) { PanelNew(); };
    ovWizardPanel1->OnEntry = [this](QObject *) { PanelEntry(); };
    ovWizardPanel1->OnExit = [this](QObject *Sender) {
        // PanelExit must come before the finish test: settling the pending row may cancel it and
        // lower the entry count that UpdateFinishState looks at.
        PanelExit();
        // Finishing from the page (the wizard window is the sender) after it gave up its last line saves nothing.
        if (Sender && Sender == ovWizard::WizardForm && !UpdateFinishState())
            throw EAbort();
    };
    // Typing starts in the rows' first column.
    ovWizardPanel1->OnActivate = [this](QObject *) {
        // An activity without an entry in the help table gives 0, and the window then keeps the
        // help context it had.
        if (const int help = PageHelpContext(ActivityID); help > 0 && ovWizard::WizardForm)
            ovWizard::WizardForm->setProperty("HelpContext", help);
        if (!Selections->isVisible() || !Selections->isEnabled())
            return;
        Selections->setFocus();
        // RecNo counts from 1 and the grid's model from 0, so record 3 is row 2. The max keeps an
        // empty table, or a row without a number, at row 0 instead of -1.
        if (Selections->model() && Selections->model()->columnCount() > 0)
            Selections->setCurrentIndex(Selections->model()->index(std::max(NewRecs->RecNo() - 1, 0), 0));
    };
    ovWizardPanel1->OnCanFinish = [this](QObject *, bool &CanFinish) {
        if (ovWizard::WizardForm)
            CanFinish = UpdateFinishState();
    };
    // Rows of a page that is dropped (Cancel) no longer count.
    ovWizardPanel1->OnDestroy = [this](QObject *) {
        // The rules point at fields of NewRecs, so they are dropped before the dataset is closed.
        ColumnRules.clear();
        if (NewRecs && NewRecs->Active())
            NewRecs->Close();
        if (!m_KeepRows)
            dbUtil::ExecWorkSQLNoError(QStringLiteral("DELETE FROM ") + m_WorkTable);
    };
}

TMultiPanelForm::~TMultiPanelForm()
{
    // The controls go while the members still exist: the grid and the navigator are bound to
    // NewRecsDataSouce, which is destroyed only after this body has run.
    FreeControls();
}

void TMultiPanelForm::FreeControls()
{
    delete m_Panel.data();
}

TDataSet *TMultiPanelForm::FindEntryDataset(const QString &Name) const
{
    // NewRecs, in any letter case, is the one name known here; another name gives null, which
    // callers have to test for.
    return Name.compare(QLatin1String("NewRecs"), Qt::CaseInsensitive) == 0 ? NewRecs.get() : nullptr;
}

int TMultiPanelForm::PageHelpContext(int ActivityID)
{
    static const std::pair<int, int> table[] = {{1, 9931},  {3, 9831},  {6, 9841},  {7, 9851},  {8, 9861},
                                                {9, 9911},  {10, 9881}, {11, 9891}, {12, 9901}, {14, 9871},
                                                {15, 9921}, {16, 9941}, {17, 9951}, {18, 9961}};
    for (const auto &[activity, context] : table)
        if (activity == ActivityID)
            return context;
    return 0;
}

bool TMultiPanelForm::CostsVisible()
{
    const PABR::TPABRContext &c = PABR::Context();
    // Costs are hidden in one combination alone: mode 1, ShowPdkRexCosts off and a PABRConversion
    // of 0. If one of the three differs, they are shown.
    return !(c.CurrentPABRMode == 1 && !ProgramOptions::Flags().ShowPdkRexCosts && c.PABRConversion == 0);
}

void TMultiPanelForm::SetTotalCostHa(double Value)
{
    TotalCostHa = Value;
    TotCostHa->setText(SysUtils::Format(
        QStringLiteral("Total Cost / ") + Global::GetAreaUnitShortName() + QStringLiteral(" : %m"), Value));
}

// Sums CostHa over the rows in one of two ways. With no row being typed it walks the table and
// remembers each row's cost in RowCostsHa; while one is being typed it works from those remembered
// costs and leaves the cursor where it is. A table without CostHa has its total label hidden.
void TMultiPanelForm::UpdateTotalCost()
{
    TField *cost = NewRecs->FindField(QStringLiteral("CostHa"));
    if (!cost) {
        TotCostHa->setVisible(false);
        return;
    }
    TotCostHa->setVisible(CostsVisible());
    // Moving off a row being typed would post it: the other rows' costs are those last added up, the typed row's
    // is its own as it stands.
    if (Global::IsEditOrInsert(NewRecs.get())) {
        // Record numbers start at 1 and RowCostsHa at 0, hence the i + 1 below. With remembered
        // costs of 10, 20 and 30 and row 2 edited to 25, the total is 25 + 10 + 30 = 65. A new row
        // has edited at 0, so nothing is left out: a new row costing 25 gives 25 + 60 = 85.
        const int edited = NewRecs->State() == dsEdit ? NewRecs->RecNo() : 0;
        double total = cost->AsFloat();
        for (int i = 0; i < RowCostsHa.size(); ++i)
            if (i + 1 != edited)
                total += RowCostsHa[i];
        SetTotalCostHa(total);
        return;
    }
    double total = 0;
    RowCostsHa.clear();
    NewRecs->DisableControls();
    // The walk moves the cursor, so the record number is kept and gone back to afterwards,
    // provided a record of that number still exists. The controls are off meanwhile, so the grid
    // does not follow each step.
    const int current = NewRecs->RecNo();
    for (NewRecs->First(); !NewRecs->Eof(); NewRecs->Next()) {
        RowCostsHa << cost->AsFloat();
        total += cost->AsFloat();
    }
    if (current >= 1 && current <= NewRecs->RecordCount())
        NewRecs->SetRecNo(current);
    NewRecs->EnableControls();
    SetTotalCostHa(total);
}

void TMultiPanelForm::SetCostFieldsVisible()
{
    // The pages that keep a column's visibility as their own.
    static const struct {
        const char *Field;
        QList<const char *> KeptBy;
    } costFields[] = {{"cost", {"TIrriPanelForm"}},
                      {"costha", {}},
                      {"totcst", {"TChemPanelForm", "TMachPanelForm"}},
                      {"unitprice", {"TIrriPanelForm", "THarvPanelForm"}},
                      {"income", {}},
                      {"premiums", {"THarvPanelForm"}},
                      {"totalvalue", {"THarvPanelForm"}},
                      {"oheads", {}},
                      {"fuel", {}},
                      {"contract", {}},
                      {"labour", {}},
                      {"hours", {"TIrriPanelForm"}},
                      {"batchno", {}}};
    // The page is recognised by its class name, so renaming one of the classes listed above means
    // changing its entries there too; otherwise its own column visibility would be overruled here.
    const QLatin1String page(metaObject()->className());
    const bool visible = CostsVisible();
    for (const auto &c : costFields) {
        TField *field = NewRecs->FindField(QLatin1String(c.Field));
        const bool kept = std::any_of(c.KeptBy.begin(), c.KeptBy.end(),
                                      [&](const char *Name) { return page == QLatin1String(Name); });
        if (!field || kept)
            continue;
        // Shown again are only the columns hidden here: a page's own rules (batch tracking) decide the rest.
        if (!visible && field->Visible()) {
            field->SetVisible(false);
            m_CostHidden.insert(field->FieldName());
        } else if (visible && m_CostHidden.remove(field->FieldName())) {
            field->SetVisible(true);
        }
    }
    // isHidden asks about the grid's own setting and not whether it is on screen. A grid not yet
    // placed is skipped, while one on a page that is not showing still gets its columns brought up
    // to date.
    if (!Selections->isHidden())
        Global::SetGridColumnsFromFields(NewRecs.get(), Selections);
}

void TMultiPanelForm::AddColumnRule(TField *Field, int Flags)
{
    ColumnRules.push_back({Field, Flags});
}

// A null value counts as 0, and a field that is not numeric passes whatever its flags. The tests
// run in a fixed order and a later failure overwrites the message: 0 under both crNonZero and
// crAboveZero reports "more than zero". Message keeps its %s, which is for the caller to fill in,
// and is left untouched when the rule holds.
bool TMultiPanelForm::CheckColumnRule(const TColumnRule &Rule, QString &Message)
{
    if (!Rule.Field)
        return true;
    bool ok = true;
    const auto fail = [&](const char *Text) {
        ok = false;
        Message = QLatin1String(Text);
    };
    switch (Rule.Field->DataType()) {
    case ftFloat:
    case ftCurrency:
    case ftBCD: {
        const double v = Rule.Field->IsNull() ? 0 : Rule.Field->AsFloat();
        if ((Rule.Flags & crNonZero) && v == 0)
            fail("%s must be non Zero");
        if ((Rule.Flags & crZeroOrAbove) && v < 0)
            fail("%s must be Zero and above");
        if ((Rule.Flags & crAboveZero) && v <= 0)
            fail("%s must be more than zero");
        break;
    }
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftLargeint:
    case ftAutoInc: {
        const qint64 v = Rule.Field->IsNull() ? 0 : Rule.Field->AsLargeInt();
        if ((Rule.Flags & crNonZero) && v == 0)
            fail("%s must be non Zero");
        if ((Rule.Flags & crZeroOrAbove) && v < 0)
            fail("%s must be Zero and above");
        if ((Rule.Flags & crAboveZero) && v < 1)
            fail("%s must be more than zero");
        break;
    }
    default:
        break;
    }
    return ok;
}

bool TMultiPanelForm::CellFailsRules(const TField *Field) const
{
    for (const TColumnRule &rule : ColumnRules) {
        QString message;
        // A field may have several rules; the first one broken is enough to colour the cell, and
        // the message is not used.
        if (rule.Field == Field && !CheckColumnRule(rule, message))
            return true;
    }
    return false;
}

// Returns whether the job may finish and sets the Commit button to match. For a records ID from 3
// to 22 the entry row count decides, so a job with no rows cannot be finished; for other IDs the
// button is left alone and its present state returned. Without a wizard window the answer is true.
bool TMultiPanelForm::UpdateFinishState()
{
    TWizardForm *wizard = ovWizard::WizardForm;
    if (!wizard)
        return true;
    const int recsID = dbRecs::GetRecsIDForActivityID(PadWizGlobals::GetCurrentActivityID(), true);
    if (recsID >= 3 && recsID <= 22) {
        const bool can = WizardData().EntryRowCount > 0;
        wizard->Commit->setEnabled(can);
        return can;
    }
    return wizard->Commit->isEnabled();
}

void TMultiPanelForm::ApplyToAllRows(const std::function<void()> &Handler)
{
    if (NewRecs->IsEmpty())
        return;
    NewRecs->DisableControls();
    const int current = NewRecs->RecNo();
    // The rows are written in one go: a page of lines recalculated at once is one write of the work file.
    TDatabase *work = dbUtil::WorkDatabaseObject();
    // A transaction that is already open belongs to the caller, so it is neither started nor
    // committed here.
    const bool own = work && !work->InTransaction();
    if (own)
        work->StartTransaction();
    try {
        for (NewRecs->First(); !NewRecs->Eof(); NewRecs->Next()) {
            // Handler is called once for each row, with that row in edit state, and must leave it
            // so for the Post. The first row that raises ends the loop: its edit is dropped, the
            // rows after it stay unchanged and the error goes on to the caller.
            NewRecs->Edit();
            Handler();
            NewRecs->Post();
        }
    } catch (...) {
        // The rows done before keep their new values.
        Global::CancelIfEditing(NewRecs.get());
        if (own && work->InTransaction())
            work->Commit();
        NewRecs->EnableControls();
        throw;
    }
    if (own && work->InTransaction())
        work->Commit();
    if (current >= 1 && current <= NewRecs->RecordCount())
        NewRecs->SetRecNo(current);
    NewRecs->EnableControls();
}

void TMultiPanelForm::ClearAllRows()
{
    Global::CancelIfEditing(NewRecs.get());
    // Counted after the cancel and before the delete. A new row being typed has been taken off the
    // job's count by its own cancel, so this number covers the stored rows alone and can be
    // subtracted as it is.
    const int rows = NewRecs->RecordCount();
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM ") + m_WorkTable);
    // Re-read, not reopened: reopening would make new fields without the page's handlers and columns.
    NewRecs->Refresh();
    AddEntryRows(-rows);
    UpdateTotalCost();
    RowsChanged();
    UpdateFinishState();
}

void TMultiPanelForm::AddRowAfterPost()
{
    // A row that cannot be posted stays being typed, and no new row is started over it.
    if (Global::IsEditOrInsert(NewRecs.get()) && !Global::PostIfEditing(NewRecs.get()))
        return;
    NewRecs->Append();
    if (Selections->isVisible() && Selections->model() && Selections->model()->columnCount() > 0)
        Selections->setCurrentIndex(Selections->model()->index(NewRecs->RecNo() - 1, 0));
}

namespace {

// The crop-monitoring mixes an activity offers: their kind and whether they are limited to the job's common crop.
bool CmonMixKind(int ActivityID, int &CmonType, int &CropID)
{
    // CmonType and CropID are written only when the result is true. The crop is 0 for activity 17
    // and also for a job that has no area list.
    switch (ActivityID) {
    case 6:
    case 18:
        CmonType = ActivityID == 6 ? 2 : 0;
        CropID = WizardData().AreaList ? WizardData().AreaList->GetCommonCropID() : 0;
        return true;
    case 17:
        CmonType = 1;
        CropID = 0;
        return true;
    default:
        return false;
    }
}

int CommonCropID()
{
    return WizardData().AreaList ? WizardData().AreaList->GetCommonCropID() : 0;
}

double FloatOf(TDataSet *DataSet, const char *Field)
{
    TField *f = DataSet->FindField(QLatin1String(Field));
    // A field the dataset lacks reads as 0, which lets the same code serve mix and entry tables
    // with different columns.
    return f ? f->AsFloat() : 0;
}

} // namespace

// Null means the activity offers no mixes, and callers must test for it. The crop-monitoring
// activities are tried first, since they share one kind of query that is told apart by type and
// crop.
std::unique_ptr<TovQuery> TMultiPanelForm::CreateMixQuery() const
{
    int cmonType = 0, cropID = 0;
    if (CmonMixKind(ActivityID, cmonType, cropID))
        return ListFillMixQueries::CreateCMonMixQuery(cmonType, cropID);
    switch (ActivityID) {
    case 3:
        return ListFillMixQueries::CreateMixQuery(QStringLiteral("ChemMixes"));
    case 7:
        return ListFillMixQueries::CreateMixQuery(QStringLiteral("FertMixes"));
    case 12:
        return ListFillMixQueries::CreateMixQuery(QStringLiteral("MachMixes"));
    case 15:
        return ListFillMixQueries::CreateMixQuery(QStringLiteral("CropMixes"));
    default:
        return nullptr;
    }
}

void TMultiPanelForm::FillMixMenu()
{
    const auto click = [this](QAction *Item) { AppHooks::Guarded([this, Item] { MixesSubMenuClick(Item); }); };
    ChooseMix->clear();
    ChooseMix->setEnabled(true);
    // A submenu and the entry that opens it have separate enabled states, so both are set, here
    // and in the branch without mixes.
    ChooseMix->menuAction()->setEnabled(true);
    if (std::unique_ptr<TovQuery> mixes = CreateMixQuery()) {
        dBLists::FillMixes(ChooseMix, mixes.get(), click);
    } else {
        ChooseMix->setEnabled(false);
        ChooseMix->menuAction()->setEnabled(false);
    }
}

// Undoes the ampersand escaping of a menu caption so that the text can be compared with the stored
// name. "A && B" becomes "A & B", and "&Base" becomes "Base", because a single ampersand is just a
// shortcut mark and is dropped; one at the very end is dropped as well.
QString TMultiPanelForm::MixNameOfCaption(const QString &Caption)
{
    QString name;
    for (qsizetype i = 0; i < Caption.size(); ++i) {
        if (Caption[i] != u'&')
            name += Caption[i];
        else if (i + 1 < Caption.size() && Caption[i + 1] == u'&')
            name += Caption[++i];
    }
    return name;
}

void TMultiPanelForm::MixesSubMenuClick(QAction *Item)
{
    std::unique_ptr<TovQuery> mix = CreateMixQuery();
    // The row being typed is posted first; if that fails, or the activity has no mixes, nothing is
    // inserted and the page stays as it is.
    if (!mix || !Global::PostIfEditing(NewRecs.get()))
        return;
    mix->Open();
    const QString name = MixNameOfCaption(Item->text());
    // An answer of No clears the page before the mix goes in; other answers add to the rows there.
    // With an empty page the question is not asked.
    if (!NewRecs->IsEmpty() &&
        VekMessage::AskYesNoYesDefault(
            QStringLiteral("Inserting a Mix"), QStringLiteral("Confirmation"),
            QStringLiteral("Do you wish to Add To your existing selection(s)? \n\nSelect \"Yes\" To Add or \"No\" to "
                           "Replace."),
            VekMessage::mkQuestion, VekMessage::taCenter) == VekMessage::mrNo)
        ClearAllRows();
    // The query's name in lower case picks the branch in the loop: machinery, crop monitoring or
    // crops, and for other names rows keyed by ConID.
    const QString kind = mix->Name().toLower();
    const bool horticulture = Version::Flags().Horticulture;
    NewRecs->DisableControls();
    // Runs on every way out of the function, an exception included, so the grid is not left
    // frozen.
    const auto enable = qScopeGuard([this] { NewRecs->EnableControls(); });
    // Moves to the row that already has this key, or appends one, and leaves it in edit state with
    // the key set. An item that is both on the page and in the mix therefore takes over the mix's
    // values instead of becoming a duplicate row, which posting would refuse.
    const auto row = [this](const char *Key, int ID) {
        if (NewRecs->Locate(QLatin1String(Key), ID))
            NewRecs->Edit();
        else
            NewRecs->Append();
        NewRecs->FieldByName(QLatin1String(Key))->SetAsInteger(ID);
    };
    for (mix->First(); !mix->Eof(); mix->Next()) {
        // Only the open client's mix: a shared file holds other clients' mixes of the same name.
        TField *client = mix->FindField(QStringLiteral("ClientID"));
        if (mix->FieldByName(QStringLiteral("MixName"))->AsString() != name ||
            (client && client->AsInteger() != AppContext::CurrentClientID))
            continue;
        const double rate = FloatOf(mix.get(), "Rate");
        try {
            if (kind == QLatin1String("machmixes")) {
                const int method = mix->FieldByName(QStringLiteral("MethodID"))->AsInteger();
                row("MethodID", method);
                // Work costed by the hour takes its hours from the mix's rate per area.
                std::unique_ptr<TovQuery> types = dbUtil::OpenQuery(
                    QStringLiteral("select contractcosttype,fuelcosttype, labourcosttype,workcosttype from worklist "
                                   "where methodid = ") +
                        QString::number(method),
                    dbUtil::ooReRaise);
                bool hourly = false;
                // A single "T" among the four cost types makes the work hourly. A method without a
                // row in worklist leaves hourly false, and its Hours are then not set from the
                // mix.
                for (int i = 0; !types->Eof() && i < types->Fields().Count(); ++i)
                    hourly = hourly || types->Fields()[i]->AsString() == QLatin1String("T");
                // A rate of 0.25 over a total worked area of 50 gives 12.5 hours. SaveAsMix1Click
                // makes the opposite step when it stores the mix, so the same mix fits jobs of
                // different size.
                if (hourly)
                    NewRecs->FieldByName(QStringLiteral("Hours"))
                        ->SetAsFloat(Global::RoundToDecimals(2, rate * WizardData().TotalWorkedArea));
            } else if (kind == QLatin1String("cmonmixes")) {
                row("ProblemID", mix->FieldByName(QStringLiteral("CmonItemID"))->AsInteger());
            } else if (kind == QLatin1String("cropmixes")) {
                const int variety = mix->FieldByName(QStringLiteral("VarietyID"))->AsInteger();
                // The crop is looked up from the variety, and a variety without a row there gives
                // a CropID of -1.
                std::unique_ptr<TovQuery> crop = dbUtil::OpenQuery(
                    QStringLiteral("SELECT CropID FROM CropVarieties WHERE VarietyID = ") + QString::number(variety),
                    dbUtil::ooReRaise);
                row("VarietyID", variety);
                NewRecs->FieldByName(QStringLiteral("CropID"))
                    ->SetAsInteger(crop->Eof() ? -1 : crop->Fields()[0]->AsInteger());
                NewRecs->FieldByName(QStringLiteral("SowRate"))->SetAsFloat(rate);
                NewRecs->FieldByName(QStringLiteral("SowDepth"))->SetAsFloat(FloatOf(mix.get(), "SowDepth"));
                NewRecs->FieldByName(QStringLiteral("RowSpacing"))->SetAsFloat(FloatOf(mix.get(), "RowSpacing"));
            } else {
                row("ConID", mix->FieldByName(QStringLiteral("ConID"))->AsInteger());
                if (TField *factor = NewRecs->FindField(QStringLiteral("ConcentrationFactor")))
                    factor->SetAsFloat(FloatOf(mix.get(), "ConcentrationFactor"));
                NewRecs->FieldByName(QStringLiteral("Rate"))->SetAsFloat(rate);
                TField *water = NewRecs->FindField(QStringLiteral("PCWater"));
                const double per100 = FloatOf(mix.get(), "UnitsPer100Ltrs");
                // PCWater is taken from the mix's UnitsPer100Ltrs only with the Horticulture flag
                // set, the column shown and a value above 0; otherwise the row keeps what it has.
                if (horticulture && water && water->Visible() && per100 > 0)
                    water->SetAsFloat(per100);
            }
        } catch (...) {
            // A row that cannot take the mix's values is left out; the others are applied.
            Global::CancelIfEditing(NewRecs.get());
            continue;
        }
        // A row whose post reports failure is cancelled, so the next line of the mix does not
        // start with this one still open.
        if (!Global::PostIfEditing(NewRecs.get()))
            Global::CancelIfEditing(NewRecs.get());
    }
    NewRecs->First();
}

void TMultiPanelForm::SaveAsMix1Click()
{
    if (!Global::PostIfEditing(NewRecs.get()))
        return;
    const auto has = [this](const char *Field) { return NewRecs->FindField(QLatin1String(Field)) != nullptr; };
    // Owns the lines until the function ends. The list handed to the dialog holds plain pointers
    // to them, so this vector must stay alive until the dialog has closed.
    std::vector<std::unique_ptr<TMixInfo>> items;
    {
        NewRecs->DisableControls();
        const int current = NewRecs->RecNo();
        // Runs at the end of this inner block, before the dialog opens: the cursor is back on its
        // row and the grid live again while the user types a name.
        const auto restore = qScopeGuard([&] {
            if (current >= 1 && current <= NewRecs->RecordCount())
                NewRecs->SetRecNo(current);
            NewRecs->EnableControls();
        });
        TDataSet *r = NewRecs.get();
        for (r->First(); !r->Eof(); r->Next()) {
            auto item = std::make_unique<TMixInfo>();
            // Negative amounts are stored as 0. ConcentrationFactor does not go through this and
            // keeps its sign.
            const auto positive = [r](const char *Field) { return std::max(FloatOf(r, Field), 0.0); };
            // The columns of the table tell which kind of line this is, and the order of the tests
            // matters. A table with both MethodID and VarietyID is not taken for machinery; it
            // falls through to the ConID test and then to the variety one.
            if (has("MethodID") && !has("VarietyID")) {
                item->ItemID = r->FieldByName(QStringLiteral("MethodID"))->AsInteger();
                const double area = WizardData().TotalWorkedArea;
                // Hours are stored per unit of worked area: 12.5 hours over 50 gives 0.25. Without
                // a worked area the rate is 0, which avoids the division by zero.
                item->Rate = area != 0 ? FloatOf(r, "Hours") / area : 0;
            } else if (has("ConID")) {
                item->ItemID = r->FieldByName(QStringLiteral("ConID"))->AsInteger();
                item->Rate = positive("Rate");
                item->ConcentrationFactor = FloatOf(r, "ConcentrationFactor");
                item->PCWater = positive("PCWater");
            } else if (has("VarietyID")) {
                item->ItemID = r->FieldByName(QStringLiteral("VarietyID"))->AsInteger();
                if (TField *main = r->FindField(QStringLiteral("MainCrop")))
                    item->MainCrop = main->AsBoolean();
                item->Rate = positive("SowRate");
                item->RowSpacing = positive("RowSpacing");
                item->SowDepth = positive("SowDepth");
            } else if (has("ProblemID")) {
                item->ItemID = r->FieldByName(QStringLiteral("ProblemID"))->AsInteger();
            }
            items.push_back(std::move(item));
        }
    }
    QList<const TMixInfo *> lines;
    for (const auto &item : items)
        lines.append(item.get());
    // A page without rows gives an empty list here, and SaveItemsAsMix answers that with its own
    // message.
    Mixes::SaveItemsAsMix(lines, ActivityID, CommonCropID());
}

void TMultiPanelForm::BrowseRenameDeleteMixes1Click()
{
    Mixes::ShowMixesBrowser(ActivityID, CommonCropID());
}

void TMultiPanelForm::UpdateTips()
{
    // The tip controls are looked up by object name because a page need not have them. Without a
    // TipPanel the menu entry is hidden too, since it would have nothing to switch.
    auto *panel = findChild<QWidget *>(QStringLiteral("TipPanel"));
    ShowTips->setVisible(panel != nullptr);
    if (!panel)
        return;
    const bool shown = TipsShown();
    ShowTips->setChecked(shown);
    panel->setVisible(shown);
    if (auto *spacer = findChild<QWidget *>(QStringLiteral("paSpacer")))
        spacer->setVisible(shown);
    auto *text = findChild<QLabel *>(QStringLiteral("TipText"));
    // With the tips hidden the database is not asked for their text; it is read when they are
    // switched on or the page is next entered.
    if (!shown || !text)
        return;
    std::unique_ptr<TovQuery> tips =
        dbUtil::OpenQuery(QStringLiteral("SELECT Tips FROM Activities WHERE ActivityID=") + QString::number(ActivityID),
                          dbUtil::ooReRaise);
    const QString tip = tips->Eof() ? QString() : tips->Fields()[0]->AsString();
    text->setText(tip.isEmpty() ? QStringLiteral("Use the tools menu to add new items\nCtrl-Enter to add another line")
                                : tip);
}

void TMultiPanelForm::ShowTipsClick()
{
    TipsShown() = ShowTips->isChecked();
    // Written under the key the constructor reads, so pages made later start with this choice.
    // Pages that already exist take it over from the shared flag when PanelEntry next calls
    // UpdateTips.
    ConfigFiler::SetConfigBoolean(5, QStringLiteral("PadShowTips"), TipsShown());
    UpdateTips();
}

void TMultiPanelForm::DBNavigator1BeforeAction(TDataSet *DataSet, int Button)
{
    if (Button == TPickNavigator::nbInsert) {
        // The insert button adds its row at the end of the table and not before the current one,
        // so new lines stay in the order they were typed.
        DataSet->Append();
        // The new line is typed into from its first cell, whatever box held the focus before.
        if (DataSet == NewRecs.get() && Selections->isVisible() && Selections->isEnabled() && Selections->model()) {
            // Looks for the first column that is shown: with columns 0 and 1 hidden it ends at 2.
            // The loop does not run past the last column, even if that one is hidden as well.
            int column = 0;
            while (column < Selections->model()->columnCount() - 1 && Selections->isColumnHidden(column))
                ++column;
            // An appended row has no record number yet: it is the grid's last.
            const int row = NewRecs->RecNo() > 0 ? NewRecs->RecNo() - 1 : Selections->model()->rowCount() - 1;
            Selections->setFocus(Qt::OtherFocusReason);
            Selections->setCurrentIndex(Selections->model()->index(row, column));
        }
        // The row has already been added, so the navigator's own insert is stopped with the silent
        // exception; without it a second new row would follow.
        throw EAbort();
    }
    // There is no row to delete, so the table is read again, the grid repainted and the
    // navigator's own delete stopped.
    if (Button == TPickNavigator::nbDelete && DataSet->IsEmpty()) {
        DataSet->Refresh();
        if (DataSet == NewRecs.get() && !Selections->isHidden())
            Selections->viewport()->update();
        throw EAbort();
    }
}

void TMultiPanelForm::AddNewItemRow(TDataSet *Items, int NewID, const QString &IDField, const QString &DisplayField,
                                    const QString &EntryField)
{
    QList<TDBGrid::TPickItem> choices;
    // Closed and opened again so that an item stored since the last read is among the choices and
    // can be located below. Refilling the pick list comes before the new row, so the row's ID has
    // its display text.
    dbUtil::SafeCloseDataset(Items);
    dbUtil::SafeOpenDataset(Items);
    for (Items->First(); !Items->Eof(); Items->Next())
        choices.append({Items->FieldByName(DisplayField)->AsString(), Items->FieldByName(IDField)->AsInteger()});
    Selections->SetPickList(EntryField, choices);
    // An ID that is not among the items leaves the pick list refreshed but starts no row.
    if (!Items->Locate(IDField, NewID))
        return;
    if (Selections->isVisible() && Selections->isEnabled())
        Selections->setFocus();
    NewRecs->Append();
    NewRecs->FieldByName(EntryField)->SetAsInteger(NewID);
    if (Selections->model() && Selections->model()->columnCount() > 1)
        Selections->setCurrentIndex(Selections->model()->index(NewRecs->RecNo() - 1, 1));
}

void TMultiPanelForm::AllocateCostsClick()
{
    // A year that is blank or not a number is passed on as 0.
    AllocCosts::ShowCostAllocation(WizardData().Year.trimmed().toInt(), CostAllocation);
}

// Copies rows by field name. Fields that Records lacks and read-only ones keep what Append gave
// them, so the two tables need not have the same columns. Each post goes through the dataset
// events above, so the loaded rows are counted without a further call.
void TMultiPanelForm::LoadRows(TDataSet *Records)
{
    for (Records->First(); !Records->Eof(); Records->Next()) {
        NewRecs->Append();
        for (int i = 0; i < NewRecs->Fields().Count(); ++i) {
            TField *target = NewRecs->Fields()[i];
            if (TField *source = Records->FindField(target->FieldName()); source && !target->ReadOnly())
                target->SetValue(source->Value());
        }
        NewRecs->Post();
    }
}

// Step writes to fields whose change handlers may call back here; the page's one flag turns those
// inner calls into nothing, which ends the loop between fields that derive from each other. A Step
// that raises is not passed on: the field named by Result is set to 0, and a failure of that is
// swallowed as well. Without a row being typed nothing happens.
void TMultiPanelForm::Recalc(const char *Result, const std::function<void()> &Step)
{
    if (Recalculating || !Global::IsEditOrInsert(NewRecs.get()))
        return;
    Recalculating = true;
    try {
        Step();
    } catch (...) {
        try {
            NewRecs->FieldByName(QLatin1String(Result))->SetAsFloat(0);
        } catch (...) {
        }
    }
    Recalculating = false;
}

void TMultiPanelForm::CheckBatchRulesOnExit(int InvKind, const QString &TypeField)
{
    const bool forward = ovWizard::WizardForm ? ovWizard::WizardForm->MovingForwards : true;
    TField *batch = NewRecs->FindField(QStringLiteral("BatchNo"));
    // Going back is not checked, and neither is a page whose batch column is missing or hidden.
    // Without a wizard window leaving counts as going forward.
    if (!forward || !batch || !batch->Visible() || BatchRulesAccepted)
        return;
    int flags =
        PadGlobals::itAskBatch | PadGlobals::itCheckLocation | PadGlobals::itAskLocation | PadGlobals::itActualsOnly;
    if (InvStock::IsBatchNoEntryRequired(InvKind, QString()))
        flags |= PadGlobals::itCheckBatch;
    for (NewRecs->First(); !NewRecs->Eof(); NewRecs->Next()) {
        const QString text = batch->AsString().trimmed();
        int rowFlags = flags;
        if (!TypeField.isEmpty()) {
            // With a TypeField the row's own type decides whether a batch number is compulsory,
            // replacing the answer found for the kind as a whole. Rows of one page can therefore
            // differ.
            rowFlags &= ~PadGlobals::itCheckBatch;
            if (InvStock::IsBatchNoTrackingMandatory(InvKind, NewRecs->FieldByName(TypeField)->AsString()))
                rowFlags |= PadGlobals::itCheckBatch;
        }
        bool go = false;
        if (!PadGlobals::ValidateInvTrackingRules(DialogTitle->text(), rowFlags, text, go, text)) {
            // With go set, a row that fails is let through, the rows after it are not looked at,
            // and the check stays off until a value is changed or a row deleted. Without it the
            // exception keeps the page open with the cursor on the failing row.
            if (go) {
                BatchRulesAccepted = true;
                return;
            }
            throw EAbort();
        }
    }
}

// The widgets appear in the order they are added: the grid, which takes all the spare height, then
// Below if there is one, then the bar with navigator, tools and total. Meant for one call per
// page, since each call adds another double-click connection.
void TMultiPanelForm::PlaceEntryGrid(QWidget *Below)
{
    Selections->setVisible(true);
    Body->addWidget(Selections, 1);
    if (Below)
        Body->addWidget(Below);
    Body->addWidget(Panel4);
    Panel4->setVisible(true);
    Tools->setVisible(true);
    connect(Selections, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &Index) {
        TField *f = Selections->ColumnField(Index.column());
        if (f && f->FieldName() == QLatin1String("BatchNo"))
            AppHooks::Guarded([this] { BatchDlgCustomDlg(); });
    });
}

bool TMultiPanelForm::PrepareBatchRow(int ItemID, const QString &ItemWord)
{
    if (ItemID <= 0) {
        VekMessage::ShowMessageBox(dbRecs::GetDisplayNameForActivityID(ActivityID), QStringLiteral("Please Note"),
                                   QStringLiteral("Please specify the %1 before proceeding.").arg(ItemWord),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return false;
    }
    if (!Global::IsEditOrInsert(NewRecs.get()))
        NewRecs->Edit();
    TField *batchID = NewRecs->FieldByName(QStringLiteral("BatchID"));
    // An ID of 1 or more is kept, and only a row without one takes a new ID. Preparing the same
    // row again therefore does not cut it off from the batch it already refers to.
    if (batchID->AsInteger() < 1)
        batchID->SetAsInteger(Formulae::GetNextPrimaryID());
    return true;
}

void TMultiPanelForm::ShowEntryFields(const QList<QPair<const char *, QString>> &Fields)
{
    // All fields are hidden first, so the list names exactly the columns to show. Its order has no
    // effect on theirs, since just the visibility and the label are set.
    for (int i = 0; i < NewRecs->Fields().Count(); ++i)
        NewRecs->Fields()[i]->SetVisible(false);
    for (const auto &[name, label] : Fields) {
        TField *f = NewRecs->FieldByName(QLatin1String(name));
        f->SetVisible(true);
        f->SetDisplayLabel(label);
    }
}

// For rows that come or go without the dataset's events. A row posted or deleted through NewRecs
// is counted there already and would be counted twice if it were also passed here.
void TMultiPanelForm::AddEntryRowCount(int Count)
{
    AddEntryRows(Count);
    UpdateFinishState();
}

bool TMultiPanelForm::EditorLoading()
{
    return Loading();
}

void TMultiPanelForm::SetupBatchColumn()
{
    TField *batch = NewRecs->FieldByName(QStringLiteral("BatchNo"));
    // One column serves both batch numbers and locations, so tracking either of them shows it and
    // offers its picker.
    const bool numbers = PadGlobals::BatchNumbersTracked(), locations = PadGlobals::LocationsTracked();
    PadGlobals::ConfigureBatchLocationColumn(nullptr, batch, numbers, locations);
    batch->SetVisible(numbers || locations);
    OfferBatchPicker(numbers || locations);
}

// May be called again when the answer changes: false removes the picker that an earlier true put
// on the column.
void TMultiPanelForm::OfferBatchPicker(bool Tracked)
{
    if (Tracked)
        Selections->SetCellDialog(
            QStringLiteral("BatchNo"),
            [this](TDBGrid *, TField *) { AppHooks::Guarded([this] { BatchDlgCustomDlg(); }); }, true);
    else
        Selections->ClearCellDialog(QStringLiteral("BatchNo"));
}

// A kind counts only if its program option is on and its activity is part of the job. PanelNew and
// PanelEntry both call this, so activities added to the job or taken out of it since the last
// visit are noticed.
void TMultiPanelForm::UpdateJobFlags()
{
    const auto &flags = ProgramOptions::Flags();
    JobHasMachinery = flags.Machinery && PadWizGlobals::IsActivityInCurrentJob(12);
    JobHasManual = flags.Manual && PadWizGlobals::IsActivityInCurrentJob(9);
    JobHasChemical = flags.Chemicals && PadWizGlobals::IsActivityInCurrentJob(3);
}

void TMultiPanelForm::PanelNew()
{
    CostAllocation = {100, 0, 0, 0, 0};
    SetTotalCostHa(0);
    UpdateJobFlags();
    // A row still being typed is dropped, not posted; the cancel events correct the count and the
    // total.
    Global::CancelIfEditing(NewRecs.get());
}

void TMultiPanelForm::PanelEntry()
{
    UpdateTotalCost();
    UpdateTips();
    UpdateJobFlags();
}

void TMultiPanelForm::PanelExit()
{
    // A box of the page holding text its field refuses keeps the page.
    for (TwwDBSpinEdit *box : ovWizardPanel1->findChildren<TwwDBSpinEdit *>())
        if (!box->Settle())
            throw EAbort();
    // Comes after the boxes, so that what they held is already in the row when it is decided
    // whether to post it.
    SettlePendingRow();
}

// Works like Recalc, but with a flag of the caller's, so separate groups of handlers do not block
// each other, and with errors passed on. The flag is lowered before the error leaves; otherwise
// the handler would stay off from then on.
void TMultiPanelForm::RunGuarded(bool &Flag, const std::function<void()> &Step)
{
    if (Flag || !Global::IsEditOrInsert(NewRecs.get()))
        return;
    Flag = true;
    try {
        Step();
    } catch (...) {
        Flag = false;
        throw;
    }
    Flag = false;
}

void TMultiPanelForm::SettlePendingRow()
{
    if (!Global::IsEditOrInsert(NewRecs.get()))
        return;
    // The grid's first column decides whether the row counts as filled; without a visible grid the
    // table's first field does. A row with that cell empty is dropped even if other cells were
    // typed into, apart from the harvest case below.
    TField *first = nullptr;
    if (Selections->isVisible() && Selections->ColumnCount() > 0)
        first = Selections->ColumnField(0);
    if (!first && NewRecs->Fields().Count() > 0)
        first = NewRecs->Fields()[0];
    bool filled = first && !first->AsString().trimmed().isEmpty();
    // A harvest row is filled by its quantities or destination alone.
    if (!filled && m_WorkTable.compare(QLatin1String("harvrecswork"), Qt::CaseInsensitive) == 0) {
        for (const char *name : {"TotUnits", "TotCottonUnits", "HarvDestID"})
            if (TField *f = NewRecs->FindField(QLatin1String(name)); f && f->AsFloat() > 0)
                filled = true;
    }
    if (filled)
        Global::PostIfEditing(NewRecs.get());
    else
        Global::CancelIfEditing(NewRecs.get());
}

bool TMultiPanelForm::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == Selections && Event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(Event);
        // Noted before the grid handles the key, because the column handler set up in the
        // constructor reads it during the move. Left, Backtab and Shift+Tab go backward; every
        // other key resets it to forward.
        BackwardNav = key->key() == Qt::Key_Backtab ||
                      (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier)) ||
                      key->key() == Qt::Key_Left;
        const bool ctrlOnly = key->modifiers() == Qt::ControlModifier;
        if (ctrlOnly && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            // The key is swallowed after the row is added, so the grid does not act on it as well.
            AppHooks::Guarded([this] { AddRowAfterPost(); });
            return true;
        }
        // Swallowed on an empty table, where there is no row to delete; with rows the key goes on
        // to the grid.
        if (ctrlOnly && key->key() == Qt::Key_Delete && NewRecs->IsEmpty())
            return true;
    }
    return QWidget::eventFilter(Watched, Event);
}
