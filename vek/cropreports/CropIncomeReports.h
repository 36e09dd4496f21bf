#pragma once
// The crop income, expense and yield reports' data: each family's report list and stories, and the query, order and
// listing or standard report of each entry (actual records or a budget).

#include <QList>
#include <QString>

namespace CropIncomeReports {

// 0 yields and areas, 1 income and expense, 2 phenology.
enum TFamily { fYields = 0, fIncome = 1, fPhenology = 2 };

// The report list's entries by identity; what an entry does never depends on its position.
enum TEntryKind {
    eIncomePerArea,
    eIncomeTotal,
    eIncomeRanked,
    eIncomeRankedByCrop,
    eFarmIncomePerArea,
    eHayIncome,
    ePlantedAreas,
    eRankedByYield,
    eYieldsByCrop,
    eYieldsByPaddock,
    eYieldEstimates,
    eHayRanked,
};

struct TEntry {
    TEntryKind Kind;
    QString Text;
};

// What the lists and stories depend on.
struct TListInput {
    TFamily Family = fIncome;
    bool Budget = false;
    bool VitOnly = false;
    bool HayOrFodder = false;
    QString Currency = QStringLiteral("$");
    QString PerArea = QStringLiteral("$ / Ha"); // the money per area text
    QString PaddockWord = QStringLiteral("Paddock");
    QString PaddocksWord = QStringLiteral("Paddocks");
};

QList<TEntry> Entries(const TListInput &In);
QString Story(TEntryKind Kind, const TListInput &In);
// The paddock-grouped entry switches the selection to paddocks.
inline bool SelectsPaddocks(TEntryKind Kind) { return Kind == eYieldsByPaddock; }

// Where Generate sends an entry: a standard report, or one of the listings.
enum TRunner { rStandard, rRanked, rRankedByCrop, rHayYields, rHayRanked, rYieldsByCrop, rYieldsByPaddock };

struct TGenerateInput {
    TEntryKind Kind = eIncomePerArea;
    int BudgetID = 0;   // 0 for actual records
    QString BudgetName; // the budget label's text
    QString SeasonText = QStringLiteral("9999");
};

struct TGenerated {
    QString SQL; // sorted
    QString Suffix;
    TRunner Runner = rStandard;
    QString ReportName, FilterFields;
    bool AlwaysFull = false;
    bool YieldEstimateHook = false;
};
TGenerated BuildRun(const TGenerateInput &In);

// The budget's title text: " - Budget: " and the label.
QString BudgetTitle(const QString &BudgetName);

// The yield estimate's detail expression of the standard report, and its imperial replacement.
QString YieldEstimateExpression();
QString ImperialYieldEstimateExpression();

// The phenology timings of one season: per farm, crop, paddock and area the earliest date of each growth stage,
// one column per stage named by the stage.
QString PhenologySQL(const QString &Season);

} // namespace CropIncomeReports
