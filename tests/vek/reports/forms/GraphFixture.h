// The graph windows' tests: a cropping client with the graphs' data (CroppingFixture::AddGraphData), Australian
// formats, and the modal runner, print device and message presenter put back afterwards.
#pragma once

#include "tests/support/TestSupport.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/base/Registry.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/widgets/FormLayout.h"

class TGraphFixture : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        TestSupport::PinFormatSettings();
        CroppingFixture::BuildWithSettingsIn({3, 4});
        CroppingFixture::AddGraphData();
    }
    void TearDown() override
    {
        KeyForms::SetModalRunner(nullptr);
        VekMessage::SetPresenter(nullptr);
        Registry::Entry<Global::TPrintDevice>() = nullptr;
        TVekDataFixture::TearDown();
    }
};
