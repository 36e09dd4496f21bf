#pragma once
// The client screens at start-up.

namespace ClientsForms {

// The commands of the MultiClient menu (selecting, adding and switching clients, the shared map mode, the
// enterprise reports).
// What the client switch and the validation ask of the screens: the main window's docked view and enabling, and
// the progress window over a long validation.
void Register();

} // namespace ClientsForms
