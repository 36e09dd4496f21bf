#pragma once
// The base floor's widgets behind its widget-free requests: the message box's form, the error trap's window and the
// repaint of the active window; and the typing of whole dates into the date boxes.

namespace BaseWidgets {

// Installs the message box's form and the trap's window as the presenters of VekMessage and Errors, the repaint of
// the active window and the date boxes' typing (start-up, and the test programs' set-up).
void Register();

} // namespace BaseWidgets
