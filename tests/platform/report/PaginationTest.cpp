// The engine's event order, pagination (moving and splitting bands, child bands, options) and composites, on
// small synthetic reports over memory tables.
#include "platform/db/MemTable.h"
#include "platform/report/QRExport.h"
#include "platform/report/QuickRpt.h"
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFontInfo>

#include <cmath>
#include <memory>
#include <set>

namespace {

std::unique_ptr<TMemTable> Table(const QList<QVariantList> &rows)
{
    auto t = std::make_unique<TMemTable>();
    t->FieldDefs().Add(QStringLiteral("Farm"), ftString, 20);
    t->FieldDefs().Add(QStringLiteral("Pdk"), ftString, 20);
    t->FieldDefs().Add(QStringLiteral("Area"), ftFloat);
    t->FieldDefs().Add(QStringLiteral("Notes"), ftMemo);
    t->CreateTable();
    for (const QVariantList &r : rows)
        t->AppendRecord(r);
    return t;
}

// Records every event of a report with two groups, naming the band and the record.
struct TEventReport {
    explicit TEventReport(TDataSet *ds)
    {
        report.SetDataSet(ds);
        auto band = [&](TQRCustomBand *b) {
            b->SetHeight(20);
            b->BeforePrint = [this](TQRCustomBand *s, bool &) { log << "before " + s->Name() + Rec(); };
            b->AfterPrint = [this](TQRCustomBand *s, bool printed) {
                log << QStringLiteral("after %1%2").arg(s->Name(), printed ? QString() : QStringLiteral(" refused"));
            };
            return b;
        };
        band(new TQRBand(&report, rbPageHeader, QStringLiteral("PageHeader")));
        band(new TQRBand(&report, rbTitle, QStringLiteral("Title")));
        band(new TQRBand(&report, rbColumnHeader, QStringLiteral("ColHead")));
        auto *farm = static_cast<TQRGroup *>(band(new TQRGroup(&report, QStringLiteral("FarmHeader"))));
        farm->SetExpression(QStringLiteral("Farm"));
        auto *pdk = static_cast<TQRGroup *>(band(new TQRGroup(&report, QStringLiteral("PdkHeader"))));
        pdk->SetExpression(QStringLiteral("Pdk"));
        detail = band(new TQRBand(&report, rbDetail, QStringLiteral("Detail")));
        auto *child = new TQRChildBand(&report, QStringLiteral("DetailChild"));
        band(child);
        child->SetParentBand(detail);
        pdk->SetFooterBand(band(new TQRBand(&report, rbGroupFooter, QStringLiteral("PdkFooter"))));
        farm->SetFooterBand(band(new TQRBand(&report, rbGroupFooter, QStringLiteral("FarmFooter"))));
        band(new TQRBand(&report, rbSummary, QStringLiteral("Summary")));
        band(new TQRBand(&report, rbPageFooter, QStringLiteral("PageFooter")));
        report.BeforePrint = [this](TQuickRep *, bool &) { log << QStringLiteral("report start"); };
        report.OnStartPage = [this](TQuickRep *r) { log << QStringLiteral("start page %1").arg(r->PageNumber()); };
        report.OnEndPage = [this](TQuickRep *r) { log << QStringLiteral("end page %1").arg(r->PageNumber()); };
    }
    QString Rec() const
    {
        TDataSet *ds = report.DataSet();
        return ds->Eof() ? QString() : QStringLiteral(" @") + ds->FieldByName(QStringLiteral("Pdk"))->AsString();
    }
    TQuickRep report;
    TQRCustomBand *detail;
    QStringList log;
};

QStringList Texts(const TPreparedReport &pages, int page)
{
    return pages.Pages[size_t(page)].Texts();
}

// The report's pages as a PDF reader sees them: written to PDF, read back with pdftotext.
std::vector<QStringList> PdfPages(TQuickRep &report, const QString &name)
{
    report.Prepare();
    const QString pdf = QDir(TestSupport::SandboxDir()).filePath(name + QStringLiteral(".pdf"));
    QRExport::ExportPDF(report.PreparedPages(), pdf, {});
    return ReportTest::PdfPageTexts(pdf);
}

// The 1-based pages a line of text is on.
std::vector<int> PagesOf(const std::vector<QStringList> &pages, const QString &text)
{
    std::vector<int> out;
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i].contains(text))
            out.push_back(int(i) + 1);
    return out;
}

QStringList Numbered(const QString &prefix, int count)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << prefix.arg(i);
    return out;
}

} // namespace

TEST(ReportPagination, EventOrderOfADatasetDrivenReport)
{
    auto ds = Table({{"A", "P1", 1.0, ""}, {"A", "P2", 2.0, ""}, {"B", "P3", 3.0, ""}});
    TEventReport r(ds.get());
    // The detail refuses the second record: it takes no space and its child does not print.
    r.detail->BeforePrint = [&](TQRCustomBand *s, bool &print) {
        r.log << "before " + s->Name() + r.Rec();
        print = r.Rec() != QStringLiteral(" @P2");
    };
    r.report.Prepare();
    const QStringList expected = {
        "report start", "start page 1", "before PageHeader @P1", "after PageHeader", "before Title @P1", "after Title",
        "before ColHead @P1", "after ColHead",
        // Record 1: headers outermost first, then the detail and its child.
        "before FarmHeader @P1", "after FarmHeader", "before PdkHeader @P1", "after PdkHeader", "before Detail @P1",
        "after Detail", "before DetailChild @P1", "after DetailChild",
        // Record 2: the paddock changed: its footer on the record its group ended with, its header, the refused
        // detail.
        "before PdkFooter @P1", "after PdkFooter", "before PdkHeader @P2", "after PdkHeader", "before Detail @P2",
        "after Detail refused",
        // Record 3: both changed: footers innermost first, on the last record of their groups, headers outermost
        // first.
        "before PdkFooter @P2", "after PdkFooter", "before FarmFooter @P2", "after FarmFooter", "before FarmHeader @P3",
        "after FarmHeader", "before PdkHeader @P3", "after PdkHeader", "before Detail @P3", "after Detail",
        "before DetailChild @P3", "after DetailChild",
        // After the last record: all footers, the summary, the page footer, the page end.
        "before PdkFooter", "after PdkFooter", "before FarmFooter", "after FarmFooter", "before Summary",
        "after Summary", "before PageFooter", "after PageFooter", "end page 1"};
    EXPECT_EQ(r.log, expected);
    EXPECT_EQ(r.detail->PrintCount(), 2);
}

TEST(ReportPagination, BandsMoveToANewPageAndStretchedBandsSplitBetweenLines)
{
    // Twelve records of 100 units on a page with room for 9 after the header: a new page, header repeated.
    QList<QVariantList> rows;
    for (int i = 1; i <= 12; ++i)
        rows << QVariantList{"A", QStringLiteral("P%1").arg(i), double(i), QString()};
    // The last record's memo is taller than a page.
    QStringList lines;
    for (int i = 1; i <= 120; ++i)
        lines << QStringLiteral("line %1").arg(i);
    rows.last()[3] = lines.join(QLatin1Char('\n'));
    auto ds = Table(rows);
    TQuickRep report;
    report.SetDataSet(ds.get());
    report.SetMargins(0, 0, 0, 0);
    auto *header = new TQRBand(&report, rbPageHeader, QStringLiteral("Header"));
    header->SetHeight(100);
    (new TQRLabel(header, QStringLiteral("Head")))->SetCaption(QStringLiteral("head"));
    auto *detail = new TQRBand(&report, rbDetail, QStringLiteral("Detail"));
    detail->SetHeight(100);
    auto *pdk = new TQRDBText(detail, QStringLiteral("Pdk"));
    pdk->SetDataField(QStringLiteral("Pdk"));
    auto *memo = new TQRDBText(detail, QStringLiteral("Notes"));
    memo->SetDataField(QStringLiteral("Notes"));
    memo->SetTop(20);
    memo->SetAutoSize(false);
    memo->SetAutoStretch(true);
    memo->SetWordWrap(true);
    memo->SetWidth(300);
    memo->SetHeight(0);
    report.Prepare();
    const TPreparedReport &pages = report.PreparedPages();
    // Page 1: 10 records fit (header 100 + 10 x 100 = 1100 <= 1123).
    EXPECT_EQ(Texts(pages, 0).first(), QStringLiteral("head"));
    EXPECT_EQ(Texts(pages, 0).size(), 11);
    // The memo record does not fit under P11: it moves to page 3, and being taller than a page it runs on over
    // the following pages, line after line, nothing lost.
    EXPECT_EQ(Texts(pages, 1), QStringList({"head", "P11"}));
    EXPECT_EQ(Texts(pages, 2).mid(0, 3), QStringList({"head", "P12", "line 1"}));
    // The items of a printable, over all its prints, share one style (font, colour, names): an item holds
    // little more than its text and place.
    QStringList printed;
    std::set<const TQRItemStyle *> styles;
    for (const TQRPage &p : pages.Pages)
        for (const TQRPageItem &it : p.Items) {
            if (it.Printable() == QStringLiteral("Notes"))
                printed << it.Text;
            if (it.Printable() == QStringLiteral("Pdk"))
                styles.insert(it.Style.get());
            EXPECT_LE(it.Rect.bottom(), 1123.01) << it.Text.toStdString();
        }
    EXPECT_EQ(printed, lines);
    EXPECT_EQ(styles.size(), 1u);
    EXPECT_GE(pages.PageCount(), 4);
    // Each continuation starts right under the page header.
    for (int p = 2; p < pages.PageCount(); ++p) {
        const TQRPage &page = pages.Pages[size_t(p)];
        ASSERT_GE(page.Items.size(), 2u);
        EXPECT_EQ(page.Items[0].Text, QStringLiteral("head"));
        EXPECT_NEAR(page.Items[1].Rect.top(), 100, 0.01);
    }
}

TEST(ReportPagination, PageOptionsForceNewPageAndCompositePageNumbers)
{
    auto ds = Table({{"A", "P1", 1.0, ""}, {"B", "P2", 2.0, ""}});
    auto make = [&](TQuickRep &r, const QString &name) {
        r.SetDataSet(ds.get());
        r.SetReportTitle(name);
        auto *header = new TQRBand(&r, rbPageHeader, QStringLiteral("Header"));
        auto *page = new TQRSysData(header, QStringLiteral("PageNo"));
        page->SetData(qrsPageNumber);
        page->SetPrefix(name + QStringLiteral(" page "));
        auto *group = new TQRGroup(&r, QStringLiteral("Farm"));
        group->SetExpression(QStringLiteral("Farm"));
        group->SetForceNewPage(true);
        auto *detail = new TQRBand(&r, rbDetail, QStringLiteral("Detail"));
        (new TQRDBText(detail, QStringLiteral("Pdk")))->SetDataField(QStringLiteral("Pdk"));
        auto *footer = new TQRBand(&r, rbPageFooter, QStringLiteral("Footer"));
        (new TQRLabel(footer, QStringLiteral("Foot")))->SetCaption(QStringLiteral("foot"));
    };
    TQuickRep one, two;
    make(one, QStringLiteral("one"));
    make(two, QStringLiteral("two"));
    // A new page for each group; page header on page 1 and footer on the last page are options.
    one.SetFirstPageHeader(false);
    one.SetLastPageFooter(false);
    one.Prepare();
    ASSERT_EQ(one.PreparedPages().PageCount(), 2);
    EXPECT_EQ(Texts(one.PreparedPages(), 0), QStringList({"P1", "foot"}));
    EXPECT_EQ(Texts(one.PreparedPages(), 1), QStringList({"one page 2", "P2"}));
    one.SetFirstPageHeader(true);
    one.SetLastPageFooter(true);

    // A composite prepares its reports into one page list, page numbers running through.
    TQRCompositeReport composite;
    int adds = 0;
    composite.OnAddReports = [&](TQRCompositeReport *c) {
        ++adds;
        c->Reports() = {&one, &two};
    };
    auto preview = std::make_shared<TRecordingPreview>();
    composite.SetPreviewHandler(preview);
    composite.Preview();
    EXPECT_EQ(adds, 1);
    ASSERT_EQ(preview->Pages.PageCount(), 4);
    EXPECT_EQ(preview->Progress, std::vector<int>({1, 2, 3, 4}));
    EXPECT_EQ(Texts(preview->Pages, 0).first(), QStringLiteral("one page 1"));
    EXPECT_EQ(Texts(preview->Pages, 2).first(), QStringLiteral("two page 3"));
    EXPECT_EQ(Texts(preview->Pages, 3), QStringList({"two page 4", "P2", "foot"}));
    // Printing a composite prints all its pages once more.
    auto printers = std::make_shared<TFakePrinters>();
    printers->Default = QStringLiteral("Office");
    QRPrinters::SetCurrent(printers);
    composite.Print();
    QRPrinters::SetCurrent(nullptr);
    ASSERT_EQ(printers->Printed.size(), 1u);
    EXPECT_EQ(printers->Printed[0], preview->Pages);
}

TEST(ReportPagination, PrintablesFoundByNameAndLaidOut)
{
    TQuickRep report;
    auto *band = new TQRBand(&report, rbSummary, QStringLiteral("Summary"));
    auto *label = new TQRLabel(band, QStringLiteral("lblTotal"));
    label->SetCaption(QStringLiteral("Totals :"));
    EXPECT_EQ(report.FindBand(QStringLiteral("summary")), band);
    EXPECT_EQ(report.FindPrintable(QStringLiteral("LBLTOTAL")), label);
    // 794 less two margins of 10 mm (37.8 units).
    EXPECT_EQ(band->Width(), 718);
    // A print hook changes the text; a right-aligned auto-sized label keeps its right edge; word wrap breaks at
    // blanks within the width; a disabled printable prints nothing; a label without auto-stretch shows what its
    // height holds.
    label->OnPrint = [](TQRPrintable *, QString &text) { text += QStringLiteral(" (all)"); };
    label->SetLeft(100);
    label->SetWidth(200);
    label->SetAlignment(taRightJustify);
    auto *wrapped = new TQRLabel(band, QStringLiteral("Wrapped"));
    wrapped->SetCaption(QStringLiteral("one two three four five six seven"));
    wrapped->SetAutoSize(false);
    wrapped->SetWordWrap(true);
    wrapped->SetAutoStretch(true);
    wrapped->SetWidth(int(QRPaint::TextWidth(QRPaint::DefaultFont(), QStringLiteral("one two three")) + 1));
    auto *hidden = new TQRLabel(band, QStringLiteral("Hidden"));
    hidden->SetCaption(QStringLiteral("hidden"));
    hidden->SetEnabled(false);
    auto *clipped = new TQRMemo(band, QStringLiteral("Clipped"));
    clipped->SetLines({"a", "b", "c"});
    clipped->SetHeight(int(std::ceil(QRPaint::LineHeight(QRPaint::DefaultFont()) * 2)));
    report.SetPrintIfEmpty(true);
    report.Prepare();
    const TQRPage &page = report.PreparedPages().Pages.at(0);
    EXPECT_EQ(page.Texts(), QStringList({"Totals : (all)", "one two three", "four five six", "seven", "a", "b"}));
    const TQRPageItem &total = page.Items[0];
    EXPECT_NEAR(total.Rect.right(), report.LeftMargin() + 300, 0.01);
    EXPECT_EQ(page.Items[2].LineKind, 1);
    // "Arial" is the metric-compatible Liberation Sans.
    EXPECT_EQ(QFontInfo(QRPaint::DefaultFont()).family(), QStringLiteral("Liberation Sans"));
    // Images keep their size unless stretched; shapes become lines and rectangles.
    auto *graphics = new TQRBand(&report, rbSummary, QStringLiteral("Graphics"));
    graphics->SetHeight(60);
    graphics->SetColor(Qt::yellow);
    auto *image = new TQRImage(graphics, QStringLiteral("Logo"));
    QImage logo(20, 10, QImage::Format_RGB32);
    logo.fill(Qt::red);
    image->SetPicture(logo);
    image->SetAutoSize(false);
    image->SetBounds(10, 5, 100, 50);
    auto *stretched = new TQRImage(graphics, QStringLiteral("Stretched"));
    stretched->SetPicture(logo);
    stretched->SetAutoSize(false);
    stretched->SetStretch(true);
    stretched->SetBounds(200, 5, 100, 50);
    auto *line = new TQRShape(graphics, QStringLiteral("Line"));
    line->SetShape(qrsHorLine);
    line->SetBounds(300, 0, 200, 10);
    report.Prepare();
    std::vector<TQRPageItem> items;
    for (const TQRPageItem &it : report.PreparedPages().Pages.at(0).Items)
        if (it.Band() == QStringLiteral("Graphics"))
            items.push_back(it);
    ASSERT_EQ(items.size(), 4u);
    const double x = report.LeftMargin();
    EXPECT_EQ(items[0].Kind, ikRect); // the band's colour
    EXPECT_EQ(items[0].Fill(), QColor(Qt::yellow));
    EXPECT_EQ(items[1].Rect.size(), QSizeF(20, 10));
    EXPECT_EQ(items[2].Rect.size(), QSizeF(100, 50));
    EXPECT_EQ(items[3].Kind, ikLine);
    EXPECT_EQ(items[3].Rect.left(), x + 300);
    EXPECT_EQ(items[3].Rect.right(), x + 500);
    // Deleting a printable takes it off its band.
    delete hidden;
    EXPECT_EQ(band->FindPrintable(QStringLiteral("Hidden")), nullptr);
}

// A fixed band taller than the page goes on over the next pages, keeping its layout: every label prints, on
// the page its place falls on, and no page is left holding only the page header.
TEST(ReportPagination, AFixedBandTallerThanThePageContinuesOnTheNextPages)
{
    auto ds = Table({{"A", "P1", 1.0, ""}, {"A", "P2", 2.0, ""}});
    TQuickRep report;
    report.SetDataSet(ds.get());
    report.SetMargins(0, 0, 0, 0);
    auto *header = new TQRBand(&report, rbPageHeader, QStringLiteral("Header"));
    header->SetHeight(100);
    (new TQRLabel(header, QStringLiteral("Head")))->SetCaption(QStringLiteral("page head"));
    auto *detail = new TQRBand(&report, rbDetail, QStringLiteral("Detail"));
    (new TQRDBText(detail, QStringLiteral("Pdk")))->SetDataField(QStringLiteral("Pdk"));
    auto *summary = new TQRBand(&report, rbSummary, QStringLiteral("Summary"));
    summary->SetHeight(2600);
    summary->SetColor(Qt::lightGray);
    summary->Frame().DrawLeft = true;
    // It does not fit under the details, so it starts page 2 under the header, where a page's body is 1023
    // high: its first 1023 units are on page 2. The label at 1015 runs across that cut and moves on whole,
    // starting page 3; the next cut is 1023 further (2038), so page 4 starts 62 above the label at 2100.
    const std::vector<std::pair<int, int>> labels = {{40, 2}, {1000, 2}, {1015, 3}, {1900, 3}, {2100, 4}, {2500, 4}};
    for (const auto &[top, page] : labels) {
        auto *l = new TQRLabel(summary, QStringLiteral("L%1").arg(top));
        l->SetCaption(QStringLiteral("summary at %1").arg(top));
        l->SetTop(top);
    }
    const std::vector<QStringList> pages = PdfPages(report, QStringLiteral("tall-fixed"));
    ASSERT_EQ(pages.size(), 4u);
    for (const auto &[top, page] : labels)
        EXPECT_EQ(PagesOf(pages, QStringLiteral("summary at %1").arg(top)), std::vector<int>({page})) << top;
    EXPECT_EQ(PagesOf(pages, QStringLiteral("page head")), std::vector<int>({1, 2, 3, 4}));
    EXPECT_EQ(PagesOf(pages, QStringLiteral("P2")), std::vector<int>({1}));
    // The band's fill and frame line are cut with it: a part on each page, none beyond the page.
    const TPreparedReport &prepared = report.PreparedPages();
    for (size_t p = 0; p < prepared.Pages.size(); ++p) {
        int fills = 0, lines = 0;
        for (const TQRPageItem &it : prepared.Pages[p].Items) {
            EXPECT_LE(std::max(it.Rect.bottom(), it.Rect.top()), 1123.01) << it.Text.toStdString();
            fills += it.Kind == ikRect && it.Band() == QStringLiteral("Summary");
            lines += it.Kind == ikLine && it.Band() == QStringLiteral("Summary");
        }
        EXPECT_EQ(fills, p == 0 ? 0 : 1) << p;
        EXPECT_EQ(lines, p == 0 ? 0 : 1) << p;
    }
    auto topOf = [&](int page, const QString &text) {
        for (const TQRPageItem &it : prepared.Pages[size_t(page)].Items)
            if (it.Text == text)
                return it.Rect.top();
        return -1.0;
    };
    EXPECT_NEAR(topOf(2, QStringLiteral("summary at 1015")), 100, 0.01);
    EXPECT_NEAR(topOf(3, QStringLiteral("summary at 2100")), 100 + 62, 0.01);
}

// Header bands split like the others: a title whose memo runs over several pages prints every line once, in
// order, each continuation under the page header; the column header follows the title's end.
TEST(ReportPagination, AStretchingMemoInTheTitleSplitsOverPages)
{
    auto ds = Table({{"A", "P1", 1.0, ""}});
    TQuickRep report;
    report.SetDataSet(ds.get());
    auto *header = new TQRBand(&report, rbPageHeader, QStringLiteral("Header"));
    (new TQRLabel(header, QStringLiteral("Head")))->SetCaption(QStringLiteral("page head"));
    auto *title = new TQRBand(&report, rbTitle, QStringLiteral("Title"));
    auto *memo = new TQRMemo(title, QStringLiteral("Memo"));
    memo->SetAutoStretch(true);
    memo->SetWidth(300);
    const QStringList lines = Numbered(QStringLiteral("title line %1"), 250);
    memo->SetLines(lines);
    auto *columns = new TQRBand(&report, rbColumnHeader, QStringLiteral("Columns"));
    (new TQRLabel(columns, QStringLiteral("Col")))->SetCaption(QStringLiteral("Paddock heading"));
    auto *detail = new TQRBand(&report, rbDetail, QStringLiteral("Detail"));
    (new TQRDBText(detail, QStringLiteral("Pdk")))->SetDataField(QStringLiteral("Pdk"));
    const std::vector<QStringList> pages = PdfPages(report, QStringLiteral("tall-title"));
    ASSERT_GE(pages.size(), 3u);
    int lastPage = 1;
    for (const QString &line : lines) {
        const std::vector<int> on = PagesOf(pages, line);
        ASSERT_EQ(on.size(), 1u) << line.toStdString();
        EXPECT_GE(on[0], lastPage) << line.toStdString();
        lastPage = on[0];
    }
    EXPECT_EQ(lastPage, int(pages.size()));
    for (const QStringList &page : pages)
        EXPECT_EQ(page.value(0), QStringLiteral("page head"));
    // The column header and the detail come after the title's last line, on its last page, and only there.
    const QStringList &last = pages.back();
    EXPECT_EQ(PagesOf(pages, QStringLiteral("Paddock heading")), std::vector<int>({lastPage}));
    EXPECT_GT(last.indexOf(QStringLiteral("Paddock heading")), last.indexOf(lines.last()));
    EXPECT_GT(last.indexOf(QStringLiteral("P1")), last.indexOf(QStringLiteral("Paddock heading")));
}

// A group header is printed again on a new page only while its group runs: once its footer has printed, the
// pages of the summary (here a memo over several pages) do not repeat it.
TEST(ReportPagination, AGroupHeaderIsNotReprintedAfterItsFooter)
{
    QList<QVariantList> rows;
    for (int i = 1; i <= 40; ++i)
        rows << QVariantList{i <= 10 ? "1" : "2", QStringLiteral("P%1").arg(i), double(i), QString()};
    auto ds = Table(rows);
    TQuickRep report;
    report.SetDataSet(ds.get());
    auto *farm = new TQRGroup(&report, QStringLiteral("FarmHeader"));
    farm->SetExpression(QStringLiteral("Farm"));
    farm->SetReprintOnNewPage(true);
    auto *farmName = new TQRDBText(farm, QStringLiteral("FarmName"));
    farmName->SetDataField(QStringLiteral("Farm"));
    farmName->OnPrint = [](TQRPrintable *, QString &text) { text = QStringLiteral("Farm : ") + text; };
    auto *detail = new TQRBand(&report, rbDetail, QStringLiteral("Detail"));
    detail->SetHeight(30);
    (new TQRDBText(detail, QStringLiteral("Pdk")))->SetDataField(QStringLiteral("Pdk"));
    auto *footer = new TQRBand(&report, rbGroupFooter, QStringLiteral("FarmFooter"));
    (new TQRLabel(footer, QStringLiteral("FarmTotal")))->SetCaption(QStringLiteral("end of farm"));
    farm->SetFooterBand(footer);
    auto *summary = new TQRBand(&report, rbSummary, QStringLiteral("Summary"));
    auto *memo = new TQRMemo(summary, QStringLiteral("Notes"));
    memo->SetAutoStretch(true);
    memo->SetWidth(300);
    const QStringList notes = Numbered(QStringLiteral("note %1"), 150);
    memo->SetLines(notes);
    const std::vector<QStringList> pages = PdfPages(report, QStringLiteral("group-after-footer"));
    ASSERT_GE(pages.size(), 4u);
    // Farm 2's records run over onto page 2, where its header is printed again; the second footer ends it.
    EXPECT_EQ(PagesOf(pages, QStringLiteral("Farm : 1")), std::vector<int>({1}));
    EXPECT_EQ(PagesOf(pages, QStringLiteral("Farm : 2")), std::vector<int>({1, 2}));
    EXPECT_EQ(PagesOf(pages, QStringLiteral("P40")), std::vector<int>({2}));
    EXPECT_EQ(PagesOf(pages, QStringLiteral("end of farm")), std::vector<int>({1, 2}));
    for (const QString &note : notes)
        EXPECT_EQ(PagesOf(pages, note).size(), 1u) << note.toStdString();
    EXPECT_EQ(PagesOf(pages, notes.last()), std::vector<int>({int(pages.size())}));
}

// Text in scripts the report font has no glyphs for (Japanese, Chinese, Korean) is drawn in a CJK font the
// system has, and a PDF reader gets the same text back from the PDF's text layer.
TEST(ReportPagination, CjkTextReachesThePdfTextLayer)
{
    TQuickRep report;
    report.SetPrintIfEmpty(true);
    auto *summary = new TQRBand(&report, rbSummary, QStringLiteral("Summary"));
    const QStringList texts = {QStringLiteral("圃場の記録"), QStringLiteral("東京都の牧場"), QStringLiteral("农场记录"),
                               QStringLiteral("농장 기록")};
    for (int i = 0; i < texts.size(); ++i) {
        auto *label = new TQRLabel(summary, QStringLiteral("L%1").arg(i));
        label->SetCaption(texts[i]);
        label->SetLeft(10 + 200 * i);
    }
    const std::vector<QStringList> pages = PdfPages(report, QStringLiteral("cjk"));
    ASSERT_EQ(pages.size(), 1u);
    for (const QString &text : texts)
        EXPECT_TRUE(pages[0].contains(text)) << text.toStdString() << " in " << pages[0].join('|').toStdString();
}

namespace {

// Whether the page as drawn has ink in the box's rows left or right of it (beyond a unit's room each side).
struct TInk {
    bool Left = false, Right = false;
};
TInk InkBeside(const QImage &page, const QRectF &box)
{
    TInk ink;
    for (int y = int(box.top()) + 1; y < int(box.bottom()) - 1; ++y)
        for (int x = 0; x < page.width(); ++x) {
            if (qGray(page.pixel(x, y)) > 160)
                continue;
            if (x < box.left() - 2)
                ink.Left = true;
            if (x > box.right() + 2)
                ink.Right = true;
        }
    return ink;
}

} // namespace

// A text of fixed width stays in its box, whatever its alignment and wrapping, and a saved report keeps that; a text
// sized to itself, and the items of saved reports that do not say (those written before), draw as they always did.
TEST(ReportPagination, ATextOfFixedWidthStaysInItsBox)
{
    const QString longText = QStringLiteral("Merino Ewes of the northern flock");
    const struct {
        bool AutoSize, WordWrap;
        TAlignment Alignment;
        bool Clipped;
    } cases[] = {{false, false, taLeftJustify, true},
                 {false, false, taRightJustify, true},
                 {false, false, taCenter, true},
                 {false, true, taLeftJustify, true},
                 {true, false, taLeftJustify, false}};
    TQuickRep report;
    report.SetPrintIfEmpty(true);
    auto *title = new TQRBand(&report, rbTitle, QStringLiteral("Title"));
    title->SetHeight(int(std::size(cases)) * 30);
    int row = 0;
    for (const auto &c : cases) {
        auto *label = new TQRLabel(title, QStringLiteral("Row%1").arg(row));
        label->SetCaption(c.WordWrap ? QStringLiteral("Merinoewesofthenorthernflock") : longText);
        label->SetAutoSize(c.AutoSize);
        label->SetWordWrap(c.WordWrap);
        label->SetAlignment(c.Alignment);
        label->SetBounds(300, row * 30, 40, 17);
        ++row;
    }
    report.Prepare();
    const TQRPage &page = report.PreparedPages().Pages.at(0);
    const QImage drawn = QRPaint::RenderPage(page, QRPaint::kReportDpi);
    ASSERT_EQ(page.Items.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const TQRPageItem it = page.Items.Item(i);
        EXPECT_EQ(it.Clip(), cases[i].Clipped);
        const TInk ink = InkBeside(drawn, it.Rect);
        EXPECT_FALSE(ink.Left || ink.Right) << "a text drawn past its box";
        EXPECT_GT(QRPaint::TextWidth(it.Font(), it.Text), 40);
    }

    // Saved and loaded again, the pages are the same and draw the same.
    TPreparedReport loaded;
    loaded.LoadFromBytes(report.PreparedPages().SaveToBytes());
    EXPECT_EQ(loaded, report.PreparedPages());
    EXPECT_EQ(QRPaint::RenderPage(loaded.Pages.at(0), QRPaint::kReportDpi), drawn);

    // A saved report without the mark (as every file written before it) draws its texts past their boxes.
    TPreparedReport old;
    old.Pages.push_back({page.Size, {}});
    for (const TQRPageItem &it : page.Items.Values()) {
        TQRPageItem unmarked = it;
        TQRItemStyle st = it.St();
        st.Clip = false;
        unmarked.Style = std::make_shared<const TQRItemStyle>(st);
        old.Pages.back().Items.push_back(unmarked);
    }
    TPreparedReport oldLoaded;
    oldLoaded.LoadFromBytes(old.SaveToBytes());
    const QImage oldDrawn = QRPaint::RenderPage(oldLoaded.Pages.at(0), QRPaint::kReportDpi);
    EXPECT_TRUE(InkBeside(oldDrawn, page.Items.Item(0).Rect).Right);
    EXPECT_TRUE(InkBeside(oldDrawn, page.Items.Item(1).Rect).Left);
}

// A composite that runs on puts each report under the one before while its title and column headings fit on that
// page, which keeps its one header and footer; a report whose start does not fit begins a page of its own.
TEST(ReportPagination, ACompositeThatRunsOnKeepsReportsTogetherOnAPage)
{
    auto ds = Table({{"A", "P1", 1.0, ""}, {"A", "P2", 2.0, ""}});
    auto make = [&](TQuickRep &r, const QString &name, int titleHeight) {
        r.SetDataSet(ds.get());
        auto *header = new TQRBand(&r, rbPageHeader, QStringLiteral("Header"));
        auto *page = new TQRSysData(header, QStringLiteral("PageNo"));
        page->SetData(qrsPageNumber);
        page->SetPrefix(QStringLiteral("page "));
        auto *title = new TQRBand(&r, rbTitle, QStringLiteral("Title"));
        title->SetHeight(titleHeight);
        (new TQRLabel(title, QStringLiteral("Name")))->SetCaption(name);
        auto *detail = new TQRBand(&r, rbDetail, QStringLiteral("Detail"));
        detail->SetHeight(20);
        (new TQRDBText(detail, QStringLiteral("Pdk")))->SetDataField(QStringLiteral("Pdk"));
        auto *footer = new TQRBand(&r, rbPageFooter, QStringLiteral("Footer"));
        (new TQRLabel(footer, QStringLiteral("Foot")))->SetCaption(QStringLiteral("foot"));
    };
    TQuickRep one, two, three;
    make(one, QStringLiteral("one"), 20);
    make(two, QStringLiteral("two"), 20);
    // Taller than what is left of the page under the first two.
    make(three, QStringLiteral("three"), 850);
    TQRCompositeReport composite;
    composite.OnAddReports = [&](TQRCompositeReport *c) { c->Reports() = {&one, &two, &three}; };
    composite.SetRunOn(true);
    composite.Prepare();
    const TPreparedReport &pages = composite.PreparedPages();
    ASSERT_EQ(pages.PageCount(), 2);
    EXPECT_EQ(Texts(pages, 0), QStringList({"page 1", "one", "P1", "P2", "foot", "two", "P1", "P2"}));
    EXPECT_EQ(Texts(pages, 1), QStringList({"page 2", "three", "P1", "P2", "foot"}));
    // The second report starts where the first ended.
    const TQRPage &first = pages.Pages[0];
    EXPECT_DOUBLE_EQ(first.Items.RectAt(5).top(), first.Items.RectAt(3).top() + 20);

    // Off, each report starts its own page.
    composite.SetRunOn(false);
    composite.Prepare();
    EXPECT_EQ(composite.PreparedPages().PageCount(), 3);
}
