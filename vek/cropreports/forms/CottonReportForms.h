#pragma once
// The cotton ginning reports: the selector (the destinations cotton harvests use, the cotton crops and varieties,
// seasons or two dates, full or summary) and its listing of modules and their bales grouped by crop and variety.

#include "vek/reports/forms/SelectReport.h"
#include "vek/reports/forms/StdListReport.h"

#include <QString>

class TCottonModulesfrm1 : public T_StdListingForm {
public:
    TCottonModulesfrm1();
    QString ClassName() const override { return QStringLiteral("TCottonModulesfrm1"); }
    void FormCreate() override;

    TQRLabel *lblCropVariety = nullptr;
};

class TCottonReports : public T_ReportSelector {
    Q_OBJECT
public:
    explicit TCottonReports(QWidget *Parent = nullptr);
    void FormCreate() override;
    void FormShow() override;
    void cbReportListChange() override;
    void FillCustomList() override;
    void PrepareSelections(bool Reload, bool Second) override;
    void ArrangeSelectionControls() override;
    void btDoItClick() override;

    void FillCottonCropList();
    void FillCottonDestinations();

private:
    bool FReady = false;
};

namespace CottonReportForms {

void ShowCottonReports();
// Suffix "9999" leaves the title as it is; Full prints every bale, otherwise the totals only.
void ShowCottonModulesReport(const QString &Suffix, const QString &SQL, bool Full);

} // namespace CottonReportForms
