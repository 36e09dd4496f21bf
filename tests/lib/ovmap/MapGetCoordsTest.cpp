// The Coordinates dialog: one location typed in every notation and datum, the boxes read by character position,
// the grid page, the pixel page and the settings it keeps.

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovmap/MapGetCoords.h"
#include "tests/lib/ovmap/MapModelFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace MapModelFixture;

namespace {

// Gives the tests a map database plus a configuration user and client, because the dialog writes
// its settings when it is destroyed and reads them back when it is built.
class MapGetCoordsTest : public MapModel {
protected:
    void SetUp() override
    {
        MapModel::SetUp();
        ConfigFiler::SetConfigUserName(QStringLiteral("Tester"), true);
        ConfigFiler::SetConfigDatabase(2, DataAlias);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order: the configuration is finalised while the base fixture it
        // was pointed at still stands.
        ConfigFiler::FinaliseConfigFiler();
        MapModel::TearDown();
    }
    // Types a text into a masked box from its first position, as the user would.
    static void Type(QLineEdit *Box, const QString &Text)
    {
        Box->setFocus();
        // Puts the cursor at position 0 without selecting. The input mask then steps over its own
        // signs and points, so Text holds digits alone, and a short degree figure needs its
        // leading zero: 010500000 reads as 010.500000.
        Box->home(false);
        for (const QChar c : Text)
            QTest::keyClick(Box, c.toLatin1());
    }
};

TEST_F(MapGetCoordsTest, OnePointTypedInEachNotationAndDatum)
{
    // 35 deg 30 min S, 149 deg E, asked for in MGA 94: every notation gives the same point.
    struct Case {
        // Index into cbCoordFormat: 0 is degrees, minutes and seconds, 1 degrees and decimal
        // minutes, 2 decimal degrees. Datum is likewise the index into cbSystem.
        int Notation;
        const char *Latitude, *Longitude;
        int Datum;
    } cases[] = {
        {0, "3530000000", "149000000000", 0}, // 35° 30'  0.000"
        {1, "3530000000", "149000000000", 0}, // 35° 30.000000'
        {2, "35500000", "149000000", 0},      // 35.500000
        {2, "35500000", "149000000", 1},      // on GDA 94
    };
    double x0 = 0, y0 = 0, z0 = 0;
    // The reference point, longitude first. The third result is the zone: 149 E lies in the band
    // from 144 to 150, which is zone 55.
    MapCoords::ConvertCoords(mcWGS84, 149, -35.5, 0, mcMGA94, x0, y0, z0);
    for (const Case &c : cases) {
        // A new dialog opens on the settings the previous one left, so the page, datum and
        // notation are all set again before typing.
        TMapGetCoordsForm form;
        form.CoordSystem = mcMGA94;
        form.Pages->setCurrentIndex(1);
        form.cbSystem->setCurrentIndex(c.Datum);
        form.cbCoordFormat->setCurrentIndex(c.Notation);
        // Must come before the typing, as it lays out the boxes for the chosen notation and the
        // digits are placed by position.
        form.FormatChange();
        Type(form.Latitude, QLatin1String(c.Latitude));
        Type(form.Longitude, QLatin1String(c.Longitude));
        form.OKClick();
        EXPECT_EQ(form.result(), QDialog::Accepted) << c.Notation;
        // On datum 0 the typed point takes the same conversion as the reference, so a centimetre
        // is enough. Going through GDA 94 may shift it slightly, hence 2 metres.
        EXPECT_NEAR(form.X, x0, c.Datum == 0 ? 0.01 : 2) << c.Notation << " " << c.Latitude;
        EXPECT_NEAR(form.Y, y0, c.Datum == 0 ? 0.01 : 2) << c.Notation << " " << c.Latitude;
        EXPECT_EQ(form.Z, z0);
        EXPECT_EQ(form.cbCoordFormat->currentIndex(), 0) << "OK on this page leaves minutes and seconds";
        EXPECT_EQ(form.Latitude->displayText(), QStringLiteral("35\u00B0 30' _0.000 \""));
    }
    // W and N flip the signs.
    TMapGetCoordsForm form;
    // With WGS 84 as the caller's system the results stay in degrees, so the signs can be checked
    // directly: 10.5 W gives X = -10.5 and 12.25 N gives Y = 12.25.
    form.CoordSystem = mcWGS84;
    form.Pages->setCurrentIndex(1);
    form.cbCoordFormat->setCurrentIndex(2);
    form.FormatChange();
    Type(form.Latitude, QStringLiteral("12250000"));
    Type(form.Longitude, QStringLiteral("010500000"));
    form.btnWest->click();
    form.btnNorth->click();
    form.OKClick();
    EXPECT_NEAR(form.X, -10.5, 1e-9);
    EXPECT_NEAR(form.Y, 12.25, 1e-9);
}

TEST_F(MapGetCoordsTest, SwitchingNotationReadsTheBoxesByPosition)
{
    TMapGetCoordsForm form;
    form.cbCoordFormat->setCurrentIndex(0);
    form.FormatChange();
    // Empty boxes show zeros in the new notation.
    form.cbCoordFormat->setCurrentIndex(2);
    form.FormatChange();
    EXPECT_EQ(form.Latitude->displayText(), QStringLiteral("_0.000000"));
    EXPECT_EQ(form.Longitude->displayText(), QStringLiteral("__0.000000"));
    Type(form.Latitude, QStringLiteral("35750000"));
    Type(form.Longitude, QStringLiteral("149125000"));
    // The steps are chained: each converts what the one before wrote, and the last returns to the
    // typed decimals. 0.75 degrees is 45 minutes; 0.125 degrees is 7.5 minutes, then 7 minutes 30
    // seconds. A blank, shown as _, pads short figures so that the digits keep their positions.
    struct Step {
        int Notation;
        QString Latitude, Longitude;
    } steps[] = {
        {1, QStringLiteral("35\u00B0 45.000000'"), QStringLiteral("149\u00B0 _7.500000'")},
        {0, QStringLiteral("35\u00B0 45' _0.000 \""), QStringLiteral("149\u00B0 _7' 30.000 \"")},
        {2, QStringLiteral("35.750000"), QStringLiteral("149.125000")},
    };
    for (const Step &s : steps) {
        form.cbCoordFormat->setCurrentIndex(s.Notation);
        form.FormatChange();
        EXPECT_EQ(form.Latitude->displayText(), s.Latitude) << s.Notation;
        EXPECT_EQ(form.Longitude->displayText(), s.Longitude) << s.Notation;
        EXPECT_TRUE(form.Decoded);
        EXPECT_NEAR(form.Lat, -35.75, 1e-9) << "south is down at the start";
        EXPECT_NEAR(form.Lng, 149.125, 1e-9);
    }
}

TEST_F(MapGetCoordsTest, TheGridPageAndThePixelPage)
{
    // A caller location of (0, 0) leaves the grid boxes empty; another is shown in MGA 94.
    {
        // The inner scope matters: this dialog must be destroyed, and so have written its
        // settings, before the next one is built below.
        TMapGetCoordsForm form;
        form.CoordSystem = mcWGS84;
        form.Prefill(0, 0, 0);
        EXPECT_TRUE(form.Easting->text().isEmpty());
        form.Prefill(149, -35.5, 0);
        double e = 0, n = 0, zone = 0;
        MapCoords::ConvertCoords(mcWGS84, 149, -35.5, 0, mcMGA94, e, n, zone);
        EXPECT_EQ(form.Easting->text(), QString::asprintf("%.1f", e));
        EXPECT_EQ(form.edZone->text(), QStringLiteral("55"));
        EXPECT_EQ(form.GridSystem->currentText(), MapCoords::CoordSystemAsText(mcMGA94));
        EXPECT_TRUE(form.edZone->isVisibleTo(&form));
        form.GridSystem->setCurrentIndex(2); // NZMG has no zones
        form.GridSystemChange();
        EXPECT_FALSE(form.edZone->isVisibleTo(&form));
        // Back to the zoned grid before OK, since the boxes still hold the MGA 94 figures.
        form.GridSystem->setCurrentIndex(1);
        form.GridSystemChange();
        // OK converts into the caller's system; a bad number stays in the dialog.
        form.OKClick();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        // The easting box is rounded to 0.1 m, so up to 0.05 m is lost. At this latitude that is
        // about 0.0000006 degrees, just inside the tolerance.
        EXPECT_NEAR(form.X, 149, 1e-6);
        EXPECT_NEAR(form.Y, -35.5, 1e-6);
        // Clears the Accepted left by the first OK; otherwise the check after the bad number could
        // not tell whether the dialog had accepted it.
        form.setResult(0);
        form.Easting->setText(QStringLiteral("east"));
        EXPECT_NE(TestSupport::MessageOf([&] { form.OKClick(); }), QStringLiteral("<no exception>"));
        EXPECT_EQ(form.result(), 0);
        form.Pages->setCurrentIndex(1);
        form.cbCoordFormat->setCurrentIndex(1);
        form.FormatChange();
        form.cbSystem->setCurrentIndex(1);
    }
    // The four settings were written when the dialog went; the next one opens on them.
    TMapGetCoordsForm again;
    EXPECT_EQ(again.Pages->currentIndex(), 1);
    EXPECT_EQ(again.cbCoordFormat->currentIndex(), 1);
    EXPECT_EQ(again.cbSystem->currentIndex(), 1);
    EXPECT_EQ(again.GridSystem->currentIndex(), 1);

    // The pixel page comes first and returns the pixel; the plain entry point hides it.
    int px = 5, py = 6;
    double x = 0, y = 0, z = 0;
    // Registered before the call below, because that call blocks in the modal dialog until this
    // function presses a button.
    WhenShown<TMapGetCoordsForm>([](TMapGetCoordsForm *Form) {
        EXPECT_TRUE(Form->PixelPage->isVisible());
        EXPECT_EQ(Form->edX->maximum(), 640);
        // The range reaches below zero, so a pixel left of the picture such as -20 is taken and
        // returned as it is.
        EXPECT_EQ(Form->edX->minimum(), -100);
        Form->edX->setValue(-20);
        Form->edY->setValue(300);
        // The dialog opens on the saved page 1, so the grid page is chosen by hand. Its saved grid
        // system matches the caller's, and the typed metres come back unchanged.
        Form->Pages->setCurrentIndex(0);
        Form->Easting->setText(QStringLiteral("692000"));
        Form->Northing->setText(QStringLiteral("6070000"));
        Form->edZone->setText(QStringLiteral("55"));
        Form->btnOK->click();
    });
    ASSERT_TRUE(MapGetCoords::ShowMapGetPixelCoordsDlg(mcMGA94, px, py, 640, 480, x, y, z));
    EXPECT_EQ(px, -20);
    EXPECT_EQ(py, 300);
    EXPECT_NEAR(x, 692000, 1e-6);
    EXPECT_NEAR(y, 6070000, 1e-6);
    WhenShown<TMapGetCoordsForm>([](TMapGetCoordsForm *Form) {
        EXPECT_FALSE(Form->PixelPage->isVisible());
        EXPECT_EQ(Form->windowTitle(), QStringLiteral("Coordinate Entry"));
        // The picture is saved only when the environment variable names a folder; an ordinary run
        // writes none.
        if (qEnvironmentVariableIsSet("VEK_SCREENSHOT_DIR"))
            Form->grab().save(qEnvironmentVariable("VEK_SCREENSHOT_DIR") + QStringLiteral("/MapGetCoords.png"));
        // Cancel makes the entry point return false, which is what the expectation below checks.
        Form->btnCancel->click();
    });
    EXPECT_FALSE(MapGetCoords::ShowMapGetCoordsDlg(mcMGA94, x, y, z));
}

} // namespace
