#pragma once
// The rules every writer of the farm and paddock register keeps (the setup screen, the farm dialog, the paddock
// dialogs, the maintenance commands and the device import): names, areas, current and retired dates, milking
// platform and run-off, indicator paddocks, perennial statistics, emitters and stations, and what a move or a
// deletion of a farm takes along. No widgets: the screens ask the questions and show the messages.

#include "platform/rtl/SysUtils.h"

#include <QString>

#include <optional>

class TDataSet;

namespace PdkRegister {

// Reserved register identities.
constexpr int AgistmentFarmID = -10;
constexpr int OverheadsFarmID = -20;
constexpr int YardsPdkID = -1;
constexpr int NoPaddockPdkID = -99;
constexpr int ProjectsPdkID = -777;

// A grazable area may pass the total by this much (rounding of the areas typed).
constexpr double GrazableTolerance = 0.000001;
constexpr int PaddockNameLength = 50;
constexpr int FarmNameLength = 20;

// ---- Names
// The eleven characters a farm or paddock name may not hold.
extern const QString ForbiddenNameChars;
// Another farm (any client sharing the file) holds Name, letter case ignored; ExceptFarmID is the edited farm.
bool FarmNameTaken(const QString &Name, std::optional<int> ExceptFarmID = std::nullopt);
// Another paddock of the farm holds Name, letter case and surrounding blanks ignored; ExceptPdkID the edited one.
bool PaddockNameTaken(int FarmID, const QString &Name, std::optional<int> ExceptPdkID = std::nullopt);

// ---- Areas
double RoundArea(double Value);
bool GrazableAreaTooLarge(double GrazableArea, double TotalArea);
// "The Grazable Area you have entered for this <paddock> is <value>, which is greater than the Total Area of ..."
QString GrazableAreaMessage(double GrazableArea, double TotalArea);
// An irrigated area below 0 or above the total is refused.
bool IrrigatedAreaOutOfRange(double IrrigatedArea, double TotalArea);
// "The Irrigated Area you have entered for this <paddock> is <value>, which is greater than the Total Area of ..."
QString IrrigatedAreaMessage(double IrrigatedArea, double TotalArea);

// What the paddock dialog refuses before it writes: the farm, the name (empty or taken on the farm) and the three
// areas. Text is the message, Field names the box to focus ("Farm", "Pdk", "Size", "AArea", "SeedArea").
struct TPaddockEntry {
    int FarmID = -1; // -1: no farm chosen
    QString Name;
    std::optional<int> PdkID; // the edited paddock; none on add
    bool TotalBlank = false;
    double Total = 0, Arable = 0, Workable = 0;
};
struct TRefusal {
    QString Text;
    QString Field;
    bool Refused() const { return !Text.isEmpty(); }
};
TRefusal CheckPaddockEntry(const TPaddockEntry &Entry);

// ---- The add and rename dialogs' rows (PdkStats in insert or edit), after CheckPaddockEntry
// A new paddock of the open client on the entry's farm: a new ID, current, with ADG, its life from today, the areas
// rounded (the grazing area the total). Posts the row.
void PostNewPaddock(TDataSet *PdkStats, const TPaddockEntry &Entry);
// The entry's name and rounded areas; a changed arable area is first carried into the records as the user agrees
// (Cancel: nothing posted, false), and a grown one becomes the workable and grazing areas too. Logged and posted.
bool PostRenamedPaddock(TDataSet *PdkStats, const TPaddockEntry &Entry, double OriginalArable);

// ---- Rules applied to a PdkStats row in edit (dataset positioned on it)
// Current and retired: ticked clears LifeEnd, unticked sets it to Today when empty.
void ApplyCurrentFlag(TDataSet *PdkStats, TDateTime Today);
// Milking platform and run-off exclude each other on a New Zealand dairy farm (not with the Quvo setting);
// Changed is the field just set.
void ApplyMilkingPlatform(TDataSet *PdkStats, const QString &Changed);
// The farm is a dairy farm and the country New Zealand: its paddocks may be on the milking platform or the run-off.
bool IsNewZealandDairyFarm(int FarmID);
// Grazable areas of the farm's current paddocks on the milking platform and on the run-off.
struct TMilkingPlatformSums {
    double Platform = 0;
    double RunOff = 0;
};
TMilkingPlatformSums MilkingPlatformSums(int FarmID);
// The emitter total for a new spacing: rows x average row length / spacing, rounded; none when spacing <= 0.
std::optional<int> EmitterTotal(int Rows, double AvRowLength, double Spacing);
// A planting's emitters from its area in square metres, its row spacing and its emitter spacing, rounded; 0 when
// any of the three is empty.
int PlantingEmitterTotal(double Area, double RowSpacing, double EmitterSpacing, double SquareMetresPerAreaUnit);
// The station's location ID copied onto the paddock (viticulture-only edition), null without a station.
void ApplyStationLocation(TDataSet *PdkStats);
// The paddock stops being an indicator paddock: its followers (and itself) follow none.
void ReleaseIndicatorFollowers(int PdkID);

// What runs before a paddock row of the setup screen is posted.
struct TSaveRules {
    bool SetupRight = false;      // areas rounded
    bool ViticultureOnly = false; // station location
    bool IndicatorRule = false;   // enterprise editions with indicator paddocks
};
void BeforePostPaddock(TDataSet *PdkStats, const TSaveRules &Rules, TDateTime Today);

// ---- Perennial summary statistics
struct TPerennialStats {
    int NumOfRows = 0;
    int TotalPlants = 0;
    double AvRowLength = 0;
    double PlantsPerHa = 0;
    double Area = 0; // summed area of the current plantings
};
TPerennialStats PerennialStats(int PdkID);
// Writes the statistics of the paddock's current plantings onto its PdkStats row.
TPerennialStats RebuildPerennialStats(int PdkID);
// Every planting's area recomputed from its rows and sections, none left at 0; then every paddock's statistics.
void RecalcAllPerennialAreas();

// ---- Farms
// The ID of a new farm: the agistment farm's when livestock is on and Name is its name, else a new one.
int NewFarmID(const QString &Name, bool LivestockOn);
// Deletes every row holding FarmID in every table of the client database; a reserved (negative) farm is the
// current client's only. False after a reported failure.
bool DeleteFarmRows(int FarmID, const QString &Context);

// ---- Paddocks
// Moves the paddock to another farm; its records follow by PdkID.
void MovePaddock(int PdkID, int FarmID);
// False when another paddock of the farm has the name already.
bool RenamePaddock(int PdkID, const QString &Name);

} // namespace PdkRegister
