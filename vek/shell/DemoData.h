#pragma once

#include "vek/base/Registry.h"
// The demonstration dataset (client 2): switching between it and the main dataset, and moving every date of the
// open dataset a year forward so that the demonstration data stays current (the maker's acceptance-test mode
// only).

#include <QString>
#include <QStringList>

#include <functional>

namespace DemoData {

// "S&witch to Demonstration Data": client 2 from any other client (with the reminder pop-ups), client 1 from 2.
void DemoSwitch();
// The main window's refresh after the switch; tests look on. Empty puts the window's own back.
struct TRefreshAfterSwitch : std::function<void(bool ShowReminders)> {
    using function::function;
    using function::operator=;
};

// One field moved by a set statement over every table that has it.
struct TShiftStatement {
    QString Field;
    QString Tail;
    QStringList Excluded;
};
// The set statements, in the order they run.
const QList<TShiftStatement> &ShiftStatements();
// The tables moved row by row first (their SQL, in order) and the field each moves.
struct TRowShift {
    QString SQL;
    QString Table;
    QString Field;
};
const QList<TRowShift> &RowShifts();

// "Set Demo Dates Up by One Year": asks first; only in the acceptance-test mode.
void SetDemoDataDates();
// The shift itself, without the question: row by row, then the set statements, then the edit/delete log emptied
// and the diaries rebuilt.
void ShiftDemoDates();

void RegisterDemoDataCommands();

} // namespace DemoData
