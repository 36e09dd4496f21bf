// Data merging through the program itself, on the demonstration data: the client logged out to a file from
// "Log Out a Client's Data...", the copy refreshed from that file ("Refresh/Overwrite Data from Master Data
// Store..."), the remote's update file written and zipped ("Create Update file for Master Data Store..."), the
// client logged out once more and the update logged in from the archive ("Log In Client Data..."), the import log
// shown at the end. The stored rows say what each step left.

#include "tests/vek/support/ProgramRun.h"

#include <QDate>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString S(const char *Text)
{
    return QString::fromUtf8(Text);
}

QString ImportLog(const QString &Home)
{
    QDirIterator it(Home, {S("IMPORT.LOG")}, QDir::Files, QDirIterator::Subdirectories);
    if (!it.hasNext())
        return S("<no log>");
    QFile log(it.next());
    if (!log.open(QIODevice::ReadOnly))
        return S("<unreadable>");
    return QString::fromLatin1(log.readAll());
}

TEST(DataMergingJourney, TheDemonstrationClientLoggedOutRefreshedUpdatedAndLoggedBackIn)
{
    QTemporaryDir home;
    const QString logOut = home.filePath(S("LogOut.XML"));
    const QString logOut2 = home.filePath(S("LogOut2.XML"));
    const QString update = home.filePath(S("Update.ZIP"));
    // Data merging is switched on in the program settings, for a user who is both master and remote user.
    const QString dialogs = S("MoreGeneralSettingsForm: cbLoginLogout rbBoth btOK; LogOutFileDialog: fileNameEdit=") +
                            ScriptedText(logOut) + S(" buttonBox; RefreshFileDialog: fileNameEdit=") +
                            ScriptedText(logOut) + S(" buttonBox; UpdateFileDialog: fileNameEdit=") +
                            ScriptedText(update) + S(" buttonBox; LogOutFileDialog: fileNameEdit=") +
                            ScriptedText(logOut2) + S(" buttonBox; LogInFileDialog: fileNameEdit=") +
                            ScriptedText(update) + S(" buttonBox; frmImportLog: grab btnClose");
    const TRun run =
        ScriptedJourney(home.path(),
                        S("DemoSwitch,Customise,LogOutaClientsData1,RefreshOverwriteDatafromMasterDataset1,"
                          "CreateUpdatefileforMasterDataset1,LogOutaClientsData1,LogInClientData1"),
                        dialogs, S("data-merging-%1.png"));
    ASSERT_TRUE(ScriptedRunDone(run, 7)) << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, S("not available")), QStringList()) << Transcript(run);
    const QString demo = home.filePath(S("Documents/VEK/Budgets/Budget1.mdb"));
    // Both log-out files and the archive were written; the archive's work file went.
    EXPECT_TRUE(QFile::exists(logOut) && QFile::exists(logOut2) && QFile::exists(update)) << Transcript(run);
    QFile head(logOut);
    ASSERT_TRUE(head.open(QIODevice::ReadOnly));
    EXPECT_TRUE(head.readAll().contains("\r\n  <exportedid>0</exportedid>\r\n"));
    // The refresh emptied the log-out records; the second log-out's row is the one the log-in matched.
    EXPECT_EQ(Rows(demo, S("SELECT exportedid, LoggedIn, LastPrimaryID = (SELECT PrimaryId FROM Formulae) FROM BackupLog")),
              QStringList({S("0|-1|1")}));
    EXPECT_EQ(Rows(demo, S("SELECT ExportedPrimaryID = PrimaryId - 1, ExportedID FROM Formulae")), QStringList({S("1|0")}));
    EXPECT_EQ(Rows(demo, S("SELECT Count(*) FROM EditDelete")), QStringList({S("0")}));
    // The demonstration's records are still there, once each.
    EXPECT_NE(Rows(demo, S("SELECT Count(*) FROM ChemRecs")), QStringList({S("0")}));
    EXPECT_EQ(Rows(demo, S("SELECT URI FROM ChemRecs WHERE URI IS NOT NULL GROUP BY URI HAVING Count(*) > 1")),
              QStringList());
    const QString log = ImportLog(home.path());
    EXPECT_TRUE(log.startsWith(S("Import Log for "))) << log.left(400).toStdString();
    EXPECT_TRUE(log.contains(S("******** End of Import Log ********"))) << log.toStdString();
    EXPECT_FALSE(log.contains(S("DUPLICATE"))) << log.toStdString();
    EXPECT_FALSE(log.contains(S("Error :"))) << log.toStdString();
}

// A picture, a list file, a log-out file cut short and a picture named as an archive, offered to the refresh and the
// log-in: each is told plainly to be no (whole) client file, nothing is read from it and nothing changes.
TEST(DataMergingJourney, AFileThatIsNoWholeClientFileIsRefusedPlainlyAndChangesNothing)
{
    QTemporaryDir home;
    const QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01", 20);
    const QList<std::pair<QString, QByteArray>> files = {
        {S("picture.XML"), png},
        {S("lists.XML"), "<?xml version=\"1.0\"?>\r\n<root>\r\n  <tables>\r\n    <Units>\r\n    </Units>\r\n  </tables>\r\n"
                         "</root>\r\n"},
        {S("cut.XML"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<root>\r\n  <exportedid>0</exportedid>\r\n"
                       "  <tables>\r\n    <Farms>\r\n      <record>\r\n        <FarmID>1</FarmID>\r\n"},
        {S("picture.ZIP"), png},
    };
    for (const auto &[name, bytes] : files) {
        QFile out(home.filePath(name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    const auto pick = [&home](const char *Dialog, const QString &Name) -> QString {
        return S("; ") + S(Dialog) + S(": fileNameEdit=") + ScriptedText(home.filePath(Name)) + S(" buttonBox");
    };
    const QString logOut = home.filePath(S("LogOut.XML"));
    const QString dialogs = S("MoreGeneralSettingsForm: cbLoginLogout rbBoth btOK; LogOutFileDialog: fileNameEdit=") +
                            ScriptedText(logOut) + S(" buttonBox") + pick("RefreshFileDialog", S("picture.XML")) +
                            pick("RefreshFileDialog", S("lists.XML")) + pick("RefreshFileDialog", S("cut.XML")) +
                            pick("LogInFileDialog", S("picture.ZIP")) + pick("LogInFileDialog", S("cut.XML"));
    const TRun run = ScriptedJourney(home.path(),
                                     S("DemoSwitch,Customise,LogOutaClientsData1,RefreshOverwriteDatafromMasterDataset1,"
                                       "RefreshOverwriteDatafromMasterDataset1,RefreshOverwriteDatafromMasterDataset1,"
                                       "LogInClientData1,LogInClientData1"),
                                     dialogs, S("data-merging-refused-%1.png"));
    ASSERT_TRUE(ScriptedRunDone(run, 7)) << Transcript(run);
    const QString refresh = S("Message: Refresh/Overwrite Data from Master Data Store | Problem | The file \"");
    const QString logIn = S("Message: Log In Client Data | Problem | The file \"");
    const QString notClient = S("\" is not a client file: nothing was changed. -> 6");
    const QString notWhole = S("\" ends before its tables do: it is not whole, and nothing was changed. -> 6");
    EXPECT_EQ(Matching(run.Lines, S("Message: ")).filter(S("| Problem |")),
              QStringList({refresh + home.filePath(S("picture.XML")) + notClient,
                           refresh + home.filePath(S("lists.XML")) + notClient,
                           refresh + home.filePath(S("cut.XML")) + notWhole,
                           logIn + home.filePath(S("picture.ZIP")) + notClient,
                           logIn + home.filePath(S("cut.XML")) + notWhole}))
        << Transcript(run);
    // No transfer window ran: the client is still logged out, its records as they were.
    EXPECT_EQ(Matching(run.Lines, S("Dialog: XMLProgressForm")), QStringList()) << Transcript(run);
    const QString demo = home.filePath(S("Documents/VEK/Budgets/Budget1.mdb"));
    EXPECT_EQ(Rows(demo, S("SELECT exportedid, LoggedIn FROM BackupLog")), QStringList({S("0|0")}));
    EXPECT_NE(Rows(demo, S("SELECT Count(*) FROM ChemRecs")), QStringList({S("0")}));
}

// A refresh replaces the client's records and ends with its message; the receiving installation's own settings
// (the Config rows, the database's identity among them) and its users' clients stay as they were.
TEST(DataMergingJourney, ARefreshKeepsTheSettingsOfTheInstallationItRunsOn)
{
    QTemporaryDir home;
    const QString logOut = home.filePath(S("LogOut.XML"));
    const TRun out = ScriptedJourney(home.path(), S("DemoSwitch,Customise,LogOutaClientsData1"),
                                     S("MoreGeneralSettingsForm: cbLoginLogout rbBoth btOK; LogOutFileDialog: "
                                       "fileNameEdit=") + ScriptedText(logOut) + S(" buttonBox"),
                                     QString());
    ASSERT_TRUE(ScriptedRunDone(out, 2)) << Transcript(out);
    const QString demo = home.filePath(S("Documents/VEK/Budgets/Budget1.mdb"));
    // Settings made here after the log-out, which the master's file does not hold.
    Rows(demo, S("INSERT INTO Config (Domain, UserName, ClientID, Value1) VALUES ('LocalOnly', 'me', 0, 'kept')"), true);
    Rows(demo, S("INSERT INTO UserClients (UserID, ClientID) VALUES (77, 1)"), true);
    Rows(demo, S("UPDATE ChemRecs SET Rate = 999 WHERE AutoRecID = (SELECT Min(AutoRecID) FROM ChemRecs)"), true);
    const QString config = S("SELECT Domain, UserName, ClientID, Value1, Value2, Value3 FROM Config ORDER BY 1, 2, 3, 4");
    const QStringList before = Rows(demo, config);
    ASSERT_TRUE(before.contains(S("LocalOnly|me|0|kept||"))) << before.join(u'\n').toStdString();
    const TRun refresh = ScriptedJourney(home.path(), S("DemoSwitch,RefreshOverwriteDatafromMasterDataset1"),
                                         S("RefreshFileDialog: fileNameEdit=") + ScriptedText(logOut) + S(" buttonBox"),
                                         QString());
    ASSERT_TRUE(ScriptedRunDone(refresh, 1)) << Transcript(refresh);
    EXPECT_EQ(Matching(refresh.Lines, S("Message: Refresh/Overwrite Data from Master Data Store")),
              QStringList({S("Message: Refresh/Overwrite Data from Master Data Store | Please Note | Process Complete -> 6")}))
        << Transcript(refresh);
    // Every row is still there (a start may add a row of its own updates).
    const QStringList after = Rows(demo, config);
    for (const QString &row : before)
        EXPECT_TRUE(after.contains(row)) << row.toStdString();
    EXPECT_EQ(Rows(demo, S("SELECT Count(*) FROM UserClients WHERE UserID = 77")), QStringList({S("1")}));
    // The records are the file's.
    EXPECT_EQ(Rows(demo, S("SELECT Count(*) FROM ChemRecs WHERE Rate = 999")), QStringList({S("0")}));
}

// Two installations: the master logs the demonstration client out, the remote refreshes its copy from the file and
// changes a reading of the general diary, and the master, which changed the same reading meanwhile, logs the
// remote's update file in. The import log names the conflict with both values and the one kept (the file's).
TEST(DataMergingJourney, AReadingChangedOnBothSidesIsNamedInTheLogInsLog)
{
    QTemporaryDir master, remote;
    const QString logOut = master.filePath(S("LogOut.XML"));
    const QString update = remote.filePath(S("Update.ZIP"));
    const QString settings = S("MoreGeneralSettingsForm: cbLoginLogout rbBoth btOK");
    ASSERT_TRUE(ScriptedRunDone(ScriptedJourney(master.path(), S("DemoSwitch,Customise"), settings, QString()), 1));
    const QString masterData = master.filePath(S("Documents/VEK/Budgets/Budget1.mdb"));
    // A rain reading of the day the program runs on, which the diary opens on.
    const QDate today = QDate::currentDate();
    Rows(masterData,
         S("INSERT INTO NumericData (ClientID, TheDate, DataType, DataValue, URI) VALUES (2, %1, 'Rain gauge', 10, "
           "'reading-1')")
             .arg(QDate(1899, 12, 30).daysTo(today)),
         true);
    const TRun out =
        ScriptedJourney(master.path(), S("DemoSwitch,LogOutaClientsData1"),
                        S("LogOutFileDialog: fileNameEdit=") + ScriptedText(logOut) + S(" buttonBox"), QString());
    ASSERT_TRUE(ScriptedRunDone(out, 1)) << Transcript(out);
    // The remote's copy: refreshed and the reading typed over in the diary; then its update file written.
    const TRun away =
        ScriptedJourney(remote.path(), S("DemoSwitch,Customise,RefreshOverwriteDatafromMasterDataset1,GPD1"),
                        settings + S("; RefreshFileDialog: fileNameEdit=") + ScriptedText(logOut) +
                            S(" buttonBox; GPDiaryForm: NumericGrid[0,DataValue]=12 btnClose"),
                        S("data-merging-remote-%1.png"));
    ASSERT_TRUE(ScriptedRunDone(away, 3)) << Transcript(away);
    const TRun back =
        ScriptedJourney(remote.path(), S("DemoSwitch,CreateUpdatefileforMasterDataset1"),
                        S("UpdateFileDialog: fileNameEdit=") + ScriptedText(update) + S(" buttonBox"), QString());
    ASSERT_TRUE(ScriptedRunDone(back, 1)) << Transcript(back);
    ASSERT_TRUE(QFile::exists(update)) << Transcript(back);
    // Meanwhile on the master.
    Rows(masterData, S("UPDATE NumericData SET DataValue = 15 WHERE URI = 'reading-1'"), true);
    const TRun in = ScriptedJourney(master.path(), S("DemoSwitch,LogInClientData1"),
                                    S("LogInFileDialog: fileNameEdit=") + ScriptedText(update) +
                                        S(" buttonBox; frmImportLog: grab btnClose"),
                                    S("data-merging-conflict-%1.png"));
    ASSERT_TRUE(ScriptedRunDone(in, 2)) << Transcript(in);
    EXPECT_EQ(Rows(masterData, S("SELECT DataValue FROM NumericData WHERE URI = 'reading-1'")),
              QStringList({S("12.0")}));
    const QString log = ImportLog(master.path());
    EXPECT_TRUE(
        log.contains(S("Conflict : NumericData, URI = reading-1 (%1), DataValue : \"15\" here, \"12\" in the file: "
                       "changed on both sides since the log-out; the file's value was kept.")
                         .arg(today.toString(S("dd/MM/yyyy")))))
        << log.toStdString();
    EXPECT_TRUE(log.contains(S("1 value(s) had been changed both here and on the remote since the log-out")))
        << log.toStdString();
}

} // namespace
