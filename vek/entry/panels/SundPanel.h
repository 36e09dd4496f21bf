#pragma once
// The sundries page of the activity wizard: one row per sundry item consumed, with the quantity for the whole job in
// the item's own unit, the unit cost, the total cost and the batches. Saved as one SundRecs row per area and item,
// each with the area's share of the quantity and cost (costs are not split over seasons).

#include "vek/entry/panels/MultiPanel.h"

class QLabel;

class TSundPanelForm : public TMultiPanelForm {
    Q_OBJECT
public:
    explicit TSundPanelForm(QWidget *Parent = nullptr);
    ~TSundPanelForm() override;

    QAction *BrowseSundryItems, *NewConsumable;
    QLabel *lblNote;

    // The row's values after one of them changed; each does nothing while another is at work, and a failed
    // computation gives 0.
    void ConIdChange();
    void UnitOrCostChange();
    void TotCstChange();
    // The batch picker of the current row.
    void BatchDlgCustomDlg() override;
    void FillSundryItems();

protected:
    void SaveRecords() override;
    void PanelNew() override;
    void PanelEntry() override;
    void PanelExit() override;

private:
    void WireFields();
    void RecalcCostHa();
};
