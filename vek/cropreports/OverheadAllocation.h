#pragma once
// The overhead allocation of the annual paddock summary: the records of the overhead paddocks without an
// allocation code are copied, for the paddock being printed, into the work table AnnualReportWork and read back
// grouped as one last section; each amount is then scaled by the paddock's share of the client's arable area.

#include "vek/cropreports/AnnualSections.h"

#include <QString>
#include <QStringList>

#include <functional>

class TDataSet;

namespace OverheadAllocation {

// The work table's rows grouped to one per record, with their summed cost and income.
extern const QString OverheadsOnFarmSQL;

// The routine names failures are reported under.
extern const QString PopulateRoutine;
extern const QString AddSectionRoutine;

// Appends the overhead section (always last) when AllocateOverheads is set.
void AddOnFarmOverheadARDIToList(AnnualSections::TARDIList &List, bool AllocateOverheads, int PABRID);

struct TPopulateRequest {
    unsigned Flags = 0;
    int ClientID = 0;
    bool IsCurrent = false;
    QString Season;
    QStringList SelectedItems;
    int PABRID = 0;
    bool AllocateOverheads = false;
};
// Rebuilds the work table for one paddock and season: emptied, then (with allocation, for an on-farm overhead
// section and a current paddock) every selected operation's records of every uncoded overhead paddock, labelled
// with that paddock's name. Failures reach the error trap under PopulateRoutine; the rows written stay. Returns the
// rows written.
int PopulateOverheadsWorkTable(const TPopulateRequest &Request);
// Appends every row of Rows to the open work table as an on-farm overhead row (record type 1) of the overhead
// paddock Pdk: the same-named fields copied, the item the paddock's name, rate, unit and per-area figures cleared.
int AppendOverheadRows(TDataSet *Rows, TDataSet *Work, const QString &Pdk, int PABRID, int ClientID);
// Empties the work table; never reports an error.
void ClearOverheadsWorkTable();

// A test's hook, called with the number (from 1) of each overhead section query before it runs; it may throw.
using TSectionQueryHook = std::function<void(int Number)>;
void SetSectionQueryHook(TSectionQueryHook Hook);

// An overhead amount's share for a paddock of Area in a client of TotalArea (0 when TotalArea is 0).
double ProRate(double Amount, double Area, double TotalArea);

} // namespace OverheadAllocation
