#include "vek/vineyard/WeatherConvert.h"

namespace WeatherConvert {

TDateTime GetWeatherConvertEndTime(int)
{
    return 0;
}

double GetRainGaugeMax(int)
{
    return 0;
}

bool RunWeatherConversion(int, int, int, const QString &, const QString &)
{
    return false;
}

} // namespace WeatherConvert
