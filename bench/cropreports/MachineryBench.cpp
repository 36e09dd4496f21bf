// The machinery operations report grouped by operations, with its job-area hooks, on the scaled cropping client of
// about 20,000 jobs (48 paddocks over four seasons, 104 jobs each) whose machinery rows are spread over operations
// of about 200 jobs each, every job worked by two machines; prepared to pages as the preview prepares them, against
// its finished query opened and stepped through bare, and against the same report without the hooks; the same
// over a tenth of the paddocks (about 2,000 jobs). The hooks walk each operation's rows back from its footer, so
// the growth of the ratio from 2,000 to 20,000 jobs is the figure that matters. Goal: at most 3 times the bare query
// and a growth of at most 1.2.
//
//   VEK_BUILD_DIR=build-rel VEK_BUILD_TYPE=Release scripts/configure
//   cmake --build build-rel -j4 --target machinery_bench
//   QT_QPA_PLATFORM=offscreen build-rel/bench/cropreports/machinery_bench --benchmark_repetitions=3
#include "bench/RatioReporter.h"
#include "bench/cropreports/ScaledPreview.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovxml/ovXMLDB.h"
#include "platform/report/QRPreview.h"
#include "vek/cropreports/MachineryReports.h"
#include "vek/cropreports/forms/MachineryReportForms.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/ReportSelections.h"
#include "vek/reports/forms/StdReport.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <memory>

namespace {

constexpr int JobsPerOperation = 200, FirstOperation = 7001;

// The scaled client, its machinery spread over operations and doubled by a second machine, and the report rows.
TPreparingPreview &Prepared()
{
    static TPreparingPreview *preview = [] {
        TPreparingPreview *made = ScaledPreview().get();
        const int jobs = dbUtil::GetSQLIntegerDef(QStringLiteral("SELECT Count(*) FROM MachRecs"), 0);
        const int operations = std::max(1, jobs / JobsPerOperation);
        for (int i = 0; i < operations; ++i)
            dbUtil::ExecSQL(QStringLiteral("INSERT INTO MachOps (MachOpID, Description, IsManual) VALUES (%1, 'Operation "
                                           "%2', 0)").arg(FirstOperation + i).arg(i + 1));
        dbUtil::ExecSQL(QStringLiteral("UPDATE MachRecs SET MachOpID = %1 + (JobNo Mod %2)").arg(FirstOperation).arg(operations));
        dbUtil::ExecSQL(QStringLiteral("INSERT INTO MachRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, TheDate, "
                                       "PABRID, MethodID, MachOpID, Hours, TotCst) SELECT ClientID, JobNo, PdkID, [Year], "
                                       "CropCode, Area, TheDate, PABRID, MethodID, MachOpID, Hours, TotCst FROM MachRecs"));
        TovDatabase seed;
        seed.SetAliasName(QStringLiteral("VEKQueriesLocal"));
        seed.SetDatabaseName(QStringLiteral("VEKQueriesLocalSeed"));
        seed.SetLoginPrompt(false);
        seed.Open();
        if (!ovXMLDB::XMLtoDB(QStringLiteral(VEK_SEED_DIR "/StandardReportsMachineryAndManual.xml"), seed.DatabaseName(),
                              nullptr, {}, {}, dbOlvenmar, {}, {}))
            std::fprintf(stderr, "the standard report rows could not be loaded\n");
        seed.Close();
        return made;
    }();
    return *preview;
}

// The selector whose hooks the report takes; freed before the application.
std::unique_ptr<TWorkMethReps> &Selector()
{
    static std::unique_ptr<TWorkMethReps> selector;
    if (!selector)
        selector = T_ReportSelector::Create<TWorkMethReps>(false);
    return selector;
}

QString OperationsSQL(bool Tenth)
{
    MachineryReports::TGenerateInput in;
    in.Entry = MachineryReports::eByOperation;
    QString sql = MachineryReports::BuildRun(in).SQL;
    if (!Tenth)
        return sql;
    QStringList ids;
    auto q = dbUtil::OpenQuery(QStringLiteral("SELECT PdkID FROM PdkStats ORDER BY PdkID"), dbUtil::ooReRaise);
    int n = 0;
    for (q->First(); !q->Eof(); q->Next(), ++n)
        if (n % 10 == 0)
            ids << q->FieldByName(QStringLiteral("PdkID"))->AsString();
    dbUtil::InsertSQLWhere(sql, QStringLiteral("(MachRecs.PdkID IN (%1))").arg(ids.join(QStringLiteral(", "))));
    return sql;
}

void Operations(benchmark::State &state, bool Tenth, bool Hooks)
{
    TPreparingPreview &preview = Prepared();
    TWorkMethReps *selector = Selector().get();
    ReportSelections::ResetSelections();
    const QString sql = OperationsSQL(Tenth);
    TReportBeforePrint start;
    TLabelPrintHook hook;
    if (Hooks) {
        start = [selector](TQuickRep *R, bool &P) { selector->InitJobAreaLabels(R, P); };
        hook = [selector](TQRPrintable *S, QString &V) { selector->JobAreaPrintHook(S, V); };
    }
    for (auto _ : state)
        StdReport::ShowStandardReport(QStringLiteral("qrep_OpsByOps"), QStringLiteral("Farm;Pdk;Year;Operation"), sql,
                                      QStringLiteral("9999"), true, StandardReports::sroNone, QString(), QString(),
                                      QString(), start, hook);
    state.counters["pages"] = preview.Pages;
    state.counters["job_area"] = selector->JobAreas.Report();
}

void Bare(benchmark::State &state, bool Tenth)
{
    Prepared();
    const QString sql = OperationsSQL(Tenth);
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        TovQuery q;
        q.SetDatabaseName(dbUtil::CurrentDataAlias);
        q.SetRequestLive(false);
        q.SetSQL(sql);
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            ++rows;
    }
    state.counters["rows"] = rows;
}

void BM_Operations(benchmark::State &state) { Operations(state, false, true); }
void BM_OperationsNoHooks(benchmark::State &state) { Operations(state, false, false); }
void BM_OperationsBare(benchmark::State &state) { Bare(state, false); }
void BM_TenthOperations(benchmark::State &state) { Operations(state, true, true); }
void BM_TenthOperationsBare(benchmark::State &state) { Bare(state, true); }
BENCHMARK(BM_Operations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OperationsNoHooks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OperationsBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TenthOperations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TenthOperationsBare)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    reporter.Print("operations with job areas / bare query at 20,000 jobs", "BM_Operations", "BM_OperationsBare", "3");
    reporter.Print("operations with job areas / without the hooks", "BM_Operations", "BM_OperationsNoHooks", "-");
    reporter.Print("operations with job areas / bare query at 2,000 jobs", "BM_TenthOperations", "BM_TenthOperationsBare",
                   "-");
    if (const double small = reporter.RealRatio("BM_TenthOperations", "BM_TenthOperationsBare"); small > 0)
        std::printf("operations with job areas: growth of the ratio from 2,000 to 20,000 jobs: %.2f wall (target <= "
                    "1.2)\n",
                    reporter.RealRatio("BM_Operations", "BM_OperationsBare") / small);
    Selector().reset();
    QRPreview::RegisterPreviewHandler(nullptr);
    benchmark::Shutdown();
    return 0;
}
