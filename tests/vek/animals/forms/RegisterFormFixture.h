#pragma once
// The animal fixture for the register window's tests: the settings store of the program, the registered tables
// an animal delete walks, the clock at midday on 1 August 2024; the window and the wiring are undone afterwards.

#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/AnimalFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "platform/rtl/SysUtils.h"
#include "vek/animals/forms/IARMainForm.h"
#include "vek/base/Registry.h"
#include "vek/base/Screens.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"

class TRegisterFormFixture : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        SettingsStoreFixture::AddMainDataset();
        LoadSeed(QStringLiteral("VEKQueries.xml"));
        dbUtil::ClearTableListCaches();
        Registry::Entry<dbUtil::TClock>() = [] { return SysUtils::EncodeDate(2024, 8, 1) + 0.5; };
        AnimalFixture::Build();
    }
    void TearDown() override
    {
        delete IARMainForm::Instance();
        UserCaps::ResetUserFlags();
        KeyForms::SetModalRunner(nullptr);
        Registry::Reset();
        ScafoldCommands::ResetScreens();
        SettingsStoreFixture::Release();
        TVekDataFixture::TearDown();
    }
};
