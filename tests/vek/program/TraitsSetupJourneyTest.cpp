// The traits screens through the program itself: the main menu's "Traits, Tasks, Weights..." command opens the
// setup window on the traits page, where a list trait is added with two items, a task of it, and a weight type;
// the register's weights and single traits pages add a weighing and a trait record to a ewe of the demonstration
// data; the main menu's "Assign Ear Tags and Traits to Animals..." gives three tags animals with a trait. The rows
// stored are the ones typed.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QTemporaryDir>

namespace {

TRun Journey(const QString &Home, const QString &Commands, const QString &Dialogs)
{
    return ScriptedJourney(Home, Commands, Dialogs, QStringLiteral("traits-%1.png"));
}

} // namespace

// Each journey's home: a first run making the demonstration data and switching to it.
class TraitsJourneyHome : public ::testing::Test {
protected:
    void SetUp() override
    {
        const TRun first = Journey(home.path(), QStringLiteral("DemoSwitch"), QString());
        ASSERT_TRUE(first.Finished) << Transcript(first);
    }
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
};
class TraitsSetupJourney : public TraitsJourneyHome {};
class TraitRecordsJourney : public TraitsJourneyHome {};
class TraitReportsJourney : public TraitsJourneyHome {};

TEST_F(TraitsSetupJourney, ATraitATaskOfItAndAWeightTypeAddedFromTheMainMenu)
{
    ASSERT_EQ(Rows(data, QStringLiteral("INSERT INTO LivestockTypes (TypeID, TypeName) VALUES (9101, 'Journey Sheep')"),
                   true),
              QStringList());

    const TRun run = Journey(
        home.path(), QStringLiteral("DemoSwitch,SATraitTaskFormula"),
        QStringLiteral("fmSetup: grab btnAddTrait grab pgcSetup=1 btnAddTask grab pgcSetup=2 btnAddWeight grab "
                       "pgcSetup=5 grab btnClose;"
                       "fmTraitListEdit: edtLongName=Birth%20Type edtShortName=BT cbxTraitType=List miAdd miAdd grab "
                       "btnOK;"
                       "fmInputDialog: edtValue=Twin grab btnOK;"
                       "fmInputDialog: edtValue=Single btnOK;"
                       "fmTaskEdit: edtTaskName=Lambing%20&%20Marking btnAddAll grab btnOK;"
                       "fmWeightListEdit: edtLongName=Weaning edtShortName=WW cbxLivestockType=Journey%20Sheep "
                       "edtStartAge=90 edtEndAge=120 grab btnOK"));
    ASSERT_TRUE(run.Finished) << Transcript(run);
    EXPECT_EQ(run.ExitCode, 0) << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("not available")), QStringList()) << Transcript(run);
    for (const char *dialog : {"fmSetup", "fmTraitListEdit", "fmTaskEdit", "fmWeightListEdit"})
        EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: ") + QLatin1String(dialog) + QLatin1Char(':'))
                      .filter(QStringLiteral(" -> done"))
                      .size(),
                  1)
            << dialog << Transcript(run);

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

// The register's record editors on a ewe and a trait of the journey's own.
TEST_F(TraitRecordsJourney, AWeighingAndATraitRecordAddedFromTheRegistersPages)
{
    for (const char *sql : {
             "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, NickName, Sex, Status, MobID, PdkID, OffFarm, "
             "BirthDate) VALUES (2, 9002, 'JR002', 'Ewe', 'F', 0, -99, -99, 0, 45000)",
             "UPDATE SA_TraitList SET IsCurrent = 0",
             "INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent, Unit, "
             "DecimalPlaces) VALUES (2, 9101, 'JourneyScore', 'N', 'S', -1, 'pts', 1)",
         })
        ASSERT_EQ(Rows(data, QLatin1String(sql), true), QStringList()) << sql;

    const TRun run = Journey(
        home.path(),
        QStringLiteral("DemoSwitch,SARecord,@fmIARMain: btnShowAnimals>miFemales pcDetails=2 btnTools2>miAddRecord0,"
                       "@fmIARMain: grab pcDetails=3 btnTools3>miAddRecord1,@fmIARMain: grab"),
        QStringLiteral("fmWeight: edtWeight=52.5 grab btnOK;"
                       "fmTraitEdit: cbxTraitList=JourneyScore edtValue=6.5 grab btnOK"));
    ASSERT_TRUE(run.Finished) << Transcript(run);
    EXPECT_EQ(run.ExitCode, 0) << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("not available")), QStringList()) << Transcript(run);
    for (const char *dialog : {"fmWeight", "fmTraitEdit"})
        EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: ") + QLatin1String(dialog) + QLatin1Char(':'))
                      .filter(QStringLiteral(" -> done"))
                      .size(),
                  1)
            << dialog << Transcript(run);

    // Both dated today (the editors' starting date), with the business unit and valid.
    const QString today = QString::number(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT ClientID, AnimalID, TheDate, WeightID, Weight, IsValidWeight FROM "
                                        "SA_WeightRecs WHERE AnimalID = 9002")),
              QStringList{"2|9002|" + today + "|0|52.5|-1"});
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT ClientID, AnimalID, TheDate, TraitID, Rate, IsValidTrait FROM "
                                        "SA_TraitRecs WHERE AnimalID = 9002")),
              QStringList{"2|9002|" + today + "|9101|6.5|-1"});
}

// The main menu's "Assign Ear Tags and Traits to Animals..." gives three tags animals with a trait; the register
// lists them and the tags are assigned.
TEST_F(TraitRecordsJourney, ThreeTagsBecomeAnimalsWithATraitFromTheMainMenu)
{
    for (const char *sql : {
             "INSERT INTO SA_VIDList (ClientID, VisualID, Assigned) VALUES (2, 'JB001', 0)",
             "INSERT INTO SA_VIDList (ClientID, VisualID, Assigned) VALUES (2, 'JB002', 0)",
             "INSERT INTO SA_VIDList (ClientID, VisualID, Assigned) VALUES (2, 'JB003', 0)",
             "UPDATE SA_TraitList SET IsInBulkAdd = 0",
             "INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent, "
             "IsInBulkAdd) VALUES (2, 9102, 'JourneyNote', 'T', 'S', -1, -1)",
         })
        ASSERT_EQ(Rows(data, QLatin1String(sql), true), QStringList()) << sql;

    const TRun run = Journey(
        home.path(), QStringLiteral("DemoSwitch,SANewAnimals,SARecord,@fmIARMain: btnShowAnimals>miFemales grab"),
        QStringLiteral("fmBulkAdd: lbxLeft=JB001 btnInclude lbxLeft=JB002 btnInclude lbxLeft=JB003 "
                       "btnInclude cbxSex=Female comp9102=Quiet lblCount?=Number%20Selected%20:%20<b>3</b> "
                       "grab btnApply btnClose"));
    ASSERT_TRUE(run.Finished) << Transcript(run);
    EXPECT_EQ(run.ExitCode, 0) << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: fmBulkAdd:")).filter(QStringLiteral(" -> done")).size(), 1)
        << Transcript(run);
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT A.ClientID, A.VisualID, A.Sex, T.TextValue FROM SA_AllAnimals AS A INNER "
                                        "JOIN SA_TraitRecs AS T ON T.AnimalID = A.AnimalID AND T.TraitID = 9102 WHERE "
                                        "A.VisualID LIKE 'JB%' ORDER BY A.VisualID")),
              (QStringList{"2|JB001|F|Quiet", "2|JB002|F|Quiet", "2|JB003|F|Quiet"}));
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT V.VisualID, V.Assigned, V.AssignedTo = A.AnimalID FROM SA_VIDList AS V "
                                        "INNER JOIN SA_AllAnimals AS A ON A.VisualID = V.VisualID WHERE V.VisualID LIKE "
                                        "'JB%' ORDER BY V.VisualID")),
              (QStringList{"JB001|-1|1", "JB002|-1|1", "JB003|-1|1"}));
    const QStringList work =
        Rows(data, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'z%_IARMain'"));
    ASSERT_EQ(work.size(), 1);
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT VisualID FROM ") + work.first() +
                             QStringLiteral(" WHERE VisualID LIKE 'JB%' ORDER BY VisualID")),
              (QStringList{"JB001", "JB002", "JB003"}));
}

TEST_F(TraitReportsJourney, ThePerformanceListingAndThePedigreeFromTheRegister)
{
    // A ewe with both parents and a performance period starting today.
    const QString today = QString::number(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
    for (const QString &sql : {
             QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, Sex, Status, MobID, PdkID) VALUES (2, "
                            "9301, 'JP001', 'M', 0, -99, -99)"),
             QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, Sex, Status, MobID, PdkID) VALUES (2, "
                            "9302, 'JP002', 'F', 0, -99, -99)"),
             QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, Sex, Status, MobID, PdkID, SireAID, "
                            "DamAID) VALUES (2, 9303, 'JP003', 'F', 0, -99, -99, 9301, 9302)"),
             QStringLiteral("INSERT INTO SA_PerformanceInfo (ClientID, AnimalID, StartDate, PerformanceGroup) VALUES (2, "
                            "9303, %1, 4)")
                 .arg(today),
         })
        ASSERT_EQ(Rows(data, sql, true), QStringList()) << sql.toStdString();

    const TRun run = Journey(
        home.path(),
        QStringLiteral("DemoSwitch,SARecord,@fmIARMain: btnShowAnimals>miFemales btnReports>miPerformanceGroups,"
                       "@fmIARMain: btnBloodline"),
        QStringLiteral("fmPerfGroupSelect: lbxAnimals=JP003 grab btnGenerateReport; Browser: grab; "
                       "fmPerfGroupSelect: btnCancel; fmBloodline: grab btnPrint; "
                       "ovPreviewForm: grab CloseBtn; fmBloodline: btnClose"));
    ASSERT_TRUE(run.Finished) << Transcript(run);
    EXPECT_EQ(run.ExitCode, 0) << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << Transcript(run);
    const QStringList dialogs = Matching(run.Lines, QStringLiteral("Dialog: "));
    for (const char *shown : {"Dialog: fmPerfGroupSelect:", "Dialog: Browser:", "Dialog: fmBloodline:",
                              "Dialog: ovPreviewForm: grab CloseBtn -> done"})
        EXPECT_FALSE(dialogs.filter(QLatin1String(shown)).isEmpty()) << shown << "\n" << Transcript(run);
}
