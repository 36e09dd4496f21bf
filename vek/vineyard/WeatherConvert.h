#pragma once
// Weather data of the vineyard models' weather stations: each station keeps its files in a folder of its own
// under the user data folder, whose "convert.ini" records how far its weather has been converted. The conversion
// itself is not available yet: a conversion converts nothing.

#include "platform/rtl/SysUtils.h"

#include <QString>
#include <QVariant>

namespace WeatherConvert {

// The "EndTime" of section "Merado" in the station folder's "convert.ini"; 0 when the file, the section or the
// value is absent (the folder is not made for asking).
TDateTime GetWeatherConvertEndTime(int GaugeID);
// The largest value of the field over the station's RainGauges rows; null when it has none. FieldName is the
// program's own column name.
QVariant GetRainGaugeMax(int GaugeID, const QString &FieldName);
// The user data folder + "Merado/"; the folder of every station's folder.
QString WeatherStationsRootFolder();
// The folder of a station without making it: the root, the station's name stripped of double quotes and of
// ;/\*?|<>[] and a trailing separator; empty when the stripped name is empty.
QString WeatherStationFolderOf(int GaugeID);
// The station's folder, created when missing. Raises "Unable to retrieve Folder name from Weather Station ID" for
// a station without a usable name; when the folder can't be made, says so and aborts silently.
QString GetWeatherStationFolder(int GaugeID);
// Converts the station's weather for the area and stores the station's settings for the models; true when
// it did.
bool RunWeatherConversion(int GaugeID, int PdkID, int PerennialID, const QString &CropCode, const QString &Year);

} // namespace WeatherConvert
