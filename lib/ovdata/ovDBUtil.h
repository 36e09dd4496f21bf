#pragma once

// An INSERT statement built from the current record of a dataset.

#include <QString>

class TDataSet;

namespace ovDBUtil {

// Quotes holds the two characters that enclose field names ("[]"). Floats always use "." as the decimal
// separator, whatever the locale, so the statement means the same everywhere.
QString BuildInsertSQLFromDataset(const QString &Table, TDataSet &DataSet, const QString &Quotes);

}  // namespace ovDBUtil
