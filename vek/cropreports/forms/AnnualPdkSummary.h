#pragma once
// The annual paddock summary: for every selected season and paddock, the records of the selected operations by
// section with their subtotals, closed by the paddock-year statistics and the discrepancies against them. The
// report walks its lists itself (seasons outer, paddocks inner), printing one band at a time; a hidden discrepancy
// mode prepares it without a preview and writes the paddocks whose figures disagree to "APSResults.txt".

#include "vek/cropreports/AnnualFooter.h"
#include "vek/cropreports/AnnualSections.h"
#include "vek/cropreports/AnnualSummary.h"
#include "vek/reports/forms/StdListReport.h"

#include <QStringList>

#include <memory>

class TReportAreaObject;

class TAnnualPdkSummaryRep : public T_StdListingForm {
public:
    TAnnualPdkSummaryRep();
    ~TAnnualPdkSummaryRep() override;
    QString ClassName() const override { return QStringLiteral("TAnnualPdkSummaryRep"); }

    // The creator's options.
    int PABRID = 0;
    bool ShowFinancials = true, SummaryOnly = false, ShowNotes = false, DiscrepancyMode = false,
         SplitActivities = false, ShadedBackground = false, AllocateOverheads = false, PageBreaks = false;
    bool IsBudget = false, MonthlyBudget = false;
    QString BaseStatisticsSQL;
    AnnualSections::TARDIList Sections;
    // Discrepancy mode: four lines per paddock whose figures disagree.
    QStringList DiscrepancyList;

    // Creation steps 2 to 10 for the options set above.
    void Setup();
    void HideFinancials();
    void HideDetailHeadings();
    // -1 every level, 2 paddock, 3 operation, 4 activity type.
    void ResetTotals(int Level);
    void ToggleBanding(int JobNo);

    // The bands beside the framework's.
    TQRBand *grpFarm, *grpPdk, *grpOp, *grpOpType, *info, *SubItemFooter, *grpPdkFooter;
    TQRChildBand *ChildBand1, *grpPdkFooterNotes;
    TQRLabel *lblfarm, *lblyear, *lblpdkhdr, *lblArable, *lblArableFigure, *lblTotalArea, *lblRain1, *lblRain2,
        *lblRain3, *lblRain4, *lblop, *lbloptype;
    TQRLabel *lbldate, *lblarea, *lblitem, *lblrate, *lblunit, *lblcost, *lblcostha, *lbltotcost, *lbltotinc, *lblBand,
        *lblconfig;
    TQRLabel *lblfootoptype, *lblfootcostha, *lblfoottotcost, *lblfoottotinc;
    TQRLabel *lblfootop, *lblopfootcostha, *lblopfoottotcost, *lblopfoottotinc;
    TQRLabel *lblfootpdk, *lblfootpdktotcost, *lblfootpdktotinc, *lblOtherCostsAndInc, *lblOtherCosts, *lblOtherIncome,
        *lblInsurance, *lblInsCst, *lblCarried, *lblCarriedCosts, *lblTotals2, *lblfootpdktotcosts2,
        *lblfootpdktotinc2, *lblNet, *lblfootpdktotNet1, *lblBreakdown, *lblCostsHa, *lblNetHa, *lblPerArable,
        *lblArableCost, *lblArableNet, *lblPerTotal, *lblTotalCost, *lblTotalNet, *lblDiscrepancies, *lblDiscCost,
        *lblDiscInc;
    TQRLabel *lblNotesHead;
    TQRMemo *memo;
    // The column headings on page 1 and their copy in the page header from page 2 on.
    TQRLabel *ColHeadings[8], *PageHeadings[8];
    // Which headings the options leave (both copies alike).
    bool FHeadingShown[8] = {true, true, true, true, true, true, true, true};

protected:
    void QRStartReport() override;

private:
    void WriteBands();
    bool AreaValid() const;
    TReportAreaObject *Area() const;
    void grpFarmBeforePrint(bool &Print);
    void grpPdkBeforePrint();
    void grpOpBeforePrint(bool &Print);
    bool SectionHasRow() const;
    void grpOpTypeBeforePrint(bool &Print);
    void infoBeforePrint();
    void SubItemFooterBeforePrint(bool &Print);
    void ChildBand1BeforePrint(bool &Print);
    void grpPdkFooterBeforePrint();
    void grpPdkFooterNotesBeforePrint(bool &Print);
    void AdvanceIndexes();
    QString Figure(double Value) const;

    struct TSums {
        double CostPerArea = 0, IncomePerArea = 0, Cost = 0, Income = 0;
        void Add(double CostHa, double IncHa, double C, double I)
        {
            CostPerArea += CostHa;
            IncomePerArea += IncHa;
            Cost += C;
            Income += I;
        }
    };
    TSums FPdk, FOp, FOpType;
    double FOverheadCost = 0, FOverheadIncome = 0;

    int FYear = 0, FArea = 0, FFarmID = 0, FActivityID = -999, FSection = 0, FLastJobNo = 0;
    bool FFarmBreak = false, FNoRows = true, FBreakPending = false;
    QString FOpHeading, FPrintedFarm, FPrintedYear;
    AnnualSummary::TStatistics FStats;
    double FClientArableArea = 0;
    std::unique_ptr<TovQuery> FWorkQry;
    TDataSet *FRows = nullptr;
    AnnualFooter::TFooter FFooter;
};

namespace AnnualPdkSummary {
// The report's caption for actual records: "Annual " + the paddock word + " Summary Report".
QString Caption();
// The discrepancy file in the user's data folder.
QString DiscrepancyFile();
}

// Builds, runs and frees the report for the selectors' lists (ReportSelections): previews it, or in discrepancy mode
// prepares it and writes the discrepancy file. PABRID 0 lists the actual records, a budget's PABRID its records.
void ShowAnnualPaddockSummaryReport(int PABRID, bool ShowFinancials, bool SummaryOnly, bool ShowNotes,
                                    bool DiscrepancyMode, bool SplitActivities, bool ShadedBackground,
                                    bool AllocateOverheads, bool PageBreaks);
