/*
 * Shows the current client's harvested stock as a grid, filtered by location, age and zero
 * quantity, and starts the sale, adjustment, addition, deletion, browse and report actions from
 * it. The controls hold the filter state: Options turns them into list options, Rebuild runs the
 * query those give and fills the grid and FRows side by side, and SetButtons follows from the
 * result. CurrentRow hands the selected line to the dialogs. Window activations and saved dialogs
 * don't rebuild directly but go through RequestRebuild, which merges them into one delayed
 * rebuild. LoadSettings has to run before the first Rebuild, and SaveSettings after the window
 * closes.
 */
#include "vek/inventory/forms/StoredHarvest.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/base/Errors.h"
#include "vek/base/Screens.h"
#include "vek/base/widgets/BrowseView.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/Context.h"
#include "vek/db/BrowseQueries.h"
#include "vek/db/Settings.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/ListComboControls.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/inventory/forms/InvReps.h"
#include "vek/inventory/forms/InventoryForms.h"
#include "vek/inventory/forms/SellStoredHarvest.h"
#include "vek/reports/forms/StdReport.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace HarvestStock;
using InventoryForms::Guarded;

namespace {

// The grid's columns in their default order: name and title ("~" a line break).
const struct {
    // Name has to match both a field of the stock query and the first word of a sort key, because
    // Rebuild compares and reads by it. A sort key missing from this table would get a column but
    // no title, and the later titles would move one place left.
    const char *Name, *Title;
} Columns[] = {{"MaxOfTheDate", "Last~Transaction Date"}, {"Destination", "Location"},   {"CropName", "Crop~Name"},
               {"Variety", "Crop~Variety"},                {"Class", "Class or~Grade"},     {"SumOfTotUnits", "Total~Units"},
               {"MaxOfUnitPrice", "Maximum~Price"}};

// The index is the sort tag that goes into the menu actions, the stored setting and SortKeys, so
// reordering these captions changes what a saved tag means. The menu loop expects seven entries.
const char *const SortCaptions[] = {"Last Transaction Date", "Location", "Crop Name", "Crop Variety",
                                    "Class or Grade", "Total Units", "Maximum Price"};

} // namespace

// Builds the controls and wires them, but reads no settings and runs no query; the caller does
// both afterwards. The read-only step comes last because it hides and locks controls that must
// already exist.
TSilosForm::TSilosForm(QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(QStringLiteral("SilosForm"));
    setWindowTitle(QStringLiteral("Inventory of Harvested Produce"));
    SetHelpContext(11503);
    resize(860, 520);
    auto *main = new QVBoxLayout(this);
    auto *commands = new QHBoxLayout;
    const auto button = [this, commands](const QString &Text, const char *Name, const QString &Hint = QString()) {
        auto *b = new QPushButton(Text, this);
        b->setObjectName(QLatin1String(Name));
        b->setToolTip(Hint);
        commands->addWidget(b);
        return b;
    };
    btnSell = button(QStringLiteral("&Sell/Use/Transfer Stock..."), "btnSell",
                     QStringLiteral("Sell, Use or Transfer Stock..."));
    btnAdjust = button(QStringLiteral("Ad&just Stock..."), "btnAdjust", QStringLiteral("Adjust Stock levels..."));
    btnAddStock = button(QStringLiteral("&Add Stock..."), "btnAddStock", QStringLiteral("Add Stock..."));
    btnDelete = button(QStringLiteral("&Delete Records..."), "btnDelete",
                       QStringLiteral("Delete Harvest Inventory records..."));
    btnReports = button(QStringLiteral("&Reports"), "btnReports");
    btnTools = button(QStringLiteral("&Tools"), "btnTools");
    btnSortBy = button(QStringLiteral("Sort B&y"), "btnSortBy");
    commands->addStretch(1);
    main->addLayout(commands);

    grdStock = new QTableWidget(0, 7, this);
    grdStock->setObjectName(QStringLiteral("grdStock"));
    grdStock->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdStock->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdStock->setSelectionMode(QAbstractItemView::SingleSelection);
    grdStock->setAlternatingRowColors(true);
    grdStock->verticalHeader()->hide();
    grdStock->installEventFilter(this);
    main->addWidget(grdStock, 1);

    auto *strip = new QHBoxLayout;
    cbHideSold = new QCheckBox(QStringLiteral("H&ide zero quantity Items?"), this);
    cbHideSold->setObjectName(QStringLiteral("cbHideSold"));
    cbHideOld = new QCheckBox(QStringLiteral("Hide Items older than 12 months?"), this);
    cbHideOld->setObjectName(QStringLiteral("cbHideOld"));
    strip->addWidget(cbHideSold);
    strip->addWidget(cbHideOld);
    strip->addStretch(1);
    main->addLayout(strip);

    auto *keys = new QHBoxLayout;
    keys->setSpacing(3);
    auto *lbLocations = new QLabel(QStringLiteral("Locations :"), this);
    lbLocations->setObjectName(QStringLiteral("lbLocations"));
    cbLocations = new TCheckedComboBox(this);
    cbLocations->setObjectName(QStringLiteral("cbLocations"));
    cbLocations->setMinimumWidth(220);
    btnApplyFilter = new QPushButton(QStringLiteral("Apply &Filter"), this);
    btnApplyFilter->setObjectName(QStringLiteral("btnApplyFilter"));
    keys->addWidget(lbLocations);
    keys->addWidget(cbLocations);
    keys->addWidget(btnApplyFilter);
    keys->addStretch(1);
    btnHelp = new QPushButton(QStringLiteral("&Help"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnBrowse = new QPushButton(QStringLiteral("&Browse"), this);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    btnBrowse->setToolTip(QStringLiteral("Browse %1").arg(QStringLiteral("Harvest Inventory Records")) +
                          QStringLiteral("..."));
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    keys->addWidget(btnHelp);
    keys->addWidget(btnBrowse);
    keys->addWidget(btnClose);
    main->addLayout(keys);

    mnuReports = new QMenu(this);
    mnuReports->setObjectName(QStringLiteral("mnuReports"));
    QAction *soh = mnuReports->addAction(QStringLiteral("Stock on Hand Report"));
    soh->setObjectName(QStringLiteral("mniStockOnHand"));
    QAction *trans = mnuReports->addAction(QStringLiteral("Transactions Report..."));
    trans->setObjectName(QStringLiteral("mniTransactions"));
    QAction *records = mnuReports->addAction(QStringLiteral("Harvest Inventory Records Report..."));
    records->setObjectName(QStringLiteral("mniRecords"));
    mnuTools = new QMenu(this);
    mnuTools->setObjectName(QStringLiteral("mnuTools"));
    mniBackDate = mnuTools->addAction(QStringLiteral("Back Date Income..."));
    mniBackDate->setObjectName(QStringLiteral("mniBackDate"));
    mnuSort = new QMenu(this);
    mnuSort->setObjectName(QStringLiteral("mnuSort"));
    // A QActionGroup is exclusive by default, so ticking one sort unticks the previous one.
    // SortTag relies on this when it returns the first ticked action.
    auto *sorts = new QActionGroup(mnuSort);
    for (int tag = 0; tag < 7; ++tag) {
        QAction *a = mnuSort->addAction(QLatin1String(SortCaptions[tag]));
        a->setCheckable(true);
        a->setData(tag);
        a->setObjectName(QStringLiteral("mniSort%1").arg(tag));
        sorts->addAction(a);
        // triggered comes from the user choosing the item, not from setChecked, so SetSortTag can
        // restore a stored sort without starting a query.
        connect(a, &QAction::triggered, this, [this] { Guarded(windowTitle(), [this] { Rebuild(); }); });
    }
    // Starts with tag 0 ticked, which stays in force if the stored tag matches no action.
    mnuSort->actions().first()->setChecked(true);
    const auto popup = [](QPushButton *Button, QMenu *Menu) {
        // Opens the menu at the button's lower left corner; popup returns at once, and the chosen
        // action arrives through its own signal.
        connect(Button, &QPushButton::clicked, Button,
                [Button, Menu] { Menu->popup(Button->mapToGlobal(QPoint(0, Button->height()))); });
    };
    popup(btnReports, mnuReports);
    popup(btnTools, mnuTools);
    popup(btnSortBy, mnuSort);

    connect(btnSell, &QPushButton::clicked, this, [this] { Transaction(hmSell); });
    connect(btnAdjust, &QPushButton::clicked, this, [this] { Transaction(hmAdjust); });
    connect(btnAddStock, &QPushButton::clicked, this, [this] { Transaction(hmAdd); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { DeleteRecords(); });
    connect(btnApplyFilter, &QPushButton::clicked, this, [this] {
        Guarded(windowTitle(), [this] {
            Rebuild();
            grdStock->setFocus();
        });
    });
    // clicked is not emitted by setChecked, so loading the stored ticks does not rebuild the list.
    for (QCheckBox *box : {cbHideSold, cbHideOld})
        connect(box, &QCheckBox::clicked, this, [this] { Guarded(windowTitle(), [this] { Rebuild(); }); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnBrowse, &QPushButton::clicked, this, [this] {
        Guarded(QStringLiteral("TSilosForm.btnBrowseClick()"), [this] {
            // The query object must outlive the browse call, which gets a bare pointer to it;
            // ooReRaise lets a failure to open reach Guarded.
            std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
                QStringLiteral("SELECT * FROM (%1) AS b").arg(BrowseQueries::BrowseSQL(QStringLiteral("HarvestSales"))),
                dbUtil::ooReRaise);
            BrowseView::BrowseDataset(QStringLiteral("Browse %1").arg(QStringLiteral("Harvest Inventory Records")) +
                                          QStringLiteral("..."),
                                      q.get(), {49});
        });
    });
    connect(soh, &QAction::triggered, this, [this] {
        Guarded(QStringLiteral("TSilosForm.StockonHandReport1Click()"), [this] {
            QString sql = QStringLiteral("SELECT * FROM HarvestStockOnHand WHERE (ClientID = %1)")
                              .arg(AppContext::CurrentClientID);
            // Of the window's filters, this report takes the zero quantity box alone; ticked
            // locations and the 12 month box do not narrow it. The test is "greater than zero", so
            // lines with a negative total are left out too.
            if (cbHideSold->isVisible() && cbHideSold->isChecked() && cbHideSold->isEnabled())
                sql += QStringLiteral(" AND ([SumOfTotUnits] > 0.0)");
            StdReport::ShowStandardReport(QStringLiteral("qrep_HarvestSOH"), QString(),
                                          sql + QStringLiteral(" ORDER BY Destination"), QString(), true, 0);
        });
    });
    connect(trans, &QAction::triggered, this,
            [] { Guarded(QStringLiteral("TSilosForm.TransactionsReport1Click()"), [] {
                     InvReps::ShowInventoryTransactionsReport(0);
                 }); });
    connect(records, &QAction::triggered, this,
            [] { Guarded(QStringLiteral("TSilosForm.HarvestInventoryRecords1Click()"), [] {
                     InvReps::ShowInventoryTransactionsReport(1);
                 }); });
    connect(mniBackDate, &QAction::triggered, this, [this] {
        Guarded(QStringLiteral("TSilosForm.BackDateIncome1Click()"), [this] {
            // Passed with the selected line's crop as the screen's arguments. With no line
            // selected, CropID is that of a default TStockRow.
            constexpr int HarvestIncome = 9;
            ScafoldCommands::OpenScreenFor(QStringLiteral("Back Date Income"),
                                           ScafoldCommands::Screen<"ShowBackDater">(),
                                           {HarvestIncome, CurrentRow().CropID},
                                           QStringLiteral("TSilosForm.BackDateIncome1Click()"));
        });
    });

    // Either pointer may be null: without permissions ReadOnly keeps its initial value, and
    // without a Cropping entry it becomes false.
    if (TVekPermission *rights = UserCaps::Permissions())
        ReadOnly = rights->Cropping && rights->Cropping->IsReadOnly();
    if (ReadOnly) {
        Global::MakeFormReadOnly(this);
        for (QWidget *w : std::initializer_list<QWidget *>{btnSell, btnAdjust, btnAddStock})
            w->hide();
        mniBackDate->setVisible(false);
    }
}

// Restores what SaveSettings wrote, using the same section numbers and key names; both methods
// must change together. Button visibility is set here too, and Options later reads it to decide
// whether the sort applies.
void TSilosForm::LoadSettings()
{
    btnSortBy->setVisible(!CompanySettings::IsWendmoor());
    // ReadOnly is tested again because setVisible(true) would bring back the button the
    // constructor hid.
    btnAddStock->setVisible(CompanySettings::IsWendmoor() && !ReadOnly);
    cbLocations->clear();
    dBLists::FillHarvestDestinationsEx(cbLocations, AppContext::CurrentClientID, QStringLiteral("Destination"),
                                       QStringLiteral("HarvDestID"), 4);
    QList<int> stored;
    // Reads a comma separated list of ids and skips whatever is not a number: "3,,x, 7" gives 3
    // and 7.
    for (const QString &part :
         ConfigFiler::GetConfigString(2, QStringLiteral("InvSOHLocID"), QString()).split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = part.trimmed().toInt(&ok);
        if (ok)
            stored << id;
    }
    // Matches by id, not by position, so a changed list order does no harm. A stored id that is no
    // longer in the list ticks nothing, and the next save drops it.
    for (int i = 0; i < cbLocations->count(); ++i)
        cbLocations->SetChecked(i, stored.contains(Global::SlotID(Global::ItemObject(cbLocations, i))));
    {
        // Keeps the boxes silent while their stored values go in, so nothing reacts to a
        // half-restored set of filters.
        const QSignalBlocker old(cbHideOld), sold(cbHideSold);
        cbHideOld->setChecked(ConfigFiler::GetConfigBoolean(5, QStringLiteral("InvHarvHideOld"), false));
        cbHideSold->setChecked(ConfigFiler::GetConfigBoolean(5, QStringLiteral("InvHarvHideSold"), false));
    }
    SetSortTag(ConfigFiler::GetConfigInteger(5, QStringLiteral("InvHarvSortIndex"), 0));
}

// Stores the ticks as they stand, not the effective options: a box or sort that Options ignores
// because its control is hidden or disabled is still saved.
void TSilosForm::SaveSettings() const
{
    ConfigFiler::SetConfigBoolean(5, QStringLiteral("InvHarvHideSold"), cbHideSold->isChecked());
    ConfigFiler::SetConfigBoolean(5, QStringLiteral("InvHarvHideOld"), cbHideOld->isChecked());
    ConfigFiler::SetConfigInteger(5, QStringLiteral("InvHarvSortIndex"), SortTag());
    QStringList ids;
    for (int id : CheckedLocations())
        ids << QString::number(id);
    ConfigFiler::SetConfigString(2, QStringLiteral("InvSOHLocID"), ids.join(u','));
}

// Gives the tag of the ticked sort, or 0 when none is ticked.
int TSilosForm::SortTag() const
{
    for (QAction *a : mnuSort->actions())
        if (a->isChecked())
            return a->data().toInt();
    return 0;
}

// A tag that no action carries, such as 12 from a stored setting, leaves the present choice alone.
void TSilosForm::SetSortTag(int Tag)
{
    for (QAction *a : mnuSort->actions())
        if (a->data().toInt() == Tag)
            a->setChecked(true);
}

// Returns ids in list order, and an empty list when nothing is ticked.
QList<int> TSilosForm::CheckedLocations() const
{
    QList<int> ids;
    for (int i = 0; i < cbLocations->count(); ++i)
        if (cbLocations->Checked(i))
            ids << Global::SlotID(Global::ItemObject(cbLocations, i));
    return ids;
}

// Gives the options that really apply: a tick counts only while its control is visible and
// enabled. Now is a parameter, so the cutoff depends on the caller's clock and not on one read
// here.
TListOptions TSilosForm::Options(TDateTime Now) const
{
    TListOptions o;
    o.Locations = CheckedLocations();
    // isVisibleTo asks whether the box would show once its window does. Plain isVisible would be
    // false during the first Rebuild, which runs before the form is shown, and the stored filters
    // would be ignored.
    const auto on = [](const QCheckBox *Box) { return Box->isVisibleTo(Box->window()) && Box->isChecked() &&
                                                      Box->isEnabled(); };
    o.HideZero = on(cbHideSold);
    // The Wendmoor company's list keeps every age whatever the box says.
    o.HideOld = !CompanySettings::IsWendmoor() && on(cbHideOld);
    o.Cutoff = TwelveMonthsBefore(Now);
    // With the sort button hidden or disabled the list uses tag 0, whatever the menu has ticked.
    o.SortTag = btnSortBy->isVisibleTo(this) && btnSortBy->isEnabled() ? SortTag() : 0;
    return o;
}

// Empties the grid, runs the query for the current options and refills grid and FRows together.
// The column order changes with the sort, so everything below finds columns by name and not by
// number.
void TSilosForm::Rebuild()
{
    // Guards against re-entry: a nested call would clear FRows and the grid while the outer one is
    // still filling them.
    if (FRebuilding)
        return;
    FRebuilding = true;
    ++Rebuilds;
    // Runs on every way out, including the return after a failed query and an exception, so the
    // flag can't stay set and block later rebuilds, and the buttons match the rows actually
    // loaded.
    const auto done = qScopeGuard([this] {
        FRebuilding = false;
        SetButtons();
    });
    const TListOptions o = Options(dbUtil::GetCurrentDateTime());
    // The sort keys' columns first, in the keys' order, then the others in their default order.
    FColumns.clear();
    // Takes the part of each key before its first space, so a direction word after the name is
    // dropped. With the keys Destination and CropName, the columns run Destination, CropName,
    // MaxOfTheDate, Variety and so on.
    for (QString key : SortKeys(o.SortTag))
        FColumns << key.section(u' ', 0, 0);
    for (const auto &c : Columns)
        if (!FColumns.contains(QLatin1String(c.Name)))
            FColumns << QLatin1String(c.Name);
    QStringList titles;
    // Adds one title per column in column order, as setHorizontalHeaderLabels assigns them by
    // position.
    for (const QString &name : FColumns)
        for (const auto &c : Columns)
            if (name == QLatin1String(c.Name))
                titles << QString::fromLatin1(c.Title).replace(u'~', u'\n');
    // Must be read before the rows are removed, since that resets the current row to -1.
    const int kept = grdStock->currentRow();
    grdStock->setRowCount(0);
    FRows.clear();
    grdStock->setColumnCount(FColumns.size());
    grdStock->setHorizontalHeaderLabels(titles);
    std::unique_ptr<TovQuery> q;
    // The error is shown here and goes no further. Grid and FRows are already empty by then, so
    // the window stays open with an empty list and its row actions disabled.
    try {
        q = dbUtil::OpenQuery(StockListSQL(o), dbUtil::ooReRaise);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TSilosForm.RefreshQuery()"));
        return;
    }
    // Grid row i and FRows[i] must describe the same record, because CurrentRow looks up one by
    // the index of the other. Letting the grid sort or hide records by itself would break that.
    for (; !q->Eof(); q->Next()) {
        TStockRow row;
        // Reads from the record the query stands on, so it is valid only until the next q->Next().
        const auto f = [&q](const QString &Name) { return q->FieldByName(Name); };
        row.CropID = f(QStringLiteral("CropID"))->AsInteger();
        row.VarietyID = f(QStringLiteral("VarietyID"))->AsInteger();
        row.HarvDestID = f(QStringLiteral("HarvDestID"))->AsInteger();
        row.Class = f(QStringLiteral("Class"))->AsString();
        row.Destination = f(QStringLiteral("Destination"))->AsString();
        row.CropName = f(QStringLiteral("CropName"))->AsString();
        row.Variety = f(QStringLiteral("Variety"))->AsString();
        row.SumOfTotUnits = f(QStringLiteral("SumOfTotUnits"))->AsFloat();
        row.MaxOfUnitPrice = f(QStringLiteral("MaxOfUnitPrice"))->AsFloat();
        const int r = grdStock->rowCount();
        grdStock->insertRow(r);
        for (int c = 0; c < FColumns.size(); ++c) {
            TField *field = f(FColumns[c]);
            QString text;
            // The text format follows the column's name: a null date shows blank, units show one
            // to four decimals (12 as 12.0, 12.34567 as 12.3457), and the price shows as money
            // with two decimals.
            if (FColumns[c] == QLatin1String("MaxOfTheDate"))
                text = field->IsNull() ? QString()
                                       : SysUtils::FormatDateTime(QStringLiteral("dd mmm yyyy"), field->AsDateTime());
            else if (FColumns[c] == QLatin1String("SumOfTotUnits"))
                text = SysUtils::FormatFloat(QStringLiteral("########0.0###"), field->AsFloat());
            else if (FColumns[c] == QLatin1String("MaxOfUnitPrice"))
                text = SysUtils::FormatCurr(QStringLiteral("$#,##0.00"), field->AsFloat());
            else
                text = field->AsString();
            auto *item = new QTableWidgetItem(text);
            if (FColumns[c] == QLatin1String("Destination") || FColumns[c] == QLatin1String("SumOfTotUnits"))
                item->setTextAlignment(Qt::AlignCenter);
            grdStock->setItem(r, c, item);
        }
        FRows << row;
    }
    // Keeps the selection at the same position, not on the same record. With row 9 selected before
    // and 5 rows now, row 4 is chosen; with nothing selected before (-1), row 0. The empty test is
    // needed because clamp requires an upper bound not below the lower one.
    if (!FRows.isEmpty())
        grdStock->selectRow(std::clamp(kept, 0, int(FRows.size()) - 1));
}

// Adding stock is left out, as it needs no existing line; the other three act on the selected one.
void TSilosForm::SetButtons()
{
    const bool rows = HasRows();
    for (QPushButton *b : {btnDelete, btnSell, btnAdjust})
        b->setEnabled(rows && !ReadOnly);
    btnSortBy->setEnabled(rows && !CompanySettings::IsWendmoor());
}

bool TSilosForm::HasRows() const
{
    return !FRows.isEmpty();
}

// Returns a copy, so the result stays valid when a rebuild replaces FRows. Without a valid
// selection it is a default TStockRow, which is what adding stock to an empty list passes on.
TStockRow TSilosForm::CurrentRow() const
{
    const int r = grdStock->currentRow();
    return r >= 0 && r < FRows.size() ? FRows[r] : TStockRow();
}

// Runs the entry dialog in the given mode on the selected line and asks for a rebuild if it saved.
// Adding is the one mode allowed on an empty list.
void TSilosForm::Transaction(int Mode)
{
    Guarded(QStringLiteral("TSilosForm.TransactionClick()"), [this, Mode] {
        if (ReadOnly || (Mode != hmAdd && !HasRows()))
            return;
        const bool saved = InDialog([&] { return SellStoredHarvest::ShowHarvestInventoryDlg(CurrentRow(), Mode); });
        // InDialog may already have queued a rebuild for the window's return; this request then
        // merges into it.
        if (saved)
            RequestRebuild();
        SetButtons();
    });
}

// Reached from the button and from the Delete key. The key bypasses the button, so its enabled
// state is checked here as well.
void TSilosForm::DeleteRecords()
{
    Guarded(QStringLiteral("TSilosForm.btnDeleteClick()"), [this] {
        if (ReadOnly || !btnDelete->isEnabled() || !HasRows())
            return;
        if (InDialog([&] { return SellStoredHarvest::ShowDeleteHarvestInventoryRecords(CurrentRow()); }))
            RequestRebuild();
        SetButtons();
    });
}

void TSilosForm::changeEvent(QEvent *Event)
{
    T_KeyForm::changeEvent(Event);
    // Every activation (the first showing, each return from a dialog) rebuilds the list.
    if (Event->type() == QEvent::ActivationChange && isActiveWindow() && !FRebuilding)
        RequestRebuild();
}

// Runs a modal dialog with rebuild requests held back, and passes on its result. The dialogs
// opened from the stock line go through here so that the list is not reloaded underneath them.
bool TSilosForm::InDialog(const std::function<bool()> &Dialog)
{
    FInDialog = true;
    FRebuildAfterDialog = false;
    // Covers a dialog that throws; otherwise the flag would stay set and each later request would
    // be put off.
    const auto back = qScopeGuard([this] { FInDialog = false; });
    const bool saved = Dialog();
    // Cleared before the scope ends because RequestRebuild would otherwise just set
    // FRebuildAfterDialog again.
    FInDialog = false;
    // The return activates the window: its rebuild and the one for what the dialog saved are one.
    if (FRebuildAfterDialog)
        RequestRebuild();
    return saved;
}

// Queues at most one rebuild for the next pass of the event loop. After a saved sale, the
// activation sets FRebuildAfterDialog, InDialog queues the rebuild, and Transaction's own request
// finds FRebuildQueued set and returns: one query instead of three.
void TSilosForm::RequestRebuild()
{
    // A request while a dialog is open waits for its return.
    if (FInDialog) {
        FRebuildAfterDialog = true;
        return;
    }
    if (FRebuildQueued)
        return;
    FRebuildQueued = true;
    // With the form as context object, the call is dropped if the form is destroyed before the
    // timer fires.
    QTimer::singleShot(0, this, [this] {
        // Reset before the work starts, so a request made during or after this rebuild can queue a
        // new one.
        FRebuildQueued = false;
        // A dialog may have opened between the request and this call; the rebuild then moves to
        // that dialog's return.
        if (FInDialog) {
            FRebuildAfterDialog = true;
            return;
        }
        Guarded(windowTitle(), [this] {
            Rebuild();
            grdStock->setFocus();
        });
    });
}

bool TSilosForm::FormKeyPress(QKeyEvent *Event)
{
    // The key deletes records only while the grid has the focus; elsewhere it goes to the base
    // class and keeps its usual meaning.
    if (Event->key() == Qt::Key_Delete && grdStock->hasFocus()) {
        DeleteRecords();
        return true;
    }
    return T_KeyForm::FormKeyPress(Event);
}

namespace StoredHarvest {

// Runs the window from start to finish. Settings come first because Rebuild reads the filters from
// the controls, and they are saved however the window was closed, as the result of ShowModal is
// not used.
void ShowStoredHarvestInventory()
{
    TSilosForm form;
    form.LoadSettings();
    form.Rebuild();
    KeyForms::ShowModal(&form);
    form.SaveSettings();
}

} // namespace StoredHarvest
