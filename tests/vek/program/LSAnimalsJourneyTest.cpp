// A livestock movement with individual animals through the program itself (an edition with them), on the
// demonstration data: four of the
// maiden ewes carry tags; the whole mob is moved from the livestock diary's Add to the river flat, the wizard going
// on from the movements page to the animal page, where the identified ewes are already given the destination; each
// ewe's movement and job rows are stored with the mob's move, and the ewes stand on the river flat. And two of the
// tagged ewes picked by hand on the move-stock page's animal tab: only they move, with a move of two head. A pregnancy
// test of the same ewes goes from the test page to the females and their results, and stores each one's result.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

namespace {

std::string All(const TRun &Run)
{
    return Run.Lines.join(u'\n').toStdString();
}

// A program folder of the home's own whose edition has individual animal records; its program.
QString AnimalsProgram(const QString &Home)
{
    static QString program;
    if (program.isEmpty() || !QFileInfo::exists(program))
        program = CopyProgramFolder(Home + QStringLiteral("/program"),
                                    "<?xml version=\"1.0\"?>\n<Function>\n  <Config>\n"
                                    "    <UseMultiClient>1</UseMultiClient>\n"
                                    "    <UseLivestock>1</UseLivestock>\n"
                                    "    <UseSA>1</UseSA>\n  </Config>\n</Function>\n");
    return program;
}

TRun Journey(const QString &Home, const QString &Commands, const QString &Dialogs)
{
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    return RunProgram(Home, QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
                      {{QStringLiteral("LC_ALL"), QStringLiteral("C")},
                       {QStringLiteral("VEK_SCRIPTED_COMMANDS"), Commands},
                       {QStringLiteral("VEK_SCRIPTED_DIALOGS"), Dialogs},
                       {QStringLiteral("VEK_SCREENSHOT"),
                        shots.isEmpty() ? QString() : shots + QStringLiteral("/lsanimals-%1.png")}},
                      AnimalsProgram(Home));
}

// The demonstration data's maiden ewes and the paddocks they stand on and go to.
constexpr int kMaidenEwes = 1062, kHomePaddock = 2, kRiverFlat = 1;

// Four tagged ewes placed in the maiden ewes' mob on the home paddock when it came there (one with a hostile
// name); with WithJobRows the placements have their job rows, as the register writes them.
void PlaceTaggedEwes(const QString &Data, bool WithJobRows)
{
    for (int id = 9101; id <= 9104; ++id) {
        const QString vid = id == 9104 ? QStringLiteral("O''Neil;%2") : QStringLiteral("ME%1").arg(id);
        ASSERT_EQ(Rows(Data,
                       QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, Sex, MobID, PdkID, "
                                      "Status) VALUES (2, %1, '%2', 'F', %3, %4, 0)")
                           .arg(QString::number(id), vid, QString::number(kMaidenEwes),
                                QString::number(kHomePaddock)),
                       true),
                  QStringList());
        ASSERT_EQ(Rows(Data,
                       QStringLiteral("INSERT INTO SA_StkdPdks (ClientID, AnimalID, JobNo, TheDate, Sequence, "
                                      "FromMobID, FromPdkID, ToMobID, ToPdkID, OperationID, DateSequence, URI) VALUES "
                                      "(2, %1, -1, 46000, 1, -99, -99, %2, %3, -1, 46000.00000001, 'journey%1')")
                           .arg(id)
                           .arg(kMaidenEwes)
                           .arg(kHomePaddock),
                       true),
                  QStringList());
        if (WithJobRows) {
            ASSERT_EQ(Rows(Data,
                           QStringLiteral("INSERT INTO SA_Jobs (ClientID, AnimalID, JobNo, Sequence, TheDate, "
                                          "OperationID, SAID, URI) VALUES (2, %1, -1, 1, 46000, -1, -1, 'jjourney%1')")
                               .arg(id),
                           true),
                      QStringList());
        }
    }
}

// Each animal's movement and job row of the job, with where the animal now stands.
QStringList AnimalMoveRows(const QString &Data, const QString &JobNo)
{
    return Rows(Data, QStringLiteral("SELECT S.AnimalID, S.FromMobID, S.FromPdkID, S.ToMobID, S.ToPdkID, "
                                     "S.OperationID, J.OperationID, J.Sequence = S.Sequence, A.MobID, A.PdkID, "
                                     "A.Status FROM (SA_StkdPdks AS S INNER JOIN SA_Jobs AS J ON (J.AnimalID = "
                                     "S.AnimalID AND J.JobNo = S.JobNo)) INNER JOIN SA_AllAnimals AS A ON "
                                     "A.AnimalID = S.AnimalID WHERE S.JobNo = %1 ORDER BY S.AnimalID")
                          .arg(JobNo));
}


// The run finished cleanly, without a trap, each of its dialog entries having run all its steps.
void ExpectCleanRun(const TRun &Run)
{
    ASSERT_TRUE(Run.Finished) << All(Run);
    EXPECT_EQ(Run.ExitCode, 0) << All(Run);
    EXPECT_EQ(Matching(Run.Lines, QStringLiteral("Trap:")), QStringList()) << All(Run);
    for (const QString &line : Matching(Run.Lines, QStringLiteral("Dialog: ")))
        EXPECT_TRUE(line.endsWith(QStringLiteral(" -> done"))) << line.toStdString();
}

// The movement and job rows (as AnimalMoveRows reads them) of maiden ewes moved from the home paddock to the river
// flat by a movement, each now standing there.
QStringList MovedEweRows(std::initializer_list<int> Ids)
{
    QStringList rows;
    for (int id : Ids)
        rows << QStringLiteral("%1|%2|%3|%2|%4|1153|1153|1|%2|%4|0")
                    .arg(id)
                    .arg(kMaidenEwes)
                    .arg(kHomePaddock)
                    .arg(kRiverFlat);
    return rows;
}

} // namespace

TEST(LSAnimalsJourney, TwoEwesPickedByHandMoveAloneToTheOnePaddock)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const TRun first = Journey(home.path(), QStringLiteral("DemoSwitch"), QString());
    ASSERT_TRUE(first.Finished) << All(first);
    PlaceTaggedEwes(data, true);

    // The animal tab; the river flat; the current animals shown, two ewes ticked; the movements page finishes.
    const TRun run = Journey(
        home.path(), QStringLiteral("Customise,DemoSwitch,LivestockActivitiesDiary1,@LS_DiaryForm: Add"),
        QStringLiteral("MoreGeneralSettingsForm: cbLivestock btOK; "
                       "WizardForm: lbActivity=Livestock%20Movements DoToday Next pcSelect=1 "
                       "moDestPaddocks=River%20Flat AllCurrent lstAnimals=ME9101 lstAnimals=ME9102 "
                       "MobsSelected?=1%20Mobs%20Selected,%202%20Animals%20Selected grab Next grab Commit Cancel"));
    ExpectCleanRun(run);
    if (::testing::Test::HasFatalFailure())
        return;

    // Two head of the mob move, picked by hand, and only the two ewes with them.
    const QString moved = QStringLiteral("FROM LS_Moves WHERE MobID = %1 AND ToPdkID = %2")
                              .arg(kMaidenEwes)
                              .arg(kRiverFlat);
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT FromPdkID, Tally, SelectByIAR <> 0 ") + moved),
              QStringList{QStringLiteral("%1|2|1").arg(kHomePaddock)})
        << All(run);
    const QString job = Rows(data, QStringLiteral("SELECT JobNo ") + moved).value(0);
    const QStringList want = MovedEweRows({9101, 9102});
    EXPECT_EQ(AnimalMoveRows(data, job).join(u',').toStdString(), want.join(u',').toStdString()) << All(run);
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT AnimalID, MobID, PdkID FROM SA_AllAnimals WHERE AnimalID IN (9103, "
                                        "9104) ORDER BY AnimalID")),
              (QStringList{QStringLiteral("9103|%1|%2").arg(kMaidenEwes).arg(kHomePaddock),
                           QStringLiteral("9104|%1|%2").arg(kMaidenEwes).arg(kHomePaddock)}));
}

TEST(LSAnimalsJourney, AWholeMobMovedFromTheDiaryTakesItsTaggedEwesAlong)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const TRun first = Journey(home.path(), QStringLiteral("DemoSwitch"), QString());
    ASSERT_TRUE(first.Finished) << All(first);
    PlaceTaggedEwes(data, false);

    const TRun run = Journey(
        home.path(), QStringLiteral("Customise,DemoSwitch,LivestockActivitiesDiary1,@LS_DiaryForm: Add"),
        QStringLiteral("MoreGeneralSettingsForm: cbLivestock btOK; "
                       "WizardForm: lbActivity=Livestock%20Movements DoToday Next cbFromFarm=Riverside "
                       "moMobCodes=F\u00ad25* moDestPaddocks=River%20Flat Next Next grab Commit Cancel"));
    ExpectCleanRun(run);
    if (::testing::Test::HasFatalFailure())
        return;

    // The mob's move, and under the same job each ewe's movement and job row.
    const QString moved = QStringLiteral("FROM LS_Moves WHERE MobID = %1 AND ToPdkID = %2")
                              .arg(kMaidenEwes)
                              .arg(kRiverFlat);
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT FromPdkID, Tally ") + moved),
              QStringList{QStringLiteral("%1|120").arg(kHomePaddock)});
    const QString job = Rows(data, QStringLiteral("SELECT JobNo ") + moved).value(0);
    const QStringList want = MovedEweRows({9101, 9102, 9103, 9104});
    EXPECT_EQ(AnimalMoveRows(data, job)
                  .join(u',')
                  .toStdString(),
              want.join(u',').toStdString())
        << All(run);
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT VisualID FROM SA_AllAnimals WHERE AnimalID = 9104")),
              QStringList{QStringLiteral("O'Neil;%2")});
}

// A pregnancy test of the tagged ewes from the diary's Add: the test page goes on to the females, all four chosen,
// then to their results, where the first is set pregnant with twins; each ewe's result and job row are stored
// beside the mob's row.
TEST(LSAnimalsJourney, APregnancyTestOfTheTaggedEwesStoresEachOnesResult)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const TRun first = Journey(home.path(), QStringLiteral("DemoSwitch"), QString());
    ASSERT_TRUE(first.Finished) << All(first);
    PlaceTaggedEwes(data, false);
    ASSERT_EQ(Rows(data,
                   QStringLiteral("INSERT INTO LS_MatingSeasons (MatingID, ClientID, MatingSeason, LivestockTypeID, "
                                  "IsCurrent) VALUES (9201, 2, 'Spring Joining', 1, -1)"),
                   true),
              QStringList());
    const TRun run = Journey(
        home.path(), QStringLiteral("Customise,DemoSwitch,LivestockActivitiesDiary1,@LS_DiaryForm: Add"),
        QStringLiteral("MoreGeneralSettingsForm: cbLivestock btOK; "
                       "WizardForm: lbActivity=Pregnancy%20Tests DoToday Next cbFarm=Riverside cbStock=Sheep MO=F\u00ad25* "
                       "edtNum=4 cbxMatingSeason=Spring%20Joining grab Next btnIncAll grab Next chkbxPregSel edtNumEmbryos=2 btnApply grab Commit Cancel"));
    ASSERT_TRUE(run.Finished) << All(run);
    EXPECT_EQ(run.ExitCode, 0) << All(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << All(run);
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT MobID, Tally FROM LS_MobRecs WHERE ActivityID IN (SELECT ActivityID "
                                        "FROM LS_Activity WHERE Activity = 'Pregnancy')")),
              QStringList{QStringLiteral("%1|4.0").arg(kMaidenEwes)})
        << All(run);
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT P.AnimalID, P.Pregnant, P.Embryo, J.OperationID FROM SA_PregTests AS P "
                                        "INNER JOIN SA_Jobs AS J ON (J.AnimalID = P.AnimalID AND J.JobNo = P.JobNo) "
                                        "ORDER BY P.AnimalID"))
                  .join(u',')
                  .toStdString(),
              "9101|-1|2|1171,9102|0|0|1171,9103|0|0|1171,9104|0|0|1171")
        << All(run);
}
