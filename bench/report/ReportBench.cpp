// The sample listing scaled to about 100 A4 pages, prepared and written to PDF, against a bare QPainter loop
// that draws the same texts at the same places into a QPdfWriter.
//
//   VEK_BUILD_DIR=build-rel VEK_BUILD_TYPE=Release scripts/configure
//   cmake --build build-rel -j4 --target report_bench
//   QT_QPA_PLATFORM=offscreen build-rel/bench/report/report_bench --benchmark_repetitions=3
#include "bench/QtBenchMain.h"
#include "platform/db/MemTable.h"
#include "platform/report/QRExport.h"
#include "tests/platform/report/SampleListing.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <memory>

namespace {

// 4 farms x 10 seasons x 145 paddocks: 5800 rows, 100 A4 pages.
std::unique_ptr<TMemTable> Rows()
{
    auto t = std::make_unique<TMemTable>();
    t->SetName(QStringLiteral("Qry"));
    t->FieldDefs().Add(QStringLiteral("ClientID"), ftInteger);
    t->FieldDefs().Add(QStringLiteral("Year1"), ftString, 4);
    t->FieldDefs().Add(QStringLiteral("PrimaryId"), ftInteger);
    t->FieldDefs().Add(QStringLiteral("SummerRn"), ftFloat);
    t->FieldDefs().Add(QStringLiteral("PotYield"), ftFloat);
    t->CreateTable();
    for (const TSampleRow &r : SampleRows(4, 10, 145))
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
                painter.setFont(it.Font);
                painter.setPen(it.Color);
                const int align =
                    it.Alignment == 1 ? Qt::AlignRight : (it.Alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
                painter.drawText(it.Rect, align | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine, it.Text);
            }
        }
    }
    state.counters["pages"] = s.pages.PageCount();
}
BENCHMARK(BM_BareQPainterToPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
