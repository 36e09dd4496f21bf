/*
 * Records what happens to a store's harvested produce and lets such records be deleted.
 * TSellHarvestForm serves selling, adding and adjusting with one set of controls: the constructor
 * drafts a transaction in Row, RecordTypeChange shows and fills the choice line that the record
 * type needs, and on OK Entered lays the controls' values over a copy of Row, which OKClick checks
 * and posts. TinvHarvSales lists the records of one crop and variety, keeps each row's MergeJobNo
 * in its first cell, and rereads the list after a deletion attempt. The functions at the end run
 * the dialogs modally.
 */
#include "vek/inventory/forms/SellStoredHarvest.h"

#include "lib/ovcont/RightEdit.h"
#include "lib/ovdata/ovData.h"
#include "vek/base/Errors.h"
#include "vek/base/Screens.h"
#include "vek/base/VekMessage.h"
#include "vek/db/Context.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/inventory/forms/InvMaintForm.h"
#include "vek/inventory/forms/InventoryForms.h"
#include "vek/records/PadGlobals.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

using namespace HarvestStock;
using InventoryForms::Guarded;

namespace {

const QString Caption = QStringLiteral("Sales, Use or Transfer Record...");

// Gives the ID behind the selected entry, or 0 when nothing is selected. OKClick treats 0 as "no
// choice made", and the fill methods as "nothing to select again".
int ComboID(const QComboBox *Combo)
{
    const int index = Combo->currentIndex();
    return index < 0 ? 0 : Global::SlotID(Global::ItemObject(Combo, index));
}

// A stock row's name shown as typed: an "&" is a plain character in a label.
QString Plain(const QString &Text)
{
    return QString(Text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Returns the label it was given, so a label can be created, named and stored in one expression.
QLabel *Named(QLabel *Label, const char *Name)
{
    Label->setObjectName(QLatin1String(Name));
    return Label;
}

} // namespace

// Builds the dialog for one stock row. Mode is fixed for the dialog's life and decides which
// controls show, which values are allowed and, outside hmSell, the record type itself. Signals are
// connected after the combo boxes exist, and the first RecordTypeChange is called by hand at the
// end.
TSellHarvestForm::TSellHarvestForm(const TStockRow &Stock, int Mode_, QWidget *Parent) : T_KeyDlgForm(Parent), Mode(Mode_)
{
    setObjectName(QStringLiteral("SellHarvestForm"));
    const bool adjust = Mode == hmAdjust;
    setWindowTitle(adjust ? QStringLiteral("Adjust Stock Levels") : Caption);
    SetHelpContext(11506);
    // The draft supplies the starting quantity, price and date shown below, and Entered later
    // copies it, so it must be made before the controls are set up.
    Row = NewTransaction(Stock, Mode, dbUtil::GetCurrentDateTime(), QString());
    Row.Year = QString::number(PadGlobals::CalculateSeason(Row.TheDate));

    auto *main = new QVBoxLayout(this);
    lbTitle = Named(new QLabel(adjust ? QStringLiteral("Adjust Stock Levels")
                                      : QStringLiteral("Sell, Use or Transfer Harvested Produce"),
                               this),
                    "lbTitle");
    QFont bold = lbTitle->font();
    bold.setBold(true);
    lbTitle->setFont(bold);
    main->addWidget(lbTitle);
    auto *form = new QFormLayout;
    main->addLayout(form);
    // Viticulture changes the captions, not the data: CropName then appears under "Variety" and
    // Variety under "Clone".
    const bool viti = Version::Flags().UseViticulture;
    stFrom = Named(new QLabel(Plain(Stock.Destination), this), "stFrom");
    stCrop = Named(new QLabel(Plain(Stock.CropName), this), "stCrop");
    stVariety = Named(new QLabel(Plain(Stock.Variety), this), "stVariety");
    stClass = Named(new QLabel(Plain(Stock.Class), this), "stClass");
    lbCrop = Named(new QLabel(viti ? QStringLiteral("Variety") : QStringLiteral("Crop"), this), "lbCrop");
    lbVariety = Named(new QLabel(viti ? QStringLiteral("Clone") : QStringLiteral("Variety"), this), "lbVariety");
    form->addRow(QStringLiteral("From Storage"), stFrom);
    form->addRow(lbCrop, stCrop);
    form->addRow(lbVariety, stVariety);
    form->addRow(QStringLiteral("Class"), stClass);

    edQuantity = new TRightEdit(this);
    edQuantity->setObjectName(QStringLiteral("edQuantity"));
    edQuantity->SetedtType(edtFloat);
    edQuantity->SetPrecision(4);
    // Negative quantities are accepted for an adjustment alone, where -25 means 25 units less. The
    // lower limit is likewise widened in that mode only.
    edQuantity->SetNegs(adjust);
    edQuantity->SetMax(999999999);
    if (adjust)
        edQuantity->SetMin(-999999999);
    edQuantity->SetValue(Row.TotUnits);
    lbQuantity = Named(new QLabel(adjust ? QStringLiteral("Adjust Quantity by") : QStringLiteral("Quantity"), this),
                       "lbQuantity");
    lbAdjustNote = Named(new QLabel(QStringLiteral("(Use -ve to adjust down)"), this), "lbAdjustNote");
    lbAdjustNote->setVisible(adjust);
    auto *quantityLine = new QWidget(this);
    auto *quantityRow = new QHBoxLayout(quantityLine);
    quantityRow->setContentsMargins(0, 0, 0, 0);
    quantityRow->addWidget(edQuantity);
    quantityRow->addWidget(lbAdjustNote);
    form->addRow(lbQuantity, quantityLine);
    edPrice = new TRightEdit(this);
    edPrice->setObjectName(QStringLiteral("edPrice"));
    edPrice->SetedtType(edtFloat);
    edPrice->SetPrecision(2);
    edPrice->SetShowMoney(true);
    edPrice->SetMax(9999999);
    edPrice->SetValue(Row.UnitPrice);
    // An adjustment shows the draft's price but does not let the user change it; Entered still
    // reads the price from this box.
    edPrice->setEnabled(!adjust);
    form->addRow(QStringLiteral("Price "), edPrice);
    edDate = new QDateEdit(SysUtils::DateTimeToQDate(Row.TheDate), this);
    edDate->setObjectName(QStringLiteral("edDate"));
    edDate->setCalendarPopup(true);
    form->addRow(QStringLiteral("Date"), edDate);
    edComment = new QLineEdit(this);
    edComment->setObjectName(QStringLiteral("edComment"));
    edComment->setMaxLength(50);
    form->addRow(QStringLiteral("Comment"), edComment);

    FRecordTypeLine = new QWidget(this);
    auto *typeRow = new QHBoxLayout(FRecordTypeLine);
    typeRow->setContentsMargins(0, 0, 0, 0);
    cbRecordType = new QComboBox(FRecordTypeLine);
    cbRecordType->setObjectName(QStringLiteral("cbRecordType"));
    typeRow->addWidget(cbRecordType);
    // Each entry carries its rt code as item data, which RecordType() reads back, so entries can
    // be reordered or left out without changing what is recorded. Adding the first entry also
    // makes it current, so the dialog starts on a commercial sale.
    cbRecordType->addItem(QStringLiteral("Sold Commercially"), int(rtSale));
    if (!viti) {
        cbRecordType->addItem(QStringLiteral("On Farm Stock Feed"), int(rtFeed));
        cbRecordType->addItem(QStringLiteral("On Farm Crop Seed"), int(rtSeed));
    }
    cbRecordType->addItem(QStringLiteral("Transfer location"), int(rtTransfer));
    lbRecordType = Named(new QLabel(QStringLiteral("Record Type"), this), "lbRecordType");
    form->addRow(lbRecordType, FRecordTypeLine);

    // Builds one row with a combo box and its "New..." button. The pointers come in by reference,
    // so the call fills the form's members. It returns the row's container, which lets
    // RecordTypeChange hide the combo and button together; the label belongs to the form layout
    // and has to be hidden separately.
    const auto choiceLine = [this, form](QComboBox *&Combo, QPushButton *&New, QLabel *&Label, const char *ComboName,
                                         const char *ButtonName, const QString &Text) {
        auto *line = new QWidget(this);
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        Combo = new QComboBox(line);
        Combo->setObjectName(QLatin1String(ComboName));
        Combo->setMinimumWidth(220);
        New = new QPushButton(QStringLiteral("New..."), line);
        New->setObjectName(QLatin1String(ButtonName));
        row->addWidget(Combo, 1);
        row->addWidget(New);
        Label = new QLabel(Text, this);
        form->addRow(Label, line);
        return line;
    };
    FDestinationLine =
        choiceLine(cbDestination, btnNewDestination, lbDestination, "cbDestination", "btnNewDestination",
                   QStringLiteral("Destination"));
    lbDestination->setObjectName(QStringLiteral("lbDestination"));
    FItemLine = choiceLine(cbItem, btnNewItem, lbItem, "cbItem", "btnNewItem", QStringLiteral("Consumables Item"));
    lbItem->setObjectName(QStringLiteral("lbItem"));
    main->addStretch(1);
    main->addSpacing(44);

    connect(cbRecordType, &QComboBox::currentIndexChanged, this,
            [this] { Guarded(QStringLiteral("TSellHarvestForm.cbRecordTypeChange()"), [this] { RecordTypeChange(); }); });
    connect(btnNewDestination, &QPushButton::clicked, this, [this] {
        Guarded(QStringLiteral("TSellHarvestForm.btnNewDestinationClick()"), [this] {
            ScafoldCommands::OpenScreenFor(QStringLiteral("Storage Locations"),
                                           ScafoldCommands::Screen<"ShowHarvestDestinations">(), {},
                                           QStringLiteral("TSellHarvestForm.btnNewDestinationClick()"));
            // Refills the list so that entries added on the other screen appear; a destination
            // already chosen stays selected if it is still listed.
            FillDestinations();
        });
    });
    connect(btnNewItem, &QPushButton::clicked, this, [this] {
        Guarded(QStringLiteral("TSellHarvestForm.btnNewItemClick()"), [this] {
            // With UseCropOnly set the button does nothing, so the consumables screen is not
            // opened from here.
            if (Version::Flags().UseCropOnly)
                return;
            constexpr int FeedsPage = 6, FromInventory = 4;
            ScafoldCommands::OpenScreenFor(QStringLiteral("Consumables"),
                                           ScafoldCommands::Screen<"ShowConsumablesList">(), {FeedsPage, 0, FromInventory},
                                           QStringLiteral("TSellHarvestForm.btnNewItemClick()"));
            FillItems();
        });
    });
    // Calling disconnect() without arguments drops every connection made from the button's
    // signals, including any set up by the base class. It must come before the connect below,
    // which makes closing depend on OKClick: accept() runs only when that returns true.
    btOK()->disconnect();
    connect(btOK(), &QPushButton::clicked, this, [this] {
        Guarded(QStringLiteral("TSellHarvestForm.OkClick"), [this] {
            if (OKClick())
                accept();
        });
    });
    // Adding and adjusting have a fixed record type, so the choice is hidden for them. The combo
    // still holds a current entry then, which is why RecordType() looks at Mode first.
    FRecordTypeLine->setVisible(Mode == hmSell);
    lbRecordType->setVisible(Mode == hmSell);
    // Brings the choice lines into line with the starting type; the combo was filled before its
    // signal was connected, so the handler has not run yet.
    RecordTypeChange();
}

// Mode outranks the combo box. A result of -1 means that a sale dialog has no type selected, which
// OKClick refuses.
int TSellHarvestForm::RecordType() const
{
    if (Mode == hmAdjust)
        return rtAdjust;
    if (Mode == hmAdd)
        return rtAdd;
    return cbRecordType->currentIndex() < 0 ? -1 : cbRecordType->currentData().toInt();
}

// Refills the destinations for the current record type and client. The selection is remembered by
// ID, because positions shift when the list changes.
void TSellHarvestForm::FillDestinations()
{
    const int kept = ComboID(cbDestination);
    // A sale goes to a buyer (neither on farm nor a store: a flag never set counts as off), a transfer to another
    // store on the farm.
    const QString kind = RecordType() == rtTransfer
                             ? QStringLiteral("(Nz(OnFarm, 0) <> 0) AND (Nz(InventoryStore, 0) <> 0)")
                             : QStringLiteral("(Nz(OnFarm, 0) = 0) AND (Nz(InventoryStore, 0) = 0)");
    dBLists::FillObjectFromSQLEx(cbDestination,
                                 QStringLiteral("SELECT Destination, HarvDestID FROM HarDsLst WHERE %1 AND (ClientID = "
                                                "%2) ORDER BY Destination")
                                     .arg(kind)
                                     .arg(AppContext::CurrentClientID),
                                 QStringLiteral("Destination"), QStringLiteral("HarvDestID"), dBLists::foMapped);
    // Starts from no selection, so a destination that is no longer listed is not silently replaced
    // by another. With 7 remembered, the entry with ID 7 is selected again; if it is gone, the box
    // stays blank and OK asks for a choice. The test for kept > 0 stops "nothing selected" from
    // matching an entry whose ID is 0.
    cbDestination->setCurrentIndex(-1);
    for (int i = 0; i < cbDestination->count(); ++i)
        if (Global::SlotID(Global::ItemObject(cbDestination, i)) == kept && kept > 0)
            cbDestination->setCurrentIndex(i);
}

// Works like FillDestinations: remember the ID, refill, then select that item again if it is still
// listed.
void TSellHarvestForm::FillItems()
{
    const int kept = ComboID(cbItem);
    // The supplementary feeds in use.
    dBLists::FillObjectFromSQLEx(cbItem,
                                 QStringLiteral("SELECT Consumable, ConID FROM Consumables WHERE (Type = 32) AND "
                                                "(CurrentlyInUse <> 0) ORDER BY Consumable"),
                                 QStringLiteral("Consumable"), QStringLiteral("ConID"), dBLists::foMapped);
    // An item that has been taken out of use drops from the list, which leaves the box blank.
    cbItem->setCurrentIndex(-1);
    for (int i = 0; i < cbItem->count(); ++i)
        if (Global::SlotID(Global::ItemObject(cbItem, i)) == kept && kept > 0)
            cbItem->setCurrentIndex(i);
}

// Shows the one extra choice the record type needs: a destination for a sale or transfer, a
// consumables item for feed, and neither for seed or outside hmSell.
void TSellHarvestForm::RecordTypeChange()
{
    const int type = RecordType();
    const bool destination = Mode == hmSell && (type == rtSale || type == rtTransfer);
    const bool item = Mode == hmSell && type == rtFeed;
    FDestinationLine->setVisible(destination);
    lbDestination->setVisible(destination);
    FItemLine->setVisible(item);
    lbItem->setVisible(item);
    // A hidden choice line keeps no value.
    cbDestination->clear();
    // Both lists are emptied before either is filled, so the fill methods find no earlier
    // selection to restore. Changing from sale to transfer therefore always asks for a new
    // destination.
    cbItem->clear();
    if (destination)
        FillDestinations();
    if (item)
        FillItems();
    // Resizes the dialog to fit the rows that are now visible.
    adjustSize();
}

// Builds the transaction from the controls without touching Row, so a refused or failed OK can be
// tried again from the same draft. Fields not set here, such as the stock row, keep the draft's
// values.
TTransaction TSellHarvestForm::Entered() const
{
    TTransaction t = Row;
    t.RecordType = RecordType();
    t.TotUnits = edQuantity->Value();
    t.UnitPrice = edPrice->Value();
    t.TheDate = SysUtils::QDateToDateTime(edDate->date());
    t.Comment = edComment->text();
    // The IDs count only while their line is visible. isVisible() is also false while the dialog
    // itself is not shown, so Entered must be called with the dialog open; otherwise both IDs come
    // out as 0.
    t.NewHarvDestID = FDestinationLine->isVisible() ? ComboID(cbDestination) : 0;
    t.FeedID = FItemLine->isVisible() ? ComboID(cbItem) : 0;
    return t;
}

// Checks and posts the entry, returning true only when the posting succeeded. On false the dialog
// stays open with the user's input intact.
bool TSellHarvestForm::OKClick()
{
    const TTransaction t = Entered();
    if (Mode == hmSell) {
        // Shows the message, moves the focus to the control concerned and returns false, so each
        // check below can refuse in a single statement. The checks are limited to hmSell because
        // the other modes offer none of these choices.
        const auto refuse = [this](const QString &Name, QWidget *Focus) {
            VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"),
                                       QStringLiteral("\"%1\" must have a value\n\nPlease try again.").arg(Name),
                                       VekMessage::mkNote, VekMessage::taCenter);
            Focus->setFocus();
            return false;
        };
        if (t.RecordType < 0)
            return refuse(QStringLiteral("Record Type"), cbRecordType);
        if ((t.RecordType == rtSale || t.RecordType == rtTransfer) && t.NewHarvDestID <= 0)
            return refuse(QStringLiteral("Destination"), cbDestination);
        if (t.RecordType == rtFeed && t.FeedID <= 0)
            return refuse(QStringLiteral("Consumable"), cbItem);
    }
    try {
        // For crop seed, the generation is looked up by crop and variety, and a batch number is
        // proposed when one is found. In other cases the batch stays empty and is posted that way
        // along with the seed details. The lookup sits inside the try, so its failure also keeps
        // the dialog open.
        TSeedGeneration seed;
        QString batch;
        if (t.RecordType == rtSeed) {
            seed = NextSeedGeneration(t.Stock.CropID, t.Stock.VarietyID);
            if (seed.Found)
                batch = InvMaintForm::ProposeSeedBatchNumber(seed.CertificationNo, seed.SeedGeneration);
        }
        PostTransaction(t, batch, seed);
    } catch (...) {
        // Nothing of the transaction was written: the user may correct it and try again.
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TSellHarvestForm.OkClick"));
        return false;
    }
    return true;
}

// Builds the list for one stock row. Refresh comes last because it fills the grid and sets the
// title and Delete button, which must all exist by then.
TinvHarvSales::TinvHarvSales(const TStockRow &Stock_, QWidget *Parent) : T_KeyForm(Parent), Stock(Stock_)
{
    setObjectName(QStringLiteral("invHarvSales"));
    setWindowTitle(QStringLiteral("Delete Harvest Inventory Records..."));
    resize(720, 420);
    auto *main = new QVBoxLayout(this);
    lbTitle = Named(new QLabel(this), "lbTitle");
    QFont bold = lbTitle->font();
    bold.setBold(true);
    lbTitle->setFont(bold);
    main->addWidget(lbTitle);
    grdSales = new QTableWidget(0, 7, this);
    grdSales->setObjectName(QStringLiteral("grdSales"));
    grdSales->setHorizontalHeaderLabels({QStringLiteral("Type"), QStringLiteral("Class"), QStringLiteral("Date"),
                                         QStringLiteral("From"), QStringLiteral("To"), QStringLiteral("Quantity"),
                                         QStringLiteral("Unit Price")});
    // Cells are read-only and one whole row is selected at a time, so the current row always
    // stands for a single record to delete.
    grdSales->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdSales->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdSales->setSelectionMode(QAbstractItemView::SingleSelection);
    grdSales->setAlternatingRowColors(true);
    grdSales->verticalHeader()->hide();
    main->addWidget(grdSales, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnDelete = new QPushButton(QStringLiteral("&Delete"), this);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // Enter presses Close rather than Delete by default.
    btnClose->setDefault(true);
    buttons->addWidget(btnDelete);
    buttons->addWidget(btnClose);
    main->addLayout(buttons);
    connect(btnDelete, &QPushButton::clicked, this, [this] { Guarded(windowTitle(), [this] { DeleteClick(); }); });
    // Close accepts the dialog, since ShowDeleteHarvestInventoryRecords needs that result as well
    // as Deleted to return true.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(grdSales, &QTableWidget::cellClicked, this, [this] { UpdateTitle(); });
    Refresh();
}

// Rereads the whole list from the database. The client's location names are loaded into a hash
// first, so the From and To columns need no query per row. An ID that is not among them gives an
// empty cell.
void TinvHarvSales::Refresh()
{
    QHash<int, QString> names;
    std::unique_ptr<TovQuery> places = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT HarvDestID, Destination FROM HarDsLst WHERE ClientID = :Client"),
        {{QStringLiteral("Client"), AppContext::CurrentClientID}});
    for (; !places->Eof(); places->Next())
        names.insert(places->Fields()[0]->AsInteger(), places->Fields()[1]->AsString());
    std::unique_ptr<TovQuery> q =
        dbUtil::OpenQuery(DeletionListSQL(Stock.CropID, Stock.VarietyID), dbUtil::ooReRaise);
    grdSales->setRowCount(0);
    // Captures the query by reference, so it reads whichever row the loop has reached.
    const auto field = [&q](const char *Name) { return q->FieldByName(QLatin1String(Name)); };
    for (; !q->Eof(); q->Next()) {
        const int r = grdSales->rowCount();
        grdSales->insertRow(r);
        // A null SoldTo is kept apart from an empty text by passing ListedAs an invalid QVariant.
        const QVariant soldTo = field("SoldTo")->IsNull() ? QVariant() : QVariant(field("SoldTo")->AsString());
        const int newDest = field("NewHarvDestID")->AsInteger();
        // The cells follow the order of the header labels set in the constructor. "To" shows the
        // new location's name when there is one, and otherwise a text derived from SoldTo. The
        // quantity's sign is turned round for display: a stored -12.5 appears as 12.5, and -40 as
        // 40.0.
        const QStringList cells{
            ListedAs(soldTo), field("Class")->AsString(),
            field("TheDate")->IsNull() ? QString() : SysUtils::DateToStr(field("TheDate")->AsDateTime()),
            names.value(field("HarvDestID")->AsInteger()),
            newDest > 0 ? names.value(newDest) : ToWithoutDestination(soldTo.toString()),
            SysUtils::FormatFloat(QStringLiteral("########0.0##"), -field("TotUnits")->AsFloat()),
            SysUtils::FormatCurr(QStringLiteral("$#,##0.00"), field("UnitPrice")->AsFloat())};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            // The first cell also carries the MergeJobNo, which CurrentMergeJobNo reads to know
            // what to delete; the visible text does not identify the record.
            if (c == 0)
                item->setData(Qt::UserRole, field("MergeJobNo")->AsInteger());
            grdSales->setItem(r, c, item);
        }
    }
    // Selecting the first row gives Delete a record to work on straight away, also after an
    // earlier deletion has rebuilt the grid.
    if (grdSales->rowCount() > 0)
        grdSales->selectRow(0);
    UpdateTitle();
}

// Returns 0 when there is no current row or its first cell is missing, and DeleteClick then does
// nothing.
int TinvHarvSales::CurrentMergeJobNo() const
{
    const int r = grdSales->currentRow();
    return r < 0 || !grdSales->item(r, 0) ? 0 : grdSales->item(r, 0)->data(Qt::UserRole).toInt();
}

// Keeps the title and the Delete button in step with the grid. An empty grid disables Delete and
// returns before the name query is run.
void TinvHarvSales::UpdateTitle()
{
    const bool empty = grdSales->rowCount() == 0;
    btnDelete->setEnabled(!empty);
    if (empty) {
        lbTitle->setText(QStringLiteral("No Harvest Inventory Records"));
        return;
    }
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT CropNames.CropName, CropVarieties.Variety FROM CropVarieties LEFT JOIN CropNames ON "
                       "CropVarieties.CropID = CropNames.CropID WHERE CropVarieties.VarietyID = :Variety"),
        {{QStringLiteral("Variety"), Stock.VarietyID}});
    // Gives a title such as "Wheat : Spear", or a blank one when the variety is not found.
    lbTitle->setText(q->Eof() ? QString()
                              : QStringLiteral("%1 : %2").arg(q->Fields()[0]->AsString(), q->Fields()[1]->AsString()));
}

// Deletes the current record after a confirmation. The number is read before the question is
// asked, and that same number is used for the deletion.
void TinvHarvSales::DeleteClick()
{
    const int merge = CurrentMergeJobNo();
    if (merge <= 0)
        return;
    // Only a result of 6 goes on to delete; every other answer leaves the record alone.
    if (VekMessage::AskYesNoCancelNoDefault(windowTitle(), QStringLiteral("Confirmation"),
                                            QStringLiteral("\nAre you sure you want to Delete this record?"),
                                            VekMessage::mkQuestion, VekMessage::taCenter) == 6) {
        try {
            DeleteTransaction(merge);
            // Reached only if DeleteTransaction did not throw. Once set it stays set, so a later
            // failure does not hide an earlier deletion from the caller.
            Deleted = true;
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), windowTitle());
        }
        // Runs after a failure too, so the grid shows what the database holds and not what was
        // expected.
        Refresh();
    }
    UpdateTitle();
    grdSales->setFocus();
}

namespace SellStoredHarvest {

// Returns true when the entry was posted, as the OK button accepts the dialog only after OKClick
// succeeds.
bool ShowHarvestInventoryDlg(const TStockRow &Stock, int Mode)
{
    TSellHarvestForm form(Stock, Mode);
    return KeyForms::ShowModal(&form) == QDialog::Accepted;
}

// Closing the list without deleting anything returns false, so a caller can tell whether the stock
// may have changed.
bool ShowDeleteHarvestInventoryRecords(const TStockRow &Stock)
{
    TinvHarvSales form(Stock);
    return KeyForms::ShowModal(&form) == QDialog::Accepted && form.Deleted;
}

} // namespace SellStoredHarvest
