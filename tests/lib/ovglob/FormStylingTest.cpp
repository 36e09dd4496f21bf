// Per-form styling: panels by Tag, glyph buttons, keys, grid colour hooks, the styled panel and a screenshot.
#include "lib/ovglob/GlobalTools.h"
#include "lib/ovglob/MultiOutline.h"
#include "platform/db/MemTable.h"
#include "platform/dbcontrols/DBGrid.h"
#include "tests/lib/ovglob/RecordingHooks.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Gives each case a new ovGlobal with dialog colours unlike the defaults, so a panel that was not
// styled cannot pass by chance.
class FormStyling : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Cases switch FlatStyle and UseGlyphs on the shared object. Making it anew keeps those
        // switches from reaching the next case.
        GlobalTools::InitUnit();
        // Red is in the lowest byte of these colours, so 0x80C0E0 is red 224, green 192, blue 128.
        ovGlobal->DialogStyle.Normal.Color = 0x80C0E0;
        ovGlobal->DialogStyle.Normal.FontColor = 0x000080;
        ovGlobal->DialogStyle.Title.Color = 0x806040;
        ovGlobal->DialogStyle.Title.Font.setPointSize(14);
    }
    void TearDown() override { GlobalTools::DoneUnit(); }
};

// Qt gives keyboard focus just to widgets of the active window, so the key and focus checks need
// this first. The ASSERT leaves this helper alone, not the test that called it.
void ShowActive(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

}  // namespace

TEST_F(FormStyling, OnlyAFormCarriesTheStyler)
{
    QWidget form;
    QWidget child(&form);
    // A widget that has a parent is not a form, and the constructor refuses it by raising.
    EXPECT_EQ(TestSupport::MessageOf([&] { TovGlobalForm styler(&child); }),
              QStringLiteral("ovGlobal must be on form"));
    auto *styler = new TovGlobalForm(&form);
    EXPECT_EQ(styler->objectName(), QStringLiteral("ovGlobalForm1"));
    // The default options as a bit set: 2555 is 0x9FB, so bits 2, 9 and 10 are off. A changed
    // default shows up here.
    EXPECT_EQ(styler->FormOptions(), 2555u);
}

TEST_F(FormStyling, FlatPanelOfTagSixGrowsOnceAndTakesTheDialogColours)
{
    QDialog form;
    form.resize(300, 200);
    auto *styler = new TovGlobalForm(&form);
    auto *panel = new TovPanel(&form);
    panel->setGeometry(10, 10, 100, 50);
    // Tag is a bit set, and 6 is 2 + 4. Update adds 256 to it, which gives the 262 expected below.
    panel->SetTag(6);
    ovGlobal->SetFlatStyle(true);
    // The flat style is set on the shared object and reaches the panel when the styler's Update
    // runs.
    styler->Update();
    EXPECT_EQ(panel->BevelOuter(), bvNone);
    EXPECT_EQ(panel->BevelInner(), bvNone);
    EXPECT_EQ(panel->Color(), 0x80C0E0);
    EXPECT_EQ(panel->FontColor(), 0x000080);
    EXPECT_EQ(panel->size(), QSize(103, 52));
    // The added 256 marks the panel as already enlarged. Without the mark the second Update would
    // make it grow by another 3 by 2 pixels.
    EXPECT_EQ(panel->Tag(), 262);
    styler->Update();
    EXPECT_EQ(panel->size(), QSize(103, 52));

    auto *keepBevels = new TovPanel(&form);
    // Bit 128 exempts a panel from the flat style, so its outer bevel stays raised although
    // FlatStyle is on.
    keepBevels->SetTag(2 | 128);
    styler->Update();
    EXPECT_EQ(keepBevels->BevelOuter(), bvRaised);
}

TEST_F(FormStyling, PlainButtonsGetGlyphsInPlaceAndLoseThemWithoutGlyphs)
{
    QDialog form;
    auto *styler = new TovGlobalForm(&form);
    // A QPointer becomes null when its object is deleted, so the check after Update shows that the
    // button was changed in place and not swapped for a new one.
    QPointer<QPushButton> ok = new QPushButton(QStringLiteral("&OK"), &form);
    ok->setObjectName(QStringLiteral("OKBtn"));
    // Help, Print and Yes have no object name, so the styler has to go by the caption. The
    // ampersand in "&Yes" must not get in the way.
    auto *help = new QPushButton(QStringLiteral("Help"), &form);
    auto *other = new QPushButton(QStringLiteral("Print"), &form);
    auto *yes = new QPushButton(QStringLiteral("&Yes"), &form);
    styler->Update();
    ASSERT_TRUE(ok);
    EXPECT_EQ(form.findChild<QPushButton *>(QStringLiteral("OKBtn")), ok.data()) << "the named reference still holds";
    EXPECT_EQ(ok->property("vekGlyph").toString(), QStringLiteral("BM_OK"));
    EXPECT_EQ(yes->property("vekGlyph").toString(), QStringLiteral("BM_OK"));
    EXPECT_EQ(help->property("vekGlyph").toString(), QStringLiteral("BM_HELP"));
    EXPECT_FALSE(ok->icon().isNull());
    EXPECT_TRUE(other->icon().isNull());
    // Holds the buttons changed by the latest Update, here OK, Help and Yes. It is not a running
    // total, which is why it is empty after the second call.
    EXPECT_EQ(styler->ChangedButtons().size(), 3);
    styler->Update();
    EXPECT_TRUE(styler->ChangedButtons().isEmpty()) << "a glyph button is not replaced again";

    // Turning the glyphs off clears the icon and also the vekGlyph property, so the button no
    // longer counts as a glyph button.
    ovGlobal->UseGlyphs = false;
    styler->Update();
    EXPECT_TRUE(help->icon().isNull());
    EXPECT_FALSE(help->property("vekGlyph").isValid());
    EXPECT_FALSE(yes->icon().isNull()) << "only ok, cancel and help go back to plain buttons";
}

TEST_F(FormStyling, EnterMovesOnExceptInMemosAndGrids)
{
    QDialog form;
    auto *styler = new TovGlobalForm(&form);
    auto *first = new QLineEdit(&form);
    auto *second = new QLineEdit(&form);
    auto *memo = new QPlainTextEdit(&form);
    auto *grid = new TDBGrid(&form);
    auto *layout = new QVBoxLayout(&form);
    for (QWidget *w : {static_cast<QWidget *>(first), static_cast<QWidget *>(second), static_cast<QWidget *>(memo),
                       static_cast<QWidget *>(grid)})
        layout->addWidget(w);
    // Called after the controls have been made, as a form would be once it is fully loaded. This
    // is the step that puts the key handling in place.
    styler->Loaded();
    ShowActive(&form);
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_TRUE(second->hasFocus());
    memo->setFocus();
    // In a memo Enter has to stay a line break, so the typed text ends as "a" plus a newline and
    // the focus does not move.
    QTest::keyClicks(memo, QStringLiteral("a"));
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("a\n"));
    EXPECT_TRUE(memo->hasFocus());
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_TRUE(grid->hasFocus());
    // The grid has its own dgEnterToTab option on, and the form's handling must not take the focus
    // away from it.
    EXPECT_TRUE(grid->Options() & dgEnterToTab);
}

TEST_F(FormStyling, F10ClosesWithOkOnlyWhenTheKeyHandlersAreInstalled)
{
    struct Case {
        TovFormOptions options;
        bool accepted;
    };
    // foF10isOk alone does not install the key handlers, so F10 does nothing. Together with
    // foEnterToTab they are installed and F10 accepts the dialog. A dialog that was not closed has
    // result 0, which is not Accepted, so the comparison is false in the first case.
    for (const Case &c : {Case{FormOption(foF10isOk), false}, Case{FormOption(foF10isOk) | FormOption(foEnterToTab), true}}) {
        QDialog form;
        auto *styler = new TovGlobalForm(&form);
        styler->SetFormOptions(c.options);
        auto *edit = new QLineEdit(&form);
        styler->Loaded();
        ShowActive(&form);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_F10);
        EXPECT_EQ(form.result() == QDialog::Accepted, c.accepted);
    }
}

TEST_F(FormStyling, F3OpensTheCalculatorOnceThenBringsItForward)
{
    // Counts the requests for the calculator, while created counts the windows made. The two
    // differ when an open calculator is used again.
    TRecordingHooks hooks;
    int created = 0;
    // The test owns the window and the factory hands out a plain pointer, so the window lives
    // until the end of the test.
    std::unique_ptr<QWidget> calculator;
    AppHooks::SetCalculatorFactory([&]() -> QWidget * {
        ++created;
        calculator = std::make_unique<QWidget>();
        return calculator.get();
    });
    QDialog form;
    auto *styler = new TovGlobalForm(&form);
    auto *edit = new QLineEdit(&form);
    styler->Loaded();
    ShowActive(&form);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_F3);
    // Minimised on purpose: the second F3 has to restore this window, not just find that it
    // exists.
    calculator->showMinimized();
    QTest::keyClick(edit, Qt::Key_F3);
    EXPECT_EQ(hooks.Calculators, 2);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(calculator->windowTitle(), QStringLiteral("Calculator"));
    EXPECT_FALSE(calculator->isMinimized());
    // The factory refers to local variables of this test, so it must be removed before they go out
    // of scope.
    AppHooks::SetCalculatorFactory(nullptr);
}

TEST_F(FormStyling, EachDataGridKeepsItsOwnColourHandler)
{
    QDialog form;
    auto *styler = new TovGlobalForm(&form);
    auto *g1 = new TDBGrid(&form);
    auto *g2 = new TDBGrid(&form);
    QStringList calls;
    // The handlers are set before Loaded, which wraps them: the scheme's colour is put in first
    // and the grid's own handler then runs and may change it. Hence g1 sees #00ff00 and leaves
    // red.
    g1->OnCalcCellColors = [&](TDBGrid *, TField *, int, bool, TCellAttributes &a) {
        calls << QStringLiteral("g1 saw %1").arg(a.Brush.name());
        a.Brush = Qt::red;
    };
    g2->OnCalcCellColors = [&](TDBGrid *, TField *, int, bool, TCellAttributes &a) {
        calls << QStringLiteral("g2 saw %1").arg(a.Brush.name());
    };
    ovGlobal->DBGridStyle.Normal.Color = 0x00FF00;
    styler->Loaded();
    TCellAttributes a;
    // The hooks are called directly, with no field and no painting, so the result depends on the
    // handlers alone.
    g1->OnCalcCellColors(g1, nullptr, 0, false, a);
    EXPECT_EQ(a.Brush, QColor(Qt::red)) << "the grid's own handler has the last word";
    g2->OnCalcCellColors(g2, nullptr, 0, false, a);
    // One entry per grid, in order. If the styler kept a single saved handler for all grids, g2's
    // call would be logged under g1.
    EXPECT_EQ(calls, (QStringList{"g1 saw #00ff00", "g2 saw #00ff00"}));
    // No title handler was set by the test, so the colour has to come from the one the styler
    // installed.
    g2->OnCalcTitleAttributes(g2, nullptr, a);
    EXPECT_EQ(a.Brush, ovColors::ToQColor(ovGlobal->DBGridStyle.Title.Color));
}

// The styled grid shares its room among its text columns by their display widths; a text column of choices keeps
// the width its widest choice needs in the grid's font.
TEST_F(FormStyling, AStyledGridsChoiceColumnShowsItsWidestChoice)
{
    TMemTable table;
    // Shared by display width alone, Variety would get 8 of 68 parts, about 82 of 700 pixels. That
    // is far too little for the 30 characters of the longest choice.
    table.FieldDefs().Add(QStringLiteral("Variety"), ftString, 8);
    table.FieldDefs().Add(QStringLiteral("Notes"), ftString, 60);
    table.CreateTable();
    table.AppendRecord({QStringLiteral("Spitfire"), QString()});
    TDataSource source;
    source.SetDataSet(&table);
    QDialog form;
    auto *styler = new TovGlobalForm(&form);
    auto *grid = new TDBGrid(&form);
    grid->SetDataSource(&source);
    const QString longest = QStringLiteral("Spitfire Hard Red Winter Wheat");
    grid->SetPickList(QStringLiteral("Variety"), {{QStringLiteral("Spitfire"), QStringLiteral("Spitfire")},
                                                  {longest, longest}});
    (new QVBoxLayout(&form))->addWidget(grid);
    form.resize(700, 300);
    styler->Loaded();
    ShowActive(&form);
    // Measured after styling and showing, so it uses the font the grid ends up with.
    const int wanted = grid->fontMetrics().horizontalAdvance(longest);
    EXPECT_GT(grid->columnWidth(0), wanted);
    // The other text column takes the rest of the room, short of the scroll bar's and the indicator's.
    const int both = grid->columnWidth(0) + grid->columnWidth(1);
    // The two columns must fill the view without passing its edge. The 60 pixels leave room for
    // what the indicator and scroll bar take.
    EXPECT_LE(both, grid->viewport()->width());
    EXPECT_GT(both, grid->viewport()->width() - 60);
}

TEST_F(FormStyling, StyledPanelPaintsCaptionAndGradientOnlyOnAStyledForm)
{
    // This parent has no styler, so the caption and Tag 1 have no effect and just the frame is
    // painted.
    QWidget plain;
    auto *bare = new TovPanel(&plain);
    bare->SetCaption(QStringLiteral("Paddocks"));
    bare->SetTag(1);
    bare->resize(200, 40);
    // grab paints at once without showing the window, which fills LastPaintSteps.
    bare->grab();
    EXPECT_EQ(bare->LastPaintSteps(), int(TovCustomPanel::ppFrame));

    QDialog form;
    new TovGlobalForm(&form);
    auto *panel = new TovPanel(&form);
    panel->SetCaption(QStringLiteral("A caption much too long for this narrow panel"));
    // The caption starts at 14 points in a panel 120 pixels wide and is still too long at 8, so it
    // stops at the lower limit.
    panel->setFont(QFont(QStringLiteral("Arial"), 14));
    panel->SetTag(1);
    panel->resize(120, 40);
    panel->grab();
    EXPECT_EQ(panel->LastPaintSteps(), TovCustomPanel::ppFrame | TovCustomPanel::ppGradient | TovCustomPanel::ppCaption);
    EXPECT_EQ(panel->LastCaptionPointSize(), 8) << "the caption shrinks, not below 8 points";
    // Bit 1 is what asks for the gradient. With Tag 2 it is gone on the same panel and form.
    panel->SetTag(2);
    panel->grab();
    EXPECT_FALSE(panel->LastPaintSteps() & TovCustomPanel::ppGradient);
}

TEST_F(FormStyling, ScreenshotOfAStyledDialog)
{
    ovGlobal->DialogStyle.Title.Color = 0x8B5A2B;
    ovGlobal->DialogStyle.Title.FontColor = clWhite;
    ovGlobal->DialogStyle.Fixed.Color = 0xC8E6F0;
    ovGlobal->FormStyle.Normal.Color = 0xE0F0F0;
    // The shadow tiles take their tint from the form colour, so they are prepared after it is set.
    ovGlobal->PrepareShadowImageList();
    QDialog form;
    form.resize(360, 220);
    auto *styler = new TovGlobalForm(&form);
    auto *title = new TovPanel(&form);
    // The panel's right edge is at 10 + 330 = 340. The last check therefore samples x 342, just
    // beside it, and x 355, open form within the width of 360.
    title->setGeometry(10, 10, 330, 40);
    title->SetTag(1 | 4);
    title->SetCaption(QStringLiteral("Paddock details"));
    auto *body = new TovPanel(&form);
    body->setGeometry(10, 62, 330, 100);
    body->SetTag(8 | 4);
    auto *label = new QLabel(QStringLiteral("Area (ha)"), body);
    label->move(10, 12);
    new QLineEdit(body);
    body->findChild<QLineEdit *>()->setGeometry(100, 10, 120, 22);
    auto *ok = new QPushButton(QStringLiteral("&OK"), &form);
    ok->setGeometry(170, 180, 80, 28);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), &form);
    cancel->setGeometry(260, 180, 80, 28);
    styler->Update();
    // The dialog is painted into the picture without being shown, so this case needs no active
    // window.
    const QImage shot = form.grab().toImage();
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    ASSERT_TRUE(shot.save(dir + QStringLiteral("/styled-dialog.png")));
    // The shadow tile lies right of the title panel, below its top-right corner.
    EXPECT_NE(shot.pixelColor(342, 25), shot.pixelColor(355, 25));
}
