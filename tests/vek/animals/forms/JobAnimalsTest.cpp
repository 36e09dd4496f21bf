// The wizard's shared lists of a job's animals on the animal fixture's jobs: an edited job's animals with their
// mob and paddock (where the job took them, or whence when it took them out), price, weight and comment, copied
// into the originals; the animals of a sale and of a job added to the originals; the wizard's reset emptying both;
// a job's rows of one animal deleted with and without its movement rows and a recalculation.

#include "tests/vek/animals/forms/RegisterFormFixture.h"
#include "tests/vek/support/AnimalFixture.h"
#include "tests/vek/support/LivestockFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "platform/rtl/Classes.h"
#include "vek/animals/AnimalJobs.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/livestock/LSJobAnimals.h"
#include "vek/livestock/LSJobServices.h"

#include <gtest/gtest.h>

namespace {

using namespace AnimalFixture;

class JobAnimals : public TRegisterFormFixture {
protected:
    void TearDown() override
    {
        LSJobAnimals::JobAnimals().reset();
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
        EXPECT_EQ(Entries(LSJobAnimals::JobAnimals().OriginalJobAnimalList()), c.Expected);
        // The originals are copies.
        EXPECT_NE(LSJobAnimals::WizardAnimals().Objects(0), LSJobAnimals::JobAnimals().OriginalJobAnimalList().Objects(0));
    }

    // The job's other animals join the originals; one held already stays as it was.
    LSJobAnimals::LoadJobAnimalsForEdit(JobMove);
    LSJobAnimals::AddJobAnimalsToList(JobMating);
    LSJobAnimals::AddJobAnimalsToList(JobMove);
    EXPECT_EQ(Entries(LSJobAnimals::JobAnimals().OriginalJobAnimalList()),
              (QStringList{"1=1|AF00001|-99|-99|1|0|0|0||", "2=2|AF00002|-99|-99|1|0|0|0||",
                           QStringLiteral("3=3|AF00003|%1|%2|1|0|0|1||").arg(MobEwes).arg(PdkFlat)}));
    // The wizard's reset empties both lists.
    LSJobServices::LSWizardData().reset();
    EXPECT_EQ(LSJobAnimals::WizardAnimals().Count(), 0);
    EXPECT_EQ(LSJobAnimals::JobAnimals().OriginalJobAnimalList().Count(), 0);

    LSJobAnimals::LoadSaleJobAnimals(950);
    EXPECT_EQ(Entries(LSJobAnimals::JobAnimals().OriginalJobAnimalList()),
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

} // namespace
