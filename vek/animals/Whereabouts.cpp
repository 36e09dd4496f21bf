/*
 * Keeps each animal's movements as rows of SA_StkdPdks and derives from them the mob and paddock
 * stored on the animal in SA_AllAnimals. Inserting a movement or changing a status is followed by
 * RecalculateWhereabouts, which copies the newest row's destination to the animal; it must come
 * last because it reads both the rows and the status. Questions about an earlier moment go to the
 * movement rows instead, through RowBefore or its batch counterpart. "Newest" means the same order
 * throughout: date, then sequence, then AutoRecID.
 */
#include "vek/animals/Whereabouts.h"

#include "lib/ovdata/ovData.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/db/RecsIDs.h"
#include "vek/db/Context.h"
#include "vek/db/URI.h"
#include "vek/db/dbUtil.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace Whereabouts {

namespace {

int ClientOrCurrent(int ClientID)
{
    return ClientID == 0 ? AppContext::CurrentClientID : ClientID;
}

// The latest movement row of the animal before (Date, Sequence), with the names of both ends.
std::unique_ptr<TovQuery> RowBefore(int AnimalID, int Sequence, TDateTime Date)
{
    // The comparison is strict and by whole days: for day 45000 and Sequence 3 it finds rows of
    // earlier days and those of day 45000 with a sequence below 3. A Sequence of -1 becomes
    // 99999999 and so takes in the whole day. The query can return many rows, newest first, and
    // callers read just the first. The left joins keep a movement whose mob or paddock has no list
    // entry.
    return dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT K.ToMobID, K.ToPdkID, K.FromPdkID, K.FromMobID, TM.MobCode AS ToMobCode, FM.MobCode AS "
                       "FromMobCode, TP.Pdk AS ToPdk, FP.Pdk AS FromPdk, K.OperationID, K.TheDate, TM.QMZDescription "
                       "AS ToQMZDesc, TM.CatID AS ToCatID, TM.SubCatID AS ToSubCatID, FM.QMZDescription AS "
                       "FromQMZDesc, FM.CatID AS FromCatID, FM.SubCatID AS FromSubCatID FROM (((sa_StkdPdks "
                       "AS K LEFT JOIN ls_MobsList AS TM ON (K.ToMobID = TM.MobID AND K.ClientID = TM.ClientID)) LEFT "
                       "JOIN ls_MobsList AS FM ON (K.FromMobID = FM.MobID AND K.ClientID = FM.ClientID)) LEFT JOIN "
                       "lspaddocklist AS TP ON (K.ToPdkID = TP.PdkID AND K.ClientID = TP.ClientID)) LEFT JOIN "
                       "lspaddocklist AS FP ON (K.FromPdkID = FP.PdkID AND K.ClientID = FP.ClientID) WHERE K.AnimalID "
                       "= :AnimalID AND (K.TheDate < :TheDate OR (K.TheDate = :SameDate AND K.Sequence < :Sequence)) "
                       "ORDER BY K.TheDate DESC, K.Sequence DESC, K.AutoRecID DESC"),
        {{QStringLiteral("AnimalID"), AnimalID},
         {QStringLiteral("TheDate"), std::trunc(Date)},
         {QStringLiteral("SameDate"), std::trunc(Date)},
         {QStringLiteral("Sequence"), Sequence == -1 ? 99999999 : Sequence}});
}

} // namespace

// Tells GetAnimalPositionAt whether a destination of 0 is to be taken as it stands or replaced by
// the movement's origin. 1154 is compared as an operation ID, the list against the ID that dbRecs
// maps the operation to.
bool KeepsZeroDestination(int OperationID)
{
    static const QList<int> kinds = {25, 28, 32, 36, 37, 38};
    return OperationID == 1154 || kinds.contains(dbRecs::GetRecsIDForActivityID(OperationID, true));
}

double MakeDateSequence(int Sequence, TDateTime Date)
{
    // Packs day and sequence into one sortable number: day 45000.6 with sequence 12 gives
    // 45000.00000012. A sequence must stay from 0 to 99999999, or the result falls on a
    // neighbouring day.
    return std::trunc(Date) + Sequence / 100000000.0;
}

void InsertSAStkdPdk(int AnimalID, int JobNo, int Sequence, int OperationID, TDateTime Date, int FromMobID,
                     int FromPdkID, int ToMobID, int ToPdkID, int ClientID)
{
    InsertSAStkdPdkRow(AnimalID, JobNo, Sequence, OperationID, Date, FromMobID, FromPdkID, ToMobID, ToPdkID, ClientID);
    // Has to follow the insert, since it looks up the newest row. A back-dated movement therefore
    // leaves the animal where its later row put it.
    RecalculateWhereabouts(AnimalID);
}

// Leaves the animal's stored mob and paddock as they were. A caller adding several rows can run
// RecalculateWhereabouts once, after the last of them.
void InsertSAStkdPdkRow(int AnimalID, int JobNo, int Sequence, int OperationID, TDateTime Date, int FromMobID,
                        int FromPdkID, int ToMobID, int ToPdkID, int ClientID)
{
    // Replaced before both uses, so that the Sequence column and DateSequence agree. Values other
    // than -2, -1 included, are stored as given.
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
}

const QString &RecalculationStatement()
{
    // The dialect cannot left-join an UPDATE's target: each column takes the latest row through its own subquery.
    // The statuses are tested one by one: a list of three constants would make the engine build a temporary
    // table for every run of the statement, a cost the one-row update otherwise does not have. The text is made
    // once.
    static const QString sql = [] {
        // The sort order must match RowBefore's, or an animal's stored position and its position
        // looked up by date could come from different rows.
        const QString latest = QStringLiteral("(SELECT TOP 1 S.%1 FROM SA_StkdPdks AS S WHERE S.AnimalID = "
                                              "SA_AllAnimals.AnimalID ORDER BY S.TheDate DESC, S.Sequence DESC, "
                                              "S.AutoRecID DESC)");
        // An empty status counts as 0, which is not among the three tested below.
        const QString status = QStringLiteral("Nz(SA_AllAnimals.Status, 0)");
        const QString gone = QStringLiteral("(%1 = 3 OR %1 = 4 OR %1 = 5)").arg(status);
        // Status 3, 4 or 5 gives -9 for both columns whatever the movements say. Otherwise the
        // newest row's destination is taken, or -99 when the animal has no movement or the column
        // is empty.
        return QStringLiteral("UPDATE SA_AllAnimals SET MobID = IIf(%1, -9, Nz(%2, -99)), PdkID = "
                              "IIf(%1, -9, Nz(%3, -99)), RecalcWhereabouts = 0 WHERE AnimalID = :AnimalID")
            .arg(gone, latest.arg(QStringLiteral("ToMobID")), latest.arg(QStringLiteral("ToPdkID")));
    }();
    return sql;
}

void RecalculateWhereabouts(int AnimalID)
{
    if (AnimalID <= 0)
        return;
    dbUtil::ExecBoundSQL(RecalculationStatement(), {{QStringLiteral("AnimalID"), AnimalID}});
}

// MobID and PdkID are not written to the animal. They decide whether OffFarm is cleared, which
// takes one of them above 0, and whether the position is recalculated. For mob 12, paddock 0 and a
// date, the SET list becomes OffFarm, Status and StatusDate, and a recalculation follows.
void UpdateAnimalStatus(int AnimalID, int MobID, int PdkID, int Status, const QVariant &StatusDate,
                        const QString &SexCode, int ClientID)
{
    Q_UNUSED(ClientID)
    QStringList set;
    dbUtil::TBoundValues values{{QStringLiteral("AnimalID"), AnimalID}, {QStringLiteral("Status"), Status}};
    if (MobID > 0 || PdkID > 0)
        set << QStringLiteral("OffFarm = 0");
    set << QStringLiteral("Status = :Status");
    // A value is bound only when its placeholder goes into the text, so the two stay in step; NULL
    // is written out literally and needs none. The setters below pass a TDateTime, which is not
    // null even when it is 0.
    if (StatusDate.isNull()) {
        set << QStringLiteral("StatusDate = NULL");
    } else {
        set << QStringLiteral("StatusDate = :StatusDate");
        values.append({QStringLiteral("StatusDate"), std::trunc(StatusDate.toDouble())});
    }
    // An empty code leaves the recorded sex alone.
    if (!SexCode.isEmpty()) {
        set << QStringLiteral("Sex = :Sex");
        values.append({QStringLiteral("Sex"), SexCode});
    }
    dbUtil::ExecBoundSQL(
        QStringLiteral("UPDATE SA_AllAnimals SET %1 WHERE AnimalID = :AnimalID").arg(set.join(QStringLiteral(", "))),
        values);
    // Runs after the UPDATE because the recalculation reads the new status. It is skipped only
    // when both IDs are -9; a single -9 still recalculates.
    if (MobID != -9 || PdkID != -9)
        RecalculateWhereabouts(AnimalID);
}

// The mob and paddock given here do not place the animal: its position comes from the movement
// rows, so the move itself has to be inserted separately.
void SetAnimalCurrent(int AnimalID, int MobID, int PdkID, TDateTime Date)
{
    UpdateAnimalStatus(AnimalID, MobID, PdkID, 0, Date, QString(), 0);
}

void SetAnimalAgistedAway(int AnimalID, int MobID, int PdkID, TDateTime Date)
{
    UpdateAnimalStatus(AnimalID, MobID, PdkID, 1, Date, QString(), 0);
}

// The pair of -9 makes UpdateAnimalStatus leave OffFarm, MobID and PdkID untouched. The setters
// for dead and sold animals pass the same pair.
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

void GetAnimalPositionBefore(int AnimalID, int Sequence, TDateTime &FoundDate, TDateTime Date, int &ToMobID,
                             int &ToPdkID)
{
    std::unique_ptr<TovQuery> q = RowBefore(AnimalID, Sequence, Date);
    // Without an earlier movement both IDs are 0 and FoundDate is the Date asked for, time of day
    // included. A found row gives its destination as stored, zeros too, without the fallback to
    // the origin that GetAnimalPositionAt applies.
    if (q->IsEmpty()) {
        ToMobID = ToPdkID = 0;
        FoundDate = Date;
        return;
    }
    ToMobID = q->FieldByName(QStringLiteral("ToMobID"))->AsInteger();
    ToPdkID = q->FieldByName(QStringLiteral("ToPdkID"))->AsInteger();
    FoundDate = q->FieldByName(QStringLiteral("TheDate"))->AsDateTime();
}

QHash<int, QPair<int, int>> GetAnimalPositionsBefore(const QList<int> &AnimalIDs, int Sequence, TDateTime Date)
{
    // The animals go into the statement as numbers, a few hundred at a time; each animal's latest row before the
    // date and sequence is found as GetAnimalPositionBefore finds it, one row per animal coming back.
    constexpr qsizetype kBatch = 500;
    // The subquery appears twice in the statement, once per column. %2 puts 1 or 2 after the
    // parameter names so that each copy has its own set.
    const QString latest = QStringLiteral("(SELECT TOP 1 K.%1 FROM SA_StkdPdks AS K WHERE K.AnimalID = D.AnimalID AND "
                                          "(K.TheDate < :TheDate%2 OR (K.TheDate = :SameDate%2 AND K.Sequence < "
                                          ":Sequence%2)) ORDER BY K.TheDate DESC, K.Sequence DESC, K.AutoRecID DESC)");
    dbUtil::TBoundValues values;
    // Six values in all, built once and reused by every batch, because only the list of animals
    // changes.
    for (const char *n : {"1", "2"})
        values << dbUtil::TBoundValues{{QStringLiteral("TheDate") + QLatin1String(n), std::trunc(Date)},
                                       {QStringLiteral("SameDate") + QLatin1String(n), std::trunc(Date)},
                                       {QStringLiteral("Sequence") + QLatin1String(n),
                                        Sequence == -1 ? 99999999 : Sequence}};
    QHash<int, QPair<int, int>> out;
    // 1200 animals make batches of 500, 500 and 200; an empty list runs no query and returns an
    // empty hash.
    for (qsizetype from = 0; from < AnimalIDs.size(); from += kBatch) {
        QStringList ids;
        for (qsizetype i = from; i < std::min(from + kBatch, AnimalIDs.size()); ++i)
            ids << QString::number(AnimalIDs.at(i));
        const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT D.AnimalID, %1 AS ToMobID, %2 AS ToPdkID FROM (SELECT DISTINCT S.AnimalID FROM "
                           "SA_StkdPdks AS S WHERE S.AnimalID IN (%3)) AS D")
                .arg(latest.arg(QStringLiteral("ToMobID"), QStringLiteral("1")),
                     latest.arg(QStringLiteral("ToPdkID"), QStringLiteral("2")), ids.join(QLatin1Char(','))),
            values);
        TField *animal = q->Field(0), *mob = q->Field(1), *pdk = q->Field(2);
        // An animal with movements, but none before the moment asked for, comes back with both
        // columns null and is left out, as is an animal without movements. Reading the hash with
        // value() then gives 0 and 0, the same answer as GetAnimalPositionBefore.
        for (q->First(); !q->Eof(); q->Next())
            if (!mob->IsNull() || !pdk->IsNull())
                out.insert(animal->AsInteger(), {mob->AsInteger(), pdk->AsInteger()});
    }
    return out;
}

void GetAnimalPositionDetails(int AnimalID, int Sequence, TDateTime Date, TAnimalPositionDetails &Details)
{
    // Cleared before the query, so that without an earlier movement the caller gets the defaults
    // and not details left from another animal.
    Details = {};
    std::unique_ptr<TovQuery> q = RowBefore(AnimalID, Sequence, Date);
    if (q->IsEmpty())
        return;
    const auto text = [&q](const char *Name) { return q->FieldByName(QLatin1String(Name))->AsString(); };
    const auto number = [&q](const char *Name) { return q->FieldByName(QLatin1String(Name))->AsInteger(); };
    Details.TheDate = q->FieldByName(QStringLiteral("TheDate"))->AsDateTime();
    Details.ToMobID = number("ToMobID");
    Details.ToPdkID = number("ToPdkID");
    Details.ToMobCode = text("ToMobCode");
    Details.ToQMZDesc = text("ToQMZDesc");
    Details.ToCatID = number("ToCatID");
    Details.ToSubCatID = text("ToSubCatID");
    Details.ToPdk = text("ToPdk");
    Details.FromMobID = number("FromMobID");
    Details.FromPdkID = number("FromPdkID");
    Details.FromMobCode = text("FromMobCode");
    Details.FromQMZDesc = text("FromQMZDesc");
    Details.FromCatID = number("FromCatID");
    Details.FromSubCatID = text("FromSubCatID");
    Details.FromPdk = text("FromPdk");
}

void GetAnimalPositionBefore(const QString &AnimalID, int Sequence, TDateTime &FoundDate, TDateTime Date, int &ToMobID,
                             int &ToPdkID)
{
    // A text that is not a number becomes animal 0.
    GetAnimalPositionBefore(AnimalID.toInt(), Sequence, FoundDate, Date, ToMobID, ToPdkID);
}

bool GetAnimalPositionAt(int AnimalID, int Sequence, int &MobID, TDateTime Date, int &PdkID, QString &MobCode,
                         QString &PdkName)
{
    // Set before any return, so a false result comes with -99 for both IDs and empty names.
    MobID = PdkID = -99;
    MobCode.clear();
    PdkName.clear();
    if (AnimalID < 1)
        return false;
    std::unique_ptr<TovQuery> q = RowBefore(AnimalID, Sequence, Date);
    if (q->IsEmpty())
        return false;
    const auto text = [&q](const char *Name) { return q->FieldByName(QLatin1String(Name))->AsString(); };
    const auto number = [&q](const char *Name) { return q->FieldByName(QLatin1String(Name))->AsInteger(); };
    // If either destination is 0, mob and paddock are both taken from the origin, never one from
    // each end. A move from mob 5, paddock 3 to mob 0, paddock 8 gives 5 and 3, but 0 and 8 for an
    // operation that keeps its zero. The operation is looked up only when there is a zero.
    const bool from =
        (number("ToMobID") == 0 || number("ToPdkID") == 0) && !KeepsZeroDestination(number("OperationID"));
    MobID = number(from ? "FromMobID" : "ToMobID");
    PdkID = number(from ? "FromPdkID" : "ToPdkID");
    MobCode = text(from ? "FromMobCode" : "ToMobCode");
    PdkName = text(from ? "FromPdk" : "ToPdk");
    return true;
}

void FillAnimalPositions(const TAnimalList &Animals, int Sequence, TDateTime Date)
{
    for (int i = 0; i < Animals.Count(); ++i) {
        TAnimalObj *a = Animals.Items(i);
        // Animals that are not selected or have no ID keep the values they hold. A selected one
        // without an earlier movement is overwritten with -99 and empty names. Each animal costs
        // its own query.
        if (a->AnimalID > 0 && a->Selected)
            GetAnimalPositionAt(a->AnimalID, Sequence, a->MobID, Date, a->PdkID, a->MobCode, a->Pdk);
    }
}

TDateTime GetMobPdkLastStockingDate(int MobID, int PdkID)
{
    // Stands for "no stocking found", so callers get a real, very early date to compare with. It
    // is returned at once only when both IDs are 0; a single 0 is still searched for as a value.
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

bool GetAnimalWhereabouts(int AnimalID, int Sequence, int &MobID, QString &PdkName, QString &MobCode, int &PdkID,
                          TDateTime Date)
{
    // Differs from GetAnimalPositionAt only in the order of its parameters. The paddock name comes
    // before the mob code here, and since both are QString references the compiler would not
    // notice a swap.
    return GetAnimalPositionAt(AnimalID, Sequence, MobID, Date, PdkID, MobCode, PdkName);
}

} // namespace Whereabouts
