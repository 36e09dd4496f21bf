#pragma once
// The data fixture with registry files of its own and every program-wide setting of the global helpers and the
// version flags put back when the test ends.

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "tests/lib/ovddf/SchemaFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/GlobalSystem.h"
#include "vek/db/Version.h"
#include "vek/db/widgets/FormLayout.h"

#include <optional>

class TGlobalFixture : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        m_registryDir.emplace("VEK_REGISTRY_DIR", Dir());
        TRegistryStore::CloseRoots();
    }
    void TearDown() override
    {
        Registry::Entry<Global::TScreenSize>() = nullptr;
        Registry::Entry<Global::TPrintDevice>() = nullptr;
        Global::SetLanguageCode(QString());
        Global::ResetGlobalPaths();
        Global::SetWindowsUserNameOverride(QString());
        Global::SetSharedMapMode(false);
        Global::SetHelpFile(QString());
        Global::SetLivestockPermission(Global::TLivestockPermission::Write);
        Registry::Entry<Version::TConfigSaver>() = nullptr;
        Version::Flags() = Version::TVersionFlags();
        Version::ResetCompanySettings();
        // Frees the settings store's cached datasets whatever mode the test chose.
        ConfigFiler::FinaliseConfigFiler();
        TRegistryStore::CloseRoots();
        m_registryDir.reset();
        TVekDataFixture::TearDown();
    }

    // The aliases through which the lists module's databases reach their files, as in the program: the client and
    // queries files of the fixture and a mapping database made from the schema.
    void AddModuleAliases()
    {
        const QString mapping = Dir() + QStringLiteral("/mapping.db");
        SchemaFixture::CreateDatabase(QStringLiteral("Mapping"), mapping);
        for (const auto &[alias, file] : {std::pair{"Vek", ClientFile()}, std::pair{"VekQueries", QueriesFile()},
                                          std::pair{"Mapping", mapping}, std::pair{"MappingData", ClientFile()}})
            ovData::ovSession()->AddStandardAlias(QString::fromLatin1(alias), file);
    }
    static void RemoveModuleAliases()
    {
        for (const char *alias : {"Vek", "VekQueries", "Mapping", "MappingData"})
            ovData::ovSession()->DeleteAlias(QString::fromLatin1(alias));
    }

private:
    std::optional<TestSupport::TScopedEnv> m_registryDir;
};

// The same with a 1280 x 1024 screen for the window layout rules, and the last message shown.
class TGlobalScreenFixture : public TGlobalFixture {
protected:
    void SetUp() override
    {
        TGlobalFixture::SetUp();
        Registry::Entry<Global::TScreenSize>() = [] { return QSize(1280, 1024); };
    }
    QString LastMessage() const { return Shell.Messages.isEmpty() ? QString() : Shell.Messages.last().Text; }
};
