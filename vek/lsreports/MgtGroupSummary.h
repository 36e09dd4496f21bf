#pragma once
// The management group summary: for each chosen management group of a season, the activity records of the chosen
// kinds on its paddock crops, section by section (the chemical and machinery records split by type when asked),
// each line with its rate, unit cost, cost per hectare, total cost and income, with section, operation and group
// totals. The report is a walk that yields typed lines; the listing prints each through its band.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <exception>

class TDataSet;

namespace MgtGroupSummary {

// One block of the report: the operation it belongs to, its caption and its statement. The statement takes the
// group name and the season as the bound parameters :GroupName and :Season.
struct TSqlData {
    int OperationID = 0;
    QString OperationName, Caption, SQL;
    // The lines carry their own total cost (SumOfTotCst).
    bool HasTotalCost = true;
};

// The operations the report knows, by ID: sowing, chemical, fertiliser, sundries, irrigation, machinery, manual
// tasks, harvest delivery, hay, fodder, straw, pasture monitoring.
enum TOperation : int {
    opSowing = 1144,
    opChemical = 1143,
    opFertiliser = 1145,
    opSundries = 1139,
    opIrrigation = 1147,
    opMachinery = 1152,
    opManual = 1138,
    opHarvest = 1151,
    opHay = 1140,
    opFodder = 1142,
    opStraw = 1141,
    opPasture = 1180,
};

// The sections of the chosen activity names (operation names as GetOperationName gives them), in report order.
QList<TSqlData> BuildSections(const QStringList &Activities, bool SplitByType);

// The operations offered in the selector (ID and name), in name order.
QString ActivityListSQL();
// The groups' areas of the season (bound :Season), by group name.
QString GroupAreasSQL();

struct TOptions {
    bool HideFinancials = false, SummaryOnly = false, SplitByType = false;
};

enum TLineKind { lkGroupHeader, lkOperationHeader, lkTypeHeader, lkLine, lkTypeFooter, lkOperationFooter, lkGroupFooter };

// One printed line. Headers name their group (with its season and area), operation or type; a line holds its
// formatted columns; a footer its caption and amounts (blank where a blank prints).
struct TReportLine {
    TLineKind Kind = lkLine;
    QString Name;
    double Area = 0;
    QString Date, LineArea, Item, Rate, UnitCost, CostPerHa, TotalCost, TotalIncome;
    QString NetPerHa;
};

// Walks the groups (in the order given) and their sections. A section whose statement fails goes to OnError with
// the text "<operation> : <caption>" and is skipped.
using TErrorHandler = std::function<void(std::exception_ptr, TDataSet *, const QString &)>;
QList<TReportLine> Walk(const QStringList &Groups, const QString &Season, const QList<TSqlData> &Sections,
                        const TOptions &Options, const TErrorHandler &OnError);

} // namespace MgtGroupSummary
