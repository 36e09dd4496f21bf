#pragma once
// Colours as the stored schemes hold them: TColor integers, $00BBGGRR, or a system colour (high byte $FF,
// the low byte naming the colour) that follows the desktop's palette.

#include <QColor>
#include <QList>

using TColor = qint32;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clWindow = TColor(0xFF000005);
inline constexpr TColor clWindowText = TColor(0xFF000008);
inline constexpr TColor clHighlight = TColor(0xFF00000D);
inline constexpr TColor clHighlightText = TColor(0xFF00000E);
inline constexpr TColor clBtnFace = TColor(0xFF00000F);
inline constexpr TColor clBtnShadow = TColor(0xFF000010);
inline constexpr TColor clBtnText = TColor(0xFF000012);
inline constexpr TColor clBtnHighlight = TColor(0xFF000014);

namespace ovColors {

// The colour to paint with; system colours come from the application's palette.
QColor ToQColor(TColor color);
TColor FromQColor(const QColor &color);
// The colour as a plain $00BBGGRR value (system colours resolved).
TColor ColorToRGB(TColor color);
// How far apart two colours are to the eye: the ratio of their relative luminances (1 to 21); text needs
// 4.5 or more on its background to stay readable.
double ContrastRatio(const QColor &a, const QColor &b);
// The first candidate readable on the background; when none is, black or white, whichever is more so.
QColor ReadableOn(const QColor &background, const QList<QColor> &candidates);

} // namespace ovColors
