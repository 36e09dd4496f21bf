#pragma once
// The paddock lists of the report selectors.

#include <QString>

class QObject;

namespace ReportSelections {

// Paddocks of a season (or all paddocks when the season text is not a number of 2 or more) into a list box
// ("Pdk: Farm", PdkID as the entry's value) or an outline (farms, paddocks under them). Another control raises
// EBadParam, reported by the error trap.
void Fill_PdkYearList(QObject *Control, const QString &Season);

} // namespace ReportSelections
