#pragma once
// The viticulture-only dataset: a client dataset kept for vineyards alone, marked by its own settings row
// "VitOnly", and the flags kept beside it ("VitOnlyPromoted"). The rows live in the dataset's Config table under
// client ID -2, so every client sharing that database file sees them.
//
// Only the flag services are here so far; the master crop, the crop-monitoring items and the promotion steps that
// a viticulture-only dataset gets when an administrator opens it join with the vineyard screens.

#include <QString>

namespace ViticultureOnly {

// The client's dataset is viticulture-only; always False in the crop-diary edition. Only the open client's
// dataset can be asked (another ID gives False).
bool IsVitOnlyDataset(int ClientID);
// The flag's row holds a number other than 0; False without a row. A failure is shown and gives False.
bool VitiGetConfigFlag(const QString &Domain, int ClientID);
// Writes "1" or "0"; "VitOnly" set to True also sets the global key "Viticulture" to False. False after a shown
// failure.
bool VitiSetConfigFlag(const QString &Domain, bool Value, int ClientID);
// Marks the open viticulture-only dataset promoted (administrators only, once).
void VitiAutoPromoteCurrentDataset();

} // namespace ViticultureOnly
