/*
 * Draws the diary's legend as extra panels on the status bar and fills the registry entries
 * through which other code reaches it and the farm filter. Register stores the callbacks; a later
 * ShowLegend call finds the main window, checks which view is docked, then hands bar, window and
 * option bits to ApplyDiaryStatusBarLegend.
 */
#include "vek/shell/RecordsWiring.h"

#include "vek/base/Registry.h"
#include "vek/base/Scafold.h"
#include "vek/db/FarmFilterServices.h"
#include "vek/records/PADiary.h"
#include "vek/shell/FarmFilter.h"
#include "vek/shell/ScafoldStatusBar.h"

#include <QApplication>
#include <QMainWindow>
#include <QScreen>
#include <QStyle>

namespace PadGlobals {

void ApplyDiaryStatusBarLegend(TScafoldStatusBar *Bar, QWidget *Window, int Options)
{
    if (!Bar || !Window)
        return;
    // Width kept free at the right end: 2 for a window as wide as its screen, else a scroll bar's
    // width, or 20 when the style gives none.
    int margin = 2;
    const QScreen *screen = Window->screen();
    if (screen && Window->width() < screen->geometry().width()) {
        margin = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        if (margin <= 0)
            margin = 20;
    }
    // Cutting back to two panels first lets repeated calls rebuild the legend instead of adding to
    // it.
    QList<TStatusPanel> &panels = Bar->Panels();
    while (panels.size() > 2)
        panels.removeLast();
    while (panels.size() < 2)
        panels.append(TStatusPanel());
    const int client = Window->width();
    panels[1].Width = client - panels[0].Width - margin;
    if (Options & 1) {
        const QFontMetrics metrics(Bar->font());
        for (const char *text : {"Actual Events", "Planned Events", "Recmd."}) {
            TStatusPanel panel;
            panel.Text = QCoreApplication::translate("PadGlobals", text);
            panel.Width = metrics.horizontalAdvance(panel.Text) + 20;
            panel.OwnerDraw = true;
            panels.append(panel);
        }
        TStatusPanel filler;
        filler.Width = 0;
        filler.OwnerDraw = true;
        filler.Lowered = true;
        panels.append(filler);
        // Options 11 (1 + 2 + 8) shows the legend with only panels[3] of the three lowered.
        if (Options & 2) {
            panels[2].Lowered = (Options & 4) != 0;
            panels[3].Lowered = (Options & 8) != 0;
            panels[4].Lowered = (Options & 16) != 0;
        }
        panels.last().Lowered = true;
        panels[1].Width = client - panels[0].Width - panels[2].Width - panels[3].Width - panels[4].Width - margin - 1;
    }
    Bar->repaint();
}

} // namespace PadGlobals

namespace RecordsWiring {

void Register()
{
    Registry::Entry<FarmFilterServices::TFarmFilter>() = {&FarmFilter::IsFarmIncluded, &FarmFilter::RefreshFarmFilter};
    // The window is looked up at each call, so Register can run before it exists.
    Registry::Entry<PadGlobals::TDiaryStatusBar>().ShowLegend = [](int Options) {
        auto *window = dynamic_cast<QMainWindow *>(Scafold::ScafoldForm());
        if (!window)
            return;
        auto *bar = qobject_cast<TScafoldStatusBar *>(window->statusBar());
        if (!bar || !bar->DockedView)
            return;
        const TDockedViewKind docked = bar->DockedView();
        if (docked != TDockedViewKind::PadDiary && docked != TDockedViewKind::PdkYear &&
            docked != TDockedViewKind::PdkYearBudget)
            return;
        PadGlobals::ApplyDiaryStatusBarLegend(bar, window, Options);
    };
}

} // namespace RecordsWiring
