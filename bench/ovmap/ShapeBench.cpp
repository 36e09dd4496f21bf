// A shapefile of 100,000 polygons of 50 vertices (made by ogr2ogr in the run) read into vertex arrays by our
// reader, against GDAL's own reader on the same file (its C API, when libgdal-dev was found at configure time;
// goal at most 1.0x); and the full import of the file into a layer. Without ogr2ogr nothing runs; without GDAL's
// library our reader runs alone and the run says why.
#include "bench/RatioReporter.h"
#include "lib/ovmapbase/MapFileShape.h"

#ifdef VEK_HAVE_GDAL
#include <gdal.h>
#include <ogr_api.h>
#endif

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// Each ring is written with its first point repeated at the end, so the file holds 100,000 x 51 =
// 5,100,000 ring points, not 5,000,000.
constexpr int Polygons = 100000;
constexpr int Vertices = 50;

// Makes the shapefile once in a temporary directory that lives as long as this object. Made stays
// false on each early or failed exit, so callers test it before they read Shp.
struct TFixture {
    QTemporaryDir Dir;
    QString Shp;
    bool Made = false;
    TFixture()
    {
        const QString csv = Dir.path() + QStringLiteral("/rings.csv");
        {
            // The inner block closes the CSV, and so flushes it, before ogr2ogr opens it below.
            QFile f(csv);
            if (!f.open(QIODevice::WriteOnly))
                return;
            f.write("WKT,ID\n");
            QByteArray row;
            for (int i = 0; i < Polygons; ++i) {
                // Centres lie on a grid 300 wide, 0.002 degrees apart: polygon 301 is column 1,
                // row 1, at 150.002, -30.002. With a radius of 0.0005 neighbouring polygons never
                // touch.
                const double cx = 150 + (i % 300) * 0.002, cy = -30 - (i / 300) * 0.002;
                row = "\"POLYGON ((";
                for (int v = 0; v <= Vertices; ++v) {
                    // The remainder brings v = 50 back to angle 0, so the last point is the same
                    // text as the first and the WKT ring is closed.
                    const double a = 2 * 3.141592653589793 * (v % Vertices) / Vertices;
                    row += QByteArray::number(cx + 0.0005 * std::cos(a), 'g', 10) + ' ' +
                           QByteArray::number(cy - 0.0005 * std::sin(a), 'g', 10) + (v < Vertices ? "," : "");
                }
                // The geometry is quoted because its points are themselves separated by commas.
                f.write(row + "))\"," + QByteArray::number(i) + "\n");
            }
        }
        Shp = Dir.path() + QStringLiteral("/rings.shp");
        QProcess p;
        // The open options name the column that holds the geometry and keep its text out of the
        // attribute table, which would otherwise carry every ring a second time.
        p.start(QStringLiteral("ogr2ogr"), {QStringLiteral("-f"), QStringLiteral("ESRI Shapefile"), Shp, csv,
                                            QStringLiteral("-oo"), QStringLiteral("GEOM_POSSIBLE_NAMES=WKT"),
                                            QStringLiteral("-oo"), QStringLiteral("KEEP_GEOM_COLUMNS=NO"),
                                            QStringLiteral("-nlt"), QStringLiteral("POLYGON")});
        // Waits at most ten minutes. The exit code is read only once the process has finished, so
        // a failed start or a timeout counts as not made.
        Made = p.waitForFinished(600000) && p.exitCode() == 0;
        if (!Made)
            std::fprintf(stderr, "ogr2ogr: %s\n", p.readAllStandardError().constData());
        QFile::remove(csv);
    }
};

// Built on the first call, which main makes before any benchmark runs, so making the file is never
// part of a timing.
const TFixture &Fixture()
{
    static const TFixture fixture;
    return fixture;
}

void BM_OurReader(benchmark::State &state)
{
    long long points = 0;
    for (auto _ : state) {
        // The reader is constructed inside the loop, so opening the file is timed here as it is
        // for GDAL. The record is reused from one shape to the next.
        MapFileShape::TShapeReader reader(Fixture().Shp);
        MapFileShape::TShapeRecord record;
        // Reset on every pass, so the counter reports the points of one reading and can be
        // compared between the two readers.
        points = 0;
        while (reader.Next(record))
            points += static_cast<long long>(record.X.size());
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = double(points);
}

#ifdef VEK_HAVE_GDAL
void BM_GdalReader(benchmark::State &state)
{
    // Driver registration is done once, outside the timed loop.
    GDALAllRegister();
    long long points = 0;
    // Kept across features and passes, so the arrays soon stop reallocating.
    std::vector<double> x, y;
    for (auto _ : state) {
        GDALDatasetH ds = GDALOpenEx(Fixture().Shp.toUtf8().constData(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr,
                                     nullptr, nullptr);
        // The layer belongs to the dataset and goes with GDALClose; it is not released separately.
        OGRLayerH layer = GDALDatasetGetLayer(ds, 0);
        points = 0;
        OGRFeatureH feature = nullptr;
        while ((feature = OGR_L_GetNextFeature(layer)) != nullptr) {
            OGRGeometryH geometry = OGR_F_GetGeometryRef(feature);
            // The children of a polygon are its rings. The geometry is borrowed from the feature,
            // and a feature without one adds no points.
            for (int r = 0; geometry && r < OGR_G_GetGeometryCount(geometry); ++r) {
                OGRGeometryH ring = OGR_G_GetGeometryRef(geometry, r);
                const int n = OGR_G_GetPointCount(ring);
                x.resize(size_t(n));
                y.resize(size_t(n));
                // X and Y are copied into separate arrays, with a stride of one double each; Z is
                // not asked for.
                OGR_G_GetPoints(ring, x.data(), sizeof(double), y.data(), sizeof(double), nullptr, 0);
                points += n;
            }
            // Each feature handed out by the layer is owned by the caller; destroying it also
            // frees the geometry and rings used above.
            OGR_F_Destroy(feature);
        }
        GDALClose(ds);
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = double(points);
}
#endif

void BM_FullImport(benchmark::State &state)
{
    for (auto _ : state) {
        auto map = std::make_unique<TMap>();
        TMapLayer *layer = map->CreateLayer(map->CreateLayerGroup(QStringLiteral("ESRI")), QStringLiteral("rings"));
        MapFileShape::MapImportShapeFile(layer, Fixture().Shp, [](MapFileShape::TMapSHPDataMode, TMapObject *, bool &) {});
        benchmark::DoNotOptimize(layer->Objects().Count());
        // Freeing the imported objects is left out of the timing; only building the map and
        // importing are measured.
        state.PauseTiming();
        map.reset();
        state.ResumeTiming();
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (QStandardPaths::findExecutable(QStringLiteral("ogr2ogr")).isEmpty()) {
        std::printf("ogr2ogr (gdal-bin) is not installed: no shapefile to read\n");
        return 0;
    }
    // The first use of the fixture: a conversion that fails ends with 1, while a missing ogr2ogr
    // above ends with 0.
    if (!Fixture().Made)
        return 1;
    // Registered here rather than by the BENCHMARK macro, after the fixture is known to exist and
    // before RunAll.
    benchmark::RegisterBenchmark("BM_OurReader", BM_OurReader)->Unit(benchmark::kMillisecond);
#ifdef VEK_HAVE_GDAL
    benchmark::RegisterBenchmark("BM_GdalReader", BM_GdalReader)->Unit(benchmark::kMillisecond);
#endif
    benchmark::RegisterBenchmark("BM_FullImport", BM_FullImport)->Unit(benchmark::kMillisecond)->Iterations(1);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
#ifdef VEK_HAVE_GDAL
    reporter.Print("TShapeReader / GDAL's reader", "BM_OurReader", "BM_GdalReader", "1.0");
#else
    std::printf("GDAL's library (libgdal-dev, scripts/install-deps --bench) was not found when the benchmarks were "
                "configured: our reader ran alone\n");
#endif
    return 0;
}
