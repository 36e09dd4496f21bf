#pragma once
// The data module of the farm and paddock lists of the map-data database: the farms (DataGroups), the paddocks
// (DataAreas) and the paddocks joined to their farms (DataAreaGroups). Each query takes its SQL from the map
// manager's texts whenever it opens, so a host that renames the tables is followed.

#include "lib/ovdata/ovData.h"

#include <memory>

class TMapLists {
public:
    TMapLists();
    ~TMapLists();
    TMapLists(const TMapLists &) = delete;
    TMapLists &operator=(const TMapLists &) = delete;

    // Stamps the database's client ID into a row posted through a dataset that filters by ID, while the
    // database's filter is active.
    static void MapDatabaseBeforePost(TDataSet *DataSet);
    // Every dataset closed (a new database, or the host's texts changed).
    void CloseAll();

    std::unique_ptr<TovQuery> DataGroups;
    std::unique_ptr<TovQuery> DataAreas;
    std::unique_ptr<TovQuery> DataAreaGroups;
};

// The module the unit start-up made; nullptr before and after.
extern TMapLists *MapLists;
