#include "vek/animals/BulkAdd.h"

#include "lib/ovdata/ovData.h"
#include "vek/animals/AnimalJobs.h"
#include "vek/animals/AnimalLifeCycle.h"
#include "vek/animals/Whereabouts.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Formulae.h"
#include "vek/db/dbUtil.h"

#include <cmath>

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

void Insert(const QString &Table, const dbUtil::TBoundValues &Columns)
{
    QStringList names, params;
    for (const auto &c : Columns) {
        names << QLatin1Char('[') + c.first + QLatin1Char(']');
        params << QLatin1Char(':') + c.first;
    }
    dbUtil::ExecBoundSQL(S("INSERT INTO ") + Table + S(" (") + names.join(S(", ")) + S(") VALUES (") +
                             params.join(S(", ")) + S(")"),
                         Columns);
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
    names.sort();
    return names;
}

QList<TTraitObj> LoadBulkAddTraits(bool BreedPlan, bool LambPlan, const QStringList &Excluded)
{
    QString sql = S("SELECT TraitID, TraitLongName, TraitType, ListItem, IsInBulkAdd, DecimalPlaces FROM SA_TraitList "
                    "WHERE (IsCurrent <> 0)");
    if (!BreedPlan)
        sql += S(" AND (Nz(IsBreedPlan, 0) = 0)");
    if (!LambPlan)
        sql += S(" AND (Nz(IsLambPlan, 0) = 0)");
    sql += S(" ORDER BY TraitLongName");
    QList<TTraitObj> out;
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(sql, {});
    for (q->First(); !q->Eof(); q->Next()) {
        const QString name = q->FieldByName(S("TraitLongName"))->AsString();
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
        out << t;
    }
    return out;
}

void SetTraitInBulkAdd(int TraitID, bool InBulkAdd)
{
    dbUtil::ExecBoundSQL(S("UPDATE SA_TraitList SET IsInBulkAdd = :b WHERE TraitID = :t"),
                         {{S("b"), InBulkAdd ? -1 : 0}, {S("t"), TraitID}});
}

int AddAnimal(const TTag &Tag, const TCommon &Common, int ClientID)
{
    int animalID = 0;
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        // Drawn until no animal has it (animals imported or made elsewhere may hold numbers of the sequence).
        do
            animalID = Formulae::GetNextPrimaryID();
        while (!dbUtil::OpenBoundQuery(S("SELECT AnimalID FROM SA_AllAnimals WHERE AnimalID = :a"), {{S("a"), animalID}})
                    ->IsEmpty());
        const bool born = Common.BirthDate > 0;
        Insert(S("SA_AllAnimals"), {{S("ClientID"), ClientID},
                                    {S("AnimalID"), animalID},
                                    {S("VisualID"), Tag.VisualID},
                                    {S("NLISID"), Text(Tag.NLISID)},
                                    {S("ElectronicID"), Text(Tag.ElectronicID)},
                                    {S("OtherID"), Text(SysUtils::LeftChars(Common.OtherID, 20))},
                                    {S("SireAID"), Common.SireAID >= 0 ? QVariant(Common.SireAID) : QVariant()},
                                    {S("DamAID"), Common.DamAID >= 0 ? QVariant(Common.DamAID) : QVariant()},
                                    {S("BirthDate"), born ? QVariant(std::trunc(double(Common.BirthDate))) : QVariant()},
                                    {S("Sex"), Common.Sex},
                                    {S("NickName"), Text(SysUtils::LeftChars(Common.NickName, 25))},
                                    {S("Tattoo"), Text(SysUtils::LeftChars(Common.Tattoo, 20))},
                                    {S("MobID"), Common.MobID},
                                    {S("PdkID"), Common.PdkID},
                                    {S("Status"), 0},
                                    {S("Comments"), Text(Common.Comments)},
                                    {S("OffFarm"), Common.OffFarm ? -1 : 0}});
        for (const TTraitValue &v : Common.Traits) {
            if (v.TraitType == 1 && v.TextValue.isEmpty())
                continue;
            dbUtil::TBoundValues columns{{S("ClientID"), ClientID},
                                         {S("AnimalID"), animalID},
                                         {S("TraitID"), v.TraitID},
                                         {S("TheDate"), std::trunc(double(Common.TraitDate))}};
            switch (v.TraitType) {
            case 0:
                columns.append({S("Rate"), v.Rate});
                break;
            case 1:
            case 2:
                columns.append({S("TextValue"), SysUtils::LeftChars(v.TextValue, 30)});
                break;
            case 3:
                columns.append({S("Boolean"), v.Boolean ? -1 : 0});
                break;
            default:
                columns.append({S("Date"), std::trunc(double(v.Date))});
                break;
            }
            // A record that cannot be stored is skipped; the animal's other rows stay.
            try {
                dbUtil::RunInSavepoint(dbUtil::MainDatabaseObject(), [&] { Insert(S("SA_TraitRecs"), columns); });
            } catch (const std::exception &) {
            }
        }
        const TDateTime placed = born ? TDateTime(std::trunc(double(Common.BirthDate))) : TDateTime(1);
        Whereabouts::InsertSAStkdPdk(animalID, -1, -1, -1, placed, -99, -99, Common.MobID, Common.PdkID, ClientID);
        AnimalJobs::InsertSAJob(animalID, -1, -1, placed, -1, -1, QString(), 0, 0, 0, ClientID);
        AnimalLifeCycle::SetVIDListAssignment(Tag.VisualID, true, animalID);
        if (born)
            AnimalLifeCycle::EnsurePerformanceInfo(animalID, placed);
    });
    return animalID;
}

} // namespace BulkAdd
