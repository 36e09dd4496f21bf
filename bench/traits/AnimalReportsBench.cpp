// The daily liveweight gain and missing-information reports on the animal client of 50,000 animals
// (ANIMALS_BENCH sets another number), 5,000 of them weighed 20 times (100,000 weighings). Measured, each against
// a baseline of the same run:
// - the gain generation for the 5,000 animals (SA_DLWG made, filled in batches of 50, projected, dropped) against
//   one grouped SELECT of the same weighings through TovQuery, the first and last date and weight per animal
//   (target at most 3x);
// - the gain listing of the 5,000 rows prepared into pages against a bare listing of the same rows and columns
//   (target at most 1.5x);
// - the per-animal missing-information listing of the 5,000 animals against a bare listing of the same rows and
//   columns (target at most 1.5x).
//   VEK_BUILD_DIR=$PWD/build-rel VEK_BUILD_TYPE=Release scripts/configure
//   cmake --build build-rel -j5 --target traits_reports_bench
//   QT_QPA_PLATFORM=offscreen build-rel/bench/traits/traits_reports_bench --benchmark_repetitions=3

#include "bench/RatioReporter.h"
#include "bench/records/ScaledClient.h"
#include "lib/ovdata/ConfigFiler.h"
#include "tests/vek/support/AnimalFixture.h"
#include "tests/vek/support/LivestockFixture.h"
#include "platform/report/QRPreview.h"
#include "platform/report/QuickRpt.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"
#include "vek/traits/LiveweightGain.h"
#include "vek/traits/MissingInformation.h"
#include "vek/traits/forms/LiveweightGainReport.h"
#include "vek/traits/forms/MissingInfoReports.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

namespace {

// The weighed animals are the consecutive IDs 1001 to 6000, 20 weighings each, which makes 100,000
// rows. MakeClient's inserts, the gain calculation and the SQL lists all take their IDs from these
// numbers, so a change reaches them together; the "5,000" in main's ratio titles is plain text and
// does not follow.
constexpr int kWeighed = 5000, kWeighings = 20, kFirstWeighed = 1001;

int Animals()
{
    // An unset or non-numeric variable reads as 0, so it falls back to 50,000 just as zero and
    // negative numbers do.
    const int n = qEnvironmentVariableIntValue("ANIMALS_BENCH");
    return n > 0 ? n : 50000;
}

// Takes the place of a preview window: a report that is previewed is laid out into pages and
// counted, but not shown, so the listings time the layout alone. Pages holds the count of the
// latest report, each preview overwriting the one before.
class TPrepareOnly : public TQRPreviewHandler {
public:
    void Preview(TQRBaseReport &Report) override
    {
        Report.Prepare();
        Pages = Report.PreparedPages().PageCount();
    }
    int Pages = 0;
};

// Registers the handler on the first call and returns the same object afterwards. A listing
// benchmark calls it before its loop, because a preview started earlier would not reach this
// handler, and reads Pages from it after the loop.
TPrepareOnly &Handler()
{
    static const std::shared_ptr<TPrepareOnly> handler = [] {
        auto h = std::make_shared<TPrepareOnly>();
        QRPreview::RegisterPreviewHandler(h);
        return h;
    }();
    return *handler;
}

QList<int> WeighedIDs()
{
    QList<int> ids;
    for (int i = 0; i < kWeighed; ++i)
        ids << kFirstWeighed + i;
    return ids;
}

// The IDs as "1001,1002,...,6000", ready to stand inside an SQL IN (...) list; being integers they
// need no quoting.
QString WeighedIDText()
{
    QStringList ids;
    for (int id : WeighedIDs())
        ids << QString::number(id);
    return ids.join(QLatin1Char(','));
}

// The one set of options behind both the calculation and the listing's title and SQL, so the rows
// in SA_DLWG and the statement that reads them agree.
LiveweightGain::TOptions GainOptions()
{
    LiveweightGain::TOptions o;
    o.ReportType = LiveweightGain::rtGainPerAnimal;
    o.Calculate = true;
    o.CalcType = LiveweightGain::ctAllRecords;
    o.DefaultGain = 0.2;
    return o;
}

void MakeClient()
{
    // The static makes the client once per process, although the benchmark library may call each
    // benchmark function several times. The benchmarks call this ahead of their timed loops, so
    // the set-up is not measured.
    [[maybe_unused]] static const bool made = [] {
        MakeBenchDatabases(true);
        ConfigFiler::SetConfigUserName(QStringLiteral("bench"), true);
        ConfigFiler::SetConfigDatabase(1, QStringLiteral("VekLocal"));
        for (int location : {2, 3, 4})
            ConfigFiler::SetConfigDatabase(location, QStringLiteral("VEKCBLocal"));
        AppContext::CurrentClientID = LivestockFixture::ClientID;
        // Build is given the number of animals beyond the fixture's own base ones. The lower bound
        // keeps all the weighed animals present: with ANIMALS_BENCH=100 the total is still 5,010.
        AnimalFixture::Build(std::max(Animals(), kWeighed + 10) - AnimalFixture::BaseAnimals);
        // One transaction for the 100,000 inserts, so they do not each pay for a commit. Weights
        // rise by 1.5 every 7 days: animal 1001 (1001 % 7 = 0) goes from 30.0 to 58.5 over 133
        // days, animal 1002 from 31.0 to 59.5.
        dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [] {
            for (int id : WeighedIDs())
                for (int w = 0; w < kWeighings; ++w)
                    dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_WeightRecs (ClientID, AnimalID, WeightID, TheDate, "
                                                        "Weight) VALUES (:C, :A, 1, :D, :W)"),
                                         {{QStringLiteral("C"), LivestockFixture::ClientID},
                                          {QStringLiteral("A"), id},
                                          {QStringLiteral("D"), LivestockFixture::StartDate() + 7 * w},
                                          {QStringLiteral("W"), 30.0 + w * 1.5 + id % 7}});
        });
        return true;
    }();
}

void BM_GainGeneration(benchmark::State &State)
{
    MakeClient();
    const QList<int> ids = WeighedIDs();
    const LiveweightGain::TOptions o = GainOptions();
    qint64 rows = 0;
    for (auto _ : State) {
        // The work table is made and dropped within each pass, so every pass starts without it and
        // both steps count in the time, as does the row count below.
        LiveweightGain::CreateWorkTable();
        LiveweightGain::Calculate(ids, o);
        rows = dbUtil::OpenBoundQuery(QStringLiteral("SELECT Count(*) FROM SA_DLWG"), {}, dbUtil::CurrentWorkAlias)
                   ->Field(0)
                   ->AsInteger();
        LiveweightGain::DropWorkTable();
    }
    State.counters["rows"] = double(rows);
}

void BM_GroupedSelect(benchmark::State &State)
{
    MakeClient();
    // Min and Max of Weight are the first and last weights only because MakeClient's weights rise
    // with the date; data with a falling weight would need another statement.
    const QString sql = QStringLiteral("SELECT AnimalID, Min(TheDate) AS StartDate, Min(Weight) AS StartWeight, Max(TheDate) "
                                       "AS EndDate, Max(Weight) AS EndWeight FROM SA_WeightRecs WHERE AnimalID IN (%1) "
                                       "GROUP BY AnimalID")
                            .arg(WeighedIDText());
    qint64 rows = 0;
    for (auto _ : State) {
        const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(sql, {});
        double sum = 0;
        // Reading the fields makes the query deliver every row's values, and the sum keeps the
        // compiler from dropping the reads. The count restarts with each pass, so it reports one
        // pass's rows.
        for (rows = 0; !q->Eof(); q->Next(), ++rows)
            sum += q->Field(2)->AsFloat() + q->Field(4)->AsFloat() + double(q->Field(3)->AsDateTime());
        benchmark::DoNotOptimize(sum);
    }
    State.counters["rows"] = double(rows);
}

// A listing with one detail band of plain fields over the statement, on the alias.
void BareListing(const QString &SQL, const QString &Alias, std::initializer_list<const char *> Fields)
{
    // The form is built anew on each call, so its creation is part of the bare listing's time.
    auto form = T_StdListingForm::Create<T_StdListingForm>(QStringLiteral("Bare"));
    form->Qry->SetDatabaseName(Alias);
    form->DisableBusinessUnitGroup();
    // These bands are switched off so that the column heads and the detail rows are what is laid
    // out.
    for (TQRCustomBand *band : std::initializer_list<TQRCustomBand *>{form->Footer, form->PdkFooter, form->QRGroup2,
                                                                      form->PdkGroup, form->ProjectHeader,
                                                                      form->ProjectFooter, form->Summary})
        band->SetEnabled(false);
    // Columns start 114 apart, which leaves 4 between fields 110 wide: six fields start at 0, 114,
    // 228, 342, 456 and 570.
    int left = 0;
    for (const char *field : Fields) {
        T_StdListingForm::AddLabel(form->ColHead, QStringLiteral("lbl") + QLatin1String(field), QLatin1String(field), left,
                                   3, 110);
        T_StdListingForm::AddDBText(form->Details, QStringLiteral("txt") + QLatin1String(field), QLatin1String(field),
                                    left, 1, 110);
        left += 114;
    }
    form->Qry->SetSQL(SQL);
    form->Qry->Open();
    form->QR.Preview();
    form->Qry->Close();
}

// SA_DLWG filled once for the listings.
void FillGainTable()
{
    // Needs MakeClient's weighings, so it is called after it. The table is left in place for both
    // gain listings, which share the one filling.
    [[maybe_unused]] static const bool filled = [] {
        LiveweightGain::CreateWorkTable();
        LiveweightGain::Calculate(WeighedIDs(), GainOptions());
        return true;
    }();
}

void BM_GainListing(benchmark::State &State)
{
    MakeClient();
    FillGainTable();
    TPrepareOnly &h = Handler();
    const LiveweightGain::TOptions o = GainOptions();
    for (auto _ : State)
        LiveweightGainReport::PreviewDLWG(o.ReportType, LiveweightGain::Title(o), LiveweightGain::ReportSQL(o));
    State.counters["pages"] = h.Pages;
}

void BM_GainBareListing(benchmark::State &State)
{
    MakeClient();
    FillGainTable();
    TPrepareOnly &h = Handler();
    // The same statement as the report's, so the two listings differ in their layout work and not
    // in their rows.
    const QString sql = LiveweightGain::ReportSQL(GainOptions());
    for (auto _ : State)
        BareListing(sql, dbUtil::CurrentWorkAlias, {"VisualID", "StartWeight", "StartDate", "EndWeight", "EndDate", "DLWG"});
    State.counters["pages"] = h.Pages;
}

// Every weighed animal lacks its electronic ID: one line of the memo against the bare listing's fourth column.
QList<MissingInformation::TDetail> MissingDetails()
{
    return {{QStringLiteral("ElectronicID"), QStringLiteral("Electronic ID")}};
}

void BM_MissingByAnimal(benchmark::State &State)
{
    MakeClient();
    TPrepareOnly &h = Handler();
    const QString sql = MissingInformation::AnimalsSQL(WeighedIDText());
    for (auto _ : State)
        MissingInfoReports::ShowMissingByAnimalReport(sql, MissingDetails());
    State.counters["pages"] = h.Pages;
}

void BM_MissingBareListing(benchmark::State &State)
{
    MakeClient();
    TPrepareOnly &h = Handler();
    // The order is added here because the bare listing runs the statement exactly as given; the
    // report is handed it without the clause.
    const QString sql = MissingInformation::AnimalsSQL(WeighedIDText()) + QStringLiteral("ORDER BY VisualID");
    // The animals are read from the client's data, whereas the gain listing reads SA_DLWG from the
    // work database.
    for (auto _ : State)
        BareListing(sql, dbUtil::CurrentDataAlias, {"VisualID", "ElectronicID", "MobCode", "Tattoo"});
    State.counters["pages"] = h.Pages;
}

// Benchmarks run in the order registered by default. The generation comes before the listings
// because it drops SA_DLWG at the end of each pass, and FillGainTable would not fill the table a
// second time.
BENCHMARK(BM_GainGeneration)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupedSelect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GainListing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GainBareListing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MissingByAnimal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MissingBareListing)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    // The second and third texts must match the benchmark function names, since the ratio is taken
    // between the results under those names; the last is the target from the head of the file.
    reporter.Print("gain generation for 5,000 animals / one grouped select of their weighings", "BM_GainGeneration",
                   "BM_GroupedSelect", "3.0");
    reporter.Print("gain listing of 5,000 rows / a bare listing of the same rows", "BM_GainListing",
                   "BM_GainBareListing", "1.5");
    reporter.Print("missing information per animal for 5,000 animals / a bare listing of the same rows",
                   "BM_MissingByAnimal", "BM_MissingBareListing", "1.5");
    // Takes the handler out of the registry while the application object still exists.
    QRPreview::RegisterPreviewHandler(nullptr);
    benchmark::Shutdown();
    return 0;
}
