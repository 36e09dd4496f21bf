// The drawing half of the map view (maps into the off-screen image or onto a printer, object shapes on screen,
// deleting objects, read-only and drawing date) and its hit testing and snapping.

#include "lib/ovmap/MapView.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeindex>

namespace {

// Maps the stored line style number to Qt. Zero and unknown numbers give a solid line, while 5
// gives no line at all, so a shape with that style shows just its fill.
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
    // Neighbouring objects mostly share a style: the last pen is kept rather than built again.
    static TMapColor colour = 0xFFFFFFFF;
    // The value -1 marks the cache as empty, so that the first call builds a pen.
    static int width = -1, style = -1;
    static QPen pen;
    if (colour != Style.stLineColor || width != Style.stLineWidth || style != Style.stLineStyle) {
        colour = Style.stLineColor;
        width = Style.stLineWidth;
        style = Style.stLineStyle;
        // The width is raised to at least 1, so a stored width of 0 draws one unit wide rather
        // than as Qt's cosmetic zero-width pen.
        pen = QPen(MapQColor(colour), std::max(1, width), PenStyleOf(style));
    }
    return pen;
}

// The brush of a fill style taken by ordinal; the picture fills (left open) fill solid, the character fills
// are drawn by the pattern routines and carry no brush of their own.
Qt::BrushStyle BrushStyleOf(int FillStyle)
{
    switch (FillStyle) {
    case mfClear:
    case mfText:
    case mfChar:
    case mfTransparentChar:
        return Qt::NoBrush;
    case mfHorizontal:
        return Qt::HorPattern;
    case mfVertical:
        return Qt::VerPattern;
    case mfFDiagonal:
        return Qt::FDiagPattern;
    case mfBDiagonal:
        return Qt::BDiagPattern;
    case mfCross:
        return Qt::CrossPattern;
    case mfDiagCross:
        return Qt::DiagCrossPattern;
    default:
        return Qt::SolidPattern;
    }
}

// DrawObjectOn uses this to send polygons, ellipses and rectangles to the pattern routines.
// Highlighted shapes bypass those routines, because their highlight brush has to show.
bool IsCharFill(int FillStyle)
{
    return FillStyle == mfText || FillStyle == mfChar || FillStyle == mfTransparentChar;
}

// The class name the coordinate line shows for a projection.
QString ProjectionName(const TMapProjection *P)
{
    static const std::pair<std::type_index, const char *> names[] = {
        {typeid(TMapUTM), "TMapUTM"},           {typeid(TMapMGA), "TMapMGA"},      {typeid(TMapAMG), "TMapAMG"},
        {typeid(TMapNZMG), "TMapNZMG"},         {typeid(TMapNZTM), "TMapNZTM"},    {typeid(TMapTM), "TMapTM"},
        {typeid(TMapMercator), "TMapMercator"}, {typeid(TMapMetric), "TMapMetric"}};
    // The comparison is on the exact dynamic type: a class derived from a listed one does not
    // match its base's entry and is shown as TMapLinear. P must not be null.
    for (const auto &[type, name] : names)
        if (std::type_index(typeid(*P)) == type)
            return QString::fromLatin1(name);
    return QStringLiteral("TMapLinear");
}

// Reported once per kind until the unit that draws it sets its entry.
void NotDrawnYet(const QString &What)
{
    // The list lives as long as the program and is shared by all views. Without it a layer full of
    // such objects would repeat the message on each repaint.
    static QStringList told;
    if (told.contains(What))
        return;
    told << What;
    MapGlobal::DebugOutput(QStringLiteral("Not drawn: ") + What);
}

// A note's text broken at blanks into the lines that fit the box, the last one cut with an ellipsis when the
// text goes on.
QStringList WrapNoteText(const QString &Text, const QFontMetrics &Metrics, int Width, int Height)
{
    QStringList lines;
    // At least one line is allowed, even in a box lower than the font. A height of 50 with a line
    // spacing of 14 gives 3 lines.
    const int fit = std::max(1, Height / std::max(1, Metrics.lineSpacing()));
    // Runs of blanks collapse into one, since empty parts are skipped and the words are joined
    // again with single blanks.
    const QStringList words = Text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString line;
    int next = 0;
    for (; next < words.size(); ++next) {
        const QString trial = line.isEmpty() ? words[next] : line + QLatin1Char(' ') + words[next];
        // A word is accepted on an empty line whatever its width, so a word too long for the box
        // gets a line of its own and the loop still moves on.
        if (!line.isEmpty() && Metrics.horizontalAdvance(trial) > Width) {
            lines << line;
            line = words[next];
            // Leaving here keeps next on the word that did not fit, because the loop's increment
            // is skipped. The code after the loop resumes from that word.
            if (lines.size() == fit)
                break;
        } else {
            line = trial;
        }
    }
    // Fewer lines than fit means that the words ran out, and the pending line still has to be
    // added. An empty text gives a single empty line.
    if (lines.size() < fit) {
        lines << line;
        if (Metrics.horizontalAdvance(line) > Width)
            lines.last() = Metrics.elidedText(line, Qt::ElideRight, Width);
        return lines;
    }
    // More than fits: the last line that shows ends in an ellipsis.
    QString rest = lines.last();
    // The rest of the text is joined to the last line before it is shortened. That line may have
    // fitted the width by itself, and it would then show no ellipsis.
    for (int k = next; k < words.size(); ++k)
        rest += QLatin1Char(' ') + words[k];
    lines.last() = Metrics.elidedText(rest, Qt::ElideRight, Width);
    return lines;
}

// A text whose bottom-right corner sits at the corner of Area.
void TextAtBottomRight(QPainter *P, const QRect &Area, const QFont &Font, const QColor &Colour, const QString &Text,
                       const QColor &Background = QColor())
{
    P->save();
    P->setFont(Font);
    const QFontMetrics fm(Font);
    // QRect::right and bottom name the last pixel inside, hence the + 1. In an area of pixels 0 to
    // 99, a text 30 wide starts at 70 and ends at 99.
    const QRect box(Area.right() + 1 - fm.horizontalAdvance(Text), Area.bottom() + 1 - fm.height(),
                    fm.horizontalAdvance(Text), fm.height());
    // The default argument is an invalid colour, which means that the text is drawn straight over
    // the map.
    if (Background.isValid())
        P->fillRect(box, Background);
    P->setPen(Colour);
    // drawText takes the baseline and not the top of the text, so the ascent is added.
    P->drawText(box.left(), box.top() + fm.ascent(), Text);
    P->restore();
}

// Types 17 and 18 are drawn, hit and reported as polygons. Code that compares ObjectType directly,
// without this step, tells them apart from type 1.
int BaseType(int Type)
{
    return Type == 17 || Type == 18 ? 1 : Type;
}

// Both corners are inclusive: points (2, 3) and (7, 5) give a rectangle 6 wide and 3 high. An
// empty list gives a null rectangle.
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

} // namespace

// ---- Drawing ---------------------------------------------------------------------------------------------------

TMapDrawEntries &MapDrawEntries()
{
    // Images draw themselves.
    static TMapDrawEntries entries{
        [](TMapImage *Image, QPainter *Canvas, const QRect &ViewPort, const TMapRect &Window, const TMapRect &Bounds,
           double Zone, TMapCoordSystem System, TMapProjection *Projection) {
            Image->Render(Canvas, ViewPort, Window, Bounds, Zone, System, Projection);
        },
        [](TMapImage *Image, QPainter *Canvas, const QRect &ViewPort, const TMapRect &Window, const TMapRect &Bounds) {
            Image->RenderPreview(Canvas, ViewPort, Window, Bounds);
        }};
    // The reference is to the one shared table, so whoever changes an entry changes it for all
    // views. DrawMaps and DrawObjectOn test an entry before they call it.
    return entries;
}

// A print painter takes precedence over the paint painter. Calling this outside a pass, with
// neither of them set, throws.
QPainter *TMapView::GetCanvas() const
{
    if (FPrintPainter)
        return FPrintPainter;
    if (FPaintPainter)
        return FPaintPainter;
    throw EAssertionFailed(QStringLiteral("Assertion failed: no canvas (Maps/MapView)"));
}

QPainter *TMapView::GetDrawCanvas() const
{
    // The off-screen painter exists only while DrawMaps runs with double buffering. At other times
    // this falls back on GetCanvas, and so it can throw as well.
    return FBitmapPainter ? FBitmapPainter : GetCanvas();
}

QRect TMapView::ClipBox() const
{
    const QPainter *p = GetDrawCanvas();
    // The right and bottom of the view port are counted as inside it, so the width and height need
    // one more pixel.
    const QRect port(FViewPort.Left, FViewPort.Top, FViewPort.Right - FViewPort.Left + 1,
                     FViewPort.Bottom - FViewPort.Top + 1);
    return p->hasClipping() ? p->clipBoundingRect().toAlignedRect() : port;
}

// Runs one pass: sets up the painter and the lookups of the pass, paints the background, walks the
// visible layers, then adds selection, grid and captions. While FPreloading is set, the layers are
// walked just to load their objects, and nothing is painted.
void TMapView::DrawMaps()
{
    TMapManager *manager = TMapManager::Instance();
    if (!manager || DrawingSuspended)
        return;
    // A host's own drawing replaces the pass on screen, but not while preloading or with a print
    // painter set. DrawToUserBitmap sets one, so its picture shows the map itself.
    if (FSpecialDrawing && !FPreloading && !FPrintPainter) {
        FSpecialDrawing(this, FPaintPainter);
        return;
    }
    // The floating-point control word of the original platform needs no counterpart: Qt's drawing raises no
    // floating-point traps.
    const bool waitCursor = ViewOptions & voShowWaitCursorOnDraw;
    if (waitCursor)
        MapGlobal::PushCursorWait();
    // Cleared at the start so that an earlier abort does not end this pass. The layer loop, the
    // object loop and DrawObject test it.
    FAbortDrawing = false;
    if (manager->OnProgress)
        manager->OnProgress(nullptr, psStart, 100, QString());
    QPainter own;
    QPainter *p = FPrintPainter ? FPrintPainter : FPaintPainter;
    // A print painter draws directly. The buffer is used for the screen, where FBitmapPainter
    // makes GetDrawCanvas lead the object drawing into the bitmap.
    if (!FPrintPainter && FDoubleBuffer) {
        if (FBitmap.isNull())
            throw EAssertionFailed(
                QStringLiteral("Assertion failed: double buffering without a bitmap (Maps/MapView)"));
        own.begin(&FBitmap);
        p = &own;
        FBitmapPainter = p;
        FDirty = false;
    }
    // Nothing to draw on: no print or paint painter, and no double buffer. The wait cursor pushed
    // above has to be popped on this way out too.
    if (!p) {
        if (waitCursor)
            MapGlobal::PopCursorWait();
        return;
    }
    // DrawLayer raises the same counter. The captures at the end wait until it is back at zero, so
    // a nested pass does not take them.
    ++FUpdateCount;
    try {
        const QRect area(FViewPort.Left, FViewPort.Top, FViewPort.Right - FViewPort.Left + 1,
                         FViewPort.Bottom - FViewPort.Top + 1);
        FPassCheckpoint = (ViewOptions & voHighlightCheckpointObjects) ? GetLastCheckpointDate() : 0;
        // The FPass members are worked out once here and read by DrawObject and DrawObjectOn for
        // each object. This spares a walk through the host's lists per object.
        FPassSelectable.clear();
        if (FSelectable)
            for (const TMapObject *object : SelectableObjects)
                FPassSelectable.insert(object);
        FPassChoose = QSet<int>(ChooseObjectIDs.begin(), ChooseObjectIDs.end());
        // One pixel is added on each side, so that an object whose bounds just touch the clip edge
        // is not rejected.
        FPassClip = ClipBox().adjusted(-1, -1, 1, 1);
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        double viewWidth = 0, viewHeight = 0;
        MapCoords::MapRectDimensions(FWindow, FCoordSystem, viewWidth, viewHeight);
        // A metric projection brings its own resolution; otherwise that of the paint device is
        // taken. Point objects with a fixed circle get their pixel radius from it.
        if (auto *metric = dynamic_cast<TMapMetric *>(FProjection.get())) {
            HorzDPI = metric->GetDPI_X();
            VertDPI = metric->GetDPI_Y();
        } else if (p->device()) {
            HorzDPI = p->device()->logicalDpiX();
            VertDPI = p->device()->logicalDpiY();
        }
        if (!FPreloading) {
            // Background, then the image in bitmap mode.
            p->fillRect(area, Background.BrushColour);
            if (Background.Mode == bmBitmap && Background.Image()) {
                // The window is passed as the picture's bounds too, so the background covers the
                // view wherever the map is scrolled.
                if (MapDrawEntries().Render)
                    MapDrawEntries().Render(Background.Image(), p, area, FWindow, FWindow, GetViewZone(), mcWGS84,
                                            FProjection.get());
                else
                    NotDrawnYet(QStringLiteral("background image"));
            }
            if (GetRestrictedView() && !GetPrinting() && ShadeRestricted) {
                TRect r;
                MapLPtoDPRect(GetRestrictedMapRect(), r);
                // The exclusive-or of the view and the allowed rectangle leaves the part of the
                // view outside it. Where the rectangle reaches beyond the view, the fill below,
                // limited to area, paints nothing.
                const QRegion outside =
                    QRegion(area).xored(QRegion(QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom)).normalized()));
                p->save();
                // A clip that is already set is narrowed and not replaced; otherwise a partial
                // repaint would shade outside its own part.
                p->setClipRegion(outside, p->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
                p->fillRect(area, QBrush(MapQColor(0xE5F9E5), Qt::DiagCrossPattern));
                p->restore();
            }
        }
        // Layers are drawn from index 0 upwards, so later ones cover earlier ones. GetObjectsAtPt
        // walks the same list backwards to find the topmost first.
        for (size_t i = 0; i < FVisibleLayers.size() && !FAbortDrawing; ++i) {
            const TVisibleLayer *entry = FVisibleLayers[i].get();
            TMapLayer *layer = entry->Layer;
            if (!entry->Shown || !layer)
                continue;
            // Both limits are inclusive: with 100 and 5000, a view 5000 wide still shows the layer
            // and one 5001 wide does not.
            if (layer->GetViewSizeClipped() &&
                !(layer->MinViewSize() <= viewWidth && viewWidth <= layer->MaxViewSize()))
                continue;
            DrawLayer(layer);
        }
        if (!FPreloading) {
            if (!GetPrinting()) {
                // The selection is outlined after the layers, so no other object covers it, and
                // the editor's own object is drawn on top of that. Printing leaves out both.
                for (TMapObject *object : FEdit->Selection) {
                    if (BaseType(object->ObjectType) == 1)
                        continue; // selected polygons are drawn red by the pass itself
                    p->save();
                    p->setPen(QPen(HighlightColour, 2));
                    p->setBrush(Qt::NoBrush);
                    p->drawPath(GetObjectPath(object));
                    p->restore();
                }
                FEdit->DrawObject(p);
            }
            if (ShowGrid)
                DrawGrid();
            const QRect control(0, 0, std::max(1, width()), std::max(1, height()));
            // FOrigin is where the bitmap sits in the control, so shifting by its negative gives
            // the visible part in drawing coordinates. With an origin of (-50, -50) and a 400 by
            // 300 control, the corner lies at (449, 349).
            const QRect corner = FPrintPainter ? area : control.translated(-FOrigin);
            if (manager->DrawCoordInfo) {
                QFont font(QStringLiteral("Tahoma"));
                font.setPointSize(8);
                font.setBold(true);
                const QString text =
                    SysUtils::Format(QStringLiteral("  %s | InputZone %f | OutputZone %f | ExtendZone %d/%f  "),
                                     ProjectionName(FProjection.get()), FProjection->Zone, FProjection->PointZone,
                                     FProjection->SpansZones ? 1 : 0, FProjection->SecondZone);
                TextAtBottomRight(p, corner, font, Qt::black, text);
            }
            // The value -2 stands for the present, see GetDrawingDate. The caption appears just
            // when another date is set and a layer tracks changes.
            if (GetTrackingChanges() && FDrawingDate != -2) {
                QFont font(QStringLiteral("Verdana"));
                font.setPointSize(8);
                const QString text = QStringLiteral("   Showing Map at ") + SysUtils::DateTimeToStr(FDrawingDate) +
                                     QStringLiteral("   ");
                TextAtBottomRight(p, corner, font, QGuiApplication::palette().color(QPalette::ToolTipText), text);
            }
        }
    } catch (...) {
        // The pass ends here; the next paint starts afresh.
    }
    // Placed after the handler, so the counter is lowered again even when the pass broke off with
    // an exception.
    --FUpdateCount;
    // The bitmap is read below, so its painter has to be finished first. The pointer is cleared
    // because own is a local and ends with this method.
    if (FBitmapPainter == &own) {
        own.end();
        FBitmapPainter = nullptr;
    }
    if (FCapture && FUpdateCount == 0 && !FPreloading) {
        // The canvas the view shows, at the control's size.
        FUserBitmap = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_ARGB32_Premultiplied);
        FUserBitmap.fill(Qt::white);
        // Without double buffering the picture stays white here. In that case DrawToUserBitmap
        // puts its own image in place after the pass.
        if (FDoubleBuffer) {
            QPainter copy(&FUserBitmap);
            copy.drawImage(FOrigin, FBitmap);
        }
    }
    if (CopyBitmapFlag && FUpdateCount == 0 && FDoubleBuffer && !FPreloading)
        CopyBitmap = FBitmap.copy();
    MapGlobal::ForceDefaultCursor();
    if (waitCursor)
        MapGlobal::PopCursorWait();
    try {
        if (manager->OnProgress)
            manager->OnProgress(nullptr, psFinished, 0, QString());
    } catch (...) {
        // A progress handler never takes the pass down.
    }
}

void TMapView::DrawLayer(TMapLayer *Layer)
{
    if (!Layer)
        return;
    // System work layers are screen aids: they are left off a print unless the layer also carries
    // the flag that lets them print.
    if (GetPrinting() && (Layer->Flags() & lfSystemWork) && !(Layer->Flags() & lfSystemWorkPrint))
        return;
    // A layer comes from the store without its objects; they are read on its first drawing.
    if (!(Layer->Flags() & lfInMemory))
        Layer->ForceLoad();
    // The date matters just for layers that track changes; on other layers objects are drawn
    // whatever their creation and expiry dates say.
    const bool tracked = Layer->Flags() & lfTrackChanges;
    const TDateTime date = tracked ? GetDrawingDate() : 0;
    ++FUpdateCount;
    TMapObjects &objects = Layer->Objects();
    for (int i = 0; i < objects.Count() && !FAbortDrawing; ++i) {
        TMapObject *object = objects.GetObject(i);
        try {
            if (tracked) {
                // A date of zero or less counts as not set, and both ends are inclusive. An object
                // created at 40000 and expiring at 40010 is drawn for 40000 and 40010, but not for
                // 39999 or 40011.
                const bool current = !((object->CreateDate > 0 && object->CreateDate > date) ||
                                       (object->ExpiryDate > 0 && object->ExpiryDate < date));
                // Objects in a running report are drawn even when they are not current, so that
                // the report's map shows each object it lists.
                if (!current && !(FReporting && ReportMapObjectIndexOf(object) >= 0))
                    continue;
            }
            DrawObject(object);
        } catch (...) {
            // One object that cannot be drawn leaves the rest of its layer standing.
        }
    }
    --FUpdateCount;
}

// Passes an object through the cheap tests first: flags, valid bounds, abort, then the clip.
// Objects that survive are loaded if need be and handed to DrawObjectOn, so an object off screen
// is not read from the store for nothing.
void TMapView::DrawObject(TMapObject *Object)
{
    if (!Object)
        throw EAssertionFailed(QStringLiteral("Assertion failed: no object to draw (Maps/MapView)"));
    if (!(Object->Flags() & ofVisible) || (GetPrinting() && (Object->Flags() & ofNotPrinted)) ||
        !MapRectValid(Object->BoundRect()) || FAbortDrawing)
        return;
    const int type = BaseType(Object->ObjectType);
    // Types 5 and 6 draw text whose size comes from the font, so it can reach beyond the bounds,
    // and type 8 draws a linked picture. None of the three is rejected by its bounds here.
    if (type != 5 && type != 6 && type != 8) {
        TRect r;
        MapLPtoDPRect(Object->BoundRect(), r);
        // The corners are sorted and inclusive, so a level line with top and bottom both at 40
        // still gives a box one pixel high that can intersect the clip.
        const QRect box = QRect(QPoint(std::min(r.Left, r.Right), std::min(r.Top, r.Bottom)),
                                QPoint(std::max(r.Left, r.Right), std::max(r.Top, r.Bottom)));
        if (!box.intersects(FPassClip))
            return;
    }
    if (!(Object->Flags() & ofInMemory)) {
        if (!Object->Layer())
            throw EAssertionFailed(QStringLiteral("Assertion failed: unloaded object without layer (Maps/MapView)"));
        // The host loads the objects of such a layer itself; until it has done so, they are left
        // out of the pass.
        if (Object->Layer()->Flags() & lfManualLoading)
            return;
        // The wait cursor lasts for this block, so it covers the loading and not the drawing.
        TMapWaitCursor wait;
        Object->ForceLoad();
    }
    // Preloading ends here: the object is now in memory. The clip test has come before, so objects
    // outside the clip are not read ahead, apart from the three types exempt from it.
    if (FPreloading)
        return;
    QPainter *p = GetDrawCanvas();
    TMapCanvas canvas(p);
    DrawObjectOn(canvas, Object);
}

// The cross reaches 6 pixels from the centre and the circle 4. The circle comes second, so a
// filled one hides the middle of the cross. The caller's pen is used, and the brush set here stays
// on the painter.
void TMapView::DrawPointSymbol(QPainter *P, const QPoint &C, const TMapObjectStyle &Style)
{
    P->drawLine(C.x() - 6, C.y(), C.x() + 6, C.y());
    P->drawLine(C.x(), C.y() - 6, C.x(), C.y() + 6);
    const bool hollow = Style.stFillStyle == mfClear || Style.stFillStyle == mfTransparentChar;
    P->setBrush(hollow ? QBrush(Qt::NoBrush) : QBrush(MapQColor(Style.stFillColor)));
    P->drawEllipse(QRect(QPoint(C.x() - 4, C.y() - 4), QPoint(C.x() + 4, C.y() + 4)));
}

// Works out pen and brush, then draws by type. The fill is chosen in a fixed order: objects on
// offer in choose mode, then the host's selectable objects, then the object's own or report style.
// Selected polygons override all three. Debug boxes, snap marks and object numbers go around the
// shape.
void TMapView::DrawObjectOn(TMapCanvas &Canvas, TMapObject *Object)
{
    QPainter *p = Canvas.Painter();
    TMapManager *manager = TMapManager::Instance();
    // A copy, so the report style can take its place for this drawing without touching the object.
    TMapObjectStyle style = Object->Style();
    if (const TMapReportObject *entry = GetReportedObject(Object); entry && !entry->UseObjectStyle)
        style = entry->ReportStyle;
    const double upp = FProjection->MapUnitsPerPixelY;
    const auto device = [this](const TMapPoint *Point) {
        TPoint d;
        MapLPtoDP(Point->GetX(), Point->GetY(), d);
        return QPoint(d.X, d.Y);
    };
    const TMapObject *active = FEdit->ActiveObject();
    if (manager->DrawBoundingRects) {
        TRect r;
        MapLPtoDPRect(Object->BoundRect(), r);
        const QRect box = QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom)).normalized();
        p->setPen(QPen(active == Object ? Qt::red : Qt::blue, 1));
        p->setBrush(Qt::NoBrush);
        p->drawRect(box);
        p->drawRect(box.translated(1, 1));
    }
    const bool newerThanCheckpoint =
        (ViewOptions & voHighlightCheckpointObjects) && Object->CreateDate > FPassCheckpoint;
    QPen pen = newerThanCheckpoint ? QPen(Qt::red, 2) : PenOf(style);
    QBrush brush;
    // A highlighted shape gets a plain brush and skips the character patterns, which would
    // otherwise paint over the highlight colour.
    bool highlighted = false;
    if (FEdit->EditMode() == emChooseObject && FPassChoose.contains(Object->ObjectIDValue())) {
        brush = QBrush(MapQColor(ChooseColours[(Object->Flags() & ofSelectedColor_CroppedArea) ? 1 : 0]));
        highlighted = true;
    } else if (FSelectable && FPassSelectable.contains(Object)) {
        brush =
            QBrush(MapQColor(SelectableColours[(Object->Flags() & ofSelectableColor_PaddockOrUnCroppedArea) ? 1 : 0]));
        highlighted = true;
    } else {
        static TMapColor lastColour = 0xFFFFFFFF;
        static int lastStyle = -1;
        static QBrush lastBrush;
        // The last brush is kept for the same reason as the pen in PenOf. Highlight brushes do not
        // pass through this cache.
        if (lastColour != style.stFillColor || lastStyle != style.stFillStyle) {
            lastColour = style.stFillColor;
            lastStyle = style.stFillStyle;
            const Qt::BrushStyle bs = BrushStyleOf(lastStyle);
            lastBrush = bs == Qt::NoBrush ? QBrush(Qt::NoBrush) : QBrush(MapQColor(lastColour), bs);
        }
        brush = lastBrush;
    }
    // Setting a pen or brush costs the painter a state change, so equal ones are left in place.
    // This counts on layers with thousands of objects in like styles.
    if (p->pen() != pen)
        p->setPen(pen);
    if (p->brush() != brush)
        p->setBrush(brush);
    const int type = BaseType(Object->ObjectType);
    switch (type) {
    case 1: {
        if (FEdit->Selection.contains(Object)) {
            pen = QPen(Qt::red, 2);
            brush = QBrush(Qt::red);
            p->setPen(pen);
            p->setBrush(brush);
            highlighted = true;
        }
        // The buffers are members, reused from one polygon to the next to save allocations. Their
        // contents hold until the next PointsToPoly call that fills them.
        std::vector<QPoint> &points = FPolyPoints;
        std::vector<int> &sizes = FPolySizes;
        int parts = 0, count = 0;
        PointsToPoly(Object, points, parts, sizes, count);
        // Two points or fewer enclose no area, so they are drawn as an outline without a fill.
        if (count <= 2) {
            DrawPolyOutline(Canvas, points, parts, sizes, count, manager->SlowPolygons);
        } else if (highlighted || !IsCharFill(style.stFillStyle)) {
            // While the user is still drawing a single polygon it stays unfilled, so that the map
            // beneath remains visible. A highlight keeps its fill.
            const bool drawing = active == Object && FEdit->EditMode() == emCreateObject && parts <= 1;
            if (drawing && !highlighted)
                p->setBrush(Qt::NoBrush);
            // One ring can go straight to the painter. Several rings need a path, where the
            // odd-even rule turns an inner ring into a hole.
            if (parts <= 1 && !manager->SlowPolygons) {
                p->drawPolygon(points.data(), count, Qt::OddEvenFill);
            } else {
                QPainterPath path;
                path.setFillRule(Qt::OddEvenFill);
                size_t start = 0;
                for (int k = 0; k < std::max(1, parts); ++k) {
                    const size_t n = parts > 1 ? size_t(sizes[size_t(k)]) : size_t(count);
                    // A last part with fewer than three points is left out of the path. With sizes
                    // 5, 4 and 2 the rings start at 0 and 5, and the two points from index 9 are
                    // skipped.
                    if (!(parts > 1 && k == parts - 1 && n < 3)) {
                        QPolygon poly;
                        for (size_t j = start; j < start + n; ++j)
                            poly << points[j];
                        path.addPolygon(poly);
                        path.closeSubpath();
                    }
                    start += n;
                }
                if (manager->SlowPolygons) {
                    // With SlowPolygons the path is filled without its outline, which
                    // DrawPolyOutline then draws separately.
                    p->fillPath(path, p->brush());
                    DrawPolyOutline(Canvas, points, parts, sizes, count, true);
                } else {
                    p->drawPath(path);
                }
            }
        } else if (active == Object && FEdit->EditMode() == emCreateObject && parts <= 1) {
            // A polygon with a character fill that is still being drawn shows its outline alone;
            // the pattern appears once editing has ended.
            DrawPolyOutline(Canvas, points, parts, sizes, count, manager->SlowPolygons);
        } else {
            DrawMapPolygon(Canvas, BoundingOf(points), points, upp, FCoordSystem, Object, style, parts, sizes, count,
                           manager->SlowPolygons);
        }
        break;
    }
    case 2:
        if (Object->PointCount() >= 2) {
            // Point 0 starts the line, so a polyline of n points gives at most n - 1 segments.
            QPoint last = device(Object->Point(0));
            for (int i = 1; i < Object->PointCount(); ++i) {
                const QPoint next = device(Object->Point(i));
                // Segments beyond the 16-bit device range leave a gap; the pen only moves.
                if (std::abs(next.x() - last.x()) <= 32767 && std::abs(next.y() - last.y()) <= 32767)
                    p->drawLine(last, next);
                last = next;
            }
        }
        break;
    case 3:
        if (Object->PointCount() >= 1) {
            const QPoint c = device(Object->Point(0));
            if (style.stFontEscapement == ptFixedCircle) {
                // An embedded view takes the resolution of its parent, so the circle has the same
                // size as on the surrounding page.
                const int dpi = ParentView ? ParentView->HorzDPI : HorzDPI;
                // For a fixed circle the font orientation field holds the radius. A value of 50 at
                // 96 dpi gives 4800 / 254, cut to 18 pixels, at any zoom of the map.
                const int r = style.stFontOrientation * dpi / 254;
                p->setBrush(style.stFillStyle == mfClear ? QBrush(Qt::NoBrush) : QBrush(MapQColor(style.stFillColor)));
                p->drawEllipse(QRect(QPoint(c.x() - r, c.y() - r), QPoint(c.x() + r, c.y() + r)));
            } else {
                DrawPointSymbol(p, c, style);
            }
        }
        break;
    case 4:
        // The two points are opposite corners of the bounding box, the form ShowCircleRadiusDlg
        // writes. Their midpoint is therefore the centre marked below.
        if (Object->PointCount() == 2) {
            const QPoint a = device(Object->Point(0)), b = device(Object->Point(1));
            const QRect box = QRect(a, b).normalized();
            if (!highlighted && IsCharFill(style.stFillStyle))
                DrawMapEllipse(a, b, Canvas, upp, FCoordSystem, Object, style, box);
            else
                p->drawEllipse(box);
            if (manager->DrawCircleCentres) {
                // DrawMapEllipse may have left another pen on the painter, so the style's pen is
                // set again for the centre mark.
                p->setPen(PenOf(style));
                DrawPointSymbol(p, (a + b) / 2, style);
            }
        }
        break;
    case 5:
        if (Object->PointCount() >= 1) {
            const QPoint c = device(Object->Point(0));
            QPoint at;
            // The factor is 1 and not TextZoom, so symbols keep their size when the user enlarges
            // the texts. When no font can be set up, a single dot marks the place.
            if (SetupMapTextFont(Object, Canvas, 1, at)) {
                const QString glyph{QChar(style.stFillChar)};
                Canvas.TextOut(c.x() - Canvas.TextWidth(glyph) / 2, c.y() - Canvas.TextHeight(glyph) / 2, glyph);
            } else {
                p->setPen(MapQColor(style.stFontColor));
                p->drawPoint(c);
            }
        }
        break;
    case 6: {
        QPoint at;
        if (Object->PointCount() < 1 || !SetupMapTextFont(Object, Canvas, TextZoom, at))
            break;
        if (newerThanCheckpoint)
            Canvas.FontColour = Qt::red;
        const QString text = Object->GetText();
        int w = 0, h = 0, ww = 0;
        try {
            w = Canvas.TextWidth(text);
            h = Canvas.TextHeight(text);
            ww = Canvas.TextWidth(QStringLiteral("WW"));
        } catch (...) {
            break; // a text that cannot be measured is left out
        }
        // The escapement is in tenths of a degree; zero takes the short way, where the offsets
        // apply without any turning.
        const int e = style.stFontEscapement;
        QPointF anchor = at;
        if (e == 0) {
            if (Object->Flags() & ofLabelCenterVertical)
                anchor.ry() -= h / 2;
            if (Object->Flags() & ofLabelOffset)
                anchor.rx() += ww;
            Canvas.TextOut(int(anchor.x()), int(anchor.y()), text);
        } else {
            // Device Y runs downwards, so a positive angle turns clockwise on screen. An
            // escapement of 450 becomes 315 degrees clockwise, that is 45 degrees the other way.
            const double angle = (360 - e / 10.0) * M_PI / 180;
            if (std::abs(e) > 900)
                anchor += QPointF(w, h);
            if (Object->Flags() & ofLabelCenterVertical)
                anchor.ry() -= h / 2;
            if (Object->Flags() & ofLabelOffset)
                anchor.rx() += ww;
            const double dx = anchor.x() - at.x(), dy = anchor.y() - at.y();
            // The offsets were made as if the text were level, so they are turned about the anchor
            // point with it. At an escapement of 900 and a height of 12, centring gives dy = -6,
            // which turns into a shift of 6 pixels to the left.
            const QPointF turned(at.x() + dx * std::cos(angle) - dy * std::sin(angle),
                                 at.y() + dx * std::sin(angle) + dy * std::cos(angle));
            Canvas.TextOut(int(std::lround(turned.x())), int(std::lround(turned.y())), text);
        }
        break;
    }
    case 7: {
        QPoint at;
        if (Object->PointCount() < 2 || !SetupMapTextFont(Object, Canvas, TextZoom, at))
            break;
        const QRect box = QRect(device(Object->Point(0)), device(Object->Point(1))).normalized();
        p->setPen(QColor(0xC0, 0xC0, 0xC0));
        p->setBrush(Qt::NoBrush);
        p->drawRect(box);
        // Font, pen and clip are changed for the note's text alone; restoring them keeps the clip
        // from cutting off the objects that follow.
        p->save();
        const QFont font = Canvas.Font();
        p->setFont(font);
        p->setPen(Canvas.FontColour);
        // Cuts off what WrapNoteText leaves too wide, such as a long word on a line of its own,
        // and respects a clip that is already set.
        p->setClipRect(box, p->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        const QStringList lines = WrapNoteText(Object->GetText(), QFontMetrics(font), box.width(), box.height());
        const QFontMetrics fm(font);
        // Each baseline is one line spacing below the last. With top 100, ascent 11 and spacing 14
        // the lines sit at 111, 125 and 139.
        for (int i = 0; i < lines.size(); ++i)
            p->drawText(box.left(), box.top() + i * fm.lineSpacing() + fm.ascent(), lines[i]);
        p->restore();
        break;
    }
    case 8:
        if (TMapImage *image = Object->LinkedImage()) {
            const QRect port(FViewPort.Left, FViewPort.Top, FViewPort.Right - FViewPort.Left + 1,
                             FViewPort.Bottom - FViewPort.Top + 1);
            // Only a wavelet picture is previewed on a page; a held picture draws in page units too (the image
            // library's one-to-one map shows it in its pixel frame).
            const bool preview = FCoordSystem == mcOneToOne && image->ImageType == itWavelet;
            // An entry that is not set does not stop the pass: the picture is left out and
            // NotDrawnYet says so once.
            if (preview && MapDrawEntries().RenderPreview)
                MapDrawEntries().RenderPreview(image, p, port, FWindow, Object->BoundRect());
            else if (!preview && MapDrawEntries().Render)
                MapDrawEntries().Render(image, p, port, FWindow, Object->BoundRect(), GetViewZone(), FCoordSystem,
                                        FProjection.get());
            else
                NotDrawnYet(QStringLiteral("image objects"));
        }
        break;
    case 9:
        DrawScaleObject(p, Object);
        break;
    case 10:
        DrawMapViewObject(p, Object);
        break;
    case 12:
        DrawNorthArrowObject(p, Object);
        break;
    case 13:
        DrawLegendObject(p, Object);
        break;
    case 14:
        DrawMetaFileObject(p, Object);
        break;
    case 15:
        DrawLogoObject(p, Object);
        break;
    case 11:
        // Like the circle, a rectangle is two opposite corners, and the box is normalized because
        // they may have been drawn in any direction.
        if (Object->PointCount() == 2) {
            const QRect box = QRect(device(Object->Point(0)), device(Object->Point(1))).normalized();
            if (!highlighted && IsCharFill(style.stFillStyle))
                DrawMapRect(Canvas, box, style, upp, FCoordSystem, Object);
            else
                p->drawRect(box);
        }
        break;
    default:
        // Types not handled above belong to the host, which draws them through this event. Without
        // a handler they leave no mark.
        if (OnDrawObject)
            OnDrawObject(this, p, Object);
        break;
    }
    // Marks the points InMapRect can snap to, so objects flagged as not selectable are left out
    // here as they are there. A tolerance of 5 gives squares 11 pixels wide.
    if (SnapStyle == ssSnapToVisiblePoints && FSnapShowPoints && !(Object->Flags() & ofNotSelectable)) {
        const int tx = int(SnapToleranceX), ty = int(SnapToleranceY);
        for (int i = 0; i < Object->PointCount(); ++i) {
            const QPoint c = device(Object->Point(i));
            p->fillRect(QRect(QPoint(c.x() - tx, c.y() - ty), QPoint(c.x() + tx, c.y() + ty)),
                        QColor(0xC0, 0xC0, 0xC0));
        }
    }
    // The number stands at the first point on a filled box, so it stays legible over the map.
    // Objects without points get none.
    if (manager->DrawObjectID && Object->PointCount() > 0) {
        QFont font(QStringLiteral("Arial"));
        font.setPointSize(8);
        const QString text = QLatin1Char(' ') + QString::number(Object->ObjectIDValue()) + QLatin1Char(' ');
        const QFontMetrics fm(font);
        const QPoint c = device(Object->Point(0));
        p->save();
        p->setFont(font);
        p->fillRect(QRect(c.x(), c.y(), fm.horizontalAdvance(text), fm.height()), QColor(0, 0, 0x80));
        p->setPen(Qt::white);
        p->drawText(c.x(), c.y() + fm.ascent(), text);
        p->restore();
    }
}

// Draws the view through the print path into a picture the size of the control. The changed
// members are put back after the pass, which must happen before anything else uses the view.
QImage TMapView::DrawToUserBitmap()
{
    if (ShowDrawBar)
        ShowDrawBar(this, false);
    FUserBitmap = QImage();
    const bool doubleBuffer = FDoubleBuffer;
    // Drawn at the control's size into a fresh picture, which the end of the pass keeps as the user bitmap.
    QImage image(std::max(1, width()), std::max(1, height()), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    FPrintPainter = &painter;
    FCapture = true;
    // With the flag off, the end of the pass does not copy the on-screen bitmap, which this
    // drawing has not refreshed.
    FDoubleBuffer = false;
    const TRect port = FViewPort;
    const QPoint origin = FOrigin;
    // The picture starts at the control's corner and not at the bitmap's, so the view port moves
    // by the origin. With an origin of (-50, -50), a port from 0 to 500 runs from -50 to 450.
    FViewPort = {port.Left + origin.x(), port.Top + origin.y(), port.Right + origin.x(), port.Bottom + origin.y()};
    try {
        DrawMaps();
    } catch (...) {
        // DrawMaps keeps its own errors; this only restores the view.
    }
    FViewPort = port;
    FCapture = false;
    FPrintPainter = nullptr;
    // The painter is ended before the image is handed on, so that the picture is complete and no
    // longer being painted.
    painter.end();
    FDoubleBuffer = doubleBuffer;
    // Replaces the blank picture that the capture at the end of DrawMaps has left in this member.
    FUserBitmap = image;
    // The view port plus the origin is the rectangle in the control's own coordinates. Passing it
    // on sets the view up again for drawing on screen.
    SetMapViewPort(FViewPort.Left + FOrigin.x(), FViewPort.Top + FOrigin.y(), FViewPort.Right + FOrigin.x(),
                   FViewPort.Bottom + FOrigin.y());
    return FUserBitmap;
}

// Prepares the canvas font and gives the device position of the first point in P. P is written
// only on success, so callers must not use it after a false.
bool TMapView::SetupMapTextFont(TMapObject *Object, TMapCanvas &Canvas, double Factor, QPoint &P)
{
    if (Object->PointCount() == 0)
        return false;
    TMapObjectStyle style = Object->Style();
    // On a metric page a fixed point size is turned into millimetres: 24 becomes 8.47 and is
    // rounded to 8. The style is a local copy, so the object keeps its own units.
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

void TMapView::TextZoomIncrease()
{
    // The steps of 0.25 are exact in binary, so the limits are met exactly: 2.75 goes to 3.0 and
    // stops there. The map is redrawn only when the zoom has changed.
    if (TextZoom < 3.0) {
        TextZoom += 0.25;
        InvalidateMap();
    }
}

void TMapView::TextZoomDecrease()
{
    // The smallest zoom is 0.25. Without this limit the next step would reach zero and the texts
    // would have no size.
    if (TextZoom > 0.25) {
        TextZoom -= 0.25;
        InvalidateMap();
    }
}

void TMapView::TextZoomReset()
{
    if (TextZoom != 1.0) {
        TextZoom = 1.0;
        InvalidateMap();
    }
}

void TMapView::Flush()
{
    TMapManager::Instance()->UnloadDistantMaps(FWindow, 0);
}

TDateTime TMapView::GetDrawingDate() const
{
    // The value -2 means that the view follows the present, so the date is asked for anew on each
    // call.
    return FDrawingDate != -2 ? FDrawingDate : TMapManager::Instance()->GetNow();
}

void TMapView::SetDrawingDate(TDateTime Date)
{
    // Zero or a negative date returns the view to the present and makes it editable again.
    if (Date <= 0) {
        FDrawingDate = -2;
        FReadOnly = false;
    } else {
        FDrawingDate = Date;
        TMap *map = GetDefaultMap();
        // At or before the last checkpoint the map is history, so the view becomes read-only.
        if (map && Date <= map->GetLastCheckpointDate())
            FReadOnly = true;
    }
    InvalidateMap();
}

TDateTime TMapView::GetLastCheckpointDate() const
{
    TMap *map = GetDefaultMap();
    // Without a default map the answer is -2, which lies before any real checkpoint date.
    return map ? map->GetLastCheckpointDate() : TDateTime(-2);
}

bool TMapView::GetTrackingChanges() const
{
    // Hidden layers count too: the test asks for the tracking flag and not whether the layer is
    // shown.
    for (const auto &entry : FVisibleLayers)
        if (entry->Layer && (entry->Layer->Flags() & lfTrackChanges))
            return true;
    return false;
}

const TMapReportObject *TMapView::GetReportedObject(const TMapObject *Object) const
{
    if (!FReporting || !Object)
        return nullptr;
    const int type = BaseType(Object->ObjectType);
    // Reports colour polygons, circles and rectangles, including types 17 and 18. For other
    // objects, or outside a report, null tells DrawObjectOn to keep the object's own style.
    if (type != 1 && type != 4 && type != 11)
        return nullptr;
    const int index = ReportMapObjectIndexOf(Object);
    return index >= 0 ? FReportObjects[size_t(index)].get() : nullptr;
}

// Finds which pixels of a picture lie in the window and where they go on the device. Take a
// picture of 100 pixels over 1000 units, and a window from 25 to 125 on 200 device pixels. The
// start is 2.5 pixels in, so source pixels 2 to 12 go to a target 220 wide that starts 10 to the
// left.
bool BitmapStretchRects(const TMapRect &Window, const QRect &ViewPort, const TMapRect &Rect, QSize Bitmap,
                        TBitmapStretch &Stretch)
{
    // Sizes of zero are refused here because the divisions below use them.
    if (!MapCoords::DoMapRectIntersect(Window, Rect) || Bitmap.width() <= 0 || Bitmap.height() <= 0 ||
        ViewPort.width() <= 0 || ViewPort.height() <= 0)
        return false;
    TMapRect w = Window;
    int left = ViewPort.left(), top = ViewPort.top();
    // These are one past the last pixel, so right - left is the width. QRect::right would make it
    // one short.
    int right = ViewPort.left() + ViewPort.width(), bottom = ViewPort.top() + ViewPort.height();
    const double uppX = (w.East - w.West) / ViewPort.width();
    const double uppY = (w.North - w.South) / ViewPort.height();
    // Narrows the window to the picture and moves the device edges with it, so the source and
    // target sizes below describe the same piece of map.
    MapImage::ClipToExtent(w, Rect, uppX, uppY, left, top, right, bottom);
    const double u = (Rect.East - Rect.West) / Bitmap.width();
    const double v = (Rect.North - Rect.South) / Bitmap.height();
    // Picture rows run from north to south, so the vertical offset is measured from the north
    // edge.
    const double sx = (w.West - Rect.West) / u, sy = (Rect.North - w.North) / v;
    int srcW = int((w.East - w.West) / u), srcH = int((w.North - w.South) / v);
    int dstW = right - left, dstH = bottom - top;
    // The picture starts between two of its pixels: the target moves back by the part cut off and takes one
    // more source pixel.
    left -= int((sx - std::trunc(sx)) * u / uppX);
    top -= int((sy - std::trunc(sy)) * v / uppY);
    // ... but never past the picture's east or south edge.
    if (int(sx) + srcW + 1 <= Bitmap.width()) {
        // In the example the 10 source pixels become 11, and the target grows by one picture
        // pixel, 10 / 0.5 = 20, from 200 to 220.
        ++srcW;
        dstW += int(u / uppX);
    }
    if (int(sy) + srcH + 1 <= Bitmap.height()) {
        ++srcH;
        dstH += int(v / uppY);
    }
    // Zoomed in far enough at the picture's edge, the size can come out as zero. One source pixel
    // is then still taken, so the picture does not vanish.
    Stretch.Source = QRect(int(sx), int(sy), std::max(1, srcW), std::max(1, srcH));
    Stretch.Target = QRect(left, top, dstW, dstH);
    return true;
}

void TMapView::DrawBitmapObject(QPainter *Canvas, const QImage *Bitmap, const TMapRect &MapRect, bool Transparent,
                                QRgb TransparentColor)
{
    if (!Canvas)
        return;
    try {
        // Without a picture its frame is drawn in black, so the place stays visible. A picture of
        // zero size draws nothing.
        if (!Bitmap) {
            TRect r;
            MapLPtoDPRect(MapRect, r);
            Canvas->save();
            Canvas->setPen(QPen(Qt::black, 1));
            Canvas->setBrush(Qt::NoBrush);
            Canvas->drawRect(QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom)).normalized());
            Canvas->restore();
            return;
        }
        if (Bitmap->width() == 0 || Bitmap->height() == 0)
            return;
        TMapRect window, rect;
        // The picture is stretched evenly, so both rectangles are first brought into the
        // projection's plane, where equal distances take equal numbers of pixels.
        FProjection->LLToXYRect(FWindow, window);
        FProjection->LLToXYRect(MapRect, rect);
        const QRect port(FViewPort.Left, FViewPort.Top, FViewPort.Right - FViewPort.Left,
                         FViewPort.Bottom - FViewPort.Top);
        TBitmapStretch stretch;
        if (!BitmapStretchRects(window, port, rect, Bitmap->size(), stretch))
            return;
        const QImage source = Transparent ? MapImage::TransparentCopy(*Bitmap, stretch.Source, TransparentColor)
                                          : Bitmap->copy(stretch.Source);
        Canvas->save();
        // Without smoothing, enlarged pixels keep hard edges and their exact colours.
        Canvas->setRenderHint(QPainter::SmoothPixmapTransform, false);
        Canvas->drawImage(stretch.Target, source);
        Canvas->restore();
    } catch (...) {
        // An error is logged and goes no further, so one bad picture does not end the pass that
        // draws it.
        MapGlobal::DebugOutput(AppHooks::ExceptionMessage(std::current_exception()));
    }
}

// ---- Hit testing and snapping ----------------------------------------------------------------------------------

bool TMapView::InMapRect(int X, int Y, TLogPoint &LP)
{
    // The right and bottom edges count as outside. LP is not written in this case, so the caller
    // must look at the result first.
    if (X < FViewPort.Left || X >= FViewPort.Right || Y < FViewPort.Top || Y >= FViewPort.Bottom)
        return false;
    MapDPtoLP(X, Y, LP);
    double best = 1.7e308;
    bool found = false;
    TLogPoint snapped;
    const double limit = MapCoords::Distance(0, 0, SnapToleranceX, SnapToleranceY);
    const TMapEditMode mode = FEdit->EditMode();
    // Snapping applies while points are being placed or moved. In other modes LP stays the plain
    // position of the mouse.
    if (SnapStyle != ssNone &&
        (mode == emCreateObject || mode == emInsertPoint || mode == emMovePoint || mode == emMoveNewPoint)) {
        for (const auto &entry : FVisibleLayers) {
            if (!entry->Shown)
                continue;
            for (TMapObject *object : entry->Layer->Objects()) {
                // The active object is left out, or a point being moved would snap to where it
                // already is. Objects outside the window are passed over for speed.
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
                    // Both comparisons are strict, so of two points equally near the one met first
                    // wins.
                    if (dist < limit && dist < best) {
                        best = dist;
                        found = true;
                        snapped = {point->GetX(), point->GetY()};
                    }
                }
            }
        }
        // LP takes the found point's own map coordinates and not those of its pixel, so the two
        // points coincide exactly at any zoom.
        if (found)
            LP = snapped;
    }
    TMapObject *active = FEdit->ActiveObject();
    // Shapes that keep their proportions work from the first point and the raw mouse position, so
    // this replaces a snapped LP.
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
    // Objects on a layer that is not editable can be hit while choosing or dragging, but not for
    // editing.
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
        // The rectangle takes west, north, east and south in that order. Sorting the values makes
        // it valid whichever way the device axes run against the map.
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
            // A line has no area, so it is hit within 9 pixels of one of its segments.
            return GetNearestPointsEx(Object, lp, a, this, index, b) < 9;
        }
        return GetObjectRgn(Object).contains(QPoint(X, Y));
    } catch (const EAbort &) {
        // GetNearestPointsEx aborts on a line without points or segments; such a line simply is
        // not hit.
        return false;
    }
}

QList<TMapObject *> TMapView::GetObjectsAtPt(TMapLayer *LayerFilter, TMapObject *ObjectFilter, int X, int Y)
{
    QList<TMapObject *> found;
    TMapWaitCursor wait;
    try {
        const TDateTime date = GetDrawingDate();
        // Counts down from the top layer and stops safely at zero with an unsigned index: three
        // layers give 2, 1, 0, and no layers give no step.
        for (size_t i = FVisibleLayers.size(); i-- > 0;) {
            const TVisibleLayer *entry = FVisibleLayers[i].get();
            if (!entry->Shown || (LayerFilter && LayerFilter != entry->Layer) || !(entry->Layer->Flags() & lfEditable))
                continue;
            for (TMapObject *object : entry->Layer->Objects()) {
                if (ObjectFilter && ObjectFilter != object)
                    continue;
                // The date test comes first, since it is cheap and HitObject may have to build a
                // region.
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
    // With several objects under the mouse the user decides. If the host has set no picking
    // dialog, the result is the same as for no hit.
    return MapViewDialogs().UserPickObject ? MapViewDialogs().UserPickObject(found) : nullptr;
}

TMapPoint *TMapView::GetPointAtPt(TMapObject *Object, int X, int Y)
{
    if (!Object)
        return nullptr;
    for (int i = 0; i < Object->PointCount(); ++i) {
        TPoint p;
        MapLPtoDP(Object->Point(i)->GetX(), Object->Point(i)->GetY(), p);
        // The square is half open: a point at 100 is hit from 91 to 108, but not at 109. Where
        // squares overlap, the point that comes first in the object wins.
        if (p.X - 9 <= X && X < p.X + 9 && p.Y - 9 <= Y && Y < p.Y + 9)
            return Object->Point(i);
    }
    return nullptr;
}

TMapObject *TMapView::GetNearestObject(double X, double Y)
{
    TMapLayer *layer = FEdit->ActiveLayer();
    // The search covers the active layer alone, so without one there is no nearest object.
    return layer ? layer->GetNearestObject(X, Y) : nullptr;
}

void TMapView::AddObjectToRgn(QRegion &Region, TMapObject *Object)
{
    QRect box = GetObjectRect(Object);
    if (box.isEmpty()) {
        // Lines have no region of their own: their bounds in pixels stand in.
        TRect r;
        MapLPtoDPRect(Object->BoundRect(), r);
        box = QRect(QPoint(std::min(r.Left, r.Right), std::min(r.Top, r.Bottom)),
                    QPoint(std::max(r.Left, r.Right), std::max(r.Top, r.Bottom)));
    }
    // The margin is the 9 pixels used when hitting points and lines, so the region also covers
    // what can be grabbed around the object.
    box.adjust(-9, -9, 9, 9);
    Region = Region.united(box);
}

void TMapView::SetSnapMode(TMapSnapMode Mode)
{
    FSnapMode = Mode;
    // The tolerance is in pixels: 5, 20, or 40 for the remaining mode. InMapRect uses it to catch
    // points and DrawObjectOn to size the marks, hence the redraw.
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

// Finds the segment of Object nearest to P and returns the distance in pixels. A and B receive the
// segment's ends, and InsertIndex the place where a new point would split it. Aborts when there is
// nothing to measure.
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
    // P is turned into pixels once, and the segments are measured on the device too, so limits
    // such as the 9 in HitObject mean the same at each zoom.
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
            // Two points on the same pixel have no direction to follow, so the distance to that
            // pixel is taken.
            if (length == 0) {
                d = MapCoords::PtDistance(s, pd);
            } else {
                d = 1.7e308;
                // The distance is the smallest to 15 samples along the segment, the last one at
                // its end. On a segment of 150 pixels they stand 10 apart.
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
                // For a part with First 4 and three points, the segments give 5, 6 and, for the
                // closing one, 4, which puts the new point ahead of the part's first.
                InsertIndex = i + 1 < n ? first + i + 1 : first;
            }
        }
    }
    // Open parts of a single point have no segments. Aborting keeps the starting value of best
    // from being returned as a distance.
    if (!measured)
        Abort();
    return best;
}

double GetNearestPoints(TMapObject *Object, const TLogPoint &P, TLogPoint &A, TMapView *View, TLogPoint &B)
{
    int index = 0;
    return GetNearestPointsEx(Object, P, A, View, index, B);
}

// For callers that need the distance alone. It throws and aborts under the same conditions as
// GetNearestPointsEx.
double GetNearestPointDistance(TMapObject *Object, const TLogPoint &P, TMapView *View)
{
    TLogPoint a, b;
    int index = 0;
    return GetNearestPointsEx(Object, P, a, View, index, b);
}

double GetMapViewObjectScale(TMapObject *Object, TMapView *Embedded)
{
    // Each check throws its own number, so a report tells which condition failed: wrong object, no
    // view, too few points or no coordinate system.
    if (!Object || Object->ObjectType != 10)
        throw EAssertionFailed(QStringLiteral("GMVOS/1"));
    if (!Embedded)
        throw EAssertionFailed(QStringLiteral("GMVOS/2"));
    if (Object->PointCount() <= 1)
        throw EAssertionFailed(QStringLiteral("GMVOS/3"));
    if (Embedded->CoordSystem() == mcNone)
        throw EAssertionFailed(QStringLiteral("GMVOS/4"));
    // With points at 0 and 1500 the width is 150; a scale width of 3 then gives 3 * 1000 / 150 =
    // 20. The absolute value allows corners drawn from right to left.
    const double width = std::fabs(Object->Point(1)->GetX() - Object->Point(0)->GetX()) / 10;
    // A view drawn without any width would divide by zero below, so 1 is returned in its place.
    if (width == 0)
        return 1;
    return Embedded->GetScaleWidth() * 1000 / width;
}
