// Movements with individual animals: after the movements page the wizard goes on to the animal page, where a whole
// mob moved automatically has its animals shared out over the destinations in list order; a choice changed by
// hand; the save's movement and job rows of each animal with the mob rows of a movement without animals; an edit
// that drops an animal; a failure at the second animal leaving every table as it was; animals picked by hand on the
// move-stock page's animal tab, moved to its one destination.

#include "tests/vek/lswizard/LSWizardFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "vek/animals/AnimalJobs.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/TagFile.h"
#include "vek/animals/Whereabouts.h"
#include "vek/animals/forms/SelectAnimalsFrame.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSAnimalContext.h"
#include "vek/livestock/LSEditRecs.h"
#include "vek/livestock/LSJobAnimals.h"
#include "vek/lswizard/SelectAnimalPage.h"

#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>

using namespace LSAnimalContext;

namespace {

// Drives the livestock wizard through whole movement jobs with identified animals and compares the
// rows it saves. SetUp puts twelve animals into two mobs. Each test then hands Run a list of
// steps, in which a step checks its page and clicks on to the next or commits. The static helpers
// work the pages' grids and lists directly, while AnimalRows, Row and Snapshot turn table rows
// into strings that can be compared whole. Edit reopens a saved job through the diary entry with
// steps of its own. Pages and wizard data are reached through global accessors, so the steps
// depend on running in order.
class MoveAnimals : public LSWizardRun {
protected:
    void SetUp() override
    {
        LSWizardRun::SetUp();
        // Set through the shared last inputs and not on an object of the test, so the setting
        // lasts until TearDown takes it back.
        ProgramOptions::LastInputs().UseIAR = true;
        // Ten identified ewes of the fifty on the top, two wethers of the fifty on the flat.
        for (int id = 71; id <= 80; ++id)
            AddAnimal(id, QStringLiteral("EW%1").arg(id), "F", MobEwes, PdkTop);
        // The wethers have the highest IDs, so they come last wherever rows are ordered by
        // AnimalID; the expected lists are built in that order.
        for (int id : {81, 82})
            AddAnimal(id, QStringLiteral("WE%1").arg(id), "N", MobWethers, PdkFlat);
    }
    void TearDown() override
    {
        // The option and the animal job context outlive a single test. Left as they are, a later
        // test in the same process would start with individual animals switched on and with this
        // job's context.
        ProgramOptions::LastInputs().UseIAR = false;
        AnimalJobContext().reset();
        LSWizardRun::TearDown();
    }
    // Writes the animal twice over: its present mob and paddock in SA_AllAnimals, and a placement
    // row dated Day(10), ahead of the movement on Day(20). No call is made here for a job row; the
    // tests that need one insert it themselves.
    void AddAnimal(int ID, const QString &VID, const char *Sex, int MobID, int PdkID)
    {
        Exec(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, Sex, MobID, PdkID, Status) "
                            "VALUES (1, %1, '%2', '%3', %4, %5, 0)")
                 .arg(ID)
                 .arg(VID)
                 .arg(QLatin1String(Sex))
                 .arg(MobID)
                 .arg(PdkID));
        Whereabouts::InsertSAStkdPdkRow(ID, 0, 1, 0, Day(10), -99, -99, MobID, PdkID, 0);
    }
    // Both mobs to the gully and the ridge, shared out automatically: of each 50, 8 to the gully and 42 to the ridge.
    static std::function<void()> AutoMovements()
    {
        // A failed ASSERT leaves only this lambda, so Next is then not clicked and the wizard does
        // not move on from here.
        return [] {
            auto *p = Page<TMoveMobfrm>();
            ASSERT_TRUE(p);
            EXPECT_TRUE(p->rbAuto->isChecked());
            EXPECT_EQ(p->Grid->Cells(9, 1), QStringLiteral("8"));
            EXPECT_EQ(p->Grid->Cells(9, 2), QStringLiteral("42"));
            // The animals are chosen on the next page.
            EXPECT_FALSE(WizardForm->Commit->isEnabled());
            WizardForm->Next->click();
        };
    }
    // Sorted, so that a comparison tests which animals are listed and not the order in which the
    // list shows them.
    static QStringList Items(QListWidget *L)
    {
        QStringList out;
        for (int i = 0; i < L->count(); ++i)
            out << L->item(i)->text();
        out.sort();
        return out;
    }
    // Finds a row by mob and destination together, since one mob has a row for each destination.
    // The search starts at 1, past the heading, and skips rows without an object. It returns -1
    // when nothing matches, so a result above 0 is a real row.
    static int RowOf(TfmSelectAnimal *P, int MobID, int Dest)
    {
        TovStringGrid *g = P->GetGrid();
        for (int r = 1; r < g->RowCount(); ++r)
            if (auto *row = static_cast<TGridObj *>(g->Objects(0, r));
                row && row->MobID == MobID && RowDestPdkID(*row) == Dest)
                return r;
        return -1;
    }
    static void PickRow(TfmSelectAnimal *P, int Row)
    {
        // The row has to be set before the two calls: the lists and details are those of the
        // grid's current row, and they are refreshed here by hand.
        P->GetGrid()->SetRow(Row);
        P->FillAnimalLists();
        P->UpdateDetails();
    }
    // Sets the selection to exactly these Visual IDs, as each other item is deselected. An ID that
    // is not in the list is passed over silently, so a wrong name shows up only in the checks that
    // follow. Click, further down, toggles instead.
    static void Choose(QListWidget *L, const QStringList &VIDs)
    {
        for (int i = 0; i < L->count(); ++i)
            L->item(i)->setSelected(VIDs.contains(L->item(i)->text()));
    }
    QStringList AnimalRows(int JobNo) const
    {
        // The inner joins drop an animal that lacks its placement row, its job row or its register
        // row. A missing row in one of the three tables therefore shows up as a missing string.
        return QueryRows(QStringLiteral("SELECT S.AnimalID, S.FromMobID, S.FromPdkID, S.ToMobID, S.ToPdkID, "
                                        "S.OperationID, J.OperationID, J.SAID, A.MobID, A.PdkID, A.Status FROM "
                                        "(SA_StkdPdks AS S INNER JOIN SA_Jobs AS J ON (J.AnimalID = S.AnimalID AND "
                                        "J.JobNo = S.JobNo)) INNER JOIN SA_AllAnimals AS A ON A.AnimalID = S.AnimalID "
                                        "WHERE S.JobNo = %1 ORDER BY S.AnimalID")
                             .arg(JobNo));
    }
    QString Row(int ID, int Mob, int From, int To) const
    {
        // The fields follow the columns selected in AnimalRows. The mob stands in three places
        // because a movement changes the paddock and not the mob, and QString::arg fills each %2
        // in one call. Ewe 71 moved to the ridge gives 71, then mob, top, mob, ridge, twice 1153,
        // 0, mob, ridge and 0.
        return QStringLiteral("%1|%2|%3|%2|%4|1153|1153|0|%2|%4|0").arg(ID).arg(Mob).arg(From).arg(To);
    }
    // Holds the full contents of the five tables in a fixed order, so two snapshots are equal only
    // if the listed rows agree in each column.
    QStringList Snapshot() const
    {
        QStringList rows;
        for (const char *table : {"LS_StkdPdks", "LS_Moves", "SA_Jobs", "SA_StkdPdks", "SA_AllAnimals"})
            rows += QueryRows(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(QLatin1String(table)));
        return rows;
    }
    // The query stays owned here while the steps run; the edit gets only a plain pointer to it.
    // The steps are for the pages of the reopened job, beginning with the first page.
    bool Edit(int JobNo, std::vector<std::function<void()>> Steps)
    {
        std::unique_ptr<TovQuery> entry =
            dbUtil::OpenQuery(QStringLiteral("SELECT * FROM LS_Moves WHERE JobNo = %1").arg(JobNo));
        return RunWizardSteps(Steps, [&] { return LSEditRecs::EditLSDiaryEntry(entry.get(), 24); });
    }
    // Takes the highest job number for the job just saved, so it has to be called after a
    // successful run and before another job is made.
    int MoveJob() { return Scalar(QStringLiteral("SELECT Max(JobNo) FROM LS_Moves")).toInt(); }
};

TEST_F(MoveAnimals, WholeMobsShareTheirAnimalsInListOrderAndAnEditDropsOne)
{
    const bool saved = Run({
        FirstPage(0.5),
        ChooseMobs({{MobEwes, PdkTop}, {MobWethers, PdkFlat}}, {PdkRidge, PdkGully}, false),
        AutoMovements(),
        [this] {
            auto *p = Page<TfmSelectAnimal>();
            ASSERT_TRUE(p);
            EXPECT_EQ(p->pnlTitle->text(), QStringLiteral("Select Animals for Destination Paddock"));
            // One row per mob and destination; the first eight ewes to the gully, the last two to the ridge.
            const int ewesGully = RowOf(p, MobEwes, PdkGully), ewesRidge = RowOf(p, MobEwes, PdkRidge);
            // RowOf gives -1 for a missing row, so the test stops here before using it as a grid
            // row.
            ASSERT_GT(ewesGully, 0);
            ASSERT_GT(ewesRidge, 0);
            // The heading and four rows: two mobs times two destinations.
            EXPECT_EQ(p->GetGrid()->RowCount(), 5);
            PickRow(p, ewesRidge);
            EXPECT_EQ(Items(p->lbxRight), (QStringList{"EW79", "EW80"}));
            EXPECT_EQ(p->lblRightList->text(), QStringLiteral("Animals moved to <b>Ridge</b>:"));
            PickRow(p, ewesGully);
            EXPECT_EQ(Items(p->lbxRight).size(), 8);
            // Column 4 counts the identified animals chosen and column 5 the unidentified ones
            // that make up the number: 8 to move less 8 chosen leaves 0.
            EXPECT_EQ(p->GetGrid()->Cells(4, ewesGully) + "|" + p->GetGrid()->Cells(5, ewesGully), "8|0");
            EXPECT_TRUE(WizardForm->Commit->isEnabled());
            // EW71 goes to the ridge instead: the gully then moves one unidentified ewe, the ridge 39.
            Choose(p->lbxRight, {"EW71"});
            // Excluding comes first: once out of the gully's right list, EW71 is offered in the
            // left list of the same mob's ridge row.
            p->btnExcludeClick();
            EXPECT_EQ(p->GetGrid()->Cells(5, ewesGully), QStringLiteral("1"));
            PickRow(p, ewesRidge);
            Choose(p->lbxLeft, {"EW71"});
            p->btnIncludeClick();
            // The ridge had EW79 and EW80, so EW71 makes three, and 42 less 3 leaves 39. With the
            // gully's one that is 40 unidentified ewes, which is what the mob of 50 has beside its
            // ten identified.
            EXPECT_EQ(p->GetGrid()->Cells(4, ewesRidge) + "|" + p->GetGrid()->Cells(5, ewesRidge), "3|39");
            EXPECT_TRUE(WizardForm->Commit->isEnabled());
            Shot(WizardForm, QStringLiteral("ls_select_animals_move.png"));
            WizardForm->Commit->click();
        },
    });
    EXPECT_TRUE(saved);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    const int job = MoveJob();
    QStringList want;
    // The gully took the first eight, 71 to 78; 79 and 80 fell to the ridge, and 71 was moved
    // there by hand. Both wethers are within the first eight of their mob, so both go to the
    // gully.
    for (int id = 71; id <= 80; ++id)
        want << Row(id, MobEwes, PdkTop, id == 71 || id >= 79 ? PdkRidge : PdkGully);
    want << Row(81, MobWethers, PdkFlat, PdkGully) << Row(82, MobWethers, PdkFlat, PdkGully);
    EXPECT_EQ(AnimalRows(job), want);
    // The mob rows are those of a movement without animals.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, FromPdkID, ToPdkID, Tally FROM LS_Moves WHERE JobNo = %1 ORDER "
                                       "BY MobID, ToPdkID")
                            .arg(job)),
              (QStringList{QStringLiteral("%1|%2|%3|42").arg(MobEwes).arg(PdkTop).arg(PdkRidge),
                           QStringLiteral("%1|%2|%3|8").arg(MobEwes).arg(PdkTop).arg(PdkGully),
                           QStringLiteral("%1|%2|%3|42").arg(MobWethers).arg(PdkFlat).arg(PdkRidge),
                           QStringLiteral("%1|%2|%3|8").arg(MobWethers).arg(PdkFlat).arg(PdkGully)}));
    ExpectRebuildKeepsStocking();
    // The diary holds the day with its movements.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT movrecs FROM LA_Diary WHERE TheDate = %1").arg(double(Day(20)))),
              QStringLiteral("True"));

    // The edit shows the job's animals chosen where they went; one wether stays behind, and WE82 with it.
    const bool edited = Edit(job, {
                                      [] { WizardForm->Next->click(); },
                                      [] {
                                          ASSERT_TRUE(Page<TMoveStockFrm>());
                                          WizardForm->Next->click();
                                      },
                                      [] {
                                          auto *p = Page<TMoveMobfrm>();
                                          ASSERT_TRUE(p);
                                          // Automatic sharing is chosen before the number is
                                          // changed, so that the new total is shared out again: 49
                                          // less the gully's 8 leaves 41 for the ridge.
                                          p->rbAuto->click();
                                          p->Grid->SetRow(1);
                                          p->Grid->SetCells(7, 1, QStringLiteral("49"));
                                          bool accept = true;
                                          // SetCells only puts the text into the cell. Calling the
                                          // exit handler stands for the user leaving it, which is
                                          // when the page works out the shares.
                                          p->GridCellExit(7, 1, accept);
                                          EXPECT_EQ(p->Grid->Cells(9, 2), QStringLiteral("41"));
                                          EXPECT_TRUE(WizardForm->Next->isEnabled());
                                          WizardForm->Next->click();
                                      },
                                      [] {
                                          auto *p = Page<TfmSelectAnimal>();
                                          ASSERT_TRUE(p);
                                          const int row = RowOf(p, MobWethers, PdkGully);
                                          PickRow(p, row);
                                          EXPECT_EQ(Items(p->lbxRight), (QStringList{"WE81", "WE82"}));
                                          PickRow(p, RowOf(p, MobEwes, PdkRidge));
                                          EXPECT_EQ(Items(p->lbxRight), (QStringList{"EW71", "EW79", "EW80"}));
                                          PickRow(p, row);
                                          // 49 of 50 move, 48 of them unidentified at most: without both
                                          // wethers the gully's 8 and the ridge's 41 are one too many.
                                          Choose(p->lbxRight, {"WE81", "WE82"});
                                          p->btnExcludeClick();
                                          EXPECT_FALSE(WizardForm->Commit->isEnabled());
                                          // With WE81 back, one identified and 48 unidentified
                                          // wethers make up the 49, so the job can be saved. WE82
                                          // is then the one that stays.
                                          Choose(p->lbxLeft, {"WE81"});
                                          p->btnIncludeClick();
                                          EXPECT_TRUE(WizardForm->Commit->isEnabled());
                                          WizardForm->Commit->click();
                                      },
                                  });
    EXPECT_TRUE(edited) << Shell.TakeMessageTexts().join(u'\n').toStdString();
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // WE82 has the highest AnimalID and so the last string; the other eleven rows must be
    // unchanged by the edit, under the same job number.
    want.removeLast();
    EXPECT_EQ(AnimalRows(job), want);
    // WE82 stands where it stood before the job.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, PdkID, Status FROM SA_AllAnimals WHERE AnimalID = 82")),
              QStringList{QStringLiteral("%1|%2|0").arg(MobWethers).arg(PdkFlat)});
    ExpectRebuildKeepsStocking();
}

// Ticks (or unticks) the frame's entries of those Visual IDs as the user's clicks do.
void Click(TFrameSelectAnimals *F, const QStringList &VIDs)
{
    // The list items and the frame's records are read by the same index, so item i has to belong
    // to record i.
    for (int i = 0; i < F->lstAnimals->count(); ++i)
        if (VIDs.contains(F->Record(i)->VisualID)) {
            QListWidgetItem *item = F->lstAnimals->item(i);
            // The selection is changed before the signal goes out, because a real click has
            // already changed it when itemClicked arrives. Setting it from code does not emit that
            // signal, so without the next line the frame would not hear of the tick. A second call
            // with the same ID undoes the first.
            item->setSelected(!item->isSelected());
            Q_EMIT F->lstAnimals->itemClicked(item);
        }
}

TEST_F(MoveAnimals, AnimalsPickedByHandMoveToTheOneDestinationAndAnEditDropsOne)
{
    // Placed as the register places them: each placement has its job row, through which the frame finds it.
    for (int id = 71; id <= 82; ++id)
        AnimalJobs::InsertSAJob(id, 0, 1, Day(10), 0, 0, QStringLiteral("0"), 0, 0, 0, 1);
    const bool saved = Run({
        FirstPage(0.5),
        [] {
            auto *p = Page<TMoveStockFrm>();
            ASSERT_TRUE(p);
            EXPECT_TRUE(p->pcSelect->tabBar()->isVisible());
            p->cbToX->setCurrentIndex(p->cbToX->findText(FarmHillName));
            // Read after the combo's index is set, since currentData belongs to the current entry.
            // If the farm's name were not found, the index would be -1 and the ID 0.
            p->ToFarmID = p->cbToX->currentData().toInt();
            p->FillDestinationPaddocks();
            p->SelectDestination(PdkGully);
            p->SelectDestination(PdkRidge);
            EXPECT_EQ(LSJobServices::LSWizardData().DestPaddocks.Count(), 2);
            // The animal tab keeps one destination: the two chosen are cleared, and a second choice replaces the
            // first.
            p->pcSelect->setCurrentWidget(p->tshAnimals);
            EXPECT_TRUE(LSJobServices::LSWizardData().SelectByIAR);
            EXPECT_EQ(LSJobServices::LSWizardData().DestPaddocks.Count(), 0);
            p->SelectDestination(PdkGully);
            p->SelectDestination(PdkRidge);
            ASSERT_EQ(LSJobServices::LSWizardData().DestPaddocks.Count(), 1);
            EXPECT_EQ(LSJobServices::LSWizardData().DestPaddocks.Strings(0), QStringLiteral("Ridge (Hil)"));
            TFrameSelectAnimals *f = p->FrameSelectAnimals1;
            f->AllCurrent->trigger();
            // All ten ewes and both wethers are listed, though none is ticked yet, which is why
            // Next is still disabled.
            ASSERT_EQ(f->Count(), 12);
            EXPECT_FALSE(WizardForm->Next->isEnabled());
            Click(f, {"EW71", "EW72", "WE81"});
            // Two ewes of the top's mob and a wether of the flat's: a mob row each with the number picked, the
            // mob's figures as it stands.
            QStringList rows;
            for (int r = 1; r <= 2; ++r)
                rows << p->Selected->Cells(1, r) + "|" + p->Selected->Cells(2, r) + "|" + p->Selected->Cells(3, r);
            EXPECT_EQ(rows, (QStringList{"Ewes|Top|2", "Wethers|Flat|1"}));
            EXPECT_EQ(p->MobsSelected->text(), QStringLiteral("2 Mobs Selected, 3 Animals Selected"));
            // Unticking the wether takes its mob away; ticking it again brings it back.
            Click(f, {"WE81"});
            // The wether was the only animal picked from its mob, so the mob goes with it and only
            // the ewes' remains.
            EXPECT_EQ(LSJobServices::LSWizardData().Mobs.Count(), 1);
            Click(f, {"WE81"});
            EXPECT_EQ(LSJobServices::LSWizardData().Mobs.Count(), 2);
            EXPECT_TRUE(WizardForm->Next->isEnabled());
            Shot(WizardForm, QStringLiteral("ls_move_stock_animals.png"));
            WizardForm->Next->click();
        },
        [] {
            auto *p = Page<TMoveMobfrm>();
            ASSERT_TRUE(p);
            // The numbers picked move; they cannot be typed over, and the job ends here.
            EXPECT_EQ(p->Grid->Cells(7, 1) + "|" + p->Grid->Cells(7, 2), QStringLiteral("2|1"));
            EXPECT_TRUE(p->Grid->ReadOnlyColumns().contains(QStringLiteral("7")));
            // The reverse of AutoMovements, where Commit is disabled and Next leads to the animal
            // page: here the animals were already picked on the page before.
            EXPECT_FALSE(WizardForm->Next->isEnabled());
            EXPECT_TRUE(WizardForm->Commit->isEnabled());
            WizardForm->Commit->click();
        },
    });
    EXPECT_TRUE(saved);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    const int job = MoveJob();
    EXPECT_EQ(AnimalRows(job), (QStringList{Row(71, MobEwes, PdkTop, PdkRidge), Row(72, MobEwes, PdkTop, PdkRidge),
                                            Row(81, MobWethers, PdkFlat, PdkRidge)}));
    // The tally is the number of animals picked, 2 and 1, and not the 50 head of the mob.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, FromPdkID, ToPdkID, Tally, SelectByIAR FROM LS_Moves WHERE "
                                       "JobNo = %1 ORDER BY MobID")
                            .arg(job)),
              (QStringList{QStringLiteral("%1|%2|%3|2|True").arg(MobEwes).arg(PdkTop).arg(PdkRidge),
                           QStringLiteral("%1|%2|%3|1|True").arg(MobWethers).arg(PdkFlat).arg(PdkRidge)}));
    ExpectRebuildKeepsStocking();

    // The edit opens on the animal tab with the job's animals ticked; the wether is left behind.
    const bool edited = Edit(job, {
                                      [] { WizardForm->Next->click(); },
                                      [] {
                                          auto *p = Page<TMoveStockFrm>();
                                          ASSERT_TRUE(p);
                                          EXPECT_EQ(p->pcSelect->currentWidget(), p->tshAnimals);
                                          TFrameSelectAnimals *f = p->FrameSelectAnimals1;
                                          QStringList ticked;
                                          // The list may hold animals that are not in the job, so
                                          // only the ticked ones are collected.
                                          for (int i = 0; i < f->Count(); ++i)
                                              if (f->IsTicked(i))
                                                  ticked << f->Record(i)->VisualID;
                                          ticked.sort();
                                          EXPECT_EQ(ticked, (QStringList{"EW71", "EW72", "WE81"}));
                                          Click(f, {"WE81"});
                                          EXPECT_EQ(LSJobServices::LSWizardData().Mobs.Count(), 1);
                                          WizardForm->Next->click();
                                      },
                                      [] {
                                          ASSERT_TRUE(Page<TMoveMobfrm>());
                                          WizardForm->Commit->click();
                                      },
                                  });
    EXPECT_TRUE(edited) << Shell.TakeMessageTexts().join(u'\n').toStdString();
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(AnimalRows(job), (QStringList{Row(71, MobEwes, PdkTop, PdkRidge), Row(72, MobEwes, PdkTop, PdkRidge)}));
    // WE81's present place is again that of its Day(10) placement, as its movement to the ridge
    // went with the edit.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, PdkID FROM SA_AllAnimals WHERE AnimalID = 81")),
              QStringList{QStringLiteral("%1|%2").arg(MobWethers).arg(PdkFlat)});
    // One row is expected in all: the wethers' mob row has to go once its only animal is dropped.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, Tally FROM LS_Moves WHERE JobNo = %1").arg(job)),
              QStringList{QStringLiteral("%1|2").arg(MobEwes)});
    ExpectRebuildKeepsStocking();
}

// Enters the wizard with the animals chosen beforehand, so the move-stock page has to open on its
// animal tab, list only those animals and tick them without a click from the user.
TEST_F(MoveAnimals, StartedFromTheRegisterTheAnimalTabShowsItsAnimalsTicked)
{
    // The animal tab finds a placement through its job row, which SetUp does not insert.
    for (int id = 71; id <= 82; ++id)
        AnimalJobs::InsertSAJob(id, 0, 1, Day(10), 0, 0, QStringLiteral("0"), 0, 0, 0, 1);
    // As the register's "Add Transaction..." leaves the wizard: its chosen animals in the user's tag filter.
    LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
    // These are set on the shared wizard data before Run, because the pages read them while it
    // runs; LoadState is put back to 0 once it has returned.
    w.LoadState = 3;
    w.SelectByIAR = true;
    TagFile::TTagItems tags;
    for (int id : {73, 74}) {
        auto a = std::make_unique<TAnimalObj>();
        a->AnimalID = id;
        a->VisualID = QStringLiteral("EW%1").arg(id);
        // The key is the AnimalID as text, to agree with kkAnimalID in the filter call. The list
        // takes over ownership, so the object must not be used through this pointer afterwards.
        tags.Add(QString::number(id), std::move(a));
    }
    ASSERT_TRUE(TagFile::FilterByTagList(tags, TagFile::kkAnimalID));
    const bool saved = Run({
        FirstPage(0.5),
        [] {
            auto *p = Page<TMoveStockFrm>();
            ASSERT_TRUE(p);
            EXPECT_EQ(p->pcSelect->currentWidget(), p->tshAnimals);
            TFrameSelectAnimals *f = p->FrameSelectAnimals1;
            QStringList ticked;
            for (int i = 0; i < f->Count(); ++i)
                ticked << f->Record(i)->VisualID + (f->IsTicked(i) ? QStringLiteral("*") : QString());
            // Checks the list and the ticks at once: a star marks a ticked animal, and any of the
            // other ten appearing in the list would make it longer than two.
            EXPECT_EQ(ticked, (QStringList{"EW73*", "EW74*"}));
            EXPECT_EQ(p->Selected->Cells(3, 1), QStringLiteral("2"));
            // Back to the first page and on again: the page starts over from the register's animals, each once.
            WizardForm->Previous->click();
            ASSERT_TRUE(First());
            WizardForm->Next->click();
            // The wizard reuses the page object, so p and f stay valid and anything not cleared on
            // the way back would still be there. Adding to it would give four animals instead of
            // two.
            ASSERT_EQ(Page<TMoveStockFrm>(), p);
            ticked.clear();
            for (int i = 0; i < f->Count(); ++i)
                ticked << f->Record(i)->VisualID + (f->IsTicked(i) ? QStringLiteral("*") : QString());
            EXPECT_EQ(ticked, (QStringList{"EW73*", "EW74*"}));
            EXPECT_EQ(LSJobServices::LSWizardData().Mobs.Count(), 1);
            EXPECT_EQ(LSJobAnimals::WizardAnimals().Count(), 2);
            EXPECT_EQ(p->Selected->Cells(3, 1), QStringLiteral("2"));
            // The destination is chosen only after the return trip, as the page starts over when
            // it is entered again.
            p->cbToX->setCurrentIndex(p->cbToX->findText(FarmHillName));
            p->ToFarmID = p->cbToX->currentData().toInt();
            p->FillDestinationPaddocks();
            p->SelectDestination(PdkGully);
            EXPECT_TRUE(WizardForm->Next->isEnabled());
            WizardForm->Next->click();
        },
        [] {
            ASSERT_TRUE(Page<TMoveMobfrm>());
            WizardForm->Commit->click();
        },
    });
    w.LoadState = 0;
    EXPECT_TRUE(saved);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(AnimalRows(MoveJob()),
              (QStringList{Row(73, MobEwes, PdkTop, PdkGully), Row(74, MobEwes, PdkTop, PdkGully)}));
}

// The fault comes in the middle of the save, when some rows have already been written, so equal
// snapshots show that the save as a whole was undone.
TEST_F(MoveAnimals, AFailureAtTheSecondAnimalLeavesEveryTable)
{
    QStringList before;
    const bool saved = Run({
        FirstPage(0.5),
        ChooseMobs({{MobEwes, PdkTop}, {MobWethers, PdkFlat}}, {PdkRidge, PdkGully}, false),
        AutoMovements(),
        [&] {
            auto *p = Page<TfmSelectAnimal>();
            ASSERT_TRUE(p);
            // Taken on the last page just before the commit, so that the comparison covers the
            // save alone and nothing the earlier pages did.
            before = Snapshot();
            // SetUp writes no SA_Jobs row with this operation, so the count is 0 at the first
            // animal and its row goes in; at the second it is 1 and the insert fails. ABORT undoes
            // only the failing statement in SQLite, so the earlier rows disappear only if the save
            // rolls back its transaction.
            Raw(QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON SA_Jobs WHEN (SELECT Count(*) FROM "
                               "SA_Jobs WHERE OperationID = 1153) >= 1 BEGIN SELECT RAISE(ABORT, 'injected fault'); "
                               "END"));
            WizardForm->Commit->click();
            // The wizard must stay on the same page after the failure, with the animals still
            // before the user.
            EXPECT_EQ(Page<TfmSelectAnimal>(), p);
            // An ASSERT and not an EXPECT, because the next line reads the first entry of the
            // list.
            ASSERT_FALSE(Shell.Traps.isEmpty());
            EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("Mob Move Form - ovWizardPanelPost"));
            EXPECT_EQ(Snapshot(), before);
            Raw(QStringLiteral("DROP TRIGGER InjectedFault"));
        },
    });
    // The steps end without a successful commit, so the run has to report that nothing was saved.
    EXPECT_FALSE(saved);
}

} // namespace
