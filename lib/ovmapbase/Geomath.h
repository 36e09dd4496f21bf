#pragma once
// Datum shifts between the old local datums and WGS 84 (AGD84 by seven parameters, NZGD49 by three), and a
// stand-alone WGS 84 to Australian Map Grid conversion with its own zone control.

namespace Geomath {

// In place; degrees and metres.
void agd84_wgs84(double &Longitude, double &Latitude, double &Height);
void wgs84_agd84(double &Longitude, double &Latitude, double &Height);
void wgs84agd84(double &Longitude, double &Latitude, double &Height, bool AgdToWgs);
void nzgd49_wgs84(double &Longitude, double &Latitude, double &Height);
void wgs84_nzgd49(double &Longitude, double &Latitude, double &Height);
void nzgd49wgs84(double &Longitude, double &Latitude, double &Height, bool WgsToNzgd);

// The zone AmgLat uses: 0 for the zone of the longitude.
void SetZone(int Zone);
// The zone AmgLat used last.
int GetZone();
// Mode 4: the WGS 84 point (X longitude, Y latitude) becomes the AGD84 AMG easting and northing. The other
// modes do nothing.
void AmgLat(double &X, double &Y, double &Height, int Reserved1, int Reserved2, int Mode);

} // namespace Geomath
