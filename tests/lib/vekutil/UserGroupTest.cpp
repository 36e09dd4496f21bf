// The local user group through a fake runner: the command, existing groups, refused names, other computers.
#include "tests/lib/vekutil/InstallFixture.h"

#include "lib/vekutil/UserGroup.h"

namespace {

// Replaces both functions the group code uses to reach the system: one runs a command and gives
// its exit code, the other tells whether a group exists. No real group is made, and a test sets
// Existing, ExitCode and ExitError to choose the answers.
class LocalGroup : public TInstallTest {
protected:
    void SetUp() override
    {
        TInstallTest::SetUp();
        UserGroup::SetGroupRunner({[this](const QString &Program, const QStringList &Arguments, QString &Error) {
                                       Runs.append(QStringList{Program} + Arguments);
                                       Error = ExitError;
                                       return ExitCode;
                                   },
                                   [this](const QString &Group) { return Existing.contains(Group); }});
    }
    void TearDown() override
    {
        // The functions capture the fixture, so they are taken out before it goes away.
        UserGroup::SetGroupRunner({});
        TInstallTest::TearDown();
    }
    int Create(const QString &Server, const QString &Group)
    {
        TBlock b;
        b.Put("NT_SERVER", Server);
        b.Put("NT_GROUPNAME", Group);
        return UserGroup::CreateUserGroup(&b.Block);
    }

    // One list per command, the program first and then its arguments.
    QList<QStringList> Runs;
    QStringList Existing;
    int ExitCode = 0;
    QString ExitError;
};

} // namespace

TEST_F(LocalGroup, ANewGroupIsMadeWithAnArgumentList)
{
    EXPECT_EQ(Create(QString(), QStringLiteral("vek-users")), 0);
    // The name is an argument by itself, not part of a command line. An empty server, "localhost"
    // and "." all mean this computer, which makes three runs in all.
    EXPECT_EQ(Runs, (QList<QStringList>{{QStringLiteral("groupadd"), QStringLiteral("vek-users")}}));
    EXPECT_EQ(Create(QStringLiteral("localhost"), QStringLiteral("vek.users_2")), 0);
    EXPECT_EQ(Create(QStringLiteral("."), QStringLiteral("a")), 0);
    EXPECT_EQ(Runs.size(), 3);
    EXPECT_TRUE(Warnings.isEmpty());
}

TEST_F(LocalGroup, AGroupThatExistsCountsAsMade)
{
    // The lookup finds the group, so no command is started.
    Existing = {QStringLiteral("vekusers")};
    EXPECT_EQ(Create(QString(), QStringLiteral("vekusers")), 0);
    EXPECT_TRUE(Runs.isEmpty());
    // groupadd's own answer for a name in use.
    ExitCode = 9;
    // The lookup does not find "raced", but the command answers that the name is taken, as when
    // another process made the group in between. That counts as success too.
    EXPECT_EQ(Create(QString(), QStringLiteral("raced")), 0);
    EXPECT_TRUE(Warnings.isEmpty());
}

TEST_F(LocalGroup, FailuresAndRefusedNamesAreShown)
{
    ExitCode = 10;
    ExitError = QStringLiteral("groupadd: cannot lock /etc/group; try again later.");
    EXPECT_EQ(Create(QString(), QStringLiteral("vekusers")), -1);
    // With an empty server the name shown starts with the backslash that would separate the two.
    EXPECT_EQ(Warnings.last(), QStringLiteral("Error Creating \"\\vekusers\" .. groupadd: cannot lock /etc/group; try "
                                              "again later. Code=10"));
    // A leading dash could be taken for an option. The others are a blank, shell characters, an
    // empty name, one of 33 characters and one with a letter outside ASCII.
    const QString refused[] = {QStringLiteral("-rf"), QStringLiteral("a b"), QStringLiteral("x;reboot"),
                               QStringLiteral("$(id)"), QString(), QString(33, QLatin1Char('g')),
                               QStringLiteral("gr\u00fcppe")};
    Runs.clear();
    for (const QString &name : refused) {
        SCOPED_TRACE(qPrintable(name));
        // ExitCode is still 10 here, yet the message ends in Code=0, because the name is refused
        // before any command runs.
        EXPECT_EQ(Create(QString(), name), -1);
        EXPECT_TRUE(Warnings.last().endsWith(QStringLiteral(" .. The group name is not valid. Code=0")));
    }
    EXPECT_TRUE(Runs.isEmpty());
}

TEST_F(LocalGroup, AnotherComputerIsRefusedWithoutACode)
{
    EXPECT_EQ(Create(QStringLiteral("FILESERVER"), QStringLiteral("vekusers")), -1);
    // The whole text is compared, so this message must not end in a code as the others do.
    EXPECT_EQ(Warnings, QStringList{QStringLiteral("Error Creating \"FILESERVER\\vekusers\" .. Groups can only be "
                                                   "created on this computer on this system.")});
    EXPECT_TRUE(Runs.isEmpty());
}
