#pragma once
// The one place where cropping records, jobs, crops and configuration items (paddocks, perennial crops, paddock
// seasons, crops, varieties and budgets) are deleted, together with everything that hangs on them: child rows
// under unshared keys, the job's notes, plan and project rows, the recommendation header, map links, year
// allocations, crop rows, costs and the diary.
//
// Each call runs in one transaction on the client database: the outermost call starts it and every inner call
// (and helper) joins it. A failure undoes everything the call changed: failures the routines report (a child
// table, the sprayer-method reset, one table of an all-tables statement) are shown through the error trap and the
// call then returns false; other exceptions reach the caller after the rollback. Inside a transaction the caller
// opened, a reported failure raises EAbort instead, so that the caller's rollback covers it.

#include "platform/rtl/SysUtils.h"

#include <QString>

class TDataSet;

namespace RecDelete {

// Elements of TRecDeleteOptions; element n is bit 2^n.
enum TRecDeleteOption : int {
    rdoConfirm = 0,
    rdoKeepCropRecords = 1,
    rdoUpdateCosts = 2,
    rdoListChanged = 3,
    rdoValidateDiary = 4,
    rdoExcludeBudgets = 5,
    rdoExcludeActuals = 6,
    rdoWholeCrop = 7,
    rdoKeepPestMonitoring = 8,
    rdoDeletePerennial = 9,
};
using TRecDeleteOptions = unsigned;
constexpr TRecDeleteOptions Opt(TRecDeleteOption Option)
{
    return 1u << Option;
}
constexpr bool Has(TRecDeleteOptions Options, TRecDeleteOption Option)
{
    return (Options & Opt(Option)) != 0;
}
// {rdoConfirm, rdoUpdateCosts, rdoListChanged, rdoValidateDiary} = 29.
constexpr TRecDeleteOptions DefaultRecDeleteOptions =
    Opt(rdoConfirm) | Opt(rdoUpdateCosts) | Opt(rdoListChanged) | Opt(rdoValidateDiary);

// Kinds of DeleteFromConfig.
enum TConfigKind : int { ckPaddock = 0, ckPerennialCrop = 1, ckPaddockSeason = 2, ckCrop = 3, ckVariety = 4, ckBudget = 5 };

// Deletes the dataset's current record; TableName is its record table or a record-kind name of the catalogue
// (the crop-monitoring and hay, straw and fodder kinds). A main-crop sowing record (or, with rdoWholeCrop, a
// perennial work row) takes its whole crop. True when something was deleted; false when the user declined or a
// reported failure undid the call.
bool DeleteJobOrRecord(TDataSet *DataSet, const QString &TableName, TRecDeleteOptions Options);
// The same with the dataset's name as its table.
bool DeleteJobOrRecord(TDataSet *DataSet, TRecDeleteOptions Options);

// The current record with its child rows, job-level rows and follow-up recalculations; no question.
void DeleteRecAndChildRecs(TDataSet *DataSet, const QString &TableName, TRecDeleteOptions Options);
// Every row of one record table of the paddock (PdkID > 0), season (non-empty), crop code (non-empty) and
// PABRID (-999: any) of the current client, each through DeleteRecAndChildRecs.
void DeleteCropRecsFromTable(const QString &TableName, int PdkID, const QString &Year, TRecDeleteOptions Options,
                             int PABRID, const QString &CropCode);

// Deletes a configuration item with everything that depends on it (kinds of TConfigKind); asks nothing. False for
// a kind outside 0 to 5 (nothing changes) and after a reported failure (everything undone).
bool DeleteFromConfig(int Kind, int ID, const QString &Year, const QString &CropCode, int PABRID,
                      const QString &FarmName, const QString &PdkName);
// The shorter forms other screens call: a crop, variety or budget (no year or names), and a paddock-season.
bool DeleteFromConfig(int Kind, int ID);
bool DeleteFromConfig(int Kind, int ID, const QString &Year);

// Whether deleting the job would remove the planting of a perennial crop that exists in the current season only.
bool JobHasNewPerennialPlanting(int JobNo);
// Outside a conversion: the job holds an actual main-crop sowing record whose crop has records of other jobs.
bool JobHasLinkedMainCropSowing(int JobNo);
// The crop row's perennial crop when exactly one PerennialCrops row of the paddock has it; -999 otherwise.
int GetSinglePerennialID(int PdkID, const QString &Year, const QString &CropCode, int PABRID);
// The perennial crop of the paddock is in use in the current season only, and Year is that season.
bool IsPerennialOfThisSeasonOnly(int PerennialID, int PdkID, const QString &Year);
// The perennial crop's setup rows (PerennialCrops, PerennialRowDetail, PerennialRowSections); always true.
bool DeletePerennialSetup(int PerennialID);

// Every cropping record (actuals, plans, recommendations, verifiable records and budgets) whose KeyField equals
// KeyValue, each through DeleteRecAndChildRecs with its costs recomputed (a budget's in its own budget mode).
// Returns the number of records deleted. Used when a list item the records refer to is deleted.
int DeleteRecordsWithKey(const QString &KeyField, const QString &KeyValue);
// Installs DeleteRecordsWithKey as the records deletion of unDBDelete::DeleteRecordWithAssociatedData, and the
// paddock diary's record deletion (PadView::TDiaryServices).
void Register();

// Deletes the table's rows where the field equals the value (nothing for an empty field or value), logged.
void DoChildTableDelete(const QString &FieldName, const QString &Value, const QString &TableName);

// The field's value, or Default when the dataset has no such field. A read failure is reported and raised again.
int SafeFieldAsInteger(TDataSet *DataSet, const QString &FieldName, int Default);
double SafeFieldAsDouble(TDataSet *DataSet, const QString &FieldName, double Default);
QString SafeFieldAsString(TDataSet *DataSet, const QString &FieldName, const QString &Default);

// Rows of a record table (joined to PABR) whose field equals the value, or is NULL for an empty value.
int CountRecsWithValue(const QString &TableName, const QString &FieldName, const QString &Value);
int CountRecsWithTwoValues(const QString &TableName, const QString &Field1, const QString &Value1,
                           const QString &Field2, const QString &Value2);

// The physical record table of a dataset name: a cropping record or laboratory test table as named, otherwise
// the catalogue's table of the record kind; raises the catalogue's "Unknown RecsID" error for anything else.
QString ResolveRecordTableName(const QString &Name);

} // namespace RecDelete
