#pragma once
// The busy cursor: nested busy sections show the hourglass until the last one ends.

namespace Global {

// ---- Busy cursor
// Nesting depth of busy sections; never below 0.
int BusyCount();
// BusyCount + 1; the screen cursor becomes the hourglass.
void BeginBusyCursor();
// BusyCount - 1 (never below 0); at 0 the default cursor comes back.
void EndBusyCursor();
// Drops all nesting at once; error handlers call it before they show a message.
void ResetBusyCursor();

} // namespace Global
