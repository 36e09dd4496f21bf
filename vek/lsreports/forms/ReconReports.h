#pragma once
// The livestock reconciliation reports: the selector "Livestock Reconciliation Reports" (category numbers by farm
// or overall as at a date, and the consolidated stock return of a period), the overall-totals listing of category
// numbers, and the consolidated stock return with its agistment balances and on-station total.

#include "platform/rtl/SysUtils.h"
#include "vek/lsreports/forms/StockReturnForms.h"
#include "vek/reports/forms/LSReconReport.h"
#include "vek/lsreports/forms/DiaryUndock.h"
#include "vek/reports/forms/SelectReport.h"

#include <QString>
#include <QStringList>

#include <memory>

// Category numbers as at a date over every farm: the by-farm listing's bands and sums without its farm group.
class TLS_ReconRep1 : public TLS_ReconRep {
public:
    TLS_ReconRep1();
    QString ClassName() const override { return QStringLiteral("TLS_ReconRep1"); }
};

// The mob tally history: a page per category, per mob its day lines of the period.
class TLS_ReconRep2 : public T_StdListingForm {
public:
    TLS_ReconRep2();
    ~TLS_ReconRep2() override;
    QString ClassName() const override { return QStringLiteral("TLS_ReconRep2"); }
    void FormCreate() override;
    // Fills the lines of the mobs the mob list query gives that pass the selection (fields "Category;MobCode").
    void FillLines(const QString &MobListSQL, TDateTime From, TDateTime To);
    std::unique_ptr<class TMemTable> Lines;
};

// The consolidated stock return: grouped by business unit and by herd (category) as chosen.
class TMatedMobsForm14 : public TMatedMobsForm12 {
public:
    TMatedMobsForm14();
    QString ClassName() const override { return QStringLiteral("TMatedMobsForm14"); }
    std::vector<TStockReturnColumn> Columns() const override;
    bool QuvoLayout() const override { return FQuvo; }
    bool YearToDateLayout() const override { return false; }
    QString DetailMask(const QString &) const override;
    QString YearLabelOfRow() const override;
    void FormCreate() override;

    bool GroupByHerd = true, GroupByBusinessUnit = false;
    TQRLabel *lblSexGroup = nullptr, *lblNote = nullptr;
    // Sets the bands for the grouping flags (before the query opens).
    void ApplyGrouping();

private:
    bool FQuvo;
};

class TLS_ReconReps : public T_ReportSelector {
    Q_OBJECT
public:
    explicit TLS_ReconReps(QWidget *Parent = nullptr);
    ~TLS_ReconReps() override;
    void FormCreate() override;
    void FormShow() override;
    void cbReportListChange() override;
    void PrepareSelections(bool Reload, bool Second) override;
    void ArrangeSelectionControls() override;
    void btDoItClick() override;

    enum TEntry { reByFarm, reOverall, reAgeSexByFarm, reAgeSexOverall, reStockReturn };
    // The entry chosen, by its meaning (the list may lack entries).
    TEntry Entry() const;
    QStringList SelectedCategories() const;
    int InitialReport = 0;
    TDateTime RepDate = 0;

    TSelectorRadioGroup *rgSRGrouping = nullptr;
    // Kept for the activity reports, which none of this selector's entries shows.
    TSelectorRadioGroup *rgActivityGrouping = nullptr;

private:
    // The livestock diary docked in the main window gives way to the selector; it comes back at its date.
    TDiaryUndock FDiary;
};

namespace ReconReports {

// The category numbers over every farm as at the date.
void RunCategoryNumbersReport(const QString &SQL, bool Detailed, TDateTime ReportDate);
// The tally history of the mobs of the mob list query (the livestock data module's ReconReps3) over the period.
void RunMobTallyHistoryReport(const QString &MobListSQL, TDateTime From, TDateTime To);
void RunConsolidatedStockReturn(const QStringList &Categories, const QString &TitleSuffix, int ReportStyle,
                                bool GroupByHerd, bool GroupByBusinessUnit, TDateTime Start, TDateTime End);
// Opens the selector at the report.
void OpenReconciliationReports(int InitialReport);
void ShowReconciliationReports();

} // namespace ReconReports
