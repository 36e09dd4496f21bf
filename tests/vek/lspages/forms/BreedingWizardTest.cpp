// The breeding pages through the livestock wizard: births from two dam mobs into two offspring mobs with
// stillborns (the young stocked and the stocking equal to a rebuild), a mating of three dam mobs with two sire
// mobs (the number used held to a sire mob's head, an out date, the sire grid emptied by a disagreeing percentage),
// a pregnancy test of the dams with its embryo counts and due date (Finish held back by over-counts and without a
// season); each edited once unchanged (nothing written) and once changed (rewritten); a failing write half-way
// rolls the whole job back and keeps the wizard open (births new and edited, a pregnancy test new, a mating
// edited); a view-only births job cannot finish; more dams weighed than stand are refused. The diary lists a saved
// mating as a mating and a test as a pregnancy test (the built-in activities, made when missing); Ctrl+Delete in
// the offspring grid.

#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "tests/vek/lspages/forms/LSPageSteps.h"
#include "tests/vek/lswizard/LSWizardFixture.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/Settings.h"
#include "vek/livestock/LADiary.h"
#include "vek/livestock/LSDiaryLines.h"
#include "vek/livestock/LSEditRecs.h"
#include "vek/lspages/LSBreeding.h"
#include "vek/lspages/forms/Births.h"
#include "vek/lspages/forms/LSPagesForms.h"
#include "vek/lspages/forms/Matings.h"
#include "vek/lspages/forms/PregTests.h"
#include "vek/livestock/forms/LSMatingSeasons.h"
#include "vek/livestock/forms/LSNewMobForm.h"
#include "vek/db/widgets/PickForms.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {
constexpr int MobMaidens = 106, MobSires = 107;
} // namespace

class BreedingWizard : public LSWizardRun {
protected:
    void SetUp() override
    {
        LSWizardRun::SetUp();
        for (const auto &[id, name] : QList<std::pair<int, const char *>>{
                 {1162, "Mob Births"}, {1157, "Record Matings"}, {1171, "Pregnancy Tests"}})
            Exec(QStringLiteral("INSERT INTO Operations (OperationID, GroupID, Operation) VALUES (%1, 1, '%2')")
                     .arg(id)
                     .arg(QLatin1String(name)));
        // The user's own activities of the built-in ones' names, which the breeding saves leave alone.
        Exec(QStringLiteral("INSERT INTO LS_Activity (ActivityID, Activity, ClientID) VALUES (50, 'Mating', 1)"));
        Exec(QStringLiteral("INSERT INTO LS_Activity (ActivityID, Activity, ClientID) VALUES (51, 'Pregnancy', 1)"));
        // A default season per livestock type.
        Exec(QStringLiteral("INSERT INTO LS_MatingSeasons (MatingID, ClientID, MatingSeason, LivestockTypeID, "
                            "IsCurrent, [Default]) VALUES (4, 1, 'Spring 2024', 1, True, True)"));
        Exec(QStringLiteral("INSERT INTO LS_MatingSeasons (MatingID, ClientID, MatingSeason, LivestockTypeID, "
                            "IsCurrent, [Default]) VALUES (5, 1, 'Calving 2024', 0, True, True)"));
        AddMob(MobMaidens, QStringLiteral("F-23-006-01A"), CatSheep, QStringLiteral("A"), QStringLiteral("F"), 30,
               StartDate());
        AddMob(MobSires, QStringLiteral("M-21-007-01A"), CatSheep, QStringLiteral("A"), QStringLiteral("M"), 10,
               StartDate());
        Move(MobMixed, Yards, {{PdkFlat, 50, 0}}, Day(10), QStringLiteral("Mixed"));
        Move(MobMaidens, Yards, {{PdkFlat, 30, 0}}, Day(10), QStringLiteral("Maidens"));
        Move(MobSires, Yards, {{PdkRidge, 10, 0}}, Day(10), QStringLiteral("Old rams"));
        LSPagesForms::Register();
        SavedBreeding = ProgramOptions::Flags().LSBreeding;
        ProgramOptions::Flags().LSBreeding = true;
    }
    void TearDown() override
    {
        ProgramOptions::Flags().LSBreeding = SavedBreeding;
        for (int page : {106, 108, 109})
            LSWizard::UnregisterPageFactory(page);
        LSWizardRun::TearDown();
    }
    bool SavedBreeding = false;

    static std::function<void()> Choose(const QString &Operation)
    {
        return [Operation] {
            TFirstPage *f = First();
            ASSERT_TRUE(f);
            const QList<QListWidgetItem *> found = f->lbActivity->findItems(Operation, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << Operation.toStdString();
            f->lbActivity->setCurrentItem(found[0]);
            f->TheDate->SetValue(Day(20));
            WizardForm->Next->click();
        };
    }
    static void Farm(QComboBox *Farm, QComboBox *Category)
    {
        Farm->setCurrentIndex(Farm->findText(FarmRiverName));
        Category->setCurrentIndex(Category->findText(QStringLiteral("Sheep")));
        Q_EMIT Category->activated(Category->currentIndex());
    }
    // Typed over what the box holds, as a user does.
    static void Type(TRightEdit *Edit, double Value)
    {
        Edit->selectAll();
        Edit->insert(QString::number(Value));
    }
    static const TMobObj *Mob(int MobID)
    {
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("SELECT MobID, MobCode, Nickname FROM LS_MobsList WHERE MobID = %1").arg(MobID),
            dbUtil::ooReRaise);
        static std::vector<std::unique_ptr<TMobObj>> kept;
        auto m = std::make_unique<TMobObj>();
        m->MobID = MobID;
        m->MobCode = q->Field(1)->AsString();
        m->Group = q->Field(2)->AsString();
        m->YearBorn = MobID == MobWethers ? QStringLiteral("MX") : QStringLiteral("24");
        kept.push_back(std::move(m));
        return kept.back().get();
    }
    bool Edit(int RecsID, const QString &Table, std::vector<std::function<void()>> Steps)
    {
        return RunWizardSteps(Steps, [RecsID, Table] {
            std::unique_ptr<TovQuery> entry = dbUtil::OpenQuery(
                QStringLiteral("SELECT TOP 1 JobNo, Sequence, TheDate FROM %1").arg(Table), dbUtil::ooReRaise);
            return LSEditRecs::EditLSDiaryEntry(entry.get(), RecsID);
        });
    }
    static void CtrlDelete(QWidget *Grid)
    {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
        QApplication::sendEvent(Grid, &key);
    }
    // The first offspring line's Mob Code button clicked, as a person clicks it, and the mob dialog it opens answered.
    static void ChooseOffspringMob(TBirthsFrm *P, std::function<void(TNewExistingMobFrm *)> Answer)
    {
        TDBGrid *grid = P->grdOffspring;
        int column = -1;
        for (int c = 0; c < grid->ColumnCount(); ++c)
            if (grid->ColumnField(c)->FieldName() == QLatin1String("MobCode"))
                column = c;
        ASSERT_GE(column, 0);
        const QRect at = grid->visualRect(grid->model()->index(0, column));
        InNextModal<TNewExistingMobFrm>(Answer);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(at.right() - 3, at.center().y()));
    }
    static std::function<void()> Next()
    {
        return [] { WizardForm->Next->click(); };
    }

    // ---- Births: ewes (50, top) and the mixed mob (50, flat); rams 6 and wethers 4 born, 3 stillborn.
    static std::function<void()> EnterBirths(bool Finish = true)
    {
        return [Finish] {
            auto *p = Page<TBirthsFrm>();
            ASSERT_TRUE(p);
            Farm(p->cbFarm, p->cbStock);
            ASSERT_TRUE(p->SelectDam(MobEwes, PdkTop));
            ASSERT_TRUE(p->SelectDam(MobMixed, PdkFlat));
            // The sheep's default season, chosen with the dams.
            EXPECT_EQ(p->cbxMatingSeason->currentData().toInt(), 4);
            EXPECT_EQ(p->TotalDamTally, 100);
            EXPECT_EQ(p->lblOf->text(), QStringLiteral("of 100"));
            Shot(WizardForm, QStringLiteral("ls_births_step1.png"));
            Type(p->edtMothers, 90);
            Type(p->edtLive, 10);
            Type(p->edtStillborn, 3);
            EXPECT_EQ(p->lblPercentage->text(), QStringLiteral("11%"));
            Shot(WizardForm, QStringLiteral("ls_births_step2.png"));
            // The empty offspring grid shows only its four columns.
            ASSERT_EQ(p->grdOffspring->ColumnCount(), 4);
            EXPECT_EQ(p->grdOffspring->ColumnField(3)->FieldName(), QStringLiteral("Attribs"));
            // Ctrl+Delete on the empty grid does nothing.
            CtrlDelete(p->grdOffspring);
            EXPECT_EQ(p->tbBirths->RecordCount(), 0);
            // A dam mob cannot be an offspring mob; the same offspring mob twice is refused.
            p->AddOffspringMobs({Mob(MobEwes)});
            EXPECT_EQ(p->tbBirths->RecordCount(), 0);
            p->AddOffspringMobs({Mob(MobRams), Mob(MobWethers), Mob(MobMaidens)});
            p->AddOffspringMobs({Mob(MobRams)});
            ASSERT_EQ(p->tbBirths->RecordCount(), 3);
            // Ctrl+Delete takes the current line away with its attribute lines.
            p->tbBirths->Last();
            const int line = p->tbBirths->FieldByName(QStringLiteral("LineNo"))->AsInteger();
            dbUtil::ExecWorkSQL(QStringLiteral("INSERT INTO LSAttributes ([LineNo], MobID) VALUES (%1, %2)")
                                    .arg(line)
                                    .arg(MobMaidens));
            CtrlDelete(p->grdOffspring);
            ASSERT_EQ(p->tbBirths->RecordCount(), 2);
            EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM LSAttributes WHERE [LineNo] = %1").arg(line),
                                true),
                      QStringList{QStringLiteral("0")});
            EXPECT_TRUE(p->btnDuplicate->isHidden() && p->btnTools->isHidden());
            TovQuery *q = p->tbBirths.get();
            q->First();
            q->Edit();
            q->FieldByName(QStringLiteral("Tally"))->SetAsInteger(6);
            q->Post();
            EXPECT_EQ(p->lblToAssign->text(), QStringLiteral("4 still to assign"));
            EXPECT_FALSE(WizardForm->Commit->isEnabled());
            q->Next();
            q->Edit();
            q->FieldByName(QStringLiteral("Tally"))->SetAsInteger(4);
            q->Post();
            // "MX" takes the job date's year.
            EXPECT_EQ(q->FieldByName(QStringLiteral("YearBorn"))->AsString(), QStringLiteral("2024"));
            EXPECT_EQ(p->lblToAssign->text(), QStringLiteral(" "));
            EXPECT_EQ(p->lblMobCount->text(), QStringLiteral("Offspring Mobs: 2"));
            EXPECT_EQ(p->lblTotal->text(), QStringLiteral("10"));
            EXPECT_TRUE(WizardForm->Commit->isEnabled());
            Shot(WizardForm, QStringLiteral("ls_births.png"));
            if (Finish)
                WizardForm->Commit->click();
        };
    }
    QStringList Births() const
    {
        return QueryRows(QStringLiteral("SELECT MobID, PdkID, DamMobID, Births, DamTally, StillBorns, SAID, "
                                        "MatingID, CurrentMobTally, SRYearBorn FROM LS_MobStats WHERE ActivityID = "
                                        "1162 ORDER BY SAID, DamMobID"));
    }
    // ---- Mating: ewes (50), mixed (50), maidens (30); 100 mated, the rams 4 of 50 (out on day 25), old rams 2.
    std::function<void()> EnterMating()
    {
        return [this] {
            auto *p = Page<TMatingFrm>();
            ASSERT_TRUE(p);
            Farm(p->cbFarm, p->cbStock);
            for (const auto &[mob, pdk] : QList<std::pair<int, int>>{
                     {MobEwes, PdkTop}, {MobMixed, PdkFlat}, {MobMaidens, PdkFlat}})
                ASSERT_TRUE(p->SelectDam(mob, pdk));
            EXPECT_EQ(p->pnlNumTot->text(), QStringLiteral("130"));
            EXPECT_EQ(p->edtNum->ValueasInt(), 130);
            Type(p->edtNum, 100);
            Type(p->edtcph, 2.5);
            EXPECT_DOUBLE_EQ(p->edtTotalCost->Value(), 250);
            EXPECT_TRUE(p->SireSelectionAvailable);
            EXPECT_FALSE(p->lblSires->isVisible());
            LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
            for (const auto &[mob, pdk, head] :
                 QList<std::tuple<int, int, int>>{{MobRams, PdkTop, 50}, {MobSires, PdkRidge, 10}}) {
                auto s = std::make_unique<TMobObj>();
                s->MobID = mob;
                s->PdkID = pdk;
                s->MobCode = Mob(mob)->MobCode;
                s->Tally = s->OriginalTally = head;
                const QString key = s->MobCode;
                w.SireMobs.Add(key, std::move(s));
            }
            p->FillSireGrid();
            EXPECT_EQ(p->edtTotalSires->ValueasInt(), 60);
            // A number used above the sire mob's head is held to it, with the note.
            p->sgSires->item(0, 3)->setText(QStringLiteral("70"));
            EXPECT_EQ(p->sgSires->item(0, 3)->text(), QStringLiteral("50"));
            EXPECT_TRUE(Shell.Messages.last().Text.startsWith(
                QStringLiteral("The total livestock tally for this sire mob is ...\n\n50\n\n")));
            p->sgSires->item(0, 3)->setText(QStringLiteral("4"));
            p->sgSires->item(1, 3)->setText(QStringLiteral("2"));
            EXPECT_EQ(p->edtTotalSires->ValueasInt(), 6);
            EXPECT_DOUBLE_EQ(p->edtPerc->Value(), 6);
            // An out date before the job is not taken; one after it is.
            p->SireDateEdited(0, Day(19));
            EXPECT_EQ(w.SireMobs.Objects(0)->SireOutDate, 0);
            p->SireDateEdited(0, Day(25));
            EXPECT_EQ(w.SireMobs.Objects(0)->SireOutDate, Day(25));
            EXPECT_TRUE(WizardForm->Commit->isEnabled());
            Shot(WizardForm, QStringLiteral("ls_matings.png"));
            // The out date's editor, opened on the first sire mob.
            p->sgSires->setCurrentCell(0, 4);
            p->sgSires->editItem(p->sgSires->item(0, 4));
            Shot(WizardForm, QStringLiteral("ls_matings_outdate.png"));
            p->sgSires->closePersistentEditor(p->sgSires->item(0, 4));
            WizardForm->Commit->click();
        };
    }
    // ---- Pregnancy test of the ewes (50, top) and the maidens (30, flat): 60 tested, 40 pregnant with 10 twins.
    static std::function<void()> EnterTest()
    {
        return [] {
            auto *p = Page<TPregTestForm>();
            ASSERT_TRUE(p);
            Farm(p->cbFarm, p->cbStock);
            ASSERT_TRUE(p->SelectDam(MobEwes, PdkTop));
            ASSERT_TRUE(p->SelectDam(MobMaidens, PdkFlat));
            Type(p->edtNum, 60);
            Type(p->edtTotalMultiples, 10);
            Type(p->edtTotal, 40);
            Type(p->edtTotalMultiples, 10);
            EXPECT_EQ(p->edt1->ValueasInt(), 30);
            EXPECT_TRUE(p->CheckPage());
        };
    }
    QStringList Matings() const
    {
        return QueryRows(QStringLiteral("SELECT MobID, PdkID, ActivityID, Tally, CurrentMobTally, RateHd, Cost, "
                                        "TtlCst, MatingID FROM LS_MobRecs WHERE ActivityID = -1 ORDER BY AutoRecID"));
    }
    // The livestock diary's lines of the day as its window lists them: each kind its LA_Diary row marks, then the
    // kind's lines (item, number, rate).
    static QStringList DiaryDay(TDateTime Date)
    {
        QStringList lines;
        for (const QString &kind : LADiary::KindColumns()) {
            if (QueryRows(QStringLiteral("SELECT Count(*) FROM LA_Diary WHERE [%1] <> 0 AND TheDate = %2")
                              .arg(kind, dbUtil::DateToSQL(Date))) != QStringList{QStringLiteral("1")})
                continue;
            LSDiaryLines::TDiaryLines grid;
            LSDiaryLines::ListDiaryRecords(kind, LSDiaryLines::DateFilter(Date), {}, {}, {}, &grid, nullptr);
            for (const LSDiaryLines::TDiaryLine &l : grid.Lines())
                lines << QStringList{kind, l.ItemText, l.NumberText, l.RateText}.join(u'|');
        }
        return lines;
    }
    QStringList Sires() const
    {
        return QueryRows(QStringLiteral("SELECT MobID, PdkID, Tally, CurrentMobTally, SireOutDate = %1, SireOutDate "
                                        "IS NULL FROM LS_MateSires ORDER BY AutoRecID")
                             .arg(double(Day(25))));
    }
};

TEST_F(BreedingWizard, BirthsOfTwoDamMobsAreSavedPerOffspringAndDamMobAndStockTheYoung)
{
    EXPECT_TRUE(Run({Choose(QStringLiteral("Mob Births")), EnterBirths()}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // 6 rams: 3 and 3; stillborns 2 and 1 by the lines, each line's by head over the dams in the outline's order
    // (the flat's mixed mob first: the wethers' 0.5 rounds to 0 there, the ewes take the rest).
    const QStringList births{QStringLiteral("101|10|102|3|45|1|1|4|50|24"),
                             QStringLiteral("101|11|104|3|45|1|1|4|50|24"),
                             QStringLiteral("103|10|102|2|45|1|2|4|50|2024"),
                             QStringLiteral("103|11|104|2|45|0|2|4|50|2024")};
    EXPECT_EQ(Births(), births);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, PdkID, Tally FROM LS_StkdPdks WHERE [Current] <> 0 AND MobID IN "
                                       "(101, 103) AND PdkID IN (10, 11) ORDER BY MobID, PdkID")),
              (QStringList{QStringLiteral("101|10|53"), QStringLiteral("101|11|3"), QStringLiteral("103|10|2"),
                           QStringLiteral("103|11|52")}));
    ExpectRebuildKeepsStocking();

    // Unchanged: nothing written again.
    const QStringList keys = QueryRows(QStringLiteral("SELECT AutoID FROM LS_MobStats WHERE ActivityID = 1162"));
    EXPECT_FALSE(Edit(30, QStringLiteral("LS_MobStats WHERE ActivityID = 1162"), {Next(), [] {
                          auto *p = Page<TBirthsFrm>();
                          ASSERT_TRUE(p);
                          EXPECT_EQ(p->edtMothers->ValueasInt(), 90);
                          EXPECT_EQ(p->edtLive->ValueasInt(), 10);
                          EXPECT_EQ(p->edtStillborn->ValueasInt(), 3);
                          EXPECT_EQ(p->tbBirths->RecordCount(), 2);
                          EXPECT_EQ(LSJobServices::LSWizardData().Mobs.Count(), 2);
                          WizardForm->Commit->click();
                      }}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AutoID FROM LS_MobStats WHERE ActivityID = 1162")), keys);
    // Changed: the stillborns go and the job is written again.
    EXPECT_TRUE(Edit(30, QStringLiteral("LS_MobStats WHERE ActivityID = 1162"), {Next(), [] {
                         auto *p = Page<TBirthsFrm>();
                         ASSERT_TRUE(p);
                         Type(p->edtStillborn, 0);
                         WizardForm->Commit->click();
                     }}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Sum(StillBorns), Sum(Births) FROM LS_MobStats WHERE ActivityID = 1162")),
              QStringList{QStringLiteral("0|10")});
    ExpectRebuildKeepsStocking();
}

// By hand: "+" shows the new offspring line, and its Mob Code button opens the mob picker whose choice fills it.
TEST_F(BreedingWizard, TheNewOffspringLineShowsAndItsMobButtonChoosesItsMob)
{
    bool picked = false;
    Run({Choose(QStringLiteral("Mob Births")), [&picked] {
             auto *p = Page<TBirthsFrm>();
             ASSERT_TRUE(p);
             Farm(p->cbFarm, p->cbStock);
             ASSERT_TRUE(p->SelectDam(MobEwes, PdkTop));
             QTest::mouseClick(p->DBNavigator1->Button(TPickNavigator::nbInsert), Qt::LeftButton);
             TDBGrid *grid = p->grdOffspring;
             ASSERT_EQ(grid->model()->rowCount(), 1);
             EXPECT_EQ(grid->model()->headerData(0, Qt::Vertical).toString(), QStringLiteral("*"));
             ChooseOffspringMob(p, [](TNewExistingMobFrm *d) {
                 for (size_t i = 0; i < d->ListMobs.size(); ++i)
                     if (d->ListMobs[i] && d->ListMobs[i]->MobID == MobRams)
                         d->MobListBox->item(int(i))->setSelected(true);
                 d->UpdateOK();
                 d->Ok_Btn->click();
             });
             picked = p->tbBirths->Locate(QStringLiteral("MobID"), MobRams);
             EXPECT_EQ(grid->model()->rowCount(), 1);
         }});
    EXPECT_TRUE(picked);
}

// Births into a new offspring mob made on the page (its mob button, the new-mob page of the mob dialog): the new
// mob holds the head born, from the day of the births.
TEST_F(BreedingWizard, ANewOffspringMobHoldsTheHeadBornFromTheBirthDate)
{
    int newMob = 0;
    EXPECT_TRUE(Run({Choose(QStringLiteral("Mob Births")), [&newMob] {
                         auto *p = Page<TBirthsFrm>();
                         ASSERT_TRUE(p);
                         Farm(p->cbFarm, p->cbStock);
                         ASSERT_TRUE(p->SelectDam(MobEwes, PdkTop));
                         Type(p->edtMothers, 40);
                         Type(p->edtLive, 46);
                         QTest::mouseClick(p->DBNavigator1->Button(TPickNavigator::nbInsert), Qt::LeftButton);
                         TDBGrid *grid = p->grdOffspring;
                         ChooseOffspringMob(p, [](TNewExistingMobFrm *d) {
                             d->SpeedButton2->click();
                             const auto choose = [](QComboBox *Combo, const char *Text) {
                                 Combo->setCurrentIndex(Combo->findText(QLatin1String(Text)));
                                 Q_EMIT Combo->activated(Combo->currentIndex());
                             };
                             choose(d->cbCategory, "Sheep");
                             d->cbSubCats->setCurrentIndex(d->cbSubCats->count() > 1 ? 1 : 0);
                             Q_EMIT d->cbSubCats->activated(d->cbSubCats->currentIndex());
                             choose(d->cbSex, "Male");
                             choose(d->cbYearBorn, "Mixed");
                             d->eTag->setText(QStringLiteral("LB"));
                             EXPECT_TRUE(d->Ok_Btn->isEnabled());
                             if (d->Ok_Btn->isEnabled())
                                 d->Ok_Btn->click();
                             else
                                 d->reject();
                         });
                         newMob = p->tbBirths->FieldByName(QStringLiteral("MobID"))->AsInteger();
                         ASSERT_GT(newMob, 0);
                         WizardForm->activateWindow();
                         ASSERT_TRUE(QTest::qWaitForWindowActive(WizardForm));
                         EXPECT_EQ(LSPageSteps::TypeIntoCell(grid, 0, "Tally", QStringLiteral("46")), QStringList());
                         if (p->tbBirths->State() != dsBrowse)
                             p->tbBirths->Post();
                         ASSERT_TRUE(WizardForm->Commit->isEnabled());
                         WizardForm->Commit->click();
                     }}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // The lambs' mob: 46 head in the dams' paddock from the day of the births, made on that day; the births row
    // carries the dams' head beside it (the job's edit reads its dams from there).
    const QString day = SysUtils::DateToStr(Day(20));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, Tally, TheDate FROM LS_StkdPdks WHERE MobID = %1 AND [Current] <> 0")
                            .arg(newMob)),
              QStringList{QStringLiteral("%1|46|%2").arg(PdkTop).arg(day)});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, Births, DamTally, DamMobID, CurrentMobTally, TheDate FROM "
                                       "LS_MobStats WHERE MobID = %1")
                            .arg(newMob)),
              QStringList{QStringLiteral("%1|46|40|%2|50|%3").arg(PdkTop).arg(MobEwes).arg(day)});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT LstUpdate FROM LS_MobsList WHERE MobID = %1").arg(newMob)),
              QStringList{day});
    ExpectRebuildKeepsStocking();
}

TEST_F(BreedingWizard, AFailingSecondRowRollsTheBirthsBackAndAViewOnlyJobCannotFinish)
{
    const QStringList stocking = Stocking();
    EXPECT_FALSE(Run({Choose(QStringLiteral("Mob Births")), EnterBirths(false), [this, stocking] {
                         Raw(QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON LS_MobStats WHEN (SELECT "
                                            "Count(*) FROM LS_MobStats WHERE ActivityID = 1162) >= 1 BEGIN SELECT "
                                            "RAISE(ABORT, 'injected fault'); END"));
                         Shell.Traps.clear();
                         auto *p = Page<TBirthsFrm>();
                         WizardForm->Commit->click();
                         ASSERT_EQ(Shell.Traps.size(), 1);
                         EXPECT_EQ(Shell.Traps[0].Routine,
                                   QStringLiteral("Error occurred in Mob Births PanelPost, please report"));
                         EXPECT_EQ(Page<TBirthsFrm>(), p);
                         EXPECT_EQ(Births(), QStringList());
                         EXPECT_EQ(Stocking(), stocking);
                         Raw(QStringLiteral("DROP TRIGGER InjectedFault"));
                         WizardForm->Cancel->click();
                     }}));
    UserCaps::Permissions()->Livestock->SetWrite(false);
    EXPECT_FALSE(Run({Choose(QStringLiteral("Mob Births")), [] {
                          auto *p = Page<TBirthsFrm>();
                          ASSERT_TRUE(p);
                          EXPECT_TRUE(p->ViewOnly());
                          EXPECT_FALSE(p->CanFinishBirths());
                          EXPECT_FALSE(WizardForm->Commit->isEnabled());
                          WizardForm->Cancel->click();
                      }}));
    EXPECT_EQ(Births(), QStringList());
}

TEST_F(BreedingWizard, AMatingOfThreeDamMobsWithTwoSireMobsIsSavedAndAnEditRewritesOnlyAChange)
{
    EXPECT_TRUE(Run({Choose(QStringLiteral("Record Matings")), EnterMating()}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // 100 of 130 in the outline's order (the flat's maidens and mixed mob, then the top's ewes): 23, 38 and the
    // 39 left; 6 % sires at 2.50 a head.
    const QStringList matings{QStringLiteral("106|11|-1|23|30|6|2.5|57.5|4"),
                              QStringLiteral("104|11|-1|38|50|6|2.5|95|4"),
                              QStringLiteral("102|10|-1|39|50|6|2.5|97.5|4")};
    EXPECT_EQ(Matings(), matings);
    EXPECT_EQ(Sires(), (QStringList{QStringLiteral("101|10|4|50|-1|0"), QStringLiteral("107|12|2|10|-|-1")}));
    // The diary lists the job's day with a mating line per dam mob (the season, the sire percentage), no treatment.
    const QStringList day = DiaryDay(Day(20));
    EXPECT_EQ(day.size(), 3) << day.join(u'\n').toStdString();
    for (const QString &n : {QStringLiteral("23"), QStringLiteral("38"), QStringLiteral("39")})
        EXPECT_TRUE(day.contains(QStringLiteral("matrecs|Spring 2024|%1|6%").arg(n))) << day.join(u'\n').toStdString();

    const QStringList keys = QueryRows(QStringLiteral("SELECT AutoRecID FROM LS_MobRecs"));
    EXPECT_FALSE(Edit(27, QStringLiteral("LS_MobRecs"), {Next(), [] {
                          auto *p = Page<TMatingFrm>();
                          ASSERT_TRUE(p);
                          EXPECT_EQ(p->edtNum->ValueasInt(), 100);
                          EXPECT_DOUBLE_EQ(p->edtcph->Value(), 2.5);
                          EXPECT_DOUBLE_EQ(p->edtPerc->Value(), 6);
                          EXPECT_EQ(p->sgSires->rowCount(), 2);
                          EXPECT_EQ(p->sgSires->item(0, 4)->text(), SysUtils::DateToStr(Day(25)));
                          WizardForm->Commit->click();
                      }}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AutoRecID FROM LS_MobRecs")), keys);
    // A percentage that disagrees with the sire mobs empties the grid; the job is written again.
    EXPECT_TRUE(Edit(27, QStringLiteral("LS_MobRecs"), {Next(), [] {
                         auto *p = Page<TMatingFrm>();
                         ASSERT_TRUE(p);
                         Type(p->edtPerc, 3);
                         EXPECT_EQ(p->edtTotalSires->ValueasInt(), 3);
                         EXPECT_EQ(p->sgSires->rowCount(), 0);
                         WizardForm->Commit->click();
                     }}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Sum(Tally), Max(RateHd) FROM LS_MobRecs WHERE ActivityID = -1")),
              QStringList{QStringLiteral("100|3")});
    EXPECT_EQ(Sires(), QStringList());
}

// The number mated typed as a person types it: more than the dams stand, a minus or an exponent is refused with
// the note when the box is left (300 of 130 once became 0), the box keeping what was typed; Finish pressed then
// saves nothing; a number it takes is the one saved.
TEST_F(BreedingWizard, ANumberMatedAboveTheDamsOrNoCountIsRefusedWithItsNoteAndNeverSavedAsAnother)
{
    EXPECT_TRUE(Run({Choose(QStringLiteral("Record Matings")), [this] {
                         auto *p = Page<TMatingFrm>();
                         ASSERT_TRUE(p);
                         Farm(p->cbFarm, p->cbStock);
                         for (const auto &[mob, pdk] : QList<std::pair<int, int>>{
                                  {MobEwes, PdkTop}, {MobMixed, PdkFlat}, {MobMaidens, PdkFlat}})
                             ASSERT_TRUE(p->SelectDam(mob, pdk));
                         WizardForm->activateWindow();
                         ASSERT_TRUE(QTest::qWaitForWindowActive(WizardForm));
                         const auto typed = [p](const QString &Text) {
                             QTest::mouseClick(p->edtNum, Qt::LeftButton, {}, QPoint(5, p->edtNum->height() / 2));
                             QTest::keyClick(p->edtNum, Qt::Key_A, Qt::ControlModifier);
                             for (const QChar c : Text)
                                 QTest::keyClicks(QApplication::focusWidget(), QString(c));
                             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                             QApplication::processEvents();
                         };
                         Shell.TakeMessageTexts();
                         for (const char *text : {"300", "-2", "1e300", "12.5"}) {
                             typed(QLatin1String(text));
                             EXPECT_EQ(Shell.TakeMessageTexts(),
                                       QStringList{QStringLiteral("'%1' is not a valid value for Number Mating. It "
                                                                  "takes a whole number from 0 to 130.")
                                                       .arg(QLatin1String(text))});
                             EXPECT_EQ(p->edtNum->text(), QLatin1String(text)) << "what was typed is kept";
                             EXPECT_EQ(QApplication::focusWidget(), p->edtNum);
                             EXPECT_EQ(p->edtNum->ValueasInt(), 130) << text;
                         }
                         // Finish clicked from the refused box: the note again, nothing saved.
                         Type(p->edtPerc, 2);
                         ASSERT_TRUE(WizardForm->Commit->isEnabled());
                         QTest::mouseClick(WizardForm->Commit, Qt::LeftButton);
                         QApplication::processEvents();
                         EXPECT_EQ(Shell.TakeMessageTexts().size(), 1);
                         EXPECT_EQ(Page<TMatingFrm>(), p);
                         EXPECT_EQ(Matings(), QStringList());
                         typed(QStringLiteral("100"));
                         EXPECT_EQ(Shell.TakeMessageTexts(), QStringList());
                         Type(p->edtPerc, 2);
                         WizardForm->Commit->click();
                     }}));
    QStringList tallies;
    for (const QString &row : Matings())
        tallies << row.section(u'|', 3, 3);
    EXPECT_EQ(tallies.size(), 3);
    int mated = 0;
    for (const QString &t : tallies)
        mated += t.toInt();
    EXPECT_EQ(mated, 100);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

TEST_F(BreedingWizard, AFailingEditedMatingIsRolledBackWholeAndTheBuiltInActivityIsMadeWhenMissing)
{
    ASSERT_TRUE(Run({Choose(QStringLiteral("Record Matings")), EnterMating()}));
    const QStringList matings = Matings(), sires = Sires();
    Raw(QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON LS_MobRecs WHEN (SELECT Count(*) FROM "
                       "LS_MobRecs) >= 1 BEGIN SELECT RAISE(ABORT, 'injected fault'); END"));
    EXPECT_FALSE(Edit(27, QStringLiteral("LS_MobRecs"), {Next(), [this] {
                          auto *p = Page<TMatingFrm>();
                          ASSERT_TRUE(p);
                          Type(p->edtcph, 3);
                          Shell.Traps.clear();
                          WizardForm->Commit->click();
                          ASSERT_EQ(Shell.Traps.size(), 1);
                          EXPECT_EQ(Shell.Traps[0].Routine,
                                    QStringLiteral("Error occurred in Record Matings PanelPost, please report"));
                          EXPECT_EQ(Page<TMatingFrm>(), p);
                          WizardForm->Cancel->click();
                      }}));
    EXPECT_EQ(Matings(), matings);
    EXPECT_EQ(Sires(), sires);
    Raw(QStringLiteral("DROP TRIGGER InjectedFault"));
    // The built-in activity row, made by the first save, is made again by the next one when it has gone.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ActivityID, Activity, UserDefined FROM LS_Activity WHERE ActivityID < 0")),
              QStringList{QStringLiteral("-1|Mating|False")});
    Exec(QStringLiteral("DELETE FROM LS_Activity WHERE ActivityID = -1"));
    EXPECT_TRUE(Edit(27, QStringLiteral("LS_MobRecs"), {Next(), [] {
                         auto *p = Page<TMatingFrm>();
                         ASSERT_TRUE(p);
                         Type(p->edtcph, 3);
                         WizardForm->Commit->click();
                     }}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ActivityID, Activity, UserDefined FROM LS_Activity WHERE ActivityID < 0")),
              QStringList{QStringLiteral("-1|Mating|False")});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Sum(Tally), Sum(TtlCst) FROM LS_MobRecs WHERE ActivityID = -1")),
              QStringList{QStringLiteral("100|300")});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM LS_MobRecs WHERE ActivityID <> -1")),
              QStringList{QStringLiteral("0")});
}

TEST_F(BreedingWizard, APregnancyTestListsTheDamsAscendingChecksItsCountsAndSavesTheirShares)
{
    EXPECT_TRUE(Run({Choose(QStringLiteral("Pregnancy Tests")), [] {
                         auto *p = Page<TPregTestForm>();
                         ASSERT_TRUE(p);
                         Farm(p->cbFarm, p->cbStock);
                         for (const auto &[mob, pdk] : QList<std::pair<int, int>>{
                                  {MobEwes, PdkTop}, {MobMaidens, PdkFlat}, {MobMixed, PdkFlat}})
                             ASSERT_TRUE(p->SelectDam(mob, pdk));
                         const LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
                         ASSERT_EQ(w.Mobs.Count(), 3);
                         EXPECT_EQ(w.Mobs.Objects(0)->MobID, MobMaidens);
                         // Equal heads in the outline's order: the flat's mixed mob before the top's ewes.
                         EXPECT_EQ(w.Mobs.Objects(1)->MobID, MobMixed);
                         EXPECT_TRUE(w.Mobs.Strings(0).endsWith(QStringLiteral(" [30]")));
                         Type(p->edtNum, 100);
                         Type(p->edtcph, 1.5);
                         Type(p->edtTotal, 70);
                         EXPECT_EQ(p->edt1->ValueasInt(), 70);
                         Type(p->edtTotalMultiples, 20);
                         EXPECT_EQ(p->edt2->ValueasInt(), 20);
                         // The two-embryo count is part of the pregnant: the one-embryo count follows.
                         Type(p->edtTotal, 70);
                         EXPECT_EQ(p->edt1->ValueasInt(), 50);
                         EXPECT_EQ(p->edtPerc->text(), QStringLiteral("70.00"));
                         EXPECT_EQ(p->edtExtra->text(), QStringLiteral("28.57"));
                         EXPECT_EQ(p->stEmpty->text(), QStringLiteral("30"));
                         EXPECT_EQ(p->stExpectedTally->text(), QStringLiteral("90"));
                         EXPECT_EQ(p->stExpectedPcnt->text(), QStringLiteral("90.0 %"));
                         EXPECT_TRUE(WizardForm->Commit->isEnabled());
                         // Over-counts and a missing season hold Finish back.
                         Type(p->edt3, 40);
                         EXPECT_FALSE(p->CheckPage());
                         Type(p->edt3, 0);
                         EXPECT_TRUE(p->CheckPage());
                         const int season = p->cbxMatingSeason->currentIndex();
                         p->cbxMatingSeason->setCurrentIndex(-1);
                         EXPECT_FALSE(p->CheckPage());
                         p->cbxMatingSeason->setCurrentIndex(season);
                         // Fewer tested than pregnant clears the totals and their counts.
                         Type(p->edtNum, 60);
                         EXPECT_EQ(p->edtTotal->ValueasInt(), 0);
                         EXPECT_EQ(p->edt1->ValueasInt(), 0);
                         EXPECT_EQ(p->edtTotalMultiples->ValueasInt(), 0);
                         EXPECT_EQ(p->edt2->ValueasInt(), 0);
                         Type(p->edtNum, 100);
                         Type(p->edtTotalMultiples, 20);
                         Type(p->edtTotal, 70);
                         Type(p->edtTotalMultiples, 20);
                         p->edDueDate->SetValue(Day(20, 12));
                         EXPECT_TRUE(p->CheckPage());
                         Shot(WizardForm, QStringLiteral("ls_pregtests.png"));
                         WizardForm->Commit->click();
                     }}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // 100 tested over 30, 50 and 50 head: 23, 38 and the 39 left.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, Tally, CurrentMobTally, RateHd, ExtraData, TtlCst, DueDate = %1, "
                                       "MatingID FROM LS_MobRecs WHERE ActivityID = -2 ORDER BY AutoRecID")
                            .arg(double(Day(20, 12)))),
              (QStringList{QStringLiteral("106|23|30|90|28.5714285714286|34.5|-1|4"),
                           QStringLiteral("104|38|50|90|28.5714285714286|57|-1|4"),
                           QStringLiteral("102|39|50|90|28.5714285714286|58.5|-1|4")}));
    // The diary lists the tests as pregnancy tests (the expected percentage), not as treatments.
    EXPECT_EQ(DiaryDay(Day(20)), (QStringList{QStringLiteral("prgrecs|Pregnancy Test|39|90%"),
                                              QStringLiteral("prgrecs|Pregnancy Test|38|90%"),
                                              QStringLiteral("prgrecs|Pregnancy Test|23|90%")}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, OneEmbryo, TwoEmbryos, Pregnant FROM LS_Attributes WHERE JobNo "
                                       "IN (SELECT JobNo FROM LS_MobRecs WHERE ActivityID = -2) ORDER BY MobID")),
              (QStringList{QStringLiteral("102|19|7|True"), QStringLiteral("104|19|8|True"),
                           QStringLiteral("106|12|5|True")}));
    // Unchanged: nothing written; changed: the embryo counts read back and written again.
    const QStringList keys = QueryRows(QStringLiteral("SELECT AutoRecID FROM LS_MobRecs"));
    EXPECT_FALSE(Edit(29, QStringLiteral("LS_MobRecs"), {Next(), [] {
                          auto *p = Page<TPregTestForm>();
                          ASSERT_TRUE(p);
                          EXPECT_EQ(p->edtNum->ValueasInt(), 100);
                          EXPECT_EQ(p->edt1->ValueasInt(), 50);
                          EXPECT_EQ(p->edt2->ValueasInt(), 20);
                          EXPECT_EQ(p->edtTotal->ValueasInt(), 70);
                          EXPECT_EQ(p->edDueDate->Value(), Day(20, 12));
                          WizardForm->Commit->click();
                      }}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AutoRecID FROM LS_MobRecs")), keys);
    EXPECT_TRUE(Edit(29, QStringLiteral("LS_MobRecs"), {Next(), [] {
                         auto *p = Page<TPregTestForm>();
                         ASSERT_TRUE(p);
                         Type(p->edtcph, 2);
                         WizardForm->Commit->click();
                     }}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Sum(Tally), Sum(TtlCst) FROM LS_MobRecs WHERE ActivityID = -2")),
              QStringList{QStringLiteral("100|200")});
}

TEST_F(BreedingWizard, AFailingSecondMobRecordRollsTheTestBackAndKeepsTheWizardOpen)
{
    EXPECT_TRUE(Run({Choose(QStringLiteral("Pregnancy Tests")), EnterTest(), [this] {
                          Raw(QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON LS_MobRecs WHEN (SELECT "
                                             "Count(*) FROM LS_MobRecs) >= 1 BEGIN SELECT RAISE(ABORT, 'injected "
                                             "fault'); END"));
                          Shell.Traps.clear();
                          auto *p = Page<TPregTestForm>();
                          WizardForm->Commit->click();
                          ASSERT_EQ(Shell.Traps.size(), 1);
                          EXPECT_EQ(Shell.Traps[0].Routine,
                                    QStringLiteral("Error occurred in Pregnancy Tests PanelPost, please report"));
                          EXPECT_EQ(Page<TPregTestForm>(), p);
                          EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM LS_MobRecs")),
                                    QStringList{QStringLiteral("0")});
                          EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM LS_Attributes WHERE Mated <> 0")),
                                    QStringList{QStringLiteral("0")});
                          Raw(QStringLiteral("DROP TRIGGER InjectedFault"));
                          // The same entries go through once the fault is gone.
                          WizardForm->Commit->click();
                          EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, Tally FROM LS_MobRecs ORDER BY "
                                                             "AutoRecID")),
                                    (QStringList{QStringLiteral("106|22"), QStringLiteral("102|38")}));
                          WizardForm->Cancel->click();
                      }}));
}

TEST_F(BreedingWizard, MoreDamsWeighedThanStandAreRefusedWithTheirMessageAndNothingIsWritten)
{
    EXPECT_FALSE(Run({Choose(QStringLiteral("Mob Births")), EnterBirths(false), [this] {
                          // The dams' line as the attributes dialog leaves it: 101 weighed of the 100 dams.
                          dbUtil::ExecWorkSQL(QStringLiteral("INSERT INTO LSAttributes ([LineNo], Tally, AveWeight) "
                                                             "VALUES (0, 101, 50)"));
                          auto *p = Page<TBirthsFrm>();
                          WizardForm->Commit->click();
                          EXPECT_EQ(Shell.Messages.last().Text,
                                    QStringLiteral("Number weighed (as entered via Mob Attributes) for Dam mobs must "
                                                   "be between 1 and 100"));
                          EXPECT_EQ(Page<TBirthsFrm>(), p);
                          EXPECT_EQ(Births(), QStringList());
                          WizardForm->Cancel->click();
                      }}));
    EXPECT_FALSE(Run({Choose(QStringLiteral("Record Matings")), [this] {
                          auto *p = Page<TMatingFrm>();
                          ASSERT_TRUE(p);
                          Farm(p->cbFarm, p->cbStock);
                          ASSERT_TRUE(p->SelectDam(MobEwes, PdkTop));
                          Type(p->edtPerc, 2);
                          dbUtil::ExecWorkSQL(QStringLiteral("INSERT INTO LSAttributes ([LineNo], Tally, AveWeight) "
                                                             "VALUES (0, 51, 50)"));
                          WizardForm->Commit->click();
                          EXPECT_EQ(Shell.Messages.last().Text,
                                    QStringLiteral("Number weighed (as entered via Mob Attributes) for Dam mobs must "
                                                   "be between 1 and 50"));
                          EXPECT_EQ(Page<TMatingFrm>(), p);
                          WizardForm->Cancel->click();
                      }}));
    EXPECT_EQ(Matings(), QStringList());
}

TEST_F(BreedingWizard, AnEditedBirthsJobWhoseRewriteFailsIsLeftAsItWasStockingIncluded)
{
    ASSERT_TRUE(Run({Choose(QStringLiteral("Mob Births")), EnterBirths()}));
    const QStringList births = Births(), stocking = Stocking();
    // The second statistics row of the rewrite fails, after the job was deleted and its first row written.
    Raw(QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON LS_MobStats WHEN (SELECT Count(*) FROM "
                       "LS_MobStats WHERE ActivityID = 1162) >= 1 AND NEW.ActivityID = 1162 BEGIN SELECT RAISE(ABORT, "
                       "'injected fault'); END"));
    EXPECT_FALSE(Edit(30, QStringLiteral("LS_MobStats WHERE ActivityID = 1162"), {Next(), [this] {
                          auto *p = Page<TBirthsFrm>();
                          ASSERT_TRUE(p);
                          Type(p->edtStillborn, 1);
                          Shell.Traps.clear();
                          WizardForm->Commit->click();
                          ASSERT_EQ(Shell.Traps.size(), 1);
                          EXPECT_EQ(Shell.Traps[0].Routine,
                                    QStringLiteral("Error occurred in Mob Births PanelPost, please report"));
                          EXPECT_EQ(Page<TBirthsFrm>(), p);
                          WizardForm->Cancel->click();
                      }}));
    EXPECT_EQ(Births(), births);
    EXPECT_EQ(Stocking(), stocking);
}

TEST_F(BreedingWizard, AFailingNewMatingAndAFailingEditedTestLeaveEveryTableAsItWas)
{
    const auto tables = [] {
        QStringList all;
        for (const char *table : {"LS_MobRecs", "LS_MateSires", "LS_Attributes", "LS_Activity", "LA_Diary"})
            all << QueryRows(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(table)));
        return all;
    };
    const auto inject = [this] {
        Raw(QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON LS_MobRecs WHEN (SELECT Count(*) FROM "
                           "LS_MobRecs WHERE JobNo = NEW.JobNo) >= 1 BEGIN SELECT RAISE(ABORT, 'injected fault'); "
                           "END"));
    };
    // A new mating whose second dam mob's record fails: nothing of it stays, its built-in activity row included.
    QStringList before = tables();
    std::function<void()> mating = EnterMating();
    EXPECT_FALSE(Run({Choose(QStringLiteral("Record Matings")), [&] {
                          inject();
                          Shell.Traps.clear();
                          mating();
                          ASSERT_EQ(Shell.Traps.size(), 1);
                          EXPECT_EQ(Shell.Traps[0].Routine,
                                    QStringLiteral("Error occurred in Record Matings PanelPost, please report"));
                          EXPECT_NE(Page<TMatingFrm>(), nullptr);
                          EXPECT_EQ(tables(), before);
                          Raw(QStringLiteral("DROP TRIGGER InjectedFault"));
                          WizardForm->Cancel->click();
                      }}));
    EXPECT_EQ(tables(), before);

    // A saved test edited with a change whose rewrite fails at its second mob.
    ASSERT_TRUE(Run({Choose(QStringLiteral("Pregnancy Tests")), EnterTest(), [] { WizardForm->Commit->click(); }}));
    before = tables();
    EXPECT_FALSE(Edit(29, QStringLiteral("LS_MobRecs"), {Next(), [&] {
                          auto *p = Page<TPregTestForm>();
                          ASSERT_TRUE(p);
                          Type(p->edtcph, 4);
                          inject();
                          Shell.Traps.clear();
                          WizardForm->Commit->click();
                          ASSERT_EQ(Shell.Traps.size(), 1);
                          EXPECT_EQ(Shell.Traps[0].Routine,
                                    QStringLiteral("Error occurred in Pregnancy Tests PanelPost, please report"));
                          EXPECT_EQ(Page<TPregTestForm>(), p);
                          EXPECT_EQ(tables(), before);
                          Raw(QStringLiteral("DROP TRIGGER InjectedFault"));
                          WizardForm->Cancel->click();
                      }}));
    EXPECT_EQ(tables(), before);
}

// With no season yet, the pregnancy test page makes one through New...: the season list's Add... dialog typed in,
// the new season offered at once and chosen by the keys, and the test finishes under it. The season is then offered
// on the matings and births pages of the next jobs.
TEST_F(BreedingWizard, ASeasonMadeFromAPageIsOfferedAtOnceAndOnEveryPageListingSeasons)
{
    const auto restore = qScopeGuard([] { UserCaps::SetUserIsAdmin(false); });
    UserCaps::SetUserIsAdmin(true);
    Exec(QStringLiteral("DELETE FROM LS_MatingSeasons"));
    if (QueryRows(QStringLiteral("SELECT Count(*) FROM LivestockTypes WHERE TypeName = 'Sheep'")) ==
        QStringList{QStringLiteral("0")})
        Exec(QStringLiteral("INSERT INTO LivestockTypes (TypeID, TypeName) VALUES (1, 'Sheep')"));
    const QString name = QStringLiteral("Summer 2026 joining");
    const auto offered = [](QComboBox *Combo) {
        QStringList items;
        for (int i = 0; i < Combo->count(); ++i)
            items << Combo->itemText(i);
        return items;
    };
    EXPECT_TRUE(Run({Choose(QStringLiteral("Pregnancy Tests")), [&] {
                         auto *p = Page<TPregTestForm>();
                         ASSERT_TRUE(p);
                         Farm(p->cbFarm, p->cbStock);
                         ASSERT_TRUE(p->SelectDam(MobEwes, PdkTop));
                         Type(p->edtNum, 40);
                         Type(p->edtTotal, 30);
                         EXPECT_EQ(p->cbxMatingSeason->count(), 0);
                         EXPECT_FALSE(p->CheckPage()) << "no season to finish under";
                         ASSERT_TRUE(p->btnNewSeason->isVisible() && p->btnNewSeason->isEnabled());
                         InNextModal<TfmMatingSeasons>([&](TfmMatingSeasons *List) {
                             InNextModal<TfmAddMatingSeason>([&](TfmAddMatingSeason *Add) {
                                 QTest::keyClicks(Add->edtSeason, name);
                                 Add->cbLivestockType->setFocus();
                                 QTest::keyClicks(Add->cbLivestockType, QStringLiteral("Sheep"));
                                 EXPECT_EQ(Add->cbLivestockType->currentText(), QStringLiteral("Sheep"));
                                 ASSERT_TRUE(Add->btOK()->isEnabled());
                                 QTest::mouseClick(Add->btOK(), Qt::LeftButton);
                             });
                             QTest::mouseClick(List->btAdd, Qt::LeftButton);
                             QTest::mouseClick(List->btClose, Qt::LeftButton);
                         });
                         QTest::mouseClick(p->btnNewSeason, Qt::LeftButton);
                         EXPECT_EQ(offered(p->cbxMatingSeason), QStringList{name});
                         p->cbxMatingSeason->setFocus();
                         QTest::keyClicks(p->cbxMatingSeason, QStringLiteral("S"));
                         ASSERT_EQ(p->cbxMatingSeason->currentText(), name);
                         EXPECT_TRUE(p->CheckPage());
                         WizardForm->Commit->click();
                     }}));
    const QStringList season = QueryRows(QStringLiteral("SELECT MatingID FROM LS_MatingSeasons"));
    ASSERT_EQ(season.size(), 1);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, Tally, MatingID FROM LS_MobRecs")),
              QStringList{QStringLiteral("%1|40|%2").arg(MobEwes).arg(season[0])});
    for (const char *operation : {"Record Matings", "Mob Births"}) {
        SCOPED_TRACE(operation);
        QStringList listed;
        Run({Choose(QLatin1String(operation)), [&] {
                 QComboBox *seasons = nullptr, *farm = nullptr, *category = nullptr;
                 if (auto *m = Page<TMatingFrm>())
                     seasons = m->cbxMatingSeason, farm = m->cbFarm, category = m->cbStock;
                 else if (auto *b = Page<TBirthsFrm>())
                     seasons = b->cbxMatingSeason, farm = b->cbFarm, category = b->cbStock;
                 ASSERT_TRUE(seasons);
                 Farm(farm, category);
                 listed = offered(seasons);
                 WizardForm->Cancel->click();
             }});
        EXPECT_EQ(listed, QStringList{name});
    }
}

TEST_F(BreedingWizard, OnlyAnAdministratorMakesASeasonFromTheMatingsPage)
{
    const auto restore = qScopeGuard([] { UserCaps::SetUserIsAdmin(false); });
    for (const bool admin : {true, false}) {
        UserCaps::SetUserIsAdmin(admin);
        EXPECT_FALSE(Run({Choose(QStringLiteral("Record Matings")), [admin] {
                              auto *p = Page<TMatingFrm>();
                              ASSERT_TRUE(p);
                              EXPECT_EQ(p->btnNewSeason->isHidden(), !admin) << admin;
                              EXPECT_EQ(p->btnNewSeason->isEnabled(), admin) << admin;
                              WizardForm->Cancel->click();
                          }}));
    }
}
