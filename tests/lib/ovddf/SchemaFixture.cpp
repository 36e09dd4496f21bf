/*
 * Makes empty databases for tests out of the schema XML files. CreateDatabase applies the schema
 * directly to a file that already has content, and otherwise copies a finished database from the
 * cache folder. The name of a cached database contains a hash of its schema file, so an edited
 * schema leads to a new name and a new build instead of a stale copy. The schema itself is run
 * through a database alias that exists just for the length of one ApplySchema call. Failures are
 * raised as exceptions, so a test never goes on with a half-made database.
 */
#include "tests/lib/ovddf/SchemaFixture.h"

#include "lib/ovdata/DBAlias.h"
#include "lib/ovddf/ProcDDFAccess.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QTemporaryDir>

namespace SchemaFixture {

namespace {

QString CacheDir()
{
    return QStringLiteral(VEK_SCHEMA_CACHE_DIR);
}

// The schema file's content as a short key; read again only when the file changes.
QString SchemaKey(const QString &file)
{
    // The lock stays held while the file is read and hashed, so threads asking for the same key
    // wait for one read instead of repeating it.
    static QMutex mutex;
    static QHash<QString, std::pair<qint64, QString>> keys;
    const QFileInfo info(file);
    // Time and size are folded into one number: a file of 3 bytes contributes 3 << 20 = 3145728,
    // which is XORed with the milliseconds. A change of either normally gives another stamp and so
    // a new read.
    const qint64 stamp = info.lastModified().toMSecsSinceEpoch() ^ (info.size() << 20);
    QMutexLocker lock(&mutex);
    const auto found = keys.constFind(file);
    if (found != keys.cend() && found->first == stamp)
        return found->second;
    QFile schema(file);
    if (!schema.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot read ") + file);
    // SHA-1 gives 40 hex digits, of which the first 16 are kept to hold the file name short.
    const QString key =
        QString::fromLatin1(QCryptographicHash::hash(schema.readAll(), QCryptographicHash::Sha1).toHex().left(16));
    keys.insert(file, {stamp, key});
    return key;
}

} // namespace

QString SchemaDir()
{
    return QStringLiteral(VEK_SCHEMA_DIR);
}

QString SchemaFile(const QString &kind)
{
    // These four kinds share one schema file. ApplySchema therefore passes the kind along with the
    // file name.
    static const QStringList main = {QStringLiteral("VEKClientsAndBudgets"), QStringLiteral("VEKWork"),
                                     QStringLiteral("VEKQueries"), QStringLiteral("VEK")};
    QString file;
    if (main.contains(kind, Qt::CaseInsensitive))
        file = QStringLiteral("dbSchema.xml");
    else if (kind.compare(QLatin1String("Mapping"), Qt::CaseInsensitive) == 0)
        file = QStringLiteral("dbMapSchema.xml");
    else if (kind.compare(QLatin1String("Kestrabase"), Qt::CaseInsensitive) == 0)
        file = QStringLiteral("KestrabasedbSchema.xml");
    else
        throw Exception(QStringLiteral("No schema file for database kind \"%1\"").arg(kind));
    return SchemaDir() + QLatin1Char('/') + file;
}

QStringList Kinds()
{
    return {QStringLiteral("VEKClientsAndBudgets"),
            QStringLiteral("VEKWork"),
            QStringLiteral("VEKQueries"),
            QStringLiteral("VEK"),
            QStringLiteral("Mapping"),
            QStringLiteral("Kestrabase")};
}

void ApplySchema(const QString &kind, const QString &path)
{
    // The atomic counter gives simultaneous calls in one process different aliases:
    // SchemaFixture1, SchemaFixture2 and so on.
    static QAtomicInt counter = 0;
    const QString alias = QStringLiteral("SchemaFixture%1").arg(++counter);
    DBAlias::SetUserDatabaseAlias(alias, path);
    QStringList log;
    try {
        TAccessDDF ddf;
        // The handler holds a reference to log, which is declared outside the try block and so
        // outlives ddf. The collected lines are used just for the error text.
        ddf.OnLog = [&log](TCustomDDF *, const QString &text) { log << text; };
        ddf.ApplySchemaFromFile(SchemaFile(kind), kind, alias, {doForceUpdate});
        if (ddf.HasErrors)
            throw Exception(QStringLiteral("Schema \"%1\" applied with errors:\n%2").arg(kind, log.join(u'\n')));
    } catch (...) {
        // By this point ddf has been destroyed by the unwinding, so the alias is removed after its
        // user is gone.
        DBAlias::DeleteDatabaseAlias(alias, true);
        throw;
    }
    DBAlias::DeleteDatabaseAlias(alias, true);
}

QString CachedDatabase(const QString &kind)
{
    // The kind is part of the name because several kinds share a schema file and hence a key.
    // Lower case makes "VEK" and "vek" find the same database.
    const QString name = kind.toLower() + QLatin1Char('-') + SchemaKey(SchemaFile(kind)) + QStringLiteral(".db");
    const QString cached = CacheDir() + QLatin1Char('/') + name;
    if (QFileInfo::exists(cached))
        return cached;
    if (!QDir().mkpath(CacheDir()))
        throw Exception(QStringLiteral("Cannot make the folder ") + CacheDir());
    // The working folder lies inside the cache folder, so the rename below stays within one folder
    // tree. Its destructor clears away what is left, also when ApplySchema raises or another
    // program's copy won.
    QTemporaryDir making(CacheDir() + QStringLiteral("/making-XXXXXX"));
    if (!making.isValid())
        throw Exception(QStringLiteral("Cannot make a folder in ") + CacheDir());
    const QString made = making.filePath(name);
    ApplySchema(kind, made);
    // Another program may have finished the same database first; its copy is as good as ours.
    if (!QFile::rename(made, cached) && !QFileInfo::exists(cached))
        throw Exception(QStringLiteral("The schema database could not be kept as ") + cached);
    return cached;
}

void MakeCachedDatabases()
{
    // Databases for earlier schema contents have other names and would stay for good, so the whole
    // folder goes. CachedDatabase makes it again.
    QDir folder(CacheDir());
    if (folder.exists() && !folder.removeRecursively())
        throw Exception(QStringLiteral("Cannot empty the folder ") + CacheDir());
    for (const QString &kind : Kinds())
        CachedDatabase(kind);
}

void CreateDatabase(const QString &kind, const QString &path)
{
    const QFileInfo target(path);
    // A file of zero bytes, such as a temporary file a test has just reserved, counts as new and
    // is replaced by the copy.
    if (target.exists() && target.size() > 0) {
        ApplySchema(kind, path);
        return;
    }
    const QString cached = CachedDatabase(kind);
    // QFile::copy refuses to overwrite, so the empty file has to go first.
    if (target.exists() && !QFile::remove(path))
        throw Exception(QStringLiteral("Cannot replace the empty file ") + path);
    if (!QFile::copy(cached, path))
        throw Exception(QStringLiteral("Cannot copy %1 to %2").arg(cached, path));
}

} // namespace SchemaFixture
