/*
 * Holds a map legend's palette, value range, bins and titles, converts between colours, palette
 * indexes and values, and paints the result. Custom palette, title and scale settings lie over
 * base ones that are kept aside, so ResetCustom can bring those back. Colour lookups go through
 * ColorToPaletteIndex, whose -1 the value functions turn into the low end of the range.
 * BuildSettings and ReadSettings exchange the legend as key=value lines whose order matters. Draw
 * sizes the title first, derives the body rectangle and text height from it, then hands both to a
 * painter that picks its routine by LegendType; label positions and font sizes come from the
 * MapLegend layout functions.
 */
#include "lib/ovmapbase/MapLegend.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovutil/AppRequests.h"
#include "lib/ovmapbase/MapLayerUtil.h"
#include "lib/ovmapbase/MapPickStyle.h"
#include "lib/ovmapbase/MapStore.h"
#include "lib/ovmapbase/MapUtil.h"
#include "lib/ovmapbase/dbMapUtil.h"
#include "platform/rtl/SysUtils.h"

#include <QFontMetrics>
#include <QHash>
#include <QLocale>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <limits>
#include <cmath>

namespace {

constexpr TColor White = 0xFFFFFF;

// Puts red in the lowest byte, the reverse of QRgb, and drops alpha: 0xFF102030 becomes 0x302010.
// Pixels must pass through here before they are compared with White or looked up in the palette.
TColor ToColor(QRgb Rgb)
{
    return TColor(qRed(Rgb) | (qGreen(Rgb) << 8) | (qBlue(Rgb) << 16));
}

QColor EntryColour(const TPaletteEntry &E)
{
    return QColor(E.peRed, E.peGreen, E.peBlue);
}

// A null palette gives an empty owner, so callers can pass on whatever palette they have without
// testing it first.
TOwnedPalette Copy(const TLogPalette *Palette)
{
    return TOwnedPalette(Palette ? MapPalette::DuplicatePalette(Palette) : nullptr);
}

// Halves to the even neighbour.
int Round(double Value)
{
    // With the default rounding mode 2.5 gives 2 and 3.5 gives 4, where std::lround would give 3
    // and 4. The layout sizes below depend on this.
    return int(std::nearbyint(Value));
}

// Legend texts carry "." whatever the locale.
QString FloatText(double Value)
{
    return dbMapUtil::SQLFloat(Value);
}

// "." or "," as the decimal separator; 0 when not a number.
double ReadFloat(QString Text)
{
    // "1,5" reads as 1.5. A text with both separators, such as "1,234.5", turns into "1.234.5",
    // which is no number and gives 0.
    bool ok = false;
    const double value = QLocale::c().toDouble(Text.replace(QLatin1Char(','), QLatin1Char('.')).trimmed(), &ok);
    return ok ? value : 0;
}

int ReadInt(const QString &Text)
{
    // Text that is no integer gives 0, so a malformed enum line in ReadSettings selects the enum
    // value numbered 0.
    int value = 0;
    return SysUtils::TryStrToInt(Text, value) ? value : 0;
}

QString FormatValue(const QString &Format, double Value)
{
    return SysUtils::Format(Format, Value);
}

} // namespace

// ---- Life and palettes ---------------------------------------------------------------------------------------

TMapLegend::TMapLegend() : FPalette(MapPalette::FileDataGetPalette(cmCustom))
{
    LegendID = TMapManager::Instance()->NextLegendID();
}

TMapLegend::~TMapLegend() = default;

// Ownership goes to the manager's list. The returned pointer is borrowed and stays good for as
// long as the list keeps the legend; it is taken before the move because the move empties the
// unique_ptr.
TMapLegend *TMapLegend::Create()
{
    auto legend = std::make_unique<TMapLegend>();
    TMapLegend *made = legend.get();
    TMapManager::Instance()->Legends.push_back(std::move(legend));
    return made;
}

// Makes an independent copy under a fresh LegendID; the image link is not carried over. Source
// must be a different legend, because Rows is cleared before Source.Rows is read.
void TMapLegend::Assign(const TMapLegend &Source)
{
    LegendID = TMapManager::Instance()->NextLegendID();
    LegendType = Source.LegendType;
    Rows.clear();
    // Each style is cloned rather than shared, so editing a row's style in one legend leaves the
    // other unchanged.
    for (const TMapLegendTitle &row : Source.Rows)
        Rows.push_back({row.Text, row.Style ? std::make_shared<TMapObjectStyle>(*row.Style) : nullptr, row.Angle});
    Min = Source.Min;
    Max = Source.Max;
    // The title that Source currently shows becomes the default here. If Source shows its custom
    // title, the copy still shows that text after ResetCustom returns it to the default title.
    DefaultTitle = Source.GetTitle();
    CustomTitle = Source.CustomTitle;
    UserTitle = Source.UserTitle;
    TitleMode = Source.TitleMode;
    FormatString = Source.FormatString;
    CircleMinSize = Source.CircleMinSize;
    CircleMaxSize = Source.CircleMaxSize;
    BinCount = Source.BinCount;
    Bins = Source.Bins;
    BinCounts = Source.BinCounts;
    MaxBinCount = Source.MaxBinCount;
    TotalBinCounts = Source.TotalBinCounts;
    TotalDataArea = Source.TotalDataArea;
    TotalDataUnits = Source.TotalDataUnits;
    UnitsPerCellX = Source.UnitsPerCellX;
    UnitsPerCellY = Source.UnitsPerCellY;
    Interval = Source.Interval;
    ReleasePalette();
    // The palette Source has in force is copied as this legend's base palette. ReleasePalette has
    // just cleared the custom flag, so there is nothing to go back to from here.
    FPalette = Copy(Source.GetPalette());
}

// Drops the current palette and the one saved under a custom palette, and clears the flag with
// them. The setters for a base palette call it first; a flag left on would let
// ReleaseCustomPalette replace the new palette with an empty one.
void TMapLegend::ReleasePalette()
{
    FPalette.reset();
    FSavedPalette.reset();
    FCustomPalette = false;
}

// Palette must not be the one this legend holds, since that is released before the copy is made.
// SplitPalette shows the way round this: work on a separate copy.
void TMapLegend::SetPalette(const TLogPalette *Palette)
{
    ReleasePalette();
    FPalette = Copy(Palette);
}

void TMapLegend::SetPaletteID(int PaletteID)
{
    ReleasePalette();
    // Unlike SetPalette, this takes over the returned pointer itself and makes no copy.
    FPalette.reset(MapPalette::FileDataGetPaletteID(PaletteID));
}

QString TMapLegend::GetPaletteAsString() const
{
    return FPalette ? MapPalette::LogPaletteToText(FPalette.get()) : QString();
}

void TMapLegend::SetPaletteAsString(const QString &Text)
{
    ReleasePalette();
    FPalette.reset(MapPalette::TextToLogPalette(Text));
}

void TMapLegend::SetCustomPalette(const TLogPalette *Palette)
{
    // An earlier custom palette goes first, so what is saved below is the base palette. Without
    // this, a second custom palette would save the first one and the base would be lost.
    ReleaseCustomPalette();
    FSavedPalette = std::move(FPalette);
    FPalette = Copy(Palette);
    FCustomPalette = true;
}

void TMapLegend::ReleaseCustomPalette()
{
    // With no custom palette in force FSavedPalette is empty, and moving it over FPalette would
    // throw away the base palette.
    if (!FCustomPalette)
        return;
    FPalette = std::move(FSavedPalette);
    FCustomPalette = false;
    if (Image)
        Image->ReleaseCustomPalette();
}

// ---- Custom settings and titles ------------------------------------------------------------------------------

void TMapLegend::SetCustomScale(double AMin, double AMax)
{
    // The range is saved on the first call alone. Starting at 0 to 10, setting 2 to 5 and then 3
    // to 4 still saves 0 to 10, which is what ResetCustom restores.
    if (!FCustomScale) {
        FSavedMin = Min;
        FSavedMax = Max;
    }
    FCustomScale = true;
    Min = AMin;
    Max = AMax;
}

void TMapLegend::SetCustomInterval(double Value)
{
    // A second custom interval must not overwrite the saved one with the first custom value.
    if (!FCustomInterval)
        FSavedInterval = Interval;
    FCustomInterval = true;
    Interval = Value;
}

void TMapLegend::ResetCustom(bool Palette, bool Title, bool Scale)
{
    if (Palette)
        ReleaseCustomPalette();
    // Just the mode changes; the custom and user texts stay stored.
    if (Title)
        TitleMode = tmDefaultTitle;
    if (Scale && FCustomScale) {
        Min = FSavedMin;
        Max = FSavedMax;
        FCustomScale = false;
    }
}

void TMapLegend::SetDefaultTitle(const QString &Text)
{
    // Storing a title also selects it, here and in the two setters below. ReadSettings calls all
    // three, so the mode has to be set after them to stick.
    DefaultTitle = Text;
    TitleMode = tmDefaultTitle;
}

void TMapLegend::SetCustomTitle(const QString &Text)
{
    CustomTitle = Text;
    TitleMode = tmCustomTitle;
}

void TMapLegend::SetUserTitle(const QString &Text)
{
    UserTitle = Text;
    TitleMode = tmUserTitle;
}

QString TMapLegend::GetTitle() const
{
    switch (TitleMode) {
    case tmCustomTitle:
        return CustomTitle;
    case tmUserTitle:
        return UserTitle;
    // Also catches mode numbers outside the enum, which ReadSettings can store because it converts
    // the number unchecked.
    default:
        return DefaultTitle;
    }
}

bool TMapLegend::GetIsYieldImage() const
{
    // Looks at the default title and not at the one shown, so a custom or user title does not
    // change the answer.
    return GetHasImage() && DefaultTitle.contains(QStringLiteral("yield"), Qt::CaseInsensitive);
}

// ---- Values, indexes and colours -----------------------------------------------------------------------------

int TMapLegend::ColorToPaletteIndex(TColor Color) const
{
    if (!FPalette)
        return -1;
    // An exact match is preferred; the nearest entry stands in for colours the palette does not
    // hold.
    const int exact = MapPalette::GetPaletteIndex(FPalette.get(), Color);
    return exact >= 0 ? exact : MapPalette::GetNearestPaletteIndex(FPalette.get(), Color);
}

int TMapLegend::ValueToColorIndex(double Value) const
{
    // The position of the first bin above Value is stretched to 0..255. With bins 10, 20, 30, 40
    // and Value 25 that is bin 2, and 2 / 4 * 255 = 127.5 truncates to 127.
    if (LegendType == ltCumulative) {
        for (int i = 0; i < BinCount; ++i)
            if (Bins[size_t(i)] > Value)
                return int(std::trunc(double(i) / BinCount * 255));
        return 0;
    }
    // The negated comparison sends NaN to 0 along with everything at or below Min, and the second
    // test keeps the division below away from a zero range. For 0 to 10, the value 5 gives 127.
    if (!(Value > Min) || Max - Min == 0)
        return 0;
    if (Value >= Max)
        return 255;
    return int(std::trunc((Value - Min) / (Max - Min) * 255));
}

namespace {

// Turns a palette index back into a value. A negative index, meaning no palette entry was found,
// gives the low end: Min, or the first bin of a cumulative legend.
double IndexToValue(const TMapLegend &L, int Index, int Entries)
{
    if (L.LegendType == ltCumulative) {
        if (L.BinCount <= 0)
            return L.Min;
        if (Index < 0)
            return L.Bins[0];
        // Spreads the palette entries over the bins. With 256 entries and 11 bins, index 128 gives
        // 128 / 255 * 10 = 5.02, so bin 5.
        const int b = std::min(Round(double(Index) / (Entries - 1) * (L.BinCount - 1)), L.BinCount - 1);
        const double lo = std::min(L.Bins[0], L.Bins[size_t(L.BinCount - 1)]);
        const double hi = std::max(L.Bins[0], L.Bins[size_t(L.BinCount - 1)]);
        return std::clamp(L.Bins[size_t(b)], lo, hi);
    }
    if (Index < 0 || Entries < 2)
        return L.Min;
    // Entries - 1 steps cover the range, so the last entry lands on Max: for 0 to 510 with 256
    // entries, index 10 gives 20. The clamp bounds are sorted because std::clamp needs low <= high
    // and Max may be below Min.
    const double value = L.Min + Index * (L.Max - L.Min) / (Entries - 1);
    return std::clamp(value, std::min(L.Min, L.Max), std::max(L.Min, L.Max));
}

} // namespace

double TMapLegend::ColorToValue(TColor Color) const
{
    // Without a palette the index is -1 and the entry count 0, which IndexToValue answers with the
    // low end instead of dividing by Entries - 1.
    return IndexToValue(*this, ColorToPaletteIndex(Color), FPalette ? FPalette->palNumEntries : 0);
}

QString TMapLegend::ColorToText(TColor Color) const
{
    if (LegendType != ltCumulative)
        return MapUtil::AutoFormat(ColorToValue(Color), Min, Max);
    const int entries = FPalette ? FPalette->palNumEntries : 0;
    const int i = ColorToPaletteIndex(Color);
    // The last entry has no successor, so it is paired with itself and the two texts collapse into
    // one below. Without a palette i and entries - 1 are both -1, with the same outcome.
    const int next = i >= entries - 1 ? entries - 1 : i + 1;
    const QString first = MapUtil::AutoFormat(IndexToValue(*this, i, entries), Min, Max);
    const QString second = MapUtil::AutoFormat(IndexToValue(*this, next, entries), Min, Max);
    return first == second ? first : first + QStringLiteral(" to ") + second;
}

// Greys out one side of the palette at Value: spBelow keeps the colours below it, spAbove those
// above it, and the entry at Value itself turns grey either way. The loops address entries up to
// 255, so the palette needs 256 of them.
void TMapLegend::SplitPalette(double Value, TMapLegendSplit Mode)
{
    if (Mode != spAbove && Mode != spBelow)
        throw Exception(QStringLiteral("Unknown split mode"));
    if (!FPalette)
        return;
    const int i = ValueToColorIndex(Value);
    // Starts from the palette in force, so repeated splits add up, while the base palette saved by
    // SetCustomPalette stays as it was.
    TOwnedPalette split = Copy(FPalette.get());
    // The grey ramp lives in the shared spread buffer: read it before anything else asks for a palette.
    const TLogPalette *grey = MapPalette::FileDataGetPalette(cmGrey);
    if (Mode == spBelow)
        for (int j = i; j <= 255; ++j)
            split->palPalEntry[j] = grey->palPalEntry[j];
    else
        for (int j = i; j >= 0; --j)
            split->palPalEntry[j] = grey->palPalEntry[255 - (i - j)];
    SetCustomPalette(split.get());
    // This has to follow SetCustomPalette, which may first tell the image to release an earlier
    // custom palette.
    if (Image)
        Image->SetPalette(FPalette.get());
}

// Counts the image's pixels per bin and derives the data totals and MaxBinCount, by which
// DrawColourBar scales its histogram. Bins and the units per cell must be set beforehand.
void TMapLegend::BuildBinCounts()
{
    std::fill_n(BinCounts.begin(), std::clamp(BinCount, 0, 256), 0);
    if (!Image)
        return;
    TotalBinCounts = 0;
    TotalDataArea = 0;
    TotalDataUnits = 0;
    MaxBinCount = 0;
    const QImage &bitmap = Image->Bitmap;
    // Remembers the bin of each colour, so the palette search runs once per colour and not once
    // per pixel.
    QHash<TColor, int> met; // colour -> bin, -1 without one
    for (int y = bitmap.height() - 1; y >= 0; --y)
        for (int x = bitmap.width() - 1; x >= 0; --x) {
            const TColor colour = ToColor(bitmap.pixel(x, y));
            // White counts as no data: it enters neither the bins nor the total, and so not the
            // data area either.
            if (colour == White)
                continue;
            ++TotalBinCounts;
            const auto known = met.constFind(colour);
            if (known != met.constEnd()) {
                if (*known >= 0)
                    ++BinCounts[size_t(*known)];
            } else if (met.size() < 256) {
                const int index = ColorToPaletteIndex(colour);
                // A palette index past the last bin is stored as -1. Such pixels still count in
                // TotalBinCounts, so the bins can add up to less than the total.
                const int bin = index >= 0 && index < BinCount ? index : -1;
                met.insert(colour, bin);
                if (bin >= 0)
                    BinCounts[size_t(bin)] = 1;
            }
        }
    const float cell = UnitsPerCellX * UnitsPerCellY;
    for (int i = 0; i + 1 < BinCount; ++i) {
        // Each bin adds the mean of its own and the next limit, times its count and the cell area.
        // Limits 10 and 20 with 50 pixels and a cell of 4 add 15 * 50 * 4 = 3000, which the
        // division below turns into 0.3.
        TotalDataUnits += float((Bins[size_t(i)] + Bins[size_t(i + 1)]) / 2 * BinCounts[size_t(i)] * cell);
        MaxBinCount = std::max(MaxBinCount, BinCounts[size_t(i)]);
    }
    // The last bin has no upper limit to average with, so the loop stops before it; its count
    // still matters for the maximum.
    if (BinCount > 0)
        MaxBinCount = std::max(MaxBinCount, BinCounts[size_t(BinCount - 1)]);
    TotalDataUnits /= 10000;
    TotalDataArea = float(TotalBinCounts) * cell;
}

// ---- The legend text -----------------------------------------------------------------------------------------

QString TMapLegend::BuildSettings() const
{
    // ReadSettings skips the first line without checking it, so this header must stay there or the
    // first setting would be lost.
    QStringList lines{QStringLiteral("$VerdoskLegend")};
    auto add = [&lines](const char *Key, const QString &Value) {
        lines << QLatin1String(Key) + QLatin1Char('=') + Value;
    };
    add("legend_type", QString::number(int(LegendType)));
    add("min", FloatText(Min));
    add("max", FloatText(Max));
    add("interval", FloatText(Interval));
    add("format_string", FormatString);
    add("total_data_area", FloatText(double(TotalDataArea)));
    add("total_data_units", FloatText(double(TotalDataUnits)));
    add("total_bin_counts", QString::number(TotalBinCounts));
    add("max_bin_count", QString::number(MaxBinCount));
    add("units_per_cell_x", FloatText(double(UnitsPerCellX)));
    add("units_per_cell_y", FloatText(double(UnitsPerCellY)));
    // Titles are encoded, while row texts and the format string go out as they are; a line break
    // in one of those would cut it short on reading.
    add("title", MapUtil::EncodeString(DefaultTitle));
    add("custom_title", MapUtil::EncodeString(CustomTitle));
    add("user_title", MapUtil::EncodeString(UserTitle));
    // Has to come after the three titles: reading a title selects its mode, so an earlier
    // title_mode would be overridden and the user title would win.
    add("title_mode", QString::number(int(TitleMode)));
    for (const TMapLegendTitle &row : Rows)
        add("row_title", row.Text);
    const int bins = std::clamp(BinCount, 0, 256);
    // All limits are written before any count, since ReadSettings accepts a count only for a bin
    // it has already read.
    for (int i = 0; i < bins; ++i)
        add("bin", FloatText(Bins[size_t(i)]));
    for (int i = 0; i < bins; ++i)
        add("bin_count", QString::number(BinCounts[size_t(i)]));
    return lines.join(QStringLiteral("\r\n"));
}

void TMapLegend::ReadSettings(const QString &Text)
{
    // The bin lines rebuild BinCount from zero, and it doubles as the write position for Bins.
    BinCount = 0;
    int countAt = 0;
    // Reading a text again replaces its rows rather than adding them twice.
    Rows.clear();
    const QStringList lines = QString(Text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    for (qsizetype n = 1; n < lines.size(); ++n) {
        const QString &line = lines[n];
        // The first "=" separates key and value, so a value may contain more of them. Lines
        // without one are skipped, and unknown keys are ignored.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = line.left(eq).toLower();
        const QString value = line.mid(eq + 1, 999);
        if (key == QLatin1String("format_string"))
            FormatString = value;
        else if (key == QLatin1String("legend_type"))
            LegendType = TMapLegendType(ReadInt(value));
        else if (key == QLatin1String("title_mode"))
            TitleMode = TMapLegendTitleMode(ReadInt(value));
        else if (key == QLatin1String("total_bin_counts"))
            TotalBinCounts = ReadInt(value);
        else if (key == QLatin1String("max_bin_count"))
            MaxBinCount = ReadInt(value);
        else if (key == QLatin1String("bin_count")) {
            // Counts fill the bins in order of appearance; those beyond the number of limits read
            // so far are dropped.
            if (countAt < BinCount)
                BinCounts[size_t(countAt++)] = ReadInt(value);
        } else if (key == QLatin1String("min"))
            Min = ReadFloat(value);
        else if (key == QLatin1String("max"))
            Max = ReadFloat(value);
        else if (key == QLatin1String("interval"))
            Interval = ReadFloat(value);
        else if (key == QLatin1String("total_data_area"))
            TotalDataArea = float(ReadFloat(value));
        else if (key == QLatin1String("total_data_units"))
            TotalDataUnits = float(ReadFloat(value));
        else if (key == QLatin1String("units_per_cell_x"))
            UnitsPerCellX = float(ReadFloat(value));
        else if (key == QLatin1String("units_per_cell_y"))
            UnitsPerCellY = float(ReadFloat(value));
        else if (key == QLatin1String("title"))
            SetDefaultTitle(MapUtil::DecodeString(value));
        else if (key == QLatin1String("custom_title"))
            SetCustomTitle(MapUtil::DecodeString(value));
        else if (key == QLatin1String("user_title"))
            SetUserTitle(MapUtil::DecodeString(value));
        else if (key == QLatin1String("row_title"))
            Rows.push_back({value, nullptr, 0});
        else if (key == QLatin1String("bin")) {
            // Limits past the 256th are ignored, which keeps the index inside the array.
            if (BinCount < 256)
                Bins[size_t(BinCount++)] = ReadFloat(value);
        }
    }
    // A total of zero is rebuilt from the bins, and the maximum with it: counts 3, 0 and 7 give a
    // total of 10 and a maximum of 7, whatever max_bin_count said.
    if (TotalBinCounts == 0) {
        // Counts a file gives may add up past an int: the total stops at the largest one.
        MaxBinCount = 0;
        qint64 total = 0;
        for (int i = 0; i < BinCount; ++i) {
            total += BinCounts[size_t(i)];
            MaxBinCount = std::max(MaxBinCount, BinCounts[size_t(i)]);
        }
        TotalBinCounts = int(std::clamp<qint64>(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
}

void TMapLegend::SaveToFile()
{
    if (!Image) {
        AppHooks::ShowMessage(QStringLiteral("Legends settings can only be saved for images."));
        return;
    }
    Image->SaveLegendInfo(this, false);
}

// ---- The legend list -----------------------------------------------------------------------------------------

// ---- Layout arithmetic ---------------------------------------------------------------------------------------

std::vector<MapLegend::TLegendLabel> MapLegend::IntervalLabels(const TMapLegend &L, int Top, int Height)
{
    std::vector<TLegendLabel> labels;
    // A range this flat gets one label halfway down instead of several equal ones.
    if (std::fabs(L.Max - L.Min) < 0.000001) {
        labels.push_back({Top + Height / 2, FormatValue(L.FormatString, L.Min)});
        return labels;
    }
    // Without an interval, eight labels split the range into seven steps: 0 to 70 gives a step of
    // 10.
    int count = 8;
    double step = (L.Max - L.Min) / 7;
    if (L.Interval > 0) {
        // More labels than pixels could never show: the count is bounded so that a tiny interval cannot hang.
        // Counted in a double: a range of 1e28 intervals (either way) is past what an int holds.
        count = int(std::max(0.0, std::min(double(std::max(Height, 1) + 1),
                                           std::nearbyint((L.Max - L.Min) / L.Interval) + 1)));
        step = L.Interval;
    }
    // For a range of 100 and an interval of 300 the count is 0 + 1 = 1. Leaving here also keeps
    // the loop below from dividing by count - 1 = 0.
    if (count < 2) { // an interval past the range: only the top label
        labels.push_back({Top, FormatValue(L.FormatString, L.Max)});
        return labels;
    }
    // Runs from Max at the top downwards. A range of 0 to 100, interval 20 and Height 200 give six
    // labels 40 pixels apart, from 100 to 0.
    for (int k = 0; k < count; ++k)
        labels.push_back(
            {Top + int(std::trunc(double(Height) / (count - 1) * k)), FormatValue(L.FormatString, L.Max - k * step)});
    return labels;
}

std::vector<MapLegend::TLegendLabel> MapLegend::BinLabels(const TMapLegend &L, int Top, int Height)
{
    std::vector<TLegendLabel> labels;
    if (std::fabs(L.Max - L.Min) < 0.01) {
        labels.push_back({Top + Height / 2, MapUtil::AutoFormat(L.Min, L.Min, L.Max)});
        return labels;
    }
    if (L.BinCount <= 0)
        return labels;
    // Index of the last bin. The eight labels step from it down to bin 0 in whole numbers: with e
    // = 255, k = 1 picks 255 - 36 = 219 and k = 7 picks 0.
    const int e = std::min(L.BinCount, 256) - 1;
    for (int k = 0; k < 8; ++k)
        labels.push_back({Top + int(std::trunc(double(Height) / 7 * k)),
                          MapUtil::AutoFormat(L.Bins[size_t(e - e * k / 7)], L.Min, L.Max)});
    // Blanks repeats so that the topmost of a run keeps its text. Working upwards matters:
    // downwards, the third of three equal labels would be compared with an already emptied one and
    // survive. A blanked label still gets its tick in DrawLabels.
    for (int k = 7; k >= 1; --k)
        if (labels[size_t(k)].Text == labels[size_t(k - 1)].Text)
            labels[size_t(k)].Text.clear();
    return labels;
}

int MapLegend::FitTitleHeight(int Width, int Height, const std::function<QSize(int)> &Measure,
                              const std::function<int(int)> &WWWidth)
{
    // The loop lowers h before measuring, so the first height tried is one below this: for Height
    // 600 that is 53, and the text must then stay under 198 pixels high. At 8 or less the height
    // is accepted whether the title fits or not.
    int h = std::min(100, Round(0.09 * Height));
    for (;;) {
        --h;
        const QSize extent = Measure(h);
        if (h <= 8 || WWWidth(h) >= Width || (extent.width() < Width && extent.height() < Round(0.33 * Height)))
            return h;
    }
}

// Finds the largest font height from 80 down to 3 at which each corner of each turned text lies in
// Body. The result is 0 when none fits, which DrawPostings takes as "draw no texts", and 80 when
// there are no rows.
int MapLegend::PostingsHeight(const QRect &Body, int RowCount,
                              const std::function<std::array<QPointF, 4>(int, int)> &Corners)
{
    const QRectF box(Body);
    for (int h = 80; h >= 3; --h) {
        bool fits = true;
        for (int row = 0; row < RowCount && fits; ++row)
            for (const QPointF &corner : Corners(row, h))
                if (!box.contains(corner)) {
                    fits = false;
                    break;
                }
        if (fits)
            return h;
    }
    return 0;
}

// ---- Drawing -------------------------------------------------------------------------------------------------

namespace {

QFont ArialAt(int Height)
{
    QFont font(QStringLiteral("Arial"));
    // Qt requires a pixel size above zero, and heights computed for a tiny rectangle can round to
    // 0.
    font.setPixelSize(std::max(1, Height));
    return font;
}

// Working state for a single Draw call. It borrows the legend and the canvas, and Body, TextHeight
// and ValueFont must be set before a drawing method runs.
struct TLegendPainter {
    const TMapLegend &L;
    QPainter &C;
    QRect Body;
    int TextHeight = 0;
    int ValueFont = 0;

    // Right-aligned labels ending two dots' widths left of BarLeft, each with a tick to the bar; a label closer
    // than the text height to the last one drawn is skipped.
    void DrawLabels(const std::vector<MapLegend::TLegendLabel> &Labels, int BarLeft)
    {
        C.setFont(ArialAt(ValueFont));
        const QFontMetrics fm(C.font());
        const int right = BarLeft - 2 * fm.horizontalAdvance(QLatin1Char('.'));
        int last = 0;
        // The flag is needed because last starts at 0: without it, a first label close to the
        // canvas top would be taken for a crowded one and skipped.
        bool first = true;
        for (const auto &label : Labels) {
            if (!first && std::abs(label.Y - last) < TextHeight)
                continue;
            first = false;
            last = label.Y;
            const QRect box(Body.left(), label.Y - fm.height() / 2, std::max(0, right - Body.left()), fm.height());
            C.drawText(box, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, label.Text);
            C.drawLine(right, label.Y, BarLeft, label.Y);
        }
    }

    void DrawColourBar()
    {
        const TLogPalette *palette = L.GetPalette();
        const int count = palette ? palette->palNumEntries : 0;
        // The strip height is divided by count - 1, so at least two entries are needed.
        if (count < 2 || count > 256)
            throw EAssertionFailed(QStringLiteral("Invalid Palette for legend"));
        // Without counts there is no histogram, and the bar moves right and widens, leaving more
        // room for the labels.
        const bool histogram = L.BinCount > 0 && L.MaxBinCount > 0;
        const int top = Body.top() + TextHeight / 2;
        const int bottom = Body.bottom() - TextHeight / 2;
        const double bw = Body.width();
        const int barLeft = Body.left() + int(bw * (histogram ? 0.4 : 0.7));
        const int barRight = Body.left() + int(bw * (histogram ? 0.47 : 0.9));
        const int histLeft = Body.left() + int(bw * 0.49);
        const double stripHeight = double(bottom - top) / (count - 1);
        // Holds the last count above zero. Empty bins repeat it, so the histogram does not break
        // up where the palette has unused entries.
        int shown = L.BinCounts[0];
        C.setPen(Qt::NoPen);
        for (int u = 0; u <= count - 2; ++u) {
            // Both edges are computed from the bottom rather than by adding up heights, so each
            // strip starts where the last one ended and rounding errors do not accumulate.
            const int y1 = bottom - int(std::lround(stripHeight * (u + 1)));
            const int y0 = bottom - int(std::lround(stripHeight * u));
            const QColor colour = EntryColour(palette->palPalEntry[u]);
            // QRect includes its bottom-right corner, hence y0 - 1. The max keeps a strip at least
            // one row high when both edges round to the same pixel.
            C.fillRect(QRect(QPoint(barLeft, y1), QPoint(barRight, std::max(y1, y0 - 1))), colour);
            if (!histogram)
                continue;
            // Maps a palette entry to a bin when their numbers differ: with 256 entries and 100
            // bins, u = 128 gives 50.
            const int bin = std::min(255, int(std::trunc(double(u) / (count - 1) * L.BinCount)));
            if (L.BinCounts[size_t(bin)] > 0)
                shown = L.BinCounts[size_t(bin)];
            // The length is measured from the left of the colour bar, so the fullest bin ends at
            // about 0.92 of the body width; parts left of histLeft are not painted.
            const int end = barLeft + int(double(shown) / L.MaxBinCount * 0.52 * bw);
            if (end > histLeft)
                C.fillRect(QRect(QPoint(histLeft, y1), QPoint(end, std::max(y1, y0 - 1))), colour);
        }
        if (histogram) {
            C.setPen(QColor(0xC0, 0xC0, 0xC0));
            C.drawLine(histLeft, top, histLeft, bottom);
        }
        C.setPen(Qt::black);
        try {
            if (L.LegendType == ltCumulative)
                DrawLabels(MapLegend::BinLabels(L, top, bottom - top), barLeft);
            else if (L.Min < 1.7e308 && L.Max > -1.7e308)
                DrawLabels(MapLegend::IntervalLabels(L, top, bottom - top), barLeft);
        } catch (...) {
            // the bar stands without its labels
        }
    }

    void DrawRows(int RowFont)
    {
        if (L.Rows.empty() || RowFont <= 0)
            return;
        const int swatchRight = Body.left() + Round(0.3 * Body.width()) - 2;
        // At 4 pixels or less the font already set on the canvas stays in use.
        if (RowFont > 4)
            C.setFont(ArialAt(RowFont));
        for (size_t k = 0; k < L.Rows.size(); ++k) {
            // Rows advance by the font height, while swatch and text box are TextHeight high, a
            // size measured from the title font.
            const int top = Body.top() + RowFont * int(k);
            const QRect swatch(QPoint(Body.left(), top), QPoint(swatchRight, top + TextHeight - 1));
            if (L.Rows[k].Style)
                MapPickStyle::DrawStyle(C, swatch, *L.Rows[k].Style, 11);
            // Pen and brush are set again for each row, so the frame is a plain black outline
            // whatever DrawStyle leaves in the painter. A row without a style shows the empty
            // frame.
            C.setPen(Qt::black);
            C.setBrush(Qt::NoBrush);
            C.drawRect(swatch);
            const QRect text(QPoint(swatchRight + 2, top), QPoint(Body.right(), top + TextHeight - 1));
            C.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, L.Rows[k].Text);
        }
    }

    void DrawCircles(int PixelsPerInch)
    {
        // A caller that passes no resolution gets that of the canvas device.
        if (PixelsPerInch <= 0)
            PixelsPerInch = C.device() ? C.device()->logicalDpiX() : 96;
        const int top = Body.top() + TextHeight / 2;
        const int height = Body.bottom() - TextHeight / 2 - top;
        C.setBrush(Qt::NoBrush);
        C.setPen(Qt::black);
        const int cx = Body.right() - Body.width() / 4;
        const int middle = Body.left() + Body.width() / 2;
        C.setFont(ArialAt(ValueFont));
        const QFontMetrics fm(C.font());
        const bool single = std::fabs(L.Max - L.Min) < 0.01;
        // Eight circles run from CircleMaxSize at the top to CircleMinSize at the bottom, with the
        // values from Max to Min beside them.
        for (int i = 0; i <= 7; ++i) {
            const int cy = top + int(std::trunc(double(height) / 7 * i));
            // Multiplies before the integer division: a size of 127 at 96 pixels per inch gives a
            // radius of 12192 / 254 = 48.
            const int r = int(std::trunc(L.CircleMinSize + (L.CircleMaxSize - L.CircleMinSize) / 7 * (7 - i))) *
                          PixelsPerInch / 254;
            C.drawEllipse(QRect(cx - r, cy - r, 2 * r, 2 * r));
            // With a flat range the circles are all drawn, but one label, halfway down, serves
            // them all.
            if (single && i != 0)
                continue;
            const int y = single ? top + height / 2 : cy;
            const double value = single ? L.Min : L.Min + (L.Max - L.Min) / 7 * (7 - i);
            C.drawText(QRect(Body.left(), y - fm.height() / 2, middle - Body.left(), fm.height()),
                       Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, FormatValue(L.FormatString, value));
        }
    }

    // The start of a posting and the four corners of its turned box at a font height.
    struct TPosting {
        QPointF Start;
        std::array<QPointF, 4> Corners;
    };
    // Places a text right of the body's centre and turns its box about that centre. PostingsHeight
    // uses the corners to test a height and DrawPostings uses Start to draw, so both work from the
    // same geometry.
    TPosting Posting(const TMapLegendTitle &Row, int Height) const
    {
        const QFontMetrics fm(ArialAt(Height));
        const QPointF centre = QRectF(Body).center();
        const double w = fm.horizontalAdvance(Row.Text), h = fm.height();
        QPointF start = centre + QPointF(fm.horizontalAdvance(QStringLiteral("Ow")), -h / 2);
        // Angle is in tenths of a degree, counter-clockwise. As y grows downwards, 450 becomes a
        // turn of 315 degrees here, which matches the rotate(-45) in DrawPostings.
        const double a = (360 - Row.Angle / 10.0) * M_PI / 180;
        auto turn = [&](QPointF P) {
            const double dx = P.x() - centre.x(), dy = P.y() - centre.y();
            return QPointF(centre.x() + dx * std::cos(a) - dy * std::sin(a),
                           centre.y() + dx * std::sin(a) + dy * std::cos(a));
        };
        if (std::abs(Row.Angle) > 900)
            start.rx() += w;
        const QPointF corners[4] = {start, start + QPointF(w, 0), start + QPointF(w, h), start + QPointF(0, h)};
        TPosting p;
        p.Start = Row.Angle ? turn(start) : start;
        for (int i = 0; i < 4; ++i)
            p.Corners[size_t(i)] = Row.Angle ? turn(corners[i]) : corners[i];
        return p;
    }

    void DrawPostings()
    {
        const QPointF centre = QRectF(Body).center();
        // Measured in the font Draw left on the canvas, so it must come before the posting font is
        // set.
        const double dot = QFontMetrics(C.font()).horizontalAdvance(QLatin1Char('O')) / 2.0;
        C.setPen(Qt::black);
        C.setBrush(Qt::black);
        C.drawEllipse(centre, dot, dot);
        const int height = MapLegend::PostingsHeight(
            Body, int(L.Rows.size()), [this](int Row, int H) { return Posting(L.Rows[size_t(Row)], H).Corners; });
        if (height == 0)
            return;
        C.setFont(ArialAt(height));
        const QFontMetrics fm(C.font());
        for (const TMapLegendTitle &row : L.Rows) {
            const TPosting p = Posting(row, height);
            // Translation and rotation add up on the painter, so each row needs its own save and
            // restore.
            C.save();
            C.translate(p.Start);
            C.rotate(-row.Angle / 10.0);
            // drawText at a point takes the baseline. Moving down by the ascent puts the top of
            // the text at Start, as the corner boxes assume.
            C.drawText(QPointF(0, fm.ascent()), row.Text);
            C.restore();
        }
    }
};

} // namespace

void TMapLegend::Draw(QPainter &Canvas, const QRect &Rect, int PixelsPerInch)
{
    const int H = std::abs(Rect.height()), W = std::abs(Rect.width());
    const double vm = 0.03 * H, hm = 0.03 * W;
    Canvas.save();
    Canvas.fillRect(Rect, Qt::white);
    Canvas.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    Canvas.setBrush(Qt::SolidPattern);
    Canvas.setBackgroundMode(Qt::TransparentMode);
    const QString title = GetTitle();
    int titleFont = std::min(100, Round(0.09 * H));
    int titleHeight = 0;
    const QRect titleBox(QPoint(Rect.left() + int(hm), Rect.top() + 1),
                         QPoint(Rect.left() + int(W - hm - 2), Rect.top() + 1 + H));
    const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    if (!title.isEmpty()) {
        // Replaces the first guess with a height at which the wrapped title fits. The body's top,
        // the text height and the row font all follow from it.
        titleFont = MapLegend::FitTitleHeight(
            W, H, [&](int Height) { return QFontMetrics(ArialAt(Height)).boundingRect(titleBox, flags, title).size(); },
            [](int Height) { return QFontMetrics(ArialAt(Height)).horizontalAdvance(QStringLiteral("WW")); });
        Canvas.setFont(ArialAt(titleFont));
        const QRect measured = QFontMetrics(Canvas.font()).boundingRect(titleBox, flags, title);
        titleHeight = measured.height();
        Canvas.setPen(Qt::black);
        Canvas.drawText(titleBox, flags, title);
    } else
        Canvas.setFont(ArialAt(titleFont));
    TLegendPainter p{*this, Canvas, QRect(), 0, Round(0.07 * H)};
    // Margins are 3 percent. At height 400 the margin is 12, so a title 30 pixels high puts the
    // body's top at 54 and its bottom at 388, relative to the rectangle's top.
    p.Body =
        QRect(QPoint(Rect.left() + Round(hm), Rect.top() + (title.isEmpty() ? Round(vm) : Round(2 * vm + titleHeight))),
              QPoint(Rect.left() + Round(W - hm), Rect.top() + Round(H - vm)));
    // Uses the title font, so the canvas font must be set by now. The value labels are drawn in
    // ValueFont instead, and this height serves as their smallest distance.
    p.TextHeight = QFontMetrics(Canvas.font()).boundingRect(QStringLiteral("0.00")).height();
    const int rowFont = Round(0.85 * titleFont);
    Canvas.setPen(Qt::black);
    try {
        switch (LegendType) {
        case ltNone:
            break;
        case ltMinMax:
        case ltInterval:
        case ltCumulative:
            p.DrawColourBar();
            break;
        case ltTitles:
            p.DrawRows(rowFont);
            break;
        case ltCircles:
            p.DrawCircles(PixelsPerInch);
            break;
        case ltPostings:
            p.DrawPostings();
            break;
        // Reached for a number outside the enum, which ReadSettings can store from a legend_type
        // line.
        default:
            throw Exception(QStringLiteral("Unknown legend type"));
        }
    } catch (...) {
        // Keeps the caller's painter balanced: without this restore, an exception such as the one
        // for an invalid palette would leave the save above open.
        Canvas.restore();
        throw;
    }
    Canvas.restore();
}
