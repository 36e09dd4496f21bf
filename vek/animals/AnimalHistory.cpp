/*
 * Reads one animal's history from the database into lists of objects. Each loader clears its list,
 * opens a query bound to the animal, and turns the rows into objects that it adds under a text
 * key. Text, Int, Float and Date fetch fields by name, so a column renamed in a statement must be
 * renamed in its loop too. Movements also depend on the current business unit, since the same row
 * can read differently for the unit that wrote it and for another.
 */
#include "vek/animals/AnimalHistory.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/animals/AnimalCodes.h"
#include "vek/animals/AnimalLifeCycle.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"

namespace AnimalHistory {

namespace {

// The SQL must use the parameter name :AnimalID; LoadProgeny names it twice for the one value. The
// caller owns the returned query, which is freed when the pointer leaves scope.
std::unique_ptr<TovQuery> OpenForAnimal(const QString &SQL, int AnimalID)
{
    return dbUtil::OpenBoundQuery(SQL, {{QStringLiteral("AnimalID"), AnimalID}});
}

QString Text(TovQuery &Q, const char *Name)
{
    return Q.FieldByName(QLatin1String(Name))->AsString();
}
int Int(TovQuery &Q, const char *Name)
{
    return Q.FieldByName(QLatin1String(Name))->AsInteger();
}
double Float(TovQuery &Q, const char *Name)
{
    return Q.FieldByName(QLatin1String(Name))->AsFloat();
}
// A NULL date becomes 0, so in the loaded objects 0 means no date.
TDateTime Date(TovQuery &Q, const char *Name)
{
    TField *f = Q.FieldByName(QLatin1String(Name));
    return f->IsNull() ? TDateTime(0) : f->AsDateTime();
}

// Condition enters the statement as written, so it must be a complete SQL predicate, and one
// containing OR needs its own parentheses because AND binds tighter. Text of spaces alone adds
// nothing.
QString WithCondition(const QString &Condition)
{
    return Condition.trimmed().isEmpty() ? QString() : QStringLiteral(" AND ") + Condition;
}

} // namespace

// Comment matters for 1154 alone. LoadMovements passes the operation to show, which can differ
// from the stored one. An unlisted operation, or 1154 with a comment such as 8, gives an empty
// text.
QString MovementText(int OperationID, int Comment)
{
    switch (OperationID) {
    case 1154:
        return Comment == 0   ? QStringLiteral("Add (Alter Mob Number)")
               : Comment == 6 ? QStringLiteral("Lost (Alter Mob Number)")
               : Comment == 7 ? QStringLiteral("Found (Alter Mob Number)")
                              : QString();
    case 1160:
        return QStringLiteral("Sold");
    case 1161:
        return QStringLiteral("Purchased");
    case 1162:
        return QStringLiteral("Birth");
    case 1165:
        return QStringLiteral("Transfered In");
    case 1166:
    case 1174:
        return QStringLiteral("Transfered Out");
    case 1172:
        return QStringLiteral("Agisted Away");
    case 1173:
        return QStringLiteral("Agisted Return");
    case 1176:
        return QStringLiteral("Split/Join to Stock Class");
    default:
        return {};
    }
}

void LoadProgeny(int AnimalID, TKeyedList<TAnimalObj> &List)
{
    List.Clear();
    const int birthKind = ConfigFiler::GetConfigInteger(3, QStringLiteral("SA_WeightBirths"), 0);
    const std::unique_ptr<TovQuery> q = OpenForAnimal(
        QStringLiteral("SELECT * FROM SA_AllAnimalsDetails WHERE (SireAID = :AnimalID) OR (DamAID = :AnimalID) ORDER "
                       "BY VisualID"),
        AnimalID);
    for (; !q->Eof(); q->Next()) {
        auto a = std::make_unique<TAnimalObj>();
        a->LoadFromDataset(q.get());
        // Depends on the Status that LoadFromDataset has just filled, so it has to follow that
        // call.
        a->StatusText = AnimalCodes::AnimalStatusText(a->Status);
        a->SetSexText(Text(*q, "Sex"));
        a->SexCode = Text(*q, "Sex");
        a->Weight = Float(*q, "BirthWeight");
        // The negated comparison catches NaN as well as zero and negative weights. If the child
        // has weighings of 38 and 41 of the birth kind, the one with the lower AutoRecID is taken,
        // whatever its date. This costs one more query for each such child.
        if (!(a->Weight > 0)) {
            const std::unique_ptr<TovQuery> w = dbUtil::OpenBoundQuery(
                QStringLiteral("SELECT TOP 1 Weight FROM SA_WeightRecs WHERE AnimalID = :AnimalID AND WeightID = "
                               ":WeightID ORDER BY AutoRecID"),
                {{QStringLiteral("AnimalID"), a->AnimalID}, {QStringLiteral("WeightID"), birthKind}});
            a->Weight = w->IsEmpty() ? 0 : w->Field(0)->AsFloat();
        }
        // Taken before the move: the evaluation order of call arguments is not fixed, so reading
        // the object inside the Add call could meet a pointer already emptied. The other loaders
        // build their keys first for the same reason.
        const QString key = a->GetAnimalIDText();
        List.Add(key, std::move(a));
    }
}

void LoadMatings(int AnimalID, TKeyedList<TMatingsObj> &List)
{
    List.Clear();
    const bool female = AnimalLifeCycle::GetAnimalSex(AnimalID) == QLatin1String("F");
    // Both statements return the same column names, so one loop serves them; OtherAID and OtherVID
    // are the sire for a female and the dam otherwise. The inner join drops a mating whose job has
    // no ls_MobRecs row, while the left joins keep one without a season or pair. OutDate comes
    // from the paired sire's row for a female and from the animal's own row otherwise.
    const QString sql =
        female ? QStringLiteral(
                     "SELECT DISTINCT D.JobNo, R.TheDate, D.MatingType, S.MatingSeason, P.SireAID AS OtherAID, "
                     "O.VisualID AS OtherVID, MS.OutDate FROM ((((SA_MatingDams AS D INNER JOIN ls_MobRecs AS R ON "
                     "R.JobNo = D.JobNo) LEFT JOIN LS_MatingSeasons AS S ON S.MatingID = R.MatingID) LEFT JOIN "
                     "SA_MatingPairs AS P ON (P.JobNo = D.JobNo AND P.DamAID = D.AnimalID)) LEFT JOIN SA_AllAnimals "
                     "AS O ON O.AnimalID = P.SireAID) LEFT JOIN SA_MatingSires AS MS ON (MS.JobNo = D.JobNo AND "
                     "MS.AnimalID = P.SireAID) WHERE D.AnimalID = :AnimalID ORDER BY R.TheDate")
               : QStringLiteral(
                     "SELECT DISTINCT M.JobNo, R.TheDate, M.MatingType, S.MatingSeason, P.DamAID AS OtherAID, "
                     "O.VisualID AS OtherVID, M.OutDate FROM (((SA_MatingSires AS M INNER JOIN ls_MobRecs AS R ON "
                     "R.JobNo = M.JobNo) LEFT JOIN LS_MatingSeasons AS S ON S.MatingID = R.MatingID) LEFT JOIN "
                     "SA_MatingPairs AS P ON P.JobNo = M.JobNo) LEFT JOIN SA_AllAnimals AS O ON O.AnimalID = "
                     "P.DamAID WHERE M.AnimalID = :AnimalID ORDER BY R.TheDate");
    const std::unique_ptr<TovQuery> q = OpenForAnimal(sql, AnimalID);
    for (; !q->Eof(); q->Next()) {
        auto m = std::make_unique<TMatingsObj>();
        m->JobNo = Int(*q, "JobNo");
        m->TheDate = Date(*q, "TheDate");
        // The longest mating text, Non-Syncronized AI, has exactly 18 characters; a longer one
        // added to the table would be cut here.
        m->MatingType = SysUtils::LeftChars(AnimalCodes::MatingTypeText(Text(*q, "MatingType")), 18);
        m->NumNonSA = 0;
        m->MatingSeason = Text(*q, "MatingSeason");
        // With a NULL the object keeps the OutDate it was created with.
        if (!q->FieldByName(QStringLiteral("OutDate"))->IsNull())
            m->OutDate = Date(*q, "OutDate");
        (female ? m->SireAID : m->DamAID) = Int(*q, "OtherAID");
        (female ? m->SireVID : m->DamVID) = Text(*q, "OtherVID");
        // A sire's job paired with three dams gives three objects under the same key, so JobNo
        // alone does not identify an entry.
        const QString key = QString::number(m->JobNo);
        List.Add(key, std::move(m));
    }
}

// Both joins are left joins, so a test whose job has no ls_MobRecs row is still listed, with
// TheDate 0.
void LoadPregnancyTests(int AnimalID, TKeyedList<TPregTestObj> &List)
{
    List.Clear();
    const std::unique_ptr<TovQuery> q = OpenForAnimal(
        QStringLiteral("SELECT DISTINCT T.AnimalID, T.JobNo, R.TheDate, T.Pregnant, T.Embryo, S.MatingSeason, "
                       "T.PredictedBirthGroup, T.PredictedBirthDate FROM (SA_PregTests AS T LEFT JOIN ls_MobRecs AS R "
                       "ON R.JobNo = T.JobNo) LEFT JOIN LS_MatingSeasons AS S ON S.MatingID = R.MatingID WHERE "
                       "T.AnimalID = :AnimalID ORDER BY R.TheDate"),
        AnimalID);
    for (; !q->Eof(); q->Next()) {
        auto t = std::make_unique<TPregTestObj>();
        t->AnimalID = Int(*q, "AnimalID");
        t->JobNo = Int(*q, "JobNo");
        t->TheDate = Date(*q, "TheDate");
        // Anything but 0 counts as pregnant, so a true stored as 1 or as -1 reads the same.
        t->Pregnant = Int(*q, "Pregnant") != 0;
        t->Embryo = Int(*q, "Embryo");
        t->MatingSeason = Text(*q, "MatingSeason");
        t->PredictedBirthGroup = SysUtils::LeftChars(Text(*q, "PredictedBirthGroup"), 1);
        t->PredictedBirthDate = Date(*q, "PredictedBirthDate");
        const QString key = QString::number(t->JobNo);
        List.Add(key, std::move(t));
    }
}

// Two operation values run side by side: the stored one, which goes into the object unchanged, and
// shown, which selects the text and the other party. Code that tests OperationID afterwards can
// therefore find 1166 on an entry whose text says Transfered In.
void LoadMovements(int AnimalID, TKeyedList<TMovementsObj> &List)
{
    List.Clear();
    const std::unique_ptr<TovQuery> q = OpenForAnimal(
        QStringLiteral("SELECT * FROM SA_Movements WHERE AnimalID = :AnimalID ORDER BY TheDate, JobNo"), AnimalID);
    for (; !q->Eof(); q->Next()) {
        const int operation = Int(*q, "OperationID");
        bool numeric = false;
        // Text that is not a number also converts to 0, so numeric is what tells an empty comment
        // from a real 0.
        const int comment = Text(*q, "Comment").trimmed().toInt(&numeric);
        // For 1154, comments 0, 6 and 7 pass, while 3 or an empty comment is skipped. Other
        // operations are kept whatever their comment.
        if (operation == 1154 && !(numeric && (comment == 0 || comment > 5)))
            continue;
        const int client = Int(*q, "ClientID");
        auto m = std::make_unique<TMovementsObj>();
        m->ClientID = client;
        m->AnimalID = Int(*q, "AnimalID");
        m->TheDate = Date(*q, "TheDate");
        m->FromMob = Text(*q, "FromMob");
        m->FromPdk = Text(*q, "FromPdk");
        m->ToMob = Text(*q, "ToMob");
        m->ToPdk = Text(*q, "ToPdk");
        m->OtherParty = Text(*q, "OtherParty");
        m->JobNo = Int(*q, "JobNo");
        m->OperationID = operation;
        // Say unit 1 wrote a 1166 row: with unit 2 current, shown becomes 1165 and the other party
        // becomes unit 1's name, while for unit 1 the row stays a transfer out.
        int shown = operation;
        if (client != AppContext::CurrentClientID && (operation == 1166 || operation == 1174))
            shown = 1165;
        // Overwrites the OtherParty read from the row. Catching the exception here lets the
        // remaining movements load when one name cannot be found.
        if (shown == 1165) {
            // A business unit removed since names no one: its ID stands in.
            try {
                m->OtherParty = MultiClient::GetClientNameForID(client);
            } catch (const std::exception &) {
                m->OtherParty = QString::number(client);
            }
        }
        m->MovementText = MovementText(shown, comment);
        const QString key = QString::number(m->JobNo);
        List.Add(key, std::move(m));
    }
}

// With the Condition Unit = 'kg' the filter becomes (AnimalID = :AnimalID) AND Unit = 'kg'. The
// condition must come before ORDER BY, which is why the statement is joined from three pieces.
void LoadSuppFeeds(int AnimalID, TKeyedList<TSuppFeedObj> &List, const QString &Condition)
{
    List.Clear();
    const std::unique_ptr<TovQuery> q =
        OpenForAnimal(QStringLiteral("SELECT * FROM SA_SuppFeed WHERE (AnimalID = :AnimalID)") + WithCondition(Condition) +
                          QStringLiteral(" ORDER BY TheDate, JobNo"),
                      AnimalID);
    for (; !q->Eof(); q->Next()) {
        auto f = std::make_unique<TSuppFeedObj>();
        f->ClientID = Int(*q, "ClientID");
        f->AnimalID = Int(*q, "AnimalID");
        f->Consumable = Text(*q, "Consumable");
        f->Method = Text(*q, "Method");
        f->TheDate = Date(*q, "TheDate");
        f->RateHd = Float(*q, "RateHd");
        f->Unit = Text(*q, "Unit");
        f->LabourCost = Float(*q, "LabourCost");
        f->FeedCost = Float(*q, "FeedCost");
        f->TotalCost = Float(*q, "TotalCost");
        f->JobNo = Int(*q, "JobNo");
        f->OperationID = Int(*q, "OperationID");
        // Feeds recorded under one job share this key.
        const QString key = QString::number(f->JobNo);
        List.Add(key, std::move(f));
    }
}

// Builds its statement as LoadSuppFeeds does, so Condition follows the same rules but names
// columns of SA_VetManuTask.
void LoadVetManuTasks(int AnimalID, TKeyedList<TVetManuTaskObj> &List, const QString &Condition)
{
    List.Clear();
    const std::unique_ptr<TovQuery> q = OpenForAnimal(QStringLiteral("SELECT * FROM SA_VetManuTask WHERE (AnimalID = "
                                                                     ":AnimalID)") +
                                                          WithCondition(Condition) +
                                                          QStringLiteral(" ORDER BY TheDate, JobNo"),
                                                      AnimalID);
    for (; !q->Eof(); q->Next()) {
        auto t = std::make_unique<TVetManuTaskObj>();
        t->ClientID = Int(*q, "ClientID");
        t->JobNo = Int(*q, "JobNo");
        t->AnimalID = Int(*q, "AnimalID");
        t->OperationID = Int(*q, "OperationID");
        t->ActivityID = Int(*q, "ActivityID");
        t->Activity = Text(*q, "Activity");
        t->Consumable = Text(*q, "Consumable");
        t->Method = Text(*q, "Method");
        t->TheDate = Date(*q, "TheDate");
        t->RateHd = Float(*q, "RateHd");
        t->Unit = Text(*q, "Unit");
        t->LabourCost = Float(*q, "LabourCost");
        t->UnitCost = Float(*q, "UnitCost");
        t->TotalCost = Float(*q, "TotalCost");
        // 0 here means that the row has no SafeDate, so test for it before comparing or showing
        // the date.
        t->SafeDate = Date(*q, "SafeDate");
        const QString key = QString::number(t->JobNo);
        List.Add(key, std::move(t));
    }
}

} // namespace AnimalHistory
