/*
 * Brings a client's built-in data up to date by building a list of named steps and passing it to
 * DataUpdates::RunUpdateSteps. InitialiseSystemData chooses the steps from the validation options
 * and the crop-only flag. Most steps are short SQL statements on the client database, but some
 * change the register or the queries database instead. Position in the list matters where one step
 * builds on another, as with the two machine operation steps and the two livestock type steps.
 */
#include "vek/clients/SystemData.h"

#include "lib/ovdata/ConfigFiler.h"
#include "vek/clients/DataUpdates.h"
#include "vek/clients/PostDDFRoutines.h"
#include "vek/db/URI.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/db/Settings.h"

#include <QStringList>

namespace SystemData {
namespace {

using dbUtil::Quote;

// Adds the activities and operations whose IDs the client lacks; existing rows are neither changed
// nor removed. Activity 28 and operation 1188 are never copied, while activity 29 and operation
// 1189 are copied only when IsOrbanvale is true.
void UpdateActivitiesAndOperations()
{
    dbUtil::DebugLogLine(QStringLiteral(" Function : UpdateActivitiesAndOperations"));
    const QString in = PostDDFRoutines::QueriesInClause();
    const bool orbanvale = CompanySettings::IsOrbanvale();
    // ClientID is taken from the master row here, unlike the default rows added after a schema
    // change, which get 0.
    QString activities = QStringLiteral("INSERT INTO Activities (ClientID, Activity, ActivityID, UsesPaddocks, "
                                        "UsesCroppedAreas, MultipleAllowed, NeedArea, UniqueCrops, GroupIndex, "
                                        "Disabled, Tips) SELECT M.ClientID, M.Activity, M.ActivityID, M.UsesPaddocks, "
                                        "M.UsesCroppedAreas, M.MultipleAllowed, M.NeedArea, M.UniqueCrops, "
                                        "M.GroupIndex, M.Disabled, M.Tips FROM Activities AS M%1 WHERE (M.ActivityID "
                                        "NOT IN (SELECT ActivityID FROM Activities)) AND (M.ActivityID <> 28)")
                             .arg(in);
    // This works only because the statement ends in its WHERE conditions; anything added after
    // them, such as an ORDER BY, would have to come after this line.
    if (!orbanvale)
        activities += QStringLiteral(" AND (M.ActivityID <> 29)");
    dbUtil::ExecSQL(activities);
    // Operations refer to activities through PrimaryActivityID, so the activities are inserted
    // first.
    QString operations =
        QStringLiteral("INSERT INTO Operations (OperationID, PrimaryActivityID, GroupID, Operation, MonoActivity, "
                       "Info, Disabled, LSEventID, LSAssociated) SELECT M.OperationID, M.PrimaryActivityID, M.GroupID, "
                       "M.Operation, M.MonoActivity, M.Info, M.Disabled, M.LSEventID, M.LSAssociated FROM Operations "
                       "AS M%1 WHERE (M.OperationID NOT IN (SELECT OperationID FROM Operations)) AND (M.OperationID "
                       "<> 1188)")
            .arg(in);
    if (!orbanvale)
        operations += QStringLiteral(" AND (M.OperationID <> 1189)");
    dbUtil::ExecSQL(operations);
}

void SystemHarvRecs3()
{
    dbUtil::RunSQL(QStringLiteral("UPDATE Activities SET MultipleAllowed = True, UniqueCrops = True WHERE ActivityID = 14"));
}

// Replaces the built-in machine operations with the master ones and keeps the user's own. The
// delete must come first, or the NOT IN test would find the old built-in rows and skip their
// replacements. A master row whose MachOpID is taken by a user's row is left out: if the user owns
// 40, master row 40 is not inserted.
void SystemMachOps1()
{
    dbUtil::RunSQL(QStringLiteral("DELETE FROM MachOps WHERE UserDefined = 0"));
    dbUtil::RunSQL(QStringLiteral("INSERT INTO MachOps (MachOpID, Description, UserDefined, StyleID, IsCurrent, "
                                  "IsManual, URI) SELECT M.MachOpID, M.Description, M.UserDefined, M.StyleID, "
                                  "M.IsCurrent, M.IsManual, M.URI FROM MachOps AS M%1 WHERE (M.UserDefined = 0) AND "
                                  "(M.MachOpID NOT IN (SELECT MachOpID FROM MachOps))")
                       .arg(PostDDFRoutines::QueriesInClause()));
}

// Only nulls are filled, so a flag already set either way is kept. It is listed after
// SystemMachOps1 and so also covers rows that step copied with empty flags.
void SystemMachOps2()
{
    dbUtil::RunSQL(QStringLiteral("UPDATE MachOps SET IsManual = False WHERE IsManual IS NULL"));
    dbUtil::RunSQL(QStringLiteral("UPDATE MachOps SET IsCurrent = True WHERE IsCurrent IS NULL"));
}

void SystemCAFodder2()
{
    dbUtil::RunSQL(QStringLiteral("UPDATE Activities SET UsesCroppedAreas = True WHERE ActivityID = 8"));
}

// Removes only the shared layouts, those without a user name; layouts stored for a particular user
// stay.
void FixBrowseViewLayouts1()
{
    dbUtil::RunSQL(QStringLiteral("DELETE FROM Config WHERE ([Domain] Like ") + Quote(QStringLiteral("BV*")) +
                   QStringLiteral(") AND (UserName IS NULL)"));
}

// Deletes by exact domain name and without a condition on the user, so every user's copy goes.
// This is the register's Config table, not the client's one that FixBrowseViewLayouts1 cleans.
void RemoveOldFormLayoutRecords2()
{
    static const char *const layouts[] = {"NotesFormLayout",
                                          "LSNotesFormLayout",
                                          "ContactsSearchFormLayout",
                                          "InvSOHFormLayout",
                                          "LS_QA_BaleLayout",
                                          "LS_WoolBaleLayout",
                                          "LSProduceRegisterFormLayout",
                                          "LSSANFormLayout",
                                          "GraphFormFormLayout",
                                          "InvFormLayout",
                                          "LS_QA_Layout",
                                          "AcquirerCropSeasonAssignmentsFormLayout",
                                          "FavRepsFormLayout",
                                          "ReportPreviewerFormLayout",
                                          "BrowseFormLayout",
                                          "InvHarvFormLayout",
                                          "DataMaintFormLayout",
                                          "MapReportsFormLayout",
                                          "FarmHealthStatusFormLayout"};
    QStringList quoted;
    for (const char *layout : layouts)
        quoted << Quote(QString::fromLatin1(layout));
    dbUtil::ExecClientsAndBudgetsSQL(QStringLiteral("DELETE FROM Config WHERE [Domain] IN (%1)")
                                         .arg(quoted.join(QStringLiteral(", "))));
}

// The names follow "Seed Requisition - <season>"; the desktop engine's wild card is "*".
void UpdateBudgetTypes1()
{
    // Both patterns are anchored at the start of the name, so they cannot match the same row.
    // "Seed Requisition - 2010" gets type 2, and "Autumn Revision - Seed Requisition - 2010" gets
    // only type 3.
    const QString seed = QStringLiteral("Seed Requisition");
    dbUtil::RunSQL(QStringLiteral("UPDATE PABR SET BudgetType = 2 WHERE PABRName LIKE ") +
                   Quote(seed + QStringLiteral(" - *")));
    dbUtil::RunSQL(QStringLiteral("UPDATE PABR SET BudgetType = 3 WHERE PABRName LIKE ") +
                   Quote(QStringLiteral("Autumn Revision - ") + seed + QStringLiteral(" - *")));
}

// Users explicitly set to inactive stay so; only rows with no value yet become active.
void MakeUsersActive()
{
    dbUtil::ExecClientsAndBudgetsSQL(QStringLiteral("UPDATE CurrentUsers SET Active = True WHERE Active IS NULL"));
}

// The values are copied before the column that holds them is dropped. Both statements go through
// the NoError call because both fail where the old column is already gone. The table belongs to
// the queries database, not to the client.
void DropIsImportExportConfigListsExcludedColumn()
{
    dbUtil::ExecQueriesSQLNoError(
        QStringLiteral("UPDATE TableList SET IsImportExportConfigListsExcl = IsImportExportConfigListsExcluded"));
    dbUtil::ExecQueriesSQLNoError(QStringLiteral("ALTER TABLE TableList DROP COLUMN IsImportExportConfigListsExcluded"));
}

// Turns zeros into nulls, which SQL aggregates skip: the average of 0 and 1200 is 600, but with
// the zero made null it is 1200.
void FixPastureRecsZeros1()
{
    dbUtil::RunSQL(QStringLiteral("UPDATE PastureRecs SET Tdm = NULL WHERE Tdm = 0"));
    dbUtil::RunSQL(QStringLiteral("UPDATE PastureRecs SET PGR = NULL WHERE PGR = 0"));
}

void UpdateUnitsTable1()
{
    dbUtil::RunSQL(QStringLiteral("UPDATE Units SET Unit = NULL WHERE UnitID = 0"));
}

// Updates the type if its ID exists and inserts it otherwise. An existing row keeps its URI and
// UserDefined value but loses any name the user gave it; a new row is marked as built in and gets
// a fresh URI.
void SetLivestockType(int TypeID, const QString &Name)
{
    if (dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT COUNT(*) FROM LivestockTypes WHERE TypeID = %1").arg(TypeID), 0,
                                dbUtil::CurrentDataAlias) > 0)
        dbUtil::RunSQL(QStringLiteral("UPDATE LivestockTypes SET TypeName = %1 WHERE TypeID = %2")
                           .arg(Quote(Name), QString::number(TypeID)));
    else
        dbUtil::RunSQL(QStringLiteral("INSERT INTO LivestockTypes (TypeID, TypeName, UserDefined, URI) VALUES "
                                      "(%1,%2,0,%3)")
                           .arg(QString::number(TypeID), Quote(Name), Quote(URI::GenerateURI())));
}

void SystemLSTypes1()
{
    SetLivestockType(0, QStringLiteral("Cattle"));
    SetLivestockType(1, QStringLiteral("Sheep"));
    SetLivestockType(2, QStringLiteral("Horses"));
    SetLivestockType(3, QStringLiteral("Goats"));
    SetLivestockType(4, QStringLiteral("Pigs"));
    SetLivestockType(99, QStringLiteral("Other"));
}

// Must follow SystemLSTypes1, which names type 0 "Cattle" and would undo the new name if it ran
// later. Type 0 is changed by a plain UPDATE that adds no row, whereas types 5 and 6 are inserted
// when absent.
void SystemLSTypes2()
{
    dbUtil::RunSQL(QStringLiteral("UPDATE LivestockTypes SET TypeName = 'Beef Cattle' WHERE TypeID = 0 "));
    SetLivestockType(5, QStringLiteral("Dairy Cattle"));
    SetLivestockType(6, QStringLiteral("Deer"));
}

void UpdateCrutching1()
{
    dbUtil::RunSQL(QStringLiteral("UPDATE LS_MobRecs SET ActivityID = 14 WHERE IsCrutching = True"));
}

// Marks every row as current, including any that had been switched off, but only when livestock is
// in use.
void MakeWoolBrandsCurrent1()
{
    if (Version::Flags().UseLivestock)
        dbUtil::RunSQL(QStringLiteral("UPDATE LS_WoolList SET IsCurrent = True"));
}

// The lock limit belongs to the desktop engine's registry keys; the SQLite files have no such limit.
void SetMaxLocksPerFile()
{
    dbUtil::DebugLogLine(QStringLiteral(" Function : SetMaxLocksPerFile - no lock limit to set for this database "
                                        "engine"));
}

// A single pump already flagged ends the step, which protects flags set earlier. Otherwise every
// row is written: True for the pump named "Emitters" and False for the rest, including pumps
// without a name.
void SetEmitterPumpFlag()
{
    if (dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT COUNT(*) FROM PumpList WHERE PumpList.IsEmitterPump = True"), 0,
                                dbUtil::CurrentDataAlias) != 0)
        return;
    dbUtil::RunSQL(QStringLiteral("UPDATE PumpList SET IsEmitterPump = IIF(Pump = ") + Quote(QStringLiteral("Emitters")) +
                   QStringLiteral(", True, False)"));
}

// Clears the old combined settings from the register by prefix, then the three separate mode
// domains through ConfigFiler.
void NewAreaSelectionAndCostModes3()
{
    dbUtil::ExecClientsAndBudgetsSQLNoError(QStringLiteral("DELETE FROM Config WHERE [Domain] LIKE ") +
                                            Quote(QStringLiteral("NewAreaSelectionAndCostModes*")));
    for (const char *domain : {"AreaSelectionMode", "PaddockCostsAllocationMode", "PdkYearViewListMode"})
        ConfigFiler::ClearConfigDomain(4, QString::fromLatin1(domain));
}

} // namespace

// The list holds 19 steps when client data is processed, 15 of them in a crop-only installation,
// and just SetMaxLocksPerFile when client data is not processed.
void InitialiseSystemData(TValidateOptions Options, TProgress *Progress)
{
    DataUpdates::TUpdateStepList steps;
    const bool client = DataUpdates::ClientDataProcessed(Options);
    const bool cropOnly = Version::Flags().UseCropOnly;
    // Captures the list by reference, so steps are stored in the order of the calls below. A new
    // step belongs after those whose results it relies on.
    auto add = [&steps](const char *Name, std::function<void()> Proc) {
        steps.push_back({QString::fromLatin1(Name), std::move(Proc)});
    };
    if (client) {
        add("", UpdateActivitiesAndOperations);
        add("SystemHarvRecs3", SystemHarvRecs3);
        add("SystemMachOps1", SystemMachOps1);
        add("SystemMachOps2", SystemMachOps2);
        add("SystemCAFodder2", SystemCAFodder2);
        add("FixBrowseViewLayouts1", FixBrowseViewLayouts1);
        add("RemoveOldFormLayoutRecords2", RemoveOldFormLayoutRecords2);
        add("UpdateBudgetTypes1", UpdateBudgetTypes1);
        add("MakeUsersActive", MakeUsersActive);
        add("DropIsImportExportConfigListsExcludedColumn", DropIsImportExportConfigListsExcludedColumn);
        add("FixPastureRecsZeros1", FixPastureRecsZeros1);
        add("UpdateUnitsTable1", UpdateUnitsTable1);
        // The livestock tables are left untouched in a crop-only installation.
        if (!cropOnly) {
            add("SystemLSTypes1", SystemLSTypes1);
            add("SystemLSTypes2", SystemLSTypes2);
            add("UpdateCrutching1", UpdateCrutching1);
            add("MakeWoolBrandsCurrent1", MakeWoolBrandsCurrent1);
        }
    }
    add("SetMaxLocksPerFile", SetMaxLocksPerFile);
    if (client) {
        add("SetEmitterPumpFlag", SetEmitterPumpFlag);
        add("NewAreaSelectionAndCostModes3", NewAreaSelectionAndCostModes3);
    }
    DataUpdates::RunUpdateSteps(
        QStringLiteral("SystemData.InitialiseSystemData()"), 4, steps, Options, Progress,
        QStringLiteral("One or more errors were encountered when attempting to initialise this Application Data."));
}

} // namespace SystemData
