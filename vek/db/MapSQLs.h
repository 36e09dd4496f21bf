#pragma once
// The value sources of the thematic map reports: one query per source whose SQL the map report screens take as
// a template, adapt (conditions, budget tables) and run themselves. Each returns the value as Hits, its unit as
// Units and the map object to colour as MapID (MapId, ZoneMapID), with the keys to filter it by.
//
// Two sources, CropsGM_MSSQL and CmonWeedsPestsZonesShort, are written for the server engine and are only ever
// used as text there; they cannot run on the embedded database.

#include "lib/ovdata/ovData.h"

#include <QObject>
#include <QStringList>

#include <memory>

class TMapSQLs : public QObject {
public:
    explicit TMapSQLs(QObject *Owner = nullptr);
    ~TMapSQLs() override;

    // Database "MappingLocal" on alias "Mapping"; the map store of the map reports opens on its name.
    TovDatabase *MapDatabase() const { return FMapDatabase.get(); }

    TovQuery CroppedAreas;
    TovQuery AllCroppedAreas;
    TovQuery CropsGM;
    TovQuery CropsGM_MSSQL;
    TovQuery PdkCropYields;
    TovQuery Fertilisers;
    TovQuery NutrientApplications;
    TovQuery Chemicals;
    TovQuery Sundries;
    TovQuery MachineOperations;
    TovQuery ManualTasks;
    TovQuery Irrigation;
    TovQuery CropObservations;
    TovQuery CropPestsCounts;
    TovQuery CmonWeedsPestsZonesShort;
    TovQuery AvgSoilTestResults;
    TovQuery AvgLeafTestResults;
    TovQuery AvgFoodOnOffer;
    TovQuery AvePGR;
    TovQuery CurrentStockRates;
    TovQuery CurrentHaRates;
    TovQuery StockingRatesAnyDate;
    TovQuery StockingRatesAnyDate2;
    TovQuery MobWhereabouts;
    TovQuery HerbicideResistance;
    TovQuery NutrientAudit;
    TovQuery PdkGrossMargins;
    TovQuery qyManagementGroups;
    TovQuery UserMaps;

    // Every query, in the order above.
    QList<TovQuery *> Queries();
    // The query of that name (any case), or nullptr.
    TovQuery *QueryByName(const QString &Name);
    // The names of the server-engine templates.
    static QStringList ServerOnlyQueries();

private:
    std::unique_ptr<TovDatabase> FMapDatabase;
};

// The one instance, made by the database start-up; nullptr before and after.
extern TMapSQLs *MapSQLs;

namespace dbMapReps {

// Closes every query of MapSQLs; nothing when it does not exist.
void CloseAllMapSQLs();

} // namespace dbMapReps
