#pragma once
// The main window, the repaint of the active window with its cursor check, and a window marked at work.

#include "vek/base/BusyCursor.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace Global {

// ---- Forms
// The main window; set by the main window when it is created.
QWidget *MainForm();
void SetMainForm(QWidget *Form);
// What RefreshActiveForm (BusyCursor.h) does once the base widgets are registered: repaints the active window.
void RepaintActiveForm(bool ProcessMessages);

// Marks a window at work ("vekBusy") while it lives: a scripted run neither serves nor closes the window then, and
// takes it up once the mark is gone, as a user waits for a window to be ready. The window's earlier mark comes back
// at the end, so marks nest; a window gone meanwhile is left alone.
class TWindowAtWork {
public:
    explicit TWindowAtWork(QWidget *Window);
    ~TWindowAtWork();
    TWindowAtWork(const TWindowAtWork &) = delete;
    TWindowAtWork &operator=(const TWindowAtWork &) = delete;

private:
    QPointer<QWidget> FWindow;
    QVariant FWas;
};

} // namespace Global
