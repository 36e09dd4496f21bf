#pragma once
// The procedural SQL layer of the map package: shared fetch queries with a use-and-clear protocol, throw-away
// statements and scalars on the map and map-data databases, safe open and close of datasets, SQL literals and
// small field setters. The databases are the aliases the map manager names.

#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"

#include <QString>

#include <memory>

class TDataSet;
class TField;
class TovQuery;

enum TovMapSQLOption { spMapRequestLive, spMapNoClientID };
using TovMapSQLOptions = TSet<TovMapSQLOption>;

namespace dbMapUtil {

// The shared query of each database, opened (SELECT) or executed (INSERT, DELETE, DROP TABLE/INDEX, UPDATE);
// read it, then call the matching clear routine. Errors show through the map manager and end in the silent abort.
TovQuery *MapFetchSQL(const QString &SQL, TovMapSQLOptions Options = {});
void MapClearSQL();
TovQuery *MapDataFetchSQL(const QString &SQL, TovMapSQLOptions Options = {});
void MapDataClearSQL();
// A query of its own, run like the shared one, for nested use.
std::unique_ptr<TovQuery> MapCreateQuery(const QString &SQL, TovMapSQLOptions Options = {});

// Statements on a throw-away query under the hourglass; errors reach the caller.
void MapExecSQL(const QString &SQL, TovMapSQLOptions Options = {});
void MapDataExecSQL(const QString &SQL, TovMapSQLOptions Options = {});
void MapSQLExec(const QString &SQL, TovMapSQLOptions Options = {});
void MapSQLExecNoError(const QString &SQL, TovMapSQLOptions Options = {});
// A whole table when Where is empty.
void MapSQLDelete(const QString &Table, const QString &Where, TovMapSQLOptions Options = {});

// The first column of the first row; the default for no row, no column or null. Booleans give -1 and 0.
int MapSQLScalar(const QString &SQL, TovMapSQLOptions Options = {});
// On Alias when given, else the map database.
int MapSQLScalar(const QString &SQL, int Default, TovMapSQLOptions Options, const QString &Alias);
int MapDataSQLScalar(const QString &SQL, TovMapSQLOptions Options = {});
int MapDataSQLScalar(const QString &SQL, int Default, TovMapSQLOptions Options = {});
QString MapDataSQLScalar(const QString &SQL, const QString &Default, TovMapSQLOptions Options = {});
double MapSQLScalarFloat(const QString &SQL, double Default, TovMapSQLOptions Options = {});

// Opens unless already open, with case-sensitive whole-value filters; errors end in the silent abort.
void OpenTb(TDataSet *DataSet, TovMapSQLOptions Options = {});
void CloseTb(TDataSet *DataSet);

// Between single quotes, or double quotes for a text holding an apostrophe; a text holding both is refused.
QString Quote(const QString &S);
// Between single quotes with inner single quotes doubled.
QString FilterQuote(const QString &S);
// "#m/d/yyyy#".
QString SQLDate(TDateTime Date);
// "#m/d/yyyy hh.nn.ss ampm#".
QString SQLDateAndTime(TDateTime DateTime);
// Numbers in SQL text and files: "." whatever the locale.
QString SQLFloat(double Value);
double SQLFloat(const QString &Text);
QString SQLFormatFloat(const QString &Format, double Value);

// The PATH= parameter of an alias of the default session; empty when it has none.
QString GetAliasPath(const QString &Alias);
// A description for error reports; OwnerName names the component that owns the dataset, if any.
QString IdentifyDataset(const TDataSet *DataSet, const QString &OwnerName = QString());
// Same-named data fields (not calculated, lookup or autorecid); Target must be editing or inserting.
void CopyMatchingFields(const TDataSet *Source, TDataSet *Target);
// Each edits the field's dataset when needed and posts only what it began.
void SetHexValue(TField *Field, qint64 Value);
void SetHexValue2(TField *Field, qint64 Value);
void SetStringValue(TField *Field, const QString &Text);

} // namespace dbMapUtil
