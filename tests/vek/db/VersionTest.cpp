// The configuration file reader over written files, the registry features and the "Ver" settings.
#include "tests/support/KilledWriter.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/db/GlobalFixture.h"

#include <QDir>
#include <QFile>

namespace {

// Configuration files are written to a program folder of the test's own, read with
// ExtractVersionInfo and checked through the shared version flags. That call also publishes
// features to the registry and completes a file whose last closing tag is missing.
// WriteVersionInfoToConfig then stores the flags as "Ver" settings, so a test has to extract
// before it writes. The flags and company flags are global, and each extraction has to bring them
// to a known state.
class VersionFile : public TGlobalFixture {
protected:
    // The order is fixed: the base fixture provides Dir(), the folder must exist before a file can
    // be written in it, and the program folder must be set before anything is extracted. No
    // configuration file is created, so a test that writes none gets the case of a missing file.
    void SetUp() override
    {
        TGlobalFixture::SetUp();
        QDir(Dir()).mkdir(QStringLiteral("prog"));
        Global::SetProgramFolder(ProgramDir());
    }
    QString ProgramDir() const { return Dir() + QStringLiteral("/prog"); }
    QString ConfigFile() const { return ProgramDir() + QStringLiteral("/VEKExe.config"); }

    // With closed false only the final </Function> is left out; </Config> is still written, so the
    // elements themselves are complete. Truncating lets one test write several files in turn
    // without remains of a longer one.
    void WriteConfig(const QString &elements, bool closed = true)
    {
        QFile f(ConfigFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(("<?xml version=\"1.0\"?>\r\n<Function>\r\n <Config>\r\n" + elements + "\r\n </Config>\r\n" +
                 (closed ? QStringLiteral("</Function>\r\n") : QString()))
                    .toUtf8());
    }
};

// Builds an element that switches a feature on, such as <UseSA>1</UseSA>.
QString On(const char *name)
{
    return QStringLiteral("<%1>1</%1>").arg(QString::fromLatin1(name));
}

} // namespace

TEST_F(VersionFile, MissingFileKeepsTheStartValuesAndPublishesThem)
{
    // Set before the extraction, to see whether it survives when there is no file.
    Version::CompanyFlags()[0] = true;
    Version::ExtractVersionInfo();
    const auto &f = Version::Flags();
    EXPECT_TRUE(f.Mapping);
    EXPECT_TRUE(f.UsePrecisionMaps);
    // Joined with "or", so one flag that is wrongly on is enough to fail.
    EXPECT_FALSE(f.UseLivestock || f.UseViticulture || f.UseCropOnly || f.UseEnterprise || f.LiteEdition ||
                 f.UseMultiClient || f.Horticulture);
    EXPECT_EQ(f.ExeTarget, 0);
    // Company flags are only reset by a file that is read.
    EXPECT_TRUE(Version::CompanyFlags()[0]);
    const QString key = QStringLiteral("\\Software\\Olvenmar\\VEK\\");
    // In these registry checks the default is the opposite of the expected value, or -1 for
    // numbers, so a value that was never published cannot pass for a correct one.
    EXPECT_TRUE(Global::GetRegistryBoolean(HKEY_LOCAL_MACHINE, key, QStringLiteral("FeatureCropping"), false));
    EXPECT_TRUE(Global::GetRegistryBoolean(HKEY_LOCAL_MACHINE, key, QStringLiteral("FeatureHollowfen"), false));
    EXPECT_FALSE(Global::GetRegistryBoolean(HKEY_LOCAL_MACHINE, key, QStringLiteral("FeatureLivestock"), true));
    EXPECT_EQ(
        Global::GetRegistryInteger(HKEY_LOCAL_MACHINE, key, QStringLiteral("FeaturePaddockCostsAllocationMode"), -1),
        1);
    EXPECT_EQ(Global::GetRegistryInteger(HKEY_LOCAL_MACHINE, QStringLiteral("\\SOFTWARE\\Olvenmar\\Vek"),
                                         QStringLiteral("FeatureAreaSelectionMode"), -1),
              0);
}

// Some flags are copied from the file and others are derived from them, and an edition can
// override what the file says. Each case gives the elements and a condition over the resulting
// flags.
TEST_F(VersionFile, EditionsAndTheirDerivedFlags)
{
    using F = Version::TVersionFlags;
    struct Case {
        QString elements;
        std::function<bool(const F &)> check;
        const char *what;
    };
    // An edition wins over single elements: UseVitOnly turns UseCropOnly on although the file says
    // 0, and UseCropOnly alone means target 3 with multi-client and precision maps off although
    // the file has them on. Text that is not a number, such as "x", gives target 0.
    const Case cases[] = {
        {On("UseVitOnly") + "<UseCropOnly>0</UseCropOnly><UseLivestock>0</UseLivestock>",
         [](const F &f) {
             return f.UseViticulture && f.UseCropOnly && f.ExeTarget == 2 && !f.LiteEdition && f.Horticulture &&
                    !f.UseLivestock && f.VitiSpecific;
         },
         "viticulture only"},
        {On("UseCropOnly") + On("UseMultiClient") + On("UsePrecisionMaps"),
         [](const F &f) { return f.LiteEdition && f.ExeTarget == 3 && !f.UseMultiClient && !f.UsePrecisionMaps; },
         "lite"},
        {On("UseEnterprise") + On("UseNet") + "<AccessMode>2</AccessMode>",
         [](const F &f) {
             // UseEnterprise switches UseNet and both network flags off but keeps the access mode
             // 2 from the file. In the next case, with UseNet alone, the same element ends as 0.
             return f.EnterpriseOrMidTier && !f.UseNet && !f.Network1 && !f.Network2 && f.AccessMode == 2;
         },
         "enterprise"},
        {On("UseNet") + "<AccessMode>2</AccessMode>",
         [](const F &f) { return f.UseNet && f.Network1 && f.Network2 && f.AccessMode == 0; }, "network"},
        {"<ExeTarget>x</ExeTarget>", [](const F &f) { return f.ExeTarget == 0 && !f.UseTalmerend; }, "target x"},
        {"<ExeTarget>2</ExeTarget>", [](const F &f) { return f.ExeTarget == 2 && f.UseTalmerend && f.Horticulture; },
         "target 2"},
        {On("UseEnterprise") + "<VEKRemote><Active>1</Active><Mode>server</Mode></VEKRemote>",
         [](const F &f) { return f.RemoteActive && f.RemoteMode == 0; }, "remote lower case"},
        {On("UseEnterprise") + "<VEKRemote><Active>1</Active><Mode>Server</Mode></VEKRemote>",
         [](const F &f) { return f.RemoteActive && f.RemoteMode == 2; }, "server"},
        {On("UseKZQ") + "<VEKRemote><Active>1</Active><Mode>Server</Mode></VEKRemote>",
         [](const F &f) { return !f.RemoteActive && f.EnterpriseOrMidTier; }, "remote needs enterprise"},
        {On("UseLivestock") + On("UseSA") + "<UseDataMerging>yes</UseDataMerging>",
         [](const F &f) {
             // "yes" does not count as on. UsePrecisionMaps, which is true without a file, is
             // false here although the file does not mention it.
             return f.UseLivestock && f.LivestockEdition && f.LivestockWithAnimals && !f.UseDataMerging &&
                    !f.UsePrecisionMaps;
         },
         "livestock"},
    };
    // The cases share the global flags and run one after another, so a flag left over from the
    // case before would show up as a failure.
    for (const Case &c : cases) {
        WriteConfig(c.elements);
        // Switched on before each extraction, so that the later check proves the reset by a file
        // that is read.
        Version::CompanyFlags()[3] = true;
        Version::ExtractVersionInfo();
        EXPECT_TRUE(c.check(Version::Flags())) << c.what;
        EXPECT_FALSE(Version::CompanyFlags()[3]) << c.what;
    }
}

// A missing closing tag is repaired and not refused. The first half checks that the repair reaches
// the disk, the second that reading does not depend on it.
TEST_F(VersionFile, AnUnclosedFileIsClosedAndAReadOnlyFolderDoesNotStopIt)
{
    WriteConfig(On("UseLivestock"), false);
    Version::ExtractVersionInfo();
    EXPECT_TRUE(Version::Flags().UseLivestock);
    // The added line is stored in the file itself, with its leading space and line end, so a later
    // start finds the file complete.
    EXPECT_TRUE(TestSupport::FileBytes(ConfigFile()).endsWith(" </Function>\r\n"));

    // The program folder cannot be written (a saver that fails, since tests may run as root): the closed text
    // is still read.
    WriteConfig(On("UseSA"), false);
    // A different element from the first half, so that UseSA being on can only come from this
    // second file.
    const QByteArray before = TestSupport::FileBytes(ConfigFile());
    int saves = 0;
    // Takes the place of the routine that saves the file. Returning false reports a failed save,
    // and nothing is written to disk.
    Registry::Entry<Version::TConfigSaver>() = [&saves](const QString &, const QByteArray &text) {
        ++saves;
        EXPECT_TRUE(text.endsWith(" </Function>\r\n"));
        return false;
    };
    Version::ExtractVersionInfo();
    // The saver refers to the local counter by reference, so it must be removed before this test
    // ends; a later extraction would otherwise call it with a dead variable.
    Registry::Entry<Version::TConfigSaver>() = nullptr;
    // One attempt and no retry.
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(Version::Flags().UseSA);
    // After the failed save the file still has its old, unclosed content.
    EXPECT_EQ(TestSupport::FileBytes(ConfigFile()), before);
}

TEST_F(VersionFile, ClosingTheFileIsAllOrNothingWhenTheWriterDiesHalfWay)
{
    WriteConfig(On("UseLivestock"), false);
    // Kept to compare byte for byte, since a partly written tag would be easy to miss otherwise.
    const QByteArray before = TestSupport::FileBytes(ConfigFile());
    // The closed text is a few bytes longer than the file: the writer dies just past the old length.
    EXPECT_TRUE(TestSupport::KilledWhileWriting(before.size() + 4, [] { Version::ExtractVersionInfo(); }));
    // The added line is 14 bytes long and the writer stops 4 bytes past the old length, so a write
    // straight into the file would leave a broken tag here.
    EXPECT_EQ(TestSupport::FileBytes(ConfigFile()), before);
    // The interrupted attempt must leave nothing behind that hinders the next one.
    Version::ExtractVersionInfo();
    EXPECT_TRUE(TestSupport::FileBytes(ConfigFile()).endsWith(" </Function>\r\n"));
}

TEST_F(VersionFile, MalformedFileRaisesTheParserError)
{
    QFile f(ConfigFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The closing </Function> is there, so this is not the case that gets repaired: UseSA is left
    // open inside Config.
    f.write("<Function><Config><UseSA>1</Config></Function>");
    // Closed before the extraction, so that the buffered text is on disk when it is read.
    f.close();
    // The parser's wording is not fixed here; any exception passes, and only the text that
    // MessageOf gives without one fails.
    EXPECT_NE(TestSupport::MessageOf([] { Version::ExtractVersionInfo(); }), QStringLiteral("<no exception>"));
}

TEST_F(VersionFile, VersionSettingsReplaceTheOldOnes)
{
    // Mode and database are set before the settings are written or read through ConfigFiler.
    ConfigFiler::SetConfigMode(ConfigFiler::cmQueries);
    ConfigFiler::SetConfigDatabase(3, QStringLiteral("VekLocal"));
    // This domain is not among those written now, so it has to disappear. VerKZQ below is still in
    // use, so its old value has to be replaced.
    Exec(QStringLiteral("INSERT INTO Config (Domain, ClientID, Value1) VALUES ('VerVersionIndex', -2, '5')"));
    Exec(QStringLiteral("INSERT INTO Config (Domain, ClientID, Value1) VALUES ('VerKZQ', -2, 'old')"));
    WriteConfig(On("UseCropOnly"));
    Version::ExtractVersionInfo();
    Version::WriteVersionInfoToConfig();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Config WHERE Domain = 'VerVersionIndex'")),
              QStringLiteral("0"));
    EXPECT_EQ(ConfigFiler::GetConfigString(6, QStringLiteral("VerVersionDate"), QString()),
              QStringLiteral("9/07/2012"));
    EXPECT_EQ(ConfigFiler::GetConfigString(6, QStringLiteral("VerVersion"), QString()), QStringLiteral("729"));
    // Follows from UseCropOnly in the file, which makes the lite edition and also switches
    // precision mapping off.
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(6, QStringLiteral("VerLiteEdition"), false));
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(6, QStringLiteral("VerMapping"), false));
    // The default is true here and in the next check, so false must have been stored and is not
    // just the answer for a missing setting.
    EXPECT_FALSE(ConfigFiler::GetConfigBoolean(6, QStringLiteral("VerPrecMapping"), true));
    EXPECT_FALSE(ConfigFiler::GetConfigBoolean(6, QStringLiteral("VerKZQ"), true));
    // In the program's SQL the star is the wildcard, so this counts all settings whose domain
    // begins with "Ver": the full set is 19.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Config WHERE Domain LIKE 'Ver*'")), QStringLiteral("19"));
}

// A start that finds the version settings as the last one left them writes nothing, in each place the settings
// may be kept; one that finds them changed (an old value, an old domain) writes them as before.
TEST_F(VersionFile, AStartFindingTheSettingsWrittenLeavesThemAsTheyWere)
{
    // Takes a picture of the settings for comparison before and after a start. The rows are
    // sorted, so that being rewritten in another order makes no difference.
    const auto rows = [this] {
        TovQuery query;
        query.SetDatabaseName(QStringLiteral("VekLocal"));
        query.SetSQL(QStringLiteral("SELECT Domain, UserName, ClientID, Value1, Value2 FROM Config "
                                    "ORDER BY Domain, ClientID"));
        query.Open();
        QStringList all;
        for (query.First(); !query.Eof(); query.Next()) {
            QStringList row;
            for (int i = 0; i < query.FieldCount(); ++i)
                row << (query.Field(i)->IsNull() ? QStringLiteral("<null>") : query.Field(i)->AsString());
            all << row.join(QLatin1Char('|'));
        }
        // Also read through ConfigFiler, because in the registry case the settings are not kept in
        // the table and the rows alone would not show them.
        for (const char *domain : {"VerVersion", "VerKZQ", "VerMapping"})
            all << ConfigFiler::GetConfigString(3, QString::fromLatin1(domain), QStringLiteral("<unset>"));
        return all;
    };
    // Writes to the table, counted past the data layer.
    const auto writes = [this] { return RawScalar(ClientFile(), "SELECT Count(*) FROM ConfigWrites"); };
    // A start that deletes the settings and inserts the same ones again leaves equal rows, so
    // comparing them is not enough. The triggers log each insert, delete and update, which makes
    // such a rewrite visible.
    RawSQL(ClientFile(), QStringLiteral("CREATE TABLE ConfigWrites (Kind TEXT);"
                                        "CREATE TRIGGER ConfigInserted AFTER INSERT ON Config BEGIN "
                                        "INSERT INTO ConfigWrites VALUES ('insert'); END;"
                                        "CREATE TRIGGER ConfigDeleted AFTER DELETE ON Config BEGIN "
                                        "INSERT INTO ConfigWrites VALUES ('delete'); END;"
                                        "CREATE TRIGGER ConfigUpdated AFTER UPDATE ON Config BEGIN "
                                        "INSERT INTO ConfigWrites VALUES ('update'); END;"));
    struct Case {
        ConfigFiler::TConfigMode mode;
        QString database;
        bool skipsTheWrite;
    };
    // The registry case does not claim a skipped write: the triggers see the Config table only, so
    // there just the settings are compared.
    const Case cases[] = {{ConfigFiler::cmTables, QStringLiteral("VekLocal"), true},
                          {ConfigFiler::cmQueries, QStringLiteral("VekLocal"), true},
                          {ConfigFiler::cmTables, QStringLiteral("\\HKLM\\Software\\Olvenmar\\VEK\\Settings"), false}};
    // Extracted once for all cases, since the flags stay the same and only the place of storage
    // changes.
    WriteConfig(On("UseCropOnly"));
    Version::ExtractVersionInfo();
    for (const Case &c : cases) {
        SCOPED_TRACE(QString(c.database + (c.mode == ConfigFiler::cmTables ? " tables" : " queries")).toStdString());
        // Each case starts from the same two rows: an outdated version setting, and a foreign one
        // that must survive.
        Exec(QStringLiteral("DELETE FROM Config"));
        Exec(QStringLiteral("INSERT INTO Config (Domain, ClientID, Value1) VALUES ('VerKZQ', -2, 'old')"));
        Exec(QStringLiteral("INSERT INTO Config (Domain, ClientID, Value1) VALUES ('Other', 3, 'kept')"));
        ConfigFiler::SetConfigMode(c.mode);
        ConfigFiler::SetConfigDatabase(3, c.database);
        // The first start finds an old value and has to write; its result is the state that the
        // later starts are measured against.
        Version::WriteVersionInfoToConfig();
        const QStringList first = rows();
        EXPECT_FALSE(first.contains(QStringLiteral("VerKZQ|<null>|-2|old|<null>")));
        EXPECT_TRUE(first.contains(QStringLiteral("Other|<null>|3|kept|<null>")));
        // Clears the log of the first write, so that only the second start is counted.
        RawSQL(ClientFile(), QStringLiteral("DELETE FROM ConfigWrites"));
        Version::WriteVersionInfoToConfig();
        EXPECT_EQ(rows(), first);
        // An old domain among them makes the next start write the lot again.
        if (c.skipsTheWrite) {
            EXPECT_EQ(writes(), QStringLiteral("0"));
            Exec(QStringLiteral("INSERT INTO Config (Domain, ClientID, Value1) VALUES ('VerVersionIndex', -2, '5')"));
            // The insert just made was logged by the trigger as well, so the log is emptied again;
            // otherwise the count below would be 20.
            RawSQL(ClientFile(), QStringLiteral("DELETE FROM ConfigWrites"));
            Version::WriteVersionInfoToConfig();
            EXPECT_EQ(rows(), first);
            // One outdated domain is enough to have the full set of 19 written again, not just the
            // stray row removed.
            EXPECT_EQ(RawScalar(ClientFile(), "SELECT Count(*) FROM ConfigWrites WHERE Kind = 'insert'"),
                      QStringLiteral("19"));
        }
    }
}
