/*
 * Reads and writes the data locations held in Global, giving the folders one spelling, with
 * forward slashes and a closing slash, on the way in and out. ResolveDatabaseFileName relies on
 * that spelling when it compares a path with the data folder.
 */
#include "vek/clients/ClientPaths.h"

#include "vek/db/GlobalPaths.h"

namespace ClientPaths {
namespace {

QString WithSlash(QString folder)
{
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // An empty folder stays empty; a slash added to it would name the root folder.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace

QString DataFolder()
{
    return WithSlash(Global::DatabasePath.isEmpty() ? Global::GetDatabasePath() : Global::DatabasePath);
}

void SetDataFolder(const QString &Folder)
{
    Global::DatabasePath = WithSlash(Folder);
}

bool PrivateDataMode()
{
    return Global::MultiClientMultiUser;
}

void SetPrivateDataMode(bool Value)
{
    Global::MultiClientMultiUser = Value;
}

QString UserDataFolder()
{
    return WithSlash(Global::UserPath.isEmpty() ? Global::GetUserPath() : Global::UserPath);
}

void SetUserDataFolder(const QString &Folder)
{
    Global::UserPath = WithSlash(Folder);
}

QString ResolveDatabaseFileName(const QString &Path)
{
    QString path = Path;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString data = DataFolder();
    // With the data folder /data/, the path /data/c5/a.mdb is resolved as c5/a.mdb from there. The
    // closing slash keeps /database/a.mdb from matching.
    if (!data.isEmpty() && path.startsWith(data))
        return Global::ResolveDatabaseFileName(data, path.mid(data.size()));
    return Global::ResolveDatabaseFilePath(path);
}

bool CreateBlankMDB(const QString &FileName, bool Overwrite)
{
    return Global::CreateBlankMDB(ResolveDatabaseFileName(FileName), Overwrite);
}

} // namespace ClientPaths
