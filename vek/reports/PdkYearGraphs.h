#pragma once
// What the paddock-season pie graphs read: the season's paddock-season or cropped-area totals summed into their
// income and cost slices, the query texts for a season or for one paddock's season or budget, and the area of each
// crop of a season with the paddocks left uncropped.

#include <QString>
#include <QStringList>

#include <vector>

class TDataSet;

namespace PdkYearGraphs {

// The money fields of a paddock-season (ByPaddock) or cropped-area record, summed.
struct TMoneyTotals {
    double Income = 0, OtherIncome = 0, Seed = 0, SeedSecondary = 0, Fert = 0, Chem = 0, Insurance = 0,
           Machinery = 0, Contract = 0, Labour = 0, Fuel = 0, Irrigation = 0, Sundries = 0, OtherCosts = 0,
           CarriedCosts = 0, TotalCosts = 0;
    // Adds the current record's fields (paddock-season names with ByPaddock, cropped-area names otherwise).
    void Add(TDataSet &Record, bool ByPaddock);
    double TotalIncome() const { return Income + OtherIncome; }
    double Net() const { return TotalIncome() - TotalCosts; }
};

struct TSlice {
    QString Label;
    double Value = 0;
};
// The slices in their order: the incomes when above 0, each cost when not 0 (the secondary seeding in crop mode
// only).
std::vector<TSlice> MoneySlices(const TMoneyTotals &Totals, bool ByPaddock);
// The two title lines of the money chart for Title (the areas and season it shows).
QStringList MoneyTitle(const TMoneyTotals &Totals, const QString &Title);

// The season's paddock-season (ByPaddock) or cropped-area totals, from the budget views with IsBudget.
QString SeasonSQL(bool ByPaddock, bool IsBudget, const QString &Season);
// One paddock's totals of a season (the values :Farm, :Pdk and :Year) or of a budget (:Farm, :Pdk and :BudgetID).
QString PaddockSeasonSQL();
QString PaddockBudgetSQL();

// The key a record or an area is matched by: paddock and farm; the crop code in front in crop mode.
QString AreaKey(bool ByPaddock, const QString &CropCode, const QString &Farm, const QString &Pdk);

// The areas of each crop of Season (in the order first met) and the paddocks that stood uncropped, the last slice
// "Out Of Crop" always. Nothing for a season that is blank or not a positive number.
std::vector<TSlice> AreaUsage(const QString &Season);

} // namespace PdkYearGraphs
