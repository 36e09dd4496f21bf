#pragma once
// What the chemical database's fuzz targets share: the chemical database made from schema/ once per process with
// the map rows a target gives, and what they compare before and after an input: per provider table its row count
// and the sum of its rows' hashes (rows in any order), read straight from the file apart from the program's
// connection, and the same of the rows each further query selects (the other provider's rows). Reading every row as
// text through the dataset layer cost as much as the import.

#include "lib/kestrabase/KestrabaseGlobal.h"
#include "lib/kestrabase/KestrabaseImport.h"
#include "lib/ovdata/ovData.h"
#include "tests/lib/ovddf/SchemaFixture.h"
#include "tests/support/FuzzInput.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

#include <sqlite3.h>
#include <sys/stat.h>

namespace KestrabaseFuzzState {

inline QString Database()
{
    return FuzzInput::Folder() + QStringLiteral("/Kestrabase.db");
}

// The folder the provider's files are written to.
inline QString Source()
{
    return FuzzInput::Folder() + QStringLiteral("/provider");
}

// The database, its alias and the import's folders; Seed writes the target's rows over a connection of its own.
inline void MakeDatabase(const std::function<void(TovDatabase &)> &Seed)
{
    ovData::Initialise();
    SchemaFixture::CreateDatabase(QStringLiteral("Kestrabase"), Database());
    ovData::ovSession()->AddStandardAlias(KestrabaseGlobal::kKestrabaseAlias, Database());
    KestrabaseGlobal::ResetState();
    KestrabaseImport::DataFolderOverride() = FuzzInput::Folder();
    KestrabaseImport::SetImportLogViewer([](const QString &, const QString &, int, int, bool) { return true; });
    TovDatabase db(ovData::ovSession());
    db.SetDatabaseName(QStringLiteral("KestrabaseFuzzSeed"));
    db.Params().Add(QStringLiteral("PATH=") + Database());
    db.Open();
    Seed(db);
    db.Close();
    QDir().mkpath(Source());
}

// Merado's map rows, in this order: each table and the provider's name for it.
inline void MapMerado(TovDatabase &Db, const std::vector<std::pair<const char *, const char *>> &Tables)
{
    for (size_t i = 0; i < Tables.size(); ++i)
        Db.Execute(QStringLiteral("INSERT INTO TableImportMap (CompanyCode, Enabled, ProcessOrder, "
                                  "KestrabaseTableName, CompanyTableName) VALUES ('Merado', 1, %1, '%2', '%3')")
                       .arg(i + 1)
                       .arg(QLatin1String(Tables[i].first), QLatin1String(Tables[i].second)));
}

// The input's files, joined at the marker line, as Names + ".dbf" in Source(); a file the input does not hold is
// missing.
inline void WriteProviderFiles(const uint8_t *Data, size_t Size, const std::vector<const char *> &Names)
{
    const QList<QByteArray> files = FuzzInput::Parts(Data, Size, int(Names.size()));
    for (size_t i = 0; i < Names.size(); ++i) {
        const QString path = Source() + u'/' + QLatin1String(Names[i]) + QStringLiteral(".dbf");
        QFile::remove(path);
        if (!files[qsizetype(i)].isEmpty()) {
            QFile f(path);
            FuzzInput::Check(f.open(QIODevice::WriteOnly) &&
                             f.write(files[qsizetype(i)]) == files[qsizetype(i)].size());
        }
    }
}

// Whether Import ran to its end: a reader's error is a failure, a list index out of range a fault.
inline bool Imported(const std::function<bool()> &Import)
{
    try {
        return Import();
    } catch (const EListError &) {
        std::abort();
    } catch (const Exception &) {
        return false;
    }
}

struct TState {
    std::vector<std::pair<qint64, quint64>> Tables;
    std::vector<std::pair<qint64, quint64>> Selected;
    bool operator==(const TState &) const = default;
};

inline quint64 Mix(quint64 H, const void *Data, int Size)
{
    const auto *p = static_cast<const unsigned char *>(Data);
    for (int i = 0; i < Size; ++i)
        H = (H ^ p[i]) * 0x100000001b3ULL;
    return H;
}

// A connection of its own to the file, kept while the file stays the same (an import or install that succeeds puts a
// compacted copy in its place): opening it reads the whole schema again, which cost as much as the rows.
inline sqlite3 *Reader(const QString &Database)
{
    static sqlite3 *db = nullptr;
    static struct stat opened {
    };
    struct stat now {};
    FuzzInput::Check(::stat(Database.toUtf8().constData(), &now) == 0);
    if (db && (now.st_ino != opened.st_ino || now.st_dev != opened.st_dev)) {
        sqlite3_close(db);
        db = nullptr;
    }
    if (!db) {
        FuzzInput::Check(sqlite3_open_v2(Database.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
                         SQLITE_OK);
        opened = now;
    }
    return db;
}

// The state of Tables in Database, and of the rows each of Queries selects.
inline TState Snapshot(const QString &Database, const std::vector<const char *> &Tables,
                       const std::vector<const char *> &Queries)
{
    KestrabaseImport::CloseChemicalDatabase();
    sqlite3 *db = Reader(Database);
    const auto each = [db](const QByteArray &Sql, const std::function<void(sqlite3_stmt *)> &Row) {
        sqlite3_stmt *st = nullptr;
        FuzzInput::Check(sqlite3_prepare_v2(db, Sql.constData(), -1, &st, nullptr) == SQLITE_OK);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            Row(st);
        FuzzInput::Check(rc == SQLITE_DONE);
        sqlite3_finalize(st);
    };
    const auto sum = [&each](const QByteArray &Sql) {
        std::pair<qint64, quint64> sum{0, 0};
        each(Sql, [&sum](sqlite3_stmt *St) {
            quint64 h = 0xcbf29ce484222325ULL;
            for (int c = 0; c < sqlite3_column_count(St); ++c) {
                const unsigned char type = uchar(sqlite3_column_type(St, c));
                h = Mix(h, &type, 1);
                // The text form for every type but bytes: the same value gives the same text.
                const void *v = type == SQLITE_BLOB ? sqlite3_column_blob(St, c) : sqlite3_column_text(St, c);
                const int n = sqlite3_column_bytes(St, c);
                h = Mix(Mix(h, &n, sizeof n), v, n);
            }
            ++sum.first;
            sum.second += h;
        });
        return sum;
    };
    TState state;
    for (const char *t : Tables)
        state.Tables.push_back(sum(QByteArray("SELECT * FROM [") + t + ']'));
    for (const char *q : Queries)
        state.Selected.push_back(sum(q));
    return state;
}

} // namespace KestrabaseFuzzState
