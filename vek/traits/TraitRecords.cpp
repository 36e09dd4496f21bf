/*
 * Reads and writes an animal's weighings, trait records and breed values, and lists the traits and
 * breed values to choose from. Each Save function makes its changes inside one transaction, so a
 * replaced row is not lost if the insert after it fails. Dates pass through Day both when stored
 * and when searched for, which is what lets a search by day match. Range limits of traits and
 * breed values are converted with Fixed4 on loading, and InTraitRange converts the entered value
 * the same way. The range checks are separate calls: the Save functions do not make them.
 */
#include "vek/traits/TraitRecords.h"

#include "lib/ovdata/ovData.h"
#include "vek/animals/RegisterUtils.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSBoundSQL.h"
#include "vek/traits/RecordFields.h"

#include <cmath>

namespace TraitRecords {

namespace {

using LSBoundSQL::TBinds;
using namespace RecordFields;

// Exceptions must leave Work for the transaction to see them, so the functions passed in do not
// catch any.
void Transaction(const std::function<void()> &Work)
{
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), Work);
}

QString Number(double Value)
{
    // Up to 15 significant digits without padding zeros: 350.5 shows as "350.5". The default of 6
    // digits would show 1234567 as 1.23457e+06.
    return QString::number(Value, 'g', 15);
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Weighings

QString WeightRangeProblem(int AnimalID, const QString &VisualID, TDateTime Date, double Weight)
{
    // The animal's mob gives its category; off any mob its tag does.
    const std::unique_ptr<TovQuery> animal =
        LSBoundSQL::Open(S("SELECT MobID FROM SA_AllAnimals WHERE AnimalID = :a"), {{S("a"), AnimalID}});
    // An unknown animal and one without a mob both become -1, which leaves the weight type to be
    // found without a mob.
    const int mob = animal->IsEmpty() || animal->Field(0)->IsNull() ? -1 : animal->Field(0)->AsInteger();
    const int weightID = RegisterUtils::GetWeightIDForAnimal(AnimalID, VisualID, mob < 0 ? -1 : mob, 0, Date, QString());
    // An empty result means there is no objection. That covers no matching weight type, a type
    // that is not found, and one whose range is switched off.
    if (weightID < 0)
        return {};
    const std::unique_ptr<TovQuery> q =
        LSBoundSQL::Open(S("SELECT WeightName, ApplyRange, RangeFrom, RangeTo FROM SA_WeightList WHERE WeightID = :w"),
                         {{S("w"), weightID}});
    if (q->IsEmpty() || !Bool(*q, "ApplyRange"))
        return {};
    const double from = Float(*q, "RangeFrom"), to = Float(*q, "RangeTo");
    // Both limits are allowed. With a range of 200 to 300, a weight of 300 passes and 300.5 gets
    // the message.
    if (Weight >= from && Weight <= to)
        return {};
    return S("Please enter a Weight that is within range. Weight type [") + q->FieldByName(S("WeightName"))->AsString() +
           S("] Range ") + Number(from) + S(" to ") + Number(to);
}

// Looks at the day's weighings of every weight type and takes the one with the lowest AutoRecID.
// Weight may be null when only the existence matters, and it is left untouched when the result is
// false.
bool WeighingOnDay(int AnimalID, TDateTime Date, double *Weight)
{
    const std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        S("SELECT Weight FROM SA_WeightRecs WHERE AnimalID = :a AND TheDate = :d ORDER BY AutoRecID"),
        {{S("a"), AnimalID}, {S("d"), Day(Date)}});
    if (q->IsEmpty())
        return false;
    if (Weight)
        *Weight = Float(*q, "Weight");
    return true;
}

// Removes the day's weighings of all weight types, the same set WeighingOnDay searches, whereas
// SaveWeighing usually replaces just one type.
int DeleteWeighingsOnDay(int AnimalID, TDateTime Date)
{
    return LSBoundSQL::Exec(S("DELETE FROM SA_WeightRecs WHERE AnimalID = :a AND TheDate = :d"),
                            {{S("a"), AnimalID}, {S("d"), Day(Date)}});
}

// Old is null for a new weighing and holds the record as it was before an edit. The old row is
// deleted by Old's animal and day, then the new one is inserted, so an edit may move the weighing
// to another day.
void SaveWeighing(const TWeighing &Weighing, const TWeighing *Old, int ClientID)
{
    // An edit keeps the weight type of the old record; a different WeightID in Weighing is
    // ignored.
    const int weightID = Old ? Old->WeightID : Weighing.WeightID;
    Transaction([&] {
        // A new weighing replaces one of the same type on the same day, while weighings of other
        // types on that day stay.
        if (!Old)
            LSBoundSQL::Exec(S("DELETE FROM SA_WeightRecs WHERE AnimalID = :a AND WeightID = :w AND TheDate = :d"),
                             {{S("a"), Weighing.AnimalID}, {S("w"), weightID}, {S("d"), Day(Weighing.TheDate)}});
        else if (Old->WeightID >= 0)
            LSBoundSQL::Exec(S("DELETE FROM SA_WeightRecs WHERE AnimalID = :a AND WeightID = :w AND TheDate = :d"),
                             {{S("a"), Old->AnimalID}, {S("w"), Old->WeightID}, {S("d"), Day(Old->TheDate)}});
        else
            LSBoundSQL::Exec(S("DELETE FROM SA_WeightRecs WHERE AnimalID = :a AND TheDate = :d"),
                             {{S("a"), Old->AnimalID}, {S("d"), Day(Old->TheDate)}});
        LSBoundSQL::Insert(S("SA_WeightRecs"), {{S("ClientID"), ClientID},
                                                {S("AnimalID"), Weighing.AnimalID},
                                                {S("TheDate"), Day(Weighing.TheDate)},
                                                {S("WeightID"), weightID},
                                                {S("Weight"), Weighing.Weight},
                                                {S("Comment"), LSBoundSQL::TextOrNull(Weighing.Comment)},
                                                {S("IsValidWeight"), -1}});
    });
}

// ---------------------------------------------------------------------------------------------------------------
// Trait records

namespace {

// The row must have all columns of kTraitColumns, as each is fetched by name. The range goes in as
// Fixed4 values, the form InTraitRange compares, so the limits must not be read as plain numbers.
TTraitObj TraitFrom(TovQuery &Q)
{
    TTraitObj t;
    t.ID = Q.FieldByName(S("TraitID"))->AsInteger();
    t.LongName = SysUtils::LeftChars(Q.FieldByName(S("TraitLongName"))->AsString(), 50);
    t.TraitType = quint8(TraitObjects::TraitTypeIndex(0, Q.FieldByName(S("TraitType"))->AsString()));
    t.ListItem = Q.FieldByName(S("ListItem"))->AsString();
    t.ApplyRange = Bool(Q, "ApplyRange");
    t.RangeFrom = Fixed4(Float(Q, "RangeFrom"));
    t.RangeTo = Fixed4(Float(Q, "RangeTo"));
    t.Unit = Q.FieldByName(S("Unit"))->AsString();
    t.CreateType = Q.FieldByName(S("CreateType"))->AsString();
    t.DecimalPlaces = Q.FieldByName(S("DecimalPlaces"))->IsNull() ? 0 : Q.FieldByName(S("DecimalPlaces"))->AsInteger();
    return t;
}

// Shared by the list and the single load so that both satisfy TraitFrom; a field added there needs
// its column here. The trailing blank lets a WHERE follow directly.
const char *kTraitColumns = "SELECT TraitID, TraitLongName, TraitType, ListItem, ApplyRange, RangeFrom, RangeTo, Unit, "
                            "CreateType, DecimalPlaces FROM SA_TraitList ";

} // namespace

// Builds the condition from the choice, each switch narrowing it further. A trait flagged for both
// plans needs both of them enabled and shown. With both plans and ShowOther off the conditions
// contradict each other and the list is empty.
QList<TTraitObj> EditorTraits(const TTraitChoice &Choice)
{
    QString sql = S(kTraitColumns) + S("WHERE (IsCurrent <> 0) AND (UCase(CreateType) = :k)");
    // Nz turns a NULL flag into 0. A plain comparison with NULL would drop traits whose flag was
    // never set.
    if (!(Choice.BreedPlan && Choice.ShowBP))
        sql += S(" AND (Nz(IsBreedPlan, 0) = 0)");
    if (!(Choice.LambPlan && Choice.ShowLP))
        sql += S(" AND (Nz(IsLambPlan, 0) = 0)");
    if (!Choice.ShowOther)
        sql += S(" AND ((Nz(IsBreedPlan, 0) <> 0) OR (Nz(IsLambPlan, 0) <> 0))");
    TBinds binds{{S("k"), Choice.Single ? S("S") : S("M")}};
    if (Choice.Enterprise) {
        sql += S(" AND TraitID IN (SELECT TraitID FROM SA_LocalTraits WHERE ClientID = :c)");
        // The bind is added together with the text that uses :c, so the binds and the placeholders
        // stay in step.
        binds.append({S("c"), Choice.ClientID});
    }
    sql += S(" ORDER BY TraitLongName");
    QList<TTraitObj> out;
    const std::unique_ptr<TovQuery> q = LSBoundSQL::Open(sql, binds);
    for (q->First(); !q->Eof(); q->Next())
        out << TraitFrom(*q);
    return out;
}

// Does not test IsCurrent, so a trait that EditorTraits no longer offers can still be loaded for
// an existing record. Trait is unchanged when the result is false.
bool LoadEditorTrait(int TraitID, TTraitObj &Trait)
{
    const std::unique_ptr<TovQuery> q = LSBoundSQL::Open(S(kTraitColumns) + S("WHERE TraitID = :t"), {{S("t"), TraitID}});
    if (q->IsEmpty())
        return false;
    Trait = TraitFrom(*q);
    return true;
}

bool TraitRecordOnDate(int AnimalID, int TraitID, TDateTime Date)
{
    const std::unique_ptr<TovQuery> q =
        LSBoundSQL::Open(S("SELECT COUNT(*) FROM SA_TraitRecs WHERE AnimalID = :a AND TraitID = :t AND TheDate = :d"),
                         {{S("a"), AnimalID}, {S("t"), TraitID}, {S("d"), Day(Date)}});
    // COUNT(*) returns a row even when nothing matches, so no test for an empty result is needed.
    return q->Field(0)->AsInteger() > 0;
}

int DeleteTraitRecordOnDate(int AnimalID, int TraitID, TDateTime Date)
{
    return LSBoundSQL::Exec(S("DELETE FROM SA_TraitRecs WHERE AnimalID = :a AND TraitID = :t AND TheDate = :d"),
                            {{S("a"), AnimalID}, {S("t"), TraitID}, {S("d"), Day(Date)}});
}

bool InTraitRange(const TTraitObj &Trait, double Value)
{
    if (!Trait.ApplyRange)
        return true;
    // The value is converted just like the limits, so one equal to a limit compares equal and
    // passes; both ends are included.
    const qint64 v = Fixed4(Value);
    return v >= Trait.RangeFrom && v <= Trait.RangeTo;
}

namespace {

// The value columns of the record's type; the others are left NULL.
TBinds ValueColumns(const TTraitRecObj &Record)
{
    // Exactly one value column is chosen by the type. Texts are cut to 30 characters. The default
    // branch takes every type above 3 as a date, and that Date is the recorded value, not TheDate,
    // the day of the record.
    switch (Record.TraitType) {
    case 0:
        return {{S("Rate"), Record.Rate}};
    case 1:
    case 2:
        return {{S("TextValue"), LSBoundSQL::TextOrNull(SysUtils::LeftChars(Record.TextValue, 30))}};
    case 3:
        return {{S("Boolean"), LSBoundSQL::YesNo(Record.Boolean)}};
    default:
        return {{S("Date"), Day(Record.Date)}};
    }
}

// The AutoRecID of the first row the condition finds, or 0.
int FindTraitRow(const QString &Condition, const TBinds &Binds)
{
    const std::unique_ptr<TovQuery> q =
        LSBoundSQL::Open(S("SELECT AutoRecID FROM SA_TraitRecs WHERE ") + Condition + S(" ORDER BY AutoRecID"), Binds);
    return q->IsEmpty() ? 0 : q->Field(0)->AsInteger();
}

} // namespace

// Chooses between updating and inserting. A Single trait has one row per animal whatever its date,
// so an existing row is updated and takes the new date. Otherwise an added record updates the row
// of its own day if there is one, and an edited record replaces those of the day it was opened
// with.
void SaveTraitRecord(int AnimalID, const TTraitRecObj &Record, bool Add, bool Single, TDateTime DateAtOpening,
                     int ClientID)
{
    const TBinds animalTrait{{S("a"), AnimalID}, {S("t"), Record.TraitID}};
    TBinds onDay = animalTrait;
    // An edit has to look for the day the record had when opened, as the user may have changed
    // TheDate since. Opened on 3 May and saved as 5 May, the row of 3 May is the one to go.
    onDay.append({S("d"), Day(Add ? Record.TheDate : DateAtOpening)});
    TBinds columns{{S("ClientID"), ClientID},     {S("AnimalID"), AnimalID},       {S("TraitID"), Record.TraitID},
                   {S("TheDate"), Day(Record.TheDate)}, {S("Comment"), LSBoundSQL::TextOrNull(Record.Comment)},
                   {S("IsValidTrait"), -1}};
    columns.append(ValueColumns(Record));
    const QString anyDay = S("AnimalID = :a AND TraitID = :t");
    const QString thatDay = anyDay + S(" AND TheDate = :d");
    Transaction([&] {
        int row = 0;
        if (Single)
            row = FindTraitRow(anyDay, animalTrait);
        // Still 0 here means either that the trait is not Single or that the animal has no row for
        // it yet.
        if (Add && row == 0)
            row = FindTraitRow(thatDay, onDay);
        if (!Add && !Single) {
            // Deletes rather than updates, so several rows on the opening day are reduced to the
            // one inserted below.
            LSBoundSQL::Exec(S("DELETE FROM SA_TraitRecs WHERE ") + thatDay, onDay);
            row = 0;
        }
        if (row > 0)
            LSBoundSQL::Update(S("SA_TraitRecs"), S("AutoRecID"), row, columns);
        else
            LSBoundSQL::Insert(S("SA_TraitRecs"), columns);
    });
}

// ---------------------------------------------------------------------------------------------------------------
// Breeding values

QList<TTraitObj> CurrentBreedValues()
{
    QList<TTraitObj> out;
    const std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        S("SELECT BreedValueID, LongName, ApplyRange, RangeFrom, RangeTo, DecimalPlaces FROM SA_BreedValues WHERE "
          "IsCurrent <> 0 ORDER BY LongName"),
        {});
    for (q->First(); !q->Eof(); q->Next()) {
        TTraitObj t;
        t.ID = q->FieldByName(S("BreedValueID"))->AsInteger();
        t.LongName = SysUtils::LeftChars(q->FieldByName(S("LongName"))->AsString(), 50);
        t.ApplyRange = Bool(*q, "ApplyRange");
        t.RangeFrom = Fixed4(Float(*q, "RangeFrom"));
        t.RangeTo = Fixed4(Float(*q, "RangeTo"));
        t.DecimalPlaces = int(Float(*q, "DecimalPlaces"));
        out << t;
    }
    return out;
}

QList<std::pair<int, QString>> BreedItems()
{
    QList<std::pair<int, QString>> out;
    const std::unique_ptr<TovQuery> q = LSBoundSQL::Open(S("SELECT BreedID, Breed FROM QV_Breeds ORDER BY Breed"), {});
    for (q->First(); !q->Eof(); q->Next())
        out.append({q->Field(0)->AsInteger(), q->Field(1)->AsString()});
    return out;
}

// Answers for one day only, while SaveBreedValueRecord replaces records of any day. False
// therefore does not mean that saving replaces nothing.
bool BreedValueOnDate(int AnimalID, int BreedValueID, TDateTime Date)
{
    const std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        S("SELECT BreedValueID FROM SA_BreedValueRecs WHERE AnimalID = :a AND BreedValueID = :b AND TheDate = :d"),
        {{S("a"), AnimalID}, {S("b"), BreedValueID}, {S("d"), Day(Date)}});
    return !q->IsEmpty();
}

bool InBreedValueRange(const TTraitObj &BreedValue, double Value)
{
    return InTraitRange(BreedValue, Value);
}

// An animal keeps one record per breed value: the delete has no date condition, so saving a value
// for 2 June also removes one from 1 March.
void SaveBreedValueRecord(int AnimalID, const TBreedValueRecord &Record, int ClientID)
{
    Transaction([&] {
        LSBoundSQL::Exec(S("DELETE FROM SA_BreedValueRecs WHERE AnimalID = :a AND BreedValueID = :b"),
                         {{S("a"), AnimalID}, {S("b"), Record.BreedValueID}});
        LSBoundSQL::Insert(S("SA_BreedValueRecs"),
                           {{S("ClientID"), ClientID},
                            {S("AnimalID"), AnimalID},
                            {S("TheDate"), Day(Record.TheDate)},
                            {S("Rate"), Record.Rate},
                            {S("Accuracy"), Record.Accuracy},
                            {S("Comment"), LSBoundSQL::TextOrNull(Record.Comment)},
                            {S("BreedValueID"), Record.BreedValueID},
                            {S("BreedID"), Record.BreedID >= 0 ? QVariant(Record.BreedID) : QVariant()},
                            {S("IsValidBreedValue"), -1}});
    });
}

} // namespace TraitRecords
