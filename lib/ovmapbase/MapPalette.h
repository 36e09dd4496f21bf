#pragma once
// 256-colour palettes of thematic layers, precision-data images and legends: the built-in ramps, the palettes of
// the images' colour modes, palettes stored in MapPalettes, linear spreads, the palette text, look-ups and the
// colour bar.
//
// A palette is one block (version, count, 256 entries) made here and freed with DisposePalette. The palettes of
// the colour modes cmAuto to cmBlueGreenRed are shared and live for the whole run: cmGrey to cmGreen rewrite one
// buffer at each call, so a caller that keeps such a palette copies it with DuplicatePalette.

#include "lib/ovutil/ovColors.h"

#include <QRect>
#include <QString>

class QPainter;

struct TPaletteEntry {
    quint8 peRed;
    quint8 peGreen;
    quint8 peBlue;
    quint8 peFlags;
};

struct TLogPalette {
    quint16 palVersion;
    quint16 palNumEntries;
    TPaletteEntry palPalEntry[256];
};
static_assert(sizeof(TLogPalette) == 4 + 256 * 4);

using PLogPalette = TLogPalette *;

enum TPaletteType { ptBlueGreenYellowRed, ptRedYellowGreenBlue, ptGreyLightToDark, ptGreyDarkToLight, btPurpleThruRed };

enum TColorMode {
    cmAuto,
    cmHighMedLow,
    cmGrey,
    cmGrey2,
    cmRed,
    cmBlue,
    cmGreen,
    cmRedGreenBlue,
    cmBlueGreenRed,
    cmCustom,
    cmMulticolor
};

enum TPaletteRenderDirection { ptPaletteRenderLeftToRight, ptPaletteRenderBottomToTop };

namespace MapPalette {

// The built-in palettes offered in palette lists, by their negative IDs, in list order.
struct TBuiltInPalette {
    int ID;
    TPaletteType Type;
    const char *Name;
};
inline constexpr TBuiltInPalette BuiltInPalettes[] = {{-5, btPurpleThruRed, "Black-Purple-Blue-Green-Yellow-Red"},
                                                      {-6, ptRedYellowGreenBlue, "Red-Yellow-Green-Blue"},
                                                      {-2, ptBlueGreenYellowRed, "Blue-Green-Yellow-Red"},
                                                      {-3, ptGreyLightToDark, "White to Black"},
                                                      {-4, ptGreyDarkToLight, "Black to White"}};

// A new block of 256 black entries.
PLogPalette NewPalette();
// Frees a palette the caller owns; a shared block (see FileDataGetPalette) is left as it is.
void DisposePalette(PLogPalette &Palette);
// Raises "Unknown palette" for a value outside TPaletteType.
void FetchPalette(PLogPalette Palette, TPaletteType PaletteType);
// cmAuto to cmBlueGreenRed: shared (disposing one leaves it); cmCustom and cmMulticolor: a new block, the caller's.
// Raises "Unknown ColorMode" for a value outside TColorMode.
PLogPalette FileDataGetPalette(TColorMode ColorMode);
// A new palette: a built-in for -2 to -6, else the MapPalettes row, or red-yellow-green-blue without a row.
PLogPalette FileDataGetPaletteID(int PaletteID);

// The entry for Value in [Min, Min + Range]; values outside give the end entries; the middle one for Range 0.
TColor FileDataGetColor(double Value, double Min, double Range, const TLogPalette *Palette);
TColor FileDataGetColour(double Value, double Min, double Range, const TLogPalette *Palette);
// Indexes past either end give the end entries.
TColor GetPaletteColorByIndex(const TLogPalette *Palette, int Index);
// The first entry with exactly that colour, or -1 (also for nil).
int GetPaletteIndex(const TLogPalette *Palette, TColor Color);
// The entry nearest in the sum of squared channel differences, the first on ties; -1 for nil.
int GetNearestPaletteIndex(const TLogPalette *Palette, TColor Color);
PLogPalette DuplicatePalette(const TLogPalette *Palette);

// Raises "PaletteSpread: Size of Palette exceeded" for an index outside the palette.
void PaletteSpread(int FromIndex, int ToIndex, PLogPalette Palette, int R1, int G1, int B1, int R2, int G2, int B2);
void PaletteRGBSpread(int FromIndex, int ToIndex, PLogPalette Palette, TColor Color1, TColor Color2);
// Nothing when ToIndex is below FromIndex; raises "PaletteSpread: Size of Palette exceeded" for an index
// outside the palette.
void PaletteRGBFill(int FromIndex, int ToIndex, PLogPalette Palette, TColor Color);

QString LogPaletteToText(const TLogPalette *Palette);
// Never raises: bad lines are skipped, entries not named keep the blue-green-yellow-red ramp.
PLogPalette TextToLogPalette(const QString &Text);

// The colour bar: entries 0 to count - 3 as strips left to right over the window background.
void RenderPalette(QPainter &Canvas, const QRect &Rect, TPaletteRenderDirection Direction, const TLogPalette *Palette);

} // namespace MapPalette
