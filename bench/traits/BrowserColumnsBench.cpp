// The trait browser's added columns over a browse table of 5,000 animals with three dated weighings each (one in
// seven missing), each against a baseline of the same run (target in brackets):
// - merging the three columns (earliest value) against adding the column and one UPDATE writing the same values
//   (at most 5x);
// - a calculated column of three operands, (f0 + f1 + f2) / 3, against reading the rows, evaluating the same
//   expression with the parser in memory and one bound UPDATE per row (at most 2x).
// Every run drops its column again, outside the timing.
//   VEK_BUILD_DIR=$PWD/build-rel VEK_BUILD_TYPE=Release scripts/configure
//   cmake --build build-rel -j5 --target traits_browser_bench
//   QT_QPA_PLATFORM=offscreen build-rel/bench/traits/traits_browser_bench --benchmark_repetitions=3

#include "bench/RatioReporter.h"
#include "bench/records/ScaledClient.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/animals/MathParser.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"
#include "vek/traits/BrowseColumns.h"
#include "vek/traits/CalculatedColumns.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

namespace {

constexpr int kAnimals = 5000;
const QStringList kColumns{QStringLiteral("W-1~01/01/2024"), QStringLiteral("W-1~11/01/2024"),
                           QStringLiteral("W-1~31/01/2024")};

void MakeTable()
{
    [[maybe_unused]] static const bool made = [] {
        MakeBenchDatabases(true);
        for (int location : {1, 2, 3, 4})
            ConfigFiler::SetConfigDatabase(location, QStringLiteral("VekLocal"));
        dbUtil::ExecWorkSQL(QStringLiteral("CREATE TABLE SA_Browse (VisualID TEXT PRIMARY KEY, [W-1~01/01/2024] DOUBLE, "
                                           "[W-1~11/01/2024] DOUBLE, [W-1~31/01/2024] DOUBLE)"));
        dbUtil::RunInTransaction(dbUtil::WorkDatabaseObject(), [] {
            for (int i = 0; i < kAnimals; ++i)
                dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_Browse VALUES (:V, :A, :B, :C)"),
                                     {{QStringLiteral("V"), QStringLiteral("B%1").arg(i, 5, 10, QLatin1Char('0'))},
                                      {QStringLiteral("A"), i % 7 == 0 ? QVariant() : QVariant(100.0 + i % 13)},
                                      {QStringLiteral("B"), 110.0 + i % 11},
                                      {QStringLiteral("C"), 130.0 + i % 17}},
                                     dbUtil::CurrentWorkAlias);
        });
        return true;
    }();
}

void Drop(benchmark::State &State, const QString &Column)
{
    State.PauseTiming();
    BrowseColumns::DropColumn(Column);
    State.ResumeTiming();
}

void BM_MergeColumns(benchmark::State &State)
{
    MakeTable();
    int n = 0;
    for (auto _ : State)
        Drop(State, BrowseColumns::MergeColumns(kColumns, ++n));
}

void BM_OneUpdate(benchmark::State &State)
{
    MakeTable();
    for (auto _ : State) {
        BrowseColumns::AddNumberColumn(QStringLiteral("Bare"));
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE SA_Browse SET Bare = Nz([W-1~01/01/2024], Nz([W-1~11/01/2024], "
                                            "[W-1~31/01/2024]))"),
                             {}, dbUtil::CurrentWorkAlias);
        Drop(State, QStringLiteral("Bare"));
    }
}

CalculatedColumns::TFormulaObj Formula()
{
    CalculatedColumns::TFormulaObj f;
    f.FormulaID = QStringLiteral("9");
    f.ParseText = QStringLiteral("( f0+ f1+ f2) / 3 ");
    for (int i = 0; i < 3; ++i) {
        CalculatedColumns::TFormulaItem item;
        item.Name = QStringLiteral("f%1").arg(i);
        item.Columns = QStringList{kColumns[i]};
        f.Items << item;
    }
    return f;
}

void BM_CalculatedColumn(benchmark::State &State)
{
    MakeTable();
    const CalculatedColumns::TFormulaObj f = Formula();
    int n = 0;
    for (auto _ : State)
        Drop(State, CalculatedColumns::AddCalculatedColumn(f, ++n));
}

void BM_ParserAndUpdates(benchmark::State &State)
{
    MakeTable();
    for (auto _ : State) {
        BrowseColumns::AddNumberColumn(QStringLiteral("Bare"));
        QList<std::pair<QString, double>> results;
        {
            const std::unique_ptr<TovQuery> q = dbUtil::OpenWorkQueryEx(
                QStringLiteral("SELECT VisualID, [W-1~01/01/2024], [W-1~11/01/2024], [W-1~31/01/2024] FROM SA_Browse"),
                dbUtil::ooReRaise);
            TMathParser parser;
            parser.ParseString = QStringLiteral("( f0+ f1+ f2) / 3 ");
            double values[3] = {0, 0, 0};
            parser.OnGetVar = [&](const QString &Name, double &Value) {
                Value = values[Name.mid(1).toInt()];
                return true;
            };
            for (q->First(); !q->Eof(); q->Next()) {
                for (int i = 0; i < 3; ++i)
                    values[i] = q->Field(i + 1)->IsNull() ? 0 : q->Field(i + 1)->AsFloat();
                parser.Parse();
                results.append({q->Field(0)->AsString(), parser.ParseValue});
            }
        }
        dbUtil::RunInTransaction(dbUtil::WorkDatabaseObject(), [&] {
            for (const auto &[id, value] : results)
                dbUtil::ExecBoundSQL(QStringLiteral("UPDATE SA_Browse SET Bare = :B WHERE VisualID = :V"),
                                     {{QStringLiteral("B"), value}, {QStringLiteral("V"), id}}, dbUtil::CurrentWorkAlias);
        });
        Drop(State, QStringLiteral("Bare"));
    }
}

BENCHMARK(BM_MergeColumns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneUpdate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalculatedColumn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParserAndUpdates)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    reporter.Print("merging three columns of 5,000 rows / one UPDATE", "BM_MergeColumns", "BM_OneUpdate", "5.0");
    reporter.Print("calculated column of three operands / parser in memory and an UPDATE per row",
                   "BM_CalculatedColumn", "BM_ParserAndUpdates", "2.0");
    benchmark::Shutdown();
    return 0;
}
