#pragma once
// The database engine's attached files as the fuzz targets that write them keep them: their journals in memory
// and unsynced. A target commits hundreds of times a second, and a journal file made, synced and deleted for each
// commit cost more than the reading; a rollback (what the targets check) undoes the same rows either way, only a
// crash of the machine mid-commit would differ. Called before each input: a file attached again comes back with
// the engine's own levels.

#include "platform/db/Engine.h"

#include <QByteArray>
#include <QList>

#include <sqlite3.h>

namespace FuzzEngine {

inline void Unsynced()
{
    sqlite3 *const db = TEngine::Instance().Handle();
    if (!db)
        return;
    QList<QByteArray> schemas;
    sqlite3_exec(
        db, "PRAGMA database_list",
        [](void *Schemas, int, char **Values, char **) {
            static_cast<QList<QByteArray> *>(Schemas)->append(QByteArray(Values[1]));
            return 0;
        },
        &schemas, nullptr);
    for (const QByteArray &s : schemas) {
        if (s == "main" || s == "temp")
            continue;
        const QByteArray quoted = '"' + QByteArray(s).replace('"', "\"\"") + '"';
        sqlite3_exec(db,
                     ("PRAGMA " + quoted + ".journal_mode=MEMORY; PRAGMA " + quoted + ".synchronous=OFF").constData(),
                     nullptr, nullptr, nullptr);
    }
}

} // namespace FuzzEngine
