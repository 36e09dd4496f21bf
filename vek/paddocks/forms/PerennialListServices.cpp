/*
 * Connects the perennial crop dialog to the list dialogs and the deletion engine by filling one
 * shared table of callbacks. The dialog finds that table in the registry by its type and tests a
 * callback before calling it, so until it is filled its New buttons do nothing.
 */
#include "vek/paddocks/forms/PerennialListServices.h"

#include "vek/lists/forms/CloneName.h"
#include "vek/lists/RecDelete.h"
#include "vek/lists/forms/fmCropNames.h"
#include "vek/lists/forms/fmCropVariety.h"
#include "vek/paddocks/forms/PerennialsForm.h"
#include "vek/base/Registry.h"
#include "vek/vineyard/ViticultureConfigCopy.h"

namespace PerennialListServices {

bool ShowAddCloneNameDialog(int Mode, QString &Name, int VarietyID, int &RecordID)
{
    if (Mode == 1) {
        int id = 0, second = -1;
        if (!CloneName::ShowCloneNameDialog(CloneName::ckRootstock, Name, id, second))
            return false;
        RecordID = id;
        return true;
    }
    // Any mode other than 1 is handled as a clone. The variety goes in as a local copy, so the
    // caller's VarietyID cannot change, and on cancel RecordID keeps the value it came with.
    int variety = VarietyID, clone = 0;
    if (!CloneName::ShowCloneNameDialog(CloneName::ckClone, Name, variety, clone))
        return false;
    RecordID = clone;
    return true;
}

void InstallPerennialListServices()
{
    Perennials::TListServices &services = Registry::Entry<Perennials::TListServices>();
    services.ShowNewCropDialog = [](TDataSet *CropTable) { return fmCropNames::ShowNewCropDialog(CropTable); };
    services.ShowNewVarietyDialog = [](TDataSet *VarietyQuery, int CropID, int PlantUnitID) {
        return fmCropVariety::ShowNewVarietyDialog(VarietyQuery, CropID, PlantUnitID);
    };
    services.ShowAddCloneNameDialog = &ShowAddCloneNameDialog;
    services.DeleteFromConfig = [](int Kind, int ID) { return RecDelete::DeleteFromConfig(Kind, ID); };
    // A new crop of a viticulture-only dataset takes the master crop's configuration (every default table).
    services.CopyMasterCropConfig = [](int) { ViticultureOnly::VitiUpdateCropConfigurationItems(); };
}

} // namespace PerennialListServices
