/*
 * Runs whole Palm exchanges against TFakeHotSync, with one folder as the desktop and another as
 * the device. Execute waits while the scripted status events arrive through the event loop; the
 * component answers them with file requests, which the fake records and carries out as file
 * copies. Received files reach the database through ZLNK_ links, and the host's handler can change
 * rows before they are sent back. The tests vary the script, the creator, the table lists and the
 * handlers, then check the requests, the rows, the log and how many events were used.
 */
#include "lib/ovsync/SyncPalm.h"

#include "tests/lib/ovsync/SyncFixture.h"

#include <QDate>
#include <QProgressBar>
#include <QPushButton>

using namespace SyncFixture;

namespace {

// A fresh database, two empty folders and a configured component for each test. By default
// PaddockRecords is imported and nothing is exported; tests add to or clear the lists as they
// need.
struct TPalmTest : testing::Test {
    void SetUp() override
    {
        // Expected texts such as 7/03/2005 depend on the date format, so it is fixed before any
        // value is turned into text.
        TestSupport::PinFormatSettings();
        db = WorkDatabase(QStringLiteral("PalmDB"));
        dbf = CleanFolder(QStringLiteral("palm/desktop"));
        device = CleanFolder(QStringLiteral("palm/device"));
        fake = std::make_shared<TFakeHotSync>();
        fake->DeviceFolder = device;
        sync.DatabaseName = QStringLiteral("PalmDB");
        // A fixed clock makes the archive names predictable.
        sync.Now = [] { return At(2005, 3, 7, 14, 5, 30); };
        // The same fake is handed out at each request, so the test can read its calls afterwards
        // and its script position carries over from one Execute to the next.
        sync.MakeHotSyncControl = [this] { return fake; };
        // The fake reports ABCDxyz, so the match must ignore case and look no further than the
        // four listed characters.
        sync.CreatorIDList().Add(QStringLiteral("abcd"));
        sync.SetDBFPath(dbf);
        sync.TablesToImport().Add(QStringLiteral("PaddockRecords"));
        // The device's file, and the desktop's copy the links are made from.
        DbfTable::Write(device + QStringLiteral("/PADDOCKR.DBF"), PaddockFields(),
                        {{7, QStringLiteral("North's"), QDate(2005, 3, 7), true}, {8, QStringLiteral("South"), QVariant(), false}});
        // The desktop copy has the fields but no rows, so rows that turn up in the database must
        // have come from the device.
        DbfTable::Write(dbf + QStringLiteral("/PADDOCKR.DBF"), PaddockFields(), {});
        sync.OnAllFilesRecieved = [this](void *, bool &) { ++received; };
        sync.OnAllFilesSent = [this](void *) { ++sent; };
    }
    QStringList Calls() const
    {
        QStringList calls;
        for (const auto &c : fake->Calls)
            calls << c.Kind + QLatin1Char(' ') + QFileInfo(c.FileName).fileName() + QLatin1Char(' ') + c.Creator + QLatin1Char(' ') + c.PalmDLL;
        return calls;
    }
    // The database and the fake are declared before sync and so destroyed after it; the component
    // goes while both still exist.
    std::unique_ptr<TDatabase> db;
    QString dbf, device;
    std::shared_ptr<TFakeHotSync> fake;
    TSyncUtility sync;
    int received = 0, sent = 0;
};

} // namespace

TEST_F(TPalmTest, ReceiveAndSendCarryTheRowsBothWays)
{
    sync.TablesToExport().Add(QStringLiteral("PaddockRecords"));
    // Status 1 starts the requests, the first 3 answers the received file, the second 3 the sent
    // one, and 2 ends the HotSync. A parameter of 1 with status 3 reports success.
    fake->Script = {{1, 0}, {3, 1}, {3, 1}, {2, 1}};
    int shown = 0;
    // The waiting texts can only be checked here, as the window is first shown; by the time files
    // have arrived the task reads "Migrating files...".
    sync.OnProgressShown = [&](TSyncProgress &window) {
        ++shown;
        EXPECT_EQ(window.Task(), QStringLiteral("Synchronising with Palm..."));
        EXPECT_EQ(window.Info(), QStringLiteral("Please press the HotSync button now..."));
    };
    // The host changes a received row before it goes back.
    sync.OnAllFilesRecieved = [this](void *sender, bool &) {
        EXPECT_EQ(sender, &sync);
        ++received;
        // This runs after the import and before the export, so the new text must appear both in
        // the table and in the file sent back.
        db->Execute(QStringLiteral("UPDATE PaddockRecords SET Description = 'Changed' WHERE PaddockRecordID = 8"));
        // What the user sees half-way.
        ASSERT_NE(sync.Progress(), nullptr);
        EXPECT_EQ(sync.Progress()->Task(), QStringLiteral("Migrating files..."));
        EXPECT_TRUE(sync.Progress()->isVisible());
        EXPECT_TRUE(sync.Progress()->grab().save(Sandbox(QStringLiteral("palm-progress.png"))));
    };
    EXPECT_TRUE(sync.Execute(exImportExport));
    EXPECT_EQ(shown, 1);
    // The requests carry the creator as listed, abcd, and not the longer one the device reported.
    EXPECT_EQ(Calls(), QStringList({"get PADDOCKR.DBF abcd Sddi_PalmDB.dll", "send PADDOCKR.DBF abcd Sddi_PalmDB.dll"}));
    EXPECT_EQ(Rows(QStringLiteral("PalmDB"), QStringLiteral("SELECT PaddockRecordID, Description, TheDate, Done FROM PaddockRecords "
                                                            "ORDER BY 1")),
              QStringList({"7|North's|7/03/2005|True", "8|Changed|<null>|False"}));
    // Read straight from the device's file, not through a link, to show that the missing date is
    // still null after travelling both ways.
    const DbfTable::TTable onDevice = DbfTable::Read(device + QStringLiteral("/PADDOCKR.DBF"));
    ASSERT_EQ(onDevice.Rows.size(), 2u);
    EXPECT_EQ(onDevice.Rows[0], QVariantList({qint64(7), QStringLiteral("North's"), QDate(2005, 3, 7), true}));
    EXPECT_EQ(onDevice.Rows[1], QVariantList({qint64(8), QStringLiteral("Changed"), QVariant(), false}));
    EXPECT_EQ(received, 1);
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(sync.DeviceLabel, QStringLiteral("Palm/User1"));
    const QStringList log = LogTexts(sync);
    EXPECT_TRUE(log.contains(QStringLiteral("Requesting ") + dbf + QStringLiteral("/PADDOCKR.DBF")));
    EXPECT_TRUE(log.contains(QStringLiteral("Copied all 2 records from \"ZLNK_PADDOCKR\" to \"PaddockRecords\"")));
    EXPECT_TRUE(log.contains(QStringLiteral("Waiting for HotSync to finish...")));
    // The whole script is used: after the send the component waits for the closing event.
    EXPECT_EQ(fake->Played, 4u);
}

TEST_F(TPalmTest, ReceiveOnlyArchivesCopiesInAndFinishesWithoutTheEnd)
{
    const QString archives = CleanFolder(QStringLiteral("palm/archives"));
    sync.SetArchiveFolder(archives);
    sync.ArchiveDaysToKeep = 5;
    fake->Script = {{1, 0}, {3, 1}, {2, 1}};
    EXPECT_TRUE(sync.Execute(exImport));
    // The exchange finishes on the successful receive, so the third event, the end of the HotSync,
    // is never played.
    EXPECT_EQ(fake->Played, 2u);
    // A receive-only Palm exchange does not raise this event, whereas a receive-only Pocket PC
    // exchange does.
    EXPECT_EQ(received, 0);
    EXPECT_EQ(Rows(QStringLiteral("PalmDB"), QStringLiteral("SELECT count(*) FROM PaddockRecords")), QStringList({"2"}));
    // The names are built from the fixed clock and the device's user name. One exchange leaves two
    // archives, the second marked _DBF.
    EXPECT_EQ(QDir(archives).entryList(QDir::Files, QDir::Name),
              QStringList({"Archive-Palm_2005-03-07_14-05-30_User1.xml", "Archive-Palm_2005-03-07_14-05-30_User1_DBF.xml"}));
    EXPECT_TRUE(LogTexts(sync).contains(QStringLiteral("Synchronisation completed.")));
}

TEST_F(TPalmTest, SendOnlyTheEventsAndTheRefusalsShapeWhatTravels)
{
    db->Execute(QStringLiteral("INSERT INTO PaddockRecords (PaddockRecordID, Description) VALUES (5, 'Home')"));
    sync.TablesToImport().Clear();
    sync.TablesToExport().Add(QStringLiteral("PaddockRecords"));
    // The parameter 0 with status 3 reports that the last command failed. The failure is logged,
    // yet Execute still returns true.
    fake->Script = {{1, 0}, {3, 0}, {2, 1}};
    EXPECT_TRUE(sync.Execute(exExport));
    EXPECT_EQ(Calls(), QStringList({"send PADDOCKR.DBF abcd Sddi_PalmDB.dll"}));
    // The fake copies the file as soon as it is asked, before the failure is reported, so the one
    // row is on the device all the same.
    EXPECT_EQ(DbfTable::Read(device + QStringLiteral("/PADDOCKR.DBF")).Rows.size(), 1u);
    EXPECT_TRUE(LogTexts(sync).contains(QStringLiteral("*** Last command failed!! ***")));
    EXPECT_TRUE(LogTexts(sync).contains(QStringLiteral("Last file send failed.")));

    // Send only without a handler for received files: nothing is sent and the HotSync's end closes the window.
    fake->Calls.clear();
    // Back to the start, or the fake would find its script used up and send no events.
    fake->Played = 0;
    sync.OnAllFilesRecieved = nullptr;
    EXPECT_FALSE(sync.Execute(exExport));
    EXPECT_TRUE(fake->Calls.empty());
    EXPECT_TRUE(LogTexts(sync).contains(QStringLiteral("No event assigned to AllFilesRx")));
    EXPECT_TRUE(LogTexts(sync).filter(QStringLiteral("GetTotalFileCount")).isEmpty());

    // An empty send list sends nothing and raises no completion.
    fake->Calls.clear();
    fake->Played = 0;
    sent = 0;
    // The handler is put back so that the empty export list is the only reason left for sending
    // nothing.
    sync.OnAllFilesRecieved = [this](void *, bool &) { ++received; };
    sync.TablesToExport().Clear();
    // No status 3 here, because no file command is expected that it could answer.
    fake->Script = {{1, 0}, {2, 1}};
    EXPECT_FALSE(sync.Execute(exExport));
    EXPECT_TRUE(fake->Calls.empty());
    EXPECT_EQ(sent, 0);
}

TEST_F(TPalmTest, CreatorsHandlersAndSkipsDecideWhatIsRequested)
{
    sync.TablesToImport().Add(QStringLiteral("Tasks"));
    db->Execute(QStringLiteral("CREATE TABLE Tasks (Name TEXT(10))"));
    // The creator of another program: only the log line.
    // Events of other creators leave the window open, so the user cancels it.
    sync.OnProgressShown = [](TSyncProgress &window) {
        // The window is the timer's context, so the click is dropped if the window is destroyed
        // first. Cancelling makes Execute throw, which is why the message is checked and not a
        // result.
        QTimer::singleShot(100, &window, [&window] { window.CancelButton()->click(); });
    };
    fake->Creator = QStringLiteral("WXYZ");
    fake->Script = {{1, 0}, {2, 1}};
    EXPECT_EQ(TestSupport::MessageOf([&] { sync.Execute(exImport); }), QStringLiteral("Operation aborted"));
    // The end of the HotSync was played too and still did not close the window, since the creator
    // was not a listed one.
    EXPECT_EQ(fake->Played, 2u);
    EXPECT_TRUE(fake->Calls.empty());
    EXPECT_TRUE(LogTexts(sync).contains(QStringLiteral("Not a listed Creator Code - ignored WXYZ/User1")));

    // The host's handler declines.
    fake->Creator = QStringLiteral("ABCDxyz");
    // With the listed creator back, the refusal can only come from the handler below.
    fake->Played = 0;
    sync.OnHotSyncStatus = [](void *, bool &proceed) { proceed = false; };
    EXPECT_EQ(TestSupport::MessageOf([&] { sync.Execute(exImport); }), QStringLiteral("Operation aborted"));
    EXPECT_TRUE(fake->Calls.empty());
    EXPECT_TRUE(LogTexts(sync).contains(QStringLiteral("Custom handler choose to ignore Creator code ABCDxyz/User1")));

    // The first file is skipped by its event and the second follows at once, under the creator the event gave.
    sync.OnHotSyncStatus = nullptr;
    // Cleared because the handler set above would press Cancel after 100 ms and could abort this
    // exchange.
    sync.OnProgressShown = nullptr;
    fake->Played = 0;
    // File, creator and action are passed by reference, so the handler can change the request
    // before it is made. The creator it gives is used as it stands, without being cut to four
    // characters.
    sync.OnBeforeFileRequest = [](void *, QString &file, QString &creator, TSyncAction &action) {
        if (file.endsWith(QStringLiteral("PADDOCKR.DBF")))
            action = saSkip;
        creator = QStringLiteral("abcdOther");
    };
    // One status 3 is enough for two tables: the skipped file makes no request and so has no
    // answer to wait for.
    fake->Script = {{1, 0}, {3, 1}, {2, 1}};
    DbfTable::Write(dbf + QStringLiteral("/TASKS.DBF"), {{QStringLiteral("NAME"), 'C', 10, 0}}, {});
    // Only the device's file has a row, so finding Spray in the table proves that the requested
    // file was imported.
    DbfTable::Write(device + QStringLiteral("/TASKS.DBF"), {{QStringLiteral("NAME"), 'C', 10, 0}}, {{QStringLiteral("Spray")}});
    EXPECT_TRUE(sync.Execute(exImport));
    EXPECT_EQ(Calls(), QStringList({"get TASKS.DBF abcdOther Sddi_PalmDB.dll"}));
    EXPECT_EQ(Rows(QStringLiteral("PalmDB"), QStringLiteral("SELECT Name FROM Tasks")), QStringList({"Spray"}));
}
