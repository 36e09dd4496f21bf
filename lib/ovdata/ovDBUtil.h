#pragma once

// An INSERT statement built from the current record of a dataset.

#include <QString>

#include <exception>

class TDataSet;

namespace ovDBUtil {

// Whether the error is the engine's duplicate-key failure (error 13059, native 3022), however it was raised.
bool IsDuplicateKeyError(const std::exception &E);
bool IsDuplicateKeyError(std::exception_ptr E);

// Quotes holds the two characters that enclose field names ("[]"). Floats always use "." as the decimal
// separator, whatever the locale, so the statement means the same everywhere.
QString BuildInsertSQLFromDataset(const QString &Table, TDataSet &DataSet, const QString &Quotes);

}  // namespace ovDBUtil
