// The daily liveweight gain report through the program itself, on the demonstration data with two ewes of the
// journey's own weighed twice: the register's Reports menu opens the options on its shown females, one ewe is chosen
// and the days to a target weight previewed; the main menu's command opens the options with no animals listed,
// which refuse to generate until an animal is chosen.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

TRun Journey(const QString &Home, const QString &Commands, const QString &Dialogs)
{
    return ScriptedJourney(Home, Commands, Dialogs, QStringLiteral("dlwg-%1.png"));
}

// Runs the program once so that the demonstration data file exists at Data, then writes the test's
// own animals and weighings straight into it. A failing ASSERT leaves just this function, so a
// caller must look at HasFatalFailure before it goes on.
void Prepare(const QString &Home, const QString &Data)
{
    const TRun first = Journey(Home, QStringLiteral("DemoSwitch"), QString());
    ASSERT_TRUE(first.Finished) << Transcript(first);
    // Both weighings belong to animal 9001: from 40 to 50 between day 45500 and day 45520, that is
    // 10 over 20 days or 0.5 a day. Animal 9002 gets none. The first insert that doesn't return an
    // empty list ends the preparation and shows its SQL.
    for (const char *sql : {
             "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, NickName, Sex, Status, MobID, PdkID, OffFarm, "
             "BirthDate) VALUES (2, 9001, 'JR001', 'Ewe', 'F', 0, -99, -99, 0, 45000)",
             "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, NickName, Sex, Status, MobID, PdkID, OffFarm, "
             "BirthDate) VALUES (2, 9002, 'JR002', 'Ewe', 'F', 0, -99, -99, 0, 45000)",
             "INSERT INTO SA_WeightRecs (ClientID, AnimalID, WeightID, TheDate, Weight) VALUES (2, 9001, 0, 45500, 40)",
             "INSERT INTO SA_WeightRecs (ClientID, AnimalID, WeightID, TheDate, Weight) VALUES (2, 9001, 0, 45520, 50)",
         })
        ASSERT_EQ(Rows(Data, QLatin1String(sql), true), QStringList()) << sql;
}

} // namespace

TEST(LiveweightGainJourney, TheRegistersReportsMenuPreviewsTheDaysToATargetWeight)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    Prepare(home.path(), data);
    if (HasFatalFailure())
        return;
    // The entry "JR001, Ewe" joins the VisualID and NickName inserted by Prepare, so those rows
    // must still be there after this run's own DemoSwitch. Spaces inside a value are written %20
    // because plain spaces part the steps of a dialog.
    const TRun run = Journey(
        home.path(), QStringLiteral("DemoSwitch,SARecord,@fmIARMain: btnShowAnimals>miFemales btnReports>miDLWGReport"),
        QStringLiteral("fmSARep_DLWG: cbReportList=Days%20to%20reach%20a%20target%20Weight%20Report "
                       "lbxAnimals=JR001,%20Ewe edTargetWeight=60 edDefaultGain=0.25 grab btnGenerateReport btnCancel;"
                       "ovPreviewForm: grab CloseBtn"));
    ASSERT_TRUE(run.Finished) << Transcript(run);
    EXPECT_EQ(run.ExitCode, 0) << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << Transcript(run);
    // The colon closes the dialog's name, so a longer name with the same beginning isn't counted.
    for (const char *dialog : {"fmSARep_DLWG", "ovPreviewForm"})
        EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: ") + QLatin1String(dialog) + QLatin1Char(':'))
                      .filter(QStringLiteral(" -> done"))
                      .size(),
                  1)
            << dialog << Transcript(run);
    // The work table never reaches the client file.
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'SA_DLWG'")), QStringList{"0"});
}

TEST(LiveweightGainJourney, TheMainMenusCommandRefusesToGenerateWithoutAnAnimal)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    Prepare(home.path(), data);
    if (HasFatalFailure())
        return;
    // Generate is pressed twice in one dialog: first with nothing chosen, then after AllFemales1
    // has filled the list and JR001 is picked from it.
    const TRun run = Journey(home.path(), QStringLiteral("DemoSwitch,SADLGainRepSel1"),
                             QStringLiteral("fmSARep_DLWG: btnGenerateReport AllFemales1 lbxAnimals=JR001,%20Ewe "
                                            "btnGenerateReport btnCancel;"
                                            "ovPreviewForm: CloseBtn"));
    ASSERT_TRUE(run.Finished) << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << Transcript(run);
    // One message from two presses: the second press, with an animal chosen, must not bring it up
    // again.
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Message: Daily Liveweight Gain Projection Report Options | Please "
                                                 "Note | Please select at least one Animal before proceeding."))
                  .size(),
              1)
        << Transcript(run);
    // Likewise one preview from two presses, so the refused press opened none.
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: ovPreviewForm:")).filter(QStringLiteral(" -> done")).size(), 1)
        << Transcript(run);
}
