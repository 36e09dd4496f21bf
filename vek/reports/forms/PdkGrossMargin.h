#pragma once
// The paddock income and expenses (gross margin) reports: the selector of the main menu's "Paddock &Gross Margin
// Reports..." and its three listings over the paddock-season financial summary (per area unit grouped by farm,
// total dollars grouped by farm, ranked by net per area unit), each able to spread the general overheads over the
// paddocks by arable area; the fourth entry hands over to the operations and financial summary. With a budget
// current the listings read the budget's summary.

#include "vek/reports/PaddockGrossMargins.h"
#include "vek/reports/forms/SelectReport.h"
#include "vek/reports/forms/StdListReport.h"

#include <map>
#include <vector>

class TREP_PdkIncExp : public T_ReportSelector {
    Q_OBJECT
public:
    explicit TREP_PdkIncExp(QWidget *Parent = nullptr);

    // Lets the overhead items be chosen as paddocks (the creator leaves it off).
    bool IncludeOverheadPaddocks = false;

    void FormCreate() override;
    void cbReportListChange() override;
    void btDoItClick() override;
    void FillListsByKind(bool WithOverheads, int AreaID) override;
    bool ListOverheadPaddocks() const;
    // The report list's entry shown, by its place in the full list (the budget list lacks the summary).
    int Listing() const;
};

// The three listings share their allocation of the overheads and the right-hand columns that close up when the
// overheads are not in use.
class TPdkGMListing : public T_StdListingForm {
public:
    explicit TPdkGMListing(const QString &Caption);
    bool Allocate = false, Full = true;
    int BudgetID = 0;
    PaddockGrossMargins::TAllocation Allocation;
    // Set-up for the options (after they are set): widths, disabled bands, the overheads column.
    virtual void Setup() = 0;

protected:
    void QRStartReport() override;
    // Sums of the allocation columns over the farm (0) and the report (1).
    struct TSums {
        double Total = 0, Net = 0, Area = 0, Other = 0;
        // The whole-dollar figures of a column as its lines print them, added up: a total that the figures above
        // it add up to.
        std::map<QString, double> Shown;
    };
    TSums FSums[2];
    void AddRowSums();
    TQRLabel *AddValue(TQRCustomBand *Band, const QString &Name, int Left, int Width);
    TQRExpr *AddExpr(TQRCustomBand *Band, const QString &Name, const QString &Expression, const QString &Mask,
                     int Left, int Width);
};

class TPdkGM_Ha : public TPdkGMListing {
public:
    TPdkGM_Ha();
    QString ClassName() const override { return QStringLiteral("TPdkGM_Ha"); }
    void Setup() override;
    TQRLabel *lblOHeads, *lblTotCst, *lblNet;
    TQRLabel *FarmOHeads, *FarmTotCst, *FarmNet, *SumOHeads, *SumTotCst, *SumNet;
    TQRLabel *lblFarmAverages, *lblAverages;
};

class TPdk_GM : public TPdkGMListing {
public:
    TPdk_GM();
    QString ClassName() const override { return QStringLiteral("TPdk_GM"); }
    void Setup() override;
    TQRLabel *lblNote;
    TQRLabel *Other[3], *TotCst[3], *Net[3], *NetHa[3];

private:
    // A column of the data's figures with its farm (0) and report (1) totals.
    struct TShownColumn {
        QString Field;
        TQRLabel *Totals[2];
    };
    std::vector<TShownColumn> FShownColumns;
};

class TPdk_GM1 : public TPdkGMListing {
public:
    TPdk_GM1();
    QString ClassName() const override { return QStringLiteral("TPdk_GM1"); }
    void Setup() override;
    TQRLabel *lblNote;
    TQRLabel *TotCst[2], *Net[2], *NetHa[2];
};

namespace PdkGrossMargin {

void ShowPaddockGrossMarginReports();
void PreviewPaddockIncomePerArea(const QString &SeasonText, const QString &SQL, bool Full, bool Allocate);
void PreviewPaddockIncomeTotals(const QString &SeasonText, const QString &SQL, bool Full, bool Allocate);
void PreviewPaddockIncomeRanked(const QString &SeasonText, const QString &SQL, bool Allocate);

} // namespace PdkGrossMargin
