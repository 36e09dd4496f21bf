// The move-stock and movements pages: a movement saved through the wizard, opened again from its diary entry with
// its mobs and destinations selected, moved three days and rewritten; the Selected grid's double-click; the
// keyboard over the movements grid's editable cells; Back from the map's page; an edit without the write right; the
// "To" farm remembered.

#include "tests/vek/lswizard/LSWizardFixture.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSEditRecs.h"

#include <QTest>

// Drives the livestock wizard page by page: each test hands the fixture a list of steps, and a
// step checks the page it finds, types or clicks, then presses Next or Commit to bring up the page
// of the following step. The mobs and paddocks chosen on the move-stock page are held in the
// shared LSWizardData and make up the rows of the movements grid. After a save the tests compare
// the LS_Moves rows and the stocking with what was typed. SaveMovement makes the job that the edit
// tests reopen with Edit, so it has to run first.
class MoveStock : public LSWizardRun {
protected:
    // The rows as pipe-separated text, date first. Ordering by mob and then by destination lets a
    // test compare the whole list at once; a destination that was allocated nothing has no row
    // here.
    QStringList JobMoves(int JobNo) const
    {
        return QueryRows(QStringLiteral("SELECT TheDate, MobID, FromPdkID, ToPdkID, Tally FROM LS_Moves WHERE JobNo = "
                                        "%1 ORDER BY MobID, ToPdkID")
                             .arg(JobNo));
    }
    bool Edit(int JobNo, std::vector<std::function<void()>> Steps)
    {
        // The steps run while EditLSDiaryEntry is still inside its call and holds a bare pointer
        // to the query, so the query is kept here until RunWizardSteps returns.
        std::unique_ptr<TovQuery> entry =
            dbUtil::OpenQuery(QStringLiteral("SELECT * FROM LS_Moves WHERE JobNo = %1").arg(JobNo));
        return RunWizardSteps(Steps, [&] { return LSEditRecs::EditLSDiaryEntry(entry.get(), 24); });
    }
    // The move-stock page showing the mobs of Riverbend.
    static TMoveStockFrm *FromRiverbend()
    {
        auto *p = Page<TMoveStockFrm>();
        if (p) {
            // The handler is called outright after the index is set, so the page shows the farm's
            // mobs before a caller selects one of them.
            p->cbFromFarm->setCurrentIndex(p->cbFromFarm->findText(FarmRiverName));
            p->cbFromFarmChange();
        }
        return p;
    }
    // The ewes of the top paddock and the wethers of the flat to the gully and the ridge: ewes 30 and 20 by hand.
    int SaveMovement()
    {
        // Two mobs and two destinations give the grid four rows under its header: 1 and 2 for the
        // wethers, 3 and 4 for the ewes. The wethers' allocation is left as it stands, 50 and 0.
        const bool saved = Run({
            FirstPage(0.5),
            ChooseMobs({{MobEwes, PdkTop}, {MobWethers, PdkFlat}}, {PdkRidge, PdkGully}, false),
            [] {
                auto *p = Page<TMoveMobfrm>();
                ASSERT_TRUE(p);
                p->rbManual->click();
                // Bands in the outline's order: the wethers of the flat first, the ewes of the top on rows 3 and 4.
                p->Grid->SetRow(3);
                // Setting the cell does not count as leaving it, so GridCellExit is called by
                // hand. It gives the last destination the rest of the 50 ewes: 50 - 30 = 20 on row
                // 4.
                p->Grid->SetCells(9, 3, QStringLiteral("30"));
                bool accept = true;
                p->GridCellExit(9, 3, accept);
                EXPECT_EQ(p->Grid->Cells(9, 4), QStringLiteral("20"));
                WizardForm->Commit->click();
            },
        });
        EXPECT_TRUE(saved);
        // The job just written is taken to be the one with the highest number. With no moves at
        // all the null reads as 0, which the callers' ASSERT_GT turns down.
        return Scalar(QStringLiteral("SELECT Max(JobNo) FROM LS_Moves")).toInt();
    }
};

TEST_F(MoveStock, AnEditedMovementShowsItsChoiceAndIsRewrittenOnItsNewDate)
{
    const int job = SaveMovement();
    ASSERT_GT(job, 0);
    const QString d20 = QStringLiteral("20/07/2024"), d23 = QStringLiteral("23/07/2024");
    // The same three rows for whichever date is given, in the order of JobMoves. Two mobs and two
    // destinations make only three moves, because the wethers went whole to the gully and their 0
    // for the ridge is not written.
    const auto moves = [&](const QString &Date) {
        return QStringList{QStringLiteral("%1|%2|%3|%4|20").arg(Date).arg(MobEwes).arg(PdkTop).arg(PdkRidge),
                           QStringLiteral("%1|%2|%3|%4|30").arg(Date).arg(MobEwes).arg(PdkTop).arg(PdkGully),
                           QStringLiteral("%1|%2|%3|%4|50").arg(Date).arg(MobWethers).arg(PdkFlat).arg(PdkGully)};
    };
    ASSERT_EQ(JobMoves(job), moves(d20));
    // The gully is no longer in use: the edit still lists it and keeps it chosen.
    Exec(QStringLiteral("UPDATE PdkStats SET IsCurrent = 0 WHERE PdkID = %1").arg(PdkGully));

    const bool changed = Edit(
        job, {
                 [] {
                     TFirstPage *f = First();
                     ASSERT_TRUE(f);
                     EXPECT_FALSE(f->lbActivity->isEnabled());
                     EXPECT_EQ(f->lbActivity->currentItem()->text(), QStringLiteral("Livestock Movements"));
                     f->TheDate->SetValue(Day(23));
                     WizardForm->Next->click();
                 },
                 [] {
                     auto *p = Page<TMoveStockFrm>();
                     ASSERT_TRUE(p);
                     // The choice is checked twice: here in the wizard's shared data, further down
                     // in what the page shows of it.
                     const LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
                     QStringList mobs, dests;
                     for (int i = 0; i < w.Mobs.Count(); ++i)
                         mobs << QStringLiteral("%1|%2").arg(w.Mobs.Objects(i)->MobID).arg(w.Mobs.Objects(i)->PdkID);
                     for (int i = 0; i < w.DestPaddocks.Count(); ++i)
                         dests << QString::number(w.DestPaddocks.Objects(i)->PdkID);
                     // Both sides are sorted as text, so the check holds whatever order the edit
                     // loaded the mobs and paddocks in.
                     mobs.sort();
                     dests.sort();
                     QStringList wantMobs{QStringLiteral("%1|%2").arg(MobEwes).arg(PdkTop),
                                          QStringLiteral("%1|%2").arg(MobWethers).arg(PdkFlat)};
                     wantMobs.sort();
                     QStringList wantDests{QString::number(PdkRidge), QString::number(PdkGully)};
                     wantDests.sort();
                     EXPECT_EQ(mobs, wantMobs);
                     EXPECT_EQ(dests, wantDests);
                     // Shown as chosen: two rows of the Selected grid, both destinations ticked in the outline.
                     EXPECT_EQ(p->MobsSelected->text(), QStringLiteral("2 Mobs Selected"));
                     EXPECT_EQ(p->PaddocksSelected->text(), QStringLiteral("2 Paddocks Selected"));
                     EXPECT_EQ(p->Selected->RowCount(), 3);
                     EXPECT_EQ(p->cbFromFarm->currentText(), FarmRiverName);
                     EXPECT_TRUE(WizardForm->Next->isEnabled());
                     Shot(WizardForm, QStringLiteral("ls_move_stock_edit.png"));
                     WizardForm->Next->click();
                 },
                 [] {
                     auto *p = Page<TMoveMobfrm>();
                     ASSERT_TRUE(p);
                     EXPECT_TRUE(p->rbManual->isChecked());
                     // One header row and two mobs times two destinations: 1 + 2 * 2 = 5. It is an
                     // assert because the loop below reads up to row 4.
                     ASSERT_EQ(p->Grid->RowCount(), 5);
                     QStringList alloc;
                     for (int r = 1; r <= 4; ++r)
                         alloc << p->Grid->Cells(9, r);
                     // The wethers' 0 for the ridge has no saved move behind it, yet its row is
                     // there, since a mob gets a row for each destination chosen.
                     EXPECT_EQ(alloc, (QStringList{QStringLiteral("50"), QStringLiteral("0"), QStringLiteral("30"),
                                                   QStringLiteral("20")}));
                     WizardForm->Commit->click();
                 },
             });
    EXPECT_TRUE(changed);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // The job under its number on the new date, nothing left on the old one.
    EXPECT_EQ(JobMoves(job), moves(d23));
    EXPECT_EQ(Moves(D), QStringList{});
    // Three current stockings: the ewes in the ridge and in the gully, the wethers in the gully. A
    // fourth could be a paddock they have left that is still marked current, or a placing doubled
    // by the edit.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, PdkID, Tally FROM LS_StkdPdks WHERE [Current] <> 0 AND MobID "
                                       "IN (%1, %2) ORDER BY MobID, PdkID")
                            .arg(MobEwes)
                            .arg(MobWethers))
                  .size(),
              3);
    const QStringList before = Stocking();
    // Rebuilding the stock numbers from the start date must change nothing. A difference would
    // show that the edit left the stocking out of step with the moves it wrote.
    ASSERT_TRUE(LSJobServices::RebuildStockNumbersFromDate(0, nullptr, nullptr, StartDate(), false, false, false));
    EXPECT_EQ(Stocking(), before);
}

TEST_F(MoveStock, DoubleClickingASelectedRowDeselectsItsMob)
{
    Run({
        FirstPage(0.5),
        [] {
            TMoveStockFrm *p = FromRiverbend();
            ASSERT_TRUE(p);
            for (const auto &[mob, pdk] :
                 QList<std::pair<int, int>>{{MobEwes, PdkTop}, {MobRams, PdkTop}, {MobWethers, PdkFlat}})
                p->SelectMob(mob, pdk);
            const LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
            ASSERT_EQ(w.Mobs.Count(), 3);
            ASSERT_EQ(p->Selected->RowCount(), 4);
            // Lets the grid lay itself out after its rows were added. CellRect has to give a real
            // rectangle, because its centre is where the click goes.
            QApplication::processEvents();
            // The code is read before the click: afterwards row 2 holds the mob that was on row 3.
            const QString gone = p->Selected->Cells(0, 2);
            const QRect cell = p->Selected->CellRect(1, 2);
            ASSERT_FALSE(cell.isEmpty());
            QTest::mouseDClick(p->Selected->viewport(), Qt::LeftButton, {}, cell.center());
            EXPECT_EQ(w.Mobs.Count(), 2);
            EXPECT_EQ(p->Selected->RowCount(), 3);
            EXPECT_EQ(p->MobsSelected->text(), QStringLiteral("2 Mobs Selected"));
            QStringList left;
            for (int r = 1; r < p->Selected->RowCount(); ++r)
                left << p->Selected->Cells(0, r);
            EXPECT_FALSE(left.contains(gone)) << gone.toStdString();
            // The outline must follow the grid. Its items are numbered from 1, and an item without
            // Data is left out of the count, ticked or not.
            int ticked = 0;
            for (int i = 1; i <= p->moMobCodes->ItemCount(); ++i)
                ticked += p->moMobCodes->Items(i)->Selected() && p->moMobCodes->Items(i)->Data ? 1 : 0;
            EXPECT_EQ(ticked, 2);
            // Below the rows nothing is deselected.
            QTest::mouseDClick(p->Selected->viewport(), Qt::LeftButton, {},
                               QPoint(cell.center().x(), p->Selected->viewport()->height() - 2));
            EXPECT_EQ(w.Mobs.Count(), 2);
        },
    });
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

TEST_F(MoveStock, TheKeysMoveOverTheEditableCellsOfTheMovementsGrid)
{
    struct TKey {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        int Col, Row;
    };
    // Each press starts from the cell the last one reached, so a list of keys is a path and not a
    // set of separate cases. The index in the failure text tells where the path first went astray.
    const auto drive = [](TMoveMobfrm *p, const QList<TKey> &Keys) {
        for (int i = 0; i < Keys.size(); ++i) {
            QTest::keyClick(p->Grid, Keys[i].Key, Keys[i].Modifiers);
            EXPECT_EQ(QPoint(p->Grid->Col(), p->Grid->Row()), QPoint(Keys[i].Col, Keys[i].Row)) << "key " << i;
        }
    };
    Run({
        FirstPage(0.5),
        ChooseMobs({{MobEwes, PdkTop}, {MobWethers, PdkFlat}}, {PdkRidge, PdkGully}, false),
        [&] {
            auto *p = Page<TMoveMobfrm>();
            ASSERT_TRUE(p);
            ASSERT_EQ(p->Grid->RowCount(), 5);
            p->rbManual->click();
            p->Grid->MoveCurrent(7, 1, true);
            // Row 1 takes typing in columns 1 to 4, 7 and 9; the band's second row, its last, in none.
            EXPECT_EQ(p->NextEditableColumn(7, true, false, 0), 9);
            // The second argument is the direction and the third lets the search run round the end
            // of the row. From 9 forwards there is nothing, so -1, or column 1 when it may wrap;
            // from 1 backwards it wraps to 9. Column 8 takes no typing, so 9 backwards gives 7.
            EXPECT_EQ(p->NextEditableColumn(9, true, false, 0), -1);
            EXPECT_EQ(p->NextEditableColumn(9, true, true, 0), 1);
            EXPECT_EQ(p->NextEditableColumn(1, false, true, 0), 9);
            EXPECT_EQ(p->NextEditableColumn(9, false, false, 0), 7);
            // Row 2 is passed over because nothing in it can be edited, so the way leads from row
            // 1 to row 3 and back. Up and Down keep the column and stay put at the first and last
            // band, while Left and Right cross from one band to the other. Left from 7 goes to 4,
            // as columns 5 and 6 take no typing.
            drive(p, {
                         {Qt::Key_Right, {}, 9, 1},
                         // Past the last column: the first one of the next band.
                         {Qt::Key_Right, {}, 1, 3},
                         // Back past the first: the allocation of the band above's first row.
                         {Qt::Key_Left, {}, 9, 1},
                         {Qt::Key_Left, {}, 7, 1},
                         {Qt::Key_Tab, Qt::ShiftModifier, 4, 1},
                         {Qt::Key_Tab, {}, 7, 1},
                         {Qt::Key_Down, {}, 7, 3},
                         {Qt::Key_Down, {}, 7, 3},
                         {Qt::Key_Up, {}, 7, 1},
                         {Qt::Key_Up, {}, 7, 1},
                         {Qt::Key_Left, {}, 4, 1},
                         {Qt::Key_Left, {}, 3, 1},
                         {Qt::Key_Left, {}, 2, 1},
                         {Qt::Key_Left, {}, 1, 1},
                         // Nothing above the first row.
                         {Qt::Key_Left, {}, 1, 1},
                     });
            // The same keys while the cell is being typed in.
            p->Grid->MoveCurrent(7, 1, true);
            // With the editor open the keys go to the editor widget and not to the grid, a second
            // path that must lead to the same cell.
            p->Grid->ShowEditor();
            ASSERT_TRUE(p->Grid->EditorMode());
            QTest::keyClick(p->Grid->InplaceEditor(), Qt::Key_Right);
            EXPECT_EQ(QPoint(p->Grid->Col(), p->Grid->Row()), QPoint(9, 1));
            // Typed by hand: 30 of the ewes to the gully (the decimal point refused), the rest to the ridge once the
            // cell is left.
            p->Grid->MoveCurrent(9, 3, true);
            ASSERT_TRUE(p->Grid->EditorMode());
            p->Grid->InplaceEditor()->selectAll();
            QTest::keyClicks(p->Grid->InplaceEditor(), QStringLiteral("3.0"));
            EXPECT_EQ(p->Grid->InplaceEditor()->text(), QStringLiteral("30"));
            // Up ends the typing as well as moving the cell: row 3 takes the 30, row 4 the rest,
            // 50 - 30 = 20, and the wethers' first row becomes current.
            QTest::keyClick(p->Grid->InplaceEditor(), Qt::Key_Up);
            EXPECT_EQ(QPoint(p->Grid->Col(), p->Grid->Row()), QPoint(9, 1));
            EXPECT_EQ(p->Grid->Cells(9, 3), QStringLiteral("30"));
            EXPECT_EQ(p->Grid->Cells(9, 4), QStringLiteral("20"));
            // Automatically allocated, the allocations take no typing.
            p->rbAuto->click();
            p->Grid->MoveCurrent(7, 1, true);
            // Column 9 is no longer a stop, so Right from 7 goes straight to column 1 of the next
            // band, where manual allocation stopped at 9 first.
            drive(p, {{Qt::Key_Right, {}, 1, 3}, {Qt::Key_Left, {}, 7, 1}});
            EXPECT_EQ(p->Grid->Cells(7, 1), QStringLiteral("50"));
            EXPECT_TRUE(Shell.Messages.isEmpty());
        },
    });
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

TEST_F(MoveStock, FromTheMapTheMovementsPageComesFirstAndCannotGoBack)
{
    // MoveMobByMap reaches its dialog through this hook, so it has to be set before that call. The
    // hook opens the real wizard, with the same day and the same 10.0 / 24 that the move itself is
    // given.
    MapMobMoves::SetMovementsDialog([] {
        TDateTime date = Day(20);
        return LSWizard::ShowLSWizard(date, 24, true, 10.0 / 24, true, false);
    });
    const bool saved =
        RunWizardSteps({
                           [] {
                               TFirstPage *f = First();
                               ASSERT_TRUE(f);
                               EXPECT_EQ(f->lbActivity->currentItem()->text(), QStringLiteral("Livestock Movements"));
                               // One press leads from here to the movements page: the mob and its
                               // destination are known from the map, so the move-stock page is
                               // stepped over.
                               WizardForm->Next->click();
                           },
                           [] {
                               auto *p = Page<TMoveMobfrm>();
                               ASSERT_TRUE(p);
                               EXPECT_FALSE(WizardForm->Previous->isEnabled());
                               bool forwards = true, backwards = true;
                               // Both flags go in as true and the handler has to clear the second.
                               // Asking it directly shows that the page itself refuses the way
                               // back and does not rely on the disabled button alone.
                               p->ovWizardPanel1->OnCanChange(p, forwards, backwards);
                               EXPECT_FALSE(backwards);
                               EXPECT_EQ(p->Grid->Cells(9, 1), QStringLiteral("50"));
                               WizardForm->Commit->click();
                           },
                       },
                       [] { return MapMobMoves::MoveMobByMap(MobEwes, PdkTop, PdkGully, Day(20), 10.0 / 24); });
    EXPECT_TRUE(saved);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(Moves(D), QStringList{QStringLiteral("%1|%2|%3|50").arg(MobEwes).arg(PdkTop).arg(PdkGully)});
}

TEST_F(MoveStock, WithoutTheWriteRightAnEditedMovementIsOnlyShown)
{
    const int job = SaveMovement();
    ASSERT_GT(job, 0);
    const QStringList moves = JobMoves(job), stocking = Stocking();
    UserCaps::Permissions()->Livestock->SetWrite(false);
    // False although Commit is pressed in the last step: the edit reports that nothing was saved.
    EXPECT_FALSE(Edit(job, {
                               [] { WizardForm->Next->click(); },
                               [] {
                                   auto *p = Page<TMoveStockFrm>();
                                   ASSERT_TRUE(p);
                                   // isVisibleTo asks whether the notice would show whenever its
                                   // page does, so the result does not hang on the window being on
                                   // screen.
                                   EXPECT_TRUE(p->stOnlyView->isVisibleTo(p));
                                   EXPECT_EQ(p->MobsSelected->text(), QStringLiteral("2 Mobs Selected"));
                                   EXPECT_FALSE(p->cbFromFarm->isEnabled());
                                   EXPECT_FALSE(p->moDestPaddocks->isEnabled());
                                   // The choice is locked but the way forward is not, so the
                                   // allocations can still be looked at.
                                   EXPECT_TRUE(WizardForm->Next->isEnabled());
                                   WizardForm->Next->click();
                               },
                               [] {
                                   auto *p = Page<TMoveMobfrm>();
                                   ASSERT_TRUE(p);
                                   EXPECT_TRUE(p->stOnlyView->isVisibleTo(p));
                                   EXPECT_FALSE(p->Grid->isEnabled());
                                   EXPECT_EQ(p->Grid->Cells(9, 3), QStringLiteral("30"));
                                   // Finish closes the wizard and writes nothing.
                                   EXPECT_TRUE(WizardForm->Commit->isEnabled());
                                   WizardForm->Commit->click();
                               },
                           }));
    EXPECT_EQ(JobMoves(job), moves);
    EXPECT_EQ(Stocking(), stocking);
}

TEST_F(MoveStock, TheToFarmIsRememberedAndAFarmGoneFallsBackToAllFarms)
{
    // No farm has the number 999, so the page must fall back to its first entry rather than to an
    // empty choice.
    ConfigFiler::SetConfigInteger(QStringLiteral("WizToFarm"), 999);
    Run({
        FirstPage(0.5),
        [] {
            auto *p = Page<TMoveStockFrm>();
            ASSERT_TRUE(p);
            EXPECT_EQ(p->cbToX->currentIndex(), 0);
            EXPECT_EQ(p->cbToX->currentText(), LSGrazingCalcs::AllFarmsItemText());
        },
        // Leaving the page forwards keeps the farm chosen.
        ChooseMobs({{MobEwes, PdkTop}}, {PdkRidge}, false),
        [] { ASSERT_TRUE(Page<TMoveMobfrm>()); },
    });
    // The first run ended on the movements page without Commit, so the farm found here was kept
    // when the move-stock page was left, not by a save.
    Run({
        FirstPage(0.5),
        [] {
            auto *p = Page<TMoveStockFrm>();
            ASSERT_TRUE(p);
            EXPECT_EQ(p->cbToX->currentText(), FarmHillName);
        },
    });
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

// A mob without a code is listed as "[Group]" among the chosen mobs.
TEST_F(MoveStock, AMobWithoutACodeIsListedAsItsGroup)
{
    Exec(QStringLiteral("UPDATE LS_MobsList SET MobCode = '' WHERE MobID = %1").arg(MobWethers));
    Run({
        FirstPage(0.5),
        [] {
            TMoveStockFrm *p = FromRiverbend();
            ASSERT_TRUE(p);
            p->SelectMob(MobWethers, PdkFlat);
            p->SelectMob(MobEwes, PdkTop);
            ASSERT_EQ(p->Selected->RowCount(), 3);
            QStringList codes;
            for (int r = 1; r < p->Selected->RowCount(); ++r)
                codes << p->Selected->Cells(0, r);
            // Sorted, the letter F comes before the bracket, which gives the expected list
            // whatever order the grid uses.
            codes.sort();
            EXPECT_EQ(codes, (QStringList{QStringLiteral("F-22-002-01A"), QStringLiteral("[Group]")}));
        },
    });
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

// A lower moving number opens the stock-remaining dialog with the rest leaving; Cancel puts the number back, in
// the allocation too when it is typed by hand.
// The number typed for the only destination is its allocation as soon as the cell is left, by any key, even where
// the key finds no other cell to go to.
TEST_F(MoveStock, ANumberTypedForTheOnlyDestinationIsItsAllocationAtOnce)
{
    // Each key gets a wizard of its own, so none finds the cell already changed by the one before.
    // Down has nowhere to go, the grid having a single row under its header, and the typed number
    // must count all the same.
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Return, Qt::Key_Backtab, Qt::Key_Down}) {
        SCOPED_TRACE(int(key));
        int asked = 0;
        Run({
            FirstPage(0.5),
            ChooseMobs({{MobEwes, PdkTop}}, {PdkRidge}, false),
            [&] {
                auto *p = Page<TMoveMobfrm>();
                ASSERT_TRUE(p);
                EXPECT_EQ(p->Grid->Cells(9, 1), QStringLiteral("50"));
                p->ExecStockRemain = [&](TStockRemain &d) {
                    ++asked;
                    d.accept();
                    return int(QDialog::Accepted);
                };
                p->Grid->MoveCurrent(7, 1, true);
                p->Grid->ShowEditor();
                ASSERT_TRUE(p->Grid->EditorMode());
                p->Grid->InplaceEditor()->selectAll();
                QTest::keyClicks(p->Grid->InplaceEditor(), QStringLiteral("30"));
                QTest::keyClick(p->Grid->InplaceEditor(), key);
                EXPECT_EQ(p->Grid->Cells(7, 1), QStringLiteral("30"));
                // The moving number in column 7 and the allocation in column 9 must agree at once:
                // 30 of the 50 move, and the sole destination takes all 30.
                EXPECT_EQ(p->Grid->Cells(9, 1), QStringLiteral("30"));
                // Where the key left the editor open on this cell, its text must match too, or an
                // older number could be written back when it closes.
                if (p->Grid->Col() == 7 && p->Grid->EditorMode()) {
                    EXPECT_EQ(p->Grid->InplaceEditor()->text(), QStringLiteral("30"));
                }
            },
        });
        EXPECT_EQ(asked, 1);
    }
    // Each run closed the wizard with the allocation typed: it asked whether to save it, and nothing else.
    QStringList notes;
    for (const VekMessage::TMessageRequest &m : Shell.Messages)
        notes << m.Text;
    EXPECT_EQ(notes.size(), 4);
    // The filter keeps the texts that contain the question, so equality with the full list means
    // that each of the four is that question.
    EXPECT_EQ(notes.filter(QStringLiteral("Do you wish to save the entries made in this wizard?")), notes);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

// One mob to two paddocks by hand: a click on an allocation edits that row's allocation; the last destination's,
// which takes the rest, takes no typing, and what is typed after clicking it lands in no other row.
TEST_F(MoveStock, AClickedAllocationIsTheOneTypedInAndTheRestGoesToTheLast)
{
    QStringList destinations;
    const bool saved = Run({
        FirstPage(0.5),
        ChooseMobs({{MobEwes, PdkTop}}, {PdkRidge, PdkGully}, false),
        [&] {
            auto *p = Page<TMoveMobfrm>();
            ASSERT_TRUE(p);
            QTest::mouseClick(p->rbManual, Qt::LeftButton);
            ASSERT_TRUE(p->rbManual->isChecked());
            ASSERT_EQ(p->Grid->RowCount(), 3);
            destinations = QStringList{p->Grid->Cells(10, 1), p->Grid->Cells(10, 2)};
            const auto click = [p](int Col, int Row) {
                const QRect cell = p->Grid->CellRect(Col, Row);
                ASSERT_FALSE(cell.isEmpty());
                QTest::mouseClick(p->Grid->viewport(), Qt::LeftButton, {}, cell.center());
            };
            // Each key to whatever holds the focus as it is pressed, as a keyboard sends it.
            const auto typed = [](const QString &Text) {
                // The focus is looked up for each character because the first one may open an
                // editor that takes the focus; sent to a widget found once, the remaining
                // characters would miss it.
                for (const QChar c : Text) {
                    QWidget *target = QApplication::focusWidget();
                    ASSERT_TRUE(target);
                    QTest::keyClicks(target, QString(c));
                }
            };
            // Row 2 is the last destination and takes the remainder, so both digits must be
            // dropped and the 50 and 0 stand as before.
            click(9, 2);
            typed(QStringLiteral("30"));
            EXPECT_EQ((QStringList{p->Grid->Cells(9, 1), p->Grid->Cells(9, 2)}), (QStringList{"50", "0"}))
                << "nothing typed into the first row";
            click(9, 1);
            ASSERT_EQ(QPoint(p->Grid->Col(), p->Grid->Row()), QPoint(9, 1));
            typed(QStringLiteral("30"));
            ASSERT_TRUE(p->Grid->EditorMode());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_EQ((QStringList{p->Grid->Cells(9, 1), p->Grid->Cells(9, 2)}), (QStringList{"30", "20"}));
            WizardForm->Commit->click();
        },
    });
    ASSERT_TRUE(saved);
    ASSERT_EQ(destinations.size(), 2);
    // The descending tally puts the 30 first, in line with row 1 of the grid. The grid's
    // destination text is cut at its first " (" to compare it with the paddock's name.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT p.Pdk, m.Tally FROM LS_Moves m INNER JOIN PdkStats p ON p.PdkID = "
                                       "m.ToPdkID WHERE m.MobID = %1 AND m.FromPdkID = %2 ORDER BY m.Tally DESC")
                            .arg(MobEwes)
                            .arg(PdkTop)),
              (QStringList{destinations[0].section(QStringLiteral(" ("), 0, 0) + QStringLiteral("|30"),
                           destinations[1].section(QStringLiteral(" ("), 0, 0) + QStringLiteral("|20")}));
    // The wizard closed after its commit with the allocation typed asks whether to save it, and nothing else.
    QStringList notes;
    for (const VekMessage::TMessageRequest &m : Shell.Messages)
        notes << m.Text;
    EXPECT_EQ(notes, QStringList{QStringLiteral("Do you wish to save the entries made in this wizard?")});
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

TEST_F(MoveStock, CancellingTheStockRemainingDialogRestoresTheMovingNumber)
{
    for (const bool manual : {false, true}) {
        int shown = 0;
        Run({
            FirstPage(0.5),
            ChooseMobs({{MobEwes, PdkTop}}, {PdkRidge, PdkGully}, false),
            [&] {
                auto *p = Page<TMoveMobfrm>();
                ASSERT_TRUE(p);
                if (manual)
                    p->rbManual->click();
                // Read after the radio button was clicked, so the comparison is with the
                // allocation of the mode being run.
                const QStringList before{p->Grid->Cells(9, 1), p->Grid->Cells(9, 2)};
                p->ExecStockRemain = [&](TStockRemain &d) {
                    ++shown;
                    // The dialog opens with the number typed and the rest of the mob: 30 moving,
                    // 50 - 30 = 20 leaving.
                    EXPECT_EQ(d.edtMoving->Value(), 30);
                    EXPECT_EQ(d.edtLeaving->Value(), 20);
                    d.reject();
                    return int(QDialog::Rejected);
                };
                p->Grid->SetRow(1);
                // SetCells changes the text alone; the lower number is noticed in GridCellExit,
                // which brings up the dialog.
                p->Grid->SetCells(7, 1, QStringLiteral("30"));
                bool accept = true;
                p->GridCellExit(7, 1, accept);
                EXPECT_EQ(p->Grid->Cells(7, 1), QStringLiteral("50")) << manual;
                EXPECT_EQ((QStringList{p->Grid->Cells(9, 1), p->Grid->Cells(9, 2)}), before) << manual;
            },
        });
        EXPECT_EQ(shown, 1) << manual;
    }
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}
