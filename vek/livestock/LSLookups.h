#pragma once
// Category, sub-category and farm lookups of the livestock side.

#include <QString>

namespace LSLookups {

// The agistment farm's name ("Agisted Livestock" without it), at most 20 characters.
QString GetAgistmentFarmName();
// LivestockType of the named category; 0 when none.
int GetLivestockTypeOfCategory(const QString &Category);

} // namespace LSLookups
