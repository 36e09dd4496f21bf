#pragma once
// The base floor's widgets behind its widget-free requests: the message box's form, the error trap's window and the
// repaint of the active window.

namespace BaseWidgets {

// Installs the message box's form and the trap's window as the presenters of VekMessage and Errors, and the
// repaint of the active window (start-up, and the test programs' set-up).
void Register();

} // namespace BaseWidgets
