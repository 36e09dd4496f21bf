/*
 * Gives each test a data folder and a ClientBudget table with four known rows, on top of the
 * fixture it derives from. SetUp directs the client paths to that folder and fixes the clock.
 * TearDown resets the paths and flags before the base closes down, so derived fixtures must call
 * both.
 */
#pragma once
// A client register made from schema/ for the backup tests: the main dataset (1), the reserved row (2) and two
// clients (7, 8), with the data folder in the test's folder.

#include "tests/vek/support/VekDataFixture.h"
#include "vek/clients/ClientPaths.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"

#include <QDir>

class TBackupRegister : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        Data = Dir() + QStringLiteral("/data/");
        QDir().mkpath(Data + QStringLiteral("Clients"));
        ClientPaths::SetDataFolder(Data);
        ClientPaths::SetPrivateDataMode(false);
        Version::Flags().UseMultiClient = true;
        // Day 45000 plus half a day plus one 1440th is one minute past noon, so text containing
        // the time is the same on each run.
        Registry::Entry<dbUtil::TClock>() = [] { return 45000.5 + 1.0 / 1440; };
        Exec(QStringLiteral("DELETE FROM ClientBudget"), QStringLiteral("VEKCBLocal"));
        Row(1, QStringLiteral("Home Farm"), QStringLiteral("VEK.MDB"));
        Row(2, QStringLiteral("Demonstration"), QStringLiteral("BUDGET1.MDB"), QStringLiteral("BUDGET"));
        Row(7, QStringLiteral("Smith & Sons"), QStringLiteral("CLIENT7.MDB"));
        Row(8, QStringLiteral("Able Downs"), QStringLiteral("client8.mdb"));
    }
    void TearDown() override
    {
        ClientPaths::SetDataFolder(QString());
        Global::SetSharedMappingData(false);
        Version::Flags() = {};
        TVekDataFixture::TearDown();
    }
    void Row(int id, const QString &name, const QString &mdb, const QString &type = QStringLiteral("CLIENT"))
    {
        // The strings go in through one arg call, so a name containing "%2" is not taken for a
        // place marker.
        Exec(QStringLiteral("INSERT INTO ClientBudget (ID, ChildName, ChildMDB, ChildType, ParentMDB) VALUES "
                            "(%1, %2, %3, %4, 'VEK.MDB')")
                 .arg(id)
                 .arg(dbUtil::QuoteSQLString(name), dbUtil::QuoteSQLString(mdb), dbUtil::QuoteSQLString(type)),
             QStringLiteral("VEKCBLocal"));
    }

    QString Data;
};
