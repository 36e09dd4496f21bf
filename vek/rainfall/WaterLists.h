#pragma once
// The client's water lists: irrigation water sources (PumpList), weather and rainfall stations (RainGauges with
// their monthly Temperatures) and irrigation valves (Valves with the paddocks they serve in ValvePdks). What the
// list window shows in each of its three kinds, the rules of a water source's units and costs, the removal of a
// source or valve with everything hanging on it, the station's default temperatures and rain figures, and the
// paddocks a valve serves with their emitter counts.

#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QString>

#include <functional>

class TDataSet;

namespace WaterLists {

// ---- Pages and kinds

enum TWaterPage : int { wpWater = 0, wpStations = 1, wpValves = 2 };
inline constexpr int WaterPageCount = 3;

// What differs between the three pages; one object per page.
struct TPageContext {
    TWaterPage Page;
    QString SQL;        // the page's list, read whole
    QString NameField;  // the name column
    QString IDField;    // the key column
    QString KindName;   // the kind's name in questions and notes
    QString DeleteItem; // caption of the popup's delete item
    QString RenameItem; // caption of the popup's rename item
    QString ChildSQL;   // the child grid's query (one parameter, the ID), empty when the page has none
    QString BrowseQuery; // the browse data module's query name, or the page's own browse text
};
const TPageContext &PageContext(TWaterPage Page);

// The valves' browse list.
extern const QString ValveBrowseSQL;

// What decides the window's shape.
struct TWindowInputs {
    int Kind = 0;           // 0 water sources, 1 stations, 2 valves
    bool BackDating = false;
    bool UseValves = false, UseEmitter = false, Weather = false, VitOnly = false, Horticulture = false;
    bool CanDelete = true;  // the user's right to delete list entries
};
struct TWindowLayout {
    bool PageShown[WaterPageCount] = {};
    TWaterPage Active = wpWater;
    QString Caption;
    bool HelpShown = true;
    int HelpContext = 0;
    bool Calculate = false;       // the stations' "Calculate" button
    bool StationVitOnly = false;  // "Last Model Update", location, default temperatures, station folders
    bool BackdateItem = false;    // "Backdate Costs..."
    bool DeleteWater = false, DeleteStation = false, DeleteValve = true;
    bool EmitterNote = false;     // the horticulture note on emitters per paddock
    bool WaterAddToolsBrowse = true; // the water page's Add, Tools and Browse
    bool Rename = true;           // renaming on every page
    bool WaterDetails = true;     // Make, Type, Purchase Date, Pressure and Units of Measure
};
TWindowLayout Layout(const TWindowInputs &In);
// The current program's switches for a kind.
TWindowInputs CurrentInputs(int Kind, bool BackDating);

// ---- Units and costs of a water source

inline constexpr int LitreUnit = 6, KiloLitreUnit = 7, GallonUnit = 24, MillimetreUnit = 31, InchUnit = 32;
int DefaultWaterUnit(bool Metric);
int DefaultReportUnit(bool Metric);
// The report unit stored on post: the chosen report unit when above 0, else the water unit; a unit that is no
// liquid unit (TypeOf gives its type letter) becomes the default report unit.
int ReportUnitFor(int ReportUnit, int WaterUnit, bool Metric, const std::function<QString(int)> &TypeOf);
bool IsDepthWaterUnit(int WaterUnit);
// Costed per unit ("O") and the water is measured by depth, or emitters or valves are in use.
bool UsesCostPerVolume(const QString &CostType, int WaterUnit, bool UseEmitter, bool UseValves);

// ---- Rows

// A name another row of the page already holds, compared without regard to case; ExceptID is the row renamed.
bool NameTaken(TWaterPage Page, const QString &Name, int ExceptID);
// The valve's water source for a new valve: the lowest PumpID, 0 without sources.
int FirstPumpID();
// Removes the water source or valve on the dataset's current row with all its associated data after the
// deletion's two questions, in one transaction: the test details of its water tests and the paddocks of its
// valves go with the rows that carry its key. Stations are removed as rain gauges are (RainStations). True when
// removed.
bool DeleteWaterListEntry(TWaterPage Page, TDataSet *DataSet);
// The rows that hang on the entry through a header the deletion removes (water test details of the source's
// tests, paddocks of the source's valves), deleted; returns their number.
int DeleteDetailRowsOf(TWaterPage Page, int ID);

// ---- Stations

// The weather location of a station for the vineyard models: the station's MeradoLocationID and, when above 0, its
// row of the clients database's MeradoLocations. False (Location unchanged) when the station has none.
struct TStationLocation {
    int LocationID = -1;
    QString Location;
    double Latitude = 0, Longitude = 0, TimeZone = 0;
};
bool LoadStationLocation(int GaugeID, TStationLocation &Location);

// Rebuilds a station's twelve Temperatures rows (viticulture-only datasets only): the location's defaults when a
// location is named, an empty row for every month still missing. A failing row goes to the error trap and the
// others go on.
void AddDefaultTemperatureRecordsForWeatherStation(int StationID, const QString &IDFieldName,
                                                   const QString &Location);
struct TStationRainfall {
    double AvgRain = 0;   // September and October long-term averages
    double TotalRain = 0; // last calendar year's September and October totals
};
// The figures "Calculate" stores for a station from the rain gauge's data; LocationID gives the location's
// average rain in viticulture-only datasets when the gauge has no averages.
TStationRainfall StationRainfall(int GaugeID, int LocationID, bool VitOnly, int ThisYear);

// ---- Valve paddocks

struct TListItem {
    QString Caption;
    int Value = 0;
    bool operator==(const TListItem &O) const { return Caption == O.Caption && Value == O.Value; }
};
// The client's paddocks not allocated to the valve ("Farm / Paddock", in farm and paddock order); with a search
// text only those whose caption holds it, the characters matching literally and without regard to case.
QList<TListItem> UnallocatedPaddocks(int ClientID, int ValveID, const QString &Search = QString());
// The paddocks the valve serves.
QList<TListItem> ValvePaddocks(int ClientID, int ValveID);
// Stores the chosen paddocks of the valve in one transaction: new ones with their emitters and area, those no
// longer chosen removed, the others kept as they are. Errors roll everything back and propagate.
void SaveValvePaddocks(int ClientID, int ValveID, const QList<int> &Chosen);
// The paddock's number of emitters for the area; a non-positive area is filled in from the paddock.
int CalcValveEmitters(int ClientID, int PdkID, double &Area);
// The serviced area above the paddock's total area, refused.
inline const char *const AreaTooLargeNote = "The irrigated area can not be greater than the total area!";

} // namespace WaterLists
