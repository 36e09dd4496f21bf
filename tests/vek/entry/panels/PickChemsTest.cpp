// The chemicals and seed dressings picker: seed dressings per tonne of seed with their costs (mode 1) and recomputed
// without a window (mode 2), a chosen chemical starting from no quantity, "N/A" targets for types without targets,
// Cancel restoring the rows; the register's chemicals (mode 0) with their targets and batches kept in the record
// tables, all of it as before after Cancel.
#include "tests/vek/entry/WizardSteps.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/BatchNoTracking.h"
#include "vek/db/Units.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/entry/panels/PickBatchNosForm.h"
#include "vek/entry/panels/PickChems.h"
#include "vek/entry/panels/PickTargets.h"
#include "vek/records/WorkTables.h"

#include <QPushButton>
#include <QTest>

namespace CF = CroppingFixture;

namespace {

// The job number under which the picker's rows are stored and looked up. Rows under another
// number, such as 7001 in the silent test, have to stay untouched.
constexpr int Key = 7000;
const QString Work = QStringLiteral("VekWorkLocal");

// Gives each test the same units and three consumables, then runs the picker through `Show` with a
// step that acts as the user while the window is open. Seed dressings are worked on in the work
// database, the register's rows in the record tables, so the queries below name `Work` only where
// the work database is meant.
class PickChemsTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        CF::Build();
        ExecValues(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric) VALUES (6, 'L', "
                                  "'Litres', 'L', 1, True), (7, 'mL', 'Millilitres', 'L', 0.001, True)"));
        // Comes after the insert, so that the refreshed list can take in the two units just added;
        // the costs below depend on their scales.
        Units::RefreshUnitsList();
        // Only 402 is applied in one unit (7, mL) and bought in another (6, L), so it alone makes
        // a cost depend on the unit scales. 401 and 301 use litres for both.
        ExecValues(QStringLiteral(
            "INSERT INTO Consumables (ClientID, ConID, Consumable, Type, ChemType, CurrentlyInUse, Cost, ApplUnits, "
            "PurchUnits) VALUES (1, 401, 'Vibrance', 2, 'S', -1, 10, 6, 6), (1, 402, 'Raxil', 2, 'S', -1, 4, 7, 6), "
            "(1, 301, 'Glyphosate', 2, 'H', -1, 8, 6, 6)"));
    }
    void TearDown() override
    {
        Units::DestroyUnitsList();
        TVekDataFixture::TearDown();
    }
    // Appends and posts one row the way a user would. The chemical goes in before the rate because
    // choosing a chemical sets the rate to 0; the other way round the rate given here would be
    // lost.
    static void Add(TPickChemicals *Form, int ConID, double Rate)
    {
        TovTable *t = Form->tbPickRecs();
        t->Append();
        t->FieldByName(QStringLiteral("ConId"))->SetAsInteger(ConID);
        t->FieldByName(QStringLiteral("Rate"))->SetAsFloat(Rate);
        t->Post();
    }
    // Stores dressings before the picker opens. Each tuple follows the column list: client, job,
    // chemical, rate, price, total. The total is written as given, so a test can start from a
    // stale one.
    static void Dressings(const QString &Rows)
    {
        ExecValues(
            QStringLiteral("INSERT INTO CropRecsSeedDressings (ClientID, JobNo, ConId, Rate, Cost, TotCst) VALUES ") +
                Rows,
            Work);
    }
    // Runs the picker for `Key` and returns its answer: true after OK or a silent run, false after
    // Cancel. `Cost` and `Count` are filled in by the picker. An empty `Step` is for the mode that
    // opens no window; in the others nothing would close it.
    bool Show(int Mode, const QString &Table, double SeedQuantity, const std::function<void(TPickChemicals *)> &Step,
              double &Cost, int &Count)
    {
        // Has to be set up before the call below, which does not return until the picker is
        // closed.
        if (Step)
            InNextModal<TPickChemicals>(Step);
        return PickChems::ShowPickChemicals(Mode, Table, Key, 45453, Cost, Count, SeedQuantity);
    }
};

TEST_F(PickChemsTest, SeedDressingsPerTonneOfSeedWithCosts)
{
    double cost = 0;
    int count = 0;
    QString caption, rateTitle, target;
    // Starts at a value the picker would not give, so the 0 expected later can only have come from
    // the field itself.
    double rateAfterChoice = -1;
    const bool ok = Show(
        1, QStringLiteral("CropRecsSeedDressings"), 5,
        [&](TPickChemicals *Form) {
            caption = Form->windowTitle();
            rateTitle = Form->tbPickRecs()->FieldByName(QStringLiteral("Rate"))->DisplayLabel();
            TovTable *t = Form->tbPickRecs();
            t->Append();
            // A rate entered before the chemical, there only to be wiped: the next line's choice
            // must bring it back to 0.
            t->FieldByName(QStringLiteral("Rate"))->SetAsFloat(3);
            t->FieldByName(QStringLiteral("ConId"))->SetAsInteger(401);
            rateAfterChoice = t->FieldByName(QStringLiteral("Rate"))->AsFloat();
            t->FieldByName(QStringLiteral("Rate"))->SetAsFloat(2);
            // A cell's editor holds the value without its unit, so that a cell tabbed through keeps it.
            for (const char *name : {"Rate", "Cost"}) {
                TField *field = t->FieldByName(QLatin1String(name));
                EXPECT_EQ(field->Text(), field->AsString()) << name;
                EXPECT_NE(field->DisplayText(), field->AsString()) << name;
            }
            t->Post();
            // Read before the next `Add`, which moves the table on to a new row.
            target = t->FieldByName(QStringLiteral("Target"))->AsString();
            // 500 mL per tonne at 4 a litre on 5 t: 10.
            Add(Form, 402, 500);
            Form->OK()->click();
        },
        cost, count);
    EXPECT_TRUE(ok);
    EXPECT_EQ(caption, QStringLiteral("Pick Applied Seed Dressings..."));
    EXPECT_EQ(rateTitle, QStringLiteral("Quantity~per Tonne of Seed"));
    EXPECT_EQ(rateAfterChoice, 0);
    EXPECT_EQ(target, QStringLiteral("N/A"));
    // 2 L per tonne at 10 a litre on 5 t of seed: 100.
    EXPECT_DOUBLE_EQ(cost, 110);
    // Both rows count, and the cost above is their sum, 100 + 10.
    EXPECT_EQ(count, 2);
    // The steps never set a job number, a total or the dressings' prices: 7000 comes from the key
    // handed to the picker, and the totals from the consumables' prices.
    EXPECT_EQ(
        QueryRows(QStringLiteral("SELECT ConId, Rate, TotCst, JobNo FROM CropRecsSeedDressings ORDER BY ConId"), true),
        (QStringList{"401|2|100|7000", "402|500|10|7000"}));
}

// Both rows start with a stale total of 999. The one under 7000 becomes 2 per tonne x 10 x 3 t =
// 60, and only that row enters the cost and the count.
TEST_F(PickChemsTest, SilentModeRecomputesFromTheSeedQuantity)
{
    Dressings(QStringLiteral("(1, 7000, 401, 2, 10, 999), (1, 7001, 401, 2, 10, 999)"));
    double cost = 0;
    int count = 0;
    EXPECT_TRUE(Show(2, QStringLiteral("CropRecsSeedDressings"), 3, nullptr, cost, count));
    EXPECT_DOUBLE_EQ(cost, 60);
    EXPECT_EQ(count, 1);
    // Another key's rows are not this picker's.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT JobNo, TotCst FROM CropRecsSeedDressings ORDER BY JobNo"), true),
              (QStringList{"7000|60", "7001|999"}));
}

// The stored total fits the inputs, 2 x 10 x 2 t = 40, so the figures handed back after Cancel can
// be compared with it directly.
TEST_F(PickChemsTest, CancelPutsTheDressingsBack)
{
    Dressings(QStringLiteral("(1, 7000, 401, 2, 10, 40)"));
    double cost = 0;
    int count = 0;
    EXPECT_FALSE(Show(
        1, QStringLiteral("CropRecsSeedDressings"), 2,
        [](TPickChemicals *Form) {
            Add(Form, 402, 100);
            // Leaves the row just added, so that the delete falls on the stored one and Cancel has
            // both an addition and a removal to undo.
            Form->tbPickRecs()->First();
            Form->tbPickRecs()->Delete();
            Form->btCancel()->click();
        },
        cost, count));
    // Cost and count are filled in after Cancel too, and describe the restored rows, not the
    // edited ones.
    EXPECT_DOUBLE_EQ(cost, 40);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ConId, Rate, TotCst FROM CropRecsSeedDressings"), true),
              QStringList{"401|2|40"});
}

TEST_F(PickChemsTest, RegisterChemicalsKeepTargetsAndBatchesAndCancelPutsAllBack)
{
    // A register row's herbicide with two targets and a batch, stored.
    ExecValues(QStringLiteral("INSERT INTO InvChemRecsDet (ClientID, JobNo, ConId, Rate, ChemRecsKey, BatchID, "
                              "ChemType, Target, BatchNo) VALUES (1, 7000, 301, 1.5, 81, 91, 'H', '(2 Selected)', "
                              "'G-1')"));
    ExecValues(QStringLiteral("INSERT INTO ChemRecsTgt (ClientID, ChemRecsKey, TargetID) VALUES (1, 81, 41), (1, 81, "
                              "42)"));
    ExecValues(
        QStringLiteral("INSERT INTO ChemRecsBatch (ClientID, BatchID, BatchNo, BatchPC, Quantity) VALUES (1, 91, "
                       "'G-1', 100, 15)"));
    const QStringList tables = {QStringLiteral("SELECT ConId, Rate, ChemRecsKey, BatchID FROM InvChemRecsDet"),
                                QStringLiteral("SELECT ChemRecsKey, TargetID FROM ChemRecsTgt ORDER BY TargetID"),
                                QStringLiteral("SELECT BatchID, BatchNo, Quantity FROM ChemRecsBatch")};
    // A snapshot of the three record tables, compared row by row at the end. Only the targets have
    // more than one row, so only their query needs a fixed order.
    QList<QStringList> before;
    for (const QString &sql : tables)
        before << QueryRows(sql);

    double cost = 0;
    int count = 0;
    // Filled in while the picker is open, because Cancel undoes the states they record.
    QString workTargets, recordTargetsAfterPost, recordBatchesAfterDelete;
    EXPECT_FALSE(Show(
        0, QStringLiteral("InvChemRecsDet"), 0,
        [&](TPickChemicals *Form) {
            TovTable *t = Form->tbPickRecs();
            EXPECT_EQ(Form->windowTitle(), QStringLiteral("Pick Applied Chemicals..."));
            EXPECT_TRUE(t->FieldByName(QStringLiteral("Target"))->Visible());
            EXPECT_FALSE(t->FieldByName(QStringLiteral("TotCst"))->Visible());
            // The stored row's targets are the work rows the targets picker edits.
            t->First();
            workTargets = Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecsTgtWork WHERE ChemRecsKey = 81"), Work);
            // One target fewer, posted: the record rows follow.
            ExecValues(QStringLiteral("DELETE FROM ChemRecsTgtWork WHERE TargetID = 42"), Work);
            // Deleting the work row alone is not what this checks: the edit and post of the
            // chemical's row carry its remaining target over to the record table. The changed
            // rate, 1.5 to 2, is one more thing for Cancel to put back.
            t->Edit();
            t->FieldByName(QStringLiteral("Rate"))->SetAsFloat(2);
            t->Post();
            recordTargetsAfterPost = Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecsTgt WHERE ChemRecsKey = 81"));
            // A new row, then the stored one deleted with its batch.
            Add(Form, 301, 1);
            // `Add` left the table on the new row; the batch to be deleted, 91, belongs to the
            // stored one.
            t->First();
            t->Delete();
            // The batch is gone from the record table while the picker is still open, so Cancel
            // has to write it back and cannot merely drop pending edits.
            recordBatchesAfterDelete = Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecsBatch WHERE BatchID = 91"));
            Form->btCancel()->click();
        },
        cost, count));
    EXPECT_EQ(workTargets, "2");
    EXPECT_EQ(recordTargetsAfterPost, "1");
    EXPECT_EQ(recordBatchesAfterDelete, "0");
    // Rows, targets and batches as they were.
    for (int i = 0; i < tables.size(); ++i)
        EXPECT_EQ(QueryRows(tables.at(i)), before.at(i)) << tables.at(i).toStdString();
    // The stored row alone; the one added before Cancel is not counted.
    EXPECT_EQ(count, 1);
}

TEST_F(PickChemsTest, AnUnknownModeIsRefused)
{
    double cost = 0;
    int count = 0;
    try {
        PickChems::ShowPickChemicals(3, QStringLiteral("CropRecsSeedDressings"), Key, 45453, cost, count, 1);
        // Reached only if the call returns without throwing, which would otherwise let the test
        // pass unnoticed.
        ADD_FAILURE() << "mode 3 opened";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("PickChemApplicationsAndTargets() - Unknown Pick Chem Mode"));
    }
}

// Runs the same register twice, once with a herbicide and once with a seed dressing, neither
// having a batch. Only the herbicide rule is made mandatory, so the question has to follow the
// kind of the row, not the mode of the picker.
TEST_F(PickChemsTest, OKAsksForAMissingBatchByTheRowsOwnKind)
{
    // Batches are required for herbicides only: the register's herbicide row without one is asked about, the
    // seed dressing of the same register is not.
    TInventoryBatchNoTracking *rules = BatchNoTracking::CreateInventoryBatchNoTracking(false);
    rules->Mandatory = true;
    rules->Chemicals.Herbicide.Mandatory = true;
    PadGlobals::InventoryInUse = true;
    const struct {
        int conID;
        bool asked;
    } cases[] = {{301, true}, {401, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.conID);
        // OK keeps its rows, so the herbicide of the first case would still be there in the second
        // and raise the question for the dressing.
        Exec(QStringLiteral("DELETE FROM InvChemRecsDet"));
        // Makes the message count below belong to this case alone.
        Shell.Messages.clear();
        // No: the picker stays; Yes: it closes.
        Shell.MessageAnswers = {VekMessage::mrNo, VekMessage::mrYes};
        bool stayed = false;
        double cost = 0;
        int count = 0;
        const bool ok = Show(
            0, QStringLiteral("InvChemRecsDet"), 0,
            [&](TPickChemicals *Form) {
                Add(Form, c.conID, 1);
                Form->OK()->click();
                // The question is answered from the prepared list during the click, so the
                // window's state already shows the outcome: still open after No, closed if nothing
                // was asked.
                stayed = Form->isVisible();
                if (stayed)
                    Form->OK()->click();
            },
            cost, count);
        EXPECT_TRUE(ok);
        EXPECT_EQ(stayed, c.asked);
        // The herbicide is asked about at both clicks, No then Yes, which makes two messages; the
        // dressing closes at the first click with none.
        EXPECT_EQ(Shell.Messages.size(), c.asked ? 2 : 0);
    }
    // The dressing's case uses neither of its two prepared answers, and they must not be left for
    // a later question.
    Shell.MessageAnswers.clear();
    PadGlobals::InventoryInUse = false;
    BatchNoTracking::FreeInventoryBatchNoTracking();
}

// The row carries its own price of 10, stored with a total of 40. Only re-reading the consumable's
// price after the list closes can give the 48 expected at the end.
TEST_F(PickChemsTest, ConfigureGivesTheRowsTheCurrentPrices)
{
    Dressings(QStringLiteral("(1, 7000, 401, 2, 10, 40)"));
    double cost = 0;
    int count = 0;
    bool listShown = false;
    EXPECT_TRUE(Show(
        1, QStringLiteral("CropRecsSeedDressings"), 2,
        [&](TPickChemicals *Form) {
            // The consumables list opens over the picker; the dressing's price changes there.
            auto poll = std::make_shared<std::function<void()>>();
            *poll = [&listShown, Form, poll] {
                auto *list = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                // No dialog, or the picker itself, means the list is not up yet: look again in 5
                // ms.
                if (!list || list == Form) {
                    QTimer::singleShot(5, *poll);
                    return;
                }
                listShown = true;
                // The price is changed in the table directly and the list is then rejected, so the
                // picker has to pick up new prices however the list was closed.
                dbUtil::ExecSQL(QStringLiteral("UPDATE Consumables SET Cost = 12 WHERE ConID = 401"));
                list->reject();
            };
            // Started before the click, since the click does not return while the list is open and
            // nothing else here would close it.
            QTimer::singleShot(0, *poll);
            Form->btnChems->click();
            Form->OK()->click();
        },
        cost, count));
    EXPECT_TRUE(listShown);
    // 2 L per tonne at 12 on 2 t.
    EXPECT_DOUBLE_EQ(cost, 48);
}

// Presses Space in two cells of one seed dressing row: the target cell must stay shut and the
// batch cell must open its picker.
TEST_F(PickChemsTest, SpaceOpensTheBatchesAndTheTargetsOnlyWhereTheyApply)
{
    // Shared flags: a picker's wait for a dialog that never opens may outlive the test.
    auto batchesOpened = std::make_shared<bool>(false), targetsOpened = std::make_shared<bool>(false);
    double cost = 0;
    int count = 0;
    Show(
        0, QStringLiteral("InvChemRecsDet"), 0,
        [&](TPickChemicals *Form) {
            Add(Form, 401, 1); // a seed dressing: no targets
            TDBGrid *grid = Form->TheGrid();
            // Finds a column by its field name, so the test does not depend on the order of the
            // columns; -1 if the grid does not show the field.
            const auto column = [grid](const char *Name) {
                for (int c = 0; c < grid->ColumnCount(); ++c)
                    if (grid->ColumnField(c)->FieldName() == QLatin1String(Name))
                        return c;
                return -1;
            };
            // Expected never to run. It is set up all the same, so that a targets picker opened by
            // mistake is recorded and closed instead of blocking the test.
            InNextModal<TPickTargetsForm>([targetsOpened](TPickTargetsForm *Targets) {
                *targetsOpened = true;
                Targets->reject();
            });
            grid->setCurrentIndex(grid->model()->index(0, column("Target")));
            QTest::keyClick(grid, Qt::Key_Space);
            // Set up before the key press, because the batch picker is modal and has to be closed
            // from within.
            InNextModal<TPickBatchNosForm>([batchesOpened](TPickBatchNosForm *Batches) {
                *batchesOpened = true;
                Batches->reject();
            });
            grid->setCurrentIndex(grid->model()->index(0, column("BatchNo")));
            QTest::keyClick(grid, Qt::Key_Space);
            Form->btCancel()->click();
        },
        cost, count);
    EXPECT_TRUE(*batchesOpened);
    EXPECT_FALSE(*targetsOpened);
}

} // namespace
