/*
 * Drives one dialog that records stock purchases, write-on/write-off adjustments and transfers
 * between locations as rows of the Inventory table. An entry function at the end opens a live
 * query, sets the kind and the mode flags on the form, fills the combos and hands the row to the
 * base class's record editing. While the user works, the change handlers recompute package, price
 * and quantity and copy them into Row, and pressing OK runs Confirm, which checks the input and
 * posts inside a transaction. Handlers and loaders share the Loading flag, which keeps values set
 * by code from being taken for the user's own. The mode flags and Kind have to be set before
 * FillCombos, because the lists, the captions and the item's stock limit are worked out from them.
 */
#include "vek/inventory/forms/InvMaintForm.h"

#include "lib/kestrabase/KestrabaseGlobal.h"
#include "lib/kestrabase/dbKestrabase.h"
#include "lib/ovcont/RightEdit.h"
#include "lib/ovdata/ovData.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/Formulae.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Settings.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/base/Screens.h"
#include "vek/base/widgets/Inputs.h"
#include "vek/inventory/InvStock.h"
#include "vek/inventory/forms/inv_ActivesForm.h"
#include "vek/inventory/forms/inv_AddNewPackage.h"
#include "vek/inventory/inv_Actives.h"
#include "vek/lists/ConsumableDialogs.h"
#include "vek/machinery/ContactsRegister.h"
#include "vek/machinery/forms/ContactsFill.h"
#include "vek/records/WorkTables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <QPointer>

#include <algorithm>
#include <set>
#include <cmath>

namespace {

const QString Unspecified = QStringLiteral("Un-specified");
// Upper bound given to the price and quantity boxes when no real limit applies. An adjustment or
// transfer may replace it with the stock on hand, and Write On puts it back.
constexpr double NoLimit = 9999999;

// Sets the loading flag for a scope: change handlers return at once while it is set.
class TLoadingGuard {
public:
    // Remembers the flag's earlier value instead of assuming false, so guards can nest. FillCombos
    // holds one while FillItemCombo opens its own; when the inner one ends, the flag goes back to
    // true and the outer loading carries on undisturbed.
    explicit TLoadingGuard(bool &Flag) : FFlag(Flag), FWas(Flag) { FFlag = true; }
    ~TLoadingGuard() { FFlag = FWas; }

private:
    bool &FFlag;
    bool FWas;
};

// Returns -1 when nothing is selected. Callers test for a value above zero, so no selection and an
// entry without a database ID, such as a brand just added to the manufacturer list, are both
// treated as no ID.
int ComboID(const QComboBox *Combo)
{
    const int index = Combo->currentIndex();
    return index < 0 ? -1 : Global::SlotID(Global::ItemObject(Combo, index));
}

QLabel *Label(const QString &Text, const char *Name, QWidget *Parent)
{
    auto *label = new QLabel(Text, Parent);
    label->setObjectName(QLatin1String(Name));
    return label;
}

// Hands the widget back with its own type, so creation, naming and assignment to a typed member
// fit in one expression.
template <typename T> T *Named(T *Widget, const char *Name)
{
    Widget->setObjectName(QLatin1String(Name));
    return Widget;
}

// Day numbers count from 30 December 1899, with the time of day as the fraction. The floor drops
// the time before the days are added: 2.5 becomes day 2, which is 1 January 1900.
QDate ToDate(TDateTime Day)
{
    return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(static_cast<double>(Day))));
}

// The inverse of ToDate for whole days: 1 January 1900 gives 2. The result has no time part, so
// dates written from the form fall on midnight.
TDateTime FromDate(const QDate &Day)
{
    return static_cast<double>(QDate(1899, 12, 30).daysTo(Day));
}

// The current day without its time, so it compares and stores like the dates that FromDate
// produces.
TDateTime Today()
{
    return std::floor(static_cast<double>(dbUtil::GetCurrentDateTime()));
}

// A new row of the live query with its two drawn numbers.
void DrawIDs(TDataSet *Row)
{
    // A number is drawn only where the field holds none yet, so a second call changes nothing.
    // That matters because BeforePost calls this again: a purchase's actives are already stored
    // under the InventoryID drawn when the row was inserted, and a new number would cut them off
    // from it.
    if (Row->FieldByName(QStringLiteral("InventoryID"))->AsInteger() <= 0)
        Row->FieldByName(QStringLiteral("InventoryID"))->SetAsInteger(Formulae::GetNextPrimaryID());
    if (Row->FieldByName(QStringLiteral("MergeJobNo"))->AsInteger() <= 0)
        Row->FieldByName(QStringLiteral("MergeJobNo"))->SetAsInteger(Formulae::GetNextPrimaryID());
}

// The chemical database's data module for the length of a call.
struct TKestrabaseUse {
    // Module can be null, so users of this struct test it before they query. Declare it ahead of
    // the queries on the chemical database: locals are destroyed in reverse order, so those
    // queries are gone before the destructor takes the module down.
    QPointer<TKestrabaseDataModule> Module = CreateKestrabaseDataModule();
    ~TKestrabaseUse() { DestroyKestrabaseDataModule(); }
};

// Turns an option set into a std::set by testing each ordinal from 0 up to and including the last
// one, as the database dialog takes its filters in that form.
template <typename E> std::set<E> FilterSet(const TOptionSet<E> &Options)
{
    std::set<E> result;
    for (int i = 0; i <= KestrabaseTypes::LastOrdinal<E>(); ++i)
        if (Options.Contains(static_cast<E>(i)))
            result.insert(static_cast<E>(i));
    return result;
}

// The condition is joined into the SQL as text, so pass only conditions built from numbers, as the
// callers here do. With InventoryID = -999 the query serves as a set to append to, or to read
// field sizes from, and not to find existing stock.
std::unique_ptr<TovQuery> LiveInventory(const QString &Condition)
{
    return dbUtil::OpenQuery(QStringLiteral("SELECT Inventory.* FROM Inventory WHERE ") + Condition, dbUtil::ooLive);
}

} // namespace

TInventoryMaintenanceForm::TInventoryMaintenanceForm(QWidget *Parent) : T_KeyDlgDBwwForm(Parent)
{
    setObjectName(QStringLiteral("InventoryMaintenanceForm"));
    auto *data = new QWidget(this);
    data->setObjectName(QStringLiteral("paData"));
    auto *outer = new QVBoxLayout(data);
    lbTitle = Label(QString(), "lbTitle", data);
    QFont bold = lbTitle->font();
    bold.setBold(true);
    lbTitle->setFont(bold);
    outer->addWidget(lbTitle);

    // Puts a field and its New button side by side in one row widget. The field is moved to that
    // row as its parent, and the button is handed back through the reference so that the member
    // can be connected further down.
    const auto withNew = [](QWidget *Field, QPushButton *&Button, const char *Name, QWidget *Parent) {
        auto *row = new QWidget(Parent);
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        Field->setParent(row);
        h->addWidget(Field, 1);
        Button = new QPushButton(QStringLiteral("New..."), row);
        Button->setObjectName(QLatin1String(Name));
        h->addWidget(Button);
        return row;
    };
    // Makes a block of rows in a widget of its own. SetFormLayout can then show or hide the whole
    // block, labels included, with a single setVisible on the panel.
    auto panel = [&](const char *Name) {
        auto *w = new QWidget(data);
        w->setObjectName(QLatin1String(Name));
        auto *form = new QFormLayout(w);
        form->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(w);
        return std::make_pair(w, form);
    };

    auto [item, itemForm] = panel("paItem");
    paItem = item;
    cbKind = Named(new QComboBox(item), "cbKind");
    cbItem = Named(new QComboBox(item), "cbItem");
    lbItem = Label(QStringLiteral("Item"), "lbItem", item);
    itemForm->addRow(Label(QStringLiteral("Inventory Type"), "lbKind", item), cbKind);
    itemForm->addRow(lbItem, withNew(cbItem, btnNewItem, "btnNewItem", item));
    btnActives = Named(new QPushButton(QStringLiteral("Active Ingredients..."), item), "btnActives");
    itemForm->addRow(QString(), btnActives);
    cbProduct = Named(new QComboBox(item), "cbProduct");
    lbProduct = Label(QStringLiteral("Product"), "lbProduct", item);
    itemForm->addRow(lbProduct, cbProduct);
    btnChemicalDatabase = Named(new QPushButton(QStringLiteral("Chemical Database..."), item), "btnChemicalDatabase");
    itemForm->addRow(QString(), btnChemicalDatabase);
    // Read once here. The product list, the default actives and the visibility of the product
    // controls all depend on this flag for the life of the form.
    ChemicalDatabase = ConsumableDialogs::Options().ChemicalDatabaseInUse;

    auto [batch, batchForm] = panel("paBatch");
    paBatch = batch;
    edBatchNo = Named(new QLineEdit(batch), "edBatchNo");
    edBatchNo->setMaxLength(30);
    lbBatch = Label(QStringLiteral("Batch Number (Optional)"), "lbBatch", batch);
    batchForm->addRow(lbBatch, edBatchNo);

    auto [supplier, supplierForm] = panel("paSupplier");
    paSupplier = supplier;
    cbSupplier = Named(new QComboBox(supplier), "cbSupplier");
    cbManufacturer = Named(new QComboBox(supplier), "cbManufacturer");
    edVendorDeclaration = Named(new QLineEdit(supplier), "edVendorDeclaration");
    edVendorDeclaration->setMaxLength(20);
    supplierForm->addRow(Label(QStringLiteral("Supplier"), "lbSupplier", supplier),
                         withNew(cbSupplier, btnNewSupplier, "btnNewSupplier", supplier));
    supplierForm->addRow(Label(QStringLiteral("Manufacturer"), "lbManufacturer", supplier),
                         withNew(cbManufacturer, btnNewManufacturer, "btnNewManufacturer", supplier));
    supplierForm->addRow(Label(QStringLiteral("Vendor Declaration"), "lbVendorDeclaration", supplier),
                         edVendorDeclaration);

    auto [from, fromForm] = panel("paFromLocation");
    paFromLocation = from;
    lbFromLocation = Label(QString(), "lbFromLocation", from);
    fromForm->addRow(Label(QStringLiteral("From Location"), "lbFrom", from), lbFromLocation);

    auto [package, packageForm] = panel("paPackage");
    paPackage = package;
    cbPackage = Named(new QComboBox(package), "cbPackage");
    packageForm->addRow(Label(QStringLiteral("Package"), "lbPackage", package),
                        withNew(cbPackage, btnNewPackage, "btnNewPackage", package));

    auto [price, priceForm] = panel("paPrice");
    paPrice = price;
    edPrice = Named(new TRightEdit(price), "edPrice");
    edPrice->SetedtType(edtFloat);
    edPrice->SetPrecision(2);
    edPrice->SetMax(NoLimit);
    lbPackPrice = Label(QStringLiteral("Price Per Package"), "lbPackPrice", price);
    lbUnitPrice = Label(QStringLiteral("Price Per Unit"), "lbUnitPrice", price);
    lbUnitPriceValue = Label(QString(), "lbUnitPriceValue", price);
    cbDefaultPrice = Named(new QCheckBox(QStringLiteral("Make this the default price"), price), "cbDefaultPrice");
    priceForm->addRow(lbPackPrice, edPrice);
    priceForm->addRow(lbUnitPrice, lbUnitPriceValue);
    priceForm->addRow(QString(), cbDefaultPrice);

    auto [quantity, quantityForm] = panel("paQuantity");
    edQuantity = Named(new TRightEdit(quantity), "edQuantity");
    edQuantity->SetedtType(edtFloat);
    edQuantity->SetPrecision(3);
    edQuantity->SetMax(NoLimit);
    lbQuantity = Label(QStringLiteral("Quantity"), "lbQuantity", quantity);
    lbTotal = Label(QString(), "lbTotal", quantity);
    quantityForm->addRow(lbQuantity, edQuantity);
    quantityForm->addRow(QString(), lbTotal);

    auto [adjust, adjustForm] = panel("paAdjustType");
    paAdjustType = adjust;
    rbWriteOff = Named(new QRadioButton(QStringLiteral("Write Off"), adjust), "rbWriteOff");
    rbWriteOn = Named(new QRadioButton(QStringLiteral("Write On"), adjust), "rbWriteOn");
    auto *radios = new QHBoxLayout;
    radios->addWidget(rbWriteOff);
    radios->addWidget(rbWriteOn);
    adjustForm->addRow(Label(QStringLiteral("Adjustment Type"), "lbAdjustType", adjust), radios);

    auto [common, commonForm] = panel("paCommon");
    cbRecordedBy = Named(new QComboBox(common), "cbRecordedBy");
    edComment = Named(new QLineEdit(common), "edComment");
    edComment->setMaxLength(50);
    cbLocation = Named(new QComboBox(common), "cbLocation");
    edDate = Named(new QDateEdit(common), "edDate");
    edDate->setCalendarPopup(true);
    lbLocation = Label(QStringLiteral("Storage Location"), "lbLocation", common);
    lbDate = Label(QStringLiteral("Purchase Date"), "lbDate", common);
    commonForm->addRow(Label(QStringLiteral("Recorded By"), "lbRecordedBy", common),
                       withNew(cbRecordedBy, btnNewRecordedBy, "btnNewRecordedBy", common));
    commonForm->addRow(Label(QStringLiteral("Comment"), "lbComment", common), edComment);
    commonForm->addRow(lbLocation, withNew(cbLocation, btnNewLocation, "btnNewLocation", common));
    commonForm->addRow(lbDate, edDate);

    auto [expiry, expiryForm] = panel("paExpiry");
    paExpiry = expiry;
    edExpiry = Named(new QDateEdit(expiry), "edExpiry");
    edManufacture = Named(new QDateEdit(expiry), "edManufacture");
    // Both dates can be left out. WriteRow compares with the same minimum date and clears the
    // field on a match, so 1 January 1900 itself cannot be stored as an expiry or manufacture
    // date.
    for (QDateEdit *e : {edExpiry, edManufacture}) {
        // Blank until chosen: the lowest date reads as none.
        e->setMinimumDate(QDate(1900, 1, 1));
        e->setSpecialValueText(QStringLiteral(" "));
        e->setDate(e->minimumDate());
        e->setCalendarPopup(true);
    }
    expiryForm->addRow(Label(QStringLiteral("Expiry Date"), "lbExpiry", expiry), edExpiry);
    expiryForm->addRow(Label(QStringLiteral("Manufacture Date"), "lbManufacture", expiry), edManufacture);

    auto [seed, seedForm] = panel("paSeed");
    paSeed = seed;
    edCertificationNo = Named(new QLineEdit(seed), "edCertificationNo");
    edCertificationNo->setMaxLength(50);
    edSeedGeneration = Named(new QLineEdit(seed), "edSeedGeneration");
    seedForm->addRow(Label(QStringLiteral("Certification Number"), "lbCertificationNo", seed), edCertificationNo);
    seedForm->addRow(Label(QStringLiteral("Seed Generation Number"), "lbSeedGeneration", seed), edSeedGeneration);
    outer->addStretch();
    // The panels' labels share one width, so their fields line up.
    {
        // Each panel has a form layout of its own, and separate layouts do not align with one
        // another. The first pass finds the widest label over all panels and the second gives
        // every label that minimum width. The longest quantity caption is measured by hand because
        // SetFormLayout sets it later, when the width has already been settled.
        const QList<QFormLayout *> forms = data->findChildren<QFormLayout *>();
        // The quantity's longest caption is set with the layout.
        int width = lbQuantity->fontMetrics().horizontalAdvance(QStringLiteral("Quantity of Packages or Units")) + 4;
        for (QFormLayout *f : forms)
            for (int r = 0; r < f->rowCount(); ++r)
                if (QLayoutItem *l = f->itemAt(r, QFormLayout::LabelRole); l && l->widget())
                    width = std::max(width, l->widget()->sizeHint().width());
        for (QFormLayout *f : forms)
            for (int r = 0; r < f->rowCount(); ++r)
                if (QLayoutItem *l = f->itemAt(r, QFormLayout::LabelRole); l && l->widget())
                    l->widget()->setMinimumWidth(width);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(data);
    layout->addSpacing(40);

    // The handlers are connected after the widgets have been built and given their limits, so none
    // of them runs during construction.
    connect(cbKind, &QComboBox::currentIndexChanged, this, [this] {
        if (!Loading)
            KindChange();
    });
    // Unlike the kind, package and product handlers, this one is connected without a Loading test.
    // While loading, ItemChange still has to set the kind, unit, tracking rules and packages of
    // the item; inside, it skips only the steps that write to the row or its actives.
    connect(cbItem, &QComboBox::currentIndexChanged, this, [this] { ItemChange(); });
    // An adjustment or transfer is entered in units, so picking a package there must not change
    // the price or the multiple.
    connect(cbPackage, &QComboBox::currentIndexChanged, this, [this] {
        if (!Loading && !IsAdjustment && !IsTransfer)
            PackageChange();
    });
    edPrice->SetOnChange([this] { CostChange(); });
    edQuantity->SetOnChange([this] { CostChange(); });
    connect(btnNewItem, &QPushButton::clicked, this, [this] { NewItem(); });
    connect(btnNewPackage, &QPushButton::clicked, this, [this] { NewPackage(); });
    connect(btnNewLocation, &QPushButton::clicked, this, [this] { NewLocation(); });
    // The numbers are the contact groups passed to the Contacts screen and, for suppliers and
    // manufacturers, also to the refill of the combo. FillCombos and WriteRow use the same 1 and 3
    // for these two lists.
    connect(btnNewSupplier, &QPushButton::clicked, this, [this] { NewContact(cbSupplier, 1); });
    connect(btnNewManufacturer, &QPushButton::clicked, this, [this] { NewContact(cbManufacturer, 3); });
    connect(btnNewRecordedBy, &QPushButton::clicked, this, [this] { NewContact(cbRecordedBy, 4); });
    connect(btnActives, &QPushButton::clicked, this, [this] {
        // The actives filter of the product list may have changed.
        if (Row && inv_ActivesForm::ShowInventoryActives(Row) && ChemicalDatabase)
            FillProductCombo(QString());
    });
    connect(cbProduct, &QComboBox::currentIndexChanged, this, [this] {
        if (!Loading)
            ProductChange();
    });
    connect(btnChemicalDatabase, &QPushButton::clicked, this, [this] { ChemicalDatabaseClick(); });
    connect(rbWriteOn, &QRadioButton::toggled, this, [this](bool On) {
        // Write On lifts the limit; Write Off puts the stock on hand back.
        if (On)
            edQuantity->SetMax(NoLimit);
        else
            ItemChange();
    });
}

TInventoryMaintenanceForm::~TInventoryMaintenanceForm()
{
    // The item objects behind these two combos are released here and not by Qt. The combos are
    // child widgets that the base class destroys after this body, so they still exist at this
    // point.
    Global::ClearList(cbItem, false, true);
    Global::ClearList(cbPackage, false, true);
}

// The pointer belongs to the combo's entry and ends with the next refill or clearing of cbItem.
// Code that refills the list, such as NewItem, therefore keeps the ConID and looks the item up
// again afterwards. Null means that no item is selected.
const TConInfo *TInventoryMaintenanceForm::Item() const
{
    const int index = cbItem->currentIndex();
    return index < 0 ? nullptr : static_cast<const TConInfo *>(Global::ItemObject(cbItem, index));
}

void TInventoryMaintenanceForm::FillCombos()
{
    TLoadingGuard guard(Loading);
    cbKind->clear();
    QList<std::pair<QString, int>> kinds;
    // The kind numbers are the values stored as consumable types; 64 is crop seed, which has a
    // table of its own. Seed is left out of the viticulture edition, and 16 and 32 appear only
    // where livestock is in use.
    for (const int k : {2, 64, 1, 9, 32, 16, 4}) {
        if (k == 64 && Version::Flags().VitiSpecific)
            continue;
        if ((k == 16 || k == 32) && !Version::Flags().UseLivestock)
            continue;
        kinds.append({dBLists::GetConsumableTypeName(k), k});
    }
    // Pairs compare by their first member, so the list is sorted by the displayed name; the number
    // only decides between equal names.
    std::sort(kinds.begin(), kinds.end());
    for (const auto &[name, k] : kinds)
        cbKind->addItem(name, k);
    // findData gives -1 when the current kind was left out above, and the combo then shows no
    // selection. Confirm refuses to go on in that state.
    cbKind->setCurrentIndex(cbKind->findData(Kind));
    SetItemLabelCaption();
    FillItemCombo();
    // Editing an old record needs entries that have since gone out of use, so the lists are filled
    // without the restriction to current ones. FillItemCombo drops its in-use condition for the
    // same reason.
    const bool all = IsEdit;
    ContactsFill::FillContactsCombo(cbSupplier, {1}, !all);
    ContactsFill::FillContactsCombo(cbManufacturer, {3}, !all);
    dBLists::FillLabour(cbRecordedBy, all ? 0 : 1);
    for (QComboBox *c : {cbSupplier, cbManufacturer, cbRecordedBy})
        c->setCurrentIndex(-1);
    FillLocations();
}

// The destinations are listed by client and by Kind, so the list has to be filled again after
// every change of kind. It is left without a selection, and callers choose an entry themselves.
void TInventoryMaintenanceForm::FillLocations()
{
    dBLists::FillHarvestDestinations(cbLocation, AppContext::CurrentClientID, Kind);
    cbLocation->setCurrentIndex(-1);
}

// Loads the items of the current Kind, each with a TConInfo behind it that ItemChange reads
// instead of querying again. The old objects go first, so any pointer from Item() is invalid after
// this call. It ends with nothing selected, which means that a following SelectItem really changes
// the index and so runs ItemChange.
void TInventoryMaintenanceForm::FillItemCombo()
{
    Global::ClearList(cbItem, false, true);
    QString sql;
    if (Kind == InvStock::ikSeed) {
        // The variety columns are renamed to the consumable ones and the missing ones are filled
        // with constants, so one loop reads both queries. Type is the constant 64, from which
        // ItemChange takes the kind again. A ConID in the list is therefore a VarietyID when the
        // kind is seed.
        sql = QStringLiteral("SELECT CropNames.CropName & \" : \" & CropVarieties.Variety AS Consumable, "
                             "CropVarieties.VarietyID AS ConId, CropVarieties.SeedCostUnit AS PurchUnits, "
                             "CropVarieties.SeedCost AS Cost, 64 AS Type, 0 AS SundUnitID, 0 AS DefaultPackID, "
                             "'' AS ChemType, 0 AS ChemWithHold FROM CropVarieties INNER JOIN CropNames ON "
                             "CropVarieties.CropID = CropNames.CropID ");
        if (!IsEdit)
            sql += QStringLiteral("WHERE (CropVarieties.IsCurrent <> 0) ");
        sql += QStringLiteral("ORDER BY CropNames.CropName, CropVarieties.Variety");
    } else {
        sql = QStringLiteral("SELECT Consumables.Consumable, Consumables.ConId, Consumables.PurchUnits, "
                             "Consumables.Cost, Consumables.Type, Consumables.SundUnitID, Consumables.DefaultPackID, "
                             "Consumables.ChemType, Consumables.ChemWithHold FROM Consumables WHERE (Consumables.Type "
                             "= %1) ")
                  .arg(Kind);
        if (!IsEdit)
            sql += QStringLiteral(" AND (Consumables.CurrentlyInUse <> 0) ");
        sql += QStringLiteral("ORDER BY Consumables.Consumable");
    }
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(sql, {});
    for (q->First(); !q->Eof(); q->Next()) {
        auto *info = new TConInfo;
        info->ConID = q->FieldByName(QStringLiteral("ConId"))->AsInteger();
        info->Consumable = q->FieldByName(QStringLiteral("Consumable"))->AsString();
        info->PurchUnits = q->FieldByName(QStringLiteral("PurchUnits"))->AsInteger();
        info->Cost = q->FieldByName(QStringLiteral("Cost"))->AsFloat();
        info->Type = q->FieldByName(QStringLiteral("Type"))->AsInteger();
        info->SundUnitID = q->FieldByName(QStringLiteral("SundUnitID"))->AsInteger();
        info->DefaultPackID = q->FieldByName(QStringLiteral("DefaultPackID"))->AsInteger();
        info->ChemType = q->FieldByName(QStringLiteral("ChemType"))->AsString();
        info->ChemWithHold = q->FieldByName(QStringLiteral("ChemWithHold"))->AsFloat();
        // The object is set before the text so the change handler finds it.
        TLoadingGuard guard(Loading);
        cbItem->addItem(info->Consumable);
        Global::SetItemObject(cbItem, cbItem->count() - 1, info);
    }
    TLoadingGuard guard(Loading);
    cbItem->setCurrentIndex(-1);
}

// Searches by ID and gives -1 when there is none. Setting that as the combo's index simply clears
// the selection, which is how SelectItem treats an unknown item.
int TInventoryMaintenanceForm::FindItemID(int ID) const
{
    for (int i = 0; i < cbItem->count(); ++i)
        if (static_cast<const TConInfo *>(Global::ItemObject(cbItem, i))->ConID == ID)
            return i;
    return -1;
}

int TInventoryMaintenanceForm::FindPackageID(int ID) const
{
    for (int i = 0; i < cbPackage->count(); ++i)
        if (static_cast<const TUnitPackageItem *>(Global::ItemObject(cbPackage, i))->PackID == ID)
            return i;
    return -1;
}

void TInventoryMaintenanceForm::SelectItem(int ID)
{
    cbItem->setCurrentIndex(FindItemID(ID));
}

// An unknown package falls back to the first entry, and to no selection if the list is empty.
// SelectItem has to come first, since ItemChange fills the list with the packages of the item's
// unit.
void TInventoryMaintenanceForm::SelectPackage(int ID)
{
    const int index = FindPackageID(ID);
    cbPackage->setCurrentIndex(index < 0 ? (cbPackage->count() > 0 ? 0 : -1) : index);
}

// Zero and negative IDs stand for an empty field and clear the selection without a search.
void TInventoryMaintenanceForm::SelectComboID(QComboBox *Combo, int ID)
{
    Combo->setCurrentIndex(ID > 0 ? Global::FindID(Combo, ID) : -1);
}

// Empties everything that depends on the item: the inputs, the stored actives and the item's
// fields in the row. The row keeps its InventoryID, so a purchase carries on under the same number
// with another item. Loading is set throughout, so clearing the inputs does not write zeros
// through CostChange.
void TInventoryMaintenanceForm::ResetForm()
{
    TLoadingGuard guard(Loading);
    UnitPrice = 0;
    Multiples = 1;
    cbItem->setCurrentIndex(-1);
    Global::ClearList(cbPackage, false, true);
    edQuantity->SetValue(0);
    edPrice->SetValue(0);
    lbTotal->clear();
    edBatchNo->clear();
    edCertificationNo->clear();
    edSeedGeneration->clear();
    // A purchase's actives belong to its item.
    if (IsPurchase && Row && Row->FieldByName(QStringLiteral("InventoryID"))->AsInteger() > 0)
        inv_Actives::DeleteInvActiveRecsForInvID(Row->FieldByName(QStringLiteral("InventoryID"))->AsInteger());
    // Fields can be assigned only while the dataset is in edit or insert state. Handlers also run
    // before a row is attached or opened for editing, hence this test here and in the other
    // handlers.
    if (Row && (Row->State() == dsEdit || Row->State() == dsInsert)) {
        for (const char *f : {"ConID", "VarietyID", "PackID"})
            Row->FieldByName(QLatin1String(f))->Clear();
        for (const char *f : {"BatchNo", "CertificationNo"})
            Row->FieldByName(QLatin1String(f))->SetAsString(QString());
        Row->FieldByName(QStringLiteral("SeedGeneration"))->Clear();
    }
}

void TInventoryMaintenanceForm::SetItemLabelCaption()
{
    lbItem->setText(Kind == InvStock::ikChemical ? QStringLiteral("On Farm Chemical Name") : QStringLiteral("Item"));
}

// ResetForm comes first, while the old item's data is still there to be removed. Kind is then read
// from the combo before the lists are filled, because the item query and the locations both depend
// on it. Repainting is off in between, so the half-filled form is not shown.
void TInventoryMaintenanceForm::KindChange()
{
    setUpdatesEnabled(false);
    ResetForm();
    // OK stays disabled until an item is chosen; SetFormLayout enables it again from that same
    // condition.
    btOK()->setEnabled(false);
    Kind = cbKind->currentIndex() < 0 ? 2 : cbKind->currentData().toInt();
    SetItemLabelCaption();
    {
        TLoadingGuard guard(Loading);
        FillItemCombo();
        FillLocations();
    }
    SetFormLayout();
    setUpdatesEnabled(true);
}

// Applies the chosen item to the form in a fixed order: row fields, kind and tracking rules, unit
// and packages, price, products and actives, stock on hand, layout. Kind and UnitPrice have to be
// set before the packages, since the choice of package depends on the kind and PackageChange
// multiplies the unit price. With no item, only the layout is refreshed.
void TInventoryMaintenanceForm::ItemChange()
{
    const TConInfo *item = Item();
    if (!item) {
        SetFormLayout();
        return;
    }
    // Skipped while loading, and also while Row is not yet attached. The entry functions use this:
    // they select the item before setting Row, so the stored record is not touched by its own
    // loading.
    if (!Loading && Row && (Row->State() == dsEdit || Row->State() == dsInsert)) {
        Row->FieldByName(Kind == InvStock::ikSeed ? QStringLiteral("VarietyID") : QStringLiteral("ConID"))
            ->SetAsInteger(item->ConID);
        // Batch number and product code belong to the previous item and must not stay with the new
        // one.
        Row->FieldByName(QStringLiteral("BatchNo"))->SetAsString(QString());
        Row->FieldByName(QStringLiteral("NRACode"))->SetAsString(QString());
        Row->FieldByName(QStringLiteral("ChemWithHold"))->SetAsFloat(item->ChemWithHold);
    }
    Kind = item->Type;
    UnitPrice = item->Cost;
    // Two separate rules. EntryRequired decides whether Confirm checks the tracking rules at all
    // and whether the stock figure is shown here; TrackingMandatory adds the batch check and drops
    // "Optional" from the batch label.
    TrackingMandatory = InvStock::IsBatchNoTrackingMandatory(Kind, item->ChemType);
    EntryRequired = InvStock::IsBatchNoEntryRequired(Kind, item->ChemType);
    UnitName = dbUtil::GetSQLString(QStringLiteral("SELECT Unit FROM Units WHERE UnitID = %1").arg(item->PurchUnits),
                                    QString(), QString());
    lbUnitPrice->setText(QStringLiteral("Price Per %1").arg(UnitName));
    if (Kind == InvStock::ikSeed)
        lbPackPrice->setText(QStringLiteral("Price Per %1").arg(UnitName));
    {
        // Filling the list moves its index several times. The guard holds those signals back, so
        // PackageChange runs once below, on the final choice.
        TLoadingGuard guard(Loading);
        dBLists::FillPackages(cbPackage, item->PurchUnits, 0);
        if (cbPackage->count() > 0) {
            // Chemicals and treatments start with their own default package. If that one is not in
            // the list, the index is -1 and PackageChange counts one unit per package. The other
            // kinds take the first package.
            if (Kind == InvStock::ikChemical || Kind == InvStock::ikTreatment)
                cbPackage->setCurrentIndex(FindPackageID(item->DefaultPackID));
            else
                cbPackage->setCurrentIndex(0);
        }
    }
    if (cbPackage->count() > 0 && !IsAdjustment && !IsTransfer)
        PackageChange();
    if (ChemicalDatabase) {
        update();
        FillProductCombo(QString());
        // The row must be a purchase that already has its number, because the actives are stored
        // under the InventoryID even before the row itself is posted.
        if (!Loading && IsPurchase && Kind == InvStock::ikChemical && Row &&
            Row->FieldByName(QStringLiteral("InventoryID"))->AsInteger() > 0 &&
            Row->FieldByName(QStringLiteral("Purchase"))->AsBoolean())
            InsertDefaultActives();
    }
    // The stock figure is for the item as a whole, with no batch given, so it is shown only where
    // no batch entry is required.
    if ((IsAdjustment || IsTransfer) && !EntryRequired) {
        const double stock = InvStock::CalculateStockOnHand(0, AppContext::CurrentClientID, item->ConID, 0,
                                                           dbUtil::GetCurrentDateTime(), QString(), Kind);
        // Rounded to two decimals for both the label and the limit, so the two agree: 12.346 on
        // hand shows as 12.35, and 12.35 is then the most that can be written off or transferred.
        // Write On is not bound by the stock.
        const double rounded = std::round(stock * 100) / 100;
        lbTotal->setText(QStringLiteral("(Stock On Hand : %1)").arg(rounded, 0, 'f', 2));
        if (rounded > 0) {
            const bool writeOn = IsAdjustment && rbWriteOn->isChecked();
            edQuantity->SetMax(writeOn ? NoLimit : std::min(rounded, NoLimit));
            rbWriteOff->setEnabled(true);
        }
    }
    SetFormLayout();
}

// The combo keeps an index into Products and not a pointer, since appending to the list may move
// its elements. The returned pointer lasts until FillProductCombo next clears the list. An index
// out of range gives null, the same as no selection.
const TProductInfo *TInventoryMaintenanceForm::Product() const
{
    const int index = cbProduct->currentIndex();
    if (index < 0)
        return nullptr;
    const int slot = cbProduct->itemData(index).toInt();
    return slot >= 0 && slot < int(Products.size()) ? &Products[size_t(slot)] : nullptr;
}

// Compares the code exactly, letter case included, and returns the first match. The product query
// groups by constituent too, so a product containing two of the item's actives is listed twice
// under one code, and the first entry stands for it.
int TInventoryMaintenanceForm::FindProductID(const QString &Code) const
{
    try {
        for (int i = 0; i < cbProduct->count(); ++i) {
            const int slot = cbProduct->itemData(i).toInt();
            if (slot >= 0 && slot < int(Products.size()) && Products[size_t(slot)].NRACode == Code)
                return i;
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("InvMaintForm.FindProductID()"));
    }
    return -1;
}

// Rebuilds the product list for the current item in three steps: collect the item's actives from
// the main database, ask the chemical database for registered products containing at least one of
// them, and list those without selecting any. A code narrows the result to that product. Without
// an item or without the module the list stays empty.
void TInventoryMaintenanceForm::FillProductCombo(const QString &Code)
{
    TLoadingGuard guard(Loading);
    cbProduct->clear();
    Products.clear();
    const TConInfo *item = Item();
    if (!ChemicalDatabase || !item)
        return;
    // The item's actives: those recorded on its purchases, else the consumable's defaults.
    const dbUtil::TBoundValues key{{QStringLiteral("ItemID"), item->ConID}};
    std::unique_ptr<TovQuery> actives = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT Actives.Active FROM (InvActiveIngredients INNER JOIN Actives ON "
                       "InvActiveIngredients.ActiveID = Actives.ActiveID) INNER JOIN Inventory ON "
                       "InvActiveIngredients.InventoryID = Inventory.InventoryID WHERE Inventory.ConID = :ItemID"),
        key);
    if (actives->IsEmpty())
        actives = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT Actives.Active FROM Actives INNER JOIN ConsumablesActiveIngredients ON "
                           "Actives.ActiveID = ConsumablesActiveIngredients.ActiveID WHERE "
                           "ConsumablesActiveIngredients.ConID = :ItemID"),
            key);
    // Each name gets a numbered parameter, counted before it is added. Two actives give the list
    // ":Active0, :Active1" with the names bound to those marks, so a quote in a name cannot break
    // the SQL.
    dbUtil::TBoundValues names;
    QStringList marks;
    for (actives->First(); !actives->Eof(); actives->Next()) {
        const QString mark = QStringLiteral("Active%1").arg(names.size());
        names.append({mark, actives->Fields()[0]->AsString()});
        marks << QLatin1Char(':') + mark;
    }
    TKestrabaseUse use;
    if (!use.Module)
        return;
    const QString base = QStringLiteral(
        "SELECT Kestrabase_PRODUCT.BRAND, Kestrabase_PRODUCT.PRODUCT, Kestrabase_CONSTIT.CONSTITUEN, "
        "Kestrabase_PRODUCT.NRACODE FROM Kestrabase_CONSTIT INNER JOIN Kestrabase_PRODUCT ON "
        "(Kestrabase_CONSTIT.PRODUCT = Kestrabase_PRODUCT.PRODUCT) AND (Kestrabase_CONSTIT.CompanyCode = "
        "Kestrabase_PRODUCT.CompanyCode) WHERE (Kestrabase_PRODUCT.REGISTERED <> 0) GROUP BY "
        "Kestrabase_PRODUCT.BRAND, Kestrabase_PRODUCT.PRODUCT, Kestrabase_CONSTIT.CONSTITUEN, "
        "Kestrabase_PRODUCT.NRACODE");
    QString sql = base;
    dbUtil::TBoundValues values;
    // With no actives known there is nothing to filter by, and an empty IN list would not be valid
    // SQL. The condition is then left out and every registered product qualifies.
    if (!marks.isEmpty()) {
        dbUtil::InsertSQLWhere(sql, QStringLiteral("Kestrabase_CONSTIT.CONSTITUEN IN (%1) ").arg(marks.join(QStringLiteral(", "))));
        values = names;
    }
    if (!Code.isEmpty()) {
        dbUtil::InsertSQLWhere(sql, QStringLiteral("Kestrabase_PRODUCT.NRACODE = :Code "));
        values.append({QStringLiteral("Code"), Code});
    }
    std::unique_ptr<TovQuery> rows = dbUtil::OpenBoundQuery(sql, values, TKestrabaseDataModule::AliasName());
    // A code that matches nothing: every registered product.
    if (rows->IsEmpty() && !Code.isEmpty())
        rows = dbUtil::OpenBoundQuery(base, {}, TKestrabaseDataModule::AliasName());
    for (rows->First(); !rows->Eof(); rows->Next()) {
        Products.push_back({rows->FieldByName(QStringLiteral("BRAND"))->AsString(),
                            rows->FieldByName(QStringLiteral("PRODUCT"))->AsString(),
                            rows->FieldByName(QStringLiteral("NRACODE"))->AsString()});
        const TProductInfo &p = Products.back();
        cbProduct->addItem(QStringLiteral("%1 (%2)").arg(p.Product, p.Brand), int(Products.size()) - 1);
    }
    cbProduct->setCurrentIndex(-1);
}

// Shows the product stored with a record. Loading is set while the entry is selected, so
// ProductChange does not run, and the record's manufacturer, code and actives stay as they were
// saved. An empty code leaves the list unselected.
void TInventoryMaintenanceForm::ShowProduct(const QString &Code)
{
    if (!ChemicalDatabase || !Item())
        return;
    FillProductCombo(Code);
    TLoadingGuard guard(Loading);
    cbProduct->setCurrentIndex(Code.isEmpty() ? -1 : FindProductID(Code));
}

// Runs when the user picks a product: the product's brand becomes the manufacturer, and a purchase
// also takes its registration code and its actives.
void TInventoryMaintenanceForm::ProductChange()
{
    const TProductInfo *product = Product();
    if (!product)
        return;
    if (!product->Brand.trimmed().isEmpty()) {
        TLoadingGuard guard(Loading);
        // The search ignores letter case. A brand that is not found is added as plain text with no
        // contact behind it; it becomes a real contact only in WriteRow, when the record is saved,
        // so a cancelled form creates none.
        int index = cbManufacturer->findText(product->Brand, Qt::MatchFixedString);
        if (index < 0) {
            cbManufacturer->addItem(product->Brand);
            index = cbManufacturer->count() - 1;
        }
        cbManufacturer->setCurrentIndex(index);
    }
    // The guard above has ended by now. It must not reach this far, because InsertDefaultActives
    // returns at once while Loading is set.
    if (IsPurchase && Kind == InvStock::ikChemical && Row &&
        Row->FieldByName(QStringLiteral("InventoryID"))->AsInteger() > 0 &&
        Row->FieldByName(QStringLiteral("Purchase"))->AsBoolean()) {
        if (Row->State() == dsEdit || Row->State() == dsInsert)
            Row->FieldByName(QStringLiteral("NRACode"))->SetAsString(product->NRACode);
        InsertDefaultActives();
    }
}

// Replaces the actives stored for this purchase with fresh defaults: those of the selected
// product, or the consumable's own if no product is selected. It can be repeated at will, as it
// always deletes first.
void TInventoryMaintenanceForm::InsertDefaultActives()
{
    const TConInfo *item = Item();
    if (!ChemicalDatabase || Loading || !item || Kind != InvStock::ikChemical || !Row)
        return;
    const int inventoryID = Row->FieldByName(QStringLiteral("InventoryID"))->AsInteger();
    if (inventoryID <= 0 || !Row->FieldByName(QStringLiteral("Purchase"))->AsBoolean())
        return;
    // Required before the insert from a product, which does nothing when it finds rows for this
    // InventoryID.
    inv_Actives::DeleteInvActiveRecsForInvID(inventoryID);
    if (const TProductInfo *product = Product())
        InvMaintForm::InsertDefaultActivesForConsumableFromKestrabaseProduct(inventoryID, product->NRACode);
    else
        inv_Actives::InsertDefaultActivesForConsumable(inventoryID, item->ConID);
}

// Opens the chemical database on the current product and takes over what the user picked there.
// Selecting the entry in cbProduct changes its index and so runs ProductChange, which does the
// rest. A product that is not in the item's list is ignored.
void TInventoryMaintenanceForm::ChemicalDatabaseClick()
{
    try {
        const CompanySettings::TKestrabaseFilter &filter = CompanySettings::KestrabaseFilter();
        const TProductInfo *product = Product();
        const int result = ShowKestrabaseDlg(
            KestrabaseGlobal::kdmSelectProduct | KestrabaseGlobal::kdmSelectProperties,
            QStringLiteral("Chemical Database"), FilterSet(filter.CompanyCodes), FilterSet(filter.IndustryTypes),
            FilterSet(filter.ChemTypes), 0, product ? product->Product : QString(), QString(),
            product ? product->NRACode : QString());
        // Called before the result is tested, so it happens after a cancelled dialog as well.
        CompanySettings::UpdateKestrabaseCompanyCode();
        if (result != cdrtItemSelected && result != cdrtPropertiesSelected)
            return;
        const int index = FindProductID(Kestrabase_GetLastSelectedNRACode());
        if (index >= 0)
            cbProduct->setCurrentIndex(index);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("InvMaintForm.btnChemicalDatabaseClick()"));
    }
}

// Takes the chosen package's contents and derives the package price from the unit price. With 20
// units per package and 3.50 per unit the price becomes 70.00; CostChange then divides it again
// and arrives at the same 3.50. No package, or one with contents of zero or less, counts as a
// single unit.
void TInventoryMaintenanceForm::PackageChange()
{
    const int index = cbPackage->currentIndex();
    Multiples = index < 0 ? 1 : static_cast<const TUnitPackageItem *>(Global::ItemObject(cbPackage, index))->Multiples;
    if (Multiples <= 0)
        Multiples = 1;
    // The unit price stays; the package price follows.
    edPrice->SetValue(Multiples * UnitPrice);
    CostChange();
}

// The one place where typed price and quantity become stored values. The row holds both per unit:
// 5 packages of 20 at 70.00 each give a Quantity of 100 and a Cost of 3.50. Nothing happens while
// loading, as price, quantity and Multiples may not belong together yet.
void TInventoryMaintenanceForm::CostChange()
{
    if (Loading || !Item())
        return;
    const double total = edQuantity->Value() * Multiples;
    UnitPrice = Multiples == 0 ? 0 : edPrice->Value() / Multiples;
    lbUnitPriceValue->setText(SysUtils::Format(QStringLiteral("%m "), {UnitPrice}));
    if (Row && (Row->State() == dsEdit || Row->State() == dsInsert)) {
        Row->FieldByName(QStringLiteral("Cost"))->SetAsFloat(UnitPrice);
        Row->FieldByName(QStringLiteral("Quantity"))->SetAsFloat(total);
    }
    if (IsPurchase)
        lbTotal->setText(QStringLiteral("(Total %1 : %2)").arg(UnitName, SysUtils::FormatFloat(QStringLiteral("#########0.###"), total)));
}

// Derives the titles, captions, visibility and enabled state from the mode flags, Kind,
// EntryRequired, TrackingMandatory and the selected item. It changes no data, so it may be called
// at any time, and it has to be called after any of these has changed.
void TInventoryMaintenanceForm::SetFormLayout()
{
    const bool hasItem = Item() != nullptr;
    QString title = IsPurchase ? QStringLiteral("Inventory Stock Addition Record")
                    : IsTransfer ? QStringLiteral("Inventory Transfer Record")
                                 : QStringLiteral("Inventory Write-On / Write-Off Record");
    lbTitle->setText(title);
    // Every title begins with "Inventory", so each caption takes "an".
    const QString caption = IsEdit ? QStringLiteral("Edit an %1") : QStringLiteral("Add an %1");
    setWindowTitle(caption.arg(title) + QStringLiteral("..."));

    // Kind is fixed once a record exists, and an adjustment or transfer takes it from its source
    // record.
    cbKind->setEnabled(IsPurchase && !IsEdit);
    cbItem->setEnabled(IsPurchase || (IsAdjustment && !EntryRequired));
    paBatch->setVisible(IsPurchase || IsTransfer || TrackingMandatory);
    // Only a purchase defines a batch number. Adjustments and transfers show the one copied from
    // their source, and Confirm reads it from the row for them.
    edBatchNo->setEnabled(IsPurchase);
    lbBatch->setText(TrackingMandatory || (IsPurchase && Kind == InvStock::ikSeed)
                         ? QStringLiteral("Batch Number")
                         : QStringLiteral("Batch Number (Optional)"));
    paSupplier->setVisible(IsPurchase);
    paFromLocation->setVisible(IsTransfer);
    paPrice->setVisible(IsPurchase);
    paAdjustType->setVisible(IsAdjustment);
    paPackage->setVisible(IsPurchase || (IsAdjustment && IsEdit));
    paExpiry->setVisible(IsPurchase);
    paSeed->setVisible(IsPurchase && Kind == InvStock::ikSeed);
    lbQuantity->setText(IsPurchase ? (Kind == InvStock::ikSeed ? QStringLiteral("Quantity")
                                                               : QStringLiteral("Quantity of Packages or Units"))
                        : IsAdjustment ? QStringLiteral("Quantity to Adjust")
                                       : QStringLiteral("Quantity to Transfer"));
    lbDate->setText(IsPurchase ? QStringLiteral("Purchase Date")
                    : IsAdjustment ? QStringLiteral("Adjustment Date")
                                   : QStringLiteral("Transfer Date"));
    lbLocation->setText(IsTransfer ? (Version::Flags().UseEnterprise ? QStringLiteral("Destination Storage Location")
                                                                     : QStringLiteral("Relocated to"))
                                   : QStringLiteral("Storage Location"));
    // Without an item there is nothing that could be saved, so OK is disabled along with the
    // fields that describe the item. Confirm relies on an item too and checks for it again.
    for (QWidget *w : std::initializer_list<QWidget *>{cbSupplier, cbManufacturer, cbRecordedBy, cbLocation,
                                                       static_cast<QWidget *>(btOK()), btnActives})
        w->setEnabled(hasItem);
    btnActives->setVisible(IsPurchase && (Kind == InvStock::ikChemical || Kind == InvStock::ikTreatment));
    const bool products = ChemicalDatabase && IsPurchase && (Kind == InvStock::ikChemical || Kind == InvStock::ikTreatment);
    for (QWidget *w : std::initializer_list<QWidget *>{lbProduct, cbProduct, btnChemicalDatabase}) {
        w->setVisible(ChemicalDatabase);
        w->setEnabled(products);
    }
    // Users without administrator rights get no buttons for adding master data; the package button
    // is the exception, as it stays visible and is disabled. A new item also needs the lowest bit
    // of Mode.
    const bool admin = AppContext::UserIsAdmin();
    btnNewItem->setVisible(admin && IsPurchase && (Mode & 1));
    btnNewPackage->setEnabled(admin && hasItem && Kind != InvStock::ikSeed);
    for (QPushButton *b : {btnNewSupplier, btnNewRecordedBy, btnNewLocation}) {
        b->setVisible(admin);
        b->setEnabled(hasItem);
    }
    btnNewManufacturer->setVisible(admin && IsPurchase);
    btnNewManufacturer->setEnabled(hasItem);
    adjustSize();
}

// Opens the setup screen for the kind, then refills the items and tries to return to the one
// selected before. The refill leaves no selection, so SelectItem runs ItemChange, and a price or
// unit changed in the setup screen reaches the form. If the item is no longer listed, the form is
// reset.
void TInventoryMaintenanceForm::NewItem()
{
    try {
        // The ID is copied now, because FillItemCombo releases the object that Item() points to.
        const int kept = Item() ? Item()->ConID : 0;
        Kind = cbKind->currentIndex() < 0 ? 2 : cbKind->currentData().toInt();
        // The lists' pages by kind; crop seed is the crop setup's.
        const int page = Kind == InvStock::ikFertiliser || Kind == InvStock::ikLiquidFertiliser ? 2
                         : Kind == InvStock::ikSundry                                         ? 4
                         : Kind == InvStock::ikTreatment                                      ? 5
                         : Kind == InvStock::ikFeed                                           ? 6
                                                                                              : 0;
        constexpr int FromInventory = 4;
        if (Kind == InvStock::ikSeed)
            ScafoldCommands::OpenScreenFor(QStringLiteral("Crop Setup"), ScafoldCommands::Screen<"ShowCropSetup">(),
                                           {FromInventory}, QStringLiteral("InvMaintForm.btnNewItemClick()"));
        else
            ScafoldCommands::OpenScreenFor(QStringLiteral("Consumables"),
                                           ScafoldCommands::Screen<"ShowConsumablesList">(), {page, kept, FromInventory},
                                           QStringLiteral("InvMaintForm.btnNewItemClick()"));
        {
            TLoadingGuard guard(Loading);
            FillItemCombo();
        }
        if (kept > 0 && FindItemID(kept) >= 0)
            SelectItem(kept);
        else
            ResetForm();
        SetFormLayout();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("InvMaintForm.btnNewItemClick()"));
    }
}

// Adds a package and selects it by its name. Unlike PackageChange, it keeps the package price and
// recalculates the unit price: at 70.00 per package, a new package of 10 units gives 7.00 per
// unit.
void TInventoryMaintenanceForm::NewPackage()
{
    try {
        const TConInfo *item = Item();
        QString name;
        int unitID = -1;
        // A package of the item's own purchase unit: the unit cannot be changed.
        if (!item || !inv_AddNewPackage::ShowNewPackage(item->PurchUnits, unitID, name, true, true))
            return;
        {
            TLoadingGuard guard(Loading);
            dBLists::FillPackages(cbPackage, item->PurchUnits, 0);
            cbPackage->setCurrentIndex(cbPackage->findText(name));
        }
        const int index = cbPackage->currentIndex();
        Multiples = index < 0 ? 1 : static_cast<const TUnitPackageItem *>(Global::ItemObject(cbPackage, index))->Multiples;
        // A quantity of zero is raised to one package first, so the total worked out by CostChange
        // already counts it.
        if (edQuantity->Value() == 0)
            edQuantity->SetValue(1);
        // The package price stays; the unit price follows.
        CostChange();
        edQuantity->setFocus();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("InvMaintForm.btnNewPackageClick()"));
    }
}

// Adds an inventory location for the current client. The name is trimmed before the duplicate test
// and the insert, so both work with the same text. A name already in use ends the attempt with a
// note, and nothing is written.
void TInventoryMaintenanceForm::NewLocation()
{
    try {
        QString name;
        // The dialog says what it asks for: its heading and the prompt beside the name.
        if (!Inputs::AskForNewText(QStringLiteral("Please enter the name of the new Inventory Location"), name, 20,
                                   QString(), QStringLiteral("New %1").arg(QStringLiteral("Inventory Location")), false,
                                   false, QStringLiteral("Name")) ||
            name.trimmed().isEmpty())
            return;
        name = name.trimmed();
        // Found again whatever the case of its letters; the name reaches SQL only as a value.
        if (dbUtil::NameTaken(QStringLiteral("HarDsLst"), QStringLiteral("Destination"), name,
                              {QStringLiteral("ClientID")}, {AppContext::CurrentClientID})) {
            VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"),
                                       QStringLiteral("%1 \"%2\" already exists").arg(QStringLiteral("Delivery Destination"), name) +
                                           QStringLiteral("\n\nPlease try again."),
                                       VekMessage::mkNote, VekMessage::taCenter);
            return;
        }
        const int id = Formulae::GetNextPrimaryID();
        // -1 is the stored form of true here, so the new destination is marked as an inventory
        // store. It counts as on the farm only when it is created for crop seed.
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO HarDsLst (ClientID, HarvDestID, InventoryStore, OnFarm, "
                                            "Destination) VALUES (:ClientID, :ID, -1, :OnFarm, :Name)"),
                             {{QStringLiteral("ClientID"), AppContext::CurrentClientID},
                              {QStringLiteral("ID"), id},
                              {QStringLiteral("OnFarm"), Kind == InvStock::ikSeed ? -1 : 0},
                              {QStringLiteral("Name"), name}});
        // In a transfer, Row is the sending half and keeps the location the goods leave. The new
        // location is then only selected in the combo, from which PostTransfer takes it for the
        // receiving half.
        if (!IsTransfer && Row && (Row->State() == dsEdit || Row->State() == dsInsert))
            Row->FieldByName(QStringLiteral("LocID"))->SetAsInteger(id);
        {
            TLoadingGuard guard(Loading);
            FillLocations();
            SelectComboID(cbLocation, id);
        }
        edComment->setFocus();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("InvMaintForm.btnNewLocationClick()"));
    }
}

// Opens the contacts and refills the one combo that asked for it. The selected ID is kept and
// looked up again, because the refill replaces the entries; with no earlier selection the combo
// stays empty.
void TInventoryMaintenanceForm::NewContact(QComboBox *Combo, int Filter)
{
    try {
        const int kept = ComboID(Combo);
        ScafoldCommands::OpenScreenFor(QStringLiteral("Contacts"), ScafoldCommands::Screen<"ShowContacts">(),
                                       {Filter, false}, QStringLiteral("InvMaintForm.btnNewContactClick()"));
        TLoadingGuard guard(Loading);
        if (Combo == cbRecordedBy)
            dBLists::FillLabour(cbRecordedBy, IsEdit ? 0 : 1);
        else
            ContactsFill::FillContactsCombo(Combo, {Filter}, !IsEdit);
        SelectComboID(Combo, kept);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("InvMaintForm.btnNewContactClick()"));
    }
}

// Both buttons end up here. Any result other than 1, the value of QDialog::Accepted, closes the
// form without checks. With OK, the form closes only if Confirm returns true; a refused input or
// an exception, which is shown, leaves it open with the user's entries.
void TInventoryMaintenanceForm::done(int Result)
{
    if (Result != 1) {
        QDialog::done(Result);
        return;
    }
    try {
        if (Confirm())
            QDialog::done(Result);
    } catch (const EDatabaseError &) {
        Errors::ShowErrorTrapDataSet(std::current_exception(), Row, QStringLiteral("InvMaintForm.btOKClick()"));
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("InvMaintForm.btOKClick()"));
    }
}

// Copies the form into Row without posting it. An item has to be selected, and Row has to be in
// edit or insert state. The fields in the purchase block are left alone for adjustments and
// transfers, so those keep what was copied from the source record.
void TInventoryMaintenanceForm::WriteRow(bool WithLocation)
{
    const TConInfo *item = Item();
    Row->FieldByName(QStringLiteral("ClientID"))->SetAsInteger(AppContext::CurrentClientID);
    // The item goes into exactly one of the two key columns, and the other is cleared, so a row
    // never refers to a variety and a consumable together.
    if (Kind == InvStock::ikSeed) {
        Row->FieldByName(QStringLiteral("VarietyID"))->SetAsInteger(item->ConID);
        Row->FieldByName(QStringLiteral("ConID"))->Clear();
    } else {
        Row->FieldByName(QStringLiteral("ConID"))->SetAsInteger(item->ConID);
        Row->FieldByName(QStringLiteral("VarietyID"))->Clear();
    }
    // Stores a combo's ID, or null where nothing with an ID is selected. Clearing matters when a
    // value that was set before has been removed.
    auto id = [this](const char *Field, QComboBox *Combo) {
        const int value = ComboID(Combo);
        if (value > 0)
            Row->FieldByName(QLatin1String(Field))->SetAsInteger(value);
        else
            Row->FieldByName(QLatin1String(Field))->Clear();
    };
    if (IsPurchase) {
        id("SupplierID", cbSupplier);
        // A brand taken from a product has no contact yet.
        if (cbManufacturer->currentIndex() >= 0 && ComboID(cbManufacturer) <= 0) {
            const QString brand = cbManufacturer->currentText();
            const int contact = InvMaintForm::AddManufacturerFromKestrabaseBrand(brand);
            if (contact > 0) {
                TLoadingGuard guard(Loading);
                // The added entry has no ID, so the list is read again with the new contact in it
                // and that contact is selected. If no contact could be made, the entry remains
                // without an ID and ManufacturerID is cleared just below.
                ContactsFill::FillContactsCombo(cbManufacturer, {3}, !IsEdit);
                SelectComboID(cbManufacturer, contact);
            }
        }
        id("ManufacturerID", cbManufacturer);
        Row->FieldByName(QStringLiteral("VendorDeclaration"))->SetAsString(edVendorDeclaration->text());
        Row->FieldByName(QStringLiteral("BatchNo"))->SetAsString(edBatchNo->text());
        for (auto [field, edit] : {std::pair{"ExpieryDate", edExpiry}, std::pair{"ManufactureDate", edManufacture}}) {
            if (edit->date() == edit->minimumDate())
                Row->FieldByName(QLatin1String(field))->Clear();
            else
                Row->FieldByName(QLatin1String(field))->SetAsDateTime(FromDate(edit->date()));
        }
        Row->FieldByName(QStringLiteral("CertificationNo"))->SetAsString(edCertificationNo->text().trimmed());
        bool ok = false;
        // Only a whole number is stored: "3" gives 3, while "F2" or an empty box gives null.
        const int generation = edSeedGeneration->text().trimmed().toInt(&ok);
        if (ok)
            Row->FieldByName(QStringLiteral("SeedGeneration"))->SetAsInteger(generation);
        else
            Row->FieldByName(QStringLiteral("SeedGeneration"))->Clear();
        Row->FieldByName(QStringLiteral("UseThisCost"))->SetAsBoolean(cbDefaultPrice->isChecked());
    }
    id("LabrID", cbRecordedBy);
    // A transfer passes false here, because cbLocation holds its destination, while this row is
    // the sending half and has to keep the source location.
    if (WithLocation)
        id("LocID", cbLocation);
    Row->FieldByName(QStringLiteral("Comment"))->SetAsString(edComment->text());
    Row->FieldByName(QStringLiteral("TheDate"))->SetAsDateTime(FromDate(edDate->date()));
    // The price per unit, not the price per package shown in the box.
    Row->FieldByName(QStringLiteral("Cost"))->SetAsFloat(UnitPrice);
}

// Sets what has to be right on any row just before it is posted: its numbers and its type, P for a
// purchase, T for a transfer, W for an adjustment. Row still has to be in edit or insert state.
void TInventoryMaintenanceForm::BeforePost()
{
    DrawIDs(Row);
    Row->FieldByName(QStringLiteral("Purchase"))->SetAsBoolean(IsPurchase);
    Row->FieldByName(QStringLiteral("TransactionType"))
        ->SetAsString(IsPurchase ? QStringLiteral("P") : IsTransfer ? QStringLiteral("T") : QStringLiteral("W"));
}

// Checks the input in the order of the numbered steps and saves the record. False means that the
// user was told what is missing or declined a question, and the focus is set for the correction.
// Database errors leave as exceptions and are shown by done, which keeps the form open as well.
bool TInventoryMaintenanceForm::Confirm()
{
    const QString caption = windowTitle();
    const auto note = [&](const QString &What, QWidget *Focus) {
        VekMessage::ShowMessageBox(caption, QStringLiteral("Please Note"),
                                   QStringLiteral("Please specify the %1 before proceeding.").arg(What),
                                   VekMessage::mkNote, VekMessage::taCenter);
        Focus->setFocus();
        return false;
    };
    // 1, 2: a kind and an item.
    if (cbKind->currentIndex() < 0)
        return note(QStringLiteral("Inventory Type"), cbKind);
    if (!Item())
        return note(QStringLiteral("Consumable"), cbItem);
    // 3: the package.
    if (cbPackage->currentIndex() >= 0 && (IsPurchase || IsEdit)) {
        const auto *pack = static_cast<const TUnitPackageItem *>(Global::ItemObject(cbPackage, cbPackage->currentIndex()));
        Row->FieldByName(QStringLiteral("PackID"))->SetAsInteger(pack->PackID);
        Row->FieldByName(QStringLiteral("Package"))->SetAsString(cbPackage->currentText());
    }
    // 4: a crop seed purchase without a batch number takes the proposal, if the user agrees.
    if (IsPurchase && Kind == InvStock::ikSeed && edBatchNo->text().trimmed().isEmpty()) {
        const QString proposal =
            InvMaintForm::ProposeSeedBatchNumber(edCertificationNo->text(), edSeedGeneration->text());
        if (!proposal.isEmpty()) {
            const QString text = QStringLiteral(
                "You have specified either a \"Certification Number\" or \"Seed Generation Number\" for this Crop "
                "Seed item.\n\nVEK requires you to specify a Batch Number for this Crop Seed item before "
                "proceeding.\n\nVEK will then use this Batch Number to link back to this Inventory Stock Addition "
                "record when recording Seeding/Planting records, or when selling Crop Seed from a Harvest Delivery "
                "back into the Inventory of Consumables.\n\nWould you like VEK to set the Batch Number "
                "to...\n\n\"%1\"?\n\nSelect the \"Yes\" button to update the Batch Number or the \"No\" button to "
                "return to Inventory Stock Addition screen.")
                                     .arg(proposal);
            // 6 is the answer Yes. With any other answer the form stays open and the batch number
            // stays empty, so the user can type one.
            if (VekMessage::AskYesNoYesDefault(caption, QStringLiteral("Please Note"), text, VekMessage::mkQuestion,
                                               VekMessage::taCenter) != 6) {
                edBatchNo->setFocus();
                return false;
            }
            edBatchNo->setText(proposal);
        }
    }
    // Purchases are entered in packages and stored in units, so 5 packages of 20 become 100.
    // Adjustments and transfers are entered in units already. The sign is dropped here, as the
    // direction is set separately.
    const double quantity = std::fabs(edQuantity->Value()) * (IsAdjustment || IsTransfer ? 1 : Multiples);
    // 5: an adjustment's sign by its type.
    const double signedQuantity = IsAdjustment && rbWriteOff->isChecked() ? -quantity : quantity;
    // 6: the tracking rules of the row.
    const bool isNew = !IsEdit;
    const QString location = ComboID(cbLocation) > 0 ? cbLocation->currentText() : QString();
    if (EntryRequired) {
        int flags = 0;
        if (TrackingMandatory)
            flags |= PadGlobals::itCheckBatch | PadGlobals::itAskBatch;
        // A transfer is left out because its location check follows in step 7, where a refusal
        // puts the focus on the location instead of the batch number. An edited record is not
        // asked for its location again.
        if (isNew && !IsTransfer)
            flags |= PadGlobals::itCheckLocation | PadGlobals::itAskLocation;
        bool go = false;
        const QString batch = IsPurchase ? edBatchNo->text() : Row->FieldByName(QStringLiteral("BatchNo"))->AsString();
        // Two results count here: the input is refused only if the validation fails and go is
        // still false as well. If go comes back true, saving carries on in spite of the failed
        // check.
        if (!PadGlobals::ValidateInvTrackingRules(caption, flags, batch, go, location) && !go) {
            edBatchNo->setFocus();
            return false;
        }
    }
    // 7: a transfer writes its two halves together.
    if (IsTransfer) {
        if (EntryRequired) {
            bool go = false;
            if (!PadGlobals::ValidateInvTrackingRules(caption, PadGlobals::itCheckLocation | PadGlobals::itAskLocation,
                                                      Row->FieldByName(QStringLiteral("BatchNo"))->AsString(), go,
                                                      location) &&
                !go) {
                cbLocation->setFocus();
                return false;
            }
        }
        PostTransfer(quantity);
        return true;
    }
    // 8: the row itself.
    WriteRow(true);
    // Written last, because CostChange has stored an unsigned quantity while the user was typing.
    // A write-off of 30 is saved as -30.
    Row->FieldByName(QStringLiteral("Quantity"))->SetAsFloat(IsAdjustment ? signedQuantity : quantity);
    BeforePost();
    const QString newBatch = Row->FieldByName(QStringLiteral("BatchNo"))->AsString();
    // A changed batch number of an edited purchase: the question first, then the row and the renames together.
    const bool rename = IsEdit && IsPurchase && !OldBatchNo.trimmed().isEmpty() && !newBatch.trimmed().isEmpty() &&
                        OldBatchNo.compare(newBatch, Qt::CaseInsensitive) != 0 &&
                        InvMaintForm::BatchRenameAsked(Kind, Item()->ConID, OldBatchNo, newBatch, caption);
    try {
        dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
            Row->Post();
            if (rename)
                InvMaintForm::RenameBatch(Kind, Item()->ConID, OldBatchNo, newBatch);
        });
    } catch (...) {
        // If the rename fails after Post, the row is already back in browse state while the
        // transaction has failed. Edit puts it into a state that can be written again, since the
        // form stays open and the next OK assigns to the same fields.
        if (Row->State() == dsBrowse)
            Row->Edit();
        throw;
    }
    // Runs after the purchase has been committed, so an error here does not undo it. The price
    // taken over is the cost per unit.
    if (IsPurchase && cbDefaultPrice->isVisibleTo(this) && cbDefaultPrice->isChecked()) {
        // The item's default price follows this purchase.
        const bool seed = Kind == InvStock::ikSeed;
        const QString table = seed ? QStringLiteral("CropVarieties") : QStringLiteral("Consumables");
        const QString key = seed ? QStringLiteral("VarietyID") : QStringLiteral("ConID");
        std::unique_ptr<TovQuery> master = dbUtil::OpenQuery(
            QStringLiteral("SELECT [%1].* FROM [%1] WHERE %2 = %3").arg(table, key).arg(Item()->ConID), dbUtil::ooLive);
        if (!master->Eof()) {
            master->Edit();
            master->FieldByName(seed ? QStringLiteral("SeedCost") : QStringLiteral("Cost"))
                ->SetAsFloat(Row->FieldByName(QStringLiteral("Cost"))->AsFloat());
            // The two master tables name their in-use column differently, CurrentlyInUse for
            // consumables and IsCurrent for varieties. Setting a field only where it exists lets
            // the same lines serve both, and the item counts as current again after the purchase.
            dbUtil::SetFieldIfExists(master.get(), QStringLiteral("TheDate"), static_cast<double>(Today()));
            dbUtil::SetFieldIfExists(master.get(), QStringLiteral("CurrentlyInUse"), -1);
            dbUtil::SetFieldIfExists(master.get(), QStringLiteral("IsCurrent"), -1);
            master->Post();
        }
    }
    return true;
}

// Splits a transfer into two Inventory rows. Moving 25 units gives -25 on Row at the old location
// and +25 on a new row at the destination, so the pair adds up to zero over the item's stock.
void TInventoryMaintenanceForm::PostTransfer(double Quantity)
{
    // The destination is checked first; then the sending half and the receiving half stand or fall together.
    try {
        dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
            // The form's values go into the sending half first, since the receiving half is copied
            // from it and in this way gets the same date, comment and cost.
            WriteRow(false);
            Row->FieldByName(QStringLiteral("Quantity"))->SetAsFloat(-std::fabs(Quantity));
            BeforePost();
            Row->Post();
            // Lets a caller raise an error between the two posts, to see that neither half
            // remains. By default the hook is empty and is skipped.
            if (InvMaintForm::TransferFaultHook())
                InvMaintForm::TransferFaultHook()();
            std::unique_ptr<TovQuery> receiving = LiveInventory(QStringLiteral("(InventoryID = -999)"));
            receiving->Append();
            dbUtil::CopyRecordFields(Row, receiving.get(), QString());
            // These are the fields in which the receiving half gets values of its own after the
            // copy: number, quantity and location, with the client set again. The rest stays as
            // copied from the sending half.
            receiving->FieldByName(QStringLiteral("ClientID"))->SetAsInteger(AppContext::CurrentClientID);
            receiving->FieldByName(QStringLiteral("InventoryID"))->SetAsInteger(Formulae::GetNextPrimaryID());
            receiving->FieldByName(QStringLiteral("Quantity"))->SetAsFloat(std::fabs(Quantity));
            const int destination = ComboID(cbLocation);
            if (destination > 0)
                receiving->FieldByName(QStringLiteral("LocID"))->SetAsInteger(destination);
            else
                receiving->FieldByName(QStringLiteral("LocID"))->Clear();
            receiving->Post();
        });
    } catch (...) {
        // The sending half is the zero copy again, to be deleted on Cancel.
        if (Row->State() == dsBrowse)
            Row->Edit();
        throw;
    }
}

namespace InvMaintForm {

// Returns a reference to one function-local object, so a caller can assign a hook and RenameBatch
// will see it. An empty std::function tests as false, so nothing is called until one is set.
std::function<void()> &BatchRenameFaultHook()
{
    static std::function<void()> hook;
    return hook;
}

namespace {

// Holds the conditions of a rename once, so that the count before the question and the update
// after it cover the same rows. Values binds the old number and the item; RenameBatch adds the new
// number itself.
struct TRenameStatements {
    QString Table, Usage, BatchRows, Inventory;
    dbUtil::TBoundValues Values;
};

TRenameStatements RenameStatements(int Kind, int ItemID, const QString &Old)
{
    // The kind decides which usage table is searched; both fertiliser kinds share one, and so do
    // treatment and feed. An unknown kind throws, so a rename cannot be done in part for a kind
    // that has no table here.
    TRenameStatements r;
    switch (Kind) {
    case InvStock::ikFertiliser:
    case InvStock::ikLiquidFertiliser:
        r.Table = QStringLiteral("FertRecs");
        break;
    case InvStock::ikChemical:
        r.Table = QStringLiteral("ChemRecs");
        break;
    case InvStock::ikSundry:
        r.Table = QStringLiteral("SundRecs");
        break;
    case InvStock::ikSeed:
        r.Table = QStringLiteral("CropRecs");
        break;
    case InvStock::ikTreatment:
    case InvStock::ikFeed:
        r.Table = QStringLiteral("ls_MobRecs");
        break;
    default:
        throw Exception(QStringLiteral("InvMaintForm.UpdateUsageRecordsOnBatchNumberChange() - Unknown Inventory Type "
                                       "for Batch Number Change"));
    }
    const QString key = Kind == InvStock::ikSeed ? QStringLiteral("VarietyID") : QStringLiteral("ConID");
    r.Values = {{QStringLiteral("Old"), Old}, {QStringLiteral("Item"), ItemID}};
    r.Usage = QStringLiteral("(BatchNo = :Old) AND (%1 = :Item)").arg(key);
    // The batch rows carry no item, so they are tied to it through the BatchID of the usage table.
    // Without that, the same batch number used for another item would be renamed as well.
    r.BatchRows =
        QStringLiteral("(BatchNo = :Old) AND BatchID IN (SELECT BatchID FROM %1 WHERE %2 = :Item)").arg(r.Table, key);
    // Purchases are left out. The edited purchase is posted by Confirm itself, and other purchases
    // under the old number keep it.
    r.Inventory = QStringLiteral("(BatchNo = :Old) AND (Purchase = 0) AND (%1 = :Item)").arg(key);
    return r;
}

} // namespace

// Asks only if there is something to rename. Where neither a usage row, a batch row nor an
// adjustment or transfer of the item has the old number, it returns false without a message.
// Nothing is changed here, so it can run ahead of the transaction.
bool BatchRenameAsked(int Kind, int ItemID, const QString &Old, const QString &New, const QString &Caption)
{
    const TRenameStatements r = RenameStatements(Kind, ItemID, Old);
    const auto count = [&](const QString &From, const QString &Where) {
        std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT COUNT(*) FROM ") + From + QStringLiteral(" WHERE ") + Where, r.Values);
        return q->Fields()[0]->AsInteger();
    };
    const bool inUse = (!r.Table.isEmpty() && (count(r.Table, r.Usage) > 0 ||
                                               count(QStringLiteral("ChemRecsBatch"), r.BatchRows) > 0)) ||
                       count(QStringLiteral("Inventory"), r.Inventory) > 0;
    if (!inUse)
        return false;
    const QString text =
        QStringLiteral("The Batch Number for this Inventory Stock Addition Record has changed from...\n\n\"%1\"\n\nto\n\n"
                       "\"%2\"\n\nSelect the \"Yes\" button to update all Usage Records and Inventory "
                       "Adjustment/Transfer records to the new Batch Number.\n\nSelect the \"No\" button to save "
                       "changes to this Inventory Stock Addition Record only.")
            .arg(Old, New);
    return VekMessage::AskYesNoYesDefault(Caption, QStringLiteral("Confirmation"), text, VekMessage::mkQuestion,
                                          VekMessage::taCenter) == 6;
}

void RenameBatch(int Kind, int ItemID, const QString &Old, const QString &New)
{
    const TRenameStatements r = RenameStatements(Kind, ItemID, Old);
    dbUtil::TBoundValues values = r.Values;
    values.append({QStringLiteral("New"), New});
    TDatabase *db = dbUtil::MainDatabaseObject();
    // Works alone or as part of a larger step. Confirm calls it inside its own transaction, and
    // then neither commit nor rollback happens here; the exception is passed on, and the outer
    // transaction decides. Called on its own, it starts and ends one itself, so the three updates
    // take effect together or not at all.
    const bool own = !db->InTransaction();
    if (own)
        db->StartTransaction();
    try {
        if (!r.Table.isEmpty()) {
            // The batch rows first: their condition reads the usage rows' item, not their batch number.
            dbUtil::ExecBoundSQL(QStringLiteral("UPDATE ChemRecsBatch SET BatchNo = :New WHERE ") + r.BatchRows, values);
            if (BatchRenameFaultHook())
                BatchRenameFaultHook()();
            dbUtil::ExecBoundSQL(QStringLiteral("UPDATE ") + r.Table + QStringLiteral(" SET BatchNo = :New WHERE ") +
                                     r.Usage,
                                 values);
        }
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE Inventory SET BatchNo = :New WHERE ") + r.Inventory, values);
        if (own)
            db->Commit();
    } catch (...) {
        if (own && db->InTransaction())
            db->Rollback();
        throw;
    }
}

// Question and rename in one call, for use without a surrounding transaction; RenameBatch then
// opens its own. If the user answers No, the other records keep the old number.
void UpdateUsageRecordsOnBatchNumberChange(int Kind, int ItemID, const QString &Old, const QString &New,
                                           const QString &Caption)
{
    if (BatchRenameAsked(Kind, ItemID, Old, New, Caption))
        RenameBatch(Kind, ItemID, Old, New);
}

// Same pattern as BatchRenameFaultHook: one shared, initially empty function, which PostTransfer
// calls between its two halves.
std::function<void()> &TransferFaultHook()
{
    static std::function<void()> hook;
    return hook;
}

// Copies a product's constituents from the chemical database into the actives of one inventory
// row. It only fills an empty set: if rows exist for the InventoryID, they are left as they are,
// so a caller that wants to replace them deletes them first. Errors are shown here and not passed
// on, so the caller carries on without the actives.
void InsertDefaultActivesForConsumableFromKestrabaseProduct(int InventoryID, const QString &Code)
{
    try {
        if (InventoryID <= 0)
            return;
        std::unique_ptr<TovQuery> rows = dbUtil::OpenQuery(
            QStringLiteral("SELECT * FROM InvActiveIngredients WHERE (InventoryID = %1)").arg(InventoryID),
            dbUtil::ooLive | dbUtil::ooReRaise);
        if (!rows->IsEmpty())
            return;
        TKestrabaseUse use;
        if (!use.Module)
            return;
        std::unique_ptr<TovQuery> constituents = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT CONSTITUEN, AMOUNT AS Quantity, NumeratorUnitID, DenominatorUnitID FROM "
                           "Kestrabase_CONSTIT WHERE (NRACODE = :Code) ORDER BY [Sequence]"),
            {{QStringLiteral("Code"), Code}}, TKestrabaseDataModule::AliasName());
        const inv_Actives::TChemicalDatabaseUnits units(TKestrabaseDataModule::AliasName());
        // The constituents are read from the chemical database, while the rows are written to the
        // main one. The transaction covers the writing, so an error halfway leaves no partial list
        // of actives.
        dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
            for (constituents->First(); !constituents->Eof(); constituents->Next()) {
                const int active = inv_Actives::MasterActiveIDOrRaise(
                    constituents->FieldByName(QStringLiteral("CONSTITUEN"))->AsString(),
                    TKestrabaseDataModule::AliasName());
                // A constituent that has no active in the main database is passed over, and the
                // others are still inserted.
                if (active <= 0)
                    continue;
                rows->Append();
                rows->FieldByName(QStringLiteral("ClientID"))->SetAsInteger(AppContext::CurrentClientID);
                rows->FieldByName(QStringLiteral("InventoryID"))->SetAsInteger(InventoryID);
                rows->FieldByName(QStringLiteral("ActiveID"))->SetAsInteger(active);
                rows->FieldByName(QStringLiteral("Quantity"))
                    ->SetAsFloat(constituents->FieldByName(QStringLiteral("Quantity"))->AsFloat());
                for (const char *f : {"NumeratorUnitID", "DenominatorUnitID"}) {
                    TField *unit = constituents->FieldByName(QLatin1String(f));
                    // The chemical database numbers its units in its own way, so each is
                    // translated to the program's unit. One that is null or has no counterpart is
                    // stored as null and not under the foreign number.
                    const int program = unit->IsNull() ? 0 : units.ProgramUnit(unit->AsInteger());
                    if (program > 0)
                        rows->FieldByName(QLatin1String(f))->SetAsInteger(program);
                    else
                        rows->FieldByName(QLatin1String(f))->Clear();
                }
                rows->FieldByName(QStringLiteral("URI"))->Clear();
                rows->Post();
            }
        });
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("InvMaintForm.InsertDefaultActivesForConsumableFromKestrabaseProduct()"));
    }
}

// Makes a manufacturer contact out of a brand and returns its ID, or 0 if the database is not in
// use, the brand is blank or unknown there, or the contact is not found afterwards. WriteRow takes
// 0 to mean that there is no manufacturer.
int AddManufacturerFromKestrabaseBrand(const QString &Brand)
{
    if (!ConsumableDialogs::Options().ChemicalDatabaseInUse || Brand.trimmed().isEmpty())
        return 0;
    TKestrabaseUse use;
    if (!use.Module)
        return 0;
    // The company table only confirms that the brand exists. The name itself comes back from the
    // bound parameter, under the column name that the contact import is told to read.
    std::unique_ptr<TovQuery> company = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT :Supplier AS Supplier, 1 AS IsCurrent FROM Kestrabase_Company WHERE Brand = :Brand"),
        {{QStringLiteral("Supplier"), Brand}, {QStringLiteral("Brand"), Brand}}, TKestrabaseDataModule::AliasName());
    if (company->IsEmpty())
        return 0;
    ContactsRegister::ImportContacts(company.get(), QStringLiteral("Supplier"), {3});
    // The contact of that name in a fresh manufacturer list.
    QComboBox fresh;
    ContactsFill::FillContactsCombo(&fresh, {3}, false);
    const int index = fresh.findText(Brand, Qt::MatchExactly);
    return index < 0 ? 0 : Global::SlotID(Global::ItemObject(&fresh, index));
}

// Joins certification and generation number with a dash. If one is missing, its side of the dash
// is removed: "ABC" alone gives "ABC -" and then "ABC"; "3" alone gives "- 3" and then "3". With
// both empty the result is empty, and Confirm asks nothing.
QString ProposeSeedBatchNumber(const QString &CertificationNo, const QString &SeedGeneration)
{
    QString c = CertificationNo.trimmed();
    const QString g = SeedGeneration.trimmed();
    if (c.isEmpty() && g.isEmpty())
        return QString();
    // Used when the BatchNo column reports no size; otherwise the column's own length counts.
    int width = 30;
    std::unique_ptr<TovQuery> q = LiveInventory(QStringLiteral("(InventoryID = -999)"));
    if (TField *f = q->FindField(QStringLiteral("BatchNo")); f && f->Size() > 0)
        width = f->Size();
    // Only the certification number is shortened, so the generation always survives whole. With a
    // width of 30 and the generation "F2", 30 - 2 - 3 leaves 25 characters for it; the 3 is the
    // length of the " - " between them.
    c = c.left(std::max(0, width - int(g.size()) - 3)).trimmed();
    QString proposal = QString(c + QStringLiteral(" - ") + g).trimmed();
    if (proposal.startsWith(QLatin1Char('-')))
        proposal.remove(0, 1);
    if (proposal.endsWith(QLatin1Char('-')))
        proposal.chop(1);
    return proposal.trimmed();
}

namespace {

// The last step shared by new records. Row is attached only now, after the callers have loaded
// their values, so the handlers could not write to it before. The date is set to today for all of
// them.
bool Run(TInventoryMaintenanceForm &Form, TovQuery *Query, bool Append)
{
    Form.Row = Query;
    Form.edDate->setDate(ToDate(Today()));
    Form.SetFormLayout();
    QGuiApplication::restoreOverrideCursor();
    return T_KeyDlgDBwwForm::EditRecord(&Form, Query, Append);
}

// The copy an adjustment or transfer starts from: posted at once, deleted again when the user cancels.
bool AddCopy(TDataSet *Source, int Kind, unsigned char Mode, bool Transfer)
{
    // Used for both error reports and names the public function that was called, not this shared
    // helper.
    const QString routine = Transfer ? QStringLiteral("InvMaintForm.AddTransfer()") : QStringLiteral("InvMaintForm.AddAdjustment()");
    std::unique_ptr<TovQuery> q;
    TInventoryMaintenanceForm form;
    form.Mode = Mode;
    form.Kind = Kind;
    form.IsAdjustment = !Transfer;
    form.IsTransfer = Transfer;
    try {
        form.FillCombos();
        {
            TLoadingGuard guard(form.Loading);
            form.cbKind->setCurrentIndex(form.cbKind->findData(Kind));
        }
        const bool seed = Kind == InvStock::ikSeed;
        const int itemID = Source->FieldByName(seed ? QStringLiteral("VarietyID") : QStringLiteral("ConID"))->AsInteger();
        // Row is still null at this point, so ItemChange loads the unit, the packages and the
        // stock limit without writing anything. The mode flags are already set above, and the
        // limit depends on them.
        form.SelectItem(itemID);
        if (TField *pack = Source->FindField(QStringLiteral("PackID")))
            form.SelectPackage(pack->AsInteger());
        if (Transfer) {
            const int from = Source->FieldByName(QStringLiteral("LocID"))->AsInteger();
            if (ProgramOptions::Flags().InvLocationTracking || !Version::Flags().UseEnterprise) {
                const QString name = dbUtil::GetSQLString(
                    QStringLiteral("SELECT Destination FROM HarDsLst WHERE HarvDestID = %1").arg(from), QString(),
                    QString());
                form.lbFromLocation->setText(QStringLiteral(" ") + QString(name).replace(QStringLiteral("&"), QStringLiteral("&&")));
                // The location the goods leave is taken out of the list, so it cannot be chosen as
                // the destination.
                const int index = Global::FindID(form.cbLocation, from);
                if (index >= 0)
                    form.cbLocation->removeItem(index);
            }
            form.cbLocation->setCurrentIndex(-1);
        }
        q = LiveInventory(QStringLiteral("(InventoryID = -999)"));
        q->Append();
        dbUtil::CopyRecordFields(Source, q.get(), QString());
        // The copy takes numbers of its own, today's date and a quantity of zero, so it adds
        // nothing to the stock while the form is open. Comment, export status and URI belong to
        // the source record and are emptied.
        q->FieldByName(QStringLiteral("InventoryID"))->SetAsInteger(Formulae::GetNextPrimaryID());
        q->FieldByName(QStringLiteral("TheDate"))->SetAsDateTime(Today());
        q->FieldByName(QStringLiteral("Purchase"))->SetAsBoolean(false);
        q->FieldByName(QStringLiteral("UseThisCost"))->SetAsBoolean(false);
        q->FieldByName(QStringLiteral("Quantity"))->SetAsFloat(0);
        q->FieldByName(QStringLiteral("Comment"))->SetAsString(QString());
        q->FieldByName(QStringLiteral("MergeJobNo"))->SetAsInteger(Formulae::GetNextPrimaryID());
        q->FieldByName(QStringLiteral("ExportStatusCode"))->Clear();
        q->FieldByName(QStringLiteral("URI"))->Clear();
        q->FieldByName(QStringLiteral("TransactionType"))->SetAsString(Transfer ? QStringLiteral("T") : QStringLiteral("W"));
        q->Post();
    } catch (...) {
        // An append that did not get as far as Post is taken back before the error is shown. q is
        // null if the failure came before the query was opened.
        if (q && q->State() != dsBrowse)
            q->Cancel();
        Errors::ShowErrorTrapDataSet(std::current_exception(), q.get(), routine);
        return false;
    }
    // Kept before the form opens, so that the delete after a cancel does not depend on the state
    // the row is left in.
    const int copyID = q->FieldByName(QStringLiteral("InventoryID"))->AsInteger();
    {
        TLoadingGuard guard(form.Loading);
        form.SelectComboID(form.cbSupplier, q->FieldByName(QStringLiteral("SupplierID"))->AsInteger());
        form.SelectComboID(form.cbManufacturer, q->FieldByName(QStringLiteral("ManufacturerID"))->AsInteger());
        form.ShowProduct(q->FieldByName(QStringLiteral("NRACode"))->AsString());
        form.SelectComboID(form.cbRecordedBy, q->FieldByName(QStringLiteral("LabrID"))->AsInteger());
        // A transfer starts without a location on purpose: the copied one is the source, and the
        // destination has to be chosen by the user.
        if (!Transfer)
            form.SelectComboID(form.cbLocation, q->FieldByName(QStringLiteral("LocID"))->AsInteger());
        form.edBatchNo->setText(q->FieldByName(QStringLiteral("BatchNo"))->AsString());
        form.edPrice->SetValue(q->FieldByName(QStringLiteral("Cost"))->AsFloat());
        form.edQuantity->SetValue(0);
        form.UnitPrice = q->FieldByName(QStringLiteral("Cost"))->AsFloat();
        form.edComment->clear();
        if (!Transfer)
            form.rbWriteOff->setChecked(true);
    }
    const bool ok = Run(form, q.get(), false);
    // The copy is already in the table, so cancelling the form is not enough to get rid of it. It
    // is deleted by its number, and the source record is not involved.
    if (!ok)
        dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM Inventory WHERE InventoryID = :ID"),
                             {{QStringLiteral("ID"), copyID}});
    return ok;
}

} // namespace

bool AddPurchase(int Kind, unsigned char Mode)
{
    TInventoryMaintenanceForm form;
    form.Mode = Mode;
    form.Kind = Kind;
    form.IsPurchase = true;
    std::unique_ptr<TovQuery> q = LiveInventory(QStringLiteral("(InventoryID = -999)"));
    form.FillCombos();
    form.cbDefaultPrice->setChecked(true);
    {
        TLoadingGuard guard(form.Loading);
        form.edQuantity->SetValue(1);
    }
    int drawn = 0;
    // Numbers the row as soon as it is inserted and not only when it is posted. The actives are
    // written under the InventoryID while the user is still editing, and ItemChange and
    // InsertDefaultActives demand both a number and the Purchase flag. The handler has to be in
    // place before Run appends the row.
    q->AfterInsert = [&drawn](TDataSet *Row) {
        Row->FieldByName(QStringLiteral("Purchase"))->SetAsBoolean(true);
        Row->FieldByName(QStringLiteral("UseThisCost"))->SetAsBoolean(true);
        DrawIDs(Row);
        drawn = Row->FieldByName(QStringLiteral("InventoryID"))->AsInteger();
    };
    const bool ok = Run(form, q.get(), true);
    // Actives written under the new row's ID go with it when the purchase is not saved.
    if (!ok)
        inv_Actives::DeleteInvActiveRecsForInvID(drawn);
    return ok;
}

bool AddAdjustment(TDataSet *Source, int Kind, unsigned char Mode)
{
    return AddCopy(Source, Kind, Mode, false);
}

bool AddTransfer(TDataSet *Source, int Kind, unsigned char Mode)
{
    return AddCopy(Source, Kind, Mode, true);
}

// Opens an existing row again by its number in a live query of its own; Source only supplies the
// number and is not changed. The Purchase field decides whether the form appears as a purchase or
// as an adjustment. A row that has since disappeared is reported and gives false.
bool EditPurchaseOrAdjustment(TDataSet *Source, int Kind, unsigned char Mode)
{
    TInventoryMaintenanceForm form;
    std::unique_ptr<TovQuery> q;
    try {
        const int id = Source->FieldByName(QStringLiteral("InventoryID"))->AsInteger();
        q = LiveInventory(QStringLiteral("(InventoryID = %1)").arg(id));
        if (q->Eof())
            throw Exception(QStringLiteral("InvMaintForm.EditPurchaseOrAdjustment() - Unable to locate Inventory "
                                           "record for edit : %1")
                                .arg(id));
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("InvMaintForm.EditPurchaseOrAdjustment()"));
        return false;
    }
    form.Mode = Mode;
    form.Kind = Kind;
    form.IsEdit = true;
    form.IsPurchase = q->FieldByName(QStringLiteral("Purchase"))->AsBoolean();
    form.IsAdjustment = !form.IsPurchase;
    // The number as stored, kept for comparison: Confirm needs it to see whether the user has
    // changed it and which records to rename.
    form.OldBatchNo = q->FieldByName(QStringLiteral("BatchNo"))->AsString();
    form.FillCombos();
    {
        const bool seed = Kind == InvStock::ikSeed;
        // Done before the guard, but with Row still null, so the row is not written to. From the
        // guard on, selecting the package no longer runs PackageChange, which would replace the
        // saved price with one based on the item's present cost.
        form.SelectItem(q->FieldByName(seed ? QStringLiteral("VarietyID") : QStringLiteral("ConID"))->AsInteger());
        TLoadingGuard guard(form.Loading);
        form.SelectPackage(q->FieldByName(QStringLiteral("PackID"))->AsInteger());
        const int pack = form.cbPackage->currentIndex();
        form.Multiples = pack < 0 ? 1 : static_cast<const TUnitPackageItem *>(Global::ItemObject(form.cbPackage, pack))->Multiples;
        // Adjustments are entered and stored in units, whatever package they carry.
        if (form.IsAdjustment)
            form.Multiples = 1;
        form.SelectComboID(form.cbSupplier, q->FieldByName(QStringLiteral("SupplierID"))->AsInteger());
        form.SelectComboID(form.cbManufacturer, q->FieldByName(QStringLiteral("ManufacturerID"))->AsInteger());
        form.ShowProduct(q->FieldByName(QStringLiteral("NRACode"))->AsString());
        form.SelectComboID(form.cbRecordedBy, q->FieldByName(QStringLiteral("LabrID"))->AsInteger());
        form.SelectComboID(form.cbLocation, q->FieldByName(QStringLiteral("LocID"))->AsInteger());
        const double quantity = q->FieldByName(QStringLiteral("Quantity"))->AsFloat();
        if (form.IsAdjustment) {
            form.rbWriteOff->setChecked(quantity < 0);
            form.rbWriteOn->setChecked(quantity >= 0);
            // ItemChange may have limited the box to the present stock. The limit is lifted before
            // the value is set, so an adjustment larger than what is left is still shown in full.
            form.edQuantity->SetMax(NoLimit);
        }
        // Turns the stored units back into what the user entered. A Quantity of 100 in packages of
        // 20 shows as 5, and a Cost of 3.50 as 70.00 per package. An adjustment of -30 shows as 30
        // with Write Off selected.
        form.edQuantity->SetValue(form.Multiples == 0 ? 0 : std::fabs(quantity) / form.Multiples);
        form.UnitPrice = q->FieldByName(QStringLiteral("Cost"))->AsFloat();
        form.edPrice->SetValue(form.UnitPrice * form.Multiples);
        form.edBatchNo->setText(form.OldBatchNo);
        form.edComment->setText(q->FieldByName(QStringLiteral("Comment"))->AsString());
        form.cbDefaultPrice->setChecked(q->FieldByName(QStringLiteral("UseThisCost"))->AsBoolean());
    }
    // Attached last, as in Run, so that the loading above could not change the record. Run itself
    // is not used here, because it would put today's date in place of the saved one.
    form.Row = q.get();
    form.SetFormLayout();
    form.edDate->setDate(ToDate(q->FieldByName(QStringLiteral("TheDate"))->AsFloat()));
    return T_KeyDlgDBwwForm::EditRecord(&form, q.get(), false);
}

} // namespace InvMaintForm
