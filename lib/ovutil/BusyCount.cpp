/*
 * Turns nested Begin and End calls into at most one entry per object on Qt's override-cursor
 * stack, with FShown recording whether that entry is there.
 */
#include "lib/ovutil/BusyCount.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

namespace {
bool HaveGui()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}
} // namespace

void TBusyCount::Begin()
{
    ++FCount;
    Show();
}

void TBusyCount::End()
{
    // An End without a Begin stays at 0; a negative count would leave the next Begin at 0 with the
    // hourglass showing.
    FCount = FCount < 1 ? 0 : FCount - 1;
    if (FCount == 0)
        Hide();
}

void TBusyCount::Reset()
{
    FCount = 0;
    Hide();
}

void TBusyCount::Show()
{
    if (!HaveGui())
        return;
    // Another window may have changed the cursor meanwhile: the hourglass is put back each time.
    if (FShown) {
        QGuiApplication::changeOverrideCursor(Qt::WaitCursor);
    } else {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        FShown = true;
    }
}

void TBusyCount::Hide()
{
    if (FShown && HaveGui())
        QGuiApplication::restoreOverrideCursor();
    FShown = false;
}
