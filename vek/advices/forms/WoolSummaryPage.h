#pragma once
// The wool book's summary page: the shearing's income figures and, on the expenses page, the seven costs, each with
// its total, per-kilogram and per-unit (head, bale, lot or percent of gross) edits kept in step; Post writes the
// costs and the net, Cancel takes back what was typed.

#include "vek/advices/WoolSales.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTabWidget;
class TRightEdit;

class TWoolSummaryPage : public QWidget {
    Q_OBJECT
public:
    explicit TWoolSummaryPage(QWidget *Parent = nullptr);
    // Loads the shearing's summary row into the page (the edits set without writing back).
    void Load(int ShearingID);
    // Shows the figures of a summary row (a super summary's, read-only when ViewOnly).
    void ShowSummary(const WoolSales::TSummary &Figures);
    // The edit of a cost row changed: 0 total, 1 per kilogram, 2 per unit.
    void CostChanged(int Row, int Kind);
    void ShowTotals();
    // Writes the typed costs and the net; then loads again and calls AfterPost.
    void Post();
    void Cancel();
    // "...": the shearing cost from the shearing and crutching records.
    void InsertShearingCosts();

    QTabWidget *Tabs = nullptr;
    QList<QLabel *> Income; // in the order of the income page
    TRightEdit *Edits[WoolSales::CostCount][3] = {};
    QLabel *lblTotalCost = nullptr, *lblTotalCostKg = nullptr, *lblTotalCostPerc = nullptr, *lblNetKg = nullptr,
           *lblNetHd = nullptr, *lblNet = nullptr, *lblUnsold = nullptr;
    QPushButton *btnPost = nullptr, *btnCancel = nullptr, *btnInsertCosts = nullptr;
    WoolSales::TSummary Summary;
    bool CostWriteBack = true;
    bool InCostChange = false;
    bool Editing = false;
    bool ViewOnly = false;
    int ShearingID = -1;
    // A post or cancel of the user's: the super summaries of the shearing follow.
    std::function<void()> AfterPost;

private:
    double Unit(int Row) const;
};
