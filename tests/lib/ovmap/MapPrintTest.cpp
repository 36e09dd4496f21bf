// The print designer end to end on the fixture's farm map: the page built for A4 portrait and A3 landscape PDF
// printers, the map as one section with its scale bar, scaling, the title block, saving and printing; the small
// dialogs of printing (scale picker, title block, device information) and the view rectangle entry.

#include "lib/ovmap/MapCoordEntry.h"
#include "lib/ovmap/MapOpenDialogs.h"
#include "lib/ovmap/MapPrint.h"
#include "lib/ovmap/MapPrintInfo.h"
#include "lib/ovmap/MapPrintTitle.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovmapbase/MapGlobal.h"
#include "lib/ovmapbase/MapLegend.h"
#include "lib/ovmapbase/dbMapUtil.h"
#include "tests/lib/ovmap/MapViewFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <cmath>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace MapViewFixture;

namespace {

// ---- View rectangle entry -----------------------------------------------------------------------------------

TEST(MapCoordEntry, ACentredRectangleAndItsOrderingErrors)
{
    // The width is laid half to each side of the centre: 1000 around 400000 gives 399500 to
    // 400500. Width 0 makes both pairs of edges equal, and the North message shows that this pair
    // is tested first and that equal edges are refused. At 1e20 a double cannot hold a difference
    // of 0.5, so West equals East while 10.5 and 9.5 stay in order, which reaches the East
    // message.
    const struct {
        const char *Width, *North, *East;
        const char *Error;
        TMapRect Rect;
    } cases[] = {
        {"1000", "6000000", "400000", "<no exception>", {399500, 6000500, 400500, 5999500}},
        {"0", "6000000", "400000", "North must be a larger value than South", {}},
        {"-5", "6000000", "400000", "North must be a larger value than South", {}},
        {"1", "10", "1e20", "East must be a larger value than West", {}},
    };
    for (const auto &c : cases) {
        TMapCoordEntryForm form;
        // Values that no case produces, so that West still being 1 after an error proves the
        // rectangle was not written.
        form.Rect = {1, 2, 3, 4};
        form.ViewWidth->setText(QLatin1String(c.Width));
        form.North->setText(QLatin1String(c.North));
        form.East->setText(QLatin1String(c.East));
        const QString error = TestSupport::MessageOf([&] { form.OKClick(); });
        EXPECT_EQ(error, QLatin1String(c.Error)) << c.Width;
        if (error != QStringLiteral("<no exception>")) {
            EXPECT_EQ(form.Rect.West, 1) << "the caller's rectangle stays";
            continue;
        }
        // OKClick is called without running the dialog; result() shows that it went on to accept.
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(form.Rect.West, c.Rect.West);
        EXPECT_EQ(form.Rect.North, c.Rect.North);
        EXPECT_EQ(form.Rect.East, c.Rect.East);
        EXPECT_EQ(form.Rect.South, c.Rect.South);
    }
    // A text that is no number leaves the focus on its edit.
    TMapCoordEntryForm form;
    form.show();
    form.ViewWidth->setText(QStringLiteral("100"));
    form.North->setText(QStringLiteral("north"));
    EXPECT_NE(TestSupport::MessageOf([&] { form.OKClick(); }), QString());
    // The width 100 can be read and the north cannot, so the focus points to the text that failed
    // rather than to the first edit.
    EXPECT_EQ(form.focusWidget(), form.North);
    // Enter moves the focus on and does not close the dialog.
    form.ViewWidth->setFocus();
    // In a plain QDialog the Return key presses the default button. Here it has to step to the
    // next edit, so that a half-filled form is not accepted by accident.
    QTest::keyClick(form.ViewWidth, Qt::Key_Return);
    EXPECT_EQ(form.focusWidget(), form.North);
    EXPECT_TRUE(form.isVisible());
}

// ---- Device information ---------------------------------------------------------------------------------------

TEST(MapPrintInfo, ValueAndCapabilityLines)
{
    // Filled by hand, so the lines depend on these numbers and on no real device.
    MapPrintInfo::TDeviceCaps caps;
    caps.Values = {std::optional<int>(2), std::optional<int>(209)};
    caps.CurveCaps = 0;
    // Two bits give two lines, in the order of the bits: RC_BITBLT, then RC_STRETCHBLT.
    caps.RasterCaps = 0x1 | 0x800;
    caps.TextCaps = 0;
    caps.LineCaps = 2;
    caps.PolygonalCaps = 0;
    const QStringList lines = MapPrintInfo::DeviceInfoLines(caps);
    // 31 value lines come first, one for each index whether it has a value or not, then two raster
    // lines and one each for curves, lines and polygons. The fixed first block is what allows the
    // indexes 31 to 35 below.
    ASSERT_EQ(lines.size(), 31 + 2 + 1 + 1 + 1);
    EXPECT_EQ(lines[0], QStringLiteral("2:     Device technology.  (TECHNOLOGY)"));
    EXPECT_EQ(lines[1], QStringLiteral("209:     Width, in millimeters, of the physical screen.  (HORZSIZE)"));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("n/a:     "))) << "no value for that index";
    EXPECT_TRUE(lines[28].contains(QStringLiteral("DESKTOPHORZRES, ")));
    EXPECT_EQ(lines[31], QStringLiteral("       Device can transfer bitmaps.  (RC_BITBLT)"));
    EXPECT_TRUE(lines[32].endsWith(QStringLiteral("(RC_STRETCHBLT)")));
    EXPECT_EQ(lines[33], QStringLiteral("       Device does not support curves.  (CC_NONE)")) << "and no other curve line";
    EXPECT_TRUE(lines[34].endsWith(QStringLiteral("(LC_POLYLINE)")));
    EXPECT_TRUE(lines[35].endsWith(QStringLiteral("(PC_NONE)")));
    // Text capabilities of 0 add no line at all, whereas curves and polygons of 0 add their own
    // "none" line.
    for (const QString &line : lines)
        EXPECT_FALSE(line.contains(QStringLiteral("(TC_"))) << "TEXTCAPS 0 lists nothing";

    // A PDF printer and a screen-sized picture read alike in their capabilities; the printer has a page.
    QPrinter printer(QPrinter::HighResolution);
    // With a PDF printer of fixed size and no margins the figures do not depend on the printers of
    // the machine: A4 is 210 mm wide.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    const auto onPrinter = MapPrintInfo::DeviceCaps(&printer);
    QImage screen(800, 600, QImage::Format_RGB32);
    const auto onScreen = MapPrintInfo::DeviceCaps(&screen);
    EXPECT_EQ(*onPrinter.Values[1], 210);
    // The values are optional: an index that makes no sense for a picture is left empty rather
    // than 0, and such an entry is what prints as "n/a".
    EXPECT_TRUE(onPrinter.Values[5].has_value());
    EXPECT_FALSE(onScreen.Values[5].has_value());
    EXPECT_EQ(*onScreen.Values[3], 800);
    EXPECT_EQ(onPrinter.CurveCaps, onScreen.CurveCaps);
    EXPECT_EQ(onPrinter.TextCaps, onScreen.TextCaps);
}

// ---- Scale picker -----------------------------------------------------------------------------------------------

TEST(MapPickScale, TheListWalkAndTheChosenScale)
{
    // Declared before the form acts, as it takes the messages that would otherwise wait for a
    // user; the request to pick a scale is read from it below.
    TRecordingRequests hooks;
    TMapPickScaleForm form;
    // 600 m of ground on paper from 1 to 20 cm wide.
    form.FillScaleSizes(600000, 1, 20, 12000);
    // The centimetres are the ground over the scale, rounded: 600,000 mm at 1:3500 is 17.1 cm,
    // shown as 17. At 1:40000 it is 1.5 cm, which still rounds to 2; at 1:41000 it is 1.46 cm,
    // shown as 1, and there the list ends.
    QStringList texts;
    for (int i = 0; i < form.lbScales->count(); ++i)
        texts << form.lbScales->item(i)->text();
    ASSERT_GE(texts.size(), 10);
    EXPECT_EQ(texts.first(), QStringLiteral("1:3000   (20 cm)"));
    EXPECT_EQ(texts[1], QStringLiteral("1:3500   (17 cm)")) << "steps of 500";
    EXPECT_TRUE(texts.contains(QStringLiteral("1:9500   (6 cm)")));
    // Looked up by its text, so the check on the change of step does not depend on how many
    // entries stand before it.
    const int ten = int(texts.indexOf(QStringLiteral("1:10000   (6 cm)")));
    ASSERT_GE(ten, 0);
    EXPECT_EQ(texts[ten + 1], QStringLiteral("1:11000   (5 cm)")) << "then steps of 1,000";
    EXPECT_EQ(texts.last(), QStringLiteral("1:41000   (1 cm)")) << "the first entry under 2 cm ends the walk";
    EXPECT_EQ(form.lbScales->currentItem()->text(), QStringLiteral("1:12000   (5 cm)"))
        << "the largest listed scale not above the current one";

    // OK without a chosen entry asks for one; a typed scale is the result.
    form.lbScales->setCurrentRow(-1);
    // With row -1 no entry is chosen, so OK has to leave the dialog open with its message instead
    // of accepting.
    form.OKClick();
    EXPECT_EQ(hooks.Messages.value(0), QStringLiteral("Please pick a scale, or select Cancel..."));
    EXPECT_NE(form.result(), QDialog::Accepted);
    form.lbScales->setCurrentRow(0);
    EXPECT_EQ(form.edScale->text(), QStringLiteral("3000"));
    // Choosing a row only fills the edit, and OK reads the edit. So 4321, which is not in the
    // list, replaces the 3000 of the chosen row.
    form.edScale->setText(QStringLiteral("4321"));
    form.OKClick();
    EXPECT_EQ(form.Scale, 4321);
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

// ---- The designer on the farm map -------------------------------------------------------------------------------

class MapPrintDesigner : public FarmViewTest {
protected:
    void SetUp() override
    {
        FarmViewTest::SetUp();
        ConfigFiler::SetConfigUserName(QStringLiteral("Tester"), true);
        ConfigFiler::SetConfigDatabase(2, MapAlias);
        // The seams and the font picker are shared by the whole program, so the old ones are kept
        // here for TearDown.
        Saved = TMapPrintForm::Seams();
        SavedFont = TMapPrintTitleForm::PickFont();
        // Builds a new printer at every call from Paper and Orientation as they stand then. A test
        // therefore sets both before it opens the designer. The output goes to the same file each
        // time, which is where the tests look for the printed page.
        TMapPrintForm::Seams().CurrentPrinter = [this] {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(Dir + QStringLiteral("/layout.pdf"));
            printer->setPageSize(QPageSize(Paper));
            printer->setPageOrientation(Orientation);
            printer->setPageMargins(QMarginsF(0, 0, 0, 0));
            return printer;
        };
        // The one printer the designer can find by name; a layout stored for any other name takes
        // the path for a missing printer.
        TMapPrintForm::Seams().PrinterNames = [] { return QStringList{QStringLiteral("Office")}; };
        TMapPrintForm::Seams().LogoFolder = [this] { return Dir; };
        // Answers yes without showing anything, so PrintClick goes straight on to print.
        TMapPrintForm::Seams().PrintDialog = [](QPrinter *) { return true; };
        // The source view's window: a square of farm about 1 km a side.
        View->SetMapWindow(149.995, -29.995, 150.005, -30.005);
    }
    void TearDown() override
    {
        // Some of the functions set in SetUp hold a pointer to this fixture, so they must be gone
        // before it is destroyed.
        TMapPrintForm::Seams() = Saved;
        TMapPrintTitleForm::PickFont() = SavedFont;
        FarmViewTest::TearDown();
    }
    // Opens the designer through the view's own command and runs Script on it.
    void Design(const std::function<void(TMapPrintForm *)> &Script, int Options = 0)
    {
        // Without this flag a designer that did not open would let the test pass with its script
        // unrun.
        bool ran = false;
        WhenShown<TMapPrintForm>([&](TMapPrintForm *form) {
            // Errors are caught here so that accept() is reached in any case; otherwise the modal
            // dialog would stay open and the test would hang. An ASSERT that fails in Script only
            // returns from Script, with the same effect.
            const QString error = TestSupport::MessageOf([&] { Script(form); });
            EXPECT_EQ(error.toStdString(), "<no exception>");
            ran = true;
            form->accept();
        });
        View->PrintDesignDlg(Options);
        EXPECT_TRUE(ran);
        // Checked after every run: the printing flag and the single instance must both be cleared
        // on close, or the next designer would start from a wrong state.
        EXPECT_FALSE(gPrinting);
        EXPECT_EQ(TMapPrintForm::Instance(), nullptr);
    }
    // Counts by the number of the object type. On these pages 6 is a label, 9 a scale bar, 10 a
    // map section, 11 a print area, 12 the north arrow, 13 a legend and 15 a logo.
    static int Count(TMapLayer *Layer, int Type)
    {
        int n = 0;
        for (TMapObject *o : Layer->Objects())
            n += o->ObjectType == Type;
        return n;
    }
    TMapPrintForm::TSeams Saved;
    std::function<bool(TMapObjectStyle &)> SavedFont;
    // Read when a printer is asked for, not when the fixture is set up, so changes made by a test
    // count from the next printer on.
    QPageSize::PageSizeId Paper = QPageSize::A4;
    QPageLayout::Orientation Orientation = QPageLayout::Portrait;
};

TEST_F(MapPrintDesigner, TheA4PortraitPageWithTheMapAsOneSection)
{
    // One of the four logo files is put into the folder that the LogoFolder seam returns, before
    // the designer opens and builds its page. The other three stay missing.
    QImage logo(200, 100, QImage::Format_RGB32);
    logo.fill(Qt::darkGreen);
    ASSERT_TRUE(logo.save(Dir + QStringLiteral("/company2.bmp"), "BMP"));
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(2, QStringLiteral("PrintStretchEnabled"), true));
    Design([&](TMapPrintForm *form) {
        EXPECT_TRUE(form->cbStretchEnabled->isChecked());
        EXPECT_TRUE(gPrinting);
        // Layout units are tenths of a millimetre. A4 is 210 by 297 mm, and the page is taken 1 mm
        // smaller each way: 2090 by 2960. The drawing area is smaller again by the margin of 5.
        const auto &pi = form->LayoutView->PrintInfo;
        EXPECT_EQ(pi.PageWidth, 2090);
        EXPECT_EQ(pi.PageHeight, 2960);
        EXPECT_EQ(pi.DrawWidth, 2085);
        EXPECT_EQ(pi.DrawHeight, 2955);
        EXPECT_EQ(pi.MarginX, 5);
        // A box of 80 by 30 mm in the lower right corner: 2090 - 800 = 1290 and 5 + 300 = 305.
        // North is the larger value, as Y grows upwards on the page. The heading takes the top 5
        // mm (305 - 50 = 255) and the date ends at half the width (1290 + 400 = 1690).
        const TMapRect tb = form->GetTitleBlockRect();
        EXPECT_EQ(tb.West, 1290);
        EXPECT_EQ(tb.East, 2090);
        EXPECT_EQ(tb.South, 5);
        EXPECT_EQ(tb.North, 305);
        EXPECT_EQ(form->HeadingStrip.South, 255);
        EXPECT_EQ(form->DateStrip.East, 1690);
        // Windows in metres fitted to the portrait drawing area: the width fills it.
        const struct {
            // The factor is 2085 over the width: 1000 m of height in a 2000 m wide window gives
            // 1042.5. The second case comes out at 4170, taller than the page, as the height is
            // not limited here; that is left to the caller. A width of 0 gives height 0 instead of
            // a division by zero.
            double W, H, PageW, PageH;
        } sizes[] = {{2000, 1000, 2085, 1042.5}, {1000, 2000, 2085, 4170}, {0, 100, 2085, 0}};
        for (const auto &c : sizes) {
            double w = 0, h = 0;
            form->NormaliseSize(mcMGA94, {400000, 6000000 + c.H, 400000 + c.W, 6000000}, w, h);
            EXPECT_NEAR(w, c.PageW, 1e-6) << c.W;
            EXPECT_NEAR(h, c.PageH, 1e-6) << c.W;
        }
        EXPECT_EQ(form->LayoutMap->MapType, mtPrintMap);
        EXPECT_EQ(form->LayoutMap->Description, QStringLiteral("Print Layout %1").arg(form->LayoutMap->MapID()));
        TMapLayerGroup *group = form->LayoutGroup;
        ASSERT_EQ(group->Layers().Count(), 2);
        EXPECT_EQ(group->Layers().GetLayer(0)->Description(), QStringLiteral("Trimmings")) << "drawn first";
        // Desk, shadow and page; the border and title block are off by default.
        EXPECT_EQ(form->TrimmingsLayer->Objects().Count(), 3);
        EXPECT_TRUE(form->ShadowObject->Flags() & ofVisible) << "the stored default";
        // The sheet is there for the screen; on paper the real sheet takes its place.
        EXPECT_TRUE(form->PageObject->Flags() & ofNotPrinted);
        // One section centred on the page, shrunk by 5 % a side and scaled to a round scale, with its bar.
        TMapLayer *user = form->UserLayer;
        ASSERT_EQ(Count(user, 10), 1);
        EXPECT_EQ(Count(user, 9), 1);
        EXPECT_EQ(Count(user, 12), 1) << "the north arrow";
        int drawn = 0;
        // A logo object gets its two corner points only when its picture was found, so the number
        // of points tells a placed logo from an empty one.
        for (TMapObject *o : user->Objects())
            drawn += o->ObjectType == 15 && o->PointCount() == 2;
        EXPECT_EQ(Count(user, 15), 4) << "missing logo files leave empty logo objects";
        EXPECT_EQ(drawn, 1) << "only the logo whose file is there has a place on the page";
        TMapObject *section = nullptr;
        for (TMapObject *o : user->Objects())
            if (o->ObjectType == 10)
                section = o;
        ASSERT_TRUE(section->EmbeddedView);
        // Rounding a scale that is already round changes nothing, so equality proves that the
        // stored scale is a round one. The next check measures the scale from the drawn size, so
        // that the number and the geometry cannot drift apart.
        EXPECT_EQ(section->SectionScale, RoundScale(section->SectionScale));
        EXPECT_NEAR(GetMapViewObjectScale(section, section->EmbeddedView), section->SectionScale, 1);
        // Fitted to the page width, the section starts at X 0, and 5 % of 2085 moves it to 104.25.
        // Changing to the round scale moves the other corner and leaves this one.
        EXPECT_NEAR(section->Point(0)->GetX(), 2085 * 0.05, 1) << "the first corner stays where the shrink put it";
        // Its scale bar lies under the scaled section, clear of its frame, and centred on it.
        {
            // The embedded view's OwnerObject is the scale bar, not the section. This link is how
            // a section finds its bar, here and in the tests below.
            const TMapRect bar = section->EmbeddedView->OwnerObject->BoundRect();
            const TMapRect frame = section->BoundRect();
            // The corners of a rectangle may come in either order, so the larger Y of the bar is
            // compared with the smaller Y of the frame.
            EXPECT_LT(std::max(bar.North, bar.South), std::min(frame.North, frame.South)) << "the bar is below the frame";
            EXPECT_NEAR((bar.West + bar.East) / 2, (frame.West + frame.East) / 2, 1);
        }
        // The window.
        form->grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/ovmap-output-print-designer.png"));
        // Print: the dialog says yes and the page goes to the PDF file; the designer shows the page as before.
        TLogPoint before{}, after{};
        // The layout view is used for printing as well, with the printer's own resolution. One
        // screen pixel is turned into layout units before and after; if the two agree, the scale
        // and origin of the screen are back.
        form->LayoutView->MapDPtoLP(100, 80, before);
        const TMapRect shown = form->LayoutView->MapWindow();
        form->PrintClick();
        form->LayoutView->MapDPtoLP(100, 80, after);
        EXPECT_NEAR(after.X, before.X, 1e-6);
        EXPECT_NEAR(after.Y, before.Y, 1e-6);
        EXPECT_EQ(form->LayoutView->MapWindow().East, shown.East);
        // "Scale" with the picker: the first (largest) entry is taken and the section and its bar follow.
        form->LayoutView->Edit()->SetActiveObject(section);
        int picked = 0;
        WhenShown<TMapPickScaleForm>([&](TMapPickScaleForm *picker) {
            picker->lbScales->setCurrentRow(0);
            // Read before OK, while the picker still exists; choosing row 0 has filled the edit
            // with the first scale.
            picked = picker->edScale->text().toInt();
            picker->OKClick();
        });
        form->ScaleClick();
        EXPECT_GT(picked, 0);
        EXPECT_EQ(section->SectionScale, picked);
        // The bar starts 330 units, or 33 mm, to the left of the section's middle, so it must move
        // whenever the section changes its width.
        EXPECT_NEAR(section->EmbeddedView->OwnerObject->Point(0)->GetX(),
                    (section->BoundRect().West + section->BoundRect().East) / 2 - 330, 1e-6);
        // Scaled to 1:5,000 the section is as wide as its ground over 5,000.
        form->ScaleMapViewObject(section, 5000);
        // Read after the scaling. The ground width is measured along the middle latitude, because
        // a degree of longitude changes its length with latitude. Metres times 1000 are
        // millimetres, over 5000 millimetres on paper, times 10 layout units: 1000 m of ground
        // gives 2000 units.
        const TMapRect w = section->EmbeddedView->MapWindow();
        const double ground = MapCoords::LogPtDistance(mcWGS84, {w.West, (w.North + w.South) / 2},
                                                       {w.East, (w.North + w.South) / 2});
        EXPECT_NEAR(section->Point(1)->GetX() - section->Point(0)->GetX(), ground * 1000 / 5000 * 10, 1e-6);
        // Its scale bar follows it ("Scales stick to Maps").
        form->LayoutView->Edit()->SetActiveObject(section);
        // The notice that an object was moved is sent by hand in place of a drag with the mouse;
        // the handler then puts the bar back under its section.
        form->PrintMapViewStatistics(form->LayoutView, siObjectMoved, section);
        TMapObject *bar = section->EmbeddedView->OwnerObject;
        const TMapRect b = section->BoundRect();
        EXPECT_NEAR(bar->Point(0)->GetX(), (b.West + b.East) / 2 - 330, 1e-6);
        // Its top 2 mm under the section's lower edge, clear of the frame drawn on that edge.
        EXPECT_NEAR(bar->Point(0)->GetY(), std::min(b.North, b.South) - 20, 1e-6);
    });
    // Read after the designer has closed, when the file of the print job is complete.
    const QByteArray pdf = TestSupport::FileBytes(Dir + QStringLiteral("/layout.pdf"));
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // The page as a picture, compared with its control image.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed: the printed page is not compared";
    QProcess convert;
    // At 20 dots per inch an A4 page is about 165 by 234 pixels, enough to compare the layout.
    // "-singlefile" keeps the page number out of the name, so the result is exactly page.png.
    convert.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-png"),
                                               QStringLiteral("-singlefile"), Dir + QStringLiteral("/layout.pdf"),
                                               Dir + QStringLiteral("/page")});
    ASSERT_TRUE(convert.waitForFinished(60000));
    const QImage page(Dir + QStringLiteral("/page.png"));
    // A conversion that failed leaves no picture, and the null image stops the test before the
    // comparison.
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(MatchesControl(page, QStringLiteral("print-a4-portrait.png"), 0.02));
}

TEST_F(MapPrintDesigner, A3LandscapeWithBorderAndTitleBlockSavedAndOpenedAgain)
{
    // Set before Design, which asks for the printer as soon as the designer opens.
    Paper = QPageSize::A3;
    Orientation = QPageLayout::Landscape;
    // Takes the place of the Save As dialog and gives the name under which the layout is later
    // looked up.
    MapViewDialogs().MapViewSaveAsDlg = [](QString &Name, int &Overwrite, TMapViewType) {
        Name = QStringLiteral("Farm A3");
        Overwrite = -1;
        return true;
    };
    int viewID = 0;
    Design([&](TMapPrintForm *form) {
        const auto &pi = form->LayoutView->PrintInfo;
        // A3 lying on its side is 420 by 297 mm, again less 1 mm each way.
        EXPECT_EQ(pi.PageWidth, 4190);
        EXPECT_EQ(pi.PageHeight, 2960);
        double w = 0, h = 0;
        // The counterpart of the portrait case: the same ground fitted to a wide page is limited
        // by the height, so the page form decides which side is filled.
        form->NormaliseSize(mcWGS84, View->MapWindow(), w, h);
        EXPECT_EQ(h, pi.DrawHeight) << "landscape: the height fills the page";
        // The handler is called directly and goes by the check mark, so the mark has to be set
        // first. The grid, snap and shadow switches below are used in the same way.
        form->miBorderVisible->setChecked(true);
        form->BorderVisibleClick();
        EXPECT_EQ(form->TrimmingsLayer->Objects().Count(), 3 + 6) << "border, outline and four strip lines";
        // The title block edited: a title and a date.
        WhenShown<TMapPrintTitleForm>([](TMapPrintTitleForm *title) {
            title->edTitle->setText(QStringLiteral("Home farm"));
            title->edDate->setText(QStringLiteral("29/12/2026"));
            // Two lines of 5 mm text.
            for (int row : {1, 2}) {
                // The index into RowStyles is the number of the label line, from 1 to 6.
                title->RowStyles[size_t(row)].stFontUnits = fuFontMillimetres;
                title->RowStyles[size_t(row)].stFontHeight = 5;
            }
            title->SetLabelLine(1, QStringLiteral("Paddocks"));
            title->SetLabelLine(2, QStringLiteral("Tanks"));
            title->accept();
        });
        form->EditTitleBlock();
        // Four labels: the title, the date and the two lines.
        EXPECT_EQ(Count(form->UserLayer, 6), 4);
        QList<TMapObject *> lines;
        // The title and the date are labels of the same type, so they are told from the label
        // lines by their text.
        for (TMapObject *o : form->UserLayer->Objects())
            if (o->ObjectType == 6 && o->GetText() != QStringLiteral("Home farm") &&
                o->GetText() != QStringLiteral("29/12/2026"))
                lines << o;
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines[0]->Point(0)->GetY() - lines[1]->Point(0)->GetY(), 125) << "5 mm text, 12.5 mm apart";
        // Clearing the date deletes its label.
        WhenShown<TMapPrintTitleForm>([](TMapPrintTitleForm *title) {
            // The dialog fills itself from the labels already on the page, so a second edit
            // changes these instead of adding new ones.
            EXPECT_EQ(title->edTitle->text(), QStringLiteral("Home farm"));
            title->edDate->clear();
            title->accept();
        });
        form->EditTitleBlock();
        EXPECT_EQ(Count(form->UserLayer, 6), 3);
        // One font for all the label lines; more than six plain labels are refused.
        TMapPrintTitleForm::PickFont() = [](TMapObjectStyle &Style) {
            Style.stFontHeight = 8;
            Style.stFontUnits = fuFontMillimetres;
            return true;
        };
        WhenShown<TMapPrintTitleForm>([](TMapPrintTitleForm *title) {
            // One pick of a font goes to all six rows. The dialog is then rejected, so the labels
            // on the page keep their 5 mm text.
            title->btAll->click();
            for (int row = 1; row <= 6; ++row)
                EXPECT_EQ(title->RowStyles[size_t(row)].stFontHeight, 8) << row;
            title->reject();
        });
        form->EditTitleBlock();
        QList<TMapObject *> seven;
        for (int i = 0; i < 7; ++i)
            seven << TMapObject::CreateLabel(form->UserLayer, 3000, 100, 0, QStringLiteral("x"), 0, 5, fuFontMillimetres);
        // The limit raises an exception with this text; the dialog does not open, so no script is
        // registered for it.
        EXPECT_EQ(TestSupport::MessageOf([&] {
                      MapPrintTitle::ShowMapPrintTitleDlg(form->UserLayer, seven, form->GetTitleBlockRect(), nullptr,
                                                          nullptr, nullptr);
                  }),
                  QStringLiteral("Sorry - maximum of 6 labels"));
        // The seven labels are on the user layer and have to go before the save, or the layout
        // opened later would hold ten labels instead of three.
        qDeleteAll(seven);
        // Save needs a stored layout, Save As does not.
        form->FileMenuShow();
        EXPECT_FALSE(form->miSaveLayout->isEnabled());
        EXPECT_TRUE(form->miSaveLayoutAs->isEnabled());
        form->SaveLayout();
        // Taken after the save, which gives the view its number, and kept outside the script
        // because the stored rows are checked once the designer has closed.
        viewID = form->LayoutView->GetViewID();
        EXPECT_EQ(form->LayoutView->ActiveView, QStringLiteral("Farm A3"));
        form->FileMenuShow();
        EXPECT_TRUE(form->miSaveLayout->isEnabled());
    });
    ASSERT_GT(viewID, 0);
    // Rows joins the fields with "|". The printer's name is empty, as a PDF printer has none, and
    // orientation 1 is landscape.
    EXPECT_EQ(Rows(QStringLiteral("SELECT Printer, PageWidth, Orientation FROM ViewsPrintInfo WHERE ViewID=%1")
                       .arg(viewID)),
              QStringLiteral("|4190|1"));
    // The settings of a layout hang on the view number through the Domain text. Value3 is "Yes"
    // here with the border switched on; the report mode test, which leaves it off, finds "No".
    EXPECT_EQ(Rows(QStringLiteral("SELECT Value1, Value3, Value5 FROM Config WHERE Domain='PrintLayout%1'").arg(viewID)),
              QStringLiteral("PrintingViewSettings|Yes|%1").arg(viewID));
    const int mapID = TMapPrintForm::GetPrintMapIDforViewID(viewID);
    EXPECT_GT(mapID, 0);
    // Objects reach their map through their layer, so the join counts the sections of this layout
    // alone.
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM Objects INNER JOIN Layers ON Objects.LayerID = Layers.LayerID "
                                  "WHERE Layers.MapID=%1 AND Objects.ObjectType=10")
                       .arg(mapID)),
              QStringLiteral("1"));
    // A view without a print map gives -9999, which cannot be taken for a map number.
    EXPECT_EQ(TMapPrintForm::GetPrintMapIDforViewID(99999), -9999);

    // Opened again in a new designer, designed on a printer this machine does not have: the message, and the
    // current printer.
    dbMapUtil::MapSQLExec(QStringLiteral("UPDATE ViewsPrintInfo SET Printer = 'Plotter' WHERE ViewID=%1").arg(viewID));
    // "Plotter" is not among the names that the PrinterNames seam gives, so opening has to fall
    // back to the current printer and say so.
    Design([&](TMapPrintForm *form) {
        QStringList offered;
        WhenShown<TMapListForm>([&](TMapListForm *open) {
            for (int i = 0; i < open->List->count(); ++i)
                offered << open->List->item(i)->text();
            open->btnOK->click();
        });
        form->OpenLayoutClick();
        EXPECT_EQ(offered, QStringList{QStringLiteral("Farm A3")}) << "print layouts only";
        EXPECT_EQ(form->LayoutMap->MapID(), mapID);
        EXPECT_EQ(form->LayoutView->ActiveView, QStringLiteral("Farm A3"));
        TMapLayer *user = form->LayoutMap->FindLayer(QStringLiteral("User"));
        // Opening replaces the layout map, so the form's layer pointer has to follow to the layer
        // of the new map; the old one would still mean this session's page.
        ASSERT_EQ(form->UserLayer, user);
        EXPECT_EQ(Count(user, 10), 1) << "the stored layout in place of this session's";
        EXPECT_EQ(Count(user, 6), 3) << "the title, and the two label lines";
        for (TMapObject *o : user->Objects()) {
            if (o->ObjectType == 10) {
                EXPECT_TRUE(o->EmbeddedView) << "the section's view came back with it";
            }
        }
        EXPECT_TRUE(form->miBorderVisible->isChecked()) << "the layout's own setting";
        // The empty name is that of the fixture's PDF printer, so the stored "Plotter" was not
        // taken over.
        EXPECT_EQ(form->Printer->printerName(), QString());
        // The page printed: landscape A3, with the border and title block.
        form->PrintClick();
    });
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed: the printed page is not compared";
    QProcess convert;
    // At 40 dots per inch the A3 page is about 661 by 468 pixels. The file is the one written by
    // the second designer, which prints the reopened layout.
    convert.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"),
                                               QStringLiteral("-singlefile"), Dir + QStringLiteral("/layout.pdf"),
                                               Dir + QStringLiteral("/page")});
    ASSERT_TRUE(convert.waitForFinished(60000));
    const QImage page(Dir + QStringLiteral("/page.png"));
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(page.width(), page.height()) << "landscape";
    EXPECT_TRUE(MatchesControl(page, QStringLiteral("print-a3-landscape.png"), 0.02));
    EXPECT_TRUE(Hooks.Messages.join(QLatin1Char('|')).contains(QStringLiteral("was not found on your system")));
}

TEST_F(MapPrintDesigner, PrintAreasAreStackedAndTheCommandsOfTheDesigner)
{
    // Three print areas across the window, taller together than the page: scaled down to 85 % of it.
    TMapLayer *areas = Layer(QStringLiteral("Marks"));
    ASSERT_TRUE(areas);
    // The description makes this the layer whose rectangles, objects of type 11, become the
    // sections under pdViaPrintRects.
    areas->SetDescription(QStringLiteral("Print Areas"));
    const double x1 = 149.996, x2 = 150.004;
    QList<TMapObject *> rects;
    for (double top : {-29.990, -29.997, -30.004}) {
        TMapObject *r = Shape(areas, 11, {{x1, top}, {x2, top - 0.0066}});
        // The bounds do not follow the points by themselves here; the stacking reads BoundRect, so
        // they are brought up to date first.
        r->UpdateBounds();
        rects << r;
    }
    Design(
        [&](TMapPrintForm *form) {
            // Sections are added in the order of their areas, so sections[0] belongs to rects[0]
            // and so on in the checks below.
            QList<TMapObject *> sections;
            for (TMapObject *o : form->UserLayer->Objects())
                if (o->ObjectType == 10)
                    sections << o;
            ASSERT_EQ(sections.size(), 3);
            // Stacked downwards from 95 % of the page, centred across it, each scaled to a round scale.
            const double top = 0.95 * form->LayoutView->PrintInfo.DrawHeight;
            // The expected places are worked out as the designer does it. Every area is first
            // fitted to the full page width and the heights are added; if the sum is over 85 % of
            // 2955, which is 2511.75 units, all are reduced by one common factor. A factor under
            // 0.5 means a sum of more than 5023.
            double w = 0, h = 0, sum = 0;
            for (TMapObject *area : rects) {
                form->NormaliseSize(mcWGS84, area->BoundRect(), w, h);
                sum += h;
            }
            const double adjust = std::min(1.0, 0.85 * 2955 / sum);
            EXPECT_LT(adjust, 0.5);
            form->NormaliseSize(mcWGS84, rects[0]->BoundRect(), w, h);
            const double first = h * adjust;
            EXPECT_NEAR(sections[0]->Point(0)->GetY(), top - first * 0.05, 1e-6) << "the top inside the 5 % shrink";
            double w2 = 0, h2 = 0;
            form->NormaliseSize(mcWGS84, rects[1]->BoundRect(), w2, h2);
            // Each area takes up its whole height in the stack, while its section is drawn 5 %
            // inside at each edge. The second therefore starts below the full first height, and a
            // gap remains between the frames.
            EXPECT_NEAR(sections[1]->BoundRect().North, top - first - h2 * adjust * 0.05, 1e-6) << "the next below";
            EXPECT_NEAR(sections[0]->Point(0)->GetX(), 2085 / 2.0 - w * adjust / 2 + w * adjust * 0.05, 1e-6)
                << "centred across the page";
            EXPECT_EQ(form->UserObjects(9).size(), 3);

            // "Add Scale Bars to Embedded Maps" adds none to sections that have one; a section without gets one.
            form->AddScaleBarsClick();
            EXPECT_EQ(form->UserObjects(9).size(), 3);
            // Only the link is cut; the bar itself stays on the page. The section now counts as
            // one without a bar, so the next call brings the number to four.
            sections[2]->EmbeddedView->OwnerObject = nullptr;
            form->AddScaleBarsClick();
            EXPECT_EQ(form->UserObjects(9).size(), 4);

            // The selection: nothing, a scale bar (its section), a section without view, another object.
            TMapEdit *edit = form->LayoutView->Edit();
            TMapObject *section = nullptr;
            TMapView *embedded = nullptr;
            edit->SetActiveObject(nullptr);
            Hooks.Messages.clear();
            EXPECT_FALSE(form->GetEmbeddedMapView(section, embedded));
            EXPECT_EQ(Hooks.Messages.value(0),
                      QStringLiteral("This button will only work when you have selected a Map View object..."));
            // Selecting the bar is as good as selecting its section: both the section and its view
            // are returned.
            edit->SetActiveObject(sections[0]->EmbeddedView->OwnerObject);
            EXPECT_TRUE(form->GetEmbeddedMapView(section, embedded));
            EXPECT_EQ(section, sections[0]);
            EXPECT_EQ(embedded, sections[0]->EmbeddedView.data());
            // A section without a view is an error in the data, not a wrong selection, so it
            // raises an exception instead of showing the message.
            TMapObject *blind = Shape(form->UserLayer, 10, {{10, 10}, {20, 5}});
            edit->SetActiveObject(blind);
            EXPECT_EQ(TestSupport::MessageOf([&] { form->GetEmbeddedMapView(section, embedded); }),
                      QStringLiteral("MapView is Nil!"));
            edit->SetActiveObject(form->UserObjects(12).value(0));
            EXPECT_FALSE(form->GetEmbeddedMapView(section, embedded));
            // One message for the empty selection and one for the north arrow; the exception is
            // not among them.
            EXPECT_EQ(Hooks.Messages.size(), 2);
            // The selection has already moved to another object, so nothing points at this one any
            // more. It has to go, as the sections are counted again further down.
            delete blind;
            edit->SetActiveObject(nullptr);

            // Layers and Scale follow the selection.
            form->PrintMapViewStatistics(form->LayoutView, siObjectChanged, sections[0]);
            EXPECT_TRUE(form->btLayerMan->isEnabled());
            EXPECT_TRUE(form->miDrawBorder->isChecked()) << "sections are drawn with a border";
            form->PrintMapViewStatistics(form->LayoutView, siObjectChanged, form->UserObjects(12).value(0));
            EXPECT_FALSE(form->btLayerMan->isEnabled());
            EXPECT_TRUE(form->btScale->isEnabled());
            form->PrintMapViewStatistics(form->LayoutView, siObjectChanged, nullptr);
            EXPECT_FALSE(form->btScale->isEnabled());
            // "Layers": the layer manager for the selected section's own view.
            TMapView *managed = nullptr;
            // Returns false as if the user had cancelled; what matters is which view was handed
            // over, the section's own and not the page's.
            MapViewDialogs().ChooseLayer = [&](TMapView *Of, TMap *, int, TMapLayer *&) {
                managed = Of;
                return false;
            };
            edit->SetActiveObject(sections[1]);
            form->LayersClick();
            EXPECT_EQ(managed, sections[1]->EmbeddedView.data());
            // "Draw Border around Map" for the selected section.
            form->DrawBorderClick();
            EXPECT_FALSE(sections[1]->EmbeddedView->ViewOptions & voDrawBorderOnPrint);
            form->DrawBorderClick();
            EXPECT_TRUE(sections[1]->EmbeddedView->ViewOptions & voDrawBorderOnPrint);
            edit->SetActiveObject(nullptr);

            // The grid every 5 mm on a layer of its own below "User", and gone again.
            form->miGridVisible->setChecked(true);
            form->GridVisibleClick();
            ASSERT_TRUE(form->GridLayer);
            // Whole numbers of 50 units, which are 5 mm: 59 lines up the page and 41 across it,
            // 100 in all, as the integer division drops the rest.
            EXPECT_EQ(form->GridLayer->Objects().Count(), 2955 / 50 + 2085 / 50);
            // Layers are drawn from index 0 up, so one place below "User" puts the grid under the
            // sections and labels.
            EXPECT_EQ(form->LayoutGroup->Layers().IndexOf(form->GridLayer) + 1,
                      form->LayoutGroup->Layers().IndexOf(form->UserLayer));
            form->miGridVisible->setChecked(false);
            form->GridVisibleClick();
            EXPECT_EQ(form->GridLayer, nullptr);
            EXPECT_EQ(form->LayoutGroup->Layers().Count(), 2);

            // Snapping to a 5 mm raster, the stored shadow switch, an unknown object type.
            form->miSnapToGrid->setChecked(true);
            form->SnapToGridClick();
            EXPECT_EQ(form->LayoutView->SnapStyle, ssSnapToLogCoords);
            EXPECT_EQ(form->LayoutView->SnapToleranceX, 50.0);
            form->miShadowVisible->setChecked(false);
            form->ShadowVisibleClick();
            EXPECT_FALSE(form->ShadowObject->Flags() & ofVisible);
            // The default passed is true, so false can only come from a stored value.
            EXPECT_FALSE(ConfigFiler::GetConfigBoolean(2, QStringLiteral("Shadow_Visible"), true));
            EXPECT_EQ(TestSupport::MessageOf([&] { form->ObjectTypeClick(2003); }),
                      QStringLiteral("Unknown object type selected."));

            // A label the user drew goes when the printer changes; sections, bars and the north arrow come back.
            TMapObject::CreateLabel(form->UserLayer, 500, 500, 0, QStringLiteral("Mine"), 0, 5, fuFontMillimetres);
            // Both ways to a printer now give landscape: the one the CurrentPrinter seam builds
            // and the one the page set-up changes.
            Orientation = QPageLayout::Landscape;
            TMapPrintForm::Seams().PageSetupDialog = [](QPrinter *Printer) {
                Printer->setPageOrientation(QPageLayout::Landscape);
                return true;
            };
            form->PrinterSetupClick();
            // The page was rebuilt for the turned sheet: 297 mm less 1 mm is now the width.
            // Rebuilding clears the user layer, so what the designer cannot derive from the areas
            // is lost, such as the label.
            EXPECT_EQ(form->LayoutView->PrintInfo.PageWidth, 2960);
            EXPECT_EQ(form->UserObjects(6).size(), 0);
            EXPECT_EQ(form->UserObjects(10).size(), 3);
            EXPECT_EQ(form->UserObjects(12).size(), 1);
        },
        TMapView::pdViaPrintRects);
    EXPECT_FALSE(ConfigFiler::GetConfigBoolean(2, QStringLiteral("Shadow_Visible"), true)) << "kept for the next time";

    // Areas of no height cannot be stacked on a portrait page.
    Orientation = QPageLayout::Portrait;
    // Height 0 for all areas makes the sum 0, which would be the divisor of the common factor.
    for (TMapObject *r : rects) {
        r->Point(1)->SetY(r->Point(0)->GetY());
        r->UpdateBounds();
    }
    // Called without Design, because the error comes while the page is being built and no designer
    // is shown that could run a script.
    EXPECT_EQ(TestSupport::MessageOf([&] { View->PrintDesignDlg(TMapView::pdViaPrintRects); }),
              QStringLiteral("Total Height of Maps = 0?"));
    // The flag must be cleared on the way out through the exception too.
    EXPECT_FALSE(gPrinting);
}

TEST_F(MapPrintDesigner, ReportModeLegendsDeviceInformationAndTheSettingsCleanUp)
{
    TMapLegend *legend = TMapLegend::Create();
    legend->LegendType = ltMinMax;
    legend->Max = 10;
    legend->SetDefaultTitle(QStringLiteral("Yield"));
    TMapLegend::Create()->SetDefaultTitle(QString()); // no title: no legend object
    // A stale setting of a view that is gone and one of a view that is there, as the clean-up finds them.
    dbMapUtil::MapSQLExec(QStringLiteral("INSERT INTO Config (Domain, UserName, ClientID, Value1, Value2) VALUES "
                                         "('PrintLayout424242', 'Tester', 0, 'PrintViewSettings', '424242')"));
    // In report mode the layout commands are hidden and the legends are put on the page.
    Design(
        [&](TMapPrintForm *form) {
            for (QAction *a : {form->miNewLayout, form->miOpenLayout, form->miSaveLayout, form->miSaveLayoutAs,
                               form->miAddImages, form->miFileSep1})
                EXPECT_FALSE(a->isVisible()) << a->text().toStdString();
            EXPECT_TRUE(form->miPrint->isVisible());
            EXPECT_FALSE(form->miPrinterInfo->isVisible()) << "a hidden item stays hidden";
            QList<TMapObject *> legends = form->UserObjects(13);
            ASSERT_EQ(legends.size(), 1);
            // The legend stands in the lower left corner and reaches up to 305, the same height as
            // the title block on the right.
            EXPECT_EQ(legends[0]->Point(0)->GetX(), 5);
            EXPECT_EQ(legends[0]->Point(1)->GetY(), 305);
            // The copy is registered with the map manager under its own number, so changes to the
            // legend on the page do not reach the one on the map.
            EXPECT_NE(legends[0]->ExtraID, legend->LegendID) << "a copy of its own";
            EXPECT_TRUE(TMapManager::Instance()->FindLegendID(legends[0]->ExtraID));
            form->UpdateLegendObjects();
            EXPECT_EQ(form->UserObjects(13).size(), 1) << "a legend already on the page is not added twice";

            // Device information of the printer, inside a print job.
            QStringList shown;
            TMapPrintForm::Seams().DeviceInfo = [&](QPaintDevice *Device) {
                // The lines are made inside the callback, while the device is at hand; afterwards
                // just the texts are needed.
                shown = MapPrintInfo::DeviceInfoLines(MapPrintInfo::DeviceCaps(Device));
                return true;
            };
            form->PrinterInfoClick();
            EXPECT_TRUE(shown.value(1).startsWith(QStringLiteral("210:     "))) << shown.value(1).toStdString();
            form->ScreenInfoClick();
            EXPECT_TRUE(shown.value(3).startsWith(QString::number(form->width()) + QLatin1Char(':')))
                << "the designer's own width in pixels: " << shown.value(3).toStdString();

            // Stores the settings under a number of its own choice, with no view behind it; the
            // row is read back after the designer has closed.
            form->SavePrintLayout(31337);

            // The pointer's place in millimetres from the left and the top of the page.
            TLogPoint at{1000, 960};
            // The point travels in the argument that otherwise holds the object. X is 1000 / 10 =
            // 100 mm; Y counts from the top, (2960 - 960) / 10 = 200 mm.
            form->PrintMapViewStatistics(form->LayoutView, siCoordsChanged, &at);
            EXPECT_EQ(form->StatusPanels[1]->text(), QStringLiteral("X: 100.0mm  Y: 200.0mm"));
            // The title box fills the window, widened by a tenth a side.
            form->ZoomTitleBoxClick();
            // The box runs from 1290 to 2090, and a tenth of its 800 units is 80 a side. The
            // window may be wider than that to keep its proportions, hence limits instead of equal
            // values.
            const TMapRect w = form->LayoutView->MapWindow();
            EXPECT_LE(w.West, 1290 - 80 + 1e-6);
            EXPECT_GE(w.East, 2090 + 80 - 1e-6);
            // A new layout: the page with its north arrow only.
            form->NewLayoutClick();
            EXPECT_EQ(form->UserObjects(10).size(), 0);
            EXPECT_EQ(form->UserObjects(12).size(), 1);
        },
        TMapView::pdReportMode);
    // The key here is 'PrintViewSettings'; the designer's own rows say 'PrintingViewSettings', so
    // this query does not find the row just saved.
    EXPECT_EQ(Rows(QStringLiteral("SELECT Domain FROM Config WHERE Value1 = 'PrintViewSettings'")), QString())
        << "the stale setting is cleared";
    EXPECT_EQ(Rows(QStringLiteral("SELECT Value1, Value3 FROM Config WHERE Domain = 'PrintLayout31337'")),
              QStringLiteral("PrintingViewSettings|No"));
}

// At the window's first size the drawing toolbar is wider than the window: its arrow shows the buttons it hides,
// so that "Close" can be pressed.
TEST_F(MapPrintDesigner, TheButtonsTheDrawingToolbarHidesAreShownByItsArrow)
{
    Design([&](TMapPrintForm *form) {
        // Lets the waiting layout events run, as only then has the toolbar decided which buttons
        // it has no room for.
        QTest::qWait(0);
        auto *close = form->MapDrawToolBar->findChild<QToolButton *>(QStringLiteral("btClose"));
        ASSERT_TRUE(close);
        // The test needs a hidden button to begin with, so a window with room for all of them
        // stops it here.
        ASSERT_FALSE(close->isVisible()) << "the window is wide enough for all the buttons";
        QToolButton *arrow = nullptr;
        // The name Qt itself gives to the arrow of a toolbar. More than one button may carry it,
        // so the visible one is taken.
        for (auto *b : form->MapDrawToolBar->findChildren<QToolButton *>(QStringLiteral("qt_toolbar_ext_button")))
            if (b->isVisible())
                arrow = b;
        ASSERT_TRUE(arrow);
        ASSERT_TRUE(arrow->isEnabled());
        QTest::mouseClick(arrow, Qt::LeftButton);
        QTest::qWait(0);
        EXPECT_TRUE(close->isVisible());
        // A button can count as visible and still lie beyond the edge, so its place is worked out
        // in the window's own coordinates.
        const QRect shown(close->mapTo(form, QPoint(0, 0)), close->size());
        EXPECT_TRUE(form->rect().contains(shown)) << "the button lies outside the window";
    });
}

TEST_F(MapPrintDesigner, TheSmallWindowsLookRight)
{
    const QString out = QCoreApplication::applicationDirPath() + QStringLiteral("/ovmap-output-");
    {
        // The forms are drawn with grab() and are not shown; the pictures serve for looking at,
        // and the loop below only asks that each can be loaded.
        TMapPickScaleForm form;
        form.FillScaleSizes(600000, 1, 20, 5000);
        form.resize(320, 360);
        form.grab().save(out + QStringLiteral("scale-picker.png"));
        TMapPrintTitleForm title;
        title.edTitle->setText(QStringLiteral("Home farm"));
        title.SetLabelLine(1, QStringLiteral("Paddocks and tanks"));
        title.resize(420, 380);
        title.grab().save(out + QStringLiteral("title-block.png"));
        TMapPrintInfoForm info;
        QImage screen(800, 600, QImage::Format_RGB32);
        info.Memo1->setPlainText(
            MapPrintInfo::DeviceInfoLines(MapPrintInfo::DeviceCaps(&screen)).join(QLatin1Char('\n')));
        info.grab().save(out + QStringLiteral("device-info.png"));
        TMapCoordEntryForm entry;
        entry.grab().save(out + QStringLiteral("coord-entry.png"));
    }
    for (const char *name : {"scale-picker.png", "title-block.png", "device-info.png", "coord-entry.png"})
        EXPECT_FALSE(QImage(out + QLatin1String(name)).isNull()) << name;
}

TEST_F(MapPrintDesigner, ALayoutSaveKilledBetweenTwoSectionSavesLeavesTheOldRowsWhole)
{
    TMapLayer *areas = Layer(QStringLiteral("Marks"));
    areas->SetDescription(QStringLiteral("Print Areas"));
    for (double top : {-29.996, -30.0})
        Shape(areas, 11, {{149.996, top}, {150.004, top - 0.002}})->UpdateBounds();
    MapViewDialogs().MapViewSaveAsDlg = [](QString &Name, int &Overwrite, TMapViewType) {
        Name = QStringLiteral("Two areas");
        Overwrite = -1;
        return true;
    };
    int viewID = 0, mapID = 0;
    QString before;
    bool killed = false;
    // One row per object with its position and its number of points. A lost point, a moved object
    // or a second set of objects would change the text, and the fixed order makes two readings
    // comparable.
    const QString objects = QStringLiteral(
        "SELECT Objects.ObjectID, Objects.ObjectType, Objects.North, (SELECT Count(*) FROM Points3d WHERE "
        "Points3d.ObjectID = Objects.ObjectID) FROM Objects INNER JOIN Layers ON Objects.LayerID = Layers.LayerID "
        "WHERE Layers.MapID = %1 ORDER BY Objects.ObjectID");
    Design(
        [&](TMapPrintForm *form) {
            // A complete first save, whose rows are the state that the broken save must leave
            // behind.
            form->SaveLayout();
            viewID = form->LayoutView->GetViewID();
            mapID = TMapPrintForm::GetPrintMapIDforViewID(viewID);
            before = Rows(objects.arg(mapID));
            // Both sections moved up the page, then a save that dies once the first section's view is stored.
            for (TMapObject *section : form->UserObjects(10))
                for (TMapPoint *p : section->Points())
                    p->SetY(p->GetY() + 100);
            // A copy of the functions, used by the replacement below to do the real save and put
            // back at the end.
            const auto saved = ViewManager::SectionViews();
            int saves = 0;
            // The first section is stored as usual; the second call ends the process. SIGKILL
            // cannot be caught, so no destructor and no rollback in the program gets to run, and
            // the store alone must keep the old rows.
            ViewManager::SectionViews().Save = [&](TMapObject *Section) {
                if (++saves == 2)
                    ::raise(SIGKILL);
                saved.Save(Section);
            };
            // The save runs in a child process, so the kill ends just this copy and the test
            // itself goes on.
            const pid_t child = ::fork();
            if (child == 0) {
                // An exception must not carry the child back into the test run. It ends with
                // _exit, which leaves out the exit handlers and static destructors inherited from
                // the parent.
                try {
                    form->SaveLayout();
                } catch (...) {
                }
                ::_exit(0);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            // Death by SIGKILL proves that the second section was reached; a save that ran through
            // would end with status 0 instead.
            killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
            // The replacement refers to variables of this script, so it must be gone before the
            // script returns.
            ViewManager::SectionViews() = saved;
        },
        TMapView::pdViaPrintRects);
    // Asserted outside the script, since an ASSERT inside would leave the script and not the test.
    ASSERT_TRUE(killed) << "the save went through without reaching the second section";
    // The store reads back whole: the layout map's rows are the old set, each object with its points.
    EXPECT_EQ(Rows(objects.arg(mapID)), before);
    EXPECT_EQ(TMapPrintForm::GetPrintMapIDforViewID(viewID), mapID);
    // Emptied so that the last check hears only what opening the layout again has to say.
    Hooks.Messages.clear();
    Design([&](TMapPrintForm *form) {
        form->OpenLayout(viewID);
        EXPECT_EQ(form->UserObjects(10).size(), 2);
    });
    EXPECT_EQ(Hooks.Messages.filter(QStringLiteral("damaged"), Qt::CaseInsensitive), QStringList());
}

} // namespace
