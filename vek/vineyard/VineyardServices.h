#pragma once
// What the vineyard data library gives the floors below it: the viticulture-only dataset rules of the client data
// updates.

namespace VineyardServices {

void Register();

} // namespace VineyardServices
