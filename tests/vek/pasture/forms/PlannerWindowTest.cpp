// The planner window offscreen, undocked: the commands enabled by the plan's state, typed tallies kept across
// plan switches and undone, Save As refusing an existing name and a name past 50 characters and writing nothing
// when it fails half-way, hostile names copied, the unsaved-plans check saving the ticked plans and answering false
// when one fails, and the read-only mode.

#include "tests/vek/pasture/forms/PastureFormsFixture.h"
#include "tests/vek/support/SaveShot.h"

#include "lib/ovglob/GlobalTools.h"
#include "vek/pasture/forms/PBDialogs.h"
#include "vek/pasture/forms/PBView.h"

#include "platform/dbcontrols/CheckLst.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <QApplication>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>

using namespace PB_Globals;

class TPlannerWindowTest : public TPastureFormsTest {
protected:
    // The planner shown and active on the Spring plan's Paddock PGR page; null when it did not show.
    static TfmPastureBudgetView *ShownOnSpringPGR()
    {
        PastureBudgetView::ShowPastureBudgetView(false);
        TfmPastureBudgetView *view = PastureBudgetView::Instance();
        if (!view)
            return nullptr;
        view->show();
        view->activateWindow();
        if (!QTest::qWaitForWindowActive(view))
            return nullptr;
        view->cbxBudget->setCurrentIndex(view->cbxBudget->findText(QStringLiteral("Spring")));
        view->PlanChanged();
        view->ShowPageTabs(false, false, 1);
        return view;
    }
    void SetUp() override
    {
        TPastureFormsTest::SetUp();
        MakePlan(10, QStringLiteral("July plan"), Day(1, 7), 0, 12, 0, {LivestockFixture::PdkTop,
                 LivestockFixture::PdkRidge}, {ClassEwes, ClassSteers}, 1500);
        MakePlan(11, QStringLiteral("Weekly actual"), Day(7, 7), 1, 4, 0, {LivestockFixture::PdkTop}, {ClassEwes});
        Exec(QStringLiteral("UPDATE PB_Budgets SET BudgetType = 1 WHERE BudgetID = 11"));
        MakePlan(12, QStringLiteral("Spring"), Day(1, 9), 0, 3, 0, {LivestockFixture::PdkTop}, {ClassEwes});
        View = std::make_unique<TfmPastureBudgetView>();
        View->resize(1000, 700);
        View->FillPlanList(-1, false);
    }
    void TearDown() override
    {
        View.reset();
        TPastureFormsTest::TearDown();
    }
    void Choose(const QString &Name)
    {
        View->cbxBudget->setCurrentIndex(View->cbxBudget->findText(Name));
        View->PlanChanged();
    }
    // Types into a budget grid cell as the user does: the text, then the cell left.
    void Type(int Col, int Row, const QString &Text)
    {
        View->grdBudget->SetCells(Col, Row, Text);
        View->CellEntered(View->grdBudget, Col, Row);
    }
    static QStringList PlanRows(int BudgetID)
    {
        return SortedRows(QStringLiteral("SELECT StockClassID, TheDate, TallyType, Tally FROM PB_Stats "
                                         "WHERE BudgetID = %1")
                              .arg(BudgetID));
    }
    std::unique_ptr<TfmPastureBudgetView> View;
    static constexpr int EwesRow = 3; // steers (cattle) first
};

TEST_F(TPlannerWindowTest, CommandsFollowThePlanAndEditsSurviveSwitchingUntilUndone)
{
    EXPECT_EQ(View->cbxBudget->count(), 3);
    EXPECT_EQ(View->cbxBudget->itemText(0), QStringLiteral("July plan"));
    EXPECT_EQ(View->cbxBudget->currentIndex(), -1);
    for (QAction *a : {View->actSave, View->actUndo, View->actEdit, View->actDelete, View->actSaveAs,
                       View->actViewIntake, View->actPGRDefault, View->actRetrieveTallies})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_TRUE(View->actConfigSC->isEnabled());
    EXPECT_TRUE(View->btnAdd->isEnabled());

    Choose(QStringLiteral("July plan"));
    EXPECT_EQ(View->pnlFarm->text(), QStringLiteral("All Farms"));
    // Growth rates taken from the defaults are a change to save.
    EXPECT_TRUE(View->Modified);
    View->actSave->trigger();
    EXPECT_FALSE(View->Modified);
    EXPECT_FALSE(View->actSave->isEnabled());
    EXPECT_FALSE(View->actRetrieveTallies->isEnabled()); // a budget plan
    EXPECT_TRUE(View->actSaveAs->isEnabled());

    Type(2, EwesRow, QStringLiteral("100"));
    Type(3, EwesRow, QStringLiteral("1.5"));
    EXPECT_TRUE(View->Modified);
    EXPECT_TRUE(View->actUndo->isEnabled());
    EXPECT_EQ(View->grdBudget->Cells(2, EwesRow + 1), QStringLiteral("100")); // the totals row
    SaveShot(View.get(), QStringLiteral("pasture-planner-window.png"));

    Choose(QStringLiteral("Weekly actual"));
    EXPECT_TRUE(View->actRetrieveTallies->isEnabled());
    EXPECT_TRUE(View->actPGRActuals->isEnabled());
    EXPECT_EQ(View->grdBudget->Cells(2, 0), QStringLiteral("7 July 2024"));
    Choose(QStringLiteral("July plan"));
    EXPECT_TRUE(View->Modified);
    EXPECT_EQ(View->grdBudget->Cells(2, EwesRow), QStringLiteral("100"));
    EXPECT_EQ(PlanRows(10), QStringList());

    View->actUndo->trigger();
    EXPECT_FALSE(View->Modified);
    EXPECT_EQ(View->cbxBudget->currentText(), QStringLiteral("July plan"));
    EXPECT_EQ(View->grdBudget->Cells(2, EwesRow), QString());

    // The current columns follow by period: the paddock grid to the period's start, the budget grid keeping its
    // offset (the DSE column) in the paddock grid's new period.
    View->grdBudget->MoveCurrent(6, EwesRow, true);
    EXPECT_EQ(View->grdPaddock->Col(), 5);
    View->grdPaddock->MoveCurrent(9, 1, true);
    EXPECT_EQ(View->grdBudget->Col(), 9);
    View->grdPaddock->MoveCurrent(10, 1, true); // the same period: the budget grid stays
    EXPECT_EQ(View->grdBudget->Col(), 9);
    // The first visible column: the budget and paddock grids follow each other, the footer follows both and
    // drives them.
    View->show();
    for (TPBGridView *from : {View->grdBudget, View->grdPaddock, View->grdPdkFooter}) {
        const int to = from == View->grdPaddock ? 6 : 3;
        from->horizontalScrollBar()->setValue(to);
        for (TPBGridView *g : {View->grdBudget, View->grdPaddock, View->grdPdkFooter})
            EXPECT_EQ(g->horizontalScrollBar()->value(), to) << g->objectName().toStdString();
    }
    View->hide();

    // The paddock panel is held between 30 % and 80 % of the page.
    View->show();
    const int page = View->Splitter1->height();
    for (const auto &[asked, held] : {std::pair(0.1, 0.3), std::pair(0.95, 0.8), std::pair(0.5, 0.5)}) {
        View->Splitter1->setSizes({page - int(page * asked), int(page * asked)});
        View->ParentPanelResize();
        EXPECT_NEAR(View->pnlPaddock->height(), int(page * held), 2) << asked;
    }
    View->hide();

    // Enter moves between cells while a grid has the focus, and between controls again after.
    EXPECT_TRUE(View->ovGlobalForm1->HasOption(foEnterToTab));
    View->GridFocus(true);
    EXPECT_FALSE(View->ovGlobalForm1->HasOption(foEnterToTab));
    View->GridFocus(false);
    EXPECT_TRUE(View->ovGlobalForm1->HasOption(foEnterToTab));

    // Deleting the plan leaves nothing selected, and the cache does not bring it back.
    View->actDelete->trigger();
    EXPECT_EQ(View->cbxBudget->findText(QStringLiteral("July plan")), -1);
    EXPECT_EQ(View->cbxBudget->currentIndex(), -1);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM PB_Budgets WHERE BudgetID = 10")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(Traps, QStringList());
}

// Growth rates typed into a plan that had none saved, then saved, are still the plan's when the planner is shown
// again (which refreshes its defaults): the window does not go back to the default rates.
TEST_F(TPlannerWindowTest, SavedGrowthRatesStayWhenThePlannerIsShownAgain)
{
    const auto freeView = qScopeGuard([] { PastureBudgetView::FreeView(); });
    PastureBudgetView::ShowPastureBudgetView(false);
    TfmPastureBudgetView *view = PastureBudgetView::Instance();
    ASSERT_TRUE(view);
    view->cbxBudget->setCurrentIndex(view->cbxBudget->findText(QStringLiteral("Spring")));
    view->PlanChanged();
    view->ShowPageTabs(false, false, 1);
    TPBGridView *pgr = view->grdPaddockPGR;
    const QStringList typed = {QStringLiteral("40"), QStringLiteral("35"), QStringLiteral("20")};
    for (int k = 0; k < typed.size(); ++k) {
        pgr->SetCells(2 + k, 1, typed[k]);
        view->CellEntered(pgr, 2 + k, 1);
    }
    view->actSave->trigger();
    ASSERT_FALSE(view->Modified);
    EXPECT_EQ(SortedRows(QStringLiteral("SELECT PGR FROM PB_PdkPGR WHERE BudgetID = 12")),
              (QStringList{QStringLiteral("20"), QStringLiteral("35"), QStringLiteral("40")}));
    PastureBudgetView::ShowPastureBudgetView(false);
    ASSERT_EQ(PastureBudgetView::Instance(), view);
    view->ShowPageTabs(false, false, 1);
    for (int k = 0; k < typed.size(); ++k)
        EXPECT_EQ(pgr->Cells(2 + k, 1).toStdString(), QString(typed[k] + QStringLiteral(".0")).toStdString()) << k;
    EXPECT_FALSE(view->Modified);
    EXPECT_EQ(Traps, QStringList());
}

// The planner first opened with no plan and no intakes; the intakes set and a plan with stock added meanwhile:
// opened again, it reads them, and its demand is what a planner opened afresh shows.
TEST_F(TPlannerWindowTest, EveryOpeningReadsTheIntakesAndStockOfNow)
{
    const auto freeView = qScopeGuard([] { PastureBudgetView::FreeView(); });
    View.reset();
    for (const char *table : {"PB_Stats", "PB_UsedStockClasses", "PB_Paddocks", "PB_Budgets"})
        Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    Exec(QStringLiteral("UPDATE IntakeDefaults SET Intake = 0"));
    PastureBudgetView::ShowPastureBudgetView(false);
    TfmPastureBudgetView *view = PastureBudgetView::Instance();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->cbxBudget->count(), 0);

    Exec(QStringLiteral("UPDATE IntakeDefaults SET Intake = 1.5 WHERE TheMonth = 4"));
    MakePlan(20, QStringLiteral("Back Run"), Day(1, 4), 0, 3, 0, {LivestockFixture::PdkTop}, {ClassEwes});
    const TDateTime april = Day(1, 4);
    for (const auto &[type, value] : QList<std::pair<int, double>>{{1, 400}, {2, 1.5}})
        PB_Globals::Write(QStringLiteral("INSERT INTO PB_Stats (BudgetID, TheDate, StockClassID, TallyType, Tally) "
                                         "VALUES (20, %1, %2, %3, %4)")
                              .arg(double(april))
                              .arg(ClassEwes)
                              .arg(type)
                              .arg(value));
    PastureBudgetView::ShowPastureBudgetView(false);
    // The plan picked from the window's list.
    if (view->cbxBudget->currentText() != QStringLiteral("Back Run")) {
        ASSERT_TRUE(view->cbxBudget->isVisible());
        QTest::keyClick(view->cbxBudget, Qt::Key_Down);
    }
    ASSERT_EQ(view->cbxBudget->currentText(), QStringLiteral("Back Run"));
    ASSERT_TRUE(view->CurrentPlan);
    // 400 head at 1.5 DSE eating 1.5 kg a DSE a day.
    EXPECT_NEAR(view->CurrentPlan->Budgets.GetTotalIntake(april).ToDouble(), 400 * 1.5 * 1.5, 0.01);
    TfmPastureBudgetView fresh;
    fresh.FillPlanList(20, false);
    ASSERT_TRUE(fresh.CurrentPlan);
    EXPECT_EQ(view->CurrentPlan->Budgets.GetTotalIntake(april).ToDouble(),
              fresh.CurrentPlan->Budgets.GetTotalIntake(april).ToDouble());
}

// A growth rate typed into the Paddock PGR page, then Close: the planner asks first. Cancel keeps it open with
// the rate unsaved; Yes saves the rate and closes.
TEST_F(TPlannerWindowTest, CloseWithARateTypedAsksFirst)
{
    const auto freeView = qScopeGuard([] { PastureBudgetView::FreeView(); });
    TfmPastureBudgetView *view = ShownOnSpringPGR();
    ASSERT_TRUE(view);
    TPBGridView *pgr = view->grdPaddockPGR;
    const QRect cell = pgr->CellRect(2, 1);
    ASSERT_FALSE(cell.isEmpty());
    QTest::mouseClick(pgr->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("10"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(view->Modified);
    const QString stored = QStringLiteral("SELECT Count(*) FROM PB_PdkPGR WHERE BudgetID = 12 AND PGR = 10");
    QList<int> answers = {VekMessage::mrCancel, VekMessage::mrYes};
    QStringList asked;
    VekMessage::SetPresenter([&](const VekMessage::TMessageRequest &R) {
        asked << R.Text;
        return R.Buttons == VekMessage::TMsgButtons::OK || answers.isEmpty() ? 6 : answers.takeFirst();
    });
    QTest::mouseClick(view->btnClose, Qt::LeftButton);
    EXPECT_EQ(asked, QStringList{QStringLiteral("Do you wish to save the changes made to this pasture plan?")});
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(Scalar(stored), QStringLiteral("0"));
    QTest::mouseClick(view->btnClose, Qt::LeftButton);
    EXPECT_EQ(asked.size(), 2);
    EXPECT_FALSE(view->isVisible());
    EXPECT_NE(Scalar(stored), QStringLiteral("0"));
    EXPECT_EQ(Traps, QStringList());
}

// Growth rates typed into the Paddock PGR page as a person types them: what a rate cannot be ("-10", more than the
// column holds, "abc") is refused with the note when the cell is left (once "-10" and 99999999999 were stored, "abc"
// as 0); a rate it can be is the one saved.
TEST_F(TPlannerWindowTest, AGrowthRateThatIsNoRateIsRefusedAndNeverStored)
{
    const auto freeView = qScopeGuard([] { PastureBudgetView::FreeView(); });
    TfmPastureBudgetView *view = ShownOnSpringPGR();
    ASSERT_TRUE(view);
    TPBGridView *pgr = view->grdPaddockPGR;
    const QRect cell = pgr->CellRect(2, 1);
    ASSERT_FALSE(cell.isEmpty());
    QStringList notes;
    VekMessage::SetPresenter([&](const VekMessage::TMessageRequest &R) {
        notes << R.Text;
        return 6;
    });
    const QString before = pgr->Cells(2, 1);
    const struct {
        const char *Typed;
        Qt::Key Leave;
    } cases[] = {{"-10", Qt::Key_Return}, {"99999999999", Qt::Key_Tab}, {"abc", Qt::Key_unknown}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Typed);
        notes.clear();
        QTest::mouseClick(pgr->viewport(), Qt::LeftButton, {}, cell.center());
        for (const QChar ch : QString::fromLatin1(c.Typed))
            QTest::keyClicks(QApplication::focusWidget(), QString(ch));
        // Left by its key, or by a click on the next month's cell.
        if (c.Leave == Qt::Key_unknown)
            QTest::mouseClick(pgr->viewport(), Qt::LeftButton, {}, pgr->CellRect(3, 1).center());
        else
            QTest::keyClick(QApplication::focusWidget(), c.Leave);
        QApplication::processEvents();
        ASSERT_EQ(notes.size(), 1);
        EXPECT_EQ(notes[0], QStringLiteral("'%1' is not a valid value for Pasture Growth Rate. It takes a number from "
                                           "0 to 1000.")
                                .arg(QLatin1String(c.Typed)));
        EXPECT_EQ(pgr->Col(), 2) << "the refused cell stays the current one";
        // Esc gives the typing up.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QApplication::processEvents();
        if (pgr->Cells(2, 1) != before) {
            pgr->SetCells(2, 1, before);
        }
    }
    notes.clear();
    QTest::mouseClick(pgr->viewport(), Qt::LeftButton, {}, cell.center());
    for (const QChar ch : QStringLiteral("12.5"))
        QTest::keyClicks(QApplication::focusWidget(), QString(ch));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(view->Modified);
    EXPECT_EQ(notes, QStringList());
    view->actSave->trigger();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM PB_PdkPGR WHERE BudgetID = 12 AND (PGR < 0 OR PGR > 1000)")),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM PB_PdkPGR WHERE BudgetID = 12 AND PGR = 12.5")),
              QStringList{QStringLiteral("1")});
    EXPECT_EQ(Traps, QStringList());
}

// The planner names the program's area unit; shown again after the unit changed (acres), it names the new one.
TEST_F(TPlannerWindowTest, TheAreaUnitShownIsTheProgramsAndFollowsItsChange)
{
    const auto freeView = qScopeGuard([] { PastureBudgetView::FreeView(); });
    PastureBudgetView::ShowPastureBudgetView(false);
    TfmPastureBudgetView *view = PastureBudgetView::Instance();
    ASSERT_TRUE(view);
    view->cbxBudget->setCurrentIndex(view->cbxBudget->findText(QStringLiteral("Spring")));
    view->PlanChanged();
    view->ShowPageTabs(false, false, 1);
    EXPECT_TRUE(view->grdPaddockPGR->Cells(1, 1).endsWith(QStringLiteral(" ha")))
        << view->grdPaddockPGR->Cells(1, 1).toStdString();
    UseAreaUnit(false);
    PastureBudgetView::ShowPastureBudgetView(false);
    view->ShowPageTabs(false, false, 0);
    EXPECT_EQ(view->grdPaddock->Cells(0, 0).toStdString(), "Paddock (ac)");
    view->ShowPageTabs(false, false, 1);
    EXPECT_TRUE(view->grdPaddockPGR->Cells(1, 1).endsWith(QStringLiteral(" ac")))
        << view->grdPaddockPGR->Cells(1, 1).toStdString();
    EXPECT_EQ(Traps, QStringList());
}

TEST_F(TPlannerWindowTest, SaveAsRefusesNamesWritesNothingOnAFailureAndCopiesHostileNames)
{
    Choose(QStringLiteral("July plan"));
    View->actSave->trigger();
    Type(2, EwesRow, QStringLiteral("100"));
    const auto before = Snapshot();

    // The series save fails half-way: neither the copy's plan row nor its links stay; the edits stay unsaved.
    FailAt(QStringLiteral("INSERT INTO PB_Stats"), 1);
    EXPECT_FALSE(View->SaveAsName(QStringLiteral("Copy")));
    Registry::Entry<PB_Globals::TWriteHook>() = nullptr;
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(View->Modified);
    EXPECT_EQ(View->cbxBudget->currentText(), QStringLiteral("July plan"));
    EXPECT_TRUE(Messages.contains(QStringLiteral("Could not finish saving this Plan")));

    // The name question: an existing name is refused and asked again; the edit takes 50 characters.
    const QString hostile = QStringLiteral("Tom's \"best\" 100% plan_a");
    QStringList typed = {QStringLiteral("july PLAN"), hostile};
    int asked = 0;
    KeyForms::SetModalRunner([&](QDialog *Form) {
        auto *edit = Form->findChild<QLineEdit *>(QStringLiteral("edInput"));
        EXPECT_TRUE(edit);
        EXPECT_EQ(edit->maxLength(), 50);
        edit->setText(QString(51, u'x'));
        EXPECT_EQ(edit->text().size(), 50);
        edit->setText(typed.value(asked++));
        Form->findChild<QPushButton *>(QStringLiteral("OK"))->click();
        return Form->result();
    });
    Messages.clear();
    View->actSaveAs->trigger();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Messages, QStringList{QStringLiteral("Plan Name Exists")});
    EXPECT_EQ(View->cbxBudget->currentText(), hostile);
    const int copy = View->CurrentPlanID;
    EXPECT_NE(copy, 10);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT BudgetName, StartDate = (SELECT StartDate FROM PB_Budgets WHERE BudgetID = "
                                       "10) FROM PB_Budgets WHERE BudgetID = %1")
                            .arg(copy)),
              QStringList{hostile + QStringLiteral("|-1")});
    EXPECT_EQ(SortedRows(QStringLiteral("SELECT PdkID FROM PB_Paddocks WHERE BudgetID = %1").arg(copy)),
              SortedRows(QStringLiteral("SELECT PdkID FROM PB_Paddocks WHERE BudgetID = 10")));
    // The copy holds the edit; the original keeps its stored rows.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Tally FROM PB_Stats WHERE BudgetID = %1 AND TallyType = 1").arg(copy)),
              QStringList{QStringLiteral("100")});
    EXPECT_EQ(PlanRows(10), QStringList());
    EXPECT_FALSE(View->Modified);
    EXPECT_EQ(Traps, QStringList());
}

TEST_F(TPlannerWindowTest, TheUnsavedPlansCheckSavesTheTickedAndStopsWhenOneFails)
{
    for (const char *name : {"July plan", "Weekly actual", "Spring"}) {
        Choose(QString::fromLatin1(name));
        Type(2, View->Model->RowOfClass(ClassEwes), QStringLiteral("40"));
    }
    // The weekly plan's tallies fail to be written; the others are saved.
    Registry::Entry<PB_Globals::TWriteHook>() = [](const QString &SQL) {
        if (SQL.startsWith(QLatin1String("INSERT INTO PB_Stats")) && SQL.contains(QLatin1String("VALUES (11,")))
            throw EDatabaseError(QStringLiteral("injected failure"));
    };
    QStringList listed;
    KeyForms::SetModalRunner([&](QDialog *Form) {
        auto *form = qobject_cast<TfmPastureBudgetSave *>(Form);
        for (int i = 0; i < form->lstBox->count(); ++i)
            listed << form->lstBox->item(i)->text();
        form->btOK()->click();
        return Form->result();
    });
    EXPECT_FALSE(View->CheckUnsavedPlans(true));
    EXPECT_EQ(listed, (QStringList{QStringLiteral("July plan"), QStringLiteral("Spring"), QStringLiteral("Weekly actual")}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT BudgetID, Tally FROM PB_Stats WHERE TallyType = 1 ORDER BY BudgetID")),
              (QStringList{QStringLiteral("10|40"), QStringLiteral("12|40")}));
    // The false answer keeps the plan list and the failed plan's edits.
    EXPECT_EQ(View->cbxBudget->count(), 3);
    EXPECT_TRUE(View->PlanCache->GetModifiedBudgets().contains(std::pair(QStringLiteral("Weekly actual"), 11)));

    // Cancel saves nothing and answers false; the next check, with the failure gone, saves and forgets everything.
    KeyForms::SetModalRunner([](QDialog *Form) {
        static_cast<TfmPastureBudgetSave *>(Form)->btCancel()->click();
        return Form->result();
    });
    EXPECT_FALSE(View->CheckUnsavedPlans(true));
    EXPECT_EQ(View->cbxBudget->count(), 3);
    Registry::Entry<PB_Globals::TWriteHook>() = nullptr;
    KeyForms::SetModalRunner([](QDialog *Form) {
        static_cast<TfmPastureBudgetSave *>(Form)->btOK()->click();
        return Form->result();
    });
    EXPECT_TRUE(View->CheckUnsavedPlans(true));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT BudgetID, Tally FROM PB_Stats WHERE TallyType = 1 ORDER BY BudgetID")),
              (QStringList{QStringLiteral("10|40"), QStringLiteral("11|40"), QStringLiteral("12|40")}));
    EXPECT_EQ(View->cbxBudget->count(), 0);
    EXPECT_EQ(View->PlanCache->Count(), 0);
    // Not docked: the main window's check answers true without asking.
    EXPECT_TRUE(PastureBudgetView::CheckUnsavedPlans(false));
}

TEST_F(TPlannerWindowTest, WithoutTheBudgetingRightTheWindowIsReadOnly)
{
    UserCaps::Permissions()->Livestock->Budgeting->SetWrite(false);
    TfmPastureBudgetView view;
    view.FillPlanList(10, false);
    EXPECT_FALSE(view.btnTools->isVisibleTo(&view));
    view.grdBudget->SetCells(2, EwesRow, QStringLiteral("100"));
    view.CellEntered(view.grdBudget, 2, EwesRow);
    EXPECT_EQ(view.CurrentPlan->Budgets.GetItem(EwesRow - 2)->GetValue(1, Day(1, 7)), TCurrency());
    view.DragStarted(view.grdBudget, 2, EwesRow);
    EXPECT_FALSE(view.Model->Dragging());
    EXPECT_FALSE(view.actSave->isEnabled());
}
