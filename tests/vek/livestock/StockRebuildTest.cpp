// The stock-numbers rebuild's contract (replay lines, start point, work table, lower bound, wizard state), faults
// injected half-way with and without a caller's transaction, the diary table and the deletion of a job.

#include "tests/vek/livestock/LivestockTestBase.h"
#include "tests/vek/support/KilledChild.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "platform/db/CatalogInfo.h"
#include "lib/ovdata/ConfigFiler.h"
#include "vek/clients/MultiClient.h"
#include "vek/base/Progress.h"
#include "vek/db/BrowseSupport.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/livestock/LADiary.h"
#include "vek/livestock/LSJobRecords.h"
#include "vek/livestock/LSStockingEngine.h"
#include "vek/records/CalcProgress.h"
#include "vek/db/Settings.h"
#include "vek/base/Registry.h"

using namespace LivestockFixture;
using LSJobServices::RebuildStockNumbersFromDate;

class StockRebuild : public TLivestockTest {
protected:
    void SetUp() override
    {
        TLivestockTest::SetUp();
        SettingsStoreFixture::Use();
    }
    void TearDown() override
    {
        SettingsStoreFixture::Release();
        TLivestockTest::TearDown();
    }
    QStringList Snapshot()
    {
        QStringList all;
        for (const char *t : {"LS_StkdPdks", "LS_Attributes", "LS_Moves", "LS_MobStats", "LS_Splits"})
            all << QueryRows(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(t)));
        all << StockingIndexes();
        // The diary by date (a rebuilt date gets a new row ID).
        all << QueryRows(QStringLiteral("SELECT TheDate, %1 FROM LA_Diary ORDER BY TheDate")
                             .arg(LADiary::KindColumns().join(QStringLiteral(", "))));
        return all;
    }
    // No job rows at all: the diary's sources hold only what a test puts there.
    void ClearJobs()
    {
        for (const char *t : {"LS_StkdPdks", "LS_MobStats", "LS_Attributes", "LS_Moves"})
            Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    }
    // The stocking table's indexes, which a long replay sets aside while it writes.
    QStringList StockingIndexes()
    {
        return QueryRows(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = "
                                        "'LS_StkdPdks' ORDER BY name"));
    }
    bool WorkTableExists()
    {
        return Scalar(QStringLiteral("SELECT Count(*) FROM sqlite_master WHERE name = '%1'")
                          .arg(LSJobServices::GetRebuildWorkTableName())) != u"0";
    }
    // The mob's rows: paddock, tally, current, code, from, gone to.
    QStringList Rows(int MobID)
    {
        return QueryRows(QStringLiteral("SELECT PdkID, Tally, [Current], BCDExcept, ComeFromPdkID, GoneToPdkID FROM "
                                        "LS_StkdPdks WHERE MobID = %1 ORDER BY TheDate, Sequence, StkdID")
                             .arg(MobID));
    }

public:
    // A job of the ewes in the yards on 10 July.
    static TJob EwesJob(TJobKind Kind)
    {
        TJob j;
        j.Kind = Kind, j.MobID = MobEwes, j.FromPdkID = Yards, j.Date = Day(10);
        return j;
    }
    // A statistics row of a job of its own, as an activity page writes it; the replay stocks it.
    int Stat(int MobID, int PdkID, TDateTime Date, const LSJobRecords::TMobStatValues &V, int ActivityID = 0,
             const QString &Extra = QString())
    {
        const int job = dbUtil::GetSQLIntegerDef(QStringLiteral("SELECT Max(JobNo) FROM LS_MobStats"), 0) + 100;
        LSJobRecords::UpdateMobStatistics(job, job, ActivityID, Date, MobID, PdkID, V);
        if (!Extra.isEmpty())
            Exec(QStringLiteral("UPDATE LS_MobStats SET %1 WHERE JobNo = %2").arg(Extra).arg(job));
        return job;
    }

protected:
};

TEST_F(StockRebuild, EachReplayLineStocksAsItsSave)
{
    // The ewes stand in the yards with 50 head from 1 July; each case adds one job on 10 July and replays from 5 July.
    using V = LSJobRecords::TMobStatValues;
    // A case saved through the engine (Saved) must also leave the rows its save wrote; the others write only the
    // job's record, and the replay stocks it.
    struct TCase {
        const char *Name;
        std::function<void(StockRebuild &)> Seed;
        QStringList Expected;
        int MobID = MobEwes;
        bool Saved = false;
    } cases[] = {
        {"1 attribute change: a new row with the weight",
         [](StockRebuild &) {
             TJob j = EwesJob(jkAttributes);
             j.DSE = 1.5, j.CS = 3, j.BodyWgt = 61;
             LivestockFixture::Apply(j, false);
         },
         {"-1|50|False|#|0|-1|0", "-1|50|True|B|0|-|61"},
         MobEwes,
         true},
        {"2 group rename: the current row closed, a new one under the new group",
         [](StockRebuild &) {
             TJob j = EwesJob(jkRename);
             j.Group = QStringLiteral("Renamed ewes");
             LivestockFixture::Apply(j, false);
         },
         {"-1|50|False|#|0|-1|0", "-1|50|True|G|0|-|0"},
         MobEwes,
         true},
        {"4e move: out of the yards and into the Top",
         [](StockRebuild &) {
             Move(MobEwes, Yards, {{PdkTop, 20}}, Day(10), QStringLiteral("Ewes"));
         },
         {"-1|50|False|#|0|10|0", "-1|30|True|#|0|-|0", "10|20|True|#|-1|-|0"},
         MobEwes,
         true},
        {"4f births: a new mob made in its paddock",
         [](StockRebuild &t) {
             dbUtil::ExecSQL(QStringLiteral("INSERT INTO LS_MobsList (ClientID, MobID, MobCode, CatID, SubCatID, Sex, "
                                            "[Current]) VALUES (1, 202, 'X-24-202-01A', 1, 'A', 'X', -1)"));
             t.Stat(202, PdkTop, Day(10), V(), 1157, QStringLiteral("Births = 12, DamMobID = %1").arg(MobEwes));
         },
         {"10|12|True|#|0|-|0"},
         202},
        {"3 purchase: re-stocked into its paddock",
         [](StockRebuild &t) { t.Stat(MobEwes, Yards, Day(10), V(), 0, QStringLiteral("Purchases = 7")); },
         {"-1|50|False|#|0|-1|0", "-1|57|True|N|0|-|0"}},
        {"4a agistment out: towards the supplier paddock",
         [](StockRebuild &t) {
             t.Stat(MobEwes, Yards, Day(10), V(), 1156, QStringLiteral("Agistments = -20, SupplierID = 13"));
         },
         {"-1|50|False|#|0|13|0", "-1|30|True|#|0|-|0"}},
        {"4b agistment in: from the supplier paddock",
         [](StockRebuild &t) {
             t.Stat(MobEwes, Yards, Day(10), V(), 1156, QStringLiteral("Agistments = 5, SupplierID = 13"));
         },
         {"-1|50|False|#|0|-1|0", "-1|55|True|N|13|-|0"}},
        {"4c sale",
         [](StockRebuild &t) { t.Stat(MobEwes, Yards, Day(10), V(), 0, QStringLiteral("Sales = 50")); },
         {"-1|50|False|#|0|0|0", "-1|0|False|#|-1|0|0"}},
        {"4g transfer in (1165)",
         [](StockRebuild &t) { t.Stat(MobEwes, Yards, Day(10), V(), 1165, QStringLiteral("Transfers = 4")); },
         {"-1|50|False|#|0|-1|0", "-1|54|True|N|0|-|0"}},
        {"4h transfer out: towards the supplier paddock",
         [](StockRebuild &t) {
             t.Stat(MobEwes, Yards, Day(10), V(), 1174, QStringLiteral("Transfers = 10, SupplierID = 12"));
         },
         {"-1|50|False|#|0|12|0", "-1|40|True|#|0|-|0"}},
        {"5 number change: deaths and strays of the detail counts",
         [](StockRebuild &t) {
             V v;
             v.DeathsSA = 3;
             v.StraysIn = 1;
             v.Deaths = 3;
             v.Strays = 1;
             t.Stat(MobEwes, Yards, Day(10), v);
         },
         {"-1|50|False|#|0|-1|0", "-1|48|True|N|-1|-|0"}},
        {"4 with no count: nothing",
         [](StockRebuild &t) {
             V v;
             v.Deaths = 9;
             v.Losses = 2;
             t.Stat(MobEwes, Yards, Day(10), v);
         },
         {"-1|50|True|#|0|-|0"}},
    };
    const auto rows = [this](int MobID) {
        QStringList out = Rows(MobID);
        const QStringList weights = QueryRows(
            QStringLiteral("SELECT Nz(BodyWgt, 0) FROM LS_StkdPdks WHERE MobID = %1 ORDER BY TheDate, Sequence, StkdID")
                .arg(MobID));
        for (int i = 0; i < out.size(); ++i)
            out[i] += u'|' + weights.value(i);
        return out;
    };
    for (const TCase &c : cases) {
        // Every case's job takes the same number: no row of the last one may stay.
        for (const char *table : {"LS_MobStats", "LS_Moves", "LS_Attributes", "LS_StkdPdks"})
            Exec(QStringLiteral("DELETE FROM %1 WHERE TheDate > %2").arg(QLatin1String(table)).arg(double(Day(1))));
        // Back to the fixture's stocking before the case's job.
        ASSERT_TRUE(RebuildStockNumbersFromDate(0, nullptr, nullptr, Day(5), false, false, false)) << c.Name;
        c.Seed(*this);
        if (c.Saved) {
            EXPECT_EQ(rows(c.MobID), c.Expected) << c.Name << " as saved";
        }
        EXPECT_TRUE(RebuildStockNumbersFromDate(0, nullptr, nullptr, Day(5), false, false, false)) << c.Name;
        EXPECT_EQ(rows(c.MobID), c.Expected) << c.Name;
        Exec(QStringLiteral("DELETE FROM LS_MobsList WHERE MobID = 202"));
    }
}

TEST_F(StockRebuild, EventsOfOneMomentReplayInJobOrder)
{
    // Two number changes of the ewes at one date and sequence, the later job written first: job 900 goes first.
    for (const auto &[job, head] : {std::pair{901, 2}, std::pair{900, 1}})
        Exec(QStringLiteral("INSERT INTO LS_MobStats (ClientID, JobNo, Sequence, TheDate, MobID, PdkID, [Group], "
                            "Corrections) VALUES (1, %1, 50, %2, %3, -1, 'Ewes', %4)")
                 .arg(job)
                 .arg(double(Day(10)))
                 .arg(MobEwes)
                 .arg(head));
    const QString created =
        Scalar(QStringLiteral("SELECT JobNo FROM LS_MobStats WHERE MobID = %1 AND PdkID = -1 AND ActivityID = 1154")
                   .arg(MobEwes));
    // Progress on the given progress object: the preparation's three steps, then one per event.
    TProgress progress;
    QList<int> maxima;
    QObject::connect(&progress, &TProgress::progressChanged, [&](int, int Max) {
        if (maxima.isEmpty() || maxima.last() != Max)
            maxima << Max;
    });
    EXPECT_TRUE(RebuildStockNumbersFromDate(0, nullptr, &progress, Day(10), false, false, false));
    EXPECT_EQ(maxima, (QList<int>{3, 2}));
    EXPECT_EQ(progress.progress(), 2);
    const QStringList expected{created + QStringLiteral("|50|False"), QStringLiteral("900|51|False"),
                               QStringLiteral("901|53|True")};
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT JobNo, Tally, [Current] FROM LS_StkdPdks WHERE MobID = %1 ORDER BY "
                                       "StkdID")
                            .arg(MobEwes)),
              expected);
}

TEST_F(StockRebuild, ASplitAndItsNeighboursOfOneDayReplayAsSaved)
{
    // The ewes weighed and scored on 3 July; on 5 July 20 of them split off into a new mob on the Top, as the split
    // page saves it (the new mob takes the source's weight, score and rating), then a rename of the new mob and a
    // number change of the ewes, all of one day.
    Exec(QStringLiteral("INSERT INTO LS_MobsList (ClientID, MobID, MobCode, CatID, SubCatID, Sex, [Current]) VALUES "
                        "(1, 201, 'F-22-201-01A', 1, 'A', 'F', -1)"));
    LSStockingEngine::AttributeChanges(Yards, MobEwes, 0, Day(3), 0, 3.5, 48, -1, 0, 0, 0, 0, true, false, false, false,
                                       true, 0, 0, 0, 0, 0, 0, 0, QStringLiteral("#"), true);
    LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
    w.reset();
    LSStockingEngine::MoveTheseOutForWizardJob(Yards, PdkTop, MobEwes, Day(5), 0.25, QStringLiteral("Ewes"), 20, -1,
                                               false, false, false);
    LSStockingEngine::MoveTheseIn(Yards, PdkTop, 201, Day(5), 0.25, 20, QStringLiteral("Split ewes"), 1.5, 48, 3.5, 0,
                                  QStringLiteral("#"), 0, 0, 0, 0, 0, false, 0);
    LSStockingEngine::AddMoveRecord(true, 201, QStringLiteral("Split ewes"), false, 20, PdkTop, Yards, w.Sequence(),
                                    w.JobNo, 0.25, Day(5));
    LSJobRecords::TSplitValues split;
    split.GoneToMobId = 201;
    split.Tally = 20;
    split.PdkId = Yards;
    split.GoneToPdkId = PdkTop;
    split.Group = QStringLiteral("Split ewes");
    LSJobRecords::AddSplitRecord(w.JobNo, w.Sequence(), MobEwes, Day(5), split);
    TJob rename;
    rename.Kind = jkRename;
    rename.MobID = 201;
    rename.FromPdkID = PdkTop;
    rename.Date = Day(5);
    rename.Group = QStringLiteral("Renamed");
    Apply(rename, false);
    LSJobRecords::TMobStatValues fewer;
    fewer.DeathsSA = fewer.Deaths = 2;
    fewer.Group = QStringLiteral("Ewes");
    Stat(MobEwes, Yards, Day(5), fewer);
    LSStockingEngine::MoveTheseIn(
        Yards, Yards, MobEwes, Day(5), 0, -2, QStringLiteral("Ewes"), 0, 0, 0, 0, QStringLiteral("N"), 0, 0, 0,
        dbUtil::GetSQLIntegerDef(QStringLiteral("SELECT Max(JobNo) FROM LS_MobStats"), 0),
        dbUtil::GetSQLIntegerDef(QStringLiteral("SELECT Max(Sequence) FROM LS_MobStats"), 0), true, 0);
    const QString stocking = QStringLiteral(
        "SELECT MobID, PdkID, [Group], Tally, [Current], BCDExcept, DSE, BodyWgt, CsIn, CsOut, ComeFromPdkID, "
        "GoneToPdkID, TheTime, OutTime, Nz(DaysIn, 0), ArrivedOn FROM LS_StkdPdks WHERE MobID IN (102, 201) ORDER BY "
        "MobID, TheDate, Sequence, StkdID");
    const QStringList saved = QueryRows(stocking);
    EXPECT_TRUE(RebuildStockNumbersFromDate(0, nullptr, nullptr, Day(2), false, false, false));
    EXPECT_EQ(QueryRows(stocking), saved);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT [Group], Tally, DSE, BodyWgt, CsIn FROM LS_StkdPdks WHERE MobID = 201 "
                                       "AND [Current] <> 0")),
              QStringList{"Renamed|20|1.5|48|3.5"});
}

TEST_F(StockRebuild, TheStartPointTheWorkTableTheBoundAndTheWizardState)
{
    // A whole-day move of the wethers on 10 July (sequence -5), a move of the rams on 10 July and one on 12 July.
    const TJob whole = Move(MobWethers, Yards, {{PdkGully, 50, 0}}, Day(10), QStringLiteral("Wethers"));
    for (const char *t : {"LS_StkdPdks", "LS_Moves", "LS_Attributes"})
        Exec(QStringLiteral("UPDATE %1 SET Sequence = -5 WHERE JobNo = %2").arg(QLatin1String(t)).arg(whole.JobNo));
    const QStringList wholeDay = Rows(MobWethers);
    Move(MobRams, Yards, {{PdkTop, 10, 0}}, Day(10), QStringLiteral("Rams"));
    const TJob later = Move(MobRams, Yards, {{PdkFlat, 5, 0}}, Day(12), QStringLiteral("Rams"));
    const QStringList before = Rows(MobRams);

    // A stale work table goes first; the user's own name; gone afterwards; the wizard's edit flag put back.
    // Each user of the file has a table of his own: user 7's, left behind, is not another user's to drop.
    const int user = AppContext::UserID();
    AppContext::SetUserID(7);
    EXPECT_EQ(LSJobServices::GetRebuildWorkTableName(), QStringLiteral("z7_RebuildStkdPdks"));
    Exec(QStringLiteral("CREATE TABLE z7_RebuildStkdPdks (x INTEGER)"));
    AppContext::SetUserID(8);
    Exec(QStringLiteral("CREATE TABLE %1 (x INTEGER)").arg(LSJobServices::GetRebuildWorkTableName()));
    LSJobServices::LSWizardData().IsEdit = true;
    LSJobServices::LSWizardData().IsInsert = true;
    EXPECT_TRUE(RebuildStockNumbersFromDate(99, nullptr, nullptr, Day(10), false, false, false));
    EXPECT_TRUE(LSJobServices::LSWizardData().IsEdit);
    EXPECT_FALSE(LSJobServices::LSWizardData().IsInsert);
    EXPECT_FALSE(WorkTableExists());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM z7_RebuildStkdPdks")), QStringLiteral("0"));
    AppContext::SetUserID(user);
    // The whole-day rows of the start date stay as they were (and the yards row they closed stays closed); the
    // later jobs are replayed to the same rows.
    EXPECT_EQ(Rows(MobRams), before);
    EXPECT_EQ(Rows(MobWethers), wholeDay);

    // A start after the last event: nothing replayed, nothing lost.
    EXPECT_TRUE(RebuildStockNumbersFromDate(0, nullptr, nullptr, Day(30), false, false, false));
    EXPECT_EQ(Rows(MobRams), before);

    // A given, empty list touches no table; the diary is still rebuilt when asked.
    Exec(QStringLiteral("DELETE FROM LS_StkdPdks WHERE JobNo = %1").arg(later.JobNo));
    const QStringList gone = Rows(MobRams);
    const LSJobServices::TMobPdkList none;
    EXPECT_TRUE(RebuildStockNumbersFromDate(0, &none, nullptr, Day(1), true, false, false));
    EXPECT_EQ(Rows(MobRams), gone);
    EXPECT_NE(Scalar(QStringLiteral("SELECT Count(*) FROM LA_Diary WHERE movrecs <> 0")), QStringLiteral("0"));

    // The lower bound: with "VEK6DB" and a bound of 11 July the rebuild from 1 July starts on 11 July (the deleted
    // rows of 12 July come back, the 10 July rows stay); without UseMinRebuildDate it starts on 1 July.
    ConfigFiler::SetConfigBoolean(6, QStringLiteral("VEK6DB"), true);
    ConfigFiler::SetConfigDateTime(6, QStringLiteral("MinLSRebuildDate"), Day(11) + 0.5);
    Exec(QStringLiteral("UPDATE LS_StkdPdks SET Tally = 49 WHERE MobID = %1 AND TheDate = %2")
             .arg(MobRams)
             .arg(double(Day(1))));
    EXPECT_TRUE(RebuildStockNumbersFromDate(0, nullptr, nullptr, Day(1), false, true, false));
    EXPECT_EQ(Rows(MobRams).size(), before.size());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Tally FROM LS_StkdPdks WHERE MobID = %1 AND TheDate = %2")
                         .arg(MobRams)
                         .arg(double(Day(1)))),
              QStringLiteral("49"));
    EXPECT_TRUE(RebuildStockNumbersFromDate(0, nullptr, nullptr, Day(1), false, false, false));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Tally FROM LS_StkdPdks WHERE MobID = %1 AND TheDate = %2")
                         .arg(MobRams)
                         .arg(double(Day(1)))),
              QStringLiteral("50"));
}

TEST_F(StockRebuild, AStockingKeyWithoutAttributesGetsOneRowFromItsLatestStocking)
{
    // The rams' job of 10 July lost its attribute rows, and its Top key holds a second, later row with other values
    // (as imported data may); the wethers' job keeps its own.
    const TJob lost = Move(MobRams, Yards, {{PdkTop, 10, 0}}, Day(10), QStringLiteral("Rams"));
    const TJob kept = Move(MobWethers, Yards, {{PdkGully, 50, 0}}, Day(10), QStringLiteral("Wethers"));
    Exec(QStringLiteral("DELETE FROM LS_Attributes WHERE JobNo = %1").arg(lost.JobNo));
    Exec(QStringLiteral(
             "INSERT INTO LS_StkdPdks (ClientID, JobNo, Sequence, TheDate, MobID, PdkID, Tally, [Current], "
             "DSE, CsIn, BodyWgt, [Group]) SELECT ClientID, JobNo, Sequence, TheDate, MobID, PdkID, Tally, 0, "
             "7, 3, 55, 'Late' FROM LS_StkdPdks WHERE JobNo = %1 AND PdkID = %2")
             .arg(lost.JobNo)
             .arg(PdkTop));
    const QString keptSql = QStringLiteral("SELECT * FROM LS_Attributes WHERE JobNo = %1 ORDER BY 1").arg(kept.JobNo);
    const QStringList keptRows = QueryRows(keptSql);
    ASSERT_FALSE(keptRows.isEmpty());

    // From a later date: the rows of 10 July stay, the lost keys get one row each, twice run still one.
    for (int run = 0; run < 2; ++run)
        EXPECT_TRUE(RebuildStockNumbersFromDate(0, nullptr, nullptr, Day(20), false, false, false));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*), Max(DSE), Max(CS), Max(BW), Max([Group]) FROM LS_Attributes "
                                       "WHERE JobNo = %1 AND PdkID = %2")
                            .arg(lost.JobNo)
                            .arg(PdkTop)),
              QStringList{QStringLiteral("1|7|3|55|Late")});
    const QStringList keys =
        QueryRows(QStringLiteral("SELECT DISTINCT S.MobID, S.PdkID, (SELECT Count(*) FROM LS_Attributes AS A WHERE "
                                 "A.JobNo = S.JobNo AND A.MobID = S.MobID AND A.PdkID = S.PdkID) FROM LS_StkdPdks AS S "
                                 "WHERE S.JobNo = %1")
                      .arg(lost.JobNo));
    ASSERT_FALSE(keys.isEmpty());
    for (const QString &key : keys)
        EXPECT_TRUE(key.endsWith(QLatin1String("|1"))) << key.toStdString();
    EXPECT_EQ(QueryRows(keptSql), keptRows);
}

// A rebuild reads only the stocking rows written since its last pass for keys without attributes; each change that
// can take an older row's attribute row away clears the mark, so the next rebuild finds the key again.
TEST_F(StockRebuild, AChangeToAnOlderRowOrItsAttributesIsFoundByTheNextRebuild)
{
    const TJob old = Move(MobRams, Yards, {{PdkTop, 10, 0}}, Day(10), QStringLiteral("Rams"));
    Move(MobWethers, Yards, {{PdkGully, 50, 0}}, Day(10), QStringLiteral("Wethers"));
    Move(MobRams, PdkTop, {{PdkFlat, 10, 0}}, Day(25), QStringLiteral("Rams"));
    const QString mark = QStringLiteral("SELECT Count(*) FROM LS_AttributesChecked");
    // The rows of old's job, each with how many attribute rows its key has.
    const QString keys = QStringLiteral("SELECT S.StkdID, S.MobID, S.PdkID, (SELECT Count(*) FROM LS_Attributes AS A "
                                        "WHERE A.ClientID = S.ClientID AND A.JobNo = S.JobNo AND A.MobID = S.MobID AND "
                                        "A.PdkID = S.PdkID) FROM LS_StkdPdks AS S WHERE S.JobNo = %1 ORDER BY 1")
                             .arg(old.JobNo);
    struct TCase {
        const char *Name;
        QString Change;
        bool Clears;
    };
    const QList<TCase> cases = {
        {"attribute row deleted", QStringLiteral("DELETE FROM LS_Attributes WHERE JobNo = %1").arg(old.JobNo), true},
        {"attribute row re-keyed",
         QStringLiteral("UPDATE LS_Attributes SET MobID = 999 WHERE JobNo = %1 AND MobID = %2")
             .arg(old.JobNo)
             .arg(MobRams),
         true},
        {"stocking row re-keyed",
         QStringLiteral("UPDATE LS_StkdPdks SET PdkID = %1 WHERE JobNo = %2 AND PdkID = %3")
             .arg(PdkRidge)
             .arg(old.JobNo)
             .arg(PdkTop),
         true},
        // Under the mark, in a gap the rebuild left.
        {"stocking row written under the mark",
         QStringLiteral("INSERT INTO LS_StkdPdks (StkdID, ClientID, JobNo, Sequence, TheDate, MobID, PdkID, Tally, "
                        "[Current]) SELECT Min(S.StkdID) + 1, S.ClientID, %1, %1, %2, %3, %4, 5, 0 FROM LS_StkdPdks AS "
                        "S WHERE S.StkdID + 1 NOT IN (SELECT StkdID FROM LS_StkdPdks) AND S.StkdID + 1 < (SELECT "
                        "StkdID FROM LS_AttributesChecked)")
             .arg(old.JobNo)
             .arg(dbUtil::DateToSQL(Day(10)))
             .arg(MobRams)
             .arg(PdkGully),
         true},
        // What the mark does not depend on keeps it.
        {"stocking row's numbers changed",
         QStringLiteral("UPDATE LS_StkdPdks SET Tally = Tally + 1 WHERE JobNo = %1").arg(old.JobNo), false},
        {"attribute row of no stocking row deleted",
         QStringLiteral("DELETE FROM LS_Attributes WHERE JobNo = %1 AND MobID = 999").arg(old.JobNo), false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(RebuildStockNumbersFromDate(0, nullptr, nullptr, Day(20), false, false, false));
        ASSERT_EQ(Scalar(mark), QStringLiteral("1"));
        const QStringList before = QueryRows(keys);
        Exec(c.Change);
        EXPECT_EQ(Scalar(mark), c.Clears ? QStringLiteral("0") : QStringLiteral("1"));
        if (c.Clears) {
            EXPECT_NE(QueryRows(keys), before) << "the change leaves every key as it was";
        }
        ASSERT_TRUE(RebuildStockNumbersFromDate(0, nullptr, nullptr, Day(20), false, false, false));
        const QStringList after = QueryRows(keys);
        ASSERT_FALSE(after.isEmpty());
        for (const QString &key : after)
            EXPECT_TRUE(key.endsWith(QLatin1String("|1"))) << key.toStdString();
    }
}

TEST_F(StockRebuild, AFaultHalfWayLeavesEveryTableAsItWas)
{
    QList<int> jobs;
    const int route[] = {Yards, PdkTop, PdkFlat, PdkRidge};
    for (int d = 0; d < 3; ++d)
        jobs << Move(MobWethers, route[d], {{route[d + 1], 50, 0}}, Day(5 + d), QStringLiteral("Wethers")).JobNo;
    // The first, a middle and the last event fail as their row is written.
    LADiary::RebuildLADiary(0, false, false, false);
    for (int job : jobs) {
        const QStringList before = Snapshot();
        Raw(QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON LS_StkdPdks WHEN NEW.JobNo = %1 BEGIN "
                           "SELECT RAISE(ABORT, 'injected fault'); END")
                .arg(job));
        Shell.Messages.clear();
        EXPECT_FALSE(RebuildStockNumbersFromDate(0, nullptr, nullptr, Day(1), true, false, false)) << job;
        EXPECT_EQ(Snapshot(), before) << job;
        EXPECT_FALSE(WorkTableExists());
        ASSERT_EQ(Shell.Messages.size(), 1) << job;
        EXPECT_TRUE(Shell.Messages[0].Text.contains(QStringLiteral("injected fault"))) << job;

        // In the caller's transaction the failure reaches the caller, whose rollback restores the same.
        EXPECT_THROW(dbUtil::RunInTransaction(
                         dbUtil::MainDatabaseObject(),
                         [] { RebuildStockNumbersFromDate(0, nullptr, nullptr, Day(1), false, false, false); }),
                     std::exception)
            << job;
        EXPECT_EQ(Snapshot(), before) << job;
        EXPECT_FALSE(WorkTableExists());
        Raw(QStringLiteral("DROP TRIGGER InjectedFault"));
    }
    // The same for the diary and the deletion of a job.
    LADiary::RebuildLADiary(0, false, false, false);
    const QStringList before = Snapshot();
    Raw(QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON LA_Diary WHEN NEW.TheDate > %1 BEGIN SELECT "
                       "RAISE(ABORT, 'injected fault'); END")
            .arg(double(Day(5))));
    Shell.Messages.clear();
    LADiary::RebuildLADiary(0, false, false, false);
    EXPECT_EQ(Snapshot(), before);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Validating Livestock Diary..."));
    EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Problem"));
    EXPECT_TRUE(Shell.Messages[0].Text.startsWith(QStringLiteral("Error : Unable to validate Livestock Diary\n\n")));
    EXPECT_TRUE(Shell.Messages[0].Text.endsWith(QStringLiteral("\n\nProcess Terminated")));
    Raw(QStringLiteral("DROP TRIGGER InjectedFault; CREATE TRIGGER InjectedFault BEFORE DELETE ON LS_Attributes BEGIN "
                       "SELECT RAISE(ABORT, 'injected fault'); END"));
    EXPECT_FALSE(LSJobServices::DeleteLSJob(jobs[1], 0));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Shell.TrapTexts().size(), 1);
    Raw(QStringLiteral("DROP TRIGGER InjectedFault"));
}

TEST_F(StockRebuild, AReplayLongerThanTheHistoryKeptWritesTheRowsAndIndexesOfAnyOther)
{
    // A full rebuild writes more stocking rows than the table keeps: in its own transaction it sets the indexes
    // its look-ups do not read aside while it writes. Inside a caller's transaction it keeps every index; both
    // leave the same rows (in the same order) and the same index definitions.
    const int route[] = {Yards, PdkTop, PdkFlat, PdkRidge, PdkGully};
    for (int d = 0; d < 4; ++d) {
        Move(MobWethers, route[d], {{route[d + 1], 50, 0}}, Day(5 + d), QStringLiteral("Wethers"));
        Move(MobRams, route[d], {{route[d + 1], 10, 0}}, Day(5 + d), QStringLiteral("Rams"));
    }
    const auto stocking = [this] {
        return QueryRows(QStringLiteral(
            "SELECT ClientID, JobNo, Sequence, TheDate, TheTime, OutDate, OutTime, MobID, PdkID, [Group], Tally, DSE, "
            "BodyWgt, CsIn, CsOut, DaysIn, ArrivedOn, ComeFromPdkID, GoneToPdkID, [Current], BCDExcept, X, Y, Z FROM "
            "LS_StkdPdks ORDER BY StkdID"));
    };
    const QStringList defined = StockingIndexes();
    ASSERT_GE(defined.size(), 8);
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [] {
        ASSERT_TRUE(RebuildStockNumbersFromDate(0, nullptr, nullptr, Day(1), false, false, false));
    });
    const QStringList kept = stocking();
    ASSERT_GE(kept.size(), 16);
    EXPECT_TRUE(RebuildStockNumbersFromDate(0, nullptr, nullptr, Day(1), false, false, false));
    EXPECT_EQ(stocking(), kept);
    EXPECT_EQ(StockingIndexes(), defined);
}

TEST_F(StockRebuild, ALongRebuildWithTheIndexesAsideKeepsEveryRowBeforeItsStartAndOfOtherClients)
{
    // The rebuild from the first move deletes and writes more rows than the table keeps, so its delete runs with
    // every stocking index aside: the rows before its start and another client's rows stay, indexed again.
    const int route[] = {Yards, PdkTop, PdkFlat, PdkRidge, PdkGully};
    for (int d = 0; d < 4; ++d) {
        Move(MobWethers, route[d], {{route[d + 1], 50, 0}}, Day(5 + d), QStringLiteral("Wethers"));
        Move(MobRams, route[d], {{route[d + 1], 10, 0}}, Day(5 + d), QStringLiteral("Rams"));
    }
    ASSERT_TRUE(RebuildStockNumbersFromDate(0, nullptr, nullptr, Day(1), false, false, false));
    Exec(QStringLiteral("INSERT INTO LS_StkdPdks (ClientID, JobNo, Sequence, MobID, PdkID, TheDate, Tally, [Current]) "
                        "VALUES (%1, 77, 77, %2, %3, %4, 5, -1)")
             .arg(ClientID + 1)
             .arg(MobWethers)
             .arg(PdkTop)
             .arg(double(Day(6))));
    // With their keys or, for rows written again, without.
    const auto rows = [this](const QString &Where, bool Keys = true) {
        return QueryRows(QStringLiteral("SELECT %1ClientID, JobNo, MobID, PdkID, TheDate, OutDate, Tally, [Current] "
                                        "FROM LS_StkdPdks WHERE %2 ORDER BY StkdID")
                             .arg(Keys ? QStringLiteral("StkdID, ") : QString(), Where));
    };
    const QString before = QStringLiteral("ClientID <> %1 OR TheDate < %2").arg(ClientID).arg(double(Day(5)));
    const QStringList kept = rows(before), defined = StockingIndexes();
    ASSERT_GE(kept.size(), 2);
    const QStringList replayed = rows(QStringLiteral("NOT (%1)").arg(before), false);
    EXPECT_TRUE(RebuildStockNumbersFromDate(0, nullptr, nullptr, Day(5), false, false, false));
    EXPECT_EQ(rows(before), kept);
    EXPECT_EQ(rows(QStringLiteral("NOT (%1)").arg(before), false), replayed);
    EXPECT_EQ(StockingIndexes(), defined);
    const QString file = ClientFile();
    EXPECT_EQ(KilledChild::Read(file, "SELECT count(*) FROM pragma_integrity_check WHERE integrity_check <> 'ok'"), 0);
    // Each index made again holds the other client's row.
    for (const char *by : {"MobPdkDate", "ClientJob", "ClientDateSeq", "ClientOutDate", "PdkID"}) {
        const QString index = CatalogNames::PhysicalIndexName(QStringLiteral("LS_StkdPdks"), QLatin1String(by));
        const QByteArray count = QStringLiteral("SELECT count(*) FROM LS_StkdPdks INDEXED BY [%1] WHERE ClientID = "
                                                "%2 AND PdkID = %3")
                                     .arg(index)
                                     .arg(ClientID + 1)
                                     .arg(PdkTop)
                                     .toUtf8();
        EXPECT_EQ(KilledChild::Read(file, count.constData()), 1) << by;
    }
}

// A full rebuild killed anywhere, the indexes it set aside among the moments: the client file opens again whole,
// with every index of the stocking table and as many stocking rows as before.
TEST_F(StockRebuild, AFullRebuildKilledAnywhereLeavesTheStockingTableAndItsIndexesWhole)
{
    const int route[] = {Yards, PdkTop, PdkFlat, PdkRidge, PdkGully};
    for (int d = 0; d < 4; ++d) {
        Move(MobWethers, route[d], {{route[d + 1], 50, 0}}, Day(5 + d), QStringLiteral("Wethers"));
        Move(MobRams, route[d], {{route[d + 1], 10, 0}}, Day(5 + d), QStringLiteral("Rams"));
    }
    ASSERT_TRUE(RebuildStockNumbersFromDate(0, nullptr, nullptr, Day(1), false, false, false));
    const long long indexes = StockingIndexes().size(), rows = QueryRows(QStringLiteral("SELECT StkdID FROM LS_StkdPdks")).size();
    ASSERT_GE(indexes, 8);
    ASSERT_GE(rows, 16);
    dbUtil::CloseAllDatabases();
    const KilledChild::TSavedFile client(ClientFile());
    ASSERT_TRUE(client.Saved);
    const auto rebuild = [] { RebuildStockNumbersFromDate(0, nullptr, nullptr, Day(1), false, false, false); };
    const long whole = KilledChild::QuickestRun(client, rebuild);
    ASSERT_GT(whole, 0);
    int killed = 0;
    for (int step = 1; step <= 12; ++step) {
        client.Restore();
        if (!KilledChild::RunKilledAfter(whole * step / 13, rebuild))
            ++killed;
        const QString file = ClientFile();
        EXPECT_EQ(KilledChild::Read(file, "SELECT count(*) FROM pragma_integrity_check WHERE integrity_check <> 'ok'"), 0)
            << step;
        EXPECT_EQ(KilledChild::Read(file, "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = "
                                          "'LS_StkdPdks' AND sql IS NOT NULL"),
                  indexes)
            << "killed at " << step << "/13";
        EXPECT_EQ(KilledChild::Read(file, "SELECT count(*) FROM LS_StkdPdks"), rows) << "killed at " << step << "/13";
    }
    EXPECT_GT(killed, 0);
    client.Restore();
}

TEST_F(StockRebuild, TheDiaryMarksEachKindOnItsDates)
{
    ClearJobs();
    struct TRow {
        const char *Insert;
        int Day;
    } rows[] = {
        {"INSERT INTO LS_MobStats (ClientID, JobNo, MobID, PdkID, TheDate, Purchases) VALUES (1, 1, 102, 10, %1, 5)",
         2},
        {"INSERT INTO LS_MobStats (ClientID, JobNo, MobID, PdkID, TheDate, Births) VALUES (1, 2, 102, 10, %1, 3)", 2},
        // No mob, or off farm: no mark.
        {"INSERT INTO LS_MobStats (ClientID, JobNo, MobID, PdkID, TheDate, Purchases) VALUES (1, 3, -99, 10, %1, 5)",
         3},
        {"INSERT INTO LS_MobStats (ClientID, JobNo, MobID, PdkID, TheDate, Births) VALUES (1, 4, 102, -99, %1, 2)", 3},
        // A sale off farm marks its date unless its notice also has a row with a real paddock.
        {"INSERT INTO LS_MobStats (ClientID, JobNo, MobID, PdkID, TheDate, Sales, SanID) VALUES (1, 5, 102, -99, %1, "
         "4, 70)",
         4},
        {"INSERT INTO LS_MobStats (ClientID, JobNo, MobID, PdkID, TheDate, Sales, SanID) VALUES (1, 6, 102, -99, %1, "
         "4, 71)",
         5},
        {"INSERT INTO LS_MobStats (ClientID, JobNo, MobID, PdkID, TheDate, Sales, SanID) VALUES (1, 7, 103, 11, %1, 0, "
         "71)",
         5},
        // Transfers: negative ones count without the cattle-station mode.
        {"INSERT INTO LS_MobStats (ClientID, JobNo, MobID, PdkID, TheDate, Transfers, ActivityID) VALUES (1, 8, 102, "
         "10, %1, -6, 1174)",
         6},
        {"INSERT INTO LS_StkdPdks (ClientID, JobNo, MobID, PdkID, TheDate, Tally, [Current], BCDExcept) VALUES (1, 9, "
         "102, 10, %1, -3, 0, '#')",
         7},
        {"INSERT INTO LS_SRReclass (ClientID, JobNo, MobID, TheDate) VALUES (1, 10, -99, %1)", 8},
        {"INSERT INTO ls_MobRecs (ClientID, JobNo, MobID, PdkID, TheDate, ActivityID) VALUES (1, 11, 102, 10, %1, 9)",
         8},
        {"INSERT INTO ls_MobRecs (ClientID, JobNo, MobID, PdkID, TheDate, ActivityID) VALUES (1, 12, 102, 10, %1, 30)",
         9},
    };
    for (const TRow &r : rows)
        Exec(QString::fromLatin1(r.Insert).arg(double(Day(r.Day))));
    const QString marks = QStringLiteral(
        "SELECT CLng(TheDate) - %1, pchrecs, bthrecs, salrecs, trnrecs, quvogrpsalesrecs, lserrorrecs, srreclassrecs, "
        "shearingrecs, vetrecs FROM LA_Diary ORDER BY TheDate");
    const QString start = QString::number(double(Day(1)));
    LADiary::RebuildLADiary(0, false, false, false);
    EXPECT_EQ(QueryRows(marks.arg(start)), (QStringList{"1|True|True|False|False|False|False|False|False|False",
                                                        "3|False|False|True|False|False|False|False|False|False",
                                                        "5|False|False|False|True|False|False|False|False|False",
                                                        "6|False|False|False|False|False|True|False|False|False",
                                                        "7|False|False|False|False|False|False|True|True|False",
                                                        "8|False|False|False|False|False|False|False|False|True"}));
    // One date alone, then onwards: later dates whose records are gone go with them.
    Exec(QStringLiteral("DELETE FROM ls_MobRecs"));
    LADiary::RebuildLADiary(Day(8), false, false, false);
    EXPECT_EQ(QueryRows(marks.arg(start)).size(), 6);
    LADiary::RebuildLADiary(Day(7), false, true, false);
    EXPECT_EQ(QueryRows(marks.arg(start)).size(), 5);

    // A full rebuild of more than 500 rows shows the shared progress window when asked.
    QStringList shown;
    Registry::Entry<PadGlobals::TCalcProgressHandlers>() = {
        [&](const QString &Caption, const QString &Heading, const QString &Line1, const QString &, const QString &,
            int Max, bool Close) {
            shown << (Close ? QStringLiteral("close")
                            : Caption + u'|' + Heading + u'|' + Line1 + u'|' + QString::number(Max));
        },
        [](int, const QString &, const QString &, const QString &) {}};
    LADiary::RebuildLADiary(0, true, false, false);
    EXPECT_TRUE(shown.isEmpty());
    for (int d = 0; d < 500; ++d)
        Exec(QStringLiteral("INSERT INTO LS_MobStats (ClientID, JobNo, MobID, PdkID, TheDate, Births) VALUES (1, 20, "
                            "102, 10, %1, 1)")
                 .arg(double(Day(1)) + 20 + d));
    LADiary::RebuildLADiary(0, true, false, false);
    Registry::Entry<PadGlobals::TCalcProgressHandlers>() = {};
    EXPECT_EQ(shown, (QStringList{"Validate Activities Diary|Validate data|Activities for all dates :|506", "close"}));
}

TEST_F(StockRebuild, TheDiaryMarksTheOtherKindsAndEachDateOnce)
{
    ClearJobs();
    const QStringList inserts = {
        // Day 10: an agistment in, a number change, and purchases of two clients: one row, three marks.
        "INSERT INTO LS_MobStats (ClientID, JobNo, MobID, PdkID, TheDate, Agistments, SaleGroup, ActivityID) VALUES "
        "(1, 1, 102, 10, %10, 5, '', 1156)",
        "INSERT INTO LS_MobStats (ClientID, JobNo, MobID, PdkID, TheDate, DeathsSA) VALUES (1, 2, 102, 10, %10, 2)",
        "INSERT INTO LS_MobStats (ClientID, JobNo, MobID, PdkID, TheDate, Purchases) VALUES (1, 3, 102, 10, %10, 4)",
        "INSERT INTO LS_MobStats (ClientID, JobNo, MobID, PdkID, TheDate, Purchases) VALUES (2, 4, 102, 10, %10, 4)",
        // Day 11: agistments away and back (sale group "E"); a number change of nothing above 0 marks nothing.
        "INSERT INTO LS_MobStats (ClientID, JobNo, MobID, PdkID, TheDate, Agistments, SaleGroup) VALUES (1, 5, 102, "
        "10, %11, -3, 'E')",
        "INSERT INTO LS_MobStats (ClientID, JobNo, MobID, PdkID, TheDate, Agistments, SaleGroup) VALUES (1, 6, 103, "
        "10, %11, 3, 'E')",
        "INSERT INTO LS_MobStats (ClientID, JobNo, MobID, PdkID, TheDate, Found, Add) VALUES (1, 7, 102, 10, %11, 0, "
        "0)",
        // Day 12: a group rename, a pregnancy test and a feeding.
        "INSERT INTO LS_StkdPdks (ClientID, JobNo, MobID, PdkID, TheDate, Tally, [Current], BCDExcept) VALUES (1, 8, "
        "102, 10, %12, 20, 0, 'G')",
        "INSERT INTO ls_MobRecs (ClientID, JobNo, MobID, PdkID, TheDate, ActivityID) VALUES (1, 9, 102, 10, %12, -2)",
        "INSERT INTO ls_MobRecs (ClientID, JobNo, MobID, PdkID, TheDate, ActivityID) VALUES (1, 10, 102, 10, %12, 1)",
        // Day 13: a movement; day 14: a split whose move half is the split's, not a movement.
        "INSERT INTO LS_Moves (ClientID, JobNo, MobID, FromPdkID, ToPdkID, TheDate, Tally, Display) VALUES (1, 11, "
        "102, "
        "-1, 10, %13, 5, -1)",
        "INSERT INTO LS_Splits (ClientID, JobNo, MobID, PdkID, GoneToMobID, GoneToPdkID, TheDate, Tally) VALUES (1, "
        "12, "
        "102, 10, 103, 11, %14, 5)",
        "INSERT INTO LS_Moves (ClientID, JobNo, MobID, FromPdkID, ToPdkID, TheDate, Tally, Display) VALUES (1, 12, "
        "103, "
        "10, 11, %14, 5, -1)",
    };
    for (QString sql : inserts) {
        for (int d = 10; d <= 14; ++d)
            sql.replace(QStringLiteral("%%1").arg(d), QString::number(double(Day(d))));
        Exec(sql);
    }
    const QString marks =
        QStringLiteral(
            "SELECT CLng(TheDate) - %1, agtrecs, numrecs, pchrecs, agtawayrecs, agtreturnrecs, groupnamechangerecs, "
            "prgrecs, suprecs, movrecs, splitrecs FROM LA_Diary ORDER BY TheDate")
            .arg(double(Day(10)));
    const QStringList expected = {"0|True|True|True|False|False|False|False|False|False|False",
                                  "1|False|False|False|True|True|False|False|False|False|False",
                                  "2|False|False|False|False|False|True|True|True|False|False",
                                  "3|False|False|False|False|False|False|False|False|True|False",
                                  "4|False|False|False|False|False|False|False|False|False|True"};
    LADiary::RebuildLADiary(0, false, false, false);
    EXPECT_EQ(QueryRows(marks), expected);
    // A date rebuilt alone while its row stands, and onwards from it, still holds one row a date.
    LADiary::RebuildLADiary(Day(10), false, false, false);
    LADiary::RebuildLADiary(Day(12), false, true, false);
    EXPECT_EQ(QueryRows(marks), expected);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) - Count(DISTINCT TheDate) FROM LA_Diary")), QStringLiteral("0"));
}

TEST_F(StockRebuild, TheDiaryInTheCattleStationModeAndItsProgressThreshold)
{
    ClearJobs();
    // Group transfers (1174) have a kind of their own; other transfers count in only; one date of two clients gives
    // one row.
    const struct {
        const char *Values;
        int Day;
    } rows[] = {{"1, 1, 102, 10, %1, 6, 1174", 2},
                {"1, 2, 102, 10, %1, -6, 1165", 3},
                {"1, 3, 102, 10, %1, 4, 1165", 3},
                {"2, 4, 102, 10, %1, 4, 1165", 3}};
    for (const auto &r : rows)
        Exec(QStringLiteral("INSERT INTO LS_MobStats (ClientID, JobNo, MobID, PdkID, TheDate, Transfers, ActivityID) "
                            "VALUES (%1)")
                 .arg(QString::fromLatin1(r.Values).arg(double(Day(r.Day)))));
    ProgramOptions::Flags().CattleStation = true;
    LADiary::RebuildLADiary(0, false, false, false);
    ProgramOptions::Flags().CattleStation = false;
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT CLng(TheDate) - %1, quvogrpsalesrecs, trnrecs FROM LA_Diary ORDER BY "
                                       "TheDate")
                            .arg(double(Day(1)))),
              (QStringList{"1|True|False", "2|False|True"}));

    // 500 date-and-kind rows show no window; 501 do.
    int shown = 0;
    Registry::Entry<PadGlobals::TCalcProgressHandlers>() = {
        [&](const QString &, const QString &, const QString &, const QString &, const QString &, int, bool Close) {
            shown += Close ? 0 : 1;
        },
        [](int, const QString &, const QString &, const QString &) {}};
    Exec(QStringLiteral("DELETE FROM LS_MobStats"));
    for (int d = 0; d < 501; ++d)
        Exec(QStringLiteral("INSERT INTO LS_MobStats (ClientID, JobNo, MobID, PdkID, TheDate, Births) VALUES (1, 20, "
                            "102, 10, %1, 1)")
                 .arg(double(Day(1)) + d));
    Exec(QStringLiteral("DELETE FROM LS_MobStats WHERE TheDate = %1").arg(double(Day(1))));
    LADiary::RebuildLADiary(0, true, false, false);
    EXPECT_EQ(shown, 0);
    Exec(QStringLiteral("INSERT INTO LS_MobStats (ClientID, JobNo, MobID, PdkID, TheDate, Births) VALUES (1, 20, 102, "
                        "10, %1, 1)")
             .arg(double(Day(1))));
    LADiary::RebuildLADiary(Day(1), true, true, false);
    EXPECT_EQ(shown, 0); // not for a rebuild from a date
    LADiary::RebuildLADiary(0, true, false, false);
    Registry::Entry<PadGlobals::TCalcProgressHandlers>() = {};
    EXPECT_EQ(shown, 1);
}

TEST_F(StockRebuild, DeletingAJobTakesItsRowsAndItsLinkedAttributes)
{
    for (const char *t : {"LS_StkdPdks", "LS_Moves", "LS_MobStats", "LS_Splits", "LS_StockNumbers", "LS_SRReclass",
                          "LS_StkdPdksAttributes", "LS_MateSires", "ls_MobRecs", "LS_InternalAgistments"})
        for (int j : {500, 600})
            Exec(QStringLiteral("INSERT INTO %1 (ClientID, JobNo) VALUES (1, %2)").arg(QLatin1String(t)).arg(j));
    // Job 500's attribute row and one of job 600 linked to it, each with a detail; job 600's stocking attributes go
    // with the link.
    Exec(QStringLiteral("INSERT INTO LS_Attributes (ClientID, JobNo, MobID, PdkID, AttributeID) VALUES (1, 500, 1, 1, "
                        "71)"));
    Exec(QStringLiteral("INSERT INTO LS_Attributes (ClientID, JobNo, MobID, PdkID, AttributeID, LinkTo_JobNo) VALUES "
                        "(1, 600, 1, 1, 72, 500)"));
    Exec(QStringLiteral("INSERT INTO LS_Attributes (ClientID, JobNo, MobID, PdkID, AttributeID) VALUES (1, 600, 2, 2, "
                        "73)"));
    for (int a : {71, 72, 73})
        Exec(QStringLiteral("INSERT INTO LS_AttributesDetail (ClientID, AttributeID) VALUES (1, %1)").arg(a));
    auto left = [this] {
        QStringList all;
        for (const char *t : {"LS_StkdPdks", "LS_Moves", "LS_MobStats", "LS_Splits", "LS_StockNumbers", "LS_SRReclass",
                              "LS_StkdPdksAttributes", "LS_MateSires", "ls_MobRecs", "LS_InternalAgistments"})
            all << QStringLiteral("%1:%2")
                       .arg(QLatin1String(t))
                       .arg(QueryRows(QStringLiteral("SELECT JobNo FROM %1 WHERE JobNo IN (500, 600) ORDER BY JobNo")
                                          .arg(QLatin1String(t)))
                                .join(u','));
        all << QueryRows(QStringLiteral("SELECT JobNo, AttributeID FROM LS_Attributes WHERE JobNo IN (500, 600)"))
                   .join(u',')
            << QueryRows(QStringLiteral("SELECT AttributeID FROM LS_AttributesDetail")).join(u',');
        return all;
    };
    // Inside a caller's transaction: neither committed nor rolled back by the deletion.
    TDatabase *db = dbUtil::MainDatabaseObject();
    db->StartTransaction();
    EXPECT_TRUE(LSJobServices::DeleteLSJob(500, 0));
    EXPECT_TRUE(db->InTransaction());
    db->Rollback();
    EXPECT_TRUE(left().first().endsWith(QStringLiteral("500,600")));
    EXPECT_TRUE(LSJobServices::DeleteLSJob(500, 0));
    EXPECT_EQ(left(), (QStringList{"LS_StkdPdks:600", "LS_Moves:600", "LS_MobStats:600", "LS_Splits:600",
                                   "LS_StockNumbers:600", "LS_SRReclass:600", "LS_StkdPdksAttributes:",
                                   "LS_MateSires:600", "ls_MobRecs:600", "LS_InternalAgistments:600", "600|73", "73"}));
}
