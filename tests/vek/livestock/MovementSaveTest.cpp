// A livestock movement as the movements page hands it over: allocation and balance arithmetic, the save through the
// mob engine (corrections under one number, moves under a second), its replay leaving the rows as they were, and
// a failure half-way undoing everything.

#include "tests/vek/livestock/LivestockTestBase.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Formulae.h"
#include "vek/livestock/LSMovements.h"
#include "vek/livestock/LSStockingQueries.h"

using namespace LivestockFixture;
using namespace LSMovements;

// Follows a movement from the figures typed on the page to the rows it leaves in the database. The
// arithmetic tests call the allocation and balance functions alone, without a fixture. The save
// tests fill the shared wizard state in a fixed order: StartJob, then ChooseMobs and
// ChooseDestinations, then BuildMoveBands, whose bands are edited and handed to SaveMovement.
// After a good save several tests rebuild the stock numbers and expect the same stocking rows. Two
// tests make an insert fail through a database trigger and compare the tables before and after.
TEST(MovementArithmetic, AutomaticAllocationRoundsHalvesToEvenAndLeavesTheRestOnTheLastRow)
{
    struct TCase {
        int Moving;
        QList<double> Areas;
        QList<int> Expected;
    };
    // A row's share is the number moving times its area over the total area, and the last row
    // takes what is left, so the parts add up to the number moving. For 15 over 50 and 10 the
    // first share is 15 * 50 / 60 = 12.5, which goes to the even 12 and leaves 3. Rounding halves
    // up would give 13 and 2.
    const QList<TCase> cases = {
        {10, {3, 1}, {8, 2}},       // 7.5 -> 8
        {10, {1, 3}, {2, 8}},       // 2.5 -> 2
        {15, {50, 10}, {12, 3}},    // 12.5 -> 12
        {7, {20}, {7}},             // one destination takes all
        {10, {1, 1, 1}, {3, 3, 4}}, // 3.33, 3.33, rest 4
        {10, {0, 0}, {}},           // no grazing area: nothing allocated
    };
    for (const TCase &c : cases)
        EXPECT_EQ(AutoAllocation(c.Moving, c.Areas), c.Expected) << c.Moving;
}

// The rows are changed in place and the result says whether the entry was accepted. The third
// argument is the row just typed in, here the first.
TEST(MovementArithmetic, ManualAllocationSpillsTheRestOntoTheNextRowAndRefusesTooMany)
{
    QStringList rows{QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("0")};
    // Five of the twenty are typed on the first row, so the remaining fifteen land on the second
    // and the third stays at 0.
    EXPECT_TRUE(ManualAllocation(QStringLiteral("20"), rows, 0, 20));
    EXPECT_EQ(rows, (QStringList{QStringLiteral("5"), QStringLiteral("15"), QStringLiteral("0")}));
    rows = {QStringLiteral("25"), QStringLiteral("0"), QStringLiteral("0")};
    // 25 is more than the 20 available, so the entry is refused and the typed row is set back to 0
    // instead of keeping a number that cannot be moved.
    EXPECT_FALSE(ManualAllocation(QStringLiteral("20"), rows, 0, 20));
    EXPECT_EQ(rows[0], QStringLiteral("0"));
    // The whole number on the first row empties the others.
    rows = {QStringLiteral("20"), QStringLiteral("7"), QStringLiteral("3")};
    EXPECT_TRUE(ManualAllocation(QStringLiteral("20"), rows, 0, 20));
    EXPECT_EQ(rows, (QStringList{QStringLiteral("20"), QStringLiteral("0"), QStringLiteral("0")}));
}

// Checks the balance in three steps: which figures are refused and with which message, how a
// correction changes them, and how the dialog fills them in beforehand. The mob numbers 50
// throughout.
TEST(MovementArithmetic, StockRemainingBalancesAndRefusesAsTheDialogDoes)
{
    const QString tooMany = QStringLiteral("You are trying to move too many animals, please modify your Moving total.");
    const QString mismatch = QStringLiteral("Please make sure that both figures in the total line match.");
    const QString atLeastOne = QStringLiteral("Please adjust your \"Alter by\" value ...\n\nYour Mob tally must be "
                                              "greater than or equal to One(1).");
    struct TCase {
        TModObj Mod;
        bool Quvo;
        QString Refusal;
    };
    // Takes the figures in the order moving, leaving, removed, dead. Figures not named here keep
    // the defaults of TModObj.
    auto mod = [](int Moving, int Leaving, int Remove, int Deaths) {
        TModObj m;
        m.Moving = Moving;
        m.Leaving = Leaving;
        m.Remove = Remove;
        m.Deaths = Deaths;
        return m;
    };
    // Moving and leaving have to add up to the tally after corrections: 28 + 20 = 48 is accepted
    // with two deaths, while 30 + 10 = 40 without any is a mismatch. Removing all 50 leaves no
    // animal, which is refused unless the Quvo flag is set. Too many moving or too many left
    // behind have their own messages, ahead of the general mismatch.
    const QList<TCase> cases = {
        {mod(30, 20, 0, 0), false, QString()},
        {mod(30, 10, 0, 0), false, mismatch},
        {mod(60, 0, 0, 0), false, tooMany},
        {mod(0, 0, 50, 0), false, atLeastOne},
        {mod(0, 0, 50, 0), true, QString()},
        {mod(28, 20, 0, 2), false, QString()},
        {mod(0, 60, 0, 0), false,
         QStringLiteral("You are trying to Leave behind too many animals, please modify your Leaving total.")},
    };
    // The refusal is the message itself, and a null string means that the figures are accepted.
    for (const TCase &c : cases)
        EXPECT_EQ(StockRemainRefusal(c.Mod, 50, c.Quvo), c.Refusal) << c.Mod.Moving << " " << c.Mod.Leaving;

    // Two deaths typed: the new tally is 48 and the change lands on the animals moving.
    TModObj m = mod(30, 20, 0, 2);
    // 30 moving and 20 leaving add up to 50, but two deaths leave 48. The correction takes the two
    // from the moving figure, and 28 + 20 balances again.
    ApplyCorrection(m, 50);
    EXPECT_EQ(NewTally(m, 50), 48);
    EXPECT_EQ(m.Moving, 28);
    EXPECT_EQ(m.Leaving, 20);

    // Prefill: fewer moving leaves the rest behind; more moving adds the surplus, or finds it on a cattle station.
    TModObj fewer;
    // The arguments after the record are the mob's tally, the number wanted and whether this is a
    // cattle station. 30 of 50 leaves 20 behind, and 60 of 50 gives a surplus of 10.
    PrefillStockRemain(fewer, 50, 30, false);
    EXPECT_EQ(fewer.Leaving, 20);
    EXPECT_EQ(fewer.Moving, 30);
    TModObj more, station;
    PrefillStockRemain(more, 50, 60, false);
    PrefillStockRemain(station, 50, 60, true);
    EXPECT_EQ(more.Add, 10);
    EXPECT_EQ(more.Found, 0);
    EXPECT_EQ(station.Found, 10);
    EXPECT_EQ(station.Add, 0);
}

// Holds the starting position of the save tests and the steps that stand in for the wizard's
// pages. The wizard state and the edit date and time are shared by the whole program, so the
// helpers write to them directly and the tests read the results from the same place.
class MovementSave : public TLivestockTest {
protected:
    // The movements under test fall ten days after the stockings made in SetUp, so a query on this
    // date leaves the set-up rows out.
    const TDateTime D = Day(20);
    // A time is held as a fraction of a day, so 14 of 24 hours is two in the afternoon.
    const TDateTime At14 = 14.0 / 24;

    void SetUp() override
    {
        TLivestockTest::SetUp();
        // From the yards, 50 ewes and 50 rams go to the top paddock and 50 wethers to the flat.
        // The expected tallies and the paddocks that the moves start from depend on these three
        // lines.
        Move(MobEwes, Yards, {{PdkTop, 50, 0}}, Day(10), QStringLiteral("Ewes"));
        Move(MobRams, Yards, {{PdkTop, 50, 0}}, Day(10), QStringLiteral("Rams"));
        Move(MobWethers, Yards, {{PdkFlat, 50, 0}}, Day(10), QStringLiteral("Wethers"));
        // Fate 7 is one of the two causes that the first save test records for the dead wethers.
        Exec(QStringLiteral("INSERT INTO LS_Fates (FateID, ClientID, Name) VALUES (7, 1, 'Fox')"));
    }

    // The wizard's state as the first page and its save leave it: date, time, operation, both numbers drawn.
    void StartJob(TDateTime Date, TDateTime Time)
    {
        LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
        // The reset has to come first, because it clears what an earlier pass left behind and
        // would wipe anything set before it.
        w.reset();
        w.OperationID = 1153;
        w.OperationName = QStringLiteral("Livestock Movements");
        w.SetJobDate(Date);
        w.SetJobTime(Time);
        // The edit date and time are held apart from the wizard's own and have to agree with them,
        // since ChooseMobs asks for the stock at the edit date and time.
        LSJobServices::LSEditJobDate = Date;
        LSJobServices::LSEditJobTime = Time;
        // Job number and sequence come from the same counter in two draws. A test that edits an
        // existing movement overwrites both afterwards.
        w.JobNo = Formulae::GetNextPrimaryID();
        w.SetSequence(Formulae::GetNextPrimaryID());
    }

    // The mobs of Riverbend at the job's moment, as the move-stock page stages them, in the order asked.
    void ChooseMobs(const QList<int> &MobIDs)
    {
        // Needs StartJob to have run, because the list is built for the edit date and time and for
        // the wizard's sequence.
        LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
        LSStockingQueries::TMobPdkList list = LSStockingQueries::FillMobPdkListAtDate(
            LSStockingQueries::mtOutline, FarmRiverName, QStringLiteral("All"), false, LSJobServices::LSEditJobDate,
            LSJobServices::LSEditJobTime, w.Sequence(), 0, false, false, false, false, 0, 0);
        // The outer loop runs over the numbers asked for, so the mobs are staged in that order and
        // not in the order of the list. The bands follow it, which is why tests can address them
        // as bands[0], bands[1] and so on.
        for (int id : MobIDs)
            for (LSStockingQueries::TMobPdkItem &item : list.Items)
                if (item.Mob && item.Mob->MobID == id)
                    w.Mobs.Add(item.Mob->MobCode.trimmed() + QString::number(item.Mob->PdkID),
                               LSMobObjects::CopyMobObject(*item.Mob));
        // Catches a mob that is not on the farm at that moment, or that is listed in more than one
        // paddock. A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_EQ(w.Mobs.Count(), MobIDs.size());
    }

    // Each pair is a paddock and its grazing area. The order counts, because the allocations of a
    // band are matched to the destinations by position.
    void ChooseDestinations(const QList<QPair<int, double>> &Pdks)
    {
        for (const auto &p : Pdks) {
            auto id = std::make_unique<LSGrazingCalcs::TPdkID>();
            id->PdkID = p.first;
            id->DSEArea = p.second;
            // Ownership of the paddock object passes to the wizard's list, so id must not be used
            // after this.
            LSJobServices::LSWizardData().DestPaddocks.Add(QString::number(p.first), std::move(id));
        }
    }

    // Reads the stocking rows in a form that can be compared before and after a rebuild. On
    // current rows a DaysIn of 0 is read as null, so that the two ways of saying "none yet" count
    // as equal. Sorting the finished lines keeps the order of the rows out of the comparison.
    QStringList Stocking() const
    {
        QStringList rows = QueryRows(QStringLiteral(
            "SELECT ClientID, JobNo, Sequence, TheDate, TheTime, OutDate, OutTime, MobID, PdkID, [Group], Tally, DSE, "
            "BodyWgt, CsIn, CsOut, IIf([Current] <> 0 AND Nz(DaysIn, 0) = 0, NULL, DaysIn), ArrivedOn, ComeFromPdkID, "
            "GoneToPdkID, [Current], BCDExcept, X, Y, Z FROM LS_StkdPdks"));
        rows.sort();
        return rows;
    }

    // Takes all columns of the five tables without evening anything out, unlike Stocking. It
    // serves the rollback tests, where the tables have to come back exactly as they were.
    QStringList Snapshot() const
    {
        QStringList all;
        for (const char *t : {"LS_StkdPdks", "LS_Attributes", "LS_Moves", "LS_MobStats", "LS_DeathCauses"})
            all << QueryRows(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(t)));
        return all;
    }
};

// Sends three mobs through one save, each allocated in a different way, and one with deaths to
// correct. It then checks the moves, the statistics, the causes of death and the final standing,
// and last that a rebuild agrees.
TEST_F(MovementSave, CorrectionsAndMovesAreTwoJobsAndAReplayChangesNothing)
{
    StartJob(D, At14);
    ChooseMobs({MobEwes, MobRams, MobWethers});
    ChooseDestinations({{PdkRidge, 50}, {PdkGully, 10}});
    LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
    // Kept before the save, because the save leaves the number of the moves in the wizard and the
    // corrections are looked up under this first one.
    const int firstJob = w.JobNo, firstSeq = w.Sequence();

    TMoveBands bands = BuildMoveBands(w.Mobs, 2, false, 0, nullptr);
    ASSERT_EQ(bands.size(), 3u);
    // Rows are counted from 1 and a band takes one row per destination: two bands of two rows come
    // before the third, so it starts at 1 + 2 * 2 = 5.
    EXPECT_EQ(bands[2].FirstRow, 5);
    // Ewes: automatic over the areas; Rams: 30 typed for the ridge; Wethers: 15 moving, 33 left, 2 dead.
    const QList<double> areas{50, 10};
    auto alloc = [](const QList<int> &A) {
        QStringList t;
        for (int a : A)
            t << QString::number(a);
        return t;
    };
    // 50 ewes over areas 50 and 10 give 41.67, rounded to 42, and the remaining 8 go to the gully.
    bands[0].Allocations = alloc(AutoAllocation(bands[0].Mod.Moving, areas));
    bands[1].Allocations = {QStringLiteral("30"), QStringLiteral("0")};
    // The 30 typed for the ridge leave 20 of the 50 rams, which spill onto the gully.
    ASSERT_TRUE(ManualAllocation(QStringLiteral("50"), bands[1].Allocations, 0, 50));
    // The prefill leaves 35 behind. Two deaths bring the tally to 48, so the leaving figure is
    // lowered to 33 to balance with the 15 moving.
    PrefillStockRemain(bands[2].Mod, 50, 15, false);
    bands[2].Mod.Deaths = 2;
    bands[2].Mod.Leaving = 33;
    ASSERT_EQ(StockRemainRefusal(bands[2].Mod, 50, false), QString());
    bands[2].Allocations = alloc(AutoAllocation(bands[2].Mod.Moving, areas));
    EXPECT_EQ(bands[2].Allocations, (QStringList{QStringLiteral("12"), QStringLiteral("3")}));
    // The causes wait in a work table of the local database until the save copies them. Two rows
    // of one death each match the two deaths on the band, one with fate 0 and one with fate 7.
    Exec(QStringLiteral("INSERT INTO LSDeathCausesWork (ClientID, LineNo, MobID, PdkId, FateID, NumberOfDeaths) VALUES "
                        "(1, -5, %1, %2, 0, 1)")
             .arg(MobWethers)
             .arg(PdkFlat),
         QStringLiteral("VekWorkLocal"));
    Exec(QStringLiteral("INSERT INTO LSDeathCausesWork (ClientID, LineNo, MobID, PdkId, FateID, NumberOfDeaths) VALUES "
                        "(1, -5, %1, %2, 7, 1)")
             .arg(MobWethers)
             .arg(PdkFlat),
         QStringLiteral("VekWorkLocal"));

    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] { SaveMovement(bands, w.DestPaddocks, false, false); });
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();

    // Read again after the save, which has drawn a second pair of numbers for the moves. The
    // lowest sequence still points at the corrections.
    const int moveJob = w.JobNo, moveSeq = w.Sequence();
    EXPECT_GT(moveJob, firstJob);
    EXPECT_GT(moveSeq, firstSeq);
    EXPECT_EQ(w.GetLowestSequence(), firstSeq);
    EXPECT_EQ(w.EntryRowCount, 1);

    // Dates and times as the rows are read back.
    const QString d = QStringLiteral("20/07/2024"), t = QStringLiteral("30/12/1899 2:00:00 PM");
    // Builds the expected text of a row in LS_Moves. The three texts are filled in by one call, so
    // a percent sign in one of them could not be taken for a placeholder.
    auto move = [&](int Mob, int From, int To, int Tally, const QString &Group) {
        return QStringLiteral("1|%1|%2|%3|%4|%5|%6|%7|%8|%9|-1")
            .arg(moveJob)
            .arg(moveSeq)
            .arg(Mob)
            .arg(From)
            .arg(To)
            .arg(Tally)
            .arg(Group, d, t);
    };
    // The date filter keeps out the moves that SetUp made on day 10.
    QStringList moves = QueryRows(QStringLiteral("SELECT ClientID, JobNo, Sequence, MobID, FromPdkID, ToPdkID, Tally, "
                                                 "[Group], TheDate, TheTime, Display FROM LS_Moves WHERE TheDate = %1")
                                      .arg(double(D)));
    moves.sort();
    QStringList expectedMoves{move(MobRams, PdkTop, PdkRidge, 30, QStringLiteral("Rams")),
                              move(MobRams, PdkTop, PdkGully, 20, QStringLiteral("Rams")),
                              move(MobEwes, PdkTop, PdkRidge, 42, QStringLiteral("Ewes")),
                              move(MobEwes, PdkTop, PdkGully, 8, QStringLiteral("Ewes")),
                              move(MobWethers, PdkFlat, PdkRidge, 12, QStringLiteral("Wethers")),
                              move(MobWethers, PdkFlat, PdkGully, 3, QStringLiteral("Wethers"))};
    expectedMoves.sort();
    EXPECT_EQ(moves, expectedMoves);

    // The correction: re-stocked at the start of the day under the first number, with its statistics row and causes.
    EXPECT_EQ(
        QueryRows(QStringLiteral("SELECT JobNo, Sequence, ActivityID, MobID, PdkID, Deaths, DeathsSA, "
                                 "CurrentMobTally, Corrections FROM LS_MobStats WHERE TheDate = %1")
                      .arg(double(D))),
        QStringList{
            QStringLiteral("%1|%2|1154|%3|%4|2|2|50|0").arg(firstJob).arg(firstSeq).arg(MobWethers).arg(PdkFlat)});
    // Both causes left the work table under the number of the corrections, not that of the moves.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT JobNo, MobID, PdkID, FateID, NumberOfDeaths FROM LS_DeathCauses ORDER "
                                       "BY FateID")),
              (QStringList{QStringLiteral("%1|%2|%3|0|1").arg(firstJob).arg(MobWethers).arg(PdkFlat),
                           QStringLiteral("%1|%2|%3|7|1").arg(firstJob).arg(MobWethers).arg(PdkFlat)}));
    // A time without an hour is midnight, so the corrected tally of 50 - 2 = 48 stands before the
    // move at two o'clock takes animals out of it. The 33 left, 12 and 3 add up to the same 48.
    EXPECT_EQ(
        QueryRows(QStringLiteral("SELECT TheTime, Tally, BCDExcept FROM LS_StkdPdks WHERE JobNo = %1").arg(firstJob)),
        QStringList{QStringLiteral("30/12/1899|48|N")});

    // Where every head stands now: the remainder of the wethers in the flat, the rest spread over the two paddocks.
    QStringList standing = QueryRows(QStringLiteral("SELECT MobID, PdkID, Tally, JobNo, BCDExcept FROM LS_StkdPdks "
                                                    "WHERE [Current] <> 0 AND PdkID > 0"));
    standing.sort();
    QStringList expected;
    // The 33 wethers that stay in the flat are expected under the number of the moves as well, so
    // the remainder is stocked anew by the move and does not keep its old row.
    for (const auto &[mob, pdk, tally] : QList<std::tuple<int, int, int>>{{MobRams, PdkRidge, 30},
                                                                          {MobRams, PdkGully, 20},
                                                                          {MobEwes, PdkRidge, 42},
                                                                          {MobEwes, PdkGully, 8},
                                                                          {MobWethers, PdkFlat, 33},
                                                                          {MobWethers, PdkRidge, 12},
                                                                          {MobWethers, PdkGully, 3}})
        expected << QStringLiteral("%1|%2|%3|%4|#").arg(mob).arg(pdk).arg(tally).arg(moveJob);
    expected.sort();
    EXPECT_EQ(standing, expected);

    // A rebuild from the first date gives back the same stocking rows.
    const QStringList before = Stocking();
    // The rebuild goes back to the start date and so passes through the set-up moves, the
    // correction and the new moves. A save that wrote rows the replay would work out differently
    // fails here.
    ASSERT_TRUE(LSJobServices::RebuildStockNumbersFromDate(0, nullptr, nullptr, StartDate(), false, false, false));
    EXPECT_EQ(Stocking(), before);
}

// Moves a whole mob to one paddock with a new body weight and checks that weight, stock rating and
// map position reach both the attribute row and the stocking row.
TEST_F(MovementSave, AChangedWeightArrivesAsAnAttributeChangeKeepingTheMobsMapPosition)
{
    // With this option on, the DSE is worked out again from the new weight. The expected rows
    // depend on it.
    ProgramOptions::Flags().LsAutoUpdateLU = true;
    StartJob(D, At14);
    ChooseMobs({MobEwes});
    ChooseDestinations({{PdkRidge, 50}});
    LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
    TMoveBands bands = BuildMoveBands(w.Mobs, 1, false, 0, nullptr);
    bands[0].BW = QStringLiteral("350");
    // A mob placed on the map (the map's move fills its position).
    bands[0].Mob->X = 5;
    bands[0].Mob->Y = 6;
    bands[0].Mob->Z = 7;
    bands[0].Allocations = {QStringLiteral("50")};
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] { SaveMovement(bands, w.DestPaddocks, false, false); });
    // The expected figure comes from the program's own conversion, so this test checks that the
    // figure is stored and not what the formula gives.
    const QString lu = QString::number(LSGrazingCalcs::CalcDSEFromWeight(350));
    // One row is expected for the ridge, marked B, with the 50 animals that moved counted as
    // weighed.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT BCDExcept, DSE, BW, TallyWeighed, X, Y, Z FROM LS_Attributes WHERE "
                                       "JobNo = %1 AND PdkID = %2")
                            .arg(w.JobNo)
                            .arg(PdkRidge)),
              QStringList{QStringLiteral("B|%1|350|50|5|6|7").arg(lu)});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT BCDExcept, DSE, BodyWgt, Tally, X, Y, Z FROM LS_StkdPdks WHERE JobNo = "
                                       "%1 AND PdkID = %2")
                            .arg(w.JobNo)
                            .arg(PdkRidge)),
              QStringList{QStringLiteral("B|%1|350|50|5|6|7").arg(lu)});
    // Nothing else changed: no correction was written.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM LS_MobStats WHERE TheDate = %1").arg(double(D))),
              QStringLiteral("0"));
    // Stocking includes the weight, the DSE and the three map coordinates, so the rebuild has to
    // recover these from the saved rows as well.
    const QStringList before = Stocking();
    ASSERT_TRUE(LSJobServices::RebuildStockNumbersFromDate(0, nullptr, nullptr, StartDate(), false, false, false));
    EXPECT_EQ(Stocking(), before);
}

// Adds four animals while the company switch is on. The statistics row has to show them both in
// their own column and in Corrections.
TEST_F(MovementSave, CorrectionsOfAClientCompanyStillWriteTheirStatisticsRow)
{
    CompanySettings::SetCompanySwitch(CompanySettings::csQuvo, true);
    StartJob(D, At14);
    ChooseMobs({MobWethers});
    ChooseDestinations({{PdkRidge, 50}});
    LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
    TMoveBands bands = BuildMoveBands(w.Mobs, 1, false, 0, nullptr);
    bands[0].Mod.Add = 4;
    // The allocation has to cover the corrected tally, 50 + 4 = 54, and not the 50 that stood
    // there before.
    bands[0].Allocations = {QStringLiteral("54")};
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] { SaveMovement(bands, w.DestPaddocks, false, false); });
    // Switched off again before the checks, so the rebuild below runs without it.
    CompanySettings::SetCompanySwitch(CompanySettings::csQuvo, false);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Corrections, Add FROM LS_MobStats WHERE TheDate = %1").arg(double(D))),
              QStringList{QStringLiteral("4|4")});
    const QStringList before = Stocking();
    ASSERT_TRUE(LSJobServices::RebuildStockNumbersFromDate(0, nullptr, nullptr, StartDate(), false, false, false));
    EXPECT_EQ(Stocking(), before);
}

// Saves one movement properly, then makes two further saves fail part of the way through: a new
// movement, and an edit of the saved one. Both have to leave the tables as they found them.
TEST_F(MovementSave, AFailureHalfWayUndoesANewAndAnEditedMovement)
{
    // A movement to edit later.
    StartJob(Day(15), At14);
    ChooseMobs({MobEwes});
    ChooseDestinations({{PdkRidge, 50}, {PdkGully, 10}});
    LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
    TMoveBands bands = BuildMoveBands(w.Mobs, 2, false, 0, nullptr);
    bands[0].Allocations = {QStringLiteral("40"), QStringLiteral("10")};
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] { SaveMovement(bands, w.DestPaddocks, false, false); });
    // The numbers of the finished movement are kept, since StartJob draws new ones in each pass of
    // the loop and the edit has to go back to these.
    const int editedJob = w.JobNo, editedSeq = w.Sequence();

    // The third stocking write of the save fails.
    Raw(QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON LS_StkdPdks WHEN (SELECT Count(*) FROM "
                       "LS_StkdPdks WHERE TheDate = %1) >= 2 BEGIN SELECT RAISE(ABORT, 'injected fault'); END")
            .arg(double(D)));
    struct TCase {
        const char *Name;
        bool Edit;
    };
    // The order does no harm: the rows of the failed new movement are rolled back, so the trigger
    // counts from nothing again for the edit.
    for (const TCase &c : {TCase{"new", false}, TCase{"edited", true}}) {
        SCOPED_TRACE(c.Name);
        const QStringList before = Snapshot();
        // Emptied for each case, so that the single report expected below belongs to this case.
        Shell.Traps.clear();
        StartJob(D, At14);
        // Has to follow StartJob, which resets the wizard, and come before ChooseMobs, which
        // passes the sequence on when it lists the mobs. The edit moves the job from day 15 to day
        // 20 and swaps the ewes for two other mobs, so a rollback has to bring the old rows back
        // as well.
        if (c.Edit) {
            w.IsEdit = true;
            w.JobNo = editedJob;
            w.SetSequence(editedSeq);
        }
        ChooseMobs({MobRams, MobWethers});
        ChooseDestinations({{PdkRidge, 50}});
        TMoveBands b = BuildMoveBands(w.Mobs, 1, false, 0, nullptr);
        b[0].Allocations = {QStringLiteral("50")};
        b[1].Allocations = {QStringLiteral("50")};
        // The failure is reported once as a trap and then leaves as EAbort. It has to pass through
        // RunInTransaction, which would otherwise see a normal end and keep the half-written rows.
        EXPECT_THROW(dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(),
                                              [&] { SaveMovement(b, w.DestPaddocks, false, false); }),
                     EAbort);
        ASSERT_EQ(Shell.Traps.size(), 1);
        EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("Mob Move Form - ovWizardPanelPost"));
        EXPECT_EQ(Snapshot(), before);
    }
    Raw(QStringLiteral("DROP TRIGGER InjectedFault"));
}

// The map's dialog calls SaveStandAloneMovement, which opens and closes its own transaction and
// answers with true or false. No RunInTransaction is put around it here, unlike in the other save
// tests.
TEST_F(MovementSave, TheMapsDialogSavesAndReplaysInItsOwnTransactionOrRollsBack)
{
    // Prepares the wizard without StartJob: no job number or sequence is drawn beforehand, and the
    // movement is marked as coming from the map.
    auto run = [&](int Tally) {
        LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
        w.reset();
        w.OperationID = 1153;
        w.FromMap = true;
        LSJobServices::LSEditJobDate = D;
        LSJobServices::LSEditJobTime = At14;
        w.SetJobDate(D);
        ChooseMobs({MobEwes});
        ChooseDestinations({{PdkGully, 10}});
        TMoveBands b = BuildMoveBands(w.Mobs, 1, false, 0, nullptr);
        b[0].Allocations = {QString::number(Tally)};
        return SaveStandAloneMovement(b, w.DestPaddocks, false);
    };
    ASSERT_TRUE(run(20));
    // A transaction left open would still let the next query see the rows, so its end is checked
    // separately.
    EXPECT_FALSE(dbUtil::MainDatabaseObject()->InTransaction());
    // 20 of the 50 ewes were allocated and no leaving figure was set, so the other 30 have to
    // remain in the top paddock.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, PdkID, Tally FROM LS_StkdPdks WHERE [Current] <> 0 AND MobID = "
                                       "%1 ORDER BY PdkID")
                            .arg(MobEwes)),
              (QStringList{QStringLiteral("%1|%2|30").arg(MobEwes).arg(PdkTop),
                           QStringLiteral("%1|%2|20").arg(MobEwes).arg(PdkGully)}));
    EXPECT_TRUE(Shell.Traps.isEmpty());

    // Taken after the first run, so the failed second run has to preserve that saved movement too.
    const QStringList before = Snapshot();
    // The count includes the rows which the first run has already saved for this day, hence a
    // higher limit than in the previous test.
    Raw(QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON LS_StkdPdks WHEN (SELECT Count(*) FROM "
                       "LS_StkdPdks WHERE TheDate = %1) >= 3 BEGIN SELECT RAISE(ABORT, 'injected fault'); END")
            .arg(double(D)));
    // The failure comes back as false and not as an exception. The trap below carries the map
    // dialog's own routine name.
    EXPECT_FALSE(run(10));
    Raw(QStringLiteral("DROP TRIGGER InjectedFault"));
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("Mob Move Via Map Save"));
    EXPECT_EQ(Snapshot(), before);
}

// Enters a pasture cover before the movement has its final number and checks that the save ties it
// to the movement, while a cover of another movement stays untouched.
TEST_F(MovementSave, PastureCoversEnteredBeforeTheSaveFollowTheMovementsNumberAndDate)
{
    StartJob(D, At14);
    LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
    // The covers dialog keeps its rows under a number drawn once for the pass, never a JobNo in use.
    const int temporary = PastureMoveNo();
    // A second call returns the same number, so all covers entered in one pass can be found again
    // by it.
    EXPECT_EQ(PastureMoveNo(), temporary);
    EXPECT_NE(temporary, w.JobNo);
    Exec(
        QStringLiteral("INSERT INTO PastureRecs (ClientID, JobNo, PdkID, TheDate, MoveJobNo) VALUES (1, 0, %1, %2, %3)")
            .arg(PdkRidge)
            .arg(double(Day(1)))
            .arg(temporary));
    // Another movement's covers stay where they are.
    Exec(
        QStringLiteral("INSERT INTO PastureRecs (ClientID, JobNo, PdkID, TheDate, MoveJobNo) VALUES (1, 0, %1, %2, 77)")
            .arg(PdkGully)
            .arg(double(Day(1))));
    // The cover for the ridge was entered with day 1 and the temporary number. After the save it
    // has to carry the movement's number and 20 July, while the row under 77 keeps both its
    // values.
    ChooseMobs({MobEwes});
    ChooseDestinations({{PdkRidge, 50}});
    TMoveBands bands = BuildMoveBands(w.Mobs, 1, false, 0, nullptr);
    bands[0].Allocations = {QStringLiteral("50")};
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] { SaveMovement(bands, w.DestPaddocks, false, false); });
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, MoveJobNo, TheDate FROM PastureRecs ORDER BY PdkID")),
              (QStringList{QStringLiteral("%1|%2|20/07/2024").arg(PdkRidge).arg(w.JobNo),
                           QStringLiteral("%1|77|1/07/2024").arg(PdkGully)}));
}
