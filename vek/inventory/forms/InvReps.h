#pragma once
// The inventory transactions report: the options dialog of its four kinds (0 stored-harvest transactions, 1 harvest
// sales, 2 consumables, 3 the consumables stock take, which prints nothing) and the consumables listing
// (Tqrep_inventory): each item's movements of a period with their balance and costs.

#include "vek/base/widgets/KeyForms.h"
#include "vek/reports/forms/StdListReport.h"

class QCheckBox;
class QRadioButton;
class TDatePanel;
class TMultiOutline;

class Tqrep_inventory : public T_StdListingForm {
public:
    Tqrep_inventory();
    QString ClassName() const override { return QStringLiteral("Tqrep_inventory"); }
    void Run(const QString &SQL, const QString &Title, bool Full, bool ShowCosts, bool PurchasesOnly);

private:
    double FIn = 0, FOut = 0, FCost = 0, FReportCost = 0;
    QString FItem, FUnit;
    bool FFull = true, FCosts = true, FPurchasesOnly = false;
    TQRLabel *lblDate, *lblBatch, *lblIn, *lblOut, *lblBalance, *lblExpiry, *lblCost, *lblManufacture, *lblTotal,
        *lblLocation, *lblType, *lblAdj, *lblItem, *ftItem, *ftIn, *ftOut, *ftBalance, *ftTotal, *smCaption,
        *smTotal;
    QList<TQRLabel *> FHeads;
};

class TInventoryReportForm : public T_KeyDlgForm {
    Q_OBJECT
public:
    explicit TInventoryReportForm(int Kind, QWidget *Parent = nullptr);
    ~TInventoryReportForm() override;
    // The IDs of the selected items, of every item when none is selected.
    QList<int> SelectedItems() const;
    // Prints the kind's report; the dialog stays open for another.
    void Print();

    TDatePanel *DatePanel;
    TMultiOutline *olItems;
    QCheckBox *cbFirst, *cbPurchasesOnly;
    QRadioButton *rbFull, *rbSummary;

private:
    int FKind;
};

namespace InvReps {

void ShowInventoryTransactionsReport(int Kind);
void RunInventoryTransactionsListing(const QString &SQL, const QString &Title, bool Full, bool ShowCosts,
                                     bool PurchasesOnly);

} // namespace InvReps
