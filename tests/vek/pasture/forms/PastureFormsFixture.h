#pragma once
// The pasture fixture for the planner's windows: the budgeting right granted, and every message and error trap
// answered and recorded (texts in Messages, "heading: text" in Headed, "routine: message" in Traps).

#include "tests/vek/pasture/PastureFixture.h"

#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/clients/UserCaps.h"

class TPastureFormsTest : public TPastureTest {
protected:
    void SetUp() override
    {
        TPastureTest::SetUp();
        UserCaps::Permissions()->Livestock->Budgeting->SetWrite(true);
        VekMessage::SetPresenter([this](const VekMessage::TMessageRequest &R) {
            Messages << R.Text;
            Headed << R.Heading + QStringLiteral(": ") + R.Text;
            return 6;
        });
        Errors::SetPresenter([this](const Errors::TErrorTrapRequest &R) {
            Traps << R.Routine + QStringLiteral(": ") + R.Message;
            return 1;
        });
    }
    void TearDown() override
    {
        KeyForms::SetModalRunner(nullptr);
        VekMessage::SetPresenter(nullptr);
        Errors::SetPresenter(nullptr);
        TPastureTest::TearDown();
    }
    QStringList Messages, Headed, Traps;
};
