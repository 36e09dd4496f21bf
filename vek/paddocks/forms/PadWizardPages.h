#pragma once
// Puts the area page into the activity wizard's page registry with the answers the entry pages read from it
// (whether the areas are linked as one job, whether that choice was offered); start-up calls it once.

namespace PadWizardPages {

void RegisterAreaPage();

} // namespace PadWizardPages
