#pragma once
// The vine and tree row layout listings of the paddock statistics reports: the row-by-row detail with lengths and
// areas, and the summary per row section.

#include "vek/cropreports/VineyardRows.h"
#include "vek/reports/forms/StdListReport.h"

class TVineyardSummary1 : public T_StdListingForm {
public:
    explicit TVineyardSummary1(bool Full);
    QString ClassName() const override { return QStringLiteral("TVineyardSummary1"); }
    VineyardRows::TRowSums Sums;
    double Scale = 1;
    TQRLabel *lblLength, *lblArea, *lblCumLength, *lblCumArea, *lblPdkLength, *lblPdkArea, *lblFarmLength, *lblFarmArea;
    TQRLabel *lblSpacesHead, *lblCropHead;
    TQRDBText *txtVariety, *txtHeadVariety, *txtHeadCrop;
    void DetailBeforePrint();
};

class TVineyardSummary : public T_StdListingForm {
public:
    explicit TVineyardSummary(bool Full);
    QString ClassName() const override { return QStringLiteral("TVineyardSummary"); }
    int PdkSpaces = 0, FarmSpaces = 0;
    double PdkArea = 0, FarmArea = 0, Scale = 1;
    TQRLabel *lblSpaces, *lblArea, *lblPdkSpaces, *lblPdkArea, *lblFarmSpaces, *lblFarmArea;
    void DetailBeforePrint();
};

namespace VineyardRowReports {

void ShowVineyardRowDetailReport(const QString &Title, bool Full);
void ShowVineyardSummaryReport(bool Full);

} // namespace VineyardRowReports
