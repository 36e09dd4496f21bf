/*
 * Remembers the main window, repaints the active one while keeping the cursor in step with the
 * busy count, and marks a window at work for an object's lifetime.
 */
#include "vek/base/widgets/ActiveForm.h"

#include "vek/base/BusyCursor.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QWidget>

namespace Global {
namespace {

QPointer<QWidget> g_mainForm;

} // namespace

QWidget *MainForm()
{
    return g_mainForm;
}

void SetMainForm(QWidget *Form)
{
    g_mainForm = Form;
}

void RepaintActiveForm(bool ProcessMessages)
{
    QWidget *form = QApplication::activeWindow();
    if (!form || QCoreApplication::closingDown())
        return;
    const QCursor *cursor = QGuiApplication::overrideCursor();
    // Taken before the repaint, because handlers run by processEvents may change both cursor and
    // count.
    const bool busy = cursor && cursor->shape() == Qt::WaitCursor && BusyCount() > 0;
    form->repaint();
    if (ProcessMessages)
        QCoreApplication::processEvents();
    // Event handlers may have replaced the hourglass; a refresh outside a busy section clears a stale count.
    if (busy && BusyCount() > 0 && QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(Qt::WaitCursor);
    else
        ResetBusyCursor();
}

TWindowAtWork::TWindowAtWork(QWidget *Window) : FWindow(Window), FWas(Window->property("vekBusy"))
{
    Window->setProperty("vekBusy", true);
}

TWindowAtWork::~TWindowAtWork()
{
    // Without an earlier mark FWas is an invalid QVariant, and setting that removes the dynamic
    // property again.
    if (FWindow)
        FWindow->setProperty("vekBusy", FWas);
}

} // namespace Global
