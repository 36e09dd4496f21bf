#pragma once
// The budgeted operations and costs of one paddock: its budget records section by section (sowing, spraying,
// fertiliser, sundries, irrigation, machinery, manual tasks), the budget's paddock-season figures, the crops of
// the three seasons before the budget's and the nutrients its fertilisers apply.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace BudgetSummary {

enum TSection { sSowing, sSpraying, sFertiliser, sSundries, sIrrigation, sMachinery, sManual };

struct TSqlData {
    int OperationID = 0;
    QString OperationName, Title, SQL;
    TSection Kind = sSowing;
};

// The seven sections in their fixed order, each query limited to the budget and the paddock.
QList<TSqlData> BuildSections(int PABRID, int PdkID);

// The budget's paddock-season figures of the paddock (parameters :A the budget, :B the paddock) with AllOther.
QString FPYSQL();

// The rotation lines of the three seasons before Season: "season: crop yield suffix" from the actual crops of the
// farm's paddock (the last row of a season wins), "season: No Crop" for a season without one.
QStringList RotationLines(const QString &Farm, const QString &Pdk, int Season, const QString &PerAreaSuffix);

// Adds the nutrients of a fertiliser line (kg per area unit, the whole hundredths at each addition) to the list.
void AddNutrients(QMap<QString, int> &Nutrients, int JobNo, int PdkID, int ConID, bool Metric);

// The band and configuration percentages of a spray line; false without its spray row.
bool BandAndConfig(int SprayID, double &Band, double &Config);

} // namespace BudgetSummary
