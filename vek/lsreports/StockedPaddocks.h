#pragma once
// The stocked paddocks reports: the entries of their selector, the statement re-sorted for each, the stocking rate
// rule (livestock units per area, or area per livestock unit) and its heading, and the running figures of the full
// listing: a paddock's area and livestock units added into its farm's and the report's.

#include "platform/rtl/SysUtils.h"

#include <QString>

namespace StockedPaddocks {

enum TEntry : int { seStockedPaddocks, seConcise, seWhereabouts, kEntryCount };

QString EntryCaption(int Entry);
// The entry's explanatory text with the user's paddock term (lower case).
QString Story(int Entry, const QString &PaddockPlural);
// The stocked paddocks statement, sorted by farm, paddock, category and mob (by category, mob, farm and paddock for
// the whereabouts).
QString EntrySQL(int Entry);

// Area per livestock unit when the per-km² column is on or the setting asks for it; else units per area.
bool AreaPerLU();
// The stocking rate heading: the area per unit caption, else "L.U. / Ha".
QString RateHeading();
// The rate of an area and its livestock units in the direction AreaPerLU gives; 0 with nothing to divide by.
double StockingRate(double Area, double LU, bool PerArea);

// The day the mob came into the paddock of a stocking row that starts on RowDate: a change of the mob's tally (a
// death, a split) closes its row and opens another on that day, so the stay is followed back through the rows of
// the mob in the paddock that end on the day the next one starts.
TDateTime DateIntoPaddock(int MobID, int PdkID, TDateTime RowDate);

// The full listing's accumulators, as its bands meet them.
struct TStockingTotals {
    double PaddockArea = 0, PaddockLU = 0, FarmArea = 0, FarmLU = 0, ReportArea = 0, ReportLU = 0;
    // Company mode: the paddock units are not taken, so every rate is 0.
    bool TakeUnits = true;
    void FarmHeader();
    void PaddockHeader(double DSEArea);
    void PaddockFooter(double PaddockUnits);
};

} // namespace StockedPaddocks
