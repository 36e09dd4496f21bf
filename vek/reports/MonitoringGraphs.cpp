#include "vek/reports/MonitoringGraphs.h"

#include "vek/db/dbUtil.h"

namespace MonitoringGraphs {

QString ItemsSQL(int Category)
{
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
    default:
        return pests.arg(QStringLiteral("WHERE (ItemType = 1) "));
    }
}

QString AreasSQL(int Category, const QString &Season)
{
    QString sql = QStringLiteral("SELECT DISTINCT ClientID, CropID, VarietyID, PdkID, Farm, Pdk, CropName, Variety, "
                                 "CropCode, AArea, HarvType, [Year] FROM CMonTestedCrops WHERE ");
    if (Category == mcPestsAndInsecticides)
        return sql + QStringLiteral("([Year] = ") + dbUtil::Quote(Season) +
               QStringLiteral(") AND ((CMonType = 1) AND (ItemType = 1))");
    return sql + QStringLiteral("([Year] = ") + dbUtil::Quote(Season) + QStringLiteral(") AND (CMonType = ") +
           QString::number(Category) + QLatin1Char(')');
}

QString ReadingsSQL(bool Bar, int Category, const QString &Season)
{
    if (!Bar)
        return QStringLiteral(" SELECT * FROM CombinedCmonRecs WHERE cmontype =") + QString::number(Category) +
               QStringLiteral(" ORDER BY Item, TheDate, Farm, Pdk, Year");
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
QString GuideSQL(int VarietyID)
{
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
    return QLatin1String(Category >= 0 && Category <= 2 ? titles[Category] : titles[0]) + Season;
}

QString PestReadingsSQL(const QString &Season)
{
    return QStringLiteral(" select * from CmonReport where ((type = 1) and (year = ") + dbUtil::Quote(Season) +
           QStringLiteral(")) order by year, item, thedate");
}

QString InsecticidesSQL()
{
    return QStringLiteral(
        "SELECT PaddockList.Farm, PaddockList.Pdk, ChemRecs.Year, ChemRecs.TheDate, Consumables.Consumable, "
        "Consumables.ChemType, ChemRecs.Rate, ChemRecs.CropCode FROM ((Consumables RIGHT JOIN ChemRecs ON "
        "Consumables.ConID = ChemRecs.ConId) INNER JOIN PaddockList ON ChemRecs.PdkID = PaddockList.PdkID) LEFT JOIN "
        "Units AS Units_1 ON Consumables.ApplUnits = Units_1.UnitID WHERE (((Consumables.ChemType)=\"I\")) Order By "
        "Consumable, Chemrecs.TheDate");
}

} // namespace MonitoringGraphs
