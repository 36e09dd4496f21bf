// A 4,000 x 4,000 picture warped onto a skewed quadrilateral of the same area, rotated by 0.3 radians and
// re-projected, each against a plain scan-line copy of that picture in the same run (goal: at most 4x for the warp
// and the rotation). Each draws into a picture made before the timing, as the copy does.
#include "bench/RatioReporter.h"
#include "lib/ovmapbase/MapImage.h"
#include "lib/ovmapbase/MapImageProject.h"
#include "lib/ovmapbase/MapWarp.h"

#include <QGuiApplication>

#include <cstring>

namespace {

constexpr int Side = 4000;

const QImage &Picture()
{
    static const QImage picture = [] {
        QImage image(Side, Side, QImage::Format_RGB32);
        for (int y = 0; y < Side; ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < Side; ++x)
                line[x] = qRgb(x & 255, y & 255, (x ^ y) & 255);
        }
        return image;
    }();
    return picture;
}

void BM_Copy(benchmark::State &state)
{
    const QImage &src = Picture();
    QImage dest(Side, Side, QImage::Format_RGB32);
    for (auto _ : state) {
        for (int y = 0; y < Side; ++y)
            std::memcpy(dest.scanLine(y), src.constScanLine(y), size_t(Side) * 4);
        benchmark::DoNotOptimize(dest.constBits());
    }
}

void BM_Warp(benchmark::State &state)
{
    const QImage &src = Picture();
    QImage dest(Side + 400, Side, QImage::Format_RGB32);
    for (auto _ : state) {
        MapWarp::WarpImage(dest, src, 400, 0, Side + 399, 0, Side - 1, Side - 1, 0, Side - 1);
        benchmark::DoNotOptimize(dest.constBits());
    }
}

void BM_Rotate(benchmark::State &state)
{
    const QImage &src = Picture();
    // Drawn into the same picture each time, as the copy is: the allocation is not what is measured.
    QImage dest;
    MapWarp::RotateImage(dest, src, 0.3);
    for (auto _ : state) {
        MapWarp::RotateImage(dest, src, 0.3);
        benchmark::DoNotOptimize(dest.constBits());
    }
}

// The same picture over a WGS 84 extent in one MGA zone, re-projected cell by cell (one coordinate conversion a
// cell): no goal, its ratio is printed for the record.
void BM_Project(benchmark::State &state)
{
    TMapImage photo;
    photo.Bitmap = Picture();
    photo.BoundRect = {146.0, -35.0, 146.04, -35.03};
    photo.CoordSystem = mcWGS84;
    for (auto _ : state) {
        TMapImageProject project;
        project.ShowProgress = false;
        benchmark::DoNotOptimize(project.Project(&photo, mcMGA94));
    }
}

BENCHMARK(BM_Copy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Warp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rotate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Project)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    reporter.Print("WarpImage / scan-line copy", "BM_Warp", "BM_Copy", "4");
    reporter.Print("RotateImage / scan-line copy", "BM_Rotate", "BM_Copy", "4");
    reporter.Print("TMapImageProject / scan-line copy", "BM_Project", "BM_Copy", "none");
    return 0;
}
