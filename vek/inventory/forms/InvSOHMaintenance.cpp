/*
 * Runs the stock take dialog over the work table InvSOH. Opening the dialog empties that table,
 * Generate has InvStockTake fill it, and OpenWorkTable queries it into the grid with a filter and
 * order built from the ticked lists, the check boxes and the sort menu. Counts typed into
 * ObservedSOH are posted before the table is queried again, adjusted or printed; AdjustStock then
 * passes the same filter and order to InvStockTake and generates afresh. FRunning bars a second
 * run while progress callbacks process events, and FContinue carries the Escape key into the
 * calculation. ShowStockTake wraps one session: show, store the choices, empty the table.
 */
#include "vek/inventory/forms/InvSOHMaintenance.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/backup/forms/BrowsePrint.h"
#include "vek/base/Errors.h"
#include "vek/db/BatchNoTracking.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Settings.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/ListGridFields.h"
#include "vek/inventory/InvStockTake.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// List ID of the "Un-specified" entry. Real locations enter the list only with IDs above 0, so it
// cannot clash with one, and WorkFilter can take it out and test for a null or non-positive LocID
// instead.
constexpr int UnspecifiedLocation = -2;

// The ticked IDs of a list, and the list ticked from stored IDs (a non-number ticks nothing).
QList<int> Ticked(const QListWidget *List)
{
    // Nothing ticked gives an empty list. WorkFilter turns that into a condition no row meets, not
    // into "all".
    QList<int> ids;
    for (int i = 0; i < List->count(); ++i)
        if (List->item(i)->checkState() == Qt::Checked)
            ids << List->item(i)->data(Qt::UserRole).toInt();
    return ids;
}

// Joins the IDs with commas and no blanks, 3 and 7 giving "3,7". The text serves both as the
// inside of an SQL IN list and as the stored setting that Tick reads back. An empty list gives
// empty text, which is no valid IN list, so WorkFilter tests for that case first.
QString IDText(const QList<int> &IDs)
{
    QStringList out;
    for (int id : IDs)
        out << QString::number(id);
    return out.join(u',');
}

// Sets the tick of every entry, not just the stored ones: entries missing from Stored are cleared,
// and empty text clears the whole list. Stored IDs that the list no longer offers are passed over.
void Tick(QListWidget *List, const QString &Stored)
{
    QList<int> ids;
    for (const QString &part : Stored.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = part.trimmed().toInt(&ok);
        // A failed toInt yields 0, which could be the ID of an entry, so -999 is put in its place.
        ids << (ok ? id : -999);
    }
    for (int i = 0; i < List->count(); ++i)
        List->item(i)->setCheckState(ids.contains(List->item(i)->data(Qt::UserRole).toInt()) ? Qt::Checked
                                                                                            : Qt::Unchecked);
}

// Giving the list to the constructor appends the item and makes the list its owner. The ID goes
// under Qt::UserRole, where Ticked and Tick look for it. The check state has to be set as well as
// the flag, or no box is drawn.
void AddItem(QListWidget *List, const QString &Text, int ID)
{
    auto *item = new QListWidgetItem(Text, List);
    item->setData(Qt::UserRole, ID);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
}

TDateTime Now()
{
    return dbUtil::GetCurrentDateTime();
}

// The sort orders of the "Sort By" menu: tag, caption and work-table order.
const struct {
    int Tag;
    // Order is both the ORDER BY text and, split on ", " in OpenWorkTable, the order of the grid
    // columns, so that exact separator must be kept. WorkOrder falls back on the second entry, so
    // its position matters too.
    const char *Caption, *Order;
} Sorts[] = {{1, "Location", "Location, Type, Consumable, BatchNo"},
             {2, "Item Type", "Type, Location, Consumable, BatchNo"},
             {3, "Item", "Consumable, Type, Location, BatchNo"},
             {4, "Batch Number", "BatchNo, Consumable, Type, Location"}};

// Shows up to three decimals and, where the row has a unit, the unit after a blank: 12.5 with unit
// L gives "12.5 L". A null gives empty text, which keeps a row not yet counted apart from one
// counted as 0.
QString StockText(const TField *Field, const TDataSet *Row)
{
    if (Field->IsNull())
        return QString();
    QString text = SysUtils::FormatFloat(QStringLiteral("#########0.###"), Field->AsFloat());
    const QString unit = Row->FindField(QStringLiteral("Unit")) ? Row->FindField(QStringLiteral("Unit"))->AsString()
                                                                : QString();
    if (!unit.isEmpty())
        text += u' ' + unit;
    return text;
}

} // namespace

// Builds the screen, fills the lists, restores the stored choices and opens the emptied work
// table, in that order: the choices need the lists and the menu to exist, and the first query
// needs the choices. The list signals are connected after the ticks are restored, so restoring
// them runs no query.
TInvSOHMaintenance::TInvSOHMaintenance(int ConID, QWidget *Parent)
    : T_KeyForm(Parent), FConID(ConID), FLocationTracking(ProgramOptions::Flags().InvLocationTracking)
{
    const TInventoryBatchNoTracking *tracking = BatchNoTracking::InventoryBatchNoTracking();
    // The batch column, the batch sort and the "Totally Consumed" box depend on this flag. Having
    // no tracking object counts as not mandatory.
    FBatchTracking = tracking && tracking->IsMandatory();
    setObjectName(QStringLiteral("InvSOHMaintenance"));
    setWindowTitle(QStringLiteral("Stock Take"));
    resize(900, 560);
    auto *layout = new QVBoxLayout(this);
    lbTitle = new QLabel(this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    QFont bold = lbTitle->font();
    bold.setBold(true);
    lbTitle->setFont(bold);
    layout->addWidget(lbTitle);
    lbInfo = new QLabel(this);
    lbInfo->setObjectName(QStringLiteral("lbInfo"));
    lbInfo->setWordWrap(true);
    lbInfo->setText(FBatchTracking
                        ? QStringLiteral(" Please Note : VEK will only mark Items as \"Totally Consumed\" if you specify "
                                         "an Observed Stock on Hand value of zero. VEK will exclude these \"Totally "
                                         "Consumed\" Items from display in Data Entry batch number pick lists.")
                        : QStringLiteral(" Specify Observed Stock on Hand values for Consumables you wish to adjust "
                                         "Stock On Hand for."));
    layout->addWidget(lbInfo);

    auto *filters = new QHBoxLayout;
    lbLocations = new QListWidget(this);
    lbLocations->setObjectName(QStringLiteral("lbLocations"));
    lbLocations->setMaximumHeight(110);
    lbTypes = new QListWidget(this);
    lbTypes->setObjectName(QStringLiteral("lbTypes"));
    lbTypes->setMaximumHeight(110);
    auto *boxes = new QVBoxLayout;
    cbDisplayAll = new QCheckBox(QStringLiteral("&Display All Stock On Hand values?"), this);
    cbDisplayAll->setObjectName(QStringLiteral("cbDisplayAll"));
    cbHideFinished = new QCheckBox(QStringLiteral("Hide Items &marked as \"Totally Consumed\"?"), this);
    cbHideFinished->setObjectName(QStringLiteral("cbHideFinished"));
    boxes->addWidget(cbDisplayAll);
    boxes->addWidget(cbHideFinished);
    boxes->addStretch();
    filters->addWidget(lbLocations);
    filters->addWidget(lbTypes);
    filters->addLayout(boxes);
    layout->addLayout(filters);

    paProgress = new QWidget(this);
    paProgress->setObjectName(QStringLiteral("paProgress"));
    auto *progress = new QHBoxLayout(paProgress);
    lbProgress = new QLabel(QStringLiteral("Calculating Stock On Hand figures ... Escape key to Cancel"), paProgress);
    pbProgress = new QProgressBar(paProgress);
    progress->addWidget(lbProgress);
    progress->addWidget(pbProgress);
    paProgress->hide();
    layout->addWidget(paProgress);

    grdSOH = new TDBGrid(this);
    grdSOH->setObjectName(QStringLiteral("grdSOH"));
    layout->addWidget(grdSOH, 1);

    auto *buttons = new QHBoxLayout;
    auto button = [&](const QString &Text, const char *Name) {
        auto *b = new QPushButton(Text, this);
        b->setObjectName(QLatin1String(Name));
        buttons->addWidget(b);
        return b;
    };
    btnGenerate = button(QStringLiteral("&Generate"), "btnGenerate");
    btnApply = button(QStringLiteral("&Adjust Stock"), "btnApply");
    btnPrintForm = button(QStringLiteral("&Print Form"), "btnPrintForm");
    btnSortBy = button(QStringLiteral("Sort B&y"), "btnSortBy");
    buttons->addStretch();
    btnClose = button(QStringLiteral("&Close"), "btnClose");
    layout->addLayout(buttons);
    connect(btnGenerate, &QPushButton::clicked, this, &TInvSOHMaintenance::Generate);
    connect(btnApply, &QPushButton::clicked, this, &TInvSOHMaintenance::AdjustStock);
    connect(btnPrintForm, &QPushButton::clicked, this, &TInvSOHMaintenance::PrintForm);
    // Accepting is what makes ShowStockTake return true for this button.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    mnuSort = new QMenu(this);
    mnuSort->setObjectName(QStringLiteral("mnuSort"));
    auto *group = new QActionGroup(mnuSort);
    for (const auto &s : Sorts) {
        QAction *a = mnuSort->addAction(QLatin1String(s.Caption));
        a->setCheckable(true);
        a->setData(s.Tag);
        a->setObjectName(QStringLiteral("actSort") + QString::fromLatin1(s.Caption).remove(u' '));
        // Entries that do not apply are hidden, not left out, so the menu positions stay fixed for
        // SetSortTag, which picks its fallback by index.
        a->setVisible((s.Tag != 1 || FLocationTracking) && (s.Tag != 4 || FBatchTracking));
        // An action group is exclusive by default: checking one entry unchecks the others, so
        // SortTag finds at most one.
        group->addAction(a);
        connect(a, &QAction::triggered, this, &TInvSOHMaintenance::OpenWorkTable);
    }
    btnSortBy->setMenu(mnuSort);
    // clicked does not fire on setChecked, so restoring the stored choices further down does not
    // query the table.
    for (QCheckBox *box : {cbDisplayAll, cbHideFinished})
        connect(box, &QCheckBox::clicked, this, &TInvSOHMaintenance::OpenWorkTable);

    // The lists: the locations the inventory names with "Un-specified", the item types it holds.
    try {
        std::unique_ptr<TovQuery> locations = dbUtil::OpenQuery(
            QStringLiteral("SELECT Destination, LocID FROM InventoryRecords WHERE (LocID IS NOT NULL) GROUP BY "
                           "Destination, LocID"),
            dbUtil::ooReRaise);
        // Locations with an ID of 0 or less are skipped in the loop because this entry covers
        // them. It is sorted in among the names, so it need not come first.
        QList<std::pair<QString, int>> items{{QStringLiteral("Un-specified"), UnspecifiedLocation}};
        for (locations->First(); !locations->Eof(); locations->Next())
            if (locations->Field(1)->AsInteger() > 0)
                items.append({locations->Field(0)->AsString(), locations->Field(1)->AsInteger()});
        std::sort(items.begin(), items.end(), [](const auto &A, const auto &B) {
            return A.first.compare(B.first, Qt::CaseInsensitive) < 0;
        });
        for (const auto &i : items)
            AddItem(lbLocations, i.first, i.second);
        std::unique_ptr<TovQuery> types = dbUtil::OpenQuery(
            QStringLiteral("SELECT DISTINCT Type FROM InventoryRecords"), dbUtil::ooReRaise);
        QList<std::pair<QString, int>> kinds;
        for (types->First(); !types->Eof(); types->Next())
            kinds.append({dBLists::GetConsumableTypeName(types->Field(0)->AsInteger()), types->Field(0)->AsInteger()});
        std::sort(kinds.begin(), kinds.end());
        for (const auto &k : kinds)
            AddItem(lbTypes, k.first, k.second);
    } catch (...) {
        // Both queries share this try, so when reading the locations fails the types are not read
        // either.
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TInvSOHMaintenance.FormCreate()"));
    }
    lbLocations->setVisible(FLocationTracking);

    // The stored choices.
    SetSortTag(ConfigFiler::GetConfigInteger(2, QStringLiteral("InvSOHSortIndex"), 1));
    cbDisplayAll->setChecked(ConfigFiler::GetConfigBoolean(2, QStringLiteral("InvSOHShowAll"), true));
    // The setting says "show finished" while the box says "hide", so the value is turned round
    // here and again in StoreSettings: a stored true leaves the box unticked.
    cbHideFinished->setChecked(!ConfigFiler::GetConfigBoolean(2, QStringLiteral("InvSOHShowFinished"), true));
    cbHideFinished->setVisible(FBatchTracking);
    {
        const QSignalBlocker l(lbLocations), t(lbTypes);
        Tick(lbLocations, ConfigFiler::GetConfigString(2, QStringLiteral("InvSOHLocID"), QString()));
        Tick(lbTypes, ConfigFiler::GetConfigString(2, QStringLiteral("InvSOHItemType"), QString()));
    }
    lbTitle->setText(QStringLiteral("Stock Take as at ") +
                     SysUtils::FormatDateTime(QStringLiteral("dddddd"), Now()));

    // OpenWorkTable uses FSource without testing it, so it has to exist before the first call
    // below.
    FSource = std::make_unique<TDataSource>();
    // Two colour schemes, chosen by the box. With finished items shown, their cells turn grey
    // except the observed stock, the one column open for typing. With them hidden, a stock on hand
    // of zero or less turns red on unfinished rows; the limit of 0.000001 lets a rounding
    // remainder such as 0.0000004 count as zero.
    grdSOH->OnCalcCellColors = [this](TDBGrid *Grid, TField *Field, int, bool, TCellAttributes &A) {
        if (!FWork || !FWork->Active() || FWork->IsEmpty())
            return;
        const bool finished = FWork->ValueAt(Grid->CellRow(), FWork->FieldByName(QStringLiteral("Finished"))).toBool();
        if (!cbHideFinished->isChecked()) {
            if (finished && Field && Field->FieldName() != QLatin1String("ObservedSOH"))
                A.FontColor = QColor(Qt::gray);
        } else if (Field && Field->FieldName() == QLatin1String("SOH") && !finished &&
                   FWork->ValueAt(Grid->CellRow(), Field).toDouble() <= 0.000001)
            A.FontColor = QColor(Qt::red);
    };
    // A tick changes what the grid shows (connected once the lists are filled).
    for (QListWidget *list : {lbLocations, lbTypes})
        connect(list, &QListWidget::itemChanged, this, [this] {
            if (!FRunning)
                OpenWorkTable();
        });
    // Rows left by an earlier session must not show up, so the table is emptied before the grid
    // first reads it.
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM InvSOH"));
    OpenWorkTable();
    // There is nothing to count until Generate has run; the SetControlsEnabled(true) at its end
    // opens the grid.
    grdSOH->setEnabled(false);
}

// Defined here, where TovQuery and TDataSource are complete types, since a unique_ptr cannot
// destroy a type that is only forward declared. Members go in reverse order, so FSource is gone
// before the dataset it points to.
TInvSOHMaintenance::~TInvSOHMaintenance() = default;

// Checks the sort choice on the first showing only; FActivated ends later show events early. With
// nothing stored the sort tag is 1, so where locations are not tracked the hidden "Location" entry
// is checked and tag 2 takes over.
void TInvSOHMaintenance::showEvent(QShowEvent *Event)
{
    T_KeyForm::showEvent(Event);
    if (FActivated)
        return;
    FActivated = true;
    // A stored choice the screen does not offer becomes "Item Type".
    for (QAction *a : mnuSort->actions())
        if (a->isChecked() && !a->isVisible()) {
            // setChecked does not fire triggered, so the table has to be opened again explicitly.
            // The loop may go on afterwards, as the entry now checked is a visible one.
            SetSortTag(2);
            OpenWorkTable();
        }
}

// The menu itself holds the sort choice; there is no separate field. With nothing checked the
// answer is 2, "Item Type".
int TInvSOHMaintenance::SortTag() const
{
    for (QAction *a : mnuSort->actions())
        if (a->isChecked())
            return a->data().toInt();
    return 2;
}

// A tag that no entry has, such as 9, leaves the present choice alone; if there is none, the entry
// at index 1, "Item Type", is checked. Hidden entries can be checked as well, which showEvent
// corrects.
void TInvSOHMaintenance::SetSortTag(int Tag)
{
    for (QAction *a : mnuSort->actions())
        if (a->data().toInt() == Tag)
            a->setChecked(true);
    if (!mnuSort->actions().isEmpty() && !mnuSort->actions().first()->actionGroup()->checkedAction())
        mnuSort->actions().value(1)->setChecked(true);
}

// Writes the choices under the same keys and scope number the constructor reads, so both must
// change together. Only entries present in the lists are written: a stored ID whose entry has gone
// is dropped here.
void TInvSOHMaintenance::StoreSettings() const
{
    ConfigFiler::SetConfigInteger(2, QStringLiteral("InvSOHSortIndex"), SortTag());
    ConfigFiler::SetConfigBoolean(2, QStringLiteral("InvSOHShowAll"), cbDisplayAll->isChecked());
    ConfigFiler::SetConfigBoolean(2, QStringLiteral("InvSOHShowFinished"), !cbHideFinished->isChecked());
    ConfigFiler::SetConfigString(2, QStringLiteral("InvSOHLocID"), IDText(Ticked(lbLocations)));
    ConfigFiler::SetConfigString(2, QStringLiteral("InvSOHItemType"), IDText(Ticked(lbTypes)));
}

// Joins the conditions with AND. With tracking on, locations 3, 7 and "Un-specified" and type 1
// ticked, finished items hidden and "Display All" off, it gives ((LocID IN (3,7)) OR (LocID IS
// NULL) OR (LocID <= 0)) AND (Finished = 0) AND (Type IN (1)) AND (Abs(SOH) > 0.000001). The type
// condition is added in every case, so the text can follow WHERE directly.
QString TInvSOHMaintenance::WorkFilter() const
{
    QStringList parts;
    if (FLocationTracking) {
        QList<int> ids = Ticked(lbLocations);
        const bool none = ids.removeAll(UnspecifiedLocation) > 0;
        QStringList any;
        if (!ids.isEmpty())
            any << QStringLiteral("(LocID IN (%1))").arg(IDText(ids));
        if (none)
            any << QStringLiteral("(LocID IS NULL) OR (LocID <= 0)");
        // The outer brackets hold the OR parts together; without them the conditions joined on by
        // AND would bind to the last part alone.
        parts << (any.isEmpty() ? QStringLiteral("(1 = 0)") : u'(' + any.join(QStringLiteral(" OR ")) + u')');
    }
    if (cbHideFinished->isChecked())
        parts << QStringLiteral("(Finished = 0)");
    const QList<int> types = Ticked(lbTypes);
    // An empty IN list is not valid SQL, so no ticked type becomes a condition that is false for
    // every row.
    parts << (types.isEmpty() ? QStringLiteral("(1 = 0)") : QStringLiteral("(Type IN (%1))").arg(IDText(types)));
    // A remainder within 0.000001 of zero on either side counts as no stock. Negative stock such
    // as -2 still shows; a null SOH does not.
    if (!cbDisplayAll->isChecked())
        parts << QStringLiteral("(Abs(SOH) > 0.000001)");
    return parts.join(QStringLiteral(" AND "));
}

// Used for the grid and for AdjustStock, so the counted rows are requested in the order the user
// sees.
QString TInvSOHMaintenance::WorkOrder() const
{
    for (const auto &s : Sorts)
        if (s.Tag == SortTag())
            return QLatin1String(s.Order);
    return QLatin1String(Sorts[1].Order);
}

// Replaces FWork by a new query and sets up its fields from scratch, as no field setting carries
// over from the old one. It runs after each change of filter or sort and after Generate.
void TInvSOHMaintenance::OpenWorkTable()
{
    try {
        // A row still in edit holds its count in the dataset's buffer alone; without the post,
        // replacing the query would lose it.
        if (FWork && FWork->Active() && (FWork->State() == dsEdit || FWork->State() == dsInsert))
            FWork->Post();
        // The grid and the data source let go of the old dataset first, because the assignment to
        // FWork destroys it.
        grdSOH->SetDataSource(nullptr);
        FSource->SetDataSet(nullptr);
        FWork = dbUtil::OpenWorkQuery(QStringLiteral("SELECT InvSOH.* FROM InvSOH WHERE ") + WorkFilter() +
                                          QStringLiteral(" ORDER BY ") + WorkOrder(),
                                      true);
        // Everything starts hidden and the columns below are switched on one by one. Hidden fields
        // are still read: Finished by the cell colours, Unit by StockText.
        for (int i = 0; i < FWork->Fields().Count(); ++i)
            FWork->Fields()[i]->SetVisible(false);
        const struct {
            const char *Field, *Title;
            bool Shown;
            int Width;
        } columns[] = {{"Location", "Location", FLocationTracking, 20},
                       {"Type", "Item Type", true, 18},
                       {"Consumable", "Item", true, 34},
                       {"BatchNo", "Batch~Number", FBatchTracking, 14},
                       {"SOH", "Stock On~Hand", true, 14},
                       {"ObservedSOH", "Observed Stock~On Hand", true, 14}};
        // The columns follow the sort order, the counted stock last.
        int position = 0;
        // Sorted by "Item", Consumable gets index 0, Type 1, Location 2 and BatchNo 3; SOH and
        // ObservedSOH then follow as 4 and 5. Hidden columns keep their index.
        for (const QString &name : WorkOrder().split(QStringLiteral(", ")))
            FWork->FieldByName(name)->SetIndex(position++);
        for (const auto &c : columns) {
            TField *f = FWork->FieldByName(QLatin1String(c.Field));
            f->SetVisible(c.Shown);
            f->SetDisplayLabel(QLatin1String(c.Title));
            f->SetDisplayWidth(c.Width);
            // Only the counted stock is typed in the grid.
            f->SetReadOnly(true);
        }
        FWork->FieldByName(QStringLiteral("SOH"))->SetIndex(position++);
        TField *observed = FWork->FieldByName(QStringLiteral("ObservedSOH"));
        observed->SetIndex(position++);
        observed->SetReadOnly(false);
        for (TField *f : {FWork->FieldByName(QStringLiteral("SOH")), observed})
            f->OnGetText = [this](TField *Sender, QString &Text, bool Display) {
                // The unit belongs to the displayed text only. The edit text is the bare number,
                // so it can be converted back when the user leaves it as it is.
                Text = Display ? StockText(Sender, FWork.get())
                               : (Sender->IsNull() ? QString() : SysUtils::FloatToStr(Sender->AsFloat()));
            };
        // The table holds the type as a number and the name exists for display only, so sorting by
        // type follows the numbers, not the alphabet.
        FWork->FieldByName(QStringLiteral("Type"))->OnGetText = [](TField *Sender, QString &Text, bool) {
            Text = dBLists::GetConsumableTypeName(Sender->AsInteger());
        };
        // The grid is linked again only now, so that it takes over the fields with their final
        // order, titles and widths.
        FSource->SetDataSet(FWork.get());
        grdSOH->SetDataSource(FSource.get());
        Global::SetGridColumnsFromFields(FWork.get(), grdSOH);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TInvSOHMaintenance.OpenWorkTable()"));
    }
}

// Locks the controls that could change the selection or the table, and the Close button, while
// callbacks process events. Escape is handled apart from them, in FormKeyPress.
void TInvSOHMaintenance::SetControlsEnabled(bool Enabled)
{
    for (QWidget *w : std::initializer_list<QWidget *>{lbLocations, lbTypes, cbDisplayAll, cbHideFinished, grdSOH,
                                                       btnGenerate, btnApply, btnPrintForm, btnSortBy, btnClose})
        w->setEnabled(Enabled);
}

// Recalculates the work table for the ticked choices and shows the result. FContinue is set again
// at each start, or an earlier Escape would stop the new run at its first callback.
void TInvSOHMaintenance::Generate()
{
    if (FRunning)
        return;
    FRunning = true;
    FContinue = true;
    SetControlsEnabled(false);
    paProgress->show();
    pbProgress->setValue(0);
    try {
        InvStockTake::TSelection selection;
        selection.ItemID = FConID;
        selection.LocationTracking = FLocationTracking;
        // The -2 of "Un-specified" is passed on in this list; it is WorkFilter that takes it out
        // for its SQL.
        selection.Locations = Ticked(lbLocations);
        selection.Types = Ticked(lbTypes);
        InvStockTake::Generate(selection, FBatchTracking, Now(), [this](int Row, int Count) {
            // A count of 0 goes straight to 100 instead of dividing by zero; row 30 of 120 shows
            // 25.
            pbProgress->setValue(Count > 0 ? Row * 100 / Count : 100);
            // Processing events keeps the window painted and lets Escape reach FormKeyPress, whose
            // effect the returned FContinue reports to the calculation. It also lets other events
            // in, hence FRunning and the locked controls.
            QApplication::processEvents();
            return FContinue;
        });
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TInvSOHMaintenance.btnGenerateClick()"));
    }
    // These steps follow the catch, so the controls are released after an error or a cancelled run
    // too.
    paProgress->hide();
    FRunning = false;
    OpenWorkTable();
    SetControlsEnabled(true);
}

// Adjusts the rows the present filter selects, so a count typed into a row that was hidden
// afterwards is not passed on. Without an open table, or during a run, nothing happens.
void TInvSOHMaintenance::AdjustStock()
{
    if (FRunning || !FWork || !FWork->Active())
        return;
    bool adjusted = false;
    FRunning = true;
    try {
        // CountedRows is given only the order and the filter, not this dataset, so a count still
        // in edit has to be in the table first.
        if (FWork->State() == dsEdit || FWork->State() == dsInsert)
            FWork->Post();
        if (!FWork->IsEmpty()) {
            SetControlsEnabled(false);
            QApplication::setOverrideCursor(Qt::WaitCursor);
            lbProgress->setText(QStringLiteral("Creating Inventory Stock Adjustment Records ... Please wait"));
            paProgress->show();
            // The whole part of a TDateTime is the day and the fraction the time, so floor leaves
            // the bare date: 45000.75 becomes 45000.
            const TDateTime today = std::floor(static_cast<double>(Now()));
            // This callback returns nothing, so unlike Generate the run cannot be stopped halfway.
            // Escape merely clears FContinue, which the Generate that follows sets again.
            InvStockTake::AdjustStock(InvStockTake::CountedRows(WorkOrder(), WorkFilter()), FLocationTracking, today,
                                      [this](int Row, int Count) {
                                          pbProgress->setValue(Count > 0 ? Row * 100 / Count : 100);
                                          QApplication::processEvents();
                                      });
            adjusted = true;
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TInvSOHMaintenance.btnApplyClick()"));
    }
    // An empty table never sets the wait cursor, hence the test before taking it back.
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    paProgress->hide();
    lbProgress->setText(QStringLiteral("Calculating Stock On Hand figures ... Escape key to Cancel"));
    // Has to be cleared before Generate is called below, which would otherwise return at once.
    FRunning = false;
    SetControlsEnabled(true);
    // Only after success the grid shows the adjusted stock.
    if (adjusted)
        Generate();
}

// Prints from a query of its own, so the ticked types and locations do not narrow the sheet and
// the grid keeps its position.
void TInvSOHMaintenance::PrintForm()
{
    try {
        if (FWork && FWork->Active() && (FWork->State() == dsEdit || FWork->State() == dsInsert))
            FWork->Post();
        // The counting sheet: the work table by type and item, the consumed items left off when they are hidden.
        std::unique_ptr<TovQuery> sheet = dbUtil::OpenWorkQueryEx(
            QStringLiteral("SELECT Location, Type, Consumable, ItemNo, BatchNo, SOH FROM InvSOH") +
                (cbHideFinished->isChecked() ? QStringLiteral(" WHERE SOH <> 0.00") : QString()) +
                QStringLiteral(" ORDER BY Type, Consumable"),
            dbUtil::ooReRaise);
        // The handler set in OpenWorkTable belongs to the fields of FWork, so this query needs its
        // own to print type names.
        sheet->FieldByName(QStringLiteral("Type"))->OnGetText = [](TField *Sender, QString &Text, bool) {
            Text = dBLists::GetConsumableTypeName(Sender->AsInteger());
        };
        QList<TBrowseColumn> columns;
        if (FLocationTracking)
            columns << TBrowseColumn{QStringLiteral("Location"), QStringLiteral("Location"), QString()};
        columns << TBrowseColumn{QStringLiteral("Type"), QStringLiteral("Type"), QString()}
                << TBrowseColumn{QStringLiteral("Consumable"), QStringLiteral("Item"), QString()};
        if (FBatchTracking)
            columns << TBrowseColumn{QStringLiteral("BatchNo"), QStringLiteral("Batch~Number"), QString()};
        columns << TBrowseColumn{QStringLiteral("SOH"), QStringLiteral("SOH "), QStringLiteral("#0.0##")};
        BrowsePrint::PreviewBrowseView(sheet.get(), QString(), columns,
                                       QStringLiteral("Stock Take WorkSheet as at ") +
                                           SysUtils::FormatDateTime(QStringLiteral("dddddd"), Now()),
                                       70, 120, 3, QString(), false, true);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TInvSOHMaintenance.btnPrintFormClick()"));
    }
}

// During a run Escape is used up here and does not reach the base class; the calculation learns of
// it at its next progress callback. Other keys, and Escape at other times, take the base class's
// way.
bool TInvSOHMaintenance::FormKeyPress(QKeyEvent *Event)
{
    if (FRunning && Event->key() == Qt::Key_Escape) {
        FContinue = false;
        return true;
    }
    return T_KeyForm::FormKeyPress(Event);
}

namespace InvSOHMaintenance {

// The choices are stored and the work table emptied however the dialog was closed; the result only
// tells whether it was accepted. An error while emptying the table is reported and does not change
// that result.
bool ShowStockTake(int ConID)
{
    TInvSOHMaintenance form(ConID);
    const bool closed = KeyForms::ShowModal(&form) == QDialog::Accepted;
    form.StoreSettings();
    try {
        dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM InvSOH"));
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TInvSOHMaintenance.FormClose()"));
    }
    return closed;
}

} // namespace InvSOHMaintenance
