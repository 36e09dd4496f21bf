#pragma once
// The harvest delivery import: the grain receival authority's delivery file matched, through the import value
// mapper, to the client's crop-paddock areas, destinations, harvest classes and monitoring items, and imported as
// harvest records with their notes and test results.

#include "vek/inventory/ImportMapper.h"

namespace HarvestDelivery {

constexpr int ImportType = 10;

// The four pages of the import for a season: "CropVarPdk" (mandatory), "Site", "LoadGrade" and "HarvMon".
void AddPages(TMapListItems &Lists, const QString &Season);

} // namespace HarvestDelivery
