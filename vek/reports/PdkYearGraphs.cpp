/*
 * Turns paddock-season or cropped-area records into the slices and titles of the pie graphs. For
 * the money graphs, a statement from SeasonSQL, PaddockSeasonSQL or PaddockBudgetSQL supplies
 * records, TMoneyTotals::Add sums them, and MoneySlices and MoneyTitle read the sums. ByPaddock
 * picks the column names and the slices, so it must be the same from the statement through to the
 * slices. AreaUsage stands apart: it runs its own two queries and returns finished slices.
 */
#include "vek/reports/PdkYearGraphs.h"

#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"
#include "vek/db/BrowseQueries.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PadGlobals.h"
#include "vek/records/PadOperations.h"

#include <QScopeGuard>

#include <map>

namespace PdkYearGraphs {

namespace {

// The paddock-season totals as the graphs read them (the browse screen's own text lists fewer columns).
const QString PaddockSeasonText = QStringLiteral("Select * from FPYStatsBrowse");

// A column the record lacks counts as 0 instead of failing, so a misspelt name in Add would show
// up only as a missing slice.
double Value(TDataSet &Record, const char *Name)
{
    TField *field = Record.FindField(QLatin1String(Name));
    return field ? field->AsFloat() : 0.0;
}

} // namespace

// The two kinds of record name most of the same figures differently, hence the pairs,
// paddock-season name first. TotalCosts is summed from the record's own total and not from the
// costs above it, so a new cost field has to be in that stored total as well for the title and the
// slices to agree.
void TMoneyTotals::Add(TDataSet &Record, bool ByPaddock)
{
    Income += Value(Record, "Income");
    OtherIncome += Value(Record, "OtherIncome");
    Seed += Value(Record, ByPaddock ? "Seed" : "SeedCostsMain");
    if (!ByPaddock)
        SeedSecondary += Value(Record, "SeedCostsSecondary");
    Fert += Value(Record, ByPaddock ? "Fert" : "FertCost");
    Chem += Value(Record, ByPaddock ? "Chem" : "ChemCost");
    Insurance += Value(Record, ByPaddock ? "InsCst" : "InsCost");
    Machinery += Value(Record, ByPaddock ? "Machinery" : "WorkCosts");
    Contract += Value(Record, ByPaddock ? "Contract" : "ContractCosts");
    Labour += Value(Record, ByPaddock ? "Labour" : "LabrCosts");
    Fuel += Value(Record, ByPaddock ? "Fuel" : "FuelCosts");
    Irrigation += Value(Record, ByPaddock ? "Irrigation" : "IrriCost");
    Sundries += Value(Record, ByPaddock ? "Sundries" : "SundCost");
    OtherCosts += Value(Record, "OtherCosts");
    CarriedCosts += Value(Record, "CarriedCosts");
    TotalCosts += Value(Record, ByPaddock ? "Total" : "TotalCosts");
}

// Incomes and costs are tested differently: an income at or below 0 gets no slice, while a
// negative cost keeps its slice. TotalCosts is left out because it would count the costs twice.
std::vector<TSlice> MoneySlices(const TMoneyTotals &T, bool ByPaddock)
{
    std::vector<TSlice> slices;
    auto income = [&](const QString &Label, double V) {
        if (V > 0)
            slices.push_back({Label, V});
    };
    auto cost = [&](const QString &Label, double V) {
        if (V != 0)
            slices.push_back({Label, V});
    };
    income(QStringLiteral("Production Income"), T.Income);
    income(Global::GetOtherIncomeCaption(), T.OtherIncome);
    cost(PadOperations::GetOperationName(1144), T.Seed);
    if (!ByPaddock)
        cost(QStringLiteral("Seeding - Non Main"), T.SeedSecondary);
    cost(QStringLiteral("Fertilisers"), T.Fert);
    cost(QStringLiteral("Chemicals"), T.Chem);
    cost(QStringLiteral("Insurance"), T.Insurance);
    cost(QStringLiteral("Machinery"), T.Machinery);
    cost(QStringLiteral("Contract"), T.Contract);
    cost(QStringLiteral("Labour"), T.Labour);
    cost(QStringLiteral("Fuel"), T.Fuel);
    cost(QStringLiteral("Irrigation"), T.Irrigation);
    cost(QStringLiteral("Sundries"), T.Sundries);
    cost(Global::GetOtherCostsCaption(), T.OtherCosts);
    cost(QStringLiteral("Carried Costs"), T.CarriedCosts);
    return slices;
}

// The choice rests on both incomes together. With 1000 and 200 of income and 700 of costs the
// second line gives 1200, 700 and a net of 500; with no income it gives the costs alone.
QStringList MoneyTitle(const TMoneyTotals &T, const QString &Title)
{
    const double income = T.TotalIncome();
    if (income > 0)
        return {QStringLiteral("Income and Expenses for ") + Title,
                SysUtils::Format(QStringLiteral("(Total Income : %m  Total Costs : %m  Net : %m)"), income,
                                 T.TotalCosts, T.Net())};
    return {QStringLiteral("Expenses for ") + Title,
            SysUtils::Format(QStringLiteral("(Total Costs : %m)"), T.TotalCosts)};
}

QString SeasonSQL(bool ByPaddock, bool IsBudget, const QString &Season)
{
    QString sql = ByPaddock ? PaddockSeasonText : BrowseQueries::BrowseSQL(QStringLiteral("CropStats"));
    dbUtil::InsertSQLWhere(sql, Global::GetYearWhereClause(Season, false, ByPaddock ? QStringLiteral("fpyStatsbrowse")
                                                                                     : QStringLiteral("cropStatsbrowse")));
    // Comes after the season condition has been inserted, because that condition names the
    // ordinary view too and must be switched along with the rest of the text. Just one of the two
    // replacements finds its view, depending on ByPaddock.
    if (IsBudget) {
        dbUtil::ReplaceTableNameInSQL(sql, QStringLiteral("cropstatsbrowse"), QStringLiteral("cropstats_budgetbrowse"));
        dbUtil::ReplaceTableNameInSQL(sql, QStringLiteral("fpystatsbrowse"), QStringLiteral("fpystats_budgetbrowse"));
    }
    return sql;
}

// The farm and paddock are bound, never pasted: their names may hold any quote.
QString PaddockSeasonSQL()
{
    return PaddockSeasonText +
           QStringLiteral(" WHERE (Farm = :Farm) AND (Pdk = :Pdk) AND (FPYStatsBrowse.Year = :Year)");
}

// The condition is written against the ordinary view and the whole text is then switched to the
// budget view, which keeps the column prefix and the table in step. A budget is picked by its
// number, so no season is bound.
QString PaddockBudgetSQL()
{
    QString sql = PaddockSeasonText +
                  QStringLiteral(" WHERE (Farm = :Farm) AND (Pdk = :Pdk) AND (FPYStatsBrowse.BudgetID = :BudgetID)");
    dbUtil::ReplaceTableNameInSQL(sql, QStringLiteral("fpystatsbrowse"), QStringLiteral("fpystats_budgetbrowse"));
    return sql;
}

// Both sides of a match must be built with the same mode, since the order of the parts changes
// too: farm "North" and paddock "P1" give "P1North", and with crop code "WH" they give
// "WHNorthP1".
QString AreaKey(bool ByPaddock, const QString &CropCode, const QString &Farm, const QString &Pdk)
{
    return ByPaddock ? QString(Pdk + Farm) : QString(CropCode + Farm + Pdk);
}

// Gathers the season's crops by paddock first, then walks the paddock list once: a paddock with
// crops adds to their areas, and one without may add its arable area to the uncropped total.
std::vector<TSlice> AreaUsage(const QString &Season)
{
    std::vector<TSlice> slices;
    bool number = false;
    const int season = Season.trimmed().toInt(&number);
    if (!number || season <= 0)
        return slices;
    std::unique_ptr<TovQuery> crops = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT PdkYearcrops.ClientID,PdkYearcrops.Pdkid, PdkYearCrops.CropName, Sum(PdkYearCrops.Area) "
                       "AS Area FROM PdkYearCrops WHERE (((PdkYearCrops.Year)=:1)) GROUP BY "
                       "PdkYearcrops.ClientID,PdkYearcrops.PdkID, PdkYearCrops.CropName ORDER BY "
                       "PdkYearcrops.ClientID,PdkYearcrops.PdkID, PdkYearCrops.CropName"),
        {{QStringLiteral("1"), Season.trimmed()}});
    // A multimap because one paddock can grow several crops in a season; entries with the same key
    // keep the query's order, by crop name.
    std::multimap<int, std::pair<QString, double>> byPaddock;
    for (crops->First(); !crops->Eof(); crops->Next())
        byPaddock.emplace(crops->FieldByName(QStringLiteral("PdkID"))->AsInteger(),
                          std::make_pair(crops->FieldByName(QStringLiteral("CropName"))->AsString(),
                                         crops->FieldByName(QStringLiteral("Area"))->AsFloat()));
    crops->Close();

    TDateTime first = 0, last = 0;
    PadGlobals::GetSeasonRange(season, first, last);
    QStringList names;
    std::map<QString, double> areas;
    double uncropped = 0;
    TovQuery *pdks = dbUtil::FetchSQL(
        QStringLiteral("SELECT PdkID, AArea, LifeBegin, LifeEnd, IsCurrent FROM PaddockList ORDER BY PdkID"));
    // Releases the FetchSQL query on every way out of the function, an exception included; pdks
    // must not be used after that.
    const auto release = qScopeGuard([] { dbUtil::ClearSQL(); });
    for (pdks->First(); !pdks->Eof(); pdks->Next()) {
        const int pdk = pdks->FieldByName(QStringLiteral("PdkID"))->AsInteger();
        const auto [from, to] = byPaddock.equal_range(pdk);
        if (from != to) {
            for (auto it = from; it != to; ++it) {
                // Has to be tested before the sum below, as the [] there creates the entry. The
                // names list keeps the order of first meeting, which the sorted map would lose.
                if (!areas.count(it->second.first))
                    names << it->second.first;
                areas[it->second.first] += it->second.second;
            }
            // Any crop record takes the paddock out of the uncropped total, even when it covers
            // only part: 60 sown of 100 adds 60 to the crop and nothing to "Out Of Crop".
            continue;
        }
        const double begin = pdks->FieldByName(QStringLiteral("LifeBegin"))->AsFloat();
        const double end = pdks->FieldByName(QStringLiteral("LifeEnd"))->AsFloat();
        const bool current = pdks->FieldByName(QStringLiteral("IsCurrent"))->AsBoolean();

        // Counts a paddock that existed by the season's first day and lasted beyond it: either
        // current with no end date, or no longer current with an end after the last day. For a
        // season from day 45000 to 45364, an end of 45400 counts and one of 45364 does not.
        if (first > 0 && begin <= first && ((current && end <= 0) || (!current && end > 0 && end > last)))
            uncropped += pdks->FieldByName(QStringLiteral("AArea"))->AsFloat();
    }
    for (const QString &name : names)
        slices.push_back({name, areas[name]});
    // Added even when the area is 0, so a valid season always yields at least this slice.
    slices.push_back({QStringLiteral("Out Of Crop"), uncropped});
    return slices;
}

} // namespace PdkYearGraphs
