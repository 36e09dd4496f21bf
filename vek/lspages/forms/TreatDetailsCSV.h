#pragma once
// The livestock wizard's page that follows the file page when the file names treatments: one row per treatment
// read from the file (its name, batch number and dose), matched here to a livestock activity, a batch and location
// and a default dose per head. The page writes nothing when the job is saved and deletes nothing.

#include "vek/entry/panels/MultiPanel.h"

#include <QSet>

class TTreatDetailsFormCSV : public TMultiPanelForm {
    Q_OBJECT
public:
    explicit TTreatDetailsFormCSV(QWidget *Parent = nullptr);
    ~TTreatDetailsFormCSV() override;

    QLabel *stOnlyView;
    QAction *NewActivity1, *Consumables1, *InventoryOfConsumables1;

    // Set while the treatment column is being settled: the column handlers then do nothing.
    bool Updating = false;

    bool ViewOnly() const;
    // Next or Finish (as pages follow this one) while the current row has an activity; false when view-only.
    bool UpdateWizardButtons();
    // The activities again; rows whose activity is not listed (unmatched ones too) removed.
    void RevalidateRows();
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
    void WireFields();
    void FillOperationList();
    bool PagesFollow() const;
    QSet<int> FOperations;
};
