#pragma once
// The data module of the variable-rate screen: the projects on the map database (a new one starts on rate list 1
// with no fallback rate), the stored images, the client's consumables and the union of products a controller bin
// can apply, the summary of a bin's working colour rates, and a rate list's values.

#include "lib/ovdata/ovData.h"

#include <memory>

class TVRTDataModule {
public:
    TVRTDataModule();
    ~TVRTDataModule();
    TVRTDataModule(const TVRTDataModule &) = delete;
    TVRTDataModule &operator=(const TVRTDataModule &) = delete;

    // VRTProjects (map database).
    std::unique_ptr<TovTable> Projects;
    // Images (map database).
    std::unique_ptr<TovTable> Images;
    // Consumables of the client's database (the map-data database).
    std::unique_ptr<TovTable> Consumables;
    // ConID, ConsumableName, ConType: chemicals in use (1), current crop varieties (2), fertilisers in use (3).
    std::unique_ptr<TovQuery> VEKConsumables;
    // The same with ShortName.
    std::unique_ptr<TovQuery> AllVEKConsumables;
    // TotalAmount and TotalArea of the working colour rates of bin :BinNum.
    std::unique_ptr<TovQuery> ColorRateSummaryQuery;
    // The values of rate list :ARateListID in RateID order.
    std::unique_ptr<TovQuery> qyRateValueList;
};
