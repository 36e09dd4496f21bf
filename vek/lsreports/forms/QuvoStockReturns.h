#pragma once
// The client stock return reports: the stock advice notice summary, the stock return and the summary previewed as
// one document, and the selector "Stock Reconciliation Reports" that runs them and the consolidated return for a
// month or between two dates.

#include "platform/rtl/SysUtils.h"
#include "vek/reports/forms/SelectReport.h"
#include "vek/reports/forms/StdListReport.h"

#include <QString>
#include <QStringList>

#include <memory>

class QCheckBox;
class QComboBox;
class QSpinBox;

// One line per stock advice notice of the period, a page per station, grouped by herd.
class TSANSummaryRep : public T_StdListingForm {
public:
    TSANSummaryRep();
    QString ClassName() const override { return QStringLiteral("TSANSummaryRep"); }
    void FormCreate() override;
    QStringList CategoryList;
    TQRLabel *lblStationTitle = nullptr, *lblSANNo = nullptr, *lblGroupIn = nullptr, *lblGroupOut = nullptr;
};

class TLS_ReconReps1 : public T_ReportSelector {
    Q_OBJECT
public:
    explicit TLS_ReconReps1(QWidget *Parent = nullptr);
    void FormCreate() override;
    void FormShow() override;
    void cbReportListChange() override;
    void PrepareSelections(bool Reload, bool Second) override;
    void ArrangeSelectionControls() override;
    void btDoItClick() override;
    bool MonthMode() const;
    QStringList SelectedCategories() const;
    // Ctrl+Shift+F12's marker: "[SRD]" on, "[PBD]" off; no report reads it.
    bool Marker = true;

    QComboBox *cbMonth = nullptr;
    QSpinBox *seYear = nullptr;
    QCheckBox *cbSANSummary = nullptr, *cbGroupByHerd = nullptr;
    TSelectorRadioGroup *rgTotalsBasis = nullptr, *rgStyle = nullptr;

protected:
    void keyPressEvent(QKeyEvent *Event) override;
};

namespace QuvoStockReturns {

// The summary; with ForComposite it is returned unpreviewed.
std::unique_ptr<TSANSummaryRep> RunSANSummaryReport(const QStringList &Categories, const QString &TitleSuffix,
                                                    bool ForComposite, TDateTime Start, TDateTime End);
void RunStockReturnAndSANSummary(const QStringList &Categories, const QString &TitleSuffix, bool HideYearToDate,
                                 int ReportStyle, int YearBasis, TDateTime Start, TDateTime End);
void ShowQuvoStockReturnReports();

} // namespace QuvoStockReturns
