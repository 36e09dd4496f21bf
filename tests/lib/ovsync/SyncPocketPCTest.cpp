/*
 * Runs Pocket PC exchanges with TFolderDevice, where both directions share one XML file,
 * SyncData.xml, in the device's data folder. PlaceDeviceFile writes that file as the handheld
 * would, Execute copies it to the desktop, imports it and writes the outgoing tables back to the
 * same path, and SentRows loads the result into a separate database for checking. PaddockRecords
 * only comes in and FieldTypeSample only goes out, so the directions can't be mistaken for each
 * other. SentRows is therefore meaningful only after an exchange that sends.
 */
#include "lib/ovsync/SyncPocketPC.h"

#include "lib/ovxml/ovXMLDB.h"
#include "tests/lib/ovsync/SyncFixture.h"

using namespace SyncFixture;

namespace {

struct TPocketPCTest : testing::Test {
    void SetUp() override
    {
        TestSupport::PinFormatSettings();
        db = WorkDatabase(QStringLiteral("PPCDB"));
        deviceFolder = CleanFolder(QStringLiteral("ppc/device"));
        device = std::make_shared<TFolderDevice>();
        sync.Hardware = shPocketPC;
        sync.DatabaseName = QStringLiteral("PPCDB");
        sync.Now = [] { return At(2005, 3, 7, 14, 5, 30); };
        sync.RemoteAccess = device;
        // Device paths are desktop paths with this fake, so the remote folder is simply a folder
        // in the sandbox and must be created like any other.
        sync.SetRemoteDataPath(deviceFolder + QStringLiteral("/Data"));
        QDir().mkpath(deviceFolder + QStringLiteral("/Data"));
        sync.TablesToImport().Add(QStringLiteral("PaddockRecords"));
        sync.TablesToExport().Add(QStringLiteral("FieldTypeSample"));
        sync.OnAllFilesRecieved = [this](void *, bool &) { ++received; };
        db->Execute(QStringLiteral("INSERT INTO FieldTypeSample (SampleID, Name) VALUES (4, 'From desktop')"));
        // A row the device doesn't have: it must disappear when the incoming table is emptied.
        db->Execute(QStringLiteral("INSERT INTO PaddockRecords (PaddockRecordID, Description) VALUES (1, 'stale')"));
    }
    // The device's file: made from a database holding the rows the device sends.
    void PlaceDeviceFile()
    {
        auto other = WorkDatabase(QStringLiteral("PPCDevice"));
        // The doubled apostrophe is SQL's way to write one, so the stored text is O'Neil "Jo".
        // Both kinds of quote have to survive the XML and the import.
        other->Execute(QStringLiteral("INSERT INTO PaddockRecords (PaddockRecordID, Description) VALUES (11, 'O''Neil \"Jo\"')"));
        other->Execute(QStringLiteral("INSERT INTO PaddockRecords (PaddockRecordID, Description) VALUES (12, 'Back')"));
        TStringList tables{QStringLiteral("PaddockRecords")};
        // Only the listed table is written, so the file holds nothing for FieldTypeSample until
        // the desktop has sent its own.
        ovXMLDB::DBtoXML(QStringLiteral("PPCDevice"), DeviceFile(), &tables, nullptr, nullptr, dbBorland, nullptr);
    }
    QString DeviceFile() const { return deviceFolder + QStringLiteral("/Data/SyncData.xml"); }
    // The rows of the file the desktop wrote for the device.
    QStringList SentRows()
    {
        // A new database at each call, so the rows found can only come from the file and not from
        // an earlier check.
        auto check = WorkDatabase(QStringLiteral("PPCCheck"));
        TStringList tables{QStringLiteral("FieldTypeSample")};
        ovXMLDB::XMLtoDB(DeviceFile(), QStringLiteral("PPCCheck"), &tables, nullptr, nullptr, dbBorland, nullptr, nullptr);
        return Rows(QStringLiteral("PPCCheck"), QStringLiteral("SELECT SampleID, Name FROM FieldTypeSample"));
    }
    std::unique_ptr<TDatabase> db;
    QString deviceFolder;
    std::shared_ptr<TFolderDevice> device;
    TSyncUtility sync;
    int received = 0;
};

} // namespace

TEST_F(TPocketPCTest, ReceiveAndSendWithAndWithoutTheDevicesFile)
{
    const QString archives = CleanFolder(QStringLiteral("ppc/archives"));
    sync.SetArchiveFolder(archives);
    sync.ArchiveDaysToKeep = 3;
    PlaceDeviceFile();
    EXPECT_TRUE(sync.Execute(exImportExport));
    EXPECT_EQ(Rows(QStringLiteral("PPCDB"), QStringLiteral("SELECT PaddockRecordID, Description FROM PaddockRecords ORDER BY 1")),
              QStringList({"11|O'Neil \"Jo\"", "12|Back"}));
    EXPECT_EQ(SentRows(), QStringList({"4|From desktop"}));
    // A single archive per exchange here, and no user name in it, unlike the Palm archives.
    EXPECT_EQ(QDir(archives).entryList(QDir::Files), QStringList({"Archive-PPC_2005-03-07_14-05-30.xml"}));
    EXPECT_EQ(received, 1);
    EXPECT_EQ(sync.DeviceLabel, QStringLiteral("PocketPC"));

    // No file on the device: nothing comes in (the incoming table is still emptied), the desktop's data goes out.
    QFile::remove(DeviceFile());
    EXPECT_TRUE(sync.Execute(exImportExport));
    EXPECT_EQ(Rows(QStringLiteral("PPCDB"), QStringLiteral("SELECT count(*) FROM PaddockRecords")), QStringList({"0"}));
    EXPECT_EQ(SentRows(), QStringList({"4|From desktop"}));
    // The event is raised even when the device had no file to give, so a handler can't take it as
    // proof that data came in.
    EXPECT_EQ(received, 2);
}

TEST_F(TPocketPCTest, ReceiveOnlyAndSendOnly)
{
    PlaceDeviceFile();
    const QByteArray before = TestSupport::FileBytes(DeviceFile());
    // The result is false although the two rows do come in, so success is judged here by the table
    // and the event.
    EXPECT_FALSE(sync.Execute(exImport));
    EXPECT_EQ(Rows(QStringLiteral("PPCDB"), QStringLiteral("SELECT count(*) FROM PaddockRecords")), QStringList({"2"}));
    // Comparing the bytes shows that a receive-only exchange leaves the device's file as it was.
    EXPECT_EQ(TestSupport::FileBytes(DeviceFile()), before);
    EXPECT_EQ(received, 1);

    sync.TablesToImport().Clear();
    EXPECT_TRUE(sync.Execute(exExport));
    // With an empty import list the table is not emptied, so the two rows received before are
    // still there.
    EXPECT_EQ(Rows(QStringLiteral("PPCDB"), QStringLiteral("SELECT count(*) FROM PaddockRecords")), QStringList({"2"}));
    EXPECT_EQ(SentRows(), QStringList({"4|From desktop"}));
}

TEST_F(TPocketPCTest, NoHandlerOrAFailingCopyMovesNothing)
{
    // Must exist before Execute runs, as it takes the application's messages from its construction
    // on.
    TMessages messages;
    PlaceDeviceFile();
    const QByteArray before = TestSupport::FileBytes(DeviceFile());
    sync.OnAllFilesRecieved = nullptr;
    EXPECT_FALSE(sync.Execute(exImportExport));
    EXPECT_TRUE(LogTexts(sync).contains(QStringLiteral("No event assigned to AllFilesReceived")));
    // Without the handler nothing is sent either, even though the direction covers both ways.
    EXPECT_EQ(TestSupport::FileBytes(DeviceFile()), before);

    sync.OnAllFilesRecieved = [this](void *, bool &) { ++received; };
    db->Execute(QStringLiteral("INSERT INTO PaddockRecords (PaddockRecordID, Description) VALUES (1, 'stale')"));
    device->FailCopies = true;
    EXPECT_FALSE(sync.Execute(exImportExport));
    EXPECT_EQ(messages.Shown, QStringList({"Sync failed - File copy failed?  Is your handheld connected?"}));
    EXPECT_TRUE(LogTexts(sync).contains(QStringLiteral("Failed: File copy failed?  Is your handheld connected?")));
    EXPECT_EQ(received, 0);
    EXPECT_EQ(TestSupport::FileBytes(DeviceFile()), before);
    // The incoming table is emptied even though the copy fails: the row inserted above is gone and
    // nothing has replaced it.
    EXPECT_EQ(Rows(QStringLiteral("PPCDB"), QStringLiteral("SELECT count(*) FROM PaddockRecords")), QStringList({"0"}));
}

TEST_F(TPocketPCTest, TheDesktopCopyLivesInAPrivateFolderOfTheExchange)
{
    PlaceDeviceFile();
    TSyncPocketPC *flow = nullptr;
    QString local, folder;
    // The sender of OnSyncStart is the running TSyncPocketPC itself. The pointer is used only
    // inside the exchange; the paths are copied into strings for the checks after it.
    sync.OnSyncStart = [&](void *sender) { flow = static_cast<TSyncPocketPC *>(sender); };
    sync.OnAllFilesRecieved = [&](void *, bool &) {
        local = flow->GetLocalFileName();
        folder = flow->GetLocalDataPath();
        EXPECT_TRUE(QFile::exists(local));
    };
    EXPECT_TRUE(sync.Execute(exImportExport));
    EXPECT_NE(folder, QDir::tempPath() + QLatin1Char('/'));
    // The folder is returned with its closing slash, so the file name is appended directly.
    EXPECT_EQ(local, folder + QStringLiteral("SyncData.xml"));
    // The folder went with the exchange.
    EXPECT_FALSE(QFileInfo::exists(folder));

    // Two flows of the same component must not share a folder, or they would write the same
    // SyncData.xml.
    TSyncPocketPC one(sync), two(sync);
    EXPECT_NE(one.GetLocalDataPath(), two.GetLocalDataPath());
    // The mask keeps only the read and write rights of group and others, and none of them may be
    // set.
    EXPECT_EQ(QFileInfo(one.GetLocalDataPath()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                                                  QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    EXPECT_EQ(one.GetRemoteFileName(), deviceFolder + QStringLiteral("/Data/SyncData.xml"));
}
