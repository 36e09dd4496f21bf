#pragma once
// The map report of one job: the job's areas in one record table (one paddock or all), each with the map objects
// it is drawn by and their area. The farm map window is not part of this build, so the report is a list window
// with the title and the areas; the thematic map drawing comes with the map view behind the same call.

#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QString>

class QWidget;

namespace FarmMap {

struct TJobMapArea {
    int PdkID = 0;
    QString Farm, Pdk, CropCode;
    double Area = 0;        // recorded, in area units
    int DataLinkID = 0;     // the record's own link, else the paddock's arable or boundary link; 0 for none
    QList<int> ObjectIDs;   // the link's map objects
    double MapArea = 0;     // square metres of those objects the map holds
};

// The job's areas in the record table (PdkID -1: every paddock), by farm, paddock and crop code. Raises for a
// table that is not a record table.
QList<TJobMapArea> JobMapAreas(const QString &Table, int JobNo, int PdkID);

// Shows the report titled Title with the job's areas; True when the user closes it with OK. A job without areas
// says so and gives False; errors go to the error trap ("ShowJobMapReport") and give False.
bool ShowJobMapReport(const QString &Table, const QString &Title, int JobNo, int PdkID, QWidget *Parent = nullptr);

// The title of the report by the command that asks for it: 8 a plan, 9 a recommendation (with its name, "Unknown"
// without one, and the printing day), 10 an actual job.
QString JobMapReportSubtitle(int Tag, TDateTime JobDate, const QString &PABRName, TDateTime Today);

} // namespace FarmMap
