#pragma once
// The livestock numbers reports: the selector Livestock Numbers Reports and its listings of sales (by category,
// paddock or sales class), purchases, losses and finds, deaths with their causes and kills for use; the number
// changes and the losses balances are standard reports.

#include "vek/lsreports/LSNumbers.h"
#include "vek/reports/forms/SelectReport.h"
#include "vek/reports/forms/StdListReport.h"

#include <array>
#include <map>

// Sales or group transfers out with the weighted averages of each group.
class TLSSalesReport : public T_StdListingForm {
public:
    enum TKind { skCategory, skPaddock, skSalesClass };
    TLSSalesReport();
    QString ClassName() const override { return QStringLiteral("TLSSalesReport"); }
    void FormCreate() override;
    // The groups, columns and title of one of the three listings.
    void Arrange(TKind Kind, bool Transfers);

    TQRGroup *InnerGroup = nullptr;
    TQRBand *InnerFooter = nullptr;
    TQRLabel *lblSales = nullptr, *lblSaleGroup = nullptr, *lblOuter = nullptr, *lblInner = nullptr;
    TQRLabel *lblFarmHeading = nullptr, *lblPdkHeading = nullptr, *lblClassHeading = nullptr;
    TQRDBText *txtFarm = nullptr, *txtPdk = nullptr, *txtClass = nullptr, *txtOuter = nullptr, *txtInner = nullptr;

private:
    void AddTotals(TQRCustomBand *Band, int Level, const QString &Caption);
    // 0 outer group, 1 sale group, 2 inner group, 3 report.
    std::array<LSNumbers::TSalesTotals, 4> FTotals;
};

// Purchases or group transfers in by category and mob, with the per-head prices.
class TPurchbyMob : public T_StdListingForm {
public:
    TPurchbyMob();
    QString ClassName() const override { return QStringLiteral("TPurchbyMob"); }
    void FormCreate() override;
    void Arrange(bool Transfers);

    TQRLabel *lblPurchases = nullptr, *lblSupplier = nullptr, *lblSan = nullptr;
    TQRDBText *txtSupplier = nullptr, *txtSan = nullptr;

private:
    void AddTotals(TQRCustomBand *Band, int Level);
    std::array<LSNumbers::TPurchaseTotals, 3> FTotals; // 0 mob, 1 category, 2 report
};

// Losses and finds by category and mob.
class TMatedMobsForm15 : public T_StdListingForm {
public:
    TMatedMobsForm15();
    QString ClassName() const override { return QStringLiteral("TMatedMobsForm15"); }
    void FormCreate() override;
    bool AreaFilter = true;
};

// Deaths with a line per cause: by category and mob (ByPaddock off) or by farm and paddock.
class TDeathsListing : public T_StdListingForm {
public:
    TDeathsListing(bool ByPaddock, const QString &Caption);
    void FormCreate() override;
    TQRMemo *memCauses = nullptr;

private:
    bool FByPaddock;
};

class TMatedMobsForm7 : public TDeathsListing {
public:
    TMatedMobsForm7() : TDeathsListing(false, QStringLiteral("Livestock Deaths and Causes : Listed by Category")) {}
    QString ClassName() const override { return QStringLiteral("TMatedMobsForm7"); }
};

class TMatedMobsForm8 : public TDeathsListing {
public:
    TMatedMobsForm8() : TDeathsListing(true, QStringLiteral("Livestock Deaths and Causes")) {}
    QString ClassName() const override { return QStringLiteral("TMatedMobsForm8"); }
};

// Kills for use grouped by business unit or by employee.
class Tqrep_RationsForm : public T_StdListingForm {
public:
    Tqrep_RationsForm();
    QString ClassName() const override { return QStringLiteral("Tqrep_RationsForm"); }
    void FormCreate() override;
    void Arrange(bool ByBusinessUnit, bool Full);
    TQRLabel *lblGroupName = nullptr;
    TQRDBText *txtGroupName = nullptr;
};

class TLSNumbersRepForm : public T_ReportSelector {
    Q_OBJECT
public:
    explicit TLSNumbersRepForm(QWidget *Parent = nullptr);
    void FormCreate() override;
    void FormShow() override;
    void cbReportListChange() override;
    void btDoItClick() override;
    // The entry shown, as numbered in LSNumbers (-1 for none).
    int Entry() const;
    bool SelectEntry(int Index);
    int InitialReport = -1;
};

namespace NumbersReports {

void RunSalesByCategoryReport(const QString &TitleSuffix, const QString &SQL, bool Transfers);
void RunSalesByPaddockReport(const QString &TitleSuffix, const QString &SQL, bool Transfers);
void RunSalesBySalesClassReport(const QString &TitleSuffix, const QString &SQL, bool Transfers);
void RunPurchasesByMobReport(const QString &TitleSuffix, const QString &SQL, bool Transfers);
void RunLossesReport(const QString &TitleSuffix, const QString &SQL, bool AreaFilter);
void RunDeathsByCategoryReport(const QString &TitleSuffix, const QString &SQL);
void RunDeathsByPaddockReport(const QString &TitleSuffix, const QString &SQL);
void RunKilledForUseReport(const QString &TitleSuffix, const QString &SQL, bool ByBusinessUnit, bool Full);
// Below 1 the selector; 1 or more generates that entry at once (the diary's losses balances pass 9).
void ShowLivestockNumbersReports(int ReportIndex);

} // namespace NumbersReports
