/*
 * Loads and saves breed value definitions and keeps the validity marks of the animals' records in
 * step with a definition's range. Saving a definition does not touch the marks: a caller that
 * changed the range uses CountRangeChanges to learn how many records would change and ApplyRange
 * to change them. Those two share their conditions, so the counts describe what the update will
 * do. A mark is -1 for valid, 0 for invalid and NULL for not judged.
 */
#include "vek/traits/BreedValueDefs.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/SysUtils.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Formulae.h"
#include "vek/livestock/LSBoundSQL.h"

namespace BreedValueDefs {

namespace {

QString S(const char *Text)
{
    return QString::fromLatin1(Text);
}

// The first field of the first row as a number, or 0 when the query returns no row.
int Count(const QString &Sql, const LSBoundSQL::TBinds &Binds)
{
    const std::unique_ptr<TovQuery> q = LSBoundSQL::Open(Sql, Binds);
    return q->IsEmpty() ? 0 : q->Field(0)->AsInteger();
}

// Both limits belong to the range: with 0 to 10, a rate of 10 is inside. A record whose Rate is
// NULL meets neither condition, so it is not counted and its mark stays as it is. The two texts
// take the same binds :b, :f and :t.
const char *kInside = "BreedValueID = :b AND Rate >= :f AND Rate <= :t";
const char *kOutside = "BreedValueID = :b AND (Rate < :f OR Rate > :t)";

} // namespace

bool LoadBreedValue(int BreedValueID, TBVObj &BreedValue)
{
    const std::unique_ptr<TovQuery> q =
        LSBoundSQL::Open(S("SELECT * FROM SA_BreedValues WHERE BreedValueID = :b"), {{S("b"), BreedValueID}});
    if (q->IsEmpty())
        return false;
    BreedValue.LoadFromDataset(q.get());
    BreedValue.LoadBreeds();
    return true;
}

bool BreedValueNameTaken(const QString &LongName, int ExceptID)
{
    // For a new definition, an ExceptID of -1 shuts out no row unless one has that ID, so the name
    // is compared with all the others.
    const std::unique_ptr<TovQuery> q =
        LSBoundSQL::Open(S("SELECT LongName FROM SA_BreedValues WHERE BreedValueID <> :b"), {{S("b"), ExceptID}});
    const QString wanted = LongName.trimmed().toCaseFolded();
    for (q->First(); !q->Eof(); q->Next())
        if (q->Field(0)->AsString().trimmed().toCaseFolded() == wanted)
            return true;
    return false;
}

void SaveBreedValue(TBVObj &BreedValue, const QList<int> &BreedIDs)
{
    // The object receives the ID after the transaction has succeeded; when the save raises, a new
    // definition still holds -1.
    int id = BreedValue.BreedValueID;
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        if (id == -1)
            id = Formulae::GetNextPrimaryID();
        else
            LSBoundSQL::Exec(S("DELETE FROM SA_BreedValues WHERE BreedValueID = :b"), {{S("b"), id}});
        LSBoundSQL::Insert(S("SA_BreedValues"),
                           {{S("BreedValueID"), id},
                            {S("LongName"), SysUtils::LeftChars(BreedValue.LongName, 50)},
                            {S("ShortName"), SysUtils::LeftChars(BreedValue.ShortName, 8)},
                            {S("DecimalPlaces"), BreedValue.DecimalPlaces},
                            {S("ApplyRange"), BreedValue.ApplyRange ? 1 : 0},
                            {S("RangeFrom"), BreedValue.RangeFrom},
                            {S("RangeTo"), BreedValue.RangeTo},
                            {S("Sex"), BreedValue.Sex.left(1)},
                            {S("ExportName"), LSBoundSQL::TextOrNull(SysUtils::LeftChars(BreedValue.ExportName, 50))},
                            {S("IsCurrent"), BreedValue.IsCurrent ? 1 : 0},
                            {S("IsNotDeletable"), BreedValue.IsNotDeletable ? 1 : 0},
                            {S("Comment"), LSBoundSQL::TextOrNull(BreedValue.Comment)},
                            {S("ValidateOnImport"), BreedValue.ValidateOnImport ? 1 : 0}});
        // The old links go before the new ones are written, so a breed that was unticked
        // disappears with them.
        LSBoundSQL::Exec(S("DELETE FROM SA_BreedValuesBreeds WHERE BreedValueID = :b"), {{S("b"), id}});
        for (const int breed : BreedIDs)
            LSBoundSQL::Insert(S("SA_BreedValuesBreeds"), {{S("BreedValueID"), id}, {S("BreedID"), breed}});
    });
    BreedValue.BreedValueID = id;
}

// Unmarked records appear in neither number, so the two need not add up to all the records of the
// breed value.
void CountMarks(int BreedValueID, int &nInvalid, int &nValid)
{
    nInvalid = Count(S("SELECT COUNT(AnimalID) FROM SA_BreedValueRecs WHERE BreedValueID = :b AND IsValidBreedValue = 0"),
                     {{S("b"), BreedValueID}});
    nValid = Count(S("SELECT COUNT(AnimalID) FROM SA_BreedValueRecs WHERE BreedValueID = :b AND IsValidBreedValue = -1"),
                   {{S("b"), BreedValueID}});
}

void ClearMarks(int BreedValueID)
{
    // Afterwards CountMarks gives 0 for both, and CountRangeChanges counts every record that has a
    // rate.
    LSBoundSQL::Exec(S("UPDATE SA_BreedValueRecs SET IsValidBreedValue = NULL WHERE BreedValueID = :b"),
                     {{S("b"), BreedValueID}});
}

void CountRangeChanges(int BreedValueID, double From, double To, int &nIn, int &nOut)
{
    const LSBoundSQL::TBinds binds{{S("b"), BreedValueID}, {S("f"), From}, {S("t"), To}};
    // With a range of 0 to 10, an unmarked 5 and a 10 marked invalid make nIn 2, and a 12 marked
    // valid makes nOut 1; a 12 already marked invalid is not counted. NULL is tested separately
    // because in SQL a comparison with NULL is not true.
    nIn = Count(S("SELECT COUNT(AnimalID) FROM SA_BreedValueRecs WHERE ") + S(kInside) +
                    S(" AND (IsValidBreedValue IS NULL OR IsValidBreedValue = 0)"),
                binds);
    nOut = Count(S("SELECT COUNT(AnimalID) FROM SA_BreedValueRecs WHERE ") + S(kOutside) +
                     S(" AND (IsValidBreedValue IS NULL OR IsValidBreedValue <> 0)"),
                 binds);
}

void ApplyRange(int BreedValueID, double From, double To)
{
    const LSBoundSQL::TBinds binds{{S("b"), BreedValueID}, {S("f"), From}, {S("t"), To}};
    // No rate meets both conditions, so the order of the two updates does not matter. The
    // transaction keeps a failure in the second from leaving the records half marked. Run again
    // with the same range and unchanged rates, both find nothing to do.
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        LSBoundSQL::Exec(S("UPDATE SA_BreedValueRecs SET IsValidBreedValue = 0 WHERE ") + S(kOutside) +
                             S(" AND (IsValidBreedValue IS NULL OR IsValidBreedValue <> 0)"),
                         binds);
        LSBoundSQL::Exec(S("UPDATE SA_BreedValueRecs SET IsValidBreedValue = -1 WHERE ") + S(kInside) +
                             S(" AND (IsValidBreedValue IS NULL OR IsValidBreedValue = 0)"),
                         binds);
    });
}

} // namespace BreedValueDefs
