#pragma once
// Row tracking on for the scope of a test: horticulture with the row-selection option; both put back after.

#include "vek/db/Version.h"
#include "vek/records/VineRows.h"

class TRowTrackingOn {
public:
    TRowTrackingOn() : FHorticulture(Version::Flags().Horticulture)
    {
        Version::Flags().Horticulture = true;
        PadGlobals::RowSelectionInUse = true;
    }
    ~TRowTrackingOn()
    {
        Version::Flags().Horticulture = FHorticulture;
        PadGlobals::RowSelectionInUse = false;
    }
    TRowTrackingOn(const TRowTrackingOn &) = delete;
    TRowTrackingOn &operator=(const TRowTrackingOn &) = delete;

private:
    bool FHorticulture;
};
