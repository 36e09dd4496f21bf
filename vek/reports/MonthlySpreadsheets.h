#pragma once
// The month-by-month spreadsheets of the paddock reports, filled into work tables of the work database for one
// run: a budget's income and expenses per record table (BudgetedMonthlyIESpreadSheet, alone or beside the actual
// records of the same months), and the consumables that plans, recommendations or a budget will use
// (BudgetedMonthlyConsumablesSpreadSheet). Each fill adds one placeholder row per month of the window so that
// every month gets its column in the crosstab of the listing.

#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TDataSet;

namespace MonthlySpreadsheets {

// ---- The budget

struct TBudget {
    QString Name;
    TDateTime Start = 0, End = 0;
};
// The budget's PABR row; "Unable to Locate Budget Information for Report!?" when there is none. A budget saved
// without a start date starts on the first of the month eleven months before its end's month (without an end
// either, it spans the calendar year of its season).
TBudget ReadBudget(int PABRID);

// ---- Income and expenses

struct TSource {
    int RecsID;
    QString Table, Item;
    QChar Kind; // 'A' income, 'E' expenses
    QString Extra; // a further condition, " AND ..." or empty
};
// The sources in increasing record-table number; the sowing item reads "Planting" in horticulture.
QList<TSource> IncomeAndExpenseSources(bool Horticulture);
// The kind letter, the record number plus one as two digits, "a" for the budget's rows and "b" for the actuals.
QString ReportOrder(const TSource &Source, bool Budget);
// " IN " and the file, quoted for the statement.
QString InFileClause(const QString &File);
// The client database's file, for the inserts that read it from the work database.
QString ClientDataFile();

// Empties the work table, then adds the heading rows, a placeholder per month from the month of Start to End, and
// one row per source, year and month of the budget (and, with VersusActuals, of the actual records dated from
// Start to the end of End's month, before the budget's). A failing source goes to the error trap and the rows
// inserted before it stay.
void FillIncomeAndExpenses(int PABRID, bool VersusActuals, TDateTime Start, TDateTime End, const QString &ClientFile,
                           bool Horticulture);
// The fill's inserts of the sources, each reading its record table from the client file: per source the actual
// pass (with VersusActuals) then the budget's.
struct TInsert {
    QString Table, SQL;
};
QList<TInsert> IncomeAndExpenseInserts(int PABRID, bool VersusActuals, TDateTime Start, TDateTime End,
                                       const QString &ClientFile, bool Horticulture);
// What the budget holds that no month can show, for the spreadsheet's note: its paddocks' insurance, other and
// carried costs and other income (kept per paddock, without a date), e.g. "insurance $500"; empty when none.
QString UndatedBudgetItems(int PABRID);
// "DELETE FROM BudgetedMonthlyIESpreadSheet", errors ignored.
void ClearIncomeAndExpenses();
QString IncomeAndExpensesSQL();
// The sum of the month's rows of the budget ("a") or of the actuals ("b").
double Balance(const QString &Year, int Month, bool Budget);

// ---- Consumables

enum TKind { ckRecommended = 1, ckPlanned = 2, ckBudget = 3 };
// Empties the work table, adds a placeholder per month of the window, then the consumables of ConsumablesTotal
// per type, consumable, unit, year and month with a heading row before each type: recommendations of the season
// (any date), plans or the budget (PABRID) dated in the window. A failing row goes to the error trap and the rows
// inserted before it stay.
void FillConsumables(int Kind, int PABRID, int Season, TDateTime Start, TDateTime End, int ClientID);
// "DELETE FROM BudgetedMonthlyConsumablesSpreadSheet", errors ignored.
void ClearConsumables();
QString ConsumablesSQL(bool Costs);

// ---- Both

// The crosstab's month columns (a positive number before "_"), as text in order, then "Total".
QStringList MonthColumns(TDataSet &Query);
// The month number after "_" of a column's name (0 when there is none).
int MonthOfColumn(const QString &Column);

// Called with a running number (from 1) before each source's insert of the income and expenses fill and before
// each consumable's row of the consumables fill (not their headings or placeholders): tests make one fail.
std::function<void(int Insert)> &InsertHook();

} // namespace MonthlySpreadsheets
