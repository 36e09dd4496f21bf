// System facts the program shows or records.
#pragma once

#include <QString>

namespace ovSysUtils {

// The login name of the effective user, else $USER, else "(unknown)"; at most 150 characters.
QString GetWindowsUserName();
// Numerator / Denominator, 0 for a zero denominator (the one rule behind every library's safe division).
double SafeDivide(double Numerator, double Denominator);

} // namespace ovSysUtils
