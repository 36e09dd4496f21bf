/*
 * Lists the cancelled notices that can be reused and takes one over into the open notice.
 */
#include "vek/advices/SANReuse.h"

#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSJobServices.h"

namespace SANReuse {

QString CancelledSANsSQL(int OpenSANID, int SANType, TDateTime Date)
{
    // Offers notices of the same type and calendar day, leaving out the open one.
    return QStringLiteral("SELECT  * FROM QV_ALLSANS where ([SAN No] <> %1) and (cancelled <> 0) and ([SANType] = %2) "
                          "and ([Date] = %3) order by Date DESC,Jobno DESC,[SAN No] DESC")
        .arg(OpenSANID)
        .arg(SANType)
        .arg(dbUtil::DateToSQL(SysUtils::DateOf(Date)));
}

void ReuseCancelledSAN(int ChosenSANID, int OpenSANID, int JobNo)
{
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        LSJobServices::CopySANDetailsOrRaise(ChosenSANID, OpenSANID);
        // Runs after the copy so that these three values hold whatever the copied details
        // contained; a failure in either step undoes both.
        dbUtil::ExecBoundSQL(
            QStringLiteral("UPDATE QV_san SET Cancelled = 0, JobNo = :job, EmailDate = NULL WHERE SANID = :san"),
            {{QStringLiteral("job"), JobNo}, {QStringLiteral("san"), OpenSANID}});
    });
}

} // namespace SANReuse
