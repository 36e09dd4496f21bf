// The soil test records window on a generated client of 5,000 soil records of 30 items (50 paddocks, five seasons,
// 20 sites each): the outline of paddocks and seasons filled (goal under 0.5 s); a paddock and season selected, its
// headers read again and the first record's items with their calculated fields (goal under 0.1 s); and the items of
// every record of that season read row by row, each row's item by its own query, against one query for the whole
// season (the ratio printed). And a generic soil file of 5,000 rows and 30 items imported, with latitude and
// longitude columns and without (goal under 10 s; rows per second and the ratio printed).
// And the soil results listing of all 5,000 records with its 30 item columns, every page prepared, with its record
// filter by the chosen paddocks and seasons (goal under 3 s) against the same preparation without the filter (the
// filter's share printed as the ratio).
// Run: soil_records_bench

#include "bench/RatioReporter.h"
#include "bench/records/ScaledClient.h"
#include "lib/ovglob/MultiOutline.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/ListFillPaddocks.h"
#include "vek/labtests/DataFileImport.h"
#include "vek/labtests/LabTestRecords.h"
#include "vek/labtests/ImportMap.h"
#include "vek/labtests/forms/SoilLeafReports.h"
#include "vek/labtests/forms/TestResultsReports.h"
#include "vek/base/VekMessage.h"
#include "vek/reports/ReportSelections.h"
#include "platform/report/QRPreview.h"
#include "platform/report/QuickRpt.h"
#include "platform/rtl/Classes.h"
#include "lib/ovmapbase/MapStore.h"
#include "tests/vek/support/ClientMapStore.h"

#include <QFile>
#include <QTemporaryDir>

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace LabTests;

constexpr int Paddocks = 50, Seasons = 5, Sites = 20, Items = 30;
constexpr int FirstPdk = 70000, FirstJob = 800000;

void MakeClient()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    MakeBenchProgram({0, 0, 0});
    TDatabase *db = dbUtil::MainDatabaseObject();
    db->StartTransaction();
    dbUtil::ExecSQL(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 7000, 'Bench Farm')"));
    for (int i = 1; i <= Items; ++i)
        dbUtil::ExecSQL(QStringLiteral("INSERT INTO SoilTest (Id, LongName, UserPick, TextOrNum, GuideLow, GuideHigh) "
                                       "VALUES (%1, 'Item %1', %1, '%2', 1, 9)")
                            .arg(9000 + i)
                            .arg(i % 5 == 0 ? QStringLiteral("T") : QStringLiteral("N")));
    int job = FirstJob;
    for (int p = 0; p < Paddocks; ++p) {
        dbUtil::ExecSQL(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, IsCurrent) VALUES (1, "
                                       "7000, %1, 'Block %2', 1)")
                            .arg(FirstPdk + p)
                            .arg(p, 2, 10, QLatin1Char('0')));
        for (int s = 0; s < Seasons; ++s)
            for (int site = 1; site <= Sites; ++site, ++job) {
                dbUtil::ExecSQL(QStringLiteral("INSERT INTO SoilRecs (JobNo, ClientID, PdkID, [Year], TheDate, "
                                               "CropCode, Site, PABRID, TestDepth) VALUES (%1, 1, %2, '%3', %4, '#', "
                                               "'%5', 0, 10)")
                                    .arg(job)
                                    .arg(FirstPdk + p)
                                    .arg(2020 + s)
                                    .arg(44000 + s * 365)
                                    .arg(site));
                dbUtil::ExecSQL(QStringLiteral("INSERT INTO SoilRecsDet (JobNo, ID, UserPick, Result, ClientID) SELECT "
                                               "%1, Id, UserPick, UserPick * 0.5, 1 FROM SoilTest WHERE Id > 9000")
                                    .arg(job));
            }
    }
    db->Commit();
}

const TMemberInfo &Soil()
{
    return Member(TMember::Soil);
}

void BM_OutlineFill(benchmark::State &state)
{
    MakeClient();
    TMultiOutline outline;
    for (auto _ : state)
        dBLists::FillMOLSoilRecs(&outline, 1, true);
    state.counters["nodes"] = outline.ItemCount();
    dBLists::FreeAreaInfoObjects(&outline);
}

void BM_SelectPaddockSeason(benchmark::State &state)
{
    MakeClient();
    size_t items = 0;
    for (auto _ : state) {
        const std::vector<THeaderRow> headers = LoadHeaders(Soil(), FirstPdk + 7, QStringLiteral("2022"));
        items = LoadItems(Soil(), headers.front().JobNo).size();
    }
    state.counters["items"] = double(items);
}

void BM_SeasonItemsRowByRow(benchmark::State &state)
{
    MakeClient();
    const std::vector<THeaderRow> headers = LoadHeaders(Soil(), FirstPdk + 7, QStringLiteral("2022"));
    size_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (const THeaderRow &h : headers)
            rows += LoadItems(Soil(), h.JobNo).size();
    }
    state.counters["rows"] = double(rows);
}

void BM_SeasonItemsOneQuery(benchmark::State &state)
{
    MakeClient();
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        auto q = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT d.JobNo, d.ID, d.UserPick, d.Result, d.Comment, m.LongName, m.TextOrNum, m.GuideLow, "
                           "m.GuideHigh FROM (SoilRecsDet AS d INNER JOIN SoilRecs AS h ON d.JobNo = h.JobNo) LEFT JOIN "
                           "SoilTest AS m ON d.ID = m.Id WHERE h.ClientID = 1 AND h.PdkID = :p AND h.[Year] = :y ORDER "
                           "BY d.JobNo, d.UserPick"),
            {{QStringLiteral("p"), FirstPdk + 7}, {QStringLiteral("y"), QStringLiteral("2022")}});
        for (q->First(); !q->Eof(); q->Next())
            ++rows;
    }
    state.counters["rows"] = rows;
}

// A file of 5,000 samples on the bench paddocks, 30 items each; with positions two columns first.
QString ImportFile(bool Positions)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(Positions ? QStringLiteral("pos.csv") : QStringLiteral("plain.csv"));
    if (QFile::exists(path))
        return path;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    QStringList headings{QStringLiteral("Paddock"), QStringLiteral("Crop"), QStringLiteral("Site"), QStringLiteral("Date")};
    for (int i = 1; i <= Items; ++i)
        headings << QStringLiteral("Import Item %1").arg(i);
    if (Positions)
        headings.prepend(QStringLiteral("Longitude")), headings.prepend(QStringLiteral("Latitude"));
    f.write(headings.join(u',').toLatin1() + "\r\n");
    for (int r = 0; r < 5000; ++r) {
        QStringList cells{QStringLiteral("Block %1").arg(r % Paddocks, 2, 10, QLatin1Char('0')), QString(),
                          QStringLiteral("I%1").arg(r), QStringLiteral("01/02/2026")};
        for (int i = 1; i <= Items; ++i)
            cells << QString::number(r % 7 + i * 0.1);
        if (Positions)
            cells.prepend(QStringLiteral("149.%1").arg(r)), cells.prepend(QStringLiteral("-35.%1").arg(r));
        f.write(cells.join(u',').toLatin1() + "\r\n");
    }
    return path;
}

void Import(benchmark::State &state, bool Positions)
{
    MakeClient();
    QHash<QString, int> matches;
    for (int p = 0; p < Paddocks; ++p)
        matches.insert(QStringLiteral("Block %1").arg(p, 2, 10, QLatin1Char('0')), FirstPdk + p);
    TDataFile file;
    LoadImportFile(4, ImportFile(Positions), file);
    TImportResult r;
    // A positioned file draws its points on the map store's user map, saved with the records.
    static QTemporaryDir mapFolder;
    TImportMapView view;
    TMapManager *m = TMapManager::Instance();
    if (Positions) {
        MakeClientMapStore(mapFolder.path());
        view.DefaultMap = m->LoadMapID(5);
        view.Modified = [m] { return m->GetModified(); };
        view.Save = [m] { m->SaveMapsToFile(); };
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Each run starts without the records of the one before.
        dbUtil::ExecSQL(QStringLiteral("DELETE FROM SoilRecsDet WHERE JobNo IN (SELECT JobNo FROM SoilRecs WHERE [Year] = "
                                       "'2026')"));
        dbUtil::ExecSQL(QStringLiteral("DELETE FROM SoilRecs WHERE [Year] = '2026'"));
        dbUtil::ExecSQL(QStringLiteral("DELETE FROM MapLinks WHERE [Year] = '2026'"));
        state.ResumeTiming();
        ImportGenericCSV(file, QStringLiteral("2026"), matches, {}, nullptr, r, Positions ? &view : nullptr);
    }
    state.counters["points"] = r.Points;
    state.counters["rows/s"] = benchmark::Counter(double(file.Lines.size()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["records"] = r.Records;
}

void BM_ImportWithPositions(benchmark::State &state)
{
    Import(state, true);
}

void BM_ImportWithoutPositions(benchmark::State &state)
{
    Import(state, false);
}

// Prepares every page of a previewed listing, as the preview window does, without a window.
class TPreparingPreview : public TQRPreviewHandler {
public:
    void Preview(TQRBaseReport &Report) override
    {
        Report.Prepare();
        Pages = int(Report.PreparedPages().Pages.size());
    }
    int Pages = 0;
};

void SoilListing(benchmark::State &state, bool Filter)
{
    MakeClient();
    auto preview = std::make_shared<TPreparingPreview>();
    QRPreview::RegisterPreviewHandler(preview);
    // The column builder's note that not all 30 columns fit is answered at once.
    VekMessage::SetPresenter([](const VekMessage::TMessageRequest &) { return 1; });
    ReportSelections::ResetSelections();
    for (int p = 0; p < Paddocks; ++p)
        ReportSelections::SelectedAreas().Add(QStringLiteral("Block %1: Bench Farm").arg(p, 2, 10, QLatin1Char('0')));
    for (int s = 0; s < Seasons; ++s)
        ReportSelections::SelectedYears().Add(QString::number(2020 + s));
    SoilLeafReports::TRunInput run;
    run.Mode = SoilLeafReports::rmSoil;
    const SoilLeafReports::TReportRun r = SoilLeafReports::BuildRun(run);
    TestResultsReports::TTableInput in;
    in.Kind = r.ReportType;
    in.SQL = r.SQL;
    in.Title = r.Title;
    for (int i = 1; i <= Items; ++i)
        in.Items << QStringLiteral("Item %1").arg(9000 + i);
    in.RecordFilter = Filter;
    for (auto _ : state)
        TestResultsReports::ShowSoilTestsReport(in);
    state.counters["pages"] = preview->Pages;
    QRPreview::RegisterPreviewHandler(nullptr);
    VekMessage::SetPresenter(nullptr);
    ReportSelections::ResetSelections();
}

void BM_SoilListingFiltered(benchmark::State &state)
{
    SoilListing(state, true);
}

void BM_SoilListingUnfiltered(benchmark::State &state)
{
    SoilListing(state, false);
}

} // namespace

BENCHMARK(BM_SoilListingFiltered)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SoilListingUnfiltered)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OutlineFill)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SelectPaddockSeason)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SeasonItemsRowByRow)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SeasonItemsOneQuery)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ImportWithPositions)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ImportWithoutPositions)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    reporter.Print("season's items row by row / one query", "BM_SeasonItemsRowByRow", "BM_SeasonItemsOneQuery",
                   "none set; outline fill under 500 ms, selection under 100 ms");
    reporter.Print("soil results listing with its record filter / without", "BM_SoilListingFiltered",
                   "BM_SoilListingUnfiltered", "none set: the filter's share; the filtered listing's goal is under 3 s");
    reporter.Print("import with positions / without", "BM_ImportWithPositions", "BM_ImportWithoutPositions",
                   "none set; the import's goal is under 10 s (with its map points)");
    benchmark::Shutdown();
    return 0;
}
