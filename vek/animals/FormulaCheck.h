#pragma once
// The syntax check of a breed index formula, as a list of element kinds (0 the end marker, which the list always
// ends with; 1 add, 2 subtract, 3 divide, 4 multiply, 5 "(", 6 ")", 7 a breed value, 8 a constant). The breed
// index dialog shows its messages; the generation of index values refuses a formula that fails it.

#include <QString>
#include <QStringList>

#include <vector>

namespace FormulaCheck {

// The messages in the order the rules find them (empty when the formula passes). Fewer than two elements before
// the end marker: only "Formula is incomplete.".
QStringList CheckFormula(const std::vector<int> &Kinds);
// "The formula has the following error(s):\r\r" and the messages numbered "1) ...\r\n".
QString ErrorText(const QStringList &Messages);

} // namespace FormulaCheck
