// Recommendations of the scaled cropping client (97 paddocks, 20,000 jobs) with its chemical records (1,668: up to
// 2,000 are taken) made recommendations of 200 recommendation jobs: exported into the zipped recommendation file (the
// lists and every row selected) and read back and imported as new jobs (the file's lists first, through the list import
// with the recommendation import's before-post event); each against the table XML writer and reader of the backups on
// the same rows in the same run (targets: export at most 3 times the plain writer, import at most 40 times the plain
// reader, since every imported row looks up its lists and is written with its job, PABR row and costs).
// Run: recmd_bench (it prints the ratios after the timings).

#include "bench/RatioReporter.h"
#include "bench/backup/BenchHome.h"
#include "bench/records/ScaledClient.h"
#include "platform/db/DBTables.h"
#include "vek/backup/GlobalFileIO.h"
#include "vek/backup/RecmdExchange.h"
#include "vek/backup/XMLBase.h"
#include "vek/db/dbUtil.h"
#include "vek/backup/TableObjects.h"
#include "vek/backup/forms/ImportDataset.h"
#include "vek/exchange/ListExport.h"
#include "vek/exchange/ListImport.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <memory>

namespace {

const QString kRows = QStringLiteral("SELECT * FROM ExportRecommendations WHERE PABRType = 1 ORDER BY RecNum, TheDate");

struct TBenchData {
    QString Folder;
    RecmdExchange::TExportRows Rows;
    QList<int> Selection;
    QString Zip;
};

TBenchData &Data()
{
    static TBenchData data;
    if (!data.Folder.isEmpty())
        return data;
    static QTemporaryDir folder;
    MakeScaledClient({97, 2, 50});
    data.Folder = folder.path() + QLatin1Char('/');
    dbUtil::ExecSQL(QStringLiteral("DELETE FROM PABR WHERE PABRType = 1"));
    for (int i = 0; i < 200; ++i)
        dbUtil::ExecSQL(QStringLiteral("INSERT INTO PABR (ClientID, PABRID, PABRName, PABRType, RecNum, Season, URI) "
                                       "VALUES (1, %1, 'R%2', 1, %2, '2024', 'u%1')")
                            .arg(900000 + i)
                            .arg(i + 1));
    dbUtil::ExecSQL(QStringLiteral("UPDATE ChemRecs SET PABRID = 900000 + (AutoRecID Mod 200) WHERE AutoRecID IN "
                                   "(SELECT TOP 2000 AutoRecID FROM ChemRecs WHERE PABRID = 0 ORDER BY AutoRecID)"));
    RecmdExchange::LoadExportRows(kRows, data.Rows);
    for (int i = 0; i < int(data.Rows.Rows.size()); ++i)
        data.Selection << i;
    data.Zip = data.Folder + QStringLiteral("Bench Recommendations.ZIP");
    return data;
}

bool WriteZip(const TBenchData &data)
{
    return RecmdExchange::DoXMLZipExport(QStringLiteral("Export Recommendations"),
                                         [&](RecmdExchange::TDataExportXML &W) {
                                             RecmdExchange::WriteRecommendationFile(W, ListExport::GetListSQL,
                                                                                    data.Rows, data.Selection, {});
                                             return true;
                                         },
                                         data.Zip, {});
}

void BM_ExportRecommendations(benchmark::State &state)
{
    const TBenchData &data = Data();
    for (auto _ : state)
        if (!WriteZip(data)) {
            state.SkipWithError("the export failed");
            break;
        }
    state.counters["rows"] = double(data.Rows.Rows.size());
}

// The same rows through the backups' table XML writer.
void BM_TableXMLWriter(benchmark::State &state)
{
    const TBenchData &data = Data();
    const QString file = data.Folder + QStringLiteral("plain.xml");
    for (auto _ : state) {
        pt_XMLBase::TXMLExportBase writer;
        writer.CreateXMLFile(file);
        writer.WriteHeaders();
        TQuery query;
        query.SetDatabaseName(QStringLiteral("VekLocal"));
        query.SetSQL(kRows);
        TRowReader rows(query);
        writer.ExportTableContents(QStringLiteral("Recommendation Data"), rows);
        writer.WriteFooters();
        writer.CloseXMLFile();
    }
}

// The file read back and every row imported against the local area it came from.
void BM_ImportRecommendations(benchmark::State &state)
{
    TBenchData &data = Data();
    if (!WriteZip(data)) {
        state.SkipWithError("the export failed");
        return;
    }
    for (auto _ : state) {
        RecmdExchange::TRecmdTable table;
        QString extracted;
        if (!RecmdExchange::FillKbmTableFromZippedXMLFile(table, data.Zip, QString(),
                                                          QStringLiteral("Recommendation Data"), extracted)) {
            state.SkipWithError("the file was not read");
            break;
        }
        table.Sort(QStringLiteral("RecNum;TheDate;Label1;Item"));
        for (RecmdExchange::TRecmdRow &row : table.Rows)
            row.RecordMapped = true;
        TableObjects::TableObjectList().clear();
        TableObjects::RegisterDatasetExchangeTables();
        ListImport::Transfer().Catalogue = TableObjects::TableObjectList();
        TableObjects::TableObjectList().clear();
        ListImport::Transfer().FileName = extracted;
        ListImport::ImportXMLLists(true, false,
                                   [&table](XMLListImport &Importer, TDataSet &Row) {
                                       ImportDataset::KeepUsedListRowsHook(table, Importer, Row);
                                   },
                                   {});
        ListImport::Transfer() = ListImport::TTransfer();
        std::map<QString, std::unique_ptr<TAreaInfo>> locals;
        std::map<QString, RecmdExchange::TMappedArea> mapped;
        for (const RecmdExchange::TRecmdRow &row : table.Rows) {
            const QString key = row.Text(QStringLiteral("Farm")) + u'\t' + row.Text(QStringLiteral("Pdk")) + u'\t' +
                                row.Text(QStringLiteral("CropCode"));
            if (!locals.count(key)) {
                auto area = std::make_unique<TAreaInfo>();
                auto q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT PdkID FROM PaddockList WHERE Farm = :F AND Pdk = :P"),
                                                {{QStringLiteral("F"), row.Text(QStringLiteral("Farm"))},
                                                 {QStringLiteral("P"), row.Text(QStringLiteral("Pdk"))}});
                area->PdkID = q->Eof() ? -1 : q->FieldByName(QStringLiteral("PdkID"))->AsInteger();
                area->CropCode = row.Text(QStringLiteral("CropCode"));
                mapped[key].Local = area.get();
                locals[key] = std::move(area);
            }
            mapped[key].Rows.push_back(&row);
        }
        std::vector<RecmdExchange::TMappedArea> areas;
        for (auto &[key, area] : mapped)
            areas.push_back(area);
        RecmdExchange::WriteRecommendations(areas);
        GlobalFileIO::FreeGlobalFileIO();
    }
}

// The same file's XML through the backups' table XML reader.
void BM_TableXMLReader(benchmark::State &state)
{
    TBenchData &data = Data();
    const QString file = data.Folder + QStringLiteral("plain.xml");
    if (!QFile::exists(file)) {
        state.SkipWithError("the plain file is written by BM_TableXMLWriter first");
        return;
    }
    for (auto _ : state) {
        pt_XMLBase::TXMLImportBase reader;
        reader.OpenReadXMLFile(file);
        reader.FileContainsTableData();
        int records = 0;
        while (reader.NextTable() != 0)
            records += reader.RecordCount;
        benchmark::DoNotOptimize(records);
    }
}

BENCHMARK(BM_TableXMLWriter)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ExportRecommendations)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TableXMLReader)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ImportRecommendations)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return RunInOwnHome(argc, argv, [](const TRatioReporter &Reporter) {
        Reporter.Print("recommendation export / table XML writer", "BM_ExportRecommendations", "BM_TableXMLWriter", "3");
        Reporter.Print("recommendation import / table XML reader", "BM_ImportRecommendations", "BM_TableXMLReader", "40");
    });
}
