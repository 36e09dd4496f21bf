#pragma once
// The rain stations (RainGauges: rain gauge, rainfall station and weather station name the same thing) and the
// checks of the station and station-year dialogs.

#include <QString>

class TDataSet;

namespace RainStations {

// "Weather Station": the word the station dialogs and messages use.
QString StationWord();
// May the user change stations: write permission for Weather or configuration administration, or an
// administrator.
bool CanChangeStations();
// Write permission for Weather (an administrator has it): the rainfall screen's edits and tools.
bool CanWriteWeather();

// Another station than ExceptGaugeID has the name (letter case and blanks around it ignored, any script).
bool StationNameTaken(const QString &Name, int ExceptGaugeID);
// The check of the station dialog's OK: empty when valid, else the message before "Please try again.". Adding,
// Previous is empty; editing, Previous is the station's name and GaugeID its ID. A rename that changes only the
// letter case is valid.
QString StationNameProblem(const QString &Name, const QString &Previous, bool Adding, int GaugeID);

// A new station of the name (cut to 50 characters) with a new GaugeId; returns the ID. Errors propagate.
int AddStation(const QString &Name);
// The station's new name (cut to 50 characters). Errors propagate.
void RenameStation(int GaugeID, const QString &Name);

// Removes the station on Gauges' current row: its paddocks lose their station (PdkStats.GaugeId NULL) and every
// row referring to it goes, after the two questions of the deletion with associated data, in one transaction
// (the caller's when one is open). Declined or failed, everything stays; a failure is reported as "Removing a Rain
// Station". True when removed.
bool DeleteRainGauge(TDataSet *Gauges);

// The station-year dialog's check of OK: empty when the station and year can be created, else the message and
// the caption it shows under ("Station records" or "Add Station records").
struct TStationYearProblem {
    QString Message;
    QString Caption;
    bool OnYear = false;
};
TStationYearProblem StationYearProblem(int GaugeID, const QString &Year);
// The lowest year the station-year dialog accepts.
inline constexpr int LowestYear = 1850;

} // namespace RainStations
