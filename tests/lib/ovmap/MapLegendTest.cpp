// Legends: values, palette indexes and colours for every legend type, the custom settings, splitting the palette,
// bin counts from an image, the legend text both ways (also under a comma locale), saving through the image's
// row of a map database made from the schema, the legend list, and the drawing as pixels of small grabs.

#include "lib/ovmap/MapLegend.h"
#include "lib/ovmap/MapView.h"
#include "tests/lib/ovmap/MapModelFixture.h"

#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QSpinBox>

using namespace MapModelFixture;

namespace {

// Packs red into the lowest byte and blue into the third, the reverse of Qt's QRgb. Rgb(101, 1,
// 153) is 101 + 256 + 10027008 = 10027365. Colours read from a QImage must be repacked before they
// are compared with a TColor.
constexpr TColor Rgb(int R, int G, int B)
{
    return TColor(R | (G << 8) | (B << 16));
}

// A palette whose entry i is (i, 0, 255 - i): every entry distinct, so colours name their index.
TOwnedPalette Ramp()
{
    TOwnedPalette p(MapPalette::NewPalette());
    MapPalette::PaletteSpread(0, 255, p.get(), 0, 0, 255, 255, 0, 0);
    return p;
}

// Reads the legend's palette as it is now, so the result for one index changes after a split or a
// custom palette. Take the colour beforehand if it is to be compared later.
TColor Entry(const TMapLegend &L, int Index)
{
    return MapPalette::GetPaletteColorByIndex(L.GetPalette(), Index);
}

class MapLegendTest : public MapModel {
protected:
    // The local keeps ownership of the ramp and frees it on return, so every later Entry call
    // relies on the legend holding a palette of its own. The tests never delete the returned
    // legend.
    TMapLegend *Legend(TMapLegendType Type, double Min = 0, double Max = 0)
    {
        TMapLegend *l = TMapLegend::Create();
        l->LegendType = Type;
        l->Min = Min;
        l->Max = Max;
        const TOwnedPalette ramp = Ramp();
        l->SetPalette(ramp.get());
        return l;
    }
    // Only Bins and BinCount are written. BinCounts and any older bins past the new count stay as
    // they were, so a test that depends on the counts sets them itself.
    static void SetBins(TMapLegend &L, std::initializer_list<double> Bins)
    {
        L.BinCount = 0;
        for (double b : Bins)
            L.Bins[size_t(L.BinCount++)] = b;
    }
};

TEST_F(MapLegendTest, ValuesToColourIndexesAndBackForEveryType)
{
    // On 10 to 20 the index is (value - 10) / 10 x 255 with the fraction cut off and the ends
    // clamped: 15 gives 127.5 and so 127, 19.99 gives 254.7 and so 254. For cumulative, 1.5 lies
    // below bin 1 of three, and 1 / 3 x 255 = 85.
    const struct {
        TMapLegendType Type;
        double Value;
        int Index;
    } toIndex[] = {
        {ltMinMax, 5, 0},
        {ltMinMax, 10, 0},
        {ltMinMax, 15, 127},
        {ltMinMax, 20, 255},
        {ltMinMax, 25, 255},
        {ltInterval, 12.5, 63},
        {ltNone, 19.99, 254},
        {ltTitles, 10.01, 0},
        {ltCircles, 17.5, 191},
        {ltPostings, 11, 25},
        // cumulative: the first bin above the value; at or above every bin gives 0, not 255
        {ltCumulative, 0.5, 0},
        {ltCumulative, 1.5, 85},
        {ltCumulative, 2.5, 170},
        {ltCumulative, 3, 0},
    };
    for (const auto &c : toIndex) {
        TMapLegend *l = Legend(c.Type, 10, 20);
        // Every type gets the bins, so the rows on the 10 to 20 scale also show that bins do not
        // disturb the other types.
        SetBins(*l, {1, 2, 3});
        EXPECT_EQ(l->ValueToColorIndex(c.Value), c.Index) << "type " << c.Type << " value " << c.Value;
    }
    // Min equal to Max would make the divisor zero, so this case has to be answered before the
    // division.
    TMapLegend *flat = Legend(ltMinMax, 10, 10);
    EXPECT_EQ(flat->ValueToColorIndex(11), 0) << "no range";

    // The way back is Min + i / 255 x (Max - Min): entry 51 gives 10 + 0.2 x 10 = 12. For
    // cumulative, entry 63 rounds 0.494 to bin 0 and entry 64 rounds 0.502 to bin 1, hence "1.0 to
    // 2.0"; entries 127 and 128 both land on bin 1, so only one value is written.
    const struct {
        TMapLegendType Type;
        int Index;
        double Value;
        const char *Text;
    } back[] = {
        {ltMinMax, 0, 10, "10.0"},
        {ltMinMax, 255, 20, "20.0"},
        {ltMinMax, 51, 12, "12.0"},
        {ltInterval, 102, 14, "14.0"},
        {ltNone, 153, 16, "16.0"},
        {ltCircles, 204, 18, "18.0"},
        {ltTitles, 255, 20, "20.0"},
        {ltPostings, 0, 10, "10.0"},
        // cumulative: entry i names bin Round(i / 255 x (BinCount - 1)); the text runs to the next entry's bin
        {ltCumulative, 0, 1, "1.0"},
        {ltCumulative, 127, 2, "2.0"},
        {ltCumulative, 255, 3, "3.0"},
        {ltCumulative, 63, 1, "1.0 to 2.0"},
    };
    for (const auto &c : back) {
        TMapLegend *l = Legend(c.Type, 10, 20);
        SetBins(*l, {1, 2, 3});
        if (c.Type == ltCumulative) {
            // The range is matched to the first and last bin, 1 and 3.
            l->Min = 1;
            l->Max = 3;
        }
        // Checked first because the value and the text both start from this lookup. It can be
        // exact only because no two ramp entries share a colour.
        EXPECT_EQ(l->ColorToPaletteIndex(Entry(*l, c.Index)), c.Index);
        EXPECT_DOUBLE_EQ(l->ColorToValue(Entry(*l, c.Index)), c.Value) << "type " << c.Type << " entry " << c.Index;
        EXPECT_EQ(l->ColorToText(Entry(*l, c.Index)), QLatin1String(c.Text)) << "type " << c.Type;
    }
    // A colour not in the palette takes the nearest entry; without a palette there is no index.
    TMapLegend *l = Legend(ltMinMax, 0, 255);
    // Entry 101 is (101, 0, 154), one step off in green and in blue, so this colour has no exact
    // match.
    EXPECT_EQ(l->ColorToPaletteIndex(Rgb(101, 1, 153)), 101);
    l->ReleasePalette();
    EXPECT_EQ(l->ColorToPaletteIndex(Rgb(101, 1, 153)), -1);
    // The missing index must not go through the formula: on 0 to 255 an index of -1 would come out
    // as -1 rather than 0.
    EXPECT_EQ(l->ColorToValue(Rgb(101, 1, 153)), 0);
}

TEST_F(MapLegendTest, CustomScalePaletteIntervalAndTitles)
{
    TMapLegend *l = Legend(ltMinMax, 10, 20);
    l->Interval = 2;
    l->SetCustomScale(0, 100);
    // The second call is the point of the test. The real scale is remembered on the first call
    // only; if each call remembered the current one, GetRealMin would give 0 here.
    l->SetCustomScale(5, 50);
    EXPECT_EQ(l->Min, 5);
    EXPECT_EQ(l->GetRealMin(), 10);
    EXPECT_EQ(l->GetRealMax(), 20);
    l->SetCustomInterval(4);
    // Same rule as for the scale: the interval now in use is 8, while the real one stays the 2 set
    // before the first custom interval.
    l->SetCustomInterval(8);
    EXPECT_EQ(l->GetRealInterval(), 2);

    // Taken while the ramp is still in place, as the reference for the palette reset at the end.
    const TColor before = Entry(*l, 0);
    l->SetCustomPalette(MapPalette::FileDataGetPalette(cmRed));
    l->SetCustomPalette(MapPalette::FileDataGetPalette(cmGreen));
    EXPECT_NE(Entry(*l, 255), before);
    EXPECT_TRUE(l->HasCustomPalette());

    l->SetUserTitle(QStringLiteral("Mine"));
    EXPECT_EQ(l->GetTitle(), QStringLiteral("Mine"));
    l->SetDefaultTitle(QStringLiteral("Yield"));
    EXPECT_EQ(l->GetTitle(), QStringLiteral("Yield")) << "the default title shows again";
    // Gives the reset a custom title to remove; the default title "Yield" has to come back
    // afterwards.
    l->SetCustomTitle(QStringLiteral("Custom"));

    // Scale and title reset, the palette kept; then the palette back to the one before the first custom one.
    l->ResetCustom(false, true, true);
    EXPECT_EQ(l->Min, 10);
    EXPECT_EQ(l->Max, 20);
    EXPECT_EQ(l->GetTitle(), QStringLiteral("Yield"));
    EXPECT_TRUE(l->HasCustomPalette());
    EXPECT_EQ(l->Interval, 8) << "the custom interval is not reset";
    // The first flag is the palette's. The other two are off, so this call undoes just what the
    // previous reset left in place.
    l->ResetCustom(true, false, false);
    EXPECT_FALSE(l->HasCustomPalette());
    EXPECT_EQ(Entry(*l, 0), before);

    EXPECT_FALSE(l->GetIsYieldImage()) << "no image";
    TMapImage image;
    // A default-constructed image is enough to turn the answer to true.
    l->Image = &image;
    EXPECT_TRUE(l->GetIsYieldImage());

    // A new legend: a palette of its own, no type, the default format and a fresh ID in the manager's list.
    TMapLegend *fresh = TMapLegend::Create();
    // A fatal check, because the next line reads through the pointer.
    ASSERT_NE(fresh->GetPalette(), nullptr);
    EXPECT_EQ(fresh->GetPalette()->palNumEntries, 256);
    EXPECT_EQ(fresh->LegendType, ltNone);
    EXPECT_EQ(fresh->FormatString, QStringLiteral("%.1f"));
    EXPECT_EQ(M->FindLegendID(fresh->LegendID), fresh);
    EXPECT_NE(fresh->LegendID, l->LegendID);
}

TEST_F(MapLegendTest, SplitPaletteGreysOneSide)
{
    // The entry at the split value, 127, turns grey in both modes. Below the split entry i takes
    // grey i, while above it entry i takes grey 128 + i, so 0 becomes 128 and 127 becomes 255.
    const struct {
        TMapLegendSplit Mode;
        int Entry;
        TColor Colour;
    } cases[] = {
        // value 15 on 10..20 is entry 127: below it keeps the ramp, from it the grey ramp's own entries
        {spBelow, 126, Rgb(126, 0, 129)},
        {spBelow, 127, Rgb(127, 127, 127)},
        {spBelow, 255, Rgb(255, 255, 255)},
        // above: entries 127 down to 0 take grey 255 down to 128
        {spAbove, 127, Rgb(255, 255, 255)},
        {spAbove, 0, Rgb(128, 128, 128)},
        {spAbove, 128, Rgb(128, 0, 127)},
    };
    for (const auto &c : cases) {
        // Each case needs a new legend, since a split replaces the palette that the next case
        // would start from.
        TMapLegend *l = Legend(ltMinMax, 10, 20);
        l->SplitPalette(15, c.Mode);
        EXPECT_EQ(Entry(*l, c.Entry), c.Colour) << "mode " << c.Mode << " entry " << c.Entry;
        // The split is held as a custom palette, so releasing that brings the ramp back entry by
        // entry.
        l->ReleaseCustomPalette();
        EXPECT_EQ(Entry(*l, c.Entry), Rgb(c.Entry, 0, 255 - c.Entry)) << "released";
    }
    TMapLegend *l = Legend(ltMinMax, 10, 20);
    // The value 2 is neither of the two modes, so the call has to end in an error and not in a
    // half-changed palette.
    EXPECT_EQ(TestSupport::MessageOf([&] { l->SplitPalette(15, TMapLegendSplit(2)); }),
              QStringLiteral("Unknown split mode"));

    // An image's bitmap takes the split palette.
    TMapImage image;
    // Only an indexed image has a colour table to update. The table is sized to 256 first so that
    // entry 200 exists; the pixels themselves are never read.
    image.Bitmap = QImage(2, 1, QImage::Format_Indexed8);
    image.Bitmap.setColorCount(256);
    l->Image = &image;
    l->SplitPalette(15, spBelow);
    // Entry 200 lies above 127 and so is grey 200. The comparison uses qRgb because the table of a
    // QImage holds QRgb values, not TColor.
    EXPECT_EQ(image.Bitmap.color(200), qRgb(200, 200, 200));
}

TEST_F(MapLegendTest, BinCountsFromTheImage)
{
    // 4 x 3 pixels: white is no data; entries 0, 1 and 2 are the bins; entry 9 is a colour beyond the bins.
    TMapLegend *l = Legend(ltCumulative, 0, 30);
    SetBins(*l, {10, 20, 30});
    // A cell is 10 x 5 = 50 square metres, the factor behind both the units and the area below.
    l->UnitsPerCellX = 10;
    l->UnitsPerCellY = 5;
    const QRgb white = qRgb(255, 255, 255);
    const auto entry = [](int I) { return qRgb(I, 0, 255 - I); };
    // Entry 0 occurs 3 times, entry 1 four times, entries 2 and 9 once each, and white 3 times: 12
    // pixels in all. A pixel counts for the bin with the same number as its palette index.
    const QRgb rows[3][4] = {{white, entry(0), entry(0), entry(1)},
                             {entry(1), entry(1), entry(2), white},
                             {entry(9), white, entry(0), entry(1)}};
    TMapImage image;
    image.Bitmap = QImage(4, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            image.Bitmap.setPixel(x, y, rows[y][x]);

    // A leftover count is planted to show that the counts are cleared before the image is looked
    // for.
    l->BinCounts[0] = 77;
    l->BuildBinCounts();
    EXPECT_EQ(l->BinCounts[0], 0) << "without an image only the counts are cleared";
    EXPECT_EQ(l->TotalBinCounts, 0);

    l->Image = &image;
    l->BuildBinCounts();
    EXPECT_EQ(l->BinCounts[0], 3);
    EXPECT_EQ(l->BinCounts[1], 4);
    EXPECT_EQ(l->BinCounts[2], 1);
    // 3 + 4 + 1 from the bins plus the one pixel of entry 9, so this total can be larger than the
    // sum of BinCounts.
    EXPECT_EQ(l->TotalBinCounts, 9) << "every pixel but white, binned or not";
    EXPECT_EQ(l->MaxBinCount, 4);
    // (10 + 20) / 2 x 3 x 50 m² + (20 + 30) / 2 x 4 x 50 m², in hectares; the last bin adds no units
    EXPECT_FLOAT_EQ(l->TotalDataUnits, (15 * 3 * 50 + 25 * 4 * 50) / 10000.0f);
    // The area takes in the pixel of entry 9 that the units leave out, and it stays in square
    // metres.
    EXPECT_FLOAT_EQ(l->TotalDataArea, 9 * 50.0f);
}

TEST_F(MapLegendTest, TheLegendTextOfANewLegend)
{
    TMapLegend *l = TMapLegend::Create();
    // Compared as one string, so the order of the keys, the CR LF between lines and the lack of
    // one at the end are all fixed. A new legend has no rows or bins and writes no lines for them.
    EXPECT_EQ(l->BuildSettings(), QStringLiteral("$VerdoskLegend\r\nlegend_type=0\r\nmin=0\r\nmax=0\r\ninterval=0\r\n"
                                                 "format_string=%.1f\r\ntotal_data_area=0\r\ntotal_data_units=0\r\n"
                                                 "total_bin_counts=0\r\nmax_bin_count=0\r\nunits_per_cell_x=0\r\n"
                                                 "units_per_cell_y=0\r\ntitle=\r\ncustom_title=\r\nuser_title=\r\n"
                                                 "title_mode=0"));
    // The nearest single to 0.1 is slightly larger than 0.1, and this shows in 15 significant
    // digits.
    l->UnitsPerCellX = 0.1f;
    EXPECT_TRUE(l->BuildSettings().contains(QStringLiteral("\r\nunits_per_cell_x=0.100000001490116\r\n")))
        << "a single is widened before it is written";
}

TEST_F(MapLegendTest, TheLegendTextReadsBackForEveryType)
{
    for (TMapLegendType type : {ltNone, ltMinMax, ltTitles, ltCircles, ltPostings, ltCumulative, ltInterval}) {
        // Both limits are exact in binary, so they must come back without any rounding.
        TMapLegend *l = Legend(type, -2.5, 1234.125);
        l->Interval = 0.25;
        l->FormatString = QStringLiteral("%.3f t/ha");
        l->TotalDataArea = 12.5f;
        l->TotalDataUnits = 3.75f;
        l->TotalBinCounts = 40;
        l->MaxBinCount = 25;
        l->UnitsPerCellX = 2.5f;
        // Not exact in binary, so this checks that the written digits lead back to the same
        // single.
        l->UnitsPerCellY = 0.1f;
        // A raw line break would cut the title's line in two, so the text holds it escaped as
        // \x0d\x0a and reading turns it back.
        l->SetDefaultTitle(QStringLiteral("Yield\r\nt/ha"));
        // The value itself holds an equals sign, so a line may be split at the first one only.
        l->SetCustomTitle(QStringLiteral("Custom=title"));
        l->SetUserTitle(QString());
        l->SetTitleMode(tmCustomTitle);
        l->Rows = {{QStringLiteral("Wheat"), nullptr, 0}, {QStringLiteral("Barley"), nullptr, 450}};
        SetBins(*l, {1.5, 2.25, 1e-7});
        l->BinCounts[0] = 15;
        l->BinCounts[1] = 25;
        const QString text = l->BuildSettings();
        EXPECT_TRUE(text.contains(QStringLiteral("\r\ntitle=Yield\\x0d\\x0at/ha\r\n")));

        TMapLegend *read = TMapLegend::Create();
        read->ReadSettings(text);
        // Building the text again compares all the written settings at once. The checks after it
        // look at the fields directly, to catch a setting that is lost alike in both texts.
        EXPECT_EQ(read->BuildSettings(), text) << "type " << type;
        EXPECT_EQ(read->LegendType, type);
        EXPECT_EQ(read->GetDefaultTitle(), QStringLiteral("Yield\r\nt/ha"));
        EXPECT_EQ(read->GetTitle(), QStringLiteral("Custom=title"));
        ASSERT_EQ(read->Rows.size(), 2u);
        EXPECT_EQ(read->Rows[1].Text, QStringLiteral("Barley"));
        EXPECT_EQ(read->Bins[2], 1e-7);
        // Reading into a legend that is already filled must replace its lists, not add to them.
        read->ReadSettings(text);
        EXPECT_EQ(read->Rows.size(), 2u) << "read again: the rows are not doubled";
    }
}

TEST_F(MapLegendTest, TheLegendTextReadsWhatOthersWrote)
{
    // 300 bins are offered where 256 fit. The first 256 are kept, so the last one holds 255, and
    // the counts stop at the same limit: 256 x 2 = 512.
    QString many = QStringLiteral("$VerdoskLegend\r\n");
    for (int i = 0; i < 300; ++i)
        many += QStringLiteral("bin=%1\r\n").arg(i);
    for (int i = 0; i < 300; ++i)
        many += QStringLiteral("bin_count=2\r\n");
    // Each case carries its own check, since the texts touch different fields.
    const struct {
        const char *Name;
        QString Text;
        std::function<void(const TMapLegend &)> Check;
    } cases[] = {
        {"more bins than the palette", many,
         [](const TMapLegend &L) {
             EXPECT_EQ(L.BinCount, 256);
             EXPECT_EQ(L.Bins[255], 255);
             EXPECT_EQ(L.BinCounts[255], 2);
             EXPECT_EQ(L.TotalBinCounts, 512) << "totals made from the counts when missing";
             EXPECT_EQ(L.MaxBinCount, 2);
         }},
        {"keys in other case, unix lines, junk",
         QStringLiteral("$VerdoskLegend\nLEGEND_TYPE=5\nMin=1.5\nno equals sign\nunknown=3\nBin=4\nbin=5\n"
                        "BIN_COUNT=7\nbin_count=9\nbin_count=11\nmax_bin_count=x\nTitle=A\\x0dB\n"),
         [](const TMapLegend &L) {
             EXPECT_EQ(L.LegendType, ltCumulative);
             EXPECT_EQ(L.Min, 1.5);
             EXPECT_EQ(L.BinCount, 2);
             EXPECT_EQ(L.BinCounts[1], 9) << "counts beyond the bins are ignored";
             // 7 + 9, without the 11 that has no bin.
             EXPECT_EQ(L.TotalBinCounts, 16);
             // The stored maximum "x" is not a number and is treated like a missing one, so it is
             // worked out from the counts.
             EXPECT_EQ(L.MaxBinCount, 9);
             EXPECT_EQ(L.GetDefaultTitle(), QStringLiteral("A\rB"));
         }},
        {"a type and a title mode the program does not know, held as they are",
         QStringLiteral("$VerdoskLegend\r\nlegend_type=9\r\ntitle_mode=7"),
         [](const TMapLegend &L) {
             // The unknown number has to survive reading and writing, so that loading and saving
             // does not change the stored type. It is refused only when the legend is drawn.
             EXPECT_EQ(int(L.LegendType), 9);
             EXPECT_EQ(int(L.TitleMode), 7);
             EXPECT_TRUE(L.BuildSettings().contains(QStringLiteral("\r\nlegend_type=9\r\n")));
         }},
        {"comma as the decimal separator",
         QStringLiteral("$VerdoskLegend\r\nmin=-2,5\r\nmax=1234,125\r\ninterval=abc\r\nunits_per_cell_x=0,5\r\n"
                        "total_bin_counts=3\r\nmax_bin_count=1\r\nbin=0,25\r\nbin_count=3"),
         [](const TMapLegend &L) {
             // The comma is read as the decimal point and not as a separator of thousands, also in
             // 1234,125 below.
             EXPECT_EQ(L.Min, -2.5);
             EXPECT_EQ(L.Max, 1234.125);
             EXPECT_EQ(L.Interval, 0) << "not a number";
             EXPECT_EQ(L.UnitsPerCellX, 0.5f);
             EXPECT_EQ(L.Bins[0], 0.25);
             EXPECT_EQ(L.TotalBinCounts, 3) << "a stored total is kept";
             // The only count is 3, so a maximum worked out anew would be 3; the stored 1 wins.
             EXPECT_EQ(L.MaxBinCount, 1);
         }},
        {"counts adding up past the largest whole number",
         QStringLiteral("$VerdoskLegend\r\nbin=1\r\nbin=2\r\nbin=3\r\n"
                        "bin_count=1501490116\r\nbin_count=1501490116\r\nbin_count=-5"),
         [](const TMapLegend &L) {
             // The two large counts add up to 3002980232, which would wrap to a negative number in
             // 32 bits. The -5 does not lower the capped total either, as that would give
             // 2147483642.
             EXPECT_EQ(L.TotalBinCounts, 2147483647) << "the total stops at the largest";
             EXPECT_EQ(L.MaxBinCount, 1501490116);
         }},
    };
    for (const auto &c : cases) {
        // Names the case in a failure message, since the failing line is inside a lambda and does
        // not tell which text was read.
        SCOPED_TRACE(c.Name);
        TMapLegend *l = TMapLegend::Create();
        l->ReadSettings(c.Text);
        c.Check(*l);
    }

    // Written under a comma locale the text still holds points, and reads back under it.
    SysUtils::FormatSettings().DecimalSeparator = QLatin1Char(',');
    SysUtils::FormatSettings().ThousandSeparator = QLatin1Char('.');
    TMapLegend *l = Legend(ltMinMax, 0.5, 1234.75);
    const QString text = l->BuildSettings();
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nmin=0.5\r\nmax=1234.75\r\n")));
    TMapLegend *read = TMapLegend::Create();
    read->ReadSettings(text);
    EXPECT_EQ(read->Max, 1234.75);
    // Must run before the test ends, or later tests in the same process would format with a comma.
    // The checks above are non-fatal, so a failing one does not skip this line.
    TestSupport::PinFormatSettings();
}

TEST_F(MapLegendTest, SavingGoesThroughTheImagesRow)
{
    // Collects the messages shown while it is alive, so it is made before the first save.
    TRecordingHooks hooks;
    TMapLegend *l = Legend(ltMinMax, 1, 9);
    l->SetDefaultTitle(QStringLiteral("Yield"));
    l->SaveToFile();
    EXPECT_EQ(hooks.Messages, QStringList{QStringLiteral("Legends settings can only be saved for images.")});

    // The row must exist before the save, which fills in its columns. HasScale starts at 0 so that
    // the change can be seen.
    dbMapUtil::MapSQLExec(QStringLiteral("INSERT INTO Images (ImageID, Description, HasScale) VALUES (7, 'Yield', 0)"));
    TMapImage image;
    image.ImageID = 7;
    l->Image = &image;
    l->SaveToFile();
    // The flag is stored as -1 for true, not as 1, so a query must not test for 1.
    EXPECT_EQ(dbMapUtil::MapSQLScalar(QStringLiteral("SELECT HasScale FROM Images WHERE ImageID=7")), -1);
    auto row = dbMapUtil::MapCreateQuery(QStringLiteral("SELECT ScaleData, ScalePalette FROM Images WHERE ImageID=7"));
    EXPECT_EQ(row->FieldByName(QStringLiteral("ScaleData"))->AsString(), l->BuildSettings());
    EXPECT_TRUE(row->FieldByName(QStringLiteral("ScalePalette"))->AsString().isEmpty()) << "saved without the palette";
    // Still the one message from the save without an image; the second save shows nothing.
    EXPECT_EQ(hooks.Messages.size(), 1);
}

TEST_F(MapLegendTest, TheLegendList)
{
    TMapLegend *a = TMapLegend::Create();
    a->SetDefaultTitle(QStringLiteral("Yield\r\nt/ha"));
    TMapLegend::Create(); // untitled: not listed
    TMapLegend *c = TMapLegend::Create();
    c->SetDefaultTitle(QStringLiteral("Protein"));
    QComboBox box;
    // The second argument is the ID to select. Legend c comes second in the list, hence index 1
    // below.
    MapLegend::FillLegends(&box, c->LegendID);
    ASSERT_EQ(box.count(), 2);
    // A title of several lines is listed by its first line.
    EXPECT_EQ(box.itemText(0), QStringLiteral("Yield"));
    EXPECT_EQ(box.currentIndex(), 1);
    MapLegend::FillLegends(&box, -1);
    EXPECT_EQ(box.currentIndex(), 1) << "a negative ID keeps the selection";
    // An ID that is not in the list falls back to the first entry. The item data holds the
    // legend's ID, which is how the selection is read back.
    MapLegend::FillLegends(&box, 999);
    EXPECT_EQ(box.currentData().toInt(), a->LegendID);
    QSpinBox spin;
    // A widget that cannot hold the list is refused with an error that names its class.
    EXPECT_EQ(TestSupport::MessageOf([&] { MapLegend::FillLegends(&spin, 1); }),
              QStringLiteral("FillLegends: QSpinBox not supported"));
}

// ---- Drawing -------------------------------------------------------------------------------------------------

TEST(MapLegendLayout, TitleShrinksToFit)
{
    // Extent grows with the font height: 10 px wide per unit of height; 2 lines while wider than the box.
    const auto measure = [](int Width) {
        return [Width](int H) { return QSize(std::min(Width, 10 * H), (10 * H > Width ? 2 : 1) * H); };
    };
    const auto ww = [](int H) { return H; };
    // 0.09 x 400 = 36 to start; it fits once 10 x h < 200 and the height below 132.
    EXPECT_EQ(MapLegend::FitTitleHeight(200, 400, measure(200), ww), 19);
    // Height 100 would fit at once, at 1000 px in a 2000 px box, yet the result is 99: the height
    // is lowered once before the first measurement.
    EXPECT_EQ(MapLegend::FitTitleHeight(2000, 2000, measure(2000), ww), 99) << "at most 100 to start";
    EXPECT_EQ(MapLegend::FitTitleHeight(
                  200, 400, [](int) { return QSize(5000, 5000); }, ww),
              8)
        << "a very long title stops at 8";
    // The start is again 36. WW gives 30 for a box of 20, so the search ends after its first step
    // at 35.
    EXPECT_EQ(MapLegend::FitTitleHeight(
                  20, 400, [](int) { return QSize(5000, 5000); }, [](int) { return 30; }),
              35)
        << "stops when WW is as wide as the box";
}

TEST(MapLegendLayout, LabelLists)
{
    TMapLegend l;
    l.Min = 0;
    l.Max = 100;
    l.Interval = 25;
    // Joins the labels as "Y:text" so that positions and texts are compared together.
    const auto texts = [](const std::vector<MapLegend::TLegendLabel> &Labels) {
        QStringList t;
        for (const auto &label : Labels)
            t << QStringLiteral("%1:%2").arg(label.Y).arg(label.Text);
        return t.join(QLatin1Char(' '));
    };
    // Labels run from Max at the top down to Min: 100 / 25 = 4 steps over 200 px, so 50 px each,
    // starting at 10.
    EXPECT_EQ(texts(MapLegend::IntervalLabels(l, 10, 200)), "10:100.0 60:75.0 110:50.0 160:25.0 210:0.0");
    // Without an interval the range is cut into seven equal steps, which makes eight labels: 100 /
    // 7 = 14.3 per 10 px.
    l.Interval = 0;
    EXPECT_EQ(texts(MapLegend::IntervalLabels(l, 0, 70)),
              "0:100.0 10:85.7 20:71.4 30:57.1 40:42.9 50:28.6 60:14.3 70:0.0");
    l.Interval = 250;
    EXPECT_EQ(texts(MapLegend::IntervalLabels(l, 0, 70)), "0:100.0") << "an interval past the range";
    l.Interval = 0;
    l.Min = l.Max = 5;
    EXPECT_EQ(texts(MapLegend::IntervalLabels(l, 0, 70)), "35:5.0") << "one label at the middle";
    l.Min = 0;
    l.Max = 1;
    // A thousand million labels by value; the limit is one per pixel row, 0 to 70, and so 71.
    l.Interval = 1e-9;
    EXPECT_LE(MapLegend::IntervalLabels(l, 0, 70).size(), 71u) << "a tiny interval is bounded by the pixels";
    // The fuzzer's find (fuzz/found/legend): more intervals than an int counts, bounded the same way.
    l.Min = -2.5;
    l.Max = 1.234e28;
    // About 6 x 10^28 steps, so the count has to be limited while it is still a floating-point
    // number; converting it to int first would be undefined.
    l.Interval = 0.2;
    EXPECT_EQ(MapLegend::IntervalLabels(l, 0, 70).size(), 71u);
    l.Max = -1.234e28;
    EXPECT_EQ(texts(MapLegend::IntervalLabels(l, 0, 70)), "0:-1.234E28") << "only the top label";

    // Bin labels from the last bin down; a label repeating the one above is blank.
    l.Min = 1;
    l.Max = 4;
    l.BinCount = 4;
    l.Bins = {1, 2, 3, 4};
    // Eight labels share four bins: 0 to 20 fall on bin value 4, 30 and 40 on 3, 50 and 60 on 2,
    // and 70 on 1. Blank labels keep their place in the list.
    EXPECT_EQ(texts(MapLegend::BinLabels(l, 0, 70)), "0:4.0 10: 20: 30:3.0 40: 50:2.0 60: 70:1.0");
    // A range of 0.005 is treated as no range at all, whatever the number of bins.
    l.Max = 1.005;
    EXPECT_EQ(MapLegend::BinLabels(l, 0, 70).size(), 1u);
}

TEST(MapLegendLayout, PostingsThatFitNoHeight)
{
    const QRect body(0, 0, 100, 100);
    // Corners spread with the height: they leave the box above height 50.
    const auto grow = [](int, int H) {
        return std::array<QPointF, 4>{QPointF(50, 50), QPointF(50 + H, 50), QPointF(50 + H, 50 + H / 2.0),
                                      QPointF(50, 50 + H / 2.0)};
    };
    // At height 50 the right corners lie at x = 100, which still counts as inside although
    // QRect::right() of this body is 99.
    EXPECT_EQ(MapLegend::PostingsHeight(body, 3, grow), 50);
    const auto never = [](int, int) {
        return std::array<QPointF, 4>{QPointF(-1, 0), QPointF(0, 0), QPointF(0, 0), QPointF(0, 0)};
    };
    // The first corner is outside at every height, so the search runs down to 0, which tells the
    // caller to draw no texts.
    EXPECT_EQ(MapLegend::PostingsHeight(body, 1, never), 0);
    // No row can object, so the starting height for this box comes back unchanged.
    EXPECT_EQ(MapLegend::PostingsHeight(body, 0, never), 80) << "no rows fit at once";
}

class MapLegendDrawing : public MapLegendTest {
protected:
    QImage Draw(TMapLegend &L, const char *Name, QSize Size = {160, 240})
    {
        QImage image(Size, QImage::Format_RGB32);
        // Magenta is neither white nor dark by the test in Dark, so an area the legend failed to
        // paint does not pass for its white box.
        image.fill(Qt::magenta);
        QPainter p(&image);
        L.Draw(p, QRect(QPoint(0, 0), Size), 96);
        // The painter has to let go of the image before it is saved or returned.
        p.end();
        if (qEnvironmentVariableIsSet("VEK_SCREENSHOT_DIR"))
            image.save(qEnvironmentVariable("VEK_SCREENSHOT_DIR") + QStringLiteral("/Legend%1.png").arg(Name));
        return image;
    }
    // Repacks Qt's pixel into the TColor byte order so that it can be compared with Entry and Rgb.
    static TColor At(const QImage &I, int X, int Y)
    {
        return Rgb(qRed(I.pixel(X, Y)), qGreen(I.pixel(X, Y)), qBlue(I.pixel(X, Y)));
    }
    // The first and the last colour of a column that are not white.
    static std::pair<TColor, TColor> Ends(const QImage &I, int X)
    {
        // Both stay white when the column holds nothing else.
        std::pair<TColor, TColor> ends{0xFFFFFF, 0xFFFFFF};
        bool first = true;
        for (int y = 0; y < I.height(); ++y)
            if (At(I, X, y) != 0xFFFFFF) {
                if (first)
                    ends.first = At(I, X, y);
                first = false;
                ends.second = At(I, X, y);
            }
        return ends;
    }
    // Runs of rows holding dark pixels inside R: one per label.
    static int LabelRows(const QImage &I, const QRect &R)
    {
        int runs = 0;
        bool in = false;
        for (int y = R.top(); y <= R.bottom(); ++y) {
            const bool dark = Dark(I, QRect(R.left(), y, R.width(), 1));
            // Counts only the change from light to dark, so labels need at least one light row
            // between them; two that touch count as one.
            runs += dark && !in;
            in = dark;
        }
        return runs;
    }
    // Every ramp colour counts as dark too, with greys from 39 to 87, so the tested area must stay
    // clear of the bar. The green swatch (0, 200, 0) has grey 100 and just does not count.
    static bool Dark(const QImage &I, const QRect &R)
    {
        for (int y = R.top(); y <= R.bottom(); ++y)
            for (int x = R.left(); x <= R.right(); ++x)
                if (qGray(I.pixel(x, y)) < 100)
                    return true;
        return false;
    }
};

TEST_F(MapLegendDrawing, ColourBarsWithAndWithoutHistogram)
{
    // 160 x 240 without a title: body from (5, 7) to (155, 233); the bar runs 0.7 to 0.9 of 150 px across.
    TMapLegend *l = Legend(ltMinMax, 0, 100);
    l->Interval = 25;
    QImage bar = Draw(*l, "MinMax");
    EXPECT_EQ(At(bar, 2, 2), Rgb(255, 255, 255)) << "the box is white";
    // Column 130 lies inside the bar, which runs from 5 + 0.7 x 150 = 110 to 140; the two white
    // checks at 105 and 150 sit on either side of it.
    EXPECT_EQ(Ends(bar, 130), std::make_pair(Entry(*l, 254), Entry(*l, 0)))
        << "entry 0 at the bottom up to entry 254: the last entry is not shown";
    EXPECT_EQ(At(bar, 105, 95), Rgb(255, 255, 255)) << "left of the bar";
    EXPECT_EQ(At(bar, 150, 95), Rgb(255, 255, 255)) << "right of the bar";
    EXPECT_EQ(LabelRows(bar, QRect(5, 0, 95, 240)), 5) << "100, 75, 50, 25 and 0";
    l->Interval = 0;
    EXPECT_EQ(LabelRows(Draw(*l, "MinMaxEight"), QRect(5, 0, 95, 240)), 8);
    // Min and Max are now both 0, which leaves the single label at the middle.
    l->Max = 0;
    EXPECT_EQ(LabelRows(Draw(*l, "MinMaxSingle"), QRect(5, 0, 95, 240)), 1);

    // Cumulative with counts: bar at 0.4 to 0.47 of the body, histogram from 0.49 to 0.92 with a silver axis.
    TMapLegend *c = Legend(ltCumulative, 1, 4);
    SetBins(*c, {1, 2, 3, 4});
    // Clears all the counts, so that bins 1 and 2 are truly empty.
    c->BinCounts = {};
    c->BinCounts[0] = 10;
    c->BinCounts[3] = 5;
    c->MaxBinCount = 10;
    QImage hist = Draw(*c, "CumulativeHistogram");
    EXPECT_EQ(Ends(hist, 70).second, Entry(*c, 0));
    EXPECT_EQ(At(hist, 78, 120), Rgb(0xC0, 0xC0, 0xC0)) << "the histogram's axis";
    // Row 200 is in the bottom quarter of the body, which belongs to bin 0. Its count equals
    // MaxBinCount, so the bar reaches 5 + 0.92 x 150 = 143 and covers column 140.
    EXPECT_EQ(At(hist, 140, 200), At(hist, 70, 200)) << "bin 0's full-length bar in the strip's colour";
    EXPECT_EQ(At(hist, 146, 200), Rgb(255, 255, 255)) << "past 0.92 of the body";
    EXPECT_NE(At(hist, 140, 120), Rgb(255, 255, 255)) << "an empty bin repeats the last count";
    // Row 40 is in the top quarter, bin 3. 5 of 10 is half of the 64 px or so from the axis, which
    // ends the bar at about column 110.
    EXPECT_NE(At(hist, 100, 40), Rgb(255, 255, 255)) << "bin 3's half-length bar";
    EXPECT_EQ(At(hist, 110, 40), Rgb(255, 255, 255));

    // A largest count of zero turns the histogram off even though BinCounts still holds values; it
    // would also be the divisor of the bar lengths.
    c->MaxBinCount = 0;
    QImage plain = Draw(*c, "Cumulative");
    EXPECT_EQ(Ends(plain, 130).second, Entry(*c, 0)) << "no histogram: the bar from 0.7 to 0.9";
    EXPECT_EQ(At(plain, 70, 200), Rgb(255, 255, 255));
}

TEST_F(MapLegendDrawing, TitleRowsCirclesAndPostings)
{
    TMapObjectStyle green;
    // Sets the remaining style fields first, as only two are assigned here.
    InitStyle(green);
    green.stFillColor = Rgb(0, 200, 0);
    green.stFillStyle = mfSolid;
    TMapLegend *rows = Legend(ltTitles);
    rows->SetDefaultTitle(QStringLiteral("Crops"));
    rows->Rows = {{QStringLiteral("Wheat"), std::make_shared<TMapObjectStyle>(green), 0},
                  {QStringLiteral("Fallow"), nullptr, 0}};
    QImage r = Draw(*rows, "Titles");
    EXPECT_TRUE(Dark(r, QRect(40, 2, 80, 18))) << "the title";
    // The body starts below the title; each row is the row font high, the swatch 0.3 of the body wide.
    bool filled = false, empty = false;
    for (int y = 20; y < 120; ++y) {
        filled |= At(r, 20, y) == Rgb(0, 200, 0);
        // White at 20 together with black at 5 on the same row is the side of a frame around
        // nothing; a row on the frame's top edge is black at both.
        empty |= At(r, 20, y) == Rgb(255, 255, 255) && At(r, 5, y) == Rgb(0, 0, 0);
    }
    EXPECT_TRUE(filled) << "a swatch in the row's style";
    EXPECT_TRUE(empty) << "a framed, empty swatch for a row without style";
    // The swatch ends at 5 + 0.3 x 150 = 50, so anything dark from 52 on is text.
    EXPECT_TRUE(Dark(r, QRect(52, 20, 60, 80))) << "the row texts";

    TMapLegend *circles = Legend(ltCircles, 0, 70);
    circles->CircleMinSize = 20;
    circles->CircleMaxSize = 90;
    QImage c = Draw(*circles, "Circles");
    // The largest circle (i = 0) is centred at x 118 on the bar's top, radius 90 x 96 div 254 = 34.
    EXPECT_TRUE(Dark(c, QRect(118 + 33, 7, 3, 20)));
    EXPECT_EQ(At(c, 118, 120), Rgb(255, 255, 255)) << "circles are not filled";
    EXPECT_TRUE(Dark(c, QRect(5, 5, 75, 20))) << "the value labels left of the middle";

    TMapLegend *postings = Legend(ltPostings);
    // The angle is in tenths of a degree: 0 runs to the right and 1800 is a half turn to the left.
    postings->Rows = {{QStringLiteral("N"), nullptr, 0}, {QStringLiteral("W"), nullptr, 1800}};
    QImage p = Draw(*postings, "Postings");
    EXPECT_TRUE(Dark(p, QRect(78, 118, 4, 4))) << "the centre dot";
    EXPECT_TRUE(Dark(p, QRect(95, 0, 60, 240))) << "a text to the right";
    EXPECT_TRUE(Dark(p, QRect(0, 0, 65, 240))) << "a text turned to the left";

    // No height lets 200 wide letters fit, so the texts are left out rather than cut off.
    postings->Rows = {{QString(200, QLatin1Char('W')), nullptr, 0}};
    QImage dot = Draw(*postings, "PostingsDotOnly");
    EXPECT_FALSE(Dark(dot, QRect(95, 0, 60, 240))) << "rows that cannot fit leave only the dot";
    EXPECT_TRUE(Dark(dot, QRect(78, 118, 4, 4)));

    // The same number that reading a legend text accepts; drawing is where an unknown type becomes
    // an error.
    TMapLegend *bad = Legend(TMapLegendType(9));
    QImage none(10, 10, QImage::Format_RGB32);
    QPainter painter(&none);
    EXPECT_EQ(TestSupport::MessageOf([&] { bad->Draw(painter, QRect(0, 0, 10, 10), 96); }),
              QStringLiteral("Unknown legend type"));
}

} // namespace
