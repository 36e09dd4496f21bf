#pragma once
// The main window's start-up wiring: its own menu commands, the screens of the units of its library, and what the
// libraries below reach of the window (the farm filter's caption, the multi-client commands' steps).

namespace ScafoldWiring {

// After the client screens' Register(): the main menu replaces their recommendation items.
void Register();

} // namespace ScafoldWiring
