// The engine's event order, pagination (moving and splitting bands, child bands, options) and composites, on
// small synthetic reports over memory tables.
#include "platform/db/MemTable.h"
#include "platform/report/QuickRpt.h"
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFontInfo>

#include <cmath>
#include <memory>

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
        // Record 2: the paddock changed: its footer, its header, the refused detail.
        "before PdkFooter @P2", "after PdkFooter", "before PdkHeader @P2", "after PdkHeader", "before Detail @P2",
        "after Detail refused",
        // Record 3: both changed: footers innermost first, headers outermost first.
        "before PdkFooter @P3", "after PdkFooter", "before FarmFooter @P3", "after FarmFooter", "before FarmHeader @P3",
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
    QStringList printed;
    for (const TQRPage &p : pages.Pages)
        for (const TQRPageItem &it : p.Items) {
            if (it.Printable == QStringLiteral("Notes"))
                printed << it.Text;
            EXPECT_LE(it.Rect.bottom(), 1123.01) << it.Text.toStdString();
        }
    EXPECT_EQ(printed, lines);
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
        if (it.Band == QStringLiteral("Graphics"))
            items.push_back(it);
    ASSERT_EQ(items.size(), 4u);
    const double x = report.LeftMargin();
    EXPECT_EQ(items[0].Kind, ikRect); // the band's colour
    EXPECT_EQ(items[0].Fill, QColor(Qt::yellow));
    EXPECT_EQ(items[1].Rect.size(), QSizeF(20, 10));
    EXPECT_EQ(items[2].Rect.size(), QSizeF(100, 50));
    EXPECT_EQ(items[3].Kind, ikLine);
    EXPECT_EQ(items[3].Rect.left(), x + 300);
    EXPECT_EQ(items[3].Rect.right(), x + 500);
    // Deleting a printable takes it off its band.
    delete hidden;
    EXPECT_EQ(band->FindPrintable(QStringLiteral("Hidden")), nullptr);
}
