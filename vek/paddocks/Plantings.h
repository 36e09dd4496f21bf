#pragma once
// What the planting dialogs propose and remove of a paddock's plantings.

namespace Perennials {

// The area a new planting of the paddock is given: the arable area less the standing plantings (never below 0).
double DefaultPlantingArea(int PdkID, double ArableArea);
// Removes the planting's rows without plant spaces (none or 0 and below).
void DeleteRowsWithZeroPlantSpaces(int PerennialID);

} // namespace Perennials
