// Breed composition: the edit window's work table (the animal's rows, largest share first), its checks as one table
// in their order, the save under the animal's business unit in one transaction (a failure at the second insert
// leaves the rows as they were), and the composition from the parents alone and inside a caller's transaction, where
// a failure takes back only that animal's rows.

#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/traits/BreedComposition.h"

#include <gtest/gtest.h>

namespace {

using namespace BreedComposition;

QString S(const char *Text)
{
    return QString::fromUtf8(Text);
}

class BreedCompositionTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // 1 and 2 the parents of 3 (business unit 2), 4 a sire without rows and the father of 5 with dam 2; 6 has
        // no parents.
        for (const char *row : {
                 "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID) VALUES (1, 1, 'S1')",
                 "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID) VALUES (1, 2, 'D2')",
                 "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, SireAID, DamAID) VALUES (2, 3, 'C3', 1, 2)",
                 "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID) VALUES (1, 4, 'S4')",
                 "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, SireAID, DamAID) VALUES (1, 5, 'C5', 4, 2)",
                 "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, SireAID, DamAID) VALUES (1, 6, 'C6', 0, 0)",
                 "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, SireAID, DamAID) VALUES (1, 7, 'C7', 4, 0)",
                 "INSERT INTO SA_BreedInfo (ClientID, AnimalID, BreedID, Percentage) VALUES (1, 1, 10, 100)",
                 "INSERT INTO SA_BreedInfo (ClientID, AnimalID, BreedID, Percentage) VALUES (1, 2, 10, 50)",
                 "INSERT INTO SA_BreedInfo (ClientID, AnimalID, BreedID, Percentage) VALUES (1, 2, 11, 50)",
                 "INSERT INTO SA_BreedInfo (ClientID, AnimalID, BreedID, Percentage) VALUES (1, 6, 12, 100)",
             })
            Exec(S(row));
    }
    static QStringList Breeds()
    {
        return QueryRows(S("SELECT ClientID, AnimalID, BreedID, Percentage FROM SA_BreedInfo ORDER BY AnimalID, BreedID"));
    }
    static void WorkRows(const QList<std::pair<QVariant, QVariant>> &Rows)
    {
        dbUtil::ExecBoundSQL(S("DELETE FROM SA_BreedInfo"), {}, dbUtil::CurrentWorkAlias);
        for (const auto &[breed, share] : Rows)
            dbUtil::ExecBoundSQL(S("INSERT INTO SA_BreedInfo (BreedID, Percentage) VALUES (:B, :P)"),
                                 {{S("B"), breed}, {S("P"), share}}, dbUtil::CurrentWorkAlias);
    }
    void Fault(const char *When)
    {
        RawSQL(ClientFile(), S("CREATE TRIGGER InjectedFault %1 ON SA_BreedInfo BEGIN SELECT RAISE(ABORT, "
                               "'injected fault'); END")
                                 .arg(QLatin1String(When)));
    }
};

TEST_F(BreedCompositionTest, TheWorkTableHoldsTheAnimalsRowsAndTheChecksRunInOrder)
{
    PrepareWorkTable(2);
    EXPECT_EQ(QueryRows(S("SELECT BreedID, Percentage FROM SA_BreedInfo ORDER BY BreedID"), true),
              (QStringList{S("10|50"), S("11|50")}));
    PrepareWorkTable(6);
    EXPECT_EQ(QueryRows(S("SELECT BreedID, Percentage FROM SA_BreedInfo"), true), QStringList{S("12|100")});
    EXPECT_EQ(CheckWorkTable(), QString());

    const QVariant none;
    const struct {
        QList<std::pair<QVariant, QVariant>> Rows;
        const char *Message;
    } cases[] = {
        {{{10, 60}, {11, 39.5}}, ""},
        {{{10, 60}, {11, 40.9}}, ""},
        {{{10, 60}, {11, 38.9}}, "Breed Percentages must add up to 100%"},
        {{}, "Breed Percentages must add up to 100%"},
        {{{10, 100}, {11, 0}}, "Percentage must be greater than zero"},
        {{{10, 100}, {11, none}}, "Percentage must be greater than zero"},
        {{{10, 110}, {11, -10}}, "Percentage must be greater than zero"},
        {{{10, 50}, {0, 50}}, "Breed cannot be empty"},
        {{{10, 50}, {none, 50}}, "Breed cannot be empty"},
        {{{10, 50}, {10, 50}}, "Cannot specify the same breed more than once for an animal"},
        // Several faults: the first in the order wins.
        {{{none, 50}, {10, 0}, {10, 50}}, "Breed cannot be empty"},
        {{{10, 0}, {10, 100}}, "Percentage must be greater than zero"},
        {{{10, 50}, {10, 40}}, "Breed Percentages must add up to 100%"},
    };
    for (const auto &c : cases) {
        WorkRows(c.Rows);
        EXPECT_EQ(CheckWorkTable(), S(c.Message)) << c.Message << " " << c.Rows.size();
    }
}

TEST_F(BreedCompositionTest, TheSaveReplacesTheRowsUnderTheAnimalsUnitInOneTransaction)
{
    PrepareWorkTable(3);
    WorkRows({{10, 62.5}, {11, 37.5}});
    SaveWorkTable(3);
    EXPECT_EQ(Breeds(), (QStringList{S("1|1|10|100"), S("1|2|10|50"), S("1|2|11|50"), S("2|3|10|62.5"),
                                     S("2|3|11|37.5"), S("1|6|12|100")}));
    // A failure at the second insert leaves the animal's rows as they were, and reaches the caller.
    const QStringList before = Breeds();
    RawSQL(ClientFile(), S("CREATE TRIGGER InjectedFault BEFORE INSERT ON SA_BreedInfo WHEN (SELECT COUNT(*) FROM "
                           "SA_BreedInfo WHERE AnimalID = 3) >= 1 BEGIN SELECT RAISE(ABORT, 'injected fault'); END"));
    WorkRows({{12, 50}, {13, 50}});
    EXPECT_ANY_THROW(SaveWorkTable(3));
    EXPECT_EQ(Breeds(), before);
}

TEST_F(BreedCompositionTest, TheCompositionFromTheParentsAveragesTheirShares)
{
    // 100 % of breed 10 and 50/50 of 10 and 11 give 75 and 25 under the child's unit; a sire without rows gives
    // half the dam's shares; parents without rows leave none, and the animal's old rows go.
    CalculateBreedFromParents(3, false);
    CalculateBreedFromParents(5, false);
    CalculateBreedFromParents(6, false);
    CalculateBreedFromParents(7, false);
    EXPECT_EQ(QueryRows(S("SELECT ClientID, AnimalID, BreedID, Percentage FROM SA_BreedInfo WHERE AnimalID > 2 ORDER "
                          "BY AnimalID, BreedID")),
              (QStringList{S("2|3|10|75"), S("2|3|11|25"), S("1|5|10|25"), S("1|5|11|25")}));
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

TEST_F(BreedCompositionTest, AFailureInsideTheCallersTransactionTakesBackOnlyThatAnimal)
{
    Exec(S("INSERT INTO SA_BreedInfo (ClientID, AnimalID, BreedID, Percentage) VALUES (1, 5, 12, 100)"));
    Fault("BEFORE INSERT");
    // Alone: rolled back and reported.
    CalculateBreedFromParents(5, false);
    EXPECT_EQ(Shell.TrapTexts().size(), 1);
    EXPECT_TRUE(Shell.TrapTexts().join(u'|').contains(S("Calculate Breeding"))) << Shell.TrapTexts().join(u'|').toStdString();
    // Inside an import's transaction: the other writes of the transaction are committed, animal 5's rows restored.
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [] {
        dbUtil::ExecBoundSQL(S("UPDATE SA_AllAnimals SET NickName = 'Kept' WHERE AnimalID = 5"), {});
        CalculateBreedFromParents(5, true);
    });
    EXPECT_EQ(Shell.TrapTexts().size(), 2);
    EXPECT_EQ(QueryRows(S("SELECT NickName FROM SA_AllAnimals WHERE AnimalID = 5")), QStringList{S("Kept")});
    EXPECT_EQ(QueryRows(S("SELECT BreedID, Percentage FROM SA_BreedInfo WHERE AnimalID = 5")), QStringList{S("12|100")});
}

} // namespace
