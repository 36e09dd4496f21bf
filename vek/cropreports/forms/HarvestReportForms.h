#pragma once
// The harvest delivery reports: the selector (monitoring items or destinations, crops and varieties, seasons or two
// dates, full or summary), three standard reports with a column per chosen monitoring item, and two listings by
// destination that total the delivered quantities in one common unit.

#include "vek/cropreports/HarvestReports.h"
#include "vek/reports/forms/SelectReport.h"
#include "vek/reports/forms/StdListReport.h"

#include <QString>

// The destination listings: by destination and crop (ByClass false) or by destination and harvest class.
class THarvestDestinationListing : public T_StdListingForm {
public:
    THarvestDestinationListing(const QString &Caption, bool ByClass);
    void FormCreate() override;
    // Summary style: no delivery lines, the inner group only as its totals.
    void SetSummaryStyle();

    TQRLabel *lblDestinationTotal = nullptr, *lblDestinationUnit = nullptr, *lblReportTotal = nullptr,
             *lblReportUnit = nullptr, *lblNote = nullptr, *lblInnerTotals = nullptr,
             *lblInnerUnit = nullptr, *lblInnerGroup = nullptr;

protected:
    void QRStartReport() override;

private:
    bool FByClass;
    HarvestReports::TCommonUnitTotal FDestination, FReport;
};

class THarvestRepForm3 : public THarvestDestinationListing {
public:
    THarvestRepForm3();
    QString ClassName() const override { return QStringLiteral("THarvestRepForm3"); }
};

class THarvestRepForm5 : public THarvestDestinationListing {
public:
    THarvestRepForm5();
    QString ClassName() const override { return QStringLiteral("THarvestRepForm5"); }
};

class THarvestReportsForm : public T_ReportSelector {
    Q_OBJECT
public:
    explicit THarvestReportsForm(QWidget *Parent = nullptr);
    void FormCreate() override;
    void FormShow() override;
    void cbReportListChange() override;
    void PrepareSelections(bool Reload, bool Second) override;
    void ArrangeSelectionControls() override;
    void btDoItClick() override;

private:
    bool FReady = false;
    // The kind of step 2 list loaded: 0 monitoring items, 1 destinations, -1 none yet.
    int FLoaded = -1;
};

namespace HarvestReportForms {

void ShowHarvestReports();
// Suffix "9999" leaves the title as it is; Full prints every delivery, otherwise the totals only.
void ShowHarvestByDestinationCropReport(const QString &Suffix, const QString &SQL, bool Full);
void ShowHarvestByDestinationClassReport(const QString &Suffix, const QString &SQL, bool Full);

} // namespace HarvestReportForms
