// The services of the map view beside drawing: the screen region of an object (hit testing, redrawing one
// object), repainting every view, the layer menu, deleting through the view, the circle statistics, the
// read-only, restriction and zone queries, and the hint at the mouse.

#include "lib/ovmapbase/CoordConverter.h"
#include "lib/ovmap/MapExportImage.h"
#include "lib/ovmap/ExportBMP.h"
#include "lib/ovmap/MapDeleteObjects.h"
#include "lib/ovmap/MapGetCoords.h"
#include "lib/ovmap/MapPrint.h"
#include "lib/ovmap/MapGetNote.h"
#include "lib/ovmap/MapGetText.h"
#include "lib/ovmap/MapLayerManager.h"
#include "lib/ovmap/MapPickObject.h"
#include "lib/ovmap/MapPickRadius.h"
#include "lib/ovmap/MapPickSymbol.h"
#include "lib/ovmap/MapPolyAreasDlg.h"
#include "lib/ovmap/MapPickCheckpoint.h"
#include "lib/ovmap/MapRelocate.h"
#include "lib/ovmap/MapRemoveExcess.h"
#include "lib/ovmap/MapView.h"
#include "lib/ovmap/MapViewSaveAs.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

// Types 17 and 18 share the outline handling of type 1, so the region code maps them there before
// it branches; other types pass through unchanged.
int BaseTypeOf(int Type)
{
    return Type == 17 || Type == 18 ? 1 : Type;
}

// The region of a path's figures: alternate figures toggle, winding ones add up.
QRegion RegionOfPath(const QPainterPath &Path)
{
    // Subpaths are combined one at a time. With the odd-even rule, a 4 by 4 box inside a 10 by 10
    // box cuts a hole and leaves 100 - 16 = 84 pixels; with the winding rule the result stays at
    // 100.
    QRegion region;
    for (const QPolygonF &figure : Path.toSubpathPolygons()) {
        // An upright rectangle covers its pixels up to, not including, its right and bottom edges.
        const bool box = QPolygonF(figure.boundingRect()) == figure;
        // A box from (10,10) to (20,15) covers columns 10 to 19 and rows 10 to 14. The test above
        // compares corner by corner, so a rectangle whose points start at another corner or run
        // the other way is handled as a polygon.
        const QRegion part =
            box ? QRegion(figure.boundingRect().toRect()) : QRegion(figure.toPolygon(), Path.fillRule());
        region = Path.fillRule() == Qt::OddEvenFill ? region.xored(part) : region.united(part);
    }
    return region;
}

} // namespace

// ---- Regions ---------------------------------------------------------------------------------------------------

QPainterPath TMapView::GetObjectPath(TMapObject *Object)
{
    // The path is in device pixels and stays empty for a null object or a point count that does
    // not fit the type. GetObjectRgn turns it into a region, so a shape added here takes part in
    // hit testing and redrawing.
    QPainterPath path;
    if (!Object)
        return path;
    const auto device = [this](const TMapPoint *Point) {
        TPoint d;
        MapLPtoDP(Point->GetX(), Point->GetY(), d);
        return QPoint(d.X, d.Y);
    };
    const int type = BaseTypeOf(Object->ObjectType);
    switch (type) {
    case 1: {
        std::vector<QPoint> points;
        std::vector<int> sizes;
        int parts = 0, count = 0;
        PointsToPoly(Object, points, parts, sizes, count);
        path.setFillRule(Qt::OddEvenFill);
        // A single part with two points is a rectangle given by opposite corners, normalized
        // because they may come in either order. With fewer than two points the path stays empty.
        if (parts <= 1) {
            if (count == 2)
                path.addRect(QRectF(QPointF(points[0]), QPointF(points[1])).normalized());
            else if (count > 2)
                path.addPolygon(QPolygon(QList<QPoint>(points.begin(), points.begin() + count)));
        } else {
            // The parts lie one after the other in points: sizes of 4 and 3 mean points 0 to 3 and
            // 4 to 6. The second bound in the loop stops at the end of the array if the sizes add
            // up to more. Under the odd-even rule a part inside another one becomes a hole.
            size_t start = 0;
            for (int k = 0; k < parts; ++k) {
                const size_t n = size_t(sizes[size_t(k)]);
                QPolygon poly;
                for (size_t i = start; i < start + n && i < points.size(); ++i)
                    poly << points[i];
                path.addPolygon(poly);
                path.closeSubpath();
                start += n;
            }
        }
        break;
    }
    case 3:
        if (Object->PointCount() >= 1) {
            const QPoint c = device(Object->Point(0));
            // A fixed 13 by 13 pixel box around the point, whatever the map scale: a centre at
            // (100,50) covers 94 to 106 across and 44 to 56 down.
            path.addRect(QRectF(c.x() - 6, c.y() - 6, 13, 13));
        }
        break;
    case 4:
        if (Object->PointCount() == 2)
            path.addEllipse(QRectF(QPointF(device(Object->Point(0))), QPointF(device(Object->Point(1)))).normalized());
        break;
    case 5: {
        // This canvas has no device and serves only to measure the glyph with the object's font.
        // The symbol is measured at factor 1, while text objects below use TextZoom.
        TMapCanvas metrics(nullptr);
        QPoint c;
        if (Object->PointCount() >= 1 && SetupMapTextFont(Object, metrics, 1, c)) {
            const QString glyph{QChar(Object->Style().stFillChar)};
            const int w = metrics.TextWidth(glyph), h = metrics.TextHeight(glyph);
            // The box is centred on the point. The halves are integer divisions, so a glyph 15
            // pixels wide gets 7 on either side, a box of 14.
            path.addRect(QRectF(QPointF(c.x() - w / 2, c.y() - h / 2), QPointF(c.x() + w / 2, c.y() + h / 2)));
        }
        break;
    }
    case 6: {
        TMapCanvas metrics(nullptr);
        QPoint at;
        if (Object->PointCount() >= 1 && SetupMapTextFont(Object, metrics, TextZoom, at)) {
            const QString text = Object->GetText();
            const int w = metrics.TextWidth(text), h = metrics.TextHeight(text);
            const int e = Object->Style().stFontEscapement;
            if (e == 0) {
                path.addRect(QRectF(at.x(), at.y(), w, h));
            } else {
                path.setFillRule(Qt::WindingFill);
                // The escapement is in tenths of a degree, counted counter-clockwise, while y
                // grows downwards on screen. For 900 the angle is 360 - 90 = 270 degrees, and the
                // corner (w,0) lands at (x, y - w): the text runs upwards from its anchor.
                const double angle = (360 - e / 10.0) * M_PI / 180;
                QPolygonF corners;
                for (const QPointF &d : {QPointF(0, 0), QPointF(w, 0), QPointF(w, h), QPointF(0, h)})
                    corners << QPointF(at.x() + d.x() * std::cos(angle) - d.y() * std::sin(angle),
                                       at.y() + d.x() * std::sin(angle) + d.y() * std::cos(angle));
                path.addPolygon(corners);
                path.closeSubpath();
            }
        }
        break;
    }
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
        // These types share one outline, the box between exactly two corner points; an object with
        // another point count has no region.
        if (Object->PointCount() == 2)
            path.addRect(QRectF(QPointF(device(Object->Point(0))), QPointF(device(Object->Point(1)))).normalized());
        break;
    default:
        // Other types are left to the hook, which can add figures to the path. Without a hook they
        // have no region and cannot be hit.
        if (OnGetObjectRgn)
            OnGetObjectRgn(this, Object, path);
        break;
    }
    return path;
}

QRegion TMapView::GetObjectRgn(TMapObject *Object)
{
    if (!Object)
        return {};
    const QPainterPath path = GetObjectPath(Object);
    QRegion region;
    const int type = BaseTypeOf(Object->ObjectType);
    // A circle's region is built as an ellipse from the bounding box, without going through
    // polygons. toAlignedRect rounds outwards, so fractional edges do not trim it.
    if (type == 4 && !path.isEmpty())
        region = QRegion(path.boundingRect().toAlignedRect(), QRegion::Ellipse);
    else
        region = RegionOfPath(path);
    // A point or symbol and the label linked to it are one thing on screen.
    if ((type == 3 || type == 5) && Object->ExtraID != 0 && Object->Layer())
        if (TMapObject *linked = Object->Layer()->FindObjectID(Object->ExtraID); linked && linked != Object)
            region = region.united(GetObjectRgn(linked));
    return region;
}

// The bounding box of the whole region, so for a point or symbol it also spans the linked label.
// An object without a region gives an empty rectangle at the origin.
QRect TMapView::GetObjectRect(TMapObject *Object)
{
    const QRegion region = GetObjectRgn(Object);
    return region.isEmpty() ? QRect(0, 0, 0, 0) : region.boundingRect();
}

bool TMapView::RectIsViewable(const TMapRect &Rect) const
{
    // Validity is tested first, then the distance between the north-west and south-east corners
    // must reach 1, so a rectangle shrunk to a point is rejected.
    return MapRectValid(Rect) &&
           MapCoords::LogPtDistance(FCoordSystem, {Rect.West, Rect.North}, {Rect.East, Rect.South}) >= 1;
}

void InvalidateAllMapViews()
{
    for (int i = 0; i < ViewManager::Count(); ++i)
        ViewManager::View(i)->InvalidateMap();
}

// The object is not used to narrow the work: whichever one changed, the registered views are all
// repainted.
void InvalidateMapViewsByObject(TMapObject *)
{
    InvalidateAllMapViews();
}

// ---- Layer menu ------------------------------------------------------------------------------------------------

void TMapView::FillLayerMenu(QMenu *Menu, const std::function<void(int Tag)> &LayerClick,
                             const std::function<void(int Tag)> &CustomClick)
{
    Menu->clear();
    const auto fill = [&](QMenu *Into, TMap *Map) {
        const int mapID = Map->GetID();
        for (TMapLayerGroup *group : Map->Groups())
            for (TMapLayer *layer : group->Layers()) {
                // Layers without lfFixed get no entry of their own; they are reached through
                // "Custom Layers...".
                if (!(layer->Flags() & lfFixed))
                    continue;
                // Packs both IDs into one number: layer 42 of map 3 becomes 300042, and dividing
                // by 100000 gives map 3, remainder 42. This holds as long as layer IDs stay below
                // 100000. The custom entry carries the bare map ID instead.
                const int tag = layer->GetID() + mapID * 100000;
                QAction *item = Into->addAction(layer->Description());
                item->setData(tag);
                // The callback and the tag are captured by value because the menu entry is clicked
                // after this method has returned. With Into as the context object, the connection
                // ends with the menu.
                QObject::connect(item, &QAction::triggered, Into, [LayerClick, tag] {
                    if (LayerClick)
                        AppHooks::Guarded([&] { LayerClick(tag); });
                });
            }
        Into->addSeparator();
        QAction *custom = Into->addAction(QStringLiteral("Custom Layers..."));
        custom->setData(mapID);
        QObject::connect(custom, &QAction::triggered, Into, [CustomClick, mapID] {
            if (CustomClick)
                AppHooks::Guarded([&] { CustomClick(mapID); });
        });
    };
    // A single map puts its layers straight into the menu. With several, each gets a submenu,
    // greyed out when the map does not touch the current window.
    if (FMaps->Count() == 1) {
        fill(Menu, FMaps->GetMap(0));
        return;
    }
    for (TMap *map : *FMaps) {
        QMenu *sub = Menu->addMenu(map->Description);
        sub->setEnabled(MapCoords::DoMapRectIntersect(map->BoundRect(), FWindow));
        fill(sub, map);
    }
}

// ---- Deleting --------------------------------------------------------------------------------------------------

bool TMapView::DeleteObject(TMapObject *Object)
{
    if (!Object)
        return false;
    bool deleted = false;
    BeginUpdate();
    try {
        // This hook is paired with OnAfterDeleteObject, which is called on success and on failure.
        if (OnBeforeDeleteObject)
            OnBeforeDeleteObject(this, Object);
        // The repaint request has to come before the deletion, while the object can still tell
        // where it lies.
        InvalidateMapAtObject(Object);
        // Layer and group are read now because the object cannot be asked once it is deleted.
        TMapLayer *layer = Object->Layer();
        TMapLayerGroup *group = layer ? layer->Group() : nullptr;
        // These lists hold plain pointers, so the object must leave them before it goes, or later
        // code would reach a deleted object.
        FEdit->Selection.removeAll(Object);
        SketchObjects.removeAll(Object);
        SelectableObjects.removeAll(Object);
        if (FEdit->ActiveObject() == Object) {
            // Letting go of the active object may already remove it (an unfinished one).
            const int before = layer ? layer->Objects().Count() : 0;
            FEdit->SetActiveObject(nullptr);
            // The object count tells whether letting go already removed it. If the layer had 5
            // objects and now has 4, the object is gone and a second Delete would touch freed
            // memory; if it still has 5, it is deleted here.
            if (!layer || layer->Objects().Count() == before)
                Object->Delete();
        } else {
            Object->Delete();
        }
        deleted = true;
        if (group)
            group->UpdateBounds();
    } catch (...) {
        // BeginUpdate has to be balanced before the exception travels on. The flag is already true
        // if the failure came from UpdateBounds, so the hook learns that the object itself is
        // gone.
        EndUpdate();
        if (OnAfterDeleteObject)
            OnAfterDeleteObject(this, deleted);
        throw;
    }
    EndUpdate();
    if (OnAfterDeleteObject)
        OnAfterDeleteObject(this, deleted);
    return deleted;
}

void TMapView::DeleteVisibleObjects()
{
    // Letting go of the active object first means that the deletions below cannot hit an object
    // still being edited.
    FEdit->SetActiveObject(nullptr);
    bool restrict = true, excludePartial = false, deleteEmpty = false;
    const auto &dialog = MapViewDialogs().ShowMapDeleteObjectsDlg;
    if (!dialog || !dialog(restrict, excludePartial, deleteEmpty))
        return;
    QStringList names;
    for (size_t i = 0; i < FVisibleLayers.size(); ++i) {
        const TVisibleLayer *entry = FVisibleLayers[i].get();
        TMapLayer *layer = entry->Layer;
        if (!entry->Shown || !layer)
            continue;
        // The name is noted before the tests that skip a layer, so a shown layer that was empty
        // from the start is also removed when deleteEmpty is chosen.
        names << layer->Description();
        const TMapLayerFlags flags = layer->Flags();
        // Passes over layers that are not in memory, load manually, belong to the system, hold
        // nothing or, with restrict set, lie outside the window.
        if (!(flags & lfInMemory) || (flags & lfManualLoading) || (flags & lfSystemWork) ||
            layer->Objects().Count() == 0 || (restrict && !MapCoords::DoMapRectIntersect(layer->BoundRect(), FWindow)))
            continue;
        if (OnBeforeDeleteLayer)
            OnBeforeDeleteLayer(this, layer);
        // The objects are gathered first and deleted afterwards, because deleting changes the very
        // list that the loop walks.
        QList<TMapObject *> chosen;
        for (TMapObject *object : layer->Objects()) {
            if (restrict) {
                // With restrict set, touching the window is enough to be chosen; excludePartial
                // then demands that the object lies fully inside. Without restrict, excludePartial
                // has no effect.
                if (!MapCoords::DoMapRectIntersect(object->BoundRect(), FWindow))
                    continue;
                if (excludePartial && !MapCoords::IsRectInside(object->BoundRect(), FWindow))
                    continue;
            }
            chosen << object;
        }
        BeginUpdate();
        try {
            for (TMapObject *object : chosen) {
                // An object may have gone with another one (a linked label).
                bool present = false;
                // Compares pointers without following the chosen one, which may already have been
                // deleted.
                for (TMapObject *still : layer->Objects())
                    if (still == object) {
                        present = true;
                        break;
                    }
                if (present) {
                    FEdit->Selection.removeAll(object);
                    SketchObjects.removeAll(object);
                    SelectableObjects.removeAll(object);
                    object->Delete();
                }
            }
        } catch (...) {
            EndUpdate();
            throw;
        }
        EndUpdate();
    }
    // Empty layers go last, after the loop over FVisibleLayers has ended, and are looked up again
    // by name so that no layer pointer is carried across the deletions.
    if (deleteEmpty)
        for (const QString &name : names)
            if (TMapLayer *layer = TMapManager::Instance()->FindLayer(name); layer && layer->Objects().Count() == 0)
                layer->Delete();
    InvalidateMap();
}

void TMapView::ShowMapRemoveExcessDlg()
{
    if (MapViewDialogs().ShowMapRemoveExcessDlg)
        MapViewDialogs().ShowMapRemoveExcessDlg(this);
}

void TMapView::ShowPolyAreas()
{
    TPolygonAreasDialog dialog(this);
    dialog.UpdateAreas();
    dialog.exec();
}

// ---- Circle statistics -----------------------------------------------------------------------------------------

QString TMapView::CircleStatsText(TMapObject *Circle)
{
    // The two points are opposite corners of the circle's bounding box, so the centre is their
    // midpoint, taken in grid metres rather than degrees. Null or fewer than two points gives an
    // empty text, for which the default dialog shows nothing.
    if (!Circle || Circle->PointCount() < 2)
        return {};
    const double x1 = Circle->Point(0)->GetX(), y1 = Circle->Point(0)->GetY();
    const double x2 = Circle->Point(1)->GetX(), y2 = Circle->Point(1)->GetY();
    double gx = 0, gy = 0, z1 = 0, z2 = 0;
    MapCoords::ConvertCoords(mcWGS84, x1, y1, 0, mcMGA94, gx, gy, z1);
    MapCoords::ConvertCoords(mcWGS84, x2, y2, 0, mcMGA94, gx, gy, z2);
    // The first conversions serve only to find each point's zone. Grid eastings restart in each
    // zone, so both points are then converted in the lower one: with zones 55 and 56 both use 55,
    // and averaging their coordinates makes sense.
    const double zone = std::trunc(std::min(z1, z2));
    double ax = 0, ay = 0, bx = 0, by = 0;
    CoordConverter::TranslateCoords(mcWGS84, x1, y1, zone, mcMGA94, ax, ay);
    CoordConverter::TranslateCoords(mcWGS84, x2, y2, zone, mcMGA94, bx, by);
    TLogPoint centre;
    double back = 0;
    MapCoords::ConvertCoords(mcMGA94, (ax + bx) / 2, (ay + by) / 2, zone, mcWGS84, centre.X, centre.Y, back);
    return QStringLiteral("Circle Statistics:") + QLatin1Char('\r') + QStringLiteral("Centre is at ") +
           MapCoords::LogPtToText(mcWGS84, centre, cdDegreesMinutesSeconds) + QLatin1Char('\r') +
           QStringLiteral("Radius is ") + MapCoords::BestTextDistance(Circle->Length()) + QLatin1Char('\r') +
           QStringLiteral("Area is ") + MapCoords::BestTextArea(Circle->Area());
}

void TMapView::UpdateLayersForUser()
{
    TMapManager::Instance()->BroadcastStatistic(siLayersChanged, nullptr);
}

void TMapView::ShowCircleStats(TMapObject *Circle)
{
    if (MapViewDialogs().ShowCircleStats)
        MapViewDialogs().ShowCircleStats(Circle);
}

// Fills the dialog table with the standard implementations. Callers in the view go through these
// hooks, so replacing an entry changes the dialog without touching the view.
TMapViewDialogs::TMapViewDialogs()
    : ShowMapTextDlg(MapGetText::ShowMapTextDlg), ShowMapNoteDlg(MapGetNote::ShowMapNoteDlg),
      ShowPickSymbolDlg(MapPickSymbol::ShowPickSymbolDlg), ShowCircleRadiusDlg(MapPickRadius::ShowMapCircleRadiusDlg),
      UserPickObject(MapPickObject::UserPickObject), ShowCircleStats([](TMapObject *Circle) {
          const QString text = TMapView::CircleStatsText(Circle);
          if (!text.isEmpty())
              AppHooks::ShowMessage(text);
      }),
      ChooseLayer(MapLayerManager::ChooseLayer), ShowExportImageDlg(MapExportImage::ShowExportImageDlg),
      ShowMapPrintDlg(MapPrint::ShowMapPrintDlg), ShowMapGetCoordsDlg(MapGetCoords::ShowMapGetCoordsDlg),
      MapViewSaveAsDlg(MapViewSaveAs::MapViewSaveAsDlg),
      ShowMapDeleteObjectsDlg(MapDeleteObjects::ShowMapDeleteObjectsDlg)
{
    ShowMapCheckpointsForm = MapPickCheckpoint::ShowMapCheckpointsForm;
    ShowMapRelocateDlg = MapRelocate::ShowMapRelocateDlg;
    ShowMapRemoveExcessDlg = [](TMapView *View) { MapRemoveExcess::ShowMapRemoveExcessDlg(View); };
    ShowFormExportBMP = [](QString &FileName, QString &Description, bool &WriteMetadata, bool &ForPrescription) {
        // The called function takes the two flags first and the description before the file name;
        // the order differs from the hook's, so the arguments must not simply be passed in
        // sequence.
        return ExportBMP::ShowFormExportBMP(WriteMetadata, ForPrescription, Description, FileName);
    };
}

// ---- State queries ---------------------------------------------------------------------------------------------

void TMapView::SetReadOnly(bool Value)
{
    // The flag is passed on to the default map, where listeners are told that the layers changed.
    // Going read-only also ends an edit in progress; returning to writable leaves the edit state
    // alone.
    FReadOnly = Value;
    if (TMap *map = GetDefaultMap()) {
        map->SetReadOnly(Value);
        Statistic(siLayersChanged, nullptr);
    }
    if (Value)
        ResetEdit();
}

bool TMapView::GetReadOnly() const
{
    const TMap *map = GetDefaultMap();
    // Three things make the view read-only: its own flag, an FDrawingDate other than -2, or a
    // read-only default map. GetViewID consults this before it draws a new ID.
    return FReadOnly || FDrawingDate != -2 || (map && map->ReadOnly());
}

double TMapView::GetScaleWidth()
{
    return MapCoords::LogPtMaxLatitudeDistance(FCoordSystem, FWindow);
}

double TMapView::GetViewZone() const
{
    // Without a projection the zone falls back to 50.
    return FProjection ? FProjection->Zone : 50;
}

// ---- Hints -----------------------------------------------------------------------------------------------------

void TMapView::DisplayHintForMapObject(int X, int Y)
{
    QString text;
    if (OnMouseMoveGetText)
        OnMouseMoveGetText(this, X, Y, text);
    if (text.isEmpty()) {
        HideMapHint();
        return;
    }
    // Mouse moves over the same object end here, so the hint is not shown afresh at each move.
    if (text == FHint)
        return;
    FHint = text;
    // The widget's own duration is saved once, before the 5000 ms replace it. It is stored plus
    // one because Qt's default is -1 and a negative FSavedHintDelay means that nothing is saved:
    // -1 is kept as 0, 3000 as 3001.
    if (FSavedHintDelay < 0)
        FSavedHintDelay = PaintBox()->toolTipDuration() + 1;
    PaintBox()->setToolTip(text);
    PaintBox()->setToolTipDuration(5000);
    QToolTip::showText(PaintBox()->mapToGlobal(QPoint(X, Y)), text, PaintBox(), QRect(), 5000);
}

void TMapView::HideMapHint()
{
    QToolTip::hideText();
    // Forgetting the text lets the same hint appear again when the mouse returns to the object.
    FHint.clear();
    if (FPaintBox) {
        PaintBox()->setToolTip(QString());
        // Undoes the offset of one from DisplayHintForMapObject, so 0 restores -1. Setting the
        // field to -1 afterwards lets the next hint save the duration anew, and a second call
        // restores nothing.
        if (FSavedHintDelay >= 0)
            PaintBox()->setToolTipDuration(FSavedHintDelay - 1);
        FSavedHintDelay = -1;
    }
}
