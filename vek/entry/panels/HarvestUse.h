#pragma once
// What stored harvested produce is used for, by its one-letter code.

#include <QString>

namespace HarvestUse {

// "C" sold, "F" fed on the farm, "S" kept as seed, any case; any other code (empty, or longer) gives empty text.
QString GetHarvestUseCaption(const QString &Code);

} // namespace HarvestUse
