// The record-kind legend of the paddock diary on the main window's status bar: its panels and toggle states, and
// the diary reaching the main window's bar through the start-up wiring only while a diary view is docked there.
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/base/Registry.h"
#include "vek/base/Scafold.h"
#include "vek/db/Version.h"
#include "vek/records/PADiary.h"
#include "vek/shell/RecordsWiring.h"
#include "vek/shell/ScafoldStatusBar.h"

#include <QMainWindow>

using namespace PadGlobals;

namespace {

class DiaryStatusLegend : public TVekDataFixture {};

// A main window as the data services know it.
class TLegendWindow : public QMainWindow, public TMainWindowHooks {
public:
    // The answer is fixed at true because the wiring test does not show its window, yet the bar
    // has to count as showing.
    bool StatusBarShowing() const override { return true; }
    void ShowStatusBarProgress(int, int) override {}
    void HideStatusBarProgress() override {}
    QString Caption() const override { return windowTitle(); }
    void SetCaption(const QString &Caption) override { setWindowTitle(Caption); }
};

TEST_F(DiaryStatusLegend, TheLegendPanelsAndTheirStates)
{
    QMainWindow window;
    auto *bar = new TScafoldStatusBar(&window);
    window.setStatusBar(bar);
    window.resize(800, 200);
    // The bar asks this callback what is docked, so no real diary view has to be created.
    bar->DockedView = [] { return TDockedViewKind::PadDiary; };
    bar->RecordKindColour = [](int Kind) {
        return Kind == 0 ? QColor(Qt::black) : Kind == 1 ? QColor(Qt::red) : QColor(Qt::blue);
    };
    // Fixing panel 0 at 300 in a window of 800 gives the width checks below known terms to
    // subtract.
    bar->Panels()[0].Width = 300;
    window.show();
    // As the rows show, bit 1 puts the legend up and bit 2 turns the toggle states on; 4, 8 and 16
    // then lower the first, second and third panel. So 1 | 2 | 4 | 16 lowers the first and third.
    const struct {
        int options;
        bool lowered[3];
    } cases[] = {
        {1, {false, false, false}},
        {1 | 2 | 4 | 16, {true, false, true}},
        {1 | 2 | 8, {false, true, false}},
        {1 | 4 | 8 | 16, {false, false, false}}, // states only with option 2
    };
    for (const auto &c : cases) {
        // The legend is applied again over the one from the previous row, so a count of 6 also
        // proves that the panels are replaced and not added to. The count is asserted because the
        // checks below index up to panel 5.
        ApplyDiaryStatusBarLegend(bar, &window, c.options);
        ASSERT_EQ(bar->PanelCount(), 6) << c.options;
        const QStringList texts = {"Actual Events", "Planned Events", "Recmd."};
        int legend = 0;
        for (int i = 0; i < 3; ++i) {
            // Panels 0 and 1 are the bar's own, 2 to 4 carry the legend, and 5 is a closing panel
            // of no width.
            const TStatusPanel &panel = bar->Panels()[2 + i];
            EXPECT_EQ(panel.Text, texts[i]);
            EXPECT_EQ(panel.Width, QFontMetrics(bar->font()).horizontalAdvance(texts[i]) + 20);
            EXPECT_TRUE(panel.OwnerDraw);
            EXPECT_EQ(panel.Lowered, c.lowered[i]) << c.options << " " << i;
            legend += panel.Width;
        }
        EXPECT_EQ(bar->Panels()[5].Width, 0);
        EXPECT_TRUE(bar->Panels()[5].Lowered);
        // Panel 1 takes what the others leave, less the margin.
        const int width = bar->Panels()[1].Width;
        // The two bounds allow a margin of 1 to 41 pixels. With a legend 260 wide, 240 is left
        // over, and panel 1 must be between 199 and 239.
        EXPECT_LT(width, 800 - 300 - legend);
        EXPECT_GE(width, 800 - 300 - legend - 41);
    }
    ApplyDiaryStatusBarLegend(bar, &window, 1 | 2 | 4 | 16);
    SaveShot(&window, QStringLiteral("diary-legend.png"));
    // Options of 0 take all four added panels away, and panel 1 must get their width back.
    ApplyDiaryStatusBarLegend(bar, &window, 0);
    EXPECT_EQ(bar->PanelCount(), 2);
    EXPECT_GT(bar->Panels()[1].Width, 800 - 300 - 41);
}

TEST_F(DiaryStatusLegend, TheDiaryReachesTheMainWindowsBarOnlyWhenWiredAndDocked)
{
    // This is a copy, while Flags() gives access to the shared flags that the cases change. They
    // are put back at the end so that later tests see them as they were.
    const Version::TVersionFlags saved = Version::Flags();
    TLegendWindow window;
    auto *bar = new TScafoldStatusBar(&window);
    window.setStatusBar(bar);
    window.resize(800, 200);
    TDockedViewKind docked = TDockedViewKind::PadDiary;
    // The variable is captured by reference, so each case changes what is docked by assigning to
    // it.
    bar->DockedView = [&docked] { return docked; };
    Scafold::SetScafoldForm(&window);
    ApplyDiaryStatusBarLegend(bar, &window, 0);
    const struct {
        const char *name;
        bool wired, cropOnly;
        TDockedViewKind docked;
        int panels;
    } cases[] = {
        {"not wired", false, false, TDockedViewKind::PadDiary, 2},
        {"diary docked", true, false, TDockedViewKind::PadDiary, 6},
        {"season view docked", true, false, TDockedViewKind::PdkYear, 6},
        {"budget season view docked", true, false, TDockedViewKind::PdkYearBudget, 6},
        {"crop-only dataset", true, true, TDockedViewKind::PadDiary, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The entry is emptied before each case, because wiring left by an earlier case or test
        // would make the unwired case pass through it.
        Registry::Entry<TDiaryStatusBar>() = {};
        if (c.wired)
            RecordsWiring::Register();
        Version::Flags().UseCropOnly = c.cropOnly;
        Version::Flags().UseViticulture = false;
        docked = c.docked;
        ShowDiaryStatusBarLegend(0);
        ShowDiaryStatusBarLegend(1);
        EXPECT_EQ(bar->PanelCount(), c.panels);
        // The legend is taken down directly on the bar, not through the wiring, so the next case
        // starts from two panels whatever this one had registered.
        ApplyDiaryStatusBarLegend(bar, &window, 0);
    }
    // Another docked view keeps its own panels.
    Version::Flags().UseCropOnly = false;
    // The last case left the wiring registered and crop-only is off again, so the docked kind
    // alone has to keep the legend away.
    docked = TDockedViewKind::None;
    ShowDiaryStatusBarLegend(1);
    EXPECT_EQ(bar->PanelCount(), 2);
    // The window is a local variable, so the shared pointer to it must be cleared before the test
    // returns.
    Scafold::SetScafoldForm(nullptr);
    Version::Flags() = saved;
    // The loop emptied the entry, so the wiring is registered once more for the tests that follow.
    RecordsWiring::Register();
}

} // namespace
