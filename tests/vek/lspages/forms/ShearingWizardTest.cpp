// The shearing and crutching job through the livestock wizard beside another business unit with its own shearing:
// the page's shearing preselected by date and needed to finish, the total costs, the saved mob records with the
// shearing's contributing mobs derived in the job's transaction, an edit moved to another shearing taking its
// contributions along while an unchanged one keeps its keys, and a failure half-way rolling the whole job back.

#include "lib/ovdata/ovData.h"
#include "tests/vek/lswizard/LSWizardFixture.h"
#include "vek/livestock/LSEditRecs.h"
#include "vek/lspages/forms/LSPagesForms.h"
#include "vek/lspages/forms/SelectTreatMobs.h"
#include "vek/lspages/forms/ShearingPanel.h"
#include "vek/base/Screens.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

// Drives the wizard's pages as a user would and then reads the saved tables back as rows of text.
// SetUp seeds shearings for business units 1 and 2. RunShearing takes a new job through a list of
// steps, Edit reopens the job unit 1 has saved, and MobRecs and Contributions give the snapshots
// the tests compare. The steps share state only through the open wizard and its current page, so
// their order matters: ChooseMobs needs a step before it that clicks Next, and it leaves the page
// ready to commit without committing.
class ShearingWizard : public LSWizardRun {
protected:
    void SetUp() override
    {
        LSWizardRun::SetUp();
        // This flag outlives a single test, so TearDown sets it back to false.
        ProgramOptions::Flags().WoolSystem = true;
        Exec(QStringLiteral("INSERT INTO Operations (OperationID, GroupID, Operation) VALUES (1182, 1, "
                            "'Shearing and Crutching')"));
        // Shearing 309 starts on day 18, later than 302 on day 15, but belongs to unit 2. If the
        // page ignored the unit when preselecting by date, it would pick 309 instead of 302.
        const struct {
            int ID, Client;
            const char *Name;
            TDateTime Start;
        } shearings[] = {{301, 1, "Winter", Day(1)}, {302, 1, "Mid winter", Day(15)}, {309, 2, "Other", Day(18)}};
        for (const auto &s : shearings)
            Exec(QStringLiteral("INSERT INTO LS_Shearings (ShearingID, ClientID, [Name], StartDate) VALUES (%1, %2, "
                                "'%3', %4)")
                     .arg(s.ID)
                     .arg(s.Client)
                     .arg(QLatin1String(s.Name), dbUtil::DateToSQL(s.Start)));
        // The other unit's contribution and shearing record.
        Exec(QStringLiteral("INSERT INTO LS_WoolRecs (ClientID, ShearingID, WoolKey, MobID, PdkID, Tally) VALUES (2, "
                            "309, 9001, 900, 90, 7)"));
        // This record agrees with the contribution above in mob, paddock, tally and shearing. The
        // contribution's key 9001 is fixed by hand, so a derivation that wrongly touched unit 2
        // would show up as a changed or missing row.
        Exec(QStringLiteral("INSERT INTO ls_MobRecs (ClientID, JobNo, ActivityID, MobID, PdkID, Tally, ShearingID) "
                            "VALUES (2, 9000, 9, 900, 90, 7, 309)"));
        LSPagesForms::Register();
    }
    void TearDown() override
    {
        // The page factories stay registered beyond the test object, so those added by Register in
        // SetUp are taken out here by page number. A page newly registered there needs its number
        // in this list.
        for (int page : {101, 105, 112, 114, 122, 123, 125, 130})
            LSWizard::UnregisterPageFactory(page);
        ProgramOptions::Flags().WoolSystem = false;
        LSWizardRun::TearDown();
    }
    bool RunShearing(std::vector<std::function<void()>> Steps)
    {
        // The steps act on the wizard while the call in the second argument has it open. The date
        // passed is a local copy, so the fixture's D keeps its value whatever the wizard does with
        // its argument.
        return RunWizardSteps(Steps, [this] {
            TDateTime date = D;
            return LSWizard::ShowLSWizard(date, 45, true, 0.5, true, false);
        });
    }
    // 20 of the 50 ewes and the 50 wethers at 1.50 a head; the shearing offered is the latest started by the 20th.
    static std::function<void()> ChooseMobs()
    {
        // Returns the step rather than running it, because the page exists only once the wizard
        // has reached it. A failed ASSERT inside leaves just this step, and the test around it
        // carries on.
        return [] {
            auto *p = Page<TSelectTreatMobs>();
            ASSERT_TRUE(p);
            EXPECT_EQ(p->Selected->Cells(4, 0), QStringLiteral("Number Shorn"));
            ASSERT_TRUE(p->ShearingPanel->isVisibleTo(p));
            // The other unit's shearing is not offered.
            EXPECT_EQ(p->ShearingPanel->cbxShearing->count(), 2);
            EXPECT_EQ(p->ShearingPanel->ShearingID(), 302);
            QComboBox *farm = p->MobChoice.Farm;
            farm->setCurrentIndex(farm->findText(FarmRiverName));
            // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so
            // the signal is sent by hand to let the page react to the farm.
            Q_EMIT farm->activated(farm->currentIndex());
            p->SelectMob(MobEwes, PdkTop);
            p->SelectMob(MobWethers, PdkFlat);
            // Row 0 of the grid holds the headings, so the mob at index 0 is in row 1. The order
            // of the two mobs is looked up, not assumed.
            const int ewesRow = LSJobServices::LSWizardData().Mobs.Objects(0)->MobID == MobEwes ? 1 : 2;
            p->Selected->SetCells(4, ewesRow, QStringLiteral("20"));
            // Writing the cell only changes the text; this call has the page take up the count for
            // that row. The total checked below depends on it.
            p->SetSelectedCount(ewesRow);
            p->ShearingPanel->edMiscPerHead->setText(QStringLiteral("1.50"));
            // 20 ewes and 50 wethers are 70 head, and 70 x 1.50 = 105.00. With all 50 ewes counted
            // it would be 150.00.
            EXPECT_EQ(p->ShearingPanel->lblTotalCosts->text(), QStringLiteral("$105.00"));
            // The page ends the wizard, but only with a shearing chosen.
            EXPECT_TRUE(WizardForm->Commit->isEnabled());
            EXPECT_FALSE(WizardForm->Next->isEnabled());
            // -1 clears the choice. Commit must follow the choice both ways, and 302 is put back
            // so that later steps can save.
            p->ShearingPanel->SelectShearing(-1);
            EXPECT_FALSE(WizardForm->Commit->isEnabled());
            p->ShearingPanel->SelectShearing(302);
            EXPECT_TRUE(WizardForm->Commit->isEnabled());
            Shot(WizardForm, QStringLiteral("ls_shearing_page.png"));
        };
    }
    static QStringList MobRecs()
    {
        // Only unit 1 is read, so the seeded record of unit 2 never appears and an unsaved job
        // gives an empty list.
        return QueryRows(QStringLiteral("SELECT MobID, PdkID, [Group], Tally, CurrentMobTally, ActivityID, RateHd, "
                                        "TtlCst, ShearingID, IsCrutching FROM ls_MobRecs WHERE ClientID = 1 ORDER BY "
                                        "MobID"));
    }
    static QStringList Contributions()
    {
        // Every unit is read on purpose, so a change to unit 2's row is noticed. WoolKey comes
        // last so that a test can match the start of a row and leave out a key it cannot predict.
        return QueryRows(QStringLiteral("SELECT ClientID, ShearingID, MobID, PdkID, Tally, WoolKey FROM LS_WoolRecs "
                                        "ORDER BY ClientID, ShearingID, MobID"));
    }
    // Reopens the saved job, goes past the first page, applies Change and commits. The query picks
    // rows by unit alone, so unit 1 must have exactly one job when this is called; its rows, one
    // for each mob, all belong to that job.
    bool Edit(const std::function<void(TSelectTreatMobs *)> &Change)
    {
        return RunWizardSteps({[] { WizardForm->Next->click(); },
                               [Change] {
                                   auto *p = Page<TSelectTreatMobs>();
                                   ASSERT_TRUE(p);
                                   Change(p);
                                   WizardForm->Commit->click();
                               }},
                              [] {
                                  std::unique_ptr<TovQuery> entry = dbUtil::OpenQuery(
                                      QStringLiteral("SELECT JobNo, Sequence, TheDate, SelectByIAR FROM ls_MobRecs "
                                                     "WHERE ClientID = 1"),
                                      dbUtil::ooReRaise);
                                  return LSEditRecs::EditLSDiaryEntry(entry.get(), 45);
                              });
    }
};

TEST_F(ShearingWizard, AShearingJobIsSavedPerMobWithItsContributionsAndMovedWithThem)
{
    const QStringList stocking = Stocking();
    // Two hours of labour at 30.00, as the labour picker leaves them under the page's key.
    ASSERT_TRUE(RunShearing({[] { WizardForm->Next->click(); }, ChooseMobs(), [] {
                                 auto *p = Page<TSelectTreatMobs>();
                                 // The key set on the panel and the key of the work row must
                                 // match, since 777 is what ties the labour to the job. The same
                                 // 777 is expected below in LabrRecs and as MobRecsKey.
                                 p->ShearingPanel->LabourKey = 777;
                                 dbUtil::ExecWorkSQL(QStringLiteral(
                                     "INSERT INTO LabrRecsWork (WorkRecsKey, LabrId, Rate, HoursWorked, TotalCost) "
                                     "VALUES (777, 5, 30, 2, 60)"));
                                 p->ShearingPanel->edLabour->setText(QStringLiteral("60"));
                                 // 105.00 for the head plus 60 for labour, which is 2 hours at 30.
                                 EXPECT_EQ(p->ShearingPanel->lblTotalCosts->text(), QStringLiteral("$165.00"));
                                 WizardForm->Commit->click();
                             }}));
    // Each record carries its own cost per head plus the whole labour of 60: 20 x 1.50 + 60 = 90
    // and 50 x 1.50 + 60 = 135. Tally is the number shorn, while CurrentMobTally stays at the full
    // 50 ewes.
    EXPECT_EQ(MobRecs(), (QStringList{QStringLiteral("102|10|Ewes|20|50|9|1.5|90|302|False"),
                                      QStringLiteral("103|11|Wethers|50|50|9|1.5|135|302|False")}));
    const QString labour = QStringLiteral("SELECT ClientID, WorkRecsKey, LabrID, HoursWorked, TotalCost FROM LabrRecs");
    EXPECT_EQ(QueryRows(labour), QStringList{QStringLiteral("1|777|5|2|60")});
    // DISTINCT giving a single row shows that both mob records share one labour key and amount.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT DISTINCT MobRecsKey, Labour FROM ls_MobRecs WHERE ClientID = 1")),
              QStringList{QStringLiteral("777|60")});
    const QStringList derived = Contributions();
    // An ASSERT, because the lines below index into the list.
    ASSERT_EQ(derived.size(), 3);
    EXPECT_TRUE(derived[0].startsWith(QStringLiteral("1|302|102|10|20|")));
    EXPECT_TRUE(derived[1].startsWith(QStringLiteral("1|302|103|11|50|")));
    EXPECT_EQ(derived[2], QStringLiteral("2|309|900|90|7|9001"));
    // A shearing moves no head.
    EXPECT_EQ(Stocking(), stocking);

    // A changed cost per head rewrites the records; the contributions keep their keys.
    ASSERT_TRUE(Edit([](TSelectTreatMobs *p) {
        EXPECT_EQ(p->ShearingPanel->ShearingID(), 302);
        EXPECT_EQ(p->ShearingPanel->edMiscPerHead->text(), QStringLiteral("1.50"));
        EXPECT_EQ(p->ShearingPanel->edLabour->text(), QStringLiteral("60.00"));
        EXPECT_EQ(p->ShearingPanel->LabourKey, 777);
        p->ShearingPanel->edMiscPerHead->setText(QStringLiteral("2"));
    }));
    // At 2 a head the costs become 20 x 2 + 60 = 100 and 50 x 2 + 60 = 160.
    EXPECT_EQ(MobRecs(), (QStringList{QStringLiteral("102|10|Ewes|20|50|9|2|100|302|False"),
                                      QStringLiteral("103|11|Wethers|50|50|9|2|160|302|False")}));
    // Whole rows are compared here, WoolKey included, so contributions deleted and inserted again
    // under new keys would fail.
    EXPECT_EQ(Contributions(), derived);
    // The labour rows were loaded with the job and written again once.
    EXPECT_EQ(QueryRows(labour), QStringList{QStringLiteral("1|777|5|2|60")});

    // Moved to the other shearing: the contributions go with the job.
    ASSERT_TRUE(Edit([](TSelectTreatMobs *p) { p->ShearingPanel->SelectShearing(301); }));
    const QStringList moved = Contributions();
    // Still three rows, so the contributions were moved and no copies stay behind under 302.
    ASSERT_EQ(moved.size(), 3);
    EXPECT_TRUE(moved[0].startsWith(QStringLiteral("1|301|102|10|20|")));
    EXPECT_TRUE(moved[1].startsWith(QStringLiteral("1|301|103|11|50|")));
    EXPECT_EQ(moved[2], QStringLiteral("2|309|900|90|7|9001"));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT DISTINCT ShearingID FROM ls_MobRecs WHERE ClientID = 1")),
              QStringList{QStringLiteral("301")});
}

TEST_F(ShearingWizard, AFailureWhileDerivingTheContributionsRollsTheJobBack)
{
    // Holds just the seeded row of unit 2, as no job has been saved yet.
    const QStringList before = Contributions();
    const bool saved = RunShearing({[] { WizardForm->Next->click(); }, ChooseMobs(), [this, before] {
                                        // The trigger fires for the wethers only, so the ewes'
                                        // contribution does not set it off. In SQLite, ABORT
                                        // undoes the failing statement but leaves an open
                                        // transaction open, so the mob records vanish only if the
                                        // saving code rolls back itself.
                                        Raw(QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON LS_WoolRecs "
                                                           "WHEN NEW.MobID = 103 BEGIN SELECT RAISE(ABORT, 'injected "
                                                           "fault'); END"));
                                        // Emptied first so that the one trap expected below can
                                        // only come from this commit.
                                        Shell.Traps.clear();
                                        auto *p = Page<TSelectTreatMobs>();
                                        WizardForm->Commit->click();
                                        ASSERT_EQ(Shell.Traps.size(), 1);
                                        EXPECT_TRUE(Shell.Traps[0].Routine.endsWith(QStringLiteral(" - SaveShearing")))
                                            << Shell.Traps[0].Routine.toStdString();
                                        // Nothing of the job is kept and the page stays.
                                        EXPECT_EQ(Page<TSelectTreatMobs>(), p);
                                        EXPECT_EQ(MobRecs(), QStringList());
                                        EXPECT_EQ(Contributions(), before);
                                        Raw(QStringLiteral("DROP TRIGGER InjectedFault"));
                                        // With the trigger gone, the same page is committed again
                                        // without entering anything anew, which shows that the
                                        // failed attempt left it usable.
                                        WizardForm->Commit->click();
                                    }});
    EXPECT_TRUE(saved);
    EXPECT_EQ(MobRecs().size(), 2);
    // Two contributions of the job and the one of unit 2; leftovers from the first attempt would
    // raise the count.
    EXPECT_EQ(Contributions().size(), 3);
}

TEST_F(ShearingWizard, NewOffersTheShearingDialogAndChoosesTheNewShearing)
{
    // The shearing dialog's stand-in: adds one shearing, or is cancelled.
    bool cancel = true;
    // The handler returns the new shearing's ID, or 0 when cancelled. It holds cancel by
    // reference, so the step below can switch its answer between clicks.
    ScafoldCommands::RegisterScreen(QStringLiteral("AddShearing"), [this, &cancel](const QVariantList &) {
        if (cancel)
            return QVariant(0);
        Exec(QStringLiteral("INSERT INTO LS_Shearings (ShearingID, ClientID, [Name], StartDate) VALUES (305, 1, 'New "
                            "shed', %1)")
                 .arg(dbUtil::DateToSQL(Day(19))));
        return QVariant(305);
    });
    // The handler refers to this test's locals and must not outlive them. The guard is declared
    // after cancel and so runs before cancel is destroyed, even when the test leaves early.
    const auto unregister = qScopeGuard([] { ScafoldCommands::RegisterScreen(QStringLiteral("AddShearing"), nullptr); });
    RunShearing({[] { WizardForm->Next->click(); }, [&cancel] {
                     auto *p = Page<TSelectTreatMobs>();
                     ASSERT_TRUE(p);
                     p->ShearingPanel->btnNewShearing->click();
                     // A cancelled dialog leaves the preselected shearing chosen.
                     EXPECT_EQ(p->ShearingPanel->ShearingID(), 302);
                     cancel = false;
                     p->ShearingPanel->btnNewShearing->click();
                     // The two shearings of unit 1 plus the new one; 309 of unit 2 is still left
                     // out after the list is refilled.
                     EXPECT_EQ(p->ShearingPanel->cbxShearing->count(), 3);
                     EXPECT_EQ(p->ShearingPanel->ShearingID(), 305);
                     EXPECT_EQ(p->ShearingPanel->cbxShearing->currentText(), QStringLiteral("New shed"));
                 }});
}
