// The palette unit: the built-in ramps, the colour modes and their shared blocks, palettes by ID from a map
// database made from the schema, spreads and fills, the palette text both ways, look-ups and the colour bar.

#include "lib/ovmapbase/MapPalette.h"
#include "platform/rtl/Random.h"
#include "tests/lib/ovmapbase/MapModelFixture.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QPalette>

using namespace MapModelFixture;
using namespace MapPalette;

namespace {

// Channels are held as plain ints so that a test can compare a whole colour in one step and a
// failure can print it as numbers.
struct Rgb3 {
    int R, G, B;
    bool operator==(const Rgb3 &) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages, so it must
// stay in the namespace of Rgb3 and keep this name and signature.
void PrintTo(const Rgb3 &C, std::ostream *Out)
{
    *Out << "(" << C.R << "," << C.G << "," << C.B << ")";
}

// Neither the pointer nor the index is checked: P must not be null and Index must lie within the
// palette's entries, 0 to 255 for the full ones made here.
Rgb3 At(const TLogPalette *P, int Index)
{
    const TPaletteEntry &e = P->palPalEntry[Index];
    return {e.peRed, e.peGreen, e.peBlue};
}

// Packs red in the lowest byte, then green, then blue, so ColorOf(1, 2, 3) is 0x030201. Each
// channel must be 0 to 255; a larger one would spill into the next channel's bits.
constexpr TColor ColorOf(int R, int G, int B)
{
    return R | (G << 8) | (B << 16);
}

// Owns a palette made by the unit.
struct Owned {
    // Takes over the block: the caller must not dispose of it again, and a pointer read from P is
    // good only while this object lives.
    explicit Owned(PLogPalette P) : P(P) {}
    ~Owned() { DisposePalette(P); }
    // A copy would dispose of the same block twice. Ramp can still return an Owned by value,
    // because a returned prvalue is built directly in the caller's object.
    Owned(const Owned &) = delete;
    Owned &operator=(const Owned &) = delete;
    PLogPalette P;
};

// Hands back a duplicate rather than the block that was filled, so each test using a ramp also
// relies on DuplicatePalette. The filled block is disposed of on return, after the copy has been
// made.
Owned Ramp(TPaletteType Type)
{
    Owned o(NewPalette());
    FetchPalette(o.P, Type);
    return Owned(DuplicatePalette(o.P));
}

TEST(MapPalette, BuiltInRampsAtTheirSharedIndexes)
{
    // Entries at the joins matter most here. The blue to red ramp has its joins at 86 and 171, and
    // index 43 is half of the first stretch: 255 * 43 / 86 = 127.5, cut to 127. The
    // btPurpleThruRed ramp instead repeats the join colour on two neighbouring indexes, such as 51
    // and 52.
    const struct {
        TPaletteType Type;
        int Index;
        Rgb3 Colour;
    } cases[] = {
        {ptBlueGreenYellowRed, 0, {0, 0, 255}},    {ptBlueGreenYellowRed, 43, {0, 127, 127}},
        {ptBlueGreenYellowRed, 86, {0, 255, 0}},   {ptBlueGreenYellowRed, 171, {255, 255, 0}},
        {ptBlueGreenYellowRed, 255, {255, 0, 0}},  {ptRedYellowGreenBlue, 0, {255, 0, 0}},
        {ptRedYellowGreenBlue, 86, {255, 255, 0}}, {ptRedYellowGreenBlue, 171, {0, 255, 0}},
        {ptRedYellowGreenBlue, 255, {0, 0, 255}},  {ptGreyLightToDark, 0, {255, 255, 255}},
        {ptGreyLightToDark, 255, {0, 0, 0}},       {ptGreyDarkToLight, 0, {0, 0, 0}},
        {ptGreyDarkToLight, 128, {128, 128, 128}}, {ptGreyDarkToLight, 255, {255, 255, 255}},
        {btPurpleThruRed, 0, {0, 0, 0}},           {btPurpleThruRed, 51, {255, 0, 255}},
        {btPurpleThruRed, 52, {255, 0, 255}},      {btPurpleThruRed, 103, {0, 0, 255}},
        {btPurpleThruRed, 104, {0, 0, 255}},       {btPurpleThruRed, 155, {0, 255, 0}},
        {btPurpleThruRed, 156, {0, 255, 0}},       {btPurpleThruRed, 207, {255, 255, 0}},
        {btPurpleThruRed, 208, {255, 255, 0}},     {btPurpleThruRed, 255, {255, 0, 0}},
    };
    for (const auto &c : cases) {
        Owned p = Ramp(c.Type);
        EXPECT_EQ(At(p.P, c.Index), c.Colour) << "ramp " << c.Type << " index " << c.Index;
        // 0x0300 is 768 in decimal, the number the palette text carries in its Version line.
        EXPECT_EQ(p.P->palVersion, 0x0300);
        EXPECT_EQ(p.P->palNumEntries, 256);
    }
    Owned p(NewPalette());
    try {
        // A value with no ramp must raise the exception; the failure on the next line is reached
        // just when the call returns normally.
        FetchPalette(p.P, TPaletteType(5));
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unknown palette"));
    }
}

TEST(MapPalette, ColourModesShareTheirBlocksAndMakeNewOnesForCustomAndMulticolour)
{
    // Modes naming the same ramp give the same lasting block.
    EXPECT_EQ(FileDataGetPalette(cmAuto), FileDataGetPalette(cmBlueGreenRed));
    EXPECT_EQ(FileDataGetPalette(cmHighMedLow), FileDataGetPalette(cmRedGreenBlue));
    EXPECT_NE(FileDataGetPalette(cmAuto), FileDataGetPalette(cmHighMedLow));
    EXPECT_EQ(At(FileDataGetPalette(cmAuto), 0), (Rgb3{0, 0, 255}));
    EXPECT_EQ(At(FileDataGetPalette(cmHighMedLow), 0), (Rgb3{255, 0, 0}));

    // The spread buffer is rewritten by each of its modes.
    const struct {
        TColorMode Mode;
        Rgb3 First, Last;
    } spreads[] = {{cmGrey, {0, 0, 0}, {255, 255, 255}},
                   {cmGrey2, {255, 255, 255}, {0, 0, 0}},
                   {cmRed, {0, 0, 0}, {255, 0, 0}},
                   {cmBlue, {0, 0, 0}, {0, 0, 255}},
                   {cmGreen, {0, 0, 0}, {0, 255, 0}}};
    // The grey modes, red, blue and green share this one block, so a pointer kept from an earlier
    // call shows whatever mode was asked for last. A holder that needs the colours to last has to
    // duplicate them, as is done on the next line.
    PLogPalette buffer = FileDataGetPalette(cmGrey);
    Owned kept(DuplicatePalette(buffer));
    for (const auto &s : spreads) {
        PLogPalette p = FileDataGetPalette(s.Mode);
        EXPECT_EQ(p, buffer) << s.Mode;
        EXPECT_EQ(At(p, 0), s.First) << s.Mode;
        EXPECT_EQ(At(p, 255), s.Last) << s.Mode;
    }
    // Fetched for grey, but cmGreen is the last row of the table above, so the block now ends in
    // green. Reordering the rows changes what must be expected here.
    EXPECT_EQ(At(buffer, 255), (Rgb3{0, 255, 0}));
    // The copy taken earlier still holds the grey ramp.
    EXPECT_EQ(At(kept.P, 255), (Rgb3{255, 255, 255}));

    // Custom palettes are drawn from the random sequence. A fixed seed makes the two draws
    // repeatable, and the second differs from the first because the sequence has moved on.
    Random::SetRandSeed(1);
    Owned custom1(FileDataGetPalette(cmCustom));
    Owned custom2(FileDataGetPalette(cmCustom));
    EXPECT_NE(custom1.P, custom2.P);
    EXPECT_NE(LogPaletteToText(custom1.P), LogPaletteToText(custom2.P));

    // Multicolour draws from its own fixed seed: two calls give equal colours in separate blocks,
    // and the seed in force before them must be back afterwards.
    const quint32 seed = Random::RandSeed();
    Owned multi1(FileDataGetPalette(cmMulticolor));
    Owned multi2(FileDataGetPalette(cmMulticolor));
    EXPECT_NE(multi1.P, multi2.P);
    EXPECT_EQ(LogPaletteToText(multi1.P), LogPaletteToText(multi2.P));
    EXPECT_EQ(At(multi1.P, 0), (Rgb3{255, 255, 255}));
    EXPECT_EQ(Random::RandSeed(), seed);
    // The same as a fresh draw from the fixed seed.
    Random::SetRandSeed(9294703);
    const int r = Random::Random(255);
    // The product is cut to its low 8 bits: with r = 10, 2550 becomes 246. Entry 0 is white, so
    // entry 1 takes the first number drawn.
    EXPECT_EQ(multi1.P->palPalEntry[1].peRed, quint8(255 * r));

    // A shared block disposed of (as by a holder that took it for its own) stays: the next block made is
    // another, and the modes still give their ramps.
    for (const TColorMode mode : {cmRed, cmAuto}) {
        { Owned wrongly(FileDataGetPalette(mode)); }
        // Made after the inner scope has run the disposal. Had the shared block really been freed,
        // the allocator could hand out the same address here, which the comparison would show.
        Owned fresh(NewPalette());
        EXPECT_NE(fresh.P, FileDataGetPalette(mode)) << mode;
    }
    EXPECT_EQ(At(FileDataGetPalette(cmAuto), 0), (Rgb3{0, 0, 255}));
    EXPECT_EQ(At(FileDataGetPalette(cmRed), 255), (Rgb3{255, 0, 0}));

    try {
        FileDataGetPalette(TColorMode(11));
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unknown ColorMode"));
    }
}

TEST(MapPalette, TextWrittenLineForLineAndReadBack)
{
    Owned grey = Ramp(ptGreyDarkToLight);
    const QString text = LogPaletteToText(grey.P);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // Three header lines and 256 entries, with no line break after the last one. This is an
    // assertion because the checks below index up to 258.
    ASSERT_EQ(lines.size(), 259);
    EXPECT_EQ(lines[0], QStringLiteral("$VerdoskPalette"));
    EXPECT_EQ(lines[1], QStringLiteral("Version=768"));
    EXPECT_EQ(lines[2], QStringLiteral("Size=256"));
    EXPECT_EQ(lines[3], QStringLiteral("RGB=0,0,0,0"));
    EXPECT_EQ(lines[131], QStringLiteral("RGB=128,128,128,128"));
    EXPECT_EQ(lines[258], QStringLiteral("RGB=255,255,255,255"));
    Owned back(TextToLogPalette(text));
    EXPECT_EQ(LogPaletteToText(back.P), text);
    // The grey ramp has equal channels, so a mix-up of red, green and blue would pass there; these
    // mixed colours bring it out.
    Owned multi(FileDataGetPalette(cmMulticolor));
    Owned multiBack(TextToLogPalette(LogPaletteToText(multi.P)));
    EXPECT_EQ(LogPaletteToText(multiBack.P), LogPaletteToText(multi.P));
}

TEST(MapPalette, TextReaderTakesGoodLinesAndSkipsBadOnes)
{
    // The reader starts from this ramp and overwrites single entries, so a skipped line is
    // recognised by the entry still matching base.
    Owned base = Ramp(ptBlueGreenYellowRed);
    const struct {
        const char *Text;
        int Index;
        Rgb3 Colour; // at Index afterwards
    } cases[] = {
        {"rgb=5,1,2,3", 5, {1, 2, 3}},
        {"Rgb:5,1,2,3\r\nRGB=6,7,8,9", 6, {7, 8, 9}},
        {"xRGB=5,1,2,3", 5, At(base.P, 5)},                           // not at the line's start
        {"RGB=300,1,2,3", 44, At(base.P, 44)},                        // index outside 0-255 (300 & 255 = 44 untouched)
        {"RGB=-1,1,2,3", 255, At(base.P, 255)},                       // negative index
        {"RGB=5,1,2", 5, At(base.P, 5)},                              // three fields
        {"RGB=5,1,2,3,4", 5, At(base.P, 5)},                          // five fields
        {"RGB=5.0,1,2,3", 5, At(base.P, 5)},                          // index not an integer
        {"RGB=7,256,511,-1", 7, {0, 255, 255}},                       // lowest 8 bits
        {"RGB=8,10,x,30", 8, {10, At(base.P, 8).G, At(base.P, 8).B}}, // stops at the bad channel
        {"RGB=9,x,20,30", 9, At(base.P, 9)},
        {"$VerdoskPalette\nVersion=1\nSize=3\nRGB=10,1,1,1", 10, {1, 1, 1}}, // header not checked, LF only
    };
    for (const auto &c : cases) {
        Owned p(TextToLogPalette(QLatin1String(c.Text)));
        EXPECT_EQ(At(p.P, c.Index), c.Colour) << c.Text;
        EXPECT_EQ(p.P->palNumEntries, 256) << c.Text;
        // Everything else stays the default ramp.
        int changed = 0;
        for (int i = 0; i < 256; ++i)
            changed += !(At(p.P, i) == At(base.P, i));
        // Two is the most that a row writes: the one with two lines sets entries 5 and 6.
        EXPECT_LE(changed, 2) << c.Text;
    }
    // Empty text is no error: it gives the complete default ramp.
    Owned empty(TextToLogPalette(QString()));
    EXPECT_EQ(LogPaletteToText(empty.P), LogPaletteToText(base.P));
}

TEST(MapPalette, SpreadsAndFills)
{
    Owned p(NewPalette());
    // Makes entry i equal to {i, i, i}, which lets the checks below recognise an untouched entry
    // by its index.
    PaletteSpread(0, 255, p.P, 0, 0, 0, 255, 255, 255);
    EXPECT_EQ(At(p.P, 255), (Rgb3{255, 255, 255}));
    EXPECT_EQ(At(p.P, 128), (Rgb3{128, 128, 128}));
    // Downward channels truncate toward zero: 255 - 255/3 * 1 = 170.
    PaletteRGBSpread(10, 13, p.P, ColorOf(255, 0, 30), ColorOf(0, 255, 0));
    EXPECT_EQ(At(p.P, 10), (Rgb3{255, 0, 30}));
    // One step of three: red falls by 85 from 255, green rises by 85 from 0, and blue falls by 10
    // from 30.
    EXPECT_EQ(At(p.P, 11), (Rgb3{170, 85, 20}));
    EXPECT_EQ(At(p.P, 13), (Rgb3{0, 255, 0}));
    // One index or a reversed range: nothing set.
    PaletteSpread(20, 20, p.P, 1, 2, 3, 4, 5, 6);
    PaletteSpread(30, 21, p.P, 1, 2, 3, 4, 5, 6);
    EXPECT_EQ(At(p.P, 20), (Rgb3{20, 20, 20}));
    EXPECT_EQ(At(p.P, 25), (Rgb3{25, 25, 25}));
    PaletteRGBFill(40, 42, p.P, ColorOf(9, 8, 7));
    EXPECT_EQ(At(p.P, 39), (Rgb3{39, 39, 39}));
    EXPECT_EQ(At(p.P, 40), (Rgb3{9, 8, 7}));
    EXPECT_EQ(At(p.P, 42), (Rgb3{9, 8, 7}));
    EXPECT_EQ(At(p.P, 43), (Rgb3{43, 43, 43}));
    PaletteRGBFill(50, 49, p.P, 0);
    EXPECT_EQ(At(p.P, 50), (Rgb3{50, 50, 50}));

    // The bounds are checked before the order of the two ends: {256, 0} is reversed, which would
    // otherwise set nothing, yet it must throw.
    const struct {
        int From, To;
    } bad[] = {{0, 256}, {256, 0}, {256, 300}, {-1, 10}};
    for (const auto &b : bad) {
        try {
            PaletteSpread(b.From, b.To, p.P, 0, 0, 0, 1, 1, 1);
            ADD_FAILURE() << b.From << ".." << b.To;
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("PaletteSpread: Size of Palette exceeded"));
        }
        // Adding 300 puts the upper end past 255 in each row, for example 0 to 556, so the fill is
        // refused whatever its lower end is.
        EXPECT_THROW(PaletteRGBFill(b.From, b.To + 300, p.P, 0), Exception) << b.From;
    }
    EXPECT_EQ(At(p.P, 0), (Rgb3{0, 0, 0}));
}

TEST(MapPalette, LookUpsByValueIndexAndColour)
{
    Owned grey = Ramp(ptGreyDarkToLight);
    // Range is a width and not an upper limit: 2.5 from a minimum of 2 with range 1 lies halfway,
    // and 127.5 is cut to 127. A zero range gives the middle entry 128, a quotient that overflows
    // gives 255, and a NaN gives 0. On the grey ramp the colour returned reveals the index chosen.
    const struct {
        double Value, Min, Range;
        int Index;
    } values[] = {
        {0, 0, 10, 0},           {10, 0, 10, 255},         {5, 0, 10, 127},  {7, 7, 0, 128},
        {2.5, 2, 1, 127},        {-5, 0, 10, 0},           {15, 0, 10, 255}, // outside the range: the end entries
        {1e300, 0, 1e-300, 255}, {std::nan(""), 0, 10, 0},
    };
    for (const auto &v : values) {
        EXPECT_EQ(FileDataGetColor(v.Value, v.Min, v.Range, grey.P), ColorOf(v.Index, v.Index, v.Index))
            << v.Value << " in " << v.Min << "+" << v.Range;
        EXPECT_EQ(FileDataGetColour(v.Value, v.Min, v.Range, grey.P), ColorOf(v.Index, v.Index, v.Index));
    }
    EXPECT_EQ(GetPaletteColorByIndex(grey.P, 3), ColorOf(3, 3, 3));
    // An index outside the palette is moved to the nearer end instead of failing.
    EXPECT_EQ(GetPaletteColorByIndex(grey.P, 999), ColorOf(255, 255, 255));
    EXPECT_EQ(GetPaletteColorByIndex(grey.P, -4), ColorOf(0, 0, 0));

    Owned p(DuplicatePalette(grey.P));
    // Two entries get the same colour, so the exact look-up has to return the first of them. A
    // colour that is near but not present gives -1.
    PaletteRGBFill(100, 101, p.P, ColorOf(1, 2, 3));
    EXPECT_EQ(GetPaletteIndex(p.P, ColorOf(1, 2, 3)), 100);
    EXPECT_EQ(GetPaletteIndex(p.P, ColorOf(1, 1, 2)), -1);
    EXPECT_EQ(GetPaletteIndex(nullptr, 0), -1);
    // Pure red shows that channel differences are squared: for a grey g, (255 - g)² + 2g² is
    // smallest at g = 85, whereas summing plain differences would choose 0.
    const struct {
        TColor Colour;
        int Index;
    } nearest[] = {{ColorOf(1, 2, 3), 100}, {ColorOf(10, 11, 9), 10}, {ColorOf(255, 0, 0), 85}, {ColorOf(0, 0, 0), 0}};
    for (const auto &n : nearest)
        EXPECT_EQ(GetNearestPaletteIndex(p.P, n.Colour), n.Index) << std::hex << n.Colour;
    EXPECT_EQ(GetNearestPaletteIndex(nullptr, 0), -1);
    // Equally near two entries: the first.
    PaletteRGBFill(0, 255, p.P, ColorOf(200, 200, 200));
    PaletteRGBFill(5, 5, p.P, ColorOf(10, 0, 0));
    PaletteRGBFill(6, 6, p.P, ColorOf(0, 10, 0));
    // Both entries are at a squared distance of 50, so the lower index wins. For (4, 6, 0) below,
    // the distances are 72 and 32, so entry 6 is taken.
    EXPECT_EQ(GetNearestPaletteIndex(p.P, ColorOf(5, 5, 0)), 5);
    EXPECT_EQ(GetNearestPaletteIndex(p.P, ColorOf(4, 6, 0)), 6);
}

// Adds nothing to the fixture; it gives these database tests a group name of their own.
class MapPaletteStore : public MapModel {};

TEST_F(MapPaletteStore, PalettesByID)
{
    Owned red = Ramp(ptRedYellowGreenBlue);
    {
        TovQuery q;
        q.SetDatabaseName(MapAlias);
        q.SetSQL(QStringLiteral(
            "INSERT INTO MapPalettes (PaletteID, Description, Construct, Hidden) VALUES (:ID, :D, :C, 0)"));
        // Values are set by position, following the order of :ID, :D and :C in the statement, so
        // the two must be changed together.
        q.Params().Items(0).SetValue(7);
        q.Params().Items(1).SetValue(QStringLiteral("Mine"));
        q.Params().Items(2).SetValue(QStringLiteral("$VerdoskPalette\r\nRGB=3,4,5,6"));
        q.ExecSQL();
    }
    // The fixed negative IDs do not follow the order of the ramp types, hence the explicit pairs.
    const QMap<int, TPaletteType> builtIn{{-2, ptBlueGreenYellowRed},
                                          {-3, ptGreyLightToDark},
                                          {-4, ptGreyDarkToLight},
                                          {-5, btPurpleThruRed},
                                          {-6, ptRedYellowGreenBlue}};
    for (auto b = builtIn.begin(); b != builtIn.end(); ++b) {
        Owned p(FileDataGetPaletteID(b.key()));
        // The temporary ramp lives until the end of the full expression, so its pointer is still
        // valid while the text is made.
        EXPECT_EQ(LogPaletteToText(p.P), LogPaletteToText(Ramp(b.value()).P)) << b.key();
    }
    Owned stored(FileDataGetPaletteID(7));
    EXPECT_EQ(At(stored.P, 3), (Rgb3{4, 5, 6}));
    EXPECT_EQ(At(stored.P, 0), (Rgb3{0, 0, 255}));
    // Neither ID has a palette. Both fall back to the red to blue ramp, not to the blue to red one
    // that the text reader starts from.
    for (int missing : {-1, 8}) {
        Owned p(FileDataGetPaletteID(missing));
        EXPECT_EQ(LogPaletteToText(p.P), LogPaletteToText(red.P)) << missing;
    }
}

TEST(MapPalette, ColourBarShows254EntriesOverTheBackground)
{
    Owned grey = Ramp(ptGreyDarkToLight);
    // A distinct last-but-one entry, to show it is left out.
    PaletteRGBFill(254, 255, grey.P, ColorOf(255, 0, 0));
    const QColor background = QGuiApplication::palette().color(QPalette::Window);
    for (int width : {254, 508}) {
        // Leaves a margin of 10 pixels at each side and 1 above and below, in a colour the bar
        // does not use, so that drawing outside the rectangle shows up.
        QImage image(width + 20, 12, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        {
            // The painter has its own scope so that it has finished with the image before the
            // pixels are read.
            QPainter painter(&image);
            RenderPalette(painter, QRect(10, 1, width, 10), ptPaletteRenderLeftToRight, grey.P);
        }
        // One or two pixels per entry. At width 508 the last pixel, x = 507, shows entry 253, so
        // the red entries 254 and 255 must not appear.
        const int per = width / 254;
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(image.pixelColor(10 + x, 5), QColor(x / per, x / per, x / per)) << width << " at " << x;
        EXPECT_EQ(image.pixelColor(9, 5), QColor(Qt::magenta));
        EXPECT_EQ(image.pixelColor(10 + width, 5), QColor(Qt::magenta));
        EXPECT_EQ(image.pixelColor(10, 0), QColor(Qt::magenta));
        // Writes a picture just when the environment variable is set, so an ordinary run leaves no
        // file behind.
        if (width == 508 && qEnvironmentVariableIsSet("VEK_SCREENSHOT_DIR"))
            image.save(qEnvironmentVariable("VEK_SCREENSHOT_DIR") + QStringLiteral("/MapPaletteBar.png"));
    }
    // Nothing but the background for nil, the other direction or a tiny palette.
    Owned tiny(DuplicatePalette(grey.P));
    // Changed on a copy, since the loop below still needs the grey palette at its full size.
    tiny.P->palNumEntries = 2;
    // The element type is spelled out because nullptr and the palette pointers would not deduce to
    // a common one.
    for (const TLogPalette *p : std::initializer_list<const TLogPalette *>{nullptr, grey.P, tiny.P}) {
        QImage image(40, 10, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        {
            QPainter painter(&image);
            // The full palette is paired with the other direction, while nil and the tiny one use
            // the direction that does draw, so each case has a single reason for staying empty.
            RenderPalette(painter, image.rect(), p == grey.P ? ptPaletteRenderBottomToTop : ptPaletteRenderLeftToRight,
                          p);
        }
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(image.pixelColor(x, 5), background);
    }
}

} // namespace

namespace {

TEST(MapPalette, ShippedPaletteFilesSpreadFromWhite)
{
    const struct {
        const char *Name;
        TColor To;
    } files[] = {{"White To Blue.vdp", ColorOf(0, 0, 255)},
                 {"White To Red.vdp", ColorOf(255, 0, 0)},
                 {"White To Green.vdp", ColorOf(0, 255, 0)},
                 {"White To Yellow.vdp", ColorOf(255, 255, 0)}};
    for (const auto &f : files) {
        QFile file(TestSupport::SourcePath(QStringLiteral("resources/")) + QLatin1String(f.Name));
        // Opened without text translation, so the CR LF line ends reach the comparison with the
        // writer's output unchanged.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << f.Name;
        const QString text = QString::fromLatin1(file.readAll());
        Owned expected(NewPalette());
        // For the red file, entry i is {255, 255 - i, 255 - i}: entry 85 is {255, 170, 170}.
        PaletteRGBSpread(0, 255, expected.P, ColorOf(255, 255, 255), f.To);
        // Written exactly as the palette writer writes, so the file reads back to the spread.
        EXPECT_EQ(text, LogPaletteToText(expected.P)) << f.Name;
        Owned read(TextToLogPalette(text));
        EXPECT_EQ(LogPaletteToText(read.P), text) << f.Name;
    }
}

} // namespace
