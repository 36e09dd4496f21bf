// The configuration file: written from scratch, updated in place, read back by the program, its modes, a failed
// write and a writer killed half-way.
#include "tests/lib/vekutil/InstallFixture.h"

#include "lib/vekutil/ProgramConfig.h"
#include "tests/support/KilledWriter.h"
#include "tests/support/TestSupport.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/Version.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Works on one configuration file in the test's own folder. The helpers set up its raw content,
// run the writer and read back the bytes and permissions.
class ProgramConfigFile : public TInstallTest {
protected:
    QString File() const { return Dir() + QStringLiteral("/VEKExe.config"); }
    void WriteRaw(const QByteArray &Bytes) const
    {
        QFile f(File());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(Bytes);
    }
    // Adds S555 only when the block lacks it, so the same block can be written twice without a
    // duplicate slot.
    int Write(TBlock &b) const
    {
        if (b.Get("S555").isEmpty())
            b.Put("S555", File());
        return ProgramConfig::WriteProgramConfig(&b.Block);
    }
    QByteArray Bytes() const { return TestSupport::FileBytes(File()); }
    // Gives the permission bits alone, or -1 when the file cannot be examined, a value no expected
    // mode can equal.
    int Mode() const
    {
        struct stat st {};
        return ::stat(QFile::encodeName(File()).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    }
};

// The exact result of PutScratchChoices. Four flags are 1, one for each variable set to a capital
// "A". Empty settings shrink to a single tag such as CompanyName, and the ampersand in "Vek & Co"
// is escaped. The order of elements and the CRLF line ends count as well, since the comparison is
// by bytes.
const char kFromScratch[] = "<?xml version=\"1.0\"?>\r\n"
                            "<Function Name=\"VEKEXEConfig\">\r\n"
                            "  <Config>\r\n"
                            "    <UseSentrova>0</UseSentrova>\r\n"
                            "    <UseViticulture>1</UseViticulture>\r\n"
                            "    <UseTalmerend>0</UseTalmerend>\r\n"
                            "    <UseCropOnly>0</UseCropOnly>\r\n"
                            "    <UseStandard>0</UseStandard>\r\n"
                            "    <UseKZQ>0</UseKZQ>\r\n"
                            "    <UseEnterprise>0</UseEnterprise>\r\n"
                            "    <UseMSSQL>1</UseMSSQL>\r\n"
                            "    <UseCrop>0</UseCrop>\r\n"
                            "    <UseMapping>1</UseMapping>\r\n"
                            "    <UsePrecisionMaps>0</UsePrecisionMaps>\r\n"
                            "    <UseLivestock>1</UseLivestock>\r\n"
                            "    <UseSA>0</UseSA>\r\n"
                            "    <UseMultiClient>0</UseMultiClient>\r\n"
                            "    <UseNet>0</UseNet>\r\n"
                            "    <AccessMode>0</AccessMode>\r\n"
                            "    <UseHarvestTests>0</UseHarvestTests>\r\n"
                            "    <UseMacadamia>0</UseMacadamia>\r\n"
                            "    <CompanySettings>\r\n"
                            "      <CompanyName/>\r\n"
                            "      <AcceptanceMode/>\r\n"
                            "      <UseVirtualDateMode>0</UseVirtualDateMode>\r\n"
                            "    </CompanySettings>\r\n"
                            "    <DatabaseSettings>\r\n"
                            "      <Server>FARM\\SQL</Server>\r\n"
                            "      <AuthMode>1</AuthMode>\r\n"
                            "      <VEKDatabase>Vek &amp; Co</VEKDatabase>\r\n"
                            "      <VEKMappingDatabase>VekMap</VEKMappingDatabase>\r\n"
                            "      <VEKCandBDatabase>VekCB</VEKCandBDatabase>\r\n"
                            "      <VEKQueries>VekQ</VEKQueries>\r\n"
                            "      <VEKKestrabase>Kb</VEKKestrabase>\r\n"
                            "    </DatabaseSettings>\r\n"
                            "    <ServerSettings>\r\n"
                            "      <Server>DC1</Server>\r\n"
                            "      <Domain>FARMS</Domain>\r\n"
                            "      <VekAdminRole>Admins</VekAdminRole>\r\n"
                            "      <VekDataEntryRole>Entry</VekDataEntryRole>\r\n"
                            "      <VekReporterRole>Reports</VekReporterRole>\r\n"
                            "    </ServerSettings>\r\n"
                            "  </Config>\r\n"
                            "</Function>\r\n";

void PutScratchChoices(TBlock &b)
{
    b.Put("S8808", QStringLiteral("a")); // lower case: not selected
    b.Put("S8787", QStringLiteral("A"));
    b.Put("S8807", QStringLiteral("A")); // the server alone: UseMSSQL without the editions
    b.Put("S8811", QStringLiteral("A"));
    b.Put("S9512", QStringLiteral("A"));
    b.Put("S8792", QStringLiteral("FARM\\SQL"));
    // 1 stands for Windows authentication. The login set in the next two variables must therefore
    // not appear in the file at all.
    b.Put("S8793", QStringLiteral("1"));
    b.Put("S8804", QStringLiteral("sa"));
    b.Put("S8805", QStringLiteral("secret"));
    b.Put("S8794", QStringLiteral("Vek & Co"));
    b.Put("S8795", QStringLiteral("VekMap"));
    b.Put("S8796", QStringLiteral("VekCB"));
    b.Put("S8797", QStringLiteral("VekQ"));
    b.Put("S8798", QStringLiteral("Kb"));
    b.Put("S8799", QStringLiteral("DC1"));
    b.Put("S8800", QStringLiteral("FARMS"));
    b.Put("S8801", QStringLiteral("Admins"));
    b.Put("S8802", QStringLiteral("Entry"));
    b.Put("S8803", QStringLiteral("Reports"));
}

} // namespace

TEST_F(ProgramConfigFile, AFileFromScratchHasTheWholeTreeInOrder)
{
    TBlock b;
    PutScratchChoices(b);
    ASSERT_EQ(Write(b), 0);
    EXPECT_EQ(Bytes(), QByteArray(kFromScratch));
    EXPECT_EQ(Mode(), 0644);
    EXPECT_TRUE(Warnings.isEmpty());
    // Nothing is left beside it.
    EXPECT_EQ(QDir(Dir()).entryList(QDir::Files), QStringList{QStringLiteral("VEKExe.config")});
}

TEST_F(ProgramConfigFile, AnExistingFileIsUpdatedInPlaceAndKeepsWhatTheWriterDoesNotName)
{
    // One space of indentation per level, an encoding in the declaration and elements the writer
    // does not know, so that a rewrite shows what is kept and what is normalised.
    WriteRaw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
             "<Function Name=\"VEKEXEConfig\">\r\n"
             " <Config>\r\n"
             "  <UseHarvestTests>1</UseHarvestTests>\r\n"
             "  <UseLivestock>0</UseLivestock>\r\n"
             "  <ExeTarget>2</ExeTarget>\r\n"
             "  <!-- set by hand -->\r\n"
             "  <DatabaseSettings>\r\n"
             "   <Server>old</Server>\r\n"
             "   <UserName>olduser</UserName>\r\n"
             "   <Password>oldpw</Password>\r\n"
             "   <Timeout>30</Timeout>\r\n"
             "  </DatabaseSettings>\r\n"
             " </Config>\r\n"
             "</Function>\r\n");
    TBlock b;
    // S8792 is left out on purpose: the existing server name "old" must then be emptied, not kept.
    // S8793 is 0, so the user name is written this time.
    b.Put("S9512", QStringLiteral("A"));
    b.Put("S8793", QStringLiteral("0"));
    b.Put("S8804", QStringLiteral("newuser"));
    b.Put("S8805", QStringLiteral("p<w>\"d'"));
    ASSERT_EQ(Write(b), 0);
    const QString text = QString::fromLatin1(Bytes());
    // An existing element keeps its place and an added one goes last; the flag set by hand stays.
    EXPECT_TRUE(text.startsWith(QStringLiteral("<?xml version=\"1.0\"?>\r\n<Function Name=\"VEKEXEConfig\">\r\n"
                                               "  <Config>\r\n    <UseHarvestTests>1</UseHarvestTests>\r\n"
                                               "    <UseLivestock>1</UseLivestock>\r\n"
                                               "    <ExeTarget>2</ExeTarget>\r\n"
                                               "    <!-- set by hand -->\r\n"
                                               "    <DatabaseSettings>\r\n"
                                               "      <Server/>\r\n"
                                               "      <UserName>newuser</UserName>\r\n"
                                               "      <Timeout>30</Timeout>\r\n"
                                               "      <AuthMode>0</AuthMode>\r\n")))
        << qPrintable(text);
    // The missing flags are added behind the existing elements, and the new CompanySettings
    // section follows the last of them.
    EXPECT_TRUE(text.contains(QStringLiteral("    <UseMacadamia>0</UseMacadamia>\r\n    <CompanySettings>")));
    EXPECT_EQ(text.count(QStringLiteral("<UseHarvestTests>")), 1);
    // The password is never written, and the one an older install left in the file is gone.
    EXPECT_FALSE(text.contains(QStringLiteral("Password")));
    EXPECT_FALSE(text.contains(QStringLiteral("oldpw")));
    // The password contains markup characters, so it would stand in the file in escaped form;
    // looking for the raw text alone would miss it.
    EXPECT_FALSE(text.contains(QStringLiteral("p&lt;w")));
    EXPECT_EQ(Mode(), 0644);

    // Rewritten for Windows authentication, the login goes.
    TBlock windows;
    // The same file again, with only the authentication mode in the block. UserName must be
    // removed, not merely emptied, while the unknown Timeout stays.
    windows.Put("S8793", QStringLiteral("1"));
    ASSERT_EQ(Write(windows), 0);
    const QString after = QString::fromLatin1(Bytes());
    EXPECT_FALSE(after.contains(QStringLiteral("UserName")));
    EXPECT_FALSE(after.contains(QStringLiteral("Password")));
    EXPECT_TRUE(after.contains(QStringLiteral("<Timeout>30</Timeout>")));
    EXPECT_EQ(Mode(), 0644);
}

TEST_F(ProgramConfigFile, AFileThatLostItsClosingTagIsRepairedOnDiskThenUpdated)
{
    // Complete except for the closing Function tag.
    const QByteArray cut = "<?xml version=\"1.0\"?>\r\n<Function Name=\"VEKEXEConfig\">\r\n <Config>\r\n"
                           "  <UseMacadamia>1</UseMacadamia>\r\n </Config>\r\n";
    WriteRaw(cut);
    TBlock b;
    b.Put("S8810", QStringLiteral("A"));
    ASSERT_EQ(Write(b), 0);
    const QString text = QString::fromLatin1(Bytes());
    // The value 1 proves that the old content was read after the repair: a file made from scratch
    // would have 0 here.
    EXPECT_TRUE(text.contains(QStringLiteral("<UseMacadamia>1</UseMacadamia>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<UseStandard>1</UseStandard>")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("</Function>\r\n")));

    // The repair is written before the update: a file the parser cannot take after it keeps the repair.
    WriteRaw(cut + "<Broken");
    TBlock again;
    EXPECT_EQ(Write(again), -1);
    // The list was not cleared, so a count of one also shows that the first, successful write gave
    // no warning.
    ASSERT_EQ(Warnings.size(), 1);
    EXPECT_EQ(Bytes(), cut + "<Broken </Function>");
}

// Takes the flags the whole way: from the installer's variables through the file to the program's
// own reader. An element name spelled differently on the two sides would show here, but not in a
// test of the bytes.
TEST_F(ProgramConfigFile, TheProgramReadsBackTheFlagsWritten)
{
    struct Case {
        const char *What;
        std::vector<const char *> Selected;
        bool Viticulture, CropOnly, Livestock, Enterprise, MultiClient, Net, PrecisionMaps;
    };
    // S4597 stands in two rows: Net reads back true beside S9512 and S12992, but false beside
    // S8790, which selects enterprise.
    const Case cases[] = {
        {"viticulture", {"S8787", "S5234"}, true, true, false, false, false, false, true},
        {"livestock, several clients, network", {"S9512", "S12992", "S4597"}, false, false, true, false, true, true,
         false},
        {"enterprise is never a network client", {"S8790", "S4597"}, false, false, false, true, false, false, false},
    };
    Global::SetProgramFolder(Dir());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        // Each row starts without a file, so nothing from the previous row can be carried over.
        QFile::remove(File());
        TBlock b;
        for (const char *name : c.Selected)
            b.Put(name, QStringLiteral("A"));
        ASSERT_EQ(Write(b), 0);
        // The program's flags are filled by this call, so it must come after the write and before
        // the flags are looked at.
        Version::ExtractVersionInfo();
        const auto &f = Version::Flags();
        EXPECT_EQ(f.UseViticulture, c.Viticulture);
        EXPECT_EQ(f.UseCropOnly, c.CropOnly);
        EXPECT_EQ(f.UseLivestock, c.Livestock);
        EXPECT_EQ(f.UseEnterprise, c.Enterprise);
        EXPECT_EQ(f.UseMultiClient, c.MultiClient);
        EXPECT_EQ(f.UseNet, c.Net);
        EXPECT_EQ(f.UsePrecisionMaps, c.PrecisionMaps);
    }
}

// A file that holds a password is readable by its owner and the named group alone: mode 0640
// instead of the usual 0644.
TEST_F(ProgramConfigFile, AFileWithAPasswordGoesToTheNamedGroup)
{
    // An older install's file holding a password, repaired on disk before the update: others may not read it.
    const struct group *own = ::getgrgid(::getegid());
    ASSERT_NE(own, nullptr);
    ProgramConfig::WriteConfigFile(File(), "<Function><Config><DatabaseSettings><Password>pw</Password>", true,
                                   QString::fromLocal8Bit(own->gr_name));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(File()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(st.st_gid, own->gr_gid);
}

TEST_F(ProgramConfigFile, AWriteFailureGivesMinusOneAndTheMessage)
{
    TBlock b;
    // The writer does not create the missing folder. It must report the failure through the
    // warning handler and its result, not through an exception.
    b.Put("S555", Dir() + QStringLiteral("/no such folder/VEKExe.config"));
    EXPECT_EQ(ProgramConfig::WriteProgramConfig(&b.Block), -1);
    ASSERT_EQ(Warnings.size(), 1);
    EXPECT_TRUE(Warnings.first().startsWith(QStringLiteral("Cannot create file \""))) << qPrintable(Warnings.first());
}

TEST_F(ProgramConfigFile, AWriterKilledHalfWayLeavesTheOldFileWhole)
{
    TBlock first;
    // Puts a complete file in place first, so there is something that the interrupted write could
    // damage.
    ASSERT_EQ(Write(first), 0);
    const QByteArray old = Bytes();
    TBlock b;
    b.Put("S555", File());
    // With this mode a login is wanted, so it is the case in which a password would be most likely
    // to reach the disk.
    b.Put("S8793", QStringLiteral("0"));
    b.Put("S8805", QStringLiteral("topsecret"));
    // Half the old size lies well inside the new content, which is about as long, so the writer is
    // stopped before it has finished.
    EXPECT_TRUE(TestSupport::KilledWhileWriting(old.size() / 2, [&b] { ProgramConfig::WriteProgramConfig(&b.Block); }));
    // Equal bytes mean that the new content does not go straight into the old file: the old one
    // must stay until the new one is complete.
    EXPECT_EQ(Bytes(), old);
    // What the killed writer left beside it holds no password either, and is no more readable than the finished
    // file would be.
    for (const QFileInfo &left : QDir(Dir()).entryInfoList(QDir::Files)) {
        // The configuration file itself was compared above; the loop is about the remains beside
        // it, and passes when there are none.
        if (left.fileName() == QLatin1String("VEKExe.config"))
            continue;
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(left.filePath()).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0644u) << qPrintable(left.fileName());
        EXPECT_FALSE(TestSupport::FileBytes(left.filePath()).contains("topsecret")) << qPrintable(left.fileName());
    }
}
