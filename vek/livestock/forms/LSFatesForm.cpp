/*
 * Maintains the LS_Fates table in a modal grid window and, in a second dialog, lets a caller pick
 * one fate and its date. In the window, the grid and buttons work on the current record of one
 * live query; adding, editing, deleting, sorting or changing tab first posts a pending edit. The
 * query's events then fill new rows, check names, confirm deletions and tie a status change of
 * existing animals to the fate's row in one transaction. The constructor opens no data, so Prepare
 * must run before the window is shown. The dialog narrows from death or culling to a type, then to
 * a fate, and turns OK on through CanAccept.
 */
#include "vek/livestock/forms/LSFatesForm.h"

#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/Formulae.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/livestock/LSBoundSQL.h"
#include "vek/livestock/LSSetupLists.h"
#include "vek/livestock/forms/LSSetupModes.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The OV_Type.Name value that groups the disposal types. The grid's pick list, the dialog's type
// list and the type editor all use it, so an edited type turns up in each of them.
const QString kDisposalTypeList = QStringLiteral("LS_DisposalType");

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// The maintenance window

TFatesForm::TFatesForm(QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(QStringLiteral("FatesForm"));
    auto *main = new QVBoxLayout(this);
    paHeading = LSSetupModes::HeadingPanel(this);
    main->addWidget(paHeading);
    tcLSFates = new QTabBar(this);
    tcLSFates->setObjectName(QStringLiteral("tcLSFates"));
    tcLSFates->addTab(QStringLiteral("Death Causes"));
    tcLSFates->addTab(QStringLiteral("Culling Reasons"));
    main->addWidget(tcLSFates);
    FQuery = std::make_unique<TovQuery>();
    FQuery->SetDatabaseName(dbUtil::CurrentDataAlias);
    FQuery->SetRequestLive(true);
    FSource = std::make_unique<TDataSource>(FQuery.get());
    grdFates = new TDBGrid(this);
    grdFates->setObjectName(QStringLiteral("grdFates"));
    grdFates->setToolTip(QString());
    grdFates->CheckBoxFields = {QStringLiteral("MakesAnimalInactive"), QStringLiteral("AdminOnly")};
    grdFates->SetDataSource(FSource.get());
    // The columns fill the grid's width, whichever of them the mode shows last.
    grdFates->horizontalHeader()->setStretchLastSection(true);
    main->addWidget(grdFates, 1);
    auto *buttons = new QHBoxLayout;
    btNewType = new QPushButton(QStringLiteral("Disposal &Types..."), this);
    btAdd = new QPushButton(QStringLiteral("&Add..."), this);
    btEdit = new QPushButton(QStringLiteral("&Edit..."), this);
    btDelete = new QPushButton(QStringLiteral("&Delete..."), this);
    btClose = new QPushButton(QStringLiteral("&Close"), this);
    buttons->addWidget(btNewType);
    buttons->addStretch();
    for (QPushButton *b : {btAdd, btEdit, btDelete, btClose})
        buttons->addWidget(b);
    main->addLayout(buttons);

    // The rights are worked out once per window; Prepare, UpdateButtons and the title click only
    // read CanEdit.
    SetEditRights();
    StatusChanged = false;

    FQuery->OnNewRecord = [this](TDataSet *) { NewRecord(); };
    FQuery->BeforePost = [this](TDataSet *) { BeforePost(); };
    FQuery->AfterPost = [this](TDataSet *) { AfterPost(); };
    // A failed write of the row must also undo what BeforePost wrote for the animals in the same
    // transaction.
    FQuery->OnPostError = [this](TDataSet *, EDatabaseError &, TDataAction &) { PostFailed(); };
    FQuery->BeforeDelete = [this](TDataSet *) { BeforeDelete(); };
    // Runs on every open, so each reopening by tab or sort order sets the change hook and the
    // column layout again.
    FQuery->AfterOpen = [this](TDataSet *) {
        if (TField *f = FQuery->FindField(QStringLiteral("MakesAnimalInactive")))
            f->OnChange = [this](TField *) { StatusChanged = true; };
        ApplyColumns();
    };
    FSource->OnDataChange = [this](TDataSource *, TField *) { UpdateButtons(); };

    // Connected only after both tabs exist: adding the first tab to an empty QTabBar already emits
    // currentChanged, which would open the query before Prepare has set the window up.
    connect(tcLSFates, &QTabBar::currentChanged, this, [this](int Index) {
        Guarded(QStringLiteral("TFatesForm.tcLSFatesChange()"), [&] { tcLSFatesChange(Index); });
    });
    connect(grdFates->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int Column) {
        if (TField *f = grdFates->ColumnField(Column))
            Guarded(QStringLiteral("TFatesForm.grdFatesTitleButtonClick()"),
                    [&] { grdFatesTitleButtonClick(f->FieldName()); });
    });
    connect(btAdd, &QPushButton::clicked, this,
            [this] { Guarded(QStringLiteral("TFatesForm.btAddClick()"), [this] { btAddClick(); }); });
    connect(btEdit, &QPushButton::clicked, this,
            [this] { Guarded(QStringLiteral("TFatesForm.btEditClick()"), [this] { btEditClick(); }); });
    connect(btDelete, &QPushButton::clicked, this,
            [this] { Guarded(QStringLiteral("TFatesForm.btDeleteClick()"), [this] { btDeleteClick(); }); });
    connect(btNewType, &QPushButton::clicked, this,
            [this] { Guarded(QStringLiteral("TFatesForm.btNewTypeClick()"), [this] { btNewTypeClick(); }); });
    connect(btClose, &QPushButton::clicked, this, [this] { btCloseClick(); });
}

TFatesForm::~TFatesForm()
{
    // The grid is a child widget and outlives this destructor's body, so it must let go of the
    // data source before the source and then the query are freed.
    grdFates->SetDataSource(nullptr);
    FSource.reset();
    FQuery.reset();
}

// Keeps exceptions from leaving a Qt slot. EAbort, which BeforePost and BeforeDelete raise to stop
// an operation, ends the command silently; anything else goes to the error trap under the
// routine's name.
void TFatesForm::Guarded(const QString &Routine, const std::function<void()> &Step)
{
    try {
        Step();
    } catch (const EAbort &) {
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), Routine);
    }
}

void TFatesForm::SetEditRights()
{
    // IARAdminWrite counts only while UseLivestockAndSA is on. With that setting off, a user who
    // has this right alone gets a read-only window.
    CanEdit = LSSetupModes::IsAdmin() || (LSSettings::UseLivestockAndSA() && LSSetupModes::IARAdminWrite()) ||
              LSSetupModes::ConfigAdminWrite();
}

// The fates store a TypeID; the pick list gives the grid the text to show for it. Prepare loads
// it, and btNewTypeClick loads it again after the types were edited.
void TFatesForm::FillDisposalTypes()
{
    QList<TDBGrid::TPickItem> items;
    const std::unique_ptr<TovQuery> q =
        LSBoundSQL::Open(QStringLiteral("SELECT DisplayValue, TypeID FROM OV_Type WHERE Name = :Name ORDER BY "
                                        "DisplayValue"),
                         {{QStringLiteral("Name"), kDisposalTypeList}});
    for (q->First(); !q->Eof(); q->Next())
        items << TDBGrid::TPickItem{q->Field(0)->AsString(), q->Field(1)->AsInteger()};
    grdFates->SetPickList(QStringLiteral("DisposalType"), items);
}

void TFatesForm::Prepare()
{
    FillDisposalTypes();
    const bool withAnimals = LSSettings::UseLivestockAndSA();
    const QString caption =
        withAnimals ? QStringLiteral("Livestock Fates and Disposal Codes") : QStringLiteral("Livestock Fates");
    setWindowTitle(caption);
    paHeading->setText(caption);
    // Without the animal side only tab 0 remains, so OpenFates lists just the rows with InPickList
    // set and NewRecord sets it on every added row. The count check lets Prepare run twice on one
    // form.
    if (!withAnimals) {
        btNewType->setText(QStringLiteral("Fate Types..."));
        if (tcLSFates->count() > 1)
            tcLSFates->removeTab(1);
    }
    for (QPushButton *b : {btAdd, btEdit, btNewType, btDelete})
        b->setEnabled(CanEdit);
    // Sets or clears the single dgEditing bit and leaves the grid's other options as they are.
    grdFates->SetOptions(CanEdit ? grdFates->Options() | dgEditing : grdFates->Options() & ~dgEditing);
    // Must come before the width is summed: opening triggers ApplyColumns, which hides columns and
    // fits the rest to their contents.
    OpenFates();
    int width = 0;
    for (int c = 0; c < grdFates->ColumnCount(); ++c)
        if (!grdFates->isColumnHidden(c))
            width += grdFates->columnWidth(c);
    // 170 is added to the visible columns, within 449 and 800: columns of 500 give 670, 700 would
    // give 870 and is cut to 800, and 200 gives 449. At 279 both branches meet, as 279 + 170 =
    // 449.
    resize(width >= 279 ? std::min(width + 170, 800) : 449, 420);
}

// Called from the query's AfterOpen, when the fields exist. Fields are fetched with FieldByName,
// which raises an error for an unknown name, so each one named here has to stay in the SELECT of
// OpenFates.
void TFatesForm::ApplyColumns()
{
    const bool withAnimals = LSSettings::UseLivestockAndSA();
    const bool pemberlo = LSSettings::IsPemberloClient();
    auto field = [this](const char *Name) { return FQuery->FieldByName(QLatin1String(Name)); };
    // FateID, ClientID and InPickList are kept out of sight but must be selected, because
    // NewRecord writes them.
    for (const char *hidden : {"FateID", "ClientID", "InPickList", "URI"})
        field(hidden)->SetVisible(false);
    field("Name")->SetDisplayLabel(QStringLiteral("Name"));
    TField *type = field("DisposalType");
    type->SetDisplayLabel(withAnimals ? QStringLiteral("Disposal Type") : QStringLiteral("Fate Type"));
    if (!pemberlo)
        type->SetDisplayLabel(QStringLiteral("Disposal Type~(Optional)"));
    field("DisposalCode")->SetDisplayLabel(QStringLiteral("Disposal~Code"));
    field("DisposalCode")->SetVisible(withAnimals || pemberlo);
    field("MakesAnimalInactive")->SetDisplayLabel(QStringLiteral("Makes Animal~Inactive"));
    field("MakesAnimalInactive")->SetVisible(withAnimals);
    field("AdminOnly")->SetDisplayLabel(QStringLiteral("Include~in Lists?"));
    field("AdminOnly")->SetVisible(withAnimals && LSSetupModes::IARAdminWrite());
    const bool sil = withAnimals && LSSetupModes::IsCountry(1);
    field("SIL")->SetDisplayLabel(QStringLiteral("SIL~Disposal Code"));
    field("SIL")->SetVisible(sil);
    field("DIG")->SetDisplayLabel(QStringLiteral("Deer-Select~Disposal Code"));
    field("DIG")->SetVisible(sil);
    field("BreedPlan")->SetDisplayLabel(QStringLiteral("Breedplan~Disposal Code"));
    field("BreedPlan")->SetVisible(ProgramOptions::Flags().SA_BreedPlan);
    // The grid's columns follow the fields.
    grdFates->SetDataSource(FSource.get());
    // Has to follow the rebinding above, since it walks the columns the grid has now and hides
    // those whose field was made invisible.
    for (int c = 0; c < grdFates->ColumnCount(); ++c)
        if (TField *f = grdFates->ColumnField(c))
            grdFates->setColumnHidden(c, !f->Visible());
    grdFates->resizeColumnsToContents();
}

void TFatesForm::OpenFates()
{
    FQuery->Close();
    // The sort column comes from the fixed set of title buttons, never from typed text.
    QString sql = QStringLiteral("SELECT Name, DisposalType, DisposalCode, MakesAnimalInactive, BreedPlan, DIG, SIL, "
                                 "AdminOnly, FateID, ClientID, InPickList, URI FROM LS_Fates WHERE ");
    // Tab 0 takes the rows with InPickList set, tab 1 the rest. Nz turns null into 0, so a fate
    // that never got a value is listed under the second tab instead of being missing from both.
    sql += tcLSFates->currentIndex() == 0 ? QStringLiteral("Nz(InPickList, 0) <> 0")
                                          : QStringLiteral("Nz(InPickList, 0) = 0");
    // Without the IARAdminWrite right, fates marked AdminOnly are left out of the list; a null
    // mark counts as not marked.
    if (!LSSetupModes::IARAdminWrite())
        sql += QStringLiteral(" AND Nz(AdminOnly, 0) = 0");
    sql += QStringLiteral(" ORDER BY %1 %2").arg(SortField, SortDir);
    FQuery->SetSQL(sql);
    FQuery->Open();
    UpdateButtons();
}

void TFatesForm::UpdateButtons()
{
    // Active is tested first so that IsEmpty is asked only of an open query; this also runs from
    // data change events while the query is being closed and reopened.
    const bool rows = FQuery->Active() && !FQuery->IsEmpty();
    btEdit->setEnabled(CanEdit && rows);
    btDelete->setEnabled(CanEdit && rows);
}

void TFatesForm::grdFatesTitleButtonClick(const QString &FieldName)
{
    if (!CanEdit)
        return;
    // SortField goes straight into the SQL text, so a field name is accepted only from this list.
    // A click on another column does nothing.
    static const QStringList sortable = {QStringLiteral("Name"), QStringLiteral("DisposalType"),
                                         QStringLiteral("DisposalCode")};
    const int index = sortable.indexOf(FieldName);
    if (index < 0)
        return;
    // Sorting reopens the query, so it is given up when the pending row could not be posted.
    if (!PostPending())
        return;
    // A new column starts ascending and a repeated click turns the order round. From the initial
    // Name ASC, a click on Name gives Name DESC, one on DisposalCode gives DisposalCode ASC, and a
    // second one there gives DisposalCode DESC.
    if (SortField != sortable[index]) {
        SortField = sortable[index];
        SortDir = QStringLiteral("ASC");
    } else {
        SortDir = SortDir != QStringLiteral("ASC") ? QStringLiteral("ASC") : QStringLiteral("DESC");
    }
    OpenFates();
}

void TFatesForm::tcLSFatesChange(int)
{
    // The tab index has already changed here, but a pending new row got its InPickList in
    // NewRecord, so it is still filed under the tab on which it was added.
    PostPending();
    OpenFates();
}

// True when nothing was pending; otherwise the answer is that of PostIfEditing. Commands that move
// or reopen the query stop on false.
bool TFatesForm::PostPending()
{
    return !Global::IsEditOrInsert(FQuery.get()) || Global::PostIfEditing(FQuery.get());
}

void TFatesForm::FocusName()
{
    for (int c = 0; c < grdFates->ColumnCount(); ++c)
        if (TField *f = grdFates->ColumnField(c); f && f->FieldName() == u"Name") {
            // RecNo counts from 1 and the model's rows from 0, so record 3 is row 2. The lower
            // bound keeps a RecNo of 0 on the first row.
            grdFates->setCurrentIndex(grdFates->model()->index(std::max(0, FQuery->RecNo() - 1), c));
            break;
        }
    grdFates->setFocus();
}

void TFatesForm::btAddClick()
{
    if (!PostPending())
        return;
    // Append raises OnNewRecord, so the defaults from NewRecord are in place before the cursor
    // lands on the name.
    FQuery->Append();
    FocusName();
}

void TFatesForm::btEditClick()
{
    if (!PostPending() || FQuery->IsEmpty())
        return;
    FQuery->Edit();
    FocusName();
}

void TFatesForm::btDeleteClick()
{
    if (!PostPending() || FQuery->IsEmpty())
        return;
    // The question is asked in BeforeDelete, whose Abort leaves here as EAbort and is swallowed by
    // Guarded; the next line then does not run and the row stays.
    FQuery->Delete();
    UpdateButtons();
}

void TFatesForm::btNewTypeClick()
{
    if (!PostPending())
        return;
    // The type editor is reached through a registered hook; with none registered the button does
    // nothing.
    const auto &edit = Registry::Entry<LSSetupLists::TSetupHooks>().EditTypeCodes;
    if (!edit)
        return;
    const QString title = LSSettings::UseLivestockAndSA() ? QStringLiteral("Livestock Disposal Types")
                                                          : QStringLiteral("Livestock Fate Types");
    if (edit(kDisposalTypeList, title, QStringLiteral("DisplayValue"), QStringLiteral("Disposal Type"), 50)) {
        // The cells take their type texts from the pick list, so after an edit the list is read
        // again and the visible part repainted; the fates themselves need no reopening.
        FillDisposalTypes();
        grdFates->viewport()->update();
    }
}

void TFatesForm::btCloseClick()
{
    PostPending();
    close();
}

bool TFatesForm::FormKeyPress(QKeyEvent *Event)
{
    // Escape does the same as the Close button, so it posts a pending edit instead of discarding
    // it.
    if (Event->key() == Qt::Key_Escape) {
        btCloseClick();
        return true;
    }
    // On an empty list there is no record to delete, so Ctrl+Delete is consumed here and not
    // passed on.
    if (Event->key() == Qt::Key_Delete && (Event->modifiers() & Qt::ControlModifier) && FQuery->IsEmpty())
        return true;
    return T_KeyForm::FormKeyPress(Event);
}

void TFatesForm::closeEvent(QCloseEvent *Event)
{
    // Covers every way of closing, including the window frame. A row that cannot be posted, also
    // one refused by BeforePost, is cancelled, so closing goes on without its changes.
    if (Global::IsEditOrInsert(FQuery.get())) {
        try {
            FQuery->Post();
        } catch (...) {
            FQuery->Cancel();
        }
    }
    T_KeyForm::closeEvent(Event);
}

void TFatesForm::NewRecord()
{
    FQuery->FieldByName(QStringLiteral("FateID"))->SetAsInteger(Formulae::GetNextPrimaryID());
    FQuery->FieldByName(QStringLiteral("ClientID"))->SetAsInteger(AppContext::CurrentClientID);
    // Type 0 means none chosen yet. FillFateNames skips types of 0 or less, so the fate cannot be
    // picked in the dialog until it gets a real type.
    FQuery->FieldByName(QStringLiteral("DisposalType"))->SetAsInteger(0);
    FQuery->FieldByName(QStringLiteral("DisposalCode"))->SetAsString(QStringLiteral("1"));
    // The current tab decides the kind of the new fate: true on Death Causes, false on Culling
    // Reasons. This is the same test by which OpenFates splits the list.
    FQuery->FieldByName(QStringLiteral("InPickList"))->SetAsBoolean(tcLSFates->currentIndex() == 0);
    FQuery->FieldByName(QStringLiteral("MakesAnimalInactive"))->SetAsBoolean(false);
    FQuery->FieldByName(QStringLiteral("AdminOnly"))->SetAsBoolean(false);
    // Assigning MakesAnimalInactive above can raise the change hook; clearing the flag afterwards
    // keeps a default from counting as a change by the user.
    StatusChanged = false;
}

void TFatesForm::BeforePost()
{
    const bool statusChanged = StatusChanged;
    StatusChanged = false;
    const QString name = FQuery->FieldByName(QStringLiteral("Name"))->AsString();
    // A blank name, or one of spaces only, drops the whole edit without a message. An added row
    // left unnamed therefore disappears, and Abort stops the post that was under way.
    if (name.trimmed().isEmpty()) {
        FQuery->Cancel();
        Abort();
    }
    const int fateID = FQuery->FieldByName(QStringLiteral("FateID"))->AsInteger();
    if (LSSetupLists::FateNameTaken(fateID, name)) {
        VekMessage::ShowMessageBox(
            windowTitle(), QStringLiteral("Please Note"),
            QStringLiteral("%1 \"%2\" already exists").arg(QStringLiteral("Livestock Fate"), name), VekMessage::mkNote,
            VekMessage::taCenter);
        // Unlike the blank name, nothing is cancelled here: the post is stopped but the row stays
        // in edit, so the name can be corrected.
        Abort();
    }
    // Only an existing fate whose MakesAnimalInactive was touched goes further. Inserted rows, and
    // edits of other columns, post without a question or a transaction.
    if (FQuery->State() != dsEdit || !statusChanged)
        return;
    const bool inactive = FQuery->FieldByName(QStringLiteral("MakesAnimalInactive"))->AsBoolean();
    // Asked before the transaction starts, so none is opened here while the message waits for an
    // answer.
    const bool update =
        VekMessage::AskYesNoYesDefault(windowTitle(), QStringLiteral("Confirm"),
                                       QStringLiteral("Do you want to update status for existing "
                                                      "animals?"),
                                       VekMessage::mkQuestion, VekMessage::taCenter) == VekMessage::mrYes;
    // The animals (or the log) and the fate's row are written together: a failure of either leaves both as they were.
    TDatabase *db = dbUtil::MainDatabaseObject();
    // The transaction stays open past this method: the row is written next, then AfterPost commits
    // or PostFailed rolls back. When one is already running, the flag stays false and its ending
    // is left to whoever started it.
    FOwnTransaction = !db->InTransaction();
    if (FOwnTransaction)
        db->StartTransaction();
    try {
        if (update) {
            const LSSetupModes::TBusyCursor busy;
            LSSetupLists::UpdateFateAnimalsStatus(fateID, inactive);
        } else {
            // Answering no leaves the animals alone, but the change of the fate is still logged.
            LSSetupLists::LogFateChange(fateID, inactive);
        }
    } catch (...) {
        // Rolls back at once and rethrows, so the fate's row is not written either. PostFailed
        // clears the flag, so a further call for the same failure does nothing.
        PostFailed();
        throw;
    }
}

void TFatesForm::AfterPost()
{
    // Set only when BeforePost opened the transaction; an ordinary post has nothing to commit here
    // and just refreshes the buttons.
    if (FOwnTransaction) {
        FOwnTransaction = false;
        dbUtil::MainDatabaseObject()->Commit();
    }
    UpdateButtons();
}

void TFatesForm::PostFailed()
{
    if (FOwnTransaction) {
        FOwnTransaction = false;
        TDatabase *db = dbUtil::MainDatabaseObject();
        if (db->InTransaction())
            db->Rollback();
    }
}

void TFatesForm::BeforeDelete()
{
    const QString name = FQuery->FieldByName(QStringLiteral("Name"))->AsString();
    // No and Cancel mean the same here: only Yes lets the delete go on.
    if (VekMessage::AskYesNoCancelYesDefault(
            windowTitle(), QStringLiteral("Delete Livestock Fate?"),
            QStringLiteral("Are you sure you want to delete Livestock Fate\n\n\"%1\"?").arg(name),
            VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        Abort();
}

// ---------------------------------------------------------------------------------------------------------------
// The fate dialog of the single-animal editor

TfmFateAddEdit::TfmFateAddEdit(QWidget *Parent) : T_KeyForm(Parent)
{
    // The controls open up in order: the name list waits for a type, the date for a fate, and OK
    // for CanAccept. EditFateDetails enables the date from the start, because there a new date
    // alone is a valid change.
    setObjectName(QStringLiteral("fmFateAddEdit"));
    auto *main = new QVBoxLayout(this);
    paTitle = LSSetupModes::HeadingPanel(this, QStringLiteral("Culling an Animal"), QStringLiteral("yellow"));
    main->addWidget(paTitle);
    auto *group = new QGroupBox(QStringLiteral(" Recording a ... "), this);
    auto *radios = new QHBoxLayout(group);
    rbDeath = new QRadioButton(QStringLiteral("Death, or a ... "), group);
    rbCulling = new QRadioButton(QStringLiteral("Culling"), group);
    rbCulling->setChecked(true);
    radios->addWidget(rbDeath);
    radios->addWidget(rbCulling);
    main->addWidget(group);
    auto *grid = new QGridLayout;
    cbxDisposalTypes = new QComboBox(this);
    cbxFateName = new QComboBox(this);
    cbxFateName->setEnabled(false);
    edtFateDate = new QDateEdit(this);
    edtFateDate->setCalendarPopup(true);
    edtFateDate->setEnabled(false);
    // The floor drops the time of day, as the dialog deals in whole days.
    edtFateDate->setDate(SysUtils::DateTimeToQDateTime(std::floor(dbUtil::GetCurrentDateTime())).date());
    int row = 0;
    for (const auto &[caption, box] : {std::pair<QString, QWidget *>{QStringLiteral("&Disposal Type"), cbxDisposalTypes},
                                       {QStringLiteral("Fate &Name"), cbxFateName},
                                       {QStringLiteral("&Fate Date"), edtFateDate}}) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(box);
        grid->addWidget(label, row, 0);
        // The row number advances only after the second widget, so a label and its box share a
        // row.
        grid->addWidget(box, row++, 1);
    }
    main->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    btnConfigureFates = new QPushButton(QStringLiteral("Co&nfigure Fates"), this);
    btOK = new QPushButton(QStringLiteral("&OK"), this);
    btOK->setEnabled(false);
    btCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    buttons->addWidget(btnConfigureFates);
    buttons->addStretch();
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    main->addLayout(buttons);
    resize(420, 260);
    rbDeath->setObjectName(QStringLiteral("rbDeath"));
    rbCulling->setObjectName(QStringLiteral("rbCulling"));
    cbxDisposalTypes->setObjectName(QStringLiteral("cbxDisposalTypes"));
    cbxFateName->setObjectName(QStringLiteral("cbxFateName"));
    edtFateDate->setObjectName(QStringLiteral("edtFateDate"));
    btnConfigureFates->setObjectName(QStringLiteral("btnConfigureFates"));
    btOK->setObjectName(QStringLiteral("btOK"));
    btCancel->setObjectName(QStringLiteral("btCancel"));

    // These react to clicked, which setChecked does not emit. Code that sets a radio button itself
    // must therefore also call FillDisposalTypes, as both functions in LSFates do.
    connect(rbDeath, &QRadioButton::clicked, this, [this] { FillDisposalTypes(0); });
    connect(rbCulling, &QRadioButton::clicked, this, [this] { FillDisposalTypes(1); });
    connect(cbxDisposalTypes, &QComboBox::currentIndexChanged, this, [this] { cbxDisposalTypesChange(); });
    connect(cbxFateName, &QComboBox::currentIndexChanged, this, [this] { cbxFateNameChange(); });
    connect(edtFateDate, &QDateEdit::dateChanged, this, [this] { btOK->setEnabled(CanAccept()); });
    connect(btnConfigureFates, &QPushButton::clicked, this, [this] { btnConfigureFatesClick(); });
    // The result 1 means accepted; EditFateDetails and AddFateDetails treat any other result as
    // cancelled.
    connect(btOK, &QPushButton::clicked, this, [this] { done(1); });
    connect(btCancel, &QPushButton::clicked, this, [this] { done(2); });
}

int TfmFateAddEdit::ChosenTypeID() const
{
    // An index below 0 means nothing is chosen. It is mapped to -1 because the empty data of no
    // item would convert to 0; ChosenFateID does the same.
    return cbxDisposalTypes->currentIndex() < 0 ? -1 : cbxDisposalTypes->currentData().toInt();
}

int TfmFateAddEdit::ChosenFateID() const
{
    return cbxFateName->currentIndex() < 0 ? -1 : cbxFateName->currentData().toInt();
}

void TfmFateAddEdit::FillDisposalTypes(int Kind)
{
    const LSSetupModes::TBusyCursor busy;
    // Clearing and filling a combo box moves its current index, and the first item added becomes
    // current by itself. Signals are blocked until the selection is back at none, then the change
    // handler is called once by hand.
    const QSignalBlocker block(cbxDisposalTypes);
    cbxDisposalTypes->clear();
    // Offers only types used by at least one fate of the wanted kind, so a type nobody has
    // assigned to a fate is not listed.
    const std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT T.DisplayValue, T.TypeID FROM OV_Type AS T WHERE T.Name = :Name AND T.TypeID IN "
                       "(SELECT F.DisposalType FROM LS_Fates AS F WHERE (F.AdminOnly <> 0 OR F.AdminOnly Is Null) AND "
                       "Nz(F.InPickList, 0) %1 0) ORDER BY T.DisplayValue")
            .arg(Kind == 0 ? QStringLiteral("<>") : QStringLiteral("=")),
        {{QStringLiteral("Name"), kDisposalTypeList}});
    for (q->First(); !q->Eof(); q->Next())
        cbxDisposalTypes->addItem(q->Field(0)->AsString(), q->Field(1)->AsInteger());
    cbxDisposalTypes->setCurrentIndex(-1);
    cbxDisposalTypesChange();
}

void TfmFateAddEdit::FillFateNames()
{
    // Reads the names only for a real type that is not the one already loaded; LoadedTypeID keeps
    // a repeated call from refilling the list and losing the selection. Death or culling is taken
    // from rbDeath, so the radio button must be set before a type is chosen.
    const int type = ChosenTypeID();
    if (type <= 0 || type == LoadedTypeID)
        return;
    const LSSetupModes::TBusyCursor busy;
    const QSignalBlocker block(cbxFateName);
    cbxFateName->clear();
    const std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT DisposalCode, Name, FateID FROM LS_Fates WHERE DisposalType = :TypeID AND "
                       "Nz(InPickList, 0) %1 0 ORDER BY Name")
            .arg(rbDeath->isChecked() ? QStringLiteral("<>") : QStringLiteral("=")),
        {{QStringLiteral("TypeID"), type}});
    // The item shows a text made from code and name, while its data is the FateID that
    // ChosenFateID returns.
    for (q->First(); !q->Eof(); q->Next())
        cbxFateName->addItem(LSSetupLists::FatePickText(q->Field(0)->AsString(), q->Field(1)->AsString()),
                             q->Field(2)->AsInteger());
    cbxFateName->setCurrentIndex(-1);
    LoadedTypeID = type;
}

void TfmFateAddEdit::cbxDisposalTypesChange()
{
    if (!cbxFateName->isEnabled() && ChosenTypeID() >= 0)
        cbxFateName->setEnabled(true);
    // A fate chosen under the previous type must not survive the switch. Its change signal is
    // blocked, as OK is worked out again at the end of this method.
    if (ChosenTypeID() != LoadedTypeID) {
        const QSignalBlocker block(cbxFateName);
        cbxFateName->setCurrentIndex(-1);
    }
    // The names of the chosen type are read when the list is dropped down; reading them here shows them at once.
    FillFateNames();
    btOK->setEnabled(CanAccept());
}

void TfmFateAddEdit::cbxFateNameChange()
{
    if (!edtFateDate->isEnabled() && ChosenFateID() >= 0)
        edtFateDate->setEnabled(true);
    btOK->setEnabled(CanAccept());
}

bool TfmFateAddEdit::CanAccept() const
{
    const TDateTime date = SysUtils::QDateTimeToDateTime(edtFateDate->date().startOfDay());
    // Adding needs a valid date, a type and a fate. There is no earlier value to compare with.
    if (AddMode)
        return edtFateDate->date().isValid() && ChosenFateID() >= 0 && ChosenTypeID() >= 0;
    // Editing needs a real change: with fate 7 given, OK stays off while fate 7 and the same day
    // are chosen, and turns on for another fate or another day. Only whole days count, so 45000.75
    // and 45000.0 are equal.
    return ChosenFateID() >= 0 && (ChosenFateID() != GivenFateID || std::floor(date) != std::floor(GivenDate));
}

void TfmFateAddEdit::btnConfigureFatesClick()
{
    if (ProgramOptions::LastInputs().CropOnly())
        return;
    if (const auto &show = Registry::Entry<LSSetupLists::TSetupHooks>().ShowLSFates)
        show();
    // The fates may have been edited in the window just closed. Forgetting the loaded type makes
    // the next choice read its names anew, even if it is the type shown before.
    LoadedTypeID = -1;
    FillDisposalTypes(rbDeath->isChecked() ? 0 : 1);
}

// ---------------------------------------------------------------------------------------------------------------

namespace LSFates {

void ShowLSFates()
{
    TFatesForm form;
    // Has to precede the modal call: it opens the query, applies the rights and sizes the window.
    form.Prepare();
    KeyForms::ShowModal(&form);
}

int EditFateDetails(int FateID, const QString &Title, QString &FateName, TDateTime FateDate, TDateTime &NewFateDate)
{
    TfmFateAddEdit form;
    form.setWindowTitle(QStringLiteral("Edit Fate Details"));
    form.paTitle->setText(Title);
    // The given date and fate must be in the form before the lists are filled, because the change
    // handlers call CanAccept, which compares against them.
    form.GivenDate = FateDate;
    form.edtFateDate->setDate(SysUtils::DateTimeToQDateTime(FateDate).date());
    form.edtFateDate->setEnabled(true);
    form.GivenFateID = FateID;
    const std::unique_ptr<TovQuery> q =
        LSBoundSQL::Open(QStringLiteral("SELECT DisposalType, InPickList FROM LS_Fates WHERE FateID = :FateID"),
                         {{QStringLiteral("FateID"), FateID}});
    // A FateID that is not found counts as culling and leaves the type unselected, so the user
    // starts with an open choice.
    const bool death = !q->Eof() && q->Field(1)->AsBoolean();
    (death ? form.rbDeath : form.rbCulling)->setChecked(true);
    form.FillDisposalTypes(death ? 0 : 1);
    const int type = q->Eof() ? -1 : q->Field(0)->AsInteger();
    const int typeIndex = form.cbxDisposalTypes->findData(type);
    if (typeIndex >= 0) {
        // Selecting the type runs cbxDisposalTypesChange, which loads that type's names. Only then
        // can the given fate be found in the name list two lines below; if it is not there,
        // findData gives -1 and no fate is selected.
        form.cbxDisposalTypes->setCurrentIndex(typeIndex);
        form.cbxFateName->setEnabled(true);
        form.cbxFateName->setCurrentIndex(form.cbxFateName->findData(FateID));
    }
    form.btOK->setEnabled(form.CanAccept());
    if (KeyForms::ShowModal(&form) != 1)
        return FateID;
    // The name handed back is the list's text as FatePickText built it, not the Name column read
    // again.
    FateName = form.cbxFateName->currentText();
    NewFateDate = SysUtils::QDateTimeToDateTime(form.edtFateDate->date().startOfDay());
    return form.ChosenFateID();
}

int AddFateDetails(QString &FateName, TDateTime &FateDate)
{
    TfmFateAddEdit form;
    form.setWindowTitle(QStringLiteral("Add Fate Details"));
    form.AddMode = true;
    // Cleared before the dialog opens, so after a cancel the caller has an empty name, while
    // FateDate keeps its value.
    FateName.clear();
    // 1 matches the culling button that the constructor checks; the radio button and the type list
    // have to agree.
    form.FillDisposalTypes(1);
    if (KeyForms::ShowModal(&form) != 1)
        return -1;
    FateName = form.cbxFateName->currentText();
    FateDate = SysUtils::QDateTimeToDateTime(form.edtFateDate->date().startOfDay());
    return form.ChosenFateID();
}

} // namespace LSFates
