#pragma once
// The job context shared by the activity wizard, the job editor and the entry panels while one paddock job is
// entered: one TWizardData object (WizardData()), with a reset, and the routines around it: the activity being
// entered, the job's total area and each area's share, the areas as whole paddocks or as crops, crop codes for
// new crops, costs and diary after a save, year percentages and the job's notes.

#include "vek/db/Context.h"
#include "platform/rtl/SysUtils.h"
#include "vek/db/RecsIDs.h"

#include <QList>
#include <QSet>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class QWidget;
class TAreaInfo;
class TAreaList;
class TDataSet;
class TMap;
class TMapLayer;
class TMapLayerGroup;
class TOperation;
class TStringList;

class TWizardData {
public:
    TWizardData();
    ~TWizardData();
    TWizardData(const TWizardData &) = delete;
    TWizardData &operator=(const TWizardData &) = delete;

    // The context of a new job: what the wizard's first page sets up (area list and notes made when missing and
    // emptied, counters and flags cleared). The data-entry map items are left alone: preparing and releasing the
    // map own them, and a new job within one wizard keeps the map and what it had before it was prepared.
    void Reset();

    // The operation chosen on the first page; owned by the wizard's operation list.
    TOperation *Operation = nullptr;
    int JobNo = 0;
    // Every job number the job is saved under: one, or one per area when the areas are not linked as one job.
    QList<int> JobNos;
    TDateTime TheDate = 0; // for budgets the chosen budget period
    TDateTime TheTime = 0; // 0 while the time field is hidden
    QString Year;
    std::unique_ptr<TAreaList> AreaList;
    // The data-entry map and what is drawn or picked on it for the job.
    TMap *DataEntryMap = nullptr;
    TMapLayerGroup *DataEntryLayerGroup = nullptr;
    TMapLayer *DataEntryLayer = nullptr;
    std::unique_ptr<QList<int>> MapObjects, SubAreaMapObjects;
    std::unique_ptr<TAreaList> MapAreaInfo, SubAreaAreaInfo;
    bool MapWasModified = false; // the map store had unsaved changes when the data-entry map was prepared
    double TotalWorkedArea = 0;
    double TotalCropArea = 0;
    bool EditMode = false; // the job editor, not the wizard, is entering
    bool EditPanelsReady = false;
    int EditActivityID = 0;
    int LastPdkID = 0;
    std::unique_ptr<TStringList> JobNotes;
    int EntryRowCount = 0; // entry rows of the job being saved
    double CostUnit = 0;
    int CostUnitID = 0;
    int CostPackID = 0;
    // What the entry pages hand each other within one job: the spraying hours (the default hours of machinery and
    // manual rows) and the job's sprayer and its type (-999 none).
    double JobHours = 0;
    int SprayerMethodID = -999;
    int SprayerTypeID = -999;
    int ProjectID = 0;
    bool HasRecheckDate = false;
    bool ValveIrrigation = false;
    bool SeedingOnCroppedArea = false;
    bool AreaChanged = false;
    QSet<int> AreaChangeHandled; // activities whose page has adjusted its rows to a changed area
    TDateTime WeatherDataEndTime = 0;
    QList<int> SelectedModels; // vineyard models 1 to 6
    int RowsJobNo = 0;         // job of the vine rows held in the work copies, 0 for none
    int SelectedRows = 0;
    int SelectedPlants = 0;
    // The job editor's edited record's area (none in the wizard).
    std::unique_ptr<TAreaInfo> EditedArea;
    // The spray job's central mix (0 none) and water per area unit.
    int SprayMixID = 0;
    double WaterRate = 0;
    // The rest of the spray conditions as the spray page last left them, and the sprayer's tank volume.
    double TotalWater = 0;
    double TankVolume = 0;
    double BandPc = 100;
    double ConfigPc = 100;
    double SprayerTankVolume = 0;
    // What the fertiliser and harvest pages hand the machinery and manual pages as cost units: the applied tonnes of
    // mass-measured fertiliser and the job's harvest units; the pages (ActivityIDs 9, 12) whose rows must take the
    // job's cost units again; the machinery operation last chosen.
    double AppliedTonnes = 0;
    double HarvestUnits = 0;
    QSet<int> CostUnitsChanged;
    int MachOpID = 0;
    // What the monitoring pages carry from row to row and page to page through the job: the observer, the
    // inspection and the growth stage last posted (0 none).
    int LastObservedBy = 0, LastInspection = 0, LastGrowthID = 0;
};

// The one job context of the program.
TWizardData &WizardData();

namespace PadWizGlobals {

// The 42 crop codes handed out, in order; "#" (whole paddock) and "@" (not allocated) never are.
inline const QString CropCodeAlphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789%+=$^~");

// The open dataset is viticulture-only (set with the client's options; the records library cannot ask the shell).
inline bool &ViticultureOnlyDataset = AppContext::Current.Settings.ViticultureOnlyDataset;

// What the job editor answers, until it exists: whether "apply to all" (cbApply) is ticked, the edited record's
// area, and whether it has a page for an activity. Unset, "apply to all" counts as ticked.
// Registry::Entry<TJobEditorHooks>(), filled by the job editor while it hosts the pages.
struct TJobEditorHooks {
    std::function<bool()> ApplyToAll;
    std::function<double()> EditedRecordArea;
    std::function<bool(int ActivityID)> HasActivityPage;
    // The editor's page of the activity, nullptr when it has none.
    std::function<QWidget *(int ActivityID)> ActivityPage;
    // A time typed on a page whose day lies after the editor's job date moves the job date to that day (while the
    // editor shows its date).
    std::function<void(double Day)> JobDateAtLeast;
};

// Entry pages make their work datasets findable by component name ("NewRecs").
class TEntryDatasetSource {
public:
    virtual ~TEntryDatasetSource() = default;
    virtual TDataSet *FindEntryDataset(const QString &Name) const = 0;
};

// The activity wizard as the records reach it, filled at start-up by the list widgets' library (which knows the
// wizard form). Without it there is no wizard and no page gives its datasets.
struct TActivityWizard {
    // The activity of the shown wizard's current page (0 the area page); -1 without a shown wizard.
    std::function<int()> CurrentActivityID;
    // The activity's position among the wizard's pages; -1 without a wizard or when absent.
    std::function<int(int ActivityID)> IndexOfActivity;
    // The wizard's page of the activity; nullptr without a wizard or when it cannot give one.
    std::function<QWidget *(int ActivityID)> ActivityPage;
    // The datasets of an entry page (the wizard's or the job editor's); nullptr for another widget.
    std::function<const TEntryDatasetSource *(QWidget *Page)> EntrySource;
};

// ---- The activity being entered
// EditActivityID in the job editor; else the activity of the wizard's current page (0 the area page); -1 without a
// shown wizard.
int GetCurrentActivityID();
// The activity's position among the wizard's pages; -1 in the job editor, without a wizard, or when absent.
int IndexOfActivityInWizard(int ActivityID);
bool IsActivityInCurrentJob(int ActivityID);
// The entry page of the activity (the wizard's, or the job editor's once its pages exist) and its "NewRecs"
// dataset; true when both exist. A page the wizard cannot give counts as none.
bool GetActivityEntryDataset(int ActivityID, QWidget *&Form, TDataSet *&DataSet);

// ---- Areas
void CalcJobAreaTotals();
double GetJobTotalArea();
// Part / Total, 0 when Part is not above 0 (or not a number); when Total is not above 0 (or not a number) the Areas
// of the job share equally (1 / Areas), so the job's quantities and costs are counted once, never once per area;
// always 1 in the job editor with "apply to all" off.
double GetAreaShareOfJob(double Part, double Total, int Areas = 1);
// Rebuilds the job's areas as whole paddocks (mode 0) or as crops (1; 2 perennial crops only) into Target, or,
// without one, into the job's own list. Other modes do nothing.
void ConvertJobAreasForMode(int Mode, TAreaList *Target, bool UseArable);
// The areas whose paddock, or whose crop of the season (the current budget's in budget mode), no longer exists:
// another screen deleted it while the job was entered. One "Farm Paddock" text per area, the crop code added for
// a crop.
QStringList VanishedAreas(const TAreaList &Areas);
// A crop code for a new crop of the paddock-year: Wanted (upper case) when it is free, else the first free code.
// Raises when all 42 are used.
QString GetNextFreeCropCode(int PdkID, const QString &Year, const QString &Wanted);

// ---- After a save
// The crop's and the paddock-year's summaries, then the diary's flag of the day.
void UpdateCostsAndDiaryForRecord(int ActivityID, int PdkID, const QString &Year, bool Quiet,
                                  const dbRecs::TRecsIDSet &Kinds, double WorkedArea, const QString &CropCode,
                                  TDateTime Date);
// Percentages: 0 the record's own season, 1 to 4 the following ones.
using TYearPercents = std::array<double, 5>;
// A new allocation ID for an actual whose cost reaches later seasons; else 0.
int GetYearAllocIDForPercents(const TYearPercents &Percents);
// The allocation rows of the later seasons (actuals only). Source is one of "FCWMS".
void SaveYearPercent(const TYearPercents &Percents, int YearPCID, const QString &Source, double TotalCost);
// Saves the job's notes and linked documents (as stored); with no entry rows (Count 0 or less) none remain for the
// job. The list is cleared with Clear or without entry rows; the caller clears its rich edit then.
void SaveWizardJobNotes(int JobNo, int Count, bool Clear, const QString &LinkedDocuments, TStringList *Notes);

// ---- Map links of a saved record's area
// A new DataLinkID when the area's map links are saved with records of the kind, else 0.
int GetDataLinkIDForArea(int RecsID, const TAreaInfo &Area);
void SaveAreaMapDataLinks(int RecsID, int DataLinkID, const TAreaInfo &Area);

// ---- Work rows the panels start from
// The harvest-monitoring work rows of one harvest row: one per monitoring item chosen for the crop (value 0).
// WorkTable, when given, is the panel's live HarvRecsMonWork dataset, left on its first row.
void MakeNewHarvMonItems(TDataSet *WorkTable, int HarvRecsKey, int CropID);
// Whether LabrRecsWork has lines of each work key (keys of 0 or less have none).
void CheckLabourWorkRowsExist(int WorkRecsKey1, int WorkRecsKey2, bool &Exists1, bool &Exists2);
// Machinery work rows (WorkRecsWork) with their staff lines (LabrRecsWork) and, while row tracking is on, their
// chosen rows (LabrRowRecs). Errors go to the error trap.
void ClearAllAssociatedMachineryWorkTables();
// Removes one method's machinery rows and the staff lines and chosen rows of their contract and work keys.
void ClearAssociatedMachineryWorkTablesForMethodID(int MethodID);
// Adds the method's default machinery row (the job's cost unit and pack, the current PABRID, new contract and work
// keys) when it has none yet; true when a row was added. Methods of 0 or less get none.
bool InsertDefaultMachineryWorkTablesRecordForMethodID(int MethodID, double Hours);

// ---- Units and options
// Irrigation entry and display units with their scales for the program's unit system.
void GetIrrigationUnitConversion(bool Entry, int &Unit1, double &Factor1, double &Factor2, int &Unit2);
// Soil moisture is asked on sowing (operation 1144) when the client's "SoilMoisture" setting is on, outside
// viticulture-only datasets and the Pemberlo company setting.
bool IsSowingSoilMoistureEnabled();

} // namespace PadWizGlobals
