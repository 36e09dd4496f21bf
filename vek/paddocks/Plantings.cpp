/*
 * Works out what area of a paddock is still free for a new planting and clears rows without
 * plants, both by SQL on the crop tables.
 */
#include "vek/paddocks/Plantings.h"

#include "vek/db/Global.h"
#include "vek/db/dbUtil.h"

double Perennials::DefaultPlantingArea(int PdkID, double ArableArea)
{
    const double standing = dbUtil::GetSQLFloat(
        QStringLiteral(
            "SELECT SUM(Area) FROM PerennialCrops WHERE (PdkID = %1) AND ((RetiredYear IS NULL) OR (RetiredYear = ''))")
            .arg(PdkID),
        dbUtil::CurrentDataAlias, 0);
    // With 10 arable and 7.5 standing this gives 2.5; with 12 standing it is -2 and 0 is returned.
    const double area = Global::RoundToDecimals(3, ArableArea - standing);
    return area > 0 ? area : 0;
}

void Perennials::DeleteRowsWithZeroPlantSpaces(int PerennialID)
{
    dbUtil::ExecSQL(
        QStringLiteral("DELETE FROM PerennialRowDetail WHERE (([VineSpace] IS NULL) OR ([VineSpace] <= 0)) AND "
                       "(PerennialID = %1)")
            .arg(PerennialID));
}
