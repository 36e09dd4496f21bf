/*
 * Fills the work table AreaSummaryReport with crop areas by season and supplies the SQL that lists
 * them. That table is the shared state: FillAreaSummaryTable empties and refills it,
 * UpdatePercentages writes shares into the rows it finds, and the text from ListingSQL reads them
 * back. A percentage listing therefore needs the fill first, then the update with the same Grouped
 * value as the listing. BudgetCropsSQL stands apart and reads the budget's crop table directly.
 */
#include "vek/reports/AreaSummaries.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/dbUtil.h"

#include <QHash>
#include <QVariant>

#include <vector>

namespace AreaSummaries {

namespace {

struct TCrop {
    QVariant CropType, CropName, Variety, Area;
};

// The crops of each paddock and season, in the query's order.
QHash<QString, std::vector<TCrop>> CropsByPaddockSeason(TovQuery &Query)
{
    QHash<QString, std::vector<TCrop>> crops;
    // Paddock 12 in 2023 is filed under "12|2023", and the lookup in FillAreaSummaryTable must
    // build the same text. Rows sharing a key are appended, so a paddock with two crops in one
    // season keeps both.
    for (Query.First(); !Query.Eof(); Query.Next())
        crops[Query.FieldByName(QStringLiteral("PdkID"))->AsString() + u'|' +
              Query.FieldByName(QStringLiteral("Year"))->AsString()]
            .push_back({Query.FieldByName(QStringLiteral("CropType"))->Value(),
                        Query.FieldByName(QStringLiteral("CropName"))->Value(),
                        Query.FieldByName(QStringLiteral("Variety"))->Value(),
                        Query.FieldByName(QStringLiteral("Area"))->Value()});
    return crops;
}

// Arable holds AArea, the area entered for a paddock out of crop. PdkID is kept as text because it
// becomes part of the crop key.
struct TPaddock {
    QString PdkID;
    QVariant Farm;
    double Arable = 0;
};

} // namespace

QString ActualKey(int Season)
{
    // The letter keeps a budget apart from an actual season of the same year. As A sorts before B,
    // the budget column follows the actual ones in the crosstab: xxA2022, xxA2023, xxB2024.
    return QStringLiteral("xxA") + QString::number(Season);
}

QString BudgetKey(int Season)
{
    return QStringLiteral("xxB") + QString::number(Season);
}

void EmptyWorkTable()
{
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM AreaSummaryReport"));
}

TFill FillAreaSummaryTable(int FirstActualSeason, int BudgetSeason, int BudgetID)
{
    TFill fill;
    EmptyWorkTable();
    auto cropped = dbUtil::OpenQuery(QStringLiteral("Select * from PdkYearCrops Order By PdkID,Year"));
    auto budget = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT * FROM PdkYearCrops_Budget WHERE BudgetID = :B ORDER BY PdkID"),
        {{QStringLiteral("B"), BudgetID}});
    // Both crop queries are read into memory once, so the season passes below need no further
    // query per paddock.
    const auto actualCrops = CropsByPaddockSeason(*cropped);
    const auto budgetCrops = CropsByPaddockSeason(*budget);
    std::vector<TPaddock> paddocks;
    {
        auto q = dbUtil::OpenQuery(
            QStringLiteral("SELECT PdkID, AArea, Farm, Pdk FROM PaddockList WHERE iscurrent<>0 ORDER BY Farm, PdkID"));
        for (; !q->Eof(); q->Next())
            paddocks.push_back({q->FieldByName(QStringLiteral("PdkID"))->AsString(),
                                q->FieldByName(QStringLiteral("Farm"))->Value(),
                                q->FieldByName(QStringLiteral("AArea"))->AsFloat()});
    }

    TovQuery insert;
    insert.SetDatabaseName(dbUtil::CurrentWorkAlias);
    insert.SetSQL(QStringLiteral("INSERT INTO AreaSummaryReport (Farm, Season, CropType, CropName, Variety, Area) "
                                 "VALUES (:Farm, :Season, :CropType, :CropName, :Variety, :Area)"));
    // One insert statement serves all rows. Each call sets all six parameters, so no value is left
    // over from the row before.
    const auto add = [&insert](const QVariant &Farm, const QString &Key, const TCrop &Crop) {
        insert.ParamByName(QStringLiteral("Farm")).SetValue(Farm);
        insert.ParamByName(QStringLiteral("Season")).SetAsString(Key);
        insert.ParamByName(QStringLiteral("CropType")).SetValue(Crop.CropType);
        insert.ParamByName(QStringLiteral("CropName")).SetValue(Crop.CropName);
        insert.ParamByName(QStringLiteral("Variety")).SetValue(Crop.Variety);
        insert.ParamByName(QStringLiteral("Area")).SetValue(Crop.Area);
        insert.ExecSQL();
    };
    // One pass per season: a paddock's crops of that season, or its whole arable area out of crop.
    const auto season = [&](const QHash<QString, std::vector<TCrop>> &Crops, int Season, const QString &Key,
                            double *OutOfCrop) {
        for (const TPaddock &p : paddocks) {
            const auto it = Crops.constFind(p.PdkID + u'|' + QString::number(Season));
            // A single crop row is enough to skip the out-of-crop row, whatever its area: a
            // paddock of 50 with one crop of 30 adds just the 30.
            if (it != Crops.constEnd()) {
                for (const TCrop &c : *it)
                    add(p.Farm, Key, c);
                continue;
            }
            add(p.Farm, Key, {QStringLiteral("Out of Crop"), QStringLiteral(" "), QStringLiteral(" "), p.Arable});
            if (OutOfCrop)
                *OutOfCrop += p.Arable;
        }
        // Added outside the paddock loop, so a season is listed even when there are no current
        // paddocks.
        if (!fill.SeasonKeys.contains(Key))
            fill.SeasonKeys << Key;
    };
    // Starting at 2020, this covers 2020 to 2023. The null pointer keeps these seasons out of
    // OutOfCrop, which counts the budget pass alone.
    for (int s = FirstActualSeason; s <= FirstActualSeason + 3; ++s)
        season(actualCrops, s, ActualKey(s), nullptr);
    season(budgetCrops, BudgetSeason, BudgetKey(BudgetSeason), &fill.OutOfCrop);
    return fill;
}

// A row of 30 in a season totalling 120 gets 25; with Grouped, and 60 as its farm's total for that
// season, it gets 50.
void UpdatePercentages(bool Grouped)
{
    auto groups = dbUtil::OpenWorkQuery(
        Grouped ? QStringLiteral("SELECT DISTINCT Season, Farm FROM AreaSummaryReport ORDER BY Farm, Season ")
                : QStringLiteral("Select DISTINCT Season from AreaSummaryReport Order By Season"));
    const QString where = Grouped ? QStringLiteral(" WHERE ([Season] = :S) AND (Farm = :F)")
                                  : QStringLiteral(" WHERE ([Season] = :S)");
    for (; !groups->Eof(); groups->Next()) {
        dbUtil::TBoundValues values{{QStringLiteral("S"), groups->FieldByName(QStringLiteral("Season"))->AsString()}};
        if (Grouped)
            values.append({QStringLiteral("F"), groups->FieldByName(QStringLiteral("Farm"))->Value()});
        auto sum = dbUtil::OpenBoundQuery(QStringLiteral("SELECT Sum(Area) AS Total FROM AreaSummaryReport") + where,
                                          values, dbUtil::CurrentWorkAlias);
        const double total = sum->Field(0)->AsFloat();
        if (total <= 0)
            continue;
        // The sum and the update share the same season and farm values, so both cover the same
        // rows. T joins the list only now because the sum has no such parameter.
        values.append({QStringLiteral("T"), total});
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE AreaSummaryReport SET [Percentage] = [Area] * 100 / :T") + where,
                             values, dbUtil::CurrentWorkAlias);
    }
}

QString ListingSQL(bool Percentages, bool Grouped)
{
    // The same heading list goes into SELECT, GROUP BY and ORDER BY, so rows of one crop from
    // several paddocks add up in a single cell per season.
    const QString heads = Grouped ? QStringLiteral("Farm, CropType, CropName, Variety")
                                  : QStringLiteral("CropType, CropName, Variety");
    return QStringLiteral("TRANSFORM Sum(%1) AS [The Value] SELECT %2 FROM AreaSummaryReport GROUP BY %2 "
                          "ORDER BY %2 PIVOT Season")
        .arg(Percentages ? QStringLiteral("[Percentage]") : QStringLiteral("Area"), heads);
}

QString BudgetCropsSQL()
{
    return QStringLiteral(
        "SELECT CropName, Sum(Area) AS TotalArea FROM PdkYearCrops_Budget WHERE (BudgetID=:1) GROUP BY CropName");
}

} // namespace AreaSummaries
