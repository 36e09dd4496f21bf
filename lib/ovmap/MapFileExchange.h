#pragma once
// The interactive imports and exports of GIS data from a map view: ESRI shapefiles (with the ArcXML project), the
// layer exchange text, MapInfo interchange files and drawing exchange (DXF) files. Files are chosen through MapFileChoice, options in the export dialog, the target system
// in the coordinate-system choice; the formats are lib/ovmapbase's.

#include "lib/ovmapbase/MapFileDXF.h"
#include "lib/ovmapbase/MapFileMapInfo.h"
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

// A chosen .MIF becomes a new layer of the "MapInfo" group; false when the file choice was cancelled.
bool ImportMapInfoFile(TMapView *View);
// A chosen .DXF becomes a new "<name> (DXF)" group of the view's default map; false when cancelled.
bool MapImportDXFFile(TMapView *View);
void DoDXFImport(TMapView *View, TMapLayerGroup *Group, const QString &FileName);
// The exportable layers into one chosen .dxf in a chosen system; false when a dialog was cancelled.
bool MapExportDXFFile(TMapView *View);

} // namespace MapFileExchange
