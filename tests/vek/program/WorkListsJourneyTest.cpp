// The work lists through the program itself, on the demonstration data of a fresh home folder: the main window's
// "Machinery and Manual Tasks..." opens the lists; a machine is added, and their "Maintain Machinery Operations..."
// makes "Any Operation" and adds an operation of the user's. The stored rows are checked.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

TEST(WorkListsJourney, AMachineAndAnOperationAreAddedFromTheWorkLists)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7");
    const QString script = QStringLiteral(
        "Lists2Form: btAdd0 mniMachineryOperations btClose; "
        "WorkRecordForm: Method=Stripper%20Front WorkCost=14.5 btOK; "
        "frmMachOps: btnAdd btnClose; "
        "frmMachOpsMaint: edtOperation=mulching btOK");
    const TRun run = RunProgram(home.path(), answers, {QStringLiteral("/nosplash")},
                                {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,WorkingMethods1")},
                                 {QStringLiteral("VEK_SCRIPTED_DIALOGS"), script}});
    ASSERT_TRUE(ScriptedRunDone(run, 4));

    // The machine without an operation: "Any Operation" and per area unit throughout, current.
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT MachOpID, WorkCost, WorkCostType, LabourCostType, FuelCostType, "
                                        "ContractCostType, IsCurrent, Manual FROM WorkList WHERE Method = 'Stripper Front'")),
              QStringList{QStringLiteral("0|14.5|A|A|A|A|-1|0")});
    // Row 0 made on opening; the new operation the user's, a machinery operation, current, counting as the first
    // entry offered, under a new key; its name raised by the picture.
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT MachOpID, Description FROM MachOps WHERE MachOpID = 0")),
              QStringList{QStringLiteral("0|Any Operation")});
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT InternalMachOpID, UserDefined, IsManual, IsCurrent, MachOpID > 12 FROM "
                                        "MachOps WHERE Description = 'Mulching'")),
              QStringList{QStringLiteral("0|-1|0|-1|1")});
}

} // namespace
