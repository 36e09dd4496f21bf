#pragma once
// The list of general overheads of every client kept in the database, with Add, Edit and Delete.

#include "vek/clients/forms/ListMaintenance.h"

class TfrmOverheads : public TListMaintenanceForm {
    Q_OBJECT
public:
    explicit TfrmOverheads(QWidget *Parent = nullptr);

    TovQuery *qryOverheads() const { return Query(); }

    // Hides all fields but the name and the pick-list flag and opens the list.
    void Prepare();
    void btnAddClick() override;
    void btnEditClick() override;
    void btnDeleteClick() override;
    void SetButtons() override;

private:
    void SetFields();
};

namespace Overheads {

// Shows the list while the setting "GeneralOverheads" is on, then refreshes the docked view.
void ShowGeneralOverheads();
void RegisterOverheadsCommands();

} // namespace Overheads
