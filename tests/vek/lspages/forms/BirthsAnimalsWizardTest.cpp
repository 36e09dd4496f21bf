// Births recorded animal by animal through the livestock wizard: two ewes picked on the births page's animal tab,
// three lambs wearing pre-issued tags given to two offspring lines in the animal selection dialog, the dams' page
// passed over, and the lambs given their parents and details on the parents page. The save stores each lamb as a
// new animal with its parents, details, placement and job row beside the births rows; a failing write rolls it all
// back. Dams chosen by mob go through the dams' page, whose choice the parents page offers.

#include "lib/ovcont/RightEdit.h"
#include "lib/ovcont/ovDBDate.h"
#include "platform/dbcontrols/DBGrid.h"
#include "platform/rtl/Classes.h"
#include "tests/vek/lspages/forms/LSPageSteps.h"
#include "tests/vek/lswizard/LSWizardFixture.h"
#include "vek/animals/AnimalJobs.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/RegisterUtils.h"
#include "vek/animals/Whereabouts.h"
#include "vek/animals/forms/SelectAnimalsFrame.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/livestock/LSAnimalContext.h"
#include "vek/livestock/LSEditRecs.h"
#include "vek/livestock/LSJobAnimals.h"
#include "vek/lspages/LSBirthAnimals.h"
#include "vek/lspages/forms/Births.h"
#include "vek/lspages/forms/BirthsSelParents.h"
#include "vek/lspages/forms/LSPagesForms.h"
#include "vek/lspages/forms/SelectAnimalsIAR.h"
#include "vek/lswizard/SelectAnimalPage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

namespace {

// The tags each offspring line's dialog ticks, by the line's position.
const QList<QStringList> kLineTags = {{QStringLiteral("LB1"), QStringLiteral("LB2")}, {QStringLiteral("LB3")}};

} // namespace

class BirthsAnimalsWizard : public LSPageSteps::TFailingFinish<LSWizardRun> {
protected:
    void SetUp() override
    {
        TFailingFinish::SetUp();
        Exec(QStringLiteral("INSERT INTO Operations (OperationID, GroupID, Operation) VALUES (1162, 1, 'Mob "
                            "Births')"));
        Exec(QStringLiteral("INSERT INTO LS_MatingSeasons (MatingID, ClientID, MatingSeason, LivestockTypeID, "
                            "IsCurrent, [Default]) VALUES (4, 1, 'Spring 2024', 1, True, True)"));
        ProgramOptions::LastInputs().UseIAR = true;
        SavedBreeding = ProgramOptions::Flags().LSBreeding;
        ProgramOptions::Flags().LSBreeding = true;
        // Two identified ewes and a ram on the top, placed there by the register; three tags not yet worn.
        PlaceAnimal(71, QStringLiteral("EW71"), QStringLiteral("F"), MobEwes, PdkTop, true, QStringLiteral("Nick71"));
        PlaceAnimal(72, QStringLiteral("EW72"), QStringLiteral("F"), MobEwes, PdkTop, true, QStringLiteral("Nick72"));
        PlaceAnimal(81, QStringLiteral("RM81"), QStringLiteral("M"), MobRams, PdkTop, true, QStringLiteral("Nick81"));
        for (const QStringList &tags : kLineTags)
            for (const QString &tag : tags)
                Exec(QStringLiteral("INSERT INTO SA_VIDList (ClientID, VisualID, Assigned) VALUES (1, '%1', 0)")
                         .arg(tag));
        LSPagesForms::Register();
        // The offspring lines' dialogs tick their tags among the tags not yet worn.
        KeyForms::SetModalRunner([this](QDialog *D) {
            auto *form = qobject_cast<TfmSelectAnimalsIAR *>(D);
            if (!form)
                return 0;
            TFrameSelectAnimals *f = form->FrameSelectAnimals1;
            // The tags not yet worn are offered for a line of newborn.
            Q_EMIT f->popmShowAnimals->aboutToShow();
            EXPECT_TRUE(f->UnassignedEarTagsVisualIDs->isVisible());
            f->UnassignedEarTagsVisualIDs->trigger();
            const QStringList tags = kLineTags.value(DialogsShown++);
            for (int i = 0; i < f->Count(); ++i)
                f->SetTicked(i, tags.contains(f->Record(i)->VisualID));
            form->UpdateCount();
            form->btnOKClick();
            return form->result();
        });
    }
    void TearDown() override
    {
        KeyForms::SetModalRunner(nullptr);
        ProgramOptions::LastInputs().UseIAR = false;
        ProgramOptions::Flags().LSBreeding = SavedBreeding;
        LSAnimalContext::AnimalJobContext().reset();
        for (int page : {106, 144, 161})
            LSWizard::UnregisterPageFactory(page);
        TFailingFinish::TearDown();
    }
    bool SavedBreeding = false;
    int DialogsShown = 0;

    static void ChooseBirths()
    {
        TFirstPage *f = First();
        ASSERT_TRUE(f);
        const QList<QListWidgetItem *> found = f->lbActivity->findItems(QStringLiteral("Mob Births"), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        f->lbActivity->setCurrentItem(found[0]);
        f->TheDate->SetValue(Day(20));
        WizardForm->Next->click();
    }
    static void Type(TRightEdit *Edit, double Value)
    {
        Edit->selectAll();
        Edit->insert(QString::number(Value));
    }
    // An offspring line of the mob with the number typed, its animals chosen through the Number cell's dialog.
    static void AddLine(TBirthsFrm *P, int MobID, int Number)
    {
        const QString code = RegisterUtils::GetMobCode(MobID);
        TovQuery *q = P->tbBirths.get();
        q->Append();
        dbUtil::ForceFieldValue(q->FieldByName(QStringLiteral("MobID")), MobID, nullptr);
        dbUtil::ForceFieldValue(q->FieldByName(QStringLiteral("MobCode")), code, nullptr);
        q->FieldByName(QStringLiteral("Tally"))->SetAsInteger(Number);
        q->Post();
        ASSERT_TRUE(P->grdOffspring->OpenCellDialog(q->FieldByName(QStringLiteral("Tally"))));
    }
    // The births page with the two ewes ticked on the animal tab, and three lambs on two lines of the rams' and
    // wethers' mobs (the first line typed as one head, raised to the two chosen).
    void EnterAnimalBirths()
    {
        auto *p = Page<TBirthsFrm>();
        ASSERT_TRUE(p);
        ASSERT_TRUE(p->pcSelect->tabBar()->isVisible());
        p->pcSelect->setCurrentWidget(p->tshAnimals);
        EXPECT_FALSE(p->edtMothers->isEnabled());
        TFrameSelectAnimals *f = p->FrameSelectAnimals1;
        f->AllFemales->trigger();
        ASSERT_EQ(f->Count(), 2);
        for (int i = 0; i < f->Count(); ++i)
            f->SetTicked(i, true);
        p->ApplyAnimalSelection();
        EXPECT_EQ(p->edtMothers->ValueasInt(), 2);
        EXPECT_EQ(p->TotalDamTally, 50);
        Type(p->edtLive, 3);
        AddLine(p, MobRams, 1);
        AddLine(p, MobWethers, 1);
        EXPECT_EQ(DialogsShown, 2);
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, Tally, IARTally FROM LSBirths ORDER BY AutoID"), true),
                  (QStringList{QStringLiteral("%1|2|2").arg(MobRams), QStringLiteral("%1|1|1").arg(MobWethers)}));
        // Dams picked one by one: Next goes on, past the dams' page, and Finish is offered here too.
        EXPECT_TRUE(WizardForm->Next->isEnabled());
        EXPECT_TRUE(WizardForm->Commit->isEnabled());
        Shot(WizardForm, QStringLiteral("ls_births_animals_tab.png"));
        WizardForm->Next->click();
    }
    static QString ItemTexts(const QListWidget *List)
    {
        QStringList out;
        for (int i = 0; i < List->count(); ++i)
            out << List->item(i)->text();
        return out.join(u',');
    }
    static void Select(QListWidget *List, const QStringList &Texts)
    {
        for (int i = 0; i < List->count(); ++i)
            List->item(i)->setSelected(Texts.contains(List->item(i)->text()));
    }
    // On the parents page: the ram for all three; EW71 the dam of LB1, then of LB2 and cleared again for LB2
    // with "Unknown"; LB1's details typed.
    static void EnterParents(TfmBirthsSelParents *P)
    {
        EXPECT_EQ(ItemTexts(P->lbxOffspring), QStringLiteral("LB1,LB2,LB3"));
        // The first offspring is shown on activation.
        EXPECT_EQ(P->lblDetails->text(), QStringLiteral("Details of <b>LB1</b>"));
        EXPECT_EQ(P->stMobCode->text(), RegisterUtils::GetMobCode(MobRams));
        EXPECT_EQ(P->cbxDam->count(), 3);
        EXPECT_EQ(P->cbxSire->currentText(), QStringLiteral("Unknown"));
        // Two selected: no details to edit, neither mob code nor sex shown.
        Select(P->lbxOffspring, {QStringLiteral("LB1"), QStringLiteral("LB2")});
        EXPECT_FALSE(P->edtNickname->isEnabled());
        EXPECT_FALSE(P->btnUpdate->isEnabled());
        EXPECT_EQ(P->stMobCode->text(), QString());
        EXPECT_EQ(P->lblDetails->text(), QString());
        Shot(WizardForm, QStringLiteral("ls_births_parents_several.png"));
        // A sire found twice is offered once.
        P->AddSire(81, QStringLiteral("RM81"), QStringLiteral("Nick81"));
        P->AddSire(81, QStringLiteral("RM81"), QStringLiteral("Nick81"));
        EXPECT_EQ(P->cbxSire->count(), 2);
        EXPECT_EQ(P->cbxSire->currentText(), QStringLiteral("RM81"));
        P->rbSireAll->setChecked(true);
        Select(P->lbxOffspring, {QStringLiteral("LB3")});
        P->btnApplySire->click();
        P->cbxDam->setCurrentIndex(P->cbxDam->findText(QStringLiteral("EW71")));
        Select(P->lbxOffspring, {QStringLiteral("LB1"), QStringLiteral("LB2")});
        P->btnApplyDam->click();
        P->cbxDam->setCurrentIndex(0);
        Select(P->lbxOffspring, {QStringLiteral("LB2")});
        P->btnApplyDam->click();
        EXPECT_EQ(P->stDamVID->text(), QStringLiteral("Unknown"));
        EXPECT_EQ(P->stSireVID->text(), QStringLiteral("RM81"));
        Select(P->lbxOffspring, {QStringLiteral("LB1")});
        P->lbxOffspring->setCurrentRow(0);
        EXPECT_TRUE(P->edtNickname->isEnabled());
        EXPECT_EQ(P->stDamNickname->text(), QStringLiteral("Nick71"));
        P->edtNickname->setText(QStringLiteral("O'Neil \"Lamb\""));
        P->edtTattoo->setText(QStringLiteral("T1"));
        P->edtBirthDate->SetValue(Day(19));
        P->edtBirthWeight->SetValue(4.5);
        P->btnUpdate->click();
        Shot(WizardForm, QStringLiteral("ls_births_parents_one.png"));
    }
    static QStringList LambRows()
    {
        return QueryRows(QStringLiteral("SELECT VisualID, SireAID, DamAID, NickName, Tattoo, BirthDate, BirthWeight, "
                                        "MobID, PdkID, Status FROM SA_AllAnimals WHERE VisualID LIKE 'LB%' ORDER BY "
                                        "VisualID"),
                         false);
    }
    // Every livestock and animal table a births job writes, for a failed save to be compared with.
    static QStringList Snapshot()
    {
        return LSPageSteps::TableRows({"SA_AllAnimals", "SA_VIDList", "SA_StkdPdks", "SA_Jobs", "SA_PerformanceInfo",
                                       "SA_WeightRecs", "LS_MobStats", "LS_StkdPdks"});
    }
    // The saved births edited from their diary record: LB2 given EW72 as dam on the parents page, where Finish is
    // pressed.
    bool EditGivingLB2ToEW72(std::function<void()> Finish)
    {
        return RunWizardSteps(
            {[] { WizardForm->Next->click(); },
             [] {
                 auto *p = Page<TBirthsFrm>();
                 ASSERT_TRUE(p);
                 ASSERT_TRUE(p->SelectionMode());
                 EXPECT_EQ(p->FrameSelectAnimals1->CountSelectedFemales(), 2);
                 EXPECT_EQ(QueryRows(QStringLiteral("SELECT Tally, IARTally FROM LSBirths ORDER BY AutoID"), true),
                           (QStringList{"2|2", "1|1"}));
                 ASSERT_TRUE(WizardForm->Next->isEnabled());
                 WizardForm->Next->click();
             },
             [Finish] {
                 auto *p = Page<TfmBirthsSelParents>();
                 ASSERT_TRUE(p);
                 EXPECT_EQ(ItemTexts(p->lbxOffspring), QStringLiteral("LB1,LB2,LB3"));
                 p->cbxDam->setCurrentIndex(p->cbxDam->findText(QStringLiteral("EW72")));
                 Select(p->lbxOffspring, {QStringLiteral("LB2")});
                 p->btnApplyDam->click();
                 Finish();
             }},
            [] {
                std::unique_ptr<TovQuery> entry = dbUtil::OpenQuery(
                    QStringLiteral("SELECT TOP 1 JobNo, Sequence, TheDate, SelectByIAR FROM LS_MobStats WHERE "
                                   "ActivityID = 1162"),
                    dbUtil::ooReRaise);
                return LSEditRecs::EditLSDiaryEntry(entry.get(), 30);
            });
    }
};

TEST_F(BirthsAnimalsWizard, LambsOfEwesPickedOnTheAnimalTabAreStoredWithTheParentsGivenOnTheLastPage)
{
    EXPECT_TRUE(LSWizard::AreOperationPagesRegistered(1162));
    const bool saved = Run({[] { ChooseBirths(); }, [this] { EnterAnimalBirths(); },
                            [] {
                                auto *p = Page<TfmBirthsSelParents>();
                                ASSERT_TRUE(p);
                                EnterParents(p);
                                // Back to the births page and on again: what was given stays, the birth date too.
                                WizardForm->Previous->click();
                                ASSERT_TRUE(Page<TBirthsFrm>());
                                WizardForm->Next->click();
                                ASSERT_EQ(Page<TfmBirthsSelParents>(), p);
                                p->lbxOffspring->setCurrentRow(0);
                                EXPECT_EQ(p->edtBirthDate->Value(), Day(19));
                                EXPECT_TRUE(WizardForm->Commit->isEnabled());
                                EXPECT_FALSE(WizardForm->Next->isEnabled());
                                WizardForm->Commit->click();
                            }});
    EXPECT_TRUE(saved);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    const QString day = SysUtils::DateToStr(Day(20));
    EXPECT_EQ(LambRows(), (QStringList{QStringLiteral("LB1|81|71|O'Neil \"Lamb\"|T1|%1|4.5|%2|%3|0")
                                           .arg(SysUtils::DateToStr(Day(19)))
                                           .arg(MobRams)
                                           .arg(PdkTop),
                                       QStringLiteral("LB2|81|-|-|-|%1|0|%2|%3|0").arg(day).arg(MobRams).arg(PdkTop),
                                       QStringLiteral("LB3|81|-|-|-|%1|0|%2|%3|0").arg(day).arg(MobWethers).arg(PdkTop)}));
    // The dams' job rows mark them; each lamb's its line, and its move into its mob where the dams stand.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT A.VisualID, J.SAID, J.OperationID FROM SA_Jobs AS J INNER JOIN "
                                       "SA_AllAnimals AS A ON A.AnimalID = J.AnimalID WHERE J.OperationID = 1162 "
                                       "ORDER BY A.VisualID"),
                        false),
              (QStringList{"EW71|999|1162", "EW72|999|1162", "LB1|1|1162", "LB2|1|1162", "LB3|2|1162"}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT A.VisualID, S.FromMobID, S.ToMobID, S.ToPdkID FROM SA_StkdPdks AS S "
                                       "INNER JOIN SA_AllAnimals AS A ON A.AnimalID = S.AnimalID WHERE "
                                       "S.OperationID = 1162 ORDER BY A.VisualID"),
                        false),
              (QStringList{QStringLiteral("LB1|0|%1|%2").arg(MobRams).arg(PdkTop),
                           QStringLiteral("LB2|0|%1|%2").arg(MobRams).arg(PdkTop),
                           QStringLiteral("LB3|0|%1|%2").arg(MobWethers).arg(PdkTop)}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT VisualID, Assigned FROM SA_VIDList WHERE VisualID LIKE 'LB%' "
                                       "ORDER BY VisualID"),
                        false),
              (QStringList{"LB1|True", "LB2|True", "LB3|True"}));
    // The births rows: the ewes' mob, picked one by one.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, PdkID, DamMobID, Births, DamTally, CurrentMobTally, SAID, "
                                       "SelectByIAR FROM LS_MobStats WHERE ActivityID = 1162 ORDER BY SAID"),
                        false),
              (QStringList{QStringLiteral("%1|%2|%3|2|2|0|1|True").arg(MobRams).arg(PdkTop).arg(MobEwes),
                           QStringLiteral("%1|%2|%3|1|2|0|2|True").arg(MobWethers).arg(PdkTop).arg(MobEwes)}));
}

TEST_F(BirthsAnimalsWizard, AFailingLambRowRollsTheWholeBirthsBackAndKeepsTheWizardOpen)
{
    const QStringList before = Snapshot();
    const bool saved = Run({[] { ChooseBirths(); }, [this] { EnterAnimalBirths(); },
                            [this, &before] {
                                auto *p = Page<TfmBirthsSelParents>();
                                ASSERT_TRUE(p);
                                // The second line's lamb cannot be linked to the job.
                                FinishFailing<TfmBirthsSelParents>(
                                    QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON SA_Jobs "
                                                   "WHEN NEW.SAID = 2 BEGIN SELECT RAISE(ABORT, 'injected "
                                                   "fault'); END"),
                                    QStringLiteral(
                                        "Error occurred in Select Offspring's Parents PanelPost, please report"),
                                    Snapshot, before);
                                // Once the fault is gone the same lambs are saved as new animals.
                                WizardForm->Commit->click();
                            }});
    EXPECT_TRUE(saved);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT A.VisualID, J.SAID FROM SA_Jobs AS J INNER JOIN SA_AllAnimals AS A ON "
                                       "A.AnimalID = J.AnimalID WHERE J.OperationID = 1162 AND J.SAID < 999 ORDER BY "
                                       "A.VisualID"),
                        false),
              (QStringList{"LB1|1", "LB2|1", "LB3|2"}));
}

TEST_F(BirthsAnimalsWizard, DamsChosenByMobArePickedOnTheDamsPageAndOfferedAsParents)
{
    const bool saved = Run({[] { ChooseBirths(); },
                            [] {
                                auto *p = Page<TBirthsFrm>();
                                ASSERT_TRUE(p);
                                p->cbFarm->setCurrentIndex(p->cbFarm->findText(FarmRiverName));
                                p->cbStock->setCurrentIndex(p->cbStock->findText(QStringLiteral("Sheep")));
                                Q_EMIT p->cbStock->activated(p->cbStock->currentIndex());
                                ASSERT_TRUE(p->SelectDam(MobEwes, PdkTop));
                                Type(p->edtMothers, 2);
                                Type(p->edtLive, 3);
                                AddLine(p, MobRams, 2);
                                AddLine(p, MobWethers, 1);
                                // By mobs the animal pages come first.
                                EXPECT_FALSE(WizardForm->Commit->isEnabled());
                                ASSERT_TRUE(WizardForm->Next->isEnabled());
                                WizardForm->Next->click();
                            },
                            [] {
                                auto *p = Page<TfmSelectAnimal>();
                                ASSERT_TRUE(p);
                                const LSAnimalContext::TAnimalJobContext &c = LSAnimalContext::AnimalJobContext();
                                EXPECT_EQ(c.SelectAnimalMode, LSAnimalContext::samBirthDams);
                                ASSERT_TRUE(c.BirthDamRow);
                                EXPECT_EQ(c.BirthDamRow->MobID, MobEwes);
                                // The mob's two identified ewes of its 50 head.
                                EXPECT_EQ(LSAnimalContext::RowUnidentifiedAvailable(*c.BirthDamRow), 48);
                                p->FillAnimalLists();
                                p->UpdateDetails();
                                ASSERT_EQ(p->lbxLeft->count(), 2);
                                for (int i = 0; i < p->lbxLeft->count(); ++i)
                                    p->lbxLeft->item(i)->setSelected(p->lbxLeft->item(i)->text().startsWith(
                                        QLatin1String("EW72")));
                                p->btnIncludeClick();
                                EXPECT_EQ(p->lbxRight->count(), 1);
                                WizardForm->Next->click();
                            },
                            [] {
                                auto *p = Page<TfmBirthsSelParents>();
                                ASSERT_TRUE(p);
                                EXPECT_EQ(ItemTexts(p->lbxOffspring), QStringLiteral("LB1,LB2,LB3"));
                                ASSERT_EQ(p->cbxDam->count(), 2);
                                p->cbxDam->setCurrentIndex(1);
                                EXPECT_EQ(p->cbxDam->currentText(), QStringLiteral("EW72"));
                                p->rbDamAll->setChecked(true);
                                p->btnApplyDam->click();
                                WizardForm->Commit->click();
                            }});
    EXPECT_TRUE(saved);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT VisualID, DamAID, MobID, PdkID FROM SA_AllAnimals WHERE VisualID LIKE "
                                       "'LB%' ORDER BY VisualID"),
                        false),
              (QStringList{QStringLiteral("LB1|72|%1|%2").arg(MobRams).arg(PdkTop),
                           QStringLiteral("LB2|72|%1|%2").arg(MobRams).arg(PdkTop),
                           QStringLiteral("LB3|72|%1|%2").arg(MobWethers).arg(PdkTop)}));
    // The dam picked is marked by her job row and stays as she was.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AnimalID, SAID FROM SA_Jobs WHERE OperationID = 1162 AND SAID = 999 "
                                       "ORDER BY AnimalID"),
                        false),
              QStringList{"72|999"});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, PdkID, Status, BirthDate IS NULL FROM SA_AllAnimals WHERE "
                                       "AnimalID = 72"),
                        false),
              QStringList{QStringLiteral("%1|%2|0|-1").arg(MobEwes).arg(PdkTop)});
}

// The births edited from their record: the job's dams are back on the animal tab and its lambs on the parents page,
// where the second lamb is given the other ewe as dam; the lambs keep their animal rows, one job row each.
TEST_F(BirthsAnimalsWizard, AnEditGivesALambAnotherDamAndKeepsEachLambsRows)
{
    ASSERT_TRUE(Run({[] { ChooseBirths(); }, [this] { EnterAnimalBirths(); },
                     [] {
                         auto *p = Page<TfmBirthsSelParents>();
                         ASSERT_TRUE(p);
                         EnterParents(p);
                         WizardForm->Commit->click();
                     }}));
    const QStringList lambIDs = QueryRows(
        QStringLiteral("SELECT AnimalID FROM SA_AllAnimals WHERE VisualID LIKE 'LB%' ORDER BY VisualID"), false);
    const bool saved = EditGivingLB2ToEW72([] { WizardForm->Commit->click(); });
    EXPECT_TRUE(saved);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AnimalID FROM SA_AllAnimals WHERE VisualID LIKE 'LB%' ORDER BY VisualID"),
                        false),
              lambIDs);
    // What the first save gave the lambs stays: parents, LB1's name and birth date.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT VisualID, DamAID, SireAID, NickName, BirthDate FROM SA_AllAnimals WHERE "
                                       "VisualID LIKE 'LB%' ORDER BY VisualID"),
                        false),
              (QStringList{QStringLiteral("LB1|71|81|O'Neil \"Lamb\"|%1").arg(SysUtils::DateToStr(Day(19))),
                           QStringLiteral("LB2|72|81|-|%1").arg(SysUtils::DateToStr(Day(20))),
                           QStringLiteral("LB3|-|81|-|%1").arg(SysUtils::DateToStr(Day(20)))}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT A.VisualID, J.SAID FROM SA_Jobs AS J INNER JOIN SA_AllAnimals AS A ON "
                                       "A.AnimalID = J.AnimalID WHERE J.OperationID = 1162 ORDER BY A.VisualID"),
                        false),
              (QStringList{"EW71|999", "EW72|999", "LB1|1", "LB2|1", "LB3|2"}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM LS_MobStats WHERE ActivityID = 1162"), false),
              QStringList{"2"});
}

// The edited births whose lamb given another dam cannot be written: the error trap names the post, every livestock
// and animal table stays as the first save left it, and the wizard stays on the parents page.
TEST_F(BirthsAnimalsWizard, AnEditedBirthsWhoseLambWriteFailsIsLeftAsItWasAndTheWizardStaysOpen)
{
    ASSERT_TRUE(Run({[] { ChooseBirths(); }, [this] { EnterAnimalBirths(); },
                     [] {
                         auto *p = Page<TfmBirthsSelParents>();
                         ASSERT_TRUE(p);
                         EnterParents(p);
                         WizardForm->Commit->click();
                     }}));
    const QStringList before = Snapshot();
    EditGivingLB2ToEW72([this, &before] {
        FinishFailing<TfmBirthsSelParents>(
            QStringLiteral("CREATE TRIGGER InjectedFault BEFORE UPDATE ON SA_AllAnimals WHEN NEW.VisualID = "
                           "'LB2' BEGIN SELECT RAISE(ABORT, 'injected fault'); END"),
            QStringLiteral("Error occurred in Select Offspring's Parents PanelPost, please report"), Snapshot, before);
        WizardForm->Cancel->click();
    });
    EXPECT_EQ(Snapshot(), before);
}
