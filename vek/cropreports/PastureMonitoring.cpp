/*
 * Builds the wording, the SQL texts and the carrying capacity figures of the pasture reports. A
 * TEntry value picks the listing's description, caption and filter. MonitoringSQL starts from a
 * stored browse query and GrowthSQL from its own SELECT, and both then add conditions and an order
 * through dbUtil without running the query. The two default lookups do read the current database,
 * and CarryingCapacity calls the intake one twice to turn growth rates into stock figures. No
 * state is held here between calls.
 */
#include "vek/cropreports/PastureMonitoring.h"

#include "vek/db/BrowseQueries.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalText.h"
#include "vek/db/dbUtil.h"

#include <cmath>

namespace PastureMonitoring {

// The lines stand in the order of the TEntry values, so index 1 is peFeedOnOffer. Change the two
// together.
QStringList Entries(bool Country1)
{
    return {QStringLiteral("Pasture Composition : Grouped By Paddocks"),
            Country1 ? QStringLiteral("Pasture Cover : Grouped By Paddocks") : QStringLiteral("Feed on Offer : Grouped By Paddocks"),
            QStringLiteral("Pasture Growth Rate: Grouped By Paddocks"),
            QStringLiteral("Pasture Growth and Carrying Capacity: By Paddocks")};
}

QString Story(TEntry Entry, const QString &PaddockWord)
{
    switch (Entry) {
    case peComposition:
        return QStringLiteral("This report lists pasture species observations in pastures. The report groups records by %1. ")
            .arg(PaddockWord);
    case peFeedOnOffer:
        return QStringLiteral("This report lists feed on offer values for pastures.The report groups records by %1.").arg(PaddockWord);
    case peGrowthRate: return QStringLiteral("This report lists pasture growth rates. The report groups records by %1.").arg(PaddockWord);
    // Leaves the switch for the return below it, which also gives every path a result.
    case peGrowthCapacity: break;
    }
    return QStringLiteral("This report lists pasture growth rates and carrying capacities. The report groups records by %1.")
        .arg(PaddockWord);
}

QString Caption(TEntry Kind, bool ByManagementGroup, const QString &PaddockWord)
{
    if (Kind == peComposition)
        return QStringLiteral("Pasture Composition");
    // Kind 1 by paddock gives "Pasture Cover(FOO) Listed By " and the caller's paddock word.
    return (Kind == peFeedOnOffer ? QStringLiteral("Pasture Cover(FOO)") : QStringLiteral("Pasture Growth Rate")) +
           QStringLiteral(" Listed By ") + (ByManagementGroup ? QStringLiteral("Management Group ") : PaddockWord);
}

QString MonitoringSQL(const TMonitoringInput &In)
{
    QString sql = BrowseQueries::BrowseSQL(QStringLiteral("Pastrecs"));
    dbUtil::SetSQLTextSortOrder(sql, QString(), QString());
    // Both end dates are included. Outside dates mode no period is added here at all.
    if (In.DatesMode)
        dbUtil::InsertSQLWhere(sql, QStringLiteral("thedate >= %1 and thedate <=%2")
                                        .arg(dbUtil::DateToSQL(In.FromDate), dbUtil::DateToSQL(In.ToDate)));
    // A null measurement fails "> 0" as well, so records without the figure drop out. Composition
    // needs just one of its two figures.
    dbUtil::InsertSQLWhere(sql, In.Entry == peComposition   ? QStringLiteral("(([Tdm] > 0) OR ([MJ] > 0))")
                                : In.Entry == peFeedOnOffer ? QStringLiteral("[Tdm] > 0")
                                                            : QStringLiteral("PGR > 0"));
    // The second text has one letter for each column of the first: four with the group name in
    // front, three without.
    if (In.ByManagementGroup)
        dbUtil::SetSQLTextSortOrder(sql, QStringLiteral("GroupName;Farm;Pdk;PastureRecs.TheDate"), QStringLiteral("AAAA"));
    else
        dbUtil::SetSQLTextSortOrder(sql, QStringLiteral("Farm;Pdk;PastureRecs.TheDate"), QStringLiteral("AAA"));
    return sql;
}

QString SeasonText(const TMonitoringInput &In, const QString &Season)
{
    if (!In.DatesMode)
        return Season;
    return QStringLiteral(" Between %1 and %2").arg(SysUtils::DateToStr(In.FromDate), SysUtils::DateToStr(In.ToDate));
}

QString GrowthSQL(TDateTime FromDate, TDateTime ToDate)
{
    QString sql = QStringLiteral(
        "SELECT Farms.Farm, PdkStats.Pdk, PdkStats.PdkID, PdkStats.DseArea, PastureRecs.TheDate, PastureRecs.PGR, "
        "PastureRecs.ForecastPGR, Farms.ClientID, Farms.FarmID FROM (PdkStats INNER JOIN PastureRecs ON PdkStats.PdkID = "
        "PastureRecs.PdkID) INNER JOIN Farms ON PdkStats.FarmID = Farms.FarmID ");
    dbUtil::InsertSQLWhere(sql, QStringLiteral("(pasturerecs.thedate >= %1 and pasturerecs.thedate <=%2)")
                                    .arg(dbUtil::DateToSQL(FromDate), dbUtil::DateToSQL(ToDate)));
    // A record with a forecast alone still counts. The outer brackets keep the OR together when it
    // is combined with the date condition.
    dbUtil::InsertSQLWhere(sql, QStringLiteral("((PGR > 0) OR (ForecastPGR > 0))"));
    dbUtil::SetSQLTextSortOrder(sql, QStringLiteral("Farm;Pdk;PastureRecs.TheDate"), QStringLiteral("AAA"));
    return sql;
}

// Looks up by month number alone, so the same month of every year gives the same intake.
double GetDefaultIntake(TDateTime Date)
{
    return dbUtil::GetSQLFloat(QStringLiteral("Select Intake from IntakeDefaults where TheMonth=%1").arg(SysUtils::MonthOf(Date)),
                               dbUtil::CurrentDataAlias, 0);
}

double GetPaddockDefaultGrowthRate(int PdkID, TDateTime Date)
{
    return dbUtil::GetSQLFloat(QStringLiteral("Select PGR from PdkGrowthRates where PdkID = %1 AND TheMonth=%2")
                                   .arg(PdkID)
                                   .arg(SysUtils::MonthOf(Date)),
                               dbUtil::CurrentDataAlias, 0);
}

// Adding 7 moves the date by a week, so 28 March takes March's intake for the current and default
// rates and April's for the forecast. The intake can come back as 0, which is why the divisions go
// through SafeDivide. With a PGR of 30, an intake of 15 and an area of 40, PerArea is 2 and Total
// 80; only Total is rounded.
TCapacity CarryingCapacity(double PGR, double ForecastPGR, double DefaultPGR, double Area, TDateTime Date)
{
    const double intake = GetDefaultIntake(Date), week = GetDefaultIntake(Date + 7);
    TCapacity c;
    c.PerArea = Global::SafeDivide(PGR, intake);
    c.Forecast = Global::SafeDivide(ForecastPGR, week);
    c.Default = Global::SafeDivide(DefaultPGR, intake);
    c.Total = Global::RoundToDecimals(0, c.PerArea * Area);
    return c;
}

} // namespace PastureMonitoring
