#pragma once
// One list screen for two small lists: the weeds and pasture species (targets of type 2) that monitoring records
// name, and the pest growth stages a pest reading can carry. The mode picks the table, the words and the dialog
// and removal routine behind the buttons.

#include "vek/clients/forms/ListMaintenance.h"

class TDataSet;

class TfrmWeedsPastureAndPestStagesList : public TListMaintenanceForm {
    Q_OBJECT
public:
    enum TMode { lmWeeds, lmPestStages };
    explicit TfrmWeedsPastureAndPestStagesList(TMode Mode, QWidget *Parent = nullptr);

    TMode Mode() const { return FMode; }
    // An item was removed while the screen was open.
    bool ItemRemoved() const { return FItemRemoved; }
    QPushButton *btnHelp() const { return FHelpButton; }

    void btnAddClick() override;
    void btnEditClick() override;
    void btnDeleteClick() override;
    void SetButtons() override;

private:
    void SetColumns();
    int CurrentKey() const;

    TMode FMode;
    bool FItemRemoved = false;
    QPushButton *FHelpButton;
};

namespace fmWeedsPastureAndPestStagesList {

// The weeds and pasture species list; after a removal the whole activity diary is rebuilt.
void ShowWeedsAndPastureList();
void ShowPestGrowthStagesList();
// Detaches the stage from the monitoring records and deletes it with everything that refers to it, after both
// questions, in one transaction; true when removed.
bool RemovePestGrowthStage(TDataSet *Table);

} // namespace fmWeedsPastureAndPestStagesList
