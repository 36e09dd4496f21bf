#pragma once
// Diary lines from the record tables: one line per record row, built from the records module's query of one kind
// at a time, either as rows of the display table PaDiaryReport (the diary report) or as rows of a diary string
// grid (the diary and the paddock/season view), where each grid row carries a TDiaryGridRowInfo in column 3. The
// texts use fixed number formats and the program's unit words; the diary table's flags of a day (or of all days)
// decide which kinds are read.

#include "platform/rtl/SysUtils.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/RecsIDs.h"

#include <QString>

class TDataSet;
class TStringGrid;

// The row object of a diary grid line; owned by the grid row and freed when the grid is cleared.
class TDiaryGridRowInfo : public TListObject {
public:
    int ImageNo = -1;            // activity image number; -1 none
    bool HasNotes = false;       // the job has notes
    TDateTime TheDate = 0;
    TDateTime TheTime = 0;
    int JobNo = 0;
    int PABRID = 0;
    quint8 PabrType = 0;         // 0 actual, 1 recommendation, 2 plan, 3 budget, 4 verifiable
    QString PABRName;
    bool Applied = false;
    TDateTime PeriodStart = 0;   // start of the row's week in the budget grid
    int PeriodNo = 0;            // month of TheDate, or the week number in the budget grid
    int PeriodGroupNo = 0;       // numbered by the season view so that alternate periods band alike
    int AutoRecID = 0;
    QString URI;
    quint8 RecsID = 0;
    QString QueryName;
    QString TableName;
    TDataSet *DataSet = nullptr; // the records module's query, left open on the kind's rows
    QString Farm;
    int PdkID = 0;
    int CropID = 0, VarietyID = 0;
    QString CropCode;
    QString Year;
    TDateTime StartOrRecheckedDate = 0; // only when HasRecheckDate
    bool HasRecheckDate = false;
    TDateTime EndDate = 0;
    QString PlanNo;
    QString PlanName;
    int ValveID = 0;
    int SeedDressingsKey = 0;
};

namespace PadGlobals {

// Display options of the diary lines.
enum TDiaryDisplayOption : int {
    ddoBase = 1,        // set with the area-units option by the diary; no effect of its own
    ddoPerArea = 2,     // the per-area-unit suffix on rates
    ddoUnits = 4,       // units and package texts
    ddoCosts = 8,       // the cost columns of grids
    ddoPlanNumbers = 16 // plan numbers on actual rows
};

// The texts of one record line.
struct TDiaryRecordTexts {
    QString Item, Area, Rate, Crop;
    QString CostPerArea;      // "%m", or two blanks for a zero area
    QString CostPerAreaValue; // "%.4f", the display table's CostHa
    QString TotalCost;
    QString SeasonShare;      // YrPercent followed by "%"
};

// The per-kind columns of the diary lines; empty names where the kind has none.
struct TDiaryKindColumns {
    QString Item, Quantity, Price;
    int ImageNo = -1;
};
TDiaryKindColumns DiaryKindColumns(int RecsID);
bool IsHarvestKind(int RecsID);

// The texts of the dataset's current row of kind RecsID. ForDestination empties the harvest cost texts (as when a
// display table is written).
TDiaryRecordTexts GetDiaryRecordTexts(int RecsID, TDataSet *DataSet, int DisplayOptions, bool ForDestination);

// Adds the lines of one kind (a records-module query name) that the WHERE template ("%s" the physical table)
// and the kind options select, to the destination and/or the grid. A kind in the exclusion set is skipped when
// UseExclusion; with FarmFilter the farms the user's farm filter leaves out are skipped. The query stays open
// when it gave rows, for the grid's row objects. Errors reach the caller.
void AddDiaryRowsFromRecordTable(const QString &KindName, const QString &WhereTemplate,
                                 const dbRecs::TRecsIDSet &Exclusion, bool UseExclusion, bool FarmFilter,
                                 int KindOptions, int DisplayOptions, TDataSet *Destination, TStringGrid *Grid);

// The short texts of a record for other screens.
void GetRecordDisplayTexts(int RecsID, TDataSet *DataSet, QString &ActivityCaption, QString &Season,
                           QString &DateText, QString &RateText, QString &ItemText);
// "F" for 11, "H" for 12, "S" for 13, empty otherwise.
void GetHarvTypeForRecsID(int RecsID, QString &Text);
// A copy the caller owns.
TDiaryGridRowInfo *CloneDiaryGridRowInfo(const TDiaryGridRowInfo *Info);

// The lines of every kind whose Boolean column of the diary dataset is set (every Boolean column when the
// dataset is closed), once per record kind, for the kinds the options select. Errors go to the error trap.
void GeneratePADiaryDisplayTable(TDataSet *Diary, const QString &WhereTemplate, const dbRecs::TRecsIDSet &Exclusion,
                                 TDataSet *Destination, TStringGrid *Grid, int KindOptions, bool FarmFilter,
                                 bool UseExclusion, int DisplayOptions);
// Refills the work table PaDiaryReport with the lines of all days (display options 2 and 4). Costs changes nothing.
void BuildPADiaryReportTable(const QString &WhereTemplate, const dbRecs::TRecsIDSet &Exclusion, bool UseExclusion,
                             bool Costs, int KindOptions, bool FarmFilter);

} // namespace PadGlobals
