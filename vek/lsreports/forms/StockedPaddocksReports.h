#pragma once
// The stocked paddocks reports: the selector of the main menu's "Stocked Paddocks Reports..." (stocked paddocks,
// the concise listing, mob whereabouts, as at one date) and the stocked paddocks listing: each paddock's mobs on the
// date, with the paddock's, farm's and report's head, livestock units and stocking rates.

#include "vek/lsreports/StockedPaddocks.h"
#include "vek/reports/forms/SelectReport.h"
#include "vek/reports/forms/StdListReport.h"

#include <QString>

class TStkdPdksRepForm : public T_StdListingForm {
public:
    TStkdPdksRepForm();
    QString ClassName() const override { return QStringLiteral("TStkdPdksRepForm"); }
    void FormCreate() override;
    bool FilterRecord(TDataSet *DataSet);
    void Arrange(bool Full);

    TDateTime ReportDate = 0, LastDiaryDate = 0;
    StockedPaddocks::TStockingTotals Totals;
    bool PerArea = false, PerKm = false;
    // The paddock's and farm's sums of the lines printed so far.
    double PdkTally = 0, PdkLU = 0, PdkWeight = 0, FarmTally = 0, ReportTally = 0;
    QString PdkName, FarmName;
    TQRLabel *lblLU = nullptr, *lblPdkName = nullptr, *lblPdkTally = nullptr, *lblPdkLU = nullptr,
             *lblPdkWeight = nullptr, *lblPdkKm = nullptr, *lblPdkRate = nullptr, *lblKmHead = nullptr,
             *lblRateHead = nullptr, *lblFarmName = nullptr, *lblFarmTally = nullptr, *lblFarmLU = nullptr,
             *lblFarmArea = nullptr, *lblFarmRate = nullptr, *lblRepTally = nullptr, *lblRepLU = nullptr,
             *lblRepArea = nullptr, *lblRepRate = nullptr;

protected:
    void QRStartReport() override;
};

class TStkdPdksRep : public T_ReportSelector {
    Q_OBJECT
public:
    explicit TStkdPdksRep(QWidget *Parent = nullptr);
    void FormCreate() override;
    void FormShow() override;
    void PrepareSelections(bool Reload, bool Second) override;
    void cbReportListChange() override;
    void btDoItClick() override;
};

namespace StockedPaddocksReports {

void RunStockedPaddocksReport(const QString &SQL, bool Full, TDateTime ReportDate);
void ShowStockedPaddocksReports();

} // namespace StockedPaddocksReports
