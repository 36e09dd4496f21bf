// The estimated-deaths page: the category's mobs at the job's moment, a percentage divided by 12 and applied to
// the selected mobs cut to whole animals, typed deaths selecting and checked against the tally, and the job saved
// through the wizard with one number change per mob with deaths; a failure on the second mob rolls back.

#include "lib/ovcont/RightEdit.h"
#include "tests/vek/lswizard/LSWizardFixture.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/JobNotesEdit.h"
#include "vek/livestock/LSEditRecs.h"
#include "tests/vek/support/QueryRows.h"
#include "vek/animals/Whereabouts.h"
#include "vek/lswizard/EstDeathsPage.h"
#include "vek/lswizard/SelectAnimalPage.h"

#include <QListWidget>

#include <QComboBox>
#include <QScopeGuard>

// Exercises the estimated-deaths page on two routes: some tests build the page alone and call its
// handlers directly, others drive the wizard from the first page to Commit and read the saved rows
// back. Both routes go through the shared wizard data, the program flags and the fixture's
// database, which the set-up prepares before a page exists. Edit tests first save a job, then
// reopen it from its statistics rows and compare the tables again. Failure tests plant a database
// trigger, so a save breaks after part of it is written. The derived fixture adds two identified
// ewes, which puts the animal page between the deaths and the save.
class EstDeaths : public LSWizardRun {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the insert below already needs its database; the
        // tear-down runs in the opposite order and leaves the base until last.
        LSWizardRun::SetUp();
        Exec(QStringLiteral("INSERT INTO Operations (OperationID, GroupID, Operation) VALUES (1175, 1, 'Estimated "
                            "Deaths')"));
        // These flags outlive a single test, so the tear-down has to switch them off again. It
        // sets them to false instead of restoring an earlier value, so a flag added here needs its
        // own line there.
        ProgramOptions::Flags().LSEstDeaths = true;
        ProgramOptions::Flags().CattleStation = true;
    }
    void TearDown() override
    {
        ProgramOptions::Flags().LSEstDeaths = false;
        ProgramOptions::Flags().CattleStation = false;
        LSWizardRun::TearDown();
    }

    // Builds the page without the wizard. Date and operation go into the shared wizard data before
    // the page is constructed, then the new and activate handlers are called by hand in that
    // order, and choosing the category comes last. The default date, the 20th, lies after the
    // moves of the 10th, so the mobs are listed in their later paddocks. The caller owns the page.
    std::unique_ptr<TEstDeathsFrm> NewPage(TDateTime Date = Day(20))
    {
        LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
        w.SetJobDate(Date);
        w.SetSequence(-1);
        w.OperationID = 1175;
        auto p = std::make_unique<TEstDeathsFrm>();
        p->ovWizardPanel1->OnNew(p.get());
        p->ovWizardPanel1->OnActivate(p.get());
        ChooseSheep(p.get());
        return p;
    }
    static void ChooseSheep(TEstDeathsFrm *P)
    {
        P->cbStock->setCurrentIndex(P->cbStock->findData(CatSheep));
        // Qt emits no index change when the index is already the current one, so the handler is
        // called explicitly; the choice then takes effect even if sheep was selected before.
        P->cbStockChange();
    }
    // Finds a mob by its object, not by its text, so tests need not depend on the sort order. Row
    // 0 is the heading, a row without a mob is passed over, and -1 means the mob is not listed.
    static int RowOf(TEstDeathsFrm *P, int MobID)
    {
        for (int r = 1; r < P->sel->RowCount(); ++r)
            if (P->RowMob(r) && P->RowMob(r)->MobID == MobID)
                return r;
        return -1;
    }
    // Turns each data row into one string for comparison, with a star after a selected row. Two
    // deaths among 50 ewes give "F-22-002-01A|F-22-002-01A mob|Top|50|4.000|2 *"; with no deaths
    // entered the last cell is empty and the string ends in a bar.
    static QStringList Rows(TEstDeathsFrm *P)
    {
        QStringList out;
        for (int r = 1; r < P->sel->RowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < TEstDeathsFrm::cColumns; ++c)
                cells << P->sel->Cells(c, r);
            out << cells.join(u'|') + (P->IsRowSelected(r) ? QStringLiteral(" *") : QString());
        }
        return out;
    }
    // A job of two deaths for each of the mobs through the wizard on the 20th; its number.
    int SaveDeathsJob(const QList<int> &Mobs)
    {
        const bool saved = Run({
            FirstPage(0.5, nullptr, QStringLiteral("Estimated Deaths")),
            [Mobs] {
                auto *p = Page<TEstDeathsFrm>();
                ASSERT_TRUE(p);
                ChooseSheep(p);
                for (int mob : Mobs) {
                    const int row = RowOf(p, mob);
                    // The key handler receives only the key, so the current cell must be on this
                    // row and the text in place before it is called. Setting the cell alone would
                    // not run the selection and the tally check.
                    p->sel->MoveCurrent(TEstDeathsFrm::cDeaths, row, false);
                    p->sel->SetCells(TEstDeathsFrm::cDeaths, row, QStringLiteral("2"));
                    p->selKeyUp(Qt::Key_2);
                }
                WizardForm->Commit->click();
            },
        });
        EXPECT_TRUE(saved);
        // The highest number with this activity is the job just saved. If nothing was saved the
        // maximum is null and converts to 0, which the callers reject before using it.
        return Scalar(QStringLiteral("SELECT Max(JobNo) FROM LS_MobStats WHERE ActivityID = 1175")).toInt();
    }
    QStringList JobRows(int JobNo) const
    {
        // The inner join shows a mob only if the job has both a statistics row and a stocking row
        // for the same mob and paddock, so a half-written job shows up as a missing line. Two
        // deaths of 50 read "2|2|50|48": the statistics keep the tally before the deaths, the
        // stocking row the tally after. Lines come in mob number order, which differs from the
        // order of the grid.
        return QueryRows(
            QStringLiteral("SELECT S.ActivityID, S.MobID, S.PdkID, S.Deaths, S.DeathsSA, S.CurrentMobTally, "
                           "K.Tally, K.BCDExcept FROM LS_MobStats AS S INNER JOIN LS_StkdPdks AS K ON "
                           "(K.JobNo = S.JobNo AND K.MobID = S.MobID AND K.PdkID = S.PdkID) WHERE S.JobNo "
                           "= %1 ORDER BY S.MobID")
                .arg(JobNo));
    }
};

// Works on the page alone and saves nothing. The steps build on each other: the two deaths of the
// rams found by the percentage stay in the total while the typing checks run on other rows.
TEST_F(EstDeaths, TheGridListsTheCategoryAtTheMomentAndAppliesThePercentage)
{
    std::unique_ptr<TEstDeathsFrm> p = NewPage();
    // The four sheep mobs by sex, sub-category and year born; none selected.
    EXPECT_EQ(Rows(p.get()), (QStringList{QStringLiteral("F-22-002-01A|F-22-002-01A mob|Top|50|0.000|"),
                                          QStringLiteral("M-22-001-01A|M-22-001-01A mob|Top|50|0.000|"),
                                          QStringLiteral("N-22-003-01B|N-22-003-01B mob|Flat|50|0.000|"),
                                          QStringLiteral("X-MX-004-01B|X-MX-004-01B mob|*Yards*|50|0.000|")}));
    // No deaths have been entered on any row yet, so there is nothing to save and the page must
    // refuse.
    EXPECT_FALSE(p->Validate());
    // 2.4 % a year is 0.200 a month: nothing of 450, 2 of 1,234 (2.468 cut), the rate shown from the whole deaths.
    p->edtPerc->SetValue(2.4);
    EXPECT_TRUE(p->btnDiv->isEnabled());
    p->btnDivClick();
    EXPECT_EQ(p->edtPerc->text(), QStringLiteral("0.200"));
    const int ewes = RowOf(p.get(), MobEwes), rams = RowOf(p.get(), MobRams);
    // Only the grid's text is changed, the stored mobs still hold 50 head, so the results below
    // prove that Apply calculates from the tally cell.
    p->sel->SetCells(TEstDeathsFrm::cTally, ewes, QStringLiteral("450"));
    p->sel->SetCells(TEstDeathsFrm::cTally, rams, QStringLiteral("1234"));
    p->ToggleRow(ewes);
    p->ToggleRow(rams);
    // At 0.200 % the ewes come to 0.9, cut to 0, and Apply takes their selection away because no
    // deaths remain. The rams keep theirs with 2 deaths, and their rate is worked back from the
    // whole animals: 2 / 1234 is 0.162 %, not the 0.200 % asked for.
    p->btnapplyClick();
    EXPECT_FALSE(p->IsRowSelected(ewes));
    EXPECT_EQ(p->sel->Cells(TEstDeathsFrm::cDeaths, ewes), QStringLiteral("0"));
    EXPECT_TRUE(p->IsRowSelected(rams));
    EXPECT_EQ(p->sel->Cells(TEstDeathsFrm::cDeaths, rams), QStringLiteral("2"));
    EXPECT_EQ(p->sel->Cells(TEstDeathsFrm::cChange, rams), QStringLiteral("0.162"));
    EXPECT_EQ(p->lbTotalDeaths->text(), QStringLiteral("2"));
    EXPECT_TRUE(p->Validate());

    // Typed deaths: a digit selects the row; more than the tally is cleared; Insert and a click toggle.
    const int wethers = RowOf(p.get(), MobWethers);
    p->sel->MoveCurrent(TEstDeathsFrm::cDeaths, wethers, false);
    p->sel->SetCells(TEstDeathsFrm::cDeaths, wethers, QStringLiteral("5"));
    // Five of 50 gives the 10.000 % expected below. The key passed is the last digit typed, as it
    // would be on releasing it.
    p->selKeyUp(Qt::Key_5);
    EXPECT_TRUE(p->IsRowSelected(wethers));
    EXPECT_EQ(p->sel->Cells(TEstDeathsFrm::cChange, wethers), QStringLiteral("10.000"));
    // Sixty is more than the 50 in the mob. The entry is emptied, not cut down to 50, and the row
    // loses its selection; the 5 typed before goes with it, so the total falls back to the rams'
    // 2.
    p->sel->SetCells(TEstDeathsFrm::cDeaths, wethers, QStringLiteral("60"));
    p->selKeyUp(Qt::Key_0);
    EXPECT_EQ(p->sel->Cells(TEstDeathsFrm::cDeaths, wethers), QString());
    EXPECT_FALSE(p->IsRowSelected(wethers));
    EXPECT_EQ(p->lbTotalDeaths->text(), QStringLiteral("2"));
    const int mixed = RowOf(p.get(), MobMixed);
    p->sel->MoveCurrent(TEstDeathsFrm::cDeaths, mixed, false);
    p->selKeyUp(Qt::Key_Insert);
    EXPECT_TRUE(p->IsRowSelected(mixed));
    p->selClick(TEstDeathsFrm::cMobCode, mixed);
    EXPECT_FALSE(p->IsRowSelected(mixed));
    // A click on the mob code toggles the row, but one in the deaths column must not, since that
    // is where numbers are typed. The row is unselected beforehand, so a toggle would show.
    p->selClick(TEstDeathsFrm::cDeaths, mixed);
    EXPECT_FALSE(p->IsRowSelected(mixed));
    p->btnSelectAllClick();
    for (int r = 1; r <= 4; ++r)
        EXPECT_TRUE(p->IsRowSelected(r)) << r;
    // Clear all changes: the grid afresh, the percentage 0.
    p->btnClearAll->click();
    EXPECT_EQ(p->edtPerc->Value(), 0);
    EXPECT_EQ(p->lbTotalDeaths->text(), QStringLiteral("0"));
    EXPECT_FALSE(p->IsRowSelected(rams));
}

// The 5th falls between the count on the 1st and the moves of the 10th, so the page has to look up
// the paddocks for the job's date and not take the current ones. Comparing the whole list also
// proves that all four mobs are still offered.
TEST_F(EstDeaths, AnEarlierMomentListsTheMobsWhereTheyStoodThen)
{
    // Before the moves of the 10th every sheep mob stood in the yards.
    std::unique_ptr<TEstDeathsFrm> p = NewPage(Day(5));
    QStringList paddocks;
    for (int r = 1; r < p->sel->RowCount(); ++r)
        paddocks << p->sel->Cells(TEstDeathsFrm::cPaddock, r);
    EXPECT_EQ(paddocks, (QStringList{QStringLiteral("*Yards*"), QStringLiteral("*Yards*"), QStringLiteral("*Yards*"),
                                     QStringLiteral("*Yards*")}));
}

TEST_F(EstDeaths, AJobOverTheCategoryThroughTheWizard)
{
    int job = 0;
    const bool saved = Run({
        FirstPage(0.5, nullptr, QStringLiteral("Estimated Deaths")),
        [&] {
            auto *p = Page<TEstDeathsFrm>();
            ASSERT_TRUE(p);
            // The information panel covers the time before a category is chosen. Asking for
            // visibility relative to the page gives the panel's own state, whatever is shown or
            // hidden above it.
            EXPECT_TRUE(p->pnlInfo->isVisibleTo(p));
            EXPECT_FALSE(WizardForm->Commit->isEnabled());
            ChooseSheep(p);
            EXPECT_FALSE(p->pnlInfo->isVisibleTo(p));
            // 30 % a year, a month of it on every mob but the mixed one: one of each 50.
            p->edtPerc->SetValue(30);
            p->btnDivClick();
            p->btnSelectAllClick();
            // Leaving one listed mob unselected checks that the save goes by selection; the count
            // further down proves that it got no statistics row. For the others 30 / 12 is 2.5 %,
            // which is 1.25 of 50 and is cut to 1, three deaths in all.
            p->ToggleRow(RowOf(p, MobMixed));
            p->btnapplyClick();
            EXPECT_EQ(p->lbTotalDeaths->text(), QStringLiteral("3"));
            EXPECT_EQ(Rows(p).size(), 4) << Rows(p).join(u',').toStdString();
            EXPECT_TRUE(WizardForm->Commit->isEnabled());
            Shot(WizardForm, QStringLiteral("ls_est_deaths.png"));
            WizardForm->Commit->click();
        },
        [&] {
            // After a successful Commit the wizard stays open and returns to its first page, ready
            // for another job, so the new job number can be read in this step.
            EXPECT_EQ(WizardForm->CurrentPosition, 0);
            job = Scalar(QStringLiteral("SELECT Max(JobNo) FROM LS_MobStats WHERE ActivityID = 1175")).toInt();
        },
    });
    EXPECT_TRUE(saved);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    ASSERT_GT(job, 0);
    EXPECT_EQ(JobRows(job), (QStringList{QStringLiteral("1175|%1|%2|1|1|50|49|N").arg(MobRams).arg(PdkTop),
                                         QStringLiteral("1175|%1|%2|1|1|50|49|N").arg(MobEwes).arg(PdkTop),
                                         QStringLiteral("1175|%1|%2|1|1|50|49|N").arg(MobWethers).arg(PdkFlat)}));
    EXPECT_EQ(
        Scalar(
            QStringLiteral("SELECT Count(*) FROM LS_MobStats WHERE JobNo = %1 AND MobID = %2").arg(job).arg(MobMixed)),
        QStringLiteral("0"));
    // Saving writes the stock numbers directly, while the rebuild derives them again from the
    // recorded history. Both must agree, otherwise a later rebuild would silently change the
    // numbers of a saved job.
    const QStringList before = Stocking();
    ASSERT_TRUE(LSJobServices::RebuildStockNumbersFromDate(0, nullptr, nullptr, StartDate(), false, false, false));
    EXPECT_EQ(Stocking(), before);
}

// Ten per cent of 50 is 5 for each of the four mobs, the total of 20 expected after the failure.
// Several mobs are needed, because the fault must strike when one is already written.
TEST_F(EstDeaths, AFailureOnTheSecondMobRollsTheJobBack)
{
    QStringList before;
    const bool saved = Run({
        FirstPage(0.5, nullptr, QStringLiteral("Estimated Deaths")),
        [&] {
            auto *p = Page<TEstDeathsFrm>();
            ASSERT_TRUE(p);
            ChooseSheep(p);
            p->edtPerc->SetValue(10);
            p->btnSelectAllClick();
            p->btnapplyClick();
            // The snapshot is taken before the trigger exists and before Commit, so it holds the
            // state that the rollback has to bring back, every column included.
            before = QueryRows(QStringLiteral("SELECT * FROM LS_StkdPdks ORDER BY 1")) +
                     QueryRows(QStringLiteral("SELECT * FROM LS_MobStats ORDER BY 1"));
            // The second statistics row of the job fails.
            Raw(QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON LS_MobStats WHEN (SELECT Count(*) FROM "
                               "LS_MobStats WHERE ActivityID = 1175) >= 1 BEGIN SELECT RAISE(ABORT, 'injected "
                               "fault'); END"));
            // The trigger counts the rows of this activity: it finds none at the first mob and
            // lets it through, then finds one at the second and aborts. The first mob's rows are
            // therefore written and have to be undone.
            WizardForm->Commit->click();
            // The same page object must still be showing with its total intact, so the user's
            // entries survive the failed save and the error arrives as a trapped message.
            EXPECT_EQ(Page<TEstDeathsFrm>(), p);
            EXPECT_EQ(p->lbTotalDeaths->text(), QStringLiteral("20"));
            ASSERT_FALSE(Shell.Traps.isEmpty());
            EXPECT_EQ(Shell.Traps[0].Routine,
                      QStringLiteral("Error occurred in Est. Deaths PanelPost event, please report"));
            EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM LS_StkdPdks ORDER BY 1")) +
                          QueryRows(QStringLiteral("SELECT * FROM LS_MobStats ORDER BY 1")),
                      before);
            // Removed inside the step so that the injected fault affects no later write in this
            // test.
            Raw(QStringLiteral("DROP TRIGGER InjectedFault"));
        },
    });
    EXPECT_FALSE(saved);
}

// Runs a chain of edits on one job: no change, other deaths, another date, then view only. Each
// edit starts from what the previous one left, so the order of the steps cannot be changed without
// changing the expected rows.
TEST_F(EstDeaths, AnEditedJobIsRewrittenOnlyWhenItsDeathsOrDateChange)
{
    const int job = SaveDeathsJob({MobEwes, MobWethers});
    ASSERT_GT(job, 0);
    // The category's mobs at the job's moment, the job's own selected with their deaths.
    QStringList shown = {QStringLiteral("F-22-002-01A|F-22-002-01A mob|Top|50|4.000|2 *"),
                         QStringLiteral("M-22-001-01A|M-22-001-01A mob|Top|50|0.000|"),
                         QStringLiteral("N-22-003-01B|N-22-003-01B mob|Flat|50|4.000|2 *"),
                         QStringLiteral("X-MX-004-01B|X-MX-004-01B mob|*Yards*|50|0.000|")};
    // Reopens the job, compares the grid with the expected rows, applies one change and commits.
    // The expected rows are captured by reference, so updating them between calls changes what the
    // next edit checks. A date of 0 keeps the job's own date. The result is that of the edit call,
    // which tells whether the job was rewritten.
    auto edit = [&](TDateTime Date, const std::function<void(TEstDeathsFrm *)> &Change) {
        // Opened afresh for each edit, because the previous one may have rewritten the job's rows.
        std::unique_ptr<TovQuery> entry =
            dbUtil::OpenQuery(QStringLiteral("SELECT * FROM LS_MobStats WHERE JobNo = %1").arg(job));
        return RunWizardSteps({[Date] {
                                   if (Date > 0)
                                       First()->TheDate->SetValue(Date);
                                   WizardForm->Next->click();
                               },
                               [&] {
                                   auto *p = Page<TEstDeathsFrm>();
                                   ASSERT_TRUE(p);
                                   EXPECT_EQ(Rows(p), shown);
                                   EXPECT_FALSE(p->pnlInfo->isVisibleTo(p));
                                   Change(p);
                                   EXPECT_TRUE(WizardForm->Commit->isEnabled());
                                   WizardForm->Commit->click();
                               }},
                              [&] { return LSEditRecs::EditLSDiaryEntry(entry.get(), 33); });
    };
    const QStringList before = JobRows(job);
    // Commit is enabled and clicked here too, yet the edit reports false: an untouched job can be
    // confirmed without being written again.
    EXPECT_FALSE(edit(0, [](TEstDeathsFrm *) {}));
    EXPECT_EQ(JobRows(job), before);
    EXPECT_TRUE(edit(0, [](TEstDeathsFrm *P) {
        P->sel->MoveCurrent(TEstDeathsFrm::cDeaths, 1, false);
        P->sel->SetCells(TEstDeathsFrm::cDeaths, 1, QStringLiteral("3"));
        P->selKeyUp(Qt::Key_3);
    }));
    // The ewes go from 2 deaths to 3 and stand at 47, still counted from 50. The edit replaces the
    // old deaths; adding to them would have started from 48.
    EXPECT_EQ(JobRows(job), (QStringList{QStringLiteral("1175|%1|%2|3|3|50|47|N").arg(MobEwes).arg(PdkTop),
                                         QStringLiteral("1175|%1|%2|2|2|50|48|N").arg(MobWethers).arg(PdkFlat)}));
    // Three of 50 is 6.000 %. The next edit must find the ewes like this when it opens the job.
    shown[0] = QStringLiteral("F-22-002-01A|F-22-002-01A mob|Top|50|6.000|3 *");
    // Only the date changes this time, which must be enough for a rewrite. Both mobs' statistics
    // rows are then expected on the 24th under the same job number.
    EXPECT_TRUE(edit(Day(24), [](TEstDeathsFrm *) {}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM LS_MobStats WHERE JobNo = %1 AND TheDate = %2")
                         .arg(job)
                         .arg(double(Day(24)))),
              QStringLiteral("2"));
    const QStringList stocking = Stocking();
    ASSERT_TRUE(LSJobServices::RebuildStockNumbersFromDate(0, nullptr, nullptr, StartDate(), false, false, false));
    EXPECT_EQ(Stocking(), stocking);

    // Without the write right the job is only shown: the grid to look at, nothing to change or save.
    UserCaps::Permissions()->Livestock->SetWrite(false);
    const QStringList rows = JobRows(job);
    std::unique_ptr<TovQuery> entry =
        dbUtil::OpenQuery(QStringLiteral("SELECT * FROM LS_MobStats WHERE JobNo = %1").arg(job));
    EXPECT_FALSE(RunWizardSteps({[] { WizardForm->Next->click(); },
                                 [&] {
                                     auto *p = Page<TEstDeathsFrm>();
                                     ASSERT_TRUE(p);
                                     EXPECT_TRUE(p->stOnlyView->isVisibleTo(p));
                                     EXPECT_FALSE(p->cbStock->isEnabled());
                                     EXPECT_FALSE(p->btnapply->isEnabled());
                                     EXPECT_TRUE(p->sel->isEnabled());
                                     EXPECT_FALSE(WizardForm->Commit->isEnabled());
                                     // Posting is called directly, past the disabled Commit
                                     // button, to prove that the page itself refuses to write
                                     // without the right. The job's rows are compared afterwards.
                                     p->PanelPost();
                                 }},
                                [&] { return LSEditRecs::EditLSDiaryEntry(entry.get(), 33); }));
    EXPECT_EQ(JobRows(job), rows);
}

// An edit that changes nothing saves and replays nothing; one that changes only the notes keeps the job's rows,
// saves the notes and replays the history from the job's date (the rams' move on the 22nd, its tally spoilt, is
// rewritten only by that replay).
TEST_F(EstDeaths, AnUnchangedEditReplaysNothingAndANotesOnlyEditReplaysFromTheJobsDate)
{
    const int job = SaveDeathsJob({MobEwes});
    ASSERT_GT(job, 0);
    // The move must lie after the job of the 20th, because a replay from the job's date passes
    // only over what follows. The rams have no deaths in the job, so rewriting its own rows would
    // not touch them.
    Move(MobRams, PdkTop, {{PdkGully, 50, 0}}, Day(22), QStringLiteral("Rams"));
    const QString probe =
        QStringLiteral("SELECT Tally FROM LS_StkdPdks WHERE MobID = %1 AND [Current] <> 0").arg(MobRams);
    // The editor entry is shared beyond this test. Its old value is copied into the guard before
    // the replacement below, and the guard puts it back on every way out, including an early
    // return from a failed assertion.
    const auto restore = qScopeGuard([previous = Registry::Entry<NotesEditor::TNotesEditor>()] {
        Registry::Entry<NotesEditor::TNotesEditor>() = previous;
    });
    // Stands in for the notes dialog: it adds one line and reports the notes as accepted without
    // waiting for a user.
    Registry::Entry<NotesEditor::TNotesEditor>().Show = [](TStringList &Lines, int, QTextEdit *, const QString &) {
        Lines.Add(QStringLiteral("Counted from the air"));
        return true;
    };
    const QStringList rows = JobRows(job);
    // The pass without notes has to come first: it expects no stored notes, and the second pass
    // leaves some behind.
    for (const bool notes : {false, true}) {
        // Spoils the rams' current tally again before each pass, as a tracer. It stays at 49 if
        // nothing is replayed, and returns to the 50 of the recorded move if the history is.
        Exec(QStringLiteral("UPDATE LS_StkdPdks SET Tally = 49 WHERE MobID = %1 AND [Current] <> 0").arg(MobRams));
        std::unique_ptr<TovQuery> entry =
            dbUtil::OpenQuery(QStringLiteral("SELECT * FROM LS_MobStats WHERE JobNo = %1").arg(job));
        const bool changed = RunWizardSteps({[] { WizardForm->Next->click(); },
                                             [notes] {
                                                 if (notes)
                                                     WizardForm->UserButton->click();
                                                 WizardForm->Commit->click();
                                             }},
                                            [&] { return LSEditRecs::EditLSDiaryEntry(entry.get(), 33); });
        EXPECT_EQ(changed, notes);
        EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
        EXPECT_EQ(JobRows(job), rows) << notes;
        EXPECT_EQ(Scalar(probe), notes ? QStringLiteral("50") : QStringLiteral("49")) << notes;
        EXPECT_EQ(
            QueryRows(QStringLiteral("SELECT Notes FROM JobNotes WHERE JobNo = %1").arg(job)).join(u'/').trimmed(),
            notes ? QStringLiteral("Counted from the air") : QString());
    }
}

// Two identified ewes of the ewe mob, placed on the 10th; individual animals switched on for the test.
class EstDeathAnimals : public EstDeaths {
protected:
    void SetUp() override
    {
        EstDeaths::SetUp();
        // This switch is what makes the wizard continue to the animal page; the tear-down turns it
        // off before the base clears its own flags.
        ProgramOptions::LastInputs().UseIAR = true;
        for (int id : {71, 72}) {
            // Qt replaces every occurrence of the lowest marker, so 71 becomes both the animal
            // number and the visible tag EW71.
            Exec(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, Sex, MobID, PdkID, Status) "
                                "VALUES (1, %1, 'EW%1', 'F', %2, %3, 0)")
                     .arg(id)
                     .arg(MobEwes)
                     .arg(PdkTop));
            // The animal's own row says where it is now, this one since when. It dates from the
            // 10th, the day the ewes reached the top paddock, so a job on the 20th finds both
            // animals in the mob.
            Whereabouts::InsertSAStkdPdkRow(id, 0, 1, 0, Day(10), -99, -99, MobEwes, PdkTop, 0);
        }
    }
    void TearDown() override
    {
        ProgramOptions::LastInputs().UseIAR = false;
        EstDeaths::TearDown();
    }
    // Two deaths of the ewe mob typed on the deaths page, then Next.
    static std::function<void()> TwoEweDeaths()
    {
        return [] {
            auto *p = Page<TEstDeathsFrm>();
            ASSERT_TRUE(p);
            ChooseSheep(p);
            const int row = RowOf(p, MobEwes);
            p->sel->MoveCurrent(TEstDeathsFrm::cDeaths, row, false);
            p->sel->SetCells(TEstDeathsFrm::cDeaths, row, QStringLiteral("2"));
            p->selKeyUp(Qt::Key_2);
            // Valid deaths no longer enable Commit on this page, since the animals still have to
            // be offered; only Next leads on.
            EXPECT_FALSE(WizardForm->Commit->isEnabled());
            EXPECT_TRUE(WizardForm->Next->isEnabled());
            WizardForm->Next->click();
        };
    }
    // Reads the mob tables and the animal tables together, so that one comparison shows whether
    // either side of a failed save was left behind. The fixed order keeps two snapshots
    // comparable.
    QStringList Snapshot() const
    {
        QStringList rows;
        for (const char *table : {"LS_StkdPdks", "LS_MobStats", "SA_Jobs", "SA_StkdPdks", "SA_AllAnimals"})
            rows += QueryRows(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(QLatin1String(table)));
        return rows;
    }
};

// With individual animals the wizard goes on from the deaths to the animal page: the dead ewe chosen there gets its
// job row, its movement off the mob and the status Dead; the other ewe stays current; the mob numbers are those of a
// job without animals.
TEST_F(EstDeathAnimals, TheDeadEweChosenOnTheAnimalPageIsRecorded)
{
    int job = 0;
    const bool saved = Run({
        FirstPage(0.5, nullptr, QStringLiteral("Estimated Deaths")),
        TwoEweDeaths(),
        [] {
            auto *p = Page<TfmSelectAnimal>();
            ASSERT_TRUE(p);
            EXPECT_EQ(p->pnlTitle->text(), QStringLiteral("Select Animals for Estimated Deaths"));
            EXPECT_TRUE(p->GetGrid()->Cells(0, 1).startsWith(QLatin1Char('F')));
            EXPECT_EQ(p->lbxLeft->count(), 2);
            // Two identified ewes of 50: 48 unidentified, of which the two deaths may all be.
            EXPECT_TRUE(WizardForm->Commit->isEnabled());
            p->lbxLeft->findItems(QStringLiteral("EW71"), Qt::MatchExactly).first()->setSelected(true);
            p->btnIncludeClick();
            // Including one ewe is enough. Commit stays enabled with one of the two deaths
            // identified, and the mob rows below still count two deaths while just one animal gets
            // a job row.
            EXPECT_EQ(p->GetGrid()->Cells(3, 1) + "|" + p->GetGrid()->Cells(4, 1), QStringLiteral("1|1"));
            Shot(WizardForm, QStringLiteral("ls_select_animals_deaths.png"));
            EXPECT_TRUE(WizardForm->Commit->isEnabled());
            WizardForm->Commit->click();
        },
        [&] { job = Scalar(QStringLiteral("SELECT Max(JobNo) FROM LS_MobStats WHERE ActivityID = 1175")).toInt(); },
    });
    EXPECT_TRUE(saved);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    ASSERT_GT(job, 0);
    EXPECT_EQ(JobRows(job), QStringList{QStringLiteral("1175|%1|%2|2|2|50|48|N").arg(MobEwes).arg(PdkTop)});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AnimalID, JobNo, OperationID, SAID, Comment, AlterType FROM SA_Jobs")),
              QStringList{QStringLiteral("71|%1|1175|0|2|2").arg(job)});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AnimalID, FromMobID, FromPdkID, ToMobID, ToPdkID FROM SA_StkdPdks "
                                       "WHERE JobNo = %1")
                            .arg(job)),
              QStringList{QStringLiteral("71|%1|%2|-9|-9").arg(MobEwes).arg(PdkTop)});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AnimalID, MobID, PdkID, Status FROM SA_AllAnimals ORDER BY AnimalID")),
              (QStringList{QStringLiteral("71|-9|-9|3"), QStringLiteral("72|%1|%2|0").arg(MobEwes).arg(PdkTop)}));
    // The rebuild must reach the same mob numbers with a recorded animal in the job as the save
    // did.
    const QStringList before = Stocking();
    ASSERT_TRUE(LSJobServices::RebuildStockNumbersFromDate(0, nullptr, nullptr, StartDate(), false, false, false));
    EXPECT_EQ(Stocking(), before);

    // Editing the job: the dead ewe comes chosen; swapping her for the other leaves one dead ewe, the second.
    std::unique_ptr<TovQuery> entry =
        dbUtil::OpenQuery(QStringLiteral("SELECT * FROM LS_MobStats WHERE JobNo = %1").arg(job));
    EXPECT_TRUE(RunWizardSteps({[] { WizardForm->Next->click(); },
                                [] {
                                    // Next is available at once, because the deaths are loaded
                                    // from the job and need no retyping.
                                    ASSERT_TRUE(Page<TEstDeathsFrm>());
                                    EXPECT_TRUE(WizardForm->Next->isEnabled());
                                    WizardForm->Next->click();
                                },
                                [] {
                                    auto *p = Page<TfmSelectAnimal>();
                                    ASSERT_TRUE(p);
                                    // The lists belong to the grid's current mob row, so the row
                                    // is set first and the lists are filled for it before they are
                                    // counted.
                                    p->GetGrid()->SetRow(1);
                                    p->FillAnimalLists();
                                    EXPECT_EQ(p->lbxRight->count(), 1);
                                    ASSERT_EQ(p->lbxLeft->count(), 1);
                                    EXPECT_EQ(p->lbxRight->item(0)->text(), QStringLiteral("EW71"));
                                    // Emptying the chosen list first puts both ewes on the left,
                                    // so the second has to be picked by her tag and not by
                                    // position. Without this step both would be recorded as dead.
                                    p->btnExAllClick();
                                    p->lbxLeft->findItems(QStringLiteral("EW72"), Qt::MatchExactly)
                                        .first()
                                        ->setSelected(true);
                                    p->btnIncludeClick();
                                    WizardForm->Commit->click();
                                }},
                               [&] { return LSEditRecs::EditLSDiaryEntry(entry.get(), 33); }));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AnimalID, JobNo FROM SA_Jobs")),
              QStringList{QStringLiteral("72|%1").arg(job)});
    // The first ewe has her mob, paddock and living status back, so the edit undoes what the job
    // did to her before it records the second. The mob rows below stay as they were, for the
    // number of deaths did not change.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AnimalID, MobID, PdkID, Status FROM SA_AllAnimals ORDER BY AnimalID")),
              (QStringList{QStringLiteral("71|%1|%2|0").arg(MobEwes).arg(PdkTop), QStringLiteral("72|-9|-9|3")}));
    EXPECT_EQ(JobRows(job), QStringList{QStringLiteral("1175|%1|%2|2|2|50|48|N").arg(MobEwes).arg(PdkTop)});
}

// The second ewe's job row fails: the mob rows go back with the first ewe's rows and the wizard stays open.
TEST_F(EstDeathAnimals, AFailureAtTheSecondAnimalLeavesEveryTable)
{
    QStringList before;
    const bool saved = Run({
        FirstPage(0.5, nullptr, QStringLiteral("Estimated Deaths")),
        TwoEweDeaths(),
        [&] {
            auto *p = Page<TfmSelectAnimal>();
            ASSERT_TRUE(p);
            // Both ewes are chosen because the trigger lets the first animal's row pass and aborts
            // at the second.
            p->btnIncAllClick();
            before = Snapshot();
            Raw(QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON SA_Jobs WHEN (SELECT Count(*) FROM "
                               "SA_Jobs) >= 1 BEGIN SELECT RAISE(ABORT, 'injected fault'); END"));
            WizardForm->Commit->click();
            EXPECT_EQ(Page<TfmSelectAnimal>(), p);
            ASSERT_FALSE(Shell.Traps.isEmpty());
            // Commit was clicked on the animal page, yet the error is reported by the deaths
            // page's posting. Mobs and animals are saved in one operation, which is why the
            // snapshot of all five tables must match.
            EXPECT_EQ(Shell.Traps[0].Routine,
                      QStringLiteral("Error occurred in Est. Deaths PanelPost event, please report"));
            EXPECT_EQ(Snapshot(), before);
            Raw(QStringLiteral("DROP TRIGGER InjectedFault"));
        },
    });
    EXPECT_FALSE(saved);
}
