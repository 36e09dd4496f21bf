// The register's stored queries on rows that must and must not appear.

#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"

#include <gtest/gtest.h>

TEST_F(TVekDataFixture, JobCountsAndDetachableAnimals)
{
    for (const char *values :
         {"(1, 7, 40)", "(1, 7, 40)", "(1, 7, 41)", "(1, 7, -1)", "(1, 7, -2)", "(1, 8, -1)", "(1, 9, 42)"})
        Exec(QStringLiteral("INSERT INTO SA_Jobs (ClientID, AnimalID, JobNo) VALUES ") + QLatin1String(values));
    EXPECT_EQ(QueryRows("SELECT AnimalID, JobCount FROM SA_AnimalJobCount ORDER BY AnimalID"),
              (QStringList{"7|2", "9|1"}));
    for (const char *values : {"(1, 1, 'A1', 0, 0, 5)", "(1, 2, 'A2', NULL, NULL, 5)", "(1, 3, 'A3', 6, 0, 5)",
                               "(1, 4, 'A4', 0, -1, 5)", "(1, 5, 'A5', 0, 0, -99)", "(1, 6, 'A6', 0, 0, 0)"})
        Exec(
            QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, Status, OffFarm, MobID) VALUES ") +
            QLatin1String(values));
    EXPECT_EQ(QueryRows("SELECT AnimalID, VisualID FROM SA_DetachableAnimals ORDER BY AnimalID"),
              (QStringList{"1|A1", "2|A2"}));
}

TEST_F(TVekDataFixture, TaskEntriesCarryTheirTraitOrWeightKind)
{
    Exec("INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, Unit, CreateType, DecimalPlaces) "
         "VALUES (1, 3, 'Fleece', 'N', 'mic', 'S', 1)");
    Exec("INSERT INTO SA_WeightList (ClientID, WeightID, WeightName, AllowMultiple, DecimalPlaces) VALUES "
         "(1, 4, 'Weaning', True, 2)");
    // Trait 4 does not exist and weight 3 neither: each entry finds only its own kind.
    for (const char *values : {"(1, 9, 3, 'T', 1)", "(1, 9, 4, 'W', 3)", "(1, 9, 5, 'T', 4)"})
        Exec(QStringLiteral("INSERT INTO SA_TaskRecs (ClientID, TaskID, TraitID, TraitType, [Order]) VALUES ") +
             QLatin1String(values));
    EXPECT_EQ(QueryRows("SELECT TaskID, TaskTraitType, [Order], TraitID, TraitLongName, TraitType, Unit, CreateType, "
                        "DecimalPlaces, WeightID, WeightName, WeightMultiple, WeightDecimalPlaces FROM SA_TaskDetails "
                        "ORDER BY [Order]"),
              (QStringList{"9|T|1|3|Fleece|N|mic|S|1|-|-|-|-", "9|W|3|-|-|-|-|-|-|4|Weaning|True|2",
                           "9|T|4|-|-|-|-|-|-|-|-|-|-"}));
}

TEST_F(TVekDataFixture, UniqueStockingRowsTakeTheHighestSequence)
{
    for (const char *values :
         {"(1, 5, 7, 40, 1, 'first', 10)", "(1, 5, 7, 40, 3, 'third', 30)", "(1, 5, 7, 40, 2, 'second', 20)",
          "(1, 5, 8, 40, 2, 'tie a', 1)", "(1, 5, 8, 40, 2, 'tie b', 2)", "(1, 6, 7, 41, 0, 'alone', 5)"})
        Exec(QStringLiteral(
                 "INSERT INTO LS_StkdPdks (ClientID, MobID, PdkID, JobNo, Sequence, [Group], Tally) VALUES ") +
             QLatin1String(values));
    EXPECT_EQ(QueryRows("SELECT MobID, PdkID, JobNo, [Group], Tally FROM ls_UniqueStkdPdks ORDER BY MobID, PdkID"),
              (QStringList{"5|7|40|third|30", "5|8|40|tie b|2", "6|7|41|alone|5"}));
}
