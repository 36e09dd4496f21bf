#pragma once
// Water-use efficiency: the water a crop had in its season (the rain of its paddock's gauge, weighted month by
// month by the share of each month's rain the crop can use, plus the soil moisture it started with, less
// run-off), the irrigation applied to it, and the potential yield from growing-season rainfall. Each reads what it
// needs through SQL; the rainfall rows are the gauge's monthly totals (MonthTot).

#include <QString>

class TDataSet;

namespace WaterUse {

// Effective water of the crop season of the row in mm. The row gives CropEndMonth, Year, optionally MaxOfTheDate
// (the latest harvest), SoilMoisture, GaugeID, PercRain01 to PercRain12 and LossToRunOff. The twelve months end
// with CropEndMonth of the season (of the harvest's year, less one when the harvest month is more than 6 months
// from CropEndMonth). Without rainfall rows the result is the soil moisture alone. An empty row gives 0.
double CalcCropSeasonRainfall(TDataSet *Row);
// Irrigation applied to the crop of the row (Farm, Pdk, Year, CropCode) in mm: the AppRate of every irrigation
// record of the crop and of the paddock as a whole ("#", "@"), plans and budgets included.
double SumIrrigationForCrop(TDataSet *Row);
// Potential yield in t/ha from a gauge's rain of one year: (GSR + summer rain x SummerRn % - RunOff) x PotYield
// kg/ha/mm, summer rain being January to gsrstart (at most June), each month rounded; never below 0.
double PotentialYieldForGaugeYear(const QString &Year, int GaugeID);
// The same rule for given rainfall, without the floor at 0.
double PotentialYield(int GSR, int SummerRain);

} // namespace WaterUse
