// Farm and paddock lists over a client with two farms, overhead paddocks, an agistment farm and another
// client's farm: which paddocks are listed, the texts per control kind, and the area objects' lifetime.
#include "tests/vek/db/widgets/ListFillFixture.h"
#include "vek/db/widgets/ListFillPaddocks.h"
#include "vek/db/Units.h"
#include "vek/records/PABR.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QProcessEnvironment>

using namespace dBLists;

namespace {

// The fixture sets up paddocks that differ in one respect each, and the tests vary options,
// control kinds and seasons over them. Most controls get TAreaInfo objects attached to their
// items, and whoever fills such a control has to free them; the tests check this through
// TListObject::LiveCount(). Mapped combos hold the paddock ID as a value instead. Several settings
// used here, such as the units, the overheads flag and the farm filter, are shared state that a
// test sets before it fills.
class ListFillPaddocks : public TListFillFixture {
protected:
    void SetUp() override
    {
        TListFillFixture::SetUp();
        // The old setting is saved before it is overwritten, so that TearDown can restore it. The
        // expected texts contain "ha" and hold for metric units.
        m_metric = Units::UseMetricUnits;
        Units::UseMetricUnits = true;
        // Farm -10 is the agistment farm and -20 the overheads farm. South is the one paddock that
        // is not current, and also the one indicator paddock. Office has a blank account code and
        // Workshop a filled one. Elsewhere belongs to client 2. North's Size and AArea differ, 100
        // and 90, so that mixing them up would show.
        ExecAll({"INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 1, 'Home'), (1, 2, 'Back & Hill'), "
                 "(1, -10, 'Agistment'), (1, -20, 'Overheads'), (2, 3, 'Other')",
                 "INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, Code, Size, AArea, IsCurrent, ACCode, "
                 "IsIndicatorPdk) VALUES (1, 1, 10, 'North', 'N1', 100, 90, -1, NULL, 0), "
                 "(1, 1, 11, 'South', 'S1', 50, 40.5, 0, NULL, -1), (1, 2, 12, 'Creek', 'C1', 30, 30, -1, NULL, 0), "
                 "(1, -10, 13, 'Agisted', 'A', 20, 20, -1, NULL, 0), (1, -20, 14, 'Office', 'O', 0, 0, -1, ' ', 0), "
                 "(1, -20, 15, 'Workshop', 'W', 0, 0, -1, 'OH1', 0), (2, 3, 16, 'Elsewhere', 'E', 10, 10, -1, NULL, 0)"});
    }
    void TearDown() override
    {
        Units::UseMetricUnits = m_metric;
        TListFillFixture::TearDown();
    }

private:
    bool m_metric = true;
};

TEST_F(ListFillPaddocks, OptionsChooseThePaddocks)
{
    // Overheads is the global switch, while bit 0x40 of Options is the request; overhead paddocks
    // appear only when both are set. ACCodeOptions narrows just the overhead paddocks: the others
    // have a NULL code and stay listed.
    struct TCase {
        const char *Name;
        bool Overheads;
        int Options;
        int ACCodeOptions;
        QStringList Farms; // farm filter (empty: all)
        QStringList Expected;
    };
    // Bits 1 and 2 ask for current and non-current paddocks, and setting both filters nothing. Bit
    // 4 puts the farm first in the text and in the order. Bit 0x200 removes Office and Workshop
    // although 0x40 asks for them, since their area is 0. The farm filter covers overheads too:
    // with "home" included, the Overheads farm is outside it.
    const QList<TCase> cases = {
        {"all of the client's own", false, 0, 0, {}, {"Creek : Back & Hill", "North : Home", "South : Home"}},
        {"current and non-current cancel out", false, 1 | 2, 0, {}, {"Creek : Back & Hill", "North : Home", "South : Home"}},
        {"current only", false, 1, 0, {}, {"Creek : Back & Hill", "North : Home"}},
        {"non-current only", false, 2, 0, {}, {"South : Home"}},
        {"agistment kept", false, 0x10, 0, {}, {"Agisted : Agistment", "Creek : Back & Hill", "North : Home", "South : Home"}},
        {"indicator paddocks", false, 0x20, 0, {}, {"South : Home"}},
        {"overheads asked for but not in use", false, 0x40, 0, {}, {"Creek : Back & Hill", "North : Home", "South : Home"}},
        {"overheads in use but not asked for", true, 0, 0, {}, {"Creek : Back & Hill", "North : Home", "South : Home"}},
        {"overheads last", true, 0x40, 0, {},
         {"Creek : Back & Hill", "North : Home", "South : Home", "Office : Overheads", "Workshop : Overheads"}},
        {"overheads with a blank account code", true, 0x40, 1, {},
         {"Creek : Back & Hill", "North : Home", "South : Home", "Office : Overheads"}},
        {"overheads with an account code", true, 0x40, 2, {},
         {"Creek : Back & Hill", "North : Home", "South : Home", "Workshop : Overheads"}},
        {"farm filter", false, 0, 0, {"home"}, {"North : Home", "South : Home"}},
        {"farm filter ignored", false, 8, 0, {"home"}, {"Creek : Back & Hill", "North : Home", "South : Home"}},
        {"overheads outside the farm filter", true, 0x40, 0, {"home"}, {"North : Home", "South : Home"}},
        {"farm-and-paddock texts", false, 4 | 1, 0, {}, {"Back & Hill : Creek", "Home : North"}},
        {"skip paddocks without un-cropped area", true, 0x40 | 0x200, 0, {},
         {"Creek : Back & Hill", "North : Home", "South : Home"}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // Both settings are shared, so every case sets them, including the cases that want them
        // off or empty.
        AreaInfo::OverheadPaddocksInUse = c.Overheads;
        IncludeFarms(c.Farms);
        QListWidget list;
        FillFarmsAndPaddocks(&list, c.Options, c.ACCodeOptions, QString());
        EXPECT_EQ(Texts(&list), c.Expected);
        FreeAll(&list);
    }
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(ListFillPaddocks, EachControlKindShowsTheAreasItsWay)
{
    AreaInfo::ShowPdkNumbers = true;
    // The baseline is taken before the first fill, so the comparison near the end covers every
    // area object made in between.
    const int live = TListObject::LiveCount();

    QComboBox combo;
    FillFarmsAndPaddocks(&combo, 1 | 0x100, 0, QString());
    EXPECT_EQ(Texts(&combo), (QStringList{"Creek [C1] : Back & Hill  (Un-Cropped : 30 ha)",
                                          "North [N1] : Home  (Un-Cropped : 90 ha)"}));
    // The slot is read as the common base TListObject, and the dynamic_cast then checks that the
    // object is an area; any other kind would give null and stop the test. Index 1 is North, whose
    // values differ enough to catch swapped fields.
    auto *area = dynamic_cast<TAreaInfo *>(static_cast<TListObject *>(Global::ItemObject(&combo, 1)));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->PdkID, 10);
    EXPECT_EQ(area->FarmID, 1);
    EXPECT_EQ(area->Size, 100);
    EXPECT_EQ(area->AArea, 90);
    // Without a season the area gets the placeholders "-1" for the year and "#" for the crop code.
    EXPECT_EQ(area->Year, QStringLiteral("-1"));
    EXPECT_EQ(area->CropCode, QStringLiteral("#"));

    // The mapped combo keeps no areas: the paddock ID is its value.
    TwwDBComboBox mapped;
    FillFarmsAndPaddocks(&mapped, 1, 0, QString());
    EXPECT_TRUE(mapped.MapList());
    EXPECT_EQ(Items(&mapped), (QStringList{"Creek [C1] : Back & Hill=v12", "North [N1] : Home=v10"}));

    AreaInfo::OverheadPaddocksInUse = true;
    TMultiOutline outline;
    FillFarmsAndPaddocks(&outline, 0x40, 0, QString());
    EXPECT_EQ(Texts(&outline), (QStringList{"Back & Hill", "  Creek [C1]", "Home", "  North [N1]", "  South [S1]",
                                            "Overheads", "  Office [O]", "  Workshop [W]"}));
    // Farm items carry a copy of their first paddock's area; the paddocks their own.
    auto *farm = dynamic_cast<TAreaInfo *>(static_cast<TListObject *>(outline.Items(3)->Data));
    auto *north = dynamic_cast<TAreaInfo *>(static_cast<TListObject *>(outline.Items(4)->Data));
    ASSERT_TRUE(farm && north);
    // Areas are freed item by item, so an object shared by a farm and its first paddock would be
    // deleted twice.
    EXPECT_NE(farm, north);
    EXPECT_EQ(farm->PdkID, 10);
    EXPECT_TRUE(dynamic_cast<TAreaInfo *>(static_cast<TListObject *>(outline.Items(6)->Data))->IsOverheads);

    QTreeWidget tree;
    FillFarmsAndPaddocks(&tree, 0x40, 0, QString());
    QStringList images;
    // The image number is stored one role above Qt::UserRole. Farms have 1, paddocks 2, and the
    // overheads farm its own 8.
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        images << (*it)->text(0) + QLatin1Char(':') + (*it)->data(0, Qt::UserRole + 1).toString();
    EXPECT_EQ(images, (QStringList{"Back & Hill:1", "Creek [C1]:2", "Home:1", "North [N1]:2", "South [S1]:2",
                                   "Overheads:8", "Office [O]:2", "Workshop [W]:2"}));

    TStringGrid grid;
    // The grid starts with the wrong size on purpose. The fill makes it 3 rows, a header and two
    // current paddocks, and 3 columns, the third coming from bit 0x100.
    grid.SetColCount(2);
    grid.SetRowCount(7);
    FillFarmsAndPaddocks(&grid, 1 | 0x100, 0, QString());
    ASSERT_EQ(grid.RowCount(), 3);
    ASSERT_EQ(grid.ColCount(), 3);
    EXPECT_EQ(grid.Cells(0, 0), QStringLiteral(" Paddock (Farm)"));
    EXPECT_EQ(grid.Cells(1, 0), QStringLiteral(" Arable Area (ha)"));
    EXPECT_EQ(grid.Cells(2, 0), QStringLiteral(" Un-Cropped (ha)"));
    // The grid draws texts as they are: the ampersand is not doubled (a menu caption's is).
    EXPECT_EQ(grid.Cells(0, 1), QStringLiteral("Creek [C1] : Back & Hill"));
    EXPECT_EQ(grid.Cells(1, 1), QStringLiteral("30"));
    // Cells takes column, then row: column 2 of row 2 is North's un-cropped area.
    EXPECT_EQ(grid.Cells(2, 2), QStringLiteral("90"));
    // Items() does not count the header row, so index 1 is North, in grid row 2.
    EXPECT_EQ(Items(&grid).value(1), QStringLiteral("North [N1] : Home=obj"));

    // Refilling frees the areas it replaces; freeing the rest leaves nothing behind.
    FillFarmsAndPaddocks(&grid, 1 | 0x100, 0, QString());
    FillFarmsAndPaddocks(&outline, 0x40, 0, QString());
    // The mapped combo is left out because it holds no areas. The other four must bring the count
    // back to the baseline, also after the second fill of grid and outline.
    for (QObject *control : std::initializer_list<QObject *>{&combo, &outline, &tree, &grid})
        FreeAreaInfoObjects(control);
    EXPECT_EQ(TListObject::LiveCount(), live);

    QLabel label;
    // An unsupported control is reported as a single trap and nothing is thrown.
    FillFarmsAndPaddocks(&label, 0, 0, QString());
    EXPECT_EQ(Shell.TrapTexts().size(), 1);
    EXPECT_EQ(Shell.Traps.value(0).Routine, QStringLiteral("Lists.FillFarmsAndPaddocks()"));
}

TEST_F(ListFillPaddocks, FreeAreaInfoObjectsLeavesOtherObjectsAlone)
{
    QListWidget list;
    FillFarmsAndPaddocks(&list, 1, 0, QString());
    auto *other = new TIntegerIDValue(5);
    Global::SetItemObject(new QListWidgetItem(QStringLiteral("other"), &list), other);
    // IDSlot puts a bare ID into the slot where others hold a pointer. The release must recognise
    // it, because treating 12 as an object would read invalid memory.
    Global::SetItemObject(new QListWidgetItem(QStringLiteral("id"), &list), Global::IDSlot(12));
    const int live = TListObject::LiveCount();
    FreeAreaInfoObjects(&list);
    // The two areas, Creek and North, are gone, while the TIntegerIDValue and the ID slot are
    // untouched. Deleting the former below makes it three fewer than at the count, and the two
    // areas added to the TAreaList are freed again and leave that number unchanged.
    EXPECT_EQ(TListObject::LiveCount(), live - 2);
    EXPECT_EQ(Items(&list), (QStringList{"Creek : Back & Hill=-", "North : Home=-", "other=#5", "id=12"}));
    delete other;

    TAreaList areas;
    areas.Add(std::make_unique<TAreaInfo>());
    areas.Add(std::make_unique<TAreaInfo>());
    FreeAreaInfoObjects(&areas);
    EXPECT_EQ(areas.Count(), 0);
    EXPECT_EQ(TListObject::LiveCount(), live - 3);
}

TEST_F(ListFillPaddocks, PaddocksOfASeason)
{
    // Creek has a 2012 row in fpystats but a 2011 row in the budget table under budget 4, so it
    // can appear for 2011 only when the budget is read.
    ExecAll({"INSERT INTO fpystats (ClientID, FarmID, PdkID, Year, BudgetID) VALUES (1, 1, 10, '2011', 0), "
             "(1, 2, 12, '2012', 0), (1, 1, 11, '2011', 0)",
             "INSERT INTO fpystats_Budget (ClientID, FarmID, PdkID, Year, BudgetID) VALUES (1, 2, 12, '2011', 4), "
             "(1, 1, 10, '2011', 5)"});
    QListWidget list;
    // "1" is not a season: it lists the client's paddocks without looking at fpystats, agistment
    // and non-current ones included.
    FillPdkYear(&list, QStringLiteral("1"));
    EXPECT_EQ(Texts(&list),
              (QStringList{"Agisted : Agistment", "Creek : Back & Hill", "North : Home", "South : Home"}));
    FillPdkYear(&list, QStringLiteral("2011"));
    EXPECT_EQ(Texts(&list), (QStringList{"North : Home", "South : Home"}));
    auto *area = dynamic_cast<TAreaInfo *>(static_cast<TListObject *>(Global::ItemObject(list.item(0))));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->Year, QStringLiteral("2011"));
    EXPECT_EQ(area->Size, 100);

    // In mode 3 the rows come from fpystats_Budget for the current ID. With ID 4 that is Creek
    // alone, since North's row has budget 5.
    PABR::Context().CurrentPABRMode = 3;
    PABR::Context().CurrentPABRID = 4;
    FillPdkYear(&list, QStringLiteral("2011"));
    EXPECT_EQ(Texts(&list), QStringList{"Creek : Back & Hill"});

    // The context is shared, so it is reset before the next fill, which would otherwise still run
    // in budget mode.
    PABR::ResetPABRContext();
    AreaInfo::OverheadPaddocksInUse = true;
    TMultiOutline outline;
    FillPdkYear(&outline, QStringLiteral("0"));
    EXPECT_EQ(Texts(&outline), (QStringList{"Agistment", "  Agisted", "Back & Hill", "  Creek", "Home", "  North",
                                            "  South", "Overheads", "  Office", "  Workshop"}));
    FreeAreaInfoObjects(&outline);
    FreeAll(&list);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

// What the user sees: the outline and the grid drawn offscreen (saved as PNG files when VEK_SCREENSHOT_DIR is set).
TEST_F(ListFillPaddocks, FilledOutlineAndGridDraw)
{
    AreaInfo::OverheadPaddocksInUse = true;
    TMultiOutline outline;
    outline.resize(320, 220);
    FillFarmsAndPaddocks(&outline, 0x40, 0, QString());
    // Collapsed farms would hide their paddocks in the drawn picture.
    outline.FullExpand();
    TStringGrid grid;
    grid.resize(420, 140);
    grid.SetColCount(2);
    grid.SetColWidths(0, 200);
    FillFarmsAndPaddocks(&grid, 0x100, 0, QString());
    // When the variable is not set the string is empty and no file is written; the drawing is
    // still checked.
    const QString dir = QProcessEnvironment::systemEnvironment().value(QStringLiteral("VEK_SCREENSHOT_DIR"));
    for (QWidget *w : std::initializer_list<QWidget *>{&outline, &grid}) {
        w->show();
        const QImage image = w->grab().toImage();
        EXPECT_FALSE(image.isNull());
        // The class name becomes the file name, so the outline and the grid do not overwrite each
        // other.
        if (!dir.isEmpty())
            image.save(dir + QLatin1Char('/') + QString::fromLatin1(w->metaObject()->className()) +
                       QStringLiteral(".png"));
    }
    FreeAreaInfoObjects(&outline);
    FreeAreaInfoObjects(&grid);
}

} // namespace

namespace {

TEST_F(ListFillPaddocks, LivestockPaddocksOfAFarmWithTheYards)
{
    // The yards are paddock -1 on farm 0. They belong to no farm asked for below, yet every list
    // must contain them.
    ExecAll({"INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 0, 'Station')",
             "INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, IsCurrent) VALUES (1, 0, -1, 'Yards', -1)"});
    TwwDBComboBox combo;
    combo.SetMapList(true);
    // The second argument is a paddock to keep whatever its state, the third a farm, with -1 for
    // all farms.
    FillLSPaddocks(&combo, 11, 1); // South is not current but is the paddock asked for
    EXPECT_EQ(Items(&combo), (QStringList{"North : Home=v10", "South : Home=v11", "Yards : Station=v-1"}));
    FillLSPaddocks(&combo, 0, -1);
    // The view holds every client's paddocks: the combo does not filter by client.
    EXPECT_EQ(Items(&combo), (QStringList{"Creek : Back & Hill=v12", "North : Home=v10", "Elsewhere : Other=v16",
                                          "Office : Overheads=v14", "Workshop : Overheads=v15",
                                          "Yards : Station=v-1"}));
    IncludeFarms({"station"});
    // North lies outside the farm filter but stays, because paddock 10 is the one asked for.
    FillLSPaddocks(&combo, 10, -1);
    EXPECT_EQ(Items(&combo), (QStringList{"North : Home=v10", "Yards : Station=v-1"}));
}

} // namespace
