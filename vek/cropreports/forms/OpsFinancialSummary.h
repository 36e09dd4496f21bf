#pragma once
// The operations and financial summary: the costs and income of the recorded or budgeted operations of a date
// range, paddock by paddock (or project by project) or farm by farm, by operation and section, with their dollars
// per area and, in viticulture-only datasets, per vine. It prints only headers and footers, walking its lists
// one band at a time.

#include "vek/cropreports/OpsFinancialSummary.h"
#include "vek/reports/forms/StdListReport.h"

#include <QStringList>

class TIntegerObj;
class TReportAreaObject;

class TFinancialPdkSummaryRep : public T_StdListingForm {
public:
    TFinancialPdkSummaryRep();
    ~TFinancialPdkSummaryRep() override;
    QString ClassName() const override { return QStringLiteral("TFinancialPdkSummaryRep"); }

    TDateTime FromDate = 0, ToDate = 0;
    bool ByPaddock = true, AllocateOverheads = false, ProjectsMode = false;
    int PABRID = 0;
    OpsFinancial::TSQLDataList Sections;
    // The farm summary's farms: caption and a TIntegerObj (client, FarmID, -999).
    TStringList FarmList;

    // Set-up steps 1 to 7 for the options above.
    void Setup();
    // -1 every level, 1 farm, 2 paddock, 3 operation, 4 section.
    void ResetTotals(int Level);

    TQRBand *grpFarm, *grpPdk, *grpOp, *grpOpType, *SubItemFooter, *OpFooter, *grpPdkFooter;
    TQRLabel *lblfarm, *lblpdk, *lblArable, *lblArableArea, *lblTotalArea, *lblop, *lbloptype;
    TQRLabel *lblSection, *lblSectionRate, *lblSectionHa, *lblSectionTotal, *lblSectionVine;
    TQRLabel *lblOpFoot, *lblOpRate, *lblOpHa, *lblOpTotal, *lblOpVine;
    TQRLabel *lblPdkFoot, *lblPdkHa, *lblPdkTotal, *lblPdkVine;
    TQRLabel *lblFarmFoot, *lblFarmHa, *lblFarmTotal, *lblFootnote, *lblVineHead;

protected:
    void QRStartReport() override;

private:
    struct TTotals {
        double Cost = 0, Income = 0, Rate = 0, Area = 0, OverheadCost = 0, OverheadIncome = 0;
    };
    void WriteBands();
    bool FarmHeader(const QString &Caption, int ClientID, int FarmID);
    void RunSections(const OpsFinancial::TArea &Area, bool OverheadsFarm);
    void PrintSectionFooter(const OpsFinancial::TSQLData &S);
    void PrintOpFooter();
    QString RateText(double Rate, int OperationID) const;
    double Divisor(double SummedArea) const;
    QString FarmCaption(int ClientID, const QString &Farm) const;

    TTotals FFarm, FPdk, FOp, FSec;
    QString FPrintedFarm, FFarmAreaText;
    int FOperationID = 0;
    double FTotalArable = 0, FFarmArable = 0, FPdkArable = 0, FPlants = 0;
    bool FPdkCurrent = false, FHasStats = false, FOpOpen = false;
    std::unique_ptr<TovQuery> FWorkQry;
};

// Previews the summary of the selected areas (or the farm summary) for the date range; BudgetID is the PABRID
// reported (0 for the actual records).
void ShowOpsAndFinancialSummaryReport(int BudgetID, bool ByPaddock, bool AllocateOverheads, TDateTime FromDate,
                                      TDateTime ToDate);
// The same over projects: each listed project of each client of the farm filter becomes an area. The operating and
// capital choices are kept and change nothing.
void ShowOpsAndFinancialProjectsReport(int BudgetID, bool ByPaddock, bool OperatingPaddocks, TDateTime FromDate,
                                       TDateTime ToDate, bool CapitalPaddocks, bool AllocateOverheads,
                                       const TStringList &Projects);
