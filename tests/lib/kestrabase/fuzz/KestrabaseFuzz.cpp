// libFuzzer entry of the chemical database's update package and provider files: the first byte chooses the file
// (the update archive, its version file, or the Merado provider's seven dBase files joined at the marker line of
// tests/support/FuzzInput.h), the rest is the file. The archive is installed for Merado and the provider's files
// imported, each into a chemical database made from schema/ once per process, as the update and the maintenance
// window run them; the version file is read for each provider. Every input must end in the new rows or the
// reader's message, and a refused install or import leaves the database as it was.
#include "lib/kestrabase/KestrabaseGlobal.h"
#include "lib/kestrabase/KestrabaseImport.h"
#include "lib/kestrabase/KestrabaseUpdate.h"
#include "lib/ovdata/ovData.h"
#include "tests/lib/ovddf/SchemaFixture.h"
#include "tests/support/FuzzEngine.h"
#include "tests/support/FuzzInput.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <utility>
#include <vector>

#include <sqlite3.h>
#include <sys/stat.h>

namespace {

const char *const kProviderFiles[] = {"CONSTIT", "PRODUCT", "COMPANY", "EFFECT", "MODEDESC", "GROUPS", "REGISTRY"};
const char *const kTables[] = {"Kestrabase_CONSTIT", "Kestrabase_PRODUCT", "Kestrabase_COMPANY", "Kestrabase_Effect",
                               "Kestrabase_MODEDESC", "Kestrabase_Groups", "Kestrabase_REGISTRY"};

QString Database()
{
    return FuzzInput::Folder() + QStringLiteral("/Kestrabase.db");
}

QString Source()
{
    return FuzzInput::Folder() + QStringLiteral("/provider");
}

void Fixture()
{
    static const bool made = [] {
        ovData::Initialise();
        SchemaFixture::CreateDatabase(QStringLiteral("Kestrabase"), Database());
        ovData::ovSession()->AddStandardAlias(KestrabaseGlobal::kKestrabaseAlias, Database());
        KestrabaseGlobal::ResetState();
        KestrabaseImport::DataFolderOverride() = FuzzInput::Folder();
        KestrabaseImport::SetImportLogViewer([](const QString &, const QString &, int, int, bool) { return true; });
        // The provider's files are the seven tables of its map.
        TovDatabase db(ovData::ovSession());
        db.SetDatabaseName(QStringLiteral("KestrabaseFuzzSeed"));
        db.Params().Add(QStringLiteral("PATH=") + Database());
        db.Open();
        db.Execute(QStringLiteral("DELETE FROM TableImportMap"));
        for (int i = 0; i < 7; ++i)
            db.Execute(QStringLiteral("INSERT INTO TableImportMap (CompanyCode, Enabled, ProcessOrder, "
                                      "KestrabaseTableName, CompanyTableName) VALUES ('Merado', 1, %1, '%2', '%3')")
                           .arg(i + 1)
                           .arg(QLatin1String(kTables[i]), QLatin1String(kProviderFiles[i])));
        db.Execute(QStringLiteral("INSERT INTO Kestrabase_PRODUCT (CompanyCode, PRODUCT) VALUES ('InfoPest', 'Own')"));
        db.Close();
        QDir().mkpath(Source());
        return true;
    }();
    (void)made;
}

// What the provider tables hold: per table its row count and the sum of its rows' hashes (rows in any order), read
// straight from the file apart from the program's connection, and whether the other provider's product is there.
// Reading every row as text through the dataset layer cost as much as the import.
struct TState {
    std::vector<std::pair<qint64, quint64>> Tables;
    bool OwnProduct = false;
    bool operator==(const TState &) const = default;
};

quint64 Mix(quint64 H, const void *Data, int Size)
{
    const auto *p = static_cast<const unsigned char *>(Data);
    for (int i = 0; i < Size; ++i)
        H = (H ^ p[i]) * 0x100000001b3ULL;
    return H;
}

// A connection of its own to the file, kept while the file stays the same (an import or install that succeeds puts a
// compacted copy in its place): opening it reads the whole schema again, which cost as much as the rows.
sqlite3 *Reader()
{
    static sqlite3 *db = nullptr;
    static struct stat opened {};
    struct stat now {};
    FuzzInput::Check(::stat(Database().toUtf8().constData(), &now) == 0);
    if (db && (now.st_ino != opened.st_ino || now.st_dev != opened.st_dev)) {
        sqlite3_close(db);
        db = nullptr;
    }
    if (!db) {
        FuzzInput::Check(sqlite3_open_v2(Database().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
                         SQLITE_OK);
        opened = now;
    }
    return db;
}

TState Snapshot()
{
    KestrabaseImport::CloseChemicalDatabase();
    sqlite3 *db = Reader();
    const auto each = [db](const QByteArray &Sql, const std::function<void(sqlite3_stmt *)> &Row) {
        sqlite3_stmt *st = nullptr;
        FuzzInput::Check(sqlite3_prepare_v2(db, Sql.constData(), -1, &st, nullptr) == SQLITE_OK);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            Row(st);
        FuzzInput::Check(rc == SQLITE_DONE);
        sqlite3_finalize(st);
    };
    TState state;
    for (const char *t : kTables) {
        std::pair<qint64, quint64> sum{0, 0};
        each(QByteArray("SELECT * FROM [") + t + ']', [&sum](sqlite3_stmt *St) {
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
        state.Tables.push_back(sum);
    }
    each("SELECT count(*) FROM Kestrabase_PRODUCT WHERE CompanyCode = 'InfoPest' AND PRODUCT = 'Own'",
         [&state](sqlite3_stmt *St) { state.OwnProduct = sqlite3_column_int(St, 0) > 0; });
    return state;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    if (Size < 1)
        return 0;
    Fixture();
    const int kind = Data[0] % 3;
    if (kind == 1) {
        const QString text = QString::fromLatin1(reinterpret_cast<const char *>(Data + 1), qsizetype(Size - 1));
        for (const TKestrabaseCompanyCode provider : {cdccMerado, cdccInfoPest}) {
            KestrabaseUpdate::TVersionInfo info;
            try {
                if (KestrabaseUpdate::ParseVersionFile(text, provider, info))
                    FuzzInput::Check(info.Date > 0 && info.Size > 0);
            } catch (const Exception &) {
            }
        }
        return 0;
    }
    // The database as the last input left it: nothing writes it between inputs.
    static TState last = Snapshot();
    const TState before = last;
    FuzzEngine::Unsynced();
    bool failed = false;
    try {
        if (kind == 0) {
            const QString archive = FuzzInput::Write(QStringLiteral("KestrabaseXMLu.zip"), FuzzInput::Bytes(Data + 1, Size - 1));
            KestrabaseUpdate::InstallUpdate(archive, QStringLiteral("Merado"), {});
        } else {
            const QList<QByteArray> files = FuzzInput::Parts(Data + 1, Size - 1, 7);
            for (int i = 0; i < 7; ++i) {
                const QString path = Source() + u'/' + QLatin1String(kProviderFiles[i]) + QStringLiteral(".dbf");
                QFile::remove(path);
                if (!files[i].isEmpty()) {
                    QFile f(path);
                    FuzzInput::Check(f.open(QIODevice::WriteOnly) && f.write(files[i]) == files[i].size());
                }
            }
            failed = !KestrabaseImport::DoImportData_Merado(
                {KestrabaseImport::idtMeradoDBase, Source() + u'/', false, QStringLiteral("Merado Data Import")}, {});
        }
    } catch (const EListError &) {
        std::abort();
    } catch (const Exception &) {
        failed = true;
    }
    const TState after = Snapshot();
    last = after;
    if (failed)
        FuzzInput::Check(after == before);
    // Only Merado's rows are replaced: the other provider's product stays.
    FuzzInput::Check(after.OwnProduct);
    return 0;
}
