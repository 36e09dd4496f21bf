// A pregnancy test recorded animal by animal through the livestock wizard: the mob's test page leads on (Next, no
// Finish) to the females to test, then to their results; one result or several at once, the counts; the save
// writes each female's SA_PregTests row (a pregnant female with no embryo stored with one, an empty one with none)
// and her SA_Jobs link beside the mob rows; a failing write rolls the whole job back and keeps the wizard open.

#include "lib/ovcont/RightEdit.h"
#include "tests/vek/lspages/forms/LSPageSteps.h"
#include "tests/vek/lswizard/LSWizardFixture.h"
#include "vek/animals/AnimalJobs.h"
#include "vek/animals/Whereabouts.h"
#include "vek/animals/forms/SelectAnimalsFrame.h"
#include "vek/livestock/LSAnimalContext.h"
#include "vek/livestock/LSEditRecs.h"
#include "vek/lspages/forms/LSPagesForms.h"
#include "vek/lspages/forms/PregTests.h"
#include "vek/lspages/forms/PregTestsResult.h"
#include "vek/lswizard/SelectAnimalPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

class PregTestResultsWizard : public LSPageSteps::TFailingFinish<LSWizardRun> {
protected:
    void SetUp() override
    {
        TFailingFinish::SetUp();
        Exec(QStringLiteral("INSERT INTO Operations (OperationID, GroupID, Operation) VALUES (1171, 1, 'Pregnancy "
                            "Tests')"));
        Exec(QStringLiteral("INSERT INTO LS_MatingSeasons (MatingID, ClientID, MatingSeason, LivestockTypeID, "
                            "IsCurrent, [Default]) VALUES (4, 1, 'Spring 2024', 1, True, True)"));
        ProgramOptions::LastInputs().UseIAR = true;
        SavedBreeding = ProgramOptions::Flags().LSBreeding;
        ProgramOptions::Flags().LSBreeding = true;
        // Three identified ewes of the fifty on the top.
        for (int id : {71, 72, 73}) {
            Exec(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, Sex, MobID, PdkID, Status) "
                                "VALUES (1, %1, 'EW%1', 'F', %2, %3, 0)")
                     .arg(id)
                     .arg(MobEwes)
                     .arg(PdkTop));
            Whereabouts::InsertSAStkdPdkRow(id, 0, 1, 0, Day(10), -99, -99, MobEwes, PdkTop, 0);
        }
        LSPagesForms::Register();
    }
    void TearDown() override
    {
        ProgramOptions::LastInputs().UseIAR = false;
        ProgramOptions::Flags().LSBreeding = SavedBreeding;
        LSAnimalContext::AnimalJobContext().reset();
        for (int page : {109, 145, 146})
            LSWizard::UnregisterPageFactory(page);
        TFailingFinish::TearDown();
    }
    bool SavedBreeding = false;

    // Three of the ewes tested: Next to the selection of the females, never Finish.
    static std::function<void()> TestThreeEwes()
    {
        return [] {
            TFirstPage *f = First();
            ASSERT_TRUE(f);
            const QList<QListWidgetItem *> found =
                f->lbActivity->findItems(QStringLiteral("Pregnancy Tests"), Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            f->lbActivity->setCurrentItem(found[0]);
            f->TheDate->SetValue(Day(20));
            WizardForm->Next->click();
        };
    }
    static std::function<void()> EnterNumber(int Tested)
    {
        return [Tested] {
            auto *p = Page<TPregTestForm>();
            ASSERT_TRUE(p);
            p->cbFarm->setCurrentIndex(p->cbFarm->findText(FarmRiverName));
            p->cbStock->setCurrentIndex(p->cbStock->findText(QStringLiteral("Sheep")));
            Q_EMIT p->cbStock->activated(p->cbStock->currentIndex());
            ASSERT_TRUE(p->SelectDam(MobEwes, PdkTop));
            p->edtNum->selectAll();
            p->edtNum->insert(QString::number(Tested));
            EXPECT_TRUE(p->CheckPregTestNext());
            EXPECT_TRUE(WizardForm->Next->isEnabled());
            EXPECT_FALSE(WizardForm->Commit->isEnabled());
            WizardForm->Next->click();
        };
    }
    static std::function<void()> ChooseAll()
    {
        return [] {
            auto *p = Page<TfmSelectAnimal>();
            ASSERT_TRUE(p);
            EXPECT_EQ(p->lbxLeft->count(), 3);
            p->btnIncAll->click();
            EXPECT_EQ(p->lbxRight->count(), 3);
            EXPECT_TRUE(WizardForm->Next->isEnabled());
            WizardForm->Next->click();
        };
    }
    // EW71 pregnant with no embryo typed, EW72 and EW73 together twins in the late group, then EW73 empty.
    static std::function<void()> EnterResults()
    {
        return [] {
            auto *p = Page<TfmPregTestsResult>();
            ASSERT_TRUE(p);
            ASSERT_EQ(p->lbxFemale->count(), 3);
            EXPECT_FALSE(WizardForm->Next->isEnabled());
            EXPECT_TRUE(WizardForm->Commit->isEnabled());
            // No gestation length: the job date.
            EXPECT_EQ(p->edtBirthDate->text(), SysUtils::DateToStr(Day(20)));
            EXPECT_EQ(p->stTotal->text(), QStringLiteral("3"));
            EXPECT_EQ(p->stTotalPregnant->text(), QStringLiteral("0"));
            const auto select = [p](QList<int> Rows) {
                p->lbxFemale->clearSelection();
                p->lbxFemale->setCurrentRow(Rows[0]);
                for (int r : Rows)
                    p->lbxFemale->item(r)->setSelected(true);
            };
            select({0});
            EXPECT_TRUE(p->lblDamEID->text().contains(QStringLiteral("<b>EW71</b>")));
            p->chkbxPregSel->click();
            ASSERT_TRUE(p->chkbxPregSel->isChecked());
            p->edtNumEmbryos->setValue(0);
            // Typed over by the page: pregnant means at least one.
            EXPECT_EQ(p->edtNumEmbryos->value(), 1);
            p->btnApply->click();
            // A result of pregnant with no embryo (as a stored one may be) is saved with one.
            p->Results[p->lbxFemale->item(0)->data(Qt::UserRole).toInt()].Embryo = 0;
            EXPECT_EQ(p->stPregnant->text(), QStringLiteral("Yes"));
            select({1, 2});
            EXPECT_EQ(p->lblDamEID->text(), QString());
            EXPECT_EQ(p->stPregnant->text(), QString());
            p->chkbxPregSel->setChecked(true);
            p->edtNumEmbryos->setValue(2);
            p->cbxSetBG->setCurrentIndex(p->cbxSetBG->findText(QStringLiteral("L")));
            p->edtSetBD->SetValue(Day(28));
            p->btnApply->click();
            EXPECT_EQ(p->stTotalPregnant->text(), QStringLiteral("3"));
            EXPECT_EQ(p->stTotalMultiples->text(), QStringLiteral("2"));
            Shot(WizardForm, QStringLiteral("ls_pregtest_results.png"));
            select({2});
            p->chkbxPregSel->click();
            EXPECT_FALSE(p->chkbxPregSel->isChecked());
            p->btnApply->click();
            EXPECT_EQ(p->stTotalPregnant->text(), QStringLiteral("2"));
            EXPECT_EQ(p->stEmpty->text(), QStringLiteral("1"));
            EXPECT_EQ(p->stTotalMultiples->text(), QStringLiteral("1"));
            // The tools menu's selections: all, inverted (none), and none but the first.
            p->Tools.SelectAll->trigger();
            EXPECT_EQ(p->lbxFemale->selectedItems().size(), 3);
            EXPECT_EQ(p->lblDamEID->text(), QString());
            p->Tools.Invert->trigger();
            EXPECT_EQ(p->lbxFemale->selectedItems().size(), 0);
            p->Tools.UnselectAll->trigger();
            ASSERT_EQ(p->lbxFemale->selectedItems().size(), 1);
            EXPECT_EQ(p->lbxFemale->selectedItems()[0]->text(), QStringLiteral("EW71"));
        };
    }
    static QStringList Tests()
    {
        return QueryRows(QStringLiteral("SELECT AnimalID, Pregnant, Embryo, PredictedBirthGroup, PredictedBirthDate = "
                                        "%1, TheDate = %2, JobNo > 0 FROM SA_PregTests ORDER BY AnimalID")
                             .arg(double(Day(28)))
                             .arg(double(Day(20))),
                         false);
    }
    // Every livestock and animal table a pregnancy test writes, for a failed save to be compared with.
    static QStringList Snapshot()
    {
        return LSPageSteps::TableRows(
            {"SA_AllAnimals", "SA_StkdPdks", "SA_Jobs", "SA_PregTests", "LS_MobRecs", "LS_Attributes", "LS_StkdPdks"});
    }
    // The saved test edited from its diary record: two head tested, EW73 taken out on the selection page; Finish
    // is pressed on the results page.
    bool EditTakingEW73Out(std::function<void()> Finish)
    {
        return RunWizardSteps(
            {[] { WizardForm->Next->click(); },
             [] {
                 auto *p = Page<TPregTestForm>();
                 ASSERT_TRUE(p);
                 EXPECT_EQ(p->edtNum->ValueasInt(), 3);
                 p->edtNum->selectAll();
                 p->edtNum->insert(QStringLiteral("2"));
                 EXPECT_TRUE(p->CheckPregTestNext());
                 WizardForm->Next->click();
             },
             [] {
                 auto *p = Page<TfmSelectAnimal>();
                 ASSERT_TRUE(p);
                 ASSERT_EQ(p->lbxRight->count(), 3);
                 for (int i = 0; i < p->lbxRight->count(); ++i)
                     p->lbxRight->item(i)->setSelected(p->lbxRight->item(i)->text().startsWith(QStringLiteral("EW73")));
                 p->btnExcludeClick();
                 EXPECT_EQ(p->lbxRight->count(), 2);
                 EXPECT_TRUE(WizardForm->Next->isEnabled());
                 WizardForm->Next->click();
             },
             [Finish] {
                 auto *p = Page<TfmPregTestsResult>();
                 ASSERT_TRUE(p);
                 ASSERT_EQ(p->lbxFemale->count(), 2);
                 // EW72 as stored: twins in the late group.
                 EXPECT_EQ(p->stTotalPregnant->text(), QStringLiteral("2"));
                 EXPECT_EQ(p->stTotalMultiples->text(), QStringLiteral("1"));
                 Finish();
             }},
            [] {
                std::unique_ptr<TovQuery> entry = dbUtil::OpenQuery(
                    QStringLiteral("SELECT TOP 1 JobNo, Sequence, TheDate FROM LS_MobRecs"), dbUtil::ooReRaise);
                return LSEditRecs::EditLSDiaryEntry(entry.get(), 29);
            });
    }
    static QStringList Links()
    {
        return QueryRows(QStringLiteral("SELECT AnimalID, OperationID, SAID FROM SA_Jobs ORDER BY AnimalID"), false);
    }
};

TEST_F(PregTestResultsWizard, EachFemalesResultIsSavedWithHerLinkToTheJobBesideTheMobRows)
{
    const bool saved = Run({TestThreeEwes(), EnterNumber(3), ChooseAll(), EnterResults(),
                            [] { WizardForm->Commit->click(); }});
    EXPECT_TRUE(saved);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(Tests(), (QStringList{QStringLiteral("71|-1|1|-|0|-1|-1"), QStringLiteral("72|-1|2|3|-1|-1|-1"),
                                    QStringLiteral("73|0|0|3|-1|-1|-1")}));
    EXPECT_EQ(Links(), (QStringList{QStringLiteral("71|1171|-1"), QStringLiteral("72|1171|-1"),
                                    QStringLiteral("73|1171|-1")}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, Tally FROM LS_MobRecs"), false),
              QStringList{QStringLiteral("102|3")});
}

// Ten of the mob tested with no female picked: the head without tags are tested (47 of the 50 are such), so the
// selection leads on, the results page has no female and finishes, and the mob's row keeps the ten.
TEST_F(PregTestResultsWizard, HeadWithoutTagsAreTestedWithNoFemalePicked)
{
    const bool saved = Run({TestThreeEwes(), EnterNumber(10),
                            [] {
                                auto *p = Page<TfmSelectAnimal>();
                                ASSERT_TRUE(p);
                                EXPECT_EQ(p->lbxRight->count(), 0);
                                EXPECT_EQ(p->GetGrid()->Cells(4, 1), QStringLiteral("10"));
                                ASSERT_TRUE(WizardForm->Next->isEnabled());
                                WizardForm->Next->click();
                            },
                            [] {
                                auto *p = Page<TfmPregTestsResult>();
                                ASSERT_TRUE(p);
                                EXPECT_EQ(p->lbxFemale->count(), 0);
                                ASSERT_TRUE(WizardForm->Commit->isEnabled());
                                WizardForm->Commit->click();
                            }});
    EXPECT_TRUE(saved);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, Tally FROM LS_MobRecs"), false),
              QStringList{QStringLiteral("102|10")});
    EXPECT_EQ(Tests(), QStringList());
}

TEST_F(PregTestResultsWizard, AFailingResultRollsTheWholeTestBackAndKeepsTheWizardOpen)
{
    const QStringList before = Snapshot();
    const bool saved = Run({TestThreeEwes(), EnterNumber(3), ChooseAll(), EnterResults(), [this, &before] {
                                FinishFailing<TfmPregTestsResult>(
                                    QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON "
                                                   "SA_PregTests WHEN (SELECT Count(*) FROM SA_PregTests) "
                                                   ">= 1 BEGIN SELECT RAISE(ABORT, 'injected fault'); END"),
                                    QStringLiteral("PregTestsResult.Post"), Snapshot, before);
                                WizardForm->Commit->click();
                            }});
    EXPECT_TRUE(saved);
    EXPECT_EQ(Tests().size(), 3);
}

TEST_F(PregTestResultsWizard, AnEditWithAFemaleTakenOutDropsHerRowsAndKeepsTheOthersStoredResults)
{
    ASSERT_TRUE(Run({TestThreeEwes(), EnterNumber(3), ChooseAll(), EnterResults(), [] { WizardForm->Commit->click(); }}));
    const bool saved = EditTakingEW73Out([] { WizardForm->Commit->click(); });
    EXPECT_TRUE(saved);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(Tests(), (QStringList{QStringLiteral("71|-1|1|-|0|-1|-1"), QStringLiteral("72|-1|2|3|-1|-1|-1")}));
    EXPECT_EQ(Links(), (QStringList{QStringLiteral("71|1171|-1"), QStringLiteral("72|1171|-1")}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, Tally FROM LS_MobRecs"), false),
              QStringList{QStringLiteral("102|2")});
}

// The females picked one by one on the page's animal tab: two of the three ewes ticked, the selection page passed
// over, their results entered and saved with the job's mob row marked as picked by animals.
TEST_F(PregTestResultsWizard, FemalesPickedOnTheAnimalTabGoStraightToTheirResults)
{
    // The placements' job rows, as the register writes them: the frame finds each ewe's mob through them.
    for (int id : {71, 72, 73})
        AnimalJobs::InsertSAJob(id, 0, 1, Day(10), 0, 0, QStringLiteral("0"), 0, 0, 0, 1);
    const bool saved = Run({TestThreeEwes(),
                            [] {
                                auto *p = Page<TPregTestForm>();
                                ASSERT_TRUE(p);
                                EXPECT_TRUE(p->pcSelect->tabBar()->isVisible() || !p->isVisible());
                                p->pcSelect->setCurrentWidget(p->tshAnimals);
                                EXPECT_FALSE(p->pnlEmbryos->isVisibleTo(p));
                                EXPECT_FALSE(p->pnlTotals->isVisibleTo(p));
                                TFrameSelectAnimals *f = p->FrameSelectAnimals1;
                                f->AllFemales->trigger();
                                QStringList listed;
                                for (int i = 0; i < f->Count(); ++i)
                                    listed << f->Record(i)->VisualID;
                                ASSERT_EQ(listed, (QStringList{"EW71", "EW72", "EW73"}));
                                for (int i = 0; i < f->Count(); ++i)
                                    f->SetTicked(i, i != 1);
                                p->AnimalsChanged();
                                EXPECT_EQ(p->edtNum->ValueasInt(), 2);
                                p->cbxMatingSeason->setCurrentIndex(
                                    p->cbxMatingSeason->findText(QStringLiteral("Spring 2024")));
                                ASSERT_EQ(LSJobServices::LSWizardData().Mobs.Count(), 1);
                                EXPECT_EQ(LSJobServices::LSWizardData().Mobs.Objects(0)->MobID, MobEwes);
                                EXPECT_TRUE(p->CheckPregTestNext());
                                EXPECT_TRUE(WizardForm->Next->isEnabled());
                                Shot(WizardForm, QStringLiteral("ls_pregtest_animals_tab.png"));
                                WizardForm->Next->click();
                            },
                            [] {
                                // Straight to the results of the two.
                                auto *p = Page<TfmPregTestsResult>();
                                ASSERT_TRUE(p);
                                ASSERT_EQ(p->lbxFemale->count(), 2);
                                EXPECT_EQ(p->lbxFemale->item(0)->text(), QStringLiteral("EW71"));
                                EXPECT_EQ(p->lbxFemale->item(1)->text(), QStringLiteral("EW73"));
                                p->lbxFemale->setCurrentRow(1);
                                p->chkbxPregSel->click();
                                p->edtNumEmbryos->setValue(2);
                                p->btnApply->click();
                                WizardForm->Commit->click();
                            }});
    EXPECT_TRUE(saved);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AnimalID, Pregnant, Embryo FROM SA_PregTests ORDER BY AnimalID"), false),
              (QStringList{QStringLiteral("71|0|0"), QStringLiteral("73|-1|2")}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AnimalID, OperationID FROM SA_Jobs WHERE OperationID = 1171 ORDER BY "
                                       "AnimalID"),
                        false),
              (QStringList{QStringLiteral("71|1171"), QStringLiteral("73|1171")}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, Tally, SelectByIAR FROM LS_MobRecs"), false),
              QStringList{QStringLiteral("102|2|True")});
}

// The edited test whose kept female's result cannot be written: the error trap names the post, every livestock and
// animal table stays as the first save left it, and the wizard stays on the results page.
TEST_F(PregTestResultsWizard, AnEditedTestWhoseResultWriteFailsIsLeftAsItWasAndTheWizardStaysOpen)
{
    ASSERT_TRUE(Run({TestThreeEwes(), EnterNumber(3), ChooseAll(), EnterResults(), [] { WizardForm->Commit->click(); }}));
    const QStringList before = Snapshot();
    EditTakingEW73Out([this, &before] {
        FinishFailing<TfmPregTestsResult>(
            QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON SA_PregTests WHEN NEW.AnimalID = 72 "
                           "BEGIN SELECT RAISE(ABORT, 'injected fault'); END"),
            QStringLiteral("PregTestsResult.Post"), Snapshot, before);
        WizardForm->Cancel->click();
    });
    EXPECT_EQ(Snapshot(), before);
}
