#pragma once
// Commands of the consumables list's pages that stand on their own: refreshing a chemical's active ingredients
// from the chemical database.

#include <QString>

namespace ListsSetup {

// "Update Actives": the chemical database window is opened on the chemical's product (to select its properties);
// when a product was picked and it has constituents that the master actives know, they replace the chemical's
// ConsumablesActiveIngredients rows. Nothing for a ConID of 0 or less or an empty name. True when replaced.
bool UpdateActives(int ConID, const QString &Name, const QString &ChemType, const QString &CACode);

} // namespace ListsSetup
