#pragma once
// Units of measure and packages: the program's one units list (loaded from the client's Units table), names,
// types and scales of units, conversion between compatible units, base units of the measurement system, and
// pack sizes from the Packages table.

#include "vek/db/Context.h"
#include "lib/ovmapbase/UnitInfo.h"

#include <QString>

namespace Units {

// True: metric, false: imperial. Starts from the system locale's measurement system; the country settings set it.
inline bool &UseMetricUnits = AppContext::Current.Settings.UseMetricUnits;

// Name flags.
enum TUnitNameFlag : int { unShort = 1, unLong = 2, unSingular = 4 };

// Creates the list, or empties it when it exists.
void CreateUnitsList();
void DestroyUnitsList();
// Reloads the list from Units; errors go to the error trap and the list keeps what was loaded.
void RefreshUnitsList();
// nullptr before CreateUnitsList.
TUnitsList *GetUnitsList();

// With Options 1 a missing unit gives nullptr; otherwise it raises "Unit %d not found!".
TUnitInfo *GetUnitInfo(int UnitID, int Options = 0);
// "NA?" for a missing unit; neither unShort nor unLong means short.
QString GetUnitName(int UnitID, int Flags);
double GetUnitScale(int UnitID);
QString GetUnitTypeCode(int UnitID);
QString GetUnitTypeName(int UnitID);
QString UnitTypeName(const QString &Letter);
// The program's own name of a built-in unit (0 to 41 but 12) in the form Flags asks for, else Name.
QString StandardUnitName(int UnitID, const QString &Name, int Flags);

bool UnitsCompatible(int UnitID1, int UnitID2);
// Value x From.Scale / To.Scale (0 when To.Scale is 0); raises for incompatible units.
double UnitConvert(int FromUnitID, int ToUnitID, double Value);

// Units of a type letter for the current measurement system; nullptr when none.
TUnitInfo *GetBaseUnitForType(const QString &Letter);
TUnitInfo *GetSmallestUnitForType(const QString &Letter);
TUnitInfo *GetSmallestStandardUnitForType(const QString &Letter);
TUnitInfo *GetLargestUnitForType(const QString &Letter);

// Totals in a common unit. -1 when either ID is 0 or below or the two are not compatible; else B, or A when B's
// scale is larger than A's.
int SmallerCompatibleUnit(int UnitA, int UnitB);
// The smallest unit (user-defined ones skipped) of the unit's type in the current measurement system; -1 when
// there is none.
int SmallestUnitOfSameType(int UnitID);
// The largest unit (user-defined ones skipped) of the unit's type in the current measurement system; -1 when
// there is none.
int GetLargestStandardUnitOfType(int UnitID);

// Packages; each raises "Package %d not found!" for a missing package.
double GetPackageMultiples(int PackID);
QString GetPackageName(int PackID);
QString GetPackageShortName(int PackID);
double GetPackageUnitScale(int PackID);
QString GetPackageUnitType(int PackID);
// Frees the shared Packages table (program end, or before its database closes).
void FreePackagesTable();

} // namespace Units
