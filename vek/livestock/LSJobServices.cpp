#include "vek/livestock/LSJobServices.h"

#include "lib/ovdata/ovData.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/base/Errors.h"

namespace LSJobServices {

namespace {

TStockNumbersRebuild &Rebuild()
{
    static TStockNumbersRebuild rebuild;
    return rebuild;
}

TContributingMobsUpdate &Contributing()
{
    static TContributingMobsUpdate update;
    return update;
}

} // namespace

bool IsValidRecordID(int ID)
{
    return ID > 0 || ID < -999;
}

TDateTime GetTodaysDate()
{
    return SysUtils::Date();
}

void GetMobPdkListForJob(TMobPdkList *List, int JobNo, int ClientID)
{
    if (!List)
        throw EBadParam(QStringLiteral("GetMobPdkListForJob(): no list"));
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral("SELECT DISTINCT ClientID, JobNo, MobID, PdkID FROM LS_StkdPdks WHERE JobNo = %1%2")
            .arg(JobNo)
            .arg(ClientID > 0 ? QStringLiteral(" AND ClientID = %1").arg(ClientID) : QString()),
        dbUtil::ooReRaise);
    for (q->First(); !q->Eof(); q->Next()) {
        const TMobPdk entry{q->Field(0)->AsInteger(), q->Field(1)->AsInteger(), q->Field(2)->AsInteger(),
                            q->Field(3)->AsInteger()};
        if (!List->contains(entry))
            List->append(entry);
    }
}

TLSWizardData &LSWizardData()
{
    static TLSWizardData data;
    return data;
}

bool DeleteLSJob(int JobNo, int ClientID)
{
    const int client = ClientID > 0 ? ClientID : MultiClient::CurrentClientID;
    try {
        dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [JobNo, client] {
            for (const char *table : {"LS_StkdPdks", "LS_Moves", "LS_MobStats", "LS_Splits", "LS_StockNumbers",
                                      "LS_Attributes", "ls_MobRecs", "LS_MateSires"})
                dbUtil::DeleteWhere(QLatin1String(table),
                                    QStringLiteral("JobNo = %1 AND ClientID = %2").arg(JobNo).arg(client));
        });
        return true;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("ls_Globals.DeleteLSJob()"));
        return false;
    }
}

void CancelSANForJob(int JobNo)
{
    try {
        dbUtil::ExecSQL(QStringLiteral("UPDATE QV_san SET Cancelled = True WHERE JobNo = %1").arg(JobNo));
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("ls_Globals.CancelSANForJob():"));
    }
}

void DeleteSANViaField(const QString &Field, int Value)
{
    dbUtil::DeleteWhere(QStringLiteral("QV_san"), QStringLiteral("%1 = %2").arg(Field).arg(Value));
}

void SetStockNumbersRebuild(TStockNumbersRebuild Update)
{
    Rebuild() = std::move(Update);
}

void RebuildStockNumbersFromDate(TDateTime FromDate, const TMobPdkList &List)
{
    if (Rebuild())
        Rebuild()(FromDate, List);
}

void SetContributingMobsUpdate(TContributingMobsUpdate Update)
{
    Contributing() = std::move(Update);
}

void UpdateContributingMobs(int ShearingID)
{
    if (Contributing())
        Contributing()(ShearingID);
}

QList<TJobAnimal> AddJobAnimalsToList(int JobNo)
{
    QList<TJobAnimal> animals;
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral("SELECT AnimalID, Comment FROM SA_Jobs WHERE JobNo = %1 ORDER BY AnimalID, AutoRecID")
            .arg(JobNo),
        dbUtil::ooReRaise);
    for (q->First(); !q->Eof(); q->Next()) {
        const int id = q->Field(0)->AsInteger();
        if (animals.isEmpty() || animals.last().AnimalID != id)
            animals.append({id, q->Field(1)->AsString()});
    }
    return animals;
}

void UpdateAnimalStatus(int AnimalID, int MobID, int PdkID, TDateTime StatusDate, int Status)
{
    dbUtil::ExecSQL(QStringLiteral("UPDATE SA_AllAnimals SET Status = %1, StatusDate = %2 WHERE AnimalID = %3")
                        .arg(Status)
                        .arg(StatusDate > 0 ? dbUtil::DateToSQL(StatusDate) : QStringLiteral("NULL"))
                        .arg(AnimalID));
    if (MobID > 0 || PdkID > 0)
        dbUtil::ExecSQL(QStringLiteral("UPDATE SA_AllAnimals SET MobID = %1, PdkID = %2 WHERE AnimalID = %3")
                            .arg(MobID)
                            .arg(PdkID)
                            .arg(AnimalID));
    if (MobID != -9 || PdkID != -9)
        RecalcAnimalWhereabouts(AnimalID);
}

void RecalcAnimalWhereabouts(int AnimalID)
{
    const int status =
        dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT Status FROM SA_AllAnimals WHERE AnimalID = %1").arg(AnimalID), 0,
                                dbUtil::CurrentDataAlias);
    int mob = -99, pdk = -99;
    if (status == 3 || status == 4 || status == 5) {
        mob = pdk = -9;
    } else {
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("SELECT ToMobID, ToPdkID FROM SA_StkdPdks WHERE AnimalID = %1 ORDER BY TheDate DESC, "
                           "Sequence DESC, AutoRecID DESC")
                .arg(AnimalID),
            dbUtil::ooReRaise);
        if (!q->IsEmpty()) {
            mob = q->Field(0)->AsInteger();
            pdk = q->Field(1)->AsInteger();
        }
    }
    dbUtil::ExecSQL(QStringLiteral("UPDATE SA_AllAnimals SET MobID = %1, PdkID = %2 WHERE AnimalID = %3")
                        .arg(mob)
                        .arg(pdk)
                        .arg(AnimalID));
}

} // namespace LSJobServices
