#pragma once
// The main window and the repaint of the active window with its cursor check.

class QWidget;

namespace Global {

// ---- Forms
// The main window; set by the main window when it is created.
QWidget *MainForm();
void SetMainForm(QWidget *Form);
// Repaints the active window (and lets pending events run with ProcessMessages); afterwards the cursor shows
// the hourglass only while a busy section is still open and the hourglass was up before, otherwise the busy
// count is cleared.
void RefreshActiveForm(bool ProcessMessages);

} // namespace Global
