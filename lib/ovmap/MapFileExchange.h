#pragma once
// The interactive imports and exports of GIS data from a map view: ESRI shapefiles (with the ArcXML project) and
// the layer exchange text. Files are chosen through MapFileChoice, options in the export dialog, the target system
// in the coordinate-system choice; the formats are lib/ovmapbase's.

#include "lib/ovmapbase/MapFileShape.h"
#include "lib/ovmapbase/MapFileVDX.h"

class TMapView;

namespace MapFileExchange {

// The shown layers of the view's visible-layer list that are in memory and neither loaded by hand nor work layers.
QList<TMapLayer *> ExportableLayers(TMapView *View);

// Each chosen .shp becomes a layer of the "ESRI" group; false when the file choice was cancelled.
bool MapImportShapeFile(TMapView *View);
// The data-mode import with a view: the view is not needed there.
bool MapImportShapeFile(TMapView *View, TMapLayer *Layer, const QString &FileName,
                        const MapFileShape::TMapSHPDataEvent &Event);
// Every exportable layer into a chosen folder and system; false when a dialog was cancelled.
bool MapExportShapeFile(TMapView *View);
bool MapExportShapeFileForVRT(TMapView *View, TMapLayer *Layer, const QString &Folder);

// With an empty FileName the export dialog asks for it.
void MapExportVDX(TMapView *View, const QString &FileName, bool Restrict, bool IncludePartial, bool ForceLoad,
                  const QString &Product, const QString &Version);
// With an empty FileName the group import dialog asks for it and names the new group; false when cancelled.
bool MapImportVDX(TMapView *View, const QString &FileName, TMapLayerGroup *LayerGroup,
                  const TMapVDXDataEvent &OnObject);

} // namespace MapFileExchange
