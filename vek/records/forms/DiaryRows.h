#pragma once
// Diary lines as rows of a diary string grid (the diary and the paddock/season view), where each grid row carries a
// TDiaryGridRowInfo in column 3; the lines themselves, and the display table PaDiaryReport, are the records
// library's (vek/records/DiaryLines.h).

#include "platform/rtl/SysUtils.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/RecsIDs.h"
#include "vek/records/DiaryLines.h"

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

// AddDiaryRecordRows and GenerateDiaryRecordRows with the lines also written to Grid (may be nullptr).
void AddDiaryRowsFromRecordTable(const QString &KindName, const QString &WhereTemplate,
                                 const dbRecs::TRecsIDSet &Exclusion, bool UseExclusion, bool FarmFilter,
                                 int KindOptions, int DisplayOptions, TDataSet *Destination, TStringGrid *Grid);

// A copy the caller owns.
TDiaryGridRowInfo *CloneDiaryGridRowInfo(const TDiaryGridRowInfo *Info);

void GeneratePADiaryDisplayTable(TDataSet *Diary, const QString &WhereTemplate, const dbRecs::TRecsIDSet &Exclusion,
                                 TDataSet *Destination, TStringGrid *Grid, int KindOptions, bool FarmFilter,
                                 bool UseExclusion, int DisplayOptions);

} // namespace PadGlobals
