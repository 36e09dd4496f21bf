// The object tools on the fixture farm map: Remove Excess Points (its refusals, thinning on copies in a working map
// that is never saved, Apply, OK and Cancel), Sub Sample of an object and of a layer, and the Map Relocate dialog
// moving and turning the objects inside a rectangle, live, with Cancel putting every vertex back.

#include "lib/ovmap/MapRelocate.h"
#include "lib/ovmap/MapRemoveExcess.h"
#include "lib/ovmapbase/MapCoords.h"
#include "tests/lib/ovmap/MapViewFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <cmath>

using namespace MapViewFixture;

namespace {

// Checks the tools that rewrite the vertices of map objects, working on shapes added to the
// fixture's Fences layer. Shapes are built from coordinate pairs, and Vertices takes exact
// snapshots of them, so a test can compare an object before, during and after a dialog. The
// dialogs are run by scripts queued before the blocking call; those scripts begin with Bail, so
// that a check that stops one early does not leave the dialog standing. Movements are measured in
// metres through Mga, since the stored points are degrees.
class MapObjectTools : public FarmViewTest {
protected:
    void SetUp() override
    {
        // The base set-up must come first, because the layer lookup and View depend on it. Fences
        // is then made visible, since the thinning tool collects objects from visible layers
        // alone.
        FarmViewTest::SetUp();
        Fences = Layer(QStringLiteral("Fences"));
        View->AddVisibleLayer(Fences, true);
    }
    // A shape from (longitude, latitude) pairs.
    static TMapObject *Shape(TMapLayer *On, int Type, std::initializer_list<std::pair<double, double>> Points)
    {
        auto *object = new TMapObject(On, Type);
        // Creating a point with an object attaches it to that object, so the result is not kept.
        // The bounds are worked out after the last point, because they depend on all of them.
        for (const auto &[x, y] : Points)
            TMapPoint::Create(object, x, y, 0);
        object->UpdateBounds();
        return object;
    }
    // Five points due east, inside the view's window.
    TMapObject *StraightLine()
    {
        // With one latitude throughout, the bearing hardly changes along the line, so even an
        // angle of 1 degree removes the three inner points.
        return Shape(Fences, 2, {{150.001, -30.005}, {150.002, -30.005}, {150.003, -30.005}, {150.004, -30.005},
                                 {150.005, -30.005}});
    }
    // The coordinates are returned unrounded, so comparing two snapshots demands that a restored
    // vertex is exactly equal, not merely close.
    static std::vector<std::pair<double, double>> Vertices(const TMapObject *Object)
    {
        std::vector<std::pair<double, double>> points;
        for (int i = 0; i < Object->PointCount(); ++i)
            points.emplace_back(Object->Point(i)->GetX(), Object->Point(i)->GetY());
        return points;
    }
    // Converts a point from WGS84 degrees to MGA94 eastings and northings in metres. The zone is
    // dropped, so results can be compared only between points of the same zone.
    static void Mga(const TMapPoint *Point, double &E, double &N)
    {
        double zone = 0;
        MapCoords::ConvertCoords(mcWGS84, Point->GetX(), Point->GetY(), -1, mcMGA94, E, N, zone);
    }
    static void Shot(QWidget *Form, const char *Name)
    {
        if (qEnvironmentVariableIsSet("VEK_SCREENSHOT_DIR"))
            Form->grab().save(qEnvironmentVariable("VEK_SCREENSHOT_DIR") + QLatin1Char('/') + QLatin1String(Name));
    }
    // Whatever a script fails to do, the dialog still ends.
    static void Bail(QDialog *Form)
    {
        // The zero timer fires when the event loop next runs, that is after the script has
        // returned, even if an ASSERT ended it early. With Form as its context, the call is
        // dropped if the dialog has been destroyed by then. A script that runs an event loop of
        // its own after this would be cut short.
        QTimer::singleShot(0, Form, [Form] { Form->reject(); });
    }

    TMapLayer *Fences = nullptr;
};

TEST_F(MapObjectTools, RemoveExcessPointsRefusesWhatItCannotThin)
{
    TMapObject *gate = Layer(QStringLiteral("Marks"))->Objects().GetObject(0);
    ASSERT_EQ(gate->ObjectType, 3);
    TMapObject *fence = Fences->Objects().GetObject(0);
    ASSERT_EQ(fence->PointCount(), 2);
    TMapObject *crop = Layer(QStringLiteral("Crops"))->Objects().GetObject(0);
    // The points have to be loaded before they are counted.
    crop->ForceLoad();
    ASSERT_EQ(crop->PointCount(), 3);
    // The line has two points and the crop polygon three, each one below the minimum of its kind
    // (3 and 4), so the limits are tested at their edge.
    const struct {
        TMapObject *Selected;
        const char *Message;
    } cases[] = {
        {gate, "This function only works with lines and polygons."},
        {fence, "A line must have at least 3 points for this\rfunction to work."},
        {crop, "A polygon must have at least 4 points for\rthis function to work."},
    };
    for (const auto &c : cases) {
        Hooks.Messages.clear();
        View->Edit()->SetActiveObject(c.Selected);
        // The call returns true although it refuses, so the message is what tells a refusal from a
        // run.
        EXPECT_TRUE(MapRemoveExcess::ShowMapRemoveExcessDlg(View.get()));
        EXPECT_EQ(Hooks.Messages, QStringList{QString::fromLatin1(c.Message)});
    }
    // Nothing selected and nothing thinnable in the window.
    View->Edit()->SetActiveObject(nullptr);
    // The window moves far away from the farm, so no object lies in it and the scan of the view
    // comes up empty.
    View->SetMapWindow(160, -40, 160.01, -40.01);
    Hooks.Messages.clear();
    EXPECT_FALSE(MapRemoveExcess::ScanViewForValidObjects(View.get()));
    EXPECT_TRUE(MapRemoveExcess::ShowMapRemoveExcessDlg(View.get()));
    EXPECT_EQ(Hooks.Messages, QStringList{QStringLiteral("There are no polygon or line objects visible to\rwhich this "
                                                         "function can be applied.")});
    // A polygon of exactly four points opens, alone.
    TMapObject *square =
        Shape(Fences, 1, {{160.002, -40.002}, {160.004, -40.002}, {160.004, -40.004}, {160.002, -40.004}});
    View->Edit()->SetActiveObject(square);
    int shown = 0;
    WhenShown<TfrmMapRemoveExcessPoints>([&](TfrmMapRemoveExcessPoints *Form) {
        Bail(Form);
        ++shown;
        EXPECT_EQ(Form->SourceObjects, QList<TMapObject *>{square});
        EXPECT_EQ(Form->SingleObject(), square);
        // A failed ASSERT in here leaves the script and not the test; Bail, called first, then
        // closes the dialog.
        ASSERT_EQ(Form->Copies.size(), 1);
        EXPECT_EQ(Form->Copies[0]->PointCount(), 4);
        // The copy must belong to some other map than the farm, so that thinning it cannot touch
        // the user's object.
        EXPECT_NE(Form->Copies[0]->GetMap(), Home);
        Form->btnCancel->click();
    });
    EXPECT_TRUE(MapRemoveExcess::ShowMapRemoveExcessDlg(View.get()));
    // Refusals return true as well, so this counter is the proof that the dialog really opened.
    EXPECT_EQ(shown, 1);
}

TEST_F(MapObjectTools, OnlyWhollyVisibleThinnableObjectsAreCollected)
{
    TMapObject *line = StraightLine();
    // Its first points lie in the window and the last one, at 150.02, lies outside. Being partly
    // visible is not enough to be collected.
    TMapObject *crossing = Shape(Fences, 2, {{150.005, -30.006}, {150.01, -30.006}, {150.02, -30.006}});
    const QList<TMapObject *> found = MapRemoveExcess::CollectVisible(View.get());
    EXPECT_TRUE(found.contains(line));
    EXPECT_FALSE(found.contains(crossing)) << "it crosses the window's east edge";
    EXPECT_FALSE(found.contains(Fences->Objects().GetObject(0))) << "two points only";
    TMapObject *paddock = Layer(QStringLiteral("Paddock Boundaries"))->Objects().GetObject(0);
    // Whether the paddock layer is shown depends on the fixture, so the expectation follows the
    // layer's visibility instead of assuming it.
    EXPECT_EQ(found.contains(paddock), View->LayerVisible(paddock->Layer()));
    View->AddVisibleLayer(Fences, false);
    EXPECT_FALSE(MapRemoveExcess::CollectVisible(View.get()).contains(line)) << "a hidden layer";
}

TEST_F(MapObjectTools, ThinningKeepsTheEndsAndComparesBearingsAsTheyStand)
{
    // A bend across north (bearings of about 359 and 1 degrees) differs by 358 and stays; a 2-degree bend goes.
    const double step = 0.001, rad = M_PI / 180;
    // The three segments head for about -1 (that is 359), 1 and 3 degrees. Since longitude and
    // latitude steps differ in true length, the real bearings are only near these values.
    const double x1 = 150 + step * std::sin(-1 * rad), y1 = -30 + step * std::cos(-1 * rad);
    const double x2 = x1 + step * std::sin(1 * rad), y2 = y1 + step * std::cos(1 * rad);
    const double x3 = x2 + step * std::sin(3 * rad), y3 = y2 + step * std::cos(3 * rad);
    TMapObject *line = Shape(Fences, 2, {{150, -30}, {x1, y1}, {x2, y2}, {x3, y3}});
    // With a limit of 10 degrees, the bend at the second point counts as 359 - 1 = 358 and keeps
    // it, although the line turns by just 2 degrees there. The bend at the third point is 3 - 1 =
    // 2, so that point goes.
    MapRemoveExcess::RemoveExcessPoints(line, 10);
    EXPECT_EQ(Vertices(line), (std::vector<std::pair<double, double>>{{150, -30}, {x1, y1}, {x3, y3}}));
    // Angle 0 removes nothing.
    TMapObject *straight = StraightLine();
    // Even on a straight line the angle 0 must keep all points; it serves as the setting that
    // switches thinning off.
    MapRemoveExcess::RemoveExcessPoints(straight, 0);
    EXPECT_EQ(straight->PointCount(), 5);
    // A polygon compares its first point with its last one: a square's corners all stay, the midpoints go.
    TMapObject *square = Shape(Fences, 1,
                               {{150.001, -30.001}, {150.002, -30.001}, {150.003, -30.001}, {150.003, -30.003},
                                {150.001, -30.003}});
    // The point at 150.002 lies halfway along the top edge, where the bearing does not change, so
    // five points become four. The first point is measured against the closing edge from the last
    // one, a right angle, and stays.
    MapRemoveExcess::RemoveExcessPoints(square, 1);
    EXPECT_EQ(Vertices(square), (std::vector<std::pair<double, double>>{
                                    {150.001, -30.001}, {150.003, -30.001}, {150.003, -30.003}, {150.001, -30.003}}));
}

TEST_F(MapObjectTools, TheAngleWorksOnCopiesUntilApplyAndCancelLeavesTheMap)
{
    TMapObject *line = StraightLine();
    const auto start = Vertices(line);
    // The flag is cleared beforehand, so finding it still clear after Cancel shows that the dialog
    // did not mark the object.
    line->SetFlags(line->Flags() & ~ofModified);
    View->Edit()->SetActiveObject(line);
    int shown = 0;
    WhenShown<TfrmMapRemoveExcessPoints>([&](TfrmMapRemoveExcessPoints *Form) {
        Bail(Form);
        ++shown;
        ASSERT_EQ(Form->Copies.size(), 1);
        TMapObject *copy = Form->Copies[0];
        // Changing the value thins the copy at once; no button is needed for the preview.
        Form->udChangeAmount->setValue(1);
        EXPECT_EQ(copy->PointCount(), 2) << "every inner point of a straight run";
        Shot(Form, "MapRemoveExcess.png");
        EXPECT_EQ(Vertices(copy), (std::vector<std::pair<double, double>>{start.front(), start.back()}));
        EXPECT_EQ(Form->edBearingChange->text(), QStringLiteral("1"));
        Form->udChangeAmount->setValue(0);
        // Going back to 0 brings all five points back, which would be impossible if a run began
        // from the result of the one before.
        EXPECT_EQ(copy->PointCount(), 5) << "each run starts from the source";
        QTest::keyClicks(Form->edBearingChange, QStringLiteral("7")); // "07": typing moves the arrows
        EXPECT_EQ(Form->udChangeAmount->value(), 7);
        EXPECT_EQ(copy->PointCount(), 2);
        EXPECT_EQ(line->PointCount(), 5) << "the map is untouched before Apply";
        // The working map is never saved, even when the whole map store saves.
        M->SaveMapsToFile();
        EXPECT_EQ(dbMapUtil::MapSQLScalar(QStringLiteral("SELECT COUNT(*) FROM Maps WHERE Description LIKE "
                                                         "'Working Map%'"),
                                          {spMapNoClientID}),
                  0);
        Form->btnCancel->click();
    });
    MapRemoveExcess::ShowMapRemoveExcessDlg(View.get());
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Vertices(line), start);
    EXPECT_FALSE(line->Flags() & ofModified);

    // Apply writes the thinned shape back; Cancel afterwards keeps it. OK applies and closes.
    WhenShown<TfrmMapRemoveExcessPoints>([&](TfrmMapRemoveExcessPoints *Form) {
        Bail(Form);
        Form->udChangeAmount->setValue(3);
        Form->btnApply->click();
        EXPECT_TRUE(Form->isVisible()) << "Apply leaves the dialog open";
        // Unlike the preview above, Apply changes the real line: five points become two, and both
        // the object and its layer are marked as modified.
        EXPECT_EQ(line->PointCount(), 2);
        EXPECT_TRUE(line->Flags() & ofModified);
        EXPECT_TRUE(Fences->Flags() & lfModified);
        Form->btnCancel->click();
    });
    MapRemoveExcess::ShowMapRemoveExcessDlg(View.get());
    // Cancel drops the changes not yet applied; what Apply has written stays in the map.
    EXPECT_EQ(Vertices(line), (std::vector<std::pair<double, double>>{start.front(), start.back()}));
    // Once the dialog is gone, no map may be found under ID -1 or under the working map's name.
    EXPECT_EQ(M->FindMapID(-1), nullptr);
    for (TMap *map : M->Maps())
        EXPECT_FALSE(map->Description.startsWith(QStringLiteral("Working Map"))) << "freed with the dialog";
}

TEST_F(MapObjectTools, SubSampleThinsTheObjectOrTheLayersPoints)
{
    Hooks.Errors.clear();
    // Without an active layer there is nothing to sample, and the call raises an error instead of
    // opening.
    View->Edit()->SetActiveLayer(nullptr);
    EXPECT_THROW(MapRemoveExcess::ShowSubSampleDlg(View.get()), Exception);
    View->Edit()->SetActiveLayer(Layer(QStringLiteral("Marks")));
    try {
        MapRemoveExcess::ShowSubSampleDlg(View.get());
        ADD_FAILURE() << "a locked layer";
    } catch (const Exception &E) {
        EXPECT_EQ(E.Message(), QStringLiteral("The current layer is not editable..."));
    }

    // A selected line: 100 per cent removes nothing, 50 takes every second point; the object stays selected.
    auto *line = new TMapObject(Fences, 2);
    // The latitude alternates by 0.0003 degrees, so the line is a zigzag. Sub-sampling goes by
    // count and must thin it all the same, where thinning by angle would see a bend at each inner
    // point.
    for (int i = 0; i < 10; ++i)
        TMapPoint::Create(line, 150.001 + i * 0.0005, -30.002 - (i % 2) * 0.0003, 0);
    line->UpdateBounds();
    View->Edit()->SetActiveLayer(Fences);
    View->Edit()->SetActiveObject(line);
    Hooks.Messages.clear();
    WhenShown<TMapSubSampleForm>([&](TMapSubSampleForm *Form) {
        Bail(Form);
        // The dialog shows one of two labels to say what it will thin. With an object selected
        // that is the object's, and in the second run, without one, the layer's.
        EXPECT_TRUE(Form->laObject->isVisibleTo(Form));
        EXPECT_FALSE(Form->laLayer->isVisibleTo(Form));
        EXPECT_EQ(Form->udPercent->value(), 100);
        Form->btnApply->click();
        EXPECT_EQ(line->PointCount(), 10);
        // The percentage is the share to keep: 100 leaves all ten points, 50 leaves five.
        Form->udPercent->setValue(50);
        Shot(Form, "MapSubSample.png");
        Form->btnApply->click();
        EXPECT_EQ(line->PointCount(), 5);
        // The object must still be the active one after losing points, so the user can press Apply
        // again.
        EXPECT_EQ(View->Edit()->ActiveObject(), line);
        Form->btnClose->click();
    });
    EXPECT_FALSE(MapRemoveExcess::ShowSubSampleDlg(View.get())) << "Close never ends with OK";
    EXPECT_EQ(Hooks.Messages, (QStringList{QStringLiteral("0 points removed.."), QStringLiteral("5 points removed..")}));

    // No object: the layer's point objects are thinned, its lines stay.
    for (int i = 0; i < 6; ++i)
        TMapObject::CreatePoint(Fences, 150.002 + i * 0.001, -30.008, 0, 255, QString(), 0, 10, fuFontFixed);
    // The layer has lines of its own from the fixture and from above, so they are counted
    // beforehand and must come to the same number afterwards.
    int lines = 0;
    for (const TMapObject *object : Fences->Objects())
        lines += object->ObjectType == 2 ? 1 : 0;
    View->Edit()->SetActiveObject(nullptr);
    Hooks.Messages.clear();
    WhenShown<TMapSubSampleForm>([&](TMapSubSampleForm *Form) {
        Bail(Form);
        EXPECT_TRUE(Form->laLayer->isVisibleTo(Form));
        Form->edPercent->setText(QString());
        // The box is emptied first, so that the typed digits give 50 and are not added to the old
        // value.
        QTest::keyClicks(Form->edPercent, QStringLiteral("50"));
        EXPECT_EQ(Form->udPercent->value(), 50);
        Form->btnApply->click();
        Form->btnClose->click();
    });
    MapRemoveExcess::ShowSubSampleDlg(View.get());
    // Six point objects at 50 per cent lose three. Here whole objects are removed, whereas in the
    // first run it was vertices of one line.
    EXPECT_EQ(Hooks.Messages, QStringList{QStringLiteral("3 points removed..")});
    int points = 0, remainingLines = 0;
    for (const TMapObject *object : Fences->Objects()) {
        points += object->ObjectType == 3 ? 1 : 0;
        remainingLines += object->ObjectType == 2 ? 1 : 0;
    }
    EXPECT_EQ(points, 3);
    EXPECT_EQ(remainingLines, lines);
}

// Sets out a rectangle together with one object for each reason to be moved or left alone. Line,
// Circle and Dot lie wholly inside it on an editable, visible layer; Across, Hidden and Locked
// each fail on one point. Tests start with the rectangle as the active object, as the relocate
// dialog requires.
class MapRelocateTest : public MapObjectTools {
protected:
    void SetUp() override
    {
        MapObjectTools::SetUp();
        // Type 11 is the rectangle, given by two opposite corners: 150.02 to 150.03 east and
        // -30.02 to -30.03 south.
        Frame = Shape(Fences, 11, {{150.02, -30.02}, {150.03, -30.03}});
        Line = Shape(Fences, 2, {{150.022, -30.022}, {150.025, -30.024}, {150.028, -30.022}});
        Circle = Shape(Fences, 4, {{150.024, -30.026}, {150.025, -30.027}});
        // At 150.021 this is the westernmost of the three objects that move, and the turn below is
        // made about it.
        Dot = TMapObject::CreatePoint(Fences, 150.021, -30.025, 0, 255, QString(), 0, 10, fuFontFixed);
        // It starts inside and ends at 150.035, beyond the east side, so it must stay where it is.
        Across = Shape(Fences, 2, {{150.025, -30.025}, {150.035, -30.025}});
        Tanks = Layer(QStringLiteral("Tanks"));
        Hidden = Shape(Tanks, 2, {{150.023, -30.023}, {150.024, -30.024}});
        View->AddVisibleLayer(Tanks, false);
        Locked = Shape(Layer(QStringLiteral("Marks")), 2, {{150.023, -30.023}, {150.024, -30.024}});
        // The layer is switched on, so that being locked is the one reason left for passing over
        // the object on it.
        View->AddVisibleLayer(Layer(QStringLiteral("Marks")), true);
        View->Edit()->SetActiveObject(Frame);
    }
    TMapObject *Frame, *Line, *Circle, *Dot, *Across, *Hidden, *Locked;
    TMapLayer *Tanks = nullptr;
};

TEST_F(MapRelocateTest, OpeningAsksAndChecksTheSelection)
{
    // Answering No ends the call before anything is checked or opened.
    Hooks.Answers = {TAppAnswer::No};
    EXPECT_FALSE(MapRelocate::ShowMapRelocateDlg(View.get()));
    ASSERT_EQ(Hooks.Questions.size(), 1);
    EXPECT_TRUE(Hooks.Questions[0].endsWith(QStringLiteral("Ok to proceed?")));
    // One Yes is needed for each of the next two calls, because the question is asked before the
    // selection is looked at.
    Hooks.Answers = {TAppAnswer::Yes, TAppAnswer::Yes};
    View->Edit()->SetActiveObject(nullptr);
    EXPECT_FALSE(MapRelocate::ShowMapRelocateDlg(View.get()));
    View->Edit()->SetActiveObject(Line);
    EXPECT_FALSE(MapRelocate::ShowMapRelocateDlg(View.get()));
    EXPECT_EQ(Hooks.Messages, (QStringList{QStringLiteral("You need to select an object first..."),
                                           QStringLiteral("Selected object is not a rectangle!?")}));
    // Which objects are taken.
    EXPECT_EQ(MapRelocate::CollectCandidates(View.get(), Frame), (QList<TMapObject *>{Line, Circle, Dot}));
    // An empty rectangle is an error for the caller.
    TMapObject *empty = Shape(Fences, 11, {{151, -31}, {151.01, -31.01}});
    View->Edit()->SetActiveObject(empty);
    Hooks.Answers = {TAppAnswer::Yes};
    try {
        MapRelocate::ShowMapRelocateDlg(View.get());
        ADD_FAILURE() << "no candidates";
    } catch (const Exception &E) {
        EXPECT_EQ(E.Message(), QStringLiteral("No objects within rectangle!"));
    }
}

TEST_F(MapRelocateTest, OffsetsAndTurnsComposeAndCancelRestoresEveryVertex)
{
    const auto lineStart = Vertices(Line), circleStart = Vertices(Circle), dotStart = Vertices(Dot);
    const auto untouched = std::vector{Vertices(Frame), Vertices(Across), Vertices(Hidden), Vertices(Locked)};
    double e0 = 0, n0 = 0, ce = 0, cn = 0;
    // The middle vertex of the line is the reference for the movements; its start in metres is
    // kept here.
    Mga(Line->Point(1), e0, n0);
    Mga(Dot->Point(0), ce, cn); // the westernmost point turns nothing
    Hooks.Answers = {TAppAnswer::Yes};
    int shown = 0;
    WhenShown<TMapRelocateForm>([&](TMapRelocateForm *Form) {
        Bail(Form);
        ++shown;
        EXPECT_EQ(Form->laHowMany->text(), QStringLiteral("(3 objects)"));
        EXPECT_NEAR(Form->CentreE, ce, 1e-6);
        EXPECT_NEAR(Form->CentreN, cn, 1e-6);
        EXPECT_TRUE(Form->cbUpdate->isChecked());
        // Gives how far a vertex has moved east and north from that start, in metres. It fits
        // vertex 1 of the line, whose position e0 and n0 hold.
        const auto at = [&](TMapObject *Object, int I) {
            double e = 0, n = 0;
            Mga(Object->Point(I), e, n);
            return std::pair{e - e0, n - n0};
        };
        Form->Edit1->clear();
        // Instant update is on, so the line moves after the "1" and again after the "0". The total
        // must be 10 metres and not 11, because a new value replaces the last one.
        QTest::keyClicks(Form->Edit1, QStringLiteral("10"));
        Shot(Form, "MapRelocate.png");
        EXPECT_NEAR(at(Line, 1).first, 10, 1e-4);
        EXPECT_NEAR(at(Line, 1).second, 0, 1e-4);
        Form->Edit1->clear();
        QTest::keyClicks(Form->Edit1, QStringLiteral("15"));
        EXPECT_NEAR(at(Line, 1).first, 15, 1e-4) << "the boxes state the total";
        EXPECT_NEAR(Form->AppliedE, 15, 1e-12);
        // A quarter turn about the centre: a positive angle turns east towards north.
        double ee = 0, en = 0, de = 0, dn = 0;
        // The circle is read after the 15 metre move and before the turn, so the comparison below
        // isolates what the turn does to it.
        Mga(Circle->Point(0), de, dn);
        Form->Edit3->clear();
        QTest::keyClicks(Form->Edit3, QStringLiteral("90"));
        Mga(Line->Point(1), ee, en);
        // A quarter turn takes an offset (x, y) from the centre to (-y, x). The 15 metres are
        // added after it and stay due east; if they were turned as well, they would show up in the
        // northing instead.
        EXPECT_NEAR(ee, ce - (n0 - cn) + 15, 1e-3);
        EXPECT_NEAR(en, cn + (e0 - ce), 1e-3);
        double ae = 0, an = 0;
        Mga(Circle->Point(0), ae, an);
        EXPECT_NEAR(ae, de, 1e-3) << "circles move but never turn";
        EXPECT_NEAR(an, dn, 1e-3);
        // The arrows count as a change of the box.
        Form->findChildren<QSpinBox *>().at(1)->stepUp();
        EXPECT_EQ(Form->Edit2->text(), QStringLiteral("1"));
        EXPECT_NEAR(Form->AppliedN, 1, 1e-12);
        // A half-typed number changes nothing.
        Form->Edit2->setText(QStringLiteral("-"));
        Form->btnApply->click();
        EXPECT_NEAR(Form->AppliedN, 1, 1e-12);
        Form->btnCancel->click();
    });
    EXPECT_FALSE(MapRelocate::ShowMapRelocateDlg(View.get()));
    EXPECT_EQ(shown, 1);
    // The comparison is exact, so Cancel has to put back stored positions; moving and turning the
    // points back by calculation would leave rounding errors.
    EXPECT_EQ(Vertices(Line), lineStart);
    EXPECT_EQ(Vertices(Circle), circleStart);
    EXPECT_EQ(Vertices(Dot), dotStart);
    EXPECT_EQ((std::vector{Vertices(Frame), Vertices(Across), Vertices(Hidden), Vertices(Locked)}), untouched);

    // OK keeps the new place; instant update off waits for Apply.
    Hooks.Answers = {TAppAnswer::Yes};
    WhenShown<TMapRelocateForm>([&](TMapRelocateForm *Form) {
        Bail(Form);
        Form->cbUpdate->setChecked(false);
        QTest::keyClicks(Form->Edit2, QStringLiteral("0")); // "00"
        Form->Edit2->setText(QStringLiteral("20"));
        // With instant update off, the typed 20 must not move anything yet.
        EXPECT_EQ(Vertices(Line), lineStart);
        // OK applies the pending offset by itself, without a press of Apply before it.
        Form->btnOK->click();
    });
    EXPECT_TRUE(MapRelocate::ShowMapRelocateDlg(View.get()));
    double e = 0, n = 0;
    Mga(Line->Point(1), e, n);
    // The line ends up 20 metres north and 0 east of its start, so nothing is left over from the
    // cancelled run.
    EXPECT_NEAR(n - n0, 20, 1e-4);
    EXPECT_NEAR(e - e0, 0, 1e-4);
    EXPECT_EQ(Vertices(Across), untouched[1]);
}

} // namespace
