#pragma once
// The purchases page of the livestock wizard, for the three operations that bring stock onto the farm: purchases
// (record kind 26), stock transfers in (32) and agistment returns (36). One line per mob (existing, made in the
// mob dialog, or on a return the mob agisted away) with its head, destination paddock and trade details; saved as
// one LS_MobStats row per line (two on a return) with the head stocked into the destination paddocks.

#include "vek/entry/panels/MultiPanel.h"

class QLineEdit;
class QPushButton;

class TPurchaseFrm : public TMultiPanelForm {
    Q_OBJECT
public:
    explicit TPurchaseFrm(int PageID, QWidget *Parent = nullptr);
    ~TPurchaseFrm() override;

    QLabel *stOnlyView, *lblTotal, *lblSANWarning, *lblCosts;
    QLineEdit *edMiscCosts;
    QPushButton *btnSAN;
    QAction *MaintainConsignees, *MaintainBreeds;

    // The operation's record kind.
    int RecordSetID = 26;
    // The page's post ran (and the save has not failed since).
    bool Posted = false;
    // Head of the lines' mobs with a mob, and their total cost.
    int TotalHead = 0;
    double TotalCost = 0;

    bool ViewOnly() const;
    double MiscCosts() const;
    // The current line's mob (or, for further mobs chosen, appended lines): on a return the mob agisted away, else
    // mobs chosen or made in the mob dialog.
    void MobCodeDialog();
    void UpdateTotals();
    // Sets Finish: head on the page, on a return no mob returning more than it has away, the notice made
    // (cattle-station mode) and not view-only.
    bool CheckCanFinish();
    void SANDetailsClick();

protected:
    void SaveRecords() override;
    void RowsChanged() override;
    void PanelNew() override;
    void PanelEntry() override;
    void PanelExit() override;

private:
    void SyncRowMob();
    void DeleteRowMob();
    void DeleteUnpostedNotice();
    void SetupPage();
    void FillPickLists();
    // The row being typed posted; a row without a mob is dropped (its post abandoned silently).
    void PostPendingRow();
    void Recompute(TField *F);
    bool FPostPending = false;
    // What a new line takes from the last posted one.
    int FLastBreedID = -1;
    double FLastWeight = 0, FLastCost = 0;
    QString FLastPriceDetails, FLastComments;
    // The category of the mob dialogs (cattle-station mode: that of the first mob chosen).
    QString FCategory;
};
