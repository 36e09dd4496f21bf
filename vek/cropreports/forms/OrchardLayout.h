#pragma once
// The "Tree and Row Layout Report..." option form (varieties, paddocks, a reporting date, the style) and its
// listing of the perennial blocks per business unit, farm and paddock with their totals in hectares and acres.

#include "vek/cropreports/TreeRowLayout.h"
#include "vek/reports/forms/SelectReport.h"
#include "vek/reports/forms/StdListReport.h"

class QLabel;
class TwwDBDateEdit;

class TrepOrchardLayout : public T_ReportSelector {
    Q_OBJECT
public:
    explicit TrepOrchardLayout(QWidget *Parent = nullptr);
    QString SQL;
    QLabel *lblReportName, *lblReportingDate;
    TwwDBDateEdit *ReportingDate;

    void FormCreate() override;
    void btDoItClick() override;
};

class TOrchardLayout : public T_StdListingForm {
public:
    TOrchardLayout();
    QString ClassName() const override { return QStringLiteral("TOrchardLayout"); }
    // The headings and values the summary style leaves out.
    QList<TQRPrintable *> DetailOnly;
    QList<TQRLabel *> AcreHeadings;
    void QRBeforePrint();
};

namespace OrchardLayout {

// Creates the option form for the base query, shows it modally and frees it.
void ShowTreeAndRowLayoutReport(const QString &SQL);
void PreviewTreeAndRowLayout(const TreeRowLayout::TVarieties &Varieties, TDateTime ReportingDate, bool Full,
                             const QString &SQL);

} // namespace OrchardLayout
