#pragma once
// The program's global helper module: the command line, rounding and small text helpers (the busy cursor lives
// on the base floor, BusyCursor.h). Only the pieces the data services need so far; the rest of the module joins here.

#include "vek/base/BusyCursor.h"

#include <QString>
#include <QStringList>

namespace Global {

// ---- Command line
// The program's parameters (without the program itself). Tests may set them; an empty set is kept as given.
QStringList ParamList();
void SetParamList(const QStringList &Params);
// Back to the process's own command line.
void ClearParamList();

// ---- Identifiers
// A new GUID in braces, upper case ("{8F1E...}").
QString CreateGUIDString();

// ---- Numbers
// X + 0.5 truncated for X >= 0, X - 0.5 truncated otherwise.
double RoundHalfAwayFromZero(double X);
// Rounds X * 10^N half away from zero and divides again (10^N exact; 1 for N <= 0).
double RoundToDecimals(int N, double X);
double RoundTo2Decimals(double X);

// ---- Text
// The part of Text before (Before) or after the first Delimiter; empty when Delimiter does not occur.
QString SplitAtDelimiter(const QString &Text, const QString &Delimiter, bool Before);

} // namespace Global
