#include "vek/db/GlobalEnvironment.h"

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

QString g_languageCode;
QString g_helpFile;
QString g_userNameOverride;

} // namespace

bool HasCommandLineSwitch(const QString &Switch)
{
    for (QString param : ParamList()) {
        if (param.startsWith(QLatin1Char('/')))
            param = param.mid(1, 99);
        if (param.compare(Switch, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void SetWindowsUserNameOverride(const QString &Name)
{
    g_userNameOverride = Name;
}

QString GetWindowsUserName()
{
    if (!g_userNameOverride.isEmpty())
        return g_userNameOverride;
    QString name;
    if (const passwd *pw = getpwuid(geteuid()); pw && pw->pw_name)
        name = QString::fromLocal8Bit(pw->pw_name);
    if (name.isEmpty())
        name = qEnvironmentVariable("USER");
    // The platform call filled a buffer of 151 characters with its terminating zero.
    name.truncate(150);
    return name.isEmpty() ? QStringLiteral("(unknown)") : name;
}

QString LanguageCode()
{
    return g_languageCode;
}

void SetLanguageCode(const QString &Code)
{
    g_languageCode = Code;
}

bool IsLanguage(const QString &Code)
{
    const QString current = g_languageCode.isEmpty() ? QStringLiteral("EN") : g_languageCode;
    return current.compare(Code, Qt::CaseInsensitive) == 0;
}

void SetHelpFile(const QString &FileName)
{
    if (FileName.isEmpty()) {
        g_helpFile.clear();
        return;
    }
    if (QCoreApplication::closingDown())
        return;
    const QString plain = QFileInfo(FileName).fileName();
    QString local = plain;
    const int dot = int(local.indexOf(QLatin1Char('.')));
    const QString code = g_languageCode.isEmpty() ? QStringLiteral("EN") : g_languageCode;
    if (dot >= 0)
        local.replace(dot, 1, QLatin1Char('_') + code + QLatin1Char('.'));
    g_helpFile = GetAppPath() + local;
    if (!QFileInfo::exists(g_helpFile))
        g_helpFile = GetAppPath() + plain;
}

QString HelpFile()
{
    return g_helpFile;
}

void ShowHelpContext(int Context)
{
    if (g_helpFile.isEmpty())
        return;
    QUrl url = QUrl::fromLocalFile(g_helpFile);
    url.setFragment(QString::number(Context));
    QDesktopServices::openUrl(url);
}

void ShowHelpTopic(const QString &Topic)
{
    if (g_helpFile.isEmpty())
        return;
    QUrl url = QUrl::fromLocalFile(g_helpFile);
    url.setFragment(Topic);
    QDesktopServices::openUrl(url);
}

void ShowNotImplemented()
{
    VekMessage::ShowMessageBox(QCoreApplication::applicationName(), QStringLiteral("Please Note"),
                               QStringLiteral("Function has not been implemented yet."), VekMessage::mkNote,
                               VekMessage::taCenter);
}

} // namespace Global
