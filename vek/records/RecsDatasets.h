#pragma once
// The datasets of a record kind: the direct-access module's dataset of its table and the records module's datasets
// that are closed so they are read again.

#include "vek/db/RecsIDs.h"
#include <functional>

#include <functional>

namespace dbRecs {

// The direct-access data module as the records reach it, filled by its library at start-up (dbDirect::Register):
// its dataset of a name (nullptr when none), and whether the module is made.
struct TDirectDatasets {
    std::function<bool()> Made;
    std::function<TDataSet *(const QString &Name)> FindDataset;
};

// The direct-access data module's dataset named after the RecsID's table (any case); raises when there is none.
TDataSet *GetDatasetForRecsID(int RecsID);
// Closes the records module's dataset of the kind, so it is read again; kinds without one do nothing.
void CloseRecsDatasetForRecsID(int RecsID);
void CloseRecsDatasetForActivityID(int ActivityID);

// Where the livestock kinds' datasets are closed (the livestock data module installs it); RecsID and dataset name.
// Registry::Entry<TLivestockDatasetCloser>().
struct TLivestockDatasetCloser : std::function<void(int RecsID, const QString &DatasetName)> {
    using std::function<void(int RecsID, const QString &DatasetName)>::function;
};

} // namespace dbRecs
