#pragma once
// Diary lines from the record tables: one line per record row, built from the records module's query of one kind
// at a time, as rows of a display table (PaDiaryReport, the diary report) and/or handed to a writer of the caller's
// (the diary grids). The texts use fixed number formats and the program's unit words; the diary table's flags of a
// day (or of all days) decide which kinds are read.

#include "platform/rtl/SysUtils.h"
#include "vek/db/RecsIDs.h"

#include <QString>

#include <functional>

class TDataSet;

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

// A line of a record as it is handed to the caller's writer; the query stands on the record's row.
struct TDiaryRecordRow {
    TDataSet *Query;
    QString QueryName;
    int RecsID;
    const TDiaryRecordTexts &Texts;
    bool HasNotes;
    TDateTime BudgetStart; // the budget's start when budgets are read
    bool WeeklyBudget;
};
using TDiaryRowSink = std::function<void(const TDiaryRecordRow &Row)>;

// Adds the lines of one kind (a records-module query name) that the WHERE template ("%s" the physical table)
// and the kind options select, to the destination and/or the writer. A kind in the exclusion set is skipped when
// UseExclusion; with FarmFilter the farms the user's farm filter leaves out are skipped. The query stays open
// when it gave rows, for the writer's row objects. Errors reach the caller.
void AddDiaryRecordRows(const QString &KindName, const QString &WhereTemplate, const dbRecs::TRecsIDSet &Exclusion,
                        bool UseExclusion, bool FarmFilter, int KindOptions, int DisplayOptions, TDataSet *Destination,
                        const TDiaryRowSink &Sink);
// The lines of every kind whose Boolean column of the diary dataset is set (every Boolean column when the
// dataset is closed), once per record kind, for the kinds the options select. Errors go to the error trap.
void GenerateDiaryRecordRows(TDataSet *Diary, const QString &WhereTemplate, const dbRecs::TRecsIDSet &Exclusion,
                             TDataSet *Destination, const TDiaryRowSink &Sink, int KindOptions, bool FarmFilter,
                             bool UseExclusion, int DisplayOptions);

// The short texts of a record for other screens.
void GetRecordDisplayTexts(int RecsID, TDataSet *DataSet, QString &ActivityCaption, QString &Season,
                           QString &DateText, QString &RateText, QString &ItemText);
// "F" for 11, "H" for 12, "S" for 13, empty otherwise.
void GetHarvTypeForRecsID(int RecsID, QString &Text);
// Refills the work table PaDiaryReport with the lines of all days (display options 2 and 4). Costs changes nothing.
void BuildPADiaryReportTable(const QString &WhereTemplate, const dbRecs::TRecsIDSet &Exclusion, bool UseExclusion,
                             bool Costs, int KindOptions, bool FarmFilter);

// A record row's values, empty (0, False) for a missing column or a null.
namespace DiaryValues {
QString Str(TDataSet *DataSet, const QString &Name);
double Num(TDataSet *DataSet, const QString &Name);
int Int(TDataSet *DataSet, const QString &Name);
bool Bool(TDataSet *DataSet, const QString &Name);
TDateTime Date(TDataSet *DataSet, const QString &Name);
} // namespace DiaryValues

} // namespace PadGlobals
