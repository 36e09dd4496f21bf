// The feeding dialog offscreen, opened as the planner's Supplements page opens it: its caption and heading, the
// split's labels and groups, two slider moves recalculating once when the timer fires, "C&lear", OK refused for an
// unfinished share, and OK writing the entries and the split, after which the page shows the cell in bold.

#include "tests/vek/pasture/forms/PastureFormsFixture.h"
#include "tests/vek/support/SaveShot.h"

#include "vek/pasture/forms/PBApplyFeedsForm.h"
#include "vek/pasture/forms/PBView.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

using namespace PB_Classes;

class TApplyFeedsFormTest : public TPastureFormsTest {
protected:
    void SetUp() override
    {
        TPastureFormsTest::SetUp();
        Exec(QStringLiteral("UPDATE Units SET Type = 'M'"));
        InsertRows(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, ApplUnits, FeedKgPerDay)"),
                   {QStringLiteral("1, 505, 'Silage', 32, 71, 2")});
        MakePlan(10, QStringLiteral("July plan"), Day(1, 7), 0, 12, 0, {LivestockFixture::PdkTop}, {ClassEwes}, 1500);
        View = std::make_unique<TfmPastureBudgetView>();
        View->resize(1000, 700);
        View->FillPlanList(10, false);
        // 100 ewes of 1 DSE on the top paddock in July.
        View->grdBudget->SetCells(2, 2, QStringLiteral("100"));
        View->CellEntered(View->grdBudget, 2, 2);
        View->grdBudget->SetCells(3, 2, QStringLiteral("1"));
        View->CellEntered(View->grdBudget, 3, 2);
        View->Model->StartDrag(PB_Grids::gkBudget, View->grdBudget->Data, 2, 2);
        View->DragEnded(View->grdPaddock, 2, 1);
    }
    void TearDown() override
    {
        View.reset();
        TPastureFormsTest::TearDown();
    }
    std::unique_ptr<TfmPastureBudgetView> View;
};

TEST_F(TApplyFeedsFormTest, TheDialogSplitsRecalculatesOnceAndOKWritesTheEntriesAndTheSplit)
{
    ASSERT_EQ(View->CurrentPlan->Paddocks.GetItem(0)->Allocations.GetPeriodTotal(0, 0, Day(1, 7)),
              TCurrency::FromInt(100));
    View->ShowPageTabs(false, true, 2);
    ASSERT_EQ(View->Notebook1->currentIndex(), 2);
    View->grdSupplements->MoveCurrent(2, 1, true);
    View->grdSupplements->PlaceCellButton();
    ASSERT_TRUE(View->grdSupplements->btnCell);
    int shown = 0;
    KeyForms::SetModalRunner([&](QDialog *Form) {
        auto *form = qobject_cast<TfmPBApplySuppFeeds *>(Form);
        EXPECT_TRUE(form);
        ++shown;
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Supplements for July 2024 - Top (20.0 ha)"));
        EXPECT_EQ(form->pnlTop->text(), QStringLiteral("Surplus: 54.0 kg DM/ha/Day"));
        EXPECT_EQ(form->tbSupplement->value(), 50);
        EXPECT_TRUE(form->tbSupplement->isEnabled());
        EXPECT_EQ(form->lblPeriod->text(), QStringLiteral("months"));
        EXPECT_EQ(form->grdFeed->rowCount(), 2);
        // Two moves within the interval: nothing recalculated until the timer fires, then once for the last.
        form->TimerFired();
        const QString before = form->grdFeed->item(0, 2)->text();
        form->tbSupplement->setValue(60);
        form->tbSupplement->setValue(100);
        EXPECT_TRUE(form->tmrRecalc->isActive());
        EXPECT_EQ(form->tmrRecalc->interval(), 500);
        EXPECT_EQ(form->grdFeed->item(0, 2)->text(), before);
        EXPECT_EQ(form->lbFeed->text(), QStringLiteral("Supplementary Feed (100%)"));
        EXPECT_EQ(form->lbNitrogen->text(), QStringLiteral("Apply Nitrogen (0%)"));
        EXPECT_FALSE(form->grpNitrogen->isEnabled());
        // Hay (1 kg per DSE) at 60 %, silage (2 kg) at 30 %: OK refused.
        qobject_cast<QSpinBox *>(form->grdFeed->cellWidget(0, 0))->setValue(60);
        qobject_cast<QSpinBox *>(form->grdFeed->cellWidget(1, 0))->setValue(30);
        form->btOK()->click();
        EXPECT_EQ(form->result(), 0);
        EXPECT_EQ(Headed, QStringList{QStringLiteral("Problem: Please finish selecting the Supplementary Feeding to use")});
        // "C&lear", then 60 + 40, repeated for one more month.
        form->btnClear->click();
        EXPECT_EQ(form->lblPcntTotal->text(), QStringLiteral("Total: 0%"));
        qobject_cast<QSpinBox *>(form->grdFeed->cellWidget(0, 0))->setValue(60);
        qobject_cast<QSpinBox *>(form->grdFeed->cellWidget(1, 0))->setValue(40);
        // 54 x 60 % x 1 / 1.2 x 20; 54 x 40 % x 2 / 1.2 x 20.
        EXPECT_EQ(form->grdFeed->item(0, 3)->text(), QStringLiteral("540.00"));
        EXPECT_EQ(form->grdFeed->item(1, 3)->text(), QStringLiteral("720.00"));
        form->spnPeriod->setValue(1);
        SaveShot(form, QStringLiteral("pasture-feed-dialog.png"));
        form->btOK()->click();
        return Form->result();
    });
    View->grdSupplements->btnCell->click();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(View->Modified);
    const TPaddockObj *top = View->CurrentPlan->Paddocks.GetItem(0);
    EXPECT_EQ(top->Supplements.CountAtDate(Day(1, 7)), 2);
    EXPECT_EQ(top->Supplements.CountAtDate(Day(1, 8)), 2);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT BudgetID, Position FROM PB_Slider")), QStringList{QStringLiteral("10|100")});
    // The page shows the fed months in bold.
    EXPECT_TRUE(View->grdSupplements->Data.At(2, 1).Bold);
    EXPECT_TRUE(View->grdSupplements->Data.At(3, 1).Bold);
    EXPECT_FALSE(View->grdSupplements->Data.At(4, 1).Bold);
    // Saved, the entries reach the store.
    View->actSave->trigger();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM PB_Supplements WHERE BudgetID = 10")),
              QStringList{QStringLiteral("4")});
    EXPECT_EQ(Traps, QStringList());
}

TEST_F(TApplyFeedsFormTest, WithoutAnimalsOnlyNitrogenAndAFailedSplitKeepsTheTable)
{
    TPaddockObj *top = View->CurrentPlan->Paddocks.GetItem(0);
    // August has no animals.
    TfmPBApplySuppFeeds form(top, Day(1, 8));
    EXPECT_EQ(form.tbSupplement->value(), 0);
    EXPECT_FALSE(form.tbSupplement->isEnabled());
    EXPECT_FALSE(form.grpFeed->isEnabled());
    EXPECT_TRUE(form.grpNitrogen->isEnabled());
    ASSERT_EQ(form.grdNitrogen->rowCount(), 1);
    EXPECT_EQ(form.grdNitrogen->item(0, 0)->checkState(), Qt::Checked); // the only fertiliser

    // The split's INSERT fails: the old row stays, the entries are in the plan, which stays modified.
    Exec(QStringLiteral("INSERT INTO PB_Slider (BudgetID, PdkID, TheDate, Position) VALUES (10, %1, %2, 40)")
             .arg(LivestockFixture::PdkTop)
             .arg(dbUtil::DateToSQL(Day(1, 8))));
    const auto before = Snapshot();
    FailAt(QStringLiteral("INSERT INTO PB_Slider"), 1);
    KeyForms::SetModalRunner([](QDialog *Form) {
        qobject_cast<TfmPBApplySuppFeeds *>(Form)->btOK()->click();
        return Form->result();
    });
    EXPECT_TRUE(PB_ApplyFeedsForm::ShowApplyFeeds(top, Day(1, 8)));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Traps, QStringList{QStringLiteral("TfmPBApplySuppFeeds.OK_BtnClick: injected failure")});
    EXPECT_EQ(top->Supplements.CountAtDate(Day(1, 8)), 1);
    EXPECT_TRUE(View->CurrentPlan->IsModified());
}
