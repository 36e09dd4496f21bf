// The help the wizard opens while an entry page is shown: each page's own context, the window's own for a page that
// has none.
#include "tests/lib/ovglob/RecordingHooks.h"
#include "tests/vek/entry/SprayJobFixture.h"

#include "lib/ovcont/ovWizard.h"
#include "vek/entry/panels/ChemPanel.h"
#include "vek/entry/panels/CmonPanel.h"
#include "vek/entry/panels/CropPanel.h"
#include "vek/entry/panels/FertPanel.h"
#include "vek/entry/panels/HarvOtherPanel.h"
#include "vek/entry/panels/HarvPanel.h"
#include "vek/entry/panels/IrriPanel.h"
#include "vek/entry/panels/PastureMonitoring.h"
#include "vek/entry/panels/SundPanel.h"
#include "vek/entry/panels/WorkPanel.h"

#include <QPushButton>
#include <QScopeGuard>

namespace {

// Makes each entry page in turn, activates it against one shared wizard window, clicks that
// window's Help button and compares the context a recording hook received with the one expected
// for the page. The window's number and the shell's hooks are global to the loop, so each case
// sets the first before activating its page and restores the second after the click.
class PageHelp : public TSprayJobFixture {};

TEST_F(PageHelp, TheWizardsHelpFollowsTheShownPage)
{
    constexpr int WindowOwn = 120100;
    const struct {
        const char *Page;
        int Help;
        std::function<TMultiPanelForm *()> Make;
    } cases[] = {
        {"spray", 9831, [] { return new TChemPanelForm; }},
        {"fertiliser", 9851, [] { return new TFertPanelForm; }},
        {"pest counts", 9841, [] { return new TCmonPanelForm(6); }},
        {"weed counts", 9951, [] { return new TCmonPanelForm(17); }},
        {"crop monitoring", 9961, [] { return new TCmonPanelForm(18); }},
        {"yield estimates", WindowOwn, [] { return new TCmonPanelForm(20); }},
        {"manual tasks", 9911, [] { return new TManuPanelForm; }},
        {"irrigation", 9891, [] { return new TIrriPanelForm; }},
        {"machinery", 9901, [] { return new TMachPanelForm; }},
        {"harvest", 9871, [] { return new THarvPanelForm; }},
        {"straw", 9931, [] { return new THarvOtherPanelForm(THarvOtherPanelForm::StrawActivity); }},
        {"fodder", 9861, [] { return new THarvOtherPanelForm(THarvOtherPanelForm::FodderActivity); }},
        {"hay", 9881, [] { return new THarvOtherPanelForm(THarvOtherPanelForm::HayActivity); }},
        {"sowing", 9921, [] { return new TCropPanelForm; }},
        {"sundries", 9941, [] { return new TSundPanelForm; }},
        {"pasture", WindowOwn, [] { return new TPastureMonitoringForm; }},
    };
    TWizardForm wizard;
    ovWizard::WizardForm = &wizard;
    // The wizard is a local, so the global pointer must be cleared on every way out. The guard is
    // declared after the window and therefore runs before the window is destroyed.
    auto reset = qScopeGuard([] { ovWizard::WizardForm = nullptr; });
    TAppHooks &shell = AppHooks::Hooks();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Page);
        // Set afresh for each case because the window outlives the page: the 9941 of sundries
        // could otherwise still be there when pasture, which expects 120100, is activated.
        wizard.setProperty("HelpContext", WindowOwn);
        std::unique_ptr<TMultiPanelForm> page(c.Make());
        page->ovWizardPanel1->OnActivate(page.get());
        int shown = -1;
        {
            TRecordingHooks help;
            wizard.Help->click();
            shown = help.HelpContext;
        }
        // The recorder is gone by now, so the hooks taken before the loop are put back before the
        // next page is made.
        AppHooks::SetHooks(&shell);
        EXPECT_EQ(shown, c.Help);
    }
}

} // namespace
