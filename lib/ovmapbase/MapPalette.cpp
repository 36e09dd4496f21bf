/*
 * Builds 256-entry colour palettes, converts them to and from text, and maps data values to
 * colours through them. Blocks come from NewPalette, and ramps are written by PaletteSpread, which
 * FetchPalette and the single-colour modes reach through Spread. FileDataGetPalette hands out the
 * three blocks in SharedBlocks again and again, while palettes fetched by ID, parsed from text or
 * duplicated are new and belong to the caller. DisposePalette tells the two kinds apart by
 * address, so a caller can pass it either.
 */
#include "lib/ovmapbase/MapPalette.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovmapbase/MapFile.h"
#include "lib/ovmapbase/dbMapUtil.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Random.h"

#include <QGuiApplication>
#include <QCoreApplication>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace MapPalette {

namespace {

QString Tr(const char *Text)
{
    return QCoreApplication::translate("MapPalette", Text);
}

constexpr int Entries = 256;

// Red sits in the lowest byte, then green, then blue, so 0x0000FF is pure red. RedOf, GreenOf,
// BlueOf, ColorOf and Rgb must agree on this order.
int RedOf(TColor Color)
{
    return Color & 0xFF;
}
int GreenOf(TColor Color)
{
    return (Color >> 8) & 0xFF;
}
int BlueOf(TColor Color)
{
    return (Color >> 16) & 0xFF;
}

TColor ColorOf(const TPaletteEntry &Entry)
{
    return TColor(Entry.peRed) | (TColor(Entry.peGreen) << 8) | (TColor(Entry.peBlue) << 16);
}

void Spread(PLogPalette Palette, int From, int To, TColor C1, TColor C2)
{
    PaletteRGBSpread(From, To, Palette, C1, C2);
}

constexpr TColor Rgb(int R, int G, int B)
{
    return R | (G << 8) | (B << 16);
}

// Built on first use, never freed: images and drawings ask for these all the time.
// The lasting blocks some colour modes give: the two ramps and the spread buffer.
PLogPalette SharedBlocks[3] = {};

// Slot 0 is for ptBlueGreenYellowRed and slot 1 for whatever else is passed, here just
// ptRedYellowGreenBlue; a third ramp would need its own slot. Holders must not write to the block,
// as later calls return it without refilling it.
PLogPalette SharedRamp(TPaletteType Type)
{
    PLogPalette &cache = SharedBlocks[Type == ptBlueGreenYellowRed ? 0 : 1];
    if (!cache) {
        cache = NewPalette();
        FetchPalette(cache, Type);
    }
    return cache;
}

// The same address comes back with new contents each time: a caller still holding the cmRed
// palette sees it turn blue once cmBlue is asked for.
PLogPalette SpreadBuffer(TColor From, TColor To)
{
    PLogPalette &buffer = SharedBlocks[2];
    if (!buffer)
        buffer = NewPalette();
    Spread(buffer, 0, Entries - 1, From, To);
    return buffer;
}

} // namespace

// The braces zero the whole block. The count has to be set here because PaletteSpread and
// PaletteRGBFill check indexes against it and would refuse even index 0 at a count of 0.
PLogPalette NewPalette()
{
    auto *palette = new TLogPalette{};
    palette->palVersion = 0x0300;
    palette->palNumEntries = Entries;
    return palette;
}

// The caller's pointer is cleared, so a second call on the same variable does nothing. Null is
// accepted: it matches a slot not yet filled or reaches delete, which ignores it.
void DisposePalette(PLogPalette &Palette)
{
    // A shared block stays: its other holders, and every later call for its modes, still read it.
    if (std::find(std::begin(SharedBlocks), std::end(SharedBlocks), Palette) == std::end(SharedBlocks))
        delete Palette;
    Palette = nullptr;
}

void FetchPalette(PLogPalette Palette, TPaletteType PaletteType)
{
    const TColor black = Rgb(0, 0, 0), white = Rgb(255, 255, 255), red = Rgb(255, 0, 0), green = Rgb(0, 255, 0),
                 blue = Rgb(0, 0, 255), yellow = Rgb(255, 255, 0), magenta = Rgb(255, 0, 255);
    switch (PaletteType) {
    case ptBlueGreenYellowRed:
        // Neighbouring bands share their border entry: 86 ends the first spread and is written
        // again as the pure green start of the second. Entry 43, halfway, becomes red 0, green
        // 127, blue 127.
        Spread(Palette, 0, 86, blue, green);
        Spread(Palette, 86, 171, green, yellow);
        Spread(Palette, 171, 255, yellow, red);
        return;
    case ptRedYellowGreenBlue:
        Spread(Palette, 0, 86, red, yellow);
        Spread(Palette, 86, 171, yellow, green);
        Spread(Palette, 171, 255, green, blue);
        return;
    case ptGreyLightToDark:
        Spread(Palette, 0, 255, white, black);
        return;
    case ptGreyDarkToLight:
        Spread(Palette, 0, 255, black, white);
        return;
    case btPurpleThruRed:
        // These bands share no entry, so each joint colour stands twice, as magenta does at 51 and
        // 52. The first four bands hold 52 entries, the last 48.
        Spread(Palette, 0, 51, black, magenta);
        Spread(Palette, 52, 103, magenta, blue);
        Spread(Palette, 104, 155, blue, green);
        Spread(Palette, 156, 207, green, yellow);
        Spread(Palette, 208, 255, yellow, red);
        return;
    }
    throw Exception(Tr("Unknown palette"));
}

PLogPalette FileDataGetPalette(TColorMode ColorMode)
{
    switch (ColorMode) {
    case cmAuto:
    case cmBlueGreenRed:
        return SharedRamp(ptBlueGreenYellowRed);
    case cmHighMedLow:
    case cmRedGreenBlue:
        return SharedRamp(ptRedYellowGreenBlue);
    case cmGrey:
        return SpreadBuffer(Rgb(0, 0, 0), Rgb(255, 255, 255));
    case cmGrey2:
        return SpreadBuffer(Rgb(255, 255, 255), Rgb(0, 0, 0));
    case cmRed:
        return SpreadBuffer(Rgb(0, 0, 0), Rgb(255, 0, 0));
    case cmBlue:
        return SpreadBuffer(Rgb(0, 0, 0), Rgb(0, 0, 255));
    case cmGreen:
        return SpreadBuffer(Rgb(0, 0, 0), Rgb(0, 255, 0));
    case cmCustom: {
        // The colours come from the running generator, so they change from call to call and the
        // draws advance it for its other users.
        PLogPalette palette = NewPalette();
        for (TPaletteEntry &e : palette->palPalEntry) {
            e.peRed = quint8(Random::Random(256));
            e.peGreen = quint8(Random::Random(256));
            e.peBlue = quint8(Random::Random(256));
        }
        return palette;
    }
    case cmMulticolor: {
        PLogPalette palette = NewPalette();
        palette->palPalEntry[0] = {255, 255, 255, 0};
        // A fixed seed: the same colours in every run, the generator left as it was found.
        Random::TSeedKeeper seed(9294703);
        // Starting at 1 keeps entry 0 white. The order of the draws is part of the result: an
        // added or swapped draw would change the colours the seed gives.
        for (int i = 1; i < Entries; ++i) {
            TPaletteEntry &e = palette->palPalEntry[i];
            // The cast keeps just the low byte of the product: a draw of 3 gives 765, stored as
            // 253.
            e.peRed = quint8(255 * Random::Random(255));
            e.peGreen = quint8(255 * Random::Random(255));
            e.peBlue = quint8(255 * Random::Random(255));
        }
        return palette;
    }
    }
    throw Exception(Tr("Unknown ColorMode"));
}

PLogPalette FileDataGetPaletteID(int PaletteID)
{
    // Built-in IDs are settled here, so a MapPalettes row with an ID such as -2 is not read.
    for (const TBuiltInPalette &b : BuiltInPalettes) {
        if (b.ID == PaletteID) {
            PLogPalette palette = NewPalette();
            FetchPalette(palette, b.Type);
            return palette;
        }
    }
    auto q = dbMapUtil::MapCreateQuery(QStringLiteral("SELECT * FROM MapPalettes WHERE PaletteID=%1").arg(PaletteID));
    if (q && q->Active() && !q->Eof())
        return TextToLogPalette(q->FieldByName(QStringLiteral("Construct"))->AsString());
    PLogPalette palette = NewPalette();
    FetchPalette(palette, ptRedYellowGreenBlue);
    return palette;
}

TColor FileDataGetColor(double Value, double Min, double Range, const TLogPalette *Palette)
{
    const int count = Palette->palNumEntries;
    // Avoids dividing by zero; 256 entries give index 128.
    if (Range == 0)
        return GetPaletteColorByIndex(Palette, count / 2);
    // With 256 entries, Value 7, Min 2 and Range 10 give 0.5 * 255 = 127.5, cut to entry 127. As
    // the position is cut and not rounded, the last entry needs Value to reach the far end of the
    // range.
    const double at = std::trunc((Value - Min) / Range * (count - 1));
    // Outside the range (or not a number): the nearer end, never past the entries.
    int index = 0;
    // The limits are tested while the position is still a double, since converting a huge value or
    // a not-a-number to int is undefined. Not-a-number fails both tests and keeps index 0.
    if (at >= count - 1)
        index = count - 1;
    else if (at > 0)
        index = int(at);
    return GetPaletteColorByIndex(Palette, index);
}

TColor FileDataGetColour(double Value, double Min, double Range, const TLogPalette *Palette)
{
    return FileDataGetColor(Value, Min, Range, Palette);
}

TColor GetPaletteColorByIndex(const TLogPalette *Palette, int Index)
{
    const int count = Palette->palNumEntries;
    return ColorOf(Palette->palPalEntry[qBound(0, Index, count - 1)]);
}

int GetPaletteIndex(const TLogPalette *Palette, TColor Color)
{
    if (!Palette)
        return -1;
    for (int i = 0; i < Palette->palNumEntries; ++i)
        if (ColorOf(Palette->palPalEntry[i]) == (Color & 0xFFFFFF))
            return i;
    return -1;
}

int GetNearestPaletteIndex(const TLogPalette *Palette, TColor Color)
{
    if (!Palette)
        return -1;
    int best = -1;
    int bestDistance = 0;
    for (int i = 0; i < Palette->palNumEntries; ++i) {
        const TPaletteEntry &e = Palette->palPalEntry[i];
        const int dr = e.peRed - RedOf(Color), dg = e.peGreen - GreenOf(Color), db = e.peBlue - BlueOf(Color);
        const int distance = dr * dr + dg * dg + db * db;
        // The first entry is taken through best < 0; after that the strict comparison keeps the
        // earlier of two equals. The largest distance, 3 * 255 * 255 = 195075, fits an int easily.
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

PLogPalette DuplicatePalette(const TLogPalette *Palette)
{
    Q_ASSERT(Palette);
    PLogPalette copy = NewPalette();
    *copy = *Palette;
    // The count becomes 256 even if the source had fewer; the extra entries are whatever its array
    // held there.
    copy->palNumEntries = Entries;
    return copy;
}

void PaletteSpread(int FromIndex, int ToIndex, PLogPalette Palette, int R1, int G1, int B1, int R2, int G2, int B2)
{
    const int count = Palette->palNumEntries;
    // Below 0 is refused as well: a spread from a negative index would write before the entries.
    if (FromIndex >= count || ToIndex >= count || FromIndex < 0 || ToIndex < 0)
        throw Exception(Tr("PaletteSpread: Size of Palette exceeded"));
    const int d = ToIndex - FromIndex;
    // Equal indexes write nothing either, so a single entry is set with PaletteRGBFill. The limits
    // are checked before this, so a reversed range outside the palette still raises.
    if (d <= 0)
        return;
    // Red 0 to 255 over entries 0 to 4 moves by 63.75 and is cut to 0, 63, 127, 191, 255.
    // Multiplying by the step number avoids the error that repeated adding would build up.
    const double dr = double(R2 - R1) / d, dg = double(G2 - G1) / d, dbl = double(B2 - B1) / d;
    for (int i = FromIndex; i <= ToIndex; ++i) {
        TPaletteEntry &e = Palette->palPalEntry[i];
        const int step = i - FromIndex;
        e.peRed = quint8(int(std::trunc(step * dr + R1)));
        e.peGreen = quint8(int(std::trunc(step * dg + G1)));
        e.peBlue = quint8(int(std::trunc(step * dbl + B1)));
        e.peFlags = 0;
    }
}

void PaletteRGBSpread(int FromIndex, int ToIndex, PLogPalette Palette, TColor Color1, TColor Color2)
{
    PaletteSpread(FromIndex, ToIndex, Palette, RedOf(Color1), GreenOf(Color1), BlueOf(Color1), RedOf(Color2),
                  GreenOf(Color2), BlueOf(Color2));
}

void PaletteRGBFill(int FromIndex, int ToIndex, PLogPalette Palette, TColor Color)
{
    // Tested before the limits, so a reversed range returns quietly even with indexes outside the
    // palette. Afterwards FromIndex <= ToIndex holds, and checking one limit for each is enough.
    if (ToIndex < FromIndex)
        return;
    if (FromIndex < 0 || ToIndex >= Palette->palNumEntries)
        throw Exception(Tr("PaletteSpread: Size of Palette exceeded"));
    for (int i = FromIndex; i <= ToIndex; ++i)
        Palette->palPalEntry[i] = {quint8(RedOf(Color)), quint8(GreenOf(Color)), quint8(BlueOf(Color)), 0};
}

QString LogPaletteToText(const TLogPalette *Palette)
{
    Q_ASSERT(Palette);
    QStringList lines;
    lines << QStringLiteral("$VerdoskPalette") << QStringLiteral("Version=%1").arg(Palette->palVersion)
          << QStringLiteral("Size=%1").arg(Palette->palNumEntries);
    for (int i = 0; i < Palette->palNumEntries; ++i) {
        const TPaletteEntry &e = Palette->palPalEntry[i];
        // The first entry of the blue-green-yellow-red ramp reads RGB=0,0,0,255. peFlags is not
        // written, and TextToLogPalette sets it to 0.
        lines << QStringLiteral("RGB=%1,%2,%3,%4").arg(i).arg(e.peRed).arg(e.peGreen).arg(e.peBlue);
    }
    return lines.join(QStringLiteral("\r\n"));
}

PLogPalette TextToLogPalette(const QString &Text)
{
    PLogPalette palette = NewPalette();
    FetchPalette(palette, ptBlueGreenYellowRed);
    TStringList fields;
    for (QString line : Text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // The heading, Version and Size lines are passed over here, so the size in the text has no
        // effect on the palette built.
        if (line.left(3).compare(QLatin1String("rgb"), Qt::CaseInsensitive) != 0)
            continue;
        if (MapFile::ParseString(line.mid(4, 99), fields) != 4)
            continue;
        bool ok = false;
        const int index = fields.Strings(0).toInt(&ok);
        if (!ok || index < 0 || index >= Entries)
            continue;
        TPaletteEntry &e = palette->palPalEntry[index];
        e.peFlags = 0;
        quint8 *channels[] = {&e.peRed, &e.peGreen, &e.peBlue};
        for (int c = 0; c < 3; ++c) {
            // A bad channel ends the line but keeps those before it: index 5 with 10, x, 30 sets
            // red to 10 and leaves the ramp's green 14 and blue 240. A value of 300 wraps to 44.
            const int value = fields.Strings(c + 1).toInt(&ok);
            if (!ok)
                break;
            *channels[c] = quint8(value & 0xFF);
        }
    }
    return palette;
}

void RenderPalette(QPainter &Canvas, const QRect &Rect, TPaletteRenderDirection Direction, const TLogPalette *Palette)
{
    Canvas.fillRect(Rect, QGuiApplication::palette().color(QPalette::Window));
    if (!Palette || Direction != ptPaletteRenderLeftToRight || Palette->palNumEntries < 3)
        return;
    // 256 entries make n 255 and give 254 strips, 2 pixels each in a Rect 508 wide. The return
    // above for fewer than 3 entries keeps n - 1 from being zero.
    const int n = Palette->palNumEntries - 1;
    const double strip = double(Rect.width()) / (n - 1);
    for (int i = 0; i <= n - 2; ++i) {
        // Both edges are cut from the same product, so each strip starts where the last one ended,
        // without gap or overlap. In a narrow Rect some strips are zero pixels wide.
        const int left = Rect.left() + int(std::trunc(strip * i));
        const int right = Rect.left() + int(std::trunc(strip * (i + 1)));
        const TPaletteEntry &e = Palette->palPalEntry[i];
        Canvas.fillRect(QRect(left, Rect.top(), right - left, Rect.height()), QColor(e.peRed, e.peGreen, e.peBlue));
    }
}

} // namespace MapPalette
