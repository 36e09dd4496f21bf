#pragma once
// The annual crop summary: each crop area of the selections on its own (paddock header once, a block per crop),
// the records of the crop and its share of whole-paddock records by section with their subtotals, and a crop footer
// with the crop's costs and income against its statistics, the figures per area and per harvest unit, the water use
// and yield box and the harvest monitoring averages. A budget variant reports a budget's records; a hidden
// discrepancy mode prepares the report without a preview and writes the crops whose figures disagree to
// "ACSResults.txt".

#include "vek/cropreports/CropFigures.h"
#include "vek/cropreports/CropSections.h"
#include "vek/reports/forms/StdListReport.h"

#include <QStringList>

#include <memory>

class TReportAreaObject;

class TAnnualCropSummaryRep : public T_StdListingForm {
public:
    TAnnualCropSummaryRep();
    ~TAnnualCropSummaryRep() override;
    QString ClassName() const override { return QStringLiteral("TAnnualCropSummaryRep"); }

    int PABRID = 0;
    bool ShowFinancials = true, SummaryOnly = false, HideWaterUse = false, ShowNotes = false, DiscrepancyMode = false,
         SplitActivities = false, ShadedBackground = false, PageBreaks = false;
    bool IsBudget = false, MonthlyBudget = false, Viticulture = false;
    CropSections::TSQLDataList Sections;
    // Discrepancy mode: seven lines per crop whose figures disagree.
    QStringList DiscrepancyList;

    // Creation steps 1 to 10 for the options above.
    void Setup();
    void HideFinancials();
    // The yield-only layout of the water use box (budgets, "Hide Water Use Info.").
    void YieldOnlyLayout();
    // -1 every level, 2 paddock, 3 crop, 4 operation, 5 activity type.
    void ResetTotals(int Level);

    TQRBand *grpFarm, *grpPdk, *grpCrop, *grpOp, *grpOpType, *info, *SubItemFooter, *grpCropFooter, *grpPdkFooter;
    TQRChildBand *ChildBand1, *grpPdkFooterNotes;
    TQRLabel *lblfarm, *lblyear, *lblpdkhdr, *lblCropHdr, *QRDBText1, *lblop, *lbloptype;
    TQRLabel *lbldate, *lblarea, *lblitem, *lblrate, *lblunit, *lblcost, *lblcostha, *lblCostPerVine2, *lbltotcost,
        *lbltotinc, *lblBand, *lblconfig;
    TQRLabel *lblfootoptype, *lblfootcostha, *lblCostPerVine3, *lblfoottotcost, *lblfoottotinc, *lblfootTotYield,
        *lblFootTotalsCaption;
    TQRLabel *lblfootop, *lblopfootcostha, *lblCostPerVine4, *lblopfoottotcost, *lblopfoottotinc, *lblOpTotalsCaption;
    // Crop footer, cost block (tag 1).
    TQRLabel *lblCropFoot, *lblFootCropTotcost, *lblFootCropTotinc, *lblCostPerVine5, *lblOtherCostsAndIncome,
        *lblOther1, *lblOtherIncome, *lblFootCropInsLbl, *lblInsCost, *lblCarriedCosts, *lblFootCropTotcost2,
        *lblFootCropTotInc2, *lblFootCropTotNet1, *lblfootCropCropcostha, *lblfootCropCropNetha, *lblCropNetdperHu,
        *lblCropCostdpHu, *lblCropNetdpHu, *lblCropNetdperLintBale, *lblCropCostdpLintBale, *lblCropNetdpLintBale,
        *lblFootcropDiscrepancy, *lblfootCropDiscrepancycost, *lblfootCropDiscrepancyinc, *lblCropHarvMon;
    TQRMemo *HarvMondetails, *HarvMonValues;
    // Crop footer, water use and yield box (tag 2).
    TQRLabel *lblWUEHeading, *lblAvailCaption, *lblWUEAvail, *lbldperhapermm, *lblWUEDperhapermm, *lblYieldCaption,
        *lblCropYield, *lblYieldPerHaCaption, *lblCropYieldperha, *lblBreakEvenCaption, *lblBreakEvenYieldperHa,
        *lblPotYield, *lblWUEPotYield, *QRLabel19, *lblWUEPercPotYield, *lblWUECaption, *lblWUE;
    TQRShape *WUEShape1, *WUEShape2;
    TQRLabel *QRLabel27;
    TQRMemo *memo;
    TQRLabel *ColHeadings[9];
    bool FHeadingShown[9] = {true, true, true, true, true, true, true, true, false};

protected:
    void QRStartReport() override;

private:
    void WriteBands();
    bool AreaValid() const;
    TReportAreaObject *Area() const;
    void grpFarmBeforePrint(bool &Print);
    void grpPdkBeforePrint(bool &Print);
    void grpCropBeforePrint();
    void grpOpBeforePrint(bool &Print);
    void grpOpTypeBeforePrint(bool &Print);
    void infoBeforePrint();
    void SubItemFooterBeforePrint(bool &Print);
    void ChildBand1BeforePrint(bool &Print);
    void grpCropFooterBeforePrint();
    void CropFigures();
    void WaterUseFigures(const CropFigures::THarvestUnits &Units, bool Cotton);
    void HarvestMonitoring();
    void grpPdkFooterNotesBeforePrint(bool &Print);
    QString Figure(double Value) const;

    struct TSums {
        double CostPerArea = 0, IncomePerArea = 0, Cost = 0, Income = 0, Yield = 0;
    };
    TSums FPdk, FCrop, FOp, FOpType;
    double FHarvestYield = 0, FHarvestIncome = 0;
    int FArea = 0, FSection = 0, FActivityID = -999, FLastJobNo = 0, FVines = 0;
    bool FNoRows = true, FStatsFound = false, FPdkFound = false, FBreakPending = false;
    QString FOpHeading, FPrintedFarm, FPrintedYear, FPrintedPdk, FNotes;
    CropFigures::TCropStats FStats;
    CropFigures::TCostBlock FBlock;
    int FPerennialID = 0;
    double FPotentialYieldGS = 0;
    QStringList FCropTotals;
    std::unique_ptr<TovQuery> FAux;
};

namespace AnnualCropSummary {
// The discrepancy file in the user's data folder.
QString DiscrepancyFile();
}

// Builds, runs and frees the crop summary over the selections' crop areas: previews it, or in discrepancy mode
// prepares it and writes the discrepancy file. PABRID 0 lists the actual records, a budget's PABRID its records.
void ShowAnnualCropSummaryReport(int PABRID, bool ShowFinancials, bool SummaryOnly, bool HideWaterUse, bool ShowNotes,
                                 bool DiscrepancyMode, bool SplitActivities, bool ShadedBackground, bool PageBreaks);
