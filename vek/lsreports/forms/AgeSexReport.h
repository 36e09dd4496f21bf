#pragma once
// The age-sex-category report: head counts by farm (optionally), category, sex and year born as at a date, from
// the livestock data module's crosstab, the rows in force on the day only.

#include "platform/rtl/SysUtils.h"
#include "vek/lsreports/AgeSexColumns.h"
#include "vek/reports/forms/StdListReport.h"

#include <QString>

class TAgeSexCatRep : public T_StdListingForm {
public:
    TAgeSexCatRep();
    QString ClassName() const override { return QStringLiteral("TAgeSexCatRep"); }
    void FormCreate() override;

    TDateTime ReportDate = 0, LastDiaryDate = 0;
    int CurrentYear = 0;
    bool ByFarm = true;
    TQRGroup *SexGroup = nullptr;
    TQRBand *SexFooter = nullptr;
    TQRLabel *lblYearBorn = nullptr;
    AgeSexColumns::TCounters SexCounts{}, CategoryCounts{}, FarmCounts{}, ReportCounts{};

    bool FilterRecord(TDataSet *DataSet);
    // Adds the current row's columns to the sex counters.
    void CountRow();

private:
    void AddCounterLabels(TQRCustomBand *Band, const QString &Name, int Top);
    void ShowCounters(TQRCustomBand *Band, const QString &Name, const AgeSexColumns::TCounters &Counts);
};

namespace AgeSexReport {

void RunAgeSexCategoryReport(const QString &SQL, bool ByFarm, TDateTime ReportDate);

} // namespace AgeSexReport
