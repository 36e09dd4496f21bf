/*
 * Creates new animals in bulk from values they share plus one tag each, and supplies the lists of
 * traits and carcass columns to choose from. A TBatch is built once with the common values; it
 * reads the IDs already in use and keeps its insert statements prepared, and each Add then draws
 * an ID and writes the animal with its dependent rows in one transaction. Trait records are the
 * exception to all-or-nothing: a refused one is skipped while the animal stays. AddAnimal wraps
 * the same path for a single animal.
 */
#include "vek/animals/BulkAdd.h"

#include "lib/ovdata/ovData.h"
#include "vek/animals/AnimalJobs.h"
#include "vek/animals/AnimalLifeCycle.h"
#include "vek/animals/Whereabouts.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Formulae.h"
#include "vek/db/dbUtil.h"

#include <QSet>

#include <cmath>
#include <map>

namespace BulkAdd {

namespace {

QString S(const char *Text)
{
    return QString::fromLatin1(Text);
}

// A text, NULL when empty.
QVariant Text(const QString &Value)
{
    return Value.isEmpty() ? QVariant() : QVariant(Value);
}

} // namespace

QStringList GetCarcassColumnNames()
{
    QStringList names{
        "Abattoir Establishment Number", "Slaughter Date", "Kill Group", "Effective Electrical Stimulation",
        "Works Body No (abattoir)", "Dentition - permanent incisors", "Dentition Category", "Bruising - Left Side",
        "Bruising - Right Side", "Hot Std Carcass Wt kgs (tenths)", "Hot P8 Fat (mm)", "Hot P8 site damage flag",
        "Butt Profile/Muscle Score", "Cents per Kilo (Hot Wt)", "Chiller Quarter Site",
        "Chiller Marble Score (tenths)", "Chiller Marble Score Flag", "Chiller Meat Colour", "Chiller Fat Colour",
        "Chiller Meat Texture", "Chiller Rib Fat Depth (mm)", "Chiller Rib Fat damage flag", "Chiller EMA (sq cms)",
        "Chill Intramuscular Fat %", "Chill I/M Fat Description code", "Chiller pH (tenths)",
        "Tenderness (shear force kg) (tenth)", "Retail Yield % (tenth)", "Yield % Description Code",
        "Yield kg (tenth)", "Yield kg Description Flag", "Market Description Flag", "Trim Description Flag",
        "Chiller USDA Grade", "Chiller USDA KPH % (tenth)"};
    // Callers get the names in alphabetical order, not as written above, so a position in the list
    // shifts when a name is added.
    names.sort();
    return names;
}

QList<TTraitObj> LoadBulkAddTraits(bool BreedPlan, bool LambPlan, const QStringList &Excluded)
{
    // Nz turns a null plan flag into 0, so a trait that was never marked still appears when that
    // plan is switched off.
    QString sql = S("SELECT TraitID, TraitLongName, TraitType, ListItem, IsInBulkAdd, DecimalPlaces, ApplyRange, "
                    "RangeFrom, RangeTo FROM SA_TraitList WHERE (IsCurrent <> 0)");
    if (!BreedPlan)
        sql += S(" AND (Nz(IsBreedPlan, 0) = 0)");
    if (!LambPlan)
        sql += S(" AND (Nz(IsLambPlan, 0) = 0)");
    sql += S(" ORDER BY TraitLongName");
    QList<TTraitObj> out;
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(sql, {});
    for (q->First(); !q->Eof(); q->Next()) {
        const QString name = q->FieldByName(S("TraitLongName"))->AsString();
        // Compares the full stored name, before it is cut to 50 characters below.
        if (Excluded.contains(name))
            continue;
        TTraitObj t;
        t.ID = q->FieldByName(S("TraitID"))->AsInteger();
        t.LongName = SysUtils::LeftChars(name, 50);
        t.TraitType = quint8(TraitObjects::TraitTypeIndex(0, q->FieldByName(S("TraitType"))->AsString()));
        t.ListItem = q->FieldByName(S("ListItem"))->AsString();
        TField *bulk = q->FieldByName(S("IsInBulkAdd"));
        t.IsInBulkAdd = !bulk->IsNull() && bulk->AsInteger() != 0;
        TField *decimals = q->FieldByName(S("DecimalPlaces"));
        t.DecimalPlaces = decimals->IsNull() ? 0 : decimals->AsInteger();
        // The range the entry holds a value to, as the trait's own editor reads it.
        t.ApplyRange = q->FieldByName(S("ApplyRange"))->AsBoolean();
        // Both bounds are held as whole numbers in ten-thousandths: 12.5 becomes 125000. Rounding,
        // not truncating, keeps a bound whose product falls just short of a whole number from
        // ending one unit too low. A null bound becomes 0.
        for (const auto &[field, bound] : {std::pair{"RangeFrom", &t.RangeFrom}, std::pair{"RangeTo", &t.RangeTo}}) {
            TField *f = q->FieldByName(QLatin1String(field));
            *bound = f->IsNull() ? 0 : qint64(std::llround(f->AsFloat() * 10000));
        }
        out << t;
    }
    return out;
}

void SetTraitInBulkAdd(int TraitID, bool InBulkAdd)
{
    // True is written as -1; LoadBulkAddTraits accepts any value other than 0.
    dbUtil::ExecBoundSQL(S("UPDATE SA_TraitList SET IsInBulkAdd = :b WHERE TraitID = :t"),
                         {{S("b"), InBulkAdd ? -1 : 0}, {S("t"), TraitID}});
}

namespace {

// A statement prepared once and run with new values: its parameters are parsed and its translation looked up once.
class TKeptStatement {
public:
    explicit TKeptStatement(const QString &Sql)
    {
        FQuery.SetDatabaseName(dbUtil::CurrentDataAlias);
        FQuery.SetSQL(Sql);
    }
    // Only the values change between runs, so the names bound here must be those of the parameters
    // in the constructor's SQL.
    void Exec(const dbUtil::TBoundValues &Values)
    {
        dbUtil::BindValues(FQuery, Values);
        FQuery.ExecSQL();
    }

private:
    TovQuery FQuery;
};

// Each column name also serves as its parameter name: table T with columns A and B gives "INSERT
// INTO T ([A], [B]) VALUES (:A, :B)". Bound values must therefore use the exact column names. The
// brackets allow names such as Date that are also SQL words.
QString InsertSql(const QString &Table, const QStringList &Columns)
{
    QStringList names, params;
    for (const QString &c : Columns) {
        names << QLatin1Char('[') + c + QLatin1Char(']');
        params << QLatin1Char(':') + c;
    }
    return S("INSERT INTO ") + Table + S(" (") + names.join(S(", ")) + S(") VALUES (") + params.join(S(", ")) + S(")");
}

// The value column of a trait type.
QString ValueColumn(quint8 TraitType)
{
    // Types 1 and 2 share the text column, and everything above 3 is stored as a date. The switch
    // over the trait values in TBatch::Add has to follow the same grouping.
    switch (TraitType) {
    case 0:
        return S("Rate");
    case 1:
    case 2:
        return S("TextValue");
    case 3:
        return S("Boolean");
    default:
        return S("Date");
    }
}

// The SQL needs a parameter Low and the ID as its first column; repeated IDs collapse in the set.
QSet<int> IDsFrom(const QString &Sql, int Low)
{
    QSet<int> out;
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(Sql, {{S("Low"), Low}});
    for (q->First(); !q->Eof(); q->Next())
        out.insert(q->Field(0)->AsInteger());
    return out;
}

} // namespace

// What lives as long as the batch: the shared values, the ID sets and the prepared statements, so
// that adding many animals does not repeat this work for each one.
struct TBatch::TData {
    TCommon Common;
    int ClientID = 0;
    // IDs at or above the counter that are in use already: animals (never drawn), tags still assigned to them
    // (released when the new animal takes its tag) and performance rows (the new animal then gets none).
    QSet<int> TakenIDs, TaggedIDs, PerformanceIDs;
    TKeptStatement AnimalInsert{InsertSql(
        S("SA_AllAnimals"), {S("ClientID"), S("AnimalID"), S("VisualID"), S("NLISID"), S("ElectronicID"), S("OtherID"),
                             S("SireAID"), S("DamAID"), S("BirthDate"), S("Sex"), S("NickName"), S("Tattoo"), S("MobID"),
                             S("PdkID"), S("Status"), S("Comments"), S("OffFarm"), S("RecalcWhereabouts")})};
    // The value column depends on the trait type, so one statement cannot serve them all; each
    // type gets its own.
    std::map<quint8, std::unique_ptr<TKeptStatement>> TraitInserts; // by trait type
    QList<dbUtil::TBoundValues> TraitRows;                            // the common part of each record

    TKeptStatement &TraitInsert(quint8 TraitType)
    {
        // Looking up a new type creates an empty slot, which is filled through the reference;
        // later records of that type reuse the statement.
        std::unique_ptr<TKeptStatement> &st = TraitInserts[TraitType];
        if (!st)
            st = std::make_unique<TKeptStatement>(InsertSql(
                S("SA_TraitRecs"), {S("ClientID"), S("AnimalID"), S("TraitID"), S("TheDate"), ValueColumn(TraitType)}));
        return *st;
    }
};

TBatch::TBatch(const TCommon &Common, int ClientID) : d(std::make_unique<TData>())
{
    d->Common = Common;
    d->ClientID = ClientID;
    // The counter only grows (a lagging one is lifted above the job counter): no ID below it is drawn.
    const int low = dbUtil::GetSQLIntegerEx(S("SELECT Nz(PrimaryId, 0) FROM Formulae"), 0, dbUtil::CurrentDataAlias);
    // Read once per batch. The lower limit keeps the sets small, as IDs under the counter are
    // never handed out again.
    d->TakenIDs = IDsFrom(S("SELECT AnimalID FROM SA_AllAnimals WHERE AnimalID >= :Low"), low);
    d->TaggedIDs = IDsFrom(S("SELECT AssignedTo FROM SA_VIDList WHERE AssignedTo >= :Low"), low);
    d->PerformanceIDs = IDsFrom(S("SELECT AnimalID FROM SA_PerformanceInfo WHERE AnimalID >= :Low"), low);
}

// Defined here because destroying the unique_ptr needs the complete TData, which exists only in
// this source file.
TBatch::~TBatch() = default;

// Order matters: the ID is drawn first, then the animal's row is inserted, then the rows that
// refer to it. An exception outside the trait records undoes the whole animal and reaches the
// caller.
int TBatch::Add(const TTag &Tag)
{
    const TCommon &common = d->Common;
    const int clientID = d->ClientID;
    int animalID = 0;
    TDatabase *db = dbUtil::MainDatabaseObject();
    dbUtil::RunInTransaction(db, [&] {
        // Drawn until no animal has it (animals imported or made elsewhere may hold numbers of the sequence).
        do
            animalID = Formulae::GetNextPrimaryID();
        while (d->TakenIDs.contains(animalID));
        // A birth date loses its time of day, so 45000.75 is placed on 45000. Without one, the
        // movement and job rows are dated day 1, while the animal's own BirthDate stays null.
        const bool born = common.BirthDate > 0;
        const TDateTime placed = born ? TDateTime(std::trunc(double(common.BirthDate))) : TDateTime(1);
        // Its only movement row puts it on the chosen mob and paddock: the whereabouts are written with the row.
        d->AnimalInsert.Exec({{S("ClientID"), clientID},
                              {S("AnimalID"), animalID},
                              {S("VisualID"), Tag.VisualID},
                              {S("NLISID"), Text(Tag.NLISID)},
                              {S("ElectronicID"), Text(Tag.ElectronicID)},
                              {S("OtherID"), Text(SysUtils::LeftChars(common.OtherID, 20))},
                              {S("SireAID"), common.SireAID >= 0 ? QVariant(common.SireAID) : QVariant()},
                              {S("DamAID"), common.DamAID >= 0 ? QVariant(common.DamAID) : QVariant()},
                              {S("BirthDate"), born ? QVariant(double(placed)) : QVariant()},
                              {S("Sex"), common.Sex},
                              {S("NickName"), Text(SysUtils::LeftChars(common.NickName, 25))},
                              {S("Tattoo"), Text(SysUtils::LeftChars(common.Tattoo, 20))},
                              {S("MobID"), common.MobID},
                              {S("PdkID"), common.PdkID},
                              {S("Status"), 0},
                              {S("Comments"), Text(common.Comments)},
                              {S("OffFarm"), common.OffFarm ? -1 : 0},
                              {S("RecalcWhereabouts"), 0}});
        // The records are prepared in full before any is written, because a refusal means running
        // them a second time.
        QList<std::pair<quint8, dbUtil::TBoundValues>> records;
        for (const TTraitValue &v : common.Traits) {
            QVariant value;
            // An empty text of type 1 produces no record at all, as the continue moves on to the
            // next trait, whereas an empty text of type 2 is stored. Texts are cut to 30
            // characters and dates lose their time.
            switch (v.TraitType) {
            case 0:
                value = v.Rate;
                break;
            case 1:
                if (v.TextValue.isEmpty())
                    continue;
                value = SysUtils::LeftChars(v.TextValue, 30);
                break;
            case 2:
                value = SysUtils::LeftChars(v.TextValue, 30);
                break;
            case 3:
                value = v.Boolean ? -1 : 0;
                break;
            default:
                value = std::trunc(double(v.Date));
                break;
            }
            records.append({v.TraitType,
                            {{S("ClientID"), clientID},
                             {S("AnimalID"), animalID},
                             {S("TraitID"), v.TraitID},
                             {S("TheDate"), std::trunc(double(common.TraitDate))},
                             {ValueColumn(v.TraitType), value}}});
        }
        // All records under one savepoint; when one is refused they go again one by one, each under its own, so
        // only the refused ones are skipped and the animal's other rows stay.
        if (!records.isEmpty()) {
            // With five records of which the third is refused, the first attempt is rolled back as
            // a whole and the second pass stores the other four. The normal case needs only one
            // savepoint.
            try {
                dbUtil::RunInSavepoint(db, [&] {
                    for (const auto &[type, values] : records)
                        d->TraitInsert(type).Exec(values);
                });
            } catch (const std::exception &) {
                for (const auto &record : records)
                    try {
                        dbUtil::RunInSavepoint(db, [&] { d->TraitInsert(record.first).Exec(record.second); });
                    } catch (const std::exception &) {
                    }
            }
        }
        // The movement and job rows use the same day, and the mob and paddock match those in the
        // animal's row, which was written with RecalcWhereabouts at 0.
        Whereabouts::InsertSAStkdPdkRow(animalID, -1, -1, -1, placed, -99, -99, common.MobID, common.PdkID, clientID);
        AnimalJobs::InsertSAJob(animalID, -1, -1, placed, -1, -1, QString(), 0, 0, 0, clientID);
        // The fuller call is needed only if the drawn ID still has a tag assigned to it; for other
        // IDs the plain assignment is enough.
        if (d->TaggedIDs.contains(animalID))
            AnimalLifeCycle::SetVIDListAssignment(Tag.VisualID, true, animalID);
        else
            AnimalLifeCycle::SetVIDListAssignmentOnly(Tag.VisualID, true, animalID);
        // The first performance row starts from the birth date, so an animal without one gets
        // none, nor does an ID that already has such a row.
        if (born && !d->PerformanceIDs.contains(animalID))
            AnimalLifeCycle::InsertFirstPerformanceInfo(animalID, placed);
    });
    return animalID;
}

int AddAnimal(const TTag &Tag, const TCommon &Common, int ClientID)
{
    // Builds a whole batch, with its three ID queries, for one animal; a caller with many tags
    // should keep one TBatch and call Add for each.
    return TBatch(Common, ClientID).Add(Tag);
}

} // namespace BulkAdd
