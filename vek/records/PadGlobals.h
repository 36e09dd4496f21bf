#pragma once
// Seasons and questions asked of all cropping record tables at once. A season is a four-digit year held as text;
// it follows from a date through the client's crop-cycle month and season-year settings. The record questions
// become one statement per table or one UNION over the cropping record tables.

#include "platform/rtl/SysUtils.h"
#include "vek/db/RecsIDs.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QObject;
class TRecs;
class TStringList;

namespace PadGlobals {

// ---- Cropping record queries
// Query options: 1 include the laboratory test tables; 2 skip rows whose first column is NULL; 16 (counts per
// perennial block) stop at the first paddock-season with records.
enum TCroppingQueryOption : int { cqTestTables = 1, cqSkipNulls = 2, cqFirstOnly = 16 };

// The cropping record tables in ascending RecsID order.
QStringList CroppingRecordTables();
// The format (with "%s" for the table) once per table, joined by " Separator "; tables named in ExcludeList (any
// case) left out. ExcludeList is invalid/null, an empty text, or a list of names; anything else raises.
QString BuildSQLFromAllCroppingRecs(const QString &Format, const QString &Separator, const QVariant &ExcludeList,
                                    int Options);
// Aggregates Expression (0 or 3 sum, 1 minimum, 2 maximum) over one record table joined to PABR, or, without a
// table name, over the union of all cropping record tables. Value is Default when the result is NULL; after a
// failure (reported to the error trap) it is 0.
void GetValueFromCroppingRecs(const QString &TableName, int Aggregate, const QString &Expression,
                              const QString &WhereText, int Options, const QVariant &Default, QVariant &Value);
// Runs "Head table Tail" ("%s" in either is the table) once per RecsID of the set, ascending, so a table shared by
// several kinds of the set runs once per kind. Error options: without 4 an error is dropped; 4 raises it; 4 and 8
// report it to the error trap under Description.
void SQLExecuteOnAllCroppingRecs(const dbRecs::TRecsIDSet &RecsIDs, const QString &Head, const QString &Tail,
                                 const QString &Description, int ErrorOptions);

int CountCroppingRecs(const QString &TableName, const QString &WhereText, int Options);
int CountCroppingRecsForPaddock(int PdkID, const QString &Extra, int Options);
int CountCroppingRecsForPaddockYear(int PdkID, const QString &Year, const QString &Extra, int Options);
int CountCroppingRecsForDate(const QString &Extra, int Options, TDateTime Date);
int GetCroppingRecsCountForJob(int JobNo, int Options);
int CountCroppingRecsForPABR(int PABRID, int Options);
int CountCroppingRecsForPaddockYearCrop(int PdkID, const QString &Year, const QString &CropCode, const QString &Extra,
                                        int Options);
int CountCroppingRecsForPerennial(int PdkID, int PerennialID, int Options);

// ---- Seasons
// CropCycleMonth (default 1) and SeasonYear (default 1): program-wide under the Wendmoor company setting, else
// the client's.
void GetSeasonSettings(int &CropCycleMonth, int &SeasonYear);
// The season of a date; raises "Supplied date is invalid" for a date that does not decode.
int CalculateSeason(TDateTime Date);
void GetSeasonRange(int Season, TDateTime &FirstDay, TDateTime &LastDay);
bool IsPerennialCropID(int CropID);
// The first and last season of a perennial block: its established and retired seasons with FromBlock, else the
// seasons of its records and of its crop summaries that carry costs or notes. 0 where there is none.
void GetMaxYearOfUseForPerennial(int PerennialID, int &FirstSeason, int &LastSeason, bool FromBlock);
bool ValidateSeasonForPerennialCrop(int PerennialID, const QString &Season, bool ShowMessage);
bool ValidateSeasonForPaddockPerennials(int PdkID, const QString &Season, bool ShowMessage);
// One field of the first CropStats row of the condition (CropStats_Budget of the budget when PABRID names one).
void GetCropStatsValue(const QString &FieldName, int PABRID, const QString &WhereText, QVariant &Value,
                       const QVariant &Default);
bool PaddockYearHasCropStats(int PdkID, const QString &Season);

// ---- Job notes: at most one JobNotes row per job, its Notes text and its linked documents (rich text, as
// stored; the screens show and read them through vek/db/widgets/JobNotesEdit.h).
void GetJobNotesText(int JobNo, QString &Text);
bool JobNotesExist(int JobNo);
// Clears the list and the documents (either may be null), then fills them from the job's row; no stored
// documents leave them empty.
void ReadJobNotes(int JobNo, TStringList *Lines, QString *LinkedDocuments);
void LoadJobNotesText(int JobNo, TStringList *Lines);
// Writes, updates or deletes the job's row: deleted when the list holds no line and there are no documents
// (empty). Without a list the stored Notes stay. ClientID 0 or less is the current client. Errors go to the error
// trap.
void SaveJobNotes(int JobNo, TStringList *Lines, const QString &LinkedDocuments, int ClientID);
void SaveJobNotesText(int JobNo, TStringList *Lines, int ClientID);
// The notes editor as the records reach it, filled at start-up by the screens' wiring: edits the lines and the
// documents (as stored) in place and tells whether the user confirmed. Without it the notes dialog shows nothing.
struct TJobNotesEditor {
    std::function<bool(TStringList &Lines, int Options, QString &LinkedDocuments)> ShowNotesEditor;
};
// The notes dialog of a job, else of a paddock-season (the current budget's row in budget mode), else of a
// paddock; only Notes is written back for a paddock or paddock-season.
void ShowNotesEditorDlgForKey(const QString &PdkID, const QString &Season, const QString &JobNo, int EditorOptions);
// The plain text of an RTF document.
QString RtfToPlainText(const QString &Rtf);

// ---- Budget mode and budget periods
// Switches budget mode on for the budget (the records module's summary datasets on the budget tables, unless a
// conversion other than copying into a budget is under way), or off with CurrentPABRID := BudgetID (-999).
void SetBudgetMode(bool On, int BudgetID);
// Re-points every dataset of the module between the actual and the budget summary tables, and the crop-summary
// joins of the record queries to the records' own budget. Anything but a TRecs raises.
void SetPABRTableNamesForObject(QObject *Object, bool ToBudget);
// The first day of the date's month, or its Monday (never one of the month before).
TDateTime GetBudgetPeriodStart(bool Monthly, TDateTime Date);
TDateTime AlignDateToBudgetPeriod(bool Monthly, quint16 Year, quint16 Month, quint16 Day, TDateTime Date);
// The period start of the date; with Update the current budget's dates are widened to include it.
TDateTime SnapDateToBudgetPeriod(bool Update, bool Monthly, TDateTime &Start, TDateTime &End, TDateTime Date);

} // namespace PadGlobals
