#pragma once

#include <QString>

struct sqlite3;

// The desktop engine's SQL functions, registered on a SQLite connection under the names the translator emits
// (jet_format, jet_val, jet_first, ...), plus a like() with the engine's wildcards (* % ? # [list]; '_' literal,
// case ignored). Dates are day numbers counted from 30/12/1899. Division by zero in \ and Mod gives NULL.
namespace JetFunctions {

// Registers every function on the connection. Raises EDatabaseError when SQLite refuses one.
void Register(sqlite3 *db);

// The engine's LIKE test on its own, for callers that match outside SQL. Case is ignored.
bool Like(const QString &text, const QString &pattern);

// Rounds half to even, as the engine's CInt, CLng and Round do.
double RoundHalfEven(double value, int decimals = 0);

// The engine's Val: the leading number of a text (blanks ignored), 0 when there is none.
double Val(const QString &text);

// The engine's Format(value, format) for a number or a day number.
QString FormatValue(double value, const QString &format);

} // namespace JetFunctions
