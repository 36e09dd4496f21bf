// Animal files through the program itself, on the demonstration data with animals of its own: a delimited file
// chosen from the main menu's "CSV File..." import, its columns assigned on the import screen, matched and
// imported, gives the register a new animal and the existing one its new nickname; then "CSV File..." of the
// export menu writes the animals through a new export format, and the written file is read back. The breeding
// service and breed society files likewise: an EBV file imported as traits, a breed society weight file stored, and
// the NLIS file of sold and dead animals written and read back.

#include "tests/support/TestSupport.h"
#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

std::string All(const TRun &Run)
{
    return Run.Lines.join(u'\n').toStdString();
}

QString StepText(QString Text)
{
    return Text.replace(QLatin1Char('%'), QStringLiteral("%25"))
        .replace(QLatin1Char(' '), QStringLiteral("%20"))
        .replace(QLatin1Char(';'), QStringLiteral("%3B"));
}

TRun Journey(const QString &Home, const QString &Answers, const QString &Commands, const QString &Dialogs)
{
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    return RunProgram(Home, Answers, {QStringLiteral("/nosplash")},
                      {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), Commands},
                       {QStringLiteral("VEK_SCRIPTED_DIALOGS"), Dialogs},
                       {QStringLiteral("VEK_SCREENSHOT"),
                        shots.isEmpty() ? QString() : shots + QStringLiteral("/animalfile-%1.png")}});
}

} // namespace

TEST(AnimalFileJourney, AFileImportedFromTheMenuIsStoredAndAnExportWritesTheAnimals)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7");
    {
        const TRun first = Journey(home.path(), answers, QStringLiteral("DemoSwitch"), QString());
        ASSERT_TRUE(first.Finished) << All(first);
    }
    for (const char *sql : {
             "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, NickName, Sex, Status, MobID, PdkID, OffFarm) "
             "VALUES (2, 9001, 'JR001', 'Old name', 'M', 0, -99, -99, 0)",
             "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, NickName, Sex, Status, MobID, PdkID, OffFarm) "
             "VALUES (2, 9002, 'JR002', 'Ewe', 'F', 0, -99, -99, 0)",
             "INSERT INTO SA_VIDList (ClientID, VisualID, Assigned, AssignedTo) VALUES (2, 'JR001', -1, 9001)",
             "INSERT INTO SA_VIDList (ClientID, VisualID, Assigned, AssignedTo) VALUES (2, 'JR002', -1, 9002)",
         })
        ASSERT_EQ(Rows(data, QLatin1String(sql), true), QStringList()) << sql;

    // Windows-1252 with CR LF: a heading line, a quoted value with a comma, a non-ASCII nickname and an electronic
    // tag written with blanks.
    const QString file = home.path() + QStringLiteral("/my animals.csv");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Tag,Name,EID\r\nJR001,\"Boss, the ram\",982 000 000 000 001\r\nJR100,Zo\xEB,\r\n");
    }
    const TRun import = Journey(
        home.path(), answers + QStringLiteral(",From CSV File=7,6"), QStringLiteral("DemoSwitch,CSVFile1"),
        QStringLiteral("fmCSVImport: btnBrowse grdLayout[1,0]=Animal grdLayout[2,0]=Visual%20ID "
                       "grdLayout[1,1]=Animal grdLayout[2,1]=NickName grdLayout[1,2]=Animal "
                       "grdLayout[2,2]=Electronic%20ID grab btnContinue;"
                       "dlgImportFile: fileNameEdit=") +
            StepText(file) +
            QStringLiteral(" btnAccept;fmImportBreedPlanMatch: grab chkViewLog btnImport"));
    ASSERT_TRUE(import.Finished) << All(import);
    EXPECT_EQ(import.ExitCode, 0) << All(import);
    EXPECT_EQ(import.Lines.filter(QStringLiteral("Trap:")), QStringList()) << All(import);
    EXPECT_EQ(import.Lines.filter(QStringLiteral("Dialog: ")).filter(QStringLiteral(" -> done")).size(), 3)
        << All(import);
    EXPECT_EQ(import.Lines.filter(QStringLiteral("Message: Import CSV File | Important")).size(), 1) << All(import);
    EXPECT_EQ(import.Lines.filter(QStringLiteral("Would you like to save this import format?")).size(), 1)
        << All(import);
    // The existing animal updated, the new one added on the business unit; both marked as just imported.
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT VisualID, NickName, ElectronicID, ClientID, JustImported <> 0 FROM "
                                        "SA_AllAnimals WHERE VisualID LIKE 'JR%' ORDER BY VisualID")),
              (QStringList{QStringLiteral("JR001|Boss, the ram|982000000000001|2|1"),
                           QStringLiteral("JR002|Ewe||2|0"), QString::fromUtf8("JR100|Zoë||2|1")}))
        << All(import);
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT count(*) FROM SA_ImportedTextFiles")), QStringList{"1"});

    // The export: a new format whose columns are the visual ID and the nickname, quoted, with headings.
    const QString out = home.path() + QStringLiteral("/export/animals.csv");
    const TRun exportRun = Journey(
        home.path(), answers, QStringLiteral("DemoSwitch,CSVFile2"),
        QStringLiteral("fmCSVExport: btnNewFormat btnNext btnInsert grdColumns[0,0]=Animal grdColumns[1,0]=Visual%20ID "
                       "btnInsert grdColumns[0,1]=Animal grdColumns[1,1]=NickName grdColumns[3,1]=Yes btnNext "
                       "miMales btnSelectAll btnNext edFileName=") +
            StepText(out) +
            QStringLiteral(" grab btnExport;InputForm: edInput=Journey%20format OK"));
    ASSERT_TRUE(exportRun.Finished) << All(exportRun);
    EXPECT_EQ(exportRun.ExitCode, 0) << All(exportRun);
    EXPECT_EQ(exportRun.Lines.filter(QStringLiteral("Trap:")), QStringList()) << All(exportRun);
    EXPECT_EQ(exportRun.Lines.filter(QStringLiteral("Export Finished | Records: 1")).size(), 1) << All(exportRun);
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << All(exportRun);
    EXPECT_EQ(written.readAll(), QByteArray("\xEF\xBB\xBFVisual ID,NickName\r\nJR001,\"Boss, the ram\"\r\n"));
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT FormatName, IsExport, CSVType FROM SA_CSVFormats")),
              QStringList{"Journey format|-1|0"});
}

// "Breed Values..." of the import menu: the BreedPlan screen reads an EBV file as the data type chosen, the matching
// screen matches the existing animal by its ident, and Import stores the file's breeding values as traits of that
// animal and of a new animal of the business unit.
TEST(AnimalFileJourney, BreedValuesFromTheMenuImportsAnEBVFileAsTraitsOfTheMatchedAndNewAnimals)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7");
    {
        const TRun first = Journey(home.path(), answers, QStringLiteral("DemoSwitch"), QString());
        ASSERT_TRUE(first.Finished) << All(first);
    }
    ASSERT_EQ(Rows(data,
                   QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, Sex, Status, MobID, PdkID, "
                                  "OffFarm) VALUES (2, 9001, 'NCKB003', 'M', 0, -99, -99, 0)"),
                   true),
              QStringList());
    // The import menu offers "Breed Values..." once the dataset keeps a breed value.
    ASSERT_EQ(Rows(data,
                   QStringLiteral("INSERT INTO SA_BreedValues (ClientID, BreedValueID, LongName, ShortName, IsCurrent) "
                                  "VALUES (2, 9101, 'Journey Index', 'JIDX', -1)"),
                   true),
              QStringList());
    const QString file = TestSupport::SourcePath(QStringLiteral("tests/fixtures/animalio/bp-ebv-42.dat"));
    const TRun run = Journey(home.path(), answers + QStringLiteral(",6"), QStringLiteral("DemoSwitch,BreedValues1"),
                             QStringLiteral("fmImportBreedPlan: cbDataType=EBV's btnFileLocation grab btnContinue;"
                                            "dlgImportFile: fileNameEdit=") +
                                 StepText(file) +
                                 QStringLiteral(" btnAccept;fmImportBreedPlanMatch: grab chkViewLog btnImport"));
    ASSERT_TRUE(run.Finished) << All(run);
    EXPECT_EQ(run.ExitCode, 0) << All(run);
    EXPECT_EQ(run.Lines.filter(QStringLiteral("Trap:")), QStringList()) << All(run);
    EXPECT_EQ(run.Lines.filter(QStringLiteral("Message: Import BreedPlan Files | Important")).size(), 1) << All(run);
    // The file screen, its file dialog and the matching screen each ran their steps.
    EXPECT_EQ(run.Lines.filter(QStringLiteral("Dialog: ")).filter(QStringLiteral(" -> done")).size(), 3) << All(run);
    EXPECT_EQ(run.Lines.filter(QStringLiteral("Message: Import BreedPlan Files | Error")), QStringList()) << All(run);
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT A.VisualID, A.ClientID, L.TraitLongName, R.Rate, R.ClientID, "
                                        "L.RecordType FROM (SA_TraitRecs R INNER JOIN SA_TraitList L ON L.TraitID = "
                                        "R.TraitID) INNER JOIN SA_AllAnimals A ON A.AnimalID = R.AnimalID WHERE "
                                        "L.TraitLongName IN ('Birth Weight EBV', 'Birth Weight ACC') ORDER BY "
                                        "A.VisualID, L.TraitLongName")),
              (QStringList{QStringLiteral("NCKA001|2|Birth Weight EBV|-0.5|2|E"),
                           QStringLiteral("NCKB003|2|Birth Weight ACC|75.0|2|E"),
                           QStringLiteral("NCKB003|2|Birth Weight EBV|3.1|2|E")}))
        << All(run);
}

// "NLIS Files..." of the export menu: the animals found by the search are chosen through Tools, and "Replaced Tags"
// writes the sold animal's line with its buyer and vendor declaration and the dead animal's line.
TEST(AnimalFileJourney, NLISFilesFromTheMenuExportTheSoldAndDeadAnimals)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7");
    {
        const TRun first = Journey(home.path(), answers, QStringLiteral("DemoSwitch"), QString());
        ASSERT_TRUE(first.Finished) << All(first);
    }
    for (const char *sql : {
             "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, NLISID, Sex, Status, StatusDate, MobID, PdkID, "
             "OffFarm) VALUES (2, 9001, 'NL001', 'NLIS-A', 'M', 6, 45000, -9, -9, 0)",
             "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, NLISID, Sex, Status, StatusDate, MobID, PdkID, "
             "OffFarm) VALUES (2, 9002, 'NL002', 'NLIS-B', 'F', 3, 45002, -9, -9, 0)",
             "INSERT INTO InvSuppliers (SupplierID, ClientID, Supplier, SupplierNumber) VALUES (9501, 2, 'Saleyard', "
             "'QSALE01')",
             "INSERT INTO LS_MobStats (ClientID, JobNo, TheDate, Sales, SupplierID, VendorDEC) VALUES (2, 9601, 45000, "
             "1, 9501, 'NV123')",
             "INSERT INTO SA_Jobs (ClientID, AnimalID, JobNo, TheDate) VALUES (2, 9001, 9601, 45000)",
         })
        ASSERT_EQ(Rows(data, QLatin1String(sql), true), QStringList()) << sql;
    const QString out = home.path() + QStringLiteral("/nlis/tags.txt");
    QDir().mkpath(home.path() + QStringLiteral("/nlis"));
    const TRun run = Journey(home.path(), answers, QStringLiteral("DemoSwitch,NLISFiles1"),
                             QStringLiteral("fmExportBreedPlan: cbDataType=Replaced%20Tags btnFilter miSelectAll "
                                            "btnFileLocation grab btnExport;fmSearchAnimal: btnSelect;"
                                            "dlgExportFile: fileNameEdit=") +
                                 StepText(out) + QStringLiteral(" btnAccept"));
    ASSERT_TRUE(run.Finished) << All(run);
    EXPECT_EQ(run.ExitCode, 0) << All(run);
    EXPECT_EQ(run.Lines.filter(QStringLiteral("Trap:")), QStringList()) << All(run);
    EXPECT_EQ(run.Lines.filter(QStringLiteral("Message: Replaced Tags | Export Complete")).size(), 1) << All(run);
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << All(run);
    const QList<QByteArray> lines = written.readAll().split('\n');
    EXPECT_TRUE(lines.contains("NLIS-A,,QSALE01,NV123,15/03/2023\r")) << All(run);
    EXPECT_TRUE(lines.contains("NLIS-B,,DECEASED,,17/03/2023\r")) << All(run);
}

// "Mature Weights..." of the BreedPlan Australia import menu: the breed society screen reads a weight file with the
// four scan traits chosen, and the animal found by its breed society ID gets its eye muscle area, its performance
// group and its fate.
TEST(AnimalFileJourney, BreedSocietyWeightsFromTheMenuStoreTheFilesScansGroupsAndFates)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7");
    {
        const TRun first = Journey(home.path(), answers, QStringLiteral("DemoSwitch"), QString());
        ASSERT_TRUE(first.Finished) << All(first);
    }
    for (const char *sql : {
             "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, BreedSocietyID, Sex, Status, MobID, PdkID, "
             "OffFarm) VALUES (2, 9001, 'BSJ1', 'SOC001', 'M', 0, -99, -99, 0)",
             "INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent) VALUES "
             "(2, 9101, 'AAJ Scrotal', 'N', 'M', True)",
             "INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent) VALUES "
             "(2, 9102, 'AAJ Rump', 'N', 'M', True)",
             "INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent) VALUES "
             "(2, 9103, 'AAJ Rib', 'N', 'M', True)",
             "INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent) VALUES "
             "(2, 9104, 'AAJ EMA', 'N', 'M', True)",
         })
        ASSERT_EQ(Rows(data, QLatin1String(sql), true), QStringList()) << sql;
    const QString file = home.path() + QStringLiteral("/society weights.dat");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("KJRN    SOC001              N 01032024      4                    75                        \r\n"
                "KJRN    soc001               302032024                                                      \r\n");
    }
    const TRun run = Journey(
        home.path(), answers, QStringLiteral("DemoSwitch,menuImportNZBreedSocietyWeightsMature"),
        QStringLiteral("fmImportNZBreedSocietyWeight: btnFileLocation cbxTraits1=AAJ%20Scrotal cbxTraits2=AAJ%20Rump "
                       "cbxTraits3=AAJ%20Rib cbxTraits4=AAJ%20EMA chkViewLog grab btnContinue;dlgImportFile: fileNameEdit=") +
            StepText(file) + QStringLiteral(" btnAccept"));
    ASSERT_TRUE(run.Finished) << All(run);
    EXPECT_EQ(run.ExitCode, 0) << All(run);
    EXPECT_EQ(run.Lines.filter(QStringLiteral("Trap:")), QStringList()) << All(run);
    EXPECT_EQ(run.Lines.filter(QStringLiteral("| Import Complete |")).size(), 1) << All(run);
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT TraitID, Rate, ClientID FROM SA_TraitRecs WHERE AnimalID = 9001")),
              QStringList{QStringLiteral("9104|75.0|2")})
        << All(run);
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT PerformanceGroup, ClientID FROM SA_PerformanceInfo WHERE AnimalID = 9001")),
              QStringList{QStringLiteral("4|2")});
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT FateID FROM SA_AllAnimals WHERE AnimalID = 9001")), QStringList{"3"});
}

// The livestock wizard from the diary's Add with "Import Livestock Activity from CSV" ticked: the file page reads the
// job's animals and treatments from a file, and Next leads on to the page matching the file's treatments (each
// once in the work table): Next there only from a matched row, the match kept where the file page wrote it, and
// the job, finished through the mob selection and treatment pages, stores only what those pages wrote.
TEST(AnimalFileJourney, TheLivestockWizardReadsAJobsAnimalsAndTreatmentsFromAFile)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const QString work = home.path() + QStringLiteral("/.local/share/Olvenmar/VEK/VEKWork.mdb");
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7");
    {
        const TRun first = Journey(home.path(), answers, QStringLiteral("DemoSwitch"), QString());
        ASSERT_TRUE(first.Finished) << All(first);
    }
    ASSERT_EQ(Rows(data,
                   QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, Sex, Status, MobID, PdkID, "
                                  "OffFarm) VALUES (2, 9001, 'JR001', 'M', 0, -99, -99, 0)"),
                   true),
              QStringList());
    ASSERT_EQ(Rows(data,
                   QStringLiteral("INSERT INTO LS_Activity (ActivityID, Activity, ClientID) VALUES (9101, 'Oral "
                                  "Drench', 2)"),
                   true),
              QStringList());
    const QString file = home.path() + QStringLiteral("/drenched.csv");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Tag,Treatment,Dose\r\nJR001,Drench,5\r\nJR100,Drench,5\r\nJR101,Pour-on,2.5\r\n");
    }
    const TRun run = Journey(
        home.path(), answers,
        QStringLiteral("Customise,DemoSwitch,mniLS_Act,LivestockActivitiesDiary1,@LS_DiaryForm: Add"),
        QStringLiteral("MoreGeneralSettingsForm: btOK; frmJobsList: btAdd; "
                       "WizardForm: lbActivity=Veterinary%20Treatments DoToday chkImportFromCSV Next btnBrowse "
                       "grdLayout[1,0]=Animal grdLayout[2,0]=Visual%20ID grdLayout[1,1]=Veterinary%20Treatments "
                       "grdLayout[2,1]=Operation grdLayout[1,2]=Veterinary%20Treatments "
                       "grdLayout[2,2]=Rate%20Per%20Head grab Next Selections[0,VEKOperationID]=Oral%20Drench "
                       "Selections[0,RatePerHead]=6 grab Next moMobCodes=F\u00ad23* grab Next "
                       "Selections[0,ActivityID]=Oral%20Drench Commit;"
                       "dlgImportFile: fileNameEdit=") +
            StepText(file) + QStringLiteral(" btnAccept"));
    ASSERT_TRUE(run.Finished) << All(run);
    EXPECT_EQ(run.ExitCode, 0) << All(run);
    EXPECT_EQ(run.Lines.filter(QStringLiteral("Trap:")), QStringList()) << All(run);
    EXPECT_EQ(run.Lines.filter(QStringLiteral("Dialog: WizardForm")).filter(QStringLiteral(" -> done")).size(), 1)
        << All(run);
    EXPECT_EQ(Rows(work, QStringLiteral("SELECT CSVOperation, RatePerHead, CSVBatchNo, VEKOperationID FROM "
                                        "LS_TreatmentCSV ORDER BY AutoID")),
              (QStringList{QStringLiteral("Drench|6.0||9101"), QStringLiteral("Pour-on|2.5||")}))
        << All(run);
    // The job holds what the mob pages wrote: the treatment page's line for the ewes at its own rate; the matches
    // of the file's treatments are not part of it.
    EXPECT_EQ(Rows(data, "SELECT M.Nickname, R.Tally, R.CurrentMobTally, A.Activity, R.RateHd, R.JobNo > 0 FROM "
                         "ls_MobRecs AS R INNER JOIN LS_MobsList AS M ON R.MobID = M.MobID INNER JOIN LS_Activity AS "
                         "A ON R.ActivityID = A.ActivityID"),
              QStringList{QStringLiteral("Merino Ewes|277.0|277|Oral Drench|1.0|1")});
    EXPECT_EQ(Rows(data, "SELECT vetrecs <> 0 FROM LA_Diary WHERE TheDate IN (SELECT TheDate FROM ls_MobRecs)"),
              QStringList{QStringLiteral("1")});
}
