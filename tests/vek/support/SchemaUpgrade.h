#pragma once
// An older client file brought up to date as the program does it: the upgrade routines run before the schema is
// applied.

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/DBAlias.h"
#include "lib/ovddf/ProcDDFAccess.h"
#include "vek/clients/PreDDFRoutines.h"
#include "vek/db/dbUtil.h"

#include <gtest/gtest.h>

namespace SchemaUpgrade {

// Applies the main schema of File to the database of Alias; a schema error fails the test with the log.
inline void Apply(const QString &File, const QString &Alias)
{
    QStringList log;
    TAccessDDF ddf;
    ddf.OnLog = [&log](TCustomDDF *, const QString &Text) { log << Text; };
    ddf.SetOnBeforeDDF([](TCustomDDF *) { PreDDFRoutines::BeforeVEKDDF(); });
    ddf.ApplySchemaFromFile(File, QStringLiteral("VEK"), Alias, {doForceUpdate});
    ASSERT_FALSE(ddf.HasErrors) << log.join(u'\n').toStdString();
}

// The file at Path becomes the client database (and its settings store) under Alias.
inline void OpenClientFile(const QString &Alias, const QString &Path)
{
    DBAlias::SetUserDatabaseAlias(Alias, Path);
    dbUtil::CurrentDataAlias = Alias;
    ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
    ConfigFiler::SetConfigDatabase(6, Alias);
}

// Back to the fixture's client database.
inline void CloseClientFile(const QString &Alias)
{
    dbUtil::CurrentDataAlias = QStringLiteral("VekLocal");
    DBAlias::DeleteDatabaseAlias(Alias, true);
}

} // namespace SchemaUpgrade
