// Report mode, legends and titles, the walk over shown objects, and the images in the window.

#include "tests/lib/ovmap/MapViewFixture.h"

using namespace MapViewFixture;

namespace {

using MapViewReport = MapViewTest;

// Checks how a view gathers objects for a report, creates legends and titles, walks the objects it
// shows and examines the images in its window. Report entries start with nothing but an object ID;
// starting a report finds the objects, drops repeats and may show extra layers, which are hidden
// again when the report ends. The legend calls return their results through the ID and object
// variables passed in. The walk and the image check take no such preparation and work from the
// layers and window as they stand.
TMapReportObject Entry(TMapObject *Object)
{
    TMapReportObject entry;
    entry.ObjectID = Object->GetID();
    return entry;
}

TEST_F(MapViewReport, OnlyAreasAreReportedOnceAndEndingTheReportRestoresTheLayers)
{
    // A line has no area, so it is refused, yet the view still enters report mode.
    TMapObject *fence = PixelShape(Lower, 2, {{10, 10}, {60, 10}});
    const TMapRect window = View->MapWindow();
    View->ReportOnObjectIDs({Entry(fence)}, true);
    EXPECT_EQ(View->ReportObjectCount(), 0);
    EXPECT_EQ(View->MapWindow().West, window.West) << "nothing reported, no zoom";
    EXPECT_TRUE(View->Reporting());

    // A layer the view did not show shows only the reported object while the report lasts.
    TMapLayer *hidden = NewLayer(Farm, QStringLiteral("Crops"));
    // Hidden before the report starts, so that the report itself has to show the layer.
    View->AddVisibleLayer(hidden, false);
    TMapObject *wheat = PixelShape(hidden, 1, {{100, 100}, {140, 100}, {140, 140}});
    TMapObject *barley = PixelShape(hidden, 11, {{200, 200}, {220, 220}});
    TMapObject *shown = PixelShape(Lower, 4, {{50, 200}, {60, 200}});
    // Three entries give two objects, since wheat is listed twice. With false as the second
    // argument no zoom is asked for.
    View->ReportOnObjectIDs({Entry(wheat), Entry(wheat), Entry(shown)}, false);
    EXPECT_EQ(View->ReportObjectCount(), 2);
    EXPECT_EQ(View->ReportObject(0).MapObject, wheat);
    // Lower was already visible, so only the layer shown for the report is remembered for hiding
    // later.
    EXPECT_EQ(View->ReportAddedLayers(), QList<TMapLayer *>{hidden});
    EXPECT_TRUE(View->LayerVisible(hidden));
    EXPECT_TRUE(wheat->Flags() & ofVisible);
    // Barley shares the added layer but is not reported, so its own visible flag is taken away
    // until the report ends.
    EXPECT_FALSE(barley->Flags() & ofVisible);
    EXPECT_TRUE(shown->Flags() & ofVisible);
    EXPECT_EQ(View->ReportMapObjectIndexOf(shown), 1);

    // An editing mode ends the report.
    View->Edit()->SetActiveLayer(Lower);
    // Switching to an editing mode undoes everything above: the list is emptied, the added layer
    // hidden and barley's flag given back.
    View->EditMode(emCreateObject, Lower, 1);
    EXPECT_FALSE(View->Reporting());
    EXPECT_EQ(View->ReportObjectCount(), 0);
    EXPECT_FALSE(View->LayerVisible(hidden));
    EXPECT_TRUE(View->ReportAddedLayers().isEmpty());
    EXPECT_TRUE(barley->Flags() & ofVisible);

    // The entry is found again by its ID, so adding it twice returns the same index, 0, and makes
    // no second entry.
    EXPECT_EQ(View->AddReportObject(Entry(shown)), 0);
    EXPECT_EQ(View->AddReportObject(Entry(shown)), 0);
    // Removal compares object pointers, and Entry leaves the pointer unset, so nothing is found
    // although the ID agrees.
    EXPECT_FALSE(View->RemoveReportObject(shown)) << "entries without their object are matched by ID";
    View->ClearReportObjects();
    std::vector<TMapReportObject> list{Entry(shown), Entry(wheat)};
    // With the object filled in, the removal below succeeds; the second entry is left with its ID
    // alone.
    list[0].MapObject = shown;
    View->SetReportObjects(&list);
    EXPECT_EQ(View->ReportObjectCount(), 2);
    EXPECT_TRUE(View->RemoveReportObject(shown));
    EXPECT_EQ(View->ReportObjectCount(), 1);
}

TEST_F(MapViewReport, ReportedObjectsFarApartAreZoomedToWithAMargin)
{
    TMapObject *west = PixelShape(Lower, 11, {{20, 100}, {40, 110}});
    TMapObject *east = PixelShape(Lower, 1, {{320, 100}, {380, 100}, {380, 110}});
    // With true the window is fitted to the reported objects, here from x = 20 to x = 380.
    View->ReportOnObjectIDs({Entry(west), Entry(east)}, true);
    // 360 pixels wide and 10 high: the width decides, 10 % more on each side.
    EXPECT_NEAR(View->MapWindow().West, X(20) - 0.036, 1e-9);
    // A pixel is 0.001 map units, so 360 pixels span 0.36 and a tenth of that is the margin of
    // 0.036.
    EXPECT_NEAR(View->MapWindow().East, X(380) + 0.036, 1e-9);
}

TEST_F(MapViewReport, LegendsAndTitlesAreNeverSaved)
{
    int id = 0;
    TMapObject *legend = nullptr;
    // No layer is given, so the object goes to the view's legend layer. Both id and legend are
    // filled in by the call.
    View->CreateMinMaxLegend(id, legend, nullptr, {X(10), Y(10), X(60), Y(60)}, QStringLiteral("Yield"), 1.5, 4.5,
                             MapPalette::FileDataGetPalette(cmRed), QStringLiteral("t/ha"), nullptr, 0.5);
    ASSERT_NE(legend, nullptr);
    EXPECT_EQ(legend->ObjectType, 13);
    EXPECT_EQ(legend->Layer(), View->GetLegendLayer());
    // The drawn object and the legend record are separate; ExtraID is the link from one to the
    // other.
    EXPECT_EQ(legend->ExtraID, id);
    EXPECT_TRUE(legend->Flags() & ofNotSaved);
    EXPECT_FALSE(legend->Flags() & ofModified);
    const TMapLegend *made = M->FindLegendID(id);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->LegendType, ltMinMax);
    EXPECT_EQ(made->Max, 4.5);
    EXPECT_EQ(made->Interval, 0.5);
    EXPECT_EQ(made->GetTitle(), QStringLiteral("Yield"));
    // The legend keeps its own copy of the shared colour-mode block.
    EXPECT_NE(made->GetPalette(), MapPalette::FileDataGetPalette(cmRed));
    // Compared as text because the two palettes are different blocks with equal contents.
    EXPECT_EQ(made->GetPaletteAsString(), MapPalette::LogPaletteToText(MapPalette::FileDataGetPalette(cmRed)));

    TMapObjectStyle red;
    InitStyle(red);
    // The lowest byte is red in this colour order, so 0x0000FF is pure red.
    red.stFontColor = 0x0000FF;
    // The same two variables are passed on from the first legend. This time a layer is named, so
    // the object goes to Lower.
    View->CreateTextLegend(id, legend, {{"Wheat", std::make_shared<TMapObjectStyle>(red), 0}, {"Barley", nullptr, 0}},
                           QStringLiteral("Crops"), {X(100), Y(10), X(150), Y(60)}, Lower);
    ASSERT_NE(legend, nullptr);
    // Looked up afresh, because id may have changed in the call.
    EXPECT_EQ(M->FindLegendID(id)->Rows.size(), 2u);
    EXPECT_EQ(M->FindLegendID(id)->Rows[0].Style->stFontColor, 0x0000FF);
    // A row without a style stays without one; no default is put in its place.
    EXPECT_EQ(M->FindLegendID(id)->Rows[1].Style, nullptr);

    TMapObject *title = nullptr;
    View->CreateReportTitle(id, title, {QStringLiteral("A"), QStringLiteral("B")}, {X(10), Y(100), X(90), Y(120)},
                            Upper);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetText(), QStringLiteral("A-B"));
    // A title has no legend record, so id is the ID of the label object itself.
    EXPECT_EQ(id, title->GetID());
    // Without any lines there is no text, and both variables are reset, the object to null and id
    // to -1.
    View->CreateReportTitle(id, title, {}, {X(10), Y(100), X(90), Y(120)}, Upper);
    EXPECT_EQ(title, nullptr) << "a label without text is not valid";
    EXPECT_EQ(id, -1);

    View->ClearLegends();
    // Legends go wherever they were placed, on the legend layer and on Lower alike. The title on
    // Upper is no legend and stays until the objects that are not saved are cleared.
    EXPECT_EQ(View->GetLegendLayer()->Objects().Count(), 0);
    EXPECT_EQ(Lower->Objects().Count(), 0);
    EXPECT_EQ(Upper->Objects().Count(), 1);
    View->ClearNotSavedObjects();
    EXPECT_EQ(Upper->Objects().Count(), 0);
}

TEST_F(MapViewReport, TheWalkOverShownObjectsAndTheImagesInTheWindow)
{
    TMapObject *inside = PixelShape(Lower, 1, {{10, 10}, {60, 10}, {60, 60}});
    TMapObject *crossing = PixelShape(Lower, 2, {{350, 10}, {450, 10}});
    PixelShape(Upper, 12, {{100, 100}, {120, 120}}); // a north arrow: not exported
    // Records the calls in order: a layer is announced first, with the caller's number 7 added to
    // its name, and its objects follow.
    const auto walk = [&](bool Touching, bool InWindow) {
        QStringList seen;
        View->EnumVisibleObjects(
            Touching, InWindow,
            [&](TMapView *, TMapLayer *Layer, int Data) { seen << Layer->Description() + QString::number(Data); },
            [&](TMapView *, TMapObject *Object, int) {
                seen << (Object == inside     ? QStringLiteral("inside")
                         : Object == crossing ? QStringLiteral("crossing")
                                              : QStringLiteral("other"));
            },
            7);
        return Joined(seen);
    };
    // The second line runs from 350 to 450, past the window's edge, so it is left out unless
    // touching counts. Upper is announced even though its only object is skipped.
    EXPECT_EQ(walk(false, true), "Paddocks7|inside|Sheds7");
    EXPECT_EQ(walk(true, true), "Paddocks7|inside|crossing|Sheds7");
    // When the walk is not limited to the window, the line is included even with Touching false.
    EXPECT_EQ(walk(false, false), "Paddocks7|inside|crossing|Sheds7");
    View->AddVisibleLayer(Upper, false);
    EXPECT_EQ(walk(true, true), "Paddocks7|inside|crossing");

    // Images: the first one in the window gives the palette and the zone; another zone says they differ.
    int zone = 0;
    // With no images there is nothing to disagree: the answer is true, zone becomes -1 and the
    // view has no palette.
    EXPECT_TRUE(View->CheckVisibleImages(zone));
    EXPECT_EQ(zone, -1);
    EXPECT_EQ(View->GetPalette(), nullptr);
    // The colour table has a single entry, different for each image, so the palette shows which
    // image it came from.
    const auto image = [&](double Zone, QRgb Colour, int Pixel) {
        auto picture = std::make_shared<TMapImage>();
        picture->Zone = Zone;
        picture->Bitmap = QImage(4, 4, QImage::Format_Indexed8);
        picture->Bitmap.setColorTable({Colour});
        auto *object = PixelShape(Upper, 8, {{Pixel, Pixel}, {Pixel + 20, Pixel + 20}});
        object->SetLinkedImage(picture);
        return object;
    };
    image(55, qRgb(1, 2, 3), 100);
    image(55, qRgb(4, 5, 6), 150);
    EXPECT_TRUE(View->CheckVisibleImages(zone));
    EXPECT_EQ(zone, 55);
    const TOwnedPalette first = View->GetPalette();
    ASSERT_NE(first, nullptr);
    // The second image is in the same zone but does not add its colour.
    EXPECT_EQ(first->palNumEntries, 1);
    // qRgb holds red in the third byte and TColor in the lowest, so 1, 2, 3 becomes 0x030201.
    EXPECT_EQ(MapPalette::GetPaletteColorByIndex(first.get(), 0), TColor(0x030201));
    image(56, qRgb(7, 8, 9), 200);
    EXPECT_FALSE(View->CheckVisibleImages(zone));
    // After a mismatch zone still holds that of the first image, 55 and not 56.
    EXPECT_EQ(zone, 55);
}

} // namespace
