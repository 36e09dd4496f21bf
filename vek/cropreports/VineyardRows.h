#pragma once
// The vine and tree row layout reports' data: the row and section queries, the row formulas and the running
// sums of the row detail listing (per paddock, per farm and cumulative).

#include <QString>

namespace VineyardRows {

// One row per row of a row section with its planting, paddock, farm, crop and variety.
QString RowDetailSQL();
// One row per row section.
QString SectionSummarySQL();
// The plant spaces of a section, or -1 when the section has no rows.
int SectionPlantSpaces(int SectionID, int PerennialID);

// The scale of the program's area unit (1 without one).
double AreaScale();
inline double RowLength(double PlantSpaces, double PlantDistance) { return PlantSpaces * PlantDistance; }
inline double RowArea(double Length, double RowSpacing, double Scale) { return Length * RowSpacing / Scale; }

// The running sums of the row detail listing.
struct TRowSums {
    double PdkLength = 0, PdkArea = 0, CumLength = 0, CumArea = 0;
    double FarmLength = 0, FarmArea = 0, FarmCumLength = 0, FarmCumArea = 0;
    void AddRow(double Length, double Area);
    // After a paddock footer: the paddock's sums go to the farm's and restart; the cumulative values restart
    // unless they run on across the report.
    void EndPaddock(bool RunOn);
    void EndFarm() { *this = TRowSums(); }
};

} // namespace VineyardRows
