#pragma once
// The tests' own key table (the real one is supplied with the service), set for a test's lifetime.

#include "lib/ovinet/ovWebXML.h"

inline QStringList WebTestKeyTable()
{
    QStringList keys;
    for (int n = 1; n <= ovWebXML::KeyCount; ++n)
        keys << QStringLiteral("{%1-1A2B-3C4D-5E6F-A0B1C2D3E4F5}").arg(n * 0x1234567u, 8, 16, QLatin1Char('0')).toUpper();
    return keys;
}

class TWebTestKeys {
public:
    TWebTestKeys() { ovWebXML::SetKeyTable(WebTestKeyTable()); }
    ~TWebTestKeys() { ovWebXML::SetKeyTable({}); }
    TWebTestKeys(const TWebTestKeys &) = delete;
    TWebTestKeys &operator=(const TWebTestKeys &) = delete;
};
