#pragma once
// The data folder of the backup and restore benchmarks: the scaled cropping client (97 paddocks, 20,000 jobs) copied
// into it as VEK.MDB, the client register naming that file the main dataset.

#include "bench/records/ScaledClient.h"
#include "lib/ovdata/ovData.h"
#include "vek/clients/ClientPaths.h"
#include "vek/db/dbUtil.h"

#include <QDir>
#include <QFile>
#include <QString>

// Folder (ending in "/") made and set as the program's shared data folder, the scaled client copied into it; the
// path of the copy.
inline QString PlaceScaledClient(const QString &Folder)
{
    MakeScaledClient({97, 2, 50});
    dbUtil::ExecClientsAndBudgetsSQL(
        QStringLiteral("UPDATE ClientBudget SET ChildMDB = 'VEK.MDB', ParentMDB = 'VEK.MDB' WHERE ID = 1"));
    QDir().mkpath(Folder);
    ClientPaths::SetDataFolder(Folder);
    ClientPaths::SetPrivateDataMode(false);
    const QString client = Folder + QStringLiteral("VEK.MDB");
    QFile::copy(ovData::ovSession()->AliasPath(QStringLiteral("VekLocal")), client);
    return client;
}
