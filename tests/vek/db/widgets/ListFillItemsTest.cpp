// Master lists whose SQL follows several rules: actives, management-group years, monitoring and test items,
// livestock contacts, projects by date and year, veterinary treatments and feeds, over schema-made tables.
#include "tests/vek/db/widgets/ListFillFixture.h"
#include "vek/db/widgets/ListComboControls.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/db/Version.h"

#include <gtest/gtest.h>

using namespace dBLists;

namespace {

// Each test inserts its own rows through ExecAll, calls one of the dBLists fillers on a real
// control and compares the whole content through Items(). Items() renders an entry as text, an
// equals sign and what is attached: "=5" is an item with ID 5, "=v5" a mapped combo's value, "=-"
// an item without an ID. The expected lists therefore pin order, filtering and mapping at once.
// The project tests further down derive from this class to share its clean-up.
class ListFillItems : public TListFillFixture {
protected:
    // MultiBusinessView is static, so a value set by one test would outlive it and send bit 3 of
    // FillProjects down the report-filter path in a later test. It is put back before the base
    // fixture is torn down.
    void TearDown() override
    {
        ListFillServices::MultiBusinessView = false;
        TListFillFixture::TearDown();
    }
};

TEST_F(ListFillItems, ActivesComeFromTheClientOrTheRegister)
{
    ExecAll({"INSERT INTO Actives (ActiveID, Active) VALUES (1, 'Glyphosate'), (2, 'Atrazine')"});
    // The same table name exists in a second database, VEKCBLocal. ID 5 occurs only there, so the
    // expected lists show which database was read: source 0 gives IDs 1 and 2, source 1 gives ID
    // 5. Filling the same combo twice also shows that the second fill replaces the first.
    Exec(QStringLiteral("INSERT INTO Actives (ActiveID, Active) VALUES (5, 'Paraquat')"), QStringLiteral("VEKCBLocal"));
    TwwDBComboBox combo;
    FillActives(&combo, 0);
    EXPECT_EQ(Items(&combo), (QStringList{"Atrazine=v2", "Glyphosate=v1"}));
    FillActives(&combo, 1);
    EXPECT_EQ(Items(&combo), (QStringList{"Paraquat=v5"}));
}

TEST_F(ListFillItems, GroupYearsAreTheClientsNewestFirst)
{
    // Client 1 has 2012 twice, in groups A and B, and client 2 has 2015. The expected list has
    // 2012 once and no 2015, so years are made distinct, limited to the current client and sorted
    // downwards.
    ExecAll({"INSERT INTO PdkGroups (ClientID, Year, GroupName, PdkID) VALUES (1, '2010', 'A', 1), "
             "(1, '2012', 'A', 1), (1, '2012', 'B', 2), (2, '2015', 'C', 3)"});
    QComboBox combo;
    FillPdkGroupYears(&combo);
    EXPECT_EQ(Items(&combo), (QStringList{"2012=-", "2010=-"}));
}

TEST_F(ListFillItems, MonitoringItemsByKind)
{
    // Kinds 1 and 2 are crossed against the ItemType column: kind 1 lists ItemType 2 (Brome,
    // Ryegrass) and kind 2 lists ItemType 1 (Aphids, Heliothis). Kinds 0 and 3 both read
    // CMonItemsMaster and split it by the sign of ItemID, positive for 0 and negative for 3.
    ExecAll({"INSERT INTO TargetsList (ItemID, ItemName, ItemType) VALUES (1, 'Ryegrass', 2), (2, 'Aphids', 1), "
             "(3, 'Heliothis', 1), (4, 'Lead', 4), (5, 'Brome', 2)",
             "INSERT INTO PestList (PestID, CropID) VALUES (3, 7)",
             "INSERT INTO CMonItemsMaster (ItemID, Item) VALUES (10, 'Plant height'), (11, 'Flowering'), "
             "(-5, 'Hail damage'), (-6, 'Frost')",
             "INSERT INTO CMonItems (ClientID, ItemID, CropID) VALUES (1, 11, 7), (1, 10, 8), (1, -5, 7)"});
    // A CropID of -1 means no crop. Bit 0 of Options narrows the list to items in use for the
    // crop, so it has an effect only together with a real crop.
    struct TCase {
        int Kind, CropID, Options;
        QStringList Expected;
    };
    // Traced for crop 8 with bit 0: the client uses just item 10 there, whose ID is positive, so
    // kind 3 comes out empty. For crop 7 the client uses 11 and -5, which gives Flowering for kind
    // 0 and Hail damage for kind 3.
    const QList<TCase> cases = {
        {1, -1, 0, {"Brome=5", "Ryegrass=1"}},
        {2, -1, 0, {"Aphids=2", "Heliothis=3"}},
        {2, -1, 1, {"Aphids=2", "Heliothis=3"}},
        {2, 7, 1, {"Heliothis=3"}}, // the crop's pests
        {2, 7, 0, {"Aphids=2", "Heliothis=3"}}, // the crop counts only with the in-use bit
        {4, -1, 0, {"Lead=4"}},
        {0, -1, 0, {"Flowering=11", "Plant height=10"}},
        {3, -1, 0, {"Frost=-6", "Hail damage=-5"}},
        {0, -1, 1, {"Flowering=11", "Plant height=10"}},
        {0, 7, 1, {"Flowering=11"}},
        {3, 7, 1, {"Hail damage=-5"}},
        {3, 8, 1, {}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(QString("kind %1 crop %2 options %3").arg(c.Kind).arg(c.CropID).arg(c.Options).toStdString());
        QListWidget list;
        FillMonitoringItems(&list, c.Kind, c.CropID, c.Options);
        EXPECT_EQ(Items(&list), c.Expected);
    }
    // Mapped only with bit 1.
    TwwDBComboBox combo;
    FillMonitoringItems(&combo, 1, -1, 2);
    EXPECT_EQ(Items(&combo), (QStringList{"Brome=v5", "Ryegrass=v1"}));
    // A checked combo takes the items like a plain combo, its drop-down fitted to them.
    QWidget form;
    // The form owns the checked combo and destroys it at the end of the scope, so there is no
    // delete here.
    auto *checked = new TCheckedComboBox(&form);
    FillMonitoringItems(checked, 1, -1, 0);
    EXPECT_EQ(Items(checked), (QStringList{"Brome=5", "Ryegrass=1"}));
    EXPECT_EQ(checked->DropDownLines(), 2);
    TwwDBComboBox plain;
    FillMonitoringItems(&plain, 1, -1, 0);
    // Without bit 1 even a combo that can map values stays unmapped, and its items carry plain
    // IDs.
    EXPECT_FALSE(plain.MapList());
    EXPECT_EQ(Items(&plain), (QStringList{"Brome=5", "Ryegrass=1"}));
}

TEST_F(ListFillItems, TestItemsBySourceAndKind)
{
    // The usage rows tell the sources apart: client 1 used leaf test 2 and soil test 2, client 3
    // used leaf test 1, and the report filter of user 0 holds client 3. Boron and Organic Carbon
    // have a UserPick of 0, so they can appear only where usage, not the user's picks, decides.
    ExecAll({"INSERT INTO LeafTest (Id, LongName, UserPick) VALUES (1, 'Nitrogen', 2), (2, 'Boron', 0), (3, 'Zinc', 1)",
             "INSERT INTO SoilTest (Id, LongName, UserPick) VALUES (1, 'pH', 3), (2, 'Organic Carbon', 0)",
             "INSERT INTO SaltTest (Id, LongName, UserPick) VALUES (1, 'Chloride', 4)",
             "INSERT INTO LeafRecs (JobNo, ClientID, PdkID) VALUES (1, 1, 10), (2, 3, 11)",
             "INSERT INTO LeafRecsDet (JobNo, ID) VALUES (1, 2), (2, 1)",
             "INSERT INTO SoilRecs (JobNo, ClientID, PdkID) VALUES (1, 1, 10)",
             "INSERT INTO SoilRecsDet (JobNo, ID) VALUES (1, 2)",
             "INSERT INTO rptFarmFilter (UserID, ClientID) VALUES (0, 3)",
             "INSERT INTO MasterNutrients (NutrientID, Nutrient, UserPick) VALUES (1, 'N', 2), (2, 'P', 1), (3, 'K', 0)"});
    // The mask holds each of the low eight bits except 8, because 8 switches the list to
    // nutrients.
    const int leaf = 1, soil = 2, all = 1 | 2 | 4 | 16 | 32 | 64 | 128;
    struct TCase {
        bool MultiClient;
        int Kinds;
        QStringList Expected;
    };
    // Picks run upwards by UserPick: Zinc 1, Nitrogen 2, pH 3, Chloride 4. IDs repeat between the
    // test tables, so Nitrogen, pH and Chloride all show 1. When several source bits are set,
    // 0x100 beats 0x200 and 0x400. A mask without any kind bit, such as 0x400 alone, gives an
    // empty list and reports nothing.
    const QList<TCase> cases = {
        {false, leaf | soil, {"Zinc=3", "Nitrogen=1", "pH=1"}}, // the user's picks, by pick order
        {false, leaf | 0x100, {"Zinc=3", "Nitrogen=1"}},       // without multi-client the sources are ignored
        {true, leaf | soil | 0x200, {"Boron=2", "Organic Carbon=2"}}, // used by the current client
        {true, leaf | 0x100, {"Nitrogen=1"}},                          // used by the report filter's clients
        {true, leaf | 0x100 | 0x200 | 0x400, {"Nitrogen=1"}},          // the filter's clients come first
        {true, leaf | 0x400, {"Zinc=3", "Nitrogen=1"}},
        {false, all, {"Zinc=3", "Nitrogen=1", "pH=1", "Chloride=1"}},
        {true, all | 0x100, {"Nitrogen=1"}},
        {true, all | 0x200, {"Boron=2", "Organic Carbon=2"}},
        {false, 8 | leaf, {"P=-", "N=-"}}, // nutrients instead, without IDs
        {false, 0x400, {}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(QString("kinds %1 multi-client %2").arg(c.Kinds, 0, 16).arg(c.MultiClient).toStdString());
        // The flag is shared state, so each case sets it explicitly instead of inheriting the
        // value of the case before.
        Version::Flags().UseMultiClient = c.MultiClient;
        QListWidget list;
        // The leftover item proves that the filler clears the list first, also in the case that
        // expects nothing.
        new QListWidgetItem(QStringLiteral("old"), &list);
        FillTestItems(&list, c.Kinds);
        EXPECT_EQ(Items(&list), c.Expected);
    }
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    // With multi-client on, a kind without one of the source bits 0x100, 0x200 or 0x400 is a bad
    // parameter. The exception reaches the caller here, whereas the same kinds are accepted when
    // multi-client is off.
    Version::Flags().UseMultiClient = true;
    QListWidget list;
    EXPECT_THROW(FillTestItems(&list, leaf), EBadParam);
}

TEST_F(ListFillItems, LivestockContactsByKind)
{
    // Kinds are bits that are joined with OR: 1 tests Is_Vendor, 2 tests Is_Client, and 4 and 8
    // together cover agents and carriers. Jones is both vendor and client but is listed once for
    // kinds 15. Option 1 drops suppliers whose IsCurrent is 0, which removes Old Vendor.
    ExecAll({"INSERT INTO InvSuppliers (SupplierID, Supplier, Is_Vendor, Is_Client, Is_Agent, Is_Carrier, IsCurrent) "
             "VALUES (1, 'Elders', 0, 0, -1, 0, -1), (2, 'Smith Trucking', 0, 0, 0, -1, -1), "
             "(3, 'Old Vendor', -1, 0, 0, 0, 0), (4, 'Jones', -1, -1, 0, 0, -1)"});
    struct TCase {
        int Kinds, Options;
        QStringList Expected;
    };
    const QList<TCase> cases = {
        {1, 0, {"Jones=v4", "Old Vendor=v3"}},
        {1, 1, {"Jones=v4"}},
        {2, 0, {"Jones=v4"}},
        {4 | 8, 0, {"Elders=v1", "Smith Trucking=v2"}},
        {15, 1, {"Elders=v1", "Jones=v4", "Smith Trucking=v2"}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(QString("kinds %1 options %2").arg(c.Kinds).arg(c.Options).toStdString());
        TwwDBComboBox combo;
        FillLivestockSuppliers(&combo, c.Kinds, c.Options);
        EXPECT_EQ(Items(&combo), c.Expected);
    }
    TwwDBComboBox combo;
    // The message is compared as well as the type, hence the try block. ADD_FAILURE marks the test
    // as failed if the call returns without throwing.
    try {
        FillLivestockSuppliers(&combo, 0, 0);
        ADD_FAILURE() << "an empty set of kinds was accepted";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Lists.FillLivestockSuppliers() - ASupplierTypes empty!?"));
    }
}

// Deriving from ListFillItems keeps the reset of MultiBusinessView. The three projects cover the
// date cases: Dam fills 2010, Fence starts on 1 March 2011 without an end and is not current, Shed
// covers the first half of 2009. Shed belongs to client 3, the other two to client 1.
class ListFillProjects : public ListFillItems {
protected:
    void SetUp() override
    {
        ListFillItems::SetUp();
        ExecAll({"INSERT INTO Projects (ProjectID, ProjectName, Code, IsCurrent, StartDate, EndDate) VALUES "
                 "(1, 'Dam', 'D1', -1, #1/1/2010#, #12/31/2010#), (2, 'Fence', 'F2', 0, #3/1/2011#, NULL), "
                 "(3, 'Shed', 'S3', -1, #1/1/2009#, #6/30/2009#)",
                 "INSERT INTO ClientProjects (ClientID, ProjectID) VALUES (1, 1), (1, 2), (3, 3)",
                 "INSERT INTO rptFarmFilter (UserID, ClientID) VALUES (0, 1), (0, 3), (7, 1)"});
    }
};

TEST_F(ListFillProjects, ProjectsWithTheirOptions)
{
    QListWidget list;
    // Without the multi-business view the list is not limited to a client, so client 3's Shed is
    // included.
    FillProjects(&list, 0);
    EXPECT_EQ(Items(&list), (QStringList{"Dam=1", "Fence=2", "Shed=3"}));
    FillProjects(&list, 2);
    EXPECT_EQ(Items(&list), (QStringList{"Dam=1", "Shed=3"}));
    FillProjects(&list, 4);
    EXPECT_EQ(Items(&list), (QStringList{"All Projects=-999", "Dam=1", "Fence=2", "Shed=3"}));
    TwwDBComboBox mapped;
    // Options 22 is 16 for mapping, 4 for the leading "All Projects" entry with ID -999, and 2 for
    // current projects, which drops Fence.
    FillProjects(&mapped, 16 | 4 | 2);
    EXPECT_EQ(Items(&mapped), (QStringList{"All Projects=v-999", "Dam=v1", "Shed=v3"}));
    // Bit 3 counts only with the multi-business view: then the projects of the report filter's clients.
    FillProjects(&list, 8);
    EXPECT_EQ(Items(&list), (QStringList{"Dam=1", "Fence=2", "Shed=3"}));
    ListFillServices::MultiBusinessView = true;
    // The view also puts the project code in front of the name. Client 1 stands in the filter for
    // users 0 and 7, yet Dam and Fence appear once each.
    FillProjects(&list, 8);
    EXPECT_EQ(Items(&list), (QStringList{"D1 - Dam=1", "F2 - Fence=2", "S3 - Shed=3"}));
    FillProjects(&list, 8 | 2);
    EXPECT_EQ(Items(&list), (QStringList{"D1 - Dam=1", "S3 - Shed=3"}));
}

TEST_F(ListFillProjects, ProjectsRunningOnADate)
{
    struct TCase {
        TDateTime Date;
        int Options;
        QStringList Expected;
    };
    // Both ends of a project's period are inclusive and the time of day does not count: 31
    // December 2010 plus 0.75 is 18:00, later than an end date stored as midnight, but Dam still
    // matches. Bit 0 puts "N/A" with ID -999 first, even when no project runs. Unlike
    // FillProjects, this list is limited to the current client, so Shed is missing in March 2009.
    const QList<TCase> cases = {
        {SysUtils::EncodeDate(2010, 6, 15), 0, {"Dam [D1]=1"}},
        {SysUtils::EncodeDate(2010, 12, 31) + 0.75, 0, {"Dam [D1]=1"}}, // the last day, late in the day
        {SysUtils::EncodeDate(2012, 1, 1), 0, {"Fence [F2]=2"}},        // no end date
        {SysUtils::EncodeDate(2011, 2, 28), 1, {"N/A=-999"}},           // between the two
        {SysUtils::EncodeDate(2009, 3, 1), 0, {}},                      // another client's project
        {SysUtils::EncodeDate(2011, 3, 1), 1, {"N/A=-999", "Fence [F2]=2"}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(SysUtils::FloatToStr(c.Date).toStdString());
        QListWidget list;
        FillProjectsForDate(&list, c.Options, c.Date);
        EXPECT_EQ(Items(&list), c.Expected);
    }
    TwwDBComboBox mapped;
    FillProjectsForDate(&mapped, 16, SysUtils::EncodeDate(2010, 1, 1));
    EXPECT_EQ(Items(&mapped), (QStringList{"Dam [D1]=v1"}));
}

TEST_F(ListFillProjects, ProjectsOfTheReportFilterWithinYears)
{
    struct TCase {
        int From, To;
        QStringList Expected;
    };
    // A project is listed when its period overlaps the years From to To, and a missing end date
    // counts as still running. For 2011 to 2030 that leaves Fence, since Dam ended in 2010. Shed
    // shows up for 2009 because its client is in the report filter.
    const QList<TCase> cases = {
        {2010, 2011, {"Dam=1", "Fence=2"}},
        {2009, 2009, {"Shed=3"}},
        {2011, 2030, {"Fence=2"}},
        {2000, 2008, {}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(QString("%1-%2").arg(c.From).arg(c.To).toStdString());
        QListWidget list;
        FillProjectsForUserYears(&list, c.From, c.To, 0);
        EXPECT_EQ(Items(&list), c.Expected);
    }
}

TEST_F(ListFillItems, TreatmentsAndFeeds)
{
    // Type 16 feeds FillVet and type 32 feeds FillFeeds; Urea, of type 1, must appear in neither.
    ExecAll({"INSERT INTO Consumables (ConID, Consumable, Type, CurrentlyInUse) VALUES (20, 'Drench', 16, -1), "
             "(21, 'Vaccine', 16, 0), (30, 'Hay', 32, -1), (31, 'Grain', 32, 0), (40, 'Urea', 1, -1)"});
    QListWidget list;
    FillVet(&list, false);
    EXPECT_EQ(Items(&list), (QStringList{"Drench=20", "Vaccine=21"}));
    FillVet(&list, true);
    EXPECT_EQ(Items(&list), (QStringList{"Drench=20"}));
    TwwDBComboBox mapped;
    FillFeeds(&mapped, false);
    EXPECT_EQ(Items(&mapped), (QStringList{"Grain=v31", "Hay=v30"}));
    FillFeeds(&mapped, true);
    EXPECT_EQ(Items(&mapped), (QStringList{"Hay=v30"}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    QComboBox plain;
    // A plain QComboBox is not a supported target. The call returns normally and the error is
    // recorded as a trap under the routine's name.
    FillVet(&plain, false);
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps.value(0).Routine, QStringLiteral("Lists.FillVet()"));
}

} // namespace
