#pragma once
// Puts the entry pages built so far into the activity wizard's page registry; start-up calls it once.

namespace EntryPanels {

void RegisterEntryPanels();

} // namespace EntryPanels
