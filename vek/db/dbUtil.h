#pragma once
// The program's procedural data-access layer: queries on the program's named databases, uniform opening and
// closing of datasets, statement runners, single-value readers, the shared fetch query, record tests and logged
// deletes; SQL text building in the desktop engine's dialect; database-level operations, the query cache and the
// trace log "VekDebug.txt".
//
// Every "main" routine reads CurrentDataAlias when it runs, so code that points it at another database for a
// bulk operation redirects them all at once (and must put it back in a finally step).
// Three error styles live side by side: raising (ExecSQL, the readers, RecordExists, DeleteWhere), reporting
// through the error trap and carrying on (SafeOpenDataset, SafeCloseDataset, FetchSQL, TryExecSQL, ...), and
// silent (the ...NoError runners, open option 16).

#include "vek/db/Context.h"
#include "lib/ovdata/ovData.h"
#include "platform/db/MemTable.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/Registry.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

class TCustomDDF;

// The design-time SQL of one query, kept by data modules that rewrite their queries at run time.
class TRecSQL {
public:
    QString SQL;
};

// One record of the query cache file.
class TovQueryRec {
public:
    QString Key1;
    QString Key2;
    QString SQL;
};

namespace Global {
enum class TVekAlias;
}

namespace dbUtil {

// ---------------------------------------------------------------------------------------------------------------
// Databases by name

// The current client's main database ("VekLocal") and the work database ("VekWorkLocal").
inline QString &CurrentDataAlias = AppContext::Current.Session.CurrentDataAlias;
inline QString &CurrentWorkAlias = AppContext::Current.Session.CurrentWorkAlias;
extern const QString QueriesAlias;           // "VEKQueriesLocal": report definitions and metadata
extern const QString ClientsAndBudgetsAlias; // "VEKCBLocal": the client register

// Open options (a bit set).
enum TOpenOption : int { ooLive = 1, ooReRaise = 8, ooSilent = 16 };

// ---------------------------------------------------------------------------------------------------------------
// Query factories. A text whose first six characters (trimmed) are not "SELECT" gets "SELECT * FROM " in front,
// so a table name (with or without a WHERE clause) opens the table. The query is returned even when opening
// failed and was reported (it is then inactive).

std::unique_ptr<TovQuery> OpenQuery(const QString &SQL, int Options = 0);
std::unique_ptr<TovQuery> OpenWorkQuery(const QString &SQL, bool Live = false);
std::unique_ptr<TovQuery> OpenWorkQueryEx(const QString &SQL, int Options = 0);
std::unique_ptr<TovQuery> OpenQueriesQuery(const QString &SQL, bool Live = false);
std::unique_ptr<TovQuery> OpenClientsAndBudgetsQuery(const QString &SQL, bool Live = false, int Options = 0);
// Values for the ":Name" parameters of a statement: names and other typed text reach SQL this way, never pasted.
using TBoundValues = QList<std::pair<QString, QVariant>>;
// A read-only query on the database (the client's when empty) with the values bound and opened; errors propagate.
std::unique_ptr<TovQuery> OpenBoundQuery(const QString &SQL, const TBoundValues &Values,
                                         const QString &Database = QString());
// Runs a statement on the database (the client's when empty) with the values bound; errors propagate.
void ExecBoundSQL(const QString &SQL, const TBoundValues &Values, const QString &Database = QString());
// Binds the values to the query's parameters of those names.
void BindValues(TovQuery &Query, const TBoundValues &Values);
// Loads the memory table, with the query's structure, from a live work query.
void LoadMemTableFromWorkSQL(TMemTable *MemTable, const QString &SQL);

// ---------------------------------------------------------------------------------------------------------------
// Opening and closing

// Opens an inactive dataset. Errors: option 8 raises them, option 16 (or "No current record") swallows them,
// otherwise they go to the error trap as "Open Dataset"; the dataset then stays closed.
void SafeOpenDataset(TDataSet *DataSet, int Options = 0);
// Closes (and unprepares) the dataset; errors reset the busy cursor and go to the error trap as "Close Dataset".
void SafeCloseDataset(TDataSet *DataSet);

// ---------------------------------------------------------------------------------------------------------------
// Statements

void ExecSQL(const QString &SQL);
void RunSQL(const QString &SQL);
void ExecSQLNoError(const QString &SQL);
void ExecSQLFmt(const QString &Fmt, std::initializer_list<TVarRec> Args);
// Numbers formatted with "." as decimal and "," as thousands separator, whatever the locale.
void ExecSQLFmtDot(const QString &Fmt, std::initializer_list<TVarRec> Args);
// Reports a failure through the error trap with Context as routine name; False then.
bool TryExecSQL(const QString &SQL, const QString &Context);
void ExecSQLOnAlias(const QString &SQL, const QString &Alias);
void ExecSQLOnDatabase(TovDatabase *Database, const QString &SQL);
void ExecWorkSQL(const QString &SQL);
void RunWorkSQL(const QString &SQL);
void ExecWorkSQLNoError(const QString &SQL);
void ExecClientsAndBudgetsSQL(const QString &SQL);
void ExecClientsAndBudgetsSQLNoError(const QString &SQL);
void ExecQueriesSQL(const QString &SQL);
void ExecQueriesSQLNoError(const QString &SQL);

// ---------------------------------------------------------------------------------------------------------------
// The shared fetch query: one query, recreated by every FetchSQL; the caller reads it and must call ClearSQL.
// A forgotten ClearSQL is reported by the next FetchSQL.

TovQuery *FetchSQL(const QString &SQL, int Options = 0);
void ClearSQL();
// The shared query, or nullptr before the first FetchSQL.
TovQuery *FetchQuery();
// 1 SELECT, 2 UPDATE, 3 DELETE, 4 INSERT, 5 DROP TABLE/INDEX, ALTER, CREATE, 6 TRANSFORM, from the first six
// characters as given; raises EDatabaseError for anything else.
int GetSQLStatementType(const QString &SQL);

// ---------------------------------------------------------------------------------------------------------------
// Single values: the first field of the first row, or the default when there is none or it is NULL.

// A Boolean field gives -1 for true; an empty text gives Default without a query.
int GetSQLIntegerEx(const QString &SQL, int Default, const QString &Alias);
int GetSQLInteger(const QString &SQL);
int GetSQLIntegerDef(const QString &SQL, int Default);
double GetSQLFloat(const QString &SQL, const QString &Alias, double Default);
TDateTime GetSQLDateTime(const QString &SQL, const QString &Alias, TDateTime Default);
TDateTime GetSQLDate(const QString &SQL, const QString &Alias, TDateTime Default);
QString GetSQLString(const QString &SQL, const QString &Default, const QString &Alias);
// "SELECT Expression FROM Table [WHERE Condition]" through the fetch query.
int GetIntegerFromTable(const QString &Expression, const QString &Table, const QString &Condition);

// ---------------------------------------------------------------------------------------------------------------
// Records and fields

// "select count(*) from Table", "where", then "Name= :Name" per field ("and " before all but the first).
QString BuildRecordExistsSQL(const QString &Table, const QStringList &FieldNames);
bool RecordExists(const QString &Table, const QStringList &FieldNames, const QVariantList &Values);
bool RecordExistsInWork(const QString &Table, const QStringList &FieldNames, const QVariantList &Values);
bool RecordExistsOnAlias(const QString &Alias, const QString &Table, const QStringList &FieldNames,
                         const QVariantList &Values);
// The one rule of every duplicate-name check: two names are the same when they differ only in the case of their
// letters, any letter (not only ASCII), or in blanks around them. SameNameCondition gives the condition comparing the field with the
// parameter ":Param"; NameTaken counts the rows of Table on the client database holding Name, limited to the rows
// whose KeyFields equal KeyValues (for example the crop a variety belongs to).
QString SameNameCondition(const QString &Field, const QString &Param);
bool NameTaken(const QString &Table, const QString &NameField, const QString &Name, const QStringList &KeyFields = {},
               const QVariantList &KeyValues = {});
// True when no record of the dataset holds Value in the field(s); the current record is kept.
bool Unique(TDataSet *DataSet, const QString &FieldNames, const QVariant &Value);
void SetFieldIfExists(TDataSet *DataSet, const QString &FieldName, const QVariant &Value);
// Sets a read-only field, then tells the data source's data-change handler (DataSource may be nullptr).
void ForceFieldValue(TField *Field, const QVariant &Value, TDataSource *DataSource);
TDateTime GetCurrentDateTime();
// The clock behind GetCurrentDateTime, the trace stamps, the record URIs and the SQL functions Date(), Now() and
// Time() (the program clock of platform/rtl); nullptr puts the system clock back.
struct TClock : std::function<TDateTime()> {
    using function::function;
    using function::operator=;
};
// Called by report code after setting a query's SQL and before opening it.
void QuerySQLHook(TovQuery *Query);
// The command line holds "-readonly" or "/readonly" in any case.
bool IsReadOnlyMode();

// Hands the rows about to go to the edit/delete log, then deletes them.
void DeleteWhere(const QString &Table, const QString &Condition);
// DeleteWhere; a failure goes to the error trap as Context + " - " + Table.
void TryDeleteWhere(const QString &Table, const QString &Condition, const QString &Context);

// ---------------------------------------------------------------------------------------------------------------
// SQL text building

// The text between single quotes, or double quotes when it holds a single quote; raises when it holds both.
QString Quote(const QString &Text);
QString StrToSQL(const QString &Text);
// Between single quotes with single quotes doubled.
QString QuoteSQLString(const QString &Text);
QString QuoteOrNull(const QString &Text);
QString IntOrNull(int Value);
QString EqualsQuotedOrIsNull(const QString &Text);
QString EqualsIntOrIsNull(int Value);
// "#m/d/yyyy#"; with NullForNoDate a date of 0 or less gives "NULL".
QString DateToSQL(TDateTime Date, bool NullForNoDate = false);
QString StrDateToSQL(const QString &Text, bool NullIfBlank);
// "#m/d/yyyy hh.nn.ss am#"
QString DateTimeToSQL(TDateTime DateTime);
// Up to 15 significant digits with "." as decimal separator.
QString FloatToSQL(double Value);
QString FormatFloatSQL(const QString &Format, double Value);
double StrToFloatSQL(const QString &Text);

// ANDs Condition (bracketed) into every UNION part, before GROUP BY or PIVOT; the ORDER BY stays last.
// On failure the text is left as it was and the error goes to the error trap.
void InsertSQLWhere(QString &SQL, const QString &Condition);
QString InsertSQLWhereText(const QString &SQL, const QString &Condition);
// Removes the WHERE clause of every UNION part, keeping GROUP BY and PIVOT tails.
void DeleteSQLWhere(QString &SQL);

// The ORDER BY term for one field of a statement (the expression behind a select-list alias).
QString GetSQLField(const QString &SQL, const QString &FieldName, const QString &Direction);
// Rewrites the query's ORDER BY from fields separated by ";" and one letter per field ("D" descending).
void SetSQLSortOrder(TovQuery *Query, const QString &FieldList, const QString &Directions);
void SetSQLTextSortOrder(QString &SQL, const QString &FieldList, const QString &Directions);

// Replaces OldName as a whole word (any case) by NewName.
void ReplaceTableNameInSQL(QString &SQL, const QString &OldName, const QString &NewName);
// Closes the dataset and points its SQL or table at NewName; it is left closed.
void ReplaceTableNameInDataset(TDataSet *DataSet, const QString &OldName, const QString &NewName);
// Pattern once per non-empty element of TableList (a list), "%s" replaced by the element, joined by
// " " + Separator + " ".
QString BuildSQLFromFormatStr(const QVariant &TableList, const QString &Pattern, const QString &Separator);

// ---------------------------------------------------------------------------------------------------------------
// Databases

enum TOpenDatabaseOption : int { odo_TestMode = 1, odo_IgnoreWait = 2, odo_IgnoreRetry = 4 };

// A database on the alias, opened with up to 3 attempts 1000 ms apart; raises after the last. With odo_TestMode
// it is closed and destroyed again and nullptr returned.
std::unique_ptr<TovDatabase> OpenDatabase(const QString &AliasName, int Options = 0);
QString OpenDatabaseOptionsText(int Options);
// The pause between attempts; tests install one that does not wait. nullptr puts the real one back.
struct TSleeper : std::function<void(int Milliseconds)> {
    using function::function;
    using function::operator=;
};
void CloseDatabase(const QString &AliasName);
void CloseAllDatabases();
// Closes all databases and compacts the file (and the work database with AlsoWork); False after a reported error.
bool CompactDB(const QString &FileName, bool AlsoWork);
// CompactDB of the file the alias is registered for; False (reported) when it has none.
bool CompactAliasDB(Global::TVekAlias Alias, bool AlsoWork);
// Compacts the work database when forced or when its file is larger than 2,000,000 bytes.
void CompactWorkDatabase(bool Force);

// The showcount switch: the main window's caption counts the open datasets.
void SetShowCount(bool Value);
void ShowTableCount();
// The client register's database while its data module lives (the module sets and clears it), for the count.
void SetClientRegisterDatabase(TovDatabase *Database);

// The main window's status-bar progress: Mode 0 start (Value maximum), 1 position, 2 step.
void UpdateStatusBarProgress(int Mode, int Value);
void HideStatusBarProgress();
void ResetStatusBarProgress();
// Sends the schema processor's progress to the start-up window, or else to the main window.
void AttachDDFProgress(TCustomDDF *Processor);
struct TProgressEvent : std::function<void(int Mode, int Value)> {
    using function::function;
    using function::operator=;
};
TProgressEvent ProgressEvent();

// ---------------------------------------------------------------------------------------------------------------
// Query cache

// Reads "Queries.dat"; a missing file is not an error. Raises for an unknown or damaged file.
void LoadQueries(const QString &FileName);
void AddQueryRec(const QString &Key1, const QString &Key2, const QString &Text);
const std::vector<TovQueryRec> &QueryRecs();
void ClearQueryRecs();

// ---------------------------------------------------------------------------------------------------------------
// Dataset descriptions (error reports)

QString DescribeDataset(TDataSet *DataSet, bool WithSQL);
QString DescribeDatasetWithSQL(TDataSet *DataSet);
QString DescribeOwner(TDataSet *Component);

// ---------------------------------------------------------------------------------------------------------------
// Trace log "VekDebug.txt", written only in debug mode. An entry whose text starts "Start" or "Begin" indents the
// entries after it by three blanks until its "End".

inline bool &DebugMode = AppContext::Current.Settings.DebugMode;
int TraceIndent();
void SetTraceIndent(int Value);
// The folder of the trace file (the user folder once the paths are set; the current folder before).
void SetDebugLogFolder(const QString &Folder);
QString DebugLogFileName();
void DebugLog(const QString &Routine, const QString &Text);
void DebugLogLine(const QString &Text);
void DebugLogFmt(const QString &Fmt, std::initializer_list<TVarRec> Args);
void DebugLogList(const QStringList &Lines);
void DebugLogStrings(const QString &Routine, const QStringList &Lines);
// At start-up: in debug mode or for an administrator, a separator with "append", otherwise a fresh file.
void StartDebugLog();

} // namespace dbUtil
