#pragma once
// The grower group's "QXR Barley Quality Assurance Report": one signed record per crop area in the group's numbered
// layout (variety, grower, paddock, seed, the applications in framed lines, weather, harvest, comments), each area on
// a page of its own.

#include "vek/cropreports/BarleyQA.h"
#include "vek/reports/forms/StdListReport.h"

#include <QMap>

#include <vector>

class TStringList;
class TovQuery;

class TAnnualCropSummaryRep4 : public T_StdListingForm {
public:
    TAnnualCropSummaryRep4();
    QString ClassName() const override { return QStringLiteral("TAnnualCropSummaryRep4"); }

    std::vector<FoodQA::TArea> Areas;
    std::vector<FoodQA::TSqlData> Sections;

    TQRBand *grpCrop, *grpSeedInformation, *grpOpType1, *info, *WeatherInfo, *HarvestInfo, *grpComments, *grpPdkFooter;
    TQRLabel *lblTN, *lblAddress, *lbloptype, *lblDate, *lblItem, *lblRate, *lblUnit, *lblMethod, *lblLabr, *lblJobNotes;
    // The record's values by their captions; the months' rain by "JAN" to "DEC".
    QMap<QString, TQRLabel *> Values;

    void WriteBands();

private:
    void FillRecord(const FoodQA::TArea &Area);
    void PrintSection(const FoodQA::TSqlData &Section, const FoodQA::TArea &Area, bool &HeadingsPrinted);
    void PrintLine(TovQuery &Qry, const FoodQA::TSqlData &Section);
    QString FLastTitle;
};

namespace BarleyQAReport {

// Builds, previews and frees the record for the areas (TReportAreaObject items); a note when there is nothing.
void ShowQXRBarleyQAReport(TStringList &Areas);

} // namespace BarleyQAReport
