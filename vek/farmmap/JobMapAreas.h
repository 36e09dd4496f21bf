#pragma once
// What the map report of one job shows: the job's areas in one record table (one paddock or all), each with the
// map objects it is drawn by and their area, and the report's title by the command that asks for it. The window
// is the farm map screens' (vek/farmmap/forms/JobMapReport.h).

#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QString>

namespace FarmMap {

struct TJobMapArea {
    int PdkID = 0;
    QString Farm, Pdk, CropCode;
    double Area = 0;      // recorded, in area units
    int DataLinkID = 0;   // the record's own link, else the paddock's arable or boundary link; 0 for none
    QList<int> ObjectIDs; // the link's map objects
    double MapArea = 0;   // square metres of those objects the map holds
};

// The job's areas in the record table (PdkID -1: every paddock), by farm, paddock and crop code. Raises for a
// table that is not a record table.
QList<TJobMapArea> JobMapAreas(const QString &Table, int JobNo, int PdkID);

// The title of the report by the command that asks for it: 8 a plan, 9 a recommendation (with its name, "Unknown"
// without one, and the printing day), 10 an actual job.
QString JobMapReportSubtitle(int Tag, TDateTime JobDate, const QString &PABRName, TDateTime Today);

} // namespace FarmMap
