#pragma once
// The client screens at start-up.

namespace ClientsForms {

// The commands of the MultiClient menu (selecting, adding and switching clients, the shared map mode, the
// enterprise reports).
void Register();

} // namespace ClientsForms
