#pragma once
// The add and edit dialogs of the work-list rows (machines, manual tasks, staff), on the caller's live query.

#include "vek/machinery/WorkListRecords.h"

class TDataSet;

namespace WorkListForms {

// Shows the kind's dialog on Query: Append adds a row (new MethodID or LabrID, current, operation 0), otherwise
// the current row is edited. OK checks the name (present, unique ignoring case) and posts; true then.
bool ShowWorkRecordDialog(WorkListRecords::TWorkKind Kind, TDataSet *Query, bool Append);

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

} // namespace WorkListForms
