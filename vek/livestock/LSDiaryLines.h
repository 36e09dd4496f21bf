#pragma once
// The lines of the livestock activities diary: the records of one kind (a column of LA_Diary, the name of a record
// query of the livestock data module) turned into display lines for the diary window's grid and/or rows of the
// report table LaDiaryReport, and the report-table filler that runs over many kinds and dates.

#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"

#include <QString>
#include <QStringList>

#include <bitset>
#include <vector>

namespace LSDiaryLines {

// Record-table IDs 0..55 the activity filter hides; a higher ID is never hidden.
using THiddenKinds = std::bitset<56>;
bool IsHidden(const THiddenKinds &Hidden, int RecsID);

struct TDiaryOptions {
    bool ShowUnit = false; // the unit text follows the rate
    bool ApplyActivityFilter = false;
    bool ApplyFarmFilter = false;
    bool ApplyMobFilter = false;
    bool ShowCodes = false;
    bool ShowDescriptions = false;
    bool ShowCosts = false;
    bool EditedOnly = false;
    bool ShowCurrent = false;
    bool HideActivityAttributes = false;
    bool ShowMoveTimes = false;
};

// One line of the diary grid: the cell texts and what the grid keeps per row.
struct TDiaryLine {
    TDataSet *Dataset = nullptr;
    TBookmark Bookmark = 0;
    int RecsID = 0;
    int Icon = -1; // 1-based; plus 100 when the job has notes
    bool Income = false;
    int JobNo = 0;
    int Band = 0;
    int SortKey = 0;
    TDateTime TheDate = 0;
    QString MobText, PdkText, ItemText, NumberText, RateText, CostText, TotalText;
};

// The grid's lines in display order. A line goes before the first line whose mob text is empty or whose sort key is
// greater than or equal to its own, so lines are ordered by key and a later line goes before earlier equal keys.
class TDiaryLines {
public:
    // Returns the line's index.
    size_t Place(const TDiaryLine &Line);
    // Numbers the job bands: -1 before the first line, one more at every change of job number.
    void BandByJob();
    std::vector<TDiaryLine> &Lines() { return FLines; }
    const std::vector<TDiaryLine> &Lines() const { return FLines; }
    void Clear() { FLines.clear(); }

private:
    std::vector<TDiaryLine> FLines;
};

// The dataset filter of one day, in the short date format the filter evaluator reads.
QString DateFilter(TDateTime Date);

// Lists the records of Kind under Filter to Grid and/or appends them to Output (the LaDiaryReport table, open).
// MobFilter holds the MobIDs (as text) of the diary's mob filter. Returns false when nothing was listed.
bool ListDiaryRecords(const QString &Kind, const QString &Filter, const THiddenKinds &Hidden,
                      const TDiaryOptions &Options, const QStringList &MobFilter, TDiaryLines *Grid, TDataSet *Output);

// Empties LaDiaryReport and fills it: with OneDateOnly the kinds marked on Date's LA_Diary row (nothing at all,
// the table untouched, when the date has no row), otherwise every kind, with Filter choosing the dates.
void FillDiaryReportTable(bool OneDateOnly, const QString &Filter, const THiddenKinds &Hidden, TDateTime Date,
                          bool ApplyActivityFilter, bool ApplyFarmFilter, bool ApplyMobFilter,
                          const QStringList &MobFilter = QStringList());
// The name other parts of the program use.
inline void BuildLADiaryReport(bool OneDateOnly, const QString &Filter, const THiddenKinds &Hidden, TDateTime Date,
                               bool ApplyActivityFilter, bool ApplyFarmFilter, bool ApplyMobFilter)
{
    FillDiaryReportTable(OneDateOnly, Filter, Hidden, Date, ApplyActivityFilter, ApplyFarmFilter, ApplyMobFilter);
}

// ---- The diary's date list
// One node of the date list: a month heading or a date with the labels of its kinds.
struct TDiaryDateNode {
    bool Month = false;
    QString Text;
    TDateTime Date = 0; // whole days; the month's first day for a heading
};
// The label of one marked LA_Diary column in the date list (empty: no label of its own).
QString KindLabel(const QString &Column);
// The text of a date's kinds: the labels of the marked columns in column order, joined with ","; a tally error puts
// "*  " before what came so far; the current-status column and hidden kinds add nothing.
QString DateKindsText(const QStringList &MarkedColumns, const THiddenKinds &Hidden);
// The month and date nodes of the calendar year, newest first; a month without a listed date has no node.
std::vector<TDiaryDateNode> DiaryDateNodes(int Year, const THiddenKinds &Hidden);
// The date moved by whole years into Year (12 months per year; 29 February becomes 28 February).
TDateTime DateInYear(TDateTime Date, int Year);

} // namespace LSDiaryLines
