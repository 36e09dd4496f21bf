#pragma once

// Live results: a single SELECT over base tables gets one hidden rowid column per table, so edits can be written
// back row by row.

#include <QString>

namespace LiveSelect {

// The SQLite SELECT with "<table>.rowid AS [<prefix>N]" added for each table of its FROM clause, or an empty
// text when the result cannot be live (DISTINCT, GROUP BY, HAVING, aggregates, compound selects, subquery
// sources, no FROM).
QString AddRowIds(const QString& sql, const QString& prefix);

}  // namespace LiveSelect
