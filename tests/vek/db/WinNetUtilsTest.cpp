// The machine, network and account helpers: names from a scripted system, the developer-network test, the error
// chains, and group membership against the account's real groups.
#include "platform/rtl/SysUtils.h"
#include "tests/support/TestSupport.h"
#include "vek/db/GlobalSystem.h"
#include "vek/db/WinNetUtils.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

using namespace WinNetUtils;

namespace {

// Installs a scripted system for one scope and clears the process-wide state when the scope ends,
// also when an assertion or exception leaves the test early. It does not remember what was set
// before: a nested guard goes back to the empty system, not to the outer guard's.
struct TSystemGuard {
    explicit TSystemGuard(const TNetSystem &s) { SetNetSystem(s); }
    ~TSystemGuard()
    {
        SetNetSystem({});
        // A null entry means the real effective user id is used again.
        Registry::Entry<WinNetUtils::TEffectiveUserId>() = nullptr;
        Global::SetRegistryString(HKEY_LOCAL_MACHINE, QStringLiteral("\\Software\\Olvenmar\\VEK\\"),
                                  QStringLiteral("DeveloperDomain"), QString());
    }
};

// The lambdas copy the names, because they are called after the arguments of this function are
// gone.
TNetSystem Named(const QString &host, const QString &canonical)
{
    return {[host] { return host; }, [canonical] { return canonical; }};
}

void SetDeveloperDomain(const QString &name)
{
    // The key and value name must stay the same as in the guard's destructor, or a setting would
    // leak into later tests.
    Global::SetRegistryString(HKEY_LOCAL_MACHINE, QStringLiteral("\\Software\\Olvenmar\\VEK\\"),
                              QStringLiteral("DeveloperDomain"), name);
}

} // namespace

TEST(WinNetUtils, NamesOfTheMachineAndItsDomain)
{
    // The computer name is the host up to its first dot and the domain is the rest. A host without
    // a dot takes its domain from the canonical name, and if that has no dot either the domain is
    // empty. The server name is the host as given, even where the canonical name is longer.
    const struct {
        const char *host, *canonical, *computer, *domain, *server;
    } cases[] = {
        {"paddock7.olvenmar.local", "", "paddock7", "olvenmar.local", "paddock7.olvenmar.local"},
        {"paddock7", "paddock7.farmnet.example", "paddock7", "farmnet.example", "paddock7"},
        {"paddock7", "paddock7", "paddock7", "", "paddock7"},
        {"paddock7", "", "paddock7", "", "paddock7"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.host);
        TSystemGuard guard(Named(QString::fromLatin1(c.host), QString::fromLatin1(c.canonical)));
        // A leftover value shows whether the call really writes its output. The calls below reuse
        // the variable for the same reason.
        QString name = QStringLiteral("stale");
        GetComputerName(name);
        EXPECT_EQ(name, QString::fromLatin1(c.computer));
        GetDomainName(name);
        EXPECT_EQ(name, QString::fromLatin1(c.domain));
        GetServerName(0, name);
        EXPECT_EQ(name, QString::fromLatin1(c.server));
        // Index 0 is the one server there is; a higher index clears the output instead of leaving
        // the last name in it.
        GetServerName(1, name);
        EXPECT_EQ(name, QString());
        GetNetParam(2, name);
        EXPECT_EQ(name, QString());
    }
}

TEST(WinNetUtils, DeveloperDomainMatchesOnlyInTheSameCase)
{
    TSystemGuard guard(Named(QStringLiteral("dev1.Olvenmar.local"), QString()));
    // The domain is compared whole and with its case: a different case, the first label alone and
    // an empty setting all fail to match.
    const struct {
        const char *setting;
        bool developer;
    } cases[] = {{"Olvenmar.local", true},
                 {"olvenmar.local", false},
                 {"OLVENMAR.LOCAL", false},
                 {"Olvenmar", false},
                 {"", false}};
    for (const auto &c : cases) {
        // The setting changes under one guard, so it has to be read anew at each call.
        SetDeveloperDomain(QString::fromLatin1(c.setting));
        EXPECT_EQ(IsDeveloperDomain(), c.developer) << c.setting;
    }
    // No domain at all never matches, even an empty setting.
    TSystemGuard none(Named(QStringLiteral("dev1"), QString()));
    // Domain and setting are now both empty, and a plain comparison would call them equal.
    SetDeveloperDomain(QString());
    EXPECT_FALSE(IsDeveloperDomain());
}

TEST(WinNetUtils, FailuresComeBackNamingEachRoutineOnTheWay)
{
    TSystemGuard guard({[]() -> QString { throw Exception(QStringLiteral("no network")); }, {}});
    QString name;
    // Each routine puts its own name in front and throws on, so the outermost one comes first in
    // the text.
    EXPECT_EQ(TestSupport::MessageOf([&] { GetComputerName(name); }),
              QStringLiteral("Error in GetComputerName: Error in GetNetParam: no network"));
    EXPECT_EQ(TestSupport::MessageOf([&] { GetDomainName(name); }),
              QStringLiteral("Error in GetDomainName: Error in GetNetParam: no network"));
    // One prefix only: the server name does not pass through GetNetParam.
    EXPECT_EQ(TestSupport::MessageOf([&] { GetServerName(0, name); }),
              QStringLiteral("Error in GetServerName: no network"));
    // Exceptions outside the program's own tree pass unchanged.
    TSystemGuard other({[]() -> QString { throw std::runtime_error("resolver crashed"); }, {}});
    EXPECT_THROW(GetComputerName(name), std::runtime_error);
}

TEST(WinNetUtils, AdministratorIsTheSuperuser)
{
    // The names do not matter here; the guard is needed to clear the user id entry at the end.
    TSystemGuard guard(TNetSystem{});
    const struct {
        uid_t uid;
        bool admin;
    } cases[] = {{0, true}, {1000, false}, {65534, false}};
    for (const auto &c : cases) {
        // Replaces the effective user id, so the superuser case runs without being root.
        Registry::Entry<WinNetUtils::TEffectiveUserId>() = [&c] { return c.uid; };
        EXPECT_EQ(IsUserAnAdmin(), c.admin) << c.uid;
        // A null token stands for the running program. Administrators follows the user id, Users
        // holds for any id, and a group number that is neither gives false even for id 0.
        EXPECT_EQ(SHTestTokenMembership(nullptr, DOMAIN_ALIAS_RID_ADMINS), c.admin);
        EXPECT_TRUE(SHTestTokenMembership(nullptr, DOMAIN_ALIAS_RID_USERS));
        EXPECT_FALSE(SHTestTokenMembership(nullptr, 550));
    }
    // Without a replacement the real id decides, so the expectation is computed and holds whether
    // or not the tests run as root.
    Registry::Entry<WinNetUtils::TEffectiveUserId>() = nullptr;
    EXPECT_EQ(IsUserAnAdmin(), geteuid() == 0);
    // A named token is judged by that account, not by who runs the test.
    const TUserToken root{QStringLiteral("root")};
    EXPECT_TRUE(SHTestTokenMembership(&root, DOMAIN_ALIAS_RID_ADMINS));
    // An account that does not exist is not even in Users, which the running program always is.
    const TUserToken nobody{QStringLiteral("no-such-account-vek")};
    EXPECT_FALSE(SHTestTokenMembership(&nobody, DOMAIN_ALIAS_RID_USERS));
}

TEST(WinNetUtils, GroupMembershipOfTheAccountAndOfTheRunningProgram)
{
    // A group the account is in (its primary group) and one it is not in, both found on this machine.
    const passwd *pw = getpwuid(geteuid());
    ASSERT_NE(pw, nullptr);
    const QString user = QString::fromLocal8Bit(pw->pw_name);
    const group *primary = getgrgid(pw->pw_gid);
    // Whether the group has a name depends on the machine, so the test is skipped, not failed.
    if (!primary)
        GTEST_SKIP() << "the account's primary group has no name on this machine";
    // Copied now because walking the group list below may overwrite the record.
    const QString member = QString::fromLocal8Bit(primary->gr_name);
    // The first call asks for the number of groups and the second fills the list. An error returns
    // -1, which qMax turns into an empty list.
    std::vector<gid_t> own(size_t(qMax(getgroups(0, nullptr), 0)));
    own.resize(size_t(qMax(getgroups(int(own.size()), own.data()), 0)));
    // getgroups need not include the effective group, and the account's primary group may differ
    // from the process's, so both are added.
    own.push_back(getegid());
    own.push_back(pw->pw_gid);
    QString stranger;
    gid_t strangerGid = 0;
    setgrent();
    while (const group *g = getgrent()) {
        // A group counts as the account's own if its number is in the process's list or its member
        // list names the user. Both are checked because the process's groups and the group
        // database can differ, and the stranger must lie outside both for the two tokens below.
        bool listed = std::find(own.begin(), own.end(), g->gr_gid) != own.end();
        for (char **m = g->gr_mem; *m; ++m)
            listed = listed || user == QString::fromLocal8Bit(*m);
        if (!listed) {
            // Name and number are copied before endgrent, after which the record may no longer be
            // valid.
            stranger = QString::fromLocal8Bit(g->gr_name);
            strangerGid = g->gr_gid;
            break;
        }
    }
    endgrent();
    if (stranger.isEmpty())
        GTEST_SKIP() << "no group on this machine that the account is outside of";

    const TUserToken account{user};
    // The same expectations hold for both ways of asking: null for the process itself, a token for
    // an account looked up by name.
    const struct {
        const TUserToken *token;
        const char *who;
    } tokens[] = {{nullptr, "running program"}, {&account, "named account"}};
    for (const auto &t : tokens) {
        SCOPED_TRACE(t.who);
        EXPECT_TRUE(IsMemberOfGroup(member, t.token));
        EXPECT_FALSE(IsMemberOfGroup(stranger, t.token));
        EXPECT_FALSE(IsMemberOfGroup(QStringLiteral("no-such-group-vek"), t.token));
        EXPECT_FALSE(IsMemberOfGroup(QString(), t.token));
        // Starts as the opposite of the expected answer, so a call that leaves it alone fails.
        bool isMember = true;
        // The return value tells whether the test could be made; the answer itself is in isMember.
        EXPECT_TRUE(CheckTokenMembership(t.token, strangerGid, isMember));
        EXPECT_FALSE(isMember);
        EXPECT_TRUE(CheckTokenMembership(t.token, pw->pw_gid, isMember));
        EXPECT_TRUE(isMember);
    }
    // An unknown account: the test cannot be made.
    const TUserToken nobody{QStringLiteral("no-such-account-vek")};
    // Set to true again, because a failed test must also clear the answer.
    bool isMember = true;
    EXPECT_FALSE(CheckTokenMembership(&nobody, pw->pw_gid, isMember));
    EXPECT_FALSE(isMember);
}
