// Listing reports built from StandardReports rows: the line kinds and fields on the prepared pages, tags, titles,
// the record filter, the helpers and the seeded cropped areas report.
#include "vek/reports/forms/StdReport.h"

#include "platform/report/QRExport.h"
#include "platform/report/QRPreview.h"
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/vek/reports/ListingSupport.h"
#include "vek/base/BusyCursor.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/ReportSelections.h"
#include "vek/reports/forms/ReportsForms.h"

#include <QMap>

#include <map>

using namespace StandardReports;

namespace {

// Every line kind and field: comments, lines before the first band line, quoted captions with a comma and a
// quote code, positions, masks, alignment, tags, heights, disabled and existing items, word wrap and auto-size.
const char *const kTestColHead = "; the column headings\n"
                                 "L,Before the band line,10\n"
                                 "\n"
                                 "B,,,,,,0,30\n"
                                 "L,\"Sown, kept\",10,150\n"
                                 "L,Season,170,60\n"
                                 "L,'Owner'#39's area',240,100,,1\n"
                                 "L,One item,350,80,,,97\n"
                                 "L,Details only,440,80,,,99\n"
                                 "L,Hidden,520,60,,,,,false\n"
                                 "L,Wrapped heading,600,50,,,0,40,,,true\n";
// Fields after the kind letter run content, left, width, mask, alignment, tag, height, enabled and
// item name. So "E,Area*2,350,80,0.0,1,99" is the expression Area*2 at 350, 80 wide, one decimal,
// right aligned, with tag 99; empty fields between commas hold the places of those left out.
const char *const kTestDetails = "B,,,,,,0,20\n"
                                 "D,Pdk,10,150\n"
                                 "D,Year,170,60\n"
                                 "D,Area,240,100,0.00,1\n"
                                 "E,Area*2,350,80,0.0,1,99\n"
                                 "X,Unknown kind,10\n";
// The first L line has no caption and only switches on QRLabel23, an item the form already has, so
// it prints its own "Totals :". The second is blank too: tag 94 fills it with the farm's name.
const char *const kTestFooter = "B\n"
                                "L,,,,,,,,true,QRLabel23\n"
                                "L,,70,150,,,94\n"
                                "E,SUM(Area),240,100,0.00,1\n";
// The G line makes the band a group that breaks on Farm, which is why CropSQL sorts by Farm before
// anything else.
const char *const kTestGroup = "G,Farm\n"
                               "D,Farm,10,200,,,94\n";
const char *const kTestSummary = "B\n"
                                 "L,,,,,,,,true,Total\n"
                                 "E,SUM(Area),240,100,0.00,1\n";

// Gives each test the same eight crop rows, a stored qrep_Test definition and a recorder in place
// of the preview window. Tests call ShowStandardReport and then read the prepared pages back by
// band name, so nothing is checked on screen.
class StdReportTest : public ListingFixture {
protected:
    void SetUp() override
    {
        ListingFixture::SetUp();
        // The handler is registered globally, but googletest builds a new fixture object for each
        // test, so the Recorder is new and its Calls count starts from nothing.
        QRPreview::RegisterPreviewHandler(Recorder);
        // Two farms, two paddocks in each and two seasons make 2 x 2 x 2 = 8 rows. Paddock names
        // repeat across farms, so "Paddock 01" alone stands for 4 rows; the row counts in the
        // tests rest on this.
        AddCropRows(2, 2, 2);
        // The caption is stored with its own double quotes around a comma; the title tests expect
        // it back without them.
        Definition(QStringLiteral("qrep_Test"), QStringLiteral("\"Test, Report\""), 0,
                   {{"ColHead", kTestColHead}, {"Details", kTestDetails}, {"QRGroup2", kTestGroup},
                    {"Footer", kTestFooter}, {"Summary", kTestSummary}});
    }
    void TearDown() override
    {
        // Unregister before the base class tears down, the reverse of SetUp, so the global handler
        // does not carry this test's recorder into the next one.
        QRPreview::RegisterPreviewHandler(nullptr);
        ListingFixture::TearDown();
    }
    // Inserts one StandardReports row. Bands maps a column name to its definition text; a band
    // left out of the map is left out of the INSERT as well. Orientation 1 gives landscape pages,
    // as the zero value test checks.
    void Definition(const QString &Name, const QString &Caption, int Orientation,
                    const std::map<QString, const char *> &Bands)
    {
        QStringList fields{QStringLiteral("Report"), QStringLiteral("Caption"), QStringLiteral("Orientation")};
        QStringList values{dbUtil::QuoteSQLString(Name), dbUtil::QuoteSQLString(Caption), QString::number(Orientation)};
        // Names and values are appended in the same pass, so the two lists stay in step whatever
        // order the map yields.
        for (const auto &[band, text] : Bands) {
            fields << band;
            // The definitions hold apostrophes, as in 'Owner'#39's area', which would end the SQL
            // literal early if they were not quoted.
            values << dbUtil::QuoteSQLString(QString::fromUtf8(text));
        }
        // The two-argument arg() fills both places in one pass, so a "%1" or "%2" inside a band's
        // text would stay as written; chained calls would replace it.
        Exec(QStringLiteral("INSERT INTO StandardReports (%1) VALUES (%2)").arg(fields.join(u','), values.join(u',')),
             QStringLiteral("VEKQueriesLocal"));
    }
    // PdkID is selected although no band prints it, because the filter test matches on it by ID.
    // The SQL has no season condition, so both seasons come back whatever season the report is
    // given.
    static QString CropSQL()
    {
        return QStringLiteral("SELECT PaddockList.Farm, PaddockList.Pdk, PaddockList.PdkID, CropStats.[Year], CropStats.Area "
                              "FROM PaddockList INNER JOIN CropStats ON PaddockList.PdkID = CropStats.PdkID "
                              "ORDER BY PaddockList.Farm, PaddockList.Pdk, CropStats.[Year]");
    }
    // The texts of the last preview's pages by band, in page order.
    QStringList Texts(const QString &Band) const { return Recorder->BandTexts(Band); }
    // Finds the first text item on any page whose band and text match exactly, or null. The
    // pointer leads into the recorder's pages, so use it before the next preview.
    const TQRPageItem *Item(const QString &Band, const QString &Text) const
    {
        for (const TQRPage &page : Recorder->Pages.Pages)
            for (const TQRPageItem &it : page.Items)
                if (it.Kind == ikText && it.Band() == Band && it.Text == Text)
                    return &it;
        return nullptr;
    }
    // Replaces the shared selection with plain texts that carry no objects. How many there are
    // matters as well as what they say: the heading tagged 97 prints only when one item is
    // selected.
    void SelectItems(const QStringList &Items)
    {
        ReportSelections::SelectedItems().Clear();
        for (const QString &item : Items)
            ReportSelections::SelectedItems().Add(item);
    }
    // Pages dated alike in every run, so that they can be compared with a control.
    struct TFixedDatePreview : TRecordingPreview {
        // The date has to be set before the base class takes the report, or the pages would carry
        // the time of the run. Adding 0.5 to a date means noon. A report that is not a TQuickRep
        // keeps its own date.
        void Preview(TQRBaseReport &report) override
        {
            if (auto *quick = dynamic_cast<TQuickRep *>(&report))
                quick->SetReportDateTime(SysUtils::EncodeDate(2024, 6, 30) + 0.5);
            TRecordingPreview::Preview(report);
        }
    };
    std::shared_ptr<TRecordingPreview> Recorder = std::make_shared<TFixedDatePreview>();
};

} // namespace

TEST_F(StdReportTest, EveryLineKindAndFieldReachesThePreparedPages)
{
    // One selected item is what lets "One item", tagged 97, reach the pages.
    SelectItems({QStringLiteral("Paddock 01")});
    // Empty filter fields let every record through, and true asks for the detail rows.
    StdReport::ShowStandardReport(QStringLiteral("qrep_Test"), QString(), CropSQL(), QStringLiteral("9999"), true, 0);
    ASSERT_EQ(Recorder->Calls, 1);
    const QStringList heads = Texts(QStringLiteral("ColHead"));
    EXPECT_TRUE(heads.contains(QStringLiteral("Sown, kept"))) << heads.join(u'|').toStdString();
    EXPECT_TRUE(heads.contains(QStringLiteral("Owner's area")));
    EXPECT_TRUE(heads.contains(QStringLiteral("One item")));
    EXPECT_TRUE(heads.contains(QStringLiteral("Details only")));
    EXPECT_TRUE(heads.contains(QStringLiteral("Season")));
    EXPECT_FALSE(heads.contains(QStringLiteral("Before the band line")));
    EXPECT_FALSE(heads.contains(QStringLiteral("Hidden")));
    EXPECT_FALSE(heads.contains(QStringLiteral("Unknown kind")));
    // Positions are the line's, inside the page margin; alignment 1 is right.
    const TQRPageItem *farm = Item(QStringLiteral("ColHead"), QStringLiteral("Sown, kept"));
    const TQRPageItem *season = Item(QStringLiteral("ColHead"), QStringLiteral("Season"));
    ASSERT_TRUE(farm && season);
    // The lines put the two headings at 170 and 10. Comparing the difference, 160, cancels the
    // page margin, and the tolerance of 1 absorbs rounding.
    EXPECT_NEAR(season->Rect.left() - farm->Rect.left(), 160, 1);
    // Title: the stored caption unquoted; "9999" adds no season.
    EXPECT_TRUE(Texts(QStringLiteral("Title")).contains(QStringLiteral("Test, Report")));

    // Details: one row per crop row, the mask on the area, the expression doubling it.
    const QStringList details = Texts(QStringLiteral("Details"));
    const double area = AreaOf(1, 1, 0);
    EXPECT_TRUE(details.contains(QString::number(area, 'f', 2)));
    EXPECT_TRUE(details.contains(QString::number(area * 2, 'f', 1)));
    // Both farms have a Paddock 01, each with two seasons: 2 x 2 = 4.
    EXPECT_EQ(details.count(QStringLiteral("Paddock 01")), 4);
    // Footer per farm: its name through tag 94 and the farm's area; the summary the whole.
    double farm1 = 0, all = 0;
    // farm1 gathers farm 1's four rows, all the eight rows of both farms. The group footer must
    // start again for each farm while the summary keeps adding.
    for (int p = 1; p <= 2; ++p)
        for (int s = 0; s < 2; ++s) {
            farm1 += AreaOf(1, p, s);
            all += AreaOf(1, p, s) + AreaOf(2, p, s);
        }
    const QStringList footer = Texts(QStringLiteral("Footer"));
    EXPECT_TRUE(footer.contains(QStringLiteral("Farm 1"))) << footer.join(u'|').toStdString();
    EXPECT_TRUE(footer.contains(QString::number(farm1, 'f', 2))) << footer.join(u'|').toStdString();
    EXPECT_TRUE(footer.contains(QStringLiteral("Totals :")));
    EXPECT_TRUE(Texts(QStringLiteral("Summary")).contains(QString::number(all, 'f', 2)));
    // The paddock footer's totals label stays off: no definition line asked for it.
    EXPECT_TRUE(Texts(QStringLiteral("PdkFooter")).isEmpty());
}

TEST_F(StdReportTest, TagsFollowTheSelectionAndTheSummary)
{
    // Two tags are switched separately: 97 by the number of selected items, 99 by the details
    // flag. The third case turns only the details off, so "One item" stays while "Details only"
    // goes.
    struct Case {
        const char *what;
        QStringList items;
        bool details;
        bool oneItem, detailsOnly;
    } cases[] = {
        {"one item with details", {QStringLiteral("A")}, true, true, true},
        {"two items", {QStringLiteral("A"), QStringLiteral("B")}, true, false, true},
        {"one item in a summary", {QStringLiteral("A")}, false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // "A" and "B" match no paddock, which does no harm here: without filter fields the
        // selection does not limit the records.
        SelectItems(c.items);
        StdReport::ShowStandardReport(QStringLiteral("qrep_Test"), QString(), CropSQL(), QStringLiteral("9999"),
                                      c.details, 0);
        const QStringList heads = Texts(QStringLiteral("ColHead"));
        EXPECT_EQ(heads.contains(QStringLiteral("One item")), c.oneItem);
        EXPECT_EQ(heads.contains(QStringLiteral("Details only")), c.detailsOnly);
        // The doubled area (tag 99) and every detail row go with the details.
        EXPECT_EQ(Texts(QStringLiteral("Details")).isEmpty(), !c.details);
        const QString title = c.details ? QStringLiteral("Test, Report") : QStringLiteral("Test, Report (Summary)");
        EXPECT_TRUE(Texts(QStringLiteral("Title")).contains(title));
        // A summary report drops the detail rows but still prints its grand totals.
        EXPECT_FALSE(Texts(QStringLiteral("Summary")).isEmpty());
    }
}

TEST_F(StdReportTest, ASingleSeasonExtendsTheTitleAndHidesTheSeasonColumns)
{
    // Only the plain year hides the columns. "2020/21" is added to the title just the same but
    // keeps them, and "9999" changes neither title nor columns.
    struct Case {
        const char *season, *title;
        bool columns;
    } cases[] = {{"2020", "Test, Report 2020", false}, {"2020/21", "Test, Report 2020/21", true},
                 {"9999", "Test, Report", true}};
    for (const Case &c : cases) {
        StdReport::ShowStandardReport(QStringLiteral("qrep_Test"), QString(), CropSQL(), QLatin1String(c.season), true,
                                      0, QString());
        EXPECT_TRUE(Texts(QStringLiteral("Title")).contains(QLatin1String(c.title))) << c.season;
        EXPECT_EQ(Texts(QStringLiteral("ColHead")).contains(QStringLiteral("Season")), c.columns) << c.season;
        // The rows are the same in all three runs, so a missing "2020" means the column was
        // hidden, not that the data lacked it.
        EXPECT_EQ(Texts(QStringLiteral("Details")).contains(QStringLiteral("2020")), c.columns) << c.season;
    }
    // A caller's caption replaces the row's.
    StdReport::ShowStandardReport(QStringLiteral("qrep_Test"), QString(), CropSQL(), QStringLiteral("9999"), true, 0,
                                  QStringLiteral("Mine"));
    EXPECT_TRUE(Texts(QStringLiteral("Title")).contains(QStringLiteral("Mine")));
}

TEST_F(StdReportTest, TheRecordFilterFollowsTheOptions)
{
    // Expected rows out of eight: a paddock name matches in both farms, 2 x 2 = 4; IDs 101 and 202
    // are one paddock in each farm with two seasons, also 4; Farm 2 has 2 paddocks x 2 seasons =
    // 4. Filter fields without an item field to compare let nothing through.
    struct Case {
        const char *what;
        QString filterFields, itemField;
        TStdReportOptions options;
        QStringList items;
        bool ids;
        int rows;
    } cases[] = {
        {"no filter fields: every record", QString(), QStringLiteral("Pdk"), sroItemFieldFilter, {}, false, 8},
        {"item field filter without a field: none", QStringLiteral("Filtered"), QString(), sroItemFieldFilter,
         {QStringLiteral("Paddock 01")}, false, 0},
        {"item field by text", QStringLiteral("Filtered"), QStringLiteral("Pdk"), sroItemFieldFilter,
         {QStringLiteral("Paddock 02")}, false, 4},
        {"item field by ID", QStringLiteral("Filtered"), QStringLiteral("PdkID"), sroItemFieldFilter | sroItemFieldIsID,
         {QStringLiteral("101"), QStringLiteral("202")}, true, 4},
        {"listed field", QStringLiteral("Farm"), QString(), sroListedFieldFilter, {QStringLiteral("Farm 2")}, false, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The selections are shared state, so each case starts by dropping what the one before it
        // selected.
        ReportSelections::ResetSelections();
        for (const QString &item : c.items)
            if (c.ids)
                ReportSelections::SelectedItems().AddObject(item, new TIntegerObj(item.toInt()));
            else
                ReportSelections::SelectedItems().Add(item);
        // Hands the TIntegerObj objects made above to the list, which then frees them when it is
        // cleared. Text items carry no object, so those cases don't need it.
        if (c.ids)
            ReportSelections::SelectedItems().SetOwnsObjects(true);
        StdReport::ShowStandardReport(QStringLiteral("qrep_Test"), c.filterFields, CropSQL(), QStringLiteral("9999"),
                                      true, c.options, QString(), c.itemField);
        int rows = 0;
        // Each detail row prints one text starting with "Paddock", its name, so adding up the
        // matches counts rows rather than items.
        for (const QString &text : Texts(QStringLiteral("Details")))
            rows += text.startsWith(QStringLiteral("Paddock"));
        EXPECT_EQ(rows, c.rows);
    }
    // Farms the user filtered out are left out when the SQL names farms.
    ReportSelections::ResetSelections();
    // Lower case on purpose: the data says "Farm 1", so the match must ignore case.
    SetIncludedFarms(QStringList{QStringLiteral("farm 1")});
    StdReport::ShowStandardReport(QStringLiteral("qrep_Test"), QStringLiteral("Farm;Pdk"), CropSQL(),
                                  QStringLiteral("9999"), true, 0);
    // Lift the farm restriction before checking; the recorded pages no longer depend on it.
    SetIncludedFarms(std::nullopt);
    EXPECT_TRUE(Texts(QStringLiteral("QRGroup2")).contains(QStringLiteral("Farm 1")));
    EXPECT_FALSE(Texts(QStringLiteral("QRGroup2")).contains(QStringLiteral("Farm 2")));
}

TEST_F(StdReportTest, AMissingRowIsNamedAndNoReportShows)
{
    // The quotes test the lookup's SQL, and "%2" would be mangled if the name were put through
    // arg() again while the message is built.
    const QString name = QStringLiteral("qrep_It's \"missing\"; 100%2");
    StdReport::ShowStandardReport(name, QString(), CropSQL(), QStringLiteral("9999"), true, 0);
    EXPECT_EQ(Recorder->Calls, 0);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Problem"));
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Standard Report"));
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Report: ") + name +
                                          QStringLiteral(" could not be located in Standard Reports table."));
    // The busy cursor must be given back on this early way out too.
    EXPECT_EQ(Global::BusyCount(), 0);
}

TEST_F(StdReportTest, ABandHoldingAZeroValueTaggedNinetySixIsNotPrinted)
{
    // Paddock 101 is farm 1's Paddock 01, so both its seasons become zero. Of the four Paddock 01
    // rows, 4 - 2 = 2 remain; Paddock 02 keeps all four.
    Exec(QStringLiteral("UPDATE CropStats SET Area = 0 WHERE PdkID = 101"));
    Definition(QStringLiteral("qrep_NonZero"), QStringLiteral("Areas"), 1,
               {{"Details", "B\nD,Pdk,10,150\nD,Area,200,60,,,96\n"}});
    StdReport::ShowStandardReport(QStringLiteral("qrep_NonZero"), QString(), CropSQL(), QStringLiteral("9999"), true, 0);
    const QStringList details = Texts(QStringLiteral("Details"));
    EXPECT_EQ(details.count(QStringLiteral("Paddock 01")), 2); // farm 2's paddock 01
    EXPECT_EQ(details.count(QStringLiteral("Paddock 02")), 4);
    EXPECT_GT(Recorder->Pages.Pages.front().Size.width(), Recorder->Pages.Pages.front().Size.height());
}

TEST_F(StdReportTest, FindBandLooksAtBandsThenTheirPrintables)
{
    auto form = T_StdListingForm::Create<T_StdListingForm1>();
    // The result says which kind was found: Band for a band, Printable for an item on one. It
    // tests false when the name is empty or unknown.
    EXPECT_TRUE(T_StdListingForm1::FindBand(&form->QR, QStringLiteral("Footer")).Band == form->Footer);
    EXPECT_TRUE(T_StdListingForm1::FindBand(&form->QR, QStringLiteral("qrlabel21")).Printable == form->QRLabel21);
    EXPECT_FALSE(T_StdListingForm1::FindBand(&form->QR, QString()));
    EXPECT_FALSE(T_StdListingForm1::FindBand(&form->QR, QStringLiteral("Nothing")));
    // Bands come before printables of the same name.
    new TQRLabel(form->Summary, QStringLiteral("Details"));
    EXPECT_TRUE(T_StdListingForm1::FindBand(&form->QR, QStringLiteral("Details")).Band == form->Details);
}

TEST_F(StdReportTest, HelpersFindLabelsByTheUsersTermsAndAddExpressionsOnEnabledBands)
{
    Global::SetFarmPaddockTerms(
        {QStringLiteral("Property"), QStringLiteral("Block"), QStringLiteral("Properties"), QStringLiteral("Blocks")});
    auto form = T_StdListingForm::Create<T_StdListingForm1>();
    auto *label = new TQRLabel(form->ColHead, QStringLiteral("lblPdk"));
    // The label really reads "Block" under the terms set above. Searching for "paddock" below
    // still finds it, so the searched text must go through the same terms, ignoring case.
    label->SetCaption(Global::ApplyTerminologyToText(QStringLiteral("Paddock")));
    EXPECT_EQ(form->FindLabel(QStringLiteral("colhead"), QStringLiteral("LBLPDK")), label);
    EXPECT_EQ(form->FindLabelByCaption(QStringLiteral("ColHead"), QStringLiteral("paddock")), label);
    EXPECT_EQ(form->FindLabelByCaption(QStringLiteral("ColHead"), QStringLiteral("Farm")), nullptr);
    // The new caption ends in a no-break space, which has to be trimmed: the label reads "Field"
    // afterwards.
    EXPECT_EQ(form->SetLabelCaption(QStringLiteral("ColHead"), QStringLiteral("Paddock"),
                                    QStringLiteral("Field") + QChar(0xA0)),
              label);
    EXPECT_EQ(label->Caption(), QStringLiteral("Field"));
    EXPECT_EQ(form->SetLabelCaption(QStringLiteral("NoBand"), QStringLiteral("Field"), QStringLiteral("x")), nullptr);

    // The caller gives only left and width; top 2, height 15 and right alignment come from
    // AddExpr. It also sets ResetAfterPrint, so a total starts afresh once printed.
    TQRExpr *sum = form->AddExpr(QStringLiteral("Summary"), QStringLiteral("SUM(Area)"), 300, 70, QStringLiteral("0.0"));
    ASSERT_TRUE(sum);
    EXPECT_EQ(sum->Parent(), form->Summary);
    EXPECT_TRUE(sum->ResetAfterPrint());
    EXPECT_EQ(sum->Alignment(), taRightJustify);
    EXPECT_EQ(QRectF(sum->Left(), sum->Top(), sum->Width(), sum->Height()), QRectF(300, 2, 70, 15));
    EXPECT_EQ(form->FindExpr(QStringLiteral("Summary"), QStringLiteral("sum(area)")), sum);
    // SetExpr looks up the expression by its old text and changes it in place, so the pointer
    // stays the same and the old text no longer finds it.
    EXPECT_EQ(form->SetExpr(QStringLiteral("Summary"), QStringLiteral("SUM(Area)"), QStringLiteral("AVERAGE(Area)"),
                            QStringLiteral("0.00")),
              sum);
    EXPECT_EQ(sum->Expression(), QStringLiteral("AVERAGE(Area)"));
    EXPECT_EQ(sum->Mask(), QStringLiteral("0.00"));
    // A disabled band takes none.
    EXPECT_EQ(form->AddExpr(QStringLiteral("ProjectFooter"), QStringLiteral("SUM(Area)"), 0, 10, QString()), nullptr);
    EXPECT_EQ(form->AddExpr(QStringLiteral("NoBand"), QStringLiteral("SUM(Area)"), 0, 10, QString()), nullptr);
}

TEST_F(StdReportTest, TheCallersHooksRunOnTheBuiltReport)
{
    int before = 0;
    QStringList printed;
    StdReport::ShowStandardReport(
        QStringLiteral("qrep_Test"), QString(), CropSQL(), QStringLiteral("9999"), true, 0, QString(), QString(),
        QString(),
        [&](TQuickRep *report, bool &) {
            ++before;
            auto *form = static_cast<T_StdListingForm1 *>(T_StdListingForm::ListingOf(report));
            // In a lambda ASSERT_TRUE returns from the lambda only; the report still runs on, and
            // the failure is recorded.
            ASSERT_TRUE(form);
            form->SetLabelCaption(QStringLiteral("ColHead"), QStringLiteral("Season"), QStringLiteral("Year"));
        },
        [&](TQRPrintable *, QString &value) {
            // The value is noted before it is changed, so printed holds "Paddock 01" while the
            // pages carry capitals.
            printed << value;
            value = value.toUpper();
        });
    // The hook may run more than once. Repeating it does no harm, since SetLabelCaption returns
    // null when no label matches and the result is not used.
    EXPECT_GE(before, 1);
    // "YEAR" needs both hooks in order: the first renames Season before printing, the second
    // raises the text as it prints.
    EXPECT_TRUE(Texts(QStringLiteral("ColHead")).contains(QStringLiteral("YEAR")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Paddock 01")));
    // Design-time items a line changes print through the hook too.
    EXPECT_TRUE(Texts(QStringLiteral("Footer")).contains(QStringLiteral("TOTALS :")));
}

TEST_F(StdReportTest, TheMenusScreenOpensTheNamedRowWithItsSQLSeasonAndTitle)
{
    QMap<QString, std::function<QVariant(const QVariantList &)>> screens;
    ReportsForms::Register([&](const QString &name, std::function<QVariant(const QVariantList &)> screen) {
        screens[name] = std::move(screen);
    });
    // Must stop here if the name is missing: operator[] would add an empty function, and calling
    // that throws.
    ASSERT_TRUE(screens.contains(QStringLiteral("ShowStandardReport")));
    // The arguments go by position: row name, SQL, season, title. The title replaces the stored
    // caption, and the season is still added after it.
    screens[QStringLiteral("ShowStandardReport")]({QStringLiteral("qrep_Test"), CropSQL(), QStringLiteral("2021"),
                                                    QStringLiteral("Perennial Layouts")});
    EXPECT_TRUE(Texts(QStringLiteral("Title")).contains(QStringLiteral("Perennial Layouts 2021")));
    EXPECT_FALSE(Texts(QStringLiteral("Details")).isEmpty());
}

TEST_F(StdReportTest, TheSeededCroppedAreasReportTotalsEachCropFarmAndTheWhole)
{
    LoadSeed(QStringLiteral("StandardReportsCropAreas.xml"));
    NameCrops();
    // The groups rely on this order, farm and then crop. The inner joins also drop any crop row
    // without a matching crop name or variety.
    const QString sql = QStringLiteral(
        "SELECT CropStats.ClientID, CropStats.Year, PaddockList.Farm, CropNames.CropName, CropVarieties.Variety, "
        "CropStats.Area, PaddockList.Pdk FROM PaddockList INNER JOIN (CropVarieties INNER JOIN (CropStats INNER JOIN "
        "CropNames ON CropStats.CropId = CropNames.CropID) ON CropVarieties.VarietyID = CropStats.VarietyId) ON "
        "PaddockList.PdkID = CropStats.PdkID WHERE (CropStats.Year = '2021') AND (CropStats.ClientID = 1) "
        "ORDER BY PaddockList.Farm, CropNames.CropName, PaddockList.Pdk");
    StdReport::ShowStandardReport(QStringLiteral("qrep_MC_CroppedAreas"), QStringLiteral("Farm;Pdk"), sql,
                                  QStringLiteral("2021"), true, sroNone);
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_TRUE(Texts(QStringLiteral("Title")).contains(QStringLiteral("Cropped Areas Report 2021")));
    // The season column is left out for one season.
    EXPECT_FALSE(Texts(QStringLiteral("ColHead")).contains(QStringLiteral("Season")));
    // Works out the expected totals from the tables with the same two decimals as the printed
    // text. The condition is appended after AND, so the whole is asked for with "1 = 1".
    const auto sum = [this](const QString &where) {
        return QString::number(Scalar(QStringLiteral("SELECT SUM(Area) FROM CropStats WHERE [Year] = '2021' AND ") + where)
                                   .toDouble(),
                               'f', 2);
    };
    const QStringList crops = Texts(QStringLiteral("PdkFooter"));
    EXPECT_TRUE(crops.contains(sum(QStringLiteral("PdkID = 101")))) << crops.join(u'|').toStdString();
    EXPECT_TRUE(crops.contains(sum(QStringLiteral("PdkID = 202"))));
    const QStringList farms = Texts(QStringLiteral("Footer"));
    EXPECT_TRUE(farms.contains(sum(QStringLiteral("PdkID IN (101, 102)")))) << farms.join(u'|').toStdString();
    EXPECT_TRUE(farms.contains(QStringLiteral("Farm 2")));
    EXPECT_TRUE(Texts(QStringLiteral("Summary")).contains(sum(QStringLiteral("1 = 1"))));
    EXPECT_TRUE(Texts(QStringLiteral("PdkGroup")).contains(QStringLiteral("Barley")));

    const QString pdf = Dir() + QStringLiteral("/cropped.pdf");
    // Exports the pages already recorded, so the PDF and the checks above describe the same run.
    QRExport::ExportPDF(Recorder->Pages, pdf, {});
    const std::vector<QStringList> pages = ReportTest::PdfPageTexts(pdf);
    // Stop unless there is a single page, since pages[0] is read next. The list counts from 0,
    // while RenderPdfPage is given page 1.
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].join(u' ').contains(sum(QStringLiteral("1 = 1"))));
    const QImage page = ReportTest::RenderPdfPage(pdf, 1, 60);
    // The comparison depends on the fixed report date set by TFixedDatePreview; with the real date
    // the picture could differ from run to run.
    EXPECT_TRUE(ReportTest::MatchesControl(page, QStringLiteral("std-cropped-areas.png"), 0.01));
    // Saves a picture only when the variable names a folder; it has no part in the test's result.
    if (const QString shots = qEnvironmentVariable("VEK_SHOT_DIR"); !shots.isEmpty())
        page.save(shots + QStringLiteral("/standard-report-preview.png"));
}
