#pragma once
// What the browse tests read of an opened query.

#include "platform/db/DB.h"

#include <QStringList>

namespace BrowseTestSupport {

// The titles of the visible columns, in order.
inline QStringList Titles(TDataSet *DataSet)
{
    QStringList Result;
    for (int I = 0; I < DataSet->FieldCount(); ++I)
        if (DataSet->Field(I)->Visible())
            Result << DataSet->Field(I)->DisplayLabel();
    return Result;
}

} // namespace BrowseTestSupport
