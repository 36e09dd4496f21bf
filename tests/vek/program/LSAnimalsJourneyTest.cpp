// A livestock movement with individual animals through the program itself (an edition with them), on the
// demonstration data: four of the
// maiden ewes carry tags; the whole mob is moved from the livestock diary's Add to the river flat, the wizard going
// on from the movements page to the animal page, where the identified ewes are already given the destination; each
// ewe's movement and job rows are stored with the mob's move, and the ewes stand on the river flat. And two of the
// tagged ewes picked by hand on the move-stock page's animal tab: only they move, with a move of two head. A pregnancy
// test of the same ewes goes from the test page to the females and their results, and stores each one's result.
// And the register's whole path: a tag reader's file imported, two ewes added by hand wearing its tags, moved by the
// register's "Add Transaction..." and then with their whole mob from the diary, the register's maintenance, and the
// diary's last move deleted.

#include "tests/support/HostileNames.h"
#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QFile>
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

// Answers beside the two every run gives are added by Answers.
TRun Journey(const QString &Home, const QString &Commands, const QString &Dialogs, const QString &Answers = QString())
{
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    return RunProgram(Home,
                      QStringLiteral("Update Financials=7,Backup Data=7") +
                          (Answers.isEmpty() ? QString() : QStringLiteral(",") + Answers),
                      {QStringLiteral("/nosplash")},
                      {{QStringLiteral("LC_ALL"), QStringLiteral("C")},
                       {QStringLiteral("VEK_SCRIPTED_COMMANDS"), Commands},
                       {QStringLiteral("VEK_SCRIPTED_DIALOGS"), Dialogs},
                       {QStringLiteral("VEK_SCREENSHOT"),
                        shots.isEmpty() ? QString() : shots + QStringLiteral("/lsanimals-%1.png")}},
                      AnimalsProgram(Home));
}

// A text as a dialog step writes it.
QString StepText(QString Text)
{
    return Text.replace(QLatin1Char('%'), QStringLiteral("%25"))
        .replace(QLatin1Char(' '), QStringLiteral("%20"))
        .replace(QLatin1Char(';'), QStringLiteral("%3B"));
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

// A first run making the demonstration data, then the tagged ewes placed (WithJobRows as PlaceTaggedEwes) and a
// current mating season of sheep.
void PrepareEwesAndSeason(const QString &Home, const QString &Data, bool WithJobRows)
{
    const TRun first = Journey(Home, QStringLiteral("DemoSwitch"), QString());
    ASSERT_TRUE(first.Finished) << All(first);
    PlaceTaggedEwes(Data, WithJobRows);
    ASSERT_EQ(Rows(Data,
                   QStringLiteral("INSERT INTO LS_MatingSeasons (MatingID, ClientID, MatingSeason, LivestockTypeID, "
                                  "IsCurrent) VALUES (9201, 2, 'Spring Joining', 1, -1)"),
                   true),
              QStringList());
}

// The mob records of the built-in pregnancy activity (after the columns chosen).
const QString kPregnancyMobRows = QStringLiteral("FROM LS_MobRecs WHERE ActivityID IN (SELECT ActivityID FROM "
                                                 "LS_Activity WHERE Activity = 'Pregnancy')");

// Each ewe's test with her job row's operation: "AnimalID|Pregnant|Embryo|OperationID", comma-separated.
std::string PregTestRows(const QString &Data)
{
    return Rows(Data, QStringLiteral("SELECT P.AnimalID, P.Pregnant, P.Embryo, J.OperationID FROM SA_PregTests AS P "
                                     "INNER JOIN SA_Jobs AS J ON (J.AnimalID = P.AnimalID AND J.JobNo = P.JobNo) "
                                     "ORDER BY P.AnimalID"))
        .join(u',')
        .toStdString();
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
        QStringLiteral("MoreGeneralSettingsForm: btOK; "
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
        QStringLiteral("MoreGeneralSettingsForm: btOK; "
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
    PrepareEwesAndSeason(home.path(), data, false);
    if (::testing::Test::HasFatalFailure())
        return;
    const TRun run = Journey(
        home.path(), QStringLiteral("Customise,DemoSwitch,LivestockActivitiesDiary1,@LS_DiaryForm: Add"),
        QStringLiteral("MoreGeneralSettingsForm: btOK; "
                       "WizardForm: lbActivity=Pregnancy%20Tests DoToday Next cbFarm=Riverside cbStock=Sheep MO=F\u00ad25* "
                       "edtNum=4 cbxMatingSeason=Spring%20Joining grab Next btnIncAll grab Next chkbxPregSel edtNumEmbryos=2 btnApply grab Commit Cancel"));
    ASSERT_TRUE(run.Finished) << All(run);
    EXPECT_EQ(run.ExitCode, 0) << All(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << All(run);
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT MobID, Tally ") + kPregnancyMobRows),
              QStringList{QStringLiteral("%1|4.0").arg(kMaidenEwes)})
        << All(run);
    EXPECT_EQ(PregTestRows(data),
              "9101|-1|2|1171,9102|0|0|1171,9103|0|0|1171,9104|0|0|1171")
        << All(run);
}

// A pregnancy test of two of the tagged ewes picked one by one on the test page's animal tab: the selection page is
// passed over, the results page lists the two, and each one's result is stored beside the mob's row, which is
// marked as picked by animals.
TEST(LSAnimalsJourney, APregnancyTestOfTwoEwesPickedOnTheAnimalTab)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    PrepareEwesAndSeason(home.path(), data, true);
    if (::testing::Test::HasFatalFailure())
        return;
    const TRun run = Journey(
        home.path(), QStringLiteral("Customise,DemoSwitch,LivestockActivitiesDiary1,@LS_DiaryForm: Add"),
        QStringLiteral("MoreGeneralSettingsForm: btOK; "
                       "WizardForm: lbActivity=Pregnancy%20Tests DoToday Next pcSelect=1 AllFemales "
                       "lstAnimals=ME9101 lstAnimals=ME9103 cbxMatingSeason=Spring%20Joining edtNum?=2 grab Next "
                       "lbxFemale=ME9103 chkbxPregSel btnApply grab Commit Cancel"));
    ExpectCleanRun(run);
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT MobID, Tally, SelectByIAR <> 0 ") + kPregnancyMobRows),
              QStringList{QStringLiteral("%1|2.0|1").arg(kMaidenEwes)})
        << All(run);
    EXPECT_EQ(PregTestRows(data),
              "9101|0|0|1171,9103|-1|1|1171")
        << All(run);
}

// A mating of two tagged ewes picked on the matings page's animal tab with a ram running in their mob picked as
// the sire: the dams page is passed over, both ewes are paired with the ram, and each animal's job row, the dams',
// the sire's and the pairs' rows are stored beside the mob record.
TEST(LSAnimalsJourney, AMatingOfTwoEwesPickedOnTheAnimalTabWithARam)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    PrepareEwesAndSeason(home.path(), data, true);
    if (::testing::Test::HasFatalFailure())
        return;
    for (const QString &sql :
         {QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, Sex, MobID, PdkID, Status) VALUES "
                         "(2, 9111, 'RAM9111', 'M', %1, %2, 0)"),
          QStringLiteral("INSERT INTO SA_StkdPdks (ClientID, AnimalID, JobNo, TheDate, Sequence, FromMobID, "
                         "FromPdkID, ToMobID, ToPdkID, OperationID, DateSequence, URI) VALUES (2, 9111, -1, 46000, 1, "
                         "-99, -99, %1, %2, -1, 46000.00000001, 'journey9111')"),
          QStringLiteral("INSERT INTO SA_Jobs (ClientID, AnimalID, JobNo, Sequence, TheDate, OperationID, SAID, URI) "
                         "VALUES (2, 9111, -1, 1, 46000, -1, -1, 'jjourney9111')")})
        ASSERT_EQ(Rows(data, sql.arg(kMaidenEwes).arg(kHomePaddock), true), QStringList());
    const TRun run = Journey(
        home.path(), QStringLiteral("Customise,DemoSwitch,LivestockActivitiesDiary1,@LS_DiaryForm: Add"),
        QStringLiteral("MoreGeneralSettingsForm: btOK; "
                       "WizardForm: lbActivity=Mating%20Records DoToday Next pcSelect=1 AllFemales "
                       "lstAnimals=ME9101 lstAnimals=ME9103 cbxMatingSeason=Spring%20Joining edtNum?=2 btnSelectSires "
                       "edtTotalSires?=1 grab Next lbxLeft=ME9101 btnInclude lbxLeft=ME9103 btnInclude "
                       "cbxMatingType=Natural grab Commit Cancel; "
                       "fmSelectAnimalsIAR: AllMales lstAnimals=RAM9111 grab btnOK"));
    ExpectCleanRun(run);
    const QString mating = QStringLiteral("(SELECT JobNo FROM SA_MatingDams)");
    EXPECT_EQ(
        Rows(data, QStringLiteral("SELECT MobID, Tally, SelectByIAR <> 0 FROM LS_MobRecs WHERE JobNo IN ") + mating),
        QStringList{QStringLiteral("%1|2.0|1").arg(kMaidenEwes)})
        << All(run);
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT AnimalID, OperationID, Comment FROM SA_Jobs WHERE JobNo IN ") + mating +
                             QStringLiteral(" ORDER BY AnimalID")),
              (QStringList{"9101|1157|N", "9103|1157|N", "9111|1157|N"}))
        << All(run);
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT AnimalID FROM SA_MatingDams ORDER BY AnimalID")),
              (QStringList{"9101", "9103"}));
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT AnimalID FROM SA_MatingSires")), QStringList{"9111"});
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT SireAID, DamAID, MatingType FROM SA_MatingPairs ORDER BY DamAID")),
              (QStringList{"9111|9101|N", "9111|9103|N"}));
}

namespace {

// A tag reader's file of 300 lines in the program's Windows form: a heading, then "NLIS ID, electronic ID, Visual
// ID" lines made from the hostile names, the electronic IDs with blanks inside; two lines have no Visual ID and
// three repeat earlier Visual IDs. Expected: the tag list rows (Visual ID, electronic ID, NLIS ID) the import
// stores, in electronic-ID order.
QStringList WriteTagReaderFile(const QString &Path)
{
    const QStringList hostile = TestSupport::HostileNames();
    QByteArray text = "NLIS ID,Electronic ID,Visual ID\r\n";
    QStringList stored, seen;
    for (int i = 0; i < 299; ++i) {
        const QString nlis = QStringLiteral("NL%1 %2").arg(i).arg(hostile[i % hostile.size()]);
        const QString eid = QStringLiteral("982 000 %1").arg(100000 + i);
        QString vid = QStringLiteral("%1 %2").arg(hostile[(i + 5) % hostile.size()]).arg(i);
        if (i == 50 || i == 120)
            vid.clear();
        if (i >= 200 && i <= 202)
            vid = QStringLiteral("%1 %2").arg(hostile[(i - 190 + 5) % hostile.size()]).arg(i - 190);
        text += (nlis + u',' + eid + u',' + vid).toLatin1() + "\r\n";
        const QString key = vid.toUpper().left(20);
        if (!vid.isEmpty() && !seen.contains(key)) {
            seen << key;
            stored << key + u'|' + QString(eid).remove(u' ') + u'|' + nlis.toUpper().left(20);
        }
    }
    QFile f(Path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        ADD_FAILURE() << "cannot write " << Path.toStdString();
    return stored;
}

} // namespace

// The register's whole path through the program, in the edition with individual animals on the demonstration data:
// a tag reader's file imported into the tag list, two ewes added by hand wearing its tags into the maiden ewes,
// moved by the register's "Add Transaction..." to the river flat, then followed by a move of their whole mob from
// the diary; the register's maintenance finds nothing to mend, and deleting the diary's last move puts them back.
TEST(LSAnimalsJourney, TagsImportedTwoEwesAddedThenMovedByHandAndWithTheirMobTheRegisterKeepingUp)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const TRun first = Journey(home.path(), QStringLiteral("DemoSwitch"), QString());
    ASSERT_TRUE(first.Finished) << All(first);

    // 1. The tag list's custom import of the reader's file.
    const QString file = home.path() + QStringLiteral("/reader tags.csv");
    const QStringList tags = WriteTagReaderFile(file);
    ASSERT_EQ(tags.size(), 294);
    const TRun import = Journey(
        home.path(), QStringLiteral("Customise,DemoSwitch,SAVIDList"),
        QStringLiteral("MoreGeneralSettingsForm: btOK; fmVIDList: miImportCustom grab btnClose; "
                       "fmImportTagBucket: btnBrowse spnLines=1 spnColumnNLIS=1 spnColumnEID=2 spnColumnVID=3 "
                       "btnPreviewVID grab btnImport; OpenDialog: fileNameEdit=") +
            QString(file).replace(u' ', QStringLiteral("%20")) +
            QStringLiteral(" buttonBox; MemoEditForm: Memo?=2%20tags%20rejected Memo?=%20%20REJECTED! grab btOK; "
                           "MemoEditForm: Memo?=These%20(3)%20tags Memo?=") +
            StepText(QStringLiteral("BACK PADDOCK 10")) + QStringLiteral(" Memo?=") +
            StepText(QStringLiteral("O'NEIL \"JO\" 11")) + QStringLiteral(" Memo?=") +
            StepText(QStringLiteral("JO;  O'NEIL 12")) + QStringLiteral(" grab btOK"));
    ExpectCleanRun(import);
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT VisualID, ElectronicID, NLISID FROM SA_VIDList WHERE ElectronicID LIKE "
                                        "'982000%' ORDER BY ElectronicID"))
                  .join(u'\n')
                  .toStdString(),
              tags.join(u'\n').toStdString());

    // 2. Two ewes added by hand into the maiden ewes on the home paddock, each wearing an imported tag, their
    // nicknames hostile.
    const QString sheep = QStringLiteral("SELECT COUNT(*) FROM SA_AllAnimals");
    const QStringList before = Rows(data, sheep);
    const QStringList mob = Rows(data, QStringLiteral("SELECT P.Pdk, M.MobCode, S.Tally FROM (LS_StkdPdks AS S INNER "
                                                      "JOIN LS_MobsList AS M ON S.MobID = M.MobID) INNER JOIN "
                                                      "PaddockList AS P ON S.PdkID = P.PdkID WHERE S.[Current] <> 0 "
                                                      "AND S.MobID = %1 AND S.PdkID = %2")
                                           .arg(kMaidenEwes)
                                           .arg(kHomePaddock))
                                .value(0)
                                .split(u'|');
    ASSERT_EQ(mob.size(), 3);
    const QString tag1 = tags[0].section(u'|', 0, 0), tag2 = tags[1].section(u'|', 0, 0);
    const QString nick1 = TestSupport::HostileNames().at(0), nick2 = TestSupport::HostileNames().at(10);
    // The mob's entry counts its unidentified head, one fewer for the second ewe.
    const auto add = [&](const QString &Tag, const QString &Nickname, int Identified) -> QString {
        const QString entry = StepText(QStringLiteral("%1 : %2 [%3 Unidentified]")
                                           .arg(mob[0], mob[1], QString::number(mob[2].toInt() - Identified)));
        return QStringLiteral("fmSingleEdit: cbxSex=Female btnVisualID edtNickname=") + StepText(Nickname) +
               QStringLiteral(" btnMobPdk btnOK; fmPickList: lbItems=") + StepText(Tag) +
               QStringLiteral(" btnOK; NewExistingMobFrm: MobListBox=") + entry + QStringLiteral(" Ok_Btn");
    };
    const TRun added =
        Journey(home.path(),
                QStringLiteral("DemoSwitch,SARecord,@fmIARMain: btnShowAnimals>miCurrent pcDetails=0 btnAddAnimal,"
                               "@fmIARMain: btnAddAnimal,@fmIARMain: btnShowAnimals>miCurrent grab"),
                add(tag1, nick1, 0) + u';' + add(tag2, nick2, 1), QStringLiteral("Add Animal's Details=6"));
    ExpectCleanRun(added);
    if (::testing::Test::HasFatalFailure())
        return;
    const QString ewes = QStringLiteral("SELECT AnimalID FROM SA_AllAnimals WHERE VisualID IN ('%1', '%2') ORDER BY "
                                        "VisualID")
                             .arg(QString(tag1).replace(u'\'', QStringLiteral("''")),
                                  QString(tag2).replace(u'\'', QStringLiteral("''")));
    const QStringList ids = Rows(data, ewes);
    ASSERT_EQ(ids.size(), 2) << All(added);
    const QString both = ids.join(QStringLiteral(", "));
    const QString placed = QStringLiteral("|F|%1|%2|0").arg(kMaidenEwes).arg(kHomePaddock);
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT VisualID, NickName, Sex, MobID, PdkID, Status FROM SA_AllAnimals WHERE "
                                        "AnimalID IN (%1) ORDER BY VisualID")
                             .arg(both))
                  .join(u'\n')
                  .toStdString(),
              QString(tag1 + u'|' + nick1 + placed + u'\n' + tag2 + u'|' + nick2 + placed).toStdString());
    EXPECT_EQ(Rows(data, sheep).value(0).toInt(), before.value(0).toInt() + 2);

    // 3. "Add Transaction..." over the two shown (the females: the demonstration's steers are not among them): the movement's animal tab has them ticked; to the river flat.
    const TRun byHand = Journey(
        home.path(), QStringLiteral("DemoSwitch,SARecord,@fmIARMain: btnShowAnimals>miFemales btnAddTransaction"),
        QStringLiteral("WizardForm: lbActivity=Livestock%20Movements DoToday Next grab "
                       "moDestPaddocks=River%20Flat "
                       "MobsSelected?=2%20Animals%20Selected grab Next grab Commit Cancel"));
    ExpectCleanRun(byHand);
    if (::testing::Test::HasFatalFailure())
        return;
    const QString handJob = Rows(data, QStringLiteral("SELECT JobNo FROM LS_Moves WHERE MobID = %1 AND ToPdkID = %2 "
                                                      "AND SelectByIAR <> 0")
                                           .arg(kMaidenEwes)
                                           .arg(kRiverFlat))
                                .value(0);
    ASSERT_FALSE(handJob.isEmpty()) << All(byHand);
    EXPECT_EQ(AnimalMoveRows(data, handJob).join(u',').toStdString(),
              MovedEweRows({ids[0].toInt(), ids[1].toInt()}).join(u',').toStdString())
        << All(byHand);

    // 4. The whole mob on the river flat moved from the docked diary to the lucerne flat: both ewes follow it.
    const QString lucerne =
        Rows(data, QStringLiteral("SELECT PdkID FROM PaddockList WHERE Pdk = 'Lucerne Flat'")).value(0);
    ASSERT_FALSE(lucerne.isEmpty());
    const TRun whole = Journey(
        home.path(), QStringLiteral("DemoSwitch,LivestockActivitiesDiary1,@LS_DiaryForm: Add"),
        QStringLiteral("WizardForm: lbActivity=Livestock%20Movements DoToday Next pcSelect=0 cbFromFarm=Riverside "
                       "moMobCodes=River%20Flat\\F\u00ad25-004-01A%20-%20Maiden%20Ewes%20[2] "
                       "moDestPaddocks=Lucerne%20Flat grab Next Next grab Commit"));
    // After Finish the diary's wizard stands on its first page for the next activity; the run closes it (a Cancel
    // step clicked while it turns back to that page can leave it open on a loaded machine).
    ASSERT_TRUE(whole.Finished) << All(whole);
    EXPECT_EQ(whole.ExitCode, 0) << All(whole);
    EXPECT_EQ(Matching(whole.Lines, QStringLiteral("Trap:")), QStringList()) << All(whole);
    EXPECT_EQ(Matching(whole.Lines, QStringLiteral("Dialog: ")),
              (QStringList{QStringLiteral("Dialog: WizardForm: lbActivity=Livestock%20Movements DoToday Next "
                                          "pcSelect=0 cbFromFarm=Riverside moMobCodes=River%20Flat\\F\u00ad25-004-01A"
                                          "%20-%20Maiden%20Ewes%20[2] moDestPaddocks=Lucerne%20Flat grab Next Next grab "
                                          "Commit -> done"),
                           QStringLiteral("Dialog: WizardForm | Livestock Movements -> closed")}))
        << All(whole);
    const QString wholeMove = QStringLiteral("FROM LS_Moves WHERE MobID = %1 AND FromPdkID = %2 AND ToPdkID = %3")
                                  .arg(kMaidenEwes)
                                  .arg(kRiverFlat)
                                  .arg(lucerne);
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT Tally, SelectByIAR <> 0 ") + wholeMove), QStringList{"2|0"})
        << All(whole);
    const QString wholeJob = Rows(data, QStringLiteral("SELECT JobNo ") + wholeMove).value(0);
    QStringList followed;
    for (const QString &id : ids)
        followed << QStringLiteral("%1|%2|%3|%2|%4|1153|1153|1|%2|%4|0")
                        .arg(id)
                        .arg(kMaidenEwes)
                        .arg(kRiverFlat)
                        .arg(lucerne);
    EXPECT_EQ(AnimalMoveRows(data, wholeJob).join(u',').toStdString(), followed.join(u',').toStdString())
        << All(whole);

    // 5. The register's maintenance: the recalculation changes no animal, no job is orphaned; the stock numbers
    // stand as a rebuild makes them; deleting the diary's last move puts both ewes back on the river flat.
    const QString animals = QStringLiteral("SELECT AnimalID, MobID, PdkID, Status, RecalcWhereabouts FROM "
                                           "SA_AllAnimals ORDER BY AnimalID");
    const QString stock = QStringLiteral("SELECT MobID, PdkID, TheDate, Tally, [Current] FROM LS_StkdPdks ORDER BY "
                                         "MobID, PdkID, TheDate, StkdID");
    const QStringList animalsBefore = Rows(data, animals), stockBefore = Rows(data, stock);
    const TRun upkeep =
        Journey(home.path(),
                QStringLiteral("DemoSwitch,SARecord,@fmIARMain: btnTools>miRecalculateWhereabouts,@fmIARMain: "
                               "btnTools>miViewOrphanedRecords,"
                               "LivestockActivitiesDiary1,@LS_DiaryForm: RebuildStockNumbers1"),
                QStringLiteral("fmRecalculateIARWhereabouts: btnOk; TfmRebuildStockNumbers: btnImport"),
                QStringLiteral("Animal Whereabouts=6"));
    ExpectCleanRun(upkeep);
    EXPECT_EQ(Matching(upkeep.Lines, QStringLiteral("Message: Orphaned IAR Job Records |  | No orphaned IAR records "
                                                    "were found."))
                  .size(),
              1)
        << All(upkeep);
    EXPECT_EQ(Rows(data, animals), animalsBefore);
    EXPECT_EQ(Rows(data, stock), stockBefore);

    const TRun undo = Journey(home.path(),
                              QStringLiteral("DemoSwitch,LivestockActivitiesDiary1,@LS_DiaryForm: "
                                             "RecList=Lucerne%20Flat%20(Riv) grab Delete1,SARecord,@fmIARMain: "
                                             "btnShowAnimals>miCurrent grab"),
                              QString(), QStringLiteral("Delete Livestock Activity...=6"));
    ExpectCleanRun(undo);
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT COUNT(*) ") + wholeMove), QStringList{"0"}) << All(undo);
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT COUNT(*) FROM SA_StkdPdks WHERE JobNo = ") + wholeJob),
              QStringList{"0"});
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT AnimalID, MobID, PdkID FROM SA_AllAnimals WHERE AnimalID IN (%1) ORDER "
                                        "BY AnimalID")
                             .arg(both)),
              (QStringList{QStringLiteral("%1|%2|%3").arg(ids[0]).arg(kMaidenEwes).arg(kRiverFlat),
                           QStringLiteral("%1|%2|%3").arg(ids[1]).arg(kMaidenEwes).arg(kRiverFlat)}));
}
