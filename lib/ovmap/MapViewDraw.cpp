// The drawing half of the map view (maps into the off-screen image or onto a printer, object shapes on screen,
// deleting objects, read-only and drawing date) and its hit testing and snapping.

#include "lib/ovmap/MapView.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

Qt::PenStyle PenStyleOf(int LineStyle)
{
    switch (LineStyle) {
    case 1:
        return Qt::DashLine;
    case 2:
        return Qt::DotLine;
    case 3:
        return Qt::DashDotLine;
    case 4:
        return Qt::DashDotDotLine;
    case 5:
        return Qt::NoPen;
    default:
        return Qt::SolidLine;
    }
}

QPen PenOf(const TMapObjectStyle &Style)
{
    return QPen(MapQColor(Style.stLineColor), std::max<int>(1, Style.stLineWidth), PenStyleOf(Style.stLineStyle));
}

int BaseType(int Type)
{
    return Type == 17 || Type == 18 ? 1 : Type;
}

QRect BoundingOf(const std::vector<QPoint> &Points)
{
    if (Points.empty())
        return {};
    int l = Points[0].x(), r = l, t = Points[0].y(), b = t;
    for (const QPoint &p : Points) {
        l = std::min(l, p.x());
        r = std::max(r, p.x());
        t = std::min(t, p.y());
        b = std::max(b, p.y());
    }
    return QRect(QPoint(l, t), QPoint(r, b));
}

// The point clicked lies in a shape as the platform's region test has it: its pixel centre inside.
bool RegionContains(const QPainterPath &Path, int X, int Y)
{
    return Path.contains(QPointF(X + 0.5, Y + 0.5));
}

} // namespace

// ---- Drawing ---------------------------------------------------------------------------------------------------

void TMapView::DrawMaps()
{
    QPainter own;
    QPainter *p = FPrintPainter;
    if (!p) {
        if (FBitmap.isNull())
            return;
        own.begin(&FBitmap);
        p = &own;
    }
    const QRect area(FViewPort.Left, FViewPort.Top, FViewPort.Right - FViewPort.Left + 1,
                     FViewPort.Bottom - FViewPort.Top + 1);
    if (!FPreloading) {
        if (Background.Mode == bmBitmap && Background.Image() && !Background.Image()->Bitmap.isNull())
            p->drawImage(area, Background.Image()->Bitmap);
        else
            p->fillRect(area, QBrush(Background.BrushColour, Background.BrushStyle));
    }
    TMapCanvas canvas(p);
    const TDateTime date = GetDrawingDate();
    for (const auto &entry : FVisibleLayers) {
        TMapLayer *layer = entry->Layer;
        if (!entry->Shown || !layer->GetVisible())
            continue;
        if (!(layer->Flags() & lfInMemory))
            layer->ForceLoad();
        for (TMapObject *object : layer->Objects()) {
            if (MapRectValid(object->BoundRect()) && !MapCoords::DoMapRectIntersect(object->BoundRect(), FWindow))
                continue;
            if (!object->IsCurrent(date) || !(object->Flags() & ofVisible))
                continue;
            // Objects come from the store without their vertices; those in the window are read now.
            if (!(object->Flags() & ofInMemory))
                object->ForceLoad();
            if (FPreloading)
                continue;
            if (GetPrinting() && (object->Flags() & ofNotPrinted))
                continue;
            p->save();
            DrawObjectOn(canvas, object);
            p->restore();
        }
    }
    if (FPreloading)
        return;
    for (TMapObject *object : FEdit->Selection) {
        p->save();
        p->setPen(QPen(HighlightColour, 2));
        p->setBrush(Qt::NoBrush);
        p->drawPath(GetObjectRgn(object));
        p->restore();
    }
    if (!GetPrinting())
        FEdit->DrawObject(p);
}

void TMapView::DrawObjectOn(TMapCanvas &Canvas, TMapObject *Object)
{
    QPainter *p = Canvas.Painter();
    TMapObjectStyle style = Object->Style();
    if (FReporting) {
        // Report objects are drawn in their report's style.
        const int entry = ReportMapObjectIndexOf(Object);
        if (entry >= 0 && !FReportObjects[size_t(entry)]->UseObjectStyle)
            style = FReportObjects[size_t(entry)]->ReportStyle;
    }
    const double upp = FProjection->MapUnitsPerPixelY;
    p->setPen(PenOf(style));
    p->setBrush(Qt::NoBrush);
    const auto device = [this](const TMapPoint *Point) {
        TPoint d;
        MapLPtoDP(Point->GetX(), Point->GetY(), d);
        return QPoint(d.X, d.Y);
    };
    switch (BaseType(Object->ObjectType)) {
    case 1: {
        std::vector<QPoint> points;
        std::vector<int> sizes;
        int parts = 0, count = 0;
        PointsToPoly(Object, points, parts, sizes, count);
        if (count >= 2)
            DrawMapPolygon(Canvas, BoundingOf(points), points, upp, FCoordSystem, Object, style, parts, sizes, count,
                           false);
        break;
    }
    case 2: {
        QPolygon line;
        for (int i = 0; i < Object->PointCount(); ++i) {
            if (i > 0 && (Object->Point(i)->Flags() & pfBreak)) {
                p->drawPolyline(line);
                line.clear();
            }
            line << device(Object->Point(i));
        }
        p->drawPolyline(line);
        break;
    }
    case 3:
        if (Object->PointCount() > 0) {
            p->setBrush(MapQColor(style.stFillColor));
            p->drawEllipse(device(Object->Point(0)), 4, 4);
        }
        break;
    case 4:
        // A circle is kept as two corners of its bounding square.
        if (Object->PointCount() >= 2) {
            const QPoint a = device(Object->Point(0)), b = device(Object->Point(1));
            DrawMapEllipse(a, b, Canvas, upp, FCoordSystem, Object, style, QRect(a, b).normalized());
        }
        break;
    case 5:
        if (Object->PointCount() > 0 && SetupMapFont(Canvas, style, FCoordSystem, TextZoom, upp)) {
            const QString glyph{QChar(style.stFillChar)};
            const QPoint c = device(Object->Point(0));
            Canvas.TextOut(c.x() - Canvas.TextWidth(glyph) / 2, c.y() - Canvas.TextHeight(glyph) / 2, glyph);
        }
        break;
    case 6: {
        QPoint at;
        if (SetupMapTextFont(Object, Canvas, TextZoom, at))
            Canvas.TextOut(at.x(), at.y(), Object->GetText());
        break;
    }
    case 7:
        if (Object->PointCount() >= 2) {
            const QRect box = QRect(device(Object->Point(0)), device(Object->Point(1))).normalized();
            p->setBrush(MapQColor(style.stFillColor));
            p->drawRect(box);
            QPoint at;
            if (SetupMapTextFont(Object, Canvas, TextZoom, at))
                Canvas.TextOut(box.left() + 2, box.top() + 2, Object->GetText());
        }
        break;
    case 11:
        if (Object->PointCount() >= 2)
            DrawMapRect(Canvas, QRect(device(Object->Point(0)), device(Object->Point(1))).normalized(), style, upp,
                        FCoordSystem, Object);
        break;
    case 8:
        if (Object->LinkedImage() && !Object->LinkedImage()->Bitmap.isNull()) {
            TRect r;
            MapLPtoDPRect(Object->BoundRect(), r);
            p->drawImage(QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom)).normalized(),
                         Object->LinkedImage()->Bitmap);
        }
        break;
    default:
        if (OnDrawObject)
            OnDrawObject(this, p, Object);
        break;
    }
}

QImage TMapView::DrawToUserBitmap()
{
    QImage image(std::max(1, width()), std::max(1, height()), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    FPrintPainter = &painter;
    try {
        DrawMaps();
    } catch (...) {
        FPrintPainter = nullptr;
        throw;
    }
    FPrintPainter = nullptr;
    return image;
}

bool TMapView::SetupMapTextFont(TMapObject *Object, TMapCanvas &Canvas, double Factor, QPoint &P)
{
    if (Object->PointCount() == 0)
        return false;
    TMapObjectStyle style = Object->Style();
    if (FCoordSystem == mcLoMetric && (Object->GetEditCaps() & ecHasText) && style.stFontUnits == fuFontFixed) {
        style.stFontUnits = fuFontMillimetres;
        style.stFontHeight = int(std::nearbyint(style.stFontHeight * 0.3527777777));
    }
    if (!SetupMapFont(Canvas, style, FCoordSystem, Factor, FProjection->MapUnitsPerPixelY))
        return false;
    TPoint d;
    MapLPtoDP(Object->Point(0)->GetX(), Object->Point(0)->GetY(), d);
    P = QPoint(d.X, d.Y);
    return true;
}

QPainterPath TMapView::GetObjectRgn(TMapObject *Object)
{
    QPainterPath path;
    if (!Object)
        return path;
    const auto device = [this](const TMapPoint *Point) {
        TPoint d;
        MapLPtoDP(Point->GetX(), Point->GetY(), d);
        return QPoint(d.X, d.Y);
    };
    switch (BaseType(Object->ObjectType)) {
    case 1: {
        std::vector<QPoint> points;
        std::vector<int> sizes;
        int parts = 0, count = 0;
        PointsToPoly(Object, points, parts, sizes, count);
        path.setFillRule(Qt::OddEvenFill);
        size_t start = 0;
        for (int k = 0; k < parts; ++k) {
            const size_t n = parts > 1 ? size_t(sizes[size_t(k)]) : size_t(count);
            if (n >= 3) {
                QPolygon poly;
                for (size_t i = start; i < start + n; ++i)
                    poly << points[i];
                path.addPolygon(poly);
                path.closeSubpath();
            }
            start += n;
        }
        break;
    }
    case 2: {
        QPainterPath line;
        for (int i = 0; i < Object->PointCount(); ++i) {
            if (i == 0 || (Object->Point(i)->Flags() & pfBreak))
                line.moveTo(device(Object->Point(i)));
            else
                line.lineTo(device(Object->Point(i)));
        }
        QPainterPathStroker stroker;
        stroker.setWidth(std::max<int>(3, Object->Style().stLineWidth));
        path = stroker.createStroke(line);
        break;
    }
    case 3:
        if (Object->PointCount() > 0) {
            const QPoint c = device(Object->Point(0));
            path.addRect(QRect(c.x() - 6, c.y() - 6, 13, 13));
        }
        break;
    case 4:
        if (Object->PointCount() >= 2)
            path.addEllipse(QRectF(QRect(device(Object->Point(0)), device(Object->Point(1))).normalized()));
        break;
    case 5:
    case 6: {
        TMapCanvas metrics(nullptr);
        QPoint at;
        const QString text = Object->ObjectType == 5 ? QString(QChar(Object->Style().stFillChar)) : Object->GetText();
        if (Object->ObjectType == 5) {
            if (Object->PointCount() > 0 &&
                SetupMapFont(metrics, Object->Style(), FCoordSystem, TextZoom, FProjection->MapUnitsPerPixelY)) {
                const QPoint c = device(Object->Point(0));
                const int w = metrics.TextWidth(text), h = metrics.TextHeight(text);
                path.addRect(QRect(c.x() - w / 2, c.y() - h / 2, w, h));
            }
        } else if (SetupMapTextFont(Object, metrics, TextZoom, at)) {
            QPainterPath box;
            box.addRect(QRect(0, 0, metrics.TextWidth(text), metrics.TextHeight(text)));
            QTransform t;
            t.translate(at.x(), at.y());
            t.rotate(-metrics.Escapement / 10.0);
            path = t.map(box);
        }
        break;
    }
    case 7:
    case 10:
    case 11:
        if (Object->PointCount() >= 2)
            path.addRect(QRect(device(Object->Point(0)), device(Object->Point(1))).normalized());
        break;
    case 8: {
        TRect r;
        MapLPtoDPRect(Object->BoundRect(), r);
        path.addRect(QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom)).normalized());
        break;
    }
    default:
        if (OnGetObjectRgn)
            OnGetObjectRgn(this, Object, path);
        break;
    }
    return path;
}

QRect TMapView::GetObjectRect(TMapObject *Object)
{
    return GetObjectRgn(Object).boundingRect().toAlignedRect();
}

bool TMapView::DeleteObject(TMapObject *Object)
{
    if (!Object)
        return false;
    bool deleted = false;
    BeginUpdate();
    try {
        if (OnBeforeDeleteObject)
            OnBeforeDeleteObject(this, Object);
        InvalidateMapAtObject(Object);
        if (FEdit->ActiveObject() == Object) {
            FEdit->FActiveObject = nullptr;
            FEdit->ActivePoint = nullptr;
        }
        FEdit->Selection.removeAll(Object);
        SketchObjects.removeAll(Object);
        SelectableObjects.removeAll(Object);
        TMapLayerGroup *group = Object->Layer() ? Object->Layer()->Group() : nullptr;
        Object->Delete();
        if (group)
            group->UpdateBounds();
        deleted = true;
    } catch (...) {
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

void TMapView::SetReadOnly(bool Value)
{
    FReadOnly = Value;
    if (TMap *map = GetDefaultMap())
        map->SetReadOnly(Value);
    Statistic(siLayersChanged, nullptr);
    if (Value)
        ResetEdit();
}

bool TMapView::GetReadOnly() const
{
    const TMap *map = GetDefaultMap();
    return FReadOnly || FDrawingDate != -2 || (map && map->ReadOnly());
}

TDateTime TMapView::GetDrawingDate() const
{
    return FDrawingDate != -2 ? FDrawingDate : TMapManager::Instance()->GetNow();
}

void TMapView::SetDrawingDate(TDateTime Date)
{
    if (Date <= 0) {
        FDrawingDate = -2;
        FReadOnly = false;
    } else {
        FDrawingDate = Date;
        TMap *map = GetDefaultMap();
        if (map && Date <= map->GetLastCheckpointDate())
            FReadOnly = true;
    }
    InvalidateMap();
}

double TMapView::GetScaleWidth()
{
    return MapCoords::LogPtMaxLatitudeDistance(FCoordSystem, FWindow);
}

// ---- Hit testing and snapping ----------------------------------------------------------------------------------

bool TMapView::InMapRect(int X, int Y, TLogPoint &LP)
{
    if (X < FViewPort.Left || X >= FViewPort.Right || Y < FViewPort.Top || Y >= FViewPort.Bottom)
        return false;
    MapDPtoLP(X, Y, LP);
    double best = 1.7e308;
    bool found = false;
    TLogPoint snapped;
    const double limit = MapCoords::Distance(0, 0, SnapToleranceX, SnapToleranceY);
    const TMapEditMode mode = FEdit->EditMode();
    if (SnapStyle != ssNone &&
        (mode == emCreateObject || mode == emInsertPoint || mode == emMovePoint || mode == emMoveNewPoint)) {
        for (const auto &entry : FVisibleLayers) {
            if (!entry->Shown)
                continue;
            for (TMapObject *object : entry->Layer->Objects()) {
                if (object == FEdit->ActiveObject() || (object->Flags() & ofNotSelectable) ||
                    !MapCoords::DoMapRectIntersect(object->BoundRect(), FWindow))
                    continue;
                for (int i = 0; i < object->PointCount(); ++i) {
                    const TMapPoint *point = object->Point(i);
                    if (SnapStyle == ssSnapToLogCoords) {
                        LP.X = std::trunc((LP.X + SnapToleranceX) / SnapToleranceX) * SnapToleranceX;
                        LP.Y = std::trunc((LP.Y + SnapToleranceY) / SnapToleranceY) * SnapToleranceY;
                        return IsPointInMapRestriction(LP);
                    }
                    TPoint d;
                    MapLPtoDP(point->GetX(), point->GetY(), d);
                    const int dist = MapCoords::ApproxPtDistance(d, TPoint{X, Y});
                    if (dist < limit && dist < best) {
                        best = dist;
                        found = true;
                        snapped = {point->GetX(), point->GetY()};
                    }
                }
            }
        }
        if (found)
            LP = snapped;
    }
    TMapObject *active = FEdit->ActiveObject();
    if (mode == emCreateObject && active && (active->GetEditCaps() & ecIsotropic) && active->PointCount() > 0) {
        TPoint anchor;
        MapLPtoDP(active->Point(0)->GetX(), active->Point(0)->GetY(), anchor);
        int dx = X, dy = Y;
        FProjection->MakeIsotropic(anchor.X, anchor.Y, X, Y, dx, dy);
        MapDPtoLP(dx, dy, LP);
    }
    return IsPointInMapRestriction(LP);
}

bool TMapView::HitObject(TMapObject *Object, int X, int Y)
{
    const TMapLayer *layer = Object->Layer();
    const TMapEditMode mode = FEdit->EditMode();
    if (!(layer && (layer->Flags() & lfEditable)) && mode != emChooseObject && mode != emDragDrop)
        return false;
    if (!MapCoords::DoMapRectIntersect(Object->BoundRect(), FWindow))
        return false;
    // Shapes that lie within their bounds are rejected by them first: a layer holds thousands of objects, and
    // their screen shapes are the costly part.
    const int type = BaseType(Object->ObjectType);
    if ((type == 1 || type == 2 || type == 3 || type == 11) && MapRectValid(Object->BoundRect())) {
        constexpr int margin = 12; // beyond the line tolerance and the half point square
        TLogPoint a, b;
        MapDPtoLP(X - margin, Y - margin, a);
        MapDPtoLP(X + margin, Y + margin, b);
        const TMapRect probe{std::min(a.X, b.X), std::max(a.Y, b.Y), std::max(a.X, b.X), std::min(a.Y, b.Y)};
        if (!MapCoords::DoMapRectIntersect(Object->BoundRect(), probe))
            return false;
    }
    try {
        if (Object->ObjectType == 2) {
            TLogPoint lp;
            MapDPtoLP(X, Y, lp);
            TLogPoint a, b;
            int index = 0;
            return GetNearestPointsEx(Object, lp, a, this, index, b) < 9;
        }
        return RegionContains(GetObjectRgn(Object), X, Y);
    } catch (const EAbort &) {
        return false;
    }
}

QList<TMapObject *> TMapView::GetObjectsAtPt(TMapLayer *LayerFilter, TMapObject *ObjectFilter, int X, int Y)
{
    QList<TMapObject *> found;
    TMapWaitCursor wait;
    try {
        const TDateTime date = GetDrawingDate();
        for (size_t i = FVisibleLayers.size(); i-- > 0;) {
            const TVisibleLayer *entry = FVisibleLayers[i].get();
            if (!entry->Shown || (LayerFilter && LayerFilter != entry->Layer) || !(entry->Layer->Flags() & lfEditable))
                continue;
            for (TMapObject *object : entry->Layer->Objects()) {
                if (ObjectFilter && ObjectFilter != object)
                    continue;
                if (object->IsCurrent(date) && HitObject(object, X, Y))
                    found << object;
            }
        }
    } catch (...) {
        // The objects found so far stand.
    }
    return found;
}

TMapObject *TMapView::GetObjectAtPt(TMapLayer *LayerFilter, TMapObject *ObjectFilter, int X, int Y)
{
    const QList<TMapObject *> found = GetObjectsAtPt(LayerFilter, ObjectFilter, X, Y);
    if (found.isEmpty())
        return nullptr;
    if (found.size() == 1)
        return found.first();
    return MapViewDialogs().UserPickObject ? MapViewDialogs().UserPickObject(found) : nullptr;
}

TMapPoint *TMapView::GetPointAtPt(TMapObject *Object, int X, int Y)
{
    if (!Object)
        return nullptr;
    for (int i = 0; i < Object->PointCount(); ++i) {
        TPoint p;
        MapLPtoDP(Object->Point(i)->GetX(), Object->Point(i)->GetY(), p);
        if (p.X - 9 <= X && X < p.X + 9 && p.Y - 9 <= Y && Y < p.Y + 9)
            return Object->Point(i);
    }
    return nullptr;
}

TMapObject *TMapView::GetNearestObject(double X, double Y)
{
    TMapLayer *layer = FEdit->ActiveLayer();
    return layer ? layer->GetNearestObject(X, Y) : nullptr;
}

void TMapView::AddObjectToRgn(QRegion &Region, TMapObject *Object)
{
    const QPainterPath path = GetObjectRgn(Object);
    if (path.isEmpty())
        return;
    const QRect box = path.boundingRect().toAlignedRect().adjusted(-9, -9, 9, 9);
    Region = Region.united(box);
}

void TMapView::SetSnapMode(TMapSnapMode Mode)
{
    FSnapMode = Mode;
    SnapToleranceX = SnapToleranceY = Mode == smFine ? 5 : Mode == smMedium ? 20 : 40;
    InvalidateMap();
    int value = Mode;
    Statistic(siSnapModeChanged, &value);
}

void TMapView::SetSnapShowPoints(bool Value)
{
    FSnapShowPoints = Value;
    InvalidateMap();
    bool value = Value;
    Statistic(siSnapModeChanged, &value);
}

double GetNearestPointsEx(TMapObject *Object, const TLogPoint &P, TLogPoint &A, TMapView *View, int &InsertIndex,
                          TLogPoint &B)
{
    if (!Object)
        throw ECoordsError(QStringLiteral("No object passed to GetNearest"));
    if (Object->PointCount() == 0)
        Abort();
    A = B = {};
    double best = 1.7e308;
    bool measured = false;
    const bool closed = Object->GetEditCaps() & ecIsClosed;
    TPoint pd;
    View->MapLPtoDP(P.X, P.Y, pd);
    TMapObjectParts *parts = Object->GetParts();
    for (int k = 0; k < parts->GetPartCount(); ++k) {
        TMapObjectPart *part = parts->GetPart(k);
        const int first = part->First, n = part->GetCount();
        for (int i = 0; i < n; ++i) {
            const TMapPoint *from = Object->Point(first + i);
            const TMapPoint *to = nullptr;
            if (i + 1 < n)
                to = Object->Point(first + i + 1);
            else if (closed)
                to = Object->Point(first);
            else
                continue;
            TPoint s, e;
            View->MapLPtoDP(from->GetX(), from->GetY(), s);
            View->MapLPtoDP(to->GetX(), to->GetY(), e);
            const double dx = double(e.X) - s.X, dy = double(e.Y) - s.Y;
            const double theta = std::atan2(dy, dx);
            const int length = int(std::trunc(std::hypot(dx, dy)));
            double d = 0;
            if (length == 0) {
                d = MapCoords::PtDistance(s, pd);
            } else {
                d = 1.7e308;
                for (int k2 = 1; k2 <= 15; ++k2) {
                    const double along = double(k2) * length / 15;
                    const TPoint sample{int(std::lround(s.X + along * std::cos(theta))),
                                        int(std::lround(s.Y + along * std::sin(theta)))};
                    d = std::min(d, MapCoords::PtDistance(sample, pd));
                }
            }
            measured = true;
            if (d < best) {
                best = d;
                A = {from->GetX(), from->GetY()};
                B = {to->GetX(), to->GetY()};
                InsertIndex = i + 1 < n ? first + i + 1 : first;
            }
        }
    }
    if (!measured)
        Abort();
    return best;
}

double GetNearestPoints(TMapObject *Object, const TLogPoint &P, TLogPoint &A, TMapView *View, TLogPoint &B)
{
    int index = 0;
    return GetNearestPointsEx(Object, P, A, View, index, B);
}

double GetNearestPointDistance(TMapObject *Object, const TLogPoint &P, TMapView *View)
{
    TLogPoint a, b;
    int index = 0;
    return GetNearestPointsEx(Object, P, a, View, index, b);
}

double GetMapViewObjectScale(TMapObject *Object, TMapView *Embedded)
{
    if (!Object || Object->ObjectType != 10)
        throw EAssertionFailed(QStringLiteral("GMVOS/1"));
    if (!Embedded)
        throw EAssertionFailed(QStringLiteral("GMVOS/2"));
    if (Object->PointCount() <= 1)
        throw EAssertionFailed(QStringLiteral("GMVOS/3"));
    if (Embedded->CoordSystem() == mcNone)
        throw EAssertionFailed(QStringLiteral("GMVOS/4"));
    const double width = std::fabs(Object->Point(1)->GetX() - Object->Point(0)->GetX()) / 10;
    if (width == 0)
        return 1;
    return Embedded->GetScaleWidth() * 1000 / width;
}
