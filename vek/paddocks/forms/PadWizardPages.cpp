#include "vek/paddocks/forms/PadWizardPages.h"

#include "vek/paddocks/forms/AreaPanel.h"
#include "vek/records/forms/PadWizard.h"

namespace PadWizardPages {

void RegisterAreaPage()
{
    PadWizard::RegisterPageFactory(0, [] { return new TAreaPanelForm; });
    PadWizard::TAreaPageHooks &hooks = PadWizard::AreaPageHooks();
    hooks.LinkAllAreasAsOneJob = [] { return AreaPanel::LinkAllAreasAsOneJob; };
    hooks.OneJobChoiceOffered = [] { return AreaPanel::OneJobChoiceOffered; };
}

} // namespace PadWizardPages
