// The farm map window's commands on stored maps, views and images: a map of the store opened into the view or the
// view's map saved under a name, a saved view opened, a picture file loaded as an image onto the aerial photo
// layer, and a stored image exported with its description file.

#include "vek/farmmap/forms/FarmMapView.h"

#include "lib/ovmap/MapOpenDialogs.h"
#include "lib/ovmap/MapPhotoForm.h"
#include "lib/ovmap/MapStoreFill.h"
#include "lib/ovmap/MapUtil.h"
#include "lib/ovmap/MapView.h"
#include "lib/ovmapbase/MapImage.h"
#include "lib/ovmapbase/MapLayerUtil.h"

#include <QTreeWidget>

#include <memory>

void TFarmMapViewForm::OpenMapClick()
{
    const std::optional<TMapFileInfo> chosen = MapOpenDialogs::MapOpenDialog(false);
    if (!chosen || chosen->FileType != ftDatabase)
        return;
    TMap *map = TMapManager::Instance()->LoadMapID(chosen->MapID);
    if (!map)
        return;
    // A map the view shows already keeps its layers as they are.
    MapView->AddMap(map);
    MapView->ZoomToVisibleObjects();
    MapView->InvalidateMap();
    RefreshLayerList();
}

void TFarmMapViewForm::SaveMapAsClick()
{
    TMap *map = MapView->GetDefaultMap();
    if (!map)
        return;
    QString name = map->Description;
    if (!MapOpenDialogs::MapSaveAsDialog(name))
        return;
    map->Description = name;
    map->SetModified(true);
    SaveClick();
}

void TFarmMapViewForm::OpenViewClick()
{
    int viewID = MapView->ViewIDValue();
    if (!MapOpenDialogs::MapViewOpenDlg(viewID, vtUserView))
        return;
    MapView->SetViewID(viewID);
    ReloadView();
}

void TFarmMapViewForm::LoadImageClick()
{
    int imageID = -1;
    // A picture without coordinates is geo-located in the image library window first; a cancelled one stays
    // stored for the image list.
    const bool placed = MapPhoto::MapImportImage(mcWGS84, imageID);
    auto image = std::make_unique<TMapImage>();
    if (imageID > 0)
        image->SetImageID(imageID);
    if (Images->isVisible())
        MapStore::FillImages(Images, imageID, false, -1, -1, -1);
    if (!placed)
        return;
    TMap *map = MapView->GetDefaultMap();
    // A picture without a place is only stored; the image list offers it.
    if (!map || !image->GetHasCoords())
        return;
    TMapLayer *layer = MapUtil::MakeAerialPhotoLayer(map);
    layer->ForceLoad();
    TMapObject *shown = nullptr;
    for (TMapObject *object : layer->Objects())
        if (object->ObjectType == 8 && object->ExtraID == image->ImageID)
            shown = object;
    if (!shown)
        shown = new TMapObject(layer, image.release());
    const bool listed = MapView->VisibleLayerIndexOf(layer) >= 0;
    MapView->AddVisibleLayer(layer, true);
    // Beneath the other layers of its group, as the map orders it.
    if (!listed)
        MapView->MoveLayerToFirstOfGroup(layer);
    MapView->ZoomToObject(shown);
    MapView->InvalidateMap();
    RefreshLayerList();
}

void TFarmMapViewForm::ExportImageClick()
{
    MapView->ShowExportImageDlg();
}
