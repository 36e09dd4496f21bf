// The engine through a sample listing over a database made from the schema: pages checked one by one through
// the preview handler and the fake printer, the band writer, the writers and the saved-report file.
#include "tests/support/KilledWriter.h"
#include "platform/db/DBTables.h"
#include "platform/report/QRChart.h"
#include "platform/report/QRExport.h"
#include "tests/lib/ovddf/SchemaFixture.h"
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/platform/report/SampleListing.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>

#include <zip.h>

#include <cmath>
#include <map>
#include <memory>

namespace {

// These give 2 x 3 x 25 = 150 rows. The tests lean on the size: the text "150 rows", the minimum
// of three pages, and the last page that must hold both final footers and the summary together. A
// change here also changes the expected files and control images.
constexpr int kFarms = 2, kSeasons = 3, kPaddocks = 25;

// The database is made once and shared by the tests of the suite, which only read it. Query,
// preview handler, printers and listing are new for each test, so calls and pages recorded by one
// test do not reach the next.
class SampleListingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Figures and dates are compared as literal text, so the separators and date formats must
        // not depend on the machine. SetUp pins them again before each test.
        TestSupport::PinFormatSettings();
        s_path = QDir(TestSupport::SandboxDir()).filePath(QStringLiteral("ReportSample.mdb"));
        // A file left by an earlier run is removed first, so the rows inserted below are the only
        // sample rows in the table.
        QFile::remove(s_path);
        SchemaFixture::CreateDatabase(QStringLiteral("VEK"), s_path);
        Session().AddStandardAlias(QStringLiteral("ReportSample"), s_path);
        TQuery insert;
        insert.SetDatabaseName(QStringLiteral("ReportSample"));
        insert.SetSQL(QStringLiteral("INSERT INTO Formulae (ClientID, Year1, PrimaryId, SummerRn, PotYield) "
                                     "VALUES (:Farm, :Season, :Paddock, :Rain, :Yield)"));
        // One statement is executed for each row with new parameter values. The rows come from the
        // same function that ExpectedTotals adds up, so the database and the expected figures
        // cannot drift apart.
        for (const TSampleRow &r : SampleRows(kFarms, kSeasons, kPaddocks)) {
            insert.ParamByName(QStringLiteral("Farm")).SetAsInteger(r.Farm);
            insert.ParamByName(QStringLiteral("Season")).SetAsString(r.Season);
            insert.ParamByName(QStringLiteral("Paddock")).SetAsInteger(r.Paddock);
            insert.ParamByName(QStringLiteral("Rain")).SetAsFloat(r.Rain);
            insert.ParamByName(QStringLiteral("Yield")).SetAsFloat(r.Yield);
            insert.ExecSQL();
        }
    }

    void SetUp() override
    {
        TestSupport::PinFormatSettings();
        Qry = std::make_unique<TQuery>();
        // The listing's farm group refers to its field as "Qry.ClientID", so the query needs this
        // name before the listing uses it.
        Qry->SetName(QStringLiteral("Qry"));
        Qry->SetDatabaseName(QStringLiteral("ReportSample"));
        // The groups break wherever a neighbouring row differs, so the rows must come sorted by
        // farm and then season. The paddock in the sort fixes the detail order, which the page
        // comparisons need.
        Qry->SetSQL(QStringLiteral("SELECT ClientID, Year1, PrimaryId, SummerRn, PotYield FROM Formulae "
                                   "ORDER BY ClientID, Year1, PrimaryId"));
        // The fixture keeps its own reference to the handler, so a test can read the recorded
        // calls and pages after the report has finished with it.
        Preview = std::make_shared<TRecordingPreview>();
        QRPreview::RegisterPreviewHandler(Preview);
        Printers = std::make_shared<TFakePrinters>();
        // One printer that is also the default lets Print succeed without a dialog. The failure
        // test takes these two settings away again.
        Printers->Names = {QStringLiteral("Office")};
        Printers->Default = QStringLiteral("Office");
        QRPrinters::SetCurrent(Printers);
        Listing = std::make_unique<TSampleListing>(Qry.get());
    }

    void TearDown() override
    {
        // The listing holds a bare pointer to the query, so it goes first, while the query still
        // exists. The member order has the same effect: the listing is declared last and would be
        // destroyed first.
        Listing.reset();
        // Preview handler and printers are registered for the whole process. Clearing them keeps
        // the recorders of this test from serving a later test that registers none.
        QRPreview::RegisterPreviewHandler(nullptr);
        QRPrinters::SetCurrent(nullptr);
    }

    QString Temp(const QString &name) const { return QDir(TestSupport::SandboxDir()).filePath(name); }

    static QString s_path;
    std::unique_ptr<TQuery> Qry;
    std::shared_ptr<TRecordingPreview> Preview;
    std::shared_ptr<TFakePrinters> Printers;
    std::unique_ptr<TSampleListing> Listing;
};

QString SampleListingTest::s_path;

// The result points into the page's own item vector, so it is valid only while that page exists
// and its items are not changed. The items keep the order in which they stand on the page.
std::vector<const TQRPageItem *> ItemsOf(const TQRPage &page, const QString &band)
{
    std::vector<const TQRPageItem *> out;
    for (const TQRPageItem &it : page.Items)
        if (it.Band() == band)
            out.push_back(&it);
    return out;
}

// Items of other kinds, such as pictures, are left out, so a band that has only those gives an
// empty list.
QStringList TextsOf(const TQRPage &page, const QString &band)
{
    QStringList out;
    for (const TQRPageItem *it : ItemsOf(page, band))
        if (it->Kind == ikText)
            out << it->Text;
    return out;
}

// Collects one control's output over the whole report, page after page, so a footer total printed
// once per group gives one entry per group in report order.
QStringList PrintableTexts(const TPreparedReport &pages, const QString &printable)
{
    QStringList out;
    for (const TQRPage &p : pages.Pages)
        for (const TQRPageItem &it : p.Items)
            if (it.Printable() == printable)
                out << it.Text;
    return out;
}

// The figures the footers must show, worked out from the rows themselves.
struct TExpected {
    QStringList SeasonTotals, Running, FarmTotals, FarmRain;
    QString All;
};

// The sums are made from the rows without the report engine, so both sides have to agree
// independently. The maps sort by farm and then by year text, which is the report's order, and so
// the lists can be compared entry by entry.
TExpected ExpectedTotals()
{
    TExpected e;
    std::map<std::pair<int, QString>, double> season;
    std::map<int, std::pair<double, double>> farm; // yield, rain
    std::map<int, int> farmRows;
    double all = 0;
    for (const TSampleRow &r : SampleRows(kFarms, kSeasons, kPaddocks)) {
        season[{r.Farm, r.Season}] += r.Yield;
        farm[r.Farm].first += r.Yield;
        farm[r.Farm].second += r.Rain;
        ++farmRows[r.Farm];
    }
    for (const auto &[key, sum] : season) {
        // The running sum is not cleared between farms. Farm 1 starts with 74.00 and 74.50 as
        // season totals, so the running list starts with 74.00 and 148.50, and its last entry
        // equals the grand total.
        all += sum;
        e.SeasonTotals << SysUtils::FormatFloat(QStringLiteral("#,##0.00"), sum);
        e.Running << SysUtils::FormatFloat(QStringLiteral("#,##0.00"), all);
    }
    for (const auto &[f, sums] : farm) {
        e.FarmTotals << SysUtils::FormatFloat(QStringLiteral("#,##0.00"), sums.first);
        // The rain figure is an average, so the sum is divided by the farm's own row count, 75
        // with the present constants.
        e.FarmRain << SysUtils::FormatFloat(QStringLiteral("#,##0.0"), sums.second / farmRows[f]);
    }
    e.All = SysUtils::FormatFloat(QStringLiteral("#,##0.00"), all);
    return e;
}

// Checks the furniture and the order of bands on every page; `printed` pages carry "Page n of N".
void CheckPages(const TPreparedReport &pages, const TSampleListing &listing, bool printed)
{
    const int count = pages.PageCount();
    const double width = listing.QR.PaperWidth(), height = listing.QR.PaperHeight();
    const double top = listing.QR.TopMargin(), bottom = height - listing.QR.BottomMargin();
    for (int n = 1; n <= count; ++n) {
        SCOPED_TRACE(n);
        const TQRPage &page = pages.Pages[size_t(n - 1)];
        EXPECT_EQ(page.Size, QSizeF(width, height));
        // Page header at the top margin, with the page number (and the total once printed).
        ASSERT_FALSE(page.Items.empty());
        EXPECT_EQ(page.Items.front().Band(), QStringLiteral("PageHeaderBand"));
        // The header's first item is a label placed 2 below the top of its band, hence the margin
        // plus 2.
        EXPECT_NEAR(page.Items.front().Rect.top(), top + 2, 0.01);
        auto headerItems = ItemsOf(page, QStringLiteral("PageHeaderBand"));
        // Sorting by left edge gives the reading order. Without it the check would depend on the
        // order of the controls: the constructor creates the total label before "of " and Page3.
        std::stable_sort(headerItems.begin(), headerItems.end(),
                         [](const TQRPageItem *a, const TQRPageItem *b) { return a->Rect.left() < b->Rect.left(); });
        QStringList header;
        for (const TQRPageItem *it : headerItems)
            header << it->Text;
        const QString pageText = QStringLiteral("Page %1").arg(n);
        const QStringList expectedHeader =
            printed ? QStringList({"Sample Farms Pty Ltd", pageText, "of ", QString::number(count)})
                    : QStringList({"Sample Farms Pty Ltd", pageText});
        EXPECT_EQ(header, expectedHeader);
        // The page number is right-aligned in the band.
        for (const TQRPageItem *it : ItemsOf(page, QStringLiteral("PageHeaderBand")))
            if (it->Printable() == QStringLiteral("PageOfPages") || it->Printable() == QStringLiteral("Page2")) {
                // Page2 ends at right - 60 + 60 and PageOfPages at right - 30 + 30, the same edge,
                // so one expected value serves both forms of the header. It is read from the
                // control and not from the paper, because the constructor fixes these places
                // before a test changes the paper.
                EXPECT_NEAR(it->Rect.right(), listing.QR.LeftMargin() + listing.Page2->Left() + listing.Page2->Width(),
                            0.01);
            }
        // Title on page 1 only; the column header on every page, right under the header (and title).
        EXPECT_EQ(TextsOf(page, QStringLiteral("Title")).size(), n == 1 ? 1 : 0);
        EXPECT_EQ(TextsOf(page, QStringLiteral("ColHead")),
                  QStringList({"Paddock", "Rain (mm)", "Yield (t/ha)", "Running Yield"}));
        // The page footer sits on the bottom margin.
        const auto footer = ItemsOf(page, QStringLiteral("PageFooter"));
        // With no footer items the loop below would leave 1e9 and the position check would report
        // a meaningless distance, so the test stops here.
        ASSERT_FALSE(footer.empty());
        double footerTop = 1e9;
        // The texts of the footer stand 4 below the top of the band, so the smallest top belongs
        // to the frame line. That line marks the start of the band, 20 above the bottom margin for
        // a band 20 high.
        for (const TQRPageItem *it : footer)
            footerTop = std::min(footerTop, it->Rect.top());
        EXPECT_NEAR(footerTop, bottom - 20, 0.01);
        EXPECT_EQ(TextsOf(page, QStringLiteral("PageFooter")),
                  QStringList({"17/12/2026 9:30:00 AM", "VEK 7.2.9 Report"}));
        // Bands follow each other down the page and stay above the page footer; the farm header starts each
        // page after the first (it reprints on a new page).
        double y = 0;
        QStringList bandOrder;
        for (const TQRPageItem &it : page.Items) {
            if (it.Kind != ikText)
                continue;
            // A band's name is noted only when it differs from the one before, so neighbouring
            // detail lines shrink to one entry and the list shows the order of the bands rather
            // than their number.
            if (bandOrder.isEmpty() || bandOrder.back() != it.Band())
                bandOrder << it.Band();
            // The page footer still takes part in the band order, but it lies below the limit
            // checked next, so its position is left out of the checks for the flowing bands.
            if (it.Band() == QStringLiteral("PageFooter"))
                continue;
            // Tops may be equal, because the texts of one line share a top, but they may not go
            // back up the page. The 0.01 absorbs rounding.
            EXPECT_GE(it.Rect.top() + 0.01, y) << it.Text.toStdString();
            y = it.Rect.top();
            EXPECT_LE(it.Rect.bottom(), bottom - 20 + 0.01) << it.Text.toStdString();
        }
        // The checks below read the last entry and the last four entries, so a shorter list has to
        // stop the test first.
        ASSERT_GE(bandOrder.size(), 4);
        const QStringList start = n == 1 ? QStringList({"PageHeaderBand", "Title", "ColHead", "QRGroup2"})
                                         : QStringList({"PageHeaderBand", "ColHead", "QRGroup2"});
        EXPECT_EQ(bandOrder.mid(0, start.size()), start);
        EXPECT_EQ(bandOrder.back(), QStringLiteral("PageFooter"));
        // All three closing bands must stand on the last page. A different number of rows could
        // push the summary onto a page by itself, and this check would then fail although the
        // engine works.
        if (n == count) {
            EXPECT_EQ(bandOrder.mid(bandOrder.size() - 4),
                      QStringList({"PdkFooter", "Footer", "Summary", "PageFooter"}));
        }
    }
}

} // namespace

// One listing goes through preview, second preview and print in that order. The order matters: the
// print shows the total counted by the preview, and afterwards the preview's pages must still be
// the prepared ones.
TEST_F(SampleListingTest, PreviewedPageByPageThenPrintedWithThePageTotal)
{
    Listing->QR.Preview();
    ASSERT_EQ(Preview->Calls, 1);
    const TPreparedReport previewed = Preview->Pages;
    const int count = previewed.PageCount();
    // Two farms fill at least two pages, since each starts a new one. A third page shows that at
    // least one farm continues, so the reprinted farm header is really exercised.
    ASSERT_GE(count, 3);
    // The handler hears of progress once for each page, and the last report carries the full
    // count.
    EXPECT_EQ(Preview->Progress.size(), size_t(count));
    EXPECT_EQ(Preview->Progress.back(), count);
    EXPECT_EQ(Listing->PagesCounted, count);
    CheckPages(previewed, *Listing, false);

    // Groups, detail and the running sums: one reset per season, one kept across seasons and farms.
    const TExpected e = ExpectedTotals();
    EXPECT_EQ(PrintableTexts(previewed, QStringLiteral("SeasonYield")), e.SeasonTotals);
    EXPECT_EQ(PrintableTexts(previewed, QStringLiteral("RunningYield")), e.Running);
    EXPECT_EQ(PrintableTexts(previewed, QStringLiteral("FarmYield")), e.FarmTotals);
    EXPECT_EQ(PrintableTexts(previewed, QStringLiteral("FarmRain")), e.FarmRain);
    EXPECT_EQ(PrintableTexts(previewed, QStringLiteral("AllYield")), QStringList({e.All}));
    // 2 farms x 3 seasons x 25 paddocks, counted over the whole report, with the word taken from
    // the mask.
    EXPECT_EQ(PrintableTexts(previewed, QStringLiteral("RowCount")), QStringList({"150 rows"}));
    EXPECT_EQ(PrintableTexts(previewed, QStringLiteral("YieldText")).size(), size_t(kFarms * kSeasons * kPaddocks));
    // Three seasons for each of two farms give six headers. More would mean that the season header
    // had been repeated on a continuation page, which its group does not ask for.
    EXPECT_EQ(PrintableTexts(previewed, QStringLiteral("SeasonText")),
              QStringList({"2024", "2025", "2026", "2024", "2025", "2026"}));
    // Farm 2 starts a new page; the farm header is printed again on each page its farm continues.
    const QStringList farms = PrintableTexts(previewed, QStringLiteral("FarmText"));
    // There is one farm header on each page, either because the farm starts there or because it
    // continues. A missing or doubled reprint would change this number.
    EXPECT_EQ(farms.size(), size_t(count));
    EXPECT_EQ(farms.count(QStringLiteral("1")) + farms.count(QStringLiteral("2")), count);
    for (int n = 1; n <= count; ++n) {
        const QStringList detail = TextsOf(previewed.Pages[size_t(n - 1)], QStringLiteral("Footer"));
        // A farm footer before the last page can only close farm 1, so the next page has to open
        // with farm 2. Pages count from 0 and n from 1, so index n is the page after page n. The
        // last page is left out because it has no successor.
        if (!detail.isEmpty() && n < count) {
            EXPECT_EQ(TextsOf(previewed.Pages[size_t(n)], QStringLiteral("QRGroup2")), QStringList({"Farm : ", "2"}));
        }
    }

    // A second preview starts the count again (it is not doubled), and gives the same pages.
    Listing->QR.Preview();
    EXPECT_EQ(Listing->PagesCounted, count);
    EXPECT_EQ(Preview->Pages, previewed);

    // Printing runs the report again with "Page n of N" from the preview pass, on the report's paper.
    Listing->QR.Print();
    ASSERT_EQ(Printers->Printed.size(), 1u);
    EXPECT_EQ(Printers->Jobs[0].PrinterName, QStringLiteral("Office"));
    EXPECT_EQ(Printers->Jobs[0].Paper, A4);
    EXPECT_EQ(Printers->Jobs[0].Orientation, poPortrait);
    const TPreparedReport &printed = Printers->Printed[0];
    ASSERT_EQ(printed.PageCount(), count);
    // In this mode the header must end in the real number of pages, so a total that was doubled by
    // the second preview or cleared by the printing pass would fail here.
    CheckPages(printed, *Listing, true);
    // The preview's pages stay what the user saw, for export and saving.
    EXPECT_EQ(Listing->QR.PreparedPages(), previewed);
}

TEST_F(SampleListingTest, TwoPreparationsAndTheBandWriterGiveTheSamePages)
{
    // Sums, page numbers and dataset position have to start afresh for the second preparation. A
    // running sum carried over would already change the first season footer.
    Listing->QR.Prepare();
    const TPreparedReport first = Listing->QR.PreparedPages();
    Listing->QR.Prepare();
    EXPECT_EQ(Listing->QR.PreparedPages(), first);

    // A separate listing over the same query takes the band writer, so the pages of the first
    // listing stay as the reference. The two are prepared one after the other, because they share
    // the query's position.
    TSampleListing written(Qry.get());
    written.UseBandWriter();
    written.QR.Prepare();
    ASSERT_EQ(written.QR.PreparedPages().PageCount(), first.PageCount());
    // Comparing page by page lets a failure name the page. The page counts are asserted first, so
    // the index is valid on both sides.
    for (int n = 0; n < first.PageCount(); ++n)
        EXPECT_EQ(written.QR.PreparedPages().Pages[size_t(n)], first.Pages[size_t(n)]) << "page " << n + 1;
    // PrintBand belongs to preparation.
    EXPECT_EQ(TestSupport::MessageOf([&] { written.QR.PrintBand(written.Details); }),
              QStringLiteral("A band can only be printed while its report is prepared."));
}

TEST_F(SampleListingTest, LetterAndLandscapePaper)
{
    for (auto [paper, orientation] : {std::pair{Letter, poPortrait}, std::pair{A4, poLandscape}}) {
        // The trace folds paper and orientation into one number, so a failure shows which of the
        // two passes it came from.
        SCOPED_TRACE(int(paper) * 10 + int(orientation));
        // A new listing is needed for each paper. Printing switches the page total on and the
        // listing has no step that switches it off, so a reused one would show "Page n of N" in
        // its next preview.
        TSampleListing listing(Qry.get());
        listing.QR.SetPaperSize(paper);
        listing.QR.SetOrientation(orientation);
        listing.QR.Preview();
        // At 96 pixels to the inch, Letter is 8.5 x 96 = 816 by 11 x 96 = 1056. A4 on its side is
        // 297 mm, about 1123, by 210 mm, about 794.
        EXPECT_EQ(listing.QR.PaperWidth(), paper == Letter ? 816 : 1123);
        EXPECT_EQ(listing.QR.PaperHeight(), paper == Letter ? 1056 : 794);
        ASSERT_GE(Preview->Pages.PageCount(), 3);
        CheckPages(Preview->Pages, listing, false);
        listing.QR.Print();
        EXPECT_EQ(Printers->Jobs.back().Paper, paper);
        EXPECT_EQ(Printers->Jobs.back().Orientation, orientation);
        CheckPages(Printers->Printed.back(), listing, true);
    }
}

TEST_F(SampleListingTest, PreviewHandlersAndPrinterFailures)
{
    // The report's own handler wins over the registered one.
    auto own = std::make_shared<TRecordingPreview>();
    Listing->QR.SetPreviewHandler(own);
    int before = 0;
    Listing->QR.OnPreview = [&](TQRBaseReport *) { ++before; };
    Listing->QR.Preview();
    EXPECT_EQ(own->Calls, 1);
    // The registered handler must stay unused, which shows that the report picks one handler and
    // does not call both.
    EXPECT_EQ(Preview->Calls, 0);
    EXPECT_EQ(before, 1);
    // Without any handler Preview raises.
    Listing->QR.SetPreviewHandler(nullptr);
    QRPreview::RegisterPreviewHandler(nullptr);
    EXPECT_EQ(TestSupport::MessageOf([&] { Listing->QR.Preview(); }),
              QStringLiteral("The report cannot be previewed: no report preview is registered."));

    // No printer, or no default printer: nothing is printed.
    for (const QStringList &names : {QStringList(), QStringList({"Office"})}) {
        Printers->Names = names;
        Printers->Default.clear();
        EXPECT_EQ(TestSupport::MessageOf([&] { Listing->QR.Print(); }),
                  QStringLiteral("The report cannot be printed: no printer is selected and no default printer is "
                                 "defined."));
        EXPECT_TRUE(Printers->Printed.empty());
    }
    // The print dialog's choice is kept for the next print; a cancelled dialog changes nothing.
    EXPECT_FALSE(Listing->QR.PrinterSetup());
    Printers->DialogChoice = QStringLiteral("Office");
    EXPECT_TRUE(Listing->QR.PrinterSetup());
    // The default printer is still empty from the loop above, so this print can succeed only
    // through the dialog's choice.
    Listing->QR.Print();
    // Exactly one job also shows that the two refused prints left nothing behind.
    ASSERT_EQ(Printers->Jobs.size(), 1u);
    EXPECT_EQ(Printers->Jobs[0].PrinterName, QStringLiteral("Office"));
}

TEST_F(SampleListingTest, EmptyDatasetGivesNoPagesUnlessPrintIfEmpty)
{
    // Farm numbers start at 1, so no row has ClientID -1 and the query is valid but empty.
    Qry->SetSQL(QStringLiteral("SELECT ClientID, Year1, PrimaryId, SummerRn, PotYield FROM Formulae WHERE "
                               "ClientID = -1"));
    TSampleListing listing(Qry.get());
    int starts = 0;
    listing.QR.OnStartPage = [&](TQuickRep *) { ++starts; };
    listing.QR.Preview();
    EXPECT_EQ(Preview->Pages.PageCount(), 0);
    // The report must not even begin a page that it would then throw away, so the start event is
    // counted as well as the pages.
    EXPECT_EQ(starts, 0);
    // Export refuses a report without pages and does not write an empty document.
    EXPECT_EQ(TestSupport::MessageOf([&] { QRExport::Export(efPDF, Preview->Pages, Temp("empty.pdf")); }),
              QStringLiteral("There is nothing to export: the report has no pages."));
    listing.QR.SetPrintIfEmpty(true);
    listing.QR.Preview();
    ASSERT_EQ(Preview->Pages.PageCount(), 1);
    // Without rows the summary still prints, with its count and sum at zero. The group footers
    // stay away, because no group was ever opened.
    EXPECT_EQ(TextsOf(Preview->Pages.Pages[0], QStringLiteral("Summary")), QStringList({"Totals :", "0 rows", "0.00"}));
    EXPECT_TRUE(TextsOf(Preview->Pages.Pages[0], QStringLiteral("PdkFooter")).isEmpty());
}

TEST_F(SampleListingTest, PdfRenderedBackMatchesTheControlImage)
{
    Listing->QR.Prepare();
    const QString pdf = Temp("sample.pdf");
    TQRDocumentInfo info{QStringLiteral("Seasonal Yield Listing"), QStringLiteral("VEK"),
                         QStringLiteral("Olvenmar Farm Software"), QStringLiteral(" Report")};
    QRExport::ExportPDF(Listing->QR.PreparedPages(), pdf, info);
    const QByteArray bytes = TestSupport::FileBytes(pdf);
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    // The document information has to reach the file's metadata: the third value comes back as the
    // creator and the second as the creator tool.
    EXPECT_TRUE(bytes.contains("<dc:creator><rdf:Seq><rdf:li>Olvenmar Farm Software</rdf:li>"));
    EXPECT_TRUE(bytes.contains("<xmp:CreatorTool>VEK</xmp:CreatorTool>"));
    // The character after "/Page" is part of the search, because a PDF also has "/Type /Pages"
    // nodes for its page tree. Without it those nodes would be counted as pages.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "),
              Listing->QR.PreparedPages().PageCount());
    // Tolerance: at most 0.5 % of the pixels of page 1 (48 dpi) may differ by more than a quarter of the range.
    const QImage rendered = ReportTest::RenderPdfPage(pdf, 1, 48);
    EXPECT_TRUE(ReportTest::MatchesControl(rendered, QStringLiteral("sample-page1.png"), 0.005));
    // The page drawn directly (as the preview and the image writer draw it) agrees with the PDF's rendering, within
    // the differences of two rasterisers' anti-aliasing.
    const QImage direct = QRPaint::RenderPage(Listing->QR.PreparedPages().Pages[0], 48);
    // The limit is 3 % here against 0.5 % above, as two different renderers are compared instead
    // of one renderer with its stored image.
    EXPECT_TRUE(ReportTest::MatchesImage(direct, rendered, QStringLiteral("direct-page1.png"), 0.03));
}

TEST_F(SampleListingTest, CsvAndTextExportsMatchTheExpectedFiles)
{
    Listing->QR.Prepare();
    // This is a reference to the pages inside the report, so the listing must not be prepared
    // again while it is in use.
    const TPreparedReport &pages = Listing->QR.PreparedPages();
    QRExport::Export(efCSV, pages, Temp("sample.csv"));
    QRExport::Export(efText, pages, Temp("sample.txt"));
    const QByteArray csv = TestSupport::FileBytes(Temp("sample.csv"));
    const QByteArray text = TestSupport::FileBytes(Temp("sample.txt"));
    EXPECT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(text.startsWith("\xEF\xBB\xBF"));
    // The three bytes of the UTF-8 mark are skipped and the CR LF pairs removed, so a line feed
    // that is left would be a bare one. The text of the sample has no line breaks inside a cell.
    EXPECT_FALSE(csv.mid(3).replace("\r\n", "").contains('\n'));
    EXPECT_TRUE(ReportTest::MatchesExpectedFile(csv, QStringLiteral("sample.csv")));
    EXPECT_TRUE(ReportTest::MatchesExpectedFile(text, QStringLiteral("sample.txt")));
    // CSV: one line per printed band without page furniture, the column header once; every line has a cell per
    // column, blank where the line prints nothing, so each figure is under its heading.
    const QString csvText = QRExport::CSVText(pages);
    EXPECT_EQ(csvText.count(QStringLiteral(",Paddock,,,Rain (mm),Yield (t/ha),Running Yield\r\n")), 1);
    // The leading line break and comma pin the label to the start of a line, in the second column,
    // below the paddock heading.
    EXPECT_EQ(csvText.count(QStringLiteral("\r\n,Season Totals :,,,,")), kFarms * kSeasons);
    // Six commas separate seven cells. Counting them plainly works because no figure has a
    // thousands separator: 150 yields of at most 4.9 stay below 735. From 1,000 on, a quoted
    // figure would bring its own comma and this count would fail.
    for (const QString &line : csvText.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        EXPECT_EQ(line.count(u','), 6) << line.toStdString();
    EXPECT_FALSE(csvText.contains(QStringLiteral("Sample Farms")));
    // Title 1, column header 1, farm headers 2, season headers 6, details 150, season footers 6,
    // farm footers 2 and summary 1 make 169 lines. Farm headers repeated on continuation pages are
    // not counted, so the export has to drop them.
    EXPECT_EQ(csvText.count(QStringLiteral("\r\n")),
              1 + 1 + kFarms + kFarms * kSeasons + kFarms * kSeasons * kPaddocks + kFarms * kSeasons + kFarms + 1);
    // Text: a form feed line between pages.
    EXPECT_EQ(QRExport::PlainText(pages).count(QStringLiteral("\f\r\n")), pages.PageCount() - 1);
}

// The page is built by hand, so the writers are tested without the report engine. The items of one
// band with the same BandPrint number form one CSV record, whatever their order in the page.
TEST(ReportWriters, CsvQuotingAndJoinedLines)
{
    TPreparedReport pages;
    TQRPage page;
    page.Size = QSizeF(794, 1123);
    auto add = [&](const QString &band, int print, const QString &printable, double left, double top,
                   const QString &text, int lineKind = 0) {
        TQRItemStyle style;
        style.Band = band;
        style.BandType = rbDetail;
        style.Printable = printable;
        style.Font = QRPaint::DefaultFont();
        TQRPageItem it;
        it.Rect = QRectF(left, top, 100, 14);
        it.Text = text;
        it.BandPrint = print;
        it.LineKind = quint8(lineKind);
        it.Style = std::make_shared<const TQRItemStyle>(style);
        page.Items.push_back(it);
    };
    // The right-hand item is added first, so the output is right only if the cells are ordered by
    // position. Its comma forces quotes around the cell.
    add("Details", 1, "B", 200, 10, "1,5");
    add("Details", 1, "A", 10, 10, "say \"hi\"");
    add("Details", 2, "A", 10, 30, "first");
    // The last argument says how the line continues the one above. The expected text shows the
    // effect: 1 is joined with a space, as a wrapped line, and 2 keeps a line feed inside the
    // quoted cell.
    add("Details", 2, "A", 10, 44, "wrapped", 1);
    add("Details", 2, "A", 10, 58, "next", 2);
    pages.Pages.push_back(page);
    // The inner quotes are doubled and the cell is quoted. The second record has nothing in column
    // B, so it ends in a comma for the blank cell.
    EXPECT_EQ(QRExport::CSVText(pages), QStringLiteral("\"say \"\"hi\"\"\",\"1,5\"\r\n\"first wrapped\nnext\",\r\n"));
    // Plain text joins nothing, so the three lines of the second record stay separate and quotes
    // are printed as they are.
    EXPECT_EQ(QRExport::PlainText(pages),
              QStringLiteral(" say \"hi\"                    1,5\r\n first\r\n wrapped\r\n next\r\n"));
}

// The CSV as a reader that wants a cell per column takes it: a line without a crop leaves its crop cell blank,
// the total sits under the figures it adds up, and headings a group header prints above each group come once,
// under the title.
TEST(ReportWriters, CsvCellsStayUnderTheirColumns)
{
    TPreparedReport pages;
    TQRPage page;
    page.Size = QSizeF(794, 1123);
    auto add = [&](const char *Band, int Type, int Print, double Left, double Width, double Top, const char *Text,
                   int Alignment = 0) {
        TQRItemStyle style;
        style.Band = QLatin1String(Band);
        style.BandType = Type;
        style.Font = QRPaint::DefaultFont();
        style.Alignment = Alignment;
        TQRPageItem it;
        it.Rect = QRectF(Left, Top, Width, 14);
        it.Text = QLatin1String(Text);
        it.BandPrint = Print;
        it.Style = std::make_shared<const TQRItemStyle>(style);
        page.Items.push_back(it);
    };
    add("Title", rbTitle, 1, 10, 300, 10, "Chemical Listing");
    double top = 40;
    for (int group = 1; group <= 2; ++group) {
        add("PdkGroup", rbGroupHeader, group, 10, 80, top, group == 1 ? "Paddock : A" : "Paddock : B");
        // The headings stand 16 below the paddock line but belong to the same print of the band,
        // so one band print gives two lines. They appear in both groups and must come out only
        // once.
        add("PdkGroup", rbGroupHeader, group, 100, 80, top + 16, "Crop");
        add("PdkGroup", rbGroupHeader, group, 200, 60, top + 16, "Rate", 1);
        // Group 2 gets no crop, so its line must read ",,2". Without the blank cell the rate would
        // slip under the Crop heading.
        if (group == 1)
            add("Details", rbDetail, 1, 100, 80, top + 32, "Wheat");
        add("Details", rbDetail, group, 200, 60, top + 32, group == 1 ? "1.5" : "2", 1);
        top += 60;
    }
    add("Summary", rbSummary, 1, 10, 80, top, "Totals :");
    // This box runs from 150 to 260 and the rates from 200 to 260. Only the right edges agree, so
    // a right-aligned text has to be assigned by its right edge. The value is 1.5 + 2.
    add("Summary", rbSummary, 1, 150, 110, top, "3.5", 1);
    pages.Pages.push_back(page);
    // The text ends with a line break, so splitting it leaves an empty last entry.
    EXPECT_EQ(QRExport::CSVText(pages).split(QStringLiteral("\r\n")),
              (QStringList{"Chemical Listing,,", ",Crop,Rate", "Paddock : A,,", ",Wheat,1.5", "Paddock : B,,", ",,2",
                           "Totals :,,3.5", ""}));
}

// The spreadsheet: a total right-aligned under the figures it adds up shares their column whatever its box's width,
// and a date is a date cell in the short date format, not text.
TEST_F(SampleListingTest, TheSpreadsheetKeepsTotalsUnderTheirFiguresAndDatesAsDates)
{
    TestSupport::PinFormatSettings();
    TPreparedReport pages;
    TQRPage page;
    page.Size = QSizeF(794, 1123);
    auto add = [&](double Left, double Width, double Top, const QString &Text, int Alignment) {
        TQRItemStyle style;
        style.Band = QStringLiteral("Details");
        style.BandType = rbDetail;
        style.Font = QRPaint::DefaultFont();
        style.Alignment = Alignment;
        TQRPageItem it;
        it.Rect = QRectF(Left, Top, Width, 14);
        it.Text = Text;
        it.BandPrint = 1;
        it.Style = std::make_shared<const TQRItemStyle>(style);
        page.Items.push_back(it);
    };
    add(10, 80, 10, QStringLiteral("5/03/2026"), 0);
    add(200, 60, 10, QStringLiteral("14.50"), 1);
    add(10, 80, 30, QStringLiteral("Total"), 0);
    // The box covers 150 to 260, the figure above it 200 to 260. Judged by left edges the total
    // would open a column of its own, which the check for a missing column C rules out.
    add(150, 110, 30, QStringLiteral("1,014.50"), 1);
    pages.Pages.push_back(page);
    QRExport::Export(efExcel, pages, Temp("totals.xlsx"));

    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(Temp("totals.xlsx")).constData(), ZIP_RDONLY, &error);
    ASSERT_NE(zip, nullptr);
    // A missing member gives empty bytes instead of ending the test, so the content checks below
    // fail and show which part is absent. The members are copied out because the archive is closed
    // before the checks.
    const auto member = [zip](const char *Name) {
        zip_stat_t st;
        if (zip_stat(zip, Name, 0, &st) != 0)
            return QByteArray();
        QByteArray bytes(qsizetype(st.size), '\0');
        zip_file_t *f = zip_fopen(zip, Name, 0);
        zip_fread(f, bytes.data(), st.size);
        zip_fclose(f);
        return bytes;
    };
    const QByteArray sheet = member("xl/worksheets/sheet1.xml"), styles = member("xl/styles.xml"),
                     types = member("[Content_Types].xml"), rels = member("xl/_rels/workbook.xml.rels");
    zip_close(zip);
    EXPECT_TRUE(sheet.contains("<c r=\"B1\"><v>14.5</v></c>")) << sheet.toStdString();
    // The thousands separator must be gone and the cell must hold a number, or a spreadsheet could
    // not add it up.
    EXPECT_TRUE(sheet.contains("<c r=\"B2\"><v>1014.5</v></c>")) << sheet.toStdString();
    EXPECT_FALSE(sheet.contains("r=\"C")) << sheet.toStdString();
    // Day 46086 in a spreadsheet's count is 5 March 2026, so the text was read with the day first.
    // Read with the month first it would be 3 May, day 46145.
    EXPECT_TRUE(sheet.contains("<c r=\"A1\" s=\"1\"><v>46086</v></c>")) << sheet.toStdString();
    // The format has to be both defined and used by a cell format, otherwise the date cell would
    // show its bare day number.
    EXPECT_TRUE(styles.contains("<numFmt numFmtId=\"164\" formatCode=\"d/mm/yyyy\"/>")) << styles.toStdString();
    EXPECT_TRUE(styles.contains("<xf numFmtId=\"164\"")) << styles.toStdString();
    // The styles part must be listed in the content types and linked from the workbook, or the
    // style number in the date cell refers to nothing.
    EXPECT_TRUE(types.contains("/xl/styles.xml"));
    EXPECT_TRUE(rels.contains("Target=\"styles.xml\""));
}

TEST_F(SampleListingTest, OtherWritersAndTheRefusedWmf)
{
    Listing->QR.Prepare();
    const TPreparedReport &pages = Listing->QR.PreparedPages();
    const int count = pages.PageCount();
    // WMF is refused with the note's text, also through Export.
    EXPECT_EQ(TestSupport::MessageOf([&] { QRExport::ExportWMF(pages, Temp("x.wmf")); }),
              QStringLiteral("Windows Meta File (WMF) export is not available on this system."));
    EXPECT_EQ(TestSupport::MessageOf([&] { QRExport::Export(efWMF, pages, Temp("x.wmf")); }),
              QStringLiteral("Windows Meta File (WMF) export is not available on this system."));
    EXPECT_EQ(EQRNotAvailable::Heading(), QStringLiteral("Please Note"));
    // The refusal comes before a file is created, so no empty file stays behind.
    EXPECT_FALSE(QFile::exists(Temp("x.wmf")));

    // The filters in the preview's order.
    EXPECT_EQ(QRExport::FilterList(),
              QStringLiteral("Adobe PDF (*.PDF);;Comma Separated (CSV) (*.CSV);;Excel (XLSX) (*.XLSX);;Text (TXT) "
                             "(*.TXT);;Windows Meta File (WMF) (*.WMF);;HTML File (*.HTM);;Quick Reports (QRP) "
                             "(*.QRP);;Rich Text (RTF) (*.RTF);;JPeg Image File (JPG) (*.JPG)"));

    // JPEG: page 1 under the name as typed, then name_2.jpg ... at 150 dpi.
    const QStringList jpegs = QRExport::ExportJPEG(pages, Temp("listing.jpg"));
    ASSERT_EQ(jpegs.size(), count);
    EXPECT_EQ(jpegs[0], Temp("listing.jpg"));
    // The second entry exists because the two farms start on separate pages, so there are at least
    // two images.
    EXPECT_EQ(jpegs[1], Temp("listing_2.jpg"));
    // A4 at 96 pixels to the inch is 794 x 1123. At 150 that becomes 794 x 150 / 96, about 1241,
    // by about 1755.
    EXPECT_EQ(QImage(jpegs[1]).size(), QSize(1241, 1755));

    // HTML: a block per page with placed items.
    QRExport::Export(efHTML, pages, Temp("listing.htm"));
    const QString html = QString::fromUtf8(TestSupport::FileBytes(Temp("listing.htm")));
    EXPECT_EQ(html.count(QStringLiteral("<div class=\"page\"")), count);
    EXPECT_TRUE(html.contains(QStringLiteral(">Season Totals :</div>")));

    // RTF: tab-stopped paragraphs, a page break between pages.
    QRExport::Export(efRTF, pages, Temp("listing.rtf"));
    const QByteArray rtf = TestSupport::FileBytes(Temp("listing.rtf"));
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    // The line feed in the search keeps out longer RTF control words that also begin with \page.
    // Breaks stand between pages, so there is one fewer than pages.
    EXPECT_EQ(rtf.count("\\page\n"), count - 1);
    EXPECT_TRUE(rtf.contains("\\tab Season Totals :"));

    // XLSX: a workbook whose sheet holds the rows of the CSV, numbers as numbers.
    QRExport::Export(efExcel, pages, Temp("listing.xlsx"));
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(Temp("listing.xlsx")).constData(), ZIP_RDONLY, &error);
    ASSERT_NE(zip, nullptr);
    zip_stat_t st;
    ASSERT_EQ(zip_stat(zip, "xl/worksheets/sheet1.xml", 0, &st), 0);
    QByteArray sheet(qsizetype(st.size), '\0');
    zip_file_t *f = zip_fopen(zip, "xl/worksheets/sheet1.xml", 0);
    ASSERT_NE(f, nullptr);
    // The buffer has the size given by the archive, so a short read would leave zero bytes at its
    // end and is reported here.
    EXPECT_EQ(zip_fread(f, sheet.data(), st.size), zip_int64_t(st.size));
    zip_fclose(f);
    // The content type list must be the archive's first entry, index 0, and not merely be present.
    EXPECT_EQ(zip_name_locate(zip, "[Content_Types].xml", 0), 0);
    zip_close(zip);
    EXPECT_TRUE(sheet.contains("<t xml:space=\"preserve\">Season Totals :</t>"));
    // The expected total is text rounded to two decimals, so separators are removed before it is
    // turned back into a number. The cell therefore has to hold the figure as printed, not an
    // unrounded sum.
    const double all = SysUtils::StrToFloat(ExpectedTotals().All.remove(QLatin1Char(',')));
    const QByteArray total = "<v>" + QString::number(all, 'g', 15).toUtf8() + "</v>";
    EXPECT_TRUE(sheet.contains(total));
    // The trading name stands in the page header, which belongs to the pages and must not appear
    // among the rows.
    EXPECT_FALSE(sheet.contains("Sample Farms"));
}

TEST_F(SampleListingTest, SavedReportReloadsEqualAndForeignFilesAreRefused)
{
    Listing->QR.Prepare();
    const TPreparedReport &pages = Listing->QR.PreparedPages();
    QRExport::Export(efQRP, pages, Temp("listing.qrp"));
    TPreparedReport loaded;
    loaded.LoadFromFile(Temp("listing.qrp"));
    EXPECT_EQ(loaded, pages);

    // A save that dies half-way leaves the file that was there whole.
    TPreparedReport().SaveToFile(Temp("saved.qrp"));
    const QByteArray old = TestSupport::FileBytes(Temp("saved.qrp"));
    const qsizetype full = pages.SaveToBytes().size();
    // The writer is stopped at old + (full - old) / 2. With an old file of 20 bytes and a new one
    // of 1020 that is 520: past the end of the old file but short of the new one. The margin of 2
    // keeps the point strictly between both even for small reports.
    ASSERT_GT(full, old.size() + 2);
    EXPECT_TRUE(TestSupport::KilledWhileWriting(long(old.size() + (full - old.size()) / 2),
                                                [&] { pages.SaveToFile(Temp("saved.qrp")); }));
    EXPECT_TRUE(TestSupport::FileBytes(Temp("saved.qrp")) == old);

    // Not ours: another program's file, an empty file, a missing file.
    QFile foreign(Temp("foreign.qrp"));
    foreign.open(QIODevice::WriteOnly);
    foreign.write(QByteArray("QRPD\x01\x00\x00\x00 a report of another program", 40));
    foreign.close();
    EXPECT_EQ(TestSupport::MessageOf([&] { loaded.LoadFromFile(Temp("foreign.qrp")); }),
              QStringLiteral("The file \"%1\" is not a report saved by this program.").arg(Temp("foreign.qrp")));
    // The report loaded earlier has to survive the refusal, so a load may replace its contents
    // only after the file has been accepted.
    EXPECT_EQ(loaded, pages); // a refused file changes nothing
    EXPECT_TRUE(TestSupport::MessageOf([&] {
                    loaded.LoadFromFile(Temp("missing.qrp"));
                }).startsWith(QStringLiteral("Cannot open file")));

    // Damaged files of ours: every cut and a spread of flipped bytes are refused or read, never crash.
    const QByteArray good = pages.SaveToBytes();
    int refused = 0;
    // The step is about a 97th of the file, which gives at least 97 cuts from the empty file
    // onward. The lower bound of 1 keeps the loop moving if the file has fewer than 97 bytes.
    for (qsizetype cut = 0; cut < good.size(); cut += std::max<qsizetype>(1, good.size() / 97)) {
        TPreparedReport r;
        const QString msg = TestSupport::MessageOf([&] { r.LoadFromBytes(good.left(cut), QStringLiteral("cut")); });
        // MessageOf returns this marker when nothing was thrown, so the comparison adds 1 for each
        // refused cut.
        refused += msg != QStringLiteral("<no exception>");
    }
    EXPECT_GE(refused, 90);
    // The first ten bytes are left alone, which includes the version byte at index 8. The damage
    // therefore falls on what follows the start of the file.
    for (qsizetype at = 10; at < good.size(); at += std::max<qsizetype>(1, good.size() / 211)) {
        QByteArray bad = good;
        // Exclusive or with a value other than zero changes the byte wherever it is applied, so
        // each round really damages the data.
        bad[at] = char(bad[at] ^ 0xA5);
        TPreparedReport r;
        const QString msg = TestSupport::MessageOf([&] { r.LoadFromBytes(bad, QStringLiteral("bad")); });
        // A flip inside a text or a number can still give a readable report, so success is
        // allowed. A refusal has to name the source, which shows that it came from the loader's
        // own checks.
        EXPECT_TRUE(msg == QStringLiteral("<no exception>") || msg.contains(QStringLiteral("\"bad\"")))
            << msg.toStdString();
    }
    // A newer version is named as such.
    QByteArray newer = good;
    // Index 8 holds the version number. The rest of the file is intact, so the version alone
    // causes the refusal.
    newer[8] = char(2);
    EXPECT_EQ(TestSupport::MessageOf([&] { loaded.LoadFromBytes(newer, QStringLiteral("n.qrp")); }),
              QStringLiteral("The saved report \"n.qrp\" was written by a newer version of this program."));
}

namespace {

// A report whose summary band holds a bar chart and a pie chart, filled when the band prints.
struct TChartReport {
    explicit TChartReport(TDataSet *ds)
    {
        report.SetDataSet(ds);
        report.SetReportTitle(QStringLiteral("Yield Charts"));
        auto *title = new TQRBand(&report, rbTitle, QStringLiteral("Title"));
        title->SetHeight(30);
        auto *caption = new TQRLabel(title, QStringLiteral("QRTitle"));
        caption->SetCaption(QStringLiteral("Yield Charts"));
        summary = new TQRBand(&report, rbSummary, QStringLiteral("Summary"));
        summary->SetHeight(330);
        bar = new TQRChart(summary, QStringLiteral("BarChart"));
        bar->SetBounds(0, 10, 340, 300);
        pie = new TQRChart(summary, QStringLiteral("PieChart"));
        pie->SetBounds(370, 10, 340, 300);
        // The handler makes its own pass over the dataset while the report is being prepared and
        // leaves it at the end. That suits a summary, which prints after the rows have been read;
        // on a detail band it would disturb the report's own loop.
        summary->BeforePrint = [this, ds](TQRCustomBand *, bool &) {
            std::map<QString, double> seasons;
            std::map<int, double> farms;
            for (ds->First(); !ds->Eof(); ds->Next()) {
                seasons[ds->FieldByName(QStringLiteral("Year1"))->AsString()] +=
                    ds->FieldByName(QStringLiteral("PotYield"))->AsFloat();
                farms[ds->FieldByName(QStringLiteral("ClientID"))->AsInteger()] +=
                    ds->FieldByName(QStringLiteral("PotYield"))->AsFloat();
            }
            // The handler runs for each preparation. Without the removal a second one would add
            // the same series again beside the first.
            bar->Chart()->RemoveAllSeries();
            auto *yield = bar->Chart()->Add<TBarSeries>(QStringLiteral("Yield"));
            yield->Title = QStringLiteral("Yield");
            // The map is sorted by the year text, so the bars stand in order of year. Each of the
            // three bars adds up both farms.
            for (const auto &[season, sum] : seasons)
                yield->AddY(sum, season);
            bar->Chart()->Title = {QStringLiteral("Yield by season")};
            pie->Chart()->RemoveAllSeries();
            auto *slices = pie->Chart()->Add<TPieSeries>(QStringLiteral("Farms"));
            slices->MarksVisible = false;
            for (const auto &[farm, sum] : farms)
                slices->AddY(sum, QStringLiteral("Farm %1").arg(farm));
            pie->Chart()->Title = {QStringLiteral("Yield by farm")};
        };
    }
    TQuickRep report;
    TQRBand *summary;
    TQRChart *bar;
    TQRChart *pie;
};

} // namespace

TEST_F(SampleListingTest, ChartPageInThePageListAndInThePdf)
{
    TChartReport charts(Qry.get());
    charts.report.Preview();
    ASSERT_EQ(Preview->Pages.PageCount(), 1);
    const TQRPage &page = Preview->Pages.Pages[0];
    std::vector<const TQRPageItem *> pictures;
    for (const TQRPageItem &it : page.Items)
        if (it.Kind == ikPicture)
            pictures.push_back(&it);
    // The pictures are read by index below, so their number is asserted first. They appear in the
    // order in which the charts were created.
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0]->Printable(), QStringLiteral("BarChart"));
    EXPECT_EQ(pictures[1]->Printable(), QStringLiteral("PieChart"));
    EXPECT_EQ(pictures[0]->Band(), QStringLiteral("Summary"));
    // The top is taken from the item itself, so this checks the left edge, width and height only.
    EXPECT_EQ(pictures[1]->Rect, QRectF(charts.report.LeftMargin() + 370, pictures[1]->Rect.top(), 340, 300));
    EXPECT_GT(pictures[0]->Picture().size(), 1000u);

    const QString pdf = Temp("charts.pdf");
    QRExport::ExportPDF(Preview->Pages, pdf, {});
    EXPECT_TRUE(
        ReportTest::MatchesControl(ReportTest::RenderPdfPage(pdf, 1, 48), QStringLiteral("charts-page1.png"), 0.005));
    // Saved, the charts come back as images of the same place.
    TPreparedReport loaded;
    loaded.LoadFromBytes(Preview->Pages.SaveToBytes());
    // Saving changes the kind: the charts were pictures in the prepared page and are images after
    // loading, so the loop looks for the other kind.
    int images = 0;
    for (const TQRPageItem &it : loaded.Pages[0].Items)
        if (it.Kind == ikImage) {
            ++images;
            // The charts measure 340 x 300 on the page and are stored at twice that size, 680 x
            // 600.
            EXPECT_EQ(it.Image().size(), QSize(680, 600));
        }
    EXPECT_EQ(images, 2);
}

TEST_F(SampleListingTest, PreviewWindowShowsPagesAsTheyCome)
{
    TQRPreviewWindow window(Listing->QR);
    window.resize(700, 900);
    // The window is shown before Run, so it is already visible while the pages are being prepared.
    window.show();
    window.Run();
    const int count = Listing->QR.PreparedPages().PageCount();
    // The window stays on page 1 after all pages have arrived and does not follow the newest one.
    EXPECT_EQ(window.CurrentPage(), 1);
    EXPECT_EQ(window.StatusText(), QStringLiteral("Page 1 of %1").arg(count));
    auto *last = window.findChild<QPushButton *>(QStringLiteral("Last"));
    ASSERT_NE(last, nullptr);
    last->click();
    // Both places carry the same marker, and arg replaces each of them with the one value.
    EXPECT_EQ(window.StatusText(), QStringLiteral("Page %1 of %1").arg(count));
    // On the last page Next must change nothing instead of running past the end.
    window.findChild<QPushButton *>(QStringLiteral("Next"))->click();
    EXPECT_EQ(window.CurrentPage(), count);
    window.findChild<QPushButton *>(QStringLiteral("First"))->click();
    EXPECT_EQ(window.CurrentPage(), 1);
    const QImage shot = window.grab().toImage();
    EXPECT_FALSE(shot.isNull());
    // The picture is written beside the test program for a person to look at. The test itself only
    // requires that the window could be drawn.
    shot.save(QCoreApplication::applicationDirPath() + QStringLiteral("/report-preview-window.png"));

    // A report without pages says so.
    Qry->SetSQL(QStringLiteral("SELECT ClientID, Year1, PrimaryId, SummerRn, PotYield FROM Formulae WHERE "
                               "ClientID = -1"));
    TSampleListing empty(Qry.get());
    TQRPreviewWindow none(empty.QR);
    none.show();
    none.Run();
    // Page numbers start at 1, so 0 stands for having no current page.
    EXPECT_EQ(none.CurrentPage(), 0);
    EXPECT_EQ(none.StatusText(), QStringLiteral("Page 0 of 0"));
}
