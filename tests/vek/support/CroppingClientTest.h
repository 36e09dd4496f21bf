#pragma once
// A test on the client of CroppingFixture as the current client, with a settings store of its own, the edition
// flags put back afterwards and new primary IDs from 7000.

#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"

#include "vek/db/Context.h"
#include "vek/db/Version.h"

class TCroppingClientTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        FClient = AppContext::CurrentClientID;
        AppContext::CurrentClientID = CroppingFixture::ClientID;
        FVersion = Version::Flags();
        CroppingFixture::Build();
        Exec(QStringLiteral("INSERT INTO Formulae (PrimaryId, JobId) VALUES (7000, 0)"));
    }
    void TearDown() override
    {
        Version::Flags() = FVersion;
        AppContext::CurrentClientID = FClient;
        SettingsStoreFixture::Release();
        TVekDataFixture::TearDown();
    }

private:
    int FClient = 1;
    Version::TVersionFlags FVersion;
};
