#pragma once
// "General Overheads details...": the share of each overhead item in the general overheads of one paddock-season,
// with the paddock's total under the grid and the items browsable with their business, farm, paddock and season.

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QTableWidget;

class TfmOverheadsDetails : public QDialog {
public:
    TfmOverheadsDetails(int BudgetID, int PdkID, const QString &Year, bool PaddockIsCurrent, double Area,
                        double TotalArea, double Amount, const QString &Title, const QString &CropCode,
                        QWidget *Parent = nullptr);

    QLabel *paTitle = nullptr;
    QTableWidget *Grid = nullptr; // Item, Amount (and Budget for a budget)
    QLabel *laFooter = nullptr;
    QPushButton *btClose = nullptr, *btBrowseYTD = nullptr, *btBrowseMonths = nullptr;

    // The share of one item row: 0 for an item with an account code (blanks count as none) or a paddock that is
    // not current.
    double ItemShare(int ItemPdkID, const QString &ACCode) const;
    // The items with their client name, farm, paddock, budget and season, in the data browser.
    void BrowseYTD();

private:
    int FBudgetID, FPdkID;
    QString FYear;
    bool FCurrent;
    double FArea, FTotalArea;
    QString FBudgetName;
    QList<double> FShares; // by grid row
};

namespace OverheadsGlobal {
// Shows the dialog modally; true when it closed with OK.
bool ShowOverheadsDetails(int BudgetID, int PdkID, const QString &Year, bool PaddockIsCurrent, double Area,
                          double TotalArea, double Amount, const QString &Title, const QString &CropCode);
} // namespace OverheadsGlobal
