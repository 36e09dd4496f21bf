/*
 * Declares a selector dialog and two listing forms on the shared report bases, with free functions
 * to show them. The functions take finished SQL and the chosen options as plain arguments, so a
 * listing needs nothing from the selector while it runs.
 */
#pragma once
// The pasture monitoring reports: the selector (composition, feed on offer, growth rate, growth and carrying
// capacity), the listing of the first three and the growth and carrying capacity listing.

#include "vek/cropreports/PastureMonitoring.h"
#include "vek/reports/forms/SelectReport.h"
#include "vek/reports/forms/StdListReport.h"

class QCheckBox;

class TPastRecsRepForm : public T_ReportSelector {
    Q_OBJECT
public:
    explicit TPastRecsRepForm(QWidget *Parent = nullptr);
    // Both stay null until they are created, so code that can run earlier has to test them.
    QCheckBox *cbGroupByManagementGroup = nullptr, *cbListIndicatorPaddocks = nullptr;
    void FormCreate() override;
    void cbReportListChange() override;
    void PrepareSelections(bool Reload, bool Second) override;
    void ArrangeSelectionControls() override;
    void btDoItClick() override;
    bool CanGroupByManagementGroup() const;
    PastureMonitoring::TEntry Entry() const;
};

class TPastureRepForm : public T_StdListingForm {
public:
    TPastureRepForm();
    QString ClassName() const override { return QStringLiteral("TPastureRepForm"); }
    // Owned by the form and destroyed with it; nothing outside may keep the pointer longer.
    std::unique_ptr<TovQuery> QryIndicatorPaddocks;
    TQRLabel *lblRepresented = nullptr;
};

class TQrep_PGR_CCForm : public T_StdListingForm {
public:
    TQrep_PGR_CCForm();
    QString ClassName() const override { return QStringLiteral("TQrep_PGR_CCForm"); }
    QString PreviousPaddock;
    // Unlike lblRepresented above, these have no initialiser, so none may be read before it has
    // been assigned.
    TQRLabel *lblPaddock, *lblArea, *lblPerArea, *lblTotal, *lblForecast, *lblDefault;
    void DetailBeforePrint();
};

namespace PastureMonitoringForms {

void ShowPastureMonitoringReportsSelection();
void ShowPastureMonitoringReport(const QString &Season, const QString &SQL, PastureMonitoring::TEntry Kind, bool SingleDay,
                                 bool DatesMode, bool ByManagementGroup, bool ListIndicators, const QStringList &Species);
void ShowPastureGrowthCarryingCapacityReport(const QString &SQL);

} // namespace PastureMonitoringForms
