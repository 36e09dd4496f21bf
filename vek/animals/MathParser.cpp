#include "vek/animals/MathParser.h"

#include "platform/rtl/SharedLibrary.h"

#include <QRegularExpression>
#include <QScopeGuard>

#include <muParserDLL.h>

#include <cmath>
#include <map>
#include <string>

namespace {

// muparser through its C interface, opened on first use: the library cost every start of the program close to a
// millisecond to load and relocate, and only calculated columns parse expressions.
#define VEK_MUPARSER_FUNCTIONS(X)                                                                                      \
    X(mupCreate) X(mupRelease) X(mupSetDecSep) X(mupSetArgSep) X(mupDefineVar) X(mupSetExpr) X(mupEval) X(mupError)

struct TMuParser {
#define VEK_MUPARSER_POINTER(name) decltype(&::name) name = nullptr;
    VEK_MUPARSER_FUNCTIONS(VEK_MUPARSER_POINTER)
#undef VEK_MUPARSER_POINTER
};

// Raises when the library cannot be opened.
const TMuParser &MuParser()
{
    return OpenedOnce<TMuParser>(VEK_MUPARSER_SONAME, QStringLiteral("muparser"),
                                 [](TSharedLibrary &Library, TMuParser &Functions) {
                                     VEK_MUPARSER_FUNCTIONS(VEK_LIBRARY_FIND)
                                 });
}

} // namespace

void TMathParser::Parse()
{
    ParseError = false;
    ParseValue = 0;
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
    const TMuParser &mu = MuParser();
    const muParserHandle_t parser = mu.mupCreate(muBASETYPE_FLOAT);
    const auto release = qScopeGuard([&] { mu.mupRelease(parser); });
    // Each call keeps its error until mupError() reads it.
    mu.mupSetDecSep(parser, '.');
    mu.mupSetArgSep(parser, ',');
    for (auto &[name, value] : values)
        mu.mupDefineVar(parser, name.c_str(), &value);
    const std::string expression = ParseString.toStdString();
    mu.mupSetExpr(parser, expression.c_str());
    bool failed = mu.mupError(parser);
    double result = 0;
    if (!failed) {
        result = mu.mupEval(parser);
        failed = mu.mupError(parser) || !std::isfinite(result);
    }
    if (failed) {
        ParseError = true;
        return;
    }
    ParseValue = result;
}
