/*
 * Reads, writes and removes the link between a job and its project, and lists a paddock's projects
 * on a given day. A job's project is read through ProjectJobsBrowse, while changes go to
 * ProjectJobs itself. Both changing functions hand the affected rows to the edit and delete log
 * before the database changes.
 */
#include "vek/paddocks/ProjectJobs.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/Errors.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/Formulae.h"
#include "vek/db/dbUtil.h"

#include <exception>
#include <memory>

namespace ProjectAssign {

int ProjectOfJob(int JobNo)
{
    return dbUtil::GetSQLIntegerDef(
        QStringLiteral("SELECT ProjectID FROM ProjectJobsBrowse WHERE Jobno = %1").arg(JobNo), 0);
}

TPaddockProjects ProjectsOfPaddock(int PdkID, TDateTime Date)
{
    // The day is bound as a number without its time part, so an end date stored as a whole day
    // still matches late on that day.
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT Projects.ProjectName, Projects.Code, ProjectPdks.IsCapitalBlock FROM ProjectPdks INNER "
                       "JOIN Projects ON ProjectPdks.ProjectID = Projects.ProjectID WHERE (ProjectPdks.ClientID = "
                       ":ClientID) AND (ProjectPdks.PdkID = :PdkID) AND (ProjectPdks.StartDate <= :Day) AND "
                       "((ProjectPdks.EndDate >= :Day) OR (ProjectPdks.EndDate IS NULL)) ORDER BY "
                       "Projects.ProjectName, Projects.Code"),
        {{QStringLiteral("ClientID"), MultiClient::CurrentClientID},
         {QStringLiteral("PdkID"), PdkID},
         {QStringLiteral("Day"), double(SysUtils::DateOf(Date))}});
    TPaddockProjects projects;
    for (q->First(); !q->Eof(); q->Next()) {
        projects.Names << q->Field(0)->AsString() + QStringLiteral(" [") + q->Field(1)->AsString() + QLatin1Char(']');
        projects.CapitalBlock = q->Field(2)->AsBoolean();
    }
    return projects;
}

void SaveProjectJob(int ProjectID, int JobNo)
{
    // Declared outside the try so that the handler can pass the dataset on; it is still null there
    // when opening the query threw.
    std::unique_ptr<TovQuery> row;
    try {
        row = dbUtil::OpenQuery(QStringLiteral("SELECT ProjectJobs.* FROM ProjectJobs WHERE JobNo = %1").arg(JobNo),
                                dbUtil::ooLive | dbUtil::ooReRaise);
        TEditOrDelete *log = EditOrDelete::GetEditOrDelete();
        // The row is looked up by job alone, so a second save changes the existing row: job 40
        // moved from project 3 to 5 keeps its ProjectJobID.
        if (row->RecordCount() == 0) {
            row->Append();
            row->FieldByName(QStringLiteral("ProjectJobID"))->SetAsInteger(Formulae::GetNextPrimaryID());
        } else {
            log->BeforeEdit(row.get(), QStringLiteral("ProjectJobs"));
            row->Edit();
        }
        row->FieldByName(QStringLiteral("ProjectID"))->SetAsInteger(ProjectID);
        row->FieldByName(QStringLiteral("JobNo"))->SetAsInteger(JobNo);
        if (row->FieldByName(QStringLiteral("ClientID"))->IsNull())
            row->FieldByName(QStringLiteral("ClientID"))->SetAsInteger(MultiClient::CurrentClientID);
        log->BeforePost(row.get(), QStringLiteral("ProjectJobs"));
        row->Post();
    } catch (...) {
        Errors::ShowErrorTrapDataSet(std::current_exception(), row.get(),
                                     QStringLiteral("ProjectAssign.SaveProjectJob()"));
    }
}

void RemoveProjectJob(int JobNo)
{
    const QString condition = QStringLiteral(" WHERE JobNo = %1").arg(JobNo);
    // Logging comes before the delete because it reads the rows that are about to go.
    EditOrDelete::GetEditOrDelete()->LogDeletesForSQL(QStringLiteral("ProjectJobs"),
                                                      QStringLiteral("SELECT * FROM ProjectJobs") + condition);
    dbUtil::ExecSQL(QStringLiteral("DELETE FROM ProjectJobs") + condition);
}

} // namespace ProjectAssign
