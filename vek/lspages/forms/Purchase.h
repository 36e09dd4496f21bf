#pragma once
// The purchases page of the livestock wizard, for the three operations that bring stock onto the farm: purchases
// (record kind 26), stock transfers in (32) and agistment returns (36). One line per mob (existing, made in the
// mob dialog, or on a return the mob agisted away) with its head, destination paddock and trade details; saved as
// one LS_MobStats row per line (two on a return) with the head stocked into the destination paddocks.

#include "vek/lspages/LSPurchaseAnimals.h"
#include "vek/lspages/forms/MobLinesPage.h"

class QLineEdit;

class TPurchaseFrm : public TMobLinesPage {
    Q_OBJECT
public:
    explicit TPurchaseFrm(int PageID, QWidget *Parent = nullptr);
    ~TPurchaseFrm() override;

    QLabel *lblCosts;
    QLineEdit *edMiscCosts;
    QAction *MaintainBreeds;

    // The total cost of the lines' mobs.
    double TotalCost = 0;

    double MiscCosts() const;
    // The current line's mob (or, for further mobs chosen, appended lines): on a return the mob agisted away, else
    // mobs chosen or made in the mob dialog.
    void MobCodeDialog();
    void UpdateTotals() override;
    // Sets Finish: head on the page, on a return no mob returning more than it has away, the notice made
    // (cattle-station mode) and not view-only.
    bool CheckCanFinish();
    void SANDetailsClick();
    // With individual animal records, a purchase's or transfer's line: its animals chosen in the animal selection
    // dialog (new animals too); the line's head at least the animals chosen, its weight and cost their means.
    void IARTallyDialog();
    // The line's animals number no more than its head, nor any other line's than its own.
    bool CheckIARTallies();
    // An agistment return's animal page, when some mob does not come home whole.
    void PrepareAnimalPages();
    // Every mob returned comes home whole (all of its head on agistment).
    bool EveryMobReturnsWhole() const;
    // The animal page after an agistment return is passed over.
    bool SkipAnimalSelection = false;
    // The finish check let the wizard go on to the animal page.
    bool FNext = false;

protected:
    void SaveRecords() override;
    void RowsChanged() override;
    void PanelNew() override;
    void PanelExit() override;
    void FillPickLists() override;
    void LinePosted(TDataSet *D) override;

private:
    // The line's mob object; its DSE carries the line's supplier (on a return the agistment paddock).
    void SyncLineMob();
    void SetupPage();
    // The row being typed posted; a row without a mob is dropped (its post abandoned silently).
    void PostPendingRow();
    void Recompute(TField *F);
    // The current line's key as it was before the edit.
    LSPurchaseAnimals::TLineKey FEditedKey;
    LSPurchaseAnimals::TLineKey CurrentKey() const;
    // What a new line takes from the last posted one.
    int FLastBreedID = -1;
    double FLastWeight = 0, FLastCost = 0;
    QString FLastPriceDetails, FLastComments;
    // The category of the mob dialogs (cattle-station mode: that of the first mob chosen).
    QString FCategory;
};
