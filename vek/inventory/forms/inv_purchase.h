#pragma once
// The register of purchases and adjustments ("Inventory of Consumables"): the inventory rows, filtered and sorted as
// the user chose, and the door to the entry dialog (add stock, adjust stock, edit a record, transfer a location), the
// deletion of a row, the stock take, the inventory reports and the table browser.

#include "vek/base/widgets/KeyForms.h"

#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class TDBGrid;
class TDataSource;
class TovQuery;

class TInventoryForm : public T_KeyForm {
    Q_OBJECT
public:
    explicit TInventoryForm(unsigned char Mode, QWidget *Parent = nullptr);
    ~TInventoryForm() override;

    TovQuery *List() const { return FList.get(); }
    // Rebuilds the list's statement from the check boxes and the marked sort order, and opens it.
    void OpenList();
    void EnableButtons();
    // The actions of the buttons by their tag: 0 add, 1 adjust, 2 delete, 3 edit, 4 transfer.
    void Action(int Tag);
    // The tag of the marked "Sort By" item.
    int SortTag() const;
    void SetSortTag(int Tag);
    // Stores the two check boxes and the sort order (done when the window closes).
    void StoreSettings() const;
    bool ReadOnlyUser() const { return FReadOnly; }

    QPushButton *btnAdd, *btnAdjust, *btnDelete, *btnEdit, *btnTransfer, *btnReports, *btnTools, *btnSortBy,
        *btnBrowse, *btnHelp, *btnClose;
    QCheckBox *cbHideConsumed, *cbHideOld;
    QLabel *lbConsumedLegend, *lbRejectedLegend;
    QMenu *mnuSort, *mnuReports, *mnuTools;
    QAction *actSOH, *actSOHByBatch, *actTransactions, *actStockTake;
    TDBGrid *grdInventory;

protected:
    void showEvent(QShowEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void ShowCurrentRowHint();
    unsigned char FMode;
    bool FReadOnly = false;
    bool FActivated = false;
    bool FShowConsumed = false;
    std::unique_ptr<TovQuery> FList;
    std::unique_ptr<TDataSource> FSource;
};

namespace inv_purchase {

// Shows the register modally; the settings are stored when it closes.
void ShowInventoryOfConsumables(unsigned char Mode);

} // namespace inv_purchase
