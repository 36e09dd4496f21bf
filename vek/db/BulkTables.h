#pragma once
// Work that treats many tables alike: one statement over every registered table carrying given fields (deleting
// one client's or one paddock's rows everywhere), removing obsolete tables, copying a table or the rows of a query,
// one aggregate over a list of tables, one value from any database, and a snapshot of the rows a condition
// selects that can be put back.
//
// Values that select rows are bound as parameters, never pasted into the statements: a key typed by a user or read
// from an import file cannot change what a statement does.

#include "lib/ovdata/ovData.h"
#include "vek/db/GlobalPaths.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace dbUtil {

// The 28 tables that older versions left behind, in their fixed order.
const QStringList &ObsoleteTables();
// The registered table names ("TableList", or "MappingTableList" with Mapping), read once from the
// query-definition database; names starting "z" are never registered.
const QStringList &RegisteredTables(bool Mapping);
// Forgets both name lists, so the next use reads them again (a different query-definition database).
void ClearTableListCaches();
// The registered tables of the main database that have every one of the fields.
QStringList TablesWithFields(const QStringList &FieldNames);

// Removes obsolete and unregistered names from Names (compared without regard to case), then drops the obsolete
// tables of the main database.
void RemoveUnlistedTables(QStringList &Names, bool Mapping);
// Drops every obsolete table of the main database except the "ZDDF..." ones and those registered again; errors
// are ignored.
void DropObsoleteTables();

// The client's main database object: the lists data module's when it is open, else the session's for
// CurrentDataAlias. Its transaction is the one every query on the main database joins.
TDatabase *MainDatabaseObject();
TDatabase *WorkDatabaseObject();
// The alias of the file behind the client's database (the database named CurrentDataAlias), for a database object
// of one's own on that file: "VekLocal" names a database, and in the program no alias of that name exists.
QString CurrentDataAliasName();
// Runs Work inside Database's transaction: the one already open (the caller's, who decides its end), or one
// started here, committed afterwards and rolled back when Work raises.
void RunInTransaction(TDatabase *Database, const std::function<void()> &Work);
// Runs Work so that a failure undoes all of it and only it: in a transaction started here, or, when the caller
// already holds one, in a savepoint of it (released when Work ends, rolled back to when Work raises; the caller's
// earlier work stays). The error propagates.
void RunInSavepoint(TDatabase *Database, const std::function<void()> &Work);
// RunInTransaction for work the user may refuse (a deletion that asks first): Work says whether it went ahead. A
// refusal, or an EAbort, rolls a transaction started here back and gives False; inside the caller's transaction
// the caller decides (an EAbort passes on). Other errors propagate after the rollback.
bool RunRefusableInTransaction(TDatabase *Database, const std::function<bool()> &Work);

// Runs Prefix + " " + table + " " + Suffix on every registered table of Database (nullptr: the main database)
// whose name matches Pattern (empty: all) and that has the fields: FieldNames is one name (a text) or a list of
// names that must all be present. "%s" in Prefix and Suffix stands for the table name. ExcludedTables is a list
// of names or null. Params, when given, are bound to the statement of every table. A DELETE first hands the rows
// to the edit/delete log. The first failing table is reported through the error trap (with the table and both
// pieces of SQL) and ends the run with False; with UseTransaction the tables done before it are rolled back.
// Inside a transaction the caller already holds on Database, the run joins it and the caller decides.
bool SQLOperateOnAllWildCard(const QString &Prefix, const QString &Suffix, const QString &Pattern,
                             const QVariant &FieldNames, const QVariant &ExcludedTables, bool UseTransaction,
                             TDatabase *Database, const QString &Context, bool Mapping, bool KeepConnected,
                             const TParams *Params = nullptr);
bool SQLOperateOnAll(const QString &Prefix, const QString &Suffix, const QVariant &FieldNames,
                     const QVariant &ExcludedTables, bool UseTransaction, TDatabase *Database, const QString &Context,
                     bool Mapping, bool KeepConnected, const TParams *Params = nullptr);
// Deletes the rows whose FieldName equals Value from every registered table of the main database that has the
// field, in one transaction. Value is bound (a number, a text, a date), whatever it holds.
// With ClientID given (not null), a table that has a ClientID field loses only that client's rows: a reserved key
// (the agistment farm) is shared by every client of the file.
bool DeleteFromAllTables(const QString &FieldName, const QVariant &Value, const QString &Context,
                         const QVariant &ExcludedTables, const QVariant &ClientID = QVariant());
// Operation + " " + Table + " " + Clause on the main database in its own transaction; errors propagate after the
// rollback.
bool SQLOperateOnTable(const QString &Operation, const QString &Clause, const QString &Table);

// Recreates TableName in the main (baVEK) or work (baVEKWork) database with Source's fields (no indexes) and
// copies every row; failures go to the error trap.
void CopyTable(TDataSet *Source, const QString &TableName, Global::TVekAlias Target);
// Whether Alias names the work database: false for the data alias or none; any other name raises "Unsupported
// Database Name "<name>"".
bool IsWorkAlias(const QString &Alias);
// A query of SQL opened on the data alias (or none) or the work alias; any other raises as IsWorkAlias.
std::unique_ptr<TovQuery> OpenQueryOnAlias(const QString &Alias, const QString &SQL, int Options);
// Appends the rows of SourceSQL to the live result of TargetSQL. An alias is CurrentDataAlias (or empty) or
// CurrentWorkAlias; any other name raises "Unsupported Database Name". Failures go to the error trap.
void CopyRecords(const QString &SourceAlias, const QString &SourceSQL, int SourceOptions, const QString &TargetAlias,
                 const QString &TargetSQL, int TargetOptions, const QString &ExcludedFields);
// Copies the current record of Source into the record Target is editing: same-named data fields, never an
// auto-increment key or an excluded field (a comma-separated list); GUID, RemoteGUID, ServerGUID, dbPostDate and
// dbPostUser get fresh values.
void CopyRecordFields(TDataSet *Source, TDataSet *Target, const QString &ExcludedFields);

// Aggregate kinds of GetValueFromTableList.
enum TTableListAggregate : int { taSum = 0, taMinimum = 1, taMaximum = 2, taSum3 = 3, taFirst = 4 };
// One aggregate of Expression over "SELECT Expression FROM [table] Condition" for each table of TableList (a
// list), joined with UNION ALL. A sum that meets a NULL (without SkipNulls) is NULL and gives Default. Errors set
// Result to 0 and are reported (ReportErrors) or raised.
void GetValueFromTableList(Global::TVekAlias AliasKind, const QVariant &TableList, int Kind, const QString &Expression,
                           const QString &Condition, bool SkipNulls, const QVariant &Default, bool ReportErrors,
                           QVariant &Result);
// Result := the field's value of the first row of "SELECT Expression AS FieldName FROM Table WHERE Condition" on
// Alias (empty: the main database), or Default; errors are reported and leave Default.
void GetValueFromDB(const QString &Alias, const QString &Table, const QString &Expression, const QString &FieldName,
                    const QString &Condition, const QVariant &Default, QVariant &Result);

// A snapshot: a list of rows, each the list of its field values in field order; null when none was taken.
using TDatasetSnapshot = QVariant;
void TakeDatasetSnapshot(TDatasetSnapshot &Snapshot, Global::TVekAlias AliasKind, const QString &Table,
                         const QString &Condition);
// Replaces the rows the condition selects by the snapshot's rows, all or nothing: a failure leaves the table as it
// was and propagates. A null snapshot does nothing.
void RestoreDatasetSnapshot(const TDatasetSnapshot &Snapshot, Global::TVekAlias AliasKind, const QString &Table,
                            const QString &Condition);

} // namespace dbUtil
