// The map view at the area page's scale: a full redraw of a layer of 5,000 filled and outlined polygons of 50
// vertices into the view's off-screen image, against a bare QPainter loop converting and drawing the same polygons
// with the same pen and brush into an image of the same size in the same run (target: at most 1.2 times); a hit
// test at a point over that layer (target: under 5 ms); saving and loading a view of 200 layers in 10 groups over 3
// maps (target: each under 200 ms).
#include "bench/RatioReporter.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovmap/MapView.h"
#include "tests/lib/ovddf/SchemaFixture.h"

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>

namespace {

constexpr int Polygons = 5000;
constexpr int Vertices = 50;
constexpr double West = 150, North = -30, Width = 0.4, Height = 0.3;
// Green fields with dark outlines (colours as TColor: red in the low byte).
constexpr TMapColor FieldFill = 0x80FFC0, FieldLine = 0x004000;

struct TScene {
    TMap *Map = nullptr;
    TMapLayer *Layer = nullptr;
    std::unique_ptr<TMapView> View;
};

// Rings 0.002 degrees across on a grid of 100 × 50 cells covering the window.
TScene &Scene()
{
    static TScene scene = [] {
        TScene s;
        // The model draws its IDs from a map database made from the schema.
        static QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("map.db"));
        SchemaFixture::CreateDatabase(QStringLiteral("Mapping"), file);
        ovData::ovSession()->AddStandardAlias(QStringLiteral("MappingViewBench"), file);
        MapStore::FillPointTables(QStringLiteral("MappingViewBench"));
        TMapManager::SetDatabaseName(QStringLiteral("MappingViewBench"));
        TMapManager *manager = TMapManager::Instance();
        s.Map = new TMap();
        s.Map->CoordSystem = mcWGS84;
        s.Layer = s.Map->CreateLayer(s.Map->CreateLayerGroup(QStringLiteral("Paddocks")), QStringLiteral("Areas"));
        manager->SetFastAdd(true);
        TMapObjectStyle field;
        field.stFillStyle = mfSolid;
        field.stFillColor = FieldFill;
        field.stLineColor = FieldLine;
        field.stLineWidth = 1;
        field.stLineStyle = 0;
        for (int i = 0; i < Polygons; ++i) {
            const double cx = West + 0.002 + (i % 100) * 0.004, cy = North - 0.002 - (i / 100) * 0.006;
            auto *ring = new TMapObject(s.Layer, 1);
            for (int v = 0; v < Vertices; ++v) {
                const double a = 2 * 3.141592653589793 * v / Vertices;
                TMapPoint::Create(ring, cx + 0.0018 * std::cos(a), cy + 0.0018 * std::sin(a), 0);
            }
            ring->SetStyle(field);
        }
        manager->SetFastAdd(false);
        s.View = std::make_unique<TMapView>();
        s.View->resize(800, 600);
        s.View->ForceLinearProjection = true;
        s.View->AddMap(s.Map);
        s.View->SetMapViewPort(0, 0, 800, 600);
        s.View->SetMapWindow(West, North, West + Width, North - Height);
        return s;
    }();
    return scene;
}

void BM_ViewRedraw(benchmark::State &state)
{
    TMapView *view = Scene().View.get();
    for (auto _ : state) {
        view->DrawMaps();
        benchmark::DoNotOptimize(view->Bitmap().constBits());
    }
}

void BM_BareQPainter(benchmark::State &state)
{
    TMapLayer *layer = Scene().Layer;
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    const double scaleX = 800 / Width, scaleY = 600 / Height;
    QPolygon polygon(Vertices);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.fillRect(image.rect(), Qt::white);
        painter.setPen(QPen(MapQColor(FieldLine), 1, Qt::SolidLine));
        painter.setBrush(QBrush(MapQColor(FieldFill), Qt::SolidPattern));
        for (TMapObject *object : layer->Objects()) {
            for (int v = 0; v < object->PointCount(); ++v) {
                const TMapPoint *p = object->Point(v);
                polygon[v] = QPoint(int(std::lround((p->GetX() - West) * scaleX)),
                                    int(std::lround((North - p->GetY()) * scaleY)));
            }
            painter.drawPolygon(polygon, Qt::OddEvenFill);
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_HitTestAtAPoint(benchmark::State &state)
{
    TMapView *view = Scene().View.get();
    int hits = 0;
    for (auto _ : state)
        hits = int(view->GetObjectsAtPt(nullptr, nullptr, 404, 304).size());
    if (hits != 1)
        state.SkipWithError("the point should lie in one ring");
}

// The note a view of several maps shows on saving is answered by nobody here.
class TQuietHooks : public TAppHooks {
public:
    void ShowMessage(const QString &) override {}
};

// 3 maps of 4, 3 and 3 groups, 20 layers a group.
struct TViewScene {
    std::unique_ptr<TMapView> View;
    std::unique_ptr<TMapView> Reader;
};

TViewScene &ViewScene()
{
    static TViewScene scene = [] {
        Scene(); // the map database
        static TQuietHooks quiet;
        AppHooks::SetHooks(&quiet);
        TViewScene s;
        s.View = std::make_unique<TMapView>();
        s.View->resize(800, 600);
        for (int m = 0; m < 3; ++m) {
            auto *map = new TMap();
            map->CoordSystem = mcWGS84;
            map->Description = QStringLiteral("Map %1").arg(m);
            for (int g = 0; g < (m == 0 ? 4 : 3); ++g) {
                TMapLayerGroup *group = map->CreateLayerGroup(QStringLiteral("Group %1.%2").arg(m).arg(g));
                for (int l = 0; l < 20; ++l)
                    map->CreateLayer(group, QStringLiteral("Layer %1.%2.%3").arg(m).arg(g).arg(l));
            }
            map->SaveToFile();
            s.View->AddMap(map);
        }
        s.View->SetMapWindow(West, North, West + Width, North - Height);
        s.View->ActiveView = QStringLiteral("Bench view");
        s.Reader = std::make_unique<TMapView>();
        s.Reader->resize(800, 600);
        return s;
    }();
    return scene;
}

void BM_SaveView(benchmark::State &state)
{
    TMapView *view = ViewScene().View.get();
    for (auto _ : state)
        if (!view->SaveViewToFile())
            state.SkipWithError("the view was not saved");
}

void BM_LoadView(benchmark::State &state)
{
    TViewScene &scene = ViewScene();
    scene.View->SaveViewToFile();
    const int id = scene.View->GetViewID();
    for (auto _ : state) {
        scene.Reader->SetViewID(id);
        if (scene.Reader->VisibleLayerCount() != 200)
            state.SkipWithError("the view did not come back whole");
    }
}

BENCHMARK(BM_ViewRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareQPainter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HitTestAtAPoint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadView)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ovData::Initialise();
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    reporter.Print("view redraw / bare QPainter", "BM_ViewRedraw", "BM_BareQPainter", "1.2");
    ViewScene().View.reset();
    ViewScene().Reader.reset();
    AppHooks::SetHooks(nullptr);
    Scene().View.reset();
    TMapManager::Instance()->Clear();
    TMapManager::SetDatabaseName(QString());
    MapStore::Finalise();
    return 0;
}
