// The variable-rate vocabulary as tables: output texts both ways, unit texts both ways with their messages and
// fall-backs, unit classes, first and second units, bitmap sources and the totals of every unit; and the colour
// reduction of rate images.

#include "lib/ovmapbase/MapColorReduce.h"
#include "lib/ovmapbase/MapVRTGlobal.h"
#include "tests/lib/ovutil/RecordingRequests.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace MapVRTGlobal;

namespace {

// Checks the variable-rate lookup tables in both directions, the totals worked out from rate and
// area, and the reduction of images to a palette. The two vocabularies fail differently: an
// unknown output ends in an error, which MessageOf turns into text, while an unknown unit sends a
// message and falls back to Kg/Ha. No database is needed. The colour test compares pixels and
// palettes directly, first on an image of four colours and then on one with thousands.
TEST(MapVRTGlobal, OutputTextsBothWaysAndBitmapSources)
{
    const struct {
        TVRTOutput Output;
        const char *Text;
        bool Bitmap;
    } cases[] = {
        {voFarmScan, "VRTVRC", true}, {voKEE, "KEE", false},        {voRinex, "RINEX", true},
        {voRDS, "RDS", true},         {voFlexiCoil, "FLEXI", true}, {voAgLeader, "AGLEAD", true},
        {voFieldStar, "FLDSTR", true}, {voXMLPolygon, "XML", false}, {voXMLBitmap, "XMLBM", true},
        {voBeeline, "BEE", false},    {voRaven, "RAVEN", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(VRTOutputAsText(c.Output), QLatin1String(c.Text));
        EXPECT_EQ(TextAsVRTOutput(QLatin1String(c.Text)), c.Output);
        EXPECT_EQ(IsVRTBitmapSource(c.Output), c.Bitmap) << c.Text;
    }
    // Neither of these two values has a text, yet the bitmap question is answered for both without
    // an error.
    EXPECT_TRUE(IsVRTBitmapSource(voUnknown));
    EXPECT_FALSE(IsVRTBitmapSource(voOlvenmar));
    for (TVRTOutput none : {voUnknown, voOlvenmar})
        EXPECT_EQ(TestSupport::MessageOf([&] { VRTOutputAsText(none); }), QStringLiteral("Unknown output"));
    // Output texts must match exactly: lower case or a trailing blank is enough to be refused,
    // unlike the unit texts below.
    for (const char *text : {"xml", "XML ", "", "OLV"})
        EXPECT_EQ(TestSupport::MessageOf([&] { TextAsVRTOutput(QLatin1String(text)); }),
                  QStringLiteral("Unknown output"))
            << text;
}

TEST(MapVRTGlobal, UnitTextsClassesAndParts)
{
    // Collects the messages that the unit lookups send, so it has to exist before the first
    // lookup.
    TRecordingRequests requests;
    const struct {
        TVRTUnit Unit;
        const char *Text, *Class, *First, *Second;
    } cases[] = {
        {vuGramsHa, "g/Ha", "Weight", "g", "Ha"},
        {vuPoundsAcre, "lb/Acre", "Volume", "lb", "Acre"},
        {vuPoundsHa, "lb/Ha", "Weight", "lb", "Ha"},
        {vuThousandSeedsAcre, "1000 Seeds/Acre", "Count", "1000 Seeds", "Acre"},
        {vuUSGallonsHa, "US Gallons/Ha", "Volume", "US Gallons", "Ha"},
        {vuCentimetres, "cm", "Depth", "cm", "cm"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(VRTUnitAsText(c.Unit), QLatin1String(c.Text));
        EXPECT_EQ(TextAsVRTUnit(QLatin1String(c.Text)), c.Unit);
        EXPECT_EQ(TextAsVRTUnit(QString::fromLatin1(c.Text).toUpper()), c.Unit) << "any case";
        EXPECT_EQ(GetVRTUnitType(QLatin1String(c.Text)), QLatin1String(c.Class)) << c.Text;
        // The parts are what stands before and after the slash. A text without one, such as cm, is
        // returned whole for both.
        EXPECT_EQ(GetFirstUnit(QLatin1String(c.Text)), QLatin1String(c.First));
        EXPECT_EQ(GetSecondUnit(QLatin1String(c.Text)), QLatin1String(c.Second));
    }
    // Every unit of the table round-trips, in order.
    for (int i = 0; i < 18; ++i) {
        // The table is in the order of the unit values, so a unit's number is also its index; a
        // new unit has to keep that.
        EXPECT_EQ(VRTUnits()[i].Unit, i);
        EXPECT_EQ(TextAsVRTUnit(VRTUnitAsText(i)), i);
    }
    // Checked before the deliberate failures below, which would fill the list.
    EXPECT_TRUE(requests.Messages.isEmpty());
    EXPECT_EQ(GetVRTUnitType(QStringLiteral("cM")), QStringLiteral("Weight")) << "the class match is exact";
    EXPECT_EQ(GetVRTUnitType(QStringLiteral("Furlongs")), QStringLiteral("Weight"));
    // The table ends at 17, so 18 is the first number past it.
    EXPECT_EQ(VRTUnitAsText(18), QStringLiteral("Kg/Ha"));
    EXPECT_EQ(TextAsVRTUnit(QStringLiteral("Pecks/Ha")), vuKiloGramsHa);
    // There are two messages for four failed lookups: GetVRTUnitType falls back to Weight without
    // a word, and only the text conversions report.
    EXPECT_EQ(requests.Messages, (QStringList{QStringLiteral("Unable to find VRT Unit ID#18!"),
                                              QStringLiteral("Unable to find VRT Unit Pecks/Ha!")}));
}

TEST(MapVRTGlobal, TotalsOfEveryUnit)
{
    // 2 ha (20 000 m2) at a rate of 5; an acre is 4046.8564224 m2.
    const double area = 20000, rate = 5, acres = area / 4046.8564224;
    // 5 g/ha on 2 ha is 10 g, and the total is given in kilograms: 0.01. Millilitres become litres
    // in the same way.
    for (TVRTUnit unit : {vuGramsHa, vuMillilitresHa})
        EXPECT_DOUBLE_EQ(CalcTotalUnits(unit, rate, area), 0.01);
    // 5 t/ha on 2 ha is 10 t, given as 10000 kg.
    EXPECT_DOUBLE_EQ(CalcTotalUnits(vuTonnesHa, rate, area), 10000);
    for (TVRTUnit unit :
         {vuKiloGramsHa, vuLitresHa, vuThousandSeedsHa, vuBushelsHa, vuPoundsHa, vuGallonsHa, vuUSGallonsHa})
        EXPECT_DOUBLE_EQ(CalcTotalUnits(unit, rate, area), 10) << int(unit);
    // 20000 m2 is about 4.942 acres, so a rate of 5 gives about 24.71 in the rate's own unit. The
    // tolerance allows for rounding in the conversion.
    for (TVRTUnit unit : {vuPoundsAcre, vuGallonsAcre, vuThousandSeedsAcre, vuUSGallonsAcre, vuBushelsAcre,
                          vuKiloGramsAcre, vuLitresAcre})
        EXPECT_NEAR(CalcTotalUnits(unit, rate, area), rate * acres, 1e-9) << int(unit);
    EXPECT_NEAR(CalcTotalUnits(vuKiloGramsAcre, 10, 4046.8564224), 10, 1e-12) << "an acre at 10 per acre";
    // A depth does not add up over an area, so the rate comes back unchanged.
    EXPECT_EQ(CalcTotalUnits(vuCentimetres, 12.5, area), 12.5);
    EXPECT_EQ(TestSupport::MessageOf([&] { CalcTotalUnits(18, rate, area); }),
              QStringLiteral("Unsupport VRTUnit in CalcTotal"));
}

TEST(MapColorReduce, FewColoursStayExactAndPhotographsMapToTheNearest)
{
    // Four colours keep themselves exactly at either depth.
    QImage four(8, 8, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 200, 0), qRgb(10, 20, 250), qRgb(255, 255, 255)};
    // The index moves on every second column and every row, so each row holds all four colours in
    // pairs.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            four.setPixel(x, y, colours[(x / 2 + y) % 4]);
    EXPECT_EQ(MapColorReduce::BitCount(four), 32);
    for (int bits : {4, 8}) {
        const QImage reduced = MapColorReduce::ReduceColors(four, bits);
        // The pixels take one byte each even when 4 bits are asked for; the depth only limits the
        // number of palette entries.
        EXPECT_EQ(reduced.format(), QImage::Format_Indexed8);
        EXPECT_EQ(reduced.colorCount(), 4);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(reduced.pixel(x, y) | 0xFF000000u, four.pixel(x, y)) << x << "," << y;
        // BitCount goes by the size of the palette: four entries give 4 even when the image was
        // reduced with 8.
        EXPECT_EQ(MapColorReduce::BitCount(reduced), 4);
    }
    // A smooth picture of many colours: at most 16 and 256 entries, each pixel on its nearest entry.
    QImage photo(64, 48, QImage::Format_RGB32);
    // Red depends only on x and green only on y, so all 64 * 48 = 3072 pixels differ in colour,
    // far more than either palette can hold.
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) % 256));
    for (int bits : {4, 8}) {
        const QImage reduced = MapColorReduce::ReduceColors(photo, bits);
        ASSERT_LE(reduced.colorCount(), 1 << bits);
        // More than 8 or 128 entries must be used, so a reduction that falls back to a handful of
        // colours fails. It also puts the larger palette above 16 entries, where BitCount has to
        // answer 8.
        EXPECT_GT(reduced.colorCount(), (1 << bits) / 2);
        EXPECT_EQ(MapColorReduce::BitCount(reduced), bits);
        const QList<QRgb> palette = reduced.colorTable();
        for (int y = 0; y < photo.height(); y += 3)
            for (int x = 0; x < photo.width(); x += 3) {
                // Squared distance in red, green and blue; leaving out the root does not change
                // which entry is nearest.
                const auto distance = [&](QRgb A) {
                    const QRgb B = photo.pixel(x, y);
                    const int r = qRed(A) - qRed(B), g = qGreen(A) - qGreen(B), b = qBlue(A) - qBlue(B);
                    return r * r + g * g + b * b;
                };
                int best = distance(palette[0]);
                for (QRgb entry : palette)
                    best = std::min(best, distance(entry));
                // Compares distances and not indexes, because two entries can be equally near and
                // either is then right.
                ASSERT_EQ(distance(palette[reduced.pixelIndex(x, y)]), best) << x << "," << y << " at " << bits;
            }
    }
}

} // namespace
