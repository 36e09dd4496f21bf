// The install log: time stamps, the indent of nested steps, continuation lines, and a log that cannot be written.
#include "tests/lib/vekutil/InstallFixture.h"

#include <QDir>
#include <QFile>

using InstallSupport::WriteInstallLog;

using InstallLog = TInstallTest;

// A text starting with "begin", in any case, is written at the current indent and then raises it
// by two; "end" lowers it first. Inner's content therefore stands at four spaces, and both of its
// own lines at two.
TEST_F(InstallLog, NestedStepsAreIndentedAndContinuationLinesKeepTheIndent)
{
    WriteInstallLog(QStringLiteral("begin Outer()"));
    WriteInstallLog(QStringLiteral("BEGIN Inner()"));
    WriteInstallLog(QStringLiteral("two\r\nlines"));
    WriteInstallLog(QStringLiteral("End Inner()"));
    WriteInstallLog(QStringLiteral("after inner"));
    WriteInstallLog(QStringLiteral("end Outer()"));
    // One "end" too many: it and the line after it must stay at the margin.
    WriteInstallLog(QStringLiteral("end again"));
    WriteInstallLog(QStringLiteral("last"));
    // The stamp has no leading zeros in day and month, a dot before the seconds and no space after
    // it. A continuation line carries the indent but no stamp.
    EXPECT_EQ(LogLines(), (QStringList{
                              QStringLiteral("7/3/2026 09:05.04begin Outer()"),
                              QStringLiteral("7/3/2026 09:05.04  BEGIN Inner()"),
                              QStringLiteral("7/3/2026 09:05.04    two"),
                              QStringLiteral("    lines"),
                              QStringLiteral("7/3/2026 09:05.04  End Inner()"),
                              QStringLiteral("7/3/2026 09:05.04  after inner"),
                              QStringLiteral("7/3/2026 09:05.04end Outer()"),
                              QStringLiteral("7/3/2026 09:05.04end again"),
                              QStringLiteral("7/3/2026 09:05.04last"),
                          }));
}

TEST_F(InstallLog, AnUnwritableDocumentsFolderIsSilent)
{
    // "VEK" is a file where the log's folder should be.
    ASSERT_TRUE(QDir(Dir()).mkpath(QStringLiteral("Documents")));
    QFile blocker(Dir() + QStringLiteral("/Documents/VEK"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Logging is a side task of the installation, so failing to write must neither warn nor stop
    // the step.
    WriteInstallLog(QStringLiteral("begin Step()"));
    WriteInstallLog(QStringLiteral("end Step()"));
    EXPECT_TRUE(Warnings.isEmpty());
    EXPECT_FALSE(QFile::exists(LogPath()));
}

TEST_F(InstallLog, TheDocumentsFolderIsLookedUpOnce)
{
    const QString first = InstallSupport::GetMyDocumentsFolder();
    EXPECT_EQ(first, Dir() + QStringLiteral("/Documents/"));
    // Changing HOME after the first lookup must have no effect, or one installation's log could be
    // split between two folders. The override ends with this scope, before the fixture's own.
    TestSupport::TScopedEnv elsewhere("HOME", Dir() + QStringLiteral("/other"));
    EXPECT_EQ(InstallSupport::GetMyDocumentsFolder(), first);
}
