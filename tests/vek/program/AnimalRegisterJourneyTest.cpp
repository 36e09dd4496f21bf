// The animal register through the program itself, on the demonstration data with three animals of its own: the
// register docked from the main menu starts empty, "All Males" lists the two males in the user's work table, the
// tag-file item lists the animals of a file's tags, and "Delete Animal..." asked and answered Yes removes the current
// animal with its tag.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QFile>
#include <initializer_list>
#include <QTemporaryDir>

namespace {

std::string All(const TRun &Run)
{
    return Run.Lines.join(u'\n').toStdString();
}

TRun Journey(const QString &Home, const QString &Answers, const QString &Commands, const QString &Dialogs,
             const QString &Shots)
{
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    return RunProgram(Home, Answers, {QStringLiteral("/nosplash")},
                      {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), Commands},
                       {QStringLiteral("VEK_SCRIPTED_DIALOGS"), Dialogs},
                       {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QLatin1Char('/') + Shots}});
}

// A first run makes the demonstration data; then the rows the journey starts from are written into it.
void PrepareDemo(const QString &Home, const QString &Answers, const QString &Data,
                 std::initializer_list<const char *> Sql)
{
    const TRun first = Journey(Home, Answers, QStringLiteral("DemoSwitch"), QString(), QString());
    ASSERT_TRUE(first.Finished) << All(first);
    for (const char *sql : Sql)
        ASSERT_EQ(Rows(Data, QLatin1String(sql), true), QStringList()) << sql;
}

} // namespace

TEST(AnimalRegisterJourney, ShownFromTheMenuFilteredByATagFileAndAnAnimalDeleted)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7");
    PrepareDemo(home.path(), answers, data, {
             "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, NickName, Sex, Status, MobID, PdkID, OffFarm) "
             "VALUES (2, 9001, 'JR001', 'Bo''s \"Ram\"', 'M', 0, -99, -99, 0)",
             "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, NickName, Sex, Status, MobID, PdkID, OffFarm) "
             "VALUES (2, 9002, 'JR002', 'Ewe', 'F', 0, -99, -99, 0)",
             "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, NickName, Sex, Status, MobID, PdkID, OffFarm) "
             "VALUES (2, 9003, 'JR003', 'Ram two', 'M', 0, -99, -99, 0)",
             "INSERT INTO SA_VIDList (ClientID, VisualID, Assigned, AssignedTo) VALUES (2, 'JR001', -1, 9001)",
             "INSERT INTO SA_VIDList (ClientID, VisualID, Assigned, AssignedTo) VALUES (2, 'JR002', -1, 9002)",
         });
    if (HasFatalFailure())
        return;
    const QString tags = home.path() + QStringLiteral("/tags.csv");
    {
        QFile f(tags);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Tag,Weight\r\njr002,40\r\n\"JR 003\",41\r\nNOSUCH,1\r\n");
    }

    // The first opening is empty; all males; then the tag file's animals, of which the first is deleted.
    const TRun run = Journey(
        home.path(), answers + QStringLiteral(",6"),
        QStringLiteral("DemoSwitch,SARecord,@fmIARMain: grab,@fmIARMain: miMales grab,@fmIARMain: miFromCSVFile,"
                       "@fmIARMain: grab miDeleteAnimal"),
        QStringLiteral("fmSelectVIDFromCSV: edFileName=") + tags + QStringLiteral(" seHeaderLines=1 grab btnContinue"),
        QStringLiteral("register-%1.png"));
    ASSERT_TRUE(run.Finished) << All(run);
    EXPECT_EQ(run.ExitCode, 0) << All(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << All(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Window: ")).filter(QStringLiteral(" -> done")).size(), 4)
        << All(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: fmSelectVIDFromCSV")).size(), 1) << All(run);
    // The one question of an animal without jobs, answered Yes.
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Message: Individual Animal Records | Delete")).size(), 1)
        << All(run);

    // The file's first animal went with its tag and its filter row; the filter and the work table, rebuilt after
    // the delete, hold the one left.
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT AnimalID, VIDorEID FROM SA_AllAnimalsCSVFilter ORDER BY AnimalID")),
              QStringList{"9003|JR003"});
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT AnimalID FROM SA_AllAnimals WHERE AnimalID > 9000 ORDER BY AnimalID")),
              (QStringList{"9001", "9003"}));
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT VisualID, Assigned, AssignedTo FROM SA_VIDList WHERE VisualID LIKE "
                                        "'JR%' ORDER BY VisualID")),
              QStringList{"JR001|-1|9001"});
    const QStringList work =
        Rows(data, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'z%_IARMain'"));
    ASSERT_EQ(work.size(), 1) << work.join(u',').toStdString();
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT AnimalID, VisualID, NickName, Sex FROM ") + work.first()),
              QStringList{"9003|JR003|Ram two|M"});
}

TEST(AnimalRegisterJourney, DetailPagesDeleteTheWeighingAndTraitRecordChosen)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7");
    // A ewe with two weighings and two records of one trait; one of each holds a value that 15-digit text does not
    // give back (41.1 + 0.2, 0.1 + 0.2).
    PrepareDemo(home.path(), answers, data, {
             "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, NickName, Sex, Status, MobID, PdkID, OffFarm, "
             "BirthDate) VALUES (2, 9002, 'JR002', 'Ewe', 'F', 0, -99, -99, 0, 45000)",
             "INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent, Unit, "
             "DecimalPlaces) VALUES (2, 9101, 'JourneyScore', 'N', 'S', -1, 'pts', 1)",
             "INSERT INTO SA_WeightRecs (ClientID, AnimalID, TheDate, WeightID, Weight) VALUES (2, 9002, 45300, 0, "
             "41.300000000000004)",
             "INSERT INTO SA_WeightRecs (ClientID, AnimalID, TheDate, WeightID, Weight) VALUES (2, 9002, 45310, 0, 50)",
             "INSERT INTO SA_TraitRecs (ClientID, AnimalID, TheDate, TraitID, Rate) VALUES (2, 9002, 45300, 9101, "
             "0.30000000000000004)",
             "INSERT INTO SA_TraitRecs (ClientID, AnimalID, TheDate, TraitID, Rate) VALUES (2, 9002, 45310, 9101, 7)",
         });
    if (HasFatalFailure())
        return;

    const TRun run = Journey(home.path(), answers,
                             QStringLiteral("DemoSwitch,SARecord,@fmIARMain: miFemales pcDetails=2 grdWeights=41.3Kg "
                                            "grab miDeleteWeight,@fmIARMain: pcDetails=3 grdTraitsS=0.3%20pts "
                                            "miDeleteTraitS grab"),
                             QString(), QStringLiteral("pages-%1.png"));
    ASSERT_TRUE(run.Finished) << All(run);
    EXPECT_EQ(run.ExitCode, 0) << All(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << All(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Window: ")).filter(QStringLiteral(" -> done")).size(), 2)
        << All(run);
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT AnimalID, TheDate, WeightID, Weight FROM SA_WeightRecs WHERE AnimalID "
                                        "= 9002")),
              QStringList{"9002|45310|0|50.0"});
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT AnimalID, TheDate, TraitID, Rate FROM SA_TraitRecs WHERE AnimalID = "
                                        "9002")),
              QStringList{"9002|45310|9101|7.0"});
}
