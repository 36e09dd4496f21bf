// The alter-numbers page: a number change of one mob through the wizard, saved, edited unchanged, with one count
// changed and moved to another day; the tally over the ten counts, the mob-change question, the causes kept in step
// with the deaths, the check of the causes, agistment and view-only mode; a failure half-way rolls everything back.

#include "tests/vek/lswizard/LSWizardFixture.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSEditRecs.h"
#include "vek/lswizard/AlterNumbersPage.h"

using LSNumberChanges::TNumberCounts;

namespace {

// Deaths 3 (two unknown, one fox), rations 2, one death reinstated, 4 found, 5 added: 50 head become 55.
TNumberCounts TheChange()
{
    // Applied to the ewes the sum is 50 - 3 - 2 + 1 + 4 + 5 = 55. Counts not named here stay at
    // their defaults, and the expected statistics rows rely on those being zero.
    TNumberCounts c;
    c.Deaths = 3;
    c.Rations = 2;
    c.ReinstDeaths = 1;
    c.Found = 4;
    c.Add = 5;
    return c;
}

} // namespace

// Fixture for the page in two settings: built directly by NewPage for its own rules, or reached
// through the wizard by EwesChosen and Edit for what gets stored. The query helpers return rows as
// text with | between columns, so one comparison covers the values and the number of rows.
class AlterNumbers : public LSWizardRun {
protected:
    void SetUp() override
    {
        // The flag is set after the base set-up, so it holds when a test body starts. The tests
        // count on a single selected mob: choosing another replaces the first and raises the
        // mob-change question.
        LSWizardRun::SetUp();
        ProgramOptions::Flags().LSMultiSelectAlterNum = false;
    }

    // The columns hold both net figures and the parts they come from. With TheChange, Deaths is 3
    // - 1 = 2 from DeathsSA and DeathsReinst, Losses is 0 - 4 = -4 from LossesSA and Found, and
    // Corrections is 5 - 0 = 5 from Add and Remove. Rows are joined with a line break, so a second
    // row for the job fails an exact comparison.
    QString StatsRow(int JobNo) const
    {
        return QueryRows(
                   QStringLiteral("SELECT JobNo, ActivityID, MobID, PdkID, TheDate, Corrections, Rations, Deaths, "
                                  "Losses, Strays, CurrentMobTally, [Add], [Remove], DeathsSA, DeathsReinst, "
                                  "RationsSA, RationsReinst, LossesSA, Found, StraysIn, StraysOut FROM "
                                  "LS_MobStats WHERE JobNo = %1")
                       .arg(JobNo))
            .join(u'\n');
    }
    // Returns the job's stocking as a list, so a row left behind by a rewrite shows up as an extra
    // entry beside the expected one.
    QStringList JobStocking(int JobNo) const
    {
        return QueryRows(QStringLiteral("SELECT MobID, PdkID, TheDate, Tally, BCDExcept, [Current] FROM LS_StkdPdks "
                                        "WHERE JobNo = %1 ORDER BY StkdID")
                             .arg(JobNo));
    }
    // Not limited to one job, so causes left under another number would show as well. The order by
    // FateID puts cause 0 before cause 7 in the expected lists.
    QStringList Causes() const
    {
        return QueryRows(QStringLiteral("SELECT JobNo, MobID, PdkID, FateID, NumberOfDeaths FROM LS_DeathCauses ORDER "
                                        "BY JobNo, FateID"));
    }
    // A snapshot to compare before and after a save that must change nothing. Whole rows are read,
    // so a row written again under a new key counts as a difference even if its figures are the
    // same. Ration details are outside it and are checked by a query of their own.
    QStringList Everything() const
    {
        QStringList all;
        for (const char *t : {"LS_StkdPdks", "LS_Attributes", "LS_MobStats", "JobNotes"})
            all << QueryRows(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(t)));
        all << Causes();
        return all;
    }

    // The page at the moment of a new job on day 20, outside the wizard, loaded as the wizard loads it.
    std::unique_ptr<TDeathsFrm> NewPage()
    {
        // The job's date, sequence and operation go into the shared wizard data before the page
        // exists, because no first page runs here to fill them in.
        LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
        w.SetJobDate(Day(20));
        w.SetSequence(-1);
        w.OperationID = 1154;
        w.OperationName = QStringLiteral("Alter Mob Numbers");
        auto p = std::make_unique<TDeathsFrm>();
        // The order follows the wizard: OnNew first, then the farm, then OnActivate. cbFarmChange
        // is called outright so that the farm's mobs are loaded before a test calls SelectMob.
        p->ovWizardPanel1->OnNew(p.get());
        p->cbFarm->setCurrentIndex(p->cbFarm->findText(FarmRiverName));
        p->cbFarmChange();
        p->ovWizardPanel1->OnActivate(p.get());
        return p;
    }

    // The wizard's page with the ewes of the top paddock chosen; null when they are not offered.
    static TDeathsFrm *EwesChosen()
    {
        // A null result covers two cases, another page being shown and the ewes not being in the
        // list, so callers assert on it before they use the page.
        auto *p = Page<TDeathsFrm>();
        if (!p)
            return nullptr;
        p->cbFarm->setCurrentIndex(p->cbFarm->findText(FarmRiverName));
        p->cbFarmChange();
        return p->SelectMob(MobEwes, PdkTop) ? p : nullptr;
    }

    // Runs the edit of the job through the diary's entry point; the result is whether it saved a change.
    bool Edit(int JobNo, std::vector<std::function<void()>> Steps)
    {
        // The query is opened before the wizard starts and kept in this scope, because
        // EditLSDiaryEntry gets only a raw pointer to it and the steps run while that call is
        // still active.
        std::unique_ptr<TovQuery> entry =
            dbUtil::OpenQuery(QStringLiteral("SELECT * FROM LS_MobStats WHERE JobNo = %1").arg(JobNo));
        return RunWizardSteps(Steps, [&] { return LSEditRecs::EditLSDiaryEntry(entry.get(), 33); });
    }
    // Builds the first step of an edit. A Date of 0 leaves the job's date as loaded; a later date
    // moves the job. Date is captured by value because the step runs after this function has
    // returned.
    static std::function<void()> EditFirstPage(TDateTime Date)
    {
        return [Date] {
            // A failed ASSERT inside a step leaves only that step's lambda, not the test, so the
            // remaining steps and the checks after the run still execute.
            TFirstPage *f = First();
            ASSERT_TRUE(f);
            // The activity is fixed once a job exists: the list is disabled in an edit but must
            // still show the activity the job was saved with.
            EXPECT_FALSE(f->lbActivity->isEnabled());
            EXPECT_EQ(f->lbActivity->currentItem()->text(), QStringLiteral("Alter Mob Numbers"));
            if (Date > 0)
                f->TheDate->SetValue(Date);
            WizardForm->Next->click();
        };
    }
};

TEST_F(AlterNumbers, ANumberChangeThroughTheWizardIsSavedEditedAndMoved)
{
    int job = 0;
    const bool saved = Run({
        FirstPage(0.5, nullptr, QStringLiteral("Alter Mob Numbers")),
        [&] {
            TDeathsFrm *p = EwesChosen();
            ASSERT_TRUE(p);
            // With no count entered there is no new tally and nothing to save, so Commit stays
            // disabled until a count gives a valid result.
            EXPECT_EQ(p->NewTally->text(), QStringLiteral("N/A"));
            EXPECT_FALSE(WizardForm->Commit->isEnabled());
            // The deaths go in before the details button is clicked, since the button is only
            // enabled once there are deaths.
            p->edtDeaths->SetValue(3);
            // The two causes from the dialog; the deaths stay as typed.
            p->ExecDeathCauses = [](int Deaths, TDeathCauseRows &Rows, int &Total) {
                // The hook takes the place of the dialog. It receives the typed deaths and a
                // single row, which is the cause the page keeps in step by itself until the deaths
                // are split.
                EXPECT_EQ(Deaths, 3);
                EXPECT_EQ(Rows.size(), 1);
                // Two deaths under fate 0 and one under fate 7. The total handed back has to equal
                // the 3 deaths, or the check of the causes would refuse the save.
                Rows = {TDeathCauseRow{0, 2}, TDeathCauseRow{7, 1}};
                Total = 3;
                return true;
            };
            p->btDeathDetails->click();
            TNumberCounts c = TheChange();
            // SetCounts enters the deaths again with the same value 3, so the split just made
            // still matches when Commit checks it.
            p->SetCounts(c);
            EXPECT_EQ(p->NewTally->text(), QStringLiteral("55"));
            EXPECT_TRUE(WizardForm->Commit->isEnabled());
            *LSJobServices::LSWizardData().JobNotes << QStringLiteral("Counted at the yards");
            Shot(WizardForm, QStringLiteral("ls_alter_numbers.png"));
            WizardForm->Commit->click();
        },
        [&] {
            // A successful commit takes the wizard back to its first page. The job number is
            // picked up in this step as the highest one stored for the activity.
            EXPECT_EQ(WizardForm->CurrentPosition, 0);
            job = Scalar(QStringLiteral("SELECT Max(JobNo) FROM LS_MobStats WHERE ActivityID = 1154 AND PdkID > 0"))
                      .toInt();
        },
    });
    EXPECT_TRUE(saved);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // Max over no rows gives null, which toInt turns into 0. Every later query is keyed on the job
    // number, so the test stops here if nothing was saved.
    ASSERT_GT(job, 0);
    const QString d20 = QStringLiteral("20/07/2024");
    // The 50 is CurrentMobTally, the head before the change; the 55 afterwards is found in the
    // stocking row. An edit needs the earlier figure to work out the new tally again.
    EXPECT_EQ(StatsRow(job), QStringLiteral("%1|1154|%2|%3|%4|5|2|2|-4|0|50|5|0|3|1|2|0|0|4|0|0")
                                 .arg(job)
                                 .arg(MobEwes)
                                 .arg(PdkTop)
                                 .arg(d20));
    EXPECT_EQ(JobStocking(job), QStringList{QStringLiteral("%1|%2|%3|55|N|True").arg(MobEwes).arg(PdkTop).arg(d20)});
    EXPECT_EQ(Causes(), (QStringList{QStringLiteral("%1|%2|%3|0|2").arg(job).arg(MobEwes).arg(PdkTop),
                                     QStringLiteral("%1|%2|%3|7|1").arg(job).arg(MobEwes).arg(PdkTop)}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT numrecs FROM LA_Diary WHERE TheDate = %1").arg(double(Day(20)))),
              QStringLiteral("True"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Notes FROM JobNotes WHERE JobNo = %1").arg(job)).trimmed(),
              QStringLiteral("Counted at the yards"));
    ExpectRebuildKeepsStocking();

    // Ration details stored with the job (none are entered on the page) stay through every rewrite.
    Exec(QStringLiteral("INSERT INTO LS_RationDetails (ClientID, JobNo, MobID, PdkID, Purpose, EmployeeID, "
                        "NumberOfDeaths) VALUES (1, %1, %2, %3, 'Dogs', 0, 2)")
             .arg(job)
             .arg(MobEwes)
             .arg(PdkTop));

    // Edited without a change: nothing is written, the edit reports no change.
    const QStringList before = Everything();
    // Commit is enabled although nothing was altered, and clicking it returns to the first page as
    // a save does. Only the false result and the unchanged snapshot tell the two apart.
    EXPECT_FALSE(Edit(job, {EditFirstPage(0),
                            [&] {
                                auto *p = Page<TDeathsFrm>();
                                ASSERT_TRUE(p);
                                // The counts must come back as they were typed, 3 deaths and 1
                                // reinstated, not as the stored net of 2.
                                EXPECT_EQ(p->Counts(), TheChange());
                                // An edit starts from the head before the job. Had it started from
                                // the 55 the job itself produced, the same counts would give 60.
                                EXPECT_EQ(p->NewTally->text(), QStringLiteral("55"));
                                EXPECT_EQ(p->CausesTotal, 3);
                                // The 2 comes from the ration detail inserted above, since no
                                // details were entered on the page.
                                EXPECT_EQ(p->RationsTotal, 2);
                                ASSERT_TRUE(p->SelectedMob());
                                EXPECT_EQ(p->SelectedMob()->MobID, MobEwes);
                                EXPECT_TRUE(WizardForm->Commit->isEnabled());
                                WizardForm->Commit->click();
                            },
                            [] { EXPECT_EQ(WizardForm->CurrentPosition, 0); }}));
    EXPECT_EQ(Everything(), before);

    // One count changed: the job written again under its number.
    EXPECT_TRUE(Edit(job, {EditFirstPage(0), [&] {
                               auto *p = Page<TDeathsFrm>();
                               ASSERT_TRUE(p);
                               // Two more found than before: 50 - 3 - 2 + 1 + 6 + 5 = 57.
                               p->edtFound->SetValue(6);
                               EXPECT_EQ(p->NewTally->text(), QStringLiteral("57"));
                               WizardForm->Commit->click();
                           }}));
    // Only Losses (-4 to -6) and Found (4 to 6) differ from the first save; CurrentMobTally is
    // still 50, so the rewrite did not build on its own earlier result.
    EXPECT_EQ(StatsRow(job), QStringLiteral("%1|1154|%2|%3|%4|5|2|2|-6|0|50|5|0|3|1|2|0|0|6|0|0")
                                 .arg(job)
                                 .arg(MobEwes)
                                 .arg(PdkTop)
                                 .arg(d20));
    EXPECT_EQ(JobStocking(job), QStringList{QStringLiteral("%1|%2|%3|57|N|True").arg(MobEwes).arg(PdkTop).arg(d20)});
    // The causes are written again with the job, so four rows here would mean that the old ones
    // had been kept beside the new.
    EXPECT_EQ(Causes().size(), 2);
    ExpectRebuildKeepsStocking();

    // Moved to day 22: the same number, the stocking of day 20 gone.
    const QString d22 = QStringLiteral("22/07/2024");
    // The date alone counts as a change: no count is touched, yet the edit reports true and the
    // tally stays at 57.
    EXPECT_TRUE(Edit(job, {EditFirstPage(Day(22)), [&] {
                               auto *p = Page<TDeathsFrm>();
                               ASSERT_TRUE(p);
                               EXPECT_EQ(p->NewTally->text(), QStringLiteral("57"));
                               EXPECT_TRUE(WizardForm->Commit->isEnabled());
                               WizardForm->Commit->click();
                           }}));
    // No message is expected in the whole test, so each one that was shown is reported as a
    // failure with its text.
    for (const auto &m : Shell.Messages)
        ADD_FAILURE() << m.Text.toStdString();
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_TRUE(StatsRow(job).contains(QStringLiteral("|%1|").arg(d22))) << StatsRow(job).toStdString();
    EXPECT_EQ(JobStocking(job), QStringList{QStringLiteral("%1|%2|%3|57|N|True").arg(MobEwes).arg(PdkTop).arg(d22)});
    // Counting rows with numrecs set accepts both outcomes for the day the job left: the diary row
    // gone, or still there with its mark cleared.
    EXPECT_EQ(
        Scalar(
            QStringLiteral("SELECT Count(*) FROM LA_Diary WHERE TheDate = %1 AND numrecs <> 0").arg(double(Day(20)))),
        QStringLiteral("0"));
    EXPECT_EQ(
        Scalar(
            QStringLiteral("SELECT Count(*) FROM LA_Diary WHERE TheDate = %1 AND numrecs <> 0").arg(double(Day(22)))),
        QStringLiteral("1"));
    // One row under the same job number after the edits: the rewrites neither lost the ration
    // detail nor doubled it.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT JobNo, Purpose, NumberOfDeaths FROM LS_RationDetails")),
              QStringList{QStringLiteral("%1|Dogs|2").arg(job)});
    ExpectRebuildKeepsStocking();
}

TEST_F(AlterNumbers, TheNewTallyOverTheTenCounts)
{
    std::unique_ptr<TDeathsFrm> p = NewPage();
    ASSERT_TRUE(p->SelectMob(MobEwes, PdkTop));
    // Each case starts from 50 head with one box filled, so 3 gives 47 or 53 according to the
    // box's direction. Removing 51 would leave -1 and is shown as N/A, while removing 50 leaves a
    // valid 0. A zero in a box counts as nothing entered and also gives N/A.
    const struct {
        const char *Box;
        int Value;
        const char *Shown;
    } cases[] = {
        {"edtDeaths", 3, "47"},  {"edtReinstDeaths", 3, "53"}, {"edtRations", 3, "47"},  {"edtReinstRations", 3, "53"},
        {"edtLosses", 3, "47"},  {"edtFound", 3, "53"},        {"edtStraysIn", 3, "53"}, {"edtStraysRemoved", 3, "47"},
        {"edtAlter", 3, "53"},   {"edtRemove", 3, "47"},       {"edtRemove", 51, "N/A"}, {"edtRemove", 50, "0"},
        {"edtDeaths", 0, "N/A"},
    };
    for (const auto &c : cases) {
        // All counts are cleared first; otherwise the 3 from one case would carry over into the
        // next one's tally.
        p->SetCounts({});
        auto *box = p->findChild<TRightEdit *>(QLatin1String(c.Box));
        ASSERT_TRUE(box) << c.Box;
        box->SetValue(c.Value);
        // The text is read before UpdateNewTally is called, which proves that SetValue alone
        // refreshes the tally.
        EXPECT_EQ(p->NewTally->text(), QLatin1String(c.Shown)) << c.Box << " " << c.Value;
        // The result of UpdateNewTally says whether there is a valid tally, so it is true for 0
        // and false for N/A.
        EXPECT_EQ(p->UpdateNewTally(), QLatin1String(c.Shown) != QStringLiteral("N/A")) << c.Box;
    }
}

TEST_F(AlterNumbers, AnotherMobAsksBeforeTheCountsAreLost)
{
    std::unique_ptr<TDeathsFrm> p = NewPage();
    ASSERT_TRUE(p->SelectMob(MobEwes, PdkTop));
    p->edtLosses->SetValue(2);
    // No and Cancel keep the mob and what was typed.
    for (int answer : {VekMessage::mrNo, VekMessage::mrCancel}) {
        // The answer is queued before the selection, because the question is asked and answered
        // inside SelectMob.
        Shell.MessageAnswers << answer;
        // SelectMob returns true even when the change is declined. The mob actually in force has
        // to be read from SelectedMob.
        ASSERT_TRUE(p->SelectMob(MobRams, PdkTop));
        EXPECT_EQ(Shell.Messages.last().Heading, QStringLiteral("Mob change"));
        EXPECT_EQ(Shell.Messages.last().Text, QStringLiteral("Selecting another mob will cause you to lose your "
                                                             "current data, do you want to continue?"));
        ASSERT_TRUE(p->SelectedMob());
        EXPECT_EQ(p->SelectedMob()->MobID, MobEwes);
        EXPECT_EQ(p->edtLosses->ValueasInt(), 2);
    }
    Shell.MessageAnswers << VekMessage::mrYes;
    ASSERT_TRUE(p->SelectMob(MobRams, PdkTop));
    EXPECT_EQ(p->SelectedMob()->MobID, MobRams);
    EXPECT_EQ(p->edtLosses->ValueasInt(), 0);
    EXPECT_EQ(p->NewTally->text(), QStringLiteral("N/A"));
    // The wizard's shared list must hold the rams alone: the new mob replaces the ewes there
    // instead of being added.
    ASSERT_EQ(LSJobServices::LSWizardData().Mobs.Count(), 1);
    EXPECT_EQ(LSJobServices::LSWizardData().Mobs.Objects(0)->MobID, MobRams);
}

TEST_F(AlterNumbers, TheCausesFollowTheDeathsUntilTheyAreSplit)
{
    std::unique_ptr<TDeathsFrm> p = NewPage();
    ASSERT_TRUE(p->SelectMob(MobEwes, PdkTop));
    EXPECT_FALSE(p->btDeathDetails->isEnabled());
    p->edtDeaths->SetValue(5);
    EXPECT_TRUE(p->btDeathDetails->isEnabled());
    // Until a split is made, the deaths are staged as one row under fate 0 with the full number.
    EXPECT_EQ(LSNumberChanges::StagedCauses(0), (LSNumberChanges::TStagedCauses{{0, 5}}));
    // Raising 5 to 6 replaces that row; adding to it would give 11.
    p->edtDeaths->SetValue(6);
    EXPECT_EQ(LSNumberChanges::StagedCauses(0), (LSNumberChanges::TStagedCauses{{0, 6}}));
    EXPECT_TRUE(p->CheckDetailsMatch());
    // Split in the dialog: the rows stay as split when the deaths change, and the check refuses the difference.
    p->ExecDeathCauses = [](int, TDeathCauseRows &Rows, int &Total) {
        Rows = {TDeathCauseRow{0, 4}, TDeathCauseRow{7, 2}};
        Total = 6;
        return true;
    };
    p->btDeathDetailsClick();
    // The split adds up to 4 + 2 = 6 and stays as it was, so 7 deaths no longer match.
    p->edtDeaths->SetValue(7);
    EXPECT_EQ(LSNumberChanges::StagedCauses(0), (LSNumberChanges::TStagedCauses{{0, 4}, {7, 2}}));
    EXPECT_FALSE(p->CheckDetailsMatch());
    EXPECT_EQ(Shell.Messages.last().Heading, QStringLiteral("Problem"));
    EXPECT_EQ(Shell.Messages.last().Text,
              QStringLiteral("Please check that the number of Deaths matches the number specified in the details"));
    // A cancelled dialog keeps the rows but its total.
    p->ExecDeathCauses = [](int, TDeathCauseRows &, int &Total) {
        Total = 7;
        return false;
    };
    p->btDeathDetailsClick();
    // The check compares the deaths with the total the dialog handed back, here 7 with 7, and not
    // with the sum of the rows, which is still 6.
    EXPECT_TRUE(p->CheckDetailsMatch());
    EXPECT_EQ(LSNumberChanges::StagedCauses(0).size(), 2);
}

TEST_F(AlterNumbers, AMobOnAgistmentTakesNoRations)
{
    // Away on agistment: not listed; on agistment within the business: listed, without rations.
    Exec(QStringLiteral("UPDATE LS_MobsList SET OnAgistment = -1 WHERE MobID = %1").arg(MobRams));
    // The page is a temporary that is gone after this line. The next one is built after the second
    // update, because the mobs are read when the farm is loaded.
    EXPECT_FALSE(NewPage()->SelectMob(MobRams, PdkTop));
    // OnAgistment is still set from the first update; it is the two flags together that put the
    // mob back in the list.
    Exec(QStringLiteral("UPDATE LS_MobsList SET InternalAgistment = -1 WHERE MobID = %1").arg(MobRams));
    std::unique_ptr<TDeathsFrm> p = NewPage();
    ASSERT_TRUE(p->SelectMob(MobRams, PdkTop));
    EXPECT_FALSE(p->edtRations->isEnabled());
    EXPECT_FALSE(p->edtReinstRations->isEnabled());
    // Going back to the ewes shows that the ration boxes are set anew for each mob and do not stay
    // disabled.
    ASSERT_TRUE(p->SelectMob(MobEwes, PdkTop));
    EXPECT_TRUE(p->edtRations->isEnabled());
}

TEST_F(AlterNumbers, AFailureHalfWayKeepsThePageAndChangesNothing)
{
    QStringList before;
    int job = 0;
    // Makes a step that commits against an injected fault and checks that page, counts and tables
    // are as before. Trigger and Routine are copied into the step since it runs after this call
    // has returned; the snapshot is shared by reference.
    auto fail = [&](const QString &Trigger, const QString &Routine) {
        return [&, Trigger, Routine] {
            auto *p = Page<TDeathsFrm>();
            ASSERT_TRUE(p);
            before = Everything();
            Raw(Trigger);
            // Cleared right before the click, so that entry 0 is the report of this commit.
            Shell.Traps.clear();
            WizardForm->Commit->click();
            // The same page object must still be shown, so the typed counts remain available for
            // another try.
            EXPECT_EQ(Page<TDeathsFrm>(), p);
            EXPECT_EQ(p->Counts(), TheChange());
            ASSERT_FALSE(Shell.Traps.isEmpty());
            EXPECT_EQ(Shell.Traps[0].Routine, Routine);
            EXPECT_EQ(Everything(), before);
            Raw(QStringLiteral("DROP TRIGGER InjectedFault"));
        };
    };
    // In SQLite, RAISE(ABORT) undoes only the failing statement and leaves earlier ones of the
    // transaction in place. The unchanged snapshot therefore shows that the save rolled back the
    // rows it had already written.
    const QString stockingFault =
        QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON LS_StkdPdks BEGIN SELECT RAISE(ABORT, "
                       "'injected fault'); END");
    const QString routine = QStringLiteral("Error occurred in Alter Mob Numbers PanelPost, please report");
    // The run ends in true because the step after the fault, with the trigger dropped, commits
    // again from the same page and succeeds.
    EXPECT_TRUE(Run({
        FirstPage(0.5, nullptr, QStringLiteral("Alter Mob Numbers")),
        [&] {
            TDeathsFrm *p = EwesChosen();
            ASSERT_TRUE(p);
            p->SetCounts(TheChange());
            // The causes are set without the dialog. Rows, total and deaths all have to say 3, and
            // StoreCauseRows passes the rows on for the save.
            p->Causes = {TDeathCauseRow{0, 3}};
            p->CausesTotal = 3;
            p->StoreCauseRows();
        },
        // The statistics row is written; the re-stock fails.
        fail(stockingFault, routine),
        [&] { WizardForm->Commit->click(); },
        [&] { job = Scalar(QStringLiteral("SELECT Max(JobNo) FROM LS_MobStats WHERE ActivityID = 1154")).toInt(); },
    }));
    ASSERT_GT(job, 0);
    // The edit fails after the job was deleted: the old job stands.
    EXPECT_FALSE(Edit(job, {EditFirstPage(0), [&] {
                                auto *p = Page<TDeathsFrm>();
                                ASSERT_TRUE(p);
                                // A changed count is needed here; an edit without one writes
                                // nothing and would never reach the fault.
                                p->edtFound->SetValue(5);
                                TNumberCounts c = TheChange();
                                c.Found = 5;
                                before = Everything();
                                Raw(stockingFault);
                                Shell.Traps.clear();
                                WizardForm->Commit->click();
                                EXPECT_EQ(Page<TDeathsFrm>(), p);
                                EXPECT_EQ(p->Counts(), c);
                                ASSERT_FALSE(Shell.Traps.isEmpty());
                                EXPECT_EQ(Shell.Traps[0].Routine, routine);
                                EXPECT_EQ(Everything(), before);
                                Raw(QStringLiteral("DROP TRIGGER InjectedFault"));
                            }}));
    // The end of the row is Found, StraysIn and StraysOut: Found is still the 4 of the first save,
    // not the 5 from the failed edit.
    EXPECT_TRUE(StatsRow(job).contains(QStringLiteral("|4|0|0"))) << StatsRow(job).toStdString();

    // The job cannot be deleted for its rewrite: its own report, and nothing of the job is lost.
    EXPECT_FALSE(Edit(job, {EditFirstPage(0), [&] {
                                auto *p = Page<TDeathsFrm>();
                                ASSERT_TRUE(p);
                                p->edtFound->SetValue(5);
                                before = Everything();
                                Raw(QStringLiteral("CREATE TRIGGER InjectedFault BEFORE DELETE ON LS_MobStats BEGIN "
                                                   "SELECT RAISE(ABORT, 'injected fault'); END"));
                                Shell.Traps.clear();
                                WizardForm->Commit->click();
                                // Dropped straight after the click, before any ASSERT can leave
                                // the step with the trigger still in place.
                                Raw(QStringLiteral("DROP TRIGGER InjectedFault"));
                                EXPECT_EQ(Page<TDeathsFrm>(), p);
                                // Exactly one report: the failed delete speaks for itself, and the
                                // page must not add its own PanelPost report to it.
                                ASSERT_EQ(Shell.Traps.size(), 1) << Shell.TrapTexts().join(u'\n').toStdString();
                                EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("ls_Globals.DeleteLSJob()"));
                                EXPECT_EQ(Everything(), before);
                            }}));
}

TEST_F(AlterNumbers, WithoutTheWriteRightAnEditIsOnlyShown)
{
    int job = 0;
    ASSERT_TRUE(Run({
        FirstPage(0.5, nullptr, QStringLiteral("Alter Mob Numbers")),
        [&] {
            TDeathsFrm *p = EwesChosen();
            ASSERT_TRUE(p);
            p->edtFound->SetValue(3);
            WizardForm->Commit->click();
        },
        [&] { job = Scalar(QStringLiteral("SELECT Max(JobNo) FROM LS_MobStats WHERE ActivityID = 1154")).toInt(); },
    }));
    const QStringList before = Everything();
    // The right is taken away only after the save, because the test needs a stored job to open.
    UserCaps::Permissions()->Livestock->SetWrite(false);
    EXPECT_FALSE(Edit(job, {EditFirstPage(0), [&] {
                                auto *p = Page<TDeathsFrm>();
                                ASSERT_TRUE(p);
                                // isVisibleTo asks about the notice relative to the page, so the
                                // answer does not depend on whether the page's own parents are on
                                // screen.
                                EXPECT_TRUE(p->stOnlyView->isVisibleTo(p));
                                EXPECT_EQ(p->edtFound->ValueasInt(), 3);
                                EXPECT_FALSE(p->edtFound->isEnabled());
                                EXPECT_FALSE(p->cbFarm->isEnabled());
                                // Clicking a disabled button does nothing in Qt, so the step calls
                                // PanelPost itself to reach the save code.
                                EXPECT_FALSE(WizardForm->Commit->isEnabled());
                                // Even a save asked for writes nothing.
                                p->PanelPost();
                            }}));
    EXPECT_EQ(Everything(), before);
}
