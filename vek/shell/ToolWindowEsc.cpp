#include "vek/shell/ToolWindowEsc.h"

#include <QDialog>
#include <QKeyEvent>
#include <QWidget>

TToolWindowEsc::TToolWindowEsc(QObject *Parent) : QObject(Parent) {}

bool TToolWindowEsc::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(Event);
    if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
        return false;
    // A key a control did not take goes on to its parents: the window itself sees it last.
    auto *window = qobject_cast<QWidget *>(Watched);
    if (!window || !window->isWindow() || qobject_cast<QDialog *>(window) || window->windowType() != Qt::Tool)
        return false;
    window->close();
    return true;
}
