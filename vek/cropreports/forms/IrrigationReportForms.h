#pragma once
// The irrigation reports' selector "Irrigation Reports", by paddocks or by crops: the irrigation histories and the
// records by water source or by valve as standard reports in one common report unit, and, by crops, each crop's
// irrigation plus its effective rainfall.

#include "vek/cropreports/IrrigationReports.h"
#include "vek/reports/forms/SelectReport.h"
#include "vek/reports/forms/StdListReport.h"

class TQuickRep;

class TIrriRepsForm : public T_ReportSelector {
    Q_OBJECT
public:
    TIrriRepsForm(bool ByCrops, QWidget *Parent = nullptr);
    bool PaddockMode = true;
    // The common unit of the last Generate.
    IrrigationReports::TReportUnit ReportUnit;

    void FormCreate() override;
    void FormShow() override;
    void cbReportListChange() override;
    void btDoItClick() override;
    void PrepareSelections(bool Reload, bool Refill) override;
    // Run by the standard report once its bands and columns are built.
    void AdjustReportColumns(TQuickRep *Report);
};

// Each crop's irrigation per water source with the crop season's effective rainfall beside it.
class TCropIrriRepForm2 : public T_StdListingForm {
public:
    TCropIrriRepForm2();
    QString ClassName() const override { return QStringLiteral("TCropIrriRepForm2"); }
    TQRLabel *lblRainfall = nullptr, *lblTotal = nullptr;

    bool QryFilterRecord(TDataSet *DataSet) const;
    void DetailsBeforePrint();
};

namespace IrrigationReportForms {

// Creates the selector, shows it modally and frees it.
void ShowIrrigationReports(bool ByCrops);
void PreviewCropIrrigationPlusRainfallReport(const QString &Season, const QString &SQL, bool Full);

} // namespace IrrigationReportForms
