#pragma once
// One value read from the client database, as the register's look-ups read their answers.

#include "lib/ovdata/ovData.h"
#include "vek/db/dbUtil.h"

#include <QString>

namespace RegisterQueries {

// The first column of the first row as text; empty without a row or for NULL.
inline QString FirstText(const QString &SQL, const dbUtil::TBoundValues &Values)
{
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(SQL, Values);
    return q->IsEmpty() || q->Field(0)->IsNull() ? QString() : q->Field(0)->AsString();
}

} // namespace RegisterQueries
