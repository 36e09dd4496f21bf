// A restore of the scaled cropping client (97 paddocks, 20,000 jobs) from its backup archive onto the main dataset:
// the member extracted, a file made from the template and filled from the XML record by record, put in place of
// the target with its identity kept; against extracting the same member and copying the same rows between two
// schema-made files with one INSERT ... SELECT per table, in the same run. The goal is at least 20,000 records per
// second; the ratio shows what reading the XML and storing it value by value costs over a plain copy of the rows.
// Run: restore_bench (it prints the ratio and records per second after the timings).

#include "bench/RawSqlite.h"
#include "bench/backup/BenchHome.h"
#include "bench/backup/ScaledDataFolder.h"
#include "lib/ovdata/ovData.h"
#include "tests/lib/ovddf/SchemaFixture.h"
#include "vek/backup/Backup.h"
#include "vek/backup/GlobalFileIO.h"
#include "vek/backup/Restore.h"
#include "vek/backup/pt_Globals.h"
#include "vek/base/Registry.h"
#include "vek/clients/ClientScreenSwitch.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/dbUtil.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace {

struct TRestoreData {
    QString Folder, Zip, Client, Work;
    QStringList Tables;
    qint64 Rows = 0;
};

QStringList TablesOf(const QString &File, qint64 &Rows)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(File.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    QStringList tables;
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        tables << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    Rows = 0;
    for (const QString &table : tables) {
        const QByteArray count = "SELECT Count(*) FROM [" + table.toUtf8() + "]";
        sqlite3_prepare_v2(db, count.constData(), -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW)
            Rows += sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return tables;
}

// The scaled client as the main dataset of a data folder, every table registered for backup and restore, backed up
// once; the program folder holds the schema-made template a restore starts from.
const TRestoreData &Data()
{
    static TRestoreData data;
    if (!data.Folder.isEmpty())
        return data;
    static QTemporaryDir folder;
    data.Folder = folder.path() + QStringLiteral("/data/");
    data.Client = PlaceScaledClient(data.Folder);
    data.Work = folder.path() + QStringLiteral("/work/");
    QDir().mkpath(data.Work);
    QDir().mkpath(folder.path() + QStringLiteral("/program/Template"));
    Global::SetProgramFolder(folder.path() + QStringLiteral("/program/"));
    SchemaFixture::CreateDatabase(QStringLiteral("VEK"), folder.path() + QStringLiteral("/program/Template/VEK.mdb"));
    data.Tables = TablesOf(data.Client, data.Rows);
    // The query definitions' table list names what a restore takes: every table of the client.
    SchemaFixture::CreateDatabase(QStringLiteral("VEKQueries"), folder.path() + QStringLiteral("/queries.db"));
    ovData::ovSession()->AddStandardAlias(QStringLiteral("VEKQueriesLocal"), folder.path() + QStringLiteral("/queries.db"));
    for (const QString &table : data.Tables)
        dbUtil::ExecSQLOnAlias(QStringLiteral("INSERT INTO TableList (TableName) VALUES (") + dbUtil::QuoteSQLString(table) +
                                   QLatin1Char(')'),
                               QStringLiteral("VEKQueriesLocal"));
    dbUtil::ClearTableListCaches();
    Registry::Entry<ClientScreenSwitch::TSwitcher>() = [](int, TSwitchOptions, TValidateOptions, TProgress *, bool) {
        return true;
    };
    GlobalFileIO::CreateGlobalFileIO();
    QString catalogue;
    const QList<pt_Globals::TClientObj> datasets = {{QStringLiteral("Red & Gum Creek, Main Dataset"), 1, pt_Globals::dkMain}};
    pt_Globals::WriteBackupInf(datasets, catalogue);
    GlobalFileIO::fmGlobalFileIO()->CatalogueFile = catalogue;
    Backup::TBackupRun backup;
    backup.OperationName = backup.StepCaption = QStringLiteral("Backup");
    backup.ZipFileName = data.Zip = folder.path() + QStringLiteral("/VEK Backup.zip");
    backup.DatabaseFiles = {Backup::TDatabaseFile{catalogue, {}}, Backup::TDatabaseFile{data.Client, datasets[0]}};
    if (backup.DoXMLZIPBackup() != 0)
        qFatal("the backup did not complete");
    TDateTime when = 0;
    bool client = false, multi = false;
    int version = 0;
    double backupVersion = 0;
    pt_Globals::ReadBackupInf(catalogue, when, client, multi, version, backupVersion);
    return data;
}

void BM_Restore(benchmark::State &state)
{
    const TRestoreData &data = Data();
    for (auto _ : state) {
        Restore::TRestoreRun run;
        run.FileName = data.Zip;
        run.Datasets = {{QStringLiteral("Red & Gum Creek"), 1}};
        if (!run.DoRestore()) {
            state.SkipWithError("the restore did not complete");
            break;
        }
    }
    state.counters["records_per_s"] =
        benchmark::Counter(double(data.Rows), benchmark::Counter::kIsIterationInvariantRate);
}

// The same member extracted, and the same rows copied table by table into a schema-made file.
void BM_ExtractAndCopy(benchmark::State &state)
{
    const TRestoreData &data = Data();
    GlobalFileIO::TfmGlobalFileIO *io = GlobalFileIO::fmGlobalFileIO();
    const QString copy = data.Work + QStringLiteral("copy.mdb");
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(copy);
        SchemaFixture::CreateDatabase(QStringLiteral("VEK"), copy);
        state.ResumeTiming();
        io->Cancelled = false;
        io->UnZip.ArchiveFile = data.Zip;
        io->UnZip.ExtractDir = data.Work;
        io->UnZip.FileList = {QStringLiteral("KRN VEK.xml")};
        if (io->Extract() != 1) {
            state.SkipWithError("the member was not extracted");
            break;
        }
        sqlite3 *db = RawSqlite::Open(copy);
        QByteArray sql = "ATTACH DATABASE '" + data.Client.toUtf8().replace('\'', "''") + "' AS src; BEGIN;";
        for (const QString &table : data.Tables)
            sql += "DELETE FROM [" + table.toUtf8() + "]; INSERT INTO [" + table.toUtf8() + "] SELECT * FROM src.[" +
                   table.toUtf8() + "];";
        sql += "COMMIT;";
        char *error = nullptr;
        const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error);
        sqlite3_free(error);
        sqlite3_close(db);
        if (rc != SQLITE_OK) {
            state.SkipWithError("the rows were not copied");
            break;
        }
    }
}

BENCHMARK(BM_Restore)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExtractAndCopy)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return RunInOwnHome(argc, argv, [](const TRatioReporter &Reporter) {
        Reporter.Print("restore / extraction and a plain copy of the rows", "BM_Restore", "BM_ExtractAndCopy", "-");
    });
}
