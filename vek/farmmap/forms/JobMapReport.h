#pragma once
// The map report of one job: the job's areas (vek/farmmap/JobMapAreas.h) in a window. The farm map window is not
// part of this build, so the report is a list window with the title and the areas; the thematic map drawing comes
// with the map view behind the same call.

#include "vek/farmmap/JobMapAreas.h"

#include <QString>

class QWidget;

namespace FarmMap {

// Shows the report titled Title with the job's areas; True when the user closes it with OK. A job without areas
// says so and gives False; errors go to the error trap ("ShowJobMapReport") and give False.
bool ShowJobMapReport(const QString &Table, const QString &Title, int JobNo, int PdkID, QWidget *Parent = nullptr);

} // namespace FarmMap
