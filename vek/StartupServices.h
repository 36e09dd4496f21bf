#pragma once
// Connects the start-up and the client switch to the units above the shell: validation and the switch of the
// client register, the map store, the totals, and the farm filter a switch refreshes; registers the menu commands
// of the units that own screens; and, once the main window exists, connects its menus' opening steps.

class TScafoldForm;

namespace StartupServices {

void Connect();
// What needs the main window itself; called right after it is created.
void ConnectMainWindow(TScafoldForm *Form);

} // namespace StartupServices
