#pragma once
// The sales details page of the livestock wizard (sales and group transfers out, after the mob selection page):
// the head chosen split into sale rows by sale group and class, with weights, prices a kilogram and a head, skins
// and values, a totals strip, the job's miscellaneous costs and income and the vendor declaration; saved as one
// LS_MobStats row per sale row and mob of its group.

#include "vek/entry/panels/MultiPanel.h"
#include "vek/lspages/LSSalesDetails.h"

#include <memory>
#include <vector>

class QLineEdit;
class QPushButton;
class QTableWidget;
namespace LSAnimalContext {
struct TSalesDetailsObj;
}

class TSalesDetFrm : public TMultiPanelForm {
    Q_OBJECT
public:
    explicit TSalesDetFrm(QWidget *Parent = nullptr);
    ~TSalesDetFrm() override;

    QLabel *stOnlyView, *lblSANWarning;
    QLineEdit *eMiscCosts, *eMiscIncome, *eVendorDec;
    QPushButton *btnSAN;
    // The strip: the page's totals under their seven labels.
    QTableWidget *TotalsStrip;
    QAction *MaintainSalesClasses;

    int RecordSetID = 25;
    bool Posted = false;
    LSSalesDetails::TShadowRows Shadow;
    QList<LSSalesDetails::TSaleGroup> Groups;
    // The colour of the Tally cells: yellow while the checks fail.
    QColor TallyColour = Qt::white;

    bool ViewOnly() const;
    void FillSaleGroupList();
    void RefreshTotals();
    // Whether the rows hold the head chosen (and each group's), the notice made in cattle-station mode, and the
    // page not view-only; sets Finish.
    bool CheckTotals();
    void SANDetailsClick();
    // With individual animal records, leaving forwards: one sale detail per row for the animal pages (an edited
    // job's animals of a row taking its class), the animal pages' mode chosen.
    void BuildSaleDetails();
    const QList<LSAnimalContext::TSalesDetailsObj *> &SaleDetails() const { return FSaleDetails; }

protected:
    void SaveRecords() override;
    void RowsChanged() override;
    void PanelNew() override;
    void PanelEntry() override;
    void PanelExit() override;

private:
    void FillSalesDetails();
    void LoadEditedJob();
    void FillPickLists();
    void SyncShadowRow();
    void Recompute(TField *F);
    void DeleteUnpostedNotice();
    bool FGuard = false, FPostPending = false, FFilling = false;
    // The sale details the animal pages share, owned here.
    std::vector<std::unique_ptr<LSAnimalContext::TSalesDetailsObj>> FSaleDetailObjects;
    QList<LSAnimalContext::TSalesDetailsObj *> FSaleDetails;
    void ReleaseSaleDetails();
    // The animal pages' weights, values and selling methods into the rows.
    void TakeSaleDetails();
};
