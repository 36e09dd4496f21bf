// The engine's two modes agree: random job lists applied in wizard mode and then replayed from their stored
// numbers and attribute rows give the same stocking rows. Also the wizard's numbers drawn once per job, stale
// current flags, and faults injected half-way through a write.

#include "tests/vek/livestock/LivestockTestBase.h"
#include "vek/db/BulkTables.h"
#include "vek/livestock/LSStockingEngine.h"

#include <QRandomGenerator>

using namespace LivestockFixture;

namespace {

// Checks the stocking engine by comparing table contents. A seeded generator draws each job from
// the stocking the earlier ones left and applies it in wizard mode. The stocking rows are then
// wiped, the same jobs are applied in replay mode, and both sets of rows must be equal. When they
// differ, ever longer beginnings of the list are tried to report the shortest one that fails. The
// remaining tests call the engine directly, for the shared wizard data, the current flags and
// writes that a trigger makes fail.
const QList<int> kTestMobs = {301, 302, 303};
const QList<int> kPaddocks = {PdkTop, PdkFlat, PdkRidge, PdkGully};

QString Describe(const TJob &J)
{
    // The texts are looked up by the value of Kind, so they must stay in the order of its enum.
    static const char *kinds[] = {"create", "move", "attributes", "rename"};
    // Each arg call fills the lowest marker still open, so the calls have to follow the numbering.
    QString d = QStringLiteral("%1 mob %2 pdk %3 day %4+%5 tally %6 code %7 dse %8 cs %9 bw %10 group '%11'")
                    .arg(QLatin1String(kinds[J.Kind]))
                    .arg(J.MobID)
                    .arg(J.FromPdkID)
                    .arg(double(J.Date) - 45473)
                    .arg(double(J.Time))
                    .arg(J.Tally)
                    .arg(J.Code)
                    .arg(J.DSE)
                    .arg(J.CS)
                    .arg(J.BodyWgt)
                    .arg(J.Group);
    for (const TDest &t : J.Dests)
        d += QStringLiteral(" -> %1 x%2 bw %3").arg(t.PdkID).arg(t.Tally).arg(t.BodyWgt);
    return d;
}

} // namespace

class EngineReplay : public TLivestockTest {
protected:
    void SetUp() override
    {
        // The base fixture sets up the database first; the three extra mobs keep the random jobs
        // apart from the mobs it brings along.
        TLivestockTest::SetUp();
        for (int mob : kTestMobs)
            Exec(QStringLiteral("INSERT INTO LS_MobsList (ClientID, MobID, MobCode, CatID, SubCatID, Sex, [Current]) "
                                "VALUES (1, %1, 'T%1', 1, 'A', 'F', -1)")
                     .arg(mob));
    }

    void Clear(bool StockingOnly)
    {
        const QString mobs = QStringLiteral("301, 302, 303");
        // With StockingOnly the attribute, move and statistics rows stay, because a replay works
        // from what the wizard run stored. A full clear is for starting another list.
        Exec(QStringLiteral("DELETE FROM LS_StkdPdks WHERE MobID IN (%1)").arg(mobs));
        if (StockingOnly)
            return;
        for (const char *t : {"LS_Attributes", "LS_Moves", "LS_MobStats"})
            Exec(QStringLiteral("DELETE FROM %1 WHERE MobID IN (%2)").arg(QLatin1String(t), mobs));
    }

    QStringList Stocking() const
    {
        // JobNo and Sequence are among the columns, so a replay that drew new numbers would count
        // as a difference. The query sets no order; sorting the texts makes the comparison
        // independent of how the rows were written.
        QStringList rows = QueryRows(QStringLiteral(
            "SELECT ClientID, JobNo, Sequence, TheDate, TheTime, OutDate, OutTime, MobID, PdkID, [Group], Tally, DSE, "
            "BodyWgt, CsIn, CsOut, DaysIn, ArrivedOn, ComeFromPdkID, GoneToPdkID, [Current], BCDExcept, X, Y, Z, "
            "MgtGroup FROM LS_StkdPdks WHERE MobID IN (301, 302, 303)"));
        rows.sort();
        return rows;
    }

    // The head of each mob in each paddock, to draw sensible jobs.
    QMap<QPair<int, int>, int> Standing() const
    {
        // The key is mob and paddock. QMap keeps its keys sorted, so a given seed meets the same
        // choices in the same order on every run.
        QMap<QPair<int, int>, int> head;
        for (const QString &r : QueryRows(QStringLiteral(
                 "SELECT MobID, PdkID, Sum(Tally) FROM LS_StkdPdks WHERE MobID IN (301, 302, 303) AND [Current] <> 0 "
                 "GROUP BY MobID, PdkID")))
            head[{r.section(u'|', 0, 0).toInt(), r.section(u'|', 1, 1).toInt()}] = r.section(u'|', 2, 2).toInt();
        return head;
    }

    // Draws and applies (in wizard mode) a list of jobs; each job is drawn from the stocking the earlier ones left.
    QList<TJob> Generate(quint32 Seed)
    {
        QRandomGenerator rnd(Seed);
        QList<TJob> jobs;
        int day = 1;
        // Each mob starts in one random paddock on the first day with 20 to 79 head, so that later
        // jobs have stock to work on.
        for (int mob : kTestMobs) {
            TJob j;
            j.Kind = jkCreate;
            j.MobID = mob;
            j.FromPdkID = kPaddocks[rnd.bounded(kPaddocks.size())];
            j.Date = Day(day);
            j.Tally = 20 + rnd.bounded(60);
            j.Group = QStringLiteral("G%1").arg(mob);
            Apply(j, false);
            jobs << j;
        }
        // The total is 20 to 60 jobs and includes the three creations above.
        const int count = 20 + rnd.bounded(41);
        while (jobs.size() < count) {
            day += rnd.bounded(3); // several jobs may share a day
            const QMap<QPair<int, int>, int> head = Standing();
            QList<QPair<int, int>> stocked;
            for (auto it = head.cbegin(); it != head.cend(); ++it)
                if (it.value() > 0)
                    stocked << it.key();
            // Nothing is left to draw from, and bounded needs a range above zero. The list then
            // ends early, which the test notices by its size check.
            if (stocked.isEmpty())
                break;
            const QPair<int, int> at = stocked[rnd.bounded(stocked.size())];
            TJob j;
            j.MobID = at.first;
            j.FromPdkID = at.second;
            j.Date = Day(1) + day - 1;
            // One of four quarter-day times: 0, 0.25, 0.5 or 0.75. On a shared day a job can
            // therefore be timed before the one applied ahead of it.
            j.Time = rnd.bounded(4) * 0.25;
            j.Group = QStringLiteral("G%1").arg(at.first);
            // Of ten rolls, 0 to 4 give a move, 5 and 6 a creation, 7 and 8 an attribute change,
            // and 9 a rename.
            const int roll = rnd.bounded(10);
            if (roll < 5) {
                j.Kind = jkMove;
                int left = head[at];
                const int dests = 1 + rnd.bounded(3);
                QList<int> others;
                for (int p : kPaddocks)
                    if (p != at.second)
                        others << p;
                for (int d = 0; d < dests && left > 0; ++d) {
                    TDest t;
                    // Taking the paddock out of the list keeps a job from naming it twice. The
                    // mob's own paddock was left out above.
                    t.PdkID = others.takeAt(rnd.bounded(others.size()));
                    // One time in three all remaining head go, otherwise 1 up to all of them. With
                    // 50 head, 20 and then 30 leave none, so the loop stops at two destinations
                    // even if three were drawn, and no destination gets a tally of zero.
                    t.Tally = rnd.bounded(3) == 0 ? left : 1 + rnd.bounded(left);
                    t.BodyWgt = rnd.bounded(4) == 0 ? 30 + rnd.bounded(30) : 0;
                    left -= t.Tally;
                    j.Dests << t;
                }
            } else if (roll < 7) {
                j.Kind = jkCreate;
                j.Code = QStringLiteral("N");
                j.Tally = 1 + rnd.bounded(20);
                // Half the time the new head join the mob where it stands, which tests merging;
                // the other draw may hit the same paddock too.
                j.FromPdkID = rnd.bounded(2) == 0 ? at.second : kPaddocks[rnd.bounded(kPaddocks.size())];
            } else if (roll < 9) {
                j.Kind = jkAttributes;
                j.CS = rnd.bounded(2) ? 1 + rnd.bounded(4) : 0;
                j.DSE = rnd.bounded(2) ? 1 + rnd.bounded(3) * 0.5 : 0;
                // If neither CS nor DSE was drawn, a body weight is forced, so an attribute job
                // changes at least one value.
                j.BodyWgt = rnd.bounded(2) || (j.CS == 0 && j.DSE == 0) ? 30 + rnd.bounded(40) : 0;
            } else {
                j.Kind = jkRename;
                // The list grows with each job, so its size makes the new name unique within the
                // list.
                j.Group = QStringLiteral("Renamed %1").arg(jobs.size());
            }
            Apply(j, false);
            // The job is added after Apply, so the copy holds whatever Apply has written into it
            // for the replay.
            jobs << j;
        }
        return jobs;
    }

    // Replays the first Count jobs after wiping their stocking: equal rows, or the difference.
    bool ReplayMatches(const QList<TJob> &Jobs, int Count)
    {
        Clear(false);
        QList<TJob> applied;
        // The beginning of the list is run afresh in wizard mode, because its stored rows must not
        // contain traces of the later jobs.
        for (int i = 0; i < Count; ++i) {
            TJob j = Jobs[i];
            Apply(j, false);
            applied << j;
        }
        const QStringList wizard = Stocking();
        Clear(true);
        for (TJob &j : applied)
            Apply(j, true);
        return Stocking() == wizard;
    }
};

TEST_F(EngineReplay, ReplayedJobsGiveTheWizardsStocking)
{
    for (quint32 seed = 1; seed <= 10; ++seed) {
        Clear(false);
        const QList<TJob> jobs = Generate(seed);
        // Guards against a list that ended early and would make the comparison pass on very
        // little.
        EXPECT_GE(jobs.size(), 20) << "seed " << seed;
        const QStringList wizard = Stocking();
        Clear(true);
        QList<TJob> replay = jobs;
        for (TJob &j : replay)
            Apply(j, true);
        if (Stocking() == wizard)
            continue;
        // The full list is already known to differ, so the search covers shorter ones only and
        // falls back to the full length. It counts up one by one, as a difference may vanish again
        // in a longer list and halving could then miss the first.
        int shortest = jobs.size();
        for (int n = 1; n < jobs.size(); ++n)
            if (!ReplayMatches(jobs, n)) {
                shortest = n;
                break;
            }
        QStringList listing;
        for (int i = 0; i < shortest; ++i)
            listing << Describe(jobs[i]);
        ADD_FAILURE() << "seed " << seed << ": the replay differs after " << shortest << " jobs:\n"
                      << listing.join(u'\n').toStdString();
        // One listing is enough to work with, so the other seeds are skipped after a failure.
        break;
    }
}

TEST_F(EngineReplay, AWizardJobDrawsItsNumbersOnce)
{
    LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
    // The wizard data is shared by the engine calls, and -1 marks both numbers as not drawn yet.
    // The first call draws them and the second must find and keep them.
    w.JobNo = -1;
    w.SetSequence(-1);
    LSStockingEngine::MoveTheseOutForWizardJob(Yards, PdkTop, MobEwes, Day(5), 0, QString(), 10, 0, true, true, false);
    const int job = w.JobNo, seq = w.Sequence();
    EXPECT_TRUE(LSJobServices::IsValidRecordID(job));
    EXPECT_TRUE(LSJobServices::IsValidRecordID(seq));
    LSStockingEngine::MoveTheseIn(Yards, PdkTop, MobEwes, Day(5), 0, 10, QString(), 0, 0, 0, 0, QStringLiteral("#"), 0,
                                  0, 0, 0, 0, false, 0);
    EXPECT_EQ(w.JobNo, job);
    EXPECT_EQ(w.Sequence(), seq);
    // DISTINCT folds the rows of both calls into one line as long as they share the sequence; a
    // second sequence would show up as a second line.
    EXPECT_EQ(
        QueryRows(QStringLiteral("SELECT DISTINCT JobNo, Sequence FROM LS_StkdPdks WHERE MobID = %1 AND JobNo = %2")
                      .arg(MobEwes)
                      .arg(job)),
        QStringList{QStringLiteral("%1|%2").arg(job).arg(seq)});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM LS_Attributes WHERE JobNo = %1").arg(job)),
              QStringLiteral("2"));
}

TEST_F(EngineReplay, OlderStrayCurrentRowsLoseTheirFlag)
{
    // A second current row of the ewes in the yards, older than the job: cleared. One later is left alone.
    Exec(QStringLiteral("INSERT INTO LS_StkdPdks (ClientID, JobNo, Sequence, TheDate, MobID, PdkID, Tally, [Current]) "
                        "VALUES (1, 1, 1, %1, %2, -1, 7, -1)")
             .arg(double(Day(2)))
             .arg(MobEwes));
    Exec(QStringLiteral("INSERT INTO LS_StkdPdks (ClientID, JobNo, Sequence, TheDate, MobID, PdkID, Tally, [Current]) "
                        "VALUES (1, 99999, 99999, %1, %2, -1, 8, -1)")
             .arg(double(Day(20)))
             .arg(MobEwes));
    // The mob's row of 50 head comes from the base fixture and is the oldest. Against Day(10), it
    // and the row of Day(2) lose the flag, while that of Day(20) keeps it.
    LSStockingEngine::ClearOlderCurrentFlags(5000, MobEwes, Yards, 0, Day(10));
    EXPECT_EQ(
        QueryRows(
            QStringLiteral("SELECT Tally, [Current] FROM LS_StkdPdks WHERE MobID = %1 ORDER BY TheDate").arg(MobEwes)),
        (QStringList{QStringLiteral("50|False"), QStringLiteral("7|False"), QStringLiteral("8|True")}));
}

class EngineFaults : public TLivestockTest {
protected:
    QStringList Snapshot()
    {
        QStringList all;
        for (const char *t : {"LS_StkdPdks", "LS_Attributes", "LS_Moves", "LS_MobStats"})
            all << QueryRows(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(t)));
        return all;
    }
};

TEST_F(EngineFaults, AFailedThirdWriteIsUndoneWithTheCallersTransaction)
{
    // This job puts 20 ewes into the paddock first, so that the failing call finds a current row
    // there to merge with.
    TJob earlier;
    earlier.MobID = MobEwes;
    earlier.FromPdkID = Yards;
    earlier.Dests = {{PdkTop, 20, 0}};
    earlier.Date = Day(5);
    Apply(earlier, false);
    // Drops the numbers of the earlier job, so that the next call counts as a job of its own.
    LSJobServices::LSWizardData().reset();
    const QStringList before = Snapshot();
    // Merging into the paddock: the current row is closed, older flags cleared, then the new row fails.
    Raw(QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON LS_StkdPdks BEGIN SELECT RAISE(ABORT, "
                       "'injected fault'); END"));
    // RAISE(ABORT) undoes just the failed insert and leaves the earlier writes of the transaction
    // in place. Equal snapshots therefore show that RunInTransaction rolled those back, and the
    // exception must still reach the caller.
    EXPECT_THROW(dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(),
                                          [] {
                                              LSStockingEngine::MoveTheseIn(
                                                  Yards, PdkTop, MobEwes, Day(8), 0, 10, QStringLiteral("Mob"), 0, 0, 0,
                                                  0, QStringLiteral("#"), 0, 0, 0, 0, 0, false, 0);
                                          }),
                 std::exception);
    Raw(QStringLiteral("DROP TRIGGER InjectedFault"));
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(EngineFaults, AFailedMoveRecordIsReportedAndTheAbortAnswerReachesTheCaller)
{
    Raw(QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON LS_Moves BEGIN SELECT RAISE(ABORT, 'injected "
                       "fault'); END"));
    // With no answer scripted, the failure is reported through the trap and the call returns
    // normally.
    EXPECT_NO_THROW(
        LSStockingEngine::AddMoveRecord(true, MobEwes, QStringLiteral("G"), false, 5, PdkTop, Yards, 1, 1, 0, Day(5)));
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("Update_Moves"));
    // Answer 3 is the abort choice: the same failure now leaves the call as EAbort.
    Shell.TrapAnswers = {3};
    EXPECT_THROW(
        LSStockingEngine::AddMoveRecord(true, MobEwes, QStringLiteral("G"), false, 5, PdkTop, Yards, 1, 1, 0, Day(5)),
        EAbort);
    Raw(QStringLiteral("DROP TRIGGER InjectedFault"));
    // Both attempts failed at the insert, so neither left a row.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM LS_Moves")), QStringLiteral("0"));
}
