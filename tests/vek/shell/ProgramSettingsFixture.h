#pragma once
// The program settings pages' tests share this: databases made from schema/ with the settings store on them, the
// standard farm and paddock words, and the main window's flags read for a given edition.

#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/db/Terminology.h"
#include "vek/shell/ClientFeatures.h"
#include "vek/shell/ProgramOptions.h"

class TProgramSettingsFixture : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        SettingsStoreFixture::AddMainDataset();
        Global::SetFarmPaddockTerms(
            {QStringLiteral("Farm"), QStringLiteral("Paddock"), QStringLiteral("Farms"), QStringLiteral("Paddocks")});
    }
    void TearDown() override
    {
        ClientFeatures::ClientFlags() = {};
        ProgramOptions::Flags() = {};
        SettingsStoreFixture::Release();
        TVekDataFixture::TearDown();
    }
    // The flags as the main window reads them for In.
    static ProgramOptions::TProgramFlags FlagsFor(const ProgramOptions::TOptionInputs &In)
    {
        ProgramOptions::TProgramFlags flags;
        ProgramOptions::ReadProgramFlags(In, flags);
        return flags;
    }
    // An administrator with livestock features on.
    static ProgramOptions::TOptionInputs LivestockAdmin()
    {
        ProgramOptions::TOptionInputs in;
        in.Livestock = true;
        in.IsAdmin = true;
        return in;
    }
};
