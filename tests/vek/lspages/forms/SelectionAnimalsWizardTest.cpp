// Individual animals on the mob selection page, through the livestock wizard in full animal mode: animals picked on
// its own tab become the chosen mobs (an animal of no mob under "* Individuals", a tag not yet worn stored as a new
// animal) and pass over the animal page, and an edited job comes back on the tab with its animals ticked; a transfer
// out of picked animals ends on the page and an edit lets one go back to his mob; an agistment away's animals go
// to the agistment paddock; a shearing of picked animals; the animal page that follows by kind, tab and head; a sale
// of one mob taken whole and one by animals through the animal, class and weight pages, its edit dropping one ewe
// and selling another, and a failing animal row of a new and of an edited sale rolling everything back.

#include "lib/ovcont/ovStringGrid.h"
#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "tests/vek/lspages/forms/LSPageSteps.h"
#include "tests/vek/lswizard/LSWizardFixture.h"
#include "vek/animals/forms/SelectAnimalsFrame.h"
#include "vek/livestock/LSAnimalContext.h"
#include "vek/livestock/LSEditRecs.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/lspages/forms/LSPagesForms.h"
#include "vek/lspages/forms/SalesDetails.h"
#include "vek/lspages/forms/SelectTreatMobs.h"
#include "vek/lspages/forms/TreatDetails.h"
#include "vek/lswizard/AgistmentSelector.h"
#include "vek/lswizard/SelectAnimalPage.h"
#include "vek/lspages/forms/ShearingPanel.h"
#include "vek/livestock/LSAgistment.h"

#include <QComboBox>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>

// Drives the wizard through a list of step closures, each acting on the page open at that moment,
// and then reads the database back as text rows. The page helpers therefore work only inside a
// step, while AnimalJobs, Moves, Places and Snapshot query the tables and can be called before,
// during or after a run. The sale fixture further down builds on the same data and helpers.
class SelectionAnimalsWizard : public LSWizardRun {
protected:
    void SetUp() override
    {
        // The base fixture is set up before rows are added to it, and TearDown ends with its
        // counterpart, so everything added here is undone while the base is still standing.
        LSWizardRun::SetUp();
        // Choose finds an operation by its name, so the texts here have to match those the tests
        // pass. "Agistment" (1183) is the one chosen in the wizard for an agistment away, but the
        // rows of that job are then written under 1172.
        for (const auto &[id, name] :
             QList<std::pair<int, const char *>>{{1158, "Veterinary Treatments"},
                                                 {1166, "Mob Transfers"},
                                                 {1172, "Agistment Away"},
                                                 {1183, "Agistment"},
                                                 {1182, "Shearing and Crutching"}})
            Exec(QStringLiteral("INSERT INTO Operations (OperationID, GroupID, Operation) VALUES (%1, 1, '%2')")
                     .arg(id)
                     .arg(QLatin1String(name)));
        // Activity 5 is the one Drench enters on the treatment page, so the number has to stay the
        // same in both places.
        Exec(QStringLiteral("INSERT INTO LS_Activity (ActivityID, Activity, ClientID) VALUES (5, 'Drenching', 1)"));
        // Sale class 1 is what SaleRow puts on the sale line and what SaleStats later expects back
        // in SalesClassID.
        Exec(QStringLiteral("INSERT INTO LS_SaleClasses (SalesClassID, ClientID, className) VALUES (1, 1, 'Prime')"));
        // These switches are global and outlive the fixture object. Whatever is turned on here has
        // to be turned off in TearDown, or tests that run later would start in the individual
        // animal mode as well.
        ProgramOptions::LastInputs().UseIAR = true;
        ProgramOptions::Flags().LSTransfers = true;
        ProgramOptions::Flags().LSAgistAway = true;
        ProgramOptions::Flags().WoolSystem = true;
        // The shearing starts on Day(1). The shearing test dates its job Day(20) and expects the
        // page to have found number 301 by itself, so the start has to lie before that date.
        Exec(QStringLiteral("INSERT INTO LS_Shearings (ShearingID, ClientID, [Name], StartDate) VALUES (301, 1, "
                            "'Winter', %1)")
                 .arg(dbUtil::DateToSQL(Day(1))));
        // Three tagged ewes on the top, a ram there, an ewe of no mob; a tag not yet worn.
        for (int id : {71, 72, 73})
            PlaceAnimal(id, QStringLiteral("EW%1").arg(id), QStringLiteral("F"), MobEwes, PdkTop);
        // The ram shares the paddock with the ewes but belongs to another mob. A selection of EW71
        // and RM81 therefore has to split into two chosen mobs although both stand on the same
        // ground.
        PlaceAnimal(81, QStringLiteral("RM81"), QStringLiteral("M"), MobRams, PdkTop);
        // The loose ewe is inserted directly with -99 as mob and paddock, the value that stands
        // for none. Status 0 makes her a current animal, so the tab lists her beside the ewes of
        // the mobs.
        Exec(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, Sex, MobID, PdkID, Status) "
                            "VALUES (1, 99, 'LOOSE99', 'F', -99, -99, 0)"));
        // Assigned 0 marks a tag that no animal wears. NEW1 has no row in SA_AllAnimals, so any
        // job found for it later proves that the wizard created the animal.
        Exec(QStringLiteral("INSERT INTO SA_VIDList (ClientID, VisualID, Assigned) VALUES (1, 'NEW1', 0)"));
        // Makes the page factories known to the wizard. TearDown takes them out again by page
        // number, so a page added to the registration needs its number in that list too.
        LSPagesForms::Register();
    }
    void TearDown() override
    {
        ProgramOptions::LastInputs().UseIAR = false;
        ProgramOptions::Flags().LSTransfers = false;
        ProgramOptions::Flags().LSAgistAway = false;
        ProgramOptions::Flags().WoolSystem = false;
        // The animal context is shared across runs, and after a sale it holds the address of a
        // list owned by a wizard page. It is reset here so that neither that address nor the last
        // mode reaches the next test.
        LSAnimalContext::AnimalJobContext().reset();
        for (int page : {101, 105, 114, 119, 122, 123, 130, 147, 149, 150, 151, 152, 155})
            LSWizard::UnregisterPageFactory(page);
        LSWizardRun::TearDown();
    }

    // Returns a step and does nothing yet: the operation is chosen when the run reaches it. This
    // lets a test write its whole path through the wizard as one list.
    static std::function<void()> Choose(const char *Operation) { return LSPageSteps::Choose(Operation); }
    static TSelectTreatMobs *Riverbend() { return LSPageSteps::Riverbend(); }
    // The animals tab with the set of the item listed, the Visual IDs given ticked and applied.
    static void PickOnTab(TSelectTreatMobs *P, QAction *(TFrameSelectAnimals::*Item), const QStringList &Tags)
    {
        // The tab bar shows only when animals can be picked individually, so this checks the
        // fixture's switches too. A failed ASSERT leaves this helper but not the step that called
        // it, which goes on with its own expectations.
        ASSERT_TRUE(P->pcSelect->tabBar()->isVisible());
        P->pcSelect->setCurrentWidget(P->tshAnimals);
        // Turning to the animals tab is what puts the page into selection mode. The list and the
        // ticks below belong to that mode, so the tab has to be current before the action is
        // triggered.
        ASSERT_TRUE(P->SelectionMode());
        TFrameSelectAnimals *f = P->FrameSelectAnimals1;
        (f->*Item)->trigger();
        QStringList listed;
        // Each row is set one way or the other, not just the wanted ones ticked. Rows that were
        // already ticked, as in an edited job, are cleared, and exactly the given tags remain.
        for (int i = 0; i < f->Count(); ++i) {
            listed << f->Record(i)->VisualID;
            f->SetTicked(i, Tags.contains(f->Record(i)->VisualID));
        }
        // Checked before the ticks are applied: a tag absent from the listed set would otherwise
        // be passed over quietly and show up later as a count that is one short.
        for (const QString &tag : Tags)
            ASSERT_TRUE(listed.contains(tag)) << tag.toStdString() << " in " << listed.join(u',').toStdString();
        // Ticks alone leave the chosen mobs as they were. This call groups the ticked animals by
        // mob and paddock and passes them to the wizard's data, where ChosenMobs reads them.
        P->ApplyAnimalSelection();
    }
    // The chosen mobs as "code|MobID|PdkID|taking part|standing".
    static QStringList ChosenMobs()
    {
        // Reads the wizard's own data rather than the grid. With two of the fifty ewes picked, the
        // row ends in "2|50": two take part, while the standing head stays that of the whole mob.
        const LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
        QStringList out;
        for (int i = 0; i < w.Mobs.Count(); ++i) {
            const TMobObj *m = w.Mobs.Objects(i);
            out << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(m->MobCode)
                       .arg(m->MobID)
                       .arg(m->PdkID)
                       .arg(m->HeadInJob())
                       .arg(m->HeadStanding());
        }
        return out;
    }
    static std::function<void()> Drench()
    {
        // The page is looked up when the step runs, because it does not exist yet while the list
        // of steps is being built.
        return [] {
            auto *p = Page<TTreatDetailsForm>();
            ASSERT_TRUE(p);
            // The new row goes through the page's own query and has to be posted before Finish is
            // clicked, so that the page takes the activity from a completed row and not from one
            // still being edited.
            TovQuery *q = p->NewRecs.get();
            q->Append();
            q->FieldByName(QStringLiteral("ActivityID"))->SetAsInteger(5);
            q->Post();
            WizardForm->Commit->click();
        };
    }
    static QStringList AnimalJobs(int Operation)
    {
        return QueryRows(QStringLiteral("SELECT A.VisualID, J.SAID, J.SalePrice FROM SA_Jobs AS J INNER JOIN "
                                        "SA_AllAnimals AS A ON A.AnimalID = J.AnimalID WHERE J.OperationID = %1 ORDER "
                                        "BY A.VisualID")
                             .arg(Operation),
                         false);
    }
    static QStringList Moves(int Operation)
    {
        // One row for each movement of an animal, from mob and paddock to mob and paddock. A sale
        // or a transfer out ends in "0|0", while an agistment away keeps the mob and changes the
        // paddock.
        return QueryRows(QStringLiteral("SELECT AnimalID, FromMobID, FromPdkID, ToMobID, ToPdkID FROM SA_StkdPdks WHERE "
                                        "OperationID = %1 ORDER BY AnimalID")
                             .arg(Operation),
                         false);
    }
    static QStringList Places(const QString &IDs)
    {
        // Shows where the animals stand now. The last figure is the status: 0 for an animal
        // standing in her mob, 1 after an agistment away, 2 after a transfer out and 6 after a
        // sale. IDs is put into the IN list as it is, so it must be numbers separated by commas.
        return QueryRows(QStringLiteral("SELECT AnimalID, MobID, PdkID, Status FROM SA_AllAnimals WHERE AnimalID IN "
                                        "(%1) ORDER BY AnimalID")
                             .arg(IDs),
                         false);
    }
    static QStringList Snapshot()
    {
        // The animal tables together with the mob tables that a sale touches, read before and
        // after a failed save. Equal snapshots mean that neither side kept part of the job.
        return LSPageSteps::TableRows(
            {"SA_AllAnimals", "SA_StkdPdks", "SA_Jobs", "SA_WeightRecs", "LS_MobStats", "LS_StkdPdks", "LS_Moves"});
    }
};

TEST_F(SelectionAnimalsWizard, AnimalsPickedOnTheTabAreTheTreatedMobsAndPassOverTheAnimalPage)
{
    // Without its pages registered, the operation could not be stepped through at all. Stopping
    // here gives a clearer failure than a missing page in the middle of the run.
    ASSERT_TRUE(LSWizard::AreOperationPagesRegistered(1158));
    const bool saved =
        Run({Choose("Veterinary Treatments"),
             [] {
                 TSelectTreatMobs *p = Riverbend();
                 ASSERT_TRUE(p);
                 PickOnTab(p, &TFrameSelectAnimals::AllFemales, {"EW71", "EW72", "LOOSE99"});
                 // The ewes' two of their 50 where they stand, the loose ewe as one of no mob.
                 EXPECT_EQ(ChosenMobs(), (QStringList{QStringLiteral("* Individuals|-99|-99|1|1"),
                                                      QStringLiteral("F-22-002-01A|%1|%2|2|50").arg(MobEwes).arg(PdkTop)}));
                 // Row 0 of the grid is its heading, so the second chosen mob, index 1 in the
                 // wizard's data, is row 2. Column 4 holds the head taking part.
                 EXPECT_EQ(p->Selected->Cells(4, 2), QStringLiteral("2"));
                 // Two ewes of the mob and the loose one: 2 + 1 = 3.
                 EXPECT_EQ(LSJobServices::LSWizardData().TotalTally, 3);
                 EXPECT_TRUE(LSJobServices::LSWizardData().SelectByIAR);
                 // Picked here, the animal page is passed over.
                 EXPECT_TRUE(p->SkipAnimalSelection);
                 // Passing over the animal page does not end the job, because the treatment
                 // details are still to be entered. That is why Next is open and Finish is not.
                 EXPECT_TRUE(WizardForm->Next->isEnabled());
                 EXPECT_FALSE(WizardForm->Commit->isEnabled());
                 // The count of a line chosen by animals is the animals picked.
                 p->Selected->SetCells(4, 2, QStringLiteral("40"));
                 // Setting a cell in code does not leave it, so the exit handler is called by
                 // hand, as if moving from row 2 to row 1. The temporary holder supplies a bool
                 // that can be changed and that lives until the call has returned.
                 p->Selected->OnCellExit(p->Selected, 4, 2, 4, 1, *std::make_unique<bool>(true));
                 // The 40 written into the cell is thrown away. Both the mob and the grid have to
                 // go back to 2, or the tally saved would disagree with the animals linked to the
                 // job.
                 EXPECT_EQ(LSJobServices::LSWizardData().Mobs.Objects(1)->HeadInJob(), 2);
                 EXPECT_EQ(p->Selected->Cells(4, 2), QStringLiteral("2"));
                 // The grid is closed for typing as well, so the handler above is a second line of
                 // defence for the count.
                 EXPECT_FALSE(p->Selected->Options() & goEditing);
                 Shot(WizardForm, QStringLiteral("ls_mob_selection_animals_tab.png"));
                 WizardForm->Next->click();
             },
             Drench()});
    EXPECT_TRUE(saved);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // The loose ewe gets a job like the others, and -1 in the second place shows that a treatment
    // has no sale line.
    EXPECT_EQ(AnimalJobs(1158), (QStringList{"EW71|-1|0", "EW72|-1|0", "LOOSE99|-1|0"}));
    // The animals of no mob are written as no mob.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, PdkID, Tally, CurrentMobTally, SelectByIAR FROM ls_MobRecs ORDER "
                                       "BY MobID"),
                        false),
              (QStringList{QStringLiteral("-99|-99|1|1|True"), QStringLiteral("%1|%2|2|50|True").arg(MobEwes).arg(PdkTop)}));

    // Edited: the job's animals come back ticked on the tab.
    std::unique_ptr<TovQuery> entry = dbUtil::OpenQuery(
        QStringLiteral("SELECT JobNo, Sequence, TheDate, SelectByIAR FROM ls_MobRecs WHERE MobID = -99"),
        dbUtil::ooReRaise);
    // The diary entry opened is the row of the loose ewe alone, yet the ewes of the mob have to
    // come back too: an edit loads the whole job and not just the mob of the entry. The 23 is the
    // record kind that the treatment page carries as its RecsID.
    RunWizardSteps({[] { WizardForm->Next->click(); },
                    [] {
                        auto *p = Page<TSelectTreatMobs>();
                        ASSERT_TRUE(p);
                        // Nothing in this step turns to the tab. The page itself has to see that
                        // the job was chosen by animals and open in that mode.
                        ASSERT_TRUE(p->SelectionMode());
                        TFrameSelectAnimals *f = p->FrameSelectAnimals1;
                        QStringList ticked;
                        for (int i = 0; i < f->Count(); ++i)
                            if (f->IsTicked(i))
                                ticked << f->Record(i)->VisualID;
                        EXPECT_EQ(ticked, (QStringList{"EW71", "EW72", "LOOSE99"}));
                        EXPECT_EQ(LSJobServices::LSWizardData().TotalTally, 3);
                        // Cancelling after the animals were loaded and ticked must leave the
                        // stored jobs alone, which the last expectation of the test confirms.
                        WizardForm->Cancel->click();
                    }},
                   [&entry] { return LSEditRecs::EditLSDiaryEntry(entry.get(), 23); });
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(AnimalJobs(1158), (QStringList{"EW71|-1|0", "EW72|-1|0", "LOOSE99|-1|0"}));
}

TEST_F(SelectionAnimalsWizard, ATagNotYetWornPickedOnTheTabIsStoredAsANewAnimalOfTheTreatment)
{
    const bool saved = Run({Choose("Veterinary Treatments"),
                            [] {
                                TSelectTreatMobs *p = Riverbend();
                                ASSERT_TRUE(p);
                                PickOnTab(p, &TFrameSelectAnimals::UnassignedEarTagsVisualIDs, {"NEW1"});
                                // The new animal belongs to no mob, so it makes one chosen entry
                                // by itself. The test stops here if the tag was not taken, since
                                // the next page would have nothing to treat.
                                ASSERT_EQ(ChosenMobs().size(), 1);
                                WizardForm->Next->click();
                            },
                            Drench()});
    EXPECT_TRUE(saved);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // AnimalJobs joins the register, so this row appears only if NEW1 was stored there as an
    // animal and the job was linked to its new number.
    EXPECT_EQ(AnimalJobs(1158), QStringList{"NEW1|-1|0"});
    // The tag has to be marked as worn in the same save. Left at 0, it would be offered again for
    // another animal.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Assigned FROM SA_VIDList WHERE VisualID = 'NEW1'"), false),
              QStringList{QStringLiteral("True")});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, Tally FROM ls_MobRecs"), false), QStringList{"-99|1"});
}

TEST_F(SelectionAnimalsWizard, ATransferOutOfPickedAnimalsEndsOnThePageAndAnEditLetsOneGoBack)
{
    ASSERT_TRUE(LSWizard::AreOperationPagesRegistered(1166));
    const bool saved = Run({Choose("Mob Transfers"), [] {
                                TSelectTreatMobs *p = Riverbend();
                                ASSERT_TRUE(p);
                                // All current animals are listed here, not just females, because
                                // the pick has to span the ewes and the rams.
                                PickOnTab(p, &TFrameSelectAnimals::AllCurrent, {"EW71", "RM81"});
                                // The page's query has one row for each mob, so one animal from
                                // each of two mobs gives two rows.
                                EXPECT_EQ(p->tbSel->RecordCount(), 2);
                                // A transfer out needs no further details once its animals are
                                // known. Finish opens on this page and Next closes, the reverse of
                                // the treatment above.
                                EXPECT_TRUE(WizardForm->Commit->isEnabled());
                                EXPECT_FALSE(WizardForm->Next->isEnabled());
                                WizardForm->Commit->click();
                            }});
    EXPECT_TRUE(saved);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(Moves(1166), (QStringList{QStringLiteral("71|%1|%2|0|0").arg(MobEwes).arg(PdkTop),
                                        QStringLiteral("81|%1|%2|0|0").arg(MobRams).arg(PdkTop)}));
    // EW72 stands in the same mob and was not picked, so she shows that the transfer took the
    // chosen animal and not the mob she came from.
    EXPECT_EQ(Places(QStringLiteral("71, 72, 81")), (QStringList{QStringLiteral("71|0|0|2"),
                                                                 QStringLiteral("72|%1|%2|0").arg(MobEwes).arg(PdkTop),
                                                                 QStringLiteral("81|0|0|2")}));
    EXPECT_EQ(AnimalJobs(1166), (QStringList{"EW71|-1|0", "RM81|-1|0"}));
    // Head leaving a mob is written as a negative number, here -1 from each. The rams come first
    // because the rows are ordered by mob number.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, Transfers, SelectByIAR FROM LS_MobStats WHERE ActivityID = 1166 "
                                       "ORDER BY MobID"),
                        false),
              (QStringList{QStringLiteral("%1|-1|True").arg(MobRams), QStringLiteral("%1|-1|True").arg(MobEwes)}));
    ExpectRebuildKeepsStocking();

    // Edited: the job opens on the animals tab with its animals ticked (not an ewe of the mob that no job has had,
    // listed beside them); the ram let go stands in his mob again.
    PlaceAnimal(74, QStringLiteral("EW74"), QStringLiteral("F"), MobEwes, PdkTop, false);
    // The job has two rows, one for each mob, and the edit is opened from whichever is current.
    // The ticks checked below have to cover both mobs in either case.
    std::unique_ptr<TovQuery> entry = dbUtil::OpenQuery(
        QStringLiteral("SELECT JobNo, Sequence, TheDate, SelectByIAR FROM LS_MobStats WHERE ActivityID = 1166"),
        dbUtil::ooReRaise);
    ASSERT_TRUE(RunWizardSteps({[] { WizardForm->Next->click(); },
                                [] {
                                    auto *p = Page<TSelectTreatMobs>();
                                    ASSERT_TRUE(p);
                                    ASSERT_TRUE(p->SelectionMode());
                                    TFrameSelectAnimals *f = p->FrameSelectAnimals1;
                                    // Both lists are kept because they answer different questions:
                                    // EW74 has to be among the listed animals but must not be
                                    // among the ticked ones.
                                    QStringList ticked, listed;
                                    for (int i = 0; i < f->Count(); ++i) {
                                        listed << f->Record(i)->VisualID;
                                        if (f->IsTicked(i))
                                            ticked << f->Record(i)->VisualID;
                                    }
                                    EXPECT_TRUE(listed.contains(QStringLiteral("EW74"))) << listed.join(u',').toStdString();
                                    EXPECT_EQ(ticked, (QStringList{"EW71", "RM81"}));
                                    // The ram is looked up by his tag, since his place in the list
                                    // depends on which other animals are listed.
                                    for (int i = 0; i < f->Count(); ++i)
                                        if (f->Record(i)->VisualID == QLatin1String("RM81"))
                                            f->SetTicked(i, false);
                                    // The chosen mobs are rebuilt from the remaining tick. The
                                    // total drops from 2 to 1, and the rams' mob goes out of the
                                    // job.
                                    p->ApplyAnimalSelection();
                                    EXPECT_EQ(LSJobServices::LSWizardData().TotalTally, 1);
                                    ASSERT_TRUE(WizardForm->Commit->isEnabled());
                                    WizardForm->Commit->click();
                                }},
                               [&entry] { return LSEditRecs::EditLSDiaryEntry(entry.get(), 32); }));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // The ram gets back his mob, his paddock and status 0, while EW71 stays transferred. EW74 was
    // only listed, so she has not moved.
    EXPECT_EQ(Places(QStringLiteral("71, 74, 81")),
              (QStringList{"71|0|0|2", QStringLiteral("74|%1|%2|0").arg(MobEwes).arg(PdkTop),
                           QStringLiteral("81|%1|%2|0").arg(MobRams).arg(PdkTop)}));
    EXPECT_EQ(AnimalJobs(1166), QStringList{"EW71|-1|0"});
    // The rams' row has to disappear altogether. A row left with no head would still show them as
    // part of the job.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, Transfers FROM LS_MobStats WHERE ActivityID = 1166"), false),
              QStringList{QStringLiteral("%1|-1").arg(MobEwes)});
    ExpectRebuildKeepsStocking();
}

namespace {

// The sale page of the animal pages: the row of the mob made current and its lists filled.
void ShowRow(TfmSelectAnimal *P, int MobID)
{
    // Data rows start at 1, below the heading, and column 0 carries an object naming the row's
    // mob. A row without one is skipped. The cast is not checked at run time, so whatever hangs
    // there has to be a TGridObj.
    TovStringGrid *g = P->GetGrid();
    for (int row = 1; row < g->RowCount(); ++row)
        if (auto *r = static_cast<TGridObj *>(g->Objects(0, row)); r && r->MobID == MobID) {
            // The two animal lists show the current row's animals, so the row is set first and the
            // lists are filled after it. Filled in the other order, they would still hold the
            // animals of the previous mob.
            g->SetRow(row);
            P->FillAnimalLists();
            P->UpdateDetails();
            return;
        }
    // This failure does not stop the step: the caller goes on with the row that was current
    // before, so later failures in the same step may follow from this one.
    ADD_FAILURE() << "no row of mob " << MobID;
}

QStringList Items(QListWidget *List)
{
    // An entry's text starts with the tag and may go on after a comma. Taking the part before the
    // first comma leaves the bare tag, and a text without a comma is returned whole.
    QStringList out;
    for (int i = 0; i < List->count(); ++i)
        out << List->item(i)->text().section(u',', 0, 0);
    return out;
}

// The first row's animals all moved to the right; Listed, when given, receives those listed on the left first.
void IncludeAllOfFirstRow(TfmSelectAnimal *P, QStringList *Listed = nullptr)
{
    P->GetGrid()->SetRow(1);
    P->FillAnimalLists();
    P->UpdateDetails();
    // The left list is read before the button is clicked, because the click empties it into the
    // right one.
    if (Listed)
        *Listed = Items(P->lbxLeft);
    P->btnIncAllClick();
}

void Include(TfmSelectAnimal *P, const QStringList &Tags)
{
    // Every entry is set, so a selection left from earlier does not go along. A tag that is not
    // listed is ignored without a failure, and for that reason the tests compare the right list or
    // the stored rows afterwards.
    for (int i = 0; i < P->lbxLeft->count(); ++i)
        P->lbxLeft->item(i)->setSelected(Tags.contains(P->lbxLeft->item(i)->text().section(u',', 0, 0)));
    P->btnIncludeClick();
}

} // namespace

// Ewes, two of their 50 sold (picked on the animal page), and the rams whole, at 100.00 a head as prime.
class SaleAnimalsWizard : public SelectionAnimalsWizard {
protected:
    static std::function<void()> SaleMobs()
    {
        return [] {
            TSelectTreatMobs *p = Riverbend();
            ASSERT_TRUE(p);
            p->SelectMob(MobEwes, PdkTop);
            p->SelectMob(MobRams, PdkTop);
            const LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
            // The order of the chosen mobs need not be the order in which they were selected, so
            // the ewes' place is looked up. The query's rows follow the same order, which lets the
            // index serve as the distance to move from the first row.
            const int ewes = w.Mobs.Objects(0)->MobID == MobEwes ? 0 : 1;
            TovQuery *q = p->tbSel.get();
            q->First();
            q->MoveBy(ewes);
            q->Edit();
            // Two of the ewes are sold while the rams keep their full count. The difference
            // decides what the animal page has to ask: the ewes are to be picked, and the rams go
            // as a whole.
            q->FieldByName(QStringLiteral("Tally"))->SetAsInteger(2);
            q->Post();
            // 2 ewes and 50 rams. Any other total means that the change went to the wrong row or
            // did not reach the wizard's data.
            ASSERT_EQ(w.TotalTally, 52);
            EXPECT_FALSE(p->SkipAnimalSelection);
            EXPECT_TRUE(WizardForm->Next->isEnabled());
            EXPECT_FALSE(WizardForm->Commit->isEnabled());
            WizardForm->Next->click();
        };
    }
    static std::function<void()> SaleRow()
    {
        return [] {
            auto *s = Page<TSalesDetFrm>();
            ASSERT_TRUE(s);
            TovQuery *q = s->NewRecs.get();
            // Both mobs are sold on a single line, and that line already has its number before
            // anything is entered. The animals' jobs and the mob rows name it later as their SAID.
            ASSERT_EQ(q->RecordCount(), 1);
            EXPECT_GT(q->FieldByName(QStringLiteral("SAID"))->AsInteger(), 0);
            q->Edit();
            q->FieldByName(QStringLiteral("SalesClassID"))->SetAsInteger(1);
            // 40 at 2.50 a unit of weight makes 40 x 2.5 = 100 a head. The 40 comes back in each
            // animal's weight record, and the 100 as its sale price and as the mob rows' cost per
            // head.
            q->FieldByName(QStringLiteral("AveWeight"))->SetAsFloat(40);
            q->FieldByName(QStringLiteral("PriceKg"))->SetAsFloat(2.5);
            q->Post();
            // The animal pages follow a sale: no Finish here.
            EXPECT_FALSE(WizardForm->Commit->isEnabled());
            ASSERT_TRUE(WizardForm->Next->isEnabled());
            WizardForm->Next->click();
            // The sale details are ready once Next has left the page, so they are looked at after
            // the click. The context holds the address of the page's own list and not a copy, so
            // the animal pages work on the very lines entered here.
            ASSERT_EQ(s->SaleDetails().size(), 1);
            EXPECT_EQ(LSAnimalContext::AnimalJobContext().SaleDetailsList, &s->SaleDetails());
        };
    }
    // The class page: every animal sold takes the line's class; then the weights and prices, and Finish.
    static std::function<void()> ClassesAndFinish(const QStringList &Sold)
    {
        // The tags are captured by value because the step runs after the call that built it has
        // returned.
        return [Sold] {
            auto *p = Page<TfmSelectAnimal>();
            ASSERT_TRUE(p);
            EXPECT_EQ(LSAnimalContext::AnimalJobContext().SelectAnimalMode, LSAnimalContext::samSaleClass);
            QStringList left;
            // On this page the first row is the sale class, not a mob, so its left list mixes the
            // ewes with the ram. It is sorted before the comparison, and Sold therefore has to be
            // given in sorted order.
            IncludeAllOfFirstRow(p, &left);
            left.sort();
            EXPECT_EQ(left, Sold);
            ASSERT_TRUE(WizardForm->Next->isEnabled());
            WizardForm->Next->click();
            // The same form serves the animals, the classes and the weights. The mode in the
            // context, not the type of the page, tells which of them is open.
            EXPECT_EQ(LSAnimalContext::AnimalJobContext().SelectAnimalMode, LSAnimalContext::samSaleDetails);
            ASSERT_TRUE(WizardForm->Commit->isEnabled());
            WizardForm->Commit->click();
        };
    }
    // EW71 and EW72 of the ewes and the whole rams' mob sold.
    bool SellTwoEwesAndTheRams()
    {
        // The plain sale that the two edit tests start from. The rams need no picking: their mob
        // is taken whole, so RM81 is already included when the page opens.
        return Run({Choose("Sales"), SaleMobs(), SaleRow(),
                    [] {
                        auto *p = Page<TfmSelectAnimal>();
                        ASSERT_TRUE(p);
                        ShowRow(p, MobEwes);
                        Include(p, {"EW71", "EW72"});
                        WizardForm->Next->click();
                    },
                    ClassesAndFinish({"EW71", "EW72", "RM81"})});
    }
    // The sale edited: EW72 dropped on the animal page, EW73 taken, every animal given the class; Finish does what
    // it is given.
    static bool EditTakingEW73ForEW72(const std::function<void()> &Finish)
    {
        std::unique_ptr<TovQuery> entry = dbUtil::OpenQuery(
            QStringLiteral("SELECT JobNo, Sequence, TheDate, SelectByIAR FROM LS_MobStats WHERE ActivityID = 1160"),
            dbUtil::ooReRaise);
        // The mob page and the sale line are passed through unchanged, so whatever differs after
        // the save comes from the animal page. The steps have to follow the pages one for one,
        // because a step that leaves its page early would hand the next one the wrong form.
        return RunWizardSteps({[] { WizardForm->Next->click(); },
                               [] {
                                   ASSERT_TRUE(Page<TSelectTreatMobs>());
                                   WizardForm->Next->click();
                               },
                               [] {
                                   ASSERT_TRUE(Page<TSalesDetFrm>());
                                   WizardForm->Next->click();
                               },
                               [] {
                                   auto *p = Page<TfmSelectAnimal>();
                                   ASSERT_TRUE(p);
                                   ShowRow(p, MobEwes);
                                   // The stored sale has to be loaded back into the right list
                                   // before it is changed. Otherwise dropping EW72 would have
                                   // nothing to drop.
                                   EXPECT_EQ(Items(p->lbxRight), (QStringList{"EW71", "EW72"}));
                                   for (int i = 0; i < p->lbxRight->count(); ++i)
                                       p->lbxRight->item(i)->setSelected(
                                           p->lbxRight->item(i)->text().startsWith(QLatin1String("EW72")));
                                   // EW72 goes out before EW73 comes in, so the number picked
                                   // stays within the two head that the line sells.
                                   p->btnExcludeClick();
                                   Include(p, {"EW73"});
                                   EXPECT_EQ(Items(p->lbxRight), (QStringList{"EW71", "EW73"}));
                                   WizardForm->Next->click();
                               },
                               [Finish] {
                                   auto *p = Page<TfmSelectAnimal>();
                                   ASSERT_TRUE(p);
                                   // The class page has to be filled again for the changed set.
                                   // EW73 has no class yet, and Finish opens only after the page
                                   // that follows.
                                   IncludeAllOfFirstRow(p);
                                   WizardForm->Next->click();
                                   ASSERT_TRUE(WizardForm->Commit->isEnabled());
                                   // Finish is called with the wizard on its last page and ready
                                   // to save. The caller decides whether to save, to make the save
                                   // fail or to cancel.
                                   Finish();
                               }},
                              [&entry] { return LSEditRecs::EditLSDiaryEntry(entry.get(), 25); });
    }
    static QStringList SaleStats()
    {
        // One row for each mob sold, with the head as a positive number: 50 rams and 2 ewes. The
        // order is by mob number, which puts the rams first.
        return QueryRows(QStringLiteral("SELECT MobID, Sales, SAID, SalesClassID, CostPerHead FROM LS_MobStats "
                                        "WHERE ActivityID = 1160 ORDER BY MobID"),
                         false);
    }
};

TEST_F(SaleAnimalsWizard, AMobTakenWholeAndOneByAnimalsAreSoldAnimalByAnimalThroughTheAnimalPages)
{
    ASSERT_TRUE(LSWizard::AreOperationPagesRegistered(1160));
    const bool saved = Run({Choose("Sales"), SaleMobs(), SaleRow(),
                            [] {
                                auto *p = Page<TfmSelectAnimal>();
                                ASSERT_TRUE(p);
                                EXPECT_EQ(LSAnimalContext::AnimalJobContext().SelectAnimalMode,
                                          LSAnimalContext::samSales);
                                // The rams' one tagged ram goes with his whole mob.
                                ShowRow(p, MobRams);
                                // With all 50 rams sold there is nothing to choose, so the tagged
                                // one is already on the right. Only two of the ewes go, and their
                                // right list starts empty until the user picks.
                                EXPECT_EQ(Items(p->lbxRight), QStringList{"RM81"});
                                ShowRow(p, MobEwes);
                                EXPECT_EQ(Items(p->lbxRight), QStringList());
                                Include(p, {"EW71", "EW72"});
                                EXPECT_EQ(Items(p->lbxRight), (QStringList{"EW71", "EW72"}));
                                Shot(WizardForm, QStringLiteral("ls_sale_animals.png"));
                                ASSERT_TRUE(WizardForm->Next->isEnabled());
                                WizardForm->Next->click();
                            },
                            ClassesAndFinish({"EW71", "EW72", "RM81"})});
    EXPECT_TRUE(saved);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // The line's number is given during the run, so it is read back instead of being written into
    // the test. Were the sale spread over two lines, the joined text would hold both numbers and
    // the comparisons below would fail.
    const QString said = QueryRows(QStringLiteral("SELECT DISTINCT SAID FROM LS_MobStats WHERE ActivityID = 1160"),
                                   false)
                             .join(u',');
    // Each animal sold at the line's price a head, its weight its line's, sold live, out to no mob.
    EXPECT_EQ(AnimalJobs(1160), (QStringList{QStringLiteral("EW71|%1|100").arg(said),
                                             QStringLiteral("EW72|%1|100").arg(said),
                                             QStringLiteral("RM81|%1|100").arg(said)}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AnimalID, Weight FROM SA_WeightRecs ORDER BY AnimalID"), false),
              (QStringList{"71|40", "72|40", "81|40"}));
    EXPECT_EQ(Moves(1160), (QStringList{QStringLiteral("71|%1|%2|0|0").arg(MobEwes).arg(PdkTop),
                                        QStringLiteral("72|%1|%2|0|0").arg(MobEwes).arg(PdkTop),
                                        QStringLiteral("81|%1|%2|0|0").arg(MobRams).arg(PdkTop)}));
    // EW73 was offered on the animal page and not taken. She keeps her mob, her paddock and status
    // 0 beside the three animals sold.
    EXPECT_EQ(Places(QStringLiteral("71, 72, 73, 81")),
              (QStringList{"71|0|0|6", "72|0|0|6", QStringLiteral("73|%1|%2|0").arg(MobEwes).arg(PdkTop), "81|0|0|6"}));
    // The sale row names the line its animals were sold on.
    EXPECT_EQ(SaleStats(), (QStringList{QStringLiteral("%1|50|%2|1|100").arg(MobRams).arg(said),
                                        QStringLiteral("%1|2|%2|1|100").arg(MobEwes).arg(said)}));
    ExpectRebuildKeepsStocking();
}

TEST_F(SaleAnimalsWizard, AFailingAnimalRowRollsTheWholeSaleBackAndKeepsTheWizardOpen)
{
    // Taken before the wizard opens, so it shows the tables without any trace of the sale. The
    // failed save has to bring them back to exactly this.
    const QStringList before = Snapshot();
    const bool saved = Run({Choose("Sales"), SaleMobs(), SaleRow(),
                            [] {
                                auto *p = Page<TfmSelectAnimal>();
                                ASSERT_TRUE(p);
                                ShowRow(p, MobEwes);
                                Include(p, {"EW71", "EW72"});
                                WizardForm->Next->click();
                            },
                            [this, &before] {
                                auto *p = Page<TfmSelectAnimal>();
                                ASSERT_TRUE(p);
                                IncludeAllOfFirstRow(p);
                                WizardForm->Next->click();
                                // The second ewe's sale cannot be written.
                                Raw(QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON SA_Jobs WHEN "
                                                   "NEW.AnimalID = 72 BEGIN SELECT RAISE(ABORT, 'injected fault'); "
                                                   "END"));
                                // Emptied just before the click, so that the single trap counted
                                // afterwards is certain to come from this save.
                                Shell.Traps.clear();
                                WizardForm->Commit->click();
                                ASSERT_EQ(Shell.Traps.size(), 1);
                                // The trap has to come from the wizard's own posting routine. This
                                // shows that the error travelled up to the place where the whole
                                // save is handled and was not swallowed on the way.
                                EXPECT_TRUE(Shell.Traps[0].Routine.endsWith(QStringLiteral(" - WizardPanelPost()")))
                                    << Shell.Traps[0].Routine.toStdString();
                                EXPECT_TRUE(Page<TfmSelectAnimal>());
                                // Checked while the wizard is still open, so the rollback belongs
                                // to the failed save and not to the closing of the form.
                                EXPECT_EQ(Snapshot(), before);
                                Raw(QStringLiteral("DROP TRIGGER InjectedFault"));
                                // With the trigger gone, the same wizard is saved again without
                                // anything being entered anew. The page must therefore have kept
                                // its animals and classes through the failure.
                                WizardForm->Commit->click();
                            }});
    EXPECT_TRUE(saved);
    // Exactly three jobs: a row left over from the failed attempt would make a fourth.
    EXPECT_EQ(AnimalJobs(1160).size(), 3);
    EXPECT_EQ(Places(QStringLiteral("72")), QStringList{"72|0|0|6"});
}

TEST_F(SaleAnimalsWizard, AnEditDropsAnEweWhoStandsInHerMobAgainAndSellsAnother)
{
    ASSERT_TRUE(SellTwoEwesAndTheRams());
    ASSERT_TRUE(EditTakingEW73ForEW72([] { WizardForm->Commit->click(); }));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // The sale line keeps its number: each animal's row names it.
    const QStringList said = QueryRows(QStringLiteral("SELECT DISTINCT SAID FROM LS_MobStats WHERE ActivityID = 1160"),
                                       false);
    // One number only, although the sale was saved twice. A second one would mean that the edit
    // had opened a new line and left some rows on the old one.
    ASSERT_EQ(said.size(), 1);
    EXPECT_GT(said[0].toInt(), 0);
    EXPECT_EQ(AnimalJobs(1160), (QStringList{QStringLiteral("EW71|%1|100").arg(said[0]),
                                             QStringLiteral("EW73|%1|100").arg(said[0]),
                                             QStringLiteral("RM81|%1|100").arg(said[0])}));
    // The ewe dropped is current in her mob again, with no row of the sale left.
    EXPECT_EQ(Places(QStringLiteral("72, 73")),
              (QStringList{QStringLiteral("72|%1|%2|0").arg(MobEwes).arg(PdkTop), "73|0|0|6"}));
    // Her place alone would not prove this, since the movement row could survive and take her out
    // of the mob again when the stocking is next worked out.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM SA_StkdPdks WHERE AnimalID = 72 AND OperationID = 1160"),
                        false),
              QStringList{"0"});
    ExpectRebuildKeepsStocking();
}

TEST_F(SelectionAnimalsWizard, AnAgistmentAwayPicksItsAnimalsOnItsPageAndSendsThemToTheAgistmentPaddock)
{
    int dest = 0;
    // The farm has to exist before a paddock can be made on it. The paddock's number comes back
    // through dest, and a positive one is needed because the test writes it into the job.
    ASSERT_TRUE(LSAgistment::MakeAgistmentFarm());
    LSAgistment::MakeAgistmentPdkUsingQuvoStation(QStringLiteral("Creek"), dest, true, -1);
    ASSERT_GT(dest, 0);
    const bool saved = Run({Choose("Agistment"),
                            [] {
                                auto *s = Page<TfmAgistmentSelector>();
                                ASSERT_TRUE(s);
                                s->rbAgistmentAway->click();
                                WizardForm->Next->click();
                            },
                            [dest] {
                                TSelectTreatMobs *p = Riverbend();
                                ASSERT_TRUE(p);
                                p->SelectMob(MobEwes, PdkTop);
                                TovQuery *q = p->tbSel.get();
                                q->First();
                                q->Edit();
                                q->FieldByName(QStringLiteral("Tally"))->SetAsInteger(20);
                                // For an agistment away the destination paddock is carried in the
                                // SupplierID field. The expected movement below ends in the same
                                // number.
                                q->FieldByName(QStringLiteral("SupplierID"))->SetAsInteger(dest);
                                q->Post();
                                // A new agistment away chooses its animals on the page that follows.
                                EXPECT_FALSE(p->SkipAnimalSelection);
                                EXPECT_FALSE(WizardForm->Commit->isEnabled());
                                ASSERT_TRUE(WizardForm->Next->isEnabled());
                                WizardForm->Next->click();
                            },
                            [] {
                                auto *p = Page<TfmSelectAnimal>();
                                ASSERT_TRUE(p);
                                EXPECT_EQ(LSAnimalContext::AnimalJobContext().SelectAnimalMode,
                                          LSAnimalContext::samAgistAway);
                                ShowRow(p, MobEwes);
                                // The row names the paddock the ewes go to.
                                EXPECT_EQ(p->GetGrid()->Cells(2, 1), QStringLiteral("Creek"));
                                // One tagged ewe is picked although 20 head are going. Finish
                                // opens all the same, so the animals named need not add up to the
                                // tally.
                                Include(p, {"EW73"});
                                ASSERT_TRUE(WizardForm->Commit->isEnabled());
                                WizardForm->Commit->click();
                            }});
    EXPECT_TRUE(saved);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // The mob number fills both the second and the fourth place: the ewe moves from the top to the
    // agistment paddock and stays in her own mob. Unlike a sale, nothing here ends in 0.
    EXPECT_EQ(Moves(1172), QStringList{QStringLiteral("73|%1|%2|%1|%3").arg(MobEwes).arg(PdkTop).arg(dest)});
    EXPECT_EQ(Places(QStringLiteral("72, 73")), (QStringList{QStringLiteral("72|%1|%2|0").arg(MobEwes).arg(PdkTop),
                                                             QStringLiteral("73|%1|%2|1").arg(MobEwes).arg(dest)}));
    EXPECT_EQ(AnimalJobs(1172), QStringList{"EW73|-1|0"});
    ExpectRebuildKeepsStocking();
}

TEST_F(SelectionAnimalsWizard, AShearingOfAnimalsPickedOnTheTabEndsOnThePageAndLinksEachAnimal)
{
    // A shearing is not chosen from the list of operations. The wizard is opened for record kind
    // 45 directly, so the first step only sets the date and goes on.
    const bool saved = RunWizardSteps(
        {[] {
             TFirstPage *f = First();
             ASSERT_TRUE(f);
             f->TheDate->SetValue(Day(20));
             WizardForm->Next->click();
         },
         [] {
             TSelectTreatMobs *p = Riverbend();
             ASSERT_TRUE(p);
             // The shearing was found from the date set on the first page. The saved rows take
             // this number, so a wrong one would link the animals to nothing or to another
             // shearing.
             EXPECT_EQ(p->ShearingPanel->ShearingID(), 301);
             PickOnTab(p, &TFrameSelectAnimals::AllCurrent, {"EW71", "RM81"});
             EXPECT_TRUE(p->SkipAnimalSelection);
             EXPECT_EQ(LSJobServices::LSWizardData().TotalTally, 2);
             ASSERT_TRUE(WizardForm->Commit->isEnabled());
             EXPECT_FALSE(WizardForm->Next->isEnabled());
             WizardForm->Commit->click();
         }},
        [this] {
            TDateTime date = D;
            return LSWizard::ShowLSWizard(date, 45, true, 0.5, true, false);
        });
    EXPECT_TRUE(saved);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(AnimalJobs(1182), (QStringList{"EW71|-1|0", "RM81|-1|0"}));
    // One animal of each mob was shorn, so each row reads 1 of 50 and names shearing 301. Writing
    // 50 as the tally would count the whole mob as shorn.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, Tally, CurrentMobTally, ShearingID, SelectByIAR FROM ls_MobRecs "
                                       "WHERE ClientID = 1 ORDER BY MobID"),
                        false),
              (QStringList{QStringLiteral("%1|1|50|301|True").arg(MobRams), QStringLiteral("%1|1|50|301|True").arg(MobEwes)}));
}

// Which animal page follows the mob selection page and whether it is passed over, by kind, tab and how much of the
// mob is taken; Next and Finish follow.
TEST_F(SelectionAnimalsWizard, TheAnimalPageFollowsByKindTabAndHeadAndIsPassedOverWhenNothingIsLeftToChoose)
{
    // Every operation with individual animals has its pages.
    for (int op : {1157, 1158, 1160, 1161, 1162, 1163, 1165, 1166, 1171, 1172, 1173, 1174, 1182})
        EXPECT_TRUE(LSWizard::AreOperationPagesRegistered(op)) << op;
    int dest = 0;
    ASSERT_TRUE(LSAgistment::MakeAgistmentFarm());
    LSAgistment::MakeAgistmentPdkUsingQuvoStation(QStringLiteral("Creek"), dest, true, -1);
    // Page is the animal page that would follow, and Skip, Next and Finish are what the mob page
    // must show. A treatment of 20 of the 50 ewes leaves animals to choose, so its page is kept.
    // At 50 it is passed over, yet Next stays open for the details. A transfer of 50 is passed
    // over too and has nothing after it, so Finish opens instead. Mode -1 means that the step does
    // not go on to the next page.
    const struct {
        const char *Operation;
        int RecsID;
        bool ByTab;
        int Head; // of the ewes' 50, when chosen by mob
        int Page, Mode;
        bool Skip, Next, Finish;
    } cases[] = {
        {"Veterinary Treatments", 23, false, 20, 147, LSAnimalContext::samTreatments, false, true, false},
        {"Veterinary Treatments", 23, false, 50, 147, LSAnimalContext::samTreatments, true, true, false},
        {"Veterinary Treatments", 23, true, 0, 147, -1, true, true, false},
        {"Sales", 25, false, 20, 149, LSAnimalContext::samSales, false, true, false},
        {"Sales", 25, true, 0, 149, -1, true, true, false},
        {"Mob Transfers", 32, false, 20, 155, LSAnimalContext::samTransferOutLS, false, true, false},
        {"Mob Transfers", 32, false, 50, 155, LSAnimalContext::samTransferOutLS, true, false, true},
        {"Mob Transfers", 32, true, 0, 155, -1, true, false, true},
        // A new agistment away always picks its animals.
        {"Agistment Away", 37, false, 50, 152, LSAnimalContext::samAgistAway, false, true, false},
        {"Shearing and Crutching", 45, false, 20, 147, LSAnimalContext::samShearing, false, true, false},
        {"Shearing and Crutching", 45, false, 50, 147, LSAnimalContext::samShearing, true, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.Operation) + (c.ByTab ? " by animals" : " by mobs, head ") +
                     std::to_string(c.Head));
        // The step refers to the table row and does not copy it. This holds because the run takes
        // place inside the same turn of the loop.
        const auto page = [&c, dest] {
            TSelectTreatMobs *p = Riverbend();
            ASSERT_TRUE(p);
            ASSERT_EQ(p->RecsID, c.RecsID);
            if (c.ByTab) {
                PickOnTab(p, &TFrameSelectAnimals::AllFemales, {"EW71", "EW72"});
            } else {
                p->SelectMob(MobEwes, PdkTop);
                // The kinds keep their chosen mobs in two different ways: some in a query with one
                // row for each mob, others in a plain grid. The head has to be entered where the
                // page reads it, or the row's Skip would be tested against the full mob.
                if (p->IsGridKind()) {
                    TovQuery *q = p->tbSel.get();
                    q->First();
                    q->Edit();
                    q->FieldByName(QStringLiteral("Tally"))->SetAsInteger(c.Head);
                    if (c.RecsID == 37)
                        q->FieldByName(QStringLiteral("SupplierID"))->SetAsInteger(dest);
                    q->Post();
                } else {
                    p->Selected->SetCells(4, 1, QString::number(c.Head));
                    p->SetSelectedCount(1);
                }
            }
            EXPECT_EQ(p->SkipAnimalSelection, c.Skip);
            bool marked = false;
            // The mark is read from the wizard's list of pages as well as from the form, since it
            // is the list that decides where Next leads. A page not found there counts as not
            // marked.
            for (const auto &a : WizardForm->Activities)
                if (a->ActivityID == c.Page)
                    marked = a->Skip;
            // The kinds that end here when their page is passed over never reach it.
            if (c.Next) {
                EXPECT_EQ(marked, c.Skip);
            }
            EXPECT_EQ(WizardForm->Next->isEnabled(), c.Next);
            EXPECT_EQ(WizardForm->Commit->isEnabled(), c.Finish);
            if (c.Mode >= 0 && c.Next) {
                WizardForm->Next->click();
                // When the page is passed over, the context has not been set for it, so the mode
                // is compared only where the page is really reached.
                if (!c.Skip) {
                    EXPECT_EQ(LSAnimalContext::AnimalJobContext().SelectAnimalMode, c.Mode);
                }
            }
            // Nothing is saved in any case, so each one starts with the same fifty ewes standing
            // on the top.
            WizardForm->Cancel->click();
        };
        std::vector<std::function<void()>> steps{Choose(c.Operation)};
        // An agistment passes through the page that asks for its direction before it reaches the
        // mobs, so it needs one more step than the other kinds.
        if (c.RecsID == 37)
            steps.push_back([] {
                Page<TfmAgistmentSelector>()->rbAgistmentAway->click();
                WizardForm->Next->click();
            });
        steps.push_back(page);
        // A shearing is opened by its record kind and not by name, so the steps gathered above are
        // left aside and the mob page's closure is put into a list of its own.
        if (c.RecsID == 45) {
            RunWizardSteps({[] {
                               static_cast<TFirstPage *>(WizardForm->FirstPage.data())->TheDate->SetValue(Day(20));
                               WizardForm->Next->click();
                           },
                            page},
                           [this] {
                               TDateTime date = D;
                               return LSWizard::ShowLSWizard(date, 45, true, 0.5, true, false);
                           });
            continue;
        }
        // The first step is replaced before anything has run. "Agistment Away" names the case, but
        // the list of operations offers "Agistment", and the direction is chosen on the page after
        // it.
        if (c.RecsID == 37)
            steps[0] = Choose("Agistment");
        Run(steps);
    }
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

TEST_F(SaleAnimalsWizard, AnEditedSaleWhoseNewAnimalRowFailsIsLeftAsItWasAndTheWizardStaysOpen)
{
    ASSERT_TRUE(SellTwoEwesAndTheRams());
    // Taken after the first sale was saved. The failed edit has to return to a sold EW72 and an
    // unsold EW73, not to the state before any sale.
    const QStringList before = Snapshot();
    EditTakingEW73ForEW72([this, &before] {
        // The trigger hits the one animal that is new to the sale. Replacing the old rows is then
        // the part at risk: had EW72 been released outside the same transaction, the snapshot
        // would show it.
        Raw(QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON SA_Jobs WHEN NEW.AnimalID = 73 BEGIN SELECT "
                           "RAISE(ABORT, 'injected fault'); END"));
        Shell.Traps.clear();
        WizardForm->Commit->click();
        ASSERT_EQ(Shell.Traps.size(), 1);
        EXPECT_TRUE(Shell.Traps[0].Routine.endsWith(QStringLiteral(" - WizardPanelPost()")));
        EXPECT_TRUE(Page<TfmSelectAnimal>());
        // EW72 is still sold, EW73 still in her mob.
        EXPECT_EQ(Snapshot(), before);
        Raw(QStringLiteral("DROP TRIGGER InjectedFault"));
        // The edit is given up here and not tried again, so the last expectation sees the tables
        // as the rollback and the cancel left them together.
        WizardForm->Cancel->click();
    });
    EXPECT_EQ(Places(QStringLiteral("72, 73")),
              (QStringList{"72|0|0|6", QStringLiteral("73|%1|%2|0").arg(MobEwes).arg(PdkTop)}));
}
