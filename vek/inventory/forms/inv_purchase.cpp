/*
 * Shows the stock register of consumables and starts the transactions on it. OpenList runs the
 * register query from the check boxes and the sort menu, then sets up its fields and hands it to
 * the grid; EnableButtons and ShowCurrentRowHint derive the state of the window from the current
 * row. The five stock commands all pass through Action, which opens the entry dialogs or deletes,
 * reopens the list if something changed and goes back to the former row. Because the query object
 * is replaced at each opening, no pointer to it or its fields may be kept across OpenList.
 * ShowInventoryOfConsumables runs the window and stores its choices afterwards.
 */
#include "vek/inventory/forms/inv_purchase.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/base/Errors.h"
#include "vek/base/Screens.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/BrowseView.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/BatchNoTracking.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/ListGridFields.h"
#include "vek/inventory/InvRegister.h"
#include "vek/inventory/InvStock.h"
#include "vek/inventory/forms/InvMaintForm.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The grid's columns in their default order with their titles; the query's other fields stay hidden.
const struct {
    // Field must match a name in the register query; one the query does not return is skipped when
    // the list is set up, without an error.
    const char *Field, *Title;
} Columns[] = {{"TheDate", "Date"},
               {"DisplayItem", "Item"},
               {"BatchNo", "Batch~Number"},
               {"Quantity", "Quantity in~Base Units"},
               {"Cost", "Cost per~Base Unit"},
               {"PackName", "Package Size"},
               {"Purchase", "Stock Add /~Purchase?"},
               {"UseThisCost", "Default~Price?"},
               {"Destination", "Location"},
               {"ExpieryDate", "Expiry~Date"},
               {"ManufactureDate", "Manufacture~Date"},
               {"Staff", "Recorded By"},
               {"VendorDeclaration", "Vendor~Declaration"},
               {"ManufacturedBy", "Manufactured By"},
               {"Supplier", "Supplier"},
               {"CertificationNo", "Certification~Number"},
               {"SeedGeneration", "Seed~Generation #"},
               {"Comment", "Comment"},
               {"Type", "Item Type"},
               {"ChemWithHold", "Withholding~Period"},
               {"TransactionType", "Transaction~Type"}};

const QString ConsumedHint = QStringLiteral("This selected record has been marked as Totally Consumed");

// True only when batch numbers are mandatory; a missing tracking object counts as no tracking.
bool BatchTracking()
{
    const TInventoryBatchNoTracking *tracking = BatchNoTracking::InventoryBatchNoTracking();
    return tracking && tracking->IsMandatory();
}

// A TDateTime counts days with the time as the fraction, so rounding down leaves midnight:
// 45000.75 becomes 45000. The age filter thus works from the start of the day, not from the moment
// of opening.
TDateTime Today()
{
    return std::floor(static_cast<double>(dbUtil::GetCurrentDateTime()));
}

// The unit a row is counted in: the consumable's purchase or sundry unit, or the crop's harvest unit for seed.
// The row's purchase unit: a crop's harvest unit for a variety, a sundry's own unit, else the consumable's.
QString RowUnit(TDataSet *Row)
{
    // A field the query lacks gives an empty text instead of raising.
    const auto text = [Row](const char *Name) {
        TField *f = Row->FindField(QLatin1String(Name));
        return f ? f->AsString() : QString();
    };
    // The variety is tested first and decides alone: a row with a VarietyID returns the crop's
    // unit without a look at ConID or Type.
    TField *variety = Row->FindField(QStringLiteral("VarietyID"));
    if (variety && !variety->IsNull())
        return text("PurchUnitCrop");
    // A row with neither variety nor consumable has no unit.
    TField *item = Row->FindField(QStringLiteral("ConID"));
    if (!item || item->IsNull())
        return QString();
    TField *type = Row->FindField(QStringLiteral("Type"));
    // Type 4 is the sundry case with its own unit field; the other types, and a row without a
    // Type, use the consumable's.
    return text(type && type->AsInteger() == 4 ? "PurchUnitSund" : "PurchUnitCon");
}

} // namespace

// Builds the controls, restores the stored choices, applies the user's rights and only then opens
// the list, because OpenList reads the check boxes and the sort menu. Mode is kept only to be
// passed on to the entry dialogs.
TInventoryForm::TInventoryForm(unsigned char Mode, QWidget *Parent) : T_KeyForm(Parent), FMode(Mode)
{
    setObjectName(QStringLiteral("InventoryForm"));
    setWindowTitle(QStringLiteral("Inventory of Consumables"));
    resize(900, 460);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    cbHideConsumed = new QCheckBox(QStringLiteral("Hide totally consumed batches?"), this);
    cbHideConsumed->setObjectName(QStringLiteral("cbHideConsumed"));
    cbHideOld = new QCheckBox(QStringLiteral("Hide records older than 12 months"), this);
    cbHideOld->setObjectName(QStringLiteral("cbHideOld"));
    lbConsumedLegend = new QLabel(QStringLiteral("Totally Consumed"), this);
    lbConsumedLegend->setObjectName(QStringLiteral("lbConsumedLegend"));
    lbConsumedLegend->setStyleSheet(QStringLiteral("color: gray"));
    lbRejectedLegend = new QLabel(QStringLiteral("Rejected record"), this);
    lbRejectedLegend->setObjectName(QStringLiteral("lbRejectedLegend"));
    lbRejectedLegend->hide();
    top->addWidget(cbHideConsumed);
    top->addWidget(cbHideOld);
    top->addWidget(lbConsumedLegend);
    top->addWidget(lbRejectedLegend);
    top->addStretch();
    layout->addLayout(top);

    grdInventory = new TDBGrid(this);
    grdInventory->setObjectName(QStringLiteral("grdInventory"));
    // Whole rows are selected and the grid takes no typing; changes go through the entry dialogs,
    // which keep their own checks.
    grdInventory->SetOptions(grdInventory->Options() | dgRowSelect);
    grdInventory->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdInventory->CheckBoxFields = {QStringLiteral("Purchase"), QStringLiteral("UseThisCost")};
    layout->addWidget(grdInventory);

    auto *buttons = new QHBoxLayout;
    // Makes a button and, for a Tag of 0 or more, connects it to Action. The tags must follow the
    // order of the two arrays in Action: 0 add, 1 adjust, 2 delete, 3 edit, 4 transfer. With -1
    // the button is left to be given a menu or its own handler.
    auto button = [&](const QString &Text, const char *Name, int Tag) {
        auto *b = new QPushButton(Text, this);
        b->setObjectName(QLatin1String(Name));
        buttons->addWidget(b);
        if (Tag >= 0)
            connect(b, &QPushButton::clicked, this, [this, Tag] { Action(Tag); });
        return b;
    };
    btnAdd = button(QStringLiteral("&Add Stock..."), "btnAdd", 0);
    btnAdjust = button(QStringLiteral("Adjust &Stock..."), "btnAdjust", 1);
    btnDelete = button(QStringLiteral("&Delete Record"), "btnDelete", 2);
    btnEdit = button(QStringLiteral("&Edit Record..."), "btnEdit", 3);
    btnTransfer = button(QStringLiteral("&Transfer Location"), "btnTransfer", 4);
    btnReports = button(QStringLiteral("&Reports"), "btnReports", -1);
    btnTools = button(QStringLiteral("T&ools"), "btnTools", -1);
    btnSortBy = button(QStringLiteral("Sort B&y"), "btnSortBy", -1);
    btnBrowse = button(QStringLiteral("&Browse"), "btnBrowse", -1);
    buttons->addStretch();
    btnHelp = button(QStringLiteral("&Help"), "btnHelp", -1);
    btnClose = button(QStringLiteral("&Close"), "btnClose", -1);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    layout->addLayout(buttons);

    // The reports and tools menus open the screens by name.
    auto open = [this](const QString &What, const QString &Creator, const QVariantList &Args) {
        // Opening by name keeps this form free of the report forms' headers. The menu actions
        // below copy this lambda, since it is a local that ends with the constructor.
        return ScafoldCommands::OpenScreenFor(What, Creator, Args, objectName());
    };
    mnuReports = new QMenu(this);
    mnuReports->setObjectName(QStringLiteral("mnuReports"));
    actSOH = mnuReports->addAction(QStringLiteral("Stock on Hand..."), this, [open] {
        open(QStringLiteral("Stock on Hand"), QStringLiteral("ShowStockOnHandReport"), {0});
    });
    // The same screen as the entry above; the argument, 1 instead of 0, selects the form by batch
    // number.
    actSOHByBatch = mnuReports->addAction(QStringLiteral("Stock on Hand by Batch Number..."), this, [open] {
        open(QStringLiteral("Stock on Hand by Batch Number"), QStringLiteral("ShowStockOnHandReport"), {1});
    });
    actTransactions = mnuReports->addAction(QStringLiteral("Transactions Report..."), this, [open] {
        open(QStringLiteral("Transactions Report"), QStringLiteral("ShowInventoryTransactionsReport"), {2});
    });
    actSOH->setObjectName(QStringLiteral("actSOH"));
    actSOHByBatch->setObjectName(QStringLiteral("actSOHByBatch"));
    actTransactions->setObjectName(QStringLiteral("actTransactions"));
    btnReports->setMenu(mnuReports);
    mnuTools = new QMenu(this);
    mnuTools->setObjectName(QStringLiteral("mnuTools"));
    actStockTake = mnuTools->addAction(QStringLiteral("Stock Take..."), this, [this, open] {
        // A stock take can change the quantities, so the list is read again when the screen
        // answers True; otherwise the grid and its current row stay as they are.
        if (open(QStringLiteral("Stock Take"), QStringLiteral("ShowStockTake"), {-1}).toBool()) {
            OpenList();
            EnableButtons();
        }
    });
    actStockTake->setObjectName(QStringLiteral("actStockTake"));
    btnTools->setMenu(mnuTools);
    mnuSort = new QMenu(this);
    mnuSort->setObjectName(QStringLiteral("mnuSort"));
    // An action group is exclusive by default, so choosing one order unchecks the others; SortTag
    // depends on that when it takes the first checked action.
    auto *sorts = new QActionGroup(mnuSort);
    for (const InvRegister::TSortOrder &o : InvRegister::SortOrders()) {
        QAction *a = mnuSort->addAction(QLatin1String(o.Caption));
        a->setCheckable(true);
        a->setData(o.Tag);
        a->setObjectName(QStringLiteral("actSort") + QString::fromLatin1(o.Caption).remove(u' '));
        sorts->addAction(a);
        // triggered comes from the user's choice and not from setChecked, so SetSortTag can
        // restore the stored order without opening the list.
        connect(a, &QAction::triggered, this, [this] {
            OpenList();
            EnableButtons();
        });
    }
    btnSortBy->setMenu(mnuSort);
    connect(btnBrowse, &QPushButton::clicked, this, [this] {
        try {
            // The browse window gets its own query on the records, apart from the register's
            // filters and sort order, and the query ends with this handler.
            std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(QStringLiteral("SELECT * FROM InventoryRecords"),
                                                            dbUtil::ooReRaise);
            BrowseView::BrowseDataset(windowTitle(), q.get(), {0, 4, 5});
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("btnBrowseClick()"));
        }
    });
    // clicked, unlike toggled, does not fire when the code sets a box, so restoring the stored
    // choices below does not open the list early.
    for (QCheckBox *box : {cbHideConsumed, cbHideOld})
        connect(box, &QCheckBox::clicked, this, [this] {
            OpenList();
            EnableButtons();
        });

    FSource = std::make_unique<TDataSource>();
    // A change reported without a field concerns the row as a whole, so the buttons and the hint
    // are worked out again; a change to a single field is passed over.
    FSource->OnDataChange = [this](TDataSource *, TField *Field) {
        if (!Field) {
            EnableButtons();
            ShowCurrentRowHint();
        }
    };
    grdInventory->OnCalcCellColors = [this](TDBGrid *Grid, TField *, int, bool, TCellAttributes &A) {
        if (!FList || !FList->Active() || FList->IsEmpty())
            return;
        // The value is taken for the row being painted, not for the query's current one; reading
        // the field directly would colour the whole grid by the selected row.
        if (FList->ValueAt(Grid->CellRow(), FList->FieldByName(QStringLiteral("Finished"))).toBool())
            A.FontColor = QColor(Qt::gray);
    };
    connect(grdInventory, &QAbstractItemView::doubleClicked, this, [this] {
        TVekPermission *rights = UserCaps::Permissions();
        // Without a permission object the user may write. Otherwise write access to either
        // cropping or livestock is enough, and the Edit button must be enabled as well, which
        // keeps transfer records closed to a double click.
        const bool write = !rights || (rights->Cropping && rights->Cropping->Write()) ||
                           (rights->Livestock && rights->Livestock->Write());
        if (write && btnEdit->isEnabled())
            Action(3);
    });
    // The filter lets the form take the Delete key before the grid sees it.
    grdInventory->installEventFilter(this);

    // The stored choices.
    cbHideConsumed->setChecked(ConfigFiler::GetConfigBoolean(2, QStringLiteral("InvShowStatus"), false));
    cbHideOld->setChecked(ConfigFiler::GetConfigBoolean(2, QStringLiteral("InvHideOld"), true));
    // Defaults for a user with nothing stored: consumed batches shown, old records hidden, sort
    // order 0. StoreSettings writes the same three keys.
    SetSortTag(ConfigFiler::GetConfigInteger(2, QStringLiteral("InvSortIndex"), 0));

    // A user who may only read cropping and livestock records adds, adjusts, edits, deletes and transfers nothing.
    if (TVekPermission *rights = UserCaps::Permissions())
        FReadOnly = rights->Cropping && rights->Cropping->IsReadOnly() && rights->Livestock &&
                    rights->Livestock->IsReadOnly();
    // Beyond the general read-only treatment, Transfer and Tools are hidden and the grid's context
    // menu is switched off. FReadOnly also holds back the commands in EnableButtons, which runs
    // again after each list opening and would otherwise enable them.
    if (FReadOnly) {
        Global::MakeFormReadOnly(this);
        btnTransfer->hide();
        btnTools->hide();
        grdInventory->setContextMenuPolicy(Qt::NoContextMenu);
    }
    // Without batch tracking there are no consumed batches to speak of on screen, so the report by
    // batch, the check box and its legend are hidden.
    const bool tracking = BatchTracking();
    actSOHByBatch->setVisible(tracking);
    cbHideConsumed->setVisible(tracking);
    lbConsumedLegend->setVisible(tracking && !cbHideConsumed->isChecked());
    // The list comes first, as EnableButtons takes its answers from the opened query.
    OpenList();
    EnableButtons();
}

TInventoryForm::~TInventoryForm() = default;

// The hint pops up only over a visible grid, so the row that was current when the constructor
// opened the list gets its hint here. FActivated limits this to the first showing.
void TInventoryForm::showEvent(QShowEvent *Event)
{
    T_KeyForm::showEvent(Event);
    if (FActivated)
        return;
    FActivated = true;
    ShowCurrentRowHint();
}

// Falls back to 0 when no order is checked.
int TInventoryForm::SortTag() const
{
    for (QAction *a : mnuSort->actions())
        if (a->isChecked())
            return a->data().toInt();
    return 0;
}

// A stored tag that matches no order falls back to the first in the menu; with an empty menu
// nothing is checked. This only sets the check mark, so the caller opens the list itself.
void TInventoryForm::SetSortTag(int Tag)
{
    const QList<QAction *> actions = mnuSort->actions();
    QAction *chosen = actions.value(0);
    for (QAction *a : actions)
        if (a->data().toInt() == Tag)
            chosen = a;
    if (chosen)
        chosen->setChecked(true);
}

// Writes what the controls show at the moment of the call, so it must run while the form still
// exists.
void TInventoryForm::StoreSettings() const
{
    ConfigFiler::SetConfigBoolean(2, QStringLiteral("InvShowStatus"), cbHideConsumed->isChecked());
    ConfigFiler::SetConfigBoolean(2, QStringLiteral("InvHideOld"), cbHideOld->isChecked());
    ConfigFiler::SetConfigInteger(2, QStringLiteral("InvSortIndex"), SortTag());
}

void TInventoryForm::OpenList()
{
    // The grid and the source let go of the query first, because assigning FList below destroys
    // the old one and they would be left pointing at it.
    grdInventory->SetDataSource(nullptr);
    FSource->SetDataSet(nullptr);
    // The stored choice filters even where batches are not tracked and the box is hidden.
    const int tag = SortTag();
    FList = dbUtil::OpenQuery(
        InvRegister::RegisterSQL(cbHideConsumed->isChecked(), cbHideOld->isChecked(), tag, Today()),
        dbUtil::ooReRaise);
    // All fields are hidden first and the listed ones shown again, so a field added to the query
    // stays out of the grid until it is given an entry in Columns.
    for (int i = 0; i < FList->Fields().Count(); ++i)
        FList->Fields()[i]->SetVisible(false);
    const bool tracking = BatchTracking();
    for (const auto &c : Columns) {
        TField *f = FList->FindField(QLatin1String(c.Field));
        if (!f)
            continue;
        // The batch number is a column only where batches are tracked; the other listed fields
        // always show.
        f->SetVisible(tracking || QLatin1String(c.Field) != QLatin1String("BatchNo"));
        f->SetDisplayLabel(QLatin1String(c.Title));
        // Names get room for a few words, the rest of the columns their title's.
        const QLatin1String name(c.Field);
        f->SetDisplayWidth(name == QLatin1String("DisplayItem") ? 30
                           : name == QLatin1String("Comment")   ? 24
                           : (name == QLatin1String("Destination") || name == QLatin1String("Staff") ||
                              name == QLatin1String("Supplier") || name == QLatin1String("ManufacturedBy"))
                               ? 16
                               : 12);
    }
    // The columns of the sort order lead the grid, in its order.
    int position = 0;
    // The position advances only for fields that exist, so the leading columns have no gaps: if
    // the second of three sort fields is missing, the others take 0 and 1.
    for (const QString &name : InvRegister::SortFieldNames(tag))
        if (TField *f = FList->FindField(name))
            f->SetIndex(position++);
    // The text handlers belong to the query's fields and go with them, so they are set again at
    // each opening. The unit is looked up when the text is asked for, since it differs from row to
    // row.
    if (TField *f = FList->FindField(QStringLiteral("Quantity")))
        f->OnGetText = [this](TField *Sender, QString &Text, bool) {
            // Null is passed along separately, so the formatter can tell an empty quantity from a
            // real 0; the cost below works alike.
            Text = InvRegister::QuantityText(Sender->AsFloat(), Sender->IsNull(), RowUnit(FList.get()));
        };
    if (TField *f = FList->FindField(QStringLiteral("Cost")))
        f->OnGetText = [this](TField *Sender, QString &Text, bool) {
            Text = InvRegister::CostText(Sender->AsFloat(), Sender->IsNull(), RowUnit(FList.get()));
        };
    if (TField *f = FList->FindField(QStringLiteral("Type")))
        f->OnGetText = [](TField *Sender, QString &Text, bool) {
            Text = dBLists::GetConsumableTypeName(Sender->AsInteger());
        };
    // The stored code alone does not settle the caption; the row's Purchase flag goes with it.
    if (TField *f = FList->FindField(QStringLiteral("TransactionType")))
        f->OnGetText = [this](TField *Sender, QString &Text, bool) {
            Text = InvStock::GetInventoryTransactionTypeCaption(
                Sender->AsString(), FList->FieldByName(QStringLiteral("Purchase"))->AsBoolean());
        };
    // The query is connected only after its fields are set up, so the grid builds its columns from
    // the final titles, widths and order.
    FSource->SetDataSet(FList.get());
    grdInventory->SetDataSource(FSource.get());
    Global::SetGridColumnsFromFields(FList.get(), grdInventory);
    // The legend explains the gray rows, so it is shown only when such rows can be in the list.
    // The box may have been clicked since the last opening, hence the update here.
    lbConsumedLegend->setVisible(tracking && !cbHideConsumed->isChecked());
}

// Works the buttons out afresh from FList and the user's rights. It must follow whatever opens,
// closes or moves the list.
void TInventoryForm::EnableButtons()
{
    // Tests for a null and a closed query too, as Action closes the list during a delete and an
    // opening may have failed.
    const bool rows = FList && FList->Active() && !FList->IsEmpty();
    const bool write = !FReadOnly;
    btnAdd->setEnabled(write);
    btnAdjust->setEnabled(write && rows);
    btnReports->setEnabled(rows);
    // A transfer record cannot be edited, though it can still be deleted or used for a new
    // transfer.
    btnEdit->setEnabled(write && rows && !InvStock::IsIventoryTransferRecord(FList.get(), QString()));
    btnDelete->setEnabled(write && rows);
    btnTransfer->setEnabled(write && rows);
    // Tools and Sort By go off only when the list is empty while consumed batches are hidden. An
    // empty list with the box clear leaves both enabled, so a stock take can still be started.
    const bool emptyHidden = cbHideConsumed->isChecked() && !rows;
    btnTools->setEnabled(!emptyHidden);
    btnSortBy->setEnabled(!emptyHidden);
}

// Sets the grid's lasting tooltip and, if the grid is visible, also shows it at once for 5
// seconds. Moving to a row that is not consumed clears the first and hides the second.
void TInventoryForm::ShowCurrentRowHint()
{
    const bool consumed = FList && FList->Active() && !FList->IsEmpty() &&
                          FList->FieldByName(QStringLiteral("Finished"))->AsBoolean();
    grdInventory->setToolTip(consumed ? ConsumedHint : QString());
    if (consumed && grdInventory->isVisible())
        QToolTip::showText(grdInventory->mapToGlobal(QPoint(20, 20)), ConsumedHint, grdInventory, QRect(), 5000);
    else if (!consumed)
        QToolTip::hideText();
}

void TInventoryForm::Action(int Tag)
{
    // Both arrays are indexed by Tag and must keep the same order; the names are used only to
    // label errors.
    static const char *const names[] = {"btnAdd", "btnAdjust", "btnDelete", "btnEdit", "btnTransfer"};
    QPushButton *const buttons[] = {btnAdd, btnAdjust, btnDelete, btnEdit, btnTransfer};
    // The button's state is checked again because the double click and the Delete key come here
    // without a button press. A disabled button thus blocks its command by each route.
    if (Tag < 0 || Tag > 4 || !buttons[Tag]->isEnabled())
        return;
    // Declared outside the try so that the step back to the row below can use it even after an
    // error.
    int current = 0;
    try {
        const bool rows = FList->Active() && !FList->IsEmpty();
        const int type = rows ? FList->FieldByName(QStringLiteral("Type"))->AsInteger() : 0;
        // The entry dialogs start on the current row's item type; an empty list or a type below 1
        // gives 2. A row of type 3 opens with 3, a row of type 0 with 2.
        const int kind = type >= 1 ? type : 2;
        current = rows ? FList->FieldByName(QStringLiteral("InventoryID"))->AsInteger() : 0;
        bool changed = false;
        switch (Tag) {
        case 0:
            changed = InvMaintForm::AddPurchase(kind, FMode);
            break;
        case 1:
            changed = InvMaintForm::AddAdjustment(FList.get(), kind, FMode);
            break;
        case 2: {
            // Any answer but Yes leaves the switch with changed still False, so the list is
            // neither closed nor read again.
            if (VekMessage::AskYesNoCancel(windowTitle(), QStringLiteral("Confirmation"),
                                           QStringLiteral("\nAre you sure you want to Delete this record?"),
                                           VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
                break;
            // What the delete needs to know is copied first, because the list is closed before the
            // row goes and its fields cannot be read after that.
            InvRegister::TDeletedRow row;
            row.InventoryID = current;
            row.MergeJobNo = FList->FieldByName(QStringLiteral("MergeJobNo"))->AsInteger();
            row.Purchase = FList->FieldByName(QStringLiteral("Purchase"))->AsBoolean();
            row.Transfer = InvStock::IsIventoryTransferRecord(FList.get(), QString());
            FList->Close();
            try {
                InvRegister::DeleteRegisterRow(row, !Version::Sedrowick());
            } catch (...) {
                // On a failure the list is opened again, so the user is not left with an empty
                // grid, and the exception goes on to the handler below, which reports it.
                OpenList();
                throw;
            }
            changed = true;
            break;
        }
        case 3:
            changed = InvMaintForm::EditPurchaseOrAdjustment(FList.get(), kind, FMode);
            break;
        case 4:
            changed = InvMaintForm::AddTransfer(FList.get(), kind, FMode);
            break;
        default:
            break;
        }
        // A closed list is opened again even if nothing changed, since a grid on a closed query
        // would show no rows.
        if (changed || !FList->Active())
            OpenList();
    } catch (...) {
        // The label is built from the button: Tag 2 gives "btnDeleteClick()".
        Errors::ShowErrorTrapDataSet(std::current_exception(), FList.get(),
                                     QLatin1String(names[Tag]) + QStringLiteral("Click()"));
    }
    try {
        // Opening the list loses the position, so the row that was current before the command is
        // looked up by its ID. After an add this is the former row, not the new one. A current of
        // 0 means there was no row to return to.
        if (current >= 1 && FList->Active())
            FList->Locate(QStringLiteral("InventoryID"), current);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QLatin1String(names[Tag]) + QStringLiteral("Click()"));
    }
    // Runs after success and failure alike, so the buttons match whatever state the list ended in.
    EnableButtons();
}

// The Delete key on the grid asks to delete the current record as the button does. The key is
// taken even if the command is not available, so the grid never acts on it by itself.
bool TInventoryForm::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == grdInventory && Event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(Event)->key() == Qt::Key_Delete) {
        if (btnDelete->isEnabled() && FList && FList->Active() && !FList->IsEmpty())
            Action(2);
        return true;
    }
    return T_KeyForm::eventFilter(Watched, Event);
}

namespace inv_purchase {

// The choices are stored however the window was closed; the form is a local that outlives the
// modal loop, so its controls can still be read.
void ShowInventoryOfConsumables(unsigned char Mode)
{
    TInventoryForm form(Mode);
    KeyForms::ShowModal(&form);
    form.StoreSettings();
}

} // namespace inv_purchase
