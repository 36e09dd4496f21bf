#pragma once
// Geodetic helpers of the coordinate converter.

namespace CoordConverter {

// Great-circle distance in metres between two points given in degrees (longitude, latitude).
double GCDistance(double Lng1, double Lat1, double Lng2, double Lat2);

} // namespace CoordConverter
