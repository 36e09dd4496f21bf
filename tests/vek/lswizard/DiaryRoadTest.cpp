// The livestock diary docked in the running main window, driving the real wizard: Add saves a movement that the
// diary lists, Edit moves it three days later and Finish rewrites the job, Delete takes it away and the stock numbers
// return to the fixture's.

#include "tests/vek/livestock/forms/LSDiarySteps.h"
#include "tests/vek/lswizard/LSWizardFixture.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/SaveShot.h"
#include "vek/db/BrowseSupport.h"
#include "vek/base/widgets/ActiveForm.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/livestock/LADiary.h"
#include "vek/livestock/LSMobObjects.h"
#include "vek/livestock/forms/LSDiaryForm.h"
#include "vek/livestock/forms/LSForms.h"
#include "vek/shell/ClientFeatures.h"
#include "vek/shell/ScafoldCommands.h"
#include "vek/shell/ScafoldForm.h"

#include <QAction>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

using namespace LSDiarySteps;

namespace {

class DiaryRoad : public LSWizardRun {
protected:
    void SetUp() override
    {
        LSWizardRun::SetUp();
        SettingsStoreFixture::AddMainDataset();
        // The per-client settings the main window reads.
        ConfigFiler::SetConfigDatabase(4, QStringLiteral("VEKCBLocal"));
        LADiary::RebuildLADiary(0, false, false, false);
        ScafoldCommands::RegisterMainMenuCommands();
        LSForms::Register(ScafoldCommands::RegisterScreen);
        FLivestock = ClientFeatures::ClientFlags().Livestock;
        Main = std::make_unique<TScafoldForm>(nullptr, true);
        ClientFeatures::ClientFlags().Livestock = true;
        Main->resize(1100, 640);
        Main->show();
        Global::SetMainForm(Main.get());
    }
    void TearDown() override
    {
        LSDiaryForm::FreeForm();
        Global::SetMainForm(nullptr);
        Main.reset();
        ScafoldCommands::ResetScreens();
        ClientFeatures::ClientFlags().Livestock = FLivestock;
        // The main window published the program's module switches; the next test starts from the defaults.
        BrowseSupport::ModuleSwitches() = {};
        LSWizardRun::TearDown();
    }

    // Icon, mob, paddock, item and number of each line.
    static QStringList Lines(TLS_DiaryForm *F)
    {
        QStringList rows;
        for (const LSDiaryLines::TDiaryLine &l : F->Lines.Lines())
            rows << QStringLiteral("%1|%2|%3|%4|%5").arg(l.Icon).arg(l.MobText, l.PdkText, l.ItemText, l.NumberText);
        return rows;
    }
    // Mob, paddock and head of each mob the move-stock page offers.
    static QStringList Offered(TMoveStockFrm *P)
    {
        QStringList mobs;
        for (TMultiOutline *o : {P->moMobCodes, P->MOMobCodesPdk})
            for (int i = 1; i <= o->ItemCount(); ++i)
                if (const auto *m = static_cast<const TMobObj *>(o->Items(i)->Data))
                    mobs << QStringLiteral("%1|%2|%3").arg(m->MobID).arg(m->PdkID).arg(m->Tally);
        mobs.removeDuplicates();
        mobs.sort();
        return mobs;
    }
    QStringList JobRows(int JobNo)
    {
        QStringList rows;
        for (const char *table : {"LS_Moves", "LS_StkdPdks", "LS_MobStats", "LS_Attributes", "LA_Diary"})
            rows << QLatin1String(table) + QStringLiteral(": ") +
                        Scalar(QStringLiteral("SELECT Count(*) FROM %1 WHERE JobNo = %2")
                                   .arg(QLatin1String(table))
                                   .arg(JobNo));
        return rows;
    }
    QStringList JobMoves(int JobNo) const
    {
        return QueryRows(QStringLiteral("SELECT TheDate, Round(TheTime * 24, 3), MobID, FromPdkID, ToPdkID, Tally, "
                                        "[Group] FROM LS_Moves WHERE JobNo = %1")
                             .arg(JobNo));
    }
    QStringList EwesStocking() const
    {
        return QueryRows(QStringLiteral("SELECT JobNo, TheDate, Round(TheTime * 24, 3), OutDate, PdkID, Tally, "
                                        "ComeFromPdkID, GoneToPdkID, [Current] FROM LS_StkdPdks WHERE MobID = %1 "
                                        "ORDER BY TheDate, TheTime, PdkID")
                             .arg(MobEwes));
    }

    std::unique_ptr<TScafoldForm> Main;
    bool FLivestock = false;
};

TEST_F(DiaryRoad, AMovementAddedEditedThreeDaysLaterAndDeletedFromTheDiary)
{
    const QStringList fixture = Stocking();
    Main->RunMenuCommand(QStringLiteral("LivestockActivitiesDiary1"));
    TLS_DiaryForm *f = LSDiaryForm::Form();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Global::MainPanel(), f->ParentPanel);
    EXPECT_EQ(f->ParentPanel->window(), Main.get());
    // The fixture's stocking: the mobs counted on the 1st, moved out of the yards on the 10th, the newest selected.
    EXPECT_EQ(Dates(f), (QStringList{"July", "-10-Wed   (mov)", "-1-Mon   (num)"}));
    EXPECT_EQ(f->DateList->currentItem()->text(0), QStringLiteral("10-Wed   (mov)"));
    f->Item(QStringLiteral("DisplayMovementTimes1"))->setChecked(true);

    // Add: the wizard opens at the selected date; the ewes go from the top paddock to the ridge at 14:00.
    const bool added = RunWizardSteps({
                                          [] {
                                              TFirstPage *first = First();
                                              ASSERT_TRUE(first);
                                              EXPECT_EQ(first->TheDate->Value(), Day(10));
                                          },
                                          FirstPage(14.0 / 24, nullptr, QStringLiteral("Livestock Movements"), Day(10)),
                                          ChooseMobs({{MobEwes, PdkTop}}, {PdkRidge}, false),
                                          [] {
                                              auto *p = Page<TMoveMobfrm>();
                                              ASSERT_TRUE(p);
                                              // One destination: automatic, all fifty to the ridge.
                                              EXPECT_TRUE(p->rbAuto->isChecked());
                                              EXPECT_FALSE(p->rbManual->isEnabled());
                                              EXPECT_EQ(p->Grid->Cells(9, 1), QStringLiteral("50"));
                                              WizardForm->Commit->click();
                                          },
                                      },
                                      [f] {
                                          QTest::mouseClick(f->Add, Qt::LeftButton);
                                          return true;
                                      });
    EXPECT_TRUE(added);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    const int job = Scalar(QStringLiteral("SELECT Max(JobNo) FROM LS_Moves")).toInt();
    const QString time14 = SysUtils::TimeToStr(14.0 / 24);
    EXPECT_EQ(JobMoves(job), QStringList{QStringLiteral("%1|14|%2|%3|%4|50|Ewes")
                                             .arg(QStringLiteral("10/07/2024"))
                                             .arg(MobEwes)
                                             .arg(PdkTop)
                                             .arg(PdkRidge)});
    EXPECT_EQ(f->YearList->currentText(), QStringLiteral("2024"));
    EXPECT_EQ(Dates(f), (QStringList{"July", "-10-Wed   (mov)", "-1-Mon   (num)"}));
    EXPECT_EQ(f->DateList->currentItem()->text(0), QStringLiteral("10-Wed   (mov)"));
    const QString moved = QStringLiteral("1|F-22-002-01A|Ridge (Hil)|From: Top (Riv) [%1]|50").arg(time14);
    EXPECT_TRUE(Lines(f).contains(moved)) << Lines(f).join(u'\n').toStdString();
    SaveShot(Main.get(), QStringLiteral("lsdiary_road_added.png"));
    Main->show();
    const QStringList afterAdd = Stocking();

    // Edit on that line: the job's mob and destination are chosen, its allocation is manual; moved to the 13th.
    SelectRow(f, QStringLiteral("From: Top"));
    ASSERT_TRUE(f->EditRec->isEnabled());
    const bool edited = RunWizardSteps(
        {
            [] {
                TFirstPage *first = First();
                ASSERT_TRUE(first);
                EXPECT_FALSE(first->lbActivity->isEnabled());
                EXPECT_EQ(first->TheDate->Value(), Day(10));
                first->TheDate->SetValue(Day(13));
                WizardForm->Next->click();
            },
            [this, afterAdd] {
                auto *p = Page<TMoveStockFrm>();
                ASSERT_TRUE(p);
                const LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
                EXPECT_TRUE(w.IsEdit);
                ASSERT_EQ(w.Mobs.Count(), 1);
                EXPECT_EQ(w.Mobs.Objects(0)->MobID, MobEwes);
                EXPECT_EQ(w.Mobs.Objects(0)->PdkID, PdkTop);
                ASSERT_EQ(w.DestPaddocks.Count(), 1);
                EXPECT_EQ(w.DestPaddocks.Objects(0)->PdkID, PdkRidge);
                // The mobs on the 13th without the job: the ewes still on the top paddock.
                EXPECT_EQ(Offered(p), (QStringList{QStringLiteral("%1|%2|50").arg(MobRams).arg(PdkTop),
                                                   QStringLiteral("%1|%2|50").arg(MobEwes).arg(PdkTop),
                                                   QStringLiteral("%1|%2|50").arg(MobWethers).arg(PdkFlat),
                                                   QStringLiteral("%1|%2|50").arg(MobMixed).arg(Yards)}));
                EXPECT_EQ(Stocking(), afterAdd);
                Shot(WizardForm, QStringLiteral("lsdiary_road_edit_move_stock.png"));
                WizardForm->Next->click();
            },
            [this, afterAdd] {
                auto *p = Page<TMoveMobfrm>();
                ASSERT_TRUE(p);
                EXPECT_TRUE(p->rbManual->isChecked());
                ASSERT_EQ(p->Grid->RowCount(), 2);
                EXPECT_EQ(p->Grid->Cells(9, 1), QStringLiteral("50"));
                EXPECT_EQ(Stocking(), afterAdd);
                Shot(WizardForm, QStringLiteral("lsdiary_road_edit_movements.png"));
                WizardForm->Commit->click();
            },
        },
        [f] {
            QTest::mouseClick(f->EditRec, Qt::LeftButton);
            return true;
        });
    EXPECT_TRUE(edited);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // The job keeps its number on the new date, the ewes stand on the ridge from then.
    EXPECT_EQ(JobMoves(job),
              QStringList{QStringLiteral("13/07/2024|14|%1|%2|%3|50|Ewes").arg(MobEwes).arg(PdkTop).arg(PdkRidge)});
    // Counted in the yards on the 1st, moved to the top on the 10th (an empty yards row left), out to the ridge at
    // 14:00 on the 13th (an empty top row left).
    const QString top = QString::number(PdkTop), ridge = QString::number(PdkRidge), moveJob = QString::number(job);
    EXPECT_EQ(EwesStocking(),
              (QStringList{QStringLiteral("1001|1/07/2024|-|10/07/2024|-1|50|0|") + top + "|False",
                           QStringLiteral("1005|10/07/2024|0|10/07/2024|-1|0|-1|") + top + "|False",
                           "1005|10/07/2024|0|13/07/2024|" + top + "|50|-1|" + ridge + "|False",
                           moveJob + "|13/07/2024|14|13/07/2024|" + top + "|0|" + top + "|" + ridge + "|False",
                           moveJob + "|13/07/2024|14|-|" + ridge + "|50|" + top + "|-|True"}));
    EXPECT_EQ(Dates(f), (QStringList{"July", "-13-Sat   (mov)", "-10-Wed   (mov)", "-1-Mon   (num)"}));
    EXPECT_EQ(f->DateList->currentItem()->text(0), QStringLiteral("13-Sat   (mov)"));
    EXPECT_EQ(Lines(f), QStringList{moved});
    f->ShowDate(false, Day(10));
    EXPECT_FALSE(Lines(f).contains(moved)) << Lines(f).join(u'\n').toStdString();

    // Delete: every row of the job goes, the stock numbers are the fixture's again and the 13th leaves the list.
    f->ShowDate(false, Day(13));
    SelectRow(f, QStringLiteral("From: Top"));
    Shell.MessageAnswers = {6, 6, 6, 6};
    QTest::keyClick(f->RecList, Qt::Key_Delete);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(JobRows(job),
              (QStringList{"LS_Moves: 0", "LS_StkdPdks: 0", "LS_MobStats: 0", "LS_Attributes: 0", "LA_Diary: 0"}));
    EXPECT_EQ(Stocking(), fixture);
    EXPECT_EQ(Dates(f), (QStringList{"July", "-10-Wed   (mov)", "-1-Mon   (num)"}));
}

} // namespace
