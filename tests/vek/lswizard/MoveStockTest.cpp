// The move-stock and movements pages: a movement saved through the wizard, opened again from its diary entry with
// its mobs and destinations selected, moved three days and rewritten; the Selected grid's double-click; the
// keyboard over the movements grid's editable cells; Back from the map's page.

#include "tests/vek/lswizard/LSWizardFixture.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSEditRecs.h"

#include <QTest>

class MoveStock : public LSWizardRun {
protected:
    QStringList JobMoves(int JobNo) const
    {
        return QueryRows(QStringLiteral("SELECT TheDate, MobID, FromPdkID, ToPdkID, Tally FROM LS_Moves WHERE JobNo = "
                                        "%1 ORDER BY MobID, ToPdkID")
                             .arg(JobNo));
    }
    bool Edit(int JobNo, std::vector<std::function<void()>> Steps)
    {
        std::unique_ptr<TovQuery> entry =
            dbUtil::OpenQuery(QStringLiteral("SELECT * FROM LS_Moves WHERE JobNo = %1").arg(JobNo));
        return RunWizardSteps(Steps, [&] { return LSEditRecs::EditLSDiaryEntry(entry.get(), 24); });
    }
    // The ewes of the top paddock and the wethers of the flat to the gully and the ridge: ewes 30 and 20 by hand.
    int SaveMovement()
    {
        const bool saved = Run({
            FirstPage(0.5),
            ChooseMobs({{MobEwes, PdkTop}, {MobWethers, PdkFlat}}, {PdkRidge, PdkGully}, false),
            [] {
                auto *p = Page<TMoveMobfrm>();
                ASSERT_TRUE(p);
                p->rbManual->click();
                // Bands in the outline's order: the wethers of the flat first, the ewes of the top on rows 3 and 4.
                p->Grid->SetRow(3);
                p->Grid->SetCells(9, 3, QStringLiteral("30"));
                bool accept = true;
                p->GridCellExit(9, 3, accept);
                EXPECT_EQ(p->Grid->Cells(9, 4), QStringLiteral("20"));
                WizardForm->Commit->click();
            },
        });
        EXPECT_TRUE(saved);
        return Scalar(QStringLiteral("SELECT Max(JobNo) FROM LS_Moves")).toInt();
    }
};

TEST_F(MoveStock, AnEditedMovementShowsItsChoiceAndIsRewrittenOnItsNewDate)
{
    const int job = SaveMovement();
    ASSERT_GT(job, 0);
    const QString d20 = QStringLiteral("20/07/2024"), d23 = QStringLiteral("23/07/2024");
    const auto moves = [&](const QString &Date) {
        return QStringList{QStringLiteral("%1|%2|%3|%4|20").arg(Date).arg(MobEwes).arg(PdkTop).arg(PdkRidge),
                           QStringLiteral("%1|%2|%3|%4|30").arg(Date).arg(MobEwes).arg(PdkTop).arg(PdkGully),
                           QStringLiteral("%1|%2|%3|%4|50").arg(Date).arg(MobWethers).arg(PdkFlat).arg(PdkGully)};
    };
    ASSERT_EQ(JobMoves(job), moves(d20));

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
                     const LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
                     QStringList mobs, dests;
                     for (int i = 0; i < w.Mobs.Count(); ++i)
                         mobs << QStringLiteral("%1|%2").arg(w.Mobs.Objects(i)->MobID).arg(w.Mobs.Objects(i)->PdkID);
                     for (int i = 0; i < w.DestPaddocks.Count(); ++i)
                         dests << QString::number(w.DestPaddocks.Objects(i)->PdkID);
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
                     ASSERT_EQ(p->Grid->RowCount(), 5);
                     QStringList alloc;
                     for (int r = 1; r <= 4; ++r)
                         alloc << p->Grid->Cells(9, r);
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
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, PdkID, Tally FROM LS_StkdPdks WHERE [Current] <> 0 AND MobID "
                                       "IN (%1, %2) ORDER BY MobID, PdkID")
                            .arg(MobEwes)
                            .arg(MobWethers))
                  .size(),
              3);
    const QStringList before = Stocking();
    ASSERT_TRUE(LSJobServices::RebuildStockNumbersFromDate(0, nullptr, nullptr, StartDate(), false, false, false));
    EXPECT_EQ(Stocking(), before);
}
