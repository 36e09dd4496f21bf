#include "vek/animals/MathParser.h"

#include <QRegularExpression>

#include <muParser.h>

#include <cmath>
#include <map>
#include <string>

void TMathParser::Parse()
{
    ParseError = false;
    ParseValue = 0;
    try {
        mu::Parser parser;
        parser.SetDecSep('.');
        parser.SetArgSep(',');
        std::map<std::string, double> values;
        static const QRegularExpression variable(QStringLiteral("\\b[fF][0-9]+\\b"));
        for (auto it = variable.globalMatch(ParseString); it.hasNext();) {
            const QString name = it.next().captured(0);
            const std::string key = name.toStdString();
            if (values.count(key))
                continue;
            double value = 0;
            if (!OnGetVar || !OnGetVar(name, value)) {
                ParseError = true;
                return;
            }
            values[key] = value;
        }
        for (auto &[name, value] : values)
            parser.DefineVar(name, &value);
        parser.SetExpr(ParseString.toStdString());
        const double result = parser.Eval();
        if (!std::isfinite(result)) {
            ParseError = true;
            return;
        }
        ParseValue = result;
    } catch (const mu::Parser::exception_type &) {
        ParseError = true;
        ParseValue = 0;
    }
}
