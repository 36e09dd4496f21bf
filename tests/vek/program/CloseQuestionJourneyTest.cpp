// A dialog holding what a person typed asks before Esc throws it away, with no rule of its own: MultiClient > Add a
// Client and the farms list's New Farm, through the program itself on a fresh home folder. Cancel keeps the dialog
// and the typing, No closes it with nothing stored, Yes stores what was typed as OK does. The stored rows are read.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

QStringList Questions(const TRun &Run, const QString &Caption)
{
    return Matching(Run.Lines, QStringLiteral("Message: ") + Caption + QStringLiteral(" | Confirmation | "));
}

TEST(CloseQuestionJourney, AClientNameTypedThenEscAsksAndOnlyYesAddsTheClient)
{
    QTemporaryDir home;
    // The first Add a Client: Esc, Cancel (the dialog stays with the name), Esc, No. The second: Esc, Yes.
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7,2,7,6"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("mniAddClient,mniAddClient")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
          QStringLiteral("frmClientAdd: edtChildName=North {Escape} edtChildName?=North {Escape}; "
                         "frmClientAdd: edtChildName=North {Escape}")}});
    ASSERT_TRUE(ScriptedRunDone(run, 2));
    const QString asked = QStringLiteral(
        "Message: Add a Client | Confirmation | Do you wish to save the changes made in Add a Client? -> %1");
    EXPECT_EQ(Questions(run, QStringLiteral("Add a Client")),
              (QStringList{asked.arg(2), asked.arg(7), asked.arg(6)}))
        << Transcript(run);
    // No stored nothing; Yes added the client and switched to it, as OK does.
    const QString clients = home.path() + QStringLiteral("/Documents/VEK/ClientsAndBudgets.mdb");
    EXPECT_EQ(Rows(clients, QStringLiteral("SELECT ChildName FROM ClientBudget WHERE ChildName = 'North'")),
              QStringList{QStringLiteral("North")});
    const QStringList commands = Matching(run.Lines, QStringLiteral("Command: mniAddClient -> "));
    ASSERT_EQ(commands.size(), 2) << Transcript(run);
    EXPECT_FALSE(commands[0].endsWith(QStringLiteral("Client : North"))) << commands[0].toStdString();
    EXPECT_TRUE(commands[1].endsWith(QStringLiteral("Client : North"))) << commands[1].toStdString();
}

TEST(CloseQuestionJourney, ANewFarmNamedThenEscAsksAndNoStoresNothing)
{
    QTemporaryDir home;
    // Esc, No: no farm; the second New Farm: Esc, Yes: the farm as OK stores it. A name typed and rubbed out again
    // is no input: the third closes without a word.
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7,7,6"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("FarmPdk")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
          QStringLiteral("PdkStatsForm: btNewFarm btNewFarm btNewFarm btClose; NewFarmForm: edName=Hillview {Escape}; "
                         "NewFarmForm: edName=Hillview {Escape}; NewFarmForm: edName=Ridge {Backspace} {Backspace} "
                         "{Backspace} {Backspace} {Backspace} {Escape}")}});
    ASSERT_TRUE(ScriptedRunDone(run, 4));
    const QStringList questions = Matching(run.Lines, QStringLiteral("Message: ")).filter(QStringLiteral("Do you wish to save"));
    ASSERT_EQ(questions.size(), 2) << Transcript(run);
    EXPECT_TRUE(questions[0].endsWith(QStringLiteral("-> 7"))) << questions[0].toStdString();
    EXPECT_TRUE(questions[1].endsWith(QStringLiteral("-> 6"))) << questions[1].toStdString();
    const QString data = home.path() + QStringLiteral("/Documents/VEK/VEK.mdb");
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT Farm FROM Farms WHERE Farm IN ('Hillview', 'Ridge')")), QStringList{QStringLiteral("Hillview")});
}

} // namespace
