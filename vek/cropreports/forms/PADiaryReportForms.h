#pragma once
// The "Paddock Activities Diary Reports" option form: the diary between two dates for the chosen activities and
// paddocks, actual records and/or plans, by date or by farm and paddock (with the projects, when they are in use);
// and the listing by paddocks.

#include "vek/reports/forms/SelectReport.h"
#include "vek/reports/forms/StdListReport.h"

class QCheckBox;
class QComboBox;

class TREP_PADReps : public T_ReportSelector {
    Q_OBJECT
public:
    explicit TREP_PADReps(QWidget *Parent = nullptr);
    QCheckBox *ShowNotes, *cbActuals, *cbPlans, *cbVerifiable, *cbxCurrentProjects;
    QGroupBox *gbProjects;
    QComboBox *cbProjects;

    void FormCreate() override;
    void cbReportListChange() override;
    void btDoItClick() override;
    void PrepareSelections(bool Reload, bool Refill) override;
    void cbActualsClick(QCheckBox *Box);
    void cbxCurrentProjectsClick();
};

class TPADByPdk : public T_StdListingForm {
public:
    TPADByPdk();
    QString ClassName() const override { return QStringLiteral("TPADByPdk"); }
    bool ShowNotes = true;
    int LastNotesJobNo = -1;
    // Running sums of the total costs: the paddock's, the project's and the report's.
    double PdkTotal = 0, ProjectTotal = 0, ReportTotal = 0;
    TQRLabel *lCosts, *lProjectCosts, *lTotCosts;
    TQRChildBand *cbHarvMonDetails;

protected:
    void QRStartReport() override;
};

namespace PADiaryReportForms {

void ShowPaddockActivitiesDiaryReports();
void PreviewPaddockActivitiesByPaddock(const QString &Suffix, bool NoFilter, bool ShowNotes, int ProjectID);

} // namespace PADiaryReportForms
