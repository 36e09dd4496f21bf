#include "lib/ovmapbase/MapGlyphs.h"

#include <QTransform>

#include <cmath>

namespace MapGlyphs {

const QString HatchFontName = QStringLiteral("Olvenmar Hatch Patterns");
const QString SymbolFontName = QStringLiteral("Olvenmar Symbols");

namespace {

constexpr double Pi = 3.141592653589793;

// Parallel bands across the unit square at Angle (degrees), Count to the square, each Width thick; drawn past the
// edges and clipped, so that neighbouring cells join into one pattern.
QPainterPath Bands(double Angle, int Count, double Width)
{
    QPainterPath bands;
    for (int i = -Count; i <= 2 * Count; ++i) {
        const double y = double(i) / Count;
        bands.addRect(-1, y - Width / 2, 3, Width);
    }
    QTransform turn;
    turn.translate(0.5, 0.5);
    turn.rotate(Angle);
    turn.translate(-0.5, -0.5);
    QPainterPath cell;
    cell.addRect(0, 0, 1, 1);
    return turn.map(bands).intersected(cell);
}

QPainterPath Dots(int Count, double Radius)
{
    QPainterPath dots;
    for (int i = 0; i < Count; ++i)
        for (int j = 0; j < Count; ++j)
            dots.addEllipse(QPointF((i + 0.5) / Count, (j + 0.5) / Count), Radius, Radius);
    return dots;
}

QPainterPath Hatch(int Index)
{
    // Seven kinds of pattern, each in eight densities.
    const int kind = Index % 7;
    const int count = 2 + Index / 7;
    const double width = 0.35 / count;
    switch (kind) {
    case 0:
        return Bands(0, count, width);
    case 1:
        return Bands(90, count, width);
    case 2:
        return Bands(45, count, width);
    case 3:
        return Bands(-45, count, width);
    case 4:
        return Bands(0, count, width).united(Bands(90, count, width));
    case 5:
        return Bands(45, count, width).united(Bands(-45, count, width));
    default:
        return Dots(count, 0.3 / count);
    }
}

QPainterPath Polygon(int Corners, double Radius, double Turn)
{
    QPolygonF points;
    for (int i = 0; i < Corners; ++i) {
        const double a = Turn + 2 * Pi * i / Corners;
        points << QPointF(0.5 + Radius * std::sin(a), 0.5 - Radius * std::cos(a));
    }
    points << points.first();
    QPainterPath path;
    path.addPolygon(points);
    path.closeSubpath();
    return path;
}

QPainterPath Star(int Points, double Outer, double Inner)
{
    QPolygonF points;
    for (int i = 0; i < 2 * Points; ++i) {
        const double a = Pi * i / Points;
        const double r = i % 2 ? Inner : Outer;
        points << QPointF(0.5 + r * std::sin(a), 0.5 - r * std::cos(a));
    }
    points << points.first();
    QPainterPath path;
    path.addPolygon(points);
    path.closeSubpath();
    return path;
}

QPainterPath Shape(int Kind)
{
    QPainterPath path;
    switch (Kind) {
    case 0:
        path.addEllipse(QPointF(0.5, 0.5), 0.4, 0.4);
        return path;
    case 1:
        path.addRect(0.15, 0.15, 0.7, 0.7);
        return path;
    case 2:
        return Polygon(3, 0.45, 0);
    case 3:
        return Polygon(3, 0.45, Pi);
    case 4:
        return Polygon(4, 0.45, 0);
    case 5:
        return Star(5, 0.45, 0.2);
    case 6:
        path.addRect(0.4, 0.1, 0.2, 0.8);
        path.addRect(0.1, 0.4, 0.8, 0.2);
        return path.simplified();
    case 7: {
        QPainterPath bar;
        bar.addRect(0.4, 0.05, 0.2, 0.9);
        QTransform t;
        t.translate(0.5, 0.5);
        t.rotate(45);
        t.translate(-0.5, -0.5);
        QTransform u;
        u.translate(0.5, 0.5);
        u.rotate(-45);
        u.translate(-0.5, -0.5);
        return t.map(bar).united(u.map(bar));
    }
    case 8:
        return Polygon(5, 0.45, 0);
    case 9:
        return Polygon(6, 0.45, 0);
    case 10:
        return Star(4, 0.45, 0.15);
    case 11:
        return Polygon(8, 0.45, Pi / 8);
    default:
        path.addEllipse(QPointF(0.5, 0.3), 0.2, 0.2); // a pin: a head on a stem
        path.addRect(0.45, 0.45, 0.1, 0.5);
        return path.simplified();
    }
}

QPainterPath Symbol(int Index)
{
    // Thirteen shapes in five looks: filled, outlined, small, with a centre dot, and small in a frame.
    const QPainterPath shape = Shape(Index % 13);
    switch (Index / 13) {
    case 0:
        return shape;
    case 1: {
        QTransform in;
        in.translate(0.5, 0.5);
        in.scale(0.7, 0.7);
        in.translate(-0.5, -0.5);
        return shape.subtracted(in.map(shape));
    }
    case 2: {
        QTransform small;
        small.translate(0.5, 0.5);
        small.scale(0.55, 0.55);
        small.translate(-0.5, -0.5);
        return small.map(shape);
    }
    case 3: {
        QPainterPath dot;
        dot.addEllipse(QPointF(0.5, 0.5), 0.12, 0.12);
        return shape.subtracted(dot);
    }
    default: {
        // Small, in a square frame.
        QTransform small;
        small.translate(0.5, 0.5);
        small.scale(0.5, 0.5);
        small.translate(-0.5, -0.5);
        QPainterPath frame;
        frame.addRect(0.02, 0.02, 0.96, 0.96);
        QPainterPath inside;
        inside.addRect(0.1, 0.1, 0.8, 0.8);
        return frame.subtracted(inside).united(small.map(shape));
    }
    }
}

} // namespace

QString FillPatternChars()
{
    QString chars;
    for (char16_t c = u'!'; c <= u'Z'; ++c)
        if (c != u'I')
            chars += QChar(c);
    return chars;
}

QString SymbolChars()
{
    return QStringLiteral("!\")*159:AIJEQ#$+,26;<BPKFR%&-.37=>CGLNS'(/048?@DHMOTopqrstuabcdek");
}

bool IsGlyphFont(const QString &FontName)
{
    return FontName.compare(HatchFontName, Qt::CaseInsensitive) == 0 ||
           FontName.compare(SymbolFontName, Qt::CaseInsensitive) == 0;
}

QPainterPath GlyphPath(const QString &FontName, QChar Char)
{
    if (FontName.compare(HatchFontName, Qt::CaseInsensitive) == 0) {
        const int index = FillPatternChars().indexOf(Char);
        if (index < 0)
            return {};
        if (index == 0) {
            QPainterPath solid;
            solid.addRect(0, 0, 1, 1);
            return solid;
        }
        return Hatch(index - 1);
    }
    if (FontName.compare(SymbolFontName, Qt::CaseInsensitive) == 0) {
        const int index = SymbolChars().indexOf(Char);
        return index < 0 ? QPainterPath() : Symbol(index);
    }
    return {};
}

} // namespace MapGlyphs
