// A mating recorded animal by animal through the livestock wizard: the ewes picked on the matings page's animal
// tab and the ram as the sire, the dams' selection page passed over, the ram paired with both ewes; the save
// writes each animal's job link, its dam or sire row and the pairs beside the mob and sire rows, and a failing
// write rolls it all back. Dams chosen by mob give the animal pages their rows and candidates.

#include "lib/ovcont/RightEdit.h"
#include "tests/vek/lspages/forms/LSPageSteps.h"
#include "tests/vek/lswizard/LSWizardFixture.h"
#include "vek/animals/AnimalJobs.h"
#include "vek/animals/RegisterUtils.h"
#include "vek/animals/Whereabouts.h"
#include "vek/animals/forms/SelectAnimalsFrame.h"
#include "vek/base/widgets/KeyForms.h"
#include "platform/rtl/Classes.h"
#include "vek/base/KeyedList.h"
#include "vek/livestock/LSAnimalContext.h"
#include "vek/livestock/LSJobAnimals.h"
#include "vek/livestock/LSMobObjects.h"
#include "vek/lspages/LSMatingAnimals.h"
#include "vek/lspages/forms/LSPagesForms.h"
#include "vek/lspages/forms/Matings.h"
#include "vek/lspages/forms/SelectAnimalsIAR.h"
#include "vek/lswizard/SelectAnimalPage.h"
#include "lib/ovcont/ovStringGrid.h"

#include <QComboBox>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

class MatingAnimalsWizard : public LSPageSteps::TFailingFinish<LSWizardRun> {
protected:
    void SetUp() override
    {
        TFailingFinish::SetUp();
        Exec(QStringLiteral("INSERT INTO Operations (OperationID, GroupID, Operation) VALUES (1157, 1, 'Record "
                            "Matings')"));
        Exec(QStringLiteral("INSERT INTO LS_MatingSeasons (MatingID, ClientID, MatingSeason, LivestockTypeID, "
                            "IsCurrent, [Default]) VALUES (4, 1, 'Spring 2024', 1, True, True)"));
        ProgramOptions::LastInputs().UseIAR = true;
        SavedBreeding = ProgramOptions::Flags().LSBreeding;
        ProgramOptions::Flags().LSBreeding = true;
        // Two identified ewes and a ram on the top, placed there by the register.
        PlaceAnimal(71, QStringLiteral("EW71"), QStringLiteral("F"), MobEwes, PdkTop);
        PlaceAnimal(72, QStringLiteral("EW72"), QStringLiteral("F"), MobEwes, PdkTop);
        PlaceAnimal(81, QStringLiteral("RM81"), QStringLiteral("M"), MobRams, PdkTop);
        LSPagesForms::Register();
    }
    void TearDown() override
    {
        KeyForms::SetModalRunner(nullptr);
        ProgramOptions::LastInputs().UseIAR = false;
        ProgramOptions::Flags().LSBreeding = SavedBreeding;
        LSAnimalContext::AnimalJobContext().reset();
        TFailingFinish::TearDown();
    }
    bool SavedBreeding = false;

    // A mating of the two ewes picked on the animal tab with the ram as sire, both paired with him; Finish is
    // pressed on the pairs page.
    bool RunMating(std::function<void()> Finish)
    {
        KeyForms::SetModalRunner([](QDialog *D) {
            auto *form = qobject_cast<TfmSelectAnimalsIAR *>(D);
            if (!form)
                return 0;
            TFrameSelectAnimals *f = form->FrameSelectAnimals1;
            f->AllMales->trigger();
            EXPECT_EQ(f->Count(), 1);
            for (int i = 0; i < f->Count(); ++i)
                f->SetTicked(i, f->Record(i)->VisualID == QLatin1String("RM81"));
            // A click in the list regroups the ticked males into the sire mobs.
            f->lstAnimalsSelect();
            form->btnOKClick();
            return form->result();
        });
        return Run({[] {
                        TFirstPage *f = First();
                        ASSERT_TRUE(f);
                        const QList<QListWidgetItem *> found =
                            f->lbActivity->findItems(QStringLiteral("Record Matings"), Qt::MatchExactly);
                        ASSERT_EQ(found.size(), 1);
                        f->lbActivity->setCurrentItem(found[0]);
                        f->TheDate->SetValue(Day(20));
                        WizardForm->Next->click();
                    },
                    [] {
                        auto *p = Page<TMatingFrm>();
                        ASSERT_TRUE(p);
                        p->pcSelect->setCurrentWidget(p->tshAnimals);
                        TFrameSelectAnimals *f = p->FrameSelectAnimals1;
                        f->AllFemales->trigger();
                        ASSERT_EQ(f->Count(), 2);
                        for (int i = 0; i < f->Count(); ++i)
                            f->SetTicked(i, true);
                        p->AnimalsChanged();
                        EXPECT_EQ(p->edtNum->ValueasInt(), 2);
                        ASSERT_TRUE(p->btnSelectSires->isEnabled());
                        p->btnSelectSires->click();
                        ASSERT_EQ(p->sgSires->rowCount(), 1);
                        // The ram's mob by its code and common name, though the animal list brought no name.
                        EXPECT_EQ(p->sgSires->item(0, 0)->text(), RegisterUtils::GetMobCode(MobRams));
                        EXPECT_EQ(p->sgSires->item(0, 1)->text(), QStringLiteral("M-22-001-01A mob"));
                        EXPECT_EQ(p->sgSires->item(0, 3)->text(), QStringLiteral("1"));
                        EXPECT_EQ(p->edtTotalSires->ValueasInt(), 1);
                        EXPECT_TRUE(p->CanGoOn());
                        EXPECT_TRUE(p->SkipAnimalSelection);
                        EXPECT_TRUE(WizardForm->Next->isEnabled());
                        Shot(WizardForm, QStringLiteral("ls_matings_animals_tab.png"));
                        WizardForm->Next->click();
                    },
                    [Finish] {
                        // Every dam taking part: straight to the pairs.
                        auto *p = Page<TfmSelectAnimal>();
                        ASSERT_TRUE(p);
                        EXPECT_EQ(LSAnimalContext::AnimalJobContext().SelectAnimalMode,
                                  LSAnimalContext::samMatingPairs);
                        p->GetGrid()->SetRow(1);
                        p->FillAnimalLists();
                        p->UpdateDetails();
                        ASSERT_EQ(p->lbxLeft->count(), 2);
                        for (int i = 0; i < p->lbxLeft->count(); ++i)
                            p->lbxLeft->item(i)->setSelected(true);
                        p->btnIncludeClick();
                        EXPECT_EQ(p->lbxRight->count(), 2);
                        // The ram's mating type is asked before Finish.
                        EXPECT_FALSE(WizardForm->Commit->isEnabled());
                        ASSERT_TRUE(p->cbxMatingType->isVisibleTo(p));
                        p->cbxMatingType->setCurrentIndex(p->cbxMatingType->findData(QStringLiteral("N")));
                        p->cbxMatingTypeChange();
                        EXPECT_TRUE(WizardForm->Commit->isEnabled());
                        Shot(WizardForm, QStringLiteral("ls_matings_pairs.png"));
                        Finish();
                    }});
    }

    // Every livestock and animal table a mating writes, for a failed save to be compared with.
    static QStringList Snapshot()
    {
        return LSPageSteps::TableRows({"SA_AllAnimals", "SA_StkdPdks", "SA_Jobs", "SA_MatingDams", "SA_MatingSires",
                                       "SA_MatingPairs", "LS_MobRecs", "LS_MateSires", "LS_StkdPdks"});
    }

    // The saved mating edited from its diary record: the second ewe taken off on the animal tab, the ram kept
    // with the first; Finish is pressed on the pairs page.
    bool EditTakingEW72Off(std::function<void()> Finish)
    {
        return RunWizardSteps(
            {[] { WizardForm->Next->click(); },
             [] {
                 auto *p = Page<TMatingFrm>();
                 ASSERT_TRUE(p);
                 ASSERT_TRUE(p->AnimalTabActive());
                 TFrameSelectAnimals *f = p->FrameSelectAnimals1;
                 ASSERT_EQ(f->Count(), 2);
                 for (int i = 0; i < f->Count(); ++i)
                     f->SetTicked(i, f->Record(i)->VisualID == QLatin1String("EW71"));
                 p->AnimalsChanged();
                 EXPECT_EQ(p->edtNum->ValueasInt(), 1);
                 ASSERT_EQ(p->sgSires->rowCount(), 1);
                 ASSERT_TRUE(WizardForm->Next->isEnabled());
                 WizardForm->Next->click();
             },
             [Finish] {
                 auto *p = Page<TfmSelectAnimal>();
                 ASSERT_TRUE(p);
                 EXPECT_EQ(LSAnimalContext::AnimalJobContext().SelectAnimalMode, LSAnimalContext::samMatingPairs);
                 p->GetGrid()->SetRow(1);
                 p->FillAnimalLists();
                 p->UpdateDetails();
                 // The ram keeps the ewe still mated; the one taken off is his no more.
                 ASSERT_EQ(p->lbxRight->count(), 1);
                 EXPECT_TRUE(p->lbxRight->item(0)->text().startsWith(QLatin1String("EW71")));
                 ASSERT_TRUE(WizardForm->Commit->isEnabled());
                 Finish();
             }},
            [] {
                std::unique_ptr<TovQuery> entry = dbUtil::OpenQuery(
                    QStringLiteral("SELECT TOP 1 JobNo, Sequence, TheDate, SelectByIAR FROM LS_MobRecs"), dbUtil::ooReRaise);
                return LSEditRecs::EditLSDiaryEntry(entry.get(), 27);
            });
    }
};

TEST_F(MatingAnimalsWizard, EwesPickedOnTheAnimalTabArePairedWithTheRamAndSavedWithTheirRows)
{
    EXPECT_TRUE(LSWizard::AreOperationPagesRegistered(1157));
    const bool saved = RunMating([] { WizardForm->Commit->click(); });
    EXPECT_TRUE(saved);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AnimalID, OperationID, Comment FROM SA_Jobs WHERE OperationID = 1157 "
                                       "ORDER BY AnimalID"),
                        false),
              (QStringList{"71|1157|N", "72|1157|N", "81|1157|N"}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AnimalID, FromMobID, ToMobID, FromPdkID, ToPdkID FROM SA_StkdPdks "
                                       "WHERE OperationID = 1157 ORDER BY AnimalID"),
                        false),
              (QStringList{QStringLiteral("71|%1|%1|%3|%3").arg(MobEwes).arg(PdkTop),
                           QStringLiteral("72|%1|%1|%3|%3").arg(MobEwes).arg(PdkTop),
                           QStringLiteral("81|%1|%1|%3|%3").arg(MobRams).arg(PdkTop)}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AnimalID, MatingType FROM SA_MatingDams ORDER BY AnimalID"), false),
              (QStringList{"71|N", "72|N"}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AnimalID, MatingType, OutDate FROM SA_MATINGSIRES"), false),
              QStringList{"81|N|-"});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT SireAID, DamAID FROM SA_MatingPairs ORDER BY DamAID"), false),
              (QStringList{"81|71", "81|72"}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, Tally, SelectByIAR FROM LS_MobRecs"), false),
              QStringList{QString::number(MobEwes) + "|2|True"});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, Tally FROM LS_MateSires"), false),
              QStringList{QString::number(MobRams) + "|1"});
}

// Dams chosen by mob with individual animal records in full use and the sires given as a percentage, no sire mob
// chosen: the page lets the job go on to the dams' animals and the pairs, which have no male to pair and finish; the
// mob record keeps the sires' percentage.
TEST_F(MatingAnimalsWizard, DamsByMobWithTheSiresAsAPercentageGoOnThroughTheAnimalPagesAndAreSaved)
{
    const bool saved = Run({[] {
                                TFirstPage *f = First();
                                ASSERT_TRUE(f);
                                f->lbActivity->setCurrentItem(
                                    f->lbActivity->findItems(QStringLiteral("Record Matings"), Qt::MatchExactly).value(0));
                                f->TheDate->SetValue(Day(20));
                                WizardForm->Next->click();
                            },
                            [] {
                                auto *p = Page<TMatingFrm>();
                                ASSERT_TRUE(p);
                                p->cbFarm->setCurrentIndex(p->cbFarm->findText(FarmRiverName));
                                p->cbStock->setCurrentIndex(p->cbStock->findText(QStringLiteral("Sheep")));
                                Q_EMIT p->cbStock->activated(p->cbStock->currentIndex());
                                ASSERT_TRUE(p->SelectDam(MobEwes, PdkTop));
                                for (auto [edit, value] : {std::pair{p->edtNum, 40.0}, {p->edtPerc, 5.0}}) {
                                    edit->selectAll();
                                    edit->insert(QString::number(value));
                                }
                                EXPECT_EQ(p->edtTotalSires->ValueasInt(), 2);
                                EXPECT_EQ(p->sgSires->rowCount(), 0);
                                EXPECT_FALSE(WizardForm->Commit->isEnabled());
                                ASSERT_TRUE(WizardForm->Next->isEnabled());
                                WizardForm->Next->click();
                            },
                            [] {
                                EXPECT_EQ(LSAnimalContext::AnimalJobContext().SelectAnimalMode,
                                          LSAnimalContext::samMatingAnimals);
                                WizardForm->Next->click();
                            },
                            [] {
                                auto *p = Page<TfmSelectAnimal>();
                                ASSERT_TRUE(p);
                                EXPECT_EQ(LSAnimalContext::AnimalJobContext().SelectAnimalMode,
                                          LSAnimalContext::samMatingPairs);
                                EXPECT_EQ(p->GetGrid()->Objects(0, 1), nullptr);
                                ASSERT_TRUE(WizardForm->Commit->isEnabled());
                                WizardForm->Commit->click();
                            }});
    EXPECT_TRUE(saved);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, Tally, RateHd FROM LS_MobRecs"), false),
              QStringList{QString::number(MobEwes) + "|40|5"});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM LS_MateSires"), false), QStringList{"0"});
}

// Dams chosen by mob with individual animal records in full use: a new job's candidates are each dam mob's females
// and each sire mob's males where they stand; each row's unidentified head is the mob's head less its animals. Every
// head mated and used: all selected, the pairs next; fewer: none selected, the dams page next.
TEST_F(MatingAnimalsWizard, DamAndSireMobsGiveTheAnimalPagesTheirRowsAndCandidates)
{
    TKeyedList<TMobObj> dams, sires;
    const auto mob = [](int MobID, const char *Code, int Head, int Used) {
        auto m = std::make_unique<TMobObj>();
        m->MobID = MobID;
        m->PdkID = PdkTop;
        m->MobCode = QLatin1String(Code);
        m->Tally = Head;
        m->OriginalTally = Used;
        return m;
    };
    dams.Add(QStringLiteral("Ewes"), mob(MobEwes, "Ewes", 50, 50));
    sires.Add(QStringLiteral("Rams"), mob(MobRams, "Rams", 50, 2));
    struct TCase {
        bool Skip;
        int Mated;
        quint8 Mode;
        bool Selected;
    } cases[] = {{true, 50, LSAnimalContext::samMatingPairs, true},
                 {false, 10, LSAnimalContext::samMatingAnimals, false}};
    for (const TCase &c : cases) {
        LSMatingAnimals::TMatingAnimalsJob job;
        job.JobNo = 0;
        job.Sequence = 1;
        job.JobDate = Day(20);
        job.NumberMated = c.Mated;
        job.Skip = c.Skip;
        LSMatingAnimals::PrepareMatingAnimalPages(job, dams, sires);
        EXPECT_EQ(LSAnimalContext::AnimalJobContext().SelectAnimalMode, c.Mode) << c.Skip;
        QStringList rows;
        for (TGridObj *r : LSAnimalContext::PageRows())
            rows << QStringLiteral("%1|%2|%3|%4|%5")
                        .arg(r->RowLabel)
                        .arg(LSAnimalContext::RowNumber(*r))
                        .arg(LSAnimalContext::RowUnidentifiedAvailable(*r))
                        .arg(LSAnimalContext::RowIdentifiedSelected(*r))
                        .arg(LSAnimalContext::RowUnidentifiedSelected(*r));
        // Ewes: 48 of the 50 unidentified; rams: the ram of 50 identified, 49 not.
        EXPECT_EQ(rows, c.Skip ? QStringList({"Female|50|48|2|48", "Male|2|49|1|1"})
                               : QStringList({"Female|10|48|0|10", "Male|2|49|0|2"}))
            << c.Skip;
        QStringList animals;
        const TStringList &list = LSJobAnimals::WizardAnimals();
        for (int i = 0; i < list.Count(); ++i)
            if (const auto *a = list.ObjectAs<TAnimalObj>(i))
                animals << QStringLiteral("%1|%2|%3").arg(a->AnimalID).arg(a->Selected).arg(a->MatingType);
        animals.sort();
        const QString sel = c.Selected ? QStringLiteral("1") : QStringLiteral("0");
        EXPECT_EQ(animals, (QStringList{"71|" + sel + "|N", "72|" + sel + "|N", "81|" + sel + "|N"})) << c.Skip;
    }
}

// A failing pair row inside the save: the error trap names the post, every table stays as it was, the wizard stays
// on the pairs page; Finish again once the fault is gone saves the whole job.
TEST_F(MatingAnimalsWizard, AFailingPairRowRollsTheWholeMatingBackAndKeepsTheWizardOpen)
{
    const QStringList before = Snapshot();
    const bool saved = RunMating([this, &before] {
        FinishFailing<TfmSelectAnimal>(
            QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON SA_MatingPairs WHEN (SELECT Count(*) "
                           "FROM SA_MatingPairs) >= 1 BEGIN SELECT RAISE(ABORT, 'injected fault'); END"),
            QStringLiteral("Error occurred in Record Matings PanelPost, please report"), Snapshot, before);
        WizardForm->Commit->click();
    });
    EXPECT_TRUE(saved);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT SireAID, DamAID FROM SA_MatingPairs ORDER BY DamAID"), false),
              (QStringList{"81|71", "81|72"}));
}

// The mating edited from its diary record: the second ewe taken off on the animal tab. Her job, dam and pair rows
// go; the first ewe and the ram keep theirs, and the mob record counts one ewe.
TEST_F(MatingAnimalsWizard, AnEditedMatingDropsTheEweTakenOffAndKeepsTheOthersRows)
{
    ASSERT_TRUE(RunMating([] { WizardForm->Commit->click(); }));
    const bool saved = EditTakingEW72Off([] { WizardForm->Commit->click(); });
    EXPECT_TRUE(saved);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AnimalID FROM SA_Jobs WHERE OperationID = 1157 ORDER BY AnimalID"), false),
              (QStringList{"71", "81"}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AnimalID FROM SA_MatingDams"), false), QStringList{"71"});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AnimalID FROM SA_MATINGSIRES"), false), QStringList{"81"});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT SireAID, DamAID FROM SA_MatingPairs"), false), QStringList{"81|71"});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, Tally FROM LS_MobRecs"), false),
              QStringList{QString::number(MobEwes) + "|1"});
}

// The edited mating whose ewe taken off cannot lose her dam row: the error trap names the post, every livestock and
// animal table stays as the first save left it, and the wizard stays on the pairs page.
TEST_F(MatingAnimalsWizard, AnEditedMatingWhoseAnimalWriteFailsIsLeftAsItWasAndTheWizardStaysOpen)
{
    ASSERT_TRUE(RunMating([] { WizardForm->Commit->click(); }));
    const QStringList before = Snapshot();
    EditTakingEW72Off([this, &before] {
        FinishFailing<TfmSelectAnimal>(
            QStringLiteral("CREATE TRIGGER InjectedFault BEFORE DELETE ON SA_MatingDams WHEN OLD.AnimalID = 72 "
                           "BEGIN SELECT RAISE(ABORT, 'injected fault'); END"),
            QStringLiteral("Error occurred in Record Matings PanelPost, please report"), Snapshot, before);
        WizardForm->Cancel->click();
    });
    EXPECT_EQ(Snapshot(), before);
}
