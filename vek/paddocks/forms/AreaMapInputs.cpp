// The area map's inputs from the page, kept apart from AreaMapView.cpp: the page's grid header and the map
// view's header declare clashing names.
#include "vek/paddocks/forms/AreaMapView.h"

#include "vek/paddocks/AreaPanel.h"
#include "vek/records/PadWizGlobals.h"

#include <QCheckBox>

namespace AreaMapView {

TSelectableInputs InputsOf(TAreaPanelForm *Page, TAreaList &Crops)
{
    TSelectableInputs in;
    in.SelectCrops = Page->cbMapObjectSelectionMode->isChecked();
    in.CroppedColumn = Page->ShowCropAreaColumn;
    in.SeedingJob = Page->IsSeedingJob();
    in.EditingSeeding = Page->IsEditingSeedingJob();
    in.EditMode = WizardData().EditMode;
    Page->GetActiveAreaInfoList(Crops, true);
    in.Crops = &Crops;
    return in;
}

} // namespace AreaMapView
