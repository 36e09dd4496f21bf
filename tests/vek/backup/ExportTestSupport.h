#pragma once
// What the export tests share: the settings kept in the client database's tables, and a written file's lines.

#include "lib/ovdata/ConfigFiler.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

// Every settings location in the client database's settings tables.
inline void UseClientDatabaseSettings()
{
    ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
    for (int location : {1, 2, 3, 4})
        ConfigFiler::SetConfigDatabase(location, QStringLiteral("VekLocal"));
}

// The file's lines, each of which must end with CR LF; "<no file>" when it cannot be read.
inline QStringList ExportFileLines(const QString &File)
{
    QFile f(File);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<no file>")};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.takeLast(), QString());
    return lines;
}
