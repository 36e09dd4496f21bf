#include "vek/db/WinNetUtils.h"

#include "platform/rtl/SysUtils.h"
#include "vek/db/GlobalSystem.h"
#include "vek/base/Registry.h"

#include <QMutex>
#include <QMutexLocker>

#include <grp.h>
#include <netdb.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace WinNetUtils {
namespace {

QString RealHostName()
{
    char buf[256] = {};
    if (gethostname(buf, sizeof buf - 1) != 0)
        return QString();
    return QString::fromLocal8Bit(buf);
}

QString RealCanonicalHostName()
{
    const QByteArray host = RealHostName().toLocal8Bit();
    if (host.isEmpty())
        return QString();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_flags = AI_CANONNAME;
    addrinfo *info = nullptr;
    if (getaddrinfo(host.constData(), nullptr, &hints, &info) != 0 || !info)
        return QString();
    const QString name = info->ai_canonname ? QString::fromLocal8Bit(info->ai_canonname) : QString();
    freeaddrinfo(info);
    return name;
}

QMutex g_lock;
TNetSystem g_system;

TNetSystem System()
{
    QMutexLocker lock(&g_lock);
    TNetSystem s = g_system;
    if (!s.HostName)
        s.HostName = RealHostName;
    if (!s.CanonicalHostName)
        s.CanonicalHostName = RealCanonicalHostName;
    return s;
}

uid_t EffectiveUid()
{
    QMutexLocker lock(&g_lock);
    return Registry::Entry<TEffectiveUserId>() ? Registry::Entry<TEffectiveUserId>()() : geteuid();
}

// Runs a name query; our exceptions come back with the routine's prefix, others pass unchanged.
template <typename F> void Named(const char *routine, F &&query)
{
    try {
        query();
    } catch (const Exception &e) {
        throw Exception(QStringLiteral("Error in %1: ").arg(QLatin1String(routine)) + e.Message());
    }
}

QString DomainOf(const QString &name)
{
    const int dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

// The account's groups from the group database: its primary group and every group that lists it.
bool AccountGroups(const QString &user, std::vector<gid_t> &groups)
{
    const QByteArray name = user.toLocal8Bit();
    std::vector<char> buf(16384);
    passwd pw{};
    passwd *found = nullptr;
    if (getpwnam_r(name.constData(), &pw, buf.data(), buf.size(), &found) != 0 || !found)
        return false;
    int count = 32;
    for (int attempt = 0; attempt < 4; ++attempt) {
        groups.resize(size_t(count));
        int n = count;
        if (getgrouplist(name.constData(), pw.pw_gid, groups.data(), &n) >= 0) {
            groups.resize(size_t(n));
            return true;
        }
        count = n > count ? n : count * 4;
    }
    return false;
}

// The running program's groups: effective group and supplementary groups.
bool ProcessGroups(std::vector<gid_t> &groups)
{
    const int n = getgroups(0, nullptr);
    if (n < 0)
        return false;
    groups.resize(size_t(n));
    if (n > 0 && getgroups(n, groups.data()) < 0)
        return false;
    groups.push_back(getegid());
    return true;
}

bool UserIdOf(const QString &user, uid_t &uid)
{
    const QByteArray name = user.toLocal8Bit();
    std::vector<char> buf(16384);
    passwd pw{};
    passwd *found = nullptr;
    if (getpwnam_r(name.constData(), &pw, buf.data(), buf.size(), &found) != 0 || !found)
        return false;
    uid = pw.pw_uid;
    return true;
}

} // namespace

void SetNetSystem(const TNetSystem &System_)
{
    QMutexLocker lock(&g_lock);
    g_system = System_;
}

void GetServerName(int Which, QString &Name)
{
    Name.clear();
    Named("GetServerName", [&] {
        if (Which == 0)
            Name = System().HostName();
    });
}

void GetNetParam(int Which, QString &Name)
{
    Name.clear();
    Named("GetNetParam", [&] {
        const TNetSystem s = System();
        if (Which == 0) {
            Name = s.HostName().section(QLatin1Char('.'), 0, 0);
        } else if (Which == 1) {
            const QString host = s.HostName();
            Name = host.contains(QLatin1Char('.')) ? DomainOf(host) : DomainOf(s.CanonicalHostName());
        }
    });
}

void GetComputerName(QString &Name)
{
    Named("GetComputerName", [&] { GetNetParam(0, Name); });
}

void GetDomainName(QString &Name)
{
    Named("GetDomainName", [&] { GetNetParam(1, Name); });
}

QString DeveloperDomainName()
{
    return Global::GetRegistryString(HKEY_LOCAL_MACHINE, QStringLiteral("\\Software\\Olvenmar\\VEK\\"),
                                     QStringLiteral("DeveloperDomain"), QString());
}

bool IsDeveloperDomain()
{
    const QString developer = DeveloperDomainName();
    if (developer.isEmpty())
        return false;
    QString domain;
    GetDomainName(domain);
    return domain == developer;
}

bool CheckTokenMembership(const TUserToken *Token, gid_t Group, bool &IsMember)
{
    IsMember = false;
    std::vector<gid_t> groups;
    const bool ok =
        Token && !Token->UserName.isEmpty() ? AccountGroups(Token->UserName, groups) : ProcessGroups(groups);
    if (!ok)
        return false;
    for (gid_t g : groups)
        if (g == Group)
            IsMember = true;
    return true;
}

bool IsMemberOfGroup(const QString &GroupName, const TUserToken *Token)
{
    if (GroupName.isEmpty())
        return false;
    const QByteArray name = GroupName.toLocal8Bit();
    std::vector<char> buf(65536);
    group gr{};
    group *found = nullptr;
    if (getgrnam_r(name.constData(), &gr, buf.data(), buf.size(), &found) != 0 || !found)
        return false;
    bool member = false;
    return CheckTokenMembership(Token, gr.gr_gid, member) && member;
}

bool SHTestTokenMembership(const TUserToken *Token, int RID)
{
    uid_t uid = 0;
    if (Token && !Token->UserName.isEmpty()) {
        if (!UserIdOf(Token->UserName, uid))
            return false;
    } else {
        uid = EffectiveUid();
    }
    switch (RID) {
    case DOMAIN_ALIAS_RID_ADMINS:
        return uid == 0;
    case DOMAIN_ALIAS_RID_USERS:
        return true;
    default:
        return false;
    }
}

bool IsUserAnAdmin()
{
    return SHTestTokenMembership(nullptr, DOMAIN_ALIAS_RID_ADMINS);
}

} // namespace WinNetUtils
