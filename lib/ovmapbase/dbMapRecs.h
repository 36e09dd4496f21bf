#pragma once
// The data module of the map store's fixed datasets: maps, images and their digitised points on the map
// database, and the precision data sets and snapshots on the map-data database. Every dataset stamps posted rows
// with the current client.

#include "lib/ovdata/ovData.h"

#include <memory>

class TMapRecs {
public:
    TMapRecs();
    ~TMapRecs();
    TMapRecs(const TMapRecs &) = delete;
    TMapRecs &operator=(const TMapRecs &) = delete;

    void DataModuleCreate() {}

    std::unique_ptr<TovTable> Maps;
    std::unique_ptr<TovTable> ImageDigitise;
    std::unique_ptr<TovQuery> Images;
    std::unique_ptr<TovTable> DatasetsTable;
    std::unique_ptr<TovQuery> DatasetsQuery;
    std::unique_ptr<TovTable> SnapshotsTable;
    std::unique_ptr<TovQuery> SnapshotsQuery;
};

// The module the host program made; nullptr before and after.
extern TMapRecs *MapRecs;
