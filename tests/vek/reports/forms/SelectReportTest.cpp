// The report selector base: area fills by kind, tree and list in step, the selections it hands on, the
// stock-number question, the refused second Generate, the item fills, the layout rules and what the user sees.

#include "lib/ovcont/ovTreeView.h"
#include "lib/ovglob/MultiOutline.h"
#include "platform/rtl/Classes.h"
#include "tests/vek/reports/ListingSupport.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/livestock/LSStockNumbers.h"
#include "vek/reports/ReportSelections.h"
#include "vek/base/Scafold.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/db/Version.h"
#include "vek/reports/ReportServices.h"
#include "vek/reports/forms/SelectReport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>

using namespace ReportSelections;

namespace {

// A descendant as the report units write them: its Generate runs the base part, then "builds" the report.
class TTestSelector : public T_ReportSelector {
public:
    using T_ReportSelector::T_ReportSelector;
    // The count and the callback are reached only when the base part returns normally. The tests
    // expect Built to stay 0 after Cancel or a refused click, so in those cases the base part has
    // to leave by an exception and not by a plain return.
    void btDoItClick() override
    {
        T_ReportSelector::btDoItClick();
        ++Built;
        if (WhileBuilding)
            WhileBuilding();
    }
    int Built = 0;
    // Runs at the point where a real report would be built; empty unless a test sets it, hence the
    // check before the call.
    std::function<void()> WhileBuilding;
};

// Texts in row order, so a comparison checks sorting as well as content.
QStringList ListTexts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

QStringList Entries(const TStringList &list)
{
    QStringList out;
    for (int i = 0; i < list.Count(); ++i)
        out << list[i];
    return out;
}

// Gives the selector tests a small set of farms and paddocks and one selector at a time.
// Selections, active form and budget are shared outside the selector, so they are reset on both
// sides of each test.
class SelectorTest : public ListingFixture {
protected:
    void SetUp() override
    {
        ListingFixture::SetUp();
        ResetReportOwners();
        // Farm -20 holds the overhead paddocks. Its name would sort between Excluded and Hill,
        // which lets the tests show that it is put last on purpose.
        ExecAll(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 1, 'Hill'), (1, 2, 'Creek'), "
                            "(1, 3, 'Excluded'), (1, -20, 'General Overheads')"));
        // One row per rule: North is the sole indicator paddock, South the sole one not current,
        // Office an overhead without an account code and Sales an overhead with one.
        ExecAll(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, Paddock, IsCurrent, IsIndicatorPdk, ACCode) "
                            "VALUES (1, 1, 11, 'North', 'N1', -1, -1, NULL), (1, 1, 12, 'South', 'S1', 0, 0, NULL), "
                            "(1, 2, 21, 'Flat', 'F2', -1, 0, NULL), (1, 3, 31, 'Far', 'F3', -1, 0, NULL), "
                            "(1, -20, 91, 'Office', 'OF', -1, 0, ''), (1, -20, 92, 'Sales', 'SA', -1, 0, '4100')"));
    }
    void TearDown() override
    {
        // A test may have stored a function that refers to its own local variables; it must be
        // gone before anything could call it again.
        Registry::Entry<LSStockNumbers::TRebuilder>() = nullptr;
        // Destroyed before the owners are reset, because the destructor itself works on the shared
        // selections and the active form.
        Selector.reset();
        ResetReportOwners();
        ListingFixture::TearDown();
    }
    // Replaces the selector of an earlier call, so a reference from that call must not be used any
    // more. The new one is created before the old one is destroyed. The kind is set before any
    // fill, since filling depends on it.
    TTestSelector &Make(quint8 kind = 1)
    {
        Selector = T_ReportSelector::Create<TTestSelector>();
        Selector->SelectorKind = kind;
        // Two reports are enough to let a test change the choice and see title and story follow.
        Selector->cbReportList->addItems({QStringLiteral("Paddock Listing"), QStringLiteral("Paddock Summary")});
        return *Selector;
    }
    std::unique_ptr<TTestSelector> Selector;
};

// Runs the fill through a table of filters, then looks at the objects behind the rows and at fills
// for a single paddock.
TEST_F(SelectorTest, AreasAreFilledByKindFarmFilterCurrentPaddocksAndOverheads)
{
    struct TCase {
        const char *Name;
        quint8 Kind;
        bool Current, Overheads;
        // No value means no farm filter. The filter names are in lower case and still match Hill
        // and Creek, so case does not count.
        std::optional<QStringList> Farms;
        // Rows read as paddock and farm but are sorted by farm first: Flat of Creek comes before
        // Far of Excluded.
        QStringList Areas;
        QStringList TopNodes;
    } cases[] = {
        {"all paddocks", 1, false, false, std::nullopt,
         {"Flat: Creek", "Far: Excluded", "North: Hill", "South: Hill"}, {"Creek", "Excluded", "Hill"}},
        {"farm filter", 1, false, false, QStringList{"hill", "creek"}, {"Flat: Creek", "North: Hill", "South: Hill"},
         {"Creek", "Hill"}},
        {"current paddocks only", 1, true, false, QStringList{"hill", "creek"}, {"Flat: Creek", "North: Hill"},
         {"Creek", "Hill"}},
        {"overheads listed with general overheads on (only those without an account code)", 1, true, true,
         std::nullopt, {"Flat: Creek", "Far: Excluded", "North: Hill", "Office: General Overheads"},
         {"Creek", "Excluded", "Hill", "General Overheads"}},
        {"overheads farm outside the farm filter", 1, false, true, QStringList{"hill"}, {"North: Hill", "South: Hill"},
         {"Hill"}},
        {"yards first for kind 3", 3, true, false, QStringList{"creek"}, {"*Yards*", "Flat: Creek"},
         {"*Yards*", "Creek"}},
    };
    // In the case with overheads on and current paddocks only, South drops out as not current and
    // Sales because of its account code 4100, leaving four of the six paddocks.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        SetIncludedFarms(c.Farms);
        ProgramOptions::Flags().GeneralOverheads = c.Overheads;
        TTestSelector &s = Make(c.Kind);
        s.CurrentPdk->setChecked(c.Current);
        // -999 asks for all areas that pass the filters; a paddock's ID, as used further down,
        // asks for that paddock alone.
        s.FillSelectionLists(-999);
        EXPECT_EQ(ListTexts(s.AvailableAreas), c.Areas);
        QStringList top;
        // The tree is filled from the same data, with one top node per farm where the list repeats
        // the farm in each row.
        for (int i = 0; i < s.tvAvailableAreas->topLevelItemCount(); ++i)
            top << s.tvAvailableAreas->topLevelItem(i)->text(0);
        EXPECT_EQ(top, c.TopNodes);
        EXPECT_TRUE(s.pcPaddocks->isHidden());
        EXPECT_EQ(s.grpSelect_2->parentWidget(), s.pnlBack);
    }
    // The objects carry the paddock's details; the overhead paddock the current client's.
    SetIncludedFarms(std::nullopt);
    ProgramOptions::Flags().GeneralOverheads = true;
    TTestSelector &s = Make(1);
    s.FillSelectionLists(-999);
    // Row 2 is North, after Flat and Far. The overhead paddock is fetched as the last row, so this
    // also relies on its place at the end.
    const auto *north = AsAreaObject(Global::ItemObject(s.AvailableAreas->item(2)));
    ASSERT_TRUE(north);
    EXPECT_EQ(north->BusinessUnit, QStringLiteral("Sample Farms Pty Ltd"));
    EXPECT_EQ(north->FarmID, 1);
    EXPECT_EQ(north->PdkID, 11);
    EXPECT_EQ(north->PdkCode, QStringLiteral("N1"));
    EXPECT_EQ(north->Text, QStringLiteral("North: Hill"));
    const auto *office = AsAreaObject(Global::ItemObject(s.AvailableAreas->item(s.AvailableAreas->count() - 1)));
    ASSERT_TRUE(office);
    EXPECT_EQ(office->FarmID, -20);
    EXPECT_EQ(office->ClientID, MultiClient::CurrentClientID);
    // An overhead paddock as the area: only it, overheads forced on.
    ProgramOptions::Flags().GeneralOverheads = false;
    // The option is switched off just before, yet Office is listed: asking for an overhead paddock
    // by its ID is enough.
    s.FillSelectionLists(91);
    EXPECT_EQ(ListTexts(s.AvailableAreas), QStringList({QStringLiteral("Office: General Overheads")}));
    s.FillSelectionLists(21);
    EXPECT_EQ(ListTexts(s.AvailableAreas), QStringList({QStringLiteral("Flat: Creek")}));
    // Of all paddocks North alone has the indicator mark, and a fill for all areas is needed
    // before the tick shows in the list.
    s.cbIndicatorPdks->setChecked(true);
    s.FillSelectionLists(-999);
    EXPECT_EQ(ListTexts(s.AvailableAreas), QStringList({QStringLiteral("North: Hill")}));
}

// Changes one view at a time, calls that view's click handler and checks the other. The handlers
// are called by hand because selecting from code is no mouse click.
TEST_F(SelectorTest, TreeAndListKeepOneSelectionWhicheverTheUserClicks)
{
    TTestSelector &s = Make(1);
    s.FillSelectionLists(-999);
    // The four paddock nodes come in the same order as the list rows, so both selections can be
    // compared by position. The pointers hold until the tree is cleared near the end.
    const QList<QTreeWidgetItem *> lowest = s.tvAvailableAreas->GetLowestNodeList();
    ASSERT_EQ(lowest.size(), 4);
    const auto listSelection = [&] {
        QList<bool> out;
        for (int i = 0; i < s.AvailableAreas->count(); ++i)
            out << s.AvailableAreas->item(i)->isSelected();
        return out;
    };
    const auto treeSelection = [&] {
        QList<bool> out;
        for (QTreeWidgetItem *n : lowest)
            out << s.tvAvailableAreas->NodeIsSelected(n);
        return out;
    };
    // A click in the tree copies its selection onto the hidden list.
    s.tvAvailableAreas->SelectNode(lowest[1], true);
    s.tvAvailableAreasClick();
    EXPECT_EQ(listSelection(), QList<bool>({false, true, false, false}));
    // With "Display as list" a click in the list copies onto the tree.
    s.ListOrMO->click();
    EXPECT_TRUE(s.IsListPageActive());
    // Row 1 is still selected from the tree click, so this adds a second selection and the tree
    // must take over both.
    s.AvailableAreas->item(3)->setSelected(true);
    s.AvailableAreasClick();
    EXPECT_EQ(treeSelection(), QList<bool>({false, true, false, true}));
    // Switching back keeps the selection on both.
    s.ListOrMO->click();
    EXPECT_FALSE(s.IsListPageActive());
    EXPECT_EQ(treeSelection(), QList<bool>({false, true, false, true}));
    EXPECT_EQ(listSelection(), QList<bool>({false, true, false, true}));
    // Every entry selected in the list selects every node; none selected unselects them all.
    s.ListOrMO->click();
    // 3 selects all rows and 5 unselects them. Both act on the list, and the click handler then
    // brings the tree into line.
    s.ChangeStateClick(3);
    s.AvailableAreasClick();
    EXPECT_EQ(treeSelection(), QList<bool>({true, true, true, true}));
    s.ChangeStateClick(5);
    EXPECT_EQ(listSelection(), QList<bool>({false, false, false, false}));
    s.AvailableAreasClick();
    EXPECT_EQ(treeSelection(), QList<bool>({false, false, false, false}));
    // The tree's menu follows whether it has nodes.
    EXPECT_TRUE(s.mnuAreas->actions().front()->isEnabled());
    s.tvAvailableAreas->clear();
    // Clearing the tree does not go through the selector, so the update is called by hand; it
    // turns off the tree as well as its menu entries.
    s.UpdateTreeMenu(s.tvAvailableAreas);
    EXPECT_FALSE(s.tvAvailableAreas->isEnabled());
    EXPECT_FALSE(s.mnuAreas->actions().back()->isEnabled());
}

// Goes from nothing chosen to one and then two seasons, and on to a date range. The season text
// names a year when exactly one is selected; otherwise it is 9999.
TEST_F(SelectorTest, SelectionsTakeWhatWasChosenOrEverythingWhenNothingWas)
{
    // Kind 3 adds the yards row in front, so four paddocks give five areas and North is row 3.
    TTestSelector &s = Make(3);
    s.FillSelectionLists(-999);
    s.AvailableItems->addItems({QStringLiteral("Urea"), QStringLiteral("Lime"), QStringLiteral("Gypsum")});
    // Cleared first so that the three years below are the whole list, newest first.
    s.YearList->clear();
    s.YearList->addItems({QStringLiteral("2026"), QStringLiteral("2025"), QStringLiteral("2024")});
    QString season;

    s.GetSelections(season);
    EXPECT_EQ(season, QStringLiteral("9999"));
    EXPECT_EQ(SelectedAreas().Count(), 5);
    // The flags tell a report that nothing was narrowed down; the lists are filled in full all the
    // same.
    EXPECT_TRUE(AllAreasSelected);
    EXPECT_TRUE(AllItemsSelected);
    EXPECT_TRUE(AllYearsSelected);
    // Sorted as area objects: the yards (farm -1) first, then farms by name.
    EXPECT_EQ(Entries(SelectedAreas()), QStringList({"*Yards*", "Flat: Creek", "Far: Excluded", "North: Hill", "South: Hill"}));
    // The copies are the list's own, not the selector's objects.
    EXPECT_NE(SelectedAreas().Objects(1), Global::ItemObject(s.AvailableAreas->item(1)));
    EXPECT_EQ(AsAreaObject(SelectedAreas().Objects(1))->PdkID, 21);

    s.AvailableAreas->item(3)->setSelected(true);
    s.AvailableItems->item(1)->setSelected(true);
    s.YearList->item(1)->setSelected(true);
    s.GetSelections(season);
    // One season chosen, so its own text is handed on in place of 9999.
    EXPECT_EQ(season, QStringLiteral("2025"));
    EXPECT_EQ(Entries(SelectedAreas()), QStringList({"North: Hill"}));
    EXPECT_FALSE(AllAreasSelected);
    EXPECT_EQ(Entries(SelectedItems()), QStringList({"Lime"}));
    EXPECT_FALSE(AllItemsSelected);
    EXPECT_EQ(Entries(SelectedYears()), QStringList({"2025"}));

    s.YearList->item(2)->setSelected(true);
    s.GetSelections(season);
    EXPECT_EQ(season, QStringLiteral("9999"));
    // The years come out in ascending order although the list shows 2025 above 2024.
    EXPECT_EQ(Entries(SelectedYears()), QStringList({"2024", "2025"}));

    // Two dates: the season list is emptied at once, and the selections never take seasons.
    s.GrpReportDateType->Item(1)->click();
    // Checked before GetSelections is called: the click on the date type alone has to empty the
    // seasons.
    EXPECT_TRUE(SelectedYears().IsEmpty());
    EXPECT_TRUE(s.grpYearSelection->isHidden());
    EXPECT_FALSE(s.grpDateSelection->isHidden());
    // The date group takes the very place of the hidden season group.
    EXPECT_EQ(s.grpDateSelection->y(), s.grpYearSelection->y());
    s.GetSelections(season);
    EXPECT_EQ(season, QStringLiteral("9999"));
    EXPECT_TRUE(SelectedYears().IsEmpty());
    s.GrpReportDateType->Item(0)->click();
    EXPECT_FALSE(s.grpYearSelection->isHidden());
    EXPECT_TRUE(s.grpDateSelection->isHidden());
}

// Clicks Generate for several kinds and answers, with a rebuilder that records its calls. It then
// checks when the question returns and when it stays away.
TEST_F(SelectorTest, StockNumberQuestionBeforeReportsOfPaddocksAndMobs)
{
    // The expected question names one unit. Unit 1 has a message of another type, unit 3 is not in
    // this user's filter, and the two messages of unit 2 must not list it twice.
    ExecAll(QStringLiteral("INSERT INTO rptFarmFilter (UserID, ClientID) VALUES (0, 1), (0, 2), (5, 1)"));
    ExecAll(QStringLiteral("INSERT INTO LS_Messages (ClientID, MsgType) VALUES (2, 1), (2, 1), (1, 2), (3, 1)"));
    struct TRebuild {
        int Options;
        QStringList Units;
        QList<int> IDs;
    };
    QList<TRebuild> rebuilds;
    // Records the call and leaves the messages in the table, so each case below starts with the
    // same pending work. It captures rebuilds by reference and must not outlive this test.
    Registry::Entry<LSStockNumbers::TRebuilder>() = [&](int options, const TStringList &units, TDateTime start) {
        EXPECT_EQ(start, -1); // each unit from its earliest pending day
        TRebuild r{options, {}, {}};
        for (int i = 0; i < units.Count(); ++i) {
            r.Units << units[i];
            r.IDs << Global::SlotID(units.Objects(i));
        }
        rebuilds << r;
    };
    struct TCase {
        const char *Name;
        quint8 Kind;
        bool CropOnly;
        // Answers are 6 for Yes, 7 for No and 2 for Cancel.
        int Answer; // 0: no question expected
        bool Rebuilt, Built;
    } cases[] = {
        {"paddocks, Yes rebuilds then builds", 1, false, 6, true, true},
        {"mobs, No builds without rebuilding", 2, false, 7, false, true},
        {"all paddocks, Cancel stops the report", 3, false, 2, false, false},
        {"crop varieties never ask", 0, false, 0, false, true},
        {"custom lists never ask", 4, false, 0, false, true},
        {"crop-only installation never asks", 1, true, 0, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // The shell collects messages across clicks, so each case clears them before it counts.
        Shell.Messages.clear();
        rebuilds.clear();
        Version::Flags().UseCropOnly = c.CropOnly;
        // A new selector for each case starts Built at 0, so the count at the end belongs to this
        // click alone.
        TTestSelector &s = Make(c.Kind);
        // An answer is supplied just where a question is expected.
        if (c.Answer)
            Shell.MessageAnswers = {c.Answer};
        s.btDoIt->click();
        // Asserted and not merely expected, because the lines below read the first message.
        ASSERT_EQ(Shell.Messages.size(), c.Answer ? 1 : 0);
        if (c.Answer) {
            EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Stock Numbers"));
            EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Confirm"));
            EXPECT_EQ(Shell.Messages[0].Text,
                      QStringLiteral("Stock numbers need rebuilding in the following business unit(s): \n\nSecond Farm\n"
                                     "Do you want to rebuild stock numbers before proceeding with this report?"));
            EXPECT_EQ(Shell.Messages[0].Buttons, VekMessage::TMsgButtons::YesNoCancel);
        }
        ASSERT_EQ(rebuilds.size(), c.Rebuilt ? 1 : 0);
        if (c.Rebuilt) {
            EXPECT_EQ(rebuilds[0].Options, 17);
            // The unit's name is for the reader and its ID travels in the object slot; both must
            // stay paired for the right unit to be rebuilt.
            EXPECT_EQ(rebuilds[0].Units, QStringList({"Second Farm"}));
            EXPECT_EQ(rebuilds[0].IDs, QList<int>({2}));
        }
        // After Cancel the descendant's part must not run at all; after No it runs without a
        // rebuild.
        EXPECT_EQ(s.Built, c.Built ? 1 : 0);
        // Cancelling is a normal way out and must not be shown to the user as an error.
        EXPECT_TRUE(Shell.Traps.isEmpty());
    }
    // A rebuild that leaves the messages (a unit that could not be opened): the question comes back next time.
    Registry::Entry<LSStockNumbers::TRebuilder>() = [](int, const TStringList &, TDateTime) {};
    Version::Flags().UseCropOnly = false;
    Shell.Messages.clear();
    // Answers are used up in order: Yes to the first click, No to the second.
    Shell.MessageAnswers = {6, 7};
    TTestSelector &s = Make(1);
    s.btDoIt->click();
    s.btDoIt->click();
    EXPECT_EQ(Shell.Messages.size(), 2);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM LS_Messages WHERE ClientID = 2")), QStringLiteral("2"));
    // Nothing pending for the user's business units: no question.
    Exec(QStringLiteral("DELETE FROM LS_Messages WHERE ClientID = 2"));
    Shell.Messages.clear();
    s.btDoIt->click();
    EXPECT_TRUE(Shell.Messages.isEmpty());
    // Each of the three clicks built its report: after a rebuild that changed nothing, after No,
    // and with nothing pending.
    EXPECT_EQ(s.Built, 3);
}

// Kind 0 is used because it never asks about stock numbers, so no question gets in the way of the
// clicks.
TEST_F(SelectorTest, ASecondGenerateWhileAReportIsBeingBuiltIsRefused)
{
    TTestSelector &s = Make(0);
    int nested = 0;
    s.WhileBuilding = [&] {
        // The counter stops the callback from clicking again, so a selector that failed to refuse
        // would give wrong counts here and not endless nesting.
        if (nested++ == 0) {
            // The base part of the click has already returned at this point. The busy state
            // therefore has to last until the descendant's own building is over, not just through
            // the base part.
            EXPECT_TRUE(s.Generating());
            s.btDoIt->click(); // arrives while the first report is built
        }
    };
    s.btDoIt->click();
    // The refused click reached neither the count nor the callback, so both stay at 1.
    EXPECT_EQ(s.Built, 1);
    EXPECT_EQ(nested, 1);
    EXPECT_FALSE(s.Generating());
    s.btDoIt->click(); // the next one after it is fine
    // Shows that the busy state is given up afterwards. The callback runs a second time here but
    // no longer clicks.
    EXPECT_EQ(s.Built, 2);
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

// Fills the same mobs into the list, the tree and the outline, with filter texts that contain
// quotes.
TEST_F(SelectorTest, MobListsBindTheSexAndSortByCategoryAndCode)
{
    ExecAll(QStringLiteral("INSERT INTO LS_Categories (CatID, Category) VALUES (1, 'Rams'), (2, 'Ewes')"));
    // Mob M9 has a sex text that ends in an apostrophe, written doubled in the SQL. M0 has MX and
    // is expected under each filter.
    ExecAll(QStringLiteral("INSERT INTO LS_MobsList (MobID, ClientID, MobCode, Sex, Nickname, CatID) VALUES "
                        "(1, 1, 'M2', 'F', 'Top', 2), (2, 1, 'M1', 'M', 'Sires', 1), (3, 1, 'M0', 'MX', 'Mixed', 2), "
                        "(4, 1, 'M9', 'F''', 'Odd', 2), (5, 1, 'M5', 'F', 'Lower', 2)"));
    TTestSelector &s = Make(2);
    struct TCase {
        const char *Sex;
        QStringList List;
    } cases[] = {
        {"", {"M0: Ewes", "M2: Ewes", "M5: Ewes", "M9: Ewes", "M1: Rams"}},
        {"F", {"M0: Ewes", "M2: Ewes", "M5: Ewes"}},
        {"F'", {"M0: Ewes", "M9: Ewes"}},
        {"F' OR 'a'='a", {"M0: Ewes"}},
    };
    for (const auto &c : cases) {
        s.FillMobLists(s.AvailableAreas, QString::fromLatin1(c.Sex));
        EXPECT_EQ(ListTexts(s.AvailableAreas), c.List) << c.Sex;
    }
    EXPECT_TRUE(Shell.Traps.isEmpty());
    // In the tree the category is the parent node, so a mob shows its nickname where the list
    // shows the category.
    s.FillMobLists(s.tvAvailableAreas, QStringLiteral("F"));
    ASSERT_EQ(s.tvAvailableAreas->topLevelItemCount(), 1);
    QTreeWidgetItem *ewes = s.tvAvailableAreas->topLevelItem(0);
    EXPECT_EQ(ewes->text(0), QStringLiteral("Ewes"));
    ASSERT_EQ(ewes->childCount(), 3);
    EXPECT_EQ(ewes->child(1)->text(0), QStringLiteral("M2: Top"));
    // The second child is M2, whose ID is 1. The object, not the text, is what identifies the mob
    // afterwards.
    const TIntegerObj *mob = AsIntegerObj(Global::ItemObject(ewes->child(1)));
    ASSERT_TRUE(mob);
    EXPECT_EQ(mob->ID, 1);
    EXPECT_EQ(mob->ClientID, 1);
    s.FillMobLists(s.moMGPaddocks, QString());
    // Two categories and five mobs make seven items, numbered from 1: Ewes, its four mobs, Rams,
    // then M1 as number 7.
    ASSERT_EQ(s.moMGPaddocks->ItemCount(), 7);
    EXPECT_EQ(s.moMGPaddocks->Items(1)->Text, QStringLiteral("Ewes"));
    EXPECT_EQ(s.moMGPaddocks->Items(7)->Text, QStringLiteral("M1: Sires"));
    EXPECT_EQ(AsIntegerObj(s.moMGPaddocks->Items(7)->Data)->ID, 2);
    // Kind 2 fills the tree and the list.
    s.FillSelectionLists(-999);
    EXPECT_EQ(ListTexts(s.AvailableAreas).size(), 5);
    EXPECT_EQ(s.tvAvailableAreas->topLevelItemCount(), 2);
}

// Runs the item fills one after another on one selector; each replaces what the fill before it
// left in the list.
TEST_F(SelectorTest, ItemListsOfDestinationsPumpsValvesVarietiesAndCrops)
{
    // The shed is on the farm but is no inventory store, which sets it apart from the silo.
    ExecAll(QStringLiteral("INSERT INTO HarDsLst (HarvDestID, Destination, OnFarm, InventoryStore) VALUES "
                        "(1, 'Silo', -1, -1), (2, 'Depot', 0, 0), (3, 'Shed', -1, 0)"));
    ExecAll(QStringLiteral("INSERT INTO PumpList (PumpID, Pump, IsEmitterPump) VALUES (1, 'River', 0), (2, 'Bore', -1)"));
    ExecAll(QStringLiteral("INSERT INTO Valves (ValveID, Valve) VALUES (7, 'V2'), (8, 'V1')"));
    ExecAll(QStringLiteral("INSERT INTO CropNames (CropID, CropName) VALUES (1, 'Wheat'), (2, 'Barley')"));
    ExecAll(QStringLiteral("INSERT INTO CropVarieties (VarietyID, CropID, Variety) VALUES (10, 1, 'Mace'), (11, 1, 'Axe'), "
                        "(20, 2, 'Spartacus'), (21, 2, 'Unused')"));
    ExecAll(QStringLiteral("INSERT INTO CropStats (ClientID, PdkID, [Year], VarietyID) VALUES (1, 11, '2025', 10), "
                        "(1, 12, '2025', 11), (1, 21, '2025', 20), (1, 11, '2024', 10)"));
    ExecAll(QStringLiteral("INSERT INTO CropStats_Budget (ClientID, PdkID, [Year], VarietyID) VALUES (1, 11, '2026', 21)"));
    ExecAll(QStringLiteral("INSERT INTO PABR (PABRID, PABRType) VALUES (50, 3), (51, 2)"));
    TTestSelector &s = Make(0);
    // On alone gives the silo and not the shed, as on-farm places must also be inventory stores.
    // Both options together join their results, and neither means no filter, which is the one case
    // that lists the shed.
    struct TDest {
        bool On, Off;
        QStringList Items;
    } dests[] = {{true, false, {"Silo"}}, {false, true, {"Depot"}}, {true, true, {"Depot", "Silo"}},
                 {false, false, {"Depot", "Shed", "Silo"}}};
    for (const auto &d : dests) {
        s.FillHarvestDestinations(d.On, d.Off);
        EXPECT_EQ(ListTexts(s.AvailableItems), d.Items) << d.On << d.Off;
    }
    // Relies on the last case above, which left Depot, Shed and Silo in the list.
    const TIntegerObj *silo = AsIntegerObj(Global::ItemObject(s.AvailableItems->item(2)));
    ASSERT_TRUE(silo);
    EXPECT_EQ(silo->ID, 1);
    EXPECT_EQ(silo->ClientID, MultiClient::CurrentClientID);

    s.FillPumps();
    EXPECT_EQ(ListTexts(s.AvailableItems), QStringList({"Bore", "River"}));
    ProgramOptions::Flags().Irrigation = true;
    ProgramOptions::Flags().UseEmitter = true;
    // With both options on, just the emitter pumps remain, so River drops out.
    s.FillPumps();
    EXPECT_EQ(ListTexts(s.AvailableItems), QStringList({"Bore"}));
    EXPECT_EQ(Global::SlotID(Global::ItemObject(s.AvailableItems->item(0))), 2);
    s.FillValves();
    EXPECT_EQ(ListTexts(s.AvailableItems), QStringList({"V1", "V2"}));
    // V1 has the higher ID, 8, and still comes first: the order is by name, and the object keeps
    // the ID that belongs to it.
    EXPECT_EQ(Global::SlotID(Global::ItemObject(s.AvailableItems->item(0))), 8);
    s.FillVarietyItems();
    // Here all varieties count, so Unused is listed although no paddock grows it.
    EXPECT_EQ(ListTexts(s.AvailableItems), QStringList({"Axe", "Mace", "Spartacus", "Unused"}));

    // Crop varieties in use, from the budget's table while a budget is reported.
    s.FillSelectionLists(-999);
    // Mace is grown in 2025 and in 2024 but appears once. Unused is absent because it occurs in
    // the budget table alone.
    EXPECT_EQ(ListTexts(s.AvailableAreas), QStringList({"Barley: Spartacus", "Wheat: Axe", "Wheat: Mace"}));
    EXPECT_EQ(s.tvAvailableAreas->topLevelItemCount(), 2);
    EXPECT_EQ(AsIntegerObj(Global::ItemObject(s.AvailableAreas->item(2)))->ID, 10);
    Scafold::ReportBudgetID = 51; // a plan: the actual table
    s.FillCropVarieties(false);
    EXPECT_EQ(ListTexts(s.AvailableAreas).size(), 3);
    Scafold::ReportBudgetID = 50; // a budget
    s.FillCropVarieties(false);
    EXPECT_EQ(ListTexts(s.AvailableAreas), QStringList({"Barley: Unused"}));
    Scafold::ReportBudgetID = 0;
    // The argument alone is enough to read the budget table, even with no budget being reported.
    s.FillCropVarieties(true);
    EXPECT_EQ(ListTexts(s.AvailableAreas), QStringList({"Barley: Unused"}));
}

// Builds the outline by hand, with the same paddock object in two groups, and checks that
// selecting it in one group reaches the other.
TEST_F(SelectorTest, ManagementGroupsSelectAPaddockInEveryGroupItSitsIn)
{
    TTestSelector &s = Make(1);
    s.FillSelectionLists(-999);
    TReportAreaObject north, south;
    TMultiOutline *mo = s.moMGPaddocks;
    // Items are numbered from 1 in the order added: Group A, North, South, Group B, North. The
    // checks below use these numbers, so the outline must be empty at this point.
    const int g1 = mo->Add(0, QStringLiteral("Group A"));
    mo->AddChildObject(g1, QStringLiteral("North"), &north);
    mo->AddChildObject(g1, QStringLiteral("South"), &south);
    const int g2 = mo->Add(0, QStringLiteral("Group B"));
    mo->AddChildObject(g2, QStringLiteral("North"), &north);
    // Selecting from code tells the selector nothing, so the click handler is called with the same
    // item number.
    mo->Items(2)->SetSelect(true);
    s.moMGPaddocksClick(2);
    EXPECT_TRUE(mo->Items(5)->Selected()); // North in Group B too
    EXPECT_FALSE(mo->Items(3)->Selected());
    s.ChangeStateClick(11); // invert
    EXPECT_FALSE(mo->Items(2)->Selected());
    EXPECT_TRUE(mo->Items(3)->Selected());
    EXPECT_FALSE(mo->Items(1)->Selected()); // groups are left alone
    // 9 selects all paddocks and 10 unselects them; 4 is skipped in the loops because it is a
    // group.
    s.ChangeStateClick(9);
    for (int i : {2, 3, 5})
        EXPECT_TRUE(mo->Items(i)->Selected()) << i;
    s.ChangeStateClick(10);
    for (int i : {2, 3, 5})
        EXPECT_FALSE(mo->Items(i)->Selected()) << i;
    // The two area objects live on this test's stack, while the outline lives until TearDown.
    // Clearing it here keeps it from holding pointers to objects that are gone.
    mo->Clear();
}

// Checks positions relative to neighbouring controls where it can, because button and label
// heights depend on the font and style in use.
TEST_F(SelectorTest, LayoutFollowsThePixelRules)
{
    TTestSelector &s = Make(1);
    // The controls take their final sizes once the window is shown and its events have run;
    // measured earlier, the numbers would not hold.
    s.show();
    QApplication::processEvents();
    // Item list: 17 from the group's top, 4 from its left, buttons 8 from the right edge stacked 4 apart.
    QWidget *group = s.grpSelect_1;
    // The list ends 6 above the bottom of the group. Its right edge is 20 plus the button width
    // from the group's right edge, which leaves 12 between the list and the buttons.
    EXPECT_EQ(s.AvailableItems->geometry(), QRect(4, 17, group->width() - s.SelectAll->width() - 24, group->height() - 6 - 17));
    EXPECT_EQ(s.SelectAll->x() + s.SelectAll->width(), group->width() - 8);
    EXPECT_EQ(s.SelectAll->y(), 17);
    EXPECT_EQ(s.DeSelectAll->y(), s.SelectAll->y() + s.SelectAll->height() + 4);
    EXPECT_EQ(s.Invert->y(), s.DeSelectAll->y() + s.DeSelectAll->height() + 4);
    // Areas: the page control is placed; the tree and the list fill its pages less 4.
    EXPECT_EQ(s.NoteBook1->geometry().topLeft(), QPoint(4, 17));
    // A margin of 4 on all four sides, hence 8 less in both width and height.
    EXPECT_EQ(s.tvAvailableAreas->geometry(), QRect(4, 4, s.NoteBook1->width() - 8, s.NoteBook1->height() - 8));
    // Below the area buttons: a label after a button takes the gap twice; the next controls once.
    EXPECT_EQ(s.lblIndicator->x(), s.Invert2->x());
    // The gap is 2 here: doubled to 4 between a button and a label, single below the label.
    EXPECT_EQ(s.lblIndicator->y(), s.Invert2->y() + s.Invert2->height() + 4);
    EXPECT_EQ(s.CurrentPdk->y(), s.lblIndicator->y() + s.lblIndicator->height() + 2);
    EXPECT_EQ(s.bvlIndicatorSeparate->y(), s.CurrentPdk->y() + s.CurrentPdk->height() + 2); // hidden rows skipped
    EXPECT_EQ(s.ListOrMO->y(), s.bvlIndicatorSeparate->y() + s.bvlIndicatorSeparate->height() + 4);
    // The management-group outline sits 10 below its header combo, which widens to the buttons' right edge.
    EXPECT_EQ(s.moMGPaddocks->y(), s.cbxMGCategory->y() + s.cbxMGCategory->height() + 10);
    EXPECT_EQ(s.cbxMGCategory->x() + s.cbxMGCategory->width(), s.Select4->x() + s.Select4->width());
    // Allocation label indented 18 when shown.
    s.cbAllocateALL->show();
    s.lbAllocateAll->show();
    // Showing a control by hand does not place it, so the arrangement is run again.
    s.ArrangeSelectionControls();
    EXPECT_EQ(s.cbAllocateALL->y(), s.CurrentPdk->y() + s.CurrentPdk->height() + 4);
    EXPECT_EQ(s.lbAllocateAll->y(), s.cbAllocateALL->y() + s.cbAllocateALL->height());
    EXPECT_EQ(s.lbAllocateAll->x(), s.Invert2->x() + 18);
    // A second run must set the same position again; an indent added to the present place would
    // give 36.
    s.ArrangeSelectionControls();
    EXPECT_EQ(s.lbAllocateAll->x(), s.Invert2->x() + 18); // not moved again
    // A bevel right below a button is hidden instead of placed.
    QFrame bevel(s.grpSelect_2);
    bevel.setFrameShape(QFrame::HLine);
    bevel.show();
    QWidget *last = s.Invert2;
    // The second argument is the control to stack under and is moved on when something is placed.
    // As the bevel is hidden, it must still be the button, so the next control keeps the right
    // neighbour.
    s.StackBelow(&bevel, last, 4);
    EXPECT_TRUE(bevel.isHidden());
    EXPECT_EQ(last, s.Invert2);
    // "Allocate Overheads to Paddocks" sits at the top and pushes the page control down.
    s.cbxAllocateOverheadsToPaddocks->show();
    s.ArrangeSelectionControls();
    EXPECT_EQ(s.cbxAllocateOverheadsToPaddocks->y(), 14);
    // The page control started at 17 before; it now has to begin below the tick box.
    EXPECT_GT(s.NoteBook1->y(), 14 + s.cbxAllocateOverheadsToPaddocks->height());
}

// Walks through a selector as it is used: shown, filled, switched to another report, saved as
// pictures and destroyed.
TEST_F(SelectorTest, ShownSelectorAsTheUserSeesItAndWhatItLeavesBehind)
{
    ProgramOptions::Flags().GeneralOverheads = true;
    Scafold::ReportBudgetID = 0;
    TTestSelector &s = Make(1);
    EXPECT_EQ(ReportServices::ActiveReportForm, &s);
    s.setWindowTitle(QStringLiteral("Paddock Reports"));
    s.TheStory->setText(QStringLiteral("Lists each paddock with its area, crop and the operations of the chosen seasons."));
    s.show();
    QApplication::processEvents();
    // Called by hand, so the test does not depend on the window system making the window active.
    s.FormActivate();
    EXPECT_EQ(s.ReportTitle->text(), QStringLiteral("Paddock Listing"));
    // Nothing in this test asked for a fill, so the rows come from showing the form. Sales is
    // missing because it has an account code.
    EXPECT_EQ(ListTexts(s.AvailableAreas).size(), 5); // filled when shown: four paddocks and the office
    EXPECT_GT(s.YearList->count(), 0);
    EXPECT_TRUE(s.chkClientGrouping->isHidden());
    EXPECT_TRUE(s.btnSelectFarm->isHidden());
    s.tvAvailableAreas->ExpandAllNodes();
    s.tvAvailableAreas->SelectNode(s.tvAvailableAreas->GetLowestNodeList().at(2), true);
    s.YearList->item(0)->setSelected(true);
    // The story takes the user's words.
    const Global::TFarmPaddockTerms kept = Global::FarmPaddockTerms();
    Global::SetFarmPaddockTerms(
        {QStringLiteral("Station"), QStringLiteral("Block"), QStringLiteral("Stations"), QStringLiteral("Blocks")});
    // Changing the report is what writes the story anew. The terms are put back right after, and
    // the text made in between still says Block.
    s.cbReportList->setCurrentIndex(1);
    Global::SetFarmPaddockTerms(kept);
    EXPECT_EQ(s.TheStory->text(),
              QStringLiteral("Lists each Block with its area, crop and the operations of the chosen seasons."));
    EXPECT_EQ(s.ReportTitle->text(), QStringLiteral("Paddock Summary"));
    QApplication::processEvents();
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    // Makes the folder beside the test program and succeeds if it is there already. The pictures
    // are for people to look at; nothing compares them.
    QDir().mkpath(dir);
    ASSERT_TRUE(s.grab().save(dir + QStringLiteral("/selector.png")));
    s.GrpReportDateType->Item(1)->click();
    QApplication::processEvents();
    ASSERT_TRUE(s.grab().save(dir + QStringLiteral("/selector-two-dates.png")));
    QString season;
    s.GetSelections(season);
    // Makes sure there is something to clear, so that the empty list after the selector is gone
    // proves the clean-up. The budget number below is set for the same reason.
    EXPECT_FALSE(SelectedAreas().IsEmpty());
    Scafold::ReportBudgetID = 12;
    // From here on s refers to a destroyed object, so the checks below read shared state alone.
    Selector.reset();
    EXPECT_EQ(ReportServices::ActiveReportForm, nullptr);
    EXPECT_EQ(Scafold::ReportBudgetID, 0);
    EXPECT_TRUE(SelectedAreas().IsEmpty());
}

} // namespace
