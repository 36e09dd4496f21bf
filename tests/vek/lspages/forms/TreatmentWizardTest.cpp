// A treatment through the livestock wizard: the mob selection page with its counts held to each mob's head and
// its exit test, the treatment details page with a product's defaults and the quantity in its purchase unit, the
// saved rows, the stocking left as it was; a failing write rolls the whole job back and keeps the wizard open.

#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "tests/vek/lspages/forms/LSPageSteps.h"
#include "tests/vek/lswizard/LSWizardFixture.h"
#include "vek/db/Units.h"
#include "vek/livestock/LSEditRecs.h"
#include "vek/lspages/forms/LSPagesForms.h"
#include "vek/lspages/forms/SelectTreatMobs.h"
#include "vek/entry/dbDirect.h"
#include "vek/entry/panels/Mixes.h"
#include "vek/lspages/forms/TreatDetails.h"
#include "vek/lspages/forms/TreatDetailsCSV.h"
#include "vek/livestock/forms/LSActivitiesSetup.h"
#include "vek/animals/AnimalJobs.h"
#include "vek/animals/Whereabouts.h"
#include "vek/livestock/LSAnimalContext.h"
#include "vek/lswizard/SelectAnimalPage.h"
#include "lib/ovcont/ovStringGrid.h"

#include <QListWidget>

#include <QLineEdit>
#include <QTest>

// Each test hands Run a list of steps, one for each wizard page in the order the pages come up. A
// step finds its page, works its controls and clicks Next or Finish itself, so the following step
// starts on the following page. The step builders here are shared by the tests and depend on one
// another: ChooseMobs leaves 70 head in the job (20 ewes and 50 wethers), and EnterLine checks its
// title and amounts against those 70. What was saved is then read back from ls_MobRecs as text
// rows.
class TreatmentWizard : public LSWizardRun {
protected:
    void SetUp() override
    {
        // The base fixture has to be up first, because the inserts below go into the database it
        // provides.
        LSWizardRun::SetUp();
        Exec(QStringLiteral("INSERT INTO Operations (OperationID, GroupID, Operation) VALUES (1158, 1, "
                            "'Veterinary Treatments')"));
        // The scales turn a quantity from one unit into another: 1 ml is 0.001 of a litre, so
        // 164.5 ml come out as 0.1645 litres.
        for (const char *row : {"6, 'L', 'Litres', 'V', 1, True", "50, 'ml', 'Millilitres', 'V', 0.001, True"})
            Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric) VALUES (%1)")
                     .arg(QLatin1String(row)));
        // The units list is refreshed after the two rows are in, so that it holds them; TearDown
        // destroys it again so that it does not outlive the test.
        Units::RefreshUnitsList();
        Exec(QStringLiteral("INSERT INTO LS_Activity (ActivityID, Activity, ClientID) VALUES (5, 'Drenching', 1)"));
        Exec(QStringLiteral("INSERT INTO LS_Method (MethodID, Method) VALUES (7, 'Oral')"));
        // This row ties the method to the activity; the lines entered later use activity 5 and
        // method 7 together.
        Exec(QStringLiteral("INSERT INTO LS_ActMethod (ActivityID, MethodID) VALUES (5, 7)"));
        // 2.346 ml a head by default, bought by the litre at 40.00.
        Exec(QStringLiteral("INSERT INTO Consumables (ConID, ClientID, Consumable, Type, ApplUnits, PurchUnits, Cost, "
                            "DefaultRate, ActivityId, CurrentlyInUse) VALUES (300, 1, 'Ivomec', 16, 50, 6, 40, 2.346, "
                            "5, True)"));
        LSPagesForms::Register();
    }
    void TearDown() override
    {
        // The page factories are registered outside the fixture's own objects, so they are taken
        // out again here before the base class is torn down. 122 is the treatment details page and
        // 998 the page that matches a file's treatments.
        LSWizard::UnregisterPageFactory(101);
        LSWizard::UnregisterPageFactory(122);
        LSWizard::UnregisterPageFactory(998);
        Units::DestroyUnitsList();
        LSWizardRun::TearDown();
    }

    // The step is returned as a function and not run at once, because the page it works on exists
    // only when the wizard is up.
    static std::function<void()> ChooseTreatment()
    {
        return [] {
            TFirstPage *f = First();
            ASSERT_TRUE(f);
            const QList<QListWidgetItem *> found =
                f->lbActivity->findItems(QStringLiteral("Veterinary Treatments"), Qt::MatchExactly);
            // The assertion guards found[0] below: with no match the list would be empty and the
            // index out of range.
            ASSERT_EQ(found.size(), 1);
            f->lbActivity->setCurrentItem(found[0]);
            // Treatments() compares the saved date with the same Day(20), so a row saved under
            // another date would not end in -1.
            f->TheDate->SetValue(Day(20));
            WizardForm->Next->click();
        };
    }
    // The mob selection page lists Riverbend's mobs, as a choice of the farm does.
    static void ChooseRiverbend(TSelectTreatMobs *P)
    {
        QComboBox *farm = P->MobChoice.Farm;
        // Setting the index from code does not emit activated, which Qt sends only for a choice
        // made by the user, so the signal is emitted by hand on the next line to make the page
        // react.
        farm->setCurrentIndex(farm->findText(FarmRiverName));
        Q_EMIT farm->activated(farm->currentIndex());
    }
    // The ewes of the top (20 of their 50) and the wethers of the flat (all 50).
    static std::function<void()> ChooseMobs()
    {
        return [] {
            auto *p = Page<TSelectTreatMobs>();
            ASSERT_TRUE(p);
            EXPECT_EQ(p->Selected->Cells(4, 0), QStringLiteral("Number Treated"));
            EXPECT_TRUE(p->InfoText->text().startsWith(
                QStringLiteral("\nTo add jobs like drenching, tagging, dipping, marking etc...\n\n1. Select mobs")));
            ChooseRiverbend(p);
            // A farm has been chosen but no mob yet, so the page is not complete.
            EXPECT_FALSE(WizardForm->Next->isEnabled());
            p->SelectMob(MobEwes, PdkTop);
            p->SelectMob(MobWethers, PdkFlat);
            const LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
            ASSERT_EQ(w.Mobs.Count(), 2);
            // A mob comes into the job at its full head: 50 ewes and 50 wethers make 100.
            EXPECT_EQ(w.TotalTally, 100);
            EXPECT_TRUE(WizardForm->Next->isEnabled());
            // Further pages follow this one, so the job cannot be finished from here even when the
            // page is complete.
            EXPECT_FALSE(WizardForm->Commit->isEnabled());
            // The order of the mobs in the job is not taken for granted. The grid's row 0 holds
            // the titles, so the mob at index 0 is on row 1 and the one at index 1 on row 2.
            const int ewesRow = w.Mobs.Objects(0)->MobID == MobEwes ? 1 : 2;
            // A count above the mob's head goes back to its head; a count of 0 leaves the page incomplete.
            const struct {
                const char *Typed, *Kept;
                int Total;
                bool Complete;
            } counts[] = {{"99", "50", 100, true}, {"0", "0", 50, false}, {"20", "20", 70, true}};
            // The cases run in order on the same row, and the last one stays in force for the
            // pages that follow. With the wethers at 50 throughout, 99 is held to 50 and gives
            // 100, 0 gives 50 with Next disabled, and 20 gives 70 with Next enabled again.
            for (const auto &c : counts) {
                // Writing the cell changes the text alone; SetSelectedCount then takes the count
                // into the job and writes back the count it kept.
                p->Selected->SetCells(4, ewesRow, QLatin1String(c.Typed));
                p->SetSelectedCount(ewesRow);
                EXPECT_EQ(p->Selected->Cells(4, ewesRow), QLatin1String(c.Kept)) << c.Typed;
                EXPECT_EQ(w.Mobs.Objects(ewesRow - 1)->HeadInJob(), QString::fromLatin1(c.Kept).toInt());
                // The head standing in the mob stays 50 whatever is typed; just the head in the
                // job changes. Both are saved, as CurrentMobTally and Tally.
                EXPECT_EQ(w.Mobs.Objects(ewesRow - 1)->HeadStanding(), 50);
                EXPECT_EQ(w.TotalTally, c.Total) << c.Typed;
                EXPECT_EQ(WizardForm->Next->isEnabled(), c.Complete) << c.Typed;
            }
            Shot(WizardForm, QStringLiteral("ls_treatment_mobs.png"));
            WizardForm->Next->click();
        };
    }
    // A drench line of Ivomec at its default rate.
    static std::function<void()> EnterLine()
    {
        return [] {
            auto *p = Page<TTreatDetailsForm>();
            ASSERT_TRUE(p);
            // The 70 comes from the counts left by ChooseMobs, so this step fails if it is run
            // after another selection.
            EXPECT_EQ(p->DialogTitle->text(), QStringLiteral("Treatment Details for 70 livestock"));
            // No line has been entered yet, so there is nothing to finish with.
            EXPECT_FALSE(WizardForm->Commit->isEnabled());
            TovQuery *q = p->NewRecs.get();
            q->Append();
            q->FieldByName(QStringLiteral("ActivityID"))->SetAsInteger(5);
            // Setting the names is enough: the checks below expect the ids, the rate and the
            // amounts to follow from them while the line is still unposted. The product's default
            // of 2.346 arrives rounded to two decimals, as 2.35, and the amounts are worked from
            // the rounded rate.
            q->FieldByName(QStringLiteral("Consumable"))->SetAsString(QStringLiteral("Ivomec"));
            q->FieldByName(QStringLiteral("Method"))->SetAsString(QStringLiteral("Oral"));
            EXPECT_EQ(q->FieldByName(QStringLiteral("ConID"))->AsInteger(), 300);
            EXPECT_EQ(q->FieldByName(QStringLiteral("MethodID"))->AsInteger(), 7);
            // 2.35 ml for each of 70 head is 0.1645 litres, at 40.00 a litre.
            EXPECT_DOUBLE_EQ(q->FieldByName(QStringLiteral("RateHd"))->AsFloat(), 2.35);
            // 2.35 ml times 70 head is 164.5 ml, or 0.1645 litres; at 40.00 a litre that costs
            // 6.58.
            EXPECT_NEAR(q->FieldByName(QStringLiteral("TotUnits"))->AsFloat(), 0.1645, 1e-9);
            EXPECT_NEAR(q->FieldByName(QStringLiteral("TtlCst"))->AsFloat(), 6.58, 1e-9);
            // Labour is given for the whole job. 14.00 over 70 head is 0.20 a head, and added to
            // the 6.58 for the product it makes a total of 20.58.
            q->FieldByName(QStringLiteral("Labour"))->SetAsFloat(14);
            EXPECT_NEAR(q->FieldByName(QStringLiteral("CostPerHead"))->AsFloat(), 0.2, 1e-9);
            EXPECT_NEAR(q->FieldByName(QStringLiteral("TtlCst"))->AsFloat(), 20.58, 1e-9);
            q->Post();
            EXPECT_TRUE(p->TotCostHa->text().startsWith(QStringLiteral("Total Treatment Costs: ")));
            EXPECT_TRUE(p->TotCostHa->text().contains(QStringLiteral("20.58")));
            // The step stops short of the Commit click, so that a test can do something between
            // the entered line and the save, such as putting a failing trigger in place.
            EXPECT_TRUE(p->UpdateWizardButtons());
            EXPECT_TRUE(WizardForm->Commit->isEnabled());
            Shot(WizardForm, QStringLiteral("ls_treatment_details.png"));
        };
    }
    // The rows come in the order they were written, since they are sorted by AutoRecID. Labour and
    // total are rounded to four places so that the split by head can be compared as text, and the
    // last column is the date comparison, which reads -1 when it holds.
    static QStringList Treatments()
    {
        return QueryRows(QStringLiteral("SELECT MobID, PdkID, [Group], Tally, CurrentMobTally, ActivityID, ConID, "
                                        "MethodID, UnitID, RateHd, Cost, Round(Labour, 4), Round(TtlCst, 4), TheDate = "
                                        "%1 FROM ls_MobRecs ORDER BY AutoRecID")
                             .arg(double(Day(20))));
    }
};

// The job's one line becomes a row for each mob, with labour and total shared by head. For the 50
// wethers that is 14 x 50/70 = 10 labour and 20.58 x 50/70 = 14.7 in all; for the 20 ewes 4 and
// 5.88. Rate and unit cost are not shared and stay 2.35 and 40 on both rows.
TEST_F(TreatmentWizard, ATreatmentOfTwoMobsOnePartlyIsSavedPerMobAndReplaysNoNumbers)
{
    // Read before the wizard runs, to be compared after the save: a treatment must not move or
    // change any stock.
    const QStringList stocking = Stocking();
    const bool saved = Run({ChooseTreatment(), ChooseMobs(), EnterLine(), [] { WizardForm->Commit->click(); }});
    EXPECT_TRUE(saved);
    // Labour and cost shared by head: 20 and 50 of the 70.
    // In the outline's order: the flat before the top.
    EXPECT_EQ(Treatments(), (QStringList{QStringLiteral("103|11|Wethers|50|50|5|300|7|50|2.35|40|10|14.7|-1"),
                                         QStringLiteral("102|10|Ewes|20|50|5|300|7|50|2.35|40|4|5.88|-1")}));
    EXPECT_EQ(Stocking(), stocking);
}

TEST_F(TreatmentWizard, AFailingSecondRowRollsTheJobBackAndKeepsTheWizardOpen)
{
    const bool saved = Run({ChooseTreatment(), ChooseMobs(), EnterLine(),
                            [this] {
                                // The trigger lets the first insert through and aborts the second,
                                // because its condition needs a row already in the table. ABORT
                                // undoes just the statement that failed, so the first row
                                // disappears only if the whole job is rolled back, which is what
                                // the empty result below shows.
                                Raw(QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON ls_MobRecs WHEN "
                                                   "(SELECT Count(*) FROM ls_MobRecs) >= 1 BEGIN SELECT "
                                                   "RAISE(ABORT, 'injected fault'); END"));
                                // Cleared so that the count of one below belongs to this Commit
                                // alone.
                                Shell.Traps.clear();
                                // Held from before the click, so that the comparison afterwards
                                // shows the very same page still open and not a new one made in
                                // its place.
                                auto *p = Page<TTreatDetailsForm>();
                                WizardForm->Commit->click();
                                ASSERT_EQ(Shell.Traps.size(), 1);
                                EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("VeterinaryTreatments.Post"));
                                EXPECT_EQ(Page<TTreatDetailsForm>(), p);
                                EXPECT_EQ(Treatments(), QStringList());
                                // The entered line survives the rollback, so the user can try
                                // again without typing it anew.
                                EXPECT_EQ(p->NewRecs->RecordCount(), 1);
                                // With the trigger gone the second click saves from the same page
                                // and the same line, and the run ends as saved.
                                Raw(QStringLiteral("DROP TRIGGER InjectedFault"));
                                WizardForm->Commit->click();
                            }});
    EXPECT_TRUE(saved);
    EXPECT_EQ(Treatments().size(), 2);
}

// The job is saved once and then opened twice through the diary: the first time its unit cost is
// changed, the second time it is finished as it stands.
TEST_F(TreatmentWizard, AnEditLoadsOneLinePerTreatmentRewritesAChangeAndWritesNothingUnchanged)
{
    ASSERT_TRUE(Run({ChooseTreatment(), ChooseMobs(), EnterLine(), [] { WizardForm->Commit->click(); }}));
    // Runs the steps against a wizard opened on the saved entry. The query is owned by the inner
    // function and stays open until EditLSDiaryEntry returns, which is after the wizard has
    // closed; the result tells whether anything was changed.
    const auto edit = [this](std::vector<std::function<void()>> Steps) {
        return RunWizardSteps(Steps, [] {
            std::unique_ptr<TovQuery> entry = dbUtil::OpenQuery(
                QStringLiteral("SELECT JobNo, Sequence, TheDate, SelectByIAR FROM ls_MobRecs"), dbUtil::ooReRaise);
            return LSEditRecs::EditLSDiaryEntry(entry.get(), 23);
        });
    };
    // Shared by both edits. The page must come up with the saved counts, 20 and 50, and not with
    // each mob's full head, which would make 100.
    const auto mobsAsSaved = [] {
        auto *p = Page<TSelectTreatMobs>();
        ASSERT_TRUE(p);
        const LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
        EXPECT_TRUE(w.IsEdit);
        ASSERT_EQ(w.Mobs.Count(), 2);
        EXPECT_EQ(w.TotalTally, 70);
        WizardForm->Next->click();
    };
    // The two mobs' rows load as one line with the labour of both.
    ASSERT_TRUE(edit({[] { WizardForm->Next->click(); }, mobsAsSaved, [] {
                          auto *p = Page<TTreatDetailsForm>();
                          ASSERT_TRUE(p);
                          TovQuery *q = p->NewRecs.get();
                          // Two rows were saved, with 10 and 4 of labour; they must load as one
                          // line holding 14, or the next save would share out the wrong sum.
                          ASSERT_EQ(q->RecordCount(), 1);
                          EXPECT_NEAR(q->FieldByName(QStringLiteral("Labour"))->AsFloat(), 14, 1e-9);
                          EXPECT_NEAR(q->FieldByName(QStringLiteral("CostPerHead"))->AsFloat(), 0.2, 1e-9);
                          EXPECT_NEAR(q->FieldByName(QStringLiteral("TtlCst"))->AsFloat(), 20.58, 1e-9);
                          EXPECT_EQ(q->FieldByName(QStringLiteral("ApplUnits"))->AsInteger(), 50);
                          q->Edit();
                          q->FieldByName(QStringLiteral("Cost"))->SetAsFloat(50);
                          q->Post();
                          WizardForm->Commit->click();
                      }}));
    // 50.00 a litre for 0.1645 litres and 14.00 labour, shared by head.
    const QStringList rewritten{QStringLiteral("103|11|Wethers|50|50|5|300|7|50|2.35|50|10|15.875|-1"),
                                QStringLiteral("102|10|Ewes|20|50|5|300|7|50|2.35|50|4|6.35|-1")};
    // The product now costs 0.1645 x 50 = 8.225, and with 14 of labour the job comes to 22.225.
    // Shared by head that is 15.875 for the 50 wethers and 6.35 for the 20 ewes.
    EXPECT_EQ(Treatments(), rewritten);
    // The record ids are kept as well as the values, so that rows replaced by equal ones under new
    // ids would show too.
    const QStringList keys = QueryRows(QStringLiteral("SELECT AutoRecID FROM ls_MobRecs ORDER BY AutoRecID"));
    // Finished without a change: the diary is told nothing changed.
    EXPECT_FALSE(edit({[] { WizardForm->Next->click(); }, mobsAsSaved, [] {
                          ASSERT_TRUE(Page<TTreatDetailsForm>());
                          EXPECT_TRUE(WizardForm->Commit->isEnabled());
                          // Set to 0 just before the click, so that the 1 read after the run must
                          // have been put there by the finish and cannot be left from the loading.
                          LSJobServices::LSWizardData().EntryRowCount = 0;
                          WizardForm->Commit->click();
                      }}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(Treatments(), rewritten);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AutoRecID FROM ls_MobRecs ORDER BY AutoRecID")), keys);
    EXPECT_EQ(LSJobServices::LSWizardData().EntryRowCount, 1);
}

// Every character typed into a number cell stays to be seen; what the column cannot hold is refused with its note
// when the cell is left, the line keeping what it held ("-2" once became 2, "1e300" 1300).
TEST_F(TreatmentWizard, TheNumberCellsKeepEveryKeyTypedAndRefuseWhatTheirColumnCannotHold)
{
    // The line is posted before the cells are tried, so that cancelling an edit has a stored line
    // to go back to.
    Run({ChooseTreatment(), ChooseMobs(), [] {
             auto *p = Page<TTreatDetailsForm>();
             ASSERT_TRUE(p);
             TovQuery *q = p->NewRecs.get();
             q->Append();
             q->FieldByName(QStringLiteral("ActivityID"))->SetAsInteger(5);
             q->FieldByName(QStringLiteral("Consumable"))->SetAsString(QStringLiteral("Ivomec"));
             q->Post();
             TDBGrid *grid = p->Selections;
             const struct {
                 // Column is the title the note must name, which differs from the field's name.
                 // The values cover text that is no number, numbers below zero, and 1e300, which
                 // is a number but too large for the column.
                 const char *Field, *Typed, *Column;
             } refused[] = {
                 {"RateHd", "-2", "Rate per Head"},      {"RateHd", "1e300", "Rate per Head"},
                 {"TotUnits", "abc", "Total Quantity"},  {"Cost", "-2", "Cost per Unit"},
                 {"Cost", "1e300", "Cost per Unit"},     {"CostPerHead", "-0.5", "Labour Cost per Head"},
                 {"Labour", "1e300", "Total Labour Cost"}, {"TtlCst", "-2", "Total Treatment Cost"},
             };
             for (const auto &c : refused) {
                 // Read anew for each case, since the cases go through different fields.
                 const QString before = q->FieldByName(QLatin1String(c.Field))->AsString();
                 // TypeIntoCell returns the notes shown while the cell was typed into and left; a
                 // refusal must give exactly one.
                 const QStringList notes = LSPageSteps::TypeIntoCell(grid, 0, c.Field, QLatin1String(c.Typed));
                 ASSERT_EQ(notes.size(), 1) << c.Field << " " << c.Typed;
                 EXPECT_TRUE(notes[0].startsWith(QStringLiteral("'%1' is not a valid value for %2. It takes a number")
                                                     .arg(QLatin1String(c.Typed), QLatin1String(c.Column))))
                     << notes[0].toStdString();
                 // The editor must still have the focus and hold the refused text, so that the
                 // user can correct it instead of starting over.
                 auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
                 ASSERT_TRUE(editor && grid->isAncestorOf(editor)) << c.Field << ": its editor still open";
                 EXPECT_EQ(editor->text(), QLatin1String(c.Typed)) << "every character kept";
                 // Two things are undone in turn: Escape closes the cell's editor, and Cancel
                 // drops the edit of the row. Otherwise the next case would start in the middle of
                 // this one.
                 QTest::keyClick(editor, Qt::Key_Escape);
                 q->Cancel();
                 EXPECT_EQ(q->FieldByName(QLatin1String(c.Field))->AsString(), before) << c.Field << " " << c.Typed;
             }
             // A number the column takes goes in as typed: 3 ml a head for the 70 head is 0.21 litres.
             EXPECT_TRUE(LSPageSteps::TypeIntoCell(grid, 0, "RateHd", QStringLiteral("3")).isEmpty());
             // Typing may leave the row in edit; it is posted here so that the save works from a
             // stored line.
             if (q->State() != dsBrowse)
                 q->Post();
             EXPECT_DOUBLE_EQ(q->FieldByName(QStringLiteral("RateHd"))->AsFloat(), 3);
             EXPECT_NEAR(q->FieldByName(QStringLiteral("TotUnits"))->AsFloat(), 0.21, 1e-9);
             WizardForm->Commit->click();
         }});
    // 0.21 litres at 40.00 is 8.40 with no labour, shared as 2.40 for the 20 ewes and 6.00 for the
    // 50 wethers. Sorting by Tally puts the ewes first here.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Tally, RateHd, Round(TtlCst, 2) FROM ls_MobRecs ORDER BY Tally")),
              (QStringList{QStringLiteral("20|3|2.4"), QStringLiteral("50|3|6")}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

TEST_F(TreatmentWizard, AMixWhoseNameHoldsBothQuotesFillsTheLinesAndTheLinesSaveAsANewMix)
{
    // Once the name went into the lookup quoted, and a name with both quote characters raised.
    const QString name = QStringLiteral("Bob's \"Best\" & Co");
    // The apostrophe is doubled for the SQL literal alone; the stored name has a single one, the
    // same as in name above.
    Exec(QStringLiteral("INSERT INTO LS_VetMixes (ClientID, MixName, ActivityID, ConID, MethodID, RateHD) VALUES (1, "
                        "'Bob''s \"Best\" & Co', 5, 300, 7, 3)"));
    // Same name under client 2, but with rate 9 and method -1, so that a lookup that left out the
    // client would show up as a second line or as wrong values.
    Exec(QStringLiteral("INSERT INTO LS_VetMixes (ClientID, MixName, ActivityID, ConID, MethodID, RateHD) VALUES (2, "
                        "'Bob''s \"Best\" & Co', 5, 300, -1, 9)"));
    // The mixes are written through the direct tables, made as the program starts.
    auto direct = std::make_unique<TDirect>();
    // The global pointer only borrows the object, which the unique_ptr owns. The guard is declared
    // after it and so runs first on leaving, which sets the pointer to null before the object is
    // deleted, even when an assertion ends the test early.
    Direct = direct.get();
    const auto undo = qScopeGuard([] { Direct = nullptr; });
    Run({ChooseTreatment(), ChooseMobs(), [this, name] {
             auto *p = Page<TTreatDetailsForm>();
             ASSERT_TRUE(p);
             // The menu's item as the mixes submenu shows it: "&" doubled.
             QAction item(QString(name).replace(QLatin1Char('&'), QStringLiteral("&&")));
             // In a Qt menu text a single & marks the shortcut key and && stands for a plain one,
             // so the handler must turn the text back into the stored name before it looks the mix
             // up.
             p->MixesSubMenuClick(&item);
             EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
             TovQuery *q = p->NewRecs.get();
             // The other client's mix of that name is not this one's.
             ASSERT_EQ(q->RecordCount(), 1);
             q->First();
             EXPECT_EQ(q->FieldByName(QStringLiteral("ActivityID"))->AsInteger(), 5);
             EXPECT_EQ(q->FieldByName(QStringLiteral("ConID"))->AsInteger(), 300);
             EXPECT_EQ(q->FieldByName(QStringLiteral("MethodID"))->AsInteger(), 7);
             EXPECT_DOUBLE_EQ(q->FieldByName(QStringLiteral("RateHd"))->AsFloat(), 3);
             // 3 ml for each of 70 head, in litres at 40.00.
             EXPECT_NEAR(q->FieldByName(QStringLiteral("TotUnits"))->AsFloat(), 0.21, 1e-9);
             EXPECT_NEAR(q->FieldByName(QStringLiteral("TtlCst"))->AsFloat(), 8.4, 1e-9);
             // The answer to the dialog is arranged before the click that opens it, so that it is
             // waiting when the form appears.
             WhenShown<TMixesForm>([](TMixesForm *d) {
                 d->MixName->setText(QStringLiteral("Autumn"));
                 d->btOK()->click();
             });
             p->SaveAsMix1Click();
         }});
    // The new mix takes the line's activity, product, method and rate, and is stored for client 1.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ClientID, ActivityID, ConID, MethodID, RateHD FROM LS_VetMixes WHERE "
                                       "MixName = 'Autumn'")),
              QStringList{QStringLiteral("1|5|300|7|3")});
}

TEST_F(TreatmentWizard, ADoubleClickOnALineUnselectsItsMobAndAUserWhoMayNotWriteOnlyLooks)
{
    Run({ChooseTreatment(), [] {
             auto *p = Page<TSelectTreatMobs>();
             ASSERT_TRUE(p);
             ChooseRiverbend(p);
             p->SelectMob(MobEwes, PdkTop);
             p->SelectMob(MobWethers, PdkFlat);
             const LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
             ASSERT_EQ(w.Mobs.Count(), 2);
             // Taken from the second place, since the first line is the one to be removed; the
             // check therefore holds in whichever order the two mobs stand.
             const int kept = w.Mobs.Objects(1)->MobID;
             // The titles' row removes nothing; the first line's mob is unselected.
             QTest::mouseDClick(p->Selected->viewport(), Qt::LeftButton, {}, p->Selected->CellRect(1, 0).center());
             ASSERT_EQ(w.Mobs.Count(), 2);
             // The click goes to the viewport because that is the widget of a scrolling view that
             // receives the mouse, and the cell's rectangle is given in its coordinates.
             QTest::mouseDClick(p->Selected->viewport(), Qt::LeftButton, {}, p->Selected->CellRect(1, 1).center());
             ASSERT_EQ(w.Mobs.Count(), 1);
             EXPECT_EQ(w.Mobs.Objects(0)->MobID, kept);
             // The remaining mob moves up to row 1 with its count of 50, and row 2 must be blank,
             // or the removed mob would still seem to be selected.
             EXPECT_EQ(p->Selected->Cells(4, 1), QStringLiteral("50"));
             EXPECT_TRUE(p->Selected->Cells(0, 2).isEmpty());
             EXPECT_EQ(w.TotalTally, 50);
             EXPECT_TRUE(p->RemoveAllItems->isEnabled());
             // The last line too: nothing left to clear, and nothing to go on with.
             QTest::mouseDClick(p->Selected->viewport(), Qt::LeftButton, {}, p->Selected->CellRect(1, 1).center());
             EXPECT_EQ(w.Mobs.Count(), 0);
             EXPECT_FALSE(p->RemoveAllItems->isEnabled());
             EXPECT_FALSE(WizardForm->Next->isEnabled());
         }});
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();

    // The right to write is withdrawn between the two runs, so that the page of the second run is
    // opened without it.
    UserCaps::Permissions()->Livestock->SetWrite(false);
    Run({ChooseTreatment(), [] {
             auto *p = Page<TSelectTreatMobs>();
             ASSERT_TRUE(p);
             EXPECT_TRUE(p->stOnlyView->isVisible());
             EXPECT_EQ(p->stOnlyView->text(), QStringLiteral("View Mode Only"));
             for (QWidget *control : QList<QWidget *>{p->MobChoice.Farm, p->MobChoice.Category, p->MobChoice.SortMob,
                                                      p->RemoveAllItems})
                 EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
             // Without the editing option the counts cannot be typed into the grid either.
             EXPECT_FALSE(p->Selected->Options() & goEditing);
             // Starts as true, so that the false checked below can only come from the page's
             // handler.
             bool canFinish = true;
             p->ovWizardPanel1->OnCanFinish(nullptr, canFinish);
             EXPECT_FALSE(canFinish);
             Shot(WizardForm, QStringLiteral("ls_treatment_mobs_view_only.png"));
         }});
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

// The file page's part played here: the file's treatments into the work table, and the matching page put directly
// after the current page.
static void PlayFilePage()
{
    // Emptied first, so that the rows read later are just the three put in here.
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM LS_TreatmentCSV"));
    for (const char *row : {"'Drench', 'B1', 5", "'Pour-on', '', 2.5", "'Dip', 'X9', 1"})
        dbUtil::ExecWorkSQL(
            QStringLiteral("INSERT INTO LS_TreatmentCSV (CSVOperation, CSVBatchNo, RatePerHead) VALUES (%1)")
                .arg(QLatin1String(row)));
    // The page goes in directly after the current one, so this must be called while the mob
    // selection page is up and before its Next is clicked; the matching page then comes between
    // the mobs and the treatment details.
    WizardForm->InsertActivity(WizardForm->CurrentPosition, 998);
}

// The last argument makes the query read the work database, where PlayFilePage wrote its rows. In
// the text a null shows as - and an empty string as nothing, so an unmatched row ends in - while
// the missing batch number leaves || in the row.
static QStringList CSVRows()
{
    return QueryRows(QStringLiteral("SELECT CSVOperation, CSVBatchNo, RatePerHead, VEKOperationID FROM "
                                    "LS_TreatmentCSV ORDER BY AutoID"),
                     true);
}

// The file's treatments matched between the mob selection and the treatment page: Next only while the current row
// is matched, an unmatched row refused on post, the activities dialog dropping the rows still unmatched; the job
// then saves exactly the rows of the mob pages.
TEST_F(TreatmentWizard, TheFilesTreatmentsAreMatchedWithNextWhilePagesFollowAndNothingOfThemIsSaved)
{
    const QStringList stocking = Stocking();
    const bool saved = Run({ChooseTreatment(),
                            [] {
                                PlayFilePage();
                                // The first pair of brackets makes the step and the second runs it
                                // at once, on the page that is already open.
                                ChooseMobs()();
                            },
                            [] {
                                auto *p = Page<TTreatDetailsFormCSV>();
                                ASSERT_TRUE(p);
                                EXPECT_EQ(p->DialogTitle->text(), QStringLiteral("Treatment Details for 70 livestock"));
                                // This page only matches treatments and costs nothing, so the
                                // total kept by the ordinary details page is hidden.
                                EXPECT_FALSE(p->TotCostHa->isVisible());
                                TovQuery *q = p->NewRecs.get();
                                ASSERT_EQ(q->RecordCount(), 3);
                                // What came from the file stays as it was read; the match and the
                                // rate can be changed.
                                EXPECT_TRUE(q->FieldByName(QStringLiteral("CSVOperation"))->ReadOnly());
                                // Row 1 unmatched: neither button.
                                q->First();
                                EXPECT_FALSE(WizardForm->Next->isEnabled());
                                EXPECT_FALSE(WizardForm->Commit->isEnabled());
                                q->Edit();
                                q->FieldByName(QStringLiteral("VEKOperationID"))->SetAsInteger(5);
                                q->FieldByName(QStringLiteral("RatePerHead"))->SetAsFloat(4.5);
                                q->Post();
                                // Posting the match is enough to open the way on. Commit stays off
                                // because the treatment details page still follows, and
                                // UpdateWizardButtons answers false for the same reason.
                                EXPECT_TRUE(WizardForm->Next->isEnabled());
                                EXPECT_FALSE(WizardForm->Commit->isEnabled());
                                EXPECT_FALSE(p->UpdateWizardButtons());
                                // An edit of an unmatched row is refused and leaves the row as read.
                                q->Next();
                                // Moving to another row is enough to disable Next again: the state
                                // of the buttons depends on the row the cursor is on.
                                EXPECT_FALSE(WizardForm->Next->isEnabled());
                                q->Edit();
                                q->FieldByName(QStringLiteral("RatePerHead"))->SetAsFloat(9);
                                // The refusal is an abort, which stops the post without an error
                                // message of its own. The row below still has its rate of 2.5 and
                                // not the 9 just typed, while the matched first row keeps its 4.5.
                                EXPECT_THROW(q->Post(), EAbort);
                                EXPECT_EQ(CSVRows(), (QStringList{QStringLiteral("Drench|B1|4.5|5"),
                                                                  QStringLiteral("Pour-on||2.5|-"),
                                                                  QStringLiteral("Dip|X9|1|-")}));
                                Shot(WizardForm, QStringLiteral("ls_treatments_csv.png"));
                                // The dialog is closed without a choice being made. The two rows
                                // still unmatched are dropped all the same, which leaves the
                                // matched one as the current row and Next enabled.
                                WhenShown<TfrmJobsList>([](TfrmJobsList *d) { d->close(); });
                                p->NewActivity1->trigger();
                                EXPECT_EQ(CSVRows(), QStringList{QStringLiteral("Drench|B1|4.5|5")});
                                EXPECT_TRUE(WizardForm->Next->isEnabled());
                                WizardForm->Next->click();
                            },
                            EnterLine(), [] { WizardForm->Commit->click(); }});
    EXPECT_TRUE(saved);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // The same rows as for a job without a file: neither the file's rate of 4.5 nor its batch
    // number reaches the saved treatment.
    EXPECT_EQ(Treatments(), (QStringList{QStringLiteral("103|11|Wethers|50|50|5|300|7|50|2.35|40|10|14.7|-1"),
                                         QStringLiteral("102|10|Ewes|20|50|5|300|7|50|2.35|40|4|5.88|-1")}));
    EXPECT_EQ(Stocking(), stocking);
}

// As the last page the matched row finishes the job; the save writes no row of its own.
TEST_F(TreatmentWizard, AsTheLastPageAMatchedRowFinishes)
{
    const bool saved = Run({ChooseTreatment(),
                            [] {
                                PlayFilePage();
                                // With the treatment details page taken out, the matching page
                                // just inserted becomes the last one. The checks in ChooseMobs
                                // still hold, since one page still follows the mob selection.
                                WizardForm->RemoveActivity(122);
                                ChooseMobs()();
                            },
                            [] {
                                auto *p = Page<TTreatDetailsFormCSV>();
                                ASSERT_TRUE(p);
                                TovQuery *q = p->NewRecs.get();
                                q->First();
                                EXPECT_FALSE(WizardForm->Commit->isEnabled());
                                q->Edit();
                                q->FieldByName(QStringLiteral("VEKOperationID"))->SetAsInteger(5);
                                q->Post();
                                // The buttons are the reverse of those in the middle of the
                                // wizard: with no page to go on to, a matched row enables Commit,
                                // and UpdateWizardButtons answers true.
                                EXPECT_FALSE(WizardForm->Next->isEnabled());
                                EXPECT_TRUE(WizardForm->Commit->isEnabled());
                                EXPECT_TRUE(p->UpdateWizardButtons());
                                WizardForm->Commit->click();
                            }});
    EXPECT_TRUE(saved);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // No treatment line was ever entered, so finishing successfully leaves ls_MobRecs empty.
    EXPECT_EQ(Treatments(), QStringList());
}

// With individual animal records: three tagged ewes stand on the top. Two of the 50 treated are picked on the
// animal page; with the whole mob treated the page is passed over and every ewe is taken. The mob record counts
// the head treated, and each ewe treated gets its job row.
class TreatmentAnimalsWizard : public TreatmentWizard {
protected:
    void SetUp() override
    {
        TreatmentWizard::SetUp();
        // This option is shared by the whole program, so TearDown switches it off again; left on,
        // it would bring the animal page into tests that do not expect it.
        ProgramOptions::LastInputs().UseIAR = true;
        // Three of the mob's 50 head have a record of their own, so the number of animal rows can
        // be smaller than the number treated.
        for (int id : {71, 72, 73})
            PlaceAnimal(id, QStringLiteral("EW%1").arg(id), QStringLiteral("F"), MobEwes, PdkTop);
    }
    void TearDown() override
    {
        ProgramOptions::LastInputs().UseIAR = false;
        // The context of the animal job is shared as well, and is cleared so that the animals
        // picked in one test do not carry over into the next.
        LSAnimalContext::AnimalJobContext().reset();
        LSWizard::UnregisterPageFactory(147);
        TreatmentWizard::TearDown();
    }
    // The ewes of the top, Count of their 50 treated.
    static std::function<void()> ChooseEwes(int Count)
    {
        // One mob is selected, so its line is row 1. The count decides the path: 50 of 50 sets
        // SkipAnimalSelection and the next page is the treatment details, while a smaller count
        // leads to the animal page first.
        return [Count] {
            auto *p = Page<TSelectTreatMobs>();
            ASSERT_TRUE(p);
            ChooseRiverbend(p);
            p->SelectMob(MobEwes, PdkTop);
            p->Selected->SetCells(4, 1, QString::number(Count));
            p->SetSelectedCount(1);
            EXPECT_EQ(p->SkipAnimalSelection, Count == 50);
            ASSERT_TRUE(WizardForm->Next->isEnabled());
            EXPECT_FALSE(WizardForm->Commit->isEnabled());
            WizardForm->Next->click();
        };
    }
    // Enters a line without labour and finishes at once, unlike EnterLine, which leaves the Commit
    // click to the test.
    static std::function<void()> DrenchAndFinish(int Head)
    {
        return [Head] {
            auto *p = Page<TTreatDetailsForm>();
            ASSERT_TRUE(p);
            EXPECT_EQ(p->DialogTitle->text(), QStringLiteral("Treatment Details for %1 livestock").arg(Head));
            TovQuery *q = p->NewRecs.get();
            q->Append();
            q->FieldByName(QStringLiteral("ActivityID"))->SetAsInteger(5);
            q->FieldByName(QStringLiteral("Consumable"))->SetAsString(QStringLiteral("Ivomec"));
            q->FieldByName(QStringLiteral("Method"))->SetAsString(QStringLiteral("Oral"));
            q->Post();
            EXPECT_TRUE(p->UpdateWizardButtons());
            WizardForm->Commit->click();
        };
    }
    static QStringList AnimalRows()
    {
        return QueryRows(QStringLiteral("SELECT AnimalID, SAID FROM SA_Jobs WHERE OperationID = 1158 ORDER BY AnimalID"),
                         false);
    }
};

TEST_F(TreatmentAnimalsWizard, TwoEwesPickedOnTheAnimalPageAreLinkedToTheTreatment)
{
    // The pages for operation 1158 must be known before the wizard starts, since the choice on the
    // first page brings them up.
    EXPECT_TRUE(LSWizard::AreOperationPagesRegistered(1158));
    const bool saved = Run({ChooseTreatment(), ChooseEwes(2),
                            [] {
                                auto *p = Page<TfmSelectAnimal>();
                                ASSERT_TRUE(p);
                                EXPECT_EQ(LSAnimalContext::AnimalJobContext().SelectAnimalMode,
                                          LSAnimalContext::samTreatments);
                                // The grid's first mob row is made current before the lists are
                                // filled, because the lists show the animals of the mob on that
                                // row.
                                p->GetGrid()->SetRow(1);
                                p->FillAnimalLists();
                                p->UpdateDetails();
                                ASSERT_EQ(p->lbxLeft->count(), 3);
                                EXPECT_EQ(p->lbxRight->count(), 0);
                                // Selects the entries that do not begin with EW73, which leaves
                                // EW71 and EW72 to be moved over; picking by text keeps the test
                                // free of the order of the list.
                                for (int i = 0; i < p->lbxLeft->count(); ++i)
                                    p->lbxLeft->item(i)->setSelected(!p->lbxLeft->item(i)->text().startsWith(
                                        QLatin1String("EW73")));
                                p->btnIncludeClick();
                                EXPECT_EQ(p->lbxRight->count(), 2);
                                Shot(WizardForm, QStringLiteral("ls_treatment_animals.png"));
                                // Two animals are picked for the two head treated, so the page is
                                // complete.
                                ASSERT_TRUE(WizardForm->Next->isEnabled());
                                WizardForm->Next->click();
                            },
                            DrenchAndFinish(2)});
    EXPECT_TRUE(saved);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(AnimalRows(), (QStringList{"71|-1", "72|-1"}));
    // The mob's record holds the 2 head treated beside the 50 that stand in the mob.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, Tally, CurrentMobTally FROM ls_MobRecs"), false),
              QStringList{QStringLiteral("%1|2|50").arg(MobEwes)});
}

TEST_F(TreatmentAnimalsWizard, TheWholeMobTreatedPassesTheAnimalPageAndTakesEveryEwe)
{
    // There is no step for the animal page: were it shown, DrenchAndFinish would not find the
    // treatment page it asks for.
    const bool saved = Run({ChooseTreatment(), ChooseEwes(50), DrenchAndFinish(50)});
    EXPECT_TRUE(saved);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // All three recorded ewes are linked without being picked, although the count treated is 50;
    // head without a record of their own get no row.
    EXPECT_EQ(AnimalRows(), (QStringList{"71|-1", "72|-1", "73|-1"}));
}
