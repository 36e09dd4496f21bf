#include "vek/entry/panels/EntryPanels.h"

#include "vek/entry/panels/SundPanel.h"
#include "vek/records/forms/PadWizard.h"

namespace EntryPanels {

void RegisterEntryPanels()
{
    PadWizard::RegisterPageFactory(16, [] { return new TSundPanelForm; });
}

} // namespace EntryPanels
