#pragma once
// The split of a harvest job's delivered loads over the job's areas, kept while the job is entered in
// HarvRecsQtyPerAreaWork: one row per load (HarvQtyPerAreaKey) and area (PdkID, season and crop code run together).
// Loads are spread by each area's worked area against the job's worked area, so the shares of an area harvested on
// part of its crop add up.

#include <QList>
#include <QString>

class TAreaInfo;

namespace PickHarvQtyPerArea {

// The area key of a row: the decimal PdkID, the season and the crop code, without separators.
QString AreaKey(int PdkID, const QString &Year, const QString &CropCode);
// How an area's row is captioned: paddock (farm), crop and variety, and the worked area with its unit.
QString AreaDisplay(TAreaInfo &Area);
// The unrounded sum of the quantities of the load Key (every load when Key is not above 0) and of the area key
// (every area when it is empty); 0 when there are none.
double GetAllocatedQty(int Key, const QString &AreaKey);

// A quantity to the two decimals the editor shows ("#########0.##" and read back; 0 when not a number).
double RoundQty(double Value);
// The load's allocated quantity to two decimals; 0 when it has no rows.
double GetAllocatedQtyTotal(int Key);
// Some area of the load has a quantity below 0.
bool HasNegativeAllocations(int Key);

// What ValidateHarvQtyPerArea does, as a bit set.
enum TValidateFlag : unsigned char { vfBuild = 1, vfSum = 2, vfCheck = 4, vfShowMismatch = 8 };
// Build: the load's rows for the job's areas (rows of other areas deleted; positive quantities kept; the other areas
// get their share of Total by worked area, the last the remainder). Sum: returns the allocated total. Check: 0 when
// the allocation does not match Total (with vfShowMismatch, the note says so) or has negative quantities (always
// noted). -1 otherwise.
double ValidateHarvQtyPerArea(int Key, const QString &UnitsText, unsigned Flags, const QString &LoadID, double Total);

// Spreads what is left of Total over the rows from index From on, each by its area against what is left of
// AreaTotal after the rows above From; the rows above keep their quantities.
void ProRateFrom(QList<double> &Quantities, const QList<double> &Areas, int From, double Total, double AreaTotal);

} // namespace PickHarvQtyPerArea
