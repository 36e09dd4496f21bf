// The split of a harvest load over the job's areas: built by worked area (an area harvested on part of its crop
// included), positive quantities kept and the last area taking the remainder, the checks and their notes, the
// spreading below a typed row, and the editor with its total, OK refused on a mismatch and Cancel.
#include "tests/vek/entry/HarvestJobFixture.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"

#include "lib/ovcont/RightEdit.h"
#include "lib/ovdata/ovData.h"
#include "vek/entry/PickHarvQtyPerArea.h"
#include "vek/entry/panels/PickHarvQtyPerAreaForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace CF = CroppingFixture;
using namespace PickHarvQtyPerArea;

namespace {

const QString LocalWork = QStringLiteral("VekWorkLocal");
// The split key used by the tests as "the load". Rows under another key, such as 72, stand for a
// different load that must be left alone.
constexpr int Load = 71;

class HarvQtyPerAreaTest : public THarvestJobFixture {
protected:
    void SetUp() override
    {
        THarvestJobFixture::SetUp();
        // Creek is harvested on 30 of its 45: shares go by worked area (10 + 20 + 30), not crop area.
        AddArea(CF::PdkTop, QStringLiteral("Top"), 10, 10);
        AddArea(CF::PdkHill, QStringLiteral("Hill"), 20, 20);
        AddArea(CF::PdkCreek, QStringLiteral("Creek"), 45, 30);
    }
    // Sorting by area key gives the order Top (10), Creek (11), Hill (12), whereas the job lists
    // Top, Hill, Creek. Keep this in mind when reading expected rows: the area that takes the
    // remainder is Creek, last in the job but second here.
    static QStringList Rows(int Key = Load)
    {
        return QueryRows(
            QStringLiteral("SELECT PdkIDYearCropCode, Qty FROM HarvRecsQtyPerAreaWork WHERE HarvQtyPerAreaKey = %1 "
                           "ORDER BY HarvQtyPerAreaKey, PdkIDYearCropCode")
                .arg(Key),
            true);
    }
    // Takes one or more bracketed tuples of split key, area key and quantity, and writes them past
    // the code under test, so that rows can be set up which the build itself would not produce.
    static void Insert(const QString &Values)
    {
        ExecValues(QStringLiteral("INSERT INTO HarvRecsQtyPerAreaWork (HarvQtyPerAreaKey, PdkIDYearCropCode, Qty) "
                                  "VALUES ") +
                       Values,
                   LocalWork);
    }
};

TEST_F(HarvQtyPerAreaTest, TheBuildSpreadsByWorkedAreaKeepsPositiveQuantitiesAndGivesTheLastTheRemainder)
{
    // With 60 worked units, Top gets 100 x 10 / 60 = 16.67 and Hill 33.33. In the second case
    // Hill's 40 is kept and Top still gets its share of the full 100; Creek takes what is left,
    // 100 - 16.67 - 40 = 43.33. The total of 100.004 shows that amounts are settled at two
    // decimals, as the rows still sum to 100.
    const struct {
        const char *Name;
        QString Existing;
        double Total;
        QStringList Expected;
    } cases[] = {
        {"fresh", {}, 100, {"102024A|16.67", "112024A|50", "122024A|33.33"}},
        {"the second kept at 40", "(71, '122024A', 40)", 100, {"102024A|16.67", "112024A|43.33", "122024A|40"}},
        // A non-positive quantity is built again; a row of an area not in the job goes, other loads stay.
        {"zero rebuilt, stale removed",
         "(71, '122024A', 0), (71, '992024A', 5), (72, '102024A', 9)",
         100.004,
         {"102024A|16.67", "112024A|50", "122024A|33.33"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        ExecValues(QStringLiteral("DELETE FROM HarvRecsQtyPerAreaWork"), LocalWork);
        if (!c.Existing.isEmpty())
            Insert(c.Existing);
        // A result of -1 means that nothing is wrong with the split; a failed check gives 0
        // instead.
        EXPECT_EQ(ValidateHarvQtyPerArea(Load, QStringLiteral("t"), vfBuild, QString(), c.Total), -1);
        EXPECT_EQ(Rows(), c.Expected);
        EXPECT_DOUBLE_EQ(GetAllocatedQtyTotal(Load), 100);
    }
    // This row was inserted by the last case, which is why the check stands after the loop:
    // earlier passes empty the table.
    EXPECT_EQ(Rows(72), QStringList{"102024A|9"});
    EXPECT_TRUE(QueryRows(QStringLiteral("SELECT AreaDisplay FROM HarvRecsQtyPerAreaWork WHERE PdkIDYearCropCode = "
                                         "'112024A' AND HarvQtyPerAreaKey = 71"),
                          true)
                    .value(0)
                    .startsWith(QStringLiteral("Creek (North)  ")));

    // One area always holds the load's total, a positive quantity included.
    while (WizardData().AreaList->Count() > 1)
        WizardData().AreaList->Remove(WizardData().AreaList->Items(1));
    // The job's totals are worked out again once the areas are removed, so that Top's share is
    // taken of its own 10 and not of the former 60.
    PadWizGlobals::CalcJobAreaTotals();
    // Top still holds a positive 16.67 from the last case. With several areas that would be kept;
    // as the sole area it is replaced by the whole 80.
    ValidateHarvQtyPerArea(Load, QStringLiteral("t"), vfBuild, QString(), 80);
    EXPECT_EQ(Rows(), QStringList{"102024A|80"});
}

TEST_F(HarvQtyPerAreaTest, TheCheckComparesTwoDecimalSumsAndNotesMismatchesAndNegatives)
{
    const QString tail = QStringLiteral(
        "\n\nPlease adjust your quantities per area to match the total quantity for this load before proceeding.");
    // The sum is rounded before it is compared, so 49.999 + 50 passes as 100 and 49.99 + 50 fails.
    // The negative case adds up exactly, 120 - 20 = 100, and is refused all the same, with a note
    // even though vfShowMismatch is not set. Without vfCheck a short split of 1 is let through.
    const struct {
        const char *Name;
        QString Rows;
        unsigned Flags;
        double Result;
        QString Note;
    } cases[] = {
        {"99.999 rounds to the total",
         "(71, '102024A', 49.999), (71, '112024A', 50)",
         vfCheck | vfShowMismatch,
         -1,
         {}},
        {"99.99 is short", "(71, '102024A', 49.99), (71, '112024A', 50)", vfCheck | vfShowMismatch, 0,
         QStringLiteral("Load ID : None\n\nYou have specified a total allocation of quantities over your selected "
                        "areas of...\n\n99.99 t\n\nThe total quantity for this load is...\n\n100 t") +
             tail},
        {"short but not shown", "(71, '102024A', 49.99), (71, '112024A', 50)", vfCheck, 0, {}},
        {"negative, always noted", "(71, '102024A', 120), (71, '112024A', -20)", vfCheck, 0,
         QStringLiteral("Load ID : None\n\nYou have Negative quantities assigned for an Area.") + tail},
        {"nothing checked", "(71, '102024A', 1)", 0, -1, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        ExecValues(QStringLiteral("DELETE FROM HarvRecsQtyPerAreaWork"), LocalWork);
        Insert(c.Rows);
        Shell.Messages.clear();
        EXPECT_EQ(ValidateHarvQtyPerArea(Load, QStringLiteral("t"), c.Flags, QString(), 100), c.Result);
        ASSERT_EQ(Shell.Messages.size(), c.Note.isEmpty() ? 0 : 1);
        if (!c.Note.isEmpty()) {
            EXPECT_EQ(Shell.Messages[0].Text, c.Note);
            EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Validating Harvest Quantities Per Area"));
        }
    }
    EXPECT_TRUE(HasNegativeAllocations(Load) == false);
    // With vfSum the result is the allocated sum and not a verdict: the 1 is the quantity left by
    // the last case. A key without rows sums to 0.
    EXPECT_DOUBLE_EQ(ValidateHarvQtyPerArea(Load, QStringLiteral("t"), vfSum, QString(), 100), 1);
    EXPECT_DOUBLE_EQ(GetAllocatedQtyTotal(999), 0);
}

TEST_F(HarvQtyPerAreaTest, SpreadingKeepsTheRowsAboveAndSharesTheRestBelowByArea)
{
    // From is the zero-based row at which spreading starts. In the first case the 20 above is
    // fixed, leaving 80 for areas of 20 and 30: 80 x 20 / 50 = 32 and 48. When the rows above
    // exceed the total, those below become 0 and not negative. The lists are compared exactly, so
    // the results have to come out rounded to two decimals.
    const struct {
        const char *Name;
        QList<double> Before;
        int From;
        double Total;
        QList<double> After;
    } cases[] = {
        {"20 typed in the first row", {20, 0, 0}, 1, 100, {20, 32, 48}},
        {"a changed total re-spreads every row", {20, 32, 48}, 0, 90, {15, 30, 45}},
        {"rows above take more than the total", {120, 5, 5}, 1, 100, {120, 0, 0}},
        {"thirds", {0, 0, 0}, 0, 100, {16.67, 33.33, 50}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        QList<double> q = c.Before;
        ProRateFrom(q, {10, 20, 30}, c.From, c.Total, 60);
        EXPECT_EQ(q, c.After);
    }
}

class HarvQtyPerAreaFormTest : public HarvQtyPerAreaTest {
protected:
    // Runs Step inside the editor's modal loop and returns whether the editor was accepted. Total
    // goes in as the load's quantity and comes back changed only after an accepted OK.
    static bool Show(const std::function<void(TPickHarvQtyPerAreaForm &)> &Step, double &Total)
    {
        QTimer::singleShot(0, [Step] {
            auto *form = qobject_cast<TPickHarvQtyPerAreaForm *>(QApplication::activeModalWidget());
            ASSERT_TRUE(form);
            Step(*form);
            // A step that leaves the editor open, for instance because OK was refused, is ended
            // with Cancel. Without this the modal call would not return and the test would hang.
            if (QApplication::activeModalWidget() == form)
                form->btCancel()->click();
        });
        return ShowPickHarvQtyPerArea(Load, QString(), QStringLiteral("t"), Total);
    }
    // Edits the row through the form's own table, as a user would, so the form can react; an SQL
    // update of the work table would go past it.
    static void Type(TPickHarvQtyPerAreaForm &Form, const QString &AreaKey, double Qty)
    {
        TovTable *t = Form.tbPickRecs();
        for (t->First(); !t->Eof(); t->Next())
            if (t->FieldByName(QStringLiteral("PdkIDYearCropCode"))->AsString() == AreaKey)
                break;
        t->Edit();
        t->FieldByName(QStringLiteral("Qty"))->SetAsFloat(Qty);
        t->Post();
    }
};

TEST_F(HarvQtyPerAreaFormTest, AutomaticAllocationSpreadsBelowTheTypedRowAndATotalChangeSpreadsAll)
{
    double total = 100;
    EXPECT_TRUE(Show(
        [](TPickHarvQtyPerAreaForm &Form) {
            EXPECT_EQ(Form.windowTitle(), QStringLiteral("Assign Harvest Quantities per Area per Load ID"));
            EXPECT_EQ(Form.lblTitle->text(), QStringLiteral("Load ID : None"));
            EXPECT_EQ(Form.lblTotUnits->text(), QStringLiteral("100 t allocated"));
            // Rows in table order: Top 10, Creek 30, Hill 20.
            Form.cbxAutoMode->setChecked(true);
            // Top is the first row, so both others lie below it and share the remaining 80 by
            // area: Creek 80 x 30 / 50 = 48 and Hill 32.
            Type(Form, QStringLiteral("102024A"), 20);
            EXPECT_EQ(Rows(), (QStringList{"102024A|20", "112024A|48", "122024A|32"}));
            if (const QString dir = qEnvironmentVariable("VEK_SHOT_DIR"); !dir.isEmpty())
                Form.grab().save(dir + QStringLiteral("/harvest-qty-per-area.png"));
            // A new total starts the spreading from the top, so the 20 typed before is not kept:
            // 90 gives 15, 45 and 30.
            Form.edTotUnits->SetValue(90);
            EXPECT_EQ(Rows(), (QStringList{"102024A|15", "112024A|45", "122024A|30"}));
            EXPECT_EQ(Form.lblTotUnits->text(), QStringLiteral("90 t allocated"));
            Form.OK()->click();
        },
        total));
    EXPECT_DOUBLE_EQ(total, 90);
    EXPECT_EQ(Rows(), (QStringList{"102024A|15", "112024A|45", "122024A|30"}));
}

TEST_F(HarvQtyPerAreaFormTest, OkRefusesAMismatchAndCancelRestoresTheBuiltRows)
{
    Insert(QStringLiteral("(71, '122024A', 40)"));
    double total = 100;
    EXPECT_FALSE(Show(
        [this](TPickHarvQtyPerAreaForm &Form) {
            // Built around the kept 40; without automatic allocation a typed row changes nothing else.
            EXPECT_EQ(Rows(), (QStringList{"102024A|16.67", "112024A|43.33", "122024A|40"}));
            // The sum is now 10 + 43.33 + 40 = 93.33, which is 6.67 short of the load and makes
            // the coming OK fail.
            Type(Form, QStringLiteral("102024A"), 10);
            EXPECT_EQ(Form.lblTotUnits->text(), QStringLiteral("93.33 t allocated"));
            Shell.Messages.clear();
            Form.OK()->click();
            // The refused OK must leave the editor open with the typed figures. Show then presses
            // Cancel, which is where the false result comes from.
            EXPECT_TRUE(Form.isVisible());
            ASSERT_EQ(Shell.Messages.size(), 1);
            EXPECT_TRUE(Shell.Messages[0].Text.contains(QStringLiteral("\n\n93.33 t\n\n")));
        },
        total));
    EXPECT_DOUBLE_EQ(total, 100);
    // Cancel returns to the rows built when the editor opened, not to the single row inserted
    // before that. The typed 10 is gone and the caller's total is still 100.
    EXPECT_EQ(Rows(), (QStringList{"102024A|16.67", "112024A|43.33", "122024A|40"}));
}

} // namespace
