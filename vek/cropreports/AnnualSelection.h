#pragma once
// The annual summary selector's data: its report entries and their descriptions, the crop-area query and the
// crop-area objects the crop summaries report on, the operations it offers, the overhead allocation counts, and
// the project years and paddocks of the Projects page.

#include "platform/rtl/SysUtils.h"

#include <QString>
#include <QStringList>

class TDataSet;
class TReportAreaObject;
class TStringList;

namespace AnnualSelection {

// The entries, identified by their index in the full list.
enum TEntry : int {
    reAnnualPaddock = 0,
    reAnnualPaddockCrop = 1,
    reAnnualCropping = 2,
    reOpsFinancial = 3,
    reBlockCosting = 4,
    reROCE = 5,
    reCapitalRecharge = 6,
};
// Entries 0 to 3; with the Marrick client setting and no budget also 4 to 6.
QStringList EntryNames(bool Marrick, bool Budget);
// The client-specific entries 4 to 6.
bool IsClientSpecific(int Entry);
// The description of an entry (0 to 3 with the paddock word in lower case); empty for entry 6, which leaves the
// previous text.
QString Story(int Entry, const QString &PaddockTerm);
// The routine name a failing crop-area list is reported under.
extern const QString CropAreasRoutine;

// The crop areas of the client's crop statistics (one row per business unit, client, farm, season, paddock, crop,
// variety, crop code, area and harvest type); with a budget over CropStats_Budget of that budget.
extern const QString AnnualPdkSummaryCropsSQL;
QString CropAreaSQL(int BudgetID);
// "Crop : Variety (code area unit)", with " (Hay)" for a hay crop (HarvType "H", any case).
QString CropAreaCaption(const QString &Crop, const QString &Variety, const QString &CropCode, double Area,
                        const QString &AreaUnit, const QString &HarvType);
// A new area object of the crop query's current row (the caller owns it), its caption in Text.
TReportAreaObject *CropAreaOf(TDataSet *Row, const QString &AreaUnit);
// The key of an area in the crop-area list: FarmID and PdkID joined with "!KRN!".
QString AreaKey(const TReportAreaObject &Area);
// Whether the narrowing dialog is offered: more than one crop area, all on one paddock, and one season.
bool OffersCropChoice(const TStringList &Areas, int Seasons);
// Frees and removes the areas whose rows are not among Kept (rows of the list, from 0); nothing when all are kept.
void KeepAreas(TStringList &Areas, const QList<int> &Kept);

// The operations of the report's operation list (display names through the caller), without yield estimates
// (1177) outside a viticulture-only dataset.
QString OperationsSQL(bool ViticultureOnly);

// The overhead allocation panel's counts for a user: clients of the report filter, and of those the clients with
// an allocation inside the dates.
QString ClientCountSQL(int UserID);
QString AllocatedCountSQL(int UserID, TDateTime StartDate, TDateTime EndDate);
// One row per client of the filter: ChildName and the last allocated month's end between the dates.
QString AllocateInfoSQL(int UserID, TDateTime StartDate, TDateTime EndDate);
// The end date of the allocation period for a season: the last day of the previous month for the current season,
// else 30 June of the season.
TDateTime AllocationEndDate(int Season, int CurrentSeason, TDateTime Today);
// " mmmm yyyy" for a positive date, else " None".
QString AllocatedMonthText(TDateTime Date);

// The earliest and latest project dates of the user's clients.
QString ProjectYearsSQL(int UserID);
// The paddocks of a project for the user's clients.
QString ProjectPdksSQL(int ProjectID, int UserID);
// The years from Latest down to Earliest (Latest raised to Earliest when below it).
QStringList ProjectYears(int Earliest, int Latest);

} // namespace AnnualSelection
