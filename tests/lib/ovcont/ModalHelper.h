#pragma once
// Runs an action on the modal dialog that the code under test is about to open.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

inline void OnNextModal(std::function<void(QWidget *)> action, int tries = 1000)
{
    QTimer::singleShot(0, [action, tries] {
        if (QWidget *w = QApplication::activeModalWidget())
            action(w);
        else if (tries > 0)
            OnNextModal(action, tries - 1);
    });
}
