// A backup run of the scaled cropping client (97 paddocks, 20,000 jobs) and its mapping database: every table
// exported to XML, compressed into the archive and, as the dialog does by default, verified; against a plain
// libzip Deflate archive of the same two database files in the same run. The goal is a backup under 10 s; the
// ratio shows what the XML costs over compressing the files as they are (target at most 15: every value is formatted
// as text and the text is larger than the pages it comes from).
// Run: backup_bench (it prints the ratio, rows per second and the peak memory after the timings).

#include "bench/RatioReporter.h"
#include "bench/backup/BenchHome.h"
#include "bench/backup/ScaledDataFolder.h"
#include "lib/ovdata/ovData.h"
#include "tests/lib/ovddf/SchemaFixture.h"
#include "vek/backup/Backup.h"
#include "vek/backup/GlobalFileIO.h"
#include "vek/backup/pt_Globals.h"
#include "vek/clients/MultiClient.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <zip.h>

#include <sys/resource.h>

namespace {

struct TBenchData {
    QString Folder; // the data folder: VEK.MDB and Mapping.MDB
    QString Dest;   // where the archives go
    QList<pt_Globals::TClientObj> Datasets;
    qint64 Rows = 0;
};

qint64 CountRows(const QString &File)
{
    const QString alias = QStringLiteral("BenchCount");
    ovData::ovSession()->AddStandardAlias(alias, File);
    TovDatabase db;
    db.SetAliasName(alias);
    db.SetDatabaseName(alias + QStringLiteral("Db"));
    db.Open();
    TStringList names;
    db.GetTableNames(names, false);
    qint64 rows = 0;
    for (int i = 0; i < names.Count(); ++i) {
        TovQuery q;
        q.SetDatabaseName(alias + QStringLiteral("Db"));
        q.SetSQL(QStringLiteral("Select Count(*) from [") + names[i] + QLatin1Char(']'));
        q.Open();
        rows += q.Fields()[0]->AsInteger();
    }
    db.Close();
    ovData::ovSession()->DeleteAlias(alias);
    return rows;
}

// The scaled client made once: its database copied into a data folder beside a mapping database, the register
// naming it as the main dataset.
const TBenchData &Data()
{
    static TBenchData data;
    if (!data.Folder.isEmpty())
        return data;
    static QTemporaryDir folder;
    data.Folder = folder.path() + QStringLiteral("/data/");
    PlaceScaledClient(data.Folder);
    data.Dest = folder.path() + QStringLiteral("/dest/");
    QDir().mkpath(data.Dest);
    SchemaFixture::CreateDatabase(QStringLiteral("Mapping"), data.Folder + QStringLiteral("Mapping.MDB"));
    data.Datasets = {{QStringLiteral("Red & Gum Creek, Main Dataset"), 1, pt_Globals::dkMain},
                     {QStringLiteral("Red & Gum Creek, Main Mapping Dataset"), 1, pt_Globals::dkMapping}};
    data.Rows = CountRows(data.Folder + QStringLiteral("VEK.MDB")) + CountRows(data.Folder + QStringLiteral("Mapping.MDB"));
    return data;
}

void PeakMemory(benchmark::State &state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
}

// One run as the progress window sets it up; Arg 1 verifies the archive after writing it.
void BM_Backup(benchmark::State &state)
{
    const TBenchData &data = Data();
    for (auto _ : state) {
        GlobalFileIO::CreateGlobalFileIO();
        QString catalogue;
        pt_Globals::WriteBackupInf(data.Datasets, catalogue);
        GlobalFileIO::fmGlobalFileIO()->CatalogueFile = catalogue;
        Backup::TBackupRun run;
        run.OperationName = run.StepCaption = QStringLiteral("Backup");
        run.ActivityText = QStringLiteral("Processing Datasets");
        run.ZipFileName = data.Dest + QStringLiteral("VEK Backup.zip");
        run.Verify = state.range(0) != 0;
        run.DatabaseFiles = {Backup::TDatabaseFile{catalogue, {}}};
        for (const pt_Globals::TClientObj &d : data.Datasets)
            run.DatabaseFiles << Backup::TDatabaseFile{
                MultiClient::GetDBPathForClientID(d.ID, d.Kind == pt_Globals::dkMapping), d};
        const int result = run.DoXMLZIPBackup();
        GlobalFileIO::FreeGlobalFileIO();
        if (result != 0) {
            state.SkipWithError("the backup did not complete");
            break;
        }
    }
    state.counters["rows_per_s"] =
        benchmark::Counter(double(data.Rows), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["archive_MB"] = double(QFileInfo(data.Dest + QStringLiteral("VEK Backup.zip")).size()) / 1048576.0;
    PeakMemory(state);
}

// The same two database files as they are, into a Deflate archive.
void BM_PlainZip(benchmark::State &state)
{
    const TBenchData &data = Data();
    const QByteArray zip = QFile::encodeName(data.Dest + QStringLiteral("plain.zip"));
    for (auto _ : state) {
        int error = 0;
        zip_t *za = zip_open(zip.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        for (const char *name : {"VEK.MDB", "Mapping.MDB"}) {
            const QByteArray file = QFile::encodeName(data.Folder + QLatin1String(name));
            const zip_int64_t index = zip_file_add(za, name, zip_source_file(za, file.constData(), 0, -1), 0);
            zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_DEFLATE, 0);
        }
        if (zip_close(za) != 0) {
            state.SkipWithError("the plain archive was not written");
            zip_discard(za);
            break;
        }
    }
    state.counters["archive_MB"] = double(QFileInfo(QFile::decodeName(zip)).size()) / 1048576.0;
    PeakMemory(state);
}

BENCHMARK(BM_Backup)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainZip)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return RunInOwnHome(argc, argv, [](const TRatioReporter &Reporter) {
        Reporter.Print("backup / plain zip of the files", "BM_Backup/0", "BM_PlainZip", "15");
        Reporter.Print("backup verified / plain zip of the files", "BM_Backup/1", "BM_PlainZip", "20");
    });
}
