#pragma once
// The manual task reports: the selector "Manual Tasks " of the paddock and the cropped-area menus (standard reports
// by crop, task and task category, grouped by project first for a client that groups by projects) and its three
// listings: by paddocks (within projects) and by crops within paddocks, whose costs per area divide by the arable
// or cropped area of the groups they total.

#include "vek/cropreports/forms/MachineryReportForms.h"

#include <QString>

// Manual tasks by farm and paddock, optionally within projects.
class TManWorkByPdksForm : public T_StdListingForm {
public:
    explicit TManWorkByPdksForm(bool Projects = false);
    QString ClassName() const override { return QStringLiteral("TManWorkByPdksForm"); }
    void FormCreate() override;
    void CullTitles();
    void Prepare(const QString &Suffix, const QString &SQL, bool Full);

    const bool Projects;
    // The arable areas of the paddocks printed since each total was last printed.
    double FarmArea = 0, ProjectArea = 0, BusinessUnitArea = 0, ReportArea = 0;
    double LastCostPerArea = 0;
    TQRLabel *lblPdkName = nullptr, *lblArable = nullptr, *lblArableCaption = nullptr, *lblTask = nullptr;

protected:
    void QRStartReport() override;

private:
    QString FFarm, FPdk, FProject;
    double FArable = 0;
};

class TManualTasksByPdkProjects : public TManWorkByPdksForm {
public:
    TManualTasksByPdkProjects() : TManWorkByPdksForm(true) {}
    QString ClassName() const override { return QStringLiteral("TManualTasksByPdkProjects"); }
};

class TOpsByPdkForm4 : public TCropsInPaddocksListing {
public:
    TOpsByPdkForm4();
    QString ClassName() const override { return QStringLiteral("TOpsByPdkForm4"); }
    // The cropped area of the crop groups printed since the last paddock footer, and of all of them.
    double PaddockCroppedArea = 0, CroppedAreaTotal = 0;

protected:
    QString CostPerArea(TQRCustomBand *Band, double Costs) override;
    void QRStartReport() override;
};

class TREP_Manuals : public TWorkRecordsSelector {
    Q_OBJECT
public:
    TREP_Manuals(bool CropMenu, QWidget *Parent = nullptr);

    void cbReportListChange() override;
    void btDoItClick() override;
    void PrepareSelections(bool Reload, bool Second) override;

private:
    int FItemsKind = -1; // 1 task categories, 0 tasks
};

namespace ManualTasksReportForms {

void ShowManualTaskReports(bool CropMenu);
// Suffix "9999" leaves the title as it is; Full prints every record, otherwise the group lines only.
void ShowManWorkByPdksReport(const QString &Suffix, const QString &SQL, bool Full);
void ShowManualTasksByPdkProjectsReport(const QString &Suffix, const QString &SQL, bool Full);
void ShowManByPdkCropReport(const QString &Suffix, const QString &SQL, bool Full);
// Whether the client groups its manual task reports by projects.
bool GroupsByProjects();

} // namespace ManualTasksReportForms
