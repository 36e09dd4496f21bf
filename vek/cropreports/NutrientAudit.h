#pragma once
// The nutrient audit's queries: per farm, paddock, season (and date) and whether applied or removed, one column
// per nutrient ID holding the summed kilograms, from the client's views NutrientAudit (by season) and
// NUTRIENTAUDITBYDATE (each record's date). Applied amounts are positive and removed ones negative, so a column's
// sum is applied minus removed.

#include "platform/rtl/SysUtils.h"

#include <QString>

namespace NutrientAudit {

// The crosstab by season ("NA") and by date ("NA1"), each with its own sort order.
QString SeasonsSQL();
QString DatesSQL();

// What Generate hands to the listing.
struct TAuditRun {
    QString Suffix;     // the single season, "9999" for several, or " Between <from> and <to>"
    QString SQL;        // sort order removed; the dates' condition inserted in dates mode
    QString SortFields; // "Farm;Pdk;Year" or "Farm;Pdk;Year;TheDate"
};
// SeasonSuffix is the selector's season text (the single chosen season or "9999").
TAuditRun BuildAuditRun(bool TwoDates, TDateTime FromDate, TDateTime ToDate, const QString &SeasonSuffix);

// How the listing reads a suffix: its title text, whether it is the dates mode (a trimmed suffix longer than four
// characters) and whether it is a single season (an integer above 0 outside dates mode).
struct TSuffixInfo {
    bool Titled = false; // not "9999"
    bool DatesMode = false;
    bool SingleSeason = false;
};
TSuffixInfo ReadSuffix(const QString &Suffix);

// The query with the sort fields applied ascending, placed before the crosstab's column clause.
QString SortedSQL(const QString &SQL, const QString &SortFields);

} // namespace NutrientAudit
