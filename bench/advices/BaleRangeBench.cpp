// The bale descriptions dialog on a shearing with 1,000 stored bales (two mob rows each): loading the range 1 to
// 1,000,000 (BALE_RANGE_BENCH sets another end) into the dialog's grid and painting a brand on every bale, against
// filling the same entries from a bare read of the range's rows (target at most 3x). The peak memory of the process
// is printed after the ratio (target: the whole run within 300 MB, the load and paint within 2 s).
// Run: QT_QPA_PLATFORM=offscreen bale_range_bench (on an optimised build)

#include "bench/RatioReporter.h"
#include "bench/records/ScaledClient.h"
#include "lib/ovdata/ovData.h"
#include "vek/advices/WoolBales.h"
#include "vek/advices/forms/WoolAllocation.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QListWidget>

#include <memory>

namespace {

int RangeEnd()
{
    const int n = qEnvironmentVariableIntValue("BALE_RANGE_BENCH");
    return n > 0 ? n : 1000000;
}

void MakeShearing()
{
    [[maybe_unused]] static const bool made = [] {
        MakeBenchDatabases(true);
        AppContext::CurrentClientID = 1;
        dbUtil::ExecSQL(QStringLiteral("INSERT INTO LS_WoolList (WoolListID, ClientID, WoolBrandID, Descr, WoolType) "
                                       "VALUES (1, 0, 41, 'AAA', 'F')"));
        dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [] {
            for (int bale = 1; bale <= 1000; ++bale)
                for (int key : {1, 2})
                    dbUtil::ExecSQL(QStringLiteral("INSERT INTO LS_WoolBales (ClientID, ShearingID, BaleNumber, "
                                                   "WoolBrandID, WoolLotID, WoolKey, Weight) VALUES (1, 301, %1, 41, "
                                                   "0, %2, 150)")
                                        .arg(bale)
                                        .arg(bale * 10 + key));
        });
        return true;
    }();
}

void BM_LoadAndPaint(benchmark::State &State)
{
    MakeShearing();
    TAllocateWoolForm form;
    form.ShearingID = 301;
    form.lbBrands->setCurrentRow(1);
    for (auto _ : State) {
        form.LoadBaleRange(1, RangeEnd());
        for (int row = 0, rows = form.Model->rowCount(); row < rows; ++row)
            form.PaintRow(row);
        benchmark::DoNotOptimize(form.Model->Bales.data());
    }
}

void BM_BareFill(benchmark::State &State)
{
    MakeShearing();
    for (auto _ : State) {
        std::vector<WoolBales::TBale> bales(static_cast<size_t>(RangeEnd()));
        for (size_t i = 0; i < bales.size(); ++i)
            bales[i].Number = int(i) + 1;
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("SELECT BaleNumber, WoolBrandID, WoolLotID, WoolKey, Weight FROM LS_WoolBales WHERE "
                           "ShearingID = 301 ORDER BY BaleNumber, WoolKey"),
            dbUtil::ooReRaise);
        for (q->First(); !q->Eof(); q->Next()) {
            WoolBales::TBale &b = bales[size_t(q->Field(0)->AsInteger() - 1)];
            b.BrandID = q->Field(1)->AsInteger();
            b.Keys << q->Field(3)->AsInteger();
            b.Weight = q->Field(4)->AsFloat();
        }
        for (WoolBales::TBale &b : bales)
            b.BrandID = 41;
        benchmark::DoNotOptimize(bales.data());
    }
}

BENCHMARK(BM_LoadAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareFill)->Unit(benchmark::kMillisecond);

// The process's peak resident size in megabytes, from /proc.
double PeakMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    reporter.Print("load and paint / bare fill", "BM_LoadAndPaint", "BM_BareFill", "3");
    std::printf("peak memory: %.0f MB (target <= 300)\n", PeakMegabytes());
    benchmark::Shutdown();
    return 0;
}
