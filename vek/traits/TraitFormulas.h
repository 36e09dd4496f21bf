#pragma once
// The trait browser's formulas: an arithmetic expression over the browser's traits, weights, breed values, other
// formulas' calculated columns and whole-number constants, kept as a list of elements with a cursor while it is
// edited, checked line by line, and stored in SA_Formula and SA_FormulaRecs in one transaction with every text
// bound.

#include "vek/animals/RegisterUtils.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace TraitFormulas {

// Element types: 0 the end of the formula (always last), 1 +, 2 -, 3 divide, 4 multiply, 5 (, 6 ), 7 trait,
// 8 constant, 9 weight (every weight, empty Value), 10 another formula's calculated column, 11 breed value.
// CalcType of an operand: 0 plain, 1 average, 2 sum.
struct TElement {
    int Type = 0, CalcType = 0;
    bool DailyVariance = false, WeightedAverage = false;
    QString Value;
    // The characters the element covers in the shown text: from Start up to (not including) End.
    int Start = 0, End = 0;
};

// Operands with a name (traits, weights, formulas, breed values).
bool IsNamedOperand(int Type);
// The text an operator, bracket or constant is shown and stored with ("+ ", "x ", "12 ").
QString OperatorText(int Type);

class TFormula {
public:
    TFormula();
    const std::vector<TElement> &Elements() const { return FElements; }
    int Cursor() const { return FCursor; }
    const TElement &Current() const { return FElements[size_t(FCursor)]; }
    // Goes before the element at the cursor, which stays on that element.
    void Insert(TElement Element);
    void MoveLeft();
    void MoveRight();
    bool CanMove() const { return FElements.size() > 1; }
    // The element at the cursor goes; on the end element nothing happens.
    void DeleteAtCursor();
    void Clear();
    bool IsEmpty() const { return FElements.size() == 1; }
    // The element at the cursor as plain (0), average (1, with its flags) or sum (2).
    void SetCalcType(int CalcType, bool DailyVariance = false, bool WeightedAverage = false);
    // The shown text: operands by name in their CalcType's format and a blank, every other element its text.
    QString Text() const;

private:
    void Positions();
    std::vector<TElement> FElements;
    int FCursor = 0;
};

// The check's lines, in their order, without numbers; none for a sound formula. Elements end with the end element.
QStringList ValidationProblems(const std::vector<TElement> &Elements);
// "1) ...\r\n2) ...\r\n" of the problems.
QString NumberedProblems(const QStringList &Problems);

struct TStoredFormula {
    int FormulaID = -1;
    QString Name, Comment, ExportName;
    TFormulaDateDef Date;
    TFormula Formula;
};

// The formula's fields, date and elements; False when there is no such formula.
bool LoadFormula(int FormulaID, TStoredFormula &Stored);
// The elements alone, in order, with the end element.
std::vector<TElement> LoadElements(int FormulaID);
// Another formula (not ExceptID) has this name, whatever the letter case.
bool FormulaNameTaken(const QString &Name, int ExceptID);
// Replaces the formula's row and elements (a new formula draws its ID first, which Stored then holds), in one
// transaction; the current client's ID goes on every row. Errors propagate and leave nothing written.
void StoreFormula(TStoredFormula &Stored);
// The formula and its elements, in one transaction.
void DeleteFormula(int FormulaID);

} // namespace TraitFormulas
