#pragma once
// The data side of the job editor: which record tables (and monitoring or harvest subtypes) a job has and in which
// order its pages show, the query of a page's rows, the job's areas rebuilt from those rows, the rows copied into
// the page's entry table and work tables with the job's totals per item, the old rows deleted before a page posts
// again, one area split off into a job of its own, conversion marks, and the rescaling of work rows when the
// job's area or the edited scope changes.

#include "platform/rtl/SysUtils.h"
#include "vek/db/RecsIDs.h"
#include "vek/records/PadWizGlobals.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TAreaInfo;
class TAreaList;
class TDataSet;

namespace PadEditJob {

// What the editor knows of the row it was opened on.
struct TJobRow {
    int JobNo = 0;
    TDateTime TheDate = 0;
    TDateTime TheTime = 0;
    int RecsID = 0;
    QString Year;
    int PABRID = 0;
    int PabrType = 0; // PABR::TPABRType
    QString PABRName;
    int PdkID = 0;
    QString CropCode;
    TDateTime StartOrRecheckedDate = 0;
    TDateTime EndDate = 0;
    bool HasRecheckDate = false;
    int ValveID = 0;
};

// One page of the job: a record table, or a monitoring or harvest-other subtype of its shared table.
struct TJobPage {
    int RecsID = 0;
    int ActivityID = 0;
    QString TableName;
    QString HarvType; // "F", "S", "H" or empty
    int CMonType = 0; // 0 to 4 for monitoring pages; 255 for pages the operation adds that are not monitoring
    int ProcessOrder = 999;
};

// Kinds of record table, by RecsID.
enum : int {
    rcChemical = 3,
    rcIrrigation = 4,
    rcFertiliser = 5,
    rcManual = 6,
    rcHarvest = 7,
    rcSowing = 9,
    rcMachinery = 10,
    rcFodder = 11,
    rcHay = 12,
    rcStraw = 13,
    rcSundries = 14,
    rcCropObs = 15,
    rcWeeds = 16,
    rcPests = 17,
    rcYieldEst = 19,
    rcPasture = 20,
    rcContaminants = 22
};

// The pages of the job's record tables, then those of the operation's other activities, in display order.
// HasPage tells whether a RecsID has a page class; others get none. OperationID is the operation of the primary
// activity (-1 when none). Raises the "Unsupported ..." messages for unknown subtypes.
std::vector<TJobPage> FindJobPages(int JobNo, int RowRecsID, const std::function<bool(const TJobPage &)> &HasPage,
                                   int &OperationID);
// The display order: machinery and manual tasks after the others (100, 101) when the job also has a chemical,
// fertiliser, irrigation or harvest page; then the exchange sort by ProcessOrder (equal orders never exchanged).
void OrderJobPages(std::vector<TJobPage> &Pages);

// The help context of a page by its activity; 0 for activities without one.
int HelpContextForActivity(int ActivityID);

// The query of a page's rows of the job, with the crop's area and planting joined.
QString BuildRecordSelectSQL(int JobNo, int RecsID, int CMonType, const QString &HarvType);

// Empties the work tables the job's pages share.
void ClearWorkTables(const dbRecs::TRecsIDSet &JobTables);

// The job's areas from the rows of Q (the first page with rows) into the job context: worked area the largest
// record area of the area, crop and variety from the crop summary, repeated areas once. Also the job's date,
// time and season from the row.
void LoadJobAreas(TDataSet *Q, const TJobRow &Row, const dbRecs::TRecsIDSet &JobTables);

// The rows of Q copied into the entry table E (one row per item) and the page's work tables, then the job's
// totals per item. CostAllocation receives the year split. SprayLoaded is set once the job's spray rows are in.
void LoadWorkTables(const TJobPage &Page, TDataSet *Q, TDataSet *E, PadWizGlobals::TYearPercents &CostAllocation,
                    bool &SprayLoaded);
// The job's map objects of Q's rows (a page's, RecsID): the link IDs whose rows are deleted with the old records,
// each object selected for its area (worked area the object's), and stored sub-areas drawn again on the data-entry
// layer, once however many records name them. A record's link without objects falls back to its crop's link
// (PABRID and Budget: the job's budget). The job's areas keep the object their records were linked to.
void PrepareMapObjects(TDataSet *Q, int RecsID, int PABRID, bool Budget, QList<int> &DataLinkIDs);
// The stored sub-areas PrepareMapObjects hid behind their copies shown again, before the data-entry layer goes.
void ReleaseMapObjects();

// ---- Saving
// The source code of a record table in YearAllocbyRec ("C", "F", "M", "S", "W"), empty for tables without splits.
QString YearSplitSource(int RecsID);
// The PABRID a conversion mode leaves the job with; the given one for modes that change nothing.
int ConvertedPABRID(int ConvertMode, int PABRID);
bool ConversionGivesNewNumber(int ConvertMode, bool RetainPlans);
// Deletes the child rows of Table's rows (WHERE text) and, with DeleteParent, the rows themselves; each logged.
void DeleteJobRecords(const QString &Table, const QString &Where, const QString &Child, const QString &ReadKey,
                      const QString &ChildKey, bool DeleteParent);
// Deletes the year splits of the page's rows of the job (of the edited area only when Edited is given).
void DeleteYearSplits(const TJobPage &Page, int JobNo, const TAreaInfo *Edited);
// Deletes the map link rows of the old records with the sub-areas drawn for them (and what lies inside them).
void EraseDataLinks(const QList<int> &DataLinkIDs);
// Deletes the page's old rows of the job with their child rows. AllAreas: the spray rows go too.
void DeletePageRows(const TJobPage &Page, int JobNo, bool AllAreas);
// Moves the edited area's rows of every cropping table from Old to New; the remaining job's batch rows keep its
// own quantities (Remaining / Total of what they held).
void SplitEditedArea(int OldJobNo, int NewJobNo, const TAreaInfo &Edited, double TotalWorked, double EditedWorked);
// Marks the source rows of the converted areas as applied; in mode 1 the plan register points at the new job.
void MarkConvertedRows(const TJobPage &Page, int OldJobNo, int NewJobNo, const TAreaList &Areas,
                       const TAreaList &SavedAreas, int ConvertMode);
// The old job's project, given to the new job when it has none.
void CopyProjectLink(int OldJobNo, int NewJobNo);

// ---- Rescaling work rows
// The fields of a page's entry rows that scale with the job's area (the area dialog) or the edited scope.
QStringList RescaleFields(int RecsID, bool FromAreaDialog, bool Budget, bool ValveMode);
// Multiplies the listed fields of every row of E by Factor / Divisor (a factor not above 0 counts as 1). Scaling
// by a ratio and back by its inverse multiplies and divides by the same two numbers, so the rows come back to
// their values.
void UpdateWorkRecsFromAreaChange(TDataSet *E, int RecsID, const QStringList &Fields, double Factor,
                                  double Divisor = 1);
// Labour work rows: cost and rate per item, and the hourly rate (area dialog) or the hours (scope).
void ScaleLabourWorkRows(double Factor, bool FromAreaDialog, double Divisor = 1);
// Batch work rows' quantities.
void ScaleBatchWorkRows(double Factor, double Divisor = 1);

} // namespace PadEditJob
