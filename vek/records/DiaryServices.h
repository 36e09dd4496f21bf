#pragma once
// What the paddock diary asks of the libraries above the records: each fills its part of these entries in its
// Register(), so that screens of other areas need not see the diary's own header.

#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class TDataSet;
class TDiaryGridRowInfo;
struct TCopyInfo;

namespace PadView {

// The day listings of the Reports menu (0 the actuals grouped by date, 1 the chemical recommendations, 2 the
// concise recommendations), which the report library provides; its Register() fills Registry::Entry<TDayReport>().
struct TDayReport : std::function<void(int Which, TDateTime Day)> {
    using std::function<void(int Which, TDateTime Day)>::function;
};

// The screens the diary's commands hand over to, which live above the records library; their Register()s fill
// Registry::Entry<TDiaryServices>(). A missing one makes its command say that it is not available.
struct TDiaryServices {
    // The job editor for the row's job: true when it saved; DateChanged when the job's date moved.
    std::function<bool(const TDiaryGridRowInfo &Row, bool &DateChanged)> EditJob;
    // The job details report of a job.
    std::function<void(int JobNo)> ViewJob;
    // The copy dialog (no target season, no budget) and the date-change dialog over the day's records: true when
    // they applied.
    std::function<bool(QList<std::shared_ptr<TCopyInfo>> &List)> CopyActivities, ChangeDates;
    std::function<void(int JobNo)> AssignProject;
    // The costs and income screen by paddocks for a season.
    std::function<void(const QString &Season)> SeasonCosts;
    // The deletion engine: deletes the dataset's current record of the table with the engine's options (bit n is
    // 2^n: 0 ask, 1 keep the crop's records, 2 costs, 3 lists changed, 4 diary, 5 not budgets, 9 the perennial
    // setup); true when it deleted.
    std::function<bool(TDataSet *Record, const QString &Table, unsigned Options)> DeleteRecord;
    std::function<bool(int JobNo)> JobHasLinkedMainCropSowing;
    // The sowing-record delete choice (flags as the engine's); false when cancelled.
    std::function<bool(int Flags, bool &Keep, bool &DeletePerennial)> ShowCropRecDelete;
    // The seed details of a new line over the staged work row: Area in is the largest allowed, out the line's area;
    // false when cancelled.
    std::function<bool(int PdkID, int CropID, double &Area)> SeedDetailsForNewLine;
    // The season view, docked and in actuals mode, for a farm and a paddock (-1 none) and a season.
    std::function<void(int FarmID, int PdkID, const QString &Season)> SeasonView;
};

} // namespace PadView
