#pragma once
// The sections and rows of a perennial crop's layout. Sections (PerennialRowSections) say how many rows they hold
// and the plant spaces of their first and last row; the rows (PerennialRowDetail) are generated from them. Row IDs
// run 1.. without gaps across the crop in section order; jobs and labour lines point at rows by (crop, section,
// row ID), so whenever IDs move those references move with them. A section save (rows generated, renumbered,
// references moved) is one transaction: the caller opens it, these routines only write.

#include <QString>

#include <functional>

namespace PerennialRows {

// Totals of a crop's rows: rows, plants (sum of plant spaces) and area in the global area unit (3 decimals).
struct TLayoutTotals {
    double Area = 0;
    int Rows = 0;
    int Plants = 0;
};
TLayoutTotals CalcLayoutTotals(int PerennialID, double RowSpacing, double PlantSpacing);

// The layout fields of a planting as the totals change them.
struct TLayoutFields {
    double Area = 0;
    int NumOfRows = 0;
    int TotalPlants = 0;
    double AvRowLength = 0;
};
// Applies the totals: with an area from the rows the fields follow the rows (the area only grows); without rows
// or plants the plant count is estimated from the spacings and the area. True when the area from the rows still
// differs from the planting's area.
bool ApplyLayoutTotals(const TLayoutTotals &Totals, double RowSpacing, double PlantSpacing, TLayoutFields &Fields);
// The plant count a planting of that area holds at those spacings (imperial spacings in feet, area in acres).
int EstimatePlants(double Area, double RowSpacing, double PlantSpacing);

// Recomputes and stores one planting's layout totals from its rows.
void RecalcPerennialLayoutTotals(int AutoRecID);

// The number a new section of the crop gets: one above the highest (1 for the first).
int NextSectionNumber(int PerennialID);
// Whether another section of the crop has that number.
bool SectionNumberInUse(int PerennialID, int SectionNumber, int SectionID);
// Job and labour row references to the section's rows that a new row count would delete.
int CountReferencesBeyond(int PerennialID, int SectionID, int NumberOfRows);
// Whether recorded jobs or labour lines of the paddock use rows of the crop (the section details are then locked).
bool RowsInUse(int PdkID, int PerennialID);

// Creates or trims the section's rows for its new count and first and last plant spaces, renumbers the crop's
// rows and sets the first and last row. Rows between keep their plant spaces.
void RebuildSectionRows(int PerennialID, int SectionID, int FirstPlants, int LastPlants, int NumberOfRows,
                        double PlantSpacing);
// Makes the crop's row IDs 1, 2, 3 ... in section-number and row order; references follow.
void RenumberRows(int PerennialID);
// Sets each section's row count and first and last plant spaces from its rows.
void ResyncSections(int PerennialID);
// Called between the two renumbering passes (tests inject failures there, Registry::Entry<TRenumberHook>());
// empty in the program.
struct TRenumberHook : std::function<void()> {
    using std::function<void()>::function;
};
// A section with its rows.
void DeleteSection(int SectionID);
// Every section and row of a crop.
void DeleteLayout(int PerennialID);

} // namespace PerennialRows
