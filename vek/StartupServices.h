#pragma once
// Connects the start-up and the client switch to the units above the shell: validation and the switch of the
// client register, the map store, the totals, and the farm filter a switch refreshes.

namespace StartupServices {

void Connect();

} // namespace StartupServices
