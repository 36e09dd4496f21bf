#pragma once
// The lists data module: the database components of the open client and the master-list tables and queries
// every pick list is filled from, and the database start-up that opens the client register and makes the
// program's data modules in their fixed order.
//
// The module's datasets are connected on demand; the databases are not kept connected. Records posted through
// its databases get the current client's ID and are offered a URI.

#include "lib/ovdata/ovData.h"

#include <QObject>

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

    // ---- Tables and queries on the client database
    TovTable *Farms() const { return FFarms.get(); }
    TovTable *Units() const { return FUnits.get(); }
    TovTable *Activities() const { return FActivities.get(); }
    TovTable *Packages() const { return FPackages.get(); }
    TovQuery *Config() const { return FConfig.get(); }
    TovQuery *qryFormulae() const { return FqryFormulae.get(); }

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

    // The internal machinery operation numbers (0 to 12).
    const std::set<int> &InternalMachOps() const { return FInternalMachOps; }

private:
    std::unique_ptr<TovDatabase> MakeDatabase(const QString &Name, const QString &DatabaseName,
                                              const QString &AliasName, bool PostHook);
    std::unique_ptr<TovTable> MakeTable(const QString &TableName, const QString &IndexFieldNames, bool Filtered,
                                        bool EditEvents);
    std::unique_ptr<TovQuery> MakeQuery(const QString &SQL, bool Filtered, bool EditEvents);

    std::unique_ptr<TovDatabase> FVekDatabase, FVekWorkDatabase, FVEKQueries, FMapDatabase, FMapDataDatabase;
    std::unique_ptr<TovTable> FFarms, FUnits, FActivities, FPackages;
    std::unique_ptr<TovQuery> FConfig, FqryFormulae;
    std::set<int> FInternalMachOps;
};

// The one instance; made by OpenDatabases.
extern TLists *Lists;

namespace dBLists {

// The client's main database ("VekLocal"); transactions of the whole program run on it.
extern TovDatabase *MainDatabase;
// The work database ("VekWorkLocal").
extern TovDatabase *WorkDatabase;

// Opens the client register and makes the lists module and the program's other data modules, each only when
// it does not exist yet. A failure is traced and shown, the program is told to end and a silent abort unwinds
// the start-up.
void OpenDatabases();
// Closes every dataset of the lists module.
void CloseAllListTables();
// The shell's company-specific settings, run at the stage "Company Specific" with option 2.
using TCompanySettingsHandler = std::function<void(int Option)>;
void SetCompanySettingsHandler(TCompanySettingsHandler Handler);

// Frees the lists module and the modules OpenDatabases made (program end and tests).
void FreeDataModules();

} // namespace dBLists
