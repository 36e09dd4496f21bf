#pragma once
// The lists data module: the database components of the open client and the master-list tables and queries
// every pick list is filled from, and the database start-up that opens the client register and makes the
// program's data modules in their fixed order.
//
// The module's datasets are connected on demand; the databases are not kept connected. Records posted through
// its databases get the current client's ID and are offered a URI.

#include "vek/db/Context.h"
#include "lib/ovdata/ovData.h"
#include "vek/base/Registry.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <set>
#include <vector>

class TLists : public QObject {
public:
    // Builds the components and runs ListsCreate.
    explicit TLists(QObject *Owner = nullptr);
    ~TLists() override;

    // ---- Databases ("VekLocal", "VekWorkLocal", "VEKQueriesLocal", "MappingLocal", "MappingDataLocal")
    TovDatabase *VekDatabase() const { return FVekDatabase.get(); }
    TovDatabase *VekWorkDatabase() const { return FVekWorkDatabase.get(); }
    TovDatabase *VEKQueries() const { return FVEKQueries.get(); }
    TovDatabase *MapDatabase() const { return FMapDatabase.get(); }
    TovDatabase *MapDataDatabase() const { return FMapDataDatabase.get(); }

    // ---- Tables on the client database (connected on demand)
    TovTable *Farms() const { return Table(QLatin1String("Farms")); }
    TovTable *WorkList() const { return Table(QLatin1String("WorkList")); }
    TovTable *PumpList() const { return Table(QLatin1String("PumpList")); }
    TovTable *CropNames() const { return Table(QLatin1String("CropNames")); }
    TovTable *RainGauges() const { return Table(QLatin1String("RainGauges")); }
    TovTable *FertNutrList() const { return Table(QLatin1String("FertNutrList")); }
    TovTable *HarvClasses() const { return Table(QLatin1String("HarvClasses")); }
    TovTable *MasterNutrients() const { return Table(QLatin1String("MasterNutrients")); }
    TovTable *CMonItemsMaster() const { return Table(QLatin1String("CMonItemsMaster")); }
    TovTable *HarvMonMaster() const { return Table(QLatin1String("HarvMonMaster")); }
    TovTable *Units() const { return Table(QLatin1String("Units")); }
    TovTable *Consumables() const { return Table(QLatin1String("Consumables")); }
    TovTable *TargetsList() const { return Table(QLatin1String("TargetsList")); }
    TovTable *CropVarieties() const { return Table(QLatin1String("CropVarieties")); }
    TovTable *Activities() const { return Table(QLatin1String("Activities")); }
    TovTable *GrowthStages() const { return Table(QLatin1String("GrowthStages")); }
    TovTable *HarDsLst() const { return Table(QLatin1String("HarDsLst")); }
    TovTable *MachOps() const { return Table(QLatin1String("MachOps")); }
    TovTable *LabrList() const { return Table(QLatin1String("LabrList")); }
    TovTable *SoilTest() const { return Table(QLatin1String("SoilTest")); }
    TovTable *LeafTest() const { return Table(QLatin1String("LeafTest")); }
    TovTable *SapTest() const { return Table(QLatin1String("SapTest")); }
    TovTable *WaterTest() const { return Table(QLatin1String("WaterTest")); }
    TovTable *LS_Activity() const { return Table(QLatin1String("LS_Activity")); }
    TovTable *Packages() const { return Table(QLatin1String("Packages")); }
    TovTable *GrowthStagesMaster() const { return Table(QLatin1String("GrowthStagesMaster")); }
    // ---- Queries on the client database, live; the Fix... queries are statements callers add a WHERE to
    TovQuery *CmonItems() const { return Query(QLatin1String("CmonItems")); }
    TovQuery *Config() const { return Query(QLatin1String("Config")); }
    TovQuery *ChemList() const { return Query(QLatin1String("ChemList")); }
    TovQuery *FertList() const { return Query(QLatin1String("FertList")); }
    TovQuery *SundList() const { return Query(QLatin1String("SundList")); }
    TovQuery *VetList() const { return Query(QLatin1String("VetList")); }
    TovQuery *SuppFeeds() const { return Query(QLatin1String("SuppFeeds")); }
    TovQuery *qryFormulae() const { return Query(QLatin1String("qryFormulae")); }
    TovQuery *PdkGroups() const { return Query(QLatin1String("PdkGroups")); }
    TovQuery *PdkGroupYears() const { return Query(QLatin1String("PdkGroupYears")); }
    TovQuery *ChemMixes() const { return Query(QLatin1String("ChemMixes")); }
    TovQuery *FertMixes() const { return Query(QLatin1String("FertMixes")); }
    TovQuery *MachMixes() const { return Query(QLatin1String("MachMixes")); }
    TovQuery *CropMixes() const { return Query(QLatin1String("CropMixes")); }
    TovQuery *CmonMixes() const { return Query(QLatin1String("CmonMixes")); }
    TovQuery *VetMixes() const { return Query(QLatin1String("VetMixes")); }
    TovQuery *SuppFeedMixes() const { return Query(QLatin1String("SuppFeedMixes")); }
    TovQuery *QV_TransportMixes() const { return Query(QLatin1String("QV_TransportMixes")); }
    TovQuery *QV_SANOtherChargesMixes() const { return Query(QLatin1String("QV_SANOtherChargesMixes")); }
    TovQuery *LS_BirthsMixes() const { return Query(QLatin1String("LS_BirthsMixes")); }
    TovQuery *WeedList() const { return Query(QLatin1String("WeedList")); }
    TovQuery *PestList() const { return Query(QLatin1String("PestList")); }
    TovQuery *VetMethods() const { return Query(QLatin1String("VetMethods")); }
    TovQuery *VetActList() const { return Query(QLatin1String("VetActList")); }
    TovQuery *Locations() const { return Query(QLatin1String("Locations")); }
    TovQuery *FixMachRecs() const { return Query(QLatin1String("FixMachRecs")); }
    TovQuery *FixManuRecs() const { return Query(QLatin1String("FixManuRecs")); }
    TovQuery *FixLabrCosts() const { return Query(QLatin1String("FixLabrCosts")); }
    TovQuery *qryFillAreas() const { return Query(QLatin1String("qryFillAreas")); }
    TovQuery *qryFillAreasOrbanvale() const { return Query(QLatin1String("qryFillAreasOrbanvale")); }
    TovQuery *qryFillPerennials() const { return Query(QLatin1String("qryFillPerennials")); }
    TovQuery *qryFillPerennialsWithFilterAreas() const { return Query(QLatin1String("qryFillPerennialsWithFilterAreas")); }
    TovQuery *ValvePdksAreas() const { return Query(QLatin1String("ValvePdksAreas")); }
    TovQuery *qySuppliers() const { return Query(QLatin1String("qySuppliers")); }
    // A table or query of the module by its component name (without regard to case), or nullptr.
    TDBDataSet *Component(QLatin1String Name) const;

    // Every dataset of the module.
    std::vector<TDBDataSet *> DataSets() const;

    // The module's OnCreate: MainDatabase and WorkDatabase, "MaxTransationAttempts" and the internal machinery
    // operations.
    void ListsCreate();

    // ---- Event handlers
    void DataSetBeforeEdit(TDataSet *DataSet);
    void DataSetBeforePost(TDataSet *DataSet);
    // The databases' before-post hook: the current client's ID into ClientID, then a URI. Errors go to the
    // dataset error trap and are not passed on.
    void DatabaseBeforePost(TDataSet *DataSet);
    // The current client into qySuppliers' ClientID parameter.
    void qySuppliersBeforeOpen(TDataSet *DataSet);
    // A new feed mix row's MergeJobNo: the next record ID. No dataset calls it on its own.
    void SuppFeedMixesNewRecord(TDataSet *DataSet);

    // The internal machinery operation numbers (0 to 12).
    const std::set<int> &InternalMachOps() const { return FInternalMachOps; }

private:
    std::unique_ptr<TovDatabase> MakeDatabase(const QString &Name, const QString &DatabaseName,
                                              const QString &AliasName, bool PostHook);
    // The tables and queries, with their lookup fields and events.
    void MakeComponents();
    TovTable *Table(QLatin1String Name) const;
    TovQuery *Query(QLatin1String Name) const;

    std::unique_ptr<TovDatabase> FVekDatabase, FVekWorkDatabase, FVEKQueries, FMapDatabase, FMapDataDatabase;
    // In the module's order: tables, then queries.
    std::vector<std::unique_ptr<TDBDataSet>> FDataSets;
    QHash<QString, TDBDataSet *> FComponents;
    std::set<int> FInternalMachOps;
};

// The one instance; made by OpenDatabases.
extern TLists *Lists;

namespace dBLists {

// The client's main database ("VekLocal"); transactions of the whole program run on it.
inline TovDatabase *&MainDatabase = AppContext::Current.Session.MainDatabase;
// The work database ("VekWorkLocal").
inline TovDatabase *&WorkDatabase = AppContext::Current.Session.WorkDatabase;

// Opens the client register and makes the lists module and the program's other data modules, each only when
// it does not exist yet. A failure is traced and shown, the program is told to end and a silent abort unwinds
// the start-up.
void OpenDatabases();
// Closes every dataset of the lists module.
void CloseAllListTables();
// The shell's company-specific settings, run at the stage "Company Specific" with option 2.
struct TCompanySettingsHandler : std::function<void(int Option)> {
    using function::function;
    using function::operator=;
};

// Frees the lists module and the modules OpenDatabases made (program end and tests).
void FreeDataModules();

// The SQL text of a query of the lists module by its component name (without regard to case; empty when there is
// none), for routines that run it with conditions of their own; and the component names of the module's queries and
// tables in its order.
QString ListQuerySQL(const QString &Name);
QStringList ListQueryNames();
QStringList ListTableNames();

} // namespace dBLists
