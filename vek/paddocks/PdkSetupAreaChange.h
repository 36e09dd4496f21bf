#pragma once
// Carrying a changed area into the records entered against the old one: a paddock's arable area, a planting's
// area or a crop's area. Matching records get the new area and their totals recomputed; the crop and
// paddock-season summaries are rebuilt after.

#include <QString>

#include <functional>

class TAreaList;

namespace PdkSetup {

// Asks (with Ask) and carries a paddock's (PerennialID -1) or a planting's arable area change into every record
// of every season worked on exactly the old area. Returns the answer: 6 Yes (updated), 7 No (the caller saves but
// the records stay), 2 Cancel (the caller abandons its save; also after a database error); 1 when the areas are
// equal within 0.000001, or without Ask after the update. A transaction the caller had open is committed first
// and a new one started for it at the end.
int ConfirmAndUpdateAreaForAllRecords(int PdkID, int PerennialID, bool Ask, double OldArea, double NewArea);

// For each old area with a partner in NewAreas (the same area, Part of IsSameArea): mode 0 crop area (the crop's
// records), 1 arable area (every record of the paddock), 2 user area (as 0 without sowing records). Records whose
// area equals the old value get the new one and their totals; Count rises by one per record. Each area's record
// pass runs in a transaction of its own: an error rolls that pass back and is passed on.
void UpdateRecordsForAreaChange(TAreaList &OldAreas, TAreaList &NewAreas, int Mode, const QString &Caption,
                                int &Count);

// The variety's seed cost unit and the crop's plant units; false when either is missing. With Check, whether the
// plant units and the cost unit are compatible.
bool GetPlantAndSeedCostUnits(int CropID, int VarietyID, int &CostUnit, bool Check, int &PlantUnits,
                              int &PlantUnitsPer);
// A rate in application units of the consumable converted to its purchase units; -1 when it cannot be.
double GetConsumableRateInPurchaseUnits(int ConID, double Rate);
// The depth in mm an irrigation record applied, from the pump's output unit; AppRate for a pump without a unit,
// -1 when the unit is not a volume or the pump is missing.
double GetIrriRecAppRate(int PumpID, int &UnitID, double AppRate, double TotOp, double Area);

// The paddock records' area check reaches ConfirmAndUpdateAreaForAllRecords through its hook; start-up calls this.
void InstallAreaChangePropagation();

// Called before each record table's pass with the table's name (tests inject failures,
// Registry::Entry<TRecordPassHook>()); empty in the program.
struct TRecordPassHook : std::function<void(const QString &Table)> {
    using std::function<void(const QString &Table)>::function;
};

} // namespace PdkSetup
