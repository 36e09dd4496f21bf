#pragma once
// The scaled cropping client of the records benchmarks, made once per run in a temporary folder: 48 cropped
// paddocks over four seasons, 50 jobs each (9,600 scaled jobs and the base ones) unless a size is given.

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "tests/lib/ovddf/SchemaFixture.h"
#include "tests/vek/support/CroppingFixture.h"

#include <QDir>
#include <QTemporaryDir>

// The program's databases made from schema/ in a folder kept for the run, under the names the data services use:
// the client and the client register, and with WithWork the work and query databases too. The settings live in
// the client's own Config table.
inline void MakeBenchDatabases(bool WithWork)
{
    static QTemporaryDir folder;
    ovData::Initialise();
    struct TDatabase {
        const char *kind, *file;
        QStringList aliases;
        bool work;
    };
    const TDatabase databases[] = {
        {"VEK", "vek.db", {QStringLiteral("VekLocal")}, false},
        {"VEKClientsAndBudgets",
         "cb.db",
         {QStringLiteral("VEKCBLocal"), QStringLiteral("VEKClientsAndBudgets")},
         false},
        {"VEKWork", "work.db", {QStringLiteral("VekWorkLocal"), QStringLiteral("VEKWork")}, true},
        {"VEKQueries", "queries.db", {QStringLiteral("VEKQueriesLocal")}, true},
    };
    for (const TDatabase &d : databases) {
        if (d.work && !WithWork)
            continue;
        const QString file = QDir(folder.path()).filePath(QLatin1String(d.file));
        SchemaFixture::CreateDatabase(QLatin1String(d.kind), file);
        for (const QString &alias : d.aliases)
            ovData::ovSession()->AddStandardAlias(alias, file);
    }
    ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
    ConfigFiler::SetConfigDatabase(3, QStringLiteral("VekLocal"));
}

// The program's four databases with a cropping client of Size, the settings per user in the client database and
// per user and global ones in the client register, as start-up points them.
inline void MakeBenchProgram(const CroppingFixture::TSize &Size)
{
    MakeBenchDatabases(true);
    ConfigFiler::SetConfigUserName(QStringLiteral("bench"), true);
    ConfigFiler::SetConfigDatabase(1, QStringLiteral("VekLocal"));
    for (int location : {2, 4})
        ConfigFiler::SetConfigDatabase(location, QStringLiteral("VEKCBLocal"));
    CroppingFixture::Build(Size);
}

inline void MakeScaledClient(const CroppingFixture::TSize &Size = {45, 2, 50})
{
    static bool made = false;
    if (made)
        return;
    made = true;
    MakeBenchDatabases(false);
    CroppingFixture::Build(Size);
}
