#pragma once
// The paddock activity diary's quick-reference table PA_Diary: one row per client and day with one flag per kind
// of record and status (actual, plan "plan", verifiable "verifiable", recommendation "rmd"), so the diary need not
// scan every record table for every day. Days are stored as whole days; records are found by the range from the
// day to the next, so a record whose date carries a time still counts for its day.

#include "platform/rtl/SysUtils.h"

#include <QString>

#include <functional>

namespace PadGlobals {

// ValidatePAD options.
enum TValidatePADOption : int { vpShowProgress = 1, vpReportErrors = 2 };
// More union rows than this show the progress window on a full rebuild.
constexpr int ValidatePADProgressThreshold = 500;

// Rebuilds the client's rows (ClientID below 1: the current client), or one day's when Date is above 0, in one
// transaction: an error leaves the table as it was. Errors go to the error trap with option 2, else to the caller.
void ValidatePAD(int ClientID, int Options, TDateTime Date);
// Sets the flag of one activity on the date's day for the current kind of record; nothing in budget mode.
void UpdatePADiary(int ClientID, int ActivityID, TDateTime Date);
// The column base of an activity; empty, after a "Problem" message, for an activity without one.
QString GetPseudoNameForActivityID(int ActivityID);

// The record-kind legend on the main window's status bar while a paddock diary or season view is docked:
// 1 show it, 2 show the toggle states (4 actuals on, 8 plans on, 16 recommendations on). Nothing for a crop-only
// dataset without viticulture, or while the program closes.
void ShowDiaryStatusBarLegend(int Options);
// The main window's status bar as the diary reaches it, filled by the main window's library at start-up.
struct TDiaryStatusBar {
    std::function<void(int Options)> ShowLegend;
};

} // namespace PadGlobals
