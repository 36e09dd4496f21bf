#pragma once
// The expression parser of calculated columns: a parse text of variables f0, f1 ..., the operators + - * / with
// the usual precedence, parentheses and whole-number constants. Each variable's value is asked for through
// OnGetVar at every Parse. A malformed text, a math error or a result that is not finite (a division by zero)
// raises ParseError with a result of 0. Numbers use "." whatever the locale.

#include <QString>

#include <functional>

class TMathParser {
public:
    QString ParseString;
    // Name in; the value out and whether the variable is known. An unknown variable is a parse error.
    std::function<bool(const QString &Name, double &Value)> OnGetVar;
    void Parse();
    bool ParseError = false;
    double ParseValue = 0;
};
