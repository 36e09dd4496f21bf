// The dataset maintenance screen's data integrity checks and its cropping duplicates repair on the scaled cropping
// client (97 paddocks, 20,000 jobs):
// - the whole check list (every check ticked in the program's list) over 50 generated configuration tables of
//   4,000 rows each (200,000 rows, 20 values per table shared by two clients), against one plain SELECT of those
//   rows (goal: the check run under 5 s);
// - the cropping duplicates repair with 50 sowings recorded twice (each copy with a fertiliser record under its
//   own crop code) and 50 chemical records recorded twice, against one plain SELECT of the rows of the nine
//   record tables it groups. The copies are made again, untimed, before each run.
// Run: integrity_bench (it prints the ratios after the timings).

#include "bench/backup/BenchHome.h"
#include "bench/records/ScaledClient.h"
#include "platform/db/DB.h"
#include "vek/backup/IntegrityChecks.h"
#include "vek/backup/forms/RecordRepairsRun.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

namespace {

constexpr int kTables = 50, kRows = 4000, kShared = 20, kCopies = 50;

QString TableName(int T)
{
    return QStringLiteral("BenchCfg%1").arg(T, 2, 10, QLatin1Char('0'));
}

void MakeConfigTables()
{
    TDatabase *db = dbUtil::MainDatabaseObject();
    for (int t = 1; t <= kTables; ++t) {
        dbUtil::ExecSQL(QStringLiteral("CREATE TABLE %1 (ClientID INTEGER, ItemID INTEGER, ItemName TEXT(50))")
                            .arg(TableName(t)));
        dbUtil::ExecSQL(QStringLiteral("CREATE INDEX ItemID ON %1 (ItemID)").arg(TableName(t)));
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO TableList (TableName, IsConfigTable) VALUES (:T, -1)"),
                             {{QStringLiteral("T"), TableName(t)}}, dbUtil::QueriesAlias);
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO FieldList (TableName, FieldName, IsID, IsKey) VALUES (:T, "
                                            "'ItemID', -1, 0)"),
                             {{QStringLiteral("T"), TableName(t)}}, dbUtil::QueriesAlias);
        dbUtil::RunInTransaction(db, [t] {
            // Client 1 holds the first half, client 3 the second; the last rows repeat client 1's values.
            for (int r = 0; r < kRows; ++r) {
                const int value = r >= kRows - kShared ? r - kRows / 2 : r;
                dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO %1 (ClientID, ItemID, ItemName) VALUES (:C, :I, :N)")
                                         .arg(TableName(t)),
                                     {{QStringLiteral("C"), r < kRows / 2 ? 1 : 3},
                                      {QStringLiteral("I"), t * 100000 + value},
                                      {QStringLiteral("N"), QStringLiteral("Item %1").arg(r)}});
            }
        });
    }
    dbUtil::ClearTableListCaches();
}

// Made once per run.
void MakeClient()
{
    [[maybe_unused]] static const bool made = [] {
        MakeBenchDatabases(true);
        CroppingFixture::Build({97, 2, 50});
        MakeConfigTables();
        return true;
    }();
}

// Iterates every row of SQL, reading each column once.
long long ReadAll(const QString &SQL)
{
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(SQL, {});
    long long n = 0;
    for (q->First(); !q->Eof(); q->Next())
        for (int i = 0; i < q->FieldCount(); ++i)
            n += q->Fields().Field(i)->AsString().size();
    return n;
}

void BM_CheckList(benchmark::State &state)
{
    MakeClient();
    int found = 0;
    for (auto _ : state) {
        found = 0;
        for (IntegrityChecks::TDataIntegrityCheckListItem &item : IntegrityChecks::MakeCheckList())
            if (item.Ticked) {
                IntegrityChecks::RunCheck(item);
                found += int(item.Results.size());
            }
    }
    state.counters["findings"] = found;
}

void BM_ConfigRowsSelect(benchmark::State &state)
{
    MakeClient();
    QStringList parts;
    for (int t = 1; t <= kTables; ++t)
        parts << QStringLiteral("SELECT ClientID, ItemID FROM %1").arg(TableName(t));
    const QString sql = parts.join(QStringLiteral(" UNION ALL "));
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadAll(sql));
}

// Every column of Table but its counter (AutoRecID, AutoID), for copying its rows.
QString CopyColumns(const QString &Table)
{
    TStringList names;
    dbUtil::MainDatabaseObject()->GetFieldNames(Table, names);
    QStringList columns;
    for (int i = 0; i < names.Count(); ++i)
        if (names[i].compare(QLatin1String("AutoRecID"), Qt::CaseInsensitive) != 0 &&
            names[i].compare(QLatin1String("AutoID"), Qt::CaseInsensitive) != 0)
            columns << QLatin1Char('[') + names[i] + QLatin1Char(']');
    return columns.join(QStringLiteral(", "));
}

// Copies of the first actual sowings of kCopies paddock-seasons under crop code "D" (with the crop and a fertiliser record of their own) and of
// kCopies chemical records; the repair removes them again.
void MakeCopies()
{
    TDatabase *db = dbUtil::MainDatabaseObject();
    dbUtil::RunInTransaction(db, [] {
        dbUtil::ExecSQL(QStringLiteral("DELETE FROM CropStats WHERE CropCode = 'D'"));
        const QString crops = CopyColumns(QStringLiteral("CropRecs"));
        const QString stats = CopyColumns(QStringLiteral("CropStats"));
        const QString chems = CopyColumns(QStringLiteral("ChemRecs"));
        std::unique_ptr<TovQuery> sowings = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT TOP %1 Min(AutoRecID) AS FirstID, PdkID, [Year] FROM CropRecs WHERE (PABRID = 0) AND "
                           "(CropCode = 'A') GROUP BY PdkID, [Year] ORDER BY 1")
                .arg(kCopies),
            {});
        QList<std::tuple<int, int, QString>> keys;
        for (sowings->First(); !sowings->Eof(); sowings->Next())
            keys << std::tuple{sowings->Fields().Field(0)->AsInteger(), sowings->Fields().Field(1)->AsInteger(),
                               sowings->Fields().Field(2)->AsString()};
        sowings.reset();
        int job = 900000;
        for (const auto &[id, pdk, year] : keys) {
            ++job;
            const dbUtil::TBoundValues sowing = {{QStringLiteral("I"), id}, {QStringLiteral("J"), job}};
            const dbUtil::TBoundValues season = {{QStringLiteral("P"), pdk}, {QStringLiteral("Y"), year}};
            dbUtil::TBoundValues fert = season;
            fert << std::pair{QStringLiteral("J"), QVariant(job)};
            dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO CropRecs (%1) SELECT %2 FROM CropRecs WHERE AutoRecID = :I")
                                     .arg(crops, QString(crops)
                                                     .replace(QStringLiteral("[JobNo]"), QStringLiteral(":J"))
                                                     .replace(QStringLiteral("[CropCode]"), QStringLiteral("'D'"))),
                                 sowing);
            dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO CropStats (%1) SELECT TOP 1 %2 FROM CropStats WHERE (PdkID = "
                                                ":P) AND ([Year] = :Y) AND (CropCode = 'A')")
                                     .arg(stats, QString(stats).replace(QStringLiteral("[CropCode]"), QStringLiteral("'D'"))),
                                 season);
            dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO FertRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, "
                                                "Area, ConID, Rate, PABRID) VALUES (1, :J, :P, :Y, 'D', 46000, 10, 7, 2, 0)"),
                                 fert);
        }
        std::unique_ptr<TovQuery> chem = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT TOP %1 AutoRecID FROM ChemRecs WHERE PABRID = 0 ORDER BY AutoRecID").arg(kCopies), {});
        QList<int> ids;
        for (chem->First(); !chem->Eof(); chem->Next())
            ids << chem->Fields().Field(0)->AsInteger();
        chem.reset();
        for (int id : ids)
            dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO ChemRecs (%1) SELECT %2 FROM ChemRecs WHERE AutoRecID = :I")
                                     .arg(chems, QString(chems).replace(QStringLiteral("[JobNo]"), QStringLiteral(":J"))),
                                 {{QStringLiteral("I"), id}, {QStringLiteral("J"), ++job}});
    });
}

void BM_CroppingDuplicatesRepair(benchmark::State &state)
{
    MakeClient();
    int affected = 0;
    for (auto _ : state) {
        state.PauseTiming();
        MakeCopies();
        state.ResumeTiming();
        QStringList keys;
        if (!DataMaintenance::FixP2PCroppingDuplicates(keys)) {
            state.SkipWithError("a kept sowing of the whole paddock stopped the repair");
            break;
        }
        affected = int(keys.size());
    }
    state.counters["seasons"] = affected;
}

void BM_RecordRowsSelect(benchmark::State &state)
{
    MakeClient();
    QStringList parts;
    for (const char *table : {"CropRecs", "ChemRecs", "FertRecs", "MachRecs", "ManuRecs", "IrriRecs", "SundRecs",
                              "HarvRecs", "HarvRecsOther"})
        parts << QStringLiteral("SELECT PdkID, [Year], TheDate, Area, PABRID, CropCode FROM %1").arg(QLatin1String(table));
    const QString sql = parts.join(QStringLiteral(" UNION ALL "));
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadAll(sql));
}

BENCHMARK(BM_ConfigRowsSelect)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CheckList)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RecordRowsSelect)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CroppingDuplicatesRepair)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return RunInOwnHome(argc, argv, [](const TRatioReporter &Reporter) {
        Reporter.Print("check list / plain select of its rows", "BM_CheckList", "BM_ConfigRowsSelect",
                       "none; the check run itself under 5 s");
        Reporter.Print("cropping duplicates repair / plain select of its rows", "BM_CroppingDuplicatesRepair",
                       "BM_RecordRowsSelect", "none set");
    });
}
