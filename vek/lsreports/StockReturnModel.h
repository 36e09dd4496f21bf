#pragma once
// The figures of the stock return listings, apart from their forms: the listing statements over StockReturn, the
// year labels, the selectors' month proposal and title suffixes, and the year-to-date periods and sums.

#include "platform/rtl/SysUtils.h"

#include <QString>
#include <QStringList>

namespace StockReturnModel {

// The listing statement (work database): the fourteen sums by class; report style 1 keeps only classes with a
// sum other than 0. Ordered by category, sex, sub-category and year, newest first, "++++" (mixed age) last.
QString ListingSQL(int ReportStyle);
// The consolidated statement: sixteen sums by sub-category and year, with the business unit in front when
// grouping by it and category and sex when grouping by herd, and the on-station total (closing less the head
// away on agistment plus the head agisted in).
QString ConsolidatedSQL(int ReportStyle, bool GroupByBusinessUnit, bool GroupByHerd);

// Years before the end year at which a sub-category's mixed-age row starts: its report years - 1, one more with
// the first year omitted.
int MixedAgeOffset(int MaxReportYears, bool OmitFirstYear);
// The year label of a listing row. YearVal is the row's year ("++++" mixed age). In the client-company mode a
// year shows its last digit and the mixed-age row the last digit of EndYear - M with "+"; otherwise the year
// and EndYear - M with "+" in four digits.
QString YearLabel(const QString &YearVal, int EndYear, int M, bool Quvo);
// The consolidated return's: outside the client-company mode two digits and "++".
QString ConsolidatedYearLabel(const QString &YearVal, int EndYear, int M, bool Quvo);

// The month a selector proposes: the one before today's, in today's year; December of the year before in January.
void ProposedMonth(TDateTime Today, int &Month, int &Year);
// The first and last day of a month (leap years included).
void MonthPeriod(int Month, int Year, TDateTime &Start, TDateTime &End);
// " For the Month of March,2010" (the stock return selector) or with Spaced " For the Month of March, 2010".
QString MonthTitleSuffix(int Month, int Year, bool Spaced);
// " For the period : d/m/yyyy to d/m/yyyy" in the short date format.
QString PeriodTitleSuffix(TDateTime Start, TDateTime End);

// The start of the year-to-date bands' year: with basis 0 the 1st of January of the end date's year; with basis 1
// the 1st of July of that year from July on, else of the year before.
TDateTime YearStart(TDateTime End, int YearBasis);
// The last day before the end date's month ("Brought Forward" ends there).
TDateTime BroughtForwardEnd(TDateTime End);

// Movement sums of one category over a period (the year-to-date lines).
struct TMovementSums {
    double Purchases = 0, TransfersIn = 0, Births = 0, Recoveries = 0, Sales = 0, TransfersOut = 0, Rations = 0,
           Deaths = 0, Agistments = 0;
};
// The statement the sums are read with (client database; :dStart, :dEnd, :CatID).
QString MovementSumsSQL();
TMovementSums MovementSums(int CatID, TDateTime Start, TDateTime End);
// The head of the category stocked on the as-at date (the year-to-date opening).
double StockedTally(int CatID, TDateTime AsAt);

} // namespace StockReturnModel
