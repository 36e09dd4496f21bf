#pragma once
// What the paddock income and expenses (gross margin) listings read: their source statement over the paddock-season
// financial summary of the actual records or of a budget, ordered for each listing, and the share of the general
// (on-farm) overheads a paddock-season carries when they are spread over the current paddocks by arable area.

#include <QHash>
#include <QString>

class TDataSet;

namespace PaddockGrossMargins {

// The listings of the selector: 0 per area, 1 totals, 2 ranked by net per area, 3 the operations and financial
// summary (which reads its own data).
enum TListing { glPerArea = 0, glTotals = 1, glRanked = 2, glOpsSummary = 3 };

// The statement of a listing: the budget's rows when BudgetID is above 0, else the actual ones; ordered by farm,
// paddock and season, the ranked listing by the stored net per arable area first (highest first).
QString SourceSQL(int Listing, int BudgetID);

// The program option "GeneralOverheads" (overhead items spread over the paddocks).
bool GeneralOverheadsOn();

// The overheads spread over one paddock-season row, and their sums over a farm and the whole report.
struct TAllocation {
    double Allocated = 0, PerArea = 0;
    double FarmSum = 0, ReportSum = 0;

    // The sums start again, and the client's areas and overheads are read afresh.
    void StartReport()
    {
        FarmSum = ReportSum = Allocated = PerArea = 0;
        FAreas.clear();
        FOverheads.clear();
    }
    void StartFarm() { FarmSum = 0; }
    // The row's share: the season's overhead total (or the budget's) times its arable area over the client's
    // current arable area; nothing for a paddock that is not current. Added to both sums.
    void AddRow(TDataSet &Row, int BudgetID);

private:
    // Read once per report: the current arable area by client, the overheads total by client and season.
    QHash<int, double> FAreas;
    QHash<QString, double> FOverheads;
};

} // namespace PaddockGrossMargins
