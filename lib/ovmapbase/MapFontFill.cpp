/*
 * Turns a map style into what a QPainter needs: fonts sized in pixels, solid or character-hatched
 * fills, outlines, and rounded map scales. Shapes meet in DrawMapPolygon, which fills, outlines or
 * hatches; for a hatch it calls SetupMapFont to load the canvas font and then TextOut once for
 * each row under a clip. Ellipses reach the same hatch code through file-level state that
 * DrawMapEllipse sets for the length of its call, so drawing is not reentrant across threads. The
 * pen is always the one the caller left on the painter. The screen resolution and the debug sink
 * are also shared by the whole process.
 */
#include "lib/ovmapbase/MapFontFill.h"

#include "lib/ovmapbase/MapGlyphs.h"
#include "lib/ovmapbase/MapStore.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <cmath>

// The position in this table is the index GetMapColourIndex returns, so reordering entries changes
// the meaning of any index kept elsewhere. Blue sits in the high byte: 0x800000 becomes QColor(0,
// 0, 128), a dark blue.
const TMapColor MapColourSet[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                                    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
const char *const BoolStr[2] = {"False", "True"};

namespace {

// The platform's Round: halves to even.
int RoundHalfEven(double Value)
{
    // Follows the current floating-point rounding mode, by default nearest with ties to even: 2.5
    // gives 2 and 3.5 gives 4. The value must fit an int, which is why SetupMapFont checks the
    // range before calling.
    return int(std::nearbyint(Value));
}

int &CachedPixelsPerInch()
{
    // Zero means not read yet, so setting 0 through SetScreenPixelsPerInchY makes the next query
    // ask the screen again.
    static int ppi = 0;
    return ppi;
}

void (*DebugSink)(const QString &) = nullptr;

// The ellipse mode of the fill routine: set by DrawMapEllipse for the length of its call.
struct TEllipseMode {
    bool On = false;
    QPoint P1, P2;
};
// Read by DrawMapPolygon to choose between its Points and this box. It must be off whenever a
// plain polygon is drawn, or that polygon would take the ellipse's shape.
TEllipseMode EllipseMode;

bool IsBlank(char16_t Char)
{
    return Char == 0 || Char == u' ';
}

// Builds one path from all parts, which lie one after another in Points. With one part or none,
// PartSizes is ignored and PointCount decides; both loops stop at the end of Points if the counts
// promise more.
QPainterPath PolygonPath(const std::vector<QPoint> &Points, int PartCount, const std::vector<int> &PartSizes,
                         int PointCount)
{
    QPainterPath path;
    // Odd-even filling turns a part lying inside another into a hole, whichever way its points
    // run.
    path.setFillRule(Qt::OddEvenFill);
    if (PartCount <= 1) {
        QPolygon poly;
        for (int i = 0; i < PointCount && i < int(Points.size()); ++i)
            poly << Points[size_t(i)];
        path.addPolygon(poly);
        path.closeSubpath();
        return path;
    }
    int start = 0;
    for (int k = 0; k < PartCount && k < int(PartSizes.size()); ++k) {
        const int n = PartSizes[size_t(k)];
        // A last part with fewer than three points encloses no area and is left out of the path.
        if (!(k == PartCount - 1 && n < 3)) {
            QPolygon poly;
            for (int i = start; i < start + n && i < int(Points.size()); ++i)
                poly << Points[size_t(i)];
            path.addPolygon(poly);
            path.closeSubpath();
        }
        start += n;
    }
    return path;
}

// Only the brush is changed, so drawPath also strokes the parts with the caller's pen and no
// separate outline call is needed.
void FillSolid(TMapCanvas &Canvas, const std::vector<QPoint> &Points, const TMapObjectStyle &Style, int PartCount,
               const std::vector<int> &PartSizes, int PointCount)
{
    QPainter *p = Canvas.Painter();
    p->save();
    p->setBrush(QBrush(MapQColor(Style.stFillColor), Qt::SolidPattern));
    p->drawPath(PolygonPath(Points, PartCount, PartSizes, PointCount));
    p->restore();
}

} // namespace

int GetMapColourIndex(TMapColor Colour)
{
    for (int i = 0; i < 16; ++i)
        if (MapColourSet[i] == Colour)
            return i;
    return 0;
}

QColor MapQColor(TMapColor Colour)
{
    return QColor(Colour & 0xFF, (Colour >> 8) & 0xFF, (Colour >> 16) & 0xFF);
}

int ScreenPixelsPerInchY()
{
    int &ppi = CachedPixelsPerInch();
    if (ppi == 0) {
        const QScreen *screen = QGuiApplication::primaryScreen();
        // Without a primary screen the usual 96 pixels per inch is taken, which keeps the point
        // conversions from working with zero.
        ppi = screen ? qRound(screen->logicalDotsPerInchY()) : 96;
    }
    return ppi;
}

void SetScreenPixelsPerInchY(int Value)
{
    CachedPixelsPerInch() = Value;
}

void SetMapDrawDebug(void (*Sink)(const QString &Text))
{
    DebugSink = Sink;
}

// ---- The canvas font -----------------------------------------------------------------------------------------

bool TMapCanvas::IsGlyphFont() const
{
    return MapGlyphs::IsGlyphFont(FontName);
}

QFont TMapCanvas::QtFont() const
{
    // Pixel height wins over point size; with neither set, the font keeps Qt's default size.
    QFont font(FontName);
    if (FontPixels > 0)
        font.setPixelSize(FontPixels);
    else if (FontPoints > 0)
        font.setPointSize(FontPoints);
    font.setBold(FontStyle & fsBold);
    font.setItalic(FontStyle & fsItalic);
    font.setUnderline(FontStyle & fsUnderline);
    font.setStrikeOut(FontStyle & fsStrikeOut);
    return font;
}

namespace {

int GlyphHeight(const TMapCanvas &Canvas)
{
    // Fixed fonts are held in points, 72 to the inch, and the division drops the fraction: 10
    // points at 96 pixels per inch give 960 / 72 = 13 pixels.
    return Canvas.FontPixels > 0 ? Canvas.FontPixels : Canvas.FontPoints * ScreenPixelsPerInchY() / 72;
}

} // namespace

int TMapCanvas::TextWidth(const QString &Text) const
{
    if (IsGlyphFont())
        return GlyphHeight(*this) * int(Text.size());
    return QFontMetrics(QtFont()).horizontalAdvance(Text);
}

int TMapCanvas::TextHeight(const QString &Text) const
{
    if (IsGlyphFont())
        return GlyphHeight(*this);
    Q_UNUSED(Text);
    return QFontMetrics(QtFont()).height();
}

void TMapCanvas::TextOut(int X, int Y, const QString &Text)
{
    ++TextOutCount;
    QPainter *p = FPainter;
    p->save();
    // Moving the origin to (X, Y) before rotating makes the text turn about its own top-left
    // corner; everything below draws from (0, 0), so the background box turns with it.
    p->translate(X, Y);
    if (Escapement != 0)
        p->rotate(-Escapement / 10.0); // counter-clockwise, as the escapement counts
    const QRect box(0, 0, TextWidth(Text), TextHeight(Text));
    if (!TransparentText)
        p->fillRect(box, TextBackground);
    if (IsGlyphFont()) {
        const int h = GlyphHeight(*this);
        p->setPen(Qt::NoPen);
        p->setBrush(FontColour);
        for (int i = 0; i < Text.size(); ++i) {
            QTransform t;
            // Qt applies the later call first to a point, so the unit-square glyph is scaled to h
            // and then moved i cells right. With the two calls swapped, the offset would be
            // multiplied by h as well.
            t.translate(i * h, 0);
            t.scale(h, h);
            p->drawPath(t.map(MapGlyphs::GlyphPath(FontName, Text.at(i))));
        }
    } else {
        const QFont font = QtFont();
        p->setFont(font);
        p->setPen(FontColour);
        // drawText places the baseline, so the ascent is added to make Y the top of the text, as
        // it is for the glyph sets.
        p->drawText(QPoint(0, QFontMetrics(font).ascent()), Text);
    }
    p->restore();
}

// ---- Heights and fonts ---------------------------------------------------------------------------------------

double GetFontHeight(const TMapObjectStyle &Style, TMapCoordSystem System)
{
    const double h = Style.stFontHeight;
    const auto units = TMapFontUnits(Style.stFontUnits);
    // Fixed fonts stay in points and ignore the coordinate system; SetupMapFont relies on this and
    // never divides them by UnitsPerPixel.
    if (units == fuFontFixed)
        return h;
    const auto metres = [&] {
        switch (units) {
        case fuFontMillimetres:
            return h / 1000;
        case fuFontCentimetres:
            return h / 100;
        case fuFontKilometres:
            return h * 1000;
        default:
            return h;
        }
    };
    // Ellipsoid systems measure in latitude units, so the height is first brought to metres and
    // then converted. Millimetres, centimetres and kilometres are scaled; any other unit passes
    // through as it is.
    if (EllipsoidSystems.Contains(System))
        return MapCoords::ConvertMetresToLats(metres(), System);
    if (System == mcLoMetric) {
        if (units == fuFontMillimetres)
            return h * 10;
        if (units == fuFontImperial)
            return h;
        return h * 100; // centimetres, metres and kilometres alike, as on paper
    }
    if (GridSystems.Contains(System))
        return metres();
    return h;
}

// Turns the text by half a circle when it would stand on its head: 1350 becomes -450, while 900
// itself stays. One step is made, so the result lies in range for inputs from -2700 to 2700.
int FoldEscapement(int Escapement)
{
    if (Escapement > 900)
        return Escapement - 1800;
    if (Escapement < -900)
        return Escapement + 1800;
    return Escapement;
}

// Works out the size first and touches the canvas only after all checks pass, so a False result
// leaves the previous font in place.
bool SetupMapFont(TMapCanvas &Canvas, const TMapObjectStyle &Style, TMapCoordSystem System, double Factor,
                  double UnitsPerPixel)
{
    const bool fixed = Style.stFontUnits == fuFontFixed;
    double h = 0;
    if (fixed) {
        h = Style.stFontHeight;
    } else {
        const double pixels = GetFontHeight(Style, System) / UnitsPerPixel;
        // Catches a zero UnitsPerPixel, which gives infinity or NaN, and values that would not fit
        // the int conversion below.
        if (!std::isfinite(pixels) || std::fabs(pixels) > 2e9)
            return false;
        // Rounded to whole pixels before Factor is applied, so the order matters: 12.5 pixels with
        // Factor 1.5 give 12 and then 18, not 19. The sign is dropped.
        h = std::abs(RoundHalfEven(pixels));
    }
    const double scaled = h * Factor;
    if (!std::isfinite(scaled) || std::fabs(scaled) > 2e9)
        return false;
    const int H = RoundHalfEven(scaled);
    if (H <= 1)
        return false;
    const QString face = TMapManager::Instance()->GetFontName(Style.stFontID);
    if (Style.stFontEscapement != 0) {
        Canvas.FontName = face;
        Canvas.FontPoints = 0;
        // Rotated text is always sized in pixels, so a fixed height is converted here: 12 points
        // at 96 pixels per inch become 16.
        Canvas.FontPixels = fixed ? int(std::lround(double(H) * ScreenPixelsPerInchY() / 72)) : H;
        Canvas.FontStyle = Style.stFontStyle;
        Canvas.Escapement = FoldEscapement(Style.stFontEscapement);
        Canvas.FontColour = MapQColor(Style.stFontColor);
        Canvas.TransparentText = true;
        Canvas.TextBackground = MapQColor(Style.stFillColor);
        return true;
    }
    // The upper limit holds for unrotated text alone, since the rotated branch has already
    // returned. TextBackground is not set below; it does not show while TransparentText is true.
    if (H >= 2001)
        return false;
    Canvas.FontName = face;
    Canvas.FontPixels = fixed ? 0 : H;
    Canvas.FontPoints = fixed ? H : 0;
    Canvas.FontStyle = Style.stFontStyle;
    Canvas.Escapement = 0;
    Canvas.FontColour = MapQColor(Style.stFontColor);
    Canvas.TransparentText = true;
    return true;
}

// ---- Scales --------------------------------------------------------------------------------------------------

int GetScaleAdjustment(double Scale)
{
    // The fraction is dropped before the bands are compared, so 99.9 still counts as 99 and gets a
    // step of 10.
    const double n = std::trunc(Scale);
    if (n < 0)
        return 50000;
    if (n <= 99)
        return 10;
    if (n <= 999)
        return 100;
    if (n <= 9999)
        return 500;
    if (n <= 99999)
        return 1000;
    if (n <= 249999)
        return 5000;
    if (n <= 500000)
        return 10000;
    return 50000;
}

// Rounds to the nearest multiple of the step, halves upwards. For 1234 the step is 500 and (1234 +
// 250) / 500 truncates to 2, giving 1000; 1250 gives 1500. Scales from 0 to just under 5 come out
// as 0.
int RoundScale(double Scale)
{
    const double step = GetScaleAdjustment(Scale);
    return int(std::trunc(std::trunc((Scale + step / 2) / step) * step));
}

// ---- Outlines and fills --------------------------------------------------------------------------------------

void DrawPolyOutline(TMapCanvas &Canvas, const std::vector<QPoint> &Points, int PartCount,
                     const std::vector<int> &PartSizes, int PointCount, bool CoordLimit)
{
    QPainter *p = Canvas.Painter();
    // Either axis alone is enough to reject a segment, and without CoordLimit nothing is rejected.
    const auto tooLong = [&](const QPoint &A, const QPoint &B) {
        return CoordLimit && (std::abs(B.x() - A.x()) >= 32767 || std::abs(B.y() - A.y()) >= 32767);
    };
    const int parts = PartCount > 1 ? PartCount : 1;
    int start = 0;
    for (int k = 0; k < parts; ++k) {
        const int n = PartCount > 1 ? (k < int(PartSizes.size()) ? PartSizes[size_t(k)] : 0) : PointCount;
        // Stops at the first part that would run past Points, dropping it and all later parts, so
        // the raw pointer given to drawPolygon stays within the array.
        if (start + n > int(Points.size()))
            break;
        if (n > 2 && !CoordLimit) {
            // One call for the closed outline: the common case, and the one a redraw spends its time on.
            p->save();
            // drawPolygon would otherwise fill the outline with whatever brush the painter holds.
            p->setBrush(Qt::NoBrush);
            p->drawPolygon(Points.data() + start, n);
            p->restore();
        } else if (n >= 2) {
            bool lastLong = false;
            for (int i = start + 1; i < start + n; ++i) {
                lastLong = tooLong(Points[size_t(i - 1)], Points[size_t(i)]);
                if (!lastLong)
                    p->drawLine(Points[size_t(i - 1)], Points[size_t(i)]);
            }
            if (n > 2) {
                const QPoint &first = Points[size_t(start)], &last = Points[size_t(start + n - 1)];
                // The closing line is also left out when the segment leading to the last point was
                // too long, even if the closing line itself is short. Two-point parts never get
                // one.
                if (!lastLong && !tooLong(last, first))
                    p->drawLine(last, first);
            }
        }
        start += n;
    }
}

void DrawMapPolygon(TMapCanvas &Canvas, const QRect &R, const std::vector<QPoint> &Points, double UnitsPerPixel,
                    TMapCoordSystem System, TMapObject *Object, const TMapObjectStyle &Style, int PartCount,
                    const std::vector<int> &PartSizes, int PointCount, bool CoordLimit)
{
    QPainter *p = Canvas.Painter();
    try {
        const QRect r = R.normalized();
        const char16_t ch = Style.stFillChar;
        const bool ellipse = EllipseMode.On;
        // A blank fill character means no hatch: the style's fill is then either solid or just the
        // outline.
        if (!ellipse && IsBlank(ch)) {
            if (Style.stFillStyle == mfSolid)
                FillSolid(Canvas, Points, Style, PartCount, PartSizes, PointCount);
            else
                DrawPolyOutline(Canvas, Points, PartCount, PartSizes, PointCount, CoordLimit);
            return;
        }
        // The exclamation mark is a marker and is never drawn as a hatch: it gives a solid fill,
        // or the outline alone in transparent mode.
        if (!ellipse && ch == u'!') {
            if (Style.stFillStyle == mfTransparentChar)
                DrawPolyOutline(Canvas, Points, PartCount, PartSizes, PointCount, CoordLimit);
            else
                FillSolid(Canvas, Points, Style, PartCount, PartSizes, PointCount);
            return;
        }
        // A hatch too small or too large to set as text falls back to the bare outline, so the
        // object still shows.
        if (!SetupMapFont(Canvas, Style, System, 1, UnitsPerPixel)) {
            if (ellipse) {
                p->save();
                p->setBrush(Qt::NoBrush);
                p->drawEllipse(QRect(EllipseMode.P1, EllipseMode.P2).normalized());
                p->restore();
            } else {
                DrawPolyOutline(Canvas, Points, PartCount, PartSizes, PointCount, CoordLimit);
            }
            return;
        }
        QPainterPath shape;
        if (ellipse)
            shape.addEllipse(QRectF(QRect(EllipseMode.P1, EllipseMode.P2).normalized()));
        else
            shape = PolygonPath(Points, PartCount, PartSizes, PointCount);
        p->save();
        // An existing clip is narrowed rather than replaced, so the hatch stays inside the area
        // the caller allowed.
        p->setClipPath(shape, p->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        const QString glyph{QChar(ch)};
        // At least one pixel, because both sizes are divisors below and a font may report zero.
        const int cw = std::max(1, Canvas.TextWidth(glyph));
        const int th = std::max(1, Canvas.TextHeight(glyph));
        // The extra glyph and the extra row make the tiling reach past the far edges after
        // rounding. For 100 pixels and cells of 30, a row has round(4.33) = 4 glyphs covering 120,
        // and there are round(3.33) + 1 = 4 rows.
        const QString row = glyph.repeated(std::max(0, RoundHalfEven(double(r.width()) / cw + 1)));
        const int rows = RoundHalfEven(double(r.height()) / th) + 1;
        // Has to follow SetupMapFont, which always sets transparent text; in the other fill styles
        // each row paints its own background in the fill colour.
        Canvas.TransparentText = Style.stFillStyle == mfTransparentChar;
        Canvas.TextBackground = MapQColor(Style.stFillColor);
        for (int i = 0; i < rows; ++i)
            Canvas.TextOut(r.left(), r.top() + i * th, row);
        p->restore();
        // Drawn after the hatch and outside its clip, so the glyphs do not cover the line.
        // Ellipses get no outline here.
        if (!ellipse)
            DrawPolyOutline(Canvas, Points, PartCount, PartSizes, PointCount, CoordLimit);
    } catch (const std::exception &e) {
        // The exception ends here and the caller is not told. Object may be null, which is
        // reported as ObjectID 0.
        if (DebugSink)
            DebugSink(QStringLiteral("DrawMapPolygonFail: ") + QString::fromLocal8Bit(e.what()) +
                      QStringLiteral(" on ObjectID ") + QString::number(Object ? Object->ObjectIDValue() : 0));
    }
}

void DrawMapEllipse(const QPoint &P1, const QPoint &P2, TMapCanvas &Canvas, double UnitsPerPixel,
                    TMapCoordSystem System, TMapObject *Object, const TMapObjectStyle &Style, const QRect &R)
{
    // The destructor clears the ellipse mode on every way out, exceptions included, so the next
    // polygon is drawn from its own points.
    struct TScope {
        TScope(const QPoint &A, const QPoint &B) { EllipseMode = {true, A, B}; }
        ~TScope() { EllipseMode = {}; }
    } scope(P1, P2);
    QPainter *p = Canvas.Painter();
    const QRect box = QRect(P1, P2).normalized();
    const char16_t ch = Style.stFillChar;
    p->save();
    p->setBrush(Qt::NoBrush);
    if (IsBlank(ch) || (ch == u'!' && Style.stFillStyle == mfTransparentChar)) {
        p->drawEllipse(box);
    } else if (ch == u'!') {
        p->setBrush(QBrush(MapQColor(Style.stFillColor)));
        p->drawEllipse(box);
    } else {
        // No points are passed because the shape comes from EllipseMode; R only sets the area the
        // rows tile.
        DrawMapPolygon(Canvas, R, {}, UnitsPerPixel, System, Object, Style, 1, {}, 0);
    }
    p->restore();
}

void DrawMapRect(TMapCanvas &Canvas, const QRect &R, const TMapObjectStyle &Style, double UnitsPerPixel,
                 TMapCoordSystem System, TMapObject *Object)
{
    // QRect's right and bottom are the last pixels inside, so a rectangle at 0 that is 10 wide is
    // outlined from 0 to 9. The first corner is repeated to close the ring, hence the count of 5.
    const std::vector<QPoint> outline{R.topLeft(), QPoint(R.right(), R.top()), QPoint(R.right(), R.bottom()),
                                      QPoint(R.left(), R.bottom()), R.topLeft()};
    DrawMapPolygon(Canvas, R, outline, UnitsPerPixel, System, Object, Style, 1, {}, 5);
}

// ---- Background ----------------------------------------------------------------------------------------------

TMapBackground::TMapBackground() = default;
// Defined here because destroying the unique_ptr needs the full TMapImage type, which the header
// only declares.
TMapBackground::~TMapBackground() = default;

void TMapBackground::Assign(const TMapBackground &Source)
{
    // Each background owns its own TMapImage, so the picture is requested again by its ID instead
    // of sharing the pointer.
    if (Source.FImage)
        SetImageID(Source.GetImageID());
    Mode = Source.Mode;
    BrushColour = Source.BrushColour;
    BrushStyle = Source.BrushStyle;
}

void TMapBackground::SetImageID(int ID)
{
    if (!FImage)
        FImage = std::make_unique<TMapImage>();
    FImage->ImageID = ID;
    FImage->Bitmap = TMapManager::Instance()->LoadImageID(ID);
}

int TMapBackground::GetImageID() const
{
    // -1 stands for no image set.
    return FImage ? FImage->ImageID : -1;
}
