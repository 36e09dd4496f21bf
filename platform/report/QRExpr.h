// The report expression language: what expression printables, group headers and the column templates of
// listings are written in.
//
// Numbers, text in single quotes, field names written Qry.Field, [Field] or bare (a bare name with blanks,
// "qry.Total DM", takes the longest field name of the dataset that matches), + - * / (+ joins when a side is
// text), = <> < > <= >=, AND, OR, NOT, and the functions IF, STR, FORMATNUMERIC, SUM, COUNT, AVERAGE (AVG), MIN,
// MAX, PAGENUMBER, COLUMNNUMBER, REPORTTITLE. Names and functions ignore case.
//
// Aggregates accumulate on Update() (once per record their report processes) and are cleared by Reset().
// A division by zero gives null, which prints blank; null also comes from a null field and spreads through
// arithmetic. Names are resolved by Prepare against the dataset's fields: an unknown name or function raises
// EQRExprError there, naming the expression, never later while pages are made.
#pragma once

#include "platform/rtl/SysUtils.h"

#include <QString>

#include <functional>
#include <memory>

class TDataSet;
class TField;

class EQRExprError : public Exception {
public:
    using Exception::Exception;
};

struct TQREvResult {
    enum TKind { resNull, resDouble, resString, resBool, resDate };
    TKind Kind = resNull;
    double Num = 0;
    QString Str;

    static TQREvResult Null() { return {}; }
    static TQREvResult Number(double v) { return {resDouble, v, {}}; }
    static TQREvResult Text(const QString &s) { return {resString, 0, s}; }
    static TQREvResult Boolean(bool b) { return {resBool, b ? 1.0 : 0.0, {}}; }
    static TQREvResult Date(double d) { return {resDate, d, {}}; }

    bool IsNull() const { return Kind == resNull; }
    bool IsNumeric() const { return Kind == resDouble || Kind == resDate; }
    // Numbers in the general format, dates in the short date format, Booleans "True"/"False", null "".
    QString AsText() const;
    double AsNumber() const;
    bool AsBool() const;
    // The printed form: a mask formats numbers (FormatFloat) and dates (FormatDateTime); null is blank.
    QString Format(const QString &mask) const;
};

// What an expression may read besides fields: the report's page and column numbers and title.
struct TQRExprContext {
    TDataSet *DataSet = nullptr;
    std::function<int()> PageNumber;
    std::function<int()> ColumnNumber;
    std::function<QString()> ReportTitle;
};

class TQREvaluator {
public:
    TQREvaluator();
    ~TQREvaluator();
    TQREvaluator(const TQREvaluator &) = delete;
    TQREvaluator &operator=(const TQREvaluator &) = delete;

    // Parses and resolves the text. An empty text is a valid expression whose value is null.
    void Prepare(const QString &expression, const TQRExprContext &context);
    bool Prepared() const { return m_root != nullptr || m_empty; }
    const QString &Expression() const { return m_text; }
    // True when the expression holds an aggregate function.
    bool IsAggreg() const { return m_aggregCount > 0; }

    TQREvResult Value();
    // Adds the current record to every aggregate of the expression.
    void Update();
    // Clears the aggregates.
    void Reset();

    struct TNode;

private:
    QString m_text;
    std::unique_ptr<TNode> m_root;
    std::vector<TNode *> m_aggregs;
    int m_aggregCount = 0;
    bool m_empty = false;
    TQRExprContext m_context;
};

namespace QRExpr {
// A field's value as the language sees it: text fields as text ("" when null), numbers, dates and Booleans
// as such, null otherwise.
TQREvResult FieldValue(TField *field);
// Evaluates a text once against the current record (no aggregates kept); for tests and one-off uses.
TQREvResult Evaluate(const QString &expression, const TQRExprContext &context);
} // namespace QRExpr
