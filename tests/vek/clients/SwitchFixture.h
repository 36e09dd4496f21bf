#pragma once
// A multi-client installation on disk for client switches: the program folder with the schema files, a data
// folder with the main client (1) and client 3, each with its own database and map made from schema/, the
// register of the data fixture, and the aliases the program uses kept in the registry stand-in, as in the program.
// The settings store is set up as the start-up sets it; the user is an administrator.

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/DBAlias.h"
#include "tests/lib/ovddf/SchemaFixture.h"
#include "tests/vek/db/GlobalFixture.h"
#include "vek/clients/ClientPaths.h"
#include "vek/clients/ClientSwitch.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/BrowseSupport.h"
#include "vek/db/Terminology.h"
#include "vek/db/Global.h"
#include "vek/db/dBLists.h"
#include "vek/db/dbUtil.h"
#include "vek/clients/forms/ClientsForms.h"
#include "vek/farmmap/FarmMap.h"
#include "vek/shell/CompanySettings.h"
#include "vek/db/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class TSwitchFixture : public TGlobalFixture {
protected:
    void SetUp() override
    {
        TGlobalFixture::SetUp();
        // What a switch asks of the map, the shell and the screens, registered as at start-up.
        FarmMap::Register();
        CompanySettings::RegisterCompanySettingsHandler();
        ClientsForms::Register();
        // "VekLocal" and the queries are reached through the lists module's databases and their aliases.
        ovData::ovSession()->DeleteAlias(QStringLiteral("VekLocal"));
        Prog = Dir() + QStringLiteral("/prog/");
        Data = Dir() + QStringLiteral("/data/");
        QDir().mkpath(Prog);
        QDir().mkpath(Data + QStringLiteral("Clients"));
        Global::SetProgramFolder(Prog);
        for (const char *kind : {"VEK", "Mapping"})
            ASSERT_TRUE(QFile::copy(SchemaFixture::SchemaFile(QString::fromLatin1(kind)),
                                    Prog + QFileInfo(SchemaFixture::SchemaFile(QString::fromLatin1(kind))).fileName()));
        ClientPaths::SetDataFolder(Data);
        ClientPaths::SetUserDataFolder(Dir() + QStringLiteral("/user"));
        Version::Flags().UseMultiClient = true;
        DBAlias::SetMachineDatabaseAlias(QStringLiteral("VEKQueries"), QueriesFile());
        Register(1, QStringLiteral("Main Dataset"), QStringLiteral("VEK.MDB"));
        Register(3, QStringLiteral("Smith Pastoral"), QStringLiteral("CLIENT3.MDB"));
        ASSERT_TRUE(QFile::copy(ClientFile(), Data + QStringLiteral("VEK.mdb")));
        ASSERT_TRUE(QFile::copy(ClientFile(), Data + QStringLiteral("Clients/CLIENT3.MDB")));
        ASSERT_TRUE(QFile::copy(MappingTemplate(), Data + QStringLiteral("Mapping.mdb")));
        ASSERT_TRUE(QFile::copy(MappingTemplate(), Data + QStringLiteral("Clients/MAP3.MDB")));
        Registry::Entry<MultiClient::TMapTemplateChooser>() = [] { return 1; };
        ASSERT_TRUE(QFile::copy(MappingTemplate(), Prog + QStringLiteral("MappingTemplate.mdb")));

        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        ConfigFiler::SetConfigUserName(QStringLiteral("admin"), true);
        ConfigFiler::SetConfigDatabase(1, QStringLiteral("VekLocal"));
        ConfigFiler::SetConfigDatabase(3, QStringLiteral("VekLocal"));
        ConfigFiler::SetConfigDatabase(2, QStringLiteral("VEKCBLocal"));
        ConfigFiler::SetConfigDatabase(4, QStringLiteral("VEKCBLocal"));
        UserCaps::SetUserIsAdmin(true);
        dbUtil::DebugMode = true;
    }
    void TearDown() override
    {
        dBLists::FreeDataModules();
        Registry::Entry<MultiClient::TMapTemplateChooser>() = nullptr;
        Registry::Entry<MultiClient::TSwitchServices>() = {};
        ClientPaths::SetPrivateDataMode(false);
        ClientPaths::SetDataFolder(QString());
        ClientPaths::SetUserDataFolder(QString());
        CompanySettings::ClearCompanySwitches();
        CompanySettings::ResetCompanySettingsState();
        BrowseSupport::ModuleSwitches() = {};
        ProgramOptions::Flags() = {};
        BrowseSupport::ClientFlags() = {};
        Global::SetVitOnly(false);
        TMapManager::SetClientID(0);
        UserCaps::ResetUserFlags();
        ConfigFiler::SetConfigUserName(QString(), false);
        TGlobalFixture::TearDown();
    }

    void Register(int ID, const QString &Name, const QString &MDB)
    {
        Exec(QStringLiteral("INSERT INTO ClientBudget (ID, ChildName, ChildMDB, ChildType, ParentMDB) VALUES (%1, %2, "
                            "%3, 'CLIENT', 'VEK.MDB')")
                 .arg(ID)
                 .arg(dbUtil::QuoteSQLString(Name), dbUtil::QuoteSQLString(MDB)),
             QStringLiteral("VEKCBLocal"));
    }
    // The file behind an alias of the registry.
    static QString AliasFile(const char *Alias)
    {
        return Global::GetAliasPath(Alias == QLatin1String("VEK") ? Global::TVekAlias::VEK : Global::TVekAlias::Mapping);
    }
    // A value from the open client's database.
    QString Open(const QString &SQL) { return Scalar(SQL, QStringLiteral("VekLocal")); }
    QString Trace() { return QString::fromLatin1(TestSupport::FileBytes(dbUtil::DebugLogFileName())); }

    // One mapping database made from schema/ for the whole test program.
    static QString MappingTemplate()
    {
        static QTemporaryDir folder;
        static const QString file = [] {
            const QString f = folder.filePath(QStringLiteral("mapping.db"));
            SchemaFixture::CreateDatabase(QStringLiteral("Mapping"), f);
            return f;
        }();
        return file;
    }

    QString Prog, Data;
};
