// Mouse input of the map view: panning, the zoom box, selecting, drawing, vertex editing, dragging, choosing,
// measuring and the information tool; the rubber band of a gesture; moving objects and the area and measure
// notices.

#include "lib/ovmap/MapView.h"
#include "lib/ovutil/MessageHooks.h"

#include <QCursor>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPaintEngine>

#include <cmath>

namespace {

// The layer is dereferenced, so callers test it for null first.
QString CannotEditLayer(const TMapLayer *Layer)
{
    return QStringLiteral("You cannot manually edit the layer \"%1\".").arg(Layer->Description()) +
           QStringLiteral("\n\nPlease choose another layer to draw/edit.");
}

// Fills the flags in the order Shift, Control, Alt; the fourth is false whatever is pressed.
TMapKeyState KeysOf(Qt::KeyboardModifiers Shift)
{
    return {bool(Shift & Qt::ShiftModifier), bool(Shift & Qt::ControlModifier), bool(Shift & Qt::AltModifier), false};
}

// Types 17 and 18 differ from 1 in how CreateObjectClick finds an object to extend; for the rubber
// band and for finishing they count as 1.
int BaseType(int Type)
{
    return Type == 17 || Type == 18 ? 1 : Type;
}

} // namespace

// ---- Rubber band -----------------------------------------------------------------------------------------------

TRubber::TRubber(TMapView *View) : FView(View)
{
    // The other methods use FView, so a rubber band without a view is refused at once.
    if (!View)
        throw EMapViewError(QStringLiteral("Owner not set for rubber!"));
}

// Sets the anchors A and B and the moving point M, then asks for a repaint; nothing is painted
// from here. A second Init replaces the band being shown.
void TRubber::Init(TRubberType Type, const TLogPoint &NewA, const TLogPoint &NewB, const TLogPoint &NewM)
{
    FType = Type;
    A = NewA;
    B = NewB;
    M = NewM;
    FShown = true;
    FView->PaintBox()->update();
}

// Chooses the band from the object's type and vertices. With a Point it joins that vertex's
// neighbours to the cursor; without one it previews the next vertex to be added. For a polygon of
// four vertices and no Point, the band runs from vertex 0 to the cursor and on to vertex 3, the
// two edges that the next click would create.
void TRubber::InitForObject(TMapObject *Object, TMapPoint *Point, const TLogPoint &NewM)
{
    if (!FView || !Object)
        return;
    int first = 0, n = Object->PointCount();
    // New vertices are appended at the end of the object, so for several parts the band belongs to
    // the last one. Indices below are relative to that part's first point.
    if (Object->GetIsMultiPart()) {
        TMapObjectParts *parts = Object->GetParts();
        TMapObjectPart *last = parts->GetPart(parts->GetPartCount() - 1);
        first = last->First;
        n = last->GetCount();
    }
    if (n == 0)
        return;
    const auto at = [Object](int Index) {
        return TLogPoint{Object->Point(Index)->GetX(), Object->Point(Index)->GetY()};
    };
    const TLogPoint f = at(first), s = n > 1 ? at(first + 1) : f, l = at(first + n - 1);
    const int type = BaseType(Object->ObjectType);
    if (n > 2) {
        // Negative when no Point is given, when it is not in the list, or when it lies in an
        // earlier part; these cases share the preview of an appended vertex.
        const int i = Point ? Object->Points().IndexOf(Point) - first : -1;
        TLogPoint a, b;
        if (i < 0) {
            a = f;
            b = l;
        } else if (i == 0) {
            // The part is treated as a ring here: the first vertex has the last as a neighbour,
            // and the last has the first.
            a = s;
            b = l;
        } else if (i == n - 1) {
            a = at(first + n - 2);
            b = f;
        } else {
            a = at(first + i - 1);
            b = at(first + i + 1);
        }
        // Type 2 is drawn from b alone, which for an appended vertex is the last one, so an open
        // line grows from its end. Other types with more than two points leave the band as it was.
        if (type == 1)
            Init(rt3PointLine, a, b, NewM);
        else if (type == 2)
            Init(rt2PointLine, b, b, NewM);
        return;
    }
    const TLogPoint a = f, b = n == 2 ? s : f;
    switch (type) {
    case 1:
        // A single vertex has one edge to show; from the second on the cursor is joined to both
        // ends.
        Init(n == 1 ? rt2PointLine : rt3PointLine, a, b, NewM);
        break;
    case 2:
        Init(rt2PointLine, b, b, NewM);
        break;
    case 4:
        Init(rtCircle, a, a, NewM);
        break;
    case 7:
    case 10:
    case 11:
    case 13:
    case 14:
        Init(rtBox, a, a, NewM);
        break;
    default:
        break;
    }
}

// A hidden band ignores the call, so mouse code may pass positions on without knowing the state.
void TRubber::Relocate(const TLogPoint &NewM)
{
    if (!FShown)
        return;
    M = NewM;
    FView->PaintBox()->update();
}

void TRubber::Remove()
{
    if (!FShown)
        return;
    FShown = false;
    FView->PaintBox()->update();
}

// The points are kept in logical coordinates and converted at each paint, so the band stays on its
// ground position when the window moves. FShown is not looked at here; that is up to the caller.
void TRubber::DrawRubber(QPainter *Painter)
{
    TPoint a, b, m;
    FView->MapLPtoDP(A.X, A.Y, a);
    FView->MapLPtoDP(B.X, B.Y, b);
    FView->MapLPtoDP(M.X, M.Y, m);
    // The size in pixels is left in these fields as a by-product of painting and is thus as old as
    // the last paint.
    Width = std::abs(m.X - a.X);
    Height = std::abs(m.Y - a.Y);
    Painter->save();
    // Inverted where the engine can, so the figure shows on any colour.
    if (Painter->paintEngine() && Painter->paintEngine()->hasFeature(QPaintEngine::RasterOpModes)) {
        Painter->setCompositionMode(QPainter::RasterOp_NotDestination);
        Painter->setPen(QPen(Qt::white, 1));
    } else {
        Painter->setPen(QPen(Qt::black, 1));
    }
    Painter->setBrush(Qt::NoBrush);
    const QPoint pa(a.X, a.Y), pb(b.X, b.Y), pm(m.X, m.Y);
    switch (FType) {
    case rtBox:
        Painter->drawPolyline(QPolygon({pa, QPoint(pm.x(), pa.y()), pm, QPoint(pa.x(), pm.y()), pa}));
        break;
    case rt2PointLine:
        Painter->drawLine(pa, pm);
        break;
    case rt3PointLine:
        Painter->drawPolyline(QPolygon({pa, pm, pb}));
        break;
    case rtCircle:
        // The ellipse fills the rectangle between A and M; A is a corner of it, not the centre.
        Painter->drawEllipse(QRect(pa, pm).normalized());
        break;
    }
    Painter->restore();
}

// ---- Moving objects and notices --------------------------------------------------------------------------------

bool TMapView::MoveObjectRelEx(TMapObject *Object, QRegion &Region, double DX, double DY)
{
    // Tests the target of each point before changing the first one, so a refused move leaves the
    // object whole and Region untouched.
    for (int i = 0; i < Object->PointCount(); ++i)
        if (!IsPointInMapRestriction({Object->Point(i)->GetX() - DX, Object->Point(i)->GetY() - DY}))
            return false;
    AddObjectToRgn(Region, Object);
    for (int i = 0; i < Object->PointCount(); ++i) {
        TMapPoint *p = Object->Point(i);
        p->SetX(p->GetX() - DX);
        p->SetY(p->GetY() - DY);
    }
    Object->UpdateBounds();
    AddObjectToRgn(Region, Object);
    const int type = Object->ObjectType;
    // Objects of these types take along the object named by ExtraID in the same layer. It gets the
    // same offset, and its own outlines join the region.
    if ((type == 3 || type == 5 || type == 6) && Object->ExtraID > 0 && Object->Layer())
        if (TMapObject *linked = Object->Layer()->FindObjectID(Object->ExtraID)) {
            AddObjectToRgn(Region, linked);
            for (int i = 0; i < linked->PointCount(); ++i) {
                TMapPoint *p = linked->Point(i);
                p->SetX(p->GetX() - DX);
                p->SetY(p->GetY() - DY);
            }
            linked->UpdateBounds();
            AddObjectToRgn(Region, linked);
        }
    return true;
}

// Wraps MoveObjectRelEx for a single object and repaints at once. The offset has the same reversed
// sign.
void TMapView::MoveObjectRel(TMapObject *Object, double DX, double DY)
{
    QRegion region;
    MoveObjectRelEx(Object, region, DX, DY);
    FDirty = true;
    InvalidateRegion(region);
}

// Point 0 is the reference: from 100 to a target of 40 the offset is 60, and subtracting it gives
// 40. The other points keep their distance to it. An object without points has no reference and
// yields false.
bool TMapView::MoveObjectAbsEx(TMapObject *Object, QRegion &Region, double X, double Y)
{
    if (Object->PointCount() == 0)
        return false;
    return MoveObjectRelEx(Object, Region, Object->Point(0)->GetX() - X, Object->Point(0)->GetY() - Y);
}

void TMapView::MoveObjectAbs(TMapObject *Object, double X, double Y)
{
    QRegion region;
    MoveObjectAbsEx(Object, region, X, Y);
    FDirty = true;
    InvalidateRegion(region);
}

// Sends one text through Statistic: the active object's own measurement, or the summed areas once
// two or more objects are selected. The text is not built when nobody listens.
void TMapView::BroadcastActiveObjectArea()
{
    TMapObject *active = FEdit->ActiveObject();
    if (!OnStatistics || !active)
        return;
    QString text;
    if (FEdit->Selection.size() < 2) {
        text = active->MeasureString();
    } else {
        double sum = 0;
        for (TMapObject *object : FEdit->Selection)
            sum += object->Area();
        text = QStringLiteral("Cummulative Area:") + MapCoords::BestTextArea(sum);
    }
    Statistic(siObjectArea, &text);
}

// Fills one record for the leg from P1 to P2. TotalDistance is taken from MeasuredDistance and not
// from the arguments: a click adds its leg before calling, whereas a mouse move does not, so while
// the cursor moves the total covers the finished legs and Distance the open one.
void TMapView::DoOnMeasure(const TLogPoint &P1, const TLogPoint &P2, double Distance, double Area)
{
    TMapMeasure m;
    m.CoordSystem = FCoordSystem;
    m.P1 = P1;
    m.P2 = P2;
    m.TotalDistance = MeasuredDistance;
    m.Area = Area;
    // On this projection the leg is measured in the grid plane, and the Distance passed in is not
    // used.
    if (auto *grid = dynamic_cast<TMapMGA *>(FProjection.get())) {
        TLogPoint g1, g2;
        grid->LLToXY(P1.X, P1.Y, g1.X, g1.Y);
        grid->LLToXY(P2.X, P2.Y, g2.X, g2.Y);
        m.Bearing = MapCoords::LogPtBearing(g1, g2);
        m.Distance = MapCoords::Distance(g1.X, g1.Y, g2.X, g2.Y);
        m.XDistance = std::fabs(g2.X - g1.X);
        m.YDistance = std::fabs(g2.Y - g1.Y);
    } else {
        m.Bearing = MapCoords::LogPtBearing(P1, P2);
        m.Distance = Distance;
        // X and Y distances are measured along the two sides of the right angle whose corner
        // shares one coordinate with P1 and the other with P2.
        m.XDistance = MapCoords::LogPtDistance(FCoordSystem, P1, {P2.X, P1.Y});
        m.YDistance = MapCoords::LogPtDistance(FCoordSystem, P1, {P1.X, P2.Y});
    }
    if (OnMeasure)
        OnMeasure(this, m);
}

// ---- Mouse handlers --------------------------------------------------------------------------------------------

void TMapView::Guard(Qt::KeyboardModifiers Shift, const std::function<void()> &Step)
{
    // Kept and put back because a step can open a dialog or run a drag, during which further mouse
    // events may enter Guard again.
    const std::optional<TMapKeyState> outer = FEventKeys;
    FEventKeys = KeysOf(Shift);
    try {
        Step();
    } catch (...) {
        // Restored before the exception is handled, so the handler does not run with this event's
        // keys.
        FEventKeys = outer;
        AppHooks::HandleException(std::current_exception());
        return;
    }
    FEventKeys = outer;
}

// Passes when there is no active layer; it objects to a layer that exists but lacks lfEditable.
void TMapView::RequireEditableActiveLayer() const
{
    TMapLayer *layer = FEdit->ActiveLayer();
    if (layer && !(layer->Flags() & lfEditable))
        throw ENotice(CannotEditLayer(layer));
}

// Dispatches a press by edit mode. The left button acts in the current mode, and Ctrl recentres
// the map instead. The right button finishes or abandons a drawing, restarts a measurement, zooms
// out with Shift, or otherwise starts a zoom box that PaintBoxMouseUp evaluates. Many cases just
// set a mode, the active object or the active point, which the move and release handlers then act
// on.
void TMapView::PaintBoxMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    if (ViewLocked || Designing())
        return;
    Guard(Shift, [&] {
        // PaintBoxDblClick sets this flag; the press that follows is swallowed so that it does not
        // also add a point or start a drag.
        if (FDoubleClick) {
            FDoubleClick = false;
            return;
        }
        TMapEdit *edit = FEdit.get();
        // The pixel position of the press is kept through the whole gesture. Move and release
        // compare with it to tell a click from a drag, and DragStep uses it to find vertices that
        // lay under the press.
        edit->MouseDownX = X;
        edit->MouseDownY = Y;
        TLogPoint lp;
        if (!InMapRect(X, Y, lp))
            return;
        edit->SetCursor(X, Y);
        const TMapKeyState keys = KeyState();
        const TMapEditMode mode = edit->EditMode();
        if (Button == Qt::LeftButton) {
            edit->MouseDownPoint = lp;
            if (keys.Ctrl) {
                SetMapWindowCentre(lp.X, lp.Y);
                InvalidateMap();
                return;
            }
            // While reporting, a left press does nothing beyond panning, selecting and measuring.
            if (FReporting && mode != emDragMap && mode != emSelectObject && mode != emMeasureDistance &&
                mode != emMeasureDistanceGotFirst)
                return;
            if (OnMouseDown)
                OnMouseDown(this, Button, Shift, X, Y);
            // Read after the OnMouseDown handler has run, as it may have changed the selection;
            // mode still dates from before it.
            TMapObject *active = edit->ActiveObject();
            TMapLayer *layer = edit->ActiveLayer();
            switch (mode) {
            case emDragMap:
                // The release turns this back into emDragMap, so the tool stays chosen.
                edit->SetEditMode(emDraggingMap);
                break;
            case emSelectObject: {
                if (FReporting)
                    break;
                TMapObject *o = GetObjectAtPt(SelectionRestrictionLayer, nullptr, X, Y);
                // While sketching, an object outside the sketch cannot be picked and the current
                // selection stays.
                if (FSketching && o && !SketchObjects.contains(o))
                    break;
                edit->SetActiveObject(o);
                // Read back instead of using o, so what follows works on the object that really
                // became active.
                TMapObject *now = edit->ActiveObject();
                if (now && (now->GetEditCaps() & (ecCanMovePoint | ecCanDragObject))) {
                    TMapLayer *own = now->Layer();
                    // The object is selected on any layer, but moving is armed just for an
                    // editable one.
                    if (own && (own->Flags() & lfEditable))
                        edit->SetEditMode(emMovePoint);
                    edit->SetActiveLayer(own);
                }
                break;
            }
            case emCreateObject:
                CreateObjectClick(lp, X, Y);
                break;
            case emInsertPoint:
                // Inserting takes two presses: the first picks the object, later ones put a vertex
                // into it.
                if (!active) {
                    RequireEditableActiveLayer();
                    TMapObject *o = GetObjectAtPt(layer, nullptr, X, Y);
                    if (o && (o->GetEditCaps() & ecCanInsert))
                        edit->SetActiveObject(o);
                } else if (active->GetEditCaps() & ecCanInsert) {
                    TLogPoint a, b;
                    int index = 0;
                    // Supplies the index at which the new point goes in, and in a and b the two
                    // ends that the rubber band is tied to.
                    GetNearestPointsEx(active, lp, a, this, index, b);
                    // Create appends the point, so it is taken off the end and put in at its
                    // place. With four vertices and index 2, the point arrives at 4, is removed
                    // there and inserted at 2.
                    TMapPoint *point = TMapPoint::Create(active, lp.X, lp.Y, 0);
                    active->Remove(active->PointCount() - 1);
                    active->Insert(index, point);
                    if (index + 1 < active->PointCount()) {
                        TMapPoint *next = active->Point(index + 1);
                        // pfBreak marks the first point of a part. A point inserted right before
                        // such a point becomes the first of that part, so the mark moves over to
                        // it.
                        if (next->Flags() & pfBreak) {
                            next->SetFlags(next->Flags() & ~pfBreak);
                            point->SetFlags(point->Flags() | pfBreak);
                        }
                    }
                    edit->ActivePoint = point;
                    InvalidateMapAtObject(active);
                    // The new vertex now follows the mouse until the release, which goes back to
                    // emInsertPoint.
                    edit->SetEditMode(emMoveNewPoint);
                    if (active->GetEditCaps() & ecUseRubber) {
                        if (active->PointCount() < 2)
                            FRubber->Init(rt2PointLine, a, a, lp);
                        else
                            FRubber->Init(rt3PointLine, a, b, lp);
                    }
                }
                break;
            case emMovePoint:
                // With Alt held the press changes nothing here.
                if (keys.Alt)
                    break;
                if (active) {
                    edit->DragObject = false;
                    const TEditCaps caps = active->GetEditCaps();
                    TMapPoint *vertex = GetPointAtPt(active, X, Y);
                    // A vertex under the cursor wins over the body of the object, so it can still
                    // be moved alone when the whole object may be dragged.
                    if ((caps & ecCanDragObject) && active->PointCount() > 0 && HitObject(active, X, Y)) {
                        if ((caps & ecCanMovePoint) && vertex) {
                            edit->ActivePoint = vertex;
                            edit->SetActiveLayer(active->Layer());
                        } else {
                            // Point 0 is set because the move and release handlers demand an
                            // active point before they call DragStep; DragObject then makes that
                            // move the whole object.
                            edit->ActivePoint = active->Point(0);
                            edit->DragObject = true;
                        }
                    } else if ((caps & ecCanMovePoint) && vertex) {
                        edit->ActivePoint = vertex;
                        edit->SetActiveLayer(active->Layer());
                    } else {
                        // A press beside the active object picks another one on the active layer,
                        // or none.
                        edit->SetActiveObject(GetObjectAtPt(edit->ActiveLayer(), nullptr, X, Y));
                    }
                } else {
                    RequireEditableActiveLayer();
                    edit->SetActiveObject(GetObjectAtPt(layer, nullptr, X, Y));
                }
                break;
            case emDeletePoint: {
                if (!active) {
                    RequireEditableActiveLayer();
                    edit->SetActiveObject(GetObjectAtPt(layer, nullptr, X, Y));
                    break;
                }
                TMapPoint *vertex = GetPointAtPt(active, X, Y);
                if (!vertex) {
                    edit->SetActiveObject(GetObjectAtPt(layer, nullptr, X, Y));
                    break;
                }
                QRegion region;
                // The outline is taken while the vertex is still there, so the area it leaves is
                // repainted.
                AddObjectToRgn(region, active);
                const TEditCaps caps = active->GetEditCaps();
                TMapObjectParts *parts = active->GetParts();
                const int partNo = active->GetPointPart(vertex);
                // A negative part number counts as the first part.
                TMapObjectPart *part = parts->GetPart(std::max(0, partNo));
                const int n = part->GetCount();
                const QString hint =
                    QStringLiteral("\n\nHint: use the delete object button if you want to remove the object.");
                // The part already has its fewest vertices. In the first part the deletion is
                // refused with a message; in a later part the part goes as a whole, like removing
                // a hole by one of its last three points.
                if ((n == 2 && (caps & ecMin2Points)) || (n == 3 && (caps & ecMin3Points))) {
                    if (part->PartNo() == 0) {
                        AppHooks::ShowMessage((n == 2 ? QStringLiteral("Point not deleted - You can't have less than "
                                                                       "two points!")
                                                      : QStringLiteral("Point not deleted - You can't have less than "
                                                                       "three points!")) +
                                              hint);
                    } else {
                        // The points are collected beforehand, because the range First to Last no
                        // longer leads to them once the part is gone.
                        std::vector<TMapPoint *> gone;
                        for (int i = part->First; i <= part->Last; ++i)
                            gone.push_back(active->Point(i));
                        part->Delete();
                        for (TMapPoint *p : gone)
                            delete p;
                        active->UpdateBounds();
                        FDirty = true;
                        InvalidateRegion(region);
                    }
                    break;
                }
                const int index = active->Points().IndexOf(vertex);
                // When the first point of a part is deleted, its successor takes over the mark;
                // without it the part would run together with the one before.
                if ((vertex->Flags() & pfBreak) && index + 1 < active->PointCount()) {
                    TMapPoint *next = active->Point(index + 1);
                    next->SetFlags(next->Flags() | pfBreak);
                }
                // Cleared first, so that no pointer to the deleted vertex remains.
                if (edit->ActivePoint == vertex)
                    edit->ActivePoint = nullptr;
                active->Delete(vertex);
                FDirty = true;
                InvalidateRegion(region);
                if (active->PointCount() == 0) {
                    // The member is emptied directly before the object is deleted, so the editor
                    // does not keep or touch an object that is gone.
                    edit->FActiveObject = nullptr;
                    delete active;
                }
                break;
            }
            case emChooseObject:
                if (edit->ChooseAny) {
                    // With ChooseAny the handler is also told about a miss, by a null object; the
                    // list below reports hits alone.
                    TMapObject *o = GetObjectAtPt(nullptr, nullptr, X, Y);
                    if (OnChooseObject)
                        OnChooseObject(this, o);
                } else {
                    // Each candidate is tested by itself, and the first one hit in list order is
                    // reported.
                    for (TMapObject *candidate : SelectableObjects)
                        if (GetObjectAtPt(nullptr, candidate, X, Y) == candidate) {
                            if (OnChooseObject)
                                OnChooseObject(this, candidate);
                            break;
                        }
                }
                break;
            case emDragDrop:
                for (TMapObject *candidate : SelectableObjects)
                    if (HitObject(candidate, X, Y)) {
                        edit->SetActiveObject(candidate);
                        edit->ActivePoint = candidate->PointCount() > 0 ? candidate->Point(0) : nullptr;
                        // The active object has already changed when this is thrown.
                        if (!(candidate->GetEditCaps() & ecCanDragObject))
                            throw Exception(QStringLiteral("Undraggable object in select list"));
                        // Returns after the drag has ended, and the loop is left at once.
                        BeginDrag();
                        break;
                    }
                break;
            case emMeasureDistance: {
                LastMeasuredPoint = lp;
                // First press of a measurement: the line is built on the work layer as an object
                // of type 2, and later presses add vertices to it.
                edit->SetEditMode(emMeasureDistanceGotFirst);
                // Let go before the work layer is unloaded, since the active object may be the
                // previous measuring line on that layer.
                edit->SetActiveObject(nullptr);
                TMapLayer *work = GetWorkLayer();
                work->Unload();
                work->DefaultStyle.stLineColor = 0x0000FF;
                auto *line = new TMapObject(work, 2);
                // The line is a drawing aid and is kept out of prints and saved maps.
                line->SetFlags(line->Flags() | ofNotPrinted | ofNotSaved);
                TMapObjectStyle style = line->Style();
                style.stLineColor = 0x0000FF;
                line->SetStyle(style);
                edit->SetActiveObject(line);
                edit->ActivePoint = TMapPoint::Create(line, lp.X, lp.Y, 0);
                line->UpdateBounds();
                InvalidateMapAtObject(line);
                FRubber->InitForObject(line, nullptr, lp);
                break;
            }
            case emMeasureDistanceGotFirst:
                if (active) {
                    // The two last points are moved on before measuring, so the mouse move handler
                    // measures from the newest vertex.
                    PrevMeasuredPoint = LastMeasuredPoint;
                    LastMeasuredPoint = lp;
                    edit->ActivePoint = TMapPoint::Create(active, lp.X, lp.Y, 0);
                    active->UpdateBounds();
                    InvalidateMapAtObject(active);
                    FRubber->InitForObject(active, nullptr, lp);
                    const double d = MapCoords::LogPtDistance(FCoordSystem, PrevMeasuredPoint, LastMeasuredPoint);
                    // Added whether or not a handler is set, and before it is called: legs of 100
                    // and 50 are reported with totals of 100 and 150, counted from zero.
                    MeasuredDistance += d;
                    if (OnMeasure)
                        DoOnMeasure(PrevMeasuredPoint, LastMeasuredPoint, d, active->Area());
                }
                break;
            case emInformation:
                if (OnInfoMouseDown)
                    OnInfoMouseDown(this, Button, Shift, X, Y, nullptr);
                break;
            default:
                break;
            }
        } else if (Button == Qt::RightButton) {
            TMapObject *active = edit->ActiveObject();
            if (mode == emCreateObject && active) {
                const int base = BaseType(active->ObjectType);
                const int n = active->PointCount();
                const int type = edit->ObjectType();
                // Too few points to keep: a line of one point, a polygon of fewer than three, or a
                // two-point shape whose second corner is still open. These are dropped by clearing
                // the active object; the rest are finished. The type is read beforehand for the
                // test below.
                if (base == 4 || base == 11 || (base == 2 && n == 1) || (base == 1 && n < 3))
                    edit->SetActiveObject(nullptr);
                else
                    edit->FinishObject();
                if (type == 18)
                    InvalidateMap();
            } else if (mode == emMeasureDistanceGotFirst) {
                // Goes through emNone, so the next left press begins a new line instead of
                // extending this one.
                edit->SetEditMode(emNone);
                edit->SetEditMode(emMeasureDistance);
            } else if (keys.Shift) {
                ZoomOut();
            } else {
                edit->SetEditMode(emZoom);
                // The box starts with no size. The release takes a very small one as a plain right
                // click.
                FRubber->Init(rtBox, lp, lp, lp);
            }
        }
    });
}

// Adds one vertex per click while drawing. The first click creates the object, or for types 17 and
// 18 takes an existing one and starts a new part in it. After the point is in, the handler may
// veto it, and then the object is either finished or given a rubber band to the next vertex.
void TMapView::CreateObjectClick(const TLogPoint &LP, int X, int Y)
{
    TMapEdit *edit = FEdit.get();
    TMapObject *object = edit->ActiveObject();
    bool newPart = false;
    if (!object) {
        TMapLayer *layer = edit->ActiveLayer();
        if (!layer)
            throw ENotice(QStringLiteral("Please pick a layer to draw onto first..."));
        if (!(layer->Flags() & lfEditable))
            throw ENotice(CannotEditLayer(layer));
        if (edit->ObjectType() == otNone)
            throw ENotice(QStringLiteral("Please choose the type of object to draw first..."));
        TMapObject *found = nullptr;
        // Type 17 extends the object under the cursor, type 18 the nearest one. If none is found,
        // both go on to create an object of the base type.
        if (edit->ObjectType() == 17)
            found = GetObjectAtPt(layer, nullptr, X, Y);
        else if (edit->ObjectType() == 18)
            found = GetNearestObject(LP.X, LP.Y);
        if (found) {
            edit->SetActiveObject(found);
            newPart = true;
            edit->Style = found->Style();
        } else {
            // Copied before the new object becomes active and given to it afterwards, so a change
            // to the editor's style in between does not reach the object.
            const TMapObjectStyle style = edit->Style;
            TMapObject *created = CreateRegisteredObject(layer, edit->GetBaseObjectType());
            edit->SetActiveObject(created);
            created->SetStyle(style);
        }
        object = edit->ActiveObject();
        // The object is read back, and the click ends here if none became active.
        if (!object)
            return;
    }
    TMapPoint *point = nullptr;
    switch (edit->ObjectType()) {
    case 6:
        point = TMapPointText::Create(object, LP.X, LP.Y, 0, QString());
        // The text is asked for at once. Without a dialog, or when it is cancelled, the object is
        // given up.
        if (MapViewDialogs().ShowMapTextDlg && MapViewDialogs().ShowMapTextDlg(object, FCoordSystem, QString())) {
            InvalidateMapAtObject(object);
        } else {
            edit->SetActiveObject(nullptr);
            return;
        }
        break;
    case 7:
        point = TMapPointText::Create(object, LP.X, LP.Y, 0, QString());
        // The note needs two corners, so its dialog waits for the second click. Cancelling clears
        // the text at point 0 but keeps the note. The cast holds because the points of this type
        // are created as TMapPointText.
        if (object->PointCount() == 2 &&
            !(MapViewDialogs().ShowMapNoteDlg && MapViewDialogs().ShowMapNoteDlg(object, FCoordSystem)))
            static_cast<TMapPointText *>(object->Point(0))->SetText(QString());
        break;
    default:
        point = TMapPoint::Create(object, LP.X, LP.Y, 0);
        break;
    }
    if (OnNewPoint) {
        bool remove = false;
        OnNewPoint(this, point, remove);
        if (remove) {
            // Remove just detaches the point, so it is deleted separately. The return skips the
            // repaint, the part mark and the finishing test.
            object->Remove(object->Points().IndexOf(point));
            delete point;
            return;
        }
    }
    // Makes this vertex the first of a new part; the clicks that follow find an active object and
    // extend the same part.
    if (newPart)
        point->SetFlags(point->Flags() | pfBreak);
    InvalidateMapAtObject(object);
    BroadcastActiveObjectArea();
    const TEditCaps caps = object->GetEditCaps();
    // Shapes with one or two points finish by themselves; the others go on until the right button.
    if ((caps & ecMax1Point) || ((caps & ecMax2Points) && object->PointCount() == 2))
        edit->FinishObject();
    else if (caps & ecUseRubber)
        FRubber->InitForObject(object, nullptr, LP);
}

// Updates cursor, coordinate display, rubber band and tooltip, then continues the gesture begun by
// the press according to the edit mode. It returns early when the position is outside the map.
void TMapView::PaintBoxMouseMove(Qt::KeyboardModifiers Shift, int X, int Y)
{
    if (ViewLocked || Designing())
        return;
    Guard(Shift, [&] {
        TMapEdit *edit = FEdit.get();
        try {
            edit->SetCursor(X, Y);
            TLogPoint lp;
            if (!InMapRect(X, Y, lp))
                return;
            if (OnStatistics) {
                const TMapCoordSystem display = CoordDisplaySystem;
                // For the length of one notice an unset display system stands for the projection's
                // own. The old value is put back after a failure too, as the catch lets nothing
                // through.
                if (display == mcNone)
                    CoordDisplaySystem = FProjection->GetCoordSystem();
                try {
                    Statistic(siCoordsChanged, &lp);
                } catch (...) {
                    // The coordinate display must not stop the mouse.
                }
                CoordDisplaySystem = display;
            }
            if (FRubber->Shown())
                FRubber->Relocate(lp);
            if (OnMouseMove)
                OnMouseMove(this, Shift, X, Y);
            if (OnMouseMoveGetText) {
                QString text;
                OnMouseMoveGetText(this, X, Y, text);
                PaintBox()->setToolTip(text);
            }
            TMapObject *active = edit->ActiveObject();
            switch (edit->EditMode()) {
            case emDraggingMap: {
                RaiseZoom(false);
                // The window moves against the mouse, so that the ground grabbed at the press
                // stays under the cursor.
                double dx = lp.X - edit->MouseDownPoint.X, dy = lp.Y - edit->MouseDownPoint.Y;
                if (GetRestrictedView()) {
                    const TMapRect r = GetRestrictedMapRect();
                    // Both axes are tested separately: when one would leave the restricted area
                    // just that one stops, and the map slides along the edge.
                    if (FWindow.West - dx < r.West || FWindow.East - dx > r.East)
                        dx = 0;
                    if (FWindow.North - dy > r.North || FWindow.South - dy < r.South)
                        dy = 0;
                }
                const TMapCoordSystem grid = FProjection->GetCoordSystem();
                if (grid != mcMGA94 && grid != mcNZMG && grid != mcNZTM) {
                    // The shifted window is tried on copies, since ClipWindow may alter its
                    // arguments. If it reports clipping, that axis does not move.
                    double l = FWindow.West - dx, t = FWindow.North, r = FWindow.East - dx, b = FWindow.South;
                    if (dx != 0 && FProjection->ClipWindow(l, t, r, b))
                        dx = 0;
                    l = FWindow.West, t = FWindow.North - dy, r = FWindow.East, b = FWindow.South - dy;
                    if (dy != 0 && FProjection->ClipWindow(l, t, r, b))
                        dy = 0;
                }
                // This is the ground under the cursor after the window has moved. With a press at
                // 10, the mouse at 12 and dx = 2 it stays 10; if dx was stopped it becomes 12, so
                // the next step starts from there without a jump.
                edit->MouseDownPoint = {lp.X - dx, lp.Y - dy};
                SetMapWindow(FWindow.West - dx, FWindow.North - dy, FWindow.East - dx, FWindow.South - dy);
                InvalidateMap();
                RaiseZoom(true);
                break;
            }
            case emCreateObject:
                if (active) {
                    const int base = BaseType(active->ObjectType);
                    if (base == 1 || base == 2 || base == 4 || base == 11) {
                        // The cursor is added as a vertex for a moment, so the measurement shown
                        // is the one a click here would give. It is taken out and deleted on both
                        // paths, as otherwise each mouse move would leave a vertex behind.
                        TMapPoint *temp = TMapPoint::Create(active, lp.X, lp.Y, 0);
                        try {
                            BroadcastActiveObjectArea();
                        } catch (...) {
                            active->Remove(active->Points().IndexOf(temp));
                            delete temp;
                            active->UpdateBounds();
                            throw;
                        }
                        active->Remove(active->Points().IndexOf(temp));
                        delete temp;
                        active->UpdateBounds();
                    }
                }
                break;
            case emMovePoint:
            case emMoveNewPoint:
                // A press without movement must not shift the vertex to the exact cursor position.
                // The active point is null once the button is released, which stops the dragging.
                if (active && edit->ActivePoint && (X != edit->MouseDownX || Y != edit->MouseDownY)) {
                    DragStep(lp, false, Shift);
                    BroadcastActiveObjectArea();
                }
                break;
            case emMeasureDistanceGotFirst:
                if (OnMeasure && active)
                    DoOnMeasure(LastMeasuredPoint, lp, MapCoords::LogPtDistance(FCoordSystem, LastMeasuredPoint, lp),
                                active->Area());
                break;
            case emInformation:
                if (OnInfoMouseMove)
                    OnInfoMouseMove(this, Shift, X, Y, nullptr);
                break;
            default:
                break;
            }
        } catch (const EMapReadOnly &) {
            // The edit was refused, so the gesture is ended before the exception goes on to Guard;
            // otherwise the next mouse move would try the same edit again.
            edit->SetActiveObject(nullptr);
            edit->SetEditMode(emSelectObject);
            throw;
        } catch (const EMapLockError &) {
            edit->SetActiveObject(nullptr);
            edit->SetEditMode(emSelectObject);
            throw;
        }
    });
}

// One step of a drag, called from the move handler and once more with Up set on release. The
// caller has made sure that there is an active object and an active point. Either the whole object
// is moved, or the active vertex goes to LP.
void TMapView::DragStep(const TLogPoint &LP, bool Up, Qt::KeyboardModifiers Shift)
{
    TMapEdit *edit = FEdit.get();
    TMapObject *object = edit->ActiveObject();
    const TEditCaps caps = object->GetEditCaps();
    if (edit->DragObject && (caps & ecCanDragObject)) {
        QRegion region;
        // Old position minus new, the sign that MoveObjectRelEx expects.
        TLogPoint offset{edit->MouseDownPoint.X - LP.X, edit->MouseDownPoint.Y - LP.Y};
        if (MoveObjectRelEx(object, region, offset.X, offset.Y)) {
            // Advanced after a successful move alone. While a move is refused the offset keeps
            // growing, so the object catches up with the cursor when it is back in the allowed
            // area.
            edit->MouseDownPoint = LP;
            FDirty = true;
            InvalidateRegion(region);
            Statistic(siObjectMoved, &offset);
        }
        return;
    }
    TMapPoint *active = edit->ActivePoint;
    QRegion region;
    // The old outline goes in first and the new one after the change, so both are repainted.
    AddObjectToRgn(region, object);
    TLogPoint p = LP;
    if ((caps & ecIsotropic) && object->PointCount() >= 2) {
        // The opposite end serves as the fixed reference: point 1 when point 0 is dragged, else
        // point 0.
        const TMapPoint *other = active == object->Point(0) ? object->Point(1) : object->Point(0);
        FProjection->MoveIsotropically(other->GetX(), other->GetY(), active->GetX(), active->GetY(), p.X, p.Y);
    }
    // Tested after the isotropic step, because that can change p; nothing has been modified yet
    // when this returns.
    if (!IsPointInMapRestriction(p))
        return;
    const TLogPoint down = edit->MouseDownPoint;
    TLogPoint offset{down.X - p.X, down.Y - p.Y};
    // The press position in pixels, where vertices shared with neighbours still lie, as these have
    // not followed the drag.
    const TPoint before{edit->MouseDownX, edit->MouseDownY};
    active->SetX(p.X);
    active->SetY(p.Y);
    edit->MouseDownPoint = p;
    Statistic(siObjectResized, &offset);
    object->UpdateBounds();
    AddObjectToRgn(region, object);
    // Shift on release moves shared corners along: in other objects of the layer, a vertex found
    // at the press position is set to the same place, so adjoining areas stay joined. It waits for
    // the release so that neighbours are changed once and not at each step.
    if (Up && (Shift & Qt::ShiftModifier) && object->ObjectType == 1 && object->Layer()) {
        for (TMapObject *other : object->Layer()->Objects()) {
            if (other == object)
                continue;
            if (TMapPoint *shared = GetPointAtPt(other, before.X, before.Y)) {
                AddObjectToRgn(region, other);
                shared->SetX(p.X);
                shared->SetY(p.Y);
                other->UpdateBounds();
                AddObjectToRgn(region, other);
            }
        }
    }
    FDirty = true;
    InvalidateRegion(region);
}

// Ends the gesture that the press began. A release outside the map returns before the mode is
// looked at.
void TMapView::PaintBoxMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    if (ViewLocked || Designing())
        return;
    Guard(Shift, [&] {
        TMapEdit *edit = FEdit.get();
        try {
            TLogPoint lp;
            if (!InMapRect(X, Y, lp))
                return;
            edit->SetCursor(X, Y);
            TMapObject *active = edit->ActiveObject();
            switch (edit->EditMode()) {
            case emNone:
                if (OnMouseUp)
                    OnMouseUp(this, Button, Shift, X, Y);
                break;
            case emZoom: {
                // Takes in the release position before the two corners are read.
                FRubber->Relocate(lp);
                const TLogPoint a = FRubber->A, m = FRubber->M;
                FRubber->Remove();
                TPoint da, dm;
                MapLPtoDP(a.X, a.Y, da);
                MapLPtoDP(m.X, m.Y, dm);
                // Under 8 pixels wide or under 6 high counts as a click, which shows the popup
                // menu or, without one, the data of an active object of type 4. A box of 30 by 5
                // is thus a click.
                if (std::abs(dm.X - da.X) < 8 || std::abs(dm.Y - da.Y) < 6) {
                    if (PopupMenu)
                        PopupMenu->popup(PaintBox()->mapToGlobal(QPoint(X, Y)));
                    else if (active && active->ObjectType == 4 && MapViewDialogs().ShowCircleStats)
                        MapViewDialogs().ShowCircleStats(active);
                } else {
                    RaiseZoom(false);
                    SetMapWindow(m.X, m.Y, a.X, a.Y);
                    SetMapWindow(FWindow.West, FWindow.North, FWindow.East, FWindow.South);
                    RaiseZoom(true);
                    InvalidateMap();
                }
                // Set for a click as well as for a zoom, so the mode emZoom does not outlast the
                // button.
                edit->SetEditMode(emEndZoom);
                break;
            }
            case emDraggingMap:
                edit->SetEditMode(emDragMap);
                InvalidateMap();
                break;
            case emMovePoint:
            case emMoveNewPoint: {
                // Noted first, since the handlers called by the steps below might change the mode.
                const TMapEditMode mode = edit->EditMode();
                if (active && edit->ActivePoint && (X != edit->MouseDownX || Y != edit->MouseDownY))
                    DragStep(lp, true, Shift);
                BroadcastActiveObjectArea();
                edit->ActivePoint = nullptr;
                // The object stays active, so the next press can insert another vertex straight
                // away.
                if (mode == emMoveNewPoint)
                    edit->SetEditMode(emInsertPoint);
                FRubber->Remove();
                break;
            }
            case emInformation:
                if (OnInfoMouseUp)
                    OnInfoMouseUp(this, Button, Shift, X, Y, nullptr);
                break;
            default:
                break;
            }
        } catch (const EMapReadOnly &) {
            edit->SetActiveObject(nullptr);
            edit->SetEditMode(emSelectObject);
            throw;
        } catch (const EMapLockError &) {
            edit->SetActiveObject(nullptr);
            edit->SetEditMode(emSelectObject);
            throw;
        }
    });
}

// Opens the dialog that suits the active object's type and repaints if it reports a change. Types
// without a dialog, and dialogs not provided, leave changed false.
void TMapView::PaintBoxDblClick()
{
    if (ViewLocked || Designing())
        return;
    Guard(Qt::NoModifier, [&] {
        // Set before the object is looked at, so the following press is swallowed even when
        // nothing was active.
        FDoubleClick = true;
        TMapObject *active = FEdit->ActiveObject();
        if (!active)
            return;
        QRegion region;
        // Taken before the dialog opens, because the change can alter the object's extent; the new
        // outline is added afterwards.
        AddObjectToRgn(region, active);
        bool changed = false;
        bool whole = false;
        const TMapViewDialogs &dialogs = MapViewDialogs();
        switch (active->ObjectType) {
        case 6:
            changed = dialogs.ShowMapTextDlg && dialogs.ShowMapTextDlg(active, FCoordSystem, QString());
            break;
        case 7:
            changed = dialogs.ShowMapNoteDlg && dialogs.ShowMapNoteDlg(active, FCoordSystem);
            break;
        case 5:
            if (dialogs.ShowPickSymbolDlg) {
                const int result = dialogs.ShowPickSymbolDlg(active, FCoordSystem);
                changed = result > 0;
                // A result of 1 concerns this object alone; a higher one calls for a repaint of
                // the whole map.
                whole = changed && result != 1;
            }
            break;
        case 4:
            if (dialogs.ShowCircleRadiusDlg) {
                double radius = active->Length();
                changed = dialogs.ShowCircleRadiusDlg(radius);
            }
            break;
        default:
            break;
        }
        if (!changed)
            return;
        if (whole) {
            InvalidateMap();
            return;
        }
        AddObjectToRgn(region, active);
        FDirty = true;
        InvalidateRegion(region);
    });
}

// Without a handler nothing can be dropped on the view. With one, the drop is accepted unless the
// handler clears Accept.
void TMapView::PaintBoxDragOver(QObject *Source, int X, int Y, TDragState State, bool &Accept)
{
    if (!OnDragOver) {
        Accept = false;
        return;
    }
    Accept = true;
    AppHooks::Guarded([&] { OnDragOver(this, Source, X, Y, State, Accept); });
}

void TMapView::PaintBoxDragDrop(QObject *Source, int X, int Y)
{
    if (OnDragDrop)
        AppHooks::Guarded([&] { OnDragDrop(this, Source, X, Y); });
}

// Lets the handler see the drag data before the drag starts. Exceptions pass to the caller, which
// for a drag begun by the mouse ends in Guard.
void TMapView::PaintBoxStartDrag(QMimeData *DragObject)
{
    if (!ViewLocked && OnStartDrag)
        OnStartDrag(this, DragObject);
}

// Starts a drag that carries the ID of the active object as decimal text under the map's own MIME
// type. Without an active object the data is empty unless the handler fills it.
void TMapView::BeginDrag()
{
    // Qt frees a drag once it has run.
    auto *drag = new QDrag(this);
    auto *data = new QMimeData();
    if (TMapObject *active = FEdit->ActiveObject())
        data->setData(QString::fromLatin1(MapObjectMimeType), QByteArray::number(active->GetID()));
    // From here on the drag owns the data; the pointer stays valid for the handler below.
    drag->setMimeData(data);
    PaintBoxStartDrag(data);
    // Runs its own event handling and returns after the drop or cancellation, so mouse and drag
    // events can arrive while the press that began it is still being handled.
    drag->exec(Qt::CopyAction | Qt::MoveAction);
}
