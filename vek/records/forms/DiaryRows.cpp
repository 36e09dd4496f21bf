/*
 * Writes diary record lines into a string grid, one grid row a line. The two public routines hand
 * the records library a callback made by GridSink, and the library calls it with each line's
 * query, texts and options. WriteGridRow then copies the query's current record into a new
 * TDiaryGridRowInfo, hangs that on the row and lays out the cell texts for the grid's kind.
 * Sorting, drawing and opening a record later work from that object, so it has to be complete
 * before the query moves on.
 */
#include "vek/records/forms/DiaryRows.h"

#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/Grids.h"
#include "vek/db/Global.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/records/forms/DiaryGrid.h"
#include "vek/records/PABR.h"
#include "vek/records/PadGlobals.h"
#include "vek/records/dbRecs.h"
#include "vek/db/Settings.h"
#include "vek/base/Errors.h"

#include <cmath>

namespace PadGlobals {

namespace {

using namespace DiaryValues;

// Grid cell texts: "&" would make an accelerator.
QString Cell(const QString &Text)
{
    // Works on a copy because replace changes the string in place; "Smith & Son" becomes "Smith &&
    // Son", which is drawn with a single ampersand.
    QString s = Text;
    return s.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Fills the grid row's object and cells from the current record.
void WriteGridRow(TStringGrid *Grid, TDataSet *Query, const QString &QueryName, int RecsID,
                  const TDiaryRecordTexts &Texts, int KindOptions, int DisplayOptions, bool HasNotes,
                  TDateTime BudgetStart, bool WeeklyBudget)
{
    // A row counts as used once column 3 has an object. A cleared grid keeps one empty data row,
    // so the first line fills row 1 and the next line, finding an object there, adds row 2.
    int row = Grid->RowCount() - 1;
    if (Global::GridObject(Grid, DiaryRowObjectCol, row))
        row = Global::AddStringGridRow(Grid);

    auto *info = new TDiaryGridRowInfo;
    info->ImageNo = DiaryKindColumns(RecsID).ImageNo;
    // A record of kind 3 with a seed dressing gets image 19 in place of the image of its kind.
    if (RecsID == 3 && Int(Query, QStringLiteral("SeedDressingsKey")) > 0)
        info->ImageNo = 19;
    info->HasNotes = HasNotes;
    info->TheDate = Date(Query, QStringLiteral("TheDate"));
    info->TheTime = Date(Query, QStringLiteral("TheTime"));
    info->JobNo = Int(Query, QStringLiteral("JobNo"));
    info->PABRID = Int(Query, QStringLiteral("PABRID"));
    // The ID alone settles the type for the fixed values; other IDs belong to a named header.
    // PlanNo is filled for actuals, from WasPlanNo, and for plans, and stays empty for the other
    // types.
    switch (info->PABRID) {
    case 0:
    case PABR::NoPABRID:
        info->PabrType = PABR::ptActual;
        info->PlanNo = Str(Query, QStringLiteral("WasPlanNo"));
        break;
    case -2:
        info->PabrType = PABR::ptVerifiable;
        break;
    case -1:
        info->PabrType = PABR::ptPlan;
        info->PlanNo = Str(Query, QStringLiteral("PlanNo"));
        info->PlanName = Str(Query, QStringLiteral("PlanName"));
        break;
    default:
        // A header's own type where the kinds asked for do not tell it.
        info->PabrType = quint8(KindOptions == PABR::koBudgets          ? int(PABR::ptBudget)
                                : KindOptions == PABR::koRecommendations ? int(PABR::ptRecommendation)
                                                                          : Int(Query, QStringLiteral("PABRType")));
        info->PABRName = Str(Query, QStringLiteral("PABRName"));
        break;
    }
    info->Applied = Bool(Query, QStringLiteral("Applied"));
    // The month is the default period; a weekly budget grid replaces it further down.
    info->PeriodNo = SysUtils::DateTimeToQDate(info->TheDate).month();
    info->AutoRecID = Int(Query, QStringLiteral("AutoRecID"));
    info->URI = Str(Query, QStringLiteral("URI"));
    info->RecsID = quint8(RecsID);
    info->QueryName = QueryName;
    info->TableName = dbRecs::GetTableNameForRecsID(RecsID);
    // The query is borrowed, not owned. It moves to other records after this call, so the row's
    // own values have to come from the copied fields.
    info->DataSet = Query;
    info->Farm = Str(Query, QStringLiteral("Farm"));
    info->PdkID = Int(Query, QStringLiteral("PdkID"));
    info->CropID = Int(Query, QStringLiteral("CropID"));
    info->VarietyID = Int(Query, QStringLiteral("VarietyID"));
    info->CropCode = Str(Query, QStringLiteral("CropCode"));
    info->Year = Str(Query, QStringLiteral("Year"));
    info->HasRecheckDate = Bool(Query, QStringLiteral("HasRecheckDate"));
    // Without the flag the date stays 0, and the recheck cell is left blank.
    if (info->HasRecheckDate)
        info->StartOrRecheckedDate = Date(Query, QStringLiteral("StartOrRecheckedDate"));
    info->EndDate = Date(Query, QStringLiteral("EndDate"));
    info->ValveID = Int(Query, QStringLiteral("ValveID"));
    info->SeedDressingsKey = Int(Query, QStringLiteral("SeedDressingsKey"));

    const TDiaryGridKind kind = DiaryGridKind(Grid);
    if (kind == dgkBudget && WeeklyBudget) {
        // Weeks count from 0: a record 16 days after BudgetStart gives 16 / 7 = 2, and its
        // PeriodStart is BudgetStart + 14. Dropping the time of day puts all records of one date
        // in the same week.
        info->PeriodNo = int((std::trunc(info->TheDate) - BudgetStart) / 7);
        info->PeriodStart = BudgetStart + 7.0 * info->PeriodNo;
    }
    // From here the grid row owns the object, which is freed when the grid is cleared. Setting it
    // also marks the row as used for the next call.
    Global::SetGridObject(Grid, DiaryRowObjectCol, row, info);
    // Column 4 carries a plain number in its object slot, 1 for harvest kinds and 0 for others, so
    // it must not be freed like the object in column 3.
    Global::SetGridObject(Grid, 4, row, Global::IDSlot(IsHarvestKind(RecsID) ? 1 : 0));

    // The escaping is done after joining, so an ampersand in either the paddock or the farm name
    // is doubled.
    const QString paddock = Cell(SysUtils::Format(QStringLiteral("%s : %s"), Str(Query, QStringLiteral("Pdk")),
                                                  info->Farm));
    const QString crop = Cell(Texts.Crop), item = Cell(Texts.Item), area = Cell(Texts.Area), rate = Cell(Texts.Rate);
    auto set = [&](int Col, const QString &Text) { Grid->SetCells(Col, row, Text); };
    // A date of 0 means none and gives an empty cell.
    auto dateText = [](TDateTime D) { return D > 0 ? SysUtils::DateToStr(D) : QString(); };
    switch (kind) {
    case dgkDefault: {
        set(0, QString());
        set(1, paddock);
        set(2, crop);
        set(3, item);
        set(4, area);
        set(5, rate);
        // The two cost columns push the plan number from column 6 to column 8. The same option has
        // to be used for the headings and widths, or the texts land under the wrong ones.
        const bool costs = DisplayOptions & ddoCosts;
        if (costs) {
            set(6, Cell(Texts.CostPerArea));
            set(7, Cell(Texts.TotalCost));
        }
        // An actual shows the plan number it was made from, and only when the option asks for it;
        // a plan shows its own number regardless.
        if (info->PabrType == PABR::ptPlan ||
            (info->PabrType == PABR::ptActual && (DisplayOptions & ddoPlanNumbers)))
            set(costs ? 8 : 6, info->PlanNo.isEmpty() ? QString() : QLatin1Char(' ') + Cell(info->PlanNo) + QLatin1Char(' '));
        break;
    }
    case dgkRecommendations:
    case dgkSeasonRecommendations: {
        // The season view has one more blank leading column, so everything after it moves right by
        // one: the paddock is in column 5 of the plain recommendations grid and in column 6 of the
        // season one.
        const int s = kind == dgkSeasonRecommendations ? 1 : 0;
        for (int c = 0; c < 2 + s; ++c)
            set(c, QString());
        set(2 + s, dateText(info->TheDate));
        set(3 + s, dateText(info->EndDate));
        set(4 + s, info->HasRecheckDate ? dateText(info->StartOrRecheckedDate) : QString());
        set(5 + s, paddock);
        set(6 + s, crop);
        set(7 + s, item);
        set(8 + s, area);
        set(9 + s, rate);
        break;
    }
    // Three blank columns come first, so the texts run from 3 to 7 and the costs, when shown, take
    // 8 and 9.
    case dgkBudget:
        for (int c = 0; c < 3; ++c)
            set(c, QString());
        set(3, paddock);
        set(4, crop);
        set(5, item);
        set(6, area);
        set(7, rate);
        if (DisplayOptions & ddoCosts) {
            set(8, Cell(Texts.CostPerArea));
            set(9, Cell(Texts.TotalCost));
        }
        break;
    }
}

// The grid's writer of the record lines; none without a grid.
TDiaryRowSink GridSink(TStringGrid *Grid, int KindOptions, int DisplayOptions)
{
    // An empty callback, so the lines go to the destination table alone.
    if (!Grid)
        return nullptr;
    // Captures by value, since the callback is run after this function has returned. The grid is
    // held as a bare pointer and must outlive the run.
    return [=](const TDiaryRecordRow &Row) {
        WriteGridRow(Grid, Row.Query, Row.QueryName, Row.RecsID, Row.Texts, KindOptions, DisplayOptions, Row.HasNotes,
                     Row.BudgetStart, Row.WeeklyBudget);
    };
}

} // namespace

void AddDiaryRowsFromRecordTable(const QString &KindName, const QString &WhereTemplate,
                                 const dbRecs::TRecsIDSet &Exclusion, bool UseExclusion, bool FarmFilter,
                                 int KindOptions, int DisplayOptions, TDataSet *Destination, TStringGrid *Grid)
{
    // KindOptions goes to both sides: the library receives it with the request, and the callback
    // uses it to settle the type of rows with a header ID.
    AddDiaryRecordRows(KindName, WhereTemplate, Exclusion, UseExclusion, FarmFilter, KindOptions, DisplayOptions,
                       Destination, GridSink(Grid, KindOptions, DisplayOptions));
}

TDiaryGridRowInfo *CloneDiaryGridRowInfo(const TDiaryGridRowInfo *Info)
{
    if (!Info)
        return nullptr;
    // Copies field by field, so a field added to TDiaryGridRowInfo must be added here too, or
    // clones will carry its default value.
    auto *copy = new TDiaryGridRowInfo;
    copy->ImageNo = Info->ImageNo;
    copy->HasNotes = Info->HasNotes;
    copy->TheDate = Info->TheDate;
    copy->TheTime = Info->TheTime;
    copy->JobNo = Info->JobNo;
    copy->PABRID = Info->PABRID;
    copy->PabrType = Info->PabrType;
    copy->PABRName = Info->PABRName;
    copy->Applied = Info->Applied;
    copy->PeriodStart = Info->PeriodStart;
    copy->PeriodNo = Info->PeriodNo;
    copy->PeriodGroupNo = Info->PeriodGroupNo;
    copy->AutoRecID = Info->AutoRecID;
    copy->URI = Info->URI;
    copy->RecsID = Info->RecsID;
    copy->QueryName = Info->QueryName;
    copy->TableName = Info->TableName;
    // Both objects then point to the same query, and neither owns it.
    copy->DataSet = Info->DataSet;
    copy->Farm = Info->Farm;
    copy->PdkID = Info->PdkID;
    copy->CropID = Info->CropID;
    copy->VarietyID = Info->VarietyID;
    copy->CropCode = Info->CropCode;
    copy->Year = Info->Year;
    copy->StartOrRecheckedDate = Info->StartOrRecheckedDate;
    copy->HasRecheckDate = Info->HasRecheckDate;
    copy->EndDate = Info->EndDate;
    copy->PlanNo = Info->PlanNo;
    copy->PlanName = Info->PlanName;
    copy->ValveID = Info->ValveID;
    copy->SeedDressingsKey = Info->SeedDressingsKey;
    return copy;
}

void GeneratePADiaryDisplayTable(TDataSet *Diary, const QString &WhereTemplate, const dbRecs::TRecsIDSet &Exclusion,
                                 TDataSet *Destination, TStringGrid *Grid, int KindOptions, bool FarmFilter,
                                 bool UseExclusion, int DisplayOptions)
{
    // The grid callback stands before the options here, unlike in AddDiaryRecordRows, where it
    // comes last.
    GenerateDiaryRecordRows(Diary, WhereTemplate, Exclusion, Destination, GridSink(Grid, KindOptions, DisplayOptions),
                            KindOptions, FarmFilter, UseExclusion, DisplayOptions);
}

} // namespace PadGlobals
