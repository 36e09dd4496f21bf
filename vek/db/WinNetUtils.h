#pragma once

#include "vek/base/Registry.h"
// The names of the machine and its network, whether the machine is on the maker's own network, and whether the
// account running the program belongs to a group or runs with administrator rights.
//
// On this system:
// - the computer name is the host name up to its first dot; the server name is the whole host name;
// - the "domain" (the LAN group a Windows machine reports, domain or workgroup) is the DNS domain of the machine:
//   the part of its fully qualified name after the first dot (the host name when that is already qualified, else
//   the canonical name the resolver gives for it); empty when the machine has none. There is no workgroup;
// - the developer domain is the machine registry value "DeveloperDomain" under "\Software\Olvenmar\VEK\"; when it
//   is empty no machine is on the developer network;
// - a group is a Unix group; the account's groups are its own (the group database, getgrouplist) for a named
//   account, and the process's effective and supplementary groups for the running program;
// - administrator rights mean running as the superuser (effective user 0).
// The routines may be called from any thread.

#include <QList>
#include <QString>

#include <sys/types.h>

#include <functional>

namespace WinNetUtils {

// What the routines ask the system; tests install their own. Each may raise.
struct TNetSystem {
    std::function<QString()> HostName;
    // The canonical (fully qualified) name the resolver gives for the host; empty when unknown.
    std::function<QString()> CanonicalHostName;
};
// Installs a system; an empty member (or nothing) puts the real query back.
void SetNetSystem(const TNetSystem &System);

// Which 0: the whole host name; otherwise empty.
void GetServerName(int Which, QString &Name);
// Which 0: the computer name, 1: the domain; empty for any other Which.
void GetNetParam(int Which, QString &Name);
void GetComputerName(QString &Name);
void GetDomainName(QString &Name);
// The domain equals the developer domain exactly (case-sensitive); asked anew at every call.
bool IsDeveloperDomain();
QString DeveloperDomainName();

// The account the test is made for: the running program (empty UserName) or a named account.
struct TUserToken {
    QString UserName;
};
// True when the test could be made (the account exists); IsMember tells whether it belongs to the group.
bool CheckTokenMembership(const TUserToken *Token, gid_t Group, bool &IsMember);
// The same for a group named; False (not a member) when the group does not exist.
bool IsMemberOfGroup(const QString &GroupName, const TUserToken *Token = nullptr);
// Built-in groups by their Windows number: 544 administrators (the superuser), 545 users (every account).
enum : int { DOMAIN_ALIAS_RID_ADMINS = 544, DOMAIN_ALIAS_RID_USERS = 545 };
bool SHTestTokenMembership(const TUserToken *Token, int RID);
// The program runs with administrator rights.
bool IsUserAnAdmin();
// The effective user ID the routines take as the running account's; tests may pretend another one.
struct TEffectiveUserId : std::function<uid_t()> {
    using function::function;
    using function::operator=;
};

} // namespace WinNetUtils
