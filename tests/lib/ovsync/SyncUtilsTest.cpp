#include "lib/ovsync/SyncUtils.h"

#include "tests/lib/ovsync/SyncFixture.h"

#include <QDateTime>
#include <QLabel>

using namespace SyncFixture;
using TestSupport::MessageOf;

namespace {

struct TSyncTest : testing::Test {
    void SetUp() override
    {
        TestSupport::PinFormatSettings();
        db = WorkDatabase(QStringLiteral("SyncDB"));
        sync.DatabaseName = QStringLiteral("SyncDB");
        sync.Now = [] { return At(2005, 3, 7, 14, 5, 30); };
    }
    std::unique_ptr<TDatabase> db;
    TSyncUtility sync;
};

} // namespace

TEST_F(TSyncTest, TheLogCutsLongLinesIndentsAndReportsEachItem)
{
    QStringList reported;
    sync.OnLog = [&](void *sender, const QString &text) {
        EXPECT_EQ(sender, &sync);
        reported << text;
    };
    sync.AddLog(QString(250, QLatin1Char('x')));
    ASSERT_EQ(sync.Log().Count(), 1);
    const QString prefix = QStringLiteral("07/03/05 14:05: ");
    EXPECT_EQ(sync.Log().Strings(0), prefix + QString(120, 'x') + "\r\n" + prefix + "  " + QString(118, 'x') + "\r\n" + prefix +
                                         "  " + QString(12, 'x'));
    sync.LogIndent(-1);
    EXPECT_EQ(sync.Indent(), 0);
    sync.LogIndent(1);
    sync.AddLog(QStringLiteral("one\ntwo"));
    EXPECT_EQ(sync.Log().Strings(1), prefix + "    one\r\n" + prefix + "    two");
    EXPECT_EQ(reported.last(), QStringLiteral("    one\r\ntwo"));
    sync.LogIndent(-3);
    EXPECT_EQ(sync.Indent(), 0);

    sync.AddLog(QStringLiteral("Tasks"), QStringLiteral("SELECT 1"), QStringLiteral("SELECT 2"), Exception(QStringLiteral("bad")));
    EXPECT_EQ(LogTexts(sync).mid(2), QStringList({"Error in \"Tasks\" - bad", "Source SQL: SELECT 1", "Destination SQL: SELECT 2"}));

    TSyncProgress window;
    sync.SetProgress(&window);
    sync.UpdateStatus(QStringLiteral("Halfway"));
    EXPECT_EQ(window.Info(), QStringLiteral("Halfway"));
    EXPECT_EQ(LogTexts(sync).last(), QStringLiteral("Halfway"));
    sync.SetProgress(nullptr);
}

TEST_F(TSyncTest, ArchivesAreNamedByDeviceAndOnlyOldArchivesExpire)
{
    const QString folder = CleanFolder(QStringLiteral("archives"));
    const QString source = Sandbox(QStringLiteral("archive-source.xml"));
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<root/>");
    f.close();

    sync.SetArchiveFolder(folder);
    EXPECT_EQ(sync.ArchiveFolder(), folder + QLatin1Char('/'));
    sync.ArchiveDaysToKeep = 1;
    sync.Archive(source, QStringLiteral("User1"));
    EXPECT_EQ(LogTexts(sync).last(), QStringLiteral("Archiving is disabled"));
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());

    // Old files: an archive, a name starting with ".", a folder, another kind of file.
    const QDateTime old = QDateTime::currentDateTime().addDays(-10);
    for (const QString &name : {QStringLiteral("Archive-Palm_2000-01-01_00-00-00.xml"), QStringLiteral(".Archive-x.xml"),
                                QStringLiteral("notes.xml")}) {
        QFile file(folder + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.setFileTime(old, QFileDevice::FileModificationTime);
    }
    QDir(folder).mkdir(QStringLiteral("Archive-folder.xml"));
    {
        QFile fresh(folder + QStringLiteral("/Archive-PPC_2005-03-06_10-00-00.xml"));
        ASSERT_TRUE(fresh.open(QIODevice::WriteOnly));
    }
    sync.ArchiveDaysToKeep = 2;
    sync.Now = [] { return SysUtils::Now(); };
    sync.DeleteOldFiles(folder + QStringLiteral("/Archive-*.xml"), 2);
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              QStringList({".Archive-x.xml", "Archive-PPC_2005-03-06_10-00-00.xml", "Archive-folder.xml", "notes.xml"}));
    EXPECT_EQ(LogTexts(sync).last(), QStringLiteral("Deleted expired archive Archive-Palm_2000-01-01_00-00-00.xml"));

    sync.Now = [] { return At(2005, 3, 7, 14, 5, 30); };
    const struct {
        TSyncHardware Kind;
        QString Name, File;
    } cases[] = {{shPalm, "User1", "Archive-Palm_2005-03-07_14-05-30_User1.xml"},
                 {shPocketPC, "", "Archive-PPC_2005-03-07_14-05-30.xml"},
                 {shCitrix, "", "Archive-Citrix_2005-03-07_14-05-30.xml"},
                 {TSyncHardware(7), "x", "Archive-UnknownHardware_2005-03-07_14-05-30_x.xml"}};
    for (const auto &c : cases) {
        sync.Hardware = c.Kind;
        sync.Archive(source, c.Name);
        EXPECT_TRUE(QFile::exists(folder + QLatin1Char('/') + c.File)) << c.File.toStdString();
        EXPECT_EQ(TestSupport::FileBytes(folder + QLatin1Char('/') + c.File), QByteArray("<root/>"));
    }
    // The expiry pass of an archive removes an old archive the same way.
    {
        QFile file(folder + QStringLiteral("/Archive-Citrix_1999-01-01_00-00-00.xml"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.setFileTime(old, QFileDevice::FileModificationTime);
    }
    sync.Now = [] { return SysUtils::Now(); };
    sync.Hardware = shCitrix;
    sync.Archive(source, QString());
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/Archive-Citrix_1999-01-01_00-00-00.xml")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/notes.xml")));

    // A table archive goes through a scratch file that does not stay.
    db->Execute(QStringLiteral("INSERT INTO PaddockRecords (PaddockRecordID, Description) VALUES (1, 'a')"));
    const int before = int(QDir(folder).entryList(QDir::Files).size());
    TStringList tables{QStringLiteral("PaddockRecords")};
    sync.Archive(tables, QStringLiteral("T"));
    EXPECT_EQ(int(QDir(folder).entryList(QDir::Files).size()), before + 1);
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("Archive-Citrix_*_T.xml")}, QDir::Files).size() == 1);

    sync.SetArchiveFolder(QString());
    sync.ArchiveDaysToKeep = 30;
    sync.Archive(source, QString());
    EXPECT_EQ(LogTexts(sync).last(), QStringLiteral("Archiving is disabled"));
}

TEST_F(TSyncTest, TheTableListLeavesOutLinksAndTheServicesNameTheirFailures)
{
    for (const QString &t : {QStringLiteral("ZLNK_TASKS"), QStringLiteral("zlnk_x"), QStringLiteral("TASKS")})
        db->Execute(QStringLiteral("CREATE TABLE %1 (A LONG)").arg(t));
    TStringList all, own;
    sync.PopulateTableList(all);
    sync.PopulateTableList(own, ptNotPrefixed);
    EXPECT_GE(all.IndexOf(QStringLiteral("zlnk_x")), 0);
    EXPECT_GE(all.IndexOf(QStringLiteral("ZLNK_TASKS")), 0);
    EXPECT_LT(own.IndexOf(QStringLiteral("zlnk_x")), 0);
    EXPECT_LT(own.IndexOf(QStringLiteral("ZLNK_TASKS")), 0);
    EXPECT_GE(own.IndexOf(QStringLiteral("TASKS")), 0);
    EXPECT_EQ(all.Count(), own.Count() + 2);

    TSyncUtility lost;
    lost.DatabaseName = QStringLiteral("NoSuchDB");
    EXPECT_EQ(MessageOf([&] { lost.GetDatabase(); }), QStringLiteral("Unable to locate database \"NoSuchDB\""));
    TStringList list;
    EXPECT_TRUE(MessageOf([&] { lost.PopulateTableList(list); }).startsWith(QStringLiteral("Error getting table list from \"NoSuchDB\", ")));

    auto device = std::make_shared<TFolderDevice>();
    device->Processes = {QStringLiteral("Farm.exe")};
    sync.RemoteAccess = device;
    EXPECT_TRUE(sync.IsPocketPCAppRunning(QStringLiteral("Farm.exe")));
    EXPECT_FALSE(sync.IsPocketPCAppRunning(QStringLiteral("Other.exe")));
    sync.RemoteAccess = std::make_shared<TUnavailableRemoteAccess>();
    EXPECT_EQ(MessageOf([&] { sync.IsPocketPCAppRunning(QStringLiteral("Farm.exe")); }),
              QStringLiteral("Unable to determine if Farm.exe is running on your PocketPC.\r\nCheck that the handheld is "
                             "connected. Error was \"Hand-held synchronisation is not available on this system.\""));
}

TEST_F(TSyncTest, ExecuteEmptiesTheIncomingTablesBeforeRefusingWhatItCannotRun)
{
    db->Execute(QStringLiteral("INSERT INTO PaddockRecords (PaddockRecordID) VALUES (1)"));
    sync.TablesToImport().Add(QStringLiteral("PaddockRecords"));
    sync.Hardware = shCitrix;
    try {
        sync.Execute(exImport);
        ADD_FAILURE() << "no exception";
    } catch (const EUnsupportedSyncHardware &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("2"));
    }
    EXPECT_EQ(sync.ExecuteMode(), exImport);
    EXPECT_EQ(Rows(QStringLiteral("SyncDB"), QStringLiteral("SELECT count(*) FROM PaddockRecords")), QStringList({"0"}));
    EXPECT_EQ(LogTexts(sync).first(), QStringLiteral("NOTE: No event to handle received files is defined."));

    sync.Hardware = shPalm;
    EXPECT_EQ(MessageOf([&] { sync.Execute(exImport); }), QStringLiteral("No CreatorID specified."));
    sync.CreatorID = QStringLiteral("ABCD");
    sync.TablePrefix.clear();
    EXPECT_EQ(MessageOf([&] { sync.Execute(exImport); }), QStringLiteral("Palm sync must specify a table prefix."));
    EXPECT_EQ(sync.CreatorIDList().Count(), 1);
}

TEST_F(TSyncTest, WithoutADeviceLayerEachFlowEndsWithTheNotAvailableText)
{
    TMessages messages;
    sync.CreatorID = QStringLiteral("ABCD");
    int finished = 0;
    sync.OnSyncFinish = [&](void *) { ++finished; };
    sync.Hardware = shPalm;
    EXPECT_EQ(MessageOf([&] { sync.Execute(exImportExport); }), QStringLiteral("Hand-held synchronisation is not available on this system."));
    EXPECT_EQ(LogTexts(sync).last(), QStringLiteral("Failed: Hand-held synchronisation is not available on this system."));
    sync.Hardware = shPocketPC;
    sync.OnAllFilesRecieved = [](void *, bool &) {};
    EXPECT_FALSE(sync.Execute(exImportExport));
    EXPECT_EQ(messages.Shown, QStringList({"Sync failed - Hand-held synchronisation is not available on this system."}));
    EXPECT_EQ(finished, 2);
}
