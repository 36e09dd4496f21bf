#pragma once
// Grazing, DSE and monthly stocking calculations of the livestock side, and the paddock outline with stocking
// rates that the movement pages choose destinations from.

#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace LSGrazingCalcs {

// The DSE rating of a weight against the standard livestock-unit weight (both to the power 0.75), to two
// decimals; 0 for a weight or standard of 0 or below and for any failure.
double CalcDSEFromWeight(double Weight);

// True when TheDate's day lies before the newest day of the livestock diary, which LastDate then holds; false (with
// LastDate today) for an empty diary. Reports choose history over current stocking with it.
bool IsBeforeLastDiaryDate(TDateTime &LastDate, TDateTime TheDate);

// The days (a fraction allowed) a stocking row lies inside a period: a row that began before the period counts from
// the start of the day before it, the period ends at 23:59:59.099 of its last day and never after today's, and a
// current row whose span comes to exactly 0 counts 1 day.
double CalcDaysInPeriod(bool Current, TDateTime PeriodStart, TDateTime PeriodEnd, TDateTime TheDate, TDateTime OutDate,
                        TDateTime TheTime, TDateTime OutTime);
// DSE days the paddock's supplementary feeding of the period stands for (each row Round(Tally x rate / the feed's
// kg per day), the rate in unit 2 when it converts); rows of a feed without kg per day add nothing.
int CalcSuppFeedDSEDays(int PdkID, TDateTime PeriodStart, TDateTime PeriodEnd);
// DSE days of the paddock's fodder lock-ups (LockedUp to the harvest's date, DSEHa a day) that lie in the period,
// Round(DSEHa x days) for each.
int CalcLockupDSEDays(int PdkID, TDateTime PeriodStart, TDateTime PeriodEnd);

// One month of one paddock's grazing (DSE days per area unit) or live weight (per area unit and day).
struct TLSPdkMonthInfo {
    QString Name; // the month's short name
    int PdkID = 0;
    double DSEDays = 0;
    bool Adjusted = false; // feeding or lock-ups changed the month
    double WeightDays = 0;
    double Area = 0; // the divisor: the paddock's grazing area (a hundredth of it per hundred area units)
};
// The twelve months ending with month Month of Year, oldest first: their first and last days.
struct TMonthWindow {
    QList<TDateTime> Starts, Ends;
};
TMonthWindow MonthWindow(int Month, int Year);
// One month of one mob's weighings.
struct TLSMobMonthInfo {
    QString Name;
    int Month = 0;
    int Year = 0;
    int DaysInMonth = 0;
    int FirstDay = 99999999; // whole day numbers
    int LastDay = 0;
    int Days = 0;
    int MobID = 0;
    int TallySum = 0;
    double AvgWeight = 0;
    double WeightSum = 0;
};

// Twelve months of the paddock's grazing, one per entry of Starts (with Ends its last days); months not yet begun
// stay 0. Adjust takes off supplementary feeding and adds lock-ups. TallyFactor 0 counts as 1. False, with the list
// as it was, for a paddock never stocked.
bool CalcPdkMonthlyGrazing(QList<TLSPdkMonthInfo> &MonthList, int PdkID, bool Adjust, const QList<TDateTime> &Starts,
                           const QList<TDateTime> &Ends, bool PerHundredArea, double TallyFactor);
// As the grazing, of live weight: whole days of each row, the month's sum divided by its number of days.
bool CalcPdkMonthlyWeights(QList<TLSPdkMonthInfo> &MonthList, int PdkID, const QList<TDateTime> &Starts,
                           const QList<TDateTime> &Ends, bool PerHundredArea);
// MonthCount consecutive months from StartDate's of the mob's weighed stocking rows: tallies, weights and the days
// weighed. False when the mob was never weighed in them.
bool CalcMobMonthlyWeights(QList<TLSMobMonthInfo> &MonthList, int MobID, int MonthCount, TDateTime StartDate);

// A paddock item of the stocking-rate outline; DSEArea 1 when the stored area is not above 0.
struct TPdkID {
    int PdkID = 0;
    double DSEArea = 1;
};

// One outline item: a farm node (Level 0, no object) or a paddock beneath it.
struct TPdkItem {
    QString Text;
    int Level = 1;
    std::unique_ptr<TPdkID> Pdk;
};
using TPdkItems = std::vector<TPdkItem>;

// "--All <farm word>s--": the all-farms item of the farm pickers.
QString AllFarmsItemText();
// The paddocks of Farm (the all-farms text: every farm) under their farm nodes, with their stocking rates; the
// yards always. UseWorkTable reads the work copy "#LSStockingRates" on the work alias.
TPdkItems FillStockingRatesOutline(const QString &Farm, bool IncludeNonCurrent, bool UseWorkTable);

} // namespace LSGrazingCalcs
