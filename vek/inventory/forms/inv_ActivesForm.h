#pragma once
// The active ingredients of a chemical purchase: a grid of the row's InvActiveIngredients (active, quantity, unit,
// per unit), filled with the consumable's default actives the first time.

#include "vek/base/widgets/KeyForms.h"

#include <memory>

class QLabel;
class QPushButton;
class TDataSet;
class TDataSource;
class TDBGrid;
class TovQuery;

class TinvActives : public T_KeyDlgForm {
    Q_OBJECT
public:
    explicit TinvActives(QWidget *Parent = nullptr);
    ~TinvActives() override;

    // Opens the grid on the inventory row's actives (drawing the row an ID when it has none).
    void Load(TDataSet *Row);
    // Posts a pending row; a row without an active is dropped without a word.
    void PostPending();

    int InventoryID = 0;
    bool DrawnID = false;
    TovQuery *Actives() const { return FActives.get(); }
    QLabel *lbTitle;
    TDBGrid *grdActives;
    QPushButton *btnAdd, *btnDelete, *btnView;
    // The chemical database browser on the chosen active and the row's registration code.
    void View();

private:
    QString FNRACode;
    std::unique_ptr<TovQuery> FActives;
    std::unique_ptr<TDataSource> FSource;
};

namespace inv_ActivesForm {

// The dialog for the entry dialog's row; True on OK. After OK a drawn ID goes to the row when it still has none.
bool ShowInventoryActives(TDataSet *Row);

} // namespace inv_ActivesForm
