// A drawing exchange file and a MapInfo file of 50,000 polylines of 50 vertices each, written in the run. The
// reading pass (the drawing read pair by pair with every value converted and every entity gathered, but on an
// entity type that makes no object, and one point so that one pass suffices) and the full import into a layer are set against the parsing floor: the same
// file read line by line with every number converted by std::from_chars (goal at most 3x for the reading pass).
// Where libgdal-dev was found at configure time, GDAL's reader of the same drawing gives a second ratio. The
// MapInfo file has no separate reading pass: its full import is set against its floor.
#include "bench/RatioReporter.h"
#include "lib/ovmapbase/MapFileDXF.h"
#include "lib/ovmapbase/MapFileMapInfo.h"

#ifdef VEK_HAVE_GDAL
#include <gdal.h>
#include <ogr_api.h>
#endif

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <charconv>
#include <cstdio>
#include <memory>

namespace {

// 50,000 lines of 50 vertices make 2,500,000, the figure shown in the vertices counters.
constexpr int Polylines = 50000;
constexpr int Vertices = 50;

// Writes the three files when it is constructed and holds the temporary directory, which is
// deleted with it. It must therefore live as long as any benchmark that reads the files.
struct TFixture {
    QTemporaryDir Dir;
    QString Dxf, DxfSkipped, Mif;
    TFixture()
    {
        Dxf = Dir.path() + QStringLiteral("/lines.dxf");
        DxfSkipped = Dir.path() + QStringLiteral("/skipped.dxf");
        Mif = Dir.path() + QStringLiteral("/lines.mif");
        QByteArray dxf, skipped, mif = "Version 300\r\nColumns 1\r\n  ID Integer\r\nData\r\n";
        // Room for the whole drawing, so that appending doesn't copy it again and again. A vertex
        // takes 65 bytes and a polyline 48 more, about 164.9 million bytes in all, within the
        // 167,772,160 reserved.
        dxf.reserve(160 << 20);
        const auto number = [](double V) { return QByteArray::number(V, 'f', 9); };
        for (int i = 0; i < Polylines; ++i) {
            // The entity name stays open as %1, so that one text serves both drawings.
            QByteArray entity = "  0\r\n%1\r\n  8\r\nROADS\r\n 62\r\n1\r\n";
            QByteArray points = "Pline " + QByteArray::number(Vertices) + "\r\n";
            const double x0 = 150 + (i % 300) * 0.002, y0 = -30 - (i / 300) * 0.002;
            for (int v = 0; v < Vertices; ++v) {
                const QByteArray x = number(x0 + v * 0.00003), y = number(y0 - (v % 7) * 0.00001);
                entity += "  0\r\nVERTEX\r\n  8\r\nROADS\r\n 10\r\n" + x + "\r\n 20\r\n" + y + "\r\n";
                points += x + ' ' + y + "\r\n";
            }
            entity += "  0\r\nSEQEND\r\n";
            // replace() changes the array in place, so the first drawing works on a copy and the
            // second uses up the original. Both names have eight letters, which keeps the two
            // drawings equally long apart from the added point.
            dxf += QByteArray(entity).replace("%1", "POLYLINE");
            skipped += entity.replace("%1", "POLYLINX");
            mif += points + "    Pen (1,2,255)\r\n";
        }
        // A drawing needs its section and end marks around the entities; the MapInfo text already
        // has its header and is written as it stands.
        const auto write = [](const QString &Name, const QByteArray &Entities, bool Drawing) {
            QFile f(Name);
            if (!f.open(QIODevice::WriteOnly))
                return;
            if (Drawing)
                f.write("  0\r\nSECTION\r\n  2\r\nENTITIES\r\n" + Entities + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
            else
                f.write(Entities);
        };
        write(Dxf, dxf, true);
        // One point on a layer, so that the drawing is read once.
        write(DxfSkipped, skipped + "  0\r\nPOINT\r\n  8\r\nP\r\n 10\r\n150\r\n 20\r\n-30\r\n", true);
        write(Mif, mif, false);
    }
};

// main calls this before any benchmark runs. The benchmarks call it inside their timed loops, so
// without that first call the writing of the files would be timed.
const TFixture &Fixture()
{
    static const TFixture fixture;
    return fixture;
}

// The floor: every line found and every number on it converted.
long long Floor(const QString &FileName, bool Drawing)
{
    // The file is read anew on each call, so the floor includes reading it, as the imports do.
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = f.readAll();
    const char *d = bytes.constData(), *end = d + bytes.size();
    long long numbers = 0;
    double value = 0;
    while (d < end) {
        const char *line = d;
        while (d < end && *d != '\r' && *d != '\n')
            ++d;
        const char *stop = d;
        // CR LF counts as one line end and is stepped over as two characters, a lone CR or LF as
        // one. At the end of the data the step ends the outer loop.
        d += (d < end && *d == '\r' && d + 1 < end && d[1] == '\n') ? 2 : 1;
        for (const char *p = line; p < stop;) {
            // from_chars does not skip leading blanks, and group codes such as "  8" begin with
            // them.
            while (p < stop && *p == ' ')
                ++p;
            const auto [next, error] = std::from_chars(p, stop, value);
            // Text that is no number gives up the rest of the line, in both kinds of file. "Pline
            // 50" therefore counts nothing, while a vertex line of the MapInfo file counts 2 and a
            // vertex of the drawing 6: four group codes and two coordinates.
            if (error != std::errc() || next == p) {
                if (!Drawing)
                    break;
                p = stop;
                continue;
            }
            ++numbers;
            p = next;
        }
    }
    // Without this the compiler could drop the conversions, since only their count is returned.
    benchmark::DoNotOptimize(value);
    return numbers;
}

void BM_DxfFloor(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Floor(Fixture().Dxf, true));
    state.counters["vertices"] = double(Polylines) * Vertices;
}

void BM_MifFloor(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Floor(Fixture().Mif, false));
    state.counters["vertices"] = double(Polylines) * Vertices;
}

// Imports the drawing whose entities are named POLYLINX, so all pairs are read but only the one
// point becomes an object. Freeing the almost empty map is left inside the timing.
void BM_DxfReadingPass(benchmark::State &state)
{
    for (auto _ : state) {
        auto map = std::make_unique<TMap>();
        TMapLayerGroup *group = map->CreateLayerGroup(QStringLiteral("lines (DXF)"));
        MapFileDXF::DoDXFImport(group, Fixture().DxfSkipped, {});
        benchmark::DoNotOptimize(group->Layers().Count());
    }
    state.counters["vertices"] = double(Polylines) * Vertices;
}

// The same import on the real polylines. Set against the reading pass, the difference is the cost
// of making the objects.
void BM_DxfFullImport(benchmark::State &state)
{
    for (auto _ : state) {
        auto map = std::make_unique<TMap>();
        TMapLayerGroup *group = map->CreateLayerGroup(QStringLiteral("lines (DXF)"));
        MapFileDXF::DoDXFImport(group, Fixture().Dxf, {});
        benchmark::DoNotOptimize(group->Layers().Count());
        // Freeing 50,000 objects is no part of an import, so the clock stands still while the map
        // goes.
        state.PauseTiming();
        map.reset();
        state.ResumeTiming();
    }
    state.counters["vertices"] = double(Polylines) * Vertices;
}

// Here the layer is made first and handed to the import, whereas the DXF import gets a group and
// its layers are counted afterwards.
void BM_MifFullImport(benchmark::State &state)
{
    for (auto _ : state) {
        auto map = std::make_unique<TMap>();
        TMapLayer *layer = map->CreateLayer(map->CreateLayerGroup(QStringLiteral("MapInfo")), QStringLiteral("lines"));
        MapFileMapInfo::DoMapInfoImport(map.get(), layer, Fixture().Mif);
        benchmark::DoNotOptimize(layer->Objects().Count());
        state.PauseTiming();
        map.reset();
        state.ResumeTiming();
    }
    state.counters["vertices"] = double(Polylines) * Vertices;
}

#ifdef VEK_HAVE_GDAL
void BM_DxfGdalReader(benchmark::State &state)
{
    GDALAllRegister();
    // Kept outside the loops, so that the room is reused from feature to feature.
    std::vector<double> x, y;
    for (auto _ : state) {
        // Opened and closed within each iteration, so that every pass reads the file again.
        GDALDatasetH ds = GDALOpenEx(Fixture().Dxf.toUtf8().constData(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr,
                                     nullptr, nullptr);
        OGRLayerH layer = GDALDatasetGetLayer(ds, 0);
        long long points = 0;
        OGRFeatureH feature = nullptr;
        // The caller owns each feature and must destroy it. The geometry belongs to the feature,
        // so it is not freed and must not be used after that.
        while ((feature = OGR_L_GetNextFeature(layer)) != nullptr) {
            if (OGRGeometryH g = OGR_F_GetGeometryRef(feature)) {
                const int n = OGR_G_GetPointCount(g);
                x.resize(size_t(n));
                y.resize(size_t(n));
                // The strides are one double, as x and y go to separate arrays; the null leaves
                // out z.
                OGR_G_GetPoints(g, x.data(), sizeof(double), y.data(), sizeof(double), nullptr, 0);
                points += n;
            }
            OGR_F_Destroy(feature);
        }
        GDALClose(ds);
        benchmark::DoNotOptimize(points);
    }
}
#endif

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Fixture();
    benchmark::RegisterBenchmark("BM_DxfFloor", BM_DxfFloor)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_DxfReadingPass", BM_DxfReadingPass)->Unit(benchmark::kMillisecond);
    // A full import runs just once, whatever time it takes; the reading pass and the floors are
    // repeated as the library sees fit.
    benchmark::RegisterBenchmark("BM_DxfFullImport", BM_DxfFullImport)->Unit(benchmark::kMillisecond)->Iterations(1);
#ifdef VEK_HAVE_GDAL
    benchmark::RegisterBenchmark("BM_DxfGdalReader", BM_DxfGdalReader)->Unit(benchmark::kMillisecond);
#endif
    benchmark::RegisterBenchmark("BM_MifFloor", BM_MifFloor)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_MifFullImport", BM_MifFullImport)->Unit(benchmark::kMillisecond)->Iterations(1);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    reporter.Print("DXF reading pass / line-by-line from_chars", "BM_DxfReadingPass", "BM_DxfFloor", "3.0");
    reporter.Print("DXF full import / line-by-line from_chars", "BM_DxfFullImport", "BM_DxfFloor", "any");
#ifdef VEK_HAVE_GDAL
    reporter.Print("DXF reading pass / GDAL's reader", "BM_DxfReadingPass", "BM_DxfGdalReader", "any");
#else
    // Says why the ratio is absent, so that its absence isn't taken for a failed run.
    std::printf("GDAL's library (libgdal-dev, scripts/install-deps --bench) was not found when the benchmarks were "
                "configured: no GDAL ratio\n");
#endif
    reporter.Print("MIF full import / line-by-line from_chars", "BM_MifFullImport", "BM_MifFloor", "any");
    return 0;
}
