#pragma once
// The program's databases for the fuzz targets of readers that write into them: made from schema/ once per process
// in the target's private folder (tests/support/FuzzInput.h), reachable by the names the data services use, as the
// tests' data fixture makes them. A target empties what one input wrote before the next.

#include "lib/ovdata/ovData.h"
#include "tests/lib/ovddf/SchemaFixture.h"
#include "tests/support/FuzzInput.h"
#include "vek/db/dbUtil.h"

#include <QString>

namespace FuzzDatabases {

// The client, work, queries and client register databases; with Kestrabase the chemical database too (alias
// "Kestrabase"). Made on the first call.
inline void Make(bool Kestrabase = false)
{
    static const bool made = [Kestrabase] {
        const char *const files[][3] = {{"VEK", "vek.db", "VekLocal"},
                                        {"VEKWork", "work.db", "VekWorkLocal"},
                                        {"VEKQueries", "queries.db", "VEKQueriesLocal"},
                                        {"VEKClientsAndBudgets", "cb.db", "VEKCBLocal"},
                                        {"Kestrabase", "kestrabase.db", "Kestrabase"}};
        ovData::Initialise();
        for (const auto &file : files) {
            if (!Kestrabase && &file == &files[4])
                continue;
            const QString path = FuzzInput::Folder() + QLatin1Char('/') + QLatin1String(file[1]);
            SchemaFixture::CreateDatabase(QString::fromLatin1(file[0]), path);
            ovData::ovSession()->AddStandardAlias(QString::fromLatin1(file[2]), path);
        }
        ovData::ovSession()->AddStandardAlias(QStringLiteral("VEKWork"), FuzzInput::Folder() + "/work.db");
        ovData::ovSession()->AddStandardAlias(QStringLiteral("VEKClientsAndBudgets"), FuzzInput::Folder() + "/cb.db");
        dbUtil::CurrentDataAlias = QStringLiteral("VekLocal");
        dbUtil::CurrentWorkAlias = QStringLiteral("VekWorkLocal");
        return true;
    }();
    (void)made;
}

// Runs a statement on a database (the fixture's own rows and the clearing between inputs).
inline void Exec(const QString &SQL, const QString &Database = QStringLiteral("VekLocal"))
{
    dbUtil::ExecSQLOnAlias(SQL, Database);
}

} // namespace FuzzDatabases
