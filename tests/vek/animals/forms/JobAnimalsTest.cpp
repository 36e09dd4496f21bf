// The wizard's shared lists of a job's animals on the animal fixture's jobs: an edited job's animals with their
// mob and paddock (where the job took them, or whence when it took them out), price, weight and comment, copied
// into the originals; the animals of a sale and of a job added to the originals; the wizard's reset emptying both;
// a job's rows of one animal deleted with and without its movement rows and a recalculation; the animals of a mob
// and paddock for a job, kept and dropped; the number pages' row list and the move-list test; an alter-mob-numbers
// job's animals; the mob objects the chosen animals are counted into, named and in order; a births job's animals
// stored on mobs and on individual animals.

#include "tests/vek/animals/forms/RegisterFormFixture.h"
#include "tests/vek/support/AnimalFixture.h"
#include "tests/vek/support/LivestockFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/RawSQL.h"
#include "platform/rtl/Classes.h"
#include "tests/support/HostileNames.h"
#include "vek/animals/AnimalJobs.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/livestock/LSJobAnimals.h"
#include "vek/animals/Whereabouts.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSMobObjects.h"
#include "vek/livestock/LSSequencedTables.h"

#include <gtest/gtest.h>

namespace {

using namespace AnimalFixture;

class JobAnimals : public TRegisterFormFixture {
protected:
    void TearDown() override
    {
        LSJobAnimals::SharedJobLists().reset();
        TRegisterFormFixture::TearDown();
    }
    // Key, AnimalID, Visual ID, MobID, PdkID, SAID, price, weight, selected, job comment, comments of each entry.
    static QStringList Entries(const TStringList &List)
    {
        QStringList rows;
        for (int i = 0; i < List.Count(); ++i) {
            const auto *a = List.ObjectAs<TAnimalObj>(i);
            rows << QStringLiteral("%1=%2|%3|%4|%5|%6|%7|%8|%9|%10|%11")
                        .arg(List.Strings(i))
                        .arg(a->AnimalID)
                        .arg(a->VisualID)
                        .arg(a->MobID)
                        .arg(a->PdkID)
                        .arg(a->SAID)
                        .arg(a->Price)
                        .arg(a->Weight)
                        .arg(a->Selected)
                        .arg(a->JobComment, a->Comments);
        }
        return rows;
    }
};

TEST_F(JobAnimals, AnEditedJobsAnimalsAndTheirOriginals)
{
    using namespace LivestockFixture;
    AnimalJobs::InsertSAJob(Sold, 950, 1, StartDate() + 70, 1160, 1, QStringLiteral("sold"), 0, 123.5, 9, 0);
    Exec("INSERT INTO SA_WeightRecs (ClientID, AnimalID, TheDate, JobNo, Weight) VALUES (1, 9, 45500, 950, 41)");
    struct {
        int Job;
        QStringList Expected;
    } cases[] = {
        // The move: where it took the daughter.
        {JobMove, {QStringLiteral("3=3|AF00003|%1|%2|1|0|0|1||").arg(MobEwes).arg(PdkFlat)}},
        // The fate took the neuter out of the mob: the mob it left.
        {JobFate, {QStringLiteral("4=4|AF00004|%1|%2|1|0|0|1|2|").arg(MobEwes).arg(PdkTop)}},
        // No movement rows: no mob.
        {JobMating, {"1=1|AF00001|0|0|1|0|0|1||", "2=2|AF00002|0|0|1|0|0|1||"}},
        // A sale's price and the weight it recorded.
        {950, {"9=9|AF00009|0|0|1|123.5|41|1|sold|"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Job);
        LSJobAnimals::LoadJobAnimalsForEdit(c.Job);
        EXPECT_EQ(Entries(LSJobAnimals::WizardAnimals()), c.Expected);
        EXPECT_EQ(Entries(LSJobAnimals::SharedJobLists().OriginalJobAnimalList()), c.Expected);
        // The originals are copies.
        EXPECT_NE(LSJobAnimals::WizardAnimals().Objects(0), LSJobAnimals::SharedJobLists().OriginalJobAnimalList().Objects(0));
    }

    // The mating job's pair: each partner named in the other's matings.
    LSJobAnimals::LoadJobAnimalsForEdit(JobMating);
    LSJobAnimals::LoadJobMatings(JobMating);
    const TStringList &mating = LSJobAnimals::WizardAnimals();
    ASSERT_EQ(mating.Count(), 2);
    const auto *sire = mating.ObjectAs<TAnimalObj>(0), *dam = mating.ObjectAs<TAnimalObj>(1);
    ASSERT_EQ(sire->Matings.size(), 1u);
    ASSERT_EQ(dam->Matings.size(), 1u);
    EXPECT_EQ(sire->Matings[0]->DamAID, Dam);
    EXPECT_EQ(dam->Matings[0]->SireAID, Sire);
    EXPECT_EQ(dam->Matings[0]->MatingType, QStringLiteral("1"));

    // The job's other animals join the originals; one held already stays as it was.
    LSJobAnimals::LoadJobAnimalsForEdit(JobMove);
    LSJobAnimals::AddJobAnimalsToList(JobMating);
    LSJobAnimals::AddJobAnimalsToList(JobMove);
    EXPECT_EQ(Entries(LSJobAnimals::SharedJobLists().OriginalJobAnimalList()),
              (QStringList{"1=1|AF00001|-99|-99|1|0|0|0||", "2=2|AF00002|-99|-99|1|0|0|0||",
                           QStringLiteral("3=3|AF00003|%1|%2|1|0|0|1||").arg(MobEwes).arg(PdkFlat)}));
    // The wizard's reset empties both lists.
    LSJobServices::LSWizardData().reset();
    EXPECT_EQ(LSJobAnimals::WizardAnimals().Count(), 0);
    EXPECT_EQ(LSJobAnimals::SharedJobLists().OriginalJobAnimalList().Count(), 0);

    LSJobAnimals::LoadSaleJobAnimals(950);
    EXPECT_EQ(Entries(LSJobAnimals::SharedJobLists().OriginalJobAnimalList()),
              QStringList{"9=9||-99|-99|1|123.5|41|0||"});
    EXPECT_EQ(LSJobAnimals::CountJobLineAnimals(JobMating, 1), 2);
    EXPECT_EQ(LSJobAnimals::CountJobLineAnimals(JobMating, 2), 0);
}

TEST_F(JobAnimals, AJobsRowsOfOneAnimalDeletedWithAndWithoutItsMovements)
{
    using namespace LivestockFixture;
    const auto rows = [](const char *Table) {
        return QueryRows(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE AnimalID = 3 AND JobNo = %2")
                             .arg(QLatin1String(Table))
                             .arg(JobMove))
            .first();
    };
    const auto whereabouts = [] { return QueryRows(QStringLiteral("SELECT MobID, PdkID FROM SA_AllAnimals WHERE AnimalID = 3")); };
    Exec("UPDATE SA_AllAnimals SET MobID = 102, PdkID = 11 WHERE AnimalID = 3");
    LSJobAnimals::DeleteAnimalJobRecords(Daughter, JobMove, false, false);
    EXPECT_EQ(rows("SA_Jobs"), QStringLiteral("0"));
    EXPECT_EQ(rows("SA_StkdPdks"), QStringLiteral("1"));
    EXPECT_EQ(whereabouts(), QStringList{"102|11"});
    // Another animal's rows of the job and the animal's rows of other jobs stay.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM SA_Jobs WHERE AnimalID = 3")).first(), QStringLiteral("3"));

    LSJobAnimals::DeleteAnimalJobRecords(Daughter, JobMove, true, true);
    EXPECT_EQ(rows("SA_StkdPdks"), QStringLiteral("0"));
    // Back where its placement put it.
    EXPECT_EQ(whereabouts(), QStringList{QStringLiteral("%1|%2").arg(MobEwes).arg(PdkTop)});
}

// Taking an animal out of a job is one transaction: a failure at the later of its two tables with rows leaves both
// tables and the whereabouts as they were; then the rows go and the whereabouts follow.
TEST_F(JobAnimals, AnAnimalRemovedFromAJobInOneTransaction)
{
    using namespace LivestockFixture;
    const QStringList tables = LSSequencedTables::GetSAJobTables();
    const qsizetype jobs = tables.indexOf(QStringLiteral("sa_jobs")), moves = tables.indexOf(QStringLiteral("sa_stkdpdks"));
    ASSERT_GE(jobs, 0);
    ASSERT_GE(moves, 0);
    const QString later = jobs > moves ? QStringLiteral("SA_Jobs") : QStringLiteral("SA_StkdPdks");
    const auto rows = [] {
        return QueryRows(QStringLiteral("SELECT 'jobs', COUNT(*) FROM SA_Jobs WHERE AnimalID = 3 AND JobNo = %1 UNION "
                                        "ALL SELECT 'moves', COUNT(*) FROM SA_StkdPdks WHERE AnimalID = 3 AND JobNo = %1 "
                                        "UNION ALL SELECT 'at', MobID & '/' & PdkID FROM SA_AllAnimals WHERE AnimalID "
                                        "= 3")
                             .arg(JobMove));
    };
    Exec("UPDATE SA_AllAnimals SET MobID = 102, PdkID = 11 WHERE AnimalID = 3");
    const QStringList before = rows();
    ASSERT_EQ(before, (QStringList{"jobs|1", "moves|1", "at|102/11"}));
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER FailRemove BEFORE DELETE ON %1 BEGIN SELECT RAISE(ABORT, "
                                        "'injected'); END")
                             .arg(later));
    EXPECT_ANY_THROW(LSJobAnimals::RemoveAnimalFromJob(Daughter, JobMove));
    EXPECT_EQ(rows(), before);
    RawSQL(ClientFile(), QStringLiteral("DROP TRIGGER FailRemove"));

    LSJobAnimals::RemoveAnimalFromJob(Daughter, JobMove);
    EXPECT_EQ(rows(), (QStringList{"jobs|0", "moves|0", QStringLiteral("at|%1/%2").arg(MobEwes).arg(PdkTop)}));
}

TEST_F(JobAnimals, AMobAndPaddocksAnimalsForAJobKeptAndDropped)
{
    using namespace LivestockFixture;
    const TDateTime start = StartDate();
    // The sire passes through the flat before the later job and is back on the top by then.
    Whereabouts::InsertSAStkdPdk(Sire, 960, 1, 1153, start + 5, MobEwes, PdkTop, MobEwes, PdkFlat, 0);
    Whereabouts::InsertSAStkdPdk(Sire, 961, 1, 1153, start + 8, MobEwes, PdkFlat, MobEwes, PdkTop, 0);
    const auto load = [](int Job, int Sequence, TDateTime Date, int Pdk, int &Count) {
        TStringList target;
        LSJobAnimals::LoadMobPdkAnimalsForJob(Job, Sequence, MobEwes, Date, Pdk, target, Count);
        EXPECT_FALSE(target.Sorted());
        QStringList rows;
        for (int i = 0; i < target.Count(); ++i) {
            const auto *a = target.ObjectAs<TAnimalObj>(i);
            rows << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                        .arg(a->AnimalID)
                        .arg(a->QryNum)
                        .arg(a->PdkID)
                        .arg(a->ToMobID)
                        .arg(a->ToPdkID)
                        .arg(a->AdjustmentType)
                        .arg(a->AdjustmentSubType);
        }
        rows.sort();
        return rows;
    };
    struct {
        const char *Name;
        int Job, Sequence;
        TDateTime Date;
        int Pdk;
        QStringList Expected;
        int Count;
    } cases[] = {
        // The move's source: the daughter it took out (kept) and the sire standing there.
        {"the move's source", JobMove, 1, start + 10, PdkTop,
         {QStringLiteral("1|2|%1|%2|%1|8|8").arg(PdkTop).arg(MobEwes), QStringLiteral("3|1|%1|%2|%3|8|8").arg(PdkTop).arg(MobEwes).arg(PdkFlat)},
         2},
        // Its destination: the daughter's own row of the job's sequence counts (up to and including).
        {"the move's destination", JobMove, 1, start + 10, PdkFlat,
         {QStringLiteral("3|2|%1|%2|%1|8|8").arg(PdkFlat).arg(MobEwes)}, 1},
        {"before the move's sequence", JobMove, 0, start + 10, PdkFlat, {}, 0},
        // Another job of that sequence: the daughter came in by it, but just before it she stood on the top.
        {"another job at the move's sequence", 971, 1, start + 10, PdkFlat, {}, 0},
        // Later: the sire only passed through the flat and is dropped; the daughter stays.
        {"a later job", 970, 1, start + 15, PdkFlat, {QStringLiteral("3|2|%1|%2|%1|8|8").arg(PdkFlat).arg(MobEwes)}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        int count = -1;
        EXPECT_EQ(load(c.Job, c.Sequence, c.Date, c.Pdk, count), c.Expected);
        EXPECT_EQ(count, c.Count);
        EXPECT_EQ(LSJobAnimals::CountMobPdkAnimalsForJob(c.Job, c.Sequence, MobEwes, c.Date, c.Pdk), c.Count);
    }

    // In a move with a row list, the destination is kept only for a row holding it.
    LSJobServices::LSWizardData().OperationID = 1153;
    EXPECT_TRUE(LSJobAnimals::IsMobPdkInMoveList(MobEwes, PdkFlat));
    LSJobAnimals::AddToMobPdkList(QStringLiteral("EWES"), QStringLiteral("Top"), QStringLiteral("Female ewes"),
                                  QString(), MobEwes, PdkTop, PdkFlat, nullptr, 50, 40, 0, 0, 0, 0);
    LSJobAnimals::AddToMobPdkList(QStringLiteral("EWES"), QStringLiteral("Top"), QStringLiteral("Male"), QString(),
                                  MobRams, PdkTop, PdkTop, nullptr, 5, 5, 0, 0, 0, 0);
    const TStringList &rows = *LSJobAnimals::SharedJobLists().MobPdkList();
    ASSERT_EQ(rows.Count(), 2);
    EXPECT_EQ(rows.Strings(1), QStringLiteral("2"));
    EXPECT_EQ(rows.ObjectAs<TGridObj>(0)->RowLabel, QStringLiteral("Female"));
    EXPECT_TRUE(LSJobAnimals::IsMobPdkInMoveList(MobEwes, PdkFlat));
    EXPECT_FALSE(LSJobAnimals::IsMobPdkInMoveList(MobEwes, PdkTop));
    int count = 0;
    EXPECT_EQ(load(JobMove, 1, start + 10, PdkTop, count),
              (QStringList{QStringLiteral("1|2|%1|0|0|8|8").arg(PdkTop),
                           QStringLiteral("3|1|%1|%2|%3|8|8").arg(PdkTop).arg(MobEwes).arg(PdkFlat)}));
    LSJobServices::LSWizardData().reset();
    EXPECT_EQ(LSJobAnimals::SharedJobLists().MobPdkList(), nullptr);

    // The wizard's mobs: any mob is one of individual animals; the tallies match the head each job takes.
    TKeyedList<TMobObj> &mobs = LSJobServices::LSWizardData().Mobs;
    EXPECT_FALSE(LSJobAnimals::WizardHasIndividualMobs());
    EXPECT_TRUE(LSJobAnimals::WizardMobTalliesMatch(0));
    auto mob = std::make_unique<TMobObj>();
    mob->MobID = MobEwes, mob->Tally = 5, mob->OriginalTally = 4;
    mobs.Add(QStringLiteral("EWES"), std::move(mob));
    EXPECT_TRUE(LSJobAnimals::WizardHasIndividualMobs());
    EXPECT_FALSE(LSJobAnimals::WizardMobTalliesMatch(0));
    EXPECT_TRUE(LSJobAnimals::WizardMobTalliesMatch(1));
    mobs.Objects(0)->OriginalTally = 5;
    EXPECT_TRUE(LSJobAnimals::WizardMobTalliesMatch(0));
    LSJobServices::LSWizardData().reset();
}

TEST_F(JobAnimals, AnAlterMobNumbersJobsAnimalsForEditing)
{
    using namespace LivestockFixture;
    const TDateTime start = StartDate();
    // A found animal, a reinstated one and one the job left alone, beside the fixture's fate job.
    for (const auto &[animal, alter, from, to] : {std::tuple{Unknown, 1, 0, PdkFlat}, std::tuple{Sold, 3, 0, PdkTop},
                                                  std::tuple{Sire, 0, PdkTop, PdkTop}}) {
        AnimalJobs::InsertSAJob(animal, 980, 1, start + 12, 1154, 1, QString::number(alter), alter, 0, 0, 0);
        Whereabouts::InsertSAStkdPdk(animal, 980, 1, 1154, start + 12, from == 0 ? 0 : MobEwes, from,
                                     MobEwes, to, 0);
    }
    TStringList target;
    LSJobAnimals::LoadAdjustmentJobAnimals(980, 1, target, start + 12);
    QStringList rows;
    for (int i = 0; i < target.Count(); ++i) {
        const auto *a = target.ObjectAs<TAnimalObj>(i);
        rows << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                    .arg(a->AnimalID)
                    .arg(a->MobID)
                    .arg(a->PdkID)
                    .arg(a->ToMobID)
                    .arg(a->ToPdkID)
                    .arg(a->AdjustmentType)
                    .arg(a->AdjustmentSubType)
                    .arg(a->Selected);
    }
    EXPECT_EQ(rows, (QStringList{QStringLiteral("1|102|10|102|10|0|8|1"),
                                 // Found: where it stood just before the job.
                                 QStringLiteral("5|102|10|0|0|1|8|0"),
                                 // A reinstatement reverses a death.
                                 QStringLiteral("9|0|0|102|10|3|2|0")}));
    EXPECT_EQ(Entries(LSJobAnimals::SharedJobLists().OriginalJobAnimalList()),
              (QStringList{"1=1||-99|-99|0|0|0|0||0", "5=5||-99|-99|0|0|0|0||1", "9=9||-99|-99|0|0|0|0||3"}));
}

TEST_F(JobAnimals, ChosenAnimalsAreCountedIntoMobsNamedAndInOrder)
{
    using namespace LivestockFixture;
    TKeyedList<TMobObj> mobs;
    const auto animal = [](int MobID, int PdkID, bool OffFarm, const char *MobCode, const char *Pdk) {
        auto a = std::make_unique<TAnimalObj>();
        a->MobID = MobID, a->PdkID = PdkID, a->OffFarm = OffFarm;
        a->MobCode = QLatin1String(MobCode), a->Pdk = QLatin1String(Pdk);
        a->JobNo = 5, a->Tally = 7;
        return a;
    };
    std::vector<std::unique_ptr<TAnimalObj>> animals;
    animals.push_back(animal(MobEwes, PdkTop, false, "M2", "Top"));
    animals.push_back(animal(0, 0, false, "", ""));            // no mob: individuals
    animals.push_back(animal(-999, -99, false, "", ""));       // new animals
    animals.push_back(animal(MobRams, PdkTop, false, "M1", "Top"));
    animals.push_back(animal(MobRams, PdkFlat, false, "M1", "Flat"));
    animals.push_back(animal(MobEwes, PdkTop, true, "", ""));  // off the farm
    animals.push_back(animal(-99, -99, false, "", ""));        // again no mob: the same object
    animals.push_back(animal(MobWethers, PdkTop, false, "M1", "Top")); // next to the first M1 on Top
    animals[6]->EntryFlags = 3, animals[6]->Weight = 40, animals[6]->Price = 100;
    for (const auto &a : animals)
        LSJobAnimals::AddAnimalToMobList(*a, mobs);
    QStringList rows;
    for (int i = 0; i < mobs.Count(); ++i) {
        const TMobObj *m = mobs.Objects(i);
        rows << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                    .arg(m->MobCode, m->Pdk, m->Group)
                    .arg(m->MobID)
                    .arg(m->PdkID)
                    .arg(m->OffFarm)
                    .arg(m->Tally)
                    .arg(m->TotalWeight)
                    .arg(m->TotalCost);
    }
    // The new animals share the individuals' code and paddock: they go next to them, before them as they head the
    // list. A mob's common name comes from the register when the animals bring none.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("* Individuals|N/A|New Animals|-999|-99|0|1|0|0"),
                                 QStringLiteral("* Individuals|N/A|Individual Animals|-99|-99|0|2|40|100"),
                                 QStringLiteral("* Off Farm|N/A|Off Farm Animals|%1|%2|1|0|0|0").arg(MobEwes).arg(PdkTop),
                                 QStringLiteral("M1|Flat|M-22-001-01A mob|%1|%2|0|7|0|0").arg(MobRams).arg(PdkFlat),
                                 QStringLiteral("M1|Top|M-22-001-01A mob|%1|%2|0|7|0|0").arg(MobRams).arg(PdkTop),
                                 QStringLiteral("M1|Top|N-22-003-01B mob|%1|%2|0|7|0|0").arg(MobWethers).arg(PdkTop),
                                 QStringLiteral("M2|Top|F-22-002-01A mob|%1|%2|0|7|0|0").arg(MobEwes).arg(PdkTop)}));
    // The animals' mob and paddock of 0 became -99.
    EXPECT_EQ(animals[1]->MobID, -99);
    EXPECT_EQ(animals[1]->PdkID, -99);
}

class BirthsSave : public JobAnimals {
protected:
    void SetUp() override
    {
        JobAnimals::SetUp();
        LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
        w.reset();
        w.OperationID = 1159;
        w.JobNo = 990;
        w.SetSequence(4);
        w.SetJobDate(LivestockFixture::StartDate() + 30);
    }
    void TearDown() override
    {
        LSJobServices::LSWizardData().reset();
        JobAnimals::TearDown();
    }
    static TAnimalObj *Put(TStringList &List, int AnimalID, const QString &VisualID, int SAID)
    {
        auto a = std::make_unique<TAnimalObj>();
        a->AnimalID = AnimalID;
        a->VisualID = VisualID;
        a->SAID = SAID;
        a->Selected = true;
        a->MobID = LivestockFixture::MobEwes;
        a->BirthDate = LivestockFixture::StartDate() + 30;
        a->SexCode = QStringLiteral("F");
        a->SetSexText(QStringLiteral("F"));
        TAnimalObj *raw = a.get();
        List.AddObject(AnimalID > 0 ? QString::number(AnimalID) : VisualID, a.release());
        return raw;
    }
    static QStringList JobRows()
    {
        return QueryRows(QStringLiteral("SELECT AnimalID, Sequence, OperationID, SAID FROM SA_Jobs WHERE JobNo = 990 "
                                        "ORDER BY AnimalID"));
    }
};

TEST_F(BirthsSave, OnMobsThePagesDamsJoinAndTheCalvesGetTheirRows)
{
    using namespace LivestockFixture;
    TStringList &job = LSJobAnimals::WizardAnimals();
    TAnimalObj *calf = Put(job, Daughter, AnimalFixture::VisualIDOf(Daughter), 5);
    // Names holding both quote kinds are stored as typed.
    calf->NickName = QStringLiteral("O'Neil \"Calf\"");
    calf->Tattoo = TestSupport::HostileNames().at(1);
    calf->OtherID = QStringLiteral("X'1\"");
    calf->Weight = 4.5;
    calf->SireAID = Sire;
    Put(LSJobAnimals::BirthDams(), Dam, AnimalFixture::VisualIDOf(Dam), 0)->Weight = 0;
    LSJobAnimals::SaveBirthJobAnimals(PdkTop);

    // The page's dam was merged as made by the births job.
    EXPECT_EQ(job.Count(), 2);
    const QString day = SysUtils::DateToStr(StartDate() + 30);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT NickName, Tattoo, OtherID, SireAID, DamAID IS NULL, MobID, PdkID, "
                                       "Status, StatusDate, BirthWeight FROM SA_AllAnimals WHERE AnimalID = 3")),
              QStringList{QStringLiteral("O'Neil \"Calf\"|%1|X'1\"|1|-1|102|10|0|%2|4.5")
                              .arg(TestSupport::HostileNames().at(1), day)});
    EXPECT_EQ(JobRows(), (QStringList{"2|4|1159|999", "3|4|1159|5"}));
    // The dam is marked by her job row alone; the calf moves into its mob.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AnimalID, FromMobID, FromPdkID, ToMobID, ToPdkID FROM SA_StkdPdks WHERE "
                                       "JobNo = 990 ORDER BY AnimalID")),
              (QStringList{"3|0|0|102|10"}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT StartDate, PerformanceGroup FROM SA_PerformanceInfo WHERE AnimalID = 3 "
                                       "AND StartDate = ") + QString::number(StartDate() + 30)),
              QStringList{day + QStringLiteral("|1")});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT JobNo, Weight FROM SA_WeightRecs WHERE AnimalID = 3 AND JobNo = 990")),
              QStringList{"990|4.5"});
}

TEST_F(BirthsSave, OnIndividualAnimalsNewCalvesFirstAndTickedDamsOnlyCounted)
{
    using namespace LivestockFixture;
    LSJobServices::LSWizardData().SelectByIAR = true;
    TStringList &job = LSJobAnimals::WizardAnimals();
    Put(job, -1, QStringLiteral("CALF1"), 7);
    // A calf given a Visual ID already worn is refused: unticked, no row.
    Put(job, -1, AnimalFixture::VisualIDOf(Sire), 7);
    // A dam ticked in the female frame is counted by its job row alone; an animal of no line is passed over.
    Put(job, Dam, AnimalFixture::VisualIDOf(Dam), 999);
    Put(job, Daughter, AnimalFixture::VisualIDOf(Daughter), 0);
    const QStringList damBefore = QueryRows(QStringLiteral("SELECT * FROM SA_AllAnimals WHERE AnimalID = 2"));
    LSJobAnimals::SaveBirthJobAnimals(-1);

    const QStringList calf = QueryRows(QStringLiteral("SELECT AnimalID FROM SA_AllAnimals WHERE VisualID = 'CALF1'"));
    ASSERT_EQ(calf.size(), 1);
    EXPECT_EQ(JobRows(), (QStringList{QStringLiteral("2|4|1159|999"), calf.first() + QStringLiteral("|4|1159|7")}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AnimalID, ToMobID, ToPdkID FROM SA_StkdPdks WHERE JobNo = 990")),
              QStringList{calf.first() + QStringLiteral("|102|-1")});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM SA_AllAnimals WHERE AnimalID = 2")), damBefore);
    // The refused calf is unticked and keeps no AnimalID; the stored one is keyed by its new ID.
    int refused = 0;
    for (int i = 0; i < job.Count(); ++i) {
        const auto *a = job.ObjectAs<TAnimalObj>(i);
        if (a->VisualID == AnimalFixture::VisualIDOf(Sire) && a->AnimalID == -1 && !a->Selected)
            ++refused;
        if (a->VisualID == QLatin1String("CALF1")) {
            EXPECT_EQ(job.Strings(i), calf.first());
        }
    }
    EXPECT_EQ(refused, 1);
}

TEST_F(BirthsSave, AFailureAtTheThirdAnimalLeavesEveryTableAsItWas)
{
    using namespace LivestockFixture;
    TStringList &job = LSJobAnimals::WizardAnimals();
    for (const int animal : {Daughter, Neuter, Unknown})
        Put(job, animal, AnimalFixture::VisualIDOf(animal), 5)->Weight = 3;
    const auto snapshot = [] {
        QStringList all;
        for (const char *table : {"SA_AllAnimals", "SA_VIDList", "SA_StkdPdks", "SA_Jobs", "SA_PerformanceInfo",
                                  "SA_WeightRecs", "LS_MobStats", "LS_StkdPdks"})
            all << QLatin1String(table) << QueryRows(QStringLiteral("SELECT * FROM ") + QLatin1String(table));
        return all;
    };
    const QStringList before = snapshot();
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER FailThird BEFORE INSERT ON SA_Jobs WHEN NEW.AnimalID = 5 BEGIN "
                                        "SELECT RAISE(ABORT, 'injected'); END"));
    // The wizard's save holds the transaction.
    EXPECT_ANY_THROW(dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [] { LSJobAnimals::SaveBirthJobAnimals(PdkTop); }));
    EXPECT_EQ(snapshot(), before);
    RawSQL(ClientFile(), QStringLiteral("DROP TRIGGER FailThird"));
}

} // namespace
