#pragma once
// Legends of thematic layers and precision-data images: the value range, the palette, class bins with their pixel
// counts and titles; conversions between values, palette indexes and colours; the legend text (the scale data of
// an image) and the drawing of a legend into a rectangle.
//
// The map manager owns every legend (TMapManager::Legends); Create makes one there. The legend text is written
// with "." and read with "." or "," whatever the locale, so a text written under one locale reads back under
// another.

#include "lib/ovmapbase/MapPalette.h"
#include "lib/ovmapbase/MapStyle.h"

#include <QRect>
#include <QString>

#include <QPointF>
#include <QSize>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class TMapImage;

// Of a fixed type, as a legend text (a stored row, a picture's .vdm) may carry any number: an unknown one is held as
// it is and refused where it is used ("Unknown legend type").
enum TMapLegendType : int { ltNone, ltMinMax, ltTitles, ltCircles, ltPostings, ltCumulative, ltInterval };
enum TMapLegendTitleMode : int { tmDefaultTitle, tmCustomTitle, tmUserTitle };
enum TMapLegendSplit { spAbove, spBelow };

// One row of a legend: for ltTitles the class text with its own style when it has one; for ltPostings a text
// posted at Angle (tenths of a degree).
struct TMapLegendTitle {
    QString Text;
    std::shared_ptr<TMapObjectStyle> Style;
    int Angle = 0;
};

struct TPaletteDeleter {
    void operator()(PLogPalette Palette) const { MapPalette::DisposePalette(Palette); }
};
using TOwnedPalette = std::unique_ptr<TLogPalette, TPaletteDeleter>;

class TMapLegend {
public:
    // A custom random palette, ltNone, "%.1f" and the manager's next legend ID; not yet in the manager's list.
    TMapLegend();
    ~TMapLegend();
    TMapLegend(const TMapLegend &) = delete;
    TMapLegend &operator=(const TMapLegend &) = delete;
    // A new legend in the manager's list (the manager owns it).
    static TMapLegend *Create();
    // Everything but the custom settings and the owner; a new LegendID.
    void Assign(const TMapLegend &Source);

    const TLogPalette *GetPalette() const { return FPalette.get(); }
    void SetPalette(const TLogPalette *Palette);
    void SetPaletteID(int PaletteID);
    QString GetPaletteAsString() const;
    void SetPaletteAsString(const QString &Text);
    void SetCustomPalette(const TLogPalette *Palette);
    void ReleaseCustomPalette();
    void ReleasePalette();
    bool HasCustomPalette() const { return FCustomPalette; }

    void SetCustomScale(double AMin, double AMax);
    void SetCustomInterval(double Value);
    double GetRealMin() const { return FCustomScale ? FSavedMin : Min; }
    double GetRealMax() const { return FCustomScale ? FSavedMax : Max; }
    double GetRealInterval() const { return FCustomInterval ? FSavedInterval : Interval; }
    void ResetCustom(bool Palette, bool Title, bool Scale);

    void SetDefaultTitle(const QString &Text);
    void SetCustomTitle(const QString &Text);
    void SetUserTitle(const QString &Text);
    void SetTitleMode(TMapLegendTitleMode Mode) { TitleMode = Mode; }
    QString GetTitle() const;
    const QString &GetDefaultTitle() const { return DefaultTitle; }
    const QString &GetCustomTitle() const { return CustomTitle; }
    const QString &GetUserTitle() const { return UserTitle; }

    bool GetHasImage() const { return Image != nullptr; }
    bool GetIsYieldImage() const;

    // -1 without a palette; the first exact entry, else the nearest.
    int ColorToPaletteIndex(TColor Color) const;
    // 0 to 255.
    int ValueToColorIndex(double Value) const;
    double ColorToValue(TColor Color) const;
    QString ColorToText(TColor Color) const;
    // Raises "Unknown split mode" for a mode outside TMapLegendSplit.
    void SplitPalette(double Value, TMapLegendSplit Mode);
    // The bins' pixel counts, data area and units (hectares) from the image's bitmap.
    void BuildBinCounts();

    QString BuildSettings() const;
    void ReadSettings(const QString &Text);
    // Only legends of images can be saved: their image stores them.
    void SaveToFile();

    // A white box, the title fitted to it and the body by type. Raises "Unknown legend type".
    void Draw(QPainter &Canvas, const QRect &Rect, int PixelsPerInch);

    int LegendID = 0;
    TMapLegendType LegendType = ltNone;
    TMapLegendTitleMode TitleMode = tmDefaultTitle;
    double Min = 0;
    double Max = 0;
    double Interval = 0;
    TMapImage *Image = nullptr;
    QString FormatString = QStringLiteral("%.1f");
    // The units the values are in, as the creator gave them.
    QString Units;
    std::vector<TMapLegendTitle> Rows;
    // Radii of the smallest and largest circle of ltCircles, in tenths of a millimetre.
    double CircleMinSize = 0;
    double CircleMaxSize = 0;
    int BinCount = 0;
    std::array<double, 256> Bins{};
    std::array<int, 256> BinCounts{};
    int MaxBinCount = 0;
    int TotalBinCounts = 0;
    float TotalDataArea = 0;
    float TotalDataUnits = 0;
    float UnitsPerCellX = 0;
    float UnitsPerCellY = 0;

private:
    TOwnedPalette FPalette;
    TOwnedPalette FSavedPalette;
    double FSavedMin = 0, FSavedMax = 0, FSavedInterval = 0;
    bool FCustomScale = false, FCustomPalette = false, FCustomInterval = false;
    QString DefaultTitle, CustomTitle, UserTitle;
};

namespace MapLegend {

// The layout arithmetic of the legend drawing, without pixels (the drawing uses it; tests check it).
struct TLegendLabel {
    int Y;
    QString Text;
};
// The labels of a colour bar from Top to Top + Height for ltMinMax and ltInterval, before skipping labels that
// come closer than the text height.
std::vector<TLegendLabel> IntervalLabels(const TMapLegend &Legend, int Top, int Height);
// The labels of ltCumulative; blanks where a label repeats the one above it.
std::vector<TLegendLabel> BinLabels(const TMapLegend &Legend, int Top, int Height);
// The title's font height after shrinking for a box of Width x Height, with Measure giving the extent of the title
// at a font height.
int FitTitleHeight(int Width, int Height, const std::function<QSize(int FontHeight)> &Measure,
                   const std::function<int(int FontHeight)> &WWWidth);
// The largest trial height from 80 down to 3 at which every posting fits the body box, with Corners giving the
// four corners of a row's turned text box at a height; 0 when none fits.
int PostingsHeight(const QRect &Body, int RowCount,
                   const std::function<std::array<QPointF, 4>(int Row, int Height)> &Corners);

} // namespace MapLegend
