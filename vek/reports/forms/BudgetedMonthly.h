#pragma once
// The month-by-month spreadsheets of the paddock/season view and the planned consumables selector: a budget's
// income and expenses per record table (alone, or beside the actual records with their balances), and the
// consumables of plans, recommendations or a budget, in quantities or costs. Each listing fills its work table,
// reads it through a crosstab with one column per month and a total, and empties it again.

#include "vek/reports/forms/StdListReport.h"

#include <QString>
#include <functional>
#include <QStringList>

// Month columns built at run time, each followed by a separator line.
class TMonthlyListing : public T_StdListingForm {
public:
    explicit TMonthlyListing(const QString &Caption);

protected:
    // The crosstab's month columns and the total, built into the heading, detail and summary bands with the month
    // names as headings (long or short); AbsoluteValue tells whether a row prints its values without sign.
    void BuildMonthColumns(bool LongNames, int MinWidth, int MaxWidth, TQRCustomBand *SummaryBand,
                           const std::function<bool()> &AbsoluteValue);
    // A vertical line right of the printable, as high as the band.
    TQRShape *AddSeparator(TQRCustomBand *Band, TQRPrintable *After);
    QStringList FMonthColumns;
};

class TBudgetedMonthlyIESpreadSheetForm : public TMonthlyListing {
public:
    TBudgetedMonthlyIESpreadSheetForm();
    QString ClassName() const override { return QStringLiteral("TBudgetedMonthlyIESpreadSheetForm"); }

    int PABRID = 0;
    bool VersusActuals = false;
    TQRLabel *lblMarker, *lblBalance;
    TQRChildBand *BudgetBalance, *ActualsBalance, *Variance;
    // The work table the balance rows read.
    QString WorkTable;

    void SetVersusActuals(bool On);
    void BuildColumns();

private:
    void DetailsBeforePrint();
};

class TBudgetedMonthlyConsumablesForm : public TMonthlyListing {
public:
    TBudgetedMonthlyConsumablesForm();
    QString ClassName() const override { return QStringLiteral("TBudgetedMonthlyConsumablesForm"); }

    bool Costs = false;
    TQRLabel *lblUnitHeading;
    TQRDBText *dbType, *dbItem, *dbUnit;
    TQRShape *UnitSeparator;

    void SetCosts(bool On);
    void BuildColumns();

private:
    void AlignDetailControls();
    TQRLabel *FProbe;
};

namespace BudgetedMonthly {

// The paddock/season view's monthly spreadsheet of a budget, alone or versus the actual records.
void ShowBudgetedMonthlyIESpreadsheet(int PABRID, bool VersusActuals);
// The consumables by month: PABRID -1 for plans and recommendations, kind 1 recommended, 2 planned, 3 budget;
// the quantities do nothing for the Marrick client.
void PreviewConsumablesByMonth(int PABRID, bool Costs, int Kind, int Season);
// The paddock/season view's budget consumables costs per month: the budget becomes the reports' budget first.
void ShowBudgetConsumablesPerMonth(int PABRID);

} // namespace BudgetedMonthly
