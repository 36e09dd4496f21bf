#pragma once
// The repairs of activity records that peer-to-peer merging of datasets leaves inconsistent, run by the dataset
// maintenance screen's repair modes without showing it. Each asks first, repairs a group of rows in one
// transaction (a failure keeps the earlier groups repaired and leaves the failing one as it was), reports errors
// through the error trap with its title and ends with "Process Complete".

#include "vek/base/Registry.h"

#include <functional>

namespace RecordRepairs {

inline constexpr const char *kLivestockTitle = "Fix P2P Livestock Duplicate Records";

// Mode 3: stocking rows of a mob on a paddock recorded twice by different jobs. The copy with the highest job
// number goes from the six livestock tables; the mob statistics' net columns are recomputed, rows left without
// their stocking removed, and the livestock diary rebuilt. Nothing happens in the crop-only editions.
void FixP2PLivestockDuplicates();

// The livestock diary's rebuild from its beginning (tests record it); empty: LADiary's own.
struct TDiaryRebuild : std::function<void()> {
    using function::function;
    using function::operator=;
};

// The repair of a mode (3 to 6); false for a mode without one.
bool RunRepair(int Mode);

} // namespace RecordRepairs
