#pragma once
// What the two quality-assurance records share: a listing that prints only bands of its own (the title in the page
// header), the areas taken from the paddock selector, a section's query opened for an area (a failure reaching the
// error trap), and a record line's date and rate texts.

#include "vek/cropreports/FoodQA.h"
#include "vek/reports/forms/StdListReport.h"

#include <vector>

class TField;
class TStringList;
class TovQuery;

namespace QAWalk {

// Switches the listing's own bands off and puts its caption, bold, under the trading name.
void UseOwnBands(T_StdListingForm &Form);
// The crop areas of the selector's list (TReportAreaObject items).
std::vector<FoodQA::TArea> AreasOf(TStringList &Areas);
// Opens the section's query for the area, narrowed by the record filter unless Monitoring says the query does it
// itself; false (the error trapped under the context) when it cannot be opened.
bool OpenSection(TovQuery &Qry, const FoodQA::TSqlData &Section, const FoodQA::TArea &Area, bool FilterMonitoring,
                 const QString &Context);
// A record's date in the short date format, or Default without one.
QString DateText(TField *Date, const QString &Default);
// A rate: a text as it is, a number only when it is not 0.
QString RateText(TField *Rate);

} // namespace QAWalk
