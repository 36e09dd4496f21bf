// The view options on a view: what it opens with, what OK applies and Cancel leaves, the region that takes effect
// at once, the hidden relocation with its bounding rule and its refusal to move points that do not convert, and the
// general options.

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovmapbase/CoordConverter.h"
#include "lib/ovmap/MapViewOptions.h"
#include "tests/lib/ovmap/MapViewFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace MapViewFixture;

namespace {

// Runs the options dialogs against a live view and checks which choices reach the view, the map
// manager and the stored configuration. The view dialog reads the view when it is constructed, so
// the tests set the view's fields first, then work the controls and apply, accept or reject.
// Region choices take another path: they are written to configuration database 3 and to the
// converter's default hemisphere while the dialog is still open. Because those settings and the
// drawing flags outlive a single form, the fixture opens the configuration after the base set-up
// and puts the shared values back before the base tear-down.
class MapViewOptionsTest : public MapViewTest {
protected:
    void SetUp() override
    {
        MapViewTest::SetUp();
        // The user name and databases 2 and 3 must be in place before a form is built, since the
        // region is read from and written to database 3.
        ConfigFiler::SetConfigUserName(QStringLiteral("Tester"), true);
        ConfigFiler::SetConfigDatabase(2, DataAlias);
        ConfigFiler::SetConfigDatabase(3, DataAlias);
    }
    void TearDown() override
    {
        // The region test switches this process-wide default to northern on its way, so it is put
        // back here even if that test stops early.
        CoordConverter::SetDefaultHemisphere(false);
        M->DrawBoundingRects = false;
        M->DrawCircleCentres = false;
        ConfigFiler::FinaliseConfigFiler();
        MapViewTest::TearDown();
    }
};

TEST_F(MapViewOptionsTest, OpeningReadsTheViewAndOkAppliesIt)
{
    // Each row gives the view's coordinate system, the one radio button that must be checked for
    // it and the grid system the combo must show. A system that is no grid falls back to MGA94 in
    // the combo: mcNone and mcGDA94 both do, while mcNZMG and mcUTM show themselves. The doubled
    // ampersands are Qt's escape for a literal one, and text() returns them unreduced.
    struct Case {
        TMapCoordSystem Display;
        const char *Checked;
        TMapCoordSystem Grid;
    } cases[] = {{mcNone, "Auto", mcMGA94},
                 {mcNZMG, "Eastings && Northings", mcNZMG},
                 {mcGDA94, "Latitude && Longitude (WGS84)", mcMGA94},
                 {mcUTM, "Eastings && Northings", mcUTM}};
    for (const Case &c : cases) {
        View->CoordDisplaySystem = c.Display;
        // A new form for each row, because the view is read during construction.
        TMapViewOptionsForm form(View.get());
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Show Options"));
        for (QRadioButton *rb : {form.rbAuto, form.rbLatLng, form.rbEastNorth})
            EXPECT_EQ(rb->isChecked(), rb->text() == QLatin1String(c.Checked)) << int(c.Display);
        EXPECT_EQ(form.cbGridSystem->currentText(), MapCoords::CoordSystemAsText(c.Grid)) << int(c.Display);
    }

    // With the grid off the coordinate choices are disabled, yet OK still applies them.
    View->ShowGrid = false;
    View->CoordDisplaySystem = mcGDA94;
    View->SnapStyle = ssNone;
    TMapViewOptionsForm form(View.get());
    EXPECT_FALSE(form.rbLatLng->isEnabled());
    EXPECT_FALSE(form.rbLinesFull->isEnabled());
    EXPECT_FALSE(form.cbShowPoints->isEnabled()) << "snapping is off";
    form.cbDegreeFormat->setCurrentIndex(2);
    form.rbLinesFull->setChecked(true);
    form.rbSnapMedium->setChecked(true);
    form.cbShowPoints->setChecked(false);
    // click() rather than setChecked(), since only click() also emits clicked().
    form.rbGrey->click();
    form.cbFlickerFree->setChecked(false);
    form.cbCircleCentres->setChecked(true);
    // Called directly, without closing the form, so the same form can be shown and grabbed below.
    form.ApplyToView();
    EXPECT_EQ(View->CoordDisplaySystem, mcWGS84) << "the view's own geographic system";
    EXPECT_EQ(View->CoordDisplay, cdDecimalDegrees);
    EXPECT_EQ(View->GridType, gtFullLines);
    // The view started with ssNone; picking a snap size alone both turns snapping on and sets the
    // mode.
    EXPECT_EQ(View->SnapStyle, ssSnapToVisiblePoints);
    EXPECT_EQ(View->SnapMode(), smMedium);
    EXPECT_FALSE(View->SnapShowPoints());
    EXPECT_EQ(View->Background.BrushColour, QColor(0xC0, 0xC0, 0xC0));
    EXPECT_FALSE(View->DoubleBuffer());
    EXPECT_TRUE(M->DrawCircleCentres);
    EXPECT_FALSE(View->ShowGrid);
    form.show();
    // The picture is written only when the environment variable names a folder; an ordinary run
    // leaves no file behind.
    if (qEnvironmentVariableIsSet("VEK_SCREENSHOT_DIR"))
        form.grab().save(qEnvironmentVariable("VEK_SCREENSHOT_DIR") + QStringLiteral("/MapViewOptions.png"));

    // Cancel leaves the view alone.
    WhenShown<TMapViewOptionsForm>([](TMapViewOptionsForm *Form) {
        // These two choices would turn snapping off and return the coordinates to automatic if
        // reject() applied them.
        Form->rbSnapOff->setChecked(true);
        Form->rbAuto->setChecked(true);
        Form->reject();
    });
    // The action for the dialog is registered beforehand because this call gives its answer only
    // once the dialog has closed.
    EXPECT_FALSE(MapViewOptions::ShowMapViewOptionsDlg(View.get()));
    EXPECT_EQ(View->SnapStyle, ssSnapToVisiblePoints);
    EXPECT_EQ(View->CoordDisplaySystem, mcWGS84);
}

TEST_F(MapViewOptionsTest, TheRegionActsAtOnceWhateverTheOutcome)
{
    // Remembered so the check below holds whichever way the flag was set when the test began.
    const bool metric = gMetric;
    WhenShown<TMapViewOptionsForm>([](TMapViewOptionsForm *Form) {
        EXPECT_EQ(Form->cbRegion->currentText(), QStringLiteral("Australia and New Zealand"));
        Form->cbRegion->setCurrentIndex(5);
        // setCurrentIndex() does not emit activated(), which Qt sends only for a user's choice, so
        // the test emits it by hand.
        Form->cbRegion->activated(5);
        Form->reject();
    });
    EXPECT_FALSE(MapViewOptions::ShowMapViewOptionsDlg(View.get()));
    // The dialog was rejected, yet the region and the hemisphere derived from it are already
    // stored.
    EXPECT_EQ(ConfigFiler::GetConfigString(3, QStringLiteral("DefRegion"), QString()), QStringLiteral("USA"));
    EXPECT_EQ(ConfigFiler::GetConfigString(3, QStringLiteral("Hemisphere"), QString()), QStringLiteral("Northern"));
    EXPECT_TRUE(CoordConverter::GetDefaultHemisphere());
    EXPECT_EQ(gMetric, metric) << "the program's build leaves the metric flag to the host";
    // Every region outside these four must count as northern, so a new southern region has to be
    // added here too.
    const QStringList southern{"Australia and New Zealand", "Chile", "South Africa", "Argentina"};
    for (const QString &region : MapViewOptions::Regions())
        EXPECT_EQ(MapViewOptions::IsSouthernRegion(region), southern.contains(region)) << region.toStdString();
    // A second form must pick up the stored region, not the opening default seen by the first.
    TMapViewOptionsForm form(View.get());
    EXPECT_EQ(form.cbRegion->currentText(), QStringLiteral("USA"));
    form.cbRegion->setCurrentIndex(3);
    // The handler is called directly this time; going from USA to a southern region must turn both
    // the stored text and the converter's flag back.
    form.RegionChange();
    EXPECT_EQ(ConfigFiler::GetConfigString(3, QStringLiteral("Hemisphere"), QString()), QStringLiteral("Southern"));
    EXPECT_FALSE(CoordConverter::GetDefaultHemisphere());
}

TEST_F(MapViewOptionsTest, TheHiddenRelocationAndBoundingRectangles)
{
    TMapViewOptionsForm form(View.get());
    // isVisible() is false for any child of a hidden window, so the form must be on screen before
    // the button is checked.
    form.show();
    const QPoint inBox = form.gbGridCoords->rect().bottomRight() - QPoint(4, 4);
    QTest::mouseClick(form.gbGridCoords, Qt::LeftButton, {}, inBox);
    EXPECT_FALSE(form.btnFixCoords->isVisible());
    // The clicks carry no modifiers of their own; the form sees the held keys through the
    // fixture's Keys. Without them the same click left the button hidden.
    Keys.Shift = Keys.Ctrl = true;
    QTest::mouseClick(form.gbGridCoords, Qt::LeftButton, {}, inBox);
    EXPECT_TRUE(form.btnFixCoords->isVisible());
    Keys.Ctrl = false;
    // The answer is queued first because the question is asked while the double-click is being
    // handled.
    Hooks.Answers << TAppAnswer::Yes;
    QTest::mouseDClick(form.rbAuto, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(Hooks.Questions.takeLast(), QStringLiteral("Draw bounding rectangles around objects?"));
    EXPECT_TRUE(M->DrawBoundingRects);
    // Released so that the held Shift does not affect the remaining steps.
    Keys = {};

    // Only objects strictly inside the window of visible, editable layers are taken.
    TMapObject *inside = PixelShape(Lower, 1, {{10, 10}, {50, 10}, {50, 50}});
    TMapObject *across = PixelShape(Lower, 2, {{390, 10}, {410, 10}});
    TMapObject *point = PixelShape(Lower, 3, {{100, 100}});
    TMapObject *hidden = PixelShape(Upper, 1, {{10, 10}, {50, 10}, {50, 50}});
    View->AddVisibleLayer(Upper, false);
    Lower->SetFlags(Lower->Flags() | lfEditable);
    const QList<TMapObject *> taken = form.ObjectsToRelocate();
    EXPECT_TRUE(taken.contains(inside));
    EXPECT_TRUE(taken.contains(point));
    EXPECT_FALSE(taken.contains(across)) << "half inside";
    EXPECT_FALSE(taken.contains(hidden)) << "not shown";

    // Heights of 0 stay 0; a point the converter cannot handle stays where it is and is named.
    point->Point(0)->SetZ(0);
    // A height other than zero must change with the datum, in contrast to the zero height set on
    // the other object.
    inside->Point(0)->SetZ(100);
    const double x0 = point->Point(0)->GetX(), y0 = point->Point(0)->GetY();
    // Built directly in degrees because its second point must lie far outside the valid range: a
    // longitude of -1020.1 cannot be converted, while the first point can.
    auto *broken = new TMapObject(Lower, 2);
    TMapPoint::Create(broken, 150.2, -30.2, 0);
    TMapPoint::Create(broken, -1020.1, 89, 0);
    // Emptied so that the message looked for below can only come from this relocation.
    Debug.clear();
    form.RelocateMap({inside, point, broken});
    EXPECT_NEAR(point->Point(0)->GetX(), x0, 0.01);
    // Together with the check above this brackets the shift: X may move by less than 0.01 degrees,
    // but X and Y together must move by more than 0.0001.
    EXPECT_GT(std::fabs(point->Point(0)->GetX() - x0) + std::fabs(point->Point(0)->GetY() - y0), 1e-4)
        << "moved by the datum shift";
    EXPECT_EQ(point->Point(0)->GetZ(), 0);
    EXPECT_NE(inside->Point(0)->GetZ(), 100);
    // One bad point does not hold back the whole object: its first point moves and its second
    // keeps exactly the values it had.
    EXPECT_NE(broken->Point(0)->GetX(), 150.2);
    EXPECT_EQ(broken->Point(1)->GetX(), -1020.1);
    EXPECT_EQ(broken->Point(1)->GetY(), 89);
    EXPECT_TRUE(Debug.join(QLatin1Char('|')).contains(QStringLiteral("not moved"))) << Debug.join('|').toStdString();

    // The confirmation: "Relocate... " goes ahead, Cancel does not.
    WhenShown<TMapExportLayersForm1>([](TMapExportLayersForm1 *Relocate) {
        EXPECT_TRUE(Relocate->rbRestrict->isChecked());
        Relocate->btnOK->click();
    });
    EXPECT_TRUE(MapViewOptions::ShowMapMoveLayersDlg());
    WhenShown<TMapExportLayersForm1>([](TMapExportLayersForm1 *Relocate) { Relocate->reject(); });
    EXPECT_FALSE(MapViewOptions::ShowMapMoveLayersDlg());
}

TEST_F(MapViewOptionsTest, TheGeneralOptionsKeepTheMemoryLoad)
{
    // Surrounding blanks are ignored, so " 80 " gives 80, while text that is no number, or no
    // text, gives 5.
    const struct {
        const char *Typed;
        int Kept;
    } cases[] = {{"60", 60}, {" 80 ", 80}, {"lots", 5}, {"", 5}};
    for (const auto &c : cases) {
        // Set again for each row to a value that none of the rows expects, so an edit that was not
        // applied would show.
        M->MemoryLoad = 75;
        TMapOptionsForm form;
        EXPECT_EQ(form.edMemoryLoad->text(), QStringLiteral("75"));
        form.edMemoryLoad->setText(QLatin1String(c.Typed));
        form.btnClose->click();
        EXPECT_EQ(M->MemoryLoad, c.Kept) << c.Typed;
    }
    // The last row leaves 5 behind, and this fixture's tear-down does not restore the value.
    M->MemoryLoad = 75;
}

} // namespace
