#pragma once
// The paddock summary ("Paddock Summary Report"): for each chosen paddock and season the crop history of the last
// six seasons with yields and herbicide groups, the season's applications in date order with their timing against
// planting, the weeds present and the season notes; also for a budget. And the products consumed listing
// ("Products Consumed"): the quantities and costs of the consumables recommended, planned, budgeted or used, one
// line per product under its consumable type.

#include "vek/reports/forms/StdListReport.h"

#include <QStringList>

#include <memory>

class TMC_SummaryRep : public T_StdListingForm {
public:
    TMC_SummaryRep();
    ~TMC_SummaryRep() override;
    QString ClassName() const override { return QStringLiteral("TMC_SummaryRep"); }

    // The chosen paddock-seasons (paddock, ": ", farm, season); empty for a budget, which lists all of its own.
    QStringList Keys;
    int BudgetID = 0;

    TQRBand *grpPdkSeason, *qrCropHead, *qrCropDetail, *TimngHeader, *info, *CostFooter, *WeedsHeader, *Weeds,
        *grpFooter;
    TQRLabel *lblPdk, *lblFarm, *lblYear, *lblSize, *lblCYear, *lblCCrop, *lblCVariety, *lblCCode, *lblCYield, *lblCArea,
        *lblCUnits, *lblCGroups, *lblTiming, *lblItem, *lblRate, *lblUnit, *lblCostHa, *lblCropCode, *lblTotalCostHa,
        *lblWeed, *lblWeedComment;
    TQRMemo *notes;

protected:
    void QRStartReport() override;

private:
    void WriteBands();
    void PaddockSeason(TDataSet *Row);
    std::unique_ptr<TovQuery> FHistory, FApplications, FWeeds, FGroups;
};

class TConsumablesReportForm : public T_StdListingForm {
public:
    TConsumablesReportForm();
    QString ClassName() const override { return QStringLiteral("TConsumablesReportForm"); }

    // The summary's filter: paddock, ": ", farm in Keys and the season (empty: every row).
    QStringList Keys;
    QString Season;

    TQRBand *grpType, *ProductFooter;
    TQRLabel *lblType, *lblProduct, *lblQty, *lblLongUnit, *lblCost;

private:
    void WriteBands();
    bool Passes() const;
};

// The creators: each builds the form under the busy cursor, previews it and frees it.
void ShowPaddockSummaryReport(const QStringList &Keys);
void ShowBudgetPaddockSummaryReport(int BudgetID);
// Kind 1 recommended, 2 planned, 3 budget; Season 0 with two dates (zero dates add no condition).
void ShowProductsConsumedReport(int PABRID, const QString &BudgetName, int Kind, int Season, TDateTime FromDate,
                                TDateTime ToDate);
void ShowProductsConsumedSummary(const QString &SQL, const QString &Season, const QStringList &Keys);
