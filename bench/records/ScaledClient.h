#pragma once
// The scaled cropping client of the records benchmarks, made once per run in a temporary folder: 48 cropped
// paddocks over four seasons, 50 jobs each (9,600 scaled jobs and the base ones).

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "tests/lib/ovddf/SchemaFixture.h"
#include "tests/vek/support/CroppingFixture.h"

#include <QDir>
#include <QTemporaryDir>

inline void MakeScaledClient()
{
    static QTemporaryDir folder;
    static bool made = false;
    if (made)
        return;
    made = true;
    ovData::Initialise();
    const QString client = QDir(folder.path()).filePath(QStringLiteral("vek.db"));
    const QString registerFile = QDir(folder.path()).filePath(QStringLiteral("cb.db"));
    SchemaFixture::CreateDatabase(QStringLiteral("VEK"), client);
    SchemaFixture::CreateDatabase(QStringLiteral("VEKClientsAndBudgets"), registerFile);
    ovData::ovSession()->AddStandardAlias(QStringLiteral("VekLocal"), client);
    ovData::ovSession()->AddStandardAlias(QStringLiteral("VEKCBLocal"), registerFile);
    // The client's settings (the viticulture-only mark among them) live in its own Config table.
    ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
    ConfigFiler::SetConfigDatabase(3, QStringLiteral("VekLocal"));
    CroppingFixture::Build({45, 2, 50});
}
