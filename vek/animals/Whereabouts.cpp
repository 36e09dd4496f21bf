#include "vek/animals/Whereabouts.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/Context.h"
#include "vek/db/URI.h"
#include "vek/db/dbUtil.h"

#include <cmath>

namespace Whereabouts {

namespace {

int ClientOrCurrent(int ClientID)
{
    return ClientID == 0 ? AppContext::CurrentClientID : ClientID;
}

} // namespace

double MakeDateSequence(int Sequence, TDateTime Date)
{
    return std::trunc(Date) + Sequence / 100000000.0;
}

void InsertSAStkdPdk(int AnimalID, int JobNo, int Sequence, int OperationID, TDateTime Date, int FromMobID,
                     int FromPdkID, int ToMobID, int ToPdkID, int ClientID)
{
    const int sequence = Sequence == -2 ? 0 : Sequence;
    dbUtil::ExecBoundSQL(
        QStringLiteral("INSERT INTO SA_StkdPdks (ClientID, AnimalID, JobNo, TheDate, Sequence, FromMobID, FromPdkID, "
                       "ToMobID, ToPdkID, OperationID, DateSequence, URI) VALUES (:ClientID, :AnimalID, :JobNo, "
                       ":TheDate, :Sequence, :FromMobID, :FromPdkID, :ToMobID, :ToPdkID, :OperationID, "
                       ":DateSequence, :URI)"),
        {{QStringLiteral("ClientID"), ClientOrCurrent(ClientID)},
         {QStringLiteral("AnimalID"), AnimalID},
         {QStringLiteral("JobNo"), JobNo},
         {QStringLiteral("TheDate"), std::trunc(Date)},
         {QStringLiteral("Sequence"), sequence},
         {QStringLiteral("FromMobID"), FromMobID},
         {QStringLiteral("FromPdkID"), FromPdkID},
         {QStringLiteral("ToMobID"), ToMobID},
         {QStringLiteral("ToPdkID"), ToPdkID},
         {QStringLiteral("OperationID"), OperationID},
         {QStringLiteral("DateSequence"), MakeDateSequence(sequence, Date)},
         {QStringLiteral("URI"), URI::GenerateURI()}});
    RecalculateWhereabouts(AnimalID);
}

void RecalculateWhereabouts(int AnimalID)
{
    if (AnimalID <= 0)
        return;
    // The dialect cannot left-join an UPDATE's target: each column takes the latest row through its own subquery.
    const QString latest = QStringLiteral("(SELECT TOP 1 S.%1 FROM SA_StkdPdks AS S WHERE S.AnimalID = "
                                          "SA_AllAnimals.AnimalID ORDER BY S.TheDate DESC, S.Sequence DESC, "
                                          "S.AutoRecID DESC)");
    const QString gone = QStringLiteral("Nz(SA_AllAnimals.Status, 0) IN (3, 4, 5)");
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE SA_AllAnimals SET MobID = IIf(%1, -9, Nz(%2, -99)), PdkID = "
                                        "IIf(%1, -9, Nz(%3, -99)), RecalcWhereabouts = 0 WHERE AnimalID = :AnimalID")
                             .arg(gone, latest.arg(QStringLiteral("ToMobID")), latest.arg(QStringLiteral("ToPdkID"))),
                         {{QStringLiteral("AnimalID"), AnimalID}});
}

void UpdateAnimalStatus(int AnimalID, int MobID, int PdkID, int Status, const QVariant &StatusDate,
                        const QString &SexCode, int ClientID)
{
    Q_UNUSED(ClientID)
    QStringList set;
    dbUtil::TBoundValues values{{QStringLiteral("AnimalID"), AnimalID}, {QStringLiteral("Status"), Status}};
    if (MobID > 0 || PdkID > 0)
        set << QStringLiteral("OffFarm = 0");
    set << QStringLiteral("Status = :Status");
    if (StatusDate.isNull()) {
        set << QStringLiteral("StatusDate = NULL");
    } else {
        set << QStringLiteral("StatusDate = :StatusDate");
        values.append({QStringLiteral("StatusDate"), std::trunc(StatusDate.toDouble())});
    }
    if (!SexCode.isEmpty()) {
        set << QStringLiteral("Sex = :Sex");
        values.append({QStringLiteral("Sex"), SexCode});
    }
    dbUtil::ExecBoundSQL(
        QStringLiteral("UPDATE SA_AllAnimals SET %1 WHERE AnimalID = :AnimalID").arg(set.join(QStringLiteral(", "))),
        values);
    if (MobID != -9 || PdkID != -9)
        RecalculateWhereabouts(AnimalID);
}

void SetAnimalCurrent(int AnimalID, int MobID, int PdkID, TDateTime Date)
{
    UpdateAnimalStatus(AnimalID, MobID, PdkID, 0, Date, QString(), 0);
}

void SetAnimalAgistedAway(int AnimalID, int MobID, int PdkID, TDateTime Date)
{
    UpdateAnimalStatus(AnimalID, MobID, PdkID, 1, Date, QString(), 0);
}

void SetAnimalTransferredOut(int AnimalID, TDateTime Date)
{
    UpdateAnimalStatus(AnimalID, -9, -9, 2, Date, QString(), 0);
}

void SetAnimalDead(int AnimalID, TDateTime Date)
{
    UpdateAnimalStatus(AnimalID, -9, -9, 3, Date, QString(), 0);
}

void SetAnimalSoldLive(int AnimalID, TDateTime Date)
{
    UpdateAnimalStatus(AnimalID, -9, -9, 6, Date, QString(), 0);
}

void SetAnimalSoldSlaughtered(int AnimalID, TDateTime Date)
{
    UpdateAnimalStatus(AnimalID, -9, -9, 7, Date, QString(), 0);
}

TDateTime GetMobPdkLastStockingDate(int MobID, int PdkID)
{
    const TDateTime start = SysUtils::EncodeDate(1901, 1, 1);
    if (MobID == 0 && PdkID == 0)
        return start;
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT TOP 1 TheDate FROM LS_StkdPdks WHERE MobID = :MobID AND PdkID = :PdkID ORDER BY "
                       "TheDate DESC, Sequence DESC"),
        {{QStringLiteral("MobID"), MobID}, {QStringLiteral("PdkID"), PdkID}});
    if (q->IsEmpty() || q->Field(0)->IsNull())
        return start;
    return q->Field(0)->AsDateTime();
}

} // namespace Whereabouts
