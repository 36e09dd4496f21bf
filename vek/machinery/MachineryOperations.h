#pragma once
// Machinery operations and manual task categories: the rows of MachOps, told apart by IsManual. IDs 0 to 12 are
// built in ("Any Operation" is 0); users add their own, each naming the built-in operation it counts as
// (InternalMachOpID). The list and the record dialog are the screens library's (MachineryOperationsForms).

#include <QString>

class TDataSet;

namespace MachineryOperations {

enum TMode { omOperations, omCategories };

// "Machine Operation" or "Manual Task Category".
QString KindWord(TMode Mode);
// "Machinery Operations" or "Manual Task Categories".
QString ListCaption(TMode Mode);

// Row 0 first, then the others by description, each with the description of the operation it counts as
// (VEKOperation).
QString ListSQL();
// Which rows of the list the mode shows: row 0 and the rows of its kind.
bool InMode(TMode Mode, int MachOpID, bool IsManual);

// The manual task categories a dialog's box offers: row 0 and every category (only the current ones when
// CurrentOnly), by description, as Description and MachOPID.
QString CategoryBoxSQL(bool CurrentOnly);
// The highest MachOpID of the categories (omCategories) or of every row (omOperations); 0 when none.
int HighestID(TMode Mode);

// Creates row 0, "Any Operation", when the table lacks it; true when it did. Errors propagate.
bool AddDefaultOperations();

// True when Name differs, ignoring case, from StartName and a row of MachOps (operation or category) holds it.
bool NameExists(const QString &Name, const QString &StartName);

// The business unit's local-use row of the operation: removed, and written again when Local. Errors are ignored.
void BringLocalUseInLine(int MachOpID, int ClientID, bool Local);

// Deletes the dataset's current row in a transaction of its own: its machines and manual tasks fall back to
// "Any Operation", the operations that counted as it take the operation it counted as, then every row carrying
// its MachOpID goes after both questions. True when deleted; a refusal or failure leaves every table as it was
// (a failure is reported under "Delete " and the kind word).
bool DeleteOperation(TMode Mode, TDataSet *DataSet);
inline bool DeleteMachineryOperation(TDataSet *DataSet)
{
    return DeleteOperation(omOperations, DataSet);
}
inline bool DeleteManualTaskCategory(TDataSet *DataSet)
{
    return DeleteOperation(omCategories, DataSet);
}

} // namespace MachineryOperations
