#pragma once
// The graphic part of a MapInfo Interchange File (.MIF) read into one map layer: regions, lines, points,
// polylines, rectangles, ellipses and texts, styled by the Pen, Brush and Font statements that follow them. The
// attribute file (.MID) is not read. The file's coordinate system is recognised from its first coordinate (degrees
// below 180) or, above 150000, asked through the shapefile import's coordinate question; the header's CoordSys is
// not read. The file is read whole in memory with any line ends and never written.

#include "lib/ovmapbase/MapStore.h"

#include <QString>

namespace MapFileMapInfo {

// Reads the file into Layer, converting into Map's system; nothing happens without a map. "No data found in file"
// is raised when no line starts with "Data"; a file that cannot be read shows "File error .. " and its message; a
// cancelled coordinate question ends in the silent abort (objects made so far stay). Fast-add mode and the
// hourglass are given back however the import ends.
void DoMapInfoImport(TMap *Map, TMapLayer *Layer, const QString &FileName);

// The tokens of one statement line: lower case, brackets and commas separating, a double-quoted text one token
// (quotes removed); token 0 is the keyword.
QStringList StatementTokens(const QString &Line);

} // namespace MapFileMapInfo
