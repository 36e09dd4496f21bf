#pragma once
// The fuzzer's key table: any ten valid keys do.

#include "lib/ovinet/ovWebXML.h"

inline void SetFuzzKeyTable()
{
    QStringList keys;
    for (int n = 1; n <= ovWebXML::KeyCount; ++n)
        keys << QStringLiteral("{%1-0000-4000-8000-00000000FEED}").arg(n, 8, 10, QLatin1Char('0'));
    ovWebXML::SetKeyTable(keys);
}
