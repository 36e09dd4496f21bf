#pragma once
// Jobs on single rows of a perennial crop's layout: the rows chosen for a job and for its staff lines live in work
// copies of JobRowRecs and LabrRowRecs while the job is entered and are written under the job number on save; the
// totals of chosen rows; the per-user area filter that limits row queries to a job's areas; plant-space
// conversions and two perennial lookups.

#include "vek/db/Context.h"
#include <QString>

#include <memory>

class TAreaInfo;
class TAreaList;

namespace PadGlobals {

// Square metres in one area unit (a hectare without an area unit).
double AreaScale();

// The program option RowSelection; the main window's option step sets it (the records library sits below it).
inline bool &RowSelectionInUse = AppContext::Current.Settings.RowSelectionInUse;
// Row tracking: horticulture and the row-selection option, never in the Sedrowick edition.
bool RowTrackingOn();

// ---- Area filter (Filter_Areas, per user and client). User 0 or below: the current user, else the session's
// number; client 0 or below: the current client.
void ClearAreaFilterTable(int UserID, int ClientID, bool AllClients);
// Fills the user's rows of the client from the list (nullptr: the job's areas), each distinct area once.
bool PopulateAreaFilterTableFromAreaList(const TAreaList *AreaList, int ClientID, int UserID);

// The job's planting areas: each whole-paddock area stands for every planting of its paddock.
std::unique_ptr<TAreaList> FillJobPerennialAreaList();

// The job's chosen rows (work database) or the rows of the filtered areas (client database).
void BuildRowDetailsSQL(bool FromJob, QString &SQL);

// Totals of chosen rows. Mode 0: the selected rows of a work table (JobRowRecs or LabrRowRecs) under the
// conditions, falling back to the job's rows or the areas' rows; 1: all rows of the areas (AreaList nullptr: the
// perennial crops of the job's areas); 2: the layout rows under the condition with the spacings given. Areas in the
// global area unit, to three decimals.
void CalcSelectedVineRowTotals(int Mode, const QString &WorkTable, const QString &Condition,
                               const QString &ExtraCondition, double RowSpacing, double PlantSpacing, double &Area,
                               int &Rows, int &Plants, TAreaList *AreaList = nullptr);

double RowLengthFromPlantSpaces(int PlantSpaces, double PlantSpacing);
// Length / spacing to the nearest integer, halves to even; 0 for a spacing of 0.
int PlantSpacesFromRowLength(double PlantSpacing, double RowLength);
// The plant spaces of a staff member's rows, else the job's selected plants.
int GetLabourRowPlantCount(int WorkRecsKey, int LabrID);

// ---- Storing, loading and deleting rows (nothing while row tracking is off)
void DeleteStoredRowRecs(int JobNo, bool JobRows, bool LabourRows);
void ClearRowWorkRecs(int JobNo, bool JobRows, bool LabourRows);
// The job's chosen rows and a staff line's rows copied from the work rows into the job's records. They run inside
// the job's save: an error reaches the caller, which rolls the job back.
void UpdateJobRowDetails();
void InsertLabrRowDetails(int WorkKey, int NewWorkRecsKey);
void FillJobRowTempTables();
void FillLabrRowTempTables(int WorkRecsKey);
void DeleteLabourRowWorkRecsForStaff(int JobNo, int WorkRecsKey, int LabrID);
void DeleteLabourRowWorkRecs(int JobNo, int WorkRecsKey);
void DeleteJobRowRecsForArea(const TAreaInfo &Area);

// ---- Perennial lookups (client 0 or below: the current client)
int GetPerennialTotalPlants(int ClientID, int PdkID, int PerennialID);
double GetYieldPerPlant(int ClientID, int PdkID, int PerennialID, int TotalPlants, const QString &Season);

} // namespace PadGlobals
