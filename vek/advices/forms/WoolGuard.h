#pragma once
// The wool windows' event handlers run their work through Guarded: a failure resets the busy cursor and goes to the
// error trap with the handler's routine name, never out of the slot.

#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"

#include <QString>

#include <exception>

namespace WoolForms {

template <class F> void Guarded(const QString &Routine, F &&Step)
{
    try {
        Step();
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), Routine);
    }
}

} // namespace WoolForms
