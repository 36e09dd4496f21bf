// A supplementary feeding through the livestock wizard: two mobs chosen on the mob selection page, two feeds on
// the feeding page with a feed's units and cost and the worked cost per head, the rows saved per mob and feed; a
// failing write rolls the whole job back and keeps the wizard open; an edit loads one line per feed, rewrites a
// change and writes nothing when unchanged.

#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "tests/vek/lswizard/LSWizardFixture.h"
#include "vek/db/Units.h"
#include "vek/entry/dbDirect.h"
#include "vek/entry/panels/Mixes.h"
#include "vek/livestock/LSEditRecs.h"
#include "vek/lspages/forms/LSPagesForms.h"
#include "vek/lspages/forms/SelectTreatMobs.h"
#include "vek/lspages/forms/SuppFeed.h"
#include "vek/animals/Whereabouts.h"
#include "vek/livestock/LSAnimalContext.h"
#include "vek/animals/forms/SelectAnimalsFrame.h"
#include <QTabWidget>

#include <QScopeGuard>

// Drives the livestock wizard end to end, from the operation list through the mob page to the
// feeding page, and checks the rows that reach the database. A run is a list of step functions,
// one per page; a step fills its page and presses Next, so their order must match the order of the
// pages. The fixture supplies the units, feeds and method that the steps choose by name, and the
// steps for two mobs of 50 head and two feeds. Each test then adds its own last step, which
// commits, provokes a failure or edits, and compares the saved rows as text.
class FeedingWizard : public LSWizardRun {
protected:
    void SetUp() override
    {
        LSWizardRun::SetUp();
        Exec(QStringLiteral("INSERT INTO Operations (OperationID, GroupID, Operation) VALUES (1163, 1, "
                            "'Supplementary Feed')"));
        // Scale is what turns a rate in kilograms into a purchase in tonnes: 100 kg over 1000 is
        // 0.1 t.
        for (const char *row : {"60, 'kg', 'Kilograms', 'M', 1, True", "61, 't', 'Tonnes', 'M', 1000, True"})
            Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric) VALUES (%1)")
                     .arg(QLatin1String(row)));
        // Must follow the inserts above, since a list filled earlier could not hold these two
        // units.
        Units::RefreshUnitsList();
        Exec(QStringLiteral("INSERT INTO LS_Activity (ActivityID, Activity, ClientID) VALUES (8, 'Feeding', 1)"));
        Exec(QStringLiteral("INSERT INTO LS_Method (MethodID, Method) VALUES (5, 'Trail')"));
        // The method and both feeds hang on activity 8, whereas the mob rows are saved with
        // activity 1. The tests check both numbers, so the two must stay different here.
        Exec(QStringLiteral("INSERT INTO LS_ActMethod (ActivityID, MethodID) VALUES (8, 5)"));
        // Hay by the kilogram a head, bought by the tonne at 200.00; oats by the kilogram at 0.50.
        for (const char *row : {"400, 'Hay', 60, 61, 200", "401, 'Oats', 60, 60, 0.5"})
            Exec(QStringLiteral("INSERT INTO Consumables (ConID, Consumable, ApplUnits, PurchUnits, Cost, ClientID, "
                                "Type, DefaultRate, ActivityID, CurrentlyInUse) VALUES (%1, 1, 32, 5, 8, True)")
                     .arg(QLatin1String(row)));
        LSPagesForms::Register();
    }
    // The page factories and the unit list are reached through static calls and not through the
    // fixture, so they would outlast the test if left. Tests that switch on individual animals
    // take down page 148 themselves.
    void TearDown() override
    {
        for (int page : {101, 117})
            LSWizard::UnregisterPageFactory(page);
        Units::DestroyUnitsList();
        LSWizardRun::TearDown();
    }

    // Returns the step for the first page. An ASSERT inside a step leaves only that step: Next is
    // then not pressed, and the later steps find the wrong page.
    static std::function<void()> ChooseFeeding()
    {
        return [] {
            TFirstPage *f = First();
            ASSERT_TRUE(f);
            const QList<QListWidgetItem *> found =
                f->lbActivity->findItems(QStringLiteral("Supplementary Feed"), Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            f->lbActivity->setCurrentItem(found[0]);
            // The same day is compared with TheDate in Feeds().
            f->TheDate->SetValue(Day(20));
            WizardForm->Next->click();
        };
    }
    // The ewes of the top and the wethers of the flat, 50 head each.
    static std::function<void()> ChooseMobs()
    {
        return [] {
            auto *p = Page<TSelectTreatMobs>();
            ASSERT_TRUE(p);
            QComboBox *farm = p->MobChoice.Farm;
            farm->setCurrentIndex(farm->findText(FarmRiverName));
            // Qt emits activated only when a user picks an entry, not on setCurrentIndex, so the
            // signal is raised by hand to let the page react to the farm.
            Q_EMIT farm->activated(farm->currentIndex());
            p->SelectMob(MobEwes, PdkTop);
            p->SelectMob(MobWethers, PdkFlat);
            // 50 ewes and 50 wethers. Every quantity and cost on the feeding page is worked from
            // this 100.
            EXPECT_EQ(LSJobServices::LSWizardData().TotalTally, 100);
            WizardForm->Next->click();
        };
    }
    static TField *F(TovQuery *q, const char *Name) { return q->FieldByName(QLatin1String(Name)); }
    // Hay at 2 kg a head with 10.00 labour, and oats at the rate a chosen feed starts with.
    static std::function<void()> EnterFeeds()
    {
        // Leaves two posted lines on the page and does not press Commit, so that a test can still
        // change something before it saves.
        return [] {
            auto *p = Page<TSuppFeedForm>();
            ASSERT_TRUE(p);
            EXPECT_EQ(p->DialogTitle->text(), QStringLiteral("Feeding Details for 100 livestock"));
            EXPECT_FALSE(p->TotCostHa->isVisible());
            // Commit stays disabled until a line has been posted; the same button is checked again
            // after the first Post.
            EXPECT_FALSE(WizardForm->Commit->isEnabled());
            TovQuery *q = p->NewRecs.get();
            q->Append();
            // A new line starts with activity 1 and no method, before any feed is chosen.
            EXPECT_EQ(F(q, "ActivityID")->AsInteger(), 1);
            EXPECT_EQ(F(q, "MethodID")->AsInteger(), 0);
            // A throwaway rate, entered before the feed so that the 1 expected below can only come
            // from choosing the feed. That 1 is not the feed's DefaultRate either, which is 5.
            F(q, "RateHd")->SetAsFloat(7);
            // Feed and method are entered by name, and the line finds their numbers, 400 and 5,
            // from the lists.
            F(q, "Consumable")->SetAsString(QStringLiteral("Hay"));
            F(q, "Method")->SetAsString(QStringLiteral("Trail"));
            EXPECT_EQ(F(q, "ConID")->AsInteger(), 400);
            EXPECT_EQ(F(q, "MethodID")->AsInteger(), 5);
            // Choosing the feed started the rate again at 1: 100 kg is 0.1 t at 200.00.
            EXPECT_EQ(F(q, "RateHd")->AsFloat(), 1);
            EXPECT_NEAR(F(q, "TotUnits")->AsFloat(), 0.1, 1e-9);
            EXPECT_NEAR(F(q, "TtlCst")->AsFloat(), 20, 1e-9);
            F(q, "RateHd")->SetAsFloat(2);
            F(q, "Labour")->SetAsFloat(10);
            // 2 kg for 100 head is 200 kg, or 0.2 t; at 200.00 that is 40, and the labour of 10
            // makes 50. Over 100 head this gives the 0.5 of CPH.
            EXPECT_NEAR(F(q, "TtlCst")->AsFloat(), 50, 1e-9);
            EXPECT_NEAR(F(q, "CPH")->AsFloat(), 0.5, 1e-9);
            // The cost is shown per purchase unit, the tonne, not per kilogram fed. The expected
            // text goes through the same money format, so it holds under any currency setting.
            EXPECT_EQ(F(q, "Cost")->DisplayText(), SysUtils::Format(QStringLiteral("%m/t"), {200.0}));
            q->Post();
            EXPECT_TRUE(WizardForm->Commit->isEnabled());
            EXPECT_FALSE(WizardForm->Next->isEnabled());
            // A line without a feed is dropped without a word.
            q->Append();
            EXPECT_THROW(q->Post(), EAbort);
            EXPECT_EQ(q->RecordCount(), 1);
            q->Append();
            F(q, "Consumable")->SetAsString(QStringLiteral("Oats"));
            // 1 kg for 100 head at 0.50, with no labour. It equals the hay's 50 only by the choice
            // of numbers.
            EXPECT_NEAR(F(q, "TtlCst")->AsFloat(), 50, 1e-9);
            q->Post();
            EXPECT_EQ(q->RecordCount(), 2);
            // Entering the worked cost per head moves back to the feed cost.
            TDBGrid *grid = p->Selections;
            // Finds a column by its field, so the check does not depend on the grid's column
            // order. It gives -1 when the field has no column, which the assertion below stops
            // before it is used as an index.
            const auto column = [grid](const char *Name) {
                for (int i = 0; i < grid->ColumnCount(); ++i)
                    if (grid->ColumnField(i)->FieldName() == QLatin1String(Name))
                        return i;
                return -1;
            };
            ASSERT_GE(column("CPH"), 0);
            grid->setCurrentIndex(grid->model()->index(0, column("CPH")));
            EXPECT_EQ(grid->currentIndex().column(), column("TtlCst"));
            EXPECT_EQ(grid->currentIndex().row(), 0);
            Shot(WizardForm, QStringLiteral("ls_feeding_details.png"));
        };
    }
    // Returns the saved rows in the order of their keys, one string a row with the values parted
    // by bars. Labour and total cost are rounded to four places so that the text compares exactly.
    // The last value is not the date but whether it equals day 20, with -1 for true.
    static QStringList Feeds()
    {
        return QueryRows(QStringLiteral("SELECT MobID, PdkID, [Group], Tally, CurrentMobTally, ActivityID, ConID, "
                                        "MethodID, UnitID, RateHd, Cost, Round(Labour, 4), Round(TtlCst, 4), TheDate = "
                                        "%1 FROM ls_MobRecs ORDER BY AutoRecID")
                             .arg(double(Day(20))));
    }
};

TEST_F(FeedingWizard, TwoFeedsForTwoMobsAreSavedPerMobAndFeedAndReplayNoNumbers)
{
    // Taken before the run, to show at the end that feeding leaves the stocking of the paddocks as
    // it was.
    const QStringList stocking = Stocking();
    EXPECT_TRUE(Run({ChooseFeeding(), ChooseMobs(), EnterFeeds(), [] { WizardForm->Commit->click(); }}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // Each mob half of each feed's labour and cost; every row of activity 1.
    EXPECT_EQ(Feeds(), (QStringList{QStringLiteral("103|11|Wethers|50|50|1|400|5|60|2|200|5|25|-1"),
                                    QStringLiteral("103|11|Wethers|50|50|1|401|0|60|1|0.5|0|25|-1"),
                                    QStringLiteral("102|10|Ewes|50|50|1|400|5|60|2|200|5|25|-1"),
                                    QStringLiteral("102|10|Ewes|50|50|1|401|0|60|1|0.5|0|25|-1")}));
    EXPECT_EQ(Stocking(), stocking);
}

TEST_F(FeedingWizard, AFailingSecondRowRollsTheJobBackAndKeepsTheWizardOpen)
{
    EXPECT_TRUE(Run({ChooseFeeding(), ChooseMobs(), EnterFeeds(), [this] {
                         // The trigger counts the rows already there, so the first insert passes
                         // and the second fails. The rollback therefore has a written row to take
                         // back.
                         Raw(QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON ls_MobRecs WHEN (SELECT "
                                            "Count(*) FROM ls_MobRecs) >= 1 BEGIN SELECT RAISE(ABORT, 'injected "
                                            "fault'); END"));
                         // Emptied so that the single trap expected below belongs to this commit.
                         Shell.Traps.clear();
                         // Kept to compare after the failure: the same page object must still be
                         // showing, with its lines.
                         auto *p = Page<TSuppFeedForm>();
                         WizardForm->Commit->click();
                         ASSERT_EQ(Shell.Traps.size(), 1);
                         EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("SuppFeeds.Post()"));
                         EXPECT_EQ(Page<TSuppFeedForm>(), p);
                         EXPECT_EQ(Feeds(), QStringList());
                         EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM ChemRecsBatch")),
                                   QStringList{QStringLiteral("0")});
                         Raw(QStringLiteral("DROP TRIGGER InjectedFault"));
                         // With the trigger gone, the same page is committed again without
                         // entering anything anew, and two feeds for two mobs give the four rows
                         // counted below.
                         WizardForm->Commit->click();
                     }}));
    EXPECT_EQ(Feeds().size(), 4);
}

TEST_F(FeedingWizard, AnEditLoadsOneLinePerFeedRewritesAChangeAndWritesNothingUnchanged)
{
    ASSERT_TRUE(Run({ChooseFeeding(), ChooseMobs(), EnterFeeds(), [] { WizardForm->Commit->click(); }}));
    // Opens the saved feeding for editing and runs the given steps on it, returning what the edit
    // returns. The query needs no condition because the table holds just the one job.
    const auto edit = [this](std::vector<std::function<void()>> Steps) {
        return RunWizardSteps(Steps, [] {
            std::unique_ptr<TovQuery> entry = dbUtil::OpenQuery(
                QStringLiteral("SELECT JobNo, Sequence, TheDate, SelectByIAR FROM ls_MobRecs"), dbUtil::ooReRaise);
            return LSEditRecs::EditLSDiaryEntry(entry.get(), 35);
        });
    };
    // Passes a page with its loaded choices untouched.
    const auto next = [] { WizardForm->Next->click(); };
    // The four rows load as two lines, the hay with the labour of both mobs.
    ASSERT_TRUE(edit({next, next, [] {
                          auto *p = Page<TSuppFeedForm>();
                          ASSERT_TRUE(p);
                          TovQuery *q = p->NewRecs.get();
                          ASSERT_EQ(q->RecordCount(), 2);
                          q->First();
                          EXPECT_EQ(F(q, "Consumable")->AsString(), QStringLiteral("Hay"));
                          EXPECT_EQ(F(q, "Method")->AsString(), QStringLiteral("Trail"));
                          EXPECT_NEAR(F(q, "Labour")->AsFloat(), 10, 1e-9);
                          EXPECT_NEAR(F(q, "TtlCst")->AsFloat(), 50, 1e-9);
                          q->Next();
                          q->Edit();
                          // Oats go from 0.50 to 1 a kilogram, so 100 kg costs 100, or 50 for each
                          // mob in the rewritten rows. The hay rows keep their values.
                          F(q, "Cost")->SetAsFloat(1);
                          q->Post();
                          WizardForm->Commit->click();
                      }}));
    // The oats' method, none listed, is -1 once the loaded lines are checked against the lists.
    const QStringList rewritten{QStringLiteral("103|11|Wethers|50|50|1|400|5|60|2|200|5|25|-1"),
                                QStringLiteral("103|11|Wethers|50|50|1|401|-1|60|1|1|0|50|-1"),
                                QStringLiteral("102|10|Ewes|50|50|1|400|5|60|2|200|5|25|-1"),
                                QStringLiteral("102|10|Ewes|50|50|1|401|-1|60|1|1|0|50|-1")};
    EXPECT_EQ(Feeds(), rewritten);
    // Equal values alone would not tell an untouched row from one deleted and inserted again under
    // a new key, so the keys are compared as well.
    const QStringList keys = QueryRows(QStringLiteral("SELECT AutoRecID FROM ls_MobRecs ORDER BY AutoRecID"));
    // The edit reports false although Commit was pressed, because no line had changed.
    EXPECT_FALSE(edit({next, next, [] {
                           ASSERT_TRUE(Page<TSuppFeedForm>());
                           EXPECT_TRUE(WizardForm->Commit->isEnabled());
                           // Set to 0 so that the 1 checked at the end must have been put there by
                           // this commit.
                           LSJobServices::LSWizardData().EntryRowCount = 0;
                           WizardForm->Commit->click();
                       }}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(Feeds(), rewritten);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AutoRecID FROM ls_MobRecs ORDER BY AutoRecID")), keys);
    EXPECT_EQ(LSJobServices::LSWizardData().EntryRowCount, 1);
}

TEST_F(FeedingWizard, AMixWhoseNameHoldsBothQuotesFillsTheLinesWhichSaveAsANewMixAndWriteTheFeedActivity)
{
    const QString name = QStringLiteral("Bob's \"Best\" & Co");
    Exec(QStringLiteral("INSERT INTO LS_SuppFeedMixes (ClientID, MixName, ActivityID, ConID, MethodID, RateHD) VALUES "
                        "(1, 'Bob''s \"Best\" & Co', 8, 400, 5, 3)"));
    auto direct = std::make_unique<TDirect>();
    Direct = direct.get();
    // Declared after the owner, so it runs first on leaving the test: the global pointer is
    // cleared before the object it points to is destroyed.
    const auto undo = qScopeGuard([] { Direct = nullptr; });
    EXPECT_TRUE(Run({ChooseFeeding(), ChooseMobs(), [this, name] {
                         auto *p = Page<TSuppFeedForm>();
                         ASSERT_TRUE(p);
                         // Qt reads a single ampersand in an action's text as a shortcut mark, so
                         // a menu doubles it. The handler has to undo the doubling to find the mix
                         // by its stored name.
                         QAction item(QString(name).replace(QLatin1Char('&'), QStringLiteral("&&")));
                         p->MixesSubMenuClick(&item);
                         EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
                         TovQuery *q = p->NewRecs.get();
                         ASSERT_EQ(q->RecordCount(), 1);
                         q->First();
                         EXPECT_EQ(F(q, "ConID")->AsInteger(), 400);
                         EXPECT_EQ(F(q, "MethodID")->AsInteger(), 5);
                         // 3 kg for each of 100 head is 0.3 t at 200.00.
                         EXPECT_DOUBLE_EQ(F(q, "RateHd")->AsFloat(), 3);
                         EXPECT_NEAR(F(q, "TotUnits")->AsFloat(), 0.3, 1e-9);
                         EXPECT_NEAR(F(q, "TtlCst")->AsFloat(), 60, 1e-9);
                         // Arranged before the call that brings up the dialog, which is then named
                         // and accepted from inside that call.
                         WhenShown<TMixesForm>([](TMixesForm *d) {
                             d->MixName->setText(QStringLiteral("Autumn"));
                             d->btOK()->click();
                         });
                         p->SaveAsMix1Click();
                         WizardForm->Commit->click();
                     }}));
    // The mix is stored under the feed's own activity 8, while the mob rows saved from the same
    // line carry 1.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ClientID, ActivityID, ConID, MethodID, RateHD FROM LS_SuppFeedMixes "
                                       "WHERE MixName = 'Autumn'")),
              QStringList{QStringLiteral("1|8|400|5|3")});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT DISTINCT ActivityID, ConID FROM ls_MobRecs")),
              QStringList{QStringLiteral("1|400")});
}

// With individual animal records, two tagged ewes on the top: both mobs fed whole, the animal page is passed over
// and each ewe is linked to the feeding beside the mob rows.
TEST_F(FeedingWizard, WithIndividualAnimalsAWholeMobFedLinksEachOfItsAnimals)
{
    ProgramOptions::LastInputs().UseIAR = true;
    // The setting and the animal context are global, so the guard restores them even when an
    // assertion ends the test early.
    const auto off = qScopeGuard([] {
        ProgramOptions::LastInputs().UseIAR = false;
        LSAnimalContext::AnimalJobContext().reset();
        LSWizard::UnregisterPageFactory(148);
    });
    for (int id : {71, 72})
        PlaceAnimal(id, QStringLiteral("EW%1").arg(id), QStringLiteral("F"), MobEwes, PdkTop, false);
    EXPECT_TRUE(LSWizard::AreOperationPagesRegistered(1163));
    // No step stands between the mobs and the feeds, so an animal page showing there would make
    // the feeding step fail on its page check.
    EXPECT_TRUE(Run({ChooseFeeding(), ChooseMobs(), EnterFeeds(), [] { WizardForm->Commit->click(); }}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // Only the two tagged ewes are linked, though 100 head were fed; untagged head appear in the
    // mob rows alone.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AnimalID, SAID FROM SA_Jobs WHERE OperationID = 1163 ORDER BY AnimalID"),
                        false),
              (QStringList{"71|-1", "72|-1"}));
    EXPECT_EQ(Feeds().size(), 4);
}

TEST_F(FeedingWizard, AnAnimalPickedFromAMobThatShowsNoHeadThereIsFedAsAMobOfOne)
{
    ProgramOptions::LastInputs().UseIAR = true;
    const auto off = qScopeGuard([] {
        ProgramOptions::LastInputs().UseIAR = false;
        LSAnimalContext::AnimalJobContext().reset();
        LSWizard::UnregisterPageFactory(148);
    });
    PlaceAnimal(71, QStringLiteral("EW71"), QStringLiteral("F"), MobEwes, PdkTop);
    // The ram stands on the flat, where his mob's stocking shows no head.
    PlaceAnimal(82, QStringLiteral("RM82"), QStringLiteral("M"), MobRams, PdkFlat);
    EXPECT_TRUE(Run({ChooseFeeding(),
                     [] {
                         auto *p = Page<TSelectTreatMobs>();
                         ASSERT_TRUE(p);
                         p->pcSelect->setCurrentWidget(p->tshAnimals);
                         TFrameSelectAnimals *f = p->FrameSelectAnimals1;
                         f->AllCurrent->trigger();
                         ASSERT_EQ(f->Count(), 2);
                         for (int i = 0; i < f->Count(); ++i)
                             f->SetTicked(i, true);
                         // Turns the ticked animals into mobs: one ewe and one ram give two mobs
                         // of one head each, hence a total of 2.
                         p->ApplyAnimalSelection();
                         const LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
                         ASSERT_EQ(w.Mobs.Count(), 2);
                         EXPECT_EQ(w.TotalTally, 2);
                         WizardForm->Next->click();
                     },
                     [] {
                         auto *p = Page<TSuppFeedForm>();
                         ASSERT_TRUE(p);
                         TovQuery *q = p->NewRecs.get();
                         q->Append();
                         F(q, "Consumable")->SetAsString(QStringLiteral("Oats"));
                         q->Post();
                         WizardForm->Commit->click();
                     }}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // The ram's mob counts him as its head on the flat; the ewes stand with their 50.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, PdkID, Tally, CurrentMobTally, SelectByIAR FROM ls_MobRecs ORDER "
                                       "BY MobID"),
                        false),
              (QStringList{QStringLiteral("%1|%2|1|1|True").arg(MobRams).arg(PdkFlat),
                           QStringLiteral("%1|%2|1|50|True").arg(MobEwes).arg(PdkTop)}));
    // Each picked animal is also linked to the feeding by its own number.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AnimalID FROM SA_Jobs WHERE OperationID = 1163 ORDER BY AnimalID"), false),
              (QStringList{"71", "82"}));
}
