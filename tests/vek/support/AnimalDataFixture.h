#pragma once
// The animal fixture with the settings kept in the client database's tables, every location there, and the clock
// at midday on 1 August 2024: the data tests of the animal register start from it.

#include "lib/ovdata/ConfigFiler.h"
#include "platform/rtl/SysUtils.h"
#include "tests/vek/support/AnimalFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/base/Registry.h"
#include "vek/db/dbUtil.h"

class TAnimalDataFixture : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        for (int location : {1, 2, 3, 4})
            ConfigFiler::SetConfigDatabase(location, QStringLiteral("VekLocal"));
        Registry::Entry<dbUtil::TClock>() = [] { return SysUtils::EncodeDate(2024, 8, 1) + 0.5; };
        AnimalFixture::Build();
    }
    void TearDown() override
    {
        ConfigFiler::FinaliseConfigFiler();
        TVekDataFixture::TearDown();
    }
};
