#pragma once
// The register of purchases and adjustments ("Inventory of Consumables"): the inventory rows, newest first, and the
// door to the entry dialog: add stock, adjust stock, edit a record, transfer a location.

#include "vek/base/widgets/KeyForms.h"

#include <memory>

class QPushButton;
class TDBGrid;
class TovQuery;

class TInventoryForm : public T_KeyForm {
    Q_OBJECT
public:
    explicit TInventoryForm(unsigned char Mode, QWidget *Parent = nullptr);
    ~TInventoryForm() override;

    TovQuery *List() const { return FList.get(); }
    void OpenList();
    void EnableButtons();
    // The actions of the buttons by their tag: 0 add, 1 adjust, 3 edit, 4 transfer.
    void Action(int Tag);

    QPushButton *btnAdd, *btnAdjust, *btnEdit, *btnTransfer, *btnClose;
    TDBGrid *grdInventory;

private:
    unsigned char FMode;
    std::unique_ptr<TovQuery> FList;
    std::unique_ptr<class TDataSource> FSource;
};

namespace inv_purchase {

void ShowInventoryOfConsumables(unsigned char Mode);

} // namespace inv_purchase
