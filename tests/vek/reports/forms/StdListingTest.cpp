// The listing base: page furniture, page numbers in preview and print, paper, logo, trading names, terminology
// and currency, wrapped-line counts and the run-time value columns.

#include "platform/report/QRPreview.h"
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/vek/reports/forms/CropAreaListing.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/ReportSelections.h"
#include "vek/db/Settings.h"
#include "vek/db/Version.h"

#include <QImage>

namespace {

// Items of one band on a page.
QStringList BandTexts(const TQRPage &page, const QString &band)
{
    // Only text items count, so an image in the band is left out. They keep the order of
    // page.Items, so the list comparisons below check the order of the texts as well as the words.
    QStringList out;
    for (const TQRPageItem &it : page.Items)
        if (it.Kind == ikText && it.Band() == band)
            out << it.Text;
    return out;
}

// Gives the first item printed by the named control, or nullptr when it printed nothing on this
// page. A control that prints several times on a page is found at its first place only. The
// pointer leads into page.Items, so it is good only as long as that page lives unchanged.
const TQRPageItem *FindItem(const TQRPage &page, const QString &printable)
{
    for (const TQRPageItem &it : page.Items)
        if (it.Printable() == printable)
            return &it;
    return nullptr;
}

// Sends previews to a recorder and print jobs to a fake printer list, so the tests can compare the
// prepared pages item by item without a window or a real printer.
class StdListingTest : public ListingFixture {
protected:
    void SetUp() override
    {
        ListingFixture::SetUp();
        QRPreview::RegisterPreviewHandler(Recorder);
        Printers->Names = {QStringLiteral("Office Laser")};
        Printers->Default = QStringLiteral("Office Laser");
        QRPrinters::SetCurrent(Printers);
    }
    void TearDown() override
    {
        // The preview handler and the printer list are registered globally, not per fixture. Both
        // are taken out before the base tear-down, or a later test could still reach the objects
        // of this one.
        QRPreview::RegisterPreviewHandler(nullptr);
        QRPrinters::SetCurrent(nullptr);
        ListingFixture::TearDown();
    }
    // googletest builds a new fixture object for each test, so call counts, recorded pages and
    // print jobs start empty every time.
    std::shared_ptr<TRecordingPreview> Recorder = std::make_shared<TRecordingPreview>();
    std::shared_ptr<TFakePrinters> Printers = std::make_shared<TFakePrinters>();
};

TEST_F(StdListingTest, ListingPagesCarryTheFurnitureGroupsAndRunningSumsPageByPage)
{
    // 3 farms x 6 paddocks x 6 seasons give the 108 rows of the summary line and the 18 paddock
    // totals counted at the end.
    AddCropRows(3, 6, 6);
    auto listing = T_StdListingForm::Create<TCropAreaListing>();
    listing->QR.Preview();
    const TPreparedReport &pages = Recorder->Pages;
    const int n = pages.PageCount();
    // The checks on the title, the repeated headers and the carried sums mean little on one page,
    // so the data has to fill at least three.
    ASSERT_GE(n, 3);
    EXPECT_EQ(listing->PagesCounted, n);
    // These live outside the page loop because the sums run on over page breaks; starting them
    // again per page would fail from the second page on.
    double runningExpected = 0, grand = 0;
    int paddocksSeen = 0;
    for (int i = 0; i < n; ++i) {
        const TQRPage &page = pages.Pages[size_t(i)];
        SCOPED_TRACE(QStringLiteral("page %1").arg(i + 1).toStdString());
        EXPECT_EQ(page.Size, QSizeF(794, 1123));
        EXPECT_EQ(BandTexts(page, QStringLiteral("PageHeaderBand")),
                  QStringList({QStringLiteral("Sample Farms Pty Ltd"), QStringLiteral("Page %1").arg(i + 1)}));
        // The title on page 1 only; the column header on every page.
        EXPECT_EQ(BandTexts(page, QStringLiteral("Title")),
                  i == 0 ? QStringList{QStringLiteral("Cropped Areas by Paddock")} : QStringList());
        EXPECT_EQ(BandTexts(page, QStringLiteral("ColHead")),
                  QStringList({QStringLiteral("Season"), QStringLiteral("Area (ha)"), QStringLiteral("Running Area")}));
        const QStringList footer = BandTexts(page, QStringLiteral("PageFooter"));
        // Outside multi-client mode the preparer's name is empty and prints nothing.
        EXPECT_EQ(footer, QStringList({QStringLiteral("17/12/2026 9:30:00 AM"), QStringLiteral("VEK 7.2.9 Report")}));
        // The name is looked up first and asserted, because the next check reads through the
        // pointer.
        const TQRPageItem *advert = FindItem(page, QStringLiteral("Advert"));
        ASSERT_TRUE(advert);
        EXPECT_NEAR(advert->Rect.right(), 794 - 37.8, 1.0); // right-aligned on the band's right edge
        // Paddock totals reset per paddock, the running total carries on across paddocks and farms.
        for (const TQRPageItem &it : page.Items) {
            if (it.Printable() == u"PaddockTotal") {
                // The position is worked out from the count of totals seen, which relies on the
                // listing being in farm and paddock order. With 7 seen, the next is farm 1 + 7 / 6
                // = 2 and paddock 1 + 7 % 6 = 2.
                const int farm = 1 + paddocksSeen / 6, pdk = 1 + paddocksSeen % 6;
                double sum = 0;
                // Seasons count from 0 here, while farms and paddocks count from 1.
                for (int s = 0; s < 6; ++s)
                    sum += ListingFixture::AreaOf(farm, pdk, s);
                runningExpected += sum;
                EXPECT_EQ(it.Text, SysUtils::FormatFloat(QStringLiteral("#,##0.0"), sum));
                ++paddocksSeen;
            }
            // The expected sum already holds the paddock just totalled, so the running total must
            // follow that paddock's total among the page's items.
            if (it.Printable() == u"RunningTotal") {
                EXPECT_EQ(it.Text, SysUtils::FormatFloat(QStringLiteral("#,##0.0"), runningExpected));
            }
            if (it.Printable() == u"GrandTotal")
                grand = SysUtils::StrToFloat(QString(it.Text).remove(QLatin1Char(',')));
        }
    }
    // Without this count a listing that printed no paddock totals at all would pass the loop
    // above.
    EXPECT_EQ(paddocksSeen, 18);
    // The grand total is read back from text with one decimal, so this tight tolerance holds only
    // because the areas add up to a figure with no further decimals.
    EXPECT_NEAR(grand, runningExpected, 1e-9);
    EXPECT_EQ(BandTexts(pages.Pages.back(), QStringLiteral("Summary")),
              QStringList({QStringLiteral("Totals :"), SysUtils::FormatFloat(QStringLiteral("#,##0.0"), grand),
                           QStringLiteral("108 rows")}));
    EXPECT_EQ(BandTexts(pages.Pages.front(), QStringLiteral("QRGroup2")),
              QStringList({QStringLiteral("Farm : "), QStringLiteral("Farm 1")}));
}

TEST_F(StdListingTest, PrintingAfterTwoPreviewsShowsPageOfTheTotalOfOnePass)
{
    AddCropRows(3, 6, 6);
    auto listing = T_StdListingForm::Create<TCropAreaListing>();
    listing->QR.Preview();
    // A copy, not a reference as in the test above: the second preview replaces the recorder's
    // pages, and comparing through a reference would compare them with themselves.
    const TPreparedReport previewed = Recorder->Pages;
    const int n = previewed.PageCount();
    listing->QR.Preview();
    ASSERT_EQ(Recorder->Pages.PageCount(), n);
    EXPECT_TRUE(Recorder->Pages == previewed); // two preparations give equal pages
    EXPECT_EQ(listing->PagesCounted, n);       // not 2N: counting starts again at each preparation
    // Printing goes to the fake printer list and leaves the recorder alone, so the printed pages
    // are read from Printers.
    listing->QR.Print();
    ASSERT_EQ(Printers->Printed.size(), 1u);
    const TPreparedReport &printed = Printers->Printed.front();
    ASSERT_EQ(printed.PageCount(), n);
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(BandTexts(printed.Pages[size_t(i)], QStringLiteral("PageHeaderBand")),
                  QStringList({QStringLiteral("Sample Farms Pty Ltd"), QStringLiteral("Page %1").arg(i + 1),
                               QStringLiteral("of "), QString::number(n)}))
            << i;
    // "of" and the total sit right of the page number, the total on the band's right edge.
    const TQRPage &first = printed.Pages.front();
    EXPECT_LT(FindItem(first, QStringLiteral("Page3"))->Rect.right(),
              FindItem(first, QStringLiteral("lblOF"))->Rect.left());
    // The 1 allows the right edge of "of" to reach slightly past the left edge of the total, by
    // less than one unit.
    EXPECT_LT(FindItem(first, QStringLiteral("lblOF"))->Rect.right(),
              FindItem(first, QStringLiteral("PageOfPages"))->Rect.left() + 1);
    // The pages the user saw stay the preview's.
    EXPECT_EQ(BandTexts(listing->QR.PreparedPages().Pages.front(), QStringLiteral("PageHeaderBand")).size(), 2);
}

TEST_F(StdListingTest, PaperFollowsOnlyTheExactLetterSettingAndLandscapeSwapsIt)
{
    // Four rows fit on one page for both papers and both orientations, which the page count of 1
    // below relies on.
    AddCropRows(1, 2, 2);
    struct TCase {
        const char *Paper;
        TPrinterOrientation Orientation;
        QSizeF Size;
    } cases[] = {{"A4", poPortrait, {794, 1123}},        {"USLetter", poPortrait, {816, 1056}},
                 {"usletter", poPortrait, {794, 1123}},  {"USLETTER", poPortrait, {794, 1123}},
                 {"USLetter", poLandscape, {1056, 816}}, {"A4", poLandscape, {1123, 794}}};
    // The comparison with "USLetter" is case-sensitive: "usletter" and "USLETTER" both fall back
    // to the A4 size of 794 x 1123.
    for (const auto &c : cases) {
        ProgramOptions::Flags().ReportPaperSize = QString::fromLatin1(c.Paper);
        auto listing = T_StdListingForm::Create<TCropAreaListing>();
        listing->QR.SetOrientation(c.Orientation);
        // Turning the page changes the width of the bands, so the right-hand labels are aligned
        // again after the orientation is set and before the preview. On landscape Letter they must
        // end at 1056 - 37.8 = 1018.2, on portrait A4 at 756.2.
        listing->AlignFooterLabels();
        listing->QR.Preview();
        ASSERT_EQ(Recorder->Pages.PageCount(), 1) << c.Paper;
        const TQRPage &page = Recorder->Pages.Pages.front();
        EXPECT_EQ(page.Size, c.Size) << c.Paper;
        const double bandRight = c.Size.width() - 37.8;
        EXPECT_NEAR(FindItem(page, QStringLiteral("Page2"))->Rect.right(), bandRight, 1.0) << c.Paper;
        EXPECT_NEAR(FindItem(page, QStringLiteral("Advert"))->Rect.right(), bandRight, 1.0) << c.Paper;
    }
}

// No crop rows are added. The preview handler is still called once, but with no pages: not even
// the title or the page header is printed for an empty data set.
TEST_F(StdListingTest, AnEmptyListingGivesNoPages)
{
    auto listing = T_StdListingForm::Create<TCropAreaListing>();
    listing->QR.Preview();
    EXPECT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Pages.PageCount(), 0);
}

TEST_F(StdListingTest, TradingNamesFollowTheClientModes)
{
    // The trading name is that of the current client, so client 2 gives "Second Farm" while the
    // preparer's line names the main business.
    MultiClient::CurrentClientID = 2;
    // Enterprise mode alone decides whether the trading name is shown: on, it is blank and
    // disabled. Multi-client mode decides whether there is a preparer's line, and enterprise mode
    // then changes whose name it carries, from the main business to the Windows user.
    struct TCase {
        bool Multi, Enterprise;
        QString Trading, Prepared;
        bool TradingEnabled;
    } cases[] = {
        {false, false, QStringLiteral("Second Farm"), QString(), true},
        {true, false, QStringLiteral("Second Farm"), QStringLiteral("Report Prepared By Sample Farms Pty Ltd"), true},
        {true, true, QString(), QStringLiteral("Report Prepared By ") + Global::GetWindowsUserName(), false},
        {false, true, QString(), QString(), false},
    };
    for (const auto &c : cases) {
        Version::Flags().UseMultiClient = c.Multi;
        Version::Flags().UseEnterprise = c.Enterprise;
        // The names are filled in while the form is created, with no preview needed, so both flags
        // are set first and each case gets a new listing.
        auto listing = T_StdListingForm::Create<TCropAreaListing>();
        EXPECT_EQ(listing->TradingName->Caption(), c.Trading) << c.Multi << c.Enterprise;
        EXPECT_EQ(listing->TradingName->Enabled(), c.TradingEnabled) << c.Multi << c.Enterprise;
        EXPECT_EQ(listing->MCTradingName->Caption(), c.Prepared) << c.Multi << c.Enterprise;
    }
    // In enterprise mode the register is the main database's, its rows the user's own.
    Version::Flags().UseEnterprise = true;
    Exec(QStringLiteral("ALTER TABLE ClientBudget ADD COLUMN UserName TEXT(50)"));
    // The user name is quoted as an SQL literal, since an apostrophe in it would otherwise end the
    // string early.
    Exec(QStringLiteral("INSERT INTO ClientBudget (ID, ChildName, UserName) VALUES (2, 'Second Farm', %1)")
             .arg(dbUtil::Quote(Global::GetWindowsUserName())));
    EXPECT_EQ(T_StdListingForm::GetTradingName(2), QStringLiteral("Second Farm"));
    // ID 0 gives an empty name without a message, while an unknown ID such as 99 is reported as an
    // error.
    EXPECT_EQ(T_StdListingForm::GetTradingName(0), QString());
    EXPECT_EQ(TestSupport::MessageOf([] { T_StdListingForm::GetTradingName(99); }),
              QStringLiteral("I was unable to locate the details for Client ID #99"));
}

TEST_F(StdListingTest, ReportLogoIsSizedByItsTagAndTheTitleBandFollows)
{
    // The logo is looked for as ReportLogo.bmp in the program folder, so that folder is pointed at
    // the test's own directory.
    const QString folder = Dir() + QStringLiteral("/program");
    QDir().mkpath(folder);
    Global::SetProgramFolder(folder);
    ProgramOptions::Flags().ReportLogo = true;
    const QString logo = folder + QStringLiteral("/ReportLogo.bmp");
    // The tag picks the sizing rule. Tag 0 brings a logo higher than 100 down to 100 and keeps its
    // shape, so 1400 x 200 becomes 700 x 100 and 350 x 70 stays. Under tag 100 a logo of 100 x 400
    // becomes 25 x 100. Tag 7 leaves even 900 x 300 as it is.
    struct TCase {
        int Tag, Width, Height;
        int ExpectWidth, ExpectHeight;
    } cases[] = {{100, 300, 50, 300, 50},  {100, 100, 400, 25, 100}, {100, 800, 200, 160, 100},
                 {0, 1400, 200, 700, 100}, {0, 350, 70, 350, 70},    {7, 900, 300, 900, 300}};
    for (const auto &c : cases) {
        QImage image(c.Width, c.Height, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        ASSERT_TRUE(image.save(logo, "BMP"));
        // The logo is loaded and sized during creation, so the tag has to be set through this
        // callback; setting it on the finished listing would come too late.
        auto listing =
            T_StdListingForm::Create<TCropAreaListing>([&](TCropAreaListing &l) { l.QRReportLogo->SetTag(c.Tag); });
        TQRImage *img = listing->QRReportLogo;
        SCOPED_TRACE(QStringLiteral("tag %1, %2 x %3").arg(c.Tag).arg(c.Width).arg(c.Height).toStdString());
        EXPECT_EQ(img->Width(), c.ExpectWidth);
        EXPECT_EQ(img->Height(), c.ExpectHeight);
        // With tag 100 the logo stands at the right of the title band, 5 in from its edge: a logo
        // 300 wide starts 305 before the band's right end. The title keeps its place beside it, so
        // the band need not grow.
        if (c.Tag == 100) {
            EXPECT_EQ(img->Left(), listing->Title->Width() - c.ExpectWidth - 5);
            EXPECT_EQ(listing->Title->Height(), 40); // unchanged
        } else if (c.Tag == 0) {
            // With tag 0 the title goes below the logo. It sits on the bottom of the band, so the
            // 5 added to the height is the gap between logo and title.
            EXPECT_EQ(listing->Title->Height(), img->Top() + img->Height() + listing->QRTitle->Height() + 5);
            EXPECT_EQ(listing->QRTitle->Top(), listing->Title->Height() - listing->QRTitle->Height());
        }
    }
    // The per-page logo: the title keeps none, the page header grows by the logo and 5.
    QImage image(200, 60, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    ASSERT_TRUE(image.save(logo, "BMP"));
    auto perPage = T_StdListingForm::Create<TCropAreaListing>(
        [](TCropAreaListing &l) { l.QRReportLogoPerPage->SetEnabled(true); });
    EXPECT_FALSE(perPage->QRReportLogo->Enabled());
    // 24 is the header's height without a logo, as the last check of this test shows, so a logo 60
    // high makes it 89.
    EXPECT_EQ(perPage->PageHeaderBand->Height(), 24 + 60 + 5);
    // The switch on but no file: the title band shrinks to the title's height and 5.
    QFile::remove(logo);
    auto without = T_StdListingForm::Create<TCropAreaListing>();
    EXPECT_EQ(without->QRReportLogo->Height(), 0);
    EXPECT_EQ(without->QRTitle->Top(), without->QRReportLogo->Top());
    EXPECT_EQ(without->Title->Height(), without->QRTitle->Top() + without->QRTitle->Height() + 5);
    EXPECT_EQ(without->PageHeaderBand->Height(), 24);
    Global::SetProgramFolder(QString());
}

TEST_F(StdListingTest, BeforePreviewMasksTakeTheCurrencySymbolButTradingNamesStay)
{
    AddCropRows(1, 1, 1);
    SysUtils::FormatSettings().CurrencyString = QStringLiteral("R");
    auto listing = T_StdListingForm::Create<TCropAreaListing>([](TCropAreaListing &l) {
        l.GrandTotal->SetMask(QStringLiteral("$#,##0.00"));
        l.TradingName->SetCaption(QStringLiteral("$ Farms"));
    });
    // Creating the form puts the client's name in this caption, so the "$" is set again here;
    // otherwise the preview would have no "$" to leave alone.
    listing->TradingName->SetCaption(QStringLiteral("$ Farms"));
    listing->QR.Preview();
    // The "$" of a mask is exchanged for the currency string at the preview, so "$#,##0.00"
    // becomes "R#,##0.00" and the area of 11 prints as R11.00.
    EXPECT_EQ(listing->GrandTotal->Mask(), QStringLiteral("R#,##0.00"));
    EXPECT_EQ(BandTexts(Recorder->Pages.Pages.front(), QStringLiteral("Summary"))[1], QStringLiteral("R11.00"));
    EXPECT_EQ(listing->TradingName->Caption(), QStringLiteral("$ Farms"));
    // The format settings are shared by the whole program, so the changed currency symbol is put
    // back before other tests format their numbers.
    TestSupport::PinFormatSettings();
}

TEST_F(StdListingTest, BusinessUnitGroupCanBeTakenOut)
{
    // The flag must be set before the listing is created, because the group takes its expression
    // from it then.
    ReportSelections::GroupByBusinessUnit = true;
    auto listing = T_StdListingForm::Create<TCropAreaListing>();
    EXPECT_EQ(listing->GroupBusinessUnit->Expression(), QStringLiteral("Qry.BusinessUnit"));
    listing->DisableBusinessUnitGroup();
    // Taking the group out also clears the shared flag, not just this listing's bands, so other
    // code that reads the flag sees the grouping as off.
    EXPECT_FALSE(ReportSelections::GroupByBusinessUnit);
    EXPECT_FALSE(listing->GroupBusinessUnit->Enabled());
    EXPECT_EQ(listing->GroupBusinessUnit->Height(), 0);
    EXPECT_TRUE(listing->GroupBusinessUnit->Expression().isEmpty());
    EXPECT_FALSE(listing->GroupBusinessUnitFooter->Enabled());
    EXPECT_EQ(listing->GroupBusinessUnitFooter->Height(), 0);
}

TEST_F(StdListingTest, WrappedLinesAndMemoHeights)
{
    auto listing = T_StdListingForm::Create<TCropAreaListing>();
    auto *label = new TQRLabel(listing->Details, QStringLiteral("lblWrap"));
    const QFont font = label->Font();
    const double two = QRPaint::TextWidth(font, QStringLiteral("Paddock Paddock"));
    // Cutting to a whole number and adding 2 leaves more than 1 to spare, so two words always fit
    // on a line and a third never does. Five words therefore take 2 + 2 + 1, three lines.
    label->SetWidth(int(two) + 2);
    struct TCase {
        const char *Caption;
        int Lines;
    } cases[] = {{"", 0},
                 {"Paddock", 1},
                 {"Paddock Paddock", 1},
                 {"Paddock Paddock Paddock", 2},
                 {"Paddock Paddock Paddock Paddock Paddock", 3},
                 {"Paddock\nPaddock", 2},
                 {"Supercalifragilisticexpialidociousness", 1}, // one word wider than the label
                 {"Supercalifragilisticexpialidociousness Paddock", 2}};
    for (const auto &c : cases) {
        // A line feed starts a new line even where there is room. A word wider than the label is
        // not split and counts as one line, and the next word then goes to a second.
        label->SetCaption(QString::fromLatin1(c.Caption));
        EXPECT_EQ(listing->CountWrappedLines(label), c.Lines) << c.Caption;
    }
    auto *memo = new TQRMemo(listing->Details, QStringLiteral("memo"));
    // A memo with no lines has no height, but one holding a single empty line takes a full line,
    // so blank lines between texts keep their space.
    EXPECT_EQ(listing->MemoTextHeight(memo), 0);
    memo->SetLines({QString()});
    const int w = listing->MemoTextHeight(memo);
    EXPECT_EQ(w, int(QRPaint::LineHeight(memo->Font())));
    EXPECT_GT(w, 0);
    memo->SetLines({QStringLiteral("North"), QString(), QStringLiteral("South")});
    // The product is cut to a whole number once, at the end. With a line height of 15.6, three
    // lines give 46, where cutting each line first would give 45.
    EXPECT_EQ(listing->MemoTextHeight(memo), int(3 * QRPaint::LineHeight(memo->Font())));
}

// A query with the columns K1 ... K10 (and the nutrient IDs 1 and 2) for the run-time columns.
class BuildColumnsTest : public StdListingTest {
protected:
    std::unique_ptr<TCropAreaListing> Listing(int leftEdge)
    {
        // The bands are emptied first because other controls would also push the columns to the
        // right. Deleting a control takes it out of its band's list, which is what ends the loop.
        auto l = T_StdListingForm::Create<TCropAreaListing>([leftEdge](TCropAreaListing &l) {
            // Only the one control that sets the left edge (Left + Width x 1.1).
            for (TQRCustomBand *band :
                 {static_cast<TQRCustomBand *>(l.ColHead), static_cast<TQRCustomBand *>(l.Details)})
                while (!band->Printables().empty())
                    delete band->Printables().front();
            auto *p = new TQRLabel(l.Details, QStringLiteral("lblPdk"));
            // This turns the rule Left + Width x 1.1 round. For a left edge of 100 the width is
            // 91, and 91 x 1.1 = 100.1; for 300 it is 273, giving 300.3.
            p->SetBounds(0, 2, int(std::ceil(leftEdge / 1.1)), 17);
            QString sql = QStringLiteral("SELECT Pdk");
            for (int k = 1; k <= 10; ++k)
                sql += QStringLiteral(", %1 AS K%1").arg(k);
            // The numeric names stand in brackets because plain SQL would read 1 and 2 as values,
            // not as column names.
            l.Qry->SetSQL(sql + QStringLiteral(", 5 AS [1], 6 AS [2] FROM PdkStats"));
        });
        // The query is opened before any columns are built, because keys without a field in the
        // data set are dropped.
        l->Qry->Open();
        return l;
    }
    static QList<int> Lefts(TQRCustomBand *band, const QString &prefix)
    {
        QList<int> lefts;
        for (TQRPrintable *p : band->Printables())
            if (p->Name().startsWith(prefix))
                lefts << p->Left();
        return lefts;
    }
    static QStringList Keys(int n)
    {
        QStringList keys;
        for (int k = 1; k <= n; ++k)
            keys << QStringLiteral("K%1").arg(k);
        return keys;
    }
    void Build(TCropAreaListing &l, const QStringList &keys, bool landscape, const QString &table = QString(),
               bool shortNames = false)
    {
        // BuildColumns removes dropped keys from this list, so it is filled afresh from the
        // caller's keys for every build.
        l.ColumnList.Clear();
        for (const QString &k : keys)
            l.ColumnList.Add(k);
        // 45 is the least column width and 80 the space kept free at the right of the page. Each
        // "$" in the expressions stands for the column's field in brackets, so Sum($) becomes
        // Sum([1]) for nutrient 1.
        l.BuildColumns(&l.QR, l.ColumnList, l.ColHead, l.Details, nullptr, l.PdkFooter, l.Footer, l.Summary, shortNames,
                       table, QStringLiteral("#,##0.0"), QString(), QStringLiteral("Sum($)"),
                       QStringLiteral("if(AArea <> 0,Sum($),0)"), QStringLiteral("sum( $ ) "), 45, 80, landscape, false,
                       false);
    }
};

TEST_F(BuildColumnsTest, ColumnsOfTheWorkedExampleAndWhenTheyDoNotFit)
{
    // The width is the free space shared out, less a gap of 5. From 100 in portrait: (794 - 80 -
    // 100) / 10 = 61, less 5 is 56. From 300 that gives 36, below 45, so the page turns: (1123 -
    // 80 - 300) / 10 = 74, less 5 is 69. Where it may not turn, columns of 45 step by 50 and 8 fit
    // into the 414 free.
    struct TCase {
        const char *Name;
        int LeftEdge;
        bool Landscape;
        int Width;
        int FirstLeft, Count;
        TPrinterOrientation Orientation;
        int Notes;
    } cases[] = {
        {"ten keys from 100", 100, true, 56, 100, 10, poPortrait, 0},
        {"too narrow turns to landscape", 300, true, 69, 300, 10, poLandscape, 0},
        {"too narrow without landscape: minimum width, a note, rightmost keys left out", 300, false, 45, 300, 8,
         poPortrait, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // All cases share one message list, so it is emptied for the count of notes to belong to
        // this case.
        Shell.Messages.clear();
        auto l = Listing(c.LeftEdge);
        Build(*l, Keys(10), c.Landscape);
        EXPECT_EQ(l->QR.Orientation(), c.Orientation);
        const QList<int> lefts = Lefts(l->ColHead, QStringLiteral("lblCol"));
        ASSERT_EQ(lefts.size(), c.Count);
        for (int i = 0; i < c.Count; ++i)
            EXPECT_EQ(lefts[i], c.FirstLeft + i * (c.Width + 5)) << i;
        EXPECT_EQ(Lefts(l->Details, QStringLiteral("txtCol")), lefts);
        // The column header was emptied beforehand, so its first control is the first column
        // built.
        EXPECT_EQ(l->ColHead->Printables().front()->Width(), c.Width);
        ASSERT_EQ(Shell.Messages.size(), c.Notes);
        if (c.Notes) {
            EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Please Note"));
            EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Some data could not be displayed.\n\n"
                                                             "Please adjust your selections to fit all columns."));
        }
    }
    // The worked example: the tenth column ends at 705, within 794 - 80.
    auto l = Listing(100);
    Build(*l, Keys(10), true);
    EXPECT_EQ(Lefts(l->ColHead, QStringLiteral("lblCol")).back() + 56, 705);
}

TEST_F(BuildColumnsTest, HeadingsFieldsAndTotalsOfEachColumn)
{
    // Keys are looked up by nutrient name, and the ID found is the name of the field: Nitrogen
    // leads to [1]. Phosphorus has no short name, so its heading is the name cut to six letters,
    // "Phosph". Sulphur is in the table, but the query has no field [3].
    ExecAll(QStringLiteral("INSERT INTO MasterNutrients (NutrientID, Nutrient, ShortName) VALUES (1, 'Nitrogen', 'N'), "
                           "(2, 'Phosphorus', NULL), (3, 'Sulphur', 'S')"));
    auto l = Listing(100);
    // A key not in the look-up table ("na") and one whose field the dataset lacks are dropped; the spacer stays.
    Build(*l,
          {QStringLiteral("Nitrogen"), QStringLiteral("Boron"), T_StdListingForm::SpacerKey,
           QStringLiteral("Phosphorus"), QStringLiteral("Sulphur")},
          true, QStringLiteral("MasterNutrients"), true);
    QStringList headings, fields, footer;
    for (TQRPrintable *p : l->ColHead->Printables())
        headings << static_cast<TQRLabel *>(p)->Caption();
    // The band also holds the plain label that sets the left edge, so controls that are not data
    // fields are passed over.
    for (TQRPrintable *p : l->Details->Printables())
        if (auto *t = dynamic_cast<TQRDBText *>(p))
            fields << t->DataField();
    for (TQRPrintable *p : l->Footer->Printables())
        if (auto *e = dynamic_cast<TQRExpr *>(p); e && e->Name().startsWith(QLatin1String("exprCol")))
            footer << e->Expression();
    EXPECT_EQ(headings, QStringList({QStringLiteral("N"), QString(), QStringLiteral("Phosph")}));
    // The spacer has a blank heading and nothing under it.
    EXPECT_EQ(fields, QStringList({QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(footer,
              QStringList({QStringLiteral("if(AArea <> 0,Sum([1]),0)"), QStringLiteral("if(AArea <> 0,Sum([2]),0)")}));
    // Boron and Sulphur are taken out of the list itself, so of the five keys three stay, the
    // spacer among them.
    EXPECT_EQ(l->ColumnList.Count(), 3);
    const QList<int> heads = Lefts(l->ColHead, QStringLiteral("lblCol"));
    ASSERT_EQ(heads.size(), 3);
    // The spacer takes up the middle place, so the totals stand under the first and third headings
    // and there is none under heads[1].
    EXPECT_EQ(Lefts(l->Summary, QStringLiteral("exprCol")), QList<int>({heads[0], heads[2]}));
    EXPECT_TRUE(Lefts(l->Summary, QStringLiteral("exprCol")).size() == 2);
    // A heading of "xx", a code character and a name.
    auto x = Listing(100);
    // The query is closed and opened again so that its fields are those of the new SQL.
    x->Qry->Close();
    x->Qry->SetSQL(QStringLiteral("SELECT Pdk, 1 AS xxZZinc FROM PdkStats"));
    x->Qry->Open();
    Build(*x, {QStringLiteral("xxZZinc")}, true);
    // After "xx" the next character is the code and the rest the name: "xxZZinc" splits into "Z"
    // and "Zinc", printed as "Zinc (Z)".
    EXPECT_EQ(static_cast<TQRLabel *>(x->ColHead->Printables().back())->Caption(), QStringLiteral("Zinc (Z)"));
    // Every key dropped: nothing built, no note.
    auto none = Listing(100);
    const size_t before = none->ColHead->Printables().size();
    Build(*none, {QStringLiteral("Boron"), QStringLiteral("Copper")}, true);
    EXPECT_EQ(none->ColHead->Printables().size(), before);
    // The messages are not cleared in this test, so this also shows that the two builds above
    // dropped their keys without a note.
    EXPECT_TRUE(Shell.Messages.isEmpty());
}

} // namespace
