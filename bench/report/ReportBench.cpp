// The sample listing scaled to about 100 A4 pages, prepared and written to PDF, against a bare QPainter loop
// that draws the same texts at the same places into a QPdfWriter; and the memory of a 100,000-row listing
// (about 1,700 pages) read from a database file by a query, as the program's listings are, by the process's
// peak resident size against the process's own before it read the rows (the file is written by a child run,
// as a user's listing reads a file that exists). Run that one alone, so the peak is its own:
//   QT_QPA_PLATFORM=offscreen build-rel/bench/report/report_bench --benchmark_filter=LargeListing
// (The same listing over a memory table: --benchmark_filter=MemTableListing; prepared and written to PDF:
// --benchmark_filter=LargeToPdf; each alone.)
// The whole process that makes the 100 pages once and writes them to PDF (its CPU time by /usr/bin/time):
//   QT_QPA_PLATFORM=offscreen /usr/bin/time build-rel/bench/report/report_bench --benchmark_filter=OneRun
//
//   VEK_BUILD_DIR=build-rel VEK_BUILD_TYPE=Release scripts/configure
//   cmake --build build-rel -j4 --target report_bench
//   QT_QPA_PLATFORM=offscreen build-rel/bench/report/report_bench --benchmark_repetitions=3
#include "bench/RatioReporter.h"
#include "platform/db/DBTables.h"
#include "platform/db/MemTable.h"
#include "platform/report/QRExport.h"
#include "tests/platform/report/SampleListing.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <sys/resource.h>

namespace {

struct TSetup {
    // 4 farms x 10 seasons x 145 paddocks: 5800 rows, 100 A4 pages.
    TSetup() : table(SampleTable(4, 10, 145)), listing(table.get())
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
            for (const TQRPageItem &it : page.Items.Values()) {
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
        auto table = SampleTable(4, 10, 145);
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

// The process's resident memory now, in MiB, of one kind the system tells apart: "RssFile" (pages of mapped
// files: the program's and Qt's code, fonts) or "RssAnon" (its own data: heap, row blocks); -1 where the system
// does not say. The peak counts both: what a report's rows and pages may take is the peak less the first.
double ResidentMB(const char *kind)
{
    FILE *f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    double kb = -1;
    const size_t n = std::strlen(kind);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, kind, n) == 0 && line[n] == ':') {
            kb = std::atof(line + n + 1);
            break;
        }
    std::fclose(f);
    return kb < 0 ? -1 : kb / 1024.0;
}

// The option of a child run that writes the large listing's database file and ends.
const char kWriteLargeFile[] = "--write-large-file";

// 10 farms x 10 seasons x 1,000 paddocks: 100,000 rows, in report order.
void WriteLargeFile(const QString &file, int farms = 10, int seasons = 10, int paddocks = 1000)
{
    const QString alias = QStringLiteral("LargeListingFile");
    Session().AddStandardAlias(alias, file);
    TDatabase db;
    db.SetDatabaseName(alias);
    db.SetAliasName(alias);
    db.Open();
    db.Execute(QStringLiteral("CREATE TABLE Yields (ClientID INTEGER, Year1 TEXT(4), PrimaryId INTEGER, "
                              "SummerRn DOUBLE, PotYield DOUBLE)"));
    db.StartTransaction();
    {
        TQuery insert;
        insert.SetDatabaseName(alias);
        insert.SetSQL(QStringLiteral("INSERT INTO Yields (ClientID, Year1, PrimaryId, SummerRn, PotYield) "
                                     "VALUES (:Farm, :Season, :Paddock, :Rain, :Yield)"));
        for (int f = 1; f <= farms; ++f)
            for (int s = 0; s < seasons; ++s)
                for (int p = 1; p <= paddocks; ++p) {
                    const TSampleRow r = SampleRow(f, s, p);
                    insert.Params()[0].SetAsInteger(r.Farm);
                    insert.Params()[1].SetAsString(r.Season);
                    insert.Params()[2].SetAsInteger(r.Paddock);
                    insert.Params()[3].SetAsFloat(r.Rain);
                    insert.Params()[4].SetAsFloat(r.Yield);
                    insert.ExecSQL();
                }
    }
    db.Commit();
}

// The large listing's query, as the program's listings make it: the listing is made with it and then it is
// opened, so its rows are read as a report's dataset's are (held in the query's row store, most of them in its
// file). The file is written by a child run of this program, as a user's listing reads a file that exists: the
// memory of writing it is not the report's.
std::unique_ptr<TQuery> LargeRows(const QString &folder)
{
    const QString file = QDir(folder).filePath(QStringLiteral("large.db"));
    if (QProcess::execute(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kWriteLargeFile), file}) != 0)
        throw Exception(QStringLiteral("The child run did not write \"%1\".").arg(file));
    // An alias of its own for every call: a run may read the rows more than once.
    static int calls = 0;
    const QString alias = QStringLiteral("LargeListing%1").arg(++calls);
    Session().AddStandardAlias(alias, file);
    auto q = std::make_unique<TQuery>();
    q->SetName(QStringLiteral("Qry"));
    q->SetDatabaseName(alias);
    q->SetSQL(QStringLiteral("SELECT ClientID, Year1, PrimaryId, SummerRn, PotYield FROM Yields "
                             "ORDER BY ClientID, Year1, PrimaryId"));
    return q;
}

// The peak counts the rows too; "before" is the peak with the rows read and the listing made, before any page
// exists; the baseline is the process before it made the rows (Qt and the program's libraries).
void BM_LargeListingPrepare(benchmark::State &state)
{
    const double baseline = PeakRssMB();
    QTemporaryDir dir;
    auto table = LargeRows(dir.path());
    TSampleListing listing(table.get());
    table->Open();
    const double before = PeakRssMB();
    for (auto _ : state)
        listing.QR.Prepare();
    const TPreparedReport &pages = listing.QR.PreparedPages();
    size_t items = 0;
    for (const TQRPage &p : pages.Pages)
        items += p.Items.size();
    const double peak = PeakRssMB();
    const double files = ResidentMB("RssFile"), data = ResidentMB("RssAnon");
    state.counters["pages"] = pages.PageCount();
    state.counters["items"] = double(items);
    state.counters["peak_MB"] = peak;
    state.counters["before_MB"] = before;
    state.counters["baseline_MB"] = baseline;
    state.counters["end_file_MB"] = files;
    state.counters["end_anon_MB"] = data;
    std::printf("figure a 100,000-row listing: %d rows, %d pages, %zu items, peak RSS %.1f MiB (%.1f MiB before the "
                "pages, %.1f MiB before the rows); peak / baseline %.2f (target peak <= 32 MiB); resident once the "
                "pages are made: %.1f MiB of mapped files (code, fonts), %.1f MiB of data\n",
                table->RecordCount(), pages.PageCount(), items, peak, before, baseline, peak / baseline, files, data);
}
BENCHMARK(BM_LargeListingPrepare)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same listing prepared and written to PDF: the writer reads the packed pages as they are. Run alone too
// (--benchmark_filter=LargeToPdf).
void BM_LargeToPdf(benchmark::State &state)
{
    QTemporaryDir dir;
    auto table = LargeRows(dir.path());
    TSampleListing listing(table.get());
    table->Open();
    const double before = PeakRssMB();
    for (auto _ : state) {
        listing.QR.Prepare();
        QRExport::ExportPDF(listing.QR.PreparedPages(), dir.filePath(QStringLiteral("large.pdf")), {});
    }
    const double peak = PeakRssMB();
    state.counters["peak_MB"] = peak;
    std::printf("figure the 100,000-row listing prepared and written to PDF: peak RSS %.1f MB (%.1f MB before the "
                "pages)\n",
                peak, before);
}
BENCHMARK(BM_LargeToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same listing over a memory table, which keeps every value as a variant (about 250 bytes a row): what
// the pages cost beside rows held that way. Run alone too (--benchmark_filter=MemTableListing).
void BM_MemTableListingPrepare(benchmark::State &state)
{
    const double baseline = PeakRssMB();
    auto table = SampleTable(10, 10, 1000);
    TSampleListing listing(table.get());
    const double before = PeakRssMB();
    for (auto _ : state)
        listing.QR.Prepare();
    const double peak = PeakRssMB();
    state.counters["pages"] = listing.QR.PreparedPages().PageCount();
    state.counters["peak_MB"] = peak;
    std::printf("figure the 100,000-row listing over a memory table: peak RSS %.1f MB (%.1f MB before the pages, "
                "%.1f MB before the rows)\n",
                peak, before, baseline);
}
BENCHMARK(BM_MemTableListingPrepare)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], kWriteLargeFile) == 0) {
        WriteLargeFile(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    reporter.Print("100 pages to PDF / bare QPainter loop", "BM_SampleListingToPdf", "BM_BareQPainterToPdf", "2");
    benchmark::Shutdown();
    return 0;
}
