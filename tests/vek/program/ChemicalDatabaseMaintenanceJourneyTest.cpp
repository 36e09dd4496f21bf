// The maintainer's tools of the chemical database through the program itself, in the viticulture edition: the first
// browser of the run already offers the Merado provider (its update command is there), and "Olvenmar Utilities" →
// "Merado Utilities" → "Create Merado Update File...", behind the maintenance password, writes the update package
// into the chosen working folder and copies the database into the chosen server folder.

#include "platform/registry/RegistryStore.h"
#include "platform/zip/Zip.h"
#include "tests/support/HostileNames.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// The maintenance password "secret" as the machine settings keep it.
void StorePassword(const QString &Program)
{
    // Program is the path of the executable, and the machine settings are a database file next to
    // it. Each copied program folder therefore has settings of its own, and a password stored for
    // one is unknown to another.
    TRegistryStore machine(QFileInfo(Program).path() + QStringLiteral("/registry-machine.db"));
    const QString key = QStringLiteral("\\Software\\Olvenmar\\VEK\\Kestrabase");
    // A failed ASSERT leaves only this function, not the test that called it, though the failure
    // is still recorded against that test.
    ASSERT_TRUE(machine.CreateKey(key));
    // A fixed salt makes the stored value the same on every run.
    const QByteArray salt = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    // The hash covers the salt's raw bytes followed by the password in capitals. The scripts type
    // it in small letters, so they are accepted only if the program folds the case before hashing.
    const QByteArray hash = QCryptographicHash::hash(QByteArray(salt + QByteArray("SECRET")), QCryptographicHash::Sha256);
    // The value is stored as text: 32 hex digits of salt, a colon, then the 64 hex digits of the
    // SHA-256 hash.
    ASSERT_TRUE(machine.WriteValue(key, QStringLiteral("MaintenancePasswordHash"),
                                   TRegValue::FromString(QString::fromLatin1(QByteArray(salt.toHex() + ':' + hash.toHex())))));
}

// Copies the program into the home folder with a configuration that turns viticulture on, and
// returns the path that StorePassword and RunProgram both take. Call it first, because the
// settings file is written inside the copied folder.
QString Program(const QString &Home)
{
    return CopyProgramFolder(Home + QStringLiteral("/program"),
                             "<?xml version=\"1.0\"?>\n<Function>\n  <Config>\n"
                             "    <UseViticulture>1</UseViticulture>\n  </Config>\n</Function>\n");
}

TEST(ChemicalDatabaseMaintenanceJourney, TheFirstBrowserOffersMeradoAndItsUpdateFileCommandWritesThePackage)
{
    QTemporaryDir home, work;
    const QString program = Program(home.path());
    StorePassword(program);
    const QString local = work.filePath(QStringLiteral("package"));
    const QString server = work.filePath(QStringLiteral("server"));
    // Both folders are made before the run, because the script enters them in the folder dialogs
    // as existing places.
    ASSERT_TRUE(QDir().mkpath(local));
    ASSERT_TRUE(QDir().mkpath(server));
    // Two entries name the same folder dialog and are told apart by their order: btnSelFolderLocal
    // is pressed first, so the first entry gets the package folder and the second the server
    // folder. Swapping the buttons or the entries alone would exchange the two. The screenshot
    // name is empty unless VEK_SHOT_DIR is set.
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("ChemicalDatabase1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
          QStringLiteral("KestrabaseMainForm: CheckforUpdate1 {Ctrl+Shift+0} KRNCreateUpdateFile1 btnClose;"
                         "InputForm: edInput=secret OK;"
                         "DataMaint: btnSelFolderLocal btnSelSvrFolder grab btnOk;"
                         "dlgBrowseForFolder: fileNameEdit=%1 buttonBox;dlgBrowseForFolder: fileNameEdit=%2 buttonBox")
              .arg(local, server)},
         {QStringLiteral("VEK_SCREENSHOT"),
          qEnvironmentVariable("VEK_SHOT_DIR").isEmpty()
              ? QString()
              : qEnvironmentVariable("VEK_SHOT_DIR") + QStringLiteral("/update-file-%1.png")}},
        program);
    // The 5 matches the entries in the script: browser, password prompt, maintenance dialog and
    // the folder dialog twice.
    ASSERT_TRUE(ScriptedRunDone(run, 5)) << Transcript(run);
    // The update command is there in the first browser: with no update server set it says the file is unavailable.
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Message: VEK | Please Note | Update file currently unavailable")).size(), 1) << Transcript(run);
    EXPECT_TRUE(Matching(run.Lines, QStringLiteral("Message: VEK | Error")).isEmpty()) << Transcript(run);

    const QString archive = local + QStringLiteral("/Downloads/KestrabaseXMLu.zip");
    ASSERT_TRUE(QFileInfo::exists(archive)) << Transcript(run);
    const QList<Zip::TZipMember> members = Zip::ListMembers(archive);
    // The size is asserted, not just expected, because constFirst on an empty list is undefined.
    ASSERT_EQ(members.size(), 1);
    EXPECT_EQ(members.constFirst().Name, QStringLiteral("Kestrabase.xml"));
    // The XML file may exist only inside the archive; a loose copy in the working folder would
    // mean it was not cleared away after packing.
    EXPECT_FALSE(QFileInfo::exists(local + QStringLiteral("/Kestrabase.xml")));
    QFile version(local + QStringLiteral("/Version.txt"));
    ASSERT_TRUE(version.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = version.readAll().split('\n');
    // Four lines, each ending in CR LF, split at LF into five pieces, the last of them empty. The
    // CR stays at the end of each piece, which is why the expected texts below include it.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "App=Kestrabase\r");
    EXPECT_TRUE(lines[1].startsWith("Date=")) << lines[1].toStdString();
    // The size given is that of the finished zip file in bytes, not of the XML inside it.
    EXPECT_EQ(lines[2], "FileSize=" + QByteArray::number(QFileInfo(archive).size()) + '\r');
    EXPECT_EQ(lines[3], "CompanyCode=Merado\r");
    // Skips the five characters of "Date=" and trims the CR. Text that is not a number becomes 0,
    // so a malformed date also fails the check below.
    const int day = lines[1].mid(5).trimmed().toInt();
    EXPECT_GT(day, 46000);

    // The data folder's database has the new version date, and its copy on the server holds the same rows.
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Kestrabase.mdb");
    // The cast drops any fraction of VersionDate, because Version.txt is compared as a whole
    // number.
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT CAST(VersionDate AS INTEGER) FROM VERSION WHERE CompanyCode = 'Merado'")),
              QStringList{QString::number(day)});
    const QString copy = server + QStringLiteral("/Kestrabase Merado.mdb");
    ASSERT_TRUE(QFileInfo::exists(copy)) << Transcript(run);
    EXPECT_EQ(Rows(copy, QStringLiteral("SELECT COUNT(*) FROM TableImportMap")),
              Rows(data, QStringLiteral("SELECT COUNT(*) FROM TableImportMap")));
    EXPECT_EQ(Rows(copy, QStringLiteral("SELECT CompanyCode FROM VERSION WHERE CompanyCode = 'Merado'")),
              QStringList{QStringLiteral("Merado")});
}

TEST(ChemicalDatabaseMaintenanceJourney, TableMaintenanceEmptiesATableAndTheActivesListIsRebuilt)
{
    QTemporaryDir home;
    const QString program = Program(home.path());
    StorePassword(program);
    // A first run makes the data folder's chemical database; the providers' actives go into it.
    ASSERT_TRUE(ScriptedRunDone(
        RunProgram(home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
                   {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("ChemicalDatabase1")},
                    {QStringLiteral("VEK_SCRIPTED_DIALOGS"), QStringLiteral("KestrabaseMainForm: btnClose")}},
                   program),
        1));
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Kestrabase.mdb");
    // Both actives tables are cleared first, so the rebuilt list depends on these rows alone.
    // "Glyphosate" and "GLYPHOSATE " differ in case and in a trailing space but must count as one.
    // With "Copper" that makes two actives, numbered in alphabetical order: 1 for copper, 2 for
    // glyphosate.
    for (const QString &sql :
         {QStringLiteral("DELETE FROM Actives"), QStringLiteral("DELETE FROM Kestrabase_ACTIVE"),
          QStringLiteral("INSERT INTO Kestrabase_ACTIVE (CompanyCode, CONSTITUEN) VALUES ('Merado', 'Glyphosate')"),
          QStringLiteral("INSERT INTO Kestrabase_ACTIVE (CompanyCode, CONSTITUEN) VALUES ('InfoPest', 'GLYPHOSATE ')"),
          QStringLiteral("INSERT INTO Kestrabase_ACTIVE (CompanyCode, CONSTITUEN) VALUES ('InfoPest', 'Copper')"),
          QStringLiteral("INSERT INTO Kestrabase_PEST (CompanyCode, PESTNAME) VALUES ('Merado', 'Mealybug')")})
        ASSERT_EQ(Rows(data, sql, true), QStringList()) << sql.toStdString();

    // DataMaint appears twice and the order decides which is which: the first entry empties the
    // pest table for TableMaintenance1, the second rebuilds the list for KRNMasterActivesList1.
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("ChemicalDatabase1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
          QStringLiteral("KestrabaseMainForm: {Ctrl+Shift+0} TableMaintenance1 KRNMasterActivesList1 btnClose;"
                         "DataMaint: cbTMTables=Kestrabase_PEST btnEmptyTable grab btnOk;"
                         "InputForm: edInput=secret OK;"
                         "DataMaint: btnRebuild grab btnOk")},
         {QStringLiteral("VEK_SCREENSHOT"),
          qEnvironmentVariable("VEK_SHOT_DIR").isEmpty()
              ? QString()
              : qEnvironmentVariable("VEK_SHOT_DIR") + QStringLiteral("/lists-%1.png")}},
        program);
    ASSERT_TRUE(ScriptedRunDone(run, 4)) << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Message: KRN Create Master Actives List | Please Note | Process Complete"))
                  .size(),
              1)
        << Transcript(run);
    // One pest was inserted before the run, so a count of 0 shows that the table was really
    // emptied.
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT COUNT(*) FROM Kestrabase_PEST")), QStringList{QStringLiteral("0")});
    // One row for the two spellings of glyphosate.
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT ActiveID || ':' || lower(Active) FROM Actives ORDER BY ActiveID")),
              (QStringList{QStringLiteral("1:copper"), QStringLiteral("2:glyphosate")}))
        << Transcript(run);
}

// Every statement's value bound as text in the SQL the test writes itself ('' doubled).
QString Text(const QString &Value)
{
    // Replacing works in place, so it is done on a copy and Value stays as it was. For example,
    // O'Brien becomes 'O''Brien', outer quotes included.
    return QLatin1Char('\'') + QString(Value).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

TEST(ChemicalDatabaseMaintenanceJourney, ThePackageServedOverHttpsGivesAnotherInstallationTheMaintainersMeradoRows)
{
    QTemporaryDir maintainer, installed, work;
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7");
    const QString program = Program(maintainer.path());
    StorePassword(program);
    // Makes an installation's database by opening and closing the browser once. It has to run for
    // each home folder before any SQL is sent to that folder's file.
    const auto firstRun = [&](const QString &Home, const QString &Program) {
        return ScriptedRunDone(
            RunProgram(Home, answers, {QStringLiteral("/nosplash")},
                       {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("ChemicalDatabase1")},
                        {QStringLiteral("VEK_SCRIPTED_DIALOGS"), QStringLiteral("KestrabaseMainForm: btnClose")}},
                       Program),
            1);
    };
    ASSERT_TRUE(firstRun(maintainer.path(), program));
    const QString source = maintainer.path() + QStringLiteral("/Documents/VEK/Kestrabase.mdb");
    const QStringList names = TestSupport::HostileNames();
    // Each name is used once as a product and once as a brand, with the last product taking the
    // first name as its brand. With three names A, B and C the rows are A and B under 9000, B and
    // C under 9001, C and A under 9002. The number is unique and gives the query below a fixed
    // order.
    for (int i = 0; i < names.size(); ++i)
        ASSERT_EQ(Rows(source,
                       QStringLiteral("INSERT INTO Kestrabase_PRODUCT (CompanyCode, PRODUCT, BRAND, NRACODE) VALUES "
                                      "('Merado', %1, %2, '%3')")
                           .arg(Text(names[i]), Text(names[(i + 1) % names.size()]))
                           .arg(9000 + i),
                       true),
                  QStringList());
    const QString local = work.filePath(QStringLiteral("package"));
    ASSERT_TRUE(QDir().mkpath(local));
    // No server folder is chosen this time, so the folder dialog appears once and the script has 4
    // entries where the first test has 5.
    ASSERT_TRUE(ScriptedRunDone(
        RunProgram(
            maintainer.path(), answers, {QStringLiteral("/nosplash")},
            {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("ChemicalDatabase1")},
             {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
              QStringLiteral(
                  "KestrabaseMainForm: {Ctrl+Shift+0} KRNCreateUpdateFile1 btnClose;InputForm: edInput=secret OK;"
                  "DataMaint: cbxCopyMDBToServer btnSelFolderLocal btnOk;"
                  "dlgBrowseForFolder: fileNameEdit=%1 buttonBox")
                  .arg(local)}},
            program),
        4));
    const QString products = QStringLiteral("SELECT PRODUCT || '|' || BRAND || '|' || NRACODE FROM Kestrabase_PRODUCT "
                                            "WHERE CompanyCode = 'Merado' ORDER BY NRACODE");
    const QStringList sent = Rows(source, products);
    // Guards the comparison at the end: without it, two empty lists would count as a successful
    // transfer.
    ASSERT_EQ(sent.size(), names.size());

    // The installation: its own InfoPest row, an older Merado row, the maintainer's files on its update server.
    const QString other = Program(installed.path());
    // This installation gets no maintenance password, and its script has no password prompt: only
    // the maintainer's commands are run with one.
    ASSERT_TRUE(firstRun(installed.path(), other));
    const QString target = installed.path() + QStringLiteral("/Documents/VEK/Kestrabase.mdb");
    // The Merado row must be gone after the update, and the InfoPest row must remain.
    for (const QString &sql :
         {QStringLiteral("INSERT INTO Kestrabase_PRODUCT (CompanyCode, PRODUCT) VALUES ('Merado', 'Withdrawn Spray')"),
          QStringLiteral("INSERT INTO Kestrabase_PRODUCT (CompanyCode, PRODUCT) VALUES ('InfoPest', 'Our Own Product')")})
        ASSERT_EQ(Rows(target, sql, true), QStringList());
    // A file that can't be opened gives an empty array, which the two ASSERTs below turn into a
    // failure before the server starts.
    const auto read = [](const QString &File) {
        QFile f(File);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray version = read(local + QStringLiteral("/Version.txt"));
    const QByteArray archive = read(local + QStringLiteral("/Downloads/KestrabaseXMLu.zip"));
    ASSERT_FALSE(version.isEmpty());
    ASSERT_FALSE(archive.isEmpty());
    // Any request other than one for Version.txt is answered with the archive. The start of the
    // target is compared, so text following the file name does not matter. The handler holds
    // references to version and archive, which are declared before the server and so outlive it.
    TestSupport::TLoopbackHttpServer server(
        [&](const TestSupport::THttpRequest &R) {
            TestSupport::THttpResponse r;
            r.Body = R.Target.startsWith("/Clients/Kestrabase/Version.txt") ? version : archive;
            return r;
        },
        TestSupport::TLoopbackHttpServer::TestServerTls());
    {
        // The enclosing block closes the settings file before the program, which uses the same
        // file, is started.
        TRegistryStore machine(QFileInfo(other).path() + QStringLiteral("/registry-machine.db"));
        const QString key = QStringLiteral("\\Software\\Olvenmar\\VEK\\Kestrabase");
        ASSERT_TRUE(machine.CreateKey(key));
        // The server presents a test certificate, so the installation is also given the matching
        // CA file; without it the HTTPS connection would have nothing to verify the certificate
        // against.
        for (const auto &[name, value] : {std::pair{"UpdateServer", server.Url(QString())},
                                          std::pair{"UpdateAccessValue", QStringLiteral("secretab")},
                                          std::pair{"UpdateTrustedCAFile",
                                                    TestSupport::TLoopbackHttpServer::TestCAFile()}})
            ASSERT_TRUE(machine.WriteValue(key, QLatin1String(name), TRegValue::FromString(value)));
    }
    const TRun run = RunProgram(
        installed.path(), answers + QStringLiteral(",6"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("ChemicalDatabase1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), QStringLiteral("KestrabaseMainForm: CheckforUpdate1 btnClose")}},
        other);
    ASSERT_TRUE(ScriptedRunDone(run, 1)) << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Message: VEK | Please Note | Update complete.")).size(), 1)
        << Transcript(run);
    // Every product, brand and number must arrive exactly as the maintainer's database held it,
    // including the quotes and other awkward characters that passed through XML, zip and SQL on
    // the way.
    EXPECT_EQ(Rows(target, products), sent) << Transcript(run);
    EXPECT_EQ(Rows(target, QStringLiteral("SELECT PRODUCT FROM Kestrabase_PRODUCT WHERE CompanyCode = 'InfoPest'")),
              QStringList{QStringLiteral("Our Own Product")});
    // Takes the text after "Date=" and cuts it at the next CR: from "App=Kestrabase", "Date=46010"
    // and the lines after it, 46010 is left. The installed database must then carry the date of
    // the package, not the day of the update.
    const int day = QString::fromLatin1(version).section(QStringLiteral("Date="), 1).section(u'\r', 0, 0).toInt();
    EXPECT_EQ(Rows(target, QStringLiteral("SELECT CAST(VersionDate AS INTEGER) FROM VERSION WHERE CompanyCode = 'Merado'")),
              QStringList{QString::number(day)});
}

} // namespace
