// Filling list controls from datasets: every control kind with each fill option, the SQL front ends, and the
// master-list fillers run against a schema-made client database with a few rows each.
#include "tests/vek/db/widgets/ListFillFixture.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/Units.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QRegularExpression>

#include <functional>
#include <memory>

using namespace dBLists;

namespace {

class ListFill : public TListFillFixture {
protected:
    void SetUp() override
    {
        TListFillFixture::SetUp();
        // True is stored as -1. Later tests lean on these rows: 42 is not current and shares
        // internal operation 3 with row 3, 41 is the manual one, 40 has no built-in name, and 0 is
        // the general operation whose ID looks like an empty slot in most controls.
        ExecAll({"INSERT INTO MachOps (MachOpID, Description, IsManual, IsCurrent, InternalMachOpID) VALUES "
                 "(3, 'My scarifier', 0, -1, 3), (40, 'Stone picking', 0, -1, 40), (0, 'General', 0, -1, 0), "
                 "(41, 'Hand weeding', -1, -1, 0), (42, 'Old work', 0, 0, 3)"});
    }
};

// One control kind to fill and how its items read back.
struct TTarget {
    // Also the key into TCase::Expected, so a renamed target would silently fall back to the "*"
    // entry there.
    const char *Name;
    // Makes a new control on every call, and the caller owns it. The tests put it in a unique_ptr.
    std::function<QObject *()> Make;
};

QList<TTarget> Targets()
{
    return {
        {"outline", [] { return static_cast<QObject *>(new TMultiOutline); }},
        {"list box", [] { return static_cast<QObject *>(new QListWidget); }},
        {"combo box", [] { return static_cast<QObject *>(new QComboBox); }},
        {"mapped combo", [] { return static_cast<QObject *>(new TwwDBComboBox); }},
        {"string grid", [] { return static_cast<QObject *>(new TStringGrid); }},
    };
}

// Two rows in a fixed order, 3 before 40: one operation that has a built-in name and one that has
// none, which is what foMachOpNames has to tell apart.
const QString kOps = QStringLiteral("SELECT Description, MachOpID FROM MachOps WHERE MachOpID IN (3, 40) ORDER BY "
                                    "MachOpID");

TEST_F(ListFill, EveryControlKindGetsTextsAndIDsInOrderWithEachOption)
{
    // The trailing space that the option adds is a no-break space, character 0xA0, so an ordinary
    // blank would not match.
    const QString nb(QChar(0xA0));
    struct TCase {
        int Options;
        QMap<QString, QStringList> Expected; // by target; a missing target uses "*"
    };
    // In the expected texts "=3" is the bare ID stored with the item, "=v3" is the mapped value of
    // a combo and "=#3" is an ID wrapped in an object. The last case combines three options to
    // show that they work together: the built-in name is chosen, the space is added after it, and
    // the mapped combo still gets its values.
    const QList<TCase> cases = {
        {0,
         {{"*", {"My scarifier=3", "Stone picking=40"}},
          {"mapped combo", {"My scarifier=3", "Stone picking=40"}}}},
        // Option 1 maps only the mapped combo; the others ignore it.
        {foMapped,
         {{"*", {"My scarifier=3", "Stone picking=40"}},
          {"mapped combo", {"My scarifier=v3", "Stone picking=v40"}}}},
        // The built-in name of operation 3 replaces the database text; 40 is no built-in operation.
        {foMachOpNames, {{"*", {"Scarifying=3", "Stone picking=40"}}}},
        {foTrailingSpace, {{"*", {"My scarifier" + nb + "=3", "Stone picking" + nb + "=40"}}}},
        // Option 8 wraps IDs in objects in list boxes only.
        {foIDObjects,
         {{"*", {"My scarifier=3", "Stone picking=40"}}, {"list box", {"My scarifier=#3", "Stone picking=#40"}}}},
        {foMapped | foMachOpNames | foTrailingSpace,
         {{"*", {"Scarifying" + nb + "=3", "Stone picking" + nb + "=40"}},
          {"mapped combo", {"Scarifying" + nb + "=v3", "Stone picking" + nb + "=v40"}}}},
    };
    for (const TCase &c : cases)
        for (const TTarget &target : Targets()) {
            SCOPED_TRACE(QStringLiteral("%1 options %2").arg(target.Name).arg(c.Options).toStdString());
            std::unique_ptr<QObject> control(target.Make());
            // Counted after the control is made and before the fill, so the difference is what the
            // fill itself creates: two objects for the list box with foIDObjects, none for the
            // other combinations.
            const int liveBefore = TListObject::LiveCount();
            FillObjectFromSQLEx(control.get(), kOps, QStringLiteral("Description"), QStringLiteral("MachOpID"),
                                c.Options);
            // A target with an entry of its own uses that one, and the others take "*". For
            // foIDObjects the list box expects "My scarifier=#3" while the grid expects "My
            // scarifier=3".
            const QStringList expected = c.Expected.value(target.Name, c.Expected.value("*"));
            EXPECT_EQ(Items(control.get()), expected);
            if (auto *grid = qobject_cast<TStringGrid *>(control.get())) {
                // Row 0 is the header and the two records follow it.
                EXPECT_EQ(grid->RowCount(), 3);
            }
            // The objects made for option 8 are the screen's to free; ClearList frees each once.
            QObject *obj = control.get();
            // This has to run while the control still exists, because the wrapped IDs are reached
            // through its items.
            Global::ClearList(obj, false, true);
            EXPECT_EQ(TListObject::LiveCount(), liveBefore);
        }
    // The fetch query is left closed for the next user.
    ASSERT_NE(dbUtil::FetchQuery(), nullptr);
    EXPECT_FALSE(dbUtil::FetchQuery()->Active());
    // Shell collects the errors that routines report instead of raising, so an empty list shows
    // that no fill failed quietly. The joined texts are printed if one did.
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(ListFill, StringListsAndRefillsReplaceWhatWasThere)
{
    TStringList strings;
    strings.Add(QStringLiteral("stale"));
    // Mapping is asked for here, but a string list has no mapped values, so the IDs are stored
    // plainly, as "=3" and not "=v3".
    FillObjectFromSQL(&strings, kOps, QStringLiteral("Description"), QStringLiteral("MachOpID"), true, 0);
    EXPECT_EQ(Items(strings), (QStringList{"My scarifier=3", "Stone picking=40"}));

    QComboBox combo;
    combo.addItem(QStringLiteral("stale"));
    // With an empty ID field name the items get their texts and no ID, which reads back as "-".
    FillObjectFromSQLEx(&combo, kOps, QStringLiteral("Description"), QString(), 0);
    EXPECT_EQ(Items(&combo), (QStringList{"My scarifier=-", "Stone picking=-"}));
}

TEST_F(ListFill, AnEmptyResultEmptiesTheControlAndLeavesAGridItsHeaderRow)
{
    const QString none = QStringLiteral("SELECT Description, MachOpID FROM MachOps WHERE MachOpID = 999");
    for (const TTarget &target : Targets()) {
        SCOPED_TRACE(target.Name);
        std::unique_ptr<QObject> control(target.Make());
        // The control is filled first so that the empty result has two rows to remove. On a new
        // control the test would pass even if the fill did nothing.
        FillObjectFromSQLEx(control.get(), kOps, QStringLiteral("Description"), QStringLiteral("MachOpID"), 0);
        // The header is written after the first fill and must outlast the second one, which may
        // clear the data rows but not row 0.
        if (auto *grid = qobject_cast<TStringGrid *>(control.get()))
            grid->SetCells(0, 0, QStringLiteral("Operation"));
        FillObjectFromSQLEx(control.get(), none, QStringLiteral("Description"), QStringLiteral("MachOpID"), 0);
        EXPECT_EQ(Items(control.get()), QStringList());
        if (auto *grid = qobject_cast<TStringGrid *>(control.get())) {
            EXPECT_EQ(grid->RowCount(), 1);
            EXPECT_EQ(grid->Cells(0, 0), QStringLiteral("Operation"));
        }
    }
}

TEST_F(ListFill, AMappedComboWithoutAnIDFieldGetsPlainTextsAndStaysUnmapped)
{
    TwwDBComboBox combo;
    // Mapping is requested, but without an ID field there are no values to map to. MapList
    // therefore stays false and the stored item is the bare text.
    FillObjectFromSQL(&combo, kOps, QStringLiteral("Description"), QString(), true, 0);
    EXPECT_FALSE(combo.MapList());
    EXPECT_EQ(combo.ItemSource(0), QStringLiteral("My scarifier"));
    EXPECT_EQ(combo.count(), 2);
}

TEST_F(ListFill, AnUnknownControlRaisesAndTheFetchQueryIsStillCleared)
{
    QLabel label;
    // MessageOf runs the lambda and returns the text of the exception it raises. A label is no
    // list control, so the fill gives up after it has been handed the query, and the check below
    // makes sure that the shared fetch query is not left open for its next user.
    const QString message = TestSupport::MessageOf([&] {
        FillObjectFromSQLEx(&label, kOps, QStringLiteral("Description"), QStringLiteral("MachOpID"), 0);
    });
    EXPECT_EQ(message, QStringLiteral("Lists.FillObject() - Unknown Control!?"));
    EXPECT_FALSE(dbUtil::FetchQuery()->Active());
}

TEST_F(ListFill, RefreshOutlineFromTableKeepsTheSelectedText)
{
    TMultiOutline outline;
    outline.Add(0, QStringLiteral("General"));
    outline.Add(0, QStringLiteral("Stone picking"));
    // Outline items are counted from 1, so this selects "Stone picking".
    outline.SetSelectedItem(2);
    std::unique_ptr<TovQuery> table = dbUtil::OpenQuery(QStringLiteral("SELECT Description FROM MachOps ORDER BY Description"));
    // The selection is kept by text, not by position. "Stone picking" moves from item 2 to item 5
    // as the five operations are listed by name, and the selection moves with it.
    RefreshOutlineFromTable(&outline, table.get(), QStringLiteral("Description"));
    EXPECT_EQ(Items(&outline),
              (QStringList{"General=-", "Hand weeding=-", "My scarifier=-", "Old work=-", "Stone picking=-"}));
    EXPECT_EQ(outline.Items(outline.SelectedItem())->Text, QStringLiteral("Stone picking"));

    Exec(QStringLiteral("DELETE FROM MachOps WHERE MachOpID = 40"));
    // The same query object is passed again after the row is deleted, and the outline must come
    // back with four items, so the refresh has to pick up the change in the table.
    RefreshOutlineFromTable(&outline, table.get(), QStringLiteral("Description"));
    EXPECT_EQ(outline.ItemCount(), 4);
    EXPECT_EQ(outline.SelectedItem(), 1); // the old text is gone: the first item
}

// ---- The master-list fillers

struct TFillerCase {
    const char *Name;
    // Run in order after the tables are emptied. A case may leave this empty when it relies on the
    // MachOps rows from SetUp.
    QStringList Rows; // INSERT statements
    // Gets a new, empty string list and calls one filler with the options and filters under test.
    std::function<void(TStringList &)> Fill;
    // Texts with their IDs in list order, where "-" stands for ID 0.
    QStringList Expected;
};

// Most cases hold rows that must stay out of the list as well as rows that belong in it. For the
// valves, V2 has no pump, V3 has no emitters and V4 belongs to client 2, while V1 has two paddocks
// with emitters and must still be listed once.
TEST_F(ListFill, EachFillerListsItsRowsWithTheirIDsInOrder)
{
    // The work methods of operation 3 show how the filters combine. Disc belongs to operation 3,
    // Tyne to operation 42, whose internal operation is 3, and Any tractor to operation 0, which
    // fits any operation. Header belongs to operation 9, By hand is manual and Contract disc has
    // contract cost type T where 'H' is asked for, so those three are left out.
    const QList<TFillerCase> cases = {
        {"rain gauges",
         {"INSERT INTO RainGauges (ClientID, GaugeID, Gauge) VALUES (1, 2, 'West'), (1, 1, 'East')"},
         [](TStringList &l) { FillRainGauges(&l); },
         {"East=1", "West=2"}},
        {"soils",
         {"INSERT INTO SoilList (SoilID, Soil) VALUES (5, 'Loam'), (4, 'Clay')"},
         [](TStringList &l) { FillSoilList(&l); },
         {"Clay=4", "Loam=5"}},
        {"crop names without the placeholder",
         {"INSERT INTO CropNames (CropID, CropName) VALUES (3, 'Wheat'), (1, 'Barley'), (-999, '(Any)')"},
         [](TStringList &l) { FillCropNames(&l, 1); },
         {"Barley=1", "Wheat=3"}},
        {"crop names with the placeholder",
         {"INSERT INTO CropNames (CropID, CropName) VALUES (3, 'Wheat'), (-999, '(Any)')"},
         [](TStringList &l) { FillCropNames(&l, 0); },
         {"(Any)=-999", "Wheat=3"}},
        {"current varieties of every crop",
         {"INSERT INTO CropVarieties (VarietyID, CropID, Variety, IsCurrent) VALUES (1, 3, 'Janz', -1), "
          "(2, 3, 'Old', 0), (3, 4, 'Hyola', -1)"},
         [](TStringList &l) { FillCropVarieties(&l, 0, 1); },
         {"Janz=1", "Hyola=3"}},
        {"varieties of one crop",
         {"INSERT INTO CropVarieties (VarietyID, CropID, Variety, IsCurrent) VALUES (1, 3, 'Janz', -1), "
          "(2, 3, 'Old', 0), (3, 4, 'Hyola', -1)"},
         [](TStringList &l) { FillCropVarieties(&l, 3, 0); },
         {"Janz=1", "Old=2"}},
        {"harvest classes",
         {"INSERT INTO HarvestClasses (CropID, Class, IsCurrent) VALUES (3, 'H2', -1), (3, 'APW', -1), "
          "(3, 'Feed', 0), (4, 'CAN1', -1)"},
         [](TStringList &l) { FillHarvestClasses(&l, 3, 1); },
         {"APW=3", "H2=3"}},
        {"growth stages of a crop",
         {"INSERT INTO GrowthStagesMaster (GrowthID, Stage, MeradoGrowthStageID) VALUES (1, 'Tillering', 0), "
          "(2, 'Booting', 0), (3, 'Flowering', 0)",
          "INSERT INTO GrowthStages (CropID, GrowthID) VALUES (3, 1), (3, 2), (4, 3)"},
         [](TStringList &l) { FillGrowthStages(&l, 3); },
         {"Booting=2", "Tillering=1"}},
        {"every growth stage",
         {"INSERT INTO GrowthStagesMaster (GrowthID, Stage, MeradoGrowthStageID) VALUES (1, 'Tillering', 0), "
          "(2, 'Booting', 0)"},
         [](TStringList &l) { FillGrowthStages(&l, -1); },
         {"Booting=2", "Tillering=1"}},
        {"current pest stages",
         {"INSERT INTO PestStages (PestStageID, PestStage, IsCurrent) VALUES (1, 'Larva', -1), (2, 'Egg', 0)"},
         [](TStringList &l) { FillPestStages(&l, 1); },
         {"Larva=1"}},
        {"fertilisers in use",
         {"INSERT INTO Consumables (ConID, Consumable, Type, CurrentlyInUse) VALUES (1, 'Urea', 1, -1), "
          "(2, 'MAP', 9, -1), (3, 'Old urea', 1, 0), (4, 'Glyphosate', 2, -1)"},
         [](TStringList &l) { FillFertilisers(&l, 1); },
         {"MAP=2", "Urea=1"}},
        {"sundries",
         {"INSERT INTO Consumables (ConID, Consumable, Type, CurrentlyInUse) VALUES (5, 'Twine', 4, 0), "
          "(1, 'Urea', 1, -1)"},
         [](TStringList &l) { FillSundries(&l, 0); },
         {"Twine=5"}},
        {"chemicals of some types, leaving one out",
         {"INSERT INTO Consumables (ConID, Consumable, Type, ChemType, CurrentlyInUse) VALUES "
          "(1, 'Roundup', 2, 'H', -1), (2, 'Folicur', 2, 'F', -1), (3, 'Karate', 2, 'I', -1), "
          "(4, 'Urea', 1, 'H', -1)"},
         [](TStringList &l) { FillChemicalsByChemType(&l, QStringLiteral("HFI"), 0, QStringLiteral("I")); },
         {"Folicur=2", "Roundup=1"}},
        {"weeds as targets of a herbicide, lower-case letter",
         {"INSERT INTO TargetsList (ItemID, ItemName, ItemType) VALUES (1, 'Ryegrass', 2), (2, 'Aphid', 1), "
          "(3, 'Wild oats', 2)"},
         [](TStringList &l) { FillTargetsList(&l, QStringLiteral("h"), -1); },
         {"Ryegrass=1", "Wild oats=3"}},
        {"pests of a crop as targets of an insecticide",
         {"INSERT INTO TargetsList (ItemID, ItemName, ItemType) VALUES (1, 'Ryegrass', 2), (2, 'Aphid', 1), "
          "(3, 'Mite', 1)",
          "INSERT INTO PestList (PestID, CropID) VALUES (2, 3), (3, 4)"},
         [](TStringList &l) { FillTargetsList(&l, QStringLiteral("I"), 3); },
         {"Aphid=2"}},
        {"farms of the client without overheads or agistment",
         {"INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 1, 'Home'), (1, 2, 'Back'), (1, -10, 'Agistment'), "
          "(1, -20, 'Overheads'), (2, 3, 'Other client')"},
         [](TStringList &l) { FillFarms(&l, 0); },
         {"Back=2", "Home=1"}},
        {"farms with agistment, filter applied",
         {"INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 1, 'Home'), (1, 2, 'Back'), (1, -10, 'Agistment')",
          "INSERT INTO FarmFilter (ExcludedFarmID) VALUES (2)"},
         [](TStringList &l) { FillFarms(&l, 2 | 4); },
         {"Agistment=-10", "Home=1"}},
        {"type values",
         {"INSERT INTO OV_Type (TypeID, Name, DisplayValue) VALUES (1, 'Colour', 'Red'), (2, 'Colour', 'Blue'), "
          "(3, 'Size', 'Large')"},
         [](TStringList &l) { FillTypeValues(&l, QStringLiteral("Colour")); },
         {"Blue=2", "Red=1"}},
        {"pumps",
         {"INSERT INTO PumpList (ClientID, PumpID, Pump) VALUES (1, 2, 'River'), (1, 1, 'Bore')"},
         [](TStringList &l) { FillPumps(&l, 0); },
         {"Bore=1", "River=2"}},
        {"irrigation valves with a pump and emitters",
         {"INSERT INTO Valves (ClientID, ValveID, Valve, PumpID) VALUES (1, 1, 'V1', 1), (1, 2, 'V2', 0), "
          "(1, 3, 'V3', 1), (2, 4, 'V4', 1)",
          "INSERT INTO ValvePdks (ClientID, ValveID, PdkID, Emmiters) VALUES (1, 1, 10, 5), (1, 1, 11, 4), "
          "(1, 2, 10, 5), (1, 3, 12, 0), (2, 4, 13, 5)"},
         [](TStringList &l) { FillIrrigationValves(&l, 1); },
         {"V1=1"}},
        {"harvest destinations: off-farm and on-farm stores",
         {"INSERT INTO HarDsLst (ClientID, HarvDestID, Destination, OnFarm, InventoryStore) VALUES "
          "(1, 1, 'Silo', -1, -1), (1, 2, 'Depot', 0, -1), (1, 3, 'Buyer', 0, 0), (2, 4, 'Elsewhere', 0, -1)"},
         [](TStringList &l) { FillHarvestDestinations(&l, 0, 32); },
         {"Depot=2", "Silo=1"}},
        {"harvest destinations: on-farm stores",
         {"INSERT INTO HarDsLst (ClientID, HarvDestID, Destination, OnFarm, InventoryStore) VALUES "
          "(1, 1, 'Silo', -1, -1), (1, 2, 'Depot', 0, -1)"},
         [](TStringList &l) { FillHarvestDestinations(&l, 0, 64); },
         {"Silo=1"}},
        {"harvest destinations: every kind",
         {"INSERT INTO HarDsLst (ClientID, HarvDestID, Destination, OnFarm, InventoryStore) VALUES "
          "(1, 1, 'Silo', -1, -1), (1, 3, 'Buyer', 0, 0)"},
         [](TStringList &l) {
             // The Ex filler is told by name which fields give the text and the ID. With these
             // arguments Buyer is listed although it is not an inventory store, while the case
             // with option 32 leaves it out.
             FillHarvestDestinationsEx(&l, 1, QStringLiteral("Destination"), QStringLiteral("HarvDestID"), 1);
         },
         {"Buyer=3", "Silo=1"}},
        {"current machinery operations",
         {},
         [](TStringList &l) { FillMachOps(&l, 1, -1); },
         {"General=-", "My scarifier=3", "Stone picking=40"}},
        {"machinery operations of one internal operation",
         {},
         [](TStringList &l) { FillMachOps(&l, 0, 3); },
         {"My scarifier=3", "Old work=42"}},
        {"work methods of an operation",
         {"INSERT INTO WorkList (MethodID, Method, IsCurrent, Manual, MachOpID, ContractCostType, LabourCostType, "
          "WorkCostType, FuelCostType) VALUES (1, 'Disc', -1, 0, 3, 'H', 'H', 'H', 'H'), "
          "(2, 'Any tractor', -1, 0, 0, 'H', 'H', 'H', 'H'), (3, 'Tyne', -1, 0, 42, 'H', 'H', 'H', 'H'), "
          "(4, 'Header', -1, 0, 9, 'H', 'H', 'H', 'H'), (5, 'By hand', -1, -1, 3, 'H', 'H', 'H', 'H'), "
          "(6, 'Contract disc', -1, 0, 3, 'T', 'H', 'H', 'H')"},
         [](TStringList &l) { FillWorkListMethods(&l, 1, 3, QStringLiteral("'H'")); },
         {"Any tractor=2", "Disc=1", "Tyne=3"}},
        {"manual tasks",
         {"INSERT INTO WorkList (MethodID, Method, IsCurrent, Manual, MachOpID, ContractCostType, LabourCostType) "
          "VALUES (5, 'By hand', -1, -1, 3, 'H', 'H'), (7, 'Hoeing', -1, -1, 0, 'H', 'H'), "
          "(8, 'Picking', -1, -1, 40, 'H', 'H'), (1, 'Disc', -1, 0, 3, 'H', 'H')"},
         [](TStringList &l) { FillManualTasks(&l, 0, 3, QString()); },
         {"By hand=5", "Hoeing=7"}},
        {"staff only",
         {"INSERT INTO LabrList (LabrID, LabrName, IsCurrent, Staff) VALUES (1, 'Ann', -1, -1), (2, 'Bob', -1, 0), "
          "(3, 'Cy', 0, -1)"},
         [](TStringList &l) { FillLabour(&l, 1 | 4); },
         {"Ann=1"}},
        {"livestock activities without the wool activities",
         {"INSERT INTO LS_Activity (ActivityID, Activity, UserDefined) VALUES (1, 'None', 0), (2, 'Weighing', 0), "
          "(3, 'Shearing', 0), (4, 'Crutching', 0), (5, 'Mulesing', 0), (6, 'Drenching', 0)"},
         [](TStringList &l) { FillLSActivities(&l, false); },
         {"Drenching=6", "Mulesing=5", "Weighing=2"}},
        {"harvest packages of a unit",
         {"INSERT INTO Packages (PackID, PackName, UnitID, HarvestUnit, Multiples) VALUES (1, 'Bag', 4, -1, 50), "
          "(2, 'Drum', 4, 0, 200), (3, 'Bale', 5, -1, 1)"},
         [](TStringList &l) { FillHarvestPackages(&l, 4); },
         {"Bag=1"}},
    };
    for (const TFillerCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // The cases share one database and reuse the same IDs, such as crop 3 in both crop name
        // cases, so rows of the case before would clash or show up in the list. MachOps is left
        // alone because the machinery and work method cases need the rows from SetUp. A case that
        // fills another table needs that table added here.
        for (const char *table : {"RainGauges", "SoilList", "CropNames", "CropVarieties", "HarvestClasses",
                                  "GrowthStagesMaster", "GrowthStages", "PestStages", "Consumables", "TargetsList",
                                  "PestList", "Farms", "FarmFilter", "OV_Type", "PumpList", "Valves", "ValvePdks",
                                  "HarDsLst", "WorkList", "LabrList", "LS_Activity", "Packages"})
            Exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        ExecAll(c.Rows);
        TStringList list;
        c.Fill(list);
        EXPECT_EQ(Items(list), c.Expected);
    }
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(ListFill, FillersThatNeedAControlOfTheirOwnKind)
{
    // Mite is linked to crops 3 and 4 and Ryegrass is of item type 2, so that the pest list can be
    // checked for the right crop and the weed list for the right type.
    ExecAll({"INSERT INTO LivestockTypes (TypeID, TypeName) VALUES (2, 'Sheep'), (1, 'Cattle')",
             "INSERT INTO PB_Budgets (BudgetID, BudgetName) VALUES (7, 'Winter'), (6, 'Autumn')",
             "INSERT INTO OtherCostItems (OtherCostID, OtherCostName) VALUES (2, 'Rates'), (1, 'Insurance')",
             "INSERT INTO SprayNozzles (NozzleID, Nozzle, IsCurrent) VALUES (1, 'Flat fan', -1), (2, 'Cone', 0)",
             "INSERT INTO MachineryTypes (MachineryTypeID, Name) VALUES (1, 'Tractor'), (2, 'Header')",
             "INSERT INTO TargetsList (ItemID, ItemName, ItemType) VALUES (1, 'Ryegrass', 2), (2, 'Aphid', 1)",
             "INSERT INTO TargetsList (ItemID, ItemName, ItemType, CACode, ShortName) VALUES (3, 'Mite', 1, 'M', 'M')",
             "INSERT INTO PestList (PestID, CropID) VALUES (2, 3), (3, 3), (3, 4)"});
    QComboBox types;
    FillLivestockTypes(&types);
    // The types are not sorted by name or by rising ID: Sheep, ID 2, comes before Cattle, ID 1.
    // The budgets below are sorted by name.
    EXPECT_EQ(Items(&types), (QStringList{"Sheep=2", "Cattle=1"}));
    QComboBox budgets;
    FillPastureBudgets(&budgets);
    EXPECT_EQ(Items(&budgets), (QStringList{"Autumn=6", "Winter=7"}));

    TwwDBComboBox costs;
    FillOtherCostItems(&costs, 1);
    // The option 1 makes this a mapped fill, so the IDs come back as values. FillMachineryTypes
    // below maps its combo without being given an option.
    EXPECT_EQ(Items(&costs), (QStringList{"Insurance=v1", "Rates=v2"}));
    TwwDBComboBox nozzles;
    FillSprayNozzles(&nozzles, 1 | 8); // current only, trailing space, not mapped
    EXPECT_EQ(Items(&nozzles), (QStringList{QStringLiteral("Flat fan") + QChar(0xA0) + "=1"}));
    TwwDBComboBox machinery;
    FillMachineryTypes(&machinery);
    EXPECT_EQ(Items(&machinery), (QStringList{"Header=v2", "Tractor=v1"}));

    QListWidget pests;
    // Both pests are linked to crop 3. Mite is linked to crop 4 as well, and that link must not
    // add it a second time.
    FillCropPests(&pests, 3);
    EXPECT_EQ(Items(&pests), (QStringList{"Aphid=2", "Mite=3"}));
    QListWidget weeds;
    // The list holds the targets of item type 2, the weeds, and no pests. The filler picks the
    // form by control: a list box gets the ID with the item, a TwwDBComboBox gets it as a mapped
    // value.
    FillPastList(&weeds);
    EXPECT_EQ(Items(&weeds), QStringList{"Ryegrass=1"});
    TwwDBComboBox weedCombo;
    FillPastList(&weedCombo);
    EXPECT_EQ(Items(&weedCombo), QStringList{"Ryegrass=v1"});
    QLabel label;
    FillPastList(&label); // wrong kind: reported, nothing raised
    // A count of one also shows that none of the fills above reported an error.
    EXPECT_EQ(Shell.Traps.size(), 1);
    // value(0) gives a default entry when the list is empty, so a missing report fails the
    // comparison and does not read past the end.
    EXPECT_EQ(Shell.Traps.value(0).Routine, QStringLiteral("Lists.FillPastList()"));
}

TEST_F(ListFill, TargetsOnlyForTheFiveChemicalLetters)
{
    TStringList list;
    // A letter outside the five raises an exception to the caller and leaves Traps empty, unlike
    // FillPastList, which reports a wrong control and returns. The letter's case does not matter,
    // as the filler case with "h" shows.
    const QString message = TestSupport::MessageOf([&] { FillTargetsList(&list, QStringLiteral("X"), -1); });
    EXPECT_EQ(message,
              QStringLiteral("Targets are only applicable to Fungicides, Insecticides, Herbicides, Attractants and Organics"));
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

TEST_F(ListFill, OperationZeroComesFirstAndOtherLanguagesShowBuiltInNames)
{
    QListWidget list;
    // Option 0 also lists operations that are not current, so "Old work" is there. The fill with
    // option 1 further down drops it.
    FillMachOps(&list, 0, -1);
    // ID 0 sits in an item's slot as an empty slot ("-"), as on the platform; FindID still finds it.
    EXPECT_EQ(Items(&list), (QStringList{"General=-", "My scarifier=3", "Old work=42", "Stone picking=40"}));
    EXPECT_EQ(Global::FindID(&list, 0), 0);
    // "Zzz" sorts after every other name, so its first place below can come from its ID 0 alone.
    // With "General" the plain name order would have given the same result.
    Exec(QStringLiteral("UPDATE MachOps SET Description = 'Zzz' WHERE MachOpID = 0"));
    TwwDBComboBox combo;
    FillMachOps(&combo, 0, -1);
    // A mapped combo keeps its values as text, so ID 0 is a real value here, "v0", and does not
    // turn into an empty slot.
    EXPECT_EQ(Items(&combo), (QStringList{"Zzz=v0", "My scarifier=v3", "Old work=v42", "Stone picking=v40"}));
    TMultiOutline outline;
    FillMachOps(&outline, 0, -1);
    EXPECT_EQ(Items(&outline).value(0), QStringLiteral("Zzz=-"));

    // With another language set, built-in names replace the database texts: "Zzz" becomes "Any
    // Operation" and "My scarifier" becomes "Scarifying". Operation 40 has no built-in name and
    // keeps its own text.
    Global::SetLanguageCode(QStringLiteral("DE"));
    FillMachOps(&list, 1, -1);
    EXPECT_EQ(Items(&list), (QStringList{"Any Operation=-", "Scarifying=3", "Stone picking=40"}));
    TwwDBComboBox manual;
    // Operation 0 leads this list too, although its row is not marked as manual. Of the others, 41
    // is the manual one.
    FillManualMachOps(&manual, 0);
    EXPECT_EQ(Items(&manual), (QStringList{"Any Operation=v0", "Hand weeding=v41"}));
    // The language code is global, so it is cleared for the tests that follow and for the last
    // check here, which expects the database texts again.
    Global::SetLanguageCode(QString());
    QListWidget manualList;
    // This filler sorts purely by name: operation 0 is included but, as "Zzz", comes last and not
    // first.
    FillManualMachOpsList(&manualList, true);
    EXPECT_EQ(Items(&manualList), (QStringList{"Hand weeding=41", "Zzz=-"}));
}

TEST_F(ListFill, WorkMethodsInAnOutlineCarryTheirDetails)
{
    // Disc has no sprayer type, so the sprayers-only option leaves it out. Air blast has NULL for
    // Manual and must still be listed, which a plain comparison with False would miss in SQL.
    ExecAll({"INSERT INTO WorkList (MethodID, Method, IsCurrent, Manual, MachOpID, SprayerTypeID) VALUES "
             "(1, 'Boom', -1, 0, 8, 2), (2, 'Disc', 0, 0, 3, NULL), (3, 'Air blast', -1, NULL, 8, 1)"});
    TMultiOutline outline;
    FillWorkListMethods(&outline, 2 | 4, -1, QString()); // sprayers only, trailing space
    ASSERT_EQ(outline.ItemCount(), 2);
    const QString nb(QChar(0xA0));
    EXPECT_EQ(outline.Items(1)->Text, "Air blast" + nb);
    // Item 2 is Boom, since the outline counts from 1 and sorts by name. The pointer is first
    // taken as the base TListObject and then checked by dynamic_cast, so an object of another kind
    // gives null and the ASSERT stops the test before it is used.
    auto *item = dynamic_cast<TWorkListItem *>(static_cast<TListObject *>(outline.Items(2)->Data));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->MethodID, 1);
    EXPECT_EQ(item->Method, QStringLiteral("Boom"));
    EXPECT_TRUE(item->IsCurrent);
    // Counted after the fill, so clearing must bring it down by two, one detail object for each
    // listed method.
    const int live = TListObject::LiveCount();
    QObject *obj = &outline;
    Global::ClearObjects(obj);
    EXPECT_EQ(TListObject::LiveCount(), live - 2);
}

TEST_F(ListFill, WorkMethodsOfTheInternalHarvestOperationForTheMarrickFirm)
{
    // Operations 50 and 9 both point to internal operation 9. Disc, under operation 3, is there to
    // stay out of both lists.
    ExecAll({"INSERT INTO MachOps (MachOpID, Description, IsManual, IsCurrent, InternalMachOpID) VALUES "
             "(50, 'Picking', 0, -1, 9), (9, 'Harvest', 0, -1, 9)",
             "INSERT INTO WorkList (MethodID, Method, IsCurrent, Manual, MachOpID) VALUES (1, 'Header', -1, 0, 9), "
             "(2, 'Picker', -1, 0, 50), (3, 'Disc', -1, 0, 3)"});
    TStringList plain;
    // Asking for operation 50 normally gives the methods stored under 50 itself, so Header, under
    // operation 9, is not listed.
    FillWorkListMethods(&plain, 0, 50, QString());
    EXPECT_EQ(Items(plain), QStringList{"Picker=2"});
    // With this flag set the same request goes by the internal operation: 50 leads to 9, and the
    // methods of both operations are listed.
    Version::CompanyFlags()[6] = true; // marrick
    TStringList marrick;
    FillWorkListMethods(&marrick, 0, 50, QString());
    EXPECT_EQ(Items(marrick), (QStringList{"Header=1", "Picker=2"}));
}

TEST_F(ListFill, PackagesOfAUnitStartWithNone)
{
    // Bag is marked as a harvest unit and must not appear here. FillHarvestPackages works the
    // other way round and lists the marked packages.
    ExecAll({"INSERT INTO Packages (PackID, PackName, UnitID, HarvestUnit, Multiples) VALUES (1, 'Drum', 4, 0, 200), "
             "(2, 'Can', 4, 0, 20), (3, 'Bag', 4, -1, 50)"});
    QComboBox combo;
    // Taken before the first fill, as the base for the object counts further down.
    const int live = TListObject::LiveCount();
    FillPackages(&combo, 4, 0);
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.currentIndex(), 0);
    QStringList seen;
    for (int i = 0; i < combo.count(); ++i) {
        auto *p = dynamic_cast<TUnitPackageItem *>(static_cast<TListObject *>(Global::ItemObject(&combo, i)));
        ASSERT_NE(p, nullptr);
        seen << QStringLiteral("%1 %2 %3 %4").arg(p->PackName).arg(p->PackID).arg(p->UnitID).arg(p->Multiples);
    }
    EXPECT_EQ(seen, (QStringList{"<none> -1 4 1", "Can 2 4 20", "Drum 1 4 200"}));
    // A refill frees the old package objects.
    FillPackages(&combo, 0, 0);
    EXPECT_EQ(combo.count(), 1);
    EXPECT_EQ(TListObject::LiveCount(), live + 1);

    TwwDBComboBox mapped;
    mapped.SetMapList(true);
    FillPackages(&mapped, 4, 1);
    EXPECT_EQ(Items(&mapped), (QStringList{"<none>=v", "Can=v2", "Drum=v1"}));
    QObject *obj = &combo;
    Global::ClearList(obj, false, true);
    // Clearing the first combo is enough to get back to the starting count, so the mapped fill
    // left no package objects behind.
    EXPECT_EQ(TListObject::LiveCount(), live);
}

} // namespace

namespace {

TEST_F(ListFill, NutrientsInAComboOrAGridColumn)
{
    // The IDs are out of step with the names, so the expected order K, N, P (3, 1, 2) can come
    // from sorting by name but not from sorting by ID.
    ExecAll({"INSERT INTO MasterNutrients (NutrientID, Nutrient) VALUES (2, 'P'), (1, 'N'), (3, 'K')"});
    QComboBox combo;
    FillNutr(&combo);
    EXPECT_EQ(Items(&combo), (QStringList{"K=3", "N=1", "P=2"}));

    // A new grid has a fixed row, which gets the title "Nutrient", and the nutrients start in row
    // 1.
    TStringGrid withHeader; // one fixed row
    FillNutr(&withHeader);
    EXPECT_EQ(withHeader.Cells(0, 0), QStringLiteral("Nutrient"));
    EXPECT_EQ(Items(&withHeader), (QStringList{"K=3", "N=1", "P=2"}));

    TStringGrid plain;
    // Without fixed rows there is no place for a title: the first nutrient goes into row 0 and the
    // row count equals the three records.
    plain.SetFixedCols(0);
    plain.SetFixedRows(0);
    FillNutr(&plain);
    ASSERT_EQ(plain.RowCount(), 3);
    EXPECT_EQ(plain.Cells(0, 0), QStringLiteral("K"));
    // The ID sits in the object slot of the cell that holds the text, and SlotID turns that slot
    // back into a number.
    EXPECT_EQ(Global::SlotID(Global::GridObject(&plain, 0, 0)), 3);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(ListFill, UnitsOfTheMeasurementSystemByTypeAndFlags)
{
    // UseMetricUnits is shared by the whole program, so its old value is kept here and put back at
    // the end of the test.
    const bool metric = Units::UseMetricUnits;
    Units::UseMetricUnits = true;
    // With metric units and type V, Gallons drops out as imperial and Kilograms as type W. Drums
    // is user defined, which separates the two fills below. Each belongs to neither measurement
    // system.
    ExecAll({"INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric, IsImperial, UserDefined) VALUES "
             "(101, 'L', 'Litres', 'V', 1, -1, 0, 0), (102, 'gal', 'Gallons', 'V', 4.5, 0, -1, 0), "
             "(103, 'drum', 'Drums', 'V', 200, -1, 0, -1), (104, 'kg', 'Kilograms', 'W', 1, -1, 0, 0), "
             "(105, 'each', 'Each', 'O', 1, 0, 0, 0)"});
    TwwDBComboBox combo;
    FillUnitsList(&combo, QStringLiteral("v"), 0); // flags 0: both kinds, mapped, long plural names
    EXPECT_TRUE(combo.MapList());
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i)
        texts << combo.itemText(i) + '=' + combo.MappedValue(i);
    // The filter keeps IDs 101 to 105, so any other units in the list do not matter. Drums is
    // listed because flags 0 take user-defined units too, and the type letter is accepted in lower
    // case.
    EXPECT_EQ(texts.filter(QRegularExpression("=10[1-5]$")), (QStringList{"Litres=101", "Drums=103"}));

    QComboBox plain;
    // The types are given as a string of letters, here V and O. Asking for system units drops the
    // user-defined drum, and short names turn "Litres" into "L".
    FillUnitsList(&plain, QStringLiteral("VO"), 1 | 8 | 0x20); // system units, short names, no reload
    QStringList ours;
    for (const QString &item : Items(&plain))
        if (item.contains(QRegularExpression("=10[1-5]$")))
            ours << item;
    // "each" is of type O, asked for, so it is listed whatever the measurement system.
    EXPECT_EQ(ours, (QStringList{"L=101", "each=105"}));
    Units::UseMetricUnits = metric;
}

} // namespace
