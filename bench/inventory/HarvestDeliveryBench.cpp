// The harvest delivery import of a generated file: 2,000 loads of one deliverer over 100 paddocks, each with two
// tests. The whole run (the file rewritten, parsed, read into its pages and work tables, and imported with its
// costs, diary and matches) beside posting the same 2,000 harvest records through one bound INSERT each in one
// transaction, in the same run. The goal for the whole run is under 10 s.
// Run: harvest_delivery_bench (on an optimised build)

#include "bench/RatioReporter.h"
#include "bench/records/ScaledClient.h"
#include "vek/backup/GlobalFileIO.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"
#include "vek/inventory/HarvestDelivery.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The file, the baseline's inserts and the check on the imported count all use this number, so
// both sides of the ratio work on the same number of loads. With 100 paddocks it gives each
// paddock 20 loads.
constexpr int kLoads = 2000;
constexpr int kPaddocks = 100;

// Sets up the database and the delivery file on the first call and returns the file's path; later
// calls only return the path. Either benchmark may therefore run first, or alone under a filter.
QString MakeClient()
{
    // Static, so the folder and the file in it last until the process ends, and declared before
    // the path because the initialiser below writes into it.
    static QTemporaryDir dir;
    static const QString file = [] {
        MakeBenchDatabases(true);
        GlobalFileIO::CreateGlobalFileIO();
        const int client = AppContext::CurrentClientID;
        dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
            dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO CropNames (ClientID, CropID, CropName) VALUES (:C, 1, "
                                                "'Wheat')"),
                                 {{QStringLiteral("C"), client}});
            dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO CropVarieties (ClientID, VarietyID, CropID, Variety) "
                                                "VALUES (:C, 5, 1, 'Mace')"),
                                 {{QStringLiteral("C"), client}});
            // Paddock ids run from 100 to 199 and names from 'Paddock 0' to 'Paddock 99'. The
            // loads below carry the same names, and the import benchmark pairs the two by name, so
            // a change to one text must be made in the other.
            for (int p = 0; p < kPaddocks; ++p) {
                const dbUtil::TBoundValues v{{QStringLiteral("C"), client}, {QStringLiteral("P"), 100 + p},
                                             {QStringLiteral("N"), QStringLiteral("Paddock %1").arg(p)}};
                dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO PdkStats (ClientID, PdkID, FarmID, Pdk) VALUES (:C, "
                                                    ":P, 1, :N)"),
                                     v);
                // This statement has no :N, so it is handed just the first two values of the list
                // above.
                dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropID, "
                                                    "VarietyID, Area) VALUES (:C, :P, '2011', 'A', 1, 5, 40)"),
                                     {v[0], v[1]});
            }
        });
        QString text = QStringLiteral("<?xml version=\"1.0\"?>\n<Message><Header><Type>LoadNet Download</Type>"
                                      "<Season>2011</Season></Header>\n<Grower><Deliverer>123</Deliverer>"
                                      "<DelivererName>Smith</DelivererName>\n");
        // Load 130, for example, is L130 in Paddock 30 (130 % 100) with grade APW1 (130 % 3). The
        // crop, variety and season texts are those of the rows inserted above.
        for (int n = 0; n < kLoads; ++n)
            text += QStringLiteral("<Load><LoadNumber>L%1</LoadNumber><Commodity>Wheat</Commodity><Variety>Mace</Variety>"
                                   "<VarietyPercentage>100</VarietyPercentage><Paddock>Paddock %2</Paddock>"
                                   "<PaddockPercentage>100</PaddockPercentage><Property>Home</Property><Site>KWI</Site>"
                                   "<LoadGrade>APW%3</LoadGrade><Price>250</Price><NettTonnes>12.5</NettTonnes>"
                                   "<TareDate>%4112011</TareDate><TESTS><Test><TestName>Protein</TestName>"
                                   "<TestResult>11.5</TestResult></Test><Test><TestName>Moisture</TestName>"
                                   "<TestResult>10.1</TestResult></Test></TESTS></Load>\n")
                        .arg(n)
                        .arg(n % kPaddocks)
                        .arg(n % 3)
                        .arg(1 + n % 28, 2, 10, QLatin1Char('0'));
        text += QStringLiteral("</Grower></Message>\n");
        const QString path = dir.filePath(QStringLiteral("delivery.xml"));
        // Leaving the lambda destroys f, which closes the file and flushes its last bytes before a
        // benchmark can read it.
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(text.toUtf8());
        return path;
    }();
    return file;
}

// Empties the tables for both benchmarks, so that each iteration starts from the same state.
// Without it a second iteration would meet the first one's records; the baseline, for one, inserts
// the same job numbers each time. The crops, varieties and paddocks stay, since MakeClient makes
// them just once. The deletes have no WHERE and so take the rows of all clients.
void ClearImport()
{
    for (const char *table : {"HarvRecs", "HarvRecsMon", "JobNotes", "ImportInfo", "HarvestClasses", "HarDsLst",
                              "HarvMonMaster", "HarvMonSel"})
        dbUtil::ExecSQL(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
}

// Times the import from the raw file to the posted records, with the file object, the lists and
// the log made anew in each iteration so that nothing read earlier is reused.
void BM_DeliveryImport(benchmark::State &State)
{
    const QString path = MakeClient();
    int added = 0;
    for (auto _ : State) {
        // Deleting the previous iteration's rows is not part of an import, so it is kept out of
        // the measured time.
        State.PauseTiming();
        ClearImport();
        State.ResumeTiming();
        HarvestDelivery::TDeliveryFile file;
        file.FileName = path;
        QString problem;
        bool note = false;
        // The load is tried only when the rewrite has succeeded. SkipWithError marks the run as
        // failed but does not leave the function, hence the return after it.
        if (!file.CreateAndRewriteTempXMLFile(QString(), problem, note) || !file.LoadXMLFile()) {
            State.SkipWithError("the file was not read");
            return;
        }
        // The order of the next calls matters: the pages must exist before values are put in them,
        // and the first page needs both its source and its master values before the loop below can
        // pair them.
        TMapListItems lists;
        HarvestDelivery::AddPages(lists, QStringLiteral("2011"));
        file.ExtractListsFromFile(lists, nullptr);
        // The loop after this stores a position in MasterValues, so that list must not be refilled
        // or reordered before ImportFile has used it. The loop has no break: if two master entries
        // had equal names, the later one would be taken. A value without an equal name keeps the
        // index it had.
        ImportMapper::FillMasterLists(lists, nullptr);
        // Each paddock matched to its own name, as a user would on the first page.
        for (TMapValueItem &v : lists[0].SourceValues)
            for (int m = 0; m < lists[0].MasterValues.size(); ++m)
                if (lists[0].MasterValues[m].Values.MapValues[2] == v.Values.MapValues[2])
                    v.Values.MappedToIndex = m;
        QStringList log;
        bool cancelled = false;
        file.FillWorkTables(log, cancelled);
        // Summed over the iterations, since the check after the loop looks at the whole run.
        added += HarvestDelivery::ImportFile(lists, QStringLiteral("2011"), nullptr).Added;
    }
    // Two iterations must add 4,000 records in all. An import that drops loads would look fast, so
    // a shortfall is reported as an error rather than as a good time.
    if (added != kLoads * int(State.iterations()))
        State.SkipWithError("not every load was imported");
    // kIsRate divides the total by the measured time, which leaves out the paused deletes.
    State.counters["loads/s"] = benchmark::Counter(double(kLoads) * State.iterations(), benchmark::Counter::kIsRate);
}

// The same harvest records posted by a bound INSERT each, in one transaction.
void BM_BoundInserts(benchmark::State &State)
{
    // Called for the database alone; the returned path is not needed here.
    MakeClient();
    for (auto _ : State) {
        State.PauseTiming();
        ClearImport();
        State.ResumeTiming();
        // The transaction is inside the timed part, so its cost is spread over the 2,000 inserts.
        dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
            // Record 130 gets job 500130, paddock 130 (100 + 30), receipt L130 and class APW1,
            // which mirrors load 130 of the file.
            for (int n = 0; n < kLoads; ++n)
                dbUtil::ExecBoundSQL(
                    QStringLiteral("INSERT INTO HarvRecs (ClientID, JobNo, PdkID, [Year], CropCode, CropID, VarietyID, "
                                   "Receipt, Area, TheDate, UnitPrice, TotUnits, PABRID, Class) VALUES (:C, :J, :P, "
                                   "'2011', 'A', 1, 5, :R, 40, :D, 250, 12.5, 0, :K)"),
                    {{QStringLiteral("C"), AppContext::CurrentClientID}, {QStringLiteral("J"), 500000 + n},
                     {QStringLiteral("P"), 100 + n % kPaddocks}, {QStringLiteral("R"), QStringLiteral("L%1").arg(n)},
                     {QStringLiteral("D"), 40850 + n % 28}, {QStringLiteral("K"), QStringLiteral("APW%1").arg(n % 3)}});
        });
    }
    State.counters["loads/s"] = benchmark::Counter(double(kLoads) * State.iterations(), benchmark::Counter::kIsRate);
}

} // namespace

// The iteration counts are fixed, so the library does not pick its own number of repeats.
BENCHMARK(BM_DeliveryImport)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_BoundInserts)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    // The benchmarks are named here as text, which must equal the function names registered above;
    // renaming a function means changing its text too.
    return RunRatioBenchmarks(argc, argv, "delivery import of 2,000 loads / bound INSERTs of its records",
                              "BM_DeliveryImport", "BM_BoundInserts", "none set; the import under 10 s");
}
