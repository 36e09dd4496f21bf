#pragma once
// The crop monitoring reports by crop area: the areas of a season with monitoring records, the keys that name
// them, and the queries of the two report styles (sections of weeds, insects, observations and diseases; or the
// records in date order with the planting date and irrigation).

#include <QString>

namespace CropMonitoringByArea {

// The areas with actual monitoring records of the current client; the season's condition is the caller's.
QString AreaSQL();
// A key is the paddock ID followed by the one-character crop code: the code is the last character, whatever it is.
bool SplitKey(const QString &Key, int &PdkID, QString &CropCode);
inline QString Key(int PdkID, const QString &CropCode) { return QString::number(PdkID) + CropCode; }

// The monitoring jobs of one crop area with its header fields (":Year", ":Pdk", ":Code").
QString JobsSQL();
// The records of one section: 0 diseases, 1 insects, 2 weeds, 3 observations (":A" paddock, ":BYear", ":C" code).
QString SectionSQL(int Type);
// The season's crops (":Year") with their names and planting date.
QString CropsSQL();
// One crop area's records in date order with their jobs' notes (":AClientID", ":APdkID", ":BYear", ":CCropCode").
QString DatedRecordsSQL();
// "Yes" when the irrigation feature is on and the paddock-season has irrigation records, else "No".
QString IrrigatedText(bool IrrigationOn, int ClientID, int PdkID, const QString &Season);

} // namespace CropMonitoringByArea
