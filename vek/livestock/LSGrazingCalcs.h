#pragma once
// Grazing, DSE and monthly stocking calculations of the livestock side, and the paddock outline with stocking
// rates that the movement pages choose destinations from.

#include <QString>

#include <memory>
#include <vector>

namespace LSGrazingCalcs {

// The DSE rating of a weight against the standard livestock-unit weight (both to the power 0.75), to two
// decimals; 0 for a weight or standard of 0 or below and for any failure.
double CalcDSEFromWeight(double Weight);

// A paddock item of the stocking-rate outline; DSEArea 1 when the stored area is not above 0.
struct TPdkID {
    int PdkID = 0;
    double DSEArea = 1;
};

// One outline item: a farm node (Level 0, no object) or a paddock beneath it.
struct TPdkItem {
    QString Text;
    int Level = 1;
    std::unique_ptr<TPdkID> Pdk;
};
using TPdkItems = std::vector<TPdkItem>;

// "--All <farm word>s--": the all-farms item of the farm pickers.
QString AllFarmsItemText();
// The paddocks of Farm (the all-farms text: every farm) under their farm nodes, with their stocking rates; the
// yards always. UseWorkTable reads the work copy "#LSStockingRates" on the work alias.
TPdkItems FillStockingRatesOutline(const QString &Farm, bool IncludeNonCurrent, bool UseWorkTable);

} // namespace LSGrazingCalcs
