// Number changes of mobs with individual animals through the program itself (an edition with individual animal
// records), on the demonstration data with two tagged maiden ewes beside its three tagged steers. The quick entry
// from the livestock diary's Add: the maiden ewes and the steers on the lucerne chosen in the mob picker, a death
// and a loss typed on the ewes' line and a ration and a removal on the steers' line, and each line's animals picked
// in its stock adjustment dialog. Then, with the multi-select entry turned off in the settings, the alter-numbers
// page: the dead ewe reinstated and the lost one found, picked on the animal page after the counts. Each animal's
// job row, movement and status are stored beside the mob's numbers.

#include "tests/vek/support/AnimalJourney.h"
#include "tests/vek/support/QtPrint.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// The runs' screenshots.
const QString kShots = QStringLiteral("lsnumbers-%1.png");

// The demonstration data's steers and the lucerne flat, where the three tagged ones stand.
constexpr int kSteers = 1049, kLucerne = 5;

// Each animal's job rows of the number changes after the job number given, with their movements: AnimalID, the kind (as
// alteration and comment), from and to, where the animal stands, its status, and the mob of the job's statistics row.
const QString kAnimalRows =
    QStringLiteral("SELECT J.AnimalID, J.AlterType, J.Comment, S.FromMobID, S.FromPdkID, S.ToMobID, S.ToPdkID, "
                   "A.MobID, A.PdkID, A.Status, M.MobID FROM ((SA_Jobs AS J INNER JOIN SA_StkdPdks AS S ON "
                   "(S.AnimalID = J.AnimalID AND S.JobNo = J.JobNo)) INNER JOIN SA_AllAnimals AS A ON A.AnimalID = "
                   "J.AnimalID) INNER JOIN LS_MobStats AS M ON M.JobNo = J.JobNo WHERE J.OperationID = 1154 AND "
                   "J.JobNo > %1 ORDER BY J.JobNo, J.AnimalID");
// The statistics rows of the number changes after the job number given, by job.
const QString kMobRows = QStringLiteral("SELECT MobID, PdkID, DeathsSA, DeathsReinst, LossesSA, Found, RationsSA, "
                                        "[Remove], CurrentMobTally FROM LS_MobStats WHERE ActivityID = 1154 AND "
                                        "JobNo > %1 ORDER BY JobNo");

} // namespace

class LSNumberChangesJourney : public ::testing::Test {
protected:
    void SetUp() override
    {
        program = CopyAnimalsProgram(home.path());
        data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
        const TRun first = AnimalJourney(home.path(), program, QStringLiteral("DemoSwitch"), QString(), kShots);
        ASSERT_TRUE(first.Finished) << Transcript(first);
        ASSERT_EQ(PlaceMaidenEwes(data, {QStringLiteral("ME9101"), QStringLiteral("ME9102")}), QStringList());
    }
    // A run from the livestock diary's Add as DiaryAddJourney makes it.
    TRun FromDiaryAdd(const QString &Settings, const QString &Steps) const
    {
        return DiaryAddJourney(home.path(), program, Settings, Steps, kShots);
    }
    QTemporaryDir home;
    QString program, data;
};

TEST_F(LSNumberChangesJourney, TheAnimalsOfEachLineAndOfEachCountArePickedByHandAndStored)
{
    const QString ewes = QStringLiteral("%1|%2").arg(kMaidenEwes).arg(kHomePaddock);
    const QString steers = QStringLiteral("%1|%2").arg(kSteers).arg(kLucerne);
    const QString before = Rows(data, QStringLiteral("SELECT MAX(JobNo) FROM LS_MobStats")).value(0);
    ASSERT_FALSE(before.isEmpty());
    // 1. The quick entry: two lines from the picker, each line's animals chosen from its "IAR Details" cell.
    const TRun quick = FromDiaryAdd(
        QString(),
        QStringLiteral(
            "lbActivity=Alter%20Mob%20Numbers DoToday Next cbFarms=Riverside grData[0,MobCode] "
            "grData[0,Tally]=1 grData[0,Lost]=1 grData[0,IAREntered] grData[1,KFH]=1 grData[1,Remove]=1 "
            "grData[1,IAREntered] grab Commit Cancel; "
            "NewExistingMobFrm: MobListBox=Home%20Paddock%20:%20F\u00ad25-004-01A%20-%20Maiden%20Ewes%20[120] "
            "MobListBox=Lucerne%20Flat%20:%20N\u00ad25-003-02A%20-%20Angus%20Steers%20[30] grab Ok_Btn; "
            "dlgSelectAnimal: grdAdjustment=Deaths lbxLeft=ME9101,%20Ewe%209101 btnInclude "
            "grdAdjustment=Lost lbxLeft=ME9102,%20Ewe%209102 btnInclude grab btnOk; "
            "dlgSelectAnimal: grdAdjustment=Rations lbxLeft=S002 btnInclude "
            "grdAdjustment=Removed%20from%20Original%20Number lbxLeft=S001 btnInclude grab btnOk"));
    ASSERT_TRUE(ScriptedRunDone(quick, 5));
    // Two jobs: the ewes' death and loss, the steers' ration and removal.
    EXPECT_EQ(Rows(data, kMobRows.arg(before)), (QStringList{QStringLiteral("%1|1|0|1|0.0|0|0|120").arg(ewes),
                                                             QStringLiteral("%1|0|0|0|0.0|1|1|30").arg(steers)}))
        << Transcript(quick);
    // The ewes off the farm dead and lost, one steer taken off its mob and one rationed.
    EXPECT_EQ(Rows(data, kAnimalRows.arg(before)),
              (QStringList{QStringLiteral("9101|2|2|%1|-9|-9|-9|-9|3|%2").arg(ewes).arg(kMaidenEwes),
                           QStringLiteral("9102|6|6|%1|-9|-9|-9|-9|5|%2").arg(ewes).arg(kMaidenEwes),
                           QStringLiteral("1067|1|1|%1|-99|-99|-99|-99|0|%2").arg(steers).arg(kSteers),
                           QStringLiteral("1068|4|4|%1|-9|-9|-9|-9|4|%2").arg(steers).arg(kSteers)}))
        << Transcript(quick);
    const QString afterQuick = Rows(data, QStringLiteral("SELECT MAX(JobNo) FROM LS_MobStats")).value(0);

    // 2. The alter-numbers page: the dead ewe reinstated and the lost one found on the animal page after it; the
    // mob of 118 is 120 again.
    const TRun page = FromDiaryAdd(
        QStringLiteral("PageControl1=3 cbLSMultiSelectAlterNum"),
        QStringLiteral("lbActivity=Alter%20Mob%20Numbers DoToday Next cbFarm=Riverside MO=F\u00ad25* "
                       "edtReinstDeaths=1 edtFound=1 NewTally?=120 grab Next grdAdjustment=Reinstated%20Deaths "
                       "lbxLeft=ME9101,%20Ewe%209101 btnInclude grdAdjustment=Found lbxLeft=ME9102,%20Ewe%209102 "
                       "btnInclude grab Commit Cancel"));
    ASSERT_TRUE(ScriptedRunDone(page, 2));
    EXPECT_EQ(Rows(data, kMobRows.arg(afterQuick)), QStringList{QStringLiteral("%1|0|1|0|1.0|0|0|118").arg(ewes)})
        << Transcript(page);
    // Both ewes back in their mob, current.
    EXPECT_EQ(Rows(data, kAnimalRows.arg(afterQuick)),
              (QStringList{QStringLiteral("9101|3|3|0|0|%1|%1|0|%2").arg(ewes).arg(kMaidenEwes),
                           QStringLiteral("9102|7|7|0|0|%1|%1|0|%2").arg(ewes).arg(kMaidenEwes)}))
        << Transcript(page);
}
