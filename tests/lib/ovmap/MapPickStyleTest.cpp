// The style editor: the editor chosen by object kind, the "Style Selector" window's reading and writing of a
// style, its apply buttons and their counts, and the style samples drawn as control images.

#include "lib/ovmapbase/MapGlyphs.h"
#include "lib/ovmap/MapPickStyle.h"
#include "tests/lib/ovmap/MapViewFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

using namespace MapViewFixture;

namespace {

class MapPickStyleTest : public MapViewTest {
protected:
    void TearDown() override
    {
        MapPickStyle::StyleDialogs() = {};
        MapViewTest::TearDown();
    }
    // InitStyle runs first so that the fields not set here still hold defined values. The font ID
    // is looked up in the fixture's map M, so M must exist before this is called.
    TMapObjectStyle Filled(char16_t Char, int FillStyle) const
    {
        TMapObjectStyle s;
        InitStyle(s);
        s.stFillChar = Char;
        s.stFillStyle = std::uint8_t(FillStyle);
        s.stFontHeight = 40;
        s.stFillColor = 0x00FFFF;
        s.stFontColor = 0x0000FF;
        s.stLineColor = 0xFF0000;
        s.stLineWidth = 2;
        s.stFontID = M->GetFontID(MapGlyphs::HatchFontName);
        return s;
    }
};

TEST_F(MapPickStyleTest, TheEditorFollowsTheObjectsKind)
{
    QStringList asked;
    MapPickStyle::StyleDialogs().PickFont = [&](TMapObjectStyle &, TMapCoordSystem, TMapObject *) {
        asked << QStringLiteral("font");
        return true;
    };
    MapPickStyle::StyleDialogs().PickSymbol = [&](TMapObject *, TMapCoordSystem) {
        asked << QStringLiteral("symbol");
        // A value other than 1 shows that the symbol dialog's count is passed through as it is,
        // while the two dialogs returning true are turned into 1.
        return 3;
    };
    MapPickStyle::StyleDialogs().PointStyle = [&](TMapObject *) {
        asked << QStringLiteral("point");
        return true;
    };
    TMapObject label(6), symbol(5), point(3), scale(9);
    EXPECT_EQ(MapPickStyle::EditObjectStyle(&label, mcWGS84, {}), 1) << "text goes to the font dialog";
    EXPECT_TRUE(label.Flags() & ofModified);
    EXPECT_EQ(MapPickStyle::EditObjectStyle(&symbol, mcWGS84, {}), 3);
    EXPECT_EQ(MapPickStyle::EditObjectStyle(&point, mcWGS84, {}), 1);
    EXPECT_EQ(asked, QStringList({"font", "symbol", "point"}));
    // Type 9 has no editor, and the refusal arrives as an exception whose text MessageOf returns.
    EXPECT_EQ(TestSupport::MessageOf([&] { MapPickStyle::EditObjectStyle(&scale, mcWGS84, {}); }),
              QStringLiteral("No style settings available for selected object type..."));

    // Lines get the window without the fill box; polygons, holes and additions with it.
    struct Case {
        int Type;
        bool Fill;
        int Help;
    } cases[] = {{2, false, 32202}, {1, true, 32201}, {17, true, 32201}, {18, true, 32201}, {4, true, 32201}};
    for (const Case &c : cases) {
        // Built anew on every pass, since EditStyle writes into the style it is given.
        TMapObjectStyle style = Filled(u'#', mfChar);
        WhenShown<TMapPickStyleForm>([c](TMapPickStyleForm *Form) {
            EXPECT_EQ(Form->windowTitle(), QStringLiteral("Style Selector"));
            EXPECT_EQ(Form->gbFill->isVisible(), c.Fill) << c.Type;
            EXPECT_EQ(Form->HelpContext, c.Help) << c.Type;
            EXPECT_FALSE(Form->btnApplyLayer->isVisible()) << "no layer";
            EXPECT_FALSE(Form->btnApplySelected->isVisible());
            Form->btnOK->click();
        });
        EXPECT_EQ(MapPickStyle::EditStyle(style, c.Type, mcWGS84, {}), 1);
        // OK writes the fill fields from the hidden controls too.
        EXPECT_EQ(style.stFillChar, u'#');
        EXPECT_EQ(style.stFontUnits, fuFontFixed);
        EXPECT_EQ(style.stFontID, M->GetFontID(MapGlyphs::HatchFontName));
    }
}

TEST_F(MapPickStyleTest, TheWindowReadsAndWritesTheStyle)
{
    // "Not filled" has two sources: a blank fill character, which also sends the pattern list back
    // to its first entry, and mfClear, which leaves the pattern '#' selected.
    struct Case {
        char16_t Char;
        int FillStyle;
        QString Pattern;
        bool Transparent, NotFilled;
    } cases[] = {
        {u'#', mfChar, QStringLiteral("#"), false, false},
        {u'x', mfChar, QStringLiteral("X"), false, false}, // matched without regard to case
        {u'I', mfChar, QStringLiteral("!"), false, false}, // not a pattern: the first
        {u'#', mfTransparentChar, QStringLiteral("#"), true, false},
        {u' ', mfChar, QStringLiteral("!"), false, true},
        {u'#', mfClear, QStringLiteral("#"), false, true},
        {u'#', mfSolid, QStringLiteral("#"), false, false}, // read as a character fill
    };
    for (const Case &c : cases) {
        TMapPickStyleForm form(nullptr, Filled(c.Char, c.FillStyle), 1, {});
        EXPECT_EQ(form.cbFillPattern->currentText(), c.Pattern) << char(c.Char) << c.FillStyle;
        EXPECT_EQ(form.cbTransparent->isChecked(), c.Transparent) << char(c.Char) << c.FillStyle;
        EXPECT_EQ(form.cbNotFilled->isChecked(), c.NotFilled) << char(c.Char) << c.FillStyle;
        // The index in the width list equals the width itself: Filled sets 2 and entry 2 is
        // selected.
        EXPECT_EQ(form.cbLineWidth->currentIndex(), 2);
    }
    EXPECT_EQ(MapPickStyle::FillPatterns().size(), 57);

    TMapObjectStyle odd = Filled(u'#', mfChar);
    // Both values lie outside what the controls offer: width 9 has no entry, so nothing is
    // selected, and height 300 is shown as 100.
    odd.stLineWidth = 9;
    odd.stFontHeight = 300;
    TMapPickStyleForm form(nullptr, odd, 1, {});
    EXPECT_EQ(form.cbLineWidth->currentIndex(), -1);
    EXPECT_EQ(form.Style.stLineWidth, 9) << "kept unless the user picks one";
    EXPECT_EQ(form.edSize->text(), QStringLiteral("100"));
    // The up-down stays within 20 to 100; a typed size is not limited; a size that is no number fails.
    form.edSize->setText(QStringLiteral("21"));
    // Starting at 21, the second click would go below 20 if the lower limit did not hold. The
    // clicks write to the style without a separate call to UpdateFillStyle.
    form.btnSizeDown->click();
    form.btnSizeDown->click();
    EXPECT_EQ(form.Style.stFontHeight, 20);
    form.edSize->setText(QStringLiteral("150"));
    form.UpdateFillStyle();
    EXPECT_EQ(form.Style.stFontHeight, 150);
    form.edSize->setText(QStringLiteral("big"));
    EXPECT_NE(TestSupport::MessageOf([&] { form.UpdateFillStyle(); }), QStringLiteral("<no exception>"));
    // The failed conversion must leave the last good height, 150, in the style.
    EXPECT_EQ(form.Style.stFontHeight, 150);
    form.edSize->setText(QStringLiteral("40"));

    form.cbNotFilled->click();
    EXPECT_EQ(form.Style.stFillChar, u' ');
    // The form has not been shown yet, so isVisible would be false for every control; isVisibleTo
    // tells whether the control would appear along with the form.
    EXPECT_FALSE(form.cbFillPattern->isVisibleTo(&form));
    // Set beforehand so that the solid fill has something to undo: it must bring the fill style
    // back to mfChar.
    form.cbTransparent->setChecked(true);
    form.btnSolidFill->click();
    EXPECT_EQ(form.Style.stFillChar, u'!');
    EXPECT_EQ(form.Style.stFillStyle, mfChar);
    EXPECT_FALSE(form.cbNotFilled->isChecked());
    EXPECT_TRUE(form.cbFillPattern->isVisibleTo(&form));
    EXPECT_EQ(form.SamplePolygon->Style().stFillChar, u'!') << "the sample follows";
    // A click toggles the box, so ending up with mfTransparentChar also proves that the solid fill
    // had unchecked it.
    form.cbTransparent->click();
    EXPECT_EQ(form.Style.stFillStyle, mfTransparentChar);
    EXPECT_FALSE(form.btnBackground->isVisibleTo(&form));
    form.show();
    if (qEnvironmentVariableIsSet("VEK_SCREENSHOT_DIR"))
        form.grab().save(qEnvironmentVariable("VEK_SCREENSHOT_DIR") + QStringLiteral("/MapPickStyle.png"));
}

TEST_F(MapPickStyleTest, ApplyButtonsCountTheirAssignments)
{
    TMapObject *fence = PixelShape(Lower, 2, {{10, 10}, {50, 10}});
    TMapObject *trough = PixelShape(Lower, 4, {{60, 60}, {70, 70}});
    TMapObject *paddock = PixelShape(Lower, 1, {{100, 100}, {150, 100}, {150, 150}});
    // Remembered before anything is applied, to compare with after both rounds.
    const char16_t fenceFill = fence->Style().stFillChar;
    TMapObjectStyle style = Filled(u'#', mfChar);
    // Cancel after applying to the layer: a line counts once, a circle and a polygon twice.
    Hooks.Answers << TAppAnswer::Yes;
    WhenShown<TMapPickStyleForm>([](TMapPickStyleForm *Form) {
        EXPECT_TRUE(Form->btnApplyLayer->isVisible());
        Form->cbLineWidth->setCurrentIndex(4);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is raised by hand to have the width taken over.
        Form->cbLineWidth->activated(4);
        Form->btnApplyLayer->click();
        Form->reject();
    });
    // 1 for the line, 2 for the circle and 2 for the polygon make 5; Cancel adds nothing, but does
    // not take back what was applied.
    EXPECT_EQ(MapPickStyle::ShowStyleDlg(Lower, style, 1, {}), 5);
    EXPECT_EQ(Hooks.Questions.takeLast(), QStringLiteral("Apply current style to all objects on \"Paddocks\"?"));
    EXPECT_EQ(style.stLineWidth, 2) << "Cancel keeps the caller's style";
    for (TMapObject *object : {fence, trough, paddock}) {
        EXPECT_EQ(object->Style().stLineWidth, 4);
        EXPECT_TRUE(object->Flags() & ofModified);
    }
    EXPECT_EQ(fence->Style().stFillChar, fenceFill) << "a line takes no fill";
    EXPECT_EQ(paddock->Style().stFillChar, u'#');

    // A layer without objects: asked, nothing changed, OK gives 1. A No leaves the count alone.
    WhenShown<TMapPickStyleForm>([this](TMapPickStyleForm *Form) {
        Hooks.Answers << TAppAnswer::Yes;
        Form->btnApplyLayer->click();
        Form->btnOK->click();
    });
    EXPECT_EQ(MapPickStyle::ShowStyleDlg(Upper, style, 1, {}), 1);
    // The selection: only with more than one object.
    WhenShown<TMapPickStyleForm>([this](TMapPickStyleForm *Form) {
        EXPECT_TRUE(Form->btnApplySelected->isVisible());
        Form->btnApplySelected->click(); // answered No
        // Queued only after the first click, which would otherwise have used up this Yes.
        Hooks.Answers << TAppAnswer::Yes;
        Form->btnSolidFill->click();
        Form->btnApplySelected->click();
        Form->reject();
    });
    // Two filled objects at 2 each make 4; the refused click and the Cancel add nothing.
    EXPECT_EQ(MapPickStyle::ShowStyleDlg(Lower, style, 1, {trough, paddock}), 4);
    EXPECT_EQ(Hooks.Questions.takeLast(), QStringLiteral("Apply current style to all selected objects?"));
    EXPECT_EQ(trough->Style().stFillChar, u'!');
    EXPECT_EQ(fence->Style().stFillChar, fenceFill);
}

// A label's sample, "<font> / <height><unit>", is shown whole in its box, the drawing bar's small one included.
TEST_F(MapPickStyleTest, TheFontSampleStaysInsideItsBox)
{
    const struct {
        const char *font;
        int height, units;
        QSize box;
    } cases[] = {
        {"Arial", 12, fuFontFixed, {48, 28}},
        {"DejaVu Sans", 12, fuFontImperial, {48, 28}},
        {"DejaVu Serif", 250, 1, {56, 36}},
        {"Arial", 12, fuFontFixed, {160, 60}},
    };
    for (const auto &c : cases) {
        // Leaves 40 pixels free on each side of the box, so that drawing outside it would land in
        // the image and be found.
        QImage image(c.box + QSize(80, 80), QImage::Format_RGB32);
        image.fill(Qt::gray);
        TMapObjectStyle s;
        InitStyle(s);
        s.stFontID = M->GetFontID(QLatin1String(c.font));
        s.stFontHeight = c.height;
        s.stFontUnits = std::uint8_t(c.units);
        s.stFontColor = 0x0000FF;
        const QRect box(QPoint(40, 40), c.box);
        {
            // The inner block ends the painter before the pixels are read.
            QPainter p(&image);
            MapPickStyle::DrawStyle(p, box, s, 6);
        }
        // The text is drawn clipped to its box: a text cut by the box leaves ink on the box's outermost pixels.
        QRect ink;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb px = image.pixel(x, y);
                // Ink is whatever is neither the untouched gray nor white, so the blended edge
                // pixels of the letters count as well.
                if (px != QColor(Qt::gray).rgb() && px != qRgb(255, 255, 255))
                    ink |= QRect(x, y, 1, 1);
            }
        EXPECT_FALSE(ink.isEmpty()) << c.font << ' ' << c.box.width();
        // The box less its outermost ring: 48 by 28 at (40, 40) leaves 46 by 26 at (41, 41), and
        // ink on the ring itself fails.
        EXPECT_TRUE(box.adjusted(1, 1, -1, -1).contains(ink)) << c.font << ' ' << c.box.width();
    }
}

TEST_F(MapPickStyleTest, SamplesAsControlImages)
{
    QImage image(6 * 60, 40, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QPainter p(&image);
    TMapObjectStyle fill = Filled(u'#', mfChar), line = Filled(u'#', mfChar), text = Filled(u'#', mfChar);
    fill.stFontHeight = 16;
    line.stLineWidth = 3;
    // Copied before text gets its own font and height below, so the symbol keeps height 40.
    TMapObjectStyle symbol = text;
    symbol.stFontID = M->GetFontID(MapGlyphs::SymbolFontName);
    symbol.stFillChar = u'T';
    symbol.stFontColor = 0x0000FF;
    text.stFontID = M->GetFontID(QStringLiteral("DejaVu Sans"));
    text.stFontHeight = 8;
    // Paired by index with the styles below. Type 9 is among them: it has no editor, yet its
    // sample can be drawn.
    const int types[] = {1, 2, 3, 5, 9, 4};
    const TMapObjectStyle styles[] = {fill, line, fill, symbol, fill, Filled(u' ', mfSolid)};
    for (int i = 0; i < 6; ++i)
        MapPickStyle::DrawStyle(p, QRect(i * 60 + 2, 2, 56, 36), styles[i], types[i]);
    // Painting has to be finished before the image is compared.
    p.end();
    EXPECT_TRUE(MatchesControl(image, QStringLiteral("MapPickStyleSamples.png"), 0.01));
}

} // namespace
