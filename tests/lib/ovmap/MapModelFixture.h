#pragma once
// The map model fixture for the map's dialogs and views: the pick-list fillers, the shell hooks that record, and
// scripts for the dialogs they open.

#include "lib/ovmap/dbMapLists.h"
#include "tests/lib/ovglob/RecordingHooks.h"
#include "tests/lib/ovmapbase/MapModelFixture.h"

#include <QApplication>
#include <QTimer>

namespace MapModelFixture {

// Runs Script on the modal dialog of type T once it shows (queue several for nested dialogs).
template <typename T, typename F> void WhenShown(F Script)
{
    QTimer::singleShot(0, [Script] {
        if (auto *form = qobject_cast<T *>(QApplication::activeModalWidget()))
            Script(form);
        else
            ADD_FAILURE() << "no dialog";
    });
}

} // namespace MapModelFixture
