#pragma once
// The paddock footer of the annual paddock summary: the report's own totals set against the paddock-year
// statistics (other costs and income, insurance, carried costs), the figures per arable and per total area, and the
// cost and income discrepancies; and the discrepancy list and file of the hidden discrepancy mode.

#include <QString>
#include <QStringList>

namespace AnnualFooter {

struct TFooterInput {
    // The report's activity totals of the paddock.
    double C = 0, I = 0;
    // A statistics row (the paddock-year's, or the paddock's own with zero figures) was found.
    bool HasStatistics = false;
    // Other costs, insurance, carried costs, statistics total and income, other income, arable and total area.
    double O = 0, N = 0, K = 0, S = 0, SI = 0, OI = 0, A = 0, Z = 0;
    // With overhead allocation: the paddock's share of the on-farm overheads.
    bool AllocateOverheads = false;
    double OverheadCost = 0, OverheadIncome = 0;
};

struct TFooter {
    double TotalCosts = 0, TotalIncome = 0, StatisticsIncome = 0;
    double CostPerArable = 0, NetPerArable = 0, CostPerTotal = 0, NetPerTotal = 0, Net = 0;
    double DC = 0, DI = 0;
    // |DC| or |DI| above 0.1.
    bool HasDiscrepancy() const;
    // The "Discrepancies:" line shows only with a discrepancy, the financial figures shown and every item selected.
    bool ShowDiscrepancies(bool ShowFinancials, bool AllItemsSelected) const { return HasDiscrepancy() && ShowFinancials && AllItemsSelected; }
};

// Without a statistics row the report's own totals stand for the statistics (S = C, SI = I) and O, N, K, OI are 0;
// A and Z are then the paddock's own areas, as given. The other income counts once on each side.
TFooter Compute(TFooterInput In);

// A figure rounded as it is shown: "%.2f" and read back, with the program's number format.
double RoundAsShown(double Value);

// The four lines of one paddock in the discrepancy list.
QStringList DiscrepancyLines(const QString &Farm, const QString &Pdk, int PdkID, const QString &Year, double DC,
                             double DI);
// The note after writing: the number of paddocks (lines / LinesPerPaddock) and the file.
QString DiscrepancyNote(const QStringList &Lines, int LinesPerPaddock, const QString &Folder, const QString &FileName);
// Replaces the file (CR LF, Windows-1252, written whole) with the list; an empty list only deletes it.
void WriteDiscrepancyFile(const QString &Path, const QStringList &Lines);

} // namespace AnnualFooter
