// A fertiliser job through the activity wizard, offscreen, on the cropping fixture: urea at 100 kg per area unit
// over two areas of worked areas 60 and 40, 25 % of the cost in the next season. The records, the next season's
// share and the diary row are checked against values worked out here.
#include "tests/vek/entry/SprayJobFixture.h"

#include "vek/db/Units.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/db/widgets/PickForms.h"
#include "vek/entry/panels/FertPanel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <QToolButton>

namespace {

class FertJob : public TSprayJobFixture {
protected:
    void SetUp() override
    {
        TSprayJobFixture::SetUp();
        for (const char *row :
             {"2, 'kg', 'Kilograms', 'M', 1, True, False", "3, 't', 'Tonnes', 'M', 1000, True, False"})
            Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric, IsImperial) "
                                "VALUES (%1)")
                     .arg(QLatin1String(row)));
        Units::RefreshUnitsList();
        AddFertiliserOperation();
        ExecValues(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, FertType, "
                                  "CurrentlyInUse, ApplUnits, PurchUnits, Cost, DefaultRate) VALUES (1, 401, 'Urea', "
                                  "1, 1, -1, 2, 3, 500, 100)"));
    }
    void TearDown() override
    {
        PadWizard::UnregisterPageFactory(7);
        Units::DestroyUnitsList();
        TSprayJobFixture::TearDown();
    }
};

TEST_F(FertJob, UreaOverTwoAreasWithPartOfTheCostNextSeason)
{
    const auto enter = [] {
        auto *page = Page<TFertPanelForm>();
        ASSERT_TRUE(page);
        TovQuery *rows = page->NewRecs.get();
        rows->Append();
        rows->FieldByName(QStringLiteral("ConID"))->SetAsInteger(401);
        rows->Post();
        page->CostAllocation = {75, 25, 0, 0, 0};
    };
    ASSERT_TRUE(Run({ChooseFertiliser(), Next(), PickAreas(true), Next(), enter, Finish()}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    // 100 kg per area unit over 100 area units is 10 t at 500 a tonne: 5000, shared 0.6 and 0.4; each record keeps
    // 75 % of its share, the next season 25 % of it.
    const QString job =
        Scalar(QStringLiteral("SELECT First(JobNo) FROM FertRecs WHERE TheDate = %1").arg(SprayJob::Day));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, Area, ConID, Rate, TotCst, YrPercent, JobNo FROM FertRecs WHERE "
                                       "TheDate = %1 ORDER BY PdkID")
                            .arg(SprayJob::Day)),
              (QStringList{"10|60|401|100|2250|75|" + job, "11|40|401|100|1500|75|" + job}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT r.PdkID, a.[Year], a.TotCst FROM FertRecs r INNER JOIN YearAlloc a ON "
                                       "r.YearPCID = a.YearPCID WHERE r.TheDate = %1 ORDER BY r.PdkID")
                            .arg(SprayJob::Day)),
              (QStringList{"10|2025|750", "11|2025|500"}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT FertRecs FROM PA_Diary WHERE TheDate = %1").arg(SprayJob::Day)), "True");
}

// One area worked on half its crop area: shares and record areas follow the worked areas (30 of 70 and 40 of
// 70), the rate spreads over the 70 worked area units.
TEST_F(FertJob, AnAreaWorkedOnPartOfItsCropAreaSharesByItsWorkedArea)
{
    const auto halfTop = [] {
        auto *page = Page<TAreaPanelForm>();
        ASSERT_TRUE(page);
        auto *grid = page->grdSelectedAreas;
        int row = -1;
        for (int r = 1; r < grid->RowCount(); ++r)
            if (TAreaInfo *a = ListFillAreaRows::AreaOf(Global::GridObject(grid, 0, r));
                a && a->PdkID == CroppingFixture::PdkTop)
                row = r;
        ASSERT_GT(row, 0);
        grid->ApplyEdit(5, row, QStringLiteral("30"));
    };
    const auto enter = [] {
        auto *page = Page<TFertPanelForm>();
        ASSERT_TRUE(page);
        page->NewRecs->Append();
        page->NewRecs->FieldByName(QStringLiteral("ConID"))->SetAsInteger(401);
        page->NewRecs->Post();
        page->CostAllocation = {75, 25, 0, 0, 0};
    };
    ASSERT_TRUE(Run({ChooseFertiliser(), Next(), PickAreas(true), halfTop, Next(), enter, Finish()}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    // 7 t at 500: 3500, of which 3/7 and 4/7; 75 % kept, 25 % next season.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT r.PdkID, r.Area, r.TotCst, a.TotCst FROM FertRecs r INNER JOIN "
                                       "YearAlloc a ON r.YearPCID = a.YearPCID WHERE r.TheDate = %1 ORDER BY r.PdkID")
                            .arg(SprayJob::Day)),
              (QStringList{"10|30|1125|375", "11|40|1500|500"}));
}

// Two lines typed by hand, mouse and keys only: "+" shows a new row after the lines there are (none hidden), an
// empty row is no line (Finish stays off), a fertiliser is chosen from the cell's list, and a silent refusal
// shows no error box.
TEST_F(FertJob, LinesTypedByHandStayShownAndAnEmptyRowIsNoLine)
{
    ExecValues(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, FertType, CurrentlyInUse, "
                              "ApplUnits, PurchUnits, Cost, DefaultRate) VALUES (1, 402, 'DAP', 1, 1, -1, 2, 3, 800, "
                              "90)"));
    QStringList boxes;
    const auto enter = [&boxes] {
        auto *page = Page<TFertPanelForm>();
        ASSERT_TRUE(page);
        QWidget *window = page->window();
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(window->isActiveWindow());
        TDBGrid *grid = page->Selections;
        grid->OnEditError = [&boxes](TDBGrid *, const QString &Message) { boxes << Message; };
        QToolButton *plus = page->DBNavigator1->Button(TPickNavigator::nbInsert);
        const auto key = [](Qt::Key K) {
            QTest::keyClick(QApplication::focusWidget(), K);
            QApplication::processEvents();
        };
        // Each key to the widget with the focus then (the first opens the cell's editor).
        const auto type = [](const char *Text) {
            for (const char *c = Text; *c; ++c)
                QTest::keyClick(QApplication::focusWidget(), *c);
        };
        // The fertiliser cell of a row: a double click drops its list.
        const auto choose = [grid](int Row, const QString &Name) {
            const QRect cell = grid->visualRect(grid->model()->index(Row, 0)); // the fertiliser leads
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
            QApplication::processEvents();
            QWidget *popup = QApplication::activePopupWidget();
            ASSERT_TRUE(popup);
            auto *list = popup->findChild<QAbstractItemView *>();
            ASSERT_TRUE(list);
            // The name typed into the list finds the item, Enter takes it.
            QTest::keyClicks(list, Name);
            ASSERT_EQ(list->currentIndex().data().toString(), Name);
            QTest::keyClick(list, Qt::Key_Return);
            QApplication::processEvents();
            // The window system gives the wizard back its activation (the offscreen platform does not).
            QApplication::setActiveWindow(grid->window());
        };
        const auto column = [grid](const char *Field) {
            for (int c = 0; c < grid->ColumnCount(); ++c)
                if (grid->ColumnField(c)->FieldName() == QLatin1String(Field))
                    return c;
            return -1;
        };
        const int rate = column("Rate");
        ASSERT_GE(rate, 0);
        const auto click = [grid](int Row, int Column) {
            const QModelIndex cell = grid->model()->index(Row, Column);
            grid->scrollTo(cell);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        };
        EXPECT_FALSE(WizardForm->Commit->isEnabled());
        QTest::mouseClick(plus, Qt::LeftButton);
        ASSERT_EQ(grid->model()->rowCount(), 1);
        EXPECT_FALSE(WizardForm->Commit->isEnabled());
        choose(0, QStringLiteral("Urea"));
        EXPECT_TRUE(WizardForm->Commit->isEnabled());
        click(0, rate);
        type("120");
        QTest::mouseClick(plus, Qt::LeftButton);
        ASSERT_EQ(grid->model()->rowCount(), 2);
        EXPECT_EQ(grid->CellText(grid->model()->index(0, 0)), QStringLiteral("Urea"));
        EXPECT_EQ(grid->model()->headerData(1, Qt::Vertical).toString(), QStringLiteral("*"));
        choose(1, QStringLiteral("DAP"));
        click(1, rate);
        type("80");
        key(Qt::Key_Tab);
        EXPECT_EQ(grid->CellText(grid->model()->index(0, 0)), QStringLiteral("Urea"));
        EXPECT_EQ(grid->CellText(grid->model()->index(1, 0)), QStringLiteral("DAP"));
        // A third row left empty is given up, not stored.
        QTest::mouseClick(plus, Qt::LeftButton);
        EXPECT_EQ(grid->model()->rowCount(), 3);
        QTest::mouseClick(WizardForm->Commit, Qt::LeftButton);
    };
    ASSERT_TRUE(Run({ChooseFertiliser(), Next(), PickAreas(true), Next(), enter}));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, ConID, Rate FROM FertRecs WHERE TheDate = %1 ORDER BY PdkID, ConID")
                            .arg(SprayJob::Day)),
              (QStringList{"10|401|120", "10|402|80", "11|401|120", "11|402|80"}));
}

} // namespace
