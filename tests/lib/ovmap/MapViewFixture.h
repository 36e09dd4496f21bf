#pragma once
// A map view on the map model fixture: 400 × 300 pixels shown offscreen over a small WGS84 map drawn through the
// linear projection at 0.001 degree a pixel (window 150..150.4 east, -30..-30.3 north), so map points and pixels
// convert exactly. Notices and editor events are logged as text; the keys the view reads are scripted.

#include "lib/ovmap/MapView.h"
#include "tests/lib/ovmap/MapModelFixture.h"

#include <QCoreApplication>
#include <QTest>

namespace MapViewFixture {

using namespace MapModelFixture;

// A log as one readable text for comparisons.
inline std::string Joined(const QStringList &Lines)
{
    return Lines.join(QLatin1Char('|')).toStdString();
}

// Pixels differing by more than 64 in a channel count; up to MaxDifferent of them (a fraction) pass. The image
// is kept beside the test program for a look; VEK_UPDATE_MAP_CONTROLS writes the control instead.
inline ::testing::AssertionResult MatchesControl(const QImage &Image, const QString &Name, double MaxDifferent)
{
    const QImage image = Image.convertToFormat(QImage::Format_RGB32);
    image.save(QCoreApplication::applicationDirPath() + QStringLiteral("/ovmap-output-") + Name);
    const QString path = TestSupport::FixturePath(QStringLiteral("ovmap/") + Name);
    if (!qEnvironmentVariableIsEmpty("VEK_UPDATE_MAP_CONTROLS")) {
        image.save(path);
        return ::testing::AssertionSuccess();
    }
    const QImage control = QImage(path).convertToFormat(QImage::Format_RGB32);
    if (control.size() != image.size())
        return ::testing::AssertionFailure() << "no control image of the same size at " << path.toStdString();
    qint64 different = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb a = image.pixel(x, y), b = control.pixel(x, y);
            if (std::max(
                    {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))}) > 64)
                ++different;
        }
    if (different > MaxDifferent * image.width() * image.height())
        return ::testing::AssertionFailure() << different << " pixels differ from " << path.toStdString();
    return ::testing::AssertionSuccess();
}

inline const char *StatisticName(TStatisticID ID)
{
    static const char *const names[] = {"CoordsChanged",      "ScaleChanged",     "ObjectChanged",   "ObjectMoved",
                                        "ObjectResized",      "ObjectArea",       "LayerChanged",    "ProgressStart",
                                        "Progressing",        "ProgressFinished", "ProgressMessage", "ErrorMessage",
                                        "LayersChanged",      "EditModeChanged",  "SnapModeChanged", "ObjectDeselected",
                                        "ObjectSelected",     "LegendChanged",    "ViewsChanged",    "GPSStartup",
                                        "GPSFinish",          "GPSNoCoords",      "GPSCoords",       "ImagesChanged",
                                        "ImageManagerClosed", "LegendSelect",     "ShowObjectInfo"};
    return names[ID];
}

class MapViewTest : public MapModel {
protected:
    void SetUp() override
    {
        MapModel::SetUp();
        SetScreenPixelsPerInchY(72);
        Keys = {};
        TMapView::SetKeyStateSeam([this] { return Keys; });
        Farm = NewMap(mcWGS84, QStringLiteral("Test farm"));
        Lower = NewLayer(Farm, QStringLiteral("Paddocks"));
        Upper = NewLayer(Farm, QStringLiteral("Sheds"));
        View = std::make_unique<TMapView>();
        View->resize(400, 300);
        View->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(View.get()));
        View->ForceLinearProjection = true;
        View->AddMap(Farm);
        FitView();
        View->OnStatistics = [this](TMapViewBase *, TStatisticID ID, void *Data) {
            if (ID == siCoordsChanged || !LogNotices)
                return;
            QString line = QString::fromLatin1(StatisticName(ID));
            if (ID == siEditModeChanged)
                line += QLatin1Char(' ') + QString::fromLatin1(TMapEditModes[*static_cast<int *>(Data)]);
            if (ID == siObjectArea)
                line += Data ? QStringLiteral(" text") : QStringLiteral(" cleared");
            if (ID == siErrorMessage)
                line += QLatin1Char(' ') + *static_cast<QString *>(Data);
            Log << line;
        };
        View->OnEditModeChanging = [this](TMapView *, TMapEditMode Mode) {
            Log << QStringLiteral("Changing ") + QString::fromLatin1(TMapEditModes[Mode]);
        };
        View->OnEditModeChanged = [this](TMapView *, TMapEditMode Mode) {
            Log << QStringLiteral("Changed ") + QString::fromLatin1(TMapEditModes[Mode]);
        };
    }
    void TearDown() override
    {
        View.reset();
        TMapView::SetKeyStateSeam({});
        MapViewDialogs() = TMapViewDialogs();
        SetScreenPixelsPerInchY(0);
        MapModel::TearDown();
    }
    // The exact 0.001-degree pixel grid: viewport 400 × 300 device units.
    void FitView()
    {
        View->SetMapViewPort(0, 0, 400, 300);
        View->SetMapWindow(150, -30, 150.4, -30.3);
    }
    static double X(int Pixel) { return 150 + Pixel * 0.001; }
    static double Y(int Pixel) { return -30.15 - (Pixel - 150) * 0.001; }
    QPoint Dev(double Lng, double Lat) const
    {
        TPoint p;
        View->MapLPtoDP(Lng, Lat, p);
        return {p.X, p.Y};
    }
    // A shape given in pixels.
    static TMapObject *PixelShape(TMapLayer *Layer, int Type, std::initializer_list<std::pair<int, int>> Points)
    {
        auto *object = new TMapObject(Layer, Type);
        for (const auto &[x, y] : Points)
            TMapPoint::Create(object, X(x), Y(y), 0);
        return object;
    }
    QWidget *Box() const { return View->PaintBox(); }
    void Click(int X, int Y, Qt::MouseButton Button = Qt::LeftButton, Qt::KeyboardModifiers Mods = {})
    {
        QTest::mouseClick(Box(), Button, Mods, QPoint(X, Y));
    }
    void Drag(QPoint From, QPoint To, Qt::KeyboardModifiers Mods = {}, Qt::MouseButton Button = Qt::LeftButton)
    {
        QTest::mousePress(Box(), Button, Mods, From);
        QTest::mouseMove(Box(), (From + To) / 2);
        QTest::mouseMove(Box(), To);
        QTest::mouseRelease(Box(), Button, Mods, To);
    }
    QStringList TakeLog()
    {
        const QStringList log = Log;
        Log.clear();
        return log;
    }

    TMap *Farm = nullptr;
    TMapLayer *Lower = nullptr;
    TMapLayer *Upper = nullptr;
    std::unique_ptr<TMapView> View;
    TMapKeyState Keys;
    QStringList Log;
    bool LogNotices = true;
};

// The fixture farm map read back from the database into the view, a few layers opened for editing.
class FarmViewTest : public MapViewTest {
protected:
    void SetUp() override
    {
        MapViewTest::SetUp();
        View->RemoveMap(Farm);
        const TFarmMaps ids = BuildFarmMaps(1);
        M->Clear(); // read back from the database
        Home = M->LoadMapID(ids.Farm);
        ASSERT_NE(Home, nullptr);
        View->ForceLinearProjection = false;
        View->AddMap(Home);
        View->SetMapViewPort(0, 0, 400, 300);
        View->SetMapWindow(149.9985, -29.9985, 150.0105, -30.0105);
        // Layers come back from the store locked for editing; the user opens those they work on.
        const QStringList open{"Paddock Boundaries", "Tanks", "Fences"};
        for (TMapLayerGroup *group : Home->Groups())
            for (TMapLayer *layer : group->Layers())
                layer->SetFlags(open.contains(layer->Description()) ? layer->Flags() | lfEditable
                                                                    : layer->Flags() & ~lfEditable);
        Box()->repaint();
    }
    TMapLayer *Layer(const QString &Name) const { return Home->FindLayer(Name); }
    QPoint At(double Lng, double Lat) const { return Dev(Lng, Lat); }

    TMap *Home = nullptr;
};

} // namespace MapViewFixture
