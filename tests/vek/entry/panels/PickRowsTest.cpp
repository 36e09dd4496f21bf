// The row picker over two plantings of the vines paddock: what OK keeps of the picks (all or none keeps nothing,
// per planting the same), the job's counts and worked areas (capped by the area's own size), Cancel, the labour
// mode's rows per worker, the sort orders kept between openings, Shift ranges and Ctrl toggles, and the labour
// picker opening it from a worker's Rows cell.
#include "tests/vek/entry/WizardSteps.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/db/Settings.h"
#include "vek/db/Version.h"
#include "vek/entry/panels/PickLabour.h"
#include "vek/entry/panels/PickRows.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/records/VineRows.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <sqlite3.h>

namespace CF = CroppingFixture;

namespace {

// The alias of the work database. The picks live there in JobRowRecs and LabrRowRecs, while the
// plantings and their rows are set up in the main data, so a statement on a pick table has to name
// this alias.
const QString Work = QStringLiteral("VekWorkLocal");

// Each test starts from the same five vine rows and two areas in the shared wizard data, opens the
// picker on them, and then reads the result from the work tables and from WizardData(). Picks
// carry over from one opening to the next through JobRowRecs, so a test that opens the picker
// several times has to empty that table whenever it wants a fresh start.
class PickRowsTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // The sort order is a per-user setting.
        CF::BuildWithSettingsIn({1});
        // Planting 1: rows 1-3 of 100, 120 and 50 plants; planting 2: rows 4 and 5 of 200 plants (spacing 3 x 1.5).
        ExecValues(QStringLiteral("INSERT INTO PerennialCrops (AutoRecID, ClientID, PdkID, CropID, VarietyID, Area, "
                                  "CropYear) VALUES (2, 1, %1, %2, %3, 5, '2012')")
                       .arg(CF::PdkVines)
                       .arg(CF::CropShiraz)
                       .arg(CF::VarietyShiraz));
        // There is no WHERE, so both plantings get the same spacing and a plant stands for 3 x 1.5
        // = 4.5 square metres. The expected areas all follow from this: row 1 with 100 plants is
        // 450 square metres, or 0.045 ha.
        Exec(QStringLiteral("UPDATE PerennialCrops SET RowSpacing = 3, PlantsPerMetre = 1.5"));
        // One section per planting, which makes sorting by section and sorting by planting give
        // the same row order.
        ExecValues(QStringLiteral("INSERT INTO PerennialRowSections (ClientID, PerennialID, SectionID, SectionNumber) "
                                  "VALUES (1, 1, 71, 1), (1, 2, 72, 2)"));
        ExecValues(QStringLiteral("INSERT INTO PerennialRowDetail (ClientID, PerennialID, SectionID, RowID, RowNumber, "
                                  "VineSpace) VALUES (1, 1, 71, 1, '01', 100), (1, 1, 71, 2, '02', 120), "
                                  "(1, 1, 71, 3, '03', 50), (1, 2, 72, 4, '04', 200), (1, 2, 72, 5, '05', 200)"));
        TWizardData &d = WizardData();
        // WizardData() is shared state that outlives a test, so it is emptied before the two areas
        // go in. Their order fixes the indexes used later: 0 is planting 1 and 1 is planting 2.
        d.Reset();
        d.RowsJobNo = 900;
        d.AreaList->Add(Planting(1, 15));
        d.AreaList->Add(Planting(2, 5));
    }
    void TearDown() override
    {
        WizardData().Reset();
        TVekDataFixture::TearDown();
    }
    // Builds one area of the vines paddock. WorkedArea starts at the full size, so an expected
    // value such as 0.122 can only appear once OK has written it. Sizes of 15 and 5 ha are far
    // above what the rows cover, which keeps the cap out of play until a test lowers CropArea.
    static std::unique_ptr<TAreaInfo> Planting(int PerennialID, double Area)
    {
        auto a = std::make_unique<TAreaInfo>();
        a->FarmID = CF::FarmSouth;
        a->PdkID = CF::PdkVines;
        a->Year = CF::SeasonNew;
        a->CropCode = QStringLiteral("A");
        a->PerennialID = PerennialID;
        a->CropArea = Area;
        a->WorkedArea = Area;
        return a;
    }
    // RowIDs of the work table's rows of the filter, with their pick.
    static QStringList WorkRows(const QString &Table = QStringLiteral("JobRowRecs"))
    {
        // A row comes back as its fields joined by a bar: "4|1" is row 4 picked. For LabrRowRecs
        // the worker goes in front, so "5|2|1" is worker 5 on row 2. The IIF turns the stored -1
        // into 1, so the expectations don't depend on how true is stored.
        return QueryRows(
            QStringLiteral("SELECT %1RowID, IIF(IsSelected <> 0, 1, 0) FROM %2 ORDER BY %1RowID")
                .arg(Table == QLatin1String("LabrRowRecs") ? QStringLiteral("LabrID, ") : QString(), Table),
            true);
    }
    // Picks the rows (by RowID) as the grid's selection, the way a click hands it over.
    static void Pick(TPickRowsForm &Form, const QList<int> &RowIDs)
    {
        TovTable *t = Form.tbPickRecs();
        // The old selection has to go first, because the loop below only adds rows. An empty list
        // therefore leaves nothing picked.
        Form.TheGrid()->UnselectAllRows();
        // RecNo counts from 1 and grid rows from 0, hence the minus one. The loop moves the
        // table's cursor and leaves it at the end, so a caller that needs a current row has to
        // call First() again.
        for (t->First(); !t->Eof(); t->Next())
            if (RowIDs.contains(t->FieldByName(QStringLiteral("RowID"))->AsInteger()))
                Form.TheGrid()->SetRowSelected(t->RecNo() - 1, true);
    }
    static double Worked(int Index) { return WizardData().AreaList->Items(Index)->WorkedArea; }
};

// The areas are plants x 4.5 / 10000, rounded to three decimals: planting 1 whole is 270 plants,
// 0.1215, giving 0.122, and planting 2 whole is 400 plants, giving 0.18. In the last case row 2
// gives 120 plants or 0.054, and row 5 gives 200 plants or 0.09.
TEST_F(PickRowsTest, OkKeepsOnlyPartlyPickedPlantingsAndSetsTheJobsCounts)
{
    const struct {
        const char *Name;
        QList<int> Picked;
        QStringList Kept;
        int Rows, Plants;
        double Worked1, Worked2;
    } cases[] = {
        // Nothing or everything picked means all rows: nothing kept, the areas' rows counted.
        {"none", {}, {}, 5, 670, 0.122, 0.18},
        {"all", {1, 2, 3, 4, 5}, {}, 5, 670, 0.122, 0.18},
        // Planting 1 whole and one row of planting 2: only planting 2's pick is kept.
        {"one whole, one part", {1, 2, 3, 4}, {"4|1"}, 4, 470, 0.122, 0.09},
        {"two parts", {2, 5}, {"2|1", "5|1"}, 2, 320, 0.054, 0.09},
    };
    for (const auto &c : cases) {
        // Picks kept by the case before would be marked again on opening and would change the "5
        // out of 5" expected below.
        Exec(QStringLiteral("DELETE FROM JobRowRecs"), Work);
        TPickRowsForm form(0, 0, QString());
        ASSERT_TRUE(form.Prepare()) << c.Name;
        form.show();
        // Nothing is picked yet, and the summary already counts every row, the same reading of an
        // empty pick that OK applies.
        EXPECT_EQ(form.stRows->text(), QStringLiteral("5 out of 5")) << c.Name;
        Pick(form, c.Picked);
        form.OK()->click();
        EXPECT_EQ(form.result(), int(QDialog::Accepted)) << c.Name;
        EXPECT_EQ(WorkRows(), c.Kept) << c.Name;
        EXPECT_EQ(WizardData().SelectedRows, c.Rows) << c.Name;
        EXPECT_EQ(WizardData().SelectedPlants, c.Plants) << c.Name;
        EXPECT_DOUBLE_EQ(Worked(0), c.Worked1) << c.Name;
        EXPECT_DOUBLE_EQ(Worked(1), c.Worked2) << c.Name;
    }
    // Rows covering more than the area's own size give the area's own size; a whole paddock counts all its
    // plantings' rows and is capped by its arable area.
    Exec(QStringLiteral("DELETE FROM JobRowRecs"), Work);
    // Row 4 alone covers 200 x 4.5 = 900 square metres, or 0.09 ha, so a size of 0.05 makes the
    // cap bite for planting 2. Planting 1 with row 1 stays at its uncapped 0.045.
    WizardData().AreaList->Items(1)->CropArea = 0.05;
    {
        TPickRowsForm form(0, 0, QString());
        ASSERT_TRUE(form.Prepare());
        form.show();
        Pick(form, {1, 4});
        form.OK()->click();
    }
    EXPECT_DOUBLE_EQ(Worked(0), 0.045);
    EXPECT_DOUBLE_EQ(Worked(1), 0.05);
    Exec(QStringLiteral("DELETE FROM JobRowRecs"), Work);
    WizardData().AreaList->ClearAndFree();
    // A perennial ID of -1 with crop code "#" makes the area a whole paddock. Its crop area is 0,
    // so the limit has to come from AArea instead.
    auto paddock = Planting(-1, 0);
    paddock->CropCode = QStringLiteral("#");
    paddock->AArea = 0.1;
    // The list takes over the area here and the local pointer is empty afterwards, so later checks
    // go through the list.
    WizardData().AreaList->Add(std::move(paddock));
    // Row 1 gives 0.045, below the limit. Rows 2, 4 and 5 hold 520 plants, which would be 0.234
    // ha, and are cut to the arable 0.1.
    for (const auto &[picked, worked] : {std::pair{QList<int>{1}, 0.045}, std::pair{QList<int>{2, 4, 5}, 0.1}}) {
        TPickRowsForm form(0, 0, QString());
        ASSERT_TRUE(form.Prepare());
        form.show();
        EXPECT_EQ(form.stPlants->text(), QStringLiteral("670 out of 670"));
        Pick(form, picked);
        form.OK()->click();
        EXPECT_DOUBLE_EQ(Worked(0), worked);
        Exec(QStringLiteral("DELETE FROM JobRowRecs"), Work);
    }
    // Without any planting to pick from nothing is shown.
    WizardData().AreaList->ClearAndFree();
    TPickRowsForm empty(0, 0, QString());
    EXPECT_FALSE(empty.Prepare());
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

// The picker writes picks to the work table while it is open, so Cancel has to restore the rows
// found on opening. The earlier picks use job 900, the number SetUp put in RowsJobNo.
TEST_F(PickRowsTest, CancelPutsTheRowsBackAndTotalsFollowThePicks)
{
    // An earlier pick of rows 2 and 5.
    ExecValues(
        QStringLiteral("INSERT INTO JobRowRecs (JobNo, PdkID, PerennialID, SectionID, SectionNumber, RowID, "
                       "RowNumber, VineSpace, RowSpacing, PlantsPerMetre, IsSelected) VALUES "
                       "(900, 13, 1, 71, 1, 2, '02', 120, 3, 1.5, -1), (900, 13, 2, 72, 2, 5, '05', 200, 3, 1.5, -1)"),
        Work);
    const QStringList before = WorkRows();
    // Both start with values the test doesn't expect, so false and 1 at the end prove that the
    // call returned and that the step inside the dialog ran.
    bool accepted = true;
    int rows = -1;
    // The arguments are the steps to run in the dialog, the call that blocks while it is open, the
    // check that the picker is the active modal window, and a way to close it so that a stuck
    // dialog can't hang the run.
    RunModalSteps(
        {[&] {
            auto *form = qobject_cast<TPickRowsForm *>(QApplication::activeModalWidget());
            // The earlier pick is marked again and counted.
            EXPECT_EQ(form->TheGrid()->SelectedRows().size(), 2);
            EXPECT_EQ(form->stRows->text(), QStringLiteral("2 out of 5"));
            EXPECT_EQ(form->stPlants->text(), QStringLiteral("320 out of 670"));
            EXPECT_EQ(form->stArea->text(), QStringLiteral("0.144 Ha."));
            // Clearing everything first makes the count predictable: toggling the first row then
            // gives exactly one pick, whatever was marked before. It also changes both earlier
            // picks, which gives Cancel something to undo.
            form->SelectAll(false);
            form->tbPickRecs()->First();
            form->ToggleCurrent();
            EXPECT_EQ(form->stRows->text(), QStringLiteral("1 out of 5"));
            rows = form->SelRows;
            form->btCancel()->click();
        }},
        [&] { return accepted = PickRows::ShowPickJobRows(); },
        [] { return qobject_cast<TPickRowsForm *>(QApplication::activeModalWidget()) != nullptr; },
        [] {
            if (auto *form = qobject_cast<TPickRowsForm *>(QApplication::activeModalWidget()))
                form->reject();
        });
    EXPECT_FALSE(accepted);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(WorkRows(), before);
    // The area filter is the picker's own: nothing of it is left.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Filter_Areas")), QStringLiteral("0"));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

// Job picks and labour picks are copied from the work tables to the main data inside a transaction
// opened by the caller. A rollback must remove both kinds of record together and leave the work
// tables as they were, so that the same picks can be saved again.
TEST_F(PickRowsTest, PickedRowsAreSavedInTheCallersTransaction)
{
    // The flags are global to the program, so they are saved here and put back at the end to keep
    // later tests unaffected.
    const Version::TVersionFlags saved = Version::Flags();
    const bool savedInUse = PadGlobals::RowSelectionInUse;
    Version::Flags().Horticulture = true;
    Version::Flags().UseCropOnly = false;
    PadGlobals::RowSelectionInUse = true;
    {
        TPickRowsForm form(0, 0, QString());
        ASSERT_TRUE(form.Prepare());
        form.show();
        Pick(form, {2, 5});
        form.OK()->click();
    }
    {
        TPickRowsForm form(31, 5, QStringLiteral("Ann"));
        ASSERT_TRUE(form.Prepare());
        form.show();
        Pick(form, {2});
        form.OK()->click();
    }
    ASSERT_EQ(WorkRows(), (QStringList{"2|1", "5|1"}));
    ASSERT_EQ(WorkRows(QStringLiteral("LabrRowRecs")), QStringList{"5|2|1"});
    // The picks were made under job 900 but are stored under 950, so the save has to use the
    // wizard's job number and not the one the work rows were picked with.
    WizardData().JobNo = 950;
    WizardData().EntryRowCount = 1;
    // Gives stored job rows and stored labour rows as one text: "2/1" is rows 2 and 5 for the job
    // and row 2 for the worker.
    const auto stored = [this]() -> QString {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM JobRowRecs WHERE JobNo = 950")) + QLatin1Char('/') +
               Scalar(QStringLiteral("SELECT COUNT(*) FROM LabrRowRecs WHERE JobNo = 950 AND WorkRecsKey = 77"));
    };
    TovDatabase db;
    db.SetDatabaseName(QStringLiteral("PickRows"));
    db.SetAliasName(QStringLiteral("VekLocal"));
    db.StartTransaction();
    // The first number is the line's key in the work table and the second the key its rows are
    // stored under, which is why stored() looks for 77 and not 31.
    PadGlobals::InsertLabrRowDetails(31, 77);
    PadGlobals::UpdateJobRowDetails();
    EXPECT_EQ(stored(), QStringLiteral("2/1"));
    db.Rollback();
    // The job's save failed: no row records of it are left, and the picks are still there for the next try.
    EXPECT_EQ(stored(), QStringLiteral("0/0"));
    EXPECT_EQ(WorkRows(), (QStringList{"2|1", "5|1"}));
    // The second attempt repeats the same calls without picking again. Ending at "2/1" shows that
    // the rollback used up none of the picks and that nothing was stored twice.
    db.StartTransaction();
    PadGlobals::InsertLabrRowDetails(31, 77);
    PadGlobals::UpdateJobRowDetails();
    db.Commit();
    EXPECT_EQ(stored(), QStringLiteral("2/1"));
    Version::Flags() = saved;
    PadGlobals::RowSelectionInUse = savedInUse;
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

// OK works in two stages: it drops the unpicked rows, then clears the marks of plantings that were
// picked whole. The failure is placed in the second stage, so row 4 must be gone while rows 1 to 3
// are still marked.
TEST_F(PickRowsTest, AFailedOkStillDropsTheUnpickedRows)
{
    TPickRowsForm form(0, 0, QString());
    ASSERT_TRUE(form.Prepare());
    form.show();
    // Planting 1 picked whole, row 5 of planting 2: normalising planting 1 fails.
    Pick(form, {1, 2, 3, 5});
    // Triggers are outside the program's dialect: a connection of its own puts one into the work file.
    const auto raw = [this](const char *SQL) {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(WorkFile().toUtf8().constData(), &db), SQLITE_OK);
        const int rc = sqlite3_exec(db, SQL, nullptr, nullptr, nullptr);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << SQL;
    };
    // It goes in after Pick() and is dropped straight after the click, so only OK's own updates
    // run into it. ABORT undoes the failing statement alone, so rows deleted by an earlier
    // statement stay deleted.
    raw("CREATE TRIGGER PickFails BEFORE UPDATE OF IsSelected ON JobRowRecs WHEN NEW.IsSelected = 0 BEGIN "
        "SELECT RAISE(ABORT, 'injected'); END");
    form.OK()->click();
    raw("DROP TRIGGER PickFails");
    EXPECT_NE(form.result(), int(QDialog::Accepted));
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_TRUE(Shell.TrapTexts().join('\n').contains(QLatin1String("injected")))
        << Shell.TrapTexts().join('\n').toStdString();
    EXPECT_EQ(WorkRows(), (QStringList{"1|1", "2|1", "3|1", "5|1"}));
}

// In labour mode the picker is opened with a line key and a worker, lists the job's picked rows
// instead of the whole paddock, and stores the choice under that worker. Two workers may therefore
// hold different rows of the same line.
TEST_F(PickRowsTest, LabourRowsArePerWorkerOutOfTheJobsRows)
{
    // The job covers rows 1, 2 and 4; worker 5 of line 31 did row 1.
    ExecValues(
        QStringLiteral("INSERT INTO JobRowRecs (JobNo, PdkID, PerennialID, SectionID, SectionNumber, RowID, "
                       "RowNumber, VineSpace, RowSpacing, PlantsPerMetre, IsSelected) VALUES "
                       "(900, 13, 1, 71, 1, 1, '01', 100, 3, 1.5, -1), (900, 13, 1, 71, 1, 2, '02', 120, 3, 1.5, -1), "
                       "(900, 13, 2, 72, 2, 4, '04', 200, 3, 1.5, -1)"),
        Work);
    {
        TPickRowsForm form(31, 5, QStringLiteral("Ann"));
        ASSERT_TRUE(form.Prepare());
        form.show();
        EXPECT_EQ(form.lblHeader->text(), QStringLiteral("Ann : Select the Rows worked"));
        EXPECT_EQ(form.tbPickRecs()->RecordCount(), 3);
        EXPECT_EQ(form.stRows->text(), QStringLiteral("3 out of 3"));
        Pick(form, {1});
        form.OK()->click();
    }
    int rows = 0, plants = 0;
    RunModalSteps(
        {[] {
            auto *form = qobject_cast<TPickRowsForm *>(QApplication::activeModalWidget());
            // Select All followed by taking out the first row leaves rows 2 and 4: 2 rows and 120
            // + 200 = 320 plants, the figures handed back through the two reference arguments.
            form->SelectAll(true);
            EXPECT_EQ(form->stRows->text(), QStringLiteral("3 out of 3"));
            form->tbPickRecs()->First();
            form->ToggleCurrent();
            form->OK()->click();
        }},
        [&] { return PickRows::ShowPickLabourRows(31, 6, QStringLiteral("Bob"), rows, plants); },
        [] { return qobject_cast<TPickRowsForm *>(QApplication::activeModalWidget()) != nullptr; },
        [] {
            if (auto *form = qobject_cast<TPickRowsForm *>(QApplication::activeModalWidget()))
                form->reject();
        });
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(plants, 320);
    // Worker 6's Select All left worker 5's row alone.
    EXPECT_EQ(WorkRows(QStringLiteral("LabrRowRecs")), (QStringList{"5|1|1", "6|2|1", "6|4|1"}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(PickRowsTest, SortOrdersAreKeptAndClicksPickRanges)
{
    // Joins the leftmost column's field name to the row numbers in table order. logicalIndex(0)
    // asks which column is shown first, so the check notices that the sorted column has been moved
    // to the front.
    const auto order = [](TPickRowsForm &Form) {
        QStringList rows;
        TovTable *t = Form.tbPickRecs();
        for (t->First(); !t->Eof(); t->Next())
            rows << t->FieldByName(QStringLiteral("RowNumber"))->AsString();
        const QString first =
            Form.TheGrid()->ColumnField(Form.TheGrid()->horizontalHeader()->logicalIndex(0))->FieldName();
        return QString(first + QLatin1Char(':') + rows.join(u','));
    };
    // Row numbers that sort differently from the plantings' order.
    Exec(QStringLiteral("UPDATE PerennialRowDetail SET RowNumber = '9' WHERE RowID = 1"));
    {
        TPickRowsForm form(0, 0, QString());
        ASSERT_TRUE(form.Prepare());
        form.show();
        EXPECT_EQ(order(form), QStringLiteral("PerennialID:02,03,9,04,05"));
        // Row numbers are text and compare character by character, so "9" comes after "05".
        form.SetSortIndex(2);
        EXPECT_EQ(order(form), QStringLiteral("RowNumber:02,03,04,05,9"));
        form.SetSortIndex(3);
        // The rows come out as they did by planting, since each planting has one section. Only the
        // leading column tells the two orders apart.
        EXPECT_EQ(order(form), QStringLiteral("SectionNumber:02,03,9,04,05"));
        // The clicks below count on this order: grid rows 0, 1 and 2 are row numbers 02, 03 and
        // 04.
        form.SetSortIndex(2);

        // Click the first row, Shift+click the third, Ctrl+click the second: rows 1 and 3 of the grid.
        TDBGrid *grid = form.TheGrid();
        ASSERT_TRUE(grid->isEnabled());
        // visualRect() is in viewport coordinates, so the clicks are sent to the viewport and not
        // to the grid itself.
        const auto at = [grid](int Row) { return grid->visualRect(grid->Model()->index(Row, 0)).center(); };
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at(0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, at(2));
        EXPECT_EQ(form.stRows->text(), QStringLiteral("3 out of 5"));
        // The range holds 02, 03 and 04, and Ctrl+click takes 03 out again without touching the
        // others. The query then finds 02 and 04 in the work table, so picks are written at once
        // and not only on OK.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, at(1));
        EXPECT_EQ(form.stRows->text(), QStringLiteral("2 out of 5"));
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT RowNumber FROM JobRowRecs WHERE IsSelected <> 0 ORDER BY RowNumber"),
                            true),
                  (QStringList{"02", "04"}));
        // Space flips the current row.
        QTest::keyClick(grid, Qt::Key_Space);
        EXPECT_EQ(form.stRows->text(), QStringLiteral("3 out of 5"));
        // The screenshot is optional and needs another sort order, which becomes the last one
        // chosen. That is why the final check expects 1 when the variable is set and 2 otherwise.
        if (const QString dir = qEnvironmentVariable("VEK_SHOT_DIR"); !dir.isEmpty()) {
            form.SetSortIndex(1);
            form.grab().save(dir + QStringLiteral("/pick-rows.png"));
        }
        // Cancel puts back the picks but not the sort order, which is remembered either way.
        form.btCancel()->click();
    }
    // The next opening uses the order last chosen.
    TPickRowsForm again(0, 0, QString());
    ASSERT_TRUE(again.Prepare());
    EXPECT_EQ(again.SortIndex(), qEnvironmentVariable("VEK_SHOT_DIR").isEmpty() ? 2 : 1);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

// The figures must follow the picked rows: the line starts with 5 rows and 1 item, and picking row
// 1 makes it 1 row, 100 plants as the items, and a cost of 100 x 0.5 = 50.
TEST_F(PickRowsTest, TheLabourPickerTakesAWorkersRowsAndPlants)
{
    const Version::TVersionFlags saved = Version::Flags();
    const bool savedOption = ProgramOptions::Flags().RowSelection;
    Version::Flags().UseCropOnly = false;
    ProgramOptions::Flags().RowSelection = true;
    const bool savedInUse = PadGlobals::RowSelectionInUse;
    Version::Flags().Horticulture = true;
    PadGlobals::RowSelectionInUse = true;
    ExecValues(QStringLiteral("INSERT INTO LabrList (LabrID, LabrName, IsCurrent, Staff, ClientID, HourlyRate) VALUES "
                              "(5, 'Ann', -1, -1, 1, 30)"));
    ExecValues(QStringLiteral("INSERT INTO LabrRecsWork (ClientID, WorkRecsKey, LabrID, HoursWorked, Rate, NumItems, "
                              "RatePerItem, TotalCost, Rows) VALUES (1, 31, 5, 2, 30, 1, 0.5, 0.5, 5)"),
               Work);
    TPickLabourForm form(QStringLiteral("I"), 31, 2, 0.5, plo_PerArea | plo_Staff);
    ASSERT_TRUE(form.RowSelection);
    form.SetPickFilter(QStringLiteral("WorkRecsKey = 31"));
    form.FillLabourCombo(false);
    form.WireFields();
    // RowsDlg() blocks until the row picker closes, so the steps for that dialog have to be queued
    // before it is called.
    InNextModal<TPickRowsForm>([](TPickRowsForm *rows) {
        EXPECT_EQ(rows->lblHeader->text().left(6), QStringLiteral("Ann : "));
        rows->tbPickRecs()->First();
        rows->ToggleCurrent();
        rows->OK()->click();
    });
    form.tbPickRecs()->First();
    form.RowsDlg();
    TovTable *t = form.tbPickRecs();
    EXPECT_EQ(t->FieldByName(QStringLiteral("Rows"))->AsInteger(), 1);
    EXPECT_DOUBLE_EQ(t->FieldByName(QStringLiteral("NumItems"))->AsFloat(), 100);
    EXPECT_DOUBLE_EQ(t->FieldByName(QStringLiteral("TotalCost"))->AsFloat(), 50);
    // The new figures are still an unposted edit at this point. Posting stores them before the
    // line is deleted below.
    t->Post();
    EXPECT_EQ(WorkRows(QStringLiteral("LabrRowRecs")), QStringList{"5|1|1"});
    // Deleting the worker's line deletes the rows it did.
    t->Delete();
    EXPECT_EQ(WorkRows(QStringLiteral("LabrRowRecs")), QStringList());
    Version::Flags() = saved;
    ProgramOptions::Flags().RowSelection = savedOption;
    PadGlobals::RowSelectionInUse = savedInUse;
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

// A typed total is divided by the hours: 40 / 2 gives a rate of 20. With 0 hours there is nothing
// to divide by, so the rate stays at 30 if the option is set and becomes 0 if not.
TEST_F(PickRowsTest, ATypedTotalCostGivesTheRateOnlyWithHoursWhenTheRateIsKeptWithoutThem)
{
    ExecValues(QStringLiteral("INSERT INTO LabrList (LabrID, LabrName, IsCurrent, Staff, ClientID, HourlyRate) VALUES "
                              "(5, 'Ann', -1, -1, 1, 30)"));
    for (const char *row : {"1, 31, 5, 0, 30, 0", "1, 31, 5, 2, 30, 60"})
        ExecValues(QStringLiteral("INSERT INTO LabrRecsWork (ClientID, WorkRecsKey, LabrID, HoursWorked, Rate, "
                                  "TotalCost) VALUES (%1)")
                       .arg(QLatin1String(row)),
                   Work);
    const struct {
        unsigned char Options;
        double RateWithoutHours, RateWithHours;
    } cases[] = {{plo_KeepRateWithoutHours, 30, 20}, {0, 0, 20}};
    for (const auto &c : cases) {
        TPickLabourForm form(QStringLiteral("T"), 31, 0, 0, c.Options);
        form.SetPickFilter(QStringLiteral("WorkRecsKey = 31"));
        form.FillLabourCombo(false);
        form.WireFields();
        TovTable *t = form.tbPickRecs();
        QList<double> rates;
        // The first line has 0 hours and the second has 2, so the size of the list tells which one
        // is being checked. The hours must stay as they were, since only the rate may follow the
        // total.
        for (t->First(); !t->Eof(); t->Next()) {
            t->Edit();
            t->FieldByName(QStringLiteral("TotalCost"))->SetAsFloat(40);
            rates << t->FieldByName(QStringLiteral("Rate"))->AsFloat();
            EXPECT_DOUBLE_EQ(t->FieldByName(QStringLiteral("HoursWorked"))->AsFloat(), rates.size() == 1 ? 0 : 2);
            // Dropping the edit keeps both lines at their stored values, so the second case starts
            // from the same data as the first.
            t->Cancel();
        }
        EXPECT_EQ(rates, (QList<double>{c.RateWithoutHours, c.RateWithHours})) << int(c.Options);
    }
}

} // namespace
