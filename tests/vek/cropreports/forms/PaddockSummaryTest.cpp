// The paddock summary and the products consumed listing on the cropping client: the timing texts printed once per
// run, the crop history of the last six seasons and its herbicide groups, the budget's own paddock-seasons; the
// products one line each with their summed units and cost for the budget kind and the multi-client summary; the
// listing's conditions by kind, season and dates. No report writes client data.

#include "platform/report/QRPreview.h"
#include "platform/report/QRExport.h"
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/vek/support/CroppingClientTest.h"
#include "tests/vek/support/QueryRows.h"
#include "vek/base/Registry.h"
#include "vek/cropreports/PaddockSummary.h"
#include "vek/cropreports/forms/CropReportsForms.h"
#include "vek/cropreports/forms/PaddockSummary.h"
#include "vek/reports/CropReportHooks.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace CroppingFixture;

namespace {

// Runs the paddock summary and products consumed reports over the cropping fixture and checks what
// reaches the printed page. A preview handler registered for each test stands in for a preview
// window: it prepares the report, keeps its pages and, when given a file name, exports them to
// PDF. The tests then read texts back by band and control name. Set-up takes a snapshot of three
// record tables once the data is in, and tear-down compares them again, so every test here also
// proves that its reports left those rows alone.
class TSummaryRecorder : public TQRPreviewHandler {
public:
    void Preview(TQRBaseReport &Report) override
    {
        // The count runs on through a test, so asserting it after a Show call proves that the
        // pages read next belong to that call and not to the one before.
        ++Calls;
        Report.Prepare();
        // Held in a member because the tests read the pages after the Show call has returned.
        Pages = Report.PreparedPages().Pages;
        if (!PdfFile.isEmpty())
            QRExport::ExportPDF(Report.PreparedPages(), PdfFile, {Report.ReportTitle(), {}, {}, {}});
        // Cleared first, so a report without a title control gives an empty title and not the one
        // of the previous run.
        Title.clear();
        // The empty vector covers a report without pages, where front() would be undefined. Only
        // the first page is searched, and the last matching item wins.
        for (const TQRPageItem &item : Pages.empty() ? std::vector<TQRPageItem>() : Pages.front().Items)
            if (item.Kind == ikText && item.Printable() == QLatin1String("QRTitle"))
                Title = item.Text;
    }
    // Collects the texts in page and item order, one entry for each time the control was printed.
    // A band or control name that never occurs gives an empty list, not an error.
    QStringList Texts(const QString &Band, const QString &Name) const
    {
        QStringList texts;
        for (const TQRPage &p : Pages)
            for (const TQRPageItem &item : p.Items)
                if (item.Kind == ikText && item.Band() == Band && item.Printable() == Name)
                    texts << item.Text;
        return texts;
    }
    int Calls = 0;
    // An empty PdfFile means no export. Once set, it applies to every later preview until it is
    // cleared.
    QString Title, PdfFile;
    std::vector<TQRPage> Pages;
};

class PaddockSummaryTest : public TCroppingClientTest {
protected:
    void SetUp() override
    {
        TCroppingClientTest::SetUp();
        AddReportData();
        AddGraphData();
        QRPreview::RegisterPreviewHandler(Recorder);
        // The snapshot has to follow both Add calls, or tear-down would report the test data
        // itself as a change.
        for (const QString &t : {QStringLiteral("ChemRecs"), QStringLiteral("FertRecs"), QStringLiteral("CropRecs")})
            Before[t] = QueryRows(QStringLiteral("SELECT * FROM ") + t);
    }
    void TearDown() override
    {
        // Compared before the base class tears down, while the tables can still be queried. The
        // table name goes into the failure message.
        for (auto it = Before.cbegin(); it != Before.cend(); ++it)
            EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM ") + it.key()), it.value()) << it.key().toStdString();
        // The handler is global, so it is taken out here and the next test does not print into
        // this recorder.
        QRPreview::RegisterPreviewHandler(nullptr);
        TCroppingClientTest::TearDown();
    }
    std::shared_ptr<TSummaryRecorder> Recorder = std::make_shared<TSummaryRecorder>();
    QMap<QString, QStringList> Before;
};

} // namespace

TEST_F(PaddockSummaryTest, RulesTimingsGroupsAndProductConditions)
{
    using namespace PaddockSummary;
    const TDateTime planted = SysUtils::EncodeDate(2024, 5, 6);
    // The day decides first: 5 May is before planting on 6 May, and noon on 6 May is still at
    // planting although a stage is given. 20 March 2024 plus 365 days is 20 March 2025, so it
    // counts as after planting although March comes before May. After planting a named stage is
    // printed as it is, while "_" falls back to the month.
    const std::tuple<TDateTime, QString, QString> timings[] = {
        {SysUtils::EncodeDate(2024, 5, 5), QStringLiteral("_"), QStringLiteral("Pre Planting")},
        {planted + 0.5, QStringLiteral("Z31"), QStringLiteral("At Planting")},
        {SysUtils::EncodeDate(2024, 3, 20) + 365, QStringLiteral("_"), QStringLiteral("Post Planting (March)")},
        {SysUtils::EncodeDate(2024, 6, 1), QStringLiteral("Tillering"), QStringLiteral("Tillering")}};
    for (const auto &[date, stage, text] : timings)
        EXPECT_EQ(TimingText(date, planted, stage), text) << text.toStdString();
    // The word "group" is dropped in any case and on either side of the letter, and the order
    // given is kept, not sorted.
    EXPECT_EQ(HerbGroupsText({QStringLiteral("A Group"), QStringLiteral(" group M"), QStringLiteral("GROUP B ")}),
              QStringLiteral("A, M, B"));
    // The season follows the farm without a separator, so callers must build keys through this
    // function to match.
    EXPECT_EQ(Key(QStringLiteral("Top"), QStringLiteral("North"), QStringLiteral("2024")), QStringLiteral("Top: North2024"));

    // The listing's conditions by kind: recommended through PABR, the others by PABRID; a season, two dates, or none.
    const TDateTime from = SysUtils::EncodeDate(2024, 1, 1), to = SysUtils::EncodeDate(2024, 6, 30);
    // A zero season or date means that none was given. Has and HasNot hold pieces of SQL that must
    // and must not occur.
    struct TCase {
        int Kind, Season;
        TDateTime From, To;
        QStringList Has, HasNot;
    };
    // The last case gives a start date alone: without an end date no BETWEEN is written.
    const TCase cases[] = {
        {pkRecommended, 2024, 0, 0, {"INNER JOIN PABR", "(PABR.PABRType = 1)", "(PABR.Season = '2024')"}, {"BETWEEN"}},
        {pkRecommended, 0, from, to, {"(PABR.PABRType = 1)", "BETWEEN"}, {"PABR.Season"}},
        {pkPlanned, 2024, 0, 0, {"(ConsumablesTotal.PABRID = -1)", "(ConsumablesTotal.[Year] = '2024')"}, {"INNER JOIN PABR"}},
        {pkBudget, 0, 0, 0, {"(ConsumablesTotal.PABRID = -1)"}, {"BETWEEN", "[Year] ="}},
        {pkBudget, 0, from, 0, {}, {"BETWEEN"}},
    };
    for (const TCase &c : cases) {
        const QString sql = ProductsSQL(1, -1, c.Kind, c.Season, c.From, c.To);
        for (const QString &h : c.Has)
            EXPECT_TRUE(sql.contains(h)) << sql.toStdString() << " lacks " << h.toStdString();
        for (const QString &h : c.HasNot)
            EXPECT_FALSE(sql.contains(h)) << sql.toStdString() << " has " << h.toStdString();
        // The checks above see only text; running the statement shows that the database accepts
        // it.
        EXPECT_NO_THROW(QueryRows(sql)) << sql.toStdString();
    }
    EXPECT_EQ(ProductsTitle(QStringLiteral("Products Consumed"), pkBudget, QStringLiteral("B1"), 0, 0, 0),
              QStringLiteral("Products Consumed for Budget: B1"));
    EXPECT_EQ(ProductsTitle(QString(), pkPlanned, QString(), 2024, 0, 0), QStringLiteral("Planned Consumables Required for Season: 2024"));
}

// Top in the new season: its sowing, spray and fertiliser of 6 May are at planting (printed once), the June sprays
// after it; the crop history lists the seasons above 2018 newest first.
TEST_F(PaddockSummaryTest, TimingsOncePerRunAndTheCropHistory)
{
    ShowPaddockSummaryReport({PaddockSummary::Key(QStringLiteral("Top"), QStringLiteral("North"), SeasonNew)});
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Texts(QStringLiteral("PdkGroup"), QStringLiteral("lblPdk")), QStringList{QStringLiteral("Top")});
    // Five applications in date order, the timing shown at the first of each run only.
    EXPECT_EQ(Recorder->Texts(QStringLiteral("info"), QStringLiteral("lblItem")).size(), 5);
    // Two entries against five items: a repeated timing leaves no text at all, not a blank one.
    // Three applications fall on 6 May and two in June.
    EXPECT_EQ(Recorder->Texts(QStringLiteral("info"), QStringLiteral("lblTiming")),
              (QStringList{QStringLiteral("At Planting"), QStringLiteral("Post Planting (June)")}));
    // Their cost per area summed: 4.5 + 12 + 6 + 2 + 2.
    EXPECT_EQ(Recorder->Texts(QStringLiteral("CostFooter"), QStringLiteral("lblTotalCostHa")),
              QStringList{SysUtils::Format(QStringLiteral("%m"), {26.5})});
    // Two crops of each season, newest first.
    EXPECT_EQ(Recorder->Texts(QStringLiteral("qrCropDetail"), QStringLiteral("lblCYear")),
              (QStringList{SeasonNew, SeasonNew, SeasonOld, SeasonOld}));
    EXPECT_TRUE(Recorder->Title.endsWith(QLatin1String(" - 2024"))) << Recorder->Title.toStdString();

    QTemporaryDir dir;
    // Setting the file name makes the next preview export, which is why the report is shown a
    // second time.
    Recorder->PdfFile = dir.filePath(QStringLiteral("summary.pdf"));
    ShowPaddockSummaryReport({PaddockSummary::Key(QStringLiteral("Top"), QStringLiteral("North"), SeasonNew)});
    const QString page = ReportTest::PdfPageTexts(Recorder->PdfFile).at(0).join(u'\n');
    EXPECT_TRUE(page.contains(QLatin1String("Post Planting (June)"))) << page.toStdString();
    // The text check says nothing about layout, so the rendered page is also compared with a
    // stored picture.
    EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(Recorder->PdfFile, 1, 72),
                                           QStringLiteral("paddock-summary.png"), 0.01));
}

// The budget's consumables, one line per product: its Glyphosate of 15 units and 200.
TEST_F(PaddockSummaryTest, ProductsConsumedOneLinePerProduct)
{
    // Season and both dates are zero, so the budget alone selects the rows.
    ShowProductsConsumedReport(BudgetID, QStringLiteral("Budget 2024"), PaddockSummary::pkBudget, 0, 0, 0);
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, QStringLiteral("Products Consumed for Budget: Budget 2024"));
    // The sums print in the product's footer, so a single entry also shows that the rows of one
    // product were merged.
    EXPECT_EQ(Recorder->Texts(QStringLiteral("ProductFooter"), QStringLiteral("lblQty")), QStringList{QStringLiteral("15")});
    EXPECT_EQ(Recorder->Texts(QStringLiteral("ProductFooter"), QStringLiteral("lblCost")), QStringList{QStringLiteral("$200.00")});
    QTemporaryDir dir;
    Recorder->PdfFile = dir.filePath(QStringLiteral("products.pdf"));
    ShowProductsConsumedReport(BudgetID, QStringLiteral("Budget 2024"), PaddockSummary::pkBudget, 0, 0, 0);
    const QString page = ReportTest::PdfPageTexts(Recorder->PdfFile).at(0).join(u'\n');
    EXPECT_TRUE(page.contains(QLatin1String("$200.00")) && page.contains(QLatin1String("15"))) << page.toStdString();
    EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(Recorder->PdfFile, 1, 72),
                                           QStringLiteral("products-consumed.png"), 0.01));
    // Otherwise the hook's preview below would export over products.pdf.
    Recorder->PdfFile.clear();

    // The multi-client summary through the hooks the screens' registration fills: Top's season only, each product
    // once with the sums of its rows.
    CropReportsForms::Register([](const QString &, std::function<QVariant(const QVariantList &)>) {});
    const CropReportHooks::THooks &hooks = Registry::Entry<CropReportHooks::THooks>();
    ASSERT_TRUE(hooks.ShowProductsConsumedForAreas && hooks.ShowPaddockSummaryReport);
    // The area is given as paddock and farm without a season, which is passed on its own, unlike
    // the keys of the paddock summary.
    hooks.ShowProductsConsumedForAreas(CropReportHooks::ConsumedSQL(ClientID), SeasonNew, {QStringLiteral("Top: North")});
    ASSERT_EQ(Recorder->Calls, 3);
    // PABRID = 0 leaves out the rows that belong to a budget. The ordering matters because the
    // loop below compares by position.
    const QStringList expected = QueryRows(QStringLiteral("SELECT Consumable, SUM(Qty), SUM(TotCst) FROM ConsumablesTotal "
                                                          "WHERE ClientID = 1 AND PABRID = 0 AND Pdk = 'Top' AND [Year] = "
                                                          "'2024' GROUP BY SortOrder, Consumable ORDER BY SortOrder, Consumable"));
    const QStringList products = Recorder->Texts(QStringLiteral("ProductFooter"), QStringLiteral("lblProduct"));
    const QStringList costs = Recorder->Texts(QStringLiteral("ProductFooter"), QStringLiteral("lblCost"));
    // Stops the test on a different count, as the loop indexes products by the expected rows.
    ASSERT_EQ(products.size(), expected.size()) << expected.join(u'\n').toStdString();
    for (int i = 0; i < expected.size(); ++i) {
        // QueryRows joins columns with a bar: cell 0 is the product, cell 2 the summed cost.
        const QStringList cells = expected[i].split(u'|');
        EXPECT_EQ(products[i], cells.value(0));
        // The second and third format sections are blank, so a negative or zero sum shows no
        // figure, while 200 gives $200.00.
        EXPECT_EQ(costs[i], SysUtils::FormatFloat(QStringLiteral("$#########.00; ; "), cells.value(2).toDouble()));
    }
    EXPECT_EQ(Recorder->Title, QStringLiteral("Products Consumed 2024 (Summary)"));
    // The hooks live in the global registry and are emptied so that they do not outlast this test.
    Registry::Entry<CropReportHooks::THooks>() = {};
}

TEST_F(PaddockSummaryTest, TheBudgetsPaddockSeasons)
{
    // No keys are passed: the report finds the paddock-seasons from the budget's id.
    ShowBudgetPaddockSummaryReport(BudgetID);
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Texts(QStringLiteral("PdkGroup"), QStringLiteral("lblPdk")), QStringList{QStringLiteral("Top")});
    // Only the id was given, so the budget's name in the title was looked up by the report.
    EXPECT_EQ(Recorder->Title, QStringLiteral("Paddock Summary Report - Budget : Budget 2024"));
}
