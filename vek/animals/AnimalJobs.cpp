#include "vek/animals/AnimalJobs.h"

#include "vek/db/Context.h"
#include "vek/db/URI.h"
#include "vek/db/dbUtil.h"

#include <cmath>

namespace AnimalJobs {

void InsertSAJob(int AnimalID, int JobNo, int Sequence, TDateTime Date, int OperationID, int SAID,
                 const QString &Comment, int AlterType, double SalePrice, double PurchasePrice, int ClientID)
{
    dbUtil::ExecBoundSQL(
        QStringLiteral("INSERT INTO SA_Jobs (ClientID, AnimalID, JobNo, Sequence, TheDate, OperationID, SAID, Comment, "
                       "AlterType, SalePrice, PurchasePrice, URI) VALUES (:ClientID, :AnimalID, :JobNo, :Sequence, "
                       ":TheDate, :OperationID, :SAID, :Comment, :AlterType, :SalePrice, :PurchasePrice, :URI)"),
        {{QStringLiteral("ClientID"), ClientID == 0 ? AppContext::CurrentClientID : ClientID},
         {QStringLiteral("AnimalID"), AnimalID},
         {QStringLiteral("JobNo"), JobNo},
         {QStringLiteral("Sequence"), Sequence == -2 ? 0 : Sequence},
         {QStringLiteral("TheDate"), std::trunc(Date)},
         {QStringLiteral("OperationID"), OperationID},
         {QStringLiteral("SAID"), SAID},
         {QStringLiteral("Comment"), Comment.isEmpty() ? QVariant() : QVariant(Comment)},
         {QStringLiteral("AlterType"), AlterType},
         {QStringLiteral("SalePrice"), SalePrice},
         {QStringLiteral("PurchasePrice"), PurchasePrice},
         {QStringLiteral("URI"), URI::GenerateURI()}});
}

} // namespace AnimalJobs
