#pragma once
// "Allocate Wool to Mobs" (step 3 of the wool book): the shearing's contributing mobs against its bales. In the
// allocation mode the ticked bales receive the selected mobs; in the single-bale mode the current bale takes exactly
// the selected mobs. Saving rewrites every bale of the shearing with its mobs in one transaction.

#include "vek/advices/WoolBales.h"
#include "vek/base/widgets/KeyForms.h"

class QListWidget;
class QPushButton;
class QTableWidget;

class TfmAllocateWoolMobs : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfmAllocateWoolMobs(QWidget *Parent = nullptr);

    void Load(int ShearingID);
    // The allocation mode (True) or the single-bale mode.
    void SetAllocationMode(bool Allocation);
    // Allocation mode: a bale is ticked exactly when it has mobs, some mob is selected and it holds every selected one.
    void MobsClicked();
    // Single-bale mode: the list selects the mobs of the current bale.
    void BaleSelected();
    void ApplyClick();
    bool SaveClick();
    bool Ticked(int Row) const;
    void SetTicked(int Row, bool On);

    int ShearingID = -1;
    bool Modified = false;
    bool AllocationMode = true;
    std::vector<WoolBales::TAllocBale> Bales;
    QList<WoolBales::TContribMob> MobList;
    QListWidget *Mobs = nullptr;
    QTableWidget *grdBales = nullptr;
    QPushButton *btnAllocMode = nullptr, *btnSingleMode = nullptr, *btnSelectAll = nullptr, *btnClear = nullptr,
                *btnInvert = nullptr, *btnApply = nullptr, *btnSave = nullptr, *btnClose = nullptr;

protected:
    void closeEvent(QCloseEvent *Event) override;

private:
    QList<int> SelectedMobs() const;
    void ShowCounts();
};

namespace WoolBaleMobs {

void ShowAllocateWoolMobs(int ShearingID);

} // namespace WoolBaleMobs
