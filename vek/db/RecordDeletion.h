#pragma once
// Deleting a master record together with every row that refers to it: the key field and value name the record,
// and every registered table of the client database that carries the key field loses (or counts, or detaches)
// its matching rows, in one transaction. Screens also count with it to learn whether a record is still in use.
//
// Key values are bound as parameters: a text key goes in as text, a date key as a date, and any other key (and
// every element of an IN list) must be a number (or, in a list, a quoted text), else the call is refused.

#include "platform/rtl/SysUtils.h"
#include "vek/base/Registry.h"

#include <QString>

#include <functional>
#include <vector>

class TDataSet;

// Wrong use of the deletion routines.
class EDBDeleteError : public Exception {
public:
    using Exception::Exception;
};

namespace unDBDelete {

// Deletes (or counts, with CountOnly) the rows matching KeyValues in every target table: TableMask "*" (all
// registered tables), "X*" (registered tables whose names begin with X) or names separated by ";"; KeyFields and
// KeyValues separated by ";", one value per field; with UseInLists each value is a comma-separated list. With
// StopWhenFound the work ends once the total passes 1. A database error in one table is reported and skipped, or,
// with RaiseOnFailure, raised: the tables done before it are rolled back with it (inside the caller's
// transaction the caller decides). Returns the number of rows deleted (or counted).
int DBDelAll(const QString &TableMask, const QString &KeyFields, const QString &KeyValues, bool CountOnly,
             bool UseInLists, bool StopWhenFound, bool RaiseOnFailure = false);
// As DBDelAll, but only MasterTable's rows are deleted; the other target tables get their key fields set to
// NULL. Returns the number of rows changed (or counted).
int DBNullAll(const QString &MasterTable, const QString &TableMask, const QString &KeyFields, const QString &KeyValues,
              bool CountOnly);
// Rows the record takes with it that the key field does not reach (for example through another table's key):
// run inside the deletion's transaction before the key's rows go; returns the number of rows removed.
using TAssociatedRowsDeletion = std::function<int()>;
// The activity records' own deletion, installed by the records' deletion engine (RecDelete::Register): deletes
// every activity record whose KeyField equals KeyValue with its child rows and carried shares and recomputes the
// totals they touched; returns the number of records deleted. Without it their rows go with the other tables'.
struct TRecordsDeletion : std::function<int(const QString &KeyField, const QString &KeyValue)> {
    using function::function;
    using function::operator=;
};
// Asks (with Ask), deletes the activity records that carry the key (through the records deletion, when
// installed), then the record's rows from all tables (and those of Associated, when given), confirms the
// number of rows (with Ask) and commits; true when the deletion went ahead.
bool DeleteRecordWithAssociatedData(TDataSet *DataSet, const QString &Caption, const QString &TypeName,
                                    const QString &Description, const QString &KeyField, const QString &KeyValue,
                                    bool CountOnly, bool Ask, const TAssociatedRowsDeletion &Associated = {});
// False, after a message, while DataSet is being edited or inserted.
bool CheckNotEditing(TDataSet *DataSet);

// The map tables' data module: the datasets it owns, when it exists. The program does not create one, so
// CloseAllMapTables does nothing unless a module is installed.
struct TMapTablesModule : std::function<std::vector<TDataSet *>()> {
    using function::function;
    using function::operator=;
};
void CloseAllMapTables();

} // namespace unDBDelete
