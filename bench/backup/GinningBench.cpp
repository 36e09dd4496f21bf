// Two exchanges of the backup folder, each against a baseline in the same run.
// A gin's combined results file of 200 modules with 25 bales each (5,000 lines) read into the work table and
// imported onto a mapped cotton field of the cropping client, every module in a transaction of its own that
// replaces its earlier import (from the second iteration on); against one bulk INSERT ... SELECT of the same 5,000
// rows into a copy of the work table (goal: the import under 2 s; its ratio shows what the single-row statements,
// the bales' arithmetic and the costs cost over writing the rows in bulk).
// The client log-out of the scaled cropping client (97 paddocks, 20,000 jobs); against the backups' table XML
// writer over the same tables (the log-out adds its header, contact details and the export fields' fill).
// Run: ginning_bench (it prints the ratios after the timings).

#include "bench/RatioReporter.h"
#include "bench/backup/BenchHome.h"
#include "bench/records/ScaledClient.h"
#include "platform/db/DBTables.h"
#include "vek/backup/ClientLogOut.h"
#include "vek/backup/GinningResults.h"
#include "vek/backup/GlobalFileIO.h"
#include "vek/backup/XMLBase.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "lib/ovdata/ovData.h"
#include "vek/exchange/ListExport.h"
#include "vek/lists/RecDelete.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

namespace GR = GinningResults;

struct TBenchData {
    QString Folder;
    QString GinFile;
};

TBenchData &Data()
{
    static TBenchData data;
    if (!data.Folder.isEmpty())
        return data;
    static QTemporaryDir folder;
    data.Folder = folder.path() + QLatin1Char('/');
    MakeBenchProgram({97, 2, 50});
    dbUtil::ExecSQL(
        QStringLiteral("INSERT INTO CropNames (ClientID, CropID, CropName, CropType) VALUES (1, 8, 'Cotton', "
                       "'Cotton')"));
    dbUtil::ExecSQL(QStringLiteral("INSERT INTO CropVarieties (ClientID, VarietyID, CropID, Variety) VALUES (1, 81, 8, "
                                   "'Sicot 71')"));
    dbUtil::ExecSQL(QStringLiteral("INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropID, VarietyID, Area, "
                                   "IsActive, PABRID) VALUES (1, 10, '2024', 'C', 8, 81, 20, -1, 0)"));
    for (const char *row : {"1, '3.5-3.9', 3.5, 3.9", "2, '4.0-4.4', 4.0, 4.4", "3, '4.5-5.0', 4.5, 5.0"})
        dbUtil::ExecSQL(QStringLiteral("INSERT INTO CottonMicronaire (ClientID, MicronID, Micronaire, RangeLow, "
                                       "RangeHigh) VALUES (1, %1)")
                            .arg(QLatin1String(row)));
    // Every table of the client registered in the table list, as an installation's is.
    TStringList names;
    ovData::ovSession()->GetTableNames(dbUtil::CurrentDataAlias, QString(), false, false, names);
    for (int i = 0; i < names.Count(); ++i)
        dbUtil::ExecQueriesSQL(QStringLiteral("INSERT INTO TableList (TableName, IsDMMasterLogOutExcluded) VALUES "
                                              "('%1', 0)")
                                   .arg(names[i]));
    dbUtil::ClearTableListCaches();
    data.GinFile = data.Folder + QStringLiteral("gin.csv");
    QFile f(data.GinFile);
    f.open(QIODevice::WriteOnly);
    for (int m = 1; m <= 200; ++m)
        for (int b = 1; b <= 25; ++b)
            f.write(
                QStringLiteral("G1,\"O'Neil Farms\",\"Namoi Gin\",Top,\"Sicot 71\",USc,0.75,15/03/2024,lb,"
                               "0.45359237,5.5,K%1,12032024,2500,1100,50,1300,20,1.4,0,0.3,0.1,B%1-%2,227,31,1,3,36,"
                               "%3,29,1.5,,0.01,,,,,,0.02,,,,,,\r\n")
                    .arg(m)
                    .arg(b)
                    .arg(38 + (b % 12))
                    .toUtf8());
    return data;
}

bool ReadAndImport(const TBenchData &data)
{
    if (!GR::ImportGinningCSVToWorkTable(GR::WorkTable, GR::ColumnList(), data.GinFile, {}))
        return false;
    GR::MarkMapped({QStringLiteral("Top"), QStringLiteral("Sicot 71")}, true);
    GR::TImportInput input;
    input.PriceFactor = 1 / 0.75;
    input.WeightFactor = 1 / 0.45359237;
    input.Season = QStringLiteral("2024");
    input.FindField = [](const QString &, const QString &, GR::TField &Field) {
        Field = {10, 8, 81, QStringLiteral("C")};
        return true;
    };
    input.DeleteRecord = [](TDataSet *Record) { RecDelete::DeleteJobOrRecord(Record, 0); };
    return GR::ImportModules(input).Modules == 200;
}

void BM_GinningImport(benchmark::State &state)
{
    const TBenchData &data = Data();
    for (auto _ : state)
        if (!ReadAndImport(data)) {
            state.SkipWithError("the import failed");
            break;
        }
    state.counters["bales"] = double(dbUtil::GetSQLInteger(QStringLiteral("SELECT COUNT(*) FROM CottRecs")));
}

// The reading alone: the file into the work table.
void BM_GinningRead(benchmark::State &state)
{
    const TBenchData &data = Data();
    for (auto _ : state)
        if (!GR::ImportGinningCSVToWorkTable(GR::WorkTable, GR::ColumnList(), data.GinFile, {})) {
            state.SkipWithError("the file was not read");
            break;
        }
}

// The same rows written by one statement: the work table copied into a table of the same columns.
void BM_BulkInsertSelect(benchmark::State &state)
{
    const TBenchData &data = Data();
    if (!GR::ImportGinningCSVToWorkTable(GR::WorkTable, GR::ColumnList(), data.GinFile, {})) {
        state.SkipWithError("the file was not read");
        return;
    }
    GlobalFileIO::CreateGlobalFileIO();
    const bool made =
        GlobalFileIO::fmGlobalFileIO()->CreateWorkTableFromStringList(QStringLiteral("GinCopy"), GR::ColumnList());
    GlobalFileIO::FreeGlobalFileIO();
    if (!made) {
        state.SkipWithError("the copy was not made");
        return;
    }
    for (auto _ : state) {
        dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM GinCopy"));
        dbUtil::ExecWorkSQL(QStringLiteral("INSERT INTO GinCopy SELECT * FROM Import_GinningResults"));
    }
}

void BM_LogOut(benchmark::State &state)
{
    const TBenchData &data = Data();
    if (ClientLogOut::LogOutTables().isEmpty()) {
        state.SkipWithError("no listed tables");
        return;
    }
    for (auto _ : state) {
        ClientLogOut::TLogOutHost host;
        host.FileName = data.Folder + QStringLiteral("logout.xml");
        host.UpdateFieldsOnExport = [](const QStringList &Tables, const QStringList &Fields) {
            ListExport::UpdateFieldsOnExport(Tables, Fields, nullptr);
        };
        ClientLogOut::ExportLogOutData(host);
    }
    state.counters["MB"] = double(QFile(data.Folder + QStringLiteral("logout.xml")).size()) / 1048576.0;
}

// The backups' export pass over the same tables.
void BM_TableXMLExport(benchmark::State &state)
{
    const TBenchData &data = Data();
    const QStringList tables = ClientLogOut::LogOutTables();
    for (auto _ : state) {
        pt_XMLBase::TXMLExportBase writer;
        writer.CreateXMLFile(data.Folder + QStringLiteral("plain.xml"));
        writer.WriteHeaders();
        for (const QString &table : tables) {
            if (!writer.TableExists(table, dbUtil::CurrentDataAlias))
                continue;
            TQuery query;
            query.SetDatabaseName(dbUtil::CurrentDataAlias);
            query.SetSQL(QStringLiteral("Select * from [") + table + QLatin1Char(']'));
            TRowReader rows(query);
            writer.ExportTableContents(table, rows);
        }
        writer.WriteFooters();
        writer.CloseXMLFile();
    }
}

BENCHMARK(BM_BulkInsertSelect)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_GinningRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GinningImport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TableXMLExport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LogOut)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return RunInOwnHome(argc, argv, [](const TRatioReporter &Reporter) {
        Reporter.Print("ginning import / bulk INSERT ... SELECT of its rows", "BM_GinningImport", "BM_BulkInsertSelect",
                       "-");
        Reporter.Print("client log-out / table XML export pass", "BM_LogOut", "BM_TableXMLExport", "-");
    });
}
