#include "vek/animals/AnimalJobs.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/BulkTables.h"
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

void SetAnimalJobWeight(int AnimalID, int JobNo, TDateTime Date, double Weight)
{
    const TDateTime day = std::trunc(Date);
    dbUtil::RunInSavepoint(dbUtil::MainDatabaseObject(), [&] {
        dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM SA_WeightRecs WHERE (AnimalID = :AnimalID) AND (TheDate = :TheDate)"),
                             {{QStringLiteral("AnimalID"), AnimalID}, {QStringLiteral("TheDate"), day}});
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_WeightRecs (ClientID, AnimalID, TheDate, WeightID, Weight, "
                                            "JobNo) VALUES (:ClientID, :AnimalID, :TheDate, NULL, :Weight, :JobNo)"),
                             {{QStringLiteral("ClientID"), AppContext::CurrentClientID},
                              {QStringLiteral("AnimalID"), AnimalID},
                              {QStringLiteral("TheDate"), day},
                              {QStringLiteral("Weight"), Weight},
                              {QStringLiteral("JobNo"), JobNo}});
    });
}

bool IsIndividualAnimalMob(int)
{
    return true;
}

namespace {

bool FateFlag(int FateID, const char *Column)
{
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT %1 FROM LS_Fates WHERE FateID = :FateID").arg(QLatin1String(Column)),
        {{QStringLiteral("FateID"), FateID}});
    return !q->IsEmpty() && !q->Field(0)->IsNull() && q->Field(0)->AsInteger() != 0;
}

} // namespace

bool FateInPickList(int FateID)
{
    return FateFlag(FateID, "InPickList");
}

bool FateMakesAnimalInactive(int FateID)
{
    return FateFlag(FateID, "MakesAnimalInactive");
}

} // namespace AnimalJobs
