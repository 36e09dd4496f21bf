#pragma once
// The record writer of chemical applications: the lines of a spray job (or a sowing's seed dressings) become one
// ChemRecs row per line and area, with the rows' targets, batches, the job's spray conditions and weather, the cost
// split over seasons, the map links and each area's costs and diary.

#include "vek/records/PadWizGlobals.h"

#include <functional>

class TAreaInfo;
class TDataSet;

namespace ChemPanel {

// Option bits of PostChemRecsData.
enum TChemPostOption : int {
    cpSprayRow = 1,    // the spray-conditions row (ChemRecsSprayWork)
    cpWeatherRows = 2, // the weather rows (ChemRecsWeatherWork)
    cpBatches = 4,     // batch numbers and batch rows
    cpTargets = 8,     // targets and target rows
    cpGivenJobNo = 16, // JobNo is the job number; else the job's
    cpOneArea = 32,    // Area only; else every area of the job
};
// What the spray page passes, and the sowing page for seed dressings.
constexpr int SprayPostOptions = cpSprayRow | cpWeatherRows | cpBatches | cpTargets;
constexpr int SeedDressingPostOptions = cpBatches | cpGivenJobNo | cpOneArea;

// The job number of the i-th area of the job's list (the wizard's rule: one number, or one per area when the
// areas are not linked as one job). Unset, every area is written under the job's number.
using TJobNoForArea = std::function<int(int AreaIndex)>;

// Writes the lines (fields of ChemRecsWork) per area and line. Each area's records carry its share of the line's
// deduction and cost (worked area / the job's worked area); the record's cost is the share of the entry season
// (CostAllocation[0] %), later seasons get YearAlloc rows of the area's full cost. When two areas fall under
// different job numbers, each number gets its own spray-conditions and weather rows. False after an error, which
// goes to the error trap; rows already written stay for the caller's transaction to keep or undo.
bool PostChemRecsData(TDataSet *Lines, const PadWizGlobals::TYearPercents &CostAllocation, int Options,
                      const TAreaInfo *Area, int JobNo, const TJobNoForArea &JobNoForArea = {});

} // namespace ChemPanel
