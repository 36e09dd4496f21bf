// The pasture-program link, the client edition's name and the per-client log-out flags.

#include "lib/ovdata/ConfigFiler.h"
#include "vek/db/Context.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalSystem.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Version.h"

#include <QFileInfo>

namespace Global {
namespace {

const QString kPastureKey = QStringLiteral("\\Software\\Olvenmar\\Dusqualen");
const QString kVekKey = QStringLiteral("\\Software\\Olvenmar\\Vek\\");

} // namespace

bool IsPastureProgramLinked()
{
    // The tests run from flags to registry to disk. An exception in one of them ends in the catch
    // below and counts as not linked, so callers need no handling of their own.
    try {
        const Version::TVersionFlags &f = Version::Flags();
        if (f.UseMultiClient && !f.UseCentral && AppContext::CurrentClientID != 1)
            return false;
        if (!f.UseLivestock ||
            !GetRegistryBoolean(HKEY_LOCAL_MACHINE, kPastureKey, QStringLiteral("UseVekData"), false))
            return false;
        // The registry switch alone is not enough: the program file must also be on disk.
        return QFileInfo::exists(GetPastureProgramPath());
    } catch (...) {
        return false;
    }
}

QString GetPastureProgramPath()
{
    // Backslashes become slashes so that the file test can read the path: "C:\Apps" gives
    // "C:/Apps/Dusqualen.exe".
    QString folder = GetRegistryString(HKEY_LOCAL_MACHINE, kPastureKey, QStringLiteral("Path"), QString());
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + QStringLiteral("Dusqualen.exe");
}

void SetSharedMappingData(bool Value)
{
    // The registry comes first, so a write that raises leaves the mode of this run as it was.
    SetRegistryBoolean(HKEY_LOCAL_MACHINE, kVekKey, QStringLiteral("SharedMappingData"), Value);
    AppContext::Current.Settings.SharedMapMode = Value;
}

bool SharedMapMode()
{
    return AppContext::Current.Settings.SharedMapMode;
}

void SetSharedMapMode(bool Value)
{
    AppContext::Current.Settings.SharedMapMode = Value;
}

QString GetClientEditionName()
{
    const auto &flags = Version::CompanyFlags();
    // The flags and CompanyNames share one index, and the first flag that is on decides the name.
    for (int i = 0; i < Version::CompanyCount; ++i) {
        if (!flags[size_t(i)])
            continue;
        const QString name = QString::fromLatin1(Version::CompanyNames[size_t(i)]);
        // The first firm writes its name in capitals with the last letter in lower case.
        if (i == 0)
            return name.left(name.size() - 1).toUpper() + name.right(1);
        return ProperCase(name);
    }
    return QString();
}

TLivestockPermission LivestockPermission()
{
    return AppContext::Current.Session.LivestockPermission;
}

void SetLivestockPermission(TLivestockPermission Value)
{
    AppContext::Current.Session.LivestockPermission = Value;
}

bool LoggedOut()
{
    return AppContext::Current.Session.LoggedOut;
}

bool AllowLSEdit()
{
    return AppContext::Current.Session.AllowLSEdit;
}

// Both branches read the livestock permission, so it must be set before this is called.
void LoadLoggedOutState()
{
    if (Version::Flags().UseDataMerging) {
        AppContext::Current.Session.LoggedOut = ConfigFiler::GetConfigBoolean(3, QStringLiteral("LoggedOut"), false);
        // A stored True does not help a read-only user: the permission masks it here, while the
        // stored value stays as it is.
        AppContext::Current.Session.AllowLSEdit =
            ConfigFiler::GetConfigBoolean(3, QStringLiteral("AllowLSEdit"), true) &&
            AppContext::Current.Session.LivestockPermission != TLivestockPermission::ReadOnly;
        return;
    }
    try {
        AppContext::Current.Session.LoggedOut = false;
        AppContext::Current.Session.AllowLSEdit =
            AppContext::Current.Session.LivestockPermission == TLivestockPermission::Write;
        // For a read-only user this call returns at once and the two values just set stand. For
        // others it also stores the flags; the session is set before the settings are written, so
        // a failed write, swallowed below, does not undo it.
        SetLoggedOutState(false, true);
    } catch (...) {
    }
}

void SetLoggedOutState(bool LoggedOut_, bool AllowLSEdit_)
{
    // A read-only user changes neither the session nor the stored flags.
    if (AppContext::Current.Session.LivestockPermission == TLivestockPermission::ReadOnly)
        return;
    AppContext::Current.Session.LoggedOut = LoggedOut_;
    AppContext::Current.Session.AllowLSEdit = AllowLSEdit_;
    ConfigFiler::SetConfigBoolean(3, QStringLiteral("LoggedOut"), LoggedOut_);
    ConfigFiler::SetConfigBoolean(3, QStringLiteral("AllowLSEdit"), AllowLSEdit_);
}

} // namespace Global
