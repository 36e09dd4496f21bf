#include "vek/inventory/HarvestDelivery.h"

#include "vek/db/dbUtil.h"

namespace HarvestDelivery {

void AddPages(TMapListItems &Lists, const QString &Season)
{
    Lists.ImportType = ImportType;
    using L = TMapListItem;

    TMapListItem &crops =
        Lists.Add(QStringLiteral("CropVarPdk"), QStringLiteral("Commodity, Variety and Paddock"),
                  QStringLiteral("Crop, Variety and Paddock"), QStringLiteral("CropStatsBrowse"),
                  QStringLiteral("(Year = ") + dbUtil::Quote(Season) + QStringLiteral(") AND (Area > 0.0)"), true, true);
    L::AddMapDefItem(&crops.SourceDefItems, QStringLiteral("Commodity"), 0, QString(), false, true, true);
    L::AddMapDefItem(&crops.SourceDefItems, QStringLiteral("Variety"), 1, QString(), false, true, true);
    L::AddMapDefItem(&crops.SourceDefItems, QStringLiteral("Paddock"), 2, QString(), false, true, true,
                     QStringLiteral(": %s"));
    L::AddMapDefItem(&crops.MasterDefItems, QStringLiteral("Crop"), -1, QStringLiteral("CropID"), false, true, true);
    L::AddMapDefItem(&crops.MasterDefItems, QStringLiteral("Variety"), -1, QStringLiteral("VarietyID"), false, true,
                     true);
    L::AddMapDefItem(&crops.MasterDefItems, QStringLiteral("Pdk"), -1, QStringLiteral("PdkID"), false, true, true,
                     QStringLiteral(": %s "));
    L::AddMapDefItem(&crops.MasterDefItems, QStringLiteral("Area"), -1, QString(), false, true, false,
                     QStringLiteral("(%sHa) "));
    L::AddMapDefItem(&crops.MasterDefItems, QStringLiteral("CropCode"), -1, QStringLiteral("CropCode"), true, true,
                     true, QStringLiteral("(%s)"));

    TMapListItem &sites = Lists.Add(
        QStringLiteral("Site"), QStringLiteral("Site Number"), QStringLiteral("Harvest Delivery Destinations"),
        QStringLiteral("HarDsLst"),
        QStringLiteral("(((OnFarm<>0) AND (InventoryStore<>0)) OR ((OnFarm = 0) AND (InventoryStore = 0)))"), false,
        true);
    L::AddMapDefItem(&sites.SourceDefItems, QStringLiteral("Site"), 0, QString(), false, true, true);
    L::AddMapDefItem(&sites.MasterDefItems, QStringLiteral("Destination"), -1, QStringLiteral("HarvDestID"), false,
                     true, true);

    TMapListItem &grades = Lists.Add(QStringLiteral("LoadGrade"), QStringLiteral("Load Grade"),
                                     QStringLiteral("Harvest Classes"), QStringLiteral("HarvestClassesBrowse"),
                                     QString(), false, true);
    L::AddMapDefItem(&grades.SourceDefItems, QStringLiteral("LoadGrade"), 0, QString(), true, true, true);
    L::AddMapDefItem(&grades.MasterDefItems, QStringLiteral("Class"), -1, QStringLiteral("Class"), true, true, true);

    TMapListItem &tests = Lists.Add(QStringLiteral("HarvMon"), QStringLiteral("Test Name"),
                                    QStringLiteral("Crop Harvest Monitoring Items"), QStringLiteral("HarvMonMaster"),
                                    QString(), false, true);
    L::AddMapDefItem(&tests.SourceDefItems, QStringLiteral("TestName"), 0, QString(), false, true, true);
    L::AddMapDefItem(&tests.MasterDefItems, QStringLiteral("Item"), -1, QStringLiteral("HarvMonID"), true, true, true);
}

} // namespace HarvestDelivery
