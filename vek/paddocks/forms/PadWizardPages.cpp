/*
 * Plugs the area panel into the wizard as the page factory at index 0, with two hooks that read
 * the panel's answers when called, not at registration.
 */
#include "vek/paddocks/forms/PadWizardPages.h"

#include "vek/paddocks/forms/AreaPanel.h"
#include "vek/records/forms/PadWizard.h"
#include "vek/base/Registry.h"

namespace PadWizardPages {

void RegisterAreaPage()
{
    PadWizard::RegisterPageFactory(0, [] { return new TAreaPanelForm; });
    PadWizard::TAreaPageHooks &hooks = Registry::Entry<PadWizard::TAreaPageHooks>();
    hooks.LinkAllAreasAsOneJob = [] { return AreaPanel::LinkAllAreasAsOneJob; };
    hooks.OneJobChoiceOffered = [] { return AreaPanel::OneJobChoiceOffered; };
}

} // namespace PadWizardPages
