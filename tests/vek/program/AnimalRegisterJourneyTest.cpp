// The animal register through the program itself, on the demonstration data with three animals of its own: the
// register docked from the main menu starts empty, "All Males" lists the two males in the user's work table, the
// tag-file item lists the animals of a file's tags, and "Delete Animal..." asked and answered Yes removes the current
// animal with its tag; "Group Delete Animals..." deletes the males shown and "Detach Animals from Mobs..." detaches
// an animal in a mob; "Add Transaction..." opens the livestock wizard for the males shown.

#include "tests/support/HostileNames.h"
#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QProcess>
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

// A text as a dialog step writes it.
QString StepText(QString Text)
{
    return Text.replace(QLatin1Char('%'), QStringLiteral("%25"))
        .replace(QLatin1Char(' '), QStringLiteral("%20"))
        .replace(QLatin1Char(';'), QStringLiteral("%3B"));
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
    const TRun run = Journey(home.path(), answers + QStringLiteral(",6"),
                             QStringLiteral("DemoSwitch,SARecord,@fmIARMain: grab,@fmIARMain: btnShowAnimals>miMales "
                                            "grab,@fmIARMain: btnShowAnimals>miFromCSVFile,"
                                            "@fmIARMain: grab btnTools>miDeleteAnimal"),
                             QStringLiteral("fmSelectVIDFromCSV: edFileName=") + tags +
                                 QStringLiteral(" seHeaderLines=1 grab btnContinue"),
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

    const TRun run =
        Journey(home.path(), answers,
                QStringLiteral("DemoSwitch,SARecord,@fmIARMain: btnShowAnimals>miFemales pcDetails=2 grdWeights=41.3Kg "
                               "grab btnTools2>miDeleteWeight,@fmIARMain: pcDetails=3 grdTraitsS=0.3%20pts "
                               "btnTools3>miDeleteTraitS grab"),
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

// One animal added by hand from the register's Other Details page and then edited there: the tags picked from the
// tag list carry their electronic and NLIS IDs over (both questions answered Yes), the animal joins a mob with
// unidentified head, and its rows, tags and placement are stored; the edit gives it another tag and sex, with the
// histories written and the mob left.
TEST(AnimalRegisterJourney, AnimalAddedIntoAMobAndEditedByHand)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7");
    PrepareDemo(home.path(), answers, data, {
             "INSERT INTO SA_VIDList (ClientID, VisualID, Assigned, AssignedTo, ElectronicID, NLISID) VALUES (2, "
             "'JA100', 0, 0, '982000100', 'NA100')",
             "INSERT INTO SA_VIDList (ClientID, VisualID, Assigned, AssignedTo, ElectronicID, NLISID) VALUES (2, "
             "'JA200', 0, 0, '982000200', 'NA200')",
         });
    if (HasFatalFailure())
        return;
    // The first female mob standing today, offered with all its head unidentified.
    const QStringList mobs = Rows(
        data, QStringLiteral("SELECT P.Pdk, M.MobCode, S.Tally, S.MobID, S.PdkID FROM (LS_StkdPdks AS S INNER JOIN "
                             "LS_MobsList AS M ON S.MobID = M.MobID) INNER JOIN PaddockList AS P ON S.PdkID = P.PdkID "
                             "WHERE S.[Current] <> 0 AND S.Tally > 0 AND M.Sex = 'F' ORDER BY P.Pdk, M.MobCode"));
    ASSERT_FALSE(mobs.isEmpty());
    const QStringList mob = mobs.first().split(QLatin1Char('|'));
    const QString entry = QStringLiteral("%1 : %2 [%3 Unidentified]").arg(mob[0], mob[1], mob[2]);
    const QString nickname = TestSupport::HostileNames().at(0), tattoo = TestSupport::HostileNames().at(1);

    const TRun add = Journey(
        home.path(), answers + QStringLiteral(",Add Animal's Details=6"),
        QStringLiteral("DemoSwitch,SARecord,@fmIARMain: btnShowAnimals>miCurrent pcDetails=0 btnAddAnimal"),
        QStringLiteral("fmSingleEdit: cbxSex=Female btnVisualID edtElectronicID=982%20000%20111 edtNickname=") +
            StepText(nickname) + QStringLiteral(" edtTattoo=") + StepText(tattoo) +
            QStringLiteral(" btnMobPdk grab btnOK;fmPickList: lbItems=JA100 btnOK;NewExistingMobFrm: MobListBox=") +
            StepText(entry) + QStringLiteral(" grab Ok_Btn"),
        QStringLiteral("single-add-%1.png"));
    ASSERT_TRUE(add.Finished) << All(add);
    EXPECT_EQ(add.ExitCode, 0) << All(add);
    EXPECT_EQ(Matching(add.Lines, QStringLiteral("Trap:")), QStringList()) << All(add);
    EXPECT_EQ(Matching(add.Lines, QStringLiteral("Dialog: ")).filter(QStringLiteral(" -> done")).size(), 3)
        << All(add);
    // Both questions of the picked tag, the electronic ID's answered Yes and then typed over.
    EXPECT_EQ(Matching(add.Lines, QStringLiteral("Message: Add Animal's Details | Confirm")).size(), 2) << All(add);

    const QStringList animal = Rows(data, QStringLiteral("SELECT AnimalID FROM SA_AllAnimals WHERE VisualID = 'JA100'"));
    ASSERT_EQ(animal.size(), 1) << All(add);
    const QString id = animal.first();
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT ClientID, VisualID, NLISID, ElectronicID, NickName, Tattoo, Sex, Status, "
                                        "MobID, PdkID, OffFarm, BirthDate IS NOT NULL, FateID IS NULL FROM "
                                        "SA_AllAnimals WHERE AnimalID = ") + id),
              QStringList{QStringLiteral("2|JA100|NA100|982000111|%1|%2|F|0|%3|%4|0|1|1")
                              .arg(nickname, tattoo, mob[3], mob[4])});
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT VisualID, Assigned, AssignedTo, ElectronicID, NLISID FROM SA_VIDList "
                                        "WHERE VisualID LIKE 'JA%' ORDER BY VisualID")),
              (QStringList{QStringLiteral("JA100|-1|") + id + QStringLiteral("|982000111|NA100"),
                           QStringLiteral("JA200|0|0|982000200|NA200")}));
    // The placement from no mob into the mob and paddock, as the register's own additions are placed.
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT JobNo, Sequence, FromMobID, FromPdkID, ToMobID, ToPdkID FROM "
                                        "SA_StkdPdks WHERE AnimalID = ") + id),
              QStringList{QStringLiteral("-1|-3|-99|-99|%1|%2").arg(mob[3], mob[4])});
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT ClientID, JobNo, OperationID FROM SA_Jobs WHERE AnimalID = ") + id),
              QStringList{QStringLiteral("2|-1|-1")});
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT ClientID, PerformanceGroup FROM SA_PerformanceInfo WHERE AnimalID = ") +
                             id),
              QStringList{QStringLiteral("2|1")});

    // The edit: the second tag with its IDs, and the sex changed, its warning answered Yes.
    const TRun edit = Journey(
        home.path(), answers + QStringLiteral(",Edit Animal's Details=6"),
        QStringLiteral(
            "DemoSwitch,SARecord,@fmIARMain: btnShowAnimals>miCurrent edQuickFilter=JA100,@fmIARMain: pcDetails=0 "
            "btnEditAnimal"),
        QStringLiteral("fmSingleEdit: btnVisualID cbxSex=Male grab btnOK;fmPickList: lbItems=JA200 btnOK"),
        QStringLiteral("single-edit-%1.png"));
    ASSERT_TRUE(edit.Finished) << All(edit);
    EXPECT_EQ(edit.ExitCode, 0) << All(edit);
    EXPECT_EQ(Matching(edit.Lines, QStringLiteral("Trap:")), QStringList()) << All(edit);
    EXPECT_EQ(Matching(edit.Lines, QStringLiteral("Dialog: ")).filter(QStringLiteral(" -> done")).size(), 2)
        << All(edit);
    EXPECT_EQ(Matching(edit.Lines, QStringLiteral("Message: Edit Animal's Details | Warning")).size(), 1)
        << All(edit);
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT VisualID, NLISID, ElectronicID, NickName, Sex, MobID, PdkID FROM "
                                        "SA_AllAnimals WHERE AnimalID = ") + id),
              QStringList{QStringLiteral("JA200|NA200|982000200|%1|M|-99|-99").arg(nickname)});
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT VisualID, Assigned, AssignedTo, ElectronicID, NLISID FROM SA_VIDList "
                                        "WHERE VisualID LIKE 'JA%' ORDER BY VisualID")),
              (QStringList{QStringLiteral("JA100|0|0|982000111|NA100"),
                           QStringLiteral("JA200|-1|") + id + QStringLiteral("|982000200|NA200")}));
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT ClientID, OriginalVisualID FROM SA_VID_Transfer WHERE AnimalID = ") + id),
              QStringList{QStringLiteral("2|JA100")});
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT ClientID, OriginalEID FROM SA_EID_Transfer WHERE AnimalID = ") + id),
              QStringList{QStringLiteral("2|982000111")});
}

// "Filter Animals By..." on the demonstration data with three animals of its own: the females whose Visual ID
// begins "JR" fill the user's work table; in a second run the dialog comes back with those criteria ticked, and
// unticking the Visual ID leaves every female.
TEST(AnimalRegisterJourney, AnimalsFilteredByTheSearch)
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
             "VALUES (2, 9003, 'JR003', 'Ewe two', 'F', 0, -99, -99, 0)",
             "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, NickName, Sex, Status, MobID, PdkID, OffFarm) "
             "VALUES (2, 9004, 'KJR04', 'Not JR', 'F', 0, -99, -99, 0)",
         });
    if (HasFatalFailure())
        return;
    const auto workTable = [&] {
        const QStringList work =
            Rows(data, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'z%_IARMain'"));
        return work.size() == 1 ? Rows(data, QStringLiteral("SELECT AnimalID, VisualID, Sex FROM ") + work.first() +
                                                 QStringLiteral(" ORDER BY AnimalID"))
                                : work;
    };
    const TRun run = Journey(home.path(), answers,
                             QStringLiteral("DemoSwitch,SARecord,@fmIARMain: btnShowAnimals>miFilterAnimalsBy"),
                             QStringLiteral("fmSearchAnimal: chkAnimal8 cbxSexAnimal=Female chkAnimal11 "
                                            "edtVisualIDAnimal=JR grab btnSelect"),
                             QStringLiteral("filter-%1.png"));
    ASSERT_TRUE(run.Finished) << All(run);
    EXPECT_EQ(run.ExitCode, 0) << All(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << All(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: fmSearchAnimal")).filter(QStringLiteral(" -> done")).size(), 1)
        << All(run);
    EXPECT_EQ(workTable(), (QStringList{"9002|JR002|F", "9003|JR003|F"}));

    ASSERT_EQ(Rows(data, QStringLiteral("UPDATE SA_AllAnimals SET Sex = 'F' WHERE AnimalID = 9001"), true), QStringList());
    const TRun again = Journey(
        home.path(), answers, QStringLiteral("DemoSwitch,SARecord,@fmIARMain: btnShowAnimals>miFilterAnimalsBy"),
        QStringLiteral("fmSearchAnimal: chkAnimal11 grab btnSelect"), QStringLiteral("refilter-%1.png"));
    ASSERT_TRUE(again.Finished) << All(again);
    EXPECT_EQ(Matching(again.Lines, QStringLiteral("Trap:")), QStringList()) << All(again);
    const QStringList females =
        Rows(data, QStringLiteral("SELECT AnimalID, VisualID, Sex FROM SA_AllAnimals WHERE Sex = 'F' ORDER BY "
                                  "AnimalID"));
    EXPECT_GE(females.size(), 4);
    EXPECT_EQ(workTable(), females);
}

TEST(AnimalRegisterJourney, MalesGroupDeletedAndAnAnimalDetached)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7");
    PrepareDemo(home.path(), answers, data, {
             "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, NickName, Sex, Status, MobID, PdkID, OffFarm) "
             "VALUES (2, 9001, 'JR001', 'Ram', 'M', 0, -99, -99, 0)",
             "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, NickName, Sex, Status, MobID, PdkID, OffFarm) "
             "VALUES (2, 9002, 'JR002', 'Ewe', 'F', 0, -99, -99, 0)",
             "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, NickName, Sex, Status, MobID, PdkID, OffFarm) "
             "VALUES (2, 9003, 'JR003', 'Ram two', 'M', 0, -99, -99, 0)",
             "INSERT INTO SA_VIDList (ClientID, VisualID, Assigned, AssignedTo) VALUES (2, 'JR001', -1, 9001)",
             "INSERT INTO SA_StkdPdks (ClientID, AnimalID, JobNo, TheDate, Sequence, FromMobID, FromPdkID, ToMobID, "
             "ToPdkID, OperationID, DateSequence) VALUES (2, 9002, -1, 45000, 0, -99, -99, 77, 78, -1, 45000)",
             "UPDATE SA_AllAnimals SET MobID = 77, PdkID = 78 WHERE AnimalID = 9002",
         });
    if (HasFatalFailure())
        return;

    // All males, none chosen: the window starts from all the register shows, the two rams, which are deleted.
    // Then the ewe, in a mob, is detached from "All".
    const TRun run =
        Journey(home.path(), answers + QStringLiteral(",Group Delete Animals=6,Detach Animals from Mobs=6"),
                QStringLiteral("DemoSwitch,SARecord,@fmIARMain: btnShowAnimals>miMales "
                               "btnTools>miGroupDeleteAnimals,@fmIARMain: btnTools>miDetachAnimals"),
                QStringLiteral("fmSAGroupAction: btnSelectAll grab btnOK;"
                               "fmSAGroupAction: rbAll lbxAnimals=JR002 grab btnOK"),
                QStringLiteral("group-action-%1.png"));
    ASSERT_TRUE(run.Finished) << All(run);
    EXPECT_EQ(run.ExitCode, 0) << All(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << All(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: fmSAGroupAction")).filter(QStringLiteral(" -> done")).size(), 2)
        << All(run);

    EXPECT_EQ(Rows(data, QStringLiteral("SELECT AnimalID, MobID, PdkID, Status FROM SA_AllAnimals WHERE AnimalID > 9000 "
                                        "ORDER BY AnimalID")),
              QStringList{"9002|-99|-99|0"});
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT Assigned, AssignedTo FROM SA_VIDList WHERE VisualID = 'JR001'")),
              QStringList{"0|0"});
    // Detached today, the date the window offers.
    const QString today = QString::number(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT JobNo, CAST(TheDate AS INTEGER), FromMobID, ToMobID, ToPdkID, OperationID FROM "
                                        "SA_StkdPdks WHERE AnimalID = 9002 ORDER BY DateSequence")),
              (QStringList{"-1|45000|-99|77|78|-1", QStringLiteral("-2|%1|-99|-99|-99|-1").arg(today)}));
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT JobNo, OperationID, SAID FROM SA_Jobs WHERE AnimalID = 9002")),
              QStringList{"-2|-1|-1"});
}

TEST(AnimalRegisterJourney, AddTransactionOpensTheWizardForTheChosenMales)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7");
    PrepareDemo(home.path(), answers, data, {
             "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, NickName, Sex, Status, MobID, PdkID, OffFarm) "
             "VALUES (2, 9001, 'JR001', 'Ram', 'M', 0, -99, -99, 0)",
             "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, NickName, Sex, Status, MobID, PdkID, OffFarm) "
             "VALUES (2, 9002, 'JR002', 'Ewe', 'F', 0, -99, -99, 0)",
             "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, NickName, Sex, Status, MobID, PdkID, OffFarm) "
             "VALUES (2, 9003, 'JR003', 'Ram two', 'M', 0, -99, -99, 0)",
         });
    if (HasFatalFailure())
        return;
    // None chosen: the wizard starts for all the males shown, which the user's tag filter holds; it is closed.
    const TRun run = Journey(home.path(), answers,
                             QStringLiteral("DemoSwitch,SARecord,@fmIARMain: btnShowAnimals>miMales btnAddTransaction"),
                             QString(), QStringLiteral("add-transaction-%1.png"));
    ASSERT_TRUE(run.Finished) << All(run);
    EXPECT_EQ(run.ExitCode, 0) << All(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << All(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: ")).filter(QStringLiteral(" -> closed")).size(), 1)
        << All(run);
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT AnimalID, VIDorEID FROM SA_AllAnimalsCSVFilter WHERE AnimalID > 9000 "
                                        "ORDER BY AnimalID")),
              (QStringList{"9001|JR001", "9003|JR003"}));
}

// The register's Reports menu: "Animal List" of the males shown opens the report's preview, and "Activities
// List..." its options window, each closed by the user.
TEST(AnimalRegisterJourney, TheReportsMenuPreviewsTheAnimalListAndOpensTheActivitiesOptions)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7");
    PrepareDemo(home.path(), answers, data, {
             "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, NickName, Sex, Status, MobID, PdkID, OffFarm) "
             "VALUES (2, 9001, 'JR001', 'Bo''s \"Ram\"', 'M', 0, -99, -99, 0)",
             "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, NickName, Sex, Status, MobID, PdkID, OffFarm) "
             "VALUES (2, 9002, 'JR002', 'Ewe', 'F', 0, -99, -99, 0)",
         });
    if (HasFatalFailure())
        return;
    const TRun run =
        Journey(home.path(), answers,
                QStringLiteral("DemoSwitch,SARecord,@fmIARMain: btnShowAnimals>miMales btnReports>miAnimalList,"
                               "@fmIARMain: btnReports>miActivitiesList"),
                QStringLiteral("ovPreviewForm: grab CloseBtn; TREP_AnimalActivities: grab btCancel"),
                QStringLiteral("register-reports-%1.png"));
    ASSERT_TRUE(run.Finished) << All(run);
    EXPECT_EQ(run.ExitCode, 0) << All(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << All(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: ")),
              (QStringList{QStringLiteral("Dialog: ovPreviewForm: grab CloseBtn -> done"),
                           QStringLiteral("Dialog: TREP_AnimalActivities: grab btCancel -> done")}))
        << All(run);
}

// A ewe of a stocked mob of the demonstration data is given a fate in the animal editor, twice: first a culling
// fate outside the pick list (the ewe leaves the current animals, her mob's numbers stay), then, its fate box still
// open, a death of the pick list, which takes her out of her mob by a mob adjustment. The stored rows: the fate and
// status, the whereabouts after posting, the adjustment job's rows, and the stock numbers rebuilt once, equal to
// those the livestock diary's own rebuild of all transactions gives.
TEST(AnimalRegisterJourney, AnEwesFateChangedInTheEditorTakesHerOutOfHerMob)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7");
    PrepareDemo(home.path(), answers, data, {
             "INSERT INTO OV_Type (TypeID, Name, DisplayValue) VALUES (9201, 'LS_DisposalType', 'Deaths')",
             "INSERT INTO OV_Type (TypeID, Name, DisplayValue) VALUES (9202, 'LS_DisposalType', 'Culls')",
             "INSERT INTO LS_Fates (FateID, ClientID, Name, DisposalType, DisposalCode, InPickList, "
             "MakesAnimalInactive) VALUES (9301, 2, 'Snakebite', 9201, 'DS', -1, -1)",
             "INSERT INTO LS_Fates (FateID, ClientID, Name, DisposalType, DisposalCode, InPickList, "
             "MakesAnimalInactive) VALUES (9302, 2, 'Culled for age', 9202, 'CA', 0, -1)",
             "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, NickName, Sex, Status, MobID, PdkID, OffFarm) "
             "VALUES (2, 9002, 'JR002', 'Ewe', 'F', 0, -99, -99, 0)",
         });
    if (HasFatalFailure())
        return;
    // The first female mob standing: the ewe was placed in it the day after it came there.
    const QStringList mobs = Rows(
        data, QStringLiteral("SELECT S.MobID, S.PdkID, S.Tally, CAST(S.TheDate AS INTEGER) FROM LS_StkdPdks AS S INNER "
                             "JOIN LS_MobsList AS M ON S.MobID = M.MobID WHERE S.[Current] <> 0 AND S.Tally > 0 AND "
                             "M.Sex = 'F' ORDER BY S.MobID, S.PdkID"));
    ASSERT_FALSE(mobs.isEmpty());
    const QStringList mob = mobs.first().split(QLatin1Char('|'));
    const QString placed = QString::number(mob[3].toInt() + 1);
    for (const QString &sql :
         {QStringLiteral("INSERT INTO SA_StkdPdks (ClientID, AnimalID, JobNo, TheDate, Sequence, FromMobID, FromPdkID, "
                         "ToMobID, ToPdkID, OperationID, DateSequence) VALUES (2, 9002, -1, %1, -3, -99, -99, %2, %3, "
                         "-1, %1)")
              .arg(placed, mob[0], mob[1]),
          QStringLiteral("INSERT INTO SA_Jobs (ClientID, AnimalID, JobNo, TheDate, Sequence, OperationID, SAID) VALUES "
                         "(2, 9002, -1, %1, -3, -1, -1)")
              .arg(placed),
          QStringLiteral("UPDATE SA_AllAnimals SET MobID = %1, PdkID = %2 WHERE AnimalID = 9002").arg(mob[0], mob[1])})
        ASSERT_EQ(Rows(data, sql, true), QStringList()) << sql.toStdString();
    const QString stocked = QStringLiteral("SELECT MobID, PdkID, CAST(TheDate AS INTEGER), Tally, [Current] <> 0 FROM "
                                           "LS_StkdPdks ORDER BY MobID, PdkID, TheDate, Tally");
    const QStringList stockedBefore = Rows(data, stocked);
    const QString today = QString::number(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
    const QString animal = QStringLiteral("SELECT FateID, CAST(FateDate AS INTEGER), Status, MobID, PdkID FROM "
                                          "SA_AllAnimals WHERE AnimalID = 9002");
    const QString fateJobs = QStringLiteral("SELECT JobNo FROM SA_Jobs WHERE AnimalID = 9002 AND OperationID = 1154");

    // The culling fate, dated today: she is no longer current, and no mob numbers change.
    const TRun cull = Journey(
        home.path(), answers,
        QStringLiteral(
            "DemoSwitch,SARecord,@fmIARMain: btnShowAnimals>miCurrent edQuickFilter=JR002,@fmIARMain: pcDetails=0 "
            "btnEditAnimal"),
        QStringLiteral("fmSingleEdit: btnStatusFate grab btnOK;"
                       "fmFateAddEdit: cbxDisposalTypes=Culls cbxFateName=CA%20-%20Culled%20for%20age grab btOK"),
        QStringLiteral("fate-cull-%1.png"));
    ASSERT_TRUE(cull.Finished) << All(cull);
    EXPECT_EQ(cull.ExitCode, 0) << All(cull);
    EXPECT_EQ(Matching(cull.Lines, QStringLiteral("Trap:")), QStringList()) << All(cull);
    EXPECT_EQ(Matching(cull.Lines, QStringLiteral("Dialog: ")).filter(QStringLiteral(" -> done")).size(), 2)
        << All(cull);
    EXPECT_EQ(Rows(data, animal), QStringList{QStringLiteral("9302|%1|8|%2|%3").arg(today, mob[0], mob[1])});
    EXPECT_EQ(Rows(data, fateJobs), QStringList());
    EXPECT_EQ(Rows(data, stocked), stockedBefore);

    // The death of the pick list: the editor opens the fate as stored, the user records a death instead.
    const TRun death = Journey(
        home.path(), answers,
        QStringLiteral(
            "DemoSwitch,SARecord,@fmIARMain: btnShowAnimals>miNonCurrent edQuickFilter=JR002,@fmIARMain: pcDetails=0 "
            "btnEditAnimal"),
        QStringLiteral("fmSingleEdit: btnStatusFate grab btnOK;"
                       "fmFateAddEdit: rbDeath cbxDisposalTypes=Deaths cbxFateName=DS%20-%20Snakebite grab btOK"),
        QStringLiteral("fate-death-%1.png"));
    ASSERT_TRUE(death.Finished) << All(death);
    EXPECT_EQ(death.ExitCode, 0) << All(death);
    EXPECT_EQ(Matching(death.Lines, QStringLiteral("Trap:")), QStringList()) << All(death);
    EXPECT_EQ(Matching(death.Lines, QStringLiteral("Dialog: ")).filter(QStringLiteral(" -> done")).size(), 2)
        << All(death);
    // Dead, and, the adjustment posted, nowhere.
    EXPECT_EQ(Rows(data, animal), QStringList{QStringLiteral("9301|%1|3|-9|-9").arg(today)});
    const QStringList jobs = Rows(data, fateJobs);
    ASSERT_EQ(jobs.size(), 1) << All(death);
    const QString job = jobs.first();
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT ClientID, CAST(TheDate AS INTEGER), SAID, Comment, AlterType FROM "
                                        "SA_Jobs WHERE JobNo = ") + job),
              QStringList{QStringLiteral("2|%1|-1|2|2").arg(today)});
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT ClientID, AnimalID, CAST(TheDate AS INTEGER), FromMobID, FromPdkID, "
                                        "ToMobID, ToPdkID, OperationID FROM SA_StkdPdks WHERE JobNo = ") + job),
              QStringList{QStringLiteral("2|9002|%1|%2|%3|0|0|1154").arg(today, mob[0], mob[1])});
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT ActivityID, MobID, PdkID, CAST(TheDate AS INTEGER), Deaths, DeathsSA, "
                                        "DeathsReinst FROM LS_MobStats WHERE JobNo = ") + job),
              QStringList{QStringLiteral("1154|%1|%2|%3|1.0|1|0").arg(mob[0], mob[1], today)});
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT MobID, PdkID, FateID, NumberOfDeaths FROM LS_DeathCauses WHERE JobNo = ") +
                             job),
              QStringList{QStringLiteral("%1|%2|9301|1").arg(mob[0], mob[1])});
    // One head fewer in her mob from today on, and the numbers as a rebuild of every transaction gives them.
    const QStringList stockedAfter = Rows(data, stocked);
    EXPECT_NE(stockedAfter, stockedBefore);
    EXPECT_TRUE(stockedAfter.contains(QStringLiteral("%1|%2|%3|%4|1").arg(mob[0], mob[1], today).arg(mob[2].toInt() - 1)))
        << stockedAfter.join(u'\n').toStdString();
    // The livestock diary, where the rebuild is, is switched on first.
    const TRun rebuild = Journey(
        home.path(), answers,
        QStringLiteral("Customise,DemoSwitch,LivestockActivitiesDiary1,@LS_DiaryForm: RebuildStockNumbers1"),
        QStringLiteral("MoreGeneralSettingsForm: btOK; TfmRebuildStockNumbers: btnImport"), QString());
    ASSERT_TRUE(rebuild.Finished) << All(rebuild);
    EXPECT_EQ(Matching(rebuild.Lines, QStringLiteral("Trap:")), QStringList()) << All(rebuild);
    EXPECT_EQ(Matching(rebuild.Lines, QStringLiteral("Dialog: TfmRebuildStockNumbers: btnImport -> done")).size(), 1)
        << All(rebuild);
    EXPECT_EQ(Rows(data, stocked), stockedAfter);
}

// The register's Movements page of a ewe: her movement listed, and "&Add..." opening the livestock wizard, which
// the user closes.
TEST(AnimalRegisterJourney, TheMovementsPageListsAMoveAndItsAddOpensTheWizard)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7");
    PrepareDemo(home.path(), answers, data, {
             "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, NickName, Sex, Status, MobID, PdkID, OffFarm) "
             "VALUES (2, 9002, 'JR002', 'Ewe', 'F', 0, -99, -99, 0)",
             "INSERT INTO SA_Jobs (ClientID, AnimalID, JobNo, TheDate, Sequence, OperationID, SAID) VALUES (2, 9002, "
             "9500, 45000, 1, 1153, -1)",
             "INSERT INTO SA_StkdPdks (ClientID, AnimalID, JobNo, TheDate, Sequence, FromMobID, FromPdkID, ToMobID, "
             "ToPdkID, OperationID, DateSequence) VALUES (2, 9002, 9500, 45000, 1, -99, -99, -99, -99, 1153, 45000)",
         });
    if (HasFatalFailure())
        return;
    // Without breeding values or indexes the Movements page is the ninth.
    const TRun run =
        Journey(home.path(), answers,
                QStringLiteral("DemoSwitch,SARecord,@fmIARMain: btnShowAnimals>miFemales pcDetails=8 grab btnJobAdd10"),
                QString(), QStringLiteral("job-pages-%1.png"));
    ASSERT_TRUE(run.Finished) << All(run);
    EXPECT_EQ(run.ExitCode, 0) << All(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << All(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Window: ")).filter(QStringLiteral(" -> done")).size(), 1) << All(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: ")).filter(QStringLiteral(" -> closed")).size(), 1)
        << All(run);
}

// A ewe's Matings page has Tools "Import Pregnancy Tests...", which opens the pregnancy test file import.
TEST(AnimalRegisterJourney, TheMatingsPagesToolsOpenThePregnancyTestImport)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7");
    PrepareDemo(home.path(), answers, data, {
             "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, NickName, Sex, Status, MobID, PdkID, OffFarm) "
             "VALUES (2, 9002, 'JR002', 'Ewe', 'F', 0, -99, -99, 0)",
         });
    if (HasFatalFailure())
        return;
    // Without breeding values or indexes the Matings page is the sixth and Pregnancy Tests the seventh.
    const TRun run = Journey(
        home.path(), answers,
        QStringLiteral("DemoSwitch,SARecord,@fmIARMain: btnShowAnimals>miFemales pcDetails=5 btnTools7?=T&ools grab "
                       "btnTools7>miImportPregTestsM pcDetails=6 btnTools8>miImportPregTestsT"),
        QStringLiteral("fmCSVImport: lblHeading?=Import%20Pregnancy%20Tests grab btnCancel; "
                       "fmCSVImport: lblHeading?=Import%20Pregnancy%20Tests btnCancel"),
        QStringLiteral("pregnancy-import-%1.png"));
    ASSERT_TRUE(run.Finished) << All(run);
    EXPECT_EQ(run.ExitCode, 0) << All(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << All(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Window: ")).filter(QStringLiteral(" -> done")).size(), 1) << All(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: ")),
              (QStringList{QStringLiteral("Dialog: fmCSVImport: lblHeading?=Import%20Pregnancy%20Tests grab btnCancel -> done"),
                           QStringLiteral("Dialog: fmCSVImport: lblHeading?=Import%20Pregnancy%20Tests btnCancel -> done")}))
        << All(run);
}

// The register's maintenance entries: "Recalculate Animals Whereabouts..." warns, asks and puts two animals whose
// stored mob and paddock went wrong back where their latest movement rows put them; "View Orphaned IAR Records..."
// lists a job no livestock table knows and "Remove Transaction" moves its rows into the store, flagging the animals.
TEST(AnimalRegisterJourney, WhereaboutsRecalculatedAndAnOrphanedJobRemoved)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7");
    PrepareDemo(home.path(), answers, data, {
             "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, NickName, Sex, Status, MobID, PdkID, OffFarm) "
             "VALUES (2, 9001, 'JR001', 'Ram', 'M', 0, 5, 5, 0)",
             "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, NickName, Sex, Status, MobID, PdkID, OffFarm) "
             "VALUES (2, 9002, 'JR002', 'Ewe', 'F', 0, 5, 5, 0)",
             "INSERT INTO SA_StkdPdks (ClientID, AnimalID, JobNo, TheDate, Sequence, FromMobID, FromPdkID, ToMobID, "
             "ToPdkID, OperationID, DateSequence) VALUES (2, 9001, -1, 45000, 0, -99, -99, 77, 78, -1, 45000)",
             "INSERT INTO SA_StkdPdks (ClientID, AnimalID, JobNo, TheDate, Sequence, FromMobID, FromPdkID, ToMobID, "
             "ToPdkID, OperationID, DateSequence) VALUES (2, 9002, -1, 45000, 0, -99, -99, 77, 78, -1, 45000)",
             "INSERT INTO SA_StkdPdks (ClientID, AnimalID, JobNo, TheDate, Sequence, FromMobID, FromPdkID, ToMobID, "
             "ToPdkID, OperationID, DateSequence) VALUES (2, 9001, 99960, 47000, 1, 77, 78, 77, 79, 1153, 47000)",
             "INSERT INTO SA_StkdPdks (ClientID, AnimalID, JobNo, TheDate, Sequence, FromMobID, FromPdkID, ToMobID, "
             "ToPdkID, OperationID, DateSequence) VALUES (2, 9002, 99960, 47000, 1, 77, 78, 77, 79, 1153, 47000)",
             "INSERT INTO SA_Jobs (ClientID, AnimalID, JobNo, Sequence, TheDate, OperationID, SAID) VALUES (2, 9001, "
             "99960, 1, 47000, 1153, 1)",
             "INSERT INTO SA_Jobs (ClientID, AnimalID, JobNo, Sequence, TheDate, OperationID, SAID) VALUES (2, 9002, "
             "99960, 1, 47000, 1153, 1)",
         });
    if (HasFatalFailure())
        return;
    const TRun run =
        Journey(home.path(), answers + QStringLiteral(",Animal Whereabouts=6"),
                QStringLiteral("DemoSwitch,SARecord,@fmIARMain: btnTools>miRecalculateWhereabouts,@fmIARMain: "
                               "btnTools>miViewOrphanedRecords"),
                QStringLiteral("fmRecalculateIARWhereabouts: btnOk;fmIAROrphanedJobs: grab btnRemove pcPages=1 grab"),
                QStringLiteral("maintenance-%1.png"));
    ASSERT_TRUE(run.Finished) << All(run);
    EXPECT_EQ(run.ExitCode, 0) << All(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << All(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Message: Recalculate Whereabouts | Important")).size(), 1)
        << All(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: fmIAROrphanedJobs")).filter(QStringLiteral(" -> done")).size(),
              1)
        << All(run);
    // Recalculated to the orphaned move, then flagged by its removal.
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT AnimalID, MobID, PdkID, RecalcWhereabouts FROM SA_AllAnimals WHERE "
                                        "AnimalID > 9000 ORDER BY AnimalID")),
              (QStringList{"9001|77|79|-1", "9002|77|79|-1"}));
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT COUNT(*) FROM SA_StkdPdks WHERE JobNo = 99960")), QStringList{"0"});
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT COUNT(*) FROM SA_Jobs WHERE JobNo = 99960")), QStringList{"0"});
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT AnimalID, FromPdkID, ToPdkID, OperationID FROM sa_StkdPdks_Orphaned "
                                        "WHERE JobNo = 99960 ORDER BY AnimalID")),
              (QStringList{"9001|78|79|1153", "9002|78|79|1153"}));
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT AnimalID, SAID FROM sa_Jobs_Orphaned WHERE JobNo = 99960 ORDER BY "
                                        "AnimalID")),
              (QStringList{"9001|1", "9002|1"}));
}

// "Assign Tagged Animals to Mobs..." of the main menu over the register: a female mob of the demonstration data
// picked, its paddock row marked, and two tags on no mob given to its unidentified head; the tags then stand in
// the mob with their assignment rows, and the register re-shown lists them there.
TEST(AnimalRegisterJourney, TaggedAnimalsAssignedToAMobFromTheMainMenu)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7");
    PrepareDemo(home.path(), answers, data, {
             "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, NickName, Sex, Status, MobID, PdkID, OffFarm) "
             "VALUES (2, 9101, 'JT001', 'Bo''s \"Ewe\"', 'F', 0, -99, -99, 0)",
             "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, NickName, Sex, Status, MobID, PdkID, OffFarm) "
             "VALUES (2, 9102, 'JT002', 'Ewe two', 'F', 0, -99, -99, 0)",
         });
    if (HasFatalFailure())
        return;
    // The first female mob standing on one paddock only, all its head unidentified.
    const QStringList mobs = Rows(
        data, QStringLiteral("SELECT P.Pdk, M.MobCode, S.Tally, S.MobID, S.PdkID, M.NickName FROM (LS_StkdPdks AS S "
                             "INNER JOIN LS_MobsList AS M ON S.MobID = M.MobID) INNER JOIN PaddockList AS P ON S.PdkID "
                             "= P.PdkID WHERE S.[Current] <> 0 AND S.Tally > 2 AND M.Sex = 'F' AND (SELECT Count(*) FROM "
                             "LS_StkdPdks AS O WHERE O.MobID = S.MobID AND O.[Current] <> 0) = 1 ORDER BY P.Pdk, "
                             "M.MobCode"));
    ASSERT_FALSE(mobs.isEmpty());
    const QStringList mob = mobs.first().split(QLatin1Char('|'));

    const TRun run =
        Journey(home.path(), answers,
                QStringLiteral("DemoSwitch,SARecord,@fmIARMain: btnShowAnimals>miCurrent,AssignIdentity1"),
                QStringLiteral("fmAssignIdentity: edtMobCodes?=None%20Selected btnMobCodes; MemoEditForm1: MobsMO=") +
                    StepText(mob[1].trimmed() + QStringLiteral(" : ") + mob[5]) +
                    QStringLiteral(" btOK; fmAssignIdentity: edtMobCodes?=1%20Mob%20Selected grd=") + StepText(mob[0]) +
                    QStringLiteral(" grab btnAssign; dlgSelectAnimal: btnIncAll grab btnOk; "
                                   "fmAssignIdentity: grab btnClose"),
                QStringLiteral("assign-identity-%1.png"));
    ASSERT_TRUE(run.Finished) << All(run);
    EXPECT_EQ(run.ExitCode, 0) << All(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << All(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: ")).filter(QStringLiteral(" -> done")).size(), 5)
        << All(run);

    // Both tags in the mob on its paddock, each with its movement and job row of the one assignment.
    const QString to = mob[3] + QLatin1Char('|') + mob[4];
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT AnimalID, MobID, PdkID, Status FROM SA_AllAnimals WHERE AnimalID > 9100 "
                                        "ORDER BY AnimalID")),
              (QStringList{QStringLiteral("9101|%1|0").arg(to), QStringLiteral("9102|%1|0").arg(to)}));
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT K.AnimalID, K.FromMobID, K.FromPdkID, K.ToMobID, K.ToPdkID, J.OperationID "
                                        "FROM SA_StkdPdks AS K INNER JOIN SA_Jobs AS J ON (J.AnimalID = K.AnimalID "
                                        "AND J.JobNo = K.JobNo) WHERE K.JobNo = -1 AND K.AnimalID > 9100 ORDER BY "
                                        "K.AnimalID")),
              (QStringList{QStringLiteral("9101|-99|-99|%1|-1").arg(to), QStringLiteral("9102|-99|-99|%1|-1").arg(to)}));
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT Count(*) FROM (SELECT DISTINCT Sequence FROM SA_Jobs WHERE JobNo = -1 "
                                        "AND AnimalID > 9100)")),
              QStringList{"1"});
    // The register, re-shown as the screen closed, lists them in the mob.
    const QStringList work =
        Rows(data, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'z%_IARMain'"));
    ASSERT_EQ(work.size(), 1);
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT VisualID, MobID FROM ") + work.first() +
                             QStringLiteral(" WHERE AnimalID > 9100 ORDER BY AnimalID")),
              (QStringList{QStringLiteral("JT001|%1").arg(mob[3]), QStringLiteral("JT002|%1").arg(mob[3])}));
}

// "Animal List" of the register's Reports menu over the males shown, exported from its preview to PDF and read
// back: the two males with their nicknames as typed, and the count line.
TEST(AnimalRegisterJourney, TheAnimalListOfTheShownMalesPrintsToPdf)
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
         });
    if (HasFatalFailure())
        return;
    const QString pdf = home.path() + QStringLiteral("/animal-list.pdf");
    const TRun run =
        Journey(home.path(), answers,
                QStringLiteral("DemoSwitch,SARecord,@fmIARMain: btnShowAnimals>miMales btnReports>miAnimalList"),
                QStringLiteral("ovPreviewForm: grab ExportBtn CloseBtn; ExportReportDialog: fileNameEdit=") +
                    StepText(pdf) + QStringLiteral(" buttonBox"),
                QStringLiteral("animal-list-%1.png"));
    ASSERT_TRUE(run.Finished) << All(run);
    EXPECT_EQ(run.ExitCode, 0) << All(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << All(run);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    const QStringList males = Rows(data, QStringLiteral("SELECT Count(*) FROM SA_AllAnimals WHERE ClientID = 2 AND "
                                                        "Sex = 'M'"));
    ASSERT_EQ(males.size(), 1);
    EXPECT_TRUE(printed.contains(QStringLiteral("Number of Animals: ") + males.first())) << printed.toStdString();
    for (const char *shown : {"JR001", "Bo's \"Ram\"", "JR003", "Ram two"})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(shown))) << shown << "\n" << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("JR002"))) << printed.toStdString();
}
