#pragma once
// The master-list dialogs and the configuration deletion of the lists that the perennial crop dialog calls:
// installed at start-up, so that the dialog itself needs only its services.

#include <QString>

namespace PerennialListServices {

// The "Add Clone Name" dialog: mode 1 adds a rootstock, 0 a clone of the variety. Name and RecordID take the saved
// row's name and ID (the clone's CloneID); true when the list changed.
bool ShowAddCloneNameDialog(int Mode, QString &Name, int VarietyID, int &RecordID);

// Points the perennial crop dialog's list services at the crop, variety and clone dialogs and at the deletion
// engine. Start-up calls it once.
void InstallPerennialListServices();

} // namespace PerennialListServices
