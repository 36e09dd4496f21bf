#pragma once
// The farm map window's GIS data commands: ESRI shapefiles in and out, MapInfo files in, drawing exchange (DXF)
// files in and out, and layers in and out through the layer exchange file.

class QMenuBar;
class TFarmMapViewForm;

namespace FarmMapExchange {
// Adds the "GIS Data" menu to the window's menu bar.
void AddCommands(TFarmMapViewForm *Form, QMenuBar *Bar);
} // namespace FarmMapExchange
