// A page's packed items give back exactly the items put in: places to the last bit, texts, shared styles and
// graphics, also on a page with more distinct places than the packed form indexes; the writers read pages
// without making their items whole.
#include "platform/db/MemTable.h"
#include "platform/report/QRExport.h"
#include "platform/report/QRPrepared.h"
#include "tests/platform/report/SampleListing.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

namespace {

std::shared_ptr<const TQRItemStyle> Style(bool bold, int alignment)
{
    TQRItemStyle st;
    st.Font = QRPaint::DefaultFont();
    st.Font.setBold(bold);
    st.Alignment = alignment;
    st.Band = QStringLiteral("Details");
    return std::make_shared<const TQRItemStyle>(std::move(st));
}

TQRPageItem Item(TQRItemKind kind, const QRectF &rect, const QString &text,
                 std::shared_ptr<const TQRItemStyle> style)
{
    TQRPageItem it;
    it.Kind = kind;
    it.Rect = rect;
    it.Text = text;
    it.Style = std::move(style);
    return it;
}

} // namespace

TEST(PageItems, ItemsComeBackAsTheyWereAddedWithTheirSharedStylesAndGraphics)
{
    const auto plain = Style(false, 0), bold = Style(true, 1);
    // 10 mm is not a float: the place must come back to the last bit.
    const double mm10 = 10 / 25.4 * 96;
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(Qt::red);
    TQRPageItem picture = Item(ikImage, QRectF(mm10, mm10, 40, 30), QString(), plain);
    picture.SetImage(image);
    TQRPageItem wrapped = Item(ikText, QRectF(20, 40.25, 65, 12.8125), QStringLiteral("second line"), plain);
    wrapped.LineKind = 1;
    wrapped.BandPrint = 123456;
    wrapped.Reprint = true;
    const std::vector<TQRPageItem> items = {
        Item(ikText, QRectF(mm10, 1.0 / 3, 100, 12.8125), QStringLiteral("Paddock"), plain),
        Item(ikText, QRectF(mm10 + 200, 1.0 / 3, 100, 12.8125), QStringLiteral("1,234.50"), bold),
        wrapped,
        Item(ikText, QRectF(-0.0, 0, 0, 0), QString(), plain),
        Item(ikText, QRectF(5, 6, 7, 8), QStringLiteral("Höhe 𝄞 漢字"), nullptr),
        Item(ikLine, QRectF(QPointF(mm10, 60), QPointF(700, 60)), QString(), bold),
        picture,
        Item(ikRect, QRectF(1e5 + 0.1, 2, 3, 4), QString(), plain),
    };

    TQRPage page;
    for (size_t i = 0; i < items.size(); ++i) {
        page.Items.push_back(items[i]);
        // A finished page gets its room freed; adding after that still finds the page's places.
        if (i == 3)
            page.Items.shrink_to_fit();
    }
    ASSERT_EQ(page.Items.size(), items.size());
    // By value (the writers) and by reference (kept as long as the page does not change).
    const TQRPageItem *first = &page.Items[0];
    size_t i = 0;
    for (const TQRPageItem &got : page.Items.Values()) {
        const TQRPageItem &want = items[i];
        SCOPED_TRACE(i);
        EXPECT_TRUE(got == want);
        EXPECT_TRUE(page.Items[i] == want);
        EXPECT_EQ(got.Rect, want.Rect);
        EXPECT_EQ(std::signbit(got.Rect.x()), std::signbit(want.Rect.x()));
        EXPECT_EQ(got.Style, want.Style);
        EXPECT_EQ(got.Graphic, want.Graphic);
        EXPECT_EQ(page.Items.KindAt(i), want.Kind);
        EXPECT_EQ(page.Items.RectAt(i), want.Rect);
        ++i;
    }
    EXPECT_EQ(i, items.size());
    EXPECT_EQ(&page.Items[0], first);
    EXPECT_EQ(page.Items.end() - page.Items.begin(), std::ptrdiff_t(items.size()));
    EXPECT_EQ(page.Items[2].BandPrint, 123456);
    EXPECT_TRUE(page.Items[2].Reprint);
    EXPECT_EQ(page.Items[6].Image(), image);
    EXPECT_EQ(page.Texts(), (QStringList{QStringLiteral("Paddock"), QStringLiteral("1,234.50"),
                                         QStringLiteral("second line"), QString(), QStringLiteral("Höhe 𝄞 漢字")}));
    EXPECT_THROW(page.Items.at(items.size()), std::out_of_range);

    TQRPage copy = page;
    EXPECT_TRUE(copy == page);
    EXPECT_TRUE(copy.Items.back() == items.back());
    copy.Items.push_back(items[0]);
    EXPECT_FALSE(copy == page);
    EXPECT_TRUE(copy.Items.back() == items[0]);
    copy.Items.clear();
    EXPECT_TRUE(copy.Items.empty());
    copy.Items.push_back(items[1]);
    EXPECT_TRUE(copy.Items[0] == items[1]);
}

TEST(PageItems, APageWithMoreDistinctPlacesThanAnIndexHoldsKeepsThemAll)
{
    const auto style = Style(false, 0);
    TQRPage page;
    constexpr int kCount = 70000;
    for (int i = 0; i < kCount; ++i)
        page.Items.push_back(
            Item(ikText, QRectF(i * 0.01, i * 0.5, 65, 12.8125), QString::number(i), i % 2 ? style : nullptr));
    page.Items.shrink_to_fit();
    ASSERT_EQ(page.Items.size(), size_t(kCount));
    for (int i : {0, 1, 32766, 32767, 32768, 40000, kCount - 2, kCount - 1}) {
        SCOPED_TRACE(i);
        const TQRPageItem it = page.Items.Item(size_t(i));
        EXPECT_EQ(it.Rect, QRectF(i * 0.01, i * 0.5, 65, 12.8125));
        EXPECT_EQ(it.Text, QString::number(i));
        EXPECT_EQ(it.Style, i % 2 ? style : nullptr);
    }
}

// A finished page keeps each field in the bytes its largest value needs: values from none to four bytes, band
// counts either side of zero, long texts, and text beyond Latin-1 come back as they went in, also once more is
// added to the page.
TEST(PageItems, AFinishedPageGivesBackEveryFieldWhateverItsSize)
{
    const auto style = Style(false, 0);
    const auto item = [&](double x, const QString &text, int bandPrint, quint8 lineKind = 0) {
        TQRPageItem it = Item(ikText, QRectF(x, 2 * x, 65, 12.8125), text, style);
        it.BandPrint = bandPrint;
        it.LineKind = lineKind;
        return it;
    };
    const QString longText(300, QLatin1Char('x'));
    std::vector<TQRPageItem> manyPlaces, bigPage;
    for (int i = 0; i < 300; ++i)
        manyPlaces.push_back(item(i, QStringLiteral("Höhe %1").arg(i), 100000 + i, quint8(i % 3)));
    for (int i = 0; i < 300; ++i)
        bigPage.push_back(item(1, longText, 7));
    const struct {
        const char *Name;
        std::vector<TQRPageItem> Items;
    } cases[] = {
        {"every field zero", {TQRPageItem(), TQRPageItem()}},
        {"band counts either side of zero", {item(1, QStringLiteral("a"), -5), item(1, QString(), 2147483647)}},
        {"more places than a byte indexes", manyPlaces},
        {"more text than two bytes reach", bigPage},
        {"text beyond Latin-1", {item(1, QStringLiteral("Höhe"), 1), item(2, QStringLiteral("𝄞 漢字"), 2)}},
    };
    const auto file = std::make_shared<TQRPageFile>();
    for (const auto &c : cases)
        for (const bool spilled : {false, true}) {
            SCOPED_TRACE(c.Name);
            SCOPED_TRACE(spilled ? "spilled to the page file" : "held");
            TQRPage page;
            for (const TQRPageItem &it : c.Items)
                page.Items.push_back(it);
            page.Items.shrink_to_fit();
            if (spilled)
                page.Items.Spill(file);
            EXPECT_EQ(page.Items.Spilled(), spilled);
            ASSERT_EQ(page.Items.size(), c.Items.size());
            for (size_t i = 0; i < c.Items.size(); ++i) {
                EXPECT_TRUE(page.Items.Item(i) == c.Items[i]) << i;
                EXPECT_EQ(page.Items.KindAt(i), c.Items[i].Kind);
                EXPECT_EQ(page.Items.RectAt(i), c.Items[i].Rect);
            }
            const TQRPage copy = page;
            EXPECT_TRUE(copy == page);
            page.Items.push_back(c.Items.front());
            ASSERT_EQ(page.Items.size(), c.Items.size() + 1);
            for (size_t i = 0; i < c.Items.size(); ++i)
                EXPECT_TRUE(page.Items.Item(i) == c.Items[i]) << i;
            EXPECT_TRUE(page.Items.Item(c.Items.size()) == c.Items.front());
            EXPECT_FALSE(page.Items.Spilled());
            EXPECT_TRUE(copy.Items.Item(0) == c.Items.front());
        }
}

namespace {

int OpenFiles()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size());
}

// The temp folder for one test.
class TTempFolder {
public:
    explicit TTempFolder(const QString &path) : FOld(qgetenv("TMPDIR")) { qputenv("TMPDIR", QFile::encodeName(path)); }
    ~TTempFolder() { qputenv("TMPDIR", FOld); }

private:
    QByteArray FOld;
};

} // namespace

// A long report's pages beyond the first ones go to its page file: nothing shows in the temp folder, the pages
// read back, save and export as the same report held whole in memory, the file goes with the last page kept
// in it, and a temp folder that cannot take the file is a clear error.
TEST(PageItems, ALongReportKeepsItsLaterPagesInItsPageFile)
{
    TestSupport::PinFormatSettings();
    const auto rows = SampleTable(2, 2, 300);
    TSampleListing listing(rows.get());
    QTemporaryDir temp;
    const TTempFolder folder(temp.path());
    const int filesBefore = OpenFiles();

    TPreparedReport spilled, held;
    spilled.PagesHeld = 5;
    held.PagesHeld = 1000;
    listing.QR.PrepareTo(spilled);
    listing.QR.PrepareTo(held);
    ASSERT_GT(spilled.PageCount(), 10);
    for (int p = 0; p < spilled.PageCount(); ++p) {
        EXPECT_EQ(spilled.Pages[size_t(p)].Items.Spilled(), p >= 5) << p;
        EXPECT_FALSE(held.Pages[size_t(p)].Items.Spilled()) << p;
    }
    EXPECT_TRUE(QDir(temp.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    EXPECT_EQ(OpenFiles(), filesBefore + 1);
    EXPECT_TRUE(spilled == held);
    EXPECT_EQ(spilled.SaveToBytes(), held.SaveToBytes());
    QTemporaryDir out;
    for (const TPreparedReport *r : {&spilled, &held})
        QRExport::ExportCSV(*r, out.filePath(r == &spilled ? QStringLiteral("spilled.csv") : QStringLiteral("held.csv")));
    QFile a(out.filePath(QStringLiteral("spilled.csv"))), b(out.filePath(QStringLiteral("held.csv")));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
    EXPECT_EQ(QRPaint::RenderPage(spilled.Pages.back(), 48), QRPaint::RenderPage(held.Pages.back(), 48));
    // A loaded saved report holds its pages the same way.
    TPreparedReport loaded;
    loaded.PagesHeld = 5;
    loaded.LoadFromBytes(held.SaveToBytes());
    EXPECT_TRUE(loaded.Pages.back().Items.Spilled());
    EXPECT_TRUE(loaded == held);

    // A page kept elsewhere keeps its file; the last one going closes it.
    const int files = OpenFiles();
    TQRPage kept = spilled.Pages.back();
    spilled.Clear();
    loaded.Clear();
    EXPECT_EQ(OpenFiles(), files - 1);
    EXPECT_TRUE(kept == held.Pages.back());
    kept.Items.clear();
    EXPECT_EQ(OpenFiles(), files - 2);

    const TTempFolder missing(temp.filePath(QStringLiteral("missing")));
    TPreparedReport failed;
    failed.PagesHeld = 5;
    try {
        listing.QR.PrepareTo(failed);
        ADD_FAILURE() << "no error";
    } catch (const EFCreateError &e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot make the report's page file in the folder \"%1\".")
                                               .arg(QDir::toNativeSeparators(temp.filePath(QStringLiteral("missing"))))))
            << e.Message().toStdString();
    }
    EXPECT_EQ(failed.PageCount(), 0);
}

TEST(PageItems, PaintingSavingAndEveryExportLeaveThePagesPacked)
{
    TestSupport::PinFormatSettings();
    const auto rows = SampleTable(2, 2, 40);
    TSampleListing listing(rows.get());
    listing.QR.Prepare();
    const TPreparedReport &pages = listing.QR.PreparedPages();
    ASSERT_GT(pages.PageCount(), 2);

    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("listing"));
    QRExport::ExportPDF(pages, base + QStringLiteral(".pdf"), {});
    QRExport::ExportCSV(pages, base + QStringLiteral(".csv"));
    QRExport::ExportXLSX(pages, base + QStringLiteral(".xlsx"));
    QRExport::ExportText(pages, base + QStringLiteral(".txt"));
    QRExport::ExportHTML(pages, base + QStringLiteral(".html"));
    QRExport::ExportRTF(pages, base + QStringLiteral(".rtf"));
    EXPECT_FALSE(QRExport::ExportJPEG(pages, base + QStringLiteral(".jpg")).isEmpty());
    TPreparedReport loaded;
    loaded.LoadFromBytes(pages.SaveToBytes());
    EXPECT_TRUE(loaded == pages);
    EXPECT_FALSE(QRPaint::RenderPage(pages.Pages[0], 96).isNull());
    for (const TQRPage &page : pages.Pages)
        EXPECT_FALSE(page.Items.MadeWhole());
    for (const TQRPage &page : loaded.Pages)
        EXPECT_FALSE(page.Items.MadeWhole());

    // Reference access makes one page whole, the same items as by value.
    const TQRPage &first = pages.Pages[0];
    ASSERT_FALSE(first.Items.empty());
    EXPECT_TRUE(first.Items.front() == first.Items.Item(0));
    EXPECT_TRUE(first.Items.MadeWhole());
    EXPECT_FALSE(pages.Pages[1].Items.MadeWhole());
}
