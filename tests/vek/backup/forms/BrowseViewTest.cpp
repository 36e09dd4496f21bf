// The generic dataset browser on a client database made from schema/: a query that joins and groups paddock
// fertiliser records, its crosstab, the saved column layout, the closing questions and the printed listing.

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "platform/db/MemTable.h"
#include "platform/dbcontrols/DBGrid.h"
#include "platform/dbcontrols/FilterDialog.h"
#include "platform/report/QRPreview.h"
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/vek/shell/ReportRecorder.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/backup/forms/BackupForms.h"
#include "vek/backup/forms/BrowsePrint.h"
#include "vek/base/Registry.h"
#include "vek/base/Scafold.h"
#include "vek/base/Screens.h"
#include "vek/base/widgets/BrowseView.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/DbWidgets.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

// Grouped over the fixture's four applications this gives three rows: River 2007 with area 15,
// Hill 2007 with 7 and Hill 2008 with 2. The select order also fixes the column numbers used with
// the grid header below: Farm is 0, Pdk 1, Year 2, Notes 4, SumOfArea 5 and LastDate 6.
const QString kSummary = QStringLiteral(
    "SELECT Farms.Farm, PdkStats.Pdk, FertRecs.[Year], FertRecs.Applied, PdkStats.Notes, Sum(FertRecs.Area) AS "
    "SumOfArea, Max(FertRecs.TheDate) AS LastDate, Max(FertRecs.Rate) AS TopRate, CCur(Sum(FertRecs.Cost)) AS Spent "
    "FROM (FertRecs INNER JOIN PdkStats ON FertRecs.PdkID = PdkStats.PdkID) INNER JOIN Farms ON PdkStats.FarmID = "
    "Farms.FarmID GROUP BY Farms.Farm, PdkStats.Pdk, FertRecs.[Year], FertRecs.Applied, PdkStats.Notes");
// The pivot turns the year values into column names, so with the fixture's records the result has
// the columns Pdk, 2007 and 2008 and one row for each of the two paddocks.
const QString kCrosstab = QStringLiteral(
    "TRANSFORM Sum(FertRecs.Area) AS SumOfArea SELECT PdkStats.Pdk FROM FertRecs INNER JOIN PdkStats ON "
    "FertRecs.PdkID = PdkStats.PdkID GROUP BY PdkStats.Pdk PIVOT FertRecs.[Year]");

// Most tests install a modal runner and call BrowseDataset, which hands the runner the window in
// place of a user's session. The runner clicks, sorts and copies what it sees into locals, and the
// expectations on those follow once BrowseDataset has returned. Messages and trapped errors are
// read from Shell, whose queued MessageAnswers reply to the window's questions. Saved layouts are
// read back from the Config table through Layout().
class BrowseViewTest : public TVekDataFixture {
protected:
    // The base set-up has to run first, because the inserts below need its client database. The
    // rows are chosen for the edge cases the tests share: two applications that group into one, a
    // zero date, a negative date, a rate below 1 and a note with quotes in it.
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        // The four locations name the same database the tests query, so a layout saved by the
        // window lands in the Config table that Layout() selects from.
        for (int location : {1, 2, 3, 4})
            ConfigFiler::SetConfigDatabase(location, QStringLiteral("VekLocal"));
        // The name comes back as the last part of every row in the expected layouts.
        ConfigFiler::SetConfigUserName(QStringLiteral("alice"), false);
        // TearDown puts the browse services back to their defaults, so the registration has to be
        // repeated for every test; with default services the window opens with printing and
        // exporting disabled.
        DbWidgets::Register();
        BackupForms::Register();
        Exec(QStringLiteral("INSERT INTO Farms (FarmID, ClientID, Farm) VALUES (1, 5, 'Home')"));
        // The doubled quotes are stored as single ones, giving the note wet 'n' low. The filter
        // and printing tests depend on a value with quotes inside it.
        Exec(QStringLiteral("INSERT INTO PdkStats (PdkID, FarmID, ClientID, Pdk, Notes) VALUES (10, 1, 5, 'River', "
                            "'wet ''n'' low')"));
        Exec(QStringLiteral("INSERT INTO PdkStats (PdkID, FarmID, ClientID, Pdk, Notes) VALUES (11, 1, 5, 'Hill', "
                            "'stony')"));
        // River has two applications in 2007; Hill one in 2007 with no date and one in 2008 with a date before 1900.
        for (const char *Row : {"(5, 1, 10, '2007', 10, 39000, True, 1.5, 10)", "(5, 2, 10, '2007', 5, 39010, True, 2.25, 20)",
                                "(5, 3, 11, '2007', 7, 0, False, 3, 5)", "(5, 4, 11, '2008', 2, -5, False, 0.125, 2.5)"})
            Exec(QStringLiteral("INSERT INTO FertRecs (ClientID, JobNo, PdkID, [Year], Area, TheDate, Applied, Rate, "
                                "Cost) VALUES ") +
                 QLatin1String(Row));
    }
    // The hooks reset here outlive a test, while the runners capture that test's locals by
    // reference. One left installed could be called by a later test after those locals are gone.
    void TearDown() override
    {
        BrowseView::SetModalRunner(nullptr);
        TFilterDialog::Runner() = nullptr;
        QRPreview::RegisterPreviewHandler(nullptr);
        Registry::Entry<BrowseView::TBrowseServices>() = BrowseView::TBrowseServices();
        // The first test switches the edition flags to provoke the crop-diary note; left set, they
        // would keep later tests from getting a window.
        Version::Flags() = Version::TVersionFlags();
        ConfigFiler::FinaliseConfigFiler();
        TVekDataFixture::TearDown();
    }

    // Returns an unopened query owned by the test. The name matters: the window saves the layout
    // under "BV" plus the query's name, and with an empty name it keeps no layout and asks nothing
    // on closing.
    std::unique_ptr<TovQuery> Query(const QString &SQL, const QString &Name = QStringLiteral("FertSummary"))
    {
        auto q = std::make_unique<TovQuery>();
        q->SetDatabaseName(QStringLiteral("VekLocal"));
        q->SetName(Name);
        q->SetSQL(SQL);
        return q;
    }
    // Reads the field from the first record to the end, so it sees the dataset's current filter
    // and order. It moves the cursor and leaves it at the end, so a test that cares about the
    // current record must position it again afterwards.
    static QStringList Column(TDataSet *D, const char *Field)
    {
        QStringList values;
        for (D->First(); !D->Eof(); D->Next())
            values << D->FieldByName(QLatin1String(Field))->AsString();
        return values;
    }
    // Gives the names by grid position rather than by the query's select order, which is how a
    // dragged column shows up in the results.
    static QStringList Shown(TDBGrid *Grid)
    {
        QStringList names;
        for (int c = 0; c < Grid->ColumnCount(); ++c)
            names << Grid->ColumnField(c)->FieldName();
        return names;
    }
    // The labels are returned raw, so a sorted column carries its mark and key number: "Pdk~(Z-A)
    // 1" is the first key, descending.
    static QStringList Titles(TDBGrid *Grid)
    {
        QStringList titles;
        for (int c = 0; c < Grid->ColumnCount(); ++c)
            titles << Grid->ColumnField(c)->DisplayLabel();
        return titles;
    }
    // Looks in whichever dataset the window is browsing, so it works for a caller's query as well
    // as for the scratch copy made of a crosstab.
    static TField *Field(TBrowseViewForm &View, const char *Name)
    {
        return View.Browsed()->FieldByName(QLatin1String(Name));
    }
    // Sort commands chosen from the title menu, in order.
    static void Sort(TBrowseViewForm &View, const char *Name, int Command)
    {
        // Sort mode must be on before the click, because in print mode the same title click
        // chooses the column for printing. The stub stands in for the menu. Repeated calls on
        // different columns add keys in call order, and sort mode stays on afterwards, so tests
        // that go on to choose print columns switch it off.
        View.SetSortMode(true);
        View.ChooseSortCommand = [Command](TField *) { return Command; };
        View.TitleClick(Field(View, Name));
    }
    // Gives one string per saved column, its values joined by "|": field name, position from 0,
    // width, flags, sort key and user. In the flags 1 marks a column chosen for printing and 2 a
    // frozen one, so 3 is both. The sort key is the key's number, negative for descending and 0
    // for none: "Pdk|0|50|3|-1|alice" is the first column, 50 wide, printed, frozen and first key
    // from Z to A.
    QStringList Layout(const QString &Domain)
    {
        return QueryRows(QStringLiteral("SELECT Value1, Value2, Value3, Value4, Value5, UserName FROM Config WHERE "
                                        "[Domain] = '") +
                         Domain + QStringLiteral("'"));
    }
};

// In captions a doubled ampersand becomes "and" and a single one is dropped, so "&&&&" gives
// "andand". In the option values 49 is 32 + 16 + 1 and 50 is 32 + 16 + 2; across the cases
// exporting is enabled exactly where 16 is included, and the inventory button appears where 256
// is.
TEST_F(BrowseViewTest, TheWindowFollowsItsCaptionAndOptionBits)
{
    struct TCase {
        const char *Caption;
        int Options;
        const char *Title;
        bool Export, Inventory;
    } cases[] = {
        {"Crops && Nutrients", 49, "Crops and Nutrients", true, false},
        {"&Paddock && &Farm &&&& more", 50, "Paddock and Farm andand more", true, false},
        {"Two", 2 + 32, "Two", false, false},
        {"Stock", 256 + 16, "Stock", true, true},
        {"&Plain", 0, "Plain", false, false},
    };
    auto q = Query(kSummary);
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Caption);
        QString title;
        bool exportOn = false, inventory = false, printOn = false;
        int width = 0, minimum = 0;
        // The readings are copied out while the window is being run, and compared after
        // BrowseDataset has returned.
        BrowseView::SetModalRunner([&](TBrowseViewForm &View) {
            title = View.windowTitle();
            exportOn = View.ExportButton()->isEnabled();
            printOn = View.PrintButton()->isEnabled();
            // isHidden() tells whether the button itself was hidden. isVisible() would also depend
            // on the window being on screen, and this runner does not show it.
            inventory = !View.InventoryButton()->isHidden();
            width = View.width();
            minimum = View.minimumWidth();
        });
        BrowseView::BrowseDataset(QLatin1String(c.Caption), q.get(), BrowseView::OptionBits(c.Options));
        EXPECT_EQ(title, QLatin1String(c.Title));
        EXPECT_EQ(exportOn, c.Export);
        EXPECT_TRUE(printOn);
        EXPECT_EQ(inventory, c.Inventory);
        // Comparing the two truth values checks both directions: the wide minimum is there with
        // the inventory option and absent without it.
        EXPECT_EQ(minimum >= 800, c.Inventory);
        EXPECT_GE(width, c.Inventory ? 800 : 0);
    }
    // The screen the main window's weather browse opens by name: statement, caption and the option value.
    bool named = false;
    // The value 49 contains the same 16 as in the first case, so an enabled export button shows
    // that the option passed as a list argument reached the window.
    BrowseView::SetModalRunner([&](TBrowseViewForm &View) { named = View.ExportButton()->isEnabled(); });
    ScafoldCommands::FindScreen(QStringLiteral("BrowseDataset"))(
        {QStringLiteral("SELECT Pdk FROM PdkStats"), QStringLiteral("Weather"), 49});
    EXPECT_TRUE(named);

    // Without the higher libraries' services the window still browses, with printing, exporting and sorting off.
    Registry::Entry<BrowseView::TBrowseServices>() = BrowseView::TBrowseServices();
    // The starting values are the opposite of what is expected, so the checks fail if the runner
    // is never called.
    bool printOn = true, exportOn = true;
    int rows = -1;
    BrowseView::SetModalRunner([&](TBrowseViewForm &View) {
        printOn = View.PrintButton()->isEnabled();
        exportOn = View.ExportButton()->isEnabled();
        rows = View.Browsed()->RecordCount();
    });
    BrowseView::BrowseDataset(QStringLiteral("x"), q.get(), {4});
    EXPECT_FALSE(printOn);
    EXPECT_FALSE(exportOn);
    // Four applications make three rows, since River's two of 2007 fall into one group.
    EXPECT_EQ(rows, 3);

    // No query: raised before any window; the crop-diary edition: the note and no window; the favourite-report
    // command is forgotten either way.
    DbWidgets::Register();
    // The counter spans both calls below, the one that throws and the one that shows the note, so
    // a single check at the end covers them.
    int windows = 0;
    BrowseView::SetModalRunner([&](TBrowseViewForm &) { ++windows; });
    QAction remembered;
    // The remembered command is a local action, so the pointer must be cleared before this test
    // ends; the check after the throw shows that it is dropped even when BrowseDataset fails at
    // once.
    Scafold::LastMenuCommand = &remembered;
    EXPECT_THROW(BrowseView::BrowseDataset(QStringLiteral("x"), nullptr, {}), Exception);
    EXPECT_EQ(Scafold::LastMenuCommand, nullptr);
    Version::Flags().UseCropOnly = true;
    Version::Flags().UseViticulture = false;
    // Cleared so that the count of one below belongs to the next call alone.
    Shell.Messages.clear();
    BrowseView::BrowseDataset(QStringLiteral("Diary"), q.get(), {});
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Feature is not available in VEK Sedrowick"));
    EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("VEK Sedrowick"));
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Diary"));
    EXPECT_EQ(windows, 0);
}

// While it is open the window rewrites the caller's statement for sorting, replaces its filter and
// changes its labels. The test starts from settings that are easy to lose, disturbs them all, and
// compares them after a normal visit and after one that ends in an exception.
TEST_F(BrowseViewTest, TheCallersQueryComesBackAfterEveryVisit)
{
    auto q = Query(kSummary);
    // Set to false here and to true for the second visit, so a restore that merely wrote a fixed
    // value would fail one of the two.
    q->SetFilterByID(false);
    q->SetFilter(QStringLiteral("Pdk = 'Hill'"));
    q->SetFiltered(true);
    // Opened beforehand because the open state has to come back too; the second visit starts from
    // a closed query and expects a closed one.
    q->Open();
    q->FieldByName(QStringLiteral("Pdk"))->SetDisplayLabel(QStringLiteral("Paddock~Name"));
    const QString sql = q->SQLText();
    // Stands in for the user at the filter dialog. Its boxes are named after the fields, and a 7
    // typed for Year matches by containment, so it keeps 2007 and drops 2008.
    TFilterDialog::Runner() = [](TFilterDialog &Dialog) {
        for (QLineEdit *Box : Dialog.Boxes)
            if (Box->objectName() == QLatin1String("Year"))
                Box->setText(QStringLiteral("7"));
        return int(QDialog::Accepted);
    };
    // The user's words for the labels, their non-breaking spaces taken out.
    Registry::Entry<BrowseView::TBrowseServices>().ApplyTerminology = [](const QString &Text) {
        return QString(Text).replace(QStringLiteral("Farm"), QStringLiteral("Station\u00A0Name"));
    };
    QStringList sorted, titles, resorted;
    int filtered = -1, refiltered = -1;
    BrowseView::SetModalRunner([&](TBrowseViewForm &View) {
        // The labels as first seen, "SumOf" taken out; the caller's filter stays until the dialog's replaces it.
        titles = Titles(View.Grid());
        // Still under the caller's filter, so only Hill's rows are sorted: 7, then 2.
        Sort(View, "SumOfArea", TBrowseViewForm::scDescending);
        sorted = Column(View.Browsed(), "SumOfArea");
        View.ChooseFilterClick();
        filtered = View.Browsed()->RecordCount();
        // The dialog's criteria hold through a new sort.
        Sort(View, "SumOfArea", TBrowseViewForm::scAscending);
        refiltered = View.Browsed()->RecordCount();
        resorted = Column(View.Browsed(), "SumOfArea");
    });
    BrowseView::BrowseDataset(QStringLiteral("Summary"), q.get(), {});
    // Farm shows the user's word without its non-breaking space, the caller's own label for Pdk is
    // kept as it was, and SumOfArea has lost its prefix.
    EXPECT_EQ(titles.mid(0, 6), (QStringList{"StationName", "Paddock~Name", "Year", "Applied", "Notes", "Area"}));
    EXPECT_EQ(sorted, (QStringList{"7", "2"}));
    // Two rows can appear only if the dialog's criteria replaced the caller's filter. Year
    // containing 7 leaves Hill 2007 and River 2007, whereas both filters together would leave Hill
    // 2007 alone.
    EXPECT_EQ(filtered, 2);
    EXPECT_EQ(refiltered, 2);
    // 7 before 15 is numeric order; as text, 15 would come first.
    EXPECT_EQ(resorted, (QStringList{"7", "15"}));
    // Back as it came: SQL, filter, label and open.
    EXPECT_EQ(q->SQLText(), sql);
    EXPECT_EQ(q->Filter(), QStringLiteral("Pdk = 'Hill'"));
    EXPECT_TRUE(q->Filtered());
    EXPECT_FALSE(q->FilterByID());
    EXPECT_TRUE(q->Active());
    EXPECT_EQ(q->FieldByName(QStringLiteral("Pdk"))->DisplayLabel(), QStringLiteral("Paddock~Name"));
    // The terminology and the shortened title were for the window alone, so the labels of Farm and
    // SumOfArea are the plain field names again.
    EXPECT_EQ(q->FieldByName(QStringLiteral("Farm"))->DisplayLabel(), QStringLiteral("Farm"));
    EXPECT_EQ(q->FieldByName(QStringLiteral("SumOfArea"))->DisplayLabel(), QStringLiteral("SumOfArea"));
    // The year order and the absence of River show that both the added sort and the dialog's
    // filter are gone from the reopened data.
    EXPECT_EQ(Column(q.get(), "Year"), (QStringList{"2007", "2008"}));

    // Also when the window fails part-way.
    q->Close();
    q->SetFilterByID(true);
    // Sorting before the throw makes sure the statement has already been altered, so the restore
    // has something to undo when the exception passes through.
    BrowseView::SetModalRunner([&](TBrowseViewForm &View) {
        Sort(View, "Pdk", TBrowseViewForm::scAscending);
        throw Exception(QStringLiteral("window failed"));
    });
    EXPECT_THROW(BrowseView::BrowseDataset(QStringLiteral("Summary"), q.get(), {}), Exception);
    EXPECT_EQ(q->SQLText(), sql);
    EXPECT_TRUE(q->FilterByID());
    EXPECT_FALSE(q->Active());
    EXPECT_EQ(q->Filter(), QStringLiteral("Pdk = 'Hill'"));
}

// Four visits share one layout name, and each starts from what the one before left in Config, so
// their order matters. The first two save, the third answers No, and the last changes a single
// width.
TEST_F(BrowseViewTest, ALayoutSavedOnYesComesBackOnTheNextVisit)
{
    auto q = Query(kSummary, QStringLiteral("FertiliserSummaryQuery"));
    const QString domain = QStringLiteral("BVFertiliserSummaryQ"); // cut to 20 characters
    QStringList rows, titles;
    BrowseView::SetModalRunner([&](TBrowseViewForm &View) {
        EXPECT_EQ(View.Domain(), domain);
        TDBGrid *grid = View.Grid();
        // Pdk dragged to the front, Notes narrowed, one column frozen, two chosen for printing.
        grid->horizontalHeader()->moveSection(1, 0);
        // The header takes a logical number here, which dragging does not change, so 4 is still
        // Notes although Pdk has just been moved to the front.
        grid->horizontalHeader()->resizeSection(4, grid->ColumnWidthFor(12));
        View.FreezeClick();
        // Back to print mode, so that the next two title clicks choose columns for printing
        // instead of opening the sort menu.
        View.SetSortMode(false);
        View.TitleClick(Field(View, "SumOfArea"));
        View.TitleClick(Field(View, "Pdk"));
        // Three sorts build three keys in the order they are chosen: Pdk descending, Year
        // ascending, SumOfArea ascending. They are saved as -1, 2 and 3.
        Sort(View, "Pdk", TBrowseViewForm::scDescending);
        Sort(View, "Year", TBrowseViewForm::scAscending);
        Sort(View, "SumOfArea", TBrowseViewForm::scAscending);
        // A memo column cannot be sorted: the note, and the keys stay as they were.
        Shell.Messages.clear();
        Sort(View, "Notes", TBrowseViewForm::scAscending);
        EXPECT_EQ(Shell.TakeMessageTexts(),
                  QStringList{"You cannot sort the records by this column.\n\nPlease select another column."});
        // Counted after the refused memo column, so a fourth key would show here.
        EXPECT_EQ(View.SortList().size(), 3);
        rows = Column(View.Browsed(), "SumOfArea");
        titles = Titles(grid).mid(0, 3);
        SaveShot(&View, QStringLiteral("browser-sort-mode.png"));
        View.SetSortMode(false);
        SaveShot(&View, QStringLiteral("browser-print-mode.png"));
        // The answer has to be queued before accept(), which asks the layout question while it
        // closes the window.
        Shell.MessageAnswers = {VekMessage::mrYes};
        View.accept();
    });
    BrowseView::BrowseDataset(QStringLiteral("Summary"), q.get(), {});
    // River before Hill; Hill's two years in order.
    EXPECT_EQ(rows, (QStringList{"15", "7", "2"}));
    EXPECT_EQ(titles, (QStringList{"Pdk~(Z-A) 1", "Farm", "Year~(A-Z) 2"}));
    ASSERT_FALSE(Shell.Messages.isEmpty());
    EXPECT_EQ(Shell.Messages.last().Text, QStringLiteral("\nSave changes to the layout for this view?"));
    EXPECT_EQ(Shell.Messages.last().Caption, QStringLiteral("Summary..."));
    // The widths kept are those shown: Year and Applied widened to their titles (the sort mark lengthens Year's).
    EXPECT_EQ(Layout(domain), (QStringList{"Pdk|0|50|3|-1|alice", "Farm|1|20|0|0|alice", "Year|2|5|0|2|alice",
                                           "Applied|3|8|0|0|alice", "Notes|4|12|0|0|alice",
                                           "SumOfArea|5|10|1|3|alice", "LastDate|6|18|0|0|alice",
                                           "TopRate|7|10|0|0|alice", "Spent|8|10|0|0|alice"}));

    // The second visit shows what the first saved; "No Sort" on the first key renumbers the others.
    QStringList shown;
    int frozen = -1;
    QStringList printed, sortedTitles;
    Shell.Messages.clear();
    BrowseView::SetModalRunner([&](TBrowseViewForm &View) {
        shown = Shown(View.Grid());
        frozen = View.Grid()->FrozenColumns();
        printed = View.PrintList();
        rows = Column(View.Browsed(), "SumOfArea");
        // The width set by hand on the first visit is read from the saved layout, not worked out
        // anew from the field.
        EXPECT_EQ(Field(View, "Notes")->DisplayWidth(), 12);
        Sort(View, "Pdk", TBrowseViewForm::scNoSort);
        sortedTitles = Titles(View.Grid());
        // "Select All Columns" turns the choice round.
        View.SetSortMode(false);
        // Pdk and SumOfArea were chosen, so turning the choice round drops these two and picks the
        // other seven. In the saved flags Pdk goes from 3 to 2, still frozen, SumOfArea from 1 to
        // 0, and the rest from 0 to 1.
        View.SelectAllClick();
        EXPECT_EQ(View.SelectAllButton()->text(), QStringLiteral("De-Select All Columns"));
        Shell.MessageAnswers = {VekMessage::mrYes};
        View.accept();
    });
    BrowseView::BrowseDataset(QStringLiteral("Summary"), q.get(), {});
    EXPECT_EQ(shown.mid(0, 3), (QStringList{"Pdk", "Farm", "Year"}));
    EXPECT_EQ(frozen, 1);
    // The columns were clicked as SumOfArea, then Pdk, but a saved layout keeps a flag per column
    // and not the order of clicks, so on return they are listed by position.
    EXPECT_EQ(printed, (QStringList{"Pdk", "SumOfArea"}));
    EXPECT_EQ(rows, (QStringList{"15", "7", "2"}));
    EXPECT_EQ(sortedTitles.mid(0, 3), (QStringList{"Pdk", "Farm", "Year~(A-Z) 1"}));
    // Dropping the first key moves SumOfArea from third key to second. It is still at index 5,
    // because only Pdk and Farm changed places.
    EXPECT_EQ(sortedTitles[5], QStringLiteral("Area~(A-Z) 2"));
    EXPECT_EQ(Layout(domain), (QStringList{"Pdk|0|50|2|0|alice", "Farm|1|20|1|0|alice", "Year|2|5|1|1|alice",
                                           "Applied|3|8|1|0|alice", "Notes|4|12|1|0|alice",
                                           "SumOfArea|5|10|0|2|alice", "LastDate|6|18|1|0|alice",
                                           "TopRate|7|10|1|0|alice", "Spent|8|10|1|0|alice"}));

    // A saved width of 200 or more shows 15 wide; No closes without saving.
    Exec(QStringLiteral("UPDATE Config SET Value3 = '250' WHERE Value1 = 'Notes' AND [Domain] = '") + domain +
         QStringLiteral("'"));
    int notes = -1;
    BrowseView::SetModalRunner([&](TBrowseViewForm &View) {
        notes = Field(View, "Notes")->DisplayWidth();
        // Unfreezing changes the layout, which gives the closing question something to ask about;
        // the No then has to leave the saved rows alone.
        View.UnFreezeClick();
        Shell.MessageAnswers = {VekMessage::mrNo};
        View.accept();
    });
    BrowseView::BrowseDataset(QStringLiteral("Summary"), q.get(), {});
    EXPECT_EQ(notes, 15);
    // Still 250, so neither the width of 15 used for display nor the unfreezing was written back.
    EXPECT_EQ(Layout(domain)[4], QStringLiteral("Notes|4|250|1|0|alice"));

    // A column widened, and nothing else, is a change of the layout too.
    Shell.Messages.clear();
    BrowseView::SetModalRunner([&](TBrowseViewForm &View) {
        // Year is logical column 2 and is also third on the screen. Nothing else is touched on
        // this visit, so the question can come only from the width going from 5 to 9.
        View.Grid()->horizontalHeader()->resizeSection(2, View.Grid()->ColumnWidthFor(9));
        Shell.MessageAnswers = {VekMessage::mrYes};
        View.accept();
    });
    BrowseView::BrowseDataset(QStringLiteral("Summary"), q.get(), {});
    EXPECT_EQ(Shell.TakeMessageTexts(), QStringList{"\nSave changes to the layout for this view?"});
    EXPECT_EQ(Layout(domain)[2], QStringLiteral("Year|2|9|1|1|alice"));
}

// With an edit pending and a changed layout, closing asks two questions in a fixed order: first
// whether to post the edit, then whether to save the layout. The queued answers depend on that
// order.
TEST_F(BrowseViewTest, ClosingAsksAboutPendingChangesAndTheLayout)
{
    Exec(QStringLiteral("CREATE TABLE Notebook (ID INTEGER PRIMARY KEY, Body TEXT(40), Flag BIT)"));
    Exec(QStringLiteral("INSERT INTO Notebook VALUES (1, 'one', 0)"));
    // The trigger makes the database itself refuse one particular value, so the failure comes when
    // the edit is posted and not while it is typed.
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER NoSeven BEFORE UPDATE ON Notebook WHEN NEW.Body = 'seven' "
                                        "BEGIN SELECT RAISE(ABORT, 'seven refused'); END"));
    auto q = Query(QStringLiteral("SELECT * FROM Notebook"), QStringLiteral("Notebook"));
    // The window must be able to put the query into edit state, so a live result is requested.
    q->SetRequestLive(true);
        // Closed is whether the window went away, Stored the table's text afterwards, Traps the
        // number of errors reported and Saved the number of layout rows, which is 3 when saved
        // because the table has three columns.
        struct TCase {
        const char *Typed;
        QList<int> Answers;
        bool Closed;
        const char *Stored;
        int Traps;
        int Saved;
    } cases[] = {
        // Yes posts; then Cancel to the layout question keeps the window open.
        {"two", {VekMessage::mrYes, VekMessage::mrCancel}, false, "two", 0, 0},
        // A refused post goes to the trap and the closing goes on (No to the layout: nothing saved).
        {"seven", {VekMessage::mrYes, VekMessage::mrNo}, true, "two", 1, 0},
        // No leaves the edit unposted; Yes to the layout saves it.
        {"three", {VekMessage::mrNo, VekMessage::mrYes}, true, "two", 0, 3},
    };
    // The cases run in sequence on the same record. The first stores "two", and the other two
    // expect that text to be still there, since one post is refused and the other edit is not
    // posted.
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Typed);
        // A layout left by an earlier case would be counted again under Saved, and could make the
        // freeze below no change at all.
        Exec(QStringLiteral("DELETE FROM Config"));
        bool closed = false;
        Shell.Traps.clear();
        BrowseView::SetModalRunner([&](TBrowseViewForm &View) {
            // Shown explicitly so that isVisible() after accept() tells a window that closed from
            // one that stayed open.
            View.show();
            View.Browsed()->Edit();
            Field(View, "Body")->SetAsString(QLatin1String(c.Typed));
            // Freezing alters the layout and so brings up the second question; the edit alone
            // accounts for the first.
            View.FreezeClick();
            Shell.MessageAnswers = c.Answers;
            View.accept();
            closed = !View.isVisible();
            // If the window stays open with its edit unfinished, the edit is dropped so that it
            // cannot carry over into the next case.
            if (!closed && View.Browsed()->State() == dsEdit)
                View.Browsed()->Cancel();
        });
        BrowseView::BrowseDataset(QStringLiteral("Notes"), q.get(), {});
        EXPECT_EQ(closed, c.Closed);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Body FROM Notebook")), QLatin1String(c.Stored));
        EXPECT_EQ(Shell.Traps.size(), c.Traps);
        if (c.Traps) {
            EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("Browse Dataset - cannot save changes."));
        }
        EXPECT_EQ(Layout(QStringLiteral("BVNotebook")).size(), c.Saved);
    }
    // A query without a name has no layout and asks nothing.
    auto unnamed = Query(QStringLiteral("SELECT * FROM Notebook"), QString());
    Shell.Messages.clear();
    // The same freeze that raised the question for the named query is made here, so the silence is
    // due to the missing name and not to an unchanged layout.
    BrowseView::SetModalRunner([&](TBrowseViewForm &View) {
        View.FreezeClick();
        View.accept();
    });
    BrowseView::BrowseDataset(QStringLiteral("Notes"), unnamed.get(), {});
    EXPECT_TRUE(Shell.Messages.isEmpty());
}

// The pivoted result is copied into a table, ZTempTable, and the window browses and sorts that
// copy. The copy exists while the window is open and must be gone afterwards, with the caller's
// statement unchanged.
TEST_F(BrowseViewTest, ACrosstabIsBrowsedReadOnlyFromItsCopy)
{
    auto q = Query(kCrosstab, QStringLiteral("AreaByYear"));
    const QString sql = q->SQLText();
    QStringList shown, pdks;
    bool readOnly = false;
    BrowseView::SetModalRunner([&](TBrowseViewForm &View) {
        // A failed assertion leaves the lambda but not the test, so it skips the rest of the
        // visit, and the checks after BrowseDataset then fail on the empty lists.
        ASSERT_NE(View.Scratch(), nullptr);
        EXPECT_EQ(View.Browsed(), View.Scratch());
        shown = Shown(View.Grid());
        readOnly = Field(View, "2007")->ReadOnly();
        Sort(View, "Pdk", TBrowseViewForm::scAscending);
        pdks = Column(View.Browsed(), "Pdk");
        // One row for each paddock, read straight from the table to show that the copy really is
        // in the database during the visit.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM ZTempTable")), QStringLiteral("2"));
        Shell.MessageAnswers = {VekMessage::mrYes};
        View.accept();
    });
    BrowseView::BrowseDataset(QStringLiteral("Area by year"), q.get(), {});
    EXPECT_EQ(shown, (QStringList{"Pdk", "2007", "2008"}));
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(pdks, (QStringList{"Hill", "River"}));
    // Sorting alone was enough to raise the layout question. The pivoted years are saved under
    // their column names like ordinary fields, and the 1 at Pdk is its ascending key.
    EXPECT_EQ(Layout(QStringLiteral("BVAreaByYear")),
              (QStringList{"Pdk|0|50|0|1|alice", "2007|1|10|0|0|alice", "2008|2|10|0|0|alice"}));
    // Selecting from the scratch table must now fail, which proves it was dropped when the visit
    // ended.
    EXPECT_THROW(QueryRows(QStringLiteral("SELECT * FROM ZTempTable")), std::exception);
    EXPECT_EQ(q->SQLText(), sql);

    // A crosstab whose result cannot be copied: the error box, no window, and the caller's query as it was.
    auto broken = Query(QStringLiteral("TRANSFORM Sum(Area) AS S SELECT Pdk FROM NoSuchTable GROUP BY Pdk PIVOT Yr"));
    broken->SetFilter(QStringLiteral("Pdk = 'x'"));
    const QString brokenSQL = broken->SQLText();
    int windows = 0;
    BrowseView::SetModalRunner([&](TBrowseViewForm &) { ++windows; });
    Shell.Messages.clear();
    Shell.Traps.clear();
    BrowseView::BrowseDataset(QStringLiteral("Broken && bare"), broken.get(), {});
    EXPECT_EQ(windows, 0);
    ASSERT_FALSE(Shell.Messages.isEmpty());
    EXPECT_EQ(Shell.Messages.last().Text, QStringLiteral("Error: Unable to Display Dataset for Browsing\n\nProcess "
                                                         "Terminated in function : \"BrowseDataset\"."));
    EXPECT_EQ(Shell.Messages.last().Caption, QStringLiteral("Broken and bare"));
    EXPECT_EQ(broken->SQLText(), brokenSQL);
    EXPECT_EQ(broken->Filter(), QStringLiteral("Pdk = 'x'"));

    // Only queries are browsed.
    TBrowseViewForm form(QStringLiteral("x"), {});
    TMemTable table;
    // A memory table is a dataset but not a query, and is refused by an exception whose text is
    // compared here.
    EXPECT_EQ(TestSupport::MessageOf([&] { form.SetupDataset(&table); }),
              QStringLiteral("Sorry .. only TQueries acceptable for BrowseView"));
}

// The words match anywhere in the value and without regard to case, "or" and "and" combine them,
// and "*" stands for any run of characters. So "RIV or hil" finds both paddocks, while "2008 and
// 7" finds none because no year contains both.
TEST_F(BrowseViewTest, TheFilterDialogsWordsAndWildcard)
{
    struct TCase {
        const char *Field, *Value;
        QStringList Pdks;
    } cases[] = {
        {"Pdk", "ive", {"River"}},
        {"Pdk", "RIV or hil", {"Hill", "Hill", "River"}},
        {"Notes", "wet and low", {"River"}},
        {"Notes", "s*y", {"Hill", "Hill"}},
        {"Notes", "'n'", {"River"}},
        {"Notes", "\"", {}},
        {"Notes", "null", {}},
        {"Year", "2008 or 2007", {"Hill", "Hill", "River"}},
        {"Year", "2008 and 7", {}},
    };
    auto q = Query(kSummary);
    q->Open();
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Value);
        TFilterDialog dialog;
        dialog.Criteria = {{QLatin1String(c.Field), QLatin1String(c.Value)}};
        // The query is reused for all the cases, so each Apply must replace the previous
        // condition; if they piled up, "s*y" after "wet and low" would find nothing.
        dialog.Apply(q.get());
        EXPECT_EQ(Column(q.get(), "Pdk"), c.Pdks);
    }
    EXPECT_EQ(TFilterDialog::FieldCondition(QStringLiteral("Notes"), QStringLiteral("a' or x")),
              QStringLiteral("([Notes] like '*a''*' or [Notes] like '*x*')"));
}

// The report recorder that also keeps, per detail row, the rules drawn with it and the header band's rules.
class TRuleRecorder : public TReportRecorder {
public:
    // Works on both sides of the base call. The time stamp must be disabled before it, so that the
    // pages come out without it; the rules can be collected only after it, when the prepared pages
    // are there to read.
    void Preview(TQRBaseReport &Report) override
    {
        if (auto *quick = dynamic_cast<TQuickRep *>(&Report))
            for (TQRCustomBand *b : quick->Bands())
                if (b->Name() == QLatin1String("PageFooter"))
                    // The moment of printing changes from run to run; the page is compared without it.
                    for (TQRPrintable *p : b->Printables())
                        if (dynamic_cast<TQRSysData *>(p))
                            p->SetEnabled(false);
        TReportRecorder::Preview(Report);
        // One recorder serves several reports in a test, so the rules of the previous one must not
        // be added to the next.
        RowRules.clear();
        HeaderRules = 0;
        for (const TQRPage &p : Report.PreparedPages().Pages)
            for (const TQRPageItem &item : p.Items) {
                if (item.Kind != ikLine)
                    continue;
                // Only the band's first printing is counted, so a header repeated on later pages
                // would not inflate the number.
                if (item.Printable().startsWith(QLatin1String("hdRule")) && item.BandPrint == 1)
                    ++HeaderRules;
                // Keyed by the printing number of the detail band, which starts at 1, so key 2
                // holds the rules drawn with the second row.
                if (item.Band() == QLatin1String("Details"))
                    RowRules[item.BandPrint] << item.Printable();
            }
        // Stays at -1 when the report has no page footer, which cannot be mistaken for a real
        // height.
        FooterHeight = -1;
        if (auto *quick = dynamic_cast<TQuickRep *>(&Report))
            for (TQRCustomBand *b : quick->Bands())
                if (b->Name() == QLatin1String("PageFooter"))
                FooterHeight = b->Height();
    }
    QMap<int, QStringList> RowRules;
    int HeaderRules = 0;
    int FooterHeight = 0;
};

TEST_F(BrowseViewTest, PrintingLaysOutTheChosenColumnsInTheirOrder)
{
    auto recorder = std::make_shared<TRuleRecorder>();
    QRPreview::RegisterPreviewHandler(recorder);
    // With a file name set, the recorder also writes the report as a PDF, which is rendered and
    // compared further down.
    recorder->PdfFile = Dir() + QStringLiteral("/listing.pdf");
    auto q = Query(kSummary, QString());
    Shell.Messages.clear();
    BrowseView::SetModalRunner([&](TBrowseViewForm &View) {
        // Nothing chosen: the note, and print mode on.
        View.SetSortMode(true);
        // Pressed with nothing chosen, so it gives the note and leaves sort mode; without that
        // switch the title clicks that follow would open the sort menu instead of choosing
        // columns.
        View.PrintButton()->click();
        EXPECT_FALSE(View.SortModeOn());
        for (const char *Name : {"LastDate", "Pdk", "TopRate", "Spent"})
            View.TitleClick(Field(View, Name));
        // Moves LastDate from place 6 to the front, so that it is printed first and the chosen
        // columns stand on the screen in the same order as they were clicked.
        View.Grid()->horizontalHeader()->moveSection(6, 0);
        // Printing has to run through the records, so the cursor is put on the last of the three
        // to show that it is brought back there.
        View.Browsed()->Last();
        View.PrintOrExport(false);
        EXPECT_EQ(View.Browsed()->RecNo(), 3) << "back on the record it was on";
        EXPECT_EQ(View.PrintList(), (QStringList{"LastDate", "Pdk", "TopRate", "Spent"}));
    });
    BrowseView::BrowseDataset(QStringLiteral("Summary"), q.get(), {4});
    ASSERT_FALSE(Shell.Messages.isEmpty());
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("You have no columns selected for printing or exporting.\n\nPlease "
                                                     "click on a Column Title to include the column."));
    // One call, although printing was asked for twice: the press with nothing chosen produced no
    // report.
    ASSERT_EQ(recorder->Calls, 1);
    EXPECT_EQ(recorder->Title, QStringLiteral("Summary"));
    // Dates of 0 or before print blank; numbers by the float mask, currency in dollars.
    EXPECT_EQ(recorder->Column(QStringLiteral("lblLastDate")),
              (QStringList{QString(), QString(), SysUtils::DateToStr(39010)}));
    EXPECT_EQ(recorder->Column(QStringLiteral("lblPdk")), (QStringList{"Hill", "Hill", "River"}));
    EXPECT_EQ(recorder->Column(QStringLiteral("lblTopRate")), (QStringList{"3", ".125", "2.25"}));
    // River's $30.00 is the sum of its two costs, 10 and 20.
    EXPECT_EQ(recorder->Column(QStringLiteral("lblSpent")), (QStringList{"$5.00", "$2.50", "$30.00"}));
    // Rules between the four columns and after the last (there is room); a rule above every row but the first and
    // below the last; no signature line, so the footer is 40 high.
    EXPECT_EQ(recorder->HeaderRules, 4);
    // Four chosen columns give four upright rules, three between them and one closing the last.
    // The first row has these alone, the second adds the rule above it, and the third, being the
    // last, also has one below.
    const QStringList between{"dtRule0", "dtRule1", "dtRule2", "dtRule3"};
    EXPECT_EQ(recorder->RowRules.value(1), between);
    EXPECT_EQ(recorder->RowRules.value(2), (between + QStringList{"RowAbove"}));
    EXPECT_EQ(recorder->RowRules.value(3), (between + QStringList{"RowAbove", "RowBelow"}));
    EXPECT_EQ(recorder->FooterHeight, 40);
    // The page as the PDF holds it, against its control image (fonts may move a few pixels).
    EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(recorder->PdfFile, 1, 60),
                                           QStringLiteral("browse-listing.png"), 0.01));
    // Cleared so that the reports below do not write over the listing.
    recorder->PdfFile.clear();

    // The listing on its own, as other screens call it: the signature line and a footer 60 high, and a heading
    // too long for its column wrapped onto more lines.
    BrowsePrint::PreviewBrowseViewSimple(nullptr, QStringLiteral("SELECT Pdk, Notes FROM PdkStats ORDER BY Pdk"),
                                         {{QStringLiteral("Pdk"), QStringLiteral("The paddock's name as the farm knows it"), QString()},
                                          {QStringLiteral("Notes"), QString(), QString()}},
                                         QStringLiteral("Paddocks"), 55, 70, 0);
    EXPECT_EQ(recorder->FooterHeight, 60);
    EXPECT_TRUE(recorder->Texts.contains(
        QStringLiteral("Name:_____________________ Signed:_________________________ Date:_____/_____/_____")));
    EXPECT_EQ(recorder->Column(QStringLiteral("lblPdk")), (QStringList{"Hill", "River"}));
    const QString heading = QStringLiteral("The paddock's name as the farm knows it\u00a0");
    QStringList parts;
    // Gathers the pieces of the wrapped heading: texts that occur in it but are shorter than the
    // whole. Trimming also takes off the non-breaking space at the end, which is why it is put
    // back before the joined pieces are compared.
    for (const QString &text : recorder->Texts)
        if (!text.trimmed().isEmpty() && heading.contains(text.trimmed()) && text.size() < heading.size())
            parts << text.trimmed();
    EXPECT_GE(parts.size(), 2) << parts.join(u'|').toStdString();
    EXPECT_EQ(parts.join(u' ') + QChar(0x00a0), heading);

    // More columns than the page holds at their least width: the ones that fit, landscape, and the note.
    QList<BrowseView::TBrowseColumn> many;
    // Eight columns are asked for at a width of 200, more than even the landscape page can hold.
    for (const char *Name : {"PdkID", "FarmID", "ClientID", "Pdk", "Notes", "Code", "Area", "Year"})
        many.append({QLatin1String(Name), QString(), QString()});
    Shell.Messages.clear();
    BrowsePrint::PreviewBrowseViewSimple(nullptr, QStringLiteral("SELECT * FROM PdkStats ORDER BY Pdk"), many,
                                         QStringLiteral("Wide"), 200, 200, 0);
    EXPECT_EQ(Shell.TakeMessageTexts(),
              QStringList{"Some data could not be displayed.\n\nPlease adjust your selections to fit all columns."});
    EXPECT_EQ(recorder->Column(QStringLiteral("lblPdk")), (QStringList{"Hill", "River"}));
    // Five columns of 200 on the landscape page, each with its rule; "Code" and the rest left out.
    EXPECT_EQ(recorder->Column(QStringLiteral("lblNotes")), (QStringList{"stony", "wet 'n' low"}));
    // The sixth column is the first that does not fit, so no text may be printed for it, and the
    // five rules counted next belong to PdkID, FarmID, ClientID, Pdk and Notes.
    EXPECT_TRUE(recorder->Column(QStringLiteral("lblCode")).join(QString()).isEmpty());
    EXPECT_EQ(recorder->HeaderRules, 5);
}

} // namespace

namespace {

// The statement has its own ORDER BY, which the window's sorts must override during the visit and
// which must be back in force afterwards.
TEST_F(BrowseViewTest, ALiveQueryIsSortedAndTheInventoryInterfaceIsRefusedWithoutRunningAnything)
{
    Exec(QStringLiteral("CREATE TABLE Notebook (ID INTEGER PRIMARY KEY, Body TEXT(40))"));
    for (const char *Row : {"(1, 'b')", "(2, 'c')", "(3, 'a')"})
        Exec(QStringLiteral("INSERT INTO Notebook VALUES ") + QLatin1String(Row));
    auto q = Query(QStringLiteral("SELECT * FROM Notebook ORDER BY ID"), QString());
    q->SetRequestLive(true);
    QStringList ascending, descending;
    BrowseView::SetModalRunner([&](TBrowseViewForm &View) {
        Sort(View, "Body", TBrowseViewForm::scAscending);
        ascending = Column(View.Browsed(), "Body");
        // Sorting the same column again changes the direction of its key rather than adding a
        // second one behind the first.
        Sort(View, "Body", TBrowseViewForm::scDescending);
        descending = Column(View.Browsed(), "Body");
        // The inventory interface's statements are another server's: refused, reported, nothing run.
        Shell.Traps.clear();
        Shell.MessageAnswers = {VekMessage::mrNo};
        // Declined first, with the trap list cleared just before, so that the single trap counted
        // after the visit must come from the second press, answered with Yes.
        View.InventoryButton()->click();
        EXPECT_TRUE(Shell.Traps.isEmpty()) << "No asks nothing more";
        Shell.MessageAnswers = {VekMessage::mrYes};
        View.InventoryButton()->click();
        EXPECT_EQ(View.Browsed()->RecordCount(), 3) << "the rows are shown again";
    });
    BrowseView::BrowseDataset(QStringLiteral("Notes"), q.get(), BrowseView::OptionBits(256));
    EXPECT_EQ(ascending, (QStringList{"a", "b", "c"}));
    EXPECT_EQ(descending, (QStringList{"c", "b", "a"}));
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("TBrowseViewForm.btnProcessInventoryClick()"));
    // The query was closed when it was handed over and comes back closed, so it has to be opened
    // before its rows can be read. The bodies b, c, a are in ID order again.
    q->Open();
    EXPECT_EQ(Column(q.get(), "Body"), (QStringList{"b", "c", "a"}));
}

} // namespace

namespace {

// The field names hold a space, a reserved word and both kinds of quote, and each has to survive
// in the sort clause and in the filter condition of the statements the window builds.
TEST_F(BrowseViewTest, AwkwardNamesSortAndFilter)
{
    Exec(QStringLiteral("CREATE TABLE [Odd Name] (ID INTEGER, [a b] TEXT(20), [Select] TEXT(20), [c'\"d] TEXT(20))"));
    for (const char *Row : {"(1, 'x', 'b', 'q''1')", "(2, 'y', 'a', 'q\"2')", "(3, 'x', 'c', 'r')"})
        Exec(QStringLiteral("INSERT INTO [Odd Name] VALUES ") + QLatin1String(Row));
    auto q = Query(QStringLiteral("SELECT * FROM [Odd Name]"), QStringLiteral("OddName"));
    // Each case sorts on one column and filters on another or the same. In the first, "a b"
    // descending gives the IDs 2, 1, 3, and "Select" matching a or c then leaves 2 and 3.
    struct TCase {
        const char *Sort;
        int Command;
        const char *Filter, *Value;
        QStringList Ids;
    } cases[] = {
        {"a b", TBrowseViewForm::scDescending, "Select", "a or c", {"2", "3"}},
        {"Select", TBrowseViewForm::scAscending, "a b", "x", {"1", "3"}},
        {"c'\"d", TBrowseViewForm::scDescending, "c'\"d", "q'", {"1"}},
        {"c'\"d", TBrowseViewForm::scAscending, "c'\"d", "\"", {"2"}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Sort);
        QStringList ids;
        // Installed anew for each case because it captures that case's filter and value; the box
        // is found by the raw field name, quotes included.
        TFilterDialog::Runner() = [&](TFilterDialog &Dialog) {
            for (QLineEdit *Box : Dialog.Boxes)
                if (Box->objectName() == QLatin1String(c.Filter))
                    Box->setText(QLatin1String(c.Value));
            return int(QDialog::Accepted);
        };
        BrowseView::SetModalRunner([&](TBrowseViewForm &View) {
            Sort(View, c.Sort, c.Command);
            View.ChooseFilterClick();
            ids = Column(View.Browsed(), "ID");
            // The sort changes the layout of a named query, so closing asks. No keeps a saved sort
            // from reaching the next case.
            Shell.MessageAnswers = {VekMessage::mrNo};
            View.accept();
        });
        Shell.Traps.clear();
        BrowseView::BrowseDataset(QStringLiteral("Odd"), q.get(), {});
        EXPECT_EQ(ids, c.Ids);
        // Errors in the window can end up as traps instead of exceptions, so an empty trap list is
        // checked as well as the rows, and the trap texts are printed if there are any.
        EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    }
}

} // namespace

namespace {

// The report recorder that keeps the prepared pages.
class TPageKeeper : public TReportRecorder {
public:
    // The pages are taken after the base call and replaced by the next report, so whatever a test
    // needs from them must be read before it prints again.
    void Preview(TQRBaseReport &Report) override
    {
        TReportRecorder::Preview(Report);
        Pages = Report.PreparedPages();
    }
    TPreparedReport Pages;
};

// A text longer than its column (a mob's long name beside its kind) is cut at its column's edge: the next column
// reads as it does alone, on the page as drawn and in the PDF's text.
TEST_F(BrowseViewTest, ALongTextStaysInItsColumn)
{
    auto recorder = std::make_shared<TPageKeeper>();
    QRPreview::RegisterPreviewHandler(recorder);
    // An ASSERT below returns from the test early; the guard takes the handler out on that path
    // too.
    const auto unregister = qScopeGuard([] { QRPreview::RegisterPreviewHandler(nullptr); });
    const QList<BrowseView::TBrowseColumn> columns{{QStringLiteral("Mob"), QString(), QString()},
                                                   {QStringLiteral("Kind"), QString(), QString()}};
    // Prints a listing whose rows carry the given name and the kind Sheep, and returns the drawn
    // first page with the places of both texts in its first row. The name goes into the SQL
    // literal as it stands, so it must not contain a quote.
    const auto print = [&](const QString &Mob) {
        BrowsePrint::PreviewBrowseView(nullptr,
                                       QStringLiteral("SELECT '%1' AS Mob, 'Sheep' AS Kind FROM PdkStats").arg(Mob),
                                       columns, QStringLiteral("Mob - Paddock Listing"), 55, 70, 0, QString(), false,
                                       true);
        const TQRPage &page = recorder->Pages.Pages.at(0);
        QRectF mob, kind;
        // The report has two columns, so a detail text that is not lblMob must be the kind.
        for (const TQRPageItem &it : page.Items.Values())
            if (it.Kind == ikText && it.BandPrint == 1 && it.Band() == QLatin1String("Details"))
                (it.Printable() == QLatin1String("lblMob") ? mob : kind) = it.Rect;
        // Drawn at the report's own resolution, so the items' rectangles can be used directly as
        // pixel positions in the picture.
        return std::tuple{QRPaint::RenderPage(page, QRPaint::kReportDpi), mob, kind};
    };
    const QString name = QStringLiteral("Merino Ewes of the Hill flock");
    // The page printed with an empty name is the reference for how the kind column looks with
    // nothing beside it.
    const auto [alone, noMob, kindAlone] = print(QString());
    const auto [drawn, mob, kind] = print(name);
    // Checks the premise: if the name fitted its column, nothing would be cut and the comparison
    // below would prove nothing.
    ASSERT_GT(QRPaint::TextWidth(QRPaint::DefaultFont(), name), mob.width() + 10);
    // The kind must sit in the same place on both pages, or a difference in the pictures could
    // come from a shift instead of an overrun.
    ASSERT_EQ(kind, kindAlone);
    // The strip starts 2 pixels past the name's column and runs to the page's right edge over the
    // height of the row, so any part of the name drawn beyond its column falls inside it.
    const QRect right(QPoint(int(mob.right()) + 2, int(mob.top())), QPoint(drawn.width() - 1, int(mob.bottom())));
    EXPECT_EQ(drawn.copy(right), alone.copy(right)) << "the mob's name runs into the next column";

    // In the PDF's text the kind is a word of its own.
    recorder->PdfFile = Dir() + QStringLiteral("/mobs.pdf");
    // Printed again because the PDF is written during the preview, and the file name was not set
    // for the earlier prints.
    print(name);
    const std::vector<QStringList> pdf = ReportTest::PdfPageTexts(recorder->PdfFile);
    ASSERT_FALSE(pdf.empty());
    // The name's words that lie past its column are not in the text at all.
    const QString text = pdf[0].join(u' ');
    EXPECT_TRUE(text.contains(QStringLiteral("Merino Ewes"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("flock"))) << text.toStdString();
    // The letters are the ends of "the" and "of" in the name: a cut after either, without a gap
    // before the next column, would run it together with the kind as one word.
    EXPECT_FALSE(text.contains(QStringLiteral("eSheep")) || text.contains(QStringLiteral("fSheep"))) << text.toStdString();
}

} // namespace
