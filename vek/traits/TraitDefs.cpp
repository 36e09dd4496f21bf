/*
 * Reads and writes the definition tables behind animal recording through bound SQL: traits, tasks,
 * weight types, the client's choice among them, and breed values and indexes. Callers hand in and
 * get back plain structs. The small helpers at the top turn these into bound values, run the
 * statements and read rows back. Saves and deletions put their statements in one lambda given to
 * Transaction, so a definition and the rows depending on it change together. No state is kept
 * between calls. Trait, weight type and task IDs come from one source, Formulae::GetNextPrimaryID,
 * and SA_TaskRecs and SA_LocalTraits store weight type IDs in their TraitID column beside trait
 * IDs.
 */
#include "vek/traits/TraitDefs.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/SysUtils.h"
#include "vek/animals/BulkAdd.h"
#include "vek/animals/TraitObjects.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Formulae.h"
#include "vek/db/dbUtil.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace TraitDefs {

using SysUtils::CompareText;
using SysUtils::LeftChars;
using SysUtils::SameText;

namespace {

using dbUtil::TBoundValues;

// Reads the bytes as Latin-1, so SQL and field names written as plain literals in this file must
// stay within that character set.
QString S(const char *Text)
{
    return QString::fromLatin1(Text);
}

// Runs the statement with those of the values it names (an insert and an update of one row share one list).
void Exec(const char *Sql, const TBoundValues &Values)
{
    // A value is passed on only if the SQL holds a colon, its name and then a word boundary.
    // Without the boundary, a value called Trait would also be taken as used by a statement that
    // names just :TraitID. The match is case sensitive, so the list and the SQL must spell a name
    // alike.
    const QString sql = S(Sql);
    TBoundValues used;
    for (const auto &value : Values)
        if (sql.contains(QRegularExpression(QStringLiteral(":%1\\b").arg(value.first))))
            used << value;
    dbUtil::ExecBoundSQL(sql, used);
}

// Binds the list exactly as given, without the filtering that Exec does, so callers must pass just
// the values their SELECT names. The caller owns the query, and it ends with the unique_ptr.
std::unique_ptr<TovQuery> Open(const QString &Sql, const TBoundValues &Values = {})
{
    return dbUtil::OpenBoundQuery(Sql, Values);
}

// Expects a statement whose first column is the number. A result without rows counts as 0.
int Count(const QString &Sql, const TBoundValues &Values)
{
    const std::unique_ptr<TovQuery> q = Open(Sql, Values);
    return q->Eof() ? 0 : q->Field(0)->AsInteger();
}

// True is stored as -1, not 1. The range conditions compare IsValidTrait with exactly -1, while
// most other tests in this file ask for <> 0.
int Flag(bool Value)
{
    return Value ? -1 : 0;
}

// A NULL flag reads as false, and any value other than 0 as true, so both -1 and 1 are accepted.
bool Bool(TovQuery &Q, const char *Field)
{
    TField *f = Q.FieldByName(S(Field));
    return !f->IsNull() && f->AsInteger() != 0;
}

QString Text(TovQuery &Q, const char *Field)
{
    TField *f = Q.FieldByName(S(Field));
    return f->IsNull() ? QString() : f->AsString();
}

// The lambdas passed here capture locals by reference, and callers use the results as soon as this
// returns, so Work has to run to its end within the call.
void Transaction(const std::function<void()> &Work)
{
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), Work);
}

// The services' conditions on a definition table ("" when both are on).
QString ServiceConditions(const TServiceFilter &Services, const QString &Table)
{
    // Each piece starts with AND, so the statement it is added to must already have a WHERE; that
    // is why some callers write WHERE 1 = 1. Table is pasted into the text and must be the name or
    // alias used in that FROM. A NULL service flag counts as not belonging to the service, which
    // needs its own test because NULL = 0 is not true in SQL.
    QString out;
    if (!Services.BreedPlan)
        out += QStringLiteral(" AND (%1.IsBreedPlan = 0 OR %1.IsBreedPlan IS NULL)").arg(Table);
    if (!Services.LambPlan)
        out += QStringLiteral(" AND (%1.IsLambPlan = 0 OR %1.IsLambPlan IS NULL)").arg(Table);
    return out;
}

bool Listed(const QStringList &Names, const QString &Name)
{
    return std::any_of(Names.begin(), Names.end(), [&](const QString &n) { return SameText(n, Name); });
}

// The SQL must name :Name and return the ID as its first column. No match gives 0, which callers
// take as "none"; if several rows match, the first one is used.
int IDByName(const char *Sql, const QString &Name)
{
    const std::unique_ptr<TovQuery> q = Open(S(Sql), {{QStringLiteral("Name"), Name.trimmed()}});
    return q->Eof() ? 0 : q->Field(0)->AsInteger();
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Traits

bool LoadTrait(int TraitID, TTraitDef &Trait)
{
    const std::unique_ptr<TovQuery> q =
        Open(S("SELECT * FROM SA_TraitList WHERE TraitID = :ID"), {{QStringLiteral("ID"), TraitID}});
    // The check comes before the first assignment, so Trait keeps its former content when the ID
    // is unknown.
    if (q->Eof())
        return false;
    Trait.TraitID = TraitID;
    Trait.LongName = Text(*q, "TraitLongName");
    Trait.ShortName = Text(*q, "TraitShortName");
    Trait.TraitType = Text(*q, "TraitType");
    Trait.CreateType = Text(*q, "CreateType");
    Trait.Comment = Text(*q, "Comment");
    Trait.ListItem = Text(*q, "ListItem");
    Trait.Unit = Text(*q, "Unit");
    Trait.ExportName = Text(*q, "ExportName");
    Trait.IARColumnHeading = Text(*q, "IARColumnHeading");
    Trait.ApplyRange = Bool(*q, "ApplyRange");
    Trait.RangeFrom = q->FieldByName(S("RangeFrom"))->AsFloat();
    Trait.RangeTo = q->FieldByName(S("RangeTo"))->AsFloat();
    Trait.DecimalPlaces = q->FieldByName(S("DecimalPlaces"))->AsInteger();
    Trait.IsCurrent = Bool(*q, "IsCurrent");
    Trait.IsNotDeletable = Bool(*q, "IsNotDeletable");
    Trait.IsBreedPlan = Bool(*q, "IsBreedPlan");
    Trait.IsLambPlan = Bool(*q, "IsLambPlan");
    Trait.ValidateOnImport = Bool(*q, "ValidateOnImport");
    Trait.IARColumn = Bool(*q, "IARColumn");
    return true;
}

bool TraitNameTaken(const QString &LongName)
{
    return dbUtil::NameTaken(QStringLiteral("SA_TraitList"), QStringLiteral("TraitLongName"), LongName);
}

// Built on TraitOutline, so the names come in the same order and through the same filters as the
// pairs with IDs.
QStringList TraitOutlineNames(const TTraitOutline &Filter)
{
    QStringList out;
    for (const auto &[id, name] : TraitOutline(Filter))
        out << name;
    return out;
}

QList<std::pair<int, QString>> TraitOutline(const TTraitOutline &Filter)
{
    // The column positions matter: the loop below reads the name from field 0 and the ID from
    // field 2. IsCurrent is not tested, so traits that are no longer current are listed too.
    QString sql = S("SELECT SA_TraitList.TraitLongName, SA_TraitList.TraitType, SA_TraitList.TraitID FROM SA_TraitList");
    TBoundValues values;
    if (Filter.ClientOnly) {
        sql += S(" INNER JOIN SA_LocalTraits ON SA_TraitList.TraitID = SA_LocalTraits.TraitID");
        sql += S(" WHERE SA_LocalTraits.ClientID = :ClientID");
        // The value is added in this branch alone because the other statement has no :ClientID and
        // Open does not drop unused values.
        values << std::pair(QStringLiteral("ClientID"), Filter.ClientID);
    } else {
        sql += S(" WHERE 1 = 1");
    }
    sql += ServiceConditions(Filter.Services, QStringLiteral("SA_TraitList"));
    sql += Filter.ByType ? S(" ORDER BY SA_TraitList.TraitType, SA_TraitList.TraitLongName")
                         : S(" ORDER BY SA_TraitList.TraitLongName");
    QList<std::pair<int, QString>> out;
    // The join yields one row per SA_LocalTraits row, so a trait with two rows for the client
    // would come twice. The set keeps the first: IDs 7, 7, 9 give 7, 9.
    QSet<int> seen;
    const std::unique_ptr<TovQuery> q = Open(sql, values);
    for (q->First(); !q->Eof(); q->Next()) {
        const QString name = q->Field(0)->AsString();
        const int id = q->Field(2)->AsInteger();
        if (!Listed(Filter.HiddenNames, name) && !seen.contains(id)) {
            seen.insert(id);
            out << std::pair(id, name);
        }
    }
    return out;
}

QStringList SplitListItems(const QString &ListItem)
{
    // "A,B," splits into "A", "B" and "", and the last piece is dropped; "A,B" gives the same two
    // items. An empty text splits into one empty piece and so ends as an empty list. Empty pieces
    // in the middle stay: "A,,B," gives three items. Pieces are not trimmed here.
    QStringList items = ListItem.split(QLatin1Char(','));
    // The text after the last comma is an item only when it is not empty.
    if (!items.isEmpty() && items.last().isEmpty())
        items.removeLast();
    return items;
}

QString JoinListItems(const QStringList &Items)
{
    // "A" and " B " become "A,B,", which SplitListItems turns back into "A" and "B". An item must
    // not contain a comma itself, or it would come back as two.
    QString out;
    for (const QString &item : Items)
        out += item.trimmed() + QLatin1Char(',');
    return out;
}

void SaveTrait(TTraitDef &Trait, bool Add, int ClientID, bool UsedByClient)
{
    Transaction([&] {
        // The ID is drawn before the value list is built, since both the definition row and the
        // SA_LocalTraits row below use it.
        if (Add)
            Trait.TraitID = Formulae::GetNextPrimaryID();
        // The cuts are made in Trait itself, so after the call the caller holds the texts as they
        // were sent to the table.
        Trait.LongName = LeftChars(Trait.LongName, 50);
        Trait.ShortName = LeftChars(Trait.ShortName, 8);
        Trait.Unit = LeftChars(Trait.Unit, 15);
        Trait.ExportName = LeftChars(Trait.ExportName, 50);
        Trait.IARColumnHeading = LeftChars(Trait.IARColumnHeading, 50);
        // The range and import-check flags are stored as set for type N only; for other types both
        // are written as 0, whatever Trait holds. RangeFrom and RangeTo are written unchanged for
        // every type.
        const bool numeric = Trait.TraitType == QLatin1String("N");
        // One list serves both statements below. The INSERT names all 21 values; the UPDATE names
        // 16, and Exec leaves out ClientID, TraitType, CreateType, IsBreedPlan and IsLambPlan. A
        // new column therefore needs an entry here and its :name in each statement that should
        // write it.
        const TBoundValues values = {
            {QStringLiteral("ClientID"), ClientID},
            {QStringLiteral("TraitID"), Trait.TraitID},
            {QStringLiteral("LongName"), Trait.LongName},
            {QStringLiteral("ShortName"), Trait.ShortName},
            {QStringLiteral("TraitType"), Trait.TraitType},
            {QStringLiteral("CreateType"), Trait.CreateType},
            {QStringLiteral("Comment"), Trait.Comment},
            {QStringLiteral("ListItem"), Trait.TraitType == QLatin1String("L") ? QVariant(Trait.ListItem) : QVariant()},
            {QStringLiteral("ApplyRange"), Flag(numeric && Trait.ApplyRange)},
            {QStringLiteral("RangeFrom"), Trait.RangeFrom},
            {QStringLiteral("RangeTo"), Trait.RangeTo},
            {QStringLiteral("Unit"), Trait.Unit},
            {QStringLiteral("DecimalPlaces"), Trait.DecimalPlaces},
            {QStringLiteral("ExportName"), Trait.ExportName},
            {QStringLiteral("IsCurrent"), Flag(Trait.IsCurrent)},
            {QStringLiteral("IsNotDeletable"), Flag(Trait.IsNotDeletable)},
            {QStringLiteral("IsBreedPlan"), Flag(Trait.IsBreedPlan)},
            {QStringLiteral("IsLambPlan"), Flag(Trait.IsLambPlan)},
            {QStringLiteral("ValidateOnImport"), Flag(numeric && Trait.ValidateOnImport)},
            {QStringLiteral("IARColumn"), Flag(Trait.IARColumn)},
            {QStringLiteral("Heading"), Trait.IARColumnHeading},
        };
        if (Add)
            Exec("INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitShortName, TraitType, CreateType, "
                 "Comment, ListItem, ApplyRange, RangeFrom, RangeTo, Unit, DecimalPlaces, ExportName, IsCurrent, "
                 "IsNotDeletable, IsBreedPlan, IsLambPlan, ValidateOnImport, IARColumn, IARColumnHeading) VALUES "
                 "(:ClientID, :TraitID, :LongName, :ShortName, :TraitType, :CreateType, :Comment, :ListItem, "
                 ":ApplyRange, :RangeFrom, :RangeTo, :Unit, :DecimalPlaces, :ExportName, :IsCurrent, "
                 ":IsNotDeletable, :IsBreedPlan, :IsLambPlan, :ValidateOnImport, :IARColumn, :Heading)",
                 values);
        else
            // Type, create type and the service flags stay as they are.
            Exec("UPDATE SA_TraitList SET TraitLongName = :LongName, TraitShortName = :ShortName, Comment = :Comment, "
                 "ListItem = :ListItem, ApplyRange = :ApplyRange, RangeFrom = :RangeFrom, RangeTo = :RangeTo, "
                 "Unit = :Unit, DecimalPlaces = :DecimalPlaces, ExportName = :ExportName, IsCurrent = :IsCurrent, "
                 "IsNotDeletable = :IsNotDeletable, ValidateOnImport = :ValidateOnImport, IARColumn = :IARColumn, "
                 "IARColumnHeading = :Heading WHERE TraitID = :TraitID",
                 values);
        // Deleting first and inserting on demand covers both cases without asking what was there:
        // the client ends with one row for the trait or with none, and saving twice does not add a
        // second.
        const TBoundValues local = {{QStringLiteral("ClientID"), ClientID}, {QStringLiteral("TraitID"), Trait.TraitID}};
        Exec("DELETE FROM SA_LocalTraits WHERE ClientID = :ClientID AND TraitID = :TraitID", local);
        if (UsedByClient)
            Exec("INSERT INTO SA_LocalTraits (ClientID, TraitID) VALUES (:ClientID, :TraitID)", local);
    });
}

void DeleteTrait(int TraitID)
{
    Transaction([&] {
        // Exec's statements here share the one value, which Open can also take as it is because
        // its SELECT names :ID.
        const TBoundValues id = {{QStringLiteral("ID"), TraitID}};
        Exec("DELETE FROM SA_TraitRecs WHERE TraitID = :ID", id);
        // The tasks holding the trait: its entries go, a task left empty goes, the others are renumbered.
        QList<int> tasks;
        {
            // The tasks must be collected before their entries are deleted, because afterwards
            // nothing links them to the trait. The inner block ends the query before the DELETE
            // changes the table it reads.
            const std::unique_ptr<TovQuery> q = Open(
                S("SELECT DISTINCT TaskID FROM SA_TaskRecs WHERE TraitID = :ID AND TraitType = 'T'"), id);
            for (q->First(); !q->Eof(); q->Next())
                tasks << q->Field(0)->AsInteger();
        }
        // The type test matters because TraitID holds a weight type's ID in rows of type W; those
        // rows are left alone.
        Exec("DELETE FROM SA_TaskRecs WHERE TraitID = :ID AND TraitType = 'T'", id);
        for (const int task : tasks) {
            // The remaining entries are copied into these two parallel lists first, so the query
            // is closed before the updates change the [Order] values it sorts by. Entry i of one
            // list belongs to entry i of the other.
            QList<std::pair<int, QString>> left; // (TraitID, TraitType) by order
            QList<int> orders;
            {
                const std::unique_ptr<TovQuery> q =
                    Open(S("SELECT [Order], TraitID, TraitType FROM SA_TaskRecs WHERE TaskID = :Task ORDER BY [Order]"),
                         {{QStringLiteral("Task"), task}});
                for (q->First(); !q->Eof(); q->Next()) {
                    orders << q->Field(0)->AsInteger();
                    left << std::pair(q->Field(1)->AsInteger(), q->Field(2)->AsString());
                }
            }
            // The trait was this task's last entry, so the task's own row goes as well and there
            // is nothing to renumber.
            if (left.isEmpty()) {
                Exec("DELETE FROM SA_TaskList WHERE TaskID = :Task", {{QStringLiteral("Task"), task}});
                continue;
            }
            // Entries are numbered by their place in the sorted list, and those already right are
            // skipped. With 1, 3, 4 left after removing 2, the first stays, 3 becomes 2 and then 4
            // becomes 3. Going upwards matters: the number an entry moves to has been given up by
            // then, so the search by old number does not meet an entry moved just before. Gaps
            // that SaveTask had left in these tasks are closed too.
            for (int i = 0; i < left.size(); ++i)
                if (orders[i] != i + 1)
                    Exec("UPDATE SA_TaskRecs SET [Order] = :New WHERE TaskID = :Task AND [Order] = :Old AND "
                         "TraitID = :Trait AND TraitType = :Type",
                         {{QStringLiteral("New"), i + 1},
                          {QStringLiteral("Task"), task},
                          {QStringLiteral("Old"), orders[i]},
                          {QStringLiteral("Trait"), left[i].first},
                          {QStringLiteral("Type"), left[i].second}});
        }
        // Every formula with an element naming the trait goes whole.
        const TBoundValues value = {{QStringLiteral("Value"), QString::number(TraitID)}};
        // SA_Formula has to go first: its subquery finds the formulas through SA_FormulaRecs, and
        // once those rows were deleted it would find none. The next statement then removes all
        // elements of these formulas, not just the one that names the trait.
        Exec("DELETE FROM SA_Formula WHERE FormulaID IN (SELECT FormulaID FROM SA_FormulaRecs WHERE "
             "[Value] = :Value)",
             value);
        Exec("DELETE FROM SA_FormulaRecs WHERE FormulaID IN (SELECT FormulaID FROM SA_FormulaRecs WHERE "
             "[Value] = :Value)",
             value);
        Exec("DELETE FROM SA_TraitList WHERE TraitID = :ID", id);
    });
}

int RenameListItemRecords(int TraitID, const QString &Old, const QString &New)
{
    // New is cut to 30 characters, so the records may receive a shorter text than the one passed
    // in. Old is compared as given.
    const TBoundValues values = {
        {QStringLiteral("ID"), TraitID}, {QStringLiteral("Old"), Old}, {QStringLiteral("New"), LeftChars(New, 30)}};
    int n = 0;
    Transaction([&] {
        // Counted before the update, since afterwards the records no longer hold Old. The SELECT
        // does not name :New, so mid(0, 2) passes just ID and Old; the order of the list above
        // must keep those two in front.
        n = Count(S("SELECT Count(*) FROM SA_TraitRecs WHERE TraitID = :ID AND TextValue = :Old"), values.mid(0, 2));
        Exec("UPDATE SA_TraitRecs SET TextValue = :New WHERE TraitID = :ID AND TextValue = :Old", values);
    });
    return n;
}

int DeleteListItemRecords(int TraitID, const QString &Item)
{
    const TBoundValues values = {{QStringLiteral("ID"), TraitID}, {QStringLiteral("Item"), Item}};
    int n = 0;
    Transaction([&] {
        // The count has to come before the DELETE, which removes the very rows it counts; sharing
        // the transaction keeps the two steps together.
        n = Count(S("SELECT Count(*) FROM SA_TraitRecs WHERE TraitID = :ID AND TextValue = :Item"), values);
        Exec("DELETE FROM SA_TraitRecs WHERE TraitID = :ID AND TextValue = :Item", values);
    });
    return n;
}

namespace {
TBoundValues RangeValues(int TraitID, double From, double To)
{
    // The three names match those in kOutside and kInside, and both conditions use all three, so
    // the list can be bound without Exec's filter.
    return {{QStringLiteral("ID"), TraitID}, {QStringLiteral("From"), From}, {QStringLiteral("To"), To}};
}
// Selects records whose mark has to change, not all records outside. With a range of 10 to 20, a
// Rate of 9.5 marked valid or unmarked matches, while one already marked 0 does not. The NULL test
// is needed because NULL <> 0 is not true in SQL.
const char *const kOutside = "TraitID = :ID AND (Rate < :From OR Rate > :To) AND (IsValidTrait <> 0 OR IsValidTrait "
                             "IS NULL)";
// Both limits belong to the range: with 10 to 20, rates of exactly 10 and 20 are inside. A record
// whose Rate is NULL meets neither condition and so keeps its mark.
const char *const kInside = "TraitID = :ID AND Rate >= :From AND Rate <= :To AND (IsValidTrait <> -1 OR "
                            "IsValidTrait IS NULL)";
} // namespace

// Uses the same conditions as ApplyRangeMarks, so it tells beforehand how many records that call
// would change. From must not exceed To: with 20 and 10 every rate is below one limit or above the
// other, and so counts as outside.
void CountRangeChanges(int TraitID, double From, double To, int &nOut, int &nIn)
{
    const TBoundValues values = RangeValues(TraitID, From, To);
    nOut = Count(S("SELECT Count(*) FROM SA_TraitRecs WHERE ") + S(kOutside), values);
    nIn = Count(S("SELECT Count(*) FROM SA_TraitRecs WHERE ") + S(kInside), values);
}

void ApplyRangeMarks(int TraitID, double From, double To)
{
    const TBoundValues values = RangeValues(TraitID, From, To);
    // No record can match both conditions, so the second update does not touch what the first has
    // marked. Run again with the same limits, neither finds anything to change.
    Transaction([&] {
        dbUtil::ExecBoundSQL(S("UPDATE SA_TraitRecs SET IsValidTrait = 0 WHERE ") + S(kOutside), values);
        dbUtil::ExecBoundSQL(S("UPDATE SA_TraitRecs SET IsValidTrait = -1 WHERE ") + S(kInside), values);
    });
}

void CountRangeMarks(int TraitID, int &nInvalid, int &nValid)
{
    // Records with a NULL mark are in neither number, so the two need not add up to
    // TraitRecordCount.
    const TBoundValues id = {{QStringLiteral("ID"), TraitID}};
    nInvalid = Count(S("SELECT Count(*) FROM SA_TraitRecs WHERE TraitID = :ID AND IsValidTrait = 0"), id);
    nValid = Count(S("SELECT Count(*) FROM SA_TraitRecs WHERE TraitID = :ID AND IsValidTrait = -1"), id);
}

void ClearRangeMarks(int TraitID)
{
    // NULL means unmarked, which differs from 0 (invalid). After this, CountRangeChanges counts
    // every record of the trait that has a rate.
    Transaction([&] { Exec("UPDATE SA_TraitRecs SET IsValidTrait = NULL WHERE TraitID = :ID", {{QStringLiteral("ID"), TraitID}}); });
}

int ServiceTraitID(const QString &LongName, bool LambPlan)
{
    // The name is trimmed and upper-cased on both sides, so " birth weight" finds "Birth Weight".
    // The flag test limits the search to the chosen service: a trait of that name without the flag
    // gives 0.
    return IDByName(LambPlan ? "SELECT TraitID FROM SA_TraitList WHERE UCase(Trim(TraitLongName)) = UCase(Trim(:Name)) "
                               "AND IsLambPlan <> 0"
                             : "SELECT TraitID FROM SA_TraitList WHERE UCase(Trim(TraitLongName)) = UCase(Trim(:Name)) "
                               "AND IsBreedPlan <> 0",
                    LongName);
}

int ServiceWeightID(const QString &Name, bool LambPlan)
{
    return IDByName(LambPlan ? "SELECT WeightID FROM SA_WeightList WHERE UCase(Trim(WeightName)) = UCase(Trim(:Name)) "
                               "AND IsLambPlan <> 0"
                             : "SELECT WeightID FROM SA_WeightList WHERE UCase(Trim(WeightName)) = UCase(Trim(:Name)) "
                               "AND IsBreedPlan <> 0",
                    Name);
}

int TraitUseCount(int TraitID)
{
    // Adds recorded values and task entries: 12 records and 2 task entries give 14.
    // TraitRecordCount gives the 12 alone.
    const TBoundValues id = {{QStringLiteral("ID"), TraitID}};
    return Count(S("SELECT Count(*) FROM SA_TraitRecs WHERE TraitID = :ID"), id) +
           Count(S("SELECT Count(*) FROM SA_TaskRecs WHERE TraitID = :ID"), id);
}

int TraitRecordCount(int TraitID)
{
    return Count(S("SELECT Count(*) FROM SA_TraitRecs WHERE TraitID = :ID"), {{QStringLiteral("ID"), TraitID}});
}

int WeightUseCount(int WeightID)
{
    // Weighings are found by WeightID, but task entries by TraitID, because SaveTask stores a
    // weight type's ID in that column.
    const TBoundValues id = {{QStringLiteral("ID"), WeightID}};
    return Count(S("SELECT Count(*) FROM SA_WeightRecs WHERE WeightID = :ID"), id) +
           Count(S("SELECT Count(*) FROM SA_TaskRecs WHERE TraitID = :ID"), id);
}

void RemoveServiceTrait(int TraitID)
{
    const TBoundValues id = {{QStringLiteral("ID"), TraitID}};
    // The dependent rows go before the definition, and the tasks keep their other entries with the
    // [Order] numbers they had; DeleteTrait is the one that renumbers.
    Transaction([&] {
        Exec("DELETE FROM SA_TraitRecs WHERE TraitID = :ID", id);
        Exec("DELETE FROM SA_TaskRecs WHERE TraitID = :ID", id);
        Exec("DELETE FROM SA_TraitList WHERE TraitID = :ID", id);
    });
}

void RemoveServiceWeight(int WeightID)
{
    const TBoundValues id = {{QStringLiteral("ID"), WeightID}};
    Transaction([&] {
        // Weighings live in SA_WeightRecs, apart from trait records, while the task entries are
        // again matched through TraitID.
        Exec("DELETE FROM SA_WeightRecs WHERE WeightID = :ID", id);
        Exec("DELETE FROM SA_TaskRecs WHERE TraitID = :ID", id);
        Exec("DELETE FROM SA_WeightList WHERE WeightID = :ID", id);
    });
}

// ---------------------------------------------------------------------------------------------------------------
// Tasks

QList<TTaskRow> TaskRows()
{
    QList<TTaskRow> out;
    const std::unique_ptr<TovQuery> q = Open(S("SELECT TaskID, TaskName FROM SA_TaskList ORDER BY TaskID"));
    for (q->First(); !q->Eof(); q->Next())
        out << TTaskRow{q->Field(0)->AsInteger(), q->Field(1)->AsString()};
    return out;
}

bool LoadTask(int TaskID, QString &Name, QString &Comment)
{
    const std::unique_ptr<TovQuery> q =
        Open(S("SELECT TaskName, Comment FROM SA_TaskList WHERE TaskID = :ID"), {{QStringLiteral("ID"), TaskID}});
    // Name and Comment are left untouched when there is no such task, so callers should look at
    // the result first.
    if (q->Eof())
        return false;
    Name = Text(*q, "TaskName");
    Comment = Text(*q, "Comment");
    return true;
}

QList<TTaskEntry> TaskEntries(int TaskID)
{
    QList<TTaskEntry> out;
    // The entry type is tested inside each join, so an ID is looked up in one of the two tables,
    // never in both. The left joins keep entries whose trait or weight type no longer exists;
    // their name comes back empty. R.TraitType is renamed to EntryType because T.TraitType is
    // selected as well.
    const std::unique_ptr<TovQuery> q = Open(
        S("SELECT R.TraitType AS EntryType, T.TraitLongName, T.TraitType, W.WeightName FROM (SA_TaskRecs AS R LEFT "
          "JOIN SA_TraitList AS T ON (R.TraitID = T.TraitID AND R.TraitType = 'T')) LEFT JOIN SA_WeightList AS W ON "
          "(R.TraitID = W.WeightID AND R.TraitType = 'W') WHERE R.TaskID = :ID ORDER BY R.[Order]"),
        {{QStringLiteral("ID"), TaskID}});
    for (q->First(); !q->Eof(); q->Next()) {
        if (Text(*q, "EntryType") == QLatin1String("W"))
            out << TTaskEntry{Text(*q, "WeightName"), QStringLiteral("Weight")};
        else
            out << TTaskEntry{Text(*q, "TraitLongName"), TraitObjects::TraitTypeText(Text(*q, "TraitType"))};
    }
    return out;
}

bool TaskNameTaken(const QString &Name)
{
    return dbUtil::NameTaken(QStringLiteral("SA_TaskList"), QStringLiteral("TaskName"), Name);
}

QList<TTaskEntry> AvailableTaskEntries(const TServiceFilter &Services, const QStringList &HiddenNames,
                                       const QList<TTaskEntry> &Chosen)
{
    // An entry counts as chosen when name and kind both match, so a chosen weight type "Birth"
    // does not hide a trait called "Birth". The kind is told by the word "Weight", so no trait
    // type may be shown by that same word; SaveTask relies on this too.
    const auto chosen = [&](const QString &Name, bool Weight) {
        return std::any_of(Chosen.begin(), Chosen.end(), [&](const TTaskEntry &e) {
            return (e.Type == QLatin1String("Weight")) == Weight && SameText(e.Name, Name);
        });
    };
    QList<TTaskEntry> out;
    {
        // The inner block ends the trait query before the weight query opens. Traits are thus
        // listed first, and each group is sorted on its own.
        const std::unique_ptr<TovQuery> q =
            Open(S("SELECT TraitLongName, TraitType FROM SA_TraitList WHERE IsCurrent <> 0") +
                 ServiceConditions(Services, QStringLiteral("SA_TraitList")) + S(" ORDER BY TraitLongName"));
        for (q->First(); !q->Eof(); q->Next()) {
            const QString name = q->Field(0)->AsString();
            if (!Listed(HiddenNames, name) && !chosen(name, false))
                out << TTaskEntry{name, TraitObjects::TraitTypeText(q->Field(1)->AsString())};
        }
    }
    const std::unique_ptr<TovQuery> q = Open(S("SELECT WeightName FROM SA_WeightList WHERE IsCurrent <> 0") +
                                             ServiceConditions(Services, QStringLiteral("SA_WeightList")) +
                                             S(" ORDER BY WeightName"));
    for (q->First(); !q->Eof(); q->Next())
        if (!chosen(q->Field(0)->AsString(), true))
            out << TTaskEntry{q->Field(0)->AsString(), QStringLiteral("Weight")};
    return out;
}

void SaveTask(int &TaskID, const QString &Name, const QString &Comment, const QList<TTaskEntry> &Entries,
              int ClientID)
{
    // Work is done on a copy, and TaskID gets the new ID only after the transaction has returned.
    // If it throws, a new task still has 0 in the caller's variable and can be saved again as new.
    int id = TaskID;
    Transaction([&] {
        if (id == 0)
            id = Formulae::GetNextPrimaryID();
        const TBoundValues key = {{QStringLiteral("ID"), id}};
        // A changed task is deleted and written again under its old ID rather than compared row by
        // row. For a new ID both deletions find nothing, so new and changed tasks share one path.
        Exec("DELETE FROM SA_TaskRecs WHERE TaskID = :ID", key);
        Exec("DELETE FROM SA_TaskList WHERE TaskID = :ID", key);
        Exec("INSERT INTO SA_TaskList (ClientID, TaskID, TaskName, Comment) VALUES (:ClientID, :ID, :Name, :Comment)",
             {{QStringLiteral("ClientID"), ClientID},
              {QStringLiteral("ID"), id},
              {QStringLiteral("Name"), LeftChars(Name, 30)},
              {QStringLiteral("Comment"), Comment.isEmpty() ? QVariant() : QVariant(Comment)}});
        for (int i = 0; i < Entries.size(); ++i) {
            const bool weight = Entries[i].Type == QLatin1String("Weight");
            // An empty name, as TaskEntries gives for an entry whose target is gone, is not looked
            // up at all. It becomes 0 like a name that is not found, and the entry is dropped.
            const int entry = Entries[i].Name.isEmpty() ? 0
                              : weight                  ? TraitObjects::GetWeightIDByName(Entries[i].Name).toInt()
                                                        : TraitObjects::GetTraitIDByName(Entries[i].Name).toInt();
            if (entry == 0)
                continue;
            // The order number comes from the position in Entries, skipped ones included: if the
            // second of three is dropped, the others are stored as 1 and 3. Readers sort by
            // [Order], so the gap does not change the sequence.
            Exec("INSERT INTO SA_TaskRecs (ClientID, TaskID, [Order], TraitID, TraitType) VALUES (:ClientID, :ID, "
                 ":Order, :Entry, :Type)",
                 {{QStringLiteral("ClientID"), ClientID},
                  {QStringLiteral("ID"), id},
                  {QStringLiteral("Order"), i + 1},
                  {QStringLiteral("Entry"), entry},
                  {QStringLiteral("Type"), weight ? QStringLiteral("W") : QStringLiteral("T")}});
        }
    });
    TaskID = id;
}

void DeleteTask(int TaskID)
{
    Transaction([&] {
        Exec("DELETE FROM SA_TaskRecs WHERE TaskID = :ID", {{QStringLiteral("ID"), TaskID}});
        Exec("DELETE FROM SA_TaskList WHERE TaskID = :ID", {{QStringLiteral("ID"), TaskID}});
    });
}

// ---------------------------------------------------------------------------------------------------------------
// Weight types

QList<TWeightRow> WeightRows(const TServiceFilter &Services)
{
    QList<TWeightRow> out;
    // The left join keeps weight types without a livestock type; their type name is empty. The
    // ages are read by position below, as fields 4 and 5, so a change to the column list must be
    // matched there.
    const std::unique_ptr<TovQuery> q =
        Open(S("SELECT SA_WeightList.WeightID, SA_WeightList.WeightName, SA_WeightList.WeightShortName, "
               "LivestockTypes.TypeName, SA_WeightList.StartAge, SA_WeightList.EndAge FROM SA_WeightList LEFT JOIN "
               "LivestockTypes ON LivestockTypes.TypeID = SA_WeightList.LivestockTypeID WHERE 1 = 1") +
             ServiceConditions(Services, QStringLiteral("SA_WeightList")) + S(" ORDER BY SA_WeightList.WeightName"));
    for (q->First(); !q->Eof(); q->Next())
        out << TWeightRow{q->Field(0)->AsInteger(), Text(*q, "WeightName"),     Text(*q, "WeightShortName"),
                          Text(*q, "TypeName"),     q->Field(4)->AsInteger(), q->Field(5)->AsInteger()};
    return out;
}

bool LoadWeight(int WeightID, TWeightDef &Weight)
{
    const std::unique_ptr<TovQuery> q =
        Open(S("SELECT SA_WeightList.*, LivestockTypes.TypeID FROM SA_WeightList LEFT JOIN LivestockTypes ON "
               "LivestockTypes.TypeID = SA_WeightList.LivestockTypeID WHERE WeightID = :ID"),
             {{QStringLiteral("ID"), WeightID}});
    if (q->Eof())
        return false;
    Weight.WeightID = WeightID;
    Weight.WeightName = Text(*q, "WeightName");
    Weight.WeightShortName = Text(*q, "WeightShortName");
    // A livestock type that no longer exists is none.
    TField *type = q->FieldByName(S("TypeID"));
    // TypeID comes from the joined LivestockTypes row, not from the weight type's own column.
    // Since SaveWeight writes a negative ID as an empty value, loading and saving such a weight
    // type also clears the outdated reference.
    Weight.LivestockTypeID = type->IsNull() ? -1 : type->AsInteger();
    Weight.StartAge = q->FieldByName(S("StartAge"))->AsInteger();
    Weight.EndAge = q->FieldByName(S("EndAge"))->AsInteger();
    return true;
}

bool WeightNameTaken(const QString &Name)
{
    return dbUtil::NameTaken(QStringLiteral("SA_WeightList"), QStringLiteral("WeightName"), Name);
}

QList<std::pair<int, QString>> LivestockTypeItems()
{
    QList<std::pair<int, QString>> out;
    const std::unique_ptr<TovQuery> q = Open(S("Select TypeID, TypeName From LivestockTypes Order by TypeName"));
    for (q->First(); !q->Eof(); q->Next())
        out << std::pair(q->Field(0)->AsInteger(), q->Field(1)->AsString());
    return out;
}

void SaveWeight(TWeightDef &Weight, bool Add, int ClientID)
{
    Transaction([&] {
        if (Add)
            Weight.WeightID = Formulae::GetNextPrimaryID();
        // As with traits, the cut texts are put back into Weight, so the caller sees what is
        // stored.
        Weight.WeightName = LeftChars(Weight.WeightName, 50);
        Weight.WeightShortName = LeftChars(Weight.WeightShortName, 8);
        const TBoundValues values = {
            {QStringLiteral("ClientID"), ClientID},
            {QStringLiteral("ID"), Weight.WeightID},
            {QStringLiteral("Name"), Weight.WeightName},
            {QStringLiteral("Short"), Weight.WeightShortName},
            {QStringLiteral("Type"), Weight.LivestockTypeID < 0 ? QVariant() : QVariant(Weight.LivestockTypeID)},
            {QStringLiteral("Start"), Weight.StartAge},
            {QStringLiteral("End"), Weight.EndAge},
        };
        // The INSERT fixes the columns that TWeightDef does not carry: the new type is current
        // (-1), belongs to neither service and has no range or multiple flag. The UPDATE leaves
        // those columns as they are.
        if (Add)
            Exec("INSERT INTO SA_WeightList (ClientID, WeightID, WeightName, WeightShortName, LivestockTypeID, "
                 "StartAge, EndAge, ApplyRange, IsCurrent, IsBreedPlan, IsLambPlan, AllowMultiple) VALUES "
                 "(:ClientID, :ID, :Name, :Short, :Type, :Start, :End, 0, -1, 0, 0, 0)",
                 values);
        else
            Exec("UPDATE SA_WeightList SET WeightName = :Name, WeightShortName = :Short, LivestockTypeID = :Type, "
                 "StartAge = :Start, EndAge = :End WHERE WeightID = :ID",
                 values);
        Exec("DELETE FROM SA_LocalTraits WHERE ClientID = :ClientID AND TraitID = :ID",
             {{QStringLiteral("ClientID"), ClientID}, {QStringLiteral("ID"), Weight.WeightID}});
    });
}

void DeleteWeight(int WeightID)
{
    Transaction([&] {
        // SA_TaskRecs is not touched, so a task can still point to the deleted type. TaskEntries
        // then shows an empty name, and the next SaveTask with that list drops the entry.
        Exec("DELETE FROM SA_WeightRecs WHERE WeightID = :ID", {{QStringLiteral("ID"), WeightID}});
        Exec("DELETE FROM SA_WeightList WHERE WeightID = :ID", {{QStringLiteral("ID"), WeightID}});
    });
}

// ---------------------------------------------------------------------------------------------------------------
// The client's traits

namespace {
// Sql must name :ClientID and return ID, name and number of client rows in this order. A number
// above 0 ticks the entry, so duplicate rows make no difference.
QList<TChoice> Choices(const QString &Sql, int ClientID, const QStringList &Excluded)
{
    QList<TChoice> out;
    const std::unique_ptr<TovQuery> q = Open(Sql, {{QStringLiteral("ClientID"), ClientID}});
    for (q->First(); !q->Eof(); q->Next())
        if (!Listed(Excluded, q->Field(1)->AsString()))
            out << TChoice{q->Field(0)->AsInteger(), q->Field(1)->AsString(), q->Field(2)->AsInteger() > 0};
    return out;
}
} // namespace

QList<TChoice> ClientTraitChoices(int ClientID, const TServiceFilter &Services, const QStringList &Excluded)
{
    // Counting in a subquery, rather than joining SA_LocalTraits, gives one row per trait and
    // keeps traits the client has not chosen, which come with 0. The service conditions get the
    // alias T because the statement knows the table by that name.
    return Choices(S("SELECT T.TraitID, T.TraitLongName, (SELECT Count(*) FROM SA_LocalTraits AS L WHERE L.ClientID = "
                     ":ClientID AND L.TraitID = T.TraitID) FROM SA_TraitList AS T WHERE T.IsCurrent <> 0") +
                       ServiceConditions(Services, QStringLiteral("T")) + S(" ORDER BY T.TraitLongName"),
                   ClientID, Excluded);
}

QList<TChoice> ClientWeightChoices(int ClientID, const TServiceFilter &Services)
{
    // The weight type's ID is compared with L.TraitID, as SA_LocalTraits holds traits and weight
    // types in the same column. No names are excluded.
    return Choices(S("SELECT W.WeightID, W.WeightName, (SELECT Count(*) FROM SA_LocalTraits AS L WHERE L.ClientID = "
                     ":ClientID AND L.TraitID = W.WeightID) FROM SA_WeightList AS W WHERE W.IsCurrent <> 0") +
                       ServiceConditions(Services, QStringLiteral("W")) + S(" ORDER BY W.WeightName"),
                   ClientID, {});
}

void SaveClientTraits(int ClientID, const QList<int> &IDs)
{
    Transaction([&] {
        // This clears the client's rows for traits and weight types alike, so IDs must hold the
        // complete choice of both. Whatever is missing from it, even because a list did not offer
        // it, loses its row, and an empty list leaves the client with none.
        Exec("DELETE FROM SA_LocalTraits WHERE ClientID = :ClientID", {{QStringLiteral("ClientID"), ClientID}});
        for (const int id : IDs)
            Exec("INSERT INTO SA_LocalTraits (ClientID, TraitID) VALUES (:ClientID, :ID)",
                 {{QStringLiteral("ClientID"), ClientID}, {QStringLiteral("ID"), id}});
    });
}

// ---------------------------------------------------------------------------------------------------------------
// Breed values and indexes

namespace {
// T must be TBVObj or derive from it and load itself from the current row. Table is pasted into
// the SQL text, so it has to be a fixed table name with a LongName column.
template <typename T> std::vector<std::unique_ptr<TBVObj>> LoadAll(const char *Table)
{
    std::vector<std::unique_ptr<TBVObj>> out;
    const std::unique_ptr<TovQuery> q = Open(QStringLiteral("SELECT * FROM %1 ORDER BY LongName").arg(S(Table)));
    for (q->First(); !q->Eof(); q->Next()) {
        auto item = std::make_unique<T>();
        // The object gets a borrowed pointer: the query moves on right after this and ends with
        // the function, so the values must be taken during the call.
        item->LoadFromDataset(q.get());
        out.push_back(std::move(item));
    }
    return out;
}
} // namespace

std::vector<std::unique_ptr<TBVObj>> LoadBreedValues()
{
    return LoadAll<TBVObj>("SA_BreedValues");
}

std::vector<std::unique_ptr<TBVObj>> LoadBreedIndexes()
{
    // The items are created as TBIObj but handed out through TBVObj pointers, so one list type
    // serves both breed values and indexes.
    return LoadAll<TBIObj>("SA_BreedIndexes");
}

void DeleteBreedValue(int BreedValueID)
{
    Transaction([&] {
        // The breed links go before the definition they belong to, in the same transaction.
        Exec("DELETE FROM SA_BreedValuesBreeds WHERE BreedValueID = :ID", {{QStringLiteral("ID"), BreedValueID}});
        Exec("DELETE FROM SA_BreedValues WHERE BreedValueID = :ID", {{QStringLiteral("ID"), BreedValueID}});
    });
}

void DeleteBreedIndex(int BreedIndexID)
{
    Transaction([&] {
        const TBoundValues id = {{QStringLiteral("ID"), BreedIndexID}};
        // An index has two dependent tables, its values and its breeds; both are emptied of its
        // rows before the definition goes.
        Exec("DELETE FROM SA_BreedIndexesValues WHERE BreedIndexID = :ID", id);
        Exec("DELETE FROM SA_BreedIndexesBreeds WHERE BreedIndexID = :ID", id);
        Exec("DELETE FROM SA_BreedIndexes WHERE BreedIndexID = :ID", id);
    });
}

QStringList GetCarcassColumnNames()
{
    return BulkAdd::GetCarcassColumnNames();
}

QStringList HiddenCarcassNames(bool BreedPlan, bool ShowCarcass)
{
    // The list is returned in just one of the four cases, BreedPlan on and ShowCarcass off. An
    // empty list matches no name, so passing it on as hidden or excluded names hides nothing.
    return BreedPlan && !ShowCarcass ? GetCarcassColumnNames() : QStringList();
}

} // namespace TraitDefs
