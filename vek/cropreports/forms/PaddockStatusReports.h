#pragma once
// The paddock status listings of the status mode of the paddock reports form: the last soil test, the pasture
// wedge, the paddocks out of crop in a year and the paddock status with the ages of the plantings.

#include "vek/cropreports/PaddockStatistics.h"
#include "vek/cropreports/PaddockStatus.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/reports/forms/StdListReport.h"

class QSpinBox;
class TQRLabel;

// "Paddocks Without Crops...": the year of the out-of-crop report.
class TNoCropYearForm : public T_KeyDlgForm {
    Q_OBJECT
public:
    explicit TNoCropYearForm(QWidget *Parent = nullptr);
    QSpinBox *edtYear;
};

class TPaddockStatusReport : public T_StdListingForm {
public:
    explicit TPaddockStatusReport(bool ByManagementGroup);
    QString ClassName() const override { return QStringLiteral("TPaddockStatusReport"); }
    const bool Grouped;
    PaddockStatus::TStatusRun Run;
    TQRLabel *lblPaddock, *lblArea, *lblPlanted, *lblAge, *lblAverage;
    void DetailBeforePrint();
};

namespace PaddockStatusReports {

// Runs the status entry for the chosen paddocks of the form.
void RunStatusReport(PaddockStatistics::TStatusEntry Entry, TDateTime AsAt, const QString &Year, bool ByManagementGroup);

void ShowLastSoilTestReport();
void ShowPastureWedgeReport(const QString &SQL, const QString &Title);
// The year dialog started with Year; true and the edited year after OK.
bool AskOutOfCropYear(QString &Year);
void ShowOutOfCropReport(const QString &Year, const QString &SQL);
void ShowPaddockStatusReport(const QString &SQL, const QString &Title, bool ByManagementGroup);

} // namespace PaddockStatusReports
