// The register's stored queries on rows that must and must not appear.

#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/animals/AnimalJobs.h"
#include "vek/animals/Whereabouts.h"
#include "vek/base/Registry.h"
#include "vek/db/dbUtil.h"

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

const char *const kOrphanColumns = "TheDate Sequence JobNo Operation Animals RemovedReinstatedDate FromMobID FromPdkID "
                                   "ToMobID ToPdkID FromMobCode FromPdk ToMobCode ToPdk ClientID";

// Job 40 has lost every record: its rows show one line per from/to pair with the operation's name and the animal
// count; jobs 41 to 45 still have a record in one livestock table each; placement rows are no jobs. The removed
// query lists what the store holds.
TEST_F(TVekDataFixture, OrphanedMovementRowsGroupedByJobAndPair)
{
    const TDateTime day = SysUtils::EncodeDate(2026, 3, 2);
    for (const char *row : {"INSERT INTO Operations (OperationID, GroupID, Operation) VALUES (1153, 1, 'Move Mob')",
                            "INSERT INTO LS_MobsList (ClientID, MobID, MobCode) VALUES (1, 5, 'M5')",
                            "INSERT INTO LS_MobsList (ClientID, MobID, MobCode) VALUES (1, 6, 'M6')",
                            "INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 1, 'Home')",
                            "INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk) VALUES (1, 1, 50, 'North')",
                            "INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk) VALUES (1, 1, 51, 'South')"})
        Exec(QString::fromLatin1(row));
    using M = std::tuple<int, int, int, int, int, int>; // animal, job, from mob, from paddock, to mob, to paddock
    for (const auto &[animal, job, fromMob, fromPdk, toMob, toPdk] : std::vector<M>{{1, 40, 5, 50, 6, 51},
                                                                                    {2, 40, 5, 50, 6, 51},
                                                                                    {3, 40, 5, 50, 0, 0},
                                                                                    {1, 41, 6, 51, 5, 50},
                                                                                    {1, 42, 6, 51, 5, 50},
                                                                                    {1, 43, 6, 51, 5, 50},
                                                                                    {1, 44, 6, 51, 5, 50},
                                                                                    {1, 45, 6, 51, 5, 50},
                                                                                    {4, -1, -99, -99, 5, 50}})
        Whereabouts::InsertSAStkdPdk(animal, job, 2, job > 0 ? 1153 : -1, day, fromMob, fromPdk, toMob, toPdk, 0);
    for (const char *row : {"INSERT INTO ls_MobRecs (ClientID, JobNo) VALUES (1, 41)",
                            "INSERT INTO LS_MobStats (ClientID, JobNo) VALUES (1, 42)",
                            "INSERT INTO LS_Moves (ClientID, JobNo) VALUES (1, 43)",
                            "INSERT INTO LS_StkdPdks (ClientID, MobID, PdkID, JobNo) VALUES (1, 5, 50, 44)",
                            "INSERT INTO LS_Harvest (ClientID, JobNo) VALUES (1, 45)"})
        Exec(QString::fromLatin1(row));
    const QString removed = dbUtil::DateToSQL(day + 3);
    for (int animal : {7, 8})
        Exec(QStringLiteral("INSERT INTO sa_StkdPdks_Orphaned (ClientID, AnimalID, JobNo, TheDate, Sequence, "
                            "FromMobID, FromPdkID, ToMobID, ToPdkID, OperationID, RemovedReinstatedDate) VALUES (1, "
                            "%1, 30, %2, 1, 6, 51, 5, 99, 1153, %3)")
                 .arg(animal)
                 .arg(dbUtil::DateToSQL(day - 1), removed));
    const QString columns = QStringLiteral("SELECT %1 FROM %2 ORDER BY JobNo, ToMobID")
                                .arg(QString::fromLatin1(kOrphanColumns).replace(u' ', QLatin1String(", ")));
    const QString date = SysUtils::DateToStr(day);
    EXPECT_EQ(QueryRows(columns.arg(QStringLiteral("sa_OrphanedStkdPdksJobs"))),
              (QStringList{QStringLiteral("%1|2|40|Move Mob|1|-|5|50|0|0|M5|North|-|-|1").arg(date),
                           QStringLiteral("%1|2|40|Move Mob|2|-|5|50|6|51|M5|North|M6|South|1").arg(date)}));
    EXPECT_EQ(QueryRows(columns.arg(QStringLiteral("sa_OrphanedStkdPdksJobsRemoved"))),
              QStringList{QStringLiteral("%1|1|30|Move Mob|2|%2|6|51|5|99|M6|South|M5|-|1")
                              .arg(SysUtils::DateToStr(day - 1), SysUtils::DateToStr(day + 3))});
}

TEST_F(TVekDataFixture, EveryStoredQueryOpensWithItsColumns)
{
    const std::vector<std::pair<const char *, const char *>> views = {
        {"SA_AllAnimalsDetails",
         "AnimalID VisualID Age AgeDays MobCode Pdk CurrentFarm SireVID SireEID SireNickname SireTattoo DamVID DamEID "
         "DamNickname DamTattoo RecipientDamVID RecipientDamEID RecipientDamNickname RecipientDamTattoo FateName "
         "MatingGroup VIDTag VIDYear VIDNumber SireVIDTag SireVIDYear SireVIDNumber DamVIDTag DamVIDYear DamVIDNumber "
         "VIDAssigned AssignedDate DetachedDate CatID SubCatID Group Tally JobNo Gestation MatingDate SafeDate "
         "YearBorn "
         "BornByAI BornByET PregnancyStatus Pregnant TransferredIn BreedName FateCode BreedplanFateCode "
         "DeerSelectFateCode SILFateCode WeanDate CurrentPerformanceGroup BirthFarm"},
        {"SA_AnimalsWithoutJobs", "AnimalID"},
        {"SA_Movements", "ClientID AnimalID TheDate JobNo OperationID FromMob FromPdk ToMob ToPdk OtherParty Comment"},
        {"SA_SuppFeed",
         "ClientID AnimalID ConID Consumable Method TheDate RateHd Unit LabourCost FeedCost TotalCost JobNo "
         "OperationID"},
        {"SA_VetManuTask",
         "ClientID JobNo AnimalID OperationID ActivityID Activity ConID Consumable Method TheDate RateHd Unit "
         "LabourCost UnitCost TotalCost SafeDate"},
        {"LS_AssignableTags", "AnimalID MobID PdkID Status StatusDate OffFarm Sex MobCode Pdk"},
        {"LS_UnassignableTags", "AnimalID MobID PdkID Status StatusDate OffFarm Sex MobCode Pdk"},
        {"SA_AnimalJobCount", "AnimalID JobCount"},
        {"SA_DetachableAnimals", "AnimalID VisualID"},
        {"SA_TaskDetails",
         "TaskID TaskTraitType TraitID TraitLongName TraitType ListItem ApplyRange RangeFrom RangeTo Unit CreateType "
         "DecimalPlaces WeightID WeightName WeightMultiple WeightDecimalPlaces"},
        {"ls_UniqueStkdPdks", "MobID PdkID JobNo Group Tally"},
        {"sa_OrphanedStkdPdksJobs", kOrphanColumns},
        {"sa_OrphanedStkdPdksJobsRemoved", kOrphanColumns},
    };
    for (const auto &[view, columns] : views) {
        std::unique_ptr<TovQuery> q =
            dbUtil::OpenQuery(QStringLiteral("SELECT * FROM [%1]").arg(QLatin1String(view)), dbUtil::ooReRaise);
        for (const QString &column : QString::fromLatin1(columns).split(u' '))
            EXPECT_NE(q->FindField(column), nullptr) << view << "." << column.toStdString();
    }
}

// Animal 1 hits the yards, a fate, a present sire and a missing dam, two pregnancy tests, two treatments, open and
// closed performance periods, a detach then an assignment, two matings; animal 2 a dated birth, a paddock of a
// farm, a tag of its own and a transfer in; animal 3 nothing at all.
TEST_F(TVekDataFixture, AnimalDetailsFollowEachRule)
{
    const TDateTime today = SysUtils::EncodeDate(2026, 6, 30);
    Registry::Entry<dbUtil::TClock>() = [today] { return today + 0.4; };
    const auto d = [](int Month, int Day) { return SysUtils::EncodeDate(2026, Month, Day); };
    const auto sql = [](TDateTime Date) { return dbUtil::DateToSQL(Date); };
    const auto ds = [](TDateTime Date) { return SysUtils::DateToStr(Date); };
    const QStringList rows = {
        QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, ElectronicID, NickName, Tattoo, "
                       "MobID, PdkID, Status, FateID, SireAID, DamAID, BornBy, BreedID, YearOfBirth) VALUES (1, 1, "
                       "'A1', NULL, NULL, NULL, 5, -1, 6, 3, 2, 99, 'EA', 7, 2024)"),
        QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, ElectronicID, NickName, Tattoo, "
                       "MobID, PdkID, BirthDate, SireAID, DamAID, BornBy) VALUES (1, 2, 'S2', 'E2', 'Big Red', 'T2', "
                       "6, 50, %1, -1, 0, 'A')")
            .arg(sql(d(1, 1))),
        QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, MobID, PdkID) VALUES (1, 3, 'N3', "
                       "-99, -99)"),
        QStringLiteral("INSERT INTO SA_VIDList (ClientID, VisualID, Assigned, AssignedTo, VIDTag, VIDYear, VIDNumber) "
                       "VALUES (1, 'S2', True, 2, 'SX', 2025, 12)"),
        QStringLiteral("INSERT INTO LS_MobsList (ClientID, MobID, MobCode, CatID, SubCatID) VALUES (1, 5, 'M5', 3, "
                       "'4')"),
        QStringLiteral("INSERT INTO LS_MobsList (ClientID, MobID, MobCode, CatID, SubCatID) VALUES (1, 6, 'M6', 3, "
                       "'4')"),
        QStringLiteral("INSERT INTO LS_Categories (ClientID, CatID, Category, Gestation) VALUES (1, 3, 'Cattle', 283)"),
        QStringLiteral("INSERT INTO LS_StkdPdks (ClientID, MobID, PdkID, JobNo, [Current], [Group], Tally) VALUES "
                       "(1, 5, -1, 60, True, 'Yard mob', 30)"),
        QStringLiteral("INSERT INTO LS_StkdPdks (ClientID, MobID, PdkID, JobNo, [Current], [Group], Tally) VALUES "
                       "(1, 5, -1, 59, False, 'Gone', 9)"),
        QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 1, 'Home')"),
        QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk) VALUES (1, 1, 50, 'North')"),
        QStringLiteral("INSERT INTO LS_Fates (ClientID, FateID, Name, DisposalCode, BreedPlan, DIG, SIL) VALUES (1, 3, "
                       "'Sold', 'S', 'B', 'D', 'X')"),
        QStringLiteral("INSERT INTO QV_Breeds (ClientID, BreedID, Breed) VALUES (1, 7, 'Angus')"),
        QStringLiteral("INSERT INTO SA_PregTests (ClientID, JobNo, AnimalID, TheDate, Pregnant) VALUES (1, 80, 1, %1, "
                       "-1)")
            .arg(sql(d(3, 1))),
        QStringLiteral("INSERT INTO SA_PregTests (ClientID, JobNo, AnimalID, TheDate, Pregnant) VALUES (1, 81, 1, %1, "
                       "0)")
            .arg(sql(d(4, 1))),
        QStringLiteral("INSERT INTO SA_PerformanceInfo (ClientID, AnimalID, StartDate, EndDate, PerformanceGroup) "
                       "VALUES (1, 1, %1, %2, 1)")
            .arg(sql(d(1, 1)), sql(d(2, 1))),
        QStringLiteral("INSERT INTO SA_PerformanceInfo (ClientID, AnimalID, StartDate, EndDate, PerformanceGroup) "
                       "VALUES (1, 1, %1, NULL, 2)")
            .arg(sql(d(2, 1))),
        QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, WithHold) VALUES (1, 20, 'Drench', 14)"),
        QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, WithHold) VALUES (1, 21, 'Pour-on', 30)"),
    };
    for (const QString &row : rows)
        Exec(row);
    // Jobs: two treatments, two matings, a detach then an assignment after the placement, a transfer in.
    using J = std::tuple<int, int, int, TDateTime>; // animal, job, operation, date
    for (const auto &[animal, job, operation, date] : std::vector<J>{{1, 90, 1158, d(5, 1)},
                                                                     {1, 91, 1158, d(5, 20)},
                                                                     {1, 70, 1157, d(3, 10)},
                                                                     {1, 71, 1157, d(4, 10)},
                                                                     {2, 95, 1165, d(2, 2)}})
        AnimalJobs::InsertSAJob(animal, job, 1, date, operation, 1, QString(), 0, 0, 0, 0);
    for (const auto &[job, con, activity, date] :
         std::vector<J>{{90, 21, 5, d(5, 1)}, {91, 20, 5, d(5, 20)}, {71, 0, -2, d(4, 10)}})
        Exec(QStringLiteral("INSERT INTO ls_MobRecs (ClientID, JobNo, ConID, ActivityID, TheDate, MatingGroup, Tally) "
                            "VALUES (1, %1, %2, %3, %4, 4, 10)")
                 .arg(job)
                 .arg(con)
                 .arg(activity)
                 .arg(sql(date)));
    Whereabouts::InsertSAStkdPdk(1, -1, -3, -1, d(1, 2), -99, -99, 5, 7, 0);
    Whereabouts::InsertSAStkdPdk(1, -2, 0, -1, d(2, 3), 5, 7, 0, 0, 0);
    Whereabouts::InsertSAStkdPdk(1, -1, 1, -1, d(3, 4), -99, -99, 5, -1, 0);
    Whereabouts::InsertSAStkdPdk(2, 95, 1, 1165, d(2, 2), 0, 0, 6, 50, 0);
    // The movement rows placed the animals again; put back the test's own whereabouts of animal 1's sale.
    Exec("UPDATE SA_AllAnimals SET MobID = 5, PdkID = -1 WHERE AnimalID = 1");

    const QString columns = QStringLiteral(
        "AnimalID, AgeDays, Int(Age * 1000), MobCode, CatID, SubCatID, Gestation, Pdk, CurrentFarm, [Group], Tally, "
        "JobNo, SireVID, SireEID, SireNickname, SireTattoo, DamVID, VIDTag, VIDYear, VIDNumber, VIDAssigned, "
        "SireVIDTag, SireVIDYear, SireVIDNumber, FateName, FateCode, BreedplanFateCode, DeerSelectFateCode, "
        "SILFateCode, BreedName, MatingDate, MatingGroup, Pregnant, SafeDate, TransferredIn, CurrentPerformanceGroup, "
        "AssignedDate, DetachedDate, YearBorn, BornByAI, BornByET, PregnancyStatus, WeanDate");
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT %1 FROM SA_AllAnimalsDetails ORDER BY AnimalID").arg(columns)),
              (QStringList{
                  QStringLiteral("1|-|-|M5|3|4|283|*Yards*||Yard mob|30|-1|S2|E2|Big Red|T2|-|-|-|-|-|SX|2025|12|"
                                 "Sold|S|B|D|X|Angus|%1|4|0|%2|0|2|%3|%4|2024|-1|-1|-|-")
                      .arg(ds(d(4, 10)), ds(d(5, 20) + 14), ds(d(3, 4)), ds(d(2, 3))),
                  QStringLiteral("2|180|492|M6|3|4|283|North|Home|-|-|95|-|-|-|-|-|SX|2025|12|True|-|-|-|-|-|-|-|-|-|"
                                 "-|-|-|-|-1|-|-|-|-|-1|0|-|-"),
                  QStringLiteral("3|-|-|-|-|-|-|-|-|-|-|-|-|-|-|-|-|-|-|-|-|-|-|-|-|-|-|-|-|-|-|-|-|-|0|-|-|-|-|0|0|"
                                 "-|-")}));
    EXPECT_EQ(QueryRows("SELECT AnimalID FROM SA_AnimalsWithoutJobs"), QStringList{"3"});
    EXPECT_EQ(QueryRows("SELECT AnimalID FROM LS_AssignableTags"), QStringList{"3"});
    EXPECT_EQ(QueryRows("SELECT AnimalID FROM LS_UnassignableTags ORDER BY AnimalID"), (QStringList{"1", "2"}));
    EXPECT_EQ(QueryRows("SELECT AnimalID, JobNo, TheDate, Consumable, SafeDate FROM SA_VetManuTask ORDER BY JobNo"),
              (QStringList{QStringLiteral("1|90|%1|Pour-on|%2").arg(ds(d(5, 1)), ds(d(5, 31))),
                           QStringLiteral("1|91|%1|Drench|%2").arg(ds(d(5, 20)), ds(d(6, 3)))}));
    EXPECT_EQ(QueryRows("SELECT AnimalID, JobNo, OperationID, FromMob, FromPdk, ToMob, ToPdk, OtherParty FROM "
                        "SA_Movements"),
              QStringList{"2|95|1165|-|-|M6|North|"});
}
