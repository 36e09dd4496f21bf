#pragma once
// Statements of the mob engine with every value bound as a parameter on the client database: texts holding quotes
// and times with fractions of a second are stored as given.

#include "lib/ovdata/ovData.h"
#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace LSBoundSQL {

using TBinds = QList<QPair<QString, QVariant>>;

// Returns the number of rows the statement changed.
int Exec(const QString &SQL, const TBinds &Binds);
std::unique_ptr<TovQuery> Open(const QString &SQL, const TBinds &Binds);
// Opens the select with the values bound, hands it to Use and closes it: for statements run again and again, whose
// query is kept from one call to the next.
void Read(const QString &SQL, const TBinds &Binds, const std::function<void(TovQuery &)> &Use);
// Inserts one row with the named columns.
void Insert(const QString &Table, const TBinds &Columns);
// Sets the named columns of the row whose KeyColumn holds Key.
void Update(const QString &Table, const QString &KeyColumn, int Key, const TBinds &Columns);
// A text, null when empty.
QVariant TextOrNull(const QString &Text);
// A Yes/No value as stored: -1 or 0.
inline QVariant YesNo(bool Value)
{
    return Value ? -1 : 0;
}
// A day number, null when not above 0.
QVariant DateOrNull(TDateTime Value);

} // namespace LSBoundSQL
