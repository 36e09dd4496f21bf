#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

struct sqlite3;

// The desktop engine's SQL functions, registered on a SQLite connection under the names the translator emits
// (jet_format, jet_val, jet_first, ...), plus a like() with the engine's wildcards (* % ? # [list]; '_' literal,
// case ignored). Dates are day numbers counted from 30/12/1899. Division by zero in \ and Mod gives NULL.
namespace JetFunctions {

// Registers every function on the connection, the program's own included. Raises EDatabaseError when SQLite
// refuses one.
void Register(sqlite3 *db);
// The connection closes: functions added later are not registered on it.
void Forget(sqlite3 *db);

// A function of the program's own, callable from SQL under its name. Arguments arrive as QVariant (NULL as an
// invalid QVariant, numbers as double or qlonglong, text as QString); the result goes back the same way (an invalid
// QVariant is NULL, a bool -1 or 0). Cache lives as long as the statement when the argument CacheArg is the same
// for every row (a literal or a bound value), else for one call: a function keeps there what it reads once per
// statement. An exception becomes the statement's error.
using TProgramFunction = std::function<QVariant(const QVariantList &Args, QVariantMap &Cache)>;
// Registers Fn for Args arguments on the open connection and on every later one. A second call with the same name
// replaces the first.
void AddProgramFunction(const QString &Name, int Args, int CacheArg, TProgramFunction Fn);
// The number of arguments of the program's function of that name (case ignored); -1 when there is none.
int ProgramFunctionArgs(const QString &Name);

// The engine's LIKE test on its own, for callers that match outside SQL. Case is ignored.
bool Like(const QString &text, const QString &pattern);

// Rounds half to even, as the engine's CInt, CLng and Round do.
double RoundHalfEven(double value, int decimals = 0);

// The engine's Val: the leading number of a text (blanks ignored), 0 when there is none.
double Val(const QString &text);

// The engine's Format(value, format) for a number or a day number.
QString FormatValue(double value, const QString &format);

} // namespace JetFunctions
