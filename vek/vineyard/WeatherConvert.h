#pragma once
// Weather data of the vineyard models' weather stations. The conversion of a station's weather files is not
// available yet: until it is, a station has no converted data and no rain figures, and a conversion converts
// nothing.

#include "platform/rtl/SysUtils.h"

#include <QString>

namespace WeatherConvert {

// The end of the station's converted weather data; 0 when there is none.
TDateTime GetWeatherConvertEndTime(int GaugeID);
// The largest rain reading of the gauge; 0 when there is none.
double GetRainGaugeMax(int GaugeID);
// Converts the station's weather for the area and stores the station's settings for the models; true when
// it did.
bool RunWeatherConversion(int GaugeID, int PdkID, int PerennialID, const QString &CropCode, const QString &Year);

} // namespace WeatherConvert
