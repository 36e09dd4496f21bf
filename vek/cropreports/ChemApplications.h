#pragma once
// The chemical application reports' data: the base query of each report-list entry, its narrowing to the plan or
// budget, the dates and the sort order, which listing or standard report each entry runs, and the figures the
// applications listings print beside their rows (a paddock's crop label, the single-season rule).

#include "platform/rtl/SysUtils.h"

#include <QString>
#include <QStringList>

#include <memory>

class TovQuery;

namespace ChemApplications {

// Indices of the report list, and of the two single-entry modes.
enum TEntry {
    eApplicationsByArea = 0,
    eApplicationsByChemical = 1,
    eTypesByType = 2,
    eTypesByArea = 3,
    eConditionsByArea = 4,
    eConditionsByChemical = 5,
    eTargetsByTarget = 6,
    eTargetsByArea = 7,
    eActives = 8,
    eSoftness = 9,
};
constexpr int SprayRecordIndex = 15, RecordSheetIndex = 17;

// The chemical types the type listings offer, in their sorted order.
QStringList ChemTypeNames();

// The query an entry starts from; empty where the entry has none (the softness scorecard by crops).
QString BaseSQL(int Entry, bool ByCrops, int ReportIndex, bool SeasonsMode);

// What Generate knows when it builds the query.
struct TGenerateInput {
    int Entry = 0;
    bool ByCrops = false;
    int ReportIndex = 0;
    int BudgetID = 0;        // 0 for actual records
    QString BudgetName;      // the plan's name shown for a budget
    bool TwoDates = false;   // the date type's second item
    TDateTime FromDate = 0, ToDate = 0;
    QString SeasonText = QStringLiteral("9999"); // the selections' single season, or "9999"
};
struct TGenerated {
    QString SQL;
    QString Suffix; // the caption suffix; "9999" for none
};
// Base query, plan condition, budget rewrite, sort removal (kept for the spray record), the date condition on the
// entry's view and the caption suffix. The dispatch's own sort is not applied here.
TGenerated BuildSQL(const TGenerateInput &In);

// Where an entry goes: a listing runner by name, or a standard report with its filter fields.
struct TDispatch {
    QString Runner;       // a listing's runner, or "ShowStandardReport"
    QString ReportName;   // the standard report, for ShowStandardReport
    QString FilterFields; // the standard report's filter fields
    QString SortFields;   // applied ascending before the run; empty keeps the query's own order
};
// Grouping is the softness scorecard's (0 paddocks, 1 farms, 2 regions); ViticultureRecord picks the
// viticulture-only spray record.
TDispatch DispatchOf(int Entry, bool ByCrops, int ReportIndex, int Grouping = 1, bool ViticultureRecord = false);
// The query with the dispatch's sort and, for the active ingredients over two dates, their BETWEEN condition.
QString FinishSQL(const QString &SQL, const TDispatch &Dispatch, int Entry, bool TwoDates, TDateTime FromDate,
                  TDateTime ToDate);

// The crop label of a paddock-season: blank without a crop row, "Crop / Variety" for one, "Various Crops" for more.
QString CropLabel(const QStringList &Crops, const QStringList &Varieties);
// The crop labels of a listing's paddock-seasons, through one query kept for the listing's run.
class TCropLabels {
public:
    TCropLabels();
    ~TCropLabels();
    QString Label(int FarmID, int PdkID, const QString &Year);

private:
    std::unique_ptr<TovQuery> FQuery;
};
// The suffix is one season (an integer above 0 of at most four characters): the season column is not needed.
bool IsSingleSeason(const QString &Suffix);

} // namespace ChemApplications
