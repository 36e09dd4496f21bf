#pragma once
// The farm map side of a positioned test file: the layer group of the data kind and the season's layer on the
// view's default map, one point per sample (blue, labelled with its site) and its MapLinks row, the record's MapID
// pointing at the link. Everything written joins the import's transaction.

#include <QString>
#include <QVariant>

#include <functional>

class TMap;
class TMapLayer;
class TMapLayerGroup;

namespace LabTests {

// The map view the points are drawn on, given by the import window.
struct TImportMapView {
    TMap *DefaultMap = nullptr;
    std::function<bool()> Modified;             // the view's maps have unsaved changes
    std::function<void()> Save;                 // saves every map of the view
    std::function<void(TMapLayer *)> ShowLayer; // adds a layer to the view's visible layers
    // The question before a positioned import when the view has unsaved changes: true on Yes.
    std::function<bool(const QString &Text)> AskSave;
};

// Asks to save the view's unsaved changes first and saves them on Yes; false when the answer was not Yes.
bool SaveMapBeforeImport(const TImportMapView &View);

// The group of that name on the view's default map (found by name, ignoring case, or made), and the layer named
// Layer in it (found, or made under a name no loaded layer bears), shown by the view and marked modified. Errors
// raise.
TMapLayerGroup *FindOrAddLayerGroup(const TImportMapView &View, const QString &Name);
TMapLayer *FindOrAddSeasonLayer(const TImportMapView &View, TMapLayerGroup *Group, const QString &Name);

// Links the record (JobNo of Table, its MapID) to a point at (X, Y) on Layer: a link the record already has keeps
// its object when the object is loaded; otherwise a new link number is taken, its row added and the record's MapID
// set. A missing object is made. The link row's fields are written again.
void LinkRecordToPoint(const QString &Table, int JobNo, int MapID, int PdkID, const QString &Year, double X, double Y,
                       const QString &Site, TMapLayer *Layer);

// The bounds of the group and layer recomputed after the points were added, then the view's maps saved when they
// have changes.
void FinishMapImport(const TImportMapView &View, TMapLayerGroup *Group, TMapLayer *Layer);

// After a failed import: the points it made in memory are dropped with the loaded maps, so nothing unstored is
// drawn or saved later.
void DropMapChanges();

} // namespace LabTests
