// A 4,000 x 4,000 picture drawn through TMapImage::Render into an 800 x 600 window half over it, against a bare
// QPainter::drawImage of the same source and target rectangles in the same run (goal: at most 1.5x).
#include "bench/RatioReporter.h"
#include "lib/ovmapbase/MapImage.h"
#include "lib/ovmapbase/MapProj.h"

#include <QGuiApplication>
#include <QPainter>

namespace {

constexpr int Side = 4000;
const QRect Port(0, 0, 800, 600);
// The picture over 150..150.4 east, -30..-30.4 north; the window's west half over its east edge.
const TMapRect Extent{150, -30, 150.4, -30.4};
const TMapRect Window{150.3, -30.1, 150.5, -30.25};

struct TScene {
    std::unique_ptr<TMapImage> Image;
    TMapLinear Projection;
    QImage Canvas{Port.size(), QImage::Format_ARGB32_Premultiplied};
    TScene()
    {
        DefaultCoordSystem = mcWGS84;
        Image = std::make_unique<TMapImage>();
        QImage picture(Side, Side, QImage::Format_RGB32);
        for (int y = 0; y < Side; ++y) {
            auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
            for (int x = 0; x < Side; ++x)
                line[x] = qRgb(x & 255, y & 255, (x ^ y) & 255);
        }
        Image->Bitmap = picture;
        Image->BoundRect = Extent;
        double l = Window.West, t = Window.North, r = Window.East, b = Window.South;
        Projection.SetMapWindow(mcWGS84, l, t, r, b, Port.left(), Port.top(), Port.right() + 1, Port.bottom() + 1);
    }
};

TScene &Scene()
{
    static TScene scene;
    return scene;
}

void BM_Render(benchmark::State &state)
{
    TScene &s = Scene();
    for (auto _ : state) {
        QPainter p(&s.Canvas);
        s.Image->Render(&p, Port, Window, Extent, 0, mcWGS84, &s.Projection);
    }
}

void BM_DrawImage(benchmark::State &state)
{
    TScene &s = Scene();
    MapImage::TImageStretch stretch;
    MapImage::ImageStretchRects(Port, Window, Extent, s.Image->Bitmap.size(), s.Projection.ScaleX, s.Projection.ScaleY,
                                stretch);
    for (auto _ : state) {
        QPainter p(&s.Canvas);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.drawImage(stretch.Target, s.Image->Bitmap, stretch.Source);
    }
}

BENCHMARK(BM_Render)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawImage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    reporter.Print("TMapImage.Render / QPainter::drawImage", "BM_Render", "BM_DrawImage", "1.5");
    return 0;
}
