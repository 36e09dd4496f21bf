// The chemical database reports on the chemical fixture: the options dialog, each report kind prepared and read page
// by page through the reports' own preview window, the column layout, blank repeats, the Modes of Action grouping,
// the record filter and its no-records message, the preview's printing and layout, and one page as PDF against a
// control image.

#include "lib/kestrabase/forms/KestrabaseRepPreview.h"
#include "lib/kestrabase/forms/Kestrabase_Report.h"
#include "lib/kestrabase/forms/ReportSel.h"
#include "lib/ovdata/ConfigFiler.h"
#include "tests/lib/kestrabase/KestrabaseReportFixture.h"
#include "tests/platform/report/ReportTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <map>

using namespace KestrabaseGlobal;

namespace {

// Empty when the variable is not set; the tests then take no pictures.
QString ShotDir()
{
    return qEnvironmentVariable("VEK_SCREENSHOT_DIR");
}

class KestrabaseReportsFormTest : public KestrabaseReportFixture {
protected:
    void SetUp() override
    {
        KestrabaseReportFixture::SetUp();
        // The configuration bindings are shared by the whole process, so they are saved before
        // being pointed at the fixture's local database and put back in TearDown.
        FBindings = ConfigFiler::SaveConfigBindings();
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        ConfigFiler::SetConfigDatabase(1, QStringLiteral("KestrabaseLocal"));
        ConfigFiler::SetConfigDatabase(2, QStringLiteral("KestrabaseLocal"));
        ASSERT_TRUE(MakeDatabaseNameResolvable());
        // The provider filter is a global that the dialogs and reports read, so each test starts
        // with InfoPest alone; a test that changes it must set it again before it generates.
        gCompanyCodes = {cdccInfoPest};
        // Called in place of the preview's modal loop. The pages are copied before InPreview runs,
        // so what a test does to the form there does not change Pages or Title.
        TQRKestrabasePreviewInterface::SetModalRunner([this](TKestrabaseovPreviewForm &Form) {
            ++Previews;
            Pages = Form.Report().PreparedPages();
            Title = Form.Report().ReportTitle();
            if (InPreview)
                InPreview(Form);
        });
    }
    void TearDown() override
    {
        // The runner captures this and must not outlive the fixture. The shift state and the
        // printers are reset for the same reason: a test may have set its own.
        TQRKestrabasePreviewInterface::SetModalRunner(nullptr);
        TKestrabaseovPreviewForm::SetShiftState(nullptr);
        QRPrinters::SetCurrent(nullptr);
        ConfigFiler::RestoreConfigBindings(FBindings);
        KestrabaseReportFixture::TearDown();
    }

    // The dialog for the kind, set up as DoReportOptionsSelection does, without its modal loop.
    std::unique_ptr<TfmReportSel> Dialog(int Kind)
    {
        auto dialog = std::make_unique<TfmReportSel>();
        // A number outside the table gives no kind. The dialog is still set up under a placeholder
        // caption, which lets a test look at its disabled Generate button.
        const std::optional<KestrabaseReports::TReportKind> kind = KestrabaseReports::ReportKind(Kind);
        dialog->Setup(kind ? kind->Caption : QStringLiteral("Nothing..."), Kind);
        return dialog;
    }
    static void Select(QListWidget *List, const QStringList &Items)
    {
        // Sets the state of each item, so items not named are unselected and the call gives the
        // whole selection. A name that is not in the list has no effect.
        for (int i = 0; i < List->count(); ++i)
            List->item(i)->setSelected(Items.contains(List->item(i)->text()));
    }
    static QStringList Items(const QListWidget *List)
    {
        QStringList items;
        for (int i = 0; i < List->count(); ++i)
            items << List->item(i)->text();
        return items;
    }
    // The kind generated with these selections (list index -> items); the preview's pages are kept.
    void Generate(int Kind, const std::map<int, QStringList> &Selections = {})
    {
        // Each run gets a fresh dialog, so no selection carries over from an earlier one; a list
        // left out of Selections has nothing selected and does not filter.
        const auto dialog = Dialog(Kind);
        for (const auto &[list, items] : Selections)
            Select(dialog->Lists[size_t(list)], items);
        // A failure here ends only this helper, not the calling test. Pages and Previews are not
        // reset either: after a run without a preview, Pages still holds the earlier report, so
        // callers check Previews before reading rows.
        ASSERT_TRUE(dialog->btnGenerate->isEnabled());
        dialog->btnGenerate->click();
    }
    // The band's printed rows: one text per print of the band, its values joined by "|".
    QStringList Rows(const QString &Band) const
    {
        QStringList rows;
        for (const TQRPage &page : Pages.Pages) {
            // Keyed by the print number, so the rows come out in the order printed. A new map for
            // each page keeps prints on different pages apart.
            std::map<int, QStringList> prints;
            for (const TQRPageItem &it : page.Items)
                if (it.Kind == ikText && it.Band() == Band)
                    prints[it.BandPrint] << it.Text;
            // A value left blank as a repeat adds no text, so the row is shorter: a second row for
            // the same pest reads "VIC|Fungo|1|1|kg" without the pest in front. A print with no
            // text at all gives no row.
            for (const auto &[n, texts] : prints)
                rows << texts.join(QLatin1Char('|'));
        }
        return rows;
    }
    // The band's text items on the first page, in order.
    std::vector<TQRPageItem> Texts(const QString &Band) const
    {
        std::vector<TQRPageItem> items;
        // With no pages the result is empty. Callers that use front() or back() on it need a
        // report that has printed the band.
        if (!Pages.Pages.empty())
            for (const TQRPageItem &it : Pages.Pages.front().Items)
                if (it.Kind == ikText && it.Band() == Band)
                    items.push_back(it);
        return items;
    }

    ConfigFiler::TConfigBindings FBindings;
    int Previews = 0;
    // A copy, so it can still be read after the preview form has gone.
    TPreparedReport Pages;
    QString Title;
    // Optional further work on the live preview form. It often captures a test's locals by
    // reference, so it must be set again before a later Generate if those are out of scope.
    std::function<void(TKestrabaseovPreviewForm &)> InPreview;
};

TEST_F(KestrabaseReportsFormTest, TheOptionsDialogShowsOneTwoOrThreeListsForTheKind)
{
    struct TCase {
        int Kind;
        const char *Title;
        QStringList Labels;
        QStringList FirstItems;
    };
    // The number of labels is also the number of lists expected. FirstItems may be shorter than
    // Labels or hold an empty text; those lists are then not compared.
    const TCase cases[] = {
        {0,
         "\"Target Control by Active\" Report",
         {"&Target :", "&State :", "&Product :"},
         {"Annual Ryegrass", "New South Wales"}},
        {2, "\"Product Uses\" Report", {"&Product :", "&Target :", "&State :"}, {}},
        {5, "\"Registered Products\" Report", {"&Product :", "&Active :", "&Hazard :"}, {}},
        {6, "\"Brands\" Report", {"&Brand :", "&Product :", "&Active :"}, {"AgriCo", ""}},
        {7, "\"Modes of Action\" Report", {"&Mode :", "&Group :"}, {"Inhibitors of EPSP synthase", "M"}},
        {8, "\"Unregistered Products\" Report", {"&Product :", "&Active :", "&Hazard :"}, {"Unreg Thing"}},
        {9, "\"MRL's by Country\" Report", {"&Country :", "&Active :"}, {"Australia", "Glyphosate"}},
        {12, "\"MRL Country Notes\" Report", {"&Country :"}, {"Australia"}},
    };
    // Holds the width of the last dialog with three lists. The one-list case is compared with it,
    // so a three-list case has to come earlier in the table.
    int threeWide = 0;
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Title);
        const auto dialog = Dialog(c.Kind);
        dialog->show();
        EXPECT_EQ(dialog->pnlTitle->text(), QString::fromLatin1(c.Title));
        EXPECT_EQ(dialog->VisibleLists(), c.Labels.size());
        QStringList labels;
        for (int l = 0; l < c.Labels.size(); ++l) {
            labels << dialog->Labels[size_t(l)]->text();
            if (l < c.FirstItems.size() && !c.FirstItems.at(l).isEmpty()) {
                EXPECT_EQ(Items(dialog->Lists[size_t(l)]).value(0), c.FirstItems.at(l));
            }
            for (const QPushButton *b : dialog->Buttons[size_t(l)])
                EXPECT_TRUE(b->isVisible());
        }
        EXPECT_EQ(labels, c.Labels);
        // The information box is shown only when all three lists are in use.
        EXPECT_EQ(dialog->memInfo->isVisible(), c.Labels.size() == 3);
        EXPECT_TRUE(dialog->btnGenerate->isEnabled());
        if (c.Labels.size() == 3)
            threeWide = dialog->width();
        if (c.Labels.size() == 1 && !ShotDir().isEmpty())
            dialog->grab().save(ShotDir() + QStringLiteral("/kestrabase-report-options-one.png"));
        if (c.Kind == 0 && !ShotDir().isEmpty())
            dialog->grab().save(ShotDir() + QStringLiteral("/kestrabase-report-options.png"));
        if (c.Labels.size() == 1) {
            EXPECT_LT(dialog->width(), threeWide) << "one list makes the dialog narrower";
        }
    }
    // A kind outside the table fills nothing, so it cannot be generated.
    EXPECT_FALSE(Dialog(13)->btnGenerate->isEnabled());
}

TEST_F(KestrabaseReportsFormTest, SelectionButtonsKeepTheCurrentItemAndGenerateNeedsItemsInEveryList)
{
    const auto dialog = Dialog(0);
    QListWidget *states = dialog->Lists[1];
    ASSERT_EQ(Items(states), (QStringList{"New South Wales", "South Australia", "Victoria"}));
    // The current row and the selection are separate: South Australia is current while only
    // Victoria is selected. The buttons may change the selection but must leave the current row
    // alone.
    states->setCurrentRow(1);
    Select(states, {QStringLiteral("Victoria")});
    // Sorted, so the comparisons do not depend on the order in which items were selected.
    const auto selected = [states] {
        QStringList on;
        for (const QListWidgetItem *item : states->selectedItems())
            on << item->text();
        on.sort();
        return on;
    };
    // The buttons are numbered through the lists, three to a list in the order all, none, invert:
    // list 1 and button 2 give 1 * 3 + 2 = 5. With Victoria selected, inverting leaves the other
    // two states.
    dialog->SelectionClick(5); // invert the second list
    EXPECT_EQ(selected(), (QStringList{"New South Wales", "South Australia"}));
    EXPECT_EQ(states->currentRow(), 1);
    dialog->Buttons[1][1]->click(); // select none
    EXPECT_EQ(selected(), QStringList());
    dialog->Buttons[1][0]->click(); // select all
    EXPECT_EQ(selected().size(), 3);
    EXPECT_EQ(states->currentRow(), 1);
    EXPECT_TRUE(dialog->Lists[0]->selectedItems().isEmpty()) << "the first list's buttons are its own";

    // A list with no items keeps the report from being generated.
    FDb->Execute(QStringLiteral("DELETE FROM Kestrabase_Countries"));
    // Kind 9 has the emptied country list first, while kind 10 has it second. The two checks on
    // kind 10 show that one filled list is not enough when another is empty.
    EXPECT_FALSE(Dialog(9)->btnGenerate->isEnabled());
    EXPECT_TRUE(Dialog(10)->Lists[0]->count() > 0);
    EXPECT_FALSE(Dialog(10)->btnGenerate->isEnabled());
}

TEST_F(KestrabaseReportsFormTest, GeneratingFromTheModalDialogPreviewsAndLeavesItOpen)
{
    bool openAfter = false;
    // Queued before the dialog opens, because DoReportOptionsSelection returns only once its modal
    // loop has ended; OpenDialog then gives the dialog being shown.
    QTimer::singleShot(0, [&] {
        TfmReportSel *dialog = KestrabaseReportSel::OpenDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->btnGenerate->click();
        // The second click shows that a finished preview leaves the dialog fit for another run,
        // hence the two previews expected below.
        dialog->btnGenerate->click();
        // Read before the close button is clicked, since the dialog is no longer visible
        // afterwards.
        openAfter = dialog->isVisible();
        dialog->btnClose->click();
    });
    KestrabaseReportSel::DoReportOptionsSelection(QStringLiteral("MRL's by Country..."), 9);
    EXPECT_EQ(Previews, 2);
    EXPECT_TRUE(openAfter);
    // The title is made from the caption: its three dots are dropped and " Report" is added.
    EXPECT_EQ(Title, QStringLiteral("MRL's by Country Report"));
    EXPECT_EQ(CursorWaitCount(), 0);
}

TEST_F(KestrabaseReportsFormTest, EveryKindPrintsItsHeadersAndItsFirstRows)
{
    struct TCase {
        int Kind;
        std::map<int, QStringList> Selections;
        QStringList Headers;
        QStringList Details;
    };
    // Selections maps a list's index to the items chosen in it. Empty Headers are not compared,
    // and Details holds only the first rows, so a report may print more than are listed. A short
    // row such as "Wild Oats|1|1|kg" has lost both the product and the state, as they repeat the
    // row above.
    const TCase cases[] = {
        {1,
         {{0, {"Wild Oats"}}},
         {"Pest Name", "State", "Product", "Mix Rate", "Low / 100L", "Mix Rate", "High / 100L", "Appl. Rate",
          "Low / Ha", "Appl. Rate", "High / Ha", "Units"},
         {"Wild Oats|NSW|Vinekill 200|2|3|L", "VIC|Fungo|1|1|kg"}},
        {2, {{0, {"Fungo"}}}, {}, {"Fungo|NSW|Downy Mildew|1|2|kg", "VIC|Downy Mildew|1|2|kg", "Wild Oats|1|1|kg"}},
        {3, {{0, {"Y"}}}, {"Group Name", "Actives", "LD50", "Action", "Product"}, {"Y|Mancozeb|Protectant|Fungo"}},
        {4, {{0, {"Mancozeb"}}}, {"Actives", "Group Name", "Action", "Product"}, {"Mancozeb|Y|Protectant|Fungo"}},
        {5,
         {{0, {"Fungo"}}},
         {"Product", "Brand", "WHP", "Schedule", "Actives", "Action"},
         {"Fungo|OtherBrand|S7|Mancozeb|Protectant"}},
        {6,
         {{0, {"OtherBrand"}}, {1, {"Fungo"}}},
         {"Brand", "Product", "Uses", "WHP", "Actives"},
         {"OtherBrand|Fungo|Mancozeb"}},
        {8, {}, {}, {"Old Brew|AgriCo", "Unreg Thing|AgriCo"}},
        {9,
         {{0, {"Japan"}}},
         {"Destination / Standard", "Active", "MRL mg/kg"},
         {"Japan|Glyphosate|0.5", "Mancozeb|1"}},
        {10,
         {{0, {"Mancozeb"}}},
         {"Active", "Group Name", "Destination / Standard", "MRL mg/kg"},
         {"Mancozeb|Y|Australia|2", "Japan|1"}},
        {11,
         {},
         {"Destination / Standard", "Active", "Note"},
         {"Australia|Glyphosate|-Table grapes", "Mancozeb|Export grapes only", "Japan|Mancozeb|Export grapes only"}},
        {12,
         {},
         {"Destination / Standard", "Note"},
         {"Australia|-Table grapes", "Export grapes only", "Japan|Export grapes only"}},
    };
    for (const TCase &c : cases) {
        const auto kind = KestrabaseReports::ReportKind(c.Kind);
        SCOPED_TRACE(kind->Caption.toStdString());
        // Generate only adds to the counter, so it is cleared for each kind; otherwise a kind
        // without a preview would pass on the count of an earlier one.
        Previews = 0;
        Generate(c.Kind, c.Selections);
        // A run that stops early may say why in a message box, so the recorded texts go into the
        // failure message.
        ASSERT_EQ(Previews, 1) << BoxTexts().join(QLatin1Char('\n')).toStdString();
        const QString title = KestrabaseReports::ReportName(kind->Caption) + QStringLiteral(" Report");
        EXPECT_EQ(Title, title);
        EXPECT_EQ(Rows(QStringLiteral("TitleBand")), QStringList{title});
        EXPECT_EQ(Rows(QStringLiteral("PageHeaderBand")).value(0), QStringLiteral("Page 1"));
        // Only the end of the footer is compared, so the check does not depend on the text before
        // it.
        EXPECT_TRUE(Rows(QStringLiteral("PageFooterBand"))
                        .value(0)
                        .endsWith(QStringLiteral("|%1 Report").arg(QCoreApplication::applicationName())));
        if (!c.Headers.isEmpty()) {
            EXPECT_EQ(Rows(QStringLiteral("ColumnHeaderBand")).value(0).split(QLatin1Char('|')), c.Headers);
        }
        EXPECT_EQ(Rows(QStringLiteral("DetailBand")).mid(0, c.Details.size()), c.Details);
    }
    // Checked once after the loop: no kind may have shown a message while it was generated.
    EXPECT_TRUE(Recorded.Boxes.isEmpty()) << BoxTexts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(KestrabaseReportsFormTest, RepeatedLeadingValuesAreLeftBlankAndColumnsFlowByTheKindsGap)
{
    // In the rows below, Vinekill 200 is printed again in the second row although the first row
    // has it too, because the active before it has changed. Blanking stops at the first value that
    // differs.
    Generate(0, {{0, {"Annual Ryegrass"}}});
    ASSERT_EQ(Previews, 1);
    // The second row repeats the pest only; the third and fourth differ only in their state.
    EXPECT_EQ(Rows(QStringLiteral("DetailBand")), (QStringList{"Annual Ryegrass|Diquat|L|Vinekill 200|Contact|SA",
                                                               "Glyphosate|M|Vinekill 200|Systemic|NSW", "SA", "VIC"}));
    // Measures from the first item and adds 5, the left edge of the first column, so the page
    // margin drops out. With a first column 120 wide and a gap of 10, the second starts at 5 + 120
    // + 10 = 135.
    const auto lefts = [this](const QString &Band) {
        std::vector<TQRPageItem> items = Texts(Band);
        QList<int> at;
        for (const TQRPageItem &it : items)
            if (it.LineKind == 0)
                at << qRound(it.Rect.left() - items.front().Rect.left()) + 5;
        return at;
    };
    // Gap 10: each column starts its width plus 10 after the one before, from 5.
    EXPECT_EQ(lefts(QStringLiteral("ColumnHeaderBand")), (QList<int>{5, 135, 245, 400, 510, 690}));

    // Gap 20, and the last header of the residue limits by country: "MRL mg/kg", 70 wide, right-aligned.
    Generate(9);
    // Taken from the first page after the new run; the positions are again relative to the first
    // header. With a first column 130 wide, the gap of 20 puts the second at 5 + 130 + 20 = 155.
    const std::vector<TQRPageItem> headers = Texts(QStringLiteral("ColumnHeaderBand"));
    EXPECT_EQ(lefts(QStringLiteral("ColumnHeaderBand")), (QList<int>{5, 155, 295}));
    ASSERT_EQ(headers.size(), 3u);
    EXPECT_EQ(headers.back().Text, QStringLiteral("MRL mg/kg"));
    EXPECT_EQ(headers.back().Alignment(), int(taRightJustify));
    // The last column starts at 295 and is 70 wide, so it ends at 365. Less the first column's 5,
    // that is 360 from the first header's left edge, with one unit allowed for rounding.
    EXPECT_NEAR(headers.back().Rect.right() - headers.front().Rect.left(), 295 + 70 - 5, 1.0);
    // A row whose first column differs prints whole.
    EXPECT_EQ(Rows(QStringLiteral("DetailBand")),
              (QStringList{"Australia|Glyphosate|0.1", "Mancozeb|2", "Japan|Glyphosate|0.5", "Mancozeb|1"}));
}

TEST_F(KestrabaseReportsFormTest, ALongReportRepeatsItsHeadersAndNumbersEachPage)
{
    // Enough rows to need a second page. The numbers are padded to three digits, so sorting the
    // names as text gives the same order as sorting by number.
    for (int i = 0; i < 120; ++i)
        Insert(QStringLiteral("Kestrabase_CountryActiveResidues"),
               {"CompanyCode", "CONSTITUEN", "COUNTRY", "MRL", "GROUPNAME"},
               {QStringLiteral("InfoPest"), QStringLiteral("Active %1").arg(i, 3, 10, QLatin1Char('0')),
                QStringLiteral("Korea"), double(i), QStringLiteral("G")});
    Generate(9);
    ASSERT_GE(Pages.PageCount(), 2);
    int rows = 0;
    for (int p = 0; p < Pages.PageCount(); ++p) {
        SCOPED_TRACE(p + 1);
        QStringList title, header, pageNo, details;
        for (const TQRPageItem &it : Pages.Pages[size_t(p)].Items) {
            if (it.Kind != ikText)
                continue;
            // Sorts the page's texts by band. Of the detail band only the dbMRL value is
            // collected: it is not a leading column, so it prints in each row and one value stands
            // for one row, while the country and active may be blank.
            if (it.Band() == QLatin1String("TitleBand"))
                title << it.Text;
            else if (it.Band() == QLatin1String("ColumnHeaderBand"))
                header << it.Text;
            else if (it.Band() == QLatin1String("PageHeaderBand"))
                pageNo << it.Text;
            else if (it.Band() == QLatin1String("DetailBand") && it.Printable() == QLatin1String("dbMRL"))
                details << it.Text;
        }
        EXPECT_EQ(title.size(), p == 0 ? 1 : 0) << "the title prints on the first page only";
        // The column headers must be complete on each page, not only on the first.
        EXPECT_EQ(header, (QStringList{"Destination / Standard", "Active", "MRL mg/kg"}));
        EXPECT_EQ(pageNo, QStringList{QStringLiteral("Page %1").arg(p + 1)});
        rows += int(details.size());
    }
    // The 120 rows added above and the four that the fixture already has for this report. A row
    // lost or printed twice at a page break would change the sum.
    EXPECT_EQ(rows, 124) << "every row once, over the pages";
}

TEST_F(KestrabaseReportsFormTest, ModesOfActionPrintEachModeOnceWithItsGroupsBelow)
{
    // Gives one group an information text, so the child band can be seen both with and without a
    // value.
    FDb->Execute(QStringLiteral("UPDATE Kestrabase_Groups SET INFO = 'Acts on many sites' WHERE GROUPNAME = 'Y'"));
    // Y2 has the same mode and description as the fixture's group Y, so the two must share one
    // header.
    Insert(QStringLiteral("Kestrabase_Groups"), {"CompanyCode", "GROUPNAME", "MODE", "DESCRIPT"},
           {QStringLiteral("InfoPest"), QStringLiteral("Y2"), QStringLiteral("B"), QStringLiteral("Multi-site")});
    Generate(7);
    ASSERT_EQ(Previews, 1);
    EXPECT_TRUE(Rows(QStringLiteral("ColumnHeaderBand")).isEmpty());
    // Mode :, like Information : below, is a fixed label in the band, so it comes before the value
    // in each row.
    EXPECT_EQ(Rows(QStringLiteral("GroupHeader")),
              (QStringList{"Mode :|EPSP", "Mode :|Inhibitors of EPSP synthase", "Mode :|Multi-site"}));
    // The label prints for each mode even when there is no text to go with it. Only the last mode,
    // to which group Y belongs, has one.
    EXPECT_EQ(Rows(QStringLiteral("GroupChild")),
              (QStringList{"Information :", "Information :", "Information :|Acts on many sites"}));
    // M appears twice because it is listed under two modes, EPSP and Inhibitors of EPSP synthase.
    EXPECT_EQ(Rows(QStringLiteral("DetailBand")), (QStringList{"M", "M", "Y", "Y2"}));
    // The groups print below their mode: the two multi-site groups follow its header.
    std::vector<QString> order;
    // Rows looks at one band at a time and cannot show how bands follow one another, so the page's
    // items are walked in their own order. Of the headers only the multi-site one is picked out,
    // which is enough to show that Y and Y2 come after it.
    for (const TQRPageItem &it : Pages.Pages.front().Items)
        if (it.Kind == ikText &&
            (it.Band() == QLatin1String("DetailBand") || it.Text.startsWith(QLatin1String("Multi"))))
            order.push_back(it.Text);
    EXPECT_EQ(QStringList(order.begin(), order.end()), (QStringList{"M", "M", "Multi-site", "Y", "Y2"}));
}

TEST_F(KestrabaseReportsFormTest, TheRecordFilterKeepsEveryRowForNoneOrAllAndSaysWhenNoneIsLeft)
{
    Generate(1);
    // The rows without a selection serve as the measure for the run with each state selected.
    const QStringList unfiltered = Rows(QStringLiteral("DetailBand"));
    EXPECT_GT(unfiltered.size(), 5);
    const auto dialog = Dialog(1);
    const QStringList everyState = Items(dialog->Lists[1]);
    Generate(1, {{1, everyState}});
    EXPECT_EQ(Rows(QStringLiteral("DetailBand")), unfiltered) << "every item selected is as none selected";

    // A state no row carries, nothing else selected: the message and no preview.
    Insert(QStringLiteral("Kestrabase_STATE"), {"STATE", "STATE_NAME"},
           {QStringLiteral("TAS"), QStringLiteral("Tasmania")});
    // Cleared because the two runs above have counted their previews and the next run must add
    // none.
    Previews = 0;
    Generate(1, {{1, {"Tasmania"}}});
    EXPECT_EQ(Previews, 0);
    // Exactly one message, so neither the two runs above nor this one may have shown another.
    ASSERT_EQ(Recorded.Boxes.size(), 1);
    EXPECT_EQ(Recorded.Boxes.at(0).Heading, QStringLiteral("Please Note"));
    EXPECT_EQ(Recorded.Boxes.at(0).Text,
              QStringLiteral("There are no records for this report using your selected Report options.\n\n"
                             "Please adjust your Report options and try again."));
    EXPECT_EQ(CursorWaitCount(), 0);

    // Names with quotes and wildcards are matched as text: each hostile product finds exactly its own rows.
    for (const QString &name : TestSupport::HostileNames()) {
        Previews = 0;
        // The whole detail band is compared, not only its start, so a name read as a pattern would
        // show up as rows of other products or as no rows.
        Generate(2, {{0, {name}}});
        ASSERT_EQ(Previews, 1) << name.toStdString();
        EXPECT_EQ(Rows(QStringLiteral("DetailBand")), QStringList{name + QStringLiteral("|SA|Aphids|1|L")})
            << name.toStdString();
    }
}

// InfoPest's residue limits name the standard that set them where Merado's name a country: the residue-limit
// reports' country lists offer the standards beside the countries, of the providers shown, each name once, and a
// standard selected alone reports its own rows.
TEST_F(KestrabaseReportsFormTest, TheCountryListsOfferInfoPestsStandardsBesideTheCountries)
{
    const QString I = QStringLiteral("InfoPest");
    // Entered as names of InfoPest's own, so whether they are offered depends on which providers
    // are shown.
    for (const char *standard : {"NRA", "ANZFA", "Codex"})
        Insert(QStringLiteral("Kestrabase_Country"), {"Name", "CompanyCode"}, {QString::fromLatin1(standard), I});
    // This row and the next give two of the standards a residue limit, so a report on them has
    // something to print. ANZFA gets none and must be offered all the same.
    Insert(QStringLiteral("Kestrabase_RESLEVEL"), {"CompanyCode", "CONSTITUEN", "COUNTRY", "MRL", "COMMODITY"},
           {I, QStringLiteral("Glyphosate"), QStringLiteral("NRA"), 0.05, QStringLiteral("Grapes")});
    Insert(QStringLiteral("Kestrabase_RESLEVEL"), {"CompanyCode", "CONSTITUEN", "COUNTRY", "MRL", "COMMODITY"},
           {I, QStringLiteral("Mancozeb"), QStringLiteral("Codex"), 3.0, QStringLiteral("Grapes")});
    // Countries and standards are sorted together in one list, with no name twice.
    const QStringList both = {"ANZFA", "Australia", "Codex", "Japan", "NRA"};
    struct TCase {
        TKestrabaseCompanyCodes Codes;
        QStringList Items;
    };
    // Merado alone offers just Australia. An empty set of providers is no filter here: it gives
    // the same five names as InfoPest.
    for (const TCase &c : {TCase{{cdccInfoPest}, both}, TCase{{cdccMerado}, {"Australia"}}, TCase{{}, both}}) {
        // Set before the dialogs are made, because their lists are filled from the providers in
        // force at that time.
        gCompanyCodes = c.Codes;
        // The kind and the place of its country list.
        for (const auto &[kind, list] : {std::pair{9, 0}, std::pair{10, 1}, std::pair{11, 0}, std::pair{12, 0}}) {
            SCOPED_TRACE(std::to_string(kind) + " with " + std::to_string(c.Codes.size()) + " providers");
            EXPECT_EQ(Items(Dialog(kind)->Lists[size_t(list)]), c.Items);
        }
    }
    // The loop ends with an empty set of providers, so InfoPest is chosen again before reports are
    // generated.
    gCompanyCodes = {cdccInfoPest};
    Generate(9, {{0, {"NRA"}}});
    EXPECT_EQ(Rows(QStringLiteral("DetailBand")), QStringList{"NRA|Glyphosate|0.05"});
    // The country list is the second one for kind 10. The last row expected is "Japan|1" because
    // Mancozeb and its group repeat the Codex row above.
    Generate(10, {{1, {"Codex", "Japan"}}});
    EXPECT_EQ(Rows(QStringLiteral("DetailBand")), (QStringList{"Glyphosate|M|Japan|0.5", "Mancozeb|Y|Codex|3", "Japan|1"}));
}

TEST_F(KestrabaseReportsFormTest, AQueryThatDoesNotOpenEndsTheRunWithoutAReport)
{
    // Without its view the query for kind 12 cannot open, while the options dialog can still be
    // filled and the report started.
    FDb->Execute(QStringLiteral("DROP VIEW rptMRLCountryNotes"));
    Generate(12);
    EXPECT_EQ(Previews, 0);
    // Other messages are allowed, but a query that failed must not be reported as one that found
    // nothing, which would send the user to change the options for no reason.
    for (const TAppMessageRequest &box : Recorded.Boxes)
        EXPECT_FALSE(box.Text.startsWith(QLatin1String("There are no records"))) << box.Text.toStdString();
    // The wait cursor must be taken back on the failing path too.
    EXPECT_EQ(CursorWaitCount(), 0);
}

TEST_F(KestrabaseReportsFormTest, ThePreviewOffersOnlyPagingZoomsAndPrintingAndKeepsItsLayout)
{
    const QString domain = QStringLiteral("Form.KestrabaseovPreviewForm.FormLayout");
    // Shared with the report code, so the test can change the default printer between two clicks
    // and read the jobs afterwards.
    auto printers = std::make_shared<TFakePrinters>();
    QRPrinters::SetCurrent(printers);
    bool maximised = false;
    QStringList shown, hidden;
    // Runs while the preview is shown. The checks on visible buttons and on the window state need
    // that, so their results are kept in locals and compared after Generate returns.
    InPreview = [&](TKestrabaseovPreviewForm &Form) {
        maximised = Form.isMaximized();
        for (QToolButton *b : Form.findChildren<QToolButton *>())
            (b->isVisible() ? shown : hidden) << b->objectName();
        EXPECT_EQ(Form.ZoomMode(), 2) << "a portrait report opens at the page width";
        Form.ZoomClick(3);
        EXPECT_DOUBLE_EQ(Form.Zoom(), 100.0);
        EXPECT_EQ(Form.StatusText(), QStringLiteral("Page 1 of 1"));
        if (!ShotDir().isEmpty())
            Form.grab().save(ShotDir() + QStringLiteral("/kestrabase-report-preview.png"));
        // No default printer: the message, nothing printed.
        Form.PrintBtn->click();
        printers->Default = QStringLiteral("Office");
        printers->DialogChoice = QStringLiteral("Office");
        Form.PrintBtn->click();
        // Gives the window a size, a place and a normal state, which closing stores. The second
        // preview must then open not maximised, unlike the first.
        Form.resize(900, 700);
        Form.move(40, 30);
        Form.showNormal();
    };
    Generate(12);
    EXPECT_TRUE(maximised) << "no layout stored yet";
    // The buttons are found in the order of the form's children, which does not matter here, so
    // both lists are sorted before they are compared.
    shown.sort();
    hidden.sort();
    EXPECT_EQ(hidden, (QStringList{"EmailBtn", "ExportBtn", "PrintSetupBtn", "btnFavourites", "btnOpen"}));
    EXPECT_EQ(shown, (QStringList{"CloseBtn", "FirstPage", "HelpBtn", "LastPage", "NextPage", "PrevPage", "PrintBtn",
                                  "ZoomTo100", "ZoomToFit", "ZoomToWidth"}));
    ASSERT_GE(Recorded.Boxes.size(), 1);
    EXPECT_EQ(Recorded.Boxes.at(0).Heading, QStringLiteral("Error"));
    EXPECT_EQ(Recorded.Boxes.at(0).Text,
              QStringLiteral("You do not have a default printer defined...\n\n"
                             "Please select or install a default printer before continuing."));
    // One job for two clicks: the click without a printer has printed nothing.
    ASSERT_EQ(printers->Printed.size(), 1u);
    EXPECT_EQ(printers->Jobs.at(0).PrinterName, QStringLiteral("Office"));
    EXPECT_TRUE(printers->Printed.at(0).Pages.front().Texts().contains(QStringLiteral("Japan")));
    // The layout is read from configuration 2, which SetUp bound to the fixture's local database.
    EXPECT_FALSE(ConfigFiler::GetConfigString(2, domain, QString()).isEmpty()) << "closing stores the layout";

    // Stored: the next preview opens as it was; closing with Shift held clears the layout.
    InPreview = [&](TKestrabaseovPreviewForm &Form) { maximised = Form.isMaximized(); };
    // Asked instead of the real keyboard, so Shift counts as held from here on. It takes effect
    // when the preview closes: the stored layout is still used to open it, and only then cleared.
    TKestrabaseovPreviewForm::SetShiftState([] { return true; });
    Generate(12);
    EXPECT_FALSE(maximised);
    EXPECT_TRUE(ConfigFiler::GetConfigString(2, domain, QString()).isEmpty());
}

TEST_F(KestrabaseReportsFormTest, APrintedReportMatchesItsControlImage)
{
    auto printers = std::make_shared<TFakePrinters>();
    printers->Default = printers->DialogChoice = QStringLiteral("PDF");
    // The printed page goes to a file in the fixture's folder, from where it is read back as text
    // and as a picture.
    printers->PdfTarget = FDir.filePath(QStringLiteral("report.pdf"));
    QRPrinters::SetCurrent(printers);
    InPreview = [](TKestrabaseovPreviewForm &Form) {
        // Fixes the report's date and time, here noon, as 0.5 is half a day. Without it the
        // printed date would follow the clock, and neither the text check nor the control image
        // would hold from one day to the next. It must be set before printing.
        static_cast<TQuickRep &>(Form.Report()).SetReportDateTime(SysUtils::EncodeDate(2026, 12, 30) + 0.5);
        Form.PrintBtnClick();
    };
    Generate(0, {{0, {"Annual Ryegrass", "Downy Mildew"}}});
    ASSERT_EQ(printers->Printed.size(), 1u);
    // The page's text as a reader of the PDF sees it, then its look: up to 0.3 % of the pixels may differ (font
    // rendering), less than one row of values.
    const std::vector<QStringList> texts = ReportTest::PdfPageTexts(printers->PdfTarget);
    // The text is read from the first page and the picture is made from page 1, so the report must
    // fit on one page for the checks to cover all of it.
    ASSERT_EQ(texts.size(), 1u);
    const QString page = texts.front().join(QLatin1Char('\n'));
    for (const char *expected : {"Target Control by Active Report", "Annual Ryegrass", "Diquat", "Downy Mildew",
                                 "Mancozeb", "Protectant", "30/12/2026"})
        EXPECT_TRUE(page.contains(QLatin1String(expected))) << expected << "\n" << page.toStdString();
    // Wild Oats is a pest in the fixture but was not selected, so finding it would mean that the
    // filter did not reach the printed report.
    EXPECT_FALSE(page.contains(QLatin1String("Wild Oats"))) << page.toStdString();
    // The text checks above cannot see a shifted column or a missing line; comparing the drawn
    // page with the stored picture does.
    EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(printers->PdfTarget, 1, 72),
                                           QStringLiteral("kestrabase-targets-by-active.png"), 0.003));
}

} // namespace
