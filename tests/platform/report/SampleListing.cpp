/*
 * Builds repeatable farm, season and paddock rows and a full listing report over them, so that a
 * test can work out beforehand what the pages must show. One formula gives each row, the row list
 * feeds the in-memory table, and the report reads a dataset with the same five fields in the same
 * order. Small helpers place the controls, and the constructor ties bands, groups and page-count
 * handlers together. A counting pass has to run before printing, because the printed page total is
 * what that pass left behind. The optional band writer replaces the grouping loop and reuses the
 * same bands.
 */
#include "tests/platform/report/SampleListing.h"

#include "platform/db/DB.h"
#include "platform/db/MemTable.h"

#include <tuple>
#include <type_traits>

// Both figures come from a remainder, so for positive indexes rain stays within 100.5 to 149.5 and
// yield within 1.0 to 4.9. Farm 1, season 0, paddock 1 gives 10 % 50, so 110.5 mm, and 14 % 40, so
// 2.4 t/ha, in season "2024".
TSampleRow SampleRow(int farm, int season, int paddock)
{
    const int f = farm, s = season, p = paddock;
    return {f, QString::number(2024 + s), p, 100 + (p * 7 + s * 13 + f * 3) % 50 + 0.5,
            1 + ((p * 3 + s * 5 + f * 11) % 40) / 10.0};
}

// Paddock changes fastest and farm slowest, so rows of one farm and of one season lie together,
// which the listing's group breaks depend on. A count of zero or less gives no rows.
std::vector<TSampleRow> SampleRows(int farms, int seasons, int paddocks)
{
    std::vector<TSampleRow> rows;
    for (int f = 1; f <= farms; ++f)
        for (int s = 0; s < seasons; ++s)
            for (int p = 1; p <= paddocks; ++p)
                rows.push_back(SampleRow(f, s, p));
    return rows;
}

std::unique_ptr<TMemTable> SampleTable(int farms, int seasons, int paddocks)
{
    auto t = std::make_unique<TMemTable>();
    // The farm group's expression is "Qry.ClientID", so the dataset has to carry this name.
    t->SetName(QStringLiteral("Qry"));
    t->FieldDefs().Add(QStringLiteral("ClientID"), ftInteger);
    t->FieldDefs().Add(QStringLiteral("Year1"), ftString, 4);
    t->FieldDefs().Add(QStringLiteral("PrimaryId"), ftInteger);
    t->FieldDefs().Add(QStringLiteral("SummerRn"), ftFloat);
    t->FieldDefs().Add(QStringLiteral("PotYield"), ftFloat);
    t->CreateTable();
    // AppendRecord gets bare values, so their order must stay that of the field definitions above.
    for (const TSampleRow &r : SampleRows(farms, seasons, paddocks))
        t->AppendRecord({r.Farm, r.Season, r.Paddock, r.Rain, r.Yield});
    return t;
}

namespace {

template <class T> T *Make(TQRCustomBand *band, const QString &name, int left, int top, int width = 65)
{
    auto *p = new T(band, name);
    p->SetLeft(left);
    p->SetTop(top);
    p->SetWidth(width);
    return p;
}

TQRLabel *Label(TQRCustomBand *band, const QString &name, const QString &caption, int left, int top = 2)
{
    auto *l = Make<TQRLabel>(band, name, left, top);
    l->SetCaption(caption);
    return l;
}

// A right-aligned value column of fixed width.
template <class T> T *Column(TQRCustomBand *band, const QString &name, int left, int width, const QString &mask)
{
    auto *p = Make<T>(band, name, left, 2, width);
    p->SetAutoSize(false);
    p->SetAlignment(taRightJustify);
    // For a label this call is dropped at compile time, so one template serves headings and
    // figures, and a mask given for a label is ignored.
    if constexpr (!std::is_same_v<T, TQRLabel>)
        p->SetMask(mask);
    return p;
}

// With reset the sum starts again once it has printed, without it the sum runs on. The season
// footer uses both on one expression: farm 1's first two seasons show 74.00 and 74.50, while the
// running column shows 74.00 and 148.50.
TQRExpr *Total(TQRCustomBand *band, const QString &name, const QString &expr, int left, bool reset,
               const QString &mask = QStringLiteral("#,##0.00"))
{
    auto *e = Column<TQRExpr>(band, name, left, 100, mask);
    e->SetExpression(expr);
    e->SetResetAfterPrint(reset);
    return e;
}

} // namespace

// The dataset is held as a bare pointer and must outlive the listing. The handlers set below
// capture this object's address, so a listing has to stay where it was constructed.
TSampleListing::TSampleListing(TDataSet *qry) : QR(QStringLiteral("QR")), Qry(qry)
{
    QR.SetDataSet(qry);
    QR.SetReportTitle(QStringLiteral("Seasonal Yield Listing"));
    QR.SetReportDateTime(SysUtils::EncodeDate(2026, 12, 17) + SysUtils::EncodeTime(9, 30, 0, 0));

    PageHeaderBand = new TQRBand(&QR, rbPageHeader, QStringLiteral("PageHeaderBand"));
    PageHeaderBand->SetHeight(22);
    // The right-hand controls are placed once from this width. Page2 alone ends at the right edge;
    // in the form with a total, Page3 spans right-100 to right-50, lblOF right-48 to right-32 and
    // PageOfPages right-30 to right. The two forms overlap, so only one may be enabled at a time.
    const int right = PageHeaderBand->Width();
    Label(PageHeaderBand, QStringLiteral("TradingName"), QStringLiteral("Sample Farms Pty Ltd"), 0);
    Page2 = Make<TQRSysData>(PageHeaderBand, QStringLiteral("Page2"), right - 60, 2, 60);
    Page2->SetData(qrsPageNumber);
    Page2->SetPrefix(QStringLiteral("Page "));
    Page2->SetAlignment(taRightJustify);
    PageOfPages = Make<TQRLabel>(PageHeaderBand, QStringLiteral("PageOfPages"), right - 30, 2, 30);
    PageOfPages->SetAlignment(taRightJustify);
    PageOfPages->SetEnabled(false);
    lblOF = Make<TQRLabel>(PageHeaderBand, QStringLiteral("lblOF"), right - 30 - 2 - 16, 2, 16);
    lblOF->SetCaption(QStringLiteral("of "));
    lblOF->SetAlignment(taRightJustify);
    lblOF->SetEnabled(false);
    Page3 = Make<TQRSysData>(PageHeaderBand, QStringLiteral("Page3"), lblOF->Left() - 2 - 50, 2, 50);
    Page3->SetData(qrsPageNumber);
    Page3->SetPrefix(QStringLiteral("Page "));
    Page3->SetAlignment(taRightJustify);
    Page3->SetEnabled(false);

    Title = new TQRBand(&QR, rbTitle, QStringLiteral("Title"));
    Title->SetHeight(34);
    auto *title = Label(Title, QStringLiteral("QRTitle"), QR.ReportTitle(), 0, 4);
    QFont big = QRPaint::DefaultFont();
    big.setPointSizeF(14);
    big.setBold(true);
    title->SetFont(big);

    ColHead = new TQRBand(&QR, rbColumnHeader, QStringLiteral("ColHead"));
    ColHead->SetHeight(20);
    ColHead->Frame().DrawBottom = true;
    Label(ColHead, QStringLiteral("lblPaddock"), QStringLiteral("Paddock"), 20);
    for (auto [name, caption, left] :
         {std::tuple{"lblRain", "Rain (mm)", 200}, std::tuple{"lblYield", "Yield (t/ha)", 320},
          std::tuple{"lblRunning", "Running Yield", 440}}) {
        auto *l = Column<TQRLabel>(ColHead, QString::fromLatin1(name), left, 100, QString());
        l->SetCaption(QString::fromLatin1(caption));
    }

    QRGroup2 = new TQRGroup(&QR, QStringLiteral("QRGroup2"));
    QRGroup2->SetExpression(QStringLiteral("Qry.ClientID"));
    QRGroup2->SetHeight(20);
    // Farm 2 therefore begins on a fresh page, and a farm that overflows repeats its header there.
    // The season group sets neither option, so its header prints once per season.
    QRGroup2->SetForceNewPage(true);
    QRGroup2->SetReprintOnNewPage(true);
    Label(QRGroup2, QStringLiteral("lblFarm"), QStringLiteral("Farm : "), 0);
    Make<TQRDBText>(QRGroup2, QStringLiteral("FarmText"), 50, 2)->SetDataField(QStringLiteral("ClientID"));

    PdkGroup = new TQRGroup(&QR, QStringLiteral("PdkGroup"));
    PdkGroup->SetExpression(QStringLiteral("Year1"));
    PdkGroup->SetHeight(18);
    Label(PdkGroup, QStringLiteral("QRLabel22"), QStringLiteral("Season : "), 20);
    Make<TQRDBText>(PdkGroup, QStringLiteral("SeasonText"), 80, 2)->SetDataField(QStringLiteral("Year1"));

    Details = new TQRBand(&QR, rbDetail, QStringLiteral("Details"));
    Details->SetHeight(16);
    Make<TQRDBText>(Details, QStringLiteral("PaddockText"), 20, 1)->SetDataField(QStringLiteral("PrimaryId"));
    Column<TQRDBText>(Details, QStringLiteral("RainText"), 200, 100, QStringLiteral("#,##0.0"))
        ->SetDataField(QStringLiteral("SummerRn"));
    Column<TQRDBText>(Details, QStringLiteral("YieldText"), 320, 100, QStringLiteral("0.00"))
        ->SetDataField(QStringLiteral("PotYield"));

    PdkFooter = new TQRBand(&QR, rbGroupFooter, QStringLiteral("PdkFooter"));
    PdkFooter->SetHeight(20);
    PdkFooter->Frame().DrawTop = true;
    Label(PdkFooter, QStringLiteral("QRLabel21"), QStringLiteral("Season Totals :"), 20);
    Total(PdkFooter, QStringLiteral("SeasonYield"), QStringLiteral("Sum(PotYield)"), 320, true);
    Total(PdkFooter, QStringLiteral("RunningYield"), QStringLiteral("Sum(PotYield)"), 440, false);
    PdkGroup->SetFooterBand(PdkFooter);

    Footer = new TQRBand(&QR, rbGroupFooter, QStringLiteral("Footer"));
    Footer->SetHeight(22);
    Footer->Frame().DrawTop = true;
    Label(Footer, QStringLiteral("QRLabel23"), QStringLiteral("Farm Totals :"), 0);
    Total(Footer, QStringLiteral("FarmRain"), QStringLiteral("Average(SummerRn)"), 200, true,
          QStringLiteral("#,##0.0"));
    Total(Footer, QStringLiteral("FarmYield"), QStringLiteral("Sum(PotYield)"), 320, true);
    QRGroup2->SetFooterBand(Footer);

    Summary = new TQRBand(&QR, rbSummary, QStringLiteral("Summary"));
    Summary->SetHeight(24);
    Summary->Frame().DrawTop = true;
    Summary->Frame().DrawBottom = true;
    Label(Summary, QStringLiteral("Total"), QStringLiteral("Totals :"), 0);
    Total(Summary, QStringLiteral("RowCount"), QStringLiteral("COUNT"), 200, false, QStringLiteral("0 \"rows\""));
    Total(Summary, QStringLiteral("AllYield"), QStringLiteral("Sum(PotYield)"), 320, false);

    PageFooter = new TQRBand(&QR, rbPageFooter, QStringLiteral("PageFooter"));
    PageFooter->SetHeight(20);
    PageFooter->Frame().DrawTop = true;
    Make<TQRSysData>(PageFooter, QStringLiteral("QRSysData1"), 0, 4)->SetData(qrsDateTime);
    auto *advert = Make<TQRLabel>(PageFooter, QStringLiteral("Advert"), right - 100, 4, 100);
    advert->SetCaption(QStringLiteral("VEK 7.2.9 Report"));
    advert->SetAlignment(taRightJustify);

    // Page numbers: pages are counted while the total is hidden (the preview pass); printing shows the total
    // of that pass. The count starts again at each report start, so a second preview does not double it.
    QR.BeforePrint = [this](TQuickRep *, bool &) {
        // The total label's enabled state is also the mode switch: once it is on, the count is
        // frozen, so the printing pass cannot change the number it is showing.
        if (!PageOfPages->Enabled())
            PagesCounted = 0;
    };
    QR.OnEndPage = [this](TQuickRep *) {
        if (!PageOfPages->Enabled())
            ++PagesCounted;
    };
    QR.OnApplyPrinterSettings = [this](TQuickRep *) {
        PageOfPages->SetEnabled(true);
        lblOF->SetEnabled(true);
        Page3->SetEnabled(true);
        Page2->SetEnabled(false);
        PageOfPages->SetCaption(QString::number(PagesCounted));
    };
}

void TSampleListing::UseBandWriter()
{
    QR.BandWriter = [this](TQuickRep *report) {
        QString farm, season;
        bool first = true;
        for (Qry->First(); !Qry->Eof(); Qry->Next()) {
            const QString f = Qry->FieldByName(QStringLiteral("ClientID"))->AsString();
            const QString s = Qry->FieldByName(QStringLiteral("Year1"))->AsString();
            const bool newFarm = first || f != farm;
            // A new farm forces a new season. With one season per farm the year would stay "2024"
            // from farm 1 to farm 2, and comparing years alone would miss the break.
            const bool newSeason = newFarm || s != season;
            // Footers close the inner group before the outer one, and headers then open the outer
            // before the inner. The dataset already stands on the new group's first row while the
            // old footers print.
            if (!first && newSeason)
                report->PrintBand(PdkFooter);
            if (!first && newFarm)
                report->PrintBand(Footer);
            if (newFarm)
                report->PrintBand(QRGroup2);
            if (newSeason)
                report->PrintBand(PdkGroup);
            report->PrintBand(Details);
            farm = f;
            season = s;
            first = false;
        }
        // The last season and farm have no following row to close them. With no rows at all, no
        // footer is printed.
        if (!first) {
            report->PrintBand(PdkFooter);
            report->PrintBand(Footer);
        }
    };
}
