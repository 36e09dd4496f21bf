#include "vek/clients/ClientPaths.h"

#include "lib/ovdata/unMDBUtil.h"
#include "lib/ovglob/AppHooks.h"
#include "platform/rtl/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace ClientPaths {
namespace {

QString g_dataFolder;
QString g_userDataFolder;
bool g_privateMode = false;

QString WithSlash(QString folder)
{
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace

QString DataFolder()
{
    if (g_dataFolder.isEmpty())
        return WithSlash(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/VEK"));
    return g_dataFolder;
}

void SetDataFolder(const QString &Folder)
{
    g_dataFolder = WithSlash(Folder);
}

bool PrivateDataMode()
{
    return g_privateMode;
}

void SetPrivateDataMode(bool Value)
{
    g_privateMode = Value;
}

QString UserDataFolder()
{
    if (g_userDataFolder.isEmpty())
        return WithSlash(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    return g_userDataFolder;
}

void SetUserDataFolder(const QString &Folder)
{
    g_userDataFolder = WithSlash(Folder);
}

QString ResolveDatabaseFileName(const QString &Path)
{
    QString path = Path;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    const bool absolute = path.startsWith(QLatin1Char('/'));
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString done = absolute ? QStringLiteral("/") : QString();
    for (int i = 0; i < parts.size(); ++i) {
        QString part = parts[i];
        const QString folder = done.isEmpty() ? QStringLiteral(".") : done;
        if (!QFileInfo::exists(done + part)) {
            const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            for (const QString &e : entries)
                if (e.compare(part, Qt::CaseInsensitive) == 0) {
                    part = e;
                    break;
                }
        }
        done += part;
        if (i + 1 < parts.size())
            done += QLatin1Char('/');
    }
    return done;
}

bool CreateBlankMDB(const QString &FileName, bool Overwrite)
{
    try {
        const QString name = ResolveDatabaseFileName(FileName);
        if (QFileInfo::exists(name)) {
            if (!Overwrite)
                return true;
            if (!QFile::remove(name))
                throw EInOutError(QStringLiteral("Unable to delete \"%1\"").arg(name));
        }
        QDir().mkpath(QFileInfo(name).absolutePath());
        TMDBUtil util;
        if (!util.CreateMDB(name))
            throw EInOutError(QStringLiteral("Unable to create \"%1\"").arg(name));
        return true;
    } catch (...) {
        AppHooks::ShowErrorTrap(std::current_exception(), QStringLiteral("ClientPaths.CreateBlankMDB()"));
        return false;
    }
}

} // namespace ClientPaths
