#pragma once
// The project a job belongs to: its ProjectJobs row saved, removed and read, and the projects of a paddock on a
// day. The assignment dialog and the activity wizard write through these; every change is noted in the edit and
// delete log.

#include "platform/rtl/SysUtils.h"

#include <QStringList>

namespace ProjectAssign {

// Inserts or updates the job's ProjectJobs row. Errors go to the error trap.
void SaveProjectJob(int ProjectID, int JobNo);
// Removes the job's ProjectJobs rows.
void RemoveProjectJob(int JobNo);
// The project of the job, 0 when it has none.
int ProjectOfJob(int JobNo);

// The projects the paddock is assigned to on Date, as "Name [Code]" in name and code order, and whether the last
// of them makes it a capital paddock.
struct TPaddockProjects {
    QStringList Names;
    bool CapitalBlock = false;
};
TPaddockProjects ProjectsOfPaddock(int PdkID, TDateTime Date);

} // namespace ProjectAssign
