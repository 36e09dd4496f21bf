#pragma once
// The map model fixture for the map's dialogs and views: the pick-list fillers, the shell hooks that record, and
// scripts for the dialogs they open.

#include "lib/ovmap/dbMapLists.h"
#include "tests/lib/ovglob/RecordingHooks.h"
#include "tests/lib/ovmapbase/MapModelFixture.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

namespace MapModelFixture {

// Runs Script on the modal dialog of type T once it shows (queue several for nested dialogs). A busy machine may
// show it late, so it is looked for again every 10 ms; one that never shows fails the test, and the modal dialog
// standing then is closed, so that the test ends instead of waiting for a user.
template <typename T, typename F> void WhenShown(F Script, int Tries = 3000)
{
    QTimer::singleShot(Tries == 3000 ? 0 : 10, [Script, Tries] {
        if (auto *form = qobject_cast<T *>(QApplication::activeModalWidget()))
            return Script(form);
        if (Tries > 0)
            return WhenShown<T>(Script, Tries - 1);
        ADD_FAILURE() << "no dialog";
        if (auto *standing = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            standing->reject();
    });
}

} // namespace MapModelFixture
