#pragma once
// Pasture covers: the mass (kg DM/ha) and growth rate of paddocks at a date, entered in the work table
// PastureCoversWork and saved as PastureRecs rows. In general mode a row per paddock of the business; in movement
// mode rows pairing the paddocks stock leave ("out", post-grazing) with those they enter ("in", pre-grazing), saved
// under the movement's number.

#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QString>

namespace LSPastureCovers {

struct TCoversRequest {
    // Movement mode when Sources are given.
    QList<int> Sources, Destinations;
    int MoveJobNo = 0;
    TDateTime Date = 0;
    bool IndicatorOnly = false;
    // The move's saved covers shown again (the Pemberlo client's rule).
    bool ReloadSaved = false;
    bool Movement() const { return !Sources.isEmpty(); }
};

extern const QString MissingResultsText;

// Fills the work table afresh for the request.
void FillWorkTable(const TCoversRequest &Request);
int WorkRowCount();
// The rows of a side with a paddock but no mass.
int CountMissingResults(bool OutSide);

// An area kept within the paddock's actual area, and its percentage of it (0 when the actual area is 0).
double AreaFromPercentage(double Percentage, double ActualArea);
double CappedArea(double Area, double ActualArea);
double PercentageOfArea(double Area, double ActualArea);

// Saves the work rows in one transaction: the move's earlier covers replaced, a PastureRecs row per side with a
// mass or a growth rate, the paddock-year costs of each, and the paddock activity diary of the date rebuilt. A
// failure rolls everything back and is raised to the caller.
void SaveCovers(int MoveJobNo, TDateTime Date);

} // namespace LSPastureCovers
