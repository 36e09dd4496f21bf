#pragma once
// The paddock livestock histories: the selector of the livestock reports menu's "Paddock Status & Grazing Histories
// Reports..." and its listings: mob movements in and out of paddocks, the paddocks' stocking rate status at a date,
// the grazing days of a period, and the annual grazing-days and kilograms tables.

#include "vek/lsreports/PaddockHistories.h"
#include "vek/reports/forms/SelectReport.h"
#include "vek/reports/forms/StdListReport.h"

#include <QString>

class QComboBox;

// The mob movements in and out of the chosen paddocks, by farm and paddock.
class TMatedMobsForm11 : public T_StdListingForm {
public:
    TMatedMobsForm11();
    QString ClassName() const override { return QStringLiteral("TMatedMobsForm11"); }
    void FormCreate() override;
    TQRLabel *lblMovedFrom = nullptr, *lblDateOut = nullptr, *lblPdkFooter = nullptr;
};

// The stocking rate status: each paddock's livestock units, head and rate, with farm and report totals.
class TPdkStockRatesForm : public T_StdListingForm {
public:
    TPdkStockRatesForm();
    QString ClassName() const override { return QStringLiteral("TPdkStockRatesForm"); }
    void FormCreate() override;
    bool PerArea = false, PerKm = false;
    // [0] paddock line, [1] farm footer, [2] summary.
    TQRLabel *lblUnits[3] = {}, *lblHead[3] = {}, *lblRate[3] = {}, *lblKm[3] = {};
    TQRLabel *lblRateHead = nullptr, *lblKmHead = nullptr;

protected:
    void QRStartReport() override;

private:
    struct TSums {
        double Units = 0, Head = 0, Area = 0;
    } FFarm, FReport;
    void Line(int Band, const TSums &Sums);
};

// The grazing days of the chosen paddocks over a period.
class TPdkGrazingHistForm : public T_StdListingForm {
public:
    TPdkGrazingHistForm();
    QString ClassName() const override { return QStringLiteral("TPdkGrazingHistForm"); }
    void FormCreate() override;
    // Period, options and the title; before the preview.
    void Arrange(bool Adjust, bool RemoveUngrazed, TDateTime From, TDateTime To);

    PaddockHistories::TGrazingPeriod Period;
    bool Adjust = false, RemoveUngrazed = false, PerKm = false;
    TQRLabel *lblAdjusted = nullptr, *lblAdjustNote = nullptr, *lblRemovedNote = nullptr;
    // [0] paddock line, [1] farm footer, [2] summary.
    TQRLabel *lblArea[3] = {}, *lblDays[3] = {}, *lblPerHa[3] = {}, *lblPerKm[3] = {}, *lblRate[3] = {},
             *lblRateKm[3] = {};
    TQRLabel *lblPdk = nullptr, *lblGrazed = nullptr, *lblRested = nullptr;

protected:
    void QRStartReport() override;

private:
    double FFarmArea = 0, FFarmDays = 0, FReportArea = 0, FReportDays = 0;
    void Totals(int Band, double Area, double Days);
};

// The annual grazing-days table: each paddock's grazing days per hectare (or km²) of each month of twelve.
class TAnnualPdkStkRateRep : public T_StdListingForm {
public:
    explicit TAnnualPdkStkRateRep(const QString &Caption = QStringLiteral("Annual Paddock Stocking Rates Report "));
    QString ClassName() const override { return QStringLiteral("TAnnualPdkStkRateRep"); }
    void FormCreate() override;
    // The window, options, title, month headings and page footer; before the preview.
    virtual void Arrange(int Month, int Year, bool Adjust, bool PerKm, bool RemoveUngrazed);

    PaddockHistories::TMonthWindow Window;
    bool Adjust = false, PerKm = false, RemoveUngrazed = false;
    TQRLabel *lblMonthHead[12] = {}, *lblMonth[12] = {};
    TQRLabel *lblTotal = nullptr, *lblRate = nullptr, *lblFarmArea = nullptr, *lblFarmTotal = nullptr,
             *lblFarmRate = nullptr, *lblNote = nullptr, *lblTotalHead = nullptr, *lblRateHead = nullptr;

protected:
    void QRStartReport() override;
    // The paddock's line; false when it does not print.
    virtual bool PaddockLine();
    PaddockHistories::TAnnualTotals FTotals;
};

// The annual average kilograms table: each paddock's average kilograms of body weight per hectare of each month.
class TAnnualPdkStkRateRep1 : public TAnnualPdkStkRateRep {
public:
    TAnnualPdkStkRateRep1();
    QString ClassName() const override { return QStringLiteral("TAnnualPdkStkRateRep1"); }
    void FormCreate() override;
    void Arrange(int Month, int Year, bool Adjust, bool PerKm, bool RemoveUngrazed) override;

protected:
    bool PaddockLine() override;
};

class TPdkLSHistoriesForm : public T_ReportSelector {
    Q_OBJECT
public:
    explicit TPdkLSHistoriesForm(QWidget *Parent = nullptr);
    void FormCreate() override;
    void FormShow() override;
    void PrepareSelections(bool Reload, bool Second) override;
    void cbReportListChange() override;
    void btDoItClick() override;

    QGroupBox *grpOptions = nullptr;
    QCheckBox *cbSupplementary = nullptr, *cbRemoveUngrazed = nullptr, *cbKm = nullptr;
    QLabel *lblMonth = nullptr, *lblYear = nullptr;
    QComboBox *cbMonth = nullptr, *cbYear = nullptr;

protected:
    void ArrangeSelectionControls() override;

private:
    QString FFromCaption;
};

namespace PaddockHistoryReports {

void RunPaddockMobMovesReport(const QString &TitleSuffix, const QString &SQL);
void RunCurrentStockingRateReport(const QString &SQL);
void RunStockingRateReportAtDate(const QString &TitleSuffix, const QString &SQL, TDateTime Date);
void RunPaddockGrazingDaysReport(bool Supplementary, bool RemoveUngrazed, TDateTime From, TDateTime To);
void RunAnnualGrazingDaysTable(int Month, int Year, bool Supplementary, bool PerKm, bool RemoveUngrazed);
void RunAnnualKilogramsTable(int Month, int Year);
void ShowPaddockLivestockHistories();

} // namespace PaddockHistoryReports
