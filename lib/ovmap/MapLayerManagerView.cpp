// The layer manager's calls on its map view, kept apart from the window's grid code.

#include "lib/ovglob/AppHooks.h"
#include "lib/ovmap/MapLayerManager.h"
#include "lib/ovmap/MapLayerManagerView.h"
#include "lib/ovmap/MapView.h"

#include <QPushButton>

namespace MapLayerManagerView {

bool ShiftDown(TMapView *View)
{
    return View->KeyState().Shift;
}

void UpdateLayersForUser(TMapView *View)
{
    View->UpdateLayersForUser();
}

void ClearActiveLayer(TMapView *View)
{
    View->Edit()->SetActiveLayer(nullptr);
}

void LayersChanged(TMapView *View)
{
    View->Statistic(siLayersChanged, nullptr);
}

} // namespace MapLayerManagerView

namespace MapLayerManager {

bool ChooseLayer(TMapView *View, TMap *Map, TChooseLayerFlags Flags, TMapLayer *&Layer)
{
    // A missing map manager or view gives False with no message; a view without maps is reported
    // to the user below.
    if (!TMapManager::Instance() || !View)
        return false;
    if (View->Maps().Count() == 0) {
        AppHooks::ShowMessage(QStringLiteral("No maps for current view!"));
        return false;
    }
    TLayerManagerForm form(View, Flags, View->window());
    View->ApplyVisibleLayersToMaps();
    // While sketching or reporting, creating, deleting and renaming are off; this loop leaves the
    // visibility and order buttons alone.
    if (View->Sketching() || View->Reporting())
        for (QPushButton *button : {form.btnNewLayer, form.btnDeleteLayer, form.btnRenameLayer, form.btnNewGroup,
                                    form.btnDeleteGroup, form.btnRenameGroup})
            button->setEnabled(false);
    // A Map that is null or not among the view's maps falls back to the first one, which exists
    // because the count was checked above.
    form.SetMap(Map && View->Maps().IndexOf(Map) >= 0 ? Map : View->Maps().GetMap(0));
    form.SetCurrentLayer(Layer);
    form.FitGroupColumn(5);
    const bool ok = form.exec() == QDialog::Accepted;
    if (ok) {
        // Layer is written only on OK, so after Cancel the caller still holds the layer it passed
        // in.
        Layer = form.CurrentLayerPtr();
        for (TMap *map : View->Maps())
            View->FetchVisibleLayersFromMap(map);
        View->UpdateLayersForUser();
    }
    // Recorded for Cancel as well, because changes made in the window have already reached the
    // model.
    LayersModified = form.IsChanged();
    return ok;
}

} // namespace MapLayerManager
