#pragma once
// The supplementary feeding page of the livestock wizard: the feeds given to every mob chosen on the mob
// selection page, one line per feed (feed, method, rate per head, total quantity, cost per unit, batch, labour,
// feed cost and the cost per head), saved as one LS_MobRecs row per line and mob with the lines' labour and batch
// rows.

#include "vek/entry/panels/MultiPanel.h"

class TSuppFeedForm : public TMultiPanelForm {
    Q_OBJECT
public:
    explicit TSuppFeedForm(QWidget *Parent = nullptr);
    ~TSuppFeedForm() override;

    QLabel *stOnlyView;
    QAction *NewConsumable, *NewMethod1, *Consumables1;

    // True while the page writes a line's derived fields: the field handlers then do nothing.
    bool Updating = false;

    bool ViewOnly() const;
    void FillConsumableList();
    void FillMethodList();
    // Next off, Finish while the current line has a feed; false when view-only.
    bool UpdateWizardButtons();
    // After the lists changed: a feed or method no longer listed cleared (no line deleted), the units again.
    void RevalidateEntryRows();
    void LabourDlgCustomDlg();
    void BatchDlgCustomDlg() override;

    void MixesSubMenuClick(QAction *Item) override;
    void SaveAsMix1Click() override;

protected:
    std::unique_ptr<TovQuery> CreateMixQuery() const override;
    void SaveRecords() override;
    void RowsChanged() override;
    void PanelNew() override;
    void PanelEntry() override;
    void PanelExit() override;

private:
    void Rule(const std::function<void()> &Step);
    void ConsumableChange();
    void MethodChange();
    void AttachFields();
    void WireFields();
    // The worked cost per head entered: the feed cost current instead (true).
    bool SkipCostPerHeadColumn();
    // The rule of the grid's current cell as it moves.
    void WatchCurrentCell();
};
