#pragma once
// The livestock production page of the livestock wizard: what the mobs chosen on the mob selection page produced,
// one line per produce item (quantity, unit price, total value), saved as one LS_Harvest row per line and mob.

#include "vek/entry/panels/MultiPanel.h"
#include "vek/lspages/LSProduction.h"

class TCommodityFrm2 : public TMultiPanelForm {
    Q_OBJECT
public:
    explicit TCommodityFrm2(QWidget *Parent = nullptr);
    ~TCommodityFrm2() override;

    QLabel *stOnlyView;
    QAction *LivestockProduceItems1;

    bool ViewOnly() const;
    // Next off, Finish while the current line has an item and a quantity; false when view-only.
    bool UpdateWizardButtons();
    void UpdateTotalValue();
    // The items again; a line whose item is gone deleted.
    void RefreshProduceRows();
    const QList<LSProduction::TProduceType> &Produce() const { return FProduce; }

protected:
    void SaveRecords() override;
    void RowsChanged() override;
    void PanelNew() override;
    void PanelEntry() override;

private:
    void FillProduceList();
    void WireFields();
    QList<LSProduction::TProduceType> FProduce;
};
