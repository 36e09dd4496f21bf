#pragma once
// The base floor's widgets behind its widget-free requests: the message box's form, the error trap's window and the
// repaint of the active window; the typing of whole dates into the date boxes, the room every dialog keeps under
// its lowest control, and the question whether to try again when another program holds the data.

namespace BaseWidgets {

// Installs the message box's form and the trap's window as the presenters of VekMessage and Errors, the repaint of
// the active window, the date boxes' typing, the fit of each dialog's foot as it is shown and the engine's question
// on a file another program holds (start-up, and the test programs' set-up).
void Register();

} // namespace BaseWidgets
