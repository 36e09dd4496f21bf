#pragma once
// The paddock/season view's "Budgeted Operations and Costs Report": one paddock's budget records section by
// section with rate, quantity, cost per area and total cost, then the paddock's budget totals, the nutrients its
// fertilisers apply, the crops of the three seasons before and the season notes.

#include "vek/reports/BudgetSummary.h"
#include "vek/reports/forms/StdListReport.h"

#include <QMap>
#include <memory>

class TBudgetSummaryRep : public T_StdListingForm {
public:
    TBudgetSummaryRep();
    ~TBudgetSummaryRep() override;
    QString ClassName() const override { return QStringLiteral("TBudgetSummaryRep"); }

    int PABRID = 0, PdkID = 0;
    std::unique_ptr<TovQuery> FPY;
    QList<BudgetSummary::TSqlData> Sections;
    QMap<QString, int> Nutrients;

    TQRBand *grpFarm, *grpPdk, *grpOp, *grpOpType, *info, *SubItemFooter, *grpPdkFooter;
    TQRChildBand *NotesBand;
    TQRLabel *lblFarm, *lblPdk, *lblSeason, *lblRotation[3];
    TQRLabel *lblPdkName, *lblArable, *lblTotalArea, *lblCostPerHa;
    TQRLabel *lblOperation;
    TQRLabel *lblItem, *lblTiming, *lblRate, *lblUnit, *lblQuantity, *lblQtyUnit, *lblLineCostPerHa, *lblLineTotal,
        *lblBand, *lblConfig;
    TQRLabel *lblSectionTitle, *lblSectionCaption, *lblSectionCostPerHa, *lblSectionTotal;
    TQRLabel *lblSprayConfig, *lblFootBand, *lblFootConfig, *lblNutrientHeading, *lblOpCosts, *lblOtherCostsCaption,
        *lblOtherCosts, *lblInsurance, *lblTotalCosts, *lblCostsPerHa;
    TQRMemo *memNutrients, *memAmounts, *memNotes;

    // Opens FPY and builds the sections; false when there is nothing to report.
    bool Prepare();
    // -1 every level, 0 report, 1 farm, 2 paddock, 3 operation, 4 section.
    void ResetTotals(int Level);

private:
    struct TSums {
        double CostPerHa = 0, Total = 0, Area = 0;
    };
    TSums FSums[5];
    int FLastOperation = -1, FLastJob = -1;
    QString FLastOperationName;
    bool FSprayConfig = false, FPdkHeaderPrinted = false;
    void WriteBands();
    void FarmHeader();
    void PaddockHeader();
    void RecordLine(const BudgetSummary::TSqlData &Section);
    void SectionFooter(const BudgetSummary::TSqlData &Section);
    void PaddockFooter();
};

namespace BudgetSummaryRep {

// The budget's operations and costs of the paddock (a paddock ID above zero).
void ShowBudgetSummaryReport(int PABRID, int PdkID);

} // namespace BudgetSummaryRep
