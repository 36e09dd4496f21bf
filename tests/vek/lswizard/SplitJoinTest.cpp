// The split or join page: the rules as a table over destination lines, each source's share, and through the
// wizard's Finish a split into a mob created on the spot and an existing one (two lines of one group saved as one),
// a join of two mobs, an edited split rewritten under its number, and a fault half-way rolled back; after each
// Finish the stocking rows equal a rebuild.

#include "tests/vek/lswizard/LSWizardFixture.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSDiaryLines.h"
#include "vek/livestock/LSEditRecs.h"
#include "vek/livestock/LSSplitJoin.h"
#include "vek/lswizard/SplitsPage.h"
#include "tests/vek/support/QueryRows.h"
#include "vek/animals/Whereabouts.h"
#include "vek/livestock/LSAnimalContext.h"
#include "vek/lswizard/SelectAnimalPage.h"

#include <QListWidget>
#include "platform/dbcontrols/DBGrid.h"
#include "platform/db/DB.h"

namespace {

// No row of LS_MobsList has this number until the picker is first asked for it, so a line naming
// it is a split into a mob created on the spot.
constexpr int MobHoggets = 201;

// A bare mob in memory with just the three values the rule cases vary; nothing is read from the
// database. The caller owns it and must keep it alive while a source list holds its raw pointer.
std::unique_ptr<TMobObj> MobOf(int MobID, int Tally, const QString &YearBorn = QStringLiteral("22"))
{
    auto m = std::make_unique<TMobObj>();
    m->MobID = MobID;
    m->Tally = Tally;
    m->YearBorn = YearBorn;
    return m;
}

} // namespace

// Base of the split and join tests. A test sets or passes a mob number, the picker installed in
// SetUp answers with that mob, and the helpers drive the page as a user would. The query helpers
// turn table rows into text with fields parted by '|', so an expected result reads as one string
// per row.
class SplitJoin : public LSWizardRun {
protected:
    void SetUp() override
    {
        LSWizardRun::SetUp();
        // The tests pass this operation's text to FirstPage and expect it again as the page title,
        // so the wording here and in the tests must stay the same.
        Exec(QStringLiteral("INSERT INTO Operations (OperationID, GroupID, Operation) VALUES (1176, 1, 'Split and "
                            "Join')"));
        // The destination paddocks offered are the current ones.
        Exec(QStringLiteral("UPDATE PdkStats SET IsCurrent = -1"));
        // The picker answers with the mob the test names, creating the hoggets' mob when asked for it.
        Registry::Entry<LSWizard::TMobPicker>() = [this](const LSWizard::TMobPickRequest &R,
                                                         std::unique_ptr<TMobObj> &Mob) {
            EXPECT_EQ(R.Sequence, 99999999);
            // Checked on each pick, so a test that adds a line also proves that the page asks for
            // mobs as at the job's day.
            EXPECT_EQ(R.AtDate, Day(20));
            // The count guards against a second insert when the hoggets are picked again. The new
            // mob copies its client, classes and sex from the ewes and starts with 0 head, so the
            // head it shows later can come only from the split.
            if (PickMobID == MobHoggets && Scalar(QStringLiteral("SELECT Count(*) FROM LS_MobsList WHERE MobID = "
                                                                 "%1")
                                                      .arg(MobHoggets)) == QStringLiteral("0"))
                Exec(QStringLiteral("INSERT INTO LS_MobsList (ClientID, MobID, MobCode, Nickname, CatID, SubCatID, "
                                    "Sex, YearBorn, NumStart) SELECT ClientID, %1, 'F-24-201-01A', 'Hoggets', CatID, "
                                    "SubCatID, Sex, '24', 0 FROM LS_MobsList WHERE MobID = %2")
                         .arg(MobHoggets)
                         .arg(MobEwes));
            // The columns are read by position below, so their order here and the field numbers 0
            // to 4 must change together.
            std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
                QStringLiteral("SELECT MobCode, Nickname, CatID, SubCatID, YearBorn FROM LS_MobsList WHERE MobID = %1")
                    .arg(PickMobID));
            // An unknown number answers false and leaves Mob as it was passed in.
            if (q->IsEmpty())
                return false;
            Mob = std::make_unique<TMobObj>();
            Mob->MobID = PickMobID;
            Mob->MobCode = q->Field(0)->AsString();
            // The nickname becomes the group of the line and of the saved rows. That is why the
            // wethers' new rows read 'N-22-003-01B mob' while the stocking row they had before the
            // job still reads 'Wethers'.
            Mob->Group = q->Field(1)->AsString();
            Mob->CatID = q->Field(2)->AsInteger();
            Mob->SubCatID = q->Field(3)->AsString();
            Mob->YearBorn = q->Field(4)->AsString();
            return true;
        };
    }
    void TearDown() override
    {
        // The picker lambda holds this fixture's pointer, so it is taken out of the registry
        // before the fixture goes; left there, a pick in a later test would reach a destroyed
        // object.
        Registry::Entry<LSWizard::TMobPicker>() = nullptr;
        LSWizardRun::TearDown();
    }

    // Read by the picker at the moment of the call, not when it is installed, so it has to be set
    // before edtMobCodeCustomDlg runs.
    int PickMobID = 0;

    // A destination line through the grid: the mob from the Mob Code dialog, then the number and the paddock.
    void AddLine(TSplitsForm *P, int MobID, int Tally, int PdkID)
    {
        // The new line starts with the source's head and paddock proposed, which the writes below
        // replace.
        P->tbToMobs->Append();
        PickMobID = MobID;
        P->edtMobCodeCustomDlg();
        // Brings the line into the edit state for the writes that follow, whatever state the pick
        // has left it in.
        P->tbToMobs->Edit();
        // In a join the number is read-only and already holds the sources' total, so the Tally
        // passed in is ignored there: the join test passes 0 and finds 100 in the field.
        if (!P->Field("Tally")->ReadOnly())
            P->Field("Tally")->SetAsInteger(Tally);
        P->Field("DestinationPdkID")->SetAsInteger(PdkID);
        P->tbToMobs->Post();
    }
    // Null means that the wizard is not showing the split page, so callers assert on the result
    // before using it.
    static TSplitsForm *PageOnRiverbend()
    {
        auto *p = Page<TSplitsForm>();
        if (!p)
            return nullptr;
        p->cbFarm->setCurrentIndex(p->cbFarm->findText(FarmRiverName));
        // The change handler is called by hand, so that the page takes up the farm without a user
        // choosing it from the list.
        p->cbFarmChange();
        return p;
    }
    // The page with the ewes of the top marked as the source; null when they are not listed.
    static TSplitsForm *EwesMarked()
    {
        TSplitsForm *p = PageOnRiverbend();
        return p && p->MarkSource(MobEwes, PdkTop) ? p : nullptr;
    }
    // The job number is reduced to whether it is above 0, which shows as -1, so the expected rows
    // do not depend on the numbering. '-1|102|10|201|12|20|50|Hoggets|…' reads: from mob 102 on
    // paddock 10 to mob 201 on paddock 12, 20 head out of 50. The order is that of insertion.
    QStringList Splits() const
    {
        return QueryRows(QStringLiteral("SELECT JobNo > 0, MobId, PdkId, GoneToMobID, GoneToPdkId, Tally, "
                                        "CurrentMobTally, [Group], TheDate FROM LS_Splits ORDER BY AutoRecID"));
    }
    // Moves are picked by day and not by job number; the day goes into the SQL as a number because
    // that is how TheDate is compared.
    QStringList JobMoves() const
    {
        return QueryRows(QStringLiteral("SELECT MobID, FromPdkID, ToPdkID, Tally, [Group], Display FROM LS_Moves WHERE "
                                        "TheDate = %1 ORDER BY AutoRecID")
                             .arg(double(Day(20))));
    }
    // Takes the rows that end on the day as well as those that start on it. A mob changed by the
    // job therefore shows twice: the ewes split from 50 to 15 give the closed row of 50 and then
    // the new one of 15. One arg call fills both places of %1.
    QStringList DayStocking() const
    {
        return QueryRows(QStringLiteral("SELECT MobID, PdkID, Tally, [Group], BCDExcept, CsIn, DSE, BodyWgt, "
                                        "ComeFromPdkID, [Current] FROM LS_StkdPdks WHERE TheDate = %1 OR OutDate = %1 "
                                        "ORDER BY MobID, PdkID, StkdID")
                             .arg(double(Day(20))));
    }
    // The diary's lines of the day of a kind: mob, paddock, item and number.
    static QStringList DiaryLines(const QString &Kind)
    {
        LSDiaryLines::TDiaryLines grid;
        LSDiaryLines::ListDiaryRecords(Kind, LSDiaryLines::DateFilter(Day(20)), {}, {}, {}, &grid, nullptr);
        QStringList texts;
        for (const LSDiaryLines::TDiaryLine &l : grid.Lines())
            texts << QStringList{l.MobText, l.PdkText, l.ItemText, l.NumberText}.join(u'|');
        return texts;
    }
    // A snapshot of six tables, whole rows ordered by their first column. Taken before and after a
    // failed save, two equal lists mean that these tables are unchanged in every column, numbering
    // included.
    QStringList Everything() const
    {
        QStringList all;
        for (const char *t : {"LS_StkdPdks", "LS_Attributes", "LS_Moves", "LS_Splits", "LS_MobStats", "JobNotes"})
            all << QueryRows(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(t)));
        return all;
    }
    // Opens a saved job for editing as the diary does and plays the steps on the wizard. A job
    // with several destinations has several rows in the query. The query must outlive the run,
    // since the edit works on its raw pointer.
    bool Edit(int JobNo, std::vector<std::function<void()>> Steps)
    {
        std::unique_ptr<TovQuery> entry =
            dbUtil::OpenQuery(QStringLiteral("SELECT * FROM LS_Splits WHERE JobNo = %1").arg(JobNo));
        return RunWizardSteps(Steps, [&] { return LSEditRecs::EditLSDiaryEntry(entry.get(), 40); });
    }
};

// The sources are mobs in memory, while the destination lines go into the LSSplits work table,
// from which the total and the count of mobs are taken. No wizard is open, so the rules are tested
// apart from the page.
TEST_F(SplitJoin, TheRulesOfSplitsAndJoins)
{
    struct TCase {
        const char *Name;
        QList<int> SourceTallies;
        // Lines: MobID, Tally; the last is the current one.
        QList<std::pair<int, int>> Lines;
        // Quvo is false throughout the table below; the calls after the loop show what true
        // changes.
        bool Quvo, Valid;
    };
    // One source may keep some head back: 60 + 30 = 90 of 100 passes, 60 + 50 = 110 does not.
    // Several sources must be taken whole: 40 + 25 needs exactly 65, and 64 is refused though it
    // is within the head. A mob of -1 is a line without one; it and the source itself are tried
    // both as the current line and as another line, since the two reach the check by different
    // ways.
    const QList<TCase> cases{
        {"a split within the source's head", {100}, {{MobRams, 60}, {MobWethers, 30}}, false, true},
        {"a split beyond the source's head", {100}, {{MobRams, 60}, {MobWethers, 50}}, false, false},
        {"a split into one mob", {100}, {{MobRams, 100}}, false, true},
        {"a join taking every head", {40, 25}, {{MobWethers, 65}}, false, true},
        {"a join short of the sources' head", {40, 25}, {{MobWethers, 64}}, false, false},
        {"a join into two mobs", {40, 25}, {{MobWethers, 40}, {MobRams, 25}}, false, false},
        {"the destination is the source", {100}, {{MobEwes, 50}}, false, false},
        {"a line without a mob yet", {100}, {{MobRams, 20}, {-1, 30}}, false, false},
        {"another line without a mob", {100}, {{-1, 20}, {MobRams, 30}}, false, false},
        {"the source on another line", {100}, {{MobEwes, 20}, {MobRams, 30}}, false, false},
        {"no source", {}, {{MobRams, 30}}, false, false},
        {"no head", {100}, {{MobRams, 0}}, false, false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // The work table outlives a case, so without the reset the lines of the case before would
        // count in the total and the number of mobs.
        LSSplitJoin::ResetSplitWorkTables();
        // Holds the mobs while sources points at them. Growing the vector moves the pointers it
        // stores, not the mobs, so the addresses already handed to sources stay good.
        std::vector<std::unique_ptr<TMobObj>> mobs;
        QList<const TMobObj *> sources;
        for (int i = 0; i < c.SourceTallies.size(); ++i) {
            // The first source is the ewes and a further one the mixed mob, which allows a case
            // two different sources at most.
            mobs.push_back(MobOf(i == 0 ? MobEwes : MobMixed, c.SourceTallies[i]));
            sources << mobs.back().get();
        }
        int line = 0;
        LSSplitJoin::TSplitLine current;
        for (const auto &[mob, tally] : c.Lines) {
            dbUtil::ExecWorkSQL(QStringLiteral("INSERT INTO LSSplits ([LineNo], MobID, Tally) VALUES (%1, %2, %3)")
                                    .arg(++line)
                                    .arg(mob)
                                    .arg(tally));
            // Overwritten on each turn, so that after the loop it describes the last line. Its
            // number of head is not set here: the check gets the head as a total, which already
            // includes this line.
            current.LineNo = line;
            current.MobID = mob;
        }
        EXPECT_EQ(LSSplitJoin::CheckSplit(sources, current, LSSplitJoin::DestinationTotal(nullptr, 0),
                                          LSSplitJoin::DestinationMobCount(), c.Quvo),
                  c.Valid);
    }

    // The client company re-classes a mixed-age mob into its year groups under its own number.
    LSSplitJoin::ResetSplitWorkTables();
    dbUtil::ExecWorkSQL(
        QStringLiteral("INSERT INTO LSSplits ([LineNo], MobID, Tally) VALUES (1, %1, 20)").arg(MobMixed));
    // The mob is source and destination at once, which the table above refuses. 20 of its 50 head
    // are re-classed, so the head is never the reason for a refusal below.
    std::unique_ptr<TMobObj> mixed = MobOf(MobMixed, 50, QStringLiteral("MX"));
    LSSplitJoin::TSplitLine reclass{1, MobMixed, QStringLiteral("X-MX-004-01B"), QStringLiteral("22"),
                                    QStringLiteral("MX")};
    // Accepted with three things together: the flag is true, the source's year is MX and the mob
    // code carries MX. The calls that follow take away one of the three each time, with the others
    // in place.
    EXPECT_TRUE(LSSplitJoin::CheckSplit({mixed.get()}, reclass, 20, 1, true));
    EXPECT_FALSE(LSSplitJoin::CheckSplit({mixed.get()}, reclass, 20, 1, false));
    reclass.SourceMobYearBorn = QStringLiteral("22");
    EXPECT_FALSE(LSSplitJoin::CheckSplit({mixed.get()}, reclass, 20, 1, true));
    // The source's year is MX again; now it is the code that carries 22 in place of MX, and that
    // alone refuses the line.
    reclass = {1, MobMixed, QStringLiteral("X-22-004-01B"), QStringLiteral("22"), QStringLiteral("MX")};
    EXPECT_FALSE(LSSplitJoin::CheckSplit({mixed.get()}, reclass, 20, 1, true));
}

// A share is SourceTally / SourceTotal * Treated, rounded to a whole head. When a join takes every
// head, Treated equals SourceTotal and each share is exactly the source's own tally, as 40 and 25
// of 65 show.
TEST_F(SplitJoin, EachSourceSharesADestinationByItsPartRoundedHalvesToEven)
{
    struct TCase {
        int SourceTally, SourceTotal, Treated, Share;
    };
    // The halves go to the even neighbour: 22.5 gives 22, 27.5 gives 28, 12.5 gives 12, 13.5 gives
    // 14 and 0.5 gives 0, while 2/3 is rounded up to 1 as usual. A source total of 0 gives 0
    // instead of a division by zero.
    for (const TCase &c : QList<TCase>{{40, 65, 65, 40},
                                       {25, 65, 65, 25},
                                       {50, 100, 45, 22},
                                       {50, 100, 55, 28},
                                       {50, 100, 25, 12},
                                       {50, 100, 27, 14},
                                       {1, 3, 2, 1},
                                       {1, 2, 1, 0},
                                       {7, 0, 5, 0}}) {
        SCOPED_TRACE(QStringLiteral("%1/%2 of %3").arg(c.SourceTally).arg(c.SourceTotal).arg(c.Treated).toStdString());
        EXPECT_EQ(LSSplitJoin::SourceShare(c.SourceTally, c.SourceTotal, c.Treated), c.Share);
    }
}

// Follows one split from the empty page to the saved rows: first which buttons, labels and
// messages each action brings, then after Finish the split, move, stocking and diary rows. The
// ewes have 50 head on the top paddock, and the numbers below are worked out from that.
TEST_F(SplitJoin, ASplitThroughTheWizardIntoANewMobAndAnExistingOne)
{
    const bool saved = Run({
        FirstPage(0.5, nullptr, QStringLiteral("Split and Join")),
        [&] {
            TSplitsForm *p = PageOnRiverbend();
            ASSERT_TRUE(p);
            EXPECT_EQ(p->paTitle->text(), QStringLiteral("Split and Join"));
            EXPECT_FALSE(WizardForm->Commit->isEnabled());
            // Individual animals are switched off in this fixture, so no animal page follows and
            // Finish is the button a good split turns on. With them on it is Next instead, as
            // SplitAnimals shows.
            EXPECT_FALSE(WizardForm->Next->isEnabled());
            // Without a marked source the Mob Code dialog does not open.
            PickMobID = MobWethers;
            p->tbToMobs->Append();
            p->edtMobCodeCustomDlg();
            // The line keeps -1, the value for no mob, although the picker had the wethers ready
            // to answer with.
            EXPECT_EQ(p->Field("MobID")->AsInteger(), -1);
            p->tbToMobs->Cancel();
            ASSERT_TRUE(p->MarkSource(MobEwes, PdkTop));
            // Marking a source also enters its mob in the wizard's shared job data, not just in
            // the page's own list.
            EXPECT_EQ(LSJobServices::LSWizardData().Mobs.Count(), 1);
            // A new line proposes the source's head and paddock.
            p->tbToMobs->Append();
            EXPECT_EQ(p->Field("Tally")->AsInteger(), 50);
            EXPECT_EQ(p->Field("DestinationPdkID")->AsInteger(), PdkTop);
            // The line cancelled before has used up no number.
            EXPECT_EQ(p->Field("LineNo")->AsInteger(), 1);
            p->tbToMobs->Cancel();
            // This pick creates the hoggets' mob in the mob list. 20 of 50 head are within the
            // source, so Finish comes on after this one line.
            AddLine(p, MobHoggets, 20, PdkRidge);
            EXPECT_EQ(p->Field("MobCode")->AsString(), QStringLiteral("F-24-201-01A"));
            EXPECT_EQ(p->Field("Group")->AsString(), QStringLiteral("Hoggets"));
            EXPECT_TRUE(WizardForm->Commit->isEnabled());
            // Two lines of the wethers onto the flat: one group of 15.
            AddLine(p, MobWethers, 10, PdkFlat);
            AddLine(p, MobWethers, 5, PdkFlat);
            // Mobs are counted, not lines: three lines name two mobs. The head is added over the
            // lines, 20 + 10 + 5 = 35.
            EXPECT_EQ(p->laTotalMobs->text(), QStringLiteral("Total Mobs: 2"));
            EXPECT_EQ(p->laTotal->text(), QStringLiteral("35"));
            EXPECT_EQ(p->grdToMobs->PickList(QStringLiteral("DestinationPdkID")).value(0).Text,
                      QStringLiteral("Flat : Riverbend"));
            EXPECT_TRUE(WizardForm->Commit->isEnabled());
            // A second source while the lines name two mobs is refused.
            Shell.Messages.clear();
            p->MarkSource(MobRams, PdkTop);
            ASSERT_EQ(Shell.Messages.size(), 1);
            EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("You can only split one mob into several mobs"));
            EXPECT_EQ(p->MarkedSources().size(), 1);
            // One head too many disables Finish.
            p->tbToMobs->Edit();
            // The current line is the wethers' second one, so the total becomes 20 + 10 + 21 = 51
            // against 50 head. Setting it back to 5 below brings 35 again and Finish with it.
            p->Field("Tally")->SetAsInteger(21);
            p->tbToMobs->Post();
            EXPECT_FALSE(WizardForm->Commit->isEnabled());
            p->tbToMobs->Edit();
            p->Field("Tally")->SetAsInteger(5);
            p->tbToMobs->Post();
            EXPECT_TRUE(WizardForm->Commit->isEnabled());
            Shot(WizardForm, QStringLiteral("ls_split.png"));
            WizardForm->Commit->click();
        },
        [] { EXPECT_EQ(WizardForm->CurrentPosition, 0); },
    });
    EXPECT_TRUE(saved);
    // Errors that the wizard reports end up in Shell.Traps, so an empty list shows that the save
    // met none; if it is not empty, its texts are printed with the failure.
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    const QString d20 = QStringLiteral("20/07/2024");
    // The wethers' lines of 10 and 5 have become one row of 15. Both rows carry 50 as the source's
    // head, since that is its number before the job and not what the row above has left of it.
    EXPECT_EQ(Splits(), (QStringList{
                            QStringLiteral("-1|102|10|201|12|20|50|Hoggets|%1").arg(d20),
                            QStringLiteral("-1|102|10|103|11|15|50|N-22-003-01B mob|%1").arg(d20),
                        }));
    // Each destination also has a move row from the source's paddock to its own, again with the
    // wethers as one row of 15.
    EXPECT_EQ(JobMoves(), (QStringList{QStringLiteral("201|10|12|20|Hoggets|-1"),
                                       QStringLiteral("103|10|11|15|N-22-003-01B mob|-1")}));
    // The ewes leave 35 head on the top; the hoggets start on the ridge, the wethers gain 15 on the flat, each with
    // the source's condition, weight and rating.
    EXPECT_EQ(DayStocking(), (QStringList{QStringLiteral("102|10|50|Ewes|#|0|1.5|0|-1|False"),
                                          QStringLiteral("102|10|15|Ewes|#|0|1.5|0|-1|True"),
                                          QStringLiteral("103|11|50|Wethers|#|0|1.5|0|-1|False"),
                                          QStringLiteral("103|11|65|N-22-003-01B mob|#|0|1.5|0|10|True"),
                                          QStringLiteral("201|12|20|Hoggets|#|0|1.5|0|10|True")}));
    // Although the job has written move rows, the day is flagged in the diary for splits and not
    // for moves, and the list of moves asked for further down stays empty.
    EXPECT_EQ(
        QueryRows(QStringLiteral("SELECT splitrecs, movrecs FROM LA_Diary WHERE TheDate = %1").arg(double(Day(20)))),
        QStringList{QStringLiteral("True|False")});
    // The diary tells a split from the receiving side: the mob and paddock are the destination's,
    // and the source appears by its code in the item text.
    EXPECT_EQ(DiaryLines(QStringLiteral("splitrecs")),
              (QStringList{QStringLiteral("N-22-003-01B|Flat (Riv)|Joined from F-22-002-01A|15"),
                           QStringLiteral("F-24-201-01A|Ridge (Hil)|Joined from F-22-002-01A|20")}));
    EXPECT_EQ(DiaryLines(QStringLiteral("movrecs")), QStringList{});
    ExpectRebuildKeepsStocking();
}

// With two sources marked the page turns from split to join: the number is no longer typed, and
// one destination mob is the limit. Each source has 50 head, so the join carries 100.
TEST_F(SplitJoin, AJoinTakesEveryHeadOfItsSourcesIntoOneMob)
{
    const bool saved = Run({
        FirstPage(0.5, nullptr, QStringLiteral("Split and Join")),
        [&] {
            TSplitsForm *p = PageOnRiverbend();
            ASSERT_TRUE(p);
            ASSERT_TRUE(p->MarkSource(MobEwes, PdkTop));
            ASSERT_TRUE(p->MarkSource(MobRams, PdkTop));
            // The number of a join is the sources' total, not typed.
            EXPECT_TRUE(p->Field("Tally")->ReadOnly());
            AddLine(p, MobWethers, 0, PdkFlat);
            // 50 + 50 head, filled in by the page; the 0 passed to AddLine was never written.
            EXPECT_EQ(p->Field("Tally")->AsInteger(), 100);
            EXPECT_TRUE(WizardForm->Commit->isEnabled());
            // A second destination mob is refused from the picker and on insert.
            Shell.Messages.clear();
            p->tbToMobs->Edit();
            PickMobID = MobHoggets;
            // The refusal leaves by EAbort before the line is touched, so the line still names the
            // wethers afterwards.
            EXPECT_THROW(p->edtMobCodeCustomDlg(), EAbort);
            EXPECT_EQ(p->Field("MobID")->AsInteger(), MobWethers);
            p->tbToMobs->Cancel();
            // From the line of the one mob a new line may start; from that line without a mob, no further one.
            p->tbToMobs->Append();
            EXPECT_EQ(p->Field("MobID")->AsInteger(), -1);
            // (A line nobody typed into is dropped by the next insert, not posted: this one has a paddock.)
            p->Field("DestinationPdkID")->SetAsInteger(PdkFlat);
            // The line with a paddock but no mob is posted first; then the insert is refused,
            // because that line is still waiting for its mob.
            EXPECT_THROW(p->tbToMobs->Append(), EAbort);
            // The line left (posted before the refused insert) is deleted again.
            p->tbToMobs->Cancel();
            p->tbToMobs->Last();
            EXPECT_EQ(p->Field("MobID")->AsInteger(), -1);
            p->tbToMobs->Delete();
            EXPECT_EQ(p->tbToMobs->RecordCount(), 1);
            // One message from the refused pick and one from the refused insert, both with the
            // same text.
            ASSERT_EQ(Shell.Messages.size(), 2);
            for (const auto &m : Shell.Messages)
                EXPECT_EQ(m.Text, QStringLiteral("You cannot join several mobs into more than one mob"));
            // A source taken off the join: the line keeps its number, too many for the one left.
            ASSERT_TRUE(p->MarkSource(MobRams, PdkTop, false));
            // With one source left the page is a split again and the number can be typed. The line
            // still says 100 against 50 head, hence no Finish; marking the rams again makes 100
            // equal to 50 + 50 and Finish returns.
            EXPECT_FALSE(p->Field("Tally")->ReadOnly());
            EXPECT_FALSE(WizardForm->Commit->isEnabled());
            ASSERT_TRUE(p->MarkSource(MobRams, PdkTop));
            EXPECT_TRUE(WizardForm->Commit->isEnabled());
            Shot(WizardForm, QStringLiteral("ls_join.png"));
            WizardForm->Commit->click();
        },
        [] { EXPECT_EQ(WizardForm->CurrentPosition, 0); },
    });
    EXPECT_TRUE(saved);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    const QString d20 = QStringLiteral("20/07/2024");
    // One row for each source, in the order of marking, both going to the same mob and paddock.
    // Each gives 50, the same as SourceShare(50, 100, 100).
    EXPECT_EQ(Splits(), (QStringList{QStringLiteral("-1|102|10|103|11|50|50|N-22-003-01B mob|%1").arg(d20),
                                     QStringLiteral("-1|101|10|103|11|50|50|N-22-003-01B mob|%1").arg(d20)}));
    // Both sources emptied, the wethers 150 head on the flat.
    EXPECT_EQ(DayStocking(), (QStringList{QStringLiteral("101|10|50|Rams|#|0|1.5|0|-1|False"),
                                          QStringLiteral("101|10|0|Rams|#|0|1.5|0|10|False"),
                                          QStringLiteral("102|10|50|Ewes|#|0|1.5|0|-1|False"),
                                          QStringLiteral("102|10|0|Ewes|#|0|1.5|0|10|False"),
                                          QStringLiteral("103|11|50|Wethers|#|0|1.5|0|-1|False"),
                                          QStringLiteral("103|11|150|N-22-003-01B mob|#|0|1.5|0|10|True")}));
    ExpectRebuildKeepsStocking();
}

// The first part makes a save fail between two destinations and then repeats it from the same
// page; the second part opens the saved job, changes one number and checks that its rows are
// replaced and not added to.
TEST_F(SplitJoin, AnEditedSplitIsRewrittenUnderItsNumberAndAFaultHalfWayRollsBack)
{
    int job = 0;
    ASSERT_TRUE(Run({
        FirstPage(0.5, nullptr, QStringLiteral("Split and Join")),
        [&] {
            TSplitsForm *p = EwesMarked();
            ASSERT_TRUE(p);
            AddLine(p, MobHoggets, 20, PdkRidge);
            AddLine(p, MobWethers, 15, PdkFlat);
            // The second destination's split row fails: nothing of the job stays, the lines stay as typed.
            const QStringList before = Everything();
            // The trigger lets the hoggets' row through and stops the wethers', so part of the job
            // has already been written when the fault comes. An unchanged snapshot therefore
            // proves a rollback, not just a save that never began.
            Raw(QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON LS_Splits WHEN NEW.GoneToMobID = %1 "
                               "BEGIN SELECT RAISE(ABORT, 'injected fault'); END")
                    .arg(MobWethers));
            Shell.Traps.clear();
            WizardForm->Commit->click();
            // Dropped at once, so that the second click below runs without the fault.
            Raw(QStringLiteral("DROP TRIGGER InjectedFault"));
            // The same page object is still showing, with its lines and its marked source, which
            // is why Finish can be clicked again without typing anything anew.
            EXPECT_EQ(Page<TSplitsForm>(), p);
            ASSERT_FALSE(Shell.Traps.isEmpty());
            EXPECT_EQ(Shell.Traps[0].Routine,
                      QStringLiteral("Error occurred in Mob Splits Post... data not saved, please report"));
            EXPECT_EQ(Everything(), before);
            EXPECT_EQ(p->tbToMobs->RecordCount(), 2);
            EXPECT_EQ(p->MarkedSources().size(), 1);
            Shell.Traps.clear();
            WizardForm->Commit->click();
        },
        [&] { job = Scalar(QStringLiteral("SELECT Max(JobNo) FROM LS_Splits")).toInt(); },
    }));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // A missing job number would read as 0, and the edit below would then open an empty query.
    ASSERT_GT(job, 0);
    // Two rows and not more: the failed attempt has left none behind.
    EXPECT_EQ(Splits().size(), 2);

    const bool edited =
        Edit(job, {[] {
                       TFirstPage *f = First();
                       ASSERT_TRUE(f);
                       // An edit cannot turn the job into another activity, so the list is locked
                       // on the one it was saved with.
                       EXPECT_FALSE(f->lbActivity->isEnabled());
                       EXPECT_EQ(f->lbActivity->currentItem()->text(), QStringLiteral("Split and Join"));
                       WizardForm->Next->click();
                   },
                   [&] {
                       auto *p = Page<TSplitsForm>();
                       ASSERT_TRUE(p);
                       // The source is marked from the saved rows; the step neither chooses a farm
                       // nor marks a mob.
                       ASSERT_EQ(p->MarkedSources().size(), 1);
                       EXPECT_EQ(p->MarkedSources()[0]->MobID, MobEwes);
                       ASSERT_EQ(p->tbToMobs->RecordCount(), 2);
                       p->tbToMobs->First();
                       EXPECT_EQ(p->Field("MobID")->AsInteger(), MobHoggets);
                       EXPECT_EQ(p->Field("Tally")->AsInteger(), 20);
                       EXPECT_EQ(p->Field("DestinationPdkID")->AsInteger(), PdkRidge);
                       p->tbToMobs->Edit();
                       p->Field("Tally")->SetAsInteger(25);
                       p->tbToMobs->Post();
                       // 25 + 15 = 40 head are accepted although the saved job has left the ewes
                       // only 15. The edit is thus measured against the 50 head they had before
                       // the job.
                       EXPECT_TRUE(WizardForm->Commit->isEnabled());
                       WizardForm->Commit->click();
                   }});
    EXPECT_TRUE(edited);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // Both rows still carry the old job number, the unchanged line as well as the changed one.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT JobNo, GoneToMobID, Tally FROM LS_Splits ORDER BY AutoRecID")),
              (QStringList{QStringLiteral("%1|%2|25").arg(job).arg(MobHoggets),
                           QStringLiteral("%1|%2|15").arg(job).arg(MobWethers)}));
    // Only current stocking rows are read. The ewes keep 50 - 25 - 15 = 10, the wethers have 50 +
    // 15 = 65 and the hoggets 25, so the first version of the split no longer counts.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, PdkID, Tally FROM LS_StkdPdks WHERE [Current] <> 0 AND MobID IN "
                                       "(%1, %2, %3) ORDER BY MobID")
                            .arg(MobEwes)
                            .arg(MobWethers)
                            .arg(MobHoggets)),
              (QStringList{QStringLiteral("%1|%2|10").arg(MobEwes).arg(PdkTop),
                           QStringLiteral("%1|%2|65").arg(MobWethers).arg(PdkFlat),
                           QStringLiteral("%1|%2|25").arg(MobHoggets).arg(PdkRidge)}));
    ExpectRebuildKeepsStocking();
}

// Two edits of one saved job, both expected to answer false and both compared with the same
// snapshot taken after the first save.
TEST_F(SplitJoin, AnEditThatCannotDeleteItsJobAndTheViewOnlyModeWriteNothing)
{
    int job = 0;
    ASSERT_TRUE(Run({
        FirstPage(0.5, nullptr, QStringLiteral("Split and Join")),
        [&] {
            TSplitsForm *p = EwesMarked();
            ASSERT_TRUE(p);
            AddLine(p, MobWethers, 15, PdkFlat);
            WizardForm->Commit->click();
        },
        [&] { job = Scalar(QStringLiteral("SELECT Max(JobNo) FROM LS_Splits")).toInt(); },
    }));
    ASSERT_GT(job, 0);
    const QStringList before = Everything();
    // Shared by both edits as their opening step: it goes on from the first page with nothing
    // changed.
    const auto firstPage = [] {
        TFirstPage *f = First();
        ASSERT_TRUE(f);
        WizardForm->Next->click();
    };
    // The job cannot be deleted for its rewrite: its own report, the page stays, nothing changes.
    EXPECT_FALSE(Edit(job, {firstPage, [&] {
                                auto *p = Page<TSplitsForm>();
                                ASSERT_TRUE(p);
                                p->tbToMobs->First();
                                p->tbToMobs->Edit();
                                p->Field("Tally")->SetAsInteger(20);
                                p->tbToMobs->Post();
                                // Rewriting a job starts by deleting its old rows. The trigger
                                // blocks just that, so the new number of 20 never gets as far as
                                // being written.
                                Raw(QStringLiteral("CREATE TRIGGER InjectedFault BEFORE DELETE ON LS_Splits BEGIN "
                                                   "SELECT RAISE(ABORT, 'injected fault'); END"));
                                Shell.Traps.clear();
                                WizardForm->Commit->click();
                                Raw(QStringLiteral("DROP TRIGGER InjectedFault"));
                                EXPECT_EQ(Page<TSplitsForm>(), p);
                                // Exactly one report, from the routine that deletes; the general
                                // message of the split's save must not follow it as a second one.
                                ASSERT_EQ(Shell.Traps.size(), 1) << Shell.TrapTexts().join(u'\n').toStdString();
                                EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("ls_Globals.DeleteLSJob()"));
                                EXPECT_EQ(Everything(), before);
                            }}));
    // Without the write right the job is only shown: no Finish.
    UserCaps::Permissions()->Livestock->SetWrite(false);
    EXPECT_FALSE(Edit(job, {firstPage, [&] {
                                auto *p = Page<TSplitsForm>();
                                ASSERT_TRUE(p);
                                EXPECT_TRUE(p->stOnlyView->isVisible());
                                EXPECT_FALSE(p->grdToMobs->isEnabled());
                                EXPECT_FALSE(p->MO->isEnabled());
                                // With Finish off, the step leaves by Cancel, and the edit answers
                                // false.
                                EXPECT_FALSE(WizardForm->Commit->isEnabled());
                                WizardForm->Cancel->click();
                            }}));
    EXPECT_EQ(Everything(), before);
}

// With individual animals a split goes on to the animal page, where the ewes' identified animals are given their
// destination mobs; the save records each one's move beside the mob rows of a split without animals; an edit that
// keeps one ewe back takes its rows away again.
class SplitAnimals : public SplitJoin {
protected:
    void SetUp() override
    {
        SplitJoin::SetUp();
        // This option is what puts the animal page behind the split page. It is a global setting,
        // so TearDown has to switch it off again for the tests that follow.
        ProgramOptions::LastInputs().UseIAR = true;
        for (int id : {71, 72, 73}) {
            // Three of the ewes' 50 head are known one by one, as EW71 to EW73; the rest exist
            // only as a number in the mob.
            Exec(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, Sex, MobID, PdkID, Status) "
                                "VALUES (1, %1, 'EW%1', 'F', %2, %3, 0)")
                     .arg(id)
                     .arg(MobEwes)
                     .arg(PdkTop));
            // Places the animal with the ewes on the top paddock from day 10, ahead of the job on
            // day 20 and in agreement with the mob and paddock just stored for it.
            Whereabouts::InsertSAStkdPdkRow(id, 0, 1, 0, Day(10), -99, -99, MobEwes, PdkTop, 0);
        }
    }
    void TearDown() override
    {
        ProgramOptions::LastInputs().UseIAR = false;
        // The animal job's context is kept outside the fixture, so it is cleared here lest the
        // next test start with this one's animals.
        LSAnimalContext::AnimalJobContext().reset();
        SplitJoin::TearDown();
    }
    // Moves animals to or from the destination in the given grid row: Include takes them from the
    // left list to the right, otherwise they go back. Row numbers start at 1, below the heading.
    static void Give(TfmSelectAnimal *P, int Row, const QStringList &VIDs, bool Include = true)
    {
        // The row comes first, because the lists are filled for the destination it selects.
        P->GetGrid()->SetRow(Row);
        P->FillAnimalLists();
        P->UpdateDetails();
        QListWidget *l = Include ? P->lbxLeft : P->lbxRight;
        // Each item is set to selected or not, so a selection left from before cannot travel
        // along.
        for (int i = 0; i < l->count(); ++i)
            l->item(i)->setSelected(VIDs.contains(l->item(i)->text()));
        Include ? P->btnIncludeClick() : P->btnExcludeClick();
    }
    // The inner joins need both a stocking row and a job row under this number, so an animal
    // lacking either is missing from the result. The last two fields are where the animal is now
    // and should repeat the destination.
    QStringList AnimalRows(int JobNo) const
    {
        return QueryRows(QStringLiteral("SELECT S.AnimalID, S.FromMobID, S.FromPdkID, S.ToMobID, S.ToPdkID, J.SAID, "
                                        "A.MobID, A.PdkID FROM (SA_StkdPdks AS S INNER JOIN SA_Jobs AS J ON "
                                        "(J.AnimalID = S.AnimalID AND J.JobNo = S.JobNo)) INNER JOIN SA_AllAnimals AS "
                                        "A ON A.AnimalID = S.AnimalID WHERE S.JobNo = %1 ORDER BY S.AnimalID")
                             .arg(JobNo));
    }
};

TEST_F(SplitAnimals, TheEwesAnimalsGoToTheMobsGivenThemAndAnEditKeepsOneBack)
{
    const bool saved = Run({
        FirstPage(0.5, nullptr, QStringLiteral("Split and Join")),
        [&] {
            TSplitsForm *p = EwesMarked();
            ASSERT_TRUE(p);
            AddLine(p, MobHoggets, 20, PdkRidge);
            AddLine(p, MobWethers, 10, PdkFlat);
            // The same kind of lines turned Finish on without animals; here the job is not
            // complete until the animal page has been reached.
            EXPECT_FALSE(WizardForm->Commit->isEnabled());
            EXPECT_TRUE(WizardForm->Next->isEnabled());
            WizardForm->Next->click();
        },
        [] {
            auto *p = Page<TfmSelectAnimal>();
            ASSERT_TRUE(p);
            EXPECT_EQ(p->lblTop->text(),
                      QStringLiteral("Select a Split and Join Stock Class, and then select the animals from mob "
                                     "F-22-002-01A."));
            // The heading and one row for each destination, in the order of the lines: row 1 the
            // hoggets, row 2 the wethers.
            ASSERT_EQ(p->GetGrid()->RowCount(), 3);
            Give(p, 1, {"EW71", "EW72"});
            // Two animals given, and 20 - 2 = 18 head of the hoggets' number still without one.
            // Finish is enabled further down all the same, so the remaining head need not be
            // identified.
            EXPECT_EQ(p->GetGrid()->Cells(2, 1) + "|" + p->GetGrid()->Cells(3, 1), "2|18");
            Give(p, 2, {"EW73"});
            EXPECT_EQ(p->lblRightList->text(), QStringLiteral("Animals split and join to <b>N-22-003-01B</b>:"));
            EXPECT_TRUE(WizardForm->Commit->isEnabled());
            Shot(WizardForm, QStringLiteral("ls_select_animals_split.png"));
            WizardForm->Commit->click();
        },
    });
    EXPECT_TRUE(saved);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    const int job = Scalar(QStringLiteral("SELECT Max(JobNo) FROM LS_Splits")).toInt();
    const QString from = QStringLiteral("%1|%2").arg(MobEwes).arg(PdkTop);
    const QString hoggets = QStringLiteral("%1|%2").arg(MobHoggets).arg(PdkRidge);
    const QString wethers = QStringLiteral("%1|%2").arg(MobWethers).arg(PdkFlat);
    // from and the destination texts hold mob and paddock together, so the first row reads
    // 71|102|10|201|12|-1|201|12: from the ewes' top to the hoggets' ridge, where the animal now
    // stands.
    EXPECT_EQ(AnimalRows(job), (QStringList{QStringLiteral("71|%1|%2|-1|%2").arg(from, hoggets),
                                            QStringLiteral("72|%1|%2|-1|%2").arg(from, hoggets),
                                            QStringLiteral("73|%1|%2|-1|%2").arg(from, wethers)}));
    // The mob rows are those of the split without animals.
    EXPECT_EQ(Splits().size(), 2);
    ExpectRebuildKeepsStocking();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT splitrecs FROM LA_Diary WHERE TheDate = %1").arg(double(Day(20)))),
              QStringLiteral("True"));

    const bool edited = Edit(job, {
                                      [] { WizardForm->Next->click(); },
                                      [] {
                                          ASSERT_TRUE(Page<TSplitsForm>());
                                          // The saved lines are loaded and already within the
                                          // rules, so Next is available without touching them.
                                          EXPECT_TRUE(WizardForm->Next->isEnabled());
                                          WizardForm->Next->click();
                                      },
                                      [] {
                                          auto *p = Page<TfmSelectAnimal>();
                                          ASSERT_TRUE(p);
                                          // Takes EW72 out of the hoggets' list and leaves EW71
                                          // there; the wethers' row is not visited and keeps EW73.
                                          Give(p, 1, {"EW72"}, false);
                                          EXPECT_EQ(p->lbxRight->count(), 1);
                                          WizardForm->Commit->click();
                                      },
                                  });
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    static_cast<void>(edited);
    // The wizard has closed after the save; the result of the edit is then read from the tables.
    EXPECT_FALSE(WizardForm);
    // The job is rewritten with the animals still given, so 72 has no row under it any more.
    EXPECT_EQ(AnimalRows(job), (QStringList{QStringLiteral("71|%1|%2|-1|%2").arg(from, hoggets),
                                            QStringLiteral("73|%1|%2|-1|%2").arg(from, wethers)}));
    // The animal's own record is back at the ewes' mob and paddock, where it stood before the
    // split.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, PdkID FROM SA_AllAnimals WHERE AnimalID = 72")),
              QStringList{from});
    ExpectRebuildKeepsStocking();
}
