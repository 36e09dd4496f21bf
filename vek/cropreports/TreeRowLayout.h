#pragma once
// The tree and row layout report's data: the chosen varieties as the title names them and the condition they
// make, and the paddocks alive at the reporting date.

#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace TreeRowLayout {

// The title's variety text and the condition's names and IDs: every variety (none or all chosen) gives
// "All Varieties" and neither; otherwise "Varieties: " and the lists.
struct TVarieties {
    QString Caption, Names, IDs;
};
TVarieties ChosenVarieties(const QStringList &Names, const QList<int> &IDs, int Available);

// The base query sorted by business unit, farm, paddock and variety.
QString SortedSQL(const QString &BaseSQL);
// The listing's query: the varieties' condition (when names were given) and the paddocks without an end of life
// or alive at the date.
QString ListingSQL(const QString &SQL, const TVarieties &Varieties, TDateTime ReportingDate);

} // namespace TreeRowLayout
