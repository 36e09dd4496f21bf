#pragma once
// The busy cursor: nested busy sections show the hourglass until the last one ends; and the repaint of the active
// window that long work asks for, which the base widgets install (BaseWidgets::Register).

#include <functional>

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

// ---- Repaint
// Repaints the active window (and lets pending events run with ProcessMessages); afterwards the cursor shows
// the hourglass only while a busy section is still open and the hourglass was up before, otherwise the busy
// count is cleared. Nothing while no repaint is installed.
void RefreshActiveForm(bool ProcessMessages);
void SetActiveFormRefresher(std::function<void(bool ProcessMessages)> Refresher);

} // namespace Global
