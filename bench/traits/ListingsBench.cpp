// The register's printed listings on the animal client of 50,000 animals (ANIMALS_BENCH sets another number),
// prepared into pages through a preview handler that only prepares. Measured, each against a baseline of the same
// run:
// - the Animal List of every current animal against a bare listing of the same statement with one detail band of
//   the same columns as plain fields (target at most 1.5x);
// - the details report of one animal with 200 movements and 500 trait records, every section asked for, against
//   running the report's queries alone and reading their rows (target at most 3x).
//   VEK_BUILD_DIR=$PWD/build-rel VEK_BUILD_TYPE=Release scripts/configure
//   cmake --build build-rel -j5 --target traits_listings_bench
//   QT_QPA_PLATFORM=offscreen build-rel/bench/traits/traits_listings_bench --benchmark_repetitions=3

#include "bench/RatioReporter.h"
#include "bench/records/ScaledClient.h"
#include "lib/ovdata/ConfigFiler.h"
#include "tests/vek/support/AnimalFixture.h"
#include "tests/vek/support/LivestockFixture.h"
#include "platform/report/QRPreview.h"
#include "platform/report/QuickRpt.h"
#include "vek/animals/AnimalJobs.h"
#include "vek/animals/Whereabouts.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"
#include "vek/traits/forms/AnimalDetailsReport.h"
#include "vek/traits/forms/AnimalListReports.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

namespace {

const QString kListSQL =
    QStringLiteral("SELECT SA_AllAnimalsDetails.* FROM SA_AllAnimalsDetails WHERE (SA_AllAnimalsDetails.Status = 0)");
constexpr int kMovements = 200, kTraitRecords = 500;

int Animals()
{
    const int n = qEnvironmentVariableIntValue("ANIMALS_BENCH");
    return n > 0 ? n : 50000;
}

// Prepares what it is handed and keeps the page count: the work of the preview without its window.
class TPrepareOnly : public TQRPreviewHandler {
public:
    void Preview(TQRBaseReport &Report) override
    {
        Report.Prepare();
        Pages = Report.PreparedPages().PageCount();
    }
    int Pages = 0;
};

TPrepareOnly &Handler()
{
    static const std::shared_ptr<TPrepareOnly> handler = [] {
        auto h = std::make_shared<TPrepareOnly>();
        QRPreview::RegisterPreviewHandler(h);
        return h;
    }();
    return *handler;
}

void MakeClient()
{
    [[maybe_unused]] static const bool made = [] {
        MakeBenchDatabases(true);
        ConfigFiler::SetConfigUserName(QStringLiteral("bench"), true);
        ConfigFiler::SetConfigDatabase(1, QStringLiteral("VekLocal"));
        for (int location : {2, 4})
            ConfigFiler::SetConfigDatabase(location, QStringLiteral("VEKCBLocal"));
        AppContext::CurrentClientID = LivestockFixture::ClientID;
        AnimalFixture::Build(Animals() - AnimalFixture::BaseAnimals);
        // The daughter moved between the ewes' two paddocks 200 times, with 500 records of a multiple trait.
        dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [] {
            const int a = AnimalFixture::Daughter, client = LivestockFixture::ClientID;
            for (int i = 0; i < kMovements; ++i) {
                const TDateTime day = LivestockFixture::StartDate() + 40 + i;
                const bool out = i % 2 == 0;
                AnimalJobs::InsertSAJob(a, 7000 + i, 1, day, 1153, 1, QStringLiteral("move %1").arg(i), 0, 0, 0,
                                        client);
                Whereabouts::InsertSAStkdPdkRow(a, 7000 + i, 1, 1153, day, LivestockFixture::MobEwes,
                                                out ? LivestockFixture::PdkTop : LivestockFixture::PdkFlat,
                                                LivestockFixture::MobEwes,
                                                out ? LivestockFixture::PdkFlat : LivestockFixture::PdkTop, client);
            }
            dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, "
                                                "TraitType, CreateType, IsCurrent) VALUES (:C, 2101, 'Fleece', 'N', "
                                                "'M', True)"),
                                 {{QStringLiteral("C"), client}});
            for (int i = 0; i < kTraitRecords; ++i)
                dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_TraitRecs (ClientID, AnimalID, TheDate, TraitID, "
                                                    "Rate, Comment) VALUES (:C, :A, :D, 2101, :R, :M)"),
                                     {{QStringLiteral("C"), client},
                                      {QStringLiteral("A"), a},
                                      {QStringLiteral("D"), LivestockFixture::StartDate() + i},
                                      {QStringLiteral("R"), 3.5 + i % 7},
                                      {QStringLiteral("M"), QStringLiteral("shorn %1").arg(i)}});
        });
        return true;
    }();
}

TSARepPara AllSections()
{
    TSARepPara o;
    o.ShowParents = o.ShowWeights = o.ShowSingleTraits = o.ShowMultipleTraits = o.ShowMatings = o.ShowPregTests =
        o.ShowProgeny = o.ShowMovements = o.ShowSuppFeed = o.ShowVetTasks = o.ShowBreedValues =
            o.ShowBreedIndexes = true;
    return o;
}

// Every field of every row read as text, as a band of plain fields would.
qint64 ReadAll(TDataSet *Q)
{
    qint64 chars = 0;
    for (Q->First(); !Q->Eof(); Q->Next())
        for (int f = 0; f < Q->FieldCount(); ++f)
            chars += Q->Field(f)->AsString().size();
    return chars;
}

void BM_AnimalList(benchmark::State &State)
{
    MakeClient();
    TPrepareOnly &h = Handler();
    for (auto _ : State)
        AnimalListReports::ShowAnimalListReport(kListSQL, QStringLiteral("All Current"));
    State.counters["pages"] = h.Pages;
}

// The bare listing: the same statement and columns, one detail band of plain fields.
void BM_BareListing(benchmark::State &State)
{
    MakeClient();
    TPrepareOnly &h = Handler();
    for (auto _ : State) {
        auto form = T_StdListingForm::Create<T_StdListingForm>(QStringLiteral("Animal List"));
        form->QR.SetOrientation(poLandscape);
        form->Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
        form->DisableBusinessUnitGroup();
        for (TQRCustomBand *band :
             std::initializer_list<TQRCustomBand *>{form->Footer, form->PdkFooter, form->QRGroup2, form->PdkGroup,
                                                    form->ProjectHeader, form->ProjectFooter, form->Summary})
            band->SetEnabled(false);
        int left = 0;
        for (const char *field : {"VisualID", "NickName", "Tattoo", "OtherID", "BirthDate", "Age", "Sex", "MobCode",
                                  "Pdk", "Status"}) {
            T_StdListingForm::AddDBText(form->Details, QStringLiteral("txt") + QLatin1String(field),
                                        QLatin1String(field), left, 1, 90);
            left += 94;
        }
        form->Qry->SetSQL(kListSQL);
        form->Qry->Open();
        form->QR.Preview();
        form->Qry->Close();
    }
    State.counters["pages"] = h.Pages;
}

void BM_DetailsReport(benchmark::State &State)
{
    MakeClient();
    TPrepareOnly &h = Handler();
    const TSARepPara all = AllSections();
    for (auto _ : State)
        AnimalDetailsReport::ShowAnimalDetailsReport(AnimalFixture::Daughter, all);
    State.counters["pages"] = h.Pages;
}

void BM_DetailsQueries(benchmark::State &State)
{
    MakeClient();
    // The statements the report runs, taken from a report prepared once.
    QStringList statements;
    {
        auto form = T_StdListingForm::Create<TfmSARep_AnimalDetails>();
        form->Prepare(AnimalFixture::Daughter, AllSections());
        statements << form->Qry->SQLText();
        for (const TfmSARep_AnimalDetails::TSection &s : form->Sections)
            statements << s.SQL;
    }
    qint64 chars = 0;
    for (auto _ : State)
        for (const QString &sql : statements)
            chars += ReadAll(dbUtil::OpenBoundQuery(sql, {}).get());
    benchmark::DoNotOptimize(chars);
    State.counters["queries"] = double(statements.size());
}

BENCHMARK(BM_AnimalList)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BareListing)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DetailsReport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DetailsQueries)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    reporter.Print("animal list of the current animals / a bare listing of the same rows", "BM_AnimalList",
                   "BM_BareListing", "1.5");
    reporter.Print("details report of one animal / its queries alone", "BM_DetailsReport", "BM_DetailsQueries",
                   "3.0");
    QRPreview::RegisterPreviewHandler(nullptr);
    benchmark::Shutdown();
    return 0;
}
