#pragma once
// The staff and contractor ("who did what") reports: the selector with the staff or the activities in step 2, the
// paddocks (all of them, the yards too, with livestock), seasons or two dates, and with projects a Projects page
// of projects limited by the years they run in; every report is a standard report, grouped by project with
// projects.

#include "vek/reports/forms/SelectReport.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class QWidget;

class TLabourReports : public T_ReportSelector {
    Q_OBJECT
public:
    explicit TLabourReports(QWidget *Parent = nullptr);
    void FormCreate() override;
    void FormShow() override;
    void cbReportListChange() override;
    void PrepareSelections(bool Reload, bool Second) override;
    void ArrangeSelectionControls() override;
    void FillListsByKind(bool WithOverheads, int AreaID) override;
    void btDoItClick() override;

    void FillProjectYears();
    void cbProjectStartYearChange();
    void CheckboxClick();
    bool Projects() const;

    // Which step 2 list is loaded; cleared when something makes it stale.
    bool ActivitiesLoaded = false, StaffLoaded = false;

    QWidget *tbsProjects = nullptr, *pnlStaffKinds = nullptr;
    QComboBox *cbProjectStartYear = nullptr, *cbProjectEndYear = nullptr;
    QListWidget *lbProjects = nullptr;
    QPushButton *btnProjectsAll = nullptr, *btnProjectsNone = nullptr, *btnProjectsInvert = nullptr;
    QCheckBox *cbSalaryStaff = nullptr, *cbWagesStaff = nullptr, *cbContractors = nullptr;

private:
    bool FReady = false;
};

namespace StaffReportForms {

void ShowStaffContractorReports();

} // namespace StaffReportForms
