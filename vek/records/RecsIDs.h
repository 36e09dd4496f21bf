#pragma once
// Record-table numbers (RecsID) of the paddock activity records, the activity lists the diaries filter by, and the
// record data module. Only the numbers the data services ask about so far; the livestock tables (23 to 48) and
// the activity numbering of the entry screens join here with those screens.

#include <QList>
#include <QString>

namespace dbRecs {

// The record-table number of a record-table name (any case); 1 when unknown.
int GetRecsIDForTableName(const QString &TableName);
// The physical table of a record kind; raises for an unknown number.
QString GetTableNameForRecsID(int RecsID);
// The record table of an activity; 1, with the message "Unknown RecsID for ActivityID" unless Quiet, when unknown.
int GetRecsIDForActivityID(int ActivityID, bool Quiet = false);
bool ActivityHasRecordTable(int ActivityID);

// Activity IDs disabled in the client's Activities table, and those hidden in this run (the disabled ones plus
// those hidden with the local filter). Both live for the whole run.
QList<int> &DisabledActivities();
QList<int> &HiddenActivities();

} // namespace dbRecs

// The record data module. Created by the database start-up; its datasets join with the record screens.
class TRecs {
public:
    TRecs() = default;
    virtual ~TRecs() = default;
};

namespace dbRecs {
// The module, or nullptr before the database start-up made it.
extern TRecs *Recs;
} // namespace dbRecs
