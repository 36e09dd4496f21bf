#pragma once
// The staff and contractor ("who did what") reports' data: the report list with each entry's sort, standard
// reports and filter fields, the activities offered in step 2, the labour query with the selector's conditions,
// and the span of years the user's projects run over.

#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace StaffReports {

struct TEntry {
    const char *Caption;
    // Step 2 lists the staff and contractors, otherwise the activities.
    bool Staff;
    const char *Sort, *Report, *ProjectReport, *FilterFields;
};
inline constexpr int EntryCount = 5;
const TEntry &Entry(int Index);

// Machinery operations and manual tasks worked on, with the livestock activities when Livestock.
QString ActivitiesSQL(bool Livestock);

struct TChoice {
    // The project-grouped variant; with no project chosen every job is reported, those outside projects too.
    bool Projects = false;
    QList<int> ProjectIDs;
    bool Dates = false;
    TDateTime From = 0, To = 0;
    // Seasons are a condition only when some but not all are chosen.
    bool AllSeasons = false;
    QStringList Seasons;
};
// The labour of staff and contractors (never of a line without one) for the entry, sorted.
QString ReportSQL(int EntryIndex, const TChoice &Choice);
QString ReportName(int EntryIndex, bool Projects);
QString SortFields(int EntryIndex, bool Projects);

// The first start and last end of the projects of the user's clients (both empty when they have none).
QString ProjectSpanSQL(int UserID);

// The firm whose staff entries offer the staff kind boxes.
bool StaffKindsShown();

} // namespace StaffReports
