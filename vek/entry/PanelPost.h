#pragma once
// The record writers of the fertiliser, sundries, irrigation, machinery, manual task and pasture pages. They share one
// per-area pattern: for each area of the job, under the area's job number, every entry row becomes a record
// carrying the area's share of the row (the area's worked area over the job's worked area), with a new URI, the
// plan mode's PABRID, the map links of the area, the batch or labour rows copied under new keys; the entry season's
// part of the cost stays on the record and later seasons get YearAlloc rows of the area's full cost; then the
// area's summaries and diary. Each writer is false after an error, which goes to the error trap; rows already
// written stay for the caller's transaction to keep or undo.

#include "vek/entry/CropPost.h"
#include "vek/records/PadWizGlobals.h"

#include <functional>

class TDataSet;

namespace PanelPost {

// The job number of the i-th area of the job's list; unset, every area is written under the job's number.
using TJobNoForArea = std::function<int(int AreaIndex)>;

// One constituent of a saved fertiliser mix.
struct TMixConstituent {
    int ConID = 0;
    double Percentage = 0;
    int ApplUnits = 0;
};
// The constituents of a mix, ordered by name.
using TMixConstituents = std::function<QList<TMixConstituent>(int MixID)>;

// Fertiliser rows (fields of FertRecsWork) as FertRecs, one per row and area; with the Pemberlo option and
// Constituents given, a row of a saved mix becomes one record per constituent with its percentage.
bool PostFertRecsData(TDataSet *Rows, const PadWizGlobals::TYearPercents &CostAllocation,
                      const TJobNoForArea &JobNoForArea = {}, const TMixConstituents &Constituents = {});
// Sundry rows (fields of SundRecsWork) as SundRecs: quantities and costs by the area's share, unrounded, no split
// over seasons.
bool PostSundRecsData(TDataSet *Rows, const TJobNoForArea &JobNoForArea = {});

// What the irrigation page hands its writer besides the rows.
struct TIrriPostState {
    // Emitter mode over several areas: each area gets its own emitters' output and its share of the cost by it.
    bool EmitterPerArea = false;
    // Valve mode: a row per valve, each area its valve's rows shared by its emitters; volumes entered in the
    // irrigation entry unit are stored in the display unit.
    bool ValveMode = false;
    // The output per hour of an emitter of no recorded output.
    double PumpOutput = 0;
};
// Irrigation rows (fields of IrriRecsWork) as IrriRecs, one per row and area: the area's share of the job's output
// and cost by its worked area, the depth and output per hour copied. False after an error.
bool PostIrriRecsData(TDataSet *Rows, const TIrriPostState &State, const TJobNoForArea &JobNoForArea = {});

// The pasture quality record (fields of PastureRecsWork; its first row) as one PastureRecs record per area, with the
// paddock's size as its area, and every species row (PastureRecsDetWork) as PastureRecsDet under the area's number.
// Nothing is written without a quality record.
bool PostPastureRecsData(TDataSet *Quality, TDataSet *Species, const TJobNoForArea &JobNoForArea = {});

enum TWorkKind { wkMachinery, wkManual };
// Machinery rows (WorkRecsWork) as MachRecs under the operation MachOpID, or manual task rows (ManuRecsWork) as
// ManuRecs, with their staff and contractor lines copied under new keys scaled by the share. For a harvest delivery
// whose row is costed per harvest unit, the share is the area's part of the harvested quantity.
bool PostWorkRecsData(TWorkKind Kind, TDataSet *Rows, const PadWizGlobals::TYearPercents &CostAllocation, int MachOpID,
                      const TJobNoForArea &JobNoForArea = {});

// What the sowing page hands its writer besides the rows.
struct TCropPostState {
    CropPost::TSeedDetails Seed;
    bool SeedDetailsEnabled = false;
    // The existing-crop test's outcome: the main crop takes the old crop's place (crop and variety, planting).
    bool ReplaceCropVariety = false, ReplacePerennial = false;
    // The job editor: the main crop as loaded, and whether its monitoring and harvest records follow a change.
    int OrigMainCropID = -1, OrigMainVarietyID = -1;
    bool OldCropHasRecords = false;
};
// Sown varieties (fields of CropRecsWork) as CropRecs, one per row and area under the area's crop code, with the
// seed details, the seed's batches, the main crop's summary (made when missing), a planting for a perennial crop
// without a current one, the seed dressings as chemical applications per area, with Orbanvale the seed lines; then
// the area's summaries, diary and map links. False after an error.
bool PostCropRecsData(TDataSet *Rows, const PadWizGlobals::TYearPercents &CostAllocation, TCropPostState &State,
                      const TJobNoForArea &JobNoForArea = {});

// The harvest share of an area for a row with CostUnit units: the area's allocated quantity over the cost units.
// Manual tasks first scale the quantity to the row's units when they differ from the job's harvest units.
double HarvestShareOfArea(TWorkKind Kind, const QString &AreaKey, double CostUnit, double HarvestUnits);

// What the harvest delivery page hands its writer besides the load rows.
struct THarvPostState {
    bool Cotton = false, SplitByArea = false, SpecialHarvestUnits = false;
    // The delivery keys (HarvRecsKey) of the loads present when the page was entered: a load saved again takes its
    // ginning rows to its new key; the rows of keys left over lost their load and go.
    QStringList LoadedHarvKeys;
};
// Delivered loads (fields of HarvRecsWork) as HarvRecs, one per load and area: split by area, the area's allocated
// quantity, otherwise the whole load; packages turned into the crop's unit; loads without an ID numbered from 1 per
// area; the monitoring readings copied under the record's key. False after an error.
bool PostHarvRecsData(TDataSet *Rows, THarvPostState &State, const TJobNoForArea &JobNoForArea = {});

// The hay, fodder and straw activities (1 straw, 8 fodder, 10 hay): their record table's ID (13, 11, 12) and the
// HarvType letter ("S", "F", "H"); other activities raise "Unknown activity #" and the ID.
int HarvOtherRecsID(int ActivityID);
QString HarvOtherType(int ActivityID);
// Hay, fodder or straw rows (fields of HarvRecsOtherWork) as HarvRecsOther, one per row and area with the row's
// whole quantity, packages turned into tonnes, the monitoring readings of hay and fodder copied under the record's
// key. A hay cut on part of a sown crop (a new actual or budget job) first splits the sowing record: the uncut part
// keeps the crop code with its share of the cost, a copy under a new crop code carries the cut part, and the hay is
// recorded under the new code. False after an error.
bool PostHarvRecsOtherData(TDataSet *Rows, int ActivityID, const TJobNoForArea &JobNoForArea = {});

} // namespace PanelPost
