#pragma once

// Record filters in the engine's filter syntax: field names (bare or [bracketed]), = <> < > <= >=,
// and / or / not, parentheses, quoted strings, numbers, True / False and null. A string compared with "="
// that ends in "*" matches by prefix unless partial comparison is switched off. "field like 'pattern'" matches
// the field's whole text against the pattern, "*" standing for any run of characters.

#include "platform/db/DB.h"

#include <functional>
#include <memory>

struct TFilterProgram;

namespace FilterExpr {

// Raises EDatabaseError naming the filter text when it cannot be read.
std::shared_ptr<TFilterProgram> Compile(const QString& text);

// Supplies a field's value and type by name; raises when the field does not exist.
using TFieldReader = std::function<QVariant(const QString& name, TFieldType& type)>;

bool Evaluate(const TFilterProgram& program, const TFieldReader& reader, TFilterOptions options);

}  // namespace FilterExpr
