#pragma once
// The main window and the repaint of the active window with its cursor check.

#include "vek/base/BusyCursor.h"

class QWidget;

namespace Global {

// ---- Forms
// The main window; set by the main window when it is created.
QWidget *MainForm();
void SetMainForm(QWidget *Form);
// What RefreshActiveForm (BusyCursor.h) does once the base widgets are registered: repaints the active window.
void RepaintActiveForm(bool ProcessMessages);

} // namespace Global
