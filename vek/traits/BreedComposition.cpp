/*
 * Moves one animal's breed rows between the main database and a work table that has the same name,
 * SA_BreedInfo, and can also derive them from the parents' rows. An edit calls PrepareWorkTable,
 * then CheckWorkTable, then SaveWorkTable; the save does not repeat the checks, so the caller has
 * to run them first. Which SA_BreedInfo a statement reaches depends on the alias or database it
 * runs on, not on its text.
 */
#include "vek/traits/BreedComposition.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/Errors.h"
#include "vek/db/BulkTables.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/dbUtil.h"

#include <QSet>

#include <cmath>

namespace BreedComposition {

namespace {

QString S(const char *Text)
{
    return QString::fromLatin1(Text);
}

// The path of the VEK alias or, when that is empty, the path the session holds for the current
// data alias, quoted to follow IN in a query.
QString ClientFile()
{
    QString file = Global::GetAliasPath(Global::TVekAlias::VEK);
    if (file.isEmpty())
        file = ovData::ovSession()->AliasPath(dbUtil::CurrentDataAlias);
    return dbUtil::QuoteSQLString(file);
}

} // namespace

void PrepareWorkTable(int AnimalID)
{
    // SELECT INTO creates its target, so the table of an earlier edit has to go first; when there
    // is none, the failed DROP is let pass.
    dbUtil::ExecWorkSQLNoError(S("DROP TABLE SA_BreedInfo"));
    // This runs on the work database: INTO names the new table there, while IN names the client
    // file the rows come from, so the two equal names do not clash.
    dbUtil::ExecBoundSQL(S("SELECT BreedID, Percentage INTO SA_BreedInfo FROM SA_BreedInfo IN ") + ClientFile() +
                             S(" WHERE (AnimalID = :A) ORDER BY Percentage DESC"),
                         {{S("A"), AnimalID}}, dbUtil::CurrentWorkAlias);
}

QString CheckWorkTable()
{
    const auto rows = dbUtil::OpenBoundQuery(S("SELECT BreedID, Percentage FROM SA_BreedInfo"), {}, dbUtil::CurrentWorkAlias);
    double sum = 0;
    bool noBreed = false, noShare = false, twice = false;
    QSet<int> seen;
    for (; !rows->Eof(); rows->Next()) {
        TField *breed = rows->Field(0), *share = rows->Field(1);
        if (!share->IsNull())
            sum += share->AsFloat();
        if (breed->IsNull() || breed->AsInteger() == 0)
            noBreed = true;
        if (share->IsNull() || share->AsFloat() <= 0)
            noShare = true;
        // An empty breed counts as 0 and stays out of the set, so two rows without a breed are
        // reported as missing breeds, not as a repeated one.
        if (const int id = breed->IsNull() ? 0 : breed->AsInteger(); id != 0) {
            twice = twice || seen.contains(id);
            seen.insert(id);
        }
    }
    // The sum is cut, not rounded: three shares of 33.33 make 99.99, which gives 99 and passes,
    // while 98.99 gives 98 and fails. An empty table sums to 0 and gets this message too.
    const int whole = int(std::trunc(sum));
    if (whole != 99 && whole != 100)
        return S("Breed Percentages must add up to 100%");
    if (noBreed)
        return S("Breed cannot be empty");
    if (noShare)
        return S("Percentage must be greater than zero");
    if (twice)
        return S("Cannot specify the same breed more than once for an animal");
    return QString();
}

void SaveWorkTable(int AnimalID)
{
    const auto client = dbUtil::OpenBoundQuery(S("SELECT ClientID FROM SA_AllAnimals WHERE AnimalID = :A"), {{S("A"), AnimalID}});
    const QVariant clientID = client->Eof() ? QVariant() : client->Field(0)->AsVariant();
    // The rows are copied out and the work query ends with this block, before the main database's
    // transaction begins.
    QList<std::pair<int, double>> rows;
    {
        const auto work =
            dbUtil::OpenBoundQuery(S("SELECT BreedID, Percentage FROM SA_BreedInfo"), {}, dbUtil::CurrentWorkAlias);
        for (; !work->Eof(); work->Next())
            rows.append({work->Field(0)->AsInteger(), work->Field(1)->AsFloat()});
    }
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        dbUtil::ExecBoundSQL(S("DELETE FROM SA_BreedInfo WHERE AnimalID = :A"), {{S("A"), AnimalID}});
        for (const auto &[breed, share] : rows)
            dbUtil::ExecBoundSQL(S("INSERT INTO SA_BreedInfo (ClientID, AnimalID, BreedID, Percentage) VALUES (:C, :A, "
                                   ":B, :P)"),
                                 {{S("C"), clientID}, {S("A"), AnimalID}, {S("B"), breed}, {S("P"), share}});
    });
}

void CalculateBreedFromParents(int AnimalID, bool InTransaction)
{
    TDatabase *db = dbUtil::MainDatabaseObject();
    const auto work = [&] {
        dbUtil::ExecBoundSQL(S("DELETE FROM SA_BreedInfo WHERE (AnimalID = :A)"), {{S("A"), AnimalID}});
        // A breed at 100 in one parent and 50 in the other gives (100 + 50) / 2 = 75. Without
        // parent rows nothing is inserted, and the animal ends with no composition.
        dbUtil::ExecBoundSQL(S("INSERT INTO SA_BreedInfo (ClientID, AnimalID, BreedID, Percentage) SELECT ClientID, "
                               "AnimalID, BreedID, SUM(Percentage) / 2 FROM SA_ParentBreedInfo WHERE (AnimalID = :A) "
                               "GROUP BY ClientID, AnimalID, BreedID"),
                             {{S("A"), AnimalID}});
    };
    try {
        // Inside the caller's transaction a savepoint takes back only this animal's rows.
        if (InTransaction)
            dbUtil::RunInSavepoint(db, work);
        else
            dbUtil::RunInTransaction(db, work);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), S("Calculate Breeding"));
    }
}

} // namespace BreedComposition
