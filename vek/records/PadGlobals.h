#pragma once
// Questions asked of all cropping record tables at once. So far the aggregate over the tables; the counts and
// bulk statements of the paddock activity records join this unit later.

#include <QString>
#include <QStringList>
#include <QVariant>

namespace PadGlobals {

// The cropping record tables in ascending RecsID order.
QStringList CroppingRecordTables();

// Aggregates Expression (0 or 3 sum, 1 minimum, 2 maximum) over one record table joined to PABR, or, without a
// table name, over the union of all cropping record tables. Option 2 skips rows whose first column is NULL.
// Value is Default when the result is NULL; after a failure (reported to the error trap) it is 0.
void GetValueFromCroppingRecs(const QString &TableName, int Aggregate, const QString &Expression,
                              const QString &WhereText, int Options, const QVariant &Default, QVariant &Value);

} // namespace PadGlobals
