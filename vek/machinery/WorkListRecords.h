#pragma once
// The rows of the work lists: machines and manual tasks (WorkList, told apart by Manual) and staff and
// contractors (LabrList). Each kind has a deletion that takes every row referring to the item with it, after both
// confirmations; its add and edit dialogs are the screens library's (WorkListForms).

#include <QString>

class TDataSet;

namespace WorkListRecords {

// The kinds of row, as the dialogs and messages name them.
enum TWorkKind { wkMachine, wkManualTask, wkStaff };
QString KindWord(TWorkKind Kind); // "Machine", "Manual Task", "Staff/Contractor"

// The key field (MethodID or LabrID) and the table (WorkList or LabrList) of the kind's rows.
QString KeyField(TWorkKind Kind);
QString TableOf(TWorkKind Kind);
// True when another row of the kind's table than ID has Name, ignoring case.
bool NameTaken(TWorkKind Kind, const QString &Name, int ID);

// Deletes the current row and every row of the client tables that carries its key (MethodID or LabrID), after
// the question and the confirmation of the number of rows; true when it was deleted.
bool DeleteMachineRecord(TDataSet *Query);
bool DeleteManualTaskRecord(TDataSet *Query);
// A member of staff's crop observations are kept, their observer cleared.
bool DeleteStaffRecord(TDataSet *Table);

} // namespace WorkListRecords
