#pragma once
// The rows of the work lists: machines and manual tasks (WorkList, told apart by Manual) and staff and
// contractors (LabrList). Each kind has an add and an edit dialog on the caller's live query and a deletion that
// takes every row referring to the item with it, after both confirmations.

#include <QString>

class TDataSet;

namespace WorkListRecords {

// The kinds of row, as the dialogs and messages name them.
enum TWorkKind { wkMachine, wkManualTask, wkStaff };
QString KindWord(TWorkKind Kind); // "Machine", "Manual Task", "Staff/Contractor"

// Shows the kind's dialog on Query: Append adds a row (new MethodID or LabrID, current, operation 0), otherwise
// the current row is edited. OK checks the name (present, unique ignoring case) and posts; true then.
bool ShowWorkRecordDialog(TWorkKind Kind, TDataSet *Query, bool Append);

// The dialog "Operations" in append mode on the machinery query; true when a machine was added.
bool AddMachineRecord(TDataSet *Query, bool Flag);
// The work-list screen's name for it.
inline bool AddWorkListMachine(TDataSet *Query, bool Flag)
{
    return AddMachineRecord(Query, Flag);
}
bool EditMachineRecord(TDataSet *Query, bool Flag);
bool AddManualTaskRecord(TDataSet *Query, bool Flag);
bool EditManualTaskRecord(TDataSet *Query, bool Flag);
bool AddStaffRecord(TDataSet *Table, bool Flag);
bool EditStaffRecord(TDataSet *Table, bool Flag);

// Deletes the current row and every row of the client tables that carries its key (MethodID or LabrID), after
// the question and the confirmation of the number of rows; true when it was deleted.
bool DeleteMachineRecord(TDataSet *Query);
bool DeleteManualTaskRecord(TDataSet *Query);
bool DeleteStaffRecord(TDataSet *Table);

} // namespace WorkListRecords
