/*
 * Describes the entries of the crop income and crop yield report lists and prepares the run of a
 * chosen one. Entries gives the list for a family, and the kind stored in each entry is what Story
 * and BuildRun switch on. BuildRun picks the source text for actual records or a budget, inserts
 * the conditions, sets the sort last and returns the query with its suffix and its runner or
 * standard report. PhenologySQL stands apart: it builds a crosstab for one season and the client
 * held in AppContext::CurrentClientID when it is called.
 */
#include "vek/cropreports/CropIncomeReports.h"

#include "vek/db/BrowseQueries.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PABR.h"

namespace CropIncomeReports {

namespace {

QString Arg(QString Text, const QString &Value)
{
    // Text is a copy, so the caller's string is untouched. Every "%s" receives the same value:
    // "Total %s's" with "$" becomes "Total $'s", and a text without the mark comes back unchanged.
    return Text.replace(QStringLiteral("%s"), Value);
}

// A browse text without its own order.
QString Unsorted(const QString &Name)
{
    QString sql = BrowseQueries::BrowseSQL(Name);
    // An empty order removes the sort that the browse text brings along, leaving BuildRun free to
    // add conditions and then its own order.
    dbUtil::SetSQLTextSortOrder(sql, QString(), QString());
    return sql;
}

const QString HayIncomeStory = QStringLiteral(
    "This report lists income and expenses for hay crops. The report groups records by crops. Sub-totals are "
    "calculated for each crop.");

} // namespace

QList<TEntry> Entries(const TListInput &In)
{
    // The position of an entry differs between lists, so code must go by its kind: the hay income
    // entry is sixth in the income list but fifth in the yields list.
    QList<TEntry> list;
    if (In.Family == fIncome) {
        list << TEntry{eIncomePerArea, Arg(QStringLiteral("Crop Income and Expenditure : Values in %s"), In.PerArea)}
             << TEntry{eIncomeTotal, Arg(QStringLiteral("Crop Income and Expenditure : Values in Total %s's"), In.Currency)}
             << TEntry{eIncomeRanked, Arg(QStringLiteral("Crop Income and Expenditure : Ranked by Net %s"), In.PerArea)}
             << TEntry{eIncomeRankedByCrop, QStringLiteral("Ranked Crop Gross Margins   : Grouped by Crops")}
             << TEntry{eFarmIncomePerArea, Arg(QStringLiteral("Farm Crop Income and Expenditure : Values in %s"), In.PerArea)};
        if (In.HayOrFodder)
            list << TEntry{eHayIncome, QStringLiteral("Hay Crop Yield, Income and Expenditure")};
        return list;
    }
    // A family other than these two gets an empty list.
    if (In.Family != fYields)
        return list;
    const TEntry planted{ePlantedAreas, In.VitOnly ? QStringLiteral("Vines Planted and Planted Areas : Grouped by Crops")
                                                   : QStringLiteral("Seed Used and Planted Areas : Grouped by Crops")};
    const TEntry byCrop{eYieldsByCrop, QStringLiteral("Yields and Areas Report : Grouped By Crops")};
    const TEntry byPaddock{eYieldsByPaddock, Arg(QStringLiteral("Yields and Areas Report : Grouped By %s"), In.PaddockWord)};
    // A budget is offered only these three entries. The yield ranking, the yield estimates and the
    // hay ranking have no budget source in BuildRun; the hay income entry has one, and is still
    // offered for a budget through the income family.
    if (In.Budget)
        return {planted, byCrop, byPaddock};
    list << planted << TEntry{eRankedByYield, QStringLiteral("Crops, Ranked By Yield")} << byCrop << byPaddock;
    // The viticulture case is tested first, so with both flags set the yield estimates are listed
    // and the hay entries are not.
    if (In.VitOnly)
        list << TEntry{eYieldEstimates, QStringLiteral("Yield Estimates Report")};
    else if (In.HayOrFodder)
        list << TEntry{eHayIncome, QStringLiteral("Hay Crop Yield, Income and Expenditure")}
             << TEntry{eHayRanked, QStringLiteral("Hay Crop Yields : Ranked by Yield")};
    return list;
}

QString Story(TEntryKind Kind, const TListInput &In)
{
    // There is no default case, so a kind not handled here falls through to the empty string at
    // the end; a new kind needs its text added.
    switch (Kind) {
    case eIncomePerArea:
        return Arg(QStringLiteral("This report lists income and expenses for crops shown as %s. The report groups "
                                  "records by crops. That is sub-totals are calculated for each crop."),
                   In.PerArea);
    case eIncomeTotal:
        return Arg(QStringLiteral("This report lists income and expenses for crops shown as total %s. The report "
                                  "groups records by crops. That is sub-totals are calculated for each crop."),
                   In.Currency);
    // The currency word fills this text because the values are totals, while the caption in
    // Entries takes the per-area wording because the ranking is by net return per area.
    case eIncomeRanked:
        return Arg(QStringLiteral("This report lists income and expenses for crops shown as total %s. The report "
                                  "ranks crops by their net return per unit area."),
                   In.Currency);
    case eIncomeRankedByCrop:
        return Arg(QStringLiteral("This report lists income and expenses for crops shown as total %s. The report "
                                  "ranks crops by their net return per unit area grouped by crops."),
                   In.Currency);
    case eFarmIncomePerArea:
        return Arg(QStringLiteral("This report lists income and expenses for crops shown as %s. The report groups "
                                  "records by Farm, then ordered by Paddock, Crop. Sub-totals are calculated for each "
                                  "farm."),
                   In.PerArea);
    case eHayIncome:
        return HayIncomeStory;
    case ePlantedAreas:
        return In.VitOnly ? QStringLiteral("This report lists planted cropped areas for selected crops and the areas "
                                           "planted. It also totals the vines required or used and the total cost of "
                                           "vines for each crop.")
                          : QStringLiteral("This report lists planted cropped areas for selected crops and the areas "
                                           "planted. It also totals the seed required or used and the total cost of "
                                           "seed for each crop.");
    case eRankedByYield:
        return QStringLiteral("This report lists cropped areas for selected crops and seasons and ranks all selected "
                              "areas by crop yield.");
    case eYieldsByCrop:
        return QStringLiteral("This report lists cropped areas grouped by crops and the areas planted and shows yields "
                              "and average results for each crop.");
    // The plural PaddocksWord is used here and the singular PaddockWord in the caption, so the
    // caller has to fill in both.
    case eYieldsByPaddock:
        return Arg(QStringLiteral("This report lists cropped areas for selected crops and the areas planted and shows "
                                  "yields and average harvest monitoring results for each crop... listed by %s"),
                   In.PaddocksWord);
    case eYieldEstimates:
        return QStringLiteral("This report lists the Estimated and Actual Yields for the selected cropped areas.The "
                              "report also shows the Target and Actual Bud counts results for each crop.");
    case eHayRanked:
        return QStringLiteral("This report lists hay areas grouped by hay type and the areas planted and shows yields "
                              "and average results for each crop.");
    }
    return QString();
}

QString BudgetTitle(const QString &BudgetName)
{
    // BuildRun uses this as the suffix in place of the season text; a budget named "North" gives "
    // - Budget: North", with the leading blank kept.
    return QStringLiteral(" - Budget: ") + BudgetName;
}

QString YieldEstimateExpression()
{
    // The field names contain blanks and so need their brackets. The product is for the whole
    // planting, not per area: 40 bunches of weight 100 on 2000 plants give 40 * 100 * 2000 /
    // 1000000 = 8.
    return QStringLiteral("[Bunch Number per Vine] * [Bunch Weight] * [PerennialTotalPlants] / 1000000");
}

QString ImperialYieldEstimateExpression()
{
    return QStringLiteral("[Bunch Number per Vine] * [Bunch Weight] * [PerennialTotalPlants] / 1000000 / 32000");
}

TGenerated BuildRun(const TGenerateInput &In)
{
    TGenerated out;
    // Only an ID above 0 means a budget; 0 or less selects the actual records and the season text
    // as suffix.
    const bool budget = In.BudgetID > 0;
    out.Suffix = budget ? BudgetTitle(In.BudgetName) : In.SeasonText;
    const QString budgetWhere = QStringLiteral(" (BudgetID = %1) ").arg(In.BudgetID);
    QString sql, order, directions;
    // Each case sets exactly one of Runner and ReportName. A kind without a case leaves the query
    // empty.
    switch (In.Kind) {
    case eIncomePerArea:
    case eIncomeTotal:
    case eIncomeRanked:
    case eIncomeRankedByCrop:
    case eFarmIncomePerArea:
        // The budget text needs its BudgetID condition, as without it the rows of other budgets
        // could be included. For actual records no condition is added, because the choice of the
        // source text already separates them.
        sql = Unsorted(budget ? QStringLiteral("CropStats_Budget") : QStringLiteral("CropStats"));
        if (budget)
            dbUtil::InsertSQLWhere(sql, budgetWhere);
        out.FilterFields = QStringLiteral("Variety;Crop;Year");
        // The letters in directions pair with the fields of order by position, D for descending
        // and A for ascending. Net_Ha is the first field in one ranking and the third in the
        // other, hence "DAAAAA" and "AADAAA"; moving a field means moving its letter too.
        if (In.Kind == eIncomeRanked || In.Kind == eIncomeRankedByCrop) {
            out.Runner = In.Kind == eIncomeRanked ? rRanked : rRankedByCrop;
            order = In.Kind == eIncomeRanked ? QStringLiteral("[Net_Ha];[Crop];[Variety];[Farm];[Pdk];[Year]")
                                             : QStringLiteral("[Crop];[Variety];[Net_Ha];[Farm];[Pdk];[Year]");
            directions = In.Kind == eIncomeRanked ? QStringLiteral("DAAAAA") : QStringLiteral("AADAAA");
        } else if (In.Kind == eFarmIncomePerArea) {
            // Farm leads the sort because this report totals by farm; the other two total by crop
            // and therefore sort by crop first.
            order = QStringLiteral("Farm;Pdk;Crop;Variety;Year");
            out.ReportName = QStringLiteral("qrep_PdkCropIncExpHa");
        } else {
            order = QStringLiteral("Crop;Variety;Farm;Pdk;Year");
            out.ReportName = In.Kind == eIncomePerArea ? QStringLiteral("qrep_CropIncExpHa") : QStringLiteral("qrep_CropGM");
        }
        break;
    case eHayIncome:
        // These texts are written out here and carry no order, so they do not go through Unsorted.
        sql = budget ? QStringLiteral("SELECT HarvRecsOtherIncExp_Budget.* FROM HarvRecsOtherIncExp_Budget")
                     : QStringLiteral("SELECT HarvRecsOtherIncExp.* FROM HarvRecsOtherIncExp");
        if (budget)
            dbUtil::InsertSQLWhere(sql, budgetWhere);
        order = QStringLiteral("Crop;Variety;Farm;pdk;Year");
        out.Runner = rHayYields;
        break;
    case ePlantedAreas:
        sql = Unsorted(budget ? QStringLiteral("CropRecs_Budget") : QStringLiteral("CropRecs"));
        // Here actual records need a condition as well: PABRID 0 marks them, while a budget's rows
        // hold its ID. With BudgetID 12 the condition is CropRecs.PABRID = 12, so the budget text
        // must also expose the name CropRecs.
        dbUtil::InsertSQLWhere(sql, QStringLiteral("CropRecs.PABRID = %1").arg(budget ? In.BudgetID : 0));
        order = QStringLiteral("CropName;Variety;Farm;Pdk;CropRecs.Year");
        out.ReportName = QStringLiteral("qrep_AreasinCrop");
        out.FilterFields = QStringLiteral("Variety;CropName;Year");
        break;
    case eRankedByYield:
        // Actual records are read whatever BudgetID holds, which fits Entries leaving this kind
        // out of the budget list.
        sql = Unsorted(QStringLiteral("CropRecs"));
        dbUtil::InsertSQLWhere(sql, QStringLiteral("CropRecs.PABRID = 0"));
        // The season qualified: the sowing and the crop both hold one.
        order = QStringLiteral("iif(CropRecs.[Area]>0,[TotYield]/CropRecs.[Area],0);CropName;Variety;Farm;pdk;CropRecs.Year");
        // The first letter ranks the highest yield per area first: 30 on an area of 12 sorts as
        // 2.5. An area of 0 sorts as 0 instead of being divided by. The expression contains
        // commas, which is why the fields of order are parted by semicolons.
        directions = QStringLiteral("DAAAAA");
        out.ReportName = QStringLiteral("qrep_CropYieldsRanked");
        out.FilterFields = QStringLiteral("Variety;CropName;Year");
        out.AlwaysFull = true;
        break;
    case eYieldsByCrop:
    case eYieldsByPaddock:
        sql = Unsorted(budget ? QStringLiteral("CropYieldReps_Budget") : QStringLiteral("CropYieldReps"));
        // The budget names joined to this text hold a budget ID of their own.
        if (budget)
            dbUtil::InsertSQLWhere(sql, QStringLiteral(" (CropStats_Budget.BudgetID = %1) ").arg(In.BudgetID));
        // The two source texts need different field names in the sort: the actual one is ordered
        // by names qualified with their table, the budget one by plain column names. A change to
        // one sort has to be repeated in the other.
        if (In.Kind == eYieldsByCrop) {
            order = budget ? QStringLiteral("CropName;Variety;Farm;pdk;Year")
                           : QStringLiteral("[CropNames].CropName;[CropVarieties].Variety;[Paddocklist].Farm;"
                                            "[paddocklist].pdk;[Cropstats].Year");
            out.Runner = rYieldsByCrop;
        } else {
            order = budget ? QStringLiteral("Farm;Pdk;[Year]") : QStringLiteral("Farm;Pdk;[Cropstats].[Year]");
            out.Runner = rYieldsByPaddock;
        }
        break;
    case eYieldEstimates:
        // Its own order.
        sql = QStringLiteral("SELECT CmonVitiSpecificByCropReport.* FROM CmonVitiSpecificByCropReport ORDER BY Year, "
                             "Farm, Pdk, CropName, Variety, Area");
        // The query above already ends in ORDER BY, so order is left empty on purpose and the sort
        // step after the switch is skipped.
        out.ReportName = QStringLiteral("qrep_CropYieldEstimates");
        out.FilterFields = QStringLiteral("Variety;CropName;Year");
        out.AlwaysFull = true;
        out.YieldEstimateHook = true;
        break;
    case eHayRanked:
        sql = QStringLiteral("SELECT HarvRecsOtherReport.* FROM HarvRecsOtherReport");
        order = QStringLiteral("Type;Yield");
        // Types run in ascending order, and within a type the highest yield comes first.
        directions = QStringLiteral("AD");
        out.Runner = rHayRanked;
        break;
    }
    // The sort is set after all conditions are in. The test matters, since setting an empty order
    // would remove the one the yield estimates text carries, just as Unsorted does.
    if (!order.isEmpty())
        dbUtil::SetSQLTextSortOrder(sql, order, directions);
    out.SQL = sql;
    return out;
}

QString PhenologySQL(const QString &Season)
{
    // The crosstab gives one row per farm, crop, paddock, area and season, and one column per
    // phenology value found, so the columns vary with the data. A cell holds the earliest date: 5
    // and 9 September for the same stage show 5 September. The season is compared as quoted text
    // and the client as a bare number.
    return QStringLiteral("TRANSFORM Min(Viti_PhenologyDates.MinOfTheDate) AS FirstDate SELECT Viti_PhenologyDates.Farm, "
                          "Viti_PhenologyDates.Crop, Viti_PhenologyDates.Pdk, Viti_PhenologyDates.Area, "
                          "Viti_PhenologyDates.Season FROM Viti_PhenologyDates WHERE (Viti_PhenologyDates.Season = %1) "
                          "AND (Viti_PhenologyDates.ClientID = %2) GROUP BY Viti_PhenologyDates.Farm, "
                          "Viti_PhenologyDates.Crop, Viti_PhenologyDates.Pdk, Viti_PhenologyDates.Area, "
                          "Viti_PhenologyDates.Season PIVOT Viti_PhenologyDates.Phenology")
        .arg(dbUtil::QuoteSQLString(Season))
        .arg(AppContext::CurrentClientID);
}

} // namespace CropIncomeReports
