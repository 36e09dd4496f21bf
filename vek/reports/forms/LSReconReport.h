#pragma once
// The livestock reconciliation report: livestock numbers by farm, category, sex and mob as at a date, with tallies
// and livestock-unit equivalents summed per mob, sex, category, farm, business unit and for the report. The query
// text comes from the livestock report selector; this report keeps the rows stocked at the as-at date.

#include "platform/rtl/SysUtils.h"
#include "vek/reports/forms/StdListReport.h"

#include <QString>

class TLS_ReconRep : public T_StdListingForm {
public:
    TLS_ReconRep();
    QString ClassName() const override { return QStringLiteral("TLS_ReconRep"); }

    TDateTime AsAtDate = 0;
    TDateTime LastDiaryDate = 0;

    TQRGroup *SexGroup, *MobGroup;
    TQRBand *SexFooter, *MobFooter;
    TQRLabel *lblMobCode, *lblCommonName, *lblDSE, *lblTallies;

    // The row test: the report's farm, paddock and category selection, and stocked at the as-at date.
    bool FilterRecord(TDataSet *DataSet);
    // Without the farm group the totals run over every farm (the overall-totals listing).
    void DisableFarmGroup();

private:
    // The tally and livestock-unit sums of a total band at its height.
    void AddSums(TQRCustomBand *Band, const QString &Name, int Top);
};

namespace LSReconReport {

// Previews the report for the query text as at the date; Detailed shows the mobs' lines and columns.
void ShowReconciliationReport(const QString &SQL, bool Detailed, TDateTime AsAtDate);
// The same for a listing of this layout made by the caller.
void RunReconReport(TLS_ReconRep &Form, const QString &SQL, bool Detailed, TDateTime AsAtDate);

} // namespace LSReconReport
