/*
 * Answers questions about the running environment from the parameters of ParamList and from the
 * settings and session values kept in AppContext::Current. SetHelpFile picks the file by the
 * language in force at the call, so the language must be set first and the help file set again
 * after a change. The two show functions turn the stored path into a URL and leave the opening to
 * the desktop.
 */
#include "vek/db/GlobalEnvironment.h"
#include "platform/rtl/SysUtils.h"

#include "vek/db/Global.h"
#include "vek/db/GlobalPaths.h"
#include "vek/base/VekMessage.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include <pwd.h>
#include <unistd.h>

namespace Global {
namespace {

QString LanguageOrEnglish()
{
    // LanguageCode returns the raw setting, which may be empty; only IsLanguage and SetHelpFile
    // see "EN" in its place.
    const QString &code = AppContext::Current.Settings.LanguageCode;
    return code.isEmpty() ? QStringLiteral("EN") : code;
}

} // namespace

bool HasCommandLineSwitch(const QString &Switch)
{
    for (QString param : ParamList()) {
        // Only one slash goes: "/X" and "X" both match the switch X, "//X" does not.
        if (param.startsWith(QLatin1Char('/')))
            param = param.mid(1, 99);
        if (param.compare(Switch, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void SetWindowsUserNameOverride(const QString &Name)
{
    AppContext::Current.Session.UserNameOverride = Name;
}

QString GetWindowsUserName()
{
    // The override is returned as given, without the cut to 150 characters below.
    if (!AppContext::Current.Session.UserNameOverride.isEmpty())
        return AppContext::Current.Session.UserNameOverride;
    QString name;
    // The effective user counts here, and USER is asked only when the password database gives no
    // name.
    if (const passwd *pw = getpwuid(geteuid()); pw && pw->pw_name)
        name = QString::fromLocal8Bit(pw->pw_name);
    if (name.isEmpty())
        name = qEnvironmentVariable("USER");
    // The platform call filled a buffer of 151 characters with its terminating zero.
    name = SysUtils::LeftChars(name, 150);
    return name.isEmpty() ? QStringLiteral("(unknown)") : name;
}

QString LanguageCode()
{
    return AppContext::Current.Settings.LanguageCode;
}

void SetLanguageCode(const QString &Code)
{
    AppContext::Current.Settings.LanguageCode = Code;
}

bool IsLanguage(const QString &Code)
{
    const QString current = LanguageOrEnglish();
    return current.compare(Code, Qt::CaseInsensitive) == 0;
}

void SetHelpFile(const QString &FileName)
{
    if (FileName.isEmpty()) {
        AppContext::Current.Settings.HelpFile.clear();
        return;
    }
    // GetAppPath may have to ask QCoreApplication for its folder, so during shutdown the old file
    // name is kept. Removing the help file, above, still works then.
    if (QCoreApplication::closingDown())
        return;
    const QString plain = QFileInfo(FileName).fileName();
    QString local = plain;
    // The code goes in at the first dot: with "DE", "vek.chm" becomes "vek_DE.chm". A name without
    // a dot stays as it is.
    const int dot = int(local.indexOf(QLatin1Char('.')));
    const QString code = LanguageOrEnglish();
    if (dot >= 0)
        local.replace(dot, 1, QLatin1Char('_') + code + QLatin1Char('.'));
    AppContext::Current.Settings.HelpFile = GetAppPath() + local;
    // The plain name is stored without a further check, so a non-empty HelpFile does not prove
    // that the file exists.
    if (!QFileInfo::exists(AppContext::Current.Settings.HelpFile))
        AppContext::Current.Settings.HelpFile = GetAppPath() + plain;
}

QString HelpFile()
{
    return AppContext::Current.Settings.HelpFile;
}

void ShowHelpContext(int Context)
{
    if (AppContext::Current.Settings.HelpFile.isEmpty())
        return;
    QUrl url = QUrl::fromLocalFile(AppContext::Current.Settings.HelpFile);
    url.setFragment(QString::number(Context));
    QDesktopServices::openUrl(url);
}

void ShowHelpTopic(const QString &Topic)
{
    if (AppContext::Current.Settings.HelpFile.isEmpty())
        return;
    QUrl url = QUrl::fromLocalFile(AppContext::Current.Settings.HelpFile);
    url.setFragment(Topic);
    QDesktopServices::openUrl(url);
}

void ShowNotImplemented()
{
    VekMessage::ShowMessageBox(QCoreApplication::applicationName(), QStringLiteral("Please Note"),
                               QStringLiteral("This function is not part of %1.").arg(QCoreApplication::applicationName()), VekMessage::mkNote,
                               VekMessage::taCenter);
}

} // namespace Global
