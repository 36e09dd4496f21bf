#pragma once
// The pasture fixture for the planner's windows: the budgeting right granted, the program's area unit (hectares, or
// acres with imperial units, as the start-up makes it), and every message and error trap answered and recorded
// (texts in Messages, "heading: text" in Headed, "routine: message" in Traps).

#include "tests/vek/pasture/PastureFixture.h"

#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/AreaUnit.h"
#include "vek/db/Units.h"

class TPastureFormsTest : public TPastureTest {
protected:
    void SetUp() override
    {
        TPastureTest::SetUp();
        InsertRows(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric, IsImperial)"),
                   {QStringLiteral("11, 'ha', 'Hectares', 'A', 1, True, False"),
                    QStringLiteral("25, 'ac', 'Acres', 'A', 1, False, True")});
        Units::RefreshUnitsList();
        UseAreaUnit(true);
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
        dbRecs::FreeGlobalAreaUnitObject();
        Units::UseMetricUnits = FMetric;
        TPastureTest::TearDown();
    }
    // The area unit of the measurement system, made as the start-up makes it.
    void UseAreaUnit(bool Metric)
    {
        Units::UseMetricUnits = Metric;
        dbRecs::CreateGlobalAreaUnitObject();
    }
    const bool FMetric = Units::UseMetricUnits;
    QStringList Messages, Headed, Traps;
};
