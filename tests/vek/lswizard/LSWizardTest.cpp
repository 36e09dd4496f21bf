// The livestock wizard driven as a user drives it, offscreen: the first page, the move-stock page, the movements
// page with automatic and manual allocation and a band whose number drops through the stock-remaining and causes
// dialogs, Finish, and a second pass inserted earlier on the same day; the operations offered against the page
// registry; the map's movement dialog.

#include "tests/vek/lswizard/LSWizardFixture.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSEditRecs.h"

#include <QCoreApplication>
#include <QTest>

TEST_F(LSWizardRun, AMovementOfThreeMobsWithCorrectionsAndAnInsertedSecondPass)
{
    int firstJob = 0, moveJob = 0;
    const bool saved = Run({
        FirstPage(14.0 / 24, "ls_first_page.png"),
        ChooseMobs({{MobEwes, PdkTop}, {MobRams, PdkTop}, {MobWethers, PdkFlat}}, {PdkRidge, PdkGully}, true),
        // The movements page: bands of two rows in the outline's order (wethers of the flat, then ewes and rams of the
        // top), allocated by area (10 and 50) first.
        [&] {
            auto *p = Page<TMoveMobfrm>();
            ASSERT_TRUE(p);
            ASSERT_EQ(p->Grid->RowCount(), 7);
            EXPECT_TRUE(p->rbAuto->isChecked());
            QStringList auto_;
            for (int r = 1; r <= 6; ++r)
                auto_ << p->Grid->Cells(9, r);
            EXPECT_EQ(auto_, (QStringList{QStringLiteral("8"), QStringLiteral("42"), QStringLiteral("8"),
                                          QStringLiteral("42"), QStringLiteral("8"), QStringLiteral("42")}));
            EXPECT_TRUE(p->Grid->IsReadOnlyCell(9, 2));
            EXPECT_TRUE(p->Grid->IsReadOnlyColumn(5));
            ASSERT_TRUE(p->rbManual->isEnabled());
            Shot(WizardForm, QStringLiteral("ls_movements_auto.png"));
            p->rbManual->click();
            EXPECT_EQ(p->Grid->Cells(9, 3), QStringLiteral("50"));
            EXPECT_EQ(p->Grid->Cells(9, 4), QStringLiteral("0"));
            // The ewes: 30 to the gully, the rest spills over to the ridge; too many is refused.
            p->Grid->SetRow(3);
            p->Grid->SetCells(9, 3, QStringLiteral("60"));
            bool accept = true;
            p->GridCellExit(9, 3, accept);
            EXPECT_FALSE(accept);
            ASSERT_FALSE(Shell.Messages.isEmpty());
            EXPECT_TRUE(Shell.Messages.last().Text.contains(
                QStringLiteral("You cannot allocate more than your Total Moving livestock.")));
            EXPECT_EQ(p->Grid->Cells(9, 3), QStringLiteral("0"));
            p->Grid->SetCells(9, 3, QStringLiteral("30"));
            accept = true;
            p->GridCellExit(9, 3, accept);
            EXPECT_TRUE(accept);
            EXPECT_EQ(p->Grid->Cells(9, 4), QStringLiteral("20"));
            // The rams: 15 move, 33 stay, 2 died (one fox, one unknown).
            p->ExecStockRemain = [](TStockRemain &d) {
                EXPECT_EQ(d.edtLeaving->Value(), 35);
                d.edtDeaths->SetValue(2);
                d.UpdateTotals(d.edtDeaths);
                EXPECT_EQ(d.edtMoving->Value(), 13);
                d.edtMoving->SetValue(15);
                d.edtLeaving->SetValue(33);
                d.UpdateTotals(nullptr);
                EXPECT_EQ(d.lblNewTally->text(), QStringLiteral("48"));
                EXPECT_TRUE(d.btDeathDetails->isEnabled());
                Shot(&d, QStringLiteral("ls_stock_remaining.png"));
                WhenShown<TDeathCausesForm>([](TDeathCausesForm *c) {
                    EXPECT_EQ(c->Panel3->text(), QStringLiteral("Causes of 2 Deaths"));
                    c->SetNumber(0, 1);
                    c->AddRow();
                    EXPECT_FALSE(c->SetCause(1, 0));
                    c->SetCause(1, 7);
                    Shot(c, QStringLiteral("ls_death_causes.png"));
                    c->OKClick();
                });
                d.btDeathDetailsClick();
                d.Ok_BtnClick();
                return d.result();
            };
            p->Grid->SetRow(5);
            p->Grid->SetCells(7, 5, QStringLiteral("15"));
            accept = true;
            p->GridCellExit(7, 5, accept);
            EXPECT_EQ(p->Grid->Cells(7, 5), QStringLiteral("15"));
            EXPECT_EQ(p->Grid->Cells(9, 5), QStringLiteral("15"));
            EXPECT_EQ(p->Grid->Cells(9, 6), QStringLiteral("0"));
            Shot(WizardForm, QStringLiteral("ls_movements_manual.png"));
            WizardForm->Commit->click();
        },
        // Back on the first page for the next job.
        [&] {
            EXPECT_EQ(WizardForm->CurrentPosition, 0);
            firstJob =
                Scalar(QStringLiteral("SELECT JobNo FROM LS_MobStats WHERE ActivityID = 1154 AND PdkID > 0")).toInt();
            moveJob = Scalar(QStringLiteral("SELECT Max(JobNo) FROM LS_Moves")).toInt();
        },
        // A second movement at 09:00 on the same day goes in before the first.
        FirstPage(9.0 / 24),
        ChooseMobs({{MobMixed, Yards}}, {PdkRidge}, false),
        [] {
            ASSERT_TRUE(Page<TMoveMobfrm>());
            EXPECT_TRUE(LSJobServices::LSWizardData().IsInsert);
            WizardForm->Commit->click();
        },
    });
    EXPECT_TRUE(saved);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();

    // The rams' corrections under the first number (1011, sequence 1012), re-stocked at time 0 of the day with their
    // causes; the moves under a second, larger one (1013); the 09:00 movement inserted took the moves' sequence (1014)
    // and the moves a new one (1016). Mobs 101 rams, 102 ewes, 103 wethers, 104 the yards' mob; paddocks 10 top, 11
    // flat, 12 ridge, 13 gully.
    ASSERT_EQ(firstJob, 1011);
    ASSERT_EQ(moveJob, 1013);
    const QString d = QString::number(double(D));
    const auto rows = [&d](const char *SQL) { return QueryRows(QLatin1String(SQL).arg(d)); };
    EXPECT_EQ(rows("SELECT JobNo, Sequence, MobID, FromPdkID, ToPdkID, Tally, [Group], Round(TheTime * 24, 2), Display "
                   "FROM LS_Moves WHERE TheDate = %1 ORDER BY Sequence, MobID, ToPdkID"),
              (QStringList{"1015|1014|104|-1|12|50|X-MX-004-01B mob|9|-1", "1013|1016|101|10|13|15|Rams|14|-1",
                           "1013|1016|102|10|12|20|Ewes|14|-1", "1013|1016|102|10|13|30|Ewes|14|-1",
                           "1013|1016|103|11|13|50|Wethers|14|-1"}));
    // Every stocking row the day opened or closed: JobNo, Sequence, mob, paddock, in (date, hour), out (date, hour),
    // tally, current, code, from, to, days in, arrived, group, DSE. The rows left in place keep the days in of the
    // row they close; the ewes' remainder, closed by their second move of the same job, has none.
    EXPECT_EQ(
        rows("SELECT JobNo, Sequence, MobID, PdkID, TheDate, Round(TheTime * 24, 2), OutDate, Round(OutTime * 24, "
             "2), Tally, [Current], BCDExcept, ComeFromPdkID, GoneToPdkID, Round(DaysIn, 3), ArrivedOn, [Group], "
             "DSE FROM LS_StkdPdks WHERE TheDate = %1 OR OutDate = %1 ORDER BY Sequence, MobID, PdkID, TheDate"),
        (QStringList{
            "1003|1003|104|-1|1/07/2024|-|20/07/2024|9|50|False|#|0|12|19.375|1/07/2024|X-MX-004-01B mob|1.5",
            "1005|1006|102|10|10/07/2024|0|20/07/2024|14|50|False|#|-1|13|10.583|10/07/2024|Ewes|1.5",
            "1007|1008|101|10|10/07/2024|0|20/07/2024|0|50|False|#|-1|10|10|10/07/2024|Rams|1.5",
            "1009|1010|103|11|10/07/2024|0|20/07/2024|14|50|False|#|-1|13|10.583|10/07/2024|Wethers|1.5",
            "1011|1012|101|10|20/07/2024|0|20/07/2024|14|48|False|N|10|13|0.583|10/07/2024|Rams|1.5",
            "1015|1014|104|-1|20/07/2024|9|20/07/2024|9|0|False|#|-1|12|19.375|-|X-MX-004-01B mob|1.5",
            "1015|1014|104|12|20/07/2024|9|-|-|50|True|#|-1|-|-|20/07/2024|X-MX-004-01B mob|1.5",
            "1013|1016|101|10|20/07/2024|14|-|-|33|True|#|10|-|-|-|Rams|1.5",
            "1013|1016|101|13|20/07/2024|14|-|-|15|True|#|10|-|-|20/07/2024|Rams|1.5",
            "1013|1016|102|10|20/07/2024|14|20/07/2024|14|0|False|#|10|12|0|-|Ewes|1.5",
            "1013|1016|102|12|20/07/2024|14|-|-|20|True|#|10|-|-|20/07/2024|Ewes|1.5",
            "1013|1016|102|13|20/07/2024|14|-|-|30|True|#|10|-|-|20/07/2024|Ewes|1.5",
            "1013|1016|103|11|20/07/2024|14|20/07/2024|14|0|False|#|11|13|10.583|-|Wethers|1.5",
            "1013|1016|103|13|20/07/2024|14|-|-|50|True|#|11|-|-|20/07/2024|Wethers|1.5",
        }));
    EXPECT_EQ(
        rows("SELECT JobNo, Sequence, MobID, PdkID, [Group], DSE, CS, BW, BCDExcept, X, Y, Z, Display FROM "
             "LS_Attributes WHERE TheDate = %1 ORDER BY Sequence, MobID, PdkID"),
        (QStringList{"1011|1012|101|10|Rams|1.5|0|0|N|0|0|0|0", "1015|1014|104|-1|X-MX-004-01B mob|1.5|0|0|#|0|0|0|0",
                     "1015|1014|104|12|X-MX-004-01B mob|1.5|0|0|#|0|0|0|0", "1013|1016|101|10|Rams|1.5|0|0|#|0|0|0|0",
                     "1013|1016|101|13|Rams|1.5|0|0|#|0|0|0|0", "1013|1016|102|10|Ewes|1.5|0|0|#|0|0|0|0",
                     "1013|1016|102|12|Ewes|1.5|0|0|#|0|0|0|0", "1013|1016|102|13|Ewes|1.5|0|0|#|0|0|0|0",
                     "1013|1016|103|11|Wethers|1.5|0|0|#|0|0|0|0", "1013|1016|103|13|Wethers|1.5|0|0|#|0|0|0|0"}));
    EXPECT_EQ(rows("SELECT JobNo, Sequence, ActivityID, MobID, PdkID, [Group], Deaths, DeathsSA, Corrections, "
                   "CurrentMobTally, [Add], [Remove] FROM LS_MobStats WHERE TheDate = %1"),
              QStringList{"1011|1012|1154|101|10|Rams|2|2|0|50|0|0"});
    EXPECT_EQ(rows("SELECT JobNo, MobID, PdkID, FateID, NumberOfDeaths FROM LS_DeathCauses ORDER BY FateID"),
              (QStringList{"1011|101|10|0|1", "1011|101|10|7|1"}));
    EXPECT_EQ(rows("SELECT JobNo, movrecs, numrecs, lserrorrecs FROM LA_Diary WHERE TheDate = %1"),
              QStringList{"-|True|True|False"});
    // A rebuild from the first date changes no stocking row.
    const QStringList before = Stocking();
    ASSERT_TRUE(LSJobServices::RebuildStockNumbersFromDate(0, nullptr, nullptr, StartDate(), false, false, false));
    EXPECT_EQ(Stocking(), before);
}

TEST_F(LSWizardRun, OperationsOfferedFollowTheRegistry)
{
    EXPECT_TRUE(LSWizard::AreOperationPagesRegistered(1153));
    EXPECT_TRUE(LSWizard::AreOperationPagesRegistered(1154));
    LSWizard::UnregisterPageFactory(103);
    EXPECT_FALSE(LSWizard::AreOperationPagesRegistered(1154));
    LSWizard::UnregisterPageFactory(121);
    EXPECT_FALSE(LSWizard::AreOperationPagesRegistered(1153));
    // From the map the move-stock page is not planned.
    LSJobServices::LSWizardData().FromMap = true;
    EXPECT_TRUE(LSWizard::AreOperationPagesRegistered(1153));
    LSJobServices::LSWizardData().FromMap = false;
    LSWizard::RegisterPageFactory(103, [] { return new QWidget; });
    EXPECT_TRUE(LSWizard::AreOperationPagesRegistered(1154));
    LSWizard::UnregisterPageFactory(103);
}

TEST_F(LSWizardRun, TheMapsDialogSavesTheDraggedMob)
{
    WhenShown<QDialog>([](QDialog *d) {
        auto *form = d->findChild<TMoveMobfrm *>();
        ASSERT_TRUE(form);
        EXPECT_EQ(form->Grid->Cells(9, 1), QStringLiteral("50"));
        EXPECT_FALSE(form->AllocMethod->isEnabled());
        QApplication::processEvents();
        // Shown from the first column, although built while hidden.
        EXPECT_EQ(form->Grid->LeftCol(), 0);
        Shot(d, QStringLiteral("ls_map_dialog.png"));
        form->btOK->click();
    });
    EXPECT_TRUE(MapMobMoves::MoveMobByMap(MobEwes, PdkTop, PdkGully, D, 10.0 / 24));
    EXPECT_FALSE(LSJobServices::LSWizardData().FromMap);
    EXPECT_EQ(Moves(D), QStringList{QStringLiteral("%1|%2|%3|50").arg(MobEwes).arg(PdkTop).arg(PdkGully)});
    EXPECT_EQ(
        QueryRows(QStringLiteral("SELECT MobID, PdkID, Tally FROM LS_StkdPdks WHERE [Current] <> 0 AND MobID = %1")
                      .arg(MobEwes)),
        QStringList{QStringLiteral("%1|%2|50").arg(MobEwes).arg(PdkGully)});
    EXPECT_FALSE(dbUtil::MainDatabaseObject()->InTransaction());
}

TEST_F(LSWizardRun, AFailureOnFinishKeepsTheWizardOpenWithItsDataAndChangesNothing)
{
    QStringList before;
    auto snapshot = [this] {
        QStringList all;
        for (const char *t : {"LS_StkdPdks", "LS_Attributes", "LS_Moves", "LS_MobStats", "LS_DeathCauses", "JobNotes"})
            all << QueryRows(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(t)));
        return all;
    };
    auto failOn = [this](const QString &Trigger) {
        return [this, Trigger] {
            auto *p = Page<TMoveMobfrm>();
            ASSERT_TRUE(p);
            Raw(Trigger);
            Shell.Traps.clear();
            WizardForm->Commit->click();
            // Still on the movements page with its grid.
            EXPECT_EQ(Page<TMoveMobfrm>(), p);
            EXPECT_EQ(p->Grid->Cells(9, 1), QStringLiteral("8"));
            Raw(QStringLiteral("DROP TRIGGER InjectedFault"));
        };
    };
    const bool saved = Run({
        FirstPage(14.0 / 24),
        ChooseMobs({{MobEwes, PdkTop}, {MobRams, PdkTop}, {MobWethers, PdkFlat}}, {PdkRidge, PdkGully}, false),
        [&] { before = snapshot(); },
        // Drawing the job's number fails before any page posts.
        failOn(QStringLiteral("CREATE TRIGGER InjectedFault BEFORE UPDATE ON Formulae BEGIN SELECT RAISE(ABORT, "
                              "'injected fault'); END")),
        [&] {
            ASSERT_EQ(Shell.Traps.size(), 1);
            EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("LSWizard.ovWizardGlobal1BeforePost"));
            EXPECT_EQ(snapshot(), before);
        },
        // The third stocking write of the day fails in the page's save.
        failOn(QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON LS_StkdPdks WHEN (SELECT Count(*) FROM "
                              "LS_StkdPdks WHERE TheDate = %1) >= 2 BEGIN SELECT RAISE(ABORT, 'injected fault'); END")
                   .arg(double(Day(20)))),
        [&] {
            ASSERT_EQ(Shell.Traps.size(), 1);
            EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("Mob Move Form - ovWizardPanelPost"));
            EXPECT_EQ(snapshot(), before);
            // Nothing in the way any more: the same pages save.
            *LSJobServices::LSWizardData().JobNotes << QStringLiteral("Moved for crutching");
            WizardForm->Commit->click();
        },
    });
    EXPECT_TRUE(saved);
    const int moveJob = Scalar(QStringLiteral("SELECT Max(JobNo) FROM LS_Moves")).toInt();
    const QStringList notes = QueryRows(QStringLiteral("SELECT JobNo, Notes FROM JobNotes"));
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes[0].trimmed(), QStringLiteral("%1|Moved for crutching").arg(moveJob));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Sum(Tally) FROM LS_Moves WHERE TheDate = %1").arg(double(Day(20)))),
              QStringLiteral("150"));
}

TEST_F(LSWizardRun, TheFirstPageKeepsNewJobsFromTheLockedPeriod)
{
    ConfigFiler::SetConfigDateTime(6, QStringLiteral("MinLSRebuildDate"), Day(25));
    const bool saved = Run({[] {
        TFirstPage *f = First();
        // The lock concerns the stock kinds; the list's first operation may be another kind.
        f->lbActivity->setCurrentItem(
            f->lbActivity->findItems(QStringLiteral("Alter Mob Numbers"), Qt::MatchExactly).value(0));
        EXPECT_EQ(f->TheDate->Value(), Day(25));
        EXPECT_TRUE(f->paLockTransactions->isVisibleTo(f));
        EXPECT_EQ(f->laLockedTransactions->text(),
                  QStringLiteral("Date must be greater than ") +
                      SysUtils::DateTimeToQDate(Day(25)).toString(QLocale().dateFormat(QLocale::ShortFormat)));
        // A date before the lock: red and no way on.
        f->TheDate->SetValue(Day(24));
        EXPECT_TRUE(f->laLockedTransactions->styleSheet().contains(QStringLiteral("red")));
        EXPECT_FALSE(WizardForm->Next->isEnabled());
        f->TheDate->SetValue(Day(26));
        EXPECT_TRUE(WizardForm->Next->isEnabled());
    }});
    EXPECT_FALSE(saved);
}

TEST_F(LSWizardRun, InsertModeBoundsTheTimeByTheDaysMovementsAroundTheInsertionPoint)
{
    for (const auto &[seq, hour] : QList<std::pair<int, int>>{{5000, 8}, {5001, 11}, {5002, 15}})
        Exec(
            QStringLiteral("INSERT INTO LS_Moves (ClientID, JobNo, MobID, FromPdkID, ToPdkID, Tally, TheDate, TheTime, "
                           "Sequence) VALUES (1, %1, %2, -1, %3, 1, %4, %5, %1)")
                .arg(seq)
                .arg(MobMixed)
                .arg(PdkTop)
                .arg(double(Day(20)))
                .arg(hour / 24.0));
    LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
    w.IsInsert = true;
    w.SetJobDate(Day(20));
    w.SetSequence(5001);
    Run({[] {
        TFirstPage *f = First();
        f->lbActivity->setCurrentItem(
            f->lbActivity->findItems(QStringLiteral("Livestock Movements"), Qt::MatchExactly)[0]);
        // The first movement of the day below the insertion point and the last at or above it.
        EXPECT_NEAR(f->MinTime, 8 / 24.0, 1e-5);
        EXPECT_NEAR(f->MaxTime, 15 / 24.0, 1e-5);
        EXPECT_FALSE(f->TheDate->isEnabled());
        f->SetTimeValue(20 / 24.0);
        EXPECT_NEAR(f->TimeValue(), 15 / 24.0, 1e-4);
    }});
}

TEST_F(LSWizardRun, FixedOperationsThatAreNotOfferedAreExplained)
{
    TDateTime date = D;
    // Group transfers outside the cattle-station mode.
    QTimer::singleShot(0, [] {
        if (WizardForm)
            WizardForm->Cancel->click();
    });
    LSWizard::ShowLSWizard(date, 38, true, 0.5, true, false);
    ASSERT_FALSE(Shell.Messages.isEmpty());
    EXPECT_EQ(Shell.Messages.last().Heading, QStringLiteral("Problem"));
    EXPECT_TRUE(
        Shell.Messages.last().Text.startsWith(QStringLiteral("Please turn on the \"Cattle Station features\"")));
    // Sales have no pages here: the feature reads as switched off.
    Shell.Messages.clear();
    QTimer::singleShot(0, [] {
        if (WizardForm)
            WizardForm->Cancel->click();
    });
    EXPECT_FALSE(LSWizard::ShowLSWizard(date, 25, true, 0.5, true, false));
    ASSERT_FALSE(Shell.Messages.isEmpty());
    EXPECT_EQ(Shell.Messages.first().Heading, QStringLiteral("Please Note"));
    EXPECT_TRUE(Shell.Messages.first().Text.contains(QStringLiteral("Please enable this feature before continuing.")));

    for (const auto &[caption, title] : QList<std::pair<QString, QString>>{
             {QStringLiteral("Move & Graze"), QStringLiteral("Editing Move and Graze Activity")},
             {QStringLiteral("Move &Graze"), QStringLiteral("Editing Move and Graze Activity")},
             {QStringLiteral("Moves"), QStringLiteral("Editing Moves Activity")}})
        EXPECT_EQ(LSWizard::EditingTitle(caption), title);
}

TEST_F(LSWizardRun, TheCausesDialogChecksCausesNumbersAndTheTotal)
{
    TDeathCauseRows rows;
    TDeathCausesForm strict(rows, 5, false);
    EXPECT_EQ(rows.size(), 1); // "Unknown" with every death
    EXPECT_EQ(strict.Panel3->text(), QStringLiteral("Causes of 5 Deaths"));
    EXPECT_TRUE(strict.SetNumber(0, 3));
    strict.AddRow();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].NumberOfDeaths, 2); // the rest proposed
    EXPECT_EQ(rows[1].FateID, 7);
    EXPECT_FALSE(strict.SetNumber(1, 0));
    EXPECT_FALSE(strict.SetCause(1, 0));
    EXPECT_TRUE(
        Shell.Messages.last().Text.contains(QStringLiteral("Cause of Death Unknown has already been selected")));
    EXPECT_TRUE(strict.SetNumber(1, 1));
    strict.OKClick();
    EXPECT_EQ(Shell.Messages.last().Text,
              QStringLiteral("The number of deaths is lower than the total number of deaths"));
    EXPECT_TRUE(strict.SetNumber(1, 3));
    strict.OKClick();
    EXPECT_EQ(Shell.Messages.last().Text, QStringLiteral("The number of deaths exceeds the total number of deaths"));
    EXPECT_EQ(strict.result(), 0);
    EXPECT_TRUE(strict.SetNumber(1, 2));
    strict.OKClick();
    EXPECT_EQ(strict.result(), int(QDialog::Accepted));
    EXPECT_EQ(strict.Panel3->text(), QStringLiteral("Causes of 5 Deaths"));

    // A line of a multi-line entry closes with any total.
    TDeathCauseRows lineRows{TDeathCauseRow{0, 1, 0, 0, 0, 0}};
    TDeathCausesForm line(lineRows, 5, true);
    line.OKClick();
    EXPECT_EQ(line.result(), int(QDialog::Accepted));

    // Without the livestock write right the rows are only shown.
    UserCaps::Permissions()->Livestock->SetWrite(false);
    TDeathCausesForm viewOnly(lineRows, 1, true);
    EXPECT_TRUE(viewOnly.stOnlyView->isVisibleTo(&viewOnly));
    EXPECT_FALSE(viewOnly.TheGrid->isEnabled());
}

// After Finish the history is replayed from the job on whenever the job is not the latest stocking event: a probe
// row that only a replay from before it rewrites (the rams' move on the 22nd, its tally spoilt) shows whether the
// replay ran over every mob or only over the job's.
TEST_F(LSWizardRun, TheReplayAfterFinishCoversEveryMobUnlessTheJobIsTheLatest)
{
    const TJob ewes = Move(MobEwes, PdkTop, {{PdkRidge, 50, 0}}, D, QStringLiteral("Ewes"));
    Move(MobRams, PdkTop, {{PdkGully, 50, 0}}, Day(22), QStringLiteral("Rams"));
    const QString probe =
        QStringLiteral("SELECT Tally FROM LS_StkdPdks WHERE MobID = %1 AND [Current] <> 0").arg(MobRams);
    const auto moveToRidge = [](int MobID, int PdkID, TDateTime Date) {
        return std::vector<std::function<void()>>{FirstPage(0.5, nullptr, QStringLiteral("Livestock Movements"), Date),
                                                  ChooseMobs({{MobID, PdkID}}, {PdkRidge}, false),
                                                  [] { WizardForm->Commit->click(); }};
    };
    const struct {
        const char *Case;
        std::function<bool()> Save;
        const char *Probe;
    } cases[] = {
        {"a new movement after every other: the engine's rows stand",
         [&] { return Run(moveToRidge(MobWethers, PdkFlat, Day(23))); }, "49"},
        {"a new movement before the latest stocking row", [&] { return Run(moveToRidge(MobMixed, Yards, Day(21))); },
         "50"},
        {"an edited movement",
         [&] {
             std::unique_ptr<TovQuery> entry =
                 dbUtil::OpenQuery(QStringLiteral("SELECT * FROM LS_Moves WHERE JobNo = %1").arg(ewes.JobNo));
             return RunWizardSteps({[] { WizardForm->Next->click(); }, [] { WizardForm->Next->click(); },
                                    [] { WizardForm->Commit->click(); }},
                                   [&] { return LSEditRecs::EditLSDiaryEntry(entry.get(), 24); });
         },
         "50"},
    };
    for (const auto &c : cases) {
        Exec(QStringLiteral("UPDATE LS_StkdPdks SET Tally = 49 WHERE MobID = %1 AND [Current] <> 0").arg(MobRams));
        EXPECT_TRUE(c.Save()) << c.Case;
        EXPECT_TRUE(Shell.Traps.isEmpty()) << c.Case << Shell.TrapTexts().join(u'\n').toStdString();
        EXPECT_EQ(Scalar(probe), QLatin1String(c.Probe)) << c.Case;
    }
}

// A new job starts on the operation chosen last for a new job (an edit does not change it; a remembered row beyond
// the list falls back to the first).
TEST_F(LSWizardRun, ANewJobStartsOnTheOperationChosenLastForANewJob)
{
    const auto choose = [](const QString &Operation) {
        return [Operation] {
            TFirstPage *f = First();
            ASSERT_TRUE(f);
            f->lbActivity->setCurrentItem(f->lbActivity->findItems(Operation, Qt::MatchExactly).value(0));
            WizardForm->Next->click();
        };
    };
    const auto current = [](QString &Text) {
        return [&Text] {
            ASSERT_TRUE(First());
            Text = First()->lbActivity->currentItem() ? First()->lbActivity->currentItem()->text() : QString();
        };
    };
    QString shown, first;
    Run({choose(QStringLiteral("Livestock Movements"))});
    Run({current(shown), [&] { first = First()->lbActivity->item(0)->text(); }});
    EXPECT_EQ(shown, QStringLiteral("Livestock Movements"));
    ASSERT_NE(first, shown);

    // Editing a number change shows its own operation and leaves the remembered choice as it was.
    std::unique_ptr<TovQuery> entry = dbUtil::OpenQuery(
        QStringLiteral("SELECT * FROM LS_MobStats WHERE JobNo = (SELECT Min(JobNo) FROM LS_MobStats WHERE "
                       "ActivityID = 1154)"));
    RunWizardSteps({current(shown), [] { WizardForm->Next->click(); }},
                   [&] { return LSEditRecs::EditLSDiaryEntry(entry.get(), 33); });
    EXPECT_EQ(shown, QStringLiteral("Alter Mob Numbers"));
    Run({current(shown)});
    EXPECT_EQ(shown, QStringLiteral("Livestock Movements"));

    ConfigFiler::SetConfigInteger(1, QStringLiteral("LSActivityDef"), 99);
    Run({current(shown)});
    EXPECT_EQ(shown, first);
}

// An edited job dated before the lock date keeps its date and time and cannot go on; after it, it can.
TEST_F(LSWizardRun, AnEditedJobInTheLockedPeriodCannotBeChanged)
{
    const TJob ewes = Move(MobEwes, PdkTop, {{PdkRidge, 50, 0}}, D, QStringLiteral("Ewes"));
    for (const auto &[lock, locked] : QList<std::pair<TDateTime, bool>>{{Day(25), true}, {Day(15), false}}) {
        ConfigFiler::SetConfigDateTime(6, QStringLiteral("MinLSRebuildDate"), lock);
        std::unique_ptr<TovQuery> entry =
            dbUtil::OpenQuery(QStringLiteral("SELECT * FROM LS_Moves WHERE JobNo = %1").arg(ewes.JobNo));
        // The first step waits for the wizard's own pass over its buttons.
        RunWizardSteps({[] {},
                        [locked = locked] {
                            TFirstPage *f = First();
                            ASSERT_TRUE(f);
                            EXPECT_EQ(f->TheDate->Value(), Day(20)) << "the job's own date, not the lock date";
                            for (QWidget *c : QList<QWidget *>{f->TheDate, f->TheTime, f->DoToday, f->DoNow})
                                EXPECT_EQ(c->isEnabled(), !locked) << c->objectName().toStdString();
                            EXPECT_EQ(f->laLockedTransactions->styleSheet().contains(QStringLiteral("red")), locked);
                            EXPECT_EQ(WizardForm->Next->isEnabled(), !locked);
                            // Not even F8 leaves the page of a locked job.
                            QTest::keyClick(WizardForm, Qt::Key_F8);
                            EXPECT_EQ(WizardForm->CurrentPosition == 0, locked);
                        }},
                       [&] { return LSEditRecs::EditLSDiaryEntry(entry.get(), 24); });
    }
}

// The activity list keeps every row whole when choosing a movement brings in the Time row under it.
TEST_F(LSWizardRun, TheActivityListKeepsItsRowsWholeWithTheTimeRow)
{
    Run({[] {
        TFirstPage *f = First();
        // As many activities as a client with every livestock feature is offered.
        for (int i = f->lbActivity->count(); i < 22; ++i)
            (new QListWidgetItem(QStringLiteral("Z Activity %1").arg(i), f->lbActivity))->setSizeHint(QSize(0, 18));
        for (const QString &operation : {QStringLiteral("Alter Mob Numbers"), QStringLiteral("Livestock Movements")}) {
            f->lbActivity->setCurrentItem(f->lbActivity->findItems(operation, Qt::MatchExactly)[0]);
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            EXPECT_EQ(f->paTime->isVisible(), operation == QStringLiteral("Livestock Movements"));
            const QRect viewport = f->lbActivity->viewport()->rect();
            for (int i = 0; i < f->lbActivity->count(); ++i)
                EXPECT_TRUE(viewport.contains(f->lbActivity->visualItemRect(f->lbActivity->item(i))))
                    << operation.toStdString() << ' ' << f->lbActivity->item(i)->text().toStdString() << ' '
                    << viewport.height();
        }
    }});
}

// The job's date typed on the first page as a person types it, then Next clicked: the job takes the day typed.
TEST_F(LSWizardRun, TheJobTakesTheDateTypedOnTheFirstPage)
{
    TDateTime jobDate = 0;
    Run({[&jobDate] {
        TFirstPage *f = First();
        f->lbActivity->setCurrentItem(
            f->lbActivity->findItems(QStringLiteral("Alter Mob Numbers"), Qt::MatchExactly).value(0));
        WizardForm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(WizardForm));
        QWidget *box = f->TheDate;
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        for (const QChar c : QStringLiteral("01/01/2027"))
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QTest::mouseClick(WizardForm->Next, Qt::LeftButton);
        QApplication::processEvents();
        jobDate = LSJobServices::LSWizardData().GetJobDate();
        WizardForm->Cancel->click();
    }});
    EXPECT_EQ(SysUtils::DateToStr(jobDate), SysUtils::DateToStr(SysUtils::EncodeDate(2027, 1, 1)));
}
