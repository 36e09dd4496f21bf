#pragma once
// General overheads: costs booked on the overhead items, paddocks of the pseudo farm -20, whose paddock-season
// totals are pro-rated over the current paddocks by arable area while the option "GeneralOverheads" is on (which
// AreaInfo::OverheadPaddocksInUse follows). Items with an account code are not pro-rated; a pseudo item
// "PROJECTS" (PdkID -777) is offered with them but never stored. SQL over farms and paddocks takes the overheads
// in with AreaInfo::BuildClientOrOverheadsWhere and AreaInfo::BuildFarmStatsClientWhere.

#include <QString>

namespace OverheadsGlobal {

// " ( (T.ClientID = n) OR overhead items ) " with the option on: the items without an account code, those with
// one, or both; " (T.ClientID = n) " otherwise. A client of 0 or less is the current one.
QString BuildClientOrOverheadPaddocksWhere(int ClientID, const QString &Table, bool WithoutAccount, bool WithAccount);
// ClientID, Pdk, PdkID, AArea, ACCode and SpreadMethod of the overhead items, ordered by name; with WithAccount
// and WithProjects also the pseudo item "PROJECTS".
QString BuildOverheadPaddocksSQL(bool WithoutAccount, bool WithAccount, bool WithProjects);
// The sum of Field over the client's current paddocks outside the overhead farm (one farm when FarmID is not 0),
// rounded to 6 decimals; 0 without rows.
double SumCurrentPaddockField(int ClientID, int FarmID, const QString &Field, const QString &ExtraWhere);
// The same over the current overhead items, without or with an account code (both: all).
double SumOverheadPaddocksField(bool WithoutAccount, bool WithAccount, int ClientID, const QString &Field,
                                const QString &ExtraWhere);
// The overhead items' paddock-season totals of the client: of a season, or for a budget of all its seasons; one
// item when OverheadPdkID is above 0. Rounded to 4 decimals; 0 after a failure (reported).
double GetOnFarmOverheadsTotalValue(int ClientID, int BudgetID, const QString &Year, int OverheadPdkID,
                                    const QString &ExtraWhere);
// OverheadsTotal x Area / TotalArea to 4 decimals (half to even); 0 when TotalArea is 0.
double CalculateProRateredOverheadTotalForArea(double OverheadsTotal, double Area, double TotalArea);
double GetOnFarmProRateredOverheadsForArea(int ClientID, int BudgetID, const QString &Year, double Area,
                                           double TotalArea, int OverheadPdkID);
// Rounds to N decimals, half to even.
double RoundHalfEven(int N, double X);

} // namespace OverheadsGlobal
