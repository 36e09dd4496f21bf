/*
 * Supplies the queries and arithmetic for the vine and tree row layout reports. Two fixed queries
 * list rows and sections, and a small lookup adds up the plant spaces of one section. The running
 * sums are fed row by row through AddRow and rolled up by EndPaddock at each paddock footer,
 * before EndFarm clears them all.
 */
#include "vek/cropreports/VineyardRows.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/AreaUnit.h"
#include "vek/db/dbUtil.h"

#include <QScopeGuard>

namespace VineyardRows {

QString RowDetailSQL()
{
    // One column list serves both SELECT and GROUP BY, so a column added here reaches both.
    // Grouping by every selected column, with no aggregate, folds identical rows into one.
    const QString columns = QStringLiteral(
        "Farms.ClientID, Farms.FarmID, Farms.Farm, PdkStats.PdkID, PdkStats.Pdk, PerennialRowSections.PerennialID, "
        "PerennialRowSections.SectionID, PerennialRowSections.SectionNumber, PerennialRowDetail.RowID, "
        "PerennialRowDetail.RowNumber, PerennialRowDetail.VineSpace, PerennialCrops.Area, PerennialCrops.RowSpacing, "
        "PerennialCrops.PlantsPerMetre, PerennialCrops.AvRowLength, PdkStats.AArea, CropNames.CropID, "
        "CropNames.CropName, CropVarieties.Variety, PerennialCrops.VarietyID");
    QString select = columns;
    // Aliases go only into the SELECT copy, as GROUP BY needs the plain column names. The comma in
    // the search text matters: without it "PdkStats.Pdk" would also match the start of
    // "PdkStats.PdkID".
    select.replace(QStringLiteral("PdkStats.Pdk,"), QStringLiteral("PdkStats.Pdk AS Paddock,"))
        .replace(QStringLiteral("PerennialCrops.Area,"), QStringLiteral("PerennialCrops.Area AS PerennialArea,"));
    return QStringLiteral("SELECT ") + select +
           QStringLiteral(
               " FROM (((((PerennialRowSections INNER JOIN PerennialRowDetail ON (PerennialRowSections.SectionID = "
               "PerennialRowDetail.SectionID AND PerennialRowSections.PerennialID = PerennialRowDetail.PerennialID)) "
               "INNER JOIN PerennialCrops ON PerennialRowSections.PerennialID = PerennialCrops.AutoRecID) INNER JOIN "
               "PdkStats ON PerennialCrops.PdkID = PdkStats.PdkID) INNER JOIN Farms ON PdkStats.FarmID = "
               "Farms.FarmID) INNER JOIN CropVarieties ON PerennialCrops.VarietyID = CropVarieties.VarietyID) INNER "
               "JOIN CropNames ON CropVarieties.CropID = CropNames.CropID GROUP BY ") +
           columns;
}

QString SectionSummarySQL()
{
    return QStringLiteral(
        "SELECT Farms.ClientID, Farms.Farm, Farms.FarmID, PdkStats.PdkID, PdkStats.PDK as Paddock, "
        "PerennialRowSections.SectionNumber, PerennialRowSections.SectionID, PerennialCrops.NumOfRows AS Rows, "
        "PerennialRowSections.VineFirstRow, PerennialRowSections.VineLastRow, CropVarieties.VarietyID, "
        "CropVarieties.Variety, CropNames.CropID, CropNames.CropName, PerennialCrops.RowSpacing, "
        "PerennialCrops.PlantsPerMetre, PerennialCrops.AutoRecID, PerennialCrops.Area FROM ((((Farms INNER JOIN "
        "PdkStats ON (Farms.FarmID = PdkStats.FarmID AND Farms.ClientID = PdkStats.ClientID)) INNER JOIN "
        "PerennialCrops ON PdkStats.PdkID = PerennialCrops.PdkID) INNER JOIN PerennialRowSections ON "
        "PerennialCrops.AutoRecID = PerennialRowSections.PerennialID) INNER JOIN CropVarieties ON "
        "PerennialCrops.VarietyID = CropVarieties.VarietyID) INNER JOIN CropNames ON CropVarieties.CropID = "
        "CropNames.CropID ORDER BY Farms.Farm, Farms.FarmID, PdkStats.PDK, CropNames.CropName, CropVarieties.Variety, "
        "PerennialRowSections.SectionNumber");
}

int SectionPlantSpaces(int SectionID, int PerennialID)
{
    TovQuery *q = dbUtil::FetchSQL(QStringLiteral("SELECT Sum(VineSpace) AS TotVineSpace FROM PerennialRowDetail WHERE "
                                                  "(SectionID = %1) AND (PerennialID = %2)")
                                       .arg(SectionID)
                                       .arg(PerennialID));
    // Clears the fetched query on every way out; the returned value is read before the guard runs,
    // so it must not be fetched later.
    const auto cleared = qScopeGuard([] { dbUtil::ClearSQL(); });
    // A Sum over no rows still returns one row holding NULL, so the emptiness test alone would not
    // notice a section without rows. The -1 keeps that case apart from a real total of 0.
    if (!q || q->IsEmpty() || q->FieldByName(QStringLiteral("TotVineSpace"))->IsNull())
        return -1;
    return q->FieldByName(QStringLiteral("TotVineSpace"))->AsInteger();
}

double AreaScale()
{
    const TUnitInfo *unit = dbRecs::GlobalAreaUnit();
    // The result is above zero even with no unit or a scale of 0, which makes it fit as the
    // divisor in RowArea.
    return unit && unit->Scale > 0 ? unit->Scale : 1.0;
}

void TRowSums::AddRow(double Length, double Area)
{
    // Farm sums are left alone here; they grow only in EndPaddock, so they lack the current
    // paddock until its footer is done.
    PdkLength += Length;
    PdkArea += Area;
    CumLength += Length;
    CumArea += Area;
}

void TRowSums::EndPaddock(bool RunOn)
{
    // The sums must be handed on before they are cleared below. Paddocks of 100 and 50 give a
    // FarmLength of 150 either way. FarmCumLength adds CumLength as it stands at each footer: 150
    // when it restarts, 250 when it runs on.
    FarmLength += PdkLength;
    FarmArea += PdkArea;
    FarmCumLength += CumLength;
    FarmCumArea += CumArea;
    PdkLength = PdkArea = 0;
    if (!RunOn)
        CumLength = CumArea = 0;
}

} // namespace VineyardRows
