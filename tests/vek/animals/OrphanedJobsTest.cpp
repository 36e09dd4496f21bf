// Orphaned animal job rows on the animal fixture with a job 960 that no livestock table knows: its lists (a null
// source mob matched with IS NULL), its removal into the store tables and its restore, rows compared column by
// column with the moments stamped, the animals flagged; a failure half-way through either leaving every table; and
// the recalculation of the flagged animals, an animal that fails giving its line while the others go on.

#include "tests/vek/support/AnimalDataFixture.h"
#include "tests/vek/support/AnimalFixture.h"
#include "tests/vek/support/LivestockFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/RawSQL.h"
#include "lib/ovdata/ovData.h"
#include "vek/animals/AnimalJobs.h"
#include "vek/animals/OrphanedJobs.h"
#include "vek/animals/Whereabouts.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace AnimalFixture;
using LivestockFixture::MobEwes;
using LivestockFixture::PdkFlat;
using LivestockFixture::PdkTop;

// Three animals each get one movement and one job row under a job number of their own, and the
// tests run the lists, the removal, the restore and the recalculation against that state. SetUp
// clears the recalculation flags last, so a flag seen later was set by the test or by the call it
// makes. Rows and Flagged read the tables back as texts, while Snapshot takes whole tables for the
// cases where nothing may change. Failures are provoked by SQLite triggers that raise an error in
// the middle of the work.
constexpr int kJob = 960;

class OrphanedJobs_ : public TAnimalDataFixture {
protected:
    void SetUp() override
    {
        TAnimalDataFixture::SetUp();
        const TDateTime day = LivestockFixture::StartDate() + 70;
        for (int id : {Sire, CycleA}) {
            Whereabouts::InsertSAStkdPdk(id, kJob, 1, 1153, day, MobEwes, PdkTop, MobEwes, PdkFlat, 0);
            AnimalJobs::InsertSAJob(id, kJob, 1, day, 1153, 1, QString(), 0, 0, 0, 0);
        }
        // A row without its source mob.
        Whereabouts::InsertSAStkdPdk(CycleB, kJob, 1, 1153, day, MobEwes, PdkTop, MobEwes, PdkFlat, 0);
        // Animal 8 is CycleB. Its source mob is nulled after the insert, which makes its movement
        // differ from the other two in that one column.
        Exec("UPDATE SA_StkdPdks SET FromMobID = NULL WHERE AnimalID = 8 AND JobNo = 960");
        AnimalJobs::InsertSAJob(CycleB, kJob, 1, day, 1153, 1, QStringLiteral("b"), 0, 0, 0, 0);
        // The flags must start cleared, otherwise the checks of Flagged could pass on flags left
        // over from building the data.
        Exec("UPDATE SA_AllAnimals SET RecalcWhereabouts = False");
    }
    static QStringList Rows(const QString &Table, const QString &Columns)
    {
        // Each of the three animals has one row per table for this job, so ordering by AnimalID
        // fixes the order and two results can be compared as lists.
        return QueryRows(QStringLiteral("SELECT ") + Columns + QStringLiteral(" FROM ") + Table +
                         QStringLiteral(" WHERE JobNo = 960 ORDER BY AnimalID"));
    }
    static QStringList Flagged()
    {
        return QueryRows(QStringLiteral("SELECT AnimalID FROM SA_AllAnimals WHERE RecalcWhereabouts <> 0 ORDER BY "
                                        "AnimalID"));
    }
    // Every animal table's rows, each sorted.
    static std::map<QString, QStringList> Snapshot()
    {
        std::map<QString, QStringList> tables;
        for (const QString &name : QueryRows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
            // The comparison ignores case because the store tables are spelled sa_ and the live
            // ones SA_; both belong in the snapshot.
            if (!name.startsWith(QStringLiteral("SA_"), Qt::CaseInsensitive))
                continue;
            QStringList rows = QueryRows(QStringLiteral("SELECT * FROM [%1]").arg(name));
            // SQL promises no row order without ORDER BY, so the rows are sorted before they are
            // compared.
            rows.sort();
            tables[name] = rows;
        }
        return tables;
    }
    // RemovedReinstatedDate is left out of both column lists because removal and restore change
    // it; the tests check it separately.
    const QString kMovement = QStringLiteral("ClientID, AnimalID, JobNo, TheDate, FromMobID, FromPdkID, ToMobID, "
                                             "ToPdkID, Sequence, DateSequence, OperationID, URI");
    const QString kJobRow = QStringLiteral("ClientID, AnimalID, JobNo, Sequence, TheDate, OperationID, Comment, "
                                           "AlterType, SalePrice, PurchasePrice, URI, SAID");
};

TEST_F(OrphanedJobs_, TheListsShowTheJobItsMovementsAndTheirAnimals)
{
    const QStringList jobs = QueryRows(OrphanedJobs::JobListSQL(false));
    // The bars on both sides make the filter match a whole column value, not digits inside a
    // longer number.
    const QStringList job = jobs.filter(QStringLiteral("|960|"));
    ASSERT_EQ(job.size(), 1);
    // Two movements (one without its source mob), three animals, never restored (the fixture names no operation).
    EXPECT_TRUE(job.first().endsWith(QStringLiteral("|960|-|-|3|2"))) << job.first().toStdString();
    EXPECT_EQ(QueryRows(OrphanedJobs::JobListSQL(true)), QStringList());
    // The list is wrapped as a subquery so the test can choose its columns and order. SQLite sorts
    // NULL first, which puts the movement without a source mob ahead of mob 102. Sire and CycleA
    // made the same movement and share a row with the count 2.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT FromMobID, FromPdk, ToMobCode, ToPdk, Animals FROM (") +
                        OrphanedJobs::MobPdkListSQL(false, kJob) + QStringLiteral(") AS M ORDER BY FromMobID")),
              (QStringList{"-|Top|F-22-002-01A|Flat|1", "102|Top|F-22-002-01A|Flat|2"}));
    // The empty QVariant stands for a NULL source mob. In SQL "FromMobID = NULL" is never true, so
    // the condition has to use IS NULL to find CycleB.
    const OrphanedJobs::TMovement noSource{QVariant(), PdkTop, MobEwes, PdkFlat};
    const QString c = OrphanedJobs::MovementCondition(kJob, &noSource);
    EXPECT_EQ(c, QStringLiteral("(JobNo = 960) AND (FromMobID IS NULL) AND (FromPdkID  = 10) AND (ToMobID  = 102) "
                                "AND (ToPdkID  = 11)"));
    EXPECT_EQ(QueryRows(OrphanedJobs::AnimalsSQL(false, c)), QStringList{VisualIDOf(CycleB)});
    // Without a movement the condition narrows by job alone, so all three animals come back.
    EXPECT_EQ(QueryRows(OrphanedJobs::AnimalsSQL(false, OrphanedJobs::MovementCondition(kJob, nullptr))),
              (QStringList{VisualIDOf(Sire), VisualIDOf(CycleA), VisualIDOf(CycleB)}));
    // The store is still empty here, so the test checks the table named in the SQL text rather
    // than any rows.
    EXPECT_TRUE(OrphanedJobs::AnimalsSQL(true, c).contains(QStringLiteral("FROM sa_StkdPdks_Orphaned INNER JOIN")));
}

TEST_F(OrphanedJobs_, ARemovedJobGoesToTheStoreAndComesBackStamped)
{
    const QStringList movements = Rows(QStringLiteral("SA_StkdPdks"), kMovement);
    const QStringList jobRows = Rows(QStringLiteral("SA_Jobs"), kJobRow);
    // The sizes are asserted first because two empty lists would also compare equal further down.
    ASSERT_EQ(movements.size(), 3);
    ASSERT_EQ(jobRows.size(), 3);
    // The moment carries a time of day, so a stamp cut down to its date would fail the
    // comparisons.
    const TDateTime removed = SysUtils::EncodeDate(2024, 8, 1) + SysUtils::EncodeTime(9, 15, 0, 0);
    OrphanedJobs::RemoveJob(kJob, removed);
    EXPECT_EQ(Rows(QStringLiteral("SA_StkdPdks"), kMovement), QStringList());
    EXPECT_EQ(Rows(QStringLiteral("SA_Jobs"), kJobRow), QStringList());
    EXPECT_EQ(Rows(QStringLiteral("sa_StkdPdks_Orphaned"), kMovement), movements);
    EXPECT_EQ(Rows(QStringLiteral("sa_Jobs_Orphaned"), kJobRow), jobRows);
    const QString stamp = SysUtils::DateTimeToStr(removed);
    for (const char *table : {"sa_StkdPdks_Orphaned", "sa_Jobs_Orphaned"})
        EXPECT_EQ(Rows(QLatin1String(table), QStringLiteral("RemovedReinstatedDate")), QStringList(3, stamp));
    EXPECT_EQ(Flagged(), (QStringList{"1", "7", "8"}));
    // The removed list shows the moment as a date.
    {
        // Rows read back as text cannot tell a date field from a string, so the query is opened
        // here and the type of its field is inspected. The block destroys the query before the
        // restore begins.
        const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(OrphanedJobs::JobListSQL(true), {});
        ASSERT_FALSE(q->IsEmpty());
        TField *max = q->FieldByName(QStringLiteral("MaxDate"));
        EXPECT_TRUE(max->DataType() == ftDateTime || max->DataType() == ftDate);
        EXPECT_EQ(max->AsDateTime(), removed);
    }
    EXPECT_TRUE(QueryRows(OrphanedJobs::JobListSQL(false)).filter(QStringLiteral("|960|")).isEmpty());

    // The removal has just flagged these animals. Clearing the flags shows whether the restore
    // sets them itself.
    Exec("UPDATE SA_AllAnimals SET RecalcWhereabouts = False");
    // One day later, so a stamp left over from the removal cannot pass for the restore's own.
    const TDateTime restored = removed + 1;
    OrphanedJobs::RestoreJob(kJob, restored);
    EXPECT_EQ(Rows(QStringLiteral("SA_StkdPdks"), kMovement), movements);
    EXPECT_EQ(Rows(QStringLiteral("SA_Jobs"), kJobRow), jobRows);
    for (const char *table : {"SA_StkdPdks", "SA_Jobs"})
        EXPECT_EQ(Rows(QLatin1String(table), QStringLiteral("RemovedReinstatedDate")),
                  QStringList(3, SysUtils::DateTimeToStr(restored)));
    EXPECT_EQ(Rows(QStringLiteral("sa_StkdPdks_Orphaned"), QStringLiteral("AnimalID")), QStringList());
    EXPECT_EQ(Rows(QStringLiteral("sa_Jobs_Orphaned"), QStringLiteral("AnimalID")), QStringList());
    EXPECT_EQ(Flagged(), (QStringList{"1", "7", "8"}));
}

TEST_F(OrphanedJobs_, AFailureHalfWayLeavesEveryTable)
{
    const TDateTime moment = SysUtils::EncodeDate(2024, 8, 1);
    // The removal fails at its second movement.
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER fail_second BEFORE INSERT ON sa_StkdPdks_Orphaned WHEN (SELECT "
                                        "COUNT(*) FROM sa_StkdPdks_Orphaned) >= 1 BEGIN SELECT RAISE(ABORT, 'injected'); "
                                        "END"));
    // The trigger lets the first movement into the store and stops the second. RAISE(ABORT) undoes
    // only the statement that failed, so whatever earlier statements changed must be rolled back
    // by RemoveJob for the snapshots to match.
    const auto before = Snapshot();
    EXPECT_ANY_THROW(OrphanedJobs::RemoveJob(kJob, moment));
    EXPECT_EQ(Snapshot(), before);
    RawSQL(ClientFile(), QStringLiteral("DROP TRIGGER fail_second"));
    // The restore fails at its job rows.
    OrphanedJobs::RemoveJob(kJob, moment);
    // With the flags cleared, a flag set by the failed restore and not rolled back would show up
    // as a difference in the snapshot.
    Exec("UPDATE SA_AllAnimals SET RecalcWhereabouts = False");
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER fail_jobs BEFORE INSERT ON SA_Jobs WHEN NEW.JobNo = 960 BEGIN "
                                        "SELECT RAISE(ABORT, 'injected'); END"));
    // The state to keep is now the removed one: the job's rows in the store, with the removal's
    // stamp.
    const auto removed = Snapshot();
    EXPECT_ANY_THROW(OrphanedJobs::RestoreJob(kJob, moment + 1));
    EXPECT_EQ(Snapshot(), removed);
}

TEST_F(OrphanedJobs_, TheRecalculationCoversTheFlaggedAnimalsAndGoesOnPastAFailure)
{
    // Stored whereabouts gone wrong for three animals, two of them flagged; the flagged cycle animal cannot be
    // written.
    Exec("UPDATE SA_AllAnimals SET MobID = 5, PdkID = 5 WHERE AnimalID IN (1, 3, 7)");
    Exec("UPDATE SA_AllAnimals SET RecalcWhereabouts = True WHERE AnimalID IN (1, 7)");
    // The trigger comes after the two updates above because it would refuse them for animal 7 as
    // well.
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER fail_seven BEFORE UPDATE ON SA_AllAnimals WHEN NEW.AnimalID = 7 "
                                        "BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    QStringList steps;
    const QStringList errors = OrphanedJobs::RecalculateWhereabouts(
        true, [&steps](int Number, int Count) { steps << QStringLiteral("%1/%2").arg(Number).arg(Count); });
    // Progress counts from 1 up to the number of flagged animals, and the animal that fails still
    // takes its step.
    EXPECT_EQ(steps, (QStringList{"1/2", "2/2"}));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().startsWith(QStringLiteral("Error: Visual ID \"AF00007\"; Message: ")))
        << errors.first().toStdString();
    EXPECT_TRUE(errors.first().contains(QStringLiteral("injected")));
    // Animal 1 is put right and its flag cleared. Animal 3 was not flagged and keeps its wrong
    // values. Animal 7 keeps both its wrong values and its flag, so a later run still finds it.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AnimalID, MobID, PdkID, RecalcWhereabouts FROM SA_AllAnimals WHERE "
                                       "AnimalID IN (1, 3, 7) ORDER BY AnimalID")),
              (QStringList{QStringLiteral("1|%1|%2|False").arg(MobEwes).arg(PdkFlat), "3|5|5|False", "7|5|5|True"}));
    // Without the automatic flag every animal is covered.
    RawSQL(ClientFile(), QStringLiteral("DROP TRIGGER fail_seven"));
    // The recorded steps are emptied so that the count below belongs to the second run alone.
    steps.clear();
    EXPECT_TRUE(OrphanedJobs::RecalculateWhereabouts(false, [&steps](int Number, int Count) {
                    steps << QStringLiteral("%1/%2").arg(Number).arg(Count);
                }).isEmpty());
    EXPECT_EQ(steps.size(), BaseAnimals);
    // Animal 3, passed over by the flagged run, is corrected now.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, PdkID FROM SA_AllAnimals WHERE AnimalID = 3")),
              QStringList{QStringLiteral("%1|%2").arg(MobEwes).arg(PdkFlat)});
}

} // namespace
