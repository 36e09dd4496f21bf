#pragma once
// The mob weight reports: the selector of the main menu's "Average Liveweight Reports..." and its listings: each
// chosen mob's average weight month by month with its gain and daily gain, and the head stocked in each weight band
// on a date.

#include "vek/lsreports/MobWeights.h"
#include "vek/reports/forms/SelectReport.h"
#include "vek/reports/forms/StdListReport.h"

#include <QString>

class QSpinBox;

// The monthly weights: one line per chosen mob weighed in the months, by category and sub-category.
class TAnnualMobWeightsRep : public T_StdListingForm {
public:
    TAnnualMobWeightsRep();
    QString ClassName() const override { return QStringLiteral("TAnnualMobWeightsRep"); }
    void FormCreate() override;
    int Year = 2000, Months = 12, EndMonth = 12;
    TQRLabel *lblMonthHead[12] = {}, *lblCell[12] = {}, *lblGain = nullptr, *lblDailyGain = nullptr,
             *lblDays = nullptr;

protected:
    void QRStartReport() override;
};

// The head stocked on a date in each weight band.
class TStkdPdksRepForm4 : public T_StdListingForm {
public:
    TStkdPdksRepForm4();
    QString ClassName() const override { return QStringLiteral("TStkdPdksRepForm4"); }
    void FormCreate() override;
    int Width = 50;
    TDateTime AsAt = 0;
    bool SummaryOnly = false;
    TQRLabel *lblBand = nullptr, *lblBandCategory = nullptr, *lblBandTally = nullptr;

private:
    double FBandTally = 0;
};

class TMobHistoryRepsForm2 : public T_ReportSelector {
    Q_OBJECT
public:
    explicit TMobHistoryRepsForm2(QWidget *Parent = nullptr);
    void FormCreate() override;
    void FormShow() override;
    void cbReportListChange() override;
    void btDoItClick() override;

    QGroupBox *grpMonths = nullptr, *grpRange = nullptr;
    QSpinBox *seMonths = nullptr, *seYear = nullptr, *seLow = nullptr, *seHigh = nullptr, *seSpan = nullptr;
    QComboBox *cbEndMonth = nullptr;
    QCheckBox *cbSummaryOnly = nullptr;

protected:
    void ArrangeSelectionControls() override;
};

namespace MobWeightReports {

void RunMonthlyMobWeightsReport(const QString &SQL, int Year, int Months, int EndMonth);
void RunWeightRangesReport(int LowWeight, int HighWeight, int BandWidth, bool SummaryOnly, TDateTime AsAtDate);
void ShowMobWeightReports();

} // namespace MobWeightReports
