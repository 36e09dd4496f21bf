/*
 * Sets up the tables and queries of the variable-rate screen, each bound to one of two databases
 * whose names come from TMapManager. The constructor only assigns names, SQL and a new-record
 * handler; it opens nothing, so the user of the module binds the parameters and opens what it
 * needs. Both product queries come from one SQL builder and differ only in the ShortName column.
 */
#include "lib/ovmapbase/MapVRTData.h"

#include "lib/ovmapbase/MapStore.h"

namespace {

QString ProductUnion(bool WithShortName)
{
    // The %1 here is filled separately for each branch with 1, 2 or 3, so the first SELECT begins
    // "ConID, Consumable AS ConsumableName, 1 AS ConType". All branches get the same column list,
    // as UNION requires. ConType is this query's own numbering, not the table's [Type]. It also
    // tells apart a consumable and a variety that share an ID, so a row is identified by both
    // columns together.
    const QString columns = QStringLiteral(" AS ConsumableName, %1 AS ConType") +
                            (WithShortName ? QStringLiteral(", ShortName") : QString());
    return QStringLiteral("SELECT ConID, Consumable%1 FROM Consumables WHERE [Type] = 2 AND CurrentlyInUse <> 0 "
                          "UNION SELECT VarietyID AS ConID, Variety%2 FROM CropVarieties WHERE IsCurrent <> 0 "
                          "UNION SELECT ConID, Consumable%3 FROM Consumables WHERE ([Type] = 1 OR [Type] = 9) AND "
                          "CurrentlyInUse <> 0")
        .arg(columns.arg(1), columns.arg(2), columns.arg(3));
}

} // namespace

TVRTDataModule::TVRTDataModule()
    : Projects(std::make_unique<TovTable>()), Images(std::make_unique<TovTable>()),
      Consumables(std::make_unique<TovTable>()), VEKConsumables(std::make_unique<TovQuery>()),
      AllVEKConsumables(std::make_unique<TovQuery>()), ColorRateSummaryQuery(std::make_unique<TovQuery>()),
      qyRateValueList(std::make_unique<TovQuery>())
{
    const QString map = TMapManager::DatabaseName(), data = TMapManager::DataDatabaseName();
    Projects->SetDatabaseName(map);
    Projects->SetTableName(QStringLiteral("VRTProjects"));
    // Runs for each new project row and works on the dataset passed in, so it captures nothing
    // from the module.
    Projects->OnNewRecord = [](TDataSet *DataSet) {
        DataSet->FieldByName(QStringLiteral("RateListID"))->SetAsInteger(1);
        DataSet->FieldByName(QStringLiteral("FallbackRate"))->SetAsFloat(0);
    };
    Images->SetDatabaseName(map);
    Images->SetTableName(QStringLiteral("Images"));
    Consumables->SetDatabaseName(data);
    Consumables->SetTableName(QStringLiteral("Consumables"));
    VEKConsumables->SetDatabaseName(data);
    VEKConsumables->SetSQL(ProductUnion(false));
    AllVEKConsumables->SetDatabaseName(data);
    AllVEKConsumables->SetSQL(ProductUnion(true));
    ColorRateSummaryQuery->SetDatabaseName(map);
    // Weights each rate by its area, so TotalAmount / TotalArea is the mean rate of the bin. With
    // no rows for the bin, SQL still returns one row, with both sums null, so check for that
    // before dividing.
    ColorRateSummaryQuery->SetSQL(QStringLiteral("SELECT SUM(ActualRate * PolyArea) AS TotalAmount, SUM(PolyArea) AS "
                                                 "TotalArea FROM VRTColorRatesTemp WHERE BinNum = :BinNum"));
    qyRateValueList->SetDatabaseName(map);
    qyRateValueList->SetSQL(
        QStringLiteral("SELECT * FROM VRCRateValue WHERE RateListID = :ARateListID ORDER BY RateID"));
}

TVRTDataModule::~TVRTDataModule() = default;
