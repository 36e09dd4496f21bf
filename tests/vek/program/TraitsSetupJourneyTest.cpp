// The traits setup window through the program itself: the main menu's "Traits, Tasks, Weights..." command opens
// it on the traits page; a list trait is added with two items, a task of it, and a weight type; the rows stored
// are the ones typed.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

std::string All(const TRun &Run)
{
    return Run.Lines.join(u'\n').toStdString();
}

TRun Journey(const QString &Home, const QString &Answers, const QString &Commands, const QString &Dialogs)
{
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    return RunProgram(Home, Answers, {QStringLiteral("/nosplash")},
                      {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), Commands},
                       {QStringLiteral("VEK_SCRIPTED_DIALOGS"), Dialogs},
                       {QStringLiteral("VEK_SCREENSHOT"),
                        shots.isEmpty() ? QString() : shots + QStringLiteral("/traits-%1.png")}});
}

} // namespace

TEST(TraitsSetupJourney, ATraitATaskOfItAndAWeightTypeAddedFromTheMainMenu)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7");
    const TRun first = Journey(home.path(), answers, QStringLiteral("DemoSwitch"), QString());
    ASSERT_TRUE(first.Finished) << All(first);
    ASSERT_EQ(Rows(data, QStringLiteral("INSERT INTO LivestockTypes (TypeID, TypeName) VALUES (9101, 'Journey Sheep')"),
                   true),
              QStringList());

    const TRun run = Journey(
        home.path(), answers, QStringLiteral("DemoSwitch,SATraitTaskFormula"),
        QStringLiteral("fmSetup: grab btnAddTrait grab pgcSetup=1 btnAddTask grab pgcSetup=2 btnAddWeight grab "
                       "pgcSetup=5 grab btnClose;"
                       "fmTraitListEdit: edtLongName=Birth%20Type edtShortName=BT cbxTraitType=List miAdd miAdd grab "
                       "btnOK;"
                       "fmInputDialog: edtValue=Twin grab btnOK;"
                       "fmInputDialog: edtValue=Single btnOK;"
                       "fmTaskEdit: edtTaskName=Lambing%20&%20Marking btnAddAll grab btnOK;"
                       "fmWeightListEdit: edtLongName=Weaning edtShortName=WW cbxLivestockType=Journey%20Sheep "
                       "edtStartAge=90 edtEndAge=120 grab btnOK"));
    ASSERT_TRUE(run.Finished) << All(run);
    EXPECT_EQ(run.ExitCode, 0) << All(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << All(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("not available")), QStringList()) << All(run);
    for (const char *dialog : {"fmSetup", "fmTraitListEdit", "fmTaskEdit", "fmWeightListEdit"})
        EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: ") + QLatin1String(dialog) + QLatin1Char(':'))
                      .filter(QStringLiteral(" -> done"))
                      .size(),
                  1)
            << dialog << All(run);

    // The trait: a list of two items sorted, each followed by a comma, with the defaults of a new trait.
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT ClientID > 0, TraitShortName, TraitType, CreateType, ListItem, IsCurrent, "
                                        "IsNotDeletable, IsBreedPlan, IsLambPlan, ExportName FROM SA_TraitList WHERE "
                                        "TraitLongName = 'Birth Type'")),
              QStringList{"1|BT|L|S|Single,Twin,|-1|-1|0|0|Birth Type"});
    // The task holds the trait (and whatever else was offered) from order 1 on.
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT L.TaskName, R.[Order], R.TraitType FROM SA_TaskList AS L INNER JOIN "
                                        "SA_TaskRecs AS R ON R.TaskID = L.TaskID INNER JOIN SA_TraitList AS T ON "
                                        "T.TraitID = R.TraitID WHERE T.TraitLongName = 'Birth Type'")),
              QStringList{"Lambing & Marking|1|T"});
    // The weight type with its livestock type, age window and the defaults of a new one.
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT WeightShortName, LivestockTypeID, StartAge, EndAge, ApplyRange, IsCurrent, "
                                        "IsBreedPlan, IsLambPlan, AllowMultiple FROM SA_WeightList WHERE WeightName = "
                                        "'Weaning'")),
              QStringList{"WW|9101|90|120|0|-1|0|0|0"});
}
