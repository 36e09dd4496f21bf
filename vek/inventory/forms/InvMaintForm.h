#pragma once
// The entry dialog of the inventory of consumables: one movement of stock (a purchase, a write-on or write-off, a
// transfer between storage locations, or the correction of a purchase or adjustment) with its item, package, price,
// batch, contacts and location lookups. Four creators open it on a live query of Inventory and free it.

#include "vek/base/widgets/KeyForms.h"

#include "platform/rtl/SysUtils.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class TDataSet;
class TovQuery;
class TRightEdit;

// An item of the item list: the consumable's (or variety's) values the dialog reads.
struct TConInfo {
    int ConID = 0;
    QString Consumable;
    int PurchUnits = 0;
    double Cost = 0;
    int Type = 2;
    int SundUnitID = 0;
    int DefaultPackID = 0;
    QString ChemType;
    double ChemWithHold = 0;
};

// An entry of the chemical product list: a registered product of the chemical database.
struct TProductInfo {
    QString Brand, Product, NRACode;
};

class TInventoryMaintenanceForm : public T_KeyDlgDBwwForm {
    Q_OBJECT
public:
    explicit TInventoryMaintenanceForm(QWidget *Parent = nullptr);
    ~TInventoryMaintenanceForm() override;

    // Dialog state.
    unsigned char Mode = 0;
    int Kind = 2;
    bool IsPurchase = false, IsAdjustment = false, IsTransfer = false, IsEdit = false;
    bool Loading = false;
    bool TrackingMandatory = false, EntryRequired = false;
    double Multiples = 1, UnitPrice = 0;
    QString OldBatchNo, UnitName;
    // The row being written (a live query of Inventory).
    TDataSet *Row = nullptr;
    // Whether the chemical database can be read (its product list, the database button and the default actives
    // taken from a product).
    bool ChemicalDatabase = false;
    std::vector<TProductInfo> Products;

    // The kind list, the item list for Kind, packages, contacts, staff and locations.
    void FillCombos();
    void FillItemCombo();
    void FillLocations();
    // Index of the item, package or location ID in its list; -1 when absent.
    int FindItemID(int ID) const;
    int FindPackageID(int ID) const;
    // The registered products holding the item's actives (all of them when it has none); with Code only that
    // product, or every registered product when the code matches none.
    void FillProductCombo(const QString &Code);
    int FindProductID(const QString &Code) const;
    const TProductInfo *Product() const;
    // The product list of a copied or edited row, its registration code chosen.
    void ShowProduct(const QString &Code);
    void SelectItem(int ID);
    void SelectPackage(int ID);
    void SelectComboID(QComboBox *Combo, int ID);
    // Panels, labels and captions for the movement and the chosen item.
    void SetFormLayout();
    void ResetForm();
    // The chosen item, nullptr when none.
    const TConInfo *Item() const;

    // Controls (named for scripted runs).
    QLabel *lbTitle, *lbItem, *lbBatch, *lbQuantity, *lbPackPrice, *lbUnitPrice, *lbUnitPriceValue, *lbTotal, *lbDate,
        *lbLocation, *lbFromLocation;
    QLabel *lbProduct;
    QComboBox *cbProduct;
    QPushButton *btnChemicalDatabase;
    QComboBox *cbKind, *cbItem, *cbPackage, *cbSupplier, *cbManufacturer, *cbRecordedBy, *cbLocation;
    QLineEdit *edBatchNo, *edComment, *edVendorDeclaration, *edCertificationNo, *edSeedGeneration;
    TRightEdit *edQuantity, *edPrice;
    QRadioButton *rbWriteOff, *rbWriteOn;
    QCheckBox *cbDefaultPrice;
    QPushButton *btnActives, *btnNewItem, *btnNewPackage, *btnNewLocation, *btnNewSupplier, *btnNewManufacturer,
        *btnNewRecordedBy;
    QDateEdit *edDate, *edExpiry, *edManufacture;
    QWidget *paItem, *paBatch, *paSupplier, *paFromLocation, *paPrice, *paAdjustType, *paPackage, *paExpiry, *paSeed;

protected:
    // OK runs the checks and writes the row; the dialog closes only when they pass.
    void done(int Result) override;

    // The "New..." buttons.
    void NewItem();
    void NewPackage();
    void NewLocation();
    void NewContact(QComboBox *Combo, int Filter);

private:
    void KindChange();
    void SetItemLabelCaption();
    void ItemChange();
    void PackageChange();
    void CostChange();
    void ProductChange();
    void ChemicalDatabaseClick();
    // A chemical purchase's actives: the chosen product's, else the consumable's defaults.
    void InsertDefaultActives();
    // The OK steps; false keeps the dialog open.
    bool Confirm();
    void WriteRow(bool WithLocation);
    void BeforePost();
    void PostTransfer(double Quantity);
};

namespace InvMaintForm {

// Append a purchase of the kind.
bool AddPurchase(int Kind, unsigned char Mode);
// A write-on or write-off (a transfer) of the item, batch and location of Source's current row.
bool AddAdjustment(TDataSet *Source, int Kind, unsigned char Mode);
bool AddTransfer(TDataSet *Source, int Kind, unsigned char Mode);
// Correct the purchase or adjustment of Source's current row (read again by its InventoryID).
bool EditPurchaseOrAdjustment(TDataSet *Source, int Kind, unsigned char Mode);
// Copies the constituents of the chemical database's product Code to the purchase InventoryID when it has no
// actives yet: each found by exact name in the master list of actives (one without an entry is skipped), units not
// in the units list left empty.
void InsertDefaultActivesForConsumableFromKestrabaseProduct(int InventoryID, const QString &Code);
// The manufacturer contact of a brand the chemical database lists as a company: imported when missing; 0 when the
// database is not available, the name is blank or the brand is not listed.
int AddManufacturerFromKestrabaseBrand(const QString &Brand);

// The crop seed batch number made of a certification number and a seed generation ("ABC123 - 2").
QString ProposeSeedBatchNumber(const QString &CertificationNo, const QString &SeedGeneration);

// After an edited purchase's batch number changed from Old to New: when this item's usage rows, their batch rows or
// its non-purchase inventory rows carry Old, asks, and on Yes renames them in one transaction. Another item's batch
// of the same number is left alone. Raises for an unknown kind.
void UpdateUsageRecordsOnBatchNumberChange(int Kind, int ItemID, const QString &Old, const QString &New,
                                           const QString &Caption);
// Its two steps: whether this item's rows carry Old and the user agreed; the renames in one transaction.
bool BatchRenameAsked(int Kind, int ItemID, const QString &Old, const QString &New, const QString &Caption);
void RenameBatch(int Kind, int ItemID, const QString &Old, const QString &New);
// Test seam: runs between the rename's first and second statement.
std::function<void()> &BatchRenameFaultHook();

// Test seam: runs between the sending half's post and the receiving half's insert of a transfer.
std::function<void()> &TransferFaultHook();

} // namespace InvMaintForm
