#pragma once
// The water rate of a sprayer calibration: litres (or gallons) of spray water per sprayed hectare, from the total
// output, the ground speed (km/h) and the sprayed width (m) of the dataset's current row. One routine per sprayer
// type: canopy (output per minute over the row width), ground (output per minute over the strip) and
// controlled-droplet (output per hour over the whole width).

#include <QString>

class TDataSet;

namespace SprayWaterRate {

// Rate and Message start as 0 and empty. On success Message reads "Water per sprayed Hectare = " with the rate to
// two decimals and the volume unit's name; a missing speed or width gives rate 0 and its own message, the first
// failing check deciding which.
void CalcCanopySprayWaterRate(TDataSet *DataSet, double &Rate, QString &Message);
void CalcGroundSprayWaterRate(TDataSet *DataSet, double &Rate, QString &Message);
void CalcSprayWaterRate(TDataSet *DataSet, double &Rate, QString &Message);

} // namespace SprayWaterRate
