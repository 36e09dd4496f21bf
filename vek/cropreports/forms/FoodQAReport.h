#pragma once
// The "Food Quality Assurance Report": for each chosen crop area, on a page of its own, a header with the crop's
// facts and its rainfall and irrigation charts, then one section per kind of operation with the dated records, and
// the season's notes; the page footer holds the signature line.

#include "vek/cropreports/FoodQA.h"
#include "vek/reports/forms/StdListReport.h"

#include <QMap>

#include <memory>
#include <vector>

class TQRChart;
class TStringList;
class TovQuery;

class TAnnualCropSummaryRep1 : public T_StdListingForm {
public:
    TAnnualCropSummaryRep1();
    ~TAnnualCropSummaryRep1() override;
    QString ClassName() const override { return QStringLiteral("TAnnualCropSummaryRep1"); }

    FoodQA::TOptions Options;
    std::vector<FoodQA::TArea> Areas;
    std::vector<FoodQA::TSqlData> Sections;

    // The bands of the walk: crop header, operation caption, section heading, record line, section footer, the
    // spacer after machinery, the season notes.
    TQRBand *grpCrop, *grpOp, *grpOpType, *info, *SubItemFooter, *ChildBand1, *grpPdkFooterNotes;
    TQRChart *RainfallChart, *IrrigationChart, *CombinedChart;
    TQRLabel *lblOperation, *lblOpType, *lblRateHead, *lblTargetHead, *lblMethodHead;
    TQRLabel *lblDate, *lblItem, *lblRate, *lblUnit, *lblTarget, *lblMethod, *lblNotesHead, *lblNotes;
    // The crop header's values by caption.
    QMap<QString, TQRLabel *> Header;

    // Sets the chart switches from the options.
    void ApplyOptions();
    void WriteBands();

private:
    FoodQA::TCropHeader PrintCropHeader(const FoodQA::TArea &Area, bool NewPage);
    void FillCharts(const FoodQA::TArea &Area, const FoodQA::TCropHeader &Facts);
    void PrintSection(const FoodQA::TSqlData &Section, const FoodQA::TArea &Area, int &CurrentOperation, bool LastOrNextOther);
    void PrintLine(TovQuery &Qry, const FoodQA::TSqlData &Section);
    int FLastJob = -1;
    QString FLastItem;
};

namespace FoodQAReport {

// Builds, previews and frees the report for the areas (TReportAreaObject items); a note when there is nothing.
void ShowFoodQualityAssuranceReport(TStringList &Areas, const FoodQA::TOptions &Options);

} // namespace FoodQAReport
