#pragma once
// With VEK_SHOT_DIR set, a window is saved there as the user sees it (screenshots checked by eye).

#include <QApplication>
#include <QString>
#include <QWidget>

inline void SaveShot(QWidget *Window, const QString &Name)
{
    const QString dir = qEnvironmentVariable("VEK_SHOT_DIR");
    if (dir.isEmpty())
        return;
    Window->show();
    QApplication::processEvents();
    Window->grab().save(dir + QLatin1Char('/') + Name);
    Window->hide();
}
