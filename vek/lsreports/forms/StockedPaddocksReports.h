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

// The concise listing: the paddock's name on its first line, running paddock rates on each line, a paddock total only
// for more than one line; each farm's and the report's rates over the stocked paddocks ("*") and over all the current
// paddocks ("**").
class TStkdPdksRepFrm : public T_StdListingForm {
public:
    TStkdPdksRepFrm();
    QString ClassName() const override { return QStringLiteral("TStkdPdksRepFrm"); }
    void FormCreate() override;
    void Arrange(bool Full);

    TDateTime ReportDate = 0, LastDiaryDate = 0;
    bool PerArea = false, PerKm = false, Summarised = false;
    double PdkArea = 0, PdkTally = 0, PdkLU = 0, FarmLU = 0, ReportLU = 0, FarmTally = 0, ReportTally = 0;
    double StockedFarmArea = 0, StockedReportArea = 0, AllFarmArea = 0, AllReportArea = 0;
    int PdkLines = 0;
    QString LastPdk;
    TQRLabel *lblPdkName = nullptr, *lblLU = nullptr, *lblRunKm = nullptr, *lblRunRate = nullptr,
             *lblPdkTally = nullptr, *lblPdkLU = nullptr, *lblPdkKm = nullptr, *lblPdkRate = nullptr,
             *lblPdkFooterName = nullptr;
    // Farm footer [0] and summary [1]: head, units, the stocked rate and its km² figure, the whole-area pair.
    TQRLabel *lblTally[2] = {}, *lblUnits[2] = {}, *lblStocked[2] = {}, *lblStockedKm[2] = {}, *lblAll[2] = {},
             *lblAllKm[2] = {};

protected:
    void QRStartReport() override;

private:
    void GroupRates(int Band, double LU, double Stocked, double All, double Tally);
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
void RunConciseStockedPaddocksReport(const QString &SQL, bool Full, TDateTime ReportDate);
void ShowStockedPaddocksReports();

} // namespace StockedPaddocksReports
