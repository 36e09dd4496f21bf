// The area map's clickable objects per kind of job: zone polygons always, paddock boundaries and arable areas
// for paddock picks, crop objects (their drawn sub-areas joining the job's) for crop picks, nothing but zones in
// an edited seeding job; and the view's clicks handed on with the object's ID and area.
#include "tests/vek/support/CroppingClientTest.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/paddocks/forms/AreaMapProbe.h"

#include "lib/ovmapbase/MapManager.h"
#include "lib/ovmap/MapView.h"
#include "vek/paddocks/forms/AreaMapView.h"
#include "lib/ovutil/ovColors.h"

#include <QScopeGuard>
#include "vek/records/AreaInfo.h"
#include "vek/records/PadWizGlobals.h"

namespace CF = CroppingFixture;

namespace {

class AreaMapViewTest : public TCroppingClientTest {
protected:
    void SetUp() override
    {
        TCroppingClientTest::SetUp();
        TMapManager *map = TMapManager::Instance();
        map->Clear();
        // Top's boundary 101 and arable area 102; 103 a sub-area drawn in Top's wheat; a zone polygon 801.
        for (int id : {101, 102, 103})
            map->AddObject({id, 100000, 1, 0});
        FZones = TMapLayer::Create(map->GetWorkLayerGroup());
        FZones->SetDescription(QStringLiteral("Zones"));
        FZones->SetFlags(FZones->Flags() | lfDataEntry);
        map->AddObject({801, 5000, 1, 0}, FZones);
        ExecValues(QStringLiteral("INSERT INTO MapLinks (ClientID, DataLinkID, ObjectID, PdkID, [Year], CropCode, "
                                  "SubArea) VALUES (1, 5010, 101, 10, '', '#', 0), (1, 6010, 102, 10, '', '#', 0), "
                                  "(1, 8010, 103, 10, '2024', 'A', -1), (1, 8010, 104, 10, '2024', 'A', 0)"));
        auto wheat = std::make_unique<TAreaInfo>();
        wheat->PdkID = CF::PdkTop;
        wheat->CropCode = QStringLiteral("A");
        wheat->CropID = CF::CropWheat;
        wheat->DataLinkID = 8010;
        FCrops.Add(std::move(wheat));
        FView = std::make_unique<TMapView>();
        FView->AddVisibleLayer(FZones, true);
    }
    void TearDown() override
    {
        FView.reset();
        WizardData().MapObjects.reset();
        WizardData().SubAreaMapObjects.reset();
        WizardData().SubAreaAreaInfo.reset();
        TMapManager::Instance()->Clear();
        TCroppingClientTest::TearDown();
    }
    QList<int> Selectable() const
    {
        QList<int> ids;
        for (TMapObject *o : FView->SelectableObjects)
            ids << o->GetID();
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    TMapLayer *FZones = nullptr;
    TAreaList FCrops;
    std::unique_ptr<TMapView> FView;
};

} // namespace

TEST_F(AreaMapViewTest, ClickableObjectsFollowTheKindOfJob)
{
    AreaMapView::TSelectableInputs in;
    in.Crops = &FCrops;
    // Paddock picks: the zones and every paddock's boundary and arable area.
    AreaMapView::UpdateSelectableMapObjects(FView.get(), in, false);
    EXPECT_EQ(Selectable(), (QList<int>{101, 102, 801}));
    EXPECT_EQ(*WizardData().MapObjects, QList<int>{801});
    EXPECT_EQ(FView->Edit()->EditMode(), emChooseObject);
    EXPECT_TRUE(FView->LayerVisible(TMapManager::Instance()->FindObjectID(101)->Layer()));

    // Crop picks: the crops' objects the store holds; the drawn sub-area joins the job's.
    in.SelectCrops = true;
    AreaMapView::UpdateSelectableMapObjects(FView.get(), in, false);
    EXPECT_EQ(Selectable(), (QList<int>{103, 801}));
    ASSERT_EQ(*WizardData().SubAreaMapObjects, QList<int>{103});
    EXPECT_EQ(WizardData().SubAreaAreaInfo->Items(0)->MapObjectID, 103);
    EXPECT_EQ(WizardData().SubAreaAreaInfo->Items(0)->CropCode, QStringLiteral("A"));
    AreaMapView::UpdateSelectableMapObjects(FView.get(), in, false);
    EXPECT_EQ(WizardData().SubAreaMapObjects->size(), 1) << "known once";

    // An edited seeding job keeps its areas: only the zones can be clicked.
    in.SeedingJob = true;
    in.EditingSeeding = true;
    in.EditMode = true;
    AreaMapView::UpdateSelectableMapObjects(FView.get(), in, false);
    EXPECT_EQ(Selectable(), QList<int>{801});
    // A new seeding job picks boundaries and crops.
    in.EditingSeeding = false;
    in.EditMode = false;
    AreaMapView::UpdateSelectableMapObjects(FView.get(), in, false);
    EXPECT_EQ(Selectable(), (QList<int>{101, 102, 103, 801}));

    // A click on a selectable object goes on with its ID and area.
    int clicked = 0;
    double area = 0;
    AreaMapView::ConnectClicks(FView.get(), [&](int ObjectID, double ObjectArea) {
        clicked = ObjectID;
        area = ObjectArea;
    });
    FView->OnChooseObject(FView.get(), TMapManager::Instance()->FindObjectID(801));
    EXPECT_EQ(clicked, 801);
    EXPECT_DOUBLE_EQ(area, 5000);
}

// A drawn sub-area's parent is the first clickable object whose bounds hold it wholly; edges touching do not.
TEST_F(AreaMapViewTest, ADrawnSubAreasParentIsTheClickableObjectAroundIt)
{
    TMapManager *map = TMapManager::Instance();
    const auto bounds = [map](int ID, double West, double North, double East, double South) {
        TMapObject *object = map->FindObjectID(ID);
        object->SetBoundRect(TMapRect{West, North, East, South});
        return object;
    };
    TMapObject *top = bounds(101, 0, 100, 100, 0);
    TMapObject *zone = bounds(801, 200, 300, 300, 200);
    FView->SelectableObjects = {zone, top};
    map->AddObject({701, 10, 1, 0});
    const struct {
        TMapRect Drawn;
        int Parent;
    } cases[] = {
        {{10, 20, 20, 10}, 101},     // inside Top
        {{210, 290, 220, 280}, 801}, // inside the zone
        {{0, 20, 20, 10}, 0},        // on Top's west edge
        {{90, 20, 120, 10}, 0},      // across Top's east edge
        {{150, 160, 160, 150}, 0},   // between them
    };
    TMapObject *drawn = map->FindObjectID(701);
    for (const auto &c : cases) {
        drawn->SetBoundRect(c.Drawn);
        EXPECT_EQ(AreaMapView::ParentObjectID(FView.get(), drawn), c.Parent) << c.Drawn.West << "," << c.Drawn.North;
    }
    EXPECT_EQ(AreaMapView::ParentObjectID(nullptr, drawn), 0);
    EXPECT_EQ(AreaMapView::ObjectArea(701), 10);
    EXPECT_EQ(AreaMapView::ObjectArea(999), -1);
}

// The view's selected list is the job's selected objects: crops flagged for the crop colour, whole paddocks
// unflagged (a flag left from an earlier crop pick cleared), objects the store lacks left out; the colours are the
// client's selected colours.
TEST_F(AreaMapViewTest, TheJobsSelectedObjectsArePaintedInTheSelectedColours)
{
    TMapManager *map = TMapManager::Instance();
    TMapObject *arable = map->FindObjectID(102);
    arable->SetFlags(arable->Flags() | ofSelectedColor_CroppedArea);
    WizardData().MapAreaInfo = std::make_unique<TAreaList>();
    const auto select = [](int ObjectID, int CropID) {
        auto area = std::make_unique<TAreaInfo>();
        area->PdkID = CF::PdkTop;
        area->CropID = CropID;
        area->MapObjectID = ObjectID;
        WizardData().MapAreaInfo->Add(std::move(area));
    };
    select(102, -1);
    select(103, CF::CropWheat);
    select(999, -1);
    AreaMapView::SyncSelectedObjects(FView.get());
    EXPECT_EQ(AreaMapView::SelectedObjectIDs(FView.get()), (QList<int>{102, 103}));
    EXPECT_FALSE(arable->Flags() & ofSelectedColor_CroppedArea);
    EXPECT_TRUE(map->FindObjectID(103)->Flags() & ofSelectedColor_CroppedArea);
    EXPECT_FALSE(map->FindObjectID(101)->Flags() & ofSelectedColor_CroppedArea);
    WizardData().MapAreaInfo->ClearAndFree();
    AreaMapView::SyncSelectedObjects(FView.get());
    EXPECT_TRUE(AreaMapView::SelectedObjectIDs(FView.get()).isEmpty());
    WizardData().MapAreaInfo.reset();

    TAreaMapColours colours;
    colours.SelectedPaddock = 0x0000FF;
    colours.SelectedCrop = 0x00FF00;
    AreaMapColours::ApplyAreaMapColours(colours, FView.get());
    EXPECT_EQ(FView->ChooseColours[0], TMapColor(0x0000FF));
    EXPECT_EQ(FView->ChooseColours[1], TMapColor(0x00FF00));
}

// As drawn in choose mode: a selected whole paddock in the selected paddock colour, a selected crop in the
// selected crop colour, a clickable object not selected in the selectable colour.
TEST_F(AreaMapViewTest, SelectedObjectsArePaintedInTheirColours)
{
    TMapManager *map = TMapManager::Instance();
    TMapLayer *layer = TMapLayer::Create(map->GetWorkLayerGroup());
    layer->SetDescription(QStringLiteral("Paddocks"));
    const bool useDatabase = map->UseDatabase;
    map->UseDatabase = false; // new object IDs without a map store
    const auto restore = qScopeGuard([map, useDatabase] { map->UseDatabase = useDatabase; });
    const auto square = [layer](int Left) { return MapSquare(layer, Left); };
    TMapObject *paddock = square(10), *crop = square(90), *other = square(170);
    TMapView view;
    view.resize(300, 100);
    view.ForceLinearProjection = true;
    view.SetMapViewPort(0, 0, 300, 100);
    view.AddMap(layer->Group()->Map());
    view.AddVisibleLayer(layer, true);
    view.SetMapWindow(150, -30, 150.3, -30.1);
    TAreaMapColours colours;
    AreaMapColours::ApplyAreaMapColours(colours, &view);
    view.SelectableObjects = {paddock, crop, other};
    view.SetSelectable(true);
    view.SelectableObjects = {paddock, crop, other};
    view.Edit()->SetEditMode(emChooseObject);
    WizardData().MapAreaInfo = std::make_unique<TAreaList>();
    for (const auto &[object, cropID] : {std::pair(paddock, -1), std::pair(crop, int(CF::CropWheat))}) {
        auto area = std::make_unique<TAreaInfo>();
        area->CropID = cropID;
        area->MapObjectID = object->GetID();
        WizardData().MapAreaInfo->Add(std::move(area));
    }
    AreaMapView::SyncSelectedObjects(&view);
    WizardData().MapAreaInfo.reset();
    view.InvalidateMap();
    const QImage picture = view.DrawToUserBitmap().convertToFormat(QImage::Format_RGB32);
    if (const QString dir = qEnvironmentVariable("VEK_SHOT_DIR"); !dir.isEmpty())
        picture.save(dir + QStringLiteral("/AreaMap-selected.png"));
    const auto colourAt = [&picture](int X) { return QColor(picture.pixel(X, 50)); };
    EXPECT_EQ(colourAt(40), ovColors::ToQColor(colours.SelectedPaddock));
    EXPECT_EQ(colourAt(120), ovColors::ToQColor(colours.SelectedCrop));
    EXPECT_EQ(colourAt(200), ovColors::ToQColor(colours.SelectableCrop));
}
