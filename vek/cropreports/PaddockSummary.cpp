/*
 * Builds the SQL and display texts of the paddock summary and of the products reports. Most
 * queries come in pairs, one for recorded operations selected by season and one for a budget
 * selected by its ID, and the caller chooses the one that suits the report. Some functions write
 * their values into the text, while ApplicationsSQL and WeedsSQL leave named parameters that must
 * be bound before opening. TimingText, HerbGroupsText and the title functions turn the results
 * into words.
 */
#include "vek/cropreports/PaddockSummary.h"

#include "vek/db/dbUtil.h"
#include "vek/records/PABR.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace PaddockSummary {

namespace {

QString Num(int V)
{
    // Numbers are made into strings so that they can go into the multi-string form of arg, which
    // fills all markers in one pass and does not rescan inserted text.
    return QString::number(V);
}

QString Quoted(const QString &Text)
{
    return dbUtil::QuoteSQLString(Text);
}

// The first of the last six seasons: the season less six, compared as text.
QString SixBefore(const QString &Season)
{
    // For 2024 this gives '2018', and the callers ask for years greater than it, so 2019 is the
    // earliest season kept. There is no upper limit, so later seasons pass too.
    return Quoted(QString::number(Season.toInt() - 6));
}

} // namespace

QString PaddockSeasonsSQL(int ClientID)
{
    return QStringLiteral("SELECT FPYStats.ClientID, PdkStats.FarmID, FPYStats.PdkID, FPYStats.Year, FPYStats.Notes, "
                          "PdkStats.Pdk, PdkStats.[Size], Farms.Farm FROM (FPYStats INNER JOIN PdkStats ON FPYStats.PdkID "
                          "= PdkStats.PdkID) INNER JOIN Farms ON PdkStats.FarmID = Farms.FarmID WHERE (FPYStats.ClientID "
                          "= %1) ORDER BY Farms.Farm, PdkStats.Pdk, FPYStats.Year")
        .arg(ClientID);
}

QString BudgetPaddockSeasonsSQL(int BudgetID, int ClientID)
{
    return QStringLiteral("SELECT FPYStats_Budget.ClientID, PdkStats.FarmID, FPYStats_Budget.PdkID, FPYStats_Budget.Year, "
                          "FPYStats_Budget.Notes, PdkStats.Pdk,  PdkStats.Size, Farms.Farm FROM (FPYStats_Budget INNER JOIN "
                          "PdkStats ON FPYStats_Budget.PdkID = PdkStats.PdkID) INNER JOIN Farms ON PdkStats.FarmID = "
                          "Farms.FarmID ") +
           PABR::BuildBudgetIDWhere(BudgetID, true) + QStringLiteral(" AND (FPYStats_Budget.ClientID = %1) ").arg(ClientID) +
           QStringLiteral("ORDER BY Farms.Farm, PdkStats.Pdk, FPYStats_Budget.Year");
}

QString Key(const QString &Pdk, const QString &Farm, const QString &Season)
{
    // Paddock "North" on farm "Home" in 2024 gives "North: Home2024". Nothing separates farm and
    // season, so code that looks up a key must build it in this same form.
    return Pdk + QStringLiteral(": ") + Farm + Season;
}

QString CropHistorySQL(int PdkID, int ClientID, const QString &Season)
{
    return QStringLiteral("SELECT CropStatsBrowse.* FROM CropStatsBrowse WHERE (PdkID = %1) AND (ClientID = %2) AND "
                          "([Year] > %3) ORDER BY [Year] DESC")
        .arg(Num(PdkID), Num(ClientID), SixBefore(Season));
}

QString BudgetCropHistorySQL(int PdkID, int ClientID, const QString &Season, int BudgetID)
{
    // Both halves of the UNION take this one list, which keeps their columns equal in number and
    // order. The names carry no table prefix because each half reads a different source.
    const QString columns = QStringLiteral("ClientID, Year, Crop, Variety, Farm, Pdk, Area, CropCode, AvgYield, "
                                           "HarvestUnitShort, HarvestUnitPerShort");
    // Only the recorded half is limited to recent seasons; the budget half returns all the crops
    // of its budget. The ORDER BY applies to the combined rows.
    return QStringLiteral("SELECT %1 FROM CropStats_BudgetBrowse WHERE (PdkID = %2) AND (BudgetID = %3) AND (ClientID = %4) "
                          "UNION SELECT %1 FROM CropStatsBrowse WHERE (PdkID = %2) AND (ClientID = %4) AND ([Year] > %5) "
                          "ORDER BY Year DESC")
        .arg(columns, Num(PdkID), Num(BudgetID), Num(ClientID), SixBefore(Season));
}

QString PlantingSQL(int PdkID, const QString &Season)
{
    // MIN picks the earliest sowing when a paddock was sown in several passes. With no sowing, the
    // query still returns one row, holding null.
    return QStringLiteral("SELECT MIN(Sowing) FROM MC_CombinedOperations WHERE (PdkID = %1) AND (Year = %2)")
        .arg(Num(PdkID), Quoted(Season));
}

QString BudgetPlantingSQL(int PdkID, int BudgetID)
{
    // The budget ID is matched against PABRID and takes the place of the year condition.
    return QStringLiteral("SELECT MIN(Sowing) FROM MC_CombinedOperations_Budget WHERE (PdkID = %1) AND (PABRID = %2)")
        .arg(Num(PdkID), Num(BudgetID));
}

QString ApplicationsSQL(bool Budget)
{
    // The two forms need different parameters: BudgetID for a budget and Yr otherwise, with PdkID
    // and AClientID in both.
    return Budget ? QStringLiteral("SELECT MC_CombinedOperations_Budget.* FROM MC_CombinedOperations_Budget WHERE (PABRID "
                                   "=:BudgetID) AND (PdkID = :PdkID) AND (ClientID = :AClientID) ORDER BY TheDate")
                  : QStringLiteral("SELECT MC_CombinedOperations.* FROM MC_CombinedOperations WHERE ([Year] = :Yr) AND "
                                   "(PdkID = :PdkID) AND (ClientID = :AClientID) ORDER BY TheDate");
}

QString WeedsSQL()
{
    // The parameter Pdk takes the paddock's ID, not its name. PaddockList supplies no column here,
    // but its inner join leaves out readings of paddocks it does not hold.
    return QStringLiteral("SELECT TargetsList.ItemName AS Item, CMonRecs.Reading, CMonRecs.Comment FROM (CMonRecs INNER "
                          "JOIN PaddockList ON CMonRecs.PdkID = PaddockList.PdkID) INNER JOIN TargetsList ON "
                          "CMonRecs.TargetID = TargetsList.ItemID WHERE (TargetsList.ItemType = 2) AND (CMonRecs.PdkID = "
                          ":Pdk) AND (CMonRecs.[Year] = :Yr) AND (CMonRecs.ClientID = :AClientID) ORDER BY CMonRecs.TheDate");
}

QString HerbGroupsSQL(const QString &Farm, const QString &Pdk, const QString &Season)
{
    // Paddocks are matched by name here, so the farm is needed to tell namesakes apart. Group is
    // an SQL keyword, hence the brackets and the alias Grp.
    return QStringLiteral("SELECT HerbGroupsBrowse.Farm, HerbGroupsBrowse.Pdk, HerbGroupsBrowse.Year, [Group] AS Grp FROM "
                          "HerbGroupsBrowse WHERE (Farm = %1) AND (Pdk = %2) AND ([Year] = %3)")
        .arg(Quoted(Farm), Quoted(Pdk), Quoted(Season));
}

QString HerbGroupsText(const QStringList &Groups)
{
    static const QRegularExpression word(QStringLiteral("group"), QRegularExpression::CaseInsensitiveOption);
    QStringList parts;
    // Each entry is taken by value because remove edits the string in place. "Group B" and "group
    // M" become "B, M"; repeated groups are not merged.
    for (QString g : Groups)
        parts << g.remove(word).trimmed();
    return parts.join(QStringLiteral(", "));
}

QString TimingText(TDateTime Date, TDateTime Planting, const QString &Stage)
{
    // Dropping the time of day lets an operation at 45100.8 count as at planting when sowing is
    // stored as 45100.3.
    const double day = std::floor(Date), planted = std::floor(Planting);
    if (day < planted)
        return QStringLiteral("Pre Planting");
    if (day == planted)
        return QStringLiteral("At Planting");
    // An underscore stands for no recorded stage, and only then is the month used, as in "Post
    // Planting (June)". The stage is looked at only after the planting day, so earlier operations
    // never show it.
    if (Stage != QLatin1String("_"))
        return Stage;
    return QStringLiteral("Post Planting") + QStringLiteral(" (") +
           QLocale().standaloneMonthName(SysUtils::DateTimeToQDate(Date).month(), QLocale::LongFormat) + QStringLiteral(")");
}

QString ProductsSQL(int ClientID, int PABRID, int Kind, int Season, TDateTime FromDate, TDateTime ToDate)
{
    QString sql = QStringLiteral("SELECT ConsumablesTotal.* FROM ConsumablesTotal ");
    // Recommended products are picked by the type and season held in PABR, so this kind needs the
    // join and ignores the PABRID argument.
    if (Kind == pkRecommended)
        sql += QStringLiteral("INNER JOIN PABR ON ConsumablesTotal.PABRID = PABR.PABRID ");
    sql += QStringLiteral("WHERE (ConsumablesTotal.ClientID = %1) ").arg(ClientID);
    if (Kind == pkRecommended) {
        sql += QStringLiteral("AND (PABR.PABRType = 1) ");
        if (Season > 0)
            sql += QStringLiteral("AND (PABR.Season = %1)").arg(Quoted(QString::number(Season)));
    } else {
        sql += QStringLiteral("AND (ConsumablesTotal.PABRID = %1) ").arg(PABRID);
        // A budget is already fixed by its PABRID, so a season given with it adds no condition.
        if (Kind == pkPlanned && Season > 0)
            sql += QStringLiteral("AND (ConsumablesTotal.[Year] = %1) ").arg(Quoted(QString::number(Season)));
    }
    // Dates count only when no season is given and both ends are set; with one end missing, no
    // date limit applies. BETWEEN includes both ends.
    if (Season == 0 && FromDate > 0 && ToDate > 0)
        sql += QStringLiteral("AND (ConsumablesTotal.TheDate BETWEEN %1 AND %2) ")
                   .arg(dbUtil::DateToSQL(FromDate), dbUtil::DateToSQL(ToDate));
    return sql + QStringLiteral(" ORDER BY ConsumablesTotal.[Type], ConsumablesTotal.Consumable");
}

QString ProductsTitle(const QString &Caption, int Kind, const QString &BudgetName, int Season, TDateTime FromDate,
                      TDateTime ToDate)
{
    // The budget title is settled first, so season and dates never appear in it; Caption is used
    // for this kind alone.
    if (Kind == pkBudget)
        return Caption + QStringLiteral(" ") + QStringLiteral("for Budget") + QStringLiteral(": ") + BudgetName;
    QString title = Kind == pkRecommended ? QStringLiteral("Recommended Consumables Required")
                                          : QStringLiteral("Planned Consumables Required");
    // As in ProductsSQL, a season takes precedence over the dates, for example "Planned
    // Consumables Required for Season: 2024".
    if (Season > 0)
        return title + QStringLiteral(" ") + QStringLiteral("for Season") + QStringLiteral(": ") + QString::number(Season);
    return title + QStringLiteral(" ") +
           SysUtils::Format(QStringLiteral("Between %s and %s") + QStringLiteral(": "),
                            {SysUtils::DateToStr(FromDate), SysUtils::DateToStr(ToDate)});
}

} // namespace PaddockSummary
