/*
 * Checks the names of machines, manual tasks and staff, posts a machine's changes and deletes
 * records of all three kinds. KindWord, KeyField and TableOf translate a kind into its wording,
 * key and table, and the name check and deletion are built on such choices, so machines and manual
 * tasks, which share WorkList, differ mainly by the Manual mark. Where a change reaches into other
 * tables, it runs in one transaction on the main database.
 */
#include "vek/machinery/WorkListRecords.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/DB.h"
#include "vek/db/BulkTables.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/RecordDeletion.h"
#include "vek/db/dbUtil.h"

namespace WorkListRecords {

namespace {

// Acts on the data set's current row and returns false when there is none. Name and key are read
// as text from that row for the shared deletion routine.
bool Delete(TWorkKind Kind, TDataSet *DataSet)
{
    if (!DataSet || !DataSet->Active() || DataSet->RecordCount() == 0)
        return false;
    const QString word = KindWord(Kind);
    const QString name =
        DataSet->FieldByName(Kind == wkStaff ? QStringLiteral("LabrName") : QStringLiteral("Method"))->AsString();
    const QString id = DataSet->FieldByName(KeyField(Kind))->AsString();
    return unDBDelete::DeleteRecordWithAssociatedData(DataSet, QStringLiteral("Remove a %1").arg(word), word, name,
                                                      KeyField(Kind), id, false, true);
}

} // namespace

// Used for titles and messages as well as for the deletion routine, so a changed word shows up in
// all of them. Any kind not listed is treated as staff.
QString KindWord(TWorkKind Kind)
{
    switch (Kind) {
    case wkMachine:
        return QStringLiteral("Machine");
    case wkManualTask:
        return QStringLiteral("Manual Task");
    default:
        return QStringLiteral("Staff/Contractor");
    }
}

QString KeyField(TWorkKind Kind)
{
    return Kind == wkStaff ? QStringLiteral("LabrID") : QStringLiteral("MethodID");
}

QString TableOf(TWorkKind Kind)
{
    return Kind == wkStaff ? QStringLiteral("LabrList") : QStringLiteral("WorkList");
}

// The record's own ID is left out of the count, so keeping its name is no clash. The name is bound
// as a parameter; only fixed table and field names go into the text.
bool NameTaken(TWorkKind Kind, const QString &Name, int ID)
{
    TovQuery q;
    q.SetDatabaseName(dbUtil::CurrentDataAlias);
    const QString nameField = Kind == wkStaff ? QStringLiteral("LabrName") : QStringLiteral("Method");
    // Machines and manual tasks share the table; each kind's names are unique among its own rows.
    const QString kind = Kind == wkMachine      ? QStringLiteral(" AND ((Manual IS NULL) OR (Manual = 0))")
                         : Kind == wkManualTask ? QStringLiteral(" AND (Manual <> 0)")
                                                : QString();
    q.SetSQL(QStringLiteral("SELECT Count(*) FROM %1 WHERE %2 AND (%3 <> :ID)%4")
                 .arg(TableOf(Kind), dbUtil::SameNameCondition(nameField, QStringLiteral("Name")), KeyField(Kind), kind));
    q.ParamByName(QStringLiteral("Name")).SetAsString(Name);
    q.ParamByName(QStringLiteral("ID")).SetAsInteger(ID);
    q.Open();
    return q.Field(0)->AsInteger() > 0;
}

// An empty Text means the name is accepted. Exists is called only for a name that is filled in and
// differs from StartName by more than case: "Plough" changed to "PLOUGH" passes without a lookup.
TNameRefusal RefuseName(const QString &KindWord, const QString &Name, const QString &StartName, bool Adding,
                        const std::function<bool()> &Exists)
{
    TNameRefusal refusal;
    if (Name.trimmed().isEmpty())
        refusal.Text = QStringLiteral("\"%1\" must have a value").arg(KindWord);
    else if (Name.compare(StartName, Qt::CaseInsensitive) != 0 && Exists()) {
        // Only an edited record has an earlier name to go back to.
        refusal.PutBack = !Adding;
        refusal.Text = Adding ? QStringLiteral("%1 \"%2\" already exists").arg(KindWord, Name)
                              : QStringLiteral("Edited %1 already exists").arg(KindWord);
    }
    if (!refusal.Text.isEmpty())
        refusal.Text += QStringLiteral("\n\nPlease try again.");
    return refusal;
}

// Only the start of the text counts: "Harvesting grapes" gives "H", but "Harvest" gives "A"
// because all ten letters must match. CostsOf in the time sheet reads "H" as per hour.
QString DefaultCostType(const QString &OperationText)
{
    const QString text = OperationText.trimmed();
    const bool harvest = text.left(10).compare(QStringLiteral("HARVESTING"), Qt::CaseInsensitive) == 0 ||
                         text.left(6).compare(QStringLiteral("BALING"), Qt::CaseInsensitive) == 0;
    return harvest ? QStringLiteral("H") : QStringLiteral("A");
}

// Example: when method 12 now has operation 5, its MachRecs rows with operation 3 are changed to
// 5. Rows whose MachOpID is NULL do not meet the <> condition and stay as they are.
void PostMachineAndMoveRecords(TDataSet *Query)
{
    const int method = Query->FieldByName(QStringLiteral("MethodID"))->AsInteger();
    const int operation = Query->FieldByName(QStringLiteral("MachOpID"))->AsInteger();
    const QString condition = QStringLiteral(" WHERE (MethodID = %1) AND (MachOpID <> %2)").arg(method).arg(operation);
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        // A data set that is only browsing has nothing to post, but the records are still brought
        // into line.
        if (Query->State() == dsEdit || Query->State() == dsInsert)
            Query->Post();
        // The log has to come before the UPDATE: afterwards no row meets the condition any more,
        // and the changes would go unlogged.
        EditOrDelete::GetEditOrDelete()->LogKeyChangesForSQL(QStringLiteral("MachRecs"),
                                                             QStringLiteral("SELECT * FROM MachRecs ") + condition,
                                                             QString::number(operation), QStringLiteral("MachOpID"));
        dbUtil::ExecSQL(QStringLiteral("UPDATE MachRecs SET MachOpID = %1").arg(operation) + condition);
    });
}

bool DeleteMachineRecord(TDataSet *Query)
{
    return Delete(wkMachine, Query);
}

bool DeleteManualTaskRecord(TDataSet *Query)
{
    return Delete(wkManualTask, Query);
}

bool DeleteStaffRecord(TDataSet *Table)
{
    // Tested here as well as in Delete, because the key is read and the observers are cleared
    // before Delete gets to run.
    if (!Table || !Table->Active() || Table->RecordCount() == 0)
        return false;
    // The crop observations a member of staff made stay, without their observer: they are the paddock's records,
    // not the staff member's. Cleared in the deletion's own transaction, so a refusal keeps the observer.
    const QVariant id = Table->FieldByName(KeyField(wkStaff))->AsInteger();
    // A refused deletion in a transaction of its own keeps the observers; a failure is reported by the part that
    // failed, as the deletion itself does.
    return dbUtil::RunRefusableInTransaction(dbUtil::MainDatabaseObject(), [&] {
        for (const char *table : {"CMonRecs", "CMonVitiSpecificRecs"})
            dbUtil::ExecBoundSQL(QStringLiteral("UPDATE [%1] SET LabrID = NULL WHERE LabrID = :ID")
                                     .arg(QLatin1String(table)),
                                 {{QStringLiteral("ID"), id}});
        return Delete(wkStaff, Table);
    });
}

} // namespace WorkListRecords
