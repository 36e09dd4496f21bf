#include "lib/ovmap/CoordConverter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace CoordConverter {

double GCDistance(double Lng1, double Lat1, double Lng2, double Lat2)
{
    constexpr double rad = std::numbers::pi / 180;
    const double phi1 = Lat1 * rad;
    const double phi2 = Lat2 * rad;
    const double c = std::sin(phi1) * std::sin(phi2) + std::cos(phi1) * std::cos(phi2) * std::cos((Lng2 - Lng1) * rad);
    // Rounding can carry the cosine of equal points just past 1, where arccos has no value.
    return std::acos(std::clamp(c, -1.0, 1.0)) * 20001600 / std::numbers::pi;
}

} // namespace CoordConverter
