/*
 * Lays out the bands shared by listing reports and gives descendants the helpers to fill them. The
 * constructor creates the bands and hooks the report's events to the form's methods; FormCreate
 * then applies the program options, client names and logos, so a descendant's changes to the logo
 * settings must come before it. BuildColumns turns a list of keys into headings, detail fields and
 * totals, and may turn the page to landscape. PagesCounted grows while a report is prepared and is
 * frozen when printer settings are applied, which switches the header from "Page n" to "Page n of
 * m". A static table leads from a report back to its form.
 */
#include "vek/reports/forms/StdListReport.h"

#include "vek/clients/MultiClient.h"
#include "vek/db/Context.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/GlobalText.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/ReportSelections.h"
#include "vek/base/VekMessage.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <cmath>

// A column key, or a looked-up short name, with this value makes BuildColumns leave a blank column
// instead of looking for a field.
const QString T_StdListingForm::SpacerKey = QStringLiteral("KRNBC");

namespace {

template <class T> T *Make(TQRCustomBand *band, const QString &name, int left, int top, int width, int height = 17)
{
    auto *p = new T(band, name);
    p->SetBounds(left, top, width, height);
    return p;
}

TQRLabel *Label(TQRCustomBand *band, const QString &name, const QString &caption, int left, int top, int width)
{
    auto *l = Make<TQRLabel>(band, name, left, top, width);
    l->SetCaption(caption);
    return l;
}

// The footer may be null: the constructor makes its groups that way and links them with
// SetFooterBand once the footer bands exist.
TQRGroup *Group(TQuickRep *report, const QString &name, TQRCustomBand *footer, int height)
{
    auto *g = new TQRGroup(report, name);
    g->SetFooterBand(footer);
    g->SetHeight(height);
    return g;
}

// The table is a function-local static, so it is built on first use and does not depend on the
// initialisation order of other source files.
QHash<const TQRBaseReport *, T_StdListingForm *> &Listings()
{
    static QHash<const TQRBaseReport *, T_StdListingForm *> listings;
    return listings;
}

// The report's height of a line of text in a font.
double TextHeight(const QFont &font, const QString &text)
{
    // An empty string has no height here, so callers that want a blank line to take space must
    // pass some text, as MemoTextHeight does.
    return text.isEmpty() ? 0 : QRPaint::LineHeight(font);
}

} // namespace

// Auto-sizing is turned off so the label keeps the given width whatever its caption, which right
// alignment and column layout rely on.
TQRLabel *T_StdListingForm::AddLabel(TQRCustomBand *Band, const QString &Name, const QString &Caption, int Left,
                                     int Top, int Width)
{
    TQRLabel *l = Label(Band, Name, Caption, Left, Top, Width);
    l->SetAutoSize(false);
    return l;
}

// Sets only the field name and leaves the data set alone, unlike BuildColumns, which also sets the
// data set on each detail text.
TQRDBText *T_StdListingForm::AddDBText(TQRCustomBand *Band, const QString &Name, const QString &Field, int Left,
                                       int Top, int Width)
{
    auto *t = Make<TQRDBText>(Band, Name, Left, Top, Width);
    t->SetAutoSize(false);
    t->SetDataField(Field);
    return t;
}

// Qry is a plain pointer into QryOwner, so QryOwner has to be declared before Qry in the class:
// members are initialised in declaration order, not in the order written here. The caption is only
// stored at this point; FormCreate puts it on the title.
T_StdListingForm::T_StdListingForm(const QString &Caption)
    : QR(QStringLiteral("QR")), QryOwner(std::make_unique<TovQuery>()), Qry(QryOwner.get()), FCaption(Caption)
{
    Qry->SetRequestLive(true);
    QR.SetDataSet(Qry);
    QR.SetPaperSize(A4);
    QR.SetOrientation(poPortrait);
    QR.SetMarginsMM(10, 10, 10, 10);
    QR.SetFirstPageHeader(true);
    QR.SetLastPageFooter(true);
    QR.SetPrintIfEmpty(false);

    // Bands in print order. The footers exist before their groups, so each group names its footer when made.
    PageHeaderBand = new TQRBand(&QR, rbPageHeader, QStringLiteral("PageHeaderBand"));
    PageHeaderBand->SetHeight(24);
    // Positions taken from this width hold for portrait A4 only. AlignFooterLabels places the
    // right-hand labels again when the paper or orientation has changed.
    const int right = PageHeaderBand->Width();
    TradingName = Label(PageHeaderBand, QStringLiteral("TradingName"), QString(), 0, 2, 420);
    TradingName->SetAutoSize(false);
    TradingName->SetWordWrap(true);
    TradingName->SetAutoStretch(true);
    QRReportLogoPerPage = Make<TQRImage>(PageHeaderBand, QStringLiteral("QRReportLogoPerPage"), 0, 22, 100, 40);
    QRReportLogoPerPage->SetEnabled(false);
    // Page2 is the page number shown until printer settings are applied. Page3, lblOF and
    // PageOfPages start disabled and replace it then, because the total is not known while the
    // pages are still being prepared.
    Page2 = Make<TQRSysData>(PageHeaderBand, QStringLiteral("Page2"), right - 80, 2, 80);
    Page2->SetData(qrsPageNumber);
    Page2->SetPrefix(QStringLiteral("Page "));
    Page2->SetAlignment(taRightJustify);
    Page2->SetAutoSize(false);
    Page3 = Make<TQRSysData>(PageHeaderBand, QStringLiteral("Page3"), 0, 2, 60);
    Page3->SetData(qrsPageNumber);
    Page3->SetPrefix(QStringLiteral("Page "));
    Page3->SetAlignment(taRightJustify);
    Page3->SetAutoSize(false);
    Page3->SetEnabled(false);
    lblOF = Label(PageHeaderBand, QStringLiteral("lblOF"), QStringLiteral("of "), 0, 2, 14);
    lblOF->SetAutoSize(false);
    lblOF->SetAlignment(taRightJustify);
    lblOF->SetEnabled(false);
    PageOfPages = Label(PageHeaderBand, QStringLiteral("PageOfPages"), QString(), 0, 2, 30);
    PageOfPages->SetAutoSize(false);
    PageOfPages->SetEnabled(false);

    Title = new TQRBand(&QR, rbTitle, QStringLiteral("Title"));
    Title->SetHeight(40);
    QRReportLogo = Make<TQRImage>(Title, QStringLiteral("QRReportLogo"), 0, 4, 100, 40);
    QRTitle = Label(Title, QStringLiteral("QRTitle"), QStringLiteral("Report Title"), 0, 8, Title->Width());
    // Sized to its text: a title longer than the portrait page's width (a landscape report's) prints whole.
    QRTitle->SetAutoSize(true);
    QRTitle->SetHeight(24);
    QFont titleFont = QRPaint::DefaultFont();
    titleFont.setPointSizeF(14);
    titleFont.setBold(true);
    QRTitle->SetFont(titleFont);
    Title->BeforePrint = [this](TQRCustomBand *band, bool &print) { TitleBeforePrint(band, print); };

    ColHead = new TQRBand(&QR, rbColumnHeader, QStringLiteral("ColHead"));
    ColHead->SetHeight(22);
    ColHead->Frame().DrawBottom = true;

    GroupBusinessUnit = Group(&QR, QStringLiteral("GroupBusinessUnit"), nullptr, 22);
    // The expression is set although the group starts disabled, so a descendant only has to enable
    // the group and its footer. DisableBusinessUnitGroup clears it again.
    GroupBusinessUnit->SetExpression(QStringLiteral("Qry.BusinessUnit"));
    GroupBusinessUnit->SetForceNewPage(true);
    GroupBusinessUnit->SetEnabled(false);
    lblBusinessUnitGroupTitle = Label(GroupBusinessUnit, QStringLiteral("lblBusinessUnitGroupTitle"),
                                      QStringLiteral("Business Unit :"), 0, 3, 90);
    lblGroupBusinessUnitName = Make<TQRDBText>(GroupBusinessUnit, QStringLiteral("lblGroupBusinessUnitName"), 95, 3, 300);
    lblGroupBusinessUnitName->SetDataField(QStringLiteral("BusinessUnit"));
    ProjectHeader = Group(&QR, QStringLiteral("ProjectHeader"), nullptr, 20);
    ProjectHeader->SetEnabled(false);
    QRGroup2 = Group(&QR, QStringLiteral("QRGroup2"), nullptr, 20);
    PdkGroup = Group(&QR, QStringLiteral("PdkGroup"), nullptr, 20);
    QRLabel22 = Label(PdkGroup, QStringLiteral("QRLabel22"), QStringLiteral("Paddock : "), 0, 2, 60);

    Details = new TQRBand(&QR, rbDetail, QStringLiteral("Details"));
    Details->SetHeight(18);

    PdkFooter = new TQRBand(&QR, rbGroupFooter, QStringLiteral("PdkFooter"));
    ProjectFooter = new TQRBand(&QR, rbGroupFooter, QStringLiteral("ProjectFooter"));
    Footer = new TQRBand(&QR, rbGroupFooter, QStringLiteral("Footer"));
    GroupBusinessUnitFooter = new TQRBand(&QR, rbGroupFooter, QStringLiteral("GroupBusinessUnitFooter"));
    // Pairs each group with its footer: ProjectHeader with ProjectFooter, QRGroup2 with Footer and
    // PdkGroup with PdkFooter. The project and business unit pairs are off by default, and header
    // and footer are enabled separately.
    GroupBusinessUnit->SetFooterBand(GroupBusinessUnitFooter);
    ProjectHeader->SetFooterBand(ProjectFooter);
    QRGroup2->SetFooterBand(Footer);
    PdkGroup->SetFooterBand(PdkFooter);
    PdkFooter->SetHeight(22);
    PdkFooter->Frame().DrawTop = true;
    QRLabel21 = Label(PdkFooter, QStringLiteral("QRLabel21"), QStringLiteral("Totals :"), 0, 3, 60);
    ProjectFooter->SetHeight(22);
    ProjectFooter->SetEnabled(false);
    Footer->SetHeight(22);
    Footer->Frame().DrawTop = true;
    QRLabel23 = Label(Footer, QStringLiteral("QRLabel23"), QStringLiteral("Totals :"), 0, 3, 60);
    GroupBusinessUnitFooter->SetHeight(24);
    GroupBusinessUnitFooter->Frame().DrawTop = true;
    GroupBusinessUnitFooter->Frame().DrawBottom = true;
    GroupBusinessUnitFooter->SetEnabled(false);
    lblGroupBusinessUnitFooterTotals = Label(GroupBusinessUnitFooter, QStringLiteral("lblGroupBusinessUnitFooterTotals"),
                                             QStringLiteral("Business Unit Totals :"), 0, 4, 140);

    Summary = new TQRBand(&QR, rbSummary, QStringLiteral("Summary"));
    Summary->SetHeight(24);
    Summary->Frame().DrawTop = true;
    Summary->Frame().DrawBottom = true;
    Total = Label(Summary, QStringLiteral("Total"), QStringLiteral("Totals :"), 0, 4, 60);

    PageFooter = new TQRBand(&QR, rbPageFooter, QStringLiteral("PageFooter"));
    PageFooter->SetHeight(22);
    PageFooter->Frame().DrawTop = true;
    QRSysData1 = Make<TQRSysData>(PageFooter, QStringLiteral("QRSysData1"), 0, 4, 120);
    QRSysData1->SetData(qrsDateTime);
    MCTradingName = Label(PageFooter, QStringLiteral("MCTradingName"), QStringLiteral("Report Prepared By "), 180, 4, 300);
    Advert = Label(PageFooter, QStringLiteral("Advert"), QString(), 0, 4, 200);
    Advert->SetAutoSize(false);
    Advert->SetAlignment(taRightJustify);

    // The lambdas go through the form's methods, so an override such as the spray order's
    // QRStartReport is the one that runs. They hold this form's address, so the form must stay
    // where it is for as long as the report can fire events.
    QR.BeforePrint = [this](TQuickRep *, bool &) { QRStartReport(); };
    QR.OnEndPage = [this](TQuickRep *) { QREndPage(); };
    QR.OnApplyPrinterSettings = [this](TQuickRep *) { QRApplyPrinterSettings(); };
    QR.OnPreview = [this](TQRBaseReport *) { QRPreview(); };
    Listings().insert(&QR, this);
}

T_StdListingForm::~T_StdListingForm()
{
    // Without this the table would keep a pointer to a destroyed form, and a later report at the
    // same address would find it.
    Listings().remove(&QR);
}

// Returns null for a report that does not belong to a living listing form, so callers must check
// the result.
T_StdListingForm *T_StdListingForm::ListingOf(const TQRBaseReport *Report)
{
    return Listings().value(Report, nullptr);
}

// Does the set-up that depends on program options and the current client. It reads the Enabled
// state of both logos, the Tag of the title logo and the number of items in the title band, so
// those must be final before the call.
void T_StdListingForm::FormCreate()
{
    const auto &options = ProgramOptions::Flags();
    // 1.
    ColumnList.Clear();
    ExportAllowed = true;
    PagesCounted = 0;
    // 2. Only the exact spelling switches the paper.
    if (options.ReportPaperSize == QLatin1String("USLetter"))
        QR.SetPaperSize(Letter);
    // 3.-5.
    AlignFooterLabels();
    QRTitle->SetCaption(FCaption);
    QR.SetReportTitle(FCaption);
    Advert->SetCaption(QStringLiteral("%1 Report")
                           .arg(QCoreApplication::applicationName() + QLatin1Char(' ') + Version::ProgramVersion));
    // 6.
    TradingName->SetCaption(GetTradingName(-999));
    // In enterprise mode the id -999 gives an empty name, and the label is then hidden. In the
    // other modes the id is ignored and the current client's name is shown.
    TradingName->SetEnabled(!TradingName->Caption().isEmpty());
    // 7.
    MCTradingName->SetCaption(QString());
    if (MultiClient::MultiClientMode())
        MCTradingName->SetCaption(
            QStringLiteral("Report Prepared By %1")
                .arg(MultiClient::EnterpriseMode() ? Global::GetWindowsUserName() : Global::GetDefaultClientName()));
    // 8. A descendant that asks for the logo on every page gets it there instead of in the title.
    if (QRReportLogo->Enabled())
        QRReportLogo->SetEnabled(!QRReportLogoPerPage->Enabled());
    // 9. The title logo.
    const QString logoFile = Global::GetAppPath() + QStringLiteral("ReportLogo.bmp");
    // A logo needs both the program option and a ReportLogo.bmp in the application folder; if
    // either is missing, the layout without a logo is used.
    const bool haveLogo = options.ReportLogo && QFileInfo::exists(logoFile);
    bool titleLogo = false;
    if (haveLogo && QRReportLogo->Enabled()) {
        LoadLogo(QRReportLogo, logoFile);
        // Decided by the loaded picture, not by the file's existence, so a file that cannot be
        // read as an image also ends in the layout without a logo.
        titleLogo = !QRReportLogo->Picture().isNull();
    }
    if (titleLogo) {
        const double w = QRReportLogo->Width(), h = QRReportLogo->Height();
        // Tag 0 puts the logo above the title and limits it to 700 wide in proportion. A 1400 by
        // 300 logo has a ratio of 4.67 and becomes 700 by 150. With the logo at 4 and a title 24
        // high, the band becomes 4 + 150 + 24 + 5 = 183 high and the title starts at 159.
        if (QRReportLogo->Tag() == 0) {
            if (w > 700) {
                QRReportLogo->SetAutoSize(false);
                QRReportLogo->SetWidth(700);
                QRReportLogo->SetHeight(int(std::lround(Global::SafeDivide(700, Global::SafeDivide(w, h)))));
                QRReportLogo->SetStretch(true);
            }
            Title->SetHeight(QRReportLogo->Top() + QRReportLogo->Height() + QRTitle->Height() + 5);
            QRTitle->SetTop(Title->Height() - QRTitle->Height());
        } else if (QRReportLogo->Tag() == 100) {
            // Tag 100 puts the logo at the right edge, at most 100 high. A 300 by 200 logo becomes
            // 150 by 100; a 400 by 200 one works out at 200 wide and is capped at 160. The title
            // and the band height are left as they are, and with any other Tag the logo keeps its
            // own size and place.
            if (h > 100) {
                QRReportLogo->SetAutoSize(false);
                QRReportLogo->SetWidth(std::min(160, int(std::lround(Global::SafeDivide(100, Global::SafeDivide(h, w))))));
                QRReportLogo->SetHeight(100);
                QRReportLogo->SetStretch(true);
            }
            QRReportLogo->SetLeft(Title->Width() - QRReportLogo->Width() - 5);
        }
    } else if (Title->Printables().size() == 2) {
        // Runs only when the title band holds just the logo and the title, since moving the title
        // could upset a descendant's own items. The title moves up into the logo's place: from top
        // 4 with a height of 24 the band becomes 33 high.
        QRReportLogo->SetHeight(0);
        QRTitle->SetTop(QRReportLogo->Top());
        Title->SetHeight(QRTitle->Top() + QRTitle->Height() + 5);
    }
    // 10. The logo on every page.
    if (haveLogo && QRReportLogoPerPage->Enabled()) {
        LoadLogo(QRReportLogoPerPage, logoFile);
        const double w = QRReportLogoPerPage->Width(), h = QRReportLogoPerPage->Height();
        if (w > 700) {
            QRReportLogoPerPage->SetAutoSize(false);
            QRReportLogoPerPage->SetWidth(700);
            QRReportLogoPerPage->SetHeight(int(std::lround(Global::SafeDivide(700, Global::SafeDivide(w, h)))));
            QRReportLogoPerPage->SetStretch(true);
        }
        // Adds to the present height, so a height set by a descendant is kept: a band of 24 with a
        // 60 high logo becomes 89. A second call of FormCreate would add the logo's height again.
        PageHeaderBand->SetHeight(PageHeaderBand->Height() + QRReportLogoPerPage->Height() + 5);
    }
}

// Gives the image the picture's own size in pixels. When loading fails, it stays 2 high with
// auto-sizing off, so it takes almost no room; callers learn the outcome from Picture().
void T_StdListingForm::LoadLogo(TQRImage *Image, const QString &FileName)
{
    Image->SetAutoSize(false);
    Image->SetHeight(2);
    if (!Image->LoadFromFile(FileName))
        return;
    Image->SetAutoSize(true);
    Image->SetWidth(Image->Picture().width());
    Image->SetHeight(Image->Picture().height());
}

// Also clears the shared GroupByBusinessUnit selection, so other code that reads it afterwards
// sees the grouping as off. The height and expression go too, leaving no blank band and no
// reference to a BusinessUnit field that the query may lack.
void T_StdListingForm::DisableBusinessUnitGroup()
{
    ReportSelections::GroupByBusinessUnit = false;
    GroupBusinessUnit->SetEnabled(false);
    GroupBusinessUnit->SetHeight(0);
    GroupBusinessUnit->SetExpression(QString());
    GroupBusinessUnitFooter->SetEnabled(false);
    GroupBusinessUnitFooter->SetHeight(0);
}

// ClientID matters only in enterprise mode, where zero and negative ids give an empty name.
QString T_StdListingForm::GetTradingName(int ClientID)
{
    if (!MultiClient::EnterpriseMode())
        return AppContext::CurrentClientName();
    return ClientID > 0 ? MultiClient::GetClientNameForID(ClientID) : QString();
}

// Works from the right edge inwards, each label placed from the one before, so the order of the
// lines matters. With a header 718 wide and the default widths, PageOfPages starts at 688, lblOF
// at 672 and Page3 at 610. Needed again after each change of paper size or orientation.
void T_StdListingForm::AlignFooterLabels()
{
    const int right = PageHeaderBand->Width();
    Page2->SetLeft(right - Page2->Width());
    PageOfPages->SetLeft(right - PageOfPages->Width());
    lblOF->SetLeft(PageOfPages->Left() - 2 - lblOF->Width());
    Page3->SetLeft(lblOF->Left() - 2 - Page3->Width());
    Advert->SetLeft(PageFooter->Width() - Advert->Width());
    Advert->SetTop(MCTradingName->Top());
}

// An override that does not call this version must reset PagesCounted itself, or the pages of
// successive previews add up.
void T_StdListingForm::QRStartReport()
{
    // Counting starts again at every preparation while the total is hidden, so a second preview (or a re-run)
    // before printing does not add its pages to the first one's.
    if (!PageOfPages->Enabled())
        PagesCounted = 0;
}

void T_StdListingForm::QREndPage()
{
    // PageOfPages being enabled doubles as the sign that counting is over. Pages finished during
    // printing must not raise the total already shown.
    if (!PageOfPages->Enabled())
        ++PagesCounted;
}

// Swaps the plain page number for the three-part one and fixes the total from the pages prepared
// so far: after a three-page preview the first page reads "Page 1 of 3".
void T_StdListingForm::QRApplyPrinterSettings()
{
    PageOfPages->SetEnabled(true);
    lblOF->SetEnabled(true);
    Page3->SetEnabled(true);
    Page2->SetEnabled(false);
    PageOfPages->SetCaption(QString::number(PagesCounted));
}

void T_StdListingForm::QRPreview()
{
    LocaliseLabels();
}

// Replaces "$" in number masks with the system's currency string and passes captions through the
// user's terminology. It walks the bands as they are at preview, so columns added by BuildColumns
// before then are included.
void T_StdListingForm::LocaliseLabels()
{
    const QString currency = SysUtils::FormatSettings().CurrencyString;
    for (TQRCustomBand *band : QR.Bands())
        for (TQRPrintable *p : band->Printables()) {
            // These two hold names of clients or users, which a terminology replacement must not
            // alter.
            if (p == TradingName || p == MCTradingName)
                continue;
            // The order of the casts decides the treatment: an expression or data field has only
            // its mask changed, and only what remains is tried as a label with a caption.
            if (auto *expr = dynamic_cast<TQRExpr *>(p))
                expr->SetMask(QString(expr->Mask()).replace(QLatin1Char('$'), currency));
            else if (auto *text = dynamic_cast<TQRDBText *>(p))
                text->SetMask(QString(text->Mask()).replace(QLatin1Char('$'), currency));
            else if (auto *label = dynamic_cast<TQRLabel *>(p)) {
                QString caption = label->Caption();
                // ClassName() is virtual, so the descendant's own name is passed. No-break spaces
                // (0xA0) are removed only when the call reports a change; other captions keep
                // theirs.
                if (Global::ApplyTerminology(ClassName(), caption))
                    label->SetCaption(caption.remove(QChar(0xA0)));
            }
        }
}

// Counts each entry of the memo as one printed line, so text that wraps within an entry is not
// allowed for. Blank entries are measured as "W" because TextHeight gives 0 for empty text. The
// sum is cut to a whole number: three lines of 12.6 give 37.
int T_StdListingForm::MemoTextHeight(const TQRMemo *Memo) const
{
    const QFont font = Memo->Font();
    double height = 0;
    for (const QString &line : Memo->Lines())
        height += TextHeight(font, line.isEmpty() ? QStringLiteral("W") : line);
    return int(height);
}

// Estimates how many lines the caption takes when wrapped at blanks to the label's width. Only the
// number of entries in memo counts, not their order.
int T_StdListingForm::CountWrappedLines(const TQRLabel *Label) const
{
    const QFont font = Label->Font();
    const double width = Label->Width();
    const auto textWidth = [&](const QString &s) { return QRPaint::TextWidth(font, s); };
    if (Label->Caption().isEmpty())
        return 0;
    // "\r\n" comes first in the pattern so that it counts as one break, not two. Blank lines stay
    // in the list and count: "a", an empty line and "b" give 3.
    QStringList memo = Label->Caption().split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (int i = 0; i < memo.size(); ++i) {
        QString line = memo[i].trimmed();
        while (textWidth(line) > width) {
            const int blank = line.indexOf(QRegularExpression(QStringLiteral("[ \r\n]")));
            const QString first = blank < 0 ? line : line.left(blank);
            if (first.isEmpty() || first == line)
                break; // a word wider than the label takes one line
            // Takes as many words as fit, starting with the first even if that one alone is too
            // wide. With words 30 wide, blanks 5 and a label of 70, "aaa bbb ccc" (100) yields
            // "aaa bbb" (65) and leaves "ccc".
            QString fitted = first;
            QString rest = line.mid(blank).trimmed();
            while (!rest.isEmpty()) {
                const int next = rest.indexOf(QLatin1Char(' '));
                const QString word = next < 0 ? rest : rest.left(next);
                if (textWidth(fitted + QLatin1Char(' ') + word) >= width)
                    break;
                fitted += QLatin1Char(' ') + word;
                rest = next < 0 ? QString() : rest.mid(next).trimmed();
            }
            // The fitted part goes to the end of the list and the remainder stays at i, so each
            // split adds one to the count. The outer loop reaches the added part later; it either
            // fits or is a single wide word, so it is not split again and the loop ends.
            memo.append(fitted);
            line = rest;
            memo[i] = line;
        }
    }
    return int(memo.size());
}

// Adds one column per key to the given bands. Columns is changed: keys that cannot be shown are
// deleted from the caller's list. The report's data set must already offer its fields, because
// without a data set or a matching field every key but a spacer is dropped. Any of the bands may
// be null and is then skipped.
void T_StdListingForm::BuildColumns(TQuickRep *Report, TStringList &Columns, TQRCustomBand *ColHeadBand,
                                    TQRCustomBand *DetailBand, TQRCustomBand *Total1, TQRCustomBand *Total2,
                                    TQRCustomBand *Total3, TQRCustomBand *Total4, bool UseShortNames,
                                    const QString &LookupTable, const QString &Mask, const QString &Template1,
                                    const QString &Template2, const QString &Template3, const QString &Template4,
                                    int MinWidth, int MaxWidth, bool AllowLandscape, bool HeadingAutoStretch,
                                    bool HeadingWordWrap)
{
    // 1. One query serves every look-up.
    auto lookup = dbUtil::OpenQuery(QStringLiteral("Select -999 from formulae"));
    // 2. New columns start right of what the header and detail bands already hold.
    int left = 0;
    // The 1.1 leaves a gap of a tenth of the item's width: an item at 120 that is 80 wide makes
    // the columns start at 208.
    for (TQRCustomBand *band : {ColHeadBand, DetailBand})
        if (band)
            for (TQRPrintable *p : band->Printables())
                left = std::max(left, int(p->Left() + p->Width() * 1.1));
    // 3.-4. Headings and field names; keys without a heading or a field are dropped.
    TDataSet *dataSet = Report->DataSet();
    QStringList headings, fields;
    for (int i = 0; i < Columns.Count();) {
        const QString key = Columns[i];
        QString heading, field;
        dBLists::LookupShortNameAndID(key, LookupTable, lookup.get(), field, heading);
        if (!UseShortNames)
            heading = key;
        // A spacer is recognised by its key or, when short names are in use, by its looked-up
        // name. It is exempt from the heading and field checks below.
        const bool spacer = heading == SpacerKey || key == SpacerKey;
        if (spacer)
            heading = SpacerKey;
        // With short names off the heading is the key itself, so a missing or "n/a" short name
        // does not drop the column then.
        const bool noHeading = heading.isEmpty() || heading.compare(QLatin1String("n/a"), Qt::CaseInsensitive) == 0 ||
                               heading.compare(QLatin1String("na"), Qt::CaseInsensitive) == 0;
        const bool noField = !dataSet || !dataSet->FindField(field);
        if (!spacer && (noHeading || noField)) {
            // After a deletion both lists are emptied and the scan starts over, which keeps
            // headings and fields in step with Columns. It ends because each restart has one key
            // fewer.
            Columns.Delete(i);
            headings.clear();
            fields.clear();
            i = 0;
            continue;
        }
        headings << heading;
        fields << field;
        ++i;
    }
    // 5.
    const int keys = Columns.Count();
    // Also protects the division by keys in columnWidth.
    if (keys == 0)
        return;
    // Shares out the width right of left, keeping 80 free at the right and 5 between columns. With
    // a report 718 wide, left at 110 and 4 keys: (718 - 110 - 80 - 15) / 4 = 128. It is a lambda
    // so that it can be worked out again after a turn to landscape.
    const auto columnWidth = [&] { return (Report->Width() - left - 80 - 5 * (keys - 1)) / keys; };
    int width = columnWidth();
    // 6. Too narrow on portrait paper: turn to landscape (printing takes the report's orientation).
    if (AllowLandscape && Report->Orientation() == poPortrait && width < MinWidth)
        Report->SetOrientation(poLandscape);
    // 7.
    AlignFooterLabels();
    width = std::min(columnWidth(), MaxWidth);
    // Columns are never made narrower than MinWidth, so the loop below may run out of room. With
    // 718 wide, left at 110, 10 keys and a minimum of 60, the share is 48; columns then step by 65
    // and 8 of them fit before the limit of 638.
    if (width < MinWidth) {
        width = MinWidth;
        VekMessage::ShowMessageBox(FCaption, QStringLiteral("Please Note"),
                                   QStringLiteral("Some data could not be displayed.\n\n"
                                                  "Please adjust your selections to fit all columns."),
                                   VekMessage::mkNote, VekMessage::taCenter);
    }
    // Lines new items up with the first one already in the band; a null or empty band gives the
    // fallback.
    const auto firstTop = [](TQRCustomBand *band, int fallback) {
        return band && !band->Printables().empty() ? band->Printables().front()->Top() : fallback;
    };
    const int headTop = firstTop(ColHeadBand, 3);
    const int detailTop = firstTop(DetailBand, 5);
    TQRCustomBand *totalBands[] = {Total1, Total2, Total3, Total4};
    const QString templates[] = {Template1, Template2, Template3, Template4};
    int totalTops[4];
    for (int t = 0; t < 4; ++t)
        totalTops[t] = firstTop(totalBands[t], 5);
    // 8.-10. Columns left to right while they fit; the rest are not shown.
    for (int i = 0; i < keys && left + width <= Report->Width() - 80; ++i) {
        QString heading = headings[i];
        // A heading of the form "xx", one character, then text moves that character to the end in
        // brackets: "xxA Rate" prints as "Rate (A)". The length check ensures that heading[2]
        // exists.
        if (heading == SpacerKey)
            heading.clear();
        else if (heading.startsWith(QLatin1String("xx")) && heading.size() >= 3)
            heading = heading.mid(3, 99).trimmed() + QStringLiteral(" (") + heading[2] + QLatin1Char(')');
        if (ColHeadBand) {
            auto *label = Make<TQRLabel>(ColHeadBand, QStringLiteral("lblCol%1").arg(i), left, headTop, width);
            label->SetCaption(heading);
            label->SetAutoSize(false);
            label->SetAutoStretch(HeadingAutoStretch);
            label->SetWordWrap(HeadingWordWrap);
            label->SetAlignment(taRightJustify);
        }
        // A spacer column has a blank heading and nothing under it (it has no field to print or total).
        if (headings[i] == SpacerKey) {
            // A spacer takes up a full column width. Since item names use the index i, the txtCol
            // and exprCol names skip its number.
            left += width + 5;
            continue;
        }
        if (DetailBand) {
            auto *text = Make<TQRDBText>(DetailBand, QStringLiteral("txtCol%1").arg(i), left, detailTop, width);
            text->SetDataSet(dataSet);
            text->SetDataField(fields[i]);
            text->SetAlignment(taRightJustify);
            text->SetMask(Mask);
            text->SetAutoSize(false);
        }
        for (int t = 0; t < 4; ++t) {
            // A total is added only where both the band and its template are given, so a caller
            // can leave out any level.
            if (!totalBands[t] || templates[t].isEmpty())
                continue;
            auto *expr = Make<TQRExpr>(totalBands[t], QStringLiteral("exprCol%1_%2").arg(i).arg(t + 1), left,
                                       totalTops[t], width);
            // Each "$" in the template stands for the column's field: "Sum($)" for the field Qty
            // becomes "Sum([Qty])". This is separate from the "$" in Mask, which LocaliseLabels
            // later turns into the currency string.
            expr->SetExpression(QString(templates[t]).replace(QLatin1Char('$'), QLatin1Char('[') + fields[i] + QLatin1Char(']')));
            expr->SetParentFont(true);
            // Starts the total afresh after it prints, so one group's sum does not run on into the
            // next.
            expr->SetResetAfterPrint(true);
            expr->SetMask(Mask);
            expr->SetAutoSize(false);
            expr->SetAlignment(taRightJustify);
        }
        left += width + 5;
    }
}
