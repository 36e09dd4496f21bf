// The wizard state and the sequenced tables: sequences, dates, later jobs and their renumbering over every
// sequenced table, the rebuild list, the record-edit check, and the sequence repair.

#include "tests/vek/livestock/LivestockTestBase.h"
#include "tests/vek/support/QueryRows.h"
#include "vek/db/BulkTables.h"
#include "vek/clients/UserCaps.h"

using namespace LivestockFixture;
using namespace LSJobServices;

// The steps run in order on one wizard object, so each result depends on the step before. 40
// lowers the lowest, 60 moves the sequence but leaves the lowest at 40, and -1 resets both. After
// that reset 70 becomes the lowest, because it is no longer compared with 40.
TEST_F(TLivestockTest, SequenceKeepsTheLowestSinceTheLastReset)
{
    const struct {
        int Set, Sequence, Lowest;
    } steps[] = {{50, 50, 50}, {40, 40, 40}, {60, 60, 40}, {-1, -1, -1}, {70, 70, 70}, {0, 0, 0}};
    TLSWizardData &w = LSWizardData();
    for (const auto &s : steps) {
        w.SetSequence(s.Set);
        EXPECT_EQ(w.Sequence(), s.Sequence) << s.Set;
        EXPECT_EQ(w.GetLowestSequence(), s.Lowest) << s.Set;
    }
}

// Dates and times are numbers of days: the whole part is the day and the fraction the time of day.
// A date setter must drop the fraction (Day(5) + 0.75 gives Day(5)) and the time setter the whole
// days (1.75 gives 0.75, which is 18:00).
TEST_F(TLivestockTest, JobDatesKeepTheDayAndTimesTheFraction)
{
    TLSWizardData &w = LSWizardData();
    w.SetJobDate(Day(5) + 0.75);
    EXPECT_EQ(w.GetJobDate(), Day(5));
    w.SetOriginalJobDate(Day(6) + 0.2);
    EXPECT_EQ(w.GetOriginalJobDate(), Day(6));
    w.SetJobTime(1.75);
    EXPECT_DOUBLE_EQ(w.GetJobTime(), 0.75);
    // The expected day is a constant, so the test relies on the fixture for today's date and not
    // on the machine's clock.
    EXPECT_EQ(GetTodaysDate(), Day(1, 8));
}

TEST_F(TLivestockTest, LaterJobsOfTheDayAreRenumberedInTheirOrderInEveryTable)
{
    // Three jobs on 9 July, each in another sequenced table, and one of another day.
    {
        // QString::number keeps six significant digits by default. That is enough for a whole day
        // number of five digits, but a time of day added here would be rounded away.
        const QString d = QString::number(double(Day(9)));
        // Job 7001 lies before the wizard's sequence 305 on the same day, so it must be neither
        // listed nor renumbered.
        InsertRows(QStringLiteral("INSERT INTO LS_Moves (ClientID, JobNo, Sequence, TheDate, MobID)"),
                   {QStringLiteral("1, 7001, 300, %1, 102").arg(d)});
    }
    {
        const QString d = QString::number(double(Day(9)));
        // Job 7002 has two rows on one sequence. They must give a single entry in the list and
        // still share one sequence after the renumbering.
        InsertRows(QStringLiteral("INSERT INTO LS_MobStats (ClientID, JobNo, Sequence, TheDate, MobID)"),
                   {QStringLiteral("1, 7002, 310, %1, 102").arg(d), QStringLiteral("1, 7002, 310, %1, 101").arg(d)});
    }
    {
        const QString d = QString::number(double(Day(9)));
        InsertRows(QStringLiteral("INSERT INTO SA_Jobs (ClientID, JobNo, Sequence, TheDate, AnimalID)"),
                   {QStringLiteral("1, 7003, 320, %1, 5").arg(d)});
    }
    {
        const QString d = QString::number(double(Day(10)));
        // Job 7004 has the wizard's own sequence but is on the next day, so it must keep 305.
        InsertRows(QStringLiteral("INSERT INTO LS_Splits (ClientID, JobNo, Sequence, TheDate, MobId)"),
                   {QStringLiteral("1, 7004, 305, %1, 102").arg(d)});
    }
    TLSWizardData &w = LSWizardData();
    w.SetJobDate(Day(9));
    // 305 falls between 7001 at 300 and 7002 at 310. The date and the sequence must both be set
    // before LoadLaterJobs, which picks the jobs by them.
    w.SetSequence(305);
    w.LoadLaterJobs();
    // The keys are sequences padded with zeros to ten digits, so that their order as text is their
    // order as numbers. Without the padding "1000" would sort before "310" and the jobs would be
    // renumbered in the wrong order.
    EXPECT_EQ(w.LaterJobs.keys(), (QList<QString>{QStringLiteral("0000000310"), QStringLiteral("0000000320")}));
    EXPECT_EQ(w.LaterJobs.values(), (QList<int>{7002, 7003}));
    w.RenumberLaterJobs();
    // Renumbering empties the list, so another round needs LoadLaterJobs again.
    EXPECT_TRUE(w.LaterJobs.isEmpty());
    // Min stands for both rows of the job, since the count of distinct sequences below must be 1.
    // The checks ask only for 305 < s2 < s3, not for particular new numbers.
    const int s2 = Scalar(QStringLiteral("SELECT Min(Sequence) FROM LS_MobStats WHERE JobNo = 7002")).toInt();
    const int s3 = Scalar(QStringLiteral("SELECT Sequence FROM SA_Jobs WHERE JobNo = 7003")).toInt();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(DISTINCT Sequence) FROM LS_MobStats WHERE JobNo = 7002")),
              QStringLiteral("1"));
    EXPECT_GT(s2, 305);
    EXPECT_GT(s3, s2);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Sequence FROM LS_Moves WHERE JobNo = 7001")), QStringLiteral("300"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Sequence FROM LS_Splits WHERE JobNo = 7004")), QStringLiteral("305"));
}

TEST_F(TLivestockTest, TheRebuildListHoldsTheMobsNotCurrent)
{
    TLSWizardData &w = LSWizardData();
    EXPECT_TRUE(w.GetRebuildMobList().isEmpty());
    for (int i = 0; i < 3; ++i) {
        auto mob = std::make_unique<TMobObj>();
        mob->MobID = 100 + i;
        mob->PdkID = 10 + i;
        // Only the middle mob, 101, is current, so the list must hold 100 and 102 in the order
        // they were added.
        mob->Current = i == 1;
        // Ownership passes to the wizard's Mobs here, and the local pointer is null afterwards.
        w.Mobs.Add(QString::number(i), std::move(mob));
    }
    const TMobPdkList list = w.GetRebuildMobList();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].MobID, 100);
    EXPECT_EQ(list[0].PdkID, 10);
    EXPECT_EQ(list[1].MobID, 102);
}

// The kind of record is chosen by the name of the query, which is never opened here. The result
// and CanWrite are separate answers: for VetRecs the call succeeds and still leaves CanWrite
// false.
TEST_F(TLivestockTest, PreparingARecordEditByKind)
{
    // The permissions are reached through a shared object, so they are cleared first to keep the
    // expected CanWrite values independent of what was set before.
    UserCaps::Permissions()->ClearAll();
    const struct {
        const char *Name;
        int RecsID;
        bool Result, CanWrite;
    } kinds[] = {{"MovRecs", 24, true, true}, {"NumRecs", 33, true, true}, {"VetRecs", 23, true, false}};
    for (const auto &k : kinds) {
        TovQuery q;
        q.SetName(QLatin1String(k.Name));
        int recsID = 0;
        EXPECT_EQ(PrepareLSRecordEdit(&q, recsID, false), k.Result) << k.Name;
        EXPECT_EQ(recsID, k.RecsID) << k.Name;
        EXPECT_EQ(LSWizardData().CanWrite, k.CanWrite) << k.Name;
    }
    int recsID = 0;
    // Without a query the call must return false, and it still writes the ID, which goes from 0 to
    // 1.
    EXPECT_FALSE(PrepareLSRecordEdit(nullptr, recsID, true));
    EXPECT_EQ(recsID, 1);
    EXPECT_FALSE(LSWizardData().CanWrite);
}

TEST_F(TLivestockTest, ANumberChangeOnceAMovementGetsTheNote)
{
    {
        const QString d = QString::number(double(Day(9)));
        InsertRows(QStringLiteral("INSERT INTO LS_MobStats (ClientID, JobNo, Sequence, TheDate, MobID)"),
                   {QStringLiteral("1, 8001, 8001, %1, 102").arg(d), QStringLiteral("1, 8002, 8002, %1, 102").arg(d)});
    }
    {
        const QString d = QString::number(double(Day(9)));
        InsertRows(QStringLiteral("INSERT INTO LS_Moves (ClientID, JobNo, Sequence, TheDate, MobID)"),
                   {QStringLiteral("1, 8001, 8001, %1, 102").arg(d)});
    }
    // Both jobs have a row in LS_MobStats but only 8001 has one in LS_Moves. Both edits are
    // allowed, and just 8001 may raise the note.
    for (int job : {8002, 8001}) {
        std::unique_ptr<TovQuery> q =
            dbUtil::OpenQuery(QStringLiteral("SELECT * FROM LS_MobStats WHERE JobNo = %1").arg(job), dbUtil::ooReRaise);
        q->SetName(QStringLiteral("NumRecs"));
        int recsID = 0;
        EXPECT_TRUE(PrepareLSRecordEdit(q.get(), recsID, true));
    }
    // This stops the test when the count is wrong, because the lines below read the first message.
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Edit a Livestock Activity"));
    EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Please Note"));
    // Only the start of the text is compared, so the wording after the blank line can change
    // without breaking the test.
    EXPECT_TRUE(Shell.Messages[0].Text.startsWith(
        QStringLiteral("This Alter Mob numbers activity was originally part of a Mob movement activity.\n\n")));
    EXPECT_EQ(Shell.Messages[0].MsgKind, VekMessage::mkNote);
}

TEST_F(TLivestockTest, SequencedTablesComeFromTheCatalogue)
{
    // The names are compared without regard to case, as their spelling is not uniform: ls_MobRecs
    // stands beside LS_Moves.
    const QStringList tables = LSSequencedTables::GetLSSequencedTables();
    for (const char *t : {"LS_StkdPdks", "LS_Moves", "LS_MobStats", "LS_Splits", "ls_MobRecs", "LS_Attributes",
                          "SA_Jobs", "SA_StkdPdks"})
        EXPECT_TRUE(tables.contains(QLatin1String(t), Qt::CaseInsensitive)) << t;
    // "ls" tables without a Sequence column are left out.
    for (const char *t : {"LS_MobsList", "LS_Categories", "LS_DeathCauses", "LA_Diary"})
        EXPECT_FALSE(tables.contains(QLatin1String(t), Qt::CaseInsensitive)) << t;
    // These two lookups do respect case, so GetSAJobTables must give its names in lower case.
    EXPECT_TRUE(LSSequencedTables::GetSAJobTables().contains(QStringLiteral("sa_jobs")));
    EXPECT_FALSE(LSSequencedTables::GetSAJobTables().contains(QStringLiteral("sa_allanimals")));
}

TEST_F(TLivestockTest, TheFullRepairGivesSharedAndMissingSequencesTheirJobNo)
{
    {
        const QString d = QString::number(double(Day(9)));
        InsertRows(QStringLiteral("INSERT INTO LS_MobStats (ClientID, JobNo, Sequence, TheDate, MobID)"),
                   {QStringLiteral("1, 9001, 444, %1, 102").arg(d), QStringLiteral("1, 9002, 444, %1, 101").arg(d),
                    QStringLiteral("1, 9003, 445, %1, 101").arg(d), QStringLiteral("1, 9004, NULL, %1, 101").arg(d),
                    // Another client's row on a sequence this client shares goes with it; a sequence only the other
                    // client shares is its own repair's.
                    QStringLiteral("2, 9005, 444, %1, 101").arg(d), QStringLiteral("2, 9006, 446, %1, 101").arg(d),
                    QStringLiteral("2, 9007, 446, %1, 101").arg(d)});
    }
    // For client 1, jobs 9001 and 9002 share 444 and each gets its own number, as does 9004, which
    // has no sequence. Job 9003 is alone on 445 and keeps it.
    LSSequencedTables::FixLSSequences(true, 0, 0, 0);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT JobNo, Sequence FROM LS_MobStats WHERE JobNo > 9000 ORDER BY JobNo")),
              (QStringList{QStringLiteral("9001|9001"), QStringLiteral("9002|9002"), QStringLiteral("9003|445"),
                           QStringLiteral("9004|9004"), QStringLiteral("9005|9005"), QStringLiteral("9006|446"),
                           QStringLiteral("9007|446")}));
    // With false as the first argument a single job is moved: 9003 goes from sequence 445 to 999.
    LSSequencedTables::FixLSSequences(false, 9003, 999, 445);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Sequence FROM LS_MobStats WHERE JobNo = 9003")), QStringLiteral("999"));
}

// After a repair that found nothing a large table is marked, and the next repair groups only the sequences of rows
// written since; each change that can make older rows share a sequence clears the mark. Either way the repair
// gives what a repair of every row gives.
TEST_F(TLivestockTest, TheRepairAfterAMarkGivesWhatTheFullRepairGives)
{
    const QString d = QString::number(double(Day(9)));
    // Job 9003 has two rows on 503. Rows of one job on one sequence do not count as shared;
    // otherwise the repair would never find nothing and the mark would never be set.
    InsertRows(QStringLiteral("INSERT INTO LS_MobStats (ClientID, JobNo, Sequence, TheDate, MobID)"),
               {QStringLiteral("1, 9001, 501, %1, 102").arg(d), QStringLiteral("1, 9002, 502, %1, 101").arg(d),
                QStringLiteral("1, 9003, 503, %1, 101").arg(d), QStringLiteral("1, 9003, 503, %1, 102").arg(d),
                QStringLiteral("2, 9004, 504, %1, 101").arg(d)});
    // Sorting by AutoID, the first column, puts the rows in a fixed order, so two snapshots can be
    // compared as lists.
    const QString rows = QStringLiteral("SELECT AutoID, ClientID, JobNo, Sequence FROM LS_MobStats ORDER BY 1");
    const QString mark =
        QStringLiteral("SELECT Count(*) FROM LS_SequencesChecked WHERE TableName = 'LS_MobStats' AND ClientID = 1");
    struct TCase {
        const char *Name;
        QString Change;
        bool Clears;
    };
    // The cases build on each other, so their order matters. The fourth needs job 9002 on sequence
    // 9002, where the repair of the second case put it, and the fifth needs 9001 on 9001, from the
    // first.
    const QList<TCase> cases = {
        {"a new row on an older row's sequence",
         QStringLiteral("INSERT INTO LS_MobStats (ClientID, JobNo, Sequence, TheDate, MobID) VALUES (1, 9005, 501, %1, "
                        "101)")
             .arg(d),
         false},
        {"an older row moved onto another's sequence",
         QStringLiteral("UPDATE LS_MobStats SET Sequence = 502 WHERE JobNo = 9003"), true},
        {"an older row moved to another job",
         QStringLiteral("UPDATE LS_MobStats SET JobNo = 9007 WHERE AutoID = (SELECT Max(AutoID) FROM LS_MobStats "
                        "WHERE JobNo = 9003)"),
         true},
        {"another client's older row moved to this client",
         QStringLiteral("UPDATE LS_MobStats SET ClientID = 1, Sequence = 9002 WHERE JobNo = 9004"), true},
        {"a row written under the mark",
         QStringLiteral("INSERT INTO LS_MobStats (AutoID, ClientID, JobNo, Sequence, TheDate, MobID) SELECT "
                        "Min(AutoID) - 1, 1, 9006, 9001, %1, 101 FROM LS_MobStats")
             .arg(d),
         true},
    };
    TDatabase *db = dbUtil::MainDatabaseObject();
    // The mark is set only by a repair that finds nothing. This run clears up whatever the tables
    // hold, so that the run at the top of the loop finds nothing and sets it.
    LSSequencedTables::FixLSSequences(true, 0, 0, 0);
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        LSSequencedTables::FixLSSequences(true, 0, 0, 0);
        ASSERT_EQ(Scalar(mark), QStringLiteral("1"));
        db->StartTransaction();
        Exec(c.Change);
        // The mark is read before any repair, so it must already be gone once the statement has
        // run.
        EXPECT_EQ(Scalar(mark), c.Clears ? QStringLiteral("0") : QStringLiteral("1"));
        const QStringList changed = QueryRows(rows);
        // The change is committed on its own, so that the rollback below undoes the repair and not
        // the change.
        db->Commit();
        // The repair as it runs, then undone and run again over every row.
        db->StartTransaction();
        LSSequencedTables::FixLSSequences(true, 0, 0, 0);
        const QStringList repaired = QueryRows(rows);
        db->Rollback();
        db->StartTransaction();
        // Without marks the second repair has to look at every row, which gives the result to
        // compare with.
        Exec(QStringLiteral("DELETE FROM LS_SequencesChecked"));
        LSSequencedTables::FixLSSequences(true, 0, 0, 0);
        EXPECT_EQ(repaired, QueryRows(rows));
        // Guards against a case that proves nothing: two repairs with nothing to do would also
        // agree.
        EXPECT_NE(repaired, changed) << "the change made no sequence shared";
        // The repaired rows are kept as the starting point of the next case.
        db->Commit();
    }
}

TEST_F(TLivestockTest, AJobsMobPaddockPairsOnceEach)
{
    TJob move;
    move.MobID = MobEwes;
    move.FromPdkID = Yards;
    // Two destinations name the same paddock, so the job must give two pairs and not three.
    move.Dests = {{PdkTop, 20, 0}, {PdkTop, 10, 0}};
    move.Date = Day(5);
    Apply(move, false);
    TMobPdkList list;
    GetMobPdkListForJob(&list, move.JobNo, 0);
    ASSERT_EQ(list.size(), 2);
    QStringList pairs;
    for (const TMobPdk &p : list)
        pairs << QStringLiteral("%1/%2").arg(p.MobID).arg(p.PdkID);
    // Sorted because the order of the list is not part of what is tested.
    pairs.sort();
    EXPECT_EQ(pairs, (QStringList{QStringLiteral("102/-1"), QStringLiteral("102/10")}));
    try {
        GetMobPdkListForJob(nullptr, move.JobNo, 0);
        // Reached only when the null list raised nothing.
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("GetMobPdkListForJob: List must be created"));
    }
}
