#pragma once
// The base floor's widgets behind its widget-free requests: the message box's form and the error trap's window.

namespace BaseWidgets {

// Installs the message box's form and the trap's window as the presenters of VekMessage and Errors (start-up, and
// the test programs' set-up).
void Register();

} // namespace BaseWidgets
