/*
 * Checks the caller's input or the connection state before most operations and raises Exception
 * with a readable message, leaving the linking itself to m_util. The two link queries bypass
 * m_util and read MSysLinks through the engine, so they need an established connection and call
 * EnsureCatalog before selecting. The alias lookup depends on no connection at all.
 */
#include "lib/ovsync/SyncDBUtils.h"

#include "lib/ovdata/DBAlias.h"
#include "platform/db/Engine.h"

#include <QFileInfo>

bool TMDBUtility::ConnectToDB(const QString &FileName)
{
    // Testing the file first gives a missing database its own message with the name in it. Failure
    // raises, so false is never returned.
    if (!QFileInfo(FileName).isFile())
        throw Exception(QStringLiteral("Unable to locate the database ") + FileName);
    if (!m_util.ConnectToDB(FileName))
        throw Exception(QStringLiteral("Cannot Connect to DataBase"));
    return true;
}

bool TMDBUtility::ConnectToDBDos(const QString &SourcePath, const QString &Connect)
{
    return m_util.ConnectToDBDos(SourcePath, Connect);
}

QString TMDBUtility::GetDBDosTableName(int Index)
{
    const QStringList &tables = m_util.TableList();
    // Valid indexes run from 0 to size - 1: with three tables 3 raises, and with an empty list
    // every index does.
    if (Index < 0 || Index >= tables.size())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return tables[Index];
}

void TMDBUtility::DBDosExternalTables(TStringList *List)
{
    if (!List)
        throw Exception(QStringLiteral("String List has not been initialised"));
    if (!m_util.GetConStatusDB())
        throw Exception(QStringLiteral("Connection to DataBase has not been established"));
    // Cleared after both checks, so a raise there leaves the caller's list as it was.
    List->Clear();
    TEngine &engine = TEngine::Instance();
    engine.EnsureCatalog(m_util.MainSchema());
    const QString marker = QStringLiteral(";DATABASE=");
    // One scalar carries all Connect strings, joined by character 30 and split on it below.
    // Without links it is empty and the loop does not run.
    const QString connects =
        engine
            .Scalar(QStringLiteral("SELECT group_concat(Connect, char(30)) FROM %1.MSysLinks").arg(SqlName(m_util.MainSchema())))
            .toString();
    QStringList seen;
    for (const QString &connect : connects.split(QChar(30), Qt::SkipEmptyParts)) {
        const int at = connect.indexOf(marker, 0, Qt::CaseInsensitive);
        // A link made without a source folder names none.
        if (at < 0)
            continue;
        // "dBase IV;DATABASE=C:\Data;" gives "C:\Data": the text after the marker, less one
        // closing semicolon.
        QString source = connect.mid(at + marker.size());
        if (source.endsWith(QLatin1Char(';')))
            source.chop(1);
        if (!seen.contains(source, Qt::CaseInsensitive)) {
            seen << source;
            List->Add(source);
        }
    }
}

QString TMDBUtility::LinkSourceFile(const QString &LinkName)
{
    if (!m_util.GetConStatusDB())
        throw Exception(QStringLiteral("Connection to DataBase has not been established"));
    TEngine &engine = TEngine::Instance();
    engine.EnsureCatalog(m_util.MainSchema());
    const QString path = engine
                             .Scalar(QStringLiteral("SELECT SourcePath FROM %1.MSysLinks WHERE Name = ? COLLATE NOCASE")
                                         .arg(SqlName(m_util.MainSchema())),
                                     {LinkName})
                             .toString();
    // An unknown link name yields an empty path, which fails this same test.
    if (!path.endsWith(QStringLiteral(".dbf"), Qt::CaseInsensitive))
        throw Exception(QStringLiteral("\"%1\" is not linked to a dBase file").arg(LinkName));
    return path;
}

QString TMDBUtility::GetPathForMDBAlias(const QString &Alias)
{
    try {
        // An exception, an empty path or a missing file here all lead on to the machine's entry.
        const QString path = DBAlias::VaziGetAliasPath(Alias, HKEY_CURRENT_USER);
        if (!path.isEmpty() && QFileInfo(path).isFile())
            return path;
    } catch (const std::exception &) {
    }
    QString path;
    try {
        path = DBAlias::VaziGetAliasPath(Alias, HKEY_LOCAL_MACHINE);
    } catch (const std::exception &) {
    }
    if (path.isEmpty())
        throw Exception(QStringLiteral("Unable to access Alias \"%1\"").arg(Alias));
    if (!QFileInfo(path).isFile())
        throw Exception(QStringLiteral("I can't find the database \"%1\" - Aborting").arg(path));
    return path;
}
