// The livestock pages with individual animals through the program itself (an edition with individual animal
// records), on the demonstration data. Births: two tagged maiden ewes picked on the births page's animal tab from the livestock diary's Add,
// three lambs wearing tags not yet worn given to two new offspring mobs in the animal selection dialog, the dams'
// page passed over, and on the parents page the first ewe made the dam of all three and one lamb named. Each lamb is
// stored as a new animal with its dam, name, mob and paddock, linked to the job beside the ewes, and the births rows
// and the diary follow. A treatment: two of the maiden ewes' head treated, the two tagged ewes picked on the animal
// page after the mob selection page; each is linked to the job beside the mob record. A sale: two of the maiden
// ewes' head sold, the two tagged ewes picked on the sale's animal page, given the prime class on the next and
// sold at the line's weight and price; each leaves its mob as sold. A purchase: a new mob's line whose head is
// counted from two tags not yet worn chosen in the animal selection dialog; each becomes an animal of that mob.

#include "tests/vek/support/AnimalJourney.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

TRun Journey(const QString &Home, const QString &Program, const QString &Commands, const QString &Dialogs)
{
    return AnimalJourney(Home, Program, Commands, Dialogs, QStringLiteral("lsanimalpages-%1.png"));
}

// Two tagged ewes (one of a hostile name) standing in the maiden ewes' mob since their placement, and three tags
// not yet worn.
QStringList PrepareEwesAndTags(const QString &Data)
{
    QStringList failures = PlaceMaidenEwes(Data, {QStringLiteral("ME9101"), QStringLiteral("O'Neil;%2")});
    for (const char *tag : {"LB1", "LB2", "LE3"})
        failures << Rows(Data,
                         QStringLiteral("INSERT INTO SA_VIDList (ClientID, VisualID, Assigned) VALUES (2, '%1', 0)")
                             .arg(QLatin1String(tag)),
                         true);
    return failures;
}

} // namespace

// Each journey's home: a first run making the demonstration data, then the ewes and tags of PrepareEwesAndTags.
class LSAnimalPagesJourney : public ::testing::Test {
protected:
    void SetUp() override
    {
        program = CopyAnimalsProgram(home.path());
        data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
        const TRun first = Journey(home.path(), program, QStringLiteral("DemoSwitch"), QString());
        ASSERT_TRUE(first.Finished) << Transcript(first);
        ASSERT_EQ(PrepareEwesAndTags(data), QStringList());
    }
    // A run from the livestock diary's Add (livestock turned on in the settings first) through the wizard's Steps,
    // then the dialogs of Dialogs.
    TRun FromDiaryAdd(const QString &Steps, const QString &Dialogs = QString()) const
    {
        return DiaryAddJourney(home.path(), program, QString(), Steps + Dialogs,
                               QStringLiteral("lsanimalpages-%1.png"));
    }
    // The failures of a change to the data between runs; none when it was made.
    QStringList Write(const QString &Sql) const { return Rows(data, Sql, true); }
    // The days of the diary marked for the job's records of the flag's kind (bthrecs, salrecs, ...), counted.
    QStringList DiaryDays(const char *Flag, const QString &Job) const
    {
        return Rows(data, QStringLiteral("SELECT COUNT(*) FROM LA_Diary WHERE %1 <> 0 AND TheDate IN (SELECT TheDate "
                                         "FROM LS_MobStats WHERE JobNo IN %2)")
                              .arg(QLatin1String(Flag), Job));
    }
    QTemporaryDir home;
    QString program, data;
};

TEST_F(LSAnimalPagesJourney, LambsOfTwoEwesPickedOnTheAnimalTabAreStoredWithTheirDamFromTheParentsPage)
{
    // Line 1: a new mob of ram lambs, typed as one head and raised to the two tags picked; line 2: a new mob of ewe
    // lambs with one tag. The dams' page is passed over; the first ewe is the dam of all three.
    const TRun run = FromDiaryAdd(
        QStringLiteral("lbActivity=Livestock%20Births DoToday Next cbFarm=Riverside cbStock=Sheep "
                       "pcSelect=1 AllFemales lstAnimals=ME9101 lstAnimals=O'Neil%3B%252 edtLive=3 "
                       "grdOffspring[0,MobCode] grdOffspring[0,Tally]=1 grdOffspring[0,Tally] "
                       "grdOffspring[1,MobCode] grdOffspring[1,Tally]=1 grdOffspring[1,Tally] grab Next "
                       "cbxDam=ME9101 rgpApplyDamAll btnApplyDam lbxOffspring=LB1 edtNickname=Lucky btnUpdate grab "
                       "Commit Cancel; "),
        QStringLiteral("NewExistingMobFrm: SpeedButton2 cbCategory=Sheep cbSubCats=Merino cbSex=Male "
                       "cbYearBorn=Mixed eTag=LR Ok_Btn; "
                       "fmSelectAnimalsIAR: UnassignedEarTagsVisualIDs lstAnimals=LB1 lstAnimals=LB2 grab btnOK; "
                       "NewExistingMobFrm: SpeedButton2 cbCategory=Sheep cbSubCats=Merino cbSex=Female "
                       "cbYearBorn=Mixed eTag=LE Ok_Btn; "
                       "fmSelectAnimalsIAR: UnassignedEarTagsVisualIDs lstAnimals=LE3 btnOK"));
    ASSERT_TRUE(ScriptedRunDone(run, 6));
    // Each lamb a new animal of its new mob in the ewes' paddock, the first ewe its dam, the first one named.
    const QStringList lambs = Rows(data, QStringLiteral("SELECT A.VisualID, A.DamAID, A.SireAID IS NULL, "
                                                        "COALESCE(A.NickName, '-'), M.Nickname IS NOT NULL, A.PdkID, "
                                                        "A.Status FROM SA_AllAnimals AS A LEFT JOIN LS_MobsList AS M "
                                                        "ON M.MobID = A.MobID WHERE A.VisualID IN ('LB1', 'LB2', "
                                                        "'LE3') ORDER BY A.VisualID"));
    EXPECT_EQ(lambs, (QStringList{QStringLiteral("LB1|9101|1|Lucky|1|%1|0").arg(kHomePaddock),
                                  QStringLiteral("LB2|9101|1|-|1|%1|0").arg(kHomePaddock),
                                  QStringLiteral("LE3|9101|1|-|1|%1|0").arg(kHomePaddock)}))
        << Transcript(run);
    // The two lines' mobs: the ram lambs hold LB1 and LB2, the ewe lambs LE3.
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT COUNT(DISTINCT MobID) FROM SA_AllAnimals WHERE VisualID IN ('LB1', "
                                        "'LB2', 'LE3')")),
              QStringList{QStringLiteral("2")});
    const QString job = QStringLiteral("(SELECT JobNo FROM SA_Jobs WHERE SAID = 999)");
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT A.VisualID, J.SAID, J.OperationID FROM SA_Jobs AS J INNER JOIN "
                                        "SA_AllAnimals AS A ON A.AnimalID = J.AnimalID WHERE J.JobNo IN ") +
                             job + QStringLiteral(" ORDER BY J.SAID, A.VisualID")),
              (QStringList{"LB1|1|1162", "LB2|1|1162", "LE3|2|1162", "ME9101|999|1162", "O'Neil;%2|999|1162"}))
        << Transcript(run);
    // The births rows of the ewes' mob, both ewes picked one by one: two lambs on the first line, one on the second.
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT SAID, Births, DamTally, DamMobID, PdkID, CurrentMobTally, "
                                        "SelectByIAR <> 0 FROM LS_MobStats WHERE JobNo IN ") +
                             job + QStringLiteral(" ORDER BY SAID")),
              (QStringList{QStringLiteral("1|2|2|%1|%2|0|1").arg(kMaidenEwes).arg(kHomePaddock),
                           QStringLiteral("2|1|2|%1|%2|0|1").arg(kMaidenEwes).arg(kHomePaddock)}))
        << Transcript(run);
    // The diary holds the day's births.
    EXPECT_EQ(DiaryDays("bthrecs", job), QStringList{QStringLiteral("1")});
}

TEST_F(LSAnimalPagesJourney, TwoTaggedEwesPickedOnTheAnimalPageAreLinkedToTheirTreatment)
{
    ASSERT_EQ(Write(QStringLiteral("INSERT INTO LS_Activity (ActivityID, Activity, ClientID) VALUES (9301, 'Oral "
                                   "Drench', 2)")),
              QStringList());
    const TRun run = FromDiaryAdd(
        QStringLiteral("lbActivity=Veterinary%20Treatments DoToday Next cbFromFarm=Riverside "
                       "moMobCodes=F\u00ad25* Selected[4,1]=2 grab Next lbxLeft=ME9101,%20Ewe%209101 btnInclude "
                       "lbxLeft=O'Neil%3B%252,%20Ewe%209102 btnInclude grab Next Selections[0,ActivityID]=Oral%20Drench grab Commit "
                       "Cancel"));
    ASSERT_TRUE(ScriptedRunDone(run, 2));
    const QString job = QStringLiteral("(SELECT JobNo FROM ls_MobRecs WHERE ActivityID = 9301)");
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT MobID, Tally, CurrentMobTally FROM ls_MobRecs WHERE JobNo IN ") + job),
              QStringList{QStringLiteral("%1|2.0|120").arg(kMaidenEwes)})
        << Transcript(run);
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT A.VisualID, J.SAID, J.OperationID FROM SA_Jobs AS J INNER JOIN "
                                        "SA_AllAnimals AS A ON A.AnimalID = J.AnimalID WHERE J.JobNo IN ") +
                             job + QStringLiteral(" ORDER BY A.VisualID")),
              (QStringList{"ME9101|-1|1158", "O'Neil;%2|-1|1158"}))
        << Transcript(run);
}

TEST_F(LSAnimalPagesJourney, TwoTaggedEwesSoldAnimalByAnimalLeaveTheirMobAsSoldAtTheLinesPrice)
{
    ASSERT_EQ(Write(QStringLiteral("INSERT INTO LS_SaleClasses (SalesClassID, ClientID, className) VALUES (9401, 2, "
                                   "'Prime Lambs')")),
              QStringList());
    const TRun run = FromDiaryAdd(
        QStringLiteral("lbActivity=Livestock%20Sales DoToday Next cbFromFarm=Riverside "
                       "moMobCodes=F\u00ad25* grdSel[0,Tally]=2 grab Next "
                       "Selections[0,SalesClassID]=Prime%20Lambs Selections[0,AveWeight]=40 "
                       "Selections[0,PriceKg]=2.5 grab Next "
                       "lbxLeft=ME9101,%20Ewe%209101 btnInclude lbxLeft=O'Neil%3B%252,%20Ewe%209102 btnInclude grab "
                       "Next btnIncAll grab Next grab Commit Cancel"));
    ASSERT_TRUE(ScriptedRunDone(run, 2));
    const QString job = QStringLiteral("(SELECT JobNo FROM LS_MobStats WHERE ActivityID = 1160)");
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT MobID, Sales, SalesClassID, CostPerHead, SAID = (SELECT MIN(SAID) FROM "
                                        "SA_Jobs WHERE JobNo IN ") +
                             job + QStringLiteral(") FROM LS_MobStats WHERE JobNo IN ") + job),
              QStringList{QStringLiteral("%1|2|9401|100.0|1").arg(kMaidenEwes)})
        << Transcript(run);
    // Each ewe sold at 100.00 and 40 kg, out of her mob, sold live.
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT A.VisualID, J.SalePrice, W.Weight, A.Status, P.ToMobID, P.ToPdkID FROM "
                                        "((SA_Jobs AS J INNER JOIN SA_AllAnimals AS A ON A.AnimalID = J.AnimalID) "
                                        "INNER JOIN SA_WeightRecs AS W ON W.AnimalID = J.AnimalID AND W.JobNo = "
                                        "J.JobNo) INNER JOIN SA_StkdPdks AS P ON P.AnimalID = J.AnimalID AND P.JobNo = "
                                        "J.JobNo WHERE J.JobNo IN ") +
                             job + QStringLiteral(" ORDER BY A.VisualID")),
              (QStringList{"ME9101|100.0|40.0|6|0|0", "O'Neil;%2|100.0|40.0|6|0|0"}))
        << Transcript(run);
    EXPECT_EQ(DiaryDays("salrecs", job), QStringList{QStringLiteral("1")});
}

TEST_F(LSAnimalPagesJourney, APurchaseLinesTwoNewTagsBecomeAnimalsOfItsNewMob)
{
    const QString paddock = Rows(data, QStringLiteral("SELECT Pdk FROM PdkStats WHERE PdkID = %1").arg(kHomePaddock))
                                .value(0);
    ASSERT_FALSE(paddock.isEmpty());
    const QString destination = QString(paddock + QStringLiteral(" : Riverside")).replace(u' ', QStringLiteral("%20"));
    const TRun run = FromDiaryAdd(
        QStringLiteral("lbActivity=Livestock%20Purchases DoToday Next Selections[0,MobCode] Selections[0,PdkID]=") +
            destination + QStringLiteral(" Selections[0,Tally] Selections[0,CostPerHead]=80 grab Commit Cancel; "),
        QStringLiteral("NewExistingMobFrm: SpeedButton2 cbCategory=Sheep cbSubCats=Merino cbSex=Female "
                       "cbYearBorn=Mixed eTag=PE Ok_Btn; "
                       "fmSelectAnimalsIAR: UnassignedEarTagsVisualIDs lstAnimals=LB1 lstAnimals=LB2 grab btnOK"));
    ASSERT_TRUE(ScriptedRunDone(run, 4));
    const QString job = QStringLiteral("(SELECT JobNo FROM LS_MobStats WHERE ActivityID = 1161)");
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT Purchases, PdkID, CostPerHead, SAID > 0 FROM LS_MobStats WHERE JobNo IN ") +
                             job),
              QStringList{QStringLiteral("2|%1|80.0|1").arg(kHomePaddock)})
        << Transcript(run);
    // Both tags animals of the line's new mob in its paddock, current, moved in from nowhere by the job.
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT A.VisualID, A.MobID = S.MobID, A.PdkID, A.Status, P.FromMobID, "
                                        "P.ToPdkID, J.SAID = S.SAID FROM ((SA_AllAnimals AS A INNER JOIN SA_Jobs AS J "
                                        "ON J.AnimalID = A.AnimalID) INNER JOIN SA_StkdPdks AS P ON P.AnimalID = "
                                        "A.AnimalID AND P.JobNo = J.JobNo) INNER JOIN LS_MobStats AS S ON S.JobNo = "
                                        "J.JobNo WHERE J.JobNo IN ") +
                             job + QStringLiteral(" ORDER BY A.VisualID")),
              (QStringList{QStringLiteral("LB1|1|%1|0|0|%1|1").arg(kHomePaddock),
                           QStringLiteral("LB2|1|%1|0|0|%1|1").arg(kHomePaddock)}))
        << Transcript(run);
    EXPECT_EQ(DiaryDays("pchrecs", job), QStringList{QStringLiteral("1")});
}
