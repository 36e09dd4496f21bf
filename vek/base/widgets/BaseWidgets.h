#pragma once
// The base floor's widgets behind its widget-free requests: the message box's form, the error trap's window and the
// repaint of the active window; the typing of whole dates into the date boxes, and the room every dialog keeps under
// its lowest control.

namespace BaseWidgets {

// Installs the message box's form and the trap's window as the presenters of VekMessage and Errors, the repaint of
// the active window, the date boxes' typing and the fit of each dialog's foot as it is shown (start-up, and the test
// programs' set-up).
void Register();

} // namespace BaseWidgets
