#pragma once
// ASCII drawing exchange files (DXF, release 12) read into a layer group, one map layer per drawing layer, and
// written from a view's visible layers. The import takes lines, points, polylines, regions, shapes and texts;
// the export writes polylines (one per part), points, circles and texts in a chosen coordinate system. Numbers
// are always written with ".", texts in Windows-1252.
//
// The coordinate question of the import goes through the shapefile import's hook (MapShapeHooks), so the map's
// window library asks it the same way.

#include "lib/ovmapbase/MapFileShape.h"

#include <QList>
#include <QString>

#include <functional>

namespace MapFileDXF {

// The drawing colours by index, as colour values ($00BBGGRR): index 0 to 12 (12 serves the export only).
extern const TMapColor DXFColours[13];
// The import's colour of an index: the table's for 0 to 11, $C0C0C0 for any other.
TMapColor ColourOfIndex(int Index);
// The index of the table's colour nearest to Colour (sum of the differences of red, green and blue); on a tie the
// lower index.
int NearestColourIndex(TMapColor Colour);

extern const QString BinaryDXFText;

// Imports the drawing into layers of Group: entities of the ENTITIES section, and when that leaves no layer,
// the entities of both ENTITIES and BLOCKS. ShowLayer (may be empty) is told of every new layer. Bad lines are
// reported with their line number and reading goes on; a binary drawing is refused with BinaryDXFText; a
// cancelled coordinate question ends in the silent abort, what was read staying. A file that cannot be opened
// raises the file helpers' error.
void DoDXFImport(TMapLayerGroup *Group, const QString &FileName, const std::function<void(TMapLayer *)> &ShowLayer);

struct TDXFExport {
    // The exported layers in order (each holding an object that can be exported).
    QList<TMapLayer *> Layers;
    // The number the layer table states: every layer of the view's visible-layer list.
    int VisibleLayerCount = 0;
    // The view's system (read with zone 0) and the file's.
    TMapCoordSystem From = mcWGS84;
    TMapCoordSystem Target = mcWGS84;
    // The view's visible rectangle is Filter.Visible.
    MapFileShape::TShapeFilter Filter;
};

// Writes the file (replacing one that is there); the number of objects written. A file that cannot be created
// raises the file helpers' error.
int WriteDXF(const QString &FileName, const TDXFExport &Export);

} // namespace MapFileDXF
