/*
 * Runs the setup screen for livestock treatments and supplementary feeds, with the dialogs that
 * attach products and methods to an activity. ShowLSActivitiesSetup builds TfrmJobsList, calls
 * Prepare, shows it and then calls FormClose. On the screen the current item of a list decides
 * what the detail queries show; a command runs a dialog and, if something came of it, refills the
 * list or shows the item again, which ends in UpdateControls. A product holds its activity's ID in
 * Consumables, whereas methods are linked to activities through LS_ActMethod.
 */
#include "vek/livestock/forms/LSActivitiesSetup.h"

#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "platform/rtl/Classes.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/BrowseView.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/JobNotesEdit.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/lists/forms/fmLSActivityMaint.h"
#include "vek/lists/forms/fmLSConsum.h"
#include "vek/livestock/LSBoundSQL.h"
#include "vek/livestock/LSSetupLists.h"
#include "vek/livestock/forms/LSSetupModes.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Livestock Activities and Treatments...");

// Handed back closed, so that the caller can still set parameters, handlers or a live request
// before opening it.
std::unique_ptr<TovQuery> ParamQuery(const QString &SQL)
{
    auto q = std::make_unique<TovQuery>();
    q->SetDatabaseName(dbUtil::CurrentDataAlias);
    q->SetSQL(SQL);
    return q;
}

// The ID is kept in the item's object slot, where FillFeedItems puts it with IDSlot. Without a
// current item the result is -1, which callers take as nothing selected.
int ItemID(const QListWidget *List)
{
    const QListWidgetItem *item = List->currentItem();
    return item ? Global::SlotID(Global::ItemObject(item)) : -1;
}

// Falls back to the first row when the ID is not in the list, for example after its item was
// deleted. Only an empty list is left without a current item.
void SelectItemByID(QListWidget *List, int ID)
{
    for (int i = 0; i < List->count(); ++i)
        if (Global::SlotID(Global::ItemObject(List->item(i))) == ID) {
            List->setCurrentRow(i);
            return;
        }
    if (List->count() > 0)
        List->setCurrentRow(0);
}

// A null unit gives an empty text instead of the name of unit 0; a name gets a leading blank.
QString UnitText(TField *Field)
{
    return Field->IsNull() ? QString() : QLatin1Char(' ') + Units::GetUnitName(Field->AsInteger(), 2);
}

// A product or feeding item's notes, edited in the notes editor and written back (null when emptied).
void EditNotes(int ConId, bool ReadOnly)
{
    // There is nothing to edit without an item, and nothing can be shown when no notes editor has
    // been registered.
    if (ConId <= 0 || !Registry::Entry<NotesEditor::TNotesEditor>().Show)
        return;
    const std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT Notes FROM Consumables WHERE ConID = :ConID"), {{QStringLiteral("ConID"), ConId}});
    TStringList lines;
    if (!q->Eof())
        lines.SetText(q->Field(0)->AsString());
    // The read-only test comes after the call on purpose: the notes are still shown, but nothing
    // is written whatever the editor returns.
    if (!NotesEditor::ShowNotesEditor(lines, ReadOnly ? NotesEditor::noViewOnly : 0, nullptr, QString()) || ReadOnly)
        return;
    LSBoundSQL::Update(QStringLiteral("Consumables"), QStringLiteral("ConID"), ConId,
                       {{QStringLiteral("Notes"), lines.Count() == 0 ? QVariant() : QVariant(lines.Text())}});
}

// The body of the two pick dialogs: a heading, one labelled combo with "&New...", and the bar's OK running Check
// (whatever it raises goes to the error trap under Routine) instead of closing the dialog.
QComboBox *BuildPickDialog(T_KeyDlgForm *Form, QLabel *&Heading, const QString &Label, QPushButton *&New,
                           const std::function<void()> &Check, const std::function<void()> &NewClick,
                           const QString &Routine)
{
    auto *main = new QVBoxLayout(Form);
    Heading = LSSetupModes::HeadingPanel(Form);
    main->addWidget(Heading);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(Label, Form));
    auto *combo = new QComboBox(Form);
    row->addWidget(combo, 1);
    New = new QPushButton(QStringLiteral("&New..."), Form);
    row->addWidget(New);
    main->addLayout(row);
    main->addStretch();
    // The dialog's own buttons are not part of this layout; the space at the bottom keeps the rows
    // clear of them.
    main->addSpacing(LSSetupModes::ButtonBarHeight);
    Form->resize(435, 160);
    QObject::connect(New, &QPushButton::clicked, Form, NewClick);
    // Drops the connections the OK button already has. This has to stand before the connect below,
    // or it would remove that one as well.
    QObject::disconnect(Form->btOK(), &QPushButton::clicked, nullptr, nullptr);
    // Check and Routine are captured by value because the handler outlives this call. Closing is
    // left to Check, which calls done(1) at its end, so one that raises leaves the dialog open for
    // another try.
    QObject::connect(Form->btOK(), &QPushButton::clicked, Form, [Check, Routine] {
        try {
            Check();
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), Routine);
        }
    });
    return combo;
}

// Notes of blanks or line breaks alone count as none.
bool HasNotes(int ConId)
{
    const std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT Notes FROM Consumables WHERE ConID = :ConID"), {{QStringLiteral("ConID"), ConId}});
    return !q->Eof() && !q->Field(0)->AsString().trimmed().isEmpty();
}

// A bold caption tells the user that the item has notes without opening them.
void MarkNotes(QPushButton *Button, bool Has)
{
    QFont font = Button->font();
    font.setBold(Has);
    Button->setFont(font);
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// The screen

TfrmJobsList::TfrmJobsList(QWidget *Parent) : T_KeyForm(Parent)
{
    // Builds the widgets, queries and connections only. The queries stay closed and the lists
    // empty until Prepare is called.
    setObjectName(QStringLiteral("frmJobsList"));
    setWindowTitle(kCaption);
    SetHelpContext(15500);
    auto *main = new QVBoxLayout(this);
    stViewOnly = new QLabel(QStringLiteral(" View Mode Only "), this);
    stViewOnly->setStyleSheet(QStringLiteral("background: white; color: navy"));
    stViewOnly->hide();
    main->addWidget(stViewOnly, 0, Qt::AlignRight);
    pcJobs = new QTabWidget(this);
    main->addWidget(pcJobs, 1);

    // Products are found by the ActivityId in their own row, so a product belongs to one activity
    // at a time. ConID is selected for the commands and hidden from the grid.
    FProducts = ParamQuery(QStringLiteral("SELECT Consumable, ApplUnits, PurchUnits, Cost, WithHold, CurrentlyInUse, "
                                          "ConID FROM Consumables WHERE ActivityId = :ActivityId ORDER BY Consumable"));
    FMethods = ParamQuery(QStringLiteral("SELECT M.Method, M.MethodID FROM LS_Method AS M INNER JOIN LS_ActMethod AS A "
                                         "ON M.MethodID = A.MethodID WHERE A.ActivityID = :ActivityId ORDER BY "
                                         "M.Method"));
    // The same statement as FMethods but a query of its own, since the two pages show the methods
    // of different activities at the same time.
    FFeedMethods = ParamQuery(FMethods->SQL().Text());
    FProductsSource = std::make_unique<TDataSource>(FProducts.get());
    FMethodsSource = std::make_unique<TDataSource>(FMethods.get());
    FFeedMethodsSource = std::make_unique<TDataSource>(FFeedMethods.get());
    // Runs after each opening, and the query is closed and opened again whenever another activity
    // is shown. Captions, hidden columns and unit texts are therefore set here and not once in the
    // constructor.
    FProducts->AfterOpen = [this](TDataSet *) {
        const char *labels[6][2] = {{"Consumable", "Product"},       {"ApplUnits", "Dose Unit"},
                                    {"PurchUnits", "Purchase Unit"}, {"Cost", "Cost"},
                                    {"WithHold", "Withhold Period"}, {"CurrentlyInUse", "In Use?"}};
        for (const auto &l : labels)
            FProducts->FieldByName(QLatin1String(l[0]))->SetDisplayLabel(QLatin1String(l[1]));
        FProducts->FieldByName(QStringLiteral("ConID"))->SetVisible(false);
        // The field still holds the unit's number; only the text shown in the grid becomes the
        // unit's name.
        for (const char *unit : {"ApplUnits", "PurchUnits"})
            FProducts->FieldByName(QLatin1String(unit))->OnGetText = [](TField *F, QString &Text, bool) {
                Text = UnitText(F);
            };
    };
    // Makes a handler bound to the query it is given, so both method queries share one set of
    // column rules. MethodID is hidden but has to stay in the select, because the remove commands
    // read it from the current row.
    auto methodColumns = [](TovQuery *Q) {
        return [Q](TDataSet *) {
            Q->FieldByName(QStringLiteral("Method"))->SetDisplayLabel(QStringLiteral("Method Name"));
            Q->FieldByName(QStringLiteral("MethodID"))->SetVisible(false);
        };
    };
    FMethods->AfterOpen = methodColumns(FMethods.get());
    FFeedMethods->AfterOpen = methodColumns(FFeedMethods.get());

    // ---- Treatments
    auto *treat = new QWidget(pcJobs);
    auto *tl = new QHBoxLayout(treat);
    mol = new QListWidget(treat);
    mol->setObjectName(QStringLiteral("mol"));
    mol->setMaximumWidth(220);
    tl->addWidget(mol);
    auto *right = new QVBoxLayout;
    paActivity = LSSetupModes::HeadingPanel(treat);
    right->addWidget(paActivity);
    grdProducts = new TDBGrid(treat);
    grdProducts->setObjectName(QStringLiteral("grdProducts"));
    grdMethods = new TDBGrid(treat);
    grdMethods->setObjectName(QStringLiteral("grdMethods"));
    for (TDBGrid *g : {grdProducts, grdMethods}) {
        g->SetOptions(dgTitles | dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
        g->horizontalHeader()->setStretchLastSection(true);
    }
    grdProducts->CheckBoxFields = {QStringLiteral("CurrentlyInUse")};
    grdProducts->SetDataSource(FProductsSource.get());
    grdMethods->SetDataSource(FMethodsSource.get());
    right->addWidget(grdProducts, 2);
    auto *pb = new QHBoxLayout;
    btAddProduct = new QPushButton(QStringLiteral("Add &Product, Drug..."), treat);
    btEditProduct = new QPushButton(QStringLiteral("&Edit Product..."), treat);
    btRemoveProduct = new QPushButton(QStringLiteral("&Remove Product"), treat);
    btNotes = new QPushButton(QStringLiteral("&Notes"), treat);
    for (QPushButton *b : {btAddProduct, btEditProduct, btRemoveProduct, btNotes})
        pb->addWidget(b);
    pb->addStretch();
    right->addLayout(pb);
    right->addWidget(grdMethods, 1);
    auto *mb = new QHBoxLayout;
    btAddMethod = new QPushButton(QStringLiteral("A&dd Method..."), treat);
    btRemoveMethod = new QPushButton(QStringLiteral("Re&move Method"), treat);
    mb->addWidget(btAddMethod);
    mb->addWidget(btRemoveMethod);
    mb->addStretch();
    right->addLayout(mb);
    auto *bottom = new QHBoxLayout;
    btAdd = new QPushButton(QStringLiteral("&Add..."), treat);
    btAdd->setObjectName(QStringLiteral("btAdd"));
    btTools = new QPushButton(QStringLiteral("&Tools"), treat);
    btBrowse = new QPushButton(QStringLiteral("&Browse..."), treat);
    chkCurrentBU = new QCheckBox(QStringLiteral("Current Business Unit's List"), treat);
    bottom->addWidget(chkCurrentBU);
    bottom->addStretch();
    for (QPushButton *b : {btAdd, btTools, btBrowse})
        bottom->addWidget(b);
    right->addLayout(bottom);
    tl->addLayout(right, 1);
    pcJobs->addTab(treat, QStringLiteral("Livestock Treatments "));
    mnuActivity = new QMenu(this);
    actAddActivity = mnuActivity->addAction(QStringLiteral("Add a New Livestock Treatment..."));
    actEditActivity = mnuActivity->addAction(QStringLiteral("Edit the Current Livestock Treatment..."));
    actDeleteActivity = mnuActivity->addAction(QStringLiteral("Delete the Current Livestock Treatment..."));
    actMethods = mnuActivity->addAction(QStringLiteral("Add/Edit Treatment Methods Master List"));

    // ---- Supplementary feeding
    auto *feed = new QWidget(pcJobs);
    auto *fl = new QHBoxLayout(feed);
    molSF = new QListWidget(feed);
    molSF->setObjectName(QStringLiteral("molSF"));
    molSF->setMaximumWidth(220);
    fl->addWidget(molSF);
    auto *fr = new QVBoxLayout;
    paFeed = LSSetupModes::HeadingPanel(feed);
    fr->addWidget(paFeed);
    auto *details = new QGridLayout;
    // The feed page only displays values; changes go through the edit dialog and come back with
    // ShowFeedItem.
    auto readOnly = [feed] {
        auto *e = new QLineEdit(feed);
        e->setReadOnly(true);
        return e;
    };
    edPurchUnit = readOnly();
    edDoseUnit = readOnly();
    edDate = readOnly();
    edCost = readOnly();
    edKgsPerDay = readOnly();
    edKgsPerSec = readOnly();
    edCACode = readOnly();
    edCACode->setObjectName(QStringLiteral("edcacode"));
    // Affects only the captions here: "Kgs Per Day" becomes "Lbs Per Day" when metric units are
    // switched off.
    const bool imperial = !Units::UseMetricUnits;
    const QString kg = imperial ? QStringLiteral("Lb") : QStringLiteral("Kg");
    lblKgsPerDay = new QLabel(kg + QStringLiteral("s Per Day"), feed);
    lblKgsPerSec = new QLabel(kg + QStringLiteral("s Per Sec"), feed);
    auto *lblCACode = new QLabel(QStringLiteral("C.A. Code"), feed);
    lblCACode->setObjectName(QStringLiteral("lblcacode"));
    int row = 0;
    // The row counter is captured by reference and moves on by one at each call, so the order of
    // the calls below is the order of the fields on the page.
    auto add = [&](QWidget *Label, QLineEdit *Edit, const QString &Note = QString()) {
        details->addWidget(Label, row, 0);
        details->addWidget(Edit, row, 1);
        if (!Note.isEmpty())
            details->addWidget(new QLabel(Note, feed), row, 2);
        ++row;
    };
    add(new QLabel(QStringLiteral("Purchase Unit"), feed), edPurchUnit);
    add(new QLabel(QStringLiteral("Dose Unit"), feed), edDoseUnit);
    add(new QLabel(QStringLiteral("Date"), feed), edDate);
    add(new QLabel(QStringLiteral("Cost per Purchase Unit"), feed), edCost);
    add(lblKgsPerDay, edKgsPerDay, QStringLiteral("(To maintain 1 L.U.)"));
    add(lblKgsPerSec, edKgsPerSec, QStringLiteral("(Flow rate for Trail Feeding)"));
    add(lblCACode, edCACode);
    fr->addLayout(details);
    memNotesSF = new QTextEdit(feed);
    memNotesSF->setReadOnly(true);
    memNotesSF->setMaximumHeight(60);
    fr->addWidget(memNotesSF);
    fr->addWidget(new QLabel(QStringLiteral("Supplementary Feeding Methods"), feed));
    grdFeedMethods = new TDBGrid(feed);
    grdFeedMethods->setObjectName(QStringLiteral("grdFeedMethods"));
    grdFeedMethods->SetOptions(dgTitles | dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
    grdFeedMethods->horizontalHeader()->setStretchLastSection(true);
    grdFeedMethods->SetDataSource(FFeedMethodsSource.get());
    fr->addWidget(grdFeedMethods, 1);
    auto *fb = new QHBoxLayout;
    btAddFeedMethod = new QPushButton(QStringLiteral("Add &Feeding Method..."), feed);
    btRemoveFeedMethod = new QPushButton(QStringLiteral("&Remove Feeding Method"), feed);
    btNotesSF = new QPushButton(QStringLiteral("&Notes"), feed);
    btAddSF = new QPushButton(QStringLiteral("&Add..."), feed);
    btToolsSF = new QPushButton(QStringLiteral("&Tools"), feed);
    btBrowseSF = new QPushButton(QStringLiteral("&Browse..."), feed);
    for (QPushButton *b : {btAddFeedMethod, btRemoveFeedMethod, btNotesSF})
        fb->addWidget(b);
    fb->addStretch();
    for (QPushButton *b : {btAddSF, btToolsSF, btBrowseSF})
        fb->addWidget(b);
    fr->addLayout(fb);
    fl->addLayout(fr, 1);
    pcJobs->addTab(feed, QStringLiteral("Supplementary Feeding"));
    mnuFeeding = new QMenu(this);
    actAddFeed = mnuFeeding->addAction(QStringLiteral("Add..."));
    actEditFeed = mnuFeeding->addAction(QStringLiteral("Edit..."));
    actDeleteFeed = mnuFeeding->addAction(QStringLiteral("Delete"));
    actFeedMethods = mnuFeeding->addAction(QStringLiteral("Methods Maintenance"));
    Global::ShowCACodeControls(this);
    // The label and the field follow the same setting, so one does not show without the other.
    lblCACode->setVisible(LSSetupModes::ShowCACode());
    edCACode->setVisible(LSSetupModes::ShowCACode());
    resize(860, 520);

    // The row change is used instead of a click, so moving through the list with the keyboard
    // updates the details too. Fills have to block this signal, as it also fires while a list is
    // cleared and filled.
    connect(mol, &QListWidget::currentRowChanged, this,
            [this] { Guard(QStringLiteral("TfrmJobsList.molClick()"), &TfrmJobsList::ShowActivity); });
    connect(mol, &QListWidget::itemDoubleClicked, this,
            [this] { Guard(QStringLiteral("TfrmJobsList.molDblClick()"), &TfrmJobsList::EditActivityClick); });
    connect(molSF, &QListWidget::currentRowChanged, this,
            [this] { Guard(QStringLiteral("TfrmJobsList.molSFClick()"), &TfrmJobsList::ShowFeedItem); });
    connect(molSF, &QListWidget::itemDoubleClicked, this,
            [this] { Guard(QStringLiteral("TfrmJobsList.molSFDblClick()"), &TfrmJobsList::EditFeedClick); });
    connect(grdProducts, &QAbstractItemView::doubleClicked, this,
            [this] { Guard(QStringLiteral("TfrmJobsList.grdProductsDblClick()"), &TfrmJobsList::EditProductClick); });
    connect(grdProducts->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { UpdateNotesButtons(); });
    // One table for buttons and menu entries, so that a command offered in both places, such as
    // adding an activity, runs the same method. A new command without arguments needs only a row
    // here.
    const QList<std::pair<QObject *, void (TfrmJobsList::*)()>> commands = {
        {btAdd, &TfrmJobsList::AddActivityClick},
        {actAddActivity, &TfrmJobsList::AddActivityClick},
        {actEditActivity, &TfrmJobsList::EditActivityClick},
        {actDeleteActivity, &TfrmJobsList::DeleteActivityClick},
        {btAddProduct, &TfrmJobsList::AddProductClick},
        {btEditProduct, &TfrmJobsList::EditProductClick},
        {btRemoveProduct, &TfrmJobsList::RemoveProductClick},
        {btAddMethod, &TfrmJobsList::AddMethodClick},
        {btRemoveMethod, &TfrmJobsList::RemoveMethodClick},
        {actMethods, &TfrmJobsList::MethodsClick},
        {btAddSF, &TfrmJobsList::AddFeedClick},
        {actAddFeed, &TfrmJobsList::AddFeedClick},
        {actEditFeed, &TfrmJobsList::EditFeedClick},
        {actDeleteFeed, &TfrmJobsList::DeleteFeedClick},
        {btAddFeedMethod, &TfrmJobsList::AddFeedMethodClick},
        {btRemoveFeedMethod, &TfrmJobsList::RemoveFeedMethodClick},
        {actFeedMethods, &TfrmJobsList::MethodsClick},
    };
    // The step is copied into a local that the handler then captures by value; the table itself is
    // gone once the constructor returns. The cast picks the signal, clicked for a button and
    // triggered for a menu entry.
    for (const auto &c : commands) {
        auto step = c.second;
        if (auto *button = qobject_cast<QPushButton *>(c.first))
            connect(button, &QPushButton::clicked, this, [this, step] { Guard(QStringLiteral("TfrmJobsList"), step); });
        else
            connect(qobject_cast<QAction *>(c.first), &QAction::triggered, this,
                    [this, step] { Guard(QStringLiteral("TfrmJobsList"), step); });
    }
    // These two commands take an argument, so they do not fit the method pointer that Guard
    // expects and trap their errors themselves.
    connect(btNotes, &QPushButton::clicked, this, [this] { NotesClick(false); });
    connect(btNotesSF, &QPushButton::clicked, this, [this] { NotesClick(true); });
    connect(btBrowse, &QPushButton::clicked, this, [this] { BrowseClick(false); });
    connect(btBrowseSF, &QPushButton::clicked, this, [this] { BrowseClick(true); });
    connect(btTools, &QPushButton::clicked, this, [this] { Global::PopupMenuBelowControl(mnuActivity, btTools); });
    connect(btToolsSF, &QPushButton::clicked, this, [this] { Global::PopupMenuBelowControl(mnuFeeding, btToolsSF); });
}

// The data sources are members and go before the base class deletes the child widgets. The grids
// are detached first, so they are not left pointing at sources that no longer exist.
TfrmJobsList::~TfrmJobsList()
{
    for (TDBGrid *g : {grdProducts, grdMethods, grdFeedMethods})
        g->SetDataSource(nullptr);
}

// Runs one command or display step and keeps its exceptions from reaching Qt's event loop. An
// EAbort ends the step silently; anything else goes to the error trap under Routine. A null Step
// does nothing.
void TfrmJobsList::Guard(const QString &Routine, void (TfrmJobsList::*Step)())
{
    if (!Step)
        return;
    try {
        (this->*Step)();
    } catch (const EAbort &) {
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), Routine);
    }
}

// The order matters: unit names are loaded before anything displays them, FeedingActivityID is
// needed by the feed page's method query, and CanEdit is read by UpdateControls, which both fills
// end in. Call it once the form is built and before it is shown.
void TfrmJobsList::Prepare()
{
    Units::RefreshUnitsList();
    FeedingActivityID = dBLists::GetFeedingActivityID();
    // Needs the right to write livestock data and, on top of it, either an administrator or the
    // right to change the configuration. Without both the screen stays in view mode.
    CanEdit = LSSettings::LSLivestockWrite() && (LSSetupModes::IsAdmin() || LSSetupModes::ConfigAdminWrite());
    Changed = false;
    FillActivities();
    FillFeedItems();
    pcJobs->setCurrentIndex(0);
    stViewOnly->setVisible(!CanEdit);
    UpdateControls();
    mol->setFocus();
}

// The signal is blocked while the list is rebuilt, since each change of row would otherwise run
// the queries for an item that is about to go. ShowActivity is then called once by hand for the
// row finally selected.
void TfrmJobsList::FillActivities(int SelectID)
{
    const QSignalBlocker block(mol);
    dBLists::FillLSActivities(mol, false);
    SelectItemByID(mol, SelectID);
    ShowActivity();
}

// Works like FillActivities, but reads the list itself: consumables of type 32 are the feeding
// items.
void TfrmJobsList::FillFeedItems(int SelectID)
{
    const QSignalBlocker block(molSF);
    molSF->clear();
    const std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT Consumable, ConID FROM Consumables WHERE Type = 32 ORDER BY Consumable"), {});
    for (q->First(); !q->Eof(); q->Next()) {
        auto *item = new QListWidgetItem(q->Field(0)->AsString(), molSF);
        Global::SetItemObject(item, Global::IDSlot(q->Field(1)->AsInteger()));
    }
    SelectItemByID(molSF, SelectID);
    ShowFeedItem();
}

int TfrmJobsList::CurrentActivityID() const
{
    return ItemID(mol);
}

int TfrmJobsList::CurrentFeedID() const
{
    return ItemID(molSF);
}

// Closes both queries before anything else, so that with no activity, or one whose record is gone,
// neither grid keeps the rows of the activity shown before. Both are opened together, which lets
// the commands take an open FProducts as the sign that an activity is on display.
void TfrmJobsList::ShowActivity()
{
    const int id = CurrentActivityID();
    FProducts->Close();
    FMethods->Close();
    if (id < 0) {
        paActivity->setText(QStringLiteral("** No Activities **"));
    } else {
        // The name is read again instead of taken from the list item; no row means that the
        // activity has disappeared since the list was filled.
        const std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
            QStringLiteral("SELECT Activity FROM LS_Activity WHERE ActivityID = :ID"), {{QStringLiteral("ID"), id}});
        if (q->Eof()) {
            paActivity->setText(QStringLiteral("** Activity unavailable **"));
        } else {
            paActivity->setText(q->Field(0)->AsString());
            FProducts->ParamByName(QStringLiteral("ActivityId")).SetValue(id);
            FProducts->Open();
            FMethods->ParamByName(QStringLiteral("ActivityId")).SetValue(id);
            FMethods->Open();
        }
    }
    // Done after the opening, because the visibility copied to the columns here is set on the
    // fields by the AfterOpen handlers.
    for (TDBGrid *g : {grdProducts, grdMethods}) {
        g->SetDataSource(g == grdProducts ? FProductsSource.get() : FMethodsSource.get());
        for (int c = 0; c < g->ColumnCount(); ++c)
            if (TField *f = g->ColumnField(c))
                g->setColumnHidden(c, !f->Visible());
        g->resizeColumnsToContents();
    }
    UpdateControls();
}

// Reads the current feed item into the page. It also serves as the refresh after changes to
// feeding methods or notes, so it reloads both the item and the method list at each call.
void TfrmJobsList::ShowFeedItem()
{
    const int id = CurrentFeedID();
    // Emptied first, so an empty list or a missing record does not leave the previous item's
    // figures under a new heading.
    for (QLineEdit *e : {edPurchUnit, edDoseUnit, edDate, edCost, edKgsPerDay, edKgsPerSec, edCACode})
        e->clear();
    memNotesSF->clear();
    if (id < 0) {
        paFeed->setText(QStringLiteral("** No Feeding Items **"));
    } else {
        const std::unique_ptr<TovQuery> q =
            LSBoundSQL::Open(QStringLiteral("SELECT Consumable, PurchUnits, ApplUnits, TheDate, Cost, FeedKgPerDay, "
                                            "KgsPerSec, CACode, Notes FROM Consumables WHERE ConID = :ID"),
                             {{QStringLiteral("ID"), id}});
        if (q->Eof()) {
            paFeed->setText(QStringLiteral("** Item unavailable **"));
        } else {
            paFeed->setText(q->Field(0)->AsString());
            edPurchUnit->setText(UnitText(q->Field(1)));
            edDoseUnit->setText(UnitText(q->Field(2)));
            // A null date has to be caught here, or it would be shown as if it were a real day.
            edDate->setText(q->Field(3)->IsNull() ? QString() : SysUtils::DateToStr(q->Field(3)->AsDateTime()));
            edCost->setText(q->Field(4)->AsString());
            edKgsPerDay->setText(q->Field(5)->AsString());
            edKgsPerSec->setText(q->Field(6)->AsString());
            edCACode->setText(q->Field(7)->AsString());
            memNotesSF->setPlainText(q->Field(8)->AsString());
        }
    }
    // Feeding methods hang on the one feeding activity and not on the single feed, so each item
    // shows the same list. It is closed and opened again to bring in methods just added or
    // removed.
    FFeedMethods->Close();
    FFeedMethods->ParamByName(QStringLiteral("ActivityId")).SetValue(FeedingActivityID);
    FFeedMethods->Open();
    grdFeedMethods->SetDataSource(FFeedMethodsSource.get());
    for (int c = 0; c < grdFeedMethods->ColumnCount(); ++c)
        if (TField *f = grdFeedMethods->ColumnField(c))
            grdFeedMethods->setColumnHidden(c, !f->Visible());
    UpdateControls();
}

// Derives what is enabled from the state of the queries and lists, so it has to run after each
// change to them; ShowActivity and ShowFeedItem both end here. The click methods test their own
// conditions again, as some can also be reached by a double-click.
void TfrmJobsList::UpdateControls()
{
    const bool activity = FProducts->Active();
    const bool product = activity && !FProducts->IsEmpty();
    const bool method = FMethods->Active() && !FMethods->IsEmpty();
    // Stays false without an open activity. The query runs only when one is shown, and a missing
    // record does not count as a system activity.
    bool system = false;
    if (activity) {
        const std::unique_ptr<TovQuery> q =
            LSBoundSQL::Open(QStringLiteral("SELECT UserDefined FROM LS_Activity WHERE ActivityID = :ID"),
                             {{QStringLiteral("ID"), CurrentActivityID()}});
        system = !q->Eof() && !q->Field(0)->AsBoolean();
    }
    const bool userDefinedOrCompany = !system || LSSetupModes::ClientCompanyMode();
    actAddActivity->setEnabled(CanEdit);
    btAdd->setEnabled(CanEdit);
    actEditActivity->setEnabled(CanEdit && activity && userDefinedOrCompany);
    actDeleteActivity->setEnabled(CanEdit && activity && userDefinedOrCompany);
    actMethods->setEnabled(CanEdit);
    // The same test as in AddProductClick: a product needs an activity ID above 0, while 0 is
    // accepted for methods.
    btAddProduct->setEnabled(CanEdit && activity && CurrentActivityID() > 0);
    btEditProduct->setEnabled(CanEdit && product);
    btRemoveProduct->setEnabled(CanEdit && product);
    btAddMethod->setEnabled(CanEdit && activity);
    btRemoveMethod->setEnabled(CanEdit && method);
    // Tests the list and not a query, since the page's only open query holds methods and can have
    // rows without any feed item.
    const bool feedItem = molSF->currentItem() != nullptr;
    actAddFeed->setEnabled(CanEdit);
    btAddSF->setEnabled(CanEdit);
    actEditFeed->setEnabled(CanEdit && feedItem);
    actDeleteFeed->setEnabled(CanEdit && feedItem);
    actFeedMethods->setEnabled(CanEdit);
    btAddFeedMethod->setEnabled(CanEdit && feedItem);
    btRemoveFeedMethod->setEnabled(CanEdit && FFeedMethods->Active() && !FFeedMethods->IsEmpty());
    UpdateNotesButtons();
}

// The tests run from left to right, so the ConID field is read only when the query is open and has
// a current row.
void TfrmJobsList::UpdateNotesButtons()
{
    MarkNotes(btNotes, FProducts->Active() && !FProducts->IsEmpty() &&
                           HasNotes(FProducts->FieldByName(QStringLiteral("ConID"))->AsInteger()));
    MarkNotes(btNotesSF, CurrentFeedID() > 0 && HasNotes(CurrentFeedID()));
}

void TfrmJobsList::AddActivityClick()
{
    if (!CanEdit)
        return;
    const int id = fmLSActivityMaint::AddLSActivity();
    // An ID of 1 or more means that an activity was added; the refilled list then stands on it.
    // Otherwise the list and its current row stay as they were.
    if (id >= 1)
        FillActivities(id);
}

// A double-click on the list arrives here without passing the menu entry, so the right to write
// and the selection are tested again. The record's UserDefined flag is read afresh, and a system
// activity ends in a note instead of the editor.
void TfrmJobsList::EditActivityClick()
{
    if (!LSSettings::LSLivestockWrite())
        return;
    const int id = CurrentActivityID();
    if (id < 0)
        return;
    const std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT UserDefined FROM LS_Activity WHERE ActivityID = :ID"), {{QStringLiteral("ID"), id}});
    if (!q->Eof() && !q->Field(0)->AsBoolean()) {
        VekMessage::ShowMessageBox(
            windowTitle(), QStringLiteral("Please Note"),
            QStringLiteral("The item you have selected is a System Livestock Activity and cannot "
                           "be edited.\n\nPlease select another Activity."),
            VekMessage::mkNote, VekMessage::taCenter);
        return;
    }
    if (fmLSActivityMaint::EditLSActivity(id)) {
        FillActivities(id);
        Changed = true;
    }
}

void TfrmJobsList::DeleteActivityClick()
{
    const int id = CurrentActivityID();
    if (!CanEdit || id < 0)
        return;
    if (fmLSActivityMaint::DeleteLSActivity(id)) {
        // The deleted activity can no longer be selected, so the list is refilled without an ID.
        FillActivities();
        Changed = true;
    }
}

void TfrmJobsList::AddProductClick()
{
    const int activity = CurrentActivityID();
    if (!CanEdit || activity <= 0 || !FProducts->Active())
        return;
    const int conId = LSActivitiesSetup::AddTreatmentItem(activity);
    if (conId > 0) {
        // Showing the activity again opens the product query anew and loses the position in it;
        // Locate puts the grid on the product just added.
        ShowActivity();
        FProducts->Locate(QStringLiteral("ConID"), conId);
    }
}

void TfrmJobsList::EditProductClick()
{
    if (!LSSettings::LSLivestockWrite() || !FProducts->Active() || FProducts->IsEmpty())
        return;
    // The ID is kept in a local because ShowActivity closes the query from which it was read, and
    // Locate needs it afterwards.
    const int conId = FProducts->FieldByName(QStringLiteral("ConID"))->AsInteger();
    if (fmLSConsum::EditVetConsumable(conId)) {
        ShowActivity();
        FProducts->Locate(QStringLiteral("ConID"), conId);
        Changed = true;
    }
}

void TfrmJobsList::RemoveProductClick()
{
    if (!CanEdit || !FProducts->Active() || FProducts->IsEmpty())
        return;
    // Both IDs are needed as the command concerns this product's place under this activity. The
    // grid is reloaded only if something was removed.
    if (LSActivitiesSetup::RemoveTreatmentItem(FProducts->FieldByName(QStringLiteral("ConID"))->AsInteger(),
                                               CurrentActivityID())) {
        ShowActivity();
        Changed = true;
    }
}

// The product query serves as the test for a shown activity here, since ShowActivity opens it
// together with the method query.
void TfrmJobsList::AddMethodClick()
{
    if (!CanEdit || !FProducts->Active())
        return;
    if (LSActivitiesSetup::AddActivityMethod(CurrentActivityID()) > 0)
        ShowActivity();
}

void TfrmJobsList::RemoveMethodClick()
{
    if (!CanEdit || !FMethods->Active() || FMethods->IsEmpty())
        return;
    LSActivitiesSetup::RemoveActivityMethod(CurrentActivityID(),
                                            FMethods->FieldByName(QStringLiteral("MethodID"))->AsInteger());
    ShowActivity();
    Changed = true;
}

void TfrmJobsList::AddFeedClick()
{
    if (!CanEdit)
        return;
    const int id = fmLSConsum::AddLivestockConsumable();
    if (id > 0)
        FillFeedItems(id);
}

void TfrmJobsList::EditFeedClick()
{
    const int id = CurrentFeedID();
    if (!LSSettings::LSLivestockWrite() || id < 0)
        return;
    // The list is filled again because the name, which is both caption and sort key, may have
    // changed; the edited item stays current.
    if (fmLSConsum::EditFeedConsumable(id)) {
        FillFeedItems(id);
        Changed = true;
    }
}

void TfrmJobsList::DeleteFeedClick()
{
    const int id = CurrentFeedID();
    if (!CanEdit || id < 0)
        return;
    // The delete routine works on an open query standing on the record, so the whole row is
    // selected. The live request has to be made before Open, as it governs how the result is
    // opened. The unique_ptr keeps the query alive until the routine returns.
    auto item = ParamQuery(QStringLiteral("SELECT * FROM Consumables WHERE ConID = :ConID"));
    item->ParamByName(QStringLiteral("ConID")).SetValue(id);
    item->SetRequestLive(true);
    item->Open();
    if (fmLSConsum::DeleteLivestockConsumable(item.get())) {
        FillFeedItems();
        Changed = true;
    }
}

void TfrmJobsList::AddFeedMethodClick()
{
    if (!CanEdit || CurrentFeedID() < 0)
        return;
    // The method is added to the feeding activity and so shows up for each feed item. A selected
    // item is required all the same, as it is for enabling the button.
    if (LSActivitiesSetup::AddActivityMethod(FeedingActivityID) > 0)
        ShowFeedItem();
}

void TfrmJobsList::RemoveFeedMethodClick()
{
    if (!CanEdit || !FFeedMethods->Active() || FFeedMethods->IsEmpty())
        return;
    LSActivitiesSetup::RemoveActivityMethod(FeedingActivityID,
                                            FFeedMethods->FieldByName(QStringLiteral("MethodID"))->AsInteger());
    ShowFeedItem();
}

// The method list is shared by both pages, and a method may have been renamed or deleted in the
// dialog, so both are read again.
void TfrmJobsList::MethodsClick()
{
    LSActivitiesSetup::ShowLSMethods();
    ShowActivity();
    ShowFeedItem();
}

void TfrmJobsList::NotesClick(bool Feeding)
{
    try {
        // Stays -1 when no product is shown, and EditNotes returns at once for an ID of 0 or less.
        int conId = -1;
        if (Feeding)
            conId = CurrentFeedID();
        else if (FProducts->Active() && !FProducts->IsEmpty())
            conId = FProducts->FieldByName(QStringLiteral("ConID"))->AsInteger();
        EditNotes(conId, !CanEdit);
        // The feed page displays the notes themselves and has to be read again. The treatment page
        // shows only the bold button, which UpdateNotesButtons sets for both.
        if (Feeding)
            ShowFeedItem();
        UpdateNotesButtons();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfrmJobsList.btNotesClick()"));
    }
}

// Feeding picks both the view and the title. The columns come straight from the view, as the
// select names none of them.
void TfrmJobsList::BrowseClick(bool Feeding)
{
    try {
        auto q =
            ParamQuery(Feeding ? QStringLiteral("SELECT * FROM LS_SuppFeedsBrowse ORDER BY [Feeding Item]")
                               : QStringLiteral("SELECT * FROM LS_VetTreatmentsBrowse ORDER BY Activity, Product"));
        q->Open();
        BrowseView::BrowseDataset(Feeding ? QStringLiteral("Supplementary Feeding Consumables")
                                          : QStringLiteral("Veterinary Treatment Activities"),
                                  q.get(), {49});
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfrmJobsList.btBrowseClick()"));
    }
}

// Called by ShowLSActivitiesSetup once the dialog has returned, and it traps its own errors. The
// two lists are marked as changed after each visit, while the diary is rebuilt only if Changed was
// set.
void TfrmJobsList::FormClose()
{
    try {
        ListRefresh::MarkListChanged(23);
        ListRefresh::MarkListChanged(35);
        if (Changed)
            LSSetupModes::RebuildDiaryAfterListChange();
    } catch (...) {
        Errors::ShowErrorTrap(
            std::current_exception(),
            QStringLiteral("Livestock Treatments and SuppFeeding Setup and Configuration Form Destroy"));
    }
}

// ---------------------------------------------------------------------------------------------------------------
// "Add Treatment Item..."

TfrmLSActToConsum::TfrmLSActToConsum(int Activity, bool IsFeeding, QWidget *Parent)
    : T_KeyDlgForm(Parent), ActivityId(Activity), Feeding(IsFeeding)
{
    // ActivityId and Feeding are set in the initialiser list, so they are in place when
    // FillProducts and the captions below use them.
    setObjectName(QStringLiteral("frmLSActToConsum"));
    setWindowTitle(QStringLiteral("Add Treatment Item..."));
    SetHelpContext(15110);
    cbProduct = BuildPickDialog(
        this, paHeading, QStringLiteral("&Product Name"), btNew, [this] { OKClick(); }, [this] { NewClick(); },
        QStringLiteral("TfrmLSActToConsum.btOKClick()"));
    paHeading->setText(Feeding ? QStringLiteral("Supplementary Feeding Item")
                               : QStringLiteral("Veterinary Treatment Consumable"));
    // The New button creates a veterinary product, so it is hidden when a feeding item is being
    // chosen.
    btNew->setVisible(!Feeding);
    FillProducts();
}

// Offers only products not assigned to an activity, whether that is stored as null or as 0,
// because linking a product gives it this activity's ID. The type is 32 for feeding items and 16
// for treatment products.
void TfrmLSActToConsum::FillProducts()
{
    cbProduct->clear();
    const std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT Consumable, ConID FROM Consumables WHERE Type = :Type AND (ActivityId Is Null OR "
                       "ActivityId = 0) ORDER BY Consumable"),
        {{QStringLiteral("Type"), Feeding ? 32 : 16}});
    for (q->First(); !q->Eof(); q->Next())
        cbProduct->addItem(q->Field(0)->AsString(), q->Field(1)->AsInteger());
    // Qt makes the first item added to an empty combo the current one. Resetting it forces a
    // deliberate choice, and OKClick takes -1 as none.
    cbProduct->setCurrentIndex(-1);
}

void TfrmLSActToConsum::NewClick()
{
    hide();
    const int id = fmLSConsum::AddVetConsumableForActivity(ActivityId);
    if (id > 0) {
        // The new product is already linked to the activity: nothing is left to choose.
        ConId = id;
        done(1);
        return;
    }
    // No product was created, so the choice starts again from a freshly read list with nothing
    // selected.
    FillProducts();
    show();
}

// Raises an exception both when nothing is chosen and when the link fails. The OK handler from
// BuildPickDialog shows it and the dialog stays open. ConId is set only after the link has
// succeeded.
void TfrmLSActToConsum::OKClick()
{
    // An index below 0 is turned into -1 first, so that empty item data is not read as an ID. The
    // link is made within the condition itself and only for a valid ID.
    const int id = cbProduct->currentIndex() < 0 ? -1 : cbProduct->currentData().toInt();
    if (id <= 0 || !LSSetupLists::LinkProductToActivity(id, ActivityId)) {
        cbProduct->setFocus();
        throw Exception(QStringLiteral("Please select a product"));
    }
    ConId = id;
    done(1);
}

// ---------------------------------------------------------------------------------------------------------------
// "Livestock Methods"

TfrmLSMethod::TfrmLSMethod(QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(QStringLiteral("frmLSMethod"));
    setWindowTitle(QStringLiteral("Livestock Methods"));
    SetHelpContext(15502);
    auto *main = new QVBoxLayout(this);
    grdMethods = new QTableWidget(0, 1, this);
    grdMethods->setHorizontalHeaderLabels({QStringLiteral("Method")});
    grdMethods->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grdMethods->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdMethods->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdMethods->verticalHeader()->hide();
    main->addWidget(grdMethods, 1);
    auto *buttons = new QHBoxLayout;
    btAdd = new QPushButton(QStringLiteral("&Add..."), this);
    btEdit = new QPushButton(QStringLiteral("&Edit..."), this);
    btDelete = new QPushButton(QStringLiteral("&Delete..."), this);
    btClose = new QPushButton(QStringLiteral("&Close"), this);
    for (QPushButton *b : {btAdd, btEdit, btDelete})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btClose);
    main->addLayout(buttons);
    resize(360, 380);
    connect(btAdd, &QPushButton::clicked, this, [this] {
        const int id = LSActivitiesSetup::AddLSMethod();
        if (id > 0)
            OpenList(id);
    });
    // Shared by the button and the double-click on a row. The list is read again only if the name
    // was really changed, and the edited method stays selected.
    auto edit = [this] {
        const int id = CurrentMethodId();
        if (id > 0 && LSActivitiesSetup::EditLSMethod(id))
            OpenList(id);
    };
    connect(btEdit, &QPushButton::clicked, this, edit);
    connect(grdMethods, &QTableWidget::cellDoubleClicked, this, edit);
    connect(btDelete, &QPushButton::clicked, this, [this] {
        const int id = CurrentMethodId();
        if (id > 0 && LSActivitiesSetup::DeleteLSMethod(id))
            OpenList();
    });
    connect(btClose, &QPushButton::clicked, this, [this] { done(1); });
    OpenList();
}

// Rebuilds the table from the database in name order and selects the row of MethodId. An ID that
// is not found leaves the selection on the first row, as happens after a deletion.
void TfrmLSMethod::OpenList(int MethodId)
{
    grdMethods->setRowCount(0);
    int select = 0;
    const std::unique_ptr<TovQuery> q =
        LSBoundSQL::Open(QStringLiteral("SELECT Method, MethodID FROM LS_Method ORDER BY Method"), {});
    for (q->First(); !q->Eof(); q->Next()) {
        const int row = grdMethods->rowCount();
        grdMethods->insertRow(row);
        auto *item = new QTableWidgetItem(q->Field(0)->AsString());
        // The ID travels with the cell in the first column, where CurrentMethodId picks it up.
        item->setData(Qt::UserRole, q->Field(1)->AsInteger());
        grdMethods->setItem(row, 0, item);
        if (q->Field(1)->AsInteger() == MethodId)
            select = row;
    }
    if (grdMethods->rowCount() > 0)
        grdMethods->selectRow(select);
    // An empty table has no row to edit or delete, so both buttons go off with it.
    btEdit->setEnabled(grdMethods->rowCount() > 0);
    btDelete->setEnabled(grdMethods->rowCount() > 0);
}

// Returns -1 without a current row, and the handlers act only on IDs above 0.
int TfrmLSMethod::CurrentMethodId() const
{
    const int row = grdMethods->currentRow();
    return row < 0 ? -1 : grdMethods->item(row, 0)->data(Qt::UserRole).toInt();
}

// ---------------------------------------------------------------------------------------------------------------
// "Livestock Method"

TfrmLSMethodMaint::TfrmLSMethodMaint(QWidget *Parent) : T_KeyDlgForm(Parent)
{
    // One form for adding and editing. The caller sets the title and, for an edit, MethodId,
    // OpenedName and the text before showing it; saving is also the caller's work once the result
    // is 1.
    setObjectName(QStringLiteral("frmLSMethodMaint"));
    SetHelpContext(15503);
    auto *main = new QFormLayout(this);
    edMethod = new QLineEdit(this);
    edMethod->setMaxLength(50);
    main->addRow(QStringLiteral("&Method"), edMethod);
    main->addItem(new QSpacerItem(0, LSSetupModes::ButtonBarHeight + 20));
    resize(380, 130);
    // Takes off whatever the OK button was connected to, so that OKCheck alone decides whether the
    // form closes. It has to come before the new connection.
    disconnect(btOK(), &QPushButton::clicked, nullptr, nullptr);

    connect(btOK(), &QPushButton::clicked, this, [this] {
        if (OKCheck())
            done(1);
    });
    connect(btCancel(), &QPushButton::clicked, this, [this] { done(2); });
}

// Judges the name without leading and trailing blanks. Each refusal shows a note, puts the focus
// back in the field and keeps the form open.
bool TfrmLSMethodMaint::OKCheck()
{
    const QString name = edMethod->text().trimmed();
    // Always gives false, so that a failed check can show its note and return in one statement.
    auto note = [this](const QString &Text) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"), Text, VekMessage::mkNote,
                                   VekMessage::taCenter);
        edMethod->setFocus();
        return false;
    };
    if (name.isEmpty())
        return note(QStringLiteral("Please enter a method name."));
    // OpenedName is null when adding, so this shortcut applies to edits only. Changing "drench" to
    // "Drench" differs in case alone and passes without the test for a taken name, which the
    // method's own entry might otherwise trip.
    if (!OpenedName.isNull() && name.compare(OpenedName, Qt::CaseInsensitive) == 0)
        return true;
    if (LSSetupLists::MethodNameTaken(name, MethodId))
        return note(QStringLiteral("This method already exists."));
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// "Activity Methods"

TfrmLSActMethod::TfrmLSActMethod(int Activity, QWidget *Parent) : T_KeyDlgForm(Parent), ActivityId(Activity)
{
    // Picks a method for the activity given by ActivityId and links it on OK; MethodId then holds
    // the choice for the caller.
    setObjectName(QStringLiteral("frmLSActMethod"));
    setWindowTitle(QStringLiteral("Activity Methods"));
    SetHelpContext(15503);
    cbMethod = BuildPickDialog(
        this, paHeading, QStringLiteral("&Method"), btNew, [this] { OKClick(); }, [this] { NewClick(); },
        QStringLiteral("TfrmLSActMethod.btOKClick()"));
    // The text can be typed as well as picked, and OKClick adds an unknown name as a new method.
    cbMethod->setEditable(true);
    const std::unique_ptr<TovQuery> q =
        LSBoundSQL::Open(QStringLiteral("SELECT Activity FROM LS_Activity WHERE ActivityID = :ID"),
                         {{QStringLiteral("ID"), ActivityId}});
    // An activity without a record leaves the heading empty instead of failing.
    paHeading->setText(q->Eof() ? QString() : q->Field(0)->AsString().trimmed());
    FillMethods();
}

// Compares trimmed names and not IDs, so a method is left out as soon as one of the same name is
// linked. Should IDs 4 and 9 both be called "Oral" and neither be linked, the combo gets one entry
// with ID 4.
void TfrmLSActMethod::FillMethods()
{
    cbMethod->clear();
    // The methods not yet linked to the activity, each name once.
    const std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT M.Method, Min(M.MethodID) AS MethodID FROM LS_Method AS M WHERE Trim(M.Method) NOT IN "
                       "(SELECT Trim(L.Method) FROM LS_Method AS L INNER JOIN LS_ActMethod AS A ON L.MethodID = "
                       "A.MethodID WHERE A.ActivityID = :ID) GROUP BY M.Method ORDER BY M.Method"),
        {{QStringLiteral("ID"), ActivityId}});
    for (q->First(); !q->Eof(); q->Next())
        cbMethod->addItem(q->Field(0)->AsString(), q->Field(1)->AsInteger());
    cbMethod->setCurrentIndex(-1);
}

// A method created here is taken as the choice at once: the refilled combo is set to it and
// OKClick links it and closes the dialog, with no second click on OK.
void TfrmLSActMethod::NewClick()
{
    hide();
    const int id = LSActivitiesSetup::AddLSMethod();
    if (id > 0) {
        FillMethods();
        cbMethod->setCurrentIndex(cbMethod->findData(id));
        OKClick();
        return;
    }
    show();
}

// Accepts a listed name or a new one, which is first added to the master list. Both then take the
// same way through the combo's item data to the link. An exception raised before done(1) leaves
// the dialog open when it comes from the OK button.
void TfrmLSActMethod::OKClick()
{
    const QString text = cbMethod->currentText().trimmed();
    if (text.isEmpty())
        throw Exception(QStringLiteral("Please enter a method name."));
    // MatchFixedString compares whole texts without regard to case, so typing "oral" finds "Oral"
    // instead of adding a second method.
    int index = cbMethod->findText(text, Qt::MatchFixedString);
    if (index < 0) {
        // A name can be missing from the combo and still exist, as methods already linked to the
        // activity are left out there. It is refused before a duplicate is appended.
        if (LSSetupLists::MethodNameTaken(text))
            throw Exception(QStringLiteral("This method already exists. Please change."));
        const int id = LSSetupLists::AppendMethod(text);
        // The combo has to be read again so that the new method has an entry; its index is then
        // looked up by ID, as the name order decides where it stands.
        FillMethods();
        index = cbMethod->findData(id);
    }
    MethodId = cbMethod->itemData(index).toInt();
    LSSetupLists::LinkMethodToActivity(ActivityId, MethodId);
    done(1);
}

// ---------------------------------------------------------------------------------------------------------------

namespace LSActivitiesSetup {

// FormClose runs after the modal loop and before the form is destroyed, whichever way the user
// closed it.
void ShowLSActivitiesSetup()
{
    std::unique_ptr<TfrmJobsList> form;
    {
        // The inner block ends the busy cursor once the form is filled, before the dialog waits
        // for the user.
        const LSSetupModes::TBusyCursor busy;
        form = std::make_unique<TfrmJobsList>();
        form->Prepare();
    }
    KeyForms::ShowModal(form.get());
    form->FormClose();
}

// The form is told whether the activity is the feeding one, which decides the type of product
// offered. Returns the linked product's ID, or -1 after a cancel or an error already shown.
int AddTreatmentItem(int ActivityId)
{
    try {
        TfrmLSActToConsum form(ActivityId, ActivityId == dBLists::GetFeedingActivityID());
        return KeyForms::ShowModal(&form) == 1 ? form.ConId : -1;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Associating an Activity with a Product."));
        return -1;
    }
}

bool RemoveTreatmentItem(int ConId, int ActivityId)
{
    return LSSetupLists::RemoveTreatmentItem(ConId, ActivityId);
}

// The dialog saves each change as it is made, so its result is not needed; callers read their
// lists again afterwards.
void ShowLSMethods()
{
    TfrmLSMethod form;
    KeyForms::ShowModal(&form);
}

// The form only checks the name; the record is written here after it has closed. A failure to
// write is shown and gives -1, the same as a cancel, so callers test for an ID above 0.
int AddLSMethod()
{
    TfrmLSMethodMaint form;
    form.setWindowTitle(QStringLiteral("Add..."));
    if (KeyForms::ShowModal(&form) != 1)
        return -1;
    try {
        return LSSetupLists::AppendMethod(form.edMethod->text());
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Adding a Livestock Method."));
        return -1;
    }
}

bool EditLSMethod(int MethodId)
{
    const std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT Method FROM LS_Method WHERE MethodID = :ID"), {{QStringLiteral("ID"), MethodId}});
    // Without a record there is no name to edit, and the form is not shown.
    if (q->Eof())
        return false;
    TfrmLSMethodMaint form;
    form.setWindowTitle(QStringLiteral("Edit..."));
    form.MethodId = MethodId;
    // Kept in the form as the name to compare with, both in OKCheck and after closing.
    form.OpenedName = q->Field(0)->AsString();
    form.edMethod->setText(form.OpenedName);
    // Compared exactly here, unlike in OKCheck: an unchanged name returns false without a write,
    // while a change from "drench" to "Drench" is saved.
    if (KeyForms::ShowModal(&form) != 1 || form.edMethod->text() == form.OpenedName)
        return false;
    try {
        LSSetupLists::RenameMethod(MethodId, form.edMethod->text());
        return true;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Editing a Livestock Method."));
        return false;
    }
}

bool DeleteLSMethod(int MethodId)
{
    return LSSetupLists::DeleteLSMethod(MethodId);
}

// The form makes the link itself before it closes with 1, so only the chosen method's ID is passed
// on; any other result gives -1.
int AddActivityMethod(int ActivityId)
{
    TfrmLSActMethod form(ActivityId);
    return KeyForms::ShowModal(&form) == 1 ? form.MethodId : -1;
}

bool RemoveActivityMethod(int ActivityId, int MethodId)
{
    return LSSetupLists::RemoveActivityMethod(ActivityId, MethodId);
}

} // namespace LSActivitiesSetup
