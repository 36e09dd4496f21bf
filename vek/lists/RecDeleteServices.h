#pragma once
// What the deletion engines call of the paddock records, the paddock screens, data entry and the main window.
// The cost, year-allocation and totals routines are reached through hooks that start empty and are installed
// where those routines live (start-up wires them); the others have working defaults here: the crop row delete,
// the perennial season marks, the crop-record question and the main window's enabled state.

#include <QString>

#include <functional>

class TAreaList;
class QWidget;

namespace RecDeleteServices {

struct TServices {
    // Cost totals of a paddock-year (FPYStats, or FPYStats_Budget in budget mode).
    std::function<void(int PdkID, const QString &Year)> UpdateFPYCosts;
    // Record costs of one crop of a paddock-year into its crop row ("#": every crop; "@": none).
    std::function<void(int PdkID, const QString &Year, const QString &CropCode, double Area)> RecalcCropStatsCosts;
    // Re-applies the year allocations of the areas' paddock-years.
    std::function<void(TAreaList &Areas, bool UpdateCosts)> RecalcYearAllocForAreaList;
    // Totals of one paddock-season, in the "Calculating Totals..." window or hidden.
    std::function<void(int PdkID, const QString &Year, bool Hidden)> CalculateTotalsForPaddockYear;
    // The "Crop Record Delete" choice for a sowing record: flag 1 sowing record, 4 the perennial setup may go.
    // Keep and DeletePerennial carry the initial answers in and the user's out; false when cancelled.
    std::function<bool(int Flags, bool &Keep, bool &DeletePerennial)> ShowCropRecDelete;
    // Enables or disables the main window (repainting it).
    std::function<void(bool Enabled)> SetMainWindowEnabled;
    // The client flags the deletions follow (the main window's; by default the client's settings of those names).
    std::function<bool()> UseHorticulture;
    std::function<bool()> UseIAR;
};
// The installed services; a member left empty is skipped (the defaults below are installed from the start).
TServices &Services();
// Back to the defaults (tests).
void ResetServices();

// ---- Defaults
// The modal "Crop Record Delete" dialog.
bool ShowCropRecDeleteDialog(int Flags, bool &Keep, bool &DeletePerennial, QWidget *Parent = nullptr);
// The first top-level main window of the application, enabled or disabled.
void SetApplicationMainWindowEnabled(bool Enabled);

// ---- Paddock record services the deletions need
// Deletes, logged, the crop row of the paddock-year and crop code: CropStats, or the current budget's
// CropStats_Budget row in budget mode.
void DeleteCropStatsRow(int PdkID, const QString &Year, const QString &CropCode);
// Deletes the client's settings rows whose domain marks a season's perennial crop rows as built: "Perennials_",
// the season (any when empty), then "_*" with AllBudgets, or "_" + BudgetID + "*" for a budget above 0.
void ClearPerennialsConfigDomains(const QString &Season, int BudgetID, bool AllBudgets);
// One area per distinct row of the SELECT (PdkID and Year, with ClientID and JobYear where it has them).
void FillAreaListFromSQL(const QString &SQL, TAreaList &Areas, bool Clear);

} // namespace RecDeleteServices
