#pragma once
// "Inventory of Harvested Produce": what each storage location holds per crop, variety and class, with the last
// movement's date and the highest price; the entry point of every stock transaction on harvested produce (sell,
// use or transfer, adjust, add, delete) and of the stock reports.

#include "vek/base/widgets/KeyForms.h"
#include "vek/inventory/HarvestStock.h"

#include <functional>

class QAction;
class QCheckBox;
class QMenu;
class QPushButton;
class QTableWidget;
class TCheckedComboBox;

class TSilosForm : public T_KeyForm {
    Q_OBJECT
public:
    explicit TSilosForm(QWidget *Parent = nullptr);

    // Rebuilds the list from the options on screen (never while a rebuild runs), then the buttons.
    void Rebuild();
    // A rebuild once the events waiting now are handled; requests before it runs share it.
    void RequestRebuild();
    void SetButtons();
    // The options the list is rebuilt with; Now is the moment of the rebuild.
    HarvestStock::TListOptions Options(TDateTime Now) const;
    int SortTag() const;
    void SetSortTag(int Tag);
    QList<int> CheckedLocations() const;
    // The stock row of the grid's current line (empty when none).
    HarvestStock::TStockRow CurrentRow() const;
    bool HasRows() const;
    // The commands: 1 sell, use or transfer; 2 adjust; 16 add.
    void Transaction(int Mode);
    void DeleteRecords();
    void LoadSettings();
    void SaveSettings() const;
    // The grid's column names in their order.
    QStringList ColumnOrder() const { return FColumns; }

    bool ReadOnly = false;
    int Rebuilds = 0;
    QPushButton *btnSell, *btnAdjust, *btnAddStock, *btnDelete, *btnReports, *btnTools, *btnSortBy, *btnApplyFilter,
        *btnHelp, *btnBrowse, *btnClose;
    QMenu *mnuReports, *mnuTools, *mnuSort;
    QAction *mniBackDate;
    QTableWidget *grdStock;
    QCheckBox *cbHideSold, *cbHideOld;
    TCheckedComboBox *cbLocations;

protected:
    void changeEvent(QEvent *Event) override;
    bool FormKeyPress(QKeyEvent *Event) override;

private:
    QList<HarvestStock::TStockRow> FRows;
    QStringList FColumns;
    // Runs a dialog over the window; requests for a rebuild meanwhile wait for its return.
    bool InDialog(const std::function<bool()> &Dialog);
    bool FRebuilding = false, FRebuildQueued = false, FInDialog = false, FRebuildAfterDialog = false;
};

namespace StoredHarvest {

// Shows the window modally with its stored settings; saves them when it closes.
void ShowStoredHarvestInventory();

} // namespace StoredHarvest
