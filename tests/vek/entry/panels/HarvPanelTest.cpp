// The harvest delivery page on a wheat job of two areas harvested on 30 and 10 units: a load's price parts, value
// and class price, the template row, the split over the areas built by worked area and checked on leaving (the
// Wendmoor option rebuilding it instead), the quantity handed to the cost pages, and the save.
#include "tests/vek/entry/HarvestJobFixture.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/entry/WizardSteps.h"

#include "lib/ovdata/ovData.h"
#include "vek/lists/forms/CropSetup.h"
#include "vek/clients/UnitsOfMeasure.h"
#include "vek/base/Scafold.h"
#include "lib/ovutil/ovColors.h"
#include "lib/ovglob/GlobalTools.h"
#include "vek/db/Formulae.h"
#include "vek/db/Settings.h"
#include "vek/db/Units.h"
#include "lib/ovcont/RightEdit.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/entry/panels/HarvPanel.h"
#include "vek/records/PABR.h"
#include "vek/entry/panels/PickHarvMonForm.h"
#include "vek/entry/panels/PickHarvQtyPerAreaForm.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

namespace CF = CroppingFixture;

namespace {

// Names the work database in calls of Scalar and ExecValues on the HarvRecs...Work tables. Calls
// without it act on the main tables, and QueryRows takes true as its second argument to reach the
// same work tables.
const QString Work = QStringLiteral("VekWorkLocal");

// The using-declarations make PanelExit and SaveRecords callable from a test, so leaving the page
// and saving it can be run as two separate steps. The tests keep that order: PanelExit settles the
// split over the areas, then SaveRecords writes one record per area from it.
class TProbeHarvPage : public THarvPanelForm {
public:
    using THarvPanelForm::PanelExit;
    using THarvPanelForm::SaveRecords;
};

class HarvPanelTest : public THarvestJobFixture {
protected:
    // Order matters here: unit 3 is inserted before the units list is refreshed and before the
    // crop refers to it, and the lists and the job are in place before a test calls Configure on
    // its page.
    void SetUp() override
    {
        THarvestJobFixture::SetUp();
        Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric, IsImperial) VALUES (3, "
                            "'t', 'Tonnes', 'M', 1000, True, False)"));
        // The list is read again now that unit 3 is in the table. The same 3 is later expected as
        // CostUnitID, the unit handed on with the quantity.
        Units::RefreshUnitsList();
        Exec(QStringLiteral("UPDATE CropNames SET HarvestUnit = 3, SpecialHarvestUnits = False WHERE CropID = %1")
                 .arg(CF::CropWheat));
        // Only APW is current. Its 12 is the price that the rows take over on choosing the class,
        // and the figure behind the price sums of these tests.
        ExecValues(QStringLiteral("INSERT INTO HarvestClasses (CropID, Class, IsCurrent, BasePrice, ClientID) VALUES "
                                  "(5, 'APW', True, 12, 1), (5, 'Old', False, 9, 1)"));
        ExecValues(QStringLiteral("INSERT INTO HarDsLst (ClientID, HarvDestID, Destination) VALUES (1, 3, 'Silo')"));
        TWizardData &d = WizardData();
        // The saved records are looked up by this date, so a changed value here must be changed in
        // the WHERE clauses on HarvRecs as well.
        d.TheDate = 45453;
        d.JobNo = Formulae::GetNextPrimaryID();
        // The last two arguments are the crop area and the area worked. Top has 30 of the 40
        // worked units and Creek 10, so a load splits 3 to 1: 50 t gives 37.5 and 12.5. By crop
        // area it would be 40 and 10, so a split on the wrong basis shows up in the expected rows.
        AddArea(CF::PdkTop, QStringLiteral("Top"), 40, 30);
        AddArea(CF::PdkCreek, QStringLiteral("Creek"), 10, 10);
    }
    // One test turns the company switch on, so it is put back here for whichever test runs next.
    // The units list goes before the base fixture takes down what it was read from.
    void TearDown() override
    {
        CompanySettings::SetCompanySwitch(CompanySettings::csWendmoor, false);
        Units::DestroyUnitsList();
        THarvestJobFixture::TearDown();
    }
    static double Value(TDataSet *Rows, const char *Name) { return Rows->FieldByName(QLatin1String(Name))->AsFloat(); }
    // Assigning the field is the test's way of typing in the cell. The page recalculates the row's
    // other fields in response, so the order of Set calls in a test is part of what it checks.
    static void Set(TDataSet *Rows, const char *Name, const QVariant &V)
    {
        Rows->FieldByName(QLatin1String(Name))->SetValue(V);
    }
    static QStringList Split()
    {
        // Gives one "receipt|area key|quantity" text per row. The key 102024A belongs to Top
        // (PdkID 10) and 112024A to Creek (PdkID 11). Because of the inner join, split rows whose
        // load is gone do not appear here; a test that cares about them has to count the work
        // table itself.
        return QueryRows(QStringLiteral("SELECT w.Receipt, q.PdkIDYearCropCode, q.Qty FROM HarvRecsQtyPerAreaWork q "
                                        "INNER JOIN HarvRecsWork w ON w.HarvQtyPerAreaKey = q.HarvQtyPerAreaKey ORDER "
                                        "BY w.Receipt, q.PdkIDYearCropCode"),
                         true);
    }
    // Two loads: L1 of 50 t priced by its class with a typed value, L2 from the template at 40 t.
    static void EnterLoads(TProbeHarvPage &Page)
    {
        Page.Configure();
        TovQuery *rows = Page.NewRecs.get();
        rows->Append();
        Set(rows, "Receipt", QStringLiteral("L1"));
        Set(rows, "Class", QStringLiteral("APW"));
        // Choosing the class brings in its price as BasePrice. With no discount yet, UnitPrice is
        // the same 12.
        EXPECT_DOUBLE_EQ(Value(rows, "BasePrice"), 12);
        EXPECT_DOUBLE_EQ(Value(rows, "UnitPrice"), 12);
        Set(rows, "Discounts", 2);
        Set(rows, "TotUnits", 50);
        // Value is the base price less discounts, times the quantity: (12 - 2) x 50 = 500.
        EXPECT_DOUBLE_EQ(Value(rows, "TotalValue"), 500);
        // Typing the value works the sum backwards: 450 / 50 = 9 for the unit price, and the base
        // price of 12 stays, so the discount becomes 12 - 9 = 3. The typed 450 must survive this,
        // since the changed discount could otherwise set off the forward sum again.
        Set(rows, "TotalValue", 450);
        EXPECT_DOUBLE_EQ(Value(rows, "Discounts"), 3);
        EXPECT_DOUBLE_EQ(Value(rows, "UnitPrice"), 9);
        EXPECT_DOUBLE_EQ(Value(rows, "TotalValue"), 450);
        Set(rows, "HarvDestID", 3);
        rows->Post();
        rows->Append();
        // The template: class, destination and prices of the first load, keys of its own.
        EXPECT_EQ(rows->FieldByName(QStringLiteral("Class"))->AsString(), QStringLiteral("APW"));
        EXPECT_DOUBLE_EQ(Value(rows, "UnitPrice"), 9);
        EXPECT_EQ(rows->FieldByName(QStringLiteral("Monitoring"))->AsString(), QStringLiteral("(space)"));
        Set(rows, "Receipt", QStringLiteral("L2"));
        // Without the per-area mode the total is simply typed in the row, and the split is left to
        // be built when the page is exited.
        if (!Page.QtyPerAreaMode) {
            Set(rows, "TotUnits", 40);
            rows->Post();
            return;
        }
        // The split was built from the template's 50: the load's 40 goes through the per-area editor, spread by area.
        QTimer::singleShot(0, [] {
            // This step is queued before the dialog opens and runs inside its modal loop, which is
            // why the editor can be found as the active modal widget.
            auto *form = qobject_cast<TPickHarvQtyPerAreaForm *>(QApplication::activeModalWidget());
            ASSERT_TRUE(form);
            EXPECT_EQ(form->lblTitle->text(), QStringLiteral("Load ID : L2"));
            // Automatic mode is switched on before the total is set, so that the 40 is spread over
            // the rows as 30 and 10. OK accepts the editor only when the rows add up to its total.
            form->cbxAutoMode->setChecked(true);
            form->edTotUnits->SetValue(40);
            form->OK()->click();
        });
        // Blocks until the queued step has clicked OK. The editor's total is then back in the
        // load's own row, which the next check reads before the row is posted.
        Page.QtyPerAreaDlg();
        EXPECT_DOUBLE_EQ(Value(rows, "TotUnits"), 40);
        rows->Post();
    }
};

TEST_F(HarvPanelTest, LeavingBuildsAndChecksTheSplitAndHandsOnTheQuantity)
{
    // The page has to stay alive for the whole test: the loads are corrected and checked again on
    // the same instance, going through exit, refusal, repair and save.
    TProbeHarvPage page;
    EnterLoads(page);
    EXPECT_TRUE(page.QtyPerAreaMode);
    // The picture is taken only when the environment variable names a directory; an ordinary run
    // skips it.
    if (const QString dir = qEnvironmentVariable("VEK_SHOT_DIR"); !dir.isEmpty()) {
        page.resize(900, 360);
        page.grab().save(dir + QStringLiteral("/harvest-delivery.png"));
    }
    // The second load started as a copy of the first, so this makes sure that the record key was
    // not copied with it. With a shared key the two loads could not be told apart in the work
    // tables.
    EXPECT_NE(Scalar(QStringLiteral("SELECT COUNT(DISTINCT HarvRecsKey) FROM HarvRecsWork"), Work), "1");
    page.PanelExit();
    EXPECT_EQ(Split(), (QStringList{"L1|102024A|37.5", "L1|112024A|12.5", "L2|102024A|30", "L2|112024A|10"}));
    // The quantity handed on is the sum of the loads, 50 + 40 = 90, in the crop's harvest unit.
    EXPECT_DOUBLE_EQ(WizardData().HarvestUnits, 90);
    EXPECT_EQ(WizardData().CostUnitID, 3);
    // A total typed in the grid spreads the load again (the split built for the old total would no longer add up).
    page.NewRecs->First();
    page.NewRecs->Edit();
    Set(page.NewRecs.get(), "TotUnits", 60);
    page.NewRecs->Post();
    // 60 at 3 to 1 is 45 and 15. The rows of L2 stay as they were, because the change concerns the
    // split of the edited load alone.
    EXPECT_EQ(Split(), (QStringList{"L1|102024A|45", "L1|112024A|15", "L2|102024A|30", "L2|112024A|10"}));
    // A split that no longer adds up keeps the user on the page.
    ExecValues(QStringLiteral("UPDATE HarvRecsQtyPerAreaWork SET Qty = 5 WHERE PdkIDYearCropCode = '112024A' AND Qty "
                              "= 10"),
               Work);
    // Creek's row of L2 was the one row holding 10, so it alone is now 5 and L2 adds up to 35
    // instead of 40. Clearing the messages lets the count below cover just the coming exit.
    Shell.Messages.clear();
    // The refusal is raised as EAbort after the note has been shown, so whatever follows the exit
    // does not run. L1 still adds up (45 + 15 = 60), hence a single note, and it names L2.
    EXPECT_THROW(page.PanelExit(), EAbort);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_TRUE(Shell.Messages[0].Text.startsWith(QStringLiteral("Load ID : L2\n\n")));
    // Put right, the loads are saved per area with their split.
    ExecValues(QStringLiteral("UPDATE HarvRecsQtyPerAreaWork SET Qty = 10 WHERE Qty = 5"), Work);
    // The same call goes through now that 30 + 10 is 40 again, and nothing has to be entered
    // afresh after a refusal.
    page.PanelExit();
    page.SaveRecords();
    // Two loads over two areas make four records. TotUnits holds the area's share, while the unit
    // price of 9, the discount of 3 and the destination are repeated unchanged, as they apply per
    // unit and not per load.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, Receipt, TotUnits, UnitPrice, Discounts, HarvDestID FROM "
                                       "HarvRecs WHERE TheDate = 45453 ORDER BY PdkID, Receipt")),
              (QStringList{"10|L1|45|9|3|3", "10|L2|30|9|3|3", "11|L1|15|9|3|3", "11|L2|10|9|3|3"}));
}

TEST_F(HarvPanelTest, WithWendmoorTheSplitIsRebuiltByAreaOnLeaving)
{
    // Set before Configure, which is where the page is expected to settle its per-area mode;
    // EnterLoads looks at that mode to choose how to enter the second load.
    CompanySettings::SetCompanySwitch(CompanySettings::csWendmoor, true);
    TProbeHarvPage page;
    EnterLoads(page);
    EXPECT_FALSE(page.QtyPerAreaMode);
    // Every quantity becomes 1, which is positive and would be kept by an ordinary build. Finding
    // 37.5, 12.5, 30 and 10 after the exit therefore shows that the old quantities were discarded,
    // not merely completed.
    ExecValues(QStringLiteral("UPDATE HarvRecsQtyPerAreaWork SET Qty = 1"), Work);
    page.PanelExit();
    EXPECT_EQ(Split(), (QStringList{"L1|102024A|37.5", "L1|112024A|12.5", "L2|102024A|30", "L2|112024A|10"}));
    // Deleting a load removes its split.
    page.NewRecs->First();
    page.NewRecs->Delete();
    EXPECT_EQ(Split(), (QStringList{"L2|102024A|30", "L2|112024A|10"}));
    // Split joins the loads, so rows left behind by the deleted load would be invisible to it. The
    // plain count shows that they are really gone from the table.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM HarvRecsQtyPerAreaWork"), Work), "2");
}

TEST_F(HarvPanelTest, PackagesArePricedPerPackageSavedInUnitsAndTheMonitoringCellOpensThePicker)
{
    // The crop's flag, the package and the monitoring item are all stored before Configure, so the
    // page starts out knowing that this crop is delivered in packages and has one item to read.
    Exec(QStringLiteral("UPDATE CropNames SET SpecialHarvestUnits = True WHERE CropID = 5"));
    Exec(QStringLiteral("INSERT INTO Packages (PackID, PackName, ShortName, Multiples, UnitID, HarvestUnit) VALUES (5, "
                        "'Bulka', 'bk', 20, 3, True)"));
    ExecValues(QStringLiteral("INSERT INTO HarvMonMaster (HarvMonId, Item, ClientID) VALUES (1, 'Protein', 1)"));
    Exec(QStringLiteral("INSERT INTO HarvMonSel (ClientID, CropID, HarvMonId) VALUES (1, 5, 1)"));
    TProbeHarvPage page;
    page.Configure();
    ASSERT_TRUE(page.SpecialHarvestUnits);
    TovQuery *rows = page.NewRecs.get();
    rows->Append();
    Set(rows, "Receipt", QStringLiteral("B1"));
    Set(rows, "Class", QStringLiteral("APW"));
    EXPECT_DOUBLE_EQ(Value(rows, "BasePrice"), 12);
    Set(rows, "PackID", 5);
    // The class price is per unit and the package holds 20 of them, so the row shows 12 x 20 = 240
    // per package. Three packages are then worth 3 x 240 = 720.
    EXPECT_DOUBLE_EQ(Value(rows, "BasePrice"), 240);
    Set(rows, "TotUnits", 3);
    EXPECT_DOUBLE_EQ(Value(rows, "TotalValue"), 720);
    EXPECT_EQ(page.UnitText(), QStringLiteral("U"));
    // The new load has its reading row; the dialog of its cell is the picker.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM HarvRecsMonWork"), Work), "1");
    rows->Post();
    // The monitoring column is found by its field name, since its position depends on which
    // columns the grid shows. The -1 turns a missing column into a failed assertion before an
    // index is made from it.
    int column = -1;
    for (int c = 0; c < page.Selections->model()->columnCount(); ++c)
        if (const TField *f = page.Selections->ColumnField(c); f && f->FieldName() == QLatin1String("Monitoring"))
            column = c;
    ASSERT_GE(column, 0);
    bool opened = false;
    // Capturing opened by reference is sound because OpenCellDialog does not return until the
    // dialog has closed, so the step has run while the variable still exists.
    QTimer::singleShot(0, [&opened] {
        auto *form = qobject_cast<TPickHarvMonForm *>(QApplication::activeModalWidget());
        opened = form != nullptr;
        if (form) {
            form->tbPickRecs()->Edit();
            form->tbPickRecs()->FieldByName(QStringLiteral("MonItemValue"))->SetAsFloat(11);
            form->OK()->click();
        }
    });
    // The dialog belongs to the current cell, so the monitoring cell has to be made current before
    // OpenCellDialog is called.
    page.Selections->setCurrentIndex(page.Selections->model()->index(0, column));
    EXPECT_TRUE(page.Selections->OpenCellDialog());
    EXPECT_TRUE(opened);
    page.PanelExit();
    page.SaveRecords();
    // 3 packages split 2.25 and 0.75 by worked area are 45 and 15 units at 12 a unit; the reading goes to both.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, TotUnits, PackID, UnitPrice FROM HarvRecs WHERE TheDate = "
                                       "45453 ORDER BY PdkID")),
              (QStringList{"10|45|5|12", "11|15|5|12"}));
    // A reading describes the load as a whole, so the 11 is copied to the record of both areas and
    // not divided by area as the quantity is.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT r.PdkID, m.MonItemValue FROM HarvRecsMon m INNER JOIN HarvRecs r ON "
                                       "r.HarvRecsKey = m.HarvRecsKey ORDER BY r.PdkID")),
              (QStringList{"10|11", "11|11"}));
}

TEST_F(HarvPanelTest, ABudgetIsEnteredAsAYieldPerAreaUnitToo)
{
    // The mode is read by Configure, so it has to be set first; changing it later has no visible
    // effect until Configure runs again, as the end of this test does.
    PABR::Context().CurrentPABRMode = PABR::ptBudget;
    TProbeHarvPage page;
    page.Configure();
    EXPECT_TRUE(page.NewRecs->FieldByName(QStringLiteral("AvgUnitsPerHa"))->Visible());
    TovQuery *rows = page.NewRecs.get();
    rows->Append();
    // 2.5 over the job's 40 worked units is 100, and the other way round.
    Set(rows, "AvgUnitsPerHa", 2.5);
    EXPECT_DOUBLE_EQ(Value(rows, "TotUnits"), 100);
    Set(rows, "TotUnits", 60);
    EXPECT_DOUBLE_EQ(Value(rows, "AvgUnitsPerHa"), 1.5);
    // The unfinished row is dropped before the page is configured a second time for the other
    // mode.
    rows->Cancel();
    PABR::Context().CurrentPABRMode = PABR::ptActual;
    page.Configure();
    EXPECT_FALSE(page.NewRecs->FieldByName(QStringLiteral("AvgUnitsPerHa"))->Visible());
}

TEST_F(HarvPanelTest, ACottonJobShowsItsLintColumnsAndKeepsWholeLoadsOnEveryArea)
{
    Exec(QStringLiteral("UPDATE CropNames SET CropType = 'Cotton' WHERE CropID = 5"));
    TProbeHarvPage page;
    page.Configure();
    ASSERT_TRUE(page.IsCotton);
    // Cotton loads are not divided, so there are no quantities per area to edit or to check on
    // leaving.
    EXPECT_FALSE(page.QtyPerAreaMode);
    TovQuery *rows = page.NewRecs.get();
    EXPECT_FALSE(rows->FieldByName(QStringLiteral("Class"))->Visible());
    EXPECT_FALSE(rows->FieldByName(QStringLiteral("Monitoring"))->Visible());
    // A new actual delivery has no ginning results yet: its prices and lint columns are hidden; a budget shows them.
    for (const char *name : {"TurnOut", "TotCottonUnits", "BasePrice", "Discounts", "TotalValue", "UnitPrice"})
        EXPECT_FALSE(rows->FieldByName(QLatin1String(name))->Visible()) << name;
    PABR::Context().CurrentPABRMode = PABR::ptBudget;
    page.Configure();
    for (const char *name : {"TurnOut", "TotCottonUnits", "BasePrice", "Discounts", "TotalValue", "UnitPrice"})
        EXPECT_TRUE(rows->FieldByName(QLatin1String(name))->Visible()) << name;
    PABR::Context().CurrentPABRMode = PABR::ptActual;
    page.Configure();
    EXPECT_EQ(rows->FieldByName(QStringLiteral("Receipt"))->DisplayLabel(),
              QStringLiteral("Module Number~or Load ID #"));
    rows->Append();
    Set(rows, "TotUnits", 160);
    Set(rows, "TotCottonUnits", 40);
    rows->Post();
    EXPECT_EQ(rows->FieldByName(QStringLiteral("Receipt"))->AsString(), QStringLiteral("<none>"));
    if (const QString dir = qEnvironmentVariable("VEK_SHOT_DIR"); !dir.isEmpty()) {
        page.resize(900, 300);
        page.grab().save(dir + QStringLiteral("/harvest-delivery-cotton.png"));
    }
    page.PanelExit();
    page.SaveRecords();
    // Both areas carry the full 160 and 40; a split by worked area would have given 120 and 40
    // units. TurnOut is the lint as a percentage of the load, 40 / 160 = 25, worked out without
    // being entered.
    EXPECT_EQ(
        QueryRows(QStringLiteral("SELECT PdkID, Receipt, TotUnits, TotCottonUnits, TurnOut, TrashKg FROM HarvRecs "
                                 "WHERE TheDate = 45453 ORDER BY PdkID")),
        (QStringList{"10|<none>|160|40|25|160", "11|<none>|160|40|25|160"}));
}

// The Tools menu: the mix items hidden; the destinations screen behind its menu command, then only on-farm stores and
// off-farm destinations that are not stores offered; the crop set-up on the monitoring page, after which every load
// follows the crop's items; a new special harvest unit offered at once.
TEST_F(HarvPanelTest, ToolsItemsMaintainTheListsTheRowsChooseFrom)
{
    Exec(QStringLiteral("UPDATE CropNames SET SpecialHarvestUnits = True WHERE CropID = 5"));
    // The one existing destination becomes an on-farm store, so it passes the rule for offered
    // destinations both before and after the list is maintained.
    Exec(QStringLiteral("UPDATE HarDsLst SET OnFarm = True, InventoryStore = True"));
    TProbeHarvPage page;
    page.Configure();
    QStringList shown;
    for (QAction *a : page.ToolsMenu->actions())
        if (a->isVisible() && !a->isSeparator())
            shown << a->text();
    EXPECT_EQ(shown, (QStringList{"New/Edit Harvest Classes...", "New/Edit Harvest Destinations...",
                                  "New/Edit Harvest Monitoring...", "New Harvest Units...", "Clear All"}));
    // Reads the choices of a column at the moment of the call, so calling it again after a menu
    // item shows whether the page refreshed its list.
    const auto texts = [&page](const char *Field) {
        QStringList t;
        for (const auto &item : page.Selections->PickList(QLatin1String(Field)))
            t << item.Text;
        return t;
    };
    EXPECT_EQ(texts("HarvDestID"), QStringList{"Silo"});

    // The command takes the place of the destinations screen and adds two rows that test the rule:
    // Mill is off-farm and no store, so it is offered; Depot is an off-farm store, so it is left
    // out.
    Scafold::RegisterMenuCommand(QStringLiteral("mniStorageLocations"), [] {
        ExecValues(QStringLiteral("INSERT INTO HarDsLst (ClientID, HarvDestID, Destination, OnFarm, InventoryStore) "
                                  "VALUES (1, 4, 'Mill', False, False), (1, 5, 'Depot', False, True)"));
    });
    page.NewDestination->trigger();
    // Registering an empty function withdraws the command. The next trigger then ends in a message
    // instead of a call, and later tests do not inherit this one.
    Scafold::RegisterMenuCommand(QStringLiteral("mniStorageLocations"), {});
    EXPECT_EQ(texts("HarvDestID"), (QStringList{"Mill", "Silo"}));
    Shell.Messages.clear();
    page.NewDestination->trigger();
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("\"Storage Locations\" is not available in this program."));

    // Two loads; the crop gains a second monitoring item in the crop set-up.
    ExecValues(QStringLiteral("INSERT INTO HarvMonMaster (HarvMonId, Item) VALUES (1, 'Moisture'), (2, 'Protein')"));
    ExecValues(QStringLiteral("INSERT INTO HarvMonSel (HarvMonId, CropID) VALUES (1, 5)"));
    TovQuery *rows = page.NewRecs.get();
    // Each load receives its reading row for the crop's one item when it is entered, which makes
    // the 2 rows counted below the starting point for the added item.
    for (const char *load : {"L1", "L2"}) {
        rows->Append();
        Set(rows, "Receipt", QLatin1String(load));
        Set(rows, "TotUnits", 10);
        rows->Post();
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM HarvRecsMonWork"), Work), "2");
    // The handler has to be armed before the trigger, which does not return while the set-up form
    // is open. The form is closed with reject, so the page has to reread the crop's items whatever
    // the result of the dialog is.
    InNextModal<TCropSetupForm>([](TCropSetupForm *Form) {
        ExecValues(QStringLiteral("INSERT INTO HarvMonSel (HarvMonId, CropID) VALUES (2, 5)"));
        Form->reject();
    });
    page.NewMonitoring->trigger();
    // Two loads with two items each give four rows: the new item is added to loads already posted,
    // and the rows for the first item are neither lost nor doubled.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT w.Receipt, m.HarvMonId FROM HarvRecsMonWork m INNER JOIN HarvRecsWork w "
                                       "ON w.HarvRecsKey = m.HarvRecsKey ORDER BY w.Receipt, m.HarvMonId"),
                        true),
              (QStringList{"L1|1", "L1|2", "L2|1", "L2|2"}));

    // The hook plays the dialog for a new package: it stores the row, hands back its name and
    // reports success. It sits in a shared object, so it is cleared again right after the trigger.
    UnitsOfMeasure::UnitsDialogs().ShowNewPackage = [](bool HarvestUnit, QString &Name) {
        EXPECT_TRUE(HarvestUnit);
        ExecValues(QStringLiteral("INSERT INTO Packages (PackID, PackName, ShortName, Multiples, UnitID, HarvestUnit) "
                                  "VALUES (6, 'Bin', 'bn', 2, 3, True)"));
        Name = QStringLiteral("Bin");
        return true;
    };
    page.NewHarvestUnits1->trigger();
    UnitsOfMeasure::UnitsDialogs().ShowNewPackage = nullptr;
    EXPECT_EQ(texts("PackID"), QStringList{"Bin"});
}

// A load counted in packages is priced per package: the class's price times the package's units, back to the price
// per unit without a package; a cotton budget keeps the price per unit.
TEST_F(HarvPanelTest, ThePackageOfTheRowSetsItsMultiplierAndPrice)
{
    Exec(QStringLiteral("UPDATE CropNames SET SpecialHarvestUnits = True WHERE CropID = 5"));
    Exec(QStringLiteral("INSERT INTO Packages (PackID, PackName, ShortName, Multiples, UnitID, HarvestUnit) VALUES (5, "
                        "'Bale', 'bl', 20, 3, True)"));
    TProbeHarvPage page;
    page.Configure();
    TovQuery *rows = page.NewRecs.get();
    rows->Append();
    Set(rows, "Class", QStringLiteral("APW"));
    Set(rows, "PackID", 5);
    EXPECT_DOUBLE_EQ(page.PackMultiplier, 20);
    EXPECT_DOUBLE_EQ(Value(rows, "BasePrice"), 240);
    EXPECT_EQ(rows->FieldByName(QStringLiteral("TotUnits"))->DisplayText(), QStringLiteral("0 U"));
    // Package 0 means none: the multiplier falls back to 1 and the price to the class's 12, not to
    // a stale 240.
    Set(rows, "PackID", 0);
    EXPECT_DOUBLE_EQ(page.PackMultiplier, 1);
    EXPECT_DOUBLE_EQ(Value(rows, "BasePrice"), 12);
    rows->Cancel();

    Exec(QStringLiteral("UPDATE CropNames SET CropType = 'Cotton' WHERE CropID = 5"));
    PABR::Context().CurrentPABRMode = PABR::ptBudget;
    page.Configure();
    ASSERT_TRUE(page.CottonBudget());
    rows->Append();
    // The price changes before the class is chosen, so the row takes up 2.5. A package price would
    // be 2.5 x 20 = 50; that the row keeps 2.5 shows that the cotton budget ignores the multiplier
    // for the price, although PackMultiplier itself is still 20.
    Exec(QStringLiteral("UPDATE HarvestClasses SET BasePrice = 2.5"));
    Set(rows, "Class", QStringLiteral("APW"));
    Set(rows, "PackID", 5);
    EXPECT_DOUBLE_EQ(page.PackMultiplier, 20);
    EXPECT_DOUBLE_EQ(Value(rows, "BasePrice"), 2.5);
    rows->Cancel();
}

// An edited actual cotton delivery shows its ginning results read-only: entering one of their cells moves to the load
// ID, and they are painted in the grid's read-only colours; a budget enters them.
TEST_F(HarvPanelTest, AnEditedCottonDeliverySkipsAndPaintsItsGinningColumns)
{
    Exec(QStringLiteral("UPDATE CropNames SET CropType = 'Cotton' WHERE CropID = 5"));
    TWizardData &d = WizardData();
    // The ginning columns become read-only through a combination: a cotton crop, a delivery being
    // edited, and actual mode. The end of the test changes the mode alone, leaving EditMode on,
    // and the columns can be entered again.
    d.EditMode = true;
    d.EditPanelsReady = true;
    TProbeHarvPage page;
    page.Configure();
    ASSERT_TRUE(page.GinningReadOnly());
    TovQuery *rows = page.NewRecs.get();
    rows->Append();
    Set(rows, "Receipt", QStringLiteral("M-7"));
    Set(rows, "TotUnits", 160);
    Set(rows, "TotCottonUnits", 40);
    rows->Post();
    page.resize(1000, 300);
    page.show();
    // Called before the read-only colour is read from ovGlobal below. The scope guard undoes it on
    // any way out of the test, a failed ASSERT included.
    GlobalTools::InitUnit();
    const auto done = qScopeGuard([] { GlobalTools::DoneUnit(); });
    // Gives the grid's column index for a field, or -1 when the grid does not show it. The
    // Discounts column is asserted first, because an invalid index would make the cursor checks
    // meaningless.
    const auto column = [&page](const char *Name) {
        for (int c = 0; c < page.Selections->ColumnCount(); ++c)
            if (page.Selections->ColumnField(c)->FieldName() == QLatin1String(Name))
                return c;
        return -1;
    };
    ASSERT_GE(column("Discounts"), 0);
    TDBGrid *grid = page.Selections;
    // The grid is asked for Discounts but ends up on Receipt, so the cursor never rests in a cell
    // that may not be changed.
    grid->setCurrentIndex(grid->model()->index(0, column("Discounts")));
    EXPECT_EQ(grid->currentIndex().column(), column("Receipt"));
    const QColor readOnly = ovColors::ToQColor(ovGlobal->DBGridStyle.ReadOnly.Color);
    EXPECT_EQ(grid->CellAttributes(grid->model()->index(0, column("TotCottonUnits"))).Brush, readOnly);
    EXPECT_NE(grid->CellAttributes(grid->model()->index(0, column("Receipt"))).Brush, readOnly);
    SaveShot(&page, QStringLiteral("harvest-delivery-cotton-edited.png"));

    PABR::Context().CurrentPABRMode = PABR::ptBudget;
    page.Configure();
    EXPECT_FALSE(page.GinningReadOnly());
    grid->setCurrentIndex(grid->model()->index(0, column("Discounts")));
    EXPECT_EQ(grid->currentIndex().column(), column("Discounts"));
    page.hide();
}

} // namespace
