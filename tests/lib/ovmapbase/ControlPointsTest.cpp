// The coordinate converter, the zoned grid formulae and the datum shifts over the control points of
// tests/fixtures/ovmap/control-points.gie: each forward within its tolerance, and each conversion back.
#include "lib/ovmapbase/CoordConverter.h"
#include "lib/ovmapbase/Geomath.h"
#include "lib/ovmapbase/MapCoords.h"
#include "lib/ovmapbase/MapProj.h"
#include "lib/ovmapbase/Redfern.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QStringList>

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

namespace {

// One operation of the fixture with its points, each a pair of accepted input and expected output.
// ReadBlocks fills it by position, so the order of the fields matters. The tolerances belong to
// the block, not the point: a later tolerance line in the same block replaces the earlier one for
// its points too.
struct TBlock {
    QStringList Operation;
    double Tolerance = 0;
    double Back = 0;
    int Line = 0;
    std::vector<std::pair<std::vector<double>, std::vector<double>>> Points;
};

// Brings lengths to metres, so "5 mm" becomes 0.005, while metres and degrees pass through
// unchanged. A missing or unreadable number gives 0, which demands an exact match.
double ToleranceOf(const QStringList &Words)
{
    const double value = Words.value(1).toDouble();
    const QString unit = Words.value(2);
    if (unit == QLatin1String("mm"))
        return value / 1000;
    if (unit == QLatin1String("cm"))
        return value / 100;
    return value; // m, deg
}

std::vector<double> Numbers(const QStringList &Words)
{
    std::vector<double> numbers;
    // Starts at 1 to skip the keyword. A word that is not a number becomes 0 without an error.
    for (qsizetype i = 1; i < Words.size(); ++i)
        numbers.push_back(Words[i].toDouble());
    return numbers;
}

std::vector<TBlock> ReadBlocks()
{
    QFile file(TestSupport::FixturePath(QStringLiteral("ovmap/control-points.gie")));
    // The function returns a value, so a fatal ASSERT cannot be used here. If the file does not
    // open, no blocks come back and the size check in the test stops it.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    std::vector<TBlock> blocks;
    // Kept outside the loop because an expect line pairs with the last accept line before it;
    // several expect lines may share one input.
    std::vector<double> accepted;
    int line = 0;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        // Counted before blank lines and comments are skipped, so the numbers in failure messages
        // match the file.
        ++line;
        const QString text = QString::fromLatin1(raw).trimmed();
        if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
            continue;
        const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words[0] == QLatin1String("operation")) {
            blocks.push_back({words.mid(1), 0, 0, line, {}});
        } else if (words[0] == QLatin1String("tolerance")) {
            // Tolerance, back and expect lines go to the latest block, so an operation line has to
            // come before them.
            blocks.back().Tolerance = ToleranceOf(words);
        } else if (words[0] == QLatin1String("back")) {
            blocks.back().Back = ToleranceOf(words);
        } else if (words[0] == QLatin1String("accept")) {
            accepted = Numbers(words);
        } else if (words[0] == QLatin1String("expect")) {
            blocks.back().Points.push_back({accepted, Numbers(words)});
        } else {
            ADD_FAILURE() << "line " << line << ": " << text.toStdString();
        }
    }
    return blocks;
}

TMapCoordSystem SystemOf(const QString &Name)
{
    return MapCoords::TextAsCoordSystem(Name);
}

} // namespace

TEST(ControlPoints, EveryConversionForwardAndBack)
{
    const std::vector<TBlock> blocks = ReadBlocks();
    // Together with the count at the end, this keeps an empty or shortened fixture from passing
    // without testing anything.
    ASSERT_GE(blocks.size(), 15u);
    int checked = 0;
    for (const TBlock &block : blocks) {
        const QString kind = block.Operation[0];
        for (const auto &[in, out] : block.Points) {
            // The line number is that of the operation, so the input coordinates are added to tell
            // its points apart. Each accept line needs at least two numbers for this.
            const std::string where = "line " + std::to_string(block.Line) + " " +
                                      block.Operation.join(u' ').toStdString() + " at " + std::to_string(in[0]) + "," +
                                      std::to_string(in[1]);
            if (kind.startsWith(QLatin1String("translate"))) {
                // The hemisphere is shared by later conversions and tests, so it is set for each
                // point and put back to south (false) after the checks. These are EXPECTs, so a
                // mismatch does not skip the reset.
                CoordConverter::SetDefaultHemisphere(kind == QLatin1String("translate-north"));
                const TMapCoordSystem from = SystemOf(block.Operation[1]);
                const TMapCoordSystem to = SystemOf(block.Operation[2]);
                double x = 0, y = 0, zone = 0;
                EXPECT_TRUE(CoordConverter::TranslateCoords(from, in[0], in[1], in[2], to, x, y, zone)) << where;
                EXPECT_NEAR(x, out[0], block.Tolerance) << where;
                EXPECT_NEAR(y, out[1], block.Tolerance) << where;
                // The zone is compared just for grid targets, but the way back passes out[2] in
                // either case, so a translate expect line needs three numbers.
                if (GridSystems.Contains(to)) {
                    EXPECT_EQ(zone, out[2]) << where;
                }
                double bx = 0, by = 0, bzone = 0;
                // The way back starts from the published output, not from the x and y just
                // computed, so an error forward cannot be cancelled by the same error in reverse.
                EXPECT_TRUE(CoordConverter::TranslateCoords(to, out[0], out[1], out[2], from, bx, by, bzone)) << where;
                EXPECT_NEAR(bx, in[0], block.Back) << where;
                EXPECT_NEAR(by, in[1], block.Back) << where;
                CoordConverter::SetDefaultHemisphere(false);
            } else if (kind == QLatin1String("redfern")) {
                // The formulae work on a selected coordinate set that other tests change, so it is
                // chosen again for each point.
                Redfern::SetCoordSet(csGDA94);
                double e = 0, n = 0, zone = 0;
                Redfern::LongLatToGrid(in[0], in[1], e, n, zone);
                EXPECT_NEAR(e, out[0], block.Tolerance) << where;
                EXPECT_NEAR(n, out[1], block.Tolerance) << where;
                EXPECT_EQ(zone, out[2]) << where;
                double lng = 0, lat = 0;
                Redfern::GridToLongLat(out[0], out[1], out[2], lng, lat);
                EXPECT_NEAR(lng, in[0], block.Back) << where;
                EXPECT_NEAR(lat, in[1], block.Back) << where;
            } else if (kind == QLatin1String("agd84_wgs84") || kind == QLatin1String("nzgd49_wgs84")) {
                const bool agd = kind == QLatin1String("agd84_wgs84");
                // The shifts change their arguments in place, so the way back here starts from the
                // computed values and tests a round trip. Heights have a fixed tolerance of 0.01,
                // whatever the block states.
                double lng = in[0], lat = in[1], h = in[2];
                agd ? Geomath::agd84_wgs84(lng, lat, h) : Geomath::nzgd49_wgs84(lng, lat, h);
                EXPECT_NEAR(lng, out[0], block.Tolerance) << where;
                EXPECT_NEAR(lat, out[1], block.Tolerance) << where;
                EXPECT_NEAR(h, out[2], 0.01) << where;
                agd ? Geomath::wgs84_agd84(lng, lat, h) : Geomath::wgs84_nzgd49(lng, lat, h);
                EXPECT_NEAR(lng, in[0], block.Back) << where;
                EXPECT_NEAR(lat, in[1], block.Back) << where;
                EXPECT_NEAR(h, in[2], 0.01) << where;
            } else if (kind == QLatin1String("amglat")) {
                // The zone is shared state, set from the operation's second word before the call
                // and put back to 0 afterwards. Mode 4 does the conversion; there is no way back
                // to check here.
                Geomath::SetZone(block.Operation[1].toInt());
                double x = in[0], y = in[1], h = in[2];
                Geomath::AmgLat(x, y, h, 0, 0, 4);
                EXPECT_NEAR(x, out[0], block.Tolerance) << where;
                EXPECT_NEAR(y, out[1], block.Tolerance) << where;
                EXPECT_EQ(Geomath::GetZone(), int(out[2])) << where;
                Geomath::SetZone(0);
            } else if (kind == QLatin1String("projection")) {
                std::unique_ptr<TMapProjection> p;
                switch (SystemOf(block.Operation[1])) {
                case mcMGA94:
                    p = std::make_unique<TMapMGA>();
                    break;
                case mcUTM:
                    p = std::make_unique<TMapUTM>();
                    break;
                case mcAMG84:
                    p = std::make_unique<TMapAMG>();
                    break;
                case mcNZMG:
                    p = std::make_unique<TMapNZMG>();
                    break;
                // A system not named above is tested as NZTM.
                default:
                    p = std::make_unique<TMapNZTM>();
                    break;
                }
                double px = 0, py = 0;
                p->LLToXY(in[0], in[1], px, py);
                EXPECT_NEAR(px, out[0], block.Tolerance) << where;
                EXPECT_NEAR(py, out[1], block.Tolerance) << where;
                EXPECT_EQ(p->PointZone, out[2]) << where;
                // The forward call reports its zone in PointZone, while the inverse takes no zone
                // argument and works from the object's own, so it has to be handed over first.
                p->Zone = p->PointZone;
                double x = 0, y = 0;
                p->XYtoLL(out[0], out[1], x, y);
                EXPECT_NEAR(x, in[0], block.Back) << where;
                EXPECT_NEAR(y, in[1], block.Back) << where;
            } else if (kind == QLatin1String("distance")) {
                // The input is two points in one accept line, four numbers in all, and the result
                // is a single length with no way back.
                const double metres =
                    MapCoords::LogPtDistance(SystemOf(block.Operation[1]), {in[0], in[1]}, {in[2], in[3]});
                EXPECT_NEAR(metres, out[0], block.Tolerance) << where;
            } else {
                ADD_FAILURE() << "unknown operation " << where;
            }
            // Counts points rather than blocks, including those of an unknown operation, which
            // have already failed the test.
            ++checked;
        }
    }
    EXPECT_GE(checked, 20);
}
