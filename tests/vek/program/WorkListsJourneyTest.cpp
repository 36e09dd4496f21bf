// The work lists through the program itself, on the demonstration data of a fresh home folder: the main window's
// "Machinery and Manual Tasks..." opens the lists; a machine is added, and their "Maintain Machinery Operations..."
// makes "Any Operation" and adds an operation of the user's; with projects in use, a member of staff and a project
// whose names hold both quote kinds, ";", "%2" and letters outside ASCII are added through their dialogs, typed through the
// name pictures. The stored rows are checked.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(WorkListsJourney, AMachineAndAnOperationAreAddedFromTheWorkLists)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7");
    const QString script = QStringLiteral("Lists2Form: btAdd0 btTools>mniMachineryOperations btClose; "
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

// A name as a dialog script writes it: blanks, ";" and "%" escaped.
QString Scripted(QString Name)
{
    return Name.replace(u'%', QStringLiteral("%25")).replace(u' ', QStringLiteral("%20")).replace(u';', QStringLiteral("%3B"));
}

TEST(WorkListsJourney, AProjectWithAnOddNameIsAddedFromTheWorkLists)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7");
    // Projects are in use where the project data dump program stands beside the program.
    const QString program = CopyProgramFolder(home.path() + QStringLiteral("/program"),
                                              "<?xml version=\"1.0\"?>\n<Function>\n  <Config>\n"
                                              "    <UseMultiClient>1</UseMultiClient>\n"
                                              "    <UsePrecisionMaps>1</UsePrecisionMaps>\n"
                                              "    <UseLivestock>1</UseLivestock>\n  </Config>\n</Function>\n");
    QFile dump(QFileInfo(program).dir().filePath(QStringLiteral("ProjectDataDump.exe")));
    ASSERT_TRUE(dump.open(QIODevice::WriteOnly));
    dump.close();

    const QString project = QStringLiteral("Dam \"B\" O'Hara; 50%2 Été");
    // The project is added from the main window's "Projects...". (The lists' staff page is seen only when the lists
    // open on it, which no command of the program does: its dialog's odd names are tested in WorkListDialogs.)
    const QString script = QStringLiteral("Lists2Form: btAdd3 btClose; frmProjects: edProjectName=%1 btOK")
                               .arg(Scripted(project));
    const TRun run = RunProgram(home.path(), answers, {QStringLiteral("/nosplash")},
                                {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,Projects1")},
                                 {QStringLiteral("VEK_SCRIPTED_DIALOGS"), script}},
                                program);
    ASSERT_TRUE(ScriptedRunDone(run, 2));

    const QString today = QString::number(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
    // The project exactly as typed, current, not capital, starting today with no end, under no client of its own.
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT ProjectName, IsCurrent, IsCapex, CAST(StartDate AS INTEGER), "
                                        "COALESCE(EndDate, 0), ClientID FROM Projects")),
              QStringList{project + QStringLiteral("|-1|0|") + today + QStringLiteral("|0|0")});
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT COUNT(*) FROM ClientProjects")), QStringList{QStringLiteral("0")});
}

} // namespace
