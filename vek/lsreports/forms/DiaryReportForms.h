#pragma once
// The livestock activities diary reports: the selector of the livestock reports menu's "Activities Diary
// Reports...": the activity kinds, paddocks and categories of a period, listed by date or by paddock.

#include "vek/lsreports/DiaryReports.h"
#include "vek/lsreports/forms/DiaryUndock.h"
#include "vek/reports/forms/SelectReport.h"

class TRep_LSDiaryfrm : public T_ReportSelector {
    Q_OBJECT
public:
    explicit TRep_LSDiaryfrm(QWidget *Parent = nullptr);
    void FormCreate() override;
    void FormShow() override;
    void PrepareSelections(bool Reload, bool Second) override;
    void cbReportListChange() override;
    void btDoItClick() override;
    // Select all (0), de-select all (1) or invert (2) the categories.
    void ChangeCategories(int Tag);

    QListWidget *lbKinds = nullptr, *lbCategories = nullptr;
    QGroupBox *grpKinds = nullptr, *grpCategories = nullptr, *grpOptions = nullptr;
    QCheckBox *cbShowJobNotes = nullptr;

protected:
    void ArrangeSelectionControls() override;

private:
    // The diary gives way to the selector and comes back at its date.
    TDiaryUndock FDiary;
};

namespace DiaryReportForms {

void ShowLivestockDiaryReports();

} // namespace DiaryReportForms
