// The main window's status bar: the legend panels' hit test, hints, clicks and looks for each docked view.

#include "vek/shell/ScafoldStatusBar.h"

#include <gtest/gtest.h>

namespace {

// Panels 0 and 1 as designed (240, 159) and three legend panels of 60 pixels and a filler.
void AddLegend(TScafoldStatusBar &Bar, bool ActualsOn = true)
{
    // The three panels take indexes 2, 3 and 4 behind the two the bar starts with, so i = 0
    // becomes panel 2. The tests below rely on these indexes and on the 60-pixel widths for their
    // X values.
    for (int i = 0; i < 3; ++i) {
        TStatusPanel panel;
        panel.Width = 60;
        // Only panel 2 can start lowered; panels 3 and 4 start raised, so one bar offers both
        // states to the click, hint and look tests.
        panel.Lowered = i == 0 ? ActualsOn : false;
        panel.OwnerDraw = true;
        Bar.Panels().append(panel);
    }
    TStatusPanel filler;
    filler.Width = 0;
    Bar.Panels().append(filler);
}

TEST(ScafoldStatusBarTest, HitTestIncludesBothBorders)
{
    TScafoldStatusBar bar;
    EXPECT_EQ(bar.HitTest(300), -1) << "no legend panels";
    AddLegend(bar);
    // Panel 2 starts at 240 + 159 = 399 and ends at 399 + 60 = 459, both included. Pixel 459 is
    // also where panel 3 begins, and the lower index wins, so panel 3 answers from 460 to 519 and
    // panel 4 from 520 to 579. At 580 the zero-width filler is not hit.
    struct TCase {
        int X;
        int Panel;
    } cases[] = {{0, -1}, {398, -1}, {399, 2}, {430, 2}, {459, 2}, {460, 3}, {519, 3}, {520, 4}, {579, 4}, {580, -1}};
    for (const TCase &c : cases)
        EXPECT_EQ(bar.HitTest(c.X), c.Panel) << c.X;
    EXPECT_EQ(bar.HitTest(500, 2), -1) << "only panel 2 tested";
}

TEST(ScafoldStatusBarTest, ClicksGoToTheDockedView)
{
    TScafoldStatusBar bar;
    AddLegend(bar);
    TDockedViewKind docked = TDockedViewKind::PdkYear;
    // The lambda captures docked by reference, so each later assignment switches the view without
    // setting the callback again.
    bar.DockedView = [&] { return docked; };
    QList<int> paddock, pasture;
    int rebuilds = 0;
    bar.PaddockLegendClick = [&](int Panel) { paddock.append(Panel); };
    bar.PastureBudgetPanelClick = [&](int Panel) { pasture.append(Panel); };
    bar.RebuildLivestockNumbers = [&] { ++rebuilds; };
    bar.LivestockFeatures = true;

    bar.StatusBar1MouseDown(400, 5);
    bar.StatusBar1MouseDown(530, 5);
    // X 400 falls in panel 2 and 530 in panel 4. Panel 2 is reported although it is lowered,
    // because here a click toggles records.
    EXPECT_EQ(paddock, QList<int>({2, 4}));
    docked = TDockedViewKind::PdkYearBudget;
    bar.StatusBar1MouseDown(400, 5);
    EXPECT_EQ(paddock.size(), 2) << "a budget view has no record toggles";

    docked = TDockedViewKind::PastureBudget;
    bar.StatusBar1MouseDown(400, 5); // lowered: the current page
    bar.StatusBar1MouseDown(470, 5);
    EXPECT_EQ(pasture, QList<int>({3}));

    docked = TDockedViewKind::LSDiary;
    // In the livestock diary only panel 2 acts: 470 lies in panel 3 and adds nothing to the count.
    bar.StatusBar1MouseDown(470, 5);
    bar.StatusBar1MouseDown(400, 5);
    EXPECT_EQ(rebuilds, 1);

    // LivestockFeatures is still true here, so the edition flag alone stops the rebuild.
    bar.CropDiaryEdition = true;
    bar.StatusBar1MouseDown(400, 5);
    EXPECT_EQ(rebuilds, 1);
}

TEST(ScafoldStatusBarTest, HintsNameTheRecordsAPanelShowsOrHides)
{
    TScafoldStatusBar bar;
    AddLegend(bar, true);
    TDockedViewKind docked = TDockedViewKind::PadDiary;
    bar.DockedView = [&] { return docked; };
    bar.PaddockViewExists = [] { return true; };
    bar.LSDiaryExists = [&] { return docked == TDockedViewKind::LSDiary; };
    // The X 100 case comes last so that it also proves an earlier hint is cleared off the legend.
    struct TCase {
        int X;
        const char *Hint;
    } cases[] = {{400, "Click to hide Actual records..."},
                 {470, "Click to show Plan records..."},
                 {530, "Click to show Recommendation records..."},
                 {100, ""}};
    for (const TCase &c : cases) {
        bar.StatusBar1MouseMove(c.X, 4);
        EXPECT_EQ(bar.CurrentHint(), QString::fromLatin1(c.Hint)) << c.X;
    }
    bar.LivestockFeatures = true;
    // This assignment also turns LSDiaryExists true, since both lambdas read docked.
    docked = TDockedViewKind::LSDiary;
    bar.StatusBar1MouseMove(400, 4);
    EXPECT_EQ(bar.CurrentHint(), QStringLiteral("Click to Rebuild Livestock Numbers"));
}

TEST(ScafoldStatusBarTest, LooksFollowTheViewAndTheBevels)
{
    TScafoldStatusBar bar;
    AddLegend(bar, true);
    bar.BarColour = Qt::lightGray;
    bar.HighlightColour = Qt::white;
    bar.HighlightTextColour = Qt::darkBlue;
    bar.DimTextColour = QColor(128, 128, 128);
    TDockedViewKind docked = TDockedViewKind::None;
    bar.DockedView = [&] { return docked; };

    EXPECT_TRUE(bar.PanelLook(1).Drawn);
    EXPECT_EQ(bar.PanelLook(1).Text, QColor(Qt::darkBlue));
    EXPECT_FALSE(bar.PanelLook(2).Drawn) << "nothing docked";

    docked = TDockedViewKind::PdkYear;
    const auto lowered = bar.PanelLook(2);
    EXPECT_EQ(lowered.Background, QColor(Qt::white));
    EXPECT_TRUE(lowered.Bold);
    EXPECT_EQ(lowered.Text, QColor(Qt::black));
    const auto raised = bar.PanelLook(3);
    EXPECT_EQ(raised.Background, QColor(Qt::lightGray));
    EXPECT_EQ(raised.Text, QColor(128, 128, 128));
    EXPECT_FALSE(raised.Bold);
    // Lowering changes the text from the dim colour to red.
    bar.Panels()[3].Lowered = true;
    EXPECT_EQ(bar.PanelLook(3).Text, QColor(Qt::red)) << "plans in their record colour";

    docked = TDockedViewKind::LSDiary;
    EXPECT_EQ(bar.PanelLook(2).Text, QColor(Qt::red));
    // The diary stays docked, so the edition flag alone removes the panel.
    bar.CropOnlyEdition = true;
    EXPECT_FALSE(bar.PanelLook(2).Drawn);
}

} // namespace
