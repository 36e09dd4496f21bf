// The objects of print layouts: map sections through their embedded views, scale bars, north arrows, legends,
// logos, and the placeholder of objects that cannot be drawn here.

#include "lib/ovmapbase/MapLegend.h"
#include "lib/ovmap/MapView.h"

#include <QPainter>

#include <cmath>

namespace {

// The height is in pixels and is raised to at least 1, because callers derive it from box heights
// that can round to 0 and Qt rejects a pixel size of 0.
QFont LayoutFont(const QString &Family, int Height, bool Bold = false, bool Italic = false)
{
    QFont font(Family);
    font.setPixelSize(std::max(1, Height));
    font.setBold(Bold);
    font.setItalic(Italic);
    return font;
}

// Walks from layer to group to map and gives null as soon as one link is missing.
TMap *MapOf(const TMapObject *Object)
{
    TMapLayer *layer = Object->Layer();
    TMapLayerGroup *group = layer ? layer->Group() : nullptr;
    return group ? group->Map() : nullptr;
}

// The rectangle between an object's first two corners in the view's pixels, normalised.
QRect CornerRect(TMapView *View, TMapObject *Object)
{
    // Points 0 and 1 are read unchecked, so callers first make sure that the object has two
    // points. The corners may come in either order.
    TPoint a, b;
    View->MapLPtoDP(Object->Point(0)->GetX(), Object->Point(0)->GetY(), a);
    View->MapLPtoDP(Object->Point(1)->GetX(), Object->Point(1)->GetY(), b);
    return QRect(QPoint(a.X, a.Y), QPoint(b.X, b.Y)).normalized();
}

} // namespace

// An empty string means the scale bar can be drawn. DrawScaleObject relies on that answer to
// follow map, section and embedded view without testing them again, so a check dropped here would
// surface there as a null pointer.
QString ScaleObjectProblem(TMapObject *Scale)
{
    TMap *map = MapOf(Scale);
    if (!map || map->CoordSystem != mcLoMetric)
        return QStringLiteral("Not LoMetric");
    // ExtraID of a scale bar holds the ID of the map section it measures; CreateScaleObject stores
    // it.
    TMapObject *section = map->FindObjectID(Scale->ExtraID);
    if (!section || section->ObjectType != 10)
        return QStringLiteral("Embedded map missing");
    if (!section->EmbeddedView)
        return QStringLiteral("MapView is nil");
    return QString();
}

// S is the scale's denominator. The first four texts label the bar at 0, 2, 4 and 6 cm of paper,
// and the fifth states the scale. DrawScaleObject picks them by these positions.
QStringList ScaleBarTexts(double S)
{
    QStringList texts;
    for (int i = 0; i <= 3; ++i) {
        const double value = i * 2 * S; // centimetres of ground
        // The unit is chosen once from the first step, so the labels of one bar agree. S = 25000
        // gives 0, 500, 1000 and 1500 m; S = 50000 reaches 100000 cm per step and gives 0, 1, 2
        // and 3 Km.
        texts << (2 * S >= 100000 ? QString::number(std::lround(value / 100 / 1000)) + QStringLiteral(" Km")
                                  : QString::number(std::lround(value / 100)) + QStringLiteral(" m"));
    }
    texts << QStringLiteral("Scale  1:") + SysUtils::Format(QStringLiteral("%0.0n"), S);
    return texts;
}

// Lends this view's painter to the embedded view for one draw. The steps after the catch undo what
// was set before and inside the try, and run whether or not drawing failed; anything new that is
// switched on for the section must be undone there too.
void TMapView::DrawMapViewObject(QPainter *Canvas, TMapObject *MapObject)
{
    if (!Canvas || MapObject->PointCount() < 2)
        return;
    TMapView *embedded = MapObject->EmbeddedView;
    if (!embedded)
        throw EAssertionFailed(QStringLiteral("Assertion failed: a map section without its view (Maps/MapView)"));
    const QRect rect = CornerRect(this, MapObject);
    embedded->SetCanvasOverride(Canvas);
    Canvas->save();
    try {
        // Layers are shared between views: the section's visibility holds only while it draws.
        embedded->ApplyVisibleLayersToMaps();
        // A section without a valid home window adopts its current one, and keeps it for later
        // draws.
        if (!MapRectValid(embedded->HomeWindow))
            embedded->HomeWindow = embedded->MapWindow();
        // The viewport is set first, then the window is set again from HomeWindow, so the ground
        // shown does not depend on the window left by an earlier draw.
        embedded->SetMapViewPort(rect.left(), rect.top(), rect.right(), rect.bottom());
        const TMapRect &home = embedded->HomeWindow;
        embedded->SetMapWindow(home.West, home.North, home.East, home.South);
        // An existing clip is narrowed and not replaced, which keeps the section inside what the
        // caller allows.
        Canvas->setClipRect(rect, Canvas->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        embedded->EmbeddedDrawing = true;
        embedded->DrawMaps();
    } catch (...) {
        // the section stays empty; the layout goes on
    }
    embedded->EmbeddedDrawing = false;
    Canvas->restore();
    embedded->SetCanvasOverride(nullptr);
    // Puts back this view's own layer visibility, which the section overwrote on the shared
    // layers.
    ApplyVisibleLayersToMaps();
    if (embedded->ViewOptions & voDrawBorderOnPrint) {
        Canvas->save();
        Canvas->setPen(QPen(Qt::blue, 1, Qt::SolidLine));
        Canvas->setBrush(Qt::NoBrush);
        // Drawn after the restore, so the section's clip no longer applies. A one-pixel outline
        // extends one pixel past its rectangle's size, hence the corner pulled in by one.
        Canvas->drawRect(QRect(rect.topLeft(), rect.bottomRight() - QPoint(1, 1)));
        Canvas->restore();
    }
}

// The box is split into thirds by height: labels above, the bar in the middle, the scale text
// below. For a box from 0 to 80 the bar runs from 26 to 53, with its two rows meeting at 39.
void TMapView::DrawScaleObject(QPainter *Canvas, TMapObject *MapObject)
{
    if (!Canvas || MapObject->PointCount() < 2)
        return;
    const QRect box = CornerRect(this, MapObject);
    const auto placeholder = [&](const QString &Reason) {
        Canvas->save();
        Canvas->setPen(QPen(Qt::red, 1));
        Canvas->setBrush(Qt::white);
        Canvas->drawRect(box);
        Canvas->setFont(LayoutFont(QStringLiteral("Arial"), int(std::lround(0.4 * box.height())), false, true));
        Canvas->setPen(Qt::black);
        Canvas->setBackgroundMode(Qt::TransparentMode);
        Canvas->drawText(box, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextDontClip,
                         QStringLiteral("No Scale: ") + Reason);
        Canvas->restore();
    };
    const QString problem = ScaleObjectProblem(MapObject);
    // Must come before the section is looked up, since the lines below dereference it unchecked.
    if (!problem.isEmpty())
        return placeholder(problem);
    TMapObject *section = MapOf(MapObject)->FindObjectID(MapObject->ExtraID);
    const QStringList texts = ScaleBarTexts(GetMapViewObjectScale(section, section->EmbeddedView));
    int m = 0, L = 0, unused = 0;
    // LoMetric units are tenths of a millimetre: 30 is a 3 mm margin and 600 the 6 cm bar that the
    // labels of ScaleBarTexts count on.
    FProjection->ScaleLPtoDP(30, 0, m, unused);
    FProjection->ScaleLPtoDP(600, 0, L, unused);
    m = std::abs(m);
    L = std::abs(L);
    const int T = box.top(), B = box.bottom();
    const int x0 = box.left() + m, x1 = x0 + L;
    const double c = (B - T) / 3.0;
    const int upper = int(T + c), lower = int(T + 2 * c);
    const int middle = (upper + lower) / 2;

    Canvas->save();
    Canvas->setPen(Qt::NoPen);
    // Two runs of five divisions: 2 mm ones starting black above, then 10 mm ones starting black below.
    const auto run = [&](int From, int To, bool UpperFirst) {
        for (int d = 0; d < 5; ++d) {
            const int a = From + (To - From) * d / 5, b = d == 4 ? To : From + (To - From) * (d + 1) / 5;
            Canvas->fillRect(QRect(QPoint(a, upper), QPoint(b - 1, lower)), Qt::white);
            // Black alternates between the rows. The first run ends with black above, so starting
            // the second below carries the chequered pattern across the join.
            const bool top = (d % 2 == 0) == UpperFirst;
            Canvas->fillRect(top ? QRect(QPoint(a, upper), QPoint(b - 1, middle - 1))
                                 : QRect(QPoint(a, middle), QPoint(b - 1, lower)),
                             Qt::black);
        }
    };
    run(x0, x0 + L / 6, true);
    run(x0 + L / 6, x1, false);

    Canvas->setPen(Qt::black);
    Canvas->setBackgroundMode(Qt::TransparentMode);
    Canvas->setFont(LayoutFont(QStringLiteral("Arial"), int(std::lround(c / 1.2))));
    const QFontMetrics fm(Canvas->font());
    for (int i = 0; i <= 3; ++i) {
        // Thirds of 6 cm are the 2 cm steps of the labels; the tick starts 4 pixels above the bar.
        const int x = x0 + i * L / 3;
        Canvas->drawText(QPoint(x - fm.horizontalAdvance(texts[i]) / 2, T + fm.ascent()), texts[i]);
        Canvas->drawLine(x, upper - 4, x, lower);
    }
    Canvas->setFont(LayoutFont(QStringLiteral("Arial"), int(std::lround(c))));
    const QFontMetrics cm(Canvas->font());
    Canvas->drawText(QPoint((x0 + x1) / 2 - cm.horizontalAdvance(texts[4]) / 2, B - cm.descent()), texts[4]);
    Canvas->drawLine(x0, upper, x1, upper);
    Canvas->drawLine(x0, lower, x1, lower);
    Canvas->restore();
}

// The two corners span 660 by 80 units, that is 66 by 8 mm: the 600 unit bar plus the margin of 30
// that DrawScaleObject leaves on either side. The unnamed argument is ignored.
TMapObject *TMapView::CreateScaleObject(TMapLayer *Layer, double X, double Y, double, int MapSectionID)
{
    TMap *map = Layer && Layer->Group() ? Layer->Group()->Map() : nullptr;
    // Refused at creation, because ScaleObjectProblem would otherwise turn the object into a
    // placeholder.
    if (!map || map->CoordSystem != mcLoMetric)
        throw EMapError(QStringLiteral("Scalebar's can only put placed on Metric canvases"));
    auto *scale = new TMapObject(Layer, 9);
    TMapPoint::Create(scale, X - 330, Y, 0);
    TMapPoint::Create(scale, X + 330, Y - 80, 0);
    scale->ExtraID = MapSectionID;
    return scale;
}

// Everything scales with the box height: at 100 pixels the font is 65 pixels high and the
// arrowhead reaches 40 pixels down, spreading half the width of the letter to either side. The
// shaft passes through the letter at the foot of the box.
void TMapView::DrawNorthArrowObject(QPainter *Canvas, TMapObject *MapObject)
{
    if (!Canvas || MapObject->PointCount() < 2)
        return;
    TPoint a, b;
    MapLPtoDP(MapObject->Point(0)->GetX(), MapObject->Point(0)->GetY(), a);
    MapLPtoDP(MapObject->Point(1)->GetX(), MapObject->Point(1)->GetY(), b);
    const int left = a.X, right = b.X;
    const int t = std::min(a.Y, b.Y), bottom = std::max(a.Y, b.Y);
    Canvas->save();
    Canvas->setFont(LayoutFont(QStringLiteral("Times New Roman"), int((bottom - t) * 0.65), true));
    Canvas->setPen(QPen(Qt::black, 1, Qt::SolidLine));
    const QFontMetrics fm(Canvas->font());
    const int x = (left + right) / 2;
    const int w = fm.horizontalAdvance(QLatin1Char('N')) / 2;
    const int y = int(t + (bottom - t) * 0.4);
    Canvas->drawLine(x, bottom, x, t);
    Canvas->drawLine(x, t, x - w, y);
    Canvas->drawLine(x, t, x + w, y);
    Canvas->setBackgroundMode(Qt::TransparentMode);
    Canvas->drawText(QRect(QPoint(std::min(left, right), bottom - fm.height()), QPoint(std::max(left, right), bottom)),
                     Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("N"));
    Canvas->restore();
}

void TMapView::DrawLegendObject(QPainter *Canvas, TMapObject *MapObject)
{
    if (!Canvas || MapObject->PointCount() < 2)
        return;
    // ExtraID names the legend here; when no legend has that ID, nothing is drawn.
    if (TMapLegend *legend = TMapManager::Instance()->FindLegendID(MapObject->ExtraID))
        legend->Draw(*Canvas, CornerRect(this, MapObject), HorzDPI);
}

void TMapView::DrawMetaFileObject(QPainter *Canvas, TMapObject *MapObject)
{
    // An empty text leaves just the crossed box.
    DrawMissingObject(Canvas, MapObject, QString());
}

void TMapView::DrawLogoObject(QPainter *Canvas, TMapObject *MapObject)
{
    if (!Canvas || MapObject->PointCount() < 2)
        return;
    const TMapImage *image = MapObject->LinkedImage();
    // The linked image goes first, then the picture held by the object itself. The pointer refers
    // to one of these and is not owned here.
    const QImage *picture = image && !image->Bitmap.isNull() ? &image->Bitmap
                            : !MapObject->Picture.isNull()   ? &MapObject->Picture
                                                             : nullptr;
    if (!picture)
        return DrawMissingObject(Canvas, MapObject, QString()); // a metafile logo
    DrawBitmapObject(Canvas, picture, MapObject->BoundRect(), false, qRgb(255, 255, 255));
}

// Draws a crossed silver box between the object's corners, with an optional text centred across it
// that starts at mid height.
void TMapView::DrawMissingObject(QPainter *Canvas, TMapObject *MapObject, const QString &Text)
{
    if (!Canvas || MapObject->PointCount() < 2)
        return;
    const QRect r = CornerRect(this, MapObject);
    const QColor silver(0xC0, 0xC0, 0xC0);
    Canvas->save();
    Canvas->setPen(silver);
    Canvas->setBrush(Qt::NoBrush);
    Canvas->drawRect(r);
    Canvas->drawLine(r.topLeft(), r.bottomRight());
    Canvas->drawLine(r.bottomLeft(), r.topRight());
    if (!Text.isEmpty()) {
        Canvas->setFont(LayoutFont(QStringLiteral("Arial"), 15, false, true));
        const QFontMetrics fm(Canvas->font());
        Canvas->drawText(QPoint(r.center().x() - fm.horizontalAdvance(Text) / 2, r.center().y() + fm.ascent()), Text);
    }
    Canvas->restore();
}
