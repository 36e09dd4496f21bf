// Map objects, their geometry, their vertices and the multi-part view, on maps held by the manager.
#include "lib/ovmapbase/MapCoords.h"
#include "tests/lib/ovmapbase/MapModelFixture.h"

#include <cmath>

using namespace MapModelFixture;
using namespace MapCoords;

namespace {

class MapObjects : public MapModel {};

TEST_F(MapObjects, KindNamesBothWaysAndTheClassRegistry)
{
    const struct {
        const char *Name;
        int Code;
        const char *Back;
    } kinds[] = {{"Polygon", 1, "Polygon"},
                 {"map section", 10, "Map Section"},
                 {"Logo", 15, "Logo"},
                 {"waypoint", 15, "Logo"},
                 {"Any", 0, "Any"},
                 {"None", 32768, "None"},
                 {"Outer Polygon", 18, "Outer Polygon"}};
    for (const auto &k : kinds) {
        EXPECT_EQ(StrToObjectType(QLatin1String(k.Name)), k.Code) << k.Name;
        EXPECT_EQ(ObjectTypeToStr(k.Code), QLatin1String(k.Back)) << k.Name;
    }
    EXPECT_EQ(ObjectTypeToStr(16), QStringLiteral("User #16"));
    EXPECT_EQ(TestSupport::MessageOf([] { StrToObjectType(QStringLiteral("Fence")); }),
              QStringLiteral("Unknown object called \"Fence\"."));

    TMapObject *bare = GetMapObjectClass(16);
    EXPECT_EQ(bare, GetMapObjectClass(3));
    EXPECT_EQ(bare->ObjectType, 32768);
    EXPECT_EQ(bare->PointCount(), 0);

    // Every code passes the capability table's consistency check; a few capabilities that the geometry uses.
    for (int code = -1; code <= 40; ++code) {
        TMapObject probe(code);
        EXPECT_NO_THROW(probe.GetEditCaps()) << code;
    }
    EXPECT_TRUE(EditCapsOfType(17) & ecHasArea);
    EXPECT_TRUE(EditCapsOfType(2) & ecNeedPickBorder);
    EXPECT_FALSE(EditCapsOfType(4) & ecInstantDrag);
    EXPECT_EQ(EditCapsOfType(16), 0u);
}

TEST_F(MapObjects, ConstructorsPlaceTheirVerticesAndLinkTheirLabels)
{
    TMap *map = NewMap();
    TMapLayer *layer = NewLayer(map);
    // A fixed-size label sits at (X, Y) with Z 0; a ground-sized one is moved by half its height.
    TMapObject *fixed = TMapObject::CreateLabel(layer, 150.5, -30.5, 7, QStringLiteral("Dam"), 255, 10, fuFontFixed);
    EXPECT_EQ(fixed->PointTableID, 2);
    ASSERT_EQ(fixed->PointCount(), 1);
    EXPECT_EQ(fixed->Point(0)->GetX(), 150.5);
    EXPECT_EQ(fixed->Point(0)->GetY(), -30.5);
    EXPECT_EQ(fixed->Point(0)->GetZ(), 0);
    EXPECT_EQ(fixed->GetText(), QStringLiteral("Dam"));
    TMapObject *ground = TMapObject::CreateLabel(layer, 150.5, -30.5, 0, QStringLiteral("Shed"), 0, 20, fuFontMetres);
    const double h = ConvertMetresToLats(20, mcWGS84);
    EXPECT_DOUBLE_EQ(ground->Point(0)->GetX(), 150.5 - h / 2);
    EXPECT_DOUBLE_EQ(ground->Point(0)->GetY(), -30.5 - h / 2.3);

    const int before = layer->Objects().Count();
    TMapObject *plain = TMapObject::CreateSymbol(layer, 150.6, -30.6, 1, QLatin1Char('A'), 255, 12, fuFontFixed,
                                                 QString(), 0, 10, fuFontFixed);
    EXPECT_EQ(layer->Objects().Count(), before + 1);
    EXPECT_EQ(plain->Style().stFillChar, u'A');
    EXPECT_EQ(M->GetFontName(plain->Style().stFontID), QStringLiteral("Olvenmar Symbols"));
    TMapObject *tank = TMapObject::CreateSymbol(layer, 150.7, -30.7, 0, QLatin1Char('T'), 255, 12, fuFontFixed,
                                                QStringLiteral("Tank"), 0, 10, fuFontFixed);
    ASSERT_EQ(layer->Objects().Count(), before + 3);
    TMapObject *label = layer->Objects().GetObject(before + 2);
    EXPECT_EQ(label->ObjectType, 6);
    EXPECT_EQ(tank->ExtraID, label->GetID());
    EXPECT_EQ(label->ExtraID, tank->GetID());
    delete tank; // the label goes with it
    EXPECT_EQ(layer->Objects().Count(), before + 1);

    // A point's label is cut to 50 characters and placed with the point's own (unit-less) style.
    const QString sixty(60, QLatin1Char('p'));
    TMapObject *point = TMapObject::CreatePoint(layer, 150.8, -30.8, 4, 99, sixty, 0, 10, fuFontMetres);
    EXPECT_EQ(point->Style().stFillStyle, mfTransparentChar);
    EXPECT_EQ(point->Style().stLineColor, 99);
    TMapObject *pointLabel = layer->FindObjectID(point->ExtraID);
    ASSERT_TRUE(pointLabel);
    EXPECT_EQ(pointLabel->GetText(), sixty.left(50));
    EXPECT_EQ(pointLabel->Point(0)->GetX(), 150.8);
    EXPECT_EQ(pointLabel->Point(0)->GetY(), -30.8);

    EXPECT_EQ(TestSupport::MessageOf([] { TMapObject(nullptr, 1); }),
              QStringLiteral("No destination layer set when trying to add a new object"));
}

TEST_F(MapObjects, SetLayerRefusesWhatARestrictedMapOrLayerWillNotTake)
{
    TMap *open = NewMap(mcWGS84, QStringLiteral("Open"));
    TMapLayer *source = NewLayer(open);
    TMapObject *far = Shape(source, 1, {{152, -30.2}, {152.1, -30.2}, {152.1, -30.3}});
    TMap *restricted = NewMap(mcWGS84, QStringLiteral("Restricted"));
    restricted->RestrictRect = {150, -30, 151, -31};
    restricted->SetFlags(restricted->Flags() | mfRestricted);
    TMapLayer *inside = NewLayer(restricted, QStringLiteral("Inside"));
    EXPECT_EQ(TestSupport::MessageOf([&] { far->SetLayer(inside); }),
              QStringLiteral("An attempt was made to add a point which is outside the limits of this map.\r\nThe "
                             "point was not added."));
    EXPECT_EQ(far->Layer(), source);
    EXPECT_EQ(source->Objects().IndexOf(far), 0);

    // Vertex by vertex: refused outside the limits, accepted in fast-add mode.
    auto *polygon = new TMapObject(inside, 1);
    EXPECT_THROW(TMapPoint::Create(polygon, 151.5, -30.5, 0), EMapOutOfBoundsError);
    EXPECT_THROW(TMapPoint::Create(polygon, 150.5, -29.5, 0), EMapOutOfBoundsError);
    EXPECT_EQ(polygon->PointCount(), 0);
    M->SetFastAddNoUpdate(true);
    TMapPoint::Create(polygon, 151.5, -30.5, 0);
    M->SetFastAddNoUpdate(false);
    EXPECT_EQ(polygon->PointCount(), 1);

    TMapLayer *symbols = NewLayer(open, QStringLiteral("Symbols"));
    symbols->SetRestrictedObjectType(5);
    EXPECT_EQ(symbols->LastObjectType, 5);
    EXPECT_NO_THROW(TMapObject::CreateSymbol(symbols, 150, -30, 0, QLatin1Char('a'), 0, 8, fuFontFixed, QString(), 0, 8,
                                             fuFontFixed));
    EXPECT_EQ(TestSupport::MessageOf([&] { new TMapObject(symbols, 1); }),
              QStringLiteral("\"Polygon\" objects cannot be added to the layer \"Symbols\" - only \"Symbol\" objects "
                             "allowed."));
    EXPECT_EQ(symbols->Objects().Count(), 1);
}

TEST_F(MapObjects, ModifiedMarksRiseToTheLayerAndTheMap)
{
    TMap *map = NewMap();
    TMapLayer *layer = NewLayer(map);
    TMapObject *square = Shape(layer, 1, {{150, -30}, {150.01, -30}, {150.01, -30.01}, {150, -30.01}});
    EXPECT_EQ(square->FlagsToStr(), QStringLiteral("[InMemory,Modified,Discardable]"));
    map->ClearModifiedFlags();
    EXPECT_FALSE(map->GetModified());
    EXPECT_EQ(square->FlagsToStr(), QStringLiteral("[InMemory,Discardable]"));

    square->Point(1)->SetY(-30.001);
    EXPECT_TRUE(square->Flags() & ofModified);
    EXPECT_TRUE(layer->Flags() & lfModified);
    EXPECT_TRUE(map->GetModified());
    // The vertex widened the object's rectangle in Y only.
    EXPECT_EQ(square->BoundRect().North, -30);

    // Past the end of the list: nothing changes and nothing is raised.
    map->ClearModifiedFlags();
    square->Remove(9);
    square->Remove(-1);
    EXPECT_EQ(square->PointCount(), 4);
    EXPECT_FALSE(map->GetModified());
    EXPECT_TRUE(Hooks.Messages.isEmpty());

    // Unload keeps the bounds for drawing and picking; a modified object stays loaded.
    const TMapRect bounds = square->BoundRect();
    square->Unload();
    EXPECT_EQ(square->PointCount(), 0);
    EXPECT_FALSE(square->Flags() & ofInMemory);
    EXPECT_EQ(square->BoundRect().West, bounds.West);
    EXPECT_EQ(square->BoundRect().South, bounds.South);
    TMapObject *line = Shape(layer, 2, {{150, -30}, {150.1, -30.1}});
    line->Unload();
    EXPECT_EQ(line->PointCount(), 2);
}

TEST_F(MapObjects, CopiesOfLegendsImagesAndPictures)
{
    TMap *map = NewMap();
    TMapLayer *layer = NewLayer(map);
    TMapLayer *other = NewLayer(map, QStringLiteral("Other"));

    TMapLegend *legend = TMapLegend::Create();
    legend->LegendType = ltCumulative;
    legend->SetUserTitle(QStringLiteral("Yield"));
    const int legendID = legend->LegendID;
    auto *key = new TMapObject(layer, 13);
    EXPECT_TRUE(key->Flags() & ofNotSaved);
    key->ExtraID = legendID;
    TMapObject *keyCopy = key->CopyToLayer(other);
    EXPECT_NE(keyCopy->ExtraID, legendID);
    ASSERT_EQ(M->Legends.size(), 2u);
    // The copy's legend is the source's, under its own ID.
    EXPECT_EQ(M->FindLegendID(keyCopy->ExtraID)->LegendType, ltCumulative);
    EXPECT_EQ(M->FindLegendID(keyCopy->ExtraID)->GetDefaultTitle(), QStringLiteral("Yield"));
    EXPECT_EQ(keyCopy->Layer(), other);
    EXPECT_EQ(keyCopy->ObjectIDValue(), 0);

    auto *image = new TMapImage;
    image->ImageID = 44;
    image->BoundRect = {150, -30, 150.1, -30.1};
    auto *photo = new TMapObject(layer, image);
    EXPECT_EQ(photo->ExtraID, 44);
    EXPECT_EQ(image->ObjectID, photo->GetID());
    ASSERT_EQ(photo->PointCount(), 2);
    EXPECT_EQ(photo->Point(1)->GetY(), -30.1);
    EXPECT_EQ(photo->CopyToLayer(other), nullptr);

    // A logo's picture is one shared value: freeing the source leaves the copy's picture whole.
    auto *logo = new TMapObject(layer, 15);
    logo->Picture = QImage(4, 4, QImage::Format_RGB32);
    logo->Picture.fill(Qt::red);
    TMapObject *logoCopy = logo->CopyToLayer(other);
    delete logo;
    ASSERT_FALSE(logoCopy->Picture.isNull());
    EXPECT_EQ(logoCopy->Picture.pixelColor(1, 1), QColor(Qt::red));

    // Freeing a legend object drops its legend and every other object showing it.
    auto *second = new TMapObject(other, 13);
    second->ExtraID = legendID;
    delete key;
    // The copy's legend stays, beside the image's own.
    EXPECT_EQ(M->Legends.size(), 2u);
    EXPECT_NE(M->FindLegendID(keyCopy->ExtraID), nullptr);
    EXPECT_NE(M->FindLegendID(image->LegendID), nullptr);
    EXPECT_EQ(other->Objects().IndexOf(second), -1);
    EXPECT_NE(other->Objects().IndexOf(keyCopy), -1);
}

TEST_F(MapObjects, FreeingTellsTheViewsAndNothingIsTouchedWhileShuttingDown)
{
    TMap *map = NewMap();
    TMapLayer *layer = NewLayer(map);
    TMapObject *first = Shape(layer, 2, {{150, -30}, {150.1, -30}});
    TMapObject *second = Shape(layer, 2, {{150, -30.1}, {150.1, -30.1}});
    map->ClearModifiedFlags();
    TRecordingView view;
    view.Active = first;
    delete first;
    EXPECT_EQ(view.Calls, QStringList{QStringLiteral("SetActiveObject")});
    EXPECT_EQ(view.Active, nullptr);
    EXPECT_TRUE(map->GetModified());

    map->ClearModifiedFlags();
    view.Calls.clear();
    view.Active = second;
    MapStore::SetTerminating(true);
    delete second;
    MapStore::SetTerminating(false);
    EXPECT_TRUE(view.Calls.isEmpty());
    EXPECT_FALSE(layer->Flags() & lfModified);
    EXPECT_FALSE(map->GetModified());
    EXPECT_EQ(layer->Objects().Count(), 0);
}

TEST_F(MapObjects, BoundRectanglesClearUniteAndNormalise)
{
    TMapRect r;
    ClearBoundRect(r);
    EXPECT_FALSE(MapRectValid(r));
    UnionBoundRect(r, {1, 4, 3, 2});
    EXPECT_TRUE(MapRectValid(r));
    EXPECT_EQ(r.West, 1);
    EXPECT_EQ(r.North, 4);
    EXPECT_EQ(r.East, 3);
    EXPECT_EQ(r.South, 2);

    const struct {
        TMapRect In;
        bool Kept;
    } cases[] = {{{150, -30, 151, -31}, true},
                 {{150, -31, 151, -30}, false}, // north below south
                 {{151, -30, 150, -31}, false}, // east west of west
                 {{1e11, -30, 2e11, -31}, false}};
    int id = 0;
    for (const auto &c : cases) {
        ++id;
        auto q = dbMapUtil::MapCreateQuery(QStringLiteral("SELECT * FROM LayerGroups"), {spMapRequestLive});
        q->Append();
        q->FieldByName(QStringLiteral("LayerGroupID"))->SetAsInteger(id);
        TMapRect saved = c.In;
        SaveBoundRect(saved, q.get());
        q->Post();
        EXPECT_EQ(MapRectValid(saved), c.Kept) << id;
        TMapRect read;
        auto back =
            dbMapUtil::MapCreateQuery(QStringLiteral("SELECT * FROM LayerGroups WHERE LayerGroupID=%1").arg(id));
        // Written as they stand would come back the same way: load them raw to check the reader's own check.
        dbMapUtil::MapSQLExec(QStringLiteral("UPDATE LayerGroups SET West=%1, North=%2, East=%3, South=%4 WHERE "
                                             "LayerGroupID=%5")
                                  .arg(dbMapUtil::SQLFloat(c.In.West), dbMapUtil::SQLFloat(c.In.North),
                                       dbMapUtil::SQLFloat(c.In.East), dbMapUtil::SQLFloat(c.In.South))
                                  .arg(id));
        back = dbMapUtil::MapCreateQuery(QStringLiteral("SELECT * FROM LayerGroups WHERE LayerGroupID=%1").arg(id));
        LoadBoundRect(read, back.get());
        EXPECT_EQ(MapRectValid(read), c.Kept) << id;
        if (c.Kept) {
            EXPECT_EQ(read.East, c.In.East) << id;
        }
    }
}

TEST_F(MapObjects, PickBordersInMetresAndDegrees)
{
    TMap *geo = NewMap(mcWGS84);
    TMapLayer *geoLayer = NewLayer(geo);
    const double dx = 5.0 / (111320 * std::cos(30 * 3.141592653589793 / 180)); // about 5 m east-west
    const struct {
        TMapLayer *Layer;
        std::pair<double, double> A, B;
        double BorderX, BorderY;
    } cases[] = {
        // Short in both directions: both borders doubled.
        {geoLayer, {150, -30}, {150 + dx, -30}, 2 * 0.0001079335, 2 * 8.952909e-05},
        // About 50 m from north-west to south-east: the single border.
        {geoLayer, {150, -30}, {150.0004, -30.0003}, 0.0001079335, 8.952909e-05},
    };
    for (const auto &c : cases) {
        TMapObject *line = Shape(c.Layer, 2, {c.A, c.B});
        const TMapRect &r = line->BoundRect();
        EXPECT_NEAR(r.West, std::min(c.A.first, c.B.first) - c.BorderX, 1e-12);
        EXPECT_NEAR(r.East, std::max(c.A.first, c.B.first) + c.BorderX, 1e-12);
        EXPECT_NEAR(r.North, std::max(c.A.second, c.B.second) + c.BorderY, 1e-12);
        EXPECT_NEAR(r.South, std::min(c.A.second, c.B.second) - c.BorderY, 1e-12);
    }
    TMap *grid = NewMap(mcMGA94, QStringLiteral("Grid"));
    TMapObject *point = Shape(NewLayer(grid), 3, {{500000, 6000000}});
    EXPECT_EQ(point->BoundRect().West, 499999);
    EXPECT_EQ(point->BoundRect().North, 6000001);
    TMapObject *fence = Shape(NewLayer(grid, QStringLiteral("Fences")), 2, {{500000, 6000000}, {500000.5, 6000100}});
    EXPECT_EQ(fence->BoundRect().West, 500000 - 2);
    EXPECT_EQ(fence->BoundRect().North, 6000100 + 1);

    // Layers, groups and the map take in the object's rectangle.
    EXPECT_GE(grid->BoundRect().North, 6000101);
    EXPECT_GE(fence->Layer()->Group()->BoundRect().North, 6000101);
}

TEST_F(MapObjects, ConvertingBoundsStartOverWithoutConversionAcrossAZone)
{
    TMap *map = NewMap();
    TMapLayer *layer = NewLayer(map);
    M->BoundRectMode = true;
    // 150 degrees east is the edge between zones 55 and 56.
    TMapObject *across = Shape(layer, 1, {{149.9, -30}, {150.1, -30}, {150.1, -30.1}, {149.9, -30.1}});
    EXPECT_EQ(across->BoundRect().West, 149.9);
    EXPECT_EQ(across->BoundRect().East, 150.1);
    EXPECT_EQ(across->BoundRect().North, -30);
    EXPECT_EQ(across->BoundRect().South, -30.1);
    TMapObject *within = Shape(layer, 1, {{150.2, -30}, {150.4, -30}, {150.4, -30.1}, {150.2, -30.1}});
    const TMapRect &r = within->BoundRect();
    // The grid rectangle's corners taken back through the grid: it holds every vertex, and is no longer the plain
    // rectangle of the vertices.
    EXPECT_LT(r.West, 150.2);
    EXPECT_GT(r.East, 150.4);
    EXPECT_GT(r.North, -30);
    EXPECT_LT(r.South, -30.1);
    EXPECT_LT(r.East - r.West, 0.21);
    M->BoundRectMode = false;
}

TEST_F(MapObjects, AreasLengthsAndTheirTexts)
{
    TMap *map = NewMap();
    TMapLayer *layer = NewLayer(map);
    const double s = 0.001;
    TMapObject *square = Shape(layer, 1, {{150, -30}, {150 + s, -30}, {150 + s, -30 - s}, {150, -30 - s}});
    TMapObject *reverse = Shape(layer, 1, {{150, -30 - s}, {150 + s, -30 - s}, {150 + s, -30}, {150, -30}});
    // The same square measured as a rectangle: width times height along the ellipsoid.
    TMapObject *rect = Shape(layer, 11, {{150, -30}, {150 + s, -30 - s}});
    EXPECT_NEAR(square->Area(), 10700, 100);
    EXPECT_NEAR(square->Area(), rect->Area(), rect->Area() * 0.005);
    EXPECT_NEAR(reverse->Area(), square->Area(), 1e-6);
    EXPECT_NEAR(rect->Length(),
                2 * LogPtDistance(mcWGS84, {150, -30}, {150 + s, -30}) +
                    2 * LogPtDistance(mcWGS84, {150, -30}, {150, -30 - s}),
                1e-9);

    // Two parts: an outer square of twice the side and the small square inside it as a hole.
    auto *holed = new TMapObject(layer, 1);
    for (const auto &[x, y] :
         {std::pair{149.9995, -29.9995}, {150.0015, -29.9995}, {150.0015, -30.0015}, {149.9995, -30.0015}})
        TMapPoint::Create(holed, x, y, 0);
    TMapPoint *hole = TMapPoint::Create(holed, 150, -30, 0);
    hole->SetFlags(pfBreak);
    for (const auto &[x, y] : {std::pair{150 + s, -30.0}, {150 + s, -30 - s}, {150.0, -30 - s}})
        TMapPoint::Create(holed, x, y, 0);
    EXPECT_TRUE(holed->GetIsMultiPart());
    EXPECT_NEAR(holed->Area(), 3 * square->Area(), square->Area() * 0.01);
    // Two parts side by side add up.
    auto *pair = new TMapObject(layer, 1);
    for (const auto &[x, y] : {std::pair{150.0, -30.0}, {150 + s, -30.0}, {150 + s, -30 - s}, {150.0, -30 - s}})
        TMapPoint::Create(pair, x, y, 0);
    TMapPoint::Create(pair, 150.01, -30, 0)->SetFlags(pfBreak);
    for (const auto &[x, y] : {std::pair{150.01 + s, -30.0}, {150.01 + s, -30 - s}, {150.01, -30 - s}})
        TMapPoint::Create(pair, x, y, 0);
    EXPECT_NEAR(pair->Area(), 2 * square->Area(), square->Area() * 0.01);

    EXPECT_EQ(square->MeasureString(),
              BestTextArea(square->Area()) + QStringLiteral(", Perimeter : ") + BestTextDistance(square->Length()));
    TMapObject *line = Shape(layer, 2, {{150, -30}, {150.01, -30}});
    EXPECT_EQ(line->MeasureString(), QStringLiteral("Length : ") + BestTextDistance(line->Length()));
    EXPECT_EQ(line->Area(), 0);
    // An object with an area and no length text ends with the separator.
    M->AddObject({77, 5000, 1, 0});
    EXPECT_EQ(M->FindObjectID(77)->MeasureString(), BestTextArea(5000) + QStringLiteral(", "));

    // A grid system measures on the plane; a map without a system has no area, and a debug line says why; a
    // rectangle measures in any system.
    TMap *grid = NewMap(mcMGA94, QStringLiteral("Grid"));
    TMapLayer *gridLayer = NewLayer(grid);
    TMapObject *gridSquare = Shape(gridLayer, 1, {{0, 0}, {30, 0}, {30, 20}, {0, 20}});
    Debug.clear();
    EXPECT_EQ(gridSquare->Area(), 600);
    EXPECT_EQ(Debug, QStringList());
    TMapObject *plain = Shape(NewLayer(NewMap(mcNone, QStringLiteral("Plain"))), 1, {{0, 0}, {30, 0}, {30, 20}, {0, 20}});
    Debug.clear();
    EXPECT_EQ(plain->Area(), 0);
    EXPECT_EQ(Debug, QStringList{QStringLiteral("Illegal coord system in GetArea - ") + CoordSystemAsText(mcNone)});
    TMapObject *gridRect = Shape(gridLayer, 11, {{0, 0}, {30, 20}});
    EXPECT_EQ(gridRect->Area(), 600);
    EXPECT_EQ(gridRect->Length(), 100);
    EXPECT_EQ(gridSquare->Length(), 100);

    // A circle: its radius is half the east-west extent.
    TMapObject *circle = Shape(layer, 4, {{150, -30}, {150 + s, -30}});
    EXPECT_NEAR(circle->Length(), LogPtDistance(mcWGS84, {150, -30}, {150 + s, -30}) / 2, 0.1);
    EXPECT_NEAR(circle->Area(), 3.141592653589793 * circle->Length() * circle->Length(), 1e-6);
    EXPECT_TRUE(circle->LengthString().startsWith(QStringLiteral("Radius : ")));
}

TEST_F(MapObjects, CentresInsideTestsRotationSplittingAndComparison)
{
    TMap *map = NewMap();
    TMapLayer *layer = NewLayer(map);
    TMapObject *square = Shape(layer, 1, {{150, -30}, {150.01, -30}, {150.01, -30.01}, {150, -30.01}});
    TLogPoint c;
    EXPECT_TRUE(square->Center(c));
    EXPECT_NEAR(c.X, 150.005, 1e-6);
    EXPECT_NEAR(c.Y, -30.005, 1e-6);
    TMapObject *symbol = TMapObject::CreateSymbol(layer, 150.2, -30.2, 0, QLatin1Char('x'), 0, 8, fuFontFixed,
                                                  QString(), 0, 8, fuFontFixed);
    EXPECT_FALSE(symbol->Center(c));
    EXPECT_DOUBLE_EQ(c.X, 150.2);
    EXPECT_DOUBLE_EQ(c.Y, -30.2);

    EXPECT_TRUE(square->IsPointInside(150.005, -30.005));
    EXPECT_FALSE(square->IsPointInside(150.02, -30.005));
    TMapObject *rect = Shape(layer, 11, {{150, -30}, {150.01, -30.01}});
    EXPECT_TRUE(rect->IsPointInside(150.001, -30.009));
    TMapObject *circle = Shape(layer, 4, {{150, -30}, {150.01, -30.01}});
    EXPECT_EQ(TestSupport::MessageOf([&] { circle->IsPointInside(150.005, -30.005); }),
              QStringLiteral("Circle cannot be used for this operation"));

    // Unturned, the extent of the vertices; a quarter turn keeps a square's width and height.
    TMapRect turned;
    square->RotateBounds(turned, 0);
    EXPECT_NEAR(turned.West, 150, 1e-9);
    EXPECT_NEAR(turned.North, -30, 1e-9);
    EXPECT_NEAR(turned.East, 150.01, 1e-9);
    EXPECT_NEAR(turned.South, -30.01, 1e-9);
    square->RotateBounds(turned, 3.141592653589793 / 2);
    EXPECT_NEAR(std::fabs(turned.East - turned.West), 0.01, 1e-9);
    EXPECT_NEAR(std::fabs(turned.North - turned.South), 0.01, 1e-9);

    // Split along the diagonal from the first to the third vertex: two triangles.
    TMapObject *diagonal = Shape(layer, 2, {{150, -30}, {150.01, -30.01}});
    const int before = layer->Objects().Count();
    EXPECT_TRUE(square->Intersect(diagonal, layer));
    ASSERT_EQ(layer->Objects().Count(), before + 2);
    TMapObject *first = layer->Objects().GetObject(before);
    TMapObject *second = layer->Objects().GetObject(before + 1);
    EXPECT_TRUE(first->Equals(Shape(layer, 1, {{150, -30}, {150.01, -30}, {150.01, -30.01}})));
    EXPECT_TRUE(second->Equals(Shape(layer, 1, {{150.01, -30.01}, {150, -30.01}, {150, -30}})));
    EXPECT_NEAR(first->Area() + second->Area(), square->Area(), 1e-3);
    TMapObject *off = Shape(layer, 2, {{150, -30}, {150.02, -30.02}});
    EXPECT_EQ(TestSupport::MessageOf([&] { square->Intersect(off, layer); }),
              QStringLiteral("Line not part of polygon!"));
    EXPECT_EQ(TestSupport::MessageOf([&] { diagonal->Intersect(square, layer); }),
              QStringLiteral("Unsupported Function"));

    // Equal within about a metre; type and count must agree; two empty objects of one type are equal.
    EXPECT_TRUE(
        square->Equals(Shape(layer, 1, {{150.000005, -30}, {150.01, -30.000005}, {150.01, -30.01}, {150, -30.01}})));
    EXPECT_FALSE(square->Equals(Shape(layer, 1, {{150.0001, -30}, {150.01, -30}, {150.01, -30.01}, {150, -30.01}})));
    EXPECT_FALSE(square->Equals(rect));
    EXPECT_TRUE(TMapObject(nullptr, 32768).Equals(GetMapObjectClass(1)));
}

TEST_F(MapObjects, ValidationDropsDegeneratePartsAndVerticesBeyondTheGlobe)
{
    TMap *map = NewMap();
    TMapLayer *layer = NewLayer(map);
    const struct {
        int Type;
        std::initializer_list<std::pair<double, double>> Points;
        bool Valid;
    } cases[] = {{1, {{150, -30}, {150.1, -30}}, false},   {2, {{150, -30}, {150.1, -30}}, true},
                 {2, {{180.05, -30}, {150.1, -30}}, true}, {2, {{181, -30}, {150.1, -30}}, false},
                 {2, {{150, -90.2}, {150.1, -30}}, false}, {6, {{150, -30}}, false}}; // a label without text
    for (const auto &c : cases)
        EXPECT_EQ(Shape(layer, c.Type, c.Points)->Validate(), c.Valid) << c.Type;

    // A second part of two vertices is dropped from a polygon; the first stays.
    TMapObject *polygon = Shape(layer, 1, {{150, -30}, {150.1, -30}, {150.1, -30.1}});
    TMapPoint::Create(polygon, 151, -30, 0)->SetFlags(pfBreak);
    TMapPoint::Create(polygon, 151.1, -30, 0);
    EXPECT_TRUE(polygon->Validate());
    EXPECT_EQ(polygon->PointCount(), 3);
}

TEST_F(MapObjects, VertexSettersTextsAndGridCoordinates)
{
    TMap *map = NewMap();
    TMapLayer *layer = NewLayer(map);
    TMapObject *label = TMapObject::CreateLabel(layer, 150, -30, 0, QStringLiteral("Dam"), 0, 10, fuFontFixed);
    auto *text = static_cast<TMapPointText *>(label->Point(0));
    text->SetText(QString(60, QLatin1Char('w')));
    EXPECT_EQ(text->Text(), QString(50, QLatin1Char('w')));

    map->ClearModifiedFlags();
    QStringList asked;
    M->OnSetText = [&asked](TMapPointText *, const QString &NewText, bool &Allow) {
        asked << NewText;
        Allow = false;
    };
    text->SetText(QStringLiteral("Refused"));
    M->OnSetText = nullptr;
    EXPECT_EQ(asked, QStringList{QStringLiteral("Refused")});
    EXPECT_EQ(text->Text(), QString(50, QLatin1Char('w')));
    EXPECT_FALSE(label->Flags() & ofModified);
    EXPECT_FALSE(map->GetModified());

    // A copied break vertex makes its new object multipart.
    TMapObject *source = Shape(layer, 2, {{150, -30}, {150.1, -30}});
    source->Point(1)->SetFlags(pfBreak);
    auto *target = new TMapObject(layer, 2);
    source->Point(0)->CopyToObject(target);
    EXPECT_FALSE(target->GetIsMultiPart());
    source->Point(1)->CopyToObject(target);
    EXPECT_TRUE(target->GetIsMultiPart());
    EXPECT_EQ(target->Point(1)->Flags(), pfBreak);

    auto *data = new TMapObject(layer, 3);
    EXPECT_EQ(TestSupport::MessageOf([&] { TMapPointVar::Create(data, 150, -30, 0, 9); }),
              QStringLiteral("Unable to get field count for Point Table #1"));
    data->PointTableID = 5;
    EXPECT_EQ(TMapPointVar::Create(data, 150, -30, 0, 9)->Values.size(), 20);

    // Grid coordinates: a grid map's own values and zone; a geographic vertex projected or converted.
    TMap *grid = NewMap(mcMGA94, QStringLiteral("Grid"));
    grid->Zone = 56;
    TMapObject *gridPoint = Shape(NewLayer(grid), 3, {{400000, 6600000}});
    double x = 0, y = 0, zone = 0;
    gridPoint->Point(0)->XYAsGrid(x, y, zone, mcAMG84, 55);
    EXPECT_EQ(x, 400000);
    EXPECT_EQ(y, 6600000);
    EXPECT_EQ(zone, 56);
    TMapObject *geoPoint = Shape(layer, 3, {{151, -33}});
    geoPoint->Point(0)->XYAsGrid(x, y, zone, mcMGA94, -1);
    double cx = 0, cy = 0, cz = 0;
    ConvertCoords(mcWGS84, 151, -33, 0, mcMGA94, cx, cy, cz);
    EXPECT_NEAR(x, cx, 1e-6);
    EXPECT_NEAR(y, cy, 1e-6);
    EXPECT_EQ(zone, 56);
    zone = 3;
    geoPoint->Point(0)->XYAsGrid(x, y, zone, mcMGA94, 55);
    EXPECT_GT(x, 800000); // far east of zone 55's central meridian
    EXPECT_EQ(zone, 3);   // left as it was
    EXPECT_EQ(TestSupport::MessageOf([&] { geoPoint->Point(0)->XYAsGrid(x, y, zone, mcWGS84, -1); }),
              QStringLiteral("GetXY: not a grid output"));

    // The polygon tests of two systems run on the grid through the vertices' own conversion.
    TMapObject *square = Shape(layer, 1, {{150.2, -30}, {150.3, -30}, {150.3, -30.1}, {150.2, -30.1}});
    EXPECT_TRUE(IsPointInPoly(square->Points(), 150.25, -30.05, mcWGS84, mcMGA94));
    EXPECT_FALSE(IsPointInPoly(square->Points(), 150.35, -30.05, mcWGS84, mcMGA94));
    EXPECT_TRUE(IsPolyClockwise(square->Points(), mcWGS84, mcMGA94));

    // Point tables come from PointTables.
    EXPECT_EQ(M->FindTableID(5).TableName, QStringLiteral("Points3dVar20x10"));
    EXPECT_EQ(TestSupport::MessageOf([&] { M->FindTableID(8); }), QStringLiteral("Unknown point table #8"));
    EXPECT_EQ(TestSupport::MessageOf([] { TMap::GetTableIDName(8); }),
              QStringLiteral("TableID type 8 not supported in GetTableIDName"));
}

TEST_F(MapObjects, PartsOfAnObject)
{
    TMap *map = NewMap();
    TMapLayer *layer = NewLayer(map);
    TMapObject *single = Shape(layer, 1, {{150, -30}, {150.1, -30}, {150.1, -30.1}});
    EXPECT_EQ(single->GetParts()->GetPartCount(), 1);
    TMapObjectPart *whole = single->GetParts()->GetPart(0);
    EXPECT_EQ(whole->First, 0);
    EXPECT_EQ(whole->Last, 2);
    EXPECT_TRUE(whole->IsClockwise()); // fewer than four points

    // 4 + 3 points: the break on the fifth.
    TMapObject *two = Shape(
        layer, 1, {{150, -30}, {150.1, -30}, {150.1, -30.1}, {150, -30.1}, {151, -30}, {151, -30.1}, {151.1, -30.1}});
    two->Point(4)->SetFlags(pfBreak);
    TMapObjectParts *parts = two->GetParts();
    EXPECT_EQ(parts->GetPartCount(), 2);
    TMapObjectPart *part = parts->GetPart(0);
    EXPECT_EQ(part->First, 0);
    EXPECT_EQ(part->Last, 3);
    EXPECT_EQ(parts->GetPart(1), part); // the one reused part object
    EXPECT_EQ(part->First, 4);
    EXPECT_EQ(part->Last, 6);
    EXPECT_EQ(part->GetPoint(0), two->Point(4));
    EXPECT_EQ(two->GetPointPart(two->Point(5)), 1);
    EXPECT_EQ(two->GetPointPart(two->Point(2)), 0);
    TMapPoints refs;
    part->AssignTo(refs);
    EXPECT_EQ(refs.Count(), 3);

    // A clockwise ring (north-west, north-east, south-east, south-west) and the same ring turned round.
    EXPECT_TRUE(parts->GetPart(0)->IsClockwise());
    TMapObject *anti = Shape(layer, 1, {{150, -30.1}, {150.1, -30.1}, {150.1, -30}, {150, -30}});
    EXPECT_FALSE(anti->GetParts()->GetPart(0)->IsClockwise());

    // A part of one point lists nothing; deleting a part removes its points.
    TMapObject *lonely = Shape(layer, 2, {{150, -30}, {150.1, -30}, {151, -30}});
    lonely->Point(2)->SetFlags(pfBreak);
    lonely->GetParts()->GetPart(1)->AssignTo(refs);
    EXPECT_EQ(refs.Count(), 0);
    part = two->GetParts()->GetPart(1);
    part->Delete();
    EXPECT_EQ(part->First, -1);
    EXPECT_EQ(part->GetCount(), 0);
    EXPECT_EQ(two->PointCount(), 4);
}

} // namespace

TEST_F(MapObjects, ALayerOrGroupNameLongerThanItsColumnIsCutInWholeCharactersAndSaidSo)
{
    TMap *map = NewMap();
    TMapLayer *layer = NewLayer(map);
    TMapLayerGroup *group = map->FindLayerGroup(QStringLiteral("Group"));
    ASSERT_NE(group, nullptr);
    // The 100th character lies outside the basic plane: it is kept whole, never half of it.
    const QString clef = QString::fromUcs4(U"\U0001D11E");
    const QString longName = QString(99, u'a') + clef + QStringLiteral("bbbb");
    const QString kept = QString(99, u'a') + clef;
    Hooks.Messages.clear();
    layer->SetDescription(longName);
    EXPECT_EQ(layer->Description(), kept);
    group->SetDescription(QStringLiteral("G") + longName);
    EXPECT_EQ(group->Description(), QStringLiteral("G") + QString(99, u'a'));
    ASSERT_EQ(Hooks.Messages.size(), 2) << Hooks.Messages.join(u'\n').toStdString();
    EXPECT_TRUE(Hooks.Messages[0].startsWith(QStringLiteral("The layer name is longer than 100 characters")));
    EXPECT_TRUE(Hooks.Messages[0].contains(kept));
    EXPECT_TRUE(Hooks.Messages[1].startsWith(QStringLiteral("The layer group name is longer")));
    // A name that fits is taken as it is, without a word.
    Hooks.Messages.clear();
    layer->SetDescription(QString(100, u'c'));
    EXPECT_EQ(layer->Description(), QString(100, u'c'));
    EXPECT_TRUE(Hooks.Messages.isEmpty());
}

TEST_F(MapObjects, AreasAreMeasuredInGridSystemsToo)
{
    // Metres east and north: a 100 by 200 m paddock with a 10 by 10 m hole, in each grid system a map may hold.
    for (TMapCoordSystem system : {mcMGA94, mcAMG84, mcUTM, mcNZTM}) {
        SCOPED_TRACE(int(system));
        TMap *map = NewMap(system);
        TMapLayer *layer = NewLayer(map);
        const double e = 400000, n = 6100000;
        TMapObject *paddock = Shape(layer, 1, {{e, n}, {e + 100, n}, {e + 100, n - 200}, {e, n - 200}});
        EXPECT_NEAR(paddock->Area(), 20000, 1e-6);
        auto *holed = new TMapObject(layer, 1);
        for (const auto &[x, y] : {std::pair{e, n}, {e + 100, n}, {e + 100, n - 200}, {e, n - 200}})
            TMapPoint::Create(holed, x, y, 0);
        TMapPoint::Create(holed, e + 10, n - 10, 0)->SetFlags(pfBreak);
        for (const auto &[x, y] : {std::pair{e + 20, n - 10}, {e + 20, n - 20}, {e + 10, n - 20}})
            TMapPoint::Create(holed, x, y, 0);
        EXPECT_NEAR(holed->Area(), 19900, 1e-6);
        EXPECT_FALSE(paddock->AreaString().isEmpty());
    }
}

TEST_F(MapObjects, AWindowPastTheGlobeIsNeverHandedToAGridConversion)
{
    // A geographic window zoomed far out reaches longitudes no grid can take: it is measured on the ellipsoid, and
    // no conversion is tried (none fails, none is logged).
    static QStringList logged;
    logged.clear();
    const QtMessageHandler before = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &Text) { logged << Text; });
    // -1020.1 is 59.9 degrees east once round the globe: the same 0.1 degree at 60 south, about 5.6 km.
    const double beyond = LogPtDistance(mcWGS84, {-1020.1, -60}, {-1020, -60});
    EXPECT_NEAR(beyond, LogPtDistance(mcWGS84, {59.9, -60}, {60, -60}), 60);
    EXPECT_NEAR(beyond, 5580, 60);
    EXPECT_LT(LogPtDistance(mcWGS84, {-1020.1, 89}, {150, 89}), CannotCompute);
    // Inside the globe it is measured as before.
    EXPECT_NEAR(LogPtDistance(mcWGS84, {150, -30}, {150.01, -30}), 964, 5);
    qInstallMessageHandler(before);
    EXPECT_EQ(logged, QStringList());
}
