#pragma once
// The annual paddock summary's own data: the paddock-year statistics it closes each paddock with (read from the
// season's statistics row, or from the paddock itself when the season has none), the dates of budget rows and the
// captions that depend on the settings.

#include "platform/rtl/SysUtils.h"

#include <QString>

namespace AnnualSummary {

// The paddock-year statistics with the season's rainfall of the paddock's gauge, for actual records (FPY) and for
// budgets (FPY_Budget).
extern const QString FPYSQL;
extern const QString FPYBudgetSQL;

// The statistics text the report starts from: FPY, or FPY_Budget limited to the budget.
QString BaseStatisticsSQL(int PABRID);
// The base text completed for the client (none when 0 or less), paddock and season.
QString StatisticsSQL(const QString &Base, bool IsBudget, int ClientID, int PdkID, const QString &Season);

// One paddock's figures for one season.
struct TStatistics {
    // A statistics row of the season, or the paddock's own row standing in for it.
    bool Found = false;
    // The season's own statistics row.
    bool SeasonRow = false;
    bool IsCurrent = false;
    double Rain = 0, Gsr = 0, Size = 0, Total = 0, Income = 0, AArea = 0, InsCst = 0, Other1 = 0, CarriedCosts = 0,
           OtherIncome = 0;
    QString Notes;
};
// The season's row, else the paddock's areas, notes and IsCurrent with zero figures.
TStatistics ReadStatistics(const QString &Base, bool IsBudget, int ClientID, int PdkID, const QString &Season);

// (day - 1) div 7 + 1.
int WeekOfMonth(TDateTime Date);
// A budget row's date: the short month name, and for weekly budgets " Week " and the week of the month.
QString BudgetDateText(TDateTime Date, bool MonthlyBudget);

// The rain figures show only in metric units with the crop cycle starting in May or earlier.
bool ShowRainFigures();

// The caption of the other costs and income line from the configured captions (either may be empty).
QString OtherCostsCaption(const QString &CostsCaption, const QString &IncomeCaption);

} // namespace AnnualSummary
