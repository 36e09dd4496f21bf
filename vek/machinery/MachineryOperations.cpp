/*
 * Builds the queries behind the lists of operations and categories, and carries out the changes to
 * MachOps that touch other tables as well. Both kinds share one table and one range of IDs, so the
 * mode mostly selects wording and filters. Row 0 belongs to both kinds and must exist before a
 * deletion, because WorkList rows are moved to it. DeleteOperation does its work in one
 * transaction, while the other writes here open none of their own.
 */
#include "vek/machinery/MachineryOperations.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/DB.h"
#include "vek/base/Errors.h"
#include "vek/db/BulkTables.h"
#include "vek/db/RecordDeletion.h"
#include "vek/db/dbUtil.h"

#include <exception>

namespace MachineryOperations {

QString KindWord(TMode Mode)
{
    return Mode == omCategories ? QStringLiteral("Manual Task Category") : QStringLiteral("Machine Operation");
}

QString ListCaption(TMode Mode)
{
    return Mode == omCategories ? QStringLiteral("Manual Task Categories") : QStringLiteral("Machinery Operations");
}

QString ListSQL()
{
    // One template serves both halves of the union: the first picks row 0 with TmpOrder 1, the
    // second the remaining rows with TmpOrder 2, so row 0 sorts first whatever its description.
    // The left join keeps operations whose InternalMachOpID matches no row.
    const QString part = QStringLiteral(
        "SELECT MachOps.*, InternalMachOps.Description AS VEKOperation, %1 AS TmpOrder FROM MachOps LEFT JOIN MachOps "
        "AS InternalMachOps ON MachOps.InternalMachOpID = InternalMachOps.MachOpID WHERE MachOps.MachOpId %2 0");
    return part.arg(QStringLiteral("1"), QStringLiteral("=")) + QStringLiteral(" UNION ") +
           part.arg(QStringLiteral("2"), QStringLiteral("<>")) + QStringLiteral(" ORDER BY TmpOrder, MachOps.Description");
}

bool InMode(TMode Mode, int MachOpID, bool IsManual)
{
    return MachOpID == 0 || IsManual == (Mode == omCategories);
}

QString CategoryBoxSQL(bool CurrentOnly)
{
    // The outer brackets matter once the IsCurrent test is appended: AND binds tighter than OR, so
    // without them categories that are not current would still be listed.
    QString sql = QStringLiteral("SELECT Description, MachOPID FROM MachOps WHERE ((IsManual = True) OR (MachOpID = 0))");
    if (CurrentOnly)
        sql += QStringLiteral(" AND IsCurrent = True");
    return sql + QStringLiteral(" ORDER BY Description");
}

int HighestID(TMode Mode)
{
    return dbUtil::GetSQLIntegerDef(Mode == omCategories
                                        ? QStringLiteral("SELECT MAX(MachOpId) FROM MachOps WHERE IsManual = True")
                                        : QStringLiteral("SELECT MAX(MachOpID) FROM MachOps"),
                                    0);
}

bool AddDefaultOperations()
{
    // Looking for the row first makes repeated calls harmless: a later call finds it and returns
    // false without writing.
    if (dbUtil::RecordExists(QStringLiteral("MachOps"), {QStringLiteral("MachOpId")}, {0}))
        return false;
    dbUtil::ExecSQL(QStringLiteral("INSERT INTO MachOps (MachOpId,Description) VALUES (0,\"Any Operation\")"));
    return true;
}

bool NameExists(const QString &Name, const QString &StartName)
{
    // A record that keeps its name, or changes only its case, is let through before the table is
    // searched; otherwise it would clash with its own row.
    return Name.compare(StartName, Qt::CaseInsensitive) != 0 &&
           dbUtil::NameTaken(QStringLiteral("MachOps"), QStringLiteral("Description"), Name.trimmed());
}

void BringLocalUseInLine(int MachOpID, int ClientID, bool Local)
{
    const dbUtil::TBoundValues ids = {{QStringLiteral("Op"), MachOpID}, {QStringLiteral("Client"), ClientID}};
    try {
        // Deleting before inserting means that a repeated call with Local set does not add a
        // second row for the same pair.
        dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM ClientMachOps WHERE MachOpID = :Op AND ClientID = :Client"), ids);
        if (Local)
            dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO ClientMachOps (MachOpID, ClientID) VALUES (:Op, :Client)"),
                                 ids);
    } catch (const std::exception &) {
        // Other installations' local-use rows are theirs to keep right; a failure here changes nothing shown.
    }
}

bool DeleteOperation(TMode Mode, TDataSet *DataSet)
{
    const QString word = KindWord(Mode);
    try {
        // The values are read while the dataset still stands on the row, since the statements and
        // the deletion below need them.
        const int id = DataSet->FieldByName(QStringLiteral("MachOpId"))->AsInteger();
        const QString description = DataSet->FieldByName(QStringLiteral("Description"))->AsString();
        const QVariant internal = DataSet->FieldByName(QStringLiteral("InternalMachOpID"))->AsVariant();
        // The function's result decides the outcome: a false from the deletion, as when the user
        // declines, also undoes the two updates made before it. If operation 20 counts as 3 and
        // operation 31 counts as 20, deleting 20 leaves 31 counting as 3.
        return dbUtil::RunRefusableInTransaction(dbUtil::MainDatabaseObject(), [&] {
            const dbUtil::TBoundValues key = {{QStringLiteral("ID"), id}};
            dbUtil::ExecBoundSQL(QStringLiteral("UPDATE WorkList SET WorkList.MachOpID = 0 WHERE WorkList.MachOpID = :ID"),
                                 key);
            // The operations that counted as this one keep their built-in behaviour through what it counted as.
            dbUtil::ExecBoundSQL(QStringLiteral("UPDATE MachOps SET InternalMachOpID = :Internal WHERE InternalMachOpID "
                                                "= :ID AND MachOpID <> :Self"),
                                 {{QStringLiteral("Internal"), internal},
                                  {QStringLiteral("ID"), id},
                                  {QStringLiteral("Self"), id}});
            // This comes last so that the machines and operations naming the row have already been
            // moved off it.
            return unDBDelete::DeleteRecordWithAssociatedData(DataSet, QStringLiteral("Remove a %1").arg(word), word,
                                                              description, QStringLiteral("MachOpId"),
                                                              QString::number(id), false, true);
        });
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Delete ") + word);
        return false;
    }
}

} // namespace MachineryOperations
