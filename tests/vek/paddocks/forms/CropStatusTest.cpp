// The cropped-area status screen: which areas are listed for actuals, a plan and a budget (inner joins, current
// paddocks, main-crop sowings of the record set), the calculated code, the write-back of every listed area (areas
// storing 0 as their planting included, a flag that reaches no area reported with the screen kept open), sorting
// that keeps the ticks, Cancel, and a failed load.
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovdata/ConfigFiler.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/clients/MultiClient.h"
#include "vek/paddocks/forms/CroppedAreasStatus.h"
#include "vek/records/PABR.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/base/widgets/KeyForms.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QtTest/QTest>

namespace CF = CroppingFixture;

namespace {

// Checks the cropped areas screen end to end against a seeded database. SetUp stores areas and
// sowings for the actual, plan and budget record sets, and SetBudget picks the set through the
// PABR context, which has to happen before the form loads. The form copies the matching areas into
// CropStatsWork under the session user's ID, the grid shows those rows, and OK carries their flags
// back to CropStats or CropStats_Budget. Most steps run inside Run, where a modal runner stands in
// for the dialog loop; the tests then compare the work rows, the stored flags and the recorded
// traps.
class CropStatusTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        CF::BuildWithSettingsIn({2});
        MultiClient::EnsureSessionUserID(true);
        User = MultiClient::SessionUserID();
        WizardData().Year = CF::SeasonNew;
        // Tests that never call SetBudget rely on this reset to open on the actual areas.
        PABR::ResetPABRContext();
        // Season 2024 beyond the base data: Creek's wheat stores 0 as its planting and has a main-crop sowing;
        // Top's barley (no variety) is sown; Top C is sown but not as the main crop; Top D is sown in the plan;
        // Hill, no longer current, is sown.
        Exec(QStringLiteral("UPDATE CropStats SET PerennialID = 0 WHERE PdkID = %1").arg(CF::PdkCreek));
        // The second member is a piece of SQL that fills two columns at once, the quoted crop code
        // and the area, so "'C', 5" lands as CropCode 'C' and Area 5.
        const std::pair<int, const char *> areas[] = {{CF::PdkTop, "'C', 5"}, {CF::PdkTop, "'D', 7"}, {CF::PdkHill, "'A', 30"}};
        for (const auto &a : areas)
            Exec(QStringLiteral("INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, Area, CropID, VarietyID, "
                                "IsActive, PABRID) VALUES (1, %1, '2024', %2, %3, %4, True, 0)")
                     .arg(a.first)
                     .arg(QString::fromLatin1(a.second))
                     .arg(CF::CropWheat)
                     .arg(CF::VarietyMace));
        // Sowings 100 to 104 each test one condition. Only Creek's meets them all for the actuals;
        // B lacks a variety, C is not the main crop, D carries the plan's -1 and Hill is not
        // current.
        Sowing(100, CF::PdkCreek, "A", 0, true, "#4/1/2024#");
        Sowing(101, CF::PdkTop, "B", 0, true, "#4/2/2024#");
        Sowing(102, CF::PdkTop, "C", 0, false, "#4/3/2024#");
        Sowing(103, CF::PdkTop, "D", -1, true, "#4/4/2024#");
        Sowing(104, CF::PdkHill, "A", 0, true, "#4/5/2024#");
        // Budget 600 sows Top A and holds the planting; budget 601 has an area of the same key.
        Exec(QStringLiteral("UPDATE CropStats_Budget SET VarietyID = %1, IsActive = True").arg(CF::VarietyMace));
        // Each text supplies the last eight columns of the insert below, from PdkID to PABRID, in
        // that order. %5 appears twice because the budget's ID goes into both BudgetID and PABRID.
        const QString budgetAreas[] = {QStringLiteral("%1, %2, %3, %4, 15, True, %5, %5")
                                           .arg(CF::PdkVines)
                                           .arg(CF::CropShiraz)
                                           .arg(CF::VarietyShiraz)
                                           .arg(CF::PerennialBlock)
                                           .arg(CF::BudgetID),
                                       QStringLiteral("%1, %2, %3, NULL, 60, True, 601, 601")
                                           .arg(CF::PdkTop)
                                           .arg(CF::CropWheat)
                                           .arg(CF::VarietyMace)};
        for (const QString &values : budgetAreas)
            Exec(QStringLiteral("INSERT INTO CropStats_Budget (ClientID, [Year], CropCode, PdkID, CropID, VarietyID, "
                                "PerennialID, Area, IsActive, BudgetID, PABRID) VALUES (1, '2024', 'A', ") +
                 values + QStringLiteral(")"));
        // Both sowings share paddock, year and code and differ in budget and date. A join that
        // ignored PABRID would bring in 2 March from budget 601 beside the expected 1 March.
        Sowing(105, CF::PdkTop, "A", CF::BudgetID, true, "#3/1/2024#");
        Sowing(106, CF::PdkTop, "A", 601, true, "#3/2/2024#");
        // Another program instance's rows stay.
        Exec(QStringLiteral("INSERT INTO CropStatsWork (UserID, PdkID, CropCode) VALUES (%1, 1, 'Z')").arg(User + 1),
             QStringLiteral("VekWorkLocal"));
    }
    // The runner holds references into a Run call that has already returned, so it is cleared
    // before another dialog could call it. The PABR context is shared state and would otherwise
    // carry a budget into the next test.
    void TearDown() override
    {
        KeyForms::SetModalRunner(nullptr);
        PABR::ResetPABRContext();
        TVekDataFixture::TearDown();
    }
    // Date goes into the SQL unquoted, so it must come with its # marks and in month/day/year
    // order: "#4/1/2024#" is 1 April. Main is written as -1 or 0, the numeric form of a Yes/No
    // column.
    void Sowing(int Job, int PdkID, const char *Code, int PABRID, bool Main, const char *Date)
    {
        Exec(QStringLiteral("INSERT INTO CropRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID, MainCrop) "
                            "VALUES (1, %1, %2, '2024', '%3', %4, %5, %6)")
                 .arg(Job)
                 .arg(PdkID)
                 .arg(QString::fromLatin1(Code), QString::fromLatin1(Date))
                 .arg(PABRID)
                 .arg(Main ? -1 : 0));
    }
    // ID and mode are set together so that they cannot disagree: a positive ID means a budget, -1
    // the plan, and other values, such as 0, the actuals.
    void SetBudget(int PABRID)
    {
        PABR::Context().CurrentPABRID = PABRID;
        PABR::Context().CurrentPABRMode = PABRID > 0 ? PABR::ptBudget : (PABRID == -1 ? PABR::ptPlan : PABR::ptActual);
    }
    // Where must contain %1, which takes the session user's ID. Columns are joined with | and an
    // unset one reads "-", which keeps a stored planting of 0 apart from none: Creek gives
    // "North|Creek|A|0|2024-04-01|True".
    QStringList WorkRows(const QString &Where = QStringLiteral("UserID = %1"))
    {
        return QueryRows(QStringLiteral("SELECT Farm, Pdk, CropCode, PerennialID, Format(TheDate, 'yyyy-mm-dd'), "
                                        "IsActive FROM CropStatsWork WHERE ") +
                             Where.arg(User) + QStringLiteral(" ORDER BY Pdk, CropCode"),
                         true);
    }
    // Covers 2024 areas of Top, Creek and Vines only, so Hill never appears. The budget table is
    // sorted by BudgetID first; as that ID is not printed, the position alone tells budget 600's
    // "10|A" from 601's.
    QStringList Flags(const QString &Table = QStringLiteral("CropStats"))
    {
        return QueryRows(QStringLiteral("SELECT PdkID, CropCode, IsActive FROM %1 WHERE [Year] = '2024' AND PdkID IN "
                                        "(%2, %3, %4) ORDER BY %5PdkID, CropCode")
                             .arg(Table)
                             .arg(CF::PdkTop)
                             .arg(CF::PdkCreek)
                             .arg(CF::PdkVines)
                             .arg(Table == QLatin1String("CropStats") ? QString() : QStringLiteral("BudgetID, ")));
    }
    // Finding the column by field name keeps the tests independent of the column order. The match
    // is case-sensitive, and -1 means no column shows the field.
    static int Column(TfrmCroppedAreasStatusMaint *Form, const QString &Field)
    {
        for (int c = 0; c < Form->grd->ColumnCount(); ++c)
            if (Form->grd->ColumnField(c)->FieldName() == Field)
                return c;
        return -1;
    }
    // The shown rows as "paddock code planting-date current".
    static QStringList Shown(TfrmCroppedAreasStatusMaint *Form)
    {
        QStringList rows;
        TDBGrid *g = Form->grd;
        for (int r = 0; r < g->model()->rowCount(); ++r) {
            auto cell = [&](const char *f) { return g->CellText(g->model()->index(r, Column(Form, QLatin1String(f)))); };
            // The tick is read as a value through the edit role, since the other cells' display
            // text would not tell its state.
            const QVariant tick = g->model()->index(r, Column(Form, QStringLiteral("IsActive"))).data(Qt::EditRole);
            // A planting has an empty date, which leaves two spaces before the last word, as in
            // "Vines A [P]  on".
            rows << QStringLiteral("%1 %2 %3 %4")
                        .arg(cell("Pdk"), cell("Code"), cell("TheDate"))
                        .arg(tick.toBool() ? QStringLiteral("on") : QStringLiteral("off"));
        }
        return rows;
    }
    // Toggles the first row whose paddock name matches, so it suits lists with one row per
    // paddock. An unknown name fails the test instead of passing silently with nothing clicked.
    static void ClickTick(TfrmCroppedAreasStatusMaint *Form, const QString &Pdk)
    {
        TDBGrid *g = Form->grd;
        for (int r = 0; r < g->model()->rowCount(); ++r)
            if (g->CellText(g->model()->index(r, Column(Form, QStringLiteral("Pdk")))) == Pdk) {
                const QModelIndex tick = g->model()->index(r, Column(Form, QStringLiteral("IsActive")));
                // Item views take mouse input on their viewport, and visualRect is in viewport
                // coordinates. The form must be shown by then, which Run does before calling
                // Steps.
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(tick).center());
                return;
            }
        ADD_FAILURE() << "no row for " << Pdk.toStdString();
    }
    // Shows the screen, runs Steps on it and returns the entry routine's result.
    bool Run(const std::function<void(TfrmCroppedAreasStatusMaint *)> &Steps)
    {
        // Capturing by reference is sound here because the runner is called within
        // ShowCroppedAreasStatus, while Steps is still alive.
        KeyForms::SetModalRunner([&](QDialog *Dialog) {
            auto *form = qobject_cast<TfrmCroppedAreasStatusMaint *>(Dialog);
            EXPECT_NE(form, nullptr);
            if (!form)
                return int(QDialog::Rejected);
            form->show();
            Steps(form);
            // The result is whatever the clicked button set. It stays 0, the same as Rejected, if
            // Steps leaves the form open.
            return form->result();
        });
        return CroppedAreasStatus::ShowCroppedAreasStatus();
    }
    // Owner of the rows this session puts in CropStatsWork. SetUp reads it before seeding the row
    // of User + 1.
    int User = 0;
};

TEST_F(CropStatusTest, AreasListedPerRecordSet)
{
    // Vines is listed in all three sets through its planting, without a sowing. Creek and Top A
    // drop out of the plan because neither has a sowing with PABRID -1. Top A's 6 May among the
    // actuals comes from the base data.
    const struct {
        int PABRID;
        QStringList Rows;
    } cases[] = {
        {0,
         {"North|Creek|A|0|2024-04-01|True", "North|Top|A|-|2024-05-06|True", "South|Vines|A|1|-|True"}},
        {-1, {"North|Top|D|-|2024-04-04|True", "South|Vines|A|1|-|True"}},
        {CF::BudgetID, {"North|Top|A|-|2024-03-01|True", "South|Vines|A|1|-|True"}},
    };
    // The cases share one user ID, so a row left over from the previous case would show up in the
    // next comparison.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.PABRID);
        SetBudget(c.PABRID);
        TfrmCroppedAreasStatusMaint form;
        form.RefreshGrid(true);
        EXPECT_EQ(WorkRows(), c.Rows);
        EXPECT_EQ(WorkRows(QStringLiteral("UserID <> %1")), QStringList{"-|-|Z|-|-|-"});
        EXPECT_TRUE(form.grd->isEnabled());
    }
    // The grid shows the user's rows only; a planting's code is marked and has no planting date.
    SetBudget(0);
    TfrmCroppedAreasStatusMaint form;
    form.RefreshGrid(true);
    // The grid shows dates day first: the stored 2024-05-06 reads 6/05/2024.
    EXPECT_EQ(Shown(&form), (QStringList{"Creek A 1/04/2024 on", "Top A 6/05/2024 on", "Vines A [P]  on"}));
    EXPECT_EQ(form.grd->ColumnField(form.grd->currentIndex().column())->FieldName(), "IsActive");
}

TEST_F(CropStatusTest, OkWritesEveryListedArea)
{
    // Actuals: Creek stores 0 as its planting; Top A, changed behind the screen, gets the shown flag again.
    EXPECT_TRUE(Run([&](TfrmCroppedAreasStatusMaint *Form) {
        EXPECT_EQ(Form->pnlTitle->text(), "2024 Cropped Areas");
        ClickTick(Form, QStringLiteral("Creek"));
        ClickTick(Form, QStringLiteral("Vines"));
        // This runs after the grid has loaded, so the screen still shows Top A as on. Writing only
        // the clicked rows would leave it False.
        Exec(QStringLiteral("UPDATE CropStats SET IsActive = False WHERE PdkID = %1 AND CropCode = 'A'").arg(CF::PdkTop));
        Form->btClose->click();
    }));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    // B, C and D were not listed and keep their flags, while Creek's False shows that an area
    // storing 0 as its planting is still matched.
    EXPECT_EQ(Flags(), (QStringList{"10|A|True", "10|B|True", "10|C|True", "10|D|True", "11|A|False", "13|A|False"}));
    EXPECT_TRUE(WorkRows().isEmpty());
    EXPECT_EQ(WorkRows(QStringLiteral("UserID <> %1")).size(), 1);

    // A budget: only its own rows are written, the actual areas and the other budget keep theirs.
    SetBudget(CF::BudgetID);
    EXPECT_TRUE(Run([&](TfrmCroppedAreasStatusMaint *Form) {
        ClickTick(Form, QStringLiteral("Top"));
        Form->btClose->click();
    }));
    // The first two entries belong to budget 600 and the last to 601, whose Top A stays True
    // although it has the same paddock, year and code.
    EXPECT_EQ(Flags(QStringLiteral("CropStats_Budget")), (QStringList{"10|A|False", "13|A|True", "10|A|True"}));
    EXPECT_EQ(Flags(), (QStringList{"10|A|True", "10|B|True", "10|C|True", "10|D|True", "11|A|False", "13|A|False"}));
}

TEST_F(CropStatusTest, FlagThatReachesNoAreaKeepsTheScreenOpen)
{
    EXPECT_FALSE(Run([&](TfrmCroppedAreasStatusMaint *Form) {
        ClickTick(Form, QStringLiteral("Vines"));
        // Creek's row is already in the grid, so OK will try to write a flag for an area that has
        // just gone.
        Exec(QStringLiteral("DELETE FROM CropStats WHERE PdkID = %1").arg(CF::PdkCreek));
        Form->btClose->click();
        EXPECT_EQ(Form->result(), 0);
        EXPECT_TRUE(Form->isVisible());
        EXPECT_TRUE(Form->grd->isEnabled());
        // ASSERT_EQ guards the index below. It leaves only this lambda, not the whole test, and
        // Run then returns false as the result is still 0.
        ASSERT_EQ(Shell.Traps.size(), 1);
        EXPECT_EQ(Shell.Traps[0].Routine, "TfrmCroppedAreasStatusMaint.PostChanges()");
        EXPECT_TRUE(Shell.Traps[0].Message.contains("0 areas matched")) << Shell.Traps[0].Message.toStdString();
        Form->btnCancel->click();
    }));
    // Creek came first in the order, so nothing was written.
    EXPECT_EQ(Flags(), (QStringList{"10|A|True", "10|B|True", "10|C|True", "10|D|True", "13|A|True"}));
    EXPECT_TRUE(WorkRows().isEmpty());
}

TEST_F(CropStatusTest, SortingKeepsTicksAndIsStoredOnOk)
{
    // The default of -1 tells "nothing stored" apart from a stored index of 0, the order the
    // screen opens with.
    auto setting = [] { return ConfigFiler::GetConfigInteger(2, QStringLiteral("CropStatusSortIndex"), -1); };
    EXPECT_FALSE(Run([&](TfrmCroppedAreasStatusMaint *Form) {
        EXPECT_EQ(Form->SortIndex(), 0);
        ClickTick(Form, QStringLiteral("Top"));
        Form->SortByMenu->actions().at(3)->trigger(); // "Area"
        // Top is still off after the re-sort, although its new flag has not been written to
        // CropStats yet.
        EXPECT_EQ(Shown(Form), (QStringList{"Vines A [P]  on", "Creek A 1/04/2024 on", "Top A 6/05/2024 off"}));
        Form->btnCancel->click();
    }));
    // Cancel keeps the areas and the order setting, and removes the user's rows.
    EXPECT_EQ(setting(), -1);
    EXPECT_EQ(Flags(), (QStringList{"10|A|True", "10|B|True", "10|C|True", "10|D|True", "11|A|True", "13|A|True"}));
    EXPECT_TRUE(WorkRows().isEmpty());

    EXPECT_TRUE(Run([&](TfrmCroppedAreasStatusMaint *Form) {
        // Top is ticked while the list is ordered by the very column that changes, and is then
        // sorted again. It starts as on because the first run was cancelled.
        Form->SortByMenu->actions().at(4)->trigger(); // "Current"
        ClickTick(Form, QStringLiteral("Top"));
        Form->SortByMenu->actions().at(1)->trigger(); // "Crop and Variety"
        EXPECT_EQ(Shown(Form), (QStringList{"Vines A [P]  on", "Creek A 1/04/2024 on", "Top A 6/05/2024 off"}));
        Form->btClose->click();
    }));
    // Only the order in force at OK is stored: 1, not the 4 chosen on the way.
    EXPECT_EQ(setting(), 1);
    EXPECT_EQ(Flags(), (QStringList{"10|A|False", "10|B|True", "10|C|True", "10|D|True", "11|A|True", "13|A|True"}));
    Run([&](TfrmCroppedAreasStatusMaint *Form) {
        EXPECT_EQ(Form->SortIndex(), 1);
        Form->btnCancel->click();
    });
}

TEST_F(CropStatusTest, FailedLoadOpensAnEmptyScreen)
{
    // Listing the sown areas needs this table, so the first insert into CropStatsWork fails.
    Exec(QStringLiteral("DROP TABLE CropRecs"));
    EXPECT_TRUE(Run([&](TfrmCroppedAreasStatusMaint *Form) {
        EXPECT_FALSE(Form->grd->isEnabled());
        EXPECT_FALSE(Form->qryGrid()->Active());
        Form->btClose->click();
    }));
    // Exactly one trap, from the crops step, shows that the OK click on the unloaded grid added no
    // second error.
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Routine, "TfrmCroppedAreasStatusMaint.RefreshGrid() - Crops");
    EXPECT_TRUE(Shell.Traps[0].Message.contains("\n\nINSERT INTO CropStatsWork")) << Shell.Traps[0].Message.toStdString();
    // The plantings were not loaded after the failure, and nothing was written.
    EXPECT_TRUE(WorkRows().isEmpty());
    EXPECT_EQ(Flags(), (QStringList{"10|A|True", "10|B|True", "10|C|True", "10|D|True", "11|A|True", "13|A|True"}));
}

} // namespace
