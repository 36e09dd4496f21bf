#pragma once
// Calculated columns of the trait browser: a stored formula whose operands are associated with browser columns,
// evaluated for every animal over that animal's cells, into a new column of SA_Browse named "C" + the formula's ID,
// the column's date when the formula has one, and "~(Calc n)".

#include "vek/traits/TraitFormulas.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace CalculatedColumns {

// One operand element of the formula and the browser columns it reads.
struct TAssociation {
    int Position = 0;
    QString Value;
    QStringList Columns;
    int ElementType = 0, CalcType = 0;
    bool DailyVariance = false, WeightedAverage = false;
};

// One variable of the parse text ("f" + its association's index).
struct TFormulaItem {
    QString Name;
    // Sorted by the date in their names, earliest first.
    QStringList Columns;
    int CalcType = 0;
    bool DailyVariance = false, WeightedAverage = false;
    int ID = -1, ElementType = 0;
};

struct TFormulaObj {
    QString FormulaID, ParseText;
    QList<TFormulaItem> Items;
    TFormulaDateDef Date;
    void Clear() { *this = TFormulaObj{}; }
};

// One association per trait, weight, formula and breed value element, in element order.
QList<TAssociation> Associations(const std::vector<TraitFormulas::TElement> &Elements);
// The browser columns (after the first) an operand can read: those whose ID is its Value, or for the weight
// operand every weight column.
QStringList Candidates(const TAssociation &Association, const QStringList &BrowserFields);
// The names of the operands without a candidate, each once.
QStringList MissingOperands(const QList<TAssociation> &Associations, const QStringList &BrowserFields);
// The click on a candidate: an associated column goes; otherwise an average or sum takes it as one more, a plain
// operand instead of the one it had.
void Associate(TAssociation &Association, const QString &Column);
// Why OK is refused, empty when it is not.
QString OkRefusal(bool FormulaChosen, const QList<TAssociation> &Associations);
// The parse text and the variables from the elements and their associations. A column date that cannot be read
// raises when an operand has more than one column.
void FillFormulaObj(TFormulaObj &Formula, const std::vector<TraitFormulas::TElement> &Elements,
                    const QList<TAssociation> &Associations, int FormulaID, const TFormulaDateDef &Date);
// "~" + the column's date, or empty: a fixed date, or one counted from the first or last column of the operand
// the date names.
QString DateSuffix(const TFormulaObj &Formula);
// The variable's value for one row; Cell gives a column's text in that row.
double VariableValue(const TFormulaItem &Item, const std::function<QString(const QString &Column)> &Cell);
// Adds the column numbered Number to SA_Browse and fills it row by row: a row the expression cannot be worked out
// for gets the missing-data value of TBSG_MissingDUse9 (empty, 0 or -999999), the others the result rounded to
// TBSG_DecPlaces decimals. Progress is told once per row. Answers the new name.
QString AddCalculatedColumn(const TFormulaObj &Formula, int Number,
                            const std::function<void(int Done, int Total)> &Progress = {});

} // namespace CalculatedColumns
