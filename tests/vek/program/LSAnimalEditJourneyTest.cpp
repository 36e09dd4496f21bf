// Animal jobs of the livestock pages through the program itself (an edition with individual animal records), on
// the demonstration data with three tagged maiden ewes, each job entered from the livestock diary's Add. After
// each Finish the stock numbers stand as a rebuild of every transaction makes them, and the diary holds the job's
// day. A pregnancy test: two of the ewes picked on the selection page, the first found pregnant with one embryo on the
// results page, the second empty; each result is stored with her link to the job beside the mob record. Edited from
// the diary, the second ewe is taken out and the third, who was not tested, put in: the edit's selection page offers
// the mob's other ewes as well as the job's own.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// The demonstration data's maiden ewes and their paddock.
constexpr int kMaidenEwes = 1062, kHomePaddock = 2;

TRun Journey(const QString &Home, const QString &Program, const QString &Commands, const QString &Dialogs)
{
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    return RunProgram(Home, QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
                      {{QStringLiteral("LC_ALL"), QStringLiteral("C")},
                       {QStringLiteral("VEK_SCRIPTED_COMMANDS"), Commands},
                       {QStringLiteral("VEK_SCRIPTED_DIALOGS"), Dialogs},
                       {QStringLiteral("VEK_SCREENSHOT"),
                        shots.isEmpty() ? QString() : shots + QStringLiteral("/lsanimaledit-%1.png")}},
                      Program);
}

// Three tagged ewes standing in the maiden ewes' mob since their placement, and a reproductive season.
QStringList PrepareEwes(const QString &Data)
{
    QStringList failures;
    for (int id = 9101; id <= 9103; ++id) {
        const QString place = QStringLiteral("%1, %2").arg(kMaidenEwes).arg(kHomePaddock);
        failures << Rows(Data,
                         QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, NickName, Sex, MobID, "
                                        "PdkID, Status) VALUES (2, %1, 'ME%1', 'Ewe %1', 'F', %2, 0)")
                             .arg(QString::number(id), place),
                         true)
                  << Rows(Data,
                          QStringLiteral("INSERT INTO SA_StkdPdks (ClientID, AnimalID, JobNo, TheDate, Sequence, "
                                         "FromMobID, FromPdkID, ToMobID, ToPdkID, OperationID, DateSequence, URI) "
                                         "VALUES (2, %1, -1, 46000, 1, -99, -99, %2, -1, 46000.00000001, 'place%1')")
                              .arg(QString::number(id), place),
                          true)
                  << Rows(Data,
                          QStringLiteral("INSERT INTO SA_Jobs (ClientID, AnimalID, JobNo, Sequence, TheDate, "
                                         "OperationID, SAID, URI) VALUES (2, %1, -1, 1, 46000, -1, -1, 'jplace%1')")
                              .arg(id),
                          true);
    }
    // A reproductive season of every kind of stock, the one a test is recorded in.
    failures << Rows(Data,
                     QStringLiteral("INSERT INTO LS_MatingSeasons (MatingID, ClientID, MatingSeason, LivestockTypeID, "
                                    "IsCurrent, [Default]) VALUES (9201, 2, 'Spring 2026', -1, -1, -1)"),
                     true);
    return failures;
}

// The stock numbers as they stand.
const QString kStocked = QStringLiteral("SELECT MobID, PdkID, TheDate, Sequence, Tally, [Current] FROM LS_StkdPdks ORDER "
                                        "BY MobID, PdkID, TheDate, Sequence, Tally");

} // namespace

// Each journey's home: a first run making the demonstration data, then the ewes of PrepareEwes.
class LSAnimalEditJourney : public ::testing::Test {
protected:
    void SetUp() override
    {
        program = CopyAnimalsProgram(home.path());
        data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
        const TRun first = Journey(home.path(), program, QStringLiteral("DemoSwitch"), QString());
        ASSERT_TRUE(first.Finished) << Transcript(first);
        ASSERT_EQ(PrepareEwes(data), QStringList());
    }
    // The stock numbers stand as a rebuild of every transaction from the first date makes them.
    void ExpectRebuildKeepsStocking()
    {
        const QStringList stocked = Rows(data, kStocked);
        const TRun rebuild =
            Journey(home.path(), program,
                    QStringLiteral("DemoSwitch,LivestockActivitiesDiary1,@LS_DiaryForm: RebuildStockNumbers1"),
                    QStringLiteral("TfmRebuildStockNumbers: btnImport"));
        ASSERT_TRUE(rebuild.Finished) << Transcript(rebuild);
        EXPECT_EQ(Matching(rebuild.Lines, QStringLiteral("Trap:")), QStringList()) << Transcript(rebuild);
        EXPECT_EQ(Matching(rebuild.Lines, QStringLiteral("Dialog: TfmRebuildStockNumbers")).size(), 1)
            << Transcript(rebuild);
        EXPECT_EQ(Rows(data, kStocked), stocked);
    }
    QTemporaryDir home;
    QString program, data;
};

TEST_F(LSAnimalEditJourney, APregnancyTestStoresEachPickedEwesResultWithHerLinkToTheJob)
{
    const TRun run = Journey(
        home.path(), program, QStringLiteral("Customise,DemoSwitch,LivestockActivitiesDiary1,@LS_DiaryForm: Add"),
        QStringLiteral("MoreGeneralSettingsForm: cbLivestock btOK; "
                       "WizardForm: lbActivity=Pregnancy%20Tests DoToday Next cbFarm=Riverside cbStock=Sheep "
                       "MO=F\u00ad25* edtNum=2 cbxMatingSeason=Spring%202026 grab Next lbxLeft=ME9101,%20Ewe%209101 btnInclude "
                       "lbxLeft=ME9102,%20Ewe%209102 btnInclude grab Next lbxFemale=ME9101,%20Ewe%209101 chkbxPregSel "
                       "btnApply grab Commit Cancel"));
    ASSERT_TRUE(ScriptedRunDone(run, 2));
    const QString job = QStringLiteral("(SELECT JobNo FROM ls_MobRecs WHERE ActivityID = -2)");
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT MobID, Tally, CurrentMobTally FROM ls_MobRecs WHERE JobNo IN ") + job),
              QStringList{QStringLiteral("%1|2.0|120").arg(kMaidenEwes)})
        << Transcript(run);
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT P.AnimalID, P.Pregnant, P.Embryo, J.OperationID, J.SAID FROM "
                                        "SA_PregTests AS P INNER JOIN SA_Jobs AS J ON J.AnimalID = P.AnimalID AND "
                                        "J.JobNo = P.JobNo WHERE P.JobNo IN ") +
                             job + QStringLiteral(" ORDER BY P.AnimalID")),
              (QStringList{"9101|-1|1|1171|-1", "9102|0|0|1171|-1"}))
        << Transcript(run);
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT COUNT(*) FROM LA_Diary WHERE prgrecs <> 0 AND TheDate IN (SELECT "
                                        "TheDate FROM ls_MobRecs WHERE JobNo IN ") +
                             job + QStringLiteral(")")),
              QStringList{QStringLiteral("1")});
    ExpectRebuildKeepsStocking();

    // Edited from the diary: the second ewe taken out and the third put in, found empty.
    const TRun edit = Journey(
        home.path(), program,
        QStringLiteral("DemoSwitch,LivestockActivitiesDiary1,@LS_DiaryForm: RecList=F\u00ad25-004-01A "
                       "EditRec"),
        QStringLiteral("WizardForm: Next grab Next lbxRight=ME9102,%20Ewe%209102 btnExclude "
                       "lbxLeft=ME9103,%20Ewe%209103 btnInclude grab Next grab Commit Cancel"));
    ASSERT_TRUE(ScriptedRunDone(edit, 1)) << Transcript(edit);
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT P.AnimalID, P.Pregnant, P.Embryo, J.OperationID, J.SAID FROM "
                                        "SA_PregTests AS P INNER JOIN SA_Jobs AS J ON J.AnimalID = P.AnimalID AND "
                                        "J.JobNo = P.JobNo WHERE P.JobNo IN ") +
                             job + QStringLiteral(" ORDER BY P.AnimalID")),
              (QStringList{"9101|-1|1|1171|-1", "9103|0|0|1171|-1"}))
        << Transcript(edit);
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT COUNT(*) FROM SA_Jobs WHERE AnimalID = 9102 AND JobNo IN ") + job),
              QStringList{QStringLiteral("0")});
    ExpectRebuildKeepsStocking();
}
