#pragma once
// The closers of the data modules behind the diary views: each data module's Register() fills its own, and the
// diary views call them before bulk work (Global::CloseDiaryDatasets). An empty member is a module that does not
// exist in this program or test.

#include <functional>

namespace Global {

struct TDiaryDatasetHooks {
    std::function<void()> CloseAllListTables;                    // the lists data module
    std::function<void(bool OnlyStatsTables)> CloseRecsDatasets; // the record data module
    std::function<void()> CloseLSDataSets;                       // the livestock data module
    std::function<void()> CloseDirectDatasets;                   // the direct record tables
    std::function<void()> CloseAllMapRepTables;                  // the map report queries
};

} // namespace Global
