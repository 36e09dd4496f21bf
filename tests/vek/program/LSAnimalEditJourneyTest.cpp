// Animal jobs of the livestock pages through the program itself (an edition with individual animal records), on
// the demonstration data with three tagged maiden ewes: each job entered from the livestock diary's Add with the
// first two ewes, then edited from the diary's Edit with the second taken out and the third put in. After each
// Finish the job's animal rows are as the table says, the ewes stand where the job leaves them, the diary marks the
// job's day, and the stock numbers stand as a rebuild of every transaction makes them. A pregnancy test (results
// on the results page), a sale (class, weight and price on the sale's rows, animals on its animal page), an
// agistment away to an agistment paddock, and the same agistment away followed by the ewes' return home entered
// from the diary's Add.

#include "tests/vek/support/AnimalJourney.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// The agistment paddock of PrepareEwes.
constexpr int kFarHills = 9501;

TRun Journey(const QString &Home, const QString &Program, const QString &Commands, const QString &Dialogs)
{
    return AnimalJourney(Home, Program, Commands, Dialogs, QStringLiteral("lsanimaledit-%1.png"));
}

// Three tagged ewes standing in the maiden ewes' mob since their placement, a reproductive season and a sale
// class.
QStringList PrepareEwes(const QString &Data)
{
    QStringList failures = PlaceMaidenEwes(Data, {QStringLiteral("ME9101"), QStringLiteral("ME9102"),
                                                  QStringLiteral("ME9103")});
    // A reproductive season of every kind of stock, the one a test is recorded in, and a sale class.
    failures << Rows(Data,
                     QStringLiteral("INSERT INTO LS_MatingSeasons (MatingID, ClientID, MatingSeason, LivestockTypeID, "
                                    "IsCurrent, [Default]) VALUES (9201, 2, 'Spring 2026', -1, -1, -1)"),
                     true)
              << Rows(Data,
                      QStringLiteral("INSERT INTO LS_SaleClasses (SalesClassID, ClientID, className) VALUES (9401, 2, "
                                     "'Prime Lambs')"),
                      true)
              // The agistment paddock the stock goes away to, as its page's New Agistment Paddock makes it.
              << Rows(Data,
                      QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm, UserPick) VALUES (2, -10, 'Agisted "
                                     "Livestock', -1)"),
                      true)
              << Rows(Data,
                      QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, IsCurrent, HasADG, LifeBegin, "
                                     "Size, AArea, SeedArea, DseArea) VALUES (2, -10, %1, 'Far Hills', -1, -1, 46000, "
                                     "0, 0, 0, 0)")
                          .arg(kFarHills),
                      true);
    return failures;
}

// An animal job entered from the diary's Add, then edited from its Edit (or followed by a second job entered from
// Add, Then): the wizard's steps of the first and the dialogs' steps of the second, the rows of the job's animals
// after each (Rows: "AnimalID|..." by AnimalID), the diary's mark of each job's day, where the first job leaves its
// animals ("MobID|PdkID|Status"), where the three ewes stand after the second and the second ewe's job rows then.
struct TAnimalJob {
    const char *Name;
    QString Add, Edit, Rows, Diary, Moved;
    QStringList Added, Edited;
    QString Then = QStringLiteral("RecList=F\u00ad25-004-01A EditRec"), ThenDiary = Diary;
    QStringList Standing = {QStringLiteral("9101|") + Moved, QStringLiteral("9102|%1|%2|0").arg(kMaidenEwes).arg(kHomePaddock),
                            QStringLiteral("9103|") + Moved};
    QString SecondEweJobs = QStringLiteral("0");
};

// Where the three ewes stand, and their status.
const QString kEwes = QStringLiteral("SELECT AnimalID, MobID, PdkID, Status FROM SA_AllAnimals WHERE AnimalID BETWEEN "
                                     "9101 AND 9103 ORDER BY AnimalID");

// The stock numbers as they stand.
const QString kStocked = QStringLiteral("SELECT MobID, PdkID, TheDate, Sequence, Tally, [Current] FROM LS_StkdPdks ORDER "
                                        "BY MobID, PdkID, TheDate, Sequence, Tally");

} // namespace

// Each job's home: a first run making the demonstration data, then the ewes of PrepareEwes.
class LSAnimalEditJourney : public ::testing::Test {
protected:
    // A home under Home with its own program folder; the program's path.
    static QString PrepareHome(const QString &Home)
    {
        const QString program = CopyAnimalsProgram(Home);
        const TRun first = Journey(Home, program, QStringLiteral("DemoSwitch"), QString());
        EXPECT_TRUE(first.Finished) << Transcript(first);
        EXPECT_EQ(PrepareEwes(Home + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb")), QStringList());
        return program;
    }
    // The stock numbers stand as a rebuild of every transaction from the first date makes them.
    static void ExpectRebuildKeepsStocking(const QString &Home, const QString &Program)
    {
        const QString data = Home + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
        const QStringList stocked = Rows(data, kStocked);
        const TRun rebuild =
            Journey(Home, Program,
                    QStringLiteral("DemoSwitch,LivestockActivitiesDiary1,@LS_DiaryForm: RebuildStockNumbers1"),
                    QStringLiteral("TfmRebuildStockNumbers: btnImport"));
        ASSERT_TRUE(rebuild.Finished) << Transcript(rebuild);
        EXPECT_EQ(Matching(rebuild.Lines, QStringLiteral("Trap:")), QStringList()) << Transcript(rebuild);
        EXPECT_EQ(Matching(rebuild.Lines, QStringLiteral("Dialog: TfmRebuildStockNumbers: btnImport -> done")).size(), 1)
            << Transcript(rebuild);
        EXPECT_EQ(Rows(data, kStocked), stocked);
    }
};

// Each job: entered with the first two ewes, then edited with the second taken out and the third put in. After each
// Finish the job's animal rows are as listed, the ewes stand where the job leaves them, the diary marks the job's
// day, and the stock numbers are those a rebuild makes.
TEST_F(LSAnimalEditJourney, EachAnimalJobEnteredAndEditedFromTheDiaryStoresItsAnimalsRows)
{
    const QString home2 = QStringLiteral("%1|%2|0").arg(kMaidenEwes).arg(kHomePaddock);
    const QString pick = QStringLiteral("lbxLeft=ME9101,%20Ewe%209101 btnInclude lbxLeft=ME9102,%20Ewe%209102 "
                                        "btnInclude");
    const QString swap = QStringLiteral("lbxRight=ME9102,%20Ewe%209102 btnExclude lbxLeft=ME9103,%20Ewe%209103 "
                                        "btnInclude");
    // An edit's wizard shown again after its Finish, closed.
    const QString again = QStringLiteral("; WizardForm: Cancel");
    const QString homePaddock = QStringLiteral("Home%20Paddock%20:%20Riverside");
    // An animal's rows of the agistment away and of its return.
    const QString away = QStringLiteral("%1|1172|-1|") +
                         QStringLiteral("%1|%2|%1|%3").arg(kMaidenEwes).arg(kHomePaddock).arg(kFarHills);
    const QString back = QStringLiteral("%1|1173|-1|") +
                         QStringLiteral("%1|%3|%1|%2").arg(kMaidenEwes).arg(kHomePaddock).arg(kFarHills);
    const TAnimalJob jobs[] = {
        // A pregnancy test: the first ewe pregnant with one embryo on the results page, the others empty.
        {"pregnancy test",
         QStringLiteral("lbActivity=Pregnancy%20Tests DoToday Next cbFarm=Riverside cbStock=Sheep MO=F\u00ad25* "
                        "edtNum=2 cbxMatingSeason=Spring%202026 grab Next ") +
             pick +
             QStringLiteral(" grab Next lbxFemale=ME9101,%20Ewe%209101 chkbxPregSel btnApply grab Commit"),
         QStringLiteral("Next grab Next ") + swap + QStringLiteral(" grab Next grab Commit") + again,
         QStringLiteral("SELECT P.AnimalID, P.Pregnant, P.Embryo, J.OperationID, J.SAID FROM SA_PregTests AS P INNER "
                        "JOIN SA_Jobs AS J ON J.AnimalID = P.AnimalID AND J.JobNo = P.JobNo ORDER BY P.AnimalID"),
         QStringLiteral("prgrecs"), home2,
         {"9101|-1|1|1171|-1", "9102|0|0|1171|-1"},
         {"9101|-1|1|1171|-1", "9103|0|0|1171|-1"}},
        // A sale of the two ewes of the maiden ewes' line, sold live at 40 kg and 2.50 a kilogram.
        {"sale",
         QStringLiteral("lbActivity=Livestock%20Sales DoToday Next cbFromFarm=Riverside moMobCodes=F\u00ad25* "
                        "grdSel[0,Tally]=2 grab Next Selections[0,SalesClassID]=Prime%20Lambs "
                        "Selections[0,AveWeight]=40 Selections[0,PriceKg]=2.5 grab Next ") +
             pick + QStringLiteral(" grab Next btnIncAll grab Next grab Commit"),
         QStringLiteral("Next grab Next grab Next grab ") + swap +
             QStringLiteral(" grab Next btnIncAll grab Next grab Commit") + again,
         QStringLiteral("SELECT J.AnimalID, J.SalePrice, W.Weight, P.ToMobID, P.ToPdkID FROM (SA_Jobs AS J INNER JOIN "
                        "SA_WeightRecs AS W ON W.AnimalID = J.AnimalID AND W.JobNo = J.JobNo) INNER JOIN SA_StkdPdks "
                        "AS P ON P.AnimalID = J.AnimalID AND P.JobNo = J.JobNo WHERE J.OperationID = 1160 ORDER BY "
                        "J.AnimalID"),
         QStringLiteral("salrecs"), QStringLiteral("0|0|6"),
         {"9101|100.0|40.0|0|0", "9102|100.0|40.0|0|0"},
         {"9101|100.0|40.0|0|0", "9103|100.0|40.0|0|0"}},
        // An agistment away of two of the maiden ewes to Far Hills: the ewes stay in their mob, on agistment there.
        {"agistment away",
         QStringLiteral("lbActivity=Agistment DoToday Next rbAgistmentAway Next cbFromFarm=Riverside "
                        "moMobCodes=F\u00ad25* grdSel[0,Tally]=2 grdSel[0,SupplierID]=Far%20Hills grab Next ") +
             pick + QStringLiteral(" grab Commit"),
         QStringLiteral("Next grab Next grab ") + swap + QStringLiteral(" grab Commit") + again,
         QStringLiteral("SELECT J.AnimalID, J.OperationID, J.SAID, P.FromMobID, P.FromPdkID, P.ToMobID, P.ToPdkID FROM "
                        "SA_Jobs AS J INNER JOIN SA_StkdPdks AS P ON P.AnimalID = J.AnimalID AND P.JobNo = J.JobNo "
                        "WHERE J.OperationID = 1172 ORDER BY J.AnimalID"),
         QStringLiteral("agtawayrecs"), QStringLiteral("%1|%2|1").arg(kMaidenEwes).arg(kFarHills),
         {away.arg(9101), away.arg(9102)},
         {away.arg(9101), away.arg(9103)}},
        // The same agistment away followed by the ewes' return home, the whole mob away coming back without its animals chosen.
        {"agistment away and return",
         QStringLiteral("lbActivity=Agistment DoToday Next rbAgistmentAway Next cbFromFarm=Riverside "
                        "moMobCodes=F\u00ad25* grdSel[0,Tally]=2 grdSel[0,SupplierID]=Far%20Hills grab Next ") +
             pick + QStringLiteral(" grab Commit"),
         QStringLiteral("lbActivity=Agistment DoToday Next rbAgistmentReturn Next Selections[0,MobCode] "
                        "Selections[0,PdkID]=") +
             homePaddock + QStringLiteral(" grab Commit Cancel; AgistArrivalForm: moAgisted=F\u00ad25* grab btOK"),
         QStringLiteral("SELECT J.AnimalID, J.OperationID, J.SAID, P.FromMobID, P.FromPdkID, P.ToMobID, P.ToPdkID FROM "
                        "SA_Jobs AS J INNER JOIN SA_StkdPdks AS P ON P.AnimalID = J.AnimalID AND P.JobNo = J.JobNo "
                        "WHERE J.OperationID IN (1172, 1173) ORDER BY J.AnimalID, J.OperationID"),
         QStringLiteral("agtawayrecs"), QStringLiteral("%1|%2|1").arg(kMaidenEwes).arg(kFarHills),
         {away.arg(9101), away.arg(9102)},
         {away.arg(9101), back.arg(9101), away.arg(9102), back.arg(9102)},
         QStringLiteral("Add"),
         QStringLiteral("agtreturnrecs"),
         {QStringLiteral("9101|") + home2, QStringLiteral("9102|") + home2, QStringLiteral("9103|") + home2},
         QStringLiteral("2")},
    };
    for (const TAnimalJob &job : jobs) {
        SCOPED_TRACE(job.Name);
        QTemporaryDir own;
        const QString jobProgram = PrepareHome(own.path());
        if (HasFailure())
            return;
        const QString jobData = own.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
        const TRun added = Journey(
            own.path(), jobProgram, QStringLiteral("Customise,DemoSwitch,LivestockActivitiesDiary1,@LS_DiaryForm: Add"),
            QStringLiteral("MoreGeneralSettingsForm: btOK; WizardForm: ") + job.Add + QStringLiteral(" Cancel"));
        ASSERT_TRUE(ScriptedRunDone(added, 2)) << Transcript(added);
        EXPECT_EQ(Rows(jobData, job.Rows), job.Added) << Transcript(added);
        const QString &moved = job.Moved;
        EXPECT_EQ(Rows(jobData, kEwes), (QStringList{QStringLiteral("9101|") + moved, QStringLiteral("9102|") + moved,
                                                    QStringLiteral("9103|") + home2}));
        const auto diaryDays = [&jobData](const QString &Flag) {
            return Rows(jobData, QStringLiteral("SELECT COUNT(*) FROM LA_Diary WHERE %1 <> 0 AND CAST(TheDate AS "
                                                "INTEGER) IN (SELECT CAST(TheDate AS INTEGER) FROM SA_Jobs WHERE "
                                                "AnimalID = 9101 AND JobNo > 0)")
                                     .arg(Flag));
        };
        EXPECT_EQ(diaryDays(job.Diary), QStringList{QStringLiteral("1")});
        ExpectRebuildKeepsStocking(own.path(), jobProgram);

        const TRun edited =
            Journey(own.path(), jobProgram,
                    QStringLiteral("DemoSwitch,LivestockActivitiesDiary1,@LS_DiaryForm: ") + job.Then,
                    QStringLiteral("WizardForm: ") + job.Edit);
        ASSERT_TRUE(ScriptedRunDone(edited, 2)) << Transcript(edited);
        EXPECT_EQ(Rows(jobData, job.Rows), job.Edited) << Transcript(edited);
        EXPECT_EQ(Rows(jobData, kEwes), job.Standing);
        EXPECT_EQ(Rows(jobData, QStringLiteral("SELECT COUNT(*) FROM SA_Jobs WHERE AnimalID = 9102 AND JobNo > 0")),
                  QStringList{job.SecondEweJobs});
        EXPECT_EQ(diaryDays(job.ThenDiary), QStringList{QStringLiteral("1")});
        ExpectRebuildKeepsStocking(own.path(), jobProgram);
    }
}
