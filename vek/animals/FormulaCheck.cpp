/*
 * Checks a formula by comparing neighbouring element kinds, one rule per scan, and numbers the
 * resulting messages for display. A scan stops at its first hit, so a rule reports a fault once
 * however often it occurs. The last entry is taken as the end marker, which puts the last real
 * element at count - 2.
 */
#include "vek/animals/FormulaCheck.h"

namespace FormulaCheck {

namespace {

bool Operator(int Kind)
{
    return Kind >= 1 && Kind <= 4;
}
bool Operand(int Kind)
{
    return Kind == 7 || Kind == 8;
}

} // namespace

QStringList CheckFormula(const std::vector<int> &Kinds)
{
    const int count = int(Kinds.size());
    if (count <= 2)
        return {QStringLiteral("Formula is incomplete.")};
    // Positions outside the list read as 0, which is no operator, operand or parenthesis, so the
    // rules can look at neighbours without checking bounds.
    const auto at = [&](int I) { return I >= 0 && I < count ? Kinds[size_t(I)] : 0; };
    QStringList messages;
    const auto once = [&](bool Found, const char *Message) {
        if (Found && !messages.contains(QLatin1String(Message)))
            messages << QLatin1String(Message);
    };
    int left = 0, right = 0;
    for (const int k : Kinds) {
        left += k == 5;
        right += k == 6;
    }
    once(left != right, "Numbers of '(' and ')' are mismatched.");
    bool found = false;
    for (int i = 0; i <= count - 2 && !found; ++i)
        found = Operator(at(i)) && Operator(at(i + 1));
    once(found, "Adjoining operators are present.");
    found = false;
    for (int i = 0; i <= count - 2 && !found; ++i)
        found = Operand(at(i)) && Operand(at(i + 1));
    once(found, "Adjoining operands are present.");
    found = false;
    for (int i = 0; i <= count - 2 && !found; ++i)
        found = at(i) == 5 && at(i + 1) == 6;
    once(found, "Parentheses does not contain any operators or operands.");
    found = false;
    // An operator on either side is enough. "(A)" as 5, 7, 6, 0 is reported, because its operand
    // has a parenthesis on both sides. The first element is not tested here.
    for (int i = 1; i <= count - 2 && !found; ++i)
        found = Operand(at(i)) && !Operator(at(i - 1)) && !Operator(at(i + 1));
    once(found, "Operand(s) with no operator on left or right.");
    found = false;
    for (int i = 1; i <= count - 2 && !found; ++i)
        found = at(i) == 5 && !Operator(at(i - 1)) && at(i - 1) != 5;
    once(found, "'(' not preceeded by an operator.");
    found = false;
    // Ends one element earlier than the other scans: a ")" at the very end is followed by the
    // marker 0, which would otherwise count as a missing operator.
    for (int i = 0; i <= count - 3 && !found; ++i)
        found = at(i) == 6 && !Operator(at(i + 1)) && at(i + 1) != 6;
    once(found, "')' not leading by an operator.");
    found = false;
    for (int i = 1; i <= count - 1 && !found; ++i)
        found = Operator(at(i)) && at(i - 1) == 5;
    once(found, "operator(s) with no operand on the left.");
    found = false;
    for (int i = 0; i <= count - 2 && !found; ++i)
        found = Operator(at(i)) && at(i + 1) == 6;
    once(found, "operator(s) with no operand on the right.");
    // The two ends are tested on their own, so their messages may stand a second time.
    if (Operator(at(0)))
        messages << QStringLiteral("operator(s) with no operand on the left.");
    if (Operator(at(count - 2)))
        messages << QStringLiteral("operator(s) with no operand on the right.");
    return messages;
}

QString ErrorText(const QStringList &Messages)
{
    QString text = QStringLiteral("The formula has the following error(s):\r\r");
    for (int i = 0; i < Messages.size(); ++i)
        text += QStringLiteral("%1) %2\r\n").arg(i + 1).arg(Messages[i]);
    return text;
}

} // namespace FormulaCheck
