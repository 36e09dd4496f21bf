// The object and layer commands hosts put on a map view: each opens its dialog and applies the result.

#include "lib/ovmap/MapView.h"

#include <cmath>

namespace {

// ShowMoveObjectToNewLayerDlg, ShowCopyObjectToNewLayerDlg and CommandObjects share this message
// for the case of neither an active nor a selected object.
const QString SelectFirst = QStringLiteral("You need to select an object first...");

} // namespace

void TMapView::ShowLayerManager()
{
    // The variable seeds the dialog and carries its answer back. The active layer changes only
    // when the host has set a ChooseLayer entry and that entry returns true.
    TMapLayer *layer = FEdit->ActiveLayer();
    const auto &choose = MapViewDialogs().ChooseLayer;
    if (choose && choose(this, GetDefaultMap(), 0, layer))
        FEdit->SetActiveLayer(layer);
}

bool TMapView::ShowCircleRadiusDlg()
{
    TMapObject *circle = FEdit->ActiveObject();
    if (!circle || circle->ObjectType != 4) {
        AppHooks::ShowMessage(QStringLiteral("You need to select a circle object first..."));
        return false;
    }
    if (circle->PointCount() < 2) {
        AppHooks::ShowMessage(QStringLiteral("The object is not completely drawn."));
        return false;
    }
    // Length gives the dialog its starting radius. A missing or refused dialog leaves the circle
    // as it was, since none of its points has been written yet.
    double radius = circle->Length();
    const auto &dialog = MapViewDialogs().ShowCircleRadiusDlg;
    if (!dialog || !dialog(radius))
        return false;
    // The old outline is invalidated before the points change and the new one after UpdateBounds.
    // With one call alone, a circle that shrinks or grows would leave a stale part on screen.
    InvalidateMapAtObject(circle);
    // The circle is kept as the corners of its bounding square, resized on the MGA grid about its centre.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, zone = 0, zone2 = 0;
    TMapPoint *a = circle->Point(0), *b = circle->Point(1);
    MapCoords::ConvertCoords(FCoordSystem, a->GetX(), a->GetY(), 0, mcMGA94, x1, y1, zone);
    // The zone found for the first corner is passed in for the second, so both lie on one grid and
    // can be averaged even when the circle straddles a zone border.
    MapCoords::ConvertCoords(FCoordSystem, b->GetX(), b->GetY(), zone, mcMGA94, x2, y2, zone2);
    const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    double nx = 0, ny = 0, nz = 0;
    // With centre (500, 500) and radius 100 the corners become (400, 600) and (600, 400). The zone
    // handed back in nz is not used.
    MapCoords::ConvertCoords(mcMGA94, cx - radius, cy + radius, zone, FCoordSystem, nx, ny, nz);
    a->SetX(nx);
    a->SetY(ny);
    MapCoords::ConvertCoords(mcMGA94, cx + radius, cy - radius, zone, FCoordSystem, nx, ny, nz);
    b->SetX(nx);
    b->SetY(ny);
    circle->UpdateBounds();
    InvalidateMapAtObject(circle);
    return true;
}

bool TMapView::ShowCheckpointToolbar()
{
    const auto &dialog = MapViewDialogs().ShowMapCheckpointsForm;
    return dialog && dialog(this);
}

bool TMapView::ShowExportImageDlg()
{
    const auto &dialog = MapViewDialogs().ShowExportImageDlg;
    return dialog && dialog();
}

bool TMapView::ShowMapRelocateDlg()
{
    const auto &dialog = MapViewDialogs().ShowMapRelocateDlg;
    return dialog && dialog(this);
}

void TMapView::PrintDesignDlg(int Options)
{
    if (const auto &dialog = MapViewDialogs().ShowMapPrintDlg)
        dialog(this, Options);
}

TMapLayer *TMapView::ShowMoveObjectToNewLayerDlg()
{
    TMapObject *active = FEdit->ActiveObject();
    const QList<TMapObject *> &selection = FEdit->Selection;
    if (!active && selection.isEmpty()) {
        AppHooks::ShowMessage(SelectFirst);
        return nullptr;
    }
    // Without an active object the layer comes from the first selected entry that is not null.
    TMapLayer *source = active ? active->Layer() : nullptr;
    for (int i = 0; !source && i < selection.size(); ++i)
        if (selection[i])
            source = selection[i]->Layer();
    if (OnBeforeDeleteLayer)
        OnBeforeDeleteLayer(this, source);
    TMapLayer *chosen = source;
    const auto &choose = MapViewDialogs().ChooseLayer;
    if (!choose || !choose(this, nullptr, 0, chosen) || !chosen)
        return nullptr;
    const TMapLayer *own = active ? active->Layer() : selection.first()->Layer();
    if (chosen == own)
        return nullptr;
    // selection is a reference to the editor's own list, which the next line empties. The loop
    // needs this copy or it would have nothing to move.
    const QList<TMapObject *> moving = selection;
    FEdit->Selection.clear();
    for (TMapObject *object : moving)
        if (object)
            object->SetLayer(chosen);
    // The active object need not be among the selected ones, so it is moved separately. The layer
    // test spares a second SetLayer when the loop has already moved it.
    if (active) {
        FEdit->SetActiveObject(nullptr);
        if (active->Layer() != chosen)
            active->SetLayer(chosen);
    }
    InvalidateMap();
    return chosen;
}

TMapLayer *TMapView::ShowCopyObjectToNewLayerDlg()
{
    TMapObject *active = FEdit->ActiveObject();
    if (!active) {
        if (FEdit->Selection.isEmpty())
            AppHooks::ShowMessage(SelectFirst);
        return nullptr;
    }
    TMapLayer *chosen = active->Layer();
    const auto &choose = MapViewDialogs().ChooseLayer;
    if (!choose || !choose(this, nullptr, 0, chosen) || !chosen || chosen == active->Layer())
        return nullptr;
    // Each object once: the active object is usually among the selected ones too.
    QList<TMapObject *> sources;
    for (TMapObject *object : FEdit->Selection)
        if (object && object != active)
            sources << object;
    sources << active;
    // CopyToLayer may give no copy, and such an object is passed over. The modified flag goes on
    // the copy, so the source object's flags stay as they are.
    for (TMapObject *source : sources)
        if (TMapObject *copy = source->CopyToLayer(chosen))
            copy->SetFlags(copy->Flags() | ofModified);
    InvalidateMap();
    return chosen;
}

void TMapView::CreatePointViaDlg()
{
    TMapLayer *layer = FEdit->ActiveLayer();
    if (!layer) {
        AppHooks::ShowMessage(QStringLiteral("Please choose a layer first..."));
        return;
    }
    double x = 0, y = 0, z = 0;
    const auto &dialog = MapViewDialogs().ShowMapGetCoordsDlg;
    if (!dialog || !dialog(FCoordSystem, x, y, z))
        return;
    auto *point = new TMapObject(layer, 3);
    TMapPoint::Create(point, x, y, 0);
    point->UpdateBounds();
    // The point already exists when the question is asked: Cancel has to delete it again, No keeps
    // it without moving the view. A point inside the window raises no question.
    if (!MapCoords::IsLogPtInRect({x, y}, FWindow)) {
        // Cancel stands for the Abort button of the question.
        switch (AppHooks::AskYesNoCancel(QStringLiteral("Point is not within current view!\n\nZoom to point?"))) {
        case TAppAnswer::Cancel:
            delete point;
            break;
        case TAppAnswer::Yes:
            ZoomToObject(point);
            break;
        case TAppAnswer::No:
            break;
        }
    }
    InvalidateMap();
}

// Lists the active object once and last, even when it is selected too. The two move commands
// depend on that order, because the object moved last ends up outermost.
QList<TMapObject *> TMapView::CommandObjects()
{
    TMapObject *active = FEdit->ActiveObject();
    if (!active && FEdit->Selection.isEmpty()) {
        AppHooks::ShowMessage(SelectFirst);
        return {};
    }
    QList<TMapObject *> objects;
    for (TMapObject *object : FEdit->Selection)
        if (object && object != active)
            objects << object;
    if (active)
        objects << active;
    return objects;
}

void TMapView::MoveObjectToBack()
{
    for (TMapObject *object : CommandObjects())
        if (TMapLayer *layer = object->Layer()) {
            // DrawLayer draws index 0 first, so it lies behind the rest. With A and B selected and
            // C active on one layer, the moves leave C, B, A at the start of the list.
            layer->Objects().Move(layer->Objects().IndexOf(object), 0);
            InvalidateMapAtObject(object);
        }
}

void TMapView::MoveObjectToFront()
{
    for (TMapObject *object : CommandObjects())
        if (TMapLayer *layer = object->Layer()) {
            // The last index is drawn over the rest of the layer. A, B and C keep their order
            // here, and the active object finishes on top.
            layer->Objects().Move(layer->Objects().IndexOf(object), layer->Objects().Count() - 1);
            InvalidateMapAtObject(object);
        }
}
