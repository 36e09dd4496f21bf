/*
 * Builds the Access SQL and title text for the crop monitoring graphs; no query is run here. The
 * category picks the tables and filters in each builder, and the two laboratory test categories
 * take their own branch through IsTestCategory. Season values go into the text quoted, while the
 * guide query leaves :Item for its caller to bind. Bars get a crosstab with one column per item,
 * and lines get plain rows in date order within each item.
 */
#include "vek/reports/MonitoringGraphs.h"

#include "vek/db/dbUtil.h"

namespace MonitoringGraphs {

QString ItemsSQL(int Category)
{
    // Both pest lists share this text; %1 takes either nothing or a complete WHERE clause with its
    // own trailing space, since GROUP BY follows it directly.
    const QString pests = QStringLiteral(
        "SELECT DISTINCT TargetsList.ItemName, TargetsList.ItemID FROM (CropNames INNER JOIN PestList ON "
        "CropNames.CropID = PestList.CropID) INNER JOIN TargetsList ON PestList.PestID = TargetsList.ItemID %1GROUP BY "
        "CropNames.CropName, TargetsList.ItemName, TargetsList.ItemID");
    switch (Category) {
    case mcObservations:
        return QStringLiteral("SELECT DISTINCT CMonItemsMaster.Item AS ItemName, CMonItemsMaster.ItemID FROM CMonItems "
                              "INNER JOIN CMonItemsMaster ON CMonItems.ItemId = CMonItemsMaster.ItemID WHERE "
                              "CMonItemsMaster.ItemID > 0 GROUP BY CMonItemsMaster.Item, CMonItemsMaster.ItemID");
    case mcPests:
        return pests.arg(QString());
    case mcWeeds:
        return QStringLiteral("select ItemName,ItemID from TargetsList where ItemType = 2");
    // Pests shown with insecticides are narrowed to ItemType 1, while the plain pest list takes
    // targets of every type found in PestList. Unknown categories land here too.
    default:
        return pests.arg(QStringLiteral("WHERE (ItemType = 1) "));
    }
}

QString AreasSQL(int Category, const QString &Season)
{
    QString sql = QStringLiteral("SELECT DISTINCT ClientID, CropID, VarietyID, PdkID, Farm, Pdk, CropName, Variety, "
                                 "CropCode, AArea, HarvType, [Year] FROM CMonTestedCrops WHERE ");
    // Category 3 is not used as a CMonType: it becomes type 1 with the extra ItemType condition,
    // matching the narrower list from ItemsSQL.
    if (Category == mcPestsAndInsecticides)
        return sql + QStringLiteral("([Year] = ") + dbUtil::Quote(Season) +
               QStringLiteral(") AND ((CMonType = 1) AND (ItemType = 1))");
    return sql + QStringLiteral("([Year] = ") + dbUtil::Quote(Season) + QStringLiteral(") AND (CMonType = ") +
           QString::number(Category) + QLatin1Char(')');
}

QString TestedAreasSQL(int Kind, const QString &Season)
{
    // Any kind other than 2 reads the leaf view.
    const QString view = Kind == 2 ? QStringLiteral("SapTestedCrops") : QStringLiteral("LeafTestedCrops");
    QString sql = QStringLiteral("SELECT %1.* FROM %1").arg(view);
    // An empty season leaves out the WHERE clause, so the areas of every season are returned.
    if (!Season.isEmpty())
        sql += QStringLiteral(" WHERE [YEAR] = ") + dbUtil::Quote(Season);
    return sql;
}

QString ReadingsSQL(bool Bar, int Category, const QString &Season)
{
    // For the tests neither Bar nor Season has an effect: the same crosstab serves both chart
    // forms and the caller gets all seasons.
    if (IsTestCategory(Category)) {
        // A stored view cannot have a column per item: the results are pivoted here.
        const QString view = Category == mcSapTests ? QStringLiteral("SapRecsBrowse") : QStringLiteral("LeafRecsBrowse");
        // The same column list serves SELECT and GROUP BY, as a crosstab needs every plain
        // selected column to be grouped. Add a row heading here and both stay in step.
        const QString rows = QStringLiteral("%1.Farm, %1.Pdk, %1.Season, %1.TheDate, %1.CropID, %1.VarietyID, %1.PdkID, "
                                            "%1.CropCode, %1.Stage")
                                 .arg(view);
        // Each arg call fills only the literal it follows, so every piece needs its own. Repeated
        // results for one item within a row are averaged.
        return QStringLiteral("TRANSFORM Avg(%1.Result) AS AvgOfResult SELECT ").arg(view) + rows +
               QStringLiteral(" FROM %1 GROUP BY ").arg(view) + rows +
               QStringLiteral(" ORDER BY %1.Farm, %1.Pdk, %1.Season, %1.TheDate PIVOT %1.Item").arg(view);
    }
    // The line form ignores Season and returns all years. Sorting by item first keeps each item's
    // readings together, so a series can be read in one run of rising dates.
    if (!Bar)
        return QStringLiteral(" SELECT * FROM CombinedCmonRecs WHERE cmontype =") + QString::number(Category) +
               QStringLiteral(" ORDER BY Item, TheDate, Farm, Pdk, Year");
    // PIVOT makes one column per item that occurs in the season, so the columns differ between
    // seasons and have to be found by item name. Several readings of an item for one area become
    // their average.
    return QStringLiteral(
               "TRANSFORM Avg(CombinedCmonRecs.Reading) AS AvgOfReading SELECT CombinedCmonRecs.Farm, "
               "CombinedCmonRecs.Pdk, CombinedCmonRecs.CropCode, CombinedCmonRecs.Year, CombinedCmonRecs.CropName, "
               "CombinedCmonRecs.Variety, CombinedCmonRecs.CropID,CombinedCmonRecs.VarietyID,CombinedCmonRecs.PdkID FROM "
               "CombinedCmonRecs WHERE (((CombinedCmonRecs.Year)=") +
           dbUtil::Quote(Season) + QStringLiteral(") AND ((CombinedCmonRecs.CmonType) = ") + QString::number(Category) +
           QStringLiteral(
               ")) GROUP BY CombinedCmonRecs.Farm, CombinedCmonRecs.Pdk, CombinedCmonRecs.CropCode, "
               "CombinedCmonRecs.Year, CombinedCmonRecs.CropName, CombinedCmonRecs.CmonType, CombinedCmonRecs.Variety, "
               "CombinedCmonRecs.CropID,CombinedCmonRecs.VarietyID,CombinedCmonRecs.PdkID PIVOT CombinedCmonRecs.Item");
}

// The item's name is bound: item names are the user's.
QString GuideSQL(int VarietyID, int Category)
{
    // The placeholders swap meaning between the two halves. Before the variety number %1 is the
    // guide table and %2 the test table; after it %1 is the test table and %2 the guide table. For
    // sap tests the first half therefore reads CropSTGSGuide as %1 and the second half reads
    // SapTest as %1.
    if (IsTestCategory(Category))
        return QStringLiteral(
                   "SELECT %1.VarietyID, GrowthStagesMaster.Stage, %2.LongName, %2.ID, %1.LowValue, %1.HighValue, "
                   "GrowthStages.DaysFromOrigin FROM (((%2 INNER JOIN %1 ON %2.ID = %1.ItemId) INNER JOIN "
                   "GrowthStagesMaster ON %1.GrowthID = GrowthStagesMaster.GrowthID) INNER JOIN CropVarieties ON "
                   "%1.VarietyID = CropVarieties.VarietyID) INNER JOIN GrowthStages ON (GrowthStagesMaster.GrowthID = "
                   "GrowthStages.GrowthID) AND (CropVarieties.CropID = GrowthStages.CropID) WHERE (((%1.VarietyID)=")
                   .arg(Category == mcSapTests ? QStringLiteral("CropSTGSGuide") : QStringLiteral("CropLTGSGuide"),
                        Category == mcSapTests ? QStringLiteral("SapTest") : QStringLiteral("LeafTest")) +
               QString::number(VarietyID) +
               QStringLiteral(") AND ((%1.LongName) = :Item and ((%2.LowValue + %2.HighValue) > 0))) ORDER BY "
                              "GrowthStages.DaysFromOrigin")
                   .arg(Category == mcSapTests ? QStringLiteral("SapTest") : QStringLiteral("LeafTest"),
                        Category == mcSapTests ? QStringLiteral("CropSTGSGuide") : QStringLiteral("CropLTGSGuide"));
    // GrowthStages is joined on both the stage and the variety's crop, because the days from
    // origin are kept per crop. Guide rows whose low and high add up to 0 are left out: 0 and 0 is
    // dropped, 0 and 5 stays.
    return QStringLiteral(
               "SELECT CropMIGSGuide.VarietyID, GrowthStagesMaster.Stage, CMonItemsMaster.Item, CMonItemsMaster.ItemID, "
               "CropMIGSGuide.LowValue, CropMIGSGuide.HighValue, GrowthStages.DaysFromOrigin FROM (((CMonItemsMaster "
               "INNER JOIN CropMIGSGuide ON CMonItemsMaster.ItemID = CropMIGSGuide.ItemId) INNER JOIN "
               "GrowthStagesMaster ON CropMIGSGuide.GrowthID = GrowthStagesMaster.GrowthID) INNER JOIN CropVarieties ON "
               "CropMIGSGuide.VarietyID = CropVarieties.VarietyID) INNER JOIN GrowthStages ON "
               "(GrowthStagesMaster.GrowthID = GrowthStages.GrowthID) AND (CropVarieties.CropID = GrowthStages.CropID) "
               "WHERE (((CropMIGSGuide.VarietyID)=") +
           QString::number(VarietyID) +
           QStringLiteral(") AND ((CMonItemsMaster.Item) = :Item and ((CropMIGSGuide.LowValue + "
                          "CropMIGSGuide.HighValue) > 0))) ORDER BY GrowthStages.DaysFromOrigin");
}

QString AreaKey(int CropID, int VarietyID, int PdkID, const QString &CropCode)
{
    return QString::number(CropID) + QString::number(VarietyID) + QString::number(PdkID) + CropCode;
}

QString Title(int Category, const QString &Season)
{
    const char *titles[] = {"Crop Observation Items Graph : ", "Crop Pests and Diseases Graph : ",
                            "Crop Weed Densities Graph : "};
    if (IsTestCategory(Category))
        return (Category == mcSapTests ? QStringLiteral("Sap Analysis Graph : ") : QStringLiteral("Leaf Test Graph : ")) +
               Season;
    // The range check keeps the index inside the three titles; any other category, 3 included,
    // takes the first one.
    return QLatin1String(Category >= 0 && Category <= 2 ? titles[Category] : titles[0]) + Season;
}

QString PestReadingsSQL(const QString &Season)
{
    // Ordering by item before date keeps each pest's counts in one block.
    return QStringLiteral(" select * from CmonReport where ((type = 1) and (year = ") + dbUtil::Quote(Season) +
           QStringLiteral(")) order by year, item, thedate");
}

QString InsecticidesSQL()
{
    // The RIGHT JOIN alone would keep applications without a consumable, but the ChemType
    // condition drops them, as their type is null. No season is filtered, so a caller wanting one
    // has to select by the Year column.
    return QStringLiteral(
        "SELECT PaddockList.Farm, PaddockList.Pdk, ChemRecs.Year, ChemRecs.TheDate, Consumables.Consumable, "
        "Consumables.ChemType, ChemRecs.Rate, ChemRecs.CropCode FROM ((Consumables RIGHT JOIN ChemRecs ON "
        "Consumables.ConID = ChemRecs.ConId) INNER JOIN PaddockList ON ChemRecs.PdkID = PaddockList.PdkID) LEFT JOIN "
        "Units AS Units_1 ON Consumables.ApplUnits = Units_1.UnitID WHERE (((Consumables.ChemType)=\"I\")) Order By "
        "Consumable, Chemrecs.TheDate");
}

} // namespace MonitoringGraphs
