// The sample listing scaled to about 100 A4 pages, prepared and written to PDF, against a bare QPainter loop
// that draws the same texts at the same places into a QPdfWriter; and the memory of the prepared pages of a
// 100,000-row listing (about 1,700 pages), by the process's peak resident size. Run that one alone, so the
// peak is its own:
//   QT_QPA_PLATFORM=offscreen build-rel/bench/report/report_bench --benchmark_filter=LargeListing
// The whole process that makes the 100 pages once and writes them to PDF (its CPU time by /usr/bin/time):
//   QT_QPA_PLATFORM=offscreen /usr/bin/time build-rel/bench/report/report_bench --benchmark_filter=OneRun
//
//   VEK_BUILD_DIR=build-rel VEK_BUILD_TYPE=Release scripts/configure
//   cmake --build build-rel -j4 --target report_bench
//   QT_QPA_PLATFORM=offscreen build-rel/bench/report/report_bench --benchmark_repetitions=3
#include "bench/RatioReporter.h"
#include "platform/db/MemTable.h"
#include "platform/report/QRExport.h"
#include "tests/platform/report/SampleListing.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

#include <sys/resource.h>

namespace {

// 4 farms x 10 seasons x 145 paddocks: 5800 rows, 100 A4 pages.
std::unique_ptr<TMemTable> Rows(int farms = 4, int seasons = 10, int paddocks = 145)
{
    auto t = std::make_unique<TMemTable>();
    t->SetName(QStringLiteral("Qry"));
    t->FieldDefs().Add(QStringLiteral("ClientID"), ftInteger);
    t->FieldDefs().Add(QStringLiteral("Year1"), ftString, 4);
    t->FieldDefs().Add(QStringLiteral("PrimaryId"), ftInteger);
    t->FieldDefs().Add(QStringLiteral("SummerRn"), ftFloat);
    t->FieldDefs().Add(QStringLiteral("PotYield"), ftFloat);
    t->CreateTable();
    for (const TSampleRow &r : SampleRows(farms, seasons, paddocks))
        t->AppendRecord({r.Farm, r.Season, r.Paddock, r.Rain, r.Yield});
    return t;
}

struct TSetup {
    TSetup() : table(Rows()), listing(table.get())
    {
        listing.QR.Prepare();
        pages = listing.QR.PreparedPages();
    }
    QTemporaryDir dir;
    std::unique_ptr<TMemTable> table;
    TSampleListing listing;
    TPreparedReport pages;
};

TSetup &Setup()
{
    static TSetup setup;
    return setup;
}

void BM_SampleListingToPdf(benchmark::State &state)
{
    TSetup &s = Setup();
    const QString file = s.dir.filePath(QStringLiteral("listing.pdf"));
    for (auto _ : state) {
        s.listing.QR.Prepare();
        QRExport::ExportPDF(s.listing.QR.PreparedPages(), file, {});
    }
    state.counters["pages"] = s.listing.QR.PreparedPages().PageCount();
}
BENCHMARK(BM_SampleListingToPdf)->Unit(benchmark::kMillisecond);

void BM_SampleListingPrepareOnly(benchmark::State &state)
{
    TSetup &s = Setup();
    for (auto _ : state)
        s.listing.QR.Prepare();
    state.counters["pages"] = s.listing.QR.PreparedPages().PageCount();
}
BENCHMARK(BM_SampleListingPrepareOnly)->Unit(benchmark::kMillisecond);

// The floor: the same texts, fonts and places, drawn straight onto a 96-dpi PDF writer.
void BM_BareQPainterToPdf(benchmark::State &state)
{
    TSetup &s = Setup();
    const QString file = s.dir.filePath(QStringLiteral("bare.pdf"));
    for (auto _ : state) {
        QPdfWriter writer(file);
        writer.setResolution(96);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        bool first = true;
        for (const TQRPage &page : s.pages.Pages) {
            if (!first)
                writer.newPage();
            first = false;
            for (const TQRPageItem &it : page.Items) {
                if (it.Kind != ikText)
                    continue;
                painter.setFont(it.Font());
                painter.setPen(it.Color());
                const int align =
                    it.Alignment() == 1 ? Qt::AlignRight : (it.Alignment() == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
                painter.drawText(it.Rect, align | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine, it.Text);
            }
        }
    }
    state.counters["pages"] = s.pages.PageCount();
}
BENCHMARK(BM_BareQPainterToPdf)->Unit(benchmark::kMillisecond);

// Everything once, as a program that prints one report to PDF would: rows, listing, pages, file.
void BM_OneRunToPdf(benchmark::State &state)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        auto table = Rows();
        TSampleListing listing(table.get());
        listing.QR.Prepare();
        QRExport::ExportPDF(listing.QR.PreparedPages(), dir.filePath(QStringLiteral("once.pdf")), {});
    }
}
BENCHMARK(BM_OneRunToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

double PeakRssMB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// 10 farms x 10 seasons x 1,000 paddocks: 100,000 rows. The peak counts the dataset too; "before" is the peak
// with the dataset loaded and the listing made, before any page exists.
void BM_LargeListingPrepare(benchmark::State &state)
{
    auto table = Rows(10, 10, 1000);
    TSampleListing listing(table.get());
    const double before = PeakRssMB();
    for (auto _ : state)
        listing.QR.Prepare();
    const TPreparedReport &pages = listing.QR.PreparedPages();
    size_t items = 0;
    for (const TQRPage &p : pages.Pages)
        items += p.Items.size();
    state.counters["pages"] = pages.PageCount();
    state.counters["items"] = double(items);
    state.counters["peak_MB"] = PeakRssMB();
    state.counters["before_MB"] = before;
    std::printf("figure prepared pages of a 100,000-row listing: %d pages, %zu items, peak RSS %.1f MB (%.1f MB "
                "before the pages) (target < 60 MB)\n",
                pages.PageCount(), items, PeakRssMB(), before);
}
BENCHMARK(BM_LargeListingPrepare)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    reporter.Print("100 pages to PDF / bare QPainter loop", "BM_SampleListingToPdf", "BM_BareQPainterToPdf", "2");
    benchmark::Shutdown();
    return 0;
}
