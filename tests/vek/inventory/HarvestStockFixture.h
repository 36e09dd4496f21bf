#pragma once
// The stored harvest of a client made from schema/: two on-farm stores (one named with both quotes), an off-farm
// buyer and a store that is not on the farm; barley in tonnes (its seed costed in kilograms) and lucerne in bales
// (no unit its seed cost converts from); actual harvest records into the stores, a plan record and a delivery to the
// buyer that hold no stock; two crop-seed purchases of the barley with certification numbers; a stock feed item.

#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"

#include "vek/db/Units.h"
#include "vek/inventory/HarvestStock.h"

namespace HarvestFixture {

constexpr int SiloA = 21, Shed = 22, Buyer = 23, Away = 24;
constexpr int Barley = 801, Lucerne = 802, Spartacus = 811, Hunter = 812, FeedItem = 601;
constexpr int Kg = 91, Tonne = 92, Bale = 93;
// 30/04/2024, the harvest's day.
constexpr double HarvestDay = 45412;

inline void Build()
{
    ExecValues(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric) VALUES (91, 'kg', "
                              "'kilograms', 'M', 1, -1), (92, 't', 'tonnes', 'M', 1000, -1), (93, 'bale', 'bales', "
                              "'Q', 1, -1)"));
    Units::RefreshUnitsList();
    ExecValues(QStringLiteral("INSERT INTO CropNames (ClientID, CropID, CropName, HarvestUnit) VALUES (1, 801, "
                              "'Barley', 92), (1, 802, 'Lucerne', 93)"));
    ExecValues(QStringLiteral("INSERT INTO CropVarieties (ClientID, VarietyID, CropID, Variety, SeedCost, "
                              "SeedCostUnit, IsCurrent) VALUES (1, 811, 801, 'Spartacus', 300, 91, -1), (1, 812, 802, "
                              "'Hunter', 9, 91, -1)"));
    ExecValues(QStringLiteral("INSERT INTO HarDsLst (ClientID, HarvDestID, Destination, OnFarm, InventoryStore) VALUES "
                              "(1, 21, 'Silo \"A\" o''Neil', -1, -1), (1, 22, 'Shed', -1, -1), (1, 23, 'Buyer', 0, 0), "
                              "(1, 24, 'Away Store', 0, -1)"));
    ExecValues(QStringLiteral(
        "INSERT INTO HarvRecs (ClientID, JobNo, PdkID, [Year], CropCode, CropID, VarietyID, TheDate, PABRID, "
        "HarvDestID, TotUnits, UnitPrice, Class) VALUES (1, 9001, 10, '2024', 'A', 801, 811, 45412, 0, 21, 100, 250, "
        "'F1'), (1, 9002, 10, '2024', 'A', 801, 811, 45413, 0, 22, 30, 240, 'F1'), (1, 9003, 10, '2024', 'A', 801, 811, "
        "45413, 7, 21, 500, 250, 'F1'), (1, 9004, 10, '2024', 'A', 801, 811, 45413, 0, 23, 60, 260, 'F1'), (1, 9005, "
        "11, '2024', 'B', 802, 812, 45414, 0, 21, 40, 90, NULL)"));
    ExecValues(QStringLiteral(
        "INSERT INTO Inventory (ClientID, InventoryID, VarietyID, TheDate, Quantity, Cost, BatchNo, Purchase, "
        "CertificationNo, SeedGeneration, TransactionType) VALUES (1, 7701, 811, 45000, 500, 1, 'C-9/2', -1, ' C-9 ', "
        "2, 'P'), (1, 7702, 811, 45100, 400, 1, 'C-10/3', -1, ' C-10 ', 3, 'P')"));
    ExecValues(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, CurrentlyInUse) VALUES (1, "
                              "601, 'Barley Grain', 32, -1)"));
}

// The stock row of the list for a store's barley or lucerne, as the list gives it.
inline HarvestStock::TStockRow Row(int Store, int Crop)
{
    HarvestStock::TStockRow r;
    r.CropID = Crop;
    r.VarietyID = Crop == Barley ? Spartacus : Hunter;
    r.HarvDestID = Store;
    r.Class = Crop == Barley ? QStringLiteral("F1") : QString();
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral("SELECT SumOfTotUnits, MaxOfUnitPrice, Destination, CropName, Variety FROM (%1) AS s WHERE "
                       "HarvDestID = %2 AND CropID = %3")
            .arg(HarvestStock::StockListSQL({}))
            .arg(Store)
            .arg(Crop));
    if (!q->Eof()) {
        r.SumOfTotUnits = q->Fields()[0]->AsFloat();
        r.MaxOfUnitPrice = q->Fields()[1]->AsFloat();
        r.Destination = q->Fields()[2]->AsString();
        r.CropName = q->Fields()[3]->AsString();
        r.Variety = q->Fields()[4]->AsString();
    }
    return r;
}

} // namespace HarvestFixture
