#pragma once
// The wool reports on the listing base: a worked-out listing (its column headings, groups with their headings and
// footers, lines and summary) written band by band: the outer group's heading, the inner group's heading, the
// lines (left out for a summary only), the inner and outer footers, then the summary.

#include "vek/advices/WoolReports.h"
#include "vek/reports/forms/StdListReport.h"

#include <QList>

class TWoolListing : public T_StdListingForm {
public:
    explicit TWoolListing(const WoolReports::TListing &Listing);
    QString ClassName() const override { return QStringLiteral("TWoolListing"); }
    void FormCreate() override;

    WoolReports::TListing Listing;
    // One label per column on the heading, detail, footer and summary bands.
    QList<TQRLabel *> Headings, Cells, InnerCells, OuterCells, SummaryCells;
    TQRLabel *lblOuter = nullptr, *lblInner = nullptr, *lblInnerCaption = nullptr, *lblOuterCaption = nullptr,
             *lblSummaryCaption = nullptr;

private:
    void WriteBands();
    void WriteGroup(const WoolReports::TGroup &Group, TQRCustomBand *Heading, TQRLabel *HeadingLabel,
                    TQRCustomBand *Footer, TQRLabel *FooterCaption, const QList<TQRLabel *> &FooterCells);
    static void Fill(const QList<TQRLabel *> &Labels, const QStringList &Texts);
    // The width of the caption put before a footer's first figure.
    int CaptionWidth(const QStringList &Texts) const;
    QList<int> FLefts, FWidths;
};

namespace WoolListing {

// Previews the listing.
void PreviewWoolListing(const WoolReports::TListing &Listing);

} // namespace WoolListing
