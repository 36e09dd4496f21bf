/*
 * Lays out and previews a worked-out listing that has no dataset behind it. FormCreate turns the
 * listing's columns into positions and widths and puts a label for each on the heading, detail,
 * footer and summary bands. The report then calls back into WriteBands, which walks the groups and
 * prints band after band, refilling the same labels before each print. The column positions must
 * be known before a caption width can be worked out, and the form must outlive its preview because
 * the callback uses it.
 */
#include "vek/reports/forms/WoolListing.h"

#include "vek/base/BusyCursor.h"

#include <QScopeGuard>

#include <algorithm>

TWoolListing::TWoolListing(const WoolReports::TListing &Data) : T_StdListingForm(Data.Title), Listing(Data)
{
    QR.SetDataSet(nullptr);
    QR.SetOrientation(Listing.Landscape ? poLandscape : poPortrait);
    QR.SetPrintIfEmpty(true);
    QR.BandWriter = [this](TQuickRep *) { WriteBands(); };
}

void TWoolListing::FormCreate()
{
    T_StdListingForm::FormCreate();
    DisableBusinessUnitGroup();
    for (TQRLabel *l : {QRLabel21, QRLabel22, QRLabel23, Total})
        l->SetEnabled(false);
    ProjectHeader->SetEnabled(false);
    ProjectFooter->SetEnabled(false);
    // The columns side by side, narrowed together when they would run past the page.
    const int room = Details->Width();
    int total = 0;
    for (const WoolReports::TColumn &c : Listing.Columns)
        total += c.Width;
    // Columns too wide for the page shrink by one common factor: widths of 600 and 400 in a room
    // of 500 give 0.5 and become 300 and 200. Narrower listings keep their widths.
    const double scale = total > room && total > 0 ? double(room) / total : 1.0;
    int left = 0;
    for (const WoolReports::TColumn &c : Listing.Columns) {
        FLefts << left;
        FWidths << std::max(10, int(c.Width * scale));
        left += FWidths.last();
    }
    ColHead->SetHeight(Listing.HeadingHeight);
    QFont bold = QRPaint::DefaultFont();
    bold.setBold(true);
    for (int i = 0; i < Listing.Columns.size(); ++i) {
        const WoolReports::TColumn &c = Listing.Columns[i];
        const TAlignment align = c.Right ? taRightJustify : taLeftJustify;
        // A gap between neighbours: text starts a little in, figures end a little short.
        const int left = FLefts[i] + (c.Right ? 0 : 4), width = FWidths[i] - 8;
        // A column at 100 that is 70 wide runs from 104 to 166 for text and from 100 to 162 for
        // figures.
        TQRLabel *h = AddLabel(ColHead, QStringLiteral("lblHead%1").arg(i), c.Heading, left, 2, width);
        h->SetWordWrap(true);
        h->SetHeight(Listing.HeadingHeight - 4);
        h->SetAlignment(align);
        h->SetFont(bold);
        Headings << h;
        const auto cell = [&](TQRCustomBand *Band, const QString &Name, bool Bold) {
            TQRLabel *l = AddLabel(Band, Name + QString::number(i), QString(), left, 3, width);
            l->SetAlignment(align);
            if (Bold)
                l->SetFont(bold);
            return l;
        };
        Cells << cell(Details, QStringLiteral("txtCell"), false);
        InnerCells << cell(PdkFooter, QStringLiteral("txtInner"), true);
        OuterCells << cell(Footer, QStringLiteral("txtOuter"), true);
        SummaryCells << cell(Summary, QStringLiteral("txtSummary"), true);
    }
    lblOuter = AddLabel(QRGroup2, QStringLiteral("lblOuter"), QString(), 0, 3, room);
    lblOuter->SetFont(bold);
    lblInner = AddLabel(PdkGroup, QStringLiteral("lblInner"), QString(), 10, 3, room - 10);
    lblInner->SetFont(bold);
    lblInnerCaption = AddLabel(PdkFooter, QStringLiteral("lblInnerCaption"), QString(), 0, 3, 200);
    lblInnerCaption->SetFont(bold);
    lblOuterCaption = AddLabel(Footer, QStringLiteral("lblOuterCaption"), QString(), 0, 3, 200);
    lblOuterCaption->SetFont(bold);
    lblSummaryCaption = AddLabel(Summary, QStringLiteral("lblSummaryCaption"), QString(), 0, 4, 200);
    lblSummaryCaption->SetFont(bold);
    for (TQRCustomBand *b : {static_cast<TQRCustomBand *>(QRGroup2), static_cast<TQRCustomBand *>(PdkGroup)})
        b->SetHeight(20);
    PdkFooter->Frame().DrawTop = Listing.FooterFrames;
    Footer->Frame().DrawTop = Listing.FooterFrames;
    PdkFooter->SetHeight(22);
    Footer->SetHeight(22);
    Summary->SetEnabled(!Listing.Summary.isEmpty());
    lblSummaryCaption->SetCaption(Listing.SummaryCaption);
    lblSummaryCaption->SetWidth(CaptionWidth(Listing.Summary));
    Fill(SummaryCells, Listing.Summary);
}

// A row shorter than the columns is allowed: value() gives an empty text past the end, which also
// clears what the previous row left in the label.
void TWoolListing::Fill(const QList<TQRLabel *> &Labels, const QStringList &Texts)
{
    for (int i = 0; i < Labels.size(); ++i)
        Labels[i]->SetCaption(Texts.value(i));
}

// The caption may run up to 4 short of the first filled column: with that column at 150 it gets
// 146, and at least 60. A figure in column 0 leaves it no width; a row without figures gives it
// the whole band.
int TWoolListing::CaptionWidth(const QStringList &Texts) const
{
    for (int i = 0; i < Texts.size() && i < FLefts.size(); ++i)
        if (!Texts[i].isEmpty())
            return std::max(FLefts[i] - 4, i == 0 ? 0 : 60);
    return Details->Width();
}

// Calls itself for nested groups, which share the inner bands and labels. The footer is filled
// only after that recursion, so texts written by deeper groups cannot end up in it.
void TWoolListing::WriteGroup(const WoolReports::TGroup &Group, TQRCustomBand *Heading, TQRLabel *HeadingLabel,
                              TQRCustomBand *FooterBand, TQRLabel *FooterCaption, const QList<TQRLabel *> &FooterCells)
{
    if (!Group.Heading.isEmpty()) {
        HeadingLabel->SetCaption(Group.Heading);
        QR.PrintBand(Heading);
    }
    if (!Listing.SummaryOnly)
        for (const QStringList &line : Group.Lines) {
            Fill(Cells, line);
            QR.PrintBand(Details);
        }
    for (const WoolReports::TGroup &inner : Group.Groups)
        WriteGroup(inner, PdkGroup, lblInner, PdkFooter, lblInnerCaption, InnerCells);
    if (!Group.Footer.isEmpty()) {
        FooterCaption->SetCaption(Group.FooterCaption);
        FooterCaption->SetWidth(CaptionWidth(Group.Footer));
        Fill(FooterCells, Group.Footer);
        QR.PrintBand(FooterBand);
    }
}

void TWoolListing::WriteBands()
{
    for (const WoolReports::TGroup &outer : Listing.Groups)
        WriteGroup(outer, QRGroup2, lblOuter, Footer, lblOuterCaption, OuterCells);
}

namespace WoolListing {

void PreviewWoolListing(const WoolReports::TListing &Listing)
{
    auto form = T_StdListingForm::Create<TWoolListing>(Listing);
    // Runs when Preview throws as well, so the busy cursor does not stay on.
    const auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
    form->QR.Preview();
}

} // namespace WoolListing
