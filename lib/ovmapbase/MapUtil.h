#pragma once
// Small helpers of the map package and the farm map: angle and rounding arithmetic, legend number texts,
// escaping of line breaks for one-line settings, an index sort of a variant table, Unix text files and GDI result
// checks (the file dialog that remembers its folder and button drop-down menus are lib/ovmap/MapUtil.h).

#include "platform/rtl/SysUtils.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

class TInteger1DArray;

class EOutOfResources : public EOutOfMemory {
public:
    using EOutOfMemory::EOutOfMemory;
};

namespace MapUtil {

// X − Y × trunc(X / Y): the remainder takes the sign of X.
double fmod(double X, double Y);
// 1 for X ≥ 0, −1 otherwise.
int Sign(double X);
// The angle of (DX, DY) in (−π, π].
double atang(const double &DX, const double &DY);
// Truncates towards zero to a multiple of Step (not to the nearest).
double RoundTo(double Value, double Step);
// Rounds to Digits decimals, ties to even; Value itself when the arithmetic fails.
double MapTrimFloat(double Value, int Digits);
// A colour (0x00BBGGRR) with each part drawn from 0 to 254.
int GetRandomColor();
// A legend label for Value, its precision chosen by the range Low to High.
QString AutoFormat(double Value, double Low, double High);

// Carriage returns become \x0d and line feeds \x0a, and back.
QString EncodeString(const QString &Text);
QString DecodeString(const QString &Text);

// Row numbers First..Last of Data[Col] sorted by that column into Order (the caller's); false after an error.
// Keys that cannot be compared end that scan early: every row number still occurs once.
bool ShellSort(const std::vector<std::vector<QVariant>> &Data, int Col, int First, int Last, bool SortFlag,
               std::unique_ptr<TInteger1DArray> &Order);

// "Name|*.ext|..." filters as the dialog's name filters.
QStringList QtNameFilters(const QString &Filter);

// Rewrites a text file whose first line runs past 500 characters (a Unix file) with CR LF line ends.
void ConvertUnixFile(const QString &FileName);

// There are no GDI handles here: a non-zero result passes, 0 raises "Out of resources".
qintptr GDICheck(qintptr Value);
[[noreturn]] void GDIError();

} // namespace MapUtil
