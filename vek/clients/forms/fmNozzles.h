#pragma once
// The list of spray nozzles (or droplet sizes) that spray records choose from: the rows shared by every client
// and those of the current client, with Add, Edit and Delete (Delete only for users allowed to delete).

#include "vek/clients/forms/ListMaintenance.h"

class TfrmNozzles : public TListMaintenanceForm {
    Q_OBJECT
public:
    explicit TfrmNozzles(QWidget *Parent = nullptr);

    TovQuery *qryNozzles() const { return Query(); }

    void btnAddClick() override;
    void btnEditClick() override;
    void btnDeleteClick() override;
    void SetButtons() override;

private:
    void SetFields();
};

namespace fmNozzles {

void ShowNozzles();
// The menu command of the list.
void RegisterNozzlesCommands();

} // namespace fmNozzles
