// Number changes with individual animals: after the counts the wizard goes on to the animal page, one row per count;
// strays removed beyond the mob's unidentified head are refused; the save records what the job did to each animal
// chosen (a new tag added to the mob, a ewe dead of the cause given, a lost one found) beside the mob rows of a job
// without animals; a removal, a ration and a loss take their ewes off the mob and reinstated deaths and rations
// bring theirs back; an edit that exchanges the dead ewe gives the first one its life back; a failure at the second
// animal leaves every table as it was.

#include "tests/vek/lswizard/LSWizardFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "vek/animals/RegisterUtils.h"
#include "vek/animals/Whereabouts.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSAnimalContext.h"
#include "vek/livestock/LSEditRecs.h"
#include "vek/lswizard/AlterNumbersPage.h"
#include "vek/lswizard/SelectAnimalPage.h"

#include <QListWidget>

using namespace LSAnimalContext;

namespace {

// Sets up three tagged ewes in a mob of 50, a tag on no mob and a lost ewe, then runs the wizard
// from the counts to the animal page. The helpers drive the grid and the two lists as a user would
// and read the saved job back as rows of text. In those rows -99 stands for no mob, and -9 for an
// animal gone from its mob by death, loss or rations.
class AlterAnimals : public LSWizardRun {
protected:
    void SetUp() override
    {
        LSWizardRun::SetUp();
        ProgramOptions::Flags().LSMultiSelectAlterNum = false;
        ProgramOptions::LastInputs().UseIAR = true;
        // Three of the 50 ewes get a tag, which leaves the 47 unidentified head the counts step
        // relies on.
        for (int id : {71, 72, 73})
            AddAnimal(id, QStringLiteral("EW%1").arg(id), MobEwes, PdkTop, 0);
        // A tag on no mob, and a ewe lost from the mob on the 12th.
        AddAnimal(91, QStringLiteral("NEW91"), -99, -99, 0);
        AddAnimal(95, QStringLiteral("LOST95"), -9, -9, 5);
        // The lost ewe's own row holds just -9, so the mob she was lost from is known from these
        // movements alone: in on the 10th, out on the 12th.
        Whereabouts::InsertSAStkdPdkRow(95, 0, 1, 0, Day(10), -99, -99, MobEwes, PdkTop, 0);
        Whereabouts::InsertSAStkdPdkRow(95, 0, 2, 0, Day(12), MobEwes, PdkTop, -9, -9, 0);
    }
    void TearDown() override
    {
        ProgramOptions::LastInputs().UseIAR = false;
        // The job's animal context is shared, so it is dropped before the next test can find
        // animals picked in this one.
        AnimalJobContext().reset();
        LSWizardRun::TearDown();
    }
    void AddAnimal(int ID, const QString &VID, int MobID, int PdkID, int Status)
    {
        Exec(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, Sex, MobID, PdkID, Status) "
                            "VALUES (1, %1, '%2', 'F', %3, %4, %5)")
                 .arg(ID)
                 .arg(VID)
                 .arg(MobID)
                 .arg(PdkID)
                 .arg(Status));
        // An animal in a mob gets the movement that brought it there. For -99 or -9 nothing is
        // written, and the caller adds whatever history the case needs.
        if (MobID > 0)
            Whereabouts::InsertSAStkdPdkRow(ID, 0, 1, 0, Day(10), -99, -99, MobID, PdkID, 0);
    }
    // One death (a fox), one added, one found on the ewes: 50 become 51.
    std::function<void()> Counts()
    {
        // Returned as a step so that two tests can share it; it ends by clicking Next, which
        // brings up the animal page.
        return [this] {
            auto *p = Page<TDeathsFrm>();
            ASSERT_TRUE(p);
            p->cbFarm->setCurrentIndex(p->cbFarm->findText(FarmRiverName));
            // Called directly, so the mobs are filled for the farm before SelectMob looks for one.
            p->cbFarmChange();
            ASSERT_TRUE(p->SelectMob(MobEwes, PdkTop));
            // 47 of the 50 are unidentified: 48 strays cannot be removed.
            p->edtStraysRemoved->SetValue(48);
            p->CountChanged();
            // The refused count goes back to zero, so it plays no part in the tally below.
            EXPECT_EQ(p->edtStraysRemoved->ValueasInt(), 0);
            ASSERT_FALSE(Shell.Messages.isEmpty());
            EXPECT_TRUE(Shell.TakeMessageTexts().last().startsWith(
                QStringLiteral("There are 47 unidentified animals in Mob %1, Paddock Top.")
                    .arg(RegisterUtils::GetMobCode(MobEwes))));
            p->edtDeaths->SetValue(1);
            // Takes the place of the dialog for the causes and must be set before the button is
            // clicked. It gives one head to cause 7, which reappears as the dead ewe's fate in the
            // saved rows.
            p->ExecDeathCauses = [](int, TDeathCauseRows &Rows, int &Total) {
                Rows = {TDeathCauseRow{7, 1}};
                Total = 1;
                return true;
            };
            p->btDeathDetails->click();
            LSNumberChanges::TNumberCounts c;
            c.Deaths = 1;
            c.Add = 1;
            c.Found = 1;
            p->SetCounts(c);
            // 50 - 1 dead + 1 added + 1 found = 51.
            EXPECT_EQ(p->NewTally->text(), QStringLiteral("51"));
            // The counts alone cannot be saved here; the animals behind them are picked on the
            // next page.
            EXPECT_FALSE(WizardForm->Commit->isEnabled());
            EXPECT_TRUE(WizardForm->Next->isEnabled());
            WizardForm->Next->click();
        };
    }
    // Sorted, so the checks do not depend on the order in which the page fills its lists.
    static QStringList Items(QListWidget *L)
    {
        QStringList out;
        for (int i = 0; i < L->count(); ++i)
            out << L->item(i)->text();
        out.sort();
        return out;
    }
    // Selects a count and then refreshes the lists and details explicitly. Row 0 holds the
    // headings, so the counts start at row 1.
    static void PickRow(TfmSelectAnimal *P, int Row)
    {
        P->GetGrid()->SetRow(Row);
        P->FillAnimalLists();
        P->UpdateDetails();
    }
    // Include moves from the left list to the right, otherwise back. Items not named are
    // deselected first, so an earlier selection cannot come along; a name that is not in the list
    // is passed over without an error.
    static void Move(TfmSelectAnimal *P, bool Include, const QStringList &VIDs)
    {
        QListWidget *l = Include ? P->lbxLeft : P->lbxRight;
        for (int i = 0; i < l->count(); ++i)
            l->item(i)->setSelected(VIDs.contains(l->item(i)->text()));
        Include ? P->btnIncludeClick() : P->btnExcludeClick();
    }
    // One row for each animal of the job: animal, alter type, comment, mob and paddock it came
    // from and went to, then where it is now, its status and fate. The joins are inner, so an
    // animal whose movement was not written drops out and the comparison fails. Nz turns an empty
    // fate into 0.
    QStringList AnimalRows(int JobNo) const
    {
        return QueryRows(QStringLiteral("SELECT J.AnimalID, J.AlterType, J.Comment, S.FromMobID, S.FromPdkID, "
                                        "S.ToMobID, S.ToPdkID, A.MobID, A.PdkID, A.Status, Nz(A.FateID, 0) FROM "
                                        "(SA_Jobs AS J INNER JOIN SA_StkdPdks AS S ON (S.AnimalID = J.AnimalID AND "
                                        "S.JobNo = J.JobNo)) INNER JOIN SA_AllAnimals AS A ON A.AnimalID = J.AnimalID "
                                        "WHERE J.JobNo = %1 ORDER BY J.AnimalID")
                             .arg(JobNo));
    }
    // The contents of the mob and animal tables a save writes to, in a fixed order, so two
    // snapshots can be compared as a whole.
    QStringList Snapshot() const
    {
        QStringList rows;
        for (const char *table : {"LS_StkdPdks", "LS_MobStats", "SA_Jobs", "SA_StkdPdks", "SA_AllAnimals"})
            rows += QueryRows(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(QLatin1String(table)));
        return rows;
    }
    // Opens the job's mob record and edits it through the diary. The query has to stay open while
    // the wizard runs, as the edit works on the record it stands on.
    bool Edit(int JobNo, std::vector<std::function<void()>> Steps)
    {
        std::unique_ptr<TovQuery> entry =
            dbUtil::OpenQuery(QStringLiteral("SELECT * FROM LS_MobStats WHERE JobNo = %1").arg(JobNo));
        return RunWizardSteps(Steps, [&] { return LSEditRecs::EditLSDiaryEntry(entry.get(), 33); });
    }
};

// Saves one dead, one added and one found animal, then edits the job so that a different ewe is
// the dead one.
TEST_F(AlterAnimals, TheAnimalsOfEachCountAreRecordedAndAnEditExchangesTheDeadEwe)
{
    const bool saved = Run({
        FirstPage(0.5, nullptr, QStringLiteral("Alter Mob Numbers")),
        Counts(),
        [] {
            auto *p = Page<TfmSelectAnimal>();
            ASSERT_TRUE(p);
            TovStringGrid *g = p->GetGrid();
            // The heading and one row for each of the three counts that are not zero.
            ASSERT_EQ(g->RowCount(), 4);
            EXPECT_EQ(g->Cells(0, 1) + "," + g->Cells(0, 2) + "," + g->Cells(0, 3),
                      QStringLiteral("Added to Original Number,Deaths,Found"));
            PickRow(p, 1);
            // A count offers just the animals that fit it: the tag on no mob for an addition, the
            // mob's own ewes for a death, the lost ewe for a find.
            EXPECT_EQ(Items(p->lbxLeft), QStringList{"NEW91"});
            Move(p, true, {"NEW91"});
            PickRow(p, 2);
            EXPECT_EQ(Items(p->lbxLeft), (QStringList{"EW71", "EW72", "EW73"}));
            EXPECT_EQ(p->lblRightList->text(), QStringLiteral("Animals that were <b>Dead</b>:"));
            Move(p, true, {"EW72"});
            EXPECT_EQ(g->Cells(2, 2) + "|" + g->Cells(3, 2), "1|0");
            PickRow(p, 3);
            EXPECT_EQ(Items(p->lbxLeft), QStringList{"LOST95"});
            Move(p, true, {"LOST95"});
            // Now that all three counts have their animal, the job can be saved.
            EXPECT_TRUE(WizardForm->Commit->isEnabled());
            Shot(WizardForm, QStringLiteral("ls_select_animals_adjust.png"));
            WizardForm->Commit->click();
        },
    });
    EXPECT_TRUE(saved);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // The job just saved is the highest number under this activity.
    const int job = Scalar(QStringLiteral("SELECT Max(JobNo) FROM LS_MobStats WHERE ActivityID = 1154")).toInt();
    // Mob and paddock as they appear in a row; arg() fills both places marked %1 in an expected
    // row at once.
    const QString ewes = QStringLiteral("%1|%2").arg(MobEwes).arg(PdkTop);
    // EW72 went from the ewes to -9 with status 3 and fate 7. The added and the found animal have
    // 0 as their origin, end up on the ewes and have status 0.
    EXPECT_EQ(AnimalRows(job), (QStringList{QStringLiteral("72|2|2|%1|-9|-9|-9|-9|3|7").arg(ewes),
                                            QStringLiteral("91|0|0|0|0|%1|%1|0|0").arg(ewes),
                                            QStringLiteral("95|7|7|0|0|%1|%1|0|0").arg(ewes)}));
    // The mob's numbers are those of a job without animals.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Deaths, [Add], Found, CurrentMobTally FROM LS_MobStats WHERE JobNo = "
                                       "%1")
                            .arg(job)),
              QStringList{QStringLiteral("1|1|1|50")});
    ExpectRebuildKeepsStocking();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT numrecs FROM LA_Diary WHERE TheDate = %1").arg(double(Day(20)))),
              QStringLiteral("True"));

    // The edit: EW71 died, not EW72.
    Shell.TakeMessageTexts();
    // The first two pages are passed unchanged, so the counts stay and the difference comes from
    // the animals alone.
    const bool edited = Edit(job, {
                                      [] { WizardForm->Next->click(); },
                                      [] {
                                          ASSERT_TRUE(Page<TDeathsFrm>());
                                          EXPECT_TRUE(WizardForm->Next->isEnabled());
                                          WizardForm->Next->click();
                                      },
                                      [] {
                                          auto *p = Page<TfmSelectAnimal>();
                                          ASSERT_TRUE(p);
                                          // The saved ewe comes back on the right. She is returned
                                          // before EW71 is moved across, as the count is still one
                                          // death.
                                          PickRow(p, 2);
                                          EXPECT_EQ(Items(p->lbxRight), QStringList{"EW72"});
                                          Move(p, false, {"EW72"});
                                          Move(p, true, {"EW71"});
                                          PickRow(p, 1);
                                          // A row that is not touched keeps the animal saved with
                                          // it.
                                          EXPECT_EQ(Items(p->lbxRight), QStringList{"NEW91"});
                                          EXPECT_TRUE(WizardForm->Commit->isEnabled());
                                          WizardForm->Commit->click();
                                      },
                                  });
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // The wizard has closed, so the edit went through and did not stop on a page.
    EXPECT_FALSE(WizardForm);
    static_cast<void>(edited);
    // EW72 has no row left in the job and EW71 stands in her place with the same cause; the other
    // two are unchanged.
    EXPECT_EQ(AnimalRows(job), (QStringList{QStringLiteral("71|2|2|%1|-9|-9|-9|-9|3|7").arg(ewes),
                                            QStringLiteral("91|0|0|0|0|%1|%1|0|0").arg(ewes),
                                            QStringLiteral("95|7|7|0|0|%1|%1|0|0").arg(ewes)}));
    // EW72 is back with the ewes and has status 0 again.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, PdkID, Status FROM SA_AllAnimals WHERE AnimalID = 72")),
              QStringList{QStringLiteral("%1|0").arg(ewes)});
    ExpectRebuildKeepsStocking();
}

// The kinds that take an animal out of the mob or give one back: a ewe removed, one rationed and one lost, and a
// dead and a rationed ewe of the mob reinstated; each moves and takes its status as its kind says (a reinstated ewe
// keeps the fate it had), and no animal is offered on two rows.
TEST_F(AlterAnimals, RemovalsAndReinstatementsMoveTheirAnimals)
{
    // Status 3 is a dead animal and 4 a rationed one, the same values the saves produce.
    for (const auto &[id, vid, status, fate] : {std::tuple(96, "DEAD96", 3, 7), std::tuple(97, "RAT97", 4, 0)}) {
        // With -9 as the mob no movement is written, so the two below supply the history that ties
        // the animal to the ewes.
        AddAnimal(id, QLatin1String(vid), -9, -9, status);
        Exec(QStringLiteral("UPDATE SA_AllAnimals SET FateID = %1 WHERE AnimalID = %2").arg(fate).arg(id));
        Whereabouts::InsertSAStkdPdkRow(id, 0, 1, 0, Day(10), -99, -99, MobEwes, PdkTop, 0);
        Whereabouts::InsertSAStkdPdkRow(id, 0, 2, 0, Day(12), MobEwes, PdkTop, -9, -9, 0);
    }
    const bool saved = Run({
        FirstPage(0.5, nullptr, QStringLiteral("Alter Mob Numbers")),
        [this] {
            auto *p = Page<TDeathsFrm>();
            ASSERT_TRUE(p);
            p->cbFarm->setCurrentIndex(p->cbFarm->findText(FarmRiverName));
            p->cbFarmChange();
            ASSERT_TRUE(p->SelectMob(MobEwes, PdkTop));
            LSNumberChanges::TNumberCounts c;
            c.Remove = c.ReinstDeaths = c.Rations = c.ReinstRations = c.Losses = 1;
            p->SetCounts(c);
            // 50 - 1 removed + 1 reinstated - 1 rationed + 1 reinstated - 1 lost = 49.
            EXPECT_EQ(p->NewTally->text(), QStringLiteral("49"));
            WizardForm->Next->click();
        },
        [] {
            auto *p = Page<TfmSelectAnimal>();
            ASSERT_TRUE(p);
            // Worked through from top to bottom, as an animal picked on one row is no longer
            // offered on the next: the ewes shrink from three for the removal to two for rations
            // and one for the loss.
            const struct {
                const char *Kind;
                QStringList Offered;
                const char *Picked;
            } rows[] = {{"Removed from Original Number", {"EW71", "EW72", "EW73"}, "EW71"},
                        {"Reinstated Deaths", {"DEAD96"}, "DEAD96"},
                        {"Rations", {"EW72", "EW73"}, "EW72"},
                        {"Reinstated Rations", {"RAT97"}, "RAT97"},
                        {"Lost", {"EW73"}, "EW73"}};
            ASSERT_EQ(p->GetGrid()->RowCount(), 6);
            for (int i = 0; i < 5; ++i) {
                SCOPED_TRACE(rows[i].Kind);
                EXPECT_EQ(p->GetGrid()->Cells(0, i + 1), QLatin1String(rows[i].Kind));
                PickRow(p, i + 1);
                EXPECT_EQ(Items(p->lbxLeft), rows[i].Offered);
                Move(p, true, {QLatin1String(rows[i].Picked)});
            }
            EXPECT_TRUE(WizardForm->Commit->isEnabled());
            WizardForm->Commit->click();
        },
    });
    EXPECT_TRUE(saved);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    const int job = Scalar(QStringLiteral("SELECT Max(JobNo) FROM LS_MobStats WHERE ActivityID = 1154")).toInt();
    const QString ewes = QStringLiteral("%1|%2").arg(MobEwes).arg(PdkTop);
    // The removed ewe goes to -99 and keeps status 0, while the rationed and lost ones go to -9
    // with status 4 and 5. The two reinstated ones return to the ewes with status 0, and the one
    // that had died still shows fate 7.
    EXPECT_EQ(AnimalRows(job), (QStringList{QStringLiteral("71|1|1|%1|-99|-99|-99|-99|0|0").arg(ewes),
                                            QStringLiteral("72|4|4|%1|-9|-9|-9|-9|4|0").arg(ewes),
                                            QStringLiteral("73|6|6|%1|-9|-9|-9|-9|5|0").arg(ewes),
                                            QStringLiteral("96|3|3|0|0|%1|%1|0|7").arg(ewes),
                                            QStringLiteral("97|5|5|0|0|%1|%1|0|0").arg(ewes)}));
    ExpectRebuildKeepsStocking();
}

// Makes the save fail after the first animal has been written and checks that nothing of the job
// remains, neither mob rows nor animal rows.
TEST_F(AlterAnimals, AFailureAtTheSecondAnimalLeavesEveryTable)
{
    QStringList before;
    const bool saved = Run({
        FirstPage(0.5, nullptr, QStringLiteral("Alter Mob Numbers")),
        Counts(),
        [&] {
            auto *p = Page<TfmSelectAnimal>();
            ASSERT_TRUE(p);
            PickRow(p, 1);
            Move(p, true, {"NEW91"});
            PickRow(p, 2);
            Move(p, true, {"EW72"});
            // Taken after the picking and just before the save, so any difference found later
            // comes from the save.
            before = Snapshot();
            // The first insert passes, as no row of operation 1154 exists yet; the second finds
            // one and aborts. In SQLite RAISE(ABORT) undoes just the failing statement, so the
            // rows already written disappear only if the save rolls back its own transaction.
            Raw(QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON SA_Jobs WHEN (SELECT Count(*) FROM "
                               "SA_Jobs WHERE OperationID = 1154) >= 1 BEGIN SELECT RAISE(ABORT, 'injected fault'); "
                               "END"));
            WizardForm->Commit->click();
            // The wizard stays on the same page after the failure.
            EXPECT_EQ(Page<TfmSelectAnimal>(), p);
            ASSERT_FALSE(Shell.Traps.isEmpty());
            EXPECT_EQ(Shell.Traps[0].Routine,
                      QStringLiteral("Error occurred in Alter Mob Numbers PanelPost, please report"));
            // The first animal's rows were written before the fault, so this holds only when they
            // are taken back too.
            EXPECT_EQ(Snapshot(), before);
            // Removed while the wizard is still open, so the trigger cannot affect later writes to
            // the table.
            Raw(QStringLiteral("DROP TRIGGER InjectedFault"));
        },
    });
    // A failed save must not be reported as a saved job.
    EXPECT_FALSE(saved);
}

} // namespace
