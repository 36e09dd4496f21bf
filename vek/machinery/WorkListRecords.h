#pragma once
// The rows of the work lists: machines and manual tasks (WorkList, told apart by Manual) and staff and
// contractors (LabrList). Each kind has a deletion that takes every row referring to the item with it, after both
// confirmations; its add and edit dialogs are the screens library's (WorkListForms).

#include <QString>

#include <functional>

class TDataSet;

namespace WorkListRecords {

// The kinds of row, as the dialogs and messages name them.
enum TWorkKind { wkMachine, wkManualTask, wkStaff };
QString KindWord(TWorkKind Kind); // "Machine", "Manual Task", "Staff/Contractor"

// The key field (MethodID or LabrID) and the table (WorkList or LabrList) of the kind's rows.
QString KeyField(TWorkKind Kind);
QString TableOf(TWorkKind Kind);
// True when another row of the kind than ID has Name, ignoring case (machines and manual tasks apart).
bool NameTaken(TWorkKind Kind, const QString &Name, int ID);

// The record dialogs' name rule on OK, for a row of the kind named by KindWord: a blank name is refused; a name
// that differs, ignoring case, from the one the dialog started with is refused when Exists() finds it taken,
// "already exists" while adding, "Edited ... already exists" while editing (the name is then put back). Text is
// empty when the name is accepted; it ends with the two line breaks and "Please try again.".
struct TNameRefusal {
    QString Text;
    bool PutBack = false;
};
TNameRefusal RefuseName(const QString &KindWord, const QString &Name, const QString &StartName, bool Adding,
                        const std::function<bool()> &Exists);

// "H" when the operation's text starts with "Harvesting" or "Baling" (any case), otherwise "A".
QString DefaultCostType(const QString &OperationText);

// Posts an edited machine and moves its machinery job records to its operation, each move logged in the edit log,
// in one transaction: a failure leaves the machine, the log and the records as they were, and propagates.
void PostMachineAndMoveRecords(TDataSet *Query);

// Deletes the current row and every row of the client tables that carries its key (MethodID or LabrID), after
// the question and the confirmation of the number of rows; true when it was deleted.
bool DeleteMachineRecord(TDataSet *Query);
bool DeleteManualTaskRecord(TDataSet *Query);
// A member of staff's crop observations are kept, their observer cleared.
bool DeleteStaffRecord(TDataSet *Table);

} // namespace WorkListRecords
