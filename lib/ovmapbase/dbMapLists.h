#pragma once
// The map package's lookup datasets (the fillers of the map screens' pick lists are lib/ovmap/dbMapLists.h).
//
// The data module holds the farm and paddock lists of the map-data database (DataGroups, DataAreas and the
// paddocks joined to their farms, DataAreaGroups), each taking its SQL from the map manager's texts whenever it
// opens so that a host that keeps farms and paddocks in its own tables is followed, and the prescription tables
// of the map database.
//
// Every posted row of a dataset on the map databases goes through MapDatabaseBeforePost, which stamps the
// current client into it; the manager installs it on both databases.

#include "lib/ovdata/ovData.h"

#include <memory>

enum TMapSnapshotType { stCircles, stPath, stImage, stPostings };

// A filler was given a control it cannot fill; no message.
class EBadParam : public Exception {
public:
    EBadParam() : Exception(QString()) {}
};

class TMapLists {
public:
    TMapLists();
    ~TMapLists();
    TMapLists(const TMapLists &) = delete;
    TMapLists &operator=(const TMapLists &) = delete;

    void DataModuleCreate() {}
    // Stamps the database's client ID into a row posted through a dataset that filters by ID, while the
    // database's filter is active. Raises "MapLists.DatabaseBeforePost() - " and the reason for a dataset that
    // is no query or table or has no database.
    static void MapDatabaseBeforePost(TDataSet *DataSet);
    // Every dataset closed (a new database, or the host's texts changed).
    void CloseAll();

    std::unique_ptr<TovQuery> DataGroups;
    std::unique_ptr<TovQuery> DataAreas;
    std::unique_ptr<TovQuery> DataAreaGroups;
    std::unique_ptr<TovTable> VRTApplicant;
    std::unique_ptr<TovTable> VRTColorRates;
    // The rows of one range: set the text parameter ARangeID, then open.
    std::unique_ptr<TovQuery> MapDataRanges;
};

// The module the unit start-up made; nullptr before and after.
extern TMapLists *MapLists;

namespace dbMapLists {

void MapPaletteDelete(int PaletteID);
// "Circles", "Path", "Image" or "Postings"; another value raises "Unknown Snapshot type " and the number.
QString MapSnapShotTypeAsText(TMapSnapshotType Type);

// Data sets without a farm or paddock ID get them from the paddock list of the map-data database (0 for both
// when the farm and paddock are not listed).
void CorrectMapDataSets();

} // namespace dbMapLists
