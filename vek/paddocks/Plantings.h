#pragma once
// What the planting dialog proposes for a paddock's new planting.

namespace Perennials {

// The area a new planting of the paddock is given: the arable area less the standing plantings (never below 0).
double DefaultPlantingArea(int PdkID, double ArableArea);

} // namespace Perennials
