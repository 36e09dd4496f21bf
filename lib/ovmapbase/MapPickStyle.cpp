/*
 * Draws small samples of map object styles into a box, for fills, lines, points, symbols and
 * fonts. DrawStyle is the entry that paints the white box, picks the sample by object type and
 * restores the painter afterwards. The fill, line, symbol and font samples first call
 * SetupCanvasViaStyle, then override what they need; the point sample sets its own pen and brush.
 * Called directly, these helpers leave their pen, brush or font set on the painter.
 */
#include "lib/ovmapbase/MapPickStyle.h"

#include "lib/ovmapbase/MapFontFill.h"
#include "lib/ovmapbase/MapGlyphs.h"
#include "lib/ovmapbase/MapStore.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>

namespace MapPickStyle {

void SetupCanvasViaStyle(QPainter &Canvas, const TMapObjectStyle &Style)
{
    QPen pen(MapQColor(Style.stLineColor));
    pen.setWidth(Style.stLineWidth);
    // Styles 0 to 4 move up by one to Qt's solid, dash, dot, dash-dot and dash-dot-dot; 5 becomes
    // 0, Qt's NoPen. Anything higher is drawn solid.
    pen.setStyle(Style.stLineStyle < 6 ? Qt::PenStyle(Style.stLineStyle == 5 ? 0 : Style.stLineStyle + 1)
                                       : Qt::SolidLine);
    Canvas.setPen(pen);
    // Indexed by stFillStyle, so the order must stay as it is: 0 is solid, 1 is empty, 2 to 7 are
    // hatches. From 8 on there is no brush.
    static const Qt::BrushStyle brushes[] = {Qt::SolidPattern, Qt::NoBrush,         Qt::HorPattern,
                                             Qt::VerPattern,   Qt::FDiagPattern,    Qt::BDiagPattern,
                                             Qt::CrossPattern, Qt::DiagCrossPattern};
    Canvas.setBrush(
        QBrush(MapQColor(Style.stFillColor), Style.stFillStyle < 8 ? brushes[Style.stFillStyle] : Qt::NoBrush));
    QFont font(TMapManager::Instance()->GetFontName(Style.stFontID));
    font.setBold(Style.stFontStyle & fsBold);
    font.setItalic(Style.stFontStyle & fsItalic);
    font.setUnderline(Style.stFontStyle & fsUnderline);
    font.setStrikeOut(Style.stFontStyle & fsStrikeOut);
    // A fixed size, not the style's own height. DrawFontStyle starts its search for a fitting size
    // from it, and DrawSymbolStyle replaces it.
    font.setPointSize(12);
    Canvas.setFont(font);
    Canvas.setBackgroundMode(Qt::TransparentMode);
}

void DrawNoStyle(QPainter &Canvas, const QRect &Rect)
{
    // With clipping on, the cross spans the clip's bounds instead of Rect.
    const QRect r = Canvas.hasClipping() ? Canvas.clipBoundingRect().toRect() : Rect;
    Canvas.setPen(QPen(Qt::black, 1));
    Canvas.drawLine(r.topLeft(), r.bottomRight());
    Canvas.drawLine(r.topRight(), r.bottomLeft());
}

void DrawFillStyle(QPainter &Canvas, const QRect &Rect, const TMapObjectStyle &Style)
{
    const int fill = Style.stFillStyle;
    // These fills, and a fill character that is a space, go through DrawMapRect over the full
    // Rect. The others use the brush set by SetupCanvasViaStyle, in a box 3 pixels smaller on each
    // side.
    if (fill == mfClear || fill == mfText || fill == mfChar || fill == mfTransparentChar || Style.stFillChar == u' ') {
        SetupCanvasViaStyle(Canvas, Style);
        TMapCanvas canvas(&Canvas);
        DrawMapRect(canvas, Rect, Style, 1, mcLoMetric, nullptr);
        return;
    }
    SetupCanvasViaStyle(Canvas, Style);
    Canvas.drawRect(Rect.adjusted(3, 3, -3, -3));
}

void DrawLineStyle(QPainter &Canvas, const QRect &Rect, const TMapObjectStyle &Style)
{
    SetupCanvasViaStyle(Canvas, Style);
    const QRect r = Rect.adjusted(5, 0, -5, 0);
    Canvas.drawLine(r.left(), r.top() + int((r.top() + r.bottom()) / 1.6), r.right(),
                    r.top() + int((r.top() + r.bottom()) / 2.4));
}

void DrawPointStyle(QPainter &Canvas, const QRect &Rect, const TMapObjectStyle &Style)
{
    QPen pen(MapQColor(Style.stLineColor));
    pen.setWidth(Style.stLineWidth);
    Canvas.setPen(pen);
    const QPoint c = Rect.center();
    Canvas.drawLine(c.x() - 6, c.y(), c.x() + 7, c.y());
    Canvas.drawLine(c.x(), c.y() - 6, c.x(), c.y() + 7);
    // The circle comes after the cross, so a filled one covers the middle and leaves the arms
    // showing; without a brush the cross is seen through it.
    Canvas.setBrush(Style.stFillStyle == mfTransparentChar ? QBrush(Qt::NoBrush)
                                                           : QBrush(MapQColor(Style.stFillColor)));
    Canvas.drawEllipse(QRect(QPoint(c.x() - 4, c.y() - 4), QPoint(c.x() + 5, c.y() + 5)));
}

void DrawSymbolStyle(QPainter &Canvas, const QRect &Rect, const TMapObjectStyle &Style)
{
    SetupCanvasViaStyle(Canvas, Style);
    const QString font = TMapManager::Instance()->GetFontName(Style.stFontID);
    const QChar symbol(Style.stFillChar);
    Canvas.setPen(MapQColor(Style.stFontColor));
    if (MapGlyphs::IsGlyphFont(font)) {
        QPainterPath path = MapGlyphs::GlyphPath(font, symbol);
        const QRectF box = path.boundingRect();
        // The longer side becomes 25: a glyph 10 wide and 50 high is scaled by 0.5 to 5 by 25. A
        // box without height, as an empty path has, keeps scale 1 and avoids a division by zero.
        const double scale = box.height() > 0 ? 25 / std::max(box.width(), box.height()) : 1;
        QTransform t;
        // Qt applies the last call first: the glyph's centre moves to the origin, is scaled there,
        // then goes to the middle of Rect. Another order would shift the glyph off centre.
        t.translate(Rect.center().x(), Rect.center().y());
        t.scale(scale, scale);
        t.translate(-box.center().x(), -box.center().y());
        Canvas.fillPath(t.map(path), MapQColor(Style.stFontColor));
        return;
    }
    QFont f = Canvas.font();
    f.setPixelSize(25);
    Canvas.setFont(f);
    Canvas.drawText(Rect, Qt::AlignCenter, QString(symbol));
}

void DrawFontStyle(QPainter &Canvas, const QRect &Rect, const TMapObjectStyle &Style)
{
    SetupCanvasViaStyle(Canvas, Style);
    static const char *const units[] = {" points", "mm", "cm", "m", "km", ""};
    const QString text = TMapManager::Instance()->GetFontName(Style.stFontID) + QStringLiteral(" / ") +
                         QString::number(Style.stFontHeight) +
                         QLatin1String(units[std::min<int>(Style.stFontUnits, 5)]);
    Canvas.setPen(MapQColor(Style.stFontColor));
    // A small box (the drawing bar's sample) takes the text in a smaller font, so that it is shown whole, a little
    // inside the box's edge.
    const int flags = Qt::AlignCenter | Qt::TextWordWrap;
    const QRect room = Rect.adjusted(2, 2, -2, -2);
    QFont font = Canvas.font();
    // Tries 12 points, then 11 and so on, and stops at the first size that fits; if none does, the
    // text is drawn at 2. Measuring uses the same flags and room as drawing, so the lines wrap
    // alike.
    for (int size = font.pointSize(); size > 1; --size) {
        font.setPointSize(size);
        const QRect needed = QFontMetrics(font, Canvas.device()).boundingRect(room, flags, text);
        if (needed.width() <= room.width() && needed.height() <= room.height())
            break;
    }
    Canvas.setFont(font);
    Canvas.drawText(room, flags, text);
}

void DrawStyle(QPainter &Canvas, const QRect &Rect, const TMapObjectStyle &Style, int ObjectType)
{
    // Paired with the restore at the end, so each case must break and not return.
    Canvas.save();
    Canvas.setPen(QPen(Qt::white, 1));
    Canvas.setBrush(Qt::white);
    Canvas.drawRect(Rect);
    switch (ObjectType) {
    case 1:
    case 4:
    case 11:
    case 17:
    case 18:
        DrawFillStyle(Canvas, Rect, Style);
        break;
    case 2:
        DrawLineStyle(Canvas, Rect, Style);
        break;
    case 3:
        DrawPointStyle(Canvas, Rect, Style);
        break;
    case 5:
        DrawSymbolStyle(Canvas, Rect, Style);
        break;
    case 6:
        DrawFontStyle(Canvas, Rect, Style);
        break;
    // Object types without a sample of their own get the crossed box.
    default:
        DrawNoStyle(Canvas, Rect);
        break;
    }
    Canvas.restore();
}

} // namespace MapPickStyle
