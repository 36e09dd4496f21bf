#pragma once
// "Pasture Budgeting Paddock Report": for each chosen paddock of the plan on screen and each period in which
// something is planned on it, the stock classes placed there with their head counts and the stocking rate they
// make, the supplementary feed and the fertiliser. It reads the plan in memory (unsaved changes are reported):
// the work table PB_PaddockRpt lists the paddocks and periods, and each row's texts come from the model as the
// row prints. The work table is rewritten on every run and left filled afterwards.

#include "vek/reports/forms/StdListReport.h"

#include <QStringList>

namespace PB_Classes {
class TMasterObj;
class TPaddockObj;
} // namespace PB_Classes

class TfmPBPdkRpt : public T_StdListingForm {
public:
    explicit TfmPBPdkRpt(PB_Classes::TMasterObj *Master);
    QString ClassName() const override { return QStringLiteral("TfmPBPdkRpt"); }

    // Empties PB_PaddockRpt, then adds a row for each paddock of the plan (all of them when PaddockNames is
    // empty, otherwise those named exactly) and each period start on which it has an allocation or a supplement.
    void FillReportTable(const QStringList &PaddockNames);

    // The texts of the row on which the query stands (the detail's child bands print them).
    void ChildBand2BeforePrint();

    TQRLabel *lblStocking, *lblFeed, *lblFert, *qrlMonth;
    TQRChildBand *ChildBand2, *ChildBand1;
    TQRMemo *qrmSC, *qrmFeed, *qrmFert, *qrmTotal;

private:
    PB_Classes::TMasterObj *FMaster;
};

namespace PB_PdkRpt {

extern const QString NoRecordsText;

// Fills the work table and previews the report; with no rows the "Please Note" message instead.
void RunPBPaddockReport(PB_Classes::TMasterObj *Master, const QStringList &PaddockNames);

} // namespace PB_PdkRpt
