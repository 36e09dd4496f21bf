#pragma once
// The program's wiring: calls each library's Register(), which fills the registry entries the libraries below it
// read and puts its screens, commands and data modules into the base floor's registries; holds the few lines that
// join libraries none of which may use the other; and, once the main window exists, connects its menus' opening
// steps. Registry::Reset() empties every entry (tests); Connect() fills them again.

class TScafoldForm;

namespace StartupServices {

void Connect();
// What needs the main window itself; called right after it is created.
void ConnectMainWindow(TScafoldForm *Form);

} // namespace StartupServices
