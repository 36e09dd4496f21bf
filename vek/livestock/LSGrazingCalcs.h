#pragma once
// Grazing, DSE and monthly stocking calculations of the livestock side.

namespace LSGrazingCalcs {

// The DSE rating of a weight against the standard livestock-unit weight (both to the power 0.75), to two
// decimals; 0 for a weight or standard of 0 or below and for any failure.
double CalcDSEFromWeight(double Weight);

} // namespace LSGrazingCalcs
