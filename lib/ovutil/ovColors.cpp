/*
 * Turns stored TColor integers into Qt colours and back, and picks text colours that can be read
 * on a given background. ToQColor() resolves system colours through the application's current
 * palette, ColorToRGB() is that step followed by FromQColor(), and ReadableOn() judges its
 * candidates by ContrastRatio(). Nothing is cached, so a changed palette shows at the next call.
 */
#include "lib/ovutil/ovColors.h"

#include <QGuiApplication>
#include <QPalette>

#include <cmath>

namespace ovColors {

QColor ToQColor(TColor color)
{
    // Compared unsigned because TColor is signed. clNone has the high byte $1F, so it does not
    // enter here.
    if ((quint32(color) & 0xFF000000u) == 0xFF000000u) {
        const QPalette pal = QGuiApplication::palette();
        switch (color & 0xFF) {
        case 5:
            return pal.color(QPalette::Base);
        case 8:
            return pal.color(QPalette::Text);
        case 13:
            return pal.color(QPalette::Highlight);
        case 14:
            return pal.color(QPalette::HighlightedText);
        case 15:
            return pal.color(QPalette::Button);
        case 16:
            return pal.color(QPalette::Dark);
        case 18:
            return pal.color(QPalette::ButtonText);
        case 20:
            return pal.color(QPalette::Light);
        default:
            return pal.color(QPalette::Window);
        }
    }
    if (color == clNone)
        return QColor(Qt::transparent);
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

TColor FromQColor(const QColor &color)
{
    // Alpha is dropped: clNone, transparent on the way in, comes back from ColorToRGB() as 0,
    // which is clBlack.
    return TColor(color.red() | (color.green() << 8) | (color.blue() << 16));
}

TColor ColorToRGB(TColor color)
{
    return FromQColor(ToQColor(color));
}

namespace {
double RelativeLuminance(const QColor &c)
{
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
} // namespace

double ContrastRatio(const QColor &a, const QColor &b)
{
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    // The 0.05 keeps black from dividing by zero: white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor &background, const QList<QColor> &candidates)
{
    for (const QColor &c : candidates)
        if (c.isValid() && ContrastRatio(c, background) >= 4.5)
            return c;
    const QColor black(Qt::black), white(Qt::white);
    return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}

} // namespace ovColors
