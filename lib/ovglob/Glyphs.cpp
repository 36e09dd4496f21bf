/*
 * Paints each picture in code into a QImage and hands it out by name. Bitmap looks the name up in
 * a table of maker functions and runs the one it finds, so nothing is loaded from disk and no
 * finished image is cached. The button glyphs share Strip, which runs one drawing routine three
 * times in different colours, side by side. ButtonIcon cuts such a strip back into squares for a
 * QIcon, so the order of the states in Strip and in ButtonIcon must stay the same.
 */
#include "lib/ovglob/Glyphs.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace {

// A new QImage has undefined pixels, so the fill has to come before any painting.
QImage Blank(int w, int h, const QColor &fill = Qt::transparent)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(fill);
    return img;
}

QImage Box(bool plus)
{
    QImage img = Blank(16, 16);
    QPainter p(&img);
    p.setPen(QColor(128, 128, 128));
    p.setBrush(Qt::white);
    p.drawRect(3, 3, 9, 9);
    p.setPen(Qt::black);
    p.drawLine(5, 8, 10, 8);
    if (plus)
        p.drawLine(8, 5, 8, 10);
    return img;
}

QImage Folder(bool open)
{
    QImage img = Blank(16, 16);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(140, 100, 20));
    p.setBrush(QColor(240, 200, 80));
    // With antialiasing on, coordinates ending in .5 put a one pixel pen exactly on whole pixels;
    // whole numbers would smear it over two.
    p.drawRect(QRectF(1.5, 4.5, 12, 9));
    p.drawRect(QRectF(1.5, 2.5, 5, 2));
    if (open) {
        QPainterPath flap;
        flap.moveTo(1.5, 13.5);
        flap.lineTo(4.5, 7.5);
        flap.lineTo(15.5, 7.5);
        flap.lineTo(13.5, 13.5);
        flap.closeSubpath();
        p.setBrush(QColor(255, 225, 130));
        p.drawPath(flap);
    }
    return img;
}

QImage Leaf(bool child)
{
    QImage img = Blank(16, 16);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A paddock: a fenced green square; a child item shows a smaller one.
    const QRectF r = child ? QRectF(4.5, 4.5, 8, 8) : QRectF(2.5, 2.5, 11, 11);
    p.setPen(QColor(60, 90, 30));
    p.setBrush(child ? QColor(150, 200, 90) : QColor(90, 160, 60));
    p.drawRect(r);
    p.drawLine(r.topLeft() + QPointF(0, r.height() / 2), r.topRight() + QPointF(0, r.height() / 2));
    return img;
}

QImage Shadows()
{
    // White is the transparent colour; every other pixel takes the scheme's tint.
    QImage img = Blank(50, 10, Qt::white);
    // Antialiasing stays off, because a blended edge pixel would no longer be white and would be
    // tinted like the shadow.
    QPainter p(&img);
    const QColor s(96, 96, 96);
    // Tile n starts at x = 10 * n. Tile 0 fills only its right half, 5 to 9, and tile 4 only its
    // lower half.
    p.fillRect(5, 0, 5, 6, s);    // 0 bottom-left corner
    p.fillRect(10, 0, 10, 6, s);  // 1 bottom edge
    p.fillRect(20, 0, 6, 6, s);   // 2 bottom-right corner
    p.fillRect(30, 0, 6, 10, s);  // 3 right edge
    p.fillRect(40, 5, 6, 5, s);   // 4 top-right corner
    return img;
}

using Drawer = std::function<void(QPainter &, const QColor &)>;

QImage Strip(const Drawer &draw, const QColor &colour)
{
    QImage img = Blank(48, 16);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The order is normal, disabled, active; darker(130) divides the brightness by 1.3.
    const QColor states[3] = {colour, QColor(160, 160, 160), colour.darker(130)};
    for (int i = 0; i < 3; ++i) {
        // The save and restore pair undoes the shift and the pen of each round, so the offsets are
        // 0, 16 and 32 rather than adding up.
        p.save();
        p.translate(16 * i, 0);
        draw(p, states[i]);
        p.restore();
    }
    return img;
}

QImage Ok()
{
    return Strip(
        [](QPainter &p, const QColor &c) {
            p.setPen(QPen(c, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
        },
        QColor(0, 140, 0));
}

QImage Cancel()
{
    return Strip(
        [](QPainter &p, const QColor &c) {
            p.setPen(QPen(c, 2.5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(4, 4), QPointF(12, 12));
            p.drawLine(QPointF(12, 4), QPointF(4, 12));
        },
        QColor(200, 0, 0));
}

QImage Help()
{
    return Strip(
        [](QPainter &p, const QColor &c) {
            p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap));
            // Angles count in sixteenths of a degree: the arc starts at the left, 180, and runs
            // 240 degrees clockwise to the lower right.
            p.drawArc(QRectF(4.5, 2, 7, 6), 180 * 16, -240 * 16);
            p.drawLine(QPointF(8, 8.2), QPointF(8, 10));
            p.drawPoint(QPointF(8, 13));
        },
        QColor(0, 0, 180));
}

QImage No()
{
    return Strip(
        [](QPainter &p, const QColor &c) {
            p.setPen(QPen(c, 2));
            p.drawEllipse(QRectF(3, 3, 10, 10));
            // The ends lie about 4.5 from the centre at (8, 8), just inside the ring of radius 5.
            p.drawLine(QPointF(4.8, 11.2), QPointF(11.2, 4.8));
        },
        QColor(200, 0, 0));
}

}  // namespace

namespace Glyphs {

QImage Bitmap(const QString &name)
{
    // The table is built once, on the first call; the makers run on every call.
    static const QHash<QString, std::function<QImage()>> makers = {
        {QStringLiteral("MO_PLUS"), [] { return Box(true); }},
        {QStringLiteral("MO_MINUS"), [] { return Box(false); }},
        {QStringLiteral("MO_OPEN"), [] { return Folder(true); }},
        {QStringLiteral("MO_CLOSED"), [] { return Folder(false); }},
        {QStringLiteral("MO_LEAF"), [] { return Leaf(false); }},
        {QStringLiteral("MO_CHILDLEAF"), [] { return Leaf(true); }},
        {QStringLiteral("BM_SHADOWS"), Shadows},
        {QStringLiteral("BM_OK"), Ok},
        {QStringLiteral("BM_CANCEL"), Cancel},
        {QStringLiteral("BM_HELP"), Help},
        {QStringLiteral("BM_NO"), No},
    };
    const auto it = makers.find(name);
    return it == makers.end() ? QImage() : it.value()();
}

// The height gives the side of a square, so a 48 x 16 strip is cut at x = 0, 16 and 32. QPixmap
// needs a running QGuiApplication. A null strip gives an empty icon.
QIcon ButtonIcon(const QImage &strip)
{
    QIcon icon;
    if (strip.isNull())
        return icon;
    const int side = strip.height();
    icon.addPixmap(QPixmap::fromImage(strip.copy(0, 0, side, side)), QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(strip.copy(side, 0, side, side)), QIcon::Disabled);
    icon.addPixmap(QPixmap::fromImage(strip.copy(2 * side, 0, side, side)), QIcon::Active);
    return icon;
}

}  // namespace Glyphs
