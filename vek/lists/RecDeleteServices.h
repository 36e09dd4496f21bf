#pragma once
// What the deletion engines call of the paddock records, the paddock screens, data entry and the main window
// (Registry::Entry<TServices>()). Each is a hook so that tests can watch the calls; a default-made entry holds the
// paddock records' cost, year-allocation and client-flag routines; the crop-record question and the main window's
// enabled state come from the lists screens (TScreenDefaults). The paddock-season totals are the paddocks' own,
// connected by CalculateTotals::RegisterCalculateTotalsCommands.

#include <QString>

#include <functional>

class TAreaList;

namespace RecDeleteServices {

// The paddock records' routines a default-made TServices holds.
void DefaultUpdateFPYCosts(int PdkID, const QString &Year);
void DefaultRecalcCropStatsCosts(int PdkID, const QString &Year, const QString &CropCode, double Area);
void DefaultRecalcYearAllocForAreaList(TAreaList &Areas, bool UpdateCosts);
bool DefaultUseHorticulture();
bool DefaultUseIAR();

struct TServices {
    // Cost totals of a paddock-year (FPYStats, or FPYStats_Budget in budget mode).
    std::function<void(int PdkID, const QString &Year)> UpdateFPYCosts = DefaultUpdateFPYCosts;
    // Record costs of one crop of a paddock-year into its crop row ("#": every crop; "@": none).
    std::function<void(int PdkID, const QString &Year, const QString &CropCode, double Area)> RecalcCropStatsCosts =
        DefaultRecalcCropStatsCosts;
    // Re-applies the year allocations of the areas' paddock-years.
    std::function<void(TAreaList &Areas, bool UpdateCosts)> RecalcYearAllocForAreaList =
        DefaultRecalcYearAllocForAreaList;
    // Totals of one paddock-season, in the "Calculating Totals..." window or hidden; no default.
    std::function<void(int PdkID, const QString &Year, bool Hidden)> CalculateTotalsForPaddockYear;
    // The "Crop Record Delete" choice for a sowing record: flag 1 sowing record, 4 the perennial setup may go.
    // Keep and DeletePerennial carry the initial answers in and the user's out; false when cancelled.
    std::function<bool(int Flags, bool &Keep, bool &DeletePerennial)> ShowCropRecDelete;
    // Enables or disables the main window (repainting it).
    std::function<void(bool Enabled)> SetMainWindowEnabled;
    // The client flags the deletions follow (the main window's; by default the client's settings of those names).
    std::function<bool()> UseHorticulture = DefaultUseHorticulture;
    std::function<bool()> UseIAR = DefaultUseIAR;
};
// Back to the defaults (tests): a default-made entry with the screen defaults applied.
void ResetServices();

// The defaults that need the screens (the "Crop Record Delete" dialog, the main window's state), installed by the
// lists screens at start-up (Registry::Entry<TScreenDefaults>(), applied at once) and kept by ResetServices.
struct TScreenDefaults : std::function<void(TServices &)> {
    using std::function<void(TServices &)>::function;
};

} // namespace RecDeleteServices
