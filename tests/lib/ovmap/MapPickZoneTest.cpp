// The zone picker's clicks on its region pictures and the coordinate-system picker with its stored choice.

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovmap/MapGetCoords.h"
#include "lib/ovmap/MapPickCoords.h"
#include "lib/ovmap/MapPickZone.h"
#include "tests/lib/ovmap/MapModelFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

using namespace MapModelFixture;

namespace {

// Both pickers read and write stored settings, so the set-up names a user and points configuration
// databases 2 and 3 at the fixture's data before any form is built.
class MapPickZoneTest : public MapModel {
protected:
    void SetUp() override
    {
        MapModel::SetUp();
        ConfigFiler::SetConfigUserName(QStringLiteral("Tester"), true);
        ConfigFiler::SetConfigDatabase(2, DataAlias);
        ConfigFiler::SetConfigDatabase(3, DataAlias);
    }
    void TearDown() override
    {
        // Undone in the reverse order of the set-up: the configuration uses the fixture's data
        // alias, so it is closed while the model is still there.
        ConfigFiler::FinaliseConfigFiler();
        MapModel::TearDown();
    }
    // To be called before a form is built, since the form has its map and start zone as soon as it
    // is constructed.
    static void SetRegion(const QString &Region)
    {
        ConfigFiler::SetConfigString(3, QStringLiteral("DefRegion"), Region);
    }
};

TEST_F(MapPickZoneTest, ClicksOnTheRegionPictures)
{
    // The clicks of a case run in order on one form, after the start zone has been checked. For
    // Australia the clicks at x 51 and x 52 pin the border between zones 49 and 50 to one pixel.
    // Chile, a region without a picture of its own here, gets the USA map and zone 11.
    struct Case {
        const char *Region;
        TZoneMap Map;
        int StartZone;
        QList<std::pair<QPoint, int>> Clicks;
    } cases[] = {
        {"Australia and New Zealand",
         zmAustralia,
         50,
         {{{1, 100}, 49}, {{51, 10}, 49}, {{52, 10}, 50}, {{399, 200}, 56}}},
        // Strips around the pole point (319.5, -53.5), as the click rule draws them.
        {"Canada", zmCanada, 11, {{{1, 1}, 2}, {{100, 200}, 8}, {{219, 46}, 8}, {{419, 46}, 23}, {{639, 299}, 22}}},
        {"USA", zmUSA, 11, {{{100, 100}, 11}}},
        {"Chile", zmUSA, 11, {}},
    };
    for (const Case &c : cases) {
        SetRegion(QLatin1String(c.Region));
        TPickZoneForm form;
        EXPECT_EQ(form.ZoneMap, c.Map) << c.Region;
        EXPECT_EQ(form.edZone->value(), c.StartZone) << c.Region;
        // The window takes its width from the picture plus a fixed 19 pixels, so the check holds
        // whichever map was loaded.
        EXPECT_EQ(form.width(), form.Picture->width() + 19) << c.Region;
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Zone Selection"));
        for (const auto &[at, zone] : c.Clicks) {
            // A real mouse event on the label, so the way from the picture to the zone edit is
            // tested too, not just the arithmetic.
            QTest::mouseClick(form.Picture, Qt::LeftButton, {}, at);
            EXPECT_EQ(form.edZone->value(), zone) << c.Region << " " << at.x() << "," << at.y();
        }
        if (c.Map == zmCanada && qEnvironmentVariableIsSet("VEK_SCREENSHOT_DIR")) {
            form.show();
            form.grab().save(qEnvironmentVariable("VEK_SCREENSHOT_DIR") + QStringLiteral("/MapPickZone.png"));
        }
    }
    // The last zone is read, never written; OK returns the zone, Cancel -1.
    SetRegion(QStringLiteral("Australia and New Zealand"));
    // The stored 53 takes the place of the region's start zone 50. It must still be 53 after OK
    // has returned 54.
    ConfigFiler::SetConfigInteger(QStringLiteral("LastSelectedZone"), 53);
    // The script is registered before the call because ShowPickZoneDlg returns only when the
    // dialog has closed.
    WhenShown<TPickZoneForm>([](TPickZoneForm *Form) {
        EXPECT_EQ(Form->edZone->value(), 53);
        Form->PictureClick(300, 10);
        Form->btnOK->click();
    });
    EXPECT_EQ(MapPickZone::ShowPickZoneDlg(), 54);
    EXPECT_EQ(ConfigFiler::GetConfigInteger(QStringLiteral("LastSelectedZone"), 0), 53);
    WhenShown<TPickZoneForm>([](TPickZoneForm *Form) { Form->reject(); });
    EXPECT_EQ(MapPickZone::ShowPickZoneDlg(), -1);

    // The coordinates dialog's "..." opens it.
    TMapGetCoordsForm coords;
    EXPECT_TRUE(coords.btnZone->isEnabled());
    WhenShown<TPickZoneForm>([](TPickZoneForm *Form) {
        Form->edZone->setValue(56);
        Form->btnOK->click();
    });
    coords.btnZone->click();
    EXPECT_EQ(coords.edZone->text(), QStringLiteral("56"));
}

TEST_F(MapPickZoneTest, TheCoordinateSystemPickerKeepsItsChoice)
{
    {
        // The block ends this form's life before the next picker opens, which then starts with the
        // NZMG chosen here.
        TMapPickCoordsForm1 form({});
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Coordinate Selector"));
        ASSERT_EQ(form.cbSystem->count(), 5);
        EXPECT_EQ(form.cbSystem->currentIndex(), 1) << "MGA 94 by default";
        EXPECT_EQ(form.cbSystem->currentText(), MapCoords::CoordSystemAsText(mcMGA94));
        EXPECT_EQ(form.edZone->value(), 50);
        // The form is not shown, so isVisible() would be false for all its edits; isVisibleTo()
        // tells what showing the form would reveal.
        EXPECT_TRUE(form.edZone->isVisibleTo(&form));
        form.cbSystem->setCurrentIndex(form.cbSystem->findText(MapCoords::CoordSystemAsText(mcNZMG)));
        EXPECT_FALSE(form.edZone->isVisibleTo(&form)) << "NZMG has no zones";
    }
    // The index went back on close; Pick Zone... writes a zone above 0.
    TMapCoordSystem system = mcNone;
    double zone = 0;
    WhenShown<TMapPickCoordsForm1>([](TMapPickCoordsForm1 *Form) {
        EXPECT_EQ(Form->cbSystem->currentText(), MapCoords::CoordSystemAsText(mcNZMG));
        Form->cbSystem->setCurrentIndex(Form->cbSystem->findText(MapCoords::CoordSystemAsText(mcUTM)));
        // Registered from within the outer script, as the zone dialog opens on top of the picker,
        // and registered anew for the second opening.
        WhenShown<TPickZoneForm>([](TPickZoneForm *Zone) {
            Zone->edZone->setValue(0);
            Zone->btnOK->click();
        });
        Form->btnPickZone->click();
        EXPECT_EQ(Form->edZone->value(), 50) << "zone 0 is not taken";
        WhenShown<TPickZoneForm>([](TPickZoneForm *Zone) {
            Zone->edZone->setValue(33);
            Zone->btnOK->click();
        });
        Form->btnPickZone->click();
        Form->btnOK->click();
    });
    ASSERT_TRUE(MapPickCoords::ShowPickZoneDlg(system, zone, {}));
    EXPECT_EQ(system, mcUTM);
    EXPECT_EQ(zone, 33);

    // Given systems are offered instead; a stored index that does not fit selects nothing and OK then fails.
    ConfigFiler::SetConfigInteger(QStringLiteral("MapGridCoordSys"), 9);
    // Index 9 lies outside the six offered systems (0 to 5), so the box stands at -1 and the zone
    // edit is hidden.
    WhenShown<TMapPickCoordsForm1>([](TMapPickCoordsForm1 *Form) {
        EXPECT_EQ(Form->cbSystem->count(), 6);
        EXPECT_EQ(Form->cbSystem->currentIndex(), -1);
        EXPECT_FALSE(Form->edZone->isVisibleTo(Form));
        Form->btnOK->click();
    });
    // MessageOf gives "<no exception>" when nothing was thrown, so the check asks for an exception
    // without fixing its text.
    EXPECT_NE(TestSupport::MessageOf([&] { MapPickCoords::ShowPickZoneDlg(system, zone, CommonCoordSystems); }),
              QStringLiteral("<no exception>"));
}

} // namespace
