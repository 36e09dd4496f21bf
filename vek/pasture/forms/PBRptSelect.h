#pragma once
// "Pasture Budget Reports": the report options of the plan on screen. Its one report, "Paddock Report", takes the
// paddocks ticked in the area tree (none ticked: every paddock of the plan); the stock-class list is filled from
// the plan but only a later report would use it, so it stays disabled.

#include "vek/reports/forms/SelectReport.h"

#include <QStringList>

namespace PB_Classes {
class TMasterObj;
} // namespace PB_Classes

class TfmPBPdkSRSelect : public T_ReportSelector {
    Q_OBJECT
public:
    explicit TfmPBPdkSRSelect(PB_Classes::TMasterObj *Master, QWidget *Parent = nullptr);

    void FormShow() override;
    void cbReportListChange() override;
    void PrepareSelections(bool Reload, bool Second) override;
    void btDoItClick() override;

    // The plan's stock classes in the model's order, each with its StockClassID.
    void FillStockClasses();
    // The names of the ticked paddocks (leaves of the area tree), sorted.
    QStringList GetSelectedPaddockNames() const;

private:
    PB_Classes::TMasterObj *FMaster;
};

namespace PB_RptSelect {

void ShowPBReportSelector(PB_Classes::TMasterObj *Master);

} // namespace PB_RptSelect
