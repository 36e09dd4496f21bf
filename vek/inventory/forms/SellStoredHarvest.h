#pragma once
// The two windows over one line of the stored-harvest stock list: "Sales, Use or Transfer Record..." records a sale,
// a use as stock feed or crop seed, a transfer, an adjustment or an addition (written by HarvestStock); "Delete
// Harvest Inventory Records..." lists the crop and variety's transactions and deletes them one at a time, a
// transfer with its receiving row.

#include "vek/base/widgets/KeyForms.h"
#include "vek/inventory/HarvestStock.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TRightEdit;

class TSellHarvestForm : public T_KeyDlgForm {
    Q_OBJECT
public:
    TSellHarvestForm(const HarvestStock::TStockRow &Stock, int Mode, QWidget *Parent = nullptr);

    // The kind the record type list gives (the mode's own kind outside mode 1).
    int RecordType() const;
    // Shows the choice line the record type needs, fills its list and shrinks the dialog to its last line.
    void RecordTypeChange();
    // The entry checks, then every write of the transaction; false leaves the dialog open.
    bool OKClick();
    // The transaction as entered.
    HarvestStock::TTransaction Entered() const;

    const int Mode;
    HarvestStock::TTransaction Row;
    QLabel *lbTitle, *stFrom, *stCrop, *stVariety, *stClass, *lbCrop, *lbVariety, *lbQuantity, *lbAdjustNote,
        *lbDestination, *lbItem, *lbRecordType;
    TRightEdit *edQuantity, *edPrice;
    QDateEdit *edDate;
    QLineEdit *edComment;
    QComboBox *cbRecordType, *cbDestination, *cbItem;
    QPushButton *btnNewDestination, *btnNewItem;

private:
    void FillDestinations();
    void FillItems();
    QWidget *FDestinationLine, *FItemLine, *FRecordTypeLine;
};

class TinvHarvSales : public T_KeyForm {
    Q_OBJECT
public:
    explicit TinvHarvSales(const HarvestStock::TStockRow &Stock, QWidget *Parent = nullptr);

    // Refills the grid from the crop and variety's transactions, newest first.
    void Refresh();
    // Asks, then deletes the current row (a transfer with its receiving row).
    void DeleteClick();
    void UpdateTitle();
    int CurrentMergeJobNo() const;

    const HarvestStock::TStockRow Stock;
    bool Deleted = false;
    QLabel *lbTitle;
    QTableWidget *grdSales;
    QPushButton *btnDelete, *btnClose;
};

namespace SellStoredHarvest {

// The transaction dialog on the stock row in Mode (1 sell, use or transfer; 2 adjust; 16 add); true when saved.
bool ShowHarvestInventoryDlg(const HarvestStock::TStockRow &Stock, int Mode);
// The deletion window; true when it was closed with at least one row deleted.
bool ShowDeleteHarvestInventoryRecords(const HarvestStock::TStockRow &Stock);

} // namespace SellStoredHarvest
