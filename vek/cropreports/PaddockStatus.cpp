/*
 * Builds the queries and titles of the paddock status reports and keeps the running values of the
 * status listing. PaddockStatusSQL is the largest: it joins three selects, all made from
 * StatusSelect and StatusFrom, so that new pasture, established pasture and crops come back in one
 * shape. TStatusRun is then fed row by row in listing order, since it compares each paddock with
 * the previous one and gathers ages until ResetGroup is called.
 */
#include "vek/cropreports/PaddockStatus.h"

#include "vek/db/dbUtil.h"
#include "vek/records/PadGlobals.h"

#include <cmath>

namespace PaddockStatus {

namespace {

QString StatusSelect(const QString &Areas, bool Grouped)
{
    // The parts of the UNION must agree in the number and order of their columns, so they share
    // this list and differ only in the three area columns passed as Areas.
    return QStringLiteral("SELECT CropStats.ClientID, Farms.FarmID AS FarmID, Farms.Farm, PdkStats.PdkID AS PdkID, PdkStats.Pdk AS "
                          "Paddock, CropStats.[Year] AS [Year], CropStats.CropCode, %1, CropStats.PerennialID, CropVarieties.Variety, "
                          "CropNames.CropName, CropNames.CropType, PdkStats.IsCurrent, %2CropRecs.TheDate ")
        .arg(Areas, Grouped ? QStringLiteral("PdkGroups.GroupName AS GroupName, ") : QString());
}

// CropStats with its paddock, farm, variety and crop, then the crop records joined as Join says.
QString StatusFrom(const QString &Join, bool Grouped)
{
    // The brackets nest one join inside the next, and the grouped form needs one more opening
    // bracket here, closed by the PdkGroups join below. Only the LEFT form adds PerennialCrops,
    // because only the established pasture select tests its CropYear.
    QString from = QStringLiteral(
        "FROM %1((((((CropStats INNER JOIN PdkStats ON CropStats.PdkID = PdkStats.PdkID) INNER JOIN Farms ON "
        "PdkStats.FarmID = Farms.FarmID) INNER JOIN CropVarieties ON CropStats.VarietyID = CropVarieties.VarietyID) "
        "INNER JOIN CropNames ON (CropVarieties.CropID = CropNames.CropID AND CropStats.CropID = CropNames.CropID)) "
        "%2 JOIN CropRecs ON (CropStats.CropCode = CropRecs.CropCode AND CropStats.[Year] = CropRecs.[Year] AND "
        "CropStats.PdkID = CropRecs.PdkID))%3)")
                       .arg(Grouped ? QStringLiteral("(") : QString(), Join,
                            Join == QLatin1String("LEFT")
                                ? QStringLiteral(" INNER JOIN PerennialCrops ON CropStats.PerennialID = PerennialCrops.AutoRecID")
                                : QString());
    if (Grouped)
        from += QStringLiteral(" LEFT JOIN PdkGroups ON (CropStats.[Year] = PdkGroups.[Year] AND CropStats.PdkID = "
                               "PdkGroups.PdkID))");
    return from + QLatin1Char(' ');
}

} // namespace

QString LastSoilTestSQL()
{
    // The right join keeps paddocks without any soil test, with a null year and date. Grouping by
    // year gives a paddock tested in 2021 and 2023 two rows, and the ordering by date puts the
    // latest test last.
    return QStringLiteral(
        "SELECT PaddockList.Farm, PaddockList.Pdk AS Paddock, SoilRecs.[Year], MAX(SoilRecs.TheDate) AS MaxOfDate FROM "
        "SoilRecs RIGHT JOIN PaddockList ON SoilRecs.PdkID = PaddockList.PdkID GROUP BY PaddockList.Farm, "
        "PaddockList.Pdk, SoilRecs.[Year] ORDER BY PaddockList.Farm, PaddockList.Pdk, MAX(SoilRecs.TheDate)");
}

QString PastureWedgeSQL(int Season)
{
    // The TDM condition also drops paddocks that have no pasture record, since a null fails the
    // comparison. Ranking uses the sum while the TDM column shows the average: readings of 1000
    // and 2000 rank as 3000 and are listed as 1500.
    return QStringLiteral(
               "SELECT PaddockList.Farm, PaddockList.Pdk AS Paddock, PaddockList.PdkID, MAX(PastureRecs.TheDate) AS "
               "MaxOfDate, MAX(PaddockList.DSEArea) AS DSEArea, AVG(PastureRecs.TDM) AS TDM FROM (((PastureRecs RIGHT "
               "JOIN PaddockList ON PastureRecs.PdkID = PaddockList.PdkID) LEFT JOIN CropStats ON PaddockList.PdkID = "
               "CropStats.PdkID) LEFT JOIN CropNames ON CropStats.CropID = CropNames.CropID) LEFT JOIN PerennialCrops "
               "ON CropStats.PerennialID = PerennialCrops.AutoRecID WHERE ((PerennialCrops.CropYear < %1 AND "
               "CropNames.CropType = %2) OR (PerennialCrops.CropYear IS NULL AND CropNames.CropType = %2) OR "
               "(CropStats.PdkID IS NULL)) AND (PastureRecs.TDM > 0) AND (PastureRecs.PABRID = 0) GROUP BY "
               "PaddockList.Farm, PaddockList.Pdk, PaddockList.PdkID ORDER BY PaddockList.Farm, "
               "SUM([PastureRecs].[TDM]) DESC, PaddockList.Pdk, PaddockList.PdkID")
        .arg(Season)
        .arg(dbUtil::Quote(QStringLiteral("Pasture")));
}

QString PastureWedgeTitle(TDateTime AsAt)
{
    return QStringLiteral("Pasture Cover Report: Ranked By Kg DM/Ha - as at %1").arg(SysUtils::DateToStr(AsAt));
}

QString OutOfCropSQL()
{
    return QStringLiteral("SELECT PaddockList.Farm, PaddockList.Pdk,  PaddockList.PdkID, PaddockList.AArea FROM "
                          "PaddockList WHERE IsCurrent <> 0 ORDER BY Farm, Pdk");
}

QString PaddockStatusSQL(TDateTime AsAt, bool Grouped)
{
    const QString season = dbUtil::Quote(QString::number(PadGlobals::CalculateSeason(AsAt)));
    // Midnight after the as-at day, used with "less than", takes in records at any time on that
    // day: for 45000.6 the bound is 45001, so a record at 45000.9 still counts.
    const QString before = dbUtil::DateToSQL(std::floor(AsAt) + 1);
    const QString pasture = dbUtil::Quote(QStringLiteral("Pasture"));
    const QString newPasture =
        StatusSelect(QStringLiteral("CropStats.Area AS New, 0.00 AS Established, 0.00 AS Cropped"), Grouped) +
        StatusFrom(QStringLiteral("INNER"), Grouped) +
        QStringLiteral("WHERE CropRecs.[Year] = %1 AND CropRecs.TheDate < %2 AND CropNames.CropType = %3 AND "
                       "CropRecs.MainCrop <> 0 AND CropRecs.PABRID = 0")
            .arg(season, before, pasture);
    // Pasture from an earlier season need not have a crop record this season, so CropRecs is
    // joined with LEFT and the WHERE tests none of its columns; TheDate may therefore be null.
    const QString established =
        StatusSelect(QStringLiteral("0.00 AS New, CropStats.Area AS Established, 0.00 AS Cropped"), Grouped) +
        StatusFrom(QStringLiteral("LEFT"), Grouped) +
        QStringLiteral("WHERE PerennialCrops.CropYear < %1 AND CropNames.CropType = %2 AND CropStats.PABRID = 0")
            .arg(season, pasture);
    const QString cropped =
        StatusSelect(QStringLiteral("0.00 AS New, 0.00 AS Established, CropStats.Area AS Cropped"), Grouped) +
        StatusFrom(QStringLiteral("INNER"), Grouped) +
        QStringLiteral("WHERE CropRecs.[Year] = %1 AND CropNames.CropType <> %2 AND CropRecs.MainCrop <> 0 AND "
                       "CropRecs.PABRID = 0")
            .arg(season, pasture);
    // The ORDER BY sorts the whole union and so uses the column names the selects share. UNION
    // also merges rows that are equal in every column.
    return newPasture + QStringLiteral(" UNION ") + established + QStringLiteral(" UNION ") + cropped +
           (Grouped ? QStringLiteral(" ORDER BY GroupName, FarmID, PdkID, [Year]")
                    : QStringLiteral(" ORDER BY FarmID, PdkID, [Year]"));
}

QString PaddockStatusTitle(TDateTime AsAt, bool Grouped)
{
    return QStringLiteral("Paddock Status Report - as at %1 (Grouped By %2)")
        .arg(SysUtils::DateToStr(AsAt), Grouped ? QStringLiteral("Management Group") : QStringLiteral("Farm"));
}

double CurrentPaddockArea(int FarmID, int PdkID)
{
    return dbUtil::GetSQLFloat(QStringLiteral("SELECT Sum(AArea) As [TotalDSEArea] FROM PdkStats where ((IsCurrent <> 0) "
                                              "and (FarmID = %1) AND (PdkID = %2))")
                                   .arg(FarmID)
                                   .arg(PdkID),
                               dbUtil::CurrentDataAlias, 0);
}

bool TStatusRun::IsNewPaddock(int ClientID, int PdkID)
{
    // The comparison must come before the stored IDs are overwritten. Call this once per row, as a
    // second call for the same row returns false. The starting IDs of -1 make the first row count
    // as new, and ResetGroup leaves them alone.
    const bool changed = ClientID != PreviousClientID || PdkID != PreviousPdkID;
    PreviousClientID = ClientID;
    PreviousPdkID = PdkID;
    return changed;
}

bool TStatusRun::AddAge(TDateTime Today, TDateTime Planted, const QString &Season, double &Age)
{
    // A planting date of zero or less counts as missing, and the season's last day replaces it. If
    // that is not available either, Age, the sum and the count stay untouched.
    if (Planted <= 0) {
        TDateTime first = 0, last = 0;
        PadGlobals::GetSeasonRange(Season.toInt(), first, last);
        if (last <= 0)
            return false;
        Planted = last;
    }
    // Whole days are counted, so times of day do not matter: from 45000.2 to 45730.5 is 730 days,
    // or 2.0 years. The divisor is a flat 365, which makes four calendar years of 1461 days
    // slightly more than 4.
    Age = std::floor(std::floor(Today) - std::floor(Planted)) / 365.0;
    AgeSum += Age;
    ++AgeCount;
    return true;
}

} // namespace PaddockStatus
